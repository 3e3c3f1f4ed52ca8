// Siappa: flat structured-data records over SOAP 1.1 whose field names carry the service
// number (ws_001 emission, ws_002 cancellation, ws_003 query, Ws_000 token). Every request
// holds the taxpayer's sequence (WSUser), password and token (WSChaveAutoriz); nothing is
// signed and the TLS connection carries the client certificate. One note per emission: the
// service answers one record per call.
//
// The password and token fields are blanked in every saved copy.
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

// Sdt_ws_001_in_gera_nfse_token; the rate travels only for a service taxed outside the
// provider's municipality.
class TNFSeW_Siappa : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

// A text holding "NFS_E_XML" is an NFS-e (cabecalho and Detalhes_NFS_e/Reg_NFS_E); any other
// is an RPS, which this layout never returns: nothing is read and the answer is false.
class TNFSeR_Siappa : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
};

// Each message inside its service's wrapper of namespace "issqnwebev3v2", empty SOAP action.
class TRUViNFSeXWebserviceSiappa : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarToken(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The body without blanks between tags and with its line breaks normalised.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& servico, const std::string& aMSG);
};

class TRUViNFSeProviderSiappa : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  std::string PrepararRpsParaLote(const std::string& xml) override { return xml; }
  // The message is the record itself, password and token included; the notes keep it with
  // both blanked, so no copy made of them (files, the nota row) holds them.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // Sucesso is the record's status "S"; its number, date, code and link go to the response.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r) override;
  void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // Each result record becomes a note (found by its NFS-e number or appended).
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // Every CR LF, CR and LF becomes "&#10;" whatever the separator; "&amp;amp;" and
  // "&amp;#10;" lose their doubled escape.
  std::string SubstituirQuebraDeLinha(const std::string& texto,
                                      const std::string& separador) override;
  // Each `elementoLista` child of `raiz` whose `<prefixo>_out_status_retorno` (else its
  // `_out_token`, else "N") is "N" is an error with `_out_codigo_retorno` and `_out_msg_retorno`.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& prefixo) override;

  // "T" in the test environment, "D" in production.
  std::string DadosOpcExecucao();

private:
  // The four leading fields of a request of service `ws` (sequence, CNPJ, password, token).
  std::string Credenciais(const std::string& ws, bool comToken);
};

}  // namespace nfse
