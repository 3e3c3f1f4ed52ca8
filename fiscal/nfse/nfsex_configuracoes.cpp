#include "fiscal/nfse/nfsex_configuracoes.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

// Generated with the embedded services INI (CMakeLists.txt).
void RegistrarServicosNFSe();

namespace nfse {

namespace {

// An ordinal from the INI; the current value when the key holds none of the enumeration.
template <class E>
E LerOrdinal(const rtl::TMemIniFile& ini, const std::string& secao, const std::string& chave,
             E atual, E ultimo) {
  const int v = ini.ReadInteger(secao, chave, static_cast<int>(atual));
  return v < 0 || v > static_cast<int>(ultimo) ? atual : static_cast<E>(v);
}

// Text with no control characters, as a deciphered credential is.
bool PareceTexto(const std::string& s) {
  if (!rtl::IsValidUTF8(s)) return false;
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// A credential as the INI keeps it: Base64 of the exclusive or with the key (as the
// certificate password); older files kept it as Base64 of the text itself, which still
// reads. A missing key keeps `atual`.
std::string LerCredencial(const rtl::TMemIniFile& ini, const std::string& secao,
                          const std::string& chave, const std::string& chaveCrypt,
                          const std::string& atual) {
  if (!ini.ValueExists(secao, chave)) return atual;
  const std::string valor = ini.ReadString(secao, chave, "");
  if (valor.empty()) return "";
  std::string bytes;
  try {
    bytes = rtl::DecodeBase64(valor);
  } catch (const rtl::EConvertError&) {
    throw dfe::ERUViDFeException("Valor inválido na chave \"" + chave + "\" da seção \"" +
                                 secao + "\" do arquivo de configuração: não é Base64");
  }
  if (chaveCrypt.empty()) return bytes;
  const std::string decifrado = dfe::CifraXor(bytes, chaveCrypt);
  return PareceTexto(decifrado) || !PareceTexto(bytes) ? decifrado : bytes;
}

}  // namespace

// ---- TGeralConfNFSe --------------------------------------------------------------------------

TGeralConfNFSe::TGeralConfNFSe(dfe::TConfiguracoes& configuracoes)
    : dfe::TGeralConf(configuracoes), iniParams_(std::make_unique<rtl::TMemIniFile>()) {}

TGeralConfNFSe::~TGeralConfNFSe() = default;

TRUViNFSeX* TGeralConfNFSe::Componente() const {
  return dynamic_cast<TRUViNFSeX*>(configuracoes_.Owner());
}

void TGeralConfNFSe::SetCodigoMunicipio(int valor) {
  codigoMunicipio_ = valor;
  if (valor != 0) LerParamsMunicipio();
}

void TGeralConfNFSe::SetVersao(TVersaoNFSe valor) {
  TRUViNFSeX* componente = Componente();
  IRUViNFSeXProvider* provider = componente ? componente->Provider() : nullptr;
  if (provider == nullptr) {
    versao_ = valor;
    return;
  }
  versao_ = provider->SuportaVersao(valor) ? valor : ve100;
  provider->AlteraVersao(versao_);
}

void TGeralConfNFSe::LerParamsMunicipio() {
  TRUViNFSeX* componente = Componente();
  if (componente == nullptr) return;
  componente->LerCidades();
  iniParams_->SetStrings(configuracoes_.WebServices().Params());
  const rtl::TMemIniFile& ini = *iniParams_;

  const std::string codigo = rtl::IntToStr(codigoMunicipio_);
  xMunicipio_ = ini.ReadString(codigo, "Nome", "");
  xUF_ = ini.ReadString(codigo, "UF", "");
  xProvedor_ = ini.ReadString(codigo, "Provedor", "");
  provedor_ = StrToProvedor(xProvedor_);

  // "***" in the municipality keeps the version set before the lookup.
  bool ok = false;
  const std::string versaoMunicipio = ini.ReadString(codigo, "Versao", "");
  if (ini.SectionExists(xProvedor_)) {
    const std::string versaoProvedor = ini.ReadString(xProvedor_, "Versao", "1.00");
    if (!versaoProvedor.empty() && !versaoMunicipio.empty()) {
      if (versaoMunicipio != "***") versao_ = StrToVersaoNFSe(ok, versaoMunicipio);
    } else {
      versao_ = StrToVersaoNFSe(ok, versaoProvedor);
    }
  } else if (versaoMunicipio != "***") {
    versao_ = StrToVersaoNFSe(ok, ini.ReadString(codigo, "Versao", "1.00"));
  }

  // A "*" in the municipality's parameters keeps the provider section's out of the decision.
  std::string params = ini.ReadString(codigo, "Params", "");
  if (params.find('*') == std::string::npos) params += ini.ReadString(xProvedor_, "Params", "");
  apiPropria_ = params.find("APIPropria:") != std::string::npos;
  if (apiPropria_ && versao_ >= ve102) apiPropria_ = false;

  if (layoutNFSe_ == lnfsPadraoNacionalv1 || layoutNFSe_ == lnfsPadraoNacionalv101) {
    xProvedor_ = "PadraoNacional";
    provedor_ = proPadraoNacional;
    versao_ = layoutNFSe_ == lnfsPadraoNacionalv101 ? ve101 : ve100;
  }

  if (!xMunicipio_.empty() && xProvedor_.empty() && layoutNFSe_ == lnfsProvedor)
    throw ERUViNFSeException("CodIBGE/Município: [" + codigo + "/" + xMunicipio_ +
                             "] não está associado a nenhum Provedor.");
  if (provedor_ == proNenhum)
    throw ERUViNFSeException("Código do Município [" + codigo + "] não Encontrado.");

  componente->SetProvider();
  if (IRUViNFSeXProvider* provider = componente->Provider())
    layout_ = provider->GetConfigGeral().Layout;
}

void TGeralConfNFSe::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  const auto* o = dynamic_cast<const TGeralConfNFSe*>(&origem);
  if (o == nullptr) return;
  versao_ = o->versao_;
  xProvedor_ = o->xProvedor_;
  xMunicipio_ = o->xMunicipio_;
  xUF_ = o->xUF_;
  cnpjPrefeitura_ = o->cnpjPrefeitura_;
  consultaLoteAposEnvio_ = o->consultaLoteAposEnvio_;
  consultaAposCancelar_ = o->consultaAposCancelar_;
  montarPathSchema_ = o->montarPathSchema_;
  layout_ = o->layout_;
  layoutNFSe_ = o->layoutNFSe_;
  assinaturas_ = o->assinaturas_;
  formatoDiscriminacao_ = o->formatoDiscriminacao_;
  apiPropria_ = o->apiPropria_;
  gerarTodasSecoes_ = o->gerarTodasSecoes_;
  documentar_ = o->documentar_;
  emitente_ = o->emitente_;
  SetCodigoMunicipio(o->codigoMunicipio_);
}

void TGeralConfNFSe::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  const std::string& chave = configuracoes_.ChaveCryptINI();
  ini.WriteInteger(s, "CodigoMunicipio", codigoMunicipio_);
  ini.WriteString(s, "CNPJPrefeitura", cnpjPrefeitura_);
  ini.WriteBool(s, "ConsultaLoteAposEnvio", consultaLoteAposEnvio_);
  ini.WriteBool(s, "ConsultaAposCancelar", consultaAposCancelar_);
  ini.WriteBool(s, "MontarPathSchema", montarPathSchema_);
  ini.WriteInteger(s, "LayoutNFSe", layoutNFSe_);
  ini.WriteInteger(s, "Assinaturas", assinaturas_);
  ini.WriteInteger(s, "FormatoDiscriminacao", formatoDiscriminacao_);
  ini.WriteBool(s, "APIPropria", apiPropria_);
  ini.WriteBool(s, "GerarTodasSecoes", gerarTodasSecoes_);
  ini.WriteBool(s, "Documentar", documentar_);

  const TEmitenteConfNFSe& e = emitente_;
  ini.WriteString(s, "Emitente.CNPJ", e.CNPJ);
  ini.WriteString(s, "Emitente.InscMun", e.InscMun);
  ini.WriteString(s, "Emitente.CodigoImobiliario", e.CodigoImobiliario);
  ini.WriteString(s, "Emitente.RazSocial", e.RazSocial);
  ini.WriteString(s, "Emitente.WSUser", e.WSUser);
  ini.WriteString(s, "Emitente.WSSenha", dfe::CifrarParaIni(e.WSSenha, chave));
  ini.WriteString(s, "Emitente.WSFraseSecr", dfe::CifrarParaIni(e.WSFraseSecr, chave));
  ini.WriteString(s, "Emitente.WSChaveAcesso", dfe::CifrarParaIni(e.WSChaveAcesso, chave));
  ini.WriteString(s, "Emitente.WSChaveAutoriz", dfe::CifrarParaIni(e.WSChaveAutoriz, chave));

  const TDadosEmitente& d = e.DadosEmitente;
  ini.WriteString(s, "Emitente.Dados.NomeFantasia", d.NomeFantasia);
  ini.WriteString(s, "Emitente.Dados.InscricaoEstadual", d.InscricaoEstadual);
  ini.WriteString(s, "Emitente.Dados.Endereco", d.Endereco);
  ini.WriteString(s, "Emitente.Dados.Numero", d.Numero);
  ini.WriteString(s, "Emitente.Dados.CEP", d.CEP);
  ini.WriteString(s, "Emitente.Dados.Bairro", d.Bairro);
  ini.WriteString(s, "Emitente.Dados.Complemento", d.Complemento);
  ini.WriteString(s, "Emitente.Dados.Municipio", d.Municipio);
  ini.WriteString(s, "Emitente.Dados.UF", d.UF);
  ini.WriteString(s, "Emitente.Dados.CodigoMunicipio", d.CodigoMunicipio);
  ini.WriteString(s, "Emitente.Dados.Telefone", d.Telefone);
  ini.WriteString(s, "Emitente.Dados.Email", d.Email);
}

void TGeralConfNFSe::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  const std::string& chave = configuracoes_.ChaveCryptINI();
  SetCodigoMunicipio(ini.ReadInteger(s, "CodigoMunicipio", codigoMunicipio_));
  cnpjPrefeitura_ = ini.ReadString(s, "CNPJPrefeitura", cnpjPrefeitura_);
  consultaLoteAposEnvio_ = ini.ReadBool(s, "ConsultaLoteAposEnvio", consultaLoteAposEnvio_);
  consultaAposCancelar_ = ini.ReadBool(s, "ConsultaAposCancelar", consultaAposCancelar_);
  montarPathSchema_ = ini.ReadBool(s, "MontarPathSchema", montarPathSchema_);
  layoutNFSe_ = LerOrdinal(ini, s, "LayoutNFSe", layoutNFSe_, lnfsPadraoNacionalv101);
  assinaturas_ = LerOrdinal(ini, s, "Assinaturas", assinaturas_, taNaoAssinar);
  formatoDiscriminacao_ =
      LerOrdinal(ini, s, "FormatoDiscriminacao", formatoDiscriminacao_, fdJson);
  apiPropria_ = ini.ReadBool(s, "APIPropria", apiPropria_);
  gerarTodasSecoes_ = ini.ReadBool(s, "GerarTodasSecoes", gerarTodasSecoes_);
  documentar_ = ini.ReadBool(s, "Documentar", documentar_);

  TEmitenteConfNFSe& e = emitente_;
  e.CNPJ = ini.ReadString(s, "Emitente.CNPJ", e.CNPJ);
  e.InscMun = ini.ReadString(s, "Emitente.InscMun", e.InscMun);
  e.CodigoImobiliario = ini.ReadString(s, "Emitente.CodigoImobiliario", e.CodigoImobiliario);
  e.RazSocial = ini.ReadString(s, "Emitente.RazSocial", e.RazSocial);
  e.WSUser = ini.ReadString(s, "Emitente.WSUser", e.WSUser);
  e.WSSenha = LerCredencial(ini, s, "Emitente.WSSenha", chave, e.WSSenha);
  e.WSFraseSecr = LerCredencial(ini, s, "Emitente.WSFraseSecr", chave, e.WSFraseSecr);
  e.WSChaveAcesso = LerCredencial(ini, s, "Emitente.WSChaveAcesso", chave, e.WSChaveAcesso);
  e.WSChaveAutoriz = LerCredencial(ini, s, "Emitente.WSChaveAutoriz", chave, e.WSChaveAutoriz);

  TDadosEmitente& d = e.DadosEmitente;
  d.NomeFantasia = ini.ReadString(s, "Emitente.Dados.NomeFantasia", d.NomeFantasia);
  d.InscricaoEstadual = ini.ReadString(s, "Emitente.Dados.InscricaoEstadual", d.InscricaoEstadual);
  d.Endereco = ini.ReadString(s, "Emitente.Dados.Endereco", d.Endereco);
  d.Numero = ini.ReadString(s, "Emitente.Dados.Numero", d.Numero);
  d.CEP = ini.ReadString(s, "Emitente.Dados.CEP", d.CEP);
  d.Bairro = ini.ReadString(s, "Emitente.Dados.Bairro", d.Bairro);
  d.Complemento = ini.ReadString(s, "Emitente.Dados.Complemento", d.Complemento);
  d.Municipio = ini.ReadString(s, "Emitente.Dados.Municipio", d.Municipio);
  d.UF = ini.ReadString(s, "Emitente.Dados.UF", d.UF);
  d.CodigoMunicipio = ini.ReadString(s, "Emitente.Dados.CodigoMunicipio", d.CodigoMunicipio);
  d.Telefone = ini.ReadString(s, "Emitente.Dados.Telefone", d.Telefone);
  d.Email = ini.ReadString(s, "Emitente.Dados.Email", d.Email);
}

// ---- TArquivosConfNFSe -----------------------------------------------------------------------

TArquivosConfNFSe::TArquivosConfNFSe(dfe::TConfiguracoes& configuracoes)
    : dfe::TArquivosConf(configuracoes) {}

void TArquivosConfNFSe::SetTabServicosExt(bool valor) {
  tabServicosExt_ = valor;
  auto* componente = dynamic_cast<TRUViNFSeX*>(configuracoes_.Owner());
  if (componente && componente->Provider())
    componente->Provider()->GetConfigGeral().TabServicosExt = valor;
}

std::string TArquivosConfNFSe::IniTabServicos() const {
  if (iniTabServicos_.empty() && configuracoes_.Owner())
    iniTabServicos_ = rtl::ProgramPath() + "TabServicos.ini";
  return iniTabServicos_;
}

std::string TArquivosConfNFSe::PastaComLiteral(const std::string& raiz, const std::string& literal,
                                               rtl::TDateTime data, const std::string& cnpj,
                                               const std::string& ie) {
  if (!raiz.empty()) return GetPath(raiz, literal, cnpj, ie, data, "NFSe");
  // Below the general folder; a trailing delimiter keeps the literal a folder of its own.
  const std::string pasta =
      rtl::IncludeTrailingPathDelimiter(GetPath(pathGer_, "NFSe", cnpj, ie, data, "NFSe")) +
      literal;
  if (!rtl::ForceDirectories(pasta))
    throw rtl::EFCreateError("Cannot create folder \"" + pasta + "\"");
  return pasta;
}

std::string TArquivosConfNFSe::GetPathGer(rtl::TDateTime data, const std::string& cnpj,
                                          const std::string& ie) {
  return GetPath(pathGer_, "NFSe", cnpj, ie, data, "NFSe");
}

std::string TArquivosConfNFSe::GetPathRPS(rtl::TDateTime data, const std::string& cnpj,
                                          const std::string& ie) {
  return PastaComLiteral(pathRPS_, "Recibos", data, cnpj, ie);
}

std::string TArquivosConfNFSe::GetPathNFSe(rtl::TDateTime data, const std::string& cnpj,
                                           const std::string& ie) {
  return PastaComLiteral(pathNFSe_, "Notas", data, cnpj, ie);
}

std::string TArquivosConfNFSe::GetPathCan(rtl::TDateTime data, const std::string& cnpj,
                                          const std::string& ie) {
  return PastaComLiteral(pathCan_, "Can", data, cnpj, ie);
}

std::string TArquivosConfNFSe::GetPathEvento(rtl::TDateTime data, const std::string& cnpj,
                                             const std::string& ie) {
  return PastaComLiteral(pathNFSe_, "Eventos", data, cnpj, ie);
}

void TArquivosConfNFSe::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  const auto* o = dynamic_cast<const TArquivosConfNFSe*>(&origem);
  if (o == nullptr) return;
  emissaoPathNFSe_ = o->emissaoPathNFSe_;
  pathGer_ = o->pathGer_;
  pathRPS_ = o->pathRPS_;
  pathNFSe_ = o->pathNFSe_;
  pathCan_ = o->pathCan_;
  nomeLongoNFSe_ = o->nomeLongoNFSe_;
  SetTabServicosExt(o->tabServicosExt_);
}

void TArquivosConfNFSe::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TArquivosConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  ini.WriteBool(s, "EmissaoPathNFSe", emissaoPathNFSe_);
  ini.WriteString(s, "PathGer", pathGer_);
  ini.WriteString(s, "PathRps", pathRPS_);
  ini.WriteString(s, "PathNFSe", pathNFSe_);
  ini.WriteString(s, "PathCan", pathCan_);
  ini.WriteBool(s, "NomeLongoNFSe", nomeLongoNFSe_);
  ini.WriteBool(s, "TabServicosExt", tabServicosExt_);
}

void TArquivosConfNFSe::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  emissaoPathNFSe_ = ini.ReadBool(s, "EmissaoPathNFSe", emissaoPathNFSe_);
  pathGer_ = ini.ReadString(s, "PathGer", pathGer_);
  pathRPS_ = ini.ReadString(s, "PathRps", pathRPS_);
  pathNFSe_ = ini.ReadString(s, "PathNFSe", pathNFSe_);
  pathCan_ = ini.ReadString(s, "PathCan", pathCan_);
  nomeLongoNFSe_ = ini.ReadBool(s, "NomeLongoNFSe", nomeLongoNFSe_);
  SetTabServicosExt(ini.ReadBool(s, "TabServicosExt", tabServicosExt_));
}

// ---- TConfiguracoesNFSe ----------------------------------------------------------------------

namespace {

dfe::TFabricasConf FabricasNFSe() {
  dfe::TFabricasConf f;
  f.Geral = [](dfe::TConfiguracoes& c) { return std::make_unique<TGeralConfNFSe>(c); };
  f.Arquivos = [](dfe::TConfiguracoes& c) { return std::make_unique<TArquivosConfNFSe>(c); };
  return f;
}

}  // namespace

TConfiguracoesNFSe::TConfiguracoesNFSe(dfe::TRUViDFe* owner)
    : dfe::TConfiguracoes(owner, "NFSe", FabricasNFSe()) {
  RegistrarServicosNFSe();  // the carried services INI
  WebServices().SetResourceName("RUViNFSeXServicos");
}

TGeralConfNFSe& TConfiguracoesNFSe::Geral() {
  return static_cast<TGeralConfNFSe&>(dfe::TConfiguracoes::Geral());
}
const TGeralConfNFSe& TConfiguracoesNFSe::Geral() const {
  return static_cast<const TGeralConfNFSe&>(dfe::TConfiguracoes::Geral());
}
TArquivosConfNFSe& TConfiguracoesNFSe::Arquivos() {
  return static_cast<TArquivosConfNFSe&>(dfe::TConfiguracoes::Arquivos());
}
const TArquivosConfNFSe& TConfiguracoesNFSe::Arquivos() const {
  return static_cast<const TArquivosConfNFSe&>(dfe::TConfiguracoes::Arquivos());
}

void TConfiguracoesNFSe::Assign(const dfe::TConfiguracoes& origem) {
  Arquivos().Assign(origem.Arquivos());
  Geral().Assign(origem.Geral());
  WebServices().Assign(origem.WebServices());
  Certificados().Assign(origem.Certificados());
}

}  // namespace nfse
