// The SOAP services of the CT-e component: TCTeWebService, their base over the fiscal core's
// request base (the component's status while a service runs, the layout that names it in the
// services INI, the "cteCabecMsg"/"cteDadosMsg" elements, no SOAP header from layout 4.00),
// one class per service, and TWebServices, which owns one object of each and chains a
// batch's sending with its receipt query (Envia), a CT-e OS send (EnviaOS) and a voiding
// (Inutiliza).
//
// Every service runs by Executar (dfe_web_service.h): true for the cStat values that mean
// success for it, with the answer in its properties and Msg. A wrong input raises before
// anything is sent; an answer with nothing usable raises; a refusal is data (cStat, xMotivo,
// false). File names taken from answers keep only letters and digits.
//
// The services belong to their component (TRUViCTe, fiscal/cte/cte.h), which outlives them,
// and to its thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/core/dfe_web_service.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/eventos/ret_cons_sit_cte.h"
#include "fiscal/cte/proc_cte.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"

namespace nfe {
class TRetConsCad;
class TRetConsReciDFe;
class TRetDistDFeInt;
class TretEnvDFe;
}  // namespace nfe

namespace cte {

class TConfiguracoesCTe;
class TConhecimentos;
class TEventoCTe;
class TRetEventoCTe;
class TRUViCTe;

class TCTeWebService : public dfe::TDFeWebService {
public:
  explicit TCTeWebService(TRUViCTe& owner);
  std::string ClassName() const override { return "TCTeWebService"; }
  // The base's Clear, Status stCTeIdle, the client certificate on HTTP.
  void Clear() override;

  TStatusRUViCTe Status() const { return status_; }
  TLayOutCTe Layout() const { return layout_; }

protected:
  TRUViCTe& RUViCTe() const { return cte_; }
  TConfiguracoesCTe& ConfiguracoesCTe() const;
  void SetStatus(TStatusRUViCTe v) { status_ = v; }
  void SetLayout(TLayOutCTe v) { layout_ = v; }
  void Preparar(TStatusRUViCTe status, TLayOutCTe layout, const char* arqEnv, const char* arqResp);

  // The base's preparation, then the component shows Status.
  void PrepararServico() override;
  // The component's lookup for Layout; VersaoServico as "0.00".
  void DefinirURL() override;
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;

  // "cteCabecMsg" below layout 4.00, no header from 4.00.
  void CabecalhoPorVersao();
  bool Layout400() const;
  // The WSDL namespace + nome, and SoapAction Servico + "/" + acao.
  void DefinirServico(const std::string& nome, const std::string& acao);
  // RetWS := the content of the first of those reply elements; none raises.
  void ExtrairRetorno(std::initializer_list<const char*> elementos);
  // "SVC-RS"/"SVC-SP" in those forms of emission, otherwise the abbreviation of cUF.
  std::string Local(int cUF) const;
  // The full lookup (model text, place, layout version) into URL and VersaoServico.
  void Localizar(const std::string& modelo, const std::string& local, double versao,
                 dfe::TRUViTipoAmbiente ambiente);

private:
  TRUViCTe& cte_;
  TStatusRUViCTe status_ = stCTeIdle;
  TLayOutCTe layout_ = LayCTeStatusServico;
};

class TCTeStatusServico : public TCTeWebService {
public:
  explicit TCTeStatusServico(TRUViCTe& owner);
  std::string ClassName() const override { return "TCTeStatusServico"; }
  void Clear() override;

  std::string versao, verAplic, xMotivo, xObs;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  rtl::TDateTime dhRecbto = 0, dhRetorno = 0;

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True for 107 or 113.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;
};

class TCTeRecepcao : public TCTeWebService {
public:
  TCTeRecepcao(TRUViCTe& owner, TConhecimentos& conhecimentos);
  ~TCTeRecepcao() override;
  std::string ClassName() const override { return "TCTeRecepcao"; }
  // Lote and Sincrono survive it.
  void Clear() override;

  std::string Lote() const;
  void SetLote(const std::string& v) { lote_ = v; }
  std::string Recibo() const;
  bool Sincrono() const { return sincrono_; }
  void SetSincrono(bool v) { sincrono_ = v; }
  const std::string& MsgUnZip() const { return msgUnZip_; }

  std::string versao, verAplic, xMotivo, Protocolo;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  rtl::TDateTime dhRecbto = 0;
  TRetConsSitCTe& CTeRetornoSincrono() const { return *retornoSincrono_; }
  nfe::TretEnvDFe& CTeRetorno() const { return *retorno_; }

protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // Asynchronous: true for 103. One-document sends: true for a processed protocol (100,
  // 150), then written into its CT-e.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  bool Assincrono() const;

  TConhecimentos& conhecimentos_;
  std::string lote_, recibo_, msgUnZip_;
  bool sincrono_ = false;
  TVersaoCTe versaoDF_ = ve400;
  std::unique_ptr<TRetConsSitCTe> retornoSincrono_;
  std::unique_ptr<nfe::TretEnvDFe> retorno_;
};

// The receipt query (retConsReciCTe) both TCTeRetRecepcao and TCTeRecibo send.
class TCTeRetornoRecibo : public TCTeWebService {
public:
  ~TCTeRetornoRecibo() override;
  std::string versao, verAplic, xMotivo, xMsg;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, cMsg = 0;
  nfe::TRetConsReciDFe& CTeRetorno() const { return *retorno_; }

protected:
  TCTeRetornoRecibo(TRUViCTe& owner, TConhecimentos& conhecimentos);
  void LimparResposta(TStatusRUViCTe status);
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // Reads the answer into the fields; Msg := xMotivo.
  void LerResposta();

  TConhecimentos& conhecimentos_;
  std::string recibo_;
  TVersaoCTe versaoDF_ = ve400;
  std::unique_ptr<nfe::TRetConsReciDFe> retorno_;
};

class TCTeRetRecepcao : public TCTeRetornoRecibo {
public:
  TCTeRetRecepcao(TRUViCTe& owner, TConhecimentos& conhecimentos);
  std::string ClassName() const override { return "TCTeRetRecepcao"; }
  // Also every field of the previous answer (Recibo, Protocolo, ChaveCTe included), and the
  // protocols it wrote into the loaded CT-e.
  void Clear() override;
  // Waits AguardarConsultaRet, then asks while the authority answers 105, at most
  // Tentativas + 1 times IntervaloTentativas (at least 1000 ms) apart; true when the batch
  // was processed and at least one loaded CT-e is confirmed.
  bool Executar() override;

  std::string Recibo() const;
  void SetRecibo(const std::string& v) { recibo_ = v; }
  std::string Protocolo, ChaveCTe;

protected:
  bool TratarResposta() override;
  void EncerrarServico() override {}
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  bool AtualizarConhecimentos();
};

class TCTeRecibo : public TCTeRetornoRecibo {
public:
  TCTeRecibo(TRUViCTe& owner, TConhecimentos& conhecimentos);
  std::string ClassName() const override { return "TCTeRecibo"; }
  void Clear() override;
  const std::string& Recibo() const { return recibo_; }
  void SetRecibo(const std::string& v) { recibo_ = v; }

protected:
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
};

class TCTeConsulta : public TCTeWebService {
public:
  TCTeConsulta(TRUViCTe& owner, TConhecimentos& conhecimentos);
  ~TCTeConsulta() override;
  std::string ClassName() const override { return "TCTeConsulta"; }
  void Clear() override;

  const std::string& CTeChave() const { return chave_; }
  // ERUViCTeException "Chave \"<value>\" inválida." for a key that fails the check.
  void SetCTeChave(const std::string& valor);
  bool ExtrairEventos = false;

  std::string Protocolo, XMotivo, versao, verAplic, RetCTeDFe;
  rtl::TDateTime DhRecbto = 0;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  TProcCTe protCTe;
  TRetCancCTe retCancCTe;
  TRetEventoCTeCollection& procEventoCTe() const { return *procEventoCTe_; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True for 100, 150, 101, 151, 155.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarCUF() override;
  std::string GerarPrefixoArquivo() override;

private:
  void SalvarEventos();

  TConhecimentos& conhecimentos_;
  std::string chave_;
  std::unique_ptr<TRetEventoCTeCollection> procEventoCTe_;
};

class TCTeInutilizacao : public TCTeWebService {
public:
  explicit TCTeInutilizacao(TRUViCTe& owner);
  std::string ClassName() const override { return "TCTeInutilizacao"; }
  void Clear() override;

  std::string CNPJ;
  int Modelo = 0, Serie = 0, Ano = 0, NumeroInicial = 0, NumeroFinal = 0;
  const std::string& Justificativa() const { return justificativa_; }
  // Trimmed; empty or shorter than 15 characters raises through the component.
  void SetJustificativa(const std::string& valor);
  std::string ID, Protocolo, NomeArquivo, XML_procInutCTe;
  std::string versao, verAplic, xMotivo;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  rtl::TDateTime dhRecbto = 0;

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  // ERUViCTeException from layout 4.00: the service no longer exists.
  void DefinirDadosMsg() override;
  // True for 102; 682 also yields the processed voiding.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  std::string PastaInutilizacao();
  std::string justificativa_;
};

class TCTeConsultaCadastro : public TCTeWebService {
public:
  explicit TCTeConsultaCadastro(TRUViCTe& owner);
  ~TCTeConsultaCadastro() override;
  std::string ClassName() const override { return "TCTeConsultaCadastro"; }
  void Clear() override;

  std::string UF;
  const std::string& IE() const { return ie_; }
  const std::string& CNPJ() const { return cnpj_; }
  const std::string& CPF() const { return cpf_; }
  // Setting one to a non-empty value empties the other two.
  void SetIE(const std::string& v);
  void SetCNPJ(const std::string& v);
  void SetCPF(const std::string& v);

  std::string versao, verAplic, xMotivo;
  int cStat = 0, cUF = 0;
  rtl::TDateTime DhCons = 0;
  nfe::TRetConsCad& RetConsCad() const { return *retConsCad_; }

protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void MontarEnvelopeSoap() override;
  // True for 111 or 112.
  bool TratarResposta() override;
  void EncerrarServico() override;
  std::string MontarMensagemLog() override;
  std::string MontarCUF() override;

private:
  std::string ie_, cnpj_, cpf_, bodyAnterior_;
  std::unique_ptr<nfe::TRetConsCad> retConsCad_;
};

class TCTeEnvEvento : public TCTeWebService {
public:
  TCTeEnvEvento(TRUViCTe& owner, TEventoCTe& evento);
  ~TCTeEnvEvento() override;
  std::string ClassName() const override { return "TCTeEnvEvento"; }
  void Clear() override;

  int64_t idLote = 0;
  // The event of the component's list this request carries (0 by default); the component
  // sends each event of its list in its own request.
  int Indice = 0;
  int cStat = 0;
  std::string xMotivo;
  dfe::TRUViTipoAmbiente TpAmb = dfe::taHomologacao;
  TRetEventoCTe& EventoRetorno() const { return *eventoRetorno_; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void MontarEnvelopeSoap() override;
  // True for 134, 135, 136 (batch level); the event's answer then goes into the component's
  // event, and a registered event is built, saved and kept as processed XML.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string GerarPrefixoArquivo() override;

private:
  TEventoCTe& evento_;
  std::string cnpj_, ie_;
  std::unique_ptr<TRetEventoCTe> eventoRetorno_;
};

class TDistribuicaoDFe : public TCTeWebService {
public:
  explicit TDistribuicaoDFe(TRUViCTe& owner);
  ~TDistribuicaoDFe() override;
  std::string ClassName() const override { return "TDistribuicaoDFe"; }
  void Clear() override;

  int cUFAutor = 0;
  std::string CNPJCPF, ultNSU, NSU, chCTe;
  const std::string& NomeArq() const { return nomeArq_; }
  rtl::TStringList& ListaArqs() const { return *listaArqs_; }
  nfe::TRetDistDFeInt& retDistDFeInt() const { return *retDistDFeInt_; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True for 137 or 138.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  std::string nomeArq_;
  std::unique_ptr<rtl::TStringList> listaArqs_;
  std::unique_ptr<nfe::TRetDistDFeInt> retDistDFeInt_;
};

// Sends a message given whole to an address given, in the CT-e envelope.
class TCTeEnvioWebService : public TCTeWebService {
public:
  explicit TCTeEnvioWebService(TRUViCTe& owner);
  std::string ClassName() const override { return "TCTeEnvioWebService"; }
  void Clear() override;

  std::string XMLEnvio, URLEnvio, SoapActionEnvio;
  const std::string& Versao() const { return versao_; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMensagemErro(const std::exception& e) override;
  std::string GerarVersaoDadosSoap() override;

private:
  std::string versao_;
};

class TWebServices {
public:
  explicit TWebServices(TRUViCTe& owner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TRUViCTe& RUViCTe() const { return cte_; }
  TCTeStatusServico& StatusServico() const { return *statusServico_; }
  TCTeRecepcao& Enviar() const { return *enviar_; }
  TCTeRetRecepcao& Retorno() const { return *retorno_; }
  TCTeRecibo& Recibo() const { return *recibo_; }
  TCTeConsulta& Consulta() const { return *consulta_; }
  TCTeInutilizacao& Inutilizacao() const { return *inutilizacao_; }
  TCTeConsultaCadastro& ConsultaCadastro() const { return *consultaCadastro_; }
  TCTeEnvEvento& EnvEvento() const { return *envEvento_; }
  TDistribuicaoDFe& DistribuicaoDFe() const { return *distribuicaoDFe_; }
  TCTeEnvioWebService& EnvioWebService() const { return *envioWebService_; }

  // Reception, then (asynchronous batch with a receipt) the receipt query; a false answer
  // of either raises its Msg through the component.
  bool Envia(int64_t lote, bool sincrono = false);
  bool Envia(const std::string& lote, bool sincrono = false);
  bool EnviaOS(int64_t lote);
  bool EnviaOS(const std::string& lote);
  // ERUViCTeException "CNPJ: <digits>, inválido." before anything is sent.
  void Inutiliza(const std::string& cnpj, const std::string& justificativa, int ano, int modelo,
                 int serie, int numeroInicial, int numeroFinal);

private:
  TRUViCTe& cte_;
  std::unique_ptr<TCTeStatusServico> statusServico_;
  std::unique_ptr<TCTeRecepcao> enviar_;
  std::unique_ptr<TCTeRetRecepcao> retorno_;
  std::unique_ptr<TCTeRecibo> recibo_;
  std::unique_ptr<TCTeConsulta> consulta_;
  std::unique_ptr<TCTeInutilizacao> inutilizacao_;
  std::unique_ptr<TCTeConsultaCadastro> consultaCadastro_;
  std::unique_ptr<TCTeEnvEvento> envEvento_;
  std::unique_ptr<TDistribuicaoDFe> distribuicaoDFe_;
  std::unique_ptr<TCTeEnvioWebService> envioWebService_;
};

}  // namespace cte
