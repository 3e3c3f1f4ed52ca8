// Reading of the groups only the GTV-e (origin, destination, valuables) and the simplified
// CT-e (its per-leg details, modal) carry at infCte level.
#include "fiscal/cte/xml/cte_xml_reader.h"
#include "fiscal/cte/xml/cte_xml_reader_internal.h"

namespace cte {

using leitura::Tabela;

void TCTeXmlReader::LerOrigem(TNo no) { LerEnderEmit(no, cte_->origem); }

void TCTeXmlReader::LerDestino(TNo no) { LerEnderEmit(no, cte_->destino); }

void TCTeXmlReader::LerDetGTV(TNo no) {
  if (no == nullptr) return;
  cte_->detGTV.qCarga = Decimal(no, "qCarga", dfe::tcDe4);
  LerInfEspecie(no);
  LerInfVeiculo(no);
}

void TCTeXmlReader::LerInfEspecie(TNo detGTV) {
  TinfEspecieCollection& lista = cte_->detGTV.infEspecie;
  lista.Clear();
  for (TNo e : Filhos(detGTV, "infEspecie")) {
    TinfEspecieCollectionItem& item = lista.New();
    item.tpEspecie = Tabela(StrToEspecie, Texto(e, "tpEspecie"));
    item.vEspecie = Decimal(e, "vEspecie");
    item.tpNumerario = Tabela(StrToTpNumerario, Texto(e, "tpNumerario"));
    item.xMoedaEstr = Texto(e, "xMoedaEstr");
  }
}

void TCTeXmlReader::LerInfVeiculo(TNo detGTV) {
  TinfVeiculoCollection& lista = cte_->detGTV.infVeiculo;
  lista.Clear();
  for (TNo v : Filhos(detGTV, "infVeiculo")) {
    TinfVeiculoCollectionItem& item = lista.New();
    item.placa = Texto(v, "placa");
    item.UF = Texto(v, "UF");
    item.RNTRC = Texto(v, "RNTRC");
  }
}

void TCTeXmlReader::LerDet(TNo infCte) {
  TdetCollection& lista = cte_->det;
  lista.Clear();
  for (TNo d : Filhos(infCte, "det")) {
    TdetCollectionItem& item = lista.New();
    item.cMunIni = Inteiro(d, "cMunIni");
    item.xMunIni = Texto(d, "xMunIni");
    item.cMunFim = Inteiro(d, "cMunFim");
    item.xMunFim = Texto(d, "xMunFim");
    item.vPrest = Moeda(d, "vPrest");
    item.vRec = Moeda(d, "vRec");
    LerComp(d, item.Comp);
    LerInfNFe(d, item.infNFe);
    LerInfDocAnt(d, item.infdocAnt);
  }
}

void TCTeXmlReader::LerInfDocAnt(TNo det, TinfDocAntCollection& lista) const {
  lista.Clear();
  for (TNo d : Filhos(det, "infDocAnt")) {
    TinfDocAntCollectionItem& item = lista.New();
    item.chCTe = Texto(d, "chCTe");
    item.tpPrest = Tabela(StrToTpPrest, Texto(d, "tpPrest"));
    for (TNo p : Filhos(d, "infNFeTranspParcial"))
      item.infNFeTranspParcial.New().chNFe = Texto(p, "chNFe");
  }
}

void TCTeXmlReader::LerInfModal(TNo no) {
  if (no == nullptr) return;
  LerRodo(Filho(no, "rodo"), cte_->infModal.rodo);
  LerAereo(Filho(no, "aereo"), cte_->infModal.aereo);
  LerAquav(Filho(no, "aquav"), cte_->infModal.aquav);
}

}  // namespace cte
