// The send dialog's CF-e SAT actions on the current invoice row (CADNFE._cod_nota): send a
// point-of-sale note (tipo 4) of a company with utiliza_sat "S" to the SAT device and record
// the receipt (the row becomes tipo 21), cancel the last sale, query the device's
// operational status and print the stored receipt. They run through the SAT interface
// (sat_cfe.h) that TComplementosCFeSAT supplies; the device is initialised for one action
// and released at its end. Configuration failures answer -2 after the box "Não foi possível
// carregar as configurações. " + CR CR + the cause. Main thread only.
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
// The device's answer into the current row (tipo 21), every value bound.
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
