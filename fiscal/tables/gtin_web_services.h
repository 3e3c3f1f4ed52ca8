// The SOAP services of the GTIN catalogue component: TGTINWebService, their base over the
// fiscal core's request base (the services-INI lookup of the layout, the envelope with the
// message inside ccgConsGTIN/nfeDadosMsg and no SOAP header, the component's status while
// it runs), the query TGTINConsulta, and TGTINEnvioWebService, which sends a given XML to a
// given address. Every exchange presents the company's certificate.
//
// Outcomes: a missing service address raises the lookup's ERUViDFeException before
// anything is sent; a transport failure is logged "ERRO: " + message and raised unless the
// log handler marks it handled (Executar then gives false); an answer without the
// catalogue's retConsGTIN raises ERUViDFeException (nothing usable came back); the
// catalogue's own refusals are data (cStat, xMotivo) and Executar gives true.
//
// The services belong to their component (TRUViGTIN, gtin.h), which outlives them, and to
// its thread; a service keeps the last answer until its next Executar.
#pragma once

#include <exception>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_web_service.h"
#include "fiscal/tables/gtin_conversao.h"
#include "platform/rtl/datetime.h"

namespace tables {

class TConfiguracoesGTIN;
class TRUViGTIN;

class TGTINWebService : public dfe::TDFeWebService {
public:
  // No SOAP header; body element "ccgConsGTIN".
  explicit TGTINWebService(TRUViGTIN& owner);

  std::string ClassName() const override { return "TGTINWebService"; }
  // The base's Clear; the owner's facade presents the certificate on HTTPS.
  void Clear() override;

  TStatusRUViGTIN Status() const { return status_; }
  TLayOutGTIN Layout() const { return layout_; }

protected:
  TRUViGTIN& RUViGTIN() const { return gtin_; }
  TConfiguracoesGTIN& ConfiguracoesGTIN() const;
  void SetStatus(TStatusRUViGTIN v) { status_ = v; }
  void SetLayout(TLayOutGTIN v) { layout_ = v; }

  // The base's preparation, then the component shows Status.
  void PrepararServico() override;
  // The component's LerServicoDeParams for Layout; VersaoServico as "0.00".
  void DefinirURL() override;
  // <soap12:Envelope ...><soap12:Body><ccgConsGTIN xmlns="Servico"><nfeDadosMsg>DadosMsg
  // </nfeDadosMsg></ccgConsGTIN></soap12:Body></soap12:Envelope>, without line breaks.
  void MontarEnvelopeSoap() override;
  // The component back to stGTINIdle, also after an error.
  void EncerrarServico() override;

private:
  TRUViGTIN& gtin_;
  TStatusRUViGTIN status_ = stGTINIdle;
  TLayOutGTIN layout_ = LayGTINConsulta;
};

// The query of one GTIN. Saved files: "<GTIN>-cons-gtin.xml" and "<GTIN>-gtin.xml".
class TGTINConsulta : public TGTINWebService {
public:
  explicit TGTINConsulta(TRUViGTIN& owner);
  std::string ClassName() const override { return "TGTINConsulta"; }
  // Status stGTINConsulta, every answer field emptied, TpAmb and UF from the configuration;
  // GTIN stays.
  void Clear() override;

  // Stores the digits of the value, only when they differ from the stored code.
  const std::string& GTIN() const { return gtin_; }
  void SetGTIN(const std::string& valor);
  dfe::TRUViTipoAmbiente TpAmb() const { return tpAmb_; }
  const std::string& UF() const { return uf_; }

  // The last answer.
  const std::string& versao() const { return versao_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  const std::string& xMotivo() const { return xMotivo_; }
  rtl::TDateTime dhResp() const { return dhResp_; }
  int tpGTIN() const { return tpGTIN_; }
  const std::string& xProd() const { return xProd_; }
  // Eight characters: filled on the left with "0", a longer one cut ("00000000" when the
  // answer has none).
  const std::string& NCM() const { return ncm_; }
  const std::string& CEST() const { return cest_; }

protected:
  // Servico: the NF-e namespace + "/wsdl/ccgConsGtin"; SoapAction: Servico + "/ccgConsGTIN".
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // The retConsGTIN of the answer, whether it arrives as XML or escaped as text inside
  // ccgConsGTINResponse; true. None raises ERUViDFeException.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  std::string gtin_;
  dfe::TRUViTipoAmbiente tpAmb_ = dfe::taHomologacao;
  std::string uf_;
  std::string versao_, verAplic_, xMotivo_, xProd_, ncm_, cest_;
  int cStat_ = 0, tpGTIN_ = 0;
  rtl::TDateTime dhResp_ = 0;
};

// Sends XMLEnvio to URLEnvio with the SOAP action SoapActionEnvio (the service being that
// action up to its last "/"); RetWS is the content of the answer's SOAP body.
class TGTINEnvioWebService : public TGTINWebService {
public:
  explicit TGTINEnvioWebService(TRUViGTIN& owner);
  std::string ClassName() const override { return "TGTINEnvioWebService"; }
  // The base's, status stGTINEnvioWebService, Versao emptied.
  void Clear() override;

  const std::string& Versao() const { return versao_; }
  const std::string& XMLEnvio() const { return xmlEnvio_; }
  void SetXMLEnvio(const std::string& v) { xmlEnvio_ = v; }
  const std::string& URLEnvio() const { return urlEnvio_; }
  void SetURLEnvio(const std::string& v) { urlEnvio_ = v; }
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
  std::string versao_, xmlEnvio_, urlEnvio_, soapActionEnvio_;
};

}  // namespace tables
