#include "common/produtos.h"

#include <cstdint>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/texto.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace common {

void GeraCodigoBarras(bool todosProdutos) {
  constexpr const char* kProposta = "11";
  std::string resposta;
  do {
    resposta = kProposta;
    ui::Ui().InputQuery("Quantidade", "Digite a quantidade de digitos", resposta);
  } while (rtl::Trim(resposta).empty());
  int digitos = 0;
  if (!rtl::TryStrToInt(rtl::Trim(resposta), digitos) || digitos < 1) digitos = 11;

  MostraAguarde(todosProdutos ? "Gerando para todos produtos ativos."
                              : "Gerando para produtos sem código de barras.");
  try {
    TCad& cad = Cad();
    db::TQuery produtos(&cad.erp);
    produtos.SetSQL(std::string("select codigo from produto where ativo = 'S'") +
                    (todosProdutos ? "" : " and trim(coalesce(cod_barra, '')) = ''") +
                    " order by codigo");
    produtos.Open();
    db::TQuery grava(&cad.erp);
    grava.SetSQL("update produto set cod_barra = :barra where codigo = :codigo");
    for (produtos.First(); !produtos.Eof(); produtos.Next()) {
      const int64_t codigo = produtos.FieldByName("codigo").AsLargeInt();
      grava.ParamByName("barra").SetAsString(Epacaos(rtl::IntToStr(codigo), digitos, "D", "0"));
      grava.ParamByName("codigo").SetAsLargeInt(codigo);
      grava.ExecSQL();
      ui::Ui().ProcessMessages();
    }
  } catch (const rtl::Exception&) {
    FechaAguarde();
    throw;
  }
  FechaAguarde();
  MensagemInformacao("Processo concluído com sucesso!");
}

void GravaPrecoClienteProduto(db::TDataSet& itens, const std::string& cliente) {
  int64_t codCliente = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(cliente), codCliente))
    throw rtl::Exception("Cliente inválido: " + cliente);
  TCad& cad = Cad();
  db::TQuery& existe = cad.Query(9);
  existe.Close();
  existe.SetSQL("select codigo from prod_clie where produto = :produto and cliente = :cliente");
  db::TQuery& grava = cad.query[3];
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const double quantidade = itens.FieldByName("quantidade").AsFloat();
    if (quantidade == 0) continue;
    const double valor = itens.FieldByName("total").AsFloat() / quantidade;
    const int64_t produto = itens.FieldByName("produto").AsLargeInt();
    existe.Close();
    existe.ParamByName("produto").SetAsLargeInt(produto);
    existe.ParamByName("cliente").SetAsLargeInt(codCliente);
    existe.Open();
    const bool tem = !existe.IsEmpty();
    existe.Close();
    grava.Close();
    grava.SetSQL(
        tem ? "update prod_clie set valor = :valor where produto = :produto and cliente = :cliente"
            : "insert into prod_clie (produto, cliente, valor) values (:produto, :cliente, "
              ":valor)");
    grava.ParamByName("valor").SetAsFloat(valor);
    grava.ParamByName("produto").SetAsLargeInt(produto);
    grava.ParamByName("cliente").SetAsLargeInt(codCliente);
    grava.ExecSQL();
  }
}

double CoeficienteUnidade(int /*produto*/, int unidade) {
  db::TQuery q(&Cad().erp);
  q.SetSQL("select coeficiente from unidade where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(unidade);
  q.Open();
  if (q.IsEmpty()) return 0;
  const double c = q.FieldByName("coeficiente").AsFloat();
  return c > 0 ? c : 0;
}

}  // namespace common
