// The send dialog's NFS-e emission on the real database to a municipality on GeisWeb's own
// layout (1.01, the services INI naming its host and city alias): a service note of company 1
// (São Paulo, the test PKI's certificate) built, signed, sent escaped in the RPC operation of
// the municipality's URN, and the NFS-e of the answer recorded on the nota row.
// GeisWeb needs only the certificate and the issuer's documents, which ConfiguraNFSe sets;
// the other own-layout providers of its issue need an access key (Governa) or a login (EL).
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "emission/acoes_nfse.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "platform/rtl/files.h"
#include "tests/peers/tls_peer.h"

namespace {

using emission::RespostaEnvioDFe;

class TComplementosGeisWeb : public emission::TComplementosNFSe {
public:
  bool PedeTexto(const std::string&, const std::string&, std::string&) override { return false; }
  void Aguarda(int) override {}
};

class AcoesNFSeGeisWeb : public qvtest::TEnvioNFCeTest {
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

  TComplementosGeisWeb c_;
};

// A permissive stand-in for the vendor's lot schema (not at hand): the golden of the provider's
// own tests pins the bytes.
void StandInLote(const std::string& arquivo, const std::string& ns) {
  qvtest::WriteFile(
      arquivo,
      "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "targetNamespace=\"" +
          ns +
          "\" elementFormDefault=\"qualified\"><xs:element "
          "name=\"EnviaLoteRps\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
          "minOccurs=\"0\" maxOccurs=\"unbounded\" namespace=\"##any\"/></xs:sequence>"
          "<xs:anyAttribute processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>");
}

TEST_F(AcoesNFSeGeisWeb, EnvioRegistraANotaDaResposta) {
  std::mutex m;
  std::vector<qvtest::TPeerRequest> pedidos;
  const std::string nfse =
      "<EnviaLoteRpsResposta><NumeroLote>1</NumeroLote><Nfse><IdentificacaoNfse><NumeroNfse>"
      "4321</NumeroNfse><CodigoVerificacao>GW-4321</CodigoVerificacao><NumeroRps>1</NumeroRps>"
      "</IdentificacaoNfse><DataLancamento>15/03/2024</DataLancamento><Servico><Valores>"
      "<ValorServicos>29.99</ValorServicos></Valores><TipoLancamento>N</TipoLancamento>"
      "</Servico></Nfse></EnviaLoteRpsResposta>";
  qvtest::TTlsPeer peer(
      [&](const qvtest::TPeerRequest& q) {
        std::lock_guard<std::mutex> l(m);
        pedidos.push_back(q);
        qvtest::TPeerResponse r;
        r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
        r.Body = nfse::teste::Envelope("<EnviaLoteRpsResponse><EnviaLoteRpsResposta>" +
                                       nfse::EscaparValorXml(nfse) +
                                       "</EnviaLoteRpsResposta></EnviaLoteRpsResponse>");
        return r;
      },
      qvtest::TPeerTls::RequireClientCert);
  peer.Start();

  const std::string host = "www.geisweb.exemplo";
  const std::string pasta = Pasta() + "Schemas/NFSe/GeisWeb/1.01/";
  rtl::ForceDirectories(pasta);
  StandInLote(pasta + "envio_lote_rps_reforma.xsd",
              "http://" + host + "/xsd/envio_lote_rps_reforma.xsd");
  const std::string ini = Pasta() + "nfse-servicos.ini";
  qvtest::WriteFile(ini, "[GeisWeb]\r\nProNameSpace=" + host + "\r\nHomNameSpace=" + host +
                             "\r\n[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=GeisWeb\r\n"
                             "Versao=1.01\r\nParams=AliasCidade:saopaulo\r\nProRecepcionar=" +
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
  EXPECT_NE(r.retMsg.find("GeisWeb"), std::string::npos) << r.retMsg;

  std::lock_guard<std::mutex> l(m);
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string urn =
      "urn:https://" + host + "/homologacao/reforma/modelo/webservice/GeisWebServiceImpl.php";
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), urn + "#EnviaLoteRps");
  const std::string corpo = pedidos[0].Body;
  const size_t a = corpo.find("<EnviaLoteRps>");
  ASSERT_NE(a, std::string::npos) << corpo;
  const std::string lote = nfse::DecodificarEntidadesXml(
      corpo.substr(a + 14, corpo.find("</EnviaLoteRps>", a) - a - 14));
  EXPECT_NE(lote.find("<CnpjCpf>12345678000195</CnpjCpf>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("TOMADORA &amp; FILHOS LTDA"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Signature"), std::string::npos) << lote;
  EXPECT_EQ(corpo.find("w3b-s3cr3t"), std::string::npos);

  const std::pair<const char*, const char*> linha[] = {
      {"status", "F"},          {"numero", "4321"},        {"nota", "1"},
      {"nfe_codstatus", "100"}, {"nfe_digval", "GW-4321"}, {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
  EXPECT_NE(Coluna("nfe_xml").find("4321"), std::string::npos) << Coluna("nfe_xml");
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");
}

}  // namespace
