#include "erp/base/form_desconto_itens.h"

#include <vector>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/valores.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace erp {

namespace {

double ValorItem(db::TDataSet& d, const char* nome) { return d.FieldByName(nome).AsFloat(); }
double AdicionalItem(db::TDataSet& d) {
  const db::TField* f = d.FindField("adicional");
  return f ? f->AsFloat() : 0;
}

}  // namespace

TForm_descontoitens::TForm_descontoitens() {
  Caption = "Rateio de desconto para itens ";
  Name = "Form_descontoitens";
}

db::TDataSet& TForm_descontoitens::Itens() const {
  auto* d = static_cast<db::TDataSet*>(Objeto("DataSource1"));
  if (!d) throw rtl::Exception("Rateio de desconto sem os itens do movimento.");
  return *d;
}

double TForm_descontoitens::Soma(const std::function<double(db::TDataSet&)>& valor) const {
  db::TDataSet& d = Itens();
  double s = 0;
  for (d.First(); !d.Eof(); d.Next()) s += valor(d);
  d.First();
  return s;
}

double TForm_descontoitens::totgeral() const {
  return Soma([](db::TDataSet& d) { return ValorItem(d, "total"); });
}
double TForm_descontoitens::totdesconto() const {
  return Soma([](db::TDataSet& d) { return ValorItem(d, "desconto"); });
}
double TForm_descontoitens::totbruto() const {
  return Soma([](db::TDataSet& d) { return ValorItem(d, "valor") * ValorItem(d, "quantidade"); });
}

void TForm_descontoitens::FormShow() {
  modo = mdPercentual;
  SetCampo("ok", "N");
}

bool TForm_descontoitens::Button3Click() {
  if (!LancarHabilitado) return false;
  if (common::ArredondaValor(-2, totdesconto()) > 0) {
    common::MensagemInformacao(
        "Atenção, já existe desconto lançado. Para relançar descontos, por favor zere o desconto!");
    return false;
  }
  if (!(desconto > 0)) {
    common::MensagemInformacao("Você deve definir o desconto para poder continuar!");
    return false;
  }
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select desconto_maximo from cliente\n"
      "where usuario = :usuario and opcao = 'FUNCIONARIO' and ativo = 'S'");
  q.ParamByName("usuario").SetAsInteger(common::Cad()._usuario);
  q.Open();
  if (q.RecordCount() > 1) {
    common::MensagemInformacao(
        "Existe mais de um Funcionário ativo vinculado ao mesmo usuario logado no sistema.");
    return false;
  }
  const double maximo = q.IsEmpty() ? 0 : q.FieldByName("desconto_maximo").AsFloat();
  const double total = totgeral();
  const double p = modo == mdValor ? common::ArredondaValor(-4, total != 0 ? desconto / total * 100 : 0)
                                   : desconto;
  if (maximo > 0) {
    if (modo == mdPercentual) {
      if (desconto > maximo) {
        common::MensagemInformacao(
            "Atenção! O % do desconto ultrapassa o limite de desconto permitido. Desconto máximo: " +
            rtl::FormatFloat("#,##0.00", maximo) + "%");
        return false;
      }
    } else {
      const double limite = maximo * total / 100;
      if (desconto > limite) {
        common::MensagemInformacao(
            "Atenção! O valor do desconto ultrapassa o limite de desconto permitido. Desconto máximo: " +
            rtl::FormatFloat("R$#,##0.00", limite));
        return false;
      }
    }
  }
  // The rows as they were, so a failure midway leaves none of them changed.
  struct TAntes {
    double valor, valorAux, desconto;
  };
  db::TDataSet& d = Itens();
  std::vector<TAntes> antes;
  for (d.First(); !d.Eof(); d.Next()) {
    d.Edit();
    antes.push_back({ValorItem(d, "valor"), ValorItem(d, "valor_aux"), ValorItem(d, "desconto")});
    if (modo == mdPercentualUnitario) {
      const double valor = ValorItem(d, "valor");
      d.FieldByName("valor_aux").SetAsFloat(valor);
      d.FieldByName("valor").SetAsFloat(common::ArredondaValor(-2, valor - p * valor / 100));
    } else {
      const double v = common::ArredondaValor(-2, ValorItem(d, "total") * p / 100);
      const double atual = ValorItem(d, "desconto");
      d.FieldByName("desconto").SetAsFloat(atual > 0 ? atual + v : v);
    }
    // The total as the dataset's own rules give it, before and after posting.
    bool negativo = ValorItem(d, "total") < 0;
    if (negativo) {
      d.Cancel();
      antes.pop_back();
    } else {
      d.Post();
      negativo = ValorItem(d, "total") < 0;
    }
    if (negativo) {
      const int falhou = d.RecNo();
      d.First();
      for (const TAntes& a : antes) {
        d.Edit();
        d.FieldByName("valor").SetAsFloat(a.valor);
        d.FieldByName("valor_aux").SetAsFloat(a.valorAux);
        d.FieldByName("desconto").SetAsFloat(a.desconto);
        d.Post();
        d.Next();
      }
      d.SetRecNo(falhou);
      LancarHabilitado = ZerarHabilitado = false;
      common::MensagemFalha(
          "Atenção! O total do produto não pode ser negativo. Fechar a tela e iniciar novamente.");
      return false;
    }
  }
  d.First();
  desconto = 0;
  LancarHabilitado = false;
  return true;
}

void TForm_descontoitens::Button4Click() {
  if (!ZerarHabilitado) return;
  db::TDataSet& d = Itens();
  const bool metro = Campo("utiliza_metro") == "S";
  const bool notas = Campo("tabela") == "items_nota";
  for (d.First(); !d.Eof(); d.Next()) {
    d.Edit();
    if (modo == mdPercentualUnitario) {
      // Only rows a unit-value discount changed have their unit value saved.
      if (ValorItem(d, "valor_aux") > 0) d.FieldByName("valor").SetAsFloat(ValorItem(d, "valor_aux"));
      d.FieldByName("valor_aux").SetAsFloat(0);
      if (!notas)
        d.FieldByName("total").SetAsFloat(ValorItem(d, "quantidade") * ValorItem(d, "valor") + AdicionalItem(d));
    } else if (metro) {
      d.FieldByName("total").SetAsFloat(ValorItem(d, "quantidade") * ValorItem(d, "valor") * ValorItem(d, "metro"));
    } else {
      d.FieldByName("total").SetAsFloat(ValorItem(d, "quantidade") * ValorItem(d, "valor") + AdicionalItem(d));
    }
    d.FieldByName("desconto").SetAsFloat(0);
    d.Post();
  }
  d.First();
  LancarHabilitado = true;
}

bool TForm_descontoitens::Button1Click() {
  if (Campo("tabela") != "items_nota" && totgeral() < totdesconto()) {
    common::MensagemInformacao("Não é permitido lançar desconto maior que o valor total.");
    return false;
  }
  SetCampo("ok", "S");
  return true;
}

int TForm_descontoitens::ShowModal() {
  FormShow();
  if (OnExibe) return OnExibe(*this);
  return OnShowModal ? OnShowModal(*this) : 0;
}

}  // namespace erp
