// The NF-e/NFC-e component's configuration: the fiscal core's TConfiguracoes with its INI
// section "NFe", the services resource "RUViNFeServicos" and two groups of its own:
// TGeralConfNFe (model, layout version, NFC-e security code, QR-code version, writer
// options) and TArquivosConfNFe (folders of note, voiding and event files and the switches
// of what is saved). The component creates and owns one; the note list, the XML writer
// options, the web services and the business-rule check read it when they act. The CSC is
// a secret: the INI never holds it in clear (see TGeralConfNFe::GravarIni). Belongs to its
// component's thread; no locking.
#pragma once

#include <string>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViDFe;
}

namespace nfe {

class TGeralConfNFe : public dfe::TGeralConf {
public:
  explicit TGeralConfNFe(dfe::TConfiguracoes& configuracoes);

  // Model of new notes; default moNFe. ModeloDFCodigo follows: 55 for moNFe, 65 for moNFCe.
  TpcnModeloDF ModeloDF() const { return modeloDF_; }
  void SetModeloDF(TpcnModeloDF valor);
  int ModeloDFCodigo() const { return modeloDFCodigo_; }
  // Layout version of new notes, of the writer and of the rule check; default ve400.
  TpcnVersaoDF VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TpcnVersaoDF valor) { versaoDF_ = valor; }
  // A protocol query that reports the note cancelled updates the note only when true;
  // default false.
  bool AtualizarXMLCancelado() const { return atualizarXMLCancelado_; }
  void SetAtualizarXMLCancelado(bool valor) { atualizarXMLCancelado_ = valor; }
  // Identifier of the NFC-e security code, kept as six digits: a new text different from
  // the stored one is read as an integer (0 when it is none) and written zero-padded to six
  // digits, or cut to its first six when longer ("1" is "000001"). Default "".
  const std::string& IdCSC() const { return idCSC_; }
  void SetIdCSC(const std::string& valor);
  // The NFC-e security code issued by the tax authority; stored trimmed. Default "".
  const std::string& CSC() const { return csc_; }
  void SetCSC(const std::string& valor);
  TpcnVersaoQrCode VersaoQRCode() const { return versaoQRCode_; }  // default veqr200
  void SetVersaoQRCode(TpcnVersaoQrCode valor) { versaoQRCode_ = valor; }
  // Copied into the XML writer's options at every generation; defaults true, fgtNunca.
  bool CamposFatObrigatorios() const { return camposFatObrigatorios_; }
  void SetCamposFatObrigatorios(bool valor) { camposFatObrigatorios_ = valor; }
  TForcarGeracaoTag ForcarGerarTagRejeicao938() const { return forcar938_; }
  void SetForcarGerarTagRejeicao938(TForcarGeracaoTag valor) { forcar938_ = valor; }
  TForcarGeracaoTag ForcarGerarTagRejeicao906() const { return forcar906_; }
  void SetForcarGerarTagRejeicao906(TForcarGeracaoTag valor) { forcar906_ = valor; }

  // The base copy, then (from a TGeralConfNFe) the settings above through their setters.
  void Assign(const dfe::TGeralConf& origem) override;
  // The base keys, then in section SessaoIni: "IdCSC", "CSC", "ModeloDF", "VersaoDF",
  // "AtualizarXMLCancelado", "VersaoQRCode", "CamposFatObrigatorios", "TagNT2018005"
  // (ForcarGerarTagRejeicao938) and "ForcarGerarTagRejeicao906"; enumerations as ordinals.
  // The CSC is written as the core keeps the CSRT: Base64 of the exclusive or with
  // ChaveCryptINI, and "" when there is no key (so without a key it is not kept at all).
  void GravarIni(rtl::TMemIniFile& ini) const override;
  // Each key read with the current value as default, through the setters. An ordinal
  // outside its enumeration keeps the current value. A CSC that is not in the protected
  // form (not Base64, or not deciphering to printable text) is taken as written in clear.
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  TpcnModeloDF modeloDF_ = moNFe;
  int modeloDFCodigo_ = 55;
  TpcnVersaoDF versaoDF_ = ve400;
  bool atualizarXMLCancelado_ = false;
  std::string idCSC_;
  std::string csc_;
  TpcnVersaoQrCode versaoQRCode_ = veqr200;
  bool camposFatObrigatorios_ = true;
  TForcarGeracaoTag forcar938_ = fgtNunca;
  TForcarGeracaoTag forcar906_ = fgtNunca;
};

class TArquivosConfNFe : public dfe::TArquivosConf {
public:
  explicit TArquivosConfNFe(dfe::TConfiguracoes& configuracoes);

  // Every switch false and every path "" by default.
  // The date folders of note files follow Ide.dEmi when true, today when false.
  bool EmissaoPathNFe() const { return emissaoPathNFe_; }
  void SetEmissaoPathNFe(bool valor) { emissaoPathNFe_ = valor; }
  bool SalvarEvento() const { return salvarEvento_; }
  void SetSalvarEvento(bool valor) { salvarEvento_ = valor; }
  // Signing saves nothing, and the services save only notes the authority processed.
  bool SalvarApenasNFeProcessadas() const { return salvarApenasNFeProcessadas_; }
  void SetSalvarApenasNFeProcessadas(bool valor) { salvarApenasNFeProcessadas_ = valor; }
  bool NormatizarMunicipios() const { return normatizarMunicipios_; }
  void SetNormatizarMunicipios(bool valor) { normatizarMunicipios_ = valor; }
  // Base folders of note, voiding and event files; "" means PathSalvar.
  const std::string& PathNFe() const { return pathNFe_; }
  void SetPathNFe(const std::string& valor) { pathNFe_ = valor; }
  const std::string& PathInu() const { return pathInu_; }
  void SetPathInu(const std::string& valor) { pathInu_ = valor; }
  const std::string& PathEvento() const { return pathEvento_; }
  void SetPathEvento(const std::string& valor) { pathEvento_ = valor; }
  // Folder of the IBGE city table used when NormatizarMunicipios is on.
  const std::string& PathArquivoMunicipios() const { return pathArquivoMunicipios_; }
  void SetPathArquivoMunicipios(const std::string& valor) { pathArquivoMunicipios_ = valor; }

  // The folders below come from GetPath (created when missing; rtl::EFCreateError when that
  // fails). Note files: base PathNFe, the model text as literal and model level ("NFe" for
  // 55, "NFCe" for 65, the owner's GetNomeModeloDFe for 0 or "NFe" without an owner, ""
  // for any other number).
  std::string GetPathNFe(rtl::TDateTime data = 0, const std::string& cnpj = "",
                         const std::string& ie = "", int modelo = 0);
  // Voiding files: base PathInu, literal "Inu", today's date.
  std::string GetPathInu(const std::string& cnpj = "", const std::string& ie = "",
                         const std::string& modelo = "");
  // Event files: base PathEvento, literal "Evento"; with AdicionarLiteral, one more level
  // named after the event (TipoEventoToNome: "CCe", "Cancelamento"...).
  std::string GetPathEvento(dfe::RODAdUzodOrurov tipoEvento, const std::string& cnpj = "",
                            const std::string& ie = "", rtl::TDateTime data = 0);

  // The base copy, then (from a TArquivosConfNFe) the four switches and the four paths.
  void Assign(const dfe::TArquivosConf& origem) override;
  // The base keys, then "SalvarEvento", "SalvarApenasNFeProcessadas", "EmissaoPathNFe",
  // "NormatizarMunicipios", "PathNFe", "PathInu", "PathEvento", "PathArquivoMunicipios" in
  // section SessaoIni; reading keeps the current value of a missing key.
  void GravarIni(rtl::TMemIniFile& ini) const override;
  void LerIni(const rtl::TMemIniFile& ini) override;

private:
  bool emissaoPathNFe_ = false;
  bool salvarEvento_ = false;
  bool salvarApenasNFeProcessadas_ = false;
  bool normatizarMunicipios_ = false;
  std::string pathNFe_, pathInu_, pathEvento_, pathArquivoMunicipios_;
};

class TConfiguracoesNFe : public dfe::TConfiguracoes {
public:
  // `owner` (may be null) is the component that owns the configuration and must outlive
  // it. SessaoIni is "NFe" and WebServices().ResourceName() "RUViNFeServicos".
  explicit TConfiguracoesNFe(dfe::TRUViDFe* owner = nullptr);

  TGeralConfNFe& Geral();
  const TGeralConfNFe& Geral() const;
  TArquivosConfNFe& Arquivos();
  const TArquivosConfNFe& Arquivos() const;
};

}  // namespace nfe
