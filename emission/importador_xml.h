// TForm_importaxml ("Importador de XML de notas"): the six-step wizard that turns one NF-e a
// supplier issued to the current company into an entry note of the ERP (nota, items_nota,
// parcelas_nota, baixas_nota). Step 1 reads the note (from a file or a nota_importada row
// picked in the received-notes screen), matching every item to a product, a unit, an entry
// CFOP and, when the company sells in grades, a colour and a size; steps 2 to 5 let the user
// settle what the ERP does not know yet; step 6 takes the operation nature, the accountant
// tag, freight and payments, and Finalizar stores the note in one transaction.
//
// Toolkit-free: the working sets are rows in memory (TInseridor) read by the Qt view, the
// dialogs and the wait window go through common/dialogos.h, and the registers the steps open
// (units, products, attributes, payment forms, cards, natures, tags, the received-notes
// picker) go through AbreTela by their registered names. A register that is not registered
// is reported and the step stays. Every value from the note or the user reaches the database
// bound. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emission/abre_tela.h"
#include "emission/importador_nota_entrada.h"
#include "platform/db/query.h"

namespace nfe {
class TRUViNFe;
struct TDetCollectionItem;
}  // namespace nfe

namespace emission {

// The units of measure (codigo, descricao) by description, for the unit columns.
std::vector<std::pair<int, std::string>> UnidadesCadastradas();

class TForm_importaxml {
public:
  TForm_importaxml();
  ~TForm_importaxml();
  TForm_importaxml(const TForm_importaxml&) = delete;
  TForm_importaxml& operator=(const TForm_importaxml&) = delete;

  // --- Public fields of the opener ---
  std::string modulo;
  bool _cancelou = false;
  int codigo = 0;       // the stored nota.codigo
  std::string numero;   // its number
  bool Fechou = false;  // the screen asked to close

  // --- Seams the opener sets ---
  TAbreTela AbreTela;
  // The file dialog ("Selecione a NFE"); the chosen path, empty when cancelled.
  std::function<std::string()> EscolheArquivo;
  // The reading's progress: items read out of the note's items.
  std::function<void(int posicao, int maximo)> Progresso;

  // --- Working sets ---
  TInseridor Cabecalho{"nota"};
  struct TItem {
    TInseridor Linha{"items_nota"};
    std::string cEAN;  // the note's GTIN, a second grade code while reading
  };
  std::vector<TItem> Itens;
  struct TProdutoNaoEncontrado {
    std::string codigo, nome, ncm, unidade, origem, importado = "NÃO", gtin, cod_barra;
  };
  std::vector<TProdutoNaoEncontrado> ProdutosNaoEncontrados;
  std::vector<std::string> UnidadesNaoEncontradas;
  struct TParCFOP {
    int cfop_saida = 0, cfop_entrada = 0, empresa = 0;
    std::string uf;
  };
  std::vector<TParCFOP> ParesCFOP;
  std::vector<TInseridor> Parcelas, Pagamentos;
  bool NotaCarregada = false;
  int Passo = 1;
  int ItemAtual = 0;  // index into Itens
  bool ControlaGrade = false;
  // The step-5 search: codigo, nome, cod_barra, marca.
  db::TQuery Produtos;

  // --- Steps ---
  void FormShow();
  // "Selecionar arquivo XML ": the source dialog, then the reading.
  void SelecionaArquivo();
  // Reads one NF-e text from `codigoImportada` (0 for a file); false when refused (the
  // reason shown).
  bool CarregaXML(const std::string& xml, int codigoImportada);
  // "Próximo passo" and "Voltar"; false when the step stays.
  bool ProximoPasso();
  void PassoAnterior();
  void Cancelar();
  // Escape; true when the screen closes.
  bool TeclaEscape();

  // Step 3.
  void ImportaUnidadeSelecionada(int indice);
  void CadastraUnidade();
  // Step 4.
  void ImportaProdutoSelecionado(int indice);
  // Step 5.
  void PesquisaProduto(const std::string& texto);
  void VinculaProdutoPesquisado();
  void CorTamanho();
  void AlteraUnidadeItem(int unidade);
  // Step 6.
  void DefineNatureza(int natureza);
  void DefineTag(int tag);
  void DefineValorFrete(double valor);
  void AlteraTipoFrete(const std::string& freteporconta);
  void DistribuiFrete();
  enum TCondicao { cAVista, cAPrazo, cOutros, cSemPagto };
  void AdicionaPagamento(int formaPagto, int cartao, double valor, TCondicao condicao);
  // The payment taken out (its values handed back for the edits).
  TInseridor RetiraPagamento(int indice);
  // F5 on step 6: "forma_pagto", "cartao", "natureza" or "tag"; the code chosen (0 none).
  int Localiza(const std::string& campo);
  // Descriptions shown beside the codes.
  std::string DescricaoCodigo(const std::string& campo, int codigo) const;
  void Finalizar();

  // --- Item rules (on the current item) ---
  void RecalculaItem();
  std::string DescricaoAtributo(int codigo);
  bool ProdutoTemGrade(int produto);
  bool ExisteNaGrade(int produto, int cor, int tamanho);
  bool GradePorCodigoBarra(const std::string& codigoBarra, int produto, int& cor, int& tamanho);
  bool EscolheCorTamanho(int produto, int& cor, int& tamanho);
  bool VinculaPorCodigoGrade(const std::string& codigoBarra, int item);
  static int CodigoProdutoDoCodigo(const std::string& codigo, int digitosProduto,
                                   int digitosTamanho);
  bool VinculaPorDigitosCodigo(const std::string& codigo, int item, int digitosTamanho,
                               int digitosProduto);
  void PreencheGradeItem(const std::string& segundoCodigo, bool podePerguntar);
  bool ItemSemGrade();
  int QtdeRegistros() const;

private:
  TInseridor& Item() { return Itens.at(ItemAtual).Linha; }
  bool Abre(const std::string& nome, TCamposTela& campos, const std::string& cadastro);
  void LeItem(const nfe::TDetCollectionItem& det, int fornecedor, bool irmao,
              int digitosProduto, int digitosTamanho);
  void LigaProduto(const TProdutoEntrada& p, bool comMarca);
  void RecarregaPrecos(int produto, bool comMargem);
  bool SaiPasso2();
  void SaiPasso3();
  void SaiPasso4();
  bool SaiPasso5();
  void AtualizaProduto();
  int Tabela() const;
  std::map<int, std::string> FAtributos;  // attribute descriptions, for repaints
  std::string FUltimaPesquisa;
  std::unique_ptr<nfe::TRUViNFe> nfe_;
};

}  // namespace emission
