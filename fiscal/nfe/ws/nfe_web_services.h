// The SOAP services of the NF-e/NFC-e component: TNFeWebService, the base they share over the
// fiscal core's request base (activity status, the layout that names the service in the
// services INI, the SSL type and SOAP header kept around each exchange, the Integrador
// hooks), one class per service, and TWebServices, which owns one object of each and chains
// a lot's sending with its receipt query (Envia) and a range's voiding (Inutiliza).
//
// Every service is run by Executar (dfe_web_service.h): true only for the cStat values that
// mean success for that service, with the reply left in the object's properties and Msg.
// The outcomes stay apart: a wrong input raises before anything is sent; an answer with
// nothing usable in it (no reply element, a reply its reader refuses) raises
// ERUViDFeException; a refusal by the authority is data (cStat, xMotivo, false); an
// accepted protocol is attached to a loaded note only when key and digest match the note.
//
// The services belong to their component (TRUViNFe, nfe.h), which outlives them, and to
// its thread; a service keeps the last exchange until its next Executar.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_web_service.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/proc_dfe.h"
#include "fiscal/nfe/ws/ret_cons_sit.h"  // TRetCancNFe, TRetEventoNFeCollection
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"

namespace nfe {

class NotaFiscal;
class TConfiguracoesNFe;
class TEventoNFe;
class TNotasFiscais;
class TRUViNFe;
class TRetAdmCSCNFCe;
class TRetConsCad;
class TRetConsReciDFe;
class TRetDistDFeInt;
class TRetEventoNFe;
class TretEnvDFe;

// --- The base -----------------------------------------------------------------------------

class TNFeWebService : public dfe::TDFeWebService {
public:
  // Configuration and layout LayNfeStatusServico; each service's constructor ends with its
  // own Clear.
  explicit TNFeWebService(TRUViNFe& owner);

  std::string ClassName() const override { return "TNFeWebService"; }
  // The base's Clear, Status stIdle, and the certificate used for the HTTP exchange.
  void Clear() override;

  // The activity this service shows on the component while it runs.
  TStatusRUViNFe Status() const { return status_; }
  // The layout that names the service in the services INI.
  TLayOut Layout() const { return layout_; }

protected:
  TRUViNFe& RUViNFe() const { return nfe_; }
  TConfiguracoesNFe& ConfiguracoesNFe() const;

  void SetStatus(TStatusRUViNFe v) { status_ = v; }
  void SetLayout(TLayOut v) { layout_ = v; }

  // The base's preparation, then the SSL type and header element are kept for
  // EncerrarServico; layout 4.00 sends no SOAP header; the component shows Status.
  void PrepararServico() override;
  // The component's LerServicoDeParams for Layout (configured model and state, "SVC-AN" /
  // "SVC-RS" in those forms of emission); VersaoServico as "0.00".
  void DefinirURL() override;
  // With an Integrador: the base's hook, then "versaoDados" of the configured layout.
  void PrepararIntegrador() override;
  // An NF-e (model 55) never goes through the Integrador: it is detached for the post.
  void EnviarEnvelope() override;
  // Restores the SSL type and header element, and the component's status stIdle.
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;

  // The services-INI lookup of Layout() for that model name ("NFe"/"NFCe"), state text and
  // environment, from the configured layout version; VersaoServico as "0.00".
  void LerServico(const std::string& modelo, const std::string& uf,
                  dfe::TRUViTipoAmbiente ambiente);
  // With layout400 each of Servico and SoapAction is set only when the services INI left it
  // empty: the WSDL namespace + servico4, and Servico + acao4. Older layouts always get
  // the WSDL namespace + servicoAntigo, with SoapAction Servico + acaoAntiga.
  void DefinirServicoEActionPadrao(bool layout400, const std::string& servico4,
                                   const std::string& acao4, const std::string& servicoAntigo,
                                   const std::string& acaoAntiga = "");
  // RetWS := the content of the first reply element of RetornoWS named (local name) one of
  // `elementos`, in that order, that is not empty; none raises the base's reply error.
  void ExtrairRetorno(std::initializer_list<const char*> elementos);
  // Raises ERUViNFeException for a reply its reader refused: nothing usable came back.
  [[noreturn]] void FalharLeitura(const std::string& oQue, const std::string& motivo) const;
  // The three lot services: the layout version of the first loaded note (the configured one
  // without notes), then the preparation, with the SOAP header only below layout 4.00.
  void PrepararServicoLote(TNotasFiscais& notas, TpcnVersaoDF& versaoDF);
  // Their lookup: the first note's model and state (ERUViNFeException when its tpAmb is not
  // the configured environment), the authorisation layout or the older one, "SVC-AN" /
  // "SVC-RS" in those forms of emission.
  void DefinirURLLote(TNotasFiscais& notas, TpcnVersaoDF versaoDF, TLayOut autorizacao,
                      TLayOut recepcao, dfe::TRUViTipoAmbiente& tpAmb);
  // What EncerrarServico restores, without the status.
  void RestaurarSSLECabecalho();

  // "SVC-AN" / "SVC-RS" in those forms of emission, otherwise `uf`.
  std::string UFContingencia(const std::string& uf) const;
  // The configured layout is 4.00.
  bool Layout400() const;

private:
  TRUViNFe& nfe_;
  dfe::TSSLType oldSSLType_ = dfe::LT_TLSv1_2;
  std::string oldHeaderElement_;
  TStatusRUViNFe status_ = stIdle;
  TLayOut layout_ = LayNfeStatusServico;
};

// --- Status ---------------------------------------------------------------------------------

class TNFeStatusServico : public TNFeWebService {
public:
  explicit TNFeStatusServico(TRUViNFe& owner);
  std::string ClassName() const override { return "TNFeStatusServico"; }
  void Clear() override;

  const std::string& versao() const { return versao_; }
  dfe::TRUViTipoAmbiente tpAmb() const { return tpAmb_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  const std::string& xMotivo() const { return xMotivo_; }
  int cUF() const { return cUF_; }
  rtl::TDateTime dhRecbto() const { return dhRecbto_; }
  int TMed() const { return tMed_; }  // seconds
  rtl::TDateTime dhRetorno() const { return dhRetorno_; }
  const std::string& xObs() const { return xObs_; }

protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True only for 107. The SVRS endpoint's clock runs an hour ahead outside daylight-saving
  // time: a reply time more than 50 minutes away from now is taken 60 minutes earlier.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  std::string versao_, verAplic_, xMotivo_, xObs_;
  dfe::TRUViTipoAmbiente tpAmb_ = dfe::taHomologacao;
  int cStat_ = 0, cUF_ = 0, tMed_ = 0;
  rtl::TDateTime dhRecbto_ = 0, dhRetorno_ = 0;
};

// --- Lot authorisation and receipt query --------------------------------------------------

// At most 50 NF-e, or one NFC-e, per lot; the request text holds at most 512000 characters.
class TNFeRecepcao : public TNFeWebService {
public:
  TNFeRecepcao(TRUViNFe& owner, TNotasFiscais& notasFiscais);
  ~TNFeRecepcao() override;
  std::string ClassName() const override { return "TNFeRecepcao"; }
  // Lote, Sincrono and Zipado survive it.
  void Clear() override;

  std::string Lote() const;  // trimmed
  void SetLote(const std::string& v) { lote_ = v; }
  std::string Recibo() const;  // trimmed
  bool Sincrono() const { return sincrono_; }
  void SetSincrono(bool v) { sincrono_ = v; }
  bool Zipado() const { return zipado_; }
  void SetZipado(bool v) { zipado_ = v; }

  const std::string& versao() const { return versao_; }
  dfe::TRUViTipoAmbiente TpAmb() const { return tpAmb_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  int cUF() const { return cUF_; }
  const std::string& xMotivo() const { return xMotivo_; }
  rtl::TDateTime dhRecbto() const { return dhRecbto_; }
  int TMed() const { return tMed_; }
  const std::string& Protocolo() const { return protocolo_; }
  TpcnVersaoDF VersaoDF() const { return versaoDF_; }
  TRetConsSitNFe& NFeRetornoSincrono() const { return *retornoSincrono_; }
  TretEnvDFe& NFeRetorno() const { return *retorno_; }

protected:
  // The lot's limits (an NFC-e lot is always synchronous), then the common preparation.
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void PrepararIntegrador() override;
  // Asynchronous: true for 103 with the receipt. Synchronous: true for 104 with a processed
  // protocol, which is then attached to its note.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  bool LeituraSincrona() const;

  TNotasFiscais& notas_;
  std::string lote_, recibo_;
  bool sincrono_ = false, zipado_ = false;
  std::string versao_, verAplic_, xMotivo_, protocolo_, chaveRetorno_;
  dfe::TRUViTipoAmbiente tpAmb_ = dfe::taHomologacao;
  int cStat_ = 0, cUF_ = 0, tMed_ = 0;
  rtl::TDateTime dhRecbto_ = 0;
  TpcnVersaoDF versaoDF_ = ve400;
  std::unique_ptr<TRetConsSitNFe> retornoSincrono_;
  std::unique_ptr<TretEnvDFe> retorno_;
};

// The receipt query (retConsReciNFe) that TNFeRetRecepcao and TNFeRecibo share: the
// request for Recibo, the reading of the reply into the fields below, and files "ped-rec" /
// "pro-rec". The loaded notes are not touched here.
class TNFeRetornoRecibo : public TNFeWebService {
public:
  ~TNFeRetornoRecibo() override;
  // Layout LayNfeRetRecepcao, the reply's fields emptied (TpAmb and cUF from the
  // configuration), a new reply reader.
  void Clear() override;

  void SetRecibo(const std::string& v) { recibo_ = v; }
  const std::string& versao() const { return versao_; }
  dfe::TRUViTipoAmbiente TpAmb() const { return tpAmb_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  int cUF() const { return cUF_; }
  const std::string& xMotivo() const { return xMotivo_; }
  int cMsg() const { return cMsg_; }
  const std::string& xMsg() const { return xMsg_; }
  TpcnVersaoDF VersaoDF() const { return versaoDF_; }
  TRetConsReciDFe& NFeRetorno() const { return *retorno_; }

protected:
  // `status` is what the component shows while it runs; TratarResposta is true for the
  // reply's cStat `cStatVerdadeiro`.
  TNFeRetornoRecibo(TRUViNFe& owner, TNotasFiscais& notasFiscais, TStatusRUViNFe status,
                    int cStatVerdadeiro);

  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // Reads the reply into the fields, Msg := xMotivo; an unreadable reply raises.
  bool TratarResposta() override;

  TNotasFiscais& notas_;
  std::string recibo_, versao_, verAplic_, xMotivo_, xMsg_;
  dfe::TRUViTipoAmbiente tpAmb_ = dfe::taHomologacao;
  int cStat_ = 0, cUF_ = 0, cMsg_ = 0;
  TpcnVersaoDF versaoDF_ = ve400;
  std::unique_ptr<TRetConsReciDFe> retorno_;

private:
  TStatusRUViNFe status_;
  int cStatVerdadeiro_;
};

// The receipt query followed until the lot is processed: waits AguardarConsultaRet, then
// queries while the authority answers 105, at most Tentativas + 1 times with
// IntervaloTentativas (at least 1000 ms) between them, and attaches every processed
// protocol to its note.
class TNFeRetRecepcao : public TNFeRetornoRecibo {
public:
  TNFeRetRecepcao(TRUViNFe& owner, TNotasFiscais& notasFiscais);
  ~TNFeRetRecepcao() override;
  std::string ClassName() const override { return "TNFeRetRecepcao"; }
  // Also resets the protocol of every loaded note named by the previous reply.
  void Clear() override;
  // True when the lot was processed and at least one loaded note is confirmed; Msg then
  // lists the notes that were not ("Nota(s) não confirmadas:").
  bool Executar() override;

  std::string Recibo() const;  // trimmed
  const std::string& Protocolo() const { return protocolo_; }
  void SetProtocolo(const std::string& v) { protocolo_ = v; }
  const std::string& ChaveNFe() const { return chaveNFe_; }
  void SetChaveNFe(const std::string& v) { chaveNFe_ = v; }

protected:
  void EncerrarServico() override;
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  bool TratarRespostaFinal();

  std::string protocolo_, chaveNFe_;
};

// One receipt query, no waiting; the notes are not touched. True for 104 (lot processed).
class TNFeRecibo : public TNFeRetornoRecibo {
public:
  TNFeRecibo(TRUViNFe& owner, TNotasFiscais& notasFiscais);
  ~TNFeRecibo() override;
  std::string ClassName() const override { return "TNFeRecibo"; }

  const std::string& Recibo() const { return recibo_; }

protected:
  std::string MontarMensagemLog() override;
};

// --- Protocol query -------------------------------------------------------------------------

class TNFeConsulta : public TNFeWebService {
public:
  TNFeConsulta(TRUViNFe& owner, TNotasFiscais& notasFiscais);
  ~TNFeConsulta() override;
  std::string ClassName() const override { return "TNFeConsulta"; }
  void Clear() override;

  // The 44-digit key, stored without its prefix; a key that fails the access-key check
  // raises ERUViNFeException "Chave \"<value>\" inválida.".
  const std::string& NFeChave() const { return nfeChave_; }
  void SetNFeChave(const std::string& valor);
  // Also save each event returned with the note.
  bool ExtrairEventos() const { return extrairEventos_; }
  void SetExtrairEventos(bool v) { extrairEventos_ = v; }

  // The protocol of the note's current situation: authorisation or cancellation.
  const std::string& Protocolo() const { return protocolo_; }
  rtl::TDateTime DhRecbto() const { return dhRecbto_; }
  const std::string& XMotivo() const { return xMotivo_; }
  const std::string& versao() const { return versao_; }
  dfe::TRUViTipoAmbiente TpAmb() const { return tpAmb_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  int cUF() const { return cUF_; }
  // The note with its events (NFeDFe), set only when the reply carries events.
  const std::string& RetNFeDFe() const { return retNFeDFe_; }
  const TProcDFe& protNFe() const { return protNFe_; }
  const TRetCancNFe& retCancNFe() const { return retCancNFe_; }
  const TRetEventoNFeCollection& procEventoNFe() const { return procEventoNFe_; }

protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // True for a processed (100, 120, 150) or cancelled (101, 135, 151, 155) cStat. An answer
  // naming another key (at its root or in its protocol) raises ERUViNFeException.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarCUF() override;
  std::string GerarPrefixoArquivo() override;

private:
  void AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& retorno);
  void SalvarEventos(std::string eventos, const std::string& versaoEvento);

  TNotasFiscais& notas_;
  std::string nfeChave_;
  bool extrairEventos_ = false;
  std::string protocolo_, xMotivo_, versao_, verAplic_, retNFeDFe_;
  rtl::TDateTime dhRecbto_ = 0;
  dfe::TRUViTipoAmbiente tpAmb_ = dfe::taHomologacao;
  int cStat_ = 0, cUF_ = 0;
  TProcDFe protNFe_;
  TRetCancNFe retCancNFe_;
  TRetEventoNFeCollection procEventoNFe_;
};

// --- Voiding and registry ------------------------------------------------------------------

class TNFeInutilizacao : public TNFeWebService {
public:
  explicit TNFeInutilizacao(TRUViNFe& owner);
  std::string ClassName() const override { return "TNFeInutilizacao"; }
  // The request fields survive it.
  void Clear() override;

  const std::string& ID() const { return id_; }
  void SetID(const std::string& v) { id_ = v; }
  const std::string& Protocolo() const { return protocolo_; }
  void SetProtocolo(const std::string& v) { protocolo_ = v; }
  int Modelo() const { return modelo_; }
  void SetModelo(int v) { modelo_ = v; }
  int Serie() const { return serie_; }
  void SetSerie(int v) { serie_ = v; }
  const std::string& CNPJ() const { return cnpj_; }
  void SetCNPJ(const std::string& v) { cnpj_ = v; }
  int Ano() const { return ano_; }  // two or four digits
  void SetAno(int v) { ano_ = v; }
  int NumeroInicial() const { return numeroInicial_; }
  void SetNumeroInicial(int v) { numeroInicial_ = v; }
  int NumeroFinal() const { return numeroFinal_; }
  void SetNumeroFinal(int v) { numeroFinal_ = v; }
  const std::string& Justificativa() const { return justificativa_; }
  // Trimmed; empty, or shorter than 15 characters, raises through the component.
  void SetJustificativa(const std::string& valor);

  const std::string& versao() const { return versao_; }
  dfe::TRUViTipoAmbiente TpAmb() const { return tpAmb_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  const std::string& xMotivo() const { return xMotivo_; }
  int cUF() const { return cUF_; }
  rtl::TDateTime dhRecbto() const { return dhRecbto_; }
  // Where the processed voiding was saved, and its text (for 102 and 563).
  const std::string& NomeArquivo() const { return nomeArquivo_; }
  void SetNomeArquivo(const std::string& v) { nomeArquivo_ = v; }
  const std::string& XML_ProcInutNFe() const { return xmlProcInutNFe_; }

protected:
  void DefinirServicoEAction() override;
  // Always the state's own authority, whatever the form of emission.
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // True only for 102; 563 (the same range voided before) still builds and saves the
  // processed document.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  std::string id_, protocolo_, cnpj_, justificativa_;
  int modelo_ = 0, serie_ = 0, ano_ = 0, numeroInicial_ = 0, numeroFinal_ = 0;
  std::string versao_, verAplic_, xMotivo_, nomeArquivo_, xmlProcInutNFe_;
  dfe::TRUViTipoAmbiente tpAmb_ = dfe::taHomologacao;
  int cStat_ = 0, cUF_ = 0;
  rtl::TDateTime dhRecbto_ = 0;
};

class TNFeConsultaCadastro : public TNFeWebService {
public:
  explicit TNFeConsultaCadastro(TRUViNFe& owner);
  ~TNFeConsultaCadastro() override;
  std::string ClassName() const override { return "TNFeConsultaCadastro"; }
  // UF, IE, CNPJ and CPF survive it.
  void Clear() override;

  // The state queried; empty takes the configured one.
  const std::string& UF() const { return uf_; }
  void SetUF(const std::string& v) { uf_ = v; }
  // The one key of the query: a non-empty value empties the other two.
  const std::string& IE() const { return ie_; }
  void SetIE(const std::string& v);
  const std::string& CNPJ() const { return cnpj_; }
  void SetCNPJ(const std::string& v);
  const std::string& CPF() const { return cpf_; }
  void SetCPF(const std::string& v);

  const std::string& versao() const { return versao_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  const std::string& xMotivo() const { return xMotivo_; }
  int cUF() const { return cUF_; }
  rtl::TDateTime DhCons() const { return dhCons_; }
  TRetConsCad& RetConsCad() const { return *retConsCad_; }

protected:
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // True when the registry answered with records (111 one, 112 several).
  bool TratarResposta() override;
  void EncerrarServico() override;
  std::string MontarMensagemLog() override;
  std::string MontarCUF() override;

private:
  bool MatoGrosso400() const;

  std::string oldBodyElement_;
  std::string versao_, verAplic_, xMotivo_;
  int cStat_ = 0, cUF_ = 0;
  std::string uf_, ie_, cnpj_, cpf_;
  rtl::TDateTime dhCons_ = 0;
  std::unique_ptr<TRetConsCad> retConsCad_;
};

// --- Events -----------------------------------------------------------------------------------

// Sends the component's event lot: each event signed, the lot and each event's detail
// validated against their schemas before sending; the answers are matched to the events by
// key, type and sequence, and every registered event (135, 136, 155) keeps its processed
// document (procEventoNFe) in RetInfEvento.XML and, with Arquivos().SalvarEvento(), on disk.
class TNFeEnvEvento : public TNFeWebService {
public:
  TNFeEnvEvento(TRUViNFe& owner, TEventoNFe& evento);
  ~TNFeEnvEvento() override;
  std::string ClassName() const override { return "TNFeEnvEvento"; }
  void Clear() override;

  int64_t idLote() const { return idLote_; }
  void SetidLote(int64_t v) { idLote_ = v; }
  TEventoNFe& Evento() const { return evento_; }
  int cStat() const { return cStat_; }
  const std::string& xMotivo() const { return xMotivo_; }
  dfe::TRUViTipoAmbiente TpAmb() const { return tpAmb_; }
  const std::string& CNPJ() const { return cnpj_; }
  const std::string& IE() const { return ie_; }
  TRetEventoNFe& EventoRetorno() const { return *eventoRetorno_; }

protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void PrepararIntegrador() override;
  // True when the lot was processed (128); a refused event inside it is data in its
  // RetInfEvento.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  TEventoNFe& evento_;
  int64_t idLote_ = 0;
  int cStat_ = 0;
  std::string xMotivo_, cnpj_, ie_;
  dfe::TRUViTipoAmbiente tpAmb_ = dfe::taHomologacao;
  TSchemaNFe schemaEvento_ = schErro;
  // The signed evento elements of the request, in lot order.
  std::vector<std::string> eventosAssinados_;
  std::unique_ptr<TRetEventoNFe> eventoRetorno_;
};

// --- Distribution, CSC and generic envelope -------------------------------------------------

// The national distribution service: by last NSU, by one NSU or by key. Every item of the
// reply gets its file name (reduced to letters and digits) and folder under the download
// folder; ListaArqs lists them all; note summaries and notes are saved with
// Arquivos().Salvar(), event summaries and processed events only also with SalvarEvento().
class TDistribuicaoDFe : public TNFeWebService {
public:
  explicit TDistribuicaoDFe(TRUViNFe& owner);
  ~TDistribuicaoDFe() override;
  std::string ClassName() const override { return "TDistribuicaoDFe"; }
  void Clear() override;

  int cUFAutor() const { return cUFAutor_; }
  void SetcUFAutor(int v) { cUFAutor_ = v; }
  const std::string& CNPJCPF() const { return cnpjCpf_; }
  void SetCNPJCPF(const std::string& v) { cnpjCpf_ = v; }
  // NSUs of up to 15 digits; anything else is refused before sending.
  const std::string& ultNSU() const { return ultNSU_; }
  void SetultNSU(const std::string& v) { ultNSU_ = v; }
  const std::string& NSU() const { return nsu_; }
  void SetNSU(const std::string& v) { nsu_ = v; }
  const std::string& chNFe() const { return chNFe_; }
  void SetchNFe(const std::string& v) { chNFe_ = v; }
  // The last file named.
  const std::string& NomeArq() const { return nomeArq_; }
  // Folder + name of every named item of the last reply.
  const rtl::TStringList& ListaArqs() const { return listaArqs_; }
  TRetDistDFeInt& retDistDFeInt() const { return *retDistDFeInt_; }

protected:
  void DefinirServicoEAction() override;
  // Always the national environment ("AN").
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // True for 137 (nothing found) and 138 (documents found).
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  int cUFAutor_ = 0;
  std::string cnpjCpf_, ultNSU_, nsu_, chNFe_, nomeArq_;
  rtl::TStringList listaArqs_;
  std::unique_ptr<TRetDistDFeInt> retDistDFeInt_;
};

class TAdministrarCSCNFCe : public TNFeWebService {
public:
  explicit TAdministrarCSCNFCe(TRUViNFe& owner);
  ~TAdministrarCSCNFCe() override;
  std::string ClassName() const override { return "TAdministrarCSCNFCe"; }
  void Clear() override;

  const std::string& RaizCNPJ() const { return raizCNPJ_; }  // first eight digits
  void SetRaizCNPJ(const std::string& v) { raizCNPJ_ = v; }
  TpcnIndOperacao indOP() const { return indOP_; }
  void SetindOP(TpcnIndOperacao v) { indOP_ = v; }
  int idCsc() const { return idCsc_; }
  void SetidCsc(int v) { idCsc_ = v; }
  const std::string& codigoCsc() const { return codigoCsc_; }
  void SetcodigoCsc(const std::string& v) { codigoCsc_ = v; }
  TRetAdmCSCNFCe& retAdmCSCNFCe() const { return *retAdmCSCNFCe_; }

protected:
  // This service keeps its SOAP header also in layout 4.00.
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True for 150 to 153.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  std::string raizCNPJ_, codigoCsc_;
  TpcnIndOperacao indOP_ = ioConsultaCSC;
  int idCsc_ = 0;
  std::unique_ptr<TRetAdmCSCNFCe> retAdmCSCNFCe_;
};

// Posts XMLEnvio as the body content to URLEnvio with SoapActionEnvio and returns the SOAP
// body's content in RetWS; true for any reply with a body.
class TNFeEnvioWebService : public TNFeWebService {
public:
  explicit TNFeEnvioWebService(TRUViNFe& owner);
  std::string ClassName() const override { return "TNFeEnvioWebService"; }
  void Clear() override;

  const std::string& XMLEnvio() const { return xmlEnvio_; }
  void SetXMLEnvio(const std::string& v) { xmlEnvio_ = v; }
  const std::string& URLEnvio() const { return urlEnvio_; }
  void SetURLEnvio(const std::string& v) { urlEnvio_ = v; }
  const std::string& Versao() const { return versao_; }
  const std::string& SoapActionEnvio() const { return soapActionEnvio_; }
  void SetSoapActionEnvio(const std::string& v) { soapActionEnvio_ = v; }

protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMensagemErro(const std::exception& e) override;
  std::string GerarVersaoDadosSoap() override;

private:
  std::string xmlEnvio_, urlEnvio_, versao_, soapActionEnvio_;
};

// --- The owner of the services ----------------------------------------------------------------

class TWebServices {
public:
  explicit TWebServices(TRUViNFe& owner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TRUViNFe& RUViNFe() const { return nfe_; }
  TNFeStatusServico& StatusServico() const { return *statusServico_; }
  TNFeRecepcao& Enviar() const { return *enviar_; }
  TNFeRetRecepcao& Retorno() const { return *retorno_; }
  TNFeRecibo& Recibo() const { return *recibo_; }
  TNFeConsulta& Consulta() const { return *consulta_; }
  TNFeInutilizacao& Inutilizacao() const { return *inutilizacao_; }
  TNFeConsultaCadastro& ConsultaCadastro() const { return *consultaCadastro_; }
  TNFeEnvEvento& EnvEvento() const { return *envEvento_; }
  TAdministrarCSCNFCe& AdministrarCSCNFCe() const { return *administrarCSCNFCe_; }
  TDistribuicaoDFe& DistribuicaoDFe() const { return *distribuicaoDFe_; }
  TNFeEnvioWebService& EnvioWebService() const { return *envioWebService_; }

  // Sends the loaded (signed) notes as lot `lote` and, for an asynchronous lot or an
  // authority that answered a synchronous one with a receipt (103), follows the receipt to
  // the result. An NFC-e lot is always synchronous. A false answer of either service raises
  // its Msg through the component.
  bool Envia(int64_t lote, bool sincrono = false, bool zipado = false);
  bool Envia(const std::string& lote, bool sincrono = false, bool zipado = false);
  // Voids numbers numeroInicial..numeroFinal of the model and series. A CNPJ (or CPF) that
  // fails its check raises ERUViNFeException "CNPJ: <value>, inválido." before anything is
  // sent; a refusal raises the authority's reason through the component.
  void Inutiliza(const std::string& cnpj, const std::string& justificativa, int ano,
                 int modelo, int serie, int numeroInicial, int numeroFinal);

private:
  TRUViNFe& nfe_;
  std::unique_ptr<TNFeStatusServico> statusServico_;
  std::unique_ptr<TNFeRecepcao> enviar_;
  std::unique_ptr<TNFeRetRecepcao> retorno_;
  std::unique_ptr<TNFeRecibo> recibo_;
  std::unique_ptr<TNFeConsulta> consulta_;
  std::unique_ptr<TNFeInutilizacao> inutilizacao_;
  std::unique_ptr<TNFeConsultaCadastro> consultaCadastro_;
  std::unique_ptr<TNFeEnvEvento> envEvento_;
  std::unique_ptr<TAdministrarCSCNFCe> administrarCSCNFCe_;
  std::unique_ptr<TDistribuicaoDFe> distribuicaoDFe_;
  std::unique_ptr<TNFeEnvioWebService> envioWebService_;
};

}  // namespace nfe
