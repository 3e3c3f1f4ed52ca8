// TRUViCTe: the component through which the system works with transport documents (CT-e
// model 57, GTV-e 64, CT-e OS 67 and the simplified CT-e). It owns the configuration, the
// document list (Conhecimentos), the event request (EventoCTe), a number-voiding request
// (InutCTe) and the service facade (WebServices), and links at most one printed form
// (DACTE). On top of the fiscal core's component it decides which services-INI section and
// version a service uses, which schema validates which document, the query and QR-code
// URLs, the contingency data key, and which status codes count as authorised, processed or
// cancelled; and it runs the whole operations: send, query, cancel, events, voiding,
// distribution, mail and the printing of events and voidings.
//
// Errors of the operations go through the core's GerarException ("ERRO: " in the log, then
// ERUViDFeException unless the log handler marks it handled); the component's own checks
// raise ERUViCTeException. One component, one thread (the monitor's main thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_report.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/cte_exception.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace cte {

struct TCTe;
class TConfiguracoesCTe;
class TConhecimentos;
class TEventoCTe;
class TinutCTe;
class TRUViCTe;
class TWebServices;

// The printed-form base of the CT-e: the settings every layout reads, the two-way link to
// the component and the eight print operations, which refuse here (each with its own name)
// and which the banded forms of fiscal/cte/print implement. A null CT-e asks for every
// document of the linked component.
class TRUViCTeDACTEClass : public dfe::TRUViDFeReport, public dfe::TDFeComponenteVinculado {
public:
  TRUViCTeDACTEClass();
  // Unlinks the component first.
  ~TRUViCTeDACTEClass() override;

  TRUViCTe* RUViCTE() const { return ctE_; }
  // Two-way: the component's DACTE follows (the old one's is cleared).
  void SetRUViCTE(TRUViCTe* componente);

  bool ImprimirHoraSaida = false;
  std::string ImprimirHoraSaida_Hora;
  dfe::TRUViTipoImpressao TipoDACTE = dfe::tiSemGeracao;
  TpcnTamanhoPapel TamanhoPapel = tpA4;
  std::string Protocolo;
  bool Cancelada = false;
  bool ExibeResumoCanhoto = false;
  bool EPECEnviado = false;
  enum TPosRecibo { prCabecalho, prRodape, prEsquerda };
  enum TPosReciboLayout { prlPadrao, prlBarra };
  TPosRecibo PosCanhoto = prCabecalho;
  TPosReciboLayout PosCanhotoLayout = prlPadrao;
  bool ImprimeDescPorc = false;

  virtual void ImprimirDACTe(const TCTe* cte = nullptr);
  virtual void ImprimirDACTePDF(const TCTe* cte = nullptr);
  virtual void ImprimirDACTePDF(rtl::TStream* stream, const TCTe* cte = nullptr);
  virtual void ImprimirEVENTO(const TCTe* cte = nullptr);
  virtual void ImprimirEVENTOPDF(const TCTe* cte = nullptr);
  virtual void ImprimirEVENTOPDF(rtl::TStream* stream, const TCTe* cte = nullptr);
  virtual void ImprimirINUTILIZACAO(const TCTe* cte = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(const TCTe* cte = nullptr);

  // "|" without a component, else its Configuracoes().WebServices().QuebradeLinha().
  std::string CaractereQuebraDeLinha() const;
  // The folder unchanged unless a component with documents is linked: then the file
  // settings' folder of the first document (issuer, date, model literal).
  std::string MontarCaminhoPDF(const std::string& pasta) override;

protected:
  void SetArquivoPDFPublico(const std::string& v) { SetArquivoPDF(v); }

private:
  friend class TRUViCTe;
  TRUViCTe* ctE_ = nullptr;
};

class TRUViCTe : public dfe::TRUViDFe {
public:
  // The configuration (TConfiguracoesCTe), then Conhecimentos, EventoCTe, InutCTe and
  // WebServices, in this order.
  TRUViCTe();
  ~TRUViCTe() override;

  TConfiguracoesCTe& Configuracoes();
  const TConfiguracoesCTe& Configuracoes() const;
  TConhecimentos& Conhecimentos() const { return *conhecimentos_; }
  TEventoCTe& EventoCTe() const { return *eventoCTe_; }
  TinutCTe& InutCTe() const { return *inutCTe_; }
  TWebServices& WebServices() const { return *webServices_; }

  TRUViCTeDACTEClass* DACTE() const { return dacte_; }
  // Two-way, as TRUViCTeDACTEClass::SetRUViCTE.
  void SetDACTE(TRUViCTeDACTEClass* dacte);

  TStatusRUViCTe Status() const { return status_; }
  // OnStatusChange only when the value changes.
  void SetStatus(TStatusRUViCTe novo);

  // --- Names, services and schemas ---
  // "CTe", "GTVe", "CTeOS" or "CTeSimp" by the configured model.
  std::string GetNomeModeloDFe() const override;
  std::string GetNameSpaceURI() const override;
  // The layout's message schema without its "sch" prefix; "" for a name no layout has.
  std::string NomeServicoToNomeSchema(const std::string& nomeServico) const override;
  using dfe::TRUViDFe::LerServicoDeParams;
  using dfe::TRUViDFe::LerVersaoDeParams;
  // The URL and version of a layout's service for the configured model, the authority of
  // the form of emission (or the configured state) and the environment.
  void LerServicoDeParams(TLayOutCTe layout, double& versao, std::string& url);
  // The version of a layout's service for the configured state, as "4.00".
  std::string LerVersaoDeParams(TLayOutCTe layout);
  // The authority's name in place of the state for the services lookup: "SVC-AN", "SVC-RS",
  // "SVC-SP" by the form of emission, by state for EPEC, otherwise the configured state.
  std::string AutorizadorDeContingencia() const;

  TSchemaCTe IdentificaSchema(const std::string& xml) const;
  TSchemaCTe IdentificaSchemaModal(const std::string& xml) const;
  TSchemaCTe IdentificaSchemaEvento(const std::string& xml) const;
  std::string GerarNomeArqSchema(TLayOutCTe layout, double versaoServico);
  std::string GerarNomeArqSchemaModal(const std::string& xml, double versaoServico) const;
  std::string GerarNomeArqSchemaEvento(TSchemaCTe schemaEvento, double versaoServico) const;

  std::string GetURLConsulta(int cUF, dfe::TRUViTipoAmbiente ambiente, double versao = 0);
  std::string GetURLQRCode(int cUF, dfe::TRUViTipoAmbiente ambiente, dfe::TRUViTipoEmissao tpEmis,
                           const std::string& chave, double versao = 0);
  std::string GetURLQRCode(const TCTe& cte);
  // The 36-digit key printed as a barcode on a DACTE issued in contingency.
  std::string GerarChaveContingencia(const TCTe& cte) const;

  static bool cStatConfirmado(int cStat);
  static bool cStatProcessado(int cStat);
  static bool cStatCancelado(int cStat);

  // --- Operations ---
  // Signs, validates and sends the loaded documents (one when synchronous, at most 50 in an
  // asynchronous batch; CT-e 4.00 always synchronously) and prints the confirmed ones when
  // asked and a DACTE is linked.
  bool Enviar(int64_t lote, bool imprimir = true, bool sincrono = false);
  bool Enviar(const std::string& lote, bool imprimir = true, bool sincrono = false);
  // The protocol query of the key, or of every loaded document when the key is empty.
  bool Consultar(const std::string& chave = "", bool extrairEventos = false);
  // One cancellation event per loaded document, after a query of its protocol.
  bool Cancelamento(const std::string& justificativa, int64_t lote = 0);
  // Sends EventoCTe (1 to 20 events; each in its own request).
  bool EnviarEvento(int64_t lote);
  bool Inutilizar(const std::string& cnpj, const std::string& justificativa, int ano, int serie,
                  int numeroInicial, int numeroFinal);
  bool DistribuicaoDFe(int cUFAutor, const std::string& cnpjcpf, const std::string& ultNSU,
                       const std::string& nsu, const std::string& chCTe = "");
  bool DistribuicaoDFePorUltNSU(int cUFAutor, const std::string& cnpjcpf, const std::string& ultNSU);
  bool DistribuicaoDFePorNSU(int cUFAutor, const std::string& cnpjcpf, const std::string& nsu);
  bool DistribuicaoDFePorChaveCTe(int cUFAutor, const std::string& cnpjcpf, const std::string& chCTe);

  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr, const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* anexos = nullptr, rtl::TStream* streamCTe = nullptr,
                   const std::string& nomeArq = "", const rtl::TStringList* sReplyTo = nullptr,
                   const rtl::TStringList* sBCC = nullptr) override;
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                         const rtl::TStringList* sMensagem = nullptr,
                         const rtl::TStringList* sCC = nullptr,
                         const rtl::TStringList* anexos = nullptr,
                         const rtl::TStringList* sReplyTo = nullptr);
  // The event request XML (generated first when empty) into the emptied stream.
  bool GravarStream(rtl::TStream& stream);

  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();

  // ERUViCTeException "Componente DACTE não associado." without one.
  TRUViCTeDACTEClass& ExigirDACTE() const;

protected:
  void Notification(const dfe::TDFeComponenteVinculado* removido) override;

private:
  std::unique_ptr<TConhecimentos> conhecimentos_;
  std::unique_ptr<TEventoCTe> eventoCTe_;
  std::unique_ptr<TinutCTe> inutCTe_;
  std::unique_ptr<TWebServices> webServices_;
  TRUViCTeDACTEClass* dacte_ = nullptr;
  TStatusRUViCTe status_ = stCTeIdle;
};

}  // namespace cte
