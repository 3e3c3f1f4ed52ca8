// fintelISS's ABRASF 2 providers, versions 2.00, 2.02 and 2.04. 2.00 and 2.02 send the data
// version "2.02" through the vendor's own contract ("web:<op>" holding web:cabecalho and
// web:xml, the vendor's web-service namespace being the services INI's ProNameSpace /
// HomNameSpace) and take their schemas from a folder per municipality; 2.02 also lists the
// services item by item, its messages in the services INI's ProXMLNameSpace. 2.04 uses the
// ABRASF contract without the "Request" suffix. Every answer is decoded, its declaration and
// its xsi:nil="true" attributes dropped.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// Discriminacao and CodigoMunicipio after the national service code, Aliquota and CodigoPais
// always written; the declaration ends with IBSCBS when the RPS carries such data.
class TNFSeW_fintelISS200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
};

// No Servico group: one Servico per service item inside ListaServicos, the note's service
// data repeated in each, and the note's values in ValoresServico; the Id on Rps is
// "rps" + number + series.
class TNFSeW_fintelISS202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  void DefinirIDRps() override;
  TNoXml GerarServico() override;
  TNoXml GerarListaServicos() override;
  TNoXml GerarValoresServico() override;

private:
  TNoXml GerarServicosDaLista(const TItemServicoCollectionItem& item);
};

class TNFSeW_fintelISS204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

// The INI items "Itens001", "Itens002", ... up to the first missing one: description, total,
// deductions, ISS, rate and base.
class TNFSeR_fintelISS202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerIniItens(const rtl::TMemIniFile& ini) override;
};

class TRUViNFSeProviderfintelISS200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The framework's folder with a subfolder named by the municipality's IBGE code.
  std::string GetSchemaPath() override;
};

class TRUViNFSeProviderfintelISS202 : public TRUViNFSeProviderfintelISS200 {
public:
  using TRUViNFSeProviderfintelISS200::TRUViNFSeProviderfintelISS200;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // Refuses naming ProXMLNameSpace when the services INI gives no message namespace.
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
};

class TRUViNFSeProviderfintelISS204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
