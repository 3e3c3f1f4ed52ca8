// The bank web-service side of the boleto component: the web-service settings (on the SSL
// facade), the answers a bank gives per title, and the registry of bank clients. A bank
// client is one pair of steps, the request builder (GerarRemessa) and the answer reader
// (LerRetorno); TRUViBoleto::Enviar picks the client of Banco.TipoCobranca, runs both for
// each title through the web service's transport and keeps one answer per title. A bank
// without a registered client is refused as not available in this version.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boleto/boleto_tipos.h"
#include "fiscal/core/dfe_ssl.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace boleto {

class TRUViBoleto;
class TRUViTitulo;

enum TRUViTipoAmbienteWS { tawsProducao, tawsHomologacao, tawsSandBox };
enum TRUViOperacao {
  tpInclui, tpAltera, tpBaixa, tpConsulta, tpConsultaDetalhe,
  tpPIXCriar, tpPIXCancelar, tpPIXConsultar, tpCancelar, tpTicket
};
enum TRUViIndicadorSituacaoBoleto { isbNenhum, isbAberto, isbBaixado, isbCancelado };

struct TRUViWebServiceFiltro {
  TRUViIndicadorSituacaoBoleto indicadorSituacao = isbNenhum;
};

// One request of a bank client, and what came back.
struct TRequisicaoBoletoWS {
  std::string Metodo = "GET";
  std::string URL;
  std::vector<std::pair<std::string, std::string>> Cabecalhos;
  std::string Corpo;
};
struct TRespostaBoletoWS {
  int HTTPResultCode = 0;
  std::string Corpo;
};
using TTransporteBoletoWS = std::function<TRespostaBoletoWS(const TRequisicaoBoletoWS&)>;

// The web-service settings of the component. The client certificate and its private key
// (PEM) reach TLS from memory: DadosCRT and DadosKEY, or the files ArquivoCRT and
// ArquivoKEY read when the exchange starts; nothing is written to disk.
class TRUViWebService : public dfe::TDFeSSL {
public:
  TRUViTipoAmbienteWS Ambiente = tawsHomologacao;
  TRUViOperacao Operacao = tpInclui;
  std::string VersaoDF;
  std::string ArquivoCRT;
  std::string ArquivoKEY;
  std::string DadosCRT;
  std::string DadosKEY;
  TRUViWebServiceFiltro Filtro;
  // Replaces the HTTPS exchange (tests, recorders); empty: Executar's own.
  TTransporteBoletoWS Transporte;

  // One exchange: with UseCertificateHTTP the client certificate (memory first, then the
  // files; a named file that is missing raises ERUViBoleto "Arquivo: <path> não
  // encontrado"), TimeOut for the whole exchange, the minimum TLS version of SSLType, the
  // facade's CA file and proxy. Any answer the server gives is returned with its status; no
  // answer raises the transport's error.
  TRespostaBoletoWS Executar(const TRequisicaoBoletoWS& requisicao);
};

struct TRUViBoletoSacadoRet {
  std::string NomeSacado;
};

// The title data of one answer; dates 0 when absent, money with four decimals.
struct TRUViBoletoTituloRet {
  std::string SeuNumero;
  std::string NossoNumero;
  std::string Carteira;
  std::string CodigoEstadoTituloCobranca;
  std::string EstadoTituloCobranca;
  std::string Contrato;
  std::string CodBarras;
  std::string EMV;
  std::string NossoNumeroCorrespondente;
  int Modalidade = 0;
  rtl::TDateTime Vencimento = 0;
  rtl::TDateTime DataRegistro = 0;
  rtl::TDateTime DataMovimento = 0;
  rtl::TDateTime DataCredito = 0;
  rtl::TDateTime DataBaixa = 0;
  rtl::Currency ValorDocumento;
  rtl::Currency ValorPago;
  rtl::Currency ValorDesconto;
  rtl::Currency ValorOutrasDespesas;
  rtl::Currency ValorDespesaCobranca;
  double ValorAtual = 0;
  TRUViBoletoSacadoRet Sacado;
};

struct TRUViBoletoDadosRet {
  TRUViBoletoTituloRet TituloRet;
};

// One answer of the bank: the exchange's status and body, the bank's return code, message
// and origin, the paging of a list, and the title it describes.
struct TRUViBoletoRetornoWS {
  int HTTPResultCode = 0;
  std::string JSON;
  std::string CodRetorno;
  std::string MsgRetorno;
  std::string OriRetorno;
  bool IndicadorContinuidade = false;
  int ProximoIndice = 0;
  TRUViBoletoDadosRet DadosRet;
};

// One bank's client. The component outlives it.
class TBoletoWSClass {
public:
  explicit TBoletoWSClass(TRUViBoleto& boleto) : boleto_(&boleto) {}
  virtual ~TBoletoWSClass() = default;
  TBoletoWSClass(const TBoletoWSClass&) = delete;
  TBoletoWSClass& operator=(const TBoletoWSClass&) = delete;

  // The request of the configured operation (Configuracoes.WebService.Operacao) for
  // `titulo`; null for a list query.
  virtual TRequisicaoBoletoWS GerarRemessa(TRUViTitulo* titulo) = 0;
  // Reads the bank's answer into `retorno`, whose HTTPResultCode and JSON are already set.
  virtual void LerRetorno(const TRespostaBoletoWS& resposta, TRUViBoletoRetornoWS& retorno) = 0;

  TRUViBoleto& Boleto() const { return *boleto_; }

private:
  TRUViBoleto* boleto_;
};

using TFabricaBoletoWS = std::function<std::unique_ptr<TBoletoWSClass>(TRUViBoleto&)>;

// The process-wide registry of bank clients, by bank kind (read and written under a lock);
// a null maker removes the kind's client.
void RegistrarBoletoWS(TRUViTipoCobranca tipo, TFabricaBoletoWS fabrica);
bool BoletoWSRegistrado(TRUViTipoCobranca tipo);
// The client of the component's bank; none raises ERUViBoleto "Web service de boletos do
// banco <name> não disponível nesta versão".
std::unique_ptr<TBoletoWSClass> CriarBoletoWS(TRUViBoleto& boleto);

}  // namespace boleto
