// The instalments, payments and back-references of GeraNota.
#include <string>

#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace emission {

namespace {

using detail::TTipoMovimento;

// Every column of `de` that `para` has, but its key.
void CopiaColunas(const db::TDataSet& de, db::TDataSet& para) {
  for (int i = 0; i < de.FieldCount(); ++i) {
    const db::TField& f = de.Fields(i);
    if (f.FieldName() == "codigo") continue;
    if (db::TField* d = para.FindField(f.FieldName())) detail::CopiaCampo(f, *d);
  }
}

}  // namespace

void TNotaFiscal::GravaParcelas(TGeracao& g) {
  const int codigo = g.codigoNota;
  const double total = g.nota.FieldByName("total").AsFloat();
  const detail::TParametrosEmpresa& par = g.par;
  const rtl::TDateTime hoje = rtl::Date();

  db::TQuery& origem = g.parcelasOrigem;
  if (origem.Active() && g.classe == 3) {
    const bool aVista = origem.RecordCount() <= 1 && !origem.IsEmpty() &&
                        rtl::DateOf(origem.FieldByName("vencimento").AsDateTime()) <= hoje;
    const int forma = g.nota.FieldByName("forma_pagto").AsInteger();
    if (!aVista && (forma == par.boleto || forma == par.duplicata)) {
      db::TQuery p(&g.conexaoNota);
      p.SetSQL("select * from parcelas_nota where nota = :nota");
      p.ParamByName("nota").SetAsInteger(codigo);
      p.Open();
      if (g.multipla) {
        p.Append();
        p.FieldByName("nota").SetAsInteger(codigo);
        p.FieldByName("parcela").SetAsInteger(1);
        p.FieldByName("valor").SetAsFloat(total);
        p.FieldByName("vencimento").SetAsDateTime(hoje);
        p.FieldByName("empresa").SetAsInteger(_empresa);
        p.Post();
      } else {
        for (origem.First(); !origem.Eof(); origem.Next()) {
          p.Append();
          CopiaColunas(origem, p);
          p.FieldByName("nota").SetAsInteger(codigo);
          p.Post();
        }
      }
    }
  }

  db::TQuery b(&g.conexaoNota);
  b.SetSQL("select * from baixas_nota where nota = :nota");
  b.ParamByName("nota").SetAsInteger(codigo);
  b.Open();
  const auto pagamento = [&](double valor, int condicao, int forma) {
    b.Append();
    b.FieldByName("nota").SetAsInteger(codigo);
    b.FieldByName("valor").SetAsFloat(valor);
    b.FieldByName("cartao").SetAsInteger(0);
    b.FieldByName("numero_cartao").SetAsString("");
    b.FieldByName("condicao").SetAsInteger(condicao);
    b.FieldByName("form_pagto").SetAsInteger(forma);
    b.FieldByName("troco").SetAsFloat(0);
  };
  if (g.classe == 3) {
    // The NF-e's payment group is built from its instalments; this row only stands for it.
    pagamento(0, 3, 0);
    b.Post();
    return;
  }
  db::TQuery v(&g.conexaoNota);
  v.SetSQL("select * from baixas_venda where movimento in (" + g.codigos +
           ") and tipo = :tipo order by codigo");
  v.ParamByName("tipo").SetAsString(g.kind == TTipoMovimento::ItensAtendimento ? "ITEMS_ATENDIMENTO"
                                                                               : "PEDIDO");
  v.Open();
  if (v.IsEmpty()) {
    if (g.pedidoAberto) {
      pagamento(total, par.condicao, par.dinheiro);
      b.FieldByName("data").SetAsDateTime(hoje);
      b.Post();
    }
    return;
  }
  const bool unica = v.RecordCount() == 1;
  for (v.First(); !v.Eof(); v.Next()) {
    b.Append();
    CopiaColunas(v, b);
    if (unica && v.FieldByName("troco").AsFloat() == 0) b.FieldByName("valor").SetAsFloat(total);
    b.FieldByName("condicao")
        .SetAsInteger(v.FieldByName("condicao").AsInteger() == par.condicao ? 0 : 1);
    b.FieldByName("nota").SetAsInteger(codigo);
    b.Post();
  }
}

void TNotaFiscal::GravaReferencias(TGeracao& g) {
  if (g.saidaentrada != "S") return;
  const std::string& in = g.codigos;
  db::TQuery u(&g.erp);
  const auto executa = [&](const std::string& sql) {
    u.Close();
    u.SetSQL(sql);
    u.ParamByName("nota").SetAsInteger(g.codigoNota);
    if (db::TParam* p = u.FindParam("principal"))
      p->SetAsInteger(rtl::StrToIntDef(g.movimento_principal, 0));
    u.ExecSQL();
  };
  const std::string pedido = "update pedido set cod_nota = :nota where codigo in (" + in + ")";
  const std::string receber =
      "update ct_receber set cod_nota = :nota where movimento in (" + in + ") and tipo = 'PEDIDO'";
  switch (g.kind) {
    case TTipoMovimento::ItensAtendimento:
      executa("update items_atendimento set nota = :nota where cod in (" + in + ")");
      break;
    case TTipoMovimento::Pedido:
      executa(pedido);
      executa("update items_atendimento set nota = :nota where pedido in (" + in + ")");
      executa(receber);
      break;
    case TTipoMovimento::VendaEquipamento:
      executa(pedido);
      executa(receber);
      break;
    case TTipoMovimento::CtReceber:
      executa(receber);
      executa("update ct_receber set cod_nota = :nota where codigo = :principal");
      break;
    default:
      break;
  }
}

}  // namespace emission
