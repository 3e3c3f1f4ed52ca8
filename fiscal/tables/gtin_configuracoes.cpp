#include "fiscal/tables/gtin_configuracoes.h"

#include <memory>

#include "platform/rtl/ini_files.h"

namespace tables {

// --- TGeralConfGTIN -----------------------------------------------------------------------

TGeralConfGTIN::TGeralConfGTIN(dfe::TConfiguracoes& configuracoes)
    : dfe::TGeralConf(configuracoes) {}

void TGeralConfGTIN::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  if (const auto* gtin = dynamic_cast<const TGeralConfGTIN*>(&origem))
    SetVersaoDF(gtin->VersaoDF());
}

void TGeralConfGTIN::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  ini.WriteInteger(configuracoes_.SessaoIni(), "VersaoDF", versaoDF_);
}

void TGeralConfGTIN::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  const int v = ini.ReadInteger(configuracoes_.SessaoIni(), "VersaoDF", versaoDF_);
  if (v == ve100) SetVersaoDF(static_cast<TVersaoGTIN>(v));
}

// --- TArquivosConfGTIN --------------------------------------------------------------------

TArquivosConfGTIN::TArquivosConfGTIN(dfe::TConfiguracoes& configuracoes)
    : dfe::TArquivosConf(configuracoes) {}

std::string TArquivosConfGTIN::GetPathGTIN(rtl::TDateTime data, const std::string& cnpj,
                                           const std::string& ie) {
  return GetPath(pathGTIN_, "GTIN", cnpj, ie, data, "GTIN");
}

void TArquivosConfGTIN::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  if (const auto* gtin = dynamic_cast<const TArquivosConfGTIN*>(&origem))
    SetPathGTIN(gtin->PathGTIN());
}

void TArquivosConfGTIN::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TArquivosConf::GravarIni(ini);
  ini.WriteString(configuracoes_.SessaoIni(), "PathGTIN", pathGTIN_);
}

void TArquivosConfGTIN::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  SetPathGTIN(ini.ReadString(configuracoes_.SessaoIni(), "PathGTIN", pathGTIN_));
}

// --- TConfiguracoesGTIN -------------------------------------------------------------------

namespace {

dfe::TFabricasConf FabricasGTIN() {
  dfe::TFabricasConf f;
  f.Geral = [](dfe::TConfiguracoes& c) { return std::make_unique<TGeralConfGTIN>(c); };
  f.Arquivos = [](dfe::TConfiguracoes& c) { return std::make_unique<TArquivosConfGTIN>(c); };
  return f;
}

}  // namespace

TConfiguracoesGTIN::TConfiguracoesGTIN(dfe::TRUViDFe* owner)
    : dfe::TConfiguracoes(owner, "GTIN", FabricasGTIN()) {
  WebServices().SetResourceName("RUViGTINServicos");
}

TGeralConfGTIN& TConfiguracoesGTIN::Geral() {
  return static_cast<TGeralConfGTIN&>(dfe::TConfiguracoes::Geral());
}
const TGeralConfGTIN& TConfiguracoesGTIN::Geral() const {
  return static_cast<const TGeralConfGTIN&>(dfe::TConfiguracoes::Geral());
}
TArquivosConfGTIN& TConfiguracoesGTIN::Arquivos() {
  return static_cast<TArquivosConfGTIN&>(dfe::TConfiguracoes::Arquivos());
}
const TArquivosConfGTIN& TConfiguracoesGTIN::Arquivos() const {
  return static_cast<const TArquivosConfGTIN&>(dfe::TConfiguracoes::Arquivos());
}

}  // namespace tables
