// The CT-e component's configuration: the fiscal core's TConfiguracoes with its INI section
// "CTe", the services resource "RUViCTeServicos" and two groups of its own: TGeralConfCTe
// (document model and layout version) and TArquivosConfCTe (folders of CT-e, voiding and
// event files and the switches of what is saved). The CT-e component creates and owns one;
// the monitor sets it before each transport cycle, and the XML writer and reader, the web
// services and the printed forms read it. Belongs to its component's thread; no locking.
#pragma once

#include <string>
#include <vector>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/cte/conversao_cte.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViDFe;
}

namespace cte {

class TGeralConfCTe : public dfe::TGeralConf {
public:
  explicit TGeralConfCTe(dfe::TConfiguracoes& configuracoes);

  // Model the component works with; default moCTe. ModeloDFCodigo follows: 57 for moCTe
  // and moCTeSimp, 64 for moGTVe, 67 for moCTeOS.
  TModeloCTe ModeloDF() const { return modeloDF_; }
  void SetModeloDF(TModeloCTe valor);
  int ModeloDFCodigo() const { return modeloDFCodigo_; }
  // Layout version; default ve400.
  TVersaoCTe VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TVersaoCTe valor) { versaoDF_ = valor; }

  // The base copy, then (from a TGeralConfCTe) ModeloDF through its setter and VersaoDF.
  void Assign(const dfe::TGeralConf& origem) override;
  // The base keys, then in section SessaoIni "ModeloDF" and "VersaoDF" as ordinals.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  // Each key read with the current value as default. An ordinal outside its enumeration
  // keeps the current value and is noted in AvisosIni (TConfiguracoesCTe::LerIni reports
  // them once every group has been read).
  void LerIni(const rtl::TMemIniFile& ini) override;

  // The values the last LerIni refused, as "<value> não é valor válido para <type>".
  const std::vector<std::string>& AvisosIni() const { return avisosIni_; }

private:
  TModeloCTe modeloDF_ = moCTe;
  int modeloDFCodigo_ = 57;
  TVersaoCTe versaoDF_ = ve400;
  std::vector<std::string> avisosIni_;
};

class TArquivosConfCTe : public dfe::TArquivosConf {
public:
  explicit TArquivosConfCTe(dfe::TConfiguracoes& configuracoes);

  // Every switch false and every path "" by default.
  // The date folders of CT-e files follow ide.dhEmi when true, today when false.
  bool EmissaoPathCTe() const { return emissaoPathCTe_; }
  void SetEmissaoPathCTe(bool valor) { emissaoPathCTe_ = valor; }
  bool SalvarEvento() const { return salvarEvento_; }
  void SetSalvarEvento(bool valor) { salvarEvento_ = valor; }
  // Save only the CT-e the authority processed.
  bool SalvarApenasCTeProcessados() const { return salvarApenasCTeProcessados_; }
  void SetSalvarApenasCTeProcessados(bool valor) { salvarApenasCTeProcessados_ = valor; }
  // Handed to the XML writer's options with PathArquivoMunicipios.
  bool NormatizarMunicipios() const { return normatizarMunicipios_; }
  void SetNormatizarMunicipios(bool valor) { normatizarMunicipios_ = valor; }
  // Base folders of CT-e, voiding and event files; "" means PathSalvar.
  const std::string& PathCTe() const { return pathCTe_; }
  void SetPathCTe(const std::string& valor) { pathCTe_ = valor; }
  const std::string& PathInu() const { return pathInu_; }
  void SetPathInu(const std::string& valor) { pathInu_ = valor; }
  const std::string& PathEvento() const { return pathEvento_; }
  void SetPathEvento(const std::string& valor) { pathEvento_ = valor; }
  const std::string& PathArquivoMunicipios() const { return pathArquivoMunicipios_; }
  void SetPathArquivoMunicipios(const std::string& valor) { pathArquivoMunicipios_ = valor; }

  // The folders below come from GetPath (created when missing; rtl::EFCreateError when that
  // fails). CT-e files: base PathCTe, the model name as literal and model level: "CTe" for
  // 57, "GTVe" for 64, "CTeOS" for 67, for 0 the owner's GetNomeModeloDFe ("CTe" without an
  // owner), "" for any other number.
  std::string GetPathCTe(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "", int modelo = 0);
  // Voiding files: base PathInu, literal "Inu".
  std::string GetPathInu(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "");
  // Event files: base PathEvento, literal "Evento"; with AdicionarLiteral, one more level
  // named after the event (TipoEventoToNome: "Cancelamento", "CCe"...).
  std::string GetPathEvento(dfe::RODAdUzodOrurov tipoEvento, const std::string& cnpj = "",
                            const std::string& ie = "", rtl::TDateTime data = 0);

  // The base copy, then (from a TArquivosConfCTe) the four switches and the four paths.
  void Assign(const dfe::TArquivosConf& origem) override;
  // The base keys, then "SalvarEvento", "SalvarApenasCTeProcessados", "EmissaoPathCTe",
  // "NormatizarMunicipios", "PathCTe", "PathInu", "PathEvento", "PathArquivoMunicipios" in
  // section SessaoIni; reading keeps the current value of a missing key.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  bool emissaoPathCTe_ = false;
  bool salvarEvento_ = false;
  bool salvarApenasCTeProcessados_ = false;
  bool normatizarMunicipios_ = false;
  std::string pathCTe_, pathInu_, pathEvento_, pathArquivoMunicipios_;
};

class TConfiguracoesCTe : public dfe::TConfiguracoes {
public:
  // `owner` (may be null) is the component that owns the configuration and must outlive
  // it. SessaoIni is "CTe" and WebServices().ResourceName() "RUViCTeServicos".
  explicit TConfiguracoesCTe(dfe::TRUViDFe* owner = nullptr);

  TGeralConfCTe& Geral();
  const TGeralConfCTe& Geral() const;
  TArquivosConfCTe& Arquivos();
  const TArquivosConfCTe& Arquivos() const;

  // Reads every group as the base does. A "ModeloDF" or "VersaoDF" outside its enumeration
  // keeps the current value; once everything else is read, rtl::EConvertError names each
  // such value ("9 não é valor válido para TModeloCTe").
  void LerIni(const rtl::TMemIniFile& ini, bool validarAmbiente = true) override;
};

}  // namespace cte
