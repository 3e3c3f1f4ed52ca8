// The decisions the portrait and landscape DANFE share: the status marks, the protocol and
// contingency block, the stub's texts, the font rule of the form's tags and the cut of the
// complementary information. Only for printing/banded.
#pragma once

#include <string>

#include "platform/report/report.h"

namespace nfe {
struct TNFe;
struct TDetCollectionItem;
struct TLocalRetiradaEntrega;
}

namespace printing {

class TRUViNFeDANFeRL;

namespace banded {

// What the red status text, the banner and the grey mark say.
struct TMarcas {
  bool homologacao = false;  // the grey mark shows
  std::string textoHomologacao;
  bool xmotivo = true;  // the red status text shows
  std::string textoXmotivo;
  bool banner = false;
  std::string textoBanner;
  bool protocolo = true;  // the protocol caption and value show
};
TMarcas Marcas(const TRUViNFeDANFeRL& d, const nfe::TNFe& n);

// The protocol cell, the contingency barcode and banner, and the portal lines.
struct TProtocolo {
  std::string caption = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
  std::string valor;
  bool codigoBarrasFS = false;
  std::string dadosFS;  // the 36 contingency digits
  bool aviso = false;   // the contingency banner
  std::string textoAviso = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
  int linhasPortal = 0;  // how many of the portal lines show (0, 2 or 3)
};
TProtocolo Protocolo(TRUViNFeDANFeRL& d, const nfe::TNFe& n);
// "Data / Hora da entrada em contingência: ... Motivo contingência: ..." or the design text.
std::string LinhaContingencia(const nfe::TNFe& n);

// The receipt caption with the issuer's name, and the summary ("" when hidden).
std::string RecebemosDe(const std::string& modelo, const nfe::TNFe& n);
bool ResumoVisivel(const TRUViNFeDANFeRL& d);
std::string ResumoCanhoto(const TRUViNFeDANFeRL& d, const nfe::TNFe& n);

// The footer lines: the system text and "DATA / HORA DA IMPRESSÃO: ... - user".
std::string LinhaUsuario(const TRUViNFeDANFeRL& d);

// The longest prefix of `texto` cut at a blank, CR or LF whose memo (font, width) is not
// taller than `altura`; `resto` the text after the character cut at. The whole text when it
// fits (resto empty).
std::string CortarTexto(const std::string& texto, const report::TFont& fonte, double largura,
                        double altura, std::string& resto);

// --- Fills of the portrait and landscape boxes, by the controls' names ---
// "rllDest*": name, document (the foreign id first), address, district, CEP, city, phone,
// state and registration.
void PreencherDestinatario(report::TReport& r, const nfe::TNFe& n);
// The pickup or delivery place (p + "Nome", ...): its band `banda` shows only with a street.
void PreencherLocal(report::TReport& r, const std::string& p, const nfe::TLocalRetiradaEntrega& l,
                    const std::string& banda);
// The two rows of the tax totals.
void PreencherValoresImposto(report::TReport& r, const nfe::TNFe& n);
// The ISSQN box; whether it shows.
bool PreencherISSQN(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n);
// The carrier and the volumes: each volume after the first on a new value line (copies of
// the first line's labels named with the volume's index, `linha` pixels lower). Answers the
// height the further volumes add.
double PreencherTransportador(report::TReport& r, report::TBand& b, const nfe::TNFe& n,
                              double linha);
// The invoice box ("rllFatura1" to "rllFatura5" captions over "rllFatura6" to "rllFatura10"
// values): its band shows by ExibeCampoFatura and the layout's rule; with an invoice number
// the captions move to the left positions given (4 of them) and the values go under them.
void PreencherFatura(report::TReport& r, report::TBand& b, const TRUViNFeDANFeRL& d,
                     const nfe::TNFe& n, const std::string& aVista, const double (&x)[5]);
// The duplicates ("rllFatNum", "rllFatData", "rllFatValor" from 1) or payments
// ("RLPagDescricao", "RLPagValor" from 0) slots, emptied and filled; answers how many were
// written.
int PreencherDuplicatas(report::TReport& r, const nfe::TNFe& n, int slots);
int PreencherPagamentos(report::TReport& r, const nfe::TNFe& n, int slots);

// The identification shared by the portrait and the landscape: the key (its font lowered
// until it fits its box less 20 pixels) and its barcode, number, series, nature of the
// operation, entry/exit digit and the recipient box's dates.
void PreencherIdentificacao(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                            const std::string& serie);
// The protocol cell, the contingency barcode and banner and the contingency line; answers the
// protocol block for the portal lines.
TProtocolo PreencherProtocolo(report::TReport& r, TRUViNFeDANFeRL& d, const nfe::TNFe& n);
// The red status text, the banner and the grey mark, and the protocol cell's visibility.
void AplicarMarcas(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n);
// "rllSistema" and "rllUsuario".
void PreencherRodape(report::TReport& r, const TRUViNFeDANFeRL& d);
// The watermark picture from MarcadAgua when that file exists; hidden otherwise.
void CarregarMarcaDagua(report::TReport& r, const TRUViNFeDANFeRL& d);
// The complementary information cut to its box, the rest to the continuation band (shown
// only with a rest and without the automatic expansion), and the authority's message.
void DividirDadosAdicionais(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                            report::TBand& continuacao, const std::string& texto);
// The item's unit, quantity and unit value by ImprimeValor.
void UnidadeQuantidadeValor(const TRUViNFeDANFeRL& d, const nfe::TDetCollectionItem& det,
                            std::string& un, std::string& qt, std::string& vu);
// The tax box's first row with (`com`, 7 edges) or without (`sem`, 6 edges) the approximate
// taxes, and its second row on `com`: captions 3 pixels right of their divider, values 7,
// as wide as the room to the next divider less 10.
void ColunasImposto(report::TReport& r, bool comTributos, const double (&com)[7],
                    const double (&sem)[6]);
// The value columns of the product list (quantity, unit value, total) with the discount
// column shown or, hidden, its room split in three; captions by width.
struct TColunasValores {
  double x0;  // the panel's left edge
  double lq, wq, du, lu, wu, dt, lt, wt;  // with the discount column
  double direitaDesconto;                  // the discount column's right edge
  double topoDuas, topoUma, topoSegunda;   // caption tops
};
// Answers whether the discount column shows.
bool AjustarColunasValores(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                           const TColunasValores& c);

// --- The simplified and label forms ---
// Street, ", " + number (left out only for "0"), ", " + complement and ", " + district when
// not empty, ", " + city + "/ " + state.
std::string EnderecoSimplificado(const std::string& xLgr, const std::string& nro,
                                 const std::string& xCpl, const std::string& xBairro,
                                 const std::string& xMun, const std::string& UF);
// The key block's description line and protocol line.
std::string DescricaoProtocolo(const nfe::TNFe& n);
std::string LinhaProtocolo(const TRUViNFeDANFeRL& d, const nfe::TNFe& n);
// The status line over the recipient; "" when it is hidden.
std::string StatusSimplificado(const TRUViNFeDANFeRL& d, const nfe::TNFe& n);
// The number with the mask "000,000,000" when formatted, else plain.
std::string NumeroMascara(int nNF, bool formatar);
// The issuer, general data, recipient and status texts of the narrow forms ("rlmEmitente",
// "rllTipoEmissao", "rllEntradaSaida", "rllNumeroSerie", "rllEmissao", "rlmDestinatario",
// "rllStatus").
void PreencherTextosSimplificados(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n);
// The key block of the narrow forms from `topo` down: the key in blocks ("rllChave"), one
// Code 128 of the key, or two of its halves for a key with letters ("rlbCodigoBarras1",
// "rlbCodigoBarras2"), then the description ("rllDescricaoProtocolo") 4 pixels under the last
// barcode and the protocol ("rllProtocoloNFe") 2 pixels under that; the band takes the
// block's height.
void ConstruirBlocoChave(report::TBand& b, double topo, double largura);
void PreencherBlocoChave(report::TReport& r, report::TBand& b, double topo,
                         const TRUViNFeDANFeRL& d, const nfe::TNFe& n);

// The font family name of the settings ("Times New Roman", "Courier New", "Arial").
std::string NomeFonte(const TRUViNFeDANFeRL& d);

// The barcode kind of a key: subset C for digits, else the automatic subsets.
report::TBarcode::TKind TipoCodigo(const std::string& dados);

}  // namespace banded
}  // namespace printing
