// TRUViMDFe, the MDF-e component (model 58): the fiscal core's component base with the MDF-e
// configuration, the manifest list and the link to a DAMDFE report, and the answers the core
// asks of a document kind (model name, namespace, schema names, status-code classes, the
// QR-code text), and the operations of the MDF-e life over the authority's services
// (ws/mdfe_web_services.h) and the event request (eventos/evento_mdfe.h). One component,
// one thread; it owns what it creates; the DAMDFE and the mail component are linked, not
// owned, and a linked component going away clears its link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/mdfe/conversao_mdfe.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace mdfe {

struct TMDFe;
class TConfiguracoesMDFe;
class TEventoMDFe;
class TManifestos;
class TRUViMDFe;
class TWebServices;

// The printed manifest as the component links it. A null manifest means every manifest of
// the linked component's list. Implemented by the printing layer; printing errors pass out
// as its own exceptions.
class TRUViMDFeDAMDFeClass : public dfe::TDFeComponenteVinculado {
public:
  virtual TRUViMDFe* RUViMDFe() const = 0;
  virtual void SetRUViMDFe(TRUViMDFe* componente) = 0;
  virtual void ImprimirDAMDFe(const TMDFe* mdfe) = 0;
  // Into the report's PDF folder; ArquivoPDF then names the file.
  virtual void ImprimirDAMDFePDF(const TMDFe* mdfe) = 0;
  virtual void ImprimirDAMDFePDF(rtl::TStream& stream, const TMDFe* mdfe) = 0;
  virtual void ImprimirEVENTO(const TMDFe* mdfe) = 0;
  virtual void ImprimirEVENTOPDF(const TMDFe* mdfe) = 0;
  virtual std::string PathPDF() const = 0;
  virtual std::string ArquivoPDF() const = 0;
};

class TRUViMDFe : public dfe::TRUViDFe {
public:
  TRUViMDFe();
  ~TRUViMDFe() override;

  TConfiguracoesMDFe& Configuracoes();
  const TConfiguracoesMDFe& Configuracoes() const;
  TManifestos& Manifestos() const { return *manifestos_; }
  // The event request the operations send; the authority's services.
  TEventoMDFe& EventoMDFe() const { return *eventoMDFe_; }
  TWebServices& WebServices() const { return *webServices_; }
  TStatusRUViMDFe Status() const { return status_; }
  // A new value is stored and OnStatusChange called.
  void SetStatus(TStatusRUViMDFe novo);

  // The linked DAMDFE, or null. Linking watches its destruction and sets its link back; a
  // DAMDFE linked before loses its link.
  TRUViMDFeDAMDFeClass* DAMDFE() const { return damdfe_; }
  void SetDAMDFE(TRUViMDFeDAMDFeClass* valor);

  // "MDFe" and the MDF-e namespace.
  std::string GetNomeModeloDFe() const override;
  std::string GetNameSpaceURI() const override;
  // The schema of a service ("MDFeRecepcao" gives "MDFe"); an unknown name counts as the
  // first layout; the address keys ("URL-...") have none.
  std::string NomeServicoToNomeSchema(const std::string& nomeServico) const override;

  // 100, 150 confirmed; 100, 110, 150, 301, 302 processed; 101, 151, 155 cancelled.
  static bool cStatConfirmado(int valor);
  static bool cStatProcessado(int valor);
  static bool cStatCancelado(int valor);

  // The services INI entries of model "MDFe" for the configured state and environment.
  std::string LerVersaoDeParams(TLayOutMDFe layOut);
  void LerServicoDeParams(TLayOutMDFe layOut, double& versao, std::string& url);
  // "URL-ConsultaMDFe" of that state and environment.
  std::string GetURLConsulta(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente);
  // The QR-code text: "URL-QRCode" of the manifest's state and environment, "?" when it has
  // none, "chMDFe=<key>&tpAmb=<1|2>" and, in contingency (teContingencia), "&sign=" and the
  // Base64 RSA-SHA1 signature of the key with the certificate (loaded when needed).
  std::string GetURLQRCode(const TMDFe& mdfe);

  // The schema of a text: schMDFe, or for an event (infEvento without infMDFe) the
  // cancellation, the closing or, for any other code, the driver-inclusion schema.
  static TSchemaMDFe IdentificaSchema(const std::string& xml);
  // The modal group inside infModal (rodo, aereo, aquav, ferrov in that order); schErro.
  static TSchemaMDFe IdentificaSchemaModal(const std::string& xml);
  static TSchemaMDFe IdentificaSchemaEvento(const std::string&) { return schErro; }
  // The XSD of a layout's request found in PathSchemas at the best version not above
  // `versao`; "" when the layout has no schema.
  std::string GerarNomeArqSchema(TLayOutMDFe layOut, double versao);
  // PathSchemas + the modal schema's name + "_v" + version + ".xsd"; "" for version 0.
  std::string GerarNomeArqSchemaModal(const std::string& xml, double versao) const;
  std::string GerarNomeArqSchemaEvento(TSchemaMDFe schemaEvento, double versao) const;
  std::string GerarChaveContingencia(const TMDFe&) const { return ""; }

  // --- Operations (checks before any exchange go through GerarException) ---
  // Signs, validates and sends the one manifest of the list ("ERRO: Nenhum MDF-e adicionado
  // ao Lote", "ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido.
  // Quantidade atual: <n>"); prints it when asked, a DAMDFE is linked and it was authorised.
  bool Enviar(const std::string& lote, bool imprimir = true, bool assincrono = false);
  bool Enviar(int64_t lote, bool imprimir = true, bool assincrono = false);
  // By key (the list emptied first), else each loaded manifest. False when a query fails;
  // the query's cStat and Msg tell why.
  bool Consultar(const std::string& chave = "", bool extrairEventos = false);
  // Consults each manifest, then sends its cancellation with the returned protocol; a
  // failure raises ERUViMDFeException with the reason.
  bool Cancelamento(const std::string& justificativa, int64_t lote = 0);
  // The one event of EventoMDFe: sequence 0 becomes 1, the environment the configured one,
  // missing author, key and (for a cancellation) protocol taken from the loaded manifest
  // of the key. Raises with the service's Msg when the authority refuses it.
  bool EnviarEvento(int64_t lote);
  bool ConsultarMDFeNaoEnc(const std::string& cnpjCpf);
  bool DistribuicaoDFePorUltNSU(const std::string& cnpjCpf, const std::string& ultNSU);
  bool DistribuicaoDFePorNSU(const std::string& cnpjCpf, const std::string& nsu);
  // Always raises "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.".
  bool DistribuicaoDFePorChaveMDFe(const std::string& cnpjCpf, const std::string& chave);

  // Status stMDFeEmail while the mail goes, stMDFeIdle afterwards also on failure.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                   rtl::TStream* streamNFe = nullptr, const std::string& nomeArq = "",
                   const rtl::TStringList* sReplyTo = nullptr,
                   const rtl::TStringList* sBCC = nullptr) override;
  // The event request's XML and its printout's PDF (the file the DAMDFE wrote), attached.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                         const rtl::TStringList* sMensagem = nullptr,
                         const rtl::TStringList* sCC = nullptr,
                         const rtl::TStringList* anexos = nullptr,
                         const rtl::TStringList* sReplyTo = nullptr);
  // The event request's XML (generated when empty) as UTF-8 into the emptied stream.
  bool GravarStream(rtl::TStream& stream);
  // ERUViMDFeException "Componente DAMDFE não associado." without a DAMDFE.
  void ImprimirEvento();
  void ImprimirEventoPDF();

protected:
  void Notification(const dfe::TDFeComponenteVinculado* removido) override;

private:
  std::string PastaSchemas() const;

  bool DistribuicaoDFe(const std::string& cnpjCpf, const std::string& ultNSU,
                       const std::string& nsu, const std::string& chave);

  std::unique_ptr<TManifestos> manifestos_;
  std::unique_ptr<TEventoMDFe> eventoMDFe_;
  std::unique_ptr<TWebServices> webServices_;
  TRUViMDFeDAMDFeClass* damdfe_ = nullptr;
  TStatusRUViMDFe status_ = stMDFeIdle;
};

}  // namespace mdfe
