// The send dialog's NFS-e emission on the real database to a municipality on XTR
// Tecnologia's JSON layout, in homologation: a service note of company 1 built as the
// provider's JSON, posted with the login of the send parameters and the test token of the
// services INI, and the NFS-e number of the answer recorded on the nota row.
// XTR Tecnologia in homologation needs only the login, which ConfiguraNFSe sets; the other
// providers of its family need keys it does not set (ISSMap, Prescon, SoftPlan) or a login
// call first (SigISSWeb).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "emission/acoes_nfse.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfse/providers/tests/rest_proprio_teste.h"
#include "tests/peers/tls_peer.h"

namespace {

using emission::RespostaEnvioDFe;

class TComplementosXTR : public emission::TComplementosNFSe {
public:
  bool PedeTexto(const std::string&, const std::string&, std::string&) override { return false; }
  void Aguarda(int) override {}
};

class AcoesNFSeXTR : public qvtest::TEnvioNFCeTest {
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
    Sql("update parametros_nota set ambiente_nfse = 'TESTE', metodo_envio = 2, userweb = 'login',"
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

  TComplementosXTR c_;
};

TEST_F(AcoesNFSeXTR, EnvioRegistraANotaDaResposta) {
  std::mutex m;
  std::vector<qvtest::TPeerRequest> pedidos;
  qvtest::TTlsPeer peer(
      [&](const qvtest::TPeerRequest& q) {
        std::lock_guard<std::mutex> l(m);
        pedidos.push_back(q);
        qvtest::TPeerResponse r;
        r.Headers = {{"Content-Type", "application/json"}};
        r.Body = "{\"DadosNfse\":{\"Numero\":\"4321\",\"Mensagem\":\"Nota gerada\"}}";
        return r;
      },
      qvtest::TPeerTls::OptionalClientCert);
  peer.Start();

  const std::string ini = Pasta() + "nfse-servicos.ini";
  qvtest::WriteFile(ini, "[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=XTRTecnologia\r\n"
                         "Params=TokenHomologacao:token-de-teste\r\nProRecepcionar=" +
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
  EXPECT_EQ(pedidos[0].Method, "POST");
  EXPECT_EQ(pedidos[0].Target, "/ws");
  const std::string& corpo = pedidos[0].Body;
  const nfse::teste::TResultado j = nfse::teste::JqFiltro(
      corpo, "[.userid, .token, .nrrps] == [\"login\", \"token-de-teste\", 1]");
  EXPECT_TRUE(j.ok) << corpo << j.saida;
  EXPECT_NE(corpo.find("TOMADORA & FILHOS LTDA"), std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("w3b-s3cr3t"), std::string::npos);

  const std::pair<const char*, const char*> linha[] = {
      {"status", "F"}, {"numero", "4321"}, {"nota", "1"}, {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
}

}  // namespace
