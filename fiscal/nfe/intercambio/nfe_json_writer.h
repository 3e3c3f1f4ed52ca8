// TNFeJSONWriter: one note's model (TNFe) as the JSON form of the NF-e/NFC-e: {"NFe":
// {"infNFe": {...}, "infNFeSupl": {...}}}, objects and keys named after the layout's groups
// and tags, in the layout's order, compact. Every member of a written object is written,
// empty or zero ones included; an optional group is written when its deciding value is set.
// The text is the same whatever the process locale. The note is not owned; nothing is kept
// between calls. Never raises on model contents. Not for more than one thread at a time.
#pragma once

#include <string>

namespace rtl {
class TJson;
}

namespace nfe {

struct TNFe;
struct TDetCollectionItem;
struct TProd;
struct TImposto;
struct TICMS;
struct TIBSCBS;
struct TgIBSCBS;
struct TTotal;
struct TIde;

class TNFeJSONWriter {
public:
  explicit TNFeJSONWriter(TNFe& AOwner) : FNFe(AOwner) {}

  std::string GerarJSON() const;

private:
  void Gerar_ide(rtl::TJson& infNFe) const;
  void Gerar_emit(rtl::TJson& infNFe) const;
  void Gerar_avulsa(rtl::TJson& infNFe) const;
  void Gerar_dest(rtl::TJson& infNFe) const;
  void Gerar_retiradaEntrega(rtl::TJson& infNFe) const;
  void Gerar_autXML(rtl::TJson& infNFe) const;
  void Gerar_total(rtl::TJson& infNFe) const;
  void Gerar_transp(rtl::TJson& infNFe) const;
  void Gerar_cobr(rtl::TJson& infNFe) const;
  void Gerar_pag(rtl::TJson& infNFe) const;
  void Gerar_infAdic(rtl::TJson& infNFe) const;
  void Gerar_complementos(rtl::TJson& infNFe) const;

  // Items (nfe_json_writer_itens.cpp).
  void Gerar_det(rtl::TJson& infNFe) const;
  void Gerar_prod(rtl::TJson& det, const TProd& prod) const;
  void Gerar_comb(rtl::TJson& prod, const TProd& p) const;
  void Gerar_imposto(rtl::TJson& det, const TImposto& imposto) const;
  void Gerar_ICMS(rtl::TJson& imposto, const TICMS& icms) const;
  void Gerar_IPIPIS(rtl::TJson& imposto, const TImposto& i) const;

  // Tax-reform groups (nfe_json_writer_rtc.cpp).
  void Gerar_gCompraGov(rtl::TJson& ide, const TIde& i) const;
  void Gerar_DFeReferenciado(rtl::TJson& det, const TDetCollectionItem& item) const;
  void Gerar_IS(rtl::TJson& imposto, const TImposto& i) const;
  void Gerar_IBSCBS(rtl::TJson& imposto, const TIBSCBS& g) const;
  void Gerar_gIBSCBS(rtl::TJson& IBSCBS, const TgIBSCBS& g) const;
  void Gerar_IBSCBSTot(rtl::TJson& total, const TTotal& t) const;

  TNFe& FNFe;
};

}  // namespace nfe
