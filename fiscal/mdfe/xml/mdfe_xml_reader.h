// TMDFeXmlReader: the XML text of one manifest (Arquivo) back into a TMDFe: a bare MDFe,
// signed or not, or a processed mdfeProc (also spelt MDFeProc) with its protocol, which fills
// procMDFe (infProt with its Id, the authority's message of infFisco) and mdfeProc (the
// connection attributes). Reading overwrites only what the document holds; a repeated group present in the
// document replaces its list. Children are found by exact name among their parent's children.
// Failures raise and leave the model filled up to that point: rtl::Exception for a missing
// model, text, infMDFe or attribute, ERUViXmlException for text that is not XML, and
// rtl::Exception "Valor string inválido para <type>: <text>" from the core's converters (a
// tot without cUnid, a vehicle without tpRod...). One reader per manifest, one thread.
#pragma once

#include <string>
#include <string_view>

#include "fiscal/core/auxiliar.h"  // TFusoLido
#include "fiscal/core/xml_reader.h"

namespace mdfe {

struct TMDFe;
struct TinfUnidTranspCollectionItem;
struct TveicTracao;
struct Tprop;

class TMDFeXmlReader : public dfe::TRUViXmlReader {
public:
  // `mdfe` (may be null: LerXml then raises) outlives the reader.
  explicit TMDFeXmlReader(TMDFe* mdfe);

  bool LerXml() override;

private:
  using TNo = const dfe::TRUViXmlNode*;

  static TNo Filho(TNo pai, std::string_view nome);
  // The leaves by name, read straight from the tree (ObterConteudoFilho).
  std::string Texto(TNo pai, std::string_view nome) const;
  int Inteiro(TNo pai, std::string_view nome) const;
  double Decimal(TNo pai, std::string_view nome) const;
  double Data(TNo pai, std::string_view nome, dfe::TRUViTipoCampo tipo) const;
  double DataHora(TNo pai, std::string_view nome, dfe::TFusoLido& fuso) const;

  void LerProtMDFe(TNo prot);
  void LerIde(TNo no);
  void LerEmit(TNo no);
  void LerInfModal(TNo no);
  void LerRodo(TNo no);
  void LerInfANTT(TNo no);
  void LerInfPag(TNo no);
  void LerVeiculo(TNo no, TveicTracao& veic);
  void LerProp(TNo no, Tprop& prop);
  void LerAereo(TNo no);
  void LerAquav(TNo no);
  void LerFerrov(TNo no);
  void LerInfDoc(TNo no);
  template <class Lista>
  void LerInfUnidTransp(TNo doc, Lista& lista);
  template <class Lista>
  void LerPeri(TNo doc, Lista& lista);
  void LerSeg(TNo infMDFe);
  void LerProdPred(TNo no);
  void LerTot(TNo no);

  TMDFe* mdfe_;
};

}  // namespace mdfe
