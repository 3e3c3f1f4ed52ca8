// The send dialog's NFS-e emission on the real database to a municipality on SigISS's own
// layout (1.00, the services INI naming its SOAP action): a service note of company 1 (São
// Paulo) built into GerarNota with the company's login, sent to a local peer as the RPC
// operation, and the number and authenticity code of the answer recorded on the nota row.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "emission/acoes_nfse.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "platform/rtl/files.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace {

using emission::RespostaEnvioDFe;

class TComplementosSigISS : public emission::TComplementosNFSe {
public:
  bool PedeTexto(const std::string&, const std::string&, std::string&) override { return false; }
  void Aguarda(int) override {}
};

// The RPC answer as the service sends it: typed, namespaced, the note issued.
std::string RespostaGerarNotaSigISS() {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>"
         "<ns1:GerarNotaResponse xmlns:ns1=\"urn:sigiss_ws\"><RetornoNota "
         "xsi:type=\"tns:tcRetornoNota\"><Resultado xsi:type=\"xsd:int\">1</Resultado><Nota "
         "xsi:type=\"xsd:int\">4321</Nota><autenticidade xsi:type=\"xsd:string\">AB12"
         "</autenticidade><LinkImpressao xsi:type=\"xsd:string\">https://sigiss.exemplo.invalid/"
         "imp?n=4321&amp;amp;c=AB12</LinkImpressao></RetornoNota><DescricaoErros "
         "xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\">"
         "<item xsi:type=\"tns:tcEstruturaDescricaoErros\"><id xsi:type=\"xsd:string\"></id>"
         "<DescricaoProcesso xsi:type=\"xsd:string\">Nota gerada com sucesso</DescricaoProcesso>"
         "<DescricaoErro xsi:type=\"xsd:string\">Sem erros</DescricaoErro></item>"
         "</DescricaoErros></ns1:GerarNotaResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

class AcoesNFSeSigISS : public qvtest::TEnvioNFCeTest {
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
    // metodo_envio 2: the provider's own mode, one note per GerarNota.
    Sql("update parametros_nota set ambiente_nfse = 'PRODUCAO', metodo_envio = 2,"
        " userweb = 'login', senhaweb = 'w3b-s3cr3t', layout = 'PROVEDOR' where empresa = 1");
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

  TComplementosSigISS c_;
};

TEST_F(AcoesNFSeSigISS, EnvioRegistraANotaDaResposta) {
  std::mutex m;
  std::vector<qvtest::TPeerRequest> pedidos;
  qvtest::TTlsPeer peer(
      [&](const qvtest::TPeerRequest& q) {
        std::lock_guard<std::mutex> l(m);
        pedidos.push_back(q);
        qvtest::TPeerResponse r;
        r.Headers = {{"Content-Type", "text/xml; charset=ISO-8859-1"}};
        r.Body = RespostaGerarNotaSigISS();
        return r;
      },
      qvtest::TPeerTls::OptionalClientCert);
  peer.Start();

  const std::string ini = Pasta() + "nfse-servicos.ini";
  qvtest::WriteFile(ini, "[SigISS]\r\nProSoapAction=urn:sigiss_ws\r\nHomSoapAction=urn:sigiss_ws"
                         "\r\n[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=SigISS\r\n"
                         "Versao=1.00\r\nProRecepcionar=" +
                             peer.Url("/ws") + "\r\nHomRecepcionar=" + peer.Url("/ws") + "\r\n");
  nfse::TConfiguracoesNFSe& cfg = c_.NFSeX().Configuracoes();
  cfg.Arquivos().SetIniServicos(ini);
  cfg.WebServices().LerParams();
  cfg.WebServices().SetTimeOut(5000);
  cfg.Geral().SetConsultaAposCancelar(false);
  c_.NFSeX().LerCidades();

  AbreNota(300);
  auto f = NovoForm();
  f->acao = "enviar";
  f->ModeloNota = "NFSE";
  f->enviardireto = true;
  f->imprimir = false;
  f->Timer1Timer();
  const RespostaEnvioDFe r = f->resposta;
  ASSERT_EQ(r.retCod, 1) << r.retTitulo << "\n" << r.retMsg;

  std::lock_guard<std::mutex> l(m);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), "urn:sigiss_ws#GerarNota");
  const std::string corpo = pedidos[0].Body;
  EXPECT_NE(corpo.find("<cnpj>12345678000195</cnpj>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<senha>w3b-s3cr3t</senha>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("TOMADORA &amp; FILHOS LTDA"), std::string::npos) << corpo;

  const std::pair<const char*, const char*> linha[] = {
      {"status", "F"},          {"numero", "4321"},        {"nota", "1"},
      {"nfe_codstatus", "100"}, {"nfe_protocolo", "AB12"}, {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");
  // The RPS kept on the row names the note, not the login's password.
  EXPECT_NE(Coluna("nfe_xml").find("GerarNota"), std::string::npos) << Coluna("nfe_xml");
  EXPECT_EQ(Coluna("nfe_xml").find("w3b-s3cr3t"), std::string::npos) << Coluna("nfe_xml");
}

}  // namespace
