#include "fiscal/nfe/ws/nfe_qrcode.h"

#include <cctype>
#include <cstdio>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
// The writer's offset routine, so that the dhEmi hashed into a version-1 text is the very
// text written in the note: a different offset makes the authority reject the QR code.
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

// The values the texts are built from, taken from a note or from loose arguments.
struct TDadosQRCode {
  int cUF = 0;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string chave;         // 44 digits
  std::string destinatario;  // document of the recipient, may be empty
  bool estrangeiro = false;  // destinatario is an idEstrangeiro
  rtl::TDateTime dEmi = 0;
  dfe::TFusoLido fusoEmi;  // the offset dhEmi was read with, when the note was read
  rtl::Currency vNF, vICMS;
  std::string digestValue;
};

// SP, PR and MS read the hexadecimal texts of versions 1 and 2 in lower case.
bool HexMinusculo(int cUF) { return cUF == 35 || cUF == 41 || cUF == 50; }

// Each byte of the text's Windows-1252 form as two hexadecimal digits.
std::string Hexa(const std::string& texto, bool minusculo) {
  return rtl::BinToHex(rtl::Utf8ToCp1252(texto), !minusculo);
}

std::string SHA1Maiusculo(const std::string& texto) {
  return rtl::SHA1Hex(rtl::Utf8ToCp1252(texto), true);
}

std::string ValorQrCode(rtl::Currency v) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatCurr("0.00", v, kPonto);
}

std::string DoisDigitos(int n) {
  char texto[4];
  std::snprintf(texto, sizeof texto, "%02d", n % 100);
  return texto;
}

std::string LetrasEDigitosMaiusculos(const std::string& texto) {
  std::string r;
  for (unsigned char c : texto)
    if (std::isalnum(c)) r += static_cast<char>(std::toupper(c));
  return r;
}

// The key without prefix; anything but 44 digits would put garbage in a printed QR code.
std::string ChaveDoQRCode(const std::string& texto) {
  std::string chave = dfe::ChaveSemPrefixo(rtl::Trim(texto));
  bool digitos = chave.size() == 44;
  for (unsigned char c : chave) digitos = digitos && std::isdigit(c);
  if (!digitos)
    throw dfe::ERUViDFeException("Chave de acesso inválida para o QR-Code: \"" + texto + "\"");
  return chave;
}

bool Offline(const TDadosQRCode& d) { return dfe::TipoEmissaoDaChave(d.chave) == 9; }

void ExigirDigest(const TDadosQRCode& d) {
  if (rtl::Trim(d.digestValue).empty())
    throw dfe::ERUViDFeException("DigestValue não informado: a NFC-e " + d.chave +
                                 " deve ser assinada antes de gerar o QR-Code");
}

// The token id of versions 1 and 2; no substitute is ever made up for a missing CSC.
int IdTokenExigido(const TConfiguracoesNFe& conf, int versao) {
  const std::string v = std::to_string(versao);
  if (rtl::Trim(conf.Geral().CSC()).empty())
    throw dfe::ERUViDFeException("CSC não informado: o QR-Code versão " + v +
                                 " da NFC-e exige o código de segurança do contribuinte "
                                 "(Configuracoes.Geral.CSC)");
  const int id = rtl::StrToIntDef(rtl::Trim(conf.Geral().IdCSC()), 0);
  if (id <= 0)
    throw dfe::ERUViDFeException("Identificador do CSC não informado: o QR-Code versão " + v +
                                 " da NFC-e exige o IdCSC (Configuracoes.Geral.IdCSC)");
  return id;
}

std::string ComParametroP(const std::string& base) {
  return base.find("?p=") == std::string::npos ? base + "?p=" : base;
}

std::string TextoV1(const TDadosQRCode& d, const std::string& base, const std::string& csc,
                    int idToken, const dfe::TTimeZoneConf& fuso) {
  ExigirDigest(d);
  const bool minusculo = HexMinusculo(d.cUF);
  std::string p = "chNFe=" + d.chave + "&nVersao=100&tpAmb=" + dfe::TipoAmbienteToStr(d.tpAmb);
  if (!d.destinatario.empty()) p += "&cDest=" + d.destinatario;
  char token[16];
  std::snprintf(token, sizeof token, "%06d", idToken);
  p += "&dhEmi=" + Hexa(escrita::DataHoraComFuso(d.dEmi, d.cUF, fuso, d.fusoEmi), minusculo) +
       "&vNF=" + ValorQrCode(d.vNF) + "&vICMS=" + ValorQrCode(d.vICMS) +
       "&digVal=" + Hexa(d.digestValue, minusculo) + "&cIdToken=" + token;
  const std::string hash = SHA1Maiusculo(p + csc);
  return base + (base.find('?') == std::string::npos ? "?" : "&") + p + "&cHashQRCode=" + hash;
}

// `digito` is the version written after the key: 2, or 3 for the loose form of version 3.
std::string TextoV2(const TDadosQRCode& d, const std::string& base, const std::string& csc,
                    int idToken, int digito) {
  std::string p =
      d.chave + "|" + std::to_string(digito) + "|" + dfe::TipoAmbienteToStr(d.tpAmb) + "|";
  if (Offline(d)) {
    ExigirDigest(d);
    p += DoisDigitos(rtl::DayOf(d.dEmi)) + "|" + ValorQrCode(d.vNF) + "|" +
         Hexa(d.digestValue, HexMinusculo(d.cUF)) + "|";
  }
  const std::string token = std::to_string(idToken);
  return ComParametroP(base) + p + token + "|" + SHA1Maiusculo(p + token + csc);
}

std::string TextoV3(const TDadosQRCode& d, const std::string& base, dfe::TRUViDFe& componente) {
  std::string p = d.chave + "|3|" + dfe::TipoAmbienteToStr(d.tpAmb);
  if (Offline(d)) {
    // A foreign id is type 3 whatever its length; CNPJ and CPF are told by theirs.
    std::string tipo;
    if (d.estrangeiro)
      tipo = "3";
    else if (d.destinatario.size() == 14)
      tipo = "1";
    else if (d.destinatario.size() == 11)
      tipo = "2";
    p += "|" + DoisDigitos(rtl::DayOf(d.dEmi)) + "|" + ValorQrCode(d.vNF) + "|" + tipo + "|" +
         d.destinatario;
    const std::string assinatura =
        componente.SSL().CalcHash(rtl::Utf8ToCp1252(p), dfe::dgstSHA1, dfe::outBase64, true);
    p += "|" + assinatura;
  }
  return ComParametroP(base) + p;
}

}  // namespace

TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode versaoQRCode, TpcnVersaoDF versaoXML) {
  if (versaoXML != ve400) return veqr000;
  return versaoQRCode == veqr000 || versaoQRCode == veqr100 ? veqr100 : versaoQRCode;
}

TNFeQRCode::TNFeQRCode(dfe::TRUViDFe& componente, const TConfiguracoesNFe& configuracoes)
    : componente_(componente), configuracoes_(configuracoes) {}

std::string TNFeQRCode::GetURLQRCode(const TNFe& nfe) const {
  TDadosQRCode d;
  d.cUF = nfe.Ide.cUF;
  d.tpAmb = nfe.Ide.tpAmb;
  d.chave = ChaveDoQRCode(nfe.infNFe.ID);
  d.estrangeiro = !rtl::Trim(nfe.Dest.idEstrangeiro).empty();
  d.destinatario = rtl::Trim(d.estrangeiro ? nfe.Dest.idEstrangeiro
                                           : LetrasEDigitosMaiusculos(nfe.Dest.CNPJCPF));
  d.dEmi = nfe.Ide.dEmi;
  d.fusoEmi = nfe.Ide.dhEmiFuso;
  d.vNF = nfe.Total.ICMSTot.vNF;
  d.vICMS = nfe.Total.ICMSTot.vICMS;
  d.digestValue = nfe.signature.DigestValue;

  const bool nfe55 = nfe.Ide.modelo == 55;
  int versao = 3;
  if (!nfe55) {
    bool ok = false;
    const TpcnVersaoQrCode v = AjustarVersaoQRCode(configuracoes_.Geral().VersaoQRCode(),
                                                   DblToVersaoDF(ok, nfe.infNFe.Versao));
    versao = v == veqr200 ? 2 : v == veqr300 ? 3 : 1;
  }
  const int idToken = versao < 3 ? IdTokenExigido(configuracoes_, versao) : 0;
  const std::string base = componente_.LerURLDeParams(
      nfe55 ? "NFe" : "NFCe", dfe::CodigoUFToUF(d.cUF), d.tpAmb, "URL-QRCode", versao);
  const std::string& csc = configuracoes_.Geral().CSC();
  switch (versao) {
    case 1:
      return TextoV1(d, base, csc, idToken, configuracoes_.WebServices().TimeZoneConf());
    case 2:
      return TextoV2(d, base, csc, idToken, 2);
    default:
      return TextoV3(d, base, componente_);
  }
}

std::string TNFeQRCode::GetURLQRCode(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente,
                                     const std::string& chaveNFe, const std::string& destinatario,
                                     rtl::TDateTime dataHoraEmissao, rtl::Currency valorTotalNF,
                                     rtl::Currency valorTotalICMS, const std::string& digestValue,
                                     double versao) const {
  TDadosQRCode d;
  d.cUF = cUF;
  d.tpAmb = tipoAmbiente;
  d.chave = ChaveDoQRCode(chaveNFe);
  d.destinatario = rtl::Trim(destinatario);
  d.dEmi = dataHoraEmissao;
  d.vNF = valorTotalNF;
  d.vICMS = valorTotalICMS;
  d.digestValue = digestValue;

  bool ok = false;
  const TpcnVersaoQrCode v =
      AjustarVersaoQRCode(configuracoes_.Geral().VersaoQRCode(), DblToVersaoDF(ok, versao));
  const int digito = v == veqr300 ? 3 : v == veqr200 ? 2 : 1;
  const int idToken = IdTokenExigido(configuracoes_, digito);
  const std::string base = componente_.LerURLDeParams("NFCe", dfe::CodigoUFToUF(cUF), tipoAmbiente,
                                                      "URL-QRCode", VersaoQrCodeToDbl(v));
  const std::string& csc = configuracoes_.Geral().CSC();
  if (digito < 2)
    return TextoV1(d, base, csc, idToken, configuracoes_.WebServices().TimeZoneConf());
  return TextoV2(d, base, csc, idToken, digito);
}

std::string TNFeQRCode::GetURLConsultaNFCe(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente,
                                           double versao) const {
  bool ok = false;
  const TpcnVersaoQrCode v =
      AjustarVersaoQRCode(configuracoes_.Geral().VersaoQRCode(), DblToVersaoDF(ok, versao));
  const bool nfce = configuracoes_.Geral().ModeloDF() == moNFCe;
  return componente_.LerURLDeParams(nfce ? "NFCe" : "NFe", dfe::CodigoUFToUF(cUF), tipoAmbiente,
                                    nfce ? "URL-ConsultaNFCe" : "URL-ConsultaNFe",
                                    VersaoQrCodeToDbl(v));
}

}  // namespace nfe
