#include "fiscal/nfse/providers/hm2_abrasf.h"

#include "fiscal/core/dfe_http.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using abrasf::AdicionarAlerta;
using abrasf::AdicionarErro;

// `"` + the value JSON-escaped + `"`.
std::string TextoJson(const std::string& valor) { return "\"" + EscaparJson(valor) + "\""; }

class TClienteHM2 : public TRUViNFSeXWebserviceRest {
public:
  TClienteHM2(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceRest(owner, metodo, url, "POST", "application/json") {}

  std::string Recepcionar(const std::string&, const std::string& aMSG) override {
    return Enviar(aMSG);
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& aMSG) override {
    return Enviar(aMSG);
  }
  std::string ConsultarNFSeServicoPrestado(const std::string&, const std::string& aMSG) override {
    return Enviar(aMSG);
  }
  std::string ConsultarNFSeServicoTomado(const std::string&, const std::string& aMSG) override {
    return Enviar(aMSG);
  }
  std::string Cancelar(const std::string&, const std::string& aMSG) override {
    return Enviar(aMSG);
  }

protected:
  // "Basic " + Base64 of the 8-bit "user:password", only with UseAuthorizationHeader.
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override {
    if (!Owner().Provider()->GetConfigGeral().UseAuthorizationHeader) return;
    const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
    headers.AddHeader("Authorization",
                      "Basic " + rtl::EncodeBase64(rtl::Utf8ToCp1252(e.WSUser + ":" + e.WSSenha)));
  }

  std::string TratarXmlRetornado(const std::string& aXML) override {
    // Text in UTF-8; only an XML answer gets the UTF-8 declaration.
    std::string s = TRUViNFSeXWebserviceRest::TratarXmlRetornado(aXML);
    if (rtl::Trim(s).starts_with('<'))
      s = ConverterXMLParaUTF8(s);
    else if (!rtl::IsValidUTF8(s))
      s = rtl::Cp1252ToUtf8(s);
    if (s.find("%PDF-") != std::string::npos) return s;
    const std::string t = rtl::Trim(s);
    if (!t.empty() && ((t.front() == '{' && t.back() == '}') ||
                       (t.front() == '[' && t.back() == ']')))
      return s;
    rtl::TJson erro = rtl::TJson::Object();
    erro.Set("mensagem", "").Set("codigo", "E9999").Set("descricao", s).Set("complemento", "");
    rtl::TJson erros = rtl::TJson::Array();
    erros.Add(erro);
    rtl::TJson j = rtl::TJson::Object();
    j.Set("tipoAmbiente", "").Set("versaoAplicativo", "").Set("dataHoraProcessamento", "");
    j.Set("idDps", "").Set("chaveAcesso", "").Set("nfseXmlGZipB64", "").Set("erros", erros);
    return j.Dump();
  }

private:
  std::string Enviar(const std::string& aMSG) {
    SetMsgOrig(aMSG);
    return Executar("", aMSG, {}, {});
  }
};

}  // namespace

void TNFSeW_HM2203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrCodigoNBS = -1;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
  NrOcorrCodigoPaisTomador = 0;
}

TNoXml TNFSeW_HM2203::GerarServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarServico();
  const TDadosServico& s = NFSe().Servico;
  const TtribMun& t = s.Valores.tribMun;
  Campo(*e, dfe::tcStr, "#1", "cTribNac", 6, 6, 1, s.CodigoTributacaoNacional);
  Campo(*e, dfe::tcStr, "#1", "cNBS", 9, 9, 0, s.CodigoNBS);
  Campo(*e, dfe::tcStr, "#1", "tribISSQN", 1, 1, 1, tribISSQNToStr(t.tribISSQN));
  if (t.tribISSQN == tiImunidade)
    Campo(*e, dfe::tcStr, "#1", "tpImunidade", 1, 1, 0, tpImunidadeToStr(t.tpImunidade));
  return e;
}

void TNFSeR_HM2203::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerServico(no);
  const dfe::TRUViXmlNode* s = abrasf::Filho(no, "Servico");
  if (s == nullptr) return;
  TDadosServico& d = NFSe().Servico;
  d.CodigoTributacaoNacional = abrasf::Texto(s, "cTribNac");
  d.CodigoNBS = abrasf::Texto(s, "cNBS");
  bool ok = false;
  d.Valores.tribMun.tribISSQN = StrTotribISSQN(ok, abrasf::Texto(s, "tribISSQN"));
  d.Valores.tribMun.tpImunidade = StrTotpImunidade(ok, abrasf::Texto(s, "tpImunidade"));
}

void TRUViNFSeProviderHM2203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meLoteAssincrono;
  g.FormatoArqRetorno = g.FormatoArqRetornoSoap = tfaJson;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigWebServices().AtribVerLote = "versao";
  DefinirTodosNameSpaces(kABRASFv2Namespace);
  ConfigAssinar().Rps = true;
  DefinirTodosSchemas("nfse.xsd");
  ConfigSchemas().Validar = false;
}

void TRUViNFSeProviderHM2203::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if (metodo != tmRecepcionar) return;
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
  r.ArquivoEnvio = "{\"xml\": " + TextoJson(r.ArquivoEnvio) + "}";
}

void TRUViNFSeProviderHM2203::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  r.ArquivoEnvio = "{\"numeroRPS\": " + TextoJson(r.NumeroRps) + "}";
}

void TRUViNFSeProviderHM2203::PrepararServicos(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.CodServ.empty()) return AdicionarErro(r, "X123", "Código do Serviço não informado.");
  r.ArquivoEnvio = "{\"itemlistaservico\": " + TextoJson(i.CodServ) + ", \"datainicial\": " +
                   TextoJson(rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                   ", \"datafinal\": " +
                   TextoJson(rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)) + "}";
}

void TRUViNFSeProviderHM2203::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
  PrepararServicos(r);
}

void TRUViNFSeProviderHM2203::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  PrepararServicos(r);
}

void TRUViNFSeProviderHM2203::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  if (c.CodCancelamento.empty())
    return AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
  r.ArquivoEnvio = "{\"numeronotacancelamento\": " + TextoJson(c.NumeroNFSe) +
                   ", \"motivocancelamento\": " + TextoJson(c.MotCancelamento) +
                   ", \"descricaocancelamento\": " + TextoJson(c.CodCancelamento) + "}";
}

void TRUViNFSeProviderHM2203::LerMensagensRetornoJson(const rtl::TJson& json,
                                                     TNFSeWebserviceResponse& r,
                                                     const std::string& erros) {
  const auto lerItem = [&r](const rtl::TJson& m, bool erro) {
    const auto adicionar = [&](const std::string& c, const std::string& d) {
      if (erro) AdicionarErro(r, c, d, m.GetString("complemento"));
      else AdicionarAlerta(r, c, d, m.GetString("complemento"));
    };
    const std::string codigo = m.GetString("código");
    const std::string descricao = m.GetString("descrição");
    if (!codigo.empty() || !descricao.empty()) return adicionar(codigo, descricao);
    if (!m.GetString("codigo").empty()) adicionar(m.GetString("codigo"), m.GetString("descricao"));
  };
  const auto lerLista = [&](const std::string& nome, bool erro) {
    const rtl::TJson l = json[nome];
    if (l.IsArray()) {
      for (int i = 0; i < l.Count(); ++i) lerItem(l[static_cast<std::size_t>(i)], erro);
    } else if (l.IsObject()) {
      lerItem(l, erro);
    }
  };
  for (const std::string& nome : {erros, std::string("erros"), std::string("erro")})
    lerLista(nome, true);
  for (const char* nome : {"Alertas", "alertas"}) lerLista(nome, false);
}

void TRUViNFSeProviderHM2203::LerRespostaJson(TNFSeWebserviceResponse& r) {
  if (r.ArquivoRetorno.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  try {
    const rtl::TJson json = rtl::TJson::Parse(r.ArquivoRetorno);
    LerMensagensRetornoJson(json, r, "Erros");
    r.Sucesso = r.Erros.Count() == 0;
    const std::string data = json.GetString("dataHoraProcessamento");
    r.Data = data.empty() ? 0 : rtl::ISO8601ToDate(data, false);
    r.idNota = json.GetString("idDPS");
    if (r.idNota.empty()) r.idNota = json.GetString("idDps");
    r.Link = json.GetString("chaveAcesso");
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderHM2203::TratarRetornoEmitir(TNFSeEmiteResponse& r) { LerRespostaJson(r); }
void TRUViNFSeProviderHM2203::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRespostaJson(r);
}
void TRUViNFSeProviderHM2203::TratarRetornoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r) {
  LerRespostaJson(r);
}
void TRUViNFSeProviderHM2203::TratarRetornoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r) {
  LerRespostaJson(r);
}
void TRUViNFSeProviderHM2203::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaJson(r);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderHM2203, TNFSeW_HM2203, TNFSeR_HM2203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderHM2203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TClienteHM2>(Owner(), metodo, URLObrigatoria(metodo) + "?sys=TRB");
}

}  // namespace nfse
