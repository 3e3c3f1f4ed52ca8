// What the CT-e's banded forms share: the control builders (pixels at 96 dpi, font heights
// in pixels), the number and date texts of the printouts, the list of originating
// documents, and the builders of each form's bands. Only for fiscal/cte/print.
#pragma once

#include <string>
#include <vector>

#include "platform/report/report.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace cte {

struct TCTe;
class TinutCTe;
class TRUViCTeDACTeRL;
struct TInfEventoCollectionItem;

namespace impressao {

using report::TBand;
using report::THAlign;

inline constexpr double kLargura = 742;
inline constexpr uint32_t kCinzaFaixa = 0xA0A0A0;

report::TFont Fonte(double px, bool negrito = false);
report::TLabel& Rotulo(TBand& b, double l, double t, double w, double h, const std::string& texto, double px,
                       bool negrito = false, THAlign al = THAlign::Left);
report::TMemo& Memo(TBand& b, double l, double t, double w, double h, const std::string& texto, double px,
                    bool negrito = false, bool cresce = true);
report::TShape& Caixa(TBand& b, double l, double t, double w, double h);
report::TShape& LinhaH(TBand& b, double l, double t, double w);
report::TShape& LinhaV(TBand& b, double l, double t, double h);
// A caption at the top of a box and its value below.
void Campo(TBand& b, double l, double t, double w, double h, const std::string& titulo, const std::string& valor,
           double pxValor = 9, bool negrito = false);
report::TBarcode& Code128(TBand& b, double l, double t, double w, double h, const std::string& digitos);

// "1.234,56" whatever the machine's settings; four places for quantities.
std::string Moeda(rtl::Currency v);
std::string Quantidade(rtl::Currency v);
std::string NumeroCTe(int n);  // "000.000.123"
std::string DataHora(rtl::TDateTime v);  // "DD/MM/YYYY hh:nn:ss"; "" for 0
std::string Data(rtl::TDateTime v);
std::string CNPJCPF(const std::string& documento);

// One originating document of the list, in the order the DACTE prints them.
struct TDocumento {
  std::string tipo, cnpjcpf, documento;
};
std::vector<TDocumento> DocumentosOriginarios(const TCTe& cte);

// The bands of a DACTE of one CT-e into `r` (portrait, or A5 with `a5`). The page set-up and
// title follow; `protocolo` replaces the protocol number and date when not empty.
void MontarDACTe(report::TReport& r, const TCTe& cte, TRUViCTeDACTeRL& d, bool a5, const std::string& protocolo);
// Title and keywords of a DACTE's PDF.
report::TPdfOptions PropriedadesPDF(const TCTe& cte, const std::string& prefixo);
void MontarEvento(report::TReport& r, const TInfEventoCollectionItem& evento, const TCTe* cte, TRUViCTeDACTeRL& d);
void MontarInutilizacao(report::TReport& r, const TinutCTe& inut, TRUViCTeDACTeRL& d);

// The system line of the forms: Sistema, " - " and Usuario as set.
std::string LinhaSistema(const TRUViCTeDACTeRL& d);

}  // namespace impressao
}  // namespace cte
