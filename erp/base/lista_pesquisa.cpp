#include "erp/base/lista_pesquisa.h"

#include "common/dados.h"
#include "platform/rtl/exceptions.h"

namespace erp {

TListaPesquisa::TListaPesquisa()
    : valcod(Adiciona("valcod", ui::TTipoControle::tcMoeda)),
      Edit1(Adiciona("Edit1", ui::TTipoControle::tcEdit)),
      query1(&common::Cad().erp) {
  valcod.DisplayFormat = "#0";
  valcod.DecimalPlaces = 0;
  DBGrid1.DataSet = &query1;
  DBGrid1.OnDblClick = [this] { DBGrid1DblClick(); };
  DBGrid1.OnKeyPress = [this](char& k) { DBGrid1KeyPress(k); };
  DBGrid1.OnTitleClick = [this](ui::TDBGridColumn& c) { DBGrid1TitleClick(c); };
  DBGrid1.OnDrawColumnCell = [this](int col, unsigned estado, ui::TAparenciaCelula& a) {
    DBGrid1DrawColumnCell(col, estado, a);
  };
  Foco = "Edit1";
}

TListaPesquisa::~TListaPesquisa() = default;

void TListaPesquisa::Prepara() {
  if (!criado_) {
    criado_ = true;
    FormCreate();
  }
  FormShow();
}

int TListaPesquisa::ShowModal() {
  Prepara();
  if (OnExibe) return OnExibe(*this);
  return TTela::ShowModal();
}

void TListaPesquisa::Close() {
  TTela::Close();
  if (OnFecha) OnFecha();
  FormClose();
}

void TListaPesquisa::DBGrid1DblClick() {
  if (TemLinha()) Responde(query1.FieldByName(CampoCodigo).AsInteger());
}

void TListaPesquisa::DBGrid1KeyPress(char& key) {
  if (key != 13) return;
  key = 0;
  DBGrid1DblClick();
}

void TListaPesquisa::FormKeyPress(char& key) {
  if (key != 27) return;
  key = 0;
  Fecha();
}

TListaPesquisa::TAcao& TListaPesquisa::Acao(const std::string& nome) {
  for (TAcao& a : Acoes)
    if (a.Nome == nome) return a;
  throw rtl::Exception("Botão " + nome + " não existe na tela " + Caption);
}

TListaPesquisa::TAcao& TListaPesquisa::AdicionaAcao(const std::string& nome,
                                                    const std::string& caption,
                                                    std::function<void()> executa) {
  Acoes.push_back({nome, TBotao{caption}, std::move(executa)});
  return Acoes.back();
}

}  // namespace erp
