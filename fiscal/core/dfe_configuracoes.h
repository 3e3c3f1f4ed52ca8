// The configuration of a fiscal-document component: one TConfiguracoes owning five groups
// (general, web services, certificates, files, responsible technician). It belongs to its
// component (TRUViDFe, the owner) or stands alone (no owner). With an owner, every setting
// the SSL facade uses is passed to the owner's facade as it is written, so a change takes
// effect at once; without one, settings are only stored. GravarIni/LerIni keep the whole
// configuration in an INI (sections "DFe", "Proxy" and SessaoIni): enumerations as
// ordinals, Booleans as "1"/"0", secrets never in clear (see TConfiguracoes::GravarIni).
// Objects belong to the owner's thread; no locking.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_ssl.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"
#include "platform/rtl/string_list.h"

namespace rtl {
class TMemIniFile;
}

namespace dfe {

// The byte-wise exclusive or of the secrets kept in a configuration INI: the key is repeated
// along the text and a byte equal to its key byte is left as it is (so no byte becomes zero).
// Applied twice it gives the text back; an empty key or text leaves the text unchanged.
std::string CifraXor(const std::string& texto, const std::string& chave);
// A secret as the INI keeps it (CifraXor, then Base64); "" when there is no key, so a secret
// is never written in clear.
std::string CifrarParaIni(const std::string& segredo, const std::string& chave);

class TRUViDFe;
class TConfiguracoes;

// The default pattern of the writers' field alerts.
inline constexpr const char* kFormatoAlertaPadrao =
    "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

// --- General ------------------------------------------------------------------------------

class TGeralConf {
public:
  explicit TGeralConf(TConfiguracoes& configuracoes);
  virtual ~TGeralConf() = default;
  TGeralConf(const TGeralConf&) = delete;
  TGeralConf& operator=(const TGeralConf&) = delete;

  // A named combination of the three back ends: libOpenSSL (cryOpenSSL, httpOpenSSL,
  // xsLibXml2), libWinCrypt (cryWinCrypt, httpWinHttp, xsLibXml2), libCapicom (cryCapicom,
  // httpWinINet, xsMsXmlCapicom), libCapicomDelphiSoap (cryCapicom, httpIndy,
  // xsMsXmlCapicom), libNone (all none). Setting it sets the three through their setters
  // (libCustom leaves them); setting one of them recomputes it (libCustom when no row fits).
  TSSLLib SSLLib() const { return sslLib_; }
  void SetSSLLib(TSSLLib valor);
  // Each is handed to the owner's facade first, so a choice the facade refuses raises its
  // ERUViDFeException and changes nothing here.
  TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
  void SetSSLCryptLib(TSSLCryptLib valor);
  TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
  void SetSSLHttpLib(TSSLHttpLib valor);
  TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
  void SetSSLXmlSignLib(TSSLXmlSignLib valor);

  // Emission type of new documents; default teNormal.
  TRUViTipoEmissao FormaEmissao() const { return formaEmissao_; }
  void SetFormaEmissao(TRUViTipoEmissao valor) { formaEmissao_ = valor; }
  // The tpEmis code of FormaEmissao (1 for teNormal).
  int FormaEmissaoCodigo() const;
  // Save each exchange's request and reply messages as XML files; default true.
  bool Salvar() const { return salvar_; }
  void SetSalvar(bool valor) { salvar_ = valor; }
  bool ExibirErroSchema() const { return exibirErroSchema_; }  // default true
  void SetExibirErroSchema(bool valor) { exibirErroSchema_ = valor; }
  // The stored pattern when it holds one of %TAGNIVEL%, %TAG%, %ID%, %MSG%, %DESCRICAO%;
  // otherwise kFormatoAlertaPadrao.
  std::string FormatoAlerta() const;
  void SetFormatoAlerta(const std::string& valor) { formatoAlerta_ = valor; }
  bool RetirarAcentos() const { return retirarAcentos_; }  // default true
  void SetRetirarAcentos(bool valor) { retirarAcentos_ = valor; }
  bool RetirarEspacos() const { return retirarEspacos_; }  // default true
  void SetRetirarEspacos(bool valor) { retirarEspacos_ = valor; }
  bool IdentarXML() const { return identarXML_; }  // default false
  void SetIdentarXML(bool valor) { identarXML_ = valor; }
  // Compare a loaded document's digest with its protocol's; default true.
  bool ValidarDigest() const { return validarDigest_; }
  void SetValidarDigest(bool valor) { validarDigest_ = valor; }

  // Copies every setting but IdentarXML through the setters (SSLLib follows the three).
  virtual void Assign(const TGeralConf& origem);
  virtual void GravarIni(rtl::TMemIniFile& ini) const;
  virtual void LerIni(const rtl::TMemIniFile& ini);

protected:
  TConfiguracoes& configuracoes_;

private:
  void RecalcularSSLLib();

  TSSLLib sslLib_ = libNone;
  TSSLCryptLib sslCryptLib_ = cryNone;
  TSSLHttpLib sslHttpLib_ = httpNone;
  TSSLXmlSignLib sslXmlSignLib_ = xsNone;
  bool recalcularSSLLib_ = true;  // off while SetSSLLib sets the three
  TRUViTipoEmissao formaEmissao_ = teNormal;
  bool salvar_ = true;
  bool exibirErroSchema_ = true;
  std::string formatoAlerta_ = kFormatoAlertaPadrao;
  bool retirarAcentos_ = true;
  bool retirarEspacos_ = true;
  bool identarXML_ = false;
  bool validarDigest_ = true;
};

// --- Web services -------------------------------------------------------------------------

class TWebServicesConf {
public:
  explicit TWebServicesConf(TConfiguracoes& configuracoes);
  virtual ~TWebServicesConf() = default;
  TWebServicesConf(const TWebServicesConf&) = delete;
  TWebServicesConf& operator=(const TWebServicesConf&) = delete;

  // Show a web service's log message in a box when no log handler took it; default false.
  bool Visualizar() const { return visualizar_; }
  void SetVisualizar(bool valor) { visualizar_ = valor; }
  // The issuer's state; default "SP". Only one of the 27 upper-case abbreviations is taken
  // (UFCodigo becomes its IBGE code); any other text is ignored.
  const std::string& UF() const { return uf_; }
  void SetUF(const std::string& valor);
  int UFCodigo() const { return ufCodigo_; }  // default 35
  TRUViTipoAmbiente Ambiente() const { return ambiente_; }  // default taHomologacao
  void SetAmbiente(TRUViTipoAmbiente valor) { ambiente_ = valor; }
  // The tpAmb code: 1 production, 2 homologation.
  int AmbienteCodigo() const;

  // HTTP proxy, mirrored when changed; default empty.
  const std::string& ProxyHost() const { return proxyHost_; }
  void SetProxyHost(const std::string& valor);
  const std::string& ProxyPort() const { return proxyPort_; }
  void SetProxyPort(const std::string& valor);
  const std::string& ProxyUser() const { return proxyUser_; }
  void SetProxyUser(const std::string& valor);
  const std::string& ProxyPass() const { return proxyPass_; }
  void SetProxyPass(const std::string& valor);

  // Wait before a batch-result query, in ms; default 0.
  uint32_t AguardarConsultaRet() const { return aguardarConsultaRet_; }
  void SetAguardarConsultaRet(uint32_t ms) { aguardarConsultaRet_ = ms; }
  // Attempts of a batch-result query; default 5, and values below 1 become 5.
  int Tentativas() const { return tentativas_; }
  void SetTentativas(int valor) { tentativas_ = valor < 1 ? 5 : valor; }
  // Interval between those attempts, in ms; default 1000, and values up to 1000 become 1000.
  uint32_t IntervaloTentativas() const { return intervaloTentativas_; }
  void SetIntervaloTentativas(uint32_t ms) { intervaloTentativas_ = ms <= 1000 ? 1000 : ms; }
  bool AjustaAguardaConsultaRet() const { return ajustaAguardaConsultaRet_; }  // default false
  void SetAjustaAguardaConsultaRet(bool valor) { ajustaAguardaConsultaRet_ = valor; }
  // Save the SOAP envelopes of each exchange; default false.
  bool Salvar() const { return salvar_; }
  void SetSalvar(bool valor) { salvar_ = valor; }
  // The services INI text (see TRUViDFe); empty until loaded.
  rtl::TStringList& Params() { return params_; }
  const rtl::TStringList& Params() const { return params_; }
  void SetParams(const rtl::TStringList& valor) { params_.Assign(valor); }
  // HTTP time-out in ms, covering the whole exchange; default 5000. Mirrored when changed.
  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int ms);
  // Run each exchange on a worker the time-out can abandon; default false. Mirrored.
  bool TimeOutPorThread() const { return timeOutPorThread_; }
  void SetTimeOutPorThread(bool valor);
  // Stands for a line break in the documents' texts; default "|".
  const std::string& QuebradeLinha() const { return quebradeLinha_; }
  void SetQuebradeLinha(const std::string& valor) { quebradeLinha_ = valor; }
  // Mode and offset of the dates written in documents; default tzSistema.
  TTimeZoneConf& TimeZoneConf() { return timeZoneConf_; }
  const TTimeZoneConf& TimeZoneConf() const { return timeZoneConf_; }
  // TLS protocol of the HTTPS exchanges; default LT_TLSv1_2. Mirrored when changed.
  TSSLType SSLType() const { return sslType_; }
  void SetSSLType(TSSLType valor);
  // Name of the built-in services INI resource and of its default file; default
  // "RUViServicos". Document configurations set their own in their constructors.
  const std::string& ResourceName() const { return resourceName_; }
  void SetResourceName(const std::string& valor) { resourceName_ = valor; }

  // The bytes of the file named by the trimmed Arquivos().IniServicos() when it exists,
  // otherwise "". A file that cannot be read raises rtl::EFOpenError.
  virtual std::string LerIniServicosArquivo() const;
  // The bytes of the compiled-in resource named ResourceName(); rtl::EResourceNotFound when
  // there is none.
  virtual std::string LerIniServicosRecurso() const;
  // Params() becomes the file's text when not empty, else the resource's; invalid UTF-8 is
  // read as Windows-1252.
  virtual void LerParams();

  virtual void Assign(const TWebServicesConf& origem);
  virtual void GravarIni(rtl::TMemIniFile& ini) const;
  // "Ambiente" other than 0 or 1: with validarAmbiente raises rtl::EConvertError
  // "<value> não é valor válido para TRUViTipoAmbiente"; without, it is ignored. The
  // proxy password is read from its scrambled form (see TConfiguracoes::GravarIni).
  virtual void LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente);

protected:
  TConfiguracoes& configuracoes_;

private:
  bool visualizar_ = false;
  std::string uf_ = "SP";
  int ufCodigo_ = 35;
  TRUViTipoAmbiente ambiente_ = taHomologacao;
  std::string proxyHost_, proxyPort_, proxyUser_, proxyPass_;
  uint32_t aguardarConsultaRet_ = 0;
  int tentativas_ = 5;
  uint32_t intervaloTentativas_ = 1000;
  bool ajustaAguardaConsultaRet_ = false;
  bool salvar_ = false;
  rtl::TStringList params_;
  int timeOut_ = 5000;
  bool timeOutPorThread_ = false;
  std::string quebradeLinha_ = "|";
  TTimeZoneConf timeZoneConf_;
  TSSLType sslType_ = LT_TLSv1_2;
  std::string resourceName_ = "RUViServicos";
};

// --- Certificates -------------------------------------------------------------------------

class TCertificadosConf {
public:
  explicit TCertificadosConf(TConfiguracoes& configuracoes);
  virtual ~TCertificadosConf() = default;
  TCertificadosConf(const TCertificadosConf&) = delete;
  TCertificadosConf& operator=(const TCertificadosConf&) = delete;

  // Certificate sources, mirrored when changed; default empty.
  const std::string& URLPFX() const { return urlPFX_; }
  void SetURLPFX(const std::string& valor);
  const std::string& ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const std::string& valor);
  const std::string& DadosPFX() const { return dadosPFX_; }  // the PFX bytes
  void SetDadosPFX(const std::string& valor);
  // Stored without blanks, upper case, trimmed.
  const std::string& NumeroSerie() const { return numeroSerie_; }
  void SetNumeroSerie(const std::string& valor);
  // The plain password. It is held only scrambled with a nine-digit key taken from the
  // clock at each new password; the plain one is mirrored.
  std::string Senha() const;
  void SetSenha(const std::string& valor);
  // Refuse an expired certificate; default true.
  bool VerificarValidade() const { return verificarValidade_; }
  void SetVerificarValidade(bool valor) { verificarValidade_ = valor; }

  virtual void Assign(const TCertificadosConf& origem);
  virtual void GravarIni(rtl::TMemIniFile& ini) const;
  virtual void LerIni(const rtl::TMemIniFile& ini);

protected:
  TConfiguracoes& configuracoes_;

private:
  std::string urlPFX_, arquivoPFX_, dadosPFX_, numeroSerie_;
  std::string senhaCifrada_, chaveSenha_;
  bool verificarValidade_ = true;
};

// --- Files --------------------------------------------------------------------------------

// Levels of the folder of a saved document.
enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

struct TOrdenacaoPathItem {
  TTagOrdenacaoPath Item = opNenhum;
  // "(nenhum)", "CNPJ", "Modelo", "Data", "Literal", "IE".
  std::string DisplayName() const;
};
using TOrdenacaoPath = rtl::TOwnedCollection<TOrdenacaoPathItem>;

// Folder settings of downloaded documents.
struct TDownloadConf {
  std::string PathDownload;  // "" means PathSalvar, taken at the first download folder
  bool SepararPorNome = false;
};

class TArquivosConf {
public:
  explicit TArquivosConf(TConfiguracoes& configuracoes);
  virtual ~TArquivosConf() = default;
  TArquivosConf(const TArquivosConf&) = delete;
  TArquivosConf& operator=(const TArquivosConf&) = delete;

  // Root of saved documents. When empty and the configuration has an owner it first becomes
  // the program's folder + "Docs"; the value is kept trimmed, with '\' read as '/', and with
  // a trailing '/'. Without an owner an empty value stays "" (never the root folder).
  std::string PathSalvar() const;
  void SetPathSalvar(const std::string& valor) { pathSalvar_ = valor; }
  // Folder of the XSD schemas; as PathSalvar with "Schemas".
  std::string PathSchemas() const;
  void SetPathSchemas(const std::string& valor) { pathSchemas_ = valor; }
  // Services INI file that replaces the built-in resource when it exists. When empty and
  // the configuration has an owner it becomes, once, the program's folder +
  // ResourceName + ".ini" (a later change of ResourceName does not change it).
  std::string IniServicos() const;
  void SetIniServicos(const std::string& valor) { iniServicos_ = valor; }

  bool Salvar() const { return salvar_; }  // default true
  void SetSalvar(bool valor) { salvar_ = valor; }
  bool AdicionarLiteral() const { return adicionarLiteral_; }
  void SetAdicionarLiteral(bool valor) { adicionarLiteral_ = valor; }
  bool SepararPorCNPJ() const { return separarPorCNPJ_; }
  void SetSepararPorCNPJ(bool valor) { separarPorCNPJ_ = valor; }
  bool SepararPorIE() const { return separarPorIE_; }
  void SetSepararPorIE(bool valor) { separarPorIE_ = valor; }
  bool SepararPorModelo() const { return separarPorModelo_; }
  void SetSepararPorModelo(bool valor) { separarPorModelo_ = valor; }
  bool SepararPorAno() const { return separarPorAno_; }
  void SetSepararPorAno(bool valor) { separarPorAno_ = valor; }
  // Off also turns SepararPorDia off.
  bool SepararPorMes() const { return separarPorMes_; }
  void SetSepararPorMes(bool valor);
  // On also turns SepararPorMes on.
  bool SepararPorDia() const { return separarPorDia_; }
  void SetSepararPorDia(bool valor);
  // Explicit order of the folder levels; filled from the switches by the first GetPath when
  // empty, and kept.
  TOrdenacaoPath& OrdenacaoPath() { return ordenacaoPath_; }
  const TOrdenacaoPath& OrdenacaoPath() const { return ordenacaoPath_; }
  TDownloadConf& DownloadDFe() { return downloadDFe_; }
  const TDownloadConf& DownloadDFe() const { return downloadDFe_; }

  // The folder of a document: aPath (or PathSalvar) followed by one level per item of
  // OrdenacaoPath (CNPJ letters and digits, else those of the owner's loaded certificate;
  // the model text, else the owner's model name; the date as yyyy, yyyy/mm, yyyymm,
  // yyyymm/dd...; aLiteral unless the path already ends with it; the IE digits). Data 0 is
  // today. The folder is created with its parents (rtl::EFCreateError when that fails) and
  // returned without a trailing '/' unless the last level was empty.
  virtual std::string GetPath(const std::string& aPath, const std::string& aLiteral,
                              const std::string& cnpj = "", const std::string& ie = "",
                              rtl::TDateTime data = 0, const std::string& modeloDescr = "");
  // DownloadDFe().PathDownload (PathSalvar when empty, then kept), plus the ASCII letters and
  // digits of xNome with SepararPorNome, then GetPath with the literal "Down".
  std::string GetPathDownload(const std::string& xNome = "", const std::string& cnpj = "",
                              const std::string& ie = "", rtl::TDateTime data = 0);
  // As GetPathDownload with the literal "Evento", then, with AdicionarLiteral, a level with
  // the event's short name; created and returned.
  std::string GetPathDownloadEvento(RODAdUzodOrurov tipoEvento, const std::string& xNome = "",
                                    const std::string& cnpj = "", const std::string& ie = "",
                                    rtl::TDateTime data = 0);

  // The paths as the source's accessors return them, the switches, the download settings
  // and copies of the source's OrdenacaoPath items.
  virtual void Assign(const TArquivosConf& origem);
  virtual void GravarIni(rtl::TMemIniFile& ini) const;
  virtual void LerIni(const rtl::TMemIniFile& ini);

protected:
  TConfiguracoes& configuracoes_;

private:
  // Defaults are taken at the first read and kept, as the accessors document.
  mutable std::string pathSalvar_, pathSchemas_, iniServicos_;
  bool salvar_ = true;
  bool adicionarLiteral_ = false;
  bool separarPorCNPJ_ = false, separarPorIE_ = false, separarPorModelo_ = false;
  bool separarPorAno_ = false, separarPorMes_ = false, separarPorDia_ = false;
  TOrdenacaoPath ordenacaoPath_;
  TDownloadConf downloadDFe_;
};

// --- Responsible technician ---------------------------------------------------------------

class TRespTecConf {
public:
  explicit TRespTecConf(TConfiguracoes& configuracoes);
  virtual ~TRespTecConf() = default;
  TRespTecConf(const TRespTecConf&) = delete;
  TRespTecConf& operator=(const TRespTecConf&) = delete;

  // Identifier and code of the technician's security code; default 0 and "".
  int IdCSRT() const { return idCSRT_; }
  void SetIdCSRT(int valor) { idCSRT_ = valor; }
  const std::string& CSRT() const { return csrt_; }
  void SetCSRT(const std::string& valor) { csrt_ = valor; }

  virtual void Assign(const TRespTecConf& origem);
  virtual void GravarIni(rtl::TMemIniFile& ini) const;
  virtual void LerIni(const rtl::TMemIniFile& ini);

protected:
  TConfiguracoes& configuracoes_;

private:
  int idCSRT_ = 0;
  std::string csrt_;
};

// --- The configuration --------------------------------------------------------------------

// Makers of the groups, for document configurations that derive their own group classes
// (a constructor cannot call an override). An empty slot makes the base group.
struct TFabricasConf {
  std::function<std::unique_ptr<TGeralConf>(TConfiguracoes&)> Geral;
  std::function<std::unique_ptr<TWebServicesConf>(TConfiguracoes&)> WebServices;
  std::function<std::unique_ptr<TCertificadosConf>(TConfiguracoes&)> Certificados;
  std::function<std::unique_ptr<TArquivosConf>(TConfiguracoes&)> Arquivos;
  std::function<std::unique_ptr<TRespTecConf>(TConfiguracoes&)> RespTec;
};

// What a family's LerIni noted as refused ordinals, raised as one rtl::EConvertError (one
// line each); nothing when there is none.
void LancarAvisosIni(const std::vector<std::string>& avisos);

class TConfiguracoes {
public:
  // `owner` (may be null) must outlive the configuration; it is the component that owns it.
  // sessaoIni names the INI section of the document's own keys ("" writes none).
  explicit TConfiguracoes(TRUViDFe* owner = nullptr, const std::string& sessaoIni = "");
  virtual ~TConfiguracoes();
  TConfiguracoes(const TConfiguracoes&) = delete;
  TConfiguracoes& operator=(const TConfiguracoes&) = delete;

  TRUViDFe* Owner() const { return owner_; }
  // The owner's SSL facade, which the groups mirror to; null without an owner (or while the
  // owner is still creating its facade).
  TDFeSSL* SSL() const;

  TGeralConf& Geral() { return *geral_; }
  const TGeralConf& Geral() const { return *geral_; }
  TWebServicesConf& WebServices() { return *webServices_; }
  const TWebServicesConf& WebServices() const { return *webServices_; }
  TCertificadosConf& Certificados() { return *certificados_; }
  const TCertificadosConf& Certificados() const { return *certificados_; }
  TArquivosConf& Arquivos() { return *arquivos_; }
  const TArquivosConf& Arquivos() const { return *arquivos_; }
  TRespTecConf& RespTec() { return *respTec_; }
  const TRespTecConf& RespTec() const { return *respTec_; }

  const std::string& SessaoIni() const { return sessaoIni_; }
  // The key of the passwords kept in the INI; default "".
  const std::string& ChaveCryptINI() const { return chaveCryptINI_; }
  void SetChaveCryptINI(const std::string& valor) { chaveCryptINI_ = valor; }

  // Each group in the order general, web services, certificates, files, technician.
  virtual void Assign(const TConfiguracoes& origem);
  // Writes every setting. The secrets are kept as Base64 of a byte-wise exclusive or with a
  // key (each byte combined with the key byte at the same position, the key repeated; a
  // byte equal to its key byte is left as it is), and never in clear:
  //   DFe/Senha (certificate)  key ChaveCryptINI; written "" when it is empty;
  //   Proxy/Senha              key ChaveCryptINI, or ProxyHost when that is blank; written
  //                            "" when both are empty;
  //   <SessaoIni>/CSRT         key ChaveCryptINI; written "" when it is empty.
  virtual void GravarIni(rtl::TMemIniFile& ini) const;
  // Reads every key with the current value as default, through the setters (so values are
  // normalised and mirrored). DadosPFX and the three secrets default to "" (a missing key
  // clears them). Without ChaveCryptINI the certificate password and the CSRT are taken as
  // written. An ordinal outside its enumeration keeps the current value (see
  // TWebServicesConf::LerIni for "Ambiente"). A secret or DadosPFX that is not Base64 raises
  // ERUViDFeException naming the key.
  virtual void LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente = true);
  // WebServices().Params() becomes the file's lines. A missing file: ERUViDFeException
  // "Arquivo de Parâmetro não encontrado: <name>".
  void LerParams(const std::string& nomeArqParams);

protected:
  TConfiguracoes(TRUViDFe* owner, const std::string& sessaoIni, const TFabricasConf& fabricas);

private:
  TRUViDFe* owner_;
  std::string sessaoIni_;
  std::string chaveCryptINI_;
  std::unique_ptr<TGeralConf> geral_;
  std::unique_ptr<TWebServicesConf> webServices_;
  std::unique_ptr<TCertificadosConf> certificados_;
  std::unique_ptr<TArquivosConf> arquivos_;
  std::unique_ptr<TRespTecConf> respTec_;
};

}  // namespace dfe
