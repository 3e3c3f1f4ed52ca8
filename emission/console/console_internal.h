// What the NF-e console's action units share. Never included outside emission/console/.
#pragma once

#include <string>

#include "emission/console/gera_nfe.h"
#include "emission/envia_nfce_internal.h"

namespace ui {
class TMemo;
}
namespace nfe {
class TNotasFiscais;
}

namespace emission {

class TForm_EnviarNotaEletronica;

namespace console {

inline constexpr const char* kCR = "\r";

// The build options of the console's fields and configuration tab.
TOpcoesGeraNFe Opcoes(const TForm_EnviarNotaEletronica& form);

// The status letter a protocol query's cStat gives the row, by the kind of query; "" keeps
// the row's letter, "NOTAANTIGA" (by key, 526) leaves the row unwritten.
std::string LetraConsulta(int cStat, bool porXML, const std::string& letraAtual);

// The order and receivables the note came from get its number: "PEDIDO" the orders of the
// note and the receivables of `movimento`, "CT_RECEBER" those of the note.
void LigaOrigem(const nfce::TLinhaNota& linha, int movimento, const std::string& numero);

// The note the operator chose (`arquivo`; "" none), loaded into `notas` when it is this
// row's note: the builder keeps the row's code as cNF, and a row with a key must have that
// key. "" when it loaded, else the message that says why not.
std::string CarregaArquivoDaNota(nfe::TNotasFiscais& notas, const std::string& arquivo,
                                 const nfce::TLinhaNota& linha);

// One line of the activity log of the notes ("NOTA", "G").
void Log(const std::string& texto);

// The memo holds the text (its lines) and nothing else.
void PoeNoMemo(ui::TMemo& memo, const std::string& texto);
// The memo holds the file's text.
void CarregaMemo(ui::TMemo& memo, const std::string& arquivo);

}  // namespace console

// The action bodies that reach the console's private state (envia_nfe.cpp,
// consultas_nfe.cpp).
struct TAcoesConsole {
  // What one send did, for the final display.
  struct TEnvio {
    nfce::TResultadoEnvio resultado;
    std::string cMsg;  // the refusal's text; empty when authorised
    bool imprimir = false, email = false;
  };
  // Writes the component's signed note ahead, transmits it and records the answer.
  // `reenvio`: the document issued before (in contingency, or sent without an answer).
  static TEnvio TransmiteERegistra(TForm_EnviarNotaEletronica& f, const nfce::TLinhaNota& inicio,
                                   bool reenvio);
  static void AvisaWhatsapp(TForm_EnviarNotaEletronica& f, const nfce::TLinhaNota& linha,
                            const std::string& nome, int numero);
  // The final display of a send: the log, the answer pages, then e-mail and printing.
  static void Exibe(TForm_EnviarNotaEletronica& f, const TEnvio& envio, const std::string& codigo);
  static void MostraFinal(TForm_EnviarNotaEletronica& f, bool imprimir, bool email);
  // The query by key of the note the component holds, the row written from its answer; the
  // answer's cStat, `respondeu` whether the authority answered. `confiavel`: the note held
  // is the XML the row keeps (or a file of this row), not a rebuild.
  static int ConsultaChave(TForm_EnviarNotaEletronica& f, const std::string& chave,
                           bool& respondeu, bool confiavel);
  static void GravaConsulta(TForm_EnviarNotaEletronica& f, const nfce::TLinhaNota& linha,
                            const std::string& letra, bool porXML, bool confiavel);
};
}  // namespace emission
