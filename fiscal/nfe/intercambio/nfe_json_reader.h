// TNFeJSONReader: fills one note's model (TNFe) from the JSON form written by TNFeJSONWriter.
// The model is not reset: members the text does not carry keep their values; some lists are
// emptied before they are read and others appended to, as each group says. LerJSON raises
// rtl::Exception for a text that is not shaped as JSON ("String JSON informada não é
// válida"), for a root that is no object and for a missing "NFe" or "infNFe"; rtl::EJsonError
// for malformed JSON and for a member of the wrong kind; rtl::Exception "Valor string
// inválido para <type>: <text>" for a code outside its table; rtl::EConvertError for a text
// that is no number or date where one is expected. What was read before a failure stays. The
// note is not owned; nothing is kept between calls. Not for more than one thread at a time.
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

class TNFeJSONReader {
public:
  explicit TNFeJSONReader(TNFe& AOwner) : FNFe(AOwner) {}

  // The JSON text, or the name of a file holding it (a name of no file reads as no text).
  // Always true; every failure is an exception (above).
  bool LerJSON(const std::string& AJSONString) const;

private:
  void Ler_ide(const rtl::TJson& o) const;
  void Ler_emit(const rtl::TJson& o) const;
  void Ler_avulsa(const rtl::TJson& o) const;
  void Ler_dest(const rtl::TJson& o) const;
  void Ler_autXML(const rtl::TJson& infNFe) const;
  void Ler_total(const rtl::TJson& o) const;
  void Ler_transp(const rtl::TJson& o) const;
  void Ler_cobr(const rtl::TJson& o) const;
  void Ler_pag(const rtl::TJson& o) const;
  void Ler_infAdic(const rtl::TJson& infNFe) const;
  void Ler_complementos(const rtl::TJson& infNFe) const;

  // Items (nfe_json_reader_itens.cpp).
  void Ler_det(const rtl::TJson& infNFe) const;
  void Ler_prod(const rtl::TJson& o, TProd& p) const;
  void Ler_comb(const rtl::TJson& o, TProd& p) const;
  void Ler_imposto(const rtl::TJson& o, TImposto& i) const;
  void Ler_ICMS(const rtl::TJson& o, TICMS& i) const;
  void Ler_IPIPIS(const rtl::TJson& o, TImposto& i) const;

  // Tax-reform groups (nfe_json_reader_rtc.cpp).
  void Ler_gCompraGov(const rtl::TJson& ide, TIde& i) const;
  void Ler_DFeReferenciado(const rtl::TJson& det, TDetCollectionItem& item) const;
  void Ler_IS(const rtl::TJson& imposto, TImposto& i) const;
  void Ler_IBSCBS(const rtl::TJson& imposto, TIBSCBS& g) const;
  void Ler_gIBSCBS(const rtl::TJson& o, TgIBSCBS& g) const;
  void Ler_IBSCBSTot(const rtl::TJson& total, TTotal& t) const;

  TNFe& FNFe;
};

}  // namespace nfe
