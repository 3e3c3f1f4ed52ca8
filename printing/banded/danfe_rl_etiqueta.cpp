#include "printing/banded/danfe_rl_etiqueta.h"

#include <algorithm>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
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

constexpr const char* kTNRRlEtiqueta = "Times New Roman";

// A heading in white on black across the label.
void Cabecalho(TBand& b, const std::string& nome, double w, const std::string& texto, double px) {
  report::TLabel& l = Rotulo(b, nome, 0, 0, w, px + 6, texto, px, true, THAlign::Center, 0, kTNRRlEtiqueta);
  l.Color = 0x000000;
  l.Font.Color = kBranco;
  l.Layout = TVAlign::Middle;
}

}  // namespace

TfrlDANFeRLEtiqueta::TfrlDANFeRLEtiqueta(TRUViNFeDANFeRL& d, const nfe::TNFe& n) : TfrlDANFeRL(d, n) {
  report::TReport& r = RLNFe();
  r.Page = report::TPageSetup::Roll(110);
  const double W = std::max(120.0, (110 - d.MargemEsquerda - d.MargemDireita) * report::kPixelsPerMm);

  // The issuer, with the general data at its right.
  TBand& em = r.AddBand(TBandType::Title, "rlbEmitente");
  em.Height = 120;
  report::TImage& logo = Imagem(em, "rliLogo", 5, 3, 0, 0);
  logo.Center = logo.Scaled = true;
  Memo(em, "rlmEmitente", 5, 70, W * 0.6 - 10, 40, 11, false, THAlign::Left, 0, true, kTNRRlEtiqueta);
  const double g = W * 0.6;
  Rotulo(em, "rllTitulo", g, 2, W - g, 15, "DANFE Simplificada", 13, true, THAlign::Center, 0, kTNRRlEtiqueta);
  Rotulo(em, "rllTipoEmissao", g, 20, W - g, 18, "EMISSÃO NORMAL", 16, false, THAlign::Center, 0, kTNRRlEtiqueta);
  Rotulo(em, "rllEntradaSaidaCaption", g + 2, 43, W - g - 26, 11, "0 - ENTRADA / 1 - SAÍDA", 9, false,
         THAlign::Left, 0, kTNRRlEtiqueta);
  Caixa(em, "rlsEntradaSaida", W - 22, 40, 16, 16);
  Rotulo(em, "rllEntradaSaida", W - 22, 41, 16, 14, "", 11, true, THAlign::Center, 0, kTNRRlEtiqueta);
  Memo(em, "rllNumeroSerie", g, 60, W - g, 26, 11, false, THAlign::Center, 0, true, kTNRRlEtiqueta);
  Memo(em, "rllEmissao", g, 88, W - g, 26, 11, false, THAlign::Center, 0, true, kTNRRlEtiqueta);

  TBand& ch = r.AddBand(TBandType::Title, "rlbChave");
  Cabecalho(ch, "rllChaveTitulo", W, "Chave de Acesso para Consulta", 16);
  ConstruirBlocoChave(ch, 26, W);

  TBand& de = r.AddBand(TBandType::Title, "rlbDestinatario");
  de.Height = 64;
  Cabecalho(de, "rllDestinatarioTitulo", W, "Destinatário", 13);
  report::TMemo& st = Memo(de, "rllStatus", 0, 21, W, 14, 13, false, THAlign::Center, 0, true, kTNRRlEtiqueta);
  st.Visible = false;
  Memo(de, "rlmDestinatario", 4, 36, W - 8, 26, 11, false, THAlign::Left, 0, true, kTNRRlEtiqueta);

  TBand& ad = r.AddBand(TBandType::Title, "rlbDadosAdicionais");
  ad.Height = 62;
  Cabecalho(ad, "rllDadosAdicionaisTitulo", W, "Dados Adicionais", 13);
  Rotulo(ad, "rllInfAdic", 4, 21, W - 8, 13, "Informações Adicionais:", 11, true, THAlign::Left, 0, kTNRRlEtiqueta);
  Memo(ad, "rlmDadosAdicionais", 4, 35, W - 8, 13, 11, false, THAlign::Left, 0, true, kTNRRlEtiqueta);
  Rotulo(ad, "rllPonto", 4, 49, W - 8, 12, ".", 11, false, THAlign::Left, 0, kTNRRlEtiqueta);

  TBand& ro = r.AddBand(TBandType::PageFooter, "rlbRodape");
  ro.Height = 4;
  LinhaH(ro, "rlsRodape", 0, 2, W);

  r.BeforePrint = [this](report::TReport&) { RLNFeBeforePrint(); };
}

TfrlDANFeRLEtiqueta::~TfrlDANFeRLEtiqueta() = default;

void TfrlDANFeRLEtiqueta::ProtocoloNFE(const std::string& protocolo) { fpDANFe->Protocolo = protocolo; }

void TfrlDANFeRLEtiqueta::RLNFeBeforePrint() {
  report::TReport& r = RLNFe();
  TRUViNFeDANFeRL& d = *fpDANFe;
  const nfe::TNFe& n = *fpNFe;
  r.Title = "NF-e: " + NumeroMascara(n.Ide.nNF, d.FormatarNumeroDocumento);
  dfe::TDFeReportFortes::AjustarMargem(r, d);
  if (d.Etiqueta) L(r, "rllTitulo").Caption = "DANFE Etiqueta";
  PreencherBlocoChave(r, Banda(r, "rlbChave"), 26, d, n);
  // The issuer: the logo at its set size, the text under it (at its top without a logo).
  report::TImage& logo = I(r, "rliLogo");
  logo.Left = 5;
  logo.Top = 3;
  logo.Width = d.TamanhoLogoWidth;
  logo.Height = d.TamanhoLogoHeight;
  dfe::TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
  report::TMemo& texto = M(r, "rlmEmitente");
  TBand& em = Banda(r, "rlbEmitente");
  const bool comLogo = dfe::TDFeReportFortes::CarregarLogo(logo, d.Logo) && logo.Width > 0 && logo.Height > 0;
  if (!comLogo) {
    logo.Visible = false;
    em.Height = 80;
    texto.Top = logo.Top;
  } else {
    texto.Top = logo.Top + logo.Height + 3;
  }
  PreencherTextosSimplificados(r, d, n);
  M(r, "rlmDadosAdicionais").Caption = n.InfAdic.infCpl;
}

}  // namespace printing
