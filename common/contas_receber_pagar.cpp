#include "common/contas_receber_pagar.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "common/valores.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

// Unpaid rows keep the ERP's zero date, which other screens test for.
const char* const kDataZero = "0000-00-00";

struct TParcela {
  bool TemVencimento = true;  // an instalment-table row may lack its due date
  rtl::TDateTime Vencimento = 0;
  double Valor = 0;  // in cents already
};

// The movement's own instalment table of a kind; nullptr for the kinds that use the condition.
struct TTabelaParcelas {
  const char* Tipo;
  const char* Tabela;
  const char* Chave;
};
constexpr TTabelaParcelas kTabelasReceber[] = {
    {"PEDIDO", "parcelas_pedido", "pedido"},
    {"CONSIGNA SAIDA", "parcelas_consigna_saida", "consigna_saida"},
    {"RESERVA PASSAGEM", "parcelas_reserva", "reserva"},
    {"ORDEMSERVICO", "parcelas_ordem_servico", "ordem"},
};
constexpr TTabelaParcelas kTabelasPagar[] = {
    {"COMPRA", "parcelas_compra", "compra"},
    {"CONSIGNA ENTRADA", "parcelas_consigna_entrada", "consigna_entrada"},
};

template <size_t N>
const TTabelaParcelas* TabelaDoTipo(const TTabelaParcelas (&tabelas)[N], const std::string& tipo) {
  for (const TTabelaParcelas& t : tabelas)
    if (tipo == t.Tipo) return &t;
  return nullptr;
}

int64_t CodigoContasReceberPagar(const std::string& texto, const char* nome, bool vazioEZero) {
  const std::string t = rtl::Trim(texto);
  int64_t r = 0;
  if (t.empty() && vazioEZero) return 0;
  if (!rtl::TryStrToInt64(t, r))
    throw rtl::Exception(std::string("Código inválido ") + nome + ": '" + texto + "'");
  return r;
}

double Centavos(double valor) { return ArredondaValor(-2, valor); }

// `total` in `n` shares of whole cents, halves to the even cent, the last taking what is left.
std::vector<double> DivideEmCentavosContasReceberPagar(double total, size_t n) {
  const int64_t centavos = std::llround(Centavos(total) * 100);
  const int64_t parte = std::llround(Centavos(static_cast<double>(centavos) / 100.0 / n) * 100);
  std::vector<double> r(n, parte / 100.0);
  r.back() = (centavos - parte * static_cast<int64_t>(n - 1)) / 100.0;
  return r;
}

std::vector<TParcela> ParcelasDaTabela(const TTabelaParcelas& t, int64_t movimento) {
  db::TQuery q(&Cad().erp);
  q.SetSQL(std::string("select vencimento, valor from ") + t.Tabela + " where " + t.Chave +
           " = :movimento order by parcela, codigo");
  q.ParamByName("movimento").SetAsLargeInt(movimento);
  q.Open();
  std::vector<TParcela> r;
  for (q.First(); !q.Eof(); q.Next()) {
    TParcela p;
    p.TemVencimento = !q.FieldByName("vencimento").IsNull();
    if (p.TemVencimento) p.Vencimento = q.FieldByName("vencimento").AsDateTime();
    p.Valor = Centavos(q.FieldByName("valor").AsFloat());
    r.push_back(p);
  }
  return r;
}

// The condition's rows by `ordem`: the total spread in cents, each due `periodo` days after
// the one before, the first after `data`.
std::vector<TParcela> ParcelasDaCondicao(int64_t condicao, double total, rtl::TDateTime data) {
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select coalesce(periodo, 0) as periodo from items_condicao\n"
      "where condicao = :condicao order by ordem, codigo");
  q.ParamByName("condicao").SetAsLargeInt(condicao);
  q.Open();
  std::vector<TParcela> r;
  if (q.IsEmpty()) return r;
  const std::vector<double> valores = DivideEmCentavosContasReceberPagar(total, q.RecordCount());
  rtl::TDateTime vencimento = data;
  for (q.First(); !q.Eof(); q.Next()) {
    vencimento = rtl::IncDay(vencimento, q.FieldByName("periodo").AsInteger());
    r.push_back({true, vencimento, valores[r.size()]});
  }
  return r;
}

bool FormaQuitada(int64_t forma, bool incluiPix) {
  TCad& cad = Cad();
  if (!cad.parametros.Active()) cad.parametros.Open();
  if (cad.parametros.IsEmpty()) return false;
  for (const char* campo : {"cartao_avista", "cheque_avista", "dinheiro", "pix"}) {
    if (!incluiPix && std::string(campo) == "pix") continue;
    // A form the company left unset (0) settles nothing.
    const int64_t f = cad.parametros.FieldByName(campo).AsLargeInt();
    if (f != 0 && f == forma) return true;
  }
  return false;
}

TValorSQL DataContasReceberPagar(rtl::TDateTime d) { return TValorSQL::Data(d); }
TValorSQL Vencimento(const TParcela& p) {
  return p.TemVencimento ? TValorSQL::Data(p.Vencimento) : TValorSQL();
}

// One insert of the given columns; the statement's text is kept for the error message.
class TInsercao {
public:
  explicit TInsercao(std::string tabela) : tabela_(std::move(tabela)), q_(&Cad().erp) {}

  void Executa(const TParametrosSQL& colunas) {
    std::string nomes, valores;
    for (const auto& [nome, valor] : colunas) {
      nomes += (nomes.empty() ? "" : ", ") + nome;
      valores += (valores.empty() ? ":" : ", :") + nome;
    }
    Texto = "insert into " + tabela_ + " (" + nomes + ")\nvalues (" + valores + ")";
    q_.SetSQL(Texto);  // the same text keeps its prepared statement
    for (const auto& [nome, valor] : colunas) valor.BindTo(q_.ParamByName(nome));
    q_.ExecSQL();
  }

  std::string Texto;

private:
  std::string tabela_;
  db::TQuery q_;
};

// What both procedures settle before reading or writing anything: the codes, the account
// column, the date, the account (the sector's cash account when `conta` is below 1) and
// the instalments.
struct TMovimento {
  int64_t Movimento = 0, Cliente = 0, Condicao = 0, Forma = 0;
  std::string Coluna;
  rtl::TDateTime Data = 0;
  int Conta = 0;
  const TTabelaParcelas* Tabela = nullptr;
  std::vector<TParcela> Parcelas;
};

template <size_t N>
TMovimento Prepara(const TTabelaParcelas (&tabelas)[N], const std::string& movimento,
                   const std::string& cliente, const char* nomeCliente,
                   const std::string& condicao, const std::string& forma,
                   const std::string& tipo, double total, rtl::TDateTime data,
                   const std::string& campoConta, const char* colunaPadrao, int conta,
                   int setor) {
  if (!std::isfinite(total)) throw rtl::Exception("Valor inválido para as parcelas");
  TMovimento m;
  m.Movimento = CodigoContasReceberPagar(movimento, "do movimento", false);
  m.Cliente = CodigoContasReceberPagar(cliente, nomeCliente, true);
  m.Condicao = CodigoContasReceberPagar(condicao, "da condição", true);
  m.Forma = CodigoContasReceberPagar(forma, "da forma de pagamento", true);
  m.Coluna = campoConta.empty() ? colunaPadrao : campoConta;
  ValidaIdentificadorSQL(m.Coluna);
  m.Data = data == 0 ? rtl::Date() : data;
  m.Conta = conta < 1 ? ContaCaixaSetor(setor) : conta;
  m.Tabela = TabelaDoTipo(tabelas, tipo);
  m.Parcelas = m.Tabela ? ParcelasDaTabela(*m.Tabela, m.Movimento)
                        : ParcelasDaCondicao(m.Condicao, total, m.Data);
  return m;
}

}  // namespace

void GeraContasReceber(const std::string& movimento, const std::string& cliente,
                       const std::string& condicao, const std::string& forma,
                       const std::string& tipo, double total, double descCartao,
                       const std::string& descricao, int historico, int centroCusto, int setor,
                       bool mostraSucesso, rtl::TDateTime data, const std::string& campoConta,
                       int conta) {
  const TMovimento m = Prepara(kTabelasReceber, movimento, cliente, "do cliente", condicao, forma,
                               tipo, total, data, campoConta, "conta_dinheiro", conta, setor);
  const TTabelaParcelas* tabela = m.Tabela;
  const std::vector<TParcela>& parcelas = m.Parcelas;
  TCad& cad = Cad();
  if (parcelas.empty()) {
    MensagemInformacao("Atenção! Não será gerado contas a receber pois a condição código: " +
                       condicao + " não é uma condição válida.");
    return;
  }
  const bool quitada = !tabela && FormaQuitada(m.Forma, true);

  TInsercao ins("ct_receber");
  try {
    db::EmTransacao(cad.erp, [&] {
      int numero = 0;
      for (const TParcela& p : parcelas) {
        ++numero;
        TParametrosSQL c = {
            {"alterando", "N"},
            {m.Coluna, m.Conta},
            {"empresa", cad._empresa},
            {"tipo", tipo},
            {"data", DataContasReceberPagar(m.Data)},
            {"vencimento", Vencimento(p)},
            {"parcela", numero},
            {"movimento", m.Movimento},
            {"valor", p.Valor},
            {"valor_original", p.Valor},
            {"juros", 0},
            {"desconto", 0},
            {"cliente", m.Cliente},
            {"condicao", m.Condicao},
            {"forma_pagto", m.Forma},
            {"descricao", descricao},
            {"centro_custo", centroCusto},
        };
        if (tabela) {
          c.insert(c.end(), {
                                {"setor", cad._setor},
                                {"lote", m.Movimento},
                                {"data_recebimento", kDataZero},
                                {"valor_recebido", 0},
                                {"desccartao", Centavos(descCartao)},
                                {"status", "A"},
                            });
        } else {
          c.insert(c.end(), {
                                {"geracomissao", "S"},
                                {"setor", setor},
                                {"nota", std::to_string(m.Movimento)},
                                {"historico", historico},
                                {"numero_cartao", ""},
                                {"convenio", 0},
                                {"ordem_servico", 0},
                            });
          const double recebido = Centavos(p.Valor - p.Valor * descCartao / 100);
          if (quitada)
            c.insert(c.end(), {
                                  {"data_recebimento", DataContasReceberPagar(p.Vencimento)},
                                  {"valor_recebido", recebido},
                                  {"valor_cartao", 0},
                                  {"val_dinheiro", 0},
                                  {"descontocartao", 0},
                                  {"desccartao", 0},
                                  {"status", "F"},
                              });
          else
            c.insert(c.end(), {
                                  {"data_recebimento", kDataZero},
                                  {"valor_recebido", 0},
                                  {"desccartao", descCartao},
                                  {"status", "A"},
                              });
        }
        ins.Executa(c);
      }
    });
  } catch (const db::EDatabaseError& e) {
    if (!tabela) throw;
    // Rolled back already, or left to the caller's open transaction: all or none.
    MensagemFalha("Ocorreu o erro : \r\n" + e.Message + "\r\n" + ins.Texto);
    rtl::Abort();
  }
  if (mostraSucesso) MensagemInformacao("Contas a receber geradas com sucesso !");
}

void GeraContasPagar(const std::string& movimento, const std::string& fornecedor,
                     const std::string& condicao, const std::string& forma,
                     const std::string& tipo, const std::string&, double total, int, int,
                     const std::string& descricao, int historico, int nota, int centroCusto,
                     int setor, bool mostraSucesso, rtl::TDateTime data,
                     const std::string& campoConta, int conta, bool deixaAberto) {
  const TMovimento m = Prepara(kTabelasPagar, movimento, fornecedor, "do fornecedor", condicao,
                               forma, tipo, total, data, campoConta, "contadinheiro", conta, setor);
  const std::vector<TParcela>& parcelas = m.Parcelas;
  TCad& cad = Cad();
  // Nothing written is not reported as generated.
  if (parcelas.empty()) return;
  const bool quitada = FormaQuitada(m.Forma, false);
  const bool paga = quitada && !deixaAberto;

  TInsercao ins("ct_pagar");
  TInsercao insCentro("centro_custo_pagar");
  db::EmTransacao(cad.erp, [&] {
    int numero = 0;
    for (const TParcela& p : parcelas) {
      ++numero;
      TParametrosSQL c = {
          {"alterando", "N"},
          {"nota", std::to_string(nota)},
          {"conta", conta},
          {"empresa", cad._empresa},
          {"tipo", tipo},
          {"data", DataContasReceberPagar(m.Data)},
          {"vencimento", Vencimento(p)},
          {"vencimento_original", Vencimento(p)},
          {"parcela", numero},
          {"movimento", m.Movimento},
          {"valor", p.Valor},
          {"juros", 0},
          {"desconto", 0},
          {"data_pagamento", paga ? Vencimento(p) : TValorSQL(kDataZero)},
          {"valor_pago", paga ? p.Valor : 0.0},
          {"cliente", m.Cliente},
          {"status", paga ? "F" : "A"},
          {"condicao", m.Condicao},
          {"forma_pagto", m.Forma},
          {"historico", historico},
          {"descricao", descricao},
          {"contacontabil", 0},
          {"setor", setor},
      };
      if (quitada) {
        c.insert(c.end(), {{m.Coluna, m.Conta}, {"valdinheiro", paga ? p.Valor : 0.0}});
      }
      ins.Executa(c);
      if (centroCusto > 0) {
        const auto codigo = static_cast<int64_t>(cad.erp.LastInsertId());
        insCentro.Executa({
            {"ct_pagar", codigo},
            {"centro_custo", centroCusto},
            {"valor", p.Valor},
            {"valor_pago", paga ? p.Valor : 0.0},
            {"percentual", paga ? 100 : 0},
        });
      }
    }
  });
  if (mostraSucesso) MensagemInformacao("Contas a pagar geradas com sucesso !");
}

}  // namespace common
