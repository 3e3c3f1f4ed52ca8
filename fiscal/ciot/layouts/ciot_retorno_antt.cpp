// The agency's JSON answer: the outcome in Codigo ("110" or "111" is success), Mensagem and
// Protocolo, and the data of the operation the answer belongs to.
#include <string>

#include "fiscal/ciot/layouts/ciot_retorno.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace ciot {

namespace {

// An ISO date-time as written (0 when absent); a text that is no date ends the reading.
rtl::TDateTime DataIso(const rtl::TJson& o, const char* chave) {
  const std::string t = o.GetString(chave);
  if (t.empty()) return 0;
  rtl::TDateTime dt = 0;
  if (!rtl::TryISO8601ToDate(t, dt))
    throw rtl::EConvertError("'" + t + "' is not a valid ISO8601 date");
  return dt;
}

void TransportadorCiotRetornoAntt(const rtl::TJson& o, TGravarProprietario& p) {
  p.CNPJ = o.GetString("CpfCnpjTransportador");
  p.RNTRC = o.GetString("RNTRCTransportador");
  p.RazaoSocial = o.GetString("NomeRazaoSocialTransportador");
  p.RNTRCAtivo = o.GetBoolean("RNTRCAtivo");
  const std::string tipo = o.GetString("TipoTransportador");
  if (!tipo.empty()) p.Tipo = StrToTipoProprietario(tipo);
  p.TACouEquiparado = o.GetBoolean("EquiparadoTAC");
}

}  // namespace

bool TRetornoEnvio::LerRetorno_ANTT() {
  const std::string texto = leitor_.Arquivo();
  if (rtl::Trim(texto).empty()) return false;
  TRetEnvio& r = retEnvio_;
  try {
    const rtl::TJson o = rtl::TJson::Parse(texto);
    if (!o.IsObject()) return false;
    r.Codigo = LerValorJSONComoTexto(o, "Codigo");
    r.Mensagem = LerValorJSONComoTexto(o, "Mensagem");
    r.Protocolo = o.GetString("Protocolo");
    r.ProtocoloServico = r.Protocolo;
    r.Sucesso = r.Codigo == "110" || r.Codigo == "111" ? "true" : "false";
    switch (Operacao) {
      case opAdicionar:
      case opObterCodigoIOT:
      case opConsultarCIOTGerado:
      case opRetificar:
      case opCancelar:
      case opEncerrar:
        r.CodigoIdentificacaoOperacao = o.GetString("CodigoIdentificacaoOperacao");
        break;
      default:
        break;
    }
    switch (Operacao) {
      case opAdicionar:
        if (r.CodigoIdentificacaoOperacao.empty())
          r.CodigoIdentificacaoOperacao = o.GetString("IdOperacaoTransporte");
        r.CodigoVerificador = o.GetString("CodigoVerificador");
        r.AvisoTransportador = o.GetString("AvisoTransportador");
        break;
      case opRetificar:
        r.DataRetificacao = DataIso(o, "DataRetificacao");
        break;
      case opCancelar:
        r.DataCancelamento = DataIso(o, "DataCancelamento");
        r.ProtocoloCancelamento = r.Protocolo;
        break;
      case opEncerrar:
        r.DataEncerramento = DataIso(o, "DataEncerramento");
        r.ProtocoloEncerramento = r.Protocolo;
        break;
      case opConsultarSituacaoTransportador:
        TransportadorCiotRetornoAntt(o, r.Proprietario);
        break;
      case opConsultarFrota: {
        TransportadorCiotRetornoAntt(o, r.Proprietario);
        const rtl::TJson frota = o["Frota"];
        for (int i = 0; i < frota.Count(); ++i) {
          const rtl::TJson v = frota[static_cast<std::size_t>(i)];
          TVeiculoCollectionItem& item = r.Veiculos.New();
          item.SetPlaca(v.GetString("PlacaVeiculo"));
          item.SituacaoVeiculo = v.GetBoolean("SituacaoVeiculoFrotaTransportador");
        }
        break;
      }
      case opConsultarExcecao: {
        const rtl::TJson retorno = o["Retorno"];
        if (retorno.IsObject()) {
          r.Proprietario.CNPJ = retorno.GetString("CpfCnpjTransportador");
          r.Excecao = retorno.GetBoolean("Flag");
        }
        break;
      }
      default:
        break;
    }
  } catch (const rtl::Exception&) {
    return false;  // not JSON, or a value that does not convert
  }
  return true;
}

}  // namespace ciot
