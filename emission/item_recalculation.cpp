#include "emission/item_recalculation.h"

#include <cstddef>
#include <initializer_list>

#include "common/valores.h"

namespace emission {

namespace {

constexpr std::string_view kItensAtendimento = "ITEMS_ATENDIMENTO";

double Rc(double valor) { return common::ArredondaValor(-2, valor); }

// Working values of one recalculation; all start at zero.
struct TTrabalho {
  double b = 0;    // ICMS base
  double i = 0;    // ICMS value
  double op = 0;   // ICMS of the operation
  double bst = 0;  // ST base
  double st = 0;   // ST value
  double o = 0;    // booked as other
  double e = 0;    // booked as exempt
  double c = 0;    // accounting value
  double qbc = 0;  // monophasic ICMS retained previously: base quantity and value
  double vm = 0;
};

bool EmItemRecalculation(const std::string& codigo, std::initializer_list<std::string_view> lista) {
  for (const std::string_view c : lista)
    if (codigo == c) return true;
  return false;
}

// ICMS by the legacy situation code; `t` holds the ICMS working values on return.
void IcmsPorSituacao(const TItemRecalculo& it, const TParametrosRecalculo& par, double f,
                     double v, double ipi, TTrabalho& t) {
  const double red = it.reducao, mva = it.margemlucro, st = it.icmsst, ic = it.icms,
               dif = it.diferimento;
  const double baseComIpi = it.naosomaipibasecalculo == "S" ? v : v + ipi;
  const std::string& s = it.situa_tribut;
  if (EmItemRecalculation(s, {"0", "12", "13"})) {
    if (ic > 0) {
      t.b = f + baseComIpi;
      t.i = t.b * ic / 100;
    } else {
      t.o = v;
    }
    t.c = v + ipi;
  } else if (s == "5") {
    if (ic > 0)
      t.b = f + (v + ipi) - (v + ipi) * red / 100;
    else
      t.b = f + v - v * red / 100;
    t.i = t.b * ic / 100;
    t.c = v + ipi;
  } else if (s == "7") {
    if (ic > 0) {
      t.b = Rc(f + baseComIpi);
      t.op = Rc(t.b * ic / 100);
      t.i = t.op - Rc(t.op * dif / 100);
    } else {
      t.o = v;
    }
    t.c = v + ipi;
  } else if (EmItemRecalculation(s, {"2", "4", "6", "14", "18", "19", "8"})) {
    t.e = v;
    t.c = v + ipi;
  } else if (s == "11") {
    t.o = v;
    t.c = v + ipi;
  } else if (EmItemRecalculation(s, {"3", "10", "15", "17", "20", "16"})) {
    if (st > 0) {
      // The freight enters the ST base but not the own base.
      t.b = baseComIpi;
      if (red > 0) t.b = t.b - t.b * red / 100;
      t.i = t.b * ic / 100;
      t.bst = f + (v + ipi);
      if (it.pauta > 0) {
        t.bst = it.pauta * it.quantidade;
        t.st = t.bst * st / 100;  // no deduction of the own ICMS
      } else {
        if (mva > 0) t.bst = Rc((mva - mva * it.reducaomargem / 100) * t.bst / 100 + t.bst);
        t.st = Rc(t.bst * st / 100) - t.i;
      }
      // After the ST used it: Simples Nacional books no own ICMS.
      if (par.tipoempresa == 0) {
        t.b = 0;
        t.i = 0;
      }
    }
    t.o = t.st;
    t.c = v + t.st + ipi;
  } else if (s == "9") {
    t.o = v;
    t.c = v + ipi;
  } else if (s == "30") {
    t.o = v;
    t.c = v + ipi;
    t.qbc = it.quantidade;
    t.vm = it.adremicmsret * it.quantidade;
  }
}

}  // namespace

double ParticipacaoFrete(const TNotaRecalculo& nota, double total, double ipi) {
  const double produtos = nota.totalproduto + nota.totalipi;
  if (!(nota.valorfrete + nota.valordespesas > 0 && produtos > 0)) return 0;
  return (total + ipi) / produtos * 100;
}

std::optional<TItemRecalculado> RecalculaItem(const TNotaRecalculo& nota,
                                              const TItemRecalculo& it,
                                              const TProdutoRecalculo& produto,
                                              const TParametrosRecalculo& par,
                                              std::string_view tipomovimento) {
  if (it.produto == 0) return std::nullopt;

  const double f = it.valfrete;
  const double q = it.quantidade;
  double p = it.valor;
  if (par.atualizavalorprodutosincronismo == 1)
    p = !produto.encontrado ? 0 : produto.preco_fornec == "N" ? produto.custo : it.valor;
  const double v = Rc(q * p - it.desconto);
  double ipi = 0;
  if (it.ipi > 0) ipi = it.ipi * (f + v) / 100;

  TTrabalho t;
  double s = 0;   // ISS value
  double pc = 0;  // PIS/COFINS base
  double mva = 0;
  double pauta = 0;
  if (produto.servico == "S") {
    if (it.iss > 0) s = it.iss * v / 100;
  } else {
    mva = it.margemlucro;
    pauta = it.pauta;
    const bool semAliquotas = it.icms == 0 && it.icmsst == 0 && mva == 0 && it.reducao == 0;
    const bool entradaPropria = nota.saidaentrada == "E" && nota.proprioterceiro == 0;
    if (par.tipoempresa == 0 && (semAliquotas || entradaPropria)) {
      t.o = v;
      t.c = v + ipi;
      if (it.situa_tribut == "20" && it.adremicmsret > 0) {
        t.qbc = q;
        t.vm = it.adremicmsret * q;
      }
    } else {
      IcmsPorSituacao(it, par, f, v, ipi, t);
    }
    pc = v - t.i;
  }

  TItemRecalculado r;
  r.valor = p;
  r.baseicms = t.b;
  r.valoricms = Rc(t.i);
  r.valoricmsop = t.op;
  r.valoricmsst = Rc(t.st);
  r.baseicmsst = t.bst;
  r.margemlucro = mva;
  r.valoroutros = Rc(t.o);
  r.valorisentos = Rc(t.e);
  r.valoripi = Rc(ipi);
  r.valoriss = Rc(s);
  r.valorcontabil = Rc(t.c);
  r.pauta = pauta;
  r.qbcmonoret = t.qbc;
  r.vicmsmonoret = t.vm;

  if (it.fcp > 0) r.valor_fcp = it.fcp * r.baseicms / 100;
  if (it.fcpst > 0) r.valor_fcpst = it.fcpst * r.baseicmsst / 100;
  if (it.fcpstret > 0) r.valor_fcpstret = it.fcpstret * r.baseicmsst / 100;

  r.total = Rc(p * q - it.desconto + it.outrasdespesas + r.valor_fcpst);

  if (it.pis > 0) {
    r.valorpis = Rc(it.pis * pc / 100);
    r.basepis = pc;
  }
  if (it.cofins > 0) {
    r.valorcofins = Rc(it.cofins * pc / 100);
    r.basecofins = pc;
  }

  double frete = f;
  if (tipomovimento != kItensAtendimento) {
    r.gravaFrete = true;
    r.percfrete = ParticipacaoFrete(nota, r.total, it.ipi);
    r.valfrete = r.percfrete > 0 ? Rc(r.percfrete * nota.valorfrete / 100) : 0;
    frete = r.valfrete;
  }

  if (nota.saidaentrada == "E") {
    const double qa = it.quantidade_aux;
    if (qa > 0) {
      r.custounitario = it.valor_aux + frete / qa + r.valoripi / qa + r.valoricmsst / qa -
                        it.desconto;
    }
    if (it.margemlucro_aux > 0 && qa > 0) {
      // The IPI rate, not its value, and the ST value undivided: the same base as the
      // generator's own pricing of entry lines.
      const double base = it.valor_aux + r.valoricmsst + it.ipi / qa + frete / qa - it.desconto;
      r.preco_venda = base + it.margemlucro_aux * base / 100;
    } else {
      r.precoVendaDaTabela = true;
    }
  }
  return r;
}

std::vector<TFreteRateado> RateiaFrete(const TNotaRecalculo& nota,
                                       std::span<const TFreteItem> itens,
                                       std::string_view tipomovimento) {
  std::vector<TFreteRateado> saida;
  saida.reserve(itens.size());
  for (const TFreteItem& it : itens) saida.push_back({false, it.percfrete, it.valfrete});
  if (tipomovimento == kItensAtendimento || itens.empty()) return saida;

  double soma = 0;
  for (std::size_t k = 0; k < itens.size(); ++k) {
    const double participacao = ParticipacaoFrete(nota, itens[k].total, itens[k].ipi);
    if (!(Rc(nota.valorfrete * participacao / 100) > 0)) continue;
    TFreteRateado& s = saida[k];
    s.alterado = true;
    s.percfrete = participacao;
    s.valfrete = Rc(nota.valorfrete * s.percfrete / 100);
    soma += s.valfrete;
  }
  if (soma != nota.valorfrete) {
    TFreteRateado& ultimo = saida.back();
    ultimo.alterado = true;
    ultimo.valfrete = ultimo.valfrete - (soma - nota.valorfrete);
  }
  return saida;
}

}  // namespace emission
