// DBSeller's own API on the national layout: each note sent unsigned as a whole NFS-e
// document, in a CDATA section inside the vendor's ABRASF-like SOAP operations (prefix "e", a
// namespace that follows the service address and the environment); the status query in
// ABRASF form; XML answers that may carry, as text, the national environment's JSON answer.
// Its client has no operation for unitary emission or events: those refuse by name. The
// queries by key, of events, of the distribution, of parameters and the DANFSE go bare to
// the national API.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

// The note as the NFS-e document.
class TNFSeW_DBSellerAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  bool GerarXml() override;
};

class TNFSeR_DBSellerAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceDBSellerAPIPropria : public TRUViNFSeXWebserviceMisto1 {
public:
  using TRUViNFSeXWebserviceMisto1::TRUViNFSeXWebserviceMisto1;

  // "xmlns:e=" + the base address + "/webservice/index/" + "producao" or "homologacao".
  std::string Namespace() const;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Operacao(const std::string& operacao, const std::string& resposta,
                       const std::string& aMSG);
};

// Digifred's provider shares every step of DBSeller's but its emission answer, its
// messages without a list and its transport (see digifred_api.h).
class TRUViNFSeProviderDBSellerAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;

  // X002, X003; then each note's document, unsigned, one line, saved and appended.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& r,
                                     TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void AssinarEnviarEvento(TNFSeEnviarEventoResponse&) override {}
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

protected:
  // The services that go bare to the national API.
  static bool ServicoNacional(TMetodo metodo);
  // The national JSON answer an "respostaADN" carries: its date and its last key.
  void LerRespostaADN(const dfe::TRUViXmlNode& raiz, TNFSeWebserviceResponse& r);
  // Without the message list, DBSeller reads only ErroWebServiceResposta.
  virtual bool SoErroWebServiceSemLista() const { return true; }
};

}  // namespace nfse
