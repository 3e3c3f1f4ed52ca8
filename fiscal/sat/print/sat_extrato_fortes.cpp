#include "fiscal/sat/print/sat_extrato_fortes.h"

#include <algorithm>
#include <cmath>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "platform/report/print.h"
#include "platform/report/report.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

using report::TBand;
using report::TBandType;
using report::THAlign;

double D(const rtl::Currency& c) { return c.ToDouble(); }
// The form's sizes are character heights in pixels; the engine takes points.
double Pt(double px) { return px * 0.75; }

std::string ChaveTitulo(const std::string& id) {
  return rtl::StringReplace(dfe::SepararChaveEmBlocos(id), " ", "_", rtl::rfReplaceAll);
}

// One print's report, built from the documents at hand.
class TFormulario {
public:
  TFormulario(TRUViSATExtratoFortes& e, TCFe& cfe, TCFeCanc* canc, bool resumido)
      : e_(e), cfe_(cfe), canc_(canc), resumido_(resumido) {
    r_.Page = report::TPageSetup::Sized(e.LarguraPapelMm(), canc ? 300 : 400);
    r_.Page.UnlimitedHeight = e.FormularioContinuo;
    r_.ShowProgress = e.MostraStatus;
    dfe::TDFeReportFortes::AjustarMargem(r_, e);
    largura_ = std::max(40.0, e.LarguraPapelMm() * report::kPixelsPerMm -
                                  (e.MargemEsquerda + e.MargemDireita) * report::kPixelsPerMm);
    if (e.LogoVisible) {
      if (!e.Logo.empty() && rtl::FileExists(e.Logo)) {
        try {
          logo_.LoadFromFile(e.Logo);
        } catch (const rtl::Exception&) {
          logo_.Clear();  // an unreadable logo file falls back to PictureLogo
        }
      }
      if (logo_.Empty() && !e.PictureLogo.empty()) {
        try {
          logo_.LoadFromBytes(e.PictureLogo);
        } catch (const rtl::Exception&) {
          logo_.Clear();
        }
      }
    }
  }

  report::TReport& Venda() {
    Emitente();
    Numero("000000", rtl::PadLeft(std::to_string(cfe_.ide.nCFe), 6, '0'));
    Teste();
    if (!e_.ImprimeQRCodeLateral &&
        (!rtl::Trim(cfe_.Dest.CNPJCPF).empty() || e_.ImprimeCPFNaoInformado)) {
      Pontilhado();
      Linha("CPF/CNPJ Consumidor: " + Documento(cfe_.Dest.CNPJCPF), 9, false, THAlign::Center);
      if (!rtl::Trim(cfe_.Dest.xNome).empty())
        Linha("Razão Social/Nome: " + cfe_.Dest.xNome, 9, false, THAlign::Center);
      Pontilhado();
    }
    if (!resumido_) {
      Linha("#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$", 9, false, THAlign::Center);
      Pontilhado();
      Itens();
    }
    Totais();
    for (int i = 0; i < cfe_.Pagto.Count(); ++i)
      Par(dfe::CMPToDescricao(cfe_.Pagto.Items(i).cMP), FormatarMascara(D(cfe_.Pagto.Items(i).vMP)), 11, false);
    if (D(cfe_.Pagto.vTroco) > 0) Par("Troco R$", FormatarMascara(D(cfe_.Pagto.vTroco)), 13, false);
    std::vector<std::string> obs;
    if (cfe_.Emit.cRegTrib == dfe::RTSimplesNacional)
      obs.push_back("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
    for (int i = 0; i < cfe_.obsFisco.Count(); ++i)
      obs.push_back(cfe_.obsFisco.Items(i).xCampo + "-" + cfe_.obsFisco.Items(i).xTexto);
    for (const std::string& o : obs) Linha(o, 9, false, THAlign::Left);
    Entrega();
    ObsContribuinte();
    Rodape(cfe_.ide.nserieSAT, cfe_.ide.dEmi() + cfe_.ide.hEmi(), cfe_.infCFe.ID, QR(cfe_), true);
    Final();
    return r_;
  }

  report::TReport& Cancelamento() {
    Emitente();
    Numero("000000", std::to_string(canc_->ide.nCFe));
    Linha("CANCELAMENTO", 11, true, THAlign::Center);
    Teste();
    Linha("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO", 9, true, THAlign::Center);
    if (!e_.ImprimeQRCodeLateral && (!rtl::Trim(cfe_.Dest.CNPJCPF).empty() || e_.ImprimeCPFNaoInformado))
      Linha("CPF/CNPJ Consumidor: " + Documento(cfe_.Dest.CNPJCPF), 9, false, THAlign::Center);
    Par("TOTAL R$   ", FormatarMascara(D(cfe_.Total.vCFe)), 11, true);
    Rodape(cfe_.ide.nserieSAT, cfe_.ide.dEmi() + cfe_.ide.hEmi(), cfe_.infCFe.ID, QR(cfe_), true);
    Pontilhado();
    Linha("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO", 8, true, THAlign::Center);
    const rtl::TDateTime momento = canc_->ide.dEmi() + canc_->ide.hEmi();
    const std::string qr = e_.CalcularConteudoQRCode(canc_->infCFe.ID, momento, D(canc_->Total.vCFe),
                                                     canc_->Dest.CNPJCPF, canc_->ide.assinaturaQRCODE);
    Rodape(canc_->ide.nserieSAT, momento, canc_->infCFe.ID, qr, false);
    Final();
    return r_;
  }

private:
  TBand& Banda(double altura = 0) {
    TBand& b = r_.AddBand(TBandType::Detail, "b" + std::to_string(++n_));
    b.Height = altura;
    return b;
  }

  report::TMemo& Linha(const std::string& texto, double px, bool negrito, THAlign alinhamento,
                       const char* fonte = "Arial") {
    TBand& b = Banda(px * 1.4);
    report::TMemo& m = b.AddMemo("m" + std::to_string(n_));
    m.Width = largura_;
    m.Height = px * 1.4;
    m.AutoStretch = true;
    m.Caption = texto;
    m.Font.Name = fonte;
    m.Font.Size = Pt(px);
    m.Font.Bold = negrito;
    m.Alignment = alinhamento;
    return m;
  }

  void Par(const std::string& rotulo, const std::string& valor, double px, bool negrito) {
    TBand& b = Banda(px * 1.4);
    report::TLabel& l = b.AddLabel("l" + std::to_string(n_));
    l.Width = largura_ * 0.7;
    l.Height = px * 1.4;
    l.Caption = rotulo;
    l.Font.Size = Pt(px);
    l.Font.Bold = negrito;
    report::TLabel& v = b.AddLabel("v" + std::to_string(n_));
    v.Left = largura_ * 0.7;
    v.Width = largura_ * 0.3;
    v.Height = px * 1.4;
    v.Caption = valor;
    v.Font.Size = Pt(px);
    v.Font.Bold = negrito;
    v.Alignment = THAlign::Right;
  }

  void Pontilhado() {
    TBand& b = Banda(6);
    report::TShape& s = b.AddShape("s" + std::to_string(n_));
    s.Kind = report::TShape::TKind::HorizontalLine;
    s.Width = largura_;
    s.Height = 6;
    s.Dotted = true;
  }

  void Espaco(double px) { Banda(px); }

  std::string Documento(const std::string& doc) const {
    return rtl::Trim(doc).empty() ? "CONSUMIDOR NÃO IDENTIFICADO" : FormatarCPFCNPJCFe(doc);
  }

  std::string QR(const TCFe& c) const {
    return e_.CalcularConteudoQRCode(c.infCFe.ID, c.ide.dEmi() + c.ide.hEmi(), D(c.Total.vCFe),
                                     c.Dest.CNPJCPF, c.ide.assinaturaQRCODE);
  }

  void Emitente() {
    if (!logo_.Empty()) {
      TBand& b = Banda(e_.LogoHeigth);
      report::TImage& i = b.AddImage("logo");
      i.Picture = logo_;
      i.Width = e_.LogoWidth;
      i.Height = e_.LogoHeigth;
      i.Left = e_.ImprimeLogoLateral ? 0 : (largura_ - e_.LogoWidth) / 2;
      i.Stretch = e_.LogoStretch;
      i.Scaled = !e_.LogoStretch;
      i.Center = e_.LogoCenter;
    }
    const TEmit& em = cfe_.Emit;
    Linha(em.xFant, 16, true, THAlign::Center);
    Linha(em.xNome, 9, false, THAlign::Center);
    const TenderEmit& a = em.EnderEmit;
    std::string end = a.xLgr;
    if (!a.nro.empty()) end += ", " + a.nro;
    if (!a.xCpl.empty()) end += " - " + a.xCpl;
    end += "\n";
    if (!a.xBairro.empty()) end += a.xBairro;
    if (!a.xMun.empty()) end += " - " + a.xMun;
    if (a.CEP != 0) end += " - " + FormatarCEPCFe(a.CEP);
    Linha(end, 9, false, THAlign::Center);
    std::string docs = "CNPJ:" + em.CNPJ;
    if (!em.IE.empty()) docs += " IE:" + em.IE;
    if (!em.IM.empty()) docs += " IM:" + em.IM;
    report::TMemo& m = Linha(docs, 11, false, THAlign::Center);
    m.AutoStretch = false;
    m.WordWrap = false;
    dfe::TDFeReportFortes::DiminuirFonteSeNecessario(m, 6);
  }

  void Numero(const std::string& teste, const std::string& numero) {
    Espaco(7);
    const std::string n = cfe_.ide.tpAmb == dfe::taHomologacao ? teste : numero;
    report::TMemo& m = Linha(rtl::StringReplace("EXTRATO N° <NUMERO> do CUPOM FISCAL ELETRÔNICO - SAT",
                                                "<NUMERO>", n, rtl::rfReplaceAll),
                             9, true, THAlign::Center);
    m.AutoStretch = false;
    m.WordWrap = false;
    dfe::TDFeReportFortes::DiminuirFonteSeNecessario(m, 6);
    Espaco(7);
  }

  void Teste() {
    if (cfe_.ide.tpAmb != dfe::taHomologacao) return;
    Linha("= T E S T E =", 11, true, THAlign::Center);
    Espaco(9);
    for (int i = 0; i < 3; ++i) Linha(std::string(45, '>'), 9, false, THAlign::Center);
    Espaco(9);
  }

  void Itens() {
    const auto& casas = e_.CasasDecimais();
    report::TFont fonte;
    fonte.Size = Pt(9);
    const double larguraMemo = largura_ - 18 - 44;
    int colunas = 1;
    while (report::TextWidth(std::string(static_cast<std::size_t>(colunas), '*'), fonte) < larguraMemo) ++colunas;
    colunas = std::max(1, colunas - 1);
    for (int i = 0; i < cfe_.Det.Count(); ++i) {
      const TDetCollectionItem& d = cfe_.Det.Items(i);
      const TProd& p = d.Prod;
      const std::string codigo =
          !rtl::Trim(p.cEAN).empty() && e_.ImprimeCodigoEan ? rtl::Trim(p.cEAN) : rtl::Trim(p.cProd);
      const std::string qtd = e_.FormatarQuantidade(p.qCom, false);
      const std::string vun = FormatarMascara(p.vUnCom, p.EhCombustivel ? ",0.000" : casas.MaskvUnCom);
      const double trib = D(d.Imposto.vItem12741);
      const std::string imp = trib > 0 ? " (" + FormatarMascara(trib) + ") " : "";
      std::string texto;
      if (e_.ImprimeEmUmaLinha) {
        std::string linha = codigo + " [DesProd] " + qtd + " " + rtl::Trim(p.uCom) + " X " + vun + imp;
        const int resto = colunas - Caracteres(linha) + 9;
        linha = rtl::StringReplace(linha, "[DesProd]", PreencherDireita(rtl::Trim(p.xProd), std::max(0, resto)), rtl::rfReplaceAll);
        texto = linha;
      } else {
        texto = codigo + " " + rtl::Trim(p.xProd);
        if (!rtl::Trim(d.infAdProd).empty()) texto += "-" + rtl::StringReplace(d.infAdProd, ";", "\n", rtl::rfReplaceAll);
        texto += "\n" + EspacarColunas(qtd + "|" + rtl::Trim(p.uCom) + " X " + vun + "|" + imp + "||", colunas);
      }
      const double altura = report::TextHeight(texto, fonte, larguraMemo) + 2;
      TBand& b = Banda(altura);
      report::TLabel& n = b.AddLabel("n" + std::to_string(n_));
      n.Width = 18;
      n.Height = 12;
      n.Caption = rtl::PadLeft(std::to_string(d.nItem), 3, '0');
      n.Font = fonte;
      report::TMemo& m = b.AddMemo("i" + std::to_string(n_));
      m.Left = 18;
      m.Width = larguraMemo;
      m.Height = altura;
      m.AutoStretch = true;
      m.Caption = texto;
      m.Font = fonte;
      report::TLabel& t = b.AddLabel("t" + std::to_string(n_));
      t.Left = largura_ - 44;
      t.Top = std::max(0.0, altura - 12);
      t.Width = 44;
      t.Height = 12;
      t.Caption = FormatarMascara(D(p.vProd));
      t.Font = fonte;
      t.Alignment = THAlign::Right;
      bool ajuste = false;
      auto par = [&](const char* rotulo, double v, const char* sinal) {
        Par(rotulo, sinal + FormatarMascara(v), 9, false);
        ajuste = true;
      };
      if (e_.ImprimeDescAcrescItem) {
        if (D(p.vDesc) > 0) par("desconto sobre item", D(p.vDesc), "-");
        if (D(p.vOutro) > 0) par("acréscimo sobre item", D(p.vOutro), "+");
        if (D(p.vRatDesc) > 0) par("rateio de desconto sobre subtotal", D(p.vRatDesc), "-");
        if (D(p.vRatAcr) > 0) par("rateio de acréscimo sobre subtotal", D(p.vRatAcr), "+");
      }
      if (D(d.Imposto.ISSQN.vDeducISSQN) > 0) {
        par("Dedução para ISSQN", D(d.Imposto.ISSQN.vDeducISSQN), "-");
        par("Base de cálculo ISSQN", D(d.Imposto.ISSQN.vBC), "");
      }
      if (ajuste && i < cfe_.Det.Count() - 1) Espaco(6);
    }
    Espaco(7);
  }

  void Totais() {
    const double dif = D(cfe_.Total.ICMSTot.vOutro) - D(cfe_.Total.ICMSTot.vDesc);
    const double descSub = D(cfe_.Total.DescAcrEntr.vDescSubtot);
    const double acresSub = D(cfe_.Total.DescAcrEntr.vAcresSubtot);
    if (dif != 0 || descSub != 0 || acresSub != 0)
      Par("Total Bruto de Itens", FormatarMascara(D(cfe_.Total.ICMSTot.vProd)), 11, false);
    if (dif != 0)
      Par("Total de descontos / acréscimos sobre item",
          std::string(dif >= 0 ? "+" : "-") + FormatarMascara(std::fabs(dif)), 11, false);
    if (descSub > 0) Par("Desconto sobre subtotal", "-" + FormatarMascara(descSub), 11, false);
    if (acresSub > 0) Par("Acréscimo sobre subtotal", "+" + FormatarMascara(acresSub), 11, false);
    Par("TOTAL R$", FormatarMascara(D(cfe_.Total.vCFe)), 13, true);
    Espaco(6);
  }

  void Entrega() {
    const TEntrega& en = cfe_.Entrega;
    if (rtl::Trim(en.xLgr + en.nro + en.xCpl + en.xBairro + en.xMun).empty()) return;
    std::string t = "ENDEREÇO DE ENTREGA: " + en.xLgr;
    if (!en.nro.empty()) t += ", " + en.nro;
    if (!en.xCpl.empty()) t += " " + en.xCpl;
    if (!en.xBairro.empty()) t += " " + en.xBairro;
    if (!en.xMun.empty()) t += " " + en.xMun + "-" + en.UF;
    Espaco(6);
    Linha(t, 9, false, THAlign::Left);
  }

  void ObsContribuinte() {
    const double lei = D(cfe_.Total.vCFeLei12741);
    if (cfe_.InfAdic.infCpl.empty() && !(e_.ImprimeMsgOlhoNoImposto && lei > 0)) return;
    Espaco(6);
    Linha("OBSERVAÇÕES DO CONTRIBUINTE", 9, false, THAlign::Left);
    if (!cfe_.InfAdic.infCpl.empty())
      Linha(rtl::StringReplace(cfe_.InfAdic.infCpl, ";", "\n", rtl::rfReplaceAll), 9, true, THAlign::Left, "Courier New");
    if (lei > 0) {
      Par("Valor aproximado dos Tributos deste Cupom", FormatarMascara(lei), 9, true);
      Linha("(Conforme Lei Fed. 12.741/2012)", 9, true, THAlign::Left);
    }
    if (!resumido_) Linha("* Valor Aproximado dos Tributos dos Itens", 9, false, THAlign::Left);
  }

  void Rodape(int serie, rtl::TDateTime momento, const std::string& id, const std::string& qr,
              bool consumidor) {
    const bool lateral = e_.ImprimeQRCodeLateral;
    if (!lateral) {
      Linha("SAT N°: " + FormatarSerieSAT(serie), 11, true, THAlign::Center);
      Linha(FormatarDataHoraCFe(momento), 9, false, THAlign::Center);
    }
    Linha(dfe::SepararChaveEmBlocos(id), 9, false, THAlign::Center);
    for (int metade = 0; metade < 2; ++metade) {
      TBand& b = Banda(30);
      report::TBarcode& bc = b.AddBarcode("bc" + std::to_string(n_));
      bc.Kind = report::TBarcode::TKind::Code128C;
      bc.Caption = id.size() > static_cast<std::size_t>(metade * 22)
                       ? id.substr(static_cast<std::size_t>(metade * 22), 22)
                       : std::string();
      bc.Left = 1 * report::kPixelsPerMm;
      bc.Width = largura_ - 2 * report::kPixelsPerMm;
      bc.Top = 2;
      bc.Height = 26;
      bc.Margin = 8;
    }
    Espaco(9);
    TBand& b = Banda(135);
    const double lado = lateral ? largura_ / 2 : largura_;
    if (e_.ImprimeQRCode) {
      report::TQRCode& q = b.AddQRCode("qr" + std::to_string(n_));
      q.Width = lado;
      q.Height = 135;
      q.Data = qr;  // the content's own bytes, with no byte-order mark
      q.QuietZone = 1;
    }
    if (lateral) {
      std::string texto;
      const std::string doc = rtl::Trim(cfe_.Dest.CNPJCPF);
      std::string nome = rtl::Trim(cfe_.Dest.xNome);
      if (nome.empty() && e_.ImprimeCPFNaoInformado && doc.empty()) nome = "CONSUMIDOR NÃO IDENTIFICADO";
      if (consumidor) {
        const std::string t = !doc.empty() ? FormatarCPFCNPJCFe(doc) + (nome.empty() ? "" : " - " + nome) : nome;
        if (!t.empty()) texto += "Consumidor\n" + t + "\n\n";
      }
      texto += "N° Série SAT " + FormatarSerieSAT(serie) + "\n" + FormatarDataHoraCFe(momento);
      if (consumidor && !e_.MsgAppQRCode.empty()) texto += "\n\n" + e_.MsgAppQRCode;
      report::TMemo& m = b.AddMemo("lat" + std::to_string(n_));
      m.Left = lado + 2 * report::kPixelsPerMm;
      m.Width = lado - 2 * report::kPixelsPerMm;
      m.Height = 135;
      m.Caption = texto;
      m.Font.Size = Pt(7);
    } else if (consumidor && !e_.MsgAppQRCode.empty()) {
      Linha(e_.MsgAppQRCode, 9, false, THAlign::Center);
    }
  }

  void Final() {
    std::string sw;
    if (!e_.Sistema.empty()) sw += e_.Sistema;
    if (!e_.Site.empty()) sw += (sw.empty() ? "" : "\n") + e_.Site;
    if (!sw.empty()) Linha(sw, 8, false, THAlign::Center, "Courier New");
    Banda(e_.EspacoFinal);
    Pontilhado();
  }

  TRUViSATExtratoFortes& e_;
  TCFe& cfe_;
  TCFeCanc* canc_;
  bool resumido_;
  report::TReport r_;
  report::TPicture logo_;
  double largura_ = 280;
  int n_ = 0;
};

}  // namespace

double TRUViSATExtratoFortes::LarguraPapelMm() const {
  return std::round(LarguraBobina / (96.0 / 25.4));
}

std::string TRUViSATExtratoFortes::Titulo() const {
  if (layout_ == lCancelamento && cfeCanc_) return "CFeCan-" + ChaveTitulo(cfeCanc_->infCFe.ID);
  return "CFe-" + (cfe_ ? ChaveTitulo(cfe_->infCFe.ID) : std::string());
}

void TRUViSATExtratoFortes::ExecutarRelatorio() {
  struct TLimpa {
    rtl::TStream*& s;
    ~TLimpa() { s = nullptr; }
  } limpa{stream_};
  TFormulario form(*this, *cfe_, layout_ == lCancelamento ? cfeCanc_ : nullptr, layout_ == lResumido);
  report::TReport& r = layout_ == lCancelamento ? form.Cancelamento() : form.Venda();
  r.Title = Titulo();
  dfe::TDFeReportFortes::AjustarReport(r, *this);
  report::TPdfOptions pdf;
  pdf.Title = r.Title;
  if (Filtro == fiNenhum && !stream_) {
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
  report::TPreparedPages& p = r.Prepare();
  if (stream_) {
    p.SaveToPDF(*stream_, pdf);
    return;
  }
  if (Filtro != fiPDF && Filtro != fiHTML) return;
  std::string nome = rtl::Trim(NomeDocumento());
  if (nome.empty()) nome = r.Title;
  if (rtl::ExtractFilePath(nome).empty()) nome = rtl::IncludeTrailingPathDelimiter(PathPDF()) + nome;
  nome = rtl::ChangeFileExt(nome, Filtro == fiPDF ? ".pdf" : ".html");
  const std::string pasta = rtl::ExtractFilePath(nome);
  if (!pasta.empty() && !rtl::DirectoryExists(pasta) && !rtl::ForceDirectories(pasta))
    throw dfe::ERUViDFeException("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  if (Filtro == fiHTML)
    rtl::WriteFileBytes(nome, p.ToHTML(r.Title));
  else
    p.SaveToPDF(nome, pdf);
  SetArquivoPDF(nome);
}

void TRUViSATExtratoFortes::ImprimirExtrato(TCFe* ACFe) {
  TRUViSATExtratoClass::ImprimirExtrato(ACFe);
  ExecutarRelatorio();
}
void TRUViSATExtratoFortes::ImprimirExtratoResumido(TCFe* ACFe) {
  TRUViSATExtratoClass::ImprimirExtratoResumido(ACFe);
  ExecutarRelatorio();
}
void TRUViSATExtratoFortes::ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc) {
  TRUViSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
  ExecutarRelatorio();
}
void TRUViSATExtratoFortes::ImprimirExtrato(rtl::TStream& AStream, TCFe* ACFe) {
  TRUViSATExtratoClass::ImprimirExtrato(AStream, ACFe);
  ExecutarRelatorio();
}
void TRUViSATExtratoFortes::ImprimirExtratoResumido(rtl::TStream& AStream, TCFe* ACFe) {
  TRUViSATExtratoClass::ImprimirExtratoResumido(AStream, ACFe);
  ExecutarRelatorio();
}
void TRUViSATExtratoFortes::ImprimirExtratoCancelamento(rtl::TStream& AStream, TCFe* ACFe,
                                                        TCFeCanc* ACFeCanc) {
  TRUViSATExtratoClass::ImprimirExtratoCancelamento(AStream, ACFe, ACFeCanc);
  ExecutarRelatorio();
}

}  // namespace sat
