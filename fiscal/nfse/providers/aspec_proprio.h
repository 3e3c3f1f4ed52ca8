// The Aspec system's provider: one RPS per request as a JSON array of one object whose
// service item, NBS code, operation indicator and tax classification are ids of the system's
// own catalogues (asked by GET while the document is written), sent by POST; answers in JSON.
//
// Also the JSON reader shared with Bauhaus: an NFS-e under the root member "DadosNfse", an
// RPS under "DadosNota", and the INI forms of both systems.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace rtl {
class TJson;
}

namespace nfse {

struct TNFSeWebserviceResponse;

namespace aspec {

// The answer text of the JSON systems: the first XML declaration removed and the
// four-character repair "\"}\"}" to "\"}}".
std::string TratarRetornoJson(const std::string& texto);
// The object member "Message" of an answer into one error; nothing without it.
void LerMensagens(const rtl::TJson& objeto, TNFSeWebserviceResponse& r);
// The test-environment answer: not successful, no number, X999 with the answer's text.
void AmbienteDeTeste(TNFSeWebserviceResponse& r, const std::string& mensagem);
// X999 with the whole text: an answer that is not the JSON it should be.
void RespostaInvalida(TNFSeWebserviceResponse& r, const std::string& texto);

}  // namespace aspec

// ---- Writer ---------------------------------------------------------------------------------

class TNFSeW_Aspec : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  bool GerarXml() override;
  void DefinirOpcoes() override;
  std::string GerarIni() override;

  // Trusted CAs of the catalogue requests (the component's); "" is the system's store.
  std::string ArquivoCA;

  std::string ObterUrlBase() const;
  static std::string NormalizarCodigo(const std::string& codigo);
  // The "id" of the first element of the catalogue's array whose `membro` equals the code.
  int ConsultarIdPorCodigo(const std::string& url, const std::string& membro,
                           const std::string& codigo);
  int ObterIdItemServico();
  int ObterIdNBS();
  int ObterIdIndOp();
  int ObterIdClassTrib();

private:
  std::string GerarJson();
  int FIdNBS = 0;
  int FIdIndOp = 0;
};

// ---- Readers --------------------------------------------------------------------------------

// A "DadosNfse" address object (Logradouro, Numero, ..., Municipio, Cep) into `d`; nothing
// when `e` is not an object.
void LerEnderecoDadosNfse(const TNFSeRClass& leitor, const rtl::TJson& e, struct TEndereco& d);

// The twin readers; `bauhaus` picks Bauhaus's differences.
class TNFSeR_DadosNfseJson : public TNFSeRClass {
public:
  TNFSeR_DadosNfseJson(IRUViNFSeXProvider& provider, bool bauhaus)
      : TNFSeRClass(provider), bauhaus_(bauhaus) {}
  bool LerXml() override;
  bool LerIni() override;

  std::string FpTipoXML;

private:
  void LerEndereco(const rtl::TJson& e, struct TEndereco& destino);
  void LerContato(const rtl::TJson& c, struct TContato& destino);
  void LerPrestador(const rtl::TJson& p);
  void LerTomador(const rtl::TJson& t);
  void LerValores(const rtl::TJson& d);
  void LerRps(const rtl::TJson& d);
  void LerServicos(const rtl::TJson& d);
  void CalcularValores();
  std::string Quebras(const std::string& texto) const;
  bool bauhaus_;
};

class TNFSeR_Aspec : public TNFSeR_DadosNfseJson {
public:
  explicit TNFSeR_Aspec(IRUViNFSeXProvider& provider) : TNFSeR_DadosNfseJson(provider, false) {}
};

// ---- Client and provider --------------------------------------------------------------------

class TRUViNFSeXWebserviceAspec : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderAspec : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string PrepararRpsParaLote(const std::string& xml) override { return xml; }
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // The answer trimmed: an array ("msg" of its one object, or the whole text), an object
  // (messages, number, test environment); anything else, or an object that is not JSON,
  // X999 with the text.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;

protected:
  // The JSON systems' settings (Bauhaus shares them).
  void DefinirConfiguracaoJson();
  // The service's address of the configured environment; raises when the INI gives none.
  std::string UrlDoServico(TMetodo metodo);
  std::string fpPath_;
  std::string fpMethod_ = "POST";
};

}  // namespace nfse
