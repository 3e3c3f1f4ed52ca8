// The NF-e builders of the emission console: the current invoice row of the NF-e data module
// (CADNFE: the `nota` row of _cod_nota with its items, instalments, payments, client and
// carrier, and the company's `qparametros` / `qparametros_nota` rows the console opened) made
// into the one note of an NF-e component, ready to be signed and sent.
//
// GeraNFe builds a note to send: it numbers a row that has none and may ask the operator
// (delivery quote, first number of a series, grade items without size, a zero destination
// share, the contingency justification, the consumer's document of an NFC-e row).
// GeraNFeExistente rebuilds a note already numbered from its rows with the older coding of
// the tax situations and without the tax-reform groups; it never numbers the row and never
// asks anything. Both fill the model only; generating, signing and validating are the
// caller's. Main thread only (boxes, TCad, CADNFE).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/exceptions.h"

namespace db {
class TConnection;
}

namespace nfe {
class TRUViNFe;
}

namespace emission {

// A build that raised: "Erro ao gerar nota para envio: " + the cause.
class EGeraNFe : public rtl::Exception {
public:
  using Exception::Exception;
};

// What the console hands to a build: its company, the caller's consumer document and text,
// the document kind it was opened for and the choices of its configuration tab.
struct TOpcoesGeraNFe {
  int empresa = 0;           // the console's _empresa
  std::string cpfcnpj;       // _cpfcnpj
  std::string obsnota;       // _obsnota
  int modeloNota = 2;        // 2 NF-e, 4 NFC-e
  int versaoDF = 3;          // cbVersaoDF: 0 "V2.00", 1 "V3.00", 2 "V3.10", 3 "v4.00"
  int versaoQRCode = 2;      // cbVersaoQRCode
  int formaEmissao = 0;      // cbFormaEmissao: the component's emission types in order
  int ambiente = 0;          // cbAmbiente: 0 production, 1 homologation
  std::string numero, serie;  // the console's number field and series label (messages)
  // The accountant export's mode ("Exportação para Questor") and its type "Entradas".
  bool exportacaoContador = false;
  bool exportacaoEntradas = false;
};

// True: the note is the first and only one of the component's list. False: nothing to send,
// after the box that says why (no row, a missing origin or final-consumer mark, an empty tax
// situation) or a question the operator declined. An error of the build raises EGeraNFe,
// whose text the caller shows; rtl::EAbort passes out. The numbering (when the row has none)
// and the NFC-e consumer's document stay written whatever follows.
bool GeraNFe(nfe::TRUViNFe& componente, const TOpcoesGeraNFe& opcoes);
bool GeraNFeExistente(nfe::TRUViNFe& componente, const TOpcoesGeraNFe& opcoes);

// The number of row `codigo` (tipo, serie, empresa as the row holds them), decided in one
// transaction on `conexao` under a lock of the company's parametros row: the highest number
// of the rows of that type, series and company issued by the company itself (proprioterceiro
// 0) plus 1. The first note of a series (1) takes parametros.numnota3 instead when it is
// above 0 and `usaNumnota3` agrees (it is asked only then, outside the transaction); any
// other number sets numnota3 to 0. The row gets its number, and so do the order
// (pedido.numnota) and receivables (ct_receber.nota) it came from by `tipomovimento`. A row
// numbered meanwhile keeps its number. 0 when `usaNumnota3` declined. db::EDatabaseError on a
// database failure (the transaction rolled back).
struct TNumeracaoNFe {
  int codigo = 0, tipo = 0, empresa = 0, movimento = 0;
  std::string serie, tipomovimento;
};
int NumeraNFe(db::TConnection& conexao, const TNumeracaoNFe& nota,
              const std::function<bool()>& usaNumnota3);

// --- The item rules, also used by the rebuild and the tests ---

// Whether an item carries the destination share (ICMSUFDest): an NF-e, interstate, to a
// final consumer who does not contribute, of a company of type 2, 3 or 4, goods, normal and
// outgoing, whose CFOP digits are none of 6552, 6922, 6929, whose CST (its last two digits)
// is neither 40 nor 41 and whose CSOSN (its last three) is none of 103, 300, 400.
bool TemDIFAL(nfe::TpcnModeloDF modelo, nfe::TpcnDestinoOperacao destino,
              nfe::TpcnConsumidorFinal consumidorFinal, dfe::TindIEDest indIEDest,
              int tipoEmpresa, bool servico, const std::string& cst, const std::string& csosn,
              nfe::TpcnFinalidadeNFe finalidade, dfe::TTipoNFe tipoNF, const std::string& cfop);
// 4 for origins 1, 2, 3 and 8; else 7 from the south and south-east to elsewhere; else 12.
double AliquotaInterestadual(int origem, const std::string& ufEmitente,
                             const std::string& ufDestinatario);
// PR, SC, RS, SP, RJ or MG (trimmed, any case); ES is not one of them.
bool UFSulSudeste(const std::string& uf);
// The digits of the text, in order.
std::string SomenteNumeros(const std::string& texto);

// The grade (colour and size) of a note's items: key nota|tipo|cod_nota|item of an item
// row, value the grade barcode, a TAB and the grade description.
using TGradeItens = std::map<std::string, std::string>;

}  // namespace emission
