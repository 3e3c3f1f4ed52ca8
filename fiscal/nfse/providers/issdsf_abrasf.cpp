#include "fiscal/nfse/providers/issdsf_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"

namespace nfse {

namespace {

// The ten ABRASF 2 operations as the DSF municipalities name them (the range query is
// "ConsultarNfseFaixa").
const TOperacaoMembro kOperacoesDSF203[10] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

void OpcoesDSF203(TNFSeW_ABRASFv2& w) {
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.GerarNSRps = false;
}

}  // namespace

std::string LimparXMLISSDSF203(const std::string& xml) {
  static constexpr const char* kEntidades[] = {"&amp;", "&lt;", "&gt;", "&apos;", "&quot;"};
  std::string s;
  s.reserve(xml.size() + 16);
  for (std::size_t i = 0; i < xml.size();) {
    const char c = xml[i];
    if (c == '\0' || c == '\v' || c == '\f') {
      ++i;
      continue;
    }
    if (c != '&') {
      s += c;
      ++i;
      continue;
    }
    const char* entidade = nullptr;
    for (const char* e : kEntidades)
      if (xml.compare(i, std::char_traits<char>::length(e), e) == 0) entidade = e;
    if (entidade != nullptr) {
      s += entidade;
      i += std::char_traits<char>::length(entidade);
    } else {
      s += "&amp;";
      ++i;
    }
  }
  return s;
}

void TNFSeW_ISSDSF203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrCodigoPaisTomador = 0;
  OpcoesDSF203(*this);
}

void TNFSeW_ISSCampinas203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  OpcoesDSF203(*this);
}

TRUViNFSeXWebserviceISSCampinas203::TRUViNFSeXWebserviceISSCampinas203(TRUViNFSeX& owner,
                                                                       TMetodo metodo,
                                                                       const std::string& url,
                                                                       unsigned limpeza)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesDSF203, limpeza) {}

std::string TRUViNFSeXWebserviceISSCampinas203::Pedido(const TOperacaoMembro& o,
                                                       const std::string& /*aCabecalho*/,
                                                       const std::string& aMSG) {
  const std::string op = "nfse:" + std::string(o.op);
  return "<" + op + ">" + aMSG + "</" + op + ">";
}

std::string TRUViNFSeXWebserviceISSCampinas203::Acao(const TOperacaoMembro& /*o*/) { return ""; }

TListaTextos TRUViNFSeXWebserviceISSCampinas203::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

TRUViNFSeXWebserviceISSDSF203::TRUViNFSeXWebserviceISSDSF203(TRUViNFSeX& owner, TMetodo metodo,
                                                             const std::string& url)
    : TRUViNFSeXWebserviceISSCampinas203(owner, metodo, url, lpEntidades | lpSemPrefixos) {}

std::string TRUViNFSeXWebserviceISSDSF203::TratarXmlRetornado(const std::string& aXML) {
  return TRUViNFSeXWebserviceISSCampinas203::TratarXmlRetornado(LimparXMLISSDSF203(aXML));
}

void TRUViNFSeProviderISSDSF203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe =
      a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado =
          a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  ConfigSchemas().Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderISSDSF203, TNFSeW_ISSDSF203, TNFSeR_ISSDSF203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSDSF203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceISSDSF203>(Owner(), metodo, URLObrigatoria(metodo));
}

void TRUViNFSeProviderISSDSF203::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                     TNFSeParamsResponse& p) {
  p.NameSpace.clear();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosEmitir(r, p);
}

void TRUViNFSeProviderISSDSF203::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                              TNFSeParamsResponse& p) {
  p.NameSpace.clear();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaLoteRps(r, p);
}

void TRUViNFSeProviderISSDSF203::GerarMsgDadosConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) {
  p.NameSpace.clear();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporRps(r, p);
}

void TRUViNFSeProviderISSDSF203::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                          TNFSeParamsResponse& p) {
  p.NameSpace.clear();
  p.NameSpace2.clear();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(r, p);
}

void TRUViNFSeProviderISSDSF203::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r,
                                                            TNFSeParamsResponse& p) {
  p.NameSpace.clear();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosSubstituiNFSe(r, p);
}

void TRUViNFSeProviderISSDSF203::GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                                                   TNFSeParamsResponse& p) {
  p.NameSpace.clear();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSePorFaixa(r, p);
}

void TRUViNFSeProviderISSDSF203::GerarMsgDadosConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  p.NameSpace.clear();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoPrestado(r, p);
}

void TRUViNFSeProviderISSDSF203::GerarMsgDadosConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  p.NameSpace.clear();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoTomado(r, p);
}

void TRUViNFSeProviderISSCampinas203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.03";
  ConfigGeral().QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.ConsultarLote = a.ConsultarNFSeRps =
      a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado =
          a.CancelarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  DefinirTodosNameSpaces("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderISSCampinas203, TNFSeW_ISSCampinas203, TNFSeR_ISSCampinas203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSCampinas203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceISSCampinas203>(Owner(), metodo,
                                                              URLObrigatoria(metodo));
}

}  // namespace nfse
