#include "fiscal/nfse/providers/dbseller_api.h"

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/api_propria_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr api::TNomesMensagem kMensagensDBSeller{"Codigo", "Mensagem", "Correcao"};

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_DBSellerAPIPropria::GerarXml() {
  DefinirOpcoes();
  CarregarTabServicos();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(GerarGrupoNFSe());
  return true;
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceDBSellerAPIPropria::Namespace() const {
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  return "xmlns:e=\"" + BaseURL() + "/webservice/index/" + (producao ? "producao" : "homologacao") +
         "\"";
}

std::string TRUViNFSeXWebserviceDBSellerAPIPropria::Operacao(const std::string& operacao,
                                                             const std::string& resposta,
                                                             const std::string& aMSG) {
  return Executar("", "<e:" + operacao + "><xml>" + api::CData(aMSG) + "</xml></e:" + operacao + ">",
                  TListaTextos{"return", resposta}, TListaTextos{Namespace()});
}

std::string TRUViNFSeXWebserviceDBSellerAPIPropria::Recepcionar(const std::string&,
                                                                const std::string& aMSG) {
  const std::string msg = api::SemDeclaracoes(aMSG);
  SetMsgOrig(msg);
  return Operacao("RecepcionarLoteRps", "EnviarLoteRpsResposta", msg);
}

#define QV_DBSELLER_OPERACAO(Metodo, Operacao_, Resposta)                                  \
  std::string TRUViNFSeXWebserviceDBSellerAPIPropria::Metodo(const std::string&,         \
                                                             const std::string& aMSG) {  \
    SetMsgOrig(aMSG);                                                                     \
    return Operacao(Operacao_, Resposta, aMSG);                                           \
  }
QV_DBSELLER_OPERACAO(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta")
QV_DBSELLER_OPERACAO(ConsultarSituacao, "ConsultarSituacaoLoteRps",
                     "ConsultarSituacaoLoteRpsResposta")
QV_DBSELLER_OPERACAO(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta")
QV_DBSELLER_OPERACAO(ConsultarNFSe, "ConsultarNfse", "ConsultarNfseResposta")
QV_DBSELLER_OPERACAO(Cancelar, "CancelarNfse", "CancelarNfseResposta")
#undef QV_DBSELLER_OPERACAO

std::string TRUViNFSeXWebserviceDBSellerAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  std::string t = TRUViNFSeXWebserviceMisto1::TratarXmlRetornado(aXML);
  if (MimeType() == "application/json") return t;
  t = DecodificarEntidades(t);
  t = RemoverDeclaracaoXML(t);
  return dfe::RemoverPrefixosPadrao(t);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderDBSellerAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Layout = loPadraoNacional;
  g.QuebradeLinha = "|";
  g.ConsultaLote = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  TRUViNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarUnitario = sd.EnviarEvento = sd.ConsultarNfseChave = sd.ConsultarRps =
      sd.ConsultarEvento = sd.ConsultarDFe = sd.ConsultarParam = sd.ObterDANFSE = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.DocElemento = "NFSe";
  m.XmlRps.InfElemento = "infNFSe";
  ConfigAssinar().RpsGerarNFSe = false;
  ConfigAssinar().EnviarEvento = false;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderDBSellerAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_DBSellerAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderDBSellerAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_DBSellerAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

bool TRUViNFSeProviderDBSellerAPIPropria::ServicoNacional(TMetodo metodo) {
  switch (metodo) {
    case tmConsultarEvento:
    case tmConsultarDFe:
    case tmConsultarParam:
    case tmConsultarNFSePorChave:
    case tmObterDANFSE: return true;
    default: return false;
  }
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDBSellerAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  return std::make_unique<TRUViNFSeXWebserviceDBSellerAPIPropria>(
      Owner(), metodo, url + Path(), Method(),
      ServicoNacional(metodo) ? "application/json" : "text/xml");
}

std::string TRUViNFSeProviderDBSellerAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                                TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  return SubstituirQuebraDeLinha(msg, "");
}

void TRUViNFSeProviderDBSellerAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (!ValidarQuantidade(r)) return;
  const std::string lote = GerarListaDps(r, false, nullptr);
  if (r.Erros.Count() == 0) r.ArquivoEnvio = lote;
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderDBSellerAPIPropria::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                              TNFSeWebserviceResponse& r,
                                                              const std::string& elementoLista,
                                                              const std::string& elementoMensagem) {
  const bool lista = api::LerListaMensagens(raiz, r, elementoLista.c_str(),
                                            elementoMensagem.c_str(), kMensagensDBSeller);
  if (!lista && SoErroWebServiceSemLista()) {
    const dfe::TRUViXmlNode* e =
        raiz != nullptr && raiz->LocalName() == "ErroWebServiceResposta"
            ? raiz
            : api::Filho(raiz, "ErroWebServiceResposta");
    const std::string texto = api::Texto(e, "MensagemErro");
    if (!texto.empty()) api::Erro(r, api::Texto(e, "CodigoErro"), texto);
    return;
  }
  if (api::LerListaAlertas(raiz, r, "ListaMensagemAlertaRetorno", elementoMensagem.c_str(),
                           kMensagensDBSeller))
    return;
  const std::string texto = api::Texto(raiz, "MensagemErro");
  if (!texto.empty()) api::Alerta(r, api::Texto(raiz, "Codigo"), texto, api::Texto(raiz, "Correcao"));
}

void TRUViNFSeProviderDBSellerAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
  });
}

void TRUViNFSeProviderDBSellerAPIPropria::PrepararConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r) {
  if (r.Protocolo.empty()) return api::Erro(r, "X101", "Número do Protocolo não informado.");
  TNFSeParamsResponse p;
  if (!ConfigMsgDados().Prefixo.empty()) p.Prefixo = ConfigMsgDados().Prefixo + ":";
  if (!ConfigMsgDados().PrefixoTS.empty()) p.Prefixo2 = ConfigMsgDados().PrefixoTS + ":";
  GerarMsgDadosConsultaSituacao(r, p);
}

void TRUViNFSeProviderDBSellerAPIPropria::GerarMsgDadosConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r, TNFSeParamsResponse& p) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string& x = p.Prefixo;
  const std::string& y = p.Prefixo2;
  r.ArquivoEnvio = "<" + x + "ConsultarSituacaoLoteRpsEnvio><" + x + "Prestador><" + y + "Cnpj>" +
                   rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ)) + "</" + y + "Cnpj>" +
                   MontarTagInscricaoMunicipal(e.InscMun, y) + "</" + x + "Prestador><" + x +
                   "Protocolo>" + EscaparValorXml(r.Protocolo) + "</" + x + "Protocolo></" + x +
                   "ConsultarSituacaoLoteRpsEnvio>";
}

void TRUViNFSeProviderDBSellerAPIPropria::TratarRetornoConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    r.NumeroLote = api::Texto(&raiz, "NumeroLote");
    r.Situacao = api::Texto(&raiz, "Situacao");
    if (!r.Sucesso) r.Situacao = "3";
    bool ok = false;
    r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
  });
}

void TRUViNFSeProviderDBSellerAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  const api::TFormaEvento forma{ConfigWebServices().VersaoAtrib, "1", 27, 9, true, false, true,
                                true};
  if (!api::GerarEventoNacional(*this, Owner(), r, forma)) return;
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderDBSellerAPIPropria::LerRespostaADN(const dfe::TRUViXmlNode& raiz,
                                                         TNFSeWebserviceResponse& r) {
  const dfe::TRUViXmlNode* adn = api::Filho(api::Filho(&raiz, "respostaADN"), "RespostaADN");
  if (adn == nullptr) return;
  try {
    const rtl::TJson j = rtl::TJson::Parse(api::Texto(adn, "resposta"));
    rtl::TDateTime d = 0;
    r.Data = rtl::TryISO8601ToDate(j.GetString("DataHoraProcessamento"), d) ? d : 0;
    const rtl::TJson lote = j["Lote"];
    for (int i = 0; i < lote.Count(); ++i)
      r.Link = lote[static_cast<std::size_t>(i)].GetString("ChaveAcesso");
  } catch (const rtl::Exception& e) {
    api::Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderDBSellerAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    if (const dfe::TRUViXmlNode* c =
            api::Filho(api::Filho(&raiz, "outputXML"), "CancelarNfseResposta")) {
      LerMensagensRetorno(c, r, "ListaMensagemRetorno", "MensagemRetorno");
      r.Data = api::DataHora(c, "dhRecebimento");
      r.Protocolo = api::Texto(c, "protocolo");
      r.Situacao = api::Texto(c, "status");
    }
    LerRespostaADN(raiz, r);
  });
}

}  // namespace nfse
