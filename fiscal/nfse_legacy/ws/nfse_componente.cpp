// The component's send, query and cancellation operations: the checks of the notes list,
// the RPS signing and the facade call, then the printing of the notes that came back.
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/ws/nfse_web_services.h"

namespace nfse_legacy {

namespace {

std::string Excedido(int maximo, int atual) {
  return "ERRO: Conjunto de RPS transmitidos (máximo de " + std::to_string(maximo) + " RPS)" +
         " excedido. Quantidade atual: " + std::to_string(atual);
}

}  // namespace

void TRUViNFSe::ImprimirConfirmadas(bool imprimir) {
  if (danfse_ == nullptr) return;
  for (int i = 0; i < notasFiscais_->Count(); ++i) {
    NotaFiscal& n = notasFiscais_->Items(i);
    if (imprimir && n.Confirmada()) n.Imprimir();
  }
  SetStatus(stNFSeIdle);
}

bool TRUViNFSe::GerarLote(const std::string& lote, int qMaxRps, bool sincrono) {
  const int n = notasFiscais_->Count();
  if (n < 1) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  if (n > qMaxRps) GerarException(Excedido(qMaxRps, n));
  notasFiscais_->Assinar(Configuracoes().Geral().ConfigAssinar().RPS);
  return webServices_->GeraLote(lote, qMaxRps, sincrono);
}

bool TRUViNFSe::Enviar(const std::string& lote, bool imprimir) {
  const int n = notasFiscais_->Count();
  if (n < 1) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  if (n > 50) GerarException(Excedido(50, n));
  notasFiscais_->Assinar(Configuracoes().Geral().ConfigAssinar().RPS);
  const bool r = webServices_->Envia(lote);
  ImprimirConfirmadas(imprimir);
  return r;
}

bool TRUViNFSe::TesteEnviar(const std::string& lote) {
  const int n = notasFiscais_->Count();
  if (n < 1) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  if (n > 50) GerarException(Excedido(50, n));
  notasFiscais_->Assinar(Configuracoes().Geral().ConfigAssinar().RPS);
  return webServices_->TestaEnvio(lote);
}

bool TRUViNFSe::EnviarSincrono(const std::string& lote, bool imprimir) {
  const int n = notasFiscais_->Count();
  if (n < 1) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  if (n > 50) GerarException(Excedido(50, n));
  notasFiscais_->Assinar(Configuracoes().Geral().ConfigAssinar().RPS);
  const bool r = webServices_->EnviaSincrono(lote);
  ImprimirConfirmadas(imprimir);
  return r;
}

bool TRUViNFSe::Gerar(int rps, int lote, bool imprimir) {
  const int n = notasFiscais_->Count();
  const TnfseProvedor p = Configuracoes().Geral().Provedor();
  if (n < 1) GerarException("ERRO: Nenhum RPS adicionado ao componente");
  const int maximo = (p == proWebISS || p == proWebISSv2 || p == proBHISS) ? 3 : 1;
  if (n > maximo) GerarException(Excedido(maximo, n));
  notasFiscais_->Assinar(Configuracoes().Geral().ConfigAssinar().RpsGerar);
  const bool r = webServices_->Gera(rps, lote);
  ImprimirConfirmadas(imprimir);
  return r;
}

bool TRUViNFSe::SubstituirNFSe(const std::string& codigoCancelamento,
                               const std::string& numeroNFSe,
                               const std::string& motivoCancelamento) {
  if (codigoCancelamento.empty()) GerarException("ERRO: Código de Cancelamento não informado");
  if (numeroNFSe.empty()) GerarException("ERRO: Numero da NFS-e não informada");
  if (notasFiscais_->Count() < 1) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  const TConfigAssinar& a = Configuracoes().Geral().ConfigAssinar();
  notasFiscais_->Assinar(a.RPS || a.SubstituirRps);
  return webServices_->SubstituiNFSe(codigoCancelamento, numeroNFSe, motivoCancelamento);
}

bool TRUViNFSe::ConsultarSituacao(const std::string& protocolo, const std::string& numLote) {
  return webServices_->ConsultaSituacao(protocolo, numLote);
}

bool TRUViNFSe::ConsultarLoteRps(const std::string& numLote, const std::string& protocolo) {
  return webServices_->ConsultaLoteRps(numLote, protocolo);
}

bool TRUViNFSe::ConsultarNFSeporRps(const std::string& numero, const std::string& serie,
                                    const std::string& tipo, const std::string& numLote,
                                    int codMunicipioTOM) {
  return webServices_->ConsultaNFSeporRps(numero, serie, tipo, numLote, codMunicipioTOM);
}

bool TRUViNFSe::ConsultarNFSe(rtl::TDateTime dataInicial, rtl::TDateTime dataFinal,
                              const std::string& numeroNFSe, int pagina,
                              const std::string& cnpjTomador, const std::string& imTomador,
                              const std::string& nomeInter, const std::string& cnpjInter,
                              const std::string& imInter, const std::string& serie,
                              const std::string& numeroLote) {
  return webServices_->ConsultaNFSe(dataInicial, dataFinal, numeroNFSe, pagina, cnpjTomador,
                                    imTomador, nomeInter, cnpjInter, imInter, serie, numeroLote);
}

bool TRUViNFSe::CancelarNFSe(const std::string& codigoCancelamento, const std::string& numeroNFSe,
                             const std::string& motivoCancelamento, const std::string& numLote,
                             const std::string& codigoVerificacao, const std::string& serieNFSe,
                             const std::string& numeroRps, const std::string& serieRps,
                             double valorNFSe) {
  return webServices_->CancelaNFSe(codigoCancelamento, numeroNFSe, motivoCancelamento, numLote,
                                   codigoVerificacao, serieNFSe, numeroRps, serieRps, valorNFSe,
                                   "");
}

}  // namespace nfse_legacy
