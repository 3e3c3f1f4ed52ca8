// TNFeXmlWriter: turns one TNFe into the XML of an NF-e or NFC-e, layout 4.00 and, where a
// field differs, the older layouts 2.00, 3.00 and 3.10 (chosen by infNFe.Versao). GerarXml
// builds the access key and Id, the NFe element with its namespace and the groups of
// infNFe in the layout's order, the NFC-e supplement, the signature block, and the nfeProc
// wrapper with the authorisation protocol once the note holds one. Bad content never
// raises: each problem is one line of ListaDeAlertas and the element is written as far as
// it goes. The only exception that can leave GerarXml is a failing city-table lookup with
// NormatizarMunicipios on.
// The note is not owned and must outlive the writer; GerarXml changes it in these places
// only: infNFe.ID, Ide.cNF, Ide.cDV, Signature.URI (when the block is written),
// Dest.xNome in homologation, Dest.indIEDest below layout 3.10, and the products' cEAN,
// cEANTrib and xProd by the rules of the item group. The same note and settings always
// give the same bytes, except a cNF of 0, which draws a new numeric code on every run.
// Not thread-safe: one writer, one note, one thread.
#pragma once

#include <string>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/dfe_rtc_xml_writer.h"

namespace nfe {

struct TNFeXmlWriterOptions : dfe::TRUViXmlWriterOptions {
  // nro of enderEmit, enderDest, retirada and entrega: an all-digit number of one or two
  // characters is zero-padded to three.
  bool AjustarTagNro = false;
  // When false, IPI is left out for the non-taxed situations 01-05 and 51-55.
  bool GerarTagIPIparaNaoTributado = true;
  // A missing city code or name of an address is looked up in the IBGE city table of
  // PathArquivoMunicipios.
  bool NormatizarMunicipios = false;
  dfe::TRUViTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  // IE and SUFRAMA registrations are checked, with an alert when invalid.
  bool ValidarInscricoes = false;
  // The ISSQN service-list item is checked.
  bool ValidarListaServicos = false;
  // From layout 4.00, nFat, vOrig, vDesc and vLiq are written even when empty.
  bool CamposFatObrigatorios = true;
  // Force the optional ICMS fields tied to the rejections 938 and 906 (the latter only for
  // final consumers): never, in production, in homologation, or always.
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;
};

class TNFeXmlWriter : public TDFeRTCXmlWriter {
public:
  explicit TNFeXmlWriter(TNFe& nfe);
  ~TNFeXmlWriter() override;

  TNFeXmlWriterOptions& Opcoes();
  const TNFeXmlWriterOptions& Opcoes() const;
  TNFe& NFe() const { return nfe_; }

  // Technical responsible: the CSRT is hashed with the key into hashCSRT and never written.
  int IdCSRT() const { return idCSRT_; }
  void SetIdCSRT(int v) { idCSRT_ = v; }
  const std::string& CSRT() const { return csrt_; }
  void SetCSRT(const std::string& v) { csrt_ = v; }
  // Kept for the caller; the writer reads the layout version, environment and emission
  // type from the note. ModeloDF chooses the tax-reform rules (moNFe: mdfNFe, moNFCe:
  // mdfNFCe).
  TpcnVersaoDF VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TpcnVersaoDF v) { versaoDF_ = v; }
  TpcnModeloDF ModeloDF() const { return modeloDF_; }
  void SetModeloDF(TpcnModeloDF v) { modeloDF_ = v; }
  dfe::TRUViTipoAmbiente tpAmb() const { return tpAmb_; }
  void SettpAmb(dfe::TRUViTipoAmbiente v) { tpAmb_ = v; }
  dfe::TRUViTipoEmissao tpEmis() const { return tpEmis_; }
  void SettpEmis(dfe::TRUViTipoEmissao v) { tpEmis_ = v; }
  // The offset written after the local date-times (dhEmi, dhSaiEnt, dhCont, dhRecbto):
  // the machine's at that moment (tzSistema, the default), the issuing state's (tzPCN) or
  // the configured one (tzManual).
  const dfe::TTimeZoneConf& TimeZoneConf() const { return timeZoneConf_; }
  void SetTimeZoneConf(const dfe::TTimeZoneConf& v) { timeZoneConf_ = v; }

  // Rebuilds the whole document from the note, starting from an empty document and alert
  // list. Always true.
  bool GerarXml() override;
  // The key of infNFe.ID followed by "-nfe.xml"; "" when ID does not hold a valid access
  // key (so a name built from outside data never carries a path).
  std::string ObterNomeArquivo() const override;

private:
  // ---- Frame -------------------------------------------------------------------------------
  TNoXml Gerar_infNFe();

  // ---- Identification and referenced documents ---------------------------------------------
  TNoXml Gerar_ide();
  TNosXml Gerar_NFref();
  // Index is the position in Ide.NFref.
  TNoXml Gerar_refNFe(int Index);  // refNFe, or refNFeSig when refNFe is empty
  TNoXml Gerar_refNF(int Index);
  TNoXml Gerar_refNFP(int Index);
  TNoXml Gerar_refCTe(int Index);
  TNoXml Gerar_refECF(int Index);

  // ---- Parties and places -------------------------------------------------------------------
  TNoXml Gerar_emit();
  TNoXml Gerar_enderEmit();
  TNoXml Gerar_avulsa();
  TNoXml Gerar_dest();
  // UF receives the state written, for the recipient's IE check.
  TNoXml Gerar_enderDest(std::string& UF);
  TNoXml Gerar_retirada();
  TNoXml Gerar_entrega();
  // retirada and entrega share their rows; letra is the first letter of their IDs.
  TNoXml Gerar_local(const TLocalRetiradaEntrega& local, const char* nome, char letra);
  TNosXml Gerar_autXML();
  TNoXml Gerar_agropecuario();
  TNosXml Gerar_defensivo();
  // The city code, name and state to write for an address (foreign: 9999999, "EXTERIOR",
  // "EX"; with NormatizarMunicipios the missing ones looked up).
  void PrepararMunicipioUF(int& cMun, std::string& xMun, std::string& UF, int cPais);

  // ---- Items and products (Index: position in Det) -----------------------------------------
  TNosXml Gerar_det();
  TNoXml Gerar_prod(int Index);
  TNosXml Gerar_NVE(int Index);
  TNosXml Gerar_DI(int Index);
  TNosXml Gerar_adi(int Index, int IndexDI);
  TNosXml Gerar_detExport(int Index);
  TNosXml Gerar_rastro(int Index);
  TNoXml Gerar_infProdNFF(int Index);
  TNoXml Gerar_infProdEmb(int Index);
  TNoXml Gerar_veicProd(int Index);
  TNosXml Gerar_med(int Index);
  TNosXml Gerar_arma(int Index);
  TNoXml Gerar_comb(int Index);
  TNoXml Gerar_CIDE(int Index);
  TNoXml Gerar_encerrante(int Index);
  TNosXml Gerar_origComb(int Index);
  TNoXml Gerar_ICMSComb(int Index);
  TNoXml Gerar_ICMSInter(int Index);
  TNoXml Gerar_ICMSCons(int Index);
  TNoXml Gerar_imposto(int Index);

  // ---- Item taxes ---------------------------------------------------------------------------
  TNoXml Gerar_ICMS(int Index);
  TNoXml Gerar_IPI(int Index);
  TNoXml Gerar_II(int Index);
  TNoXml Gerar_PIS(int Index);
  TNoXml Gerar_PISST(int Index);
  TNoXml Gerar_COFINS(int Index);
  TNoXml Gerar_COFINSST(int Index);
  TNoXml Gerar_ISSQN(int Index);
  TNoXml Gerar_ICMSUFDest(int Index);
  TNoXml Gerar_impostoDevol(int Index);
  TNosXml Gerar_gCred(int Index);
  TNoXml Gerar_obsItem(int Index);

  // ---- Totals -------------------------------------------------------------------------------
  TNoXml Gerar_total();
  TNoXml Gerar_ICMSTot();
  TNoXml Gerar_ISSQNtot();
  TNoXml Gerar_retTrib();

  // ---- Transport, billing and payment -------------------------------------------------------
  TNoXml Gerar_transp();
  TNoXml Gerar_transporta();
  TNoXml Gerar_retTransp();
  TNoXml Gerar_veicTransp();
  TNosXml Gerar_reboque();
  TNosXml Gerar_vol();
  TNosXml Gerar_lacres(int IndexVol);
  TNoXml Gerar_cobr();
  TNoXml Gerar_fat();
  TNosXml Gerar_dup();
  // Below layout 4.00 one pag per payment; from 4.00 one pag holding every detPag.
  TNosXml Gerar_pag();

  // ---- Closing groups and protocol ----------------------------------------------------------
  TNoXml Gerar_infIntermed();
  TNoXml Gerar_infAdic();
  TNosXml Gerar_obsCont();
  TNosXml Gerar_obsFisco();
  TNosXml Gerar_procRef();
  TNoXml Gerar_exporta();
  TNoXml Gerar_compra();
  TNoXml Gerar_cana();
  TNosXml Gerar_forDia();
  TNosXml Gerar_deduc();
  TNoXml Gerar_infRespTec();
  TNoXml Gerar_infSolicNFF();
  // infPAA of a note read with it (the model's group is filled by the reader only).
  TNoXml Gerar_infPAA();
  TNoXml Gerar_protNFe();

  // ---- State of one run, set by GerarXml before any group is written -----------------------
  // Rate fields: tcDe4 with maximum 7 from layout 3.10, tcDe2 with maximum 5 before.
  bool FpUsar_tcDe4 = false;
  dfe::TRUViTipoCampo FormatoValor4ou2 = dfe::tcDe2;
  // vUnCom and vUnTrib: tcDe10 from layout 2.00, tcDe4 below.
  dfe::TRUViTipoCampo FormatoValor10ou4 = dfe::tcDe10;
  // Set by the ICMS writer just before the one field that reads it (pDif of ICMS53).
  dfe::TRUViTipoCampo FormatoAliq4ou2 = dfe::tcDe2;
  // The 44-digit access key of this run.
  std::string FpChaveNFe;

  TNFe& nfe_;
  int idCSRT_ = 0;
  std::string csrt_;
  TpcnVersaoDF versaoDF_ = ve400;
  TpcnModeloDF modeloDF_ = moNFe;
  dfe::TRUViTipoAmbiente tpAmb_ = dfe::taProducao;
  dfe::TRUViTipoEmissao tpEmis_ = dfe::teNormal;
  dfe::TTimeZoneConf timeZoneConf_;
};

}  // namespace nfe
