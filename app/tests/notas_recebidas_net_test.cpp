// The incoming-notes duties inside the monitor: the main cycle with CONSULTASEFAZ and
// IMPORTANOTAAUTO on records, manifests, downloads and imports a note addressed to the
// company by the local tax authority; and the menu's commands run them by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tarefas_nfe.h"
#include "app/tela_quorvantix.h"
#include "emission/importador_notas.h"
#include "emission/tests/envio_nfce_teste.h"
#include "platform/rtl/files.h"
#include "tests/peers/sefaz_peer.h"

namespace {

using Doc = qvtest::TSefazPeer::TDistributionDoc;

constexpr const char* kCNPJ = "12345678000195";

class MonitorNotasRecebidas : public qvtest::TEnvioNFCeTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sefaz_ = std::make_unique<qvtest::TSefazPeer>();
    qvtest::WriteFile(Pasta() + "RUViNFeServicos.ini", sefaz_->ServicosIni());
    for (const char* pacote : {"distdfe-1.01", "evento-manifestacao-1.00"})
      for (const std::string& arquivo :
           rtl::FindFiles(qvtest::SchemasDir() + "/nfe/" + pacote, "*.xsd"))
        qvtest::WriteFile(Pasta() + "Schemas/NFe/" + rtl::ExtractFileName(arquivo),
                          qvtest::ReadFile(arquivo));
    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    auto tarefas = std::make_unique<monitor::TTarefasNFe>();
    tarefas->PastaPrograma = Pasta();
    tarefas->PausaNotasRecebidas = [](int) {};
    form_->SetTarefas(std::move(tarefas));
    Db().Configure(Cad().erp);
  }
  void TearDown() override {
    form_.reset();
    sefaz_.reset();
    TEnvioNFCeTest::TearDown();
  }

  // One main cycle, an hour after the last distribution query.
  void Ciclo() {
    Sql("update parametros_nota set hora_sefaz = subtime(current_time, '02:00:00')");
    form_->Evento([this] { form_->TimerTimer(); });
  }
  void Comando(void (monitor::TForm_TelaQuorvantix::*comando)()) {
    form_->Evento([this, comando] { (form_.get()->*comando)(); });
  }
  std::string Log() const { return form_->MemoDados.Lines().Text(); }
  std::string UltimaCaixa() const { return ui_.Shown().empty() ? "" : ui_.Shown().back().Text; }

  std::unique_ptr<qvtest::TSefazPeer> sefaz_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
};

TEST_F(MonitorNotasRecebidas, CicloPrincipalLevaANotaAteAEntrada) {
  const auto chaves = sefaz_->SetDistribution(kCNPJ, {{1, "resNFe", 0, ""}, {2, "procNFe", 0, ""}});
  form_->ckdownloadxml.SetChecked(true);
  form_->ckImportaNotaAuto.SetChecked(true);

  Ciclo();  // recorded ("N", and the sentinel of the full note's NSU)
  EXPECT_EQ(Valor("select group_concat(concat(nsu, status) order by nsu) from nota_importada"),
            "1N,2S")
      << Log();
  EXPECT_EQ(Valor("select ultimo_nsu from parametros_nota"), "2");
  Ciclo();  // manifested, downloaded and imported
  const std::string log = Log();
  EXPECT_EQ(Valor("select concat(status, data_manifesto = curdate(), xml like '%<nfeProc%')"
                  " from nota_importada where nsu = 1"),
            "S11")
      << log;
  EXPECT_EQ(Valor("select concat_ws('|', n.situacao_importacao, n.tipomovimento, n.tipo,"
                  " n.saidaentrada, n.chave_nfe, ni.nsu) from nota n join nota_importada ni on"
                  " ni.codigo = n.nota_importada where n.saidaentrada = 'E'"),
            "P|XML_IMPORTADO|2|E|" + chaves[0] + "|1")
      << log;
  EXPECT_NE(log.find("] IMPORTA: nota_importada "), std::string::npos) << log;
  EXPECT_NE(log.find("(pre-importada)."), std::string::npos) << log;
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
}

TEST_F(MonitorNotasRecebidas, ComandosDoMenu) {
  sefaz_->SetDistribution(kCNPJ, {{1, "resNFe", 0, ""}, {2, "resNFe", 1, ""}});
  Sql("update parametros_nota set hora_sefaz = '01:02:03'");
  Comando(&monitor::TForm_TelaQuorvantix::NFDispararConsultaNSU1Click);
  EXPECT_NE(Log().find("] Solicitação de Download xml EMP 1"), std::string::npos) << Log();
  EXPECT_EQ(Valor("select count(*) from nota_importada where status = 'N'"), "2") << Log();
  EXPECT_NE(Valor("select hora_sefaz from parametros_nota"), "01:02:03");

  // The XML check: a summary stored as "S" without manifestation goes back to "N".
  Sql("update nota_importada set status = 'S' where nsu = 2");
  Comando(&monitor::TForm_TelaQuorvantix::NFVerificaXML1Click);
  EXPECT_EQ(Valor("select group_concat(status order by nsu) from nota_importada"), "N,N");
  EXPECT_EQ(UltimaCaixa(), "Registros verificados com sucesso! 0 registros atualizados!");

  struct Caso {
    const char* resposta;
    const char* caixa;
  };
  const Caso kCasos[] = {
      {" abc ", "Código de nota_importada inválido: \"abc\"."},
      {" 99 ", "nota_importada 99 não encontrada."},
      {"", "Nenhuma nota pendente para importar."},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.resposta);
    ui_.QueueInput(std::string(c.resposta));
    Comando(&monitor::TForm_TelaQuorvantix::ImportaNotaEntrada1Click);
    EXPECT_EQ(UltimaCaixa(), c.caixa);
  }

  // The one-off import by number takes a row of any state: a summary is refused.
  const std::string codigo = Valor("select min(codigo) from nota_importada");
  ui_.QueueInput(codigo);
  Comando(&monitor::TForm_TelaQuorvantix::ImportaNotaEntrada1Click);
  EXPECT_NE(Log().find("] nota_importada " + codigo + " -> XML sem NF-e."), std::string::npos)
      << Log();
  EXPECT_EQ(UltimaCaixa(),
            "Importação avulsa concluída.\r\n0 nota(s) importada(s).\r\n1 não importada(s) — ver "
            "detalhes no log.");

  Comando(&monitor::TForm_TelaQuorvantix::NotasImportadas1Click);
  EXPECT_NE(Log().find("] Erro: Tela de notas importadas (Importador de Notas) não disponível."),
            std::string::npos)
      << Log();
  // With a desktop the screen opens in the monitor's mode, listing every company's rows.
  int listados = -1;
  form_->MostraNotasImportadas = [&](emission::TForm_importadornotas& tela) {
    EXPECT_TRUE(tela._monitor_nota);
    tela.FormShow();
    tela.Situacao = emission::TForm_importadornotas::sTodos;
    tela.AtualizaRegistrosGrid();
    listados = tela.Notas.RecordCount();
  };
  Comando(&monitor::TForm_TelaQuorvantix::NotasImportadas1Click);
  EXPECT_EQ(listados, 2);
}

}  // namespace
