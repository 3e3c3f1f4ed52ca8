// The GNRE web services: one SOAP request per service on the core's TDFeWebService, through
// the common base TGNREWebService (header gnreCabecMsg with cUF and versaoDados, body
// gnreDadosMsg, namespace and action the GNRE namespace + "/webservice/" + service, address
// from section GNRE_PE_P/H of the services INI whatever the configured state, client
// certificate on the connection):
//   TGNRERecepcao       the batch of guides; its receipt number
//   TGNRERetRecepcao    the batch result, waiting and retrying while it is processed; stores
//                       the returned guides (XML, TXT, PDF) and fills the component's
//                       returned-guide list
//   TGNRERecibo         the batch result, once
//   TGNREConsultaUF     what a state demands of a guide
//   TGNREEnvioWebService a caller-made message to a caller-given address
// TWebServices owns the first four and chains sending with the result query. Everything
// runs on the component's thread; the waits block it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_web_service.h"
#include "fiscal/gnre/conversao_gnre.h"
#include "platform/rtl/datetime.h"

namespace gnre {

class TConfiguracoesGNRE;
class TGuias;
class TRUViGNRE;
class TTConfigUf;
class TTResultLote_GNRE;
class TTretLote_GNRE;

// Waits of the result query, in milliseconds (a test replaces it).
using TGNREDormir = std::function<void(uint32_t ms)>;

class TGNREWebService : public dfe::TDFeWebService {
public:
  explicit TGNREWebService(TRUViGNRE& owner);
  std::string ClassName() const override { return "TGNREWebService"; }
  void Clear() override;

  TStatusRUViGNRE Status() const { return status_; }
  TLayOutGNRE Layout() const { return layout_; }
  int tempoEstimadoProc() const { return tempoEstimadoProc_; }
  void SettempoEstimadoProc(int ms) { tempoEstimadoProc_ = ms; }
  dfe::TRUViTipoAmbiente Ambiente() const { return ambiente_; }
  int cUF() const { return cUF_; }

protected:
  TRUViGNRE& GNRE() const { return gnre_; }
  TConfiguracoesGNRE& ConfiguracoesGNRE() const;
  void PrepararServico() override;
  void EncerrarServico() override;
  std::string ObterNamespaceWsdl() override;
  std::string GerarVersaoDadosSoap() override;
  // The component's lookup for Layout in the configured state.
  void DefinirURL() override;
  // The address of `layout` in section GNRE_PE_(P|H).
  void DefinirURLGNRE(TLayOutGNRE layout);
  void DefinirServicoGNRE(const std::string& servico);
  // The content of the answer's element `nome` (any prefix and case), entities decoded.
  std::string ConteudoResposta(const std::string& nome) const;

  TStatusRUViGNRE status_ = stGNREIdle;
  TLayOutGNRE layout_ = LayGNRERecepcao;
  int tempoEstimadoProc_ = 0;
  dfe::TRUViTipoAmbiente ambiente_ = dfe::taHomologacao;
  int cUF_ = 0;

private:
  TRUViGNRE& gnre_;
};

class TGNRERecepcao : public TGNREWebService {
public:
  TGNRERecepcao(TRUViGNRE& owner, TGuias& guias);
  ~TGNRERecepcao() override;
  std::string ClassName() const override { return "TGNRERecepcao"; }
  void Clear() override;

  int codigo() const { return codigo_; }
  const std::string& descricao() const { return descricao_; }
  const std::string& numero() const { return numero_; }
  rtl::TDateTime dataHoraRecibo() const { return dataHoraRecibo_; }

protected:
  void DefinirServicoEAction() override { DefinirServicoGNRE("GnreLoteRecepcao"); }
  void DefinirURL() override { DefinirURLGNRE(LayGNRERecepcao); }
  // The guides' converted XML inside TLote_GNRE; "Tamanho do XML de Dados superior a 300
  // Kbytes. Tamanho atual: <n> Kbytes" past 307200 characters.
  void DefinirDadosMsg() override;
  // True for code 100 with a receipt number.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;

private:
  TGuias& guias_;
  std::unique_ptr<TTretLote_GNRE> retorno_;
  int codigo_ = 0;
  std::string descricao_, numero_;
  rtl::TDateTime dataHoraRecibo_ = 0;
};

// What the two result queries share.
class TGNREResultadoBase : public TGNREWebService {
public:
  TGNREResultadoBase(TRUViGNRE& owner, TGuias& guias);
  ~TGNREResultadoBase() override;
  void Clear() override;

  const std::string& numeroRecibo() const { return numeroRecibo_; }
  void SetnumeroRecibo(const std::string& v) { numeroRecibo_ = v; }
  int codigo() const { return codigo_; }
  const std::string& descricao() const { return descricao_; }
  const std::string& resultado() const { return resultado_; }
  const std::string& protocolo() const { return protocolo_; }
  TTResultLote_GNRE& GNRERetorno() const { return *resultadoLote_; }

protected:
  void DefinirServicoEAction() override { DefinirServicoGNRE("GnreResultadoLote"); }
  void DefinirURL() override { DefinirURLGNRE(LayGNRERetRecepcao); }
  void DefinirDadosMsg() override;
  // Reads the answer into GNRERetorno and copies its status. An answer the reader refuses
  // raises its error; a processed (402) answer of which nothing could be read raises
  // ERUViGNREException with codigo 0, so the query is asked again.
  void LerResultado();
  std::string MontarMensagemLog() override;
  // The receipt's digits.
  std::string GerarPrefixoArquivo() override;

  TGuias& guias_;
  bool incluirPDF_ = false;
  std::string numeroRecibo_;
  int codigo_ = 0;
  std::string descricao_, resultado_, protocolo_;
  std::unique_ptr<TTResultLote_GNRE> resultadoLote_;
};

class TGNRERetRecepcao : public TGNREResultadoBase {
public:
  TGNRERetRecepcao(TRUViGNRE& owner, TGuias& guias);
  std::string ClassName() const override { return "TGNRERetRecepcao"; }

  bool IncluirPDFGuias() const { return incluirPDF_; }
  void SetIncluirPDFGuias(bool v) { incluirPDF_ = v; }
  // Replaces the blocking sleep of the waits (tests).
  void SetDormir(TGNREDormir dormir) { dormir_ = std::move(dormir); }

  // Waits, queries and retries while the batch is in processing (at most Tentativas + 1
  // exchanges); code 402 stores the returned guides and answers true; any other final code
  // false.
  bool Executar() override;

  // A processed (character 6 "0") guide line "1" into PathArqTXT, named by its digitable
  // line's digits + "-guia.txt", with SalvarTXT; true.
  bool SalvarTXT(const std::string& linha, int indice);
  // The guide's XML as <number digits>-guia.xml in GetPathGNRE(cnpj, ie, data), with Salvar.
  bool SalvarXML(const std::string& xml, const std::string& numero, rtl::TDateTime data,
                 const std::string& cnpj, const std::string& ie, int indice);
  // The decoded Base64 PDF as <number digits>-guias.pdf there, with Salvar; true.
  bool SalvarPDF(const std::string& base64, const std::string& numero, rtl::TDateTime data,
                 const std::string& cnpj, const std::string& ie);

protected:
  // True (ask again) for codes 401 and 0.
  bool TratarResposta() override;
  void EncerrarServico() override {}

private:
  bool TratarGuiasRetornadas();
  void Dormir(uint32_t ms) const;

  TGNREDormir dormir_;
};

class TGNRERecibo : public TGNREResultadoBase {
public:
  TGNRERecibo(TRUViGNRE& owner, TGuias& guias);
  std::string ClassName() const override { return "TGNRERecibo"; }

protected:
  // True for code 402.
  bool TratarResposta() override;
};

class TGNREConsultaUF : public TGNREWebService {
public:
  explicit TGNREConsultaUF(TRUViGNRE& owner);
  ~TGNREConsultaUF() override;
  std::string ClassName() const override { return "TGNREConsultaUF"; }
  void Clear() override;

  std::string Uf;
  int receita = 0;
  std::string EmpresaCourier;
  int codigo() const { return codigo_; }
  const std::string& descricao() const { return descricao_; }
  std::string exigeReceita, exigeUfFavorecida, exigeContribuinteEmitente, exigeDataVencimento,
      exigeDocumentoOrigem, exigePeriodoApuracao, exigeDetalhamentoReceita, exigeDataPagamento,
      exigePeriodoReferencia, exigeContribuinteDestinatario, exigeParcela, exigeProduto,
      exigeConvenio;
  TTConfigUf& GNRERetorno() const { return *configUf_; }

protected:
  void DefinirServicoEAction() override { DefinirServicoGNRE("GnreConfigUF"); }
  void DefinirURL() override { DefinirURLGNRE(LayGNREConsultaConfigUF); }
  void DefinirDadosMsg() override;
  // True for code 450.
  bool TratarResposta() override;
  std::string MontarMensagemLog() override;

private:
  int codigo_ = 0;
  std::string descricao_;
  std::unique_ptr<TTConfigUf> configUf_;
};

class TGNREEnvioWebService : public TGNREWebService {
public:
  explicit TGNREEnvioWebService(TRUViGNRE& owner);
  std::string ClassName() const override { return "TGNREEnvioWebService"; }
  void Clear() override;

  std::string XMLEnvio, URLEnvio, SoapActionEnvio;
  const std::string& Versao() const { return versao_; }

protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override { SetURL(URLEnvio); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarVersaoDadosSoap() override;
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  std::string versao_;
};

class TWebServices {
public:
  explicit TWebServices(TRUViGNRE& owner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TRUViGNRE& RUViGNRE() const { return owner_; }
  TGNRERecepcao& Enviar() const { return *enviar_; }
  TGNRERetRecepcao& Retorno() const { return *retorno_; }
  TGNRERecibo& Recibo() const { return *recibo_; }
  TGNREConsultaUF& ConsultaUF() const { return *consultaUF_; }
  // Empty unless a caller gives one.
  TGNREEnvioWebService* EnvioWebService() const { return envioWebService_.get(); }
  void SetEnvioWebService(std::unique_ptr<TGNREEnvioWebService> v) { envioWebService_ = std::move(v); }

  // The batch, then (with its receipt) the result with waits and retries; a refusal of either
  // raises with its message.
  bool Envia();
  // One result query under that receipt; raises with its message unless processed (402).
  bool ConsultaResultadoLote(const std::string& numRecibo);

private:
  TRUViGNRE& owner_;
  std::unique_ptr<TGNRERecepcao> enviar_;
  std::unique_ptr<TGNRERetRecepcao> retorno_;
  std::unique_ptr<TGNRERecibo> recibo_;
  std::unique_ptr<TGNREConsultaUF> consultaUF_;
  std::unique_ptr<TGNREEnvioWebService> envioWebService_;
};

}  // namespace gnre
