// TNFSeWClass, the base of every NFS-e writer (the ABRASF layouts, the national DPS, the
// municipal providers' XML, JSON and text layouts, and the INI writer). It writes no document
// itself: it holds the note and the context the provider fills in, sets the default options
// (DefinirOpcoes, changed by derived writers after calling this one), and offers what every
// writer shares: the identifiers of the RPS and of the declaration, the CNPJ/CPF elements,
// rate normalisation, the municipality lookup in the services INI, the forms of the service
// item code, the service table, the structured service description and the IBS/CBS groups
// of the tax reform (XML and INI sections).
//
// A writer serves one generation and one thread: make it with Criar (which runs the most
// derived DefinirOpcoes), fill the context, call GerarXml, take ConteudoTxt or the document's
// text and ListaDeAlertas. Bad values never raise: they become alert lines and the element is
// still written. The note and the services INI are not owned and must outlive the writer;
// the provider must outlive it too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/model/nfsex_ibscbs.h"
#include "platform/rtl/string_list.h"

namespace rtl {
class TMemIniFile;
}

namespace nfse {

class IRUViNFSeXProvider;
struct TNFSe;
class TTabServicos;

using TNoXml = std::unique_ptr<dfe::TRUViXmlNode>;
using TNosXml = std::vector<TNoXml>;

struct TXmlWriterOptions : dfe::TRUViXmlWriterOptions {
  bool AjustarTagNro = true;
  bool NormatizarMunicipios = false;
  dfe::TRUViTagAssinatura GerarTagAssinatura = dfe::taSempre;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
  // Handed to the INI writer by GerarIni: write the optional sections even when empty, and
  // the explanatory comments.
  bool GerarTodasSecoes = false;
  bool Documentar = false;
};

class TNFSeWClass : public dfe::TRUViXmlWriter {
public:
  explicit TNFSeWClass(IRUViNFSeXProvider& provider);
  ~TNFSeWClass() override;

  // A writer of class T for the provider with its most derived DefinirOpcoes run (a
  // constructor cannot reach an override). Every writer is made this way.
  template <class T>
  static std::unique_ptr<T> Criar(IRUViNFSeXProvider& provider) {
    auto escritor = std::make_unique<T>(provider);
    escritor->DefinirOpcoes();
    return escritor;
  }

  TXmlWriterOptions& Opcoes();
  const TXmlWriterOptions& Opcoes() const;
  IRUViNFSeXProvider& Provider() const { return *provider_; }

  // The note to write; NFSe() without one raises ERUViNFSeException "NFS-e não informada".
  TNFSe& NFSe() const;
  void SetNFSe(TNFSe& nfse) { nfse_ = &nfse; }

  // ---- Context, filled by the provider before GerarXml ----
  TVersaoNFSe VersaoNFSe = ve100;
  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  int CodMunEmit = 0;  // IBGE code of the issuing municipality
  std::string Usuario;
  std::string Senha;
  std::string ChaveAcesso;
  std::string ChaveAutoriz;
  std::string FraseSecreta;
  std::string CNPJPrefeitura;
  TnfseProvedor Provedor = proNenhum;
  std::string CNPJEmitente;
  TFormatoDiscriminacao FormatoDiscriminacao = fdNenhum;
  // The services INI with the municipality sections; null reads as empty.
  const rtl::TMemIniFile* IniParams = nullptr;
  // The core's time-zone setting; the ABRASF layouts write local times without an offset.
  dfe::TTimeZoneConf TimeZoneConf;

  // ---- Options, set by DefinirOpcoes and changed by derived writers after it ----
  dfe::TRUViTipoCampo FormatoEmissao = dfe::tcDatHor;
  dfe::TRUViTipoCampo FormatoCompetencia = dfe::tcDatHor;
  dfe::TRUViTipoCampo FormatoAliq = dfe::tcDe4;
  TFormatoItemListaServico FormatoItemListaServico = filsComFormatacao;
  bool DivAliq100 = false;
  bool GerarIDRps = false;
  bool GerarNSRps = true;
  bool GerarDest = true;
  bool GerarImovel = true;
  bool GerargReeRepRes = true;
  bool GerarTribRegular = true;
  bool GerargDif = true;
  bool IDNFSeVazio = false;
  bool IDDPSVazio = false;
  bool GerarIBSCBSNFSe = false;
  int NrMinExigISS = 1;
  int NrMaxExigISS = 1;
  int NrOcorrItemListaServico = 1;
  int NrOcorrtpOper = 0;
  int NrOcorrindDest = 1;
  int NrOcorrCST = 1;
  int NrOcorrcCredPres = 0;
  int NrOcorrCSTReg = 1;
  int NrOcorrtpAmb = 1;
  int NrOcorrfinNFSe = 1;
  int NrOcorrindFinal = 0;
  int NrOcorrcIndOp = 1;
  int NrOcorrnNFSe = 1;
  int TamMinimo = 1;
  std::string TagIBSCBS = "IBSCBS";
  std::string TagCST = "CST";
  std::string TagCSTReg = "CSTReg";

  // ---- Writing ----
  // Raises ERUViNFSeException "<class>.GerarXml, não implementado"; every writer overrides it.
  bool GerarXml() override;
  // The defaults above, with the provider's parameters "NaoFormatarItemServico",
  // "NaoFormatarItemServicoSemZeroEsquerda", "FormatarItemServicoSemZeroEsquerda",
  // "FormatarItemServicoNaoSeAplica" (a later one wins), "Aliquota2Casas" and "Dividir100".
  virtual void DefinirOpcoes();
  // InfID.ID := "Rps_" (or "Dec_") + the digits of the RPS number + the series as it stands.
  virtual void DefinirIDRps();
  virtual void DefinirIDDeclaracao();
  // "Cnpj" of the argument's ASCII letters and digits in upper case, exactly 14, required.
  virtual TNoXml GerarCNPJ(const std::string& cnpj);
  // "CpfCnpj" holding "Cnpj" (more than 11 letters and digits) or "Cpf" (exactly 11).
  virtual TNoXml GerarCPFCNPJ(const std::string& documento);

  // The declared IBS/CBS group of a DPS or RPS (element TagIBSCBS) and its sub-groups; each
  // returns its element or null when the group is not written.
  virtual TNoXml GerarIBSCBS(const TIBSCBSDPS& ibscbs);
  virtual TNoXml GerarIBSCBSRefNFSe(const TgRefNFSeCollection& refs);
  virtual TNoXml GerarIBSCBSDest(const TDadosdaPessoa& dest);
  virtual TNoXml GerarIBSCBSEnderecoDestinatario(const Tender& ender);
  virtual TNoXml GerarIBSCBSImovel(const TDadosimovel& imovel);
  virtual TNoXml GerarIBSCBSEndereco(const TenderImovel& ender);
  virtual TNoXml GerarIBSCBSEnderecoExterior(const TendExt& endExt);
  virtual TNoXml GerarIBSCBSValores(const Tvalorestrib& valores);
  // One "documentos" per reimbursement document of NFSe().IBSCBS, in list order.
  virtual TNosXml GerarIBSCBSDocumentos();
  virtual TNoXml GerarIBSCBSDFeNacional(const TdFeNacional& dfe);
  virtual TNoXml GerarIBSCBSDocFiscalOutro(const TdocFiscalOutro& doc);
  virtual TNoXml GerarIBSCBSDocOutro(const TdocOutro& doc);
  virtual TNoXml GerarIBSCBSFornecedor(const Tfornec& fornec);
  virtual TNoXml GerarIBSCBSTrib(const Ttrib& trib);
  virtual TNoXml GerarIBSCBSTributacao(const TgIBSCBS& gIBSCBS);
  virtual TNoXml GerarIBSCBSTribRegular(const TgTribRegular& regular);
  // The computed group "IBSCBS" of an NFS-e, from NFSe().infNFSe.IBSCBS.
  TNoXml GerarXmlIBSCBSNFSe();

  // The IBS/CBS sections into an INI document of another writer: plain keys, no comments,
  // no section markers, no skip tests.
  virtual void GerarIniIBSCBSDPS(rtl::TMemIniFile& ini, const TIBSCBSDPS& ibscbs);
  virtual void GerarIniIBSCBSValores(rtl::TMemIniFile& ini, const Tvalorestrib& valores);
  void GerarIniIBSCBSNFSe(rtl::TMemIniFile& ini, const TIBSCBSNfse& ibscbs);

  // The note as INI text, through the INI writer with this writer's note, provider, INI
  // parameters, GerarTodasSecoes and Documentar.
  virtual std::string GerarIni();

  // ---- Shared operations ----
  // The lines added to the text content, joined with line breaks; "" when none was added.
  std::string ConteudoTxt() const;
  rtl::TStringList& LinhasTxt() { return conteudoTxt_; }
  // The digits of NFSe().InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() const override;
  // Servico.Discriminacao rebuilt from the service items in FormatoDiscriminacao; a note
  // without items keeps its description.
  void GerarDiscriminacao();
  std::string FormatarItemServico(const std::string& codigo, TFormatoItemListaServico formato) const;
  // A rate below 1 is a fraction (times 100); then divided by 100 when `dividir`.
  static double NormatizarAliquota(double aliquota, bool dividir);
  // Name ("Nome") and state ("UF") of the code's section in IniParams; "" for both when none.
  std::string ObterNomeMunicipioUF(int codigo, std::string& uf) const;
  // Loads the service table once (when `somenteUmaVez` and it is loaded, nothing).
  void CarregarTabServicos(bool somenteUmaVez = true);
  // The description of a service code (its digits) in the table; "" when unknown.
  std::string ObterDescricaoServico(const std::string& codigo);
  // The table's lines (ParamsTabW).
  const rtl::TStringList& ParamsTabW() const;

protected:
  TNFSeWClass(IRUViNFSeXProvider& provider, std::unique_ptr<TXmlWriterOptions> opcoes);

  // Appends the element when there is one.
  static void Anexar(dfe::TRUViXmlNode& pai, TNoXml no);
  static void Anexar(dfe::TRUViXmlNode& pai, TNosXml nos);
  // EscreverCampo appended to `pai`.
  void Campo(dfe::TRUViXmlNode& pai, dfe::TRUViTipoCampo tipo, const std::string& id,
             const std::string& tag, int min, int max, int ocorrencias,
             const dfe::TValorCampo& valor, const std::string& descricao = "");
  // The text cleaned as the field writer cleans it (line breaks become Opcoes().QuebraLinha),
  // then every Opcoes().QuebraLinha replaced by the provider's QuebradeLinha.
  std::string TrocarQuebras(const std::string& texto) const;
  // A text field of TrocarQuebras(texto), written without further cleaning.
  void CampoComQuebras(dfe::TRUViXmlNode& pai, const std::string& id, const std::string& tag,
                       int min, int max, int ocorrencias, const std::string& texto,
                       const std::string& descricao = "");

private:
  IRUViNFSeXProvider* provider_;
  TNFSe* nfse_ = nullptr;
  rtl::TStringList conteudoTxt_;
  std::unique_ptr<TTabServicos> tabServicos_;
};

}  // namespace nfse
