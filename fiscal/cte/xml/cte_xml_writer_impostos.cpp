// The service value vPrest with its components and the taxes imp: the ICMS of the tax
// situation, the ICMS of the destination state, the federal taxes of the CT-e OS and the
// place of the IBS/CBS group.
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace cte {

using escrita::AnexarNos;

namespace {

constexpr const char* kCST = "Código da situação tributária ";
constexpr const char* kVBC = "Valor da BC do ICMS";
constexpr const char* kAliquota = "Alíquota do imposto";
constexpr const char* kVICMS = "Valor do ICMS";
constexpr const char* kRedBC = "Percentual da Redução de BC";
constexpr const char* kVCred = "Valor do Crédito outorgado/presumido";

}  // namespace

TNoXml TCTeXmlWriter::GerarVPrest() {
  const TVPrest& v = cte_.vPrest;
  TNoXml no = CriarElemento("vPrest");
  Campo(*no, dfe::tcDe2, "#209", "vTPrest", 1, 15, 1, v.vTPrest,
        "Valor total da prestação do serviço");
  Campo(*no, dfe::tcDe2, "#210", "vRec", 1, 15, 1, v.vRec, "Valor a Receber");
  AnexarNos(*no, GerarComp(v.Comp));
  return no;
}

TNosXml TCTeXmlWriter::GerarComp(const TCompCollection& comp) {
  TNosXml nos;
  for (const TCompCollectionItem& item : comp) {
    // A named component of value zero is part of the document; only a wholly empty one is
    // left out.
    if (rtl::Trim(item.xNome).empty() && item.vComp == rtl::Currency()) continue;
    TNoXml no = CriarElemento("Comp");
    Campo(*no, dfe::tcStr, "#212", "xNome", 1, 15, 1, item.xNome, "Nome do Componente");
    Campo(*no, dfe::tcDe2, "#213", "vComp", 1, 15, 1, item.vComp, "Valor do Componente");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(comp.Count(), 990, "990", "#211", "Comp", "");
  return nos;
}

TNoXml TCTeXmlWriter::GerarImp() {
  const TImp& imp = cte_.imp;
  TNoXml no = CriarElemento("imp");
  dfe::TRUViXmlNode& g = *no;
  g.AppendLeaf(GerarICMS());
  Campo(g, dfe::tcDe2, "#250", "vTotTrib", 1, 15, 0, imp.vTotTrib, "Valor do Componente");
  Campo(g, dfe::tcStr, "#251", "infAdFisco", 1, 2000, 0, imp.infAdFisco,
        "Informações adicionais de interesse do Fisco");
  g.AppendLeaf(GerarICMSUFFim());
  if (ModeloCTeOS() && Desde300()) g.AppendLeaf(GerarInfTribFed());
  if (Versao400() && imp.IBSCBS.CST != dfe::cstNenhum && !imp.IBSCBS.cClassTrib.empty()) {
    g.AppendLeaf(GerarIBSCBS(imp.IBSCBS));
    if (ModeloCTe() || ModeloCTeOS())
      Campo(g, dfe::tcDe2, "#250", "vTotDFe", 1, 15, 1, imp.vTotDFe,
            "Valor total do documento fiscal");
  }
  return no;
}

TNoXml TCTeXmlWriter::GerarICMS() {
  TNoXml no = CriarElemento("ICMS");
  switch (cte_.imp.ICMS.SituTrib) {
    case dfe::cst00:
      no->AppendLeaf(GerarCST00());
      break;
    case dfe::cst20:
      no->AppendLeaf(GerarCST20());
      break;
    case dfe::cst40:
    case dfe::cst41:
    case dfe::cst51:
      no->AppendLeaf(GerarCST45());
      break;
    case dfe::cst60:
      no->AppendLeaf(GerarCST60());
      break;
    case dfe::cst90:
      no->AppendLeaf(GerarCST90());
      break;
    case dfe::cstICMSOutraUF:
      no->AppendLeaf(GerarICMSOutraUF());
      break;
    case dfe::cstICMSSN:
      no->AppendLeaf(GerarICMSSN());
      break;
    default:
      break;
  }
  return no;
}

namespace {

// vICMSDeson and cBenef close the groups that have them, only with a relieved amount.
template <class Grupo>
void Desoneracao(TCTeXmlWriter& w, dfe::TRUViXmlNode& g, const Grupo& icms) {
  if (!(icms.vICMSDeson > 0)) return;
  g.AppendLeaf(w.EscreverCampo(dfe::tcDe2, "#227", "vICMSDeson", 1, 15, 1, icms.vICMSDeson,
                               "Valor de ICMS de Desoneração"));
  g.AppendLeaf(w.EscreverCampo(dfe::tcStr, "#228", "cBenef", 8, 10, 1, icms.cBenef,
                               "Código do Benefício Fiscal"));
}

}  // namespace

TNoXml TCTeXmlWriter::GerarCST00() {
  const TCST00& c = cte_.imp.ICMS.ICMS00;
  TNoXml no = CriarElemento("ICMS00");
  Campo(*no, dfe::tcStr, "#217", "CST", 2, 2, 1, dfe::CSTIcmsToStr(c.CST), kCST);
  Campo(*no, dfe::tcDe2, "#218", "vBC", 1, 15, 1, c.vBC, kVBC);
  Campo(*no, dfe::tcDe2, "#219", "pICMS", 1, 5, 1, c.pICMS, kAliquota);
  Campo(*no, dfe::tcDe2, "#220", "vICMS", 1, 15, 1, c.vICMS, kVICMS);
  return no;
}

TNoXml TCTeXmlWriter::GerarCST20() {
  const TCST20& c = cte_.imp.ICMS.ICMS20;
  TNoXml no = CriarElemento("ICMS20");
  Campo(*no, dfe::tcStr, "#217", "CST", 2, 2, 1, dfe::CSTIcmsToStr(c.CST), kCST);
  Campo(*no, dfe::tcDe2, "#223", "pRedBC", 1, 5, 1, c.pRedBC, kRedBC);
  Campo(*no, dfe::tcDe2, "#224", "vBC", 1, 15, 1, c.vBC, kVBC);
  Campo(*no, dfe::tcDe2, "#225", "pICMS", 1, 5, 1, c.pICMS, kAliquota);
  Campo(*no, dfe::tcDe2, "#226", "vICMS", 1, 15, 1, c.vICMS, kVICMS);
  Desoneracao(*this, *no, c);
  return no;
}

TNoXml TCTeXmlWriter::GerarCST45() {
  const TCST45& c = cte_.imp.ICMS.ICMS45;
  TNoXml no = CriarElemento("ICMS45");
  Campo(*no, dfe::tcStr, "#228", "CST", 2, 2, 1, dfe::CSTIcmsToStr(c.CST), kCST);
  Desoneracao(*this, *no, c);
  return no;
}

TNoXml TCTeXmlWriter::GerarCST60() {
  const TCST60& c = cte_.imp.ICMS.ICMS60;
  TNoXml no = CriarElemento("ICMS60");
  Campo(*no, dfe::tcStr, "#230", "CST", 2, 2, 1, dfe::CSTIcmsToStr(c.CST), kCST);
  Campo(*no, dfe::tcDe2, "#231", "vBCSTRet", 1, 15, 1, c.vBCSTRet, kVBC);
  Campo(*no, dfe::tcDe2, "#232", "vICMSSTRet", 1, 15, 1, c.vICMSSTRet, kVICMS);
  Campo(*no, dfe::tcDe2, "#233", "pICMSSTRet", 1, 5, 1, c.pICMSSTRet, kAliquota);
  Campo(*no, dfe::tcDe2, "#234", "vCred", 1, 15, 0, c.vCred, kVCred);
  Desoneracao(*this, *no, c);
  return no;
}

TNoXml TCTeXmlWriter::GerarCST90() {
  const TCST90& c = cte_.imp.ICMS.ICMS90;
  TNoXml no = CriarElemento("ICMS90");
  Campo(*no, dfe::tcStr, "#236", "CST", 2, 2, 1, dfe::CSTIcmsToStr(c.CST), kCST);
  Campo(*no, dfe::tcDe2, "#237", "pRedBC", 1, 5, 0, c.pRedBC, kRedBC);
  Campo(*no, dfe::tcDe2, "#238", "vBC", 1, 15, 1, c.vBC, kVBC);
  Campo(*no, dfe::tcDe2, "#239", "pICMS", 1, 5, 1, c.pICMS, kAliquota);
  Campo(*no, dfe::tcDe2, "#240", "vICMS", 1, 15, 1, c.vICMS, kVICMS);
  Campo(*no, dfe::tcDe2, "#241", "vCred", 1, 15, 0, c.vCred, kVCred);
  Desoneracao(*this, *no, c);
  return no;
}

TNoXml TCTeXmlWriter::GerarICMSOutraUF() {
  const TICMSOutraUF& c = cte_.imp.ICMS.ICMSOutraUF;
  TNoXml no = CriarElemento("ICMSOutraUF");
  Campo(*no, dfe::tcStr, "#243", "CST", 2, 2, 1, dfe::CSTIcmsToStr(c.CST), kCST);
  Campo(*no, dfe::tcDe2, "#244", "pRedBCOutraUF", 1, 5, 0, c.pRedBCOutraUF, kRedBC);
  Campo(*no, dfe::tcDe2, "#245", "vBCOutraUF", 1, 15, 1, c.vBCOutraUF, kVBC);
  Campo(*no, dfe::tcDe2, "#246", "pICMSOutraUF", 1, 5, 1, c.pICMSOutraUF, kAliquota);
  Campo(*no, dfe::tcDe2, "#247", "vICMSOutraUF", 1, 15, 1, c.vICMSOutraUF, kVICMS);
  Desoneracao(*this, *no, c);
  return no;
}

TNoXml TCTeXmlWriter::GerarICMSSN() {
  const TICMSSN& c = cte_.imp.ICMS.ICMSSN;
  TNoXml no = CriarElemento("ICMSSN");
  if (Desde300()) Campo(*no, dfe::tcStr, "#248", "CST", 2, 2, 1, "90", kCST);
  Campo(*no, dfe::tcInt, "#249", "indSN", 1, 1, 1, c.indSN, "Indicador de Simples Nacional");
  return no;
}

TNoXml TCTeXmlWriter::GerarICMSUFFim() {
  const TICMSUFFim& u = cte_.imp.ICMSUFFim;
  const rtl::Currency zero;
  const bool semValores = u.vBCUFFim == zero && u.pFCPUFFim == zero && u.pICMSUFFim == zero &&
                          u.vFCPUFFim == zero && u.vICMSUFFim == zero && u.vICMSUFIni == zero;
  // An interstate service to a non-contributor taker always carries the group.
  if (semValores && (cte_.ide.UFIni == cte_.ide.UFFim ||
                     cte_.ide.indIEToma != dfe::inNaoContribuinte))
    return nullptr;
  TNoXml no = CriarElemento("ICMSUFFim");
  Campo(*no, dfe::tcDe2, "#244", "vBCUFFim", 1, 15, 1, u.vBCUFFim, kVBC);
  Campo(*no, dfe::tcDe2, "#245", "pFCPUFFim", 1, 5, 1, u.pFCPUFFim, kAliquota);
  Campo(*no, dfe::tcDe2, "#246", "pICMSUFFim", 1, 5, 1, u.pICMSUFFim, kAliquota);
  Campo(*no, dfe::tcDe2, "#247", "pICMSInter", 1, 5, 1, u.pICMSInter, kAliquota);
  Campo(*no, dfe::tcDe2, "#247", "vFCPUFFim", 1, 15, 1, u.vFCPUFFim, kVICMS);
  Campo(*no, dfe::tcDe2, "#247", "vICMSUFFim", 1, 15, 1, u.vICMSUFFim, kVICMS);
  Campo(*no, dfe::tcDe2, "#247", "vICMSUFIni", 1, 15, 1, u.vICMSUFIni, kVICMS);
  return no;
}

bool TCTeXmlWriter::INSSObrigatorio() const {
  const TpcteTipoServico tpServ = cte_.ide.tpServ;
  if (tpServ != tsTranspPessoas && tpServ != tsExcessoBagagem) return false;
  const std::string documento = rtl::UpperCase(rtl::OnlyAlphaNum(rtl::Trim(cte_.toma.CNPJCPF)));
  const bool pessoaFisicaNoBrasil = documento.size() != 14 && cte_.toma.enderToma.cPais == 1058;
  return !pessoaFisicaNoBrasil;
}

TNoXml TCTeXmlWriter::GerarInfTribFed() {
  const TinfTribFed& f = cte_.imp.infTribFed;
  const rtl::Currency zero;
  const bool inss = INSSObrigatorio();
  if (!(f.vPIS > zero) && !(f.vCOFINS > zero) && !(f.vIR > zero) && !(f.vINSS > zero) &&
      !(f.vCSLL > zero) && !inss)
    return nullptr;
  TNoXml no = CriarElemento("infTribFed");
  Campo(*no, dfe::tcDe2, "#244", "vPIS", 1, 15, 0, f.vPIS, "Valor do PIS");
  Campo(*no, dfe::tcDe2, "#244", "vCOFINS", 1, 15, 0, f.vCOFINS, "Valor do COFINS");
  Campo(*no, dfe::tcDe2, "#244", "vIR", 1, 15, 0, f.vIR, "Valor do IR");
  Campo(*no, dfe::tcDe2, "#244", "vINSS", 1, 15, inss ? 1 : 0, f.vINSS, "Valor do INSS");
  Campo(*no, dfe::tcDe2, "#244", "vCSLL", 1, 15, 0, f.vCSLL, "Valor do CSLL");
  return no;
}

}  // namespace cte
