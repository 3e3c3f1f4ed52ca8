// What the NFC-e routines (envia_nfce.cpp, acoes_nfce.cpp) share: the current row as the
// database holds it, the configuration step every routine starts with, the print question
// and the protocol query with its outcome. Never included outside emission/.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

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
  std::string xml;  // nfe_xml

  // Emitted offline and waiting for its transmission.
  bool EmContingencia() const {
    return status == "F" && protocolo == kContingencia && !codstatusNulo && codstatus == -1;
  }
  // Its XML went to the authority (or to the consumer, offline) and is kept in the row:
  // sent again, it goes as it is.
  bool XMLEmitido() const {
    return (EmContingencia() || status == "R" || status == "P") && !xml.empty();
  }
  // The authority has settled it: authorised, cancelled, voided or denied.
  bool Encerrada() const {
    return (status == "F" && protocolo != kContingencia) || status == "C" || status == "I" ||
           status == "D";
  }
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

// The protocol query of ConsultaNFCe, with or without boxes; true when the authority
// answered (whatever it said), false when nothing usable came back.
bool ConsultaNota(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, bool comInterface);

// The text with its double quotes removed, as the activity log keeps replies.
std::string SemAspas(const std::string& texto);
// "dd/mm/yyyy".
std::string DataTexto(rtl::TDateTime data);

}  // namespace nfce
}  // namespace emission
