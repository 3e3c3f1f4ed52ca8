// TDFeRTCXmlReader: the reader of the consumption-tax reform groups (IBS with its state and
// municipal shares, CBS and the selective tax IS), the base between the core's reader and
// the document readers. It reads no document frame: each Ler_ operation takes the group's
// element (null: returns at once, the model group untouched) and fills the model group from
// the element's direct children, found by exact name, in any order. Every sub-group that is
// present is read, whatever the CST. Absent children read as "", 0 or the enumeration's
// empty member; codes go through the core's exact converters, so a code outside a table
// raises rtl::Exception "Valor string inválido para <type>: <text>", and a bad competApur
// or nPag raises rtl::EConvertError; each of these messages ends with where it happened
// (the element path and DocumentoLido), and what was read before stays. A group that is
// present sets its Informado, so that it is written back whatever its amounts.
// Also the typed leaf reads that every document reader built on it shares. Not
// thread-safe: one reader, one thread.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fiscal/core/auxiliar.h"  // TFusoLido
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"  // CasasDecimais
#include "fiscal/core/xml_document_nomes.h"
#include "fiscal/core/xml_reader.h"
#include "fiscal/nfe/model/reforma_tributaria.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace nfe {

class TDFeRTCXmlReader : public dfe::TRUViXmlReader {
protected:
  TDFeRTCXmlReader() = default;

  // ---- Typed leaf reads, through ObterConteudo ---------------------------------------------
  // Most fields a layout lists are absent from a note: each read below first asks Ausente,
  // inline, so that the name's bit is worked out where the name is written.
  // The first child of `pai` named `nome` exactly; null when `pai` is null or has none.
  [[gnu::always_inline]]
  static const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* pai, std::string_view nome) {
    return Ausente(pai, dfe::XmlNameBit(nome)) ? nullptr : BuscarFilho(pai, nome);
  }
  // The child's trimmed text ("" when absent).
  [[gnu::always_inline]]
  std::string Texto(const dfe::TRUViXmlNode* pai, std::string_view nome) const {
    return Ausente(pai, dfe::XmlNameBit(nome)) ? std::string() : LerTexto(pai, nome);
  }
  std::string Texto(const dfe::TRUViXmlNode* no) const;
  // tcInt: the digits of the text in order; 0 when there are none. A number that does not
  // fit the field (32 bits for Inteiro, 64 for Inteiro64) raises rtl::EConvertError naming
  // the element, never becomes 0.
  [[gnu::always_inline]]
  int Inteiro(const dfe::TRUViXmlNode* pai, std::string_view nome) const {
    return Ausente(pai, dfe::XmlNameBit(nome))
               ? 0
               : static_cast<int>(Digitos(pai, nome, std::numeric_limits<int>::max()));
  }
  int Inteiro(const dfe::TRUViXmlNode* no) const;
  [[gnu::always_inline]]
  int64_t Inteiro64(const dfe::TRUViXmlNode* pai, std::string_view nome) const {
    return Ausente(pai, dfe::XmlNameBit(nome))
               ? 0
               : static_cast<int64_t>(Digitos(pai, nome, std::numeric_limits<int64_t>::max()));
  }
  // A decimal kind: the full value of the text ("." or "," as separator); 0 when it is no
  // number.
  [[gnu::always_inline]]
  double Decimal(const dfe::TRUViXmlNode* pai, std::string_view nome,
                 dfe::TRUViTipoCampo tipo = dfe::tcDe2) const {
    return Ausente(pai, dfe::XmlNameBit(nome)) && dfe::CasasDecimais(tipo) > 0
               ? 0
               : LerDecimal(pai, nome, tipo);
  }
  double Decimal(const dfe::TRUViXmlNode* no, dfe::TRUViTipoCampo tipo = dfe::tcDe2) const;
  // Decimal brought to four places; a value a Currency cannot hold reads as 0.
  [[gnu::always_inline]]
  rtl::Currency Moeda(const dfe::TRUViXmlNode* pai, std::string_view nome,
                      dfe::TRUViTipoCampo tipo = dfe::tcDe2) const {
    return Ausente(pai, dfe::XmlNameBit(nome)) && dfe::CasasDecimais(tipo) > 0
               ? rtl::Currency()
               : LerMoeda(pai, nome, tipo);
  }
  // tcDat, tcDatHor or tcHor: the date and time as written, an offset discarded; 0 when
  // absent; a text that is no date raises rtl::EConvertError naming the element.
  rtl::TDateTime Data(const dfe::TRUViXmlNode* pai, std::string_view nome,
                      dfe::TRUViTipoCampo tipo = dfe::tcDat) const;
  // A date-time with its UTC offset, kept in `fuso` for the writer.
  rtl::TDateTime DataHora(const dfe::TRUViXmlNode* pai, std::string_view nome,
                          dfe::TFusoLido& fuso) const;
  // The child's code through an exact converter; the converter's error gets the element's
  // place appended.
  template <class E>
  E Codigo(const dfe::TRUViXmlNode* pai, std::string_view nome,
           E (*converter)(const std::string&)) const {
    const std::string texto = Texto(pai, nome);
    try {
      return converter(texto);
    } catch (const rtl::Exception& e) {
      FalhaConversao(e, pai, nome);
    }
  }

  // The document being read, as conversion errors name it ("NF-e 3524...", "NF-e nº 12");
  // "" here.
  virtual std::string DocumentoLido() const { return {}; }
  // Raises again the conversion error `causa` (rtl::EConvertError stays one) with where it
  // happened: " (elemento <path> ...)", the path below infNFe or infProt, then
  // DocumentoLido.
  [[noreturn]] void FalhaConversao(const rtl::Exception& causa, const dfe::TRUViXmlNode* pai,
                                   std::string_view nome) const;

  // ---- Groups the document readers call ----------------------------------------------------
  void Ler_IBSCBS(const dfe::TRUViXmlNode* no, TIBSCBS& IBSCBS) const;
  void Ler_ISel(const dfe::TRUViXmlNode* no, TgIS& IS) const;
  void Ler_DFeReferenciado(const dfe::TRUViXmlNode* no, TDFeReferenciado& ref) const;
  // Empties refDFeAnt first; Ler_gPagAntecipado appends to refNFe without emptying it.
  void Ler_gCompraGov(const dfe::TRUViXmlNode* no, TgCompraGov& g) const;
  void Ler_gPagAntecipado(const dfe::TRUViXmlNode* no, TgPagAntecipado& g) const;
  void Ler_ISTot(const dfe::TRUViXmlNode* no, TISTot& ISTot) const;
  void Ler_IBSCBSTot(const dfe::TRUViXmlNode* no, TIBSCBSTot& IBSCBSTot) const;
  // For documents whose models hold these groups; no NF-e path calls them.
  void Ler_gCompraGovReduzido(const dfe::TRUViXmlNode* no, TgCompraGovReduzido& g) const;
  void Ler_gPagAntecipadoIde(const dfe::TRUViXmlNode* no, TgPagAntecipado& g) const;
  // The only reader that ignores namespace prefixes.
  void Ler_gPagAntecipadoProd(const dfe::TRUViXmlNode* no, TgPagAntecipadoProd& g) const;
  // Appends one item per pgto child; nPag must be an integer.
  void Ler_pgtoVinc(const dfe::TRUViXmlNode* no, TpgtoVinc& g) const;
  void Ler_pgto(const dfe::TRUViXmlNode* no, TpgtoCollection& lista) const;

  // The sub-groups, in the order the group readers call them.
  void Ler_gIBSCBS(const dfe::TRUViXmlNode* no, TgIBSCBS& g) const;
  void Ler_gIBSUF(const dfe::TRUViXmlNode* no, TgIBSUFValores& g) const;
  void Ler_gIBSMun(const dfe::TRUViXmlNode* no, TgIBSMunValores& g) const;
  void Ler_gCBS(const dfe::TRUViXmlNode* no, TgCBSValores& g) const;
  void Ler_gDif(const dfe::TRUViXmlNode* no, TgDif& g) const;
  void Ler_gDevTrib(const dfe::TRUViXmlNode* no, TgDevTrib& g) const;
  void Ler_gRed(const dfe::TRUViXmlNode* no, TgRed& g) const;
  // tpALCZFMCBS has no empty code: an element without it raises.
  void Ler_gALCZFMCBS(const dfe::TRUViXmlNode* no, TgALCZFMCBS& g) const;
  void Ler_gTribRegular(const dfe::TRUViXmlNode* no, TgTribRegular& g) const;
  void Ler_gTribCompraGov(const dfe::TRUViXmlNode* no, TgTribCompraGov& g) const;
  void Ler_gEstornoCred(const dfe::TRUViXmlNode* no, TgEstornoCred& g) const;
  // The layout's gIBSCBSMono (gMonoPadrao, gMonoReten, gMonoRet, gMonoDif joining IBS and
  // CBS) into both halves of the model; the four containers of the shape this system wrote
  // before are read as well.
  void Ler_gIBSCBSMono(const dfe::TRUViXmlNode* no, TgIBSCBSMono& g) const;
  void Ler_gIBSMonoAdRem(const dfe::TRUViXmlNode* no, TgIBSMonoAdRem& g) const;
  // A gpBioDiferenca child of the two ad-valorem containers is not read.
  void Ler_gIBSMonoAdValorem(const dfe::TRUViXmlNode* no, TgIBSMonoAdValorem& g) const;
  void Ler_gCBSMonoAdRem(const dfe::TRUViXmlNode* no, TgCBSMonoAdRem& g) const;
  void Ler_gCBSMonoAdValorem(const dfe::TRUViXmlNode* no, TgCBSMonoAdValorem& g) const;
  void Ler_gMonoPadraoIBSQtde(const dfe::TRUViXmlNode* no, TgMonoPadraoIBSQtde& g) const;
  void Ler_gMonoRetenIBSQtde(const dfe::TRUViXmlNode* no, TgMonoRetenIBSQtde& g) const;
  void Ler_gMonoRetIBS(const dfe::TRUViXmlNode* no, TgMonoRetIBS& g) const;
  void Ler_gpBioDiferencaIBS(const dfe::TRUViXmlNode* no, TgpBioDiferencaIBS& g) const;
  void Ler_gMonoPadraoIBSAliq(const dfe::TRUViXmlNode* no, TgMonoPadraoIBSAliq& g) const;
  void Ler_gMonoRetenIBSAliq(const dfe::TRUViXmlNode* no, TgMonoRetenIBSAliq& g) const;
  void Ler_gMonoPadraoCBSQtde(const dfe::TRUViXmlNode* no, TgMonoPadraoCBSQtde& g) const;
  void Ler_gMonoRetenCBSQtde(const dfe::TRUViXmlNode* no, TgMonoRetenCBSQtde& g) const;
  void Ler_gMonoRetCBS(const dfe::TRUViXmlNode* no, TgMonoRetCBS& g) const;
  void Ler_gpBioDiferencaCBS(const dfe::TRUViXmlNode* no, TgpBioDiferencaCBS& g) const;
  void Ler_gMonoPadraoCBSAliq(const dfe::TRUViXmlNode* no, TgMonoPadraoCBSAliq& g) const;
  void Ler_gMonoRetenCBSAliq(const dfe::TRUViXmlNode* no, TgMonoRetenCBSAliq& g) const;
  void Ler_gTransfCred(const dfe::TRUViXmlNode* no, TgTransfCred& g) const;
  void Ler_gAjusteCompet(const dfe::TRUViXmlNode* no, TgAjusteCompet& g) const;
  void Ler_gCredPresOper(const dfe::TRUViXmlNode* no, TgCredPresOper& g) const;
  void Ler_gIBSCredPres(const dfe::TRUViXmlNode* no, TgIBSCBSCredPres& g) const;
  void Ler_gCBSCredPres(const dfe::TRUViXmlNode* no, TgIBSCBSCredPres& g) const;
  void Ler_gCredPresIBSZFM(const dfe::TRUViXmlNode* no, TCredPresIBSZFM& g) const;
  void Ler_gIBSTot(const dfe::TRUViXmlNode* no, TgIBS& g) const;
  void Ler_gIBSUFTot(const dfe::TRUViXmlNode* no, TgIBSUFTot& g) const;
  void Ler_gIBSMunTot(const dfe::TRUViXmlNode* no, TgIBSMunTot& g) const;
  void Ler_gCBSTot(const dfe::TRUViXmlNode* no, TgCBS& g) const;
  void Ler_gMonoTot(const dfe::TRUViXmlNode* no, TgMono& g) const;
  void Ler_gEstornoCredTot(const dfe::TRUViXmlNode* no, TgEstornoCred& g) const;

private:
  // True when `pai` is null, or is the group the thread's reading met last and none of its
  // children has a name of `bit` (XmlNameBit): the child is then surely absent. False says
  // nothing: the reads below look for it.
  static bool Ausente(const dfe::TRUViXmlNode* pai, uint64_t bit);
  static const dfe::TRUViXmlNode* BuscarFilho(const dfe::TRUViXmlNode* pai, std::string_view nome);
  std::string LerTexto(const dfe::TRUViXmlNode* pai, std::string_view nome) const;
  double LerDecimal(const dfe::TRUViXmlNode* pai, std::string_view nome,
                    dfe::TRUViTipoCampo tipo) const;
  rtl::Currency LerMoeda(const dfe::TRUViXmlNode* pai, std::string_view nome,
                         dfe::TRUViTipoCampo tipo) const;
  // The leaf `nome` of `pai` (null when absent) and, when it can be read straight from the
  // tree, its trimmed text as libxml2 holds it ("" when absent); false when it must be read
  // through its wrapper.
  static bool TextoBruto(const dfe::TRUViXmlNode* pai, std::string_view nome,
                         const _xmlNode*& no, std::string_view& texto);
  // The digits of the child `nome` of `pai` (of `pai` itself when `nome` is empty), refused
  // with the element's place when they pass `maior`.
  uint64_t Digitos(const dfe::TRUViXmlNode* pai, std::string_view nome, uint64_t maior) const;
  // "yyyy-mm" as the first day of that month; anything else raises rtl::EConvertError.
  rtl::TDateTime Competencia(const dfe::TRUViXmlNode* pai) const;
};

}  // namespace nfe
