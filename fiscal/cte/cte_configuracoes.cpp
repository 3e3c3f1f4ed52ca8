#include "fiscal/cte/cte_configuracoes.h"

#include <memory>

#include "fiscal/core/dfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"

namespace cte {

// --- TGeralConfCTe ------------------------------------------------------------------------

TGeralConfCTe::TGeralConfCTe(dfe::TConfiguracoes& configuracoes)
    : dfe::TGeralConf(configuracoes) {}

void TGeralConfCTe::SetModeloDF(TModeloCTe valor) {
  modeloDF_ = valor;
  modeloDFCodigo_ = rtl::StrToIntDef(ModeloCTeToCodigo(valor), 0);
}

void TGeralConfCTe::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  const auto* cte = dynamic_cast<const TGeralConfCTe*>(&origem);
  if (cte == nullptr) return;
  SetModeloDF(cte->ModeloDF());
  SetVersaoDF(cte->VersaoDF());
}

void TGeralConfCTe::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteInteger(s, "ModeloDF", modeloDF_);
  ini.WriteInteger(s, "VersaoDF", versaoDF_);
}

void TGeralConfCTe::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  avisosIni_.clear();
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  // An ordinal is a position in the enumeration: a value outside it names no member, and
  // casting it would give the writers a model or version that does not exist.
  const auto ler = [&](const char* chave, int atual, int ultimo, const char* tipo) {
    const int v = ini.ReadInteger(s, chave, atual);
    if (v >= 0 && v <= ultimo) return v;
    avisosIni_.push_back(rtl::IntToStr(v) + " não é valor válido para " + tipo);
    return atual;
  };
  SetModeloDF(static_cast<TModeloCTe>(ler("ModeloDF", modeloDF_, moCTeSimp, "TModeloCTe")));
  SetVersaoDF(static_cast<TVersaoCTe>(ler("VersaoDF", versaoDF_, ve400, "TVersaoCTe")));
}

// --- TArquivosConfCTe ---------------------------------------------------------------------

TArquivosConfCTe::TArquivosConfCTe(dfe::TConfiguracoes& configuracoes)
    : dfe::TArquivosConf(configuracoes) {}

std::string TArquivosConfCTe::GetPathCTe(rtl::TDateTime data, const std::string& cnpj,
                                         const std::string& ie, int modelo) {
  std::string literal;
  switch (modelo) {
    case 0: {
      const dfe::TRUViDFe* owner = configuracoes_.Owner();
      literal = owner ? owner->GetNomeModeloDFe() : ModeloCTeToStr(moCTe);
      break;
    }
    case 57: literal = ModeloCTeToStr(moCTe); break;
    case 64: literal = ModeloCTeToStr(moGTVe); break;
    case 67: literal = ModeloCTeToStr(moCTeOS); break;
    default: break;
  }
  return GetPath(pathCTe_, literal, cnpj, ie, data, literal);
}

std::string TArquivosConfCTe::GetPathInu(rtl::TDateTime data, const std::string& cnpj,
                                         const std::string& ie) {
  return GetPath(pathInu_, "Inu", cnpj, ie, data, "");
}

std::string TArquivosConfCTe::GetPathEvento(dfe::RODAdUzodOrurov tipoEvento,
                                            const std::string& cnpj, const std::string& ie,
                                            rtl::TDateTime data) {
  std::string caminho = GetPath(pathEvento_, "Evento", cnpj, ie, data, "");
  if (AdicionarLiteral()) {
    // An empty base stays relative, as GetPath's levels: never a folder under the root.
    if (!caminho.empty() && caminho.back() != rtl::PathDelim) caminho += rtl::PathDelim;
    caminho += dfe::TipoEventoToNome(tipoEvento);
    if (!rtl::ForceDirectories(caminho))
      throw rtl::EFCreateError("Cannot create folder \"" + caminho + "\"");
  }
  return caminho;
}

void TArquivosConfCTe::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  const auto* cte = dynamic_cast<const TArquivosConfCTe*>(&origem);
  if (cte == nullptr) return;
  SetEmissaoPathCTe(cte->EmissaoPathCTe());
  SetSalvarEvento(cte->SalvarEvento());
  SetSalvarApenasCTeProcessados(cte->SalvarApenasCTeProcessados());
  SetNormatizarMunicipios(cte->NormatizarMunicipios());
  SetPathCTe(cte->PathCTe());
  SetPathInu(cte->PathInu());
  SetPathEvento(cte->PathEvento());
  SetPathArquivoMunicipios(cte->PathArquivoMunicipios());
}

void TArquivosConfCTe::GravarIni(rtl::TMemIniFile& ini) const {
  dfe::TArquivosConf::GravarIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  ini.WriteBool(s, "SalvarEvento", salvarEvento_);
  ini.WriteBool(s, "SalvarApenasCTeProcessados", salvarApenasCTeProcessados_);
  ini.WriteBool(s, "EmissaoPathCTe", emissaoPathCTe_);
  ini.WriteBool(s, "NormatizarMunicipios", normatizarMunicipios_);
  ini.WriteString(s, "PathCTe", pathCTe_);
  ini.WriteString(s, "PathInu", pathInu_);
  ini.WriteString(s, "PathEvento", pathEvento_);
  ini.WriteString(s, "PathArquivoMunicipios", pathArquivoMunicipios_);
}

void TArquivosConfCTe::LerIni(const rtl::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  const std::string& s = configuracoes_.SessaoIni();
  if (s.empty()) return;
  SetSalvarEvento(ini.ReadBool(s, "SalvarEvento", salvarEvento_));
  SetSalvarApenasCTeProcessados(
      ini.ReadBool(s, "SalvarApenasCTeProcessados", salvarApenasCTeProcessados_));
  SetEmissaoPathCTe(ini.ReadBool(s, "EmissaoPathCTe", emissaoPathCTe_));
  SetNormatizarMunicipios(ini.ReadBool(s, "NormatizarMunicipios", normatizarMunicipios_));
  SetPathCTe(ini.ReadString(s, "PathCTe", pathCTe_));
  SetPathInu(ini.ReadString(s, "PathInu", pathInu_));
  SetPathEvento(ini.ReadString(s, "PathEvento", pathEvento_));
  SetPathArquivoMunicipios(ini.ReadString(s, "PathArquivoMunicipios", pathArquivoMunicipios_));
}

// --- TConfiguracoesCTe --------------------------------------------------------------------

namespace {

dfe::TFabricasConf FabricasCTe() {
  dfe::TFabricasConf f;
  f.Geral = [](dfe::TConfiguracoes& c) { return std::make_unique<TGeralConfCTe>(c); };
  f.Arquivos = [](dfe::TConfiguracoes& c) { return std::make_unique<TArquivosConfCTe>(c); };
  return f;
}

}  // namespace

TConfiguracoesCTe::TConfiguracoesCTe(dfe::TRUViDFe* owner)
    : dfe::TConfiguracoes(owner, "CTe", FabricasCTe()) {
  WebServices().SetResourceName("RUViCTeServicos");
}

TGeralConfCTe& TConfiguracoesCTe::Geral() {
  return static_cast<TGeralConfCTe&>(dfe::TConfiguracoes::Geral());
}

const TGeralConfCTe& TConfiguracoesCTe::Geral() const {
  return static_cast<const TGeralConfCTe&>(dfe::TConfiguracoes::Geral());
}

TArquivosConfCTe& TConfiguracoesCTe::Arquivos() {
  return static_cast<TArquivosConfCTe&>(dfe::TConfiguracoes::Arquivos());
}

const TArquivosConfCTe& TConfiguracoesCTe::Arquivos() const {
  return static_cast<const TArquivosConfCTe&>(dfe::TConfiguracoes::Arquivos());
}

void TConfiguracoesCTe::LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente) {
  dfe::TConfiguracoes::LerIni(ini, validarAmbiente);
  dfe::LancarAvisosIni(Geral().AvisosIni());
}

}  // namespace cte
