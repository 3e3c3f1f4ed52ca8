// IPM's ABRASF 2.04 service: the ABRASF 2 messages re-wrapped in IPM's own operation
// elements ("net:GerarNfseEnvio"...) inside a SOAP 1.1 envelope, "<EnvioTeste>1</EnvioTeste>"
// ahead of the content of the sending operations in homologation, the issuer's user and
// password as a Basic authorization header, JSON answers turned into ABRASF message lists,
// and the DANFSE download of the IPM system.
//
// The operation namespace (bound to "net" and in front of "#" in every action) is the
// municipality's ProNameSpace / HomNameSpace in the services INI; without it nothing is sent.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace nfse {

// "indFinal" is "1" for a final consumer and "2" (never "0") otherwise.
class TNFSeW_IPM204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  // The ABRASF 2 RPS, then the declared IBS/CBS group under "Rps" when the note has one.
  bool GerarXml() override;
  void DefinirOpcoes() override;
  TNoXml GerarIBSCBS(const TIBSCBSDPS& ibscbs) override;
  // The ABRASF 2 "Servico", with the note's computed IBS/CBS group (IPM's layout) when it
  // carries a reducer, a base or an incidence locality.
  TNoXml GerarServico() override;
};

// "&amp;#13;" as a line break; an NFS-e inside "CompNfse" › "item" is found too.
class TNFSeR_IPM204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NormatizarXml(const std::string& xml) override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz) override;
};

// The answer with the content of each "CompNfse" › "item" in the item's place, so that the
// ABRASF readers find its "Nfse"; `link` receives the last "InfNfse" › "LinkAutenticidade".
// A text that does not parse is returned unchanged.
std::string SemItemIPM204(const std::string& xml, std::string* link = nullptr);

class TRUViNFSeXWebserviceIPM204 : public TRUViNFSeXWebserviceMisto1 {
public:
  // `nameSpace`: IPM's operation namespace for the environment.
  TRUViNFSeXWebserviceIPM204(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method, const std::string& mime,
                             std::string nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

  // The content of the ABRASF request element `elemento` (any prefix, any case); "" when the
  // message has none.
  static std::string ConteudoDoPedido(const std::string& msg, const std::string& elemento);

protected:
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& aMSG, const std::string& operacao,
                     const std::string& resposta, bool teste);
  std::string nameSpace_;
};

class TRUViNFSeProviderIPM204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  // The ABRASF 2 readers on the answer without its "item" wrappers (the answer kept as it
  // came); the emission's link is the note's LinkAutenticidade.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) override;
  void GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) override;

private:
  std::string path_;
  std::string method_ = "POST";
};

}  // namespace nfse
