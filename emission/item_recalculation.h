// The legacy recalculation of one items_nota row by its own stored rates and its tax
// situation code (situa_tribut "0" to "20" or "30"), and the sharing of a note's freight
// among its items. Pure functions on plain copies of the columns they read: the invoice
// generator reads the note, item, product and company rows, calls these, and writes and
// posts what comes back. Safe from any thread.
//
// Arithmetic is double, as the columns are; R(x) below is common::ArredondaValor(-2, x),
// the shared rounding of amounts (ties to even on the value's 15-digit decimal).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace emission {

// Columns of the note row.
struct TNotaRecalculo {
  double valorfrete = 0;
  double valordespesas = 0;
  double totalproduto = 0;
  double totalipi = 0;
  std::string saidaentrada;  // "E" for an incoming note
  int32_t proprioterceiro = 0;  // 0 = of own issue
};

// Columns of the item row.
struct TItemRecalculo {
  int32_t produto = 0;
  double quantidade = 0;
  double valor = 0;  // unit price
  double desconto = 0;
  double outrasdespesas = 0;
  std::string situa_tribut;
  double icms = 0;  // rates, percent
  double icmsst = 0;
  double iss = 0;
  double ipi = 0;
  double pis = 0;
  double cofins = 0;
  double reducao = 0;
  double margemlucro = 0;
  double reducaomargem = 0;
  double diferimento = 0;
  double pauta = 0;  // fixed ST base per unit
  double fcp = 0;
  double fcpst = 0;
  double fcpstret = 0;
  double adremicmsret = 0;
  std::string naosomaipibasecalculo;  // "S": the ICMS base leaves the IPI out
  double valfrete = 0;  // the freight share stored before this recalculation
  double valor_aux = 0;  // incoming notes only
  double quantidade_aux = 0;
  double margemlucro_aux = 0;
};

// The item's product as the product dataset stands after locating it by `produto`.
struct TProdutoRecalculo {
  bool encontrado = false;
  // Of the dataset's current row, which after a failed locate is the row it stayed on.
  std::string servico;  // "S" for a service
  std::string preco_fornec;
  double custo = 0;
};

// Columns of the company's parametros row.
struct TParametrosRecalculo {
  int32_t tipoempresa = 0;  // 0 = Simples Nacional
  int32_t atualizavalorprodutosincronismo = 0;
};

// Everything the recalculation writes into the item row. The generator's own `pauta`
// field takes `pauta` as well.
struct TItemRecalculado {
  double valor = 0;
  double baseicms = 0;
  double valoricms = 0;
  double valoricmsop = 0;
  double valoricmsst = 0;
  double baseicmsst = 0;
  double margemlucro = 0;
  double valoroutros = 0;
  double valorisentos = 0;
  double valoripi = 0;
  double valoriss = 0;
  double valorcontabil = 0;
  double pauta = 0;
  double qbcmonoret = 0;
  double vicmsmonoret = 0;
  double valor_fcp = 0;  // the three FCP values are not rounded
  double valor_fcpst = 0;
  double valor_fcpstret = 0;
  double total = 0;
  double valorpis = 0;
  double basepis = 0;
  double valorcofins = 0;
  double basecofins = 0;
  // False for the movement kind "ITEMS_ATENDIMENTO": percfrete and valfrete are then not
  // written and the item keeps its own.
  bool gravaFrete = false;
  double percfrete = 0;
  double valfrete = 0;
  double preco_venda = 0;
  double custounitario = 0;
  // Incoming note without a resale margin: preco_venda is the product's ordinary price in
  // the company's standard price table (parametros.tabelapadrao), which the caller reads
  // and writes instead of the 0 left above.
  bool precoVendaDaTabela = false;
};

// Recalculates one item. An item whose `produto` is 0 is left untouched: no value.
// Taxes use the freight share the item had (`item.valfrete`); the new share is computed
// after them, from the new `total`, and the incoming note's unit cost and resale price
// use the new share. Raises nothing of its own.
std::optional<TItemRecalculado> RecalculaItem(const TNotaRecalculo& nota,
                                              const TItemRecalculo& item,
                                              const TProdutoRecalculo& produto,
                                              const TParametrosRecalculo& parametros,
                                              std::string_view tipomovimento);

// The item's freight share in percent: (total + ipi) / (totalproduto + totalipi) × 100,
// `ipi` being the item's IPI rate as stored; 0 unless the note's valorfrete +
// valordespesas and totalproduto + totalipi are both positive.
double ParticipacaoFrete(const TNotaRecalculo& nota, double total, double ipi);

// One item as the note's freight sharing reads it.
struct TFreteItem {
  double total = 0;
  double ipi = 0;  // rate
  double percfrete = 0;
  double valfrete = 0;
};

// One item as the sharing leaves it; `alterado` when the caller must edit and post it.
struct TFreteRateado {
  bool alterado = false;
  double percfrete = 0;
  double valfrete = 0;
};

// Shares the note's valorfrete among `itens`, in their order: an item whose rounded
// amount R(valorfrete × share / 100) is positive gets percfrete = share and valfrete =
// R(valorfrete × percfrete / 100); the others keep theirs. When the amounts given out
// miss valorfrete (compared exactly), the last item takes the difference, unrounded,
// whether or not it had an amount of its own: 10.00 over three equal items gives 3.33,
// 3.33 and 3.34, and a freight that no share reaches lands whole on the last item.
// Returns one entry per item, in order.
// For the movement kind "ITEMS_ATENDIMENTO" every item keeps its share.
std::vector<TFreteRateado> RateiaFrete(const TNotaRecalculo& nota,
                                       std::span<const TFreteItem> itens,
                                       std::string_view tipomovimento);

}  // namespace emission
