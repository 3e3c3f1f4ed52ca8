// Reading of infCTeNorm (service, referenced documents, cargo, carried documents with their
// units, previous documents, insurance, modal, vehicles, billing, GTV-e, substitution, global
// and linked services), of the complemented keys and of the annulment.
#include "fiscal/core/xml_document.h"
#include "fiscal/cte/xml/cte_xml_reader.h"
#include "fiscal/cte/xml/cte_xml_reader_internal.h"
#include "platform/rtl/exceptions.h"

namespace cte {

using leitura::Tabela;

void TCTeXmlReader::LerInfCTeNorm(TNo no) {
  if (no == nullptr) return;
  TInfCTeNorm& n = cte_->infCTeNorm;
  n.refCTeCanc = Texto(no, "refCTeCanc");
  if (TNo s = Filho(no, "infServico")) {
    n.infServico.xDescServ = Texto(s, "xDescServ");
    if (TNo q = Filho(s, "infQ")) n.infServico.qCarga = Moeda(q, "qCarga", dfe::tcDe4);
  }
  n.infDocRef.Clear();
  for (TNo d : Filhos(no, "infDocRef")) {
    TinfDocRefCollectionItem& item = n.infDocRef.New();
    item.nDoc = Texto(d, "nDoc");
    item.serie = Texto(d, "serie");
    item.subserie = Texto(d, "subserie");
    item.dEmi = Data(d, "dEmi");
    item.vDoc = Moeda(d, "vDoc");
    item.chBPe = Texto(d, "chBPe");
  }
  LerInfCarga(Filho(no, "infCarga"), n.infCarga);
  if (TNo doc = Filho(no, "infDoc")) {
    LerInfNF(doc, n.infDoc.infNF);
    LerInfNFe(doc, n.infDoc.infNFe);
    LerInfOutros(doc, n.infDoc.infOutros);
    LerInfDCe(doc, n.infDoc.infDCe);
  }
  LerDocAnt(Filho(no, "docAnt"));
  LerSeg(no);
  LerPeri(no);
  if (TNo m = Filho(no, "infModal")) {
    // Every modal group found is read, whatever ide.modal says.
    LerRodo(Filho(m, "rodo"), n.rodo);
    LerRodoOS(Filho(m, "rodoOS"), n.rodoOS);
    LerAereo(Filho(m, "aereo"), n.aereo);
    LerAquav(Filho(m, "aquav"), n.aquav);
    LerFerrov(Filho(m, "ferrov"), n.ferrov);
    LerDuto(Filho(m, "duto"), n.duto);
    LerMultimodal(Filho(m, "multimodal"), n.multimodal);
  }
  LerVeicNovos(no);
  LerCobr(Filho(no, "cobr"), n.cobr);
  LerInfGTVe(no);
  LerInfCteSub(Filho(no, "infCteSub"), n.infCteSub);
  if (TNo g = Filho(no, "infGlobalizado")) n.infGlobalizado.xObs = Texto(g, "xObs");
  if (TNo v = Filho(no, "infServVinc")) {
    TInfCTeMultimodalCollection& lista = n.infServVinc.infCTeMultimodal;
    lista.Clear();
    for (TNo m : Filhos(v, "infCTeMultimodal")) lista.New().chCTeMultimodal = Texto(m, "chCTeMultimodal");
  }
}

void TCTeXmlReader::LerInfCarga(TNo no, TInfCarga& infCarga) const {
  if (no == nullptr) return;
  infCarga.vCarga = Moeda(no, "vCarga");
  infCarga.proPred = Texto(no, "proPred");
  infCarga.xOutCat = Texto(no, "xOutCat");
  infCarga.vCargaAverb = Moeda(no, "vCargaAverb");
  infCarga.infQ.Clear();
  for (TNo q : Filhos(no, "infQ")) {
    TInfQCollectionItem& item = infCarga.infQ.New();
    // Read as a number ("01" is 1); a number past the table names no unit.
    const int unidade = TextoInteiro(q, "cUnid");
    if (unidade < dfe::uM3 || unidade > dfe::uMMBTU)
      throw rtl::Exception("Valor string inválido para TUnidMed: " + Texto(q, "cUnid"));
    item.cUnid = static_cast<dfe::TUnidMed>(unidade);
    item.tpMed = Texto(q, "tpMed");
    item.qCarga = Moeda(q, "qCarga", dfe::tcDe4);
  }
}

void TCTeXmlReader::LerInfNF(TNo infDoc, TInfNFCollection& lista) const {
  lista.Clear();
  for (TNo d : Filhos(infDoc, "infNF")) {
    TInfNFCollectionItem& nf = lista.New();
    nf.nRoma = Texto(d, "nRoma");
    nf.nPed = Texto(d, "nPed");
    nf.modelo = StrToModeloNF(Texto(d, "mod"));
    nf.serie = Texto(d, "serie");
    nf.nDoc = Texto(d, "nDoc");
    nf.dEmi = Data(d, "dEmi");
    nf.vBC = Moeda(d, "vBC");
    nf.vICMS = Moeda(d, "vICMS");
    nf.vBCST = Moeda(d, "vBCST");
    nf.vST = Moeda(d, "vST");
    nf.vProd = Moeda(d, "vProd");
    nf.vNF = Moeda(d, "vNF");
    nf.nCFOP = Inteiro(d, "nCFOP");
    nf.nPeso = Moeda(d, "nPeso", dfe::tcDe3);
    nf.PIN = Texto(d, "PIN");
    nf.dPrev = Data(d, "dPrev");
    LerUnidades(d, nf.infUnidTransp, nf.infUnidCarga);
  }
}

void TCTeXmlReader::LerInfNFe(TNo pai, TInfNFeCollection& lista) const {
  lista.Clear();
  for (TNo d : Filhos(pai, "infNFe")) {
    TInfNFeCollectionItem& nfe = lista.New();
    nfe.chave = Texto(d, "chave");
    // The simplified CT-e names the key chNFe.
    if (nfe.chave.empty()) nfe.chave = Texto(d, "chNFe");
    nfe.PIN = Texto(d, "PIN");
    nfe.dPrev = Data(d, "dPrev");
    LerUnidades(d, nfe.infUnidTransp, nfe.infUnidCarga);
  }
}

void TCTeXmlReader::LerInfOutros(TNo infDoc, TInfOutrosCollection& lista) const {
  lista.Clear();
  for (TNo d : Filhos(infDoc, "infOutros")) {
    TInfOutrosCollectionItem& o = lista.New();
    o.tpDoc = Tabela(StrToTpDocumento, Texto(d, "tpDoc"));
    o.descOutros = Texto(d, "descOutros");
    o.nDoc = Texto(d, "nDoc");
    o.dEmi = Data(d, "dEmi");
    o.vDocFisc = Moeda(d, "vDocFisc");
    o.dPrev = Data(d, "dPrev");
    LerUnidades(d, o.infUnidTransp, o.infUnidCarga);
  }
}

void TCTeXmlReader::LerInfDCe(TNo infDoc, TInfDCeCollection& lista) const {
  lista.Clear();
  for (TNo d : Filhos(infDoc, "infDCe")) lista.New().chave = Texto(d, "chave");
}

void TCTeXmlReader::LerUnidades(TNo documento, TinfUnidTranspCollection& transporte,
                                TinfUnidCargaCollection& carga) const {
  transporte.Clear();
  for (TNo t : Filhos(documento, "infUnidTransp")) {
    TinfUnidTranspCollectionItem& u = transporte.New();
    u.tpUnidTransp = dfe::StrToUnidTransp(Texto(t, "tpUnidTransp"));
    u.idUnidTransp = Texto(t, "idUnidTransp");
    u.qtdRat = Decimal(t, "qtdRat", dfe::tcDe3);
    for (TNo l : Filhos(t, "lacUnidTransp")) u.lacUnidTransp.New().nLacre = Texto(l, "nLacre");
    LerInfUnidCarga(t, u.infUnidCarga);
  }
  LerInfUnidCarga(documento, carga);
}

void TCTeXmlReader::LerInfUnidCarga(TNo pai, TinfUnidCargaCollection& lista) const {
  lista.Clear();
  for (TNo c : Filhos(pai, "infUnidCarga")) {
    TinfUnidCargaCollectionItem& u = lista.New();
    u.tpUnidCarga = dfe::StrToUnidCarga(Texto(c, "tpUnidCarga"));
    u.idUnidCarga = Texto(c, "idUnidCarga");
    u.qtdRat = Decimal(c, "qtdRat", dfe::tcDe3);
    for (TNo l : Filhos(c, "lacUnidCarga")) u.lacUnidCarga.New().nLacre = Texto(l, "nLacre");
  }
}

void TCTeXmlReader::LerDocAnt(TNo no) {
  if (no == nullptr) return;
  TEmiDocAntCollection& emitentes = cte_->infCTeNorm.docAnt.emiDocAnt;
  emitentes.Clear();
  for (TNo e : Filhos(no, "emiDocAnt")) {
    TEmiDocAntCollectionItem& emi = emitentes.New();
    emi.CNPJCPF = ObterCNPJCPF(e);
    emi.IE = Texto(e, "IE");
    emi.UF = Texto(e, "UF");
    emi.xNome = Texto(e, "xNome");
    for (TNo id : Filhos(e, "idDocAnt")) {
      TIdDocAntCollectionItem& doc = emi.idDocAnt.New();
      for (TNo pap : Filhos(id, "idDocAntPap")) {
        TIdDocAntPapCollectionItem& p = doc.idDocAntPap.New();
        p.tpDoc = Tabela(StrToTpDocumentoAnterior, Texto(pap, "tpDoc"));
        p.serie = Texto(pap, "serie");
        p.subser = Texto(pap, "subser");
        p.nDoc = Texto(pap, "nDoc");
        p.dEmi = Data(pap, "dEmi");
      }
      // chave in layout 2.00, chCTe from 3.00.
      for (TNo ele : Filhos(id, "idDocAntEle")) {
        TIdDocAntEleCollectionItem& e = doc.idDocAntEle.New();
        e.chCTe = Texto(ele, "chCTe");
        e.chave = Texto(ele, "chave");
      }
    }
  }
}

void TCTeXmlReader::LerSeg(TNo infCTeNorm) {
  TSegCollection& lista = cte_->infCTeNorm.seg;
  lista.Clear();
  for (TNo s : Filhos(infCTeNorm, "seg")) {
    TSegCollectionItem& item = lista.New();
    item.respSeg = Tabela(StrToRspSeg, Texto(s, "respSeg"));
    item.xSeg = Texto(s, "xSeg");
    item.nApol = Texto(s, "nApol");
    item.nAver = Texto(s, "nAver");
    item.vCarga = Moeda(s, "vCarga");
  }
}

void TCTeXmlReader::LerPeri(TNo infCTeNorm) {
  TPeriCollection& lista = cte_->infCTeNorm.peri;
  lista.Clear();
  for (TNo p : Filhos(infCTeNorm, "peri")) {
    TPeriCollectionItem& item = lista.New();
    item.nONU = Texto(p, "nONU");
    item.xNomeAE = Texto(p, "xNomeAE");
    item.xClaRisco = Texto(p, "xClaRisco");
    item.grEmb = Texto(p, "grEmb");
    item.qTotProd = Texto(p, "qTotProd");
    item.qVolTipo = Texto(p, "qVolTipo");
    item.pontoFulgor = Texto(p, "pontoFulgor");
  }
}

void TCTeXmlReader::LerVeicNovos(TNo infCTeNorm) {
  TVeicNovosCollection& lista = cte_->infCTeNorm.veicNovos;
  lista.Clear();
  for (TNo v : Filhos(infCTeNorm, "veicNovos")) {
    TVeicNovosCollectionItem& item = lista.New();
    item.chassi = Texto(v, "chassi");
    item.cCor = Texto(v, "cCor");
    item.xCor = Texto(v, "xCor");
    item.cMod = Texto(v, "cMod");
    item.vUnit = Moeda(v, "vUnit");
    item.vFrete = Moeda(v, "vFrete");
  }
}

void TCTeXmlReader::LerCobr(TNo no, TCobr& cobr) const {
  if (no == nullptr) return;
  if (TNo fat = Filho(no, "fat")) {
    cobr.fat.nFat = Texto(fat, "nFat");
    cobr.fat.vOrig = Moeda(fat, "vOrig");
    cobr.fat.vDesc = Moeda(fat, "vDesc");
    cobr.fat.vLiq = Moeda(fat, "vLiq");
  }
  cobr.dup.Clear();
  for (TNo d : Filhos(no, "dup")) {
    TDupCollectionItem& dup = cobr.dup.New();
    dup.nDup = Texto(d, "nDup");
    dup.dVenc = Data(d, "dVenc");
    dup.vDup = Moeda(d, "vDup");
  }
}

void TCTeXmlReader::LerInfGTVe(TNo infCTeNorm) {
  TinfGTVeCollection& lista = cte_->infCTeNorm.infGTVe;
  lista.Clear();
  for (TNo g : Filhos(infCTeNorm, "infGTVe")) {
    TinfGTVeCollectionItem& item = lista.New();
    item.chCTe = Texto(g, "chCTe");
    for (TNo c : Filhos(g, "Comp")) {
      TinfGTVeCompCollectionItem& comp = item.Comp.New();
      comp.tpComp = Tabela(StrToTpComp, Texto(c, "tpComp"));
      comp.vComp = Moeda(c, "vComp");
      comp.xComp = Texto(c, "xComp");
    }
  }
}

void TCTeXmlReader::LerInfCteSub(TNo no, TInfCteSub& sub) const {
  if (no == nullptr) return;
  sub.chCte = Texto(no, "chCte");
  sub.refCteAnu = Texto(no, "refCteAnu");
  if (const std::string s = Texto(no, "indAlteraToma"); !s.empty())
    sub.indAlteraToma = dfe::StrToIndicador(s);
  if (TNo t = Filho(no, "tomaICMS")) {
    sub.tomaICMS.refNFe = Texto(t, "refNFe");
    sub.tomaICMS.refCte = Texto(t, "refCte");
    if (TNo nf = Filho(t, "refNF")) {
      TRefNF& r = sub.tomaICMS.refNF;
      r.CNPJCPF = ObterCNPJCPF(nf);
      r.modelo = Texto(nf, "mod");
      r.serie = Inteiro(nf, "serie");
      r.subserie = Inteiro(nf, "subserie");
      r.nro = Inteiro(nf, "nro");
      r.valor = Moeda(nf, "valor");
      r.dEmi = Data(nf, "dEmi");
    }
  }
  if (TNo t = Filho(no, "tomaNaoICMS")) sub.tomaNaoICMS.refCteAnu = Texto(t, "refCteAnu");
}

void TCTeXmlReader::LerInfCteComp(TNo infCte) {
  if (cte_->infCTe.versao <= 3.00) {
    if (TNo c = Filho(infCte, "infCteComp")) {
      // chave in layout 2.00, chCTe in 3.00.
      cte_->infCteComp.chave = Texto(c, "chCTe");
      if (cte_->infCteComp.chave.empty()) cte_->infCteComp.chave = Texto(c, "chave");
    }
    return;
  }
  TInfCteCompCollection& lista = cte_->infCteComp10;
  lista.Clear();
  for (TNo c : Filhos(infCte, "infCteComp")) lista.New().chCTe = Texto(c, "chCTe");
}

void TCTeXmlReader::LerInfCteAnu(TNo no) {
  if (no == nullptr) return;
  cte_->infCteAnu.chCTe = Texto(no, "chCte");
  cte_->infCteAnu.dEmi = Data(no, "dEmi");
}

}  // namespace cte
