// infCTeNorm in the order of the CT-e and the CT-e OS: the service of the CT-e OS with its
// referenced documents, insurance, cargo with its quantities, and the carried documents with
// their transport and load units and seals.
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace cte {

using escrita::AnexarNos;

TNoXml TCTeXmlWriter::GerarInfCTeNorm() {
  const TIde& ide = cte_.ide;
  if (ide.tpCTe != tcNormal && ide.tpCTe != tcSubstituto) return nullptr;
  TInfCTeNorm& n = cte_.infCTeNorm;
  TNoXml no = CriarElemento("infCTeNorm");
  dfe::TRUViXmlNode& g = *no;

  const bool cte = ModeloCTe();
  const bool os = ModeloCTeOS();
  if (os && Desde300()) {
    g.AppendLeaf(GerarInfServico());
    AnexarNos(g, GerarInfDocRef());
    AnexarNos(g, GerarSeg());
  }
  if (cte || (os && versaoDF_ == ve200)) {
    g.AppendLeaf(GerarInfCarga(n.infCarga));
    if (ide.tpServ != tsIntermediario && ide.tpServ != tsMultimodal) g.AppendLeaf(GerarInfDoc());
    if (n.docAnt.emiDocAnt.Count() > 0) g.AppendLeaf(GerarDocAnt());
    if (versaoDF_ == ve200) AnexarNos(g, GerarSeg());
  }
  if (cte || (os && ide.modal == dfe::mdRodoviario && ide.tpServ != tsTranspValores))
    g.AppendLeaf(GerarInfModal());
  if (cte) {
    if (versaoDF_ == ve200) AnexarNos(g, GerarPeri(n.peri));
    AnexarNos(g, GerarVeicNovos());
    g.AppendLeaf(GerarCobr(n.cobr));
    g.AppendLeaf(GerarInfCteSub(n.infCteSub));
    if (Desde300()) {
      if (!rtl::Trim(n.infGlobalizado.xObs).empty()) g.AppendLeaf(GerarInfGlobalizado());
      g.AppendLeaf(GerarInfServVinc());
    }
  }
  if (os) {
    g.AppendLeaf(GerarInfCteSub(n.infCteSub));
    if (ide.tpServ == tsTranspValores) g.AppendLeaf(GerarRefCTeCanc());
    g.AppendLeaf(GerarCobr(n.cobr));
    AnexarNos(g, GerarInfGTVe());
  }
  return no;
}

TNoXml TCTeXmlWriter::GerarRefCTeCanc() {
  // Written straight into the parent: refCTeCanc is a leaf of infCTeNorm.
  const std::string chave = dfe::ChaveSemPrefixo(cte_.infCTeNorm.refCTeCanc);
  TNoXml no =
      EscreverCampo(dfe::tcStr, "#133", "refCTeCanc", 44, 44, 0, chave, "Chave do DFe");
  if (!chave.empty() && !dfe::ChaveAcessoValida(chave))
    Invalido("#", "refCTeCanc", "Chave de acesso das NF-e referenciadas");
  return no;
}

TNoXml TCTeXmlWriter::GerarInfServico() {
  const TInfServico& s = cte_.infCTeNorm.infServico;
  TNoXml no = CriarElemento("infServico");
  Campo(*no, dfe::tcStr, "#133", "xDescServ", 1, 30, 1, s.xDescServ, "Descrição do Serviço");
  if (s.qCarga > rtl::Currency()) no->AppendLeaf(GerarInfQServico());
  return no;
}

TNoXml TCTeXmlWriter::GerarInfQServico() {
  TNoXml no = CriarElemento("infQ");
  Campo(*no, dfe::tcDe4, "#135", "qCarga", 1, 15, 1, cte_.infCTeNorm.infServico.qCarga,
        "Quantidade de Carga");
  return no;
}

TNosXml TCTeXmlWriter::GerarInfDocRef() {
  const TinfDocRefCollection& lista = cte_.infCTeNorm.infDocRef;
  TNosXml nos;
  for (const TinfDocRefCollectionItem& d : lista) {
    TNoXml no = CriarElemento("infDocRef");
    if (!rtl::Trim(d.chBPe).empty()) {
      CampoChave(*no, "#137", "chBPe", 1, d.chBPe, "Chave do BP-e", "#137", "Chave do BP-e");
    } else {
      Campo(*no, dfe::tcStr, "#137", "nDoc", 1, 20, 1, rtl::OnlyNumber(d.nDoc),
            "Número da Nota Fiscal");
      Campo(*no, dfe::tcStr, "#138", "serie", 1, 3, 0, d.serie, "Série do Documento Fiscal");
      Campo(*no, dfe::tcStr, "#139", "subserie", 1, 3, 0, d.subserie, "Série do Documento Fiscal");
      Campo(*no, dfe::tcDat, "#140", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
      Campo(*no, dfe::tcDe2, "#141", "vDoc", 1, 15, 0, d.vDoc, "Valor Total do DF-e");
    }
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#136", "infDocRef",
                     "Informações de quantidades da Carga");
  return nos;
}

TNosXml TCTeXmlWriter::GerarSeg() {
  const TSegCollection& lista = cte_.infCTeNorm.seg;
  TNosXml nos;
  for (const TSegCollectionItem& s : lista) {
    TNoXml no = CriarElemento("seg");
    Campo(*no, dfe::tcStr, "#361", "respSeg", 1, 1, 1, RspSegToStr(s.respSeg),
          "Responsável pelo Seguro");
    Campo(*no, dfe::tcStr, "#362", "xSeg", 1, 30, 0, s.xSeg, "Nome da Seguradora");
    Campo(*no, dfe::tcStr, "#363", "nApol", 1, 20, 0, s.nApol, "Número da Apólice");
    if (ModeloCTe()) {
      Campo(*no, dfe::tcStr, "#364", "nAver", 1, 20, 0, s.nAver, "Número da Averbação");
      Campo(*no, dfe::tcDe2, "#365", "vCarga", 1, 15, 0, s.vCarga,
            "Valor da mercadoria para efeito de averbação");
    }
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#360", "seg", "Informações de seguro da carga");
  return nos;
}

TNoXml TCTeXmlWriter::GerarInfCarga(const TInfCarga& infCarga) {
  TNoXml no = CriarElemento("infCarga");
  Campo(*no, dfe::tcDe2, "#254", "vCarga", 1, 15, 1, infCarga.vCarga, "Valor total da mercadoria");
  Campo(*no, dfe::tcStr, "#255", "proPred", 1, 60, 1, infCarga.proPred, "Produto predominante");
  Campo(*no, dfe::tcStr, "#256", "xOutCat", 1, 30, 0, infCarga.xOutCat,
        "Outras características da carga");
  AnexarNos(*no, GerarInfQ(infCarga));
  if (Desde300())
    Campo(*no, dfe::tcDe2, "#250", "vCargaAverb", 1, 15, 0, infCarga.vCargaAverb,
          "Valor total da mercadoria");
  return no;
}

TNosXml TCTeXmlWriter::GerarInfQ(const TInfCarga& infCarga) {
  TNosXml nos;
  for (const TInfQCollectionItem& q : infCarga.infQ) {
    TNoXml no = CriarElemento("infQ");
    Campo(*no, dfe::tcStr, "#258", "cUnid", 2, 2, 1, dfe::UnidMedToStr(q.cUnid),
          "Código da unidade de medida");
    Campo(*no, dfe::tcStr, "#259", "tpMed", 1, 20, 1, q.tpMed, "Tipo da Medida");
    Campo(*no, dfe::tcDe4, "#260", "qCarga", 1, 15, 1, q.qCarga, "Quantidade");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(infCarga.infQ.Count(), 990, "990", "#257", "infQ",
                     "Informações de quantidades da Carga");
  return nos;
}

TNoXml TCTeXmlWriter::GerarInfDoc() {
  const TInfDoc& d = cte_.infCTeNorm.infDoc;
  if (d.infNF.Count() == 0 && d.infNFe.Count() == 0 && d.infOutros.Count() == 0 &&
      d.infDCe.Count() == 0)
    return nullptr;
  TNoXml no = CriarElemento("infDoc");
  AnexarNos(*no, GerarInfNF());
  AnexarNos(*no, GerarInfNFe(d.infNFe));
  AnexarNos(*no, GerarInfOutros());
  AnexarNos(*no, GerarInfDCe(d.infDCe));
  return no;
}

TNosXml TCTeXmlWriter::GerarInfNF() {
  const TInfNFCollection& lista = cte_.infCTeNorm.infDoc.infNF;
  TNosXml nos;
  for (const TInfNFCollectionItem& nf : lista) {
    TNoXml no = CriarElemento("infNF");
    dfe::TRUViXmlNode& g = *no;
    Campo(g, dfe::tcStr, "#263", "nRoma", 1, 20, 0, nf.nRoma, "Numero do Romaneio");
    Campo(g, dfe::tcStr, "#264", "nPed", 1, 20, 0, nf.nPed, "Numero do Pedido");
    Campo(g, dfe::tcStr, "#265", "mod", 2, 2, 1, ModeloNFToStr(nf.modelo),
          "Modelo do Documento Fiscal");
    Campo(g, dfe::tcStr, "#266", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal");
    Campo(g, dfe::tcStr, "#267", "nDoc", 1, 20, 1, rtl::OnlyNumber(nf.nDoc),
          "Número da Nota Fiscal");
    Campo(g, dfe::tcDat, "#268", "dEmi", 10, 10, 1, nf.dEmi, "Data de emissão");
    Campo(g, dfe::tcDe2, "#269", "vBC", 1, 15, 1, nf.vBC, "Valor da BC do ICMS");
    Campo(g, dfe::tcDe2, "#270", "vICMS", 1, 15, 1, nf.vICMS, "Valor do ICMS");
    Campo(g, dfe::tcDe2, "#271", "vBCST", 1, 15, 1, nf.vBCST, "Valor da BC do ICMS ST");
    Campo(g, dfe::tcDe2, "#272", "vST", 1, 15, 1, nf.vST, "Valor do ICMS Substituição Tributária");
    Campo(g, dfe::tcDe2, "#273", "vProd", 1, 15, 1, nf.vProd,
          "Valor Total Bruto dos Produtos ou Serviços");
    Campo(g, dfe::tcDe2, "#274", "vNF", 1, 15, 1, nf.vNF, "Valor Total do DF-e");
    Campo(g, dfe::tcInt, "#275", "nCFOP", 4, 4, 1, nf.nCFOP, "CFOP");
    Campo(g, dfe::tcDe3, "#276", "nPeso", 1, 15, 0, nf.nPeso, "Peso");
    Campo(g, dfe::tcStr, "#277", "PIN", 2, 9, 0, nf.PIN, "Inscrição na SUFRAMA");
    if (Opcoes().ValidarInscricoes && !rtl::Trim(nf.PIN).empty() &&
        !dfe::ISUFValida(rtl::Trim(nf.PIN)))
      Invalido("#277", "PIN", "Inscrição na SUFRAMA");
    Campo(g, dfe::tcDat, "#278", "dPrev", 10, 10, 0, nf.dPrev, "Data prevista de entrega");
    AnexarNos(g, GerarInfUnidCarga(nf.infUnidCarga));
    AnexarNos(g, GerarInfUnidTransp(nf.infUnidTransp));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#262", "infNF", "Informações da Nota Fiscal");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfNFe(const TInfNFeCollection& infNFe) {
  const char* tagChave = ModeloCTeSimp() ? "chNFe" : "chave";
  TNosXml nos;
  for (const TInfNFeCollectionItem& nfe : infNFe) {
    TNoXml no = CriarElemento("infNFe");
    dfe::TRUViXmlNode& g = *no;
    CampoChave(g, "#298", tagChave, 1, nfe.chave, "Chave de acesso das NF-e referenciadas",
               "#298", "Chave de acesso das NF-e referenciadas");
    Campo(g, dfe::tcStr, "#299", "PIN", 2, 9, 0, nfe.PIN, "Inscrição na SUFRAMA");
    if (Opcoes().ValidarInscricoes && !rtl::Trim(nfe.PIN).empty() &&
        !dfe::ISUFValida(rtl::Trim(nfe.PIN)))
      Invalido("#299", "PIN", "Inscrição na SUFRAMA");
    Campo(g, dfe::tcDat, "#300", "dPrev", 10, 10, 0, nfe.dPrev, "Data prevista de entrega");
    AnexarNos(g, GerarInfUnidCarga(nfe.infUnidCarga));
    AnexarNos(g, GerarInfUnidTransp(nfe.infUnidTransp));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(infNFe.Count(), 990, "990", "#297", "infNFe",
                     "Informações da Nota Fiscal Eletrônica");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfOutros() {
  const TInfOutrosCollection& lista = cte_.infCTeNorm.infDoc.infOutros;
  TNosXml nos;
  for (const TInfOutrosCollectionItem& o : lista) {
    TNoXml no = CriarElemento("infOutros");
    dfe::TRUViXmlNode& g = *no;
    Campo(g, dfe::tcStr, "#320", "tpDoc", 2, 2, 1, TpDocumentoToStr(o.tpDoc),
          "Tipo de documento originário");
    Campo(g, dfe::tcStr, "#321", "descOutros", 1, 100, 0, o.descOutros, "Descrição");
    Campo(g, dfe::tcStr, "#322", "nDoc", 1, 20, 0, o.nDoc, "Número da Nota Fiscal");
    Campo(g, dfe::tcDat, "#323", "dEmi", 10, 10, 0, o.dEmi, "Data de emissão");
    Campo(g, dfe::tcDe2, "#324", "vDocFisc", 1, 15, 0, o.vDocFisc, "Valor do documento");
    Campo(g, dfe::tcDat, "#325", "dPrev", 10, 10, 0, o.dPrev, "Data prevista de entrega");
    AnexarNos(g, GerarInfUnidCarga(o.infUnidCarga));
    AnexarNos(g, GerarInfUnidTransp(o.infUnidTransp));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#319", "infOutros",
                     "informações dos demais documentos");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfDCe(const TInfDCeCollection& infDCe) {
  TNosXml nos;
  for (const TInfDCeCollectionItem& d : infDCe) {
    TNoXml no = CriarElemento("infDCe");
    CampoChave(*no, "#298", "chave", 1, d.chave, "Chave de acesso das NF-e referenciadas", "#298",
               "Chave de acesso das NF-e referenciadas");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(infDCe.Count(), 990, "990", "#297", "infDCe",
                     "Informações da Nota Fiscal Eletrônica");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfUnidCarga(const TinfUnidCargaCollection& unidades) {
  TNosXml nos;
  for (const TinfUnidCargaCollectionItem& u : unidades) {
    TNoXml no = CriarElemento("infUnidCarga");
    Campo(*no, dfe::tcStr, "#292", "tpUnidCarga", 1, 1, 1, dfe::UnidCargaToStr(u.tpUnidCarga),
          "Tipo de Unidade de Carga");
    Campo(*no, dfe::tcStr, "#293", "idUnidCarga", 1, 20, 1, u.idUnidCarga,
          "Identificação da Unidade de Carga");
    AnexarNos(*no, GerarLacUnidCarga(u.lacUnidCarga));
    Campo(*no, ObterTipoQtdRat(), "#296", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
    nos.push_back(std::move(no));
  }
  return nos;
}

TNosXml TCTeXmlWriter::GerarLacUnidCarga(const TLacreCollection& lacres) {
  return GerarLacres(lacres, "lacUnidCarga", "#295");
}

TNosXml TCTeXmlWriter::GerarLacres(const TLacreCollection& lacres, const char* tag,
                                   const char* id) {
  TNosXml nos;
  for (const TLacreCollectionItem& l : lacres) {
    TNoXml no = CriarElemento(tag);
    Campo(*no, dfe::tcStr, id, "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
    nos.push_back(std::move(no));
  }
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfUnidTransp(const TinfUnidTranspCollection& unidades) {
  TNosXml nos;
  for (const TinfUnidTranspCollectionItem& u : unidades) {
    TNoXml no = CriarElemento("infUnidTransp");
    Campo(*no, dfe::tcStr, "#280", "tpUnidTransp", 1, 1, 1, dfe::UnidTranspToStr(u.tpUnidTransp),
          "Tipo de Unidade de Transporte");
    Campo(*no, dfe::tcStr, "#281", "idUnidTransp", 1, 20, 1, u.idUnidTransp,
          "Identificação da Unidade de Transporte");
    AnexarNos(*no, GerarLacUnidTransp(u.lacUnidTransp));
    AnexarNos(*no, GerarInfUnidCarga(u.infUnidCarga));
    Campo(*no, ObterTipoQtdRat(), "#296", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
    nos.push_back(std::move(no));
  }
  return nos;
}

TNosXml TCTeXmlWriter::GerarLacUnidTransp(const TLacreCollection& lacres) {
  return GerarLacres(lacres, "lacUnidTransp", "#283");
}

}  // namespace cte
