// The Adm system's ABRASF 2.01 provider: asynchronous lots, every message but the queries
// signed, the login, access key and authorisation key of the issuer in a Key/Auth/RequestId
// block inside the message (before QuantidadeRps and with "<Resposta>1</Resposta>" before
// ListaRps in a lot, before the end of Prestador in the queries, before CodigoMunicipio in a
// cancellation), and an empty SOAP action.
//
// The block goes in before the message is signed, so that the signature covers the message
// as sent; the schema, which does not know the block, judges the message without it. Adm's
// data namespace is the provider's ProXMLNameSpace / HomXMLNameSpace and its service
// namespace ProNameSpace / HomNameSpace in the services INI.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Adm201 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Adm201 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceAdm201 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceAdm201(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& nameSpace);
  std::string Namespace() const { return "xmlns:nfse=\"" + nameSpace_ + "\""; }
  TListaTextos Tags(const TOperacaoMembro& o) override;
  QV_NFSE_MEMBRO_FORMA

private:
  std::string nameSpace_;
};

class TRUViNFSeProviderAdm201 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS

  // The block put in, then the base's signing.
  void AssinarEmitir(TNFSeEmiteResponse& r) override;
  void AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void AssinarConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void AssinarConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void AssinarConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void AssinarConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  void AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The message without the block judged by the schema; X119, X124 or X125 (one at most) for
  // a service without a block whose issuer lacks a credential.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;

  // "<Key>...</Key><Auth>...</Auth><RequestId>...</RequestId>", the values escaped.
  std::string BlocoCredenciais() const;

private:
  // X119, X124 or X125 for the first credential missing; false then.
  bool CredenciaisInformadas(TNFSeWebserviceResponse& r) const;
  void InserirBloco(TNFSeWebserviceResponse& r, TMetodo metodo);
};

}  // namespace nfse
