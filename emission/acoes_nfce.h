// The other NFC-e actions of the send dialog (enviar_dfe.h): print the receipt of the
// current row, cancel it by event, query its situation at the authority and repair the row,
// void its number, and query the service status; and JsonParaDataSet. Each action but the
// last two starts with answer 0, empty texts and ConfiguraNFe (receipt printer activated);
// a configuration failure shows "Não foi possível carregar as configurações. " + CR CR +
// the error, leaves -2 and ends with rtl::EAbort. Main thread only.
#pragma once

#include <string>

namespace db {
class TMemTable;
}

namespace emission {

class TForm_EnviarDFe;
struct RespostaEnvioDFe;

// Prints the receipt of the current row: its stored XML (or, without one and when the
// operator asks, a file chosen in the complements' file dialog), as an offline document
// when the row is in contingency, with the order's change. Only a row that was authorised,
// emitted offline or cancelled has a document to print; problems are shown in boxes and
// nothing is written.
void ImprimeNFCe(TForm_EnviarDFe& form);

// Cancels the current row by event with a justification of at least 15 characters asked
// in an input box, on the send journal (eventos_nota.h): the row is claimed (another sender:
// -1 "NOTA EM ENVIO!"), its pending events are settled first by the protocol query, and the
// event is written ahead before it goes out. The row becomes "C" when the authority
// registered the cancellation (135, 155), or when it holds it already (573, 101, 218) and the
// query lists it; any other answer is -1 with its reason and leaves the row. No answer, or a
// failure after the event went out, is -1 "Cancelamento enviado sem resposta da SEFAZ." and
// leaves the event pending. A row still in offline contingency is not cancelled (answer 0).
void CancelaNFCe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta);

// Queries the current row's key and writes the situation found into the row (100 "F",
// 101 "C", 102 "I", denials "D"). The note queried is the XML the row keeps (the one sent),
// else a rebuild; an authorised protocol is stored, wrapped with that XML and keeping its
// emission date, only when its digest is the XML's. A row without key answers -2.
void ConsultaNFCe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta);
// The same without any box (for the unattended resend): a configuration failure answers -2
// with its text in retMsg.
void ConsultaNFCeSemInterface(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta);

// Voids the current row's number (model 65, the row's series, this year) with `xJust`; the
// row becomes "I" (tipoenvio 6) when the authority grants it (102) or reports the number
// voided already (256, 563).
void InutilizaNFCe(TForm_EnviarDFe& form, const std::string& xJust, RespostaEnvioDFe& resposta);

// The authority's service status (107 in operation), as lines of text.
void ConsultaStatusNFCe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta);

// Loads a JSON array (a single object is taken as an array of one) into `tabela`, one row
// per object; an empty text does nothing. db::EDatabaseError for a text that is not such
// an array.
void JsonParaDataSet(db::TMemTable& tabela, const std::string& json);

}  // namespace emission
