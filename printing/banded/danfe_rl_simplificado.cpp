#include "printing/banded/danfe_rl_simplificado.h"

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

constexpr const char* kTNR = "Times New Roman";

}  // namespace

struct TfrlDANFeRLSimplificado::Impl {
  explicit Impl(TfrlDANFeRLSimplificado& form)
      : f(form), r(form.RLNFe()), d(*form.fpDANFe), n(*form.fpNFe) {}
  TfrlDANFeRLSimplificado& f;
  report::TReport& r;
  TRUViNFeDANFeRL& d;
  const nfe::TNFe& n;
  double W = 300;
  TBand* chave = nullptr;
  TBand* emitente = nullptr;

  void Construir() {
    r.Page = report::TPageSetup::Roll(90);
    r.Page.MarginLeft = r.Page.MarginRight = 5;
    W = std::max(100.0, (90 - d.MargemEsquerda - d.MargemDireita) * report::kPixelsPerMm);

    chave = &r.AddBand(TBandType::Title, "rlbChave");
    Rotulo(*chave, "rllTitulo", 0, 2, W, 15, "DANFE Simplificado da NF-e", 13, true, THAlign::Center, 0, kTNR);
    Rotulo(*chave, "rllChaveAcesso", 0, 18, W, 15, "CHAVE DE ACESSO", 13, true, THAlign::Center, 0, kTNR);
    ConstruirBlocoChave(*chave, 34, W);

    emitente = &r.AddBand(TBandType::Title, "rlbEmitente");
    emitente->Height = 140;
    report::TImage& logo = Imagem(*emitente, "rliLogo", (W - 88) / 2, 2, 88, 65);
    logo.Center = logo.Stretch = true;
    Memo(*emitente, "rlmEmitente", 0, 70, W, 40, 11, false, THAlign::Center, 0, true, kTNR);

    TBand& g = r.AddBand(TBandType::Title, "rlbDadosGerais");
    g.Height = 64;
    Rotulo(g, "rllTipoEmissao", 0, 2, W, 18, "EMISSÃO NORMAL", 16, false, THAlign::Center, 0, kTNR);
    Rotulo(g, "rllEntradaSaidaCaption", 4, 24, 140, 12, "0 - ENTRADA / 1 - SAÍDA", 11, false, THAlign::Left, 0, kTNR);
    Caixa(g, "rlsEntradaSaida", 146, 22, 16, 16);
    Rotulo(g, "rllEntradaSaida", 146, 23, 16, 14, "", 11, true, THAlign::Center, 0, kTNR);
    Rotulo(g, "rllNumeroSerie", 0, 38, W, 13, "", 11, false, THAlign::Center, 0, kTNR);
    Rotulo(g, "rllEmissao", 0, 50, W, 13, "", 11, false, THAlign::Center, 0, kTNR);

    TBand& de = r.AddBand(TBandType::Title, "rlbDestinatario");
    de.Height = 62;
    Rotulo(de, "rllDestinatarioTitulo", 0, 2, W, 15, "DESTINATÁRIO", 13, true, THAlign::Center, 0, kTNR);
    report::TMemo& st = Memo(de, "rllStatus", 0, 18, W, 14, 13, false, THAlign::Center, 0, true, kTNR);
    st.Visible = false;
    Memo(de, "rlmDestinatario", 0, 34, W, 26, 11, false, THAlign::Center, 0, true, kTNR);

    // The item header is the master of the item lines; the blocks after them follow it.
    TBand& cab = r.AddBand(TBandType::Detail, "rlbCabecalhoItens");
    cab.Height = 28;
    LinhaH(cab, "rlsCabecalho1", 0, 1, W);
    Rotulo(cab, "rllItem", 0, 3, 30, 11, "Item", 11, true, THAlign::Left, 0, kTNR);
    Rotulo(cab, "rllCodigo", 30, 3, 60, 11, "Codigo", 11, true, THAlign::Left, 0, kTNR);
    Rotulo(cab, "rllDescricao", 92, 3, W - 92, 11, "Descrição do Produto", 11, true, THAlign::Left, 0, kTNR);
    Rotulo(cab, "rllCfop", 0, 14, 34, 11, "Cfop", 11, true, THAlign::Left, 0, kTNR);
    Rotulo(cab, "rllCst", 34, 14, 56, 11, "Cst", 11, true, THAlign::Left, 0, kTNR);
    Rotulo(cab, "rllQtd", 90, 14, 50, 11, "Qtd", 11, true, THAlign::Right, 0, kTNR);
    Rotulo(cab, "rllUnd", 142, 14, 30, 11, "Und", 11, true, THAlign::Left, 0, kTNR);
    Rotulo(cab, "rllVUnit", 172, 14, 62, 11, "V.Unit. (R$)", 11, true, THAlign::Right, 0, kTNR);
    Rotulo(cab, "rllVItem", 234, 14, W - 234, 11, "V.Item (R$)", 11, true, THAlign::Right, 0, kTNR);
    report::TSubDetail& sub = r.AddSubDetail(cab);
    sub.NeedData = [this](int rec) {
      if (d.Etiqueta || rec >= n.Det.Count()) return false;
      f.FNumItem = rec;
      return true;
    };
    TBand& it = sub.AddDetail("rlbItens");
    it.Height = 28;
    Rotulo(it, "txtItem", 0, 1, 30, 12, "", 11, false, THAlign::Left, 0, kTNR);
    Rotulo(it, "txtCodigo", 30, 1, 60, 12, "", 11, false, THAlign::Left, 0, kTNR);
    Memo(it, "txtDescricao", 92, 1, W - 92, 12, 11, false, THAlign::Left, 0, true, kTNR);
    Rotulo(it, "txtCfop", 0, 14, 34, 12, "", 11, false, THAlign::Left, 0, kTNR);
    Rotulo(it, "txtCst", 34, 14, 56, 12, "", 11, false, THAlign::Left, 0, kTNR);
    Rotulo(it, "txtQuantidade", 90, 14, 50, 12, "", 11, false, THAlign::Right, 0, kTNR);
    Rotulo(it, "txtUnidade", 142, 14, 30, 12, "", 11, false, THAlign::Left, 0, kTNR);
    Rotulo(it, "txtValorUnitario", 172, 14, 62, 12, "", 11, false, THAlign::Right, 0, kTNR);
    Rotulo(it, "txtValorTotal", 234, 14, W - 234, 12, "", 11, false, THAlign::Right, 0, kTNR);
    LinhaH(it, "rlsItem", 0, 27, W);
    it.BeforePrint = [this](TBand& b, bool&) { PreencherItem(b); };

    TBand& to = r.AddBand(TBandType::Detail, "rlbTotais");
    to.Height = 48;
    LinhaH(to, "rlsTotais", 0, 1, W);
    Rotulo(to, "rllQtdeItensCaption", 0, 4, W / 2, 14, "Qtde Total de Itens", 13, false, THAlign::Left, 0, kTNR);
    Rotulo(to, "rllQtdeItens", W / 2, 4, W / 2, 14, "", 13, false, THAlign::Right, 0, kTNR);
    Rotulo(to, "rllDescontoCaption", 0, 18, W / 2, 14, "Desconto", 13, false, THAlign::Left, 0, kTNR);
    Rotulo(to, "rllDesconto", W / 2, 18, W / 2, 14, "", 13, false, THAlign::Right, 0, kTNR);
    Rotulo(to, "rllValorTotalCaption", 0, 32, W / 2, 14, "Valor Total", 13, false, THAlign::Left, 0, kTNR);
    Rotulo(to, "rllValorTotal", W / 2, 32, W / 2, 14, "", 13, false, THAlign::Right, 0, kTNR);

    TBand& tu = r.AddBand(TBandType::Detail, "rlbTotalUnico");
    tu.Height = 18;
    Rotulo(tu, "rllTotalUnicoCaption", 0, 2, W * 0.65, 14, "VALOR TOTAL DA NOTA FISCAL:", 12, true, THAlign::Left, 0,
           kTNR);
    Rotulo(tu, "rllTotalUnico", W * 0.65, 2, W * 0.35, 14, "", 12, true, THAlign::Right, 0, kTNR);

    TBand& fa = r.AddBand(TBandType::Detail, "rlbFatura");
    fa.Height = 46;
    Rotulo(fa, "rllFaturaTitulo", 0, 2, W, 14, "FATURA", 12, true, THAlign::Center, 0, kTNR);
    const double c5 = W / 5;
    const char* caps[] = {"PAGAMENTO", "NÚMERO", "Valor", "Desconto", "Valor Liquido"};
    for (int i = 0; i < 5; ++i) {
      Rotulo(fa, "rllFatura" + std::to_string(i + 1), i * c5, 17, c5, 12, caps[i], 9, true,
             i >= 2 ? THAlign::Right : THAlign::Left, 0, kTNR);
      Rotulo(fa, "rllFatura" + std::to_string(i + 6), i * c5, 30, c5, 13, "", 9, false,
             i >= 2 ? THAlign::Right : THAlign::Left, 0, kTNR);
    }

    TBand& du = r.AddBand(TBandType::Detail, "rlbDuplicatas");
    du.Height = 32;
    Rotulo(du, "rllDuplicatasTitulo", 0, 2, W, 14, "DUPLICATAS", 12, true, THAlign::Center, 0, kTNR);
    Rotulo(du, "rllDupNumCaption", 0, 17, W / 3, 12, "Nº DUPLICATA", 9, true, THAlign::Left, 0, kTNR);
    Rotulo(du, "rllDupVencCaption", W / 3, 17, W / 3, 12, "VENC.", 9, true, THAlign::Center, 0, kTNR);
    Rotulo(du, "rllDupValorCaption", 2 * W / 3, 17, W / 3, 12, "VALOR", 9, true, THAlign::Right, 0, kTNR);
    for (int i = 1; i <= 15; ++i) {
      const double y = 30 + (i - 1) * 28;
      const std::string s = std::to_string(i);
      Rotulo(du, "rllDupNum" + s, 0, y, W / 3, 13, "", 11, false, THAlign::Left, 0, kTNR);
      Rotulo(du, "rllDupVenc" + s, W / 3, y, W / 3, 13, "", 11, false, THAlign::Center, 0, kTNR);
      Rotulo(du, "rllDupValor" + s, 2 * W / 3, y, W / 3, 13, "", 11, false, THAlign::Right, 0, kTNR);
    }

    TBand& tr = r.AddBand(TBandType::Detail, "rlbTributos");
    tr.Height = 16;
    Memo(tr, "rllTributos", 0, 2, W, 12, 11, false, THAlign::Left, 0, true, kTNR);

    TBand& ad = r.AddBand(TBandType::Detail, "rlbDadosAdicionais");
    ad.Height = 32;
    Rotulo(ad, "rllDadosAdicionaisCaption", 0, 2, W, 13, "Informações Adicionais:", 11, true, THAlign::Left, 0, kTNR);
    Memo(ad, "rlmDadosAdicionais", 0, 16, W, 14, 13, false, THAlign::Left, 0, true, kTNR);

    TBand& ro = r.AddBand(TBandType::PageFooter, "rlbRodape");
    ro.Height = 4;
    LinhaH(ro, "rlsRodape", 0, 2, W);
  }

  void Preparar() {
    // 1. Title and margins.
    r.Title = "NF-e: " + NumeroMascara(n.Ide.nNF, d.FormatarNumeroDocumento);
    dfe::TDFeReportFortes::AjustarMargem(r, d);
    // 2.1 Code column.
    const double larg = d.LarguraCodProd;
    L(r, "rllCodigo").Width = L(r, "txtCodigo").Width = larg;
    L(r, "rllDescricao").Left = M(r, "txtDescricao").Left = 30 + larg + 2;
    L(r, "rllDescricao").Width = M(r, "txtDescricao").Width = std::max(20.0, W - (30 + larg + 2));
    // 2.2 / 2.3 The label variant.
    const bool etiqueta = d.Etiqueta;
    if (etiqueta) L(r, "rllTitulo").Caption = "DANFE Simplificado - Etiqueta";
    Banda(r, "rlbTotais").Visible = !etiqueta;
    Banda(r, "rlbTotalUnico").Visible = etiqueta;
    Banda(r, "rlbCabecalhoItens").Visible = !etiqueta;
    Banda(r, "rlbTributos").Visible = !etiqueta;
    Banda(r, "rlbRodape").Visible = !etiqueta;
    // 4. Key block.
    PreencherBlocoChave(r, *chave, 34, d, n);
    // 5. Issuer.
    report::TImage& logo = I(r, "rliLogo");
    report::TMemo& texto = M(r, "rlmEmitente");
    if (d.ExpandeLogoMarca) {
      logo.Left = 2, logo.Top = 13, logo.Width = 284, logo.Height = 108;
      dfe::TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
      emitente->Height = 188;
      texto.Top = logo.Top + logo.Height + 3;
    }
    if (!dfe::TDFeReportFortes::CarregarLogo(logo, d.Logo)) {
      logo.Visible = false;
      emitente->Height = 80;
      texto.Top = logo.Top;
    }
    PreencherTextosSimplificados(r, d, n);
    // 8. Item header by regime.
    const bool simples = n.Emit.CRT == nfe::crtSimplesNacional || n.Emit.CRT == nfe::crtMEI;
    L(r, "rllCst").Caption = simples ? "Csosn/Cst" : "Cst";
    // 9. Totals.
    const nfe::TICMSTot& t = n.Total.ICMSTot;
    L(r, "rllQtdeItens").Caption = std::to_string(n.Det.Count());
    L(r, "rllDesconto").Caption = Moeda(t.vDesc);
    L(r, "rllValorTotal").Caption = Moeda(t.vNF);
    L(r, "rllTotalUnico").Caption = Moeda(t.vNF);
    // 10. Invoice.
    TBand& fa = Banda(r, "rlbFatura");
    fa.Visible = d.ExibeCampoFatura && !etiqueta;
    const nfe::TFat& fat = n.Cobr.Fat;
    if (n.infNFe.Versao < 4.00) {
      std::string pg;
      switch (n.Ide.indPag) {
        case nfe::ipVista: pg = "PAGAMENTO A VISTA"; break;
        case nfe::ipPrazo: pg = "PAGAMENTO A PRAZO"; break;
        default:
          pg = "OUTROS";
          fa.Visible = fa.Visible && !fat.nFat.empty();
          break;
      }
      L(r, "rllFatura6").Caption = pg;
    } else {
      L(r, "rllFatura6").Caption = "Fatura";
      fa.Visible = fa.Visible && !fat.nFat.empty();
    }
    const std::string valores[] = {fat.nFat, Moeda(fat.vOrig), Moeda(fat.vDesc), Moeda(fat.vLiq)};
    for (int i = 0; i < 4; ++i) {
      const bool com = !fat.nFat.empty();
      if (!com) L(r, "rllFatura" + std::to_string(i + 2)).Caption = "";
      L(r, "rllFatura" + std::to_string(i + 7)).Caption = com ? valores[i] : "";
    }
    // 11. Duplicates.
    TBand& du = Banda(r, "rlbDuplicatas");
    const int dups = std::min(n.Cobr.Dup.Count(), 15);
    du.Visible = n.Cobr.Dup.Count() > 0 && !etiqueta && d.ExibeCampoDuplicata;
    for (int i = 1; i <= 15; ++i) {
      const std::string s = std::to_string(i);
      const bool com = i <= dups;
      const nfe::TDupCollectionItem* dup = com ? &n.Cobr.Dup.Items(i - 1) : nullptr;
      L(r, "rllDupNum" + s).Caption = com ? dup->nDup : "";
      L(r, "rllDupVenc" + s).Caption = com ? Data(dup->dVenc) : "";
      L(r, "rllDupValor" + s).Caption = com ? Moeda(dup->vDup) : "";
      L(r, "rllDupNum" + s).Visible = L(r, "rllDupVenc" + s).Visible = L(r, "rllDupValor" + s).Visible = com;
    }
    du.Height = 30 + 28 * std::max(1, dups);
    // 12. Taxes.
    const double perc = t.vNF.ToDouble() == 0 ? 0 : t.vTotTrib.ToDouble() / t.vNF.ToDouble() * 100;
    M(r, "rllTributos").Caption = "Valor aprox. dos tributos: " + Moeda(t.vTotTrib) + "(" +
                                  dfe::FormatarNumero(",0.00", perc) + "%)(Fonte: IBPT)";
    // 13. Additional data.
    const std::string infCpl = rtl::Trim(n.InfAdic.infCpl);
    report::TMemo& ad = M(r, "rlmDadosAdicionais");
    ad.Caption = infCpl.empty() ? "" : TrocarQuebra(n.InfAdic.infCpl, d.CaractereQuebraDeLinha(), "\n");
    ad.AutoStretch = !etiqueta;
  }

  void PreencherItem(TBand&) {
    const int i = f.FNumItem;
    const nfe::TDetCollectionItem& det = n.Det.Items(i);
    const nfe::TProd& p = det.Prod;
    L(r, "txtItem").Caption = rtl::PadLeft(std::to_string(i + 1), 3, '0');
    L(r, "txtCodigo").Caption = d.ManterCodigo(p.cEAN, p.cProd);
    std::string desc = p.xProd;
    const std::string inf = d.ManterinfAdProd(n, i);
    if (!inf.empty()) desc += "\n\n InfAd: " + inf;
    report::TMemo& m = M(r, "txtDescricao");
    m.Caption = desc;
    // The second line under the description as it grows.
    const double alt = std::max(12.0, report::TextHeight(desc, m.Font, m.ClientWidth()));
    const double y = 1 + alt + 1;
    for (const char* nome : {"txtCfop", "txtCst", "txtQuantidade", "txtUnidade", "txtValorUnitario", "txtValorTotal"})
      L(r, nome).Top = y;
    S(r, "rlsItem").Top = y + 13 - 0.5;
    Banda(r, "rlbItens").Height = y + 14;
    L(r, "txtCfop").Caption = p.CFOP;
    const bool simples = n.Emit.CRT == nfe::crtSimplesNacional || n.Emit.CRT == nfe::crtMEI;
    L(r, "txtCst").Caption = dfe::OrigemMercadoriaToStr(det.Imposto.ICMS.orig) +
                             (simples ? dfe::CSOSNIcmsToStr(det.Imposto.ICMS.CSOSN)
                                      : dfe::CSTIcmsToStr(det.Imposto.ICMS.CST));
    L(r, "txtQuantidade").Caption = d.FormatarQuantidade(p.qCom.ToDouble(), true);
    L(r, "txtUnidade").Caption = p.uCom;
    L(r, "txtValorUnitario").Caption = d.FormatarValorUnitario(p.vUnCom);
    L(r, "txtValorTotal").Caption = Moeda(p.vProd);
  }
};

TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe)
    : TfrlDANFeRL(ADANFe, ANFe), impl_(std::make_unique<Impl>(*this)) {
  impl_->Construir();
  RLNFe().BeforePrint = [this](report::TReport&) { RLNFeBeforePrint(); };
}

TfrlDANFeRLSimplificado::~TfrlDANFeRLSimplificado() = default;

void TfrlDANFeRLSimplificado::ProtocoloNFE(const std::string& protocolo) { fpDANFe->Protocolo = protocolo; }

void TfrlDANFeRLSimplificado::RLNFeBeforePrint() { impl_->Preparar(); }

}  // namespace printing
