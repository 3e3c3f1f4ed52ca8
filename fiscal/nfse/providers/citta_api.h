// Citta's own API on the national layout: each note sent as a whole signed NFS-e document,
// gzipped and Base64-encoded as one item of the JSON array "LoteXmlGZipB64" (at most 50 per
// lot), the event inside an "evento" document sent the same way to "/eventos", the DPS query
// as a GET of its key; JSON answers, the vendor's 404 object read as one "E9999" error. The
// other services go to the national API.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

// The note written as the NFS-e document (NFSe/infNFSe around its DPS), no tpAmb, no
// namespace of its own on the DPS inside.
class TNFSeW_CittaAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  void DefinirOpcoes() override;
  bool GerarXml() override;
};

class TNFSeR_CittaAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceCittaAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  using TRUViNFSeXWebservicePadraoNacional::TRUViNFSeXWebservicePadraoNacional;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderCittaAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  // Most notes in one lot, whatever the configuration says.
  static constexpr int kMaximoDps = 50;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;

  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
};

}  // namespace nfse
