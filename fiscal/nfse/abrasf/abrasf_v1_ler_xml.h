// TNFSeR_ABRASFv1: one note from an ABRASF 1.00 document (the authorised NFS-e, "tcCompNfse"
// or the note element itself, with its cancellation and substitution blocks; or the RPS as
// TNFSeW_ABRASFv1 writes it) or from the note's INI text. The base reader of the ABRASF 1
// providers, which override the readers and hooks below where their municipality deviates.
// Elements are found by local name among the children of a given element (first match);
// missing ones read as empty, zero or no date. It derives the federal retentions, the
// retained ISS, the net value and the note total, and tells a cancelled or substituted note
// by its blocks. LerXml starts from a cleared note; LerIni adds to the note it is given.
#pragma once

#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

struct TEndereco;

class TNFSeR_ABRASFv1 : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  // "Arquivo xml não carregado." for no text, "Arquivo xml vazio." without a root, the XML
  // layer's error for a text that does not parse; a "NaturezaOperacao" not in the code list
  // raises its converter's error. True otherwise.
  bool LerXml() override;
  virtual bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  // Replaces the base's INI reading with the sections of this layout.
  bool LerIni() override;

  virtual rtl::TDateTime LerDataHoraConfirmacao(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerDataHoraInfConfirmacao(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerDataEmissao(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerDataEmissaoRps(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerCompetencia(const dfe::TRUViXmlNode* no);
  virtual void LerInfNfse(const dfe::TRUViXmlNode* no);
  virtual void LerServico(const dfe::TRUViXmlNode* no);
  virtual void LerValores(const dfe::TRUViXmlNode* no);
  virtual void LerTomadorServico(const dfe::TRUViXmlNode* no);
  virtual void LerConstrucaoCivil(const dfe::TRUViXmlNode* no);
  virtual void LerGrupoEvento(const dfe::TRUViXmlNode* no);
  virtual void LerCondicaoPagamento(const dfe::TRUViXmlNode* no);
  virtual void LerDestinatario(const dfe::TRUViXmlNode* no);
  virtual void LerIniIdentificacaoNFSe(const rtl::TMemIniFile& ini);
  virtual void LerIniIdentificacaoRps(const rtl::TMemIniFile& ini);
  virtual void LerIniRpsSubstituido(const rtl::TMemIniFile& ini);
  virtual void LerIniNFSeCancelamento(const rtl::TMemIniFile& ini);
  virtual void LerIniPrestador(const rtl::TMemIniFile& ini);
  virtual void LerIniTomador(const rtl::TMemIniFile& ini);
  virtual void LerIniIntermediario(const rtl::TMemIniFile& ini);
  virtual void LerIniConstrucaoCivil(const rtl::TMemIniFile& ini);
  virtual void LerIniServico(const rtl::TMemIniFile& ini);
  virtual void LerIniItens(const rtl::TMemIniFile& ini);
  virtual void LerIniValores(const rtl::TMemIniFile& ini);
  virtual void LerIniCondicaoPagamento(const rtl::TMemIniFile& ini);
  virtual void LerIniOrgaoGerador(const rtl::TMemIniFile& ini);
  virtual void LerIniParcelas(const rtl::TMemIniFile& ini);
  virtual bool LerXmlRps(const dfe::TRUViXmlNode& raiz);

protected:
  // The issuance fields of an "InfNfse" (or of the note element itself).
  void LerCamposEmissao(const dfe::TRUViXmlNode* no);
  void LerPrestadorServico(const dfe::TRUViXmlNode* no);
  void LerIntermediario(const dfe::TRUViXmlNode* no);
  void LerNfseCancelamento(const dfe::TRUViXmlNode* no);
  void LerNfseSubstituicao(const dfe::TRUViXmlNode* no);
  // An "Endereco" group into the address, with the municipality looked up.
  void LerEndereco(const dfe::TRUViXmlNode* no, TEndereco& endereco, bool comPais);
};

}  // namespace nfse
