// The send dialog's NFS-e emission on the real database to a municipality on GestaoISS or on
// SisPMJP (ABRASF 2.02, the official schema of that version as the provider's "nfse.xsd"): a
// service note of company 1 built, signed, validated, sent as a synchronous batch in the
// standard ABRASF 2 wrapper (header and message escaped, "&" first), and the NFS-e of the
// answer (SisPMJP's prefixed) recorded on the nota row. Both need only the certificate and the
// issuer's documents, which ConfiguraNFSe sets; the other members of their families need vendor
// settings or keys that the send dialog's configuration does not carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "emission/acoes_nfse.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "platform/rtl/files.h"
#include "tests/peers/tls_peer.h"

namespace {

using emission::RespostaEnvioDFe;

class TComplementosGestaoISS : public emission::TComplementosNFSe {
public:
  bool PedeTexto(const std::string&, const std::string&, std::string&) override { return false; }
  void Aguarda(int) override {}
};

class AcoesNFSeGestaoISS : public qvtest::TEnvioNFCeTest {
protected:
  void SetUp() override {
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    complementos_ = &c_;
    Sql("insert into cidade (codigo, sigla, nome, uf) values (1, '3550308', 'SAO PAULO', 'SP'),"
        " (2, '3304557', 'RIO DE JANEIRO', 'RJ')");
    Sql("insert into bairro (codigo, nome) values (7, 'CENTRO')");
    Sql("insert into cliente (codigo, razao, tipo, cnpj, cidade, bairro, endereco, numero, cep,"
        " fone1, email) values (10, 'TOMADORA & FILHOS LTDA', 0, '45.997.418/0001-53', 2, 7,"
        " 'RUA A', '10', '20000-000', '2133334444', '')");
    Sql("insert into produto (codigo, nome, class_fiscal) values (2, 'SUPORTE TECNICO', '01.07')");
    Sql("update parametros set insc_municipal = '1234567', loteservico = 0, numnota2 = 1,"
        " cnae = '6201501', tipoempresa = 3, regimetributacaoservico = 0 where empresa = 1");
    Sql("update parametros_nota set ambiente_nfse = 'TESTE', metodo_envio = 0, userweb = 'login',"
        " senhaweb = 'w3b-s3cr3t', layout = 'PROVEDOR' where empresa = 1");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data,"
        " natureza, cliente, movimento, tipomovimento, totalservico, total, aliquotaiss,"
        " valorissqn, situacaotributaria, respretencao, presencial) values (300, 1, 1, 'A', '1',"
        " '', 'S', now(), 1, 10, 500, 'PEDIDO', 29.99, 29.99, 2, 0.60, 2, 2, 'N')");
    Sql("insert into items_nota (codigo, cod_nota, item, produto, quantidade, valor, desconto,"
        " total, pis, cofins, data) values (901, 300, 1, 2, 3, 10, 0.01, 29.99, 0.65, 3, now())");
  }

  std::string Coluna(const std::string& c) {
    return Valor("select " + c + " from nota where codigo = 300");
  }

  // Sends the note to a municipality of `provedor` that answers `resposta` escaped; checks the
  // request and the recorded row.
  void EnviarERegistrar(const std::string& provedor, const std::string& resposta);

  TComplementosGestaoISS c_;
};

// The synchronous batch's answer with the NFS-e 4321 of RPS 1.
const std::string kRespostaGestaoISS =
    "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>1"
    "</NumeroLote><DataRecebimento>2024-03-15T10:00:00</DataRecebimento><Protocolo>GI-77"
    "</Protocolo><ListaNfse><CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N4321\"><Numero>4321"
    "</Numero><CodigoVerificacao>GI-4321</CodigoVerificacao><DataEmissao>2024-03-15T10:00:00"
    "</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps>"
    "<IdentificacaoRps><Numero>1</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps>"
    "</Rps><Servico><Valores><ValorServicos>29.99</ValorServicos></Valores></Servico>"
    "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>"
    "</ListaNfse></EnviarLoteRpsSincronoResposta>";

void AcoesNFSeGestaoISS::EnviarERegistrar(const std::string& provedor,
                                          const std::string& resposta) {
  std::mutex m;
  std::vector<qvtest::TPeerRequest> pedidos;
  qvtest::TTlsPeer peer(
      [&](const qvtest::TPeerRequest& q) {
        std::lock_guard<std::mutex> l(m);
        pedidos.push_back(q);
        qvtest::TPeerResponse r;
        r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
        r.Body = nfse::teste::Envelope("<RecepcionarLoteRpsSincronoResponse><outputXML>" +
                                       nfse::EscaparValorXml(resposta) +
                                       "</outputXML></RecepcionarLoteRpsSincronoResponse>");
        return r;
      },
      qvtest::TPeerTls::RequireClientCert);
  peer.Start();

  // The official 2.02 schema stands as the provider's "nfse.xsd".
  const std::string pasta = Pasta() + "Schemas/NFSe/" + provedor + "/2.02/";
  rtl::ForceDirectories(pasta);
  const std::string oficial = qvtest::SchemasDir() + "/nfse-abrasf/2.02/";
  std::filesystem::copy_file(oficial + "nfse_v2_02.xsd", pasta + "nfse.xsd");
  std::filesystem::copy_file(oficial + "xmldsig-core-schema20020212.xsd",
                             pasta + "xmldsig-core-schema20020212.xsd");
  const std::string ini = Pasta() + "nfse-servicos.ini";
  qvtest::WriteFile(ini, "[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=" + provedor +
                             "\r\nVersao=2.02\r\nProRecepcionar=" +
                             peer.Url("/ws") + "\r\nHomRecepcionar=" + peer.Url("/ws") + "\r\n");
  nfse::TConfiguracoesNFSe& cfg = c_.NFSeX().Configuracoes();
  cfg.Arquivos().SetIniServicos(ini);
  cfg.WebServices().LerParams();
  cfg.WebServices().SetTimeOut(5000);
  c_.NFSeX().LerCidades();

  AbreNota(300);
  auto f = NovoForm();
  f->acao = "enviar";
  f->ModeloNota = "NFSE";
  f->enviardireto = true;
  f->imprimir = false;
  f->Timer1Timer();
  const RespostaEnvioDFe r = f->resposta;
  ASSERT_EQ(r.retCod, 1) << r.retMsg;

  std::lock_guard<std::mutex> l(m);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono");
  const std::string corpo = pedidos[0].Body;
  const std::string abre = "<nfseDadosMsg>";
  const size_t a = corpo.find(abre);
  ASSERT_NE(a, std::string::npos) << corpo;
  const std::string lote = nfse::DecodificarEntidadesXml(
      corpo.substr(a + abre.size(), corpo.find("</nfseDadosMsg>", a) - a - abre.size()));
  EXPECT_NE(lote.find("<EnviarLoteRpsSincronoEnvio"), std::string::npos) << lote;
  EXPECT_NE(lote.find("TOMADORA &amp; FILHOS LTDA"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Signature"), std::string::npos) << lote;
  EXPECT_NE(corpo.find("<nfseCabecMsg>&lt;cabecalho versao=\"2.02\""), std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("w3b-s3cr3t"), std::string::npos);

  const std::pair<const char*, const char*> linha[] = {
      {"status", "F"}, {"numero", "4321"}, {"nota", "1"}, {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
  EXPECT_NE(Coluna("nfe_xml").find("4321"), std::string::npos) << Coluna("nfe_xml");
}

TEST_F(AcoesNFSeGestaoISS, EnvioSincronoRegistraANotaDaResposta) {
  QV_REQUIRE_SCHEMAS();
  EnviarERegistrar("GestaoISS", kRespostaGestaoISS);
}

// SisPMJP's server prefixes its answer's elements.
TEST_F(AcoesNFSeGestaoISS, SisPMJPRegistraANotaDaRespostaPrefixada) {
  QV_REQUIRE_SCHEMAS();
  const std::string prefixada = std::regex_replace(
      std::regex_replace(kRespostaGestaoISS, std::regex("<(/?)([A-Za-z])"), "<$1ns2:$2"),
      std::regex(" xmlns="), " xmlns:ns2=");
  EnviarERegistrar("SisPMJP", prefixada);
}

}  // namespace
