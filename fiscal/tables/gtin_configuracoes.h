// The GTIN catalogue component's configuration: the fiscal core's TConfiguracoes with its
// INI section "GTIN", the services resource "RUViGTINServicos" and two groups of its own
// (the layout version; the folder of saved query files). The component creates and owns
// one; belongs to its thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/tables/gtin_conversao.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViDFe;
}

namespace tables {

class TGeralConfGTIN : public dfe::TGeralConf {
public:
  explicit TGeralConfGTIN(dfe::TConfiguracoes& configuracoes);

  // Layout of the queries; default ve100.
  TVersaoGTIN VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TVersaoGTIN v) { versaoDF_ = v; }

  void Assign(const dfe::TGeralConf& origem) override;
  // The base keys, then the integer key "VersaoDF" (the ordinal) in section "GTIN"; an
  // ordinal outside the enumeration keeps the current value when read.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  TVersaoGTIN versaoDF_ = ve100;
};

class TArquivosConfGTIN : public dfe::TArquivosConf {
public:
  explicit TArquivosConfGTIN(dfe::TConfiguracoes& configuracoes);

  // Base folder of the component's files; "" (the default) means PathSalvar.
  const std::string& PathGTIN() const { return pathGTIN_; }
  void SetPathGTIN(const std::string& v) { pathGTIN_ = v; }
  // GetPath with PathGTIN, the literal "GTIN", the CNPJ, IE and date and the model "GTIN";
  // created when missing (rtl::EFCreateError when that fails).
  std::string GetPathGTIN(rtl::TDateTime data = 0, const std::string& cnpj = "",
                          const std::string& ie = "");

  void Assign(const dfe::TArquivosConf& origem) override;
  // The base keys, then the string key "PathGTIN" in section "GTIN".
  void GravarIni(rtl::TMemIniFile& ini) const override;
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  std::string pathGTIN_;
};

class TConfiguracoesGTIN : public dfe::TConfiguracoes {
public:
  // `owner` (may be null) must outlive the configuration.
  explicit TConfiguracoesGTIN(dfe::TRUViDFe* owner = nullptr);

  TGeralConfGTIN& Geral();
  const TGeralConfGTIN& Geral() const;
  TArquivosConfGTIN& Arquivos();
  const TArquivosConfGTIN& Arquivos() const;
};

}  // namespace tables
