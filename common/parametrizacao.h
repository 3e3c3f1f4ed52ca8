// Two small stores of settings in the ERP database: the named parameters of each company
// (table parametrizacao, read only here) and the grid layouts of each user and screen
// (table layout_grids, through TCad::qlayout). Main thread only.
#pragma once

#include <string>

namespace ui {
class IGridView;
}

namespace common {

// The `valor` of the parameter `campo` of company `empresa` (0: the current company);
// "" when there is none, and the first row when there are several. Raises ExecutaSQL's
// EErroSQL.
std::string LeParametrizacao(const std::string& campo, int empresa);

// True when the company's "DESCRICAO_PRODUTO_IMPRESSO_PRODUCAO", trimmed and in upper case,
// is "S".
bool DescricaoProdutoProducao(int empresa);

// The layout file of a screen: TCad::PastaLayout + "layout" + tela + ".ini". It is a working
// copy; the row of layout_grids is the stored layout. Each procedure below reports any
// failure (database, file, grid) in the failure dialog as "Erro: " + message and returns,
// the grid left as it was.

// Saves the grid's layout to the file and replaces the row of the current user and screen
// with it; then "Layout salvo com sucesso!".
void SalvaLayoutGrid(ui::IGridView& grade, const std::string& tela);
// Deletes the row of the current user and screen; then "Layout excluído com sucesso!". The
// grid keeps its look and the file stays.
void ExcluiLayoutGrid(ui::IGridView& grade, const std::string& tela);
// Restores the stored layout of the current user and screen, when there is one, through
// the file.
void CarregaLayoutGrid(ui::IGridView& grade, const std::string& tela);

}  // namespace common
