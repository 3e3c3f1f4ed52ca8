#include "emission/importador_nota_entrada.h"

#include <exception>

#include "common/dados.h"
#include "common/precos.h"
#include "common/sql.h"
#include "common/texto.h"
#include "emission/notas_recebidas.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/memo.h"

namespace emission {

namespace {

using common::ExecutaSQL;
using common::TValorSQL;

double D(rtl::Currency c) { return c.ToDouble(); }

// CEP held by the model as a number: eight digits (a leading zero restored) as 99999-999.
std::string CepFormatado(int cep) {
  const std::string d = rtl::IntToStrZero(cep < 0 ? 0 : cep, 8);
  return d.substr(0, 5) + "-" + d.substr(5);
}

// The CNPJ or CPF of a note as the cadastre stores it, and the person type ("0" company,
// "1" person): fewer than 12 digits is a CPF.
struct TDocumento {
  std::string cnpj, cpf;
  int tipo = 0;
};
TDocumento Documento(const std::string& cnpjCpf) {
  const std::string digitos = common::SoNumeros(cnpjCpf);
  TDocumento d;
  if (digitos.size() < 12) {
    d.cpf = common::FormataCPF(digitos);
    d.tipo = 1;
  } else {
    d.cnpj = common::FormataCNPJ(digitos);
  }
  return d;
}

int UltimoCodigo() { return common::ExecutaSQLInteiro("select last_insert_id()", "C"); }

nfe::NotaFiscal& PrimeiraNota(nfe::TRUViNFe& nfe) {
  if (nfe.NotasFiscais().Count() < 1)
    throw rtl::Exception("Nenhuma NF-e carregada para localizar o participante.");
  return nfe.NotasFiscais().Items(0);
}

// A barcode of an item worth matching: not empty and not the layout's "no GTIN" text.
bool TemCodigoBarras(const std::string& ean) {
  const std::string e = rtl::Trim(ean);
  return !e.empty() && !rtl::SameText(e, "SEM GTIN");
}

TProdutoEntrada LeProduto(const db::TDataSet& q) {
  TProdutoEntrada p;
  p.codigo = q.FieldByName("codigo").AsInteger();
  p.nome = q.FieldByName("nome").AsString();
  p.margem = q.FieldByName("margemlucro").AsFloat();
  p.marca = q.FieldByName("descmarca").AsString();
  p.ncm = q.FieldByName("ncm").AsString();
  p.unidade = q.FieldByName("unidade").AsInteger();
  p.cor = q.FieldByName("cor").AsInteger();
  p.tamanho = q.FieldByName("tamanho").AsInteger();
  return p;
}

constexpr const char* kColunasProduto =
    "select p.codigo, p.nome, p.margemlucro, p.unidade, m.descricao as descmarca, g.ncm";
constexpr const char* kJuncoesProduto =
    " left join marca m on m.codigo = p.marca left join grupofiscal g on g.codigo = p.grupofiscal";
}  // namespace

TProdutoEntrada LocalizaProdutoEntrada(int fornecedor, const std::string& cProd,
                                       const std::string& cEAN, const std::string& xProd,
                                       unsigned regras) {
  struct TRegra {
    TRegraProduto regra;
    const char* origem;  // from and where, after the product's columns
  };
  static const TRegra kRegras[] = {
      {rpHistoricoNotas,
       ", i.cor, i.tamanho from items_nota i join produto p on p.codigo = i.produto%J where"
       " i.fornecedor = :fornecedor and i.produto_aux = :cprod and p.ativo = 'S'"},
      {rpHistoricoCompras,
       ", i.cor, i.tamanho from items_compra i join produto p on p.codigo = i.produto%J where"
       " i.fornecedor = :fornecedor and i.produto_aux = :cprod and p.ativo = 'S'"},
      {rpGTIN,
       ", 0 as cor, 0 as tamanho from produto p%J where p.ativo = 'S' and p.cod_gtin_ean = :ean"
       " and coalesce(p.cod_gtin_ean_trib, '') <> ''"},
      {rpCodigoBarra,
       ", 0 as cor, 0 as tamanho from produto p%J where p.ativo = 'S' and"
       " coalesce(p.cod_barra, '') <> '' and p.cod_barra = :ean"},
      {rpCodigosBarra,
       ", 0 as cor, 0 as tamanho from produto p%J where p.ativo = 'S' and exists (select 1 from"
       " produto_codbarra b where b.produto = p.codigo and b.cod_barra = :ean)"},
      {rpNome, ", 0 as cor, 0 as tamanho from produto p%J where p.ativo = 'S' and p.nome = :xprod"},
  };
  db::TQuery q(&common::Cad().erp);
  for (const TRegra& r : kRegras) {
    if ((regras & r.regra) == 0) continue;
    const bool porCodigoBarras = r.regra == rpGTIN || r.regra == rpCodigoBarra || r.regra == rpCodigosBarra;
    if (porCodigoBarras && !TemCodigoBarras(cEAN)) continue;
    std::string origem = r.origem;
    origem.replace(origem.find("%J"), 2, kJuncoesProduto);
    const std::string sql = std::string(kColunasProduto) + origem + " order by p.codigo limit 1";
    q.Close();
    q.SetSQL(sql);
    if (sql.find(":fornecedor") != std::string::npos)
      q.ParamByName("fornecedor").SetAsInteger(fornecedor);
    if (sql.find(":cprod") != std::string::npos) q.ParamByName("cprod").SetAsString(cProd);
    if (sql.find(":ean") != std::string::npos) q.ParamByName("ean").SetAsString(cEAN);
    if (sql.find(":xprod") != std::string::npos) q.ParamByName("xprod").SetAsString(xProd);
    q.Open();
    if (!q.IsEmpty()) return LeProduto(q);
  }
  return {};
}

TProdutoEntrada ProdutoEntrada(int codigo) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(std::string(kColunasProduto) + ", 0 as cor, 0 as tamanho, p.ativo from produto p" +
           kJuncoesProduto + " where p.codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(codigo);
  q.Open();
  if (q.IsEmpty()) return {};
  TProdutoEntrada p = LeProduto(q);
  p.ativo = q.FieldByName("ativo").AsString() == "S";
  return p;
}

int NaturezaEntrada(const std::string& cfop) {
  return common::ExecutaSQLInteiro(
      "select c.cfop_entrada from configura_cfop c join natureza n on n.codigo = c.cfop_saida"
      " where n.cod = :cfop and coalesce(n.ativo, 'S') = 'S' order by c.codigo limit 1",
      "C", {{"cfop", cfop}});
}

TUnidadeEntrada UnidadeEntrada(const std::string& uCom, int fornecedor, int produto) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select codigo, coeficiente from unidade where descricao like concat(:u, '%')"
      " order by codigo limit 1");
  q.ParamByName("u").SetAsString(LiteralLike(rtl::UpperCase(rtl::Trim(uCom))));
  q.Open();
  if (q.IsEmpty()) {
    q.Close();
    q.SetSQL(
        "select i.unidade as codigo, coalesce(u.coeficiente, 0) as coeficiente"
        " from items_nota i left join unidade u on u.codigo = i.unidade"
        " where i.produto = :produto and i.cod_nota ="
        "  (select max(n.codigo) from nota n where n.cliente = :fornecedor)"
        " order by i.codigo limit 1");
    q.ParamByName("produto").SetAsInteger(produto);
    q.ParamByName("fornecedor").SetAsInteger(fornecedor);
    q.Open();
    if (q.IsEmpty()) return {};
  }
  return {q.FieldByName("codigo").AsInteger(), q.FieldByName("coeficiente").AsFloat()};
}

TPrecosEntrada PrecosProdutoEntrada(int produto, int tabela) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select p.ponto_pedido, p.custo1, coalesce(t.valor, 0) as valor from produto p"
      " left join items_tabela t on t.produto = p.codigo and t.tabela = :tabela"
      " where p.codigo = :produto order by t.codigo limit 1");
  q.ParamByName("tabela").SetAsInteger(tabela);
  q.ParamByName("produto").SetAsInteger(produto);
  q.Open();
  if (q.IsEmpty()) return {};
  return {q.FieldByName("ponto_pedido").AsFloat(), q.FieldByName("custo1").AsFloat(),
          q.FieldByName("valor").AsFloat()};
}

namespace {

int FormaPagamento(nfe::TpcnFormaPagamento t, const db::TDataSet& par) {
  auto campo = [&par](const char* nome) { return par.FieldByName(nome).AsInteger(); };
  switch (t) {
    case nfe::fpDinheiro: return campo("dinheiro");
    case nfe::fpCheque: return campo("cheque_avista");
    case nfe::fpCartaoCredito:
    case nfe::fpCartaoDebito: return campo("cartao_avista");
    case nfe::fpCreditoLoja: return campo("duplicata");
    case nfe::fpBoletoBancario: return campo("boleto");
    case nfe::fpDepositoBancario: return campo("deposito");
    case nfe::fpSemPagamento: return 0;
    default: return campo("dinheiro");
  }
}

}  // namespace

std::string FretePorContaEntrada(const nfe::TNFe& n) {
  switch (n.Transp.modFrete) {
    case nfe::mfContaEmitente: return "1";
    case nfe::mfContaDestinatario: return "2";
    case nfe::mfContaTerceiros: return "3";
    case nfe::mfProprioRemetente: return "4";
    case nfe::mfProprioDestinatario: return "5";
    case nfe::mfSemFrete: return "6";
  }
  return "";
}

void PreencheCabecalhoEntrada(TInseridor& c, const nfe::NotaFiscal& nota, int empresa,
                              int usuario, int codigoImportada, int fornecedor,
                              int transportadora) {
  const nfe::TNFe& n = nota.NFe();
  const nfe::TICMSTot& t = n.Total.ICMSTot;
  c.AddInt("empresa", empresa);
  c.AddInt("usuario", usuario);
  c.AddDate("data", rtl::Date());
  c.AddStr("status", "A");
  c.AddStr("situacao_importacao", "P");
  c.AddInt("tiporps", 0);
  c.AddInt("situacaotributaria", 2);
  c.AddInt("nota_importada", codigoImportada);
  c.AddStr("tipomovimento", "XML_IMPORTADO");
  c.AddInt("movimento", codigoImportada);
  c.AddStr("chave_nfe", n.procNFe.chDFe);
  c.AddDateOrNull("nfe_datarecibo", n.procNFe.dhRecbto);
  c.AddStr("nfe_protocolo", n.procNFe.nProt);
  c.AddStr("nfe_digval", n.procNFe.digVal);
  c.AddInt("nfe_codstatus", n.procNFe.cStat);
  c.AddStr("nfe_motivo", n.procNFe.xMotivo);
  c.AddStr("nfe_cnf", rtl::IntToStr(n.Ide.cNF));
  c.AddBlob("nfe_xml", nota.XMLOriginal());
  c.AddInt("condicao_pagto", 0);
  c.AddInt("tipo", 2);
  c.AddStr("serie", rtl::IntToStr(n.Ide.serie));
  c.AddStr("nota", rtl::IntToStr(n.Ide.nNF));
  c.AddDateOrNull("dataemissao", n.Ide.dEmi);
  // The 4.00 layout carries the exit time inside dhSaiEnt.
  c.AddDateOrNull("horasaida", n.Ide.hSaiEnt > 0 ? n.Ide.hSaiEnt : n.Ide.dSaiEnt);
  c.AddStr("saidaentrada", "E");
  c.AddInt("proprioterceiro", 1);
  switch (n.Ide.finNFe) {
    case nfe::fnNormal: c.AddInt("tipoenvio", 1); break;
    case nfe::fnComplementar: c.AddInt("tipoenvio", 2); break;
    case nfe::fnAjuste: c.AddInt("tipoenvio", 3); break;
    default: break;
  }
  c.AddInt("cliente", fornecedor);
  c.AddInt("natureza", 0);
  c.AddFloat("valorfrete", D(t.vFrete));
  c.AddFloat("totalipi", D(t.vIPI));
  c.AddFloat("baseicmssubstituicao", D(t.vBCST));
  c.AddFloat("valoricmssubstituicao", D(t.vST));
  c.AddFloat("basecalculoicms", D(t.vBC));
  c.AddFloat("valoricms", D(t.vICMS));
  c.AddFloat("totalproduto", D(t.vProd));
  c.AddFloat("valorseguro", D(t.vSeg));
  c.AddFloat("valordesconto", D(t.vDesc));
  c.AddFloat("totalcofins", D(t.vCOFINS));
  c.AddFloat("totalpis", D(t.vPIS));
  c.AddFloat("valordespesas", D(t.vFCP) + D(t.vFCPST));
  c.AddFloat("totaloutrosvalores", D(t.vOutro));
  c.AddFloat("total", D(t.vNF));
  if (D(n.Total.ISSQNtot->vServ) > 0) {
    c.AddFloat("valorissqn", D(n.Total.ISSQNtot->vISS));
    c.AddFloat("totalservico", D(n.Total.ISSQNtot->vServ));
  }
  c.AddStr("freteporconta", FretePorContaEntrada(n));
  c.AddStr("placa", n.Transp.veicTransp->placa);
  c.AddStr("uf", n.Transp.veicTransp->UF);
  c.AddInt("transportadora", transportadora);
  // One set of volume columns: with several volumes the last one stands, as the supplier-XML
  // wizard keeps it (naming the columns once per volume would make the statement invalid).
  if (n.Transp.Vol.Count() > 0) {
    const nfe::TVolCollectionItem& v = n.Transp.Vol.Items(n.Transp.Vol.Count() - 1);
    c.AddFloat("quantidade", static_cast<double>(v.qVol));
    c.AddFloat("pesobruto", D(v.pesoB));
    c.AddFloat("pesoliquido", D(v.pesoL));
    c.AddStr("especie", v.esp);
    c.AddStr("marca", v.marca);
  }
  c.AddBlob("dadosadicionais", n.InfAdic.infCpl);
}

void PreencheItemEntrada(TInseridor& c, const nfe::TDetCollectionItem& det) {
  const nfe::TProd& p = det.Prod;
  const nfe::TImposto& im = det.Imposto;
  const nfe::TICMS& icms = im.ICMS;
  const double q = D(p.qCom);
  c.AddInt("item", p.nItem);
  c.AddDate("data", rtl::Now());
  c.AddStr("produto_aux", p.cProd);
  c.AddStr("descproduto_aux", p.xProd);
  c.AddStr("ncm_aux", p.NCM);
  c.AddStr("ncm", p.NCM);
  c.AddStr("cfop_aux", p.CFOP);
  c.AddStr("unidade_aux", p.uCom);
  c.AddFloat("quantidade", q);
  c.AddFloat("quantidade_aux", q);
  c.AddFloat("desconto", D(p.vDesc));
  c.AddFloat("valor", p.vUnCom);
  c.AddFloat("valor_aux", p.vUnCom);
  c.AddFloat("total", D(p.vProd) - D(p.vDesc));
  for (const char* zero : {"outrasdespesas", "valorcontabil", "valorisentos", "aliqproduto",
                           "iss", "valoriss"})
    c.AddFloat(zero, 0);
  c.AddFloat("valoroutros", D(p.vOutro));
  c.AddFloat("valfrete", D(p.vFrete));
  c.AddFloat("percfrete", 0);
  if (p.rastro.Count() > 0) {
    const auto& r = p.rastro.Items(0);
    c.AddStr("lote", r.nLote);
    c.AddDateOrNull("data_fabricacao", r.dFab);
    c.AddDateOrNull("data_validade_lote", r.dVal);
    c.AddFloat("qtde_lote", D(r.qLote));
  }
  std::string cst = dfe::CSTIcmsToStr(icms.CST);
  if (cst.empty()) cst = dfe::CSOSNIcmsToStr(icms.CSOSN);
  c.AddStr("situa_tribut", cst);
  c.AddFloat("baseicms", D(icms.vBC));
  c.AddFloat("icms", D(icms.pICMS));
  c.AddFloat("valoricms", D(icms.vICMS));
  c.AddFloat("icmsst", D(icms.pICMSST));
  c.AddFloat("valoricmsst", D(icms.vICMSST));
  c.AddFloat("baseicmsst", D(icms.vBCST));
  c.AddFloat("reducao", D(icms.pRedBCST));
  c.AddFloat("margemlucro", D(icms.pMVAST));
  c.AddFloat("fcp", D(icms.pFCP));
  c.AddFloat("fcpst", D(icms.pFCPST));
  c.AddFloat("fcpstret", D(icms.pFCPSTRet));
  c.AddFloat("valor_fcp", D(icms.vFCP));
  c.AddFloat("valor_fcpst", D(icms.vFCPST));
  c.AddFloat("valor_fcpstret", D(icms.vFCPSTRet));
  const bool comIPI = D(im.IPI->vBC) > 0;
  c.AddStr("situa_tribut_ipi", comIPI ? nfe::CstIpiToStr(im.IPI->CST) : "");
  c.AddFloat("ipi", comIPI ? D(im.IPI->pIPI) : 0);
  c.AddFloat("valoripi", comIPI ? D(im.IPI->vIPI) : 0);
  c.AddStr("situa_tribut_pis", dfe::CSTPisToStr(im.PIS.CST));
  c.AddFloat("basepis", D(im.PIS.vBC));
  c.AddFloat("valorpis", D(im.PIS.vPIS));
  c.AddFloat("pis", D(im.PIS.pPIS));
  if (D(im.PISST->vBc) > 0) {
    c.AddFloat("valorpisst", D(im.PISST->vPIS));
    c.AddFloat("pisst", D(im.PISST->vAliqProd));
    c.AddFloat("basepisst", D(im.PISST->vBc));
  }
  c.AddStr("situa_tribut_cofins", dfe::CSTCofinsToStr(im.COFINS.CST));
  c.AddFloat("basecofins", D(im.COFINS.vBC));
  c.AddFloat("valorcofins", D(im.COFINS.vCOFINS));
  c.AddFloat("cofins", D(im.COFINS.pCOFINS));
  const bool comCofinsST = D(im.COFINSST->vBC) > 0;
  c.AddFloat("cofinsst", comCofinsST ? D(im.COFINSST->pCOFINS) : 0);
  c.AddFloat("basecofinsst", comCofinsST ? D(im.COFINSST->vBC) : 0);
  c.AddFloat("valorcofinsst", comCofinsST ? D(im.COFINSST->vCOFINS) : 0);

  const nfe::TIBSCBS& ibs = im.IBSCBS;
  const nfe::TgIBSCBS& g = ibs.gIBSCBS;
  c.AddStr("cst_ibs_cbs", dfe::CSTIBSCBSToStr(ibs.CST));
  c.AddStr("cclasstrib", ibs.cClassTrib);
  const std::string credPres = dfe::CCredPresToStr(ibs.gCredPresOper.cCredPres);
  c.AddStr("ccredpres_ibs", credPres);
  c.AddStr("ccredpres_cbs", credPres);
  c.AddStr("cstreg", dfe::CSTIBSCBSToStr(g.gTribRegular.CSTReg));
  c.AddStr("cclasstribeg", g.gTribRegular.cClassTribReg);
  c.AddStr("cclasstribis", im.ISel->cClassTribIS);
  c.AddFloat("baseibs", g.vBC);
  c.AddFloat("valoribs", g.vIBS);
  c.AddFloat("aliqefetibsuf", g.gIBSUF.pIBSUF);
  c.AddFloat("valoribsuf", g.gIBSUF.vIBSUF);
  c.AddFloat("perdifibsuf", g.gIBSUF.gDif.pDif);
  c.AddFloat("valordifibsuf", g.gIBSUF.gDif.vDif);
  c.AddFloat("valordevtribuf", g.gIBSUF.gDevTrib.vDevTrib);
  c.AddFloat("aliqefetibsmun", g.gIBSMun.pIBSMun);
  c.AddFloat("valoribsmun", g.gIBSMun.vIBSMun);
  c.AddFloat("perdifibsmun", g.gIBSMun.gDif.pDif);
  c.AddFloat("valordifibsmun", g.gIBSMun.gDif.vDif);
  c.AddFloat("valordevtribmun", g.gIBSMun.gDevTrib.vDevTrib);
  c.AddFloat("aliqefetcbs", g.gCBS.pCBS);
  c.AddFloat("valorcbs", g.gCBS.vCBS);
  c.AddFloat("perdifcbs", g.gCBS.gDif.pDif);
  c.AddFloat("valordifcbs", g.gCBS.gDif.vDif);
  c.AddFloat("valordevtribcbs", g.gCBS.gDevTrib.vDevTrib);
  c.AddFloat("aliqefetregibsuf", g.gTribRegular.pAliqEfetRegIBSUF);
  c.AddFloat("valortribregibsuf", g.gTribRegular.vTribRegIBSUF);
  c.AddFloat("aliqefetregibsmun", g.gTribRegular.pAliqEfetRegIBSMun);
  c.AddFloat("valortribregibsmun", g.gTribRegular.vTribRegIBSMun);
  c.AddFloat("aliqefetregcbs", g.gTribRegular.pAliqEfetRegCBS);
  c.AddFloat("valortribregcbs", g.gTribRegular.vTribRegCBS);
  c.AddFloat("valorcredpres_ibs", ibs.gCredPresOper.gIBSCredPres.vCredPres);
  c.AddFloat("valorcredpres_cbs", ibs.gCredPresOper.gCBSCredPres.vCredPres);
  const nfe::TgTribCompraGov& gov = g.gTribCompraGov;
  c.AddFloat("aliqcompgovibsuf", gov.pAliqIBSUF);
  c.AddFloat("valortribcompgovibsuf", gov.vTribIBSUF);
  c.AddFloat("aliqcompgovibsmun", gov.pAliqIBSMun);
  c.AddFloat("valortribcompgovibsmun", gov.vTribIBSMun);
  c.AddFloat("aliqcompgovcbs", gov.pAliqCBS);
  c.AddFloat("valortribcompgovcbs", gov.vTribCBS);
  const nfe::TgIBSCBSMono& mono = ibs.gIBSCBSMono;
  c.AddFloat("qbcmono", mono.gIBSMonoAdRem.gMonoPadrao.qBCMono);
  c.AddFloat("adremibsmono", mono.gIBSMonoAdRem.gMonoPadrao.adRemIBS);
  c.AddFloat("valoribsmono", mono.gIBSMonoAdRem.gMonoPadrao.vIBSMono);
  c.AddFloat("adremcbsmono", mono.gCBSMonoAdRem.gMonoPadrao.adRemCBS);
  c.AddFloat("valorcbsmono", mono.gCBSMonoAdRem.gMonoPadrao.vCBSMono);
  c.AddFloat("qbcmonoretant", mono.gIBSMonoAdRem.gMonoReten.qBCMonoReten);
  c.AddFloat("adremibsretant", mono.gIBSMonoAdRem.gMonoReten.adRemIBSReten);
  c.AddFloat("valoribsmonoretant", mono.gIBSMonoAdRem.gMonoReten.vIBSMonoReten);
  c.AddFloat("adremcbsretant", mono.gCBSMonoAdRem.gMonoReten.adRemCBSReten);
  c.AddFloat("valorcbsmonoretant", mono.gCBSMonoAdRem.gMonoReten.vCBSMonoReten);
  c.AddFloat("valortotibsmono", mono.vTotIBSMonoItem);
  c.AddFloat("valortotcbsmono", mono.vTotCBSMonoItem);
  c.AddFloat("baseis", im.ISel->vBCIS);
  c.AddFloat("aliqis", im.ISel->pIS);
  c.AddFloat("valoris", im.ISel->vIS);
}


namespace {

void GravaItem(TInseridor& c, const nfe::TDetCollectionItem& det, int codigoNota, int empresa,
               int fornecedor, int tabela) {
  const nfe::TProd& p = det.Prod;
  const nfe::TImposto& im = det.Imposto;
  const TProdutoEntrada prod = LocalizaProdutoEntrada(fornecedor, p.cProd, p.cEAN, p.xProd);
  const TUnidadeEntrada und = UnidadeEntrada(p.uCom, fornecedor, prod.codigo);
  const TPrecosEntrada precos =
      prod.codigo > 0 ? PrecosProdutoEntrada(prod.codigo, tabela) : TPrecosEntrada{};

  const double q = D(p.qCom);
  const double custo = CustoUnitarioEntrada(q, p.vUnCom, D(im.IPI->vBC), D(im.IPI->vIPI),
                                            D(im.ICMS.vICMSST), D(p.vDesc), und.coeficiente);
  const double precoVenda =
      prod.margem > 0 && q > 0
          ? custo * (1 + prod.margem / 100)
          : common::RetornaPrecoProduto(rtl::IntToStr(prod.codigo), rtl::IntToStr(tabela), "0",
                                        false, 0, 0);
  const double precoMinimo =
      precos.pontoPedido > 0 ? custo * (1 + precos.pontoPedido / 100) : precos.custo1;

  PreencheItemEntrada(c, det);
  // The monitor keeps the freight out of the items: nobody chose who pays it yet.
  c.SetFloat("valfrete", 0);
  c.AddInt("cod_nota", codigoNota);
  c.AddInt("empresa", empresa);
  c.AddInt("fornecedor", fornecedor);
  if (prod.codigo > 0) {
    c.AddStr("descricao", prod.nome);
    c.AddStr("descmarca", prod.marca);
    c.SetStr("ncm", prod.ncm);
  } else {
    c.Remove("ncm");
  }
  c.AddInt("produto", prod.codigo);
  c.AddInt("natureza", NaturezaEntrada(p.CFOP));
  c.AddInt("unidade", und.codigo);
  c.AddFloat("indice", und.coeficiente);
  c.AddFloat("margemlucro_aux", prod.margem);
  c.AddFloat("margemminima", precos.pontoPedido);
  c.AddFloat("preco_tabela", precos.precoTabela);
  c.AddFloat("custounitario", custo);
  c.AddFloat("preco_venda", precoVenda);
  c.AddFloat("precominimo", precoMinimo);
}

}  // namespace

std::vector<TInseridor> ParcelasEntrada(const nfe::TNFe& n, int empresa,
                                        rtl::TDateTime vencimentoUnico) {
  std::vector<TInseridor> r;
  auto parcela = [&](int numero, double valor, rtl::TDateTime vencimento) {
    TInseridor p("parcelas_nota");
    p.AddInt("nota", 0);
    p.AddInt("parcela", numero);
    p.AddFloat("valor", valor);
    p.AddDate("vencimento", vencimento);
    p.AddInt("empresa", empresa);
    r.push_back(std::move(p));
  };
  if (n.Cobr.Dup.Count() == 0) parcela(1, D(n.Total.ICMSTot.vNF), vencimentoUnico);
  for (int i = 0; i < n.Cobr.Dup.Count(); ++i)
    parcela(i + 1, D(n.Cobr.Dup.Items(i).vDup), n.Cobr.Dup.Items(i).dVenc);
  return r;
}

TInseridor PagamentoEntrada(int formaPagto, int condicao, double valor, int cartao) {
  TInseridor b("baixas_nota");
  b.AddInt("nota", 0);
  b.AddInt("form_pagto", formaPagto);
  b.AddInt("condicao", condicao);
  b.AddFloat("valor", valor);
  b.AddFloat("troco", 0);
  b.AddDate("data", rtl::Date());
  b.AddInt("cartao", cartao);
  b.AddStr("numero_cartao", "");
  return b;
}

std::vector<TInseridor> PagamentosEntrada(const nfe::TNFe& n, const db::TDataSet& par) {
  std::vector<TInseridor> r;
  const int condicao = par.FieldByName("condicao").AsInteger();
  if (n.pag.Count() == 0)
    r.push_back(PagamentoEntrada(par.FieldByName("dinheiro").AsInteger(), condicao, 0, 0));
  for (int i = 0; i < n.pag.Count(); ++i)
    r.push_back(PagamentoEntrada(FormaPagamento(n.pag.Items(i).tPag, par), condicao,
                                 D(n.pag.Items(i).vPag), 0));
  return r;
}

void GravaParcelasEPagamentos(std::vector<TInseridor>& parcelas,
                              std::vector<TInseridor>& pagamentos, int codigoNota,
                              db::TConnection& conexao) {
  for (auto* lista : {&parcelas, &pagamentos})
    for (TInseridor& linha : *lista) {
      linha.SetInt("nota", codigoNota);
      linha.Exec(conexao);
    }
}

namespace {

// The stores of one import, committed together; a failure rolls them back.
bool GravaNota(nfe::TRUViNFe& nfe, int codigoImportada, int empresa, int usuario,
               std::string& mensagem, int& codigoNota) {
  common::TCad& cad = common::Cad();
  db::TConnection& conexao = cad.erp;
  const nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
  const nfe::TNFe& n = nota.NFe();
  const int tabela = cad.parametros.FieldByName("tabelapadrao").AsInteger();

  conexao.StartTransaction();
  try {
    const int fornecedor = LocalizaOuCriaFornecedor(nfe);
    const int transportadora = LocalizaOuCriaTransportadora(nfe);
    TInseridor cabecalho("nota");
    PreencheCabecalhoEntrada(cabecalho, nota, empresa, usuario, codigoImportada, fornecedor,
                             transportadora);
    const int codigo = cabecalho.Exec(conexao);
    if (codigo <= 0) {
      conexao.Rollback();
      mensagem = "Falha ao gravar cabecalho da nota.";
      return false;
    }
    for (int i = 0; i < n.Det.Count(); ++i) {
      TInseridor item("items_nota");
      GravaItem(item, n.Det.Items(i), codigo, empresa, fornecedor, tabela);
      item.Exec(conexao);
    }
    std::vector<TInseridor> parcelas = ParcelasEntrada(n, empresa, rtl::Now());
    std::vector<TInseridor> pagamentos = PagamentosEntrada(n, cad.parametros);
    GravaParcelasEPagamentos(parcelas, pagamentos, codigo, conexao);
    conexao.Commit();
    codigoNota = codigo;
  } catch (...) {
    conexao.Rollback();
    throw;
  }
  return true;
}

std::string Carimbo() { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()); }

}  // namespace

// --- TInseridor ------------------------------------------------------------------------------

namespace {

TColVal Coluna(const std::string& nome, TColKind tipo, int32_t v) {
  TColVal c;
  c.Name = nome;
  c.Kind = tipo;
  c.VI = v;
  return c;
}

TColVal Coluna(const std::string& nome, TColKind tipo, double v) {
  TColVal c;
  c.Name = nome;
  c.Kind = tipo;
  if (tipo == ckDate)
    c.VD = v;
  else
    c.VF = v;
  return c;
}

TColVal Coluna(const std::string& nome, TColKind tipo, const std::string& v) {
  TColVal c;
  c.Name = nome;
  c.Kind = tipo;
  c.VS = v;
  return c;
}

}  // namespace

TInseridor::TInseridor(std::string ATable) : FTable(std::move(ATable)) {}

void TInseridor::AddCampo(TColVal coluna) { FItems.push_back(std::move(coluna)); }

void TInseridor::AddInt(const std::string& AName, int32_t valor) {
  AddCampo(Coluna(AName, ckInt, valor));
}

void TInseridor::AddFloat(const std::string& AName, double valor) {
  AddCampo(Coluna(AName, ckFloat, valor));
}

void TInseridor::AddStr(const std::string& AName, const std::string& valor) {
  AddCampo(Coluna(AName, ckStr, valor));
}

void TInseridor::AddDate(const std::string& AName, rtl::TDateTime valor) {
  AddCampo(Coluna(AName, ckDate, valor));
}

void TInseridor::AddBlob(const std::string& AName, const std::string& valor) {
  AddCampo(Coluna(AName, ckBlob, valor));
}

void TInseridor::AddDateOrNull(const std::string& AName, rtl::TDateTime valor) {
  if (valor > 1) AddDate(AName, valor);
}

TColVal* TInseridor::Find(const std::string& AName) {
  for (TColVal& c : FItems)
    if (c.Name == AName) return &c;
  return nullptr;
}

const TColVal* TInseridor::Find(const std::string& AName) const {
  return const_cast<TInseridor*>(this)->Find(AName);
}

void TInseridor::SetCampo(TColVal coluna) {
  if (TColVal* c = Find(coluna.Name))
    *c = std::move(coluna);
  else
    AddCampo(std::move(coluna));
}

void TInseridor::SetInt(const std::string& AName, int32_t valor) {
  SetCampo(Coluna(AName, ckInt, valor));
}

void TInseridor::SetFloat(const std::string& AName, double valor) {
  SetCampo(Coluna(AName, ckFloat, valor));
}

void TInseridor::SetStr(const std::string& AName, const std::string& valor) {
  SetCampo(Coluna(AName, ckStr, valor));
}

void TInseridor::SetDate(const std::string& AName, rtl::TDateTime valor) {
  SetCampo(Coluna(AName, ckDate, valor));
}

void TInseridor::SetAll(const TInseridor& outra) {
  for (const TColVal& c : outra.FItems) SetCampo(c);
}

void TInseridor::Remove(const std::string& AName) {
  std::erase_if(FItems, [&AName](const TColVal& c) { return c.Name == AName; });
}

int32_t TInseridor::AsInt(const std::string& AName) const {
  const TColVal* c = Find(AName);
  if (!c) return 0;
  switch (c->Kind) {
    case ckInt: return c->VI;
    case ckFloat: return static_cast<int32_t>(c->VF);
    case ckDate: return static_cast<int32_t>(c->VD);
    default: return rtl::StrToIntDef(rtl::Trim(c->VS), 0);
  }
}

double TInseridor::AsFloat(const std::string& AName) const {
  const TColVal* c = Find(AName);
  if (!c) return 0;
  switch (c->Kind) {
    case ckInt: return c->VI;
    case ckFloat: return c->VF;
    case ckDate: return c->VD;
    default: return rtl::StrToFloatDef(rtl::Trim(c->VS), 0);
  }
}

std::string TInseridor::AsStr(const std::string& AName) const {
  const TColVal* c = Find(AName);
  if (!c) return "";
  switch (c->Kind) {
    case ckInt: return rtl::IntToStr(c->VI);
    case ckFloat: return rtl::FloatToStr(c->VF);
    case ckDate: return rtl::DateTimeToStr(c->VD);
    default: return c->VS;
  }
}

std::string TInseridor::Sql() const {
  std::string nomes, valores;
  for (const TColVal& c : FItems) {
    if (!nomes.empty()) {
      nomes += ", ";
      valores += ", ";
    }
    nomes += c.Name;
    valores += ":" + c.Name;
  }
  return "insert into " + FTable + " (" + nomes + ") values (" + valores + ")";
}

int32_t TInseridor::Exec(db::TConnection& AConn) const {
  common::ValidaIdentificadorSQL(FTable);
  // The server would take an empty list as a row of defaults.
  if (FItems.empty()) throw rtl::Exception("Nenhuma coluna informada para inserir em " + FTable + ".");
  for (const TColVal& c : FItems) common::ValidaIdentificadorSQL(c.Name);
  db::TQuery q(&AConn);
  q.SetSQL(Sql());
  for (const TColVal& c : FItems) {
    db::TParam& p = q.ParamByName(c.Name);
    switch (c.Kind) {
      case ckInt: p.SetAsInteger(c.VI); break;
      case ckFloat: p.SetAsFloat(c.VF); break;
      case ckStr:
      case ckBlob: p.SetAsString(c.VS); break;
      case ckDate: p.SetAsDateTime(c.VD); break;
    }
  }
  q.ExecSQL();
  return static_cast<int32_t>(AConn.LastInsertId());
}

// --- Supplier and carrier ------------------------------------------------------------------

void PesquisaProdutoEntrada(db::TQuery& q, const std::string& texto, bool comGrade) {
  const std::string t = rtl::UpperCase(rtl::Trim(texto));
  const bool barraPadrao = common::Cad().parametros.Active() &&
                           common::Cad().parametros.FieldByName("barrapadrao").AsString() == "S";
  const std::string barra = barraPadrao && !t.empty() ? t.substr(0, t.size() - 1) : t;
  const size_t espaco = t.find(' ');
  const std::string primeira = espaco == std::string::npos ? t : t.substr(0, espaco + 1);
  const std::string resto = espaco == std::string::npos ? "" : t.substr(espaco + 1);
  auto contem = [](const std::string& s) { return "%" + LiteralLike(s) + "%"; };
  q.Close();
  q.SetSQL(std::string(
               "select p.codigo, p.nome, p.cod_barra, m.descricao as marca from produto p"
               " left join marca m on m.codigo = p.marca where p.ativo = 'S' and (:vazio = 1 or"
               " p.cod_fabrica = :texto or p.cod_fornece = :texto or cast(p.codigo as char) ="
               " :texto or p.cod_barra like :barraparte or exists (select 1 from"
               " produto_codbarra b where b.produto = p.codigo and b.cod_barra = :barra) or") +
           (comGrade ? " exists (select 1 from grade_produto g where g.produto = p.codigo and"
                       " g.cod_barra in (:texto, :barra)) or"
                     : "") +
           " m.descricao like :parte or (p.nome like :primeira and p.nome like :resto))"
           " order by p.nome");
  q.ParamByName("vazio").SetAsInteger(t.empty() ? 1 : 0);
  q.ParamByName("texto").SetAsString(t);
  q.ParamByName("barraparte").SetAsString(contem(barra));
  q.ParamByName("barra").SetAsString(barra);
  q.ParamByName("parte").SetAsString(contem(t));
  q.ParamByName("primeira").SetAsString(contem(resto.empty() ? t : primeira));
  q.ParamByName("resto").SetAsString(contem(resto));
  q.Open();
}

int LocalizaOuCriaFornecedor(nfe::TRUViNFe& nfe) {
  const nfe::TNFe& n = PrimeiraNota(nfe).NFe();
  const nfe::TEmit& e = n.Emit;
  const std::string digitos = common::SoNumeros(e.CNPJCPF);
  const std::string existente = ExecutaSQL(
      "select codigo from cliente where coalesce(ativo, 'S') = 'S' and"
      " (cnpj = :cnpj or cpf = :cpf) order by codigo limit 1",
      "C", {{"cnpj", common::FormataCNPJ(digitos)}, {"cpf", common::FormataCPF(digitos)}});
  if (!existente.empty()) return rtl::StrToIntDef(existente, 0);

  const nfe::TenderEmit& end = e.EnderEmit;
  const std::string sigla = rtl::IntToStr(end.cMun);
  int cidade = common::ExecutaSQLInteiro(
      "select codigo from cidade where sigla = :sigla order by codigo limit 1", "C",
      {{"sigla", sigla}});
  if (cidade <= 0) {
    ExecutaSQL("insert into cidade (nome, uf, sigla) values (:nome, :uf, :sigla)", "E",
               {{"nome", end.xMun}, {"uf", end.UF}, {"sigla", sigla}});
    cidade = UltimoCodigo();
  }
  int bairro = common::ExecutaSQLInteiro(
      "select codigo from bairro where nome = :nome order by codigo limit 1", "C",
      {{"nome", end.xBairro}});
  if (bairro <= 0) {
    ExecutaSQL("insert into bairro (nome) values (:nome)", "E", {{"nome", end.xBairro}});
    bairro = UltimoCodigo();
  }
  const TDocumento doc = Documento(digitos);
  const common::TCad& cad = common::Cad();
  ExecutaSQL(
      "insert into cliente (opcao, data, usuario, criador, tipo, ativo, empresa, razao,"
      " fantasia, cnpj, cpf, ins_estadual, fone1, cep, endereco, numero, complemento, bairro,"
      " cidade) values ('FORNECEDOR', curdate(), :usuario, :usuario, :tipo, 'S', :empresa,"
      " :razao, :razao, :cnpj, :cpf, :ie, :fone, :cep, :endereco, :numero, :complemento,"
      " :bairro, :cidade)",
      "E",
      {{"usuario", cad._usuario},
       {"tipo", doc.tipo},
       {"empresa", cad._empresa},
       {"razao", e.xNome},
       {"cnpj", doc.cnpj},
       {"cpf", doc.cpf},
       {"ie", e.IE},
       {"fone", end.fone},
       {"cep", CepFormatado(end.CEP)},
       {"endereco", end.xLgr},
       {"numero", end.nro},
       {"complemento", end.xCpl},
       {"bairro", bairro},
       {"cidade", cidade}});
  return UltimoCodigo();
}

int LocalizaOuCriaTransportadora(nfe::TRUViNFe& nfe) {
  const nfe::TNFe& n = PrimeiraNota(nfe).NFe();
  const nfe::TTransporta& t = n.Transp.Transporta;
  const std::string digitos = common::SoNumeros(t.CNPJCPF);
  if (digitos.empty()) return 0;
  const std::string existente = ExecutaSQL(
      "select t.codigo from transportadora t join cliente c on c.codigo = t.cliente"
      " where c.cnpj = :cnpj or c.cpf = :cpf order by t.codigo limit 1",
      "C", {{"cnpj", common::FormataCNPJ(digitos)}, {"cpf", common::FormataCPF(digitos)}});
  if (!existente.empty()) return rtl::StrToIntDef(existente, 0);

  int cidade = common::ExecutaSQLInteiro(
      "select codigo from cidade where nome = :nome order by codigo limit 1", "C",
      {{"nome", t.xMun}});
  if (cidade <= 0) {
    ExecutaSQL("insert into cidade (nome, uf, sigla) values (:nome, :uf, '0')", "E",
               {{"nome", t.xMun}, {"uf", t.UF}});
    cidade = UltimoCodigo();
  }
  const TDocumento doc = Documento(digitos);
  const common::TCad& cad = common::Cad();
  ExecutaSQL(
      "insert into cliente (tipo, ativo, empresa, razao, fantasia, cnpj, cpf, ins_estadual,"
      " endereco, cidade) values (:tipo, 'S', :empresa, :razao, :razao, :cnpj, :cpf, :ie,"
      " :endereco, :cidade)",
      "E",
      {{"tipo", doc.tipo},
       {"empresa", cad._empresa},
       {"razao", t.xNome},
       {"cnpj", doc.cnpj},
       {"cpf", doc.cpf},
       {"ie", t.IE},
       {"endereco", t.xEnder},
       {"cidade", cidade}});
  const int cliente = UltimoCodigo();
  ExecutaSQL(
      "insert into transportadora (empresa, nome, pagamento, cliente, placa) values"
      " (:empresa, :nome, 0, :cliente, :placa)",
      "E",
      {{"empresa", cad._empresa},
       {"nome", t.xNome},
       {"cliente", cliente},
       {"placa", n.Transp.veicTransp->placa}});
  return UltimoCodigo();
}

// --- The import ------------------------------------------------------------------------------

double CustoUnitarioEntrada(double qCom, double vUnCom, double baseIPI, double vIPI,
                            double vICMSST, double vDesc, double coeficiente, double frete) {
  if (qCom <= 0) return 0;
  const double ipi = baseIPI > 0 ? vIPI : 0;
  double custo = (frete + ipi + vICMSST - vDesc) / qCom + vUnCom;
  if (coeficiente > 0) custo /= coeficiente;
  return custo;
}

bool ImportaXMLNotaEntrada(const std::string& xml, int codigoImportada, int empresa,
                           std::string& mensagem, int& codigoNota, nfe::TRUViNFe& nfe,
                           int usuario) {
  mensagem.clear();
  codigoNota = 0;
  common::TCad& cad = common::Cad();
  cad._empresa = empresa;
  cad._usuario = usuario;
  cad.parametros.Close();
  cad.parametros.Open();
  cad.parametros_nota.Close();
  cad.parametros_nota.Open();
  const std::string cnpjEmpresa = common::SoNumeros(cad.parametros.FieldByName("cnpj").AsString());

  nfe::TNotasFiscais& notas = nfe.NotasFiscais();
  notas.Clear();
  try {
    notas.LoadFromString(xml, false);
  } catch (const rtl::Exception& e) {
    mensagem = "XML invalido: " + e.Message;
    return false;
  }
  if (notas.Count() == 0) {
    mensagem = "XML sem NF-e.";
    return false;
  }
  const nfe::TNFe& n = notas.Items(0).NFe();
  if (n.Ide.modelo != 55) {
    mensagem = "Ignorada: modelo " + rtl::IntToStr(n.Ide.modelo) + " (nao e NF-e 55).";
    return false;
  }
  if (common::SoNumeros(n.Emit.CNPJCPF) == cnpjEmpresa) {
    mensagem = "Ignorada: emissao propria (nao e nota de entrada).";
    return false;
  }
  if (common::SoNumeros(n.Dest.CNPJCPF) != cnpjEmpresa) {
    mensagem = "Ignorada: destinatario difere da empresa.";
    return false;
  }
  const std::string existente = ExecutaSQL(
      "select codigo from nota where empresa = :empresa and chave_nfe = :chave and serie = :serie"
      " limit 1",
      "C",
      {{"empresa", empresa},
       {"chave", common::SoNumeros(n.infNFe.ID)},
       {"serie", rtl::IntToStr(n.Ide.serie)}});
  if (!existente.empty()) {
    mensagem = "Ja importada (chave existente).";
    return false;
  }
  if (!GravaNota(nfe, codigoImportada, empresa, usuario, mensagem, codigoNota)) return false;
  mensagem = "Importada como nota " + rtl::IntToStr(codigoNota) + " (pre-importada).";
  notas.Clear();
  return true;
}

int ImportaNotasEntrada(int empresa, nfe::TRUViNFe& nfe, ui::TMemo* log) {
  auto registra = [log](const std::string& texto) {
    if (log) log->Add("[" + Carimbo() + "] IMPORTA: " + texto);
  };
  struct TLinha {
    int codigo = 0, usuario = 0;
    std::string xml;
  };
  std::vector<TLinha> linhas;
  {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(
        "select ni.codigo, ni.xml, ni.usuario from nota_importada ni where ni.empresa = :empresa"
        " and ni.status = 'S' and coalesce(ni.xml, '') <> '' and not exists"
        " (select 1 from nota n where n.nota_importada = ni.codigo) order by ni.codigo");
    q.ParamByName("empresa").SetAsInteger(empresa);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      linhas.push_back({q.FieldByName("codigo").AsInteger(), q.FieldByName("usuario").AsInteger(),
                        q.FieldByName("xml").AsString()});
  }
  int importadas = 0;
  for (const TLinha& l : linhas) {
    const std::string codigo = rtl::IntToStr(l.codigo);
    try {
      std::string mensagem;
      int codigoNota = 0;
      if (ImportaXMLNotaEntrada(l.xml, l.codigo, empresa, mensagem, codigoNota, nfe, l.usuario))
        ++importadas;
      registra("nota_importada " + codigo + " -> " + mensagem);
    } catch (const std::exception& e) {
      registra("ERRO nota_importada " + codigo + ": " + e.what());
    }
  }
  return importadas;
}

}  // namespace emission
