#include "common/parcelas.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "common/valores.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace common {

std::function<bool(int& forma, int& condicao)> DialogoFormaCondicao;
std::function<double(double valor)> DialogoJurosSobreJuros;

namespace {

// `total` in `n` shares of whole cents: each the rounded share, the last what is left.
std::vector<double> DivideEmCentavos(double total, int n) {
  const int64_t centavos = std::llround(total * 100);
  const int64_t parte = std::llround(static_cast<double>(centavos) / n);
  std::vector<double> r(n, parte / 100.0);
  r.back() = (centavos - parte * (n - 1)) / 100.0;
  return r;
}

void Posta(db::TDataSet& d) {
  if (d.State() == db::dsEdit || d.State() == db::dsInsert) d.Post();
}

}  // namespace

void GeraParcelasCondicao(const std::string& tabela, const std::string& campoChave,
                          const std::string& valorChave, const std::string& condicao, double total,
                          rtl::TDateTime dataBase) {
  if (total == 0) return;
  try {
    ValidaIdentificadorSQL(tabela);
    ValidaIdentificadorSQL(campoChave);
    int64_t chave = 0;
    if (!rtl::TryStrToInt64(rtl::Trim(valorChave), chave))
      throw rtl::Exception("Código inválido: " + valorChave);
    db::TConnection& erp = Cad().erp;

    db::TQuery del(&erp);
    del.SetSQL("delete from " + tabela + " where " + campoChave + " = :chave");
    del.ParamByName("chave").SetAsLargeInt(chave);
    del.ExecSQL();

    db::TQuery itens(&erp);
    itens.SetSQL(
        "select coalesce(periodo, 0) as periodo from items_condicao\n"
        "where condicao = :condicao order by ordem, codigo");
    itens.ParamByName("condicao").SetAsString(rtl::Trim(condicao));
    itens.Open();

    db::TQuery ins(&erp);
    ins.SetSQL("insert into " + tabela + " (" + campoChave +
               ", parcela, valor, vencimento, dia, empresa)\n"
               "values (:chave, :parcela, :valor, :vencimento, null, null)");
    auto insere = [&](int parcela, double valor, rtl::TDateTime vencimento) {
      ins.ParamByName("chave").SetAsLargeInt(chave);
      ins.ParamByName("parcela").SetAsInteger(parcela);
      ins.ParamByName("valor").SetAsFloat(valor);
      ins.ParamByName("vencimento").SetAsDate(vencimento);
      ins.ExecSQL();
    };

    if (itens.IsEmpty()) {
      insere(1, total, rtl::Date());
      MensagemInformacao(
          "Atenção! Não foi encontrado configuração da condição de pagamento e será gerado "
          "apenas uma parcela!");
      return;
    }
    const std::vector<double> valores = DivideEmCentavos(total, itens.RecordCount());
    rtl::TDateTime vencimento = rtl::IncDay(dataBase, itens.FieldByName("periodo").AsInteger());
    int k = 0;
    for (itens.First(); !itens.Eof();) {
      insere(k + 1, valores[k], vencimento);
      ++k;
      itens.Next();
      if (!itens.Eof())
        vencimento = rtl::IncDay(vencimento, itens.FieldByName("periodo").AsInteger());
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    MensagemFalha("Erro ao gerar parcelas. Erro: " + e.Message);
  }
}

void DistribuiValorParcelas(db::TDataSet& parcelas, double total) {
  if (!parcelas.Active() || parcelas.RecordCount() <= 1) return;
  Posta(parcelas);
  const double editada = parcelas.FieldByName("valor").AsFloat();
  const int n = parcelas.RecordCount();
  const std::vector<double> valores = DivideEmCentavos(total - editada, n - 1);
  parcelas.First();
  for (int i = 0; i < n - 1; ++i) {
    parcelas.Next();
    parcelas.Edit();
    parcelas.FieldByName("valor").SetAsFloat(valores[i]);
    parcelas.Post();
  }
  parcelas.First();
}

void AjustaVencimentosMensais(db::TDataSet& parcelas) {
  if (!parcelas.Active() || parcelas.IsEmpty()) return;
  Posta(parcelas);
  parcelas.First();
  rtl::TDateTime data = parcelas.FieldByName("vencimento").AsDateTime();
  for (parcelas.Next(); !parcelas.Eof(); parcelas.Next()) {
    data = rtl::IncMonth(data, 1);
    parcelas.Edit();
    parcelas.FieldByName("vencimento").SetAsDateTime(data);
    parcelas.Post();
  }
  parcelas.First();
}

rtl::Currency JurosCondicao(int condicao, rtl::Currency valor, rtl::Currency fator) {
  if (valor == rtl::Currency() || condicao == 0) return {};
  db::TQuery& q = Cad().Query(2);
  q.Close();
  q.SetSQL("select juros, juros_tipo from condicao where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(condicao);
  q.Open();
  if (q.IsEmpty()) {
    q.Close();
    return {};
  }
  const rtl::Currency juros = q.FieldByName("juros").AsCurrency();
  const std::string tipo = rtl::Trim(q.FieldByName("juros_tipo").AsString());
  q.Close();
  if (juros == rtl::Currency()) return {};
  double r = 0;
  if (tipo == "V")
    r = juros.ToDouble();
  else if (tipo == "I")
    r = fator > rtl::Currency() ? (juros * fator).ToDouble() : 0;
  else
    r = valor.ToDouble() * juros.ToDouble() / 100;
  return rtl::Currency(ArredondaValor(-2, r));
}

double CalculaJurosSobreJuros(double valor) {
  if (!DialogoJurosSobreJuros) throw rtl::Exception("Cálculo de juros sobre juros não disponível");
  return DialogoJurosSobreJuros(valor);
}

void EscolheFormaCondicao(int& forma, int& condicao) {
  forma = 0;
  condicao = 0;
  if (DialogoFormaCondicao && !DialogoFormaCondicao(forma, condicao)) {
    forma = 0;
    condicao = 0;
  }
}

}  // namespace common
