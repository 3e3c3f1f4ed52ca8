// The tax-reform groups written by the writer base: the declared group of a DPS or RPS and
// the computed group of an NFS-e in XML, and their INI sections.
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"

namespace nfse {

namespace {

constexpr const char* kMaximoOcorrencias =
    "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr const char* kChaveReferenciada = "Chave da NFS-e referenciada";

}  // namespace

// ---- Declared group (DPS / RPS) -------------------------------------------------------------

TNoXml TNFSeWClass::GerarIBSCBS(const TIBSCBSDPS& g) {
  TNoXml e = CriarElemento(TagIBSCBS);
  Campo(*e, dfe::tcStr, "#1", "finNFSe", 1, 1, NrOcorrfinNFSe, finNFSeToStr(g.finNFSe),
        "Finalidade da NFS-e");
  Campo(*e, dfe::tcStr, "#1", "indFinal", 1, 1, NrOcorrindFinal, indFinalToStr(g.indFinal),
        "Indicador de consumidor final");
  Campo(*e, dfe::tcStr, "#1", "cIndOp", 6, 6, NrOcorrcIndOp, g.cIndOp,
        "Código indicador da operação");
  Campo(*e, dfe::tcStr, "#1", "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(g.tpOper),
        "Tipo de operação com ente governamental");
  if (g.gRefNFSe.Count() > 0) Anexar(*e, GerarIBSCBSRefNFSe(g.gRefNFSe));
  Campo(*e, dfe::tcStr, "#1", "tpEnteGov", 1, 1, 0, dfe::TpEnteGovToStr(g.tpEnteGov),
        "Tipo de ente governamental");
  Campo(*e, dfe::tcStr, "#1", "indDest", 1, 1, NrOcorrindDest, indDestToStr(g.indDest),
        "Indicador do destinatário");
  if (!g.dest.xNome.empty() && GerarDest) Anexar(*e, GerarIBSCBSDest(g.dest));
  if ((!g.imovel.cCIB.empty() || !g.imovel.ender.xLgr.empty()) && GerarImovel)
    Anexar(*e, GerarIBSCBSImovel(g.imovel));
  Anexar(*e, GerarIBSCBSValores(g.valores));
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSRefNFSe(const TgRefNFSeCollection& refs) {
  // Made in the document directly: this group never carries the default prefix.
  TNoXml e = Document().CreateElement("gRefNFSe");
  for (int i = 0; i < refs.Count(); ++i)
    Campo(*e, dfe::tcStr, "#1", "refNFSe", 1, 50, 1, refs.Items(i).refNFSe, kChaveReferenciada);
  if (refs.Count() > 99)
    RegistrarAlerta("BB02", "gRefNFSe", kChaveReferenciada, std::string(kMaximoOcorrencias) + "99");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSDest(const TDadosdaPessoa& d) {
  TNoXml e = CriarElemento("dest");
  if (!d.CNPJCPF.empty())
    Anexar(*e, EscreverCampoCNPJCPF("#1", "#1", d.CNPJCPF, 1, true));
  else if (!d.NIF.empty())
    Campo(*e, dfe::tcStr, "#1", "NIF", 1, 40, 1, d.NIF, "NIF do destinatário");
  else
    Campo(*e, dfe::tcStr, "#1", "cNaoNIF", 1, 1, 1, NaoNIFToStr(d.cNaoNIF),
          "Motivo da falta do NIF");
  Campo(*e, dfe::tcStr, "#1", "xNome", 1, 300, 1, d.xNome, "Nome do destinatário");
  if (d.ender.endNac.cMun != 0 || d.ender.endExt.cPais != 0)
    Anexar(*e, GerarIBSCBSEnderecoDestinatario(d.ender));
  Campo(*e, dfe::tcStr, "#1", "fone", 6, 20, 0, d.fone, "Telefone do destinatário");
  Campo(*e, dfe::tcStr, "#1", "email", 1, 80, 0, d.email, "E-mail do destinatário");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSEnderecoDestinatario(const Tender& ender) {
  TNoXml e = CriarElemento("end");
  if (ender.endNac.cMun != 0) {
    if (!ender.endNac.CEP.empty()) {
      TNoXml nac = CriarElemento("endNac");
      Campo(*nac, dfe::tcInt, "#1", "cMun", 7, 7, 1, ender.endNac.cMun, "Código do município");
      Campo(*nac, dfe::tcStr, "#1", "CEP", 8, 8, 1, ender.endNac.CEP, "CEP");
      Anexar(*e, std::move(nac));
    }
  } else {
    TNoXml ext = CriarElemento("endExt");
    Campo(*ext, dfe::tcStr, "#1", "cPais", 2, 2, 1, CodigoPaisToSiglaPais(ender.endExt.cPais),
          "Código do país");
    Campo(*ext, dfe::tcStr, "#1", "cEndPost", 1, 11, 1, ender.endExt.cEndPost,
          "Código de endereçamento postal");
    Campo(*ext, dfe::tcStr, "#1", "xCidade", 1, 60, 1, ender.endExt.xCidade, "Cidade");
    Campo(*ext, dfe::tcStr, "#1", "xEstProvReg", 1, 60, 1, ender.endExt.xEstProvReg,
          "Estado, província ou região");
    Anexar(*e, std::move(ext));
  }
  Campo(*e, dfe::tcStr, "#1", "xLgr", 1, 255, 1, ender.xLgr, "Logradouro");
  Campo(*e, dfe::tcStr, "#1", "nro", 1, 60, 1, ender.nro, "Número");
  Campo(*e, dfe::tcStr, "#1", "xCpl", 1, 156, 0, ender.xCpl, "Complemento");
  Campo(*e, dfe::tcStr, "#1", "xBairro", 1, 60, 1, ender.xBairro, "Bairro");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSImovel(const TDadosimovel& imovel) {
  if (imovel.cCIB.empty() && imovel.ender.CEP.empty() && imovel.ender.endExt.cEndPost.empty())
    return nullptr;
  TNoXml e = CriarElemento("imovel");
  Campo(*e, dfe::tcStr, "#1", "inscImobFisc", 1, 30, 0, imovel.inscImobFisc,
        "Inscrição imobiliária fiscal");
  if (!imovel.cCIB.empty())
    Campo(*e, dfe::tcStr, "#1", "cCIB", 1, 8, 1, imovel.cCIB, "Cadastro imobiliário brasileiro");
  else
    Anexar(*e, GerarIBSCBSEndereco(imovel.ender));
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSEndereco(const TenderImovel& ender) {
  if (ender.CEP.empty() && ender.endExt.cEndPost.empty()) return nullptr;
  TNoXml e = CriarElemento("end");
  if (!ender.CEP.empty())
    Campo(*e, dfe::tcStr, "#1", "CEP", 8, 8, 1, ender.CEP, "CEP");
  else
    Anexar(*e, GerarIBSCBSEnderecoExterior(ender.endExt));
  Campo(*e, dfe::tcStr, "#1", "xLgr", 1, 255, 1, ender.xLgr, "Logradouro");
  Campo(*e, dfe::tcStr, "#1", "nro", 1, 60, 1, ender.nro, "Número");
  Campo(*e, dfe::tcStr, "#1", "xCpl", 1, 156, 0, ender.xCpl, "Complemento");
  Campo(*e, dfe::tcStr, "#1", "xBairro", 1, 60, 1, ender.xBairro, "Bairro");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSEnderecoExterior(const TendExt& endExt) {
  // The real estate's foreign address has no country.
  TNoXml e = CriarElemento("endExt");
  Campo(*e, dfe::tcStr, "#1", "cEndPost", 1, 11, 1, endExt.cEndPost,
        "Código de endereçamento postal");
  Campo(*e, dfe::tcStr, "#1", "xCidade", 1, 60, 1, endExt.xCidade, "Cidade");
  Campo(*e, dfe::tcStr, "#1", "xEstProvReg", 1, 60, 1, endExt.xEstProvReg,
        "Estado, província ou região");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSValores(const Tvalorestrib& v) {
  TNoXml e = CriarElemento("valores");
  const int documentos = v.gReeRepRes.documentos.Count();
  if (documentos > 0 && GerargReeRepRes) {
    TNoXml g = CriarElemento("gReeRepRes");
    Anexar(*g, GerarIBSCBSDocumentos());
    if (documentos > 1000)
      RegistrarAlerta("#1", "documentos", "Documentos de reembolso, repasse ou ressarcimento",
                      std::string(kMaximoOcorrencias) + "1000");
    Anexar(*e, std::move(g));
  }
  Anexar(*e, GerarIBSCBSTrib(v.trib));
  return e;
}

TNosXml TNFSeWClass::GerarIBSCBSDocumentos() {
  TNosXml nos;
  const TdocumentosCollection& docs = NFSe().IBSCBS.valores.gReeRepRes.documentos;
  for (int i = 0; i < docs.Count(); ++i) {
    const TdocumentosCollectionItem& d = docs.Items(i);
    TNoXml e = CriarElemento("documentos");
    if (!d.dFeNacional.ChaveDFe.empty())
      Anexar(*e, GerarIBSCBSDFeNacional(d.dFeNacional));
    else if (d.docFiscalOutro.cMunDocFiscal > 0)
      Anexar(*e, GerarIBSCBSDocFiscalOutro(d.docFiscalOutro));
    else if (!d.docOutro.nDoc.empty())
      Anexar(*e, GerarIBSCBSDocOutro(d.docOutro));
    if (!d.fornec.xNome.empty()) Anexar(*e, GerarIBSCBSFornecedor(d.fornec));
    Campo(*e, dfe::tcDat, "#1", "dtEmiDoc", 10, 10, 1, d.dtEmiDoc, "Data de emissão");
    Campo(*e, dfe::tcDat, "#1", "dtCompDoc", 10, 10, 1, d.dtCompDoc, "Data de competência");
    Campo(*e, dfe::tcStr, "#1", "tpReeRepRes", 2, 2, 1, tpReeRepResToStr(d.tpReeRepRes),
          "Tipo de valor");
    Campo(*e, dfe::tcStr, "#1", "xTpReeRepRes", 0, 150, 0, d.xTpReeRepRes,
          "Descrição do tipo de valor");
    Campo(*e, dfe::tcDe2, "#1", "vlrReeRepRes", 1, 15, 1, d.vlrReeRepRes, "Valor");
    nos.push_back(std::move(e));
  }
  return nos;
}

TNoXml TNFSeWClass::GerarIBSCBSDFeNacional(const TdFeNacional& d) {
  TNoXml e = CriarElemento("dFeNacional");
  Campo(*e, dfe::tcStr, "#1", "tipoChaveDFe", 1, 1, 1, tipoChaveDFeToStr(d.tipoChaveDFe),
        "Tipo da chave do documento");
  Campo(*e, dfe::tcStr, "#1", "xTipoChaveDFe", 1, 255, 0, d.xtipoChaveDFe,
        "Descrição do tipo da chave");
  Campo(*e, dfe::tcStr, "#1", "chaveDFe", 1, 50, 1, d.ChaveDFe, "Chave do documento");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSDocFiscalOutro(const TdocFiscalOutro& d) {
  TNoXml e = CriarElemento("docFiscalOutro");
  Campo(*e, dfe::tcInt, "#1", "cMunDocFiscal", 7, 7, 1, d.cMunDocFiscal,
        "Município do documento fiscal");
  Campo(*e, dfe::tcStr, "#1", "nDocFiscal", 1, 255, 1, d.nDocFiscal, "Número do documento");
  Campo(*e, dfe::tcStr, "#1", "xDocFiscal", 1, 255, 1, d.xDocFiscal, "Descrição do documento");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSDocOutro(const TdocOutro& d) {
  TNoXml e = CriarElemento("docOutro");
  Campo(*e, dfe::tcStr, "#1", "nDoc", 1, 255, 1, d.nDoc, "Número do documento");
  Campo(*e, dfe::tcStr, "#1", "xDoc", 1, 255, 1, d.xDoc, "Descrição do documento");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSFornecedor(const Tfornec& f) {
  TNoXml e = CriarElemento("fornec");
  if (!f.CNPJCPF.empty())
    Anexar(*e, EscreverCampoCNPJCPF("#1", "#1", f.CNPJCPF, 1, true));
  else if (!f.NIF.empty())
    Campo(*e, dfe::tcStr, "#1", "NIF", 1, 40, 1, f.NIF, "NIF do fornecedor");
  else
    Campo(*e, dfe::tcStr, "#1", "cNaoNIF", 1, 1, 1, NaoNIFToStr(f.cNaoNIF),
          "Motivo da falta do NIF");
  Campo(*e, dfe::tcStr, "#1", "xNome", 1, 150, 1, f.xNome, "Nome do fornecedor");
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSTrib(const Ttrib& trib) {
  TNoXml e = CriarElemento("trib");
  Anexar(*e, GerarIBSCBSTributacao(trib.gIBSCBS));
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSTributacao(const TgIBSCBS& g) {
  TNoXml e = CriarElemento("gIBSCBS");
  Campo(*e, dfe::tcStr, "#1", TagCST, 3, 3, NrOcorrCST, dfe::CSTIBSCBSToStr(g.CST),
        "Situação tributária do IBS e da CBS");
  Campo(*e, dfe::tcStr, "#1", "cClassTrib", 6, 6, 1, g.cClassTrib,
        "Código de classificação tributária");
  Campo(*e, dfe::tcStr, "#1", "cCredPres", 2, 2, NrOcorrcCredPres, dfe::CCredPresToStr(g.cCredPres),
        "Código de crédito presumido");
  if (g.gTribRegular.CSTReg != dfe::cstNenhum && !g.gTribRegular.cClassTribReg.empty() &&
      GerarTribRegular)
    Anexar(*e, GerarIBSCBSTribRegular(g.gTribRegular));
  if ((g.gDif.pDifUF > 0 || g.gDif.pDifMun > 0 || g.gDif.pDifCBS > 0) && GerargDif) {
    TNoXml dif = CriarElemento("gDif");
    Campo(*dif, dfe::tcDe2, "#1", "pDifUF", 1, 15, 1, g.gDif.pDifUF, "Diferimento do IBS estadual");
    Campo(*dif, dfe::tcDe2, "#1", "pDifMun", 1, 15, 1, g.gDif.pDifMun,
          "Diferimento do IBS municipal");
    Campo(*dif, dfe::tcDe2, "#1", "pDifCBS", 1, 15, 1, g.gDif.pDifCBS, "Diferimento da CBS");
    Anexar(*e, std::move(dif));
  }
  return e;
}

TNoXml TNFSeWClass::GerarIBSCBSTribRegular(const TgTribRegular& r) {
  TNoXml e = CriarElemento("gTribRegular");
  Campo(*e, dfe::tcStr, "#1", TagCSTReg, 3, 3, NrOcorrCSTReg, dfe::CSTIBSCBSToStr(r.CSTReg),
        "Situação tributária regular");
  Campo(*e, dfe::tcStr, "#1", "cClassTribReg", 6, 6, 1, r.cClassTribReg,
        "Classificação tributária regular");
  return e;
}

// ---- Computed group (NFS-e) -----------------------------------------------------------------

TNoXml TNFSeWClass::GerarXmlIBSCBSNFSe() {
  const TIBSCBSNfse& g = NFSe().infNFSe.IBSCBS;
  TNoXml e = CriarElemento("IBSCBS");
  Campo(*e, dfe::tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, g.cLocalidadeIncid,
        "Localidade de incidência");
  Campo(*e, dfe::tcStr, "#1", "xLocalidadeIncid", 1, 15, 1, g.xLocalidadeIncid,
        "Nome da localidade de incidência");
  Campo(*e, dfe::tcDe2, "#1", "pRedutor", 1, 15, 0, g.pRedutor, "Percentual redutor");

  TNoXml valores = CriarElemento("valores");
  Campo(*valores, dfe::tcDe2, "#1", "vBC", 1, 15, 1, g.valores.vBC, "Base de cálculo");
  const auto aliquotas = [&](const char* grupo, const char* p, double vp, const char* red,
                             double vred, const char* efet, double vefet) {
    TNoXml a = CriarElemento(grupo);
    Campo(*a, dfe::tcDe2, "#1", p, 1, 7, 1, vp, "Alíquota");
    Campo(*a, dfe::tcDe2, "#1", red, 1, 7, 0, vred, "Redução da alíquota");
    Campo(*a, dfe::tcDe2, "#1", efet, 1, 7, 1, vefet, "Alíquota efetiva");
    Anexar(*valores, std::move(a));
  };
  aliquotas("uf", "pIBSUF", g.valores.uf.pIBSUF, "pRedAliqUF", g.valores.uf.pRedAliqUF,
            "pAliqEfetUF", g.valores.uf.pAliqEfetUF);
  aliquotas("mun", "pIBSMun", g.valores.mun.pIBSMun, "pRedAliqMun", g.valores.mun.pRedAliqMun,
            "pAliqEfetMun", g.valores.mun.pAliqEfetMun);
  aliquotas("fed", "pCBS", g.valores.fed.pCBS, "pRedAliqCBS", g.valores.fed.pRedAliqCBS,
            "pAliqEfetCBS", g.valores.fed.pAliqEfetCBS);
  Anexar(*e, std::move(valores));

  const TtotCIBS& t = g.totCIBS;
  TNoXml tot = CriarElemento("totCIBS");
  Campo(*tot, dfe::tcDe2, "#1", "vTotNF", 1, 15, 1, t.vTotNF, "Valor total da NFS-e");
  TNoXml ibs = CriarElemento("gIBS");
  Campo(*ibs, dfe::tcDe2, "#1", "vIBSTot", 1, 15, 1, t.gIBS.vIBSTot, "Total do IBS");
  TNoXml ibsUF = CriarElemento("gIBSUFTot");
  Campo(*ibsUF, dfe::tcDe2, "#1", "vIBSUF", 1, 15, 1, t.gIBS.gIBSUFTot.vIBSUF, "IBS estadual");
  Anexar(*ibs, std::move(ibsUF));
  TNoXml ibsMun = CriarElemento("gIBSMunTot");
  Campo(*ibsMun, dfe::tcDe2, "#1", "vIBSMun", 1, 15, 1, t.gIBS.gIBSMunTot.vIBSMun, "IBS municipal");
  Anexar(*ibs, std::move(ibsMun));
  Anexar(*tot, std::move(ibs));
  TNoXml cbs = CriarElemento("gCBS");
  Campo(*cbs, dfe::tcDe2, "#1", "vCBS", 1, 15, 1, t.gCBS.vCBS, "Total da CBS");
  Anexar(*tot, std::move(cbs));
  Anexar(*e, std::move(tot));
  return e;
}

// ---- INI sections ---------------------------------------------------------------------------

namespace ibscbsini {

void GravarDPS(TEscrita& w, const TIBSCBSDPS& g) {
  if (w.Abrir("IBSCBSDPS", nullptr, true)) {
    w.Texto("finNFSe", finNFSeToStr(g.finNFSe));
    w.Texto("indFinal", indFinalToStr(g.indFinal));
    w.Texto("cIndOp", g.cIndOp);
    w.Texto("tpOper", tpOperGovNFSeToStr(g.tpOper));
    w.Texto("tpEnteGov", dfe::TpEnteGovToStr(g.tpEnteGov));
    w.Texto("indDest", indDestToStr(g.indDest));
    if (w.Completo()) {
      w.Texto("OperExterior", dfe::IndicadorToStr(g.OperExterior));
      w.Texto("OperUF", g.OperUF);
      w.Texto("OperxCidade", g.OperxCidade);
      w.Texto("ConsumoPessoal", dfe::IndicadorToStr(g.ConsumoPessoal));
      w.Texto("IndOpeOne", dfe::IndicadorToStr(g.IndOpeOne));
      w.Texto("IdLocalIncidencia", IdLocalIncidenciaToStr(g.IdLocalIncidencia));
    }
    w.Fechar();
  }

  w.Indice("gRefNFSe", 2, 99);
  for (int i = 0; i < g.gRefNFSe.Count(); ++i) {
    if (!w.Abrir("gRefNFSe" + rtl::IntToStrZero(i + 1, 2), nullptr, true)) continue;
    w.Texto("refNFSe", g.gRefNFSe.Items(i).refNFSe);
    w.Fechar();
  }

  const TDadosdaPessoa& d = g.dest;
  if (w.Abrir("Destinatario", "do Destinatário.", !d.CNPJCPF.empty() || !d.NIF.empty())) {
    w.Texto("CNPJCPF", d.CNPJCPF);
    w.Texto("NIF", d.NIF);
    w.Texto("cNaoNIF", NaoNIFToStr(d.cNaoNIF));
    w.Texto("RazaoSocial", d.xNome);
    if (w.Completo()) {
      w.Texto("Logradouro", d.ender.xLgr);
      w.Texto("Numero", d.ender.nro);
      w.Texto("Complemento", d.ender.xCpl);
      w.Texto("Bairro", d.ender.xBairro);
      w.Texto("UF", d.ender.UF);
      w.Texto("CEP", d.ender.endNac.CEP);
      w.Inteiro("CodigoMunicipio", d.ender.endNac.cMun);
      w.Texto("xMunicipio", d.ender.endExt.xCidade);
      w.Inteiro("CodigoPais", d.ender.endExt.cPais);
    } else {
      w.Inteiro("CodigoMunicipio", d.ender.endNac.cMun);
      w.Texto("CEP", d.ender.endNac.CEP);
      w.Inteiro("CodigoPais", d.ender.endExt.cPais);
      w.Texto("xMunicipio", d.ender.endExt.xCidade);
      w.Texto("UF", d.ender.UF);
      w.Texto("Logradouro", d.ender.xLgr);
      w.Texto("Numero", d.ender.nro);
      w.Texto("Complemento", d.ender.xCpl);
      w.Texto("Bairro", d.ender.xBairro);
    }
    w.Texto("Telefone", d.fone);
    w.Texto("Email", d.email);
    w.Texto("InscricaoMunicipal", d.IM);
    w.Texto("InscricaoEstadual", d.IE);
    w.Texto("xPais", d.xPais);
    w.Texto("TipoServico", d.TipoServico);
    w.Fechar();
  }

  const TDadosimovel& im = g.imovel;
  if (w.Abrir("Imovel", "do Imovel.", !im.inscImobFisc.empty() || !im.cCIB.empty())) {
    w.Texto("inscImobFisc", im.inscImobFisc);
    w.Texto("cCIB", im.cCIB);
    w.Texto("CEP", im.ender.CEP);
    w.Texto("Logradouro", im.ender.xLgr);
    w.Texto("Numero", im.ender.nro);
    w.Texto("Complemento", im.ender.xCpl);
    w.Texto("Bairro", im.ender.xBairro);
    w.Texto("cEndPost", im.ender.endExt.cEndPost);
    w.Texto("xCidade", im.ender.endExt.xCidade);
    w.Texto("xEstProvReg", im.ender.endExt.xEstProvReg);
    w.Fechar();
  }
}

void GravarValores(TEscrita& w, const Tvalorestrib& v) {
  const TdocumentosCollection& docs = v.gReeRepRes.documentos;
  w.Indice("Documentos", 4, 1000);
  for (int i = 0; i < docs.Count(); ++i) {
    if (!w.Abrir("Documentos" + rtl::IntToStrZero(i + 1, 4), nullptr, true)) continue;
    const TdocumentosCollectionItem& d = docs.Items(i);
    w.Texto("tipoChaveDFe", tipoChaveDFeToStr(d.dFeNacional.tipoChaveDFe));
    w.Texto("chaveDFe", d.dFeNacional.ChaveDFe);
    w.Inteiro("cMunDocFiscal", d.docFiscalOutro.cMunDocFiscal);
    w.Texto("nDocFiscal", d.docFiscalOutro.nDocFiscal);
    w.Texto("xDocFiscal", d.docFiscalOutro.xDocFiscal);
    w.Texto("nDoc", d.docOutro.nDoc);
    w.Texto("xDoc", d.docOutro.xDoc);
    w.Texto("CNPJCPF", d.fornec.CNPJCPF);
    w.Texto("NIF", d.fornec.NIF);
    w.Texto("cNaoNIF", NaoNIFToStr(d.fornec.cNaoNIF));
    w.Texto("xNome", d.fornec.xNome);
    w.Data("dtEmiDoc", d.dtEmiDoc);
    w.Data("dtCompDoc", d.dtCompDoc);
    w.Texto("tpReeRepRes", tpReeRepResToStr(d.tpReeRepRes));
    w.Texto("xTpReeRepRes", d.xTpReeRepRes);
    w.Numero("vlrReeRepRes", d.vlrReeRepRes);
    w.Fechar();
  }

  const TgIBSCBS& g = v.trib.gIBSCBS;
  if (w.Abrir("gIBSCBS", nullptr, true)) {
    w.Texto("CST", dfe::CSTIBSCBSToStr(g.CST));
    w.Texto("cClassTrib", g.cClassTrib);
    w.Texto("cCredPres", dfe::CCredPresToStr(g.cCredPres));
    w.Fechar();
  }
  if (w.Abrir("gTribRegular", nullptr, true)) {
    w.Texto("CSTReg", dfe::CSTIBSCBSToStr(g.gTribRegular.CSTReg));
    w.Texto("cClassTribReg", g.gTribRegular.cClassTribReg);
    w.Fechar();
  }
  if (w.Abrir("gDif", nullptr, true)) {
    w.Numero("pDifUF", g.gDif.pDifUF);
    w.Numero("pDifMun", g.gDif.pDifMun);
    w.Numero("pDifCBS", g.gDif.pDifCBS);
    w.Fechar();
  }
}

void GravarNFSe(TEscrita& w, const TIBSCBSNfse& g) {
  if (w.Abrir("IBSCBSNFSE", nullptr, true)) {
    w.Inteiro("cLocalidadeIncid", g.cLocalidadeIncid);
    w.Texto("xLocalidadeIncid", g.xLocalidadeIncid);
    w.Numero("pRedutor", g.pRedutor);
    w.Fechar();
  }
  const TvaloresIBSCBS& v = g.valores;
  if (w.Abrir("IBSCBSValoresNFSE", nullptr, true)) {
    w.Numero("vBC", v.vBC);
    w.Numero("vCalcReeRepRes", v.vCalcReeRepRes);
    w.Numero("pIBSUF", v.uf.pIBSUF);
    w.Numero("pRedAliqUF", v.uf.pRedAliqUF);
    w.Numero("pAliqEfetUF", v.uf.pAliqEfetUF);
    w.Numero("pIBSMun", v.mun.pIBSMun);
    w.Numero("pRedAliqMun", v.mun.pRedAliqMun);
    w.Numero("pAliqEfetMun", v.mun.pAliqEfetMun);
    w.Numero("pCBS", v.fed.pCBS);
    w.Numero("pRedAliqCBS", v.fed.pRedAliqCBS);
    w.Numero("pAliqEfetCBS", v.fed.pAliqEfetCBS);
    w.Fechar();
  }
  const TtotCIBS& t = g.totCIBS;
  if (w.Abrir("TotCIBS", nullptr, true)) {
    w.Numero("vTotNF", t.vTotNF);
    w.Fechar();
  }
  if (w.Abrir("gTribRegularNFSe", nullptr, true)) {
    w.Numero("pAliqEfeRegIBSUF", t.gTribRegular.pAliqEfeRegIBSUF);
    w.Numero("vTribRegIBSUF", t.gTribRegular.vTribRegIBSUF);
    w.Numero("pAliqEfeRegIBSMun", t.gTribRegular.pAliqEfeRegIBSMun);
    w.Numero("vTribRegIBSMun", t.gTribRegular.vTribRegIBSMun);
    w.Numero("pAliqEfeRegCBS", t.gTribRegular.pAliqEfeRegCBS);
    w.Numero("vTribRegCBS", t.gTribRegular.vTribRegCBS);
    w.Fechar();
  }
  if (w.Abrir("gTribCompraGov", nullptr, true)) {
    w.Numero("pIBSUF", t.gTribCompraGov.pIBSUF);
    w.Numero("vIBSUF", t.gTribCompraGov.vIBSUF);
    w.Numero("pIBSMun", t.gTribCompraGov.pIBSMun);
    w.Numero("vIBSMun", t.gTribCompraGov.vIBSMun);
    w.Numero("pCBS", t.gTribCompraGov.pCBS);
    w.Numero("vCBS", t.gTribCompraGov.vCBS);
    w.Fechar();
  }
  if (w.Abrir("TotgIBS", nullptr, true)) {
    w.Numero("vIBSTot", t.gIBS.vIBSTot);
    w.Numero("pCredPresIBS", t.gIBS.gIBSCredPres.pCredPresIBS);
    w.Numero("vCredPresIBS", t.gIBS.gIBSCredPres.vCredPresIBS);
    w.Numero("vDifUF", t.gIBS.gIBSUFTot.vDifUF);
    w.Numero("vIBSUF", t.gIBS.gIBSUFTot.vIBSUF);
    w.Numero("vDifMun", t.gIBS.gIBSMunTot.vDifMun);
    w.Numero("vIBSMun", t.gIBS.gIBSMunTot.vIBSMun);
    w.Fechar();
  }
  if (w.Abrir("TotgCBS", nullptr, true)) {
    w.Numero("vDifCBS", t.gCBS.vDifCBS);
    w.Numero("vCBS", t.gCBS.vCBS);
    w.Numero("pCredPresCBS", t.gCBS.gCBSCredPres.pCredPresCBS);
    w.Numero("vCredPresCBS", t.gCBS.gCBSCredPres.vCredPresCBS);
    w.Fechar();
  }
}

}  // namespace ibscbsini

namespace {

// The writer base's sink: plain keys into any INI document, every section written.
class TEscritaSimples : public ibscbsini::TEscrita {
public:
  explicit TEscritaSimples(rtl::TMemIniFile& ini) : ini_(ini) {}
  bool Abrir(const std::string& secao, const char*, bool) override {
    secao_ = secao;
    return true;
  }
  void Fechar() override {}
  void Indice(const std::string&, int, int) override {}
  bool Completo() const override { return false; }
  void Texto(const std::string& chave, const std::string& valor) override {
    ini_.WriteString(secao_, chave, valor);
  }
  void Inteiro(const std::string& chave, int64_t valor) override {
    ini_.WriteInt64(secao_, chave, valor);
  }
  void Numero(const std::string& chave, double valor) override {
    ini_.WriteFloat(secao_, chave, valor);
  }
  void Data(const std::string& chave, rtl::TDateTime valor) override {
    ini_.WriteDate(secao_, chave, valor);
  }

private:
  rtl::TMemIniFile& ini_;
  std::string secao_;
};

}  // namespace

void TNFSeWClass::GerarIniIBSCBSDPS(rtl::TMemIniFile& ini, const TIBSCBSDPS& ibscbs) {
  TEscritaSimples w(ini);
  ibscbsini::GravarDPS(w, ibscbs);
  GerarIniIBSCBSValores(ini, ibscbs.valores);
}

void TNFSeWClass::GerarIniIBSCBSValores(rtl::TMemIniFile& ini, const Tvalorestrib& valores) {
  TEscritaSimples w(ini);
  ibscbsini::GravarValores(w, valores);
}

void TNFSeWClass::GerarIniIBSCBSNFSe(rtl::TMemIniFile& ini, const TIBSCBSNfse& ibscbs) {
  TEscritaSimples w(ini);
  ibscbsini::GravarNFSe(w, ibscbs);
}

}  // namespace nfse
