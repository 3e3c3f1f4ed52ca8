// TRUViMDFe, the MDF-e component (model 58): the fiscal core's component base with the MDF-e
// configuration, the manifest list and the link to a DAMDFE report, and the answers the core
// asks of a document kind (model name, namespace, schema names, status-code classes, the
// QR-code text). The web-service operations come with the MDF-e services. One component,
// one thread; it owns what it creates; the DAMDFE and the mail component are linked, not
// owned, and a linked component going away clears its link.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/mdfe/conversao_mdfe.h"

namespace rtl {
class TStream;
}

namespace mdfe {

struct TMDFe;
class TConfiguracoesMDFe;
class TManifestos;
class TRUViMDFe;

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

protected:
  void Notification(const dfe::TDFeComponenteVinculado* removido) override;

private:
  std::string PastaSchemas() const;

  std::unique_ptr<TManifestos> manifestos_;
  TRUViMDFeDAMDFeClass* damdfe_ = nullptr;
  TStatusRUViMDFe status_ = stMDFeIdle;
};

}  // namespace mdfe
