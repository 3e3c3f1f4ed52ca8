// What the request builders and reply readers of fiscal/nfe/ws share: the escaping of
// every value written into a request, and the reading of a reply's frame and leaves.
// Reading failures raise dfe::ERUViDFeException; each reader's LerXml turns them into
// false and keeps the message (Ler). Pure functions, used by the message classes of the other
// document families too.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace nfe::mensagens_ws {

// The value for an element's content or an attribute: invalid UTF-8 read as Windows-1252,
// then "&", "<", ">", the double and the single quote escaped. A control character that
// XML 1.0 cannot carry (below 0x20, other than TAB, LF and CR) raises
// dfe::ERUViDFeException naming `campo`.
std::string Escapar(const std::string& valor, const std::string& campo);
// "<tag>" + Escapar(valor) + "</tag>".
std::string Elemento(const std::string& tag, const std::string& valor);

[[noreturn]] void Falhar(const std::string& mensagem);

// Parses `xml` into `doc` and returns its root: an empty text, a text that is not
// well-formed and a document without a root raise with the reason.
const dfe::TRUViXmlNode& CarregarRaiz(dfe::TRUViXmlDocument& doc, const std::string& xml);
// Raises unless the root's local name begins with one of `nomes`, ignoring case (the
// element names of NF-e, CT-e and MDF-e differ only in their suffix).
void ExigirRaiz(const dfe::TRUViXmlNode& raiz, std::initializer_list<std::string_view> nomes);

// The first child of that local name (prefix ignored); null when `pai` is null or has none.
const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* pai, const std::string& nome);
// Leaves of a child, read as the core's field kinds: trimmed text ("" when absent), the
// integer of its digits (0 when absent), a decimal of `tipo` places, an ISO date or date and
// time with its offset discarded (0 when absent; a text that is no date raises).
std::string Texto(const dfe::TRUViXmlNode* pai, const std::string& nome);
int Inteiro(const dfe::TRUViXmlNode* pai, const std::string& nome);
double Decimal(const dfe::TRUViXmlNode* pai, const std::string& nome, dfe::TRUViTipoCampo tipo);
rtl::TDateTime Data(const dfe::TRUViXmlNode* pai, const std::string& nome);
rtl::TDateTime DataHora(const dfe::TRUViXmlNode* pai, const std::string& nome);
// The trimmed attribute; "" when the node is null or has no such attribute.
std::string Atributo(const dfe::TRUViXmlNode* no, const std::string& nome);
// The content of `CNPJ`, or of `CPF` when that is blank (prefixes ignored).
std::string CNPJCPF(const dfe::TRUViXmlNode* pai);

// The child `tpAmb` converted; missing or other than "1" and "2" raises.
dfe::TRUViTipoAmbiente Ambiente(const dfe::TRUViXmlNode* pai);
// The child `cStat` of a reply: its absence, or a text that is not all digits, is a reply
// with nothing usable in it and raises.
int CStat(const dfe::TRUViXmlNode* pai);
// An NSU of the distribution: 1 to 15 digits; anything else (empty included) raises
// naming `campo`.
int64_t NSU(const std::string& texto, const std::string& campo);

// Runs `ler`; true when it ended normally. A fiscal-layer exception ends it: false, with its
// message in `erro` (emptied first).
template <class F>
bool Ler(std::string& erro, F&& ler) {
  erro.clear();
  try {
    ler();
    return true;
  } catch (const rtl::Exception& e) {
    erro = e.Message.empty() ? std::string("Falha ao ler o XML de retorno") : e.Message;
    return false;
  }
}

}  // namespace nfe::mensagens_ws
