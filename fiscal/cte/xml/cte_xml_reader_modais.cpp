// Reading of the modal groups: road (and the CT-e OS's road), air, waterway, rail, pipeline
// and multimodal. Each reads every element it knows from all layouts.
#include "fiscal/core/xml_document.h"
#include "fiscal/cte/xml/cte_xml_reader.h"
#include "fiscal/cte/xml/cte_xml_reader_internal.h"
#include "platform/rtl/numbers.h"

namespace cte {

using leitura::Tabela;

void TCTeXmlReader::LerRodo(TNo no, TRodo& rodo) const {
  if (no == nullptr) return;
  rodo.RNTRC = Texto(no, "RNTRC");
  rodo.dPrev = Data(no, "dPrev");
  rodo.lota = Tabela(StrToTpLotacao, Texto(no, "lota"));
  rodo.CIOT = Texto(no, "CIOT");

  rodo.occ.Clear();
  for (TNo o : Filhos(no, "occ")) {
    TOccCollectionItem& occ = rodo.occ.New();
    occ.serie = Texto(o, "serie");
    occ.nOcc = Inteiro(o, "nOcc");
    occ.dEmi = Data(o, "dEmi");
    if (TNo e = Filho(o, "emiOcc")) {
      occ.emiOcc.CNPJ = Texto(e, "CNPJ");
      occ.emiOcc.cInt = Texto(e, "cInt");
      occ.emiOcc.IE = Texto(e, "IE");
      occ.emiOcc.UF = Texto(e, "UF");
      occ.emiOcc.fone = Texto(e, "fone");
    }
  }

  rodo.valePed.Clear();
  for (TNo v : Filhos(no, "valePed")) {
    TValePedCollectionItem& vale = rodo.valePed.New();
    vale.CNPJForn = Texto(v, "CNPJForn");
    vale.nCompra = Texto(v, "nCompra");
    vale.CNPJPg = Texto(v, "CNPJPg");
    vale.vValePed = Moeda(v, "vValePed");
  }

  rodo.veic.Clear();
  for (TNo v : Filhos(no, "veic")) {
    TVeicCollectionItem& veic = rodo.veic.New();
    // The internal code keeps only its number: "0042" is "42".
    veic.cInt = rtl::IntToStr(Inteiro(v, "cInt"));
    veic.RENAVAM = Texto(v, "RENAVAM");
    veic.placa = Texto(v, "placa");
    veic.tara = Inteiro(v, "tara");
    veic.capKG = Inteiro(v, "capKG");
    veic.capM3 = Inteiro(v, "capM3");
    veic.tpProp = Tabela(StrToTpPropriedade, Texto(v, "tpProp"));
    veic.tpVeic = Tabela(StrToTpVeiculo, Texto(v, "tpVeic"));
    veic.tpRod = dfe::StrToTipoRodado(Texto(v, "tpRod"));
    veic.tpCar = dfe::StrToTipoCarroceria(Texto(v, "tpCar"));
    veic.UF = Texto(v, "UF");
    if (TNo p = Filho(v, "prop")) {
      TProp& prop = veic.Prop;
      prop.CNPJCPF = ObterCNPJCPF(p);
      prop.RNTRC = Texto(p, "RNTRC");
      prop.xNome = Texto(p, "xNome");
      prop.IE = Texto(p, "IE");
      prop.UF = Texto(p, "UF");
      prop.tpProp = dfe::StrToTpProp(Texto(p, "tpProp"));
    }
  }

  rodo.lacRodo.Clear();
  for (TNo l : Filhos(no, "lacRodo")) rodo.lacRodo.New().nLacre = Texto(l, "nLacre");

  rodo.moto.Clear();
  for (TNo m : Filhos(no, "moto")) {
    TMotoCollectionItem& moto = rodo.moto.New();
    moto.xNome = Texto(m, "xNome");
    moto.CPF = Texto(m, "CPF");
  }
}

void TCTeXmlReader::LerRodoOS(TNo no, TRodoOS& rodo) const {
  if (no == nullptr) return;
  rodo.TAF = Texto(no, "TAF");
  rodo.NroRegEstadual = Texto(no, "NroRegEstadual");
  if (TNo v = Filho(no, "veic")) {
    rodo.veic.placa = Texto(v, "placa");
    rodo.veic.RENAVAM = Texto(v, "RENAVAM");
    rodo.veic.UF = Texto(v, "UF");
    if (TNo p = Filho(v, "prop")) {
      TPropOS& prop = rodo.veic.prop;
      prop.CNPJCPF = ObterCNPJCPF(p);
      prop.TAF = Texto(p, "TAF");
      prop.NroRegEstadual = Texto(p, "NroRegEstadual");
      prop.xNome = Texto(p, "xNome");
      prop.IE = Texto(p, "IE");
      prop.UF = Texto(p, "UF");
      prop.tpProp = dfe::StrToTpProp(Texto(p, "tpProp"));
    }
  }
  if (TNo f = Filho(no, "infFretamento")) {
    rodo.infFretamento.tpFretamento = Tabela(StrToTpFretamento, Texto(f, "tpFretamento"));
    rodo.infFretamento.dhViagem = DataHora(f, "dhViagem", rodo.infFretamento.dhViagemFuso);
  }
}

void TCTeXmlReader::LerAereo(TNo no, TAereo& aereo) const {
  if (no == nullptr) return;
  aereo.nMinu = Inteiro(no, "nMinu");
  aereo.nOCA = Texto(no, "nOCA");
  aereo.dPrevAereo = Data(no, "dPrevAereo");
  aereo.xLAgEmi = Texto(no, "xLAgEmi");
  aereo.IdT = Texto(no, "IdT");
  if (TNo t = Filho(no, "tarifa")) {
    aereo.tarifa.CL = Texto(t, "CL");
    aereo.tarifa.cTar = Texto(t, "cTar");
    aereo.tarifa.vTar = Moeda(t, "vTar");
  }
  if (TNo n = Filho(no, "natCarga")) {
    aereo.natCarga.xDime = Texto(n, "xDime");
    aereo.natCarga.cIMP = Texto(n, "cIMP");
    aereo.natCarga.cinfManu.Clear();
    for (TNo m : n->Childrens().FindAll("cInfManu"))
      aereo.natCarga.cinfManu.New().nInfManu = Tabela(StrToInfManu, Texto(m));
  }
  aereo.peri.Clear();
  for (TNo p : Filhos(no, "peri")) {
    TPeriCollectionItem& peri = aereo.peri.New();
    peri.nONU = Texto(p, "nONU");
    peri.qTotEmb = Texto(p, "qTotEmb");
    if (TNo t = Filho(p, "infTotAP")) {
      peri.qTotProd = Texto(t, "qTotProd");
      peri.uniAP = Tabela(StrToUniMed, Texto(t, "uniAP"));
    }
  }
}

void TCTeXmlReader::LerAquav(TNo no, TAquav& aquav) const {
  if (no == nullptr) return;
  aquav.vPrest = Moeda(no, "vPrest");
  aquav.vAFRMM = Moeda(no, "vAFRMM");
  aquav.nBooking = Texto(no, "nBooking");
  aquav.nCtrl = Texto(no, "nCtrl");
  aquav.xNavio = Texto(no, "xNavio");
  aquav.nViag = Texto(no, "nViag");
  aquav.direc = Tabela(StrToTpDirecao, Texto(no, "direc"));
  aquav.prtEmb = Texto(no, "prtEmb");
  aquav.prtTrans = Texto(no, "prtTrans");
  aquav.prtDest = Texto(no, "prtDest");
  if (const std::string s = Texto(no, "tpNav"); !s.empty()) aquav.tpNav = dfe::StrToTipoNavegacao(s);
  aquav.irin = Texto(no, "irin");

  aquav.balsa.Clear();
  for (TNo b : Filhos(no, "balsa")) aquav.balsa.New().xBalsa = Texto(b, "xBalsa");

  aquav.detCont.Clear();
  for (TNo c : Filhos(no, "detCont")) {
    TdetContCollectionItem& cont = aquav.detCont.New();
    cont.nCont = Texto(c, "nCont");
    for (TNo l : Filhos(c, "lacre")) cont.Lacre.New().nLacre = Texto(l, "nLacre");
    if (TNo d = Filho(c, "infDoc")) {
      for (TNo nf : Filhos(d, "infNF")) {
        TInfNFAquavCollectionItem& item = cont.infDoc.infNF.New();
        item.serie = Texto(nf, "serie");
        item.nDoc = Texto(nf, "nDoc");
        item.unidRat = Decimal(nf, "unidRat");
      }
      for (TNo nfe : Filhos(d, "infNFe")) {
        TInfNFeAquavCollectionItem& item = cont.infDoc.infNFe.New();
        item.chave = Texto(nfe, "chave");
        item.unidRat = Decimal(nfe, "unidRat");
      }
    }
  }
}

void TCTeXmlReader::LerFerrov(TNo no, TFerrov& ferrov) const {
  if (no == nullptr) return;
  ferrov.tpTraf = Tabela(StrToTpTrafego, Texto(no, "tpTraf"));
  ferrov.fluxo = Texto(no, "fluxo");
  ferrov.idTrem = Texto(no, "idTrem");
  ferrov.vFrete = Moeda(no, "vFrete");
  TNo t = Filho(no, "trafMut");
  if (t != nullptr) {
    ferrov.trafMut.respFat = Tabela(StrToTpTrafegoMutuo, Texto(t, "respFat"));
    ferrov.trafMut.ferrEmi = Tabela(StrToTpTrafegoMutuo, Texto(t, "ferrEmi"));
    ferrov.trafMut.vFrete = Moeda(t, "vFrete");
    ferrov.trafMut.chCTeFerroOrigem = Texto(t, "chCTeFerroOrigem");
  }
  // The railways stand inside trafMut from layout 3.00 on and under ferrov in 2.00, beside
  // the wagons.
  ferrov.ferroEnv.Clear();
  for (TNo f : Filhos(t != nullptr && Filho(t, "ferroEnv") != nullptr ? t : no, "ferroEnv")) {
    TFerroEnvCollectionItem& env = ferrov.ferroEnv.New();
    env.CNPJ = Texto(f, "CNPJ");
    env.cInt = Texto(f, "cInt");
    env.IE = Texto(f, "IE");
    env.xNome = Texto(f, "xNome");
    if (TNo e = Filho(f, "enderFerro")) LerLogradouro(e, env.enderFerro);
  }
  ferrov.detVag.Clear();
  for (TNo v : Filhos(no, "detVag")) {
    TDetVagCollectionItem& vag = ferrov.detVag.New();
    vag.nVag = Inteiro(v, "nVag");
    vag.cap = Moeda(v, "cap");
    vag.tpVag = Texto(v, "tpVag");
    vag.pesoR = Moeda(v, "pesoR");
    vag.pesoBC = Moeda(v, "pesoBC");
  }
}

void TCTeXmlReader::LerDuto(TNo no, TDuto& duto) const {
  if (no == nullptr) return;
  bool ok = false;
  duto.vTar = Moeda(no, "vTar", dfe::tcDe6);
  duto.dIni = Data(no, "dIni");
  duto.dFim = Data(no, "dFim");
  duto.classDuto = StrToClassDuto(ok, Texto(no, "classDuto"));
  duto.tpContratacao = StrToTpContratacao(ok, Texto(no, "tpContratacao"));
  duto.codPontoEntrada = Texto(no, "codPontoEntrada");
  duto.codPontoSaida = Texto(no, "codPontoSaida");
  duto.nContrato = Texto(no, "nContrato");
}

void TCTeXmlReader::LerMultimodal(TNo no, TMultimodal& multimodal) const {
  if (no == nullptr) return;
  multimodal.COTM = Texto(no, "COTM");
  multimodal.indNegociavel = Tabela(StrToIndNegociavel, Texto(no, "indNegociavel"));
  TNo seg = Filho(no, "seg");
  if (seg == nullptr) return;
  multimodal.nApol = Texto(seg, "nApol");
  multimodal.nAver = Texto(seg, "nAver");
  if (TNo inf = Filho(seg, "infSeg")) {
    multimodal.xSeg = Texto(inf, "xSeg");
    multimodal.CNPJ = Texto(inf, "CNPJ");
  }
}

}  // namespace cte
