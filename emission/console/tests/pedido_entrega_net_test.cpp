// The delivery order against a local HTTPS endpoint (tests/peers/tls_peer.h): the request
// as the service reads it (members in order, judged by Python's json; numbers bare, with a
// point), the answer recorded in the order and in `intelipost` with the key masked, a second
// request refused, the service's refusals, and servers the system must not talk to (a
// self-signed certificate, TLS 1.1 only).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/settings.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "emission/console/tests/console_teste.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"

namespace {

constexpr const char* kChave = "chave-secreta-da-empresa-123";

std::string Sucesso() {
  return R"({"status":"OK","messages":[],"content":{"id":987654,"tracking_url":)"
         R"("https://rastreio.exemplo/4521","shipment_order_state":"NEW",)"
         R"("shipment_order_volume_array":[{"tracking_code":"BR123456789"}]},)"
         R"("time":"10ms","timezone":"America/Sao_Paulo","locale":"pt_BR"})";
}

class PedidoEntregaNet : public qvtest::TConsoleTest {
protected:
  void SetUp() override {
    TConsoleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The system's own exchanges trust the test CA.
    qvtest::WriteFile(dir_.File("q.conf"), qvtest::ReadFile(dir_.File("q.conf")) +
                                               "\n[rede]\nca_arquivo=" +
                                               qvtest::PkiFile("ca.pem") + "\n");
    common::Settings().Load(dir_.File("q.conf"));
    Sql("insert into pedido (codigo, empresa, cliente, intelipost_cotacao, intelipost_idmetodo,"
        " pesobruto, largura, altura, comprimento, prazo_entrega) values (4521, 1, 10, '98765',"
        " '3', 1.5, 20, 10.25, 30, 5)");
    Sql("insert into items_pedido (pedido, item, produto, quantidade) values (4521, 1, 1, 2),"
        " (4521, 2, 1, 1.5)");
    Sql("update nota set movimento = 4521, nota = '17', chave_nfe = '" + std::string(44, '3') +
        "', dataemissao = '2025-03-04', nfe_codstatus = 100, status = 'F' where codigo = 200");
    Sql("update cliente set fone2 = '(21) 99999-0000', razao = 'CLIENTE GÁVEA LTDA' where codigo = 10");
    Sql(std::string("update parametros set intelipost_chave = '") + kChave + "'");
    console_ = NovoConsole();
  }
  void TearDown() override {
    console_.reset();
    peer_.reset();
    TConsoleTest::TearDown();
  }

  void Inicia(qvtest::TPeerHandler resposta, qvtest::TPeerOptions opcoes = {}) {
    opcoes.Tls = qvtest::TPeerTls::OptionalClientCert;
    peer_ = std::make_unique<qvtest::TTlsPeer>(std::move(resposta), opcoes);
    peer_->Start();
    Sql("update parametros set site1 = '" + peer_->Url("") + "'");
  }
  static qvtest::TPeerHandler Responde(int status, std::string corpo) {
    return [status, corpo](const qvtest::TPeerRequest&) {
      qvtest::TPeerResponse r;
      r.Status = status;
      r.Headers.emplace_back("Content-Type", "application/json");
      r.Body = corpo;
      return r;
    };
  }

  // Python's reading of a JSON text: `expressao` evaluated over `d`, the parsed object with
  // its members in order.
  std::string Python(const std::string& json, const std::string& expressao) {
    qvtest::WriteFile(dir_.File("pedido.json"), json);
    const std::string saida = dir_.File("python.out");
    const std::string cmd = "python3 -c \"import json,collections;d=json.load(open('" +
                            dir_.File("pedido.json") +
                            "'),object_pairs_hook=collections.OrderedDict);print(" + expressao +
                            ")\" >'" + saida + "' 2>&1";
    if (std::system(cmd.c_str()) != 0) return "falhou: " + qvtest::ReadFile(saida);
    std::string r = qvtest::ReadFile(saida);
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    return r;
  }

  std::unique_ptr<qvtest::TTlsPeer> peer_;
  std::unique_ptr<emission::TForm_EnviarNotaEletronica> console_;
};

TEST_F(PedidoEntregaNet, PedidoCriadoEGravado) {
  Inicia(Responde(200, Sucesso()));
  console_->DisparaPedidoEntrega(4521);
  EXPECT_EQ(ui_.Shown().back().Text, "Solicitação de entrega disparado para Intelipost com sucesso!");
  EXPECT_EQ(Valor("select concat(link, ' ', intelipost_pedido) from pedido where codigo = 4521"),
            "https://rastreio.exemplo/4521 987654");
  EXPECT_EQ(Valor("select concat_ws('|', tipo, situacao, descricao, movimento, link_rastreio,"
                  " cod_rastreio) from intelipost"),
            "PEDIDO|ENTREGA SOLICITADA|Operação realizada com sucesso.|4521|"
            "https://rastreio.exemplo/4521|BR123456789");
  // The key travels to the service and is never stored.
  const std::string registrado = Valor("select envio from intelipost");
  EXPECT_EQ(registrado.find(kChave), std::string::npos);
  EXPECT_EQ(Python(registrado, "d['api-key']"), "***");

  ASSERT_EQ(peer_->Requests().size(), 1u);
  const qvtest::TPeerRequest r = peer_->Requests()[0];
  EXPECT_EQ(r.Method, "POST");
  EXPECT_EQ(r.Path, "/index.php");
  EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(r.Header("Accept"), "application/json");
  EXPECT_EQ(r.Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  const std::string& b = r.Body;
  EXPECT_EQ(Python(b, "','.join(d.keys())"), "metodo,api-key,dados");
  EXPECT_EQ(Python(b, "d['api-key']"), kChave);
  EXPECT_EQ(Python(b, "','.join(d['dados'].keys())"),
            "quote_id,sales_channel,scheduled,order_number,delivery_method_id,"
            "delivery_method_external_id,created,end_customer,origin_federal_tax_payer_id,"
            "shipment_order_volume_array,estimated_delivery_date");
  EXPECT_EQ(Python(b, "repr(d['dados']['quote_id'])"), "98765");
  EXPECT_EQ(Python(b, "d['dados']['scheduled']"), "False");
  EXPECT_EQ(Python(b, "repr(d['dados']['order_number'])"), "'4521'");
  const std::string volume = "d['dados']['shipment_order_volume_array'][0]";
  EXPECT_EQ(Python(b, "repr(" + volume + "['shipment_order_volume_number'])"), "45211");
  EXPECT_EQ(Python(b, "repr(" + volume + "['weight'])"), "1.5");
  EXPECT_EQ(Python(b, "repr(" + volume + "['height'])"), "10.25");
  EXPECT_EQ(Python(b, "repr(" + volume + "['products_quantity'])"), "3.5");
  EXPECT_EQ(Python(b, volume + "['shipment_order_volume_invoice']['invoice_date']"), "2025-03-04");
  EXPECT_EQ(Python(b, volume + "['shipment_order_volume_invoice']['invoice_total_value']"), "100");
  EXPECT_EQ(Python(b, "d['dados']['end_customer']['first_name']"), "CLIENTE GAVEA LTDA");
  EXPECT_EQ(Python(b, "d['dados']['end_customer']['cellphone']"), "21999990000");
  EXPECT_EQ(Python(b, "d['dados']['end_customer']['is_company']"), "True");
  EXPECT_EQ(Python(b, "d['dados']['end_customer']['shipping_country']"), "BRASIL");

  // A second authorisation of the same order asks for nothing.
  console_->DisparaPedidoEntrega(4521);
  EXPECT_EQ(ui_.Shown().back().Text, "Já existe um Pedido de entrega enviado.");
  EXPECT_EQ(peer_->Requests().size(), 1u);
}

TEST_F(PedidoEntregaNet, RecusasDoServico) {
  struct Caso {
    const char* nome;
    int status;
    std::string corpo;
    const char* inicioDaCaixa;
    const char* linha;  // situacao|descricao of the row written; "" none
  };
  const Caso kCasos[] = {
      {"sem tracking_url", 200, R"({"status":"ERROR","messages":[{"text":"quote_id"}]})",
       "Campos possiveis faltando: ", "ERRO DE ENVIO|ERRO ao enviar pedido."},
      {"tracking_url vazio", 200, R"({"content":{"tracking_url":""}})",
       "Campos possiveis faltando: ", "ERRO DE ENVIO|ERRO ao enviar pedido."},
      {"pedido já existente", 200,
       R"({"status":"ERROR","messages":["shipmentOrder.save.already.existing.order.number"]})",
       "O pedido 4521 já se encontra em nossos registros! Favor consultar painel.[INTELIPOST]",
       ""},
      {"erro HTTP", 500, "falha interna",
       "Atenção ocorreu uma falha ao realizar o pedido de envio no Itelipost. Codigo: 500 - "
       "Mensagem: falha interna",
       "ERRO DE ENVIO|falha interna"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Sql("delete from intelipost");
    Inicia(Responde(c.status, c.corpo));
    console_->DisparaPedidoEntrega(4521);
    EXPECT_EQ(ui_.Shown().back().Text.rfind(c.inicioDaCaixa, 0), 0u) << ui_.Shown().back().Text;
    EXPECT_EQ(Valor("select coalesce(concat(situacao, '|', descricao), '') from intelipost"),
              *c.linha ? c.linha : "<none>");
    EXPECT_EQ(Valor("select coalesce(link, '') from pedido where codigo = 4521"), "");
  }
}

TEST_F(PedidoEntregaNet, ServidoresRecusados) {
  const std::string cert = dir_.File("auto.pem"), chave = dir_.File("auto.key");
  ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + chave +
                         "' -out '" + cert + "' -days 2 -subj /CN=localhost -addext "
                         "subjectAltName=IP:127.0.0.1 >/dev/null 2>&1")
                            .c_str()),
            0);
  struct Caso {
    const char* nome;
    qvtest::TPeerOptions opcoes;
  };
  Caso kCasos[] = {{"certificado autoassinado", {}}, {"só TLS 1.1", {}}};
  kCasos[0].opcoes.CertFile = cert;
  kCasos[0].opcoes.KeyFile = chave;
  kCasos[1].opcoes.OnlyTls11 = true;
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Inicia(Responde(200, Sucesso()), c.opcoes);
    console_->DisparaPedidoEntrega(4521);
    EXPECT_EQ(ui_.Shown().back().Text.rfind(
                  "Problemas na solicitação de entrega para Intelipost. Erro:", 0),
              0u)
        << ui_.Shown().back().Text;
    EXPECT_TRUE(peer_->Requests().empty());
    EXPECT_EQ(Valor("select count(*) from intelipost"), "0");
  }
}

TEST_F(PedidoEntregaNet, NadaEnviadoSemCotacaoNotaOuNumeros) {
  Inicia(Responde(200, Sucesso()));
  // An order without a quotation sends nothing and shows nothing.
  Sql("update pedido set intelipost_cotacao = '' where codigo = 4521");
  const size_t caixas = ui_.Shown().size();
  console_->DisparaPedidoEntrega(4521);
  EXPECT_EQ(ui_.Shown().size(), caixas);

  // A quotation that is not a number never reaches the service.
  Sql("update pedido set intelipost_cotacao = '98 765' where codigo = 4521");
  console_->DisparaPedidoEntrega(4521);
  EXPECT_NE(ui_.Shown().back().Text.find("o campo quote_id do pedido 4521 não é um número"),
            std::string::npos);

  // A note stored with another status code (150 too) is not an authorised note here.
  Sql("update pedido set intelipost_cotacao = '98765' where codigo = 4521");
  Sql("update nota set nfe_codstatus = 150 where codigo = 200");
  console_->DisparaPedidoEntrega(4521);
  EXPECT_EQ(ui_.Shown().back().Text.rfind("A Nota Fiscal não foi emitida. ", 0), 0u);
  EXPECT_TRUE(peer_->Requests().empty());
}

}  // namespace
