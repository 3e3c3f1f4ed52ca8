// What every DOM-based writer and reader shares beside the document model: the signature
// record with its fixed signature block, the typed reading of a node's content by field
// kind, and the text routines that escape, unescape, wrap in CDATA and clean XML text
// before it is sent or after it is received. Everything here is stateless and may be
// called from any thread (on nodes of a document only that thread uses).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fiscal/core/dfe_conversao.h"  // TRUViTipoCampo

struct _xmlNode;

namespace dfe {

// The decimal places of a decimal field kind (tcDe1 to tcDe10); 0 for every other kind.
constexpr int CasasDecimais(TRUViTipoCampo tipo) {
  switch (tipo) {
    case tcDe1: return 1;
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe5: return 5;
    case tcDe6: return 6;
    case tcDe7: return 7;
    case tcDe8: return 8;
    case tcDe10: return 10;
    default: return 0;
  }
}

class TRUViXmlAttribute;
class TRUViXmlNode;

// The six texts of a signature block kept by the document models. IdSignature and
// IdSignatureValue go verbatim inside the opening tags of Signature and SignatureValue
// (empty, or a blank and an attribute such as Id="..."); URI keeps its leading "#".
struct TSignature {
  std::string URI;
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
  std::string IdSignature;
  std::string IdSignatureValue;

  void Clear();
  void Assign(const TSignature& source) { *this = source; }
  // The enveloped signature block (C14N 1.0, RSA-SHA1, SHA-1 digest) with the values in
  // place, on one line.
  std::string GerarXML() const;
};

// A field read by kind: std::string for the text kinds, int for tcInt, int64_t for
// tcInt64, double for the decimal kinds and for the date and time kinds (a TDateTime),
// bool for tcBool and tcBoolStr.
using TConteudoCampo = std::variant<std::string, int, int64_t, double, bool>;

// The text cleaned for an element's content, in this order: accents removed (retirarAcentos),
// double blanks collapsed (retirarEspacos), line breaks (CR LF, CR, LF) turned into
// quebraLinha (substituirQuebras, not on an all-blank text), both ends trimmed. No XML
// escaping: the document escapes content when it serialises.
std::string PrepararTextoXml(bool retirarEspacos, std::string texto, bool retirarAcentos,
                             const std::string& quebraLinha, bool substituirQuebras);
// CR and LF removed, then every run of blanks just before a "<" or just after a ">".
std::string RemoverEspacosEntreTags(const std::string& xml);
// "<" as "&lt;" and ">" as "&gt;"; "&" and quotes unchanged.
std::string EscaparMenorMaior(const std::string& texto);
// "&lt;", "&gt;" and "&quot;" decoded, in that order; "&amp;" and "&#39;" unchanged.
std::string DesescaparEntidadesXml(const std::string& texto);
std::string EnvolverCDATA(const std::string& texto);
// Every "<![CDATA[" and "]]>" removed.
std::string RemoverCDATA(const std::string& texto);
// For each prefix in order, "<" + prefix becomes "<", then "</" + prefix becomes "</".
std::string RemoverPrefixosTags(const std::string& xml, const std::vector<std::string>& prefixos);
// RemoverPrefixosTags with "ns1:" ... "ns5:", "tc:", "ii:", "p1:", "nfse:", "m:", "s01:".
std::string RemoverPrefixosPadrao(const std::string& xml);
// An answer's line-break markup and control characters removed or turned into ";" ("<br>",
// "<br >" and "</br>" become ";"; LF, CR, TAB, "&#xD;", "&#xd;", "&#13;", "&amp;lt;" and
// "&amp;gt;" are removed).
std::string NormalizarQuebrasLinha(const std::string& xml);
// "True" when the text is "true" in any letter case, otherwise "False".
std::string NormalizarTextoBooleano(const std::string& texto);

// The attribute's content trimmed; "" for null.
std::string ObterConteudoAtributo(const TRUViXmlAttribute* atributo);
// The integer and decimal kinds read from a field's trimmed text, as both the DOM readers and
// the text-based reader read them: tcInt and tcInt64 from its digits, tcDe1 to tcDe10 with
// "." or "," as the decimal mark (the last one counts) or, with `inteiroComCasas`, as digits
// with the kind's implied decimals; 0 when empty or not a number. std::nullopt for every
// other kind.
std::optional<TConteudoCampo> LerConteudoNumerico(const std::string& texto, TRUViTipoCampo tipo,
                                                  bool inteiroComCasas);
// The plain decimal nearly every field holds: an optional "-", digits, optionally "." and
// more digits, read as LerConteudoNumerico reads it; false for any other text (which then
// needs the general reading).
bool LerDecimalSimples(std::string_view texto, double& valor);
// The date or date-time every note writes, "yyyy-mm-dd" or "yyyy-mm-ddThh:nn:ss" followed by
// nothing, "Z" or "±hh:mm", read as LerConteudoNode reads the date kinds; false for any other
// text and for a date or time out of range (which then needs the general reading).
bool LerDataHoraSimples(std::string_view texto, double& valor);
// The layout version of a versao attribute: blanks around it ignored, "." or "," as the
// decimal mark (only the last one counts, the others are dropped: "4,00" and "4.00" are 4).
// A text that is no number raises rtl::EConvertError.
double LerVersaoLayout(const std::string& texto);
// The node's content trimmed and converted by kind; a null node reads as an empty text
// ("", 0 or false). Integers and decimals never raise (0 when they do not convert); a bad
// date or time raises rtl::EConvertError; a kind outside the enumeration raises
// rtl::Exception "Node <name> com conteúdo inválido. <text>".
TConteudoCampo LerConteudoNode(const TRUViXmlNode* node, TRUViTipoCampo tipo);
// A field's text, already trimmed, converted by kind as LerConteudoNode converts a node's
// content (`inteiroComCasas`: the node's FloatIsIntString); `no` (may be null) names the
// node in the error of a kind outside the enumeration.
TConteudoCampo LerConteudoTexto(std::string texto, TRUViTipoCampo tipo, bool inteiroComCasas,
                                const _xmlNode* no);
// The UTC offset that ends an ISO 8601 date-time text ("2024-05-10T10:30:00-03:00"): "+hh:mm"
// or "-hh:mm" (also read from "+hhmm" and "+hh"), "+00:00" for "Z"; "" when the text has no
// time or no offset, or the offset is not a valid one (hours above 14, minutes above 59).
std::string FusoDoTexto(std::string_view texto);
// Where an element stands, for error messages: the local names from below the nearest
// ancestor whose name is one of `raizes` (from the document's root when none is) down to
// `no`, joined by "/", then `filho` when it is not empty (a child that may be missing); an
// element with an nItem attribute is written name[nItem], as det[2]/imposto/ICMS. Null
// gives `filho`.
std::string CaminhoDoElemento(const TRUViXmlNode* no, const std::string& filho,
                              const std::vector<std::string>& raizes);
// The text of the child "CNPJ", or of the child "CPF" when that is blank (exact names).
std::string LerCNPJCPFNode(const TRUViXmlNode* node);
// URI, DigestValue, SignatureValue and X509Certificate from a Signature element, ignoring
// namespace prefixes; a field whose element is missing becomes empty; null does nothing.
void LerAssinatura(const TRUViXmlNode* signature, TSignature& assinatura);

}  // namespace dfe
