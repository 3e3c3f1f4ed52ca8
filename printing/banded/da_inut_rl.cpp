#include "printing/banded/da_inut_rl.h"

#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/ws/inut.h"
#include "platform/report/print.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/danfe_rl.h"
#include "printing/banded/danfe_rl_internal.h"
#include "printing/base/textos_internal.h"

namespace printing {

using namespace banded;
using report::TBand;
using report::TBandType;

namespace {

constexpr double kLarguraDaInutRl = 740;
constexpr const char* kAutorPDF = "Projeto RUVi";
// The credit line when neither a system text nor a user is set. The pack's web address that
// would complete it is not known to this system and is left out.
constexpr const char* kCredito = "Desenvolvido por Projeto RUVi";

}  // namespace

TfrmNFeDAInutRL::TfrmNFeDAInutRL(TRUViNFeDANFeRL& d, const nfe::TinutNFe& inut, const nfe::TNFe* n)
    : fpInutNFe(&inut), fpNFe(n), fpDANFe(&d) {
  RLNFeInut_.Page = report::TPageSetup::A4();
  RLNFeInut_.ShowProgress = false;
  RLPDFFilter1_.Options.Author = kAutorPDF;
  RLPDFFilter1_.Options.Creator = kAutorPDF;
}

TfrmNFeDAInutRL::~TfrmNFeDAInutRL() = default;

void TfrmNFeDAInutRL::InformarDadosDocumentoPDF() {
  if (fpNFe == nullptr) return;
  const nfe::TNFe& n = *fpNFe;
  const std::string numero = dfe::FormatarNumero("000,000,000", n.Ide.nNF);
  RLPDFFilter1_.Options.Title = "Inutilização - Nota fiscal nº " + numero;
  RLPDFFilter1_.Options.Keywords = "Número:" + numero + "; Data de emissão: " + Data(n.Ide.dEmi) +
                                   "; Destinatário: " + n.Dest.xNome + "; CNPJ: " + n.Dest.CNPJCPF;
}

void TfrmNFeDAInutRL::Imprimir(TRUViNFeDANFeRL& d, const nfe::TinutNFe& inut, const nfe::TNFe* n) {
  TfrmNFeDAInutRLRetrato f(d, inut, n);
  dfe::TDFeReportFortes::AjustarReport(f.RLNFeInut(), d);
  report::TPreparedPages& p = f.RLNFeInut().Prepare();
  if (d.MostraPreview) {
    report::Preview(p, f.RLNFeInut().Title, f.RLPDFFilter1().Options);
    return;
  }
  report::TPrintOptions o = f.RLNFeInut().PrintOptions;
  if (o.JobTitle.empty()) o.JobTitle = f.RLNFeInut().Title;
  report::Print(p, o, f.RLPDFFilter1().Options);
}

void TfrmNFeDAInutRL::SalvarPDF(TRUViNFeDANFeRL& d, const nfe::TinutNFe& inut, const nfe::TNFe* n,
                                const std::string& AFile) {
  TfrmNFeDAInutRLRetrato f(d, inut, n);
  dfe::TDFeReportFortes::AjustarReport(f.RLNFeInut(), d);
  dfe::TDFeReportFortes::AjustarFiltroPDF(f.RLPDFFilter1(), d, AFile);
  f.InformarDadosDocumentoPDF();
  f.RLPDFFilter1().Export(f.RLNFeInut().Prepare());
}

void TfrmNFeDAInutRL::SalvarPDF(TRUViNFeDANFeRL& d, const nfe::TinutNFe& inut, const nfe::TNFe* n,
                                rtl::TStream& AStream) {
  TfrmNFeDAInutRLRetrato f(d, inut, n);
  dfe::TDFeReportFortes::AjustarReport(f.RLNFeInut(), d);
  dfe::TDFeReportFortes::AjustarFiltroStream(f.RLPDFFilter1(), d);
  f.RLPDFFilter1().Stream = &AStream;
  f.InformarDadosDocumentoPDF();
  f.RLPDFFilter1().Export(f.RLNFeInut().Prepare());
}

TfrmNFeDAInutRLRetrato::TfrmNFeDAInutRLRetrato(TRUViNFeDANFeRL& d, const nfe::TinutNFe& inut,
                                               const nfe::TNFe* n)
    : TfrmNFeDAInutRL(d, inut, n) {
  report::TReport& r = RLNFeInut();
  const double h = 32;
  const TEstiloLinha estilo{8, 12, false, 10, 70, "Arial"};
  TBand& t = r.AddBand(TBandType::Title, "rlbTitulo");
  t.Height = 70;
  Caixa(t, "rlsTitulo", 0, 0, kLarguraDaInutRl, 64);
  Rotulo(t, "rllTitulo", 4, 6, kLarguraDaInutRl - 8, 20, "INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", 16, true, THAlign::Center);
  Rotulo(t, "rllLinha1", 4, 28, kLarguraDaInutRl - 8, 14,
         "Não possui valor fiscal, simples representação do fato indicado abaixo.", 11, false, THAlign::Center);
  Rotulo(t, "rllLinha2", 4, 44, kLarguraDaInutRl - 8, 14, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 11,
         false, THAlign::Center);

  TBand& b = r.AddBand(TBandType::Title, "rlbInutilizacao");
  b.Height = 18 + 4 * h + 6;
  Rotulo(b, "rllTituloInut", 0, 2, kLarguraDaInutRl, 15, "INUTILIZAÇÃO DE NUMERAÇÃO", 13, true);
  report::TShape& q = Caixa(b, "rlsInutilizacao", 0, 18, kLarguraDaInutRl, 4 * h + 1);
  q.StretchWithBand = true;
  for (int i = 1; i < 4; ++i) LinhaH(b, "rlsInut" + std::to_string(i), 0, 18 + i * h, kLarguraDaInutRl);
  LinhaCampos(b, 18, h,
              {{0, "ORGÃO", "rllOrgao", THAlign::Center},
               {100, "AMBIENTE", "rllTipoAmbiente"},
               {440, "ANO", "rllAno", THAlign::Center},
               {520, "MODELO", "rllModelo", THAlign::Center},
               {620, "SÉRIE", "rllSerie", THAlign::Center}},
              kLarguraDaInutRl, estilo);
  LinhaCampos(b, 18 + h, h,
              {{0, "NÚMERAÇÃO INUTILIZADA", "rllNumeracao"}, {300, "STATUS", "rllStatus"}}, kLarguraDaInutRl, estilo);
  LinhaCampos(b, 18 + 2 * h, h, {{0, "Nº PROTOCOLO", "rllProtocolo"}}, kLarguraDaInutRl, estilo);
  Rotulo(b, "rllJustificativa_c", 2, 18 + 3 * h + 1, 300, 11, "JUSTIFICATIVA", 8, false, THAlign::Left, 10);
  report::TMemo& j = Memo(b, "rlmJustificativa", 3, 18 + 3 * h + 13, kLarguraDaInutRl - 6, h - 14, 12, false,
                          THAlign::Left, 70, true);
  (void)j;

  TBand& ro = r.AddBand(TBandType::PageFooter, "rlbRodape");
  ro.Height = 16;
  LinhaH(ro, "rlsRodape", 0, 1, kLarguraDaInutRl);
  Rotulo(ro, "rllDataHoraImpressao", 0, 4, 360, 11, "", 8);
  Rotulo(ro, "rllSistema", 360, 4, 380, 11, "", 8, false, THAlign::Right);

  if (d.AlterarEscalaPadrao) report::Reescalar(r, d.NovaEscala / 96.0);
  r.BeforePrint = [this](report::TReport&) { RLInutBeforePrint(); };
}

TfrmNFeDAInutRLRetrato::~TfrmNFeDAInutRLRetrato() = default;

void TfrmNFeDAInutRLRetrato::RLInutBeforePrint() {
  report::TReport& r = RLNFeInut();
  TRUViNFeDANFeRL& d = *fpDANFe;
  dfe::TDFeReportFortes::AjustarMargem(r, d);
  const std::string fonte = NomeFonte(d);
  ParaCadaBanda(r, [&](TBand& b) {
    for (const auto& c : b.Controls())
      if (auto* l = dynamic_cast<report::TLabel*>(c.get())) {
        l->Font.Name = fonte;
        if (d.Fonte().Nome == nfCourierNew) l->Font.Size -= 1;
      }
  });
  r.Title = "Inutilização";
  const nfe::TRetInutNFe& ret = fpInutNFe->RetInutNFe;
  L(r, "rllOrgao").Caption = std::to_string(ret.cUF);
  report::TLabel& amb = L(r, "rllTipoAmbiente");
  amb.Caption = ret.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
  amb.Font.Bold = true;
  L(r, "rllAno").Caption = std::to_string(ret.ano);
  L(r, "rllModelo").Caption = std::to_string(ret.Modelo);
  L(r, "rllSerie").Caption = std::to_string(ret.Serie);
  L(r, "rllNumeracao").Caption = std::to_string(ret.nNFIni) + " a " + std::to_string(ret.nNFFin);
  L(r, "rllStatus").Caption = std::to_string(ret.cStat) + " - " + ret.xMotivo;
  L(r, "rllProtocolo").Caption = ret.nProt + " " + DataHora(ret.dhRecbto);
  M(r, "rlmJustificativa").Caption = TrocarQuebra(ret.xJust, d.CaractereQuebraDeLinha(), "\n");
  L(r, "rllDataHoraImpressao").Caption = "DATA E HORA DA IMPRESSÃO: " + DataHora(rtl::Now());
  std::string sistema = rtl::Trim(d.Sistema);
  if (!d.Usuario.empty()) sistema = sistema.empty() ? d.Usuario : sistema + " - " + d.Usuario;
  if (sistema.empty()) sistema = kCredito;
  L(r, "rllSistema").Caption = sistema;
}

}  // namespace printing
