#include "fiscal/nfse/provider/nfsex_web_services_response.h"

#include <cstdlib>
#include <string>

#include "fiscal/nfse/nfsex_exception.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace nfse {

bool TNFSeCancelamento::Cancelada() const {
  return DataHora > 0 && !rtl::Trim(Motivo).empty();
}

void TNFSeWebserviceResponse::Clear() {
  for (std::string* texto :
       {&Situacao, &DescSituacao, &NumeroLote, &NumeroNota, &SerieNota, &idNota, &idRps, &Link,
        &Protocolo, &NumeroRps, &SerieRps, &idEvento, &HtmlRetorno, &EnvelopeEnvio,
        &EnvelopeRetorno, &ArquivoEnvio, &ArquivoRetorno})
    texto->clear();
  Sucesso = false;
  SucessoCanc = false;
  Data = 0;
  DataCanc = 0;
  tpEvento = teCancelamento;
  nSeqEvento = 0;
  Erros.Clear();
  Alertas.Clear();
  Resumos.Clear();
}

void TNFSeEmiteResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  MaxRps = 0;
  MinRps = 0;
  ModoEnvio = meLoteAssincrono;
  CodigoVerificacao.clear();
  NomeArq.clear();
}

void TNFSeConsultaSituacaoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  tpEvento = teNenhum;
}

void TNFSeConsultaLoteRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodigoVerificacao.clear();
}

void TNFSeConsultaNFSeporRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  NumeroRps.clear();
  SerieRps.clear();
  TipoRps.clear();
  CodigoVerificacao.clear();
  NumNotaSubstituidora.clear();
  CNPJCPFTomador.clear();
  Cancelamento = TNFSeCancelamento{};
  InfConsultaNFSe = TInfConsultaNFSe{};
}

void TNFSeConsultaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  InfConsultaNFSe = TInfConsultaNFSe{};
  Metodo = tmConsultarNFSe;
}

void TNFSeConsultaLinkNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = tmConsultarLinkNFSe;
  InfConsultaLinkNFSe = TInfConsultaLinkNFSe{};
}

void TNFSeCancelaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  InfCancelamento = TInfCancelamento{};
  RetCancelamento = TRetCancelamento{};
}

void TNFSeGerarTokenResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = 0;
}

void TNFSeEnviarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = 0;
}

void TNFSeConsultarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  ChaveNFSe.clear();
  tpEvento = teNenhum;
  nSeqEvento = 0;
}

void TNFSeConsultarDFeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  NSU = -1;
  ChaveNFSe.clear();
  Cnpj.clear();
}

void TNFSeConsultarParamResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  tpParamMunic = pmConvenio;
  CodigoMunicipio = 0;
  CodigoServico.clear();
  Competencia = 0;
  NumeroBeneficio.clear();
  Parametros.Clear();
}

void TNFSeConsultarSeqRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodCid.clear();
  IMPrestador.clear();
  CPFCNPJRemetente.clear();
  NroUltimoRps = 0;
}

void TNFSeObterDANFSEResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = tmObterDANFSE;
  ChaveNFSe.clear();
}


// ---- Request data from INI ----------------------------------------------------------------

namespace {

bool HexDigito(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// INI text, or the INI file so named.
void CarregarIniWebServicesResponse(const std::string& aIniStr, rtl::TMemIniFile& ini) {
  if (aIniStr.find('[') != std::string::npos && aIniStr.find(']') != std::string::npos &&
      aIniStr.find('=') != std::string::npos) {
    std::string texto;
    texto.reserve(aIniStr.size());
    for (size_t i = 0; i < aIniStr.size(); ++i) {
      if (aIniStr[i] == '\\' && i + 3 < aIniStr.size() + 0 && aIniStr[i + 1] == 'x' &&
          HexDigito(aIniStr[i + 2]) && HexDigito(aIniStr[i + 3])) {
        texto += static_cast<char>(std::stoi(aIniStr.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        texto += aIniStr[i];
      }
    }
    ini.SetText(texto);
    return;
  }
  const std::string t = rtl::Trim(aIniStr);
  const bool entre = [&](char a, char b) {
    return t.size() >= 2 && t.front() == a && t.back() == b;
  }('{', '}') || (t.size() >= 2 && t.front() == '[' && t.back() == ']');
  if ((aIniStr.find('<') != std::string::npos && aIniStr.find('>') != std::string::npos) ||
      entre || aIniStr.empty() || aIniStr.size() >= 255)
    throw ERUViNFSeException("String INI informada não é válida.");
  if (!rtl::FileExists(aIniStr))
    throw ERUViNFSeException("Arquivo: " + aIniStr + " não encontrado.");
  ini.SetText(rtl::ReadFileBytes(aIniStr));
}

// A date given as text: "0" or empty is none; "/", "-" and "." separate day, month and year.
rtl::TDateTime DataDeTexto(const rtl::TMemIniFile& ini, const std::string& secao,
                           const std::string& chave) {
  const std::string t = rtl::Trim(ini.ReadString(secao, chave, "0"));
  if (t.empty() || t == "0") return 0;
  std::string d = t;
  for (char& c : d)
    if (c == '-' || c == '.') c = '/';
  rtl::TFormatSettings fs = rtl::DefaultFormatSettings();
  fs.DateSeparator = '/';
  return rtl::StrToDate(d, fs);
}

rtl::TDateTime DataIni(const rtl::TMemIniFile& ini, const std::string& secao,
                       const std::string& chave) {
  return rtl::StrToDateTimeDef(rtl::Trim(ini.ReadString(secao, chave, "")), 0);
}

// "." and "," both mark decimals; all but the last are dropped.
double DecimalWebServicesResponse(const std::string& texto) {
  std::string t = rtl::Trim(texto);
  const size_t ultimo = t.find_last_of(".,");
  std::string s;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '.' || t[i] == ',') {
      if (i == ultimo) s += '.';
      continue;
    }
    s += t[i];
  }
  char* fim = nullptr;
  const double v = std::strtod(s.c_str(), &fim);
  return (s.empty() || fim == nullptr || *fim != '\0') ? 0 : v;
}

template <class E, size_t N>
E Codigo(const std::string& texto, const char* const (&codigos)[N], const E (&valores)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (rtl::SameText(texto, codigos[i])) return valores[i];
  return valores[0];
}

}  // namespace

bool TInfConsultaNFSe::LerFromIni(const std::string& aIniStr) {
  rtl::TMemIniFile ini;
  CarregarIniWebServicesResponse(aIniStr, ini);
  const std::string s = "ConsultarNFSe";
  const auto txt = [&](const char* k) { return ini.ReadString(s, k, ""); };
  static const char* const kConsulta[] = {"1", "2", "3", "4", "5", "6", "7"};
  static const TtpConsulta kConsultaV[] = {tcPorNumero, tcPorFaixa, tcPorPeriodo,
                                           tcServicoPrestado, tcServicoTomado,
                                           tcPorCodigoVerificacao, tcPorChave};
  tpConsulta = Codigo(ini.ReadString(s, "tpConsulta", "1"), kConsulta, kConsultaV);
  static const char* const kPeriodo[] = {"1", "2"};
  static const TtpPeriodo kPeriodoV[] = {tpEmissao, tpCompetencia};
  tpPeriodo = Codigo(ini.ReadString(s, "tpPeriodo", "1"), kPeriodo, kPeriodoV);
  static const char* const kRetorno[] = {"XML", "PDF"};
  static const TtpRetorno kRetornoV[] = {trXml, trPDF};
  tpRetorno = Codigo(ini.ReadString(s, "tpRetorno", "XML"), kRetorno, kRetornoV);
  NumeroIniNFSe = txt("NumeroIniNFSe");
  NumeroFinNFSe = txt("NumeroFinNFSe");
  SerieNFSe = txt("SerieNFSe");
  NumeroLote = txt("NumeroLote");
  DataInicial = DataDeTexto(ini, s, "DataInicial");
  DataFinal = DataDeTexto(ini, s, "DataFinal");
  CNPJPrestador = txt("CNPJPrestador");
  IMPrestador = txt("IMPrestador");
  CNPJTomador = txt("CNPJTomador");
  IMTomador = txt("IMTomador");
  CNPJInter = txt("CNPJInter");
  IMInter = txt("IMInter");
  RazaoInter = txt("RazaoInter");
  CadEconomico = txt("CadEconomico");
  CodServ = txt("CodServ");
  CodVerificacao = txt("CodVerificacao");
  ChaveNFSe = txt("ChaveNFSe");
  Pagina = ini.ReadInteger(s, "Pagina", 1);
  NumeroRps = txt("NumeroRps");
  DataRecibo = DataDeTexto(ini, s, "DataRecibo");
  return true;
}

bool TInfConsultaLinkNFSe::LerFromIni(const std::string& aIniStr) {
  rtl::TMemIniFile ini;
  CarregarIniWebServicesResponse(aIniStr, ini);
  const std::string s = "ConsultarLinkNFSe";
  Competencia = DataIni(ini, s, "Competencia");
  DtEmissao = DataIni(ini, s, "DtEmissao");
  NumeroRps = ini.ReadInteger(s, "NumeroRps", 0);
  NumeroNFSe = ini.ReadString(s, "NumeroNFSe", "");
  SerieNFSe = ini.ReadString(s, "SerieNFSe", "");
  SerieRps = ini.ReadString(s, "SerieRps", "");
  TipoRps = ini.ReadString(s, "TipoRps", "");
  CnpjCpfToma = ini.ReadString(s, "CnpjCpfToma", "");
  Pagina = ini.ReadInteger(s, "Pagina", 0);
  return true;
}

bool TInfCancelamento::LerFromIni(const std::string& aIniStr) {
  rtl::TMemIniFile ini;
  CarregarIniWebServicesResponse(aIniStr, ini);
  const std::string s = "CancelarNFSe";
  const auto txt = [&](const char* k) { return ini.ReadString(s, k, ""); };
  NumeroNFSe = txt("NumeroNFSe");
  SerieNFSe = txt("SerieNFSe");
  ChaveNFSe = txt("ChaveNFSe");
  DataEmissaoNFSe = DataIni(ini, s, "DataEmissaoNFSe");
  CodCancelamento = txt("CodCancelamento");
  MotCancelamento = txt("MotCancelamento");
  NumeroLote = txt("NumeroLote");
  NumeroRps = ini.ReadInteger(s, "NumeroRps", 0);
  SerieRps = txt("SerieRps");
  ValorNFSe = DecimalWebServicesResponse(txt("ValorNFSe"));
  CodVerificacao = txt("CodVerificacao");
  email = txt("email");
  NumeroNFSeSubst = txt("NumeroNFSeSubst");
  SerieNFSeSubst = txt("SerieNFSeSubst");
  CodServ = txt("CodServ");
  CodMunicipio = ini.ReadInteger(s, "CodMunicipio", 0);
  CNPJCPFTomador = txt("CNPJCPFTomador");
  return true;
}

bool TInfEvento::LerFromIni(const std::string& aIniStr) {
  rtl::TMemIniFile ini;
  CarregarIniWebServicesResponse(aIniStr, ini);
  const std::string s = "Evento";
  TpedRegEvento& p = pedRegEvento;
  p.tpAmb = ini.ReadInteger(s, "tpAmb", 0);
  p.verAplic = ini.ReadString(s, "verAplic", "");
  p.dhEvento = DataIni(ini, s, "dhEvento");
  p.chNFSe = ini.ReadString(s, "chNFSe", "");
  p.nPedRegEvento = ini.ReadInteger(s, "nPedRegEvento", 0);
  bool ok = false;
  p.tpEvento = StrTotpEvento(ok, ini.ReadString(s, "tpEvento", "e101101"));
  p.cMotivo = ini.ReadInteger(s, "cMotivo", 0);
  p.xMotivo = ini.ReadString(s, "xMotivo", "");
  p.chSubstituta = ini.ReadString(s, "chSubstituta", "");
  return true;
}

}  // namespace nfse
