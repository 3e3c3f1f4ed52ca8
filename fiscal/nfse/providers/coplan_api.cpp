#include "fiscal/nfse/providers/coplan_api.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::TRUViXmlNode;

constexpr api::TNomesMensagem kMensagensCoplan{"Codigo", "Mensagem", "Correcao"};
constexpr const char* kListaCoplan = "ListaMensagemRetorno";
constexpr const char* kItemCoplan = "MensagemRetorno";
constexpr const char* kAssinaturaNamespace = "http://www.w3.org/2000/09/xmldsig#";

// The part trimmed, zeros on the left up to `largura`, or its first `largura` characters.
std::string ParteIdCoplan(const std::string& texto, std::size_t largura) {
  const std::string t = rtl::Trim(texto);
  if (t.size() >= largura) return t.substr(0, largura);
  return std::string(largura - t.size(), '0') + t;
}

void SemNFSeCoplan(TNFSeWebserviceResponse& r) {
  api::Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
}

}  // namespace

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceCoplanAPIPropria::Namespace() const {
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  return std::string("xmlns:trib1=\"") +
         (producao ? "Tributario_PRODUCAO_FULL" : "Tributario_HOMOLOGACAO_FULL") + "\"";
}

std::string TRUViNFSeXWebserviceCoplanAPIPropria::Chamar(const TOperacao& o,
                                                         const std::string& aCabecalho,
                                                         const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string g = std::string(o.grupo) + "." + o.op;
  const std::string corpo = "<trib:" + g + "><trib:" + o.requisicao + "><trib1:nfseCabecMsg>" +
                            api::CData(aCabecalho) + "</trib1:nfseCabecMsg><trib1:nfseDadosMsg>" +
                            api::CData(aMSG) + "</trib1:nfseDadosMsg></trib:" + o.requisicao +
                            "></trib:" + g + ">";
  return Executar(std::string("Tributarioaction/") + o.acao + "." + o.op, corpo,
                  TListaTextos{o.resposta, "outputXML", o.elemento},
                  TListaTextos{"xmlns:trib=\"Tributario\"", Namespace()});
}

#define QV_COPLAN_OPERACAO(Metodo, G, A, OP, R, R2, E)                                      \
  std::string TRUViNFSeXWebserviceCoplanAPIPropria::Metodo(const std::string& aCabecalho,  \
                                                           const std::string& aMSG) {      \
    return Chamar(TOperacao{G, A, OP, R, R2, E}, aCabecalho, aMSG);                       \
  }
QV_COPLAN_OPERACAO(Recepcionar, "nfse_web", "ANFSE_WEB", "RECEPCIONARLOTEDPS",
                   "Recepcionarlotedpsrequest", "Recepcionarlotedpsresponse",
                   "EnviarLoteDpsResposta")
QV_COPLAN_OPERACAO(RecepcionarSincrono, "nfse_web", "ANFSE_WEB", "RECEPCIONARLOTEDPSSINCRONO",
                   "Recepcionarlotedpssincronorequest", "Recepcionarlotedpssincronoresponse",
                   "EnviarLoteDpsSincronoResposta")
QV_COPLAN_OPERACAO(GerarNFSe, "nfse_web", "ANFSE_WEB", "GERARNFSE", "Gerarnfserequest",
                   "Gerarnfseresponse", "GerarNfseResposta")
QV_COPLAN_OPERACAO(ConsultarLote, "nfse_ws", "ANFSE_WS", "CONSULTARLOTEDPS",
                   "Consultarlotedpsrequest", "Consultarlotedpsresponse",
                   "ConsultarLoteDpsResposta")
QV_COPLAN_OPERACAO(ConsultarNFSePorRps, "nfse_ws", "ANFSE_WS", "CONSULTARNFSEPORDPS",
                   "Consultarnfsepordpsrequest", "Consultarnfsepordpsresponse",
                   "ConsultarNfseRpsResposta")
QV_COPLAN_OPERACAO(ConsultarNFSePorFaixa, "nfse_ws", "ANFSE_WS", "CONSULTARNFSEFAIXA",
                   "Consultarnfseporfaixarequest", "Consultarnfseporfaixaresponse",
                   "ConsultarNfseProFaixaResposta")
QV_COPLAN_OPERACAO(ConsultarNFSeServicoPrestado, "nfse_ws", "ANFSE_WS",
                   "CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestadorequest",
                   "Consultarnfseservicoprestadoresponse", "ConsultarNfseServicoPrestadoResposta")
QV_COPLAN_OPERACAO(ConsultarNFSeServicoTomado, "nfse_ws", "ANFSE_WS",
                   "CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomadorequest",
                   "Consultarnfseservicotomadoresponse", "ConsultarNfseServicoTomadoResposta")
QV_COPLAN_OPERACAO(Cancelar, "nfse_ws", "ANFSE_WEB", "CANCELARNFSE", "Cancelarnfserequest",
                   "Cancelarnfseresponse", "CancelarNfseResposta")
QV_COPLAN_OPERACAO(SubstituirNFSe, "nfse_ws", "ANFSE_WEB", "SUBSTITUIRNFSE",
                   "Substituirnfserequest", "Substituirnfseresponse", "SubstituirNfseResposta")
#undef QV_COPLAN_OPERACAO

std::string TRUViNFSeXWebserviceCoplanAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  std::string t = TRUViNFSeXWebserviceSoap11APIPropria::TratarXmlRetornado(aXML);
  if (Nacional()) return t;
  t = api::SemDeclaracoes(t);
  t = dfe::RemoverCDATA(t);
  t = dfe::RemoverEspacosEntreTags(t);
  return rtl::StringReplace(t, "GX_KB_Tributario_Tributario", "", rtl::rfReplaceAll);
}

// ---- Provider: configuration ------------------------------------------------------------------

void TRUViNFSeProviderCoplanAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Layout = loPadraoNacional;
  g.ModoEnvio = meUnitario;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.EnviarLoteSincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.GerarPrestadorLoteRps = true;
  m.XmlRps = {m.XmlRps.xmlns, "infDPS", "DPS"};
  m.LoteRps.InfElemento = "LoteRps";
  m.LoteRps.DocElemento = "EnviarLoteRpsEnvio";
  m.LoteRpsSincrono.InfElemento = "LoteDps";
  m.LoteRpsSincrono.DocElemento = "EnviarLoteDpsSincronoEnvio";
  m.GerarNFSe.InfElemento = "";
  m.GerarNFSe.DocElemento = "GerarNfseEnvio";
  m.ConsultarLote.InfElemento = "";
  m.ConsultarLote.DocElemento = "ConsultarLoteDpsEnvio";
  m.ConsultarNFSeRps.InfElemento = "";
  m.ConsultarNFSeRps.DocElemento = "ConsultarNfseDpsEnvio";
  m.CancelarNFSe.InfElemento = "InfPedidoCancelamento";
  m.CancelarNFSe.DocElemento = "Pedido";
  m.SubstituirNFSe.InfElemento = "SubstituicaoNfse";
  m.SubstituirNFSe.DocElemento = "SubstituirNfseEnvio";
  ConfigAssinar().RpsGerarNFSe = true;
  ConfigAssinar().EnviarEvento = true;
  ConfigAssinar().CancelarNFSe = true;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderCoplanAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_CoplanAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderCoplanAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_CoplanAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderCoplanAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  bool nacional = false;
  switch (metodo) {
    case tmConsultarEvento:
    case tmConsultarDFe:
    case tmConsultarParam:
    case tmConsultarNFSePorChave:
    case tmObterDANFSE: nacional = true; break;
    default: break;
  }
  return std::make_unique<TRUViNFSeXWebserviceCoplanAPIPropria>(
      Owner(), metodo, url + Path(), Method(), nacional ? "application/json" : "text/xml");
}

std::string TRUViNFSeProviderCoplanAPIPropria::NameSpace() const {
  return " xmlns=\"" + std::string(NFSeNacionalNamespace) + "\"";
}

std::string TRUViNFSeProviderCoplanAPIPropria::PrepararRpsParaLote(const std::string& xml) {
  const std::string& ts = ConfigMsgDados().PrefixoTS;
  const std::size_t f = xml.find('>');
  return "<" + (ts.empty() ? std::string() : ts + ":") + "DPS>" +
         (f == std::string::npos ? std::string() : xml.substr(f + 1));
}

std::string TRUViNFSeProviderCoplanAPIPropria::MontarIdDPS(int municipio,
                                                           const std::string& documento,
                                                           const std::string& serie,
                                                           const std::string& numero) {
  const std::string doc = rtl::UpperCase(rtl::OnlyAlphaNum(documento));
  return "DPS" + ParteIdCoplan(std::to_string(municipio), 7) + (doc.size() == 11 ? "1" : "2") +
         ParteIdCoplan(doc, 14) + ParteIdCoplan(serie, 5) + ParteIdCoplan(numero, 15);
}

std::string TRUViNFSeProviderCoplanAPIPropria::Prestador() {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<Prestador>" + MontarTagCpfCnpj(e.CNPJ, "") + MontarTagInscricaoMunicipal(e.InscMun, "") +
         "</Prestador>";
}

void TRUViNFSeProviderCoplanAPIPropria::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                            TNFSeWebserviceResponse& r,
                                                            const std::string&,
                                                            const std::string&) {
  if (raiz == nullptr) return;
  // Without the list, a lone message stands where the list would.
  if (!api::LerListaMensagens(raiz, r, kListaCoplan, kItemCoplan, kMensagensCoplan))
    api::LerListaMensagens(raiz, r, kItemCoplan, kItemCoplan, kMensagensCoplan);
  api::LerListaMensagens(raiz, r, "ListaMensagemRetornoLote", kItemCoplan, kMensagensCoplan);
  api::LerListaAlertas(raiz, r, "ListaMensagemAlertaRetorno", kItemCoplan, kMensagensCoplan);
}

// ---- Emission -------------------------------------------------------------------------------

void TRUViNFSeProviderCoplanAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  SetPath("");
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int n = notas.Count();
  if (r.NumeroLote.empty()) api::Erro(r, "X111", "Número do Lote não informado.");
  if (n < 1) api::Erro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    api::Erro(r, "X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                             " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.ModoEnvio != meUnitario && n < r.MinRps)
    api::Erro(r, "X005", "Conjunto de RPS transmitidos (mínimo de " + std::to_string(r.MinRps) +
                             " RPS). Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;
  const TConfigAssinar& a = ConfigAssinar();
  const bool lote = r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono ||
                    r.ModoEnvio == meTeste;
  const bool assinar = (a.Rps && lote) || (a.RpsGerarNFSe && r.ModoEnvio == meUnitario);
  const std::string lista = GerarListaDps(r, assinar, [&](TNotaFiscal& nota) {
    return PrepararRpsParaLote(RemoverDeclaracaoXML(nota.XmlRps));
  });
  if (r.Erros.Count() > 0) return;
  TNFSeParamsResponse p;
  p.Xml = SubstituirQuebraDeLinha(lista, "");
  p.TagEnvio = r.ModoEnvio == meLoteSincrono ? ConfigMsgDados().LoteRpsSincrono.DocElemento
               : r.ModoEnvio == meUnitario   ? ConfigMsgDados().GerarNFSe.DocElemento
                                             : ConfigMsgDados().LoteRps.DocElemento;
  p.NameSpace = NameSpace();
  p.Versao = " " + ConfigWebServices().AtribVerLote + "=\"" + ConfigWebServices().VersaoDados + "\"";
  p.IdAttr = MontarIdLote(r.NumeroLote);
  GerarMsgDadosEmitir(r, p);
  SetMethod("POST");
}

void TRUViNFSeProviderCoplanAPIPropria::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                            TNFSeParamsResponse& p) {
  if (r.ModoEnvio == meUnitario) {
    r.ArquivoEnvio = "<" + p.TagEnvio + p.NameSpace + ">" + p.Xml + "</" + p.TagEnvio + ">";
    return;
  }
  const int n = Owner().NotasFiscais().Count();
  r.ArquivoEnvio = "<" + p.TagEnvio + p.NameSpace + " xmlns:ns2=\"" + kAssinaturaNamespace +
                   "\"><LoteDps" + p.IdAttr + p.Versao + "><NumeroLote>" +
                   EscaparValorXml(r.NumeroLote) + "</NumeroLote>" + Prestador() +
                   "<QuantidadeDps>" + std::to_string(n) + "</QuantidadeDps><ListaDps>" + p.Xml +
                   "</ListaDps></LoteDps></" + p.TagEnvio + ">";
}

TNotaFiscal& TRUViNFSeProviderCoplanAPIPropria::CarregarNFSeDoComp(const TRUViXmlNode& nfse) {
  const TRUViXmlNode* inf = api::Filho(&nfse, "infNFSe");
  const std::string nDPS = api::Texto(api::Filho(api::Filho(inf, "DPS"), "infDPS"), "nDPS");
  TNotaFiscal* nota = nDPS.empty() ? nullptr : Owner().NotasFiscais().FindByRps(nDPS);
  TNotaFiscal& carregada = CarregarNFSeRetornada(nota, nfse.OuterXml());
  SalvarArquivoNFSe(carregada);
  return carregada;
}

void TRUViNFSeProviderCoplanAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaCoplan, kItemCoplan);
    r.Data = abrasf::Data(&raiz, "DataRecebimento", dfe::tcDat);
    r.Protocolo = api::Texto(&raiz, "Protocolo");
    if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return;
    const TRUViXmlNode* lista = api::Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return api::Erro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    LerMensagensRetorno(lista, r, kListaCoplan, kItemCoplan);
    const std::vector<TRUViXmlNode*> comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) return SemNFSeCoplan(r);
    for (const TRUViXmlNode* comp : comps) {
      const TRUViXmlNode* nfse = api::Filho(comp, "NFSe");
      if (nfse == nullptr) break;
      const TRUViXmlNode* inf = api::Filho(nfse, "infNFSe");
      const std::string chave = dfe::ChaveSemPrefixo(abrasf::Atributo(inf, "Id"));
      r.NumeroNota = api::Texto(inf, "nNFSe");
      r.Data = api::DataHora(inf, "dhProc");
      r.ArquivoRetorno = nfse->OuterXml();
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.CodigoVerificacao = chave;
      resumo.NumeroRps = api::Texto(api::Filho(api::Filho(inf, "DPS"), "infDPS"), "nDPS");
      resumo.NomeArq = CarregarNFSeDoComp(*nfse).NomeArq;
    }
  });
}

// ---- Lot query and query by DPS ---------------------------------------------------------------

void TRUViNFSeProviderCoplanAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  SetPath("");
  if (r.Protocolo.empty()) return api::Erro(r, "X101", "Número do Protocolo não informado.");
  TNFSeParamsResponse p;
  p.TagEnvio = "ConsultarLoteDpsEnvio";
  p.NameSpace = NameSpace();
  GerarMsgDadosConsultaLoteRps(r, p);
  SetMethod("POST");
}

void TRUViNFSeProviderCoplanAPIPropria::GerarMsgDadosConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<" + p.TagEnvio + p.NameSpace + ">" + Prestador() + "<Protocolo>" +
                   EscaparValorXml(r.Protocolo) + "</Protocolo></" + p.TagEnvio + ">";
}

void TRUViNFSeProviderCoplanAPIPropria::LerConfirmacaoCancelamento(const TRUViXmlNode* comp,
                                                                   TNFSeWebserviceResponse& r) {
  const TRUViXmlNode* canc = api::Filho(comp, "NfseCancelamento");
  if (canc == nullptr) return;
  const TRUViXmlNode* conf = api::Filho(canc, "Confirmacao");
  if (conf == nullptr) conf = api::Filho(canc, "ConfirmacaoCancelamento");
  r.DataCanc = api::DataHora(conf, "DataHora");
  r.SucessoCanc = r.DataCanc > 0;
  r.DescSituacao = r.SucessoCanc ? "Nota Cancelada" : "";
}

void TRUViNFSeProviderCoplanAPIPropria::LerConfirmacaoSubstituicao(const TRUViXmlNode* comp,
                                                                   TNFSeWebserviceResponse& r) {
  const TRUViXmlNode* s = api::Filho(api::Filho(comp, "NfseSubstituicao"), "SubstituicaoNfse");
  if (s == nullptr) return;
  r.NumNotaSubstituidora = api::Texto(s, "NfseSubstituidora");
  if (!r.NumNotaSubstituidora.empty()) r.DescSituacao = "Nota Substituida";
}

bool TRUViNFSeProviderCoplanAPIPropria::ProcessarCompNfse(const TRUViXmlNode* nfse,
                                                          const TRUViXmlNode* comp,
                                                          TNFSeWebserviceResponse& r,
                                                          std::string& codigoVerificacao) {
  const TRUViXmlNode* inf = api::Filho(nfse, "InfNfse");
  const TRUViXmlNode* decl = api::Filho(inf, "DeclaracaoPrestacaoServico");
  if (decl == nullptr) decl = api::Filho(inf, "Rps");
  if (inf == nullptr || decl == nullptr) return false;
  const TRUViXmlNode* ident =
      api::Filho(api::Filho(api::Filho(decl, "InfDeclaracaoPrestacaoServico"), "Rps"),
                 "IdentificacaoRps");
  TNFSeResumoCollectionItem& resumo = r.Resumos.New();
  resumo.NumeroNota = api::Texto(inf, "Numero");
  resumo.CodigoVerificacao = api::Texto(inf, "CodigoVerificacao");
  resumo.Data = api::DataHora(inf, "DataEmissao");
  resumo.NumeroRps = api::Texto(ident, "Numero");
  resumo.SerieRps = api::Texto(ident, "Serie");
  r.NumeroNota = resumo.NumeroNota;
  r.NumeroRps = resumo.NumeroRps;
  r.SerieRps = resumo.SerieRps;
  codigoVerificacao = resumo.CodigoVerificacao;
  TNotasFiscais& notas = Owner().NotasFiscais();
  int numeroRps = 0;
  TNotaFiscal* nota = rtl::TryStrToInt(resumo.NumeroRps, numeroRps) && numeroRps > 0
                          ? notas.FindByRps(resumo.NumeroRps)
                          : notas.FindByNFSe(resumo.NumeroNota);
  TNotaFiscal& carregada = CarregarNFSeRetornada(nota, comp->OuterXml());
  SalvarArquivoNFSe(carregada);
  resumo.NomeArq = carregada.NomeArq;
  resumo.Link = carregada.NFSe().Link;
  r.Link = resumo.Link;
  return true;
}

void TRUViNFSeProviderCoplanAPIPropria::TratarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  if (r.ArquivoRetorno.empty()) return api::Erro(r, "X201", "WebService retornou um XML vazio.");
  r.Situacao = "3";
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaCoplan, kItemCoplan);
    r.Situacao = api::Texto(&raiz, "Situacao");
    if (r.Situacao.empty()) r.Situacao = api::Texto(&raiz, "SituacaoLoteRps");
    const TRUViXmlNode* lista = api::Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return api::Erro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    LerMensagensRetorno(lista, r, kListaCoplan, kItemCoplan);
    const std::vector<TRUViXmlNode*> comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) return SemNFSeCoplan(r);
    for (const TRUViXmlNode* comp : comps) {
      LerConfirmacaoCancelamento(comp, r);
      LerConfirmacaoSubstituicao(comp, r);
      if (!ProcessarCompNfse(api::Filho(comp, "Nfse"), comp, r, r.CodigoVerificacao))
        return SemNFSeCoplan(r);
      r.Situacao = "4";
    }
  });
}

void TRUViNFSeProviderCoplanAPIPropria::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  SetPath("");
  if (r.NumeroRps.empty()) return api::Erro(r, "X102", "Número do RPS/DPS não informado.");
  TNFSeParamsResponse p;
  p.TagEnvio = "ConsultarNfseDpsEnvio";
  p.NameSpace = NameSpace();
  GerarMsgDadosConsultaNFSeporRps(r, p);
  SetMethod("POST");
}

void TRUViNFSeProviderCoplanAPIPropria::GerarMsgDadosConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) {
  const TGeralConfNFSe& g = Owner().Configuracoes().Geral();
  const int municipio = rtl::StrToIntDef(g.Emitente().DadosEmitente.CodigoMunicipio, 0);
  r.ArquivoEnvio = "<" + p.TagEnvio + p.NameSpace + "><IdentificacaoDPS>" +
                   MontarIdDPS(municipio, g.Emitente().CNPJ, r.SerieRps, r.NumeroRps) +
                   "</IdentificacaoDPS>" + Prestador() + "</" + p.TagEnvio + ">";
}

void TRUViNFSeProviderCoplanAPIPropria::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaCoplan, kItemCoplan);
    const TRUViXmlNode* comp = api::Filho(&raiz, "CompNfse");
    if (comp == nullptr)
      if (const TRUViXmlNode* lista = api::Filho(&raiz, "ListaNfse"))
        comp = api::Filho(lista, "CompNfse");
    const TRUViXmlNode* nfse = api::Filho(comp, "NFSe");
    if (nfse == nullptr) return SemNFSeCoplan(r);
    const TRUViXmlNode* inf = api::Filho(nfse, "infNFSe");
    r.CodigoVerificacao = dfe::ChaveSemPrefixo(abrasf::Atributo(inf, "Id"));
    r.NumeroNota = api::Texto(inf, "nNFSe");
    r.Data = api::DataHora(inf, "dhProc");
    r.NumeroRps = api::Texto(api::Filho(api::Filho(inf, "DPS"), "infDPS"), "nDPS");
    CarregarNFSeDoComp(*nfse);
  });
}

// ---- NFS-e queries ----------------------------------------------------------------------------

void TRUViNFSeProviderCoplanAPIPropria::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  switch (i.tpConsulta) {
    case tcPorNumero:
    case tcPorFaixa:
    case tcPorPeriodo: r.Metodo = tmConsultarNFSePorFaixa; break;
    case tcServicoPrestado: r.Metodo = tmConsultarNFSeServicoPrestado; break;
    case tcServicoTomado: r.Metodo = tmConsultarNFSeServicoTomado; break;
    case tcPorChave: return PrepararConsultaNFSePorChave(r);
    default:
      r.Metodo = tmConsultarNFSe;
      SetMethod("POST");
      return api::Erro(r, "X001", "Serviço não implementado pelo Provedor.");
  }
  SetPath("");
  SetMethod("POST");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const auto documento = [&](const std::string& tag, const std::string& cnpj,
                             const std::string& im) {
    return "<" + tag + ">" + MontarTagCpfCnpj(cnpj, "") + MontarTagInscricaoMunicipal(im, "") +
           "</" + tag + ">";
  };
  const std::string pagina = "<Pagina>" + std::to_string(i.Pagina) + "</Pagina>";
  const std::string ini = rtl::OnlyNumber(i.NumeroIniNFSe);
  const std::string fim = rtl::OnlyNumber(i.NumeroFinNFSe);
  std::string corpo;
  if (r.Metodo == tmConsultarNFSePorFaixa) {
    corpo = Prestador() + "<Faixa><NumeroNfseInicial>" + ini + "</NumeroNfseInicial>" +
            (fim != ini && !fim.empty() ? "<NumeroNfseFinal>" + fim + "</NumeroNfseFinal>" : "") +
            "</Faixa>";
  } else {
    std::string partes;
    if (!ini.empty()) partes += "<NumeroNfse>" + ini + "</NumeroNfse>";
    if (i.DataInicial > 0 && i.DataFinal > 0) {
      const std::string periodo = i.tpPeriodo == tpCompetencia ? "PeriodoCompetencia" : "PeriodoEmissao";
      partes += "<" + periodo + "><DataInicial>" + rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial) +
                "</DataInicial><DataFinal>" + rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal) +
                "</DataFinal></" + periodo + ">";
    }
    const std::string prestador =
        i.CNPJPrestador.empty() ? "" : documento("Prestador", i.CNPJPrestador, i.IMPrestador);
    const std::string tomador =
        i.CNPJTomador.empty() ? "" : documento("Tomador", i.CNPJTomador, i.IMTomador);
    const std::string inter =
        i.CNPJInter.empty() ? "" : documento("Intermediario", i.CNPJInter, i.IMInter);
    if (r.Metodo == tmConsultarNFSeServicoPrestado)
      corpo = Prestador() + partes + tomador + inter;
    else
      corpo = documento("Consulente", e.CNPJ, e.InscMun) + partes + prestador + tomador + inter;
  }
  r.ArquivoEnvio = "<ConsultarNfseEnvio" + NameSpace() + ">" + corpo + pagina + "</ConsultarNfseEnvio>";
}

void TRUViNFSeProviderCoplanAPIPropria::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.Metodo == tmConsultarNFSePorChave) return TratarRetornoConsultaNFSePorChave(r);
  if (r.Metodo == tmConsultarNFSe) return;
  Owner().NotasFiscais().Clear();
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaCoplan, kItemCoplan);
    const TRUViXmlNode* lista = api::Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return api::Erro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    LerMensagensRetorno(lista, r, kListaCoplan, kItemCoplan);
    const std::vector<TRUViXmlNode*> comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) return SemNFSeCoplan(r);
    for (const TRUViXmlNode* comp : comps) {
      LerConfirmacaoCancelamento(comp, r);
      LerConfirmacaoSubstituicao(comp, r);
      const TRUViXmlNode* nfse = api::Filho(comp, "Nfse");
      if (nfse == nullptr) return;
      if (!ProcessarCompNfse(nfse, comp, r, r.CodigoVerificacao)) return SemNFSeCoplan(r);
    }
  });
}

// ---- Cancellation ---------------------------------------------------------------------------

void TRUViNFSeProviderCoplanAPIPropria::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  SetPath("");
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return api::Erro(r, "X108", "Número da NFSe não informado.");
  if (c.CodCancelamento.empty())
    return api::Erro(r, "X109", "Código de Cancelamento não informado.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  TNFSeParamsResponse p;
  p.NameSpace = NameSpace();
  p.IdAttr = MontarIdCancelamento(rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ)),
                                  rtl::OnlyNumber(e.InscMun), rtl::OnlyAlphaNum(c.NumeroNFSe));
  GerarMsgDadosCancelaNFSe(r, p);
  SetMethod("POST");
}

void TRUViNFSeProviderCoplanAPIPropria::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                                 TNFSeParamsResponse& p) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const TInfCancelamento& c = r.InfCancelamento;
  r.ArquivoEnvio = "<CancelarNfseEnvio" + p.NameSpace + "><Pedido><InfPedidoCancelamento" +
                   p.IdAttr + "><IdentificacaoNfse><Numero>" + EscaparValorXml(c.NumeroNFSe) +
                   "</Numero>" + MontarTagCpfCnpj(e.CNPJ, "") +
                   MontarTagInscricaoMunicipal(e.InscMun, "") + "<CodigoMunicipio>" +
                   std::to_string(c.CodMunicipio) + "</CodigoMunicipio></IdentificacaoNfse>"
                   "<CodigoCancelamento>" + EscaparValorXml(c.CodCancelamento) +
                   "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

void TRUViNFSeProviderCoplanAPIPropria::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TRetCancelamento& ret = r.RetCancelamento;
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaCoplan, kItemCoplan);
    const TRUViXmlNode* retorno = api::Filho(&raiz, "RetCancelamento");
    if (retorno == nullptr) retorno = api::Filho(&raiz, "RetornoCancelamento");
    if (retorno == nullptr) return api::Erro(r, "X209", "Retorno do Cancelamento não encontrado.");
    LerMensagensRetorno(retorno, r, kListaCoplan, kItemCoplan);
    const TRUViXmlNode* canc = api::Filho(retorno, "NfseCancelamento");
    if (canc == nullptr) return api::Erro(r, "X210", "Nfse do Cancelamento não encontrada.");
    const TRUViXmlNode* conf = api::Filho(canc, "Confirmacao");
    if (conf == nullptr) conf = api::Filho(canc, "ConfirmacaoCancelamento");
    if (conf == nullptr)
      return api::Erro(r, "X204", "Confirmação do Cancelamento não encontrada.");
    ret.DataHora = api::DataHora(conf, "DataHora");
    const TRUViXmlNode* pedido = api::Filho(conf, "Pedido");
    if (pedido == nullptr) pedido = api::Filho(conf, "PedidoCancelamento");
    const TRUViXmlNode* inf = api::Filho(pedido != nullptr ? pedido : conf, "InfPedidoCancelamento");
    if (inf != nullptr) {
      ret.Pedido.InfID.ID = abrasf::Atributo(inf, NomeAtributoId());
      ret.Pedido.CodigoCancelamento = api::Texto(inf, "CodigoCancelamento");
      if (const TRUViXmlNode* ident = api::Filho(inf, "IdentificacaoNfse")) {
        TIdentificacaoNfse& i = ret.Pedido.IdentificacaoNfse;
        i.Numero = api::Texto(ident, "Numero");
        if (const TRUViXmlNode* doc = api::Filho(ident, "CpfCnpj")) {
          i.Cnpj = api::Texto(doc, "Cnpj");
          if (i.Cnpj.empty()) i.Cnpj = api::Texto(doc, "Cpf");
        } else {
          i.Cnpj = api::Texto(ident, "Cnpj");
        }
        i.InscricaoMunicipal = api::Texto(ident, "InscricaoMunicipal");
        i.CodigoMunicipio = api::Texto(ident, "CodigoMunicipio");
      }
    }
    if (ret.DataHora > 0) {
      ret.Sucesso = "Sim";
      ret.Situacao = "Cancelado";
      // The name comes from the answer: only what a file name may hold.
      std::string id = NomeArquivoSeguro(ret.Pedido.InfID.ID);
      if (id.empty()) id = NomeArquivoSeguro(r.InfCancelamento.NumeroNFSe);
      r.PathNome = SalvarArquivoCancelamento(
          id + "-procCancNFSe",
          abrasf::DocumentoCancelamento(r.ArquivoEnvio, r.ArquivoRetorno, "DataHora"));
    } else {
      ret.Sucesso.clear();
      ret.Situacao.clear();
    }
  });
}

// ---- Substitution ---------------------------------------------------------------------------

void TRUViNFSeProviderCoplanAPIPropria::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  SetPath("");
  if (r.PedCanc.empty()) return api::Erro(r, "X107", "Pedido de Cancelamento não informado.");
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (notas.Count() < 1) return api::Erro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (notas.Count() > 1)
    return api::Erro(r, "X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. "
                                "Quantidade atual: " + std::to_string(notas.Count()));
  TNotaFiscal& nota = notas.Items(0);
  nota.GerarXML();
  nota.XmlRps = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(nota.XmlRps), "");
  if (ConfigAssinar().RpsSubstituirNFSe) {
    try {
      nota.XmlRps = Owner().SSL().Assinar(nota.XmlRps, "DPS", "infDPS", "", "", "",
                                          NomeAtributoId(), "");
    } catch (const rtl::Exception& x) {
      return api::Erro(r, "X801", std::string("Erro ao Assinar: ") + x.what());
    }
  }
  SalvarArquivoRps(nota);
  TNFSeParamsResponse p;
  p.Xml = PrepararRpsParaLote(RemoverDeclaracaoXML(nota.XmlRps));
  p.NameSpace = NameSpace();
  const std::string& id = ConfigGeral().Identificador;
  if (!id.empty())
    p.IdAttr = " " + id + "=\"Sub_" + rtl::OnlyNumber(nota.NFSe().IdentificacaoRps.Numero) + "\"";
  p.TagEnvio = "SubstituirNfseEnvio";
  GerarMsgDadosSubstituiNFSe(r, p);
  SetMethod("POST");
}

void TRUViNFSeProviderCoplanAPIPropria::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r,
                                                                   TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<" + p.TagEnvio + p.NameSpace + "><SubstituicaoNfse" + p.IdAttr + ">" +
                   r.PedCanc + p.Xml + "</SubstituicaoNfse></" + p.TagEnvio + ">";
}

std::string TRUViNFSeProviderCoplanAPIPropria::ProcessarNfseSubstituicao(
    const TRUViXmlNode* parte, TNFSeWebserviceResponse& r) {
  const TRUViXmlNode* comp = api::Filho(parte, "CompNfse");
  if (comp == nullptr) {
    SemNFSeCoplan(r);
    return "";
  }
  const std::string numero =
      api::Texto(api::Filho(api::Filho(comp, "Nfse"), "InfNfse"), "Numero");
  TNotaFiscal& nota = CarregarNFSeRetornada(Owner().NotasFiscais().FindByNFSe(numero),
                                            comp->OuterXml());
  SalvarArquivoNFSe(nota);
  return numero;
}

void TRUViNFSeProviderCoplanAPIPropria::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaCoplan, kItemCoplan);
    const TRUViXmlNode* ret = api::Filho(&raiz, "RetSubstituicao");
    if (ret == nullptr) return api::Erro(r, "X205", "Retorno da Substituição não encontrado.");
    LerMensagensRetorno(ret, r, kListaCoplan, kItemCoplan);
    const TRUViXmlNode* subst = api::Filho(ret, "NfseSubstituida");
    if (subst == nullptr) return api::Erro(r, "X206", "Nfse Substituida não encontrada.");
    r.NumNotaSubstituida = ProcessarNfseSubstituicao(subst, r);
    const TRUViXmlNode* comp = api::Filho(subst, "CompNfse");
    if (comp == nullptr) return;
    const TRUViXmlNode* inf = api::Filho(api::Filho(comp, "Nfse"), "InfNfse");
    r.CodigoVerificacao = api::Texto(inf, "CodigoVerificacao");
    r.Data = api::DataHora(inf, "DataEmissao");
    const TRUViXmlNode* nova = api::Filho(ret, "NfseSubstituidora");
    if (nova == nullptr) return api::Erro(r, "X207", "Nfse Substituidora não encontrada.");
    r.NumNotaSubstituidora = ProcessarNfseSubstituicao(nova, r);
  });
}

}  // namespace nfse
