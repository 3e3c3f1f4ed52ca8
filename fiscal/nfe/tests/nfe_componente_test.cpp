// The NF-e component without a tax authority: the contingency data key, the inputs refused
// before anything is sent, the size limit of a lot and the status reply's corrections. The
// exchange is stopped at the component's OnTransmit, which records what would be sent.
#include "fiscal/nfe/nfe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/tests/nfe_componente_teste.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

class Componente : public ::testing::Test {
protected:
  void SetUp() override {
    teste::Configurar(nfe_, tmp_.Path(), false);
    // Nothing leaves the process: each exchange is recorded and answered by resposta_.
    nfe_.SetOnTransmit([this](const std::string& dados, const std::string& url,
                              const std::string&, const std::string&, std::string& resposta,
                              int& http, int& interno) {
      enviados_.push_back(dados);
      urls_.push_back(url);
      resposta = resposta_;
      http = 200;
      interno = 0;
    });
  }

  void UsarSchemas() {
    nfe_.Configuracoes().Arquivos().SetPathSchemas(
        teste::MontarPastaSchemas(tmp_.File("schemas")));
  }

  qvtest::TTempDir tmp_;
  TRUViNFe nfe_;
  std::vector<std::string> enviados_, urls_;
  std::string resposta_;
};

TEST_F(Componente, ChaveDeContingenciaTem36DigitosEOsPesosDoLeiaute) {
  struct Caso {
    const char* nome;
    const char* ufDestino;
    dfe::TTipoNFe tpNF;
    dfe::TRUViTipoEmissao tpEmis;
    const char* destinatario;
    double vNF, vICMS, vST;
    int dia;
    const char* esperada;  // the layout's rule worked out by hand for these values
  };
  const Caso kCasos[] = {
      // Abroad: "99", fourteen zeros for the recipient; the remainder 0 gives digit 0.
      {"estrangeiro", "EX", dfe::tnSaida, dfe::teFSDA, "", 1234.56, 0, 0, 10,
       "995000000000000000000000012345622100"},
      // Exit note: the recipient's state; normal emission writes 0.
      {"saida", "RJ", dfe::tnSaida, dfe::teNormal, "11444777000161", 21.00, 3.78, 0, 5,
       "330114447770001610000000000210012052"},
      // Remainder 1 also gives digit 0.
      {"resto um", "RJ", dfe::tnSaida, dfe::teNormal, "11444777000161", 21.06, 3.78, 0, 5,
       "330114447770001610000000000210612050"},
      // Entry note: the issuer's state; a CPF padded to 14; 10.005 rounds to the even 1000.
      {"entrada", "RJ", dfe::tnEntrada, dfe::teSVCAN, "123.456.789-09", 10.005, 1, 2, 31,
       "356000123456789090000000000100011310"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    TNFe n;
    n.Emit.EnderEmit.cMun = 3550308;
    n.Dest.EnderDest.cMun = 3304557;
    n.Dest.EnderDest.UF = c.ufDestino;
    n.Dest.CNPJCPF = c.destinatario;
    n.Ide.tpNF = c.tpNF;
    n.Ide.tpEmis = c.tpEmis;
    n.Ide.dEmi = rtl::EncodeDateTime(2024, 1, c.dia, 9, 0, 0, 0);
    n.Total.ICMSTot.vNF = rtl::Currency(c.vNF);
    n.Total.ICMSTot.vICMS = rtl::Currency(c.vICMS);
    n.Total.ICMSTot.vST = rtl::Currency(c.vST);
    const std::string chave = nfe_.GerarChaveContingencia(n);
    EXPECT_EQ(chave, c.esperada);
    EXPECT_EQ(chave.size(), 36u);
    EXPECT_TRUE(rtl::StrIsNumber(chave));
  }
}

TEST_F(Componente, EntradaErradaRecusadaAntesDeEnviar) {
  struct Caso {
    const char* nome;
    std::function<void(TRUViNFe&)> preparar;
    std::function<void(TRUViNFe&)> chamar;
    const char* mensagem;
  };
  const auto notas = [](int n) {
    return [n](TRUViNFe& nfe) {
      for (int i = 0; i < n; ++i) teste::NovaNota(nfe, i + 1);
    };
  };
  const auto eventos = [](int n) {
    return [n](TRUViNFe& nfe) {
      for (int i = 0; i < n; ++i) nfe.EventoNFe().Evento().New();
    };
  };
  const auto nada = [](TRUViNFe&) {};
  const Caso kCasos[] = {
      {"lote vazio", nada, [](TRUViNFe& nfe) { nfe.Enviar(1); },
       "ERRO: Nenhuma NF-e adicionada ao Lote"},
      {"51 NF-e", notas(51), [](TRUViNFe& nfe) { nfe.Enviar(1); },
       "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"},
      {"2 NFC-e",
       [&](TRUViNFe& nfe) {
         nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
         notas(2)(nfe);
       },
       [](TRUViNFe& nfe) { nfe.WebServices().Enviar().Executar(); },
       "ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: 2"},
      {"sem eventos", nada, [](TRUViNFe& nfe) { nfe.EnviarEvento(1); },
       "ERRO: Nenhum Evento adicionado ao Lote"},
      {"21 eventos", eventos(21), [](TRUViNFe& nfe) { nfe.EnviarEvento(1); },
       "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"},
      {"cancelamento sem notas", nada, [](TRUViNFe& nfe) { nfe.Cancelamento("x", 1); },
       "ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"},
      {"consulta sem chave", nada, [](TRUViNFe& nfe) { nfe.Consultar(); },
       "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"},
      {"chave com dígito errado", nada,
       [](TRUViNFe& nfe) { nfe.Consultar("NFe35240512345678000195550010000000011123456781"); },
       "Chave \"NFe35240512345678000195550010000000011123456781\" inválida."},
      {"CNPJ inválido", nada,
       [](TRUViNFe& nfe) { nfe.Inutilizar("12.345.678/0001-00", "numeracao pulada", 24, 1, 1, 2); },
       "CNPJ: 12345678000100, inválido."},
      {"justificativa curta", nada,
       [](TRUViNFe& nfe) { nfe.Inutilizar("12.345.678/0001-95", "   curta   ", 24, 1, 1, 2); },
       "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
       "minimo 15 caracteres"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    TRUViNFe nfe;
    teste::Configurar(nfe, tmp_.Path(), false);
    bool transmitiu = false;
    nfe.SetOnTransmit([&](const std::string&, const std::string&, const std::string&,
                          const std::string&, std::string&, int&, int&) { transmitiu = true; });
    c.preparar(nfe);
    EXPECT_EQ(teste::Erro([&] { c.chamar(nfe); }), c.mensagem);
    EXPECT_FALSE(transmitiu);
    // The lot limits are checked before any note is signed.
    for (int i = 0; i < nfe.NotasFiscais().Count(); ++i)
      EXPECT_TRUE(nfe.NotasFiscais().Items(i).XMLOriginal().empty());
  }
}

TEST_F(Componente, LoteDeMaisDe512000CaracteresNaoSai) {
  QV_REQUIRE_SCHEMAS();
  UsarSchemas();
  NotaFiscal& nota = teste::NovaNota(nfe_, 1);
  TNFeRecepcao& envio = nfe_.WebServices().Enviar();
  const auto lote = [&](size_t enchimento) {
    nota.SetXMLAssinado("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe>" +
                        std::string(enchimento, 'x') + "</infNFe></NFe>");
    envio.SetLote("1");
    return teste::Erro([&] { envio.Executar(); });
  };

  // The request's frame around the note, measured once.
  lote(100);
  ASSERT_EQ(enviados_.size(), 1u);
  const size_t moldura = envio.DadosMsg().size() - 100;

  EXPECT_EQ(lote(512000 - moldura), "Erro ao obter resposta do webservice.");
  EXPECT_EQ(envio.DadosMsg().size(), 512000u);
  EXPECT_EQ(enviados_.size(), 2u);

  EXPECT_EQ(lote(512001 - moldura),
            "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes");
  EXPECT_EQ(enviados_.size(), 2u);
}

// The text of the first element `tag` of the request.
std::string CampoComponente(const std::string& xml, const std::string& tag) {
  const size_t inicio = xml.find("<" + tag + ">");
  if (inicio == std::string::npos) return "";
  const size_t de = inicio + tag.size() + 2;
  return xml.substr(de, xml.find("</" + tag + ">", de) - de);
}

TEST_F(Componente, ProtocoloSoEntraNaNotaDeMesmaChaveEDigest) {
  QV_REQUIRE_SCHEMAS();
  UsarSchemas();
  enum TProtocolo { kIgual, kDigestEmOutraCaixa, kOutraChave };
  struct Caso {
    const char* nome;
    TProtocolo protocolo;
    const char* erro;  // the start of the failure; "" when the lot goes through
    bool confirmada;
  };
  const Caso kCasos[] = {
      {"o da nota", kIgual, "", true},
      // Base64 is case-sensitive: this digest is another document's.
      {"digest em outra caixa", kDigestEmOutraCaixa, "DigestValue do documento ", false},
      {"outra chave", kOutraChave, "Protocolo recebido para a chave ", false},
  };
  int nNF = 0;
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    nfe_.NotasFiscais().Clear();
    NotaFiscal& nota = teste::NovaNota(nfe_, ++nNF);
    // The authority's synchronous answer for the note of the lot, with its protocol 100.
    nfe_.SetOnTransmit([&](const std::string& dados, const std::string&, const std::string&,
                           const std::string&, std::string& resposta, int& http, int& interno) {
      const size_t id = dados.find("Id=\"NFe");
      std::string chave = dados.substr(id + 7, 44);
      std::string digest = CampoComponente(dados, "DigestValue");
      if (c.protocolo == kOutraChave) chave = chave.substr(0, 43) + (chave[43] == '1' ? "2" : "1");
      if (c.protocolo == kDigestEmOutraCaixa)
        for (char& ch : digest)
          if (std::isalpha(static_cast<unsigned char>(ch))) {
            ch = std::islower(static_cast<unsigned char>(ch)) ? std::toupper(ch) : std::tolower(ch);
            break;
          }
      resposta =
          "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
          "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">"
          "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
          "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>104</cStat>"
          "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
          "<dhRecbto>2024-05-10T10:31:00-03:00</dhRecbto><protNFe versao=\"4.00\"><infProt>"
          "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
          chave + "</chNFe><dhRecbto>2024-05-10T10:31:00-03:00</dhRecbto>"
                  "<nProt>135240000000001</nProt><digVal>" +
          digest + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                   "</infProt></protNFe></retEnviNFe></nfeResultMsg></soap:Body></soap:Envelope>";
      http = 200;
      interno = 0;
    });
    const std::string erro = teste::Erro([&] { nfe_.Enviar(nNF, false, true); });
    if (c.protocolo == kDigestEmOutraCaixa)
      EXPECT_EQ(erro, c.erro + nota.NumID() + " não confere.");
    else if (*c.erro)
      EXPECT_TRUE(rtl::StartsStr(c.erro, erro)) << erro;
    else
      EXPECT_EQ(erro, "(nenhum erro)");
    EXPECT_EQ(nota.Confirmada(), c.confirmada);
    EXPECT_EQ(nota.XMLOriginal().find("<nfeProc") != std::string::npos, c.confirmada);
    EXPECT_EQ(nota.NFe().procNFe.nProt.empty(), !c.confirmada);
  }
}

TEST_F(Componente, StatusCorrigeHoraDoSVRSEAjustaAEspera) {
  QV_REQUIRE_SCHEMAS();
  UsarSchemas();
  nfe_.Configuracoes().WebServices().SetUF("SC");  // served by SVRS
  nfe_.Configuracoes().WebServices().SetAjustaAguardaConsultaRet(true);

  struct Caso {
    int minutosAtras;
    int correcao;  // minutes taken off the reply's time
  };
  const Caso kCasos[] = {{55, 60}, {45, 0}};
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.minutosAtras);
    const rtl::TDateTime hora = rtl::IncMinute(rtl::Now(), -c.minutosAtras);
    resposta_ =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
        "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
        "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<tpAmb>2</tpAmb><verAplic>RS20240101</verAplic><cStat>107</cStat>"
        "<xMotivo>Servico em Operacao</xMotivo><cUF>42</cUF><dhRecbto>" +
        rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", hora) +
        "-03:00</dhRecbto><tMed>3</tMed></retConsStatServ></nfeResultMsg></soap:Body>"
        "</soap:Envelope>";
    TNFeStatusServico& status = nfe_.WebServices().StatusServico();
    EXPECT_TRUE(status.Executar());
    EXPECT_NE(urls_.back().find("svrs.rs.gov.br"), std::string::npos);
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", status.dhRecbto()),
              rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::IncMinute(hora, -c.correcao)));
    EXPECT_EQ(nfe_.Configuracoes().WebServices().AguardarConsultaRet(), 3000u);
  }
}

}  // namespace
}  // namespace nfe
