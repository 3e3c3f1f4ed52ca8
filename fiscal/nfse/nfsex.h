// TRUViNFSeX, the NFS-e component: the one object through which the system issues, queries,
// cancels, substitutes and prints service notes and sends their events. It is a fiscal-core
// component (TRUViDFe) with the NFS-e configuration, the list of notes, one response object
// per service (WebService) and the provider of the configured municipality. It never builds
// a message or talks to a server: each service operation refuses to run without a provider
// (ERUViNFSeException "Nenhum provedor selecionado"), clears its response object, copies its
// arguments into it and calls the provider's entry; the caller reads the results from the
// response object and the notes afterwards. Only the emission adds work of its own: it polls
// the batch as configured and prints the confirmed notes.
//
// The provider is chosen when the municipality is configured (Configuracoes().Geral()
// .SetCodigoMunicipio) or forced with SetProvedor (nfsex_provider_manager.h). The component
// owns the provider, the list and the responses; the printed form and the mail component are
// linked, not owned, and a linked component going away clears its link.
//
// Single-threaded: operations block the caller's thread during the provider's exchange and
// the polling waits; two operations on one component must not run at the same time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_provider_manager.h"
#include "platform/rtl/datetime.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace nfse {

class IRUViNFSeXProvider;
class TConfiguracoesNFSe;
class TNotasFiscais;
class TRUViNFSeXDANFSeClass;
class TWebServices;
struct TInfCancelamento;
struct TInfConsultaLinkNFSe;
struct TInfConsultaNFSe;
struct TInfEvento;
struct TNFSe;

// A blocking wait of the given milliseconds (the emission's polling).
using TAguardarNFSe = std::function<void(uint32_t milissegundos)>;

class TRUViNFSeX : public dfe::TRUViDFe {
public:
  // The configuration (TConfiguracoesNFSe), then the list of notes and the responses; no
  // provider and Status stNFSeIdle.
  TRUViNFSeX();
  ~TRUViNFSeX() override;

  TConfiguracoesNFSe& Configuracoes();
  const TConfiguracoesNFSe& Configuracoes() const;
  TConfiguracoesNFSe& GetConfiguracoes() { return Configuracoes(); }
  TNotasFiscais& NotasFiscais() const { return *notasFiscais_; }
  TWebServices& WebService() const { return *webService_; }
  // The provider of the configured municipality; null until one is selected.
  IRUViNFSeXProvider* Provider() const { return provider_.get(); }
  TStatusRUViNFSe Status() const { return status_; }
  // A new value is stored and OnStatusChange called; an equal one does nothing.
  void SetStatus(TStatusRUViNFSe novo);

  // The linked printed form, or null. Linking watches the form's destruction and sets its
  // link back; a form linked before loses its link. Setting the same form does nothing.
  TRUViNFSeXDANFSeClass* DANFSE() const { return danfse_; }
  void SetDANFSE(TRUViNFSeXDANFSeClass* valor);

  // The provider classes this component can make; starts as RegistroProvedoresNativos().
  TRegistroProvedores& Provedores() { return provedores_; }

  // The wait of the emission's polling; by default a plain sleep.
  void SetAguardar(TAguardarNFSe aguardar) { aguardar_ = std::move(aguardar); }

  // ---- Provider ----
  // Drops the current provider and asks TRUViNFSeXProviderManager::GetProvider for a new
  // one; with one, passes it Arquivos().TabServicosExt and copies its authentication,
  // services and particularities into Configuracoes().Geral(). Construction errors pass to
  // the caller with the old provider already dropped.
  void SetProvider();
  // Forces a provider without the services INI: Provedor stored as given, the version
  // through the version setter (which asks the provider held at that moment), APIPropria,
  // then SetProvider unless aProvedor is proNenhum (which keeps the current provider).
  void SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao, bool aAPIPadrao);
  // Reloads the services INI into the component's INI even when it was loaded before.
  void LerCidades();

  // ---- Services (each: provider check, Clear, arguments, provider entry) ----
  void GerarLote(const std::string& aLote, int aqMaxRps, TmodoEnvio aModoEnvio);
  // The provider's Emite; then, unless Emite.Erros holds an item: the batch polling when
  // Geral().ConsultaLoteAposEnvio, an asynchronous mode (or APIPropria) and a protocol or
  // batch number allow it (situation queries every IntervaloTentativas, at least 1000 ms,
  // after AguardarConsultaRet, until a situation of 3 or more or Tentativas queries; then
  // the batch query, when the provider offers them), and, with a linked printed form,
  // printing of each confirmed note when aImprimir.
  void Emitir(const std::string& aLote, TmodoEnvio aModoEnvio = meAutomatico,
              bool aImprimir = true);
  void ConsultarSituacao(const std::string& aProtocolo, const std::string& aNumLote = "");
  void ConsultarLoteRps(const std::string& aProtocolo, const std::string& aNumLote = "");
  void ConsultarNFSePorRps(const std::string& aNumRPS, const std::string& aSerie,
                           const std::string& aTipo, const std::string& aCodVerificacao = "",
                           const std::string& aCNPJTomador = "",
                           const std::string& aNumLote = "");
  // NumeroRps and idRps both take the key.
  void ConsultarDPSPorChave(const std::string& aChave);
  void ConsultarDPSPorNumero(const std::string& aNumero, const std::string& aSerie);
  void ConsultarLinkNFSe(const TInfConsultaLinkNFSe& aInfConsultaLinkNFSe);
  // Uses WebService().ConsultaNFSe as the caller (or a shortcut below) filled it.
  void ConsultarNFSe();
  // The cancelled note's request: a CodMunicipio of 0 in the argument is replaced there by
  // the configured municipality; the reason's line breaks become ";" and its accents plain
  // letters; a key without a number gives the number at characters 22 to 30 of the key.
  // Then, with Geral().ConsultaAposCancelar and a provider that offers it, the NFS-e query.
  void CancelarNFSe(TInfCancelamento& aInfCancelamento);
  // Checked through GerarException (logged "ERRO: ..." and raised unless the log handler
  // marks it handled): "ERRO: Numero da NFS-e não informada", "ERRO: Código de Cancelamento
  // não informado", "ERRO: Nenhum RPS adicionado ao Lote". The notes to substitute with are
  // those of NotasFiscais(). The text form takes the configured municipality.
  void SubstituirNFSe(const std::string& aNumNFSe, const std::string& aSerieNFSe,
                      const std::string& aCodCancelamento,
                      const std::string& aMotCancelamento = "",
                      const std::string& aNumLote = "", const std::string& aCodVerificacao = "",
                      const std::string& aNumNFSeSub = "");
  void SubstituirNFSe(TInfCancelamento& aInfCancelamento);
  void GerarToken();
  // The request's fields but ID, the reason prepared as for a cancellation.
  void EnviarEvento(const TInfEvento& aInfEvento);
  // Event type teNenhum and sequence 0; the type with sequence 0; the type with the
  // sequence, 1 when it is not above 0.
  void ConsultarEvento(const std::string& aChave);
  void ConsultarEvento(const std::string& aChave, TtpEvento atpEvento);
  void ConsultarEvento(const std::string& aChave, TtpEvento atpEvento, int aNumSeq);
  // A non-empty CNPJ that is not 14 characters long raises "Cnpj inválido" before the
  // response is cleared. By NSU alone the key is empty; by key the NSU is -1.
  void ConsultarDFe(const std::string& aCNPJ, int64_t aNSU);
  void ConsultarDFe(int64_t aNSU);
  void ConsultarDFe(const std::string& aChave);
  // A municipality code of 0 means the configured one.
  void ConsultarParametros(TParamMunic aTipoParamMunic, const std::string& aCodigoServico = "",
                           rtl::TDateTime aCompetencia = 0,
                           const std::string& aNumeroBeneficio = "", int aCodigoMunicipio = 0);
  void ConsultarSeqRps();
  void ObterDANFSE(const std::string& aChave);

  // ---- NFS-e query shortcuts (fill WebService().ConsultaNFSe, return format XML) ----
  void ConsultarNFSePorChave(const std::string& aChave);
  void ConsultarNFSePorNumero(const std::string& aNumero, int aPagina = 1);
  void ConsultarNFSePorFaixa(const std::string& aNumeroInicial, const std::string& aNumeroFinal,
                             int aPagina = 1);
  void ConsultarNFSePorPeriodo(rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                               int aPagina = 1, const std::string& aNumeroLote = "",
                               TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoPrestadoPorNumero(const std::string& aNumero, int aPagina = 1,
                                             rtl::TDateTime aDataInicial = 0,
                                             rtl::TDateTime aDataFinal = 0,
                                             TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoPrestadoPorPeriodo(rtl::TDateTime aDataInicial,
                                              rtl::TDateTime aDataFinal, int aPagina = 1,
                                              TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoPrestadoPorTomador(const std::string& aCNPJ,
                                              const std::string& aInscMun, int aPagina = 1,
                                              rtl::TDateTime aDataInicial = 0,
                                              rtl::TDateTime aDataFinal = 0,
                                              TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoPrestadoPorIntermediario(const std::string& aCNPJ,
                                                    const std::string& aInscMun,
                                                    int aPagina = 1,
                                                    rtl::TDateTime aDataInicial = 0,
                                                    rtl::TDateTime aDataFinal = 0,
                                                    TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorNumero(const std::string& aNumero, int aPagina = 1,
                                           rtl::TDateTime aDataInicial = 0,
                                           rtl::TDateTime aDataFinal = 0,
                                           TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorPeriodo(rtl::TDateTime aDataInicial,
                                            rtl::TDateTime aDataFinal, int aPagina = 1,
                                            TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorPrestador(const std::string& aCNPJ,
                                              const std::string& aInscMun, int aPagina = 1,
                                              rtl::TDateTime aDataInicial = 0,
                                              rtl::TDateTime aDataFinal = 0,
                                              TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorTomador(const std::string& aCNPJ,
                                            const std::string& aInscMun, int aPagina = 1,
                                            rtl::TDateTime aDataInicial = 0,
                                            rtl::TDateTime aDataFinal = 0,
                                            TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorIntermediario(const std::string& aCNPJ,
                                                  const std::string& aInscMun, int aPagina = 1,
                                                  rtl::TDateTime aDataInicial = 0,
                                                  rtl::TDateTime aDataFinal = 0,
                                                  TtpPeriodo aTipoPeriodo = tpEmissao);
  // Every field of the argument, its return format included.
  void ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe);

  // ---- Names, integrity and link ----
  // The file identifier of a note: the NFS-e number and series (or the RPS's when the NFS-e
  // has no number) joined, or the long name with Arquivos().NomeLongoNFSe; for the national
  // layout, an own API or a note with infNFSe.nNFSe, the digits of infNFSe.ID when it has
  // any. Only letters, digits, "-" and "_" of number and series are kept, so a name never
  // leaves its folder. A null note raises "Não foi informado o objeto TNFSe para gerar a
  // chave!".
  std::string GetNumID(const TNFSe* aNFSe) const;
  // SHA-512 (lower-case hex) of the XML's printable ASCII characters (33 to 126) followed by
  // Emitente.WSChaveAcesso, through the SSL facade (which needs a crypto back end).
  std::string GerarIntegridade(const std::string& aXML);
  // The public link of a note from the provider's link templates, for the first note of the
  // list (or an empty one).
  std::string LinkNFSe(const std::string& aNumNFSe, const std::string& aCodVerificacao,
                       const std::string& aChaveAcesso = "",
                       const std::string& aValorServico = "", const std::string& aID = "");

  // The base's mail with Status stNFSeEmail, and stNFSeIdle afterwards also on failure.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr,
                   const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* anexos = nullptr, rtl::TStream* streamNFSe = nullptr,
                   const std::string& nomeArq = "", const rtl::TStringList* sReplyTo = nullptr,
                   const rtl::TStringList* sBCC = nullptr) override;

  std::string GetNomeModeloDFe() const override;  // "NFSe"
  std::string GetNameSpaceURI() const override;   // ""

protected:
  void Notification(const dfe::TDFeComponenteVinculado* removido) override;

private:
  IRUViNFSeXProvider& ExigirProvider() const;
  void ConsultarAposEmitir();
  void ImprimirConfirmadas(bool aImprimir);

  std::unique_ptr<TNotasFiscais> notasFiscais_;
  std::unique_ptr<TWebServices> webService_;
  TRegistroProvedores provedores_;
  std::unique_ptr<IRUViNFSeXProvider> provider_;
  TRUViNFSeXDANFSeClass* danfse_ = nullptr;
  dfe::TDFeComponenteVinculado* danfseVinculo_ = nullptr;  // danfse_ as its base
  TStatusRUViNFSe status_ = stNFSeIdle;
  TAguardarNFSe aguardar_;
};

}  // namespace nfse
