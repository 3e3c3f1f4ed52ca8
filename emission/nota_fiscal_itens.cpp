// The items of GeraNota: one items_nota row per source line with its freight share and
// every tax of the lookup and the engine, entry pricing, and the adjustments of the last item.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/dados.h"
#include "common/parametrizacao.h"
#include "common/precos.h"
#include "emission/configuracao_tributaria.h"
#include "emission/item_tax_records.h"
#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_internal.h"

namespace emission {

namespace {

using detail::R;
using detail::TTipoMovimento;
using TR = TResultadoCalculoItem;

// Columns of items_nota written from the engine's result as they are.
struct TColunaValor {
  const char* coluna;
  long double TR::*campo;
};
constexpr TColunaValor kValores[] = {
    {"icms", &TR::AliqICMS},
    {"iss", &TR::AliqISS},
    {"icmsst", &TR::AliqICMSST},
    {"ipi", &TR::AliqIPI},
    {"pis", &TR::AliqPIS},
    {"cofins", &TR::AliqCOFINS},
    {"aliqproduto", &TR::AliqInternaProd},
    {"reducao", &TR::AliqReducao},
    {"reducaomargem", &TR::AliqReducaoMargem},
    {"diferimento", &TR::AliqDiferimento},
    {"margemlucro", &TR::AliqMargemLucro},
    {"baseicms", &TR::BaseICMS},
    {"valoricms", &TR::ValorICMS},
    {"valoricmsop", &TR::ValorICMSOp},
    // The relief of a SUFRAMA customer: the totals subtract it from the note's value.
    {"valoricmsdeson", &TR::ValorICMSDeson},
    {"baseicmsst", &TR::BaseICMSST},
    {"valoricmsst", &TR::ValorICMSST},
    {"valorisentos", &TR::ValorIsento},
    {"valoroutros", &TR::ValorOutros},
    {"valoripi", &TR::ValorIPI},
    {"valoriss", &TR::ValorISS},
    {"valorcontabil", &TR::ValorContabil},
    {"total", &TR::ValorTotal},
    {"qbcmonoret", &TR::QBCMonoRet},
    {"vicmsmonoret", &TR::VICMSMonoRet},
    {"adremicmsret", &TR::AdRemICMSRet},
    {"valor_fcpufdest", &TR::ValorFCPUFDest},
    {"valor_icmsufdest", &TR::ValorICMSUFDest},
    {"valor_icmsufrem", &TR::ValorICMSUFRem},
    {"baseibs", &TR::BaseIBS},
    {"aliqibsuf", &TR::AliqIBS_UF},
    {"aliqefetibsuf", &TR::AliqEfetIBS_UF},
    {"valoribsuf", &TR::ValorIBS_UF},
    {"perdifibsuf", &TR::PercDifIBS_UF},
    {"valordifibsuf", &TR::ValorDifIBS_UF},
    {"valordevtribuf", &TR::ValorDevTribUF},
    {"aliqibsmun", &TR::AliqIBS_Mun},
    {"aliqefetibsmun", &TR::AliqEfetIBS_Mun},
    {"valoribsmun", &TR::ValorIBS_Mun},
    {"perdifibsmun", &TR::PercDifIBS_Mun},
    {"valordifibsmun", &TR::ValorDifIBS_Mun},
    {"valordevtribmun", &TR::ValorDevTribMun},
    {"valoribs", &TR::ValorIBS_Total},
    {"perredaliqibsuf", &TR::PercReducaoIBS_UF},
    {"perredaliqibsmun", &TR::PercReducaoIBS_Mun},
    {"perredaliqcbs", &TR::PercReducaoCBS},
    {"aliqcbs", &TR::AliqCBS},
    {"aliqefetcbs", &TR::AliqEfetCBS},
    {"valorcbs", &TR::ValorCBS},
    {"perdifcbs", &TR::PercDifCBS},
    {"valordifcbs", &TR::ValorDifCBS},
    {"valordevtribcbs", &TR::ValorDevTribCBS},
    {"aliqefetregibsuf", &TR::AliqEfetRegIBS_UF},
    {"valortribregibsuf", &TR::ValorTribRegIBS_UF},
    {"aliqefetregibsmun", &TR::AliqEfetRegIBS_Mun},
    {"valortribregibsmun", &TR::ValorTribRegIBS_Mun},
    {"aliqefetregcbs", &TR::AliqEfetRegCBS},
    {"valortribregcbs", &TR::ValorTribRegCBS},
    {"valorcredpres_ibs", &TR::ValorCredPres_IBS},
    {"valorcredpres_cbs", &TR::ValorCredPres_CBS},
    {"aliqcompgovibsuf", &TR::AliqCompGovIBS_UF},
    {"valortribcompgovibsuf", &TR::ValorTribCompGovIBS_UF},
    {"aliqcompgovibsmun", &TR::AliqCompGovIBS_Mun},
    {"valortribcompgovibsmun", &TR::ValorTribCompGovIBS_Mun},
    {"aliqcompgovcbs", &TR::AliqCompGovCBS},
    {"valortribcompgovcbs", &TR::ValorTribCompGovCBS},
    {"qbcmono", &TR::QBCMono},
    {"adremibsmono", &TR::AdRemIBS_Mono},
    {"adremcbsmono", &TR::AdRemCBS_Mono},
    {"valoribsmono", &TR::ValorIBS_Mono},
    {"valorcbsmono", &TR::ValorCBS_Mono},
    {"qbcmonoretant", &TR::QBCMonoRetAnt},
    {"adremibsretant", &TR::AdRemIBS_RetAnt},
    {"valoribsmonoretant", &TR::ValorIBS_MonoRetAnt},
    {"adremcbsretant", &TR::AdRemCBS_RetAnt},
    {"valorcbsmonoretant", &TR::ValorCBS_MonoRetAnt},
    {"perdifibsmono", &TR::PercDifIBS_Mono},
    {"valordifibsmono", &TR::ValorDifIBS_Mono},
    {"perdifcbsmono", &TR::PercDifCBS_Mono},
    {"valordifcbsmono", &TR::ValorDifCBS_Mono},
    {"valortotibsmono", &TR::ValorTotIBS_Mono},
    {"valortotcbsmono", &TR::ValorTotCBS_Mono},
    {"baseis", &TR::BaseIS},
    {"aliqis", &TR::AliqIS},
    {"valoris", &TR::ValorIS},
    {"csll", &TR::CSLL},
    {"valorcsll", &TR::ValorCSLL},
    {"inss", &TR::INSS},
    {"valor_inss", &TR::ValorINSS},
    {"ir", &TR::IR},
    {"valorir", &TR::ValorIR},
};

struct TColunaTexto {
  const char* coluna;
  std::string TR::*campo;
};
constexpr TColunaTexto kTextos[] = {
    {"origem_mercadoria", &TR::OrigemMercadoria},
    {"beneficio", &TR::Beneficio},
    {"situa_tribut", &TR::CST_ICMS},
    {"situa_tribut_ipi", &TR::CST_IPI},
    {"situa_tribut_pis", &TR::CST_PIS},
    {"situa_tribut_cofins", &TR::CST_COFINS},
    {"cst_ibs_cbs", &TR::CST_IBS_CBS},
    {"cclasstrib", &TR::cClassTrib},
    {"cstreg", &TR::CST_TribReg},
    {"cclasstribeg", &TR::cClassTribReg},
    {"cstis", &TR::CST_IS},
    {"cclasstribis", &TR::cClassTribIS},
    {"ccredpres_ibs", &TR::CodCredPres_IBS},
    {"ccredpres_cbs", &TR::CodCredPres_CBS},
};

// Written only when the item's own rate (as the source line gave it) is positive.
struct TColunaCondicional {
  const char* taxa;
  const char* coluna;
  long double TR::*campo;
};
constexpr TColunaCondicional kCondicionais[] = {
    {"fcp", "valor_fcp", &TR::ValorFCP},
    {"fcpst", "valor_fcpst", &TR::ValorFCPST},
    {"fcpstret", "valor_fcpstret", &TR::ValorFCPSTRet},
    {"pis", "basepis", &TR::BasePIS},
    {"pis", "valorpis", &TR::ValorPIS},
    {"cofins", "basecofins", &TR::BaseCOFINS},
    {"cofins", "valorcofins", &TR::ValorCOFINS},
};

// The fields of the item dataset, looked up once for all lines.
struct TMapaResultado {
  std::vector<std::pair<db::TField*, long double TR::*>> valores;
  std::vector<std::pair<db::TField*, std::string TR::*>> textos;
  struct TCondicional {
    db::TField* taxa;
    db::TField* coluna;
    long double TR::*campo;
  };
  std::vector<TCondicional> condicionais;

  explicit TMapaResultado(db::TDataSet& itens) {
    for (const TColunaValor& c : kValores)
      valores.emplace_back(&itens.FieldByName(c.coluna), c.campo);
    for (const TColunaTexto& c : kTextos)
      textos.emplace_back(&itens.FieldByName(c.coluna), c.campo);
    for (const TColunaCondicional& c : kCondicionais)
      condicionais.push_back({&itens.FieldByName(c.taxa), &itens.FieldByName(c.coluna), c.campo});
  }

  void Grava(db::TDataSet& itens, const TR& r) const {
    itens.FieldByName("natureza").SetAsInteger(r.CFOP);
    itens.FieldByName("tipo").SetAsInteger(r.TipoNota);
    for (const auto& [f, campo] : valores) f->SetAsFloat(static_cast<double>(r.*campo));
    for (const auto& [f, campo] : textos) f->SetAsString(r.*campo);
    // The rates are read after the unconditional columns wrote pis and cofins, so those two
    // test the engine's rates; fcp, fcpst and fcpstret are the source line's.
    for (const TCondicional& c : condicionais)
      c.coluna->SetAsFloat(c.taxa->AsFloat() > 0 ? static_cast<double>(r.*c.campo) : 0.0);
  }
};

double NumeroNotaFiscalItens(const db::TDataSet& d, const char* nome) {
  const db::TField* f = d.FindField(nome);
  return f ? f->AsFloat() : 0;
}
std::string TextoNotaFiscalItens(const db::TDataSet& d, const char* nome) {
  const db::TField* f = d.FindField(nome);
  return f ? f->AsString() : std::string();
}

}  // namespace

void TNotaFiscal::GravaItens(TGeracao& g) {
  db::TQuery& l = g.linhas;
  db::TQuery& n = g.nota;
  db::TQuery& it = g.itens;
  const detail::TParametrosEmpresa& par = g.par;
  common::TCad& cad = common::Cad();

  it.SetSQL("select * from items_nota where cod_nota = :nota");
  it.ParamByName("nota").SetAsInteger(g.codigoNota);
  it.Open();
  const TMapaResultado mapa(it);

  // Source column -> items_nota column, for the namesakes that are copied.
  std::vector<std::pair<const db::TField*, db::TField*>> copia;
  for (int i = 0; i < l.FieldCount(); ++i) {
    const db::TField& f = l.Fields(i);
    const std::string& nome = f.FieldName();
    if (nome == "tipo" || nome == "item" || nome == "observacao") continue;
    if (db::TField* d = it.FindField(nome)) copia.emplace_back(&f, d);
  }
  const db::TField* vencimento = it.FindField("vencimento") ? nullptr : l.FindField("vencimento");
  const db::TField* serie = par.controlaserie == "S" ? l.FindField("serie") : nullptr;

  db::TQuery& cfg = g.configProduto;
  cfg.SetSQL(
      "select produto.grupofiscal, produto.servico, produto.produzido, g.ncm,\n"
      "  coalesce(g.ex, 0) as ex, produto.qliqadremicms from produto\n"
      "left join grupofiscal g on g.codigo = produto.grupofiscal where produto.codigo = :produto");
  db::TQuery series(&g.erp);
  series.SetSQL("select serie from series_produto where codigo = :codigo");

  const bool entrada = g.saidaentrada == "E";
  const bool comFrete = g.kind != TTipoMovimento::ItensAtendimento;
  const double valorfrete = n.FieldByName("valorfrete").AsFloat();
  const double fretedespesas = valorfrete + n.FieldByName("valordespesas").AsFloat();
  const double produtos =
      n.FieldByName("totalproduto").AsFloat() + n.FieldByName("totalipi").AsFloat();
  const int tipoenvio = n.FieldByName("tipoenvio").AsInteger();
  TResultadoCalculoItem resultado;

  for (l.First(); !l.Eof(); l.Next()) {
    ++g.itensGravados;
    it.Append();
    for (const auto& [de, para] : copia) detail::CopiaCampo(*de, *para);
    if (vencimento && !vencimento->IsNull())
      it.FieldByName("data_validade_lote").SetAsDateTime(vencimento->AsDateTime());
    if (servidor > 0) {
      const auto achado = g.produtosServidor.find(l.FieldByName("produto").AsInteger());
      const int produto = achado == g.produtosServidor.end() ? 0 : achado->second;
      g.auxNota.Close();
      g.auxNota.SetSQL("select nome from produto where codigo = :codigo");
      g.auxNota.ParamByName("codigo").SetAsInteger(produto);
      g.auxNota.Open();
      it.FieldByName("produto").SetAsInteger(produto);
      it.FieldByName("descricao").SetAsString(g.auxNota.FieldByName("nome").AsString());
      g.auxNota.Close();
    }

    double percentual = 0, frete = 0;
    if (comFrete && fretedespesas > 0 && produtos > 0) {
      percentual =
          (it.FieldByName("total").AsFloat() + it.FieldByName("ipi").AsFloat()) / produtos * 100;
      frete = R(valorfrete * percentual / 100);
    }
    if (it.FieldByName("qtde_lote").AsFloat() < 1)
      it.FieldByName("qtde_lote").SetAsInteger(it.FieldByName("quantidade").AsInteger());
    it.FieldByName("adremicmsret").SetAsFloat(NumeroNotaFiscalItens(l, "qliqadremicms"));

    const int produto = it.FieldByName("produto").AsInteger();
    cfg.Close();
    cfg.ParamByName("produto").SetAsInteger(produto);
    cfg.Open();

    TItemConfiguracao item;
    item.empresa = cad._empresa;
    item.cliente = g.clienteErp;
    item.produto = produto;
    item.Quantidade = l.FieldByName("quantidade").AsFloat();
    item.ValorUnitario = l.FieldByName("valor").AsFloat();
    item.Desconto = l.FieldByName("desconto").AsFloat();
    item.Despesas = l.FieldByName("outrasdespesas").AsFloat();
    item.Frete = frete;
    // An incoming invoice has no nature of its own: its lines carry the product's entry
    // nature.
    item.natureza = g.natureza > 0 ? g.natureza : l.FieldByName("natureza").AsInteger();
    item.NCM = cfg.FieldByName("ncm").AsString();
    item.EX = cfg.FieldByName("ex").AsString();
    item.servico = cfg.FieldByName("servico").AsString();
    item.produzido = cfg.FieldByName("produzido").AsString();
    item.saidaentrada = g.saidaentrada;
    item.tipo = tipoenvio;
    item.bonificacao = l.FieldByName("bonificacao").AsString();
    item.AdRemICMSRet = cfg.FieldByName("qliqadremicms").AsFloat();
    g.tributacao->PreparaCalculoItem(nullptr, item, obs_item, true, resultado);

    it.FieldByName("percfrete").SetAsFloat(percentual);
    it.FieldByName("item").SetAsInteger(g.itensGravados);
    it.FieldByName("nota").SetAsString("");
    it.FieldByName("cod_nota").SetAsInteger(g.codigoNota);
    mapa.Grava(it, resultado);
    // The share entered the taxes only; TotalizaItensNota stores it once every item exists.
    it.FieldByName("valfrete").SetAsFloat(0);

    if (!entrada) {
      it.FieldByName("preco_venda").SetAsFloat(0);
      it.FieldByName("custounitario").SetAsFloat(0);
    } else {
      const double margem = NumeroNotaFiscalItens(it, "margemlucro_aux"), qa = NumeroNotaFiscalItens(it, "quantidade_aux"),
                   va = NumeroNotaFiscalItens(it, "valor_aux"), st = it.FieldByName("valoricmsst").AsFloat(),
                   ipi = it.FieldByName("ipi").AsFloat(),
                   valoripi = it.FieldByName("valoripi").AsFloat(),
                   desconto = it.FieldByName("desconto").AsFloat(),
                   vf = it.FieldByName("valfrete").AsFloat();
      double preco = 0;
      if (margem > 0 && qa > 0) {
        const double base = va + st + ipi / qa + vf / qa - desconto;
        preco = base + base * margem / 100;
      } else {
        preco = common::RetornaPrecoProduto(std::to_string(produto),
                                            std::to_string(par.tabelapadrao), "0", false, 0, 0);
      }
      it.FieldByName("preco_venda").SetAsFloat(preco);
      it.FieldByName("custounitario")
          .SetAsFloat(qa > 0 ? vf / qa + va + valoripi / qa + st / qa - desconto : 0);
    }

    if (const std::string obs = TextoNotaFiscalItens(l, "obs"); !obs.empty())
      it.FieldByName("observacao").SetAsString(obs);
    if (par.tipopedido == 15) {
      it.FieldByName("quantidade").SetAsFloat(NumeroNotaFiscalItens(l, "totalbruto"));
    } else if (par.utilizapesoliquidoproduto == "S") {
      // The net-weight sale's value included the IPI.
      it.FieldByName("valor").SetAsFloat(it.FieldByName("valor").AsFloat() /
                                         (it.FieldByName("ipi").AsFloat() + 100) * 100);
    }
    if (serie) {
      series.Close();
      series.ParamByName("codigo").SetAsInteger(serie->AsInteger());
      series.Open();
      it.FieldByName("observacao").SetAsString(series.FieldByName("serie").AsString());
      series.Close();
    }
    if (const std::string dados = TextoNotaFiscalItens(l, "dadosadicionais"); !dados.empty()) {
      n.Edit();
      n.FieldByName("dadosadicionais")
          .SetAsString(n.FieldByName("dadosadicionais").AsString() + ", " + dados);
      n.Post();
    }
    if (l.FieldByName("bonificacao").AsString() == "N") {
      g.somaTotalItens += it.FieldByName("total").AsFloat();
      g.somaDescontoItens += it.FieldByName("desconto").AsFloat();
    }
    it.Post();
  }
}

void TNotaFiscal::AjustaUltimoItem(TGeracao& g) {
  db::TQuery& l = g.linhas;
  db::TQuery& it = g.itens;
  if (g.itensGravados == 0) return;

  l.Last();
  if (common::LeParametrizacao("ARREDONDA_VALORES_ITENS_NOTA", 0) == "S" &&
      l.FieldByName("pedido").AsInteger() > 0 && g.kind != TTipoMovimento::CtReceber) {
    double totalPedidos = 0, descontoPedidos = 0;
    int anterior = 0;
    bool primeiro = true;
    for (l.First(); !l.Eof(); l.Next()) {
      const int pedido = l.FieldByName("pedido").AsInteger();
      if (primeiro || pedido != anterior) {
        totalPedidos += NumeroNotaFiscalItens(l, "totalpedido");
        descontoPedidos += NumeroNotaFiscalItens(l, "totdesconto");
      }
      primeiro = false;
      anterior = pedido;
    }
    const double diferenca = R(R(totalPedidos) - R(g.somaTotalItens));
    it.Last();
    // Only cents of rounding are absorbed; a larger gap is a real difference.
    if (diferenca != 0 && std::fabs(diferenca) <= 5) {
      it.Edit();
      if (diferenca > 0)
        it.FieldByName("outrasdespesas")
            .SetAsFloat(R(it.FieldByName("outrasdespesas").AsFloat() + diferenca));
      else
        it.FieldByName("desconto").SetAsFloat(R(it.FieldByName("desconto").AsFloat() - diferenca));
      RecalculaItem(g.nota, it, g.tipomovimento, false, false);
      it.Post();
    }
    const double diferencaDesconto =
        descontoPedidos > 0 ? descontoPedidos - g.somaDescontoItens : 0;
    if (diferencaDesconto != 0) {
      it.Edit();
      it.FieldByName("desconto")
          .SetAsFloat(R(it.FieldByName("desconto").AsFloat() + std::fabs(diferencaDesconto)));
      RecalculaItem(g.nota, it, g.tipomovimento, false, false);
      it.Post();
    }
  }

  if (g.kind == TTipoMovimento::ItensAtendimento) {
    it.Last();
    it.Edit();
    it.FieldByName("percfrete").SetAsFloat(100);
    it.FieldByName("valfrete").SetAsFloat(g.nota.FieldByName("valorfrete").AsFloat());
    it.Post();
  }
}

}  // namespace emission
