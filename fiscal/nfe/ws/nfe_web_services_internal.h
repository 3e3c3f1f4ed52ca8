// What the .cpp files of the NF-e services (nfe_web_services*.cpp) share: the reply's content
// taken from the SOAP envelope, text helpers, and the attaching of an authorisation
// protocol to a loaded note. Never included outside this folder.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"

namespace nfe {

class NotaFiscal;
class TRUViNFe;

namespace ws_nfe {

inline constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* kAtributoNamespaceNFe =
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
inline constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline constexpr const char* kCRLF = "\r\n";

// Two decimals with ".": "4.00".
std::string VersaoComPonto(double versao);
// "DD/MM/YYYY hh:nn:ss"; "" for 0.
std::string DataHoraLog(rtl::TDateTime dataHora);
// The lines joined by CR LF, with a final CR LF.
std::string Linhas(std::initializer_list<std::string> linhas);

// The content of the first element of the reply (at any depth, prefix ignored) named one of
// `nomes`, in that order, that is not empty: its children as XML, or its text when it holds
// no element (a reply that carries its message escaped). "" when none, or when the reply is
// not well-formed XML.
std::string ConteudoRetorno(const std::string& xml, std::initializer_list<const char*> nomes);
// The text without its XML declaration (the first "<?" up to the next "?>").
std::string SemDeclaracao(const std::string& xml);
// The content of the first element `tag` of the text: after its start tag, up to the
// following end tag; "" when either is missing.
std::string ConteudoElemento(const std::string& xml, const std::string& tag);
// The value of the first attribute `atributo` (double-quoted) of the text; "" when none.
std::string PrimeiroAtributo(const std::string& xml, const std::string& atributo);
// Letters and digits only: what a file name taken from a reply may keep.
std::string NomeSeguro(const std::string& texto);

// Whether `momento` fell in the Brazilian daylight-saving time of state `uf`: the states of
// the South, Southeast and Centre-West from the third Sunday of October (the first of
// November in 2018) to the third Sunday of February (one week later in a Carnival week);
// none after February 2019.
bool HorarioVeraoBrasil(rtl::TDateTime momento, const std::string& uf);

// With Arquivos().Salvar() (and, with SalvarApenasNFeProcessadas, a processed note): the
// note's own file is rewritten when it exists, then the note is saved under its default
// name when that is another file.
void SalvarNota(TRUViNFe& nfe, NotaFiscal& nota);

}  // namespace ws_nfe
}  // namespace nfe
