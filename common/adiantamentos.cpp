#include "common/adiantamentos.h"

#include <cstdint>
#include <set>
#include <vector>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "common/sql.h"
#include "common/valores.h"
#include "common/whatsapp.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

// The table whose `adiantamento` column records the advance a movement of `tipo` used.
const char* TabelaDoTipoAdiantamentos(const std::string& tipo) {
  static constexpr struct {
    const char* tipo;
    const char* tabela;
  } kTipos[] = {{"COMPRA", "compra"},
                {"CONTA_RECEBER", "ct_receber"},
                {"CONTA_PAGAR", "ct_pagar"},
                {"PEDIDO", "pedido"}};
  for (const auto& t : kTipos)
    if (tipo == t.tipo) return t.tabela;
  return nullptr;
}

double CentavosAdiantamentos(double v) { return ArredondaValor(-2, v); }

// utilizado := the sum of the advance's items; saldo := saldo_anterior + valor - that sum.
void RecalculaAdiantamento(db::TConnection& erp, int64_t adiantamento) {
  db::TQuery q(&erp);
  q.SetSQL(
      "update adiantamento a\n"
      "set a.utilizado = coalesce((select sum(i.valor) from items_adiantamento i\n"
      "                            where i.adiantamento = a.codigo), 0),\n"
      "    a.saldo = coalesce(a.saldo_anterior, 0) + coalesce(a.valor, 0) -\n"
      "              coalesce((select sum(i.valor) from items_adiantamento i\n"
      "                        where i.adiantamento = a.codigo), 0)\n"
      "where a.codigo = :codigo");
  q.ParamByName("codigo").SetAsLargeInt(adiantamento);
  q.ExecSQL();
}

// The advances that already hold items of the movement and kind.
std::set<int64_t> AdiantamentosDoMovimento(db::TConnection& erp, int64_t movimento,
                                           const std::string& tipo) {
  db::TQuery q(&erp);
  q.SetSQL(
      "select distinct adiantamento from items_adiantamento\n"
      "where movimento = :movimento and tipo = :tipo");
  q.ParamByName("movimento").SetAsLargeInt(movimento);
  q.ParamByName("tipo").SetAsString(tipo);
  q.Open();
  std::set<int64_t> r;
  for (q.First(); !q.Eof(); q.Next()) r.insert(q.Fields(0).AsLargeInt());
  return r;
}

void ApagaItens(db::TConnection& erp, int64_t movimento, const std::string& tipo) {
  db::TQuery del(&erp);
  del.SetSQL("delete from items_adiantamento where movimento = :movimento and tipo = :tipo");
  del.ParamByName("movimento").SetAsLargeInt(movimento);
  del.ParamByName("tipo").SetAsString(tipo);
  del.ExecSQL();
}

}  // namespace

double SaldoAdiantamento(int cliente, double valor) {
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select coalesce(sum(saldo), 0) as saldo from adiantamento\n"
      "where cliente = :cliente and status = 'F'");
  q.ParamByName("cliente").SetAsInteger(cliente);
  q.Open();
  return q.FieldByName("saldo").AsFloat() - valor;
}

void UtilizaAdiantamento(int movimento, int cliente, const std::string& adiantamentos, double valor,
                         const std::string& tipo) {
  const char* tabela = TabelaDoTipoAdiantamentos(tipo);
  if (!tabela) throw rtl::Exception("Tipo de movimento sem adiantamento: " + tipo);
  const std::vector<int64_t> lista = ListaCodigos(adiantamentos);
  TCad& cad = Cad();
  db::TConnection& erp = cad.erp;

  db::TQuery sel(&erp);
  const std::string saldoItem =
      "a.valor + coalesce(a.saldo_anterior, 0) -\n"
      "coalesce((select sum(i.valor) from items_adiantamento i where i.adiantamento = a.codigo), "
      "0)";
  if (!lista.empty()) {
    sel.SetSQL("select a.codigo, " + saldoItem + " as saldoitem from adiantamento a\n" +
               "where a.codigo in (" + ParametrosLista("a", lista.size()) + ")");
    for (size_t i = 0; i < lista.size(); ++i)
      sel.ParamByName("a" + std::to_string(i)).SetAsLargeInt(lista[i]);
  } else {
    sel.SetSQL("select * from (select a.codigo, " + saldoItem + " as saldoitem\n" +
               "from adiantamento a where a.cliente = :cliente and a.status = 'F') s\n" +
               "where s.saldoitem > 0 order by s.codigo");
    sel.ParamByName("cliente").SetAsInteger(cliente);
  }
  sel.Open();

  std::set<int64_t> tocados;
  int64_t ultimo = 0;
  int64_t atual = 0;
  try {
    double resta = valor;
    db::TQuery item(&erp);
    item.SetSQL(
        "insert into items_adiantamento (adiantamento, valor, movimento, tipo, data, empresa)\n"
        "values (:adiantamento, :valor, :movimento, :tipo, curdate(), :empresa)");
    db::TQuery usa(&erp);
    usa.SetSQL(
        "update adiantamento set utilizado = coalesce(utilizado, 0) + :parte,\n"
        "saldo = coalesce(saldo, 0) - :parte where codigo = :codigo");
    for (sel.First(); !sel.Eof(); sel.Next()) {
      atual = sel.FieldByName("codigo").AsLargeInt();
      const double livre = sel.FieldByName("saldoitem").AsFloat();
      const double parte = CentavosAdiantamentos(resta >= livre ? livre : resta);
      tocados.insert(atual);
      item.ParamByName("adiantamento").SetAsLargeInt(atual);
      item.ParamByName("valor").SetAsFloat(parte);
      item.ParamByName("movimento").SetAsInteger(movimento);
      item.ParamByName("tipo").SetAsString(tipo);
      item.ParamByName("empresa").SetAsInteger(cad._empresa);
      item.ExecSQL();
      usa.ParamByName("parte").SetAsFloat(parte);
      usa.ParamByName("codigo").SetAsLargeInt(atual);
      usa.ExecSQL();
      ultimo = atual;
      if (resta - livre <= 0) break;
      resta -= livre;
    }
    if (ultimo != 0) {
      db::TQuery mov(&erp);
      mov.SetSQL(std::string("update ") + tabela +
                 " set adiantamento = :adiantamento where codigo = :codigo");
      mov.ParamByName("adiantamento").SetAsLargeInt(ultimo);
      mov.ParamByName("codigo").SetAsInteger(movimento);
      mov.ExecSQL();
    }
  } catch (const rtl::Exception& e) {
    // Undo every use of this movement, and bring each advance it touched back in line with
    // the items it keeps (not only the one that failed).
    try {
      for (int64_t a : AdiantamentosDoMovimento(erp, movimento, tipo)) tocados.insert(a);
      if (atual != 0) tocados.insert(atual);
      ApagaItens(erp, movimento, tipo);
      for (int64_t a : tocados) RecalculaAdiantamento(erp, a);
    } catch (const rtl::Exception& desfazer) {
      throw rtl::Exception(" Falha ao gerar adiantamento. Operação abortada! (" + e.Message +
                           "; ao desfazer: " + desfazer.Message + ")");
    }
    throw rtl::Exception(" Falha ao gerar adiantamento. Operação abortada! (" + e.Message + ")");
  }
}

void EstornaAdiantamento(const std::string& movimento, const std::string& tipo) {
  int64_t mov = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(movimento), mov))
    throw rtl::Exception("Movimento inválido para estornar adiantamento: " + movimento);
  db::TConnection& erp = Cad().erp;

  db::TQuery soma(&erp);
  soma.SetSQL(
      "select adiantamento, sum(valor) as valor from items_adiantamento\n"
      "where movimento = :movimento and tipo = :tipo group by adiantamento");
  soma.ParamByName("movimento").SetAsLargeInt(mov);
  soma.ParamByName("tipo").SetAsString(tipo);
  soma.Open();
  if (soma.IsEmpty()) return;

  const bool propria = !erp.InTransaction();
  if (propria) erp.StartTransaction();
  try {
    db::TQuery volta(&erp);
    volta.SetSQL(
        "update adiantamento set utilizado = coalesce(utilizado, 0) - :valor,\n"
        "saldo = coalesce(saldo, 0) + :valor where codigo = :codigo");
    for (soma.First(); !soma.Eof(); soma.Next()) {
      volta.ParamByName("valor").SetAsFloat(CentavosAdiantamentos(soma.FieldByName("valor").AsFloat()));
      volta.ParamByName("codigo").SetAsLargeInt(soma.FieldByName("adiantamento").AsLargeInt());
      volta.ExecSQL();
    }
    ApagaItens(erp, mov, tipo);
    if (propria) erp.Commit();
  } catch (const rtl::Exception&) {
    if (propria) erp.Rollback();
    throw;
  }
}

void RegistraCredito(int cliente, int movimento, const std::string& tipo, double valor) {
  TCad& cad = Cad();
  db::TConnection& erp = cad.erp;
  const double compra = CentavosAdiantamentos(valor);
  try {
    db::TQuery q(&erp);
    q.SetSQL(
        "select count(*) from creditos where movimento = :movimento and tipo = :tipo\n"
        "and abs(valor_compra - :valor) < 0.005");
    q.ParamByName("movimento").SetAsInteger(movimento);
    q.ParamByName("tipo").SetAsString(tipo);
    q.ParamByName("valor").SetAsFloat(compra);
    q.Open();
    if (q.Fields(0).AsInteger() > 0) return;
    q.Close();

    q.SetSQL(
        "select coalesce(credito_coeficiente, 0) as coeficiente, coalesce(fax, '') as fax\n"
        "from parametros where empresa = :empresa order by codigo limit 1");
    q.ParamByName("empresa").SetAsInteger(cad._empresa);
    q.Open();
    const double coeficiente = q.IsEmpty() ? 0 : q.FieldByName("coeficiente").AsFloat();
    const std::string fax = q.IsEmpty() ? "" : rtl::Trim(q.FieldByName("fax").AsString());
    q.Close();
    if (coeficiente <= 0) {
      MensagemFalha(
          "O coeficiente nos parametros não está configurado. Não será gerado crédito para o "
          "cliente.");
      return;
    }

    const double credito = CentavosAdiantamentos(coeficiente * compra);
    db::TQuery ins(&erp);
    ins.SetSQL(
        "insert into creditos (data, hora, cliente, empresa, valor_compra, credito, movimento, "
        "tipo)\n"
        "values (curdate(), curtime(), :cliente, :empresa, :compra, :credito, :movimento, :tipo)");
    ins.ParamByName("cliente").SetAsInteger(cliente);
    ins.ParamByName("empresa").SetAsInteger(cad._empresa);
    ins.ParamByName("compra").SetAsFloat(compra);
    ins.ParamByName("credito").SetAsFloat(credito);
    ins.ParamByName("movimento").SetAsInteger(movimento);
    ins.ParamByName("tipo").SetAsString(tipo);
    ins.ExecSQL();

    if (cad._utilizawhatsap != "S" || fax.empty()) return;
    q.SetSQL("select razao, coalesce(fone2, '') as fone2 from cliente where codigo = :cliente");
    q.ParamByName("cliente").SetAsInteger(cliente);
    q.Open();
    const std::string nome = q.FieldByName("razao").AsString();
    if (rtl::Trim(q.FieldByName("fone2").AsString()).empty()) {
      MensagemFalha("O cadastro do cliente: " + nome +
                    " está sem celular e não será enviado aviso.");
      return;
    }
    if (credito > 0 && LeParametrizacao("UTILIZA_DISPARO_WHATSAP", 0) == "S")
      AgendaDisparoWhatsap("CREDITOS", "CRÉDITO RECEBIDO!",
                           "Foi gerado um crédito de " + rtl::FormatFloat("R$#,##0.00", credito) +
                               " para você referente ao " + tipo + " " + std::to_string(movimento),
                           nome, cliente, 0, movimento, 0);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    MensagemFalha("Erro ao gerar crédito para o cliente. Erro: " + e.Message);
  }
}

}  // namespace common
