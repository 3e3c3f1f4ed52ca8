// Product and selection lists: entry screens pick a product, a standard message or a code of
// a generic table from a modal list screen (opened by its registered class; see telas.h)
// and copy the choice into their own controls. The list gives its choice in its tag (0 or
// less: cancelled) and in its named fields ("query1codigo", "query1venda1"...); a list
// that is not registered answers as a cancelled one. Every control pointer may be null.
// Main thread only.
#pragma once

#include <string>

namespace db {
class TDataSet;
}
namespace ui {
class TControle;
}

namespace common {

// By the company's parameters: priced by cost ("preconoproduto" "S") TForm_ListaProduto2;
// otherwise TForm_ListaProdutomultempresa when "multiempresa" is 1, else TForm_ListaProduto,
// given the sector only when it is 1 or more and "listaestoquesetor" is 1. A cancelled
// choice zeroes the code and price and empties the name; `cor` and `tamanho` start at 0.
void PesquisaProduto(int tabela, ui::TControle* codigo, ui::TControle* preco, double data,
                     ui::TControle* nome, int setor, int cliente, ui::TControle* lote,
                     ui::TControle* vencimento, int grupo, bool custo, ui::TControle* fabricacao,
                     ui::TControle* estoque, int marca, int modelo, int tipoMovimento, int* cor,
                     int* tamanho);
// TForm_ListaProdutoCompra; a cancelled choice leaves the edits unchanged.
void PesquisaProdutoCompra(int tabela, int fornecedor, const std::string& nomeFornecedor,
                           double data, ui::TControle* codigo, ui::TControle* preco,
                           ui::TControle* nome);
// TForm_ListaProdSimples: the chosen product, 0 when cancelled.
int PesquisaProdutoSimples(int grupo, int subgrupo);
// TForm_Listamensagempadrao: the chosen message (the list's tag).
int EscolheMensagemPadrao(const std::string& tipo);
// The screen `nome` (class "T" + nome) with `valor` in its tag; "Form_TabelaGenerica" needs
// `tipo` ("Tipo da Tabela Genérica não informado." and rtl::EAbort without it). The choice
// goes into `campo` of `dados` (put in edit state) or into `resultado`: the caption with
// `comoTexto`, else the tag. An open screen of that name is only shown again; an
// unregistered one does nothing; a failure shows "erro: " + its message.
void ChamaTabelaGenerica(const std::string& nome, db::TDataSet* dados, const std::string& campo,
                         bool comoTexto, int valor, const std::string& tipo, std::string& resultado);

}  // namespace common
