// The send dialog's CF-e SAT actions on the current invoice row (CADNFE._cod_nota): send a
// point-of-sale note (tipo 4) of a company with utiliza_sat "S" to the SAT device and record
// the receipt (the row becomes tipo 21), cancel the last sale, query the device's
// operational status and print the stored receipt. They run through the SAT interface
// (sat_cfe.h) that TComplementosCFeSAT supplies; the device is initialised for one action
// and released at its end. Configuration failures answer -2 after the box "Não foi possível
// carregar as configurações. " + CR CR + the cause. Main thread only.
//
// The sale and the cancellation go through the send journal (envio_nota.h). The row is
// claimed before anything is built; another process's claim answers -1 "... está sendo
// enviada por outro processo (...)" and leaves the row alone. Once the device has drawn
// the command's session number, and before it gets the command, the session and the data
// as the device gets them are committed: a sale into the row (sat_sessao, nfe_xml, the
// journal's mark), a cancellation into envio_evento (tipo "CFeCanc", its identifier
// "CFeCanc" + key + "-" + session). How a sale ends, by what the device answered:
//   6000 issued             1, tipo 21 "F" with the CF-e's key, number and the signed CF-e
//                           the device returned, the session as protocol; mark off
//   6001-6099 refused       -1, the row as before the send (no session, nfe_xml back),
//                           erro_envio "S", one more attempt; mark off
//   nothing usable          -1 "CUPOM FISCAL SEM RESPOSTA DO SAT!": session, data and mark
//   (no answer, an error    kept; erro_envio "S", one more attempt
//   once it went out)
//   issued, write failed    -1 "CUPOM FISCAL EMITIDO, MAS NÃO GRAVADO NA NOTA!": session,
//                           data and mark kept
// A row whose mark is on is asked about first by the device's query of its session: 6000
// records that CF-e, 6001-6099 the refusal, 11003 (unknown session) sends the stored data
// again unchanged (never rebuilt: data that are missing or not a <CFe> stop the row naming
// them), anything else leaves the row for the next send. A cancellation ends the same way:
// 7000 records it in the row and settles its event in one transaction, 7001-7099 settle the
// event as refused, and nothing usable keeps it pending; the next cancellation asks the
// device about each pending one first (7000 recorded; refused or unknown settled, then sent
// anew). Success is told only once the row holds the answer.
#pragma once

#include <memory>
#include <string>

#include "emission/enviar_dfe.h"
#include "emission/sat_cfe.h"

namespace emission {

// Sets the interface from ERP.INI ([SAT] NOME_DLL, CNPJ_SOFTWAREHOUSE,
// CODIGO_ATIVACAO_HOMOLOGACAO; [IMPRESSORAS] CAIXA, TIPOCAIXA; [NFCE] VELOCIDADE,
// TAGSFORMATACAO) and the company's parametros and parametros_nota rows. The Integrador
// model is refused with "Integrador MFE não implementado.".
void ConfiguraSAT(TForm_EnviarDFe& form, ISATCFe& sat);
// The row's CF-e (nfe_xml) into the interface's model; without one, the file the operator
// chooses in the sending folder; nothing for a row in contingency.
void CarregaXMLCFe(TForm_EnviarDFe& form, ISATCFe& sat);
// Builds the row into the interface's CF-e; false (with the message shown, or raised as
// rtl::Exception when mostraMensagens is false) for a missing row or an item without its
// tax situation or origin.
bool GeraCFe(ISATCFe& sat, bool pedecpf, const std::string& cpfcnpj, const std::string& obsnota,
             bool mostraMensagens);
void EnviaCFe(TForm_EnviarDFe& form, ISATCFe& sat, bool pedecpf, const std::string& cpfcnpj,
              const std::string& obsnota, int empresa, RespostaEnvioDFe& r);
// The device's answer into the current row (tipo 21), every value bound; the journal's mark
// and the sale's session go in the same statement.
void GravaRetornoCFe(int codigoRetorno, const std::string& status, const std::string& chave,
                     rtl::TDateTime dataRecibo, rtl::TDateTime dataEmissao, const std::string& xml,
                     const std::string& digest, const std::string& protocolo,
                     const std::string& motivo, const std::string& recibo);
void CancelaCFe(TForm_EnviarDFe& form, ISATCFe& sat, RespostaEnvioDFe& r);
void ConsultaStatusSAT(TForm_EnviarDFe& form, ISATCFe& sat, RespostaEnvioDFe& r);
void ImprimeExtratoCFe(TForm_EnviarDFe& form, ISATCFe& sat);

// The dialog's complements with the CF-e actions: the four SAT hooks run the routines above
// on SATCFe(). Screens derive from it to keep those actions.
class TComplementosCFeSAT : public IComplementosEnviarDFe {
public:
  TComplementosCFeSAT();
  ~TComplementosCFeSAT() override;

  // The SAT interface of the actions; by default one TSATCFeRUViSAT kept for the
  // complements' life.
  virtual ISATCFe& SATCFe();

  void EnviaCFe(TForm_EnviarDFe& form, bool pedecpf, const std::string& cpfcnpj,
                const std::string& obsnota, RespostaEnvioDFe& resposta, int empresa) override;
  void CancelaCFe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta) override;
  void ConsultaStatusSAT(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta) override;
  void ImprimeExtratoCFe(TForm_EnviarDFe& form) override;

private:
  std::unique_ptr<ISATCFe> sat_;
};

}  // namespace emission
