// The municipal systems that take the ABRASF 2.0x messages and differ from the ABRASF 2 base
// in data and in the SOAP wrapper round each message (SisPMJP, Sistemas4R, SSInformatica,
// SysISS, SystemPro, TcheInfo, Tributus, Virtual, WebISS 2.02): one family provider on
// TRUViNFSeProviderABRASFv2 whose versions, signed messages, services, writer options,
// request wrapper, SOAP action, answer tags and answer clean-up are one data row per member
// (abrasf_envelopes.cpp), and a one-line class per member naming its row. The few steps of a
// member's own (SSInformatica's WS-Security header, TcheInfo's header, Tributus's token in
// the address, Virtual's identifiers, SisPMJP's ValorIss, Sistemas4R's reading) hang on the
// row's name.
//
// SystemPro's and Tributus's service namespaces are the member's ProNameSpace / HomNameSpace
// in the services INI; none is guessed: a client whose setting is missing refuses, naming the
// key. Every escaped body escapes "&" before "<" and ">", so the server decodes exactly the
// signed message; a CDATA body keeps a "]]>" of the message whole.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

struct TEnvelopeABRASF2;

// The row's writer options; SisPMJP's ValorIss by the note's regime, WebISS 2.02's Aliquota
// for a Simples Nacional issuer and its IBSCBS group, Virtual's two-quote identifiers.
class TNFSeW_Envelope2 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  bool GerarXml() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  void DefinirIDRps() override;
  void DefinirIDDeclaracao() override;
};

// Sistemas4R reads its answers with every "&" escaped; WebISS 2.02 reads the IBSCBS groups
// of the declaration and of the issued NFS-e.
class TNFSeR_Envelope2 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NormatizarXml(const std::string& xml) override;
  void LerInfNfse(const dfe::TRUViXmlNode* no) override;
  void LerInfDeclaracaoPrestacaoServico(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderEnvelope2 : public TRUViNFSeProviderABRASFv2 {
public:
  // `membro` names the row; an unknown name raises ERUViNFSeException.
  TRUViNFSeProviderEnvelope2(TRUViNFSeX* owner, const std::string& membro);
  QV_NFSE_MEMBRO_PASSOS
  const TEnvelopeABRASF2& Envelope() const { return *membro_; }
  // Whether this is the member of that row name.
  bool Eh(const char* nome) const;
  TRUViNFSeX& Componente() const { return Owner(); }

private:
  const TEnvelopeABRASF2* membro_;
};

// TcheInfo's header: versao "1.00", versaoDados "2.04", the municipality's IBGE code in
// production ("9999999" otherwise), the login and the password, each value escaped.
std::string CabecalhoTcheInfo(const std::string& codigoIBGE, bool producao,
                              const std::string& cpfCnpj, const std::string& token);

// Tributus's address: the service's, "?tokenAuth=" and the key trimmed and percent-encoded
// (every byte but letters, digits and "-._~").
std::string URLTributus(const std::string& url, const std::string& chave);

#define QV_NFSE_ENVELOPE2(Nome)                                                   \
  class TRUViNFSeProvider##Nome : public TRUViNFSeProviderEnvelope2 {             \
  public:                                                                         \
    explicit TRUViNFSeProvider##Nome(TRUViNFSeX* owner)                           \
        : TRUViNFSeProviderEnvelope2(owner, #Nome) {}                             \
  };

QV_NFSE_ENVELOPE2(SisPMJP202)
QV_NFSE_ENVELOPE2(4R200)
QV_NFSE_ENVELOPE2(SSInformatica203)
QV_NFSE_ENVELOPE2(SysISS202)
QV_NFSE_ENVELOPE2(SystemPro201)
QV_NFSE_ENVELOPE2(TcheInfo204)
QV_NFSE_ENVELOPE2(Tributus204)
QV_NFSE_ENVELOPE2(Virtual202)
QV_NFSE_ENVELOPE2(WebISS202)
#undef QV_NFSE_ENVELOPE2

}  // namespace nfse
