// Reading of the identification (with takers, states crossed and government purchase), the
// complement, the parties with their addresses, the authorised downloaders and the
// technical contact.
#include "fiscal/cte/xml/cte_xml_reader.h"
#include "fiscal/cte/xml/cte_xml_reader_internal.h"

namespace cte {

using leitura::Tabela;

// CNPJ/CPF, IE, xNome, fone and email: the fields every party has.
template <class TParte>
void TCTeXmlReader::LerParte(TNo no, TParte& parte) const {
  parte.CNPJCPF = ObterCNPJCPF(no);
  parte.IE = Texto(no, "IE");
  parte.xNome = Texto(no, "xNome");
  parte.fone = Texto(no, "fone");
  parte.email = Texto(no, "email");
}

void TCTeXmlReader::LerIde(TNo no) {
  if (no == nullptr) return;
  TIde& ide = cte_->ide;
  ide.cUF = Inteiro(no, "cUF");
  ide.cCT = Inteiro(no, "cCT");
  ide.CFOP = TextoInteiro(no, "CFOP");
  ide.natOp = Texto(no, "natOp");
  if (const std::string s = Texto(no, "forPag"); !s.empty()) ide.forPag = Tabela(StrToForPag, s);
  ide.modelo = TextoInteiro(no, "mod");
  ide.serie = TextoInteiro(no, "serie");
  ide.nCT = Inteiro(no, "nCT");
  ide.dhEmi = DataHora(no, "dhEmi", ide.dhEmiFuso);
  ide.tpImp = dfe::StrToTipoImpressao(Texto(no, "tpImp"));
  ide.tpEmis = dfe::StrToTipoEmissao(Texto(no, "tpEmis"));
  ide.cDV = Inteiro(no, "cDV");
  ide.tpAmb = dfe::StrToTipoAmbiente(Texto(no, "tpAmb"));
  ide.tpCTe = Tabela(StrToTpCTe, Texto(no, "tpCTe"));
  if (const std::string s = Texto(no, "procEmi"); !s.empty())
    ide.procEmi = dfe::StrToProcessoEmissao(s);
  ide.verProc = Texto(no, "verProc");
  ide.indGlobalizado = Texto(no, "indGlobalizado") == "1" ? dfe::tiSim : dfe::tiNao;
  ide.refCTe = Texto(no, "refCTE");
  ide.cMunEnv = Inteiro(no, "cMunEnv");
  ide.xMunEnv = Texto(no, "xMunEnv");
  ide.UFEnv = Texto(no, "UFEnv");
  ide.modal = dfe::StrToModal(Texto(no, "modal"));
  ide.tpServ = Tabela(StrToTpServico, Texto(no, "tpServ"));
  ide.cMunIni = Inteiro(no, "cMunIni");
  ide.xMunIni = Texto(no, "xMunIni");
  ide.UFIni = Texto(no, "UFIni");
  ide.cMunFim = Inteiro(no, "cMunFim");
  ide.xMunFim = Texto(no, "xMunFim");
  ide.UFFim = Texto(no, "UFFim");
  if (const std::string s = Texto(no, "retira"); !s.empty()) ide.retira = Tabela(StrToTpRetira, s);
  ide.xDetRetira = Texto(no, "xDetRetira");
  ide.dhCont = DataHora(no, "dhCont", ide.dhContFuso);
  ide.xJust = Texto(no, "xJust");
  if (const std::string s = Texto(no, "indIEToma"); !s.empty())
    ide.indIEToma = dfe::StrToIndIEDest(s);
  ide.dhSaidaOrig = DataHora(no, "dhSaidaOrig", ide.dhSaidaOrigFuso);
  ide.dhChegadaDest = DataHora(no, "dhChegadaDest", ide.dhChegadaDestFuso);
  LerGCompraGov(FilhoExato(no, "gCompraGov"));

  LerInfPercurso(no);
  LerToma3(no);
  LerToma4(no);
}

void TCTeXmlReader::LerInfPercurso(TNo ide) {
  TinfPercursoCollection& lista = cte_->ide.infPercurso;
  lista.Clear();
  for (TNo p : Filhos(ide, "infPercurso")) lista.New().UFPer = Texto(p, "UFPer");
}

void TCTeXmlReader::LerToma3(TNo ide) {
  TNo toma = Filho(ide, "toma03");
  if (toma == nullptr) toma = Filho(ide, "toma3");
  if (toma == nullptr) toma = Filho(ide, "toma");
  if (toma == nullptr) return;
  cte_->ide.toma03.Toma = Tabela(StrToTpTomador, Texto(toma, "toma"));
}

void TCTeXmlReader::LerToma4(TNo ide) {
  TNo no = Filho(ide, "toma4");
  if (no == nullptr) no = Filho(ide, "tomaTerceiro");
  if (no == nullptr) return;
  TToma4& t = cte_->ide.toma4;
  t.toma = Tabela(StrToTpTomador, Texto(no, "toma"));
  // The other taker, when there is one, is the taker.
  cte_->ide.toma03.Toma = t.toma;
  LerParte(no, t);
  t.xFant = Texto(no, "xFant");
  LerEndereco(Filho(no, "enderToma"), t.enderToma);
}

void TCTeXmlReader::LerGCompraGov(TNo no) {
  if (no == nullptr) return;
  TgCompraGovReduzido& g = cte_->ide.gCompraGov;
  const std::string ente = Texto(FilhoExato(no, "tpEnteGov"));
  g.tpEnteGov = ente.empty() ? dfe::tcgNenhum : dfe::StrToTpEnteGov(ente);
  g.pRedutor = Decimal(FilhoExato(no, "pRedutor"), dfe::tcDe4);
  const std::string oper = Texto(FilhoExato(no, "tpOperGov"));
  g.tpOperGov = oper.empty() ? dfe::togNenhum : dfe::StrToTpOperGov(oper);
  g.refDFe.Clear();
  for (TNo ref : Filhos(no, "refDFeAnt")) g.refDFe.New().refDFeAnt = Texto(ref);
}

// ---- Complement ------------------------------------------------------------------------------

void TCTeXmlReader::LerCompl(TNo no) {
  if (no == nullptr) return;
  TCompl& c = cte_->Compl;
  c.xCaracAd = Texto(no, "xCaracAd");
  c.xCaracSer = Texto(no, "xCaracSer");
  c.xEmi = Texto(no, "xEmi");
  c.origCalc = Texto(no, "origCalc");
  c.destCalc = Texto(no, "destCalc");
  c.xObs = Texto(no, "xObs");
  LerFluxo(Filho(no, "fluxo"));
  LerEntrega(Filho(no, "Entrega"));
  LerObsCont(no);
  LerObsFisco(no);
}

void TCTeXmlReader::LerFluxo(TNo no) {
  if (no == nullptr) return;
  TFluxo& f = cte_->Compl.fluxo;
  f.xOrig = Texto(no, "xOrig");
  f.xDest = Texto(no, "xDest");
  f.xRota = Texto(no, "xRota");
  f.pass.Clear();
  for (TNo p : Filhos(no, "pass")) f.pass.New().xPass = Texto(p, "xPass");
}

void TCTeXmlReader::LerEntrega(TNo no) {
  if (no == nullptr) return;
  TEntrega& e = cte_->Compl.Entrega;
  e.TipoData = tdNaoInformado;
  e.TipoHora = thNaoInformado;
  if (TNo g = Filho(no, "semData")) {
    e.TipoData = tdSemData;
    e.semData.tpPer = Tabela(StrToTpDataPeriodo, Texto(g, "tpPer"));
  } else if (TNo g = Filho(no, "comData")) {
    e.TipoData = tdNaData;
    e.comData.tpPer = Tabela(StrToTpDataPeriodo, Texto(g, "tpPer"));
    e.comData.dProg = Data(g, "dProg");
  } else if (TNo g = Filho(no, "noPeriodo")) {
    e.TipoData = tdNoPeriodo;
    e.noPeriodo.tpPer = Tabela(StrToTpDataPeriodo, Texto(g, "tpPer"));
    e.noPeriodo.dIni = Data(g, "dIni");
    e.noPeriodo.dFim = Data(g, "dFim");
  }
  if (TNo g = Filho(no, "semHora")) {
    e.TipoHora = thSemHorario;
    e.semHora.tpHor = Tabela(StrToTpHorarioIntervalo, Texto(g, "tpHor"));
  } else if (TNo g = Filho(no, "comHora")) {
    e.TipoHora = thNoHorario;
    e.comHora.tpHor = Tabela(StrToTpHorarioIntervalo, Texto(g, "tpHor"));
    e.comHora.hProg = Data(g, "hProg", dfe::tcHor);
  } else if (TNo g = Filho(no, "noInter")) {
    e.TipoHora = thNoIntervalo;
    e.noInter.tpHor = Tabela(StrToTpHorarioIntervalo, Texto(g, "tpHor"));
    e.noInter.hIni = Data(g, "hIni", dfe::tcHor);
    e.noInter.hFim = Data(g, "hFim", dfe::tcHor);
  }
}

void TCTeXmlReader::LerObsCont(TNo grupo) { LerObservacoes(grupo, "ObsCont", cte_->Compl.ObsCont); }

void TCTeXmlReader::LerObsFisco(TNo grupo) {
  LerObservacoes(grupo, "ObsFisco", cte_->Compl.ObsFisco);
}

void TCTeXmlReader::LerObservacoes(TNo grupo, const char* tag, TObsContCollection& lista) const {
  lista.Clear();
  for (TNo obs : Filhos(grupo, tag)) {
    TObsContCollectionItem& item = lista.New();
    const dfe::TRUViXmlAttribute* campo = obs->Attributes().Items("xCampo");
    item.xCampo = campo == nullptr ? std::string() : campo->Content();
    item.xTexto = Texto(obs, "xTexto");
  }
}

// ---- Parties ---------------------------------------------------------------------------------

void TCTeXmlReader::LerEmit(TNo no) {
  if (no == nullptr) return;
  TEmit& e = cte_->emit;
  e.CNPJ = ObterCNPJCPF(no);
  e.IE = Texto(no, "IE");
  e.IEST = Texto(no, "IEST");
  e.xNome = Texto(no, "xNome");
  e.xFant = Texto(no, "xFant");
  e.CRT = Tabela(StrToCRTCTe, Texto(no, "CRT"));
  e.ISUFEmit = Texto(FilhoExato(no, "ISUFEmit"));
  LerEnderEmit(Filho(no, "enderEmit"), e.enderEmit);
}

void TCTeXmlReader::LerEnderEmit(TNo no, TEnderEmit& endereco) const {
  if (no == nullptr) return;
  LerLogradouro(no, endereco);
  endereco.fone = Texto(no, "fone");
}

void TCTeXmlReader::LerEndereco(TNo no, TEndereco& endereco) const {
  if (no == nullptr) return;
  LerLogradouro(no, endereco);
  endereco.cPais = Inteiro(no, "cPais");
  endereco.xPais = Texto(no, "xPais");
}

void TCTeXmlReader::LerRem(TNo no) {
  if (no == nullptr) return;
  LerParte(no, cte_->rem);
  cte_->rem.xFant = Texto(no, "xFant");
  LerEndereco(Filho(no, "enderReme"), cte_->rem.enderReme);
  LerLocal(Filho(no, "locColeta"), cte_->rem.locColeta);
}

template <class TLocal>
void TCTeXmlReader::LerLocal(TNo no, TLocal& local) const {
  if (no == nullptr) return;
  local.CNPJCPF = ObterCNPJCPF(no);
  local.xNome = Texto(no, "xNome");
  local.xLgr = Texto(no, "xLgr");
  local.nro = Texto(no, "nro");
  local.xCpl = Texto(no, "xCpl");
  local.xBairro = Texto(no, "xBairro");
  local.cMun = Inteiro(no, "cMun");
  local.xMun = Texto(no, "xMun");
  local.UF = Texto(no, "UF");
}

void TCTeXmlReader::LerExped(TNo no) {
  if (no == nullptr) return;
  LerParte(no, cte_->exped);
  LerEndereco(Filho(no, "enderExped"), cte_->exped.enderExped);
}

void TCTeXmlReader::LerReceb(TNo no) {
  if (no == nullptr) return;
  LerParte(no, cte_->receb);
  LerEndereco(Filho(no, "enderReceb"), cte_->receb.enderReceb);
}

void TCTeXmlReader::LerDest(TNo no) {
  if (no == nullptr) return;
  LerParte(no, cte_->dest);
  cte_->dest.ISUF = Texto(no, "ISUF");
  LerEndereco(Filho(no, "enderDest"), cte_->dest.enderDest);
  LerLocal(Filho(no, "locEnt"), cte_->dest.locEnt);
}

void TCTeXmlReader::LerToma(TNo no) {
  if (no == nullptr) return;
  TToma& t = cte_->toma;
  LerParte(no, t);
  t.xFant = Texto(no, "xFant");
  if (const std::string s = Texto(no, "toma"); !s.empty()) t.Toma = Tabela(StrToTpTomador, s);
  if (const std::string s = Texto(no, "indIEToma"); !s.empty())
    t.indIEToma = dfe::StrToIndIEDest(s);
  LerEndereco(Filho(no, "enderToma"), t.enderToma);
}

void TCTeXmlReader::LerAutXML(TNo infCte) {
  TautXMLCollection& lista = cte_->autXML;
  lista.Clear();
  for (TNo aut : Filhos(infCte, "autXML")) lista.New().CNPJCPF = ObterCNPJCPF(aut);
}

void TCTeXmlReader::LerInfRespTec(TNo no) {
  if (no == nullptr) return;
  TinfRespTec& r = cte_->infRespTec;
  r.CNPJ = Texto(no, "CNPJ");
  r.xContato = Texto(no, "xContato");
  r.email = Texto(no, "email");
  r.fone = Texto(no, "fone");
  r.idCSRT = Inteiro(no, "idCSRT");
  r.hashCSRT = Texto(no, "hashCSRT");
}

}  // namespace cte
