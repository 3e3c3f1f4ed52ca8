#include "common/movimentos_caixa.h"

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "common/valores.h"
#include "platform/db/connection.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

constexpr const char* kSemEmpresa = "Problemas no retorno da empresa da conta ! Verifique!";

std::string Sql(const std::string& sql, const TParametrosSQL& p) { return ExecutaSQL(sql, "C", p); }
void ExecutaMovimentosCaixa(const std::string& sql, const TParametrosSQL& p) { ExecutaSQL(sql, "E", p); }
int NovoCodigo() { return static_cast<int>(Cad().erp.LastInsertId()); }

// The company that the account's postings and days belong to.
std::string EmpresaDaConta(const std::string& conta, bool multiEmpresaUsaAtual) {
  std::string empresa;
  if (multiEmpresaUsaAtual) {
    const std::string multi =
        Sql("select multiempresa from conta_banco where codigo = :conta", {{"conta", conta}});
    empresa = rtl::Trim(multi) == "S"
                  ? std::to_string(Cad()._empresa)
                  : Sql("select empresa from conta_banco where codigo = :conta", {{"conta", conta}});
  } else {
    empresa = Sql("select empresa from conta_banco where codigo = :conta", {{"conta", conta}});
  }
  if (rtl::Trim(empresa).empty()) throw rtl::Exception(kSemEmpresa);
  return rtl::Trim(empresa);
}

// The values both kinds of posting write under the same names.
TParametrosSQL Lancamento(rtl::TDateTime data, const std::string& historico, double valor,
                          const std::string& credDeb, const std::string& formaPagto,
                          const std::string& movimento, const std::string& tipo,
                          const std::string& descricao, int centroCusto, int movimento2) {
  return {{"data", TValorSQL::Data(data)}, {"historico", historico},
          {"valor", ArredondaCentavo(valor)}, {"cred_deb", credDeb},
          {"forma", formaPagto},           {"movimento", movimento},
          {"tipo", tipo},                  {"usuario", Cad()._usuario},
          {"descricao", descricao},        {"centro_custo", centroCusto},
          {"movimento2", movimento2}};
}

void Sucesso(char mensagem) {
  if (mensagem == 'S') MensagemInformacao("Lançamento efetuado com sucesso!");
}

}  // namespace

double ArredondaCentavo(double valor) { return ArredondaValor(-2, valor); }

void LancaMovimentoCaixa(const std::string& movCaixa, const std::string& movimento,
                         const std::string& tipo, rtl::TDateTime data,
                         const std::string& formaPagto, const std::string& credDeb,
                         const std::string& historico, const std::string& descricao,
                         double valor, char mensagem, int contaDestino, int centroCusto,
                         int movimento2) {
  const std::string conta =
      Sql("select conta from mov_caixa where codigo = :codigo", {{"codigo", movCaixa}});
  const bool estorno = tipo == "ESTORNO";
  ExecutaMovimentosCaixa(std::string("insert into lanca_caixa (conta, empresa, data, hora, mov_caixa, historico,"
                      " valor, cred_deb, conciliado, forma_pagto, movimento, tipo, usuario,"
                      " descricao, ") +
              (estorno ? "estornado" : "conta_destino") +
              ", centro_custo, movimento2) values (:conta, :empresa, :data, curtime(),"
              " :mov_caixa, :historico, :valor, :cred_deb, 'N', :forma, :movimento, :tipo,"
              " :usuario, :descricao, :destino, :centro_custo, :movimento2)",
          [&] {
            TParametrosSQL p = Lancamento(data, historico, valor, credDeb, formaPagto, movimento,
                                          tipo, descricao, centroCusto, movimento2);
            p.push_back({"conta", conta});
            p.push_back({"empresa", Cad()._empresa});
            p.push_back({"mov_caixa", movCaixa});
            p.push_back({"destino", estorno ? TValorSQL("S") : TValorSQL(contaDestino)});
            return p;
          }());
  Sucesso(mensagem);
}

int LancaMovimentoConta(const std::string& movConta, const std::string& conta,
                        const std::string& movimento, rtl::TDateTime data,
                        const std::string& tipo, const std::string& formaPagto,
                        const std::string& credDeb, const std::string& historico,
                        const std::string& descricao, double valor, char mensagem,
                        int contaDestino, int centroCusto, int movimento2) {
  const std::string empresa = EmpresaDaConta(conta, true);
  const double v = ArredondaCentavo(valor);
  int codigo = 0;
  db::EmTransacao(Cad().erp, [&] {
    ExecutaMovimentosCaixa("insert into lanca_conta (empresa, conta, data, hora, mov_conta, historico, valor,"
            " cred_deb, conciliado, forma_pagto, movimento, tipo, usuario, descricao,"
            " conta_destino, centro_custo, movimento2) values (:empresa, :conta, :data,"
            " curtime(), :mov_conta, :historico, :valor, :cred_deb, 'N', :forma, :movimento,"
            " :tipo, :usuario, :descricao, :destino, :centro_custo, :movimento2)",
            [&] {
              TParametrosSQL p = Lancamento(data, historico.empty() ? std::string("0") : historico,
                                            v, credDeb, formaPagto, movimento, tipo, descricao,
                                            centroCusto, movimento2);
              p.push_back({"empresa", empresa});
              p.push_back({"conta", conta});
              p.push_back({"mov_conta", movConta});
              p.push_back({"destino", contaDestino});
              return p;
            }());
    codigo = NovoCodigo();
    ExecutaMovimentosCaixa("update mov_conta set tot_dinheiro = tot_dinheiro + :valor where codigo = :codigo",
            {{"valor", v}, {"codigo", movConta}});
    ExecutaMovimentosCaixa("update mov_conta set saldo_anterior = saldo_anterior + :valor,"
            " tot_dinheiro = tot_dinheiro + :valor where conta = :conta and data > :data",
            {{"valor", v}, {"conta", conta}, {"data", TValorSQL::Data(data)}});
  });
  Sucesso(mensagem);
  return codigo;
}

int MovimentoCaixaDia(const std::string& conta, bool permiteAbrir, rtl::TDateTime data) {
  db::TQuery q(&Cad().erp);
  q.SetSQL("select codigo, status from mov_caixa where conta = :conta and data = :data"
           " order by codigo limit 1");
  q.ParamByName("conta").SetAsString(conta);
  q.ParamByName("data").SetAsDate(data);
  q.Open();
  const bool existe = !q.IsEmpty();
  const int codigo = existe ? q.FieldByName("codigo").AsInteger() : 0;
  const bool fechado = existe && rtl::Trim(q.FieldByName("status").AsString()) == "F";
  q.Close();
  const std::string livre = Sql("select naocontralaaberturacaixa from parametros where empresa = :empresa",
                                {{"empresa", Cad()._empresa}});
  if (rtl::Trim(livre) == "S" || permiteAbrir) {
    if (!existe) return AbreMovimentoCaixa(conta, 0, 0, 0, data);
    if (fechado) {
      db::EmTransacao(Cad().erp, [&] {
        ExecutaMovimentosCaixa("update mov_caixa set status = 'A' where codigo = :codigo", {{"codigo", codigo}});
        ExecutaMovimentosCaixa("update parametros set databaseatendimento = :data where empresa = :empresa",
                {{"data", TValorSQL::Data(data)}, {"empresa", Cad()._empresa}});
      });
    }
    return codigo;
  }
  const std::string dia = rtl::FormatDateTime("dd/mm/yyyy", data);
  if (!existe) {
    MensagemInformacao("É necessário abrir o caixa do dia " + dia +
                       " desta conta para poder gerar movimentos");
    rtl::Abort();
  }
  if (fechado) {
    MensagemInformacao("Não será possível realizar o movimento pois o caixa do dia " + dia +
                       "  já está fechado!");
    rtl::Abort();
  }
  return codigo;
}

int AbreMovimentoCaixa(const std::string& conta, double saldoAnterior, double totDinheiro,
                       double totCheque, rtl::TDateTime momento) {
  ExecutaMovimentosCaixa("insert into mov_caixa (empresa, conta, data, hora, status, saldo_anterior, saldo_total,"
          " setor, usuario_iniciou, tot_cartao, tot_cheque, tot_boleto, tot_dinheiro,"
          " tot_duplicata, tot_deposito) values (:empresa, :conta, :data, :hora, 'A', :saldo, 0,"
          " :setor, :usuario, 0, :cheque, 0, :dinheiro, 0, 0)",
          {{"empresa", Cad()._empresa},
           {"conta", conta},
           {"data", TValorSQL::Data(momento)},
           {"hora", rtl::FormatDateTime("hh:nn:ss", momento)},
           {"saldo", ArredondaCentavo(saldoAnterior)},
           {"setor", Cad()._setor},
           {"usuario", Cad()._usuario},
           {"cheque", ArredondaCentavo(totCheque)},
           {"dinheiro", ArredondaCentavo(totDinheiro)}});
  return NovoCodigo();
}

int AbreMovimentoConta(const std::string& conta, rtl::TDateTime data, double saldoAnterior,
                       double totDinheiro, double totCheque) {
  const std::string empresa = EmpresaDaConta(conta, false);
  ExecutaMovimentosCaixa("insert into mov_conta (empresa, conta, data, hora, status, saldo_anterior, saldo_total,"
          " setor, usuario_iniciou, tot_cartao, tot_cheque, tot_boleto, tot_dinheiro,"
          " tot_duplicata, tot_deposito) values (:empresa, :conta, :data, curtime(), 'A', :saldo,"
          " 0, :setor, :usuario, 0, :cheque, 0, :dinheiro, 0, 0)",
          {{"empresa", empresa},
           {"conta", conta},
           {"data", TValorSQL::Data(data)},
           {"saldo", ArredondaCentavo(saldoAnterior)},
           {"setor", Cad()._setor},
           {"usuario", Cad()._usuario},
           {"cheque", ArredondaCentavo(totCheque)},
           {"dinheiro", ArredondaCentavo(totDinheiro)}});
  return NovoCodigo();
}

double SaldoConta(const std::string& conta, const std::string& multiEmpresa, rtl::TDateTime data) {
  db::TQuery q(&Cad().erp);
  q.SetSQL("select coalesce(sum(valor), 0) from lanca_conta where data < :data and conta = :conta"
           " and bloqueado is null and data > '2008-01-01'"
           " and (:todas = 1 or empresa = :empresa)");
  q.ParamByName("data").SetAsDate(data);
  q.ParamByName("conta").SetAsString(conta);
  q.ParamByName("todas").SetAsInteger(multiEmpresa == "N" ? 0 : 1);
  q.ParamByName("empresa").SetAsInteger(Cad()._empresa);
  q.Open();
  return q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
}

int MovimentoContaDia(int conta, rtl::TDateTime data) {
  const int codigo = ExecutaSQLInteiro(
      "select codigo from mov_conta where conta = :conta and data = :data and status = 'A'"
      " order by codigo limit 1",
      "C", {{"conta", conta}, {"data", TValorSQL::Data(data)}});
  if (codigo > 0) return codigo;
  const std::string c = std::to_string(conta);
  const double saldo = SaldoConta(c, "N", data);
  return AbreMovimentoConta(c, data, saldo, saldo, 0);
}

}  // namespace common
