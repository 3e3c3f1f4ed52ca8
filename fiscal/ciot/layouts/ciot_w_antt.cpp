// The land-transport agency's JSON request: one object per operation, keys in the agency's
// order; "if set" keys are left out when empty or zero.
#include <string>

#include "fiscal/ciot/layouts/ciot_w.h"
#include "fiscal/ciot/model/ciot.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace ciot {

namespace {

std::string Digitos(const std::string& s) { return rtl::OnlyNumber(s); }

// The digits, zero-filled on the left to 9 or cut to the first 9; empty stays empty.
std::string Rntrc(const std::string& s) {
  std::string d = Digitos(s);
  if (d.empty()) return d;
  if (d.size() > 9) return d.substr(0, 9);
  return std::string(9 - d.size(), '0') + d;
}

std::string DataCiotWAntt(rtl::TDateTime v) { return v > 0 ? rtl::FormatDateTime("yyyy-mm-dd", v) : ""; }
std::string DataHora(rtl::TDateTime v) {
  return v > 0 ? rtl::FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", v) : "";
}

void SeTexto(rtl::TJson& o, const char* k, const std::string& v) {
  if (!v.empty()) o.Set(k, v);
}
void SeInteiro(rtl::TJson& o, const char* k, int64_t v) {
  if (v != 0) o.Set(k, v);
}
void SeDecimal(rtl::TJson& o, const char* k, double v) {
  if (v != 0) o.Set(k, v);
}

int TipoOperacao(TpTipoViagem tv) {
  switch (tv) {
    case Padrao: return 1;
    case Fracionado: return 2;
    case TAC_Agregado: return 3;
    default: return 0;
  }
}

int TipoPagamentoAgencia(const TPagamentoCollectionItem& p) {
  if (!p.ValorChavePix.empty()) return 6;
  switch (p.TipoPagamento) {
    case eFRETE:
    case Parceiro: return 1;
    case Outros:
    case DepositoAgendado: return 5;
    case TransferenciaBancaria:
      switch (p.InformacoesBancarias.TipoConta) {
        case tcContaPoupanca: return 3;
        case tcContaPagamentos: return 4;
        default: return 2;
      }
  }
  return 2;
}

bool APrazo(const std::string& indicador) {
  return indicador == "1" || rtl::SameText(indicador, "APrazo") ||
         rtl::SameText(indicador, "A Prazo");
}

rtl::TJson OrigemDestino(const TViagemCollectionItem& v, bool distancia, bool qtdViagens) {
  rtl::TJson od = rtl::TJson::Object();
  rtl::TJson origem = rtl::TJson::Object();
  SeInteiro(origem, "CodigoMunicipioOrigem", v.CodigoMunicipioOrigem);
  SeTexto(origem, "CepOrigem", Digitos(v.CepOrigem));
  SeDecimal(origem, "LatitudeOrigem", v.LatitudeOrigem);
  SeDecimal(origem, "LongitudeOrigem", v.LongitudeOrigem);
  od.Set("Origem", origem);
  rtl::TJson destino = rtl::TJson::Object();
  SeInteiro(destino, "CodigoMunicipioDestino", v.CodigoMunicipioDestino);
  SeTexto(destino, "CepDestino", Digitos(v.CepDestino));
  SeDecimal(destino, "LatitudeDestino", v.LatitudeDestino);
  SeDecimal(destino, "LongitudeDestino", v.LongitudeDestino);
  od.Set("Destino", destino);
  if (distancia) SeInteiro(od, "DistanciaPercorrida", v.DistanciaPercorrida);
  if (qtdViagens) SeInteiro(od, "QtdViagens", v.QtdViagens);
  return od;
}

rtl::TJson DadosCarga(int ncm, double peso, tpTipoCarga tipo) {
  rtl::TJson c = rtl::TJson::Object();
  SeInteiro(c, "CodigoNaturezaCarga", ncm);
  SeDecimal(c, "PesoCarga", peso);
  SeInteiro(c, "CodigoTipoCarga", std::stoi(TipoCargaToStr(tipo)));
  return c;
}

rtl::TJson PagamentoCiotWAntt(const TPagamentoCollectionItem& p) {
  rtl::TJson o = rtl::TJson::Object();
  o.Set("TipoPagamento", TipoPagamentoAgencia(p));
  const std::string banco = Digitos(p.InformacoesBancarias.InstituicaoBancaria);
  SeInteiro(o, "CodigoInstituicaoFinanceira", banco.empty() ? 0 : std::stoll(banco.substr(0, 18)));
  SeTexto(o, "NumeroAgencia", p.InformacoesBancarias.Agencia);
  SeTexto(o, "NumeroConta", p.InformacoesBancarias.Conta);
  SeTexto(o, "ChavePix", p.ValorChavePix);
  o.Set("CpfCnpjCreditado", Digitos(p.CpfCnpjCreditado));
  SeTexto(o, "CodigoPagamento", p.CodigoPagamento);
  SeTexto(o, "IdentificadorPix", p.IdentificadorPix);
  const bool prazo = APrazo(p.IndicadorPagamento);
  o.Set("IndPagamento", prazo ? 1 : 0);
  if (prazo) {
    o.Set("NumeroParcela", p.NumeroParcela);
    o.Set("DataVencimento", DataCiotWAntt(p.DataDeLiberacao));
    o.Set("ValorParcela", p.Valor);
  }
  return o;
}

void Transportador(rtl::TJson& o, const TConsultarTransportador& t) {
  o.Set("CpfCnpjInteressado", Digitos(t.CpfCnpjInteressado));
  o.Set("CpfCnpjTransportador", Digitos(t.CpfCnpjTransportador));
  o.Set("RNTRCTransportador", Rntrc(t.RNTRCTransportador));
}

}  // namespace

bool TCIOTW_ANTT::GerarXml() {
  Limpar();
  if (ciot_ == nullptr) return true;
  TCIOT& c = *ciot_;
  rtl::TJson o = rtl::TJson::Object();
  bool construido = true;
  switch (c.Integradora.Operacao) {
    case opAdicionar: {
      const TAdicionarOperacao& a = c.AdicionarOperacao;
      const int tipo = TipoOperacao(a.TipoViagem);
      if (tipo == 0)
        gerador_.wAlerta("", "TipoOperacao",
                         "Tipo de viagem inválido para a integradora ANTT. Utilize Padrao, "
                         "Fracionado ou TAC_Agregado.",
                         "Tipo de Operação");
      o.Set("IdOperacaoTransporte", a.IdOperacaoCliente);
      o.Set("TipoOperacao", tipo);
      o.Set("CpfCnpjContratado", Digitos(a.Contratado.CpfOuCnpj));
      o.Set("RNTRCContratado", Rntrc(a.Contratado.RNTRC));
      o.Set("CpfCnpjContratante", Digitos(a.Contratante.CpfOuCnpj));
      SeTexto(o, "RNTRCContratante", Rntrc(a.Contratante.RNTRC));
      SeTexto(o, "CpfCnpjDestinatario", Digitos(a.Destinatario.CpfOuCnpj));
      o.Set("ValorFrete", a.ValorFrete);
      o.Set("DataDeclaracao", DataHora(a.DataDeclaracao));
      o.Set("IndContingencia", a.IndContingencia);
      SeTexto(o, "JustificativaContingencia", a.JustificativaContingencia);
      if (tipo != 3) SeTexto(o, "DataInicioViagem", DataCiotWAntt(a.DataInicioViagem));
      SeTexto(o, "DataFimViagem", DataCiotWAntt(a.DataFimViagem));
      rtl::TJson veiculos = rtl::TJson::Array();
      for (const TVeiculoCollectionItem& v : a.Veiculos) {
        rtl::TJson j = rtl::TJson::Object();
        j.Set("Placa", v.Placa());
        SeTexto(j, "RNTRC", Rntrc(v.RNTRC));
        SeInteiro(j, "NumeroEixos", v.NumeroEixos);
        veiculos.Add(j);
      }
      o.Set("Veiculos", veiculos);
      if (tipo != 3 && a.Viagens.Count() > 0) {
        rtl::TJson od = rtl::TJson::Array();
        for (const TViagemCollectionItem& v : a.Viagens) od.Add(OrigemDestino(v, true, false));
        o.Set("OrigemDestino", od);
      }
      if (tipo != 3) {
        rtl::TJson carga = DadosCarga(a.CodigoNCMNaturezaCarga, a.PesoCarga, a.CodigoTipoCarga);
        if (tipo == 2 && a.ContratantesCargaFracionada.Count() > 0) {
          rtl::TJson lista = rtl::TJson::Array();
          for (const TPessoa& p : a.ContratantesCargaFracionada) lista.Add(Digitos(p.CpfOuCnpj));
          carga.Set("ContratantesCargaFrac", lista);
        }
        o.Set("DadosCarga", carga);
      }
      if (a.Pagamentos.Count() > 0) {
        rtl::TJson pagamentos = rtl::TJson::Array();
        for (const TPagamentoCollectionItem& p : a.Pagamentos) pagamentos.Add(PagamentoCiotWAntt(p));
        o.Set("InfPagamento", pagamentos);
      }
      if (tipo == 1) {
        rtl::TJson ind = rtl::TJson::Object();
        ind.Set("IndAltoDesempenho", a.AltoDesempenho);
        ind.Set("IndRetornoVazio", a.RetornoVazio);
        ind.Set("ComposicaoVeicular", a.ComposicaoVeicular);
        o.Set("InfIndicadoresOperacionais", ind);
      }
      break;
    }
    case opObterCodigoIOT:
    case opConsultarCIOTGerado:
      o.Set("CodigoIdentificacaoOperacao",
            c.ObterCodigoOperacaoTransporte.CodigoIdentificacaoOperacao);
      SeInteiro(o, "AnoDeclaracao", c.ObterCodigoOperacaoTransporte.AnoDeclaracao);
      break;
    case opRetificar: {
      const TRetificarOperacao& r = c.RetificarOperacao;
      o.Set("CodigoIdentificacaoOperacao", r.CodigoIdentificacaoOperacao);
      SeDecimal(o, "ValorFrete", r.ValorFrete);
      SeTexto(o, "DataFimViagem", DataCiotWAntt(r.DataFimViagem));
      if (r.CodigoMunicipioOrigem > 0 || !r.CepOrigem.empty() || r.CodigoMunicipioDestino > 0 ||
          !r.CepDestino.empty()) {
        rtl::TJson od = rtl::TJson::Object();
        rtl::TJson origem = rtl::TJson::Object();
        SeInteiro(origem, "CodigoMunicipioOrigem", r.CodigoMunicipioOrigem);
        SeTexto(origem, "CepOrigem", Digitos(r.CepOrigem));
        od.Set("Origem", origem);
        rtl::TJson destino = rtl::TJson::Object();
        SeInteiro(destino, "CodigoMunicipioDestino", r.CodigoMunicipioDestino);
        SeTexto(destino, "CepDestino", Digitos(r.CepDestino));
        od.Set("Destino", destino);
        rtl::TJson lista = rtl::TJson::Array();
        lista.Add(od);
        o.Set("OrigemDestino", lista);
      }
      if (r.CodigoNCMNaturezaCarga >= 1 || r.PesoCarga > 0)
        o.Set("DadosCarga", DadosCarga(r.CodigoNCMNaturezaCarga, r.PesoCarga, r.CodigoTipoCarga));
      break;
    }
    case opCancelar:
      o.Set("CodigoIdentificacaoOperacao", c.CancelarOperacao.CodigoIdentificacaoOperacao);
      o.Set("MotivoCancelamento", c.CancelarOperacao.Motivo);
      break;
    case opEncerrar: {
      const TEncerrarOperacao& e = c.EncerrarOperacao;
      o.Set("CodigoIdentificacaoOperacao", e.CodigoIdentificacaoOperacao);
      if (e.Viagens.Count() > 0) {
        rtl::TJson od = rtl::TJson::Array();
        for (const TViagemCollectionItem& v : e.Viagens) od.Add(OrigemDestino(v, true, true));
        o.Set("OrigemDestino", od);
      }
      if (e.PesoCarga > 0) {
        rtl::TJson carga = rtl::TJson::Object();
        carga.Set("PesoTotalCarga", e.PesoCarga);
        o.Set("DadosCarga", carga);
      }
      break;
    }
    case opConsultarFrota: {
      Transportador(o, c.ConsultarTransportador);
      rtl::TJson placas = rtl::TJson::Array();
      for (const TVeiculoCollectionItem& v : c.ConsultarTransportador.Placas) placas.Add(v.Placa());
      o.Set("Placas", placas);
      break;
    }
    case opConsultarSituacaoTransportador:
      Transportador(o, c.ConsultarTransportador);
      break;
    case opConsultarExcecao:
      o.Set("CPFCNPJTransportador", Digitos(c.ConsultarTransportador.CpfCnpjTransportador));
      break;
    default:
      construido = false;
      gerador_.wAlerta("", "Operacao", "Operação não disponível para a integradora ANTT.",
                       "Operação");
      break;
  }
  if (construido) gerador_.SetArquivoFormatoXML(o.Dump());
  return gerador_.ListaDeAlertas().Count() == 0;
}

}  // namespace ciot
