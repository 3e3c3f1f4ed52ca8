#include "printing/banded/danfce_fortes_a4.h"

#include <algorithm>
#include <cmath>

#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/report/print.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/danfce_internal.h"
#include "printing/base/textos_internal.h"

namespace printing {

using namespace banded;
using report::TBand;
using report::TBandType;

namespace {

// The form's design is on a 992-pixel page; this page is 794.
constexpr double kEscala = 794.0 / 992.0;
constexpr const char* kRecebemosDeDanfceFortesA4 =
    "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";

std::string ReaisDanfceFortesA4(double v) { return dfe::FormatarNumero("R$ ,0.00;R$ -,0.00", v); }

class TFormA4 {
public:
  TFormA4(TRUViNFeDANFCeFortesA4& componente, const nfe::TNFe& nota) : c_(componente), n_(nota) {
    r_.Page = report::TPageSetup::A4();
    r_.ShowProgress = false;
    dfe::TDFeReportFortes::AjustarMargem(r_, c_);
    largura_ = std::max(100.0, 210 * report::kPixelsPerMm - (c_.MargemEsquerda + c_.MargemDireita) * report::kPixelsPerMm);
    FRecebemoDe = kRecebemosDeDanfceFortesA4;
    Construir();
    if (c_.AlterarEscalaPadrao) report::Reescalar(r_, c_.NovaEscala / 96.0);
    r_.BeforePrint = [this](report::TReport&) { Preparar(); };
  }

  report::TReport& Relatorio() { return r_; }
  std::string FRecebemoDe;

private:
  TCadeiaLinhas Cadeia(TBand& b) { return TCadeiaLinhas{&b, 4, largura_ - 8, &r_}; }

  // Thin borders at the block's sides and a rule under it.
  static void Laterais(TBand& b, bool base = true) {
    b.Borders.Left = b.Borders.Right = true;
    b.Borders.Bottom = base;
  }

  void Construir() {
    const double W = largura_;
    // Delivery-receipt stub and cut line, page 1 only with a recipient's name.
    TBand& st = r_.AddBand(TBandType::PageHeader, "rlbCanhoto");
    st.Height = 52;
    Caixa(st, "rlsCanhoto", 0, 0, W, 48);
    Rotulo(st, "lRecebemosDe", 3, 2, W - 130, 9, "", 6.7);
    Rotulo(st, "lResumoCanhoto", 3, 12, W - 130, 10, "", 8);
    LinhaH(st, "rlsCanhoto1", 0, 23, W - 124);
    Rotulo(st, "lDataRecebimento", 3, 25, 150, 9, "DATA DE RECEBIMENTO", 6.7);
    LinhaV(st, "rlsCanhoto2", 160, 23, 25);
    Rotulo(st, "lIdentificacao", 163, 25, W - 290, 9, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 6.7);
    LinhaV(st, "rlsCanhoto3", W - 124, 0, 48);
    Rotulo(st, "lNFCe", W - 122, 2, 118, 16, "NFC-e", 14.7, false, THAlign::Center);
    Rotulo(st, "lNumeroCanhoto", W - 122, 19, 118, 12, "", 9.3, true, THAlign::Center);
    Rotulo(st, "lSerieCanhoto", W - 122, 32, 118, 12, "", 9.3, false, THAlign::Center);
    TBand& corte = r_.AddBand(TBandType::PageHeader, "rlbCorte");
    corte.Height = 10;
    LinhaH(corte, "rlsCorte", 0, 5, W).Dotted = true;
    for (TBand* b : {&st, &corte})
      b->BeforePrint = [this](TBand&, bool& p) { p = r_.PageNumber() == 1 && !rtl::Trim(n_.Dest.xNome).empty(); };

    // Issuer, boxed.
    TBand& em = r_.AddBand(TBandType::Title, "rlbEmitente");
    em.Borders.SetAll(true);
    em.Height = 75 * kEscala;
    report::TImage& logo = Imagem(em, "imgLogo", 4, 4, 75 * kEscala, 70 * kEscala);
    logo.Center = logo.Scaled = true;
    const double xt = 8 + 75 * kEscala;
    report::TMemo& t = Memo(em, "mEmitente", xt, 4, W - xt - 4, 50, 10, false, THAlign::Center, 0, true);
    t.Font.Size = 8;
    t.AllowHtml = true;

    TBand& ti = r_.AddBand(TBandType::Title, "rlbTitulo");
    Laterais(ti);
    ti.Height = 30;
    Rotulo(ti, "lTitulo1", 0, 2, W, 13, "DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica", 10.7,
           true, THAlign::Center);
    Rotulo(ti, "lTitulo2", 0, 15, W, 13, "Não permite aproveitamento de crédito de ICMS", 10.7, true, THAlign::Center);

    // Column titles and items.
    TBand& ci = r_.AddBand(TBandType::ColumnHeader, "rlbTituloItens");
    Laterais(ci);
    ci.Height = 15;
    Colunas(ci, true);
    TBand& mestre = r_.AddBand(TBandType::Detail, "rlbDetalhe");
    report::TSubDetail& sub = r_.AddSubDetail(mestre);
    sub.NeedData = [this](int rec) {
      if (rec >= n_.Det.Count()) return false;
      FNumItem = rec;
      return true;
    };
    TBand& it = sub.AddDetail("rlbItem");
    Laterais(it, false);
    it.Height = 13;
    report::TShape& fundo = Faixa(it, "rlsFundoItem", 1, 0, W - 2, 13, kCinzaDestaque);
    fundo.StretchWithBand = true;
    Colunas(it, false);
    it.BeforePrint = [this](TBand&, bool&) { PreencherItem(); };

    // Totals and payments.
    TBand& to = r_.AddBand(TBandType::Detail, "rlbTotais");
    Laterais(to, false);
    TCadeiaLinhas tc{&to, W * 0.45, W * 0.55 - 6, &r_};
    tc.Par("lQtdItens", "Quantidade Total de Itens:", 7, false, false, 0.6);
    tc.Par("lSubtotal", "Subtotal :", 7, true, true, 0.6);
    tc.Par("lDesconto", "Valor Desconto :", 7, false, false, 0.6);
    tc.Par("lAcrescimo", "Valor Acréscimo :", 7, false, false, 0.6);
    tc.Par("lFrete", "Valor Frete :", 7, false, false, 0.6);
    tc.Par("lTotal", "VALOR TOTAL :", 7, true, true, 0.6);
    report::TLabel& tp = tc.Par("lTitPagto", "Forma de Pagamento", 7, false, false, 0.6);
    tp.Caption = "Valor Pago";
    tp.Font.Underline = true;
    L(r_, "lTitPagto_r").Font.Underline = true;
    for (TBand* b : tc.bandas) Laterais(*b, false);
    TBand& pm = r_.AddBand(TBandType::Detail, "rlbPagamentos");
    Laterais(pm, false);
    report::TSubDetail& sp = r_.AddSubDetail(pm);
    sp.NeedData = [this](int rec) {
      if (rec >= n_.pag.Count()) return false;
      FNumPag = rec;
      return true;
    };
    TBand& pg = sp.AddDetail("rlbPagamento");
    Laterais(pg, false);
    TCadeiaLinhas pc{&pg, W * 0.45, W * 0.55 - 6};
    pc.Par("lPagamento", "", 7, false, false, 0.6);
    Laterais(*pg.Child(), false);
    pg.BeforePrint = [this](TBand&, bool&) {
      const nfe::TpagCollectionItem& p = n_.pag.Items(FNumPag);
      L(r_, "lPagamento_r").Caption = nfe::FormaPagamentoToDescricao(p.tPag, p.xPag);
      L(r_, "lPagamento").Caption = ReaisDanfceFortesA4(p.vPag.ToDouble());
    };
    TBand& tr = r_.AddBand(TBandType::Detail, "rlbTroco");
    Laterais(tr);
    TCadeiaLinhas trc{&tr, W * 0.45, W * 0.55 - 6, &r_};
    trc.Par("lTroco", "Troco :", 7, true, true, 0.6);
    Laterais(*trc.ultimo);

    // The fiscal sub-report: taxes, contributor messages, fiscal, consumer and QR blocks.
    TBand& fi = r_.AddBand(TBandType::Detail, "rlbFiscal");
    Laterais(fi, false);
    TCadeiaLinhas f = Cadeia(fi);
    f.Linha("lTitTributos", 7, false);
    TCadeiaLinhas s{f.ultimo, W * 0.45, W * 0.55 - 6, &r_};
    s.Par("lTribFed", "Tributos Federais :", 7, false, false, 0.6);
    s.Par("lTribEst", "Tributos Estaduais :", 7, false, false, 0.6);
    s.Par("lTribMun", "Tributos Municipais :", 7, false, false, 0.6);
    s.Par("lValorLiquido", "pelos produtos/serviços :", 7, false, false, 0.6);
    f.ultimo = s.ultimo;
    f.Linha("lTributosTotais", 7, false);
    f.Linha("lTitMsgContribuinte", 7, true).Caption = "ÁREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE";
    f.Linha("mMsgContribuinte", 7, false);
    f.Banda("rlbRegraFiscal", 4);
    f.Linha("lTitFiscal", 7, true);
    f.Linha("lNumeroSerie", 7, false);
    f.Linha("lConsulteChave", 7, false);
    f.Linha("lTitChave", 7, true).Caption = "CHAVE DE ACESSO";
    f.Linha("lChave", 7, false);
    f.Linha("lCancelada", 7, true);
    f.Linha("lXMsg", 7, false);
    f.Banda("rlbRegraConsumidor", 4);
    f.Linha("lTitConsumidor", 7, true).Caption = "CONSUMIDOR";
    f.Linha("lConsumidor", 7, false);
    f.Linha("lEnderecoConsumidor", 7, false);
    f.Banda("rlbRegraQR", 4);
    f.Linha("lTitQRCode", 6, false).Caption = "Consulta via leitor de QR Code";
    TBand& qr = f.Banda("rlbQRCode", 133 * kEscala + 2);
    report::TImage& img = qr.AddImage("imgQRCode");
    img.Left = 0;
    img.Width = W;
    img.Height = 133 * kEscala;
    img.Scaled = img.Center = true;
    img.Smooth = false;
    f.Linha("lProtocolo", 6, true);
    report::TMemo& sis = f.Linha("lSistema", 6, true, THAlign::Right);
    sis.Font.Italic = true;
    for (TBand* b : f.bandas) Laterais(*b, false);
    for (TBand* b : s.bandas) Laterais(*b, false);
    Laterais(*f.ultimo);
  }

  // The item columns: titles (`titulo`) or cells.
  void Colunas(TBand& b, bool titulo) {
    const double W = largura_;
    struct TC {
      const char* nome;
      const char* texto;
      double l, w;
      THAlign al;
    };
    const double q = W / 100;
    const TC cols[] = {{"Produto", "Produto", 1, 11 * q, THAlign::Left},
                       {"Descricao", "Descrição do Produto", 12 * q, 36 * q, THAlign::Left},
                       {"Quantidade", "Quantidade", 48 * q, 12 * q, THAlign::Right},
                       {"VlrUnitario", "Vlr.Unitário", 60 * q, 11 * q, THAlign::Right},
                       {"Desconto", "Desconto", 71 * q, 9 * q, THAlign::Right},
                       {"AcrescFrete", "Acrésc/Frete", 80 * q, 9 * q, THAlign::Right},
                       {"ValorTotal", "Valor Total", 89 * q, 11 * q - 3, THAlign::Right}};
    for (const TC& c : cols) {
      if (titulo) {
        Rotulo(b, std::string("lTit") + c.nome, c.l, 2, c.w - 2, 11, c.texto, 10.7, true, c.al);
      } else {
        report::TMemo& m = Memo(b, std::string("txt") + c.nome, c.l, 1, c.w - 2, 11, 10.7, false, c.al, 0, true);
        m.WordWrap = std::string(c.nome) == "Descricao";
      }
    }
  }

  void Preparar() {
    const nfe::TNFe& n = n_;
    const nfe::TEmit& e = n.Emit;
    // Stub.
    L(r_, "lRecebemosDe").Caption = rtl::StringReplace(FRecebemoDe, "%s", e.xNome, rtl::rfReplaceAll);
    L(r_, "lResumoCanhoto").Caption = "EMISSÃO: " + Data(n.Ide.dEmi) + "  -  " + "DEST. / REM.: " + n.Dest.xNome +
                                      "  -  " + "VALOR TOTAL: R$ " + Moeda(n.Total.ICMSTot.vNF);
    L(r_, "lNumeroCanhoto").Caption = "Nº " + NumeroNFCe(n, c_.FormatarNumeroDocumento);
    L(r_, "lSerieCanhoto").Caption = " Série " + rtl::IntToStrZero(n.Ide.serie, 3);
    // Issuer.
    report::TImage& logo = I(r_, "imgLogo");
    logo.Visible = !c_.Logo.empty() && dfe::TDFeReportFortes::CarregarLogo(logo, c_.Logo);
    std::string texto;
    if (c_.ImprimeNomeFantasia && !e.xFant.empty()) texto += "<b>" + e.xFant + "</b>\n";
    texto += e.xNome + "\nCNPJ: " + dfe::FormatarCNPJ(e.CNPJCPF);
    if (!rtl::Trim(e.IM).empty()) texto += " Inscrição Municipal: " + e.IM;
    if (!rtl::Trim(e.IE).empty()) texto += " Inscrição Estadual: " + e.IE;
    texto += "\n" + EnderecoEmitenteA4(n);
    M(r_, "mEmitente").Caption = texto;
    // Adjustment columns.
    for (const char* c : {"lTitDesconto", "lTitAcrescFrete"}) L(r_, c).Visible = c_.ImprimeDescAcrescItem;
    for (const char* c : {"txtDesconto", "txtAcrescFrete"}) M(r_, c).Visible = c_.ImprimeDescAcrescItem;
    // Totals.
    const nfe::TICMSTot& t = n.Total.ICMSTot;
    auto par = [&](const char* nome, bool mostrar, const std::string& valor) {
      Banda(r_, std::string("b") + nome).Visible = mostrar;
      L(r_, nome).Caption = valor;
    };
    par("lQtdItens", true, dfe::FormatarNumero(",0", n.Det.Count()));
    par("lSubtotal", true, ReaisDanfceFortesA4(t.vProd.ToDouble()));
    par("lDesconto", t.vDesc > 0, ReaisDanfceFortesA4(t.vDesc.ToDouble()));
    par("lAcrescimo", (t.vFrete + t.vSeg + t.vOutro) > 0, ReaisDanfceFortesA4((t.vSeg + t.vOutro).ToDouble()));
    par("lFrete", t.vFrete > 0, ReaisDanfceFortesA4(t.vFrete.ToDouble()));
    par("lTotal", true, ReaisDanfceFortesA4(t.vNF.ToDouble()));
    const double troco = Troco(n, c_);
    par("lTroco", troco > 0, ReaisDanfceFortesA4(troco));
    PreencherTributos();
    PreencherFiscal();
  }

  void PreencherTributos() {
    const nfe::TNFe& n = n_;
    const double fed = c_.vTribFed.ToDouble(), est = c_.vTribEst.ToDouble(), mun = c_.vTribMun.ToDouble();
    const double soma = fed + est + mun;
    std::string titulo;
    if (c_.ImprimeTributos == trbNormal && soma > 0) {
      const bool tres = est > 0 && mun > 0;
      titulo = "Tributos aproxidamente R$:";
      if (fed > 0) titulo += " " + Moeda(fed) + (tres ? " Federal, " : " Federal e ");
      if (est > 0) titulo += " " + Moeda(est) + (tres ? " Estadual e " : " Estadual");
      if (mun > 0) titulo += " " + Moeda(mun) + " municipal";
    } else if (c_.ImprimeTributos == trbSeparadamente) {
      titulo = "Você pagou aproximadamente : ";
    }
    MostrarLinha(r_, "lTitTributos", titulo);
    if (c_.ImprimeTributos == trbNenhum) Banda(r_, "blTitTributos").Visible = false;
    const bool separado = c_.ImprimeTributos == trbSeparadamente;
    for (const char* b : {"blTribFed", "blTribEst", "blTribMun", "blValorLiquido"}) Banda(r_, b).Visible = separado;
    L(r_, "lTribFed").Caption = ReaisDanfceFortesA4(fed);
    L(r_, "lTribEst").Caption = ReaisDanfceFortesA4(est);
    L(r_, "lTribMun").Caption = ReaisDanfceFortesA4(mun);
    std::string rotulo = "pelos produtos/serviços :";
    if (fed > 0 && mun > 0 && est == 0) rotulo = "pelos serviços :";
    if (fed > 0 && est > 0 && mun == 0) rotulo = "pelos produtos :";
    L(r_, "lValorLiquido_r").Caption = rotulo;
    const nfe::TICMSTot& t = n.Total.ICMSTot;
    L(r_, "lValorLiquido").Caption =
        ReaisDanfceFortesA4((t.vProd - t.vDesc + t.vOutro + t.vFrete).ToDouble() - soma);
    std::string totais;
    const std::string lei = "Informação dos Tributos Totais (Lei Federal 12.741/2012 ) ";
    if (separado && soma > 0)
      totais = lei + ReaisDanfceFortesA4(soma);
    else if (t.vTotTrib > 0)
      totais = lei + ReaisDanfceFortesA4(t.vTotTrib.ToDouble());
    if (!totais.empty() && !rtl::Trim(c_.FonteTributos).empty())
      totais += "Fonte : " + c_.FonteTributos + "  " + c_.ChaveTributos + " ";
    MostrarLinha(r_, "lTributosTotais", totais);
  }

  void PreencherFiscal() {
    const nfe::TNFe& n = n_;
    const std::string brk = c_.CaractereQuebraDeLinha();
    // Contributor's messages.
    const std::string infCpl = rtl::Trim(TrocarQuebra(n.InfAdic.infCpl, brk, "\r"));
    std::string msg;
    if (c_.ImprimeInfContr)
      for (int i = 0; i < n.InfAdic.obsCont.Count(); ++i)
        msg += TrocarQuebra(n.InfAdic.obsCont.Items(i).xCampo + ": " + n.InfAdic.obsCont.Items(i).xTexto, brk, "\r") +
               "\r";
    msg += TrocarQuebra(n.InfAdic.infCpl, brk, "\r") + "\r";
    const std::string entrega = Entrega(n, "\r");
    if (!entrega.empty()) msg += "\r" + entrega;
    MostrarLinha(r_, "mMsgContribuinte", infCpl.empty() ? "" : msg);
    Banda(r_, "blTitMsgContribuinte").Visible = !infCpl.empty();
    // Fiscal block.
    const bool homologacao = n.Ide.tpAmb == dfe::taHomologacao, contingencia = n.Ide.tpEmis != dfe::teNormal;
    std::string titulo = "ÁREA DE MENSAGEM FISCAL";
    if (homologacao && contingencia)
      titulo = "EMITIDA EM CONTINGÊNCIA - AMBIENTE DE HOMOLOGAÇÃO -  SEM VALOR FISCAL";
    else if (homologacao)
      titulo = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    else if (contingencia)
      titulo = "EMITIDA EM CONTINGÊNCIA";
    MostrarLinha(r_, "lTitFiscal", titulo);
    MostrarLinha(r_, "lNumeroSerie", "Número " + NumeroNFCe(n, c_.FormatarNumeroDocumento) + " Série " +
                                         rtl::IntToStrZero(n.Ide.serie, 3) + " Emissão " + DataHoraRegional(n.Ide.dEmi));
    MostrarLinha(r_, "lConsulteChave", "Consulte pela Chave de Acesso em " + UrlConsultaNFCe(c_, n));
    report::TMemo& chave = M(r_, "lChave");
    if (n.Ide.tpEmis == dfe::teNormal && n.procNFe.cStat == 0) {
      MostrarLinha(r_, "lChave", "NFC-E NÃO ENVIADA PARA SEFAZ");
      chave.Font.Color = kVermelho;
    } else {
      MostrarLinha(r_, "lChave", dfe::SepararChaveEmBlocos(Chave(n)));
    }
    MostrarLinha(r_, "lCancelada", c_.Cancelada ? "NF-e CANCELADA" : "");
    M(r_, "lCancelada").Font.Color = kVermelho;
    MostrarLinha(r_, "lXMsg", n.procNFe.xMsg);
    // Consumer.
    const nfe::TDest& d = n.Dest;
    const std::string doc = rtl::Trim(d.CNPJCPF);
    std::string consumidor = "CONSUMIDOR NÃO IDENTIFICADO";
    if (!d.idEstrangeiro.empty())
      consumidor = "CNPJ/CPF/ID Estrangeiro -" + d.idEstrangeiro + " " + d.xNome;
    else if (!doc.empty())
      consumidor = "CNPJ/CPF/ID Estrangeiro -" + (doc.size() < 12 ? dfe::FormatarCPF(doc) : dfe::FormatarCNPJ(doc)) +
                   "\n " + d.xNome;
    MostrarLinha(r_, "lConsumidor", consumidor);
    MostrarLinha(r_, "lEnderecoConsumidor", LinhasConsumidor(n).endereco);
    const std::string qr = TextoQRCodeNFCe(c_, n);
    if (!qr.empty()) I(r_, "imgQRCode").Picture.LoadQRCode(qr, 1);
    MostrarLinha(r_, "lProtocolo", "Protocolo de Autorização: " + n.procNFe.nProt + " " +
                                       (n.procNFe.dhRecbto != 0 ? DataHora(n.procNFe.dhRecbto) : ""));
    MostrarLinha(r_, "lSistema", rtl::Trim(c_.Sistema).empty() ? "Projeto RUVi" : c_.Sistema);
  }

  void PreencherItem() {
    const int i = FNumItem;
    const nfe::TDetCollectionItem& det = n_.Det.Items(i);
    const nfe::TProd& p = det.Prod;
    M(r_, "txtProduto").Caption = p.cProd;
    std::string desc = p.xProd;
    if (!det.infAdProd.empty()) desc += " - " + TrocarQuebra(det.infAdProd, c_.CaractereQuebraDeLinha(), "\r");
    M(r_, "txtDescricao").Caption = desc;
    M(r_, "txtQuantidade").Caption = c_.FormatarQuantidade(p.qCom.ToDouble(), true) + " " + p.uCom;
    M(r_, "txtVlrUnitario").Caption = "R$ " + c_.FormatarValorUnitario(p.vUnCom);
    M(r_, "txtDesconto").Caption = dfe::FormatarNumero(",0.00", p.vDesc.ToDouble());
    M(r_, "txtAcrescFrete").Caption = dfe::FormatarNumero(",0.00", (p.vFrete + p.vSeg + p.vOutro).ToDouble());
    M(r_, "txtValorTotal").Caption = dfe::FormatarNumero("R$ ,0.00", p.vProd.ToDouble());
    S(r_, "rlsFundoItem").Visible = i % 2 == 1;
  }

  TRUViNFeDANFCeFortesA4& c_;
  const nfe::TNFe& n_;
  report::TReport r_;
  double largura_ = 0;
  int FNumItem = 0, FNumPag = 0;
};

}  // namespace

const nfe::TNFe& TRUViNFeDANFCeFortesA4::Escolher(const nfe::TNFe* ANFe) const {
  return NotaDaImpressao(*this, ANFe);
}

void TRUViNFeDANFCeFortesA4::Imprimir(const nfe::TNFe& ANFe, TRUViNFeDANFCeFortesA4Filtro filtro,
                                      rtl::TStream* AStream) {
  TFormA4 form(*this, ANFe);
  report::TReport& r = form.Relatorio();
  dfe::TDFeReportFortes::AjustarReport(r, *this);
  report::TPdfOptions pdf;
  pdf.Creator = "Projeto RUVi";
  if (filtro == fiNenhum) {
    report::TPreparedPages& p = r.Prepare();
    r.Title = Chave(ANFe);
    if (MostraPreview) {
      report::Preview(p, r.Title, pdf);
    } else {
      report::TPrintOptions o = r.PrintOptions;
      o.JobTitle = r.Title;
      report::Print(p, o, pdf);
    }
    return;
  }
  if (filtro != fiPDF && filtro != fiHTML) return;
  report::TPreparedPages& p = r.Prepare();
  r.Title = !NomeDocumento().empty() ? NomeDocumento() : Chave(ANFe) + (Cancelada ? "-cancelado" : "") + "-nfe.xml";
  pdf.Title = r.Title;
  if (AStream != nullptr) {
    p.SaveToPDF(*AStream, pdf);
    return;
  }
  const std::string arquivo = rtl::IncludeTrailingPathDelimiter(PathPDF()) + rtl::ChangeFileExt(r.Title, ".pdf");
  if (!rtl::ForceDirectories(rtl::ExtractFilePath(arquivo)))
    throw dfe::ERUViDFeException("Erro ao gerar PDF. Diretório: " + rtl::ExtractFilePath(arquivo) +
                                 " não pode ser criado");
  if (filtro == fiHTML)
    rtl::WriteFileBytes(arquivo, p.ToHTML(r.Title));
  else
    p.SaveToPDF(arquivo, pdf);
  SetArquivoPDF(arquivo);
}

void TRUViNFeDANFCeFortesA4::ImprimirDANFE(const nfe::TNFe* ANFe) { Imprimir(Escolher(ANFe), fiNenhum, nullptr); }

void TRUViNFeDANFCeFortesA4::ImprimirDANFEResumido(const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), fiNenhum, nullptr);
}

void TRUViNFeDANFCeFortesA4::ImprimirDANFEPDF(const nfe::TNFe* ANFe) {
  if (RUViNFe() == nullptr) throw nfe::ERUViNFeException("Componente RUViNFe não atribuído");
  SetArquivoPDF("");
  if (ANFe != nullptr) {
    Imprimir(*ANFe, fiPDF, nullptr);
    return;
  }
  ParaCadaNotaCarregada(*this, [&](const nfe::TNFe& n) { Imprimir(n, fiPDF, nullptr); });
}

void TRUViNFeDANFCeFortesA4::ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), fiPDF, &AStream);
}

void TRUViNFeDANFCeFortesA4::ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), fiPDF, nullptr);
}

void TRUViNFeDANFCeFortesA4::ImprimirDANFEResumidoPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), fiPDF, &AStream);
}

}  // namespace printing
