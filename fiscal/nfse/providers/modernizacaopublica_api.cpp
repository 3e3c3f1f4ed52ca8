#include "fiscal/nfse/providers/modernizacaopublica_api.h"

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::TRUViXmlNode;

const TRUViXmlNode* FilhoModernizacaopublica(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string TextoModernizacaopublica(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = FilhoModernizacaopublica(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

std::string Escapar(const std::string& xml) {
  return rtl::StringReplace(rtl::StringReplace(xml, "<", "&lt;", rtl::rfReplaceAll), ">", "&gt;",
                            rtl::rfReplaceAll);
}

rtl::TDateTime DataModernizacaopublica(const std::string& t) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(t, d) ? d : 0;
}

}  // namespace

// ---- Client ---------------------------------------------------------------------------------

void TRUViNFSeXWebserviceModernizacaoPublicaAPIPropria::DefinirCabecalhosHttp(
    dfe::THTTPHeader& headers) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  headers.AddHeader("Authorization",
                    "Basic " + rtl::EncodeBase64(rtl::Utf8ToCp1252(e.WSUser + ":" + e.WSSenha)));
}

std::string TRUViNFSeXWebserviceModernizacaoPublicaAPIPropria::ConsultarNFSePorRps(
    const std::string& aCabecalho, const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("",
                  "<def:ConsultarNfsePorRps><Nfsecabecmsg>" + Escapar(aCabecalho) +
                      "</Nfsecabecmsg><Nfsedadosmsg>" + Escapar(aMSG) +
                      "</Nfsedadosmsg></def:ConsultarNfsePorRps>",
                  {"ConsultarNfsePorRpsReturn", "ConsultarNfseRpsResposta"},
                  {"xmlns:def=\"http://DefaultNamespace\""});
}

std::string TRUViNFSeXWebserviceModernizacaoPublicaAPIPropria::TratarXmlRetornado(
    const std::string& aXML) {
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  std::string t = aXML;
  if (TRUViNFSeXWebservicePadraoNacional::EhJson(t)) {
    if (t.find("\"sucesso\":\"false\"") != std::string::npos) {
      try {
        t = rtl::TJson::Parse(t).GetString("mensagem");
      } catch (const rtl::EJsonError&) {
      }
    }
    if (TRUViNFSeXWebservicePadraoNacional::EhJson(t)) return t;
  }
  if (Owner().Provider()->GetConfigGeral().Params.ParamTemValor("ServicosAPIPropria",
                                                                 "ConsultarNFSeRps")) {
    std::string x = ConteudoDoElementoBody(t);
    if (x.find("&lt;") != std::string::npos) x = DecodificarEntidadesXml(x);
    return dfe::NormalizarQuebrasLinha(RemoverDeclaracaoXML(x));
  }
  return TRUViNFSeXWebservicePadraoNacional::ErroNaoJson(t);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderModernizacaoPublicaAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  ConfigGeral().Autenticacao.RequerLogin = true;
}

std::unique_ptr<TRUViNFSeXWebservice>
TRUViNFSeProviderModernizacaoPublicaAPIPropria::CriarClienteWebService(TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  return std::make_unique<TRUViNFSeXWebserviceModernizacaoPublicaAPIPropria>(
      Owner(), metodo, url, Method(),
      metodo == tmConsultarNFSePorRps ? "text/xml; charset=utf-8" : "application/json");
}

std::string TRUViNFSeProviderModernizacaoPublicaAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                                           TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  SetMethod("POST");
  return SubstituirQuebraDeLinha(msg, "");
}

void TRUViNFSeProviderModernizacaoPublicaAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  // A query by RPS leaves the 3.02 settings behind.
  AplicarConfiguracaoNacional();
  TRUViNFSeProviderPadraoNacional::PrepararEmitir(r);
}

void TRUViNFSeProviderModernizacaoPublicaAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataModernizacaopublica(j.GetString("dataHoraProcessamento"));
    r.Link = j.GetString("chave_acesso");
    if (r.Link.empty()) r.Link = j.GetString("chaveAcesso");
    r.CodigoVerificacao = r.Link;
    const std::string x = TrocarEntidadesPorColchetes(j.GetString("xml"));
    if (x.empty()) return;
    try {
      TNotaFiscal& nota = CarregarNotaRetornada(j.GetString("xml"));
      r.NumeroNota = nota.NFSe().infNFSe.nNFSe;
      r.Data = nota.NFSe().infNFSe.dhProc;
      r.ArquivoRetorno = x;
    } catch (const rtl::Exception& e) {
      // The note was issued; only its document could not be read.
      TNFSeEventoCollectionItem& a = r.Alertas.New();
      a.Codigo = "X999";
      a.Descricao = std::string("NFS-e retornada não pôde ser lida: ") + e.what();
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderModernizacaoPublicaAPIPropria::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  TConfigGeral& g = ConfigGeral();
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  ConfigWebServices().VersaoDados = "3.02";
  ConfigWebServices().VersaoAtrib = "3.02";
  DefinirTodosNameSpaces("");
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  DefinirTodosSchemas("nfse_v202.xsd");
  if (r.NumeroRps.empty()) return Erro(r, "X102", "Número do RPS/DPS não informado.");
  TNFSeParamsResponse p;
  GerarMsgDadosConsultaNFSeporRps(r, p);
  SetMethod("POST");
}

void TRUViNFSeProviderModernizacaoPublicaAPIPropria::GerarMsgDadosConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse&) {
  if (r.TipoRps.empty()) r.TipoRps = "1";
  const std::string tag = ConfigMsgDados().ConsultarNFSeRps.DocElemento.empty()
                              ? std::string("ConsultarNfseRpsEnvio")
                              : ConfigMsgDados().ConsultarNFSeRps.DocElemento;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<" + tag + "><IdentificacaoRps><Numero>" + EscaparValorXml(r.NumeroRps) +
                   "</Numero><Serie>" + EscaparValorXml(r.SerieRps) + "</Serie><Tipo>" +
                   EscaparValorXml(r.TipoRps) + "</Tipo></IdentificacaoRps><Prestador><CpfCnpj>" +
                   MontarTagCpfCnpj(e.CNPJ, "") + "</CpfCnpj>" +
                   MontarTagInscricaoMunicipal(e.InscMun, "") + "</Prestador></" + tag + ">";
}

void TRUViNFSeProviderModernizacaoPublicaAPIPropria::LerMensagensRetorno(
    const TRUViXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& elementoLista,
    const std::string&) {
  if (raiz == nullptr) return;
  const TRUViXmlNode* lista = FilhoModernizacaopublica(raiz, elementoLista.c_str());
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* m : lista->Childrens().FindAllAnyNs("Erro")) {
    TNFSeEventoCollectionItem& e = r.Erros.New();
    e.Codigo = TextoModernizacaopublica(m, "ErroID");
    e.Descricao = TextoModernizacaopublica(m, "ErroMensagem");
    e.Correcao = TextoModernizacaopublica(m, "ErroSolucao");
  }
}

void TRUViNFSeProviderModernizacaoPublicaAPIPropria::LerMensagensRetornoJson(
    const rtl::TJson& json, TNFSeWebserviceResponse& r, const std::string& lista) {
  TRUViNFSeProviderPadraoNacional::LerMensagensRetornoJson(json, r, lista);
  for (const std::string& nome : {lista, std::string("erros"), std::string("erro"),
                                  std::string("Alertas"), std::string("alertas")}) {
    if (!json.Has(nome)) continue;
    const rtl::TJson v = json[nome];
    if (v.IsArray() || v.IsObject() || v.AsString().empty()) continue;
    TNFSeEventoCollectionItem& e =
        nome == "Alertas" || nome == "alertas" ? r.Alertas.New() : r.Erros.New();
    e.Codigo = v.AsString();
    e.Descricao = json.GetString("mensagem");
  }
}

void TRUViNFSeProviderModernizacaoPublicaAPIPropria::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  if (TRUViNFSeXWebservicePadraoNacional::EhJson(r.ArquivoRetorno)) {
    // The service answered with the national error object.
    rtl::TJson j;
    LerJson(r, j);
    return;
  }
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(r.ArquivoRetorno);
  const TRUViXmlNode* raiz = doc.Root();
  try {
    LerMensagensRetorno(raiz, r, "ListaMensagemRetorno", "");
    const TRUViXmlNode* comp = FilhoModernizacaopublica(FilhoModernizacaopublica(raiz, "ListaNfse"), "CompNfse");
    if (FilhoModernizacaopublica(raiz, "ListaNfse") == nullptr) comp = FilhoModernizacaopublica(raiz, "CompNfse");
    if (comp == nullptr) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    const TRUViXmlNode* nfse = FilhoModernizacaopublica(comp, "Nfse");
    if (nfse == nullptr) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    const TRUViXmlNode* inf = FilhoModernizacaopublica(nfse, "InfNfse");
    if (inf == nullptr) return;
    r.NumeroNota = TextoModernizacaopublica(inf, "Numero");
    r.CodigoVerificacao = TextoModernizacaopublica(inf, "CodigoVerificacao");
    r.Data = DataModernizacaopublica(TextoModernizacaopublica(inf, "DataEmissao"));
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
    if (nota == nullptr) {
      const TRUViXmlNode* d = FilhoModernizacaopublica(inf, "DeclaracaoPrestacaoServico");
      if (d == nullptr) d = FilhoModernizacaopublica(inf, "Rps");
      const TRUViXmlNode* e = FilhoModernizacaopublica(d, "InfDeclaracaoPrestacaoServico");
      if (d == nullptr || e == nullptr) return;
      if (const TRUViXmlNode* rps = FilhoModernizacaopublica(e, "Rps")) {
        r.Status = rtl::StrToIntDef(TextoModernizacaopublica(rps, "Status"), 0);
        const TRUViXmlNode* id = FilhoModernizacaopublica(rps, "IdentificacaoRps");
        if (id == nullptr) return;
        nota = notas.FindByRps(TextoModernizacaopublica(id, "Numero"));
      }
    }
    TNotaFiscal& carregada = CarregarNFSeRetornada(nota, comp->OuterXml());
    SalvarArquivoNFSe(carregada);
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace nfse
