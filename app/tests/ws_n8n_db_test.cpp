#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/ws_n8n.h"
#include "common/rede.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/json.h"
#include "tests/peers/maker_peer.h"

namespace {

constexpr const char* kWebhook = "/webhook/whatsap_mensagens";

class DisparoTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer_.UseForSettings();
    rest_ = std::make_unique<common::TClienteRest>();
    Sql("insert into parametros (empresa, cnpj, fantasia, fone, clienteterminal, wa_instancia) "
        "values (1, '12.345.678/0001-95', 'Padaria \"Pão\"', '(41) 3333-4444', 99, 'loja-1'), "
        "(2, '1', 'Sem Instância', '', 0, '')");
    // 11 digits, 8 (ten with "55": cancelled) and 9 (eleven with "55": sent); 99 walk-in.
    Sql("insert into cliente (codigo, razao, fone2) values (10, 'Maria \\\\ Silva', "
        "'(41) 99999-8888'), (11, 'João', '9999-8888'), (12, 'Ana', '999998888'), "
        "(99, 'Consumidor', '41999998888')");
  }
  // A queued row of company 1 (unless said otherwise), `dias` days ago.
  void Fila(int cliente, int dias, const std::string& texto = "Mensagem", int empresa = 1) {
    Sql("insert into whatsap_disparo (data, hora, titulo, texto, status, cliente, empresa, "
        "tipo) values (date_sub(curdate(), interval " +
        std::to_string(dias) + " day), '08:30:00', 'NOTA FISCAL EMITIDA', '" + texto + "', 'A', " +
        std::to_string(cliente) + ", " + std::to_string(empresa) + ", 'NOTA')");
  }
  std::string Status() {
    return Valor(
        "select group_concat(concat(cliente, status) order by codigo) from "
        "whatsap_disparo");
  }
  std::string Dispara(int empresa = 1) {
    std::string resultado = "?";
    monitor::DisparaMensagensWhatsapp(*rest_, empresa, "12.345.678/0001-95", "Padaria \"Pão\"",
                                      "(41) 3333-4444", "loja-1", resultado);
    return resultado;
  }

  qvtest::TMakerPeer peer_;
  std::unique_ptr<common::TClienteRest> rest_;
};

TEST_F(DisparoTest, SemFilaParaOntemOuHojeNaoEnvia) {
  Fila(10, 2);          // two days ago: never selected
  Fila(99, 0);          // the walk-in client
  Fila(10, 0, "x", 2);  // a company without a messaging instance
  Sql("insert into whatsap_disparo (data, status, cliente, empresa) "
      "values (curdate(), 'F', 10, 1)");
  EXPECT_EQ(Dispara(), "100");
  EXPECT_EQ(Dispara(2), "100");
  EXPECT_TRUE(peer_.Requests().empty());
  EXPECT_EQ(Status(), "10A,99A,10A,10F");
}

TEST_F(DisparoTest, LoteExatoECodigo200MarcaEnviadas) {
  peer_.ReplyJson(kWebhook, R"({"code":200,"message":"ok"})");
  Fila(10, 0, "Olá Maria\\r\\nsua nota:\\t1");
  Fila(11, 0);
  Fila(12, 1, "Ontem");
  EXPECT_EQ(Dispara(), "200");
  EXPECT_EQ(Status(), "10F,11C,12F");

  const std::string hoje = Valor("select date_format(curdate(), '%Y-%m-%d')");
  const std::string ontem = Valor("select date_format(curdate() - interval 1 day, '%Y-%m-%d')");
  const auto pedidos = peer_.RequestsTo(kWebhook);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Method, "POST");
  EXPECT_EQ(pedidos[0].Header("Content-Type"), "application/json");
  // The element layout written out by hand, for the values of one row.
  const auto elemento = [](const std::string& data, const std::string& fone,
                           const std::string& mensagem, const std::string& nome) {
    return R"({   "tipo": "NOTA",     "data": ")" + data + R"(",     "hora": "08:30:00",     )" +
           R"("cnpj": "12345678000195",     "instancia": "loja-1",     )" +
           R"("fone_empresa": "(41) 3333-4444",     "fone": ")" + fone + R"(",     )" +
           R"("titulo": "NOTA FISCAL EMITIDA",     "mensagem": ")" + mensagem + R"(",     )" +
           R"("responsavel": "Padaria \"Pão\"",     "status": "A",     "nome":")" + nome + R"(" })";
  };
  EXPECT_EQ(pedidos[0].Body,
            "[ " + elemento(hoje, "5541999998888", R"(Olá Mariasua nota:\t1)", R"(Maria \\ Silva)") +
                ", " + elemento(ontem, "55999998888", "Ontem", "Ana") + "]");
}

TEST_F(DisparoTest, DezPorVezEmOrdemDeCliente) {
  peer_.ReplyJson(kWebhook, R"({"code":"200"})");
  // Clients 20..31, queued in reverse order; 21 and 25 have short numbers.
  for (int c = 31; c >= 20; --c) {
    const char* fone = (c == 21 || c == 25) ? "8888-7777" : "41988887777";
    Sql("insert into cliente (codigo, razao, fone2) values (" + std::to_string(c) + ", 'C', '" +
        fone + "')");
    Fila(c, 0);
  }
  EXPECT_EQ(Dispara(), "200");
  EXPECT_EQ(Status(), "31A,30A,29F,28F,27F,26F,25C,24F,23F,22F,21C,20F");
  const rtl::TJson lote = rtl::TJson::Parse(peer_.RequestsTo(kWebhook).at(0).Body);
  EXPECT_EQ(lote.Count(), 8);
}

TEST_F(DisparoTest, RecusaDoWebhookCancelaTodasAsSelecionadas) {
  peer_.ReplyJson(
      kWebhook,
      "{ \"code\": 500,\n  \"message\": \"falhou\", \"hint\": \"instância desconectada\" }");
  Fila(10, 0);
  Fila(11, 0);
  Fila(12, 0);
  EXPECT_EQ(Dispara(), R"({"code":500,"message":"falhou","hint":"instância desconectada"})");
  EXPECT_EQ(Status(), "10C,11C,12C");
}

TEST_F(DisparoTest, LoteVazioAindaEPostadoERespostaInvalidaNaoMarca) {
  peer_.ReplyJson(kWebhook, R"({"code":200})");
  Fila(11, 0);
  EXPECT_EQ(Dispara(), "200");
  EXPECT_EQ(peer_.RequestsTo(kWebhook).at(0).Body, "[]");
  EXPECT_EQ(Status(), "11C");

  qvtest::TPeerResponse html;
  html.Status = 502;
  html.Body = "<html>Bad Gateway</html>";
  peer_.Reply(kWebhook, html);
  Fila(10, 0);
  Fila(11, 0);
  EXPECT_THROW(Dispara(), monitor::EWsN8N);
  EXPECT_EQ(Status(), "11C,10A,11C");
}

class RelatorioTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer_.UseForSettings();
    rest_ = std::make_unique<common::TClienteRest>();
    Sql("insert into parametros (empresa, cnpj) values (1, '11.111.111/0001-11'), "
        "(2, '12.345.678/0001-95')");
    Cad()._empresa = 2;
    Cad()._nomeusuario = "ANA \"CAIXA\"";
  }
  qvtest::TMakerPeer peer_;
  std::unique_ptr<common::TClienteRest> rest_;
};

TEST_F(RelatorioTest, SaidaOuCodigoDeErro) {
  constexpr const char* kCaminho = "/webhook-test/trataErroNota";
  peer_.ReplyJson(kCaminho, R"({"output":"  Confira a IE do destinatário.\n "})");
  std::string resultado = "?";
  monitor::ReportaErroNota(*rest_, "778", "Rejeição:\tIE\r\ninválida", "NFCE", resultado);
  EXPECT_EQ(resultado, "Confira a IE do destinatário.");
  EXPECT_EQ(peer_.RequestsTo(kCaminho).at(0).Body,
            R"({"cnpj": "12.345.678/0001-95","usuario_sistema": "ANA \"CAIXA\"","tipo": "NFCE",)"
            R"("codigo_erro": "778","mensagem_erro": "Rejeição:\tIE\r\ninválida"})");
  EXPECT_TRUE(ui_.Shown().empty());

  peer_.ReplyJson(kCaminho, R"({"code":404,"message":"Workflow inativo"})", 404);
  monitor::ReportaErroNota(*rest_, "1", "m", "NFE", resultado);
  EXPECT_EQ(resultado, "");
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_EQ(ui_.Shown()[0].Text, "Problemas no acesso da API. COD: 404\rWorkflow inativo");
}

}  // namespace
