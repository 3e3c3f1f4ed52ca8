// TForm_validacaonotasimportadas ("Validação de notas de entrada importadas"): the screen
// where a user completes the entry notes that the monitor imported by itself
// (situacao_importacao "P") and marks them validated ("V") or back. Toolkit-free: the lists
// are datasets on the central data module's connection, every change is written to the
// database at once by the note's or the item's codigo, the dialogs go through
// common/dialogos.h. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "emission/abre_tela.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"

namespace emission {

class TForm_validacaonotasimportadas {
public:
  // Filters as the screen opens: "de:" today minus 90 days, "até:" today, by emission date,
  // situation "Não validada".
  TForm_validacaonotasimportadas();
  TForm_validacaonotasimportadas(const TForm_validacaonotasimportadas&) = delete;
  TForm_validacaonotasimportadas& operator=(const TForm_validacaonotasimportadas&) = delete;

  enum TSituacao { sTodos, sNaoValidada, sValidada };

  // --- Filters ---
  rtl::TDateTime De = 0, Ate = 0;
  bool PorEntrada = false;  // "Entrada/Saída" instead of "Emissão"
  TSituacao Situacao = sNaoValidada;
  std::string Busca;  // number of the note or supplier's name

  // --- Lists ---
  // The notes of every company with situacao_importacao "P" or "V": codigo, numero, serie,
  // dataemissao, datasaidaentrada, horasaida, empresa, nomeempresa, cliente, nomefornecedor,
  // total, situacao_importacao, descsituacao, tag_contador, desctag, natureza, descnatureza,
  // itenspendentes. Ordered by emission date and code, newest first.
  db::TQuery Notas;
  // The current note's items_nota rows, items without product first.
  db::TQuery Itens;
  // The product search's rows: codigo, nome, cod_barra, marca.
  db::TQuery Produtos;
  // The operation natures (naturezanota), by description.
  std::vector<std::pair<int, std::string>> FListaNaturezas;

  // The opening: CarregaNaturezas and FiltraNotas.
  void FormShow();
  void CarregaNaturezas();
  void FiltraNotas();
  // The items of the current note (none when the list is empty).
  void CarregaItens();

  // "Marcar como validada" / "Desmarcar como validada" on the current note, with their
  // refusals and questions ("ATENCAO!").
  void MarcarComoValidada();
  void DesmarcarComoValidada();
  // The current note's entry date.
  void AlteraDataEntrada(rtl::TDateTime data);
  // The current note's nature by its description; a new code re-maps the items' CFOPs.
  void AlteraNatureza(const std::string& descricao);
  void ReaplicaCFOPItens(int natureza);
  // "Vincular TAG (F5)": the register of accountant tags ("Form_Tagcontador") opened by name;
  // a code it returns (not empty, not "0") becomes the note's tag.
  void VinculaTag();
  // "Cadastrar produto novo (fornecedor)": the product register ("TForm_produto") for a new
  // product prefilled from the current item; then the item's description is searched.
  void CadastraProdutoNovo();
  // How the screen opens registers by name; empty: none is registered.
  TAbreTela AbreTela;
  // The last search text (the search edit).
  std::string TextoPesquisa;

  // The product search of the typed text (upper-cased): code, factory or supplier code,
  // barcode (without its last character when parametros.barrapadrao is "S"), extra barcodes,
  // brand and name words. The values are bound.
  void PesquisaProduto(const std::string& texto);
  // Links the current item to the current search row: product, name, brand, NCM, the cost
  // and the sale price; saved at once.
  void VinculaProdutoItem();

  // The current item's control unit ("UNIDADE CONTROLE"), saved at once; a failure is shown as
  // "Erro ao salvar alteração do item: " and the message.
  void AlteraUnidadeItem(int unidade);

  // Cell colours: the editable cells light blue with navy text; the others light yellow for a
  // pre-imported note, light green for a validated one, with black text. 0xRRGGBB.
  struct TCores {
    unsigned fundo, texto;
  };
  static TCores CorCelula(bool editavel, bool validada);

private:
  int NotaAtual() const;
};

}  // namespace emission
