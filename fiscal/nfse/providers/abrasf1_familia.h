// The thirteen municipal systems that take the ABRASF 1.00 messages with small variations
// (geNFe, GovBr, Horus, Kalana, Lexsom, ISSCuritiba, ISSNatal, FISSLex, ISSRecife, ISSRio,
// ISSSalvador, ISSSJP, MetropolisWeb): one family provider on TRUViNFSeProviderABRASFv1 whose
// configuration, writer options, SOAP bodies and answer clean-up are one data row per member
// (abrasf1_familia.cpp), and a one-line class per member naming its row. The members that add
// steps of their own override them in their class below.
//
// A member's service namespace, the Horus service domain and the ISSSJP namespace base are the
// member's ProNameSpace / HomNameSpace in the services INI; the message namespaces of
// ISSCuritiba and the national-layout namespaces of ISSRecife and ISSRio its ProXMLNameSpace /
// HomXMLNameSpace. None is guessed: a client whose setting is missing refuses, naming the key.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

struct TMembroABRASF1;

// The member's writer options of its row, after the ABRASF 1 defaults and the city's.
class TNFSeW_ABRASF1Familia : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
};

class TNFSeR_ABRASF1Familia : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TRUViNFSeProviderABRASF1Familia : public TRUViNFSeProviderABRASFv1 {
public:
  // `membro` names the row; an unknown name raises ERUViNFSeException.
  TRUViNFSeProviderABRASF1Familia(TRUViNFSeX* owner, const std::string& membro);
  QV_NFSE_MEMBRO_PASSOS
  const TMembroABRASF1& Membro() const { return *membro_; }

private:
  const TMembroABRASF1* membro_;
};

#define QV_NFSE_MEMBRO_ABRASF1(Nome)                                              \
  class TRUViNFSeProvider##Nome : public TRUViNFSeProviderABRASF1Familia {        \
  public:                                                                         \
    explicit TRUViNFSeProvider##Nome(TRUViNFSeX* owner)                           \
        : TRUViNFSeProviderABRASF1Familia(owner, #Nome) {}                        \
  };

QV_NFSE_MEMBRO_ABRASF1(geNFe)
QV_NFSE_MEMBRO_ABRASF1(GovBr)
QV_NFSE_MEMBRO_ABRASF1(Horus)
QV_NFSE_MEMBRO_ABRASF1(Kalana)
QV_NFSE_MEMBRO_ABRASF1(Lexsom)
QV_NFSE_MEMBRO_ABRASF1(ISSCuritiba)
#undef QV_NFSE_MEMBRO_ABRASF1

// ---- ISSNatal and MetropolisWeb: tax-reform data in Servico --------------------------------

class TNFSeW_ISSNatal : public TNFSeW_ABRASF1Familia {
public:
  using TNFSeW_ABRASF1Familia::TNFSeW_ABRASF1Familia;
  // The base's group, then "CodigoNbs" (digits, always) and, when the note holds IBS/CBS
  // data, the group of GerarIBSCBS.
  TNoXml GerarServico() override;
  // The base's group with the "resumo" of the issued NFS-e's totals as its last child.
  TNoXml GerarIBSCBS(const TIBSCBSDPS& ibscbs) override;
};

// What the ISSNatal writer adds to Servico, read back: the NBS code, the IBS/CBS group and its
// summary (the issued NFS-e's totals).
class TNFSeR_ISSNatal : public TNFSeR_ABRASF1Familia {
public:
  using TNFSeR_ABRASF1Familia::TNFSeR_ABRASF1Familia;
  void LerServico(const dfe::TRUViXmlNode* no) override;
};

class TNFSeW_MetropolisWeb : public TNFSeW_ABRASF1Familia {
public:
  using TNFSeW_ABRASF1Familia::TNFSeW_ABRASF1Familia;
  // Its own group: the ABRASF elements with CodigoNbs, IndOp and CclassTrib before the
  // description.
  TNoXml GerarServico() override;
};

class TRUViNFSeProviderISSNatal : public TRUViNFSeProviderABRASF1Familia {
public:
  explicit TRUViNFSeProviderISSNatal(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF1Familia(owner, "ISSNatal") {}
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
};

class TRUViNFSeProviderMetropolisWeb : public TRUViNFSeProviderABRASF1Familia {
public:
  explicit TRUViNFSeProviderMetropolisWeb(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF1Familia(owner, "MetropolisWeb") {}
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
};

// ---- ISSRecife and ISSRio: the unitary GerarNfseEnvio ----------------------------------------

// Unit mode: X002, X003 (at most NumMaxRpsGerar), then GerarNfseEnvio holding the RPS
// directly; its answer read by LerUnitario. Every other mode is the ABRASF 1 base's.
class TRUViNFSeProviderABRASF1Unitario : public TRUViNFSeProviderABRASF1Familia {
public:
  using TRUViNFSeProviderABRASF1Familia::TRUViNFSeProviderABRASF1Familia;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The unitary service refuses without the national-layout namespace (XMLNameSpace).
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

protected:
  virtual void LerUnitario(const dfe::TRUViXmlNode& raiz, TNFSeEmiteResponse& r) = 0;
  // The returned CompNfse into the note of its RPS number, else of its NFS-e number, else a
  // new note; saved.
  void CarregarCompNfse(const dfe::TRUViXmlNode& comp);
};

class TRUViNFSeProviderISSRecife : public TRUViNFSeProviderABRASF1Unitario {
public:
  explicit TRUViNFSeProviderISSRecife(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF1Unitario(owner, "ISSRecife") {}
  // The base validation, then the unitary message's ABRASF default namespace declared as
  // "ns2" beside the ISSRecife one, so that what is stored is what is sent.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;

protected:
  // ListaNfse with its CompNfse (X202, X203).
  void LerUnitario(const dfe::TRUViXmlNode& raiz, TNFSeEmiteResponse& r) override;
};

class TRUViNFSeProviderISSRio : public TRUViNFSeProviderABRASF1Unitario {
public:
  explicit TRUViNFSeProviderISSRio(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF1Unitario(owner, "ISSRio") {}
  // The base validation, then GerarNfseEnvio and its Rps put in the ISSRio namespace while
  // each InfRps stays in the ABRASF one.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;

protected:
  // One CompNfse at the root (X203).
  void LerUnitario(const dfe::TRUViXmlNode& raiz, TNFSeEmiteResponse& r) override;
};

// ---- FISSLex: the queries without their root, answers in wrappers of its own --------------

class TRUViNFSeProviderFISSLex : public TRUViNFSeProviderABRASF1Familia {
public:
  explicit TRUViNFSeProviderFISSLex(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF1Familia(owner, "FISSLex") {}
  // The base validation, then the four queries reduced to the children of their root.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
};

// ---- ISSSalvador: own RPS Id, whole values, three tax-reform codes, no cancellation --------

class TNFSeW_ISSSalvador : public TNFSeW_ABRASF1Familia {
public:
  using TNFSeW_ABRASF1Familia::TNFSeW_ABRASF1Familia;
  // Whole values without decimals.
  bool GerarXml() override;
  // "rps" + the digits of the RPS number.
  void DefinirIDRps() override;
  // The base's group with NBS, cClassTrib and INDOP at its end.
  TNoXml GerarServico() override;
};

class TNFSeR_ISSSalvador : public TNFSeR_ABRASF1Familia {
public:
  using TNFSeR_ABRASF1Familia::TNFSeR_ABRASF1Familia;
  void LerServico(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderISSSalvador : public TRUViNFSeProviderABRASF1Familia {
public:
  explicit TRUViNFSeProviderISSSalvador(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF1Familia(owner, "ISSSalvador") {}
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // DataRecebimento in the day-first form.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // X001; nothing sent.
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

// ---- ISSSJP: its version-3 namespaces, header and signed queries ---------------------------

class TRUViNFSeProviderISSSJP : public TRUViNFSeProviderABRASF1Familia {
public:
  explicit TRUViNFSeProviderISSSJP(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF1Familia(owner, "ISSSJP") {}
  // The base messages with an Id on the root: the batch number, the issuer's CNPJ.
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override;
};

}  // namespace nfse
