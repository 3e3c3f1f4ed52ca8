// The MDF-e authority's SOAP 1.2 services: TMDFeWebService over the fiscal core's request
// base (the component's status while it runs, the layout that names the service in the
// services INI, the mdfeCabecMsg header with cUF and versaoDados), one class per service,
// and TWebServices, which owns one of each. Every service runs through Executar
// (dfe_web_service.h) and answers true only for the cStat values that mean success for it;
// a refusal by the authority is data (cStat, xMotivo, Msg, false), never an exception.
// Results are public fields, emptied by each run's Clear. The services belong to their
// component (TRUViMDFe, mdfe.h), which outlives them, and to its thread.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_web_service.h"
#include "fiscal/mdfe/conversao_mdfe.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/ws/mensagens_mdfe.h"
#include "fiscal/nfe/model/proc_dfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"

namespace nfe {
class TRetConsReciDFe;
class TRetDistDFeInt;
class TretEnvDFe;
}  // namespace nfe

namespace mdfe {

class TConfiguracoesMDFe;
class TEventoMDFe;
class TManifestos;
class TRUViMDFe;
class TRetEventoMDFe;

class TMDFeWebService : public dfe::TDFeWebService {
public:
  // Header mdfeCabecMsg, body mdfeDadosMsg, layout LayMDFeStatusServico.
  explicit TMDFeWebService(TRUViMDFe& owner);
  std::string ClassName() const override { return "TMDFeWebService"; }
  // The base's Clear, Status stMDFeIdle, the client certificate on every HTTP exchange.
  void Clear() override;

  TStatusRUViMDFe Status() const { return status_; }
  TLayOutMDFe Layout() const { return layout_; }

protected:
  TRUViMDFe& RUViMDFe() const { return mdfe_; }
  TConfiguracoesMDFe& ConfiguracoesMDFe() const;
  void SetStatus(TStatusRUViMDFe v) { status_ = v; }
  void SetLayout(TLayOutMDFe v) { layout_ = v; }

  // The base's preparation, then the component shows Status.
  void PrepararServico() override;
  // The services-INI address and version of Layout for the configured state and
  // environment; VersaoServico as "3.00".
  void DefinirURL() override;
  // Servico := the WSDL namespace + `servico`, SoapAction := Servico + `acao`.
  void DefinirServicoEAcao(const char* servico, const char* acao);
  std::string GerarVersaoDadosSoap() override;
  void EncerrarServico() override;
  // The lookup of Layout for a state code and environment, from `versao`.
  void LerServico(int cUF, dfe::TRUViTipoAmbiente ambiente, double versao);
  // RetWS := the content of the first reply element (local name) of `elementos` that is
  // not empty, entities decoded; none raises the base's reply error.
  void ExtrairRetorno(std::initializer_list<const char*> elementos);

private:
  TRUViMDFe& mdfe_;
  TStatusRUViMDFe status_ = stMDFeIdle;
  TLayOutMDFe layout_ = LayMDFeStatusServico;
};

class TMDFeStatusServico : public TMDFeWebService {
public:
  explicit TMDFeStatusServico(TRUViMDFe& owner);
  std::string ClassName() const override { return "TMDFeStatusServico"; }
  void Clear() override;

  std::string versao, verAplic, xMotivo, xObs;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  rtl::TDateTime dhRecbto = 0, dhRetorno = 0;

protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // 107; with AjustaAguardaConsultaRet, AguardarConsultaRet := TMed seconds.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;
};

// Always the synchronous service: one signed manifest, gzip + Base64.
class TMDFeRecepcao : public TMDFeWebService {
public:
  TMDFeRecepcao(TRUViMDFe& owner, TManifestos& manifestos);
  ~TMDFeRecepcao() override;
  std::string ClassName() const override { return "TMDFeRecepcao"; }
  // Lote and Sincrono survive it.
  void Clear() override;

  std::string Lote() const;  // trimmed
  void SetLote(const std::string& v) { lote_ = v; }
  bool Sincrono = true;
  std::string MsgUnZip;  // the request before compression
  std::string Recibo;
  std::string versao, verAplic, xMotivo, Protocolo;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  rtl::TDateTime dhRecbto = 0;
  TRetConsSitMDFe& MDFeRetornoSincrono() const { return *retornoSincrono_; }

protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // The reply's cStat 100 with a processed protocol: the protocol joins its manifest.
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  TManifestos& manifestos_;
  std::string lote_;
  TVersaoMDFe versaoDF_ = ve300;
  std::unique_ptr<TRetConsSitMDFe> retornoSincrono_;
};

// The receipt query: its reply's protocols stay in MDFeRetorno; 104 is success.
class TMDFeRecibo : public TMDFeWebService {
public:
  TMDFeRecibo(TRUViMDFe& owner, TManifestos& manifestos);
  ~TMDFeRecibo() override;
  std::string ClassName() const override { return "TMDFeRecibo"; }
  void Clear() override;

  std::string Recibo;
  std::string versao, verAplic, xMotivo, xMsg;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, cMsg = 0;
  nfe::TRetConsReciDFe& MDFeRetorno() const { return *retorno_; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;
  std::string MontarMensagemLog() override;

private:
  TManifestos& manifestos_;
  std::unique_ptr<nfe::TRetConsReciDFe> retorno_;
};

// The receipt follow-up of an asynchronous batch: the receipt query's exchange after
// AguardarConsultaRet, its reply left unread. The reception is always synchronous, so
// nothing hands it a receipt and it reports failure; TWebServices::Envia never runs it and
// keeps the reception's results in it instead.
class TMDFeRetRecepcao : public TMDFeRecibo {
public:
  TMDFeRetRecepcao(TRUViMDFe& owner, TManifestos& manifestos);
  std::string ClassName() const override { return "TMDFeRetRecepcao"; }
  void Clear() override;
  bool Executar() override;

  std::string Protocolo, ChaveMDFe;

protected:
  bool TratarResposta() override { return false; }
  std::string MontarMensagemLog() override;
};

// The protocol query by key; brings a loaded manifest up to date.
class TMDFeConsulta : public TMDFeWebService {
public:
  TMDFeConsulta(TRUViMDFe& owner, TManifestos& manifestos);
  ~TMDFeConsulta() override;
  std::string ClassName() const override { return "TMDFeConsulta"; }
  // MDFeChave and ExtrairEventos survive it.
  void Clear() override;

  const std::string& MDFeChave() const { return chave_; }
  // From its first pair of digits on; ERUViMDFeException "Chave \"<value>\" inválida." for
  // anything that is not a valid access key.
  void SetMDFeChave(const std::string& valor);
  bool ExtrairEventos = false;

  std::string Protocolo, XMotivo, versao, verAplic, RetMDFeDFe;
  rtl::TDateTime DhRecbto = 0;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  nfe::TProcDFe& protMDFe() const { return *protMDFe_; }
  TRetEventoMDFeCollection procEventoMDFe;
  TProcInfraSA procInfraSA;

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarCUF() override;
  std::string GerarPrefixoArquivo() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  // Each processed event of the text saved under its Id.
  void SalvarEventos(const std::string& eventos);

  TManifestos& manifestos_;
  std::string chave_;
  std::unique_ptr<nfe::TProcDFe> protMDFe_;
};

// One signed event of the component's request, filed as procEventoMDFe on 135/136.
class TMDFeEnvEvento : public TMDFeWebService {
public:
  TMDFeEnvEvento(TRUViMDFe& owner, TEventoMDFe& evento);
  ~TMDFeEnvEvento() override;
  std::string ClassName() const override { return "TMDFeEnvEvento"; }
  void Clear() override;

  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  TRetEventoMDFe& EventoRetorno() const { return *retorno_; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  TEventoMDFe& evento_;
  std::unique_ptr<TRetEventoMDFe> retorno_;
};

class TMDFeConsultaMDFeNaoEnc : public TMDFeWebService {
public:
  explicit TMDFeConsultaMDFeNaoEnc(TRUViMDFe& owner);
  std::string ClassName() const override { return "TMDFeConsultaMDFeNaoEnc"; }
  // CNPJCPF survives it.
  void Clear() override;

  std::string CNPJCPF;
  std::string versao, verAplic, xMotivo;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  TRetInfMDFeCollection InfMDFe;

protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // 111 (open manifests listed) or 112 (none).
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;
};

// Documents of interest to a CNPJ or CPF: by last NSU, by NSU, or by key.
class TDistribuicaoDFe : public TMDFeWebService {
public:
  explicit TDistribuicaoDFe(TRUViMDFe& owner);
  ~TDistribuicaoDFe() override;
  std::string ClassName() const override { return "TDistribuicaoDFe"; }
  // The inputs survive it.
  void Clear() override;

  std::string CNPJCPF, ultNSU, NSU, chMDFe;
  // The last name formed and every name formed (manifests "<key>-mdfe.xml", events
  // "<Id>-procEventoMDFe.xml", letters and digits only before the suffix).
  std::string NomeArq;
  rtl::TStringList ListaArqs;
  nfe::TRetDistDFeInt& retDistDFeInt() const { return *ret_; }

protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // 137 (nothing new) or 138 (documents).
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  std::unique_ptr<nfe::TRetDistDFeInt> ret_;
};

// A free-form call: XMLEnvio as it is, to URLEnvio, in the namespace SoapActionEnvio.
class TMDFeEnvioWebService : public TMDFeWebService {
public:
  explicit TMDFeEnvioWebService(TRUViMDFe& owner);
  std::string ClassName() const override { return "TMDFeEnvioWebService"; }
  void Clear() override;

  std::string XMLEnvio, URLEnvio, SoapActionEnvio;
  const std::string& Versao() const { return versao_; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarVersaoDadosSoap() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  std::string versao_;
};

class TWebServices {
public:
  explicit TWebServices(TRUViMDFe& owner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TRUViMDFe& RUViMDFe() const { return owner_; }
  TMDFeStatusServico StatusServico;
  TMDFeRecepcao Enviar;
  // After Envia, the reception's results (no receipt query follows a synchronous reception).
  TMDFeRetRecepcao Retorno;
  TMDFeRecibo Recibo;
  TMDFeConsulta Consulta;
  TMDFeEnvEvento EnvEvento;
  TMDFeConsultaMDFeNaoEnc ConsMDFeNaoEnc;
  TDistribuicaoDFe DistribuicaoDFe;
  TMDFeEnvioWebService EnvioWebService;

  // Sends the batch (one manifest) synchronously; a refused manifest raises with the
  // reply's reason (GerarException). True otherwise.
  bool Envia(const std::string& lote, bool sincrono = true);
  bool Envia(int64_t lote, bool sincrono = true);
  // Raises the service's Msg when the query fails.
  bool ConsultaMDFeNaoEnc(const std::string& cnpjCpf);

private:
  TRUViMDFe& owner_;
};

}  // namespace mdfe
