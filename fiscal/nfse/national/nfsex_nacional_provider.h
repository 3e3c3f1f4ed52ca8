// The national NFS-e layout's provider and its REST client.
//
// TRUViNFSeProviderPadraoNacional sends one signed DPS, gzipped and Base64-encoded inside a
// JSON body, to the national environment's REST API and loads the NFS-e it returns; it
// registers and queries events (the pedRegEvento request), queries a note by key and a DPS
// by identifier, fetches the documents distributed by NSU, reads the municipal parameters
// and downloads the DANFSE. It is also the base of the providers whose municipal systems
// take national-layout documents, which override single steps.
//
// TRUViNFSeXWebservicePadraoNacional carries one request (a JSON body, or none for the GET
// queries) and hands back its answer as JSON text: a PDF passes untouched, an answer that
// is not JSON becomes an "E9999" error object carrying the answer's text.
//
// Both run on the component's thread; a provider keeps Path, Method, Chave and the kind of
// the last event query between the steps of one service.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"

namespace rtl {
class TJson;
}

namespace nfse {

// The namespace of the national DPS, NFS-e and event documents.
inline constexpr const char* NFSeNacionalNamespace = "http://www.sped.fazenda.gov.br/nfse";

class TRUViNFSeXWebservicePadraoNacional : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;

  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorChave(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string EnviarEvento(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarEvento(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarDFe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarParam(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

  // The JSON error object standing for an answer that is not JSON.
  static std::string ErroNaoJson(const std::string& texto);
  // The text without its outer blanks begins and ends as an object or an array does.
  static bool EhJson(const std::string& texto);

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The message as the body: sent only by POST.
  std::string Enviar(const std::string& aMSG);
};

class TRUViNFSeProviderPadraoNacional : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  const std::string& Path() const { return path_; }
  void SetPath(const std::string& v) { path_ = v; }
  const std::string& Method() const { return method_; }
  void SetMethod(const std::string& v) { method_ = v; }
  const std::string& Chave() const { return chave_; }
  void SetChave(const std::string& v) { chave_ = v; }

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;

  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void AssinarEmitir(TNFSeEmiteResponse&) override {}
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;
  void AssinarConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) override {}
  void TratarRetornoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void PrepararConsultarEvento(TNFSeConsultarEventoResponse& r) override;
  void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& r) override;
  void PrepararConsultarDFe(TNFSeConsultarDFeResponse& r) override;
  void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r) override;
  void PrepararConsultarParam(TNFSeConsultarParamResponse& r) override;
  void TratarRetornoConsultarParam(TNFSeConsultarParamResponse& r) override;
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) override;
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) override;

  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;

  // The error and alert lists of a JSON answer ("Erros"/"erros"/"erro", "Alertas"/"alertas").
  virtual void LerMensagensRetornoJson(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                                       const std::string& lista);

  // One message of a JSON answer added to `destino` (when the item holds one).
  using TLerMensagemJson =
      std::function<void(const rtl::TJson& item, TNFSeEventoCollection& destino)>;
  // The lists `lista`, "erros" and "erro" into Erros, "Alertas" and "alertas" into Alertas,
  // each an array of items or one item, every item read by `ler`.
  static void LerListasMensagensJson(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                                     const std::string& lista, const TLerMensagemJson& ler);

  // The xDesc of an event as the schema of the layout version enumerates it (1.00 writes
  // some without accents and the manifestations without their prefix).
  static std::string DescricaoEvento(TtpEvento tipo, const std::string& versao);
  // Escaped "<" and ">" of a returned document's texts as square brackets.
  static std::string TrocarEntidadesPorColchetes(const std::string& texto);
  // Base64, then gzip, zlib or the first ZIP entry, then the brackets.
  static std::string DecodificarDocumento(const std::string& texto, int vezesBase64 = 1);
  // The national gzip (neutral header) and Base64 of a UTF-8 text.
  static std::string CompactarDocumento(const std::string& texto);

protected:
  // The national settings of DefinirConfiguracao (also run again by providers that switch
  // their configuration away and back).
  void AplicarConfiguracaoNacional();
  // The answer as a JSON object, or X201 (empty) / X999 (not JSON) and nothing.
  bool LerJson(TNFSeWebserviceResponse& r, rtl::TJson& json);
  // The returned NFS-e loaded into its note (found by DPS number) and saved.
  TNotaFiscal& CarregarNotaRetornada(const std::string& documento);
  // A returned event document read into the response (completo: also ArquivoRetorno and the
  // cancellation flags) and saved.
  void LerEvento(const std::string& documento, TNFSeWebserviceResponse& r, bool completo);
  static void Erro(TNFSeWebserviceResponse& r, const std::string& codigo,
                   const std::string& descricao);
  // The vendor service's namespace of the configured environment (ProNameSpace or
  // HomNameSpace of the services INI); raises when the INI gives none.
  std::string NameSpaceServico();
  // The DPS of every note, generated, made UTF-8 and one line, signed when `assinar` (on
  // DPS/infDPS), saved; each passed through `tratar` and appended.
  std::string GerarListaDps(TNFSeEmiteResponse& r, bool assinar,
                            const std::function<std::string(TNotaFiscal&)>& tratar);
  // X002 without notes, X003 above MaxRps; false when either was added.
  bool ValidarQuantidade(TNFSeEmiteResponse& r);
  // Whether the DPS of a send in `modo` are signed: ConfigAssinar Rps in the lot modes,
  // RpsGerarNFSe for a single note.
  bool AssinarDps(TmodoEnvio modo);
  // The vendors' JSON lot: at most `maximo` notes, each document (signed as AssinarDps says)
  // gzipped and in Base64 in its note, one a line in ArquivoEnvio for TratarMsgEnvio to make
  // each an item of the array.
  void PrepararLoteCompactado(TNFSeEmiteResponse& r, int maximo);
  // A step of this provider that is still to come.
  [[noreturn]] static void NaoDisponivel(const std::string& passo);

private:
  std::string path_;
  std::string method_ = "GET";
  std::string chave_;
  int tipoConsultaEvento_ = 1;
};

}  // namespace nfse
