#include "erp/base/dialogos_pequenos.h"

#include "common/dados.h"
#include "erp/base/tela_por_nome.h"
#include "platform/db/query.h"

namespace erp {

namespace {

std::vector<TLinhaLista> LeLista(const std::string& sql, const std::string& tipo) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(sql);
  if (sql.find(":tipo") != std::string::npos) q.ParamByName("tipo").SetAsString(tipo);
  q.Open();
  std::vector<TLinhaLista> r;
  for (q.First(); !q.Eof(); q.Next())
    r.push_back({q.FieldByName("codigo").AsString(), q.FieldByName("descricao").AsString()});
  return r;
}

template <class F>
int ExibePequeno(F& form) {
  if (form.OnExibe) return form.OnExibe(form);
  return form.OnShowModal ? form.OnShowModal(form) : 0;
}

}  // namespace

TForm_ListaCodigoAjuste::TForm_ListaCodigoAjuste() {
  Caption = "Códigos de ajustes da apuração do ICMS e ICMS-ST próprio";
  Name = "Form_ListaCodigoAjuste";
}

void TForm_ListaCodigoAjuste::FormShow() {
  linhas = LeLista("select codigo, descricao from codigo_ajuste", "");
  atual = 0;
}

void TForm_ListaCodigoAjuste::FormClose() {
  SetCampo("cod", atual >= 0 && atual < static_cast<int>(linhas.size()) ? linhas[atual].codigo : "");
}

int TForm_ListaCodigoAjuste::ShowModal() {
  FormShow();
  const int r = ExibePequeno(*this);
  FormClose();
  return r;
}

TForm_Listamensagempadrao::TForm_Listamensagempadrao() {
  Caption = "Mensagem padrão";
  Name = "Form_Listamensagempadrao";
}

void TForm_Listamensagempadrao::FormShow() {
  linhas = LeLista(
      "select codigo, descricao from mensagenspadrao where tipo = :tipo order by descricao",
      Campo("tipo"));
}

void TForm_Listamensagempadrao::Escolhe(size_t i) {
  if (i < linhas.size()) Tag = std::stoi(linhas[i].codigo);
}

int TForm_Listamensagempadrao::ShowModal() {
  FormShow();
  return ExibePequeno(*this);
}

const std::vector<std::string>& TForm_Mudatiponota::Tipos() {
  static const std::vector<std::string> tipos = {
      "NFSe (Serviço)", "NFe  (55)", "NFCe (65) Presencial", "NFCe (55) Não Presencial (Tele venda)",
      "NFCe (65) Não Presencial (Entrega a domicílio)"};
  return tipos;
}

TForm_Mudatiponota::TForm_Mudatiponota() {
  Caption = "Tipo da Nota";
  Name = "Form_Mudatiponota";
}

int TForm_Mudatiponota::ShowModal() {
  FormShow();
  const int r = ExibePequeno(*this);
  SetCampo("rdTipoPedido", rdTipoPedido);
  SetCampo("_cancelou", _cancelou ? "S" : "N");
  return r;
}

TForm_JurosSobreJuros::TForm_JurosSobreJuros() {
  Caption = "Calcula Juros Parcelamento";
  Name = "Form_JurosSobreJuros";
}

void TForm_JurosSobreJuros::Calcula() {
  valorfinal = 0;
  for (int i = 0; i < vezes + 1; ++i) valorfinal += valor * juros / 100;
  valorfinal += valor;
}

void TForm_JurosSobreJuros::Limpa() {
  juros = 0;
  vezes = 0;
  valorfinal = 0;
}

int TForm_JurosSobreJuros::ShowModal() {
  valor = CampoFloat("valor");
  valorfinal = 0;
  const int r = ExibePequeno(*this);
  SetCampoFloat("valorfinal", valorfinal);
  return r;
}

double TForm_JurosSobreJuros::PeloNome(double valor) {
  return UsaTela("TForm_JurosSobreJuros", "Cálculo de juros sobre juros", [valor](ui::TTela& t) {
    t.SetCampoFloat("valor", valor);
    t.ShowModal();
    return t.CampoFloat("valorfinal");
  });
}

}  // namespace erp
