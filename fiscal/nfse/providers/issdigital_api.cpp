#include "fiscal/nfse/providers/issdigital_api.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::TRUViXmlNode;

const TRUViXmlNode* FilhoIssdigital(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string TextoIssdigital(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = FilhoIssdigital(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

rtl::TDateTime DataHoraIssdigital(const TRUViXmlNode* no, const char* nome) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(TextoIssdigital(no, nome), d) ? d : 0;
}

std::string EscaparIssdigital(const std::string& xml) {
  return rtl::StringReplace(rtl::StringReplace(xml, "<", "&lt;", rtl::rfReplaceAll), ">", "&gt;",
                            rtl::rfReplaceAll);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

TNoXml TNFSeW_ISSDigitalAPIPropria::GerarPrestador() {
  NomePrestadorSempre = true;
  return TNFSeW_PadraoNacional::GerarPrestador();
}

// ---- Client ---------------------------------------------------------------------------------

TRUViNFSeXWebserviceISSDigitalAPIPropria::TRUViNFSeXWebserviceISSDigitalAPIPropria(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url, const std::string& method,
    const std::string& mimeType, std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, method, mimeType),
      nameSpace_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceISSDigitalAPIPropria::Operacao(const std::string& operacao,
                                                                const std::string& conteudo,
                                                                const TListaTextos& tags) {
  return Executar("", "<ws:" + operacao + "><xml>" + conteudo + "</xml></ws:" + operacao + ">",
                  tags, {"xmlns:ws=\"" + nameSpace_ + "\""});
}

std::string TRUViNFSeXWebserviceISSDigitalAPIPropria::Direto(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

std::string TRUViNFSeXWebserviceISSDigitalAPIPropria::GerarNFSe(const std::string&,
                                                                const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Operacao("RecepcionarDps", "<![CDATA[" + RemoverDeclaracaoXML(aMSG) + "]]>",
                  {"return", "retornoRTC", "infRetorno"});
}

std::string TRUViNFSeXWebserviceISSDigitalAPIPropria::ConsultarSituacao(const std::string&,
                                                                        const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Operacao("ConsultarStatusDps", EscaparIssdigital(RemoverDeclaracaoXML(aMSG)),
                  {"return", "retornoRTC"});
}

std::string TRUViNFSeXWebserviceISSDigitalAPIPropria::ConsultarLote(const std::string&,
                                                                    const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Operacao("ConsultarDps", EscaparIssdigital(RemoverDeclaracaoXML(aMSG)),
                  {"return", "ConsultarDpsResposta"});
}

#define QV_ISSDIGITAL_DIRETO(Nome)                                                         \
  std::string TRUViNFSeXWebserviceISSDigitalAPIPropria::Nome(const std::string&,           \
                                                             const std::string& aMSG) {    \
    return Direto(aMSG);                                                                   \
  }
QV_ISSDIGITAL_DIRETO(EnviarEvento)
QV_ISSDIGITAL_DIRETO(ConsultarNFSePorRps)
QV_ISSDIGITAL_DIRETO(ConsultarNFSePorChave)
QV_ISSDIGITAL_DIRETO(ConsultarEvento)
QV_ISSDIGITAL_DIRETO(ConsultarDFe)
QV_ISSDIGITAL_DIRETO(ConsultarParam)
QV_ISSDIGITAL_DIRETO(ObterDANFSE)
#undef QV_ISSDIGITAL_DIRETO

std::string TRUViNFSeXWebserviceISSDigitalAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  std::string t = dfe::NormalizarQuebrasLinha(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  // A JSON answer of the national paths goes to the national readers as it came.
  if (TRUViNFSeXWebservicePadraoNacional::EhJson(t)) return t;
  if (t.find("&lt;") != std::string::npos) t = DecodificarEntidadesXml(t);
  return dfe::RemoverPrefixosPadrao(RemoverDeclaracaoXML(t));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderISSDigitalAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "Id";
  g.QuebradeLinha = "|";
  g.ConsultaLote = true;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  g.ServicosDisponibilizados.ConsultarSituacao = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = true;
  m.ConsultarSituacao.InfElemento = m.ConsultarSituacao.DocElemento = "ConsultarStatusDps";
  m.ConsultarLote.InfElemento = m.ConsultarLote.DocElemento = "ConsultarDps";
  ConfigAssinar().ConsultarSituacao = true;
  ConfigAssinar().ConsultarLote = true;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSDigitalAPIPropria::CriarGravadorXml(TNFSe& n) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSDigitalAPIPropria>(*this);
  w->SetNFSe(n);
  return w;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSDigitalAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  const bool xml = metodo == tmConsultarSituacao || metodo == tmConsultarLote || metodo == tmGerar;
  return std::make_unique<TRUViNFSeXWebserviceISSDigitalAPIPropria>(
      Owner(), metodo, url + Path(), Method(), xml ? "text/xml" : "application/json",
      NameSpaceServico());
}

std::string TRUViNFSeProviderISSDigitalAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                                  TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  const std::string texto = SubstituirQuebraDeLinha(msg, "");
  SetMethod("POST");
  if (metodo == tmGerar) {
    SetPath("");
    return texto;
  }
  SetPath("/nfse/" + Chave() + "/eventos");
  // The signed request travels as a JSON string, so its quotes are escaped.
  return "{\"pedidoRegistroEventoXmlGZipB64\":\"" + EscaparJson(texto) + "\"}";
}

void TRUViNFSeProviderISSDigitalAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (!ValidarQuantidade(r)) return;
  const std::string lote = GerarListaDps(r, AssinarDps(r.ModoEnvio), nullptr);
  if (r.Erros.Count() > 0) return;
  r.ArquivoEnvio = lote;
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderISSDigitalAPIPropria::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                                TNFSeWebserviceResponse& r,
                                                                const std::string& elementoLista,
                                                                const std::string& elementoMensagem) {
  if (raiz == nullptr) return;
  const TRUViXmlNode* lista = FilhoIssdigital(raiz, elementoLista.c_str());
  if (lista == nullptr) lista = FilhoIssdigital(FilhoIssdigital(raiz, "retornoNFSe"), "erros");
  const auto adicionar = [&](const std::string& codigo, const std::string& descricao,
                             const std::string& correcao) {
    if (codigo.empty() && descricao.empty()) return;
    if (descricao.empty() && correcao.empty()) return;
    TNFSeEventoCollectionItem& e =
        codigo.find("L000") != std::string::npos ? r.Alertas.New() : r.Erros.New();
    e.Codigo = codigo;
    e.Descricao = descricao;
    e.Correcao = correcao;
  };
  if (lista != nullptr) {
    auto itens = lista->Childrens().FindAllAnyNs(elementoMensagem);
    if (itens.empty()) {
      std::string descricao = TextoIssdigital(lista, "descricao");
      if (descricao.empty()) descricao = TextoIssdigital(lista, "detalhe");
      adicionar(TextoIssdigital(lista, "codigo"), descricao, TextoIssdigital(lista, "correcao"));
    }
    for (const TRUViXmlNode* m : itens) {
      std::string descricao = TextoIssdigital(m, "descricao");
      if (descricao.empty()) descricao = TextoIssdigital(m, "detalhe");
      adicionar(TextoIssdigital(m, "codigo"), descricao, TextoIssdigital(m, "correcao"));
    }
  }
  if (const TRUViXmlNode* a = FilhoIssdigital(raiz, "ListaMensagemAlertaRetorno")) {
    auto itens = a->Childrens().FindAllAnyNs(elementoMensagem);
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(a));
    for (const TRUViXmlNode* m : itens) {
      if (TextoIssdigital(m, "descricao").empty()) continue;
      TNFSeEventoCollectionItem& e = r.Alertas.New();
      e.Codigo = TextoIssdigital(m, "codigo");
      e.Descricao = TextoIssdigital(m, "descricao");
      e.Correcao = TextoIssdigital(m, "correcao");
    }
  }
}

void TRUViNFSeProviderISSDigitalAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "erros", "erro");
    r.Data = DataHoraIssdigital(raiz, "dhRecebimento");
    r.Protocolo = TextoIssdigital(raiz, "protocolo");
    r.Situacao = TextoIssdigital(raiz, "status");
    if (const TRUViXmlNode* e = FilhoIssdigital(raiz, "emissao")) {
      r.idRps = TextoIssdigital(e, "idDps");
      r.NumeroLote = r.idRps;
      r.idNota = TextoIssdigital(e, "chaveAcesso");
      r.NumeroRps = TextoIssdigital(e, "numeroDps");
      r.SerieRps = TextoIssdigital(e, "serieDps");
      r.NumeroNota = TextoIssdigital(e, "numeroNotaFiscal");
      r.Link = TextoIssdigital(e, "linkPdf");
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

std::string TRUViNFSeProviderISSDigitalAPIPropria::ConsultaDps(TNFSeWebserviceResponse& r,
                                                               const std::string& raiz) {
  if (r.Protocolo.empty()) {
    Erro(r, "X101", "Número do Protocolo não informado.");
    return "";
  }
  if (r.NumeroLote.empty()) {
    Erro(r, "X111", "Número do Lote não informado.");
    return "";
  }
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  SetPath("");
  SetMethod("POST");
  return "<" + raiz + " xmlns=\"" + NFSeNacionalNamespace + "\" Id=\"" +
         EscaparValorXml(r.NumeroLote) + "\"><CNPJ>" + rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ)) +
         "</CNPJ><IM>" + rtl::OnlyAlphaNum(e.InscMun) + "</IM><Protocolo>" +
         EscaparValorXml(r.Protocolo) + "</Protocolo></" + raiz + ">";
}

void TRUViNFSeProviderISSDigitalAPIPropria::PrepararConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r) {
  const std::string xml = ConsultaDps(r, "ConsultarStatusDps");
  if (r.Erros.Count() == 0) r.ArquivoEnvio = xml;
}

void TRUViNFSeProviderISSDigitalAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  const std::string xml = ConsultaDps(r, "ConsultarDps");
  if (r.Erros.Count() == 0) r.ArquivoEnvio = xml;
}

void TRUViNFSeProviderISSDigitalAPIPropria::TratarRetornoConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "infRetorno", "erro");
    if (const TRUViXmlNode* i = FilhoIssdigital(raiz, "infRetorno")) {
      r.Situacao = TextoIssdigital(i, "status");
      r.Protocolo = TextoIssdigital(i, "protocolo");
      r.Data = DataHoraIssdigital(i, "dhStatus");
    }
    r.Sucesso = r.Erros.Count() == 0;
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderISSDigitalAPIPropria::TratarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    r.ArquivoRetorno = rtl::StringReplace(rtl::StringReplace(r.ArquivoRetorno, "<dps:", "<",
                                                             rtl::rfReplaceAll),
                                          "</dps:", "</", rtl::rfReplaceAll);
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    r.Protocolo = TextoIssdigital(raiz, "protocolo");
    r.Data = DataHoraIssdigital(raiz, "dhRecebimento");
    r.Situacao = TextoIssdigital(raiz, "status");
    if (const std::string erro = TextoIssdigital(raiz, "mensagemErro"); !erro.empty())
      return Erro(r, "", erro);
    r.idRps = TextoIssdigital(raiz, "idDps");
    if (const std::string nfse = TextoIssdigital(raiz, "xmlNfseNacional"); !nfse.empty()) {
      try {
        TNotaFiscal& nota = CarregarNotaRetornada(nfse);
        r.ArquivoRetorno = nfse;
        r.idNota = nota.NFSe().CodigoVerificacao;
      } catch (const rtl::Exception& e) {
        Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
    r.Sucesso = r.Erros.Count() == 0;
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace nfse
