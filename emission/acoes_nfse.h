// The send dialog's NFS-e actions on the current service note (a `nota` row of tipo 1,
// CADNFE._cod_nota), through the NFS-e component of TComplementosNFSe. The company's
// parametros_nota.layout "ABRASF" takes the national road (a signed DPS to the national
// environment, cancellation by event), any other value the provider of its municipality
// (an RPS in a lot, the provider's cancellation). Main thread only.
//
// How a send (EnviaNFSe) ends:
//   answer                                   retCod  row (nota)                        counters
//   configuration failed                     -2      untouched                         -
//   builder refused (no row, no nature...)   -1      untouched                         -
//   an item total does not match             0       untouched, nothing sent           -
//   accepted (MontaRetornoNFSe gave 1)       1       "F", 100, numero, chave_nfe,      lot + 1,
//                                                    nfe_digval, nfe_xml; pedido,      RPS + 1
//                                                    ct_receber, agenda get the number
//   time-out / "Lote aguardando processam."  -1      pending: nfe_recibo = nfe_codstatus lot + 1,
//                                                    = lot, nota = RPS, nfe_xml answer RPS + 1
//   "E233" / "Lote já processado"            -      retried with the next lot, at most  lot + 1
//                                                    3 times, then -1 with the last text each
//   any other rejection                      -1      as pending, nfe_xml = the RPS      as pending
// Every message box also reaches the triple (retMsg) and the log, so an unshown run loses
// none; one answer's updates share one transaction; every outside value is bound.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "emission/acoes_cfe.h"
#include "emission/enviar_dfe.h"

namespace nfse {
class TRUViNFSeX;
class TRUViNFSeXDANFSeClass;
}  // namespace nfse

namespace printing {
class TRUViNFSeXDANFSeRL;
}

namespace emission {

// Prepares the component for the current company from CADNFE.qparametros and
// qparametros_nota and TCad's parametros_nota (layout): certificate (the stored PFX with
// its password, else the certificate of the PFX folder by parametros.certificado's
// serial), environment ("TESTE" homologation, anything else production), version,
// SSL type, folders under PastaPrograma + "NFSE/", issuer, national layout when allowed,
// municipality (which selects the provider), the printed form and the dialog's mail
// account. Raises on any failure (the caller reports it).
void ConfiguraNFSe(TForm_EnviarDFe& form, nfse::TRUViNFSeX& nfse, bool permitePadraoNacional);

// The builders: one RPS (provider layouts) or one DPS (national) from the current row into
// the component's list. False (with the reason shown) when the row is missing, has no
// nature or fails to build; true otherwise, with *erroTotalItem set when an item's total
// does not match (the note is then incomplete and must not be sent or saved).
bool GeraRPS(nfse::TRUViNFSeX& nfse, bool& erroTotalItem, std::string& mensagem);
bool GeraDPSPadraoNacional(nfse::TRUViNFSeX& nfse, bool& erroTotalItem, std::string& mensagem);

// The answer text of the last call of `metodo` (a TMetodo) on the component, with the code
// (1 or -1), the title "Retorno Envio" and the request and answer XML. `aguardar` makes the
// pauses before the follow-up queries of an emission (milliseconds).
std::string MontaRetornoNFSe(nfse::TRUViNFSeX& nfse, int metodo, int& retCod,
                             std::string& retTitulo, std::string& xmlEnvio,
                             std::string& xmlRetorno,
                             const std::function<void(int)>& aguardar = {});

class TComplementosNFSe;

void EnviaNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r, bool imprimir);
void GeraXMLNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c);
void ImprimeNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c);
void CancelaNFSeAtual(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r);
void ConsultaNFSeAtual(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r);
// The status text goes to form.lblMsg.
void EnviaEmailNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c);

// The dialog's default complements: the CF-e SAT actions and the NFS-e actions above on one
// NFS-e component kept for the complements' life. Screens derive from it.
class TComplementosNFSe : public TComplementosCFeSAT {
public:
  TComplementosNFSe();
  ~TComplementosNFSe() override;

  virtual nfse::TRUViNFSeX& NFSeX();
  // The printed form linked on every configuration: by default the banded DANFSe these
  // complements own (its layout chosen by the note's provider).
  virtual nfse::TRUViNFSeXDANFSeClass* DANFSe();
  // Operator prompts (cancellation code, reason...): false when refused. Without a screen
  // the default answers `padrao` when it is not empty, else refuses.
  virtual bool PedeTexto(const std::string& titulo, const std::string& pergunta,
                         std::string& valor);

  void EnviaNFSe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, bool imprimir,
                 int empresa) override;
  void CancelaNFSeAtual(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, int empresa) override;
  void ConsultaNFSeAtual(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, int empresa) override;
  void ImprimeNFSe(TForm_EnviarDFe& form) override;
  void EnviaEmailNFSe(TForm_EnviarDFe& form) override;
  void GeraXMLNFSe(TForm_EnviarDFe& form) override;

  // The waits of the actions (after a mail, before the follow-up queries of an emission);
  // by default a plain sleep.
  virtual void Aguarda(int milissegundos);

  // Request and answer XML of the last send, cancellation or query.
  std::string xmlEnvio, xmlRetorno;

private:
  std::unique_ptr<nfse::TRUViNFSeX> nfse_;
  std::unique_ptr<printing::TRUViNFSeXDANFSeRL> danfse_;
};

}  // namespace emission
