// Sudoeste's providers: the ABRASF 2.02 messages (3.02 with the tax reform's codes in Servico)
// on an Axis service, each operation "def:<Op>" holding the escaped header in Nfsecabecmsg and
// the escaped message in Nfsedadosmsg under an empty SOAPAction, the answer inside
// "<Op>Return" and possibly wrapped in "@@RETORNO" markers. Every message of an answer is an
// error, read from MensagemRetorno items or from the vendor's Erro items (ErroID,
// ErroMensagem, ErroSolucao).
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// No CodigoNbs, two-decimal aliquots divided by 100 unless Params has NaoDividir100, the
// Rps carrying its Id.
class TNFSeW_Sudoeste202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeW_Sudoeste302 : public TNFSeW_Sudoeste202 {
public:
  using TNFSeW_Sudoeste202::TNFSeW_Sudoeste202;
  // The ABRASF elements up to NumeroProcesso, then cNBS, CST, cClassTrib and cIndOp when set.
  TNoXml GerarServico() override;
};

class TNFSeR_Sudoeste202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Sudoeste302 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceSudoeste202 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceSudoeste202(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override;
  std::string Acao(const TOperacaoMembro&) override { return ""; }
  TListaTextos Namespaces() override;
  TListaTextos Tags(const TOperacaoMembro& o) override;
  // The Body's content without "@@RETORNO" markers, entities decoded, no declaration, no
  // blanks between tags, no standard prefixes.
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeXWebserviceSudoeste302 : public TRUViNFSeXWebserviceSudoeste202 {
public:
  using TRUViNFSeXWebserviceSudoeste202::TRUViNFSeXWebserviceSudoeste202;
};

class TRUViNFSeProviderSudoeste202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // Every message of the list named `lista` (the node itself without one) is an error: its
  // Erro items, else its MensagemRetorno items, else the list as one message; Codigo or
  // ErroID, Mensagem or ErroMensagem, Correcao or ErroSolucao.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;
};

class TRUViNFSeProviderSudoeste302 : public TRUViNFSeProviderSudoeste202 {
public:
  using TRUViNFSeProviderSudoeste202::TRUViNFSeProviderSudoeste202;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
