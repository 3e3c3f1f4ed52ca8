// GovDigital's ABRASF 2.00 and 2.01 providers, members of the ABRASF 2 family (the standard
// request wrapper for the ten services): its Servico ends with the place and country of the
// service, the NBS code, the operation indicator and the tax-reform classification codes, its
// Valores with the PIS/COFINS situation and retention type when either value is set, and its
// cancellation names the code "CMotivo" and the motive "XMotivo".
//
// 2.01 configures as 2.00 (same versions, header and signed messages) and writes a
// declaration of its own: the real estate and operation type in Servico, the own PIS/COFINS
// rates in Valores, the work's address, the foreign-trade and event groups, and a
// cancellation that carries the code both as "CodigoCancelamento" and as "CMotivo"; its
// reader imports the INI sections "ComercioExterior" and "Evento".
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/providers/abrasf2_familia.h"

namespace nfse {

class TNFSeW_GovDigital200 : public TNFSeW_ABRASF2Familia {
public:
  using TNFSeW_ABRASF2Familia::TNFSeW_ABRASF2Familia;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
};

class TNFSeW_GovDigital201 : public TNFSeW_GovDigital200 {
public:
  using TNFSeW_GovDigital200::TNFSeW_GovDigital200;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
  TNoXml GerarConstrucaoCivil() override;
  TNoXml GerarEvento() override;
  TNoXml GerarGrupoEnderecoNacional() override;
  TNoXml GerarGrupoEnderecoExterior() override;
  TNoXml GerarIBSCBSImovel(const TDadosimovel& imovel) override;
  TNoXml GerarIBSCBSEndereco(const TenderImovel& ender) override;
  TNoXml GerarIBSCBSEnderecoExterior(const TendExt& endExt) override;

private:
  TNoXml GerarEnderecoObra();
  TNoXml GerarComExt();
};

class TNFSeR_GovDigital201 : public TNFSeR_ABRASF2Familia {
public:
  using TNFSeR_ABRASF2Familia::TNFSeR_ABRASF2Familia;
  void LerIniComercioExterior(const rtl::TMemIniFile& ini) override;
  // The event's dates are now when a key is empty or not a date.
  void LerIniEvento(const rtl::TMemIniFile& ini) override;
};

class TRUViNFSeProviderGovDigital200 : public TRUViNFSeProviderABRASF2Familia {
public:
  explicit TRUViNFSeProviderGovDigital200(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF2Familia(owner, "GovDigital200") {}
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;

protected:
  // 2.01 names the code "CodigoCancelamento" before "CMotivo".
  bool codigoCancelamento_ = false;
};

class TRUViNFSeProviderGovDigital201 : public TRUViNFSeProviderGovDigital200 {
public:
  explicit TRUViNFSeProviderGovDigital201(TRUViNFSeX* owner)
      : TRUViNFSeProviderGovDigital200(owner) {
    codigoCancelamento_ = true;
  }
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
};

}  // namespace nfse
