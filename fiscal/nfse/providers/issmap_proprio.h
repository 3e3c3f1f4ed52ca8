// ISSMap: plain XML over HTTP. The RPS is a flat "rps" document whose values are each
// encrypted with AES-ECB under the company's authorisation key and written in Base64 (the
// access key travels in clear as "Key"); one RPS is POSTed per emission to
// "/novo/enviar/<city>" ("/teste/..." in homologation), the cancellation letter to
// "/cancela/<city>", and the queries are GETs of percent-encoded path segments. Every answer
// carries a numeric "codigo" read from the vendor's table.
//
// The city's number in ISSMap is the municipality's parameter "CodigoCidade".
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

// The field cipher of ISSMap: the key as Windows-1252 bytes, zero-filled to 16, 24 or 32 bytes
// (cut at 32); each value whole, in as many 16-byte blocks as it needs, the last zero-filled.
class TCifraISSMap {
public:
  explicit TCifraISSMap(const std::string& chave);
  // "" for an empty text; else the Base64 of the cipher blocks.
  std::string Texto(const std::string& texto) const;
  // "" for an amount of zero or less unless `forcar`; else "#.00" in the Brazilian form.
  std::string Valor(double valor, bool forcar) const;
  // "yyyy-mm-ddThh:nn:ss".
  std::string DataHora(rtl::TDateTime data) const;

private:
  std::string chave_;
};

class TNFSeW_ISSMap : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

// The vendor's plain documents: an NFS-e (root or wrapper "NOTA") or an RPS.
class TNFSeR_ISSMap : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);

private:
  void LerCancelamento(const dfe::TRUViXmlNode& no);
};

class TRUViNFSeXWebserviceISSMap : public TRUViNFSeXWebserviceNoSoap {
public:
  using TRUViNFSeXWebserviceNoSoap::TRUViNFSeXWebserviceNoSoap;

  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLinkNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // Entities decoded, the declaration removed, line breaks normalised.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& aMSG);
};

class TRUViNFSeProviderISSMap : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  std::string PrepararRpsParaLote(const std::string& xml) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  // The root's "codigo": 100 is success; any other (none included) one error with its text.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;
  // The vendor's text of an answer code; "Código de erro não catalogado" for another.
  static std::string DescricaoErro(int codigo);

private:
  void LerResposta(TNFSeWebserviceResponse& r);
  std::string Segmento(const std::string& valor) const;
  // The municipality's number in ISSMap (its parameter "CodigoCidade").
  std::string CodigoCidade();

  std::string fpPath_;
  std::string fpMethod_ = "POST";
};

}  // namespace nfse
