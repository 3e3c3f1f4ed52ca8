// SmarAPD's ABRASF 2.03 and 2.04 providers. The messages and answers are the ABRASF 2 base's;
// what differs is the writer's options, the signing and the envelope:
// - CDATA envelope (2.03, and 2.04 with SubVersao 1): "nfse:<operation>" (the operation with
//   a lower-case first letter) holding "xml" with the message in CDATA, no header, no SOAP
//   action, the answer under "return". The RPS go unsigned.
// - Request envelope (2.04 otherwise): "nfse:<Operation>Request" holding nfseCabecMsg and
//   nfseDadosMsg escaped ("&" first), the ABRASF SOAP action, the answer under "outputXML".
//   With SubVersao 0 each RPS is signed too, its reference naming the Id.
// SubVersao is the provider section's `Params` key (a missing or non-numeric value reads 0);
// each provider reads it when configured and hands it to its own clients.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_SmarAPD203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeW_SmarAPD204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_SmarAPD203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_SmarAPD204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// The client of both versions; `cdata` picks the envelope.
class TRUViNFSeXWebserviceSmarAPD203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceSmarAPD203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);

protected:
  TRUViNFSeXWebserviceSmarAPD203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                 std::span<const TOperacaoMembro> operacoes, bool cdata);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;

private:
  bool cdata_;
};

class TRUViNFSeXWebserviceSmarAPD204 : public TRUViNFSeXWebserviceSmarAPD203 {
public:
  TRUViNFSeXWebserviceSmarAPD204(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                 int subVersao);
};

class TRUViNFSeProviderSmarAPD203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

class TRUViNFSeProviderSmarAPD204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  int SubVersao() const { return subVersao_; }

private:
  int subVersao_ = 0;
};

}  // namespace nfse
