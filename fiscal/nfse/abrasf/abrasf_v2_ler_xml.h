// TNFSeR_ABRASFv2: one note from an ABRASF 2.0x document (the authorised NFS-e, "CompNfse",
// "Nfse" or "InfNfse" with its cancellation and substitution blocks; or the RPS as
// TNFSeW_ABRASFv2 writes it) or from the note's INI text. The base reader of the ABRASF 2
// providers, which override the date, country and group readers below where their
// municipality deviates. An NFS-e is told from an RPS by the text (an "InfNfse" or
// "IdentificacaoNfse" closing tag), not by the root's name; its own level is read first and
// the declaration inside it fills what that level left empty. Derives the retained ISS, the
// federal retentions, the net value and the note total. LerXml starts from a cleared note;
// LerIni adds to the note it is given.
#pragma once

#include <string>

#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

struct TContato;
struct TItemServicoCollectionItem;

class TNFSeR_ABRASFv2 : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  // "Arquivo xml não carregado." for no text, "Arquivo xml vazio." without a root, the XML
  // layer's error for a text that does not parse; content that does not convert raises the
  // content reader's or the converter's error. True otherwise.
  bool LerXml() override;
  virtual bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
  virtual bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  // Replaces the base's INI reading with the sections of this layout.
  bool LerIni() override;

  virtual rtl::TDateTime LerDataHoraConfirmacao(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerDataHoraInfConfirmacao(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerDataEmissao(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerDataEmissaoRps(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerCompetencia(const dfe::TRUViXmlNode* no);
  virtual int LerCodigoPaisServico(const dfe::TRUViXmlNode* no);
  virtual int LerCodigoPaisTomador(const dfe::TRUViXmlNode* no);
  virtual void LerInfNfse(const dfe::TRUViXmlNode* no);
  virtual void LerPrestadorServico(const dfe::TRUViXmlNode* no);
  virtual void LerEnderecoPrestador(const dfe::TRUViXmlNode* no, const std::string& nome);
  virtual void LerInfDeclaracaoPrestacaoServico(const dfe::TRUViXmlNode* no);
  virtual void LerListaServicos(const dfe::TRUViXmlNode* no);
  virtual void LerServicoDaLista(const dfe::TRUViXmlNode* no);
  virtual void LerServico(const dfe::TRUViXmlNode* no);
  virtual void LerValores(const dfe::TRUViXmlNode* no);
  virtual void LerEnderecoTomador(const dfe::TRUViXmlNode* no);
  virtual void LerConstrucaoCivil(const dfe::TRUViXmlNode* no);
  virtual void LerIniIdentificacaoNFSe(const rtl::TMemIniFile& ini);
  virtual void LerIniIdentificacaoRps(const rtl::TMemIniFile& ini);
  virtual void LerIniRpsSubstituido(const rtl::TMemIniFile& ini);
  virtual void LerIniNFSeCancelamento(const rtl::TMemIniFile& ini);
  virtual void LerIniPrestador(const rtl::TMemIniFile& ini);
  virtual void LerIniTomador(const rtl::TMemIniFile& ini);
  virtual void LerIniIntermediario(const rtl::TMemIniFile& ini);
  virtual void LerIniConstrucaoCivil(const rtl::TMemIniFile& ini);
  virtual void LerIniServico(const rtl::TMemIniFile& ini);
  virtual void LerIniQuartos(const rtl::TMemIniFile& ini);
  virtual void LerIniItens(const rtl::TMemIniFile& ini);
  virtual void LerIniItemAdicional(const rtl::TMemIniFile& ini, TItemServicoCollectionItem& item,
                                   int indice);
  virtual void LerIniServicosAdicionais(const rtl::TMemIniFile& ini);
  virtual void LerIniComercioExterior(const rtl::TMemIniFile& ini);
  virtual void LerIniEvento(const rtl::TMemIniFile& ini);
  virtual void LerIniValores(const rtl::TMemIniFile& ini);
  virtual void LerIniOrgaoGerador(const rtl::TMemIniFile& ini);
  virtual void LerIniTribFederal(const rtl::TMemIniFile& ini);
  virtual void LerIniTribMun(const rtl::TMemIniFile& ini);

protected:
  // The provider's identification in an "IdentificacaoPrestador" child (or the node itself).
  void LerIdentificacaoPrestador(const dfe::TRUViXmlNode* no);
  void LerTomador(const dfe::TRUViXmlNode* no);
  void LerContato(const dfe::TRUViXmlNode* no, TContato& contato);
  void LerIntermediario(const dfe::TRUViXmlNode* no);
  void LerNfseCancelamento(const dfe::TRUViXmlNode* no);
  void LerNfseSubstituicao(const dfe::TRUViXmlNode* no);
  // The retained ISS, the federal retentions, the net value and the note total.
  void CalcularValores(bool comTaxaTurismo);
  // The municipality's name, "/" and its state; "" for a code of 0.
  std::string NomeMunicipioUF(int codigo) const;
};

}  // namespace nfse
