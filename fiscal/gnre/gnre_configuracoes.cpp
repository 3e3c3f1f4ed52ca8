#include "fiscal/gnre/gnre_configuracoes.h"

#include <memory>

#include "platform/rtl/ini_files.h"

namespace gnre {

TGeralConfGNRE::TGeralConfGNRE(dfe::TConfiguracoes& configuracoes)
    : dfe::TGeralConf(configuracoes) {}

void TGeralConfGNRE::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  if (const auto* g = dynamic_cast<const TGeralConfGNRE*>(&origem)) versaoDF_ = g->versaoDF_;
}

void TGeralConfGNRE::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (!s.empty()) ini.WriteInteger(s, "VersaoDF", versaoDF_);
}

void TGeralConfGNRE::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  const int v = ini.ReadInteger(s, "VersaoDF", versaoDF_);
  if (v >= ve100 && v <= ve200) versaoDF_ = static_cast<TVersaoGNRE>(v);
}

TArquivosConfGNRE::TArquivosConfGNRE(dfe::TConfiguracoes& configuracoes)
    : dfe::TArquivosConf(configuracoes) {}

std::string TArquivosConfGNRE::GetPathGNRE(const std::string& cnpj, const std::string& ie,
                                           rtl::TDateTime data) {
  return GetPath(pathGNRE_, "GNRE", cnpj, ie, data, "");
}

void TArquivosConfGNRE::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  const auto* a = dynamic_cast<const TArquivosConfGNRE*>(&origem);
  if (a == nullptr) return;
  emissaoPathGNRE_ = a->emissaoPathGNRE_;
  salvarApenasGNREProcessadas_ = a->salvarApenasGNREProcessadas_;
  pathGNRE_ = a->pathGNRE_;
  pathArqTXT_ = a->pathArqTXT_;
  salvarTXT_ = a->salvarTXT_;
}

void TArquivosConfGNRE::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TArquivosConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteBool(s, "SalvarApenasGNREProcessadas", salvarApenasGNREProcessadas_);
  ini.WriteBool(s, "EmissaoPathGNRE", emissaoPathGNRE_);
  ini.WriteString(s, "PathGNRE", pathGNRE_);
  ini.WriteString(s, "PathArqTXT", pathArqTXT_);
  ini.WriteBool(s, "SalvarTXT", salvarTXT_);
}

void TArquivosConfGNRE::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  salvarApenasGNREProcessadas_ =
      ini.ReadBool(s, "SalvarApenasGNREProcessadas", salvarApenasGNREProcessadas_);
  emissaoPathGNRE_ = ini.ReadBool(s, "EmissaoPathGNRE", emissaoPathGNRE_);
  pathGNRE_ = ini.ReadString(s, "PathGNRE", pathGNRE_);
  pathArqTXT_ = ini.ReadString(s, "PathArqTXT", pathArqTXT_);
  salvarTXT_ = ini.ReadBool(s, "SalvarTXT", salvarTXT_);
}

namespace {

dfe::TFabricasConf FabricasGNRE() {
  dfe::TFabricasConf f;
  f.Geral = [](dfe::TConfiguracoes& c) { return std::make_unique<TGeralConfGNRE>(c); };
  f.Arquivos = [](dfe::TConfiguracoes& c) { return std::make_unique<TArquivosConfGNRE>(c); };
  return f;
}

}  // namespace

TConfiguracoesGNRE::TConfiguracoesGNRE(dfe::TRUViDFe* owner)
    : dfe::TConfiguracoes(owner, "GNRe", FabricasGNRE()) {
  WebServices().SetResourceName("RUViGNREServicos");
}

TGeralConfGNRE& TConfiguracoesGNRE::Geral() {
  return static_cast<TGeralConfGNRE&>(dfe::TConfiguracoes::Geral());
}
const TGeralConfGNRE& TConfiguracoesGNRE::Geral() const {
  return static_cast<const TGeralConfGNRE&>(dfe::TConfiguracoes::Geral());
}
TArquivosConfGNRE& TConfiguracoesGNRE::Arquivos() {
  return static_cast<TArquivosConfGNRE&>(dfe::TConfiguracoes::Arquivos());
}
const TArquivosConfGNRE& TConfiguracoesGNRE::Arquivos() const {
  return static_cast<const TArquivosConfGNRE&>(dfe::TConfiguracoes::Arquivos());
}

void TConfiguracoesGNRE::Assign(const dfe::TConfiguracoes& origem) {
  Geral().Assign(origem.Geral());
  WebServices().Assign(origem.WebServices());
  Certificados().Assign(origem.Certificados());
  Arquivos().Assign(origem.Arquivos());
}

}  // namespace gnre
