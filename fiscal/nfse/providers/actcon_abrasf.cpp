#include "fiscal/nfse/providers/actcon_abrasf.h"

#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace nfse {

void TNFSeW_Actcon200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoEmissao = dfe::tcDat;
  FormatoCompetencia = dfe::tcDat;
  TagTomador = "TomadorServico";
}

void TNFSeW_Actcon202::DefinirOpcoes() {
  TNFSeW_Actcon200::DefinirOpcoes();
  const TRUViNFSeXConfigParams& params = Provider().GetConfigGeral().Params;
  FormatoEmissao = params.ParamTemValor("DataEmissao", "Date") ? dfe::tcDat : dfe::tcDatHor;
  FormatoCompetencia = dfe::tcDat;
  DivAliq100 = !params.TemParametro("NaoDividir100");
  TagTomador = "Tomador";
}

TRUViNFSeXWebserviceActcon200::TRUViNFSeXWebserviceActcon200(TRUViNFSeX& owner, TMetodo metodo,
                                                             const std::string& url,
                                                             const std::string& nameSpace,
                                                             const std::string& soapAction)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpEntidades | lpSemDeclaracao | lpDeclaracaoUTF8),
      nameSpace_(nameSpace),
      soapAction_(soapAction) {}

std::string TRUViNFSeXWebserviceActcon200::Pedido(const TOperacaoMembro& o,
                                                  const std::string& aCabecalho,
                                                  const std::string& aMSG) {
  return PedidoCabecalhoDados("nfse:" + std::string(o.op) + "Request " + Namespace(),
                              "nfseCabecMsg", "nfseDadosMsg", aCabecalho, aMSG, cgEscapada);
}

// The INI's text carries any separator.
std::string TRUViNFSeXWebserviceActcon200::Acao(const TOperacaoMembro& o) {
  return soapAction_ + o.op;
}

TListaTextos TRUViNFSeXWebserviceActcon200::Namespaces() { return {}; }

void TRUViNFSeProviderActcon201::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.01";
  ConfigWebServices().VersaoAtrib = "1.00";
  DefinirTodosNameSpaces(NameSpaceDoINI(*this, true));
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  DefinirTodosSchemas("nfse_v201.xsd");
}

std::string TRUViNFSeProviderActcon201::GetSchemaPath() {
  std::string p = rtl::IncludeTrailingPathDelimiter(
      rtl::Trim(TRUViNFSeProviderABRASFv2::GetSchemaPath()));
  p = rtl::IncludeTrailingPathDelimiter(p + ConfigGeral().CodIBGE);
  return rtl::IncludeTrailingPathDelimiter(
      p + (ConfigGeral().Ambiente == dfe::taHomologacao ? "Homologacao" : "Producao"));
}

QV_NFSE_FABRICAS(TRUViNFSeProviderActcon201, TNFSeW_Actcon201, TNFSeR_Actcon201)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderActcon201::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, true);
  const bool homologacao = ConfigGeral().Ambiente == dfe::taHomologacao;
  const TWebserviceInfo& w =
      homologacao ? ConfigWebServices().Homologacao : ConfigWebServices().Producao;
  return std::make_unique<TRUViNFSeXWebserviceActcon200>(
      Owner(), metodo, url, NameSpaceObrigatorio(*this, false), w.SoapAction);
}

void TRUViNFSeProviderActcon202::DefinirConfiguracao() {
  TRUViNFSeProviderActcon201::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "1.00";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  DefinirTodosSchemas("nfse_v202.xsd");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderActcon202, TNFSeW_Actcon202, TNFSeR_Actcon202)

}  // namespace nfse
