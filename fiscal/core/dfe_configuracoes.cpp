#include "fiscal/core/dfe_configuracoes.h"

#include <cstdint>
#include <limits>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_exception.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

constexpr const char* kSecaoDFe = "DFe";
constexpr const char* kSecaoProxy = "Proxy";


std::string DecodificarBase64(const std::string& valor, const std::string& secao,
                              const std::string& ident) {
  try {
    return rtl::DecodeBase64(valor);
  } catch (const rtl::EConvertError&) {
    throw ERUViDFeException("Valor inválido na chave \"" + ident + "\" da seção \"" + secao +
                            "\" do arquivo de configuração: não é Base64");
  }
}

std::string DecifrarDoIni(const std::string& valor, const std::string& chave,
                          const std::string& secao, const std::string& ident) {
  if (valor.empty()) return "";
  return CifraXor(DecodificarBase64(valor, secao, ident), chave);
}

// An ordinal from the INI; the current value when the key holds none of the enumeration.
template <class E>
E LerOrdinal(const rtl::TMemIniFile& ini, const std::string& secao, const std::string& ident,
             E atual, E ultimo) {
  const int v = ini.ReadInteger(secao, ident, static_cast<int>(atual));
  if (v < 0 || v > static_cast<int>(ultimo)) return atual;
  return static_cast<E>(v);
}

uint32_t LerUInt32(const rtl::TMemIniFile& ini, const std::string& secao,
                   const std::string& ident, uint32_t atual) {
  const int64_t v = ini.ReadInt64(secao, ident, atual);
  if (v < 0 || v > std::numeric_limits<uint32_t>::max()) return atual;
  return static_cast<uint32_t>(v);
}

// A folder setting as kept: trimmed, '\' read as '/', with a trailing '/'; "" stays "" (the
// original's lone delimiter would be the root folder here).
std::string Pasta(const std::string& valor) {
  const std::string p = rtl::NormalizePathDelimiters(rtl::Trim(valor));
  return p.empty() ? p : rtl::IncludeTrailingPathDelimiter(p);
}

// Adds one folder level. An empty base gives a relative level, never one under the root.
void AcrescentarNivel(std::string& caminho, const std::string& nivel) {
  if (!caminho.empty() && caminho.back() != rtl::PathDelim) caminho += rtl::PathDelim;
  caminho += nivel;
}

void CriarPasta(const std::string& caminho) {
  if (caminho.empty()) return;
  if (!rtl::ForceDirectories(caminho))
    throw rtl::EFCreateError("Cannot create folder \"" + caminho + "\"");
}

struct TCombinacaoSSL {
  TSSLLib lib;
  TSSLCryptLib crypt;
  TSSLHttpLib http;
  TSSLXmlSignLib xmlSign;
};

// The named combinations, in the order in which SSLLib is recomputed.
constexpr TCombinacaoSSL kCombinacoesSSL[] = {
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libNone, cryNone, httpNone, xsNone},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};

}  // namespace

std::string CifraXor(const std::string& texto, const std::string& chave) {
  if (texto.empty() || chave.empty()) return texto;
  std::string r = texto;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const char k = chave[i % chave.size()];
    if (r[i] != k) r[i] = static_cast<char>(r[i] ^ k);
  }
  return r;
}

std::string CifrarParaIni(const std::string& segredo, const std::string& chave) {
  if (segredo.empty() || chave.empty()) return "";
  return rtl::EncodeBase64(CifraXor(segredo, chave));
}

// --- TGeralConf ---------------------------------------------------------------------------

TGeralConf::TGeralConf(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}

void TGeralConf::SetSSLLib(TSSLLib valor) {
  recalcularSSLLib_ = false;
  try {
    for (const TCombinacaoSSL& c : kCombinacoesSSL) {
      if (c.lib != valor) continue;
      SetSSLCryptLib(c.crypt);
      SetSSLHttpLib(c.http);
      SetSSLXmlSignLib(c.xmlSign);
    }
  } catch (...) {
    // The facade refused a back end: SSLLib tells what is really set.
    recalcularSSLLib_ = true;
    RecalcularSSLLib();
    throw;
  }
  recalcularSSLLib_ = true;
  sslLib_ = valor;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib valor) {
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetSSLCryptLib(valor);
  sslCryptLib_ = valor;
  if (recalcularSSLLib_) RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib valor) {
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetSSLHttpLib(valor);
  sslHttpLib_ = valor;
  if (recalcularSSLLib_) RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib valor) {
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetSSLXmlSignLib(valor);
  sslXmlSignLib_ = valor;
  if (recalcularSSLLib_) RecalcularSSLLib();
}

void TGeralConf::RecalcularSSLLib() {
  for (const TCombinacaoSSL& c : kCombinacoesSSL) {
    if (c.crypt == sslCryptLib_ && c.http == sslHttpLib_ && c.xmlSign == sslXmlSignLib_) {
      sslLib_ = c.lib;
      return;
    }
  }
  sslLib_ = libCustom;
}

int TGeralConf::FormaEmissaoCodigo() const {
  return rtl::StrToIntDef(TpEmisToStr(formaEmissao_), 0);
}

std::string TGeralConf::FormatoAlerta() const {
  for (const char* marca : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (formatoAlerta_.find(marca) != std::string::npos) return formatoAlerta_;
  return kFormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf& origem) {
  SetSSLCryptLib(origem.SSLCryptLib());
  SetSSLHttpLib(origem.SSLHttpLib());
  SetSSLXmlSignLib(origem.SSLXmlSignLib());
  SetFormaEmissao(origem.FormaEmissao());
  SetSalvar(origem.Salvar());
  SetExibirErroSchema(origem.ExibirErroSchema());
  SetFormatoAlerta(origem.FormatoAlerta());
  SetRetirarAcentos(origem.RetirarAcentos());
  SetRetirarEspacos(origem.RetirarEspacos());
  SetValidarDigest(origem.ValidarDigest());
}

void TGeralConf::GravarIni(rtl::TMemIniFile& ini) const {
  ini.WriteInteger(kSecaoDFe, "SSLCryptLib", sslCryptLib_);
  ini.WriteInteger(kSecaoDFe, "SSLHttpLib", sslHttpLib_);
  ini.WriteInteger(kSecaoDFe, "SSLXmlSignLib", sslXmlSignLib_);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteInteger(s, "FormaEmissao", formaEmissao_);
  ini.WriteBool(s, "SalvarGer", salvar_);
  ini.WriteBool(s, "ExibirErroSchema", exibirErroSchema_);
  ini.WriteString(s, "FormatoAlerta", FormatoAlerta());
  ini.WriteBool(s, "RetirarAcentos", retirarAcentos_);
  ini.WriteBool(s, "RetirarEspacos", retirarEspacos_);
  ini.WriteBool(s, "IdentarXML", identarXML_);
  ini.WriteBool(s, "ValidarDigest", validarDigest_);
}

void TGeralConf::LerIni(const rtl::TMemIniFile& ini) {
  SetSSLCryptLib(LerOrdinal(ini, kSecaoDFe, "SSLCryptLib", sslCryptLib_, cryCNGCrypt));
  SetSSLHttpLib(LerOrdinal(ini, kSecaoDFe, "SSLHttpLib", sslHttpLib_, httpIndy));
  SetSSLXmlSignLib(LerOrdinal(ini, kSecaoDFe, "SSLXmlSignLib", sslXmlSignLib_, xsLibXml2));
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  SetFormaEmissao(LerOrdinal(ini, s, "FormaEmissao", formaEmissao_, teOffLine));
  SetSalvar(ini.ReadBool(s, "SalvarGer", salvar_));
  SetExibirErroSchema(ini.ReadBool(s, "ExibirErroSchema", exibirErroSchema_));
  SetFormatoAlerta(ini.ReadString(s, "FormatoAlerta", FormatoAlerta()));
  SetRetirarAcentos(ini.ReadBool(s, "RetirarAcentos", retirarAcentos_));
  SetRetirarEspacos(ini.ReadBool(s, "RetirarEspacos", retirarEspacos_));
  SetIdentarXML(ini.ReadBool(s, "IdentarXML", identarXML_));
  SetValidarDigest(ini.ReadBool(s, "ValidarDigest", validarDigest_));
}

// --- TWebServicesConf ---------------------------------------------------------------------

TWebServicesConf::TWebServicesConf(TConfiguracoes& configuracoes)
    : configuracoes_(configuracoes) {}

void TWebServicesConf::SetUF(const std::string& valor) {
  const int codigo = UFToCodigoUF(valor);
  if (codigo < 0) return;
  uf_ = valor;
  ufCodigo_ = codigo;
}

int TWebServicesConf::AmbienteCodigo() const {
  return rtl::StrToIntDef(TpAmbToStr(ambiente_), 0);
}

void TWebServicesConf::SetProxyHost(const std::string& valor) {
  if (valor == proxyHost_) return;
  proxyHost_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetProxyHost(valor);
}

void TWebServicesConf::SetProxyPort(const std::string& valor) {
  if (valor == proxyPort_) return;
  proxyPort_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetProxyPort(valor);
}

void TWebServicesConf::SetProxyUser(const std::string& valor) {
  if (valor == proxyUser_) return;
  proxyUser_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetProxyUser(valor);
}

void TWebServicesConf::SetProxyPass(const std::string& valor) {
  if (valor == proxyPass_) return;
  proxyPass_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetProxyPass(valor);
}

void TWebServicesConf::SetTimeOut(int ms) {
  if (ms == timeOut_) return;
  timeOut_ = ms;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetTimeOut(ms);
}

void TWebServicesConf::SetTimeOutPorThread(bool valor) {
  if (valor == timeOutPorThread_) return;
  timeOutPorThread_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetTimeOutPorThread(valor);
}

void TWebServicesConf::SetSSLType(TSSLType valor) {
  if (valor == sslType_) return;
  sslType_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetSSLType(valor);
}

std::string TWebServicesConf::LerIniServicosArquivo() const {
  const std::string arquivo = rtl::Trim(configuracoes_.Arquivos().IniServicos());
  if (arquivo.empty() || !rtl::FileExists(arquivo)) return "";
  return rtl::ReadFileBytes(arquivo);
}

std::string TWebServicesConf::LerIniServicosRecurso() const {
  return rtl::Resources::Load(resourceName_);
}

void TWebServicesConf::LerParams() {
  std::string bytes = LerIniServicosArquivo();
  if (bytes.empty()) bytes = LerIniServicosRecurso();
  // A BOM would glue itself to the first section name.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  params_.SetText(rtl::DecodeAnsiFallback(bytes));
}

void TWebServicesConf::Assign(const TWebServicesConf& origem) {
  SetVisualizar(origem.Visualizar());
  SetUF(origem.UF());
  SetAmbiente(origem.Ambiente());
  SetProxyHost(origem.ProxyHost());
  SetProxyPort(origem.ProxyPort());
  SetProxyUser(origem.ProxyUser());
  SetProxyPass(origem.ProxyPass());
  SetAguardarConsultaRet(origem.AguardarConsultaRet());
  SetTentativas(origem.Tentativas());
  SetIntervaloTentativas(origem.IntervaloTentativas());
  SetAjustaAguardaConsultaRet(origem.AjustaAguardaConsultaRet());
  SetSalvar(origem.Salvar());
  SetParams(origem.Params());
  SetTimeOut(origem.TimeOut());
  SetTimeOutPorThread(origem.TimeOutPorThread());
  SetQuebradeLinha(origem.QuebradeLinha());
  timeZoneConf_.Assign(origem.TimeZoneConf());
  SetSSLType(origem.SSLType());
  SetResourceName(origem.ResourceName());
}

void TWebServicesConf::GravarIni(rtl::TMemIniFile& ini) const {
  ini.WriteString(kSecaoDFe, "UF", uf_);
  ini.WriteInteger(kSecaoDFe, "TimeZone.Modo", timeZoneConf_.ModoDeteccao());
  ini.WriteString(kSecaoDFe, "TimeZone.Str", timeZoneConf_.TimeZoneStr());

  ini.WriteString(kSecaoProxy, "Servidor", proxyHost_);
  ini.WriteString(kSecaoProxy, "Porta", proxyPort_);
  ini.WriteString(kSecaoProxy, "Usuario", proxyUser_);
  const std::string& chave = configuracoes_.ChaveCryptINI();
  ini.WriteString(kSecaoProxy, "Senha",
                  CifrarParaIni(proxyPass_, rtl::Trim(chave).empty() ? proxyHost_ : chave));

  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteInteger(s, "Ambiente", ambiente_);
  ini.WriteBool(s, "SalvarWS", salvar_);
  ini.WriteInteger(s, "Timeout", timeOut_);
  ini.WriteBool(s, "TimeoutPorThread", timeOutPorThread_);
  ini.WriteBool(s, "Visualizar", visualizar_);
  ini.WriteBool(s, "AjustaAguardaConsultaRet", ajustaAguardaConsultaRet_);
  ini.WriteInt64(s, "AguardarConsultaRet", aguardarConsultaRet_);
  ini.WriteInt64(s, "IntervaloTentativas", intervaloTentativas_);
  ini.WriteInteger(s, "Tentativas", tentativas_);
  ini.WriteInteger(s, "SSLType", sslType_);
  ini.WriteString(s, "QuebradeLinha", quebradeLinha_);
}

void TWebServicesConf::LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente) {
  SetUF(ini.ReadString(kSecaoDFe, "UF", uf_));
  timeZoneConf_.SetModoDeteccao(
      LerOrdinal(ini, kSecaoDFe, "TimeZone.Modo", timeZoneConf_.ModoDeteccao(), tzManual));
  timeZoneConf_.SetTimeZoneStr(
      ini.ReadString(kSecaoDFe, "TimeZone.Str", timeZoneConf_.TimeZoneStr()));

  SetProxyHost(ini.ReadString(kSecaoProxy, "Servidor", proxyHost_));
  SetProxyPort(ini.ReadString(kSecaoProxy, "Porta", proxyPort_));
  SetProxyUser(ini.ReadString(kSecaoProxy, "Usuario", proxyUser_));
  const std::string& chave = configuracoes_.ChaveCryptINI();
  SetProxyPass(DecifrarDoIni(ini.ReadString(kSecaoProxy, "Senha", ""),
                             rtl::Trim(chave).empty() ? proxyHost_ : chave, kSecaoProxy,
                             "Senha"));

  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  const int ambiente = ini.ReadInteger(s, "Ambiente", ambiente_);
  if (ambiente == taProducao || ambiente == taHomologacao)
    SetAmbiente(static_cast<TRUViTipoAmbiente>(ambiente));
  else if (validarAmbiente)
    throw rtl::EConvertError(rtl::IntToStr(ambiente) +
                             " não é valor válido para TRUViTipoAmbiente");
  SetSalvar(ini.ReadBool(s, "SalvarWS", salvar_));
  SetTimeOut(ini.ReadInteger(s, "Timeout", timeOut_));
  SetTimeOutPorThread(ini.ReadBool(s, "TimeoutPorThread", timeOutPorThread_));
  SetVisualizar(ini.ReadBool(s, "Visualizar", visualizar_));
  SetAjustaAguardaConsultaRet(
      ini.ReadBool(s, "AjustaAguardaConsultaRet", ajustaAguardaConsultaRet_));
  SetAguardarConsultaRet(LerUInt32(ini, s, "AguardarConsultaRet", aguardarConsultaRet_));
  SetIntervaloTentativas(LerUInt32(ini, s, "IntervaloTentativas", intervaloTentativas_));
  SetTentativas(ini.ReadInteger(s, "Tentativas", tentativas_));
  SetSSLType(LerOrdinal(ini, s, "SSLType", sslType_, LT_SSHv2));
  SetQuebradeLinha(ini.ReadString(s, "QuebradeLinha", quebradeLinha_));
}

// --- TCertificadosConf --------------------------------------------------------------------

TCertificadosConf::TCertificadosConf(TConfiguracoes& configuracoes)
    : configuracoes_(configuracoes) {}

void TCertificadosConf::SetURLPFX(const std::string& valor) {
  if (valor == urlPFX_) return;
  urlPFX_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetURLPFX(valor);
}

void TCertificadosConf::SetArquivoPFX(const std::string& valor) {
  if (valor == arquivoPFX_) return;
  arquivoPFX_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetArquivoPFX(valor);
}

void TCertificadosConf::SetDadosPFX(const std::string& valor) {
  if (valor == dadosPFX_) return;
  dadosPFX_ = valor;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetDadosPFX(valor);
}

void TCertificadosConf::SetNumeroSerie(const std::string& valor) {
  const std::string normalizado =
      rtl::Trim(rtl::UpperCase(rtl::StringReplace(valor, " ", "", rtl::rfReplaceAll)));
  if (normalizado == numeroSerie_) return;
  numeroSerie_ = normalizado;
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetNumeroSerie(normalizado);
}

std::string TCertificadosConf::Senha() const { return CifraXor(senhaCifrada_, chaveSenha_); }

void TCertificadosConf::SetSenha(const std::string& valor) {
  if (!chaveSenha_.empty() && CifraXor(valor, chaveSenha_) == senhaCifrada_) return;
  chaveSenha_ = rtl::FormatDateTime("hhnnsszzz", rtl::Now());
  senhaCifrada_ = CifraXor(valor, chaveSenha_);
  if (TDFeSSL* ssl = configuracoes_.SSL()) ssl->SetSenha(valor);
}

void TCertificadosConf::Assign(const TCertificadosConf& origem) {
  SetURLPFX(origem.URLPFX());
  SetArquivoPFX(origem.ArquivoPFX());
  SetDadosPFX(origem.DadosPFX());
  SetNumeroSerie(origem.NumeroSerie());
  SetSenha(origem.Senha());
  SetVerificarValidade(origem.VerificarValidade());
}

void TCertificadosConf::GravarIni(rtl::TMemIniFile& ini) const {
  ini.WriteString(kSecaoDFe, "URLPFX", urlPFX_);
  ini.WriteString(kSecaoDFe, "ArquivoPFX", arquivoPFX_);
  ini.WriteString(kSecaoDFe, "DadosPFX", rtl::EncodeBase64(dadosPFX_));
  ini.WriteString(kSecaoDFe, "Senha", CifrarParaIni(Senha(), configuracoes_.ChaveCryptINI()));
  ini.WriteString(kSecaoDFe, "NumeroSerie", numeroSerie_);
  ini.WriteBool(kSecaoDFe, "VerificarValidade", verificarValidade_);
}

void TCertificadosConf::LerIni(const rtl::TMemIniFile& ini) {
  SetURLPFX(ini.ReadString(kSecaoDFe, "URLPFX", urlPFX_));
  SetArquivoPFX(ini.ReadString(kSecaoDFe, "ArquivoPFX", arquivoPFX_));
  SetDadosPFX(DecodificarBase64(ini.ReadString(kSecaoDFe, "DadosPFX", ""), kSecaoDFe, "DadosPFX"));
  const std::string senha = ini.ReadString(kSecaoDFe, "Senha", "");
  const std::string& chave = configuracoes_.ChaveCryptINI();
  SetSenha(chave.empty() ? senha : DecifrarDoIni(senha, chave, kSecaoDFe, "Senha"));
  SetNumeroSerie(ini.ReadString(kSecaoDFe, "NumeroSerie", numeroSerie_));
  SetVerificarValidade(ini.ReadBool(kSecaoDFe, "VerificarValidade", verificarValidade_));
}

// --- TArquivosConf ------------------------------------------------------------------------

std::string TOrdenacaoPathItem::DisplayName() const {
  switch (Item) {
    case opCNPJ: return "CNPJ";
    case opModelo: return "Modelo";
    case opData: return "Data";
    case opLiteral: return "Literal";
    case opIE: return "IE";
    case opNenhum: break;
  }
  return "(nenhum)";
}

TArquivosConf::TArquivosConf(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}

std::string TArquivosConf::PathSalvar() const {
  if (pathSalvar_.empty() && configuracoes_.Owner()) pathSalvar_ = rtl::ProgramPath() + "Docs";
  pathSalvar_ = Pasta(pathSalvar_);
  return pathSalvar_;
}

std::string TArquivosConf::PathSchemas() const {
  if (pathSchemas_.empty() && configuracoes_.Owner())
    pathSchemas_ = rtl::ProgramPath() + "Schemas";
  pathSchemas_ = Pasta(pathSchemas_);
  return pathSchemas_;
}

std::string TArquivosConf::IniServicos() const {
  if (iniServicos_.empty() && configuracoes_.Owner())
    iniServicos_ = rtl::ProgramPath() + configuracoes_.WebServices().ResourceName() + ".ini";
  return iniServicos_;
}

void TArquivosConf::SetSepararPorMes(bool valor) {
  separarPorMes_ = valor;
  if (!valor) separarPorDia_ = false;
}

void TArquivosConf::SetSepararPorDia(bool valor) {
  separarPorDia_ = valor;
  if (valor) separarPorMes_ = true;
}

std::string TArquivosConf::GetPath(const std::string& aPath, const std::string& aLiteral,
                                   const std::string& cnpj, const std::string& ie,
                                   rtl::TDateTime data, const std::string& modeloDescr) {
  std::string caminho = aPath.empty() ? PathSalvar() : aPath;

  if (ordenacaoPath_.Empty()) {
    if (separarPorCNPJ_) ordenacaoPath_.New().Item = opCNPJ;
    if (separarPorIE_) ordenacaoPath_.New().Item = opIE;
    if (separarPorModelo_) ordenacaoPath_.New().Item = opModelo;
    if (separarPorAno_ || separarPorMes_ || separarPorDia_) ordenacaoPath_.New().Item = opData;
    if (adicionarLiteral_) ordenacaoPath_.New().Item = opLiteral;
  }

  TRUViDFe* owner = configuracoes_.Owner();
  for (int i = 0; i < ordenacaoPath_.Count(); ++i) {
    switch (ordenacaoPath_.Items(static_cast<std::size_t>(i)).Item) {
      case opCNPJ: {
        std::string documento = rtl::UpperCase(rtl::OnlyAlphaNum(cnpj));
        // Only a certificate already loaded: building a folder never loads or downloads one.
        TDFeSSL* ssl = configuracoes_.SSL();
        if (documento.empty() && ssl && ssl->CertificadoLido())
          documento = rtl::UpperCase(rtl::OnlyAlphaNum(ssl->CertCNPJ()));
        if (!documento.empty()) AcrescentarNivel(caminho, documento);
        break;
      }
      case opModelo: {
        std::string modelo = modeloDescr;
        if (modelo.empty() && owner) modelo = owner->GetNomeModeloDFe();
        AcrescentarNivel(caminho, modelo);
        break;
      }
      case opData: {
        int ano = 0, mes = 0, dia = 0;
        rtl::DecodeDate(data == 0 ? rtl::Date() : data, ano, mes, dia);
        if (separarPorAno_) AcrescentarNivel(caminho, rtl::IntToStrZero(ano, 4));
        if (separarPorMes_) {
          AcrescentarNivel(caminho, separarPorAno_
                                        ? rtl::IntToStrZero(mes, 2)
                                        : rtl::IntToStrZero(ano, 4) + rtl::IntToStrZero(mes, 2));
          if (separarPorDia_) AcrescentarNivel(caminho, rtl::IntToStrZero(dia, 2));
        }
        break;
      }
      case opLiteral:
        if (!aLiteral.empty() && !rtl::EndsStr(aLiteral, caminho))
          AcrescentarNivel(caminho, aLiteral);
        break;
      case opIE: {
        const std::string digitos = rtl::OnlyNumber(ie);
        if (!digitos.empty()) AcrescentarNivel(caminho, digitos);
        break;
      }
      case opNenhum:
        break;
    }
  }
  CriarPasta(caminho);
  return caminho;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& cnpj,
                                           const std::string& ie, rtl::TDateTime data) {
  if (downloadDFe_.PathDownload.empty()) downloadDFe_.PathDownload = PathSalvar();
  std::string base = downloadDFe_.PathDownload;
  if (downloadDFe_.SepararPorNome && !xNome.empty())
    AcrescentarNivel(base, rtl::OnlyAlphaNum(xNome));
  return GetPath(base, "Down", cnpj, ie, data, "");
}

std::string TArquivosConf::GetPathDownloadEvento(RODAdUzodOrurov tipoEvento,
                                                 const std::string& xNome,
                                                 const std::string& cnpj, const std::string& ie,
                                                 rtl::TDateTime data) {
  if (downloadDFe_.PathDownload.empty()) downloadDFe_.PathDownload = PathSalvar();
  std::string base = downloadDFe_.PathDownload;
  if (downloadDFe_.SepararPorNome && !xNome.empty())
    AcrescentarNivel(base, rtl::OnlyAlphaNum(xNome));
  std::string caminho = GetPath(base, "Evento", cnpj, ie, data, "");
  if (adicionarLiteral_) AcrescentarNivel(caminho, TpEventoToNome(tipoEvento));
  CriarPasta(caminho);
  return caminho;
}

void TArquivosConf::Assign(const TArquivosConf& origem) {
  SetPathSalvar(origem.PathSalvar());
  SetPathSchemas(origem.PathSchemas());
  SetIniServicos(origem.IniServicos());
  SetSalvar(origem.Salvar());
  SetAdicionarLiteral(origem.AdicionarLiteral());
  SetSepararPorCNPJ(origem.SepararPorCNPJ());
  SetSepararPorIE(origem.SepararPorIE());
  SetSepararPorModelo(origem.SepararPorModelo());
  SetSepararPorAno(origem.SepararPorAno());
  SetSepararPorMes(origem.SepararPorMes());
  SetSepararPorDia(origem.SepararPorDia());
  downloadDFe_ = origem.DownloadDFe();
  ordenacaoPath_ = origem.OrdenacaoPath();
}

void TArquivosConf::GravarIni(rtl::TMemIniFile& ini) const {
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteString(s, "PathSalvar", PathSalvar());
  ini.WriteString(s, "PathSchemas", PathSchemas());
  ini.WriteString(s, "IniServicos", IniServicos());
  ini.WriteBool(s, "SalvarArq", salvar_);
  ini.WriteBool(s, "AdicionarLiteral", adicionarLiteral_);
  ini.WriteBool(s, "SepararPorCNPJ", separarPorCNPJ_);
  ini.WriteBool(s, "SepararPorIE", separarPorIE_);
  ini.WriteBool(s, "SepararPorModelo", separarPorModelo_);
  ini.WriteBool(s, "SepararPorAno", separarPorAno_);
  ini.WriteBool(s, "SepararPorMes", separarPorMes_);
  ini.WriteBool(s, "SepararPorDia", separarPorDia_);
  ini.WriteString(s, "Download.PathDownload", downloadDFe_.PathDownload);
  ini.WriteBool(s, "Download.SepararPorNome", downloadDFe_.SepararPorNome);
}

void TArquivosConf::LerIni(const rtl::TMemIniFile& ini) {
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  SetPathSalvar(ini.ReadString(s, "PathSalvar", PathSalvar()));
  SetPathSchemas(ini.ReadString(s, "PathSchemas", PathSchemas()));
  SetIniServicos(ini.ReadString(s, "IniServicos", IniServicos()));
  SetSalvar(ini.ReadBool(s, "SalvarArq", salvar_));
  SetAdicionarLiteral(ini.ReadBool(s, "AdicionarLiteral", adicionarLiteral_));
  SetSepararPorCNPJ(ini.ReadBool(s, "SepararPorCNPJ", separarPorCNPJ_));
  SetSepararPorIE(ini.ReadBool(s, "SepararPorIE", separarPorIE_));
  SetSepararPorModelo(ini.ReadBool(s, "SepararPorModelo", separarPorModelo_));
  SetSepararPorAno(ini.ReadBool(s, "SepararPorAno", separarPorAno_));
  SetSepararPorMes(ini.ReadBool(s, "SepararPorMes", separarPorMes_));
  SetSepararPorDia(ini.ReadBool(s, "SepararPorDia", separarPorDia_));
  downloadDFe_.PathDownload = ini.ReadString(s, "Download.PathDownload", downloadDFe_.PathDownload);
  downloadDFe_.SepararPorNome =
      ini.ReadBool(s, "Download.SepararPorNome", downloadDFe_.SepararPorNome);
}

// --- TRespTecConf -------------------------------------------------------------------------

TRespTecConf::TRespTecConf(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}

void TRespTecConf::Assign(const TRespTecConf& origem) {
  SetIdCSRT(origem.IdCSRT());
  SetCSRT(origem.CSRT());
}

void TRespTecConf::GravarIni(rtl::TMemIniFile& ini) const {
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteInteger(s, "IdCSRT", idCSRT_);
  ini.WriteString(s, "CSRT", CifrarParaIni(csrt_, configuracoes_.ChaveCryptINI()));
}

void TRespTecConf::LerIni(const rtl::TMemIniFile& ini) {
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  SetIdCSRT(ini.ReadInteger(s, "IdCSRT", idCSRT_));
  const std::string csrt = ini.ReadString(s, "CSRT", "");
  const std::string& chave = configuracoes_.ChaveCryptINI();
  SetCSRT(chave.empty() ? csrt : DecifrarDoIni(csrt, chave, s, "CSRT"));
}

// --- TConfiguracoes -----------------------------------------------------------------------

namespace {

template <class T, class F>
std::unique_ptr<T> CriarGrupo(const F& fabrica, TConfiguracoes& configuracoes) {
  std::unique_ptr<T> grupo = fabrica ? fabrica(configuracoes) : nullptr;
  return grupo ? std::move(grupo) : std::make_unique<T>(configuracoes);
}

}  // namespace

TConfiguracoes::TConfiguracoes(TRUViDFe* owner, const std::string& sessaoIni)
    : TConfiguracoes(owner, sessaoIni, TFabricasConf{}) {}

TConfiguracoes::TConfiguracoes(TRUViDFe* owner, const std::string& sessaoIni,
                               const TFabricasConf& fabricas)
    : owner_(owner), sessaoIni_(sessaoIni) {
  geral_ = CriarGrupo<TGeralConf>(fabricas.Geral, *this);
  webServices_ = CriarGrupo<TWebServicesConf>(fabricas.WebServices, *this);
  certificados_ = CriarGrupo<TCertificadosConf>(fabricas.Certificados, *this);
  arquivos_ = CriarGrupo<TArquivosConf>(fabricas.Arquivos, *this);
  respTec_ = CriarGrupo<TRespTecConf>(fabricas.RespTec, *this);
}

TConfiguracoes::~TConfiguracoes() = default;

TDFeSSL* TConfiguracoes::SSL() const { return owner_ ? owner_->SSLSeCriado() : nullptr; }

void TConfiguracoes::Assign(const TConfiguracoes& origem) {
  geral_->Assign(origem.Geral());
  webServices_->Assign(origem.WebServices());
  certificados_->Assign(origem.Certificados());
  arquivos_->Assign(origem.Arquivos());
  respTec_->Assign(origem.RespTec());
}

void TConfiguracoes::GravarIni(rtl::TMemIniFile& ini) const {
  geral_->GravarIni(ini);
  webServices_->GravarIni(ini);
  certificados_->GravarIni(ini);
  arquivos_->GravarIni(ini);
  respTec_->GravarIni(ini);
}

void TConfiguracoes::LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente) {
  geral_->LerIni(ini);
  webServices_->LerIni(ini, validarAmbiente);
  certificados_->LerIni(ini);
  arquivos_->LerIni(ini);
  respTec_->LerIni(ini);
}

void TConfiguracoes::LerParams(const std::string& nomeArqParams) {
  if (!rtl::FileExists(nomeArqParams))
    throw ERUViDFeException("Arquivo de Parâmetro não encontrado: " + nomeArqParams);
  webServices_->Params().LoadFromFile(nomeArqParams);
}

void LancarAvisosIni(const std::vector<std::string>& avisos) {
  if (avisos.empty()) return;
  std::string mensagem;
  for (const std::string& aviso : avisos) mensagem += (mensagem.empty() ? "" : "\n") + aviso;
  throw rtl::EConvertError(mensagem);
}

}  // namespace dfe
