// The other lists of infCTeNorm (previous documents, dangerous goods, new vehicles, global
// CT-e, linked multimodal services, the GTV-e of a CT-e OS) and the groups that replace
// infCTeNorm in the complement and annulment CT-e.
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace cte {

using escrita::AnexarNos;

TNoXml TCTeXmlWriter::GerarDocAnt() {
  TNoXml no = CriarElemento("docAnt");
  AnexarNos(*no, GerarEmiDocAnt(cte_.infCTeNorm.docAnt.emiDocAnt));
  return no;
}

TNosXml TCTeXmlWriter::GerarEmiDocAnt(const TEmiDocAntCollection& emitentes) {
  TNosXml nos;
  for (const TEmiDocAntCollectionItem& e : emitentes) {
    TNoXml no = CriarElemento("emiDocAnt");
    dfe::TRUViXmlNode& g = *no;
    g.AppendLeaf(EscreverCampoCNPJCPF("#346", "#347", e.CNPJCPF, 1, true));
    g.AppendLeaf(GerarIE(e.IE, e.UF));
    Campo(g, dfe::tcStr, "#349", "UF", 2, 2, 1, e.UF, "Sigla da UF");
    if (!dfe::UFValida(e.UF)) Invalido("#349", "UF", "Sigla da UF");
    Campo(g, dfe::tcStr, "#350", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
    AnexarNos(g, GerarIdDocAnt(e.idDocAnt));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(emitentes.Count(), 990, "990", "#345", "emiDocAnt",
                     "Emissor do documento anterior");
  return nos;
}

TNosXml TCTeXmlWriter::GerarIdDocAnt(const TIdDocAntCollection& documentos) {
  TNosXml nos;
  for (const TIdDocAntCollectionItem& d : documentos) {
    TNoXml no = CriarElemento("idDocAnt");
    AnexarNos(*no, GerarIdDocAntPap(d.idDocAntPap));
    AnexarNos(*no, GerarIdDocAntEle(d.idDocAntEle));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(documentos.Count(), 2, "02", "#351", "idDocAnt",
                     "Documentos de transporte anterior");
  return nos;
}

TNosXml TCTeXmlWriter::GerarIdDocAntPap(const TIdDocAntPapCollection& documentos) {
  TNosXml nos;
  for (const TIdDocAntPapCollectionItem& d : documentos) {
    TNoXml no = CriarElemento("idDocAntPap");
    Campo(*no, dfe::tcStr, "#353", "tpDoc", 2, 2, 1, TpDocumentoAnteriorToStr(d.tpDoc),
          "Tipo do Documento Fiscal");
    Campo(*no, dfe::tcStr, "#354", "serie", 1, 3, 1, d.serie, "Série do Documento Fiscal");
    Campo(*no, dfe::tcStr, "#355", "subser", 1, 2, 0, d.subser, "Série do Documento Fiscal");
    Campo(*no, dfe::tcStr, "#356", "nDoc", 1, 30, 1, d.nDoc, "Numero do Documento Fiscal");
    Campo(*no, dfe::tcDat, "#357", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(documentos.Count(), 990, "990", "#352", "idDocAntPap",
                     "Documentos de transporte anterior de Papel");
  return nos;
}

TNosXml TCTeXmlWriter::GerarIdDocAntEle(const TIdDocAntEleCollection& documentos) {
  const bool desde300 = Desde300();
  TNosXml nos;
  for (const TIdDocAntEleCollectionItem& d : documentos) {
    TNoXml no = CriarElemento("idDocAntEle");
    // The key of either layout, under the name of the one written.
    const std::string& chave = (desde300 ? d.chCTe : d.chave).empty()
                                   ? (desde300 ? d.chave : d.chCTe)
                                   : (desde300 ? d.chCTe : d.chave);
    CampoChave(*no, "#359", desde300 ? "chCTe" : "chave", 1, chave, "Chave do DFe", "#359",
               "Chave de acesso do CT-e referenciado");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(documentos.Count(), 990, "990", "#358", "idDocAntEle",
                     "Documentos de transporte anterior eletrônicos");
  return nos;
}

TNosXml TCTeXmlWriter::GerarPeri(const TPeriCollection& peri) {
  TNosXml nos;
  for (const TPeriCollectionItem& p : peri) {
    TNoXml no = CriarElemento("peri");
    dfe::TRUViXmlNode& g = *no;
    if (Desde300()) {
      Campo(g, dfe::tcStr, "#13", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
      Campo(g, dfe::tcStr, "#14", "qTotEmb", 1, 20, 1, p.qTotEmb,
            "Quantidade Total de Embalagens");
      g.AppendLeaf(GerarInfTotAP(p));
    } else {
      Campo(g, dfe::tcStr, "#370", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
      Campo(g, dfe::tcStr, "#371", "xNomeAE", 1, 150, 1, p.xNomeAE,
            "Nome apropriado para embarque do produto");
      Campo(g, dfe::tcStr, "#372", "xClaRisco", 1, 40, 1, p.xClaRisco,
            "Classe e Risco secundário");
      Campo(g, dfe::tcStr, "#373", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem");
      Campo(g, dfe::tcStr, "#374", "qTotProd", 1, 20, 1, p.qTotProd,
            "Quantidade total por produto");
      Campo(g, dfe::tcStr, "#375", "qVolTipo", 1, 60, 0, p.qVolTipo,
            "Quantidade e tipo de volumes");
      Campo(g, dfe::tcStr, "#376", "pontoFulgor", 1, 6, 0, p.pontoFulgor, "Ponto de Fulgor");
    }
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(peri.Count(), 990, "990", "#369", "peri", "Produtos Perigosos");
  return nos;
}

TNoXml TCTeXmlWriter::GerarInfTotAP(const TPeriCollectionItem& peri) {
  TNoXml no = CriarElemento("infTotAP");
  Campo(*no, dfe::tcStr, "#16", "qTotProd", 1, 20, 1, peri.qTotProd,
        "Quantidade total por produto");
  Campo(*no, dfe::tcStr, "#17", "uniAP", 1, 1, 1, UniMedToStr(peri.uniAP), "Unidade de Medida");
  return no;
}

TNosXml TCTeXmlWriter::GerarVeicNovos() {
  const TVeicNovosCollection& lista = cte_.infCTeNorm.veicNovos;
  TNosXml nos;
  for (const TVeicNovosCollectionItem& v : lista) {
    TNoXml no = CriarElemento("veicNovos");
    Campo(*no, dfe::tcStr, "#378", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
    Campo(*no, dfe::tcStr, "#379", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo");
    Campo(*no, dfe::tcStr, "#380", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
    Campo(*no, dfe::tcStr, "#381", "cMod", 1, 6, 1, v.cMod, "Modelo do Veículo");
    Campo(*no, dfe::tcDe2, "#382", "vUnit", 1, 15, 1, v.vUnit, "Valor Unitário do Veículo");
    Campo(*no, dfe::tcDe2, "#383", "vFrete", 1, 15, 1, v.vFrete, "Frete Unitário");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#377", "veicNovos", "Veículos Novos");
  return nos;
}

TNoXml TCTeXmlWriter::GerarInfGlobalizado() {
  TNoXml no = CriarElemento("infGlobalizado");
  Campo(*no, dfe::tcStr, "#387", "xObs", 15, 256, 1, cte_.infCTeNorm.infGlobalizado.xObs,
        "Observações Gerais");
  return no;
}

TNoXml TCTeXmlWriter::GerarInfServVinc() {
  if (cte_.infCTeNorm.infServVinc.infCTeMultimodal.Count() == 0) return nullptr;
  TNoXml no = CriarElemento("infServVinc");
  AnexarNos(*no, GerarInfCTeMultimodal());
  return no;
}

TNosXml TCTeXmlWriter::GerarInfCTeMultimodal() {
  const TInfCTeMultimodalCollection& lista = cte_.infCTeNorm.infServVinc.infCTeMultimodal;
  TNosXml nos;
  for (const TInfCTeMultimodalCollectionItem& m : lista) {
    TNoXml no = CriarElemento("infCTeMultimodal");
    Campo(*no, dfe::tcStr, "#390", "chCTeMultimodal", 44, 44, 1, m.chCTeMultimodal,
          "Chave do CT-e Multimodal");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 999, "999", "#389", "infCTeMultimodal",
                     "Informações do CT-e Multimodal");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfGTVe() {
  const TinfGTVeCollection& lista = cte_.infCTeNorm.infGTVe;
  TNosXml nos;
  for (const TinfGTVeCollectionItem& g : lista) {
    TNoXml no = CriarElemento("infGTVe");
    Campo(*no, dfe::tcStr, "#390", "chCTe", 44, 44, 1, g.chCTe, "Chave do DFe");
    AnexarNos(*no, GerarInfGTVeComp(g.Comp));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 999, "999", "#", "infGTVe", "Informações do GTVe");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfGTVeComp(const TinfGTVeCompCollection& comp) {
  TNosXml nos;
  for (const TinfGTVeCompCollectionItem& c : comp) {
    if (c.vComp == rtl::Currency()) continue;
    TNoXml no = CriarElemento("Comp");
    Campo(*no, dfe::tcStr, "#212", "tpComp", 1, 1, 1, TpCompToStr(c.tpComp), "Tipo de Componente");
    Campo(*no, dfe::tcDe2, "#213", "vComp", 1, 15, 1, c.vComp, "Valor do Componente");
    Campo(*no, dfe::tcStr, "#213", "xComp", 1, 15, 0, c.xComp, "Descrição do Componente");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(comp.Count(), 990, "990", "#211", "Comp", "");
  return nos;
}

TNoXml TCTeXmlWriter::GerarInfCteComp() {
  if (cte_.ide.tpCTe != tcComplemento) return nullptr;
  TNoXml no = CriarElemento("infCteComp");
  CampoChave(*no, "#411", Desde300() ? "chCTe" : "chave", 1, cte_.infCteComp.chave, "Chave do DFe",
             "#411", "Chave de acesso das NF-e referenciadas");
  return no;
}

TNosXml TCTeXmlWriter::GerarInfCteComp10() {
  TNosXml nos;
  if (cte_.ide.tpCTe != tcComplemento) return nos;
  const TInfCteCompCollection& lista = cte_.infCteComp10;
  for (const TInfCteCompCollectionItem& c : lista) {
    TNoXml no = CriarElemento("infCteComp");
    CampoChave(*no, "#383", "chCTe", 1, c.chCTe, "Chave do DFe", "#383",
               "Chave de acesso das NF-e referenciadas");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 10, "10", "#382", "infCteComp", "");
  return nos;
}

TNoXml TCTeXmlWriter::GerarInfCteAnu() {
  if (cte_.ide.tpCTe != tcAnulacao) return nullptr;
  TNoXml no = CriarElemento("infCteAnu");
  CampoChave(*no, "#413", "chCte", 1, cte_.infCteAnu.chCTe, "Chave do DFe", "#413",
             "Chave de acesso das NF-e referenciadas");
  Campo(*no, dfe::tcDat, "#414", "dEmi", 10, 10, 1, cte_.infCteAnu.dEmi, "Data de emissão");
  return no;
}

}  // namespace cte
