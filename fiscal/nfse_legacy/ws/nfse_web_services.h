// TWebServices, the older NFS-e component's single entry to its web services: it owns one
// operation object per service (nfse_operacoes.h), copies the caller's arguments into it,
// runs it, turns a failed run into the operation's error (logged "ERRO: " and raised as
// ERUViDFeException unless the log handler marks it handled, when the composite goes on
// with a false result) and, after the lote sends and the cancellation, runs the follow-up
// queries the provider needs, in a fixed order with fixed waits. The operation objects keep
// their last answer for the caller. Waits are blocking pauses on the caller's thread
// (AguardarConsultaRet, then at least 1000 ms between polls); Pausa replaces them in tests.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse_legacy/ws/nfse_operacoes.h"

namespace nfse_legacy {

class TWebServices {
public:
  explicit TWebServices(TRUViNFSe& owner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TRUViNFSe& RUViNFSe() const { return owner_; }

  TNFSeGerarLoteRPS& GerarLoteRPS() { return *gerarLoteRPS_; }
  TNFSeEnviarLoteRPS& EnviarLoteRPS() { return *enviarLoteRPS_; }
  TNFSeEnviarLoteRPS& TesteEnvioLoteRPS() { return *testeEnvioLoteRPS_; }
  TNFSeEnviarSincrono& EnviarSincrono() { return *enviarSincrono_; }
  TNFSeGerarNFSe& GerarNFSe() { return *gerarNFSe_; }
  TNFSeConsultarSituacaoLoteRPS& ConsSitLoteRPS() { return *consSitLoteRPS_; }
  TNFSeConsultarLoteRPS& ConsLote() { return *consLote_; }
  TNFSeConsultarNFSeRPS& ConsNFSeRps() { return *consNFSeRps_; }
  TNFSeConsultarNFSe& ConsNFSe() { return *consNFSe_; }
  TNFSeCancelarNFSe& CancNFSe() { return *cancNFSe_; }
  TNFSeSubstituirNFSe& SubNFSe() { return *subNFSe_; }
  TNFSeAbrirSessao& AbrirSessao() { return *abrirSessao_; }
  TNFSeFecharSessao& FecharSessao() { return *fecharSessao_; }
  TNFSeConsultarURL& ConsURL() { return *consURL_; }
  TNFSeEnvioWebService& EnvioWebService() { return *envioWebService_; }

  // The blocking pause of every wait and poll (std::this_thread::sleep_for by default).
  void SetPausa(TPausa pausa);

  bool GeraLote(const std::string& lote, int qMaxRps = 50, bool sincrono = false);
  bool GeraLote(int lote, int qMaxRps = 50, bool sincrono = false) {
    return GeraLote(std::to_string(lote), qMaxRps, sincrono);
  }
  bool Envia(const std::string& lote);
  bool Envia(int lote) { return Envia(std::to_string(lote)); }
  bool EnviaSincrono(const std::string& lote);
  bool EnviaSincrono(int lote) { return EnviaSincrono(std::to_string(lote)); }
  bool TestaEnvio(const std::string& lote);
  bool Gera(int rps, int lote);
  bool ConsultaSituacao(const std::string& protocolo, const std::string& numLote);
  bool ConsultaLoteRps(const std::string& numLote, const std::string& protocolo);
  bool ConsultaNFSeporRps(const std::string& numero, const std::string& serie,
                          const std::string& tipo, const std::string& numLote = "",
                          int codMunicipioTOM = 0);
  bool ConsultaNFSe(rtl::TDateTime dataInicial, rtl::TDateTime dataFinal,
                    const std::string& numeroNFSe = "", int pagina = 1,
                    const std::string& cnpjTomador = "", const std::string& imTomador = "",
                    const std::string& nomeInter = "", const std::string& cnpjInter = "",
                    const std::string& imInter = "", const std::string& serie = "",
                    const std::string& numLote = "");
  bool CancelaNFSe(const std::string& codigoCancelamento, const std::string& numeroNFSe = "",
                   const std::string& motivoCancelamento = "", const std::string& numLote = "",
                   const std::string& codigoVerificacao = "", const std::string& serieNFSe = "",
                   const std::string& numeroRps = "", const std::string& serieRps = "",
                   double valorNFSe = 0, const std::string& chaveAcesso = "");
  bool SubstituiNFSe(const std::string& codigoCancelamento, const std::string& numeroNFSe,
                     const std::string& motivoCancelamento = "");
  bool ConsultaURL(const std::string& cnpjPrestador, const std::string& imPrestador,
                   const std::string& numeroNFSe, const std::string& codigoTribMun);
  // XMLEnvio sent as it is to URLEnvio with SoapActionEnvio; the answer's body in RetWS.
  bool EnviaWebService(const std::string& xmlEnvio, const std::string& urlEnvio,
                       const std::string& soapActionEnvio);

private:
  // Its Executar; a false result raises its Msg through the component's error path.
  bool Rodar(TNFSeWebService& op);
  void Erro(TNFSeWebService& op, const std::string& msg);
  void Aguardar();
  // Repeats the lote query while the lote is unprocessed, at most Tentativas times.
  bool Sondar(bool resultado);

  TRUViNFSe& owner_;
  TPausa pausa_;
  std::unique_ptr<TNFSeGerarLoteRPS> gerarLoteRPS_;
  std::unique_ptr<TNFSeEnviarLoteRPS> enviarLoteRPS_;
  std::unique_ptr<TNFSeEnviarSincrono> enviarSincrono_;
  std::unique_ptr<TNFSeGerarNFSe> gerarNFSe_;
  std::unique_ptr<TNFSeConsultarSituacaoLoteRPS> consSitLoteRPS_;
  std::unique_ptr<TNFSeConsultarLoteRPS> consLote_;
  std::unique_ptr<TNFSeConsultarNFSeRPS> consNFSeRps_;
  std::unique_ptr<TNFSeConsultarNFSe> consNFSe_;
  std::unique_ptr<TNFSeCancelarNFSe> cancNFSe_;
  std::unique_ptr<TNFSeSubstituirNFSe> subNFSe_;
  std::unique_ptr<TNFSeAbrirSessao> abrirSessao_;
  std::unique_ptr<TNFSeFecharSessao> fecharSessao_;
  std::unique_ptr<TNFSeConsultarURL> consURL_;
  std::unique_ptr<TNFSeEnvioWebService> envioWebService_;
  std::unique_ptr<TNFSeEnviarLoteRPS> testeEnvioLoteRPS_;
};

}  // namespace nfse_legacy
