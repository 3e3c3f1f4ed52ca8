// What the CT-e's banded forms share: the control builders (pixels at 96 dpi, font heights
// in pixels), the number and date texts of the printouts, the list of originating
// documents, and the builders of each form's bands. Only for fiscal/cte/print.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/report/report.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace cte {

struct TCTe;
struct TEndereco;
struct TInfCarga;
struct TPeriCollectionItem;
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

// A plain decimal: comma, no grouping, only the places needed ("85000", "1234,5").
std::string DecimalSimples(rtl::Currency v);

// One originating document of the list, in the order the DACTE prints them. The A5 form
// words a declaration and the other documents its own way.
struct TDocumento {
  std::string tipo, cnpjcpf, documento;
};
std::vector<TDocumento> DocumentosOriginarios(const TCTe& cte, bool a5 = false);

// --- What the portrait and A5 forms read alike ---------------------------------------------

bool Simplificado(const TCTe& cte);
// Contingency, EPEC or FS-DA.
bool Contingencia(const TCTe& cte);
// 100, 101 or 110: the authority's final answer.
bool ComProtocoloFinal(int cStat);

// A party block's data; no address for a party left out.
struct TParte {
  std::string xNome, CNPJCPF, IE, fone;
  const TEndereco* ender = nullptr;
};
TParte Remetente(const TCTe& cte);
TParte Destinatario(const TCTe& cte);
TParte Expedidor(const TCTe& cte);
TParte Recebedor(const TCTe& cte);
// toma4 when named, else the party toma03 names ("other": none).
TParte Tomador(const TCTe& cte);
// The issuer's address lines, CNPJ, IE, phone and the component's site (and e-mail).
std::string DadosEmitente(const TCTe& cte, const TRUViCTeDACTeRL& d, bool email);

// The five quantity columns of the cargo: gross, calculation base and measured weight (kg),
// cubage and volumes. The A5 form puts a volume's measure and amount on two lines.
std::array<std::string, 5> ColunasCarga(const TInfCarga& carga, bool a5);

// The ICMS boxes by tax situation; the ST box only below layout 3.00.
struct TValoresICMS {
  std::string base, aliquota, valor, reducao, st;
};
TValoresICMS ValoresICMS(const TCTe& cte);

// The issuer's logo at (4, 4) of `b`, `w` x `h`, loaded from the component's Logo; with
// ExpandeLogoMarca it takes `expandida` (width, height) at (2, 3) instead. Whether a logo
// was loaded; `expandido` whether it took the expanded area.
bool LogoEmitente(TBand& b, TRUViCTeDACTeRL& d, double w, double h, double larguraExpandida, double alturaExpandida,
                  bool& expandido);

// The header's protocol box: its caption and text by the form of emission and the status, and
// the contingency key for a CT-e still without the authority's answer. The A5 form shows the
// EPEC registration (the override text) where the portrait shows the contingency key.
struct TProtocolo {
  std::string titulo, valor, chaveContingencia;
};
TProtocolo ProtocoloCabecalho(const TCTe& cte, TRUViCTeDACTeRL& d, const std::string& sobreposto, bool a5);

// The one-line summary offered to the receipt stubs.
std::string ResumoCanhoto(const TCTe& cte, const TRUViCTeDACTeRL& d);

// Bands both forms draw alike: the modal footers (road full load, air, waterway), the
// dangerous goods and the complemented CT-e. Each fills `b` and sets its height.
void BandaLotacao(TBand& b, const TCTe& cte);
void BandaAereo(TBand& b, const TCTe& cte);
void BandaAquaviario(TBand& b, const TCTe& cte);
void BandaPerigosos(TBand& b, const TCTe& cte);
void BandaComplemento(TBand& b, const TCTe& cte);
// The receipt stubs: the standard one (the A5 form's number and series wording with `a5`) and
// the air one.
void Recibo(TBand& b, const TCTe& cte, const TRUViCTeDACTeRL& d, bool a5);
void ReciboAereo(TBand& b, double altura);
// The dangerous goods printed: the CT-e's own list, else the air modal's.
const TPeriCollectionItem* Perigoso(const TCTe& cte, int i, int& total);

// The A5 DACTE's bands into `r`.
void MontarDACTeA5(report::TReport& r, const TCTe& cte, TRUViCTeDACTeRL& d, const std::string& protocolo);
// The bands of a DACTE of one CT-e into `r` (portrait, or A5 with `a5`). The page set-up and
// title follow; `protocolo` replaces the protocol number and date when not empty.
void MontarDACTe(report::TReport& r, const TCTe& cte, TRUViCTeDACTeRL& d, bool a5, const std::string& protocolo);
// Title and keywords of a DACTE's PDF.
report::TPdfOptions PropriedadesPDF(const TCTe& cte, const std::string& prefixo);
void MontarEvento(report::TReport& r, const TInfEventoCollectionItem& evento, const TCTe* cte, TRUViCTeDACTeRL& d);
void MontarInutilizacao(report::TReport& r, const TinutCTe& inut, TRUViCTeDACTeRL& d);

// When the component's AlterarEscalaPadrao is set, every band and control of `r` (their
// places, sizes and label fonts) multiplied by NovaEscala over the 96 pixels per inch the
// forms are drawn at.
void AplicarEscalaRelatorio(report::TReport& r, const TRUViCTeDACTeRL& d);

// The system line of the forms: Sistema, " - " and Usuario as set.
std::string LinhaSistema(const TRUViCTeDACTeRL& d);

}  // namespace impressao
}  // namespace cte
