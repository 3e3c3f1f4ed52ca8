// TRUViNFe, the NF-e/NFC-e component (models 55 and 65): the fiscal core's component base
// with the list of loaded notes, the event lot, the voiding request, the correction-letter
// holder, one object per SOAP service (ws/nfe_web_services.h) and the link to a DANFE
// report. Its operations are the facade that screens and duties call: they check their
// inputs, fill the right service, run it and turn a failed answer into an exception
// (through GerarException: "ERRO: " + text is logged, and ERUViDFeException raised unless
// the log handler marks it handled, when the operation goes on with the state it has).
//
// One component, one thread; the services may post on the fiscal core's send worker and
// wait for it. The component owns everything it creates; the DANFE report and the mail
// component are linked, not owned, and a linked component going away clears its link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/notas_fiscais_owner.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace nfe {

struct TNFe;
class TConfiguracoesNFe;
class TEventoNFe;
class TinutNFe;
class TNotasFiscais;
class TRUViNFe;
class TWebServices;

// The DANFE report as the component links it: it prints the notes (INFeDANFEReport) and the
// component's loaded events and voiding, and keeps a link back to the component, which
// SetDANFE sets and clears. Implemented by the printing layer.
class TRUViDFeDANFeReport : public INFeDANFEReport, public dfe::TDFeComponenteVinculado {
public:
  virtual TRUViNFe* RUViNFe() const = 0;
  virtual void SetRUViNFe(TRUViNFe* componente) = 0;
  virtual void ImprimirEVENTO() = 0;
  virtual void ImprimirEVENTOPDF() = 0;
  virtual void ImprimirINUTILIZACAO() = 0;
  virtual void ImprimirINUTILIZACAOPDF() = 0;
};

// The holder of the correction letters EnviarCartaCorrecao sends.
class TCartaCorrecao {
public:
  TCartaCorrecao();
  ~TCartaCorrecao();
  TCartaCorrecao(const TCartaCorrecao&) = delete;
  TCartaCorrecao& operator=(const TCartaCorrecao&) = delete;

  TEventoNFe& CCe() const { return *cce_; }

private:
  std::unique_ptr<TEventoNFe> cce_;
};

class TRUViNFe : public dfe::TRUViDFe, public INotasFiscaisOwner {
public:
  // The configuration (TConfiguracoesNFe), then the notes, the correction letters, the
  // event lot, the voiding request and the services, in this order.
  TRUViNFe();
  ~TRUViNFe() override;

  TConfiguracoesNFe& Configuracoes() override;
  const TConfiguracoesNFe& Configuracoes() const;
  TNotasFiscais& NotasFiscais() const { return *notasFiscais_; }
  TCartaCorrecao& CartaCorrecao() const { return *cartaCorrecao_; }
  TEventoNFe& EventoNFe() const { return *eventoNFe_; }
  TinutNFe& InutNFe() const { return *inutNFe_; }
  TWebServices& WebServices() const { return *webServices_; }
  TStatusRUViNFe Status() const { return status_; }
  // A new value is stored and OnStatusChange called; an equal one fires nothing.
  void SetStatus(TStatusRUViNFe novo);

  // The linked report, or null. Linking watches the report's destruction and sets its
  // link back; a report linked before loses its link.
  TRUViDFeDANFeReport* DANFEReport() const { return danfe_; }
  void SetDANFE(TRUViDFeDANFeReport* valor);

  // --- Operations ---
  // Signs, validates and sends the loaded notes as lot `lote` (Envia, nfe_web_services.h);
  // with `imprimir` and a linked report, prints each confirmed note afterwards. No note:
  // "ERRO: Nenhuma NF-e adicionada ao Lote"; more than 50: "ERRO: Conjunto de NF-e
  // transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: <n>", before signing.
  bool Enviar(int64_t lote, bool imprimir = true, bool sincrono = false, bool zipado = false);
  bool Enviar(const std::string& lote, bool imprimir = true, bool sincrono = false,
              bool zipado = false);
  // Protocol query of one key (clearing the loaded notes) or, with an empty key, of every
  // loaded note; the answers stay in WebServices().Consulta(). True unless it raises.
  bool Consultar(const std::string& chave = "", bool extrairEventos = false);
  // A cancellation event for every loaded note, with the protocol its query found. A failure
  // raises its own message, with the authority's reason appended when there is one.
  bool Cancelamento(const std::string& justificativa, int64_t lote = 0);
  // Sends CartaCorrecao().CCe() as correction letters.
  bool EnviarCartaCorrecao(int64_t idLote);
  // Sends EventoNFe() (1 to 20 events), completing each from its loaded note when notes
  // are loaded; a refused lot raises the authority's reason.
  bool EnviarEvento(int64_t idLote);
  // Voids a range of numbers of the configured model.
  bool Inutilizar(const std::string& cnpj, const std::string& justificativa, int ano,
                  int serie, int numInicial, int numFinal);
  bool DistribuicaoDFe(int cUFAutor, const std::string& cnpjCpf, const std::string& ultNSU,
                       const std::string& nsu, const std::string& chNFe = "");
  bool DistribuicaoDFePorUltNSU(int cUFAutor, const std::string& cnpjCpf,
                                const std::string& ultNSU);
  bool DistribuicaoDFePorNSU(int cUFAutor, const std::string& cnpjCpf, const std::string& nsu);
  bool DistribuicaoDFePorChaveNFe(int cUFAutor, const std::string& cnpjCpf,
                                  const std::string& chNFe);
  bool AdministrarCSC(const std::string& raizCNPJ, TpcnIndOperacao indOP, int idCSC,
                      const std::string& codigoCSC);

  // --- Classifications and names ---
  // 100, 120, 150 (confirmed, also processed); 101, 135, 151, 155 (cancelled).
  static bool CstatConfirmada(int valor);
  static bool CstatProcessado(int valor);
  static bool CstatCancelada(int valor);
  // Whether the lot services are the authorisation ones for that layout, model and state.
  static bool EhAutorizacao(TpcnVersaoDF versao, TpcnModeloDF modelo, int ufCodigo);
  // The schema kind of an XML text, by its elements.
  static TSchemaNFe IdentificaSchema(const std::string& xml);
  // The XSD file of a layout's request in Arquivos().PathSchemas(); "" when none.
  std::string GerarNomeArqSchema(TLayOut layOut, double versaoServico) override;
  // PathSchemas + "e<event code>" (+ "NFe"/"NFCe" for EPEC) + "_v<0.00>.xsd"; "" for
  // version 0.
  std::string GerarNomeArqSchemaEvento(TSchemaNFe schemaEvento, double versaoServico) const;
  // The 36-digit data key of a note printed in contingency.
  std::string GerarChaveContingencia(const TNFe& nfe) const;

  // --- Services INI ---
  using dfe::TRUViDFe::LerServicoDeParams;
  using dfe::TRUViDFe::LerVersaoDeParams;
  // The version of the layout's service for the configured model, state and environment,
  // as "0.00".
  std::string LerVersaoDeParams(TLayOut layOutServico);
  // The full lookup for the configured model and state ("SVC-AN" / "SVC-RS" in those forms
  // of emission); `versao` starts as the configured layout version.
  void LerServicoDeParams(TLayOut layOutServico, double& versao, std::string& url,
                          std::string& servico, std::string& soapAction);

  // --- The core's virtual operations ---
  std::string NomeServicoToNomeSchema(const std::string& nomeServico) const override;
  // "NFe" or "NFCe" for the configured model.
  std::string GetNomeModeloDFe() const override;
  // "http://www.portalfiscal.inf.br/nfe".
  std::string GetNameSpaceURI() const override;
  // The base's mail with Status stNFeEmail, stIdle afterwards also on failure.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr,
                   const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* anexos = nullptr, rtl::TStream* streamNFe = nullptr,
                   const std::string& nomeArq = "", const rtl::TStringList* sReplyTo = nullptr,
                   const rtl::TStringList* sBCC = nullptr) override;

  // --- Printing and mail of events ---
  // Without a linked report: "Componente DANFE não associado.".
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();
  // Mails the event lot's XML (named after the first event's Id + "-procEventoNFe.xml")
  // with its PDF and the files of `anexos`.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                         const rtl::TStringList* sMensagem = nullptr,
                         const rtl::TStringList* sCC = nullptr,
                         const rtl::TStringList* anexos = nullptr,
                         const rtl::TStringList* sReplyTo = nullptr);
  // The stream is emptied and gets the event lot's XML (generated first when none is held);
  // true.
  bool GravarStream(rtl::TStream& stream);

  // --- NFC-e QR code and consultation address (ws/nfe_qrcode.h) ---
  static TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode versaoQRCode,
                                              TpcnVersaoDF versaoXML);
  std::string GetURLQRCode(const TNFe& nfe) override;
  std::string GetURLQRCode(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente,
                           const std::string& chaveNFe, const std::string& destinatario,
                           rtl::TDateTime dataHoraEmissao, rtl::Currency valorTotalNF,
                           rtl::Currency valorTotalICMS, const std::string& digestValue,
                           double versao);
  std::string GetURLConsultaNFCe(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente,
                                 double versao) override;

  // --- The note list's owner (notas_fiscais_owner.h) ---
  dfe::TRUViDFe& DFe() override { return *this; }
  INFeDANFEReport* DANFE() override { return danfe_; }
  std::unique_ptr<INFeIntercambio> CriarIntercambio(TNFe& nfe) override;

protected:
  void Notification(const dfe::TDFeComponenteVinculado* removido) override;

private:
  TRUViDFeDANFeReport& ExigirDANFE() const;
  // "SVC-AN" / "SVC-RS" in those forms of emission, otherwise the configured state.
  std::string UFServico() const;

  std::unique_ptr<TNotasFiscais> notasFiscais_;
  std::unique_ptr<TCartaCorrecao> cartaCorrecao_;
  std::unique_ptr<TEventoNFe> eventoNFe_;
  std::unique_ptr<TinutNFe> inutNFe_;
  std::unique_ptr<TWebServices> webServices_;
  TRUViDFeDANFeReport* danfe_ = nullptr;
  TStatusRUViNFe status_ = stIdle;
};

}  // namespace nfe
