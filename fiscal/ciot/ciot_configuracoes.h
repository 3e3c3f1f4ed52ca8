// The CIOT component's configuration: the fiscal core's TConfiguracoes with its INI section
// "CIOT", the services resource "RUViCIOTServicos" and two groups of its own:
// TGeralConfCIOT (payment operator, layout version, the operator's credentials, the issuer's
// CNPJ) and TArquivosConfCIOT (the CIOT folder). The component owns one; the contract list
// copies the credentials into each request. One thread, no locking.
//
// Credentials in the INI: "Senha" and "HashIntegrador" are written only with ChaveCryptINI
// set, as the core keeps its secrets (CifrarParaIni); without a key they are left out, so
// nothing readable stands in the file. Reading takes a protected value back and a value
// that is not in that form unchanged; a missing key keeps the current value.
#pragma once

#include <string>
#include <vector>

#include "fiscal/ciot/conversao_ciot.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViDFe;
}

namespace ciot {

class TGeralConfCIOT : public dfe::TGeralConf {
public:
  explicit TGeralConfCIOT(dfe::TConfiguracoes& configuracoes);

  TCIOTIntegradora Integradora() const { return integradora_; }  // default ieFrete
  void SetIntegradora(TCIOTIntegradora v) { integradora_ = v; }
  TVersaoCIOT VersaoDF() const { return versaoDF_; }  // default ve500
  void SetVersaoDF(TVersaoCIOT v) { versaoDF_ = v; }
  const std::string& Usuario() const { return usuario_; }
  void SetUsuario(const std::string& v) { usuario_ = v; }
  const std::string& Senha() const { return senha_; }
  void SetSenha(const std::string& v) { senha_ = v; }
  const std::string& CNPJEmitente() const { return cnpjEmitente_; }
  void SetCNPJEmitente(const std::string& v) { cnpjEmitente_ = v; }
  const std::string& HashIntegrador() const { return hashIntegrador_; }
  void SetHashIntegrador(const std::string& v) { hashIntegrador_ = v; }

  // The base copy, then VersaoDF only: the operator and its credentials stay.
  void Assign(const dfe::TGeralConf& origem) override;
  // The base keys, then "Integradora", "VersaoDF" (ordinals), "Usuario", "Senha",
  // "CNPJEmitente", "HashIntegrador" in section SessaoIni.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  // Each key with the current value as default; an ordinal outside its enumeration keeps
  // the current value and is noted in AvisosIni.
  void LerIni(const rtl::TMemIniFile& ini) override;
  const std::vector<std::string>& AvisosIni() const { return avisosIni_; }

private:
  TCIOTIntegradora integradora_ = ieFrete;
  TVersaoCIOT versaoDF_ = ve500;
  std::string usuario_, senha_, cnpjEmitente_, hashIntegrador_;
  std::vector<std::string> avisosIni_;
};

class TArquivosConfCIOT : public dfe::TArquivosConf {
public:
  explicit TArquivosConfCIOT(dfe::TConfiguracoes& configuracoes);

  // Kept, copied and saved; nothing consults it.
  bool EmissaoPathCIOT() const { return emissaoPathCIOT_; }
  void SetEmissaoPathCIOT(bool v) { emissaoPathCIOT_ = v; }
  // Base folder of the CIOT files; "" means PathSalvar.
  const std::string& PathCIOT() const { return pathCIOT_; }
  void SetPathCIOT(const std::string& v) { pathCIOT_ = v; }

  // GetPath with base PathCIOT and the literal "CIOT" (created when missing).
  std::string GetPathCIOT(const std::string& cnpj = "", rtl::TDateTime data = 0);

  void Assign(const dfe::TArquivosConf& origem) override;
  // The base keys, then "EmissaoPathCIOT" and "PathCIOT" in section SessaoIni.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  bool emissaoPathCIOT_ = false;
  std::string pathCIOT_;
};

class TConfiguracoesCIOT : public dfe::TConfiguracoes {
public:
  // SessaoIni "CIOT", WebServices().ResourceName() "RUViCIOTServicos".
  explicit TConfiguracoesCIOT(dfe::TRUViDFe* owner = nullptr);

  TGeralConfCIOT& Geral();
  const TGeralConfCIOT& Geral() const;
  TArquivosConfCIOT& Arquivos();
  const TArquivosConfCIOT& Arquivos() const;

  // As the base; afterwards an "Integradora" or "VersaoDF" outside its enumeration raises
  // rtl::EConvertError naming the value ("9 não é valor válido para TCIOTIntegradora").
  void LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente = true) override;
};

}  // namespace ciot
