// What the NFS-e action files share (acoes_nfse*.cpp); not for other modules.
#pragma once

#include <string>
#include <vector>

#include "common/sql.h"
#include "emission/enviar_dfe.h"
#include "platform/rtl/datetime.h"

namespace db {
class TDataSet;
}

namespace nfse {
class TRUViNFSeX;
class TNFSeWebserviceResponse;
}  // namespace nfse

namespace emission {

class TComplementosNFSe;
class TReservaEnvio;

namespace nfsei {

// A column of the open dataset's current row; "" / 0 when closed, empty or missing.
std::string Texto(const db::TDataSet& d, const char* campo);
double Numero(const db::TDataSet& d, const char* campo);
int Inteiro(const db::TDataSet& d, const char* campo);

// "#,##0.00" with the Brazilian separators.
std::string Moeda(double v);

// The company's layout setting says the national road (TCad's parametros_nota.layout, else
// CADNFE's).
bool PadraoNacional();

// A box for the operator that also reaches the caller's text: an unshown run keeps it in
// the triple, and the scripted interface logs it.
void Aviso(const std::string& texto, std::string& mensagem);

// CADNFE._cod_nota as a number (0 when not one) and the note's company.
int CodigoNota();
int EmpresaAtual();
// The configuration, or -2 with the box (and its text in the triple).
bool Configura(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r, bool nacional);
// The number to the order, the receivable and the schedule of the note, bound.
void GravaNumeroOrigens(const std::string& numero, int codigo);
// The saved file of the component's first note.
std::string ArquivoNota(nfse::TRUViNFSeX& nfse);

// The row as the NFS-e road reads it once it holds the claim.
struct TLinhaNFSe {
  int codigo = 0, empresa = 0;
  std::string numero;  // nota: the RPS / DPS number
  std::string serie, status, chave, xml, recibo, codstatus;
  bool pendente = false;  // envio_pendente: went out with its fate unknown
  bool Encerrada() const { return status == "F" || status == "C"; }
  // Left by the road before the journal: an open row whose lot went out (nfe_recibo and
  // nfe_codstatus both the lot) under the number it holds.
  bool LoteSemResposta() const;
};
// Raises when the row is gone.
TLinhaNFSe LeLinha(int codigo);
// The row's number, or its code when it has none.
std::string Identificacao(const TLinhaNFSe& l);

// The codes of a response's errors. A code of the authority's own: not one of the
// component's ("X...") nor the national client's wrapping of an answer that is no JSON
// ("E9999"). Respondeu: the response holds one (the authority answered, and refused).
std::vector<std::string> Codigos(const nfse::TNFSeWebserviceResponse& r);
bool CodigoDaAutoridade(const std::string& codigo);
bool Respondeu(const nfse::TNFSeWebserviceResponse& r);
// -1 "NOTA EM ENVIO!" with the holder of the claim.
void EmEnvio(RespostaEnvioDFe& r, const TReservaEnvio& reserva, int codigo);

// The value of the Id attribute of the first element of that local name, "" when absent.
std::string IdDoElemento(const std::string& xml, const std::string& elemento);
// The municipal journal key, "<RPS number>-<series>", and back.
std::string ChaveRps(const std::string& numero, const std::string& serie);
void SeparaChaveRps(const std::string& chave, std::string& numero, std::string& serie);
// The provider's query by RPS with the provider's own type, series and verification rules.
void ConsultaPorRps(nfse::TRUViNFSeX& nfse, const std::string& numeroRps,
                    const std::string& serieRps, const std::string& verificacao,
                    const TLinhaNFSe& linha);

// A note a query found issued, as the row records it (and the journal's mark goes).
struct TNFSeConsultada {
  int codigo = 0;
  std::string numero, rps, verificacao, chave, xml;
  rtl::TDateTime dataEmissao = 0;
};
void GravaNFSeConsultada(const TNFSeConsultada& c);
// The start of the update of a row a query found, "update nota set numero = :numero" with
// the RPS number and the emission date when they are given, and its parameters in `p`.
std::string AtualizaConsultada(const std::string& numero, const std::string& rps,
                               rtl::TDateTime dataEmissao, int codigo, common::TParametrosSQL& p);

// Asking the authority about a row that went out without a recorded answer (by the DPS
// identifier, or the RPS); what it holds is recorded.
enum class TRecuperacao {
  Emitida,       // the note is issued: the row is "F" with it, mark off
  Desconhecida,  // the authority answered that it does not know the document
  SemResposta,   // nothing usable came back; the row is untouched
};
TRecuperacao Recupera(TComplementosNFSe& c, const TLinhaNFSe& l, RespostaEnvioDFe& r);

// The cancellation as the row records it, with the activity-log line.
void GravaCancelamento(int codigo, rtl::TDateTime data, const std::string& protocolo,
                       const std::string& xml);

// The row's cancellations sent without a recorded answer, settled by the family's query:
// registered ones are recorded in the row together with ResolveEvento, the others resolved
// as absent.
enum class TEventos {
  Nenhum,       // none pending
  Registrado,   // the authority holds a cancellation: the row is "C" (answer 1)
  NaoConsta,    // none of them reached the authority: a new one may go
  SemResposta,  // the query did not answer: they stay pending (answer -1)
};
TEventos LiquidaEventos(TComplementosNFSe& c, const TLinhaNFSe& l, RespostaEnvioDFe& r);
// The signed request inside the national event's JSON body (gzip, Base64).
std::string EventoNacionalEnviado(const std::string& corpo);

// One send of the current row (EnviaNFSe retries it with the next lot).
enum class TFimEnvio { Terminado, NovoLote };
TFimEnvio UmEnvio(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r,
                  bool& imprimir);
// The write-ahead, the exchange and the rows of its answer, for the note built (or, with
// `reenvio`, loaded from the row) in the component.
TFimEnvio Transmite(TForm_EnviarDFe& form, TComplementosNFSe& c, const TLinhaNFSe& l,
                    bool reenvio, RespostaEnvioDFe& r, bool& imprimir);

}  // namespace nfsei

}  // namespace emission
