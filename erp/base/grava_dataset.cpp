#include "erp/base/grava_dataset.h"

#include <vector>

#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/operacao_erp.h"
#include "platform/ui/user_interface.h"

namespace erp {

namespace {

// " where <campo> = :chave" bound to the text key or to the whole number.
std::string CondicaoChave(const std::string& campo, const std::string& chave,
                          const std::string& chavestring, db::TQuery& q, bool preenche) {
  common::ValidaIdentificadorSQL(campo);
  if (!preenche) return " where " + campo + " = :chave";
  if (!chavestring.empty())
    q.ParamByName("chave").SetAsString(chavestring);
  else
    q.ParamByName("chave").SetAsLargeInt(rtl::StrToInt64(chave));
  return "";
}

// Disables a dataset's controls and the events that follow its changes for as long as it
// lives.
class TSemEventos {
public:
  explicit TSemEventos(db::TDataSet& d)
      : d_(d), afterPost_(std::move(d.AfterPost)), afterDelete_(std::move(d.AfterDelete)) {
    d_.AfterPost = nullptr;
    d_.AfterDelete = nullptr;
    d_.DisableControls();
  }
  ~TSemEventos() {
    d_.AfterPost = std::move(afterPost_);
    d_.AfterDelete = std::move(afterDelete_);
    d_.EnableControls();
  }
  TSemEventos(const TSemEventos&) = delete;
  TSemEventos& operator=(const TSemEventos&) = delete;

private:
  db::TDataSet& d_;
  db::TDataSet::TEvent afterPost_, afterDelete_;
};

double Centavos(double v) { return static_cast<double>(rtl::RoundHalfEven(static_cast<long double>(v), 2)); }

}  // namespace

TGravaDataSet::TGravaDataSet() { query1.SetConnection(&common::Cad().erp); }

void TGravaDataSet::Limpa(db::TMemTable& dataSet) {
  if (dataSet.Active()) dataSet.EmptyDataSet();
}

void TGravaDataSet::Abre(db::TMemTable& dataSet, const std::string& tabela,
                         const std::string& campo, const std::string& chave,
                         const std::string& chavestring, const std::string& outroCampo) {
  const ui::TOperacaoErp operacao;
  query1.Close();
  if (chave.empty() && chavestring.empty()) {
    if (!dataSet.Active()) dataSet.CreateDataSet();
    dataSet.EmptyDataSet();
    return;
  }
  std::string texto;
  try {
    common::ValidaIdentificadorSQL(tabela);
    texto = "select * from " + tabela + CondicaoChave(campo, chave, chavestring, query1, false);
    if (!outroCampo.empty()) texto += " and " + outroCampo;
    query1.SetSQL(texto);
    CondicaoChave(campo, chave, chavestring, query1, true);
    query1.Open();
    const TSemEventos semEventos(dataSet);
    if (!dataSet.Active()) dataSet.CreateDataSet();
    dataSet.EmptyDataSet();
    // Pairs (query column, dataset field) of the data fields both have.
    std::vector<std::pair<db::TField*, db::TField*>> pares;
    for (int i = 0; i < query1.FieldCount(); ++i) {
      db::TField& origem = query1.Fields(i);
      db::TField* destino = dataSet.FindField(origem.FieldName());
      if (destino && destino->FieldKind() == db::TFieldKind::fkData)
        pares.emplace_back(&origem, destino);
    }
    for (query1.First(); !query1.Eof(); query1.Next()) {
      ui::Ui().ProcessMessages();
      dataSet.Append();
      for (auto& [origem, destino] : pares)
        if (origem->IsNull())
          destino->Clear();
        else
          destino->SetAsString(origem->AsString());
      dataSet.Post();
    }
    query1.Close();
  } catch (const rtl::EAbort&) {
    query1.Close();
    throw;
  } catch (const rtl::Exception& e) {
    query1.Close();
    dataSet.Cancel();
    common::MensagemFalha("Problemas na busca dos dados para o DataSet SQL : " + texto + "\r\n" +
                          "Erro: " + e.what());
  }
}

void TGravaDataSet::Salva(db::TMemTable& dataSet, const std::string& tabela,
                          const std::string& campo, const std::string& chave,
                          const std::string& tipo, const std::string& chavestring) {
  const ui::TOperacaoErp operacao;
  query1.Close();
  common::ValidaIdentificadorSQL(tabela);
  db::TConnection& erp = common::Cad().erp;
  const bool propria = !erp.InTransaction();
  if (propria) erp.StartTransaction();
  auto falha = [&](const std::string& mensagem, const rtl::Exception& e) {
    query1.Close();
    if (propria) erp.Rollback();
    common::MensagemFalha(mensagem + "\r\n" + e.what());
    throw rtl::EAbort();
  };
  std::string texto = "delete from " + tabela + CondicaoChave(campo, chave, chavestring, query1, false);
  if (chavestring.empty() && !tipo.empty()) texto += " " + tipo;
  try {
    query1.SetSQL(texto);
    CondicaoChave(campo, chave, chavestring, query1, true);
    query1.ExecSQL();
  } catch (const rtl::Exception& e) {
    falha("Problemas na exclusão dos dados da tabela " + tabela + " sql: " + texto, e);
  }
  try {
    db::TQuery destino(&erp);
    destino.SetSQL("select * from " + tabela + CondicaoChave(campo, chave, chavestring, destino, false));
    CondicaoChave(campo, chave, chavestring, destino, true);
    destino.Open();
    const TSemEventos semEventos(dataSet);
    db::TField* empresa = destino.FindField("empresa");
    db::TField& chaveDestino = destino.FieldByName(campo);
    std::vector<std::pair<db::TField*, db::TField*>> pares;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
      db::TField& origem = dataSet.Fields(i);
      if (origem.FieldKind() != db::TFieldKind::fkData) continue;
      if (db::TField* d = destino.FindField(origem.FieldName())) pares.emplace_back(&origem, d);
    }
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
      ui::Ui().ProcessMessages();
      destino.Append();
      for (auto& [origem, d] : pares)
        if (!origem->IsNull()) d->SetAsString(origem->AsString());
      if (empresa) empresa->SetAsInteger(common::Cad()._empresa);
      if (!chavestring.empty())
        chaveDestino.SetAsString(chavestring);
      else
        chaveDestino.SetAsLargeInt(rtl::StrToInt64(chave));
      destino.Post();
    }
    destino.Close();
    if (propria) erp.Commit();
  } catch (const rtl::EAbort&) {
    if (propria) erp.Rollback();
    throw;
  } catch (const rtl::Exception& e) {
    falha("Falha ao tentar gravar dados da tabela " + tabela + " no banco de dados", e);
  }
  dataSet.EmptyDataSet();
}

void TGravaDataSet::GeraParcelas(db::TMemTable& dataSet, const std::string&, double valor,
                                 int condicao, rtl::TDateTime data, rtl::TDateTime vencimento,
                                 double valorbase) {
  if (!dataSet.Active())
    throw db::EDatabaseError("Cannot perform this operation on a closed dataset");
  dataSet.EmptyDataSet();
  if (valor == 0) return;
  db::TField* juros = dataSet.FindField("juros");
  db::TField* valor2 = dataSet.FindField("valor2");
  auto umaParcela = [&](rtl::TDateTime dia) {
    dataSet.Append();
    dataSet.FieldByName("parcela").SetAsInteger(1);
    dataSet.FieldByName("valor").SetAsFloat(valor);
    if (valor2) valor2->SetAsFloat(valorbase);
    dataSet.FieldByName("vencimento").SetAsDateTime(dia);
    dataSet.Post();
  };
  if (vencimento != 0) {
    umaParcela(vencimento);
    return;
  }
  query1.Close();
  query1.SetSQL(
      "select items_condicao.*, condicao.juros as juros_condicao, "
      "condicao.juros_tipo as juros_tipo_condicao from items_condicao "
      "left join condicao on condicao.codigo = items_condicao.condicao "
      "where items_condicao.condicao = :condicao order by items_condicao.ordem");
  query1.ParamByName("condicao").SetAsInteger(condicao);
  query1.Open();
  if (query1.IsEmpty()) {
    query1.Close();
    umaParcela(common::DataServidor());
    return;
  }
  const int n = query1.RecordCount();
  const bool comJuros = query1.FieldByName("juros_condicao").AsFloat() > 0;
  const bool porPercentual = !comJuros && query1.FieldByName("percentual_parcela").AsFloat() > 0;
  double soma = 0, soma2 = 0;
  rtl::TDateTime dia = data;
  int parcela = 0;
  for (query1.First(); !query1.Eof(); query1.Next()) {
    ++parcela;
    dia += query1.FieldByName("periodo").AsInteger();
    double v, v2, j = 0;
    if (porPercentual) {
      v = valor * query1.FieldByName("percentual_parcela").AsFloat() / 100;
      v2 = 0;
    } else {
      v = Centavos(valor / n);
      v2 = Centavos(valorbase / n);
    }
    if (!comJuros && query1.FieldByName("juros").AsFloat() > 0)
      j = v * query1.FieldByName("juros").AsFloat() / 100;
    dataSet.Append();
    dataSet.FieldByName("parcela").SetAsInteger(parcela);
    dataSet.FieldByName("valor").SetAsFloat(v);
    dataSet.FieldByName("vencimento").SetAsDateTime(dia);
    if (juros) juros->SetAsFloat(j);
    if (valor2) valor2->SetAsFloat(v2);
    dataSet.Post();
    soma += v;
    soma2 += v2;
  }
  query1.Close();
  // The cents that equal shares leave over go to the last instalment.
  dataSet.Last();
  if (soma != valor || (valor2 && soma2 != valorbase)) {
    dataSet.Edit();
    if (soma != valor) {
      const double ultimo = dataSet.FieldByName("valor").AsFloat() + (valor - soma);
      dataSet.FieldByName("valor").SetAsFloat(porPercentual ? ultimo : Centavos(ultimo));
    }
    if (valor2 && soma2 != valorbase) {
      const double ultimo = valor2->AsFloat() + (valorbase - soma2);
      valor2->SetAsFloat(porPercentual ? ultimo : Centavos(ultimo));
    }
    dataSet.Post();
  }
  dataSet.First();
}

}  // namespace erp
