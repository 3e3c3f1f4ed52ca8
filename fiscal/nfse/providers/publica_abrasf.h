// Publica: the ABRASF 1.00 messages with groups of its own (the service's place, country,
// NBS and foreign trade in Servico; unit, federal taxes and immunity in Valores; the civil
// construction, payment instalments and property), a single RPS in GerarNfseEnvio, the NFS-e
// query only by a range of 15-digit numbers, and its own cancellation request (the number led
// by the emission year). Every message travels as CDATA inside "XML" of its "ns2:" operation,
// without a client certificate; answers come back escaped under "return".
//
// The service namespace (prefix ns2) is the provider section's ProNameSpace / HomNameSpace, a
// call without one refused before anything is sent; the messages' namespace is the
// ProXMLNameSpace / HomXMLNameSpace when the INI gives one, else the ABRASF 1.00 one.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Publica : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // The base group, then CodigoMunicipioLocalPrestacao, CodigoPais, cNBS and comExt.
  TNoXml GerarServico() override;
  // The base group, then UnidadeServico, TributosFederais and, for an immunity, tribMun.
  TNoXml GerarValores() override;
  TNoXml GerarEnderecoTomador() override;
  TNoXml GerarConstrucaoCivil() override;
  TNoXml GerarCondicaoPagamento() override;
  TNosXml GerarParcelas() override;
  TNoXml GerarDadosImovel() override;
  // Nothing at the end of InfRps: the RPS carries its comExt once, in Servico.
  TNoXml GerarExportacao() override;

private:
  TNoXml GerarComExtPublica();
  TNoXml GerarTributosFederaisPublica();
};

class TNFSeR_Publica : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

protected:
  // The base reading of InfNfse, then its payment instalments.
  void LerInfNfse(const dfe::TRUViXmlNode* no) override;
  void LerConstrucaoCivil(const dfe::TRUViXmlNode* no) override;
  void LerCondicaoPagamento(const dfe::TRUViXmlNode* no) override;
  // "Parcelas01"... up to the first without Parcela.
  void LerIniParcelas(const rtl::TMemIniFile& ini) override;
};

class TRUViNFSeXWebservicePublica : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebservicePublica(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                              std::string nameSpace);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;

private:
  std::string ns_;
};

class TRUViNFSeProviderPublica : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS

  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;
  // ` id="CANC<the padded number>"`; "" without an identifier name.
  std::string MontarIdCancelamento(const std::string& a, const std::string& b,
                                   const std::string& c) override;

  // Single RPS: X002, X003, then GerarNfseEnvio holding the RPS; the other modes the base's.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The returned NFS-e into the note of its RPS (else of its number, else a new one).
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  // By number, range or period: the range of 15-digit numbers; the other kinds X001.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  // X108, X122 without the emission date, the number padded to 15 digits, then the base's
  // checks and Id.
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;

private:
  // The CompNfse into the note of its RPS number, else of its NFS-e number, else a new note;
  // saved.
  void CarregarNFSePublica(const dfe::TRUViXmlNode& comp);
};

}  // namespace nfse
