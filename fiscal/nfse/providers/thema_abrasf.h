// Thema's provider: the ABRASF 1.00 messages with "id" identifiers and signed RPS, batch and
// cancellation, each service one operation of the vendor's service namespace holding the
// escaped message in "xml" (no header), the batch reception picked by the size of the batch.
// Beside the base's asynchronous batch it serves the synchronous one: the lot built here,
// unsigned, its answer's NFS-e loaded into the notes. Its cancellation confirmation has no
// InfConfirmacaoCancelamento level, and it describes the natureza codes 5.0 to 7.9 its own way.
//
// The service namespace is the provider's ProNameSpace / HomNameSpace in the services INI; a
// client without it refuses, naming the key.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// The seven values always written; aliquots divided by 100 unless Params has NaoDividir100.
class TNFSeW_Thema : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
};

class TNFSeR_Thema : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TRUViNFSeXWebserviceThema : public TRUViNFSeXWebserviceMembro {
public:
  // `nameSpace` the vendor's service namespace.
  TRUViNFSeXWebserviceThema(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                            const std::string& nameSpace);

  // The batch receptions: "recepcionarLoteRpsLimitado" while the component holds up to 3
  // notes, else "recepcionarLoteRps"; the others their row's.
  std::string Operacao(const TOperacaoMembro& o) const;

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override;
  std::string Acao(const TOperacaoMembro& o) override;
  TListaTextos Namespaces() override { return {}; }
  TListaTextos Tags(const TOperacaoMembro& o) override;

private:
  std::string nameSpace_;
};

class TRUViNFSeProviderThema : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // Synchronous, unit and test modes: X002, X003, then the lot of every note; the other modes
  // are the base's.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  // Synchronous, unit and test modes: the messages (a list found by both passes read once),
  // the protocol and every returned CompNfse; one lacking its RPS number is an error naming
  // the missing element, the others still load. The other modes are the base's.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;
  // NfseCancelamento/Confirmacao/DataHoraCancelamento.
  void LerConfirmacaoCancelamento(const dfe::TRUViXmlNode* comp,
                                  TNFSeWebserviceResponse& r) override;
};

}  // namespace nfse
