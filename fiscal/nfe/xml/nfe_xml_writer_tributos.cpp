#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

// The item's taxes other than ICMS and the tax-reform groups (IPI O01, II P01, PIS Q01,
// PISST R01, COFINS S01, COFINSST T01, ISSQN U01, ICMSUFDest NA01), the returned IPI
// (impostoDevol U50), the presumed credits of prod (gCred I05g) and the item observations
// (obsItem VA01). Each routine returns its group unlinked, or null when it is not written.

namespace nfe {

namespace {

using rtl::Currency;

bool Positivo(Currency v) { return v > Currency(); }

// The IPI situations 01-05 and 51-55, written as IPINT.
bool IPINaoTributado(TpcnCstIpi cst) { return cst >= ipi01 && cst <= ipi55; }

// The bases of IPI, II, PIS and COFINS share the ICMS base's alert wording.
constexpr const char* kDescVBC = "Valor da BC do ICMS";
constexpr const char* kDescCST = "Código da situação tributária";

}  // namespace

TNoXml TNFeXmlWriter::Gerar_IPI(int Index) {
  TDetCollectionItem& det = nfe_.Det.Items(Index);
  TIPI& ipi = det.Imposto.IPI;
  if (nfe_.Ide.modelo != 55 || nfe_.Ide.tpImp == dfe::tiSimplificadoTipo2) return nullptr;
  if (!Opcoes().GerarTagIPIparaNaoTributado && IPINaoTributado(ipi.CST)) return nullptr;
  const Currency zero;
  if (ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC == zero && ipi.qUnid == zero &&
      ipi.vUnid == zero && ipi.pIPI == zero && ipi.vIPI == zero)
    return nullptr;

  const int maxAliq = FpUsar_tcDe4 ? 7 : 5;
  TNoXml grupo = CriarElemento("IPI");
  auto campo = [this](dfe::TRUViXmlNode& no, auto&&... args) {
    escrita::AnexarCampo(*this, no, args...);
  };
  if (nfe_.infNFe.Versao < 4.00)
    campo(*grupo, dfe::tcStr, "O02", "clEnq", 1, 5, 0, ipi.clEnq,
          "Classe de enquadramento do IPI para Cigarros e Bebidas");
  campo(*grupo, dfe::tcStr, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd,
        "CNPJ do produtor da mercadoria, quando diferente do emitente");
  campo(*grupo, dfe::tcStr, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
  campo(*grupo, dfe::tcInt, "O05", "qSelo", 1, 12, 0, ipi.qSelo,
        "Quantidade de selo de controle");
  // The model keeps the general code, so a later generation and the printed form agree.
  if (ipi.cEnq.empty()) ipi.cEnq = "999";
  campo(*grupo, dfe::tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq,
        "Código de Enquadramento Legal do IPI");

  if (IPINaoTributado(ipi.CST)) {
    TNoXml nt = CriarElemento("IPINT");
    campo(*nt, dfe::tcStr, "O09", "CST", 2, 2, 1, CstIpiToStr(ipi.CST), kDescCST);
    grupo->AppendChild(std::move(nt));
    return grupo;
  }

  TNoXml trib = CriarElemento("IPITrib");
  campo(*trib, dfe::tcStr, "O09", "CST", 2, 2, 1, CstIpiToStr(ipi.CST), kDescCST);
  const bool porUnidade = Positivo(ipi.vUnid + ipi.qUnid);
  if (porUnidade && Positivo(ipi.pIPI + ipi.vBC))
    RegistrarAlerta("O07", "IPITrib", "IPI Tributável",
                    "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG "
                    "<qUnid> e <vUnid>");
  if (porUnidade) {
    campo(*trib, dfe::tcDe4, "O11", "qUnid", 1, 16, 1, ipi.qUnid,
          "Quantidade total na unidade padrão para tributação (somente para os produtos "
          "tributados por unidade)");
    campo(*trib, dfe::tcDe4, "O12", "vUnid", 1, 15, 1, ipi.vUnid,
          "Valor por Unidade Tributável");
  } else {
    campo(*trib, dfe::tcDe2, "O10", "vBC", 1, 15, 1, ipi.vBC, kDescVBC);
    campo(*trib, FormatoValor4ou2, "O13", "pIPI", 1, maxAliq, 1, ipi.pIPI, "Alíquota do IPI");
  }
  campo(*trib, dfe::tcDe2, "O14", "vIPI", 1, 15, 1, ipi.vIPI,
        "Valor do Imposto sobre Produtos Industrializados");
  grupo->AppendChild(std::move(trib));
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_II(int Index) {
  const TDetCollectionItem& det = nfe_.Det.Items(Index);
  const TII& ii = det.Imposto.II;
  // An import (CFOP 3xxx) always carries the group, even with every value zero.
  const bool importacao = rtl::StartsStr("3", rtl::Trim(det.Prod.CFOP));
  if (!importacao && !Positivo(ii.vBc) && !Positivo(ii.vDespAdu) && !Positivo(ii.vII) &&
      !Positivo(ii.vIOF))
    return nullptr;

  TNoXml grupo = CriarElemento("II");
  auto campo = [this, &grupo](auto&&... args) { escrita::AnexarCampo(*this, *grupo, args...); };
  campo(dfe::tcDe2, "P02", "vBC", 1, 15, 1, ii.vBc, kDescVBC);
  campo(dfe::tcDe2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, "Valor das despesas aduaneiras");
  campo(dfe::tcDe2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do Imposto de Importação");
  campo(dfe::tcDe2, "P05", "vIOF", 1, 15, 1, ii.vIOF,
        "Valor do Imposto sobre operações Financeiras");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_PIS(int Index) {
  const TPIS& pis = nfe_.Det.Items(Index).Imposto.PIS;
  const Currency zero;
  // An NFC-e leaves out a PIS with nothing to say unless its CST is one the authority wants
  // to see even then.
  const bool cstSempre = (pis.CST >= dfe::pis04 && pis.CST <= dfe::pis09) ||
                         pis.CST == dfe::pis49 || pis.CST == dfe::pis99;
  if (nfe_.Ide.modelo != 55 && pis.vBC == zero && pis.pPIS == zero && pis.vPIS == zero &&
      pis.qBCProd == zero && pis.vAliqProd == zero && !cstSempre)
    return nullptr;

  const int maxAliq = FpUsar_tcDe4 ? 7 : 5;
  TNoXml grupo = CriarElemento("PIS");
  TNoXml filho;
  auto campo = [this, &filho](auto&&... args) { escrita::AnexarCampo(*this, *filho, args...); };
  auto cst = [&] { campo(dfe::tcStr, "Q06", "CST", 2, 2, 1, dfe::CSTPisToStr(pis.CST), kDescCST); };
  auto aliquota = [&] {
    campo(dfe::tcDe2, "Q07", "vBC", 1, 15, 1, pis.vBC, kDescVBC);
    campo(FormatoValor4ou2, "Q08", "pPIS", 1, maxAliq, 1, pis.pPIS,
          "Alíquota do PIS (em percentual)");
  };
  auto quantidade = [&] {
    campo(dfe::tcDe4, "Q10", "qBCProd", 1, 16, 1, pis.qBCProd, "BC da CIDE");
    campo(dfe::tcDe4, "Q11", "vAliqProd", 1, 15, 1, pis.vAliqProd,
          "Valor da alíquota (em reais)");
  };
  auto valor = [&] { campo(dfe::tcDe2, "Q09", "vPIS", 1, 15, 1, pis.vPIS, "Valor do PIS"); };

  if (pis.CST == dfe::pis01 || pis.CST == dfe::pis02) {
    filho = CriarElemento("PISAliq");
    cst();
    aliquota();
    valor();
  } else if (pis.CST == dfe::pis03) {
    filho = CriarElemento("PISQtde");
    cst();
    quantidade();
    valor();
  } else if (pis.CST <= dfe::pis09) {
    filho = CriarElemento("PISNT");
    cst();
  } else {
    filho = CriarElemento("PISOutr");
    cst();
    const bool porQuantidade = Positivo(pis.vAliqProd + pis.qBCProd);
    if (porQuantidade && Positivo(pis.pPIS + pis.vBC))
      RegistrarAlerta("Q05", "PISOutr", "Grupo PIS outras operações",
                      "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG "
                      "<qBCProd> e <vAliqProd>");
    if (porQuantidade)
      quantidade();
    else
      aliquota();
    valor();
  }
  grupo->AppendChild(std::move(filho));
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_PISST(int Index) {
  const TPISST& st = nfe_.Det.Items(Index).Imposto.PISST;
  const bool porAliquota = Positivo(st.pPis + st.vBc);
  const bool porQuantidade = Positivo(st.vAliqProd + st.qBCProd);
  if (!porAliquota && !porQuantidade) return nullptr;
  if (porAliquota && porQuantidade)
    RegistrarAlerta("R01", "PISST", "Grupo PIS outras operações",
                    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG "
                    "<qBCProd> e <vAliqProd>");

  TNoXml grupo = CriarElemento("PISST");
  auto campo = [this, &grupo](auto&&... args) { escrita::AnexarCampo(*this, *grupo, args...); };
  if (porQuantidade) {
    campo(dfe::tcDe4, "R04", "qBCProd", 1, 16, 1, st.qBCProd, "BC da CIDE");
    campo(dfe::tcDe4, "R05", "vAliqProd", 1, 15, 1, st.vAliqProd, "Valor da alíquota (em reais)");
  } else {
    campo(dfe::tcDe2, "R02", "vBC", 1, 15, 1, st.vBc, kDescVBC);
    campo(FormatoValor4ou2, "R03", "pPIS", 1, FpUsar_tcDe4 ? 7 : 5, 1, st.pPis,
          "Alíquota do PIS (em percentual)");
  }
  campo(dfe::tcDe2, "R06", "vPIS", 1, 15, 1, st.vPIS, "Valor do PIS");
  if (nfe_.infNFe.Versao >= 4.00 && st.indSomaPISST != ispNenhum)
    campo(dfe::tcStr, "R07", "indSomaPISST", 1, 1, 1, IndSomaPISSTToStr(st.indSomaPISST),
          "Indica se o valor do PIS ST compõe o valor total da NF-e");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_COFINS(int Index) {
  const TCOFINS& cof = nfe_.Det.Items(Index).Imposto.COFINS;
  const Currency zero;
  const bool cstSempre = (cof.CST >= dfe::cof04 && cof.CST <= dfe::cof09) ||
                         cof.CST == dfe::cof49 || cof.CST == dfe::cof99;
  if (nfe_.Ide.modelo != 55 && cof.vBC == zero && cof.pCOFINS == zero && cof.vCOFINS == zero &&
      cof.qBCProd == zero && cof.vAliqProd == zero && !cstSempre)
    return nullptr;

  const int maxAliq = FpUsar_tcDe4 ? 7 : 5;
  TNoXml grupo = CriarElemento("COFINS");
  TNoXml filho;
  auto campo = [this, &filho](auto&&... args) { escrita::AnexarCampo(*this, *filho, args...); };
  auto cst = [&] {
    campo(dfe::tcStr, "S06", "CST", 2, 2, 1, dfe::CSTCofinsToStr(cof.CST), kDescCST);
  };
  auto aliquota = [&] {
    campo(dfe::tcDe2, "S07", "vBC", 1, 15, 1, cof.vBC, kDescVBC);
    campo(FormatoValor4ou2, "S08", "pCOFINS", 1, maxAliq, 1, cof.pCOFINS,
          "Alíquota da COFINS (em percentual)");
  };
  auto quantidade = [&] {
    campo(dfe::tcDe4, "S09", "qBCProd", 1, 16, 1, cof.qBCProd, "BC da CIDE");
    campo(dfe::tcDe4, "S10", "vAliqProd", 1, 15, 1, cof.vAliqProd,
          "Valor da alíquota (em reais)");
  };
  auto valor = [&] {
    campo(dfe::tcDe2, "S11", "vCOFINS", 1, 15, 1, cof.vCOFINS, "Valor do COFINS");
  };

  if (cof.CST == dfe::cof01 || cof.CST == dfe::cof02) {
    filho = CriarElemento("COFINSAliq");
    cst();
    aliquota();
    valor();
  } else if (cof.CST == dfe::cof03) {
    filho = CriarElemento("COFINSQtde");
    cst();
    quantidade();
    valor();
  } else if (cof.CST <= dfe::cof09) {
    filho = CriarElemento("COFINSNT");
    cst();
  } else {
    filho = CriarElemento("COFINSOutr");
    cst();
    const bool porQuantidade = Positivo(cof.vAliqProd + cof.qBCProd);
    if (porQuantidade && Positivo(cof.pCOFINS + cof.vBC))
      RegistrarAlerta("S05", "COFINSOutr", "Grupo PIS outras operações",
                      "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as "
                      "TAG <qBCProd> e <vAliqProd>");
    if (porQuantidade)
      quantidade();
    else
      aliquota();
    valor();
  }
  grupo->AppendChild(std::move(filho));
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_COFINSST(int Index) {
  const TCOFINSST& st = nfe_.Det.Items(Index).Imposto.COFINSST;
  const bool porAliquota = Positivo(st.pCOFINS + st.vBC);
  const bool porQuantidade = Positivo(st.vAliqProd + st.qBCProd);
  if (!porAliquota && !porQuantidade) return nullptr;
  if (porAliquota && porQuantidade)
    RegistrarAlerta("T01", "COFINSST", "Grupo de COFINS Substituição Tributária",
                    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG "
                    "<qBCProd> e <vAliqProd>");

  TNoXml grupo = CriarElemento("COFINSST");
  auto campo = [this, &grupo](auto&&... args) { escrita::AnexarCampo(*this, *grupo, args...); };
  if (porQuantidade) {
    campo(dfe::tcDe4, "T04", "qBCProd", 1, 16, 1, st.qBCProd, "BC da CIDE");
    campo(dfe::tcDe4, "T05", "vAliqProd", 1, 15, 1, st.vAliqProd, "Valor da alíquota (em reais)");
  } else {
    campo(dfe::tcDe2, "T02", "vBC", 1, 15, 1, st.vBC, kDescVBC);
    campo(FormatoValor4ou2, "T03", "pCOFINS", 1, FpUsar_tcDe4 ? 7 : 5, 1, st.pCOFINS,
          "Alíquota da COFINS (em percentual)");
  }
  campo(dfe::tcDe2, "T06", "vCOFINS", 1, 15, 1, st.vCOFINS, "Valor do COFINS");
  if (nfe_.infNFe.Versao >= 4.00 && st.indSomaCOFINSST != iscNenhum)
    campo(dfe::tcStr, "T07", "indSomaCOFINSST", 1, 1, 1,
          IndSomaCOFINSSTToStr(st.indSomaCOFINSST),
          "Indica se o valor da COFINS ST compõe o valor total da NF-e");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_ISSQN(int Index) {
  const TISSQN& iss = nfe_.Det.Items(Index).Imposto.ISSQN;
  if (!Positivo(iss.vBC) && !Positivo(iss.vAliq) && !Positivo(iss.vISSQN) && iss.cMunFG <= 0 &&
      iss.cListServ.empty())
    return nullptr;

  const double versao = nfe_.infNFe.Versao;
  TNoXml grupo = CriarElemento("ISSQN");
  auto campo = [this, &grupo](auto&&... args) { escrita::AnexarCampo(*this, *grupo, args...); };
  campo(dfe::tcDe2, "U02", "vBC", 1, 15, 1, iss.vBC, "Valor da Base de Cálculo do ISSQN");
  campo(FormatoValor4ou2, "U03", "vAliq", 1, FpUsar_tcDe4 ? 7 : 5, 1, iss.vAliq, "Alíquota");
  campo(dfe::tcDe2, "U04", "vISSQN", 1, 15, 1, iss.vISSQN,
        "Valor do Imposto sobre Serviço de Qualquer Natureza");
  campo(dfe::tcInt, "U05", "cMunFG", 7, 7, 1, iss.cMunFG, "Código do Município FG");
  if (!dfe::CodigoMunicipioValido(iss.cMunFG))
    RegistrarAlerta("U05", "cMunFG", "Código do Município FG", "Conteúdo inválido");

  // From 3.10 the service-list item is written "14.01"; before, "1401".
  const bool itemComPonto = versao >= 3.10;
  if (itemComPonto)
    campo(dfe::tcStr, "U06", "cListServ", 5, 5, 1, iss.cListServ, "Lista Prestação de Serviços");
  else
    campo(dfe::tcStr, "U06", "cListServ", 3, 4, 1, iss.cListServ, "Lista Prestação de Serviços");
  if (Opcoes().ValidarListaServicos && !iss.cListServ.empty()) {
    const std::string item = itemComPonto
                                 ? rtl::Copy(iss.cListServ, 1, 2) + rtl::Copy(iss.cListServ, 4, 2)
                                 : iss.cListServ;
    if (!dfe::ItemListaServicoValido(rtl::StrToIntDef(item, 0)))
      RegistrarAlerta("U06", "cListServ", "Lista Prestação de Serviços", "Conteúdo inválido");
  }

  if (versao >= 2.00 && versao < 3.00)
    campo(dfe::tcStr, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribToStr(iss.cSitTrib),
          "Código de Tributação do ISSQN");
  if (versao < 3.10) return grupo;

  campo(dfe::tcDe2, "U07", "vDeducao", 1, 15, 0, iss.vDeducao, "Valor da Dedução");
  campo(dfe::tcDe2, "U08", "vOutro", 1, 15, 0, iss.vOutro, "Valor Outras Deduções");
  campo(dfe::tcDe2, "U09", "vDescIncond", 1, 15, 0, iss.vDescIncond,
        "Valor Desconto Incondicionado");
  campo(dfe::tcDe2, "U10", "vDescCond", 1, 15, 0, iss.vDescCond, "Valor Desconto Condicionado");
  campo(dfe::tcDe2, "U12", "vISSRet", 1, 15, 0, iss.vISSRet, "Valor Retenção ISS");
  campo(dfe::tcStr, "U13", "indISS", 1, 1, 1, IndISSToStr(iss.indISS),
        "Indicador da Exigibilidade do ISS");
  campo(dfe::tcStr, "U14", "cServico", 1, 20, 0, iss.cServico, "Código do Serviço");
  campo(dfe::tcInt, "U15", "cMun", 1, 7, 0, iss.cMun, "Código IBGE do município");
  campo(dfe::tcInt, "U16", "cPais", 1, 4, 0, iss.cPais, "Código do País");
  campo(dfe::tcStr, "U17", "nProcesso", 1, 30, 0, iss.nProcesso, "Número do Processo");
  campo(dfe::tcStr, "U18", "indIncentivo", 1, 1, 1, dfe::IndIncentivoToStr(iss.indIncentivo),
        "Indicador de Incentivo Fiscal");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_ICMSUFDest(int Index) {
  const TICMSUFDest& uf = nfe_.Det.Items(Index).Imposto.ICMSUFDest;
  const int maxAliq = FpUsar_tcDe4 ? 7 : 5;
  TNoXml grupo = CriarElemento("ICMSUFDest");
  auto campo = [this, &grupo](auto&&... args) { escrita::AnexarCampo(*this, *grupo, args...); };
  campo(dfe::tcDe2, "NA03", "vBCUFDest", 1, 15, 1, uf.vBCUFDest,
        "Valor da BC do ICMS na UF do destinatário");
  if (nfe_.infNFe.Versao >= 4.00)
    campo(dfe::tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, uf.vBCFCPUFDest,
          "Valor da BC do ICMS na UF do destinatário");
  campo(FormatoValor4ou2, "NA05", "pFCPUFDest", 1, maxAliq, 1, uf.pFCPUFDest,
        "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
  campo(FormatoValor4ou2, "NA07", "pICMSUFDest", 1, maxAliq, 1, uf.pICMSUFDest,
        "Alíquota interna da UF do destinatário");
  // The interstate rate is one of 4, 7 or 12: the layout fixes two decimals.
  campo(dfe::tcDe2, "NA09", "pICMSInter", 1, 5, 1, uf.pICMSInter,
        "Alíquota interestadual das UF envolvidas");
  campo(FormatoValor4ou2, "NA11", "pICMSInterPart", 1, maxAliq, 1, uf.pICMSInterPart,
        "Percentual provisório de partilha entre os Estados");
  campo(dfe::tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, uf.vFCPUFDest,
        "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
  campo(dfe::tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, uf.vICMSUFDest,
        "Valor do ICMS de partilha para a UF do destinatário");
  campo(dfe::tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, uf.vICMSUFRemet,
        "Valor do ICMS de partilha para a UF do remetente");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_impostoDevol(int Index) {
  const TDetCollectionItem& det = nfe_.Det.Items(Index);
  TNoXml grupo = CriarElemento("impostoDevol");
  escrita::AnexarCampo(*this, *grupo, dfe::tcDe2, "U51", "pDevol", 1, 5, 1, det.pDevol,
                       "Percentual da Mercadoria Devolvida");
  TNoXml ipi = CriarElemento("IPI");
  escrita::AnexarCampo(*this, *ipi, dfe::tcDe2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol,
                       "Valor do IPI Devolvido");
  grupo->AppendChild(std::move(ipi));
  return grupo;
}

TNosXml TNFeXmlWriter::Gerar_gCred(int Index) {
  const TCredPresumidoCollection& creditos = nfe_.Det.Items(Index).Prod.CredPresumido;
  const int maxAliq = FpUsar_tcDe4 ? 7 : 5;
  TNosXml nos;
  for (const TCredPresumidoCollectionItem& c : creditos) {
    TNoXml no = CriarElemento("gCred");
    auto campo = [this, &no](auto&&... args) { escrita::AnexarCampo(*this, *no, args...); };
    campo(dfe::tcStr, "I05h", "cCredPresumido", 8, 10, 1, c.cCredPresumido,
          "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item");
    campo(FormatoValor4ou2, "I05i", "pCredPresumido", 1, maxAliq, 1, c.pCredPresumido,
          "Percentual do Crédito Presumido");
    campo(dfe::tcDe2, "I05j", "vCredPresumido", 1, 15, 1, c.vCredPresumido,
          "Valor do Crédito Presumido");
    nos.push_back(std::move(no));
  }
  escrita::AlertarOcorrencias(*this, creditos.Count(), 4, "I05g", "gCred",
                              "Quantidade de Documento Fiscal");
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_obsItem(int Index) {
  const TDetCollectionItem& det = nfe_.Det.Items(Index);
  if (det.obsCont.xTexto.empty() && det.obsFisco.xTexto.empty()) return nullptr;

  TNoXml grupo = CriarElemento("obsItem");
  auto observacao = [&](const char* nome, const TobsItem& obs, const char* idCampo,
                        const char* idTexto) {
    if (obs.xTexto.empty()) return;
    TNoXml no = CriarElemento(nome);
    no->SetAttribute("xCampo", obs.xCampo);
    const int tamanho = rtl::UTF8Length(rtl::Trim(obs.xCampo));
    if (tamanho > 20)
      RegistrarAlerta(idCampo, "xCampo", "Identificação do Campo",
                      "Tamanho maior que o máximo permitido");
    else if (tamanho == 0)
      RegistrarAlerta(idCampo, "xCampo", "Identificação do Campo", "Nenhum valor informado");
    escrita::AnexarCampo(*this, *no, dfe::tcStr, idTexto, "xTexto", 1, 60, 1, obs.xTexto,
                         "Conteúdo do Campo");
    grupo->AppendChild(std::move(no));
  };
  observacao("obsCont", det.obsCont, "VA03", "VA04");
  observacao("obsFisco", det.obsFisco, "VA06", "VA07");
  return grupo;
}

}  // namespace nfe
