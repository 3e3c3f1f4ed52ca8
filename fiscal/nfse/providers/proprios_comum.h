// What the own-layout providers share: the kind of a document told by its root element, the
// content of a generated document's element and the entity clean-up of their answers.
// Pure functions, any thread.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "fiscal/nfse/model/nfsex_conversao.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {
class TNotasFiscais;
class TNFSeWebserviceResponse;
struct TConfigWebServices;

// txmlRPS when the root's local name is one of `rps`, txmlNFSe when one of `nfse`; for any
// other root the text test `fallbackNFSe` decides.
TtpXML TipoPelaRaiz(const dfe::TRUViXmlNode& raiz, std::initializer_list<const char*> rps,
                    std::initializer_list<const char*> nfse, bool fallbackNFSe);

// The content of the first element whose local name is `elemento` (letter case ignored, any
// prefix), without its own tags; "" when there is none.
std::string ConteudoDoElemento(const std::string& xml, const std::string& elemento);

// The answer clean-up of the own layouts: character entities decoded (the text taken as
// UTF-8), the first XML declaration removed, and, with `entreTags`, the blanks between tags;
// line breaks made LF.
std::string LimparRetornoProprio(const std::string& texto, bool entreTags);

// "<nome>" + the value XML-escaped + "</nome>": a field of a request built as text.
std::string ElementoEscapado(const std::string& nome, const std::string& valor);

// The ASCII letters and digits of a text, upper-cased (a CNPJ as the services key it).
std::string LetrasEDigitosMaiusculos(const std::string& texto);

// Blanks the credentials (OcultarCredenciais with the provider's `secretos`) in the RPS of
// every note of the component, once the message that must carry them is built: for the
// layouts whose RPS holds the login, so that no copy of the notes (files, the nota row) does.
void OcultarCredenciaisDosRps(TNotasFiscais& notas, const std::vector<std::string>& secretos);

// "dd/mm/yyyy", a time "hh:nn:ss" optional after a blank, whatever the host's settings; 0 for
// an empty or unreadable text.
rtl::TDateTime DataHoraBrasil(const std::string& texto);

// The text trimmed and padded on the left with "0" to n; the first n of a longer text: the
// fixed-width fields of the signed RPS texts.
std::string ZerosAEsquerda(const std::string& texto, std::size_t n);
// Two decimals with "." whatever the host's settings (1500 -> "1500.00").
std::string ValorDuasCasas(double valor);
// ValorDuasCasas with the first ".00" dropped (1500 -> "1500", 150.5 -> "150.50"): the batch
// totals of the DSF and São Paulo headers.
std::string TotalDoLote(double valor);

// X002 without notes and X003 over `maximo`, into r; true when the count is within both.
bool ConferirQuantidadeRps(TNFSeWebserviceResponse& r, int quantidade, int maximo);

// The service namespace of the provider section (HomNameSpace or ProNameSpace, trimmed);
// raises ERUViNFSeException naming the key when it is empty, as an empty prefixed namespace
// would make the envelope no XML.
std::string NameSpaceDoIni(const TConfigWebServices& ws, bool homologacao,
                           const std::string& provedor);

}  // namespace nfse
