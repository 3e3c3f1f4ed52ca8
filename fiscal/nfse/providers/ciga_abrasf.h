// The CIGA system's ABRASF 1.00 provider: the ABRASF 1 messages in the ABRASF 2 data
// namespace, the lot with its versao attribute, header and message in CDATA sections inside
// "nfse:<operation>Request"; an answer is read whatever its HTTP status, an HTML error page
// becomes one error with the page's message, and the cancellation answer is read from
// Cancelamento or RetCancelamento.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_CIGA : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
};

class TNFSeR_CIGA : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// The CDATA form of CIGA and BHISS: "<P:" + Op + "Request>" holding nfseCabecMsg and
// nfseDadosMsg as CDATA; action namespace + "/" + action operation.
class TRUViNFSeXWebserviceCDATA : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceCDATA(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                            std::span<const TOperacaoMembro> operacoes, unsigned limpeza,
                            const std::string& prefixo, const std::string& nameSpace);
  QV_NFSE_MEMBRO_FORMA

private:
  std::string prefixo_;
  std::string nameSpace_;
};

class TRUViNFSeXWebserviceCIGA : public TRUViNFSeXWebserviceCDATA {
public:
  TRUViNFSeXWebserviceCIGA(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);

protected:
  // Any status goes on to the clean-up and the extraction.
  void LevantarExcecaoHttp() override {}
  // An HTML page (one with "<!DOCTYPE html>"): the text of its error div as one message of
  // empty code; otherwise the Body with its entities decoded.
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderCIGA : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // X201, the messages, X209 without Cancelamento nor RetCancelamento; the node (or its
  // NfseCancelamento) read into RetCancelamento; X999 for a failure while reading.
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

}  // namespace nfse
