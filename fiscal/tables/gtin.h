// TRUViGTIN, the GTIN catalogue component: a fiscal-document component (the core's
// TRUViDFe) that asks the tax authorities' national GTIN catalogue, over SOAP 1.2 with the
// company's certificate, what it registers for one GTIN (the product's barcode number):
// description, GTIN type, NCM and CEST, with the answer's status. The address comes from
// the services INI "RUViGTINServicos" (sections GTIN_<UF>_P/H, each using GTIN_SVRS_P/H).
// The query's version is settled by the schema files of Arquivos().PathSchemas(), so that
// folder must hold at least one ".xsd".
//
// One component, one thread; a query blocks until the answer or the time-out. The
// component owns its configuration and services.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/tables/gtin_conversao.h"

namespace tables {

class TConfiguracoesGTIN;
class TGTINConsulta;
class TGTINEnvioWebService;
class TRUViGTIN;

class TWebServices {
public:
  explicit TWebServices(TRUViGTIN& owner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TRUViGTIN& RUViGTIN() const { return owner_; }
  TGTINConsulta& Consulta() const { return *consulta_; }
  TGTINEnvioWebService& EnvioWebService() const { return *envio_; }

private:
  TRUViGTIN& owner_;
  std::unique_ptr<TGTINConsulta> consulta_;
  std::unique_ptr<TGTINEnvioWebService> envio_;
};

class TRUViGTIN : public dfe::TRUViDFe {
public:
  // The namespace of the NF-e documents, which the catalogue's messages share.
  static constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/nfe";

  TRUViGTIN();
  ~TRUViGTIN() override;

  TConfiguracoesGTIN& Configuracoes();
  const TConfiguracoesGTIN& Configuracoes() const;
  TWebServices& WebServices() const { return *webServices_; }
  TStatusRUViGTIN Status() const { return status_; }
  // A new value is stored and OnStatusChange called; an equal one fires nothing.
  void SetStatus(TStatusRUViGTIN novo);

  // Queries the code (digits only) and leaves the answer in WebServices().Consulta(). True
  // when an answer was read, the catalogue's refusals included (see cStat and xMotivo);
  // false when the exchange failed and the log handler marked the failure handled.
  // Otherwise the failure raises: the address lookup's and the transport's
  // ERUViDFeException, and the same class for an answer without retConsGTIN.
  bool Consultar(const std::string& aGTIN);

  using dfe::TRUViDFe::LerServicoDeParams;
  using dfe::TRUViDFe::LerVersaoDeParams;
  // The address and version of the layout's service for model "GTIN", the configured state
  // and environment, from the version of Geral().VersaoDF().
  void LerServicoDeParams(TLayOutGTIN layOutServico, double& versao, std::string& url);
  // That version as "0.00".
  std::string LerVersaoDeParams(TLayOutGTIN layOutServico);
  // The schema file of the layout found in PathSchemas for that version; "" when none.
  std::string GerarNomeArqSchema(TLayOutGTIN layOut, double versaoServico);
  // No document of this component is told apart by its schema: always schErro.
  TSchemaGTIN IdentificaSchema(const std::string& aXML) const;

  // "consGTIN" for "GTINConsulta"; another name raises rtl::Exception "Valor string
  // inválido para TLayOutGTIN: <name>".
  std::string NomeServicoToNomeSchema(const std::string& nomeServico) const override;
  std::string GetNomeModeloDFe() const override { return "GTIN"; }
  std::string GetNameSpaceURI() const override { return kNamespace; }

private:
  TStatusRUViGTIN status_ = stGTINIdle;
  std::unique_ptr<TWebServices> webServices_;
};

}  // namespace tables
