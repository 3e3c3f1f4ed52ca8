#include "fiscal/mdfe/xml/mdfe_xml_reader.h"

#include <variant>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

template <class E>
E Tabela(E (*converter)(bool&, const std::string&), const std::string& texto) {
  bool ok = false;
  return converter(ok, texto);
}

}  // namespace

TMDFeXmlReader::TMDFeXmlReader(TMDFe* mdfe) : mdfe_(mdfe) {}

TMDFeXmlReader::TNo TMDFeXmlReader::Filho(TNo pai, std::string_view nome) {
  return pai == nullptr ? nullptr : pai->Childrens().ItemOf(dfe::ProcurarFilhoXml(pai, nome));
}

std::string TMDFeXmlReader::Texto(TNo pai, std::string_view nome) const {
  return std::get<std::string>(ObterConteudoFilho(pai, nome, dfe::tcStr));
}

int TMDFeXmlReader::Inteiro(TNo pai, std::string_view nome) const {
  return std::get<int>(ObterConteudoFilho(pai, nome, dfe::tcInt));
}

double TMDFeXmlReader::Decimal(TNo pai, std::string_view nome) const {
  return std::get<double>(ObterConteudoFilho(pai, nome, dfe::tcDe10));
}

double TMDFeXmlReader::Data(TNo pai, std::string_view nome, dfe::TRUViTipoCampo tipo) const {
  return std::get<double>(ObterConteudoFilho(pai, nome, tipo));
}

double TMDFeXmlReader::DataHora(TNo pai, std::string_view nome, dfe::TFusoLido& fuso) const {
  const double valor = Data(pai, nome, dfe::tcDatHor);
  fuso.Guardar(valor, dfe::FusoDoTexto(Texto(pai, nome)));
  return valor;
}

bool TMDFeXmlReader::LerXml() {
  if (mdfe_ == nullptr)
    throw rtl::Exception("Destino não informado, informe a classe [TMDFe] de destino.");
  if (Arquivo().empty()) throw rtl::Exception("Arquivo xml da MDFe não carregado.");
  Document().Clear();
  Document().LoadFromXml(Arquivo());
  TNo raiz = Document().Root();
  if (raiz == nullptr) throw rtl::Exception("Arquivo xml incorreto.");
  const dfe::TEscopoLeitura escopo;

  TNo documento = raiz;
  const std::string nome = raiz->Name();
  if (nome == "mdfeProc" || nome == "MDFeProc") {
    TmdfeProcConexao& conexao = mdfe_->mdfeProc;
    conexao.ipTransmissor = dfe::ObterConteudoAtributo(raiz->Attributes().Items("ipTransmissor"));
    conexao.nPortaCon = dfe::ObterConteudoAtributo(raiz->Attributes().Items("nPortaCon"));
    conexao.dhConexao = dfe::ObterConteudoAtributo(raiz->Attributes().Items("dhConexao"));
    LerProtMDFe(Filho(raiz, "protMDFe"));
    documento = Filho(raiz, "MDFe");
    if (documento == nullptr) return true;
  }

  TNo inf = Filho(documento, "infMDFe");
  if (inf == nullptr) throw rtl::Exception("Arquivo xml incorreto.");
  const dfe::TRUViXmlAttribute* id = inf->Attributes().Items("Id");
  if (id == nullptr) throw rtl::Exception("Não encontrei o atributo: Id");
  mdfe_->infMDFe.Id = id->Content();
  const dfe::TRUViXmlAttribute* versao = inf->Attributes().Items("versao");
  if (versao == nullptr) throw rtl::Exception("Não encontrei o atributo: versao");
  mdfe_->infMDFe.versao = dfe::LerVersaoLayout(versao->Content());

  LerIde(Filho(inf, "ide"));
  LerEmit(Filho(inf, "emit"));
  LerInfModal(Filho(inf, "infModal"));
  LerInfDoc(Filho(inf, "infDoc"));
  LerSeg(inf);
  LerProdPred(Filho(inf, "prodPred"));
  LerTot(Filho(inf, "tot"));
  mdfe_->lacres.Clear();
  for (TNo l : inf->Childrens().FindAll("lacres")) mdfe_->lacres.New().nLacre = Texto(l, "nLacre");
  mdfe_->autXML.Clear();
  for (TNo a : inf->Childrens().FindAll("autXML"))
    mdfe_->autXML.New().CNPJCPF = ObterCNPJCPF(a);
  if (TNo adic = Filho(inf, "infAdic")) {
    mdfe_->infAdic.infAdFisco = Texto(adic, "infAdFisco");
    mdfe_->infAdic.infCpl = Texto(adic, "infCpl");
  }
  if (TNo resp = Filho(inf, "infRespTec")) {
    TinfRespTec& r = mdfe_->infRespTec;
    r.CNPJ = Texto(resp, "CNPJ");
    r.xContato = Texto(resp, "xContato");
    r.email = Texto(resp, "email");
    r.fone = Texto(resp, "fone");
    r.idCSRT = Inteiro(resp, "idCSRT");
    r.hashCSRT = Texto(resp, "hashCSRT");
  }
  if (TNo solic = Filho(inf, "infSolicNFF")) mdfe_->infSolicNFF.xSolic = Texto(solic, "xSolic");
  if (TNo paa = Filho(inf, "infPAA")) {
    TinfPAA& p = mdfe_->infPAA;
    p.CNPJPAA = Texto(paa, "CNPJPAA");
    TNo assinatura = Filho(paa, "PAASignature");
    p.SignatureValue = Texto(assinatura, "SignatureValue");
    TNo chave = Filho(assinatura, "RSAKeyValue");
    p.Modulus = Texto(chave, "Modulus");
    p.Exponent = Texto(chave, "Exponent");
  }
  if (TNo supl = Filho(documento, "infMDFeSupl")) {
    std::string qr = Texto(supl, "qrCodMDFe");
    std::size_t p = qr.find("<![CDATA[");
    if (p != std::string::npos) qr.erase(p, 9);
    p = qr.find("]]>");
    if (p != std::string::npos) qr.erase(p, 3);
    mdfe_->infMDFeSupl.qrCodMDFe = qr;
  }
  if (TNo sig = Filho(documento, "Signature")) dfe::LerAssinatura(sig, mdfe_->signature);
  return true;
}

void TMDFeXmlReader::LerProtMDFe(TNo prot) {
  TNo inf = Filho(prot, "infProt");
  if (inf == nullptr) return;
  nfe::TProcDFe& p = mdfe_->procMDFe;
  p.Id = dfe::ObterConteudoAtributo(inf->Attributes().Items("Id"));
  p.tpAmb = dfe::StrToTipoAmbiente(Texto(inf, "tpAmb"));
  p.verAplic = Texto(inf, "verAplic");
  p.chDFe = Texto(inf, "chMDFe");
  p.dhRecbto = DataHora(inf, "dhRecbto", p.dhRecbtoFuso);
  p.nProt = Texto(inf, "nProt");
  p.digVal = Texto(inf, "digVal");
  p.cStat = Inteiro(inf, "cStat");
  p.xMotivo = Texto(inf, "xMotivo");
  // The layout carries the authority's message in infFisco beside infProt; older texts
  // put it inside infProt.
  TNo fisco = Filho(prot, "infFisco");
  if (fisco == nullptr) fisco = inf;
  p.cMsg = Inteiro(fisco, "cMsg");
  p.xMsg = Texto(fisco, "xMsg");
}

void TMDFeXmlReader::LerIde(TNo no) {
  if (no == nullptr) return;
  TIde& ide = mdfe_->Ide;
  ide.cUF = Inteiro(no, "cUF");
  ide.tpAmb = dfe::StrToTipoAmbiente(Texto(no, "tpAmb"));
  ide.tpEmit = Tabela(StrToTpEmitenteMDFe, Texto(no, "tpEmit"));
  ide.tpTransp = Tabela(StrToTransportadorMDFe, Texto(no, "tpTransp"));
  ide.modelo = rtl::IntToStr(Inteiro(no, "mod"));
  ide.serie = Inteiro(no, "serie");
  ide.nMDF = Inteiro(no, "nMDF");
  ide.cMDF = Inteiro(no, "cMDF");
  ide.cDV = Inteiro(no, "cDV");
  ide.modal = Tabela(StrToModalMDFe, Texto(no, "modal"));
  ide.dhEmi = DataHora(no, "dhEmi", ide.dhEmiFuso);
  ide.tpEmis = dfe::StrToTipoEmissao(Texto(no, "tpEmis"));
  ide.procEmi = dfe::StrToProcessoEmissao(Texto(no, "procEmi"));
  ide.verProc = Texto(no, "verProc");
  ide.UFIni = Texto(no, "UFIni");
  ide.UFFim = Texto(no, "UFFim");
  ide.dhIniViagem = DataHora(no, "dhIniViagem", ide.dhIniViagemFuso);
  if (mdfe_->infMDFe.versao >= 3) {
    ide.indCanalVerde = Texto(no, "indCanalVerde") == "1" ? dfe::tiSim : dfe::tiNao;
    ide.indCarregaPosterior = Texto(no, "indCarregaPosterior") == "1" ? dfe::tiSim : dfe::tiNao;
  }
  ide.infMunCarrega.Clear();
  for (TNo m : no->Childrens().FindAll("infMunCarrega")) {
    TinfMunCarregaCollectionItem& item = ide.infMunCarrega.New();
    item.cMunCarrega = Inteiro(m, "cMunCarrega");
    item.xMunCarrega = Texto(m, "xMunCarrega");
  }
  ide.infPercurso.Clear();
  for (TNo p : no->Childrens().FindAll("infPercurso")) ide.infPercurso.New().UFPer = Texto(p, "UFPer");
}

void TMDFeXmlReader::LerEmit(TNo no) {
  if (no == nullptr) return;
  Temit& e = mdfe_->emit;
  e.CNPJCPF = ObterCNPJCPF(no);
  e.IE = Texto(no, "IE");
  e.xNome = Texto(no, "xNome");
  e.xFant = Texto(no, "xFant");
  TNo end = Filho(no, "enderEmit");
  if (end == nullptr) return;
  TenderEmit& d = e.enderEmit;
  d.xLgr = Texto(end, "xLgr");
  d.nro = Texto(end, "nro");
  d.xCpl = Texto(end, "xCpl");
  d.xBairro = Texto(end, "xBairro");
  d.cMun = Inteiro(end, "cMun");
  d.xMun = Texto(end, "xMun");
  d.CEP = Inteiro(end, "CEP");
  d.UF = Texto(end, "UF");
  d.fone = Texto(end, "fone");
  d.email = Texto(end, "email");
}

void TMDFeXmlReader::LerInfModal(TNo no) {
  if (no == nullptr) return;
  switch (mdfe_->Ide.modal) {
    case moRodoviario: LerRodo(Filho(no, "rodo")); break;
    case moAereo: LerAereo(Filho(no, "aereo")); break;
    case moAquaviario: LerAquav(Filho(no, "aquav")); break;
    case moFerroviario: LerFerrov(Filho(no, "ferrov")); break;
  }
}

void TMDFeXmlReader::LerRodo(TNo no) {
  if (no == nullptr) return;
  Trodo& r = mdfe_->rodo;
  r.RNTRC = Texto(no, "RNTRC");
  r.CIOT = Texto(no, "CIOT");
  LerInfANTT(Filho(no, "infANTT"));
  // A veicPrincipal, where a document has one, wins over veicTracao.
  LerVeiculo(Filho(no, "veicTracao"), r.veicTracao);
  LerVeiculo(Filho(no, "veicPrincipal"), r.veicTracao);
  r.veicReboque.Clear();
  for (TNo v : no->Childrens().FindAll("veicReboque")) {
    TveicReboqueCollectionItem& reb = r.veicReboque.New();
    reb.cInt = Texto(v, "cInt");
    reb.placa = Texto(v, "placa");
    reb.RENAVAM = Texto(v, "RENAVAM");
    reb.tara = Inteiro(v, "tara");
    reb.capKG = Inteiro(v, "capKG");
    reb.capM3 = Inteiro(v, "capM3");
    LerProp(Filho(v, "prop"), reb.prop);
    reb.tpCar = dfe::StrToTipoCarroceria(Texto(v, "tpCar"));
    reb.UF = Texto(v, "UF");
  }
  r.codAgPorto = Texto(no, "codAgPorto");
  if (TNo vp = Filho(no, "valePed")) {
    r.valePed.disp.Clear();
    for (TNo d : vp->Childrens().FindAll("disp")) {
      TdispCollectionItem& disp = r.valePed.disp.New();
      disp.CNPJForn = Texto(d, "CNPJForn");
      disp.CNPJPg = Texto(d, "CNPJPg");
      disp.nCompra = Texto(d, "nCompra");
    }
  }
  r.lacRodo.Clear();
  for (TNo l : no->Childrens().FindAll("lacRodo")) r.lacRodo.New().nLacre = Texto(l, "nLacre");
}

void TMDFeXmlReader::LerInfANTT(TNo no) {
  if (no == nullptr) return;
  TinfANTT& a = mdfe_->rodo.infANTT;
  a.RNTRC = Texto(no, "RNTRC");
  a.infCIOT.Clear();
  for (TNo c : no->Childrens().FindAll("infCIOT")) {
    TinfCIOTCollectionItem& item = a.infCIOT.New();
    item.CIOT = Texto(c, "CIOT");
    item.CNPJCPF = ObterCNPJCPF(c);
  }
  if (TNo vp = Filho(no, "valePed")) {
    a.valePed.categCombVeic = Tabela(StrTocategCombVeic, Texto(vp, "categCombVeic"));
    a.valePed.disp.Clear();
    for (TNo d : vp->Childrens().FindAll("disp")) {
      TdispCollectionItem& disp = a.valePed.disp.New();
      disp.CNPJForn = Texto(d, "CNPJForn");
      disp.CNPJPg = Texto(d, "CNPJPg");
      if (disp.CNPJPg.empty()) disp.CNPJPg = Texto(d, "CPFPg");
      disp.nCompra = Texto(d, "nCompra");
      disp.vValePed = Decimal(d, "vValePed");
      disp.tpValePed = Tabela(StrTotpValePed, Texto(d, "tpValePed"));
    }
  }
  a.infContratante.Clear();
  for (TNo c : no->Childrens().FindAll("infContratante")) {
    TinfContratanteCollectionItem& item = a.infContratante.New();
    item.xNome = Texto(c, "xNome");
    item.CNPJCPF = ObterCNPJCPF(c);
    item.idEstrangeiro = Texto(c, "idEstrangeiro");
    if (TNo k = Filho(c, "infContrato")) {
      item.infContrato.NroContrato = Texto(k, "NroContrato");
      item.infContrato.vContratoGlobal = Decimal(k, "vContratoGlobal");
    }
  }
  LerInfPag(no);
}

void TMDFeXmlReader::LerInfPag(TNo antt) {
  TinfPagCollection& pags = mdfe_->rodo.infANTT.infPag;
  pags.Clear();
  for (TNo p : antt->Childrens().FindAll("infPag")) {
    TinfPagCollectionItem& item = pags.New();
    item.xNome = Texto(p, "xNome");
    item.CNPJCPF = ObterCNPJCPF(p);
    item.idEstrangeiro = Texto(p, "idEstrangeiro");
    for (TNo c : p->Childrens().FindAll("Comp")) {
      TCompCollectionItem& comp = item.Comp.New();
      comp.tpComp = Tabela(StrToComp, Texto(c, "tpComp"));
      comp.vComp = Decimal(c, "vComp");
      comp.xComp = Texto(c, "xComp");
    }
    item.vContrato = Decimal(p, "vContrato");
    item.indAltoDesemp = Tabela(StrToIndicadorMDFe, Texto(p, "indAltoDesemp"));
    item.indPag = Tabela(StrToIndPag, Texto(p, "indPag"));
    item.vAdiant = Decimal(p, "vAdiant");
    const std::string antecipa = Texto(p, "indAntecipaAdiant");
    if (!antecipa.empty()) item.indAntecipaAdiant = dfe::StrToIndicador(antecipa);
    for (TNo z : p->Childrens().FindAll("infPrazo")) {
      TInfPrazoCollectionItem& prazo = item.infPrazo.New();
      prazo.nParcela = Inteiro(z, "nParcela");
      prazo.dVenc = Data(z, "dVenc", dfe::tcDat);
      prazo.vParcela = Decimal(z, "vParcela");
    }
    // The layout names the element tpAntecip; older files wrote indtpAntecipPag.
    std::string antecip = Texto(p, "tpAntecip");
    if (Filho(p, "tpAntecip") == nullptr) antecip = Texto(p, "indtpAntecipPag");
    item.tpAntecip = Tabela(StrTotpAntecip, antecip);
    if (TNo b = Filho(p, "infBanc")) {
      item.infBanc.codBanco = Texto(b, "codBanco");
      item.infBanc.codAgencia = Texto(b, "codAgencia");
      item.infBanc.CNPJIPEF = Texto(b, "CNPJIPEF");
      item.infBanc.PIX = Texto(b, "PIX");
    }
  }
}

void TMDFeXmlReader::LerProp(TNo no, Tprop& prop) {
  if (no == nullptr) return;
  prop.CNPJCPF = ObterCNPJCPF(no);
  prop.RNTRC = Texto(no, "RNTRC");
  prop.xNome = Texto(no, "xNome");
  prop.IE = Texto(no, "IE");
  prop.UF = Texto(no, "UF");
  prop.tpProp = dfe::StrToTpProp(Texto(no, "tpProp"));
}

void TMDFeXmlReader::LerVeiculo(TNo no, TveicTracao& v) {
  if (no == nullptr) return;
  v.cInt = Texto(no, "cInt");
  v.placa = Texto(no, "placa");
  v.RENAVAM = Texto(no, "RENAVAM");
  v.tara = Inteiro(no, "tara");
  v.capKG = Inteiro(no, "capKG");
  v.capM3 = Inteiro(no, "capM3");
  LerProp(Filho(no, "prop"), v.prop);
  v.condutor.Clear();
  for (TNo c : no->Childrens().FindAll("condutor")) {
    TcondutorCollectionItem& cond = v.condutor.New();
    cond.xNome = Texto(c, "xNome");
    cond.CPF = Texto(c, "CPF");
  }
  v.tpRod = dfe::StrToTipoRodado(Texto(no, "tpRod"));
  v.tpCar = dfe::StrToTipoCarroceria(Texto(no, "tpCar"));
  v.UF = Texto(no, "UF");
}

void TMDFeXmlReader::LerAereo(TNo no) {
  if (no == nullptr) return;
  Taereo& a = mdfe_->aereo;
  a.nac = Texto(no, "nac");
  a.matr = Texto(no, "matr");
  a.nVoo = Texto(no, "nVoo");
  a.cAerEmb = Texto(no, "cAerEmb");
  a.cAerDes = Texto(no, "cAerDes");
  a.dVoo = Data(no, "dVoo", dfe::tcDat);
}

void TMDFeXmlReader::LerAquav(TNo no) {
  if (no == nullptr) return;
  Taquav& a = mdfe_->aquav;
  a.CNPJAgeNav = Texto(no, "CNPJAgeNav");
  a.irin = Texto(no, "irin");
  a.tpEmb = Texto(no, "tpEmb");
  a.cEmbar = Texto(no, "cEmbar");
  a.xEmbar = Texto(no, "xEmbar");
  // The layout names the voyage nViag; older files wrote nViagem.
  a.nViagem = Filho(no, "nViag") != nullptr ? Texto(no, "nViag") : Texto(no, "nViagem");
  a.cPrtEmb = Texto(no, "cPrtEmb");
  a.cPrtDest = Texto(no, "cPrtDest");
  a.prtTrans = Texto(no, "prtTrans");
  const std::string tpNav = Texto(no, "tpNav");
  if (!tpNav.empty()) a.tpNav = dfe::StrToTipoNavegacao(tpNav);
  a.MMSI = Texto(no, "MMSI");
  a.infTermCarreg.Clear();
  for (TNo t : no->Childrens().FindAll("infTermCarreg")) {
    auto& i = a.infTermCarreg.New();
    i.cTermCarreg = Texto(t, "cTermCarreg");
    i.xTermCarreg = Texto(t, "xTermCarreg");
  }
  a.infTermDescarreg.Clear();
  for (TNo t : no->Childrens().FindAll("infTermDescarreg")) {
    auto& i = a.infTermDescarreg.New();
    i.cTermDescarreg = Texto(t, "cTermDescarreg");
    i.xTermDescarreg = Texto(t, "xTermDescarreg");
  }
  a.infEmbComb.Clear();
  for (TNo t : no->Childrens().FindAll("infEmbComb")) {
    auto& i = a.infEmbComb.New();
    i.cEmbComb = Texto(t, "cEmbComb");
    i.xBalsa = Texto(t, "xBalsa");
  }
  a.infUnidCargaVazia.Clear();
  for (TNo t : no->Childrens().FindAll("infUnidCargaVazia")) {
    auto& i = a.infUnidCargaVazia.New();
    i.idUnidCargaVazia = Texto(t, "idUnidCargaVazia");
    i.tpUnidCargaVazia = dfe::StrToUnidCarga(Texto(t, "tpUnidCargaVazia"));
  }
  a.infUnidTranspVazia.Clear();
  for (TNo t : no->Childrens().FindAll("infUnidTranspVazia")) {
    auto& i = a.infUnidTranspVazia.New();
    i.idUnidTranspVazia = Texto(t, "idUnidTranspVazia");
    i.tpUnidTranspVazia = dfe::StrToUnidTransp(Texto(t, "tpUnidTranspVazia"));
  }
}

void TMDFeXmlReader::LerFerrov(TNo no) {
  if (no == nullptr) return;
  Tferrov& f = mdfe_->ferrov;
  if (TNo t = Filho(no, "trem")) {
    f.xPref = Texto(t, "xPref");
    f.dhTrem = DataHora(t, "dhTrem", f.dhTremFuso);
    f.xOri = Texto(t, "xOri");
    f.xDest = Texto(t, "xDest");
    f.qVag = Inteiro(t, "qVag");
  }
  f.vag.Clear();
  for (TNo v : no->Childrens().FindAll("vag")) {
    TvagCollectionItem& vag = f.vag.New();
    vag.pesoBC = Decimal(v, "pesoBC");
    vag.pesoR = Decimal(v, "pesoR");
    vag.tpVag = Texto(v, "tpVag");
    vag.serie = Texto(v, "serie");
    vag.nVag = Inteiro(v, "nVag");
    vag.nSeq = Inteiro(v, "nSeq");
    vag.TU = Decimal(v, "TU");
  }
}

template <class Lista>
void TMDFeXmlReader::LerInfUnidTransp(TNo doc, Lista& lista) {
  lista.Clear();
  for (TNo u : doc->Childrens().FindAll("infUnidTransp")) {
    TinfUnidTranspCollectionItem& item = lista.New();
    item.tpUnidTransp = dfe::StrToUnidTransp(Texto(u, "tpUnidTransp"));
    item.idUnidTransp = Texto(u, "idUnidTransp");
    for (TNo l : u->Childrens().FindAll("lacUnidTransp"))
      item.lacUnidTransp.New().nLacre = Texto(l, "nLacre");
    for (TNo c : u->Childrens().FindAll("infUnidCarga")) {
      TinfUnidCargaCollectionItem& carga = item.infUnidCarga.New();
      carga.tpUnidCarga = dfe::StrToUnidCarga(Texto(c, "tpUnidCarga"));
      carga.idUnidCarga = Texto(c, "idUnidCarga");
      for (TNo l : c->Childrens().FindAll("lacUnidCarga"))
        carga.lacUnidCarga.New().nLacre = Texto(l, "nLacre");
      carga.qtdRat = Decimal(c, "qtdRat");
    }
    item.qtdRat = Decimal(u, "qtdRat");
  }
}

template <class Lista>
void TMDFeXmlReader::LerPeri(TNo doc, Lista& lista) {
  lista.Clear();
  for (TNo p : doc->Childrens().FindAll("peri")) {
    TPeriCollectionItem& item = lista.New();
    item.nONU = Texto(p, "nONU");
    item.xNomeAE = Texto(p, "xNomeAE");
    item.xClaRisco = Texto(p, "xClaRisco");
    item.grEmb = Texto(p, "grEmb");
    item.qTotProd = Texto(p, "qTotProd");
    item.qVolTipo = Texto(p, "qVolTipo");
  }
}

void TMDFeXmlReader::LerInfDoc(TNo no) {
  if (no == nullptr) return;
  TinfMunDescargaCollection& muns = mdfe_->infDoc.infMunDescarga;
  muns.Clear();
  for (TNo m : no->Childrens().FindAll("infMunDescarga")) {
    TinfMunDescargaCollectionItem& mun = muns.New();
    mun.cMunDescarga = Inteiro(m, "cMunDescarga");
    mun.xMunDescarga = Texto(m, "xMunDescarga");
    for (TNo d : m->Childrens().FindAll("infCTe")) {
      TinfCTeCollectionItem& cte = mun.infCTe.New();
      cte.chCTe = Texto(d, "chCTe");
      cte.SegCodBarra = Texto(d, "SegCodBarra");
      cte.indReentrega = Texto(d, "indReentrega");
      LerInfUnidTransp(d, cte.infUnidTransp);
      LerPeri(d, cte.peri);
      if (TNo e = Filho(d, "infEntregaParcial")) {
        cte.infEntregaParcial.qtdTotal = Decimal(e, "qtdTotal");
        cte.infEntregaParcial.qtdParcial = Decimal(e, "qtdParcial");
      }
      cte.indPrestacaoParcial = dfe::StrToIndicadorEx(Texto(d, "indPrestacaoParcial"));
      for (TNo pp : d->Childrens().FindAll("infNFePrestParcial"))
        cte.infNFePrestParcial.New().chNFe = Texto(pp, "chNFe");
    }
    for (TNo d : m->Childrens().FindAll("infCT")) {
      TinfCTCollectionItem& ct = mun.infCT.New();
      ct.nCT = Texto(d, "nCT");
      ct.serie = Inteiro(d, "serie");
      ct.subser = Inteiro(d, "subser");
      ct.dEmi = Data(d, "dEmi", dfe::tcDat);
      ct.vCarga = Decimal(d, "vCarga");
      LerInfUnidTransp(d, ct.infUnidTransp);
    }
    for (TNo d : m->Childrens().FindAll("infNFe")) {
      TinfNFeCollectionItem& nfe = mun.infNFe.New();
      nfe.chNFe = Texto(d, "chNFe");
      nfe.SegCodBarra = Texto(d, "SegCodBarra");
      nfe.indReentrega = Texto(d, "indReentrega");
      LerInfUnidTransp(d, nfe.infUnidTransp);
      LerPeri(d, nfe.peri);
    }
    for (TNo d : m->Childrens().FindAll("infNF")) {
      TinfNFCollectionItem& nf = mun.infNF.New();
      nf.CNPJ = Texto(d, "CNPJ");
      nf.UF = Texto(d, "UF");
      nf.nNF = rtl::StrToInt(Texto(d, "nNF"));
      nf.serie = Inteiro(d, "serie");
      nf.dEmi = Data(d, "dEmi", dfe::tcDat);
      nf.vNF = Decimal(d, "vNF");
      nf.PIN = Inteiro(d, "PIN");
      LerInfUnidTransp(d, nf.infUnidTransp);
    }
    for (TNo d : m->Childrens().FindAll("infMDFeTransp")) {
      TinfMDFeTranspCollectionItem& mt = mun.infMDFeTransp.New();
      mt.chMDFe = Texto(d, "chMDFe");
      mt.indReentrega = Texto(d, "indReentrega");
      LerInfUnidTransp(d, mt.infUnidTransp);
      LerPeri(d, mt.peri);
    }
  }
}

void TMDFeXmlReader::LerSeg(TNo inf) {
  mdfe_->seg.Clear();
  for (TNo s : inf->Childrens().FindAll("seg")) {
    TSegCollectionItem& seg = mdfe_->seg.New();
    if (TNo resp = Filho(s, "infResp")) {
      seg.respSeg = Tabela(StrToRspSegMDFe, Texto(resp, "respSeg"));
      seg.CNPJCPF = ObterCNPJCPF(resp);
    }
    if (TNo is = Filho(s, "infSeg")) {
      seg.xSeg = Texto(is, "xSeg");
      seg.CNPJ = Texto(is, "CNPJ");
    }
    seg.nApol = Texto(s, "nApol");
    for (TNo a : s->Childrens().FindAll("nAver")) seg.aver.New().nAver = a->Content();
  }
}

void TMDFeXmlReader::LerProdPred(TNo no) {
  if (no == nullptr) return;
  TprodPred& p = mdfe_->prodPred;
  p.tpCarga = Tabela(StrToCarga, Texto(no, "tpCarga"));
  p.xProd = Texto(no, "xProd");
  p.cEAN = Texto(no, "cEAN");
  p.NCM = Texto(no, "NCM");
  TNo lot = Filho(no, "infLotacao");
  if (lot == nullptr) return;
  const auto local = [&](TNo n, TinfLocal& l) {
    l.CEP = Inteiro(n, "CEP");
    l.latitude = Decimal(n, "latitude");
    l.longitude = Decimal(n, "longitude");
  };
  local(Filho(lot, "infLocalCarrega"), p.infLocalCarrega);
  local(Filho(lot, "infLocalDescarrega"), p.infLocalDescarrega);
}

void TMDFeXmlReader::LerTot(TNo no) {
  if (no == nullptr) return;
  Ttot& t = mdfe_->tot;
  t.qCTe = Inteiro(no, "qCTe");
  t.qCT = Inteiro(no, "qCT");
  t.qNFe = Inteiro(no, "qNFe");
  t.qNF = Inteiro(no, "qNF");
  t.qMDFe = Inteiro(no, "qMDFe");
  t.vCarga = Decimal(no, "vCarga");
  t.cUnid = dfe::StrToUnidMed(Texto(no, "cUnid"));
  t.qCarga = Decimal(no, "qCarga");
}

}  // namespace mdfe
