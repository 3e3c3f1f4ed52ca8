// The modal groups (rodo, aereo, aquav, ferrov) and the documents carried (infDoc).
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer_internal.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

using dfe::TRUViXmlNode;
using namespace escrita;

// ---- Road ------------------------------------------------------------------------------------

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_rodo() {
  const auto nivel = AbrirNivel("rodo");
  const Trodo& rodo = mdfe_.rodo;
  TNo no = CriarElemento("rodo");
  TRUViXmlNode& g = *no;
  if (V3()) {
    const TinfANTT& antt = rodo.infANTT;
    if (!antt.RNTRC.empty() || antt.infCIOT.Count() > 0 || antt.valePed.disp.Count() > 0 ||
        antt.infContratante.Count() > 0 || antt.infPag.Count() > 0)
      g.AppendChild(Gerar_infANTT());
  } else {
    C(g, dfe::tcStr, "#02", "RNTRC", 8, 8, 0, rtl::OnlyNumber(rodo.RNTRC),
      "Registro Nacional de Transportadores Rodoviários de Carga");
    C(g, dfe::tcStr, "#03", "CIOT", 12, 12, 0, rodo.CIOT,
      "Código Identificador da Operação de Transporte");
  }
  g.AppendChild(Gerar_veicTracao());
  Gerar_veicReboque(g);
  if (!V3()) g.AppendChild(Gerar_valePed(rodo.valePed, false));
  C(g, dfe::tcStr, "#45", "codAgPorto", 1, 16, 0, rodo.codAgPorto, "Código de Agendamento no Porto");
  if (V3()) {
    for (const TlacresCollectionItem& lacre : rodo.lacRodo) {
      TNo l = CriarElemento("lacRodo");
      C(*l, dfe::tcStr, "#58", "nLacre", 1, 20, 1, lacre.nLacre, "Número dos Lacres");
      g.AppendChild(std::move(l));
    }
    Ocorrencias(rodo.lacRodo.Count(), 990, "#57", "lacRodo");
  }
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_infANTT() {
  const auto nivel = AbrirNivel("infANTT");
  const TinfANTT& antt = mdfe_.rodo.infANTT;
  TNo no = CriarElemento("infANTT");
  TRUViXmlNode& g = *no;
  C(g, dfe::tcStr, "#02", "RNTRC", 8, 8, 0, rtl::OnlyNumber(antt.RNTRC),
    "Registro Nacional de Transportadores Rodoviários de Carga");
  for (const TinfCIOTCollectionItem& ciot : antt.infCIOT) {
    TNo c = CriarElemento("infCIOT");
    C(*c, dfe::tcStr, "#05", "CIOT", 12, 12, 0, ciot.CIOT,
      "Código Identificador da Operação de Transporte");
    c->AppendChild(EscreverCampoCNPJCPF("#06", "#07", ciot.CNPJCPF, 1, true));
    g.AppendChild(std::move(c));
  }
  Ocorrencias(antt.infCIOT.Count(), 990, "#04", "infCIOT");
  g.AppendChild(Gerar_valePed(antt.valePed, true));
  for (const TinfContratanteCollectionItem& ct : antt.infContratante) {
    TNo c = CriarElemento("infContratante");
    C(*c, dfe::tcStr, "#25", "xNome", 2, 60, 0, ct.xNome, "Razão social ou Nome");
    if (!ct.idEstrangeiro.empty())
      C(*c, dfe::tcStr, "#26", "idEstrangeiro", 2, 20, 0, ct.idEstrangeiro,
        "Identificação do Estrangeiro");
    else
      c->AppendChild(EscreverCampoCNPJCPF("#26", "#26a", ct.CNPJCPF, 1, true));
    if (!ct.infContrato.NroContrato.empty() && ct.infContrato.vContratoGlobal != 0) {
      TNo k = CriarElemento("infContrato");
      C(*k, dfe::tcStr, "#23", "NroContrato", 1, 20, 1, ct.infContrato.NroContrato,
        "Numero do Contrato do Transportador");
      C(*k, dfe::tcDe2, "#24", "vContratoGlobal", 1, 15, 1, ct.infContrato.vContratoGlobal,
        "Valor Global do Contrato");
      c->AppendChild(std::move(k));
    }
    g.AppendChild(std::move(c));
  }
  Ocorrencias(antt.infContratante.Count(), 990, "#15", "infContratante");
  Gerar_infPag(g);
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_valePed(const TvalePed& valePed, bool v3) {
  // The element is there when any voucher list holds an item (or a category is set), but it
  // lists only the layout's own list: a voucher kept in the other layout's list leaves it
  // empty, which the schema refuses, so that mistake shows at validation.
  const Trodo& rodo = mdfe_.rodo;
  if (rodo.valePed.disp.Count() == 0 && rodo.infANTT.valePed.disp.Count() == 0 &&
      rodo.infANTT.valePed.categCombVeic == tcNenhum)
    return nullptr;
  const auto nivel = AbrirNivel("valePed");
  TNo no = CriarElemento("valePed");
  for (const TdispCollectionItem& d : valePed.disp) {
    TNo disp = CriarElemento("disp");
    C(*disp, dfe::tcStr, "#25", "CNPJForn", 14, 14, 1, d.CNPJForn,
      "CNPJ da empresa fornecedora do Vale-Pedágio");
    if (!v3 || d.CNPJPg.size() == 14)
      C(*disp, dfe::tcStr, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg,
        "CNPJ do responsável pelo pagamento do Vale-Pedágio");
    else
      C(*disp, dfe::tcStr, "#26", "CPFPg", 11, 11, 0, d.CNPJPg);
    C(*disp, dfe::tcStr, "#27", "nCompra", 1, 20, 0, d.nCompra, "Número do comprovante de compra");
    if (v3) {
      C(*disp, dfe::tcDe2, "#28", "vValePed", 1, 15, 1, d.vValePed, "Valor do Vale-Pedagio");
      C(*disp, dfe::tcStr, "#27", "tpValePed", 1, 2, 0, tpValePedToStr(d.tpValePed),
        "Tipo de Vale Pedágio");
    }
    no->AppendChild(std::move(disp));
  }
  Ocorrencias(valePed.disp.Count(), 990, "#24", "disp");
  if (v3)
    C(*no, dfe::tcStr, "#02", "categCombVeic", 1, 2, 0, categCombVeicToStr(valePed.categCombVeic),
      "Categoria de Combinação Veicular");
  return no;
}

void TMDFeXmlWriter::Gerar_infPag(TRUViXmlNode& pai) {
  const TinfPagCollection& pags = mdfe_.rodo.infANTT.infPag;
  for (const TinfPagCollectionItem& p : pags) {
    const auto nivel = AbrirNivel("infPag");
    TNo no = CriarElemento("infPag");
    TRUViXmlNode& g = *no;
    C(g, dfe::tcStr, "#25", "xNome", 2, 60, 0, p.xNome, "Razão social ou Nome");
    if (!p.idEstrangeiro.empty())
      C(g, dfe::tcStr, "#25", "idEstrangeiro", 2, 20, 0, p.idEstrangeiro,
        "Identificação do Estrangeiro");
    else
      g.AppendChild(EscreverCampoCNPJCPF("#25", "#25", p.CNPJCPF, 1, true));
    for (const TCompCollectionItem& c : p.Comp) {
      TNo comp = CriarElemento("Comp");
      C(*comp, dfe::tcStr, "#25", "tpComp", 2, 2, 1, CompToStr(c.tpComp),
        "Tipo de Componente de Pagamento do Frete");
      C(*comp, dfe::tcDe2, "#25", "vComp", 1, 15, 1, c.vComp,
        "Valor do Componente de Pagamento do Frete");
      C(*comp, dfe::tcStr, "#25", "xComp", 2, 60, 0, c.xComp,
        "Descrição do Componente de Pagamento do Frete (Outros)");
      g.AppendChild(std::move(comp));
    }
    Ocorrencias(p.Comp.Count(), 990, "#15", "Comp");
    C(g, dfe::tcDe2, "#25", "vContrato", 1, 15, 1, p.vContrato, "Valor do Contrato");
    C(g, dfe::tcStr, "#25", "indAltoDesemp", 1, 1, 0, IndicadorMDFeToStr(p.indAltoDesemp));
    C(g, dfe::tcStr, "#25", "indPag", 1, 1, 1, IndPagToStr(p.indPag),
      "Indicador da forma de pagamento");
    C(g, dfe::tcDe2, "#25", "vAdiant", 1, 15, 0, p.vAdiant, "Valor do Adiantamento");
    if (p.indAntecipaAdiant == dfe::tiSim)
      C(g, dfe::tcStr, "#25", "indAntecipaAdiant", 1, 1, 1, "1");
    if (p.indPag == ipPrazo) {
      for (const TInfPrazoCollectionItem& pz : p.infPrazo) {
        TNo prazo = CriarElemento("infPrazo");
        C(*prazo, dfe::tcStr, "#25", "nParcela", 3, 3, 1, rtl::FormatFloat("000", pz.nParcela),
          "Numero da Parcela");
        C(*prazo, dfe::tcDat, "#25", "dVenc", 10, 10, 1, pz.dVenc, "Data de vencimento");
        C(*prazo, dfe::tcDe2, "#25", "vParcela", 1, 15, 1, pz.vParcela, "Valor da Parcela");
        g.AppendChild(std::move(prazo));
      }
      Ocorrencias(p.infPrazo.Count(), 990, "#15", "infPrazo");
    }
    C(g, dfe::tcStr, "#25", "tpAntecip", 1, 1, 0, tpAntecipToStr(p.tpAntecip),
      "Tipo de Permissão de Antecipação das parcelas");
    TNo banc = CriarElemento("infBanc");
    const TinfBanc& b = p.infBanc;
    if (!b.PIX.empty()) {
      C(*banc, dfe::tcStr, "#", "PIX", 2, 60, 1, b.PIX, "Chave PIX");
    } else if (!b.CNPJIPEF.empty()) {
      C(*banc, dfe::tcStr, "#", "CNPJIPEF", 14, 14, 1, b.CNPJIPEF,
        "CNPJ da Instituição de pagamento Eletrônico do Frete");
    } else {
      C(*banc, dfe::tcStr, "#", "codBanco", 3, 5, 1, b.codBanco, "Código do Banco");
      C(*banc, dfe::tcStr, "#", "codAgencia", 1, 10, 1, b.codAgencia, "Código da Agência");
    }
    g.AppendChild(std::move(banc));
    pai.AppendChild(std::move(no));
  }
  Ocorrencias(pags.Count(), 990, "#15", "infPag");
}

void TMDFeXmlWriter::CampoUFVeiculo(TRUViXmlNode& grupo, const std::string& uf) {
  C(grupo, dfe::tcStr, "#23", "UF", 2, 2, 0, uf, "Sigla da UF");
  if (!uf.empty() && !dfe::UFValida(uf)) Invalido("#23", "UF", "Sigla da UF");
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_veicTracao() {
  const auto nivel = AbrirNivel("veicTracao");
  const TveicTracao& v = mdfe_.rodo.veicTracao;
  TNo no = CriarElemento("veicTracao");
  TRUViXmlNode& g = *no;
  C(g, dfe::tcStr, "#05", "cInt", 1, 10, 0, v.cInt, "Código interno do veículo");
  C(g, dfe::tcStr, "#06", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
  C(g, dfe::tcStr, "#06a", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
  C(g, dfe::tcInt, "#07", "tara", 1, 6, 1, v.tara, "Tara em KG");
  C(g, dfe::tcInt, "#08", "capKG", 1, 6, 0, v.capKG, "Capacidade em KG");
  C(g, dfe::tcInt, "#09", "capM3", 1, 6, 0, v.capM3, "Capacidade em m3");
  g.AppendChild(Gerar_prop(v.prop));
  for (const TcondutorCollectionItem& cond : v.condutor) {
    TNo c = CriarElemento("condutor");
    C(*c, dfe::tcStr, "#19", "xNome", 2, 60, 1, cond.xNome, "Razão social ou Nome");
    C(*c, dfe::tcStr, "#20", "CPF", 11, 11, 1, cond.CPF, "CPF");
    g.AppendChild(std::move(c));
  }
  Ocorrencias(v.condutor.Count(), 10, "#18", "condutor");
  C(g, dfe::tcStr, "#21", "tpRod", 2, 2, 1, dfe::TipoRodadoToStr(v.tpRod), "Tipo de Rodado");
  C(g, dfe::tcStr, "#22", "tpCar", 2, 2, 1, dfe::TipoCarroceriaToStr(v.tpCar), "Tipo de Carroceria");
  CampoUFVeiculo(g, v.UF);
  return no;
}

void TMDFeXmlWriter::Gerar_veicReboque(TRUViXmlNode& pai) {
  const TveicReboqueCollection& reboques = mdfe_.rodo.veicReboque;
  for (const TveicReboqueCollectionItem& r : reboques) {
    const auto nivel = AbrirNivel("veicReboque");
    TNo no = CriarElemento("veicReboque");
    TRUViXmlNode& g = *no;
    C(g, dfe::tcStr, "#05", "cInt", 1, 10, 0, r.cInt, "Código interno do veículo");
    C(g, dfe::tcStr, "#06", "placa", 1, 7, 1, r.placa, "Placa do Veículo");
    C(g, dfe::tcStr, "#06a", "RENAVAM", 9, 11, 0, r.RENAVAM, "RENAVAM");
    C(g, dfe::tcInt, "#07", "tara", 1, 6, 1, r.tara, "Tara em KG");
    C(g, dfe::tcInt, "#08", "capKG", 1, 6, 1, r.capKG, "Capacidade em KG");
    C(g, dfe::tcInt, "#09", "capM3", 1, 6, 0, r.capM3, "Capacidade em m3");
    g.AppendChild(Gerar_prop(r.prop));
    C(g, dfe::tcStr, "#22", "tpCar", 2, 2, 1, dfe::TipoCarroceriaToStr(r.tpCar),
      "Tipo de Carroceria");
    CampoUFVeiculo(g, r.UF);
    pai.AppendChild(std::move(no));
  }
  Ocorrencias(reboques.Count(), 3, "#15", "veicReboque");
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_prop(const Tprop& prop) {
  if (prop.CNPJCPF.empty() && prop.RNTRC.empty() && prop.xNome.empty()) return nullptr;
  const auto nivel = AbrirNivel("prop");
  TNo no = CriarElemento("prop");
  TRUViXmlNode& g = *no;
  g.AppendChild(EscreverCampoCNPJCPF("#11", "#12", prop.CNPJCPF, 1, true));
  C(g, dfe::tcStr, "#13", "RNTRC", 8, 8, 1, rtl::OnlyNumber(prop.RNTRC),
    "Registro Nacional de Transportadores Rodoviários de Carga");
  C(g, dfe::tcStr, "#14", "xNome", 2, 60, 1, prop.xNome, "Razão social ou Nome");
  // IE and UF go together or not at all: an owner without either (a foreign or unregistered
  // one) gets neither, never two empty elements.
  if (!prop.IE.empty() || !prop.UF.empty()) {
    if (prop.IE == "ISENTO") {
      C(g, dfe::tcStr, "#15", "IE", 0, 14, 1, prop.IE, "Inscrição Estadual");
    } else if (!prop.IE.empty()) {
      C(g, dfe::tcStr, "#15", "IE", 2, 14, 1, rtl::OnlyNumber(prop.IE), "Inscrição Estadual");
    } else {
      C(g, dfe::tcStr, "#15", "IE", 0, 14, 1, "");
    }
    if (Opcoes().ValidarInscricoes && !prop.IE.empty() && !dfe::IEValida(prop.IE, prop.UF))
      Invalido("#15", "IE", "Inscrição Estadual");
    C(g, dfe::tcStr, "#16", "UF", 2, 2, 1, prop.UF, "Sigla da UF");
    if (!dfe::UFValida(prop.UF)) Invalido("#16", "UF", "Sigla da UF");
  }
  C(g, dfe::tcStr, "#17", "tpProp", 1, 1, 1, dfe::TpPropToStr(prop.tpProp), "Tipo de Proprietário");
  return no;
}

// ---- Air, water, rail -------------------------------------------------------------------------

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_aereo() {
  const auto nivel = AbrirNivel("aereo");
  const Taereo& a = mdfe_.aereo;
  TNo no = CriarElemento("aereo");
  TRUViXmlNode& g = *no;
  C(g, dfe::tcStr, "#02", "nac", 1, 4, 1, a.nac, "Marca da Nacionalidade da Aeronave");
  C(g, dfe::tcStr, "#03", "matr", 1, 6, 1, a.matr, "Marca da Matricula da Aeronave");
  C(g, dfe::tcStr, "#04", "nVoo", 5, 9, 1, a.nVoo, "Número do Vôo");
  C(g, dfe::tcStr, "#05", "cAerEmb", 3, 4, 1, a.cAerEmb, "Aeródromo de Embarque");
  C(g, dfe::tcStr, "#06", "cAerDes", 3, 4, 1, a.cAerDes, "Aeródromo de Destino");
  C(g, dfe::tcDat, "#07", "dVoo", 10, 10, 0, a.dVoo, "Data do Vôo");
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_aquav() {
  const auto nivel = AbrirNivel("aquav");
  const Taquav& a = mdfe_.aquav;
  TNo no = CriarElemento("aquav");
  TRUViXmlNode& g = *no;
  if (!V3()) C(g, dfe::tcStr, "#02", "CNPJAgeNav", 14, 14, 1, a.CNPJAgeNav, "CNPJ da Agência de Navegação");
  if (V3()) C(g, dfe::tcStr, "#03", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado");
  C(g, dfe::tcStr, "#04", "tpEmb", 2, 2, 1, a.tpEmb, "Tipo de Embarcação");
  C(g, dfe::tcStr, "#05", "cEmbar", 1, 10, 1, a.cEmbar, "Código da Embarcação");
  C(g, dfe::tcStr, "#06", "xEmbar", 1, 60, 1, a.xEmbar, "Nome da Embarcação");
  C(g, dfe::tcStr, "#07", "nViag", 1, 10, 1, a.nViagem, "Número da Viagem");
  C(g, dfe::tcStr, "#08", "cPrtEmb", 1, 5, 1, a.cPrtEmb, "Código do Porto de Embarque");
  C(g, dfe::tcStr, "#09", "cPrtDest", 1, 5, 1, a.cPrtDest, "Código do Porto de Destino");
  if (V3()) {
    C(g, dfe::tcStr, "#10", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
    C(g, dfe::tcStr, "#11", "tpNav", 1, 1, 0, dfe::TipoNavegacaoToStr(a.tpNav), "Tipo de Navegação");
  }
  for (const auto& t : a.infTermCarreg) {
    TNo n = CriarElemento("infTermCarreg");
    C(*n, dfe::tcStr, "#13", "cTermCarreg", 1, 8, 1, t.cTermCarreg, "Código do Terminal de Carregamento");
    C(*n, dfe::tcStr, "#14", "xTermCarreg", 1, 60, 1, t.xTermCarreg, "Nome do Terminal de Carregamento");
    g.AppendChild(std::move(n));
  }
  Ocorrencias(a.infTermCarreg.Count(), 5, "#12", "infTermCarreg");
  for (const auto& t : a.infTermDescarreg) {
    TNo n = CriarElemento("infTermDescarreg");
    C(*n, dfe::tcStr, "#16", "cTermDescarreg", 1, 8, 1, t.cTermDescarreg,
      "Código do Terminal de Descarregamento");
    C(*n, dfe::tcStr, "#17", "xTermDescarreg", 1, 60, 1, t.xTermDescarreg,
      "Nome do Terminal de Descarregamento");
    g.AppendChild(std::move(n));
  }
  Ocorrencias(a.infTermDescarreg.Count(), 5, "#15", "infTermDescarreg");
  for (const auto& e : a.infEmbComb) {
    TNo n = CriarElemento("infEmbComb");
    C(*n, dfe::tcStr, "#18", "cEmbComb", 1, 10, 1, e.cEmbComb, "Código da Embarcação do comboio");
    if (V3()) C(*n, dfe::tcStr, "#19", "xBalsa", 1, 60, 1, e.xBalsa, "Identificador da Balsa");
    g.AppendChild(std::move(n));
  }
  Ocorrencias(a.infEmbComb.Count(), 30, "#18", "infEmbComb");
  for (const auto& u : a.infUnidCargaVazia) {
    TNo n = CriarElemento("infUnidCargaVazia");
    C(*n, dfe::tcStr, "#21", "idUnidCargaVazia", 1, 20, 1, u.idUnidCargaVazia,
      "Identificação da Unidade de Carga");
    C(*n, dfe::tcStr, "#22", "tpUnidCargaVazia", 1, 1, 1, dfe::UnidCargaToStr(u.tpUnidCargaVazia),
      "Tipo de Unidade de Carga");
    g.AppendChild(std::move(n));
  }
  Ocorrencias(a.infUnidCargaVazia.Count(), 990, "#20", "infUnidCargaVazia");
  if (V3()) {
    for (const auto& u : a.infUnidTranspVazia) {
      TNo n = CriarElemento("infUnidTranspVazia");
      C(*n, dfe::tcStr, "#24", "idUnidTranspVazia", 1, 20, 1, u.idUnidTranspVazia,
        "Identificação da Unidade de Transporte");
      C(*n, dfe::tcStr, "#25", "tpUnidTranspVazia", 1, 1, 1,
        dfe::UnidTranspToStr(u.tpUnidTranspVazia), "Tipo de Unidade de Transporte");
      g.AppendChild(std::move(n));
    }
    Ocorrencias(a.infUnidTranspVazia.Count(), 990, "#23", "infUnidTranspVazia");
  }
  C(g, dfe::tcStr, "#11", "MMSI", 1, 9, 0, a.MMSI, "Maritime Mobile Service Identify");
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_ferrov() {
  const auto nivel = AbrirNivel("ferrov");
  const Tferrov& f = mdfe_.ferrov;
  TNo no = CriarElemento("ferrov");
  TNo trem = CriarElemento("trem");
  // The official schema's size: a prefix has up to 10 characters.
  C(*trem, dfe::tcStr, "#03", "xPref", 1, 10, 1, f.xPref, "Prefixo do Trem");
  if (f.dhTrem != 0) {
    if (V3())
      C(*trem, dfe::tcStr, "#04", "dhTrem", 25, 25, 0, DataHora(f.dhTrem, &f.dhTremFuso),
        "Data e Hora de liberação do Trem na origem");
    else
      C(*trem, dfe::tcDatHor, "#04", "dhTrem", 19, 19, 0, f.dhTrem,
        "Data e Hora de liberação do Trem na origem");
  }
  C(*trem, dfe::tcStr, "#05", "xOri", 1, 3, 1, f.xOri, "Origem do Trem");
  C(*trem, dfe::tcStr, "#06", "xDest", 1, 3, 1, f.xDest, "Destino do Trem");
  C(*trem, dfe::tcInt, "#07", "qVag", 1, 3, 1, f.qVag, "Quantidade de vagões carregados");
  no->AppendChild(std::move(trem));
  const bool pesos = mdfe_.infMDFe.versao >= 3;
  for (const TvagCollectionItem& v : f.vag) {
    TNo n = CriarElemento("vag");
    if (pesos) {
      C(*n, dfe::tcDe3, "#09", "pesoBC", 1, 7, 1, v.pesoBC, "****");
      C(*n, dfe::tcDe3, "#10", "pesoR", 1, 7, 1, v.pesoR, "****");
      C(*n, dfe::tcStr, "#11", "tpVag", 1, 3, 0, v.tpVag, "****");
    }
    C(*n, dfe::tcStr, "#12", "serie", 3, 3, 1, v.serie, "Número de série");
    C(*n, dfe::tcInt, "#13", "nVag", 1, 8, 1, v.nVag, "Número de Identificação do vagão");
    C(*n, dfe::tcInt, "#14", "nSeq", 1, 3, 0, v.nSeq, "Sequência do vagão na composição");
    C(*n, dfe::tcDe3, "#15", "TU", 1, 7, 1, v.TU, "Tonelada Útil");
    no->AppendChild(std::move(n));
  }
  Ocorrencias(f.vag.Count(), 990, "#08", "vag");
  return no;
}

// ---- Documents carried -------------------------------------------------------------------------

void TMDFeXmlWriter::CampoChave(TRUViXmlNode& grupo, const std::string& id,
                                const std::string& tag, const std::string& chave,
                                const std::string& descricao) {
  const std::string valor = dfe::ChaveSemPrefixo(chave);
  C(grupo, dfe::tcStr, id, tag, 44, 44, 1, valor, descricao);
  // The stored text is what the check sees, so a prefixed key is reported.
  if (!valor.empty() && (chave != valor || !dfe::ChaveAcessoValida(chave)))
    Invalido(id, tag, descricao);
}

void TMDFeXmlWriter::Gerar_infUnidTransp(TRUViXmlNode& pai,
                                         const TLista<TinfUnidTranspCollectionItem>& unidades) {
  for (const TinfUnidTranspCollectionItem& u : unidades) {
    TNo n = CriarElemento("infUnidTransp");
    C(*n, dfe::tcStr, "#052", "tpUnidTransp", 1, 1, 1, dfe::UnidTranspToStr(u.tpUnidTransp),
      "Tipo de Unidade de Transporte");
    C(*n, dfe::tcStr, "#053", "idUnidTransp", 1, 20, 1, u.idUnidTransp,
      "Identificação da Unidade de Transporte");
    for (const TlacresCollectionItem& l : u.lacUnidTransp) {
      TNo lac = CriarElemento("lacUnidTransp");
      C(*lac, dfe::tcStr, "#055", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
      n->AppendChild(std::move(lac));
    }
    Ocorrencias(u.lacUnidTransp.Count(), 990, "#054", "lacUnidTransp");
    for (const TinfUnidCargaCollectionItem& c : u.infUnidCarga) {
      TNo carga = CriarElemento("infUnidCarga");
      C(*carga, dfe::tcStr, "#057", "tpUnidCarga", 1, 1, 1, dfe::UnidCargaToStr(c.tpUnidCarga),
        "Tipo de Unidade de Carga");
      C(*carga, dfe::tcStr, "#058", "idUnidCarga", 1, 20, 1, c.idUnidCarga,
        "Identificação da Unidade de Carga");
      for (const TlacresCollectionItem& l : c.lacUnidCarga) {
        TNo lac = CriarElemento("lacUnidCarga");
        C(*lac, dfe::tcStr, "#060", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
        carga->AppendChild(std::move(lac));
      }
      Ocorrencias(c.lacUnidCarga.Count(), 990, "#059", "lacUnidCarga");
      C(*carga, dfe::tcDe2, "#061", "qtdRat", 1, 5, 1, c.qtdRat, "Quantidade Rateada");
      n->AppendChild(std::move(carga));
    }
    Ocorrencias(u.infUnidCarga.Count(), 990, "#056", "infUnidCarga");
    C(*n, dfe::tcDe2, "#062", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
    pai.AppendChild(std::move(n));
  }
  Ocorrencias(unidades.Count(), 990, "#89", "infUnidTransp");
}

template <class Doc>
void TMDFeXmlWriter::Gerar_peri(TRUViXmlNode& pai, const Doc& doc) {
  if (!V3()) return;
  for (const TPeriCollectionItem& p : doc.peri) {
    TNo n = CriarElemento("peri");
    C(*n, dfe::tcStr, "#90", "nONU", 1, 15, 1, p.nONU, "Número ONU/UN");
    C(*n, dfe::tcStr, "#91", "xNomeAE", 1, 150, 0, p.xNomeAE, "Nome apropriado para embarque do produto");
    C(*n, dfe::tcStr, "#92", "xClaRisco", 1, 40, 0, p.xClaRisco, "Classe e Risco secundário");
    C(*n, dfe::tcStr, "#93", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem");
    C(*n, dfe::tcStr, "#94", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto");
    C(*n, dfe::tcStr, "#95", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes");
    pai.AppendChild(std::move(n));
  }
  Ocorrencias(doc.peri.Count(), 990, "#89", "peri");
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_infDoc() {
  const auto nivel = AbrirNivel("infDoc");
  const TIde& ide = mdfe_.Ide;
  TNo no = CriarElemento("infDoc");
  for (const TinfMunDescargaCollectionItem& mun : mdfe_.infDoc.infMunDescarga) {
    const auto nivelMun = AbrirNivel("infMunDescarga");
    TNo m = CriarElemento("infMunDescarga");
    C(*m, dfe::tcInt, "#046", "cMunDescarga", 7, 7, 1, mun.cMunDescarga, "Código IBGE do município");
    if (!dfe::CodigoMunicipioValido(mun.cMunDescarga))
      Invalido("#045", "cMunDescarga", "Código IBGE do município");
    C(*m, dfe::tcStr, "#046", "xMunDescarga", 2, 60, 1, mun.xMunDescarga, "Nome do município");

    if (ide.indCarregaPosterior == dfe::tiNao) {
      if (ide.tpEmit == teTransportadora) {
        for (const TinfCTeCollectionItem& d : mun.infCTe) {
          TNo n = CriarElemento("infCTe");
          CampoChave(*n, "#049", "chCTe", d.chCTe, "Chave de acesso do CT-e referenciado");
          C(*n, dfe::tcStr, "#050", "SegCodBarra", 36, 36, 0, d.SegCodBarra, "Segundo código de barras");
          if (V3()) C(*n, dfe::tcStr, "#050", "indReentrega", 1, 1, 0, d.indReentrega, "Indicador de reentrega");
          Gerar_infUnidTransp(*n, d.infUnidTransp);
          if (V3()) {
            Gerar_peri(*n, d);
            const TinfEntregaParcial& e = d.infEntregaParcial;
            if (ide.modal == moAereo && (e.qtdTotal != 0 || e.qtdParcial != 0)) {
              TNo ep = CriarElemento("infEntregaParcial");
              C(*ep, dfe::tcDe4, "#97", "qtdTotal", 1, 15, 1, e.qtdTotal, "Quantidade Total");
              C(*ep, dfe::tcDe4, "#98", "qtdParcial", 1, 15, 1, e.qtdParcial, "Quantidade Parcial");
              n->AppendChild(std::move(ep));
            }
            if (d.indPrestacaoParcial == dfe::tieSim)
              C(*n, dfe::tcStr, "#", "indPrestacaoParcial", 1, 1, 0, "1");
            for (const auto& nf : d.infNFePrestParcial) {
              TNo pp = CriarElemento("infNFePrestParcial");
              C(*pp, dfe::tcStr, "#060", "chNFe", 44, 44, 1, nf.chNFe, "Chave do DFe");
              n->AppendChild(std::move(pp));
            }
            Ocorrencias(d.infNFePrestParcial.Count(), 990, "#059", "infNFePrestParcial");
          }
          m->AppendChild(std::move(n));
        }
        Ocorrencias(mun.infCTe.Count(), 20000, "#048", "infCTe");
        for (const TinfCTCollectionItem& d : mun.infCT) {
          TNo n = CriarElemento("infCT");
          C(*n, dfe::tcStr, "#052", "nCT", 1, 20, 1, d.nCT, "Número do CT");
          C(*n, dfe::tcInt, "#053", "serie", 1, 3, 1, d.serie, "Série do Documento Fiscal");
          C(*n, dfe::tcInt, "#054", "subser", 1, 2, 1, d.subser, "Subsérie do CT");
          C(*n, dfe::tcDat, "#055", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
          C(*n, dfe::tcDe2, "#056", "vCarga", 1, 15, 1, d.vCarga, "Valor do documento");
          Gerar_infUnidTransp(*n, d.infUnidTransp);
          m->AppendChild(std::move(n));
        }
        Ocorrencias(mun.infCT.Count(), 10000, "#048", "infCT");
      } else {
        for (const TinfNFeCollectionItem& d : mun.infNFe) {
          TNo n = CriarElemento("infNFe");
          CampoChave(*n, "#049", "chNFe", d.chNFe, "Chave de acesso das NF-e referenciadas");
          C(*n, dfe::tcStr, "#050", "SegCodBarra", 36, 36, 0, d.SegCodBarra, "Segundo código de barras");
          if (V3()) C(*n, dfe::tcStr, "#050", "indReentrega", 1, 1, 0, d.indReentrega, "Indicador de reentrega");
          Gerar_infUnidTransp(*n, d.infUnidTransp);
          Gerar_peri(*n, d);
          m->AppendChild(std::move(n));
        }
        Ocorrencias(mun.infNFe.Count(), 20000, "#048", "infNFe");
        for (const TinfNFCollectionItem& d : mun.infNF) {
          TNo n = CriarElemento("infNF");
          C(*n, dfe::tcStr, "#061", "CNPJ", 14, 14, 1, d.CNPJ, "CNPJ(MF)");
          C(*n, dfe::tcStr, "#062", "UF", 2, 2, 1, d.UF, "Sigla da UF");
          C(*n, dfe::tcStr, "#063", "nNF", 1, 20, 1, rtl::IntToStr(d.nNF), "Numero do Documento Fiscal");
          C(*n, dfe::tcInt, "#064", "serie", 1, 3, 1, d.serie, "Série do Documento Fiscal");
          C(*n, dfe::tcDat, "#065", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
          C(*n, dfe::tcDe2, "#066", "vNF", 1, 15, 1, d.vNF, "Valor do documento");
          C(*n, dfe::tcInt, "#067", "PIN", 2, 9, 0, d.PIN, "PIN SUFRAMA");
          Gerar_infUnidTransp(*n, d.infUnidTransp);
          m->AppendChild(std::move(n));
        }
        Ocorrencias(mun.infNF.Count(), 10000, "#048", "infNF");
      }
    }
    if (ide.modal == moAquaviario) {
      for (const TinfMDFeTranspCollectionItem& d : mun.infMDFeTransp) {
        TNo n = CriarElemento("infMDFeTransp");
        CampoChave(*n, "#049", "chMDFe", d.chMDFe, "");
        if (V3()) C(*n, dfe::tcStr, "#050", "indReentrega", 1, 1, 0, d.indReentrega, "Indicador de reentrega");
        Gerar_infUnidTransp(*n, d.infUnidTransp);
        Gerar_peri(*n, d);
        m->AppendChild(std::move(n));
      }
      Ocorrencias(mun.infMDFeTransp.Count(), 20000, "#048", "infMDFeTransp");
    }
    no->AppendChild(std::move(m));
  }
  Ocorrencias(mdfe_.infDoc.infMunDescarga.Count(), 1000, "#045", "infMunDescarga");
  return no;
}

}  // namespace mdfe
