#include "fiscal/nfse/providers/abaco_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// Element operation (+ ".Execute"), action operation (+ ".Execute"), answer element.
constexpr TOperacaoMembro kOperacoesAbaco[] = {
    {tmRecepcionar, "RecepcionarLoteRPS", "RECEPCIONARLOTERPS", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "CONSULTARLOTERPS", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "CONSULTARSITUACAOLOTERPS",
     "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "CONSULTARNFSEPORRPS",
     "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfse", "CONSULTARNFSE", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfse", "CANCELARNFSE", "CancelarNfseResposta"},
};

constexpr TOperacaoMembro kOperacoesAbaco204[] = {
    {tmRecepcionar, "A24_RecepcionarLoteRPS", "AA24_RECEPCIONARLOTERPS", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "A24_ConsultarLoteRps", "AA24_CONSULTARLOTERPS", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "A24_ConsultarNfsePorRps", "AA24_CONSULTARNFSEPORRPS",
     "ConsultarNfseRpsResposta"},
    {tmConsultarNFSePorFaixa, "A24_ConsultarNfsePorFaixa", "AA24_CONSULTARNFSEPORFAIXA",
     "ConsultarNfsePorFaixaResposta"},
    {tmConsultarNFSeServicoPrestado, "A24_ConsultarNfseServicoPrestado",
     "AA24_CONSULTARNFSESERVICOPRESTADO", "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "A24_ConsultarNfseServicoTomado",
     "AA24_CONSULTARNFSESERVICOTOMADO", "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "A24_CancelarNfse", "AA24_CANCELARNFSE", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "A24_SubstituirNfse", "AA24_SUBSTITUIRNFSE", "SubstituirNfseResposta"},
};

}  // namespace

TRUViNFSeXWebserviceAbacoBase::TRUViNFSeXWebserviceAbacoBase(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
    std::span<const TOperacaoMembro> operacoes, unsigned limpeza, const std::string& nameSpace,
    const std::string& acaoPrefixo)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, operacoes, limpeza),
      nameSpace_(nameSpace),
      acaoPrefixo_(acaoPrefixo) {}

std::string TRUViNFSeXWebserviceAbacoBase::Pedido(const TOperacaoMembro& o,
                                                  const std::string& aCabecalho,
                                                  const std::string& aMSG) {
  return PedidoCabecalhoDados("e:" + std::string(o.op) + ".Execute", "e:Nfsecabecmsg",
                              "e:Nfsedadosmsg", aCabecalho, aMSG, cgEscapada);
}

std::string TRUViNFSeXWebserviceAbacoBase::Acao(const TOperacaoMembro& o) {
  // No separator between the namespace and "action/": the namespace carries its own.
  return nameSpace_ + "action/" + acaoPrefixo_ + o.Acao() + ".Execute";
}

TListaTextos TRUViNFSeXWebserviceAbacoBase::Namespaces() {
  return {"xmlns:e=\"" + nameSpace_ + "\""};
}

TListaTextos TRUViNFSeXWebserviceAbacoBase::Tags(const TOperacaoMembro& o) {
  return {"Outputxml", o.resposta};
}

// ---- 1.00 and 1.01 ---------------------------------------------------------------------------

void TNFSeW_Abaco::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  NrOcorrCodigoPaisTomador = -1;
}

void TNFSeW_Abaco::DefinirIDRps() {
  TNFSe& n = NFSe();
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

TRUViNFSeXWebserviceAbaco::TRUViNFSeXWebserviceAbaco(TRUViNFSeX& owner, TMetodo metodo,
                                                     const std::string& url,
                                                     const std::string& nameSpace)
    : TRUViNFSeXWebserviceAbacoBase(owner, metodo, url, kOperacoesAbaco,
                                    lpEntidades | lpEspacos, nameSpace, "A") {}

void TRUViNFSeProviderAbaco::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  DefinirTodosNameSpaces(NameSpaceDoINI(*this, false));
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
  ConfigWebServices().VersaoDados = "V2010";
  ConfigWebServices().VersaoAtrib = "201001";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  DefinirTodosSchemas("nfse_v2010.xsd");
}

std::string TRUViNFSeProviderAbaco::MontarIdLote(const std::string& aNumeroLote) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"L" + aNumeroLote + "\"";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderAbaco, TNFSeW_Abaco, TNFSeR_Abaco)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAbaco::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceAbaco>(Owner(), metodo, url,
                                                     NameSpaceObrigatorio(*this, false));
}

void TRUViNFSeProviderAbaco101::DefinirConfiguracao() {
  TRUViNFSeProviderAbaco::DefinirConfiguracao();
  DefinirTodosNameSpaces("");
}

// ---- 2.04 ------------------------------------------------------------------------------------

void TNFSeW_Abaco204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
}

TRUViNFSeXWebserviceAbaco204::TRUViNFSeXWebserviceAbaco204(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url,
                                                           const std::string& nameSpace)
    : TRUViNFSeXWebserviceAbacoBase(owner, metodo, url, kOperacoesAbaco204,
                                    lpQuebras | lpEntidades | lpEspacos, nameSpace, "") {}

void TRUViNFSeProviderAbaco204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ServicosDisponibilizados.EnviarLoteSincrono = false;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  ConfigAssinar().Rps = true;
  ConfigAssinar().CancelarNFSe = true;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "201001";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderAbaco204, TNFSeW_Abaco204, TNFSeR_Abaco204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAbaco204::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceAbaco204>(Owner(), metodo, url,
                                                        NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
