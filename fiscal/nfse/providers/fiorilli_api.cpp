#include "fiscal/nfse/providers/fiorilli_api.h"

#include "fiscal/core/dfe_ssl.h"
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

const TRUViXmlNode* FilhoFiorilli(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string TextoFiorilli(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = FilhoFiorilli(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

rtl::TDateTime DataHoraFiorilli(const TRUViXmlNode* no, const char* nome) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(TextoFiorilli(no, nome), d) ? d : 0;
}

std::string IdSemPrefixo(const TRUViXmlNode* no) {
  if (no == nullptr) return "";
  const dfe::TRUViXmlAttribute* a = no->Attributes().Items("Id");
  return a == nullptr ? "" : dfe::ChaveSemPrefixo(rtl::Trim(a->Content()));
}

std::string TagDocumento(const std::string& documento, const std::string& prefixo) {
  const std::string tag = documento.size() == 14 ? "CNPJ" : "CPF";
  return "<" + prefixo + tag + ">" + EscaparValorXml(documento) + "</" + prefixo + tag + ">";
}

}  // namespace

// ---- Writers --------------------------------------------------------------------------------

bool TNFSeW_FiorilliAPIPropria::GerarXml() {
  DhEmiSoDataEmissao = true;
  CLocEmiComoTexto = true;
  MaxNDPS = 14;
  MinSerie = 1;
  // The vendor keeps the description as given: no rebuild from the service items.
  const TFormatoDiscriminacao formato = FormatoDiscriminacao;
  FormatoDiscriminacao = fdNenhum;
  const bool ok = TNFSeW_PadraoNacional::GerarXml();
  FormatoDiscriminacao = formato;
  return ok;
}

std::string TNFSeW_FiorilliAPIPropria::NameSpaceDPS() {
  return Provider().GetConfigMsgDados().LoteRps.xmlns;
}

void TNFSeW_FiorilliAPIPropria::DefinirAtributosInfDPS(dfe::TRUViXmlNode& infDPS) {
  TNFSeW_PadraoNacional::DefinirAtributosInfDPS(infDPS);
  const std::string& ns = Provider().GetConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) infDPS.SetNamespace(ns);
}

std::string TNFSeW_FiorilliAPIPropria101::NameSpaceDPS() {
  return Provider().GetConfigMsgDados().XmlRps.xmlns;
}

void TNFSeW_FiorilliAPIPropria101::DefinirAtributosInfDPS(dfe::TRUViXmlNode& infDPS) {
  TNFSeW_PadraoNacional::DefinirAtributosInfDPS(infDPS);
}

// ---- Client ---------------------------------------------------------------------------------

TRUViNFSeXWebserviceFiorilliAPIPropria::TRUViNFSeXWebserviceFiorilliAPIPropria(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url, const std::string& method,
    const std::string& mimeType, std::string nameSpace, bool versao101)
    : TRUViNFSeXWebserviceMisto1(owner, metodo, url, method, mimeType),
      nameSpace_(std::move(nameSpace)),
      versao101_(versao101) {}

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::Soap(const std::string& acao,
                                                         const std::string& corpo,
                                                         bool comNamespace) {
  TListaTextos ns;
  if (comNamespace) ns.push_back("xmlns:fio=\"" + nameSpace_ + "\"");
  return Executar(acao, corpo, TListaTextos{}, ns);
}

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::Recepcionar(const std::string&,
                                                                const std::string& aMSG) {
  const std::string m = RemoverDeclaracaoXML(aMSG);
  SetMsgOrig(m);
  return Soap("recepcionarLoteDps",
              "<fio:RecepcionarLoteDpsEnvio>" + m + "</fio:RecepcionarLoteDpsEnvio>", true);
}

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::RecepcionarSincrono(const std::string&,
                                                                        const std::string& aMSG) {
  const std::string m = RemoverDeclaracaoXML(aMSG);
  SetMsgOrig(m);
  return Soap("recepcionarLoteDpsSincrono",
              "<fio:RecepcionarLoteDpsSincronoEnvio>" + m + "</fio:RecepcionarLoteDpsSincronoEnvio>",
              true);
}

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::GerarNFSe(const std::string&,
                                                              const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Soap("recepcionarDPS",
              "<fio:RecepcionarDpsEnvio>" + RemoverDeclaracaoXML(aMSG) + "</fio:RecepcionarDpsEnvio>",
              true);
}

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::ConsultarLote(const std::string&,
                                                                  const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Soap("consultarLoteDps", RemoverDeclaracaoXML(aMSG), true);
}

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::EnviarEvento(const std::string&,
                                                                 const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string im = Owner().Configuracoes().Geral().Emitente().InscMun;
  return Soap("cancelarNFSe",
              "<CancelarNFSeEnvio xmlns=\"" + nameSpace_ + "\"><IM>" + EscaparValorXml(im) +
                  "</IM>" + RemoverDeclaracaoXML(aMSG) + "</CancelarNFSeEnvio>",
              false);
}

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::ConsultarNFSePorRps(const std::string&,
                                                                        const std::string& aMSG) {
  SetMsgOrig(aMSG);
  if (versao101_) return Soap("consultarNfse", RemoverDeclaracaoXML(aMSG), false);
  return Soap("", aMSG, false);
}

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::ConsultarNFSePorChave(
    const std::string& h, const std::string& aMSG) {
  return ConsultarNFSePorRps(h, aMSG);
}

#define QV_FIORILLI_DIRETO(Nome)                                                          \
  std::string TRUViNFSeXWebserviceFiorilliAPIPropria::Nome(const std::string&,            \
                                                           const std::string& aMSG) {     \
    SetMsgOrig(aMSG);                                                                     \
    return Soap("", aMSG, false);                                                         \
  }
QV_FIORILLI_DIRETO(ConsultarEvento)
QV_FIORILLI_DIRETO(ConsultarDFe)
QV_FIORILLI_DIRETO(ConsultarParam)
QV_FIORILLI_DIRETO(ObterDANFSE)
#undef QV_FIORILLI_DIRETO

std::string TRUViNFSeXWebserviceFiorilliAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  std::string t = TRUViNFSeXWebserviceMisto1::TratarXmlRetornado(aXML);
  if (t.find("%PDF-") != std::string::npos) return t;
  t = dfe::NormalizarQuebrasLinha(t);
  if (TRUViNFSeXWebservicePadraoNacional::EhJson(t)) return t;
  t = DecodificarEntidades(t);
  return dfe::RemoverPrefixosPadrao(RemoverDeclaracaoXML(t));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderFiorilliAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  naoAssinar_ = g.Params.ParamTemValor("Assinar", "NaoAssinar") ||
                ConfigAssinar().Assinaturas == taNaoAssinar;
  g.QuebradeLinha = "|";
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.EnviarLoteSincrono = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  // The vendor's own messages; the DPS itself in the national namespace.
  const TConfigWebServices& ws = ConfigWebServices();
  DefinirTodosNameSpaces(g.Ambiente == dfe::taHomologacao ? ws.Homologacao.NameSpace
                                                          : ws.Producao.NameSpace);
  ConfigMsgDados().XmlRps.xmlns = NFSeNacionalNamespace;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  ConfigAssinar().Rps = true;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderFiorilliAPIPropria::CriarGravadorXml(TNFSe& n) {
  auto w = TNFSeWClass::Criar<TNFSeW_FiorilliAPIPropria>(*this);
  w->SetNFSe(n);
  return w;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderFiorilliAPIPropria101::CriarGravadorXml(TNFSe& n) {
  auto w = TNFSeWClass::Criar<TNFSeW_FiorilliAPIPropria101>(*this);
  w->SetNFSe(n);
  return w;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderFiorilliAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  bool xml = metodo == tmRecepcionar || metodo == tmConsultarLote || metodo == tmGerar ||
             metodo == tmRecepcionarSincrono || metodo == tmEnviarEvento;
  if (Versao101()) xml = xml || metodo == tmConsultarNFSePorRps || metodo == tmConsultarNFSePorChave;
  return std::make_unique<TRUViNFSeXWebserviceFiorilliAPIPropria>(
      Owner(), metodo, url + Path(), Method(),
      xml ? "text/xml; charset=utf-8" : "application/json", NameSpaceServico(), Versao101());
}

std::string TRUViNFSeProviderFiorilliAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                                TMetodo metodo) {
  if (metodo == tmGerar || metodo == tmEnviarEvento || metodo == tmRecepcionar ||
      metodo == tmRecepcionarSincrono) {
    SetMethod("POST");
    return SubstituirQuebraDeLinha(msg, "");
  }
  return msg;
}

void TRUViNFSeProviderFiorilliAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (!ValidarQuantidade(r)) return;
  const TConfigAssinar& a = ConfigAssinar();
  const bool assinar =
      !naoAssinar_ &&
      ((a.Rps && (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono)) ||
       (a.RpsGerarNFSe && (r.ModoEnvio == meAutomatico || r.ModoEnvio == meUnitario)));
  dfe::TDFeSSL& ssl = Owner().SSL();
  const dfe::TSSLC14NMode anterior = ssl.SSLC14NMode();
  if (!Versao101()) ssl.SetSSLC14NMode(dfe::cmC14N_EXCLUSIVE);
  std::string lote;
  try {
    lote = GerarListaDps(r, assinar, [](TNotaFiscal& n) { return RemoverDeclaracaoXML(n.XmlRps); });
  } catch (...) {
    ssl.SetSSLC14NMode(anterior);
    throw;
  }
  ssl.SetSSLC14NMode(anterior);
  if (r.Erros.Count() > 0) return;
  r.ArquivoEnvio = lote;
  TNFSeParamsResponse p;
  GerarMsgDadosEmitir(r, p);
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderFiorilliAPIPropria::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                              TNFSeParamsResponse&) {
  if (r.ModoEnvio == meUnitario || r.ModoEnvio == meAutomatico) return;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<nfse:LoteDps xmlns:nfse=\"" + NameSpaceServico() + "\"><nfse:NumeroLote>" +
                   EscaparValorXml(r.NumeroLote) + "</nfse:NumeroLote><nfse:CNPJ>" +
                   EscaparValorXml(e.CNPJ) + "</nfse:CNPJ><nfse:IM>" + EscaparValorXml(e.InscMun) +
                   "</nfse:IM><nfse:QuantidadeDps>" +
                   std::to_string(Owner().NotasFiscais().Count()) +
                   "</nfse:QuantidadeDps><nfse:ListaDps>" + r.ArquivoEnvio +
                   "</nfse:ListaDps></nfse:LoteDps>";
}

void TRUViNFSeProviderFiorilliAPIPropria::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                              TNFSeWebserviceResponse& r,
                                                              const std::string& elementoLista,
                                                              const std::string& elementoMensagem) {
  if (raiz == nullptr) return;
  if (const TRUViXmlNode* lista = FilhoFiorilli(raiz, elementoLista.c_str())) {
    auto itens = lista->Childrens().FindAllAnyNs(elementoMensagem);
    if (itens.empty()) itens = lista->Childrens().FindAllAnyNs("mensagem");
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(lista));
    for (const TRUViXmlNode* m : itens) {
      const std::string codigo = TextoFiorilli(m, "Codigo");
      const std::string mensagem = TextoFiorilli(m, "Mensagem");
      const std::string correcao = TextoFiorilli(m, "Correcao") + " " + TextoFiorilli(m, "IdDPS");
      if (codigo.empty() && mensagem.empty()) continue;
      TNFSeEventoCollectionItem& e =
          codigo.find("L000") != std::string::npos ? r.Alertas.New() : r.Erros.New();
      e.Codigo = codigo;
      e.Descricao = mensagem;
      e.Correcao = correcao;
    }
  }
  if (const TRUViXmlNode* a = FilhoFiorilli(raiz, "ListaMensagemAlertaRetorno")) {
    auto itens = a->Childrens().FindAllAnyNs(elementoMensagem);
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(a));
    for (const TRUViXmlNode* m : itens) {
      if (TextoFiorilli(m, "mensagem").empty()) continue;
      TNFSeEventoCollectionItem& e = r.Alertas.New();
      e.Codigo = TextoFiorilli(m, "codigo");
      e.Descricao = TextoFiorilli(m, "mensagem");
      e.Correcao = TextoFiorilli(m, "correcao");
    }
  }
}

void TRUViNFSeProviderFiorilliAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "ListaMensagens", ItemMensagem());
    r.Data = DataHoraFiorilli(raiz, "DataRecebimento");
    r.Protocolo = TextoFiorilli(raiz, "protocolo");
    if (r.Protocolo.empty()) r.Protocolo = TextoFiorilli(raiz, "Protocolo");
    r.Situacao = TextoFiorilli(raiz, "Status");
    const TRUViXmlNode* nfse = FilhoFiorilli(raiz, "NFSe");
    if (nfse == nullptr) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    const TRUViXmlNode* inf = FilhoFiorilli(nfse, "infNFSe");
    r.CodigoVerificacao = IdSemPrefixo(inf);
    r.NumeroNota = TextoFiorilli(inf, "nNFSe");
    r.Data = DataHoraFiorilli(inf, "dhProc");
    const TRUViXmlNode* infDps = FilhoFiorilli(FilhoFiorilli(inf, "DPS"), "infDPS");
    r.ArquivoRetorno = nfse->OuterXml();
    TNFSeResumoCollectionItem& resumo = r.Resumos.New();
    resumo.NumeroNota = r.NumeroNota;
    resumo.CodigoVerificacao = r.CodigoVerificacao;
    resumo.NumeroRps = TextoFiorilli(infDps, "nDPS");
    resumo.SerieRps = TextoFiorilli(infDps, "serie");
    TNotaFiscal& nota = CarregarNotaRetornada(r.ArquivoRetorno);
    resumo.NomeArq = nota.NomeArq;
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderFiorilliAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return Erro(r, "X101", "Número do Protocolo não informado.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<fio:ConsultarLoteDpsEnvio xmlns:fio=\"" + NameSpaceServico() + "\">" +
                   TagDocumento(e.CNPJ, "fio:") + "<fio:IM>" + EscaparValorXml(e.InscMun) +
                   "</fio:IM><fio:Protocolo>" + EscaparValorXml(r.Protocolo) +
                   "</fio:Protocolo></fio:ConsultarLoteDpsEnvio>";
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderFiorilliAPIPropria::TratarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "ListaMensagens", "Mensagem");
    r.Situacao = TextoFiorilli(raiz, "Situacao");
    r.Sucesso = r.Erros.Count() == 0;
    if (!r.Sucesso) return;
    const TRUViXmlNode* lista = FilhoFiorilli(raiz, "ListaNfse");
    if (lista == nullptr) return Erro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    const auto notas = lista->Childrens().FindAllAnyNs("NFSe");
    if (notas.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* nfse : notas) {
      const TRUViXmlNode* inf = FilhoFiorilli(nfse, "infNFSe");
      if (inf == nullptr) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = TextoFiorilli(inf, "nNFSe");
      resumo.CodigoVerificacao = IdSemPrefixo(inf);
      resumo.Data = DataHoraFiorilli(inf, "dhProc");
      r.NumeroNota = resumo.NumeroNota;
      r.CodigoVerificacao = resumo.CodigoVerificacao;
      TNotaFiscal& nota = CarregarNotaRetornada(nfse->OuterXml());
      resumo.NomeArq = nota.NomeArq;
      resumo.Link = nota.NFSe().Link;
      r.Link = resumo.Link;
      r.Situacao = "4";
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderFiorilliAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  ConfigMsgDados().EnviarEvento.xmlns = NFSeNacionalNamespace;
  ConfigWebServices().VersaoAtrib = "1.01";
  TRUViNFSeProviderPadraoNacional::PrepararEnviarEvento(r);
  SetPath("");
}

void TRUViNFSeProviderFiorilliAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    LerMensagensRetorno(doc.Root(), r, "ListaMensagens", "Mensagem");
    r.Sucesso = r.Erros.Count() == 0;
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

// ---- Layout 1.01 queries --------------------------------------------------------------------

void TRUViNFSeProviderFiorilliAPIPropria101::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) Erro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) Erro(r, "X103", "Série do Rps não informada.");
  if (r.Erros.Count() > 0) return;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  std::string corpo = "<fio:IM>" + EscaparValorXml(e.InscMun) + "</fio:IM>";
  if (!r.idRps.empty()) {
    corpo += "<fio:IdDPS>" + EscaparValorXml(r.idRps) + "</fio:IdDPS>";
  } else {
    corpo = TagDocumento(e.CNPJ, "fio:") + corpo + "<fio:NumeroDPS>" +
            EscaparValorXml(r.NumeroRps) + "</fio:NumeroDPS><fio:SerieDPS>" +
            EscaparValorXml(r.SerieRps) + "</fio:SerieDPS>";
  }
  r.ArquivoEnvio = "<fio:ConsultarNfseEnvio xmlns:fio=\"" + NameSpaceServico() + "\">" + corpo +
                   "</fio:ConsultarNfseEnvio>";
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderFiorilliAPIPropria101::PrepararConsultaNFSePorChave(
    TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe.ChaveNFSe.empty()) return Erro(r, "X118", "Chave da NFSe não informada.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.Metodo = tmConsultarNFSePorChave;
  r.ArquivoEnvio = "<fio:ConsultarNfseEnvio xmlns:fio=\"" + NameSpaceServico() + "\"><fio:IM>" +
                   EscaparValorXml(e.InscMun) + "</fio:IM><fio:ChaveNFSe>" +
                   EscaparValorXml(r.InfConsultaNFSe.ChaveNFSe) +
                   "</fio:ChaveNFSe></fio:ConsultarNfseEnvio>";
  SetPath("");
  SetMethod("POST");
}

namespace {

// The first NFSe of an XML answer: the root's, or inside ListaNfse.
const TRUViXmlNode* PrimeiraNFSe(const TRUViXmlNode* raiz) {
  if (const TRUViXmlNode* n = FilhoFiorilli(raiz, "NFSe")) return n;
  return FilhoFiorilli(FilhoFiorilli(raiz, "ListaNfse"), "NFSe");
}

}  // namespace

void TRUViNFSeProviderFiorilliAPIPropria101::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    LerMensagensRetorno(doc.Root(), r, "ListaMensagens", ItemMensagem());
    const TRUViXmlNode* nfse = PrimeiraNFSe(doc.Root());
    if (nfse == nullptr) {
      if (r.Erros.Count() == 0) Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    const TRUViXmlNode* inf = FilhoFiorilli(nfse, "infNFSe");
    r.NumeroNota = TextoFiorilli(inf, "nNFSe");
    r.CodigoVerificacao = IdSemPrefixo(inf);
    r.Data = DataHoraFiorilli(inf, "dhProc");
    CarregarNotaRetornada(nfse->OuterXml());
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderFiorilliAPIPropria101::TratarRetornoConsultaNFSePorChave(
    TNFSeConsultaNFSeResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    LerMensagensRetorno(doc.Root(), r, "ListaMensagens", ItemMensagem());
    const TRUViXmlNode* nfse = PrimeiraNFSe(doc.Root());
    if (nfse == nullptr) {
      if (r.Erros.Count() == 0) Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    r.NumeroNota = TextoFiorilli(FilhoFiorilli(nfse, "infNFSe"), "nNFSe");
    CarregarNotaRetornada(nfse->OuterXml());
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace nfse
