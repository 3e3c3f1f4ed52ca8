// The send dialog's NFS-e emission on the real database to a municipality on Tecnos 2.01, over
// plain HTTP: a service note of company 1 built in the system's own layout, signed inside
// tcDeclaracaoPrestacaoServico, sent as a synchronous lot escaped in the "remessa" of its ASMX
// operation, and the NFS-e the answer returns in tcCompNfse recorded on the nota row.
// Tecnos needs only the certificate, the issuer's documents and its name, which ConfiguraNFSe
// sets; no access key or login goes in its messages.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "emission/acoes_nfse.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "tests/peers/tls_peer.h"

namespace {

using emission::RespostaEnvioDFe;

constexpr const char* kOperacao = "mEnvioLoteRPSSincronoComRetornoLista";

class TComplementosTecnos : public emission::TComplementosNFSe {
public:
  bool PedeTexto(const std::string&, const std::string&, std::string&) override { return false; }
  void Aguarda(int) override {}
};

class AcoesNFSeTecnos : public qvtest::TEnvioNFCeTest {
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

  TComplementosTecnos c_;
};

TEST_F(AcoesNFSeTecnos, LoteSincronoRegistraANotaDaResposta) {
  std::mutex m;
  std::vector<qvtest::TPeerRequest> pedidos;
  // The synchronous lot's answer: one note, its declaration naming RPS 1, in tcCompNfse.
  const std::string resposta =
      "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><NumeroLote>1</NumeroLote>"
      "<DataRecebimento>2024-03-15T10:00:00</DataRecebimento><Protocolo>TC-77</Protocolo>"
      "<ListaNfse><CompNfse><tcCompNfse><Nfse versao=\"20.01\"><InfNfse Id=\"N4321\"><Numero>4321"
      "</Numero><CodigoVerificacao>TC-4321</CodigoVerificacao><DataEmissao>2024-03-15T10:00:00"
      "</DataEmissao><NfseSubstituida xsi:nil=\"true\"/><DeclaracaoPrestacaoServico>"
      "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>1</Numero><Serie>1</Serie>"
      "<Tipo>1</Tipo></IdentificacaoRps></Rps><Servico><Valores><ValorServicos>29.99"
      "</ValorServicos></Valores></Servico></InfDeclaracaoPrestacaoServico>"
      "</DeclaracaoPrestacaoServico></InfNfse></Nfse></tcCompNfse></CompNfse></ListaNfse>"
      "</EnviarLoteRpsSincronoResposta>";
  qvtest::TTlsPeer peer(
      [&](const qvtest::TPeerRequest& q) {
        std::lock_guard<std::mutex> l(m);
        pedidos.push_back(q);
        qvtest::TPeerResponse r;
        r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
        r.Body = nfse::teste::Envelope(std::string("<") + kOperacao +
                                       "Response xmlns=\"http://tempuri.org/\"><" + kOperacao +
                                       "Result>" + nfse::EscaparValorXml(resposta) + "</" +
                                       kOperacao + "Result></" + kOperacao + "Response>");
        return r;
      },
      qvtest::TPeerTls::Plain);
  peer.Start();
  const std::string url = peer.Url("/ws");
  ASSERT_EQ(url.rfind("http://", 0), 0u) << url;

  // Tecnos's layout is its own, not the official ABRASF one: a stand-in takes any lot.
  const std::string pasta = Pasta() + "Schemas/NFSe/Tecnos/2.01/";
  rtl::ForceDirectories(pasta);
  qvtest::WriteFile(pasta + "EnviarLoteRpsSincronoEnvio.xsd",
                    "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/"
                    "XMLSchema\" targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\">"
                    "<xs:element name=\"EnviarLoteRpsSincronoEnvio\" type=\"xs:anyType\"/>"
                    "</xs:schema>");
  const std::string ini = Pasta() + "nfse-servicos.ini";
  qvtest::WriteFile(ini, "[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=Tecnos\r\n"
                         "Versao=2.01\r\nProRecepcionar=" +
                             url + "\r\nHomRecepcionar=" + url + "\r\n");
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
  EXPECT_EQ(pedidos[0].Method, "POST");
  EXPECT_EQ(pedidos[0].Target, "/ws");
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), std::string("http://tempuri.org/") + kOperacao);
  const std::string& corpo = pedidos[0].Body;
  const std::string abre = "<remessa>";
  const size_t a = corpo.find(abre);
  ASSERT_NE(a, std::string::npos) << corpo;
  const std::string lote = nfse::DecodificarEntidadesXml(
      corpo.substr(a + abre.size(), corpo.find("</remessa>", a) - a - abre.size()));
  EXPECT_NE(lote.find("<EnviarLoteRpsSincronoEnvio"), std::string::npos) << lote;
  // The system's own Ids: the lot's with the year, the RPS's with the CNPJ and its number.
  EXPECT_NE(lote.find("<LoteRps Id=\"1" + std::to_string(rtl::YearOf(rtl::Now())) +
                      "123456780001950000000000000001\""),
            std::string::npos)
      << lote;
  EXPECT_NE(lote.find("<tcDeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico "
                      "xmlns=\"http://www.abrasf.org.br/nfse.xsd\" "
                      "Id=\"1123456780001950000000000000001\">"),
            std::string::npos)
      << lote;
  // The signature stands beside InfDeclaracaoPrestacaoServico, inside tcDeclaracaoPrestacaoServico.
  EXPECT_NE(lote.find("</InfDeclaracaoPrestacaoServico><Signature "), std::string::npos) << lote;
  EXPECT_NE(lote.find("</Signature></tcDeclaracaoPrestacaoServico>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("TOMADORA &amp; FILHOS LTDA"), std::string::npos) << lote;
  const nfse::teste::TResultado assinatura =
      nfse::teste::VerificarAssinaturaIds(lote, {"InfDeclaracaoPrestacaoServico"});
  EXPECT_TRUE(assinatura.ok) << assinatura.saida << "\n" << lote;
  EXPECT_EQ(corpo.find("w3b-s3cr3t"), std::string::npos);

  const std::pair<const char*, const char*> linha[] = {{"status", "F"},
                                                       {"numero", "4321"},
                                                       {"nota", "1"},
                                                       {"nfe_digval", "TC-4321"},
                                                       {"nfe_protocolo", "TC-77"},
                                                       {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
  EXPECT_NE(Coluna("nfe_xml").find("<tcCompNfse>"), std::string::npos) << Coluna("nfe_xml");
}

}  // namespace
