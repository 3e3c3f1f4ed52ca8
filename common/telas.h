// Screens opened by name (ui::Telas(), platform/ui/telas.h) from shared code and from other
// screens: the class "T" + screen name, the tag protocol (2 in: lookup mode; above 0 out:
// the chosen or saved code), the profile restrictions of table restricoes, and the small
// dialogs of other modules, each opened by its registered name. A dialog whose module has
// not registered it answers "nothing chosen" (0, false, the codes given). Main thread only.
#pragma once

#include <string>

namespace db {
class TDataSet;
}
namespace ui {
class TControle;
class TTela;
struct TMenuItem;
}  // namespace ui

namespace common {

// True when the current user may open the screen: always for a supervisor (_supervisor
// "S"); otherwise false, after "Atenção! Você não tem permissão de abrir a tela: " + `tela`
// in the alert box, when restricoes has the screen's name in upper case for _perfil.
// db::EDatabaseError on a database failure.
bool VerificaRestricaoTela(const std::string& tela);

// Opens a screen for ordinary work. False without showing anything when the profile is
// refused or "T" + `nome` is not registered. An open screen of that name (case ignored)
// is shown again; otherwise a new one, owned by `chamador` (may be null), named `nome`,
// tag 0 made 1, made an MDI child when `mdi` and its tag is not -1, else shown modally and
// left open (it releases itself, or its owner frees it). Unless it is "form_movimentocaixa"
// or "form_movimentoconta" (exact case), an MDI child or tagged -1, it is placed 30 pixels
// right of and 9 below `chamador`. A failure while creating or showing raises
// rtl::Exception "Erro ao chamar tela: " + nome + " Erro: " + its message (a silent abort
// passes as it is).
bool ChamaTela(const std::string& nome, ui::TTela* chamador, bool mdi);

// Opens a registered screen modally with `valor` in its tag, puts a tag above 0 into
// `codigo` (a currency edit; may be null) and frees the screen. An open screen of that name
// that is not an MDI child is only shown modally again. No restriction test; an
// unregistered name or a failure while showing does nothing.
void ChamaTelaModal(const std::string& nome, ui::TTela* chamador, ui::TControle* codigo,
                    int valor);
// The same for callers without an edit: the chosen code, 0 when nothing was chosen.
int ChamaTelaModal(const std::string& nome, int valor = 2);
// As ChamaTelaModal, but an open screen of that name gets `valor`, gives its tag back and is
// released too.
void ChamaTelaSelecao(const std::string& nome, ui::TTela* chamador, ui::TControle* codigo,
                      int valor);
// A new screen of the class `classe` ("TForm_Grupo") in lookup mode (tag 2); a tag above 0
// goes into `codigo`. An unregistered class does nothing.
void ChamaTelaPesquisa(const std::string& classe, ui::TControle* codigo);

// --- Small dialogs of other modules, by registered name ------------------------------------

// "TForm_Veiculo" in lookup mode for the client (field "_cliente"): the chosen vehicle, 0.
int EscolheVeiculo(int cliente);
// "TForm_listaMultiplaescolha" with "SqlAtivos", "SqlInativos" and "Listadecodigos": the
// codes chosen (comma-separated); `codigos` unchanged when not registered.
std::string EscolheMultiplos(const std::string& sqlAtivos, const std::string& codigos,
                             const std::string& sqlInativos);
// "TForm_descontoitens" on the movement's items (object "DataSource1" = `itens`) with
// "tabela", "campo_chave", "movimento", "utiliza_metro": whether its "ok" is "S".
bool AbreDescontoItens(ui::TTela* dono, const std::string& tabela, const std::string& campoChave,
                       int movimento, db::TDataSet& itens, const std::string& utilizaMetro);
// The PIX payment dialog "TForm_PagamentoPix": fields "conta", "pedido", "cliente",
// "nomecliente", "cpf", "data" (yyyy-mm-dd), "tipo", "total" in; "status" (the charge's
// state, 0 none), "txid", "e2e", "copiacola" out.
int AbrePagamentoPix(int conta, int pedido, int cliente, const std::string& nomeCliente,
                     const std::string& cpf, double data, const std::string& tipo, double total,
                     std::string& txId, std::string& e2e, std::string& copiaCola);
// "TForm_ImpressosISO" with "tipo" and "codigo".
void AbreImpressosISO(const std::string& tipo, int codigo);
// The HTML receipt printout is not built yet: raises rtl::Exception
// "Impressão de recibo não disponível.".
void ImprimeRecibo(const std::string& codigo, const std::string& layout, bool opcao,
                   const std::string& extra);
// Callers call it before saving a record; it tests nothing.
inline void VerificaAlteracaoRegistro(db::TDataSet&, const std::string&) {}

// With rows in servidores, one sub-item per row (codigo order) under `modelo`: named
// "SERVIDOR" + position from 0, captioned `descricao`, tagged `codigo`, with the model's
// click handler, which the model then loses. Without rows nothing changes.
void CarregaMenuServidores(ui::TMenuItem& modelo);

// For a user with the right "PODE EDITAR RELATORIO": the relatorios row of `codigo` (a
// whole number) goes to `pastaPrograma` + "temp/" + codigo + ".xml", opens in the
// registered editor "TForm_EditorRelatorio" (field "arquivo"), and the file as it was left
// is stored back into the row; then "Relatório salvo com sucesso!". The file is deleted in
// every case. Without the editor: rtl::Exception "Editor de relatórios não disponível."
// An empty `pastaPrograma` is the program's folder.
void EditaRelatorio(const std::string& codigo, const std::string& pastaPrograma = "");

}  // namespace common
