#include "common/financeiro.h"

#include <exception>

#include "common/dados.h"
#include "common/movimentos_caixa.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"

namespace common {

void TFinanceiro::InserePagar(int movimento, int cliente, int condicao, int forma,
                              const std::string& historico, const std::string& tipo,
                              const std::string& /*trans*/, const std::string& descricao,
                              double valor, double /*frete*/, rtl::TDateTime vencimento,
                              rtl::TDateTime /*vencimentofrete*/, int contacontabil, int setor,
                              int conta, const std::string& nota, bool /*baixado*/,
                              int centro_custo) {
  if (vencimento == 0)
    throw rtl::Exception("Contas a pagar pelas parcelas do movimento (" + tipo +
                         ") não disponível nesta versão");
  try {
    db::TQuery p(&Cad().erp);
    p.SetSQL("select dinheiro, cheque_avista, cartao_avista from parametros where empresa = :empresa");
    p.ParamByName("empresa").SetAsInteger(Cad()._empresa);
    p.Open();
    const int dinheiro = p.IsEmpty() ? 0 : p.FieldByName("dinheiro").AsInteger();
    const int cheque = p.IsEmpty() ? 0 : p.FieldByName("cheque_avista").AsInteger();
    const int cartao = p.IsEmpty() ? 0 : p.FieldByName("cartao_avista").AsInteger();
    p.Close();

    const double v = ArredondaCentavo(valor);
    TValorSQL dataPagamento = std::string("0000-00-00");
    double valorPago = 0;
    std::string status = "A";
    if (forma == cartao) {
      dataPagamento = nullptr;
    } else if (forma == dinheiro || forma == cheque) {
      dataPagamento = TValorSQL::Data(vencimento);
      valorPago = v;
      status = "F";
    }
    const bool competencia = competencia_inicial != 0 && competencia_final != 0;
    TParametrosSQL params = {{"nota", nota},
                             {"conta", conta},
                             {"empresa", Cad()._empresa},
                             {"tipo", tipo},
                             {"vencimento", TValorSQL::Data(vencimento)},
                             {"movimento", movimento},
                             {"valor", v},
                             {"data_pagamento", dataPagamento},
                             {"valor_pago", valorPago},
                             {"cliente", cliente},
                             {"status", status},
                             {"condicao", condicao},
                             {"forma", forma},
                             {"historico", historico},
                             {"descricao", descricao},
                             {"contacontabil", contacontabil},
                             {"usuario", Cad()._usuario},
                             {"setor", setor},
                             {"centro_custo", centro_custo}};
    if (competencia) {
      params.push_back({"ci", TValorSQL::Data(competencia_inicial)});
      params.push_back({"cf", TValorSQL::Data(competencia_final)});
    }
    ExecutaSQL(std::string("insert into ct_pagar (alterando, nota, conta, empresa, tipo, data,"
                           " vencimento, vencimento_original, parcela, movimento, valor, juros,"
                           " desconto, data_pagamento, valor_pago, cliente, status, condicao,"
                           " forma_pagto, historico, descricao, contacontabil, usuario, setor,"
                           " centro_custo") +
                   (competencia ? ", competencia_inicial, competencia_final" : "") +
                   ") values ('N', :nota, :conta, :empresa, :tipo, curdate(), :vencimento,"
                   " :vencimento, 1, :movimento, :valor, 0, 0, :data_pagamento, :valor_pago,"
                   " :cliente, :status, :condicao, :forma, :historico, :descricao,"
                   " :contacontabil, :usuario, :setor, :centro_custo" +
                   (competencia ? ", :ci, :cf" : "") + ")",
               "E", params);
  } catch (const std::exception& e) {
    throw rtl::Exception(std::string("Erro na inclusão de contas a pagar! Erro:") + e.what());
  }
}

}  // namespace common
