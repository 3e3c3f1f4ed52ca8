// The send dialog's NFS-e actions on the current service note (a `nota` row of tipo 1,
// CADNFE._cod_nota), through the NFS-e component of TComplementosNFSe. The company's
// parametros_nota.layout "ABRASF" takes the national road (a signed DPS to the national
// environment, cancellation by event), any other value the provider of its municipality
// (an RPS in a lot, the provider's cancellation). Main thread only.
//
// Every send goes through the send journal (envio_nota.h, table nota): the row is claimed
// before anything is built, and the DPS identifier (national) or the RPS number and series
// ("<number>-<series>", municipal) with the exact signed DPS or RPS are written ahead into
// chave_nfe and nfe_xml, mark envio_pendente "S", from the component's hook on the sending
// service, before the first byte goes out. A row whose mark is on went out with its fate
// unknown: the next send (or query) asks about it first, by the DPS identifier or by the
// RPS, and never builds it under another number.
//
// How a send (EnviaNFSe) ends:
//   answer                                   retCod  row (nota)                        counters
//   configuration failed                     -2      untouched                         -
//   another process holds the row            -1      untouched ("NOTA EM ENVIO!")      -
//   row issued or cancelled already          -1      untouched                         -
//   builder refused (no row, no nature...)   -1      untouched                         -
//   an item total does not match             0       untouched, nothing sent           -
//   write-ahead refused by the database      -1      untouched, nothing sent           -
//   mark on: the query by DPS/RPS first
//     the authority holds the note           1       "F" with the note found, mark off -
//     unknown to the authority               -       the stored document goes again, as
//                                                    below; one that no longer loads stops
//                                                    the row ("XML ARMAZENADO INVÁLIDO!")
//     no usable answer                       -1      untouched, mark on                -
//   accepted with the NFS-e                  1       "F", 100, numero, chave_nfe,      lot + 1,
//                                                    nfe_digval, nfe_xml, mark off;    RPS + 1
//                                                    pedido, ct_receber, agenda get
//                                                    the number
//   lot received, awaiting processing,       -1      pending: nfe_recibo = nfe_codstatus lot + 1,
//   time-out or no usable answer                     = lot, nota = RPS; mark on, key and RPS + 1
//                                                    signed document kept
//   duplicate (E0014 / E10)                  -       the authority holds it: the query by
//                                                    DPS/RPS settles it at once, as above
//   "E233" / "Lote já processado"            -       retried with the next lot, at most  lot + 1
//                                                    3 times, then -1 with the last text each
//   any other rejection                      -1      mark off, key and document back,   as pending
//                                                    nfe_recibo = nfe_codstatus = lot,
//                                                    nfe_xml = the RPS
//   unknown metodo_envio (nothing sent)      -1      as a rejection                    as pending
// Success is answered only once the row holds it. A cancellation is written ahead into
// envio_evento (the national event, "PRE" + key + "101101"; the municipal request,
// "CANC<row>-<NFS-e number>"); an event without a recorded answer is settled by the event
// query (national) or the query by RPS showing the note cancelled (municipal) before a new
// one goes. Every message box also reaches the triple (retMsg) and the log, so an unshown
// run loses none; one answer's updates share one transaction; every outside value is bound.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// What a send's exchange left, for ClassificaEnvioNFSe.
struct TFatosEnvioNFSe {
  bool gravada = false;        // the write-ahead ran: the document may be at the authority
  int retCod = 0;              // MontaRetornoNFSe's code
  bool notaDevolvida = false;  // the answer brought the NFS-e (its number or document)
  std::string mensagem;        // MontaRetornoNFSe's text
  std::vector<std::string> codigos;  // the codes of the answer's errors, in order
};

enum class TEnvioNFSe {
  NaoEnviada,    // nothing went out (no write-ahead)
  Emitida,       // the NFS-e came back
  Recebida,      // the lot was taken, its note not yet issued ("Lote aguardando processamento")
  SemResposta,   // time-out, transport failure, an answer that could not be read
  LoteRepetido,  // "E233" / "Lote já processado": the lot number, not the note
  Duplicidade,   // the DPS (E0014) or RPS (E10) was received before: the authority holds it
  Recusada,      // the authority refused the document
};

// How a send ended, from what its exchange left. An error list without a code of the
// authority's own (only the component's "X..." and the national client's wrapping of an
// answer that is no JSON, "E9999") means that nothing usable came back.
TEnvioNFSe ClassificaEnvioNFSe(const TFatosEnvioNFSe& fatos);

class TComplementosNFSe;

void EnviaNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r, bool imprimir);
void GeraXMLNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c);
void ImprimeNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c);
// The row is claimed first (held by another process: -1 "NOTA EM ENVIO!", nothing sent);
// its pending events are settled by the query before a new cancellation goes.
void CancelaNFSeAtual(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r);
// Claims the row; a row sent without a recorded answer is asked about by its DPS or RPS and
// recorded (nothing is sent), its pending events settled, then the note queried as before.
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
