// TNFSeRClass, the base of every NFS-e reader (the ABRASF layouts, the national layout, the
// municipal providers' XML and JSON and the INI form). It reads no document itself: it holds
// the note and the settings the provider fills in, and offers what every reader shares: the
// test that tells an NFS-e from an RPS, the hook that repairs a provider's XML before it is
// parsed, the service items of a structured service description, the normalisation of
// service-item codes, municipality codes and rates, the service table, the municipality
// lookup, the note's link, the IBS/CBS groups of the tax reform, and the base INI reading.
//
// A reader serves one reading and one thread: make it with Criar, set Arquivo and the
// settings, call LerXml or LerIni, take tpXML and the normalised Arquivo. Readers look
// elements up by local name, ignore missing ones, and raise only for no input, an empty or
// unparsable document, or content that does not convert. The note, the services INI and
// the provider are not owned and must outlive the reader.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_reader.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/model/nfsex_ibscbs.h"
#include "platform/rtl/datetime.h"

namespace rtl {
class TMemIniFile;
class TStringList;
}

namespace nfse {

class IRUViNFSeXProvider;
struct TNFSe;
class TTabServicos;

class TNFSeRClass : public dfe::TRUViXmlReader {
public:
  explicit TNFSeRClass(IRUViNFSeXProvider& provider);
  ~TNFSeRClass() override;

  // A reader of class T for the provider with its most derived DefinirOpcoes run.
  template <class T>
  static std::unique_ptr<T> Criar(IRUViNFSeXProvider& provider) {
    auto leitor = std::make_unique<T>(provider);
    leitor->DefinirOpcoes();
    return leitor;
  }

  IRUViNFSeXProvider& Provider() const { return *provider_; }
  // The note to fill; NFSe() without one raises ERUViNFSeException "NFS-e não informada".
  TNFSe& NFSe() const;
  void SetNFSe(TNFSe& nfse) { nfse_ = &nfse; }

  TnfseProvedor Provedor = proNenhum;
  TtpXML tpXML = txmlRPS;  // set by LerXml
  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  // The services INI with the municipality sections; null reads as empty.
  const rtl::TMemIniFile* IniParams = nullptr;
  // The service table's lines; setting them replaces the table.
  const rtl::TStringList& ParamsTab() const;
  void SetParamsTab(const rtl::TStringList& linhas);

  // Raises ERUViDFeException "<class>.LerXml, não implementado"; every reader overrides it.
  bool LerXml() override;
  // Copies the provider's QuebradeLinha, and sets its ImprimirLocalPrestServ false when its
  // parameters hold "NaoImprimirLocalPrestServ", true otherwise.
  virtual void DefinirOpcoes();
  // The text, without the standard prefixes and in lower case, holds "/infnfse>" or
  // "/identificacaonfse>".
  virtual bool XmlEhNFSe(const std::string& xml);
  // The provider's repair of its answers before parsing; the text unchanged here.
  virtual std::string NormatizarXml(const std::string& xml);

  // The declared IBS/CBS group (found by the caller) into the model; null reads nothing.
  // Codes a converter does not know raise its "Valor string inválido para ..." error.
  virtual void LerIBSCBS(const dfe::TRUViXmlNode* no, TIBSCBSDPS& ibscbs);
  virtual void LerRefNFSe(const dfe::TRUViXmlNode* no, TIBSCBSDPS& ibscbs);
  virtual void LerIBSCBSDest(const dfe::TRUViXmlNode* no, TDadosdaPessoa& dest);
  virtual void LerIBSCBSEndereco(const dfe::TRUViXmlNode* no, Tender& ender);
  virtual void LerIBSCBSImovel(const dfe::TRUViXmlNode* no, TDadosimovel& imovel);
  virtual void LerIBSCBSEnderecoImovel(const dfe::TRUViXmlNode* no, TenderImovel& ender);
  virtual void LerIBSCBSValores(const dfe::TRUViXmlNode* no, Tvalorestrib& valores);
  virtual void LerIBSCBSDocumentos(const dfe::TRUViXmlNode* no, TgReeRepRes& gReeRepRes);
  virtual void LerIBSCBSDFeNacional(const dfe::TRUViXmlNode* no, TdFeNacional& dfe);
  virtual void LerIBSCBSDocFiscalOutro(const dfe::TRUViXmlNode* no, TdocFiscalOutro& doc);
  virtual void LerIBSCBSDocOutro(const dfe::TRUViXmlNode* no, TdocOutro& doc);
  virtual void LerIBSCBSFornecedor(const dfe::TRUViXmlNode* no, Tfornec& fornec);
  virtual void LerIBSCBSTrib(const dfe::TRUViXmlNode* no, Ttrib& trib);
  virtual void LerIBSCBSTributacao(const dfe::TRUViXmlNode* no, TgIBSCBS& gIBSCBS);
  virtual void LerIBSCBSTribRegular(const dfe::TRUViXmlNode* no, TgTribRegular& regular);
  virtual void LerIBSCBSDiferimento(const dfe::TRUViXmlNode* no, TgDif& gDif);
  // The computed group of an NFS-e.
  void LerIBSCBSNFSe(const dfe::TRUViXmlNode* no, TIBSCBSNfse& ibscbs);

  // The IBS/CBS sections of an INI document (each read only when present).
  virtual void LerIniIBSCBSDPS(const rtl::TMemIniFile& ini, TIBSCBSDPS& ibscbs);
  virtual void LerIniIBSCBSValores(const rtl::TMemIniFile& ini, Tvalorestrib& valores);
  void LerIniIBSCBSNFSe(const rtl::TMemIniFile& ini, TIBSCBSNfse& ibscbs);
  // Arquivo (INI text or the name of an INI file) into the note; lists are appended to.
  // "String INI informada não é válida." for a text that is neither, "Arquivo: <name> não
  // encontrado." for a missing file; a converter's error ends the read with what was read
  // before it kept. True otherwise.
  virtual bool LerIni();

  // ---- Shared operations ----
  // Adds the service items of a structured description (tabulated or JSON); sets the
  // provider's DetalharServico. An invalid JSON block raises rtl::EJsonError.
  void LerDiscriminacao(const std::string& discriminacao);
  std::string NormatizarItemListaServico(const std::string& codigo);
  static std::string NormatizarCodigoMunicipio(const std::string& codigo);
  // A rate below 1 is a fraction: times 100.
  static double NormatizarAliquota(double aliquota);
  void CarregarTabServicos(bool somenteUmaVez = true);
  std::string ObterDescricaoServico(const std::string& codigo);
  std::string ObterNomeMunicipioUF(int codigo, std::string& uf) const;
  // NFSe().Link, when empty: the first "http://" (or "https://") in OutrasInformacoes up to
  // the next blank, else the provider's link template.
  void LerCampoLink();

protected:
  // An INI of an RPS or DPS (the base reading) / of an issued NFS-e (nothing here; false).
  virtual bool LerIniRps(const rtl::TMemIniFile& ini);
  virtual bool LerIniNFSe(const rtl::TMemIniFile& ini);
  // Arquivo loaded by the INI loading rules into `ini`.
  void CarregarIni(rtl::TMemIniFile& ini) const;
  // The start of every XML reading: line break, input check, table, normalisation, kind,
  // parse. Raises "Arquivo xml não carregado." and "Arquivo xml vazio.".
  const dfe::TRUViXmlNode& PrepararLeitura();

  // Child lookups by local name (first match), null-safe, and typed contents.
  static const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* no, const char* nome);
  std::string Texto(const dfe::TRUViXmlNode* no, const char* nome) const;
  int Inteiro(const dfe::TRUViXmlNode* no, const char* nome) const;
  double Decimal(const dfe::TRUViXmlNode* no, const char* nome,
                 dfe::TRUViTipoCampo tipo = dfe::tcDe2) const;
  rtl::TDateTime DataHora(const dfe::TRUViXmlNode* no, const char* nome,
                          dfe::TRUViTipoCampo tipo = dfe::tcDatHor) const;
  bool Logico(const dfe::TRUViXmlNode* no, const char* nome) const;
  // The text with every QuebradeLinha replaced by CR LF.
  std::string ComQuebras(const std::string& texto) const;
  // The six IBS/CBS rates and amounts of section "IBSCBSValores" (keys IbsMunicipal,
  // ValorIbsMunicipal, IbsEstadual, ValorIbsEstadual, Cbs, ValorCbs; 0 when absent), when the
  // section exists: the layouts that carry the tax reform inside an ABRASF RPS.
  static void LerIniValoresReforma(const rtl::TMemIniFile& ini, Tvalorestrib& valores);

  std::string QuebradeLinha;

private:
  IRUViNFSeXProvider* provider_;
  TNFSe* nfse_ = nullptr;
  std::unique_ptr<TTabServicos> tabServicos_;
};

}  // namespace nfse
