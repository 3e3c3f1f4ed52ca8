// The tax-reform groups read by the reader base: the declared group of a DPS or RPS and the
// computed group of an NFS-e, from XML and from their INI sections.
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"

namespace nfse {

// ---- XML ------------------------------------------------------------------------------------

void TNFSeRClass::LerIBSCBS(const dfe::TRUViXmlNode* no, TIBSCBSDPS& g) {
  if (no == nullptr) return;
  const std::string fin = Texto(no, "finNFSe");
  if (!fin.empty()) g.finNFSe = StrTofinNFSe(fin);
  g.indFinal = StrToindFinal(Texto(no, "indFinal"));
  g.cIndOp = Texto(no, "cIndOp");
  g.tpOper = StrTotpOperGovNFSe(Texto(no, "tpOper"));
  // Found by its exact name, as the writer never prefixes it.
  if (const dfe::TRUViXmlNode* refs = no->Childrens().Find("gRefNFSe"))
    for (const dfe::TRUViXmlNode* ref : refs->Childrens().FindAllAnyNs("refNFSe"))
      LerRefNFSe(ref, g);
  g.tpEnteGov = dfe::StrToTpEnteGov(Texto(no, "tpEnteGov"));
  const std::string dest = Texto(no, "indDest");
  if (!dest.empty()) g.indDest = StrToindDest(dest);
  LerIBSCBSDest(Filho(no, "dest"), g.dest);
  LerIBSCBSImovel(Filho(no, "imovel"), g.imovel);
  LerIBSCBSValores(Filho(no, "valores"), g.valores);
}

void TNFSeRClass::LerRefNFSe(const dfe::TRUViXmlNode* no, TIBSCBSDPS& g) {
  if (no == nullptr) return;
  g.gRefNFSe.New().refNFSe = std::get<std::string>(ObterConteudo(no, dfe::tcStr));
}

void TNFSeRClass::LerIBSCBSDest(const dfe::TRUViXmlNode* no, TDadosdaPessoa& d) {
  if (no == nullptr) return;
  bool ok = false;
  d.CNPJCPF = ObterCNPJCPF(no);
  d.NIF = Texto(no, "NIF");
  d.cNaoNIF = StrToNaoNIF(ok, Texto(no, "cNaoNIF"));
  d.xNome = Texto(no, "xNome");
  LerIBSCBSEndereco(Filho(no, "end"), d.ender);
  d.fone = Texto(no, "fone");
  d.email = Texto(no, "email");
}

void TNFSeRClass::LerIBSCBSEndereco(const dfe::TRUViXmlNode* no, Tender& e) {
  if (no == nullptr) return;
  if (const dfe::TRUViXmlNode* nac = Filho(no, "endNac")) {
    e.endNac.cMun = Inteiro(nac, "cMun");
    e.endNac.CEP = Texto(nac, "CEP");
  }
  if (const dfe::TRUViXmlNode* ext = Filho(no, "endExt")) {
    e.endExt.cPais = SiglaPaisToCodigoPais(Texto(ext, "cPais"));
    e.endExt.cEndPost = Texto(ext, "cEndPost");
    e.endExt.xCidade = Texto(ext, "xCidade");
    e.endExt.xEstProvReg = Texto(ext, "xEstProvReg");
  }
  e.xLgr = Texto(no, "xLgr");
  e.nro = Texto(no, "nro");
  e.xCpl = Texto(no, "xCpl");
  e.xBairro = Texto(no, "xBairro");
  std::string uf;
  e.DescricaoMunicipio = ObterNomeMunicipioUF(e.endNac.cMun, uf);
  if (e.UF.empty()) {
    e.UF = uf;
    e.endNac.UF = uf;
  }
}

void TNFSeRClass::LerIBSCBSImovel(const dfe::TRUViXmlNode* no, TDadosimovel& im) {
  if (no == nullptr) return;
  im.inscImobFisc = Texto(no, "inscImobFisc");
  im.cCIB = Texto(no, "cCIB");
  LerIBSCBSEnderecoImovel(Filho(no, "end"), im.ender);
}

void TNFSeRClass::LerIBSCBSEnderecoImovel(const dfe::TRUViXmlNode* no, TenderImovel& e) {
  if (no == nullptr) return;
  e.CEP = Texto(no, "CEP");
  if (const dfe::TRUViXmlNode* ext = Filho(no, "endExt")) {
    e.endExt.cEndPost = Texto(ext, "cEndPost");
    e.endExt.xCidade = Texto(ext, "xCidade");
    e.endExt.xEstProvReg = Texto(ext, "xEstProvReg");
  }
  e.xLgr = Texto(no, "xLgr");
  e.nro = Texto(no, "nro");
  e.xCpl = Texto(no, "xCpl");
  e.xBairro = Texto(no, "xBairro");
}

void TNFSeRClass::LerIBSCBSValores(const dfe::TRUViXmlNode* no, Tvalorestrib& v) {
  if (no == nullptr) return;
  LerIBSCBSDocumentos(Filho(no, "gReeRepRes"), v.gReeRepRes);
  LerIBSCBSTrib(Filho(no, "trib"), v.trib);
}

void TNFSeRClass::LerIBSCBSDocumentos(const dfe::TRUViXmlNode* no, TgReeRepRes& g) {
  if (no == nullptr) return;
  for (const dfe::TRUViXmlNode* doc : no->Childrens().FindAllAnyNs("documentos")) {
    TdocumentosCollectionItem& d = g.documentos.New();
    LerIBSCBSDFeNacional(Filho(doc, "dFeNacional"), d.dFeNacional);
    LerIBSCBSDocFiscalOutro(Filho(doc, "docFiscalOutro"), d.docFiscalOutro);
    LerIBSCBSDocOutro(Filho(doc, "docOutro"), d.docOutro);
    LerIBSCBSFornecedor(Filho(doc, "fornec"), d.fornec);
    d.dtEmiDoc = DataHora(doc, "dtEmiDoc", dfe::tcDat);
    d.dtCompDoc = DataHora(doc, "dtCompDoc", dfe::tcDat);
    const std::string tipo = Texto(doc, "tpReeRepRes");
    d.tpReeRepRes = tipo.empty() ? trrr01 : StrTotpReeRepRes(tipo);
    d.xTpReeRepRes = Texto(doc, "xTpReeRepRes");
    d.vlrReeRepRes = Decimal(doc, "vlrReeRepRes");
  }
}

void TNFSeRClass::LerIBSCBSDFeNacional(const dfe::TRUViXmlNode* no, TdFeNacional& d) {
  if (no == nullptr) return;
  d.tipoChaveDFe = StrTotipoChaveDFe(Texto(no, "tipoChaveDFe"));
  d.xtipoChaveDFe = Texto(no, "xTipoChaveDFe");
  d.ChaveDFe = Texto(no, "chaveDFe");
}

void TNFSeRClass::LerIBSCBSDocFiscalOutro(const dfe::TRUViXmlNode* no, TdocFiscalOutro& d) {
  if (no == nullptr) return;
  d.cMunDocFiscal = Inteiro(no, "cMunDocFiscal");
  d.nDocFiscal = Texto(no, "nDocFiscal");
  d.xDocFiscal = Texto(no, "xDocFiscal");
}

void TNFSeRClass::LerIBSCBSDocOutro(const dfe::TRUViXmlNode* no, TdocOutro& d) {
  if (no == nullptr) return;
  d.nDoc = Texto(no, "nDoc");
  d.xDoc = Texto(no, "xDoc");
}

void TNFSeRClass::LerIBSCBSFornecedor(const dfe::TRUViXmlNode* no, Tfornec& f) {
  if (no == nullptr) return;
  bool ok = false;
  f.CNPJCPF = ObterCNPJCPF(no);
  f.NIF = Texto(no, "NIF");
  f.cNaoNIF = StrToNaoNIF(ok, Texto(no, "cNaoNIF"));
  f.xNome = Texto(no, "xNome");
}

void TNFSeRClass::LerIBSCBSTrib(const dfe::TRUViXmlNode* no, Ttrib& trib) {
  if (no == nullptr) return;
  LerIBSCBSTributacao(Filho(no, "gIBSCBS"), trib.gIBSCBS);
}

void TNFSeRClass::LerIBSCBSTributacao(const dfe::TRUViXmlNode* no, TgIBSCBS& g) {
  if (no == nullptr) return;
  // The fixed names: a writer that renamed the elements is read back without them.
  g.CST = dfe::StrToCSTIBSCBS(Texto(no, "CST"));
  g.cClassTrib = Texto(no, "cClassTrib");
  g.cCredPres = dfe::StrToCCredPres(Texto(no, "cCredPres"));
  LerIBSCBSTribRegular(Filho(no, "gTribRegular"), g.gTribRegular);
  LerIBSCBSDiferimento(Filho(no, "gDif"), g.gDif);
}

void TNFSeRClass::LerIBSCBSTribRegular(const dfe::TRUViXmlNode* no, TgTribRegular& r) {
  if (no == nullptr) return;
  r.CSTReg = dfe::StrToCSTIBSCBS(Texto(no, "CSTReg"));
  r.cClassTribReg = Texto(no, "cClassTribReg");
}

void TNFSeRClass::LerIBSCBSDiferimento(const dfe::TRUViXmlNode* no, TgDif& d) {
  if (no == nullptr) return;
  d.pDifUF = Decimal(no, "pDifUF");
  d.pDifMun = Decimal(no, "pDifMun");
  d.pDifCBS = Decimal(no, "pDifCBS");
}

void TNFSeRClass::LerIBSCBSNFSe(const dfe::TRUViXmlNode* no, TIBSCBSNfse& g) {
  if (no == nullptr) return;
  g.cLocalidadeIncid = Inteiro(no, "cLocalidadeIncid");
  g.xLocalidadeIncid = Texto(no, "xLocalidadeIncid");
  ObterNomeMunicipioUF(g.cLocalidadeIncid, g.UFLocalidadeIncid);
  g.pRedutor = Decimal(no, "pRedutor");
  if (const dfe::TRUViXmlNode* v = Filho(no, "valores")) {
    g.valores.vBC = Decimal(v, "vBC");
    g.valores.vCalcReeRepRes = Decimal(v, "vCalcReeRepRes");
    if (const dfe::TRUViXmlNode* uf = Filho(v, "uf")) {
      g.valores.uf.pIBSUF = Decimal(uf, "pIBSUF");
      g.valores.uf.pRedAliqUF = Decimal(uf, "pRedAliqUF");
      g.valores.uf.pAliqEfetUF = Decimal(uf, "pAliqEfetUF");
    }
    if (const dfe::TRUViXmlNode* mun = Filho(v, "mun")) {
      g.valores.mun.pIBSMun = Decimal(mun, "pIBSMun");
      g.valores.mun.pRedAliqMun = Decimal(mun, "pRedAliqMun");
      g.valores.mun.pAliqEfetMun = Decimal(mun, "pAliqEfetMun");
    }
    if (const dfe::TRUViXmlNode* fed = Filho(v, "fed")) {
      g.valores.fed.pCBS = Decimal(fed, "pCBS");
      g.valores.fed.pRedAliqCBS = Decimal(fed, "pRedAliqCBS");
      g.valores.fed.pAliqEfetCBS = Decimal(fed, "pAliqEfetCBS");
    }
  }
  const dfe::TRUViXmlNode* tot = Filho(no, "totCIBS");
  if (tot == nullptr) return;
  TtotCIBS& t = g.totCIBS;
  t.vTotNF = Decimal(tot, "vTotNF");
  if (const dfe::TRUViXmlNode* r = Filho(tot, "gTribRegular")) {
    t.gTribRegular.pAliqEfeRegIBSUF = Decimal(r, "pAliqEfeRegIBSUF");
    t.gTribRegular.vTribRegIBSUF = Decimal(r, "vTribRegIBSUF");
    t.gTribRegular.pAliqEfeRegIBSMun = Decimal(r, "pAliqEfeRegIBSMun");
    t.gTribRegular.vTribRegIBSMun = Decimal(r, "vTribRegIBSMun");
    t.gTribRegular.pAliqEfeRegCBS = Decimal(r, "pAliqEfeRegCBS");
    t.gTribRegular.vTribRegCBS = Decimal(r, "vTribRegCBS");
  }
  if (const dfe::TRUViXmlNode* c = Filho(tot, "gTribCompraGov")) {
    t.gTribCompraGov.pIBSUF = Decimal(c, "pIBSUF");
    t.gTribCompraGov.vIBSUF = Decimal(c, "vIBSUF");
    t.gTribCompraGov.pIBSMun = Decimal(c, "pIBSMun");
    t.gTribCompraGov.vIBSMun = Decimal(c, "vIBSMun");
    t.gTribCompraGov.pCBS = Decimal(c, "pCBS");
    t.gTribCompraGov.vCBS = Decimal(c, "vCBS");
  }
  if (const dfe::TRUViXmlNode* ibs = Filho(tot, "gIBS")) {
    t.gIBS.vIBSTot = Decimal(ibs, "vIBSTot");
    if (const dfe::TRUViXmlNode* p = Filho(ibs, "gIBSCredPres")) {
      t.gIBS.gIBSCredPres.pCredPresIBS = Decimal(p, "pCredPresIBS");
      t.gIBS.gIBSCredPres.vCredPresIBS = Decimal(p, "vCredPresIBS");
    }
    if (const dfe::TRUViXmlNode* uf = Filho(ibs, "gIBSUFTot")) {
      t.gIBS.gIBSUFTot.vDifUF = Decimal(uf, "vDifUF");
      t.gIBS.gIBSUFTot.vIBSUF = Decimal(uf, "vIBSUF");
    }
    if (const dfe::TRUViXmlNode* mun = Filho(ibs, "gIBSMunTot")) {
      t.gIBS.gIBSMunTot.vDifMun = Decimal(mun, "vDifMun");
      t.gIBS.gIBSMunTot.vIBSMun = Decimal(mun, "vIBSMun");
    }
  }
  if (const dfe::TRUViXmlNode* cbs = Filho(tot, "gCBS")) {
    if (const dfe::TRUViXmlNode* p = Filho(cbs, "gCBSCredPres")) {
      t.gCBS.gCBSCredPres.pCredPresCBS = Decimal(p, "pCredPresCBS");
      t.gCBS.gCBSCredPres.vCredPresCBS = Decimal(p, "vCredPresCBS");
    }
    t.gCBS.vDifCBS = Decimal(cbs, "vDifCBS");
    t.gCBS.vCBS = Decimal(cbs, "vCBS");
  }
}

// ---- INI ------------------------------------------------------------------------------------

namespace {

double Num(const rtl::TMemIniFile& ini, const std::string& s, const std::string& k) {
  return ini::Numero(ini.ReadString(s, k, ""));
}

}  // namespace

void TNFSeRClass::LerIniIBSCBSDPS(const rtl::TMemIniFile& ini, TIBSCBSDPS& g) {
  const std::string s = "IBSCBSDPS";
  if (!ini.SectionExists(s)) return;
  g.finNFSe = StrTofinNFSe(ini.ReadString(s, "finNFSe", "0"));
  g.indFinal = StrToindFinal(ini.ReadString(s, "indFinal", "1"));
  g.cIndOp = ini.ReadString(s, "cIndOp", "");
  g.tpOper = StrTotpOperGovNFSe(ini.ReadString(s, "tpOper", ""));
  g.tpEnteGov = dfe::StrToTpEnteGov(ini.ReadString(s, "tpEnteGov", ""));
  g.indDest = StrToindDest(ini.ReadString(s, "indDest", "0"));
  g.OperExterior = dfe::StrToIndicador(ini.ReadString(s, "OperExterior", "0"));
  g.OperUF = ini.ReadString(s, "OperUF", "");
  g.OperxCidade = ini.ReadString(s, "OperxCidade", "");
  g.ConsumoPessoal = dfe::StrToIndicador(ini.ReadString(s, "ConsumoPessoal", "0"));
  g.IndOpeOne = dfe::StrToIndicador(ini.ReadString(s, "IndOpeOne", "0"));
  g.IdLocalIncidencia = StrToIdLocalIncidencia(ini.ReadString(s, "IdLocalIncidencia", "0"));

  for (int i = 1;; ++i) {
    const std::string ref = ini.ReadString("gRefNFSe" + rtl::IntToStrZero(i, 2), "refNFSe", "FIM");
    if (ref == "FIM") break;
    g.gRefNFSe.New().refNFSe = ref;
  }

  bool ok = false;
  const std::string d = "Destinatario";
  if (ini.SectionExists(d)) {
    TDadosdaPessoa& p = g.dest;
    p.CNPJCPF = ini.ReadString(d, "CNPJCPF", "");
    p.NIF = ini.ReadString(d, "NIF", "");
    p.cNaoNIF = StrToNaoNIF(ok, ini.ReadString(d, "cNaoNIF", "0"));
    p.xNome = ini.ReadString(d, "RazaoSocial", "");
    p.ender.xLgr = ini.ReadString(d, "Logradouro", "");
    p.ender.nro = ini.ReadString(d, "Numero", "");
    p.ender.xCpl = ini.ReadString(d, "Complemento", "");
    p.ender.xBairro = ini.ReadString(d, "Bairro", "");
    p.ender.UF = ini.ReadString(d, "UF", "");
    p.ender.endNac.CEP = ini.ReadString(d, "CEP", "");
    p.ender.endNac.cMun = ini.ReadInteger(d, "CodigoMunicipio", 0);
    p.ender.endExt.xCidade = ini.ReadString(d, "xMunicipio", "");
    p.ender.endExt.cPais = ini.ReadInteger(d, "CodigoPais", 0);
    p.fone = ini.ReadString(d, "Telefone", "");
    p.email = ini.ReadString(d, "Email", "");
    p.IM = ini.ReadString(d, "InscricaoMunicipal", "");
    p.IE = ini.ReadString(d, "InscricaoEstadual", "");
    p.xPais = ini.ReadString(d, "xPais", "");
    p.TipoServico = ini.ReadString(d, "TipoServico", "");
  }

  const std::string im = "Imovel";
  if (ini.SectionExists(im)) {
    TDadosimovel& m = g.imovel;
    m.inscImobFisc = ini.ReadString(im, "inscImobFisc", "");
    m.cCIB = ini.ReadString(im, "cCIB", "");
    m.ender.CEP = ini.ReadString(im, "CEP", "");
    m.ender.xLgr = ini.ReadString(im, "Logradouro", "");
    m.ender.nro = ini.ReadString(im, "Numero", "");
    m.ender.xCpl = ini.ReadString(im, "Complemento", "");
    m.ender.xBairro = ini.ReadString(im, "Bairro", "");
    m.ender.endExt.cEndPost = ini.ReadString(im, "cEndPost", "");
    m.ender.endExt.xCidade = ini.ReadString(im, "xCidade", "");
    m.ender.endExt.xEstProvReg = ini.ReadString(im, "xEstProvReg", "");
    m.ender.CodigoMunicipio = rtl::StrToIntDef(ini.ReadString(im, "CodigoMunicipio", ""), 0);
    m.ender.endExt.cPais = ini.ReadInteger(im, "cPais", 0);
  }

  LerIniIBSCBSValores(ini, g.valores);
}

void TNFSeRClass::LerIniIBSCBSValores(const rtl::TMemIniFile& ini, Tvalorestrib& v) {
  bool ok = false;
  for (int i = 1;; ++i) {
    const std::string s = "Documentos" + rtl::IntToStrZero(i, 4);
    const std::string chave = ini.ReadString(s, "chaveDFe", "");
    const std::string nDocFiscal = ini.ReadString(s, "nDocFiscal", "");
    const std::string nDoc = ini.ReadString(s, "nDoc", "");
    const std::string xNome = ini.ReadString(s, "xNome", "");
    if (chave.empty() && nDocFiscal.empty() && nDoc.empty() && xNome.empty()) break;
    TdocumentosCollectionItem& d = v.gReeRepRes.documentos.New();
    d.dFeNacional.tipoChaveDFe = StrTotipoChaveDFe(ini.ReadString(s, "tipoChaveDFe", ""));
    d.dFeNacional.xtipoChaveDFe = ini.ReadString(s, "xTipoChaveDFe", "");
    d.dFeNacional.ChaveDFe = chave;
    d.docFiscalOutro.cMunDocFiscal = ini.ReadInteger(s, "cMunDocFiscal", 0);
    d.docFiscalOutro.nDocFiscal = nDocFiscal;
    d.docFiscalOutro.xDocFiscal = ini.ReadString(s, "xDocFiscal", "");
    d.docOutro.nDoc = nDoc;
    d.docOutro.xDoc = ini.ReadString(s, "xDoc", "");
    d.fornec.CNPJCPF = ini.ReadString(s, "CNPJCPF", "");
    d.fornec.NIF = ini.ReadString(s, "NIF", "");
    d.fornec.cNaoNIF = StrToNaoNIF(ok, ini.ReadString(s, "cNaoNIF", ""));
    d.fornec.xNome = xNome;
    d.dtEmiDoc = ini.ReadDate(s, "dtEmiDoc", 0);
    d.dtCompDoc = ini.ReadDate(s, "dtCompDoc", 0);
    d.tpReeRepRes = StrTotpReeRepRes(ini.ReadString(s, "tpReeRepRes", ""));
    d.xTpReeRepRes = ini.ReadString(s, "xTpReeRepRes", "");
    d.vlrReeRepRes = Num(ini, s, "vlrReeRepRes");
  }

  const std::string s = "gIBSCBS";
  if (!ini.SectionExists(s)) return;
  TgIBSCBS& g = v.trib.gIBSCBS;
  g.CST = dfe::StrToCSTIBSCBS(ini.ReadString(s, "CST", ""));
  g.cClassTrib = ini.ReadString(s, "cClassTrib", "");
  g.cCredPres = dfe::StrToCCredPres(ini.ReadString(s, "cCredPres", ""));
  if (ini.SectionExists("gTribRegular")) {
    g.gTribRegular.CSTReg = dfe::StrToCSTIBSCBS(ini.ReadString("gTribRegular", "CSTReg", ""));
    g.gTribRegular.cClassTribReg = ini.ReadString("gTribRegular", "cClassTribReg", "");
  }
  if (ini.SectionExists("gDif")) {
    g.gDif.pDifUF = Num(ini, "gDif", "pDifUF");
    g.gDif.pDifMun = Num(ini, "gDif", "pDifMun");
    g.gDif.pDifCBS = Num(ini, "gDif", "pDifCBS");
  }
}

void TNFSeRClass::LerIniValoresReforma(const rtl::TMemIniFile& ini, Tvalorestrib& v) {
  const std::string s = "IBSCBSValores";
  if (!ini.SectionExists(s)) return;
  v.IbsMunicipal = ini.ReadFloat(s, "IbsMunicipal", 0);
  v.ValorIbsMunicipal = ini.ReadFloat(s, "ValorIbsMunicipal", 0);
  v.IbsEstadual = ini.ReadFloat(s, "IbsEstadual", 0);
  v.ValorIbsEstadual = ini.ReadFloat(s, "ValorIbsEstadual", 0);
  v.Cbs = ini.ReadFloat(s, "Cbs", 0);
  v.ValorCbs = ini.ReadFloat(s, "ValorCbs", 0);
}

void TNFSeRClass::LerIniIBSCBSNFSe(const rtl::TMemIniFile& ini, TIBSCBSNfse& g) {
  const std::string s = "IBSCBSNFSE";
  if (!ini.SectionExists(s)) return;
  g.cLocalidadeIncid = ini.ReadInteger(s, "cLocalidadeIncid", 0);
  g.xLocalidadeIncid = ini.ReadString(s, "xLocalidadeIncid", "");
  g.pRedutor = Num(ini, s, "pRedutor");

  const std::string v = "IBSCBSValoresNFSE";
  if (ini.SectionExists(v)) {
    g.valores.vBC = Num(ini, v, "vBC");
    g.valores.vCalcReeRepRes = Num(ini, v, "vCalcReeRepRes");
    g.valores.uf.pIBSUF = Num(ini, v, "pIBSUF");
    g.valores.uf.pRedAliqUF = Num(ini, v, "pRedAliqUF");
    g.valores.uf.pAliqEfetUF = Num(ini, v, "pAliqEfetUF");
    g.valores.mun.pIBSMun = Num(ini, v, "pIBSMun");
    g.valores.mun.pRedAliqMun = Num(ini, v, "pRedAliqMun");
    g.valores.mun.pAliqEfetMun = Num(ini, v, "pAliqEfetMun");
    g.valores.fed.pCBS = Num(ini, v, "pCBS");
    g.valores.fed.pRedAliqCBS = Num(ini, v, "pRedAliqCBS");
    g.valores.fed.pAliqEfetCBS = Num(ini, v, "pAliqEfetCBS");
  }

  if (!ini.SectionExists("TotCIBS")) return;
  TtotCIBS& t = g.totCIBS;
  t.vTotNF = Num(ini, "TotCIBS", "vTotNF");
  const std::string r = "gTribRegularNFSe";
  if (ini.SectionExists(r)) {
    t.gTribRegular.pAliqEfeRegIBSUF = Num(ini, r, "pAliqEfeRegIBSUF");
    t.gTribRegular.vTribRegIBSUF = Num(ini, r, "vTribRegIBSUF");
    t.gTribRegular.pAliqEfeRegIBSMun = Num(ini, r, "pAliqEfeRegIBSMun");
    t.gTribRegular.vTribRegIBSMun = Num(ini, r, "vTribRegIBSMun");
    t.gTribRegular.pAliqEfeRegCBS = Num(ini, r, "pAliqEfeRegCBS");
    t.gTribRegular.vTribRegCBS = Num(ini, r, "vTribRegCBS");
  }
  const std::string c = "gTribCompraGov";
  if (ini.SectionExists(c)) {
    t.gTribCompraGov.pIBSUF = Num(ini, c, "pIBSUF");
    t.gTribCompraGov.vIBSUF = Num(ini, c, "vIBSUF");
    t.gTribCompraGov.pIBSMun = Num(ini, c, "pIBSMun");
    t.gTribCompraGov.vIBSMun = Num(ini, c, "vIBSMun");
    t.gTribCompraGov.pCBS = Num(ini, c, "pCBS");
    t.gTribCompraGov.vCBS = Num(ini, c, "vCBS");
  }
  const std::string ibs = "TotgIBS";
  if (ini.SectionExists(ibs)) {
    t.gIBS.vIBSTot = Num(ini, ibs, "vIBSTot");
    t.gIBS.gIBSCredPres.pCredPresIBS = Num(ini, ibs, "pCredPresIBS");
    t.gIBS.gIBSCredPres.vCredPresIBS = Num(ini, ibs, "vCredPresIBS");
    t.gIBS.gIBSUFTot.vDifUF = Num(ini, ibs, "vDifUF");
    t.gIBS.gIBSUFTot.vIBSUF = Num(ini, ibs, "vIBSUF");
    t.gIBS.gIBSMunTot.vDifMun = Num(ini, ibs, "vDifMun");
    t.gIBS.gIBSMunTot.vIBSMun = Num(ini, ibs, "vIBSMun");
  }
  const std::string cbs = "TotgCBS";
  if (ini.SectionExists(cbs)) {
    t.gCBS.vDifCBS = Num(ini, cbs, "vDifCBS");
    t.gCBS.vCBS = Num(ini, cbs, "vCBS");
    t.gCBS.gCBSCredPres.pCredPresCBS = Num(ini, cbs, "pCredPresCBS");
    t.gCBS.gCBSCredPres.vCredPresCBS = Num(ini, cbs, "vCredPresCBS");
  }
}

}  // namespace nfse
