// TAform: the base cadastre screen every ERP cadastre and movement screen derives from: a
// search page with a grid over query1 and a record page editing its current row, the
// operations Novo, Alterar, Excluír, Ok, Cancelar, Fechar and Encerrar under the user's
// rights ("PODE INCLUIR " + _nomeForm...) with their log rows, grid colours by the record's
// state, sorting by a column title, the tag protocol (1 normal, 2 selection, 3 a record for
// another screen, 5 register and return; 0 nothing chosen) and the pop-up menu's
// shortcuts. A descendant sets _nomeForm and query1's statement in its constructor, replaces
// Button2Click (the search) and the handlers it needs, calling the base first. The model has
// no toolkit: a desktop view (aform_view.h) mirrors it and runs it modally through OnExibe.
// Works on TCad's ERP connection; main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/formulario.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/menu.h"
#include "platform/ui/paginas.h"

namespace erp {

// A button's state as the view shows it.
struct TBotao {
  std::string Caption;
  bool Enabled = true;
  bool Visible = true;
};

class TAform : public ui::TFormulario {
public:
  TAform();
  ~TAform() override;

  // --- Controls ---------------------------------------------------------------------------
  ui::TPageControlModel PageControl1;  // page 0 "Consulta", page 1 "Cadastro"
  static constexpr int kConsulta = 0, kCadastro = 1;
  ui::TDBGridModel DBGrid1;             // over query1
  ui::TControle& valcod;                // the code searched for ("#0")
  ui::TControle& Edit1;                 // the text searched for
  ui::TControle& usuario;               // who made the record (read-only)
  ui::TControle& data;                  // when (read-only)
  TBotao Button2{"Localizar <Enter>"}, bnovo{"Novo"}, balterar{"Alterar"},
      bexcluir{"Excluír"}, bfechar{"Fechar"}, Button1{"Ok"}, Button6{"Cancelar"};
  bool Label1Visible = false;           // "Usuário:" with `usuario`
  ui::TMenuItem PopupMenu1;             // the shortcuts (see FormCreate)
  // The control holding the focus, by name ("Edit1", "DBGrid1"...).
  std::string Foco;

  db::TQuery query1;    // the grid's and the record page's dataset
  db::TQuery qusuario;  // "select codigo, login from usuario"
  db::TQuery q1;        // for descendants

  // --- State --------------------------------------------------------------------------------
  std::string _nomeForm;      // "USUARIO", "NOTA"...: rights, log texts, the status table
  std::string inserealtera;   // "I" inserting, "A" changing
  std::string sql;            // query1's statement as designed (FormCreate)
  std::string campoordenar;   // "" or field + "," or field + " desc, "
  int campo_codigo = 0;       // the answer when query1 has no `codigo`
  std::string _codigo;        // the record being deleted
  std::string _informacaolog; // added to the deletion's log text
  std::string _obs_log;       // observation of the next change log row
  db::TDataSet* _query = nullptr;  // another screen's dataset refreshed after a save
  bool _mostradados = true;
  bool _recalc_item = false;
  bool exclui = false;
  bool pergunta_encerrar = true;
  rtl::TDateTime datahora = 0;
  std::string FFiltrosJson;
  // The screen's width in pixels that AjustaEscala compares (the display's); 0 unknown.
  int LarguraTela = 0;
  int Escala = 100;  // percent

  // --- Life --------------------------------------------------------------------------------
  // Once, before the first show: AjustaEscala, the designed statement kept in `sql`, the
  // defaults, the tab buttons hidden.
  virtual void FormCreate();
  // The search page, exclui cleared, the focus on Edit1, and the search when _mostradados.
  virtual void FormShow();
  // False (after "Você precisa salvar ou cancelar a operação para poder fechar a tela.")
  // while the record page is active, unless TCad's _form_ativo is "Form_CriarMenu".
  virtual bool FormCloseQuery();
  // After closing: the screen is released.
  virtual void FormClose();
  // Esc (27) on the record page runs Cancelar, on the search page answers 0 and closes.
  virtual void FormKeyPress(char& key);
  // FormCreate the first time, then FormShow.
  void Prepara();
  // Prepara, then the view (OnExibe) or, without one, TTela's default.
  int ShowModal() override;
  // Asks FormCloseQuery; when allowed hides the screen (the view closes), runs FormClose.
  void Close() override;
  // The view: runs the screen until it closes and returns its modal result.
  std::function<int(TAform&)> OnExibe;
  // Runs when the screen closes (the view ends its loop).
  std::function<void()> OnFecha;
  // Tells the view to show the model again.
  std::function<void()> OnChange;
  void Changed() {
    if (OnChange) OnChange();
  }

  // --- Operations ----------------------------------------------------------------------------
  virtual void Button2Click();  // the search: the base only stamps datahora
  virtual void bnovoClick();
  // `doBotao`: from the balterar button or the Alterar1 item (else from the grid).
  virtual void balterarClick(bool doBotao = true);
  virtual void bexcluirClick();
  virtual void bfecharClick();
  virtual void Button1Click();  // Ok
  virtual void Button6Click();  // Cancelar
  virtual void Encerrar1Click();
  virtual void HabilitaOk();
  virtual void AtualizaConsulta();
  virtual void AjustaEscala();
  virtual void RecalculaTotais() {}
  virtual void TabSheet2Show() {}
  virtual void valcodExit();
  virtual void DBGrid1DblClick() { balterarClick(false); }
  virtual void DBGrid1KeyPress(char& key);
  virtual void DBGrid1TitleClick(ui::TDBGridColumn& coluna);
  virtual void DBGrid1DrawColumnCell(int col, unsigned estado, ui::TAparenciaCelula& a);
  void OK1Click() {
    if (PageControl1.ActivePageIndex() == kConsulta) Button1Click();
  }
  // The manual pages of this screen (TForm_manual, tag 1, "_tela" = Name), from the search
  // page; rtl::Exception "Manual do sistema não disponível." when it is not registered.
  virtual void ManualdoSistema1Click();
  virtual void SolicitarSuporte1Click();

  // --- Saved search filters: FFiltrosJson, one row per user and screen in filtros_tela ----
  // Appends {"campo","valor","tabela","campo_descricao","descricao","tipo"} (all strings,
  // in that order) to the array in FFiltrosJson.
  void AdicionaFiltroTela(const std::string& campo, const std::string& valor,
                          const std::string& tabela, const std::string& campo_descricao,
                          const std::string& descricao, const std::string& tipo);
  // Replaces the user's row for `tela` with FFiltrosJson in one transaction and empties it;
  // nothing when FFiltrosJson is empty. A failure shows "Erro ao salvar filtro de tela.
  // Erro: " + the cause and is not raised (the screen goes on closing).
  void SalvaFiltrosTela(const std::string& tela);
  void LimpaFiltrosTela() { FFiltrosJson.clear(); }
  // Puts the values of the user's row for this screen's Name back into its controls, by
  // tipo: "data" (an empty date is today - 3; a control whose name holds "2" never before
  // today), "integer" (the description control filled from tabela's `descricao` column),
  // "combo" and "radiogroup" (item index), "checkbox" and "radiobutton" (checked). No row,
  // a text that is not such an array and entries naming no control change nothing.
  void CarregaFiltrosTela();

  // The query1 hooks a descendant fills.
  virtual void query1BeforePost() {}
  virtual void query1AfterPost() {}

  // campoordenar without its trailing separator, for a search's "order by"; "" unsorted.
  std::string OrdemConsulta() const;
  // The current record's `codigo`, or campo_codigo when query1 has none.
  int CodigoAtual() const;

protected:
  // "PODE <prefixo>" + _nomeForm for the current user and profile, refusal shown.
  bool TemDireito(const std::string& prefixo) const;
  // The status table's name (_nomeForm in lower case), checked as an identifier.
  std::string Tabela() const;
  // `campo` of this record read again from the database; "" when the row is gone.
  std::string LeCampoDoBanco(const std::string& campo) const;
  // Puts the answer into the tag and closes.
  void Responde(int codigo);
  // Opens the screen `tela` by name in selection mode (tag 2) and puts a chosen code into
  // query1's `campo` while a record is edited; false when nothing was chosen.
  bool EscolheCodigo(const std::string& tela, const std::string& campo);

private:
  bool criado_ = false;
};

}  // namespace erp
