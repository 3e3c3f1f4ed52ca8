// infModal and the groups of each modal: road (rodo, and rodoOS of the CT-e OS), air,
// waterway, rail, pipeline and multimodal, by layout version.
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace cte {

using escrita::AnexarNos;

namespace {

bool VazioWriterModais(const std::string& s) { return rtl::Trim(s).empty(); }

}  // namespace

// ---- infModal ----------------------------------------------------------------------------------

std::string TCTeXmlWriter::VersaoModal() const {
  const std::string versao = VersaoModalToStr(versaoDF_, cte_.ide.modal);
  // A layout before 2.00 is written in the 2.00 form under its own version.
  const double lida = cte_.infCTe.versao;
  if (versao.empty() || !(lida > 0 && lida < 2)) return versao;
  return escrita::VersaoTexto(lida);
}

TNoXml TCTeXmlWriter::GerarInfModal() {
  TNoXml no = CriarElemento("infModal");
  no->SetAttribute("versaoModal", VersaoModal());
  const TInfCTeNorm& n = cte_.infCTeNorm;
  switch (cte_.ide.modal) {
    case dfe::mdRodoviario:
      no->AppendLeaf(ModeloCTe() ? GerarRodo(n.rodo) : GerarRodoOS(n.rodoOS));
      break;
    case dfe::mdAereo:
      no->AppendLeaf(GerarAereo(n.aereo));
      break;
    case dfe::mdAquaviario:
      no->AppendLeaf(GerarAquav(n.aquav));
      break;
    case dfe::mdFerroviario:
      no->AppendLeaf(GerarFerrov(n.ferrov));
      break;
    case dfe::mdDutoviario:
      no->AppendLeaf(GerarDuto(n.duto));
      break;
    case dfe::mdMultimodal:
      no->AppendLeaf(GerarMultimodal(n.multimodal));
      break;
  }
  return no;
}

TNoXml TCTeXmlWriter::GerarInfModalSimp() {
  TNoXml no = CriarElemento("infModal");
  no->SetAttribute("versaoModal", VersaoModal());
  const TinfModal& m = cte_.infModal;
  switch (cte_.ide.modal) {
    case dfe::mdRodoviario:
      no->AppendLeaf(GerarRodo(m.rodo));
      break;
    case dfe::mdAereo:
      no->AppendLeaf(GerarAereo(m.aereo));
      break;
    case dfe::mdAquaviario:
      no->AppendLeaf(GerarAquav(m.aquav));
      break;
    default:
      break;  // the simplified CT-e has no other modal group
  }
  return no;
}

// ---- Road --------------------------------------------------------------------------------------

TNoXml TCTeXmlWriter::GerarRodo(const TRodo& rodo) {
  const auto nivel = AbrirNivel("rodo");
  TNoXml no = CriarElemento("rodo");
  const char* descRNTRC = "Registro Nacional de Transportadores Rodoviários de Carga";
  if (rodo.RNTRC == "ISENTO")
    Campo(*no, dfe::tcStr, "#02", "RNTRC", 6, 6, 1, rodo.RNTRC, descRNTRC);
  else
    Campo(*no, dfe::tcStr, "#02", "RNTRC", 8, 8, 1, rtl::OnlyNumber(rodo.RNTRC), descRNTRC);
  const bool v200 = versaoDF_ == ve200;
  if (v200) {
    Campo(*no, dfe::tcDat, "#03", "dPrev", 10, 10, 1, rodo.dPrev, "Data prevista de entrega");
    Campo(*no, dfe::tcStr, "#04", "lota", 1, 1, 1, TpLotacaoToStr(rodo.lota),
          "Indicador de lotação");
    Campo(*no, dfe::tcStr, "#05", "CIOT", 12, 12, 0, rodo.CIOT,
          "Código Identificador da Operação de Transporte");
  }
  AnexarNos(*no, GerarOcc(rodo.occ));
  if (v200) {
    // The vehicles and drivers a document carries are written whatever its load indicator.
    AnexarNos(*no, GerarValePed(rodo.valePed));
    AnexarNos(*no, GerarVeic(rodo.veic));
    AnexarNos(*no, GerarLacRodo(rodo.lacRodo));
    AnexarNos(*no, GerarMoto(rodo.moto));
  }
  return no;
}

TNosXml TCTeXmlWriter::GerarOcc(const TOccCollection& occ) {
  TNosXml nos;
  for (const TOccCollectionItem& o : occ) {
    TNoXml no = CriarElemento("occ");
    Campo(*no, dfe::tcStr, "#07", "serie", 1, 3, 0, o.serie, "Série do Documento Fiscal");
    Campo(*no, dfe::tcInt, "#08", "nOcc", 1, 6, 1, o.nOcc, "Número da Ordem de Coleta");
    Campo(*no, dfe::tcDat, "#09", "dEmi", 10, 10, 1, o.dEmi, "Data de emissão");
    TNoXml emi = CriarElemento("emiOcc");
    emi->AppendLeaf(EscreverCampoCNPJ("#11", o.emiOcc.CNPJ, 1058, true));
    Campo(*emi, dfe::tcStr, "#12", "cInt", 1, 10, 0, o.emiOcc.cInt, "Código interno do emitente");
    Campo(*emi, dfe::tcStr, "#13", "IE", 2, 14, 1, rtl::OnlyNumber(o.emiOcc.IE),
          "Inscrição Estadual");
    if (Opcoes().ValidarInscricoes && !dfe::IEValida(o.emiOcc.IE, o.emiOcc.UF))
      Invalido("#13", "IE", "Inscrição Estadual");
    Campo(*emi, dfe::tcStr, "#14", "UF", 2, 2, 1, o.emiOcc.UF, "Código IBGE da UF");
    if (!dfe::UFValida(o.emiOcc.UF)) Invalido("#14", "UF", "Sigla da UF");
    Campo(*emi, dfe::tcStr, "#15", "fone", 7, 12, 0, rtl::OnlyNumber(o.emiOcc.fone), "Telefone");
    no->AppendLeaf(std::move(emi));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(occ.Count(), 10, "10", "#06", "occ", "Ordens de Coleta associados");
  return nos;
}

TNosXml TCTeXmlWriter::GerarValePed(const TValePedCollection& valePed) {
  TNosXml nos;
  for (const TValePedCollectionItem& v : valePed) {
    TNoXml no = CriarElemento("valePed");
    Campo(*no, dfe::tcStr, "#17", "CNPJForn", 14, 14, 1, v.CNPJForn, "CNPJ(MF)");
    Campo(*no, dfe::tcStr, "#18", "nCompra", 1, 20, 1, v.nCompra, "Número do Comprovante de Compra");
    Campo(*no, dfe::tcStr, "#19", "CNPJPg", 14, 14, 0, v.CNPJPg, "CNPJ(MF)");
    Campo(*no, dfe::tcDe2, "#20", "vValePed", 1, 15, 1, v.vValePed, "Valor do Vale-Pedagio");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(valePed.Count(), 990, "990", "#16", "valePed", "Valor do Vale-Pedagio");
  return nos;
}

TNosXml TCTeXmlWriter::GerarVeic(const TVeicCollection& veic) {
  TNosXml nos;
  for (const TVeicCollectionItem& v : veic) {
    TNoXml no = CriarElemento("veic");
    Campo(*no, dfe::tcStr, "#22", "cInt", 1, 10, 0, v.cInt, "Código interno do Veículo");
    Campo(*no, dfe::tcStr, "#23", "RENAVAM", 9, 11, 1, v.RENAVAM, "RENAVAM");
    Campo(*no, dfe::tcStr, "#24", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
    Campo(*no, dfe::tcInt, "#25", "tara", 1, 6, 1, v.tara, "Tara em KG");
    Campo(*no, dfe::tcInt, "#26", "capKG", 1, 6, 1, v.capKG, "Capacidade em KG");
    Campo(*no, dfe::tcInt, "#27", "capM3", 1, 3, 1, v.capM3, "Capacidade em M3");
    Campo(*no, dfe::tcStr, "#28", "tpProp", 1, 1, 1, TpPropriedadeToStr(v.tpProp),
          "Tipo de Proprietário");
    Campo(*no, dfe::tcStr, "#29", "tpVeic", 1, 1, 1, TpVeiculoToStr(v.tpVeic), "Tipo de Veículo");
    Campo(*no, dfe::tcStr, "#30", "tpRod", 2, 2, 1, dfe::TipoRodadoToStr(v.tpRod), "Tipo de Rodado");
    Campo(*no, dfe::tcStr, "#31", "tpCar", 2, 2, 1, dfe::TipoCarroceriaToStr(v.tpCar),
          "Tipo de Carroceria");
    Campo(*no, dfe::tcStr, "#32", "UF", 2, 2, 1, v.UF, "Código IBGE da UF");
    if (!dfe::UFValida(v.UF)) Invalido("#32", "UF", "Sigla da UF");
    no->AppendLeaf(GerarPropRodo(v.Prop));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(veic.Count(), 4, "4", "#21", "veic", "Veiculos");
  return nos;
}

TNoXml TCTeXmlWriter::GerarPropRodo(const TProp& p) {
  if (VazioWriterModais(p.CNPJCPF) && VazioWriterModais(p.RNTRC) && VazioWriterModais(p.xNome)) return nullptr;
  TNoXml no = CriarElemento("prop");
  no->AppendLeaf(EscreverCampoCNPJCPF("#34", "#35", p.CNPJCPF, 1, true));
  const char* descRNTRC = "Registro Nacional de Transportadores Rodoviários de Carga";
  if (p.RNTRC == "ISENTO")
    Campo(*no, dfe::tcStr, "#36", "RNTRC", 6, 6, 1, p.RNTRC, descRNTRC);
  else
    Campo(*no, dfe::tcStr, "#36", "RNTRC", 8, 8, 1, rtl::OnlyNumber(p.RNTRC), descRNTRC);
  Campo(*no, dfe::tcStr, "#37", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
  no->AppendLeaf(GerarIE(p.IE, p.UF));
  Campo(*no, dfe::tcStr, "#39", "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
  if (!dfe::UFValida(p.UF)) Invalido("#39", "UF", "Sigla da UF");
  Campo(*no, dfe::tcStr, "#40", "tpProp", 1, 1, 1, dfe::TpPropToStr(p.tpProp),
        "Tipo de Proprietário");
  return no;
}

TNosXml TCTeXmlWriter::GerarLacRodo(const TLacreCollection& lacRodo) {
  TNosXml nos = GerarLacres(lacRodo, "lacRodo", "#42");
  AlertarOcorrencias(lacRodo.Count(), 990, "990", "#41", "lacRodo", "Grupo de lacres");
  return nos;
}

TNosXml TCTeXmlWriter::GerarMoto(const TMotoCollection& moto) {
  TNosXml nos;
  for (const TMotoCollectionItem& m : moto) {
    TNoXml no = CriarElemento("moto");
    Campo(*no, dfe::tcStr, "#44", "xNome", 2, 60, 1, m.xNome, "Razão social ou Nome");
    Campo(*no, dfe::tcStr, "#45", "CPF", 11, 11, 1, m.CPF, "CPF");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(moto.Count(), 990, "990", "#43", "moto", "Informações do(s) Motorista(s)");
  return nos;
}

// ---- Road of the CT-e OS -----------------------------------------------------------------------

TNoXml TCTeXmlWriter::GerarRodoOS(const TRodoOS& r) {
  const auto nivel = AbrirNivel("rodoOS");
  TNoXml no = CriarElemento("rodoOS");
  if (!r.TAF.empty())
    Campo(*no, dfe::tcStr, "#02", "TAF", 12, 12, 1, r.TAF, "Termo de Autorização de Fretamento");
  else
    Campo(*no, dfe::tcStr, "#03", "NroRegEstadual", 25, 25, 1, r.NroRegEstadual,
          "Número do Registro Estadual");
  if (!VazioWriterModais(r.veic.placa)) no->AppendLeaf(GerarVeicOS(r.veic));
  if (cte_.ide.tpServ == tsTranspPessoas && r.infFretamento.tpFretamento != tfNenhum)
    no->AppendLeaf(GerarInfFretamento(r.infFretamento));
  return no;
}

TNoXml TCTeXmlWriter::GerarVeicOS(const TVeicOS& v) {
  TNoXml no = CriarElemento("veic");
  Campo(*no, dfe::tcStr, "#05", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
  Campo(*no, dfe::tcStr, "#06", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
  if (!VazioWriterModais(v.prop.CNPJCPF) || !VazioWriterModais(v.prop.xNome)) no->AppendLeaf(GerarPropOS(v.prop));
  Campo(*no, dfe::tcStr, "#16", "UF", 2, 2, 0, v.UF, "Código IBGE da UF");
  if (!v.UF.empty() && !dfe::UFValida(v.UF)) Invalido("#16", "UF", "Sigla da UF");
  return no;
}

TNoXml TCTeXmlWriter::GerarPropOS(const TPropOS& p) {
  TNoXml no = CriarElemento("prop");
  no->AppendLeaf(EscreverCampoCNPJCPF("#08", "#09", p.CNPJCPF, 1, true));
  if (!p.TAF.empty())
    Campo(*no, dfe::tcStr, "#10", "TAF", 12, 12, 1, p.TAF, "Termo de Autorização de Fretamento");
  else
    Campo(*no, dfe::tcStr, "#11", "NroRegEstadual", 25, 25, 1, p.NroRegEstadual,
          "Número do Registro Estadual");
  Campo(*no, dfe::tcStr, "#12", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
  no->AppendLeaf(GerarIE(p.IE, p.UF));
  Campo(*no, dfe::tcStr, "#14", "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
  if (!dfe::UFValida(p.UF)) Invalido("#14", "UF", "Sigla da UF");
  Campo(*no, dfe::tcStr, "#15", "tpProp", 1, 1, 1, dfe::TpPropToStr(p.tpProp),
        "Tipo de Proprietário");
  return no;
}

TNoXml TCTeXmlWriter::GerarInfFretamento(const TinfFretamento& f) {
  TNoXml no = CriarElemento("infFretamento");
  Campo(*no, dfe::tcStr, "#18", "tpFretamento", 1, 1, 1, TpFretamentoToStr(f.tpFretamento),
        "Tipo de Fretamento");
  if (f.tpFretamento == tfEventual)
    Campo(*no, dfe::tcStr, "#19", "dhViagem", 25, 25, 0, DataHoraComFuso(f.dhViagem, f.dhViagemFuso),
          "Data / Hora da Viagem");
  return no;
}

// ---- Air ---------------------------------------------------------------------------------------

TNoXml TCTeXmlWriter::GerarAereo(const TAereo& a) {
  const auto nivel = AbrirNivel("aereo");
  TNoXml no = CriarElemento("aereo");
  Campo(*no, dfe::tcInt, "#02", "nMinu", 9, 9, 0, a.nMinu, "Número da Minuta");
  Campo(*no, dfe::tcStr, "#03", "nOCA", 11, 11, 0, a.nOCA,
        "Número Operacional do Conhecimento Aéreo");
  Campo(*no, dfe::tcDat, "#04", "dPrevAereo", 10, 10, 0, a.dPrevAereo, "Data prevista de entrega");
  if (versaoDF_ == ve200) {
    Campo(*no, dfe::tcStr, "#05", "xLAgEmi", 1, 20, 0, a.xLAgEmi, "Identificação do Emissor");
    Campo(*no, dfe::tcStr, "#06", "IdT", 1, 14, 0, a.IdT, "Identificação Interna do Tomador");
    no->AppendLeaf(GerarTarifa(a.tarifa));
    no->AppendLeaf(GerarNatCarga(a.natCarga));
  } else {
    no->AppendLeaf(GerarNatCarga(a.natCarga));
    no->AppendLeaf(GerarTarifa(a.tarifa));
    AnexarNos(*no, GerarPeri(a.peri));
  }
  return no;
}

TNoXml TCTeXmlWriter::GerarNatCarga(const TNatCarga& n) {
  const bool v200 = versaoDF_ == ve200;
  if (VazioWriterModais(n.xDime) && n.cinfManu.Count() == 0 && !(v200 && !VazioWriterModais(n.cIMP))) return nullptr;
  TNoXml no = CriarElemento("natCarga");
  Campo(*no, dfe::tcStr, "#12", "xDime", 5, 14, 0, n.xDime, "Dimensão");
  for (const TpInfManuCollectionItem& item : n.cinfManu)
    Campo(*no, dfe::tcStr, "#13", "cInfManu", 1, 2, 0, InfManuToStr(item.nInfManu),
          "Informações de Manuseio");
  if (v200) Campo(*no, dfe::tcStr, "#14", "cIMP", 3, 3, 1, n.cIMP, "Carga Especial");
  return no;
}

TNoXml TCTeXmlWriter::GerarTarifa(const TTarifa& t) {
  TNoXml no = CriarElemento("tarifa");
  Campo(*no, dfe::tcStr, "#08", "CL", 1, 2, 1, t.CL, "Classe");
  Campo(*no, dfe::tcStr, "#09", "cTar", 1, 4, 0, t.cTar, "Código da Tarifa");
  Campo(*no, dfe::tcDe2, "#10", "vTar", 1, 15, 1, t.vTar, "Valor da Tarifa");
  return no;
}

// ---- Waterway ----------------------------------------------------------------------------------

TNoXml TCTeXmlWriter::GerarAquav(const TAquav& a) {
  const auto nivel = AbrirNivel("aquav");
  TNoXml no = CriarElemento("aquav");
  const bool v200 = versaoDF_ == ve200;
  Campo(*no, dfe::tcDe2, "#02", "vPrest", 1, 15, 1, a.vPrest, "Valor da prestação BC do AFRMM");
  Campo(*no, dfe::tcDe2, "#03", "vAFRMM", 1, 15, 1, a.vAFRMM, "Valor da AFRMM");
  if (v200) {
    Campo(*no, dfe::tcStr, "#04", "nBooking", 1, 10, 0, a.nBooking, "Número do Booking");
    Campo(*no, dfe::tcStr, "#05", "nCtrl", 1, 10, 0, a.nCtrl, "Número de Controle");
  }
  Campo(*no, dfe::tcStr, "#06", "xNavio", 1, 60, 1, a.xNavio, "Identificação do Navio");
  for (const TBalsaCollectionItem& b : a.balsa) {
    TNoXml balsa = CriarElemento("balsa");
    Campo(*balsa, dfe::tcStr, "#08", "xBalsa", 1, 60, 1, b.xBalsa, "Identificador da Balsa");
    no->AppendLeaf(std::move(balsa));
  }
  AlertarOcorrencias(a.balsa.Count(), 3, "3", "#07", "balsa", "Identificador da Balsa");
  Campo(*no, dfe::tcStr, "#09", "nViag", 1, 10, 0, a.nViag, "Número da Viagem");
  Campo(*no, dfe::tcStr, "#10", "direc", 1, 1, 1, TpDirecaoToStr(a.direc), "Direção");
  const std::string tpNav = dfe::TipoNavegacaoToStr(a.tpNav);
  if (v200) {
    Campo(*no, dfe::tcStr, "#11", "prtEmb", 1, 60, 0, a.prtEmb, "Porto de Embarque");
    Campo(*no, dfe::tcStr, "#12", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
    Campo(*no, dfe::tcStr, "#13", "prtDest", 1, 60, 0, a.prtDest, "Porto de Destino");
    Campo(*no, dfe::tcStr, "#14", "tpNav", 1, 1, 1, tpNav, "Tipo de Navegação");
  }
  Campo(*no, dfe::tcStr, "#15", "irin", 1, 10, 1, a.irin,
        "Irin do navio sempre deverá ser informado");
  AnexarNos(*no, GerarDetCont(a.detCont));
  if (!v200) Campo(*no, dfe::tcStr, "#28", "tpNav", 1, 1, 0, tpNav, "Tipo de Navegação");
  return no;
}

TNosXml TCTeXmlWriter::GerarDetCont(const TdetContCollection& detCont) {
  TNosXml nos;
  for (const TdetContCollectionItem& c : detCont) {
    TNoXml no = CriarElemento("detCont");
    Campo(*no, dfe::tcStr, "#17", "nCont", 1, 20, 1, c.nCont, "Identificação do Container");
    AnexarNos(*no, GerarLacres(c.Lacre, "lacre", "#19"));
    AlertarOcorrencias(c.Lacre.Count(), 3, "3", "#18", "lacre", "Número dos Lacres");
    if (c.infDoc.infNF.Count() > 0 || c.infDoc.infNFe.Count() > 0)
      no->AppendLeaf(GerarInfDocAquav(c.infDoc));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(detCont.Count(), 999, "999", "#16", "detCont", "Detalhamento dos Containers");
  return nos;
}

TNoXml TCTeXmlWriter::GerarInfDocAquav(const TInfDocAquav& d) {
  TNoXml no = CriarElemento("infDoc");
  for (const TInfNFAquavCollectionItem& nf : d.infNF) {
    TNoXml e = CriarElemento("infNF");
    Campo(*e, dfe::tcStr, "#22", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal");
    Campo(*e, dfe::tcStr, "#23", "nDoc", 1, 20, 1, rtl::OnlyNumber(nf.nDoc),
          "Número da Nota Fiscal");
    Campo(*e, dfe::tcDe2, "#24", "unidRat", 1, 5, 0, nf.unidRat, "Quantidade Rateada");
    no->AppendLeaf(std::move(e));
  }
  AlertarOcorrencias(d.infNF.Count(), 999, "999", "#21", "infNF", "Informações da Nota Fiscal");
  for (const TInfNFeAquavCollectionItem& nfe : d.infNFe) {
    TNoXml e = CriarElemento("infNFe");
    CampoChave(*e, "#26", "chave", 1, nfe.chave, "Chave de acesso das NF-e referenciadas", "#26",
               "Chave de acesso das NF-e referenciadas");
    Campo(*e, dfe::tcDe2, "#27", "unidRat", 1, 5, 0, nfe.unidRat, "Quantidade Rateada");
    no->AppendLeaf(std::move(e));
  }
  AlertarOcorrencias(d.infNFe.Count(), 999, "999", "#25", "infNFe", "Informações da Nota Fiscal");
  return no;
}

// ---- Rail --------------------------------------------------------------------------------------

TNoXml TCTeXmlWriter::GerarFerrov(const TFerrov& f) {
  const auto nivel = AbrirNivel("ferrov");
  TNoXml no = CriarElemento("ferrov");
  Campo(*no, dfe::tcStr, "#02", "tpTraf", 1, 1, 1, TpTrafegoToStr(f.tpTraf), "Tipo de Tráfego");
  if (f.tpTraf == ttMutuo) no->AppendLeaf(GerarTrafMut(f));
  Campo(*no, dfe::tcStr, "#22", "fluxo", 1, 10, 1, f.fluxo, "Fluxo Ferroviário");
  if (versaoDF_ == ve200) {
    Campo(*no, dfe::tcStr, "#07", "idTrem", 1, 7, 0, f.idTrem, "Identificação do Trem");
    Campo(*no, dfe::tcDe2, "#08", "vFrete", 1, 15, 0, f.vFrete, "Valor Total do Frete");
    AnexarNos(*no, GerarFerroEnv(f.ferroEnv));
    AnexarNos(*no, GerarDetVag(f.detVag));
  }
  return no;
}

TNoXml TCTeXmlWriter::GerarTrafMut(const TFerrov& f) {
  const TTrafMut& t = f.trafMut;
  TNoXml no = CriarElemento("trafMut");
  Campo(*no, dfe::tcStr, "#04", "respFat", 1, 1, 1, TpTrafegoMutuoToStr(t.respFat),
        "Responsável pelo Faturamento");
  Campo(*no, dfe::tcStr, "#05", "ferrEmi", 1, 1, 1, TpTrafegoMutuoToStr(t.ferrEmi),
        "Ferrovia Emitente do CTe");
  if (Desde300()) {
    Campo(*no, dfe::tcDe2, "#06", "vFrete", 1, 15, 0, t.vFrete, "Valor Total do Frete");
    CampoChave(*no, "#07", "chCTeFerroOrigem", 0, t.chCTeFerroOrigem, "Chave do DFe", "#07",
               "Chave do DFe");
    AnexarNos(*no, GerarFerroEnv(f.ferroEnv));
  }
  return no;
}

TNosXml TCTeXmlWriter::GerarFerroEnv(const TFerroEnvCollection& ferroEnv) {
  TNosXml nos;
  for (const TFerroEnvCollectionItem& fe : ferroEnv) {
    if (VazioWriterModais(fe.CNPJ) && VazioWriterModais(fe.xNome)) continue;
    TNoXml no = CriarElemento("ferroEnv");
    no->AppendLeaf(EscreverCampoCNPJ("#10", fe.CNPJ, 1058, true));
    Campo(*no, dfe::tcStr, "#11", "cInt", 1, 10, 0, fe.cInt, "Código interno da Ferrovia envolvida");
    if (!VazioWriterModais(fe.IE)) {
      Campo(*no, dfe::tcStr, "#12", "IE", 2, 14, 1, fe.IE, "Inscrição Estadual");
      if (Opcoes().ValidarInscricoes && !dfe::IEValida(fe.IE, fe.enderFerro.UF))
        Invalido("#12", "IE", "Inscrição Estadual");
    }
    Campo(*no, dfe::tcStr, "#13", "xNome", 2, 60, 1, fe.xNome, "Razão social ou Nome");
    no->AppendLeaf(GerarEnderFerro(fe.enderFerro));
    nos.push_back(std::move(no));
  }
  return nos;
}

TNoXml TCTeXmlWriter::GerarEnderFerro(const TEnderFerro& e) {
  int cMun = e.cMun;
  std::string xMun = e.xMun;
  std::string UF = e.UF;
  AjustarMunicipioUF(cMun, xMun, UF, 1058);
  TNoXml no = CriarElemento("enderFerro");
  Campo(*no, dfe::tcStr, "C05", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
  Campo(*no, dfe::tcStr, "C06", "nro", 1, 60, 1,
        dfe::AjustarNumeroEndereco(Opcoes().AjustarTagNro, e.nro), "Número do Logradouro");
  Campo(*no, dfe::tcStr, "C07", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
  Campo(*no, dfe::tcStr, "C08", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
  Campo(*no, dfe::tcInt, "C09", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
  if (!dfe::CodigoMunicipioValido(cMun)) Invalido("C09", "cMun", "Código IBGE do município");
  Campo(*no, dfe::tcStr, "C10", "xMun", 2, 60, 1, xMun, "Nome do município");
  Campo(*no, dfe::tcInt, "C12", "CEP", 8, 8, 1, e.CEP, "CEP");
  Campo(*no, dfe::tcStr, "C11", "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!dfe::UFValida(UF)) Invalido("C11", "UF", "Sigla da UF");
  return no;
}

TNosXml TCTeXmlWriter::GerarDetVag(const TDetVagCollection& detVag) {
  TNosXml nos;
  for (const TDetVagCollectionItem& v : detVag) {
    TNoXml no = CriarElemento("detVag");
    Campo(*no, dfe::tcInt, "#24", "nVag", 8, 8, 1, v.nVag, "Identificação do vagão");
    Campo(*no, dfe::tcDe2, "#25", "cap", 1, 5, 0, v.cap, "Capacidade em Toneladas");
    Campo(*no, dfe::tcStr, "#26", "tpVag", 3, 3, 0, v.tpVag, "Tipo de Vagão");
    Campo(*no, dfe::tcDe2, "#27", "pesoR", 1, 5, 1, v.pesoR, "Peso Real em Toneladas");
    Campo(*no, dfe::tcDe2, "#28", "pesoBC", 1, 5, 1, v.pesoBC,
          "Peso Base de Calculo de Frete em Toneladas");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(detVag.Count(), 990, "990", "#23", "detVag", "Identificação do vagão");
  return nos;
}

// ---- Pipeline and multimodal -------------------------------------------------------------------

TNoXml TCTeXmlWriter::GerarDuto(const TDuto& d) {
  const auto nivel = AbrirNivel("duto");
  TNoXml no = CriarElemento("duto");
  Campo(*no, dfe::tcDe6, "#02", "vTar", 1, 15, 0, d.vTar, "Valor da Tarifa");
  Campo(*no, dfe::tcDat, "#03", "dIni", 10, 10, 1, d.dIni, "Data inicial");
  Campo(*no, dfe::tcDat, "#04", "dFim", 10, 10, 1, d.dFim, "Data final");
  Campo(*no, dfe::tcStr, "#05", "classDuto", 1, 1, 0, ClassDutoToStr(d.classDuto),
        "Classificação do Dutoviário");
  Campo(*no, dfe::tcStr, "#06", "tpContratacao", 1, 1, 0, TpContratacaoToStr(d.tpContratacao),
        "Tipo de contratação do serviço de transporte (apenas para gasoduto)");
  Campo(*no, dfe::tcStr, "#07", "codPontoEntrada", 2, 20, 0, d.codPontoEntrada,
        "Código do Ponto de Entrada");
  Campo(*no, dfe::tcStr, "#08", "codPontoSaida", 2, 20, 0, d.codPontoSaida,
        "Código do Ponto de Saída");
  Campo(*no, dfe::tcStr, "#09", "nContrato", 2, 20, 0, d.nContrato,
        "Número do Contrato de Capacidade");
  return no;
}

TNoXml TCTeXmlWriter::GerarMultimodal(const TMultimodal& m) {
  const auto nivel = AbrirNivel("multimodal");
  TNoXml no = CriarElemento("multimodal");
  Campo(*no, dfe::tcStr, "#02", "COTM", 1, 255, 1, m.COTM,
        "Número do Certificado do Operador de Transporte Multimodal");
  Campo(*no, dfe::tcStr, "#03", "indNegociavel", 1, 1, 1, IndNegociavelToStr(m.indNegociavel),
        "Indicador Negociável");
  if (Desde300() && !m.xSeg.empty()) {
    TNoXml seg = CriarElemento("seg");
    TNoXml infSeg = CriarElemento("infSeg");
    Campo(*infSeg, dfe::tcStr, "#06", "xSeg", 1, 30, 0, m.xSeg, "Nome da Seguradora");
    infSeg->AppendLeaf(EscreverCampoCNPJ("#07", m.CNPJ, 1058, true));
    seg->AppendLeaf(std::move(infSeg));
    Campo(*seg, dfe::tcStr, "#08", "nApol", 1, 20, 0, m.nApol, "Número da Apólice");
    Campo(*seg, dfe::tcStr, "#09", "nAver", 1, 20, 0, m.nAver, "Número da Averbação");
    no->AppendLeaf(std::move(seg));
  }
  return no;
}

}  // namespace cte
