#include "fiscal/nfse/providers/betha_api.h"

#include <cstdio>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr api::TNomesMensagem kMensagensBetha{"codigo", "mensagem", "correcao"};

// The vendor's namespaces under the base of the services INI.
std::string NameSpaceDpsBetha(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/e-nota-dps";
}


void LerEmissaoBetha(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r) {
  if (e == nullptr) return;
  r.idRps = api::Texto(e, "idDps");
  r.idNota = api::Texto(e, "chaveAcesso");
  r.NumeroRps = api::Texto(e, "numeroDps");
  r.SerieRps = api::Texto(e, "serieDps");
  r.NumeroNota = api::Texto(e, "numeroNotaFiscal");
  r.Link = api::Texto(e, "linkPdf");
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_BethaAPIPropria::DefinirOpcoes() {
  TNFSeW_PadraoNacional::DefinirOpcoes();
  SetPrefixoPadrao("dps");
  NrOcorrindFinal = -1;
}

std::string TNFSeW_BethaAPIPropria::NameSpaceDPS() {
  return NameSpaceBetha.empty() ? TNFSeW_PadraoNacional::NameSpaceDPS() : NameSpaceBetha;
}

TNoXml TNFSeW_BethaAPIPropria::GerarTributacaoMunicipal() {
  const TtribMun& t = NFSe().Servico.Valores.tribMun;
  TNoXml e = CriarElemento("tribMun");
  Campo(*e, dfe::tcStr, "#1", "tribISSQN", 1, 1, 1, tribISSQNToStr(t.tribISSQN));
  if (t.cPaisResult > 0)
    Campo(*e, dfe::tcStr, "#1", "cPaisResult", 2, 2, 0, CodigoPaisToSiglaPais(t.cPaisResult));
  if (!t.nBM.empty()) {
    TNoXml b = CriarElemento("BM");
    Campo(*b, dfe::tcStr, "#1", "nBM", 14, 14, 1, t.nBM);
    if (t.vRedBCBM > 0)
      Campo(*b, dfe::tcDe2, "#1", "vRedBCBM", 1, 15, 1, t.vRedBCBM);
    else
      Campo(*b, dfe::tcDe2, "#1", "pRedBCBM", 1, 5, 0, t.pRedBCBM);
    Anexar(*e, std::move(b));
  }
  if (!t.nProcesso.empty()) {
    TNoXml s = CriarElemento("exigSusp");
    Campo(*s, dfe::tcStr, "#1", "tpSusp", 1, 1, 1, tpSuspToStr(t.tpSusp));
    Campo(*s, dfe::tcStr, "#1", "nProcesso", 30, 30, 1, t.nProcesso);
    Anexar(*e, std::move(s));
  }
  if (t.tribISSQN == tiImunidade)
    Campo(*e, dfe::tcStr, "#1", "tpImunidade", 1, 1, 0, tpImunidadeToStr(t.tpImunidade));
  Campo(*e, dfe::tcDe2, "#1", "pAliq", 1, 3, 0, t.pAliq);
  Campo(*e, dfe::tcStr, "#1", "tpRetISSQN", 1, 2, 1, tpRetISSQNToStr(t.tpRetISSQN));
  return e;
}

// ---- Client ---------------------------------------------------------------------------------

TRUViNFSeXWebserviceBethaAPIPropria::TRUViNFSeXWebserviceBethaAPIPropria(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url, const std::string& method,
    const std::string& mimeType, std::string nsDps, std::string nsServico)
    : TRUViNFSeXWebserviceSoap11APIPropria(owner, metodo, url, method, mimeType),
      nsDps_(std::move(nsDps)),
      nsServico_(std::move(nsServico)) {}

std::string TRUViNFSeXWebserviceBethaAPIPropria::GerarNFSe(const std::string&,
                                                           const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string xml = RemoverDeclaracaoXML(aMSG);
  // The content of the DPS as the writer made it, in the vendor's namespace.
  std::string conteudo;
  const std::size_t i = xml.find("<dps:DPS");
  const std::size_t a = i == std::string::npos ? i : xml.find('>', i);
  if (a != std::string::npos) {
    const std::size_t f = xml.find("</dps:DPS>", a);
    if (f != std::string::npos) conteudo = xml.substr(a + 1, f - a - 1);
  }
  const std::string corpo = "<dps:RecepcionarDpsEnvio><dps:DPS versao=\"1.0\">" + conteudo +
                            "</dps:DPS></dps:RecepcionarDpsEnvio>";
  return Executar(nsServico_ + "RecepcionarDps", corpo, TListaTextos{},
                  TListaTextos{"xmlns:dps=\"" + nsDps_ + "\""});
}

std::string TRUViNFSeXWebserviceBethaAPIPropria::ConsultarSituacao(const std::string&,
                                                                   const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar(nsServico_ + "ConsultarStatusDpsEnvio",
                  "<dps:ConsultarStatusDpsEnvio xmlns:dps=\"" + nsDps_ + "\">" + aMSG +
                      "</dps:ConsultarStatusDpsEnvio>",
                  TListaTextos{}, TListaTextos{});
}

std::string TRUViNFSeXWebserviceBethaAPIPropria::EnviarEvento(const std::string&,
                                                              const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string op = aMSG.find("e105102") != std::string::npos
                             ? "RecepcionarEventoSubstituicaoEnvio"
                             : "RecepcionarEventoCancelamentoEnvio";
  return Executar(nsServico_ + op, "<evt:" + op + ">" + aMSG + "</evt:" + op + ">",
                  TListaTextos{}, TListaTextos{"xmlns:evt=\"" + nsDps_ + "\""});
}

std::string TRUViNFSeXWebserviceBethaAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  if (Nacional()) return TRUViNFSeXWebserviceSoap11APIPropria::TratarXmlRetornado(aXML);
  return dfe::RemoverPrefixosPadrao(TRUViNFSeXWebserviceSoap11APIPropria::TratarXmlRetornado(aXML));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderBethaAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Layout = loPadraoNacional;
  g.Identificador = "id";
  g.QuebradeLinha = "|";
  g.ConsultaLote = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  TRUViNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarUnitario = sd.ConsultarSituacao = sd.ConsultarNfseChave = sd.ConsultarRps =
      sd.EnviarEvento = sd.ConsultarEvento = sd.ConsultarDFe = sd.ConsultarParam =
          sd.ObterDANFSE = true;
  // The signer finds the documents by their written names, prefixes included.
  ConfigMsgDados().XmlRps.DocElemento = "dps:DPS";
  ConfigMsgDados().XmlRps.InfElemento = "infDPS";
  ConfigMsgDados().EnviarEvento.DocElemento = "evt:evento";
  ConfigMsgDados().EnviarEvento.InfElemento = "infEvento";
  DefinirTodosSchemas("SchemaDPS.xsd");
  ConfigSchemas().Validar = false;
}

std::string TRUViNFSeProviderBethaAPIPropria::GetSchemaPath() {
  const TConfiguracoesNFSe& conf = Owner().Configuracoes();
  return rtl::IncludeTrailingPathDelimiter(
      rtl::IncludeTrailingPathDelimiter(conf.Arquivos().PathSchemas() + "Betha") +
      VersaoNFSeToStr(conf.Geral().Versao()));
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderBethaAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_BethaAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  const TWebserviceInfo& ws = ConfigGeral().Ambiente == dfe::taHomologacao
                                  ? ConfigWebServices().Homologacao
                                  : ConfigWebServices().Producao;
  if (!ws.NameSpace.empty()) w->NameSpaceBetha = NameSpaceDpsBetha(ws.NameSpace);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderBethaAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_BethaAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderBethaAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  const bool proprio = metodo == tmConsultarSituacao || metodo == tmGerar || metodo == tmEnviarEvento;
  std::string base;
  if (proprio) base = NameSpaceServico();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return std::make_unique<TRUViNFSeXWebserviceBethaAPIPropria>(
      Owner(), metodo, url + Path(), Method(), proprio ? "text/xml" : "application/json",
      NameSpaceDpsBetha(base), base + "/e-nota-dps-service/");
}

std::string TRUViNFSeProviderBethaAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                             TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  return SubstituirQuebraDeLinha(msg, "");
}

void TRUViNFSeProviderBethaAPIPropria::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                           TNFSeWebserviceResponse& r,
                                                           const std::string&,
                                                           const std::string&) {
  api::LerListaMensagens(raiz, r, "listaMensagens", "mensagem", kMensagensBetha);
  api::LerListaAlertas(raiz, r, "ListaMensagemAlertaRetorno", "mensagem", kMensagensBetha);
}

void TRUViNFSeProviderBethaAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (!ValidarQuantidade(r)) return;
  const std::string lote = GerarListaDps(r, AssinarDps(r.ModoEnvio), nullptr);
  if (r.Erros.Count() == 0) r.ArquivoEnvio = lote;
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderBethaAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "listaMensagens", "mensagem");
    r.Data = api::DataHora(&raiz, "dhRecebimento");
    r.Protocolo = api::Texto(&raiz, "protocolo");
    r.Situacao = api::Texto(&raiz, "status");
    LerEmissaoBetha(api::Filho(&raiz, "emissao"), r);
  });
}

void TRUViNFSeProviderBethaAPIPropria::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  ConfigMsgDados().Prefixo.clear();
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const char* tipo = r.tpEvento == teCancelamento                ? "CANCELAMENTO"
                     : r.tpEvento == teCancelamentoSubstituicao ? "CANCELAMENTO_POR_SUBSTICAO"
                                                                : "EMISSAO";
  r.ArquivoEnvio =
      std::string("<dps:tpAmb>") + (ConfigGeral().Ambiente == dfe::taHomologacao ? "2" : "1") +
      "</dps:tpAmb><dps:codigoIbge>" + std::to_string(conf.Geral().CodigoMunicipio()) +
      "</dps:codigoIbge><dps:cpfCnpjPrestador>" + EscaparValorXml(conf.Geral().Emitente().CNPJ) +
      "</dps:cpfCnpjPrestador><dps:protocolo>" + EscaparValorXml(r.Protocolo) +
      "</dps:protocolo><dps:tipoIntegracao>" + tipo + "</dps:tipoIntegracao>";
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderBethaAPIPropria::TratarRetornoConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* e = nullptr;
    if (raiz.LocalName() == "ConsultarStatusDpsResposta" ||
        raiz.LocalName() == "ConsultarStatusDpsEmissaoResposta")
      e = &raiz;
    if (e == nullptr) e = api::Filho(&raiz, "ConsultarStatusDpsEmissaoResposta");
    if (e == nullptr) e = api::Filho(&raiz, "ConsultarStatusDpsResposta");
    if (e == nullptr) return api::Erro(r, "X999", "Resposta DPS fora do padrão esperado");
    LerMensagensRetorno(e, r, "listaMensagens", "mensagem");
    r.Protocolo = api::Texto(e, "protocolo");
    r.NumeroLote = api::Texto(e, "idDps");
    r.Situacao = api::Texto(e, "statusProcessamento");
    r.Data = api::DataHora(e, "dataHoraRecebimento");
    LerEmissaoBetha(api::Filho(e, "emissao"), r);
    r.Sucesso = r.Erros.Count() == 0;
  });
}

void TRUViNFSeProviderBethaAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  TpedRegEvento& e = r.InfEvento.pedRegEvento;
  if (e.chNFSe.empty()) return api::Erro(r, "X004", "Nenhum Evento adicionado ao componente");
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const std::string autor = rtl::UpperCase(rtl::OnlyAlphaNum(conf.Geral().Emitente().CNPJ));
  const std::string tagAutor = autor.size() > 13 ? "<evt:CNPJAutor>" + autor + "</evt:CNPJAutor>"
                                                 : "<evt:CPFAutor>" + autor + "</evt:CPFAutor>";
  const std::string codigo = tpEventoToStr(e.tpEvento);
  e.ID = e.chNFSe + rtl::OnlyNumber(codigo);
  const std::string motivo = "<evt:cMotivo>" + std::to_string(e.cMotivo) +
                             "</evt:cMotivo><evt:xMotivo>" + EscaparValorXml(e.xMotivo) +
                             "</evt:xMotivo>";
  std::string detalhe;
  switch (e.tpEvento) {
    case teCancelamento:
    case teAnaliseParaCancelamento: detalhe = motivo; break;
    case teRejeicaoPrestador:
    case teRejeicaoTomador:
    case teRejeicaoIntermediario: detalhe = "<evt:infRej>" + motivo + "</evt:infRej>"; break;
    case teCancelamentoSubstituicao: {
      char c[16];
      std::snprintf(c, sizeof c, "%02d", e.cMotivo);
      detalhe = std::string("<evt:cMotivo>") + c + "</evt:cMotivo><evt:xMotivo>" +
                EscaparValorXml(e.xMotivo) + "</evt:xMotivo><evt:chSubstituta>" +
                EscaparValorXml(e.chSubstituta) + "</evt:chSubstituta>";
      break;
    }
    default: break;
  }
  const std::string dh =
      rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", e.dhEvento) +
      dfe::FusoHorarioDaUF(conf.WebServices().TimeZoneConf(), conf.WebServices().UF(), e.dhEvento);
  std::string base = NameSpaceServico();
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string versao = ConfigWebServices().VersaoAtrib;
  const std::string id = EscaparValorXml(e.ID);
  r.ArquivoEnvio = SubstituirQuebraDeLinha(
      "<evt:evento xmlns:evt=\"" + NameSpaceDpsBetha(base) + "\" versao=\"" + versao +
          "\"><evt:infEvento id=\"EVT" + id + "\"><evt:verAplic>" + EscaparValorXml(e.verAplic) +
          "</evt:verAplic><evt:ambGer>1</evt:ambGer><evt:nSeqEvento>001</evt:nSeqEvento>"
          "<evt:dhProc>" + dh + "</evt:dhProc><evt:nDFe>0</evt:nDFe><evt:pedRegEvento versao=\"" +
          versao + "\"><evt:infPedReg id=\"PRE" + id + "\"><evt:chNFSe>" +
          EscaparValorXml(e.chNFSe) + "</evt:chNFSe>" + tagAutor + "<evt:dhEvento>" + dh +
          "</evt:dhEvento><evt:tpAmb>" + std::to_string(e.tpAmb) + "</evt:tpAmb><evt:verAplic>" +
          EscaparValorXml(e.verAplic) + "</evt:verAplic><evt:" + codigo + "><evt:xDesc>" +
          EscaparValorXml(tpEventoDescricao(e.tpEvento)) + "</evt:xDesc>" + detalhe + "</evt:" +
          codigo + "></evt:infPedReg></evt:pedRegEvento></evt:infEvento></evt:evento>",
      "");
  r.PathNome =
      SalvarArquivoEvento(NomeArquivoSeguro(e.ID) + "-pedRegEvento", r.ArquivoEnvio, e.dhEvento);
  SetPath("");
  SetMethod("POST");
}

void TRUViNFSeProviderBethaAPIPropria::AssinarEnviarEvento(TNFSeEnviarEventoResponse& r) {
  AssinarMensagem(r, ConfigAssinar().EnviarEvento, "evt:evento", "infEvento", "evt:evento");
}

void TRUViNFSeProviderBethaAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "listaMensagens", "mensagem");
    r.Data = api::DataHora(&raiz, "dhRecebimento");
    r.Protocolo = api::Texto(&raiz, "protocolo");
    r.Situacao = api::Texto(&raiz, "status");
  });
}

}  // namespace nfse
