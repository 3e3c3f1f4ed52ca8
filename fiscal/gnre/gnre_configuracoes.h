// The GNRE component's configuration: the fiscal core's TConfiguracoes with its INI section
// "GNRe", the services resource "RUViGNREServicos" and two groups of its own: TGeralConfGNRE
// (layout version) and TArquivosConfGNRE (guide folders and what is saved). The GNRE
// component creates and owns one; the guide list and the web services read it. Belongs to
// its component's thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/gnre/conversao_gnre.h"
#include "platform/rtl/datetime.h"

namespace gnre {

class TGeralConfGNRE : public dfe::TGeralConf {
public:
  explicit TGeralConfGNRE(dfe::TConfiguracoes& configuracoes);

  // Layout of the guide XML and of the batch messages; default ve100.
  TVersaoGNRE VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TVersaoGNRE valor) { versaoDF_ = valor; }

  void Assign(const dfe::TGeralConf& origem) override;
  // The base keys, then "VersaoDF" (the ordinal) in section SessaoIni.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  // An ordinal outside the enumeration names no layout: the version is kept.
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  TVersaoGNRE versaoDF_ = ve100;
};

class TArquivosConfGNRE : public dfe::TArquivosConf {
public:
  explicit TArquivosConfGNRE(dfe::TConfiguracoes& configuracoes);

  // Date folders follow the guide's due date instead of today; default false.
  bool EmissaoPathGNRE() const { return emissaoPathGNRE_; }
  void SetEmissaoPathGNRE(bool valor) { emissaoPathGNRE_ = valor; }
  // Only the processed guides of a batch result are saved, not the converted ones.
  bool SalvarApenasGNREProcessadas() const { return salvarApenasGNREProcessadas_; }
  void SetSalvarApenasGNREProcessadas(bool valor) { salvarApenasGNREProcessadas_ = valor; }
  // Base folder of guide files; "" means PathSalvar.
  const std::string& PathGNRE() const { return pathGNRE_; }
  void SetPathGNRE(const std::string& valor) { pathGNRE_ = valor; }
  // Folder of the text files of processed version-1 result lines.
  const std::string& PathArqTXT() const { return pathArqTXT_; }
  void SetPathArqTXT(const std::string& valor) { pathArqTXT_ = valor; }
  bool SalvarTXT() const { return salvarTXT_; }
  void SetSalvarTXT(bool valor) { salvarTXT_ = valor; }

  // The folder of a guide's files: GetPath with base PathGNRE and literal "GNRE".
  std::string GetPathGNRE(const std::string& cnpj, const std::string& ie, rtl::TDateTime data);

  void Assign(const dfe::TArquivosConf& origem) override;
  // The base keys, then "SalvarApenasGNREProcessadas", "EmissaoPathGNRE", "PathGNRE",
  // "PathArqTXT", "SalvarTXT"; reading keeps the current value of a missing key.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  bool emissaoPathGNRE_ = false;
  bool salvarApenasGNREProcessadas_ = false;
  std::string pathGNRE_, pathArqTXT_;
  bool salvarTXT_ = false;
};

class TConfiguracoesGNRE : public dfe::TConfiguracoes {
public:
  // `owner` (may be null) owns the configuration and outlives it.
  explicit TConfiguracoesGNRE(dfe::TRUViDFe* owner = nullptr);

  TGeralConfGNRE& Geral();
  const TGeralConfGNRE& Geral() const;
  TArquivosConfGNRE& Arquivos();
  const TArquivosConfGNRE& Arquivos() const;

  // General, web services, certificates and files; the technician's group is not copied.
  void Assign(const dfe::TConfiguracoes& origem) override;
};

}  // namespace gnre
