#include "printing/banded/danfce_fortes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

constexpr const char* kArialDanfceFortes = "Arial";
constexpr double kAltura400mm = 400;

std::string Fmt(const std::string& mascara, double v) { return dfe::FormatarNumero(mascara, v); }

// The form of one print: the sale receipt and the cancelled receipt.
class TFormRolo {
public:
  TFormRolo(TRUViNFeDANFCeFortes& componente, const nfe::TNFe& nota, bool resumido)
      : c_(componente), n_(nota), resumido_(resumido || !componente.ImprimeItens) {
    const double larguraMm = c_.LarguraPapelMm();
    for (report::TReport* r : {&venda_, &cancelamento_}) {
      r->Page = report::TPageSetup::Sized(larguraMm, kAltura400mm);
      r->Page.UnlimitedHeight = c_.FormularioContinuo;
      r->ShowProgress = false;
      dfe::TDFeReportFortes::AjustarMargem(*r, c_);
    }
    largura_ = std::max(10.0, larguraMm * report::kPixelsPerMm -
                                  (c_.MargemEsquerda + c_.MargemDireita) * report::kPixelsPerMm);
    ConstruirVenda();
    ConstruirCancelamento();
    if (c_.AlterarEscalaPadrao)
      for (report::TReport* r : {&venda_, &cancelamento_}) report::Reescalar(*r, c_.NovaEscala / 96.0);
  }

  report::TReport& Venda() { return venda_; }
  report::TReport& Cancelamento() { return cancelamento_; }

private:
  // --- Building blocks --------------------------------------------------------------------

  TCadeiaLinhas Cadeia(TBand& b, double recuoMm = 2) {
    const double recuo = recuoMm * report::kPixelsPerMm;
    return TCadeiaLinhas{&b, recuo, std::max(10.0, largura_ - 2 * recuo), &b.Report()};
  }

  static TBand& Detalhe(report::TReport& r, const std::string& nome) {
    TBand& b = r.AddBand(TBandType::Detail, nome);
    b.Height = 0;
    return b;
  }

  static void Mostrar(report::TReport& r, const std::string& nome, const std::string& texto) {
    MostrarLinha(r, nome, texto);
  }

  // --- The sale receipt -------------------------------------------------------------------

  void ConstruirVenda() {
    report::TReport& r = venda_;
    // Issuer, with the logo above or at the left.
    TBand& cab = Detalhe(r, "rlbsCabecalho");
    report::TImage& logo = cab.AddImage("imgLogo");
    logo.Center = logo.Scaled = true;
    const bool lateral = c_.ImprimeLogoLateral;
    TCadeiaLinhas e = Cadeia(cab);
    if (lateral) {
      logo.Left = e.esquerda;
      logo.Top = 0;
      logo.Width = c_.TamanhoLogoWidth;
      logo.Height = c_.TamanhoLogoHeight;
      cab.Height = c_.TamanhoLogoHeight;
      const double x = e.esquerda + c_.TamanhoLogoWidth + 4;
      const double w = std::max(10.0, e.esquerda + e.largura - x);
      report::TMemo& t = Memo(cab, "lNomeFantasia", x, 0, w, 12, 12, true, THAlign::Left, 0, true, kArialDanfceFortes);
      t.Font.Size = 9;
      report::TMemo& d = Memo(cab, "lEmitente", x, 13, w, 10, 9, false, THAlign::Left, 0, true, kArialDanfceFortes);
      d.Font.Size = 7;
    } else {
      logo.Left = e.esquerda + (e.largura - c_.TamanhoLogoWidth) / 2;
      logo.Top = 0;
      logo.Width = c_.TamanhoLogoWidth;
      logo.Height = c_.TamanhoLogoHeight;
      cab.Height = c_.TamanhoLogoHeight + 2;
      e.Linha("lNomeFantasia", 9, true);
      e.Linha("lEmitente", 7, false);
    }
    e.Linha("lEndereco", 7, false);
    e.Linha("lTitulo", 5, true);
    // Contingency and homologation.
    TBand& av = e.Banda("rlbMsgDANFe", 1);
    av.Color = 0xC0C0C0;
    e.Linha("lMensagem1", 7, true);
    e.Linha("lMensagem2", 7, true);
    Banda(r, "blMensagem1").Color = Banda(r, "blMensagem2").Color = 0xC0C0C0;

    // Item legend and items.
    TBand& leg = Detalhe(r, "rlbLegenda");
    report::TLabel& legenda = Rotulo(leg, "lCabItem", 0, 0, largura_ - 10, 12, "", 9, true, THAlign::Right, 0, kArialDanfceFortes);
    legenda.Font.Size = 7;
    leg.Height = 12;
    report::TSubDetail& sub = r.AddSubDetail(leg);
    sub.NeedData = [this](int rec) {
      if (rec >= n_.Det.Count()) return false;
      numItem_ = rec;
      return true;
    };
    TBand& it = sub.AddDetail("rlbDetItem");
    it.Height = 11;
    report::TMemo& l1 = it.AddMemo("mLinhaItem");
    l1.Left = 0;
    l1.Width = largura_;
    l1.Height = 10;
    l1.Font = c_.FonteLinhaItem;
    l1.AutoStretch = true;
    l1.Padding = 0;
    it.BeforePrint = [this](TBand&, bool&) { PreencherItem(); };
    TBand& it2 = it.AddChild("rlbDetItem2");
    it2.Height = 11;
    report::TLabel& l2 = it2.AddLabel("lLinha2");
    l2.Left = 0;
    l2.Width = largura_;
    l2.Height = 10;
    l2.Font = c_.FonteLinhaItem;
    l2.Padding = 0;
    report::TLabel& tot = it2.AddLabel("lTotalItem");
    tot.Width = 70;
    tot.Left = largura_ - 70;
    tot.Height = 10;
    tot.Font = c_.FonteLinhaItem;
    tot.Alignment = THAlign::Right;
    tot.Padding = 0;
    // Item lines and adjustments chain under the item: a part left out is emptied to no
    // height rather than hidden, which would leave out the parts after it.
    it2.BeforePrint = [this](TBand& b, bool&) {
      const bool duas = !c_.ImprimeEmUmaLinha();
      L(venda_, "lLinha2").Visible = L(venda_, "lTotalItem").Visible = duas;
      b.Height = duas ? 11 : 0;
    };
    TBand* ultimo = &it2;
    const double recuo = 3 * report::kPixelsPerMm;
    for (const char* nome : {"Desconto", "Frete", "Acrescimo"}) {
      TBand& a = ultimo->AddChild(std::string("rlbAjuste") + nome);
      ultimo = &a;
      a.Height = 24;
      a.AutoExpand = false;
      for (int k = 0; k < 2; ++k) {
        const std::string s = std::string(nome) + std::to_string(k);
        report::TLabel& rl = a.AddLabel("lRotulo" + s);
        rl.Left = recuo;
        rl.Top = 12 * k;
        rl.Width = largura_ * 0.6;
        rl.Height = 11;
        rl.Font = c_.FonteLinhaItem;
        rl.Padding = 0;
        report::TLabel& vl = a.AddLabel("lValor" + s);
        vl.Left = largura_ * 0.5;
        vl.Top = 12 * k;
        vl.Width = largura_ * 0.5;
        vl.Height = 11;
        vl.Font = c_.FonteLinhaItem;
        vl.Alignment = THAlign::Right;
        vl.Padding = 0;
      }
    }
    TBand& gap = Detalhe(r, "rlbGap");
    gap.Height = 2;

    // Totals, payments, change.
    TBand& tot0 = Detalhe(r, "rlbTotais");
    TCadeiaLinhas t = Cadeia(tot0);
    t.Par("lQtdItens", "QTD. TOTAL DE ITENS", 7, true, true);
    t.Par("lTotal", "VALOR TOTAL R$", 7, true, true);
    t.Par("lDescontos", "Descontos R$", 7, false, true);
    t.Par("lFrete", "Frete R$", 7, false, true);
    t.Par("lAcrescimos", "Acréscimos R$", 7, false, true);
    t.Par("lCBS", "(+) CBS R$", 7, false, true);
    t.Par("lIBS", "(+) IBS R$", 7, false, true);
    t.Par("lIS", "(+) IS R$", 7, false, true);
    t.Par("lTotalAPagar", "VALOR A PAGAR R$", 7, true, true);
    t.Par("lTitFormaPagto", "FORMA DE PAGAMENTO", 7, true, true).Caption = "Valor Pago";
    TBand& pagamentos = Detalhe(r, "rlbPagamentos");
    report::TSubDetail& sp = r.AddSubDetail(pagamentos);
    sp.NeedData = [this](int rec) {
      if (rec >= n_.pag.Count()) return false;
      numPagto_ = rec;
      return true;
    };
    TBand& pg = sp.AddDetail("rlbPagamento");
    TCadeiaLinhas pc{&pg, t.esquerda, t.largura};
    pg.Height = 0;
    pc.Par("lPagamento", "", 7, false, false);
    pg.BeforePrint = [this](TBand&, bool&) {
      const nfe::TpagCollectionItem& p = n_.pag.Items(numPagto_);
      L(venda_, "lPagamento_r").Caption = c_.ManterDescricaoPagamentos(p);
      L(venda_, "lPagamento").Caption = Moeda(p.vPag);
    };
    TBand& troco = Detalhe(r, "rlbTroco");
    TCadeiaLinhas tc = Cadeia(troco);
    tc.Par("lTroco", "Troco R$", 7, false, true);

    // Access key.
    TBand& ch = Detalhe(r, "rlbChaveDeAcesso");
    TCadeiaLinhas k = Cadeia(ch);
    k.Linha("lTitConsulta", 7, true).Caption = "Consulte pela Chave de Acesso em";
    k.Linha("lURLConsulta", 10, false);
    k.Linha("lChaveDeAcesso", 7, false);
    // Consumer, fiscal message, QR code.
    TBand& co = Detalhe(r, "rlbConsumidor");
    TCadeiaLinhas cs = Cadeia(co);
    cs.Linha("lConsumidor", 7, true);
    cs.Linha("lNomeConsumidor", 7, false);
    cs.Linha("lEnderecoConsumidor", 7, false);
    cs.Linha("lNumeroSerie", 7, true);
    cs.Linha("lProtocolo", 7, false);
    cs.Linha("lDataAutorizacao", 7, false);
    cs.Linha("lContingencia", 7, true);
    TBand& mf = Detalhe(r, "rlbMensagemFiscal");
    TCadeiaLinhas m = Cadeia(mf);
    m.Linha("lCancelada", 7, true);
    m.Linha("lMensagemFiscal", 7, false);
    TBand& qr = Detalhe(r, "rlbQRCode");
    const double recuoQR = 1 * report::kPixelsPerMm;
    report::TImage& img = qr.AddImage("imgQRCode");
    img.Left = recuoQR;
    img.Width = largura_ - 2 * recuoQR;
    img.Height = 137;
    img.Scaled = img.Center = true;
    img.Smooth = false;
    qr.Height = 139;
    TBand& la = Detalhe(r, "rlbQRLateral");
    report::TImage& imgL = la.AddImage("imgQRCodeLateral");
    imgL.Left = recuoQR;
    imgL.Width = 144;
    imgL.Height = 120;
    imgL.Scaled = imgL.Center = true;
    imgL.Smooth = false;
    report::TMemo& lado = Memo(la, "mLateral", recuoQR + 146, 0, std::max(10.0, largura_ - 2 * recuoQR - 146), 120,
                               8, false, THAlign::Center, 0, true, kArialDanfceFortes);
    lado.Font.Size = 6;
    la.Height = 120;
    // Footer.
    TBand& ro = Detalhe(r, "rlbRodape");
    TCadeiaLinhas rc = Cadeia(ro);
    rc.Linha("mObsItens", 7, false);
    rc.Linha("lTributos", 7, false);
    report::TMemo& sis = rc.Linha("lSistema", 6, true, THAlign::Right);
    sis.Font.Italic = true;
    rc.Banda("pGap05", std::max(0, c_.EspacoFinal));

    r.BeforePrint = [this](report::TReport&) { PrepararVenda(); };
  }

  // --- The cancelled receipt --------------------------------------------------------------

  void ConstruirCancelamento() {
    report::TReport& r = cancelamento_;
    TBand& cab = Detalhe(r, "RLSubDetail3");
    TCadeiaLinhas e = Cadeia(cab);
    e.Linha("lNomeFantasiaCanc", 11, true);
    e.Linha("lRazaoSocialCanc", 7, false);
    e.Linha("lEmitCNPJCanc", 7, false);
    e.Linha("lEnderecoCanc", 7, false);
    TBand& r1 = e.Banda("rlbRegra1", 4);
    LinhaH(r1, "rlsRegra1", e.esquerda, 2, e.largura);
    e.Linha("lTitulo1Canc", 7, true).Caption = "DANFE NFC-e - Documento Auxiliar";
    e.Linha("lTitulo2Canc", 7, true).Caption = "da Nota Fiscal Eletrônica para Consumidor Final";
    e.Linha("lTitulo3Canc", 7, true).Caption = "DOCUMENTO CANCELADO";
    TBand& msg = Detalhe(r, "rlbMsgContribuinteCanc");
    TCadeiaLinhas mc = Cadeia(msg);
    TBand& r2 = mc.Banda("rlbRegra2", 4);
    LinhaH(r2, "rlsRegra2", mc.esquerda, 2, mc.largura);
    mc.Linha("lTitMsgContribCanc", 6, true).Caption = "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE";
    mc.Linha("lMsgContribCanc", 7, false);
    TBand& co = Detalhe(r, "rlbConsumidorCanc");
    TCadeiaLinhas cc = Cadeia(co);
    TBand& r3 = cc.Banda("rlbRegra3", 4);
    LinhaH(r3, "rlsRegra3", cc.esquerda, 2, cc.largura);
    cc.Linha("lTitConsumidorCanc", 7, true).Caption = "CONSUMIDOR";
    cc.Linha("lConsumidorCanc", 7, false);
    cc.Linha("lEnderecoConsumidorCanc", 7, false);
    TBand& fi = Detalhe(r, "rlbMensagemFiscalCanc");
    TCadeiaLinhas fc = Cadeia(fi);
    TBand& r4 = fc.Banda("rlbRegra4", 4);
    LinhaH(r4, "rlsRegra4", fc.esquerda, 2, fc.largura);
    fc.Linha("lMsgFiscalCanc", 6, true);
    fc.Linha("lNumeroSerieCanc", 7, false);
    fc.Linha("lEmissaoViaCanc", 7, false);
    TBand& r5 = fc.Banda("rlbRegra5", 4);
    LinhaH(r5, "rlsRegra5", fc.esquerda, 2, fc.largura);
    fc.Linha("lURLConsultaCanc", 10, false);
    fc.Linha("lTitChaveCanc", 7, true).Caption = "CHAVE DE ACESSO";
    fc.Linha("lChaveCanc", 7, false);
    fc.Linha("lCanceladaCanc", 7, true);
    fc.Linha("lXMsgCanc", 7, false);
    TBand& ro = Detalhe(r, "rlbRodapeCanc");
    TCadeiaLinhas rc = Cadeia(ro, 1);
    TBand& r6 = rc.Banda("rlbRegra6", 4);
    LinhaH(r6, "rlsRegra6", rc.esquerda, 2, rc.largura);
    rc.Linha("lTitQRCanc", 7, false).Caption = "Consulta via leitor de QR Code";
    TBand& q = rc.Banda("rlbQRCanc", 139);
    report::TImage& img = q.AddImage("imgQRCodeCanc");
    img.Left = rc.esquerda;
    img.Width = rc.largura;
    img.Height = 137;
    img.Scaled = img.Center = true;
    img.Smooth = false;
    q.Height = 139;
    rc.Linha("lProtocoloCanc", 7, false);
    report::TMemo& sis = rc.Linha("lSistemaCanc", 6, true, THAlign::Right);
    sis.Font.Italic = true;
    rc.Banda("pGap05Canc", std::max(0, c_.EspacoFinal));
    r.BeforePrint = [this](report::TReport&) { PrepararCancelamento(); };
  }

  // --- Filling ----------------------------------------------------------------------------

  bool Modelo55() const { return n_.Ide.modelo == 55; }

  void PrepararVenda() {
    report::TReport& r = venda_;
    numItem_ = numPagto_ = 0;
    const nfe::TNFe& n = n_;
    const nfe::TEmit& e = n.Emit;
    // Issuer and logo.
    report::TImage& logo = I(r, "imgLogo");
    const bool comLogo = dfe::TDFeReportFortes::CarregarLogo(logo, c_.Logo);
    logo.Visible = comLogo;
    if (comLogo && c_.ExpandeLogoMarca) {
      logo.Scaled = false;
      logo.Width = std::max<double>(logo.Width, logo.Picture.Width());
      logo.Height = std::max<double>(logo.Height, logo.Picture.Height());
    }
    if (!comLogo) Banda(r, "rlbsCabecalho").Height = 0;
    if (c_.ImprimeLogoLateral) {
      M(r, "lNomeFantasia").Caption = c_.ImprimeNomeFantasia ? e.xFant : "";
      M(r, "lEmitente").Caption = "CNPJ: " + dfe::FormatarCNPJ(e.CNPJCPF) + " " + e.xNome;
      if (!comLogo) {
        for (const char* nome : {"lNomeFantasia", "lEmitente"}) {
          M(r, nome).Left = 2 * report::kPixelsPerMm;
          M(r, nome).Alignment = THAlign::Center;
        }
      }
    } else {
      Mostrar(r, "lNomeFantasia", c_.ImprimeNomeFantasia ? e.xFant : "");
      Mostrar(r, "lEmitente", "CNPJ: " + dfe::FormatarCNPJ(e.CNPJCPF) + " " + e.xNome);
    }
    Mostrar(r, "lEndereco", EnderecoEmitenteRolo(n));
    M(r, "lEndereco").Alignment = c_.ImprimeLogoLateral && comLogo ? THAlign::Left : THAlign::Center;
    Mostrar(r, "lTitulo", Modelo55() ? "DANFE Simplificado Tipo 2"
                                     : "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA");
    // Contingency and homologation.
    const bool homologacao = n.Ide.tpAmb == dfe::taHomologacao;
    const bool contingencia = n.Ide.tpEmis != dfe::teNormal;
    Banda(r, "rlbMsgDANFe").Visible = homologacao || contingencia;
    std::string m1, m2;
    if (homologacao) {
      m1 = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO";
      m2 = "SEM VALOR FISCAL";
    }
    if (contingencia && rtl::Trim(n.procNFe.nProt).empty()) {
      m1 = m1.empty() ? "EMITIDA EM CONTINGÊNCIA" : m1 + "\nEMITIDA EM CONTINGÊNCIA";
      m2 = m2.empty() ? "Pendente de Autorização" : m2 + "\nPendente de Autorização";
    }
    Mostrar(r, "lMensagem1", m1);
    Mostrar(r, "lMensagem2", m2);
    // Legend, items, gap.
    Banda(r, "rlbLegenda").Visible = !resumido_;
    Banda(r, "rlbGap").Visible = !resumido_;
    report::TLabel& legenda = L(r, "lCabItem");
    legenda.Caption = dfe::TDFeReportFortes::EspacejarTextoGrafico("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total",
                                                                   static_cast<int>(largura_ - 10), legenda.Font);
    report::TMemo& l1 = M(r, "mLinhaItem");
    l1.WordWrap = !(c_.ImprimeEmUmaLinha() || c_.ImprimeEmDuasLinhas());
    L(r, "lLinha2").Width = largura_ - L(r, "lTotalItem").Width;
    // Totals.
    PreencherTotais();
    // Key, consumer, fiscal message, QR code.
    const std::string url = UrlConsultaNFCe(c_, n);
    report::TMemo& lurl = M(r, "lURLConsulta");
    lurl.Caption = url;
    dfe::TDFeReportFortes::DiminuirFonteSeNecessario(lurl, 5);
    report::TMemo& chave = M(r, "lChaveDeAcesso");
    if (n.Ide.tpEmis == dfe::teNormal && n.procNFe.cStat == 0) {
      chave.Caption = Modelo55() ? "NF-E NÃO ENVIADA PARA SEFAZ" : "NFC-E NÃO ENVIADA PARA SEFAZ";
      chave.Font.Color = kVermelho;
    } else {
      chave.Caption = dfe::SepararChaveEmBlocos(Chave(n));
    }
    const TLinhasConsumidor cons = LinhasConsumidor(n);
    const std::string numero = LinhaNumero(n, false);
    const std::string protocolo = rtl::Trim(n.procNFe.nProt).empty() ? "" : "Protocolo de Autorização: " + n.procNFe.nProt;
    const std::string dataAut = protocolo.empty() || n.procNFe.dhRecbto == 0
                                    ? ""
                                    : "Data de Autorização " + DataHora(n.procNFe.dhRecbto);
    const std::string cont = contingencia && rtl::Trim(n.procNFe.nProt).empty()
                                 ? "EMITIDA EM CONTINGÊNCIA\nPendente de Autorização"
                                 : "";
    std::string fiscal;
    if (homologacao) fiscal = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO\nSEM VALOR FISCAL";
    if (!rtl::Trim(n.procNFe.xMsg).empty()) fiscal += (fiscal.empty() ? "" : "\n") + n.procNFe.xMsg;
    const std::string cancelada = c_.Cancelada ? (Modelo55() ? "NF-e CANCELADA" : "NFC-e CANCELADA") : "";
    const bool lateral = c_.ImprimeQRCodeLateral;
    Banda(r, "rlbConsumidor").Visible = !lateral;
    Banda(r, "rlbQRCode").Visible = !lateral;
    Banda(r, "rlbQRLateral").Visible = lateral;
    Mostrar(r, "lCancelada", cancelada);
    Mostrar(r, "lMensagemFiscal", lateral ? "" : fiscal);
    Banda(r, "rlbMensagemFiscal").Visible = true;
    const std::string qr = TextoQRCodeNFCe(c_, n);
    if (!lateral) {
      Mostrar(r, "lConsumidor", cons.linha);
      Mostrar(r, "lNomeConsumidor", cons.nome);
      Mostrar(r, "lEnderecoConsumidor", cons.endereco);
      Mostrar(r, "lNumeroSerie", numero);
      Mostrar(r, "lProtocolo", protocolo);
      Mostrar(r, "lDataAutorizacao", dataAut);
      Mostrar(r, "lContingencia", cont);
      if (!qr.empty()) I(r, "imgQRCode").Picture.LoadQRCode(qr, 1);
    } else {
      std::string lado;
      for (const std::string& s : {cons.linha, cons.nome, cons.endereco, LinhaNumero(n, true), protocolo, dataAut,
                                   cont, fiscal})
        if (!rtl::Trim(s).empty()) lado += (lado.empty() ? "" : "\n") + s;
      report::TMemo& m = M(r, "mLateral");
      m.Caption = lado;
      const double alt = report::TextHeight(lado, m.Font, m.ClientWidth());
      Banda(r, "rlbQRLateral").Height = std::max(120.0, alt);
      if (!qr.empty()) I(r, "imgQRCodeLateral").Picture.LoadQRCode(qr, 1);
    }
    // Footer.
    Mostrar(r, "mObsItens", ObservacoesRolo(c_, n));
    Mostrar(r, "lTributos", LinhaTributosRolo(c_, n));
    Mostrar(r, "lSistema", rtl::Trim(c_.Sistema).empty() ? "Projeto RUVi  " : c_.Sistema + "        ");
  }

  void PreencherTotais() {
    report::TReport& r = venda_;
    const nfe::TNFe& n = n_;
    const nfe::TICMSTot& t = n.Total.ICMSTot;
    auto par = [&](const char* nome, bool mostrar, const std::string& valor) {
      Banda(r, std::string("b") + nome).Visible = mostrar;
      L(r, nome).Caption = valor;
    };
    par("lQtdItens", true, rtl::IntToStrZero(n.Det.Count(), 3));
    par("lTotal", true, Fmt(",0.00", (t.vProd + n.Total.ISSQNtot->vServ).ToDouble()));
    const double desc = c_.CalcularValorDescontoTotal(n);
    par("lDescontos", desc > 0, "-" + Fmt(",0.00", desc));
    par("lFrete", t.vFrete > 0, "+" + Fmt(",0.00", t.vFrete.ToDouble()));
    const double acres = (t.vSeg + t.vOutro).ToDouble();
    par("lAcrescimos", acres > 0, "+" + Fmt(",0.00", acres));
    par("lCBS", Modelo55(), Fmt(",0.00", n.Total.IBSCBSTot->gCBS.vCBS));
    par("lIBS", Modelo55(), Fmt(",0.00", n.Total.IBSCBSTot->gIBS.vIBS));
    par("lIS", Modelo55() && n.Total.ISTot.vIS > 0, Fmt(",0.00", n.Total.ISTot.vIS));
    if (Modelo55())
      par("lTotalAPagar", true, Fmt(",0.00", n.Total.vNFTot));
    else
      par("lTotalAPagar", (t.vFrete + t.vSeg + t.vOutro) > 0 || t.vDesc > 0, Fmt(",0.00", t.vNF.ToDouble()));
    Banda(r, "blTitFormaPagto").Visible = true;
    L(r, "lTitFormaPagto_r").Caption = "FORMA DE PAGAMENTO";
    const double troco = Troco(n, c_);
    Banda(r, "blTroco").Visible = troco > 0;
    L(r, "lTroco").Caption = Fmt(",0.00", troco);
  }

  void PreencherItem() {
    report::TReport& r = venda_;
    const int i = numItem_;
    const nfe::TDetCollectionItem& det = n_.Det.Items(i);
    const nfe::TProd& p = det.Prod;
    const std::string num = rtl::IntToStrZero(det.Prod.nItem > 0 ? det.Prod.nItem : i + 1, 3);
    const std::string cod = c_.ManterCodigo(p.cEAN, p.cProd);
    const std::string qtd = c_.FormatarQuantidade(p.qCom.ToDouble(), false);
    const std::string un = rtl::Trim(p.uCom);
    const std::string vu = c_.FormatarValorUnitario(p.vUnCom);
    const std::string vt = Moeda(p.vProd);
    report::TMemo& l1 = M(r, "mLinhaItem");
    report::TLabel& l2 = L(r, "lLinha2");
    L(r, "lTotalItem").Caption = vt;
    if (c_.ImprimeEmUmaLinha()) {
      l1.Caption = AjustarDescricao(num + " " + cod + " [DesProd] " + qtd + " " + un + " X " + vu + " " + vt, p.xProd,
                                    l1.Font, l1.Width);
    } else if (c_.ImprimeEmDuasLinhas()) {
      l1.Caption = AjustarDescricao(num + " " + cod + " [DesProd]", p.xProd, l1.Font, l1.Width);
      l2.Caption = dfe::TDFeReportFortes::EspacejarTextoGrafico("| " + qtd + "|" + un + " X " + vu + "|",
                                                                static_cast<int>(l2.Width - 10), l2.Font);
    } else {
      std::string t = num + " " + cod + " " + rtl::Trim(p.xProd);
      const std::string inf = c_.ManterinfAdProd(n_, i);
      if (!rtl::Trim(inf).empty()) t += inf;
      l1.Caption = t;
      l2.Caption = dfe::TDFeReportFortes::EspacejarTextoGrafico("| " + qtd + "|" + un + " X " + vu + "|",
                                                                static_cast<int>(l2.Width - 10), l2.Font);
    }
    PreencherAjustes(i);
  }

  // The item's discount, freight and other charges lines; the last one shown carries the
  // net value.
  void PreencherAjustes(int i) {
    report::TReport& r = venda_;
    const nfe::TProd& p = n_.Det.Items(i).Prod;
    const double desconto = c_.CalcularValorDescontoItem(n_, i);
    const double frete = p.vFrete.ToDouble(), outros = (p.vSeg + p.vOutro).ToDouble();
    auto ajuste = [&](const char* nome, bool mostrar, const char* rotulo, const std::string& valor, bool liquido,
                      TValorLiquidoFlag calculo) {
      TBand& b = Banda(r, std::string("rlbAjuste") + nome);
      const bool linha = mostrar && !resumido_ && c_.ImprimeDescAcrescItem;
      L(r, std::string("lRotulo") + nome + "0").Caption = rotulo;
      L(r, std::string("lValor") + nome + "0").Caption = valor;
      L(r, std::string("lRotulo") + nome + "0").Visible = L(r, std::string("lValor") + nome + "0").Visible = linha;
      L(r, std::string("lRotulo") + nome + "1").Visible = linha && liquido;
      L(r, std::string("lValor") + nome + "1").Visible = linha && liquido;
      L(r, std::string("lRotulo") + nome + "1").Caption = "Valor Líquido";
      L(r, std::string("lValor") + nome + "1").Caption = Fmt(",0.00", c_.CalcularValorLiquidoItem(n_, i, calculo));
      b.Height = !linha ? 0 : liquido ? 24 : 12;
    };
    ajuste("Desconto", desconto > 0, "Desconto", Fmt("-,0.00", desconto), frete + outros == 0, TVLDesconto);
    ajuste("Frete", frete > 0, "Frete", Fmt("+,0.00", frete), outros == 0, TVLFrete | TVLDesconto);
    ajuste("Acrescimo", outros > 0, "Acréscimo", Fmt("+,0.00", outros), true,
           TVLFrete | TVLDesconto | TVLOutros | TVLSeguros);
  }

  void PrepararCancelamento() {
    report::TReport& r = cancelamento_;
    const nfe::TNFe& n = n_;
    const nfe::TEmit& e = n.Emit;
    Mostrar(r, "lNomeFantasiaCanc", e.xFant);
    Mostrar(r, "lRazaoSocialCanc", e.xNome);
    Mostrar(r, "lEmitCNPJCanc", "CNPJ:" + e.CNPJCPF + (e.IE.empty() ? "" : " IE:" + e.IE) +
                                    (e.IM.empty() ? "" : " IM:" + e.IM));
    Mostrar(r, "lEnderecoCanc", EnderecoEmitenteRolo(n));
    const std::string infCpl = TrocarQuebra(n.InfAdic.infCpl, c_.CaractereQuebraDeLinha(), "\r");
    Banda(r, "rlbMsgContribuinteCanc").Visible = !n.InfAdic.infCpl.empty();
    M(r, "lMsgContribCanc").Caption = infCpl;
    const TLinhasConsumidor cons = LinhasConsumidor(n);
    std::string consumidor = "CONSUMIDOR NÃO IDENTIFICADO";
    const std::string doc = rtl::Trim(n.Dest.CNPJCPF);
    if (!n.Dest.idEstrangeiro.empty())
      consumidor = "CONSUMIDOR ID Estrangeiro: " + n.Dest.idEstrangeiro + " " + n.Dest.xNome;
    else if (!doc.empty())
      consumidor = (doc.size() < 12 ? "CONSUMIDOR CPF: " + dfe::FormatarCPF(doc) : "CONSUMIDOR CNPJ: " + dfe::FormatarCNPJ(doc)) +
                   "\n " + n.Dest.xNome;
    Mostrar(r, "lConsumidorCanc", consumidor);
    Mostrar(r, "lEnderecoConsumidorCanc", cons.endereco);
    std::string primeira;
    if (n.Ide.tpAmb == dfe::taHomologacao)
      primeira = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    else if (n.Ide.tpEmis != dfe::teNormal)
      primeira = "EMITIDA EM CONTINGÊNCIA";
    Mostrar(r, "lMsgFiscalCanc", primeira);
    Mostrar(r, "lNumeroSerieCanc", "Número " + NumeroNFCe(n, c_.FormatarNumeroDocumento) + " - Série " +
                                       rtl::IntToStrZero(n.Ide.serie, 3));
    Mostrar(r, "lEmissaoViaCanc", "Emissão " + DataHora(n.Ide.dEmi) + " - " +
                                      (c_.ViaConsumidor ? "Via Consumidor" : "Via Estabelecimento"));
    report::TMemo& url = M(r, "lURLConsultaCanc");
    url.Caption = "Consulte pela Chave de Acesso em " + UrlConsultaNFCe(c_, n);
    dfe::TDFeReportFortes::DiminuirFonteSeNecessario(url, 5);
    report::TMemo& chave = M(r, "lChaveCanc");
    if (n.procNFe.cStat == 0) {
      chave.Caption = "NFC-E NÃO ENVIADA PARA SEFAZ";
      chave.Font.Color = kVermelho;
    } else {
      chave.Caption = dfe::SepararChaveEmBlocos(Chave(n));
    }
    Mostrar(r, "lCanceladaCanc", c_.Cancelada ? "NFC-e CANCELADA" : "");
    Mostrar(r, "lXMsgCanc", n.procNFe.xMsg);
    const std::string qr = TextoQRCodeNFCe(c_, n);
    if (!qr.empty()) I(r, "imgQRCodeCanc").Picture.LoadQRCode(qr, 1);
    Mostrar(r, "lProtocoloCanc", "Protocolo de Autorização: " + n.procNFe.nProt + " " +
                                     (n.procNFe.dhRecbto != 0 ? DataHora(n.procNFe.dhRecbto) : ""));
    Mostrar(r, "lSistemaCanc", rtl::Trim(c_.Sistema).empty() ? "Projeto RUVi" : c_.Sistema + "        ");
  }

  // --- Texts ------------------------------------------------------------------------------

  std::string LinhaNumero(const nfe::TNFe& n, bool dividida) const {
    const std::string rotulo = Modelo55() ? "NF-e nº " : "NFC-e nº ";
    const std::string numero = NumeroNFCe(n, c_.FormatarNumeroDocumento);
    const std::string serie = rtl::IntToStrZero(n.Ide.serie, 3);
    std::string via;
    if (rtl::Trim(n.procNFe.nProt).empty())
      via = std::string(" Via ") + (c_.ViaConsumidor ? "Consumidor" : (Modelo55() ? "do Estabelecimento" : "Empresa"));
    if (dividida) return rotulo + numero + " \nSérie " + serie + " \n" + DataHora(n.Ide.dEmi) + "\n" + via;
    return rotulo + numero + " Série " + serie + " " + DataHora(n.Ide.dEmi) + via;
  }

  // Cuts or pads the description so that the whole line is just as wide as its room less 40.
  static std::string AjustarDescricao(const std::string& modelo, const std::string& xProd, const report::TFont& fonte,
                                      double largura) {
    if (largura - 40 <= 0) return "";
    const std::string d = rtl::Trim(xProd);
    std::string linha;
    for (int k = 10; k < 400; ++k) {
      const std::string parte = rtl::UTF8Length(d) >= k ? rtl::UTF8Copy(d, 1, k) : rtl::PadRight(d, k);
      linha = rtl::StringReplace(modelo, "[DesProd]", parte, rtl::rfReplaceAll);
      if (report::TextWidth(linha, fonte) >= largura - 40) break;
    }
    return linha;
  }

  TRUViNFeDANFCeFortes& c_;
  const nfe::TNFe& n_;
  bool resumido_;
  double largura_ = 0;
  int numItem_ = 0, numPagto_ = 0;
  report::TReport venda_, cancelamento_;
};

}  // namespace

// --- The component -----------------------------------------------------------------------------

TRUViNFeDANFCeFortes::TRUViNFeDANFCeFortes() {
  FonteLinhaItem.Name = "Lucida Console";
  FonteLinhaItem.Size = 7;
}

double TRUViNFeDANFCeFortes::LarguraPapelMm() const {
  return std::round(LarguraBobina / (96.0 / 25.4));
}

const nfe::TNFe& TRUViNFeDANFCeFortes::Escolher(const nfe::TNFe* ANFe) const {
  return NotaDaImpressao(*this, ANFe);
}

std::string TRUViNFeDANFCeFortes::NomeArquivo(const nfe::TNFe& ANFe) {
  std::string nome = rtl::Trim(NomeDocumento());
  if (nome.empty()) nome = Chave(ANFe) + "-nfe.pdf";
  if (!rtl::ExtractFilePath(nome).empty()) return nome;
  return rtl::IncludeTrailingPathDelimiter(PathPDF()) + nome;
}

void TRUViNFeDANFCeFortes::Imprimir(const nfe::TNFe& ANFe, bool cancelado, bool resumido,
                                    TRUViNFeDANFCeFiltro filtro, rtl::TStream* AStream) {
  fpNFe_ = &ANFe;
  TFormRolo form(*this, ANFe, resumido);
  report::TReport& r = cancelado ? form.Cancelamento() : form.Venda();
  dfe::TDFeReportFortes::AjustarReport(r, *this);
  r.Title = !NomeDocumento().empty() ? NomeDocumento()
                                     : Chave(ANFe) + (cancelado ? "-cancelado" : "") + "-nfe.xml";
  report::TPdfOptions pdf;
  pdf.Creator = "Projeto RUVi";
  pdf.Title = r.Title;
  if (filtro == fiNenhum) {
    report::TPreparedPages& p = r.Prepare();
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
  if (AStream != nullptr) {
    p.SaveToPDF(*AStream, pdf);
    return;
  }
  const std::string arquivo = NomeArquivo(ANFe);
  const std::string pasta = rtl::ExtractFilePath(arquivo);
  if (!pasta.empty() && !rtl::ForceDirectories(pasta))
    throw dfe::ERUViDFeException("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  if (filtro == fiHTML)
    rtl::WriteFileBytes(arquivo, p.ToHTML(r.Title));
  else
    p.SaveToPDF(arquivo, pdf);
  SetArquivoPDF(arquivo);
}

void TRUViNFeDANFCeFortes::ImprimirDANFE(const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), false, false, fiNenhum, nullptr);
}

void TRUViNFeDANFCeFortes::ImprimirDANFEResumido(const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), false, true, fiNenhum, nullptr);
}

void TRUViNFeDANFCeFortes::ImprimirDANFECancelado(const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), true, true, fiNenhum, nullptr);
}

void TRUViNFeDANFCeFortes::PdfDeCadaNota(bool cancelado, bool resumido) {
  ParaCadaNotaCarregada(*this, [&](const nfe::TNFe& n) { Imprimir(n, cancelado, resumido, fiPDF, nullptr); });
}

void TRUViNFeDANFCeFortes::ImprimirDANFEPDF(const nfe::TNFe* ANFe) {
  if (RUViNFe() == nullptr) throw nfe::ERUViNFeException("Componente RUViNFe não atribuído");
  SetArquivoPDF("");
  if (ANFe == nullptr) {
    PdfDeCadaNota(false, false);
    return;
  }
  Imprimir(*ANFe, false, false, fiPDF, nullptr);
}

void TRUViNFeDANFCeFortes::ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), false, false, fiPDF, &AStream);
}

void TRUViNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), false, true, fiPDF, nullptr);
}

void TRUViNFeDANFCeFortes::ImprimirDANFEResumidoPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), false, true, fiPDF, &AStream);
}

void TRUViNFeDANFCeFortes::ImprimirEVENTO(const nfe::TNFe* ANFe) { ImprimirDANFECancelado(ANFe); }

void TRUViNFeDANFCeFortes::ImprimirEVENTOPDF(const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), true, true, fiPDF, nullptr);
}

void TRUViNFeDANFCeFortes::ImprimirEVENTOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  Imprimir(Escolher(ANFe), true, true, fiPDF, &AStream);
}

}  // namespace printing
