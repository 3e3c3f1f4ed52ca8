#include "fiscal/nfse/providers/ipm_abrasf.h"

#include <functional>

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/ipm_proprio.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

std::string ListaMensagemIPM204(const std::string& codigo, const std::string& mensagem) {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + EscaparValorXml(codigo) +
         "</Codigo><Mensagem>" + EscaparValorXml(mensagem) +
         "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno>";
}

}  // namespace

// ---- Writer and reader ---------------------------------------------------------------------

void TNFSeW_IPM204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
  NrOcorrtpOper = 0;
  NrOcorrindDest = -1;
  GerarDest = false;
  GerargReeRepRes = false;
}

bool TNFSeW_IPM204::GerarXml() {
  if (VersaoNFSe == ve204) {
    NrOcorrCodTribMun_1 = 0;
    NrOcorrDiscriminacao_1 = 0;
    NrOcorrCodigoMunic_1 = 0;
    NrOcorrCodTribMun_2 = -1;
    NrOcorrDiscriminacao_2 = -1;
    NrOcorrCodigoMunic_2 = -1;
  }
  TNFSeW_ABRASFv2::GerarXml();
  const TIBSCBSDPS& g = NFSe().IBSCBS;
  if (!g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
      !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != dfe::cstNenhum)
    Anexar(*Document().Root(), GerarIBSCBS(g));
  return true;
}

TNoXml TNFSeW_IPM204::GerarIBSCBS(const TIBSCBSDPS& ibscbs) {
  TNoXml e = TNFSeW_ABRASFv2::GerarIBSCBS(ibscbs);
  if (e == nullptr) return e;
  if (dfe::TRUViXmlNode* ind = e->Childrens().FindAnyNs("indFinal"))
    ind->SetText(ibscbs.indFinal == ifSim ? "1" : "2");
  return e;
}

TNoXml TNFSeW_IPM204::GerarServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarServico();
  const TIBSCBSNfse& g = NFSe().infNFSe.IBSCBS;
  if (e != nullptr && (g.pRedutor > 0 || g.valores.vBC > 0 || g.cLocalidadeIncid != 0))
    GerarIBSCBSNFSeIPM(*this, *e, g);
  return e;
}

std::string TNFSeR_IPM204::NormatizarXml(const std::string& xml) {
  return rtl::Trim(rtl::StringReplace(TNFSeR_ABRASFv2::NormatizarXml(xml), "&amp;#13;", "\r\n",
                                      rtl::rfReplaceAll));
}

bool TNFSeR_IPM204::LerXmlNfse(const dfe::TRUViXmlNode& raiz) {
  const dfe::TRUViXmlNode* nfse = Filho(Filho(&raiz, "item"), "Nfse");
  if (nfse == nullptr) return TNFSeR_ABRASFv2::LerXmlNfse(raiz);
  LerInfNfse(nfse);
  LerNfseCancelamento(Filho(&raiz, "NfseCancelamento"));
  LerNfseSubstituicao(&raiz);
  LerCampoLink();
  return true;
}

std::string SemItemIPM204(const std::string& xml, std::string* link) {
  if (xml.find("item") == std::string::npos && xml.find("LinkAutenticidade") == std::string::npos)
    return xml;
  dfe::TRUViXmlDocument doc;
  try {
    doc.LoadFromXml(xml);
  } catch (const rtl::Exception&) {
    return xml;  // the reader reports what does not parse
  }
  dfe::TRUViXmlNode* raiz = doc.Root();
  if (raiz == nullptr) return xml;
  dfe::TRUViXmlNode* lista = raiz->Childrens().FindAnyNs("ListaNfse");
  if (lista == nullptr) return xml;
  bool mudou = false;
  for (dfe::TRUViXmlNode* comp : lista->Childrens().FindAllAnyNs("CompNfse")) {
    dfe::TRUViXmlNode* item = comp->Childrens().FindAnyNs("item");
    if (item != nullptr && item->Childrens().FindAnyNs("Nfse") != nullptr) {
      const std::string conteudo = item->InnerXml();
      comp->Childrens().Remove(item);
      comp->ImportXml(conteudo);
      mudou = true;
    }
    const dfe::TRUViXmlNode* nfse = comp->Childrens().FindAnyNs("Nfse");
    const dfe::TRUViXmlNode* inf = nfse == nullptr ? nullptr : nfse->Childrens().FindAnyNs("InfNfse");
    const dfe::TRUViXmlNode* l = inf == nullptr ? nullptr : inf->Childrens().FindAnyNs("LinkAutenticidade");
    if (link != nullptr && l != nullptr) *link = rtl::Trim(l->Content());
  }
  return mudou ? raiz->OuterXml() : xml;
}

// ---- Client --------------------------------------------------------------------------------

TRUViNFSeXWebserviceIPM204::TRUViNFSeXWebserviceIPM204(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string& mime,
                                                       std::string nameSpace)
    : TRUViNFSeXWebserviceMisto1(owner, metodo, url, method, mime),
      nameSpace_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceIPM204::ConteudoDoPedido(const std::string& msg,
                                                         const std::string& elemento) {
  const std::string baixo = rtl::LowerCase(msg);
  const std::string nome = rtl::LowerCase(elemento);
  for (std::size_t i = baixo.find('<'); i != std::string::npos; i = baixo.find('<', i + 1)) {
    std::size_t n = i + 1;
    while (n < baixo.size() && baixo[n] != '>' && baixo[n] != ' ' && baixo[n] != '/') ++n;
    std::string tag = baixo.substr(i + 1, n - i - 1);
    const std::size_t dois = tag.find(':');
    const std::string local = dois == std::string::npos ? tag : tag.substr(dois + 1);
    if (local != nome) continue;
    const std::size_t inicio = baixo.find('>', i);
    const std::size_t fim = baixo.rfind("</" + tag + ">");
    if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) return "";
    return msg.substr(inicio + 1, fim - inicio - 1);
  }
  return "";
}

std::string TRUViNFSeXWebserviceIPM204::Chamar(const std::string& aMSG, const std::string& operacao,
                                               const std::string& resposta, bool teste) {
  SetMsgOrig(aMSG);
  std::string conteudo = ConteudoDoPedido(aMSG, operacao);
  if (teste && Owner().Configuracoes().WebServices().AmbienteCodigo() == 2)
    conteudo = "<EnvioTeste>1</EnvioTeste>" + conteudo;
  const std::string corpo = "<net:" + operacao + ">" + conteudo + "</net:" + operacao + ">";
  return Executar(nameSpace_ + "#" + operacao, corpo, {"return", resposta},
                  {"xmlns:net=\"" + nameSpace_ + "\""});
}

std::string TRUViNFSeXWebserviceIPM204::Recepcionar(const std::string&, const std::string& m) {
  return Chamar(m, "EnviarLoteRpsEnvio", "EnviarLoteRpsResposta", true);
}
std::string TRUViNFSeXWebserviceIPM204::RecepcionarSincrono(const std::string&,
                                                            const std::string& m) {
  return Chamar(m, "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta", true);
}
std::string TRUViNFSeXWebserviceIPM204::GerarNFSe(const std::string&, const std::string& m) {
  return Chamar(m, "GerarNfseEnvio", "GerarNfseResposta", true);
}
std::string TRUViNFSeXWebserviceIPM204::ConsultarLote(const std::string&, const std::string& m) {
  return Chamar(m, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta", false);
}
std::string TRUViNFSeXWebserviceIPM204::ConsultarNFSePorRps(const std::string&,
                                                            const std::string& m) {
  return Chamar(m, "ConsultarNfseRpsEnvio", "ConsultarNFSePorRpsResposta", false);
}
std::string TRUViNFSeXWebserviceIPM204::ConsultarNFSePorFaixa(const std::string&,
                                                              const std::string& m) {
  return Chamar(m, "ConsultarNfseFaixaEnvio", "ConsultarNfseFaixaResposta", false);
}
std::string TRUViNFSeXWebserviceIPM204::ConsultarNFSeServicoPrestado(const std::string&,
                                                                     const std::string& m) {
  return Chamar(m, "ConsultarNfseServicoPrestadoEnvio", "ConsultarNfseServicoPrestadoResposta",
                false);
}
std::string TRUViNFSeXWebserviceIPM204::Cancelar(const std::string&, const std::string& m) {
  return Chamar(m, "CancelarNfseEnvio", "CancelarNfseResposta", false);
}
std::string TRUViNFSeXWebserviceIPM204::SubstituirNFSe(const std::string&, const std::string& m) {
  return Chamar(m, "SubstituirNfseEnvio", "SubstituirNfseResposta", true);
}
std::string TRUViNFSeXWebserviceIPM204::ObterDANFSE(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Executar("", m, {}, {});
}

void TRUViNFSeXWebserviceIPM204::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  if (!Owner().Provider()->GetConfigGeral().UseAuthorizationHeader) return;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  headers.AddHeader("Authorization", AutorizacaoBasicIPM(e.WSUser, e.WSSenha));
}

std::string TRUViNFSeXWebserviceIPM204::TratarXmlRetornado(const std::string& aXML) {
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  std::string t = RemoverDeclaracaoXML(ConverterXMLParaUTF8(aXML));
  const std::size_t chave = t.find("{\"");
  if (chave != std::string::npos && t.find("\":\"") != std::string::npos) {
    const rtl::TJson ret = rtl::TJson::Parse(t.substr(chave))["retorno"];
    // Without "retorno" (the DANFSE's not-found and error answers) the reader gets the JSON.
    if (ret.IsNull()) return t;
    const rtl::TJson code = ret["code"];
    return ListaMensagemIPM204(code.IsNumber() ? std::to_string(code.AsInteger()) : code.AsString(),
                               ret["msg"].AsString());
  }
  t = TRUViNFSeXWebserviceIPM::AjustarRetorno(ConteudoDoElementoBody(t));
  if (t.find("<retorno><msg>") != std::string::npos) {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(t);
    const dfe::TRUViXmlNode* raiz = doc.Root();
    const auto texto = [&](const char* nome) {
      const dfe::TRUViXmlNode* n = raiz == nullptr ? nullptr : raiz->Childrens().FindAnyNs(nome);
      return n == nullptr ? std::string() : n->Content();
    };
    t = ListaMensagemIPM204(texto("code"), texto("msg"));
  }
  return rtl::Trim(rtl::StringReplace(rtl::Trim(t), "&#13;", "\r\n", rtl::rfReplaceAll));
}

// ---- Provider ------------------------------------------------------------------------------

void TRUViNFSeProviderIPM204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.QuebradeLinha = "\\n";
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.ConsultarServicoTomado = false;
  g.ServicosDisponibilizados.ObterDANFSE = true;
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  DefinirTodosSchemas("nfse_rt.xsd");
  ConfigSchemas().Validar = true;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderIPM204::CriarGravadorXml(TNFSe&) {
  return TNFSeWClass::Criar<TNFSeW_IPM204>(*this);
}
std::unique_ptr<TNFSeRClass> TRUViNFSeProviderIPM204::CriarLeitorXml(TNFSe&) {
  return TNFSeRClass::Criar<TNFSeR_IPM204>(*this);
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderIPM204::CriarClienteWebService(
    TMetodo metodo) {
  std::string url = URLObrigatoria(metodo);
  TConfigGeral& g = ConfigGeral();
  std::string mime = "text/xml";
  if (metodo == tmObterDANFSE) {
    mime = "application/json";
    url += path_;
    g.UseCertificateHTTP = true;
    g.FormatoArqEnvioSoap = tfaJson;
    g.UseAuthorizationHeader = false;
  } else {
    g.UseCertificateHTTP = false;
    g.FormatoArqEnvioSoap = tfaXml;
    g.UseAuthorizationHeader = true;
    method_ = "POST";
  }
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  const std::string ns =
      producao ? ConfigWebServices().Producao.NameSpace : ConfigWebServices().Homologacao.NameSpace;
  // IPM's operation namespace is the installer's: nothing goes out under a guessed one.
  if (ns.empty() && metodo != tmObterDANFSE)
    throw ERUViNFSeException(std::string("Não informado o ") +
                             (producao ? "ProNameSpace" : "HomNameSpace") +
                             " (namespace das operações) do provedor IPM no arquivo de serviços.");
  return std::make_unique<TRUViNFSeXWebserviceIPM204>(Owner(), metodo, url, method_, mime, ns);
}

void TRUViNFSeProviderIPM204::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if (metodo == tmObterDANFSE) return;
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
}

namespace {

// The base reader `ler` on the answer without its items; the answer kept as it came.
void LerSemItemIPM204(TNFSeWebserviceResponse& r, const std::function<void()>& ler,
                      std::string* link = nullptr) {
  const std::string original = r.ArquivoRetorno;
  r.ArquivoRetorno = SemItemIPM204(original, link);
  ler();
  r.ArquivoRetorno = original;
}

}  // namespace

void TRUViNFSeProviderIPM204::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  std::string link;
  LerSemItemIPM204(r, [&] { TRUViNFSeProviderABRASFv2::TratarRetornoEmitir(r); }, &link);
  if (!link.empty()) r.Link = link;
}
void TRUViNFSeProviderIPM204::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerSemItemIPM204(r, [&] { TRUViNFSeProviderABRASFv2::TratarRetornoConsultaLoteRps(r); });
}
void TRUViNFSeProviderIPM204::TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  LerSemItemIPM204(r, [&] { TRUViNFSeProviderABRASFv2::TratarRetornoConsultaNFSePorFaixa(r); });
}
void TRUViNFSeProviderIPM204::TratarRetornoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r) {
  LerSemItemIPM204(r, [&] { TRUViNFSeProviderABRASFv2::TratarRetornoConsultaNFSeServicoPrestado(r); });
}

void TRUViNFSeProviderIPM204::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (r.ChaveNFSe.empty()) return abrasf::AdicionarErro(r, "X118", "Chave da NFSe não informada.");
  path_ = "/danfse/" + r.ChaveNFSe;
  r.Metodo = tmObterDANFSE;
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderIPM204::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  LerRespostaDanfseIPM(r, [&](const std::string& pdf) { SalvarPDFNFSe(r.ChaveNFSe, pdf); });
}

}  // namespace nfse
