// The contingency resend duty against a fresh database, with the resend of each note
// replaced by a script and the maker's ticket service by the local maker peer: which rows
// are resent, what each answer shows, the support notice and its date, the expired
// certificate, and the heartbeat in every case.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/contingencia.h"
#include "app/tarefas_nfe.h"
#include "app/tela_quorvantix.h"
#include "common/dados_nfe.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/peers/maker_peer.h"

namespace {

constexpr const char* kChaveContingencia = "0123456789abcdef0123456789abcdef";
constexpr const char* kEmContingencia = "'F', 'CONTINGENCIA', -1";

// A log line without its "[dd/mm/yyyy hh:nn:ss] " stamp; a line without one (the memo
// breaks a text at its carriage returns) in "<...>".
std::string SemCarimboContingencia(const std::string& linha) {
  static const std::string molde = "[00/00/0000 00:00:00] ";
  if (linha.size() < molde.size()) return "<" + linha + ">";
  for (std::size_t i = 0; i < molde.size(); ++i) {
    const bool digito = linha[i] >= '0' && linha[i] <= '9';
    if (molde[i] == '0' ? !digito : linha[i] != molde[i]) return "<" + linha + ">";
  }
  return linha.substr(molde.size());
}

std::string HojeContingencia(int dias = 0) { return rtl::FormatDateTime("dd/mm/yyyy", rtl::Date() + dias); }

class ContingenciaDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    maker_.UseForSettings();
    ::setenv("QUORVANTIX_SERVICOS_API_CHAVE", kChaveContingencia, 1);
    maker_.ReplyJson("/v1/gravaChamado.php", R"({"status":1,"msg":"","dados":{"codigo":"9"}})");
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    enviadas_.clear();
    cadnfe_ = std::make_unique<common::TCADNFE>();
    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    form_->_cod_cliente = 42;
    Empresa(1, "'2030-06-30'");
    Empresa(2, "'2030-06-30'");
  }
  void TearDown() override {
    form_.reset();
    cadnfe_.reset();
    TCadDbTest::TearDown();
    ::unsetenv("QUORVANTIX_SERVICOS_API_CHAVE");
  }

  void Empresa(int empresa, const std::string& vencimento) {
    const std::string e = std::to_string(empresa);
    Sql("insert into parametros (empresa, cnpj, fantasia) values (" + e + ", '1234567800019" + e +
        "', 'Loja " + e + "')");
    Sql("insert into parametros_nota (empresa, certificado, vencimento_cerficado) values (" + e +
        ", 'pfx', " + vencimento + ")");
  }

  // A row of nota: `marcas` the status, protocol and status code; `data` SQL.
  void Nota(int codigo, const std::string& tentativas, const std::string& data = "now()",
            int tipo = 4, int empresa = 1, const std::string& marcas = kEmContingencia,
            const std::string& dataemissao = "curdate()") {
    const std::string c = std::to_string(codigo);
    Sql("insert into nota (codigo, empresa, tipo, nota, data, dataemissao, usuario, status, "
        "nfe_protocolo, nfe_codstatus, tentativas_envio) values (" + c + ", " +
        std::to_string(empresa) + ", " + std::to_string(tipo) + ", '" +
        std::to_string(100 + codigo) + "', " + data + ", " + dataemissao + ", " +
        std::to_string(codigo * 10) + ", " + marcas + ", " + tentativas + ")");
  }

  void Posiciona(int empresa) {
    form_->parametros.Close();
    form_->parametros.Open();
    form_->parametros.Locate("empresa", {std::to_string(empresa)});
    baloesAntes_ = ui_.Notifications().size();
  }

  // Runs the duty for `empresa` with the resend answering `respostas` in turn ("!" raises,
  // a leading "+" is an authorisation).
  void Executa(int empresa = 1, std::vector<std::string> respostas = {}) {
    Posiciona(empresa);
    std::size_t i = 0;
    monitor::EnviaNotasContingencia(*form_, [&]() -> monitor::TRetornoReenvio {
      common::TCADNFE& m = common::CADNFE();
      enviadas_.push_back(m._cod_nota + " nota " + m.nota.FieldByName("nota").AsString() +
                          " empresa " + m.qparametros.FieldByName("empresa").AsString() + "/" +
                          m.qparametros_nota.FieldByName("empresa").AsString() + " usuario " +
                          std::to_string(common::Cad()._usuario));
      const std::string r = i < respostas.size() ? respostas[i] : "";
      ++i;
      if (r == "!") throw rtl::Exception("sem resposta");
      if (!r.empty() && r[0] == '+') return {r.substr(1), true};
      return {r, false};
    });
  }

  std::vector<std::string> Linhas() const {
    std::vector<std::string> r;
    for (const std::string& l : form_->MemoDados.Lines()) r.push_back(SemCarimboContingencia(l));
    return r;
  }
  // The balloons of the last Executa; `comTipo` puts the kind and the time before each.
  std::vector<std::string> Baloes(bool comTipo = false) const {
    static const char* const kTipos[] = {"info", "aviso", "erro"};
    std::vector<std::string> r;
    const auto& todos = ui_.Notifications();
    for (std::size_t i = baloesAntes_; i < todos.size(); ++i)
      r.push_back((comTipo ? std::string(kTipos[todos[i].Kind]) + " " +
                                 std::to_string(todos[i].DurationMs) + " "
                           : std::string()) +
                  todos[i].Title + " | " + todos[i].Body);
    return r;
  }

  qvtest::TMakerPeer maker_;
  std::unique_ptr<common::TCADNFE> cadnfe_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  std::vector<std::string> enviadas_;
  std::size_t baloesAntes_ = 0;
};

TEST_F(ContingenciaDb, SemNotasLimpaOAvisoEGravaOBatimento) {
  Sql("update parametros_nota set aviso_contingencia = '2024-01-01', monitorparado = null");
  Nota(1, "0", "now()", 4, 2);  // another company's
  Executa();
  EXPECT_EQ(Linhas(), (std::vector<std::string>{"Verificando contingencia..........",
                                                "Sem notas em contingencia para envio.........."}));
  EXPECT_TRUE(enviadas_.empty());
  EXPECT_EQ(Valor("select count(*) from parametros_nota where aviso_contingencia is null"), "1");
  EXPECT_EQ(
      Valor("select aviso_contingencia = '2024-01-01' from parametros_nota where empresa = 2"),
      "1");
  EXPECT_EQ(Valor("select count(*) from parametros_nota where monitorparado > now() - interval 1 "
                  "minute"), "2");
  EXPECT_TRUE(maker_.RequestsTo("/v1/gravaChamado.php").empty());
}

TEST_F(ContingenciaDb, ReenviaSoNFCeEmContingenciaDeAteHojeComAteCincoTentativas) {
  Nota(1, "0", "concat(curdate(), ' 23:59:59')");       // today, late: sent
  Nota(2, "5");                                          // fifth attempt: sent
  Nota(3, "6");                                          // used up: not sent
  Nota(4, "0", "curdate() + interval 1 day");            // dated tomorrow
  Nota(5, "0", "now()", 2);                              // NF-e held the same way
  Nota(6, "0", "now()", 4, 2);                           // another company
  Nota(7, "0", "now()", 4, 1, "'F', '135240000012345', 100");  // authorised
  Nota(8, "NULL", "now() - interval 3 day");             // no attempt counted yet: sent
  Executa(1, {"a", "b", "c"});
  EXPECT_EQ(enviadas_, (std::vector<std::string>{"1 nota 101 empresa 1/1 usuario 10",
                                                 "2 nota 102 empresa 1/1 usuario 20",
                                                 "8 nota 108 empresa 1/1 usuario 80"}));
  const std::vector<std::string> linhas = Linhas();
  ASSERT_GE(linhas.size(), 4u);
  EXPECT_EQ(linhas[0], "Verificando contingencia..........");
  EXPECT_EQ(linhas[1], "Enviando nota em Contingência nº: 101 Código:1");
  EXPECT_EQ(linhas[2], "Retorno SEFAZ envio de nota: a");
  EXPECT_EQ(linhas[3], "Enviando nota em Contingência nº: 102 Código:2");
  EXPECT_EQ(common::Cad()._empresa, 1);
  EXPECT_EQ(common::Cad()._usuario, 80);
}

TEST_F(ContingenciaDb, CadaRetornoVaiParaBalaoELog) {
  Nota(1, "2");
  Nota(2, "0");
  Nota(3, "1");
  Nota(4, "0");
  Executa(1, {"Falha: 12002 - Tempo esgotado", "!", "   ", "+100 - Autorizado o uso da NF-e"});
  EXPECT_EQ(enviadas_.size(), 4u);
  EXPECT_EQ(Linhas(),
            (std::vector<std::string>{
                "Verificando contingencia..........",
                "Enviando nota em Contingência nº: 101 Código:1",
                "Retorno SEFAZ envio de nota: Falha: 12002 - Tempo esgotado",
                "<ERRO POR TIMEOUT>",
                "Enviando nota em Contingência nº: 102 Código:2",
                "Erro ao enviar nota em Contingência: sem resposta",
                "Enviando nota em Contingência nº: 103 Código:3",
                "Enviando nota em Contingência nº: 104 Código:4",
                "Retorno SEFAZ envio de nota: 100 - Autorizado o uso da NF-e"}));
  EXPECT_EQ(Baloes(true),
            (std::vector<std::string>{
                "aviso 10000000 NFCE: 101 COM ERRO. VERIFIQUE!\rTentativa de envio: 2 | Falha: "
                "12002 - Tempo esgotado\rERRO POR TIMEOUT   ",
                "aviso 10000000 ENVIO DE NOTAS COM PROBLEMAS! | sem resposta",
                // An authorisation informs: no warning for a note that went through.
                "info 10000000 NFCE: 104 COM ERRO. VERIFIQUE!\rTentativa de envio: 0 | 100 - "
                "Autorizado o uso da NF-e   "}));
}

TEST_F(ContingenciaDb, AvisoAoSuporteUmaVezPorDia) {
  struct Caso {
    const char* nome;
    const char* avisoAntes;  // SQL
    bool esgotadas;
    bool chamado;
    const char* avisoDepois;  // SQL compared with the column
  };
  const Caso casos[] = {
      {"primeiro aviso", "null", true, true, "curdate()"},
      {"aviso de ontem", "curdate() - interval 1 day", true, true, "curdate()"},
      {"já avisado hoje", "curdate()", true, false, "curdate()"},
      {"nada esgotado", "curdate() - interval 1 day", false, false, "null"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    const std::size_t antes = maker_.RequestsTo("/v1/gravaChamado.php").size();
    Sql(std::string("update parametros_nota set aviso_contingencia = ") + c.avisoAntes);
    Nota(1, "1");
    if (c.esgotadas) {
      Nota(2, "7", "now()", 4, 1, kEmContingencia, "curdate() - interval 3 day");
      Nota(3, "5", "now()", 4, 1, kEmContingencia, "curdate() - interval 1 day");
      Nota(4, "9", "now()", 2);  // an NF-e is not this duty's
    }
    Executa();
    const auto pedidos = maker_.RequestsTo("/v1/gravaChamado.php");
    ASSERT_EQ(pedidos.size() - antes, c.chamado ? 1u : 0u);
    if (c.chamado) {
      const std::string& corpo = pedidos.back().Body;
      for (const std::string& campo :
           {std::string(R"("cliente":"42")"), std::string(R"("usuario":"MONITOR NOTA")"),
            std::string(R"("titulo":"NOTA(S)EM CONTINGENCIA OU ERRO")"),
            R"("descricao":"Atencao! Existem 2 notas para serem enviadas em contigencia ou com )"
            R"(erro !Data da mais antiga: )" + HojeContingencia(-3) + "\"",
            std::string(R"("modulo":"NOTA CONTINGENCIA")"), std::string(R"("urgencia":"0")"),
            std::string(R"("email":"")")})
        EXPECT_NE(corpo.find(campo), std::string::npos) << campo << "\n" << corpo;
    }
    EXPECT_EQ(Valor(std::string("select count(*) from parametros_nota where empresa = 1 and "
                                "aviso_contingencia <=> ") + c.avisoDepois), "1");
    EXPECT_EQ(enviadas_.size(), c.esgotadas ? 2u : 1u);
  }
}

TEST_F(ContingenciaDb, ChamadoQueFalhaAindaDataOAviso) {
  maker_.ReplyJson("/v1/gravaChamado.php", R"({"status":1,"msg":"Cliente bloqueado","dados":{}})");
  Nota(1, "6");
  Executa();
  EXPECT_EQ(Baloes(true), (std::vector<std::string>{"erro 10000000 FALHA NA conexão COM SERVIDOR. | "
                                                    "Erro ao gravar chamado: Cliente bloqueado"}));
  EXPECT_EQ(Valor("select aviso_contingencia = curdate() from parametros_nota where empresa = 1"),
            "1");
}

// The monitor's own resend refuses an expired certificate before any exchange: every note
// still gets its lines and balloon, and no row changes.
TEST_F(ContingenciaDb, CertificadoVencidoRecusadoNotaANota) {
  struct Caso {
    const char* vencimento;  // SQL
    int dias;                // of the date in the text
  };
  const Caso casos[] = {{"curdate() - interval 1 day", -1}, {"curdate()", 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.vencimento);
    TearDown();
    SetUp();
    Sql(std::string("update parametros_nota set vencimento_cerficado = ") + c.vencimento);
    Nota(1, "0");
    Nota(2, "3");
    Posiciona(1);
    monitor::TTarefasNFe tarefas;
    monitor::EnviaNotasContingencia(*form_, tarefas.ReenviaNota);
    const std::string texto =
        "Atenção! Certificado digital da EMPRESA: 1 vencido em : " + HojeContingencia(c.dias);
    EXPECT_EQ(Linhas(), (std::vector<std::string>{
                            "Verificando contingencia..........",
                            "Enviando nota em Contingência nº: 101 Código:1",
                            "Retorno SEFAZ envio de nota: " + texto,
                            "Enviando nota em Contingência nº: 102 Código:2",
                            "Retorno SEFAZ envio de nota: " + texto}));
    EXPECT_EQ(Baloes(true),
              (std::vector<std::string>{
                  "aviso 10000000 NFCE: 101 COM ERRO. VERIFIQUE!\rTentativa de envio: 0 | " +
                      texto + "   ",
                  "aviso 10000000 NFCE: 102 COM ERRO. VERIFIQUE!\rTentativa de envio: 3 | " +
                      texto + "   "}));
    EXPECT_EQ(Valor("select group_concat(concat(status, nfe_protocolo, nfe_codstatus, "
                    "tentativas_envio) order by codigo) from nota"),
              "FCONTINGENCIA-10,FCONTINGENCIA-13");
  }
}

TEST_F(ContingenciaDb, SelecaoQueFalhaAbortaEAindaGravaOBatimento) {
  Sql("update parametros_nota set monitorparado = null");
  Sql("alter table nota drop column tentativas_envio");
  EXPECT_THROW(Executa(), rtl::EAbort);
  const std::vector<std::string> linhas = Linhas();
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_NE(linhas[0].find("tentativas_envio"), std::string::npos) << linhas[0];
  EXPECT_EQ(Valor("select count(*) from parametros_nota where monitorparado is not null"), "2");
}

}  // namespace
