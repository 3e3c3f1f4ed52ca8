// Plain routines that every fiscal document shares: the 44-character access key (building,
// check digit, validation, fields), the random numeric code inside it, number formatting for
// printouts, validators of the codes the layouts use, the responsible-technician hash and
// small XML text routines used before signing. All are stateless and may be called from any
// thread; validators answer false (or -1) and never raise.
//
// Access key, 1-based positions: 1-2 cUF, 3-6 YYMM, 7-20 CNPJ (or CPF zero-padded), 21-22
// model, 23-25 series, 26-34 number, 35 emission type, 36-43 numeric code (or 36 extra digit
// and 37-43 code), 44 check digit. Model 59 (CF-e SAT): 23-31 series, 32-37 number, 38-43 code.
#pragma once

#include <string>
#include <string_view>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_ssl.h"
#include "platform/rtl/datetime.h"

namespace dfe {

class TWebServicesConf;

// --- Access key ----------------------------------------------------------------------------

// The 44-character key. codigo -1 or 0: drawn by SortearCodigoNumerico(numero, 8); below -1:
// written as zeros. Each field is left-padded with zeros to its width or cut to its first
// characters; only letters and digits of cnpjCpf are kept. digitoExtra -1: the code takes 8
// digits; otherwise the digit, then the code in 7.
std::string MontarChaveAcesso(int cUF, rtl::TDateTime dataEmissao, const std::string& cnpjCpf,
                              int serie, int numero, int tpEmis, int codigo, int modelo,
                              int digitoExtra = -1);

// The mod-11 digit of the first 43 characters (letters count as upper case, by their code
// minus that of "0": "A" is 17); tamanhoValido tells whether the text had exactly 43.
int CalcularDigitoChave(const std::string& chave, bool& tamanhoValido);

// After ChaveSemPrefixo: 44 characters, the check digit, a state code, a valid YYMM and a
// valid CPF or CNPJ (as CNPJCPFDaChave picks). Never raises.
bool ChaveAcessoValida(const std::string& chave);

// A code from 0 to 10^digitos - 2 drawn until CodigoNumericoValido accepts it. digitos must
// be 1..9, otherwise rtl::EArgumentOutOfRangeException.
int SortearCodigoNumerico(int numero, int digitos);
// The code differs from the document number and, for 7 and 8 digits, from the 20 forbidden
// codes of that length (one digit repeated; ascending runs 1..8, 2..9, ..., 0..7 wrapping at 9).
bool CodigoNumericoValido(int codigo, int numero, int digitos);

// Fields of a key; the integer ones give 0 when the field is not a number.
std::string ModeloDaChave(const std::string& chave);
int UFDaChave(const std::string& chave);
// The CPF (positions 10-20) for models 55/65 in emission type 3 with "2" at position 30 or,
// in other emission types, series 910-969; model 57 in emission type 3; model 58 with series
// 920-969. The CNPJ (positions 7-20) otherwise.
std::string CNPJCPFDaChave(const std::string& chave);
int SerieDaChave(const std::string& chave);
int NumeroDaChave(const std::string& chave);
// Positions 36-43; 37-43 for models 62, 66 and 99; 38-43 for model 59.
int CodigoDaChave(const std::string& chave);
// Position 35; 0 for model 59.
int TipoEmissaoDaChave(const std::string& chave);
int DigitoDaChave(const std::string& chave);

// The text from its first pair of consecutive digits on (drops a leading "NFe", "CTe"...);
// "" when there is no such pair.
std::string ChaveSemPrefixo(const std::string& texto);
// ChaveSemPrefixo in blocks of four characters separated by one blank.
std::string SepararChaveEmBlocos(const std::string& chave);

// --- Printouts -----------------------------------------------------------------------------

// Trimmed, zero-padded (or cut) to 9, as "000.001.234".
std::string FormatarNumeroNota(const std::string& numero);
// Zero-padded (or cut) to 15, as the first 4, ".", the other 11.
std::string FormatarNumeroNotaNFSe(const std::string& numero);

// --- Validators ----------------------------------------------------------------------------

// The first six digits followed by their check digit (weights 1,2,1,2,1,2, a two-digit
// product counting as the sum of its digits), for a text of 6 or more characters whose state
// is known and whose characters 3-6 are not "0000". "9999999" (abroad) comes back as it is; a
// text that starts like one of the nine municipalities whose codes break the rule gives that
// code when the text is its beginning. Anything else gives "Codigo Invalido".
std::string CompletarCodigoMunicipioComDV(const std::string& codigo);
bool CodigoMunicipioValido(int codigo);
// One of the 27 IBGE state codes, or 90, 91.
bool CodigoUFValido(int codigo);
// One of the 27 state abbreviations (upper case), or "EX".
bool UFValida(const std::string& uf);
// Four digits whose last two are a month 01..12.
bool AAMMValido(const std::string& aamm);
// An item of the municipal service list without its point (1.01 is 101).
bool ItemListaServicoValido(int item);
// 1: a listed country; 0: not listed but its fourth digit is its check digit; -1 otherwise.
int ConferirCodigoPais(int codigo);
// Before layout 4.00 only model 1; from 4.00 on 1 or 2.
bool ModeloNFReferenciadaValido(int modelo, double versao);
// Export registration: empty or twelve zeros, or 12 digits whose year (1-2) is within one
// year of the current one and whose sequence (10-12) is 1..999.
bool NumeroREValido(const std::string& numero);
// Of its digits (11 are cut to the last 9): 9 digits, the year (1-2) within two years of the
// current one, the ninth the mod-11 digit of the first eight.
bool NumeroDrawbackValido(const std::string& numero);
// Of its digits: 20, the 19th and 20th mod-11 digits of the 18 and 19 before them.
bool NumeroRECOPIValido(const std::string& numero);
// Two ASCII letters and four digits.
bool CodigoNVEValido(const std::string& nve);
// SUFRAMA registration: at least 9 digits, the ninth character its check digit.
bool ISUFValida(const std::string& isuf);
// The document validators of platform/brasil (documentos.h, inscricao_estadual.h).
// 14 characters once ".", "/" and "-" are removed, the first 12 digits or letters A-Z, the
// last two their mod-11 check digits; fourteen zeros are refused.
bool CNPJValido(const std::string& cnpj);
// 11 digits once "." and "-" are removed, the last two their check digits; one digit
// repeated eleven times is refused.
bool CPFValido(const std::string& cpf);
// As CNPJ when the text has more than 11 characters, otherwise as CPF.
bool CNPJouCPFValido(const std::string& documento);
// The state registration by the rule of state `uf` (abbreviation); "ISENTO" in any case is
// valid in every state, an unknown state gives false.
bool IEValida(const std::string& ie, const std::string& uf);
// GTIN-8, -12, -13 or -14: digits only, the last the GS1 mod-10 check digit.
bool GTINValido(const std::string& gtin);
// The GTIN's GS1 prefix is in a range GS1 has assigned (countries, restricted circulation,
// publications, coupons); unassigned ranges and texts that are no GTIN give false.
bool PrefixoGTINValido(const std::string& gtin);
// Not empty and digits only.
bool TextoNumerico(const std::string& texto);

// Trimmed; with ajustar, an all-digit number of one or two characters is zero-padded to 3.
std::string AjustarNumeroEndereco(bool ajustar, const std::string& numero);

// The standard UTC offset of a state in minutes (-180 for Brasília time; AC -300; AM, MS,
// MT, RO, RR -240); -180 for an unknown abbreviation.
int FusoDaUF(const std::string& uf);
// "+hh:mm" / "-hh:mm" of an offset in minutes.
std::string TextoDoFuso(int minutos);
// The offset written after the date-times of a document of state `uf` at `momento`: the
// configured text (tzManual), the state's standard offset (tzPCN), or the machine's offset
// at that moment (tzSistema; today's offset for a moment the C library cannot place).
std::string FusoHorarioDaUF(const TTimeZoneConf& tz, const std::string& uf, rtl::TDateTime momento);
// The same, unless `momento` is a value read with its own offset (lido): that offset then.
std::string FusoHorarioDaUF(const TTimeZoneConf& tz, const std::string& uf, rtl::TDateTime momento,
                            const TFusoLido& lido);

// --- IBGE municipalities -------------------------------------------------------------------
// The table is brasil::TIBGE's: the built-in IBGE table, or the cache file "RUViIBGE.txt" of
// `pasta` (the program's folder when empty) when that file exists, read on each call.

// uf and municipio are emptied; then, when the code's first two digits are a state code
// (CodigoUFValido), they get the state and name of the municipality of that code, and stay
// empty when the table has none. A table that cannot be read raises ERUViDFeException with
// the table's message when lancarExcecao, and is ignored otherwise.
void BuscarMunicipioPorCodigo(int codigo, std::string& uf, const std::string& pasta,
                              std::string& municipio, bool lancarExcecao);
// The code of the first municipality of that name in that state (accents and case ignored);
// 0 when none. A table that cannot be read raises ERUViDFeException with its message.
int BuscarCodigoMunicipio(const std::string& municipio, const std::string& uf,
                          const std::string& pasta = "");
// The IBGE code of a state abbreviation (upper case); 0 when unknown. The state table is
// built in, so `pasta` is not read.
int BuscarCodigoUF(const std::string& uf, const std::string& pasta = "");

// --- XML text ------------------------------------------------------------------------------

// The value of atributo="..." searched from the first "<" + elemento ("" searches the whole
// text; an absent element or attribute gives ""). A missing quote raises ERUViDFeException
// ("Não encontrei inicio do URI: aspas inicial" / "... aspas final").
std::string ObterURIReferencia(const std::string& xml, const std::string& elemento,
                               const std::string& atributo = "Id");
// The text contains "<signature" in any case.
bool ContemAssinatura(std::string_view xml);
// The element `tag` on its own, with its namespace: as it is when written "<tag xmlns...";
// otherwise the content of the first element named tag (any case) wrapped in
// <tag xmlns="namespace">. The XML declaration, if any, stays in front; "" when not found.
std::string IsolarElementoComNamespace(const std::string& xml, const std::string& tag,
                                       const std::string& nameSpace);
// The enveloped XMLDSig template filled in by the signer: Signature (xmlns of XMLDSig, then
// idSignature verbatim), SignedInfo with the C14N and signature identifiers of the mode and
// digest, Reference URI "#" + uri ("" without uri) with the enveloped and C14N transforms and
// an empty DigestValue, an empty SignatureValue (then idSignatureValue verbatim) and, with
// comCertificado, KeyInfo/X509Data with an empty X509Certificate. Digests other than SHA-256
// and SHA-512 give the SHA-1 identifiers.
std::string GerarTemplateAssinatura(const std::string& uri, bool comCertificado,
                                    const std::string& idSignature, TSSLC14NMode c14n,
                                    const std::string& idSignatureValue, TSSLDgst digest);
// Base64 of the SHA-1 of csrt followed by chave, taken as Windows-1252 bytes.
std::string HashCSRTBase64(const std::string& csrt, const std::string& chave);

// --- Time ----------------------------------------------------------------------------------

// The current wall-clock time of the dates written in documents, by the settings' time-zone
// mode: tzSistema the machine's local time (the process's TZ); tzManual universal time
// shifted by the configured offset ("-03:00"); tzPCN universal time shifted by the standard
// offset of the settings' state (Brazil keeps no daylight saving time).
rtl::TDateTime DataHoraAtualFusoConfigurado(const TWebServicesConf& webServices);

}  // namespace dfe
