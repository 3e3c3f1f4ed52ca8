#include "fiscal/nfse/providers/sigcorp_api.h"

#include <string>
#include <utility>

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/sigcorp_abrasf.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

void ErroSigCorpAPI(TNFSeWebserviceResponse& r, const std::string& codigo,
                    const std::string& descricao, const std::string& correcao = "") {
  TNFSeEventoCollectionItem& e = r.Erros.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
  e.Correcao = correcao;
}

// One message object of the API: nothing without a code and a description.
void MensagemSigCorpAPI(const rtl::TJson& m, TNFSeEventoCollection& lista) {
  const auto primeiro = [&](std::initializer_list<const char*> nomes) {
    for (const char* n : nomes) {
      const std::string v = m.GetString(n);
      if (!v.empty()) return v;
    }
    return std::string();
  };
  const std::string codigo = primeiro({"codigo_erro", "Codigo", "codigo"});
  const std::string descricao = primeiro({"mensagem_erro", "Descricao", "descricao", "message"});
  if (codigo.empty() && descricao.empty()) return;
  TNFSeEventoCollectionItem& e = lista.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
  e.Correcao = primeiro({"correcao_erro", "Complemento", "complemento"});
}

// The text of a JSON member ("" for a member that is not a text).
std::string TextoSigCorpAPI(const rtl::TJson& j, const char* nome) {
  const rtl::TJson m = j[nome];
  return m.IsString() ? m.AsString() : std::string();
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_SigCorpAPIPropria::DefinirOpcoes() {
  TNFSeW_PadraoNacional::DefinirOpcoes();
  NomePrestadorSempre = true;
  EnderecoPrestadorSempre = true;
}

TNoXml TNFSeW_SigCorpAPIPropria::GerarInfDPS() {
  TNFSe& n = NFSe();
  if (rtl::Trim(n.verAplic).empty()) n.verAplic = "RUViNFSeX-1.00";
  const std::string loc = rtl::Trim(n.cLocEmi);
  if ((loc.empty() || loc == "0000000" || loc == "0") && CodMunEmit != 0)
    n.cLocEmi = std::to_string(CodMunEmit);
  return TNFSeW_PadraoNacional::GerarInfDPS();
}

TNoXml TNFSeW_SigCorpAPIPropria::GerarServico() {
  TNoXml e = TNFSeW_PadraoNacional::GerarServico();
  if (dfe::TRUViXmlNode* l = e->Childrens().FindAnyNs("lsadppu")) e->Childrens().Remove(l);
  return e;
}

TNoXml TNFSeW_SigCorpAPIPropria::GerarLocalPrestacao() {
  const TNFSe& n = NFSe();
  std::string codigo = rtl::Trim(n.Servico.CodigoMunicipio);
  if (codigo.empty()) codigo = rtl::Trim(n.cLocEmi);
  if (codigo.empty() && CodMunEmit != 0) codigo = std::to_string(CodMunEmit);
  TNoXml loc = CriarElemento("locPrest");
  if (codigo.empty()) {
    Campo(*loc, dfe::tcStr, "#1", "cPaisPrestacao", 2, 2, 1,
          CodigoPaisToSiglaPais(n.Servico.CodigoPais));
    return loc;
  }
  Campo(*loc, dfe::tcStr, "#1", "cLocPrestacao", 7, 7, 1, codigo);
  Campo(*loc, dfe::tcStr, "#1", "cPaisPrestacao", 2, 2, 1, std::string("BR"));
  return loc;
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceSigCorpAPIPropria::Enviar(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

std::string TRUViNFSeXWebserviceSigCorpAPIPropria::Recepcionar(const std::string&,
                                                               const std::string& aMSG) {
  const std::size_t a = aMSG.find("<nDPS>");
  const std::size_t b = a == std::string::npos ? a : aMSG.find("</nDPS>", a + 6);
  if (b != std::string::npos && b > a + 6) numeroNFSe_ = rtl::Trim(aMSG.substr(a + 6, b - a - 6));
  return Enviar(aMSG);
}

std::string TRUViNFSeXWebserviceSigCorpAPIPropria::RecepcionarSincrono(const std::string& c,
                                                                       const std::string& m) {
  return Recepcionar(c, m);
}

std::string TRUViNFSeXWebserviceSigCorpAPIPropria::GerarNFSe(const std::string& c,
                                                             const std::string& m) {
  return Recepcionar(c, m);
}

std::string TRUViNFSeXWebserviceSigCorpAPIPropria::ConsultarLote(const std::string&,
                                                                 const std::string&) {
  return Enviar("");
}

std::string TRUViNFSeXWebserviceSigCorpAPIPropria::ConsultarNFSePorRps(const std::string&,
                                                                       const std::string&) {
  return Enviar("");
}

std::string TRUViNFSeXWebserviceSigCorpAPIPropria::ObterDANFSE(const std::string&,
                                                               const std::string&) {
  return Enviar("");
}

void TRUViNFSeXWebserviceSigCorpAPIPropria::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  TRUViNFSeX& owner = Owner();
  const TEmitenteConfNFSe& e = owner.Configuracoes().Geral().Emitente();
  std::string usuario = rtl::Trim(e.WSUser);
  if (usuario.empty()) usuario = rtl::Trim(e.InscMun);
  headers.AddHeader("Authorization",
                    "Basic " + rtl::EncodeBase64(rtl::Utf8ToCp1252(usuario + ":" +
                                                                    rtl::Trim(e.WSSenha))));
  std::string cnpj = rtl::OnlyNumber(e.CNPJ);
  if (cnpj.empty() && owner.NotasFiscais().Count() > 0)
    cnpj = rtl::OnlyNumber(
        owner.NotasFiscais().Items(0).NFSe().Prestador.IdentificacaoPrestador.CpfCnpj);
  if (!cnpj.empty()) headers.AddHeader("X-NFSe-Prestador-CNPJ", cnpj);
  if (!numeroNFSe_.empty()) headers.AddHeader("X-NFSe-nNFSe", numeroNFSe_);
  headers.AddHeader("Accept", "application/json");
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderSigCorpAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.CancPreencherMotivo = true;
  g.ServicosDisponibilizados.ObterDANFSE = true;
  g.ModoEnvio = meUnitario;
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.UseAuthorizationHeader = true;
  g.QuebradeLinha = "|";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = false;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "1.01";
  ConfigMsgDados().GerarPrestadorLoteRps = false;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSigCorpAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SigCorpAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSigCorpAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  std::string url = URLObrigatoria(metodo);
  // The path belongs to the request just prepared; a later one never inherits it.
  const std::string path = std::exchange(path_, std::string());
  std::string mime = "application/json";
  switch (metodo) {
    case tmRecepcionar:
    case tmGerar:
    case tmRecepcionarSincrono:
      ConfigGeral().FormatoArqEnvio = tfaXml;
      mime = "application/xml";
      method_ = "POST";
      break;
    case tmConsultarSituacao:
    case tmConsultarLote:
    case tmConsultarNFSePorRps:
    case tmConsultarNFSePorChave:
    case tmObterDANFSE:
      ConfigGeral().FormatoArqEnvio = tfaJson;
      method_ = "GET";
      url += path;
      break;
    default:
      ConfigGeral().FormatoArqEnvio = tfaJson;
      method_ = "GET";
      break;
  }
  return std::make_unique<TRUViNFSeXWebserviceSigCorpAPIPropria>(Owner(), metodo, url, method_,
                                                                 mime);
}

void TRUViNFSeProviderSigCorpAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  r.MaxRps = 1;
  if (!ValidarQuantidade(r)) return;
  GerarListaDps(r, false, nullptr);
  method_ = "POST";
}

void TRUViNFSeProviderSigCorpAPIPropria::MensagensAlternativas(const rtl::TJson& j,
                                                              TNFSeWebserviceResponse& r,
                                                              bool listaMensagem) {
  const std::string& a = r.ArquivoRetorno;
  const rtl::TJson message = j["message"];
  if (message.IsArray()) {
    for (int i = 0; i < message.Count(); ++i) {
      const rtl::TJson m = message[static_cast<std::size_t>(i)];
      if (!m.IsObject()) {
        ErroSigCorpAPI(r, "X201", m.IsString() ? m.AsString() : a);
        continue;
      }
      std::string codigo = TextoSigCorpAPI(m, "codigo_erro");
      if (codigo.empty()) codigo = TextoSigCorpAPI(m, "codigo");
      std::string descricao = TextoSigCorpAPI(m, "mensagem_erro");
      for (const char* n : {"descricao", "message"})
        if (descricao.empty()) descricao = TextoSigCorpAPI(m, n);
      ErroSigCorpAPI(r, codigo.empty() ? "X201" : codigo, descricao);
    }
    return;
  }
  const rtl::TJson mensagem = j["mensagem"];
  if (listaMensagem && mensagem.IsArray()) {
    for (int i = 0; i < mensagem.Count(); ++i) {
      const rtl::TJson m = mensagem[static_cast<std::size_t>(i)];
      ErroSigCorpAPI(r, "X201", m.IsString() ? m.AsString() : a);
    }
    return;
  }
  // The emission asks "message" first, the batch query "mensagem".
  std::string texto = TextoSigCorpAPI(j, listaMensagem ? "mensagem" : "message");
  if (texto.empty()) texto = TextoSigCorpAPI(j, listaMensagem ? "message" : "mensagem");
  ErroSigCorpAPI(r, "X201", texto.empty() ? a : texto);
}

void TRUViNFSeProviderSigCorpAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ArquivoRetorno.empty())
    return ErroSigCorpAPI(r, "X201", "WebService retornou um XML vazio.");
  try {
    const rtl::TJson j = rtl::TJson::Parse(r.ArquivoRetorno);
    if (!j.IsObject()) throw rtl::Exception("resposta não é um objeto JSON");
    const std::string protocolo = TextoSigCorpAPI(j, "protocolo");
    if (!protocolo.empty()) {
      r.Protocolo = protocolo;
      r.Sucesso = true;
      return;
    }
    r.Sucesso = false;
    LerMensagensJsonSigCorp(j, r, "erros");
    if (r.Erros.Count() == 0) MensagensAlternativas(j, r, false);
  } catch (const rtl::Exception& e) {
    r.Sucesso = false;
    ErroSigCorpAPI(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderSigCorpAPIPropria::PrepararConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  const std::string protocolo = rtl::Trim(r.Protocolo);
  if (protocolo.empty()) return ErroSigCorpAPI(r, "X101", "Número do Protocolo não informado.");
  path_ = "/" + CodificarParteUrl(protocolo);
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderSigCorpAPIPropria::TratarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  if (r.ArquivoRetorno.empty())
    return ErroSigCorpAPI(r, "X201", "WebService retornou um XML vazio.");
  try {
    const rtl::TJson j = rtl::TJson::Parse(r.ArquivoRetorno);
    if (!j.IsObject()) throw rtl::Exception("resposta não é um objeto JSON");
    const std::string status = rtl::LowerCase(TextoSigCorpAPI(j, "status"));
    r.Situacao = status;
    std::string xml = TextoSigCorpAPI(j, "nfse");
    if (xml.empty()) xml = TextoSigCorpAPI(j, "xml");
    if (status != "aprovado" && status != "autorizado" && xml.empty()) {
      if (status == "em_processamento" || status == "processando" || status == "aguardando") {
        r.Sucesso = true;
        r.Situacao = "Lote em processamento";
        return;
      }
      r.Sucesso = false;
      LerMensagensJsonSigCorp(j, r, "erros");
      if (r.Erros.Count() == 0) MensagensAlternativas(j, r, true);
      return;
    }
    r.Sucesso = true;
    if (xml.empty()) return;
    // The note of the returned DPS number; a new one when the list has none of that number.
    std::string nDPS;
    {
      dfe::TRUViXmlDocument doc;
      doc.LoadFromXml(xml);
      const dfe::TRUViXmlNode* no = doc.Root();
      for (const char* passo : {"infNFSe", "DPS", "infDPS", "nDPS"})
        no = no == nullptr ? nullptr : no->Childrens().FindAnyNs(passo);
      if (no != nullptr) nDPS = rtl::Trim(no->Content());
    }
    TNotaFiscal* nota = nDPS.empty() ? nullptr : Owner().NotasFiscais().FindByRps(nDPS);
    TNotaFiscal& carregada = CarregarNFSeRetornada(nota, xml);
    const std::string link = TextoSigCorpAPI(j, "linkImpressao");
    const std::string chave = TextoSigCorpAPI(j, "chave");
    if (!link.empty()) carregada.NFSe().Link = link;
    if (!chave.empty()) carregada.NFSe().ChaveAcesso = chave;
  } catch (const rtl::Exception& e) {
    r.Sucesso = false;
    ErroSigCorpAPI(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderSigCorpAPIPropria::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (r.ChaveNFSe.empty()) return ErroSigCorpAPI(r, "X118", "Chave da NFSe não informada.");
  path_ = "/danfse/" + CodificarParteUrl(r.ChaveNFSe);
  r.Metodo = tmObterDANFSE;
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderSigCorpAPIPropria::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  r.Sucesso = TratarRespostaDANFSE(r, [&](const rtl::TJson& j) {
    LerMensagensJsonSigCorp(j, r, "erros");
  });
}

void TRUViNFSeProviderSigCorpAPIPropria::LerMensagensJsonSigCorp(const rtl::TJson& json,
                                                                 TNFSeWebserviceResponse& r,
                                                                 const std::string& lista) {
  const auto ler = [&](const std::string& nome, TNFSeEventoCollection& destino) {
    const rtl::TJson m = json[nome];
    if (m.IsArray()) {
      for (int i = 0; i < m.Count(); ++i) {
        const rtl::TJson item = m[static_cast<std::size_t>(i)];
        if (item.IsObject()) {
          MensagemSigCorpAPI(item, destino);
        } else if (item.IsString() && !item.AsString().empty()) {
          TNFSeEventoCollectionItem& e = destino.New();
          e.Codigo = "X201";
          e.Descricao = item.AsString();
        }
      }
    } else if (m.IsObject()) {
      MensagemSigCorpAPI(m, destino);
    }
  };
  ler(lista, r.Erros);
  for (const char* nome : {"erros", "erro", "message", "mensagem"})
    if (nome != lista) ler(nome, r.Erros);
  ler("Alertas", r.Alertas);
  ler("alertas", r.Alertas);
}

}  // namespace nfse
