// The CIOT operators' web services. TCIOTEnviar sends the first contract's request to the
// operator of Geral().Integradora and reads the answer into its TRetornoEnvio:
//   eFrete   SOAP 1.1 ("soap" prefix, the operation's namespaces declared on the envelope),
//            one endpoint per service family, action = the family's base + the method;
//   Pamcard  SOAP 1.1 ("soapenv"), the body inside <web:execute>, one endpoint;
//   agency   the JSON body posted as "application/json" to the base URL + the operation's
//            path (an HTTP GET for ConsultarExcecao), base URL from the services INI key
//            "ANTT_5.00", which only an external services file carries.
// REPOM and "no integrator" are refused before anything is sent. Success is exactly
// RetEnvio.Sucesso == "true"; otherwise Envia raises the operator's code and message.
// Saved exchange files (prefix "yyyymmddhhnnss-", suffix "ped-<op>"/"res-<op>") and the
// saved PDF never hold the credentials: Senha, Token and Integrador are blanked in them.
// An eFrete or Pamcard namespace root comes from the services INI keys "Namespace-eFrete"
// and "Namespace-Pamcard" of the environment's section. One component, one thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/ciot/conversao_ciot.h"
#include "fiscal/core/dfe_web_service.h"

namespace ciot {

class TContratos;
class TRetornoEnvio;
class TRUViCIOT;

class TCIOTWebService : public dfe::TDFeWebService {
public:
  explicit TCIOTWebService(TRUViCIOT& owner);
  ~TCIOTWebService() override;

  std::string ClassName() const override { return "TCIOTWebService"; }
  void Clear() override;
  TStatusRUViCIOT Status() const { return status_; }
  TLayOutCIOT Layout() const { return layout_; }

protected:
  TRUViCIOT& Componente() const { return componente_; }
  void PrepararServico() override;
  void DefinirURL() override;
  void MontarEnvelopeSoap() override;
  void EnviarEnvelope() override;
  void GravarEnvio() override;
  void GravarResposta() override;
  void EncerrarServico() override;

  TStatusRUViCIOT status_ = stCIOTIdle;
  TLayOutCIOT layout_ = LayeFreteOperacaoTransporte;
  bool usarGet_ = false;

private:
  TRUViCIOT& componente_;
};

class TCIOTEnviar : public TCIOTWebService {
public:
  TCIOTEnviar(TRUViCIOT& owner, TContratos& contratos);
  ~TCIOTEnviar() override;

  std::string ClassName() const override { return "TCIOTEnviar"; }
  void Clear() override;
  TRetornoEnvio& RetornoEnvio() const { return *retornoEnvio_; }
  int CodRetorno = 0;
  std::string NomePDF;

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  TContratos& contratos_;
  std::unique_ptr<TRetornoEnvio> retornoEnvio_;
};

// A free-form request: XMLEnvio goes unchanged to URLEnvio with SoapActionEnvio, wrapped as
// the configured integrator's envelope; the answer is the SOAP body's content.
class TCIOTEnvioWebService : public TCIOTWebService {
public:
  explicit TCIOTEnvioWebService(TRUViCIOT& owner);
  std::string ClassName() const override { return "TCIOTEnvioWebService"; }
  void Clear() override;
  std::string XMLEnvio, URLEnvio, SoapActionEnvio;

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMensagemErro(const std::exception& e) override;
};

class TWebServices {
public:
  TWebServices(TRUViCIOT& owner, TContratos& contratos);
  ~TWebServices();
  TRUViCIOT& RUViCIOT() const { return owner_; }
  TCIOTEnviar& CIOTEnviar() const { return *enviar_; }
  TCIOTEnvioWebService& EnvioWebService() const { return *envioWebService_; }
  // NomePDF := nomePDF; runs CIOTEnviar; a failure raises its Msg through GerarException.
  bool Envia(const std::string& nomePDF = "");

private:
  TRUViCIOT& owner_;
  std::unique_ptr<TCIOTEnviar> enviar_;
  std::unique_ptr<TCIOTEnvioWebService> envioWebService_;
};

}  // namespace ciot
