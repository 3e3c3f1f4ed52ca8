// The accountant-portal duties against a fresh database and the local maker service: which
// documents and tags go, in what rounds and batches, what each element carries (decoded
// back from its Base64), what becomes "S", and what a rejection or a failed exchange shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/tarefas_contador.h"
#include "app/tarefas_quorvantix.h"
#include "app/tela_quorvantix.h"
#include "app/ws_liberacao_kz.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "tests/peers/maker_peer.h"

namespace {

constexpr const char* kChaveTarefasContador = "0123456789abcdef0123456789abcdef";
constexpr const char* kDocumentos = "/v1/EnviaXmlNota2.php";
constexpr const char* kTags = "/v1/EnviaTagContador.php";

std::string SemCarimboTarefasContador(const std::string& linha) {
  return linha.size() > 22 && linha[0] == '[' ? linha.substr(22) : linha;
}

qvtest::TPeerResponse Json(const std::string& corpo, int status = 200) {
  qvtest::TPeerResponse r;
  r.Status = status;
  r.Headers.emplace_back("Content-Type", "application/json");
  r.Body = corpo;
  return r;
}

std::string RespostaTarefasContador(const std::string& cods_ok, const std::string& cods_erro, int status = 1) {
  return "{\"status\":" + std::to_string(status) + ",\"msg\":\"\",\"dados\":{\"cods_ok\":\"" +
         cods_ok + "\",\"cods_erro\":\"" + cods_erro + "\"}}";
}

// The array a request carried under "notas" or "tags".
rtl::TJson Lote(const qvtest::TPeerRequest& r, const char* membro) {
  return rtl::TJson::Parse(r.Body)["dados"][membro];
}

std::string Codigos(const rtl::TJson& lote) {
  std::string s;
  for (int i = 0; i < lote.Count(); ++i)
    s += (i ? "," : "") + lote[static_cast<std::size_t>(i)].GetString("codigo");
  return s;
}

class ContadorDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    maker_.UseForSettings();
    ::setenv("QUORVANTIX_SERVICOS_API_CHAVE", kChaveTarefasContador, 1);
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, cnpj, razao) values (1, '12345678000195', 'LOJA')");
    // A second row of the same company must not repeat its documents.
    Sql("insert into parametros (empresa, cnpj, razao) values (1, '99999999000191', 'LOJA')");
    Sql("insert into parametros_nota (empresa) values (1)");
    Sql("insert into cliente (codigo, razao, cnpj) values"
        " (1, 'Cliente \"Aspas\" D''Avila Ltda', '11222333000181')");
    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    form_->SetTarefas(std::make_unique<monitor::TTarefasQuorvantix>());
    form_->_cod_cliente = 4321;
    Contador().ProcessaMensagens = [] {};
    // By default the portal takes every document it is sent.
    maker_.Handle(kDocumentos, [](const qvtest::TPeerRequest& r) {
      return Json(RespostaTarefasContador(Codigos(Lote(r, "notas")), "0"));
    });
  }
  void TearDown() override {
    form_.reset();
    TCadDbTest::TearDown();
    ::unsetenv("QUORVANTIX_SERVICOS_API_CHAVE");
  }

  monitor::TTarefasContador& Contador() {
    return dynamic_cast<monitor::TTarefasQuorvantix&>(form_->Tarefas()).Contador();
  }
  void Documentos() { ASSERT_TRUE(form_->Tarefas().EnviaDocumentosContador(*form_)); }

  // An issued note dated 2025-03-10, authorised, of client 1.
  void Nota(int codigo, const std::string& colunas = "", const std::string& valores = "") {
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, cliente,"
        " dataemissao, chave_nfe, nfe_xml" + colunas + ") values (" + std::to_string(codigo) +
        ", 1, 2, 'F', '1', '" + std::to_string(100 + codigo) + "', 'S', 1, '2025-03-10', 'K" +
        std::to_string(codigo) + "', '<NFe/>'" + valores + ")");
  }

  std::vector<std::string> Log() const {
    std::vector<std::string> r;
    for (const std::string& l : form_->MemoDados.Lines()) r.push_back(SemCarimboTarefasContador(l));
    return r;
  }
  // The balloons since baloesAntes_.
  std::vector<std::string> Baloes() const {
    std::vector<std::string> r;
    const auto& todos = ui_.Notifications();
    for (std::size_t i = baloesAntes_; i < todos.size(); ++i)
      r.push_back(todos[i].Title + " | " + todos[i].Body);
    return r;
  }

  qvtest::TMakerPeer maker_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  std::size_t baloesAntes_ = 0;
};

std::string Faixa(int de, int ate) {
  std::string s;
  for (int c = de; c <= ate; ++c) s += (c > de ? "," : "") + std::to_string(c);
  return s;
}

TEST_F(ContadorDb, CentoEVinteDocumentosEmRodadasDeCinquenta) {
  std::string notas, ctes, cartas;
  for (int c = 1; c <= 100; ++c)
    notas += (c > 1 ? "," : "") + std::string("(") + std::to_string(c) +
             ", 1, 2, 'F', '2025-03-10', 1)";
  Sql("insert into nota (codigo, empresa, tipo, status, dataemissao, cliente) values " + notas);
  for (int c = 1; c <= 10; ++c) {
    ctes += (c > 1 ? "," : "") + std::string("(") + std::to_string(c) +
            ", 1, 'F', '3525', '2025-04-01 09:00:00')";
    cartas += (c > 1 ? "," : "") + std::string("(") + std::to_string(c) + ", 1, 1, 'F')";
  }
  Sql("insert into conhecimento (codigo, empresa, status, cte_chave, emissao) values " + ctes);
  Sql("insert into cartacorrecao (codigo, nota, empresa, status) values " + cartas);
  Sql("update parametros_nota set monitorparado = null");

  Documentos();

  const auto pedidos = maker_.RequestsTo(kDocumentos);
  ASSERT_EQ(pedidos.size(), 4u);
  EXPECT_EQ(Codigos(Lote(pedidos[0], "notas")), Faixa(1, 50));
  EXPECT_EQ(Codigos(Lote(pedidos[1], "notas")), Faixa(51, 100));
  EXPECT_EQ(Codigos(Lote(pedidos[2], "notas")), Faixa(1, 10));  // the CT-e
  EXPECT_EQ(Lote(pedidos[2], "notas")[0].GetString("tipo"), "5");
  EXPECT_EQ(Codigos(Lote(pedidos[3], "notas")), Faixa(1, 10));  // the correction letters
  EXPECT_EQ(Lote(pedidos[3], "notas")[0].GetString("tipo"), "23");
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "Enviando documentos para o contador.......",
                       "Notas enviados: " + Faixa(1, 50),
                       "Enviando documentos para o contador.......",
                       "Notas enviados: " + Faixa(51, 100),
                       "Enviando documentos para o contador.......",
                       "CTes enviados: " + Faixa(1, 10),
                       "CCes enviados: " + Faixa(1, 10),
                       "Nenhum documento para ser enviado ao contador."}));
  EXPECT_EQ(Valor("select count(*) from nota where sincronizado = 'S'"), "100");
  EXPECT_EQ(Valor("select count(*) from conhecimento where sincronizado = 'S'"), "10");
  EXPECT_EQ(Valor("select count(*) from cartacorrecao where sincronizado = 'S'"), "10");
  EXPECT_EQ(Valor("select count(*) from parametros_nota where monitorparado is not null"), "1");
  EXPECT_TRUE(ui_.Notifications().empty());
}

TEST_F(ContadorDb, SelecaoEConteudoDeCadaDocumento) {
  // Own note, its XML in single quotes and a tag.
  Nota(1, ", tag_contador, datasaidaentrada",
       ", 3, '2025-03-12'");
  Sql("update nota set nfe_xml = '<?xml version=''1.0''?><NFe a=''1''>Caf\xC3\xA9</NFe>'"
      " where codigo = 1");
  // Received note (entry from a third party): its entry date goes as datasaidaentrada.
  Nota(2, ", proprioterceiro, datasaidaentrada", ", 1, '2025-03-15'");
  Sql("update nota set status = 'A', saidaentrada = 'E' where codigo = 2");
  // Note 123, already delivered, whose correction letter goes.
  Nota(3, ", sincronizado", ", 'S'");
  Sql("update nota set nota = '123', serie = '2' where codigo = 3");
  Nota(4);
  Sql("update nota set dataemissao = '2017-12-31' where codigo = 4");  // too old
  Nota(5);
  Sql("update nota set status = 'A' where codigo = 5");  // own note not issued
  Nota(6, ", nota_importada, situacao_importacao", ", 9, 'P'");  // imported, not validated
  Nota(7, ", nota_importada, situacao_importacao", ", 9, 'V'");  // imported and validated
  Sql("insert into conhecimento (codigo, empresa, numero, serie, emitente, status, cte_chave,"
      " emissao, cte_xml) values (1, 1, '55', 1, 1, 'F', 'KCTE', '2025-04-01 09:00:00', '<CTe/>'),"
      " (2, 1, '56', 1, 1, 'F', '', '2025-04-01 09:00:00', '<CTe/>'),"
      " (3, 1, '57', 1, 1, 'A', 'KCTE3', '2025-04-01 09:00:00', '<CTe/>')");
  Sql("insert into cartacorrecao (codigo, nota, empresa, status, data, xml) values"
      " (1, 3, 1, 'F', '2025-03-20 14:00:00', '<evento x=''1''/>'),"
      " (2, 3, 1, 'A', '2025-03-20 14:00:00', '<evento/>')");

  Documentos();

  const auto pedidos = maker_.RequestsTo(kDocumentos);
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[0].Body.find("\"notas\": [{   \"codigo\": \"1\",    \"data\": \""),
            pedidos[0].Body.find("\"notas\""))
      << pedidos[0].Body;
  const rtl::TJson notas = Lote(pedidos[0], "notas");
  EXPECT_EQ(Codigos(notas), "1,2,7");
  const rtl::TJson ctes = Lote(pedidos[1], "notas");
  EXPECT_EQ(Codigos(ctes), "1");
  const rtl::TJson cartas = Lote(pedidos[2], "notas");
  EXPECT_EQ(Codigos(cartas), "1");

  auto b64 = [](const rtl::TJson& e, const char* m) { return rtl::DecodeBase64(e.GetString(m)); };
  const std::string hoje = rtl::FormatDateTime("dd/mm/yyyy", rtl::Date());
  const rtl::TJson n1 = notas[0];
  EXPECT_EQ(n1.GetString("data"), hoje);
  EXPECT_EQ(n1.GetString("dataemissao"), "10/03/2025");
  EXPECT_EQ(n1.GetString("datasaidaentrada"), "10/03/2025");  // own note: its issue date
  EXPECT_EQ(n1.GetString("serie"), "1");
  EXPECT_EQ(n1.GetString("numero"), "101");
  EXPECT_EQ(n1.GetString("tipo"), "2");
  EXPECT_EQ(n1.GetString("tag_contador"), "3");
  EXPECT_EQ(n1.GetString("status"), "F");
  EXPECT_EQ(n1.GetString("saidaentrada"), "S");
  EXPECT_EQ(b64(n1, "chave_nfe"), "K1");
  EXPECT_EQ(b64(n1, "razao"), "Cliente \"Aspas\" D'Avila Ltda");
  EXPECT_EQ(b64(n1, "cnpj"), "11222333000181");
  // The stored XML exactly, single quotes and all.
  EXPECT_EQ(b64(n1, "xml"), "<?xml version='1.0'?><NFe a='1'>Caf\xC3\xA9</NFe>");
  EXPECT_EQ(n1.GetString("cod_cliente"), "4321");
  EXPECT_EQ(b64(n1, "cnpj_empresa"), "12345678000195");
  EXPECT_EQ(notas[1].GetString("datasaidaentrada"), "15/03/2025");
  EXPECT_EQ(notas[1].GetString("saidaentrada"), "E");

  const rtl::TJson cte = ctes[0];
  EXPECT_EQ(cte.GetString("numero"), "55");
  EXPECT_EQ(cte.GetString("serie"), "1");
  EXPECT_EQ(cte.GetString("tipo"), "5");
  EXPECT_EQ(cte.GetString("saidaentrada"), "E");
  EXPECT_EQ(cte.GetString("tag_contador"), "0");
  EXPECT_EQ(cte.GetString("dataemissao"), "01/04/2025");
  EXPECT_EQ(b64(cte, "chave_nfe"), "KCTE");
  EXPECT_EQ(b64(cte, "xml"), "<CTe/>");

  const rtl::TJson cce = cartas[0];
  EXPECT_EQ(cce.GetString("numero"), "123");
  EXPECT_EQ(cce.GetString("serie"), "2");
  EXPECT_EQ(cce.GetString("tipo"), "23");
  EXPECT_EQ(cce.GetString("saidaentrada"), "S");
  EXPECT_EQ(cce.GetString("dataemissao"), "20/03/2025");
  EXPECT_EQ(b64(cce, "chave_nfe"), "K3");
  EXPECT_EQ(b64(cce, "razao"), "Cliente \"Aspas\" D'Avila Ltda");
  EXPECT_EQ(b64(cce, "xml"), "<evento x='1'/>");

  EXPECT_EQ(Valor("select group_concat(codigo order by codigo) from nota where sincronizado = 'S'"),
            "1,2,3,7");
}

TEST_F(ContadorDb, RespostasDoPortal) {
  Nota(1);
  Nota(99);
  Sql("update nota set status = 'A' where codigo = 99");  // pending, but never selected
  struct Caso {
    const char* nome;
    std::string resposta;
    std::size_t pedidos;
    const char* sincronizadas;
    std::vector<std::string> linhas;
    std::vector<std::string> baloes;
  };
  const Caso casos[] = {
      {"every document refused: one round, nothing marked", RespostaTarefasContador("0", "1", 0), 1, "",
       {"Enviando documentos para o contador.......", "Notas NAO enviados: 1", "Erro: ERRO"},
       {"FALHA PORTAL CONTADOR | ALGUNS NOTAS NAO FORAM ENVIADOS PARA O PORTAL DO CONTADOR."}},
      {"a code it was not sent is not marked", RespostaTarefasContador("1,99", "0"), 1, "1",
       {"Enviando documentos para o contador.......", "Notas enviados: 1,99",
        "Nenhum documento para ser enviado ao contador."},
       {}},
      {"a code list that does not read marks nothing", RespostaTarefasContador("1,x", "0"), 1, "",
       {"Enviando documentos para o contador.......",
        "Erro ao marcar Notas sincronizado: Código inválido na lista: x"},
       {"ERRO AO MARCAR NOTAS COMO SINCRONIZADO. | Código inválido na lista: x"}},
      {"an empty error list counts as refused", RespostaTarefasContador("1", ""), 1, "1",
       {"Enviando documentos para o contador.......", "Notas enviados: 1",
        "Notas NAO enviados: ", "Erro: OK", "Nenhum documento para ser enviado ao contador."},
       {"FALHA PORTAL CONTADOR | ALGUNS NOTAS NAO FORAM ENVIADOS PARA O PORTAL DO CONTADOR."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Sql("update nota set sincronizado = 'N'");
    form_->MemoDados.Clear();
    baloesAntes_ = ui_.Notifications().size();
    const std::size_t antes = maker_.RequestsTo(kDocumentos).size();
    maker_.ReplyJson(kDocumentos, c.resposta);
    Documentos();
    EXPECT_EQ(maker_.RequestsTo(kDocumentos).size() - antes, c.pedidos);
    EXPECT_EQ(Valor("select coalesce(group_concat(codigo), '') from nota where sincronizado = 'S'"),
              c.sincronizadas);
    EXPECT_EQ(Log(), c.linhas);
    EXPECT_EQ(Baloes(), c.baloes);
    for (std::size_t i = baloesAntes_; i < ui_.Notifications().size(); ++i) {
      EXPECT_EQ(ui_.Notifications()[i].Kind, ui::nkError);
      EXPECT_EQ(ui_.Notifications()[i].DurationMs, 10000000);
    }
  }
}

TEST_F(ContadorDb, FalhaDaTrocaTerminaODeverEGravaOBatimento) {
  Nota(1);
  Sql("update parametros_nota set monitorparado = null");
  qvtest::TPeerResponse html;
  html.Status = 502;
  html.Body = "<html>Bad Gateway</html>";
  maker_.Reply(kDocumentos, html);
  try {
    form_->Tarefas().EnviaDocumentosContador(*form_);
    ADD_FAILURE() << "no failure";
  } catch (const monitor::EWsLiberacaoKZ& e) {
    EXPECT_EQ(e.Message,
              "Erro ao enviar nota para o portal do contador: Resposta inválida do serviço do "
              "fabricante (HTTP 502).");
  }
  EXPECT_EQ(Log(), std::vector<std::string>{"Enviando documentos para o contador......."});
  EXPECT_EQ(Valor("select sincronizado from nota where codigo = 1"), "N");
  EXPECT_EQ(Valor("select count(*) from parametros_nota where monitorparado is not null"), "1");
}

TEST_F(ContadorDb, TagsAceitasViramSincronizadas) {
  for (int c = 1; c <= 8; ++c)
    Sql("insert into tag_contador (codigo, empresa, descricao, sincronizado) values (" +
        std::to_string(c) + ", 1, 'Tag \"" + std::to_string(c) + "\"', '" +
        (c == 2 ? "S" : "N") + "')");
  maker_.ReplyJson(kTags, RespostaTarefasContador("4,7", "0"));
  ASSERT_TRUE(form_->Tarefas().EnviaTagsContador(*form_));

  const auto pedidos = maker_.RequestsTo(kTags);
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string tag4 = "{   \"codigo\": \"4\",    \"descricao\": \"" +
                           rtl::EncodeBase64("Tag \"4\"") + "\",    \"cnpj\": \"" +
                           rtl::EncodeBase64("12345678000195") + "\" }";
  EXPECT_NE(pedidos[0].Body.find("\"tags\": [{   \"codigo\": \"1\""), std::string::npos)
      << pedidos[0].Body;
  EXPECT_NE(pedidos[0].Body.find("," + tag4 + ","), std::string::npos) << pedidos[0].Body;
  EXPECT_EQ(Codigos(Lote(pedidos[0], "tags")), "1,3,4,5,6,7,8");
  EXPECT_EQ(Valor("select group_concat(codigo order by codigo) from tag_contador"
                  " where sincronizado = 'S'"),
            "2,4,7");
  EXPECT_EQ(Log(), std::vector<std::string>{"Tags enviadas contador: 4,7"});
  EXPECT_TRUE(ui_.Notifications().empty());

  // Refused ones stay pending and are offered again.
  maker_.ReplyJson(kTags, RespostaTarefasContador("0", "5", 0));
  form_->MemoDados.Clear();
  baloesAntes_ = ui_.Notifications().size();
  ASSERT_TRUE(form_->Tarefas().EnviaTagsContador(*form_));
  EXPECT_EQ(Codigos(Lote(maker_.RequestsTo(kTags).back(), "tags")), "1,3,5,6,8");
  EXPECT_EQ(Log(), (std::vector<std::string>{"Tags NÃO enviadas: 5",
                                             "Erro: ERRO AO ENVIAR TAGS PARA SERVIDOR."}));
  EXPECT_EQ(Baloes(), std::vector<std::string>{
                          "FALHA PORTAL CONTADOR | ALGUMAS TAGS NÃO FORAM ENVIADAS PARA O "
                          "PORTAL DO CONTADOR."});

  // Nothing pending: nothing sent, nothing written.
  Sql("update tag_contador set sincronizado = 'S'");
  form_->MemoDados.Clear();
  ASSERT_TRUE(form_->Tarefas().EnviaTagsContador(*form_));
  EXPECT_EQ(maker_.RequestsTo(kTags).size(), 2u);
  EXPECT_TRUE(Log().empty());

  // The menu entry reconnects the link the cycle left closed, with the monitor's account, and
  // runs the same duty.
  Sql("update tag_contador set sincronizado = 'N' where codigo = 8");
  maker_.ReplyJson(kTags, RespostaTarefasContador("8", "0"));
  const std::string usuario = common::Cad().erp.User;
  common::Cad().erp.Disconnect();
  ASSERT_TRUE(form_->ExecutaAcao("Dispara TAG contador"));
  EXPECT_EQ(common::Cad().erp.User, usuario);
  EXPECT_EQ(Valor("select sincronizado from tag_contador where codigo = 8"), "S");
}

}  // namespace
