// The product lookup lists: modal searches of table produto by a typed text or code, with
// the prices of a price table (`tabela`), stock and, with the right "PODE VISUALIZAR PRECO
// CUSTO", cost and margin. A caller sets the inputs, shows the list modally and reads the
// tag (the chosen product, below 1 none) and the current row. TListaProduto holds what the
// family shares: the text's words and barcode candidates as bound values, the title-click
// ordering, "Novo Produto", "Alterar Produto", "Histórico", "Vincular a tabela" and the last
// search text in ERP.INI. The members: TForm_ListaProdutoCompra (purchases),
// TForm_ListaProdutomultempresa (several companies), TForm_ListaProdutoLote (one row per
// lot) and TForm_ListaProdutoDravimo (a brand and model's services, then products). Works on TCad's ERP connection; main
// thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "erp/base/lista_pesquisa.h"

namespace erp {

// A typed search text taken apart.
struct TTextoBusca {
  std::string Texto;     // as typed
  std::string Primeira;  // up to the first blank (the whole text without one)
  std::string Resto;     // after it; "" without a blank
  std::string CodBarra;  // the barcode candidate
  std::string Misto;     // the text without its last character ("Cód barra misto")
};

// `barraPadrao`: typed barcodes carry a last character to drop; `digitos` 1 or more: the
// candidate is the text's first `digitos` characters.
TTextoBusca DivideTextoBusca(const std::string& texto, bool barraPadrao, int digitos = 0);

// "Margem Lucro : " of a price over a cost: "60.00%"; a cost of 0 or less "0.00%".
std::string MargemLucro(double preco, double custo);

class TListaProduto : public TListaPesquisa {
public:
  TListaProduto();

  int tabela = 0;    // the price table
  int _cliente = 0;  // passed to the product history
  std::string campoordenar;  // the order: "" the member's default, or "campo" / "campo desc"
  bool VeCusto = false;      // the user may see cost and margin
  std::string Custo, Margem; // "Custo : " and "Margem Lucro : " of the current row
  std::string PastaPrograma; // of ERP.INI; "" for the program's folder

  void FormShow() override;
  void FormClose() override;
  // The current order's column again: descending, then ascending; another column: its
  // ascending order. A calculated column: "Não é possível a ordenação por este campo!".
  void DBGrid1TitleClick(ui::TDBGridColumn& coluna) override;
  void query1AfterScroll() override;
  // "Custo : " and "Margem Lucro : " with the right.
  std::string Resumo() const override;
  void Fecha() override {
    Tag = 0;
    Close();
  }
  void NovoProdutoClick();
  void AlterarProdutoClick();
  void HistoricoClick();
  // Links a product of the simple list to `tabela` at a typed price.
  void VincularTabelaClick();

protected:
  // A company parameter (parametros of the current company), "" when it has none.
  std::string Parametro(const char* campo) const;
  // The typed text's conditions and values: `s` gets " and (...)" and `valores` the bound
  // values by name. The name condition over `colunaNome` is always among them.
  struct TCondicoes {
    std::vector<std::string> Ou;
    std::vector<std::pair<std::string, std::string>> Valores;
    std::vector<std::pair<std::string, double>> Numeros;
    std::string Limite;  // " limit N" or ""
    void Adiciona(const std::string& condicao, const std::string& nome, const std::string& valor);
  };
  void CondicaoNome(TCondicoes& c, const std::string& colunaNome, const TTextoBusca& t) const;
  // Opens query1 with `sql`, the conditions joined by "or" and the values, ordered by
  // campoordenar or else `ordem`; qv_tabela, qv_empresa and qv_codigo bound when used.
  void AbreConsulta(const std::string& sql, const TCondicoes& c, const std::string& ordem);
  virtual std::string OrdemPadrao() const { return "nome"; }
  virtual std::string CampoPreco() const { return "venda"; }
  // The cost shown with the margin.
  virtual double CustoLinha() { return query1.FieldByName("custo_atual").AsFloat(); }
  virtual std::string MovimentoHistorico() const { return "VENDA"; }
  virtual int ClienteHistorico() const { return _cliente; }
  virtual std::string IniUltimoTexto() const { return "ULTIMOPRODUTOFILTRADO"; }
  virtual bool BuscaAoMostrar() const { return true; }
  // The order is the member's own; title clicks only search again.
  bool OrdemFixa = false;
  // The current row's fields as "query1<campo>" for the caller.
  void PublicaLinha();
  std::string ArquivoIni() const;
};

// "Listagem de produtos para compra": last purchase, average purchase price of the last 90
// days and the product's closed purchases; closing answers the product under the cursor,
// and `valorselecionado` is its last purchase value only when chosen by double click or
// Enter.
class TForm_ListaProdutoCompra : public TListaProduto {
public:
  TForm_ListaProdutoCompra();

  std::string data;              // "yyyy-mm-dd": the exchange rate's date; "" today
  int fornecedor = 0;
  double valorselecionado = 0;
  double Cotacao = 1;            // the price table's exchange factor
  bool CodBarraMisto = false;    // "Cód barra misto"
  bool CodBarraParcial = false;  // "Parte código barra"
  bool MostraInativos = false;   // "Mostra produtos inativos"
  db::TQuery qcompras;           // the closed purchases of the current product
  ui::TDBGridModel DBGrid2;

  void FormCreate() override;
  void FormShow() override;
  void FormClose() override;
  void Button2Click() override;
  void DBGrid1DblClick() override;
  void DBGrid1TitleClick(ui::TDBGridColumn& coluna) override;
  void DBGrid1DrawColumnCell(int col, unsigned estado, ui::TAparenciaCelula& a) override;
  void query1AfterScroll() override;
  // The current row's last purchase and the 90-day average.
  std::string Resumo() const override;
  void Fecha() override { Close(); }
  void Close() override;
  // "Visualizar compra": the purchase screen on the current closed purchase.
  void VisualizarCompraClick();

protected:
  std::string OrdemPadrao() const override { return "nome"; }
  std::string MovimentoHistorico() const override { return "COMPRA"; }
  int ClienteHistorico() const override { return 0; }

private:
  void CarregaCompras();
};

// "Lista de produtos / serviços multi-empresa": the stock of companies 1, 2 and 3 side by
// side (their stock sectors) with the prices of the first price table of each. Its answer:
// the tag and the fields "query1codigo", "query1nome", "query1venda1" and "qcustovalor"
// (the product's last entry cost in the current company).
class TForm_ListaProdutomultempresa : public TListaProduto {
public:
  TForm_ListaProdutomultempresa();

  bool CodBarraMisto = false;              // "Cód barra misto"
  int Tabela1 = 0, Tabela2 = 0, Tabela3 = 0;  // remembered only

  void FormCreate() override;
  void FormShow() override;
  void FormClose() override;
  void Button2Click() override;
  void Close() override;
  // The valor of the product's newest incoming stock item of an entry movement in the
  // current company; 0 when none.
  double CustoUltimaEntrada(int produto) const;

protected:
  std::string CampoPreco() const override { return "venda1"; }
  double CustoLinha() override;
};

// "Lista de produtos por Lote": the current company's active products, one row per lot and
// expiry date, ordered by name, lot and expiry; red when the stock is at or below the
// minimum or the balance is 0 or less. The lot's fields are answered as "Query2<campo>".
class TForm_ListaProdutoLote : public TListaProduto {
public:
  TForm_ListaProdutoLote();

  int _grupo = 0;  // above 0: only this group's products

  void FormShow() override;
  void Button2Click() override;
  void DBGrid1DrawColumnCell(int col, unsigned estado, ui::TAparenciaCelula& a) override;
  void Close() override;
};

// "Lista de produtos / serviços ": the active services of one brand and model (unless
// `somenteproduto` is "S") followed by the active products with their stock. With lot
// control on only a service row can be chosen. The search waits for "Localizar".
class TForm_ListaProdutoDravimo : public TListaProduto {
public:
  TForm_ListaProdutoDravimo();

  int marca = 0, modelo = 0;
  std::string somenteproduto = "N";

  void FormShow() override;
  void Button2Click() override;
  void DBGrid1DblClick() override;
  void DBGrid1DrawColumnCell(int col, unsigned estado, ui::TAparenciaCelula& a) override;
  void Close() override;
  // "Foto": the current product's newest picture of fotos into Foto; none clears it.
  void FotoClick();
  // Another row clears the picture.
  void query1AfterScroll() override;

protected:
  int ClienteHistorico() const override { return 0; }
  bool BuscaAoMostrar() const override { return false; }
};

}  // namespace erp
