// The MDF-e component's configuration: the fiscal core's TConfiguracoes with its INI section
// "MDFe", the services resource "RUViMDFeServicos" and two groups of its own: TGeralConfMDFe
// (layout version) and TArquivosConfMDFe (folders of manifest and event files and the
// switches of what is saved). The MDF-e component creates and owns one; the manifest list,
// the writer's options and the printed form read it. Belongs to its component's thread.
#pragma once

#include <string>
#include <vector>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/mdfe/conversao_mdfe.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViDFe;
}

namespace mdfe {

class TGeralConfMDFe : public dfe::TGeralConf {
public:
  explicit TGeralConfMDFe(dfe::TConfiguracoes& configuracoes);

  // Layout version; default ve300.
  TVersaoMDFe VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TVersaoMDFe valor) { versaoDF_ = valor; }

  void Assign(const dfe::TGeralConf& origem) override;
  // The base keys, then "VersaoDF" (the ordinal) in section SessaoIni.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  // A missing key keeps the version; an ordinal outside the enumeration keeps it too and is
  // noted in AvisosIni (TConfiguracoesMDFe::LerIni reports it).
  void LerIni(const rtl::TMemIniFile& ini) override;
  const std::vector<std::string>& AvisosIni() const { return avisosIni_; }

private:
  TVersaoMDFe versaoDF_ = ve300;
  std::vector<std::string> avisosIni_;
};

class TArquivosConfMDFe : public dfe::TArquivosConf {
public:
  explicit TArquivosConfMDFe(dfe::TConfiguracoes& configuracoes);

  // Every switch false and every path "" by default.
  // The date folders follow Ide.dhEmi when true, today when false.
  bool EmissaoPathMDFe() const { return emissaoPathMDFe_; }
  void SetEmissaoPathMDFe(bool valor) { emissaoPathMDFe_ = valor; }
  bool SalvarEvento() const { return salvarEvento_; }
  void SetSalvarEvento(bool valor) { salvarEvento_ = valor; }
  bool SalvarApenasMDFeProcessados() const { return salvarApenasMDFeProcessados_; }
  void SetSalvarApenasMDFeProcessados(bool valor) { salvarApenasMDFeProcessados_ = valor; }
  // Handed to the XML writer's options with PathArquivoMunicipios.
  bool NormatizarMunicipios() const { return normatizarMunicipios_; }
  void SetNormatizarMunicipios(bool valor) { normatizarMunicipios_ = valor; }
  const std::string& PathMDFe() const { return pathMDFe_; }
  void SetPathMDFe(const std::string& valor) { pathMDFe_ = valor; }
  const std::string& PathEvento() const { return pathEvento_; }
  void SetPathEvento(const std::string& valor) { pathEvento_ = valor; }
  const std::string& PathArquivoMunicipios() const { return pathArquivoMunicipios_; }
  void SetPathArquivoMunicipios(const std::string& valor) { pathArquivoMunicipios_ = valor; }

  // Manifest files: GetPath with base PathMDFe, literal and model level "MDFe" (created
  // when missing; rtl::EFCreateError when that fails).
  std::string GetPathMDFe(rtl::TDateTime data = 0, const std::string& cnpj = "",
                          const std::string& ie = "");
  // Event files: base PathEvento, literal "Evento"; with AdicionarLiteral, one more level
  // named after the event ("Cancelamento"...), created.
  std::string GetPathEvento(dfe::RODAdUzodOrurov tipoEvento, const std::string& cnpj = "",
                            const std::string& ie = "", rtl::TDateTime data = 0);

  void Assign(const dfe::TArquivosConf& origem) override;
  // The base keys, then "SalvarEvento", "SalvarApenasMDFeProcessados", "EmissaoPathMDFe",
  // "NormatizarMunicipios", "PathMDFe", "PathEvento", "PathArquivoMunicipios" in section
  // SessaoIni; reading keeps the current value of a missing key.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  bool emissaoPathMDFe_ = false;
  bool salvarEvento_ = false;
  bool salvarApenasMDFeProcessados_ = false;
  bool normatizarMunicipios_ = false;
  std::string pathMDFe_, pathEvento_, pathArquivoMunicipios_;
};

class TConfiguracoesMDFe : public dfe::TConfiguracoes {
public:
  // `owner` (may be null) owns the configuration and outlives it.
  explicit TConfiguracoesMDFe(dfe::TRUViDFe* owner = nullptr);

  TGeralConfMDFe& Geral();
  const TGeralConfMDFe& Geral() const;
  TArquivosConfMDFe& Arquivos();
  const TArquivosConfMDFe& Arquivos() const;

  // As the base; a "VersaoDF" outside the enumeration raises rtl::EConvertError once
  // everything else is read ("9 não é valor válido para TVersaoMDFe").
  void LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente = true) override;
};

}  // namespace mdfe
