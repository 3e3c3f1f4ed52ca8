// TListaPesquisa: the base of the compact lookup lists: a code and an upper-case text,
// "Localizar <Enter>", a read-only grid over query1 and a row of buttons under it. A row
// chosen by double click or Enter answers its key (CampoCodigo) in the tag and closes; Esc
// and "Fechar" run Fecha, which closes with the tag as it is. A descendant sets the
// caption, the grid's columns and its buttons in its constructor and replaces Button2Click
// (the search). The model has no toolkit: a desktop view (lista_pesquisa_view.h) mirrors it
// and runs it modally through OnExibe. Works on TCad's ERP connection; main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "erp/base/aform.h"
#include "platform/db/query.h"
#include "platform/ui/formulario.h"
#include "platform/ui/grid_model.h"

namespace erp {

class TListaPesquisa : public ui::TFormulario {
public:
  TListaPesquisa();
  ~TListaPesquisa() override;

  ui::TControle& valcod;  // the code searched for
  ui::TControle& Edit1;   // the text searched for, upper case
  db::TQuery query1;
  ui::TDBGridModel DBGrid1;  // over query1
  TBotao Button2{"Localizar <Enter>"};
  // The buttons under the grid, in order.
  struct TAcao {
    std::string Nome;
    TBotao Botao;
    std::function<void()> Executa;
  };
  std::vector<TAcao> Acoes;
  // Check boxes above the grid, bound to the screen's own flags.
  struct TOpcao {
    std::string Nome, Caption;
    bool* Valor;
  };
  std::vector<TOpcao> Opcoes;
  std::string Dica;                  // a hint under the grid
  // A second grid under the first (details of the current row); null for none.
  ui::TDBGridModel* GradeDetalhe = nullptr;
  // A picture box beside the grid (TemFoto) showing the bytes of Foto; empty shows none.
  bool TemFoto = false;
  std::string Foto;
  // The detail grid's popup menu, in order.
  std::vector<TAcao> AcoesDetalhe;
  // Lines about the current row shown under the grids ("Custo : "...).
  virtual std::string Resumo() const { return ""; }
  std::string CampoCodigo = "codigo";  // the column a chosen row answers
  std::string Foco;                  // the control holding the focus, by name

  // Once, before the first show.
  virtual void FormCreate() {}
  virtual void FormShow() {}
  // After closing.
  virtual void FormClose() {}
  virtual void Button2Click() = 0;
  // The current row's CampoCodigo into the tag, and closes; nothing on an empty list.
  virtual void DBGrid1DblClick();
  // Enter chooses the current row.
  virtual void DBGrid1KeyPress(char& key);
  // Esc runs Fecha.
  virtual void FormKeyPress(char& key);
  // "Fechar": closes with the tag unchanged.
  virtual void Fecha() { Close(); }
  virtual void DBGrid1TitleClick(ui::TDBGridColumn&) {}
  virtual void DBGrid1DrawColumnCell(int, unsigned, ui::TAparenciaCelula&) {}
  // The current row changed (the view moved the cursor).
  virtual void query1AfterScroll() {}

  // FormCreate the first time, then FormShow.
  void Prepara();
  // Prepara, then the view (OnExibe) or, without one, TTela's default.
  int ShowModal() override;
  // Hides the screen (the view closes), then FormClose.
  void Close() override;
  std::function<int(TListaPesquisa&)> OnExibe;
  std::function<void()> OnFecha;
  std::function<void()> OnChange;
  void Changed() {
    if (OnChange) OnChange();
  }
  // The named action's button; rtl::Exception when there is none.
  TAcao& Acao(const std::string& nome);

protected:
  TAcao& AdicionaAcao(const std::string& nome, const std::string& caption,
                      std::function<void()> executa);
  void Responde(int codigo) {
    Tag = codigo;
    Close();
  }
  bool TemLinha() const { return query1.Active() && !query1.IsEmpty(); }

private:
  bool criado_ = false;
};

}  // namespace erp
