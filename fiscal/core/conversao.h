// The older converters of the fiscal enumerations (declared in dfe_conversao.h). Text to
// enumeration never raises: it reports a found flag and, when nothing matched, gives the
// first value of its list. Every pair is a lookup over two parallel lists (texts, values) in
// which a value may appear twice and a member may be absent; where a value appears twice the
// later text is the one written. Also the IBGE state codes and the printed descriptions.
// All functions are pure and may be called from any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"

namespace dfe {

// 0-based position of the last text equal to s ignoring case (linguistic compare); -1 when
// none. The core of StrToValorEnumeradoPcn.
int IndiceValorEnumeradoPcn(const std::string& s, std::span<const std::string_view> textos);

// The value beside the last text equal to s ignoring case, ok true; none: the first value,
// ok false.
template <class E, std::size_t N>
E StrToValorEnumeradoPcn(bool& ok, const std::string& s, const std::string_view (&textos)[N],
                         const E (&valores)[N]) {
  const int i = IndiceValorEnumeradoPcn(s, textos);
  ok = i >= 0;
  return valores[ok ? static_cast<std::size_t>(i) : 0];
}

// The text beside the last position holding the value; "" when absent.
template <class E, std::size_t N>
std::string ValorEnumeradoToStrPcn(E valor, const std::string_view (&textos)[N],
                                   const E (&valores)[N]) {
  return ValorEnumeradoToStr(valor, textos, valores);
}

std::string TpEmisToStr(TRUViTipoEmissao v);
TRUViTipoEmissao StrToTpEmis(bool& ok, const std::string& s);

std::string TpAmbToStr(TRUViTipoAmbiente v);
TRUViTipoAmbiente StrToTpAmb(bool& ok, const std::string& s);

std::string OrigToStr(TOrigemMercadoria v);
TOrigemMercadoria StrToOrig(bool& ok, const std::string& s);

std::string CSOSNToStr(TCSOSNIcms v);
TCSOSNIcms StrToCSOSN(bool& ok, const std::string& s);

// Writes the base code of the partilha and repasse members and "" for cst01, cst12, cst13,
// cst14, cst21, cst72, cst73 and cst74, which the older lists lack; reads "91", "10part",
// "90part", "41rep", "60rep", "20part" and not the codes of those eight members.
std::string ICMSCSTToStr(TCSTIcms v);
TCSTIcms StrToICMSCST(bool& ok, const std::string& s);

std::string PISCSTToStr(TCSTPis v);
TCSTPis StrToPISCST(bool& ok, const std::string& s);

std::string COFINSCSTToStr(TCSTCofins v);
TCSTCofins StrToCOFINSCST(bool& ok, const std::string& s);

// "0" and "3" both read as RTRegimeNormal, which is written "3".
std::string CRegTribToStr(TRegTrib v);
TRegTrib StrToCRegTrib(bool& ok, const std::string& s);

std::string CRegTribISSQNToStr(TRegTribISSQN v);
TRegTribISSQN StrToCRegTribISSQN(bool& ok, const std::string& s);

std::string IndRatISSQNToStr(TindRatISSQN v);
TindRatISSQN StrToIndRatISSQN(bool& ok, const std::string& s);

std::string IndRegraToStr(TindRegra v);
TindRegra StrToIndRegra(bool& ok, const std::string& s);

std::string CMPToStr(TCodigoMP v);
TCodigoMP StrToCMP(bool& ok, const std::string& s);

std::string IndIncFiscToStr(TindIncentivo v);
TindIncentivo StrToIndIncFisc(bool& ok, const std::string& s);

std::string ModalToStrPcn(TModal v);
TModal StrToModalPcn(bool& ok, const std::string& s);

// Printed descriptions; "" for a value outside its enumeration, except UnidMedToDescricao,
// which gives "NÃO DEFINIDO".
std::string CMPToDescricao(TCodigoMP v);
std::string ModalToDescricao(TModal v);
std::string UnidMedToDescricao(TUnidMed v);
std::string ICMSCSTToDescricao(TCSTIcms v);

// The six-digit event code, as TipoEventoToStr.
std::string TpEventoToStr(RODAdUzodOrurov v);
// The short name of TipoEventoToNome, except "" for teComprEntrega, teCancComprEntrega,
// teInclusaoDFe, teAutorizadoSubstituicao, teAutorizadoAjuste, teLiberacaoPrazoCancelado,
// tePagamentoOperacao, teConfirmaServMDFe, teAlteracaoPagtoServMDFe, teInsucessoEntregaNFe
// and teCancInsucessoEntregaNFe (these name no folder of downloaded events).
std::string TpEventoToNome(RODAdUzodOrurov v);

// IBGE code of one of the 27 state abbreviations (exact, upper case only); -1 otherwise.
int UFToCodigoUF(const std::string& uf);
// The abbreviation of one of the 27 IBGE state codes; "" otherwise.
std::string CodigoUFToUF(int codigo);

}  // namespace dfe
