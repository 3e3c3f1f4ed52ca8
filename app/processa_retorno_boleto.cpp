#include "app/processa_retorno_boleto.h"

#include "app/tarefas_boletos.h"
#include "boleto/boleto.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/financeiro.h"
#include "common/movimentos_caixa.h"
#include "common/parametrizacao.h"
#include "common/sql.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/memo.h"

namespace monitor {

namespace {

using common::TValorSQL;

std::string Dia(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }
std::string DataProcessaRetornoBoleto(rtl::TDateTime d) { return d == 0 ? "" : rtl::DateToStr(d); }
std::string Dinheiro(rtl::Currency v) { return rtl::FormatCurr("#,##0.00", v); }

// The company's cash form and receivable history.
struct TParametrosBoleto {
  std::string Dinheiro;
  std::string Historico;
  std::string Condicao;
};
TParametrosBoleto LeParametros() {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select dinheiro, historico_conta_receber, condicao from parametros where empresa = :empresa");
  q.ParamByName("empresa").SetAsInteger(common::Cad()._empresa);
  q.Open();
  if (q.IsEmpty()) return {"0", "", "0"};
  return {q.FieldByName("dinheiro").AsString(), q.FieldByName("historico_conta_receber").AsString(),
          q.FieldByName("condicao").AsString()};
}

void Detalhes(ui::TMemo& memo, const boleto::TRUViBoletoRetornoWS& r, int codigo,
              const std::string& nomebanco, const std::string& razaocliente) {
  const boleto::TRUViBoletoTituloRet& t = r.DadosRet.TituloRet;
  auto l = [&](const std::string& texto) { common::GravaLogMemo(memo, texto, false); };
  l("--------------");
  l("BANCO       = " + nomebanco);
  l("CODIGO      = " + std::to_string(codigo));
  l("VENCIMENTO  = " + DataProcessaRetornoBoleto(t.Vencimento));
  l("RAZAO       = " + razaocliente);
  l("--------------");
  l("Cod_Retorno = " + r.CodRetorno);
  l("Msg_Retorno = " + r.MsgRetorno);
  l("Ori_Retorno = " + r.OriRetorno);
  l("HTTP_Result = " + std::to_string(r.HTTPResultCode));
  l("-----------------------------");
  l("indicadorContinuidade      = " + std::string(r.IndicadorContinuidade ? "-1" : "0"));
  l("proximoIndice              = " + std::to_string(r.ProximoIndice));
  l("-----------------------------");
  l("estadoTituloCobranca       = " + t.EstadoTituloCobranca);
  l("numeroBoletoBB             = " + t.NossoNumero);
  l("dataRegistro               = " + DataProcessaRetornoBoleto(t.DataRegistro));
  l("dataVencimento             = " + DataProcessaRetornoBoleto(t.Vencimento));
  l("valorOriginal              = " + Dinheiro(t.ValorDocumento));
  l("carteiraConvenio           = " + t.Carteira);
  l("variacaoCarteiraConvenio   = " + std::to_string(t.Modalidade));
  l("codigoEstadoTituloCobranca = " + t.CodigoEstadoTituloCobranca);
  l("contrato                   = " + t.Contrato);
  l("dataMovimento              = " + DataProcessaRetornoBoleto(t.DataMovimento));
  l("dataCredito                = " + DataProcessaRetornoBoleto(t.DataCredito));
  l("valorAtual                 = " + rtl::FormatFloat("#,##0.00", t.ValorAtual));
  l("valorPago                  = " + Dinheiro(t.ValorPago));
  l("NossoNumeroCorrespondente  = " + t.NossoNumeroCorrespondente);
  l("EMV (QrCode Pix)           = " + t.EMV);
  const std::string traco(109, '-');
  l(traco);
  l("JSON = " + r.JSON);
  l(traco);
}

// State codes as this routine reads them: two digits; Sicoob's 7 and everyone's 9 are the
// cancelled state.
std::string CodigoEstado(const std::string& codigo, boleto::TRUViTipoCobranca tipo) {
  std::string c = rtl::Trim(codigo);
  while (c.size() < 2) c.insert(0, "0");
  if (tipo == boleto::cobBancoob && c == "07") c = "10";
  if (c == "09") c = "10";
  return c;
}

}  // namespace

bool ProcessaRetornoBoleto(boleto::TRUViBoleto& boleto, int indice, int codigo, int contaBoleto,
                           double tarifa, const std::string& numbanco, const std::string& nomebanco,
                           const std::string& razaocliente, ui::TMemo& memo, bool detalhar) {
  auto marcada = [&](const std::string& texto) { common::GravaLogMemo(memo, texto, true); };
  auto simples = [&](const std::string& texto) { common::GravaLogMemo(memo, texto, false); };
  const std::string cod = std::to_string(codigo);

  const bool temResposta = indice >= 0 && indice < boleto.TotalListaRetornoWeb();
  if (!temResposta || boleto.ListaRetornoWeb(indice).HTTPResultCode != 200) {
    marcada(nomebanco + ": ERRO HTTP Cod: " + cod + " - " + razaocliente);
    if (!temResposta) {
      marcada(nomebanco + ": Nenhum retorno obtido - Codigo: " + cod + " - " + razaocliente);
    } else {
      const boleto::TRUViBoletoRetornoWS& r = boleto.ListaRetornoWeb(indice);
      simples("Cod_Retorno = " + r.CodRetorno);
      simples("Msg_Retorno = " + r.MsgRetorno);
      simples("Ori_Retorno = " + r.OriRetorno);
      simples("HTTP_Result = " + std::to_string(r.HTTPResultCode));
      simples("JSON = " + r.JSON);
    }
    return false;
  }
  if (boleto.ListadeBoletos().Count() == 0) {
    marcada(nomebanco + ": Nenhum boleto retornado. ");
    return false;
  }
  const boleto::TRUViBoletoRetornoWS& r = boleto.ListaRetornoWeb(indice);
  const boleto::TRUViBoletoTituloRet& t = r.DadosRet.TituloRet;
  if (detalhar) Detalhes(memo, r, codigo, nomebanco, razaocliente);

  const std::string seuNumero = rtl::Trim(t.SeuNumero);
  int receber = codigo;
  if (!seuNumero.empty() && !rtl::TryStrToInt(seuNumero, receber))
    throw rtl::Exception("Código do título retornado pelo banco inválido: " + seuNumero);

  const std::string estado = CodigoEstado(t.CodigoEstadoTituloCobranca, boleto.Banco().TipoCobranca());
  std::string motivo;
  if (indice < boleto.ListadeBoletos().Count()) {
    boleto::TRUViTitulo& titulo = boleto.ListadeBoletos()[indice];
    motivo = titulo.OcorrenciaOriginal.Descricao() + " - " +
             rtl::Trim(titulo.DescricaoMotivoRejeicaoComando.Text());
  }
  const std::string venc = Dia(t.Vencimento);
  const rtl::TDateTime hoje = rtl::Date();

  if (estado == "06" || estado == "17") {
    if (t.ValorPago > rtl::Currency(0)) {
      rtl::Currency recebido = t.ValorPago;
      rtl::Currency juros = t.ValorPago - t.ValorDocumento;
      if (numbanco == "341" || numbanco == "001") {
        juros = juros + t.ValorDesconto + t.ValorOutrasDespesas + t.ValorDespesaCobranca;
        recebido = recebido + t.ValorDespesaCobranca;
      }
      const rtl::TDateTime baixa = t.DataBaixa != 0 ? t.DataBaixa : t.DataMovimento != 0 ? t.DataMovimento : hoje;
      const double valor = common::ArredondaCentavo(recebido.ToDouble());
      const TParametrosBoleto p = LeParametros();
      db::EmTransacao(common::Cad().erp, [&] {
        db::TQuery u(&common::Cad().erp);
        u.SetSQL("update ct_receber set valor_recebido = :valor, data_recebimento = :recebimento,"
                 " data_baixa = :hoje, juros = :juros, desconto = 0, nomeretorno = 'BOLETO ONLINE',"
                 " acrescimos = case when :tarifa = 0 then acrescimos else 0 end,"
                 " conta_deposito = :conta, val_deposito = :valor, diferenca = 0, status = 'F',"
                 " status_boleto = :estado, log_integracao = :json, id_integracao = :barras,"
                 " descricao = concat(coalesce(descricao, ''), :descricao)"
                 " where codigo = :codigo and status = 'A'");
        u.ParamByName("valor").SetAsFloat(valor);
        u.ParamByName("recebimento").SetAsDate(baixa);
        u.ParamByName("hoje").SetAsDate(hoje);
        u.ParamByName("juros").SetAsFloat(common::ArredondaCentavo(juros.ToDouble()));
        u.ParamByName("tarifa").SetAsFloat(tarifa);
        u.ParamByName("conta").SetAsInteger(contaBoleto);
        u.ParamByName("estado").SetAsString(estado);
        u.ParamByName("json").SetAsString(r.JSON);
        u.ParamByName("barras").SetAsString(t.CodBarras);
        u.ParamByName("descricao").SetAsString(" Ocorrências: " + motivo + " NossoNúmero: " + t.NossoNumero);
        u.ParamByName("codigo").SetAsInteger(receber);
        u.ExecSQL();
        if (u.RowsAffected() != 1) return;  // already received: its money is already posted
        const int dia = common::MovimentoContaDia(contaBoleto, baixa);
        common::LancaMovimentoConta(std::to_string(dia), std::to_string(contaBoleto), cod, baixa,
                                    "RECEBIMENTO", p.Dinheiro, "C", p.Historico,
                                    "RECEB POR RETORNO. COD RECEB: " + cod + " " + razaocliente +
                                        " ARQ RET.: RETORNO ONLINE",
                                    valor, 'N', 0, 0, 0);
      });
      marcada(nomebanco + ": Status: Liquidado - " + cod + " - Venc: " + venc + " - " + razaocliente);
    }
    return true;
  }

  if (estado == "28") {
    if (t.ValorDespesaCobranca > rtl::Currency(0)) {
      const double tarifaBanco = common::ArredondaCentavo(t.ValorDespesaCobranca.ToDouble());
      const rtl::TDateTime data = t.DataMovimento != 0 ? t.DataMovimento : hoje;
      std::string historico = rtl::Trim(common::LeParametrizacao("HISTORICO_TARIFA_BOLETO", common::Cad()._empresa));
      if (historico.empty()) historico = "0";
      const TParametrosBoleto p = LeParametros();
      const std::string movimento = std::to_string(receber);
      db::EmTransacao(common::Cad().erp, [&] {
        const std::string lancado = common::ExecutaSQL(
            "select codigo from lanca_conta where movimento = :movimento and forma_pagto = :forma"
            " and historico = :historico and tipo = 'TARIFA BOLETO' and data = :data"
            " and cred_deb = 'D' and conta = :conta limit 1 for update",
            "C",
            {{"movimento", movimento},
             {"forma", p.Dinheiro},
             {"historico", historico},
             {"data", TValorSQL::Data(data)},
             {"conta", contaBoleto}});
        if (!lancado.empty()) return;
        const int dia = common::MovimentoContaDia(contaBoleto, data);
        const int fornecedor =
            rtl::StrToIntDef(LeCampoContaBanco(contaBoleto, "fornecedor", "0"), 0);
        common::TFinanceiro financeiro(0, common::Cad()._setor);
        financeiro.InserePagar(receber, fornecedor, rtl::StrToIntDef(p.Condicao, 0),
                               rtl::StrToIntDef(p.Dinheiro, 0), historico, "TARIFA BOLETO", "0",
                               "TARIFA DE BOLETO REF CONTA RECEBER: " + movimento, tarifaBanco, 0,
                               data, 0, 0, common::Cad()._setor, 0, "", true, 0);
        common::LancaMovimentoConta(std::to_string(dia), std::to_string(contaBoleto), movimento,
                                    data, "TARIFA BOLETO", p.Dinheiro, "D", historico,
                                    "TARIFA RECEB POR RETORNO. COD RECEB: " + movimento + " " +
                                        t.Sacado.NomeSacado + " ARQ RET.: BOLETO ONLINE",
                                    -tarifaBanco, 'N', 0, 0, 0);
      });
    }
    return true;
  }

  if (estado == "02" || estado == "03" || estado == "10" || estado == "11") {
    const bool baixado = estado == "10";
    common::ExecutaSQL(
        std::string("update ct_receber set status_boleto = :estado, nomeretorno = 'BOLETO ONLINE'") +
            (baixado ? ", id_integracao = null, descricao = concat(coalesce(descricao, ''),"
                       " ' Boleto Cancelado/Baixado/Retirado da carteira ')"
                     : "") +
            " where codigo = :codigo",
        "E", {{"estado", estado}, {"codigo", receber}});
    marcada(nomebanco + (baixado ? ": Status: BAIXADO - " : ": Status: NÃO LIQUIDADO - ") + cod +
            " - Venc: " + venc + " - " + razaocliente + ". Motivo: " + motivo);
    return true;
  }

  marcada(nomebanco + ": Status: " + t.EstadoTituloCobranca + " - Venc: " + venc + " - " + cod +
          " - " + razaocliente);
  return false;
}

}  // namespace monitor
