#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <optional>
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

// What the PIS and COFINS groups and their ST groups hold, whichever the tax.
struct TValoresPisCofins {
  Currency vBC;
  Currency aliquota;  // pPIS / pCOFINS, in percent
  Currency valor;     // vPIS / vCOFINS
  Currency qBCProd;
  Currency vAliqProd;
};

// The tags, IDs and descriptions in which the PIS groups (Q01, R01) and the COFINS groups
// (S01, T01) differ; the rules that build them are the same. A main group's children are its
// name + "Aliq", "Qtde", "NT" or "Outr"; idAlerta is the alert of a rate given together with
// a quantity.
struct TLeiautePisCofins {
  const char* grupo;
  const char* tagAliquota;
  const char* tagValor;
  const char* idCST;  // main groups only
  const char* idVBC;
  const char* idAliquota;
  const char* idQBCProd;
  const char* idVAliqProd;
  const char* idValor;
  const char* idAlerta;
  const char* descAliquota;
  const char* descValor;
  const char* descAlerta;
};

// Each row: the group; the tags of the rate and of the tax; the IDs of CST, vBC, the rate,
// qBCProd, vAliqProd, the tax and the alert; the descriptions of the rate, the tax and the
// alert (COFINSOutr's alert keeps the PIS group's wording).
constexpr TLeiautePisCofins kPIS = {
    "PIS", "pPIS", "vPIS",
    "Q06", "Q07", "Q08", "Q10", "Q11", "Q09", "Q05",
    "Alíquota do PIS (em percentual)", "Valor do PIS", "Grupo PIS outras operações"};
constexpr TLeiautePisCofins kPISST = {
    "PISST", "pPIS", "vPIS",
    "", "R02", "R03", "R04", "R05", "R06", "R01",
    "Alíquota do PIS (em percentual)", "Valor do PIS", "Grupo PIS outras operações"};
constexpr TLeiautePisCofins kCOFINS = {
    "COFINS", "pCOFINS", "vCOFINS",
    "S06", "S07", "S08", "S09", "S10", "S11", "S05",
    "Alíquota da COFINS (em percentual)", "Valor do COFINS", "Grupo PIS outras operações"};
constexpr TLeiautePisCofins kCOFINSST = {
    "COFINSST", "pCOFINS", "vCOFINS",
    "", "T02", "T03", "T04", "T05", "T06", "T01",
    "Alíquota da COFINS (em percentual)", "Valor do COFINS",
    "Grupo de COFINS Substituição Tributária"};

// The kind and maximum size of the rate fields in this run.
struct TCampoAliquota {
  dfe::TRUViTipoCampo tipo;
  int maximo;
};

// Whether the group goes by quantity (qBCProd or vAliqProd above zero); a rate given as well
// is an alert on tagAlerta, and the quantity wins.
bool PorQuantidade(dfe::TRUViXmlWriter& w, const TLeiautePisCofins& l, const TValoresPisCofins& v,
                   const std::string& tagAlerta) {
  const bool porQuantidade = Positivo(v.vAliqProd + v.qBCProd);
  if (porQuantidade && Positivo(v.aliquota + v.vBC))
    w.RegistrarAlerta(l.idAlerta, tagAlerta, l.descAlerta,
                      std::string("As TAG <vBC> e <") + l.tagAliquota +
                          "> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                          "<vAliqProd>");
  return porQuantidade;
}

// vBC and the rate, or qBCProd and vAliqProd when porQuantidade; then the tax.
void AnexarBaseEValor(dfe::TRUViXmlWriter& w, dfe::TRUViXmlNode& no, const TLeiautePisCofins& l,
                      const TValoresPisCofins& v, TCampoAliquota aliquota, bool porQuantidade) {
  auto campo = [&w, &no](auto&&... args) { w.AnexarCampo(no, args...); };
  if (porQuantidade) {
    campo(dfe::tcDe4, l.idQBCProd, "qBCProd", 1, 16, 1, v.qBCProd, "BC da CIDE");
    campo(dfe::tcDe4, l.idVAliqProd, "vAliqProd", 1, 15, 1, v.vAliqProd,
          "Valor da alíquota (em reais)");
  } else {
    campo(dfe::tcDe2, l.idVBC, "vBC", 1, 15, 1, v.vBC, kDescVBC);
    campo(aliquota.tipo, l.idAliquota, l.tagAliquota, 1, aliquota.maximo, 1, v.aliquota,
          l.descAliquota);
  }
  campo(dfe::tcDe2, l.idValor, l.tagValor, 1, 15, 1, v.valor, l.descValor);
}

// The PIS or COFINS group of a note of model `modelo`, by its two-digit CST: 01 and 02 by
// rate, 03 by quantity, 04 to 09 not taxed, any other as other operations.
TNoXml GerarPisCofins(dfe::TRUViXmlWriter& w, const TLeiautePisCofins& l, const std::string& cst,
                      const TValoresPisCofins& v, TCampoAliquota aliquota, int modelo) {
  const bool naoTributado = cst >= "04" && cst <= "09";
  // An NFC-e leaves out a group with nothing to say unless its CST is one the authority wants
  // to see even then.
  const bool cstSempre = naoTributado || cst == "49" || cst == "99";
  const Currency zero;
  if (modelo != 55 && v.vBC == zero && v.aliquota == zero && v.valor == zero &&
      v.qBCProd == zero && v.vAliqProd == zero && !cstSempre)
    return nullptr;

  const auto nivel = w.AbrirNivel(l.grupo);
  TNoXml grupo = w.CriarElemento(l.grupo);
  TNoXml filho;
  std::optional<dfe::TRUViXmlWriter::TNivel> nivelFilho;
  auto abrir = [&](const char* forma) {
    const std::string nome = std::string(l.grupo) + forma;
    nivelFilho.emplace(w, nome);
    filho = w.CriarElemento(nome);
    w.AnexarCampo(*filho, dfe::tcStr, l.idCST, "CST", 2, 2, 1, cst, kDescCST);
  };
  if (cst == "01" || cst == "02") {
    abrir("Aliq");
    AnexarBaseEValor(w, *filho, l, v, aliquota, false);
  } else if (cst == "03") {
    abrir("Qtde");
    AnexarBaseEValor(w, *filho, l, v, aliquota, true);
  } else if (naoTributado) {
    abrir("NT");
  } else {
    abrir("Outr");
    AnexarBaseEValor(w, *filho, l, v, aliquota,
                     PorQuantidade(w, l, v, std::string(l.grupo) + "Outr"));
  }
  grupo->AppendChild(std::move(filho));
  return grupo;
}

// The PISST or COFINSST group; null when it has neither a rate nor a quantity.
TNoXml GerarPisCofinsST(dfe::TRUViXmlWriter& w, const TLeiautePisCofins& l,
                        const TValoresPisCofins& v, TCampoAliquota aliquota) {
  if (!Positivo(v.aliquota + v.vBC) && !Positivo(v.vAliqProd + v.qBCProd)) return nullptr;
  const auto nivel = w.AbrirNivel(l.grupo);
  const bool porQuantidade = PorQuantidade(w, l, v, l.grupo);
  TNoXml grupo = w.CriarElemento(l.grupo);
  AnexarBaseEValor(w, *grupo, l, v, aliquota, porQuantidade);
  return grupo;
}

}  // namespace

TNoXml TNFeXmlWriter::Gerar_IPI(int Index) {
  TDetCollectionItem& det = nfe_.Det.Items(Index);
  const TIPI& ipi = det.Imposto.IPI;
  if (nfe_.Ide.modelo != 55 || nfe_.Ide.tpImp == dfe::tiSimplificadoTipo2) return nullptr;
  if (!Opcoes().GerarTagIPIparaNaoTributado && IPINaoTributado(ipi.CST)) return nullptr;
  const Currency zero;
  if (ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC == zero && ipi.qUnid == zero &&
      ipi.vUnid == zero && ipi.pIPI == zero && ipi.vIPI == zero)
    return nullptr;

  const int maxAliq = FpUsar_tcDe4 ? 7 : 5;
  const auto nivel = AbrirNivel("IPI");
  TNoXml grupo = CriarElemento("IPI");
  auto campo = [this](dfe::TRUViXmlNode& no, auto&&... args) {
    AnexarCampo(no, args...);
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
  if (ipi.cEnq.empty()) det.Imposto.IPI->cEnq = "999";
  campo(*grupo, dfe::tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq,
        "Código de Enquadramento Legal do IPI");

  if (IPINaoTributado(ipi.CST)) {
    const auto nivel = AbrirNivel("IPINT");
    TNoXml nt = CriarElemento("IPINT");
    campo(*nt, dfe::tcStr, "O09", "CST", 2, 2, 1, CstIpiToStr(ipi.CST), kDescCST);
    grupo->AppendChild(std::move(nt));
    return grupo;
  }

  const auto nivelTrib = AbrirNivel("IPITrib");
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

  const auto nivel = AbrirNivel("II");
  TNoXml grupo = CriarElemento("II");
  auto campo = [this, &grupo](auto&&... args) { AnexarCampo(*grupo, args...); };
  campo(dfe::tcDe2, "P02", "vBC", 1, 15, 1, ii.vBc, kDescVBC);
  campo(dfe::tcDe2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, "Valor das despesas aduaneiras");
  campo(dfe::tcDe2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do Imposto de Importação");
  campo(dfe::tcDe2, "P05", "vIOF", 1, 15, 1, ii.vIOF,
        "Valor do Imposto sobre operações Financeiras");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_PIS(int Index) {
  const TPIS& pis = nfe_.Det.Items(Index).Imposto.PIS;
  return GerarPisCofins(*this, kPIS, dfe::CSTPisToStr(pis.CST),
                        {pis.vBC, pis.pPIS, pis.vPIS, pis.qBCProd, pis.vAliqProd},
                        {FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5}, nfe_.Ide.modelo);
}

TNoXml TNFeXmlWriter::Gerar_PISST(int Index) {
  const TPISST& st = nfe_.Det.Items(Index).Imposto.PISST;
  TNoXml grupo = GerarPisCofinsST(*this, kPISST,
                                  {st.vBc, st.pPis, st.vPIS, st.qBCProd, st.vAliqProd},
                                  {FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5});
  if (grupo && nfe_.infNFe.Versao >= 4.00 && st.indSomaPISST != ispNenhum)
    AnexarCampo(*grupo, dfe::tcStr, "R07", "indSomaPISST", 1, 1, 1,
                         IndSomaPISSTToStr(st.indSomaPISST),
                         "Indica se o valor do PIS ST compõe o valor total da NF-e");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_COFINS(int Index) {
  const TCOFINS& cof = nfe_.Det.Items(Index).Imposto.COFINS;
  return GerarPisCofins(*this, kCOFINS, dfe::CSTCofinsToStr(cof.CST),
                        {cof.vBC, cof.pCOFINS, cof.vCOFINS, cof.qBCProd, cof.vAliqProd},
                        {FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5}, nfe_.Ide.modelo);
}

TNoXml TNFeXmlWriter::Gerar_COFINSST(int Index) {
  const TCOFINSST& st = nfe_.Det.Items(Index).Imposto.COFINSST;
  TNoXml grupo = GerarPisCofinsST(*this, kCOFINSST,
                                  {st.vBC, st.pCOFINS, st.vCOFINS, st.qBCProd, st.vAliqProd},
                                  {FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5});
  if (grupo && nfe_.infNFe.Versao >= 4.00 && st.indSomaCOFINSST != iscNenhum)
    AnexarCampo(*grupo, dfe::tcStr, "T07", "indSomaCOFINSST", 1, 1, 1,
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
  const auto nivel = AbrirNivel("ISSQN");
  TNoXml grupo = CriarElemento("ISSQN");
  auto campo = [this, &grupo](auto&&... args) { AnexarCampo(*grupo, args...); };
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
  const auto nivel = AbrirNivel("ICMSUFDest");
  TNoXml grupo = CriarElemento("ICMSUFDest");
  auto campo = [this, &grupo](auto&&... args) { AnexarCampo(*grupo, args...); };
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
  const auto nivel = AbrirNivel("impostoDevol");
  TNoXml grupo = CriarElemento("impostoDevol");
  AnexarCampo(*grupo, dfe::tcDe2, "U51", "pDevol", 1, 5, 1, det.pDevol,
                       "Percentual da Mercadoria Devolvida");
  const auto nivelIPI = AbrirNivel("IPI");
  TNoXml ipi = CriarElemento("IPI");
  AnexarCampo(*ipi, dfe::tcDe2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol,
                       "Valor do IPI Devolvido");
  grupo->AppendChild(std::move(ipi));
  return grupo;
}

TNosXml TNFeXmlWriter::Gerar_gCred(int Index) {
  const TCredPresumidoCollection& creditos = nfe_.Det.Items(Index).Prod.CredPresumido;
  const int maxAliq = FpUsar_tcDe4 ? 7 : 5;
  TNosXml nos;
  for (const TCredPresumidoCollectionItem& c : creditos) {
    const auto nivel = AbrirNivel("gCred");
    TNoXml no = CriarElemento("gCred");
    auto campo = [this, &no](auto&&... args) { AnexarCampo(*no, args...); };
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
  if (det.obsCont->xTexto.empty() && det.obsFisco->xTexto.empty()) return nullptr;

  const auto nivel = AbrirNivel("obsItem");
  TNoXml grupo = CriarElemento("obsItem");
  auto observacao = [&](const char* nome, const TobsItem& obs, const char* idCampo,
                        const char* idTexto) {
    if (obs.xTexto.empty()) return;
    const auto nivel = AbrirNivel(nome);
    TNoXml no = CriarElemento(nome);
    no->SetAttribute("xCampo", obs.xCampo);
    const int tamanho = rtl::UTF8Length(rtl::Trim(obs.xCampo));
    if (tamanho > 20)
      RegistrarAlerta(idCampo, "xCampo", "Identificação do Campo",
                      "Tamanho maior que o máximo permitido");
    else if (tamanho == 0)
      RegistrarAlerta(idCampo, "xCampo", "Identificação do Campo", "Nenhum valor informado");
    AnexarCampo(*no, dfe::tcStr, idTexto, "xTexto", 1, 60, 1, obs.xTexto,
                         "Conteúdo do Campo");
    grupo->AppendChild(std::move(no));
  };
  observacao("obsCont", det.obsCont, "VA03", "VA04");
  observacao("obsFisco", det.obsFisco, "VA06", "VA07");
  return grupo;
}

}  // namespace nfe
