// What the banded forms share: the builders of their controls (in the forms' design units:
// pixels at 96 dpi, font heights in pixels of character height), the text forms the DANFE
// boxes print, and the walk that rescales a form. Only for printing/banded and the service-note
// forms of printing/nfse.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/report/report.h"

namespace nfe {
struct TNFe;
struct TLocalRetiradaEntrega;
struct TEndereco;
}  // namespace nfe

namespace printing::banded {

using report::THAlign;
using report::TVAlign;

inline constexpr uint32_t kCinzaClaro = 0xDDDDDD;   // caption strips of the boxes
inline constexpr uint32_t kCinzaDestaque = 0xE5E5E5;  // alternating product lines
inline constexpr uint32_t kCinzaFaixa = 0x808080;     // banners
inline constexpr uint32_t kVermelho = 0xFF0000;
inline constexpr uint32_t kBranco = 0xFFFFFF;

// A font whose characters are `px` pixels high (a point is 4/3 pixel).
report::TFont FontePx(const std::string& nome, double px, bool negrito = false);
inline double PxParaPt(double px) { return px * 0.75; }

// A one-line label (clipped to its box).
report::TLabel& Rotulo(report::TBand& b, const std::string& nome, double l, double t, double w,
                       double h, const std::string& texto, double px, bool negrito = false,
                       THAlign al = THAlign::Left, int tag = 0, const std::string& fonte = "Arial");
// A wrapping memo; `cresce` lets it grow downwards with its text.
report::TMemo& Memo(report::TBand& b, const std::string& nome, double l, double t, double w,
                    double h, double px, bool negrito = false, THAlign al = THAlign::Left,
                    int tag = 0, bool cresce = false, const std::string& fonte = "Arial");
report::TImage& Imagem(report::TBand& b, const std::string& nome, double l, double t, double w,
                       double h);
report::TBarcode& CodigoBarras(report::TBand& b, const std::string& nome, double l, double t,
                               double w, double h);
// Page numbers in `formato` ("{page}", "{pages}").
report::TSystemInfo& Folha(report::TBand& b, const std::string& nome, double l, double t,
                           double w, double h, double px, const std::string& formato);
report::TShape& Caixa(report::TBand& b, const std::string& nome, double l, double t, double w,
                      double h);
// A filled strip without pen.
report::TShape& Faixa(report::TBand& b, const std::string& nome, double l, double t, double w,
                      double h, uint32_t cor);
report::TShape& LinhaH(report::TBand& b, const std::string& nome, double l, double t, double w);
report::TShape& LinhaV(report::TBand& b, const std::string& nome, double l, double t, double h);

// One row of a box: each cell a caption at its top and a value at its bottom (named `nome`;
// the caption `nome` + "_c"), divided from the cell before by a rule (`nome` + "_d") h + 1
// high.
struct TCol {
  double x;
  const char* caption;
  const char* nome;
  THAlign al = THAlign::Left;
};
struct TEstiloLinha {
  double pxCaption = 7, pxValor = 11;
  bool negrito = true;
  int tagCaption = 10, tagValor = 703;
  std::string fonte = "Arial";
};
void LinhaCampos(report::TBand& b, double top, double h, std::initializer_list<TCol> cols,
                 double direita, const TEstiloLinha& estilo = {});

// Lines of one-line bands after a band, so that a line left out (its band hidden) takes no
// room: with `relatorio` each line is a detail band of that report of its own (a hidden one
// leaves the next in place), else a child band of the line before (for the bands of a
// sub-detail). The memo of a line is named `nome`, its band "b" + `nome`.
struct TCadeiaLinhas {
  TCadeiaLinhas(report::TBand* depois, double esq, double larg, report::TReport* r = nullptr)
      : ultimo(depois), esquerda(esq), largura(larg), relatorio(r) {}
  report::TBand* ultimo;
  double esquerda, largura;
  report::TReport* relatorio;
  std::string fonte = "Arial";
  std::vector<report::TBand*> bandas;  // the bands made, in order
  report::TBand& Nova(const std::string& nome);
  // A centred (or aligned) memo that grows with its text; `pt` points.
  report::TMemo& Linha(const std::string& nome, double pt, bool negrito, THAlign al = THAlign::Center);
  // A label ("nome" + "_r") and a right-aligned value ("nome") on one line.
  report::TLabel& Par(const std::string& nome, const std::string& rotulo, double pt, bool rotuloNegrito,
                      bool valorNegrito, double fracaoRotulo = 0.65);
  // A band of its own after the last line, `altura` pixels high.
  report::TBand& Banda(const std::string& nome, double altura);
};
// Sets the memo's text and shows its line's band only with a text that is not blank.
void MostrarLinha(report::TReport& r, const std::string& nome, const std::string& texto);

// The label, memo, shape... of that name in the report; EReport when the form lacks it (a
// fault of the form's own code).
report::TLabel& L(report::TReport& r, const std::string& nome);
report::TMemo& M(report::TReport& r, const std::string& nome);
report::TShape& S(report::TReport& r, const std::string& nome);
report::TImage& I(report::TReport& r, const std::string& nome);
report::TBarcode& B(report::TReport& r, const std::string& nome);
report::TBand& Banda(report::TReport& r, const std::string& nome);
report::TControl& C(report::TReport& r, const std::string& nome);
// The bands of the report's own flow (each with its children), sub-details left out.
template <class F>
void ParaCadaBanda(report::TReport& r, F f) {
  for (const auto& b : r.Bands())
    for (report::TBand* c = b.get(); c != nullptr; c = c->Child()) f(*c);
}

// --- Texts -----------------------------------------------------------------------------------

// The CEP as the DANFE boxes print it: its digits; fewer than 5 left-filled to 5, exactly 5
// right-filled with zeros to 8, any other count left-filled to 8; 99999-999. "" for 0.
std::string CEPDanfe(int cep);
// Street, ", " + number unless it is "0", then the complement (after `separadorCpl`) when
// not empty.
std::string LinhaEndereco(const std::string& xLgr, const std::string& nro,
                          const std::string& xCpl, const std::string& separadorCpl);
// "000.001.234" with FormatarNumeroDocumento, else "1234".
std::string NumeroDocumento(int nNF, bool formatar);
// The key's 44 characters without its prefix.
std::string Chave(const nfe::TNFe& n);
// Every CaractereQuebraDeLinha of the text made `quebra`.
std::string TrocarQuebra(const std::string& texto, const std::string& caractere,
                         const std::string& quebra);

}  // namespace printing::banded
