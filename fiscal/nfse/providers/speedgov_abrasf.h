// The SpeedGov system's provider on ABRASF 1.00 with the tax reform inside the RPS: InfRps
// ends with the DPS data (DadosDPS), the recipient, the IBS/CBS control and values groups and
// the competence date; Servico and Valores carry the NBS code and the PIS/COFINS fields. The
// five queries and the cancellation are its own texts (an empty default namespace on the inner
// groups, the "tipos" namespace on the situation, lot and NFS-e queries), every request goes
// as two CDATA sections, the fixed header and the message, of an ABRASF operation with an
// empty SOAP action. Only NFS-e queries by number and period are served.
//
// The vendor's namespace base (the message namespaces are paths under it) is the services
// INI's ProNameSpace / HomNameSpace; none makes the client refuse, naming the key.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_SpeedGov : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // The ABRASF 1 InfRps, then DadosDPS, Destinatario, ControleIBSCBS, IBSCBS and
  // DataCompetencia, each when the note holds its data.
  TNoXml GerarInfRps() override;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
  TNoXml GerarDestinatario() override;

private:
  TNoXml GerarDadosDPS();
  TNoXml GerarControleIBSCBS();
  TNoXml GerarIBSCBS();
};

class TNFSeR_SpeedGov : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  // The ABRASF 1 note, then the four groups of its InfNfse. A ControleIBSCBS without a known
  // FinNFSe, or with a code outside a list, raises the converter's error.
  void LerInfNfse(const dfe::TRUViXmlNode* no) override;
  // The ABRASF 1 RPS with the same four groups of its InfRps, so that a saved RPS reads back
  // whole.
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz) override;
  void LerDestinatario(const dfe::TRUViXmlNode* no) override;
  // The base's fields with what the writer adds to them (NBS, description, contributor
  // code; the PIS/COFINS situation, base, retention and rates), so that none is lost.
  void LerServico(const dfe::TRUViXmlNode* no) override;
  void LerValores(const dfe::TRUViXmlNode* no) override;
  void LerIniIdentificacaoNFSe(const rtl::TMemIniFile& ini) override;
  void LerIniValores(const rtl::TMemIniFile& ini) override;
  void LerIniIBSCBSValores(const rtl::TMemIniFile& ini, Tvalorestrib& valores) override;

private:
  void LerGruposReforma(const dfe::TRUViXmlNode* inf);
  void LerDadosDPS(const dfe::TRUViXmlNode* no);
  void LerControleIBSCBS(const dfe::TRUViXmlNode* no);
  void LerIBSCBS(const dfe::TRUViXmlNode* no);
};

class TRUViNFSeProviderSpeedGov : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS

  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& r,
                                     TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  // Only by number and by period (X001 for the other kinds, nothing sent).
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;

  // The municipal regimes as codes "0" to "6".
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;

private:
  // The vendor's namespace of `caminho` ("/tipos_v1.xsd", ...) under the INI's base.
  std::string NameSpaceSpeedGov(const std::string& caminho);
  std::string MensagemProtocolo(const std::string& raiz, const std::string& protocolo,
                                const TNFSeParamsResponse& p);
};

}  // namespace nfse
