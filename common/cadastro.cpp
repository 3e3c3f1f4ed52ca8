#include "common/cadastro.h"

#include <cmath>
#include <cstdlib>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/texto.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace common {

namespace {

using ui::TControle;
using ui::TTipoControle;

constexpr const char* kRegistroInvalido = "Registro inválido ou inexistente no sistema";

bool Gravavel(TTipoControle t) {
  switch (t) {
    case TTipoControle::tcEdit:
    case TTipoControle::tcMoeda:
    case TTipoControle::tcData:
    case TTipoControle::tcMascara:
    case TTipoControle::tcCombo:
    case TTipoControle::tcCheckBox:
    case TTipoControle::tcMemo:
    case TTipoControle::tcRadioGroup:
      return true;
    default:
      return false;
  }
}

// The scale of a display format of a change; 0 for an unknown format.
int64_t Escala(const std::string& formato) {
  static const struct {
    const char* Formato;
    int64_t Escala;
  } kEscalas[] = {
      {"#,##0.00", 100},           {"#,###0.000", 1000},
      {"#,####0.0000", 10000},     {"#,#####0.00000", 100000},
      {"#,######0.000000", 1000000}, {"#,#######0.0000000", 10000000},
      {"#,########0.00000000", 100000000},
  };
  for (const auto& e : kEscalas)
    if (formato == e.Formato) return e.Escala;
  return 0;
}

// The value times the scale, rounded half to even, on its decimal of 15 significant digits
// (so 0.285 scales to 28.5 and rounds to 28, not to the binary neighbour's 28.499...).
int64_t Escalado(double valor, int64_t escala) {
  const std::string texto = rtl::FloatToStrF(valor, rtl::ffGeneral, 15, 0,
                                             rtl::TFormatSettings::Invariant());
  const long double exato = std::strtold(texto.c_str(), nullptr) * static_cast<long double>(escala);
  return rtl::Round(exato);
}

bool HoraVazia(const TControle& c) {
  return rtl::OnlyNumber(c.Text).empty() || c.Text == "00:00";
}

}  // namespace

std::string TabelaDaTela(const ui::TFormulario& tela) { return rtl::Copy(tela.Name, 6, 1 << 20); }

TComandoRegistro MontaGravacao(const db::TDataSet& lista, const ui::TFormulario& tela,
                               const std::string& tabela, const std::string& modo, int empresa) {
  TComandoRegistro cmd;
  if (modo != "I" && modo != "A") return cmd;
  ValidaIdentificadorSQL(tabela);
  const bool insere = modo == "I";
  std::vector<std::string> colunas, valores;
  int codigoAlteracao = 0;
  if (TControle* c = tela.Controle("codigo"); c && c->Tipo() == TTipoControle::tcMoeda)
    codigoAlteracao = static_cast<int>(c->Valor);

  int n = 0;
  for (int f = 0; f < lista.FieldCount(); ++f) {
    const std::string& campo = lista.Fields(f).FieldName();
    for (int i = 1; i < tela.ComponentCount(); ++i) {
      const TControle& c = tela.Components(i);
      if (c.Name() != campo || c.Derivado() || !Gravavel(c.Tipo())) continue;
      TValorSQL valor;
      std::string sufixo;
      switch (c.Tipo()) {
        case TTipoControle::tcEdit:
          valor = c.Text;
          break;
        case TTipoControle::tcMascara:
          if (c.EditMask == ui::kMascaraHora && HoraVazia(c)) valor = nullptr;
          else valor = c.Text;
          break;
        case TTipoControle::tcMemo:
          if (c.Tag != 2) continue;
          valor = c.Text;
          break;
        case TTipoControle::tcMoeda:
          if (campo == "codigo") {
            if (!insere || tabela != "produto" || c.DisplayFormat != "#0") continue;
            valor = static_cast<int64_t>(std::trunc(c.Valor));
          } else if (insere) {
            valor = c.Valor;
          } else if (c.DisplayFormat == "#0") {
            valor = static_cast<int64_t>(std::trunc(c.Valor));
          } else if (const int64_t escala = Escala(c.DisplayFormat); escala > 0) {
            valor = Escalado(c.Valor, escala);
            sufixo = " / " + std::to_string(escala);
          } else {
            throw rtl::Exception(
                "Casas decimais de valor não está configurado corretamente para o campo " +
                c.Name() + "\r\nVerifique os parametros do sistema se está configurado corretamente.");
          }
          break;
        case TTipoControle::tcCheckBox:
          valor = c.Checked ? "S" : "N";
          break;
        case TTipoControle::tcData:
          if (insere && c.Text == ui::kDataVazia) valor = nullptr;
          else valor = TValorSQL::Data(c.Data());
          break;
        case TTipoControle::tcCombo:
          if (insere) valor = c.ItemIndex < 0 ? 0 : c.ItemIndex;
          else valor = c.ItemIndex < 0 ? std::string(" ") : rtl::IntToStr(c.ItemIndex);
          break;
        case TTipoControle::tcRadioGroup:
          if (c.ItemIndex < 0) valor = nullptr;
          else valor = c.ItemIndex;
          break;
        default:
          continue;
      }
      ValidaIdentificadorSQL(campo);
      const std::string p = "p" + std::to_string(++n);
      colunas.push_back(campo);
      valores.push_back(":" + p + sufixo);
      cmd.Parametros.emplace_back(p, std::move(valor));
    }
  }
  if (colunas.empty()) return cmd;

  if (insere) {
    std::string cols, vals;
    for (size_t i = 0; i < colunas.size(); ++i) {
      cols += colunas[i] + ", ";
      vals += valores[i] + ", ";
    }
    cmd.Texto = "insert into " + tabela + " (" + cols + "empresa) values (" + vals + ":empresa)";
    cmd.Parametros.emplace_back("empresa", empresa);
  } else {
    std::string sets;
    for (size_t i = 0; i < colunas.size(); ++i)
      sets += (i ? ", " : "") + colunas[i] + " = " + valores[i];
    cmd.Texto = "update " + tabela + " set " + sets + " where codigo = :codigo";
    cmd.Parametros.emplace_back("codigo", codigoAlteracao);
  }
  return cmd;
}

bool CarregaCampos(ui::TFormulario& tela, const db::TDataSet& dados) {
  if (!dados.Active() || dados.IsEmpty()) {
    CaixaMensagem("Não existem registros para serem alterados!", kRegistroInvalido, ui::mtWarning);
    return false;
  }
  for (int f = 0; f < dados.FieldCount(); ++f) {
    const db::TField& campo = dados.Fields(f);
    for (int i = 0; i < tela.ComponentCount(); ++i) {
      TControle& c = tela.Components(i);
      if (c.Name() != campo.FieldName() || !Gravavel(c.Tipo())) continue;
      switch (c.Tipo()) {
        case TTipoControle::tcEdit:
        case TTipoControle::tcMascara:
        case TTipoControle::tcMemo:
          c.Text = campo.AsString();
          break;
        case TTipoControle::tcMoeda:
          c.Valor = c.DecimalPlaces > 0 ? campo.AsFloat() : campo.AsInteger();
          break;
        case TTipoControle::tcCheckBox:
          c.Checked = campo.AsString() == "S";
          break;
        case TTipoControle::tcData: {
          const std::string t = campo.AsString();
          if (t.empty() || t == "0000-00-00" || t == "30/12/1899") c.SetData(0);
          else c.SetData(campo.AsDateTime());
          break;
        }
        case TTipoControle::tcCombo:
          c.SetItemIndex(rtl::Trim(campo.AsString()).empty() ? -1 : campo.AsInteger());
          break;
        case TTipoControle::tcRadioGroup:
          c.SetItemIndex(campo.IsNull() ? -1 : campo.AsInteger());
          break;
        default:
          break;
      }
      c.Changed();
    }
  }
  return true;
}

void GravaRegistro(db::TDataSet& lista, ui::TFormulario& tela, const std::string& tabela,
                   const std::string& descricao, const std::string& modo) {
  TCad& cad = Cad();
  const std::string nomeTabela = tabela.empty() ? TabelaDaTela(tela) : tabela;
  const TComandoRegistro cmd = MontaGravacao(lista, tela, nomeTabela, modo, cad._empresa);
  std::string codigo;
  if (!cmd.Texto.empty()) {
    db::TQuery& q = cad.Query(1);
    q.Close();
    try {
      q.SetSQL(cmd.Texto);
      for (const auto& [nome, valor] : cmd.Parametros) valor.BindTo(q.ParamByName(nome));
      q.ExecSQL();
      q.Close();
    } catch (const db::EDatabaseError& e) {
      q.Close();
      MensagemFalha("Ocorreu o erro : \r\n" + e.Message + "\r\n" + cmd.Texto);
      rtl::Abort();
    }
    // The code the server gave this insert, on this connection: never another user's.
    if (modo == "I" && nomeTabela != "parametros")
      codigo = std::to_string(q.Connection()->LastInsertId());
  }
  if (modo != "I") {
    if (TControle* c = tela.Controle("codigo")) codigo = rtl::IntToStr(static_cast<int64_t>(c->Valor));
  }
  RegistraLog(tela.Caption + " " + codigo + "-" + descricao, modo);
}

void LimpaCampos(ui::TFormulario& tela) {
  for (int i = 0; i < tela.ComponentCount(); ++i) {
    TControle& c = tela.Components(i);
    switch (c.Tipo()) {
      case TTipoControle::tcEdit:
      case TTipoControle::tcMascara:
        c.Text.clear();
        break;
      case TTipoControle::tcMoeda:
        c.Valor = 0;
        break;
      case TTipoControle::tcCheckBox:
        c.Checked = false;
        break;
      case TTipoControle::tcData:
        c.SetData(0);
        break;
      case TTipoControle::tcCombo:
        c.SetItemIndex(0);
        break;
      case TTipoControle::tcCheckList:
        c.Items.clear();
        c.ItemIndex = -1;
        break;
      case TTipoControle::tcMemo:
        if (c.Tag == 2) c.Text.clear();
        break;
      default:
        continue;
    }
    c.Changed();
  }
}

bool VerificaCamposPreenchidos(ui::TFormulario& tela, const std::vector<std::string>& nomes) {
  bool falta = false;
  std::string lista;
  for (const std::string& nome : nomes) {
    bool vazio = false;
    for (int i = 0; i < tela.ComponentCount(); ++i) {
      const TControle& c = tela.Components(i);
      if (rtl::UpperCase(c.Name()) != nome) continue;
      switch (c.Tipo()) {
        case TTipoControle::tcMoeda: vazio = vazio || c.Valor == 0; break;
        case TTipoControle::tcEdit: vazio = vazio || c.Text.empty(); break;
        case TTipoControle::tcMemo: vazio = vazio || (c.Tag == 2 && c.Text.empty()); break;
        case TTipoControle::tcMascara: vazio = vazio || c.Text == c.EditMask; break;
        case TTipoControle::tcData:
          vazio = vazio || c.Text == ui::kDataVazia || c.Text == "00/00/0000";
          break;
        case TTipoControle::tcCombo: vazio = vazio || c.Text.empty(); break;
        default: break;
      }
    }
    falta = falta || vazio;
    lista += " " + (vazio ? nome : std::string());
  }
  if (!falta) return true;
  MensagemInformacao("O(s) campo(s) : " + TrocaSublinhado(lista) +
                     " são de preenchimento obrigatório!");
  return false;
}

void ExcluiRegistro(ui::TFormulario& tela, const std::string& tabela, const std::string& codigo,
                    const std::string& descricao, db::TDataSet& lista) {
  const std::string nomeTabela = rtl::Trim(tabela.empty() ? TabelaDaTela(tela) : tabela);
  if (codigo.empty()) {
    CaixaMensagem("Favor escolher um(a) " + nomeTabela + " para poder excluír!", kRegistroInvalido,
                  ui::mtWarning);
    return;
  }
  ValidaIdentificadorSQL(nomeTabela);
  if (CaixaMensagem("Atenção! Confirma a exclusão do(a) " + nomeTabela + " " + descricao + " ?",
                    "Exclusão de " + nomeTabela + " do sistema", ui::mtConfirmation,
                    {ui::mbYes, ui::mbNo}) != ui::mrYes)
    rtl::Abort();
  auto* consulta = dynamic_cast<db::TQuery*>(&lista);
  db::TQuery q(consulta && consulta->Connection() ? consulta->Connection() : &Cad().erp);
  const std::string sql = "delete from " + nomeTabela + " where codigo = :codigo";
  try {
    q.SetSQL(sql);
    q.ParamByName("codigo").SetAsString(codigo);
    q.ExecSQL();
  } catch (const db::EDatabaseError& e) {
    MensagemFalha("Ocorreu um erro ao excluír o(a) " + nomeTabela + " " + descricao +
                  "\r\n\r\nAnote: \r\n" + sql + "\r\n\r\nErro: \r\n" + e.Message);
    rtl::Abort();
  }
  CaixaMensagem(nomeTabela + "  " + descricao + "  excluído com sucesso!",
                "Exclusão de registro efetuada com sucesso!", ui::mtInformation);
  lista.Close();
  lista.Open();
  RegistraLog(nomeTabela + " " + codigo + "-" + descricao, "E");
  PreencheRotulos(tela, lista);
}

int ColetaRotulos(const ui::TFormulario& tela, std::vector<int>& indices) {
  indices.clear();
  for (int i = 0; i < tela.ComponentCount() && indices.size() < 99; ++i)
    if (tela.Components(i).Tipo() == TTipoControle::tcRotulo) indices.push_back(i);
  return static_cast<int>(indices.size());
}

void PreencheRotulos(ui::TFormulario& tela, const db::TDataSet& dados) {
  std::vector<int> rotulos;
  ColetaRotulos(tela, rotulos);
  for (int f = 0; f < dados.FieldCount(); ++f) {
    const db::TField& campo = dados.Fields(f);
    for (int i : rotulos) {
      TControle& r = tela.Components(i);
      const std::string nome = rtl::Trim(rtl::UTF8Copy(r.Name(), 2, 20));
      if (nome != campo.FieldName()) continue;
      r.Text = "   " + TrocaSublinhado(nome) + " : " + campo.AsString();
      r.Changed();
    }
  }
}

void PreencheUsuarioLogado(ui::TControle& edit) {
  edit.Text = Cad()._nomeusuario;
  edit.Tag = Cad()._usuario;
  edit.Changed();
}

}  // namespace common
