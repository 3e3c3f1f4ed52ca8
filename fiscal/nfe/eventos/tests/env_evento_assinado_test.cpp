// The event lot as the event service sends it: each evento signed by the fiscal core's
// facade with the test PKI, the lot judged by the official schemas (xmllint) and the
// signatures by xmlsec1; then the processed event of an accepted answer, saved and read back.
#include "fiscal/nfe/eventos/env_evento.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"
#include "platform/rtl/datetime.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

using namespace nfe;
using namespace dfe;

constexpr const char* kChave55Assinado = "35240311222333000181550010000001231123456788";

struct TSaida {
  int codigo = -1;
  std::string texto;
};

TSaida Rodar(const std::string& comando) {
  TSaida saida;
  FILE* p = popen((comando + " 2>&1").c_str(), "r");
  if (p == nullptr) return saida;
  char bloco[4096];
  size_t lidos = 0;
  while ((lidos = fread(bloco, 1, sizeof bloco, p)) > 0) saida.texto.append(bloco, lidos);
  const int status = pclose(p);
  saida.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return saida;
}

bool TemPrograma(const std::string& nome) {
  return Rodar("command -v " + nome + " >/dev/null").codigo == 0;
}

std::string SchemaAssinado(const std::string& relativo) {
  return qvtest::SchemasDir() + "/nfe/" + relativo;
}

TSaida Xmllint(const std::string& arquivo, const std::string& schema) {
  return Rodar("xmllint --noout --schema '" + schema + "' '" + arquivo + "'");
}

TSaida Xmlsec(const std::string& arquivo) {
  return Rodar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
               "' --id-attr:Id infEvento '" + arquivo + "'");
}

class EventoNFeAssinado : public ::testing::Test {
protected:
  void SetUp() override {
    if (!TemPrograma("xmllint") || !TemPrograma("xmlsec1"))
      GTEST_SKIP() << "xmllint and xmlsec1 are needed (scripts/deps installs them)";
    ssl_.SetSSLCryptLib(cryOpenSSL);
    ssl_.SetSSLXmlSignLib(xsLibXml2);
    ssl_.SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    ssl_.SetSenha(qvtest::kPkiPassword);
    TTimeZoneConf tz;
    tz.SetModoDeteccao(tzPCN);
    lote_.SetTimeZoneConf(tz);
    lote_.SetidLote(42);
  }

  TInfEvento& Novo(RODAdUzodOrurov tipo) {
    TInfEvento& e = lote_.Evento().New().InfEvento;
    e.tpAmb = taHomologacao;
    e.CNPJ = "11222333000181";
    e.chNFe = kChave55Assinado;
    e.dhEvento = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    e.tpEvento = tipo;
    e.nSeqEvento = 1;
    return e;
  }

  // The lot with each evento signed as the event service signs it; the signed events in
  // eventos_.
  std::string Assinar() {
    const std::string xml = lote_.XmlEnvio();
    const size_t inicio = xml.find("<evento ");
    if (inicio == std::string::npos) return xml;
    std::string lote = xml.substr(0, inicio);
    eventos_.clear();
    for (size_t p = inicio; (p = xml.find("<evento ", p)) != std::string::npos;) {
      const size_t fim = xml.find("</evento>", p) + 9;
      eventos_.push_back(ssl_.Assinar(xml.substr(p, fim - p), "evento", "infEvento"));
      lote += eventos_.back();
      p = fim;
    }
    return lote + "</envEvento>";
  }

  TDFeSSL ssl_;
  TEventoNFe lote_;
  std::vector<std::string> eventos_;
  qvtest::TTempDir pasta_;
};

void Cancelamento(TDetEvento& d) {
  d.nProt = "135240000000001";
  d.xJust = "Erro na digitação do pedido do cliente";
}

void CartaDeCorrecao(TDetEvento& d) {
  d.xCorrecao = "Correção do endereço de entrega: Rua das Flores, 100";
}

TEST_F(EventoNFeAssinado, LotesDeCadaTipoValidosEAssinados) {
  QV_REQUIRE_SCHEMAS();
  struct Caso {
    const char* nome;
    RODAdUzodOrurov tipo;
    std::function<void(TDetEvento&)> preencher;
    const char* schema;
  } const casos[] = {
      {"cancellation", teCancelamento, Cancelamento,
       "evento-cancelamento-1.00/envEventoCancNFe_v1.00.xsd"},
      {"correction letter", teCCe, CartaDeCorrecao, "evento-cce-1.00/envCCe_v1.00.xsd"},
      {"confirmation", teManifDestConfirmacao, [](TDetEvento&) {},
       "evento-manifestacao-1.00/envConfRecebto_v1.00.xsd"},
      {"unknown operation", teManifDestDesconhecimento,
       [](TDetEvento& d) { d.xJust = "Nao reconheco esta operacao"; },
       "evento-manifestacao-1.00/envConfRecebto_v1.00.xsd"},
      {"operation not performed", teManifDestOperNaoRealizada,
       [](TDetEvento& d) { d.xJust = "Mercadoria devolvida ao remetente"; },
       "evento-manifestacao-1.00/envConfRecebto_v1.00.xsd"},
      {"EPEC", teEPECNFe,
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.verAplic = "QV-1.0";
         d.dhEmi = rtl::EncodeDateTime(2024, 3, 5, 13, 0, 0, 0);
         d.tpNF = tnSaida;
         d.IE = "123456789012";
         d.dest.UF = "RJ";
         d.dest.CNPJCPF = "52998224725";
         d.vNF = rtl::Currency(1500);
         d.vICMS = rtl::Currency(180);
       },
       "evento-epec-1.00/envEPEC_v1.00.xsd"},
      {"delivery proof", teComprEntregaNFe,
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.verAplic = "QV-1.0";
         d.dhEntrega = rtl::EncodeDateTime(2024, 3, 6, 9, 0, 0, 0);
         d.nDoc = "52998224725";
         d.xNome = "José da Silva";
         d.latGPS = -23.5505;
         d.longGPS = -46.633308;
         d.hashComprovante = "q1rPGMM1cMQ7NmUgGFZtvkGLzDg=";
         d.dhHashComprovante = rtl::EncodeDateTime(2024, 3, 6, 9, 1, 0, 0);
       },
       "evento-entrega-1.00/envEventoEntregaNFe_v1.00.xsd"},
      {"delivery proof cancelled", teCancComprEntregaNFe,
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.verAplic = "QV-1.0";
         d.nProtEvento = "135240000000009";
       },
       "evento-entrega-1.00/envEventoCancEntregaNFe_v1.00.xsd"},
      {"failed delivery", teInsucessoEntregaNFe,
       [](TDetEvento& d) {
         d.cOrgaoAutor = 92;
         d.verAplic = "QV-1.0";
         d.UF = "SP";
         d.dhTentativaEntrega = rtl::EncodeDateTime(2024, 3, 6, 9, 0, 0, 0);
         d.nTentativa = 2;
         d.tpMotivo = tmOutro;
         d.xJustMotivo = "Portaria fechada no horario comercial";
         d.hashTentativaEntrega = "q1rPGMM1cMQ7NmUgGFZtvkGLzDg=";
         d.dhHashTentativaEntrega = rtl::EncodeDateTime(2024, 3, 6, 9, 1, 0, 0);
       },
       "evento-insucesso-1.00/envEventoInsucessoNFe_v1.00.xsd"},
      {"failed delivery cancelled", teCancInsucessoEntregaNFe,
       [](TDetEvento& d) {
         d.cOrgaoAutor = 92;
         d.verAplic = "QV-1.0";
         d.nProtEvento = "135240000000010";
       },
       "evento-insucesso-1.00/envEventoCancInsucessoNFe_v1.00.xsd"},
      {"interested actor", teAtorInteressadoNFe,
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.tpAutor = taEmpresaEmitente;
         d.verAplic = "QV-1.0";
         d.autXML.New().CNPJCPF = "52998224725";
         d.tpAutorizacao = taPermite;
       },
       "evento-ator-interessado-1.00/envEventoAtorInteressado_v1.00.xsd"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    lote_.Evento().Clear();
    c.preencher(Novo(c.tipo).detEvento);
    lote_.GerarXml();
    EXPECT_EQ(lote_.ListaDeAlertas().Text(), "");
    const std::string arquivo = pasta_.File("lote.xml");
    qvtest::WriteFile(arquivo, Assinar());
    const TSaida schema = Xmllint(arquivo, SchemaAssinado(c.schema));
    EXPECT_EQ(schema.codigo, 0) << schema.texto << qvtest::ReadFile(arquivo);
    const TSaida assinatura = Xmlsec(arquivo);
    EXPECT_EQ(assinatura.codigo, 0) << assinatura.texto;
  }
}

TEST_F(EventoNFeAssinado, ProcessadoSalvoAposResposta135) {
  QV_REQUIRE_SCHEMAS();
  struct Caso {
    const char* nome;
    RODAdUzodOrurov tipo;
    void (*preencher)(TDetEvento&);
    const char* resposta;
    const char* codigo;
    const char* nProt;
    const char* schemaProc;
  } const casos[] = {
      {"cancellation", teCancelamento, Cancelamento, "retEnvEvento-cancelamento-135.xml",
       "110111", "135240000000101", "evento-cancelamento-1.00/procEventoCancNFe_v1.00.xsd"},
      {"correction letter", teCCe, CartaDeCorrecao, "retEnvEvento-cce-135.xml", "110110",
       "135240000000102", "evento-cce-1.00/procCCeNFe_v1.00.xsd"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    lote_.Evento().Clear();
    c.preencher(Novo(c.tipo).detEvento);
    lote_.GerarXml();
    Assinar();
    ASSERT_EQ(eventos_.size(), 1u);

    TRetEventoNFe resposta;
    resposta.XmlRetorno =
        qvtest::ReadFile(qvtest::FixturePath(std::string("nfe/eventos/") + c.resposta));
    ASSERT_TRUE(resposta.LerXml()) << resposta.MsgErro;
    EXPECT_EQ(resposta.cStat, 128);
    const TInfEvento& enviado = lote_.Evento().Items(0).InfEvento;
    const TRetInfEvento* ret =
        resposta.BuscarRetorno(enviado.chNFe, enviado.tpEvento, enviado.nSeqEvento);
    ASSERT_NE(ret, nullptr);
    EXPECT_EQ(ret->cStat, 135);

    const std::string nome = NomeArquivoProcEventoNFe(enviado.id);
    EXPECT_EQ(nome, std::string(c.codigo) + kChave55Assinado + "01-procEventoNFe.xml");
    const std::string arquivo = pasta_.File(nome);
    qvtest::WriteFile(arquivo, GerarProcEventoNFe(eventos_[0], *ret, "1.00"));
    const TSaida schema = Xmllint(arquivo, SchemaAssinado(c.schemaProc));
    EXPECT_EQ(schema.codigo, 0) << schema.texto << qvtest::ReadFile(arquivo);
    const TSaida assinatura = Xmlsec(arquivo);
    EXPECT_EQ(assinatura.codigo, 0) << assinatura.texto;

    // What was saved reads back as the event with its protocol.
    TEventoNFe lido;
    ASSERT_TRUE(lido.LerXML(arquivo));
    const TInfEventoCollectionItem& item = lido.Evento().Items(0);
    EXPECT_EQ(item.InfEvento.tpEvento, c.tipo);
    EXPECT_EQ(item.InfEvento.id, enviado.id);
    EXPECT_EQ(item.RetInfEvento.nProt, c.nProt);
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_EQ(item.signature.URI, "#" + enviado.id);
    EXPECT_NE(eventos_[0].find("<DigestValue>" + item.signature.DigestValue + "</DigestValue>"),
              std::string::npos);
  }
}

}  // namespace
