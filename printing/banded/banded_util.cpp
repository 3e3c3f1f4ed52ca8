#include "printing/banded/banded_internal.h"

#include <cmath>
#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/strings.h"

namespace printing::banded {

report::TFont FontePx(const std::string& nome, double px, bool negrito) {
  report::TFont f;
  f.Name = nome;
  f.Size = PxParaPt(px);
  f.Bold = negrito;
  return f;
}

report::TLabel& Rotulo(report::TBand& b, const std::string& nome, double l, double t, double w,
                       double h, const std::string& texto, double px, bool negrito, THAlign al,
                       int tag, const std::string& fonte) {
  report::TLabel& r = b.AddLabel(nome);
  r.Left = l;
  r.Top = t;
  r.Width = w;
  r.Height = h;
  r.Caption = texto;
  r.Font = FontePx(fonte, px, negrito);
  r.Alignment = al;
  r.Tag = tag;
  r.Padding = 0;
  return r;
}

report::TMemo& Memo(report::TBand& b, const std::string& nome, double l, double t, double w,
                    double h, double px, bool negrito, THAlign al, int tag, bool cresce,
                    const std::string& fonte) {
  report::TMemo& m = b.AddMemo(nome);
  m.Left = l;
  m.Top = t;
  m.Width = w;
  m.Height = h;
  m.Font = FontePx(fonte, px, negrito);
  m.Alignment = al;
  m.Tag = tag;
  m.AutoStretch = cresce;
  m.Padding = 0;
  return m;
}

namespace {

template <class T>
T& Posicionar(T& c, double l, double t, double w, double h) {
  c.Left = l;
  c.Top = t;
  c.Width = w;
  c.Height = h;
  return c;
}

}  // namespace

report::TImage& Imagem(report::TBand& b, const std::string& nome, double l, double t, double w, double h) {
  return Posicionar(b.AddImage(nome), l, t, w, h);
}

report::TBarcode& CodigoBarras(report::TBand& b, const std::string& nome, double l, double t, double w,
                               double h) {
  return Posicionar(b.AddBarcode(nome), l, t, w, h);
}

report::TSystemInfo& Folha(report::TBand& b, const std::string& nome, double l, double t, double w, double h,
                           double px, const std::string& formato) {
  report::TSystemInfo& f = Posicionar(b.AddSystemInfo(nome), l, t, w, h);
  f.Padding = 0;
  f.Font = FontePx("Arial", px);
  f.Alignment = THAlign::Right;
  f.Format = formato;
  return f;
}

report::TShape& Caixa(report::TBand& b, const std::string& nome, double l, double t, double w,
                      double h) {
  report::TShape& s = b.AddShape(nome);
  s.Kind = report::TShape::TKind::Rectangle;
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = h;
  return s;
}

report::TShape& Faixa(report::TBand& b, const std::string& nome, double l, double t, double w,
                      double h, uint32_t cor) {
  report::TShape& s = Caixa(b, nome, l, t, w, h);
  s.PenWidth = 0;
  s.BrushColor = cor;
  return s;
}

report::TShape& LinhaH(report::TBand& b, const std::string& nome, double l, double t, double w) {
  report::TShape& s = b.AddShape(nome);
  s.Kind = report::TShape::TKind::HorizontalLine;
  s.Left = l;
  s.Top = t - 0.5;
  s.Width = w;
  s.Height = 1;
  return s;
}

report::TShape& LinhaV(report::TBand& b, const std::string& nome, double l, double t, double h) {
  report::TShape& s = b.AddShape(nome);
  s.Kind = report::TShape::TKind::VerticalLine;
  s.Left = l - 0.5;
  s.Top = t;
  s.Width = 1;
  s.Height = h;
  return s;
}

void LinhaCampos(report::TBand& b, double top, double h, std::initializer_list<TCol> cols,
                 double direita, const TEstiloLinha& e) {
  const std::vector<TCol> c(cols);
  const double alturaValor = std::ceil(e.pxValor * 1.15);
  for (std::size_t i = 0; i < c.size(); ++i) {
    const double x0 = c[i].x, x1 = i + 1 < c.size() ? c[i + 1].x : direita;
    const std::string nome = c[i].nome;
    Rotulo(b, nome + "_c", x0 + 2, top + 1, x1 - x0 - 4, std::ceil(e.pxCaption * 1.3), c[i].caption,
           e.pxCaption, false, THAlign::Left, e.tagCaption, e.fonte);
    Rotulo(b, nome, x0 + 3, top + h - alturaValor, x1 - x0 - 6, alturaValor, "", e.pxValor, e.negrito,
           c[i].al, e.tagValor, e.fonte);
    if (i > 0) LinhaV(b, nome + "_d", x0, top, h + 1);
  }
}

report::TBand& TCadeiaLinhas::Nova(const std::string& nome) {
  report::TBand& b = relatorio != nullptr ? relatorio->AddBand(report::TBandType::Detail, nome) : ultimo->AddChild(nome);
  ultimo = &b;
  bandas.push_back(&b);
  return b;
}

report::TMemo& TCadeiaLinhas::Linha(const std::string& nome, double pt, bool negrito, THAlign al) {
  report::TBand& b = Nova("b" + nome);
  b.Height = std::ceil(pt * 4 / 3 * 1.2);
  report::TMemo& m = b.AddMemo(nome);
  m.Left = esquerda;
  m.Width = largura;
  m.Height = b.Height;
  m.Font.Name = fonte;
  m.Font.Size = pt;
  m.Font.Bold = negrito;
  m.Alignment = al;
  m.AutoStretch = true;
  m.Padding = 0;
  return m;
}

report::TLabel& TCadeiaLinhas::Par(const std::string& nome, const std::string& rotulo, double pt,
                                   bool rotuloNegrito, bool valorNegrito, double fracaoRotulo) {
  report::TBand& b = Nova("b" + nome);
  b.Height = std::ceil(pt * 4 / 3 * 1.25);
  report::TLabel& l = b.AddLabel(nome + "_r");
  l.Left = esquerda;
  l.Width = largura * fracaoRotulo;
  l.Height = b.Height;
  l.Font = FontePx(fonte, pt * 4 / 3, rotuloNegrito);
  l.Caption = rotulo;
  l.Padding = 0;
  report::TLabel& v = b.AddLabel(nome);
  v.Left = esquerda;
  v.Width = largura;
  v.Height = b.Height;
  v.Font = FontePx(fonte, pt * 4 / 3, valorNegrito);
  v.Alignment = THAlign::Right;
  v.Padding = 0;
  return v;
}

report::TBand& TCadeiaLinhas::Banda(const std::string& nome, double altura) {
  report::TBand& b = Nova(nome);
  b.Height = altura;
  return b;
}

void MostrarLinha(report::TReport& r, const std::string& nome, const std::string& texto) {
  report::TLabel& l = L(r, nome);
  l.Caption = texto;
  Banda(r, "b" + nome).Visible = !rtl::Trim(texto).empty();
}

namespace {

template <class T>
T& Achar(report::TReport& r, const std::string& nome) {
  auto* o = dynamic_cast<T*>(r.FindObject(nome));
  if (o == nullptr) throw report::EReport("Formulário sem o objeto " + nome);
  return *o;
}

}  // namespace

report::TLabel& L(report::TReport& r, const std::string& nome) { return Achar<report::TLabel>(r, nome); }
report::TMemo& M(report::TReport& r, const std::string& nome) { return Achar<report::TMemo>(r, nome); }
report::TShape& S(report::TReport& r, const std::string& nome) { return Achar<report::TShape>(r, nome); }
report::TImage& I(report::TReport& r, const std::string& nome) { return Achar<report::TImage>(r, nome); }
report::TBarcode& B(report::TReport& r, const std::string& nome) {
  return Achar<report::TBarcode>(r, nome);
}
report::TBand& Banda(report::TReport& r, const std::string& nome) { return Achar<report::TBand>(r, nome); }
report::TControl& C(report::TReport& r, const std::string& nome) {
  return Achar<report::TControl>(r, nome);
}

std::string CEPDanfe(int cep) {
  if (cep <= 0) return "";
  std::string d = std::to_string(cep);
  if (d.size() < 5) d = rtl::PadLeft(d, 5, '0');
  if (d.size() == 5)
    d += "000";
  else
    d = rtl::PadLeft(d, 8, '0');
  return d.substr(0, 5) + "-" + d.substr(5);
}

std::string LinhaEndereco(const std::string& xLgr, const std::string& nro,
                          const std::string& xCpl, const std::string& separadorCpl) {
  std::string s = xLgr;
  if (nro != "0") s += ", " + nro;
  if (!xCpl.empty()) s += separadorCpl + xCpl;
  return s;
}

std::string NumeroDocumento(int nNF, bool formatar) {
  return formatar ? dfe::FormatarNumeroNota(std::to_string(nNF)) : std::to_string(nNF);
}

std::string Chave(const nfe::TNFe& n) { return dfe::ChaveSemPrefixo(n.infNFe.ID); }

std::string TrocarQuebra(const std::string& texto, const std::string& caractere,
                         const std::string& quebra) {
  if (caractere.empty()) return texto;
  return rtl::StringReplace(texto, caractere, quebra, rtl::rfReplaceAll);
}

}  // namespace printing::banded
