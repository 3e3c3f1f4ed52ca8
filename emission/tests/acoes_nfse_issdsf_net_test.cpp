// A DSF municipality (ISSDSF, Campinas) through the send dialog's NFS-e road on the real
// database: the service note of company 1 built into a DSF RPS with its signed fingerprint,
// the synchronous lot signed and sent to a local peer that demands the client certificate,
// and the note the answer names recorded on the row.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "emission/acoes_nfse.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "platform/rtl/files.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;

constexpr const char* kNsLote = "http://dsf.municipio.exemplo/WsNFe2/lote";
constexpr const char* kNsEnvelope = "http://dsf.municipio.exemplo/WsNFe2/LoteRps";

// The DSF answer escaped inside the operation's return element, as the service sends it.
TPeerResponse RetornoLote() {
  TPeerResponse r;
  r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  r.Body = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
                       "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                       "<soapenv:Body><ns1:enviarSincronoResponse xmlns:ns1=\"") +
           kNsEnvelope +
           "\"><enviarSincronoReturn>&lt;ns1:RetornoEnvioLoteRPS xmlns:ns1=\"x\"&gt;"
           "&lt;Cabecalho&gt;&lt;Sucesso&gt;true&lt;/Sucesso&gt;&lt;NumeroLote&gt;8812"
           "&lt;/NumeroLote&gt;&lt;/Cabecalho&gt;&lt;ChavesNFSeRPS&gt;&lt;ChaveNFSeRPS&gt;"
           "&lt;ChaveNFe&gt;&lt;NumeroNFe&gt;77&lt;/NumeroNFe&gt;&lt;CodigoVerificacao&gt;"
           "ab12cd&lt;/CodigoVerificacao&gt;&lt;/ChaveNFe&gt;&lt;ChaveRPS&gt;&lt;SerieRPS&gt;"
           "NF&lt;/SerieRPS&gt;&lt;NumeroRPS&gt;1&lt;/NumeroRPS&gt;&lt;/ChaveRPS&gt;"
           "&lt;/ChaveNFSeRPS&gt;&lt;/ChavesNFSeRPS&gt;&lt;/ns1:RetornoEnvioLoteRPS&gt;"
           "</enviarSincronoReturn></ns1:enviarSincronoResponse></soapenv:Body>"
           "</soapenv:Envelope>";
  return r;
}

class AcoesNFSeDSF : public qvtest::TEnvioNFCeTest {
protected:
  void SetUp() override {
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    complementos_ = &c_;
    Sql("insert into cidade (codigo, sigla, nome, uf) values (1, '3509502', 'CAMPINAS', 'SP')");
    Sql("insert into bairro (codigo, nome) values (7, 'CENTRO')");
    Sql("insert into cliente (codigo, razao, tipo, cnpj, cidade, bairro, endereco, numero, cep,"
        " fone1, email) values (10, 'TOMADORA & CIA', 0, '45.997.418/0001-53', 1, 7, 'RUA A',"
        " '10', '13010-000', '1933334444', '')");
    Sql("insert into produto (codigo, nome, class_fiscal) values (2, 'SUPORTE TECNICO', '01.07')");
    Sql("update parametros set insc_municipal = '1234567', loteservico = 0, numnota2 = 1,"
        " cnae = '6201501', tipoempresa = 3, regimetributacaoservico = 0, cidcod = '3509502',"
        " cidade = 'CAMPINAS' where empresa = 1");
    Sql("update parametros_nota set ambiente_nfse = 'PRODUCAO', metodo_envio = 0,"
        " layout = 'PROVEDOR' where empresa = 1");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data,"
        " natureza, cliente, movimento, tipomovimento, totalservico, total, aliquotaiss,"
        " valorissqn, situacaotributaria, respretencao, presencial) values (300, 1, 1, 'A', '1',"
        " '', 'S', now(), 1, 10, 500, 'PEDIDO', 29.99, 29.99, 2, 0.60, 2, 2, 'N')");
    Sql("insert into items_nota (codigo, cod_nota, item, produto, quantidade, valor, desconto,"
        " total, pis, cofins, data) values (901, 300, 1, 2, 3, 10, 0.01, 29.99, 0.65, 3, now())");
    // The municipality's schemas are not ours: a stand-in that takes any batch.
    const std::string esquemas = Pasta() + "Schemas/NFSe/ISSDSF/1.00/";
    rtl::ForceDirectories(esquemas);
    qvtest::WriteFile(esquemas + "ReqEnvioLoteRPS.xsd",
                      std::string("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/"
                                  "2001/XMLSchema\" targetNamespace=\"") +
                          kNsLote + "\"><xs:element name=\"ReqEnvioLoteRPS\" type=\"xs:anyType\"/>"
                          "</xs:schema>");
  }

  void Servicos(const std::string& url) {
    const std::string arquivo = Pasta() + "nfse-servicos.ini";
    qvtest::WriteFile(arquivo, std::string("[3509502]\r\nNome=Campinas\r\nUF=SP\r\n"
                                           "Provedor=ISSDSF\r\nVersao=1.00\r\nProRecepcionar=") +
                                   url + "\r\nProNameSpace=" + kNsEnvelope +
                                   "\r\nProXMLNameSpace=" + kNsLote + "\r\n");
    nfse::TConfiguracoesNFSe& c = c_.NFSeX().Configuracoes();
    c.Arquivos().SetIniServicos(arquivo);
    c.WebServices().LerParams();
    c.WebServices().SetTimeOut(5000);
    c.Geral().SetConsultaAposCancelar(false);
    c_.NFSeX().LerCidades();
  }

  emission::RespostaEnvioDFe Enviar() {
    AbreNota(300);
    auto f = NovoForm();
    f->acao = "enviar";
    f->ModeloNota = "NFSE";
    f->enviardireto = true;
    f->imprimir = false;
    f->Timer1Timer();
    return f->resposta;
  }
  std::string Coluna(const std::string& c) {
    return Valor("select " + c + " from nota where codigo = 300");
  }

  emission::TComplementosNFSe c_;
};

TEST_F(AcoesNFSeDSF, LoteSincronoEmitidoERegistrado) {
  qvtest::TTlsPeer peer([](const TPeerRequest&) { return RetornoLote(); },
                        qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  Servicos(peer.Url("/ws"));
  const emission::RespostaEnvioDFe r = Enviar();
  ASSERT_EQ(r.retCod, 1) << r.retTitulo << "\n" << r.retMsg;
  ASSERT_EQ(peer.Requests().size(), 1u);
  const TPeerRequest q = peer.Requests()[0];
  EXPECT_FALSE(q.ClientSubject.empty());
  EXPECT_NE(q.Body.find("<lot:enviarSincrono><mensagemXml><![CDATA["), std::string::npos) << q.Body;
  // Campinas by its TOM code, the company as sender, the row's value as the batch total.
  EXPECT_NE(q.Body.find("<CodCidade>6291</CodCidade>"), std::string::npos) << q.Body;
  EXPECT_NE(q.Body.find("<CPFCNPJRemetente>12345678000195</CPFCNPJRemetente>"), std::string::npos);
  EXPECT_NE(q.Body.find("<ValorTotalServicos>29.99</ValorTotalServicos>"), std::string::npos);
  EXPECT_NE(q.Body.find("<Lote Id=\"Lote_1\">"), std::string::npos);
  EXPECT_NE(q.Body.find("<SignatureValue>"), std::string::npos);
  EXPECT_NE(q.Body.find("<RazaoSocialTomador>TOMADORA &amp; CIA</RazaoSocialTomador>"),
            std::string::npos);
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("numero"), "77");
  EXPECT_EQ(Coluna("nfe_digval"), "ab12cd");
  EXPECT_EQ(Coluna("loterps"), "1");
}

}  // namespace
