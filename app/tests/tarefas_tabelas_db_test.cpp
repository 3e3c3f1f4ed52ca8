// The tax-table duty, the menu's NCM refresh and the note totals against a fresh database,
// the local IBPT API, the local nomenclature download and the local maker service: when a
// refresh is due, what grupofiscal and tabela_ibpt become, the pause, and what the maker is
// told of each company's notes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/duties.h"
#include "app/tarefas_quorvantix.h"
#include "app/tarefas_tabelas.h"
#include "app/tela_quorvantix.h"
#include "app/tests/tabelas_teste.h"
#include "app/ws_liberacao_kz.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "tests/peers/maker_peer.h"
#include "tests/peers/tabelas_peer.h"

namespace {

constexpr const char* kChaveTarefasTabelas = qvtest::kChaveServicosTabelas;
constexpr const char* kToken = qvtest::kTokenIBPTTeste;
constexpr const char* kCnpj = qvtest::kCnpjIBPTTeste;

// Chapter, heading, subheading and items; 2203.00.00 twice.
constexpr const char* kNomenclatura = R"({"Data_Ultima_Atualizacao_NCM": "Vigente em 31/01/2025",
 "Nomenclaturas": [
  {"Codigo": "01", "Descricao": "Animais vivos."},
  {"Codigo": "0101.21.00", "Descricao": "--- Reprodutores de raça pura"},
  {"Codigo": "22.03", "Descricao": "Cervejas de malte."},
  {"Codigo": "2203.00.00", "Descricao": "Cervejas \"especiais\" d'abadia `x`"},
  {"Codigo": "2203.00.00", "Descricao": "Cervejas \"especiais\" d'abadia `x`"}]})";

std::string SemCarimboTarefasTabelas(const std::string& linha) {
  return linha.size() > 22 && linha[0] == '[' ? linha.substr(22) : linha;
}

class TabelasDb : public qvtest::TCadDbTest {
protected:
  TabelasDb() : ibpt_(kToken, kCnpj), ncm_(kNomenclatura) {}

  void SetUp() override {
    maker_.UseForSettings();
    qvtest::ApontaServicosTabelas(ibpt_.Url(), ncm_.Url(), tmp_.File("RUViNCM.json"));
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, cnpj, razao, uf) values (1, '12345678000195',"
        " 'LOJA \"UM\" LTDA', 'SP')");
    Sql("insert into parametros_nota (empresa, certificado, vencimento_cerficado) values"
        " (1, 'pfx', '2027-05-31')");
    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    form_->SetTarefas(std::make_unique<monitor::TTarefasQuorvantix>());
    form_->_cod_cliente = 4321;
    Tabelas().ProcessaMensagens = [this] {
      if (++mensagens_ == pausarEm_) form_->_pausa = true;
      if (quandoMensagem_) quandoMensagem_(mensagens_);
    };
    Tabelas().Pausa = [this](int ms) { pausas_.push_back(ms); };
    form_->parametros.Open();
    form_->parametros_nota.Open();
    ibpt_.SetVigencia("01/01/2027", "30/06/2027");
    ibpt_.Adicionar({"01012100", 0, "Reprodutores d'Avila", 1.5, 2.5, 3.5, 0});
  }
  void TearDown() override {
    form_.reset();
    TCadDbTest::TearDown();
    qvtest::SoltaServicosTabelas();
  }

  monitor::TTarefasTabelas& Tabelas() {
    return dynamic_cast<monitor::TTarefasQuorvantix&>(form_->Tarefas()).Tabelas();
  }
  void Atualiza() { ASSERT_TRUE(form_->Tarefas().AtualizaTabelaNCM(*form_)); }

  // The sample the duty compares: NCM 01012100 in SP, valid until `fim`.
  void Amostra(const std::string& fim) {
    Sql("insert into tabela_ibpt (empresa, ncm, ex, uf, vigenciafim, ativo) values"
        " (1, '01012100', '0', 'SP', '" + fim + "', 'S')");
  }

  std::vector<std::string> Log() const {
    std::vector<std::string> r;
    for (const std::string& l : form_->MemoDados.Lines()) r.push_back(SemCarimboTarefasTabelas(l));
    return r;
  }
  std::string Grupos() {
    return Valor("select coalesce(group_concat(concat(ncm, ':', ativo) order by ncm), '')"
                 " from grupofiscal");
  }

  qvtest::TMakerPeer maker_;
  qvtest::TIBPTPeer ibpt_;
  qvtest::TNCMPeer ncm_;
  qvtest::TTempDir tmp_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  int mensagens_ = 0;
  int pausarEm_ = -1;
  std::function<void(int)> quandoMensagem_;
  std::vector<int> pausas_;
};

TEST_F(TabelasDb, TabelaNovaDoIBPTRefazGruposEAliquotas) {
  Amostra("2026-01-31");
  // Rows of 22030000 already valid until 2027-06-30: this company's in SP is replaced, the
  // one of another state and the one of another company stay.
  Sql("insert into tabela_ibpt (empresa, ncm, ex, uf, vigenciafim, aliquota_nacional, ativo)"
      " values (1, '22030000', '0', 'SP', '2027-06-30', 99, 'S'),"
      " (1, '22030000', '0', 'PR', '2027-06-30', 98, 'S'),"
      " (2, '22030000', '0', 'SP', '2027-06-30', 97, 'S'),"
      " (1, '11111111', '0', 'SP', '2020-01-01', 1, 'S')");
  Sql("insert into grupofiscal (codigo, ncm, descricao, ex, ativo) values"
      " (1, '22030000', 'Cerveja', '0', 'N'), (2, '99999999', 'Saiu', '0', 'S')");

  Atualiza();

  EXPECT_EQ(Grupos(), "01:S,01012100:S,2203:S,22030000:S,99999999:N");
  EXPECT_EQ(Valor("select count(*) from grupofiscal where ncm = '22030000'"), "1");
  EXPECT_EQ(Valor("select concat(descricao, '|', ex) from grupofiscal where ncm = '01012100'"),
            "Reprodutores de raça pura|0");
  EXPECT_EQ(Valor("select descricao from grupofiscal where ncm = '22030000'"), "Cerveja");

  EXPECT_EQ(Valor("select group_concat(concat(empresa, uf, ':', aliquota_nacional) order by"
                  " empresa, uf) from tabela_ibpt where ncm = '22030000'"),
            "1PR:98,1SP:13.45,2SP:97");
  EXPECT_EQ(Valor("select concat_ws('|', empresa, ncm, aliquota, id_cf, descricao,"
                  " aliquota_nacional, aliquota_importada, aliquota_estadual, aliquota_municipal,"
                  " vigenciainicio, vigenciafim, chave, versao, fonte, ex, uf, ativo)"
                  " from tabela_ibpt where ncm = '01012100' and vigenciafim = '2027-06-30'"),
            "1|01012100|0|0|Reprodutores d'Avila|1.5|2.5|3.5|0|2027-01-01|2027-06-30|9E1F0A|25.1.A|"
            "IBPT/empresometro.com.br|0|SP|S");
  // Expired rows go at the end; the sample of January 2026 with them.
  EXPECT_EQ(Valor("select count(*) from tabela_ibpt where vigenciafim < current_date"), "0");

  const std::vector<std::string> log = Log();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Atualização NCM: ativou os grupos fiscais que vieram do WS e inativou os "
                     "que sairam;",
                     "Atualizou IBPT do NCM: 22030000", "Atualizou IBPT do NCM: 01012100"}));
  // The sample, then 22030000, 01, 01012100 and 2203 (the inactive group is not asked); the
  // IBPT does not know the chapter and the heading, which is an answer, not a failure.
  EXPECT_EQ(ibpt_.Requests().size(), 5u);
  EXPECT_TRUE(pausas_.empty());
  EXPECT_EQ(form_->MemoDados.Lines().Text().find(kToken), std::string::npos);
  EXPECT_EQ(form_->ProgressBar1.Percent(), 100);
}

TEST_F(TabelasDb, IBPTForaDoArTresTentativasPorGrupo) {
  Amostra("2026-01-31");
  // The sample answers; from the first group on the IBPT fails.
  quandoMensagem_ = [this](int n) {
    if (n == 6) {
      qvtest::TPeerResponse erro;
      erro.Status = 503;
      erro.Body = "{}";
      ibpt_.ResponderSempre(erro);
    }
  };
  Atualiza();
  EXPECT_EQ(ibpt_.Requests().size(), 1u + 4 * 3);
  EXPECT_EQ(pausas_, std::vector<int>(12, 1000));
  EXPECT_EQ(Valor("select count(*) from tabela_ibpt"), "0");  // the expired sample went too
  EXPECT_EQ(Log(), std::vector<std::string>{"Atualização NCM: ativou os grupos fiscais que "
                                            "vieram do WS e inativou os que sairam;"});
}

TEST_F(TabelasDb, QuandoNaoHaRefresco) {
  struct Caso {
    const char* nome;
    const char* amostra;  // vigenciafim of the sample; "" for an empty tabela_ibpt
    bool falhaIBPT;
    const char* nomenclatura;
    std::vector<std::string> linhas;  // how each line starts
    std::size_t pedidosNCM;
  };
  const char* vazia = R"({"Nomenclaturas": []})";
  const Caso casos[] = {
      {"empty table: nothing to compare", "", false, kNomenclatura,
       {"Problemas na atualização do NCM e IBPT. Erro: tabela_ibpt não tem NCM ativo para "
        "comparar a vigência."},
       0},
      {"the stored validity is the IBPT's", "2027-06-30", false, kNomenclatura, {}, 0},
      {"the IBPT fails", "2026-01-31", true, kNomenclatura,
       {"Problemas na atualização do NCM e IBPT. Erro: Erro HTTP: ",
        "URL: " + ibpt_.Url() + "/api/v1/produtos"},
       0},
      {"the download brings no NCM", "2026-01-31", false, vazia,
       {"Atualizacao NCM abortada: webservice nao retornou nenhum NCM (grupofiscal nao foi "
        "alterado)."},
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Sql("delete from tabela_ibpt");
    Sql("delete from grupofiscal");
    Sql("insert into grupofiscal (ncm, ativo) values ('99999999', 'S')");
    if (*c.amostra) Amostra(c.amostra);
    qvtest::TPeerResponse erro;
    erro.Status = 500;
    erro.Body = "{}";
    if (c.falhaIBPT) ibpt_.ResponderSempre(erro);
    else ibpt_.ResponderPelaTabela();
    ncm_.SetDocumento(c.nomenclatura);
    const std::size_t antes = ncm_.Requests().size();
    form_->MemoDados.Clear();

    Atualiza();

    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), c.linhas.size()) << form_->MemoDados.Lines().Text();
    for (std::size_t i = 0; i < log.size(); ++i)
      EXPECT_EQ(log[i].substr(0, c.linhas[i].size()), c.linhas[i]);
    EXPECT_EQ(ncm_.Requests().size() - antes, c.pedidosNCM);
    EXPECT_EQ(Grupos(), "99999999:S");
    EXPECT_EQ(form_->MemoDados.Lines().Text().find(kToken), std::string::npos);
  }
}

TEST_F(TabelasDb, PausaParaNaListaOuNasAliquotas) {
  struct Caso {
    const char* nome;
    int pausarEm;  // the message round that sets the pause
    const char* grupos;
    const char* atualizados;
    bool limpou;
  };
  // Five NCM rounds, then one per active group (22030000 first: it exists already).
  const Caso casos[] = {
      {"in the list: at once, nothing written", 1, "22030000:N", "", false},
      {"in the list, after two NCMs", 3, "01:S,01012100:S,22030000:N", "", false},
      {"in the rates, at the second group", 7, "01:S,01012100:S,2203:S,22030000:S",
       "22030000", false},
      {"never", -1, "01:S,01012100:S,2203:S,22030000:S", "01012100,22030000", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Sql("delete from tabela_ibpt");
    Sql("delete from grupofiscal");
    Sql("insert into grupofiscal (codigo, ncm, ativo) values (1, '22030000', 'N')");
    Amostra("2026-01-31");
    form_->_pausa = false;
    mensagens_ = 0;
    pausarEm_ = c.pausarEm;

    Atualiza();

    EXPECT_EQ(Grupos(), c.grupos);
    EXPECT_EQ(Valor("select coalesce(group_concat(ncm order by ncm), '') from tabela_ibpt"
                    " where vigenciafim = '2027-06-30'"),
              c.atualizados);
    // The expired sample goes only with a whole run.
    EXPECT_EQ(Valor("select count(*) from tabela_ibpt where vigenciafim = '2026-01-31'"),
              c.limpou ? "0" : "1");
  }
}

TEST_F(TabelasDb, MenuAtualizaSoOsGruposBaixandoDeNovo) {
  // A cache of another list is there: the command still downloads.
  qvtest::WriteFile(tmp_.File("RUViNCM.json"),
                    R"({"DataCache": "01/01/2025", "Nomenclaturas": [{"Codigo": "9999.99.99",)"
                    R"( "Descricao": "Velho"}]})");
  Sql("insert into grupofiscal (ncm, ativo) values ('99999999', 'S')");
  form_->Timer.SetEnabled(true);
  ASSERT_TRUE(form_->ExecutaAcao("Atualiza NCM"));
  EXPECT_EQ(ncm_.Requests().size(), 1u);
  EXPECT_EQ(Grupos(), "01:S,01012100:S,2203:S,22030000:S,99999999:N");
  EXPECT_EQ(Valor("select concat(descricao, '|', ex) from grupofiscal where ncm = '22030000'"),
            "Cervejas especiais dabadia x|0");
  EXPECT_TRUE(ibpt_.Requests().empty());
  EXPECT_TRUE(Log().empty());
  ASSERT_EQ(ui_.Notifications().size(), 1u);
  EXPECT_EQ(ui_.Notifications()[0].Title, "<< ATUALIZAÇÃO NCM >>");
  EXPECT_EQ(ui_.Notifications()[0].Body, "NCM atualizado com sucesso!");
  EXPECT_EQ(form_->ckibpt.Caption().rfind("IBPT / NCM ", 0), 0u);
  EXPECT_TRUE(form_->Timer.Enabled());

  ncm_.SetDocumento(R"({"Nomenclaturas": []})");
  form_->Timer.SetEnabled(true);
  ASSERT_TRUE(form_->ExecutaAcao("Atualiza NCM"));
  EXPECT_EQ(Grupos(), "01:S,01012100:S,2203:S,22030000:S,99999999:N");
  ASSERT_EQ(ui_.Notifications().size(), 2u);
  EXPECT_EQ(ui_.Notifications()[1].Title, "<< ATUALIZACAO NCM >>");
  EXPECT_EQ(ui_.Notifications()[1].Body,
            "Webservice nao retornou nenhum NCM. Atualizacao cancelada (grupofiscal nao foi "
            "alterado).");
  EXPECT_TRUE(form_->Timer.Enabled());

  // A failed download leaves the timer running too.
  ncm_.SetDocumento("nao e JSON");
  ASSERT_TRUE(form_->ExecutaAcao("Atualiza NCM"));
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log()[0], "Erro: Arquivo Json invalido");  // its cause follows on the next line
  EXPECT_TRUE(form_->Timer.Enabled());
}

TEST_F(TabelasDb, MenuRecusaSemAsTarefasDoPrograma) {
  form_->SetTarefas(std::make_unique<monitor::TTarefasMonitor>());
  ASSERT_TRUE(form_->ExecutaAcao("Atualiza NCM"));
  EXPECT_EQ(Log(), std::vector<std::string>{
                       "Erro: Atualização de NCM não disponível nesta versão do monitor"});
  EXPECT_TRUE(ncm_.Requests().empty());
}

TEST_F(TabelasDb, TotalizadoresDaEmpresa) {
  constexpr const char* kGrava = "/v1/gravaDadosNota.php";
  struct Caso {
    const char* nome;
    bool comNotas;
    int http;
    const char* resposta;
    const char* linha;
  };
  const Caso casos[] = {
      {"recorded", true, 200, R"({"status":1,"msg":"","dados":{"codigo":77}})",
       "Enviando inf. totalizadores nota para travenquist......."},
      {"not recorded", true, 200, R"({"status":3,"msg":"x","dados":{}})",
       "Falha ao enviar inf. totalizadores nota para travenquist"},
      {"the exchange fails", true, 502, "<html/>",
       "Falha ao enviar inf. totalizadores nota para travenquist. Erro:Erro ao gravar "
       "informações da nota: Resposta inválida do serviço do fabricante (HTTP 502)."},
      {"a company without notes", false, 200, R"({"status":1,"msg":"","dados":{"codigo":78}})",
       "Enviando inf. totalizadores nota para travenquist......."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Sql("delete from nota");
    if (c.comNotas)
      Sql("insert into nota (empresa, tipo, proprioterceiro, status, nfe_protocolo, dataemissao)"
          " values (1, 2, 0, 'A', null, '2025-05-01'), (1, 2, 0, 'R', null, '2025-04-01'),"
          " (1, 2, 1, 'A', null, '2025-04-01'), (1, 2, 0, 'F', '1352', '2025-04-01'),"
          " (1, 4, 0, 'A', null, '2025-05-02'), (1, 4, 0, 'F', 'CONTINGENCIA', '2025-03-01'),"
          " (1, 4, 0, 'R', 'CONTINGENCIA', '2025-03-01'), (2, 2, 0, 'A', null, '2026-01-01')");
    qvtest::TPeerResponse r;
    r.Status = c.http;
    r.Headers.emplace_back("Content-Type", "application/json");
    r.Body = c.resposta;
    maker_.Reply(kGrava, r);
    form_->MemoDados.Clear();

    ASSERT_TRUE(form_->Tarefas().EnviaTotalizadoresNota(*form_));

    EXPECT_EQ(Log(), std::vector<std::string>{c.linha});
    const std::string esperado = monitor::MontaGravaDadosNota(
        kChaveTarefasTabelas, 4321, c.comNotas ? 2 : 0, c.comNotas ? 2 : 0, c.comNotas ? 2 : 0,
        rtl::EncodeDate(2027, 5, 31), c.comNotas ? rtl::EncodeDate(2025, 5, 2) : 0,
        "12345678000195", "1", "LOJA \"UM\" LTDA");
    EXPECT_EQ(maker_.RequestsTo(kGrava).back().Body, esperado);
  }
  EXPECT_NE(maker_.RequestsTo(kGrava).back().Body.find("\"data_ultima_nota\":\"1899-12-30\""),
            std::string::npos);
}

}  // namespace
