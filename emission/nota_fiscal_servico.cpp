// Service notes (nota.tipo 1): from the service items of orders, from receivables, or from one
// appointment. Each generation runs in one transaction on the ERP connection.
#include <exception>
#include <string>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/texto.h"
#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_entrega.h"
#include "emission/nota_fiscal_internal.h"
#include "emission/registro_nota.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

// A whole number read as text, `padrao` when empty or not a whole number.
int InteiroTexto(const db::TField* f, int padrao) {
  return f ? rtl::StrToIntDef(rtl::Trim(f->AsString()), padrao) : padrao;
}

int NaturezaServicoPadrao(db::TConnection& erp) {
  db::TQuery q(&erp);
  q.SetSQL(
      "select codigo from naturezanota where servico > 0 and padrao = 1 order by codigo limit 1");
  return detail::PrimeiroInteiro(q);
}

// The fields every service-note row starts with.
void CamposServico(db::TDataSet& n, int empresa) {
  n.FieldByName("empresa").SetAsInteger(empresa);
  n.FieldByName("saidaentrada").SetAsString("S");
  n.FieldByName("tipoenvio").SetAsInteger(kTipoEnvioNormal);
  n.FieldByName("status").SetAsString(std::string(kStatusAberto));
  n.FieldByName("serie").SetAsString("1");
  n.FieldByName("tipo").SetAsInteger(tdNFSe);
  n.FieldByName("tiporps").SetAsInteger(1);
  n.FieldByName("especie").SetAsString("VOLUME");
  n.FieldByName("freteporconta").SetAsString("1");
  n.FieldByName("proprioterceiro").SetAsString(std::string(kProprioTerceiroProprio));
  n.FieldByName("sincronizado").SetAsString(std::string(kNaoSincronizado));
  n.FieldByName("nota").SetAsString("");
  n.FieldByName("usuario").SetAsInteger(common::Cad()._usuario);
  n.FieldByName("data").SetAsDateTime(rtl::Now());
}

// A situation code with at least two digits.
std::string SituacaoTexto(int codigo) {
  const std::string t = std::to_string(codigo);
  return codigo >= 0 && t.size() < 2 ? "0" + t : t;
}

// rate > 0: the rate and rate × base / 100 into the two columns; else the value is 0.
void Retencao(db::TDataSet& it, const char* taxa, const char* valor, double aliquota, double base,
              bool zeraValor) {
  if (aliquota > 0) {
    it.FieldByName(taxa).SetAsFloat(aliquota);
    it.FieldByName(valor).SetAsFloat(aliquota * base / 100);
  } else if (zeraValor) {
    it.FieldByName(valor).SetAsFloat(0);
  }
}

// A generation that failed: its transaction rolled back while still open, then the cause
// raised as ENotaFiscal, or shown when the screen is to open; 0 then.
int FalhaNaGeracao(db::TConnection& erp, bool iniciou, const std::exception& e, bool abretela) {
  if (iniciou) erp.Rollback();
  const auto* ex = dynamic_cast<const rtl::Exception*>(&e);
  const std::string texto = ex ? ex->Message : std::string(e.what());
  if (!abretela) throw ENotaFiscal(texto);
  common::MensagemFalha(texto);
  return 0;
}

}  // namespace

int TNotaFiscal::GeraNotaServico(const std::string& tipomovimento,
                                 const std::string& movimentoprincipal, const std::string& tipo_,
                                 const std::string& codigo_, const std::string& contas,
                                 bool multipla, bool abretela, bool mostra_cancelar,
                                 int clie_nota) {
  if (codigo_.empty() && contas.empty()) return 0;
  common::TCad& cad = common::Cad();
  db::TConnection& erp = cad.erp;
  const std::string filtroTipo = tipo_.empty() ? "" : " and tipo = :tipo";
  const bool temPrincipal = !movimentoprincipal.empty() && movimentoprincipal != "0";
  bool iniciou = false;
  bool viaPedido = false;
  int novo = 0;
  try {
    if (!codigo_.empty()) detail::ListaCodigos(codigo_);
    if (!contas.empty()) detail::ListaCodigos(contas);
    const detail::TParametrosEmpresa par = detail::LeParametrosEmpresa();
    erp.StartTransaction();
    iniciou = true;

    db::TQuery q(&erp);
    bool temServico = false, temContas = false;
    if (!codigo_.empty()) {
      q.SetSQL(
          "select i.pedido from items_pedido i join produto p on p.codigo = i.produto\n"
          "left join produto ps on ps.codigo = p.produto and p.produto > 0\n"
          "where i.pedido in (" +
          codigo_ +
          ") and coalesce(ps.servico, p.servico) = 'S'\n"
          "limit 1");
      q.Open();
      temServico = !q.IsEmpty();
      q.Close();
    }
    db::TQuery r(&erp);
    if (!contas.empty()) {
      r.SetSQL(
          "select r.*, c.natureza, c.situacaotributaria, c.respretencao,\n"
          "  c.perc_retencao_iss, c.inss, c.inss_retido, c.ir, c.csll, c.pis, c.cofins\n"
          "from ct_receber r left join cliente c on c.codigo = r.cliente\n"
          "where r.codigo in (" +
          contas + ")" + (tipo_.empty() ? "" : " and r.tipo = :tipo") + "\norder by r.codigo");
      if (!tipo_.empty()) r.ParamByName("tipo").SetAsString(tipo_);
      r.Open();
      temContas = !r.IsEmpty();
    }
    if (!temServico && !temContas) {
      erp.Rollback();
      return 0;
    }

    db::TQuery n(&erp);
    n.SetSQL("select * from nota where 1 = 0");
    n.Open();
    n.Append();
    db::TQuery it(&erp);
    it.SetSQL("select * from items_nota where cod_nota = :nota");
    db::TQuery parcelas(&erp);
    parcelas.SetSQL("select * from parcelas_nota where nota = :nota");
    int contador = 0;
    const auto regraIss = [&](bool municipio) {
      return par.tipoempresa == 0 && par.regimetributacaoservico >= 1 &&
             n.FieldByName("respretencao").AsInteger() == 2 && municipio;
    };
    // The fiscal group's settings of one product, none without a group in Simples Nacional.
    const auto tributa = [&](int cliente, int produto, const std::string& servicoItem, int grupo,
                             const std::string& produzido) {
      if (grupo != 0) {
        CarregaTributacaoGrupoFiscal(std::to_string(cliente), std::to_string(produto), "S",
                                     servicoItem, n.FieldByName("natureza").AsString(),
                                     std::to_string(grupo), produzido, "N",
                                     n.FieldByName("aliquotaiss").AsFloat(), 2);
      } else if (par.tipoempresa != 0) {
        throw ENotaFiscal("Atenção! Grupo fiscal não configurado no produto " +
                          std::to_string(produto) + "!");
      } else {
        iss = icms = icmsst = ipi = margem = reducao = 0;
        st_icms = st_cofins = st_ipi = st_pis = cfop = 0;
      }
    };
    const auto situacoes = [&] {
      it.FieldByName("icms").SetAsFloat(icms);
      it.FieldByName("icmsst").SetAsFloat(icmsst);
      it.FieldByName("ipi").SetAsFloat(ipi);
      it.FieldByName("margemlucro").SetAsFloat(margem);
      it.FieldByName("reducao").SetAsFloat(reducao);
      // The situation's text as the codes are written everywhere else ("00", "41", "101"):
      // the service-note builders read it as a two-digit code.
      it.FieldByName("situa_tribut").SetAsString(SituacaoTexto(st_icms));
      it.FieldByName("situa_tribut_cofins").SetAsInteger(st_cofins);
      it.FieldByName("situa_tribut_ipi").SetAsInteger(st_ipi);
      it.FieldByName("situa_tribut_pis").SetAsInteger(st_pis);
      it.FieldByName("natureza").SetAsInteger(cfop);
      it.FieldByName("nota").SetAsString("");
      it.FieldByName("tipo").SetAsInteger(0);
      it.FieldByName("cod_nota").SetAsInteger(novo);
    };
    db::TQuery prodServico(&erp);
    prodServico.SetSQL(
        "select nome, unidade, grupofiscal, servico, produzido from produto\n"
        "where codigo = :codigo");
    prodServico.ParamByName("codigo").SetAsInteger(par.produto_servico);
    // One item of a receivable's `valor`; CSLL, PIS and COFINS at the rates of `taxas`.
    const auto itemReceber = [&](const db::TDataSet& taxas, double valor, int cliente) {
      if (!prodServico.Active()) prodServico.Open();
      tributa(cliente, par.produto_servico, prodServico.FieldByName("servico").AsString(),
              prodServico.FieldByName("grupofiscal").AsInteger(),
              prodServico.FieldByName("produzido").AsString());
      it.Append();
      it.FieldByName("item").SetAsInteger(++contador);
      it.FieldByName("produto").SetAsInteger(par.produto_servico);
      it.FieldByName("descricao").SetAsString(prodServico.FieldByName("nome").AsString());
      it.FieldByName("unidade").SetAsInteger(prodServico.FieldByName("unidade").AsInteger());
      it.FieldByName("bonificacao").SetAsString("N");
      it.FieldByName("servico").SetAsString("S");
      it.FieldByName("quantidade").SetAsFloat(1);
      it.FieldByName("desconto").SetAsFloat(0);
      it.FieldByName("valor").SetAsFloat(valor);
      it.FieldByName("total").SetAsFloat(valor);
      situacoes();
      // A receivable is a service: no goods taxes whatever the group's row says.
      for (const char* c : {"icms", "icmsst", "ipi", "margemlucro", "reducao", "outrasdespesas"})
        it.FieldByName(c).SetAsFloat(0);
      for (const char* t : {"csll", "pis", "cofins"})
        Retencao(it, t, (std::string("valor") + t).c_str(), taxas.FieldByName(t).AsFloat(), valor,
                 true);
    };

    if (temServico) {
      viaPedido = true;
      db::TQuery c(&erp);
      c.SetSQL(
          "select ped.*, c.natureza, c.ir, c.csll, c.pis, c.cofins, c.inss, c.inss_retido,\n"
          "  c.situacaotributaria, c.respretencao, c.perc_retencao_iss, v.placa\n"
          "from pedido ped left join cliente c on c.codigo = ped.cliente\n"
          "left join veiculo v on v.codigo = ped.veiculo\n"
          "where ped.codigo in (" +
          codigo_ + ") order by ped.codigo");
      c.Open();
      db::TQuery l(&erp);
      l.SetSQL(
          "select i.pedido, i.item, coalesce(ps.codigo, p.codigo) as produto,\n"
          "  coalesce(ps.nome, p.nome) as descricao, coalesce(ps.unidade, p.unidade) as unidade,\n"
          "  coalesce(ps.servico, p.servico) as servico, i.tipo,\n"
          "  coalesce(ps.peso_bruto, p.peso_bruto) as peso_bruto,\n"
          "  coalesce(ps.peso_liq, p.peso_liq) as peso_liq, g.ncm, i.quantidade, i.valor,\n"
          "  i.desconto, i.adicional as outrasdespesas, i.total, i.obs,\n"
          "  coalesce(ps.grupofiscal, p.grupofiscal) as grupofiscal,\n"
          "  coalesce(ps.produzido, p.produzido) as produzido\n"
          "from items_pedido i join produto p on p.codigo = i.produto\n"
          "left join produto ps on ps.codigo = p.produto and p.produto > 0\n"
          "left join grupofiscal g on g.codigo = p.grupofiscal\n"
          "where i.pedido in (" +
          codigo_ +
          ") and i.tipo = 'S'\n"
          "and coalesce(ps.servico, p.servico) = 'S'\norder by i.pedido, i.item");
      l.Open();
      double pesoBruto = 0, pesoLiquido = 0, quantidade = 0;
      for (l.First(); !l.Eof(); l.Next()) {
        pesoBruto += l.FieldByName("peso_bruto").AsFloat();
        pesoLiquido += l.FieldByName("peso_liq").AsFloat();
        quantidade += l.FieldByName("quantidade").AsFloat();
      }

      for (int i = 0; i < c.FieldCount(); ++i) {
        const db::TField& f = c.Fields(i);
        const std::string nome = rtl::LowerCase(f.FieldName());
        const auto copia = [&](const char* destino) {
          if (db::TField* d = n.FindField(destino)) detail::CopiaCampo(f, *d);
        };
        if (nome == "complemento")
          copia("dadosadicionais");
        else if (nome == "codigo")
          copia("movimento");
        else if (nome == "soma")
          copia("total");
        else if (nome == "frete")
          copia("valorfrete");
        else if (nome == "boleto")
          copia("valordespesas");
        else if (nome == "condicao") {
          copia("condicao");
          n.FieldByName("condicao_pagto").SetAsInteger(f.AsInteger() == par.condicao ? 0 : 1);
        } else if (nome == "entrega_cep") {
          // The order keeps the postal code as text ("80010-000"), the note as a number.
          n.FieldByName("entrega_cep")
              .SetAsInteger(rtl::StrToIntDef(common::SoNumeros(f.AsString()), 0));
        } else if (nome != "data" && nome != "usuario" && nome != "nota") {
          copia(nome.c_str());
        }
      }
      const double valorNota = c.FieldByName("soma").AsFloat();
      CamposServico(n, _empresa);
      const int natureza = c.FieldByName("natureza").AsInteger();
      n.FieldByName("natureza").SetAsInteger(natureza >= 1 ? natureza : NaturezaServicoPadrao(erp));
      if (multipla) n.FieldByName("condicao").SetAsInteger(par.condicao);
      n.FieldByName("tipomovimento").SetAsString("PEDIDO");
      if (tipomovimento == "CT_RECEBER") {
        n.FieldByName("tipomovimento").SetAsString(tipo_);
        n.FieldByName("movimento").SetAsInteger(rtl::StrToIntDef(movimentoprincipal, 0));
      }
      n.FieldByName("situacaotributaria")
          .SetAsInteger(InteiroTexto(c.FindField("situacaotributaria"), 2));
      n.FieldByName("respretencao").SetAsInteger(InteiroTexto(c.FindField("respretencao"), 2));
      n.FieldByName("aliquotaiss").SetAsInteger(InteiroTexto(c.FindField("perc_retencao_iss"), 2));

      std::string dados = n.FieldByName("dadosadicionais").AsString() + " " +
                          detail::MensagemPadrao(erp, par.percaproveitaicms, valorNota, true);
      if (!_dadosadicionais.empty()) dados = _dadosadicionais + " " + dados;
      if (par.codigovendadadosadicionais == 1) {
        const auto s = [&c](const char* nome) { return c.FieldByName(nome).AsString(); };
        dados += " Controle: " + s("codigo") + " Romaneio: " + s("numero_cartao") + " " +
                 "Solicitação: " + s("numnota") + " " + "Lote: " + s("evento") + " " +
                 s("observacao");
      }
      n.FieldByName("dadosadicionais").SetAsString(dados);
      n.FieldByName("pesobruto").SetAsFloat(pesoBruto);
      n.FieldByName("pesoliquido").SetAsFloat(pesoLiquido);
      n.FieldByName("quantidade").SetAsFloat(quantidade);
      if (clie_nota > 0) n.FieldByName("cliente").SetAsInteger(clie_nota);
      n.Post();
      novo = n.FieldByName("codigo").AsInteger();

      it.ParamByName("nota").SetAsInteger(novo);
      it.Open();
      const int clienteCab = c.FieldByName("cliente").AsInteger();
      const double base = valorNota;
      for (l.First(); !l.Eof(); l.Next()) {
        const int produto = l.FieldByName("produto").AsInteger();
        tributa(clienteCab, produto, l.FieldByName("servico").AsString(),
                l.FieldByName("grupofiscal").AsInteger(), l.FieldByName("produzido").AsString());
        it.Append();
        for (int i = 0; i < l.FieldCount(); ++i) {
          const db::TField& f = l.Fields(i);
          if (f.FieldName() == "tipo" || f.FieldName() == "item") continue;
          if (db::TField* d = it.FindField(f.FieldName())) detail::CopiaCampo(f, *d);
        }
        it.FieldByName("item").SetAsInteger(++contador);
        it.FieldByName("iss").SetAsFloat(regraIss(true) ? 0 : iss);
        it.FieldByName("servico").SetAsString("S");
        it.FieldByName("bonificacao").SetAsString("N");
        Retencao(it, "ir", "valorir", c.FieldByName("ir").AsFloat(), base, false);
        Retencao(it, "inss", "valor_inss", c.FieldByName("inss").AsFloat(), base, false);
        for (const char* t : {"csll", "pis", "cofins"})
          Retencao(it, t, (std::string("valor") + t).c_str(), c.FieldByName(t).AsFloat(), base,
                   true);
        situacoes();
        if (const std::string obs = l.FieldByName("obs").AsString(); !obs.empty())
          it.FieldByName("observacao").SetAsString(obs);
        RecalculaItem(n, it, "", false, false);
        it.Post();
      }
      Totaliza(n, it);

      // The receivables' items withhold at the order's client's rates, IR included, on
      // each receivable's value.
      if (temContas)
        for (r.First(); !r.Eof(); r.Next()) {
          const double valor = r.FieldByName("valor").AsFloat();
          itemReceber(c, valor, clienteCab);
          Retencao(it, "ir", "valorir", c.FieldByName("ir").AsFloat(), valor, false);
          it.FieldByName("iss").SetAsFloat(iss);
          it.Post();
        }

      parcelas.ParamByName("nota").SetAsInteger(novo);
      parcelas.Open();
      db::TQuery po(&erp);
      po.SetSQL("select * from parcelas_pedido where pedido in (" + codigo_ +
                ") order by pedido, parcela");
      po.Open();
      const auto umaParcela = [&](double valor, rtl::TDateTime vencimento) {
        parcelas.Append();
        parcelas.FieldByName("nota").SetAsInteger(novo);
        parcelas.FieldByName("parcela").SetAsInteger(1);
        parcelas.FieldByName("valor").SetAsFloat(valor);
        parcelas.FieldByName("vencimento").SetAsDateTime(vencimento);
        parcelas.FieldByName("empresa").SetAsInteger(_empresa);
        parcelas.Post();
      };
      if (multipla) {
        umaParcela(valorNota, rtl::Date());
      } else if (!po.IsEmpty()) {
        const bool aPrazo = po.RecordCount() > 1 ||
                            rtl::DateOf(po.FieldByName("vencimento").AsDateTime()) > rtl::Date();
        if (aPrazo && n.FieldByName("forma_pagto").AsInteger() != par.cartao_avista)
          for (po.First(); !po.Eof(); po.Next()) {
            parcelas.Append();
            for (int i = 0; i < po.FieldCount(); ++i) {
              const db::TField& f = po.Fields(i);
              if (f.FieldName() == "codigo") continue;
              if (db::TField* d = parcelas.FindField(f.FieldName())) detail::CopiaCampo(f, *d);
            }
            parcelas.FieldByName("nota").SetAsInteger(novo);
            parcelas.Post();
          }
      } else {
        const db::TField* venc = c.FindField("vencimento");
        umaParcela(valorNota, venc && !venc->IsNull() ? venc->AsDateTime() : rtl::Date());
      }

      q.SetSQL("update pedido set cod_notaservico = :nota where codigo in (" + codigo_ + ")");
      q.ParamByName("nota").SetAsInteger(novo);
      q.ExecSQL();
      q.SetSQL("update ct_receber set cod_notaservico = :nota where movimento in (" + codigo_ +
               ") and tipo = 'PEDIDO'");
      q.ParamByName("nota").SetAsInteger(novo);
      q.ExecSQL();
    } else {
      r.First();
      n.FieldByName("movimento")
          .SetAsInteger(tipomovimento == "CT_RECEBER" ? rtl::StrToIntDef(movimentoprincipal, 0)
                                                      : r.FieldByName("codigo").AsInteger());
      n.FieldByName("cliente").SetAsInteger(r.FieldByName("cliente").AsInteger());
      n.FieldByName("situacaotributaria")
          .SetAsInteger(InteiroTexto(r.FindField("situacaotributaria"), 2));
      n.FieldByName("respretencao").SetAsInteger(InteiroTexto(r.FindField("respretencao"), 2));
      const int natureza = r.FieldByName("natureza").AsInteger();
      n.FieldByName("natureza").SetAsInteger(natureza >= 1 ? natureza : NaturezaServicoPadrao(erp));
      CamposServico(n, _empresa);
      n.FieldByName("presencial").SetAsString("N");
      n.FieldByName("valorfrete").SetAsFloat(0);
      n.FieldByName("valordespesas").SetAsFloat(0);
      n.FieldByName("condicao_pagto").SetAsInteger(0);
      n.FieldByName("condicao").SetAsInteger(par.condicao);
      n.FieldByName("forma_pagto").SetAsInteger(r.FieldByName("forma_pagto").AsInteger());
      n.FieldByName("tipomovimento").SetAsString(r.FieldByName("tipo").AsString());
      const double recebido = r.FieldByName("valor_recebido").AsFloat();
      const double total = recebido > 0 ? recebido : r.FieldByName("valor").AsFloat();
      n.FieldByName("total").SetAsFloat(total);
      n.FieldByName("aliquotaiss")
          .SetAsFloat(n.FieldByName("situacaotributaria").AsInteger() == 1
                          ? static_cast<double>(rtl::StrToFloatDef(
                                r.FieldByName("perc_retencao_iss").AsString(), 0))
                          : 0.0);
      n.FieldByName("aliquotaicms").SetAsFloat(par.icms);
      const double ir = r.FieldByName("ir").AsFloat();
      const double inss = r.FieldByName("inss").AsFloat();
      n.FieldByName("ir").SetAsFloat(ir);
      n.FieldByName("aliquotainss").SetAsFloat(inss > 0 ? inss : 0);
      if (inss > 0)
        n.FieldByName("inss_retido").SetAsString(r.FieldByName("inss_retido").AsString());
      n.FieldByName("totalinss")
          .SetAsFloat(inss > 0 ? r.FieldByName("aliquota_inss").AsFloat() * total / 100 : 0);
      n.FieldByName("totalir").SetAsFloat(ir > 0 ? total * ir / 100 : 0);
      std::string dados = " " + detail::MensagemPadrao(erp, par.percaproveitaicms, total, true);
      if (!_dadosadicionais.empty()) dados = _dadosadicionais + " " + dados;
      n.FieldByName("dadosadicionais").SetAsString(dados);
      for (const char* c : {"pesobruto", "pesoliquido", "quantidade"})
        n.FieldByName(c).SetAsFloat(0);
      n.Post();
      novo = n.FieldByName("codigo").AsInteger();

      it.ParamByName("nota").SetAsInteger(novo);
      it.Open();
      double ultimoTotal = 0;
      rtl::TDateTime vencimento = rtl::Date();
      for (r.First(); !r.Eof(); r.Next()) {
        const double rec = r.FieldByName("valor_recebido").AsFloat();
        const double valor = rec > 0 ? rec : r.FieldByName("valor").AsFloat();
        itemReceber(r, valor, r.FieldByName("cliente").AsInteger());
        it.FieldByName("empresa").SetAsInteger(_empresa);
        it.FieldByName("iss").SetAsFloat(regraIss(par.cidcod == "4115200") ? 0 : iss);
        if (const std::string obs = r.FieldByName("obs").AsString(); !obs.empty())
          it.FieldByName("observacao").SetAsString(obs);
        RecalculaItem(n, it, "", false, false);
        ultimoTotal = it.FieldByName("total").AsFloat();
        it.Post();
        if (!r.FieldByName("vencimento").IsNull())
          vencimento = r.FieldByName("vencimento").AsDateTime();
      }
      Totaliza(n, it);

      parcelas.ParamByName("nota").SetAsInteger(novo);
      parcelas.Open();
      parcelas.Append();
      parcelas.FieldByName("nota").SetAsInteger(novo);
      parcelas.FieldByName("parcela").SetAsInteger(1);
      parcelas.FieldByName("valor").SetAsFloat(ultimoTotal);
      parcelas.FieldByName("vencimento").SetAsDateTime(vencimento);
      parcelas.FieldByName("empresa").SetAsInteger(_empresa);
      parcelas.Post();
    }

    if (temPrincipal) {
      q.SetSQL("update ct_receber set cod_notaservico = :nota where codigo = :principal" +
               filtroTipo);
      q.ParamByName("nota").SetAsInteger(novo);
      q.ParamByName("principal").SetAsInteger(rtl::StrToIntDef(movimentoprincipal, 0));
      if (!tipo_.empty()) q.ParamByName("tipo").SetAsString(tipo_);
      q.ExecSQL();
    }
    if (temContas) {
      q.SetSQL("update ct_receber set cod_notaservico = :nota where codigo in (" + contas + ")");
      q.ParamByName("nota").SetAsInteger(novo);
      q.ExecSQL();
    }
    common::RegistraLog("GERACAO DA NOTA DE SERVIÇO ", "G");
    iniciou = false;
    erp.Commit();
  } catch (const std::exception& e) {
    return FalhaNaGeracao(erp, iniciou, e, abretela);
  }
  if (viaPedido) {
    cad.parametros.Close();
    cad.parametros.Open();
  }
  if (abretela) editor_->AbreNota(novo, mostra_cancelar, false);
  return novo;
}

int TNotaFiscal::GeraNotaServicoAgenda(const std::string& codigo_, bool abretela) {
  if (codigo_.empty()) return 0;
  common::TCad& cad = common::Cad();
  db::TConnection& erp = cad.erp;
  bool iniciou = false;
  int novo = 0;
  try {
    const detail::TParametrosEmpresa par = detail::LeParametrosEmpresa();
    erp.StartTransaction();
    iniciou = true;
    db::TQuery a(&erp);
    a.SetSQL("select * from agenda where codigo = :codigo");
    a.ParamByName("codigo").SetAsInteger(rtl::StrToIntDef(codigo_, 0));
    a.Open();
    if (a.IsEmpty()) throw ENotaFiscal("Agenda não encontrada: " + codigo_);

    db::TQuery n(&erp);
    n.SetSQL("select * from nota where 1 = 0");
    n.Open();
    n.Append();
    CamposServico(n, a.FieldByName("empresa").AsInteger());
    n.FieldByName("movimento").SetAsInteger(a.FieldByName("codigo").AsInteger());
    n.FieldByName("cliente").SetAsInteger(a.FieldByName("cliente").AsInteger());
    n.FieldByName("natureza").SetAsInteger(NaturezaServicoPadrao(erp));
    for (const char* c :
         {"total", "valorfrete", "valordespesas", "pesobruto", "pesoliquido", "quantidade"})
      n.FieldByName(c).SetAsFloat(0);
    n.FieldByName("condicao_pagto").SetAsInteger(0);
    n.FieldByName("condicao").SetAsInteger(par.condicao);
    n.FieldByName("forma_pagto").SetAsInteger(par.duplicata);
    n.FieldByName("tipomovimento").SetAsString("AGENDA");
    n.FieldByName("respretencao").SetAsInteger(2);
    n.FieldByName("situacaotributaria").SetAsInteger(2);
    n.FieldByName("aliquotaiss").SetAsFloat(par.issqn);
    n.FieldByName("aliquotaicms").SetAsFloat(par.icms);
    n.FieldByName("dadosadicionais").SetAsString(" " + detail::MensagemPadrao(erp, 0, 0, false));
    n.Post();
    novo = n.FieldByName("codigo").AsInteger();

    db::TQuery u(&erp);
    u.SetSQL("update agenda set cod_nota = :nota where codigo = :codigo");
    u.ParamByName("nota").SetAsInteger(novo);
    u.ParamByName("codigo").SetAsInteger(a.FieldByName("codigo").AsInteger());
    u.ExecSQL();
    common::RegistraLog("GERACAO DA NOTA DE SERVIÇO ", "G");
    iniciou = false;
    erp.Commit();
  } catch (const std::exception& e) {
    return FalhaNaGeracao(erp, iniciou, e, abretela);
  }
  cad.parametros.Close();
  cad.parametros.Open();
  if (abretela) {
    common::MensagemInformacao("Nota de serviço gerada com sucesso!");
    editor_->AbreNota(novo, false, false);
  }
  return novo;
}

bool NotaServicoEntregue(const RespostaEnvioDFe& r) {
  if (r.retCod == kRetSucesso || r.retCod == kRetContingencia ||
      r.retCod == kRetLoteEmProcessamento)
    return true;
  return r.retCod == kRetNadaExecutado && rtl::Trim(r.retMsg).empty();
}

namespace {

IEntregaNotaServico& Entrega(IEntregaNotaServico* entrega) {
  if (entrega == nullptr)
    throw ENotaFiscal("Envio de nota de serviço não disponível: nenhuma rota de envio definida.");
  return *entrega;
}

}  // namespace

RespostaEnvioDFe TNotaFiscal::enviaNotaServico(int movimento_, const std::string& codigo_,
                                               bool imprimir, int naomostratela) {
  return Entrega(entrega_).Envia(movimento_, codigo_, naomostratela != 0, imprimir);
}

RespostaEnvioDFe TNotaFiscal::consultaNotaServico(int movimento_, const std::string& codigo_,
                                                  int naomostratela) {
  return Entrega(entrega_).Consulta(movimento_, codigo_, naomostratela != 0);
}

}  // namespace emission
