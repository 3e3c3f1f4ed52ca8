// TCTeXmlWriter: turns one TCTe into the XML of the transport-document layouts: the CT-e
// (model 57), the GTV-e (64), the CT-e OS (67) and the simplified CT-e, in layouts 2.00, 3.00
// and 4.00. Every leaf goes through the core's typed field writer, so a bad or missing value
// never raises: it becomes one text of ListaDeAlertas (in the form of FormatoAlerta) and the
// element is written as far as it goes. The only exception of the group writers is a failing
// city-table lookup with NormatizarMunicipios on (dfe::ERUViDFeException).
//
// Each group writer returns its element unlinked, or null when the group is omitted; a list
// writer returns one element per list entry in order. The caller appends them, so the order
// of the calls is the order of the document. VersaoDF and ModeloDF choose the form of every
// group: the document assembly sets them before the first group is written.
//
// The document assembly (GerarXml) writes the frame and the groups the other units leave to
// it: the modal groups, billing, substitution, linked payments, totals, authorised
// downloaders, technical contact and IBS/CBS.
//
// The model is not owned and must outlive the writer. The group writers change it in one way
// only: a party's address country code 0 becomes 1058 before the party is written; GerarXml
// also sets infCTe.Id, ide.cDV, ide.cCT and signature.URI. Not thread-safe: one writer, one
// document, one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/model/cte.h"

namespace cte {

using TNoXml = std::unique_ptr<dfe::TRUViXmlNode>;
using TNosXml = std::vector<TNoXml>;

struct TCTeXmlWriterOptions : dfe::TRUViXmlWriterOptions {
  // nro of every address: an all-digit number of one or two characters is zero-padded to 3.
  bool AjustarTagNro = false;
  // Kept for the component's settings; the CT-e has no IPI.
  bool GerarTagIPIparaNaoTributado = true;
  // A city code of 0 is looked up by name, an empty name by code, in the IBGE city table of
  // PathArquivoMunicipios.
  bool NormatizarMunicipios = false;
  // When the document assembly writes the Signature element.
  dfe::TRUViTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  // State registrations (IE) and SUFRAMA registrations (ISUF, PIN) are checked, with an
  // alert when invalid.
  bool ValidarInscricoes = false;
  // Kept for the component's settings; the CT-e has no service list.
  bool ValidarListaServicos = false;
};

class TCTeXmlWriter : public dfe::TRUViXmlWriter {
public:
  explicit TCTeXmlWriter(TCTe& cte);
  ~TCTeXmlWriter() override;

  TCTeXmlWriterOptions& Opcoes();
  const TCTeXmlWriterOptions& Opcoes() const;
  TCTe& CTe() const { return cte_; }

  // Layout version and document model of the current generation (ve200 / moCTe at first).
  TVersaoCTe VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TVersaoCTe v) { versaoDF_ = v; }
  TModeloCTe ModeloDF() const { return modeloDF_; }
  void SetModeloDF(TModeloCTe v) { modeloDF_ = v; }
  // The technical contact's security code: written as idCSRT and hashed into hashCSRT,
  // never written itself.
  int IdCSRT() const { return idCSRT_; }
  void SetIdCSRT(int v) { idCSRT_ = v; }
  const std::string& CSRT() const { return csrt_; }
  void SetCSRT(const std::string& v) { csrt_ = v; }
  // The 44-digit access key of the current generation.
  const std::string& ChaveCTe() const { return chaveCTe_; }
  void SetChaveCTe(const std::string& v) { chaveCTe_ = v; }
  // The offset written after the local date-times (dhEmi, dhCont, dhSaidaOrig,
  // dhChegadaDest, dhViagem, dhRecbto) of a document built here: the machine's at that
  // moment (tzSistema, the default), the standard offset of the state of ide.cUF (tzPCN) or
  // the configured text (tzManual). A date-time still as read keeps the offset it was read
  // with (the model's *Fuso fields).
  const dfe::TTimeZoneConf& TimeZoneConf() const { return timeZoneConf_; }
  void SetTimeZoneConf(const dfe::TTimeZoneConf& v) { timeZoneConf_ = v; }

  // The whole document into Document(): the model and layout from ide.modelo, ide.tpCTe and
  // infCTe.versao, the access key (infCTe.Id, ide.cDV and ide.cCT follow it), the root by
  // model, the processed wrapper and protCTe when procCTe.nProt is set, infCTeSupl when
  // there is a QR code and Signature as GerarTagAssinatura says (signature.URI follows the
  // key). Starts from an empty alert list and document; always true.
  bool GerarXml() override;
  // After GerarXml of a document without infCTeSupl and protCTe and its signing in place
  // into `assinado` (Document()'s text, after a declaration if any): what follows infCte in
  // the text is replaced by what GerarXml writes there from the model as it is now
  // (infCTeSupl and Signature, written apart from Document()) and the root's end tag, their
  // alerts added to the list, so that `assinado` is the text a new GerarXml would give
  // without infCte being written twice. Returns where the replaced part begins; npos, with
  // nothing changed, for any other document or a text that does not start with the root as
  // Document() holds it or does not close infCte. Document() is left as it is.
  std::size_t ReescreverFimDoTexto(std::string& assinado);
  // The 44-digit key of infCTe.Id followed by "-cte.xml". An Id whose key is not exactly 44
  // digits raises dfe::ERUViDFeException, so a name taken from outside data never carries a
  // path.
  std::string ObterNomeArquivo() const override;

protected:
  // ---- Shared rules ------------------------------------------------------------------------
  // Abroad (cPais other than 1058): 9999999, "EXTERIOR", "EX". With NormatizarMunicipios a
  // code of 0 is looked up by name and state, an empty name (and the state) by code.
  void AjustarMunicipioUF(int& cMun, std::string& xMun, std::string& UF, int cPais) const;
  // enderToma, enderReme, enderDest, enderExped, enderReceb.
  TNoXml GerarEndereco(const std::string& nome, const TEndereco& endereco);
  // "ISENTO" as it is and required; otherwise the digits, optional.
  TNoXml GerarIE(const std::string& IE, const std::string& UF);
  // qtdRat: three places in 4.00, two before.
  dfe::TRUViTipoCampo ObterTipoQtdRat() const;

  // ---- infCte, identification and protocol -------------------------------------------------
  TNoXml GerarInfCte();
  TNoXml GerarIde();
  TNoXml GerarToma3();
  TNoXml GerarToma4();
  TNosXml GerarInfPercurso();
  TNoXml GerarGCompraGov();
  TNoXml GerarProtCTe();

  // ---- Complement ---------------------------------------------------------------------------
  TNoXml GerarCompl();
  TNoXml GerarFluxo();
  TNosXml GerarPass();
  TNoXml GerarEntrega();
  TNoXml GerarSemData();
  TNoXml GerarComData();
  TNoXml GerarNoPeriodo();
  TNoXml GerarSemHora();
  TNoXml GerarComHora();
  TNoXml GerarNoInter();
  TNosXml GerarObsCont();
  TNosXml GerarObsFisco();

  // ---- Parties ------------------------------------------------------------------------------
  TNoXml GerarEmit();
  TNoXml GerarEnderEmit();
  TNoXml GerarToma();
  TNoXml GerarRem();
  TNoXml GerarExped();
  TNoXml GerarReceb();
  TNoXml GerarDest();
  TNoXml GerarOrigem();
  TNoXml GerarDestino();
  // The sender's pick-up place and the recipient's delivery place of layout 2.00.
  TNoXml GerarLocal(const char* nome, const TLocColeta& local);

  // ---- Values and taxes ---------------------------------------------------------------------
  TNoXml GerarVPrest();
  TNosXml GerarComp(const TCompCollection& comp);
  TNoXml GerarImp();
  TNoXml GerarICMS();
  TNoXml GerarCST00();
  TNoXml GerarCST20();
  TNoXml GerarCST45();
  TNoXml GerarCST60();
  TNoXml GerarCST90();
  TNoXml GerarICMSOutraUF();
  TNoXml GerarICMSSN();
  TNoXml GerarICMSUFFim();
  TNoXml GerarInfTribFed();
  bool INSSObrigatorio() const;

  // ---- Normal-CT-e data and carried documents -----------------------------------------------
  TNoXml GerarInfCTeNorm();
  TNoXml GerarInfServico();
  TNoXml GerarInfQServico();
  TNosXml GerarInfDocRef();
  TNosXml GerarSeg();
  TNoXml GerarInfCarga(const TInfCarga& infCarga);
  TNosXml GerarInfQ(const TInfCarga& infCarga);
  TNoXml GerarInfDoc();
  TNosXml GerarInfNF();
  TNosXml GerarInfNFe(const TInfNFeCollection& infNFe);
  TNosXml GerarInfOutros();
  TNosXml GerarInfDCe(const TInfDCeCollection& infDCe);
  TNosXml GerarInfUnidCarga(const TinfUnidCargaCollection& unidades);
  TNosXml GerarLacUnidCarga(const TLacreCollection& lacres);
  TNosXml GerarInfUnidTransp(const TinfUnidTranspCollection& unidades);
  TNosXml GerarLacUnidTransp(const TLacreCollection& lacres);

  // ---- Previous documents, dangerous goods, vehicles, complement and annulment --------------
  TNoXml GerarDocAnt();
  TNosXml GerarEmiDocAnt(const TEmiDocAntCollection& emitentes);
  TNosXml GerarIdDocAnt(const TIdDocAntCollection& documentos);
  TNosXml GerarIdDocAntPap(const TIdDocAntPapCollection& documentos);
  TNosXml GerarIdDocAntEle(const TIdDocAntEleCollection& documentos);
  // The layout 3.00 form from 3.00 on, the 2.00 form before; the air modal uses it too.
  TNosXml GerarPeri(const TPeriCollection& peri);
  TNoXml GerarInfTotAP(const TPeriCollectionItem& peri);
  TNosXml GerarVeicNovos();
  TNoXml GerarInfGlobalizado();
  TNoXml GerarInfServVinc();
  TNosXml GerarInfCTeMultimodal();
  TNosXml GerarInfGTVe();
  TNosXml GerarInfGTVeComp(const TinfGTVeCompCollection& comp);
  TNoXml GerarInfCteComp();
  TNosXml GerarInfCteComp10();
  TNoXml GerarInfCteAnu();

  // ---- GTV-e and simplified CT-e details ----------------------------------------------------
  TNoXml GerarDetGTV();
  TNosXml GerarInfEspecie();
  TNosXml GerarInfVeiculo();
  TNosXml GerarDet();
  TNosXml GerarInfDocAnt(const TinfDocAntCollection& documentos);
  TNosXml GerarInfNFeTranspParcial(const TinfNFeTranspParcialCollection& notas);

  // ---- The document assembly's groups ----------------------------------------------------
  // Virtual, so that a test can stand in for them at that seam.
  virtual TNoXml GerarInfModal();
  virtual TNoXml GerarInfModalSimp();
  virtual TNoXml GerarCobr(const TCobr& cobr);
  virtual TNoXml GerarInfCteSub(const TInfCteSub& infCteSub);
  virtual TNoXml GerarPgtoVinc();
  virtual TNoXml GerarTotal();
  virtual TNosXml GerarAutXML();
  virtual TNoXml GerarInfRespTec();
  virtual TNoXml GerarIBSCBS(const TIBSCBS& IBSCBS);

  // ---- Modal groups ---------------------------------------------------------------------------
  // versaoModal: the layout's version, or the document's own below 2.00.
  std::string VersaoModal() const;
  TNoXml GerarRodo(const TRodo& rodo);
  TNosXml GerarOcc(const TOccCollection& occ);
  TNosXml GerarValePed(const TValePedCollection& valePed);
  TNosXml GerarVeic(const TVeicCollection& veic);
  TNoXml GerarPropRodo(const TProp& prop);
  TNosXml GerarLacRodo(const TLacreCollection& lacRodo);
  TNosXml GerarMoto(const TMotoCollection& moto);
  TNoXml GerarRodoOS(const TRodoOS& rodoOS);
  TNoXml GerarVeicOS(const TVeicOS& veic);
  TNoXml GerarPropOS(const TPropOS& prop);
  TNoXml GerarInfFretamento(const TinfFretamento& infFretamento);
  TNoXml GerarAereo(const TAereo& aereo);
  TNoXml GerarNatCarga(const TNatCarga& natCarga);
  TNoXml GerarTarifa(const TTarifa& tarifa);
  TNoXml GerarAquav(const TAquav& aquav);
  TNosXml GerarDetCont(const TdetContCollection& detCont);
  TNoXml GerarInfDocAquav(const TInfDocAquav& infDoc);
  TNoXml GerarFerrov(const TFerrov& ferrov);
  TNoXml GerarTrafMut(const TFerrov& ferrov);
  TNosXml GerarFerroEnv(const TFerroEnvCollection& ferroEnv);
  TNoXml GerarEnderFerro(const TEnderFerro& ender);
  TNosXml GerarDetVag(const TDetVagCollection& detVag);
  TNoXml GerarDuto(const TDuto& duto);
  TNoXml GerarMultimodal(const TMultimodal& multimodal);

  // ---- Substitution and IBS/CBS subgroups -----------------------------------------------------
  TNoXml GerarTomaICMS(const TTomaICMS& tomaICMS);
  TNoXml GerarRefNF(const TRefNF& refNF);
  TNoXml GerarGIBSCBS(const TgIBSCBS& g);
  TNoXml GerarGIBSUF(const TgIBSUFValores& g);
  TNoXml GerarGIBSMun(const TgIBSMunValores& g);
  TNoXml GerarGCBS(const TgCBSValores& g);
  TNoXml GerarGDif(const TgDif& g);
  TNoXml GerarGDevTrib(const TgDevTrib& g);
  TNoXml GerarGRed(const TgRed& g);
  TNoXml GerarGALCZFMCBS(const TgALCZFMCBS& g);
  TNoXml GerarGTribRegular(const TgTribRegular& g);
  TNoXml GerarGTribCompraGov(const TgTribCompraGov& g);
  TNoXml GerarGEstornoCred(const TgEstornoCred& g);

private:
  // The typed field appended to `grupo` (nothing for an optional empty value).
  void Campo(dfe::TRUViXmlNode& grupo, dfe::TRUViTipoCampo tipo, std::string_view id,
             std::string_view tag, int min, int max, int ocorrencias,
             const dfe::TValorCampo& valor, std::string_view descricao);
  // "Conteúdo inválido" for the element.
  void Invalido(std::string_view id, std::string_view tag, std::string_view descricao);
  // The list alert when `quantidade` passes the limit ("10", "990", "02"...).
  void AlertarOcorrencias(int quantidade, int maximo, std::string_view limite,
                          std::string_view id, std::string_view tag, std::string_view descricao);
  // A key element (ChaveSemPrefixo of `chave`, 44-44) with "Conteúdo inválido" under
  // idAlerta/descricaoAlerta when it is not empty and not a valid key.
  void CampoChave(dfe::TRUViXmlNode& grupo, std::string_view id, std::string_view tag,
                  int ocorrencias, const std::string& chave, std::string_view descricao,
                  std::string_view idAlerta, std::string_view descricaoAlerta);
  // YYYY-MM-DDThh:mm:ss and the offset `dt` was read with while it is still the value read,
  // else the configured offset of the state of ide.cUF; "" for no date.
  std::string DataHoraComFuso(rtl::TDateTime dt, const dfe::TFusoLido& lido) const;
  // The document number of toma, rem, exped, receb and dest: CNPJ or CPF (cPais 0 becomes
  // 1058 first); a party abroad without one gets CNPJ "00000000000000".
  void DocumentoParte(dfe::TRUViXmlNode& grupo, const std::string& idCNPJ,
                      const std::string& idCPF, const std::string& CNPJCPF, int& cPais);
  // xNome of rem, exped, receb and dest: the fixed text in homologation.
  std::string NomeParte(const std::string& xNome) const;
  // rem, exped, receb and dest share their rows.
  TNoXml GerarParte(const char* grupo, const char* grupoEndereco, const std::string& CNPJCPF,
                    const std::string& IE, const std::string& xNome, const std::string* xFant,
                    const std::string& fone, const std::string* ISUF, TEndereco& endereco,
                    const std::string& email);
  // An alert for each value of layout 2.00 that a later layout has no place for.
  void AlertarForaDoLeiaute();
  // enderEmit, origem and destino.
  TNoXml GerarEnderecoNacional(const char* nome, const TEnderEmit& endereco, const char* idFone);
  TNosXml GerarObservacoes(const TObsContCollection& lista, const char* tag,
                           const char* descricao);
  TNoXml GerarRefCTeCanc();
  // The document element of the model (CTe, CTeOS, GTVe, CTeSimp), versao on it where the
  // model has it.
  TNoXml GerarElementoDoDocumento(const std::string& versao);
  // infCTeSupl and Signature at the end of the document element, as the options say.
  void EscreverFimDoDocumento(dfe::TRUViXmlNode& documento);
  // The seals of a load or transport unit, one element `tag` each.
  TNosXml GerarLacres(const TLacreCollection& lacres, const char* tag, const char* id);
  bool ModeloCTe() const { return modeloDF_ == moCTe; }
  bool ModeloCTeOS() const { return modeloDF_ == moCTeOS; }
  bool ModeloGTVe() const { return modeloDF_ == moGTVe; }
  bool ModeloCTeSimp() const { return modeloDF_ == moCTeSimp; }
  bool Desde300() const { return versaoDF_ == ve300 || versaoDF_ == ve400; }
  bool Versao400() const { return versaoDF_ == ve400; }

  TCTe& cte_;
  TVersaoCTe versaoDF_ = ve200;
  TModeloCTe modeloDF_ = moCTe;
  int idCSRT_ = 0;
  std::string csrt_;
  std::string chaveCTe_;
  dfe::TTimeZoneConf timeZoneConf_;
};

}  // namespace cte
