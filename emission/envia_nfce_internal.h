// What the NFC-e routines (envia_nfce.cpp, acoes_nfce.cpp) share: the current row as the
// database holds it, the configuration step every routine starts with, the print question,
// the protocol query with its outcome and the reading of a lot's answer. Never included
// outside emission/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/datetime.h"

namespace nfe {
class TRUViNFe;
}

namespace emission {

class TForm_EnviarDFe;
struct RespostaEnvioDFe;

namespace nfce {

inline constexpr const char* kCR = "\r";
inline constexpr const char* kContingencia = "CONTINGENCIA";

// The columns of the current row (nota.codigo = CADNFE._cod_nota) the routines decide on,
// read fresh from the database.
struct TLinhaNota {
  int codigo = 0;
  int tipo = 0;
  int empresa = 0;
  int tentativas = 0;  // tentativas_envio
  int cliente = 0;
  int movimento = 0;
  std::string numero;  // nota.nota
  std::string serie;
  std::string status;
  std::string tipomovimento;
  std::string chave;      // chave_nfe
  std::string protocolo;  // nfe_protocolo
  bool codstatusNulo = true;
  int codstatus = 0;
  std::string xml;           // nfe_xml
  bool envioPendente = false;  // envio_pendente "S" (envio_nota.h)

  // Emitted offline and waiting for its transmission.
  bool EmContingencia() const {
    return status == "F" && protocolo == kContingencia && !codstatusNulo && codstatus == -1;
  }
  // The authority has settled it: authorised, cancelled, voided or denied.
  bool Encerrada() const {
    return (status == "F" && protocolo != kContingencia) || status == "C" || status == "I" ||
           status == "D";
  }
  // Its document went to the authority and no answer about it was recorded: a duplicate
  // under reconciliation ("R"), a lot in processing ("P"), or a transmission begun (the
  // journal's mark). It is asked about by key before it goes again.
  bool EnvioPendente() const {
    return (!xml.empty() || !chave.empty()) && !Encerrada() &&
           (envioPendente || status == "R" || status == "P");
  }
  // Its document was issued (to the consumer, offline) or went to the authority: its key is
  // the one they hold, so the row is sent as it was issued and never rebuilt under another
  // key, even when its stored XML is gone. A row marked as in contingency with neither key
  // nor XML names no document: it is built from its rows.
  bool Emitida() const {
    return (EmContingencia() && (!chave.empty() || !xml.empty())) || EnvioPendente();
  }
  // Issued, and its XML kept in the row.
  bool XMLEmitido() const { return !xml.empty() && Emitida(); }
};

// CADNFE._cod_nota as a number; rtl::Exception "Código de nota inválido: '<text>'." for
// anything but digits.
int CodigoNotaAtual();
// The row; rtl::Exception "Nota <code> não encontrada." when there is none.
TLinhaNota LeNotaAtual();

// ConfiguraNFe with the receipt printer activated. On failure: answer -2; with `comInterface`
// the box "Não foi possível carregar as configurações. " + CR CR + the error and rtl::EAbort,
// without it retMsg "Não foi possível carregar as configurações. " + the error and false.
bool Configura(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, bool comInterface);

// Sets ImprimirAposEnvio, then clears it when the company asks (perguntaimprimenfce "S")
// and the operator answers No.
void PerguntaImpressao(TForm_EnviarDFe& form);

// What the protocol query of ConsultaNota came to: whether the authority answered (whatever
// it said) and the status code of its answer (0 when it did not).
struct TConsultaNota {
  bool respondeu = false;
  int cStat = 0;
};
// The authority does not know the key: a document that went out was never received.
inline constexpr int kCStatNaoConsta = 217;

// The protocol query of ConsultaNFCe, with or without boxes.
TConsultaNota ConsultaNota(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, bool comInterface);

// Loads `xml` as the component's only note. False, the list empty and `motivo` telling why,
// when the text does not give exactly one whole note (a truncated or broken text, several
// notes, none).
bool CarregaUmaNota(nfe::TRUViNFe& nfe, const std::string& xml, std::string& motivo);

// "XML armazenado da nota <número> inválido: " + why it did not load.
std::string TextoXMLInvalido(const TLinhaNota& linha, const std::string& motivo);
// "XML armazenado da nota <número> ausente: " + what the authority holds of its key.
std::string TextoXMLAusente(const TLinhaNota& linha, const std::string& situacao);

// The text with its double quotes removed, as the activity log keeps replies.
std::string SemAspas(const std::string& texto);
// "dd/mm/yyyy".
std::string DataTexto(rtl::TDateTime data);

// What one transmission came to, as the send routines record it.
enum class TTipoEnvio {
  Autorizada,        // the protocol of use is attached to the note
  EmProcessamento,   // received, not yet processed
  Denegada,
  Duplicidade,       // 204, or a protocol of use that could not be attached
  DuplicidadeChave,  // 539
  Rejeitada,         // any other answer of the authority about the note
  SemResposta,       // the transmission failed or nothing usable came back
  TempoEsgotado,     // the transport's time-out ran out with no answer at all
  Falha,             // refused before anything was sent
};
// The facts of a lot's answer that decide its outcome.
struct TRespostaLote {
  bool aceito = false;            // the lot service reported the lot accepted
  bool confirmada = false;        // the note got its protocol of use attached
  bool falhaTransmissao = false;  // the transport reported a failure
  bool houveResposta = false;     // some reply came back, usable or not
  int cStat = 0;                  // the note's status as the answer gives it; 0: none
  bool tempoEsgotado = false;     // the transport reported its own time-out
};
TTipoEnvio ClassificaEnvio(const TRespostaLote& resposta);

// What came of one transmission, as the send routines record it.
struct TResultadoEnvio {
  TTipoEnvio tipo = TTipoEnvio::Falha;
  int cStat = 0;
  std::string xMotivo, recibo, protocolo, digVal, chave;
  rtl::TDateTime dhRecbto = 0;
  std::string erro;     // the exception's text
  std::string retorno;  // the lot service's reply message, for the log
};

// Sends the component's first note, signed already, as lot `lote` (synchronous, not
// zipped, in the form of emission configured) and reads what came back: the lot's or the
// receipt query's answer, the protocol attached to the note. The caller's transmit-error
// handler still runs and is put back. Never raises for what the authority or the transport
// answered; the note's own exceptions (none loaded) pass out.
TResultadoEnvio Transmite(nfe::TRUViNFe& nfe, int64_t lote);

// The transport's code of a request that timed out with no answer (the fiscal core's
// WinINet-like table).
inline constexpr int kErroTempoEsgotado = 12002;

// The code and title of a transmission that ended without a usable answer: -1 and the
// contingency title, or 4 and the in-processing title when the raw reply `retWS` still
// says the lot is in processing (105).
void TituloSemResposta(const std::string& retWS, RespostaEnvioDFe& resposta);

// The lot number of one transmission of row `codigo` at `quando`: the time of day and the
// row's code, so that the exchange files the component saves per lot never overwrite those
// of another send of the same day.
int64_t NumeroLote(int codigo, rtl::TDateTime quando);

}  // namespace nfce
}  // namespace emission
