// The movement sources of GeraNota: for each kind, the check that there is something to
// invoice, the header row, the direction, the note class, the source lines and the source
// instalments. Every statement reads the ERP connection; the code list is pasted only after
// ListaCodigos validated it.
#include <string>
#include <utility>
#include <vector>

#include "common/parametrizacao.h"
#include "common/sql.h"
#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_internal.h"
#include "platform/rtl/numbers.h"

namespace emission {

namespace {

using detail::TTipoMovimento;

// The product of a line and, for a variant, its parent, whose service flag decides.
const char* const kNaoServico = "coalesce(pai.servico, p.servico, 'N') <> 'S'";
std::string JuntaProduto(const std::string& coluna) {
  return "join produto p on p.codigo = " + coluna +
         "\nleft join produto pai on pai.codigo = p.produto and p.produto > 0\n";
}

// The column list of a source line, name and expression. Every variant of the order lines
// is built from the same list so that each yields the same columns (the split-kit variant
// unites two of them).
using TColunas = std::vector<std::pair<std::string, std::string>>;

TColunas ColunasLinha() {
  return {{"pedido", "i.pedido"},
          {"item", "i.item"},
          {"produto", "i.produto"},
          {"natureza", "p.natur_saida"},
          {"quantidade", "i.quantidade"},
          {"valor", "i.valor"},
          {"desconto", "i.desconto"},
          {"outrasdespesas", "i.adicional"},
          {"total", "i.total"},
          {"totalbruto", "i.totalbruto"},
          {"bonificacao", "coalesce(i.bonificacao, 'N')"},
          {"kit", "'N'"},
          {"valo_basetroca", "0"},
          {"totalpedido", "ped.soma"},
          {"totdesconto", "coalesce(td.totdesconto, 0)"},
          {"peso_bruto", "p.peso_bruto"},
          {"peso_liq", "p.peso_liq"},
          {"descproduto", "p.nome"},
          {"qliqadremicms", "p.qliqadremicms"},
          {"obs", "i.obs"},
          {"serie", "i.serie"},
          {"vencimento", "i.vencimento"},
          {"dadosadicionais", "i.dadosadicionais"},
          {"lote", "i.lote"},
          {"ipi", "i.ipi"},
          {"fcp", "i.fcp"},
          {"fcpst", "i.fcpst"},
          {"fcpstret", "i.fcpstret"},
          {"servico", "p.servico"},
          {"unidade", "p.unidade"},
          {"valor_aux", "0"},
          {"quantidade_aux", "0"},
          {"margemlucro_aux", "0"},
          {"valor_bruto", "0"},
          {"valor_kit", "0"},
          {"data", "i.data"}};
}

void Define(TColunas& c, const std::string& nome, const std::string& expressao) {
  for (auto& [n, e] : c)
    if (n == nome) {
      e = expressao;
      return;
    }
  c.emplace_back(nome, expressao);
}

// For grouped variants: every column as the greatest of its group until overridden.
TColunas Agrupadas(TColunas c) {
  for (auto& [n, e] : c) e = "max(" + e + ")";
  return c;
}

std::string Seleciona(const TColunas& c) {
  std::string s = "select ";
  for (std::size_t k = 0; k < c.size(); ++k)
    s += (k ? ",\n  " : "") + c[k].second + " as " + c[k].first;
  return s + "\n";
}

// The order lines of the orders `in`, with the order, the product, its parent and the
// orders' discount sums.
std::string DeItensPedido(const std::string& in, const std::string& produto = "i.produto") {
  return "from items_pedido i\njoin pedido ped on ped.codigo = i.pedido\n" + JuntaProduto(produto) +
         "left join (select pedido, sum(desconto) as totdesconto from items_pedido\n"
         "  where pedido in (" +
         in + ") group by pedido) td on td.pedido = i.pedido\n";
}
// The parent's value in the order's price table.
std::string PrecoPai(const std::string& in) {
  return "left join (select produto, tabela, max(valor) as valor from items_tabela\n"
         "  where tabela in (select tabela from pedido where codigo in (" +
         in +
         "))\n"
         "  group by produto, tabela) tp on tp.produto = pai.codigo and tp.tabela = ped.tabela "
         "and tp.valor > 0\n";
}
std::string OndePedido(const std::string& in) {
  return "where i.pedido in (" + in + ") and i.tipo = 'S' and " + kNaoServico + "\n";
}

// The ordinary order lines: a variant at its parent's price, trade-ins taken off.
std::string LinhasPedidoComum(const std::string& in, const std::string& filtro) {
  TColunas c = ColunasLinha();
  const std::string troca = "coalesce(tr.total, 0)";
  Define(c, "valor", "coalesce(tp.valor, i.valor)");
  Define(c, "valo_basetroca", troca);
  Define(c, "desconto", "i.desconto + " + troca);
  Define(c, "total", "i.total - " + troca);
  return Seleciona(c) + DeItensPedido(in) + PrecoPai(in) +
         "left join (select x.pedido, b.produto, sum(x.total) as total from items_pedido x\n"
         "  join base_troca b on b.troca = x.produto where x.pedido in (" +
         in +
         ")\n"
         "  group by x.pedido, b.produto) tr on tr.pedido = i.pedido and tr.produto = i.produto\n" +
         OndePedido(in) + "and i.valor > 0" + filtro + "\n";
}

// Sale by measure: the quantity in the unit of measure.
std::string LinhasPorMedida(const std::string& in) {
  TColunas c = ColunasLinha();
  Define(c, "quantidade", "i.quantidade * i.metro");
  Define(c, "valor", "round((i.total + i.desconto) / nullif(i.quantidade * i.metro, 0), 4)");
  return Seleciona(c) + DeItensPedido(in) + OndePedido(in) + "order by i.item";
}

// One line per order and product, a variant as its parent.
std::string LinhasPorProduto(const std::string& in) {
  const std::string produto = "coalesce(pai.codigo, i.produto)";
  TColunas c = Agrupadas(ColunasLinha());
  Define(c, "item", "min(i.item)");
  Define(c, "produto", produto);
  Define(c, "descproduto", "max(coalesce(pai.nome, p.nome))");
  Define(c, "quantidade", "sum(i.quantidade)");
  Define(c, "valor", "sum(coalesce(tp.valor, i.valor))");
  Define(c, "totalbruto", "sum(i.totalbruto)");
  Define(c, "desconto", "sum(i.desconto)");
  Define(c, "total", "sum(i.total)");
  return Seleciona(c) + DeItensPedido(in) + PrecoPai(in) + OndePedido(in) +
         "and coalesce(i.bonificacao, 'N') <> 'S' and i.valor > 0\n"
         "group by i.pedido, " +
         produto + "\norder by i.pedido, min(i.item)";
}

// Sale by net weight: one line per product, the quantity in kilograms.
std::string LinhasPorPeso(const std::string& in) {
  const std::string produto = "coalesce(pai.codigo, i.produto)";
  const std::string quilos = "sum(i.quantidade * coalesce(nullif(p.peso_liq, 0), 1))";
  TColunas c = Agrupadas(ColunasLinha());
  Define(c, "item", "min(i.item)");
  Define(c, "produto", produto);
  Define(c, "descproduto", "max(coalesce(pai.nome, p.nome))");
  Define(c, "quantidade", quilos);
  Define(c, "valor", "sum(i.total) / nullif(" + quilos + ", 0)");
  Define(c, "total", "sum(i.total)");
  Define(c, "totalbruto", "sum(i.totalbruto)");
  Define(c, "desconto", "0");
  Define(c, "outrasdespesas", "0");
  return Seleciona(c) + DeItensPedido(in) + OndePedido(in) +
         "and coalesce(i.bonificacao, 'N') <> 'S' and i.valor > 0\n"
         "group by " +
         produto + "\norder by min(i.item)";
}

// Split kits: the ordinary lines of products that are not split, and one line per component
// of each split product, by the component's share of the kit's value.
std::string LinhasDesmembradas(const std::string& in) {
  TColunas k = ColunasLinha();
  const std::string valor = "i.valor * pc.fator_correcao / 100";
  const std::string quantidade = "i.quantidade * pc.quantidade";
  Define(k, "produto", "pc.componente");
  Define(k, "quantidade", quantidade);
  Define(k, "valor", valor);
  Define(k, "totalbruto", valor + " * (" + quantidade + ")");
  Define(k, "total", valor + " * (" + quantidade + ") + coalesce(i.adicional, 0)");
  Define(k, "valor_bruto", "i.valor");
  Define(k, "valor_kit", "i.valor");
  Define(k, "kit", "'S'");
  const std::string componentes =
      Seleciona(k) +
      "from items_pedido i\njoin pedido ped on ped.codigo = i.pedido\n"
      "join produto kp on kp.codigo = i.produto\n"
      "left join produto kpai on kpai.codigo = kp.produto and kp.produto > 0\n"
      "join produto_composto pc on pc.produto = i.produto\n" +
      JuntaProduto("pc.componente") +
      "left join (select pedido, sum(desconto) as totdesconto from items_pedido\n"
      "  where pedido in (" +
      in +
      ") group by pedido) td on td.pedido = i.pedido\n"
      "where i.pedido in (" +
      in +
      ") and i.tipo = 'S' and i.valor > 0\n"
      "and kp.desmembra_nota = 'S' and coalesce(kpai.servico, kp.servico, 'N') <> 'S'\n";
  return "select * from (\n" +
         LinhasPedidoComum(in, " and coalesce(p.desmembra_nota, 'N') <> 'S'") + "union all\n" +
         componentes + ") linhas\norder by data, item";
}

std::string LinhasCompra(const std::string& in) {
  TColunas c = ColunasLinha();
  Define(c, "pedido", "i.compra");
  Define(c, "natureza", "p.natur_entrada");
  Define(c, "outrasdespesas", "i.outrasdespesas");
  Define(c, "totalbruto", "i.total");
  Define(c, "bonificacao", "'N'");
  Define(c, "totalpedido", "ped.soma");
  Define(c, "totdesconto", "0");
  for (const char* n : {"serie", "dadosadicionais"}) Define(c, n, "null");
  for (const char* n : {"fcp", "fcpst", "fcpstret"}) Define(c, n, "0");
  // The resale price of an entry line starts from the purchase's own value and quantity
  // and the product's margin.
  Define(c, "valor_aux", "i.valor");
  Define(c, "quantidade_aux", "i.quantidade");
  Define(c, "margemlucro_aux", "coalesce(p.margemlucro, 0)");
  return Seleciona(c) + "from items_compra i\njoin compra ped on ped.codigo = i.compra\n" +
         JuntaProduto("i.produto") + "where i.compra in (" + in +
         ")\norder by i.tipo, i.data, i.item";
}

std::string LinhasAtendimento() {
  const std::string valor = "round(i.valor + coalesce(i.adicional, 0), 2)";
  TColunas c = ColunasLinha();
  Define(c, "pedido", "i.cod");
  Define(c, "item", "i.codigo");
  Define(c, "produto", "coalesce(pai.codigo, i.produto)");
  Define(c, "quantidade", "i.entregue");
  Define(c, "valor", valor);
  Define(c, "total", "round(i.entregue * " + valor + ", 2)");
  Define(c, "totalbruto", "i.total");
  Define(c, "outrasdespesas", "0");
  Define(c, "bonificacao", "'N'");
  Define(c, "totalpedido", "st.soma");
  Define(c, "totdesconto", "0");
  for (const char* n : {"serie", "vencimento", "dadosadicionais", "lote"}) Define(c, n, "null");
  for (const char* n : {"ipi", "fcp", "fcpst", "fcpstret"}) Define(c, n, "0");
  const std::string linha =
      "i.cod = :cod and i.valor > 0 and i.entregue > 0 and coalesce(i.status, '') <> 'C'";
  return Seleciona(c) + "from items_atendimento i\n" + JuntaProduto("i.produto") +
         "join (select i.cod, sum(i.total) as soma from items_atendimento i\n" +
         JuntaProduto("i.produto") + "  where " + linha + " and " + kNaoServico +
         " group by i.cod) st on st.cod = i.cod\n"
         "where " +
         linha + " and " + kNaoServico + "\norder by i.codigo";
}

std::string LinhasMateriaPrima(const std::string& in) {
  const std::string quantidade = "round(sum(i.quantidade), 5)";
  const std::string custo = "round(max(p.custo_atual), 5)";
  return "select max(i.transformacao) as pedido, min(i.item) as item, i.produto,\n"
         "  max(p.natur_saida) as natureza, " +
         quantidade + " as quantidade, " + custo +
         " as valor,\n  0 as desconto, 0 as outrasdespesas, round(" + quantidade + " * " + custo +
         ", 2) as total,\n  'N' as bonificacao, max(p.nome) as descproduto,\n"
         "  max(p.qliqadremicms) as qliqadremicms, max(p.peso_bruto) as peso_bruto,\n"
         "  max(p.peso_liq) as peso_liq, max(p.servico) as servico, max(p.unidade) as unidade,\n"
         "  curdate() as data\n"
         "from items_transformacao i\n" +
         JuntaProduto("i.produto") + "where i.transformacao in (" + in +
         ") and i.tipo = 'S' and i.quantidade > 0\n"
         "and coalesce(p.utilizarcomposto, 'N') = 'N' and coalesce(p.produzido, 'N') = 'N'\n"
         "and " +
         kNaoServico + "\ngroup by i.produto\norder by min(i.item)";
}

std::string LinhasProdutoAcabado(const std::string& in) {
  const std::string valor = "coalesce(max(tp.valor), 0)";
  return "select max(t.codigo) as pedido, min(t.codigo) as item, t.produto,\n"
         "  max(p.natur_saida) as natureza, sum(t.quantidade_produzido) as quantidade,\n"
         "  " +
         valor +
         " as valor, 0 as desconto, 0 as outrasdespesas,\n"
         "  round(sum(t.quantidade_produzido) * " +
         valor +
         ", 2) as total,\n"
         "  'N' as bonificacao, max(p.nome) as descproduto, max(p.qliqadremicms) as "
         "qliqadremicms,\n"
         "  max(p.peso_bruto) as peso_bruto, max(p.peso_liq) as peso_liq,\n"
         "  max(p.servico) as servico, max(p.unidade) as unidade\n"
         "from transformacao t\njoin produto p on p.codigo = t.produto\n"
         "left join (select produto, max(valor) as valor from items_tabela where tabela = :tabela\n"
         "  group by produto) tp on tp.produto = t.produto\n"
         "where t.codigo in (" +
         in +
         ") and t.quantidade_produzido > 0 and p.tipo = :tipo\n"
         "group by t.produto\norder by min(t.codigo)";
}

std::string LinhasEquipamento(const std::string& in) {
  TColunas c = Agrupadas(ColunasLinha());
  Define(c, "item", "min(i.item)");
  Define(c, "produto", "i.produto2");
  Define(c, "quantidade", "1");
  Define(c, "valor", "sum(i.valor)");
  Define(c, "total", "sum(i.total)");
  Define(c, "desconto", "sum(i.desconto)");
  Define(c, "outrasdespesas", "sum(i.adicional)");
  Define(c, "totalbruto", "sum(i.totalbruto)");
  return Seleciona(c) + DeItensPedido(in, "i.produto2") + OndePedido(in) +
         "and i.valor > 0 and coalesce(p.desmembra_nota, 'N') <> 'S'\n"
         "group by i.produto2\norder by min(i.item)";
}

std::string LinhasTransferencia(const std::string& in) {
  const std::string valor =
      "coalesce((select max(t.valor) from items_tabela t where t.produto = i.produto\n"
      "  and t.tabela = :tabela and coalesce(t.cor, 0) = coalesce(i.cor, 0)\n"
      "  and coalesce(t.tamanho, 0) = coalesce(i.tamanho, 0)), 0)";
  return "select i.transferencia as pedido, 1 as item, i.produto, p.natur_saida as natureza,\n"
         "  i.quantidade, " +
         valor + " as valor,\n  0 as desconto, 0 as outrasdespesas, " + valor +
         " * i.quantidade as total,\n"
         "  'N' as bonificacao, p.nome as descproduto, p.qliqadremicms, p.peso_bruto, p.peso_liq,\n"
         "  p.servico, p.unidade\n"
         "from items_transferencia i\n" +
         JuntaProduto("i.produto") + "where i.transferencia in (" + in + ") and " + kNaoServico +
         "\nand coalesce(p.desmembra_nota, 'N') <> 'S'\norder by i.codigo";
}

std::string LinhasOrdemServico(const std::string& in) {
  return Seleciona(ColunasLinha()) + DeItensPedido(in) + "where i.pedido in (" + in +
         ") and i.tipo = 'S'\n"
         "and coalesce(i.bonificacao, 'N') <> 'S' and i.valor > 0\n"
         "order by i.tipo, i.data, i.item";
}

// The header of an order with its customer's state and classification.
std::string CabecalhoPedido(const std::string& in, const std::string& placa, bool suframa) {
  return "select ped.*, " + placa +
         " as placa, ci.uf, c.consum_final, c.respretencao, c.situacaotributaria" +
         (suframa ? ", c.suframa" : "") +
         "\nfrom pedido ped\n"
         "left join transportadora t on t.codigo = ped.transportadora\n"
         "left join veiculo v on v.codigo = ped.veiculo\n"
         "left join cliente c on c.codigo = ped.cliente\n"
         "left join cidade ci on ci.codigo = c.cidade\n"
         "where ped.codigo in (" +
         in + ")\norder by ped.codigo";
}

// A single counter-sale code; the sale's queries compare with "=".
int CodigoUnico(const std::string& codigos) {
  int v = 0;
  if (!rtl::TryStrToInt(codigos, v)) throw ENotaFiscal("Lista de códigos inválida: " + codigos);
  return v;
}

}  // namespace

bool TNotaFiscal::AbreMovimento(TGeracao& g) {
  const std::string& in = g.codigos;
  db::TQuery& checa = g.aux;
  db::TQuery& c = g.cabecalho;
  g.saidaentrada = g.kind == TTipoMovimento::Compra ? "E" : "S";
  checa.Close();
  bool verifica = true;
  switch (g.kind) {
    case TTipoMovimento::Pedido:
      checa.SetSQL(
          "select i.produto, p.desmembra_nota,\n"
          "  (select count(*) from produto_composto pc where pc.produto = i.produto)"
          " as componentes\nfrom items_pedido i\n" +
          JuntaProduto("i.produto") + "where i.pedido in (" + in +
          ") and i.total > 0 and coalesce(i.bonificacao, 'N') <> 'S' and " + kNaoServico);
      c.SetSQL(CabecalhoPedido(in, "t.placa", true));
      break;
    case TTipoMovimento::CtReceber:
      checa.SetSQL("select i.produto from items_pedido i\n" + JuntaProduto("i.produto") +
                   "where i.pedido in (" + in + ") and i.total > 0 and " + kNaoServico +
                   "\nlimit 1");
      c.SetSQL(CabecalhoPedido(in, "v.placa", false));
      break;
    case TTipoMovimento::VendaEquipamento:
      checa.SetSQL("select i.produto from items_pedido i\n" + JuntaProduto("i.produto2") +
                   "where i.pedido in (" + in +
                   ") and i.valor > 0 and coalesce(i.bonificacao, "
                   "'N') <> 'S' and " +
                   kNaoServico + "\nlimit 1");
      c.SetSQL(CabecalhoPedido(in, "t.placa", false));
      break;
    case TTipoMovimento::Compra:
      verifica = false;
      c.SetSQL("select ped.*, 0 as presencial from compra ped\nwhere ped.codigo in (" + in +
               ") and coalesce(ped.documento, '') <> ''\norder by ped.codigo");
      break;
    case TTipoMovimento::OrdemServico:
      verifica = false;
      c.SetSQL("select * from ordem_servico where codigo in (" + in + ") order by codigo");
      break;
    case TTipoMovimento::ItensAtendimento: {
      const int cod = CodigoUnico(in);
      const std::string linha =
          "i.cod = :cod and i.valor > 0 and i.entregue > 0 and coalesce(i.status, '') <> 'C' "
          "and " +
          std::string(kNaoServico);
      checa.SetSQL("select i.codigo from items_atendimento i\n" + JuntaProduto("i.produto") +
                   "where " + linha + "\nlimit 1");
      checa.ParamByName("cod").SetAsInteger(cod);
      c.SetSQL(
          "select max(i.usuario) as usuario, max(i.forma_pagto) as forma_pagto, max(ci.uf) as uf,\n"
          "  max(i.numnota) as numnota, i.cod as codigo, max(i.data) as data,\n"
          "  max(i.cliente) as cliente, 1 as presencial, sum(i.total) as soma,\n"
          "  sum(i.total) as totalproduto, max(i.desconto) as desconto,\n"
          "  max(i.taxaentrega) as frete, max(c.contato_e) as placa,\n"
          "  max(c.consum_final) as consum_final, max(c.respretencao) as respretencao,\n"
          "  max(c.situacaotributaria) as situacaotributaria, max(c.tipo) as tipo_cliente\n"
          "from items_atendimento i\n" +
          JuntaProduto("i.produto") +
          "left join cliente c on c.codigo = i.cliente\n"
          "left join cidade ci on ci.codigo = c.cidade\n"
          "where " +
          linha + "\ngroup by i.cod");
      c.ParamByName("cod").SetAsInteger(cod);
      break;
    }
    case TTipoMovimento::ProdMateria:
      checa.SetSQL("select i.produto from items_transformacao i\n" + JuntaProduto("i.produto") +
                   "where i.transformacao in (" + in +
                   ") and i.quantidade > 0 and i.tipo = 'S' "
                   "and " +
                   kNaoServico + "\nlimit 1");
      c.SetSQL(
          "select t.*, 2 as tipo, 2 as nota, 0 as presencial from transformacao t\n"
          "where t.codigo in (" +
          in + ") order by t.codigo");
      break;
    case TTipoMovimento::ProdAcabado:
      checa.SetSQL(
          "select t.codigo from transformacao t join produto p on p.codigo = t.produto\n"
          "where t.codigo in (" +
          in +
          ") and t.quantidade_produzido > 0 "
          "and p.tipo = :tipo limit 1");
      checa.ParamByName("tipo").SetAsString(common::LeParametrizacao("TIPO_PRODUTO_ACABADO", 0));
      c.SetSQL(
          "select t.*, t.cod_nota_remessa as notareferenciada, 2 as tipo, 2 as nota,\n"
          "  0 as presencial from transformacao t\n"
          "where t.codigo in (" +
          in + ") order by t.codigo");
      break;
    case TTipoMovimento::Transferencia: {
      checa.SetSQL("select i.produto from items_transferencia i\n" + JuntaProduto("i.produto") +
                   "where i.transferencia in (" + in + ") and " + kNaoServico + "\nlimit 1");
      std::string cnpj = qparametros_.FieldByName("cnpj").AsString();
      if (cnpj.empty()) cnpj = g.par.cnpj;
      c.SetSQL(
          "select 2 as tipo, curdate() as data, c.codigo as cliente, 0 as tipomovimento,\n"
          "  0 as presencial, ci.uf, c.consum_final, c.respretencao, c.situacaotributaria\n"
          "from cliente c left join cidade ci on ci.codigo = c.cidade\n"
          "where c.opcao = 'CLIENTE' and c.ativo = 'S' and c.cnpj = :cnpj and c.cnpj <> ''\n"
          "order by c.codigo limit 1");
      c.ParamByName("cnpj").SetAsString(cnpj);
      break;
    }
    case TTipoMovimento::Desconhecido:
      return false;
  }

  if (verifica) {
    checa.Open();
    if (checa.IsEmpty()) return false;
    if (g.kind == TTipoMovimento::Pedido)
      for (checa.First(); !checa.Eof(); checa.Next())
        if (checa.FieldByName("desmembra_nota").AsString() == "S" &&
            checa.FieldByName("componentes").AsInteger() == 0)
          throw ENotaFiscal("Composição não encontrada no produto: " +
                            checa.FieldByName("produto").AsString() + "! Verifique! ");
    checa.Close();
  }

  c.Open();
  switch (g.kind) {
    case TTipoMovimento::ItensAtendimento:
      g.tipo_cliente = c.FieldByName("tipo_cliente").AsString();
      g.classe = g.tipo_cliente != "0" ? 5 : 3;
      break;
    case TTipoMovimento::ProdMateria:
    case TTipoMovimento::ProdAcabado:
    case TTipoMovimento::Transferencia:
      g.classe = 3;
      break;
    default:
      g.classe = c.FieldByName("nota").AsInteger() + 1;
      break;
  }
  return true;
}

void TNotaFiscal::AbreLinhas(TGeracao& g) {
  const std::string& in = g.codigos;
  db::TQuery& l = g.linhas;
  db::TQuery& parcelas = g.parcelasOrigem;
  switch (g.kind) {
    case TTipoMovimento::Pedido:
    case TTipoMovimento::CtReceber:
      if (g.par.tipopedido == 9)
        l.SetSQL(LinhasPorMedida(in));
      else if (g.par.tipopedido == 15)
        l.SetSQL(LinhasPorProduto(in));
      else if (g.par.utilizapesoliquidoproduto == "S")
        l.SetSQL(LinhasPorPeso(in));
      else if (_desmembra_composto)
        l.SetSQL(LinhasDesmembradas(in));
      else
        l.SetSQL(LinhasPedidoComum(in, "") + "order by i.data, i.item");
      parcelas.SetSQL("select * from parcelas_pedido where pedido in (" + in +
                      ") order by pedido, parcela");
      break;
    case TTipoMovimento::Compra:
      l.SetSQL(LinhasCompra(in));
      parcelas.SetSQL("select * from parcelas_compra where compra in (" + in +
                      ") order by compra, parcela");
      break;
    case TTipoMovimento::ItensAtendimento:
      l.SetSQL(LinhasAtendimento());
      l.ParamByName("cod").SetAsInteger(CodigoUnico(in));
      break;
    case TTipoMovimento::ProdMateria:
      l.SetSQL(LinhasMateriaPrima(in));
      break;
    case TTipoMovimento::ProdAcabado:
      l.SetSQL(LinhasProdutoAcabado(in));
      l.ParamByName("tipo").SetAsString(common::LeParametrizacao("TIPO_PRODUTO_ACABADO", 0));
      l.ParamByName("tabela").SetAsInteger(
          common::ExecutaSQLInteiro("select tabela from cliente where codigo = :cliente", "C",
                                    {{"cliente", g.par.clienteterminal}}));
      break;
    case TTipoMovimento::VendaEquipamento:
      l.SetSQL(LinhasEquipamento(in));
      break;
    case TTipoMovimento::Transferencia:
      l.SetSQL(LinhasTransferencia(in));
      l.ParamByName("tabela").SetAsInteger(g.par.tabelapadrao);
      break;
    case TTipoMovimento::OrdemServico:
      l.SetSQL(LinhasOrdemServico(in));
      break;
    case TTipoMovimento::Desconhecido:
      break;
  }
  l.Open();
  if (!parcelas.SQL().Text().empty()) parcelas.Open();

  const db::TField* troca = l.FindField("valo_basetroca");
  const db::TField& quantidade = l.FieldByName("quantidade");
  const db::TField& pesoBruto = l.FieldByName("peso_bruto");
  const db::TField& pesoLiquido = l.FieldByName("peso_liq");
  for (l.First(); !l.Eof(); l.Next()) {
    g.pesoBruto += pesoBruto.AsFloat() * quantidade.AsFloat();
    g.pesoLiquido += pesoLiquido.AsFloat() * quantidade.AsFloat();
    if (troca) g.somaTroca += troca->AsFloat();
  }
}

}  // namespace emission
