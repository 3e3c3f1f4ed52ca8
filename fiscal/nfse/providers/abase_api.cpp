#include "fiscal/nfse/providers/abase_api.h"

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/api_propria_internal.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr api::TNomesMensagem kMensagensABase{"Codigo", "Descricao", "Correcao"};

// The services the vendor's parameters may send to the national API, by their INI names.
const char* NomeServicoNacional(TMetodo metodo) {
  switch (metodo) {
    case tmConsultarNFSePorRps: return "ConsultarNFSeRps";
    case tmConsultarNFSePorChave: return "ConsultarNFSePorChave";
    case tmEnviarEvento: return "EnviarEvento";
    case tmConsultarEvento: return "ConsultarEvento";
    case tmConsultarDFe: return "ConsultarDFe";
    case tmConsultarParam: return "ConsultarParam";
    case tmObterDANFSE: return "ObterDANFSE";
    default: return nullptr;
  }
}

}  // namespace

// ---- Client ---------------------------------------------------------------------------------

TRUViNFSeXWebserviceABaseAPIPropria::TRUViNFSeXWebserviceABaseAPIPropria(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url, const std::string& method,
    const std::string& mimeType, bool comApiKey)
    : TRUViNFSeXWebservicePadraoNacional(owner, metodo, url, method, mimeType),
      comApiKey_(comApiKey) {}

std::string TRUViNFSeXWebserviceABaseAPIPropria::ConsultarLote(const std::string&,
                                                               const std::string& aMSG) {
  return Enviar(aMSG);
}

void TRUViNFSeXWebserviceABaseAPIPropria::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  // The vendor's key is for the vendor: a request redirected to the national API goes
  // without it.
  if (comApiKey_)
    headers.AddHeader("ApiKey", Owner().Configuracoes().Geral().Emitente().WSChaveAcesso);
}

std::string TRUViNFSeXWebserviceABaseAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  std::string t = dfe::NormalizarQuebrasLinha(aXML);
  t = DecodificarEntidadesXml(t);
  t = dfe::RemoverEspacosEntreTags(t);
  t = RemoverDeclaracaoXML(t);
  t = dfe::RemoverPrefixosPadrao(t);
  if (rtl::StartsStr("<Erro>", t)) {
    const std::string texto = ObterConteudoTag(t, "Erro", false, false);
    t = "<a><Erros><Erro><Codigo></Codigo><Descricao>" + EscaparValorXml(texto) +
        "</Descricao></Erro></Erros></a>";
  }
  return t;
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderABaseAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ConsultaLote = true;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  g.ServicosDisponibilizados.EnviarEvento = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.Autenticacao.RequerChaveAcesso = true;
  ConfigSchemas().EnviarEvento = "pedRegEvento_v1.01.xsd";
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderABaseAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ABaseAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderABaseAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ABaseAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

bool TRUViNFSeProviderABaseAPIPropria::NoPadraoNacional(TMetodo metodo) {
  const char* servico = NomeServicoNacional(metodo);
  if (servico == nullptr) return false;
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const std::string params = conf.Geral().PIniParams().ReadString(
      std::to_string(conf.Geral().CodigoMunicipio()), "Params", "");
  if (params.find('*') != std::string::npos) return false;
  const TRUViNFSeXConfigParams& p =
      ConfigGeral().Params;
  return p.ParamTemValor("ServicosPadraoNacional", servico) &&
         !p.ParamTemValor("ServicosAPIPropria", servico);
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderABaseAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  // The national checks and exceptions for a missing address.
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  const bool xml = metodo == tmGerar || metodo == tmEnviarEvento;
  return std::make_unique<TRUViNFSeXWebserviceABaseAPIPropria>(
      Owner(), metodo, url + Path(), Method(),
      xml ? "application/xml; charset=utf-8" : "application/json", !NoPadraoNacional(metodo));
}

std::string TRUViNFSeProviderABaseAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                             TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  SetPath(metodo == tmGerar ? "/recepcionardps" : "/CancelarNfse");
  SetMethod("POST");
  return SubstituirQuebraDeLinha(msg, "");
}

void TRUViNFSeProviderABaseAPIPropria::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                           TNFSeWebserviceResponse& r,
                                                           const std::string&,
                                                           const std::string&) {
  api::LerListaMensagens(raiz, r, "Erros", "Erro", kMensagensABase);
  api::LerListaAlertas(raiz, r, "Erros", "Erro", kMensagensABase);
}

void TRUViNFSeProviderABaseAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "Erros", "Erro");
    r.Data = api::DataHora(&raiz, "DataHoraRecebimento");
    r.Protocolo = api::Texto(&raiz, "Protocolo");
  });
}

void TRUViNFSeProviderABaseAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return api::Erro(r, "X101", "Número do Protocolo não informado.");
  // The protocol becomes one path segment.
  SetPath("/consultarlotedps/" + CodificarParteUrl(r.Protocolo));
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

void TRUViNFSeProviderABaseAPIPropria::TratarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "Erros", "Erro");
    r.Data = api::DataHora(&raiz, "DataHoraRecebimento");
    r.Situacao = api::Texto(&raiz, "Situacao");
  });
}

void TRUViNFSeProviderABaseAPIPropria::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return api::Erro(r, "X102", "Número do RPS/DPS não informado.");
  SetPath("/consultarnfsedps/" + CodificarParteUrl(r.NumeroRps));
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

void TRUViNFSeProviderABaseAPIPropria::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "Erros", "Erro");
    r.Data = api::DataHora(&raiz, "DataHoraRecebimento");
    r.Situacao = api::Texto(&raiz, "StatusProcessamento");
    r.idNota = api::Texto(&raiz, "ChaveAcesso");
    const dfe::TRUViXmlNode* nfse = api::Filho(&raiz, "NFSe");
    if (nfse == nullptr) return;
    const std::string documento = nfse->OuterXml();
    const dfe::TRUViXmlNode* inf = api::Filho(nfse, "infNFSe");
    r.NumeroNota = api::Texto(inf, "nNFSe");
    r.Data = api::DataHora(inf, "dhProc");
    CarregarNotaRetornada(documento);
    r.ArquivoRetorno = documento;
  });
}

void TRUViNFSeProviderABaseAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  TRUViNFSeProviderPadraoNacional::PrepararEnviarEvento(r);
  SetPath("/CancelarNfse");
  SetMethod("POST");
}

void TRUViNFSeProviderABaseAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  if (r.ArquivoRetorno.find("<CancelarNfseResponse>") == std::string::npos)
    return TRUViNFSeProviderPadraoNacional::TratarRetornoEnviarEvento(r);
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    r.Data = api::DataHora(&raiz, "DataHoraRecebimento");
    if (const dfe::TRUViXmlNode* erros = api::Filho(&raiz, "Erros"))
      for (const dfe::TRUViXmlNode* e : erros->Childrens().FindAllAnyNs("Erro"))
        api::Erro(r, api::Texto(e, "Codigo"), api::Texto(e, "Descricao"), api::Texto(e, "Correcao"));
    r.Sucesso = r.Erros.Count() == 0;
  });
}

}  // namespace nfse
