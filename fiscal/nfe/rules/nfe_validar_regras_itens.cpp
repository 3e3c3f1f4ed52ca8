// The item loop of the business-rule check and the comparison of the declared totals with
// the sums it collects.
#include "fiscal/nfe/rules/nfe_validar_regras_internal.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "fiscal/core/dfe_util.h"
#include "platform/rtl/strings.h"

namespace nfe::regras {

namespace {

constexpr int kANPGLP = 210203001;  // ANP product code of LPG
constexpr TValor kCem = 100 * 10000;

// The CFOPs an NFC-e item may carry.
constexpr std::array<std::string_view, 10> kCFOPsNFCe = {
    "5101", "5102", "5103", "5104", "5115", "5405", "5656", "5667", "5933", "5949"};

// Billing-only operations: the goods, and their batches, travel under another note.
constexpr std::array<std::string_view, 8> kCFOPsMedicamentoSemRastro = {
    "5922", "6922", "5118", "6118", "5119", "6119", "5120", "6120"};

template <std::size_t N>
bool Contem(const std::array<std::string_view, N>& lista, const std::string& texto) {
  return std::find(lista.begin(), lista.end(), texto) != lista.end();
}

bool SemGTIN(const std::string& gtin) { return gtin == "SEM GTIN"; }

void RegrasItemNFCe(TVerificacao& v, const TDetCollectionItem& det) {
  const TProd& prod = det.Prod;
  const TImposto& imp = det.Imposto;
  const dfe::TCSTIcms cst = imp.ICMS.CST;
  const dfe::TCSOSNIcms csosn = imp.ICMS.CSOSN;
  const int nItem = prod.nItem;

  if (csosn == dfe::csosn101 || csosn == dfe::csosn201 || csosn == dfe::csosn202 ||
      csosn == dfe::csosn203)
    v.ErroItem("383-Rejeição: NFC-e Item com CSOSN indevido [nItem: ", nItem);
  if (cst == dfe::cst10 || cst == dfe::cst30 || cst == dfe::cst50 || cst == dfe::cst51 ||
      cst == dfe::cst70)
    v.ErroItem("766-Rejeição: NFC-e Item com CST indevido [nItem: ", nItem);
  // Only the digits count, so "5.102" is 5102.
  if (!Contem(kCFOPsNFCe, rtl::OnlyNumber(prod.CFOP)))
    v.ErroItem("725-Rejeição: NFC-e com CFOP inválido [nItem: ", nItem);
  if (prod.IndTot == itNaoSomaTotalNFe)
    v.ErroItem("774-Rejeição: NFC-e com indicador de item não participante do total [nItem: ",
               nItem);
  if (!prod.veicProd->chassi.empty())
    v.ErroItem("736-Rejeição: NFC-e com grupo de Veículos novos [nItem: ", nItem);
  if (!prod.arma.Empty()) v.ErroItem("738-Rejeição: NFC-e com grupo de Armamentos [nItem: ", nItem);
  if (!prod.nRECOPI.empty()) v.ErroItem("348-Rejeição: NFC-e com grupo RECOPI [nItem: ", nItem);
  if (cst == dfe::cst51) v.ErroItem("740-Rejeição: NFC-e com CST 51-Diferimento [nItem: ", nItem);
  if (cst == dfe::cstPart10 || cst == dfe::cstPart90)
    v.ErroItem("741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: ", nItem);

  const TIPI& ipi = imp.IPI;
  if (!ipi.cEnq.empty() || Difere(V(ipi.vBC), 0) || Difere(V(ipi.qUnid), 0) ||
      Difere(V(ipi.vUnid), 0) || Difere(V(ipi.pIPI), 0) || Difere(V(ipi.vIPI), 0))
    v.ErroItem("742-Rejeição: NFC-e com grupo do IPI [nItem: ", nItem);
  const TII& ii = imp.II;
  if (Maior(V(ii.vBc), 0) || Maior(V(ii.vDespAdu), 0) || Maior(V(ii.vII), 0) ||
      Maior(V(ii.vIOF), 0) || prod.CFOP.starts_with('3'))
    v.ErroItem("743-Rejeição: NFC-e com grupo do II [nItem: ", nItem);
  const TPISST& pisst = imp.PISST;
  if (Maior(V(pisst.vBc), 0) || Maior(V(pisst.pPis), 0) || Maior(V(pisst.qBCProd), 0) ||
      Maior(V(pisst.vAliqProd), 0) || Maior(V(pisst.vPIS), 0))
    v.ErroItem("746-Rejeição: NFC-e com grupo do PIS-ST [nItem: ", nItem);
  const TCOFINSST& cofst = imp.COFINSST;
  if (Maior(V(cofst.vBC), 0) || Maior(V(cofst.pCOFINS), 0) || Maior(V(cofst.qBCProd), 0) ||
      Maior(V(cofst.vAliqProd), 0) || Maior(V(cofst.vCOFINS), 0))
    v.ErroItem("749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: ", nItem);
}

// vICMS against vBC × pICMS / 100, on the scale of 10^-10 where the product is exact, the
// difference rounded to 9 decimals before the tolerance of 0.01.
bool ICMSDifereDoProduto(const TICMS& icms) {
  const TValor produto = V(icms.vBC) * V(icms.pICMS);  // × 10^-10 after the / 100
  TValor d = V(icms.vICMS) * 1000000 - produto;
  if (d < 0) d = -d;
  const TValor em9Casas = (d + 5) / 10;  // half away from zero
  return em9Casas > kToleranciaICMS * 100000;
}

void RegrasItemTodos(TVerificacao& v, const TDetCollectionItem& det) {
  const TNFe& n = v.nfe;
  const TImposto& imp = det.Imposto;
  const dfe::TCSTIcms cst = imp.ICMS.CST;
  const int nItem = det.Prod.nItem;

  if ((cst == dfe::cst00 || cst == dfe::cst10 || cst == dfe::cst20 || cst == dfe::cst70) &&
      n.Ide.finNFe == fnNormal && ICMSDifereDoProduto(imp.ICMS))
    v.ErroItem("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: ", nItem);
  if (imp.ICMS.motDesICMS == mdiSuframa && n.Dest.ISUF.empty())
    v.ErroItem("625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para "
               "ZFM [nItem: ",
               nItem);
  const TISSQN& iss = imp.ISSQN;
  if (n.Emit.IM.empty() && (Maior(V(iss.vBC), 0) || Maior(V(iss.vAliq), 0) ||
                            Maior(V(iss.vISSQN), 0) || iss.cMunFG > 0 || !iss.cListServ.empty()))
    v.ErroItem("530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição "
               "Municipal [nItem: ",
               nItem);
  if (iss.cMunFG > 0 && !dfe::CodigoMunicipioValido(iss.cMunFG))
    v.ErroItem("287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: ", nItem);
}

void RegrasItemLayout400(TVerificacao& v, const TDetCollectionItem& det) {
  const TNFe& n = v.nfe;
  const TProd& prod = det.Prod;
  const int nItem = prod.nItem;

  if (!Vazio(prod.cEAN) && !rtl::SameText(prod.cEAN, "SEM GTIN")) {
    if (!dfe::GTINValido(prod.cEAN))
      v.ErroItem("611-Rejeição: GTIN (cEAN) inválido [nItem: ", nItem);
    if (!dfe::PrefixoGTINValido(prod.cEAN))
      v.ErroItem("882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: ", nItem);
    if (Vazio(prod.cEANTrib) || SemGTIN(rtl::Trim(prod.cEANTrib)))
      v.ErroItem("885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável "
                 "[nItem: ",
                 nItem);
  }
  if (!Vazio(prod.cEANTrib) && !SemGTIN(prod.cEANTrib)) {
    if (!dfe::GTINValido(prod.cEANTrib))
      v.ErroItem("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: ", nItem);
    if (!dfe::PrefixoGTINValido(prod.cEANTrib))
      v.ErroItem("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido "
                 "[nItem: ",
                 nItem);
    if (Vazio(prod.cEAN) || SemGTIN(rtl::Trim(prod.cEAN)))
      v.ErroItem("886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN "
                 "[nItem: ",
                 nItem);
  }
  if (Vazio(prod.cEAN))
    v.ErroItem("889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: ", nItem);

  if (prod.indEscala == ieNaoRelevante && prod.CNPJFab.empty())
    v.ErroItem("879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado "
               "CNPJ do Fabricante [nItem: ",
               nItem);
  if (!prod.CNPJFab.empty() && !dfe::CNPJValido(prod.CNPJFab))
    v.ErroItem("489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: ", nItem);
  const TComb& comb = prod.comb;
  if (comb.cProdANP == kANPGLP && !rtl::SameText(prod.uTrib, "KG"))
    v.ErroItem("854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto "
               "informado [nItem: ",
               nItem);

  if (!v.somas.combustivelOutraUF && !comb.UFcons.empty() &&
      !MesmoTexto(comb.UFcons, n.Emit.EnderEmit.UF))
    v.somas.combustivelOutraUF = true;

  for (const TRastroCollectionItem& r : prod.rastro) {
    if (EmMs(r.dFab) > EmMs(n.Ide.dEmi))
      v.ErroItem("877-Rejeição: Data de fabricação maior que a data de processamento [nItem: ",
                 nItem);
    if (EmMs(r.dVal) < EmMs(r.dFab))
      v.ErroItem("870-Rejeição: Data de validade incompatível com data de fabricação [nItem: ",
                 nItem);
  }
  const TIde& ide = n.Ide;
  for (const TMedCollectionItem& med : prod.med) {
    if (!med.cProdANVISA.empty() && prod.rastro.Empty() && ide.finNFe != fnComplementar &&
        ide.finNFe != fnAjuste && ide.finNFe != fnDevolucao && ide.indPres != pcInternet &&
        ide.indPres != pcTeleatendimento && !Contem(kCFOPsMedicamentoSemRastro, prod.CFOP) &&
        ide.tpNF == dfe::tnSaida)
      v.ErroItem("873-Rejeição: Operação com medicamentos e não informado os campos de "
                 "rastreabilidade [nItem: ",
                 nItem);
  }

  if (comb.cProdANP != kANPGLP &&
      (comb.pGLP.Raw() > 0 || comb.pGNn.Raw() > 0 || comb.pGNi.Raw() > 0))
    v.ErroItem("461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para "
               "produto diferente de GLP [nItem: ",
               nItem);
  if (comb.cProdANP == kANPGLP && V(comb.pGLP) + V(comb.pGNn) + V(comb.pGNi) != kCem)
    v.ErroItem("855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi "
               "diferente de 100 [nItem: ",
               nItem);
}

void Somar(TVerificacao& v, const TDetCollectionItem& det, bool servico) {
  TSomas& s = v.somas;
  const TProd& prod = det.Prod;
  const TImposto& imp = det.Imposto;
  const TICMS& icms = imp.ICMS;

  s.vTotTrib += V(imp.vTotTrib);
  s.vFrete += V(prod.vFrete);
  s.vSeg += V(prod.vSeg);
  s.vOutro += V(prod.vOutro);
  s.vDesc += V(prod.vDesc);
  s.vII += V(imp.II.vII);
  s.vIPI += V(imp.IPI->vIPI);
  s.vIPIDevol += V(det.vIPIDevol);
  s.vICMSDeson += V(icms.vICMSDeson);
  if (servico) {
    s.vPISISSQN += V(imp.PIS.vPIS);
    s.vCOFINSISSQN += V(imp.COFINS.vCOFINS);
  } else {
    s.vPISICMS += V(imp.PIS.vPIS);
    s.vCOFINSICMS += V(imp.COFINS.vCOFINS);
  }
  if (prod.IndTot == itSomaTotalNFe) {
    s.vBC += V(icms.vBC);
    s.vICMS += V(icms.vICMS);
    s.vBCST += V(icms.vBCST);
    s.vST += V(icms.vICMSST);
    s.vFCP += V(icms.vFCP);
    s.vFCPST += V(icms.vFCPST);
    s.vFCPSTRet += V(icms.vFCPSTRet);
    s.vICMSMonoReten += V(icms.vICMSMonoReten);
    if (imp.PISST->indSomaPISST == ispPISSTCompoe) s.vPISST += V(imp.PISST->vPIS);
    if (imp.COFINSST->indSomaCOFINSST == iscCOFINSSTCompoe) s.vCOFINSST += V(imp.COFINSST->vCOFINS);
    if (!servico || v.nfe.Ide.finNFe == fnAjuste) s.vProd += V(prod.vProd);
  }
  if (prod.veicProd->tpOP == toFaturamentoDireto) s.faturamentoDireto = true;
  if (prod.CFOP.starts_with('3')) s.importacao = true;
}

}  // namespace

void RegrasItens(TVerificacao& v) {
  const TNFe& n = v.nfe;
  const bool layout400 = !VersaoAbaixoDe(n, 400);
  for (const TDetCollectionItem& det : n.Det) {
    const TProd& prod = det.Prod;
    const std::string ncm = rtl::Trim(prod.NCM);
    const bool servico = ncm == "00" || !Vazio(det.Imposto.ISSQN->cListServ);

    if (!servico && ncm.size() < 8)
      v.ErroItem("777-Rejeição: Obrigatória a informação do NCM completo [nItem: ", prod.nItem);
    if (n.Ide.modelo == 65) RegrasItemNFCe(v, det);
    RegrasItemTodos(v, det);
    if (layout400) RegrasItemLayout400(v, det);
    Somar(v, det, servico);
  }
}

void RegrasTotais(TVerificacao& v) {
  const TNFe& n = v.nfe;
  const TICMSTot& t = n.Total.ICMSTot;
  const TISSQNtot& iss = n.Total.ISSQNtot;
  const TSomas& s = v.somas;
  const bool modelo55 = n.Ide.modelo == 55;

  struct TTotalItens {
    TValor declarado, soma;
    bool so55;
    std::string_view mensagem;
  };
  const TTotalItens totais[] = {
      {V(t.vBC), s.vBC, false, "531-Rejeição: Total da BC ICMS difere do somatório dos itens"},
      {V(t.vICMS), s.vICMS, false, "532-Rejeição: Total do ICMS difere do somatório dos itens"},
      {V(t.vICMSDeson), s.vICMSDeson, false,
       "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"},
      {V(t.vBCST), s.vBCST, false,
       "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"},
      {V(t.vST), s.vST, false, "534-Rejeição: Total do ICMS-ST difere do somatório dos itens"},
      {V(t.vProd), s.vProd, false,
       "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"},
      {V(t.vFrete), s.vFrete, false, "535-Rejeição: Total do Frete difere do somatório dos itens"},
      {V(t.vSeg), s.vSeg, false, "536-Rejeição: Total do Seguro difere do somatório dos itens"},
      {V(t.vDesc), s.vDesc, false,
       "537-Rejeição: Total do Desconto difere do somatório dos itens"},
      {V(t.vII), s.vII, false, "601-Rejeição: Total do II difere do somatório dos itens"},
      {V(t.vIPI), s.vIPI, false, "538-Rejeição: Total do IPI difere do somatório dos itens"},
      {V(t.vPIS), s.vPISICMS, false,
       "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"},
      {V(t.vCOFINS), s.vCOFINSICMS, false,
       "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"},
      {V(t.vOutro), s.vOutro, false,
       "604-Rejeição: Total do vOutro difere do somatório dos itens"},
      {V(iss.vPIS), s.vPISISSQN, false,
       "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"},
      {V(iss.vCOFINS), s.vCOFINSISSQN, false,
       "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"},
      {V(t.vFCP), s.vFCP, false, "861-Rejeição: Total do FCP difere do somatório dos itens"},
      {V(t.vFCPST), s.vFCPST, true,
       "862-Rejeição: Total do FCP ST difere do somatório dos itens"},
      {V(t.vFCPSTRet), s.vFCPSTRet, true,
       "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do "
       "somatório dos itens"},
      {V(t.vIPIDevol), s.vIPIDevol, true,
       "863-Rejeição: Total do IPI devolvido difere do somatório dos itens"},
  };
  for (const TTotalItens& total : totais)
    if ((modelo55 || !total.so55) && Difere(total.declarado, total.soma)) v.Erro(total.mensagem);

  if (!s.importacao) {
    // Direct billing of vehicles leaves the taxes the factory collects out of the total.
    TValor esperado = s.vProd + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + V(iss.vServ) +
                      s.vPISST + s.vCOFINSST - (s.vDesc + s.vICMSDeson);
    if (!s.faturamentoDireto) esperado += s.vST + s.vFCPST + s.vICMSMonoReten + s.vIPIDevol;
    const TValor vNF = V(t.vNF);
    // The exempted ICMS may also have been left in the total instead of deducted.
    if (Difere(vNF, esperado, kToleranciaTotal) &&
        Difere(vNF, esperado + s.vICMSDeson, kToleranciaTotal))
      v.Erro("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da "
             "NF.");
  }
  if (Difere(V(t.vTotTrib), s.vTotTrib))
    v.Erro("685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens");
}

}  // namespace nfe::regras
