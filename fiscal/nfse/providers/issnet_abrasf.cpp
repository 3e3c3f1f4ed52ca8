#include "fiscal/nfse/providers/issnet_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

std::string Elemento(const std::string& tag, const std::string& conteudo) {
  return "<" + tag + ">" + conteudo + "</" + tag + ">";
}

// The answer as the ISSNet services give it back: the escaped document turned into XML.
std::string TratarRespostaISSNet(const std::string& corpo, bool semDeclaracao) {
  std::string s = DecodificarEntidadesXml(corpo);
  if (semDeclaracao) {
    const size_t ini = s.find("<?");
    const size_t fim = ini == std::string::npos ? ini : s.find("?>", ini);
    if (fim != std::string::npos) s.erase(ini, fim + 2 - ini);
  }
  s = dfe::RemoverEspacosEntreTags(s);
  s = dfe::RemoverPrefixosPadrao(s);
  s = dfe::NormalizarQuebrasLinha(s);
  return rtl::StringReplace(s, "&", "&amp;", rtl::rfReplaceAll);
}

}  // namespace

std::string AgruparCpfCnpjISSNet(const std::string& xml) {
  const size_t a = xml.find("<tc:Cnpj>");
  if (a == std::string::npos) return xml;
  const size_t b = xml.find("<tc:InscricaoMunicipal>", a);
  if (b == std::string::npos) return xml;
  return xml.substr(0, a) + "<tc:CpfCnpj>" + xml.substr(a, b - a) + "</tc:CpfCnpj>" + xml.substr(b);
}

// ---- 1.00 writer and reader ----------------------------------------------------------------

void TNFSeW_ISSNet::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  const TRUViNFSeXConfigParams& params = Provider().GetConfigGeral().Params;
  FormatoItemListaServico = params.TemParametro("NaoFormatarItemServico")
                                ? filsNaoSeAplica
                                : filsSemFormatacaoSemZeroEsquerda;
  DivAliq100 = !params.TemParametro("NaoDividir100");
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = NrOcorrAliquota = 1;
  SetPrefixoPadrao("tc");
}

TNoXml TNFSeW_ISSNet::GerarPrestador() {
  const TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  TNoXml e = CriarElemento("Prestador");
  Anexar(*e, GerarCPFCNPJ(id.CpfCnpj));
  Campo(*e, dfe::tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal,
        "Inscrição Municipal");
  return e;
}

TNoXml TNFSeW_ISSNet::GerarMunicipioPrestacao() {
  return EscreverCampo(dfe::tcStr, "#33", "MunicipioPrestacaoServico", 1, 7, 1,
                       rtl::OnlyNumber(NFSe().Servico.CodigoMunicipio), "Código do município");
}

std::array<TNoXml, 3> TNFSeW_ISSNet::GerarCodigoMunicipioUF() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  std::array<TNoXml, 3> nos;
  nos[0] = EscreverCampo(dfe::tcStr, "#43", "Cidade", 7, 7, 0, rtl::OnlyNumber(end.CodigoMunicipio),
                         "Código IBGE do município");
  nos[1] = EscreverCampo(dfe::tcStr, "#44", "Estado", 2, 2, 0, end.UF, "Sigla da UF");
  return nos;
}

std::string TNFSeR_ISSNet::NormatizarXml(const std::string& xml) {
  return dfe::NormalizarQuebrasLinha(
      dfe::RemoverPrefixosPadrao(TNFSeR_ABRASFv1::NormatizarXml(xml)));
}

// ---- 1.00 client ---------------------------------------------------------------------------

TRUViNFSeXWebserviceISSNet::TRUViNFSeXWebserviceISSNet(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& raiz)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"), raiz_(raiz) {}

std::string TRUViNFSeXWebserviceISSNet::Chamar(const std::string& operacao, const std::string& msg,
                                               const std::string& resposta) {
  SetMsgOrig(msg);
  const std::string corpo =
      "<" + operacao + " xmlns=\"" + raiz_ + "/webservice/nfd\"><xml>" +
      dfe::EscaparMenorMaior("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + msg) + "</xml></" +
      operacao + ">";
  return Executar(raiz_ + "/webservice/nfd/" + operacao, corpo, {operacao + "Result", resposta},
                  {});
}

#define QV_ISSNET(metodo, operacao, resposta)                                                   \
  std::string TRUViNFSeXWebserviceISSNet::metodo(const std::string&, const std::string& aMSG) { \
    return Chamar(operacao, aMSG, resposta);                                                    \
  }
QV_ISSNET(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta")
QV_ISSNET(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta")
QV_ISSNET(ConsultarSituacao, "ConsultaSituacaoLoteRPS", "ConsultarSituacaoLoteRpsResposta")
QV_ISSNET(ConsultarNFSePorRps, "ConsultarNFSePorRPS", "ConsultarNfseRpsResposta")
QV_ISSNET(ConsultarNFSe, "ConsultarNfse", "ConsultarNfseResposta")
QV_ISSNET(Cancelar, "CancelarNfse", "CancelarNfseResposta")
#undef QV_ISSNET

std::string TRUViNFSeXWebserviceISSNet::TratarXmlRetornado(const std::string& aXML) {
  return TratarRespostaISSNet(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), true);
}

// ---- 1.00 provider -------------------------------------------------------------------------

void TRUViNFSeProviderISSNet::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  const TConfigWebServices& ws = ConfigWebServices();
  std::string r = ConfigGeral().Ambiente == dfe::taHomologacao ? ws.Homologacao.NameSpace
                                                               : ws.Producao.NameSpace;
  while (!r.empty() && r.back() == '/') r.pop_back();
  const std::string vsd = r + "/webserviceabrasf/vsd/";
  fpNameSpaceCanc_ = " xmlns:ts=\"" + vsd + "tipos_simples.xsd\" xmlns:tc=\"" + vsd +
                     "tipos_complexos.xsd\" xmlns:p1=\"" + vsd +
                     "servico_cancelar_nfse_envio.xsd\"";

  ConfigGeral().Identificador.clear();
  TConfigMsgDados& m = ConfigMsgDados();
  m.PrefixoTS = "tc";
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().CancelarNFSe = true;
  DefinirTodosSchemas("***");
  TConfigSchemas& s = ConfigSchemas();
  const struct {
    TDocElement& elemento;
    std::string* schema;
    const char* arquivo;
  } tabela[] = {
      {m.XmlRps, nullptr, "tipos_complexos.xsd"},
      {m.LoteRps, &s.Recepcionar, "servico_enviar_lote_rps_envio.xsd"},
      {m.ConsultarSituacao, &s.ConsultarSituacao, "servico_consultar_situacao_lote_rps_envio.xsd"},
      {m.ConsultarLote, &s.ConsultarLote, "servico_consultar_lote_rps_envio.xsd"},
      {m.ConsultarNFSeRps, &s.ConsultarNFSeRps, "servico_consultar_nfse_rps_envio.xsd"},
      {m.ConsultarNFSe, &s.ConsultarNFSe, "servico_consultar_nfse_envio.xsd"},
      {m.CancelarNFSe, &s.CancelarNFSe, "servico_cancelar_nfse_envio.xsd"},
      {m.ConsultarLinkNFSe, &s.ConsultarLinkNFSe,
       "servico_consultar_url_visualizacao_nfse_serie_envio.xsd"},
  };
  for (const auto& t : tabela) {
    t.elemento.xmlns = vsd + t.arquivo;
    if (t.schema != nullptr) *t.schema = t.arquivo;
  }
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSNet::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSNet>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSNet::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSNet>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSNet::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  std::string raiz = NameSpaceDoProvedor();
  while (!raiz.empty() && raiz.back() == '/') raiz.pop_back();
  return std::make_unique<TRUViNFSeXWebserviceISSNet>(Owner(), metodo, url, raiz);
}

void TRUViNFSeProviderISSNet::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if (metodo == tmCancelarNFSe) return;
  TRUViNFSeProviderABRASFv1::ValidarMensagem(r, metodo);
}

void TRUViNFSeProviderISSNet::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  TRUViNFSeProviderABRASFv1::GerarMsgDadosEmitir(r, p);
  r.ArquivoEnvio = AgruparCpfCnpjISSNet(r.ArquivoEnvio);
}
void TRUViNFSeProviderISSNet::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& r,
                                                            TNFSeParamsResponse& p) {
  TRUViNFSeProviderABRASFv1::GerarMsgDadosConsultaSituacao(r, p);
  r.ArquivoEnvio = AgruparCpfCnpjISSNet(r.ArquivoEnvio);
}
void TRUViNFSeProviderISSNet::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                           TNFSeParamsResponse& p) {
  TRUViNFSeProviderABRASFv1::GerarMsgDadosConsultaLoteRps(r, p);
  r.ArquivoEnvio = AgruparCpfCnpjISSNet(r.ArquivoEnvio);
}
void TRUViNFSeProviderISSNet::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                              TNFSeParamsResponse& p) {
  TRUViNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSeporRps(r, p);
  r.ArquivoEnvio = AgruparCpfCnpjISSNet(r.ArquivoEnvio);
}
void TRUViNFSeProviderISSNet::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r,
                                                        TNFSeParamsResponse& p) {
  TRUViNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSe(r, p);
  r.ArquivoEnvio = AgruparCpfCnpjISSNet(r.ArquivoEnvio);
}

void TRUViNFSeProviderISSNet::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                       TNFSeParamsResponse& p) {
  p.NameSpace = fpNameSpaceCanc_;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string ident =
      Elemento(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + PrestadorCnpj(p2) +
      Elemento(p2 + "CodigoMunicipio", EscaparValorXml(ConfigGeral().CodIBGE));
  r.ArquivoEnvio = "<p1:CancelarNfseEnvio" + fpNameSpaceCanc_ + "><Pedido><" + p2 +
                   "InfPedidoCancelamento" + p.IdAttr + ">" +
                   Elemento(p2 + "IdentificacaoNfse", ident) +
                   Elemento(p2 + "CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) +
                   p.Motivo + "</" + p2 + "InfPedidoCancelamento></Pedido></p1:CancelarNfseEnvio>";
}

// ---- 2.04 writer and reader ----------------------------------------------------------------

void TNFSeW_ISSNet204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrCodTribMun_1 = 0;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrCodigoMunic_2 = 1;
  NrOcorrDiscriminacao_1 = -1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrCodigoPaisServico = -1;
  NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
}

bool TNFSeW_ISSNet204::GerarXml() {
  const TNFSe& n = NFSe();
  const TEndereco& end = n.Tomador.Endereco;
  const TnfseExigibilidadeISS exi = n.Servico.ExigibilidadeISS;
  if ((end.CodigoMunicipio == "9999999" || end.UF == "EX") &&
      (exi == exiExportacao || exi == exiExigivel))
    NrOcorrCodigoPaisServico = 1;
  if (n.OptanteSimplesNacional == snSim ||
      n.RegimeEspecialTributacao == retMicroempresarioIndividual) {
    const TRUViNFSeXConfigParams& params = Provider().GetConfigGeral().Params;
    if (params.TemParametro("TagAliquotaObrigSN")) NrOcorrAliquota = 1;
    if (params.TemParametro("TagValorISSObrigSN")) NrOcorrValorIss = 1;
  }
  return TNFSeW_ABRASFv2::GerarXml();
}

std::string TNFSeR_ISSNet204::NormatizarXml(const std::string& xml) {
  return dfe::NormalizarQuebrasLinha(
      dfe::RemoverPrefixosPadrao(TNFSeR_ABRASFv2::NormatizarXml(xml)));
}

// ---- 2.04 client ---------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceISSNet204::Chamar(const std::string& cabecalho,
                                                  const std::string& operacao,
                                                  const std::string& msg,
                                                  const std::string& resposta) {
  SetMsgOrig(msg);
  const std::string ns = kABRASFServicoNamespace;
  return Executar(ns + "/" + operacao,
                  "<nfse:" + operacao + "><nfseCabecMsg>" + cabecalho +
                      "</nfseCabecMsg><nfseDadosMsg>" + msg + "</nfseDadosMsg></nfse:" + operacao +
                      ">",
                  {resposta}, {"xmlns:nfse=\"" + ns + "\""});
}

#define QV_ISSNET204(metodo, operacao, resposta)                                   \
  std::string TRUViNFSeXWebserviceISSNet204::metodo(const std::string& aCabecalho, \
                                                    const std::string& aMSG) {     \
    return Chamar(aCabecalho, operacao, aMSG, resposta);                           \
  }
QV_ISSNET204(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta")
QV_ISSNET204(RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta")
QV_ISSNET204(GerarNFSe, "GerarNfse", "GerarNfseResposta")
QV_ISSNET204(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta")
QV_ISSNET204(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta")
QV_ISSNET204(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta")
QV_ISSNET204(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
             "ConsultarNfseServicoPrestadoResposta")
QV_ISSNET204(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
             "ConsultarNfseServicoTomadoResposta")
QV_ISSNET204(ConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta")
QV_ISSNET204(Cancelar, "CancelarNfse", "CancelarNfseResposta")
QV_ISSNET204(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResult")
#undef QV_ISSNET204

std::string TRUViNFSeXWebserviceISSNet204::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  s = rtl::StringReplace(DecodificarEntidadesXml(s), "&", "&amp;", rtl::rfReplaceAll);
  return dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(s));
}

// ---- 2.04 provider -------------------------------------------------------------------------

void TRUViNFSeProviderISSNet204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
  a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.ConsultarLinkNFSe = true;
  a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "1.00";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().ConsultarLinkNFSe.DocElemento = "ConsultarUrlNfseEnvio";
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSNet204::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSNet204>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSNet204::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSNet204>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSNet204::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceISSNet204>(Owner(), metodo, URLObrigatoria(metodo));
}

std::string TRUViNFSeProviderISSNet204::Identificacao() const {
  auto& self = const_cast<TRUViNFSeProviderISSNet204&>(*this);
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<CpfCnpj>" + self.MontarTagCpfCnpj(e.CNPJ, "") + "</CpfCnpj>" +
         self.MontarTagInscricaoMunicipal(e.InscMun, "");
}

void TRUViNFSeProviderISSNet204::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                              TNFSeParamsResponse& p) {
  r.ArquivoEnvio =
      "<" + p.TagEnvio + p.NameSpace + ">" + Elemento("Prestador", Identificacao()) +
      Elemento("Protocolo", EscaparValorXml(r.Protocolo)) +
      (ConfigMsgDados().UsarNumLoteConsLote ? Elemento("NumeroLote", EscaparValorXml(r.NumeroLote))
                                            : "") +
      "</" + p.TagEnvio + ">";
}

void TRUViNFSeProviderISSNet204::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                                 TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<" + p.TagEnvio + p.NameSpace + "><Pedido>" +
                   Elemento("IdentificacaoRps", Elemento("Numero", EscaparValorXml(r.NumeroRps)) +
                                                    Elemento("Serie", EscaparValorXml(r.SerieRps)) +
                                                    Elemento("Tipo", EscaparValorXml(r.TipoRps))) +
                   Elemento("Prestador", Identificacao()) + "</Pedido></" + p.TagEnvio + ">";
}

namespace {

std::string ConsultaEmPedido(const std::string& raiz, const std::string& quem,
                             const std::string& identificacao, const TNFSeConsultaNFSeResponse& r,
                             const TNFSeParamsResponse& p) {
  return "<" + raiz + p.NameSpace + "><Pedido>" + Elemento(quem, identificacao) + p.Xml +
         Elemento("Pagina", std::to_string(r.InfConsultaNFSe.Pagina)) + "</Pedido></" + raiz + ">";
}

}  // namespace

void TRUViNFSeProviderISSNet204::GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                                                   TNFSeParamsResponse& p) {
  r.ArquivoEnvio = ConsultaEmPedido("ConsultarNfseFaixaEnvio", "Prestador", Identificacao(), r, p);
}
void TRUViNFSeProviderISSNet204::GerarMsgDadosConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio =
      ConsultaEmPedido("ConsultarNfseServicoPrestadoEnvio", "Prestador", Identificacao(), r, p);
}
void TRUViNFSeProviderISSNet204::GerarMsgDadosConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio =
      ConsultaEmPedido("ConsultarNfseServicoTomadoEnvio", "Consulente", Identificacao(), r, p);
}

void TRUViNFSeProviderISSNet204::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                          TNFSeParamsResponse& p) {
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string cidade = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1
                                 ? std::to_string(Owner().Configuracoes().Geral().CodigoMunicipio())
                                 : "5002704";
  r.ArquivoEnvio =
      "<CancelarNfseEnvio" + p.NameSpace + "><Pedido><InfPedidoCancelamento" + p.IdAttr +
      p.NameSpace2 + ">" +
      Elemento("IdentificacaoNfse", Elemento("Numero", EscaparValorXml(c.NumeroNFSe)) + p.Serie +
                                        Identificacao() + Elemento("CodigoMunicipio", cidade) +
                                        p.CodigoVerificacao) +
      Elemento("CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) + p.Motivo +
      "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

std::string TRUViNFSeProviderISSNet204::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  switch (t) {
    case no1:
      return "1 - Exigível";
    case no2:
      return "2 - Não Incidência";
    case no4:
      return "4 - Exportação";
    case no5:
      return "5 - Imunidade";
    case no6:
      return "6 - Exigibilidade Suspensa por Decisão Judicial";
    case no7:
      return "7 - Exigibilidade Suspensa por Processo Administrativo";
    default:
      return TRUViNFSeProviderABRASFv2::NaturezaOperacaoDescricao(t);
  }
}

// ---- 2.04 link query -----------------------------------------------------------------------

void TRUViNFSeProviderISSNet204::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  if (!VerificarConsultaLinkISSNet(Owner().Configuracoes().Geral().Emitente(), r)) return;
  const TDocElement& d = ConfigMsgDados().ConsultarLinkNFSe;
  TNFSeParamsResponse p;
  p.TagEnvio = d.DocElemento;
  if (!d.xmlns.empty()) {
    const std::string& prefixo = ConfigMsgDados().Prefixo;
    if (prefixo.empty()) {
      p.NameSpace = " xmlns=\"" + d.xmlns + "\"";
    } else {
      p.NameSpace = " xmlns:" + prefixo + "=\"" + d.xmlns + "\"";
      p.Prefixo = prefixo + ":";
    }
  }
  GerarMsgDadosConsultaLinkNFSe(r, p);
}

void TRUViNFSeProviderISSNet204::GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r,
                                                               TNFSeParamsResponse& p) {
  const TInfConsultaLinkNFSe& i = r.InfConsultaLinkNFSe;
  const auto data = [](rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); };
  std::string selecao;
  if (!i.NumeroNFSe.empty()) {
    selecao = Elemento("NumeroNfse", EscaparValorXml(i.NumeroNFSe));
  } else if (i.NumeroRps != 0) {
    selecao = Elemento("IdentificacaoRps", Elemento("Numero", std::to_string(i.NumeroRps)) +
                                               Elemento("Serie", EscaparValorXml(i.SerieRps)) +
                                               Elemento("Tipo", EscaparValorXml(i.TipoRps)));
  } else if (i.DtEmissao > 0) {
    selecao = Elemento("PeriodoEmissao", Elemento("DataInicial", data(i.DtEmissao)) +
                                             Elemento("DataFinal", data(i.DtEmissao)));
  } else if (i.Competencia > 0) {
    rtl::TDateTime fim = rtl::EndOfTheMonth(i.Competencia);
    if (fim > rtl::Date()) fim = rtl::Date();
    selecao = Elemento("PeriodoCompetencia",
                       Elemento("DataInicial", data(rtl::StartOfTheMonth(i.Competencia))) +
                           Elemento("DataFinal", data(fim)));
  }
  r.ArquivoEnvio = "<ConsultarUrlNfseEnvio" + p.NameSpace + "><Pedido>" +
                   Elemento("Prestador", Identificacao()) + selecao +
                   Elemento("Pagina", std::to_string(i.Pagina)) +
                   "</Pedido></ConsultarUrlNfseEnvio>";
}

void TRUViNFSeProviderISSNet204::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  LerLinksISSNet(r, {"Numero", "IdentificacaoRps", "Numero", "Serie"},
                 [&](const dfe::TRUViXmlNode* raiz) {
                   LerMensagensRetorno(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
                 });
}

bool VerificarConsultaLinkISSNet(const TEmitenteConfNFSe& e, TNFSeConsultaLinkNFSeResponse& r) {
  const TInfConsultaLinkNFSe& i = r.InfConsultaLinkNFSe;
  const auto erro = [&r](const char* codigo, const char* texto) {
    abrasf::AdicionarErro(r, codigo, texto);
    return false;
  };
  if (e.CNPJ.empty()) return erro("X130", "Emitente.CNPJ não informado.");
  if (e.InscMun.empty()) return erro("X129", "Emitente.InscMun não informada.");
  if (i.NumeroNFSe.empty()) {
    if (i.NumeroRps == 0 && i.Competencia == 0 && i.DtEmissao == 0)
      return erro("X108", "Número da NFSe não informado.");
    if (i.NumeroRps != 0 && i.SerieRps.empty()) return erro("X103", "Série do Rps não informada.");
    if (i.NumeroRps != 0 && i.TipoRps.empty()) return erro("X104", "Tipo do Rps não informado.");
  }
  if (i.Pagina == 0) return erro("X132", "Página de retorno da consulta não informada.");
  return true;
}

void LerLinksISSNet(TNFSeConsultaLinkNFSeResponse& r, const TNomesLinkISSNet& n,
                    const std::function<void(const dfe::TRUViXmlNode*)>& lerMensagens) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* lista = abrasf::Filho(&raiz, "ListaLinks");
    r.Sucesso = lista != nullptr;
    if (lista == nullptr) {
      lerMensagens(&raiz);
      return;
    }
    const std::vector<dfe::TRUViXmlNode*> links = abrasf::Filhos(lista, "Links");
    if (links.empty()) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const dfe::TRUViXmlNode* l : links) {
      const dfe::TRUViXmlNode* nfse = abrasf::Filho(l, "IdentificacaoNfse");
      if (nfse == nullptr) return;
      const dfe::TRUViXmlNode* rps = abrasf::Filho(l, n.grupoRps);
      TNFSeResumoCollectionItem& item = r.Resumos.New();
      item.NumeroNota = abrasf::Texto(nfse, n.numeroNota);
      item.NumeroRps = abrasf::Texto(rps, n.numeroRps);
      item.SerieRps = abrasf::Texto(rps, n.serieRps);
      item.Link = abrasf::Texto(l, "UrlVisualizacaoNfse");
      item.LinkVerificacao = abrasf::Texto(l, "UrlVerificaAutenticidade");
      if (!item.Link.empty()) {
        r.NumeroNota = item.NumeroNota;
        r.NumeroRps = item.NumeroRps;
        r.SerieRps = item.SerieRps;
        r.Link = item.Link;
        r.LinkVerificacao = item.LinkVerificacao;
      }
    }
  });
}

}  // namespace nfse
