// The detail groups that replace infCTeNorm: detGTV of the GTV-e (cash species and vehicles)
// and the det list of the simplified CT-e (one per origin-destination pair).
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"

namespace cte {

using escrita::AnexarNos;

TNoXml TCTeXmlWriter::GerarDetGTV() {
  TNoXml no = CriarElemento("detGTV");
  AnexarNos(*no, GerarInfEspecie());
  Campo(*no, dfe::tcDe4, "#143", "qCarga", 1, 15, 1, cte_.detGTV.qCarga, "Quantidade de Carga");
  AnexarNos(*no, GerarInfVeiculo());
  return no;
}

TNosXml TCTeXmlWriter::GerarInfEspecie() {
  const TinfEspecieCollection& lista = cte_.detGTV.infEspecie;
  TNosXml nos;
  for (const TinfEspecieCollectionItem& e : lista) {
    TNoXml no = CriarElemento("infEspecie");
    Campo(*no, dfe::tcStr, "#139", "tpEspecie", 1, 1, 1, EspecieToStr(e.tpEspecie),
          "Tipo de Espécie");
    Campo(*no, dfe::tcDe2, "#140", "vEspecie", 1, 15, 1, e.vEspecie, "Valor em Espécie");
    Campo(*no, dfe::tcStr, "#141", "tpNumerario", 1, 1, 1, TpNumerarioToStr(e.tpNumerario),
          "Tipo de Numerário");
    Campo(*no, dfe::tcStr, "#142", "xMoedaEstr", 2, 60, 0, e.xMoedaEstr,
          "Nome da Moeda Estrangeira");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 999, "999", "#138", "infEspecie", "");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfVeiculo() {
  const TinfVeiculoCollection& lista = cte_.detGTV.infVeiculo;
  TNosXml nos;
  for (const TinfVeiculoCollectionItem& v : lista) {
    TNoXml no = CriarElemento("infVeiculo");
    Campo(*no, dfe::tcStr, "#145", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
    Campo(*no, dfe::tcStr, "#146", "UF", 2, 2, 0, v.UF, "Sigla da UF");
    Campo(*no, dfe::tcStr, "#147", "RNTRC", 8, 8, 0, v.RNTRC,
          "Registro Nacional de Transportadores Rodoviários de Carga");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 999, "999", "#148", "infVeiculo", "");
  return nos;
}

TNosXml TCTeXmlWriter::GerarDet() {
  const TdetCollection& lista = cte_.det;
  const char* descMun = "Código do Município onde o CT-e está sendo emitido";
  TNosXml nos;
  int nItem = 0;
  for (const TdetCollectionItem& d : lista) {
    TNoXml no = CriarElemento("det");
    no->SetAttribute("nItem", std::to_string(++nItem));
    dfe::TRUViXmlNode& g = *no;
    Campo(g, dfe::tcInt, "#027", "cMunIni", 7, 7, 1, d.cMunIni, descMun);
    if (!dfe::CodigoMunicipioValido(d.cMunIni)) Invalido("#027", "cMunIni", descMun);
    Campo(g, dfe::tcStr, "#028", "xMunIni", 2, 60, 1, d.xMunIni, "Nome do município");
    Campo(g, dfe::tcInt, "#030", "cMunFim", 7, 7, 1, d.cMunFim, descMun);
    if (!dfe::CodigoMunicipioValido(d.cMunFim)) Invalido("#030", "cMunFim", descMun);
    Campo(g, dfe::tcStr, "#031", "xMunFim", 2, 60, 1, d.xMunFim, "Nome do município");
    Campo(g, dfe::tcDe2, "#209", "vPrest", 1, 15, 1, d.vPrest, "Valor total da prestação do serviço");
    Campo(g, dfe::tcDe2, "#210", "vRec", 1, 15, 1, d.vRec, "Valor a Receber");
    AnexarNos(g, GerarComp(d.Comp));
    AnexarNos(g, GerarInfNFe(d.infNFe));
    AnexarNos(g, GerarInfDocAnt(d.infdocAnt));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 999, "999", "#148", "det", "");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfDocAnt(const TinfDocAntCollection& documentos) {
  TNosXml nos;
  for (const TinfDocAntCollectionItem& d : documentos) {
    TNoXml no = CriarElemento("infDocAnt");
    CampoChave(*no, "#298", "chCTe", 1, d.chCTe, "Chave de acesso das NF-e referenciadas", "#298",
               "Chave de acesso das NF-e referenciadas");
    Campo(*no, dfe::tcStr, "#349", "tpPrest", 1, 1, 1, TpPrestToStr(d.tpPrest), "Tipo de Prestação");
    AnexarNos(*no, GerarInfNFeTranspParcial(d.infNFeTranspParcial));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(documentos.Count(), 990, "990", "#345", "infDocAnt",
                     "Emissor do documento anterior");
  return nos;
}

TNosXml TCTeXmlWriter::GerarInfNFeTranspParcial(const TinfNFeTranspParcialCollection& notas) {
  TNosXml nos;
  for (const TinfNFeTranspParcialCollectionItem& n : notas) {
    TNoXml no = CriarElemento("infNFeTranspParcial");
    CampoChave(*no, "#298", "chNFe", 1, n.chNFe, "Chave de acesso das NF-e referenciadas", "#298",
               "Chave de acesso das NF-e referenciadas");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(notas.Count(), 999, "999", "#351", "infNFeTranspParcial",
                     "Documentos de transporte anterior");
  return nos;
}

}  // namespace cte
