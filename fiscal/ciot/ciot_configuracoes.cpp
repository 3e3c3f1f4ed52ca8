#include "fiscal/ciot/ciot_configuracoes.h"

#include <memory>

#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"

namespace ciot {

namespace {

// The secret as the INI keeps it; without a key the value is not written at all.
void GravarSegredo(rtl::TMemIniFile& ini, const std::string& secao, const char* chave,
                   const std::string& valor, const std::string& chaveCrypt) {
  if (chaveCrypt.empty()) return;
  ini.WriteString(secao, chave, dfe::CifrarParaIni(valor, chaveCrypt));
}

std::string LerSegredo(const rtl::TMemIniFile& ini, const std::string& secao, const char* chave,
                       const std::string& atual, const std::string& chaveCrypt) {
  if (!ini.ValueExists(secao, chave)) return atual;
  const std::string valor = ini.ReadString(secao, chave, "");
  if (valor.empty() || chaveCrypt.empty()) return valor;
  try {
    return dfe::CifraXor(rtl::DecodeBase64(valor), chaveCrypt);
  } catch (const rtl::EConvertError&) {
    return valor;  // not in the protected form
  }
}

}  // namespace

// --- TGeralConfCIOT -----------------------------------------------------------------------

TGeralConfCIOT::TGeralConfCIOT(dfe::TConfiguracoes& configuracoes)
    : dfe::TGeralConf(configuracoes) {}

void TGeralConfCIOT::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  if (const auto* c = dynamic_cast<const TGeralConfCIOT*>(&origem)) SetVersaoDF(c->VersaoDF());
}

void TGeralConfCIOT::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  const std::string& chave = configuracoes_.ChaveCryptINI();
  ini.WriteInteger(s, "Integradora", integradora_);
  ini.WriteInteger(s, "VersaoDF", versaoDF_);
  ini.WriteString(s, "Usuario", usuario_);
  GravarSegredo(ini, s, "Senha", senha_, chave);
  ini.WriteString(s, "CNPJEmitente", cnpjEmitente_);
  GravarSegredo(ini, s, "HashIntegrador", hashIntegrador_, chave);
}

void TGeralConfCIOT::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  avisosIni_.clear();
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  const std::string& chave = configuracoes_.ChaveCryptINI();
  const auto ordinal = [&](const char* nome, int atual, int ultimo, const char* tipo) {
    const int v = ini.ReadInteger(s, nome, atual);
    if (v >= 0 && v <= ultimo) return v;
    avisosIni_.push_back(rtl::IntToStr(v) + " não é valor válido para " + tipo);
    return atual;
  };
  SetIntegradora(static_cast<TCIOTIntegradora>(
      ordinal("Integradora", integradora_, iANTT, "TCIOTIntegradora")));
  SetVersaoDF(static_cast<TVersaoCIOT>(ordinal("VersaoDF", versaoDF_, ve500, "TVersaoCIOT")));
  SetUsuario(ini.ReadString(s, "Usuario", usuario_));
  SetSenha(LerSegredo(ini, s, "Senha", senha_, chave));
  SetCNPJEmitente(ini.ReadString(s, "CNPJEmitente", cnpjEmitente_));
  SetHashIntegrador(LerSegredo(ini, s, "HashIntegrador", hashIntegrador_, chave));
}

// --- TArquivosConfCIOT --------------------------------------------------------------------

TArquivosConfCIOT::TArquivosConfCIOT(dfe::TConfiguracoes& configuracoes)
    : dfe::TArquivosConf(configuracoes) {}

std::string TArquivosConfCIOT::GetPathCIOT(const std::string& cnpj, rtl::TDateTime data) {
  return GetPath(pathCIOT_, "CIOT", cnpj, "", data, "");
}

void TArquivosConfCIOT::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  const auto* c = dynamic_cast<const TArquivosConfCIOT*>(&origem);
  if (c == nullptr) return;
  SetEmissaoPathCIOT(c->EmissaoPathCIOT());
  SetPathCIOT(c->PathCIOT());
}

void TArquivosConfCIOT::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TArquivosConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteBool(s, "EmissaoPathCIOT", emissaoPathCIOT_);
  ini.WriteString(s, "PathCIOT", pathCIOT_);
}

void TArquivosConfCIOT::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  SetEmissaoPathCIOT(ini.ReadBool(s, "EmissaoPathCIOT", emissaoPathCIOT_));
  SetPathCIOT(ini.ReadString(s, "PathCIOT", pathCIOT_));
}

// --- TConfiguracoesCIOT -------------------------------------------------------------------

namespace {

dfe::TFabricasConf FabricasCIOT() {
  dfe::TFabricasConf f;
  f.Geral = [](dfe::TConfiguracoes& c) { return std::make_unique<TGeralConfCIOT>(c); };
  f.Arquivos = [](dfe::TConfiguracoes& c) { return std::make_unique<TArquivosConfCIOT>(c); };
  return f;
}

}  // namespace

TConfiguracoesCIOT::TConfiguracoesCIOT(dfe::TRUViDFe* owner)
    : dfe::TConfiguracoes(owner, "CIOT", FabricasCIOT()) {
  WebServices().SetResourceName("RUViCIOTServicos");
}

TGeralConfCIOT& TConfiguracoesCIOT::Geral() {
  return static_cast<TGeralConfCIOT&>(dfe::TConfiguracoes::Geral());
}
const TGeralConfCIOT& TConfiguracoesCIOT::Geral() const {
  return static_cast<const TGeralConfCIOT&>(dfe::TConfiguracoes::Geral());
}
TArquivosConfCIOT& TConfiguracoesCIOT::Arquivos() {
  return static_cast<TArquivosConfCIOT&>(dfe::TConfiguracoes::Arquivos());
}
const TArquivosConfCIOT& TConfiguracoesCIOT::Arquivos() const {
  return static_cast<const TArquivosConfCIOT&>(dfe::TConfiguracoes::Arquivos());
}

void TConfiguracoesCIOT::LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente) {
  dfe::TConfiguracoes::LerIni(ini, validarAmbiente);
  dfe::LancarAvisosIni(Geral().AvisosIni());
}

}  // namespace ciot
