// The fixed municipal route of the companies of state MT: the RPS goes inside the
// municipality's own ISS document, escaped into one element of a SOAP 1.1 envelope, POSTed
// by hand over a plain TCP connection (port 8080 by default) in ISO-8859-1; the lote is then
// queried on the same service. The service-note dialog calls Trocar twice (send, query);
// the text routines are its small tools. Pure functions; any thread.
#pragma once

#include <string>

namespace emission::mt {

// Where the service is and who speaks to it. `senha` empty: the MD5 of the user's digits.
struct TRotaMT {
  std::string host;
  int porta = 8080;
  std::string esquema = "http";  // "http" plain TCP, "https" TLS on the same exchange
  std::string usuario;           // the company's CNPJ digits
  std::string senha;
  int timeoutMs = 5000;
  std::string caFile;  // trusted CAs for "https"; empty: the system's store
};

// "&", "<", ">", the double quote, then each CR LF as "<br />" CR LF.
std::string EscapaXML(const std::string& texto);
// Numeric references ("&#65;") and &amp; &lt; &gt; &nbsp; (a blank) &quot; decoded; any
// other "&" copied as it is.
std::string DesescapaXML(const std::string& texto);
// The text between the first start tag `tag` (letter case ignored) and the following end
// tag; `achou` false and "" when the start tag is absent.
std::string ValorTag(const std::string& xml, const std::string& tag, bool& achou);
// Every empty element `tag` becomes start tag, value, end tag; without one, the content of
// the first element `tag` is replaced; a text without the tag comes back unchanged.
std::string AlteraTag(const std::string& xml, const std::string& tag, const std::string& valor);

// The send document of operation "1": competence month and year, the municipal
// registration's digits and the RPS text (without its UTF-8 declaration).
std::string DocumentoEnvio(const std::string& mes, const std::string& ano,
                           const std::string& inscricao, const std::string& rps);
// The query document of operation "3" for lote `lote`.
std::string DocumentoConsulta(const std::string& inscricao, const std::string& lote);
// The envelope of `operacao` ("1" send, "3" query) with the document escaped.
std::string Envelope(const TRotaMT& rota, const std::string& operacao,
                     const std::string& documento);
// The HTTP request as written on the connection, in ISO-8859-1, its Content-Length counting
// the envelope's bytes.
std::string Requisicao(const TRotaMT& rota, const std::string& envelope);

// One exchange of `operacao`: the answer as text (UTF-8), "" when none came. A missing
// host, an unknown scheme, a refused connection or write raise.
std::string Trocar(const TRotaMT& rota, const std::string& operacao, const std::string& documento);

}  // namespace emission::mt
