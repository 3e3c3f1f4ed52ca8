#include "erp/base/aform.h"

#include "common/atividade.h"
#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/rede.h"
#include "common/regras_cliente_produto.h"
#include "common/sql.h"
#include "common/telas.h"
#include "platform/db/connection.h"
#include "platform/rtl/strings.h"
#include "platform/ui/operacao_erp.h"
#include "platform/ui/user_interface.h"

namespace erp {

namespace {

bool Tem(const db::TDataSet& d, const char* campo) { return d.FindField(campo) != nullptr; }

// Ok and Cancelar stay enabled and return whatever happens inside.
class TDesabilita {
public:
  explicit TDesabilita(TBotao& b) : b_(b) { b_.Enabled = false; }
  ~TDesabilita() { b_.Enabled = true; }
  TDesabilita(const TDesabilita&) = delete;
  TDesabilita& operator=(const TDesabilita&) = delete;

private:
  TBotao& b_;
};

}  // namespace

TAform::TAform()
    : valcod(Adiciona("valcod", ui::TTipoControle::tcMoeda)),
      Edit1(Adiciona("Edit1", ui::TTipoControle::tcEdit)),
      usuario(Adiciona("usuario", ui::TTipoControle::tcEdit)),
      data(Adiciona("data", ui::TTipoControle::tcData)) {
  valcod.DisplayFormat = "#0";
  valcod.DecimalPlaces = 0;
  PageControl1.AddPage("TabSheet1", "Consulta");
  PageControl1.AddPage("TabSheet2", "Cadastro");
  PageControl1.OnPageShow = [this](int pagina) {
    if (pagina == kCadastro) TabSheet2Show();
  };
  db::TConnection* erp = &common::Cad().erp;
  query1.SetConnection(erp);
  qusuario.SetConnection(erp);
  qusuario.SetSQL("select codigo, login from usuario");
  q1.SetConnection(erp);
  query1.BeforePost = [this](db::TDataSet&) { query1BeforePost(); };
  query1.AfterPost = [this](db::TDataSet&) { query1AfterPost(); };
  // Only Excluír deletes rows of the list.
  query1.BeforeDelete = [this](db::TDataSet&) {
    if (!exclui) throw rtl::EAbort();
  };
  DBGrid1.DataSet = &query1;
  DBGrid1.OnTitleClick = [this](ui::TDBGridColumn& c) { DBGrid1TitleClick(c); };
  DBGrid1.OnDblClick = [this] { DBGrid1DblClick(); };
  DBGrid1.OnKeyPress = [this](char& k) { DBGrid1KeyPress(k); };
  DBGrid1.OnDrawColumnCell = [this](int col, unsigned estado, ui::TAparenciaCelula& a) {
    DBGrid1DrawColumnCell(col, estado, a);
  };

  struct TItem {
    const char* nome;
    const char* caption;
    const char* atalho;
    bool visivel;
    std::function<void()> executa;
  };
  const TItem itens[] = {
      {"Novo1", "Novo", "F1", false, [this] { bnovoClick(); }},
      {"Alterar1", "Alterar", "F2", false, [this] { balterarClick(true); }},
      {"Exclur1", "Excluír", "F3", false, [this] { bexcluirClick(); }},
      {"Fechar1", "Fechar", "F4", false, [this] { bfecharClick(); }},
      {"Localizar1", "Localizar", "F5", false, nullptr},
      {"refreshEdit", "Refresh", "F6", false, nullptr},
      {"Encerrar1", "Encerrar", "Ctrl+E", true, [this] { Encerrar1Click(); }},
      {"OK1", "OK", "Ctrl+O", false, [this] { Button1Click(); }},
      {"nadafazer1", "nada fazer", "", false, nullptr},
      {"ManualdoSistema1", "Manual do Sistema", "Ctrl+M", true,
       [this] { ManualdoSistema1Click(); }},
      {"SolicitarSuporte1", "Solicitar Suporte", "Ctrl+F12", false,
       [this] { SolicitarSuporte1Click(); }},
  };
  PopupMenu1.Name = "PopupMenu1";
  for (const TItem& i : itens) {
    ui::TMenuItem& m = PopupMenu1.Add();
    m.Name = i.nome;
    m.Caption = i.caption;
    m.ShortCut = i.atalho;
    m.Visible = i.visivel;
    if (i.executa) m.OnClick = [f = i.executa](ui::TMenuItem&) { f(); };
  }
}

TAform::~TAform() = default;

// --- Life ----------------------------------------------------------------------------------

void TAform::AjustaEscala() { Escala = LarguraTela > 1366 ? 95 : 100; }

void TAform::FormCreate() {
  AjustaEscala();
  sql = query1.SQL().Text();
  campoordenar.clear();
  _mostradados = true;
  _recalc_item = false;
  pergunta_encerrar = true;
  PageControl1.SetTabsVisible(false);
}

void TAform::FormShow() {
  PageControl1.SetActivePageIndex(kConsulta);
  exclui = false;
  Foco = "Edit1";
  if (_mostradados) Button2Click();
  Changed();
}

bool TAform::FormCloseQuery() {
  if (common::Cad()._form_ativo == "Form_CriarMenu") return true;
  if (PageControl1.ActivePageIndex() == kCadastro) {
    common::MensagemAlerta("Você precisa salvar ou cancelar a operação para poder fechar a tela.");
    return false;
  }
  return true;
}

void TAform::FormClose() { Release(); }

void TAform::Prepara() {
  if (!criado_) {
    criado_ = true;
    FormCreate();
  }
  FormShow();
}

int TAform::ShowModal() {
  Prepara();
  if (OnExibe) return OnExibe(*this);
  return TTela::ShowModal();
}

void TAform::Close() {
  if (!FormCloseQuery()) return;
  TTela::Close();
  if (OnFecha) OnFecha();
  FormClose();
}

void TAform::FormKeyPress(char& key) {
  if (key != 27) return;
  key = 0;
  if (PageControl1.ActivePageIndex() == kCadastro) {
    Button6Click();
    if (query1.Active() && PageControl1.ActivePageIndex() == kConsulta && DBGrid1.Visible)
      Foco = "DBGrid1";
    Changed();
    return;
  }
  Tag = 0;
  Close();
}

// --- Helpers --------------------------------------------------------------------------------

bool TAform::TemDireito(const std::string& prefixo) const {
  const common::TCad& cad = common::Cad();
  return common::VerificaDireito("PODE " + prefixo + _nomeForm, cad._usuario, cad._perfil, true);
}

std::string TAform::Tabela() const {
  const std::string t = rtl::LowerCase(_nomeForm);
  common::ValidaIdentificadorSQL(t);
  return t;
}

int TAform::CodigoAtual() const {
  if (const db::TField* f = query1.FindField("codigo")) return f->AsInteger();
  return campo_codigo;
}

std::string TAform::OrdemConsulta() const {
  const size_t fim = campoordenar.find_last_not_of(", ");
  return fim == std::string::npos ? std::string() : campoordenar.substr(0, fim + 1);
}

std::string TAform::LeCampoDoBanco(const std::string& campo) const {
  common::ValidaIdentificadorSQL(campo);
  return common::ExecutaSQL("select " + campo + " from " + Tabela() + " where codigo = :codigo",
                            "C", {{"codigo", CodigoAtual()}});
}

void TAform::Responde(int codigo) {
  Tag = codigo;
  Close();
}

bool TAform::EscolheCodigo(const std::string& tela, const std::string& campo) {
  ui::TControle codigo(campo, ui::TTipoControle::tcMoeda);
  common::ChamaTelaModal(tela, this, &codigo, 2);
  if (codigo.Valor <= 0) return false;
  if (query1.State() == db::dsEdit || query1.State() == db::dsInsert)
    query1.FieldByName(campo).SetAsInteger(static_cast<int>(codigo.Valor));
  Changed();
  return true;
}

// --- Operations ------------------------------------------------------------------------------

void TAform::Button2Click() { datahora = rtl::Now(); }

void TAform::valcodExit() {
  Edit1.Text.clear();
  Edit1.Changed();
}

void TAform::bnovoClick() {
  if (PageControl1.ActivePageIndex() == kCadastro) return;
  if (!TemDireito("INCLUIR ")) return;
  inserealtera = "I";
  PageControl1.SetActivePageIndex(kCadastro);
  if (!query1.Active()) {
    valcod.Valor = 1;
    valcod.Text = "1";
    Button2Click();
    valcod.Valor = 0;
    valcod.Text.clear();
  }
  query1.Append();
  const common::TCad& cad = common::Cad();
  auto preenche = [this](const char* campo, const std::function<void(db::TField&)>& f) {
    if (db::TField* c = query1.FindField(campo)) f(*c);
  };
  preenche("data", [](db::TField& f) { f.SetAsDateTime(common::DataServidor()); });
  preenche("empresa", [&](db::TField& f) { f.SetAsInteger(cad._empresa); });
  for (const char* c : {"usuario", "criador", "realizado"})
    preenche(c, [&](db::TField& f) { f.SetAsInteger(cad._usuario); });
  preenche("setor", [&](db::TField& f) { f.SetAsInteger(cad._setor); });
  preenche("status", [](db::TField& f) { f.SetAsString("A"); });
  preenche("finalizado", [](db::TField& f) { f.SetAsString("N"); });
  preenche("tipo", [](db::TField& f) { f.SetAsInteger(1); });
  preenche("ativo", [](db::TField& f) { f.SetAsString("S"); });
  preenche("impresso", [](db::TField& f) { f.SetAsString("N"); });
  preenche("nacional_inter", [](db::TField& f) { f.SetAsString("Nacional"); });
  preenche("cotacao", [&](db::TField& f) {
    const db::TField* p = cad.parametros.Active() ? cad.parametros.FindField("cotacao") : nullptr;
    if (p && !p->IsNull())
      f.SetAsFloat(p->AsFloat());
    else
      f.SetAsInteger(1);
  });
  HabilitaOk();
  Changed();
}

void TAform::HabilitaOk() {
  data.Tag = Tem(query1, "data") ? 1 : 0;
  Label1Visible = Tem(query1, "usuario") || Tem(query1, "realizado");
  bool habilita = true;
  try {
    const bool novo = query1.State() == db::dsInsert;
    if (Tem(query1, "status")) {
      const std::string status = novo ? "" : LeCampoDoBanco("status");
      if (_nomeForm == "NOTA" || _nomeForm == "ORDEM_SERVICO")
        habilita = novo || status != "F";
      else
        habilita = novo || status == "A";
    } else if (Tem(query1, "finalizado")) {
      habilita = novo || LeCampoDoBanco("finalizado") == "N";
    }
  } catch (const rtl::Exception&) {
    // A status that cannot be read leaves the record read-only.
    habilita = false;
  }
  Button1.Enabled = habilita;
  for (auto& item : PopupMenu1.Items)
    if (item->Name == "OK1") item->Enabled = habilita;
}

void TAform::balterarClick(bool doBotao) {
  if (!query1.Active() || query1.State() != db::dsBrowse || query1.IsEmpty()) return;
  common::VerificaAlteracaoRegistro(query1, _nomeForm);
  if (Tag == 2 && !doBotao) {
    inserealtera = "A";
    Responde(CodigoAtual());
    return;
  }
  if (Tag != 1 && Tag != 2 && Tag != 3) return;
  if (!TemDireito("ALTERAR ")) return;
  if (_nomeForm == "Form_forma_pagto") {
    const std::string& nome = common::Cad()._nomeusuario;
    if (nome.empty() || (nome[0] != '#' && nome[0] != '@')) return;
  }
  inserealtera = "A";
  PageControl1.SetActivePageIndex(kCadastro);
  query1.Edit();
  HabilitaOk();
  Changed();
}

void TAform::Button1Click() {
  if (!Button1.Enabled) return;
  const TDesabilita desabilitado(Button1);
  const ui::TOperacaoErp operacao;
  if (common::VerificaCamposObrigatorios(_nomeForm, query1)) return;
  enum { nenhum, inclusao, alteracao } tipo = nenhum;
  if (query1.State() == db::dsInsert)
    tipo = inclusao;
  else if (query1.State() == db::dsEdit && query1.Modified())
    tipo = alteracao;
  if (query1.State() == db::dsInsert || query1.State() == db::dsEdit) {
    ui::Ui().ProcessMessages();
    try {
      query1.Post();
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception& e) {
      // The typed values stay on the record page, so the user may correct and save again.
      common::MensagemFalha(std::string("Ocorreu um erro ao gravar os dados! Form Base Erro: ") +
                            "\r\n" + e.what());
      Changed();
      return;
    }
  }
  if (!(tipo == inclusao && _nomeForm == "NOTA")) PageControl1.SetActivePageIndex(kConsulta);
  const std::string texto =
      Tem(query1, "codigo") ? _nomeForm + "  " + query1.FieldByName("codigo").AsString()
                            : _nomeForm;
  if (tipo == inclusao) {
    common::RegistraLog(texto, "I");
    if (_nomeForm != "NOTA") Foco = "Edit1";
  } else if (tipo == alteracao) {
    common::RegistraLog(texto, "A", _obs_log);
    _obs_log.clear();
    if (_nomeForm != "NOTA" && DBGrid1.Visible) Foco = "DBGrid1";
  }
  AtualizaConsulta();
  Changed();
  if (Tag == 5) Responde(CodigoAtual());
}

void TAform::AtualizaConsulta() {
  if (!_query || !_query->Active()) return;
  if (!Tem(query1, "codigo") && !Tem(query1, "reduzido")) return;
  const int recNo = _query->RecNo();
  _query->Close();
  _query->Open();
  _query->SetRecNo(recNo);
}

void TAform::Button6Click() {
  if (Tag != 1 && Tag != 2) return;
  ui::Ui().ProcessMessages();
  query1.Cancel();
  PageControl1.SetActivePageIndex(kConsulta);
  Changed();
}

void TAform::bexcluirClick() {
  if (PageControl1.ActivePageIndex() != kConsulta || !query1.Active() || query1.IsEmpty())
    return;
  // The grid's row may be older than the table's: the state that counts is the stored one.
  if (Tem(query1, "status")) {
    const std::string status = LeCampoDoBanco("status");
    if (status != "A") {
      common::MensagemAlerta("Não é possível excluír registros que já estão encerrados!");
      return;
    }
  }
  if (Tem(query1, "alterando") && LeCampoDoBanco("alterando") == "S") {
    common::MensagemAlerta(
        "Atenção! O registro já está sendo manipulado por outro usuário! Verifique!");
    return;
  }
  if (!TemDireito("EXCLUIR ")) return;
  if (!common::Confirma("Tem certeza que deseja excluír o registro?", "", "Exclusão de registro"))
    return;
  _codigo = Tem(query1, "codigo") ? query1.FieldByName("codigo").AsString() : "";
  {
    const ui::TOperacaoErp operacao;
    exclui = true;
    try {
      query1.Delete();
    } catch (const db::EDatabaseError& e) {
      common::MensagemFalha(
          std::string("Erro ao excluír registro! Podem existir movimentos vinculados ao "
                      "registro\r\n\r\n") +
          e.what());
      Changed();
      return;
    }
  }
  common::RegistraLog(_nomeForm + "  " + _codigo + " " + _informacaolog, "E");
  exclui = false;
  Changed();
}

void TAform::Encerrar1Click() {
  if (PageControl1.ActivePageIndex() != kConsulta || !query1.Active() || query1.IsEmpty())
    return;
  common::VerificaAlteracaoRegistro(query1, _nomeForm);
  if (Tem(query1, "status")) {
    const std::string status = LeCampoDoBanco("status");
    if (status != "A" && status != "E") {
      common::MensagemAlerta(
          "O registro encontra se em uma situação que não é possível ser finalizado. Sigla da "
          "situação: [" +
          status + "]");
      return;
    }
  } else if (!Tem(query1, "finalizado")) {
    common::MensagemAlerta(
        "O registro não pode ser finalizado pois não possui esta funcionalidade!");
    return;
  } else {
    const std::string finalizado = LeCampoDoBanco("finalizado");
    if (finalizado != "N") {
      common::MensagemAlerta(
          "O registro encontra se em uma situação que não é possível ser finalizado.Sigla da "
          "situação: " +
          finalizado);
      return;
    }
  }
  if (!TemDireito("ENCERRAR ")) return;
  if (pergunta_encerrar &&
      !common::Pergunta("Deseja encerrar (finalizar) o registro?", "Encerrar "))
    return;
  if (!common::StatusAberto(CodigoAtual(), Tabela())) {
    common::MensagemAlerta("Atenção este registro já se encontra encerrado por outra tela. Verifique!");
    return;
  }
  common::ExecutaSQL("update " + Tabela() + " set status = 'X' where codigo = :codigo", "E",
                     {{"codigo", CodigoAtual()}});
}

void TAform::bfecharClick() {
  if (PageControl1.ActivePageIndex() == kCadastro) return;
  Tag = 0;
  Close();
}

void TAform::DBGrid1KeyPress(char& key) {
  if (key != 13) return;
  key = 0;
  if (Tag == 2) {
    if (query1.Active() && !query1.IsEmpty()) Responde(CodigoAtual());
    return;
  }
  balterarClick(true);
}

void TAform::DBGrid1TitleClick(ui::TDBGridColumn& coluna) {
  const std::string sufixo = coluna.FieldName + "," == campoordenar ? " desc, " : ",";
  campoordenar = coluna.FieldName;
  if (coluna.Kind == ui::TFieldKind::fkLookup) {
    campoordenar = coluna.KeyFields;
  } else if (coluna.Kind != ui::TFieldKind::fkData) {
    campoordenar.clear();
    common::MensagemAlerta("Não é possível a ordenação por este campo!");
    return;
  }
  campoordenar += sufixo;
  Button2Click();
  Changed();
}

void TAform::DBGrid1DrawColumnCell(int, unsigned estado, ui::TAparenciaCelula& a) {
  if (query1.Active() && !query1.IsEmpty()) {
    auto valor = [this](const char* campo) {
      const db::TField* f = query1.FindField(campo);
      return f ? f->AsString() : std::string("\x01");
    };
    const std::string status = valor("status");
    if (status == "F" || status == "D" || status == "B") a.Fonte = ui::clGray;
    if (status == "C") a.Fonte = ui::clRed;
    if (valor("finalizado") == "S") a.Fonte = ui::clGray;
    if (valor("perdido") == "Sim") a.Fonte = ui::clGray;
    if (valor("ativo") == "N") a.Fonte = ui::clGray;
  }
  if (estado != 0) {
    a.Fonte = ui::clBlack;
    a.Fundo = ui::clSkyBlue;
    a.Negrito = true;
  }
}

void TAform::ManualdoSistema1Click() {
  if (PageControl1.ActivePageIndex() == kCadastro) return;
  if (!ui::Telas().Registrada("TForm_manual"))
    throw rtl::Exception("Manual do sistema não disponível.");
  ui::TTela* t = ui::Telas().Cria("TForm_manual", this);
  t->SetCampo("_tela", Name);
  t->Tag = 1;
  t->ShowModal();
  ui::Telas().Libera(t);
}

void TAform::SolicitarSuporte1Click() { common::AbreSuporteRemoto(); }

}  // namespace erp
