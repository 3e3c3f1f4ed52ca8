#include "fiscal/mdfe/mdfe_configuracoes.h"

#include <memory>

#include "fiscal/core/dfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"

namespace mdfe {

TGeralConfMDFe::TGeralConfMDFe(dfe::TConfiguracoes& configuracoes)
    : dfe::TGeralConf(configuracoes) {}

void TGeralConfMDFe::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  if (const auto* m = dynamic_cast<const TGeralConfMDFe*>(&origem)) SetVersaoDF(m->VersaoDF());
}

void TGeralConfMDFe::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (!s.empty()) ini.WriteInteger(s, "VersaoDF", versaoDF_);
}

void TGeralConfMDFe::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  avisosIni_.clear();
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  // An ordinal outside the enumeration names no layout the writer knows.
  const int v = ini.ReadInteger(s, "VersaoDF", versaoDF_);
  if (v >= 0 && v <= ve300)
    versaoDF_ = static_cast<TVersaoMDFe>(v);
  else
    avisosIni_.push_back(rtl::IntToStr(v) + " não é valor válido para TVersaoMDFe");
}

TArquivosConfMDFe::TArquivosConfMDFe(dfe::TConfiguracoes& configuracoes)
    : dfe::TArquivosConf(configuracoes) {}

std::string TArquivosConfMDFe::GetPathMDFe(rtl::TDateTime data, const std::string& cnpj,
                                           const std::string& ie) {
  return GetPath(pathMDFe_, "MDFe", cnpj, ie, data, "MDFe");
}

std::string TArquivosConfMDFe::GetPathEvento(dfe::RODAdUzodOrurov tipoEvento,
                                             const std::string& cnpj, const std::string& ie,
                                             rtl::TDateTime data) {
  std::string caminho = GetPath(pathEvento_, "Evento", cnpj, ie, data, "");
  if (AdicionarLiteral()) {
    if (!caminho.empty() && caminho.back() != rtl::PathDelim) caminho += rtl::PathDelim;
    caminho += dfe::TipoEventoToNome(tipoEvento);
  }
  if (!caminho.empty() && !rtl::ForceDirectories(caminho))
    throw rtl::EFCreateError("Cannot create folder \"" + caminho + "\"");
  return caminho;
}

void TArquivosConfMDFe::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  const auto* m = dynamic_cast<const TArquivosConfMDFe*>(&origem);
  if (m == nullptr) return;
  emissaoPathMDFe_ = m->emissaoPathMDFe_;
  salvarEvento_ = m->salvarEvento_;
  salvarApenasMDFeProcessados_ = m->salvarApenasMDFeProcessados_;
  normatizarMunicipios_ = m->normatizarMunicipios_;
  pathMDFe_ = m->pathMDFe_;
  pathEvento_ = m->pathEvento_;
  pathArquivoMunicipios_ = m->pathArquivoMunicipios_;
}

void TArquivosConfMDFe::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TArquivosConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteBool(s, "SalvarEvento", salvarEvento_);
  ini.WriteBool(s, "SalvarApenasMDFeProcessados", salvarApenasMDFeProcessados_);
  ini.WriteBool(s, "EmissaoPathMDFe", emissaoPathMDFe_);
  ini.WriteBool(s, "NormatizarMunicipios", normatizarMunicipios_);
  ini.WriteString(s, "PathMDFe", pathMDFe_);
  ini.WriteString(s, "PathEvento", pathEvento_);
  ini.WriteString(s, "PathArquivoMunicipios", pathArquivoMunicipios_);
}

void TArquivosConfMDFe::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  salvarEvento_ = ini.ReadBool(s, "SalvarEvento", salvarEvento_);
  salvarApenasMDFeProcessados_ =
      ini.ReadBool(s, "SalvarApenasMDFeProcessados", salvarApenasMDFeProcessados_);
  emissaoPathMDFe_ = ini.ReadBool(s, "EmissaoPathMDFe", emissaoPathMDFe_);
  normatizarMunicipios_ = ini.ReadBool(s, "NormatizarMunicipios", normatizarMunicipios_);
  pathMDFe_ = ini.ReadString(s, "PathMDFe", pathMDFe_);
  pathEvento_ = ini.ReadString(s, "PathEvento", pathEvento_);
  pathArquivoMunicipios_ = ini.ReadString(s, "PathArquivoMunicipios", pathArquivoMunicipios_);
}

namespace {

dfe::TFabricasConf FabricasMDFe() {
  dfe::TFabricasConf f;
  f.Geral = [](dfe::TConfiguracoes& c) { return std::make_unique<TGeralConfMDFe>(c); };
  f.Arquivos = [](dfe::TConfiguracoes& c) { return std::make_unique<TArquivosConfMDFe>(c); };
  return f;
}

}  // namespace

TConfiguracoesMDFe::TConfiguracoesMDFe(dfe::TRUViDFe* owner)
    : dfe::TConfiguracoes(owner, "MDFe", FabricasMDFe()) {
  WebServices().SetResourceName("RUViMDFeServicos");
}

TGeralConfMDFe& TConfiguracoesMDFe::Geral() {
  return static_cast<TGeralConfMDFe&>(dfe::TConfiguracoes::Geral());
}
const TGeralConfMDFe& TConfiguracoesMDFe::Geral() const {
  return static_cast<const TGeralConfMDFe&>(dfe::TConfiguracoes::Geral());
}
TArquivosConfMDFe& TConfiguracoesMDFe::Arquivos() {
  return static_cast<TArquivosConfMDFe&>(dfe::TConfiguracoes::Arquivos());
}
const TArquivosConfMDFe& TConfiguracoesMDFe::Arquivos() const {
  return static_cast<const TArquivosConfMDFe&>(dfe::TConfiguracoes::Arquivos());
}

void TConfiguracoesMDFe::LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente) {
  dfe::TConfiguracoes::LerIni(ini, validarAmbiente);
  dfe::LancarAvisosIni(Geral().AvisosIni());
}

}  // namespace mdfe
