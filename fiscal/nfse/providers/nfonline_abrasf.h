// NFOnline's provider: an ABRASF 2.03 batch, unsigned, whose declaration, Servico and Valores
// keep the vendor's own order and carry the national tax-reform codes, uploaded as an HTML
// form (multipart: "login", "senha" and the batch as the file "arquivo"). Only the batch
// service works. The answer, XML of the vendor's own layout or a small JSON object, is turned
// into one XML form: "mensagem" items (codigo, Mensagem) and "nfse" items (rps, nf) under the
// root.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_NFOnline203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  // The aliquot never divided by 100; the foreign address written.
  void DefinirOpcoes() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
};

class TNFSeR_NFOnline203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeProviderNFOnline203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The "mensagem" items under the root; "00000" and "00001" are alerts. A message whose text
  // is in its codigo gets its code from there ("XSD Error 12345 texto", "00001 - texto").
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;
};

}  // namespace nfse
