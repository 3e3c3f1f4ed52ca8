// The database half of the item recalculation and the invoice totals: the rows are read
// into the plain records of item_recalculation.h, and what comes back is written and posted.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/precos.h"
#include "emission/item_recalculation.h"
#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_internal.h"
#include "platform/db/query.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

using detail::R;

double NumeroNotaFiscalTotais(const db::TDataSet& d, const char* nome) {
  const db::TField* f = d.FindField(nome);
  return f ? f->AsFloat() : 0;
}

TNotaRecalculo LeNota(const db::TDataSet& n) {
  TNotaRecalculo nota;
  nota.valorfrete = n.FieldByName("valorfrete").AsFloat();
  nota.valordespesas = n.FieldByName("valordespesas").AsFloat();
  nota.totalproduto = n.FieldByName("totalproduto").AsFloat();
  nota.totalipi = n.FieldByName("totalipi").AsFloat();
  nota.saidaentrada = n.FieldByName("saidaentrada").AsString();
  nota.proprioterceiro = n.FieldByName("proprioterceiro").AsInteger();
  return nota;
}

// The columns that the sums read, looked up once per walk.
struct TCamposItem {
  explicit TCamposItem(db::TDataSet& d) : d_(d) {}
  double operator()(const char* nome) {
    for (const auto& [n, f] : campos_)
      if (std::string_view(n) == nome) return f->AsFloat();
    db::TField* f = &d_.FieldByName(nome);
    campos_.emplace_back(nome, f);
    return f->AsFloat();
  }

 private:
  db::TDataSet& d_;
  std::vector<std::pair<const char*, db::TField*>> campos_;
};

// The sums of the items that both totals routines write.
struct TSomas {
  double ipi = 0, iss = 0, outros = 0, isentos = 0, deson = 0, basest = 0, st = 0, monoret = 0,
         qbcmonoret = 0, pis = 0, cofins = 0, csll = 0, baseicms = 0, icms = 0;
  double servicos = 0, produtos = 0, documento = 0, pesoLiquido = 0, pesoBruto = 0, despesas = 0,
         descontos = 0;
  double issAliquota = 0, icmsAliquota = 0;
  // Only TotalizaItensNota.
  double baseibs = 0, ibsuf = 0, difibsuf = 0, devtribuf = 0, ibsmun = 0, difibsmun = 0,
         devtribmun = 0, cbs = 0, difcbs = 0, devtribcbs = 0, is = 0, ibsmono = 0, cbsmono = 0;
};

void SomaComum(TCamposItem& c, TSomas& s, bool somaIcms, bool servico) {
  s.ipi += c("valoripi");
  s.iss += c("valoriss");
  s.outros += c("valoroutros");
  s.isentos += c("valorisentos");
  s.deson += c("valoricmsdeson");
  s.basest += c("baseicmsst");
  s.st += c("valoricmsst");
  s.monoret += c("vicmsmonoret");
  s.qbcmonoret += c("qbcmonoret");
  s.pis += c("valorpis");
  s.cofins += c("valorcofins");
  s.csll += c("valorcsll");
  if (somaIcms) {
    s.baseicms += c("baseicms");
    s.icms += c("valoricms");
  }
  if (servico) {
    s.servicos += c("total");
    s.documento += c("total");
  } else {
    s.produtos += R(c("quantidade") * c("valor"));
    s.documento += R(c("valorcontabil"));
  }
  s.pesoLiquido += c("quantidade") * c("peso_liquido");
  s.pesoBruto += c("quantidade") * c("peso_bruto");
  s.despesas += R(c("outrasdespesas"));
  s.descontos += R(c("desconto"));
  s.issAliquota = c("iss");
  s.icmsAliquota = c("icms");
}

void GravaComum(db::TDataSet& n, const TSomas& s) {
  const auto f = [&n](const char* nome, double v) { n.FieldByName(nome).SetAsFloat(v); };
  f("totalipi", s.ipi);
  f("totalproduto", s.produtos);
  f("totalservico", s.servicos);
  f("valoricms", s.icms);
  f("basecalculoicms", s.baseicms);
  f("valoricmssubstituicao", s.st);
  f("baseicmssubstituicao", s.basest);
  f("totaloutrosvalores", s.outros + s.ipi);
  f("totalisento", s.isentos);
  f("totalpis", s.pis);
  f("totalcofins", s.cofins);
  f("totcsll", s.csll);
  f("vicmsmonoret", s.monoret);
  f("qbcmonoret", s.qbcmonoret);
  f("valordespesas", n.FieldByName("valordespesas").AsFloat() + s.despesas);
  f("valordesconto", R(n.FieldByName("valordesconto").AsFloat() + s.descontos));
  f("valorissqn", s.iss);
  f("aliquotaiss", s.issAliquota);
  f("aliquotaicms", s.icmsAliquota);
  if (n.FieldByName("pesobruto").AsFloat() <= 0) f("pesobruto", s.pesoBruto);
  if (n.FieldByName("pesoliquido").AsFloat() <= 0) f("pesoliquido", s.pesoLiquido);
}

}  // namespace

void TNotaFiscal::RecalculaItem(db::TDataSet& qnota, db::TDataSet& qitensnota,
                                const std::string& tipomovimento, bool kit, bool suframa) {
  (void)kit;
  (void)suframa;
  db::TDataSet& it = qitensnota;
  TItemRecalculo item;
  item.produto = it.FieldByName("produto").AsInteger();
  if (item.produto == 0) return;
  pauta = 0;
  qproduto_.Close();
  qproduto_.ParamByName("codigo").SetAsInteger(item.produto);
  qproduto_.Open();
  TProdutoRecalculo produto;
  produto.encontrado = !qproduto_.IsEmpty();
  produto.servico = qproduto_.FieldByName("servico").AsString();
  produto.preco_fornec = qproduto_.FieldByName("preco_fornec").AsString();
  produto.custo = qproduto_.FieldByName("custo").AsFloat();

  const auto f = [&it](const char* nome) { return it.FieldByName(nome).AsFloat(); };
  item.quantidade = f("quantidade");
  item.valor = f("valor");
  item.desconto = f("desconto");
  item.outrasdespesas = f("outrasdespesas");
  item.situa_tribut = it.FieldByName("situa_tribut").AsString();
  item.icms = f("icms");
  item.icmsst = f("icmsst");
  item.iss = f("iss");
  item.ipi = f("ipi");
  item.pis = f("pis");
  item.cofins = f("cofins");
  item.reducao = f("reducao");
  item.margemlucro = f("margemlucro");
  item.reducaomargem = f("reducaomargem");
  item.diferimento = f("diferimento");
  item.pauta = f("pauta");
  item.fcp = f("fcp");
  item.fcpst = f("fcpst");
  item.fcpstret = f("fcpstret");
  item.adremicmsret = f("adremicmsret");
  item.naosomaipibasecalculo = it.FieldByName("naosomaipibasecalculo").AsString();
  item.valfrete = f("valfrete");
  item.valor_aux = NumeroNotaFiscalTotais(it, "valor_aux");
  item.quantidade_aux = NumeroNotaFiscalTotais(it, "quantidade_aux");
  item.margemlucro_aux = NumeroNotaFiscalTotais(it, "margemlucro_aux");

  const detail::TParametrosEmpresa par = detail::LeParametrosEmpresa();
  TParametrosRecalculo parametros;
  parametros.tipoempresa = par.tipoempresa;
  parametros.atualizavalorprodutosincronismo = par.atualizavalorprodutosincronismo;

  const auto r = emission::RecalculaItem(LeNota(qnota), item, produto, parametros, tipomovimento);
  if (!r) return;
  const auto w = [&it](const char* nome, double v) { it.FieldByName(nome).SetAsFloat(v); };
  w("valor", r->valor);
  w("baseicms", r->baseicms);
  w("valoricms", r->valoricms);
  w("valoricmsop", r->valoricmsop);
  w("valoricmsst", r->valoricmsst);
  w("baseicmsst", r->baseicmsst);
  w("margemlucro", r->margemlucro);
  w("valoroutros", r->valoroutros);
  w("valorisentos", r->valorisentos);
  w("valoripi", r->valoripi);
  w("valoriss", r->valoriss);
  w("valorcontabil", r->valorcontabil);
  w("pauta", r->pauta);
  w("qbcmonoret", r->qbcmonoret);
  w("vicmsmonoret", r->vicmsmonoret);
  w("valor_fcp", r->valor_fcp);
  w("valor_fcpst", r->valor_fcpst);
  w("valor_fcpstret", r->valor_fcpstret);
  w("total", r->total);
  w("valorpis", r->valorpis);
  w("basepis", r->basepis);
  w("valorcofins", r->valorcofins);
  w("basecofins", r->basecofins);
  if (r->gravaFrete) {
    w("percfrete", r->percfrete);
    w("valfrete", r->valfrete);
  }
  const double preco =
      r->precoVendaDaTabela
          ? common::RetornaPrecoProduto(std::to_string(item.produto),
                                        std::to_string(par.tabelapadrao), "0", false, 0, 0)
          : r->preco_venda;
  w("preco_venda", preco);
  w("custounitario", r->custounitario);
  pauta = r->pauta;
}

void TNotaFiscal::TotalizaItensNota(db::TDataSet& qnota, db::TDataSet& qitensnota,
                                    const std::string& tipomovimento) {
  const detail::TParametrosEmpresa par = detail::LeParametrosEmpresa();
  db::TDataSet& it = qitensnota;
  TSomas s;
  TCamposItem c(it);
  const db::TField& cst = it.FieldByName("cst_ibs_cbs");
  const db::TField& situa = it.FieldByName("situa_tribut");
  const db::TField& servico = it.FieldByName("servico");
  for (it.First(); !it.Eof(); it.Next()) {
    // A long note keeps the screen alive.
    ui::Ui().ProcessMessages();
    SomaComum(c, s, SomaICMSNaNota(situa.AsString(), par.tipoempresa), servico.AsString() == "S");
    // CST 410 (immunity and non-incidence) has no IBS/CBS to total.
    if (cst.AsString() != "410") {
      s.baseibs += c("baseibs");
      s.ibsuf += c("valoribsuf");
      s.difibsuf += c("valordifibsuf");
      s.devtribuf += c("valordevtribuf");
      s.ibsmun += c("valoribsmun");
      s.difibsmun += c("valordifibsmun");
      s.devtribmun += c("valordevtribmun");
      s.cbs += c("valorcbs");
      s.difcbs += c("valordifcbs");
      s.devtribcbs += c("valordevtribcbs");
    }
    s.is += c("valoris");
    s.ibsmono += c("valoribsmono");
    s.cbsmono += c("valorcbsmono");
  }

  db::TDataSet& n = qnota;
  n.Edit();
  GravaComum(n, s);
  const auto f = [&n](const char* nome, double v) { n.FieldByName(nome).SetAsFloat(v); };
  f("totalbaseibs", s.baseibs);
  f("totalibsuf", s.ibsuf);
  f("totaldifibsuf", s.difibsuf);
  f("totaldevtribuf", s.devtribuf);
  f("totalibsmun", s.ibsmun);
  f("totaldifibsmun", s.difibsmun);
  f("totaldevtribmun", s.devtribmun);
  f("totalibs", s.ibsuf + s.ibsmun);
  f("totalcbs", s.cbs);
  f("totaldifcbs", s.difcbs);
  f("totaldevtribcbs", s.devtribcbs);
  f("totalibscbs", s.ibsuf + s.ibsmun + s.cbs);
  f("totalis", s.is);
  f("totalibsmono", s.ibsmono);
  f("totalcbsmono", s.cbsmono);
  f("total", n.FieldByName("valorfrete").AsFloat() + (s.documento - s.deson));
  if (par.adicionamsgnota == "S" && !obs_item.empty())
    n.FieldByName("dadosadicionais")
        .SetAsString(n.FieldByName("dadosadicionais").AsString() + "\r" + obs_item);
  n.Post();

  const TNotaRecalculo nota = LeNota(n);
  std::vector<TFreteItem> fretes;
  db::TField& total = it.FieldByName("total");
  db::TField& ipi = it.FieldByName("ipi");
  db::TField& percfrete = it.FieldByName("percfrete");
  db::TField& valfrete = it.FieldByName("valfrete");
  for (it.First(); !it.Eof(); it.Next())
    fretes.push_back({total.AsFloat(), ipi.AsFloat(), percfrete.AsFloat(), valfrete.AsFloat()});
  const std::vector<TFreteRateado> rateio = RateiaFrete(nota, fretes, tipomovimento);
  int k = 0;
  for (it.First(); !it.Eof(); it.Next(), ++k) {
    if (!rateio[static_cast<std::size_t>(k)].alterado) continue;
    it.Edit();
    percfrete.SetAsFloat(rateio[static_cast<std::size_t>(k)].percfrete);
    valfrete.SetAsFloat(rateio[static_cast<std::size_t>(k)].valfrete);
    it.Post();
  }
}

void TNotaFiscal::Totaliza(db::TDataSet& qnota, db::TDataSet& qitensnota) {
  const detail::TParametrosEmpresa par = detail::LeParametrosEmpresa();
  db::TDataSet& it = qitensnota;
  TSomas s;
  TCamposItem c(it);
  const db::TField& situa = it.FieldByName("situa_tribut");
  // The service flag of the product last recalculated, for every item.
  const bool servico = qproduto_.Active() && qproduto_.FieldByName("servico").AsString() == "S";
  double fretes = 0;
  for (it.First(); !it.Eof(); it.Next()) {
    ui::Ui().ProcessMessages();
    bool somaIcms = true;
    if (par.tipoempresa == 0)
      for (const char* st : {"3", "8", "9", "10", "15", "17", "20", "16"})
        somaIcms = somaIcms && situa.AsString() != st;
    SomaComum(c, s, somaIcms, servico);
    fretes += c("valfrete");
  }
  db::TDataSet& n = qnota;
  const double valorfrete = n.FieldByName("valorfrete").AsFloat();
  if (fretes != valorfrete && !it.IsEmpty()) {
    it.Last();
    it.Edit();
    it.FieldByName("valfrete")
        .SetAsFloat(it.FieldByName("valfrete").AsFloat() - (fretes - valorfrete));
    it.Post();
  }
  n.Edit();
  GravaComum(n, s);
  n.FieldByName("total").SetAsFloat(n.FieldByName("valordespesas").AsFloat() + valorfrete +
                                    (s.documento - s.deson));
  if (par.adicionamsgnota == "S" && !obs_item.empty())
    n.FieldByName("dadosadicionais")
        .SetAsString(n.FieldByName("dadosadicionais").AsString() + "\r" + obs_item);
  n.Post();
}

void TNotaFiscal::RecalculaFreteitem(int nota) {
  db::TConnection& conexao = ConexaoNota();
  db::TQuery n(&conexao);
  n.SetSQL(
      "select valorfrete, valordespesas, totalproduto, totalipi from nota where codigo = :nota");
  n.ParamByName("nota").SetAsInteger(nota);
  n.Open();
  TNotaRecalculo cab;
  cab.valorfrete = n.FieldByName("valorfrete").AsFloat();
  cab.valordespesas = n.FieldByName("valordespesas").AsFloat();
  cab.totalproduto = n.FieldByName("totalproduto").AsFloat();
  cab.totalipi = n.FieldByName("totalipi").AsFloat();
  db::TQuery it(&conexao);
  if (cab.valorfrete + cab.valordespesas > 0 && cab.totalproduto + cab.totalipi > 0) {
    it.SetSQL("select * from items_nota where cod_nota = :nota");
    it.ParamByName("nota").SetAsInteger(nota);
    it.Open();
    for (it.First(); !it.Eof(); it.Next()) {
      const double share = ParticipacaoFrete(cab, it.FieldByName("total").AsFloat(),
                                             it.FieldByName("ipi").AsFloat());
      it.Edit();
      it.FieldByName("percfrete").SetAsFloat(share > 0 ? share : 0);
      it.FieldByName("valfrete").SetAsFloat(share > 0 ? R(share * cab.valorfrete / 100) : 0);
      it.Post();
    }
  } else {
    it.SetSQL("update items_nota set percfrete = 0, valfrete = 0 where cod_nota = :nota");
    it.ParamByName("nota").SetAsInteger(nota);
    it.ExecSQL();
  }
}

}  // namespace emission
