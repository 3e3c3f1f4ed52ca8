// TForm_listaMultiplaescolha ("Lista de multipla escolha"): the user ticks any number of
// rows of a code/description list; "Ok" returns the ticked codes joined by "," in the
// field "Listadecodigos". In: the fields "SqlAtivos" (the active rows: columns codigo and
// descricao), "SqlInativos" (also the inactive ones; "" for none) and "Listadecodigos" (the
// current choice). The choice survives searches and the switch to inactive rows, which
// drops the codes the new list lacks. The toolkit-free model; the desktop view is
// registered with it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/telas.h"

namespace erp {

class TForm_listaMultiplaescolha : public ui::TTela {
public:
  struct TLinha {
    std::string codigo, descricao;
    bool marcada = false;
  };

  TForm_listaMultiplaescolha();

  std::vector<TLinha> linhas;   // the list as opened
  std::vector<size_t> mostradas;  // indices into `linhas` that the search shows
  std::vector<std::string> selecionados;  // chosen codes, in the order chosen
  std::string pesquisa;
  bool mostraInativos = false;
  bool MostraInativosVisivel() const { return !Campo("SqlInativos").empty(); }

  // Opens the list with "SqlAtivos", reads the choice from "Listadecodigos" (split at ",",
  // trimmed, empty parts skipped, each code once) and ticks it. db::EDatabaseError on a
  // failed query.
  void FormShow();
  // The search typed: the shown rows' ticks kept, then the rows whose description contains
  // the text (without case) or, for a whole number, whose code contains it.
  void pesquisaChange(const std::string& texto);
  // "Mostrar inativos": reopens with "SqlInativos" when ticked, else "SqlAtivos".
  void mostraInativosClick(bool marcado);
  // The shown row `i` (0-based) ticked or not; all shown rows with MarcaTodas ("Todos").
  void Marca(size_t i, bool marcada);
  void MarcaTodas(bool marcada);
  // "Ok": true (closes) with "Listadecodigos" the chosen codes; none chosen shows "Não foram
  // selecionados nenhum registro." and stays.
  bool Button2Click();

  std::function<int(TForm_listaMultiplaescolha&)> OnExibe;
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();

private:
  void Abre(const std::string& sql);
  void GuardaSelecao();
  void RestauraSelecao();
  void AplicaFiltro();
  void RemoveSelecionadosAusentes();
  bool Selecionado(const std::string& codigo) const;
};

}  // namespace erp
