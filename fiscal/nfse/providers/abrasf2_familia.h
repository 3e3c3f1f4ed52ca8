// The ten municipal systems that take the ABRASF 2.0x messages and differ from the ABRASF 2
// base only in data (GestaoISS, Isaneto, ISSCamacari, ISSe, ISSLegal, ISSVitoria, Link3,
// Mitra, NEAInformatica, NotaInteligente): one family provider on TRUViNFSeProviderABRASFv2
// whose versions, signed messages, services, writer options, SOAP request form, answer tags
// and answer clean-up are one data row per member (abrasf2_familia.cpp), and a one-line class
// per member naming its row.
//
// A vendor's own namespace is the member's ProNameSpace / HomNameSpace in the services INI
// (Mitra's schema location, Link3's service namespace, NotaInteligente's default namespace),
// and ISSe's SOAPAction base its ProSoapAction / HomSoapAction; none is guessed: a client
// whose setting is missing refuses, naming the key. Every escaped body escapes "&" before "<"
// and ">", so the server decodes exactly the signed message.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

struct TMembroABRASF2;

// The ten ABRASF 2 operations with the range query named "ConsultarNfseFaixa" (ISSVitoria,
// fintelISS's own contract).
extern const TOperacaoMembro kOperacoesFaixaABRASF2[10];

// "&" first, then "<" and ">": the text of an escaped request element.
std::string EscaparCarga(const std::string& texto);
// The standard ABRASF 2 request: "<prefixo:<op>Request>" holding nfseCabecMsg and
// nfseDadosMsg, header and message escaped by EscaparCarga.
std::string PedidoPadraoABRASF2(const std::string& prefixo, const std::string& op,
                                const std::string& cabecalho, const std::string& mensagem);
// Accented letters as their base letters; every other character outside printable ASCII,
// except backspace, LF and CR, one blank.
std::string RetirarAcentosTexto(const std::string& texto);

// The member's writer options of its row; with the row's IBS/CBS flag the declaration ends
// with the IBSCBS group when the RPS carries such data, and for GestaoISS Aliquota is always
// written for a Simples Nacional issuer.
class TNFSeW_ABRASF2Familia : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  bool GerarXml() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
};

// With the row's IBS/CBS flag (ISSe) InfNfse's IBSCBS child is read into the issued note's
// IBS/CBS data.
class TNFSeR_ABRASF2Familia : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerInfNfse(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderABRASF2Familia : public TRUViNFSeProviderABRASFv2 {
public:
  // `membro` names the row; an unknown name raises ERUViNFSeException.
  TRUViNFSeProviderABRASF2Familia(TRUViNFSeX* owner, const std::string& membro);
  QV_NFSE_MEMBRO_PASSOS
  const TMembroABRASF2& Membro() const { return *membro_; }
  // ISSVitoria: "A31" is always an alert, never an error.
  bool MensagemEhAlerta(const std::string& codigo, const std::string& mensagem,
                        const std::string& correcao) override;
  bool MensagemEhErro(const std::string& codigo, const std::string& mensagem,
                      const std::string& correcao) override;

private:
  const TMembroABRASF2* membro_;
};

#define QV_NFSE_MEMBRO_ABRASF2(Nome)                                              \
  class TRUViNFSeProvider##Nome : public TRUViNFSeProviderABRASF2Familia {        \
  public:                                                                         \
    explicit TRUViNFSeProvider##Nome(TRUViNFSeX* owner)                           \
        : TRUViNFSeProviderABRASF2Familia(owner, #Nome) {}                        \
  };

QV_NFSE_MEMBRO_ABRASF2(GestaoISS202)
QV_NFSE_MEMBRO_ABRASF2(Isaneto203)
QV_NFSE_MEMBRO_ABRASF2(ISSCamacari201)
QV_NFSE_MEMBRO_ABRASF2(ISSe201)
QV_NFSE_MEMBRO_ABRASF2(ISSLegal203)
QV_NFSE_MEMBRO_ABRASF2(ISSVitoria200)
QV_NFSE_MEMBRO_ABRASF2(Link3200)
QV_NFSE_MEMBRO_ABRASF2(Mitra200)
QV_NFSE_MEMBRO_ABRASF2(NEAInformatica200)
QV_NFSE_MEMBRO_ABRASF2(NotaInteligente200)
#undef QV_NFSE_MEMBRO_ABRASF2

}  // namespace nfse
