// Network, file and JSON routines shared by the monitor, the maker's web-service client, the
// self-update and the ERP screens: downloads and zip extraction, the program's version and
// the machine's name and address, the REST exchange with the maker's services, the check of
// a downloaded program's signature, the start of the remote-support tool, JSON reading,
// geocoding and saving a text. Main thread only, except the pure JSON routines,
// VerificaAssinatura and the machine routines, which any thread may call.
// Every exchange is TLS 1.2 or newer with certificate checks, trusting the system's store
// or the settings' CA file; no https address is ever retried over http.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/rtl/exceptions.h"

namespace db {
class TMemTable;
}
namespace rtl {
class TStream;
}

namespace common {

// An answer outside 2xx where the routine needs the content: Message is the status line
// ("HTTP/1.1 404 Not Found").
class EErroHTTP : public rtl::Exception {
public:
  EErroHTTP(int status, std::string message) : Exception(std::move(message)), Status(status) {}
  int Status;
};

// A downloaded program whose signature does not hold (or that cannot be checked: missing
// key, signature or file). Such a program is never started or installed.
class EAssinaturaInvalida : public rtl::Exception {
public:
  using Exception::Exception;
};

// The options of the system's own exchanges: net's defaults (TLS 1.2 or newer, peer and host
// checked, 10 s to connect, 30 s in all) with the settings' CA file, when set, in place of
// the system's store.
net::THttpOptions OpcoesHttp();

// The REST client of the central data module: one HTTP client, kept between exchanges, and
// its options (OpcoesHttp() at creation). The maker's web-service client and the webhooks
// share it; its owner (the monitor window, a test) passes it to them.
struct TClienteRest {
  net::THttpClient Http;
  net::THttpOptions Opcoes = OpcoesHttp();
};

// POST of `corpo` to `url` with `contentType`, announcing "application/json, text/plain;
// q=0.9, text/html;q=0.8," and the charset "utf-8, *;q=0.8". Any answer, 4xx and 5xx
// included, is returned. net::ENetError when none came back; service hosts are settings
// that no log may show, so its message has the host of `url` replaced by "***".
net::THttpResponse PostaRest(TClienteRest& rest, const std::string& url, const std::string& corpo,
                             const std::string& contentType);

// `texto` as the inside of a JSON string: quote and backslash escaped, tab, CR, LF, BS and FF
// as their short escapes, other controls as \u00XX. Text that is not valid UTF-8 is read as
// Windows-1252, so the result is always valid JSON.
std::string EscapaJSON(const std::string& texto);

// RFC 3986 percent-encoding of a query value: everything but the unreserved characters
// (bytes of UTF-8 text as %XX).
std::string CodificaURL(const std::string& texto);

// --- Downloads and archives ------------------------------------------------------------------

// GET of `url` (redirects followed, to https only when it is https) into `destino`, from
// its position. One attempt. net::ENetError when nothing came back; EErroHTTP for an answer
// outside 2xx, which writes nothing.
void BaixaURLStream(net::THttpClient& http, const std::string& url, rtl::TStream& destino);
// Downloads `url` with a new client into `pasta` + `nomeArquivo` (replaced only by a whole
// 2xx answer), extracts it into `pasta` with DescompactaZip and deletes it. True on success;
// any failure is shown with MensagemFalha and gives false. `pasta` ends with '/'.
bool BaixaDescompactaArquivo(const std::string& url, const std::string& nomeArquivo,
                             const std::string& pasta);
// Extracts every entry of the archive into `pasta` (folders created, files replaced). True
// also when the archive is missing, which extracts nothing. An unreadable archive raises
// rtl::ECompressionError; an entry whose name would leave `pasta` (absolute, "..") raises
// rtl::Exception before anything is written.
bool DescompactaZip(const std::string& arquivo, const std::string& pasta);

// --- Signatures of downloaded programs -------------------------------------------------------

// Raises EAssinaturaInvalida unless `assinatura` (raw bytes) is a detached signature of
// `dados` by the key of `chavePublicaPem` (a PEM public key): RSA of 2048 bits or more with
// SHA-256 and PKCS #1 v1.5, or Ed25519.
void VerificaAssinatura(std::string_view dados, std::string_view assinatura,
                        const std::string& chavePublicaPem);
// The same with the three files; any of them missing or unreadable is EAssinaturaInvalida.
void VerificaAssinaturaArquivo(const std::string& arquivo, const std::string& arquivoAssinatura,
                               const std::string& arquivoChavePublica);

// --- The program and the machine ---------------------------------------------------------------

// The program's version, "major.minor.release.build" (the project's version given to the
// build); "" when the build gave none.
std::string VersaoExe();
// The host name (gethostname); "" when unavailable.
std::string NomeComputador();
// The last IPv4 address of the host name's resolution, dotted; "" when it does not resolve.
std::string IPLocal();
// rtl::TempFolder(), with its trailing '/'.
std::string PastaTemporaria();
// Starts `programa` with `argumentos` as a process of its own session, not waited for.
// rtl::Exception "Não foi possível iniciar ..." with the system's reason when it cannot be
// run.
void IniciaProgramaDestacado(const std::string& programa,
                             const std::vector<std::string>& argumentos = {});
// Starts the remote-support tool (Settings().ProgramaSuporte()) from `pasta` (the program's
// folder when empty). When it is not there, downloads "arquivos/SuporteVNC.zip" and its
// detached signature "arquivos/SuporteVNC.zip.sig" from the update service, checks the
// archive with the maker's public key and only then extracts and starts the tool. A failed
// download is shown, followed by the address opened in the browser for a manual download; a
// signature that does not hold is shown and nothing is extracted or started.
void AbreSuporteRemoto(const std::string& pasta = "");

// --- JSON ------------------------------------------------------------------------------------

// Nothing for an empty text; otherwise the trimmed text, wrapped in "[" "]" unless it begins
// with "[", loaded by db::TMemTable::LoadFromJSON (one record per object, one field per
// member; its db::EDatabaseError when it is not an array of objects).
void CarregaDataSetJSON(db::TMemTable& destino, const std::string& json);
// The text parsed and written back compactly; "" when it does not parse.
std::string FormataJSON(const std::string& json);
// The value at a dotted path from the root: a step "nome" takes an object's member,
// "nome[i]" element i of the member array, "[i]" element i of the current array. A string
// gives its text, a number or boolean its JSON text; an object, array or null gives "".
// "" also when the text does not parse or the path does not exist (a missing member, an
// index that is not a whole number or is beyond the end).
std::string LeValorJSON(const std::string& caminho, const std::string& json);
// What follows the first `chave` of `texto`, skipping the two characters after it and
// leaving out the last character of `texto`: for "dados" and {"status":1,"dados":{"x":1}},
// {"x":1}. "" when `chave` does not occur or nothing is left.
std::string ExtraiEntre(const std::string& chave, const std::string& texto);

// --- Geocoding and text files ----------------------------------------------------------------

// Asks the geocoding API (Settings().HostGeocodificacao(), key parametros.google_chave of
// the current company) for the address without accents, under the wait window. The first
// result's location gives the coordinates, 0 where a value is not a number. An answer
// outside 2xx leaves both 0 and shows "Falhou com <reason>: <body>". net::ENetError when
// nothing came back; db::EDatabaseError when a 2xx body is not JSON.
void GeocodificaEndereco(const std::string& endereco, double& latitude, double& longitude);
// Writes `texto` and CR LF in Windows-1252 to `pasta` + "/" + `nome` + "." + `extensao`,
// replacing the file; rtl::EFCreateError on failure.
void SalvaTextoArquivo(const std::string& texto, const std::string& nome,
                       const std::string& extensao, const std::string& pasta);

}  // namespace common
