#include "fiscal/nfse/providers/fiorilli_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

void TNFSeW_Fiorilli200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoCompetencia = dfe::tcDat;
  FormatoItemListaServico = filsNaoSeAplica;
  NrOcorrCodigoPaisTomador = 0;
  NrOcorrCodigoNBS = -1;
  NrOcorrDiscriminacao_1 = -1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrCodigoMunic_2 = 1;
}

// ---- Client --------------------------------------------------------------------------------

TRUViNFSeXWebserviceFiorilli200::TRUViNFSeXWebserviceFiorilli200(TRUViNFSeX& owner, TMetodo metodo,
                                                                 const std::string& url,
                                                                 const std::string& nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"), nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceFiorilli200::DadosUsuario() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<username>" + EscaparValorXml(e.WSUser) + "</username><password>" +
         EscaparValorXml(e.WSSenha) + "</password>";
}

std::string TRUViNFSeXWebserviceFiorilli200::Chamar(const std::string& operacao,
                                                    const std::string& msg,
                                                    const std::string& resposta) {
  SetMsgOrig(msg);
  return Executar(operacao,
                  "<ws:" + operacao + ">" + msg + DadosUsuario() + "</ws:" + operacao + ">",
                  {resposta}, {"xmlns:ws=\"" + nameSpace_ + "\""});
}

#define QV_FIORILLI(metodo, operacao, resposta)                                  \
  std::string TRUViNFSeXWebserviceFiorilli200::metodo(const std::string&,        \
                                                      const std::string& aMSG) { \
    return Chamar(operacao, aMSG, resposta);                                     \
  }
QV_FIORILLI(Recepcionar, "recepcionarLoteRps", "EnviarLoteRpsResposta")
QV_FIORILLI(RecepcionarSincrono, "recepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta")
QV_FIORILLI(GerarNFSe, "gerarNfse", "GerarNfseResposta")
QV_FIORILLI(ConsultarLote, "consultarLoteRps", "ConsultarLoteRpsResposta")
QV_FIORILLI(ConsultarNFSePorFaixa, "consultarNfsePorFaixa", "ConsultarNfseFaixaResposta")
QV_FIORILLI(ConsultarNFSePorRps, "consultarNfsePorRps", "ConsultarNfseRpsResposta")
QV_FIORILLI(ConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado",
            "ConsultarNfseServicoPrestadoResposta")
QV_FIORILLI(ConsultarNFSeServicoTomado, "consultarNfseServicoTomado",
            "ConsultarNfseServicoTomadoResposta")
QV_FIORILLI(Cancelar, "cancelarNfse", "CancelarNfseResposta")
QV_FIORILLI(SubstituirNFSe, "substituirNfse", "SubstituirNfseResposta")
#undef QV_FIORILLI

std::string TRUViNFSeXWebserviceFiorilli200::TratarXmlRetornado(const std::string& aXML) {
  // Line breaks inside texts become the provider's marker before the entities are decoded.
  std::string s = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(RemoverDeclaracaoXML(aXML));
  s = rtl::StringReplace(s, "&#xd;\\s\\n", "\\s\\n", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&#xd;", "\\s\\n", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "\n", "\\s\\n", rtl::rfReplaceAll);
  s = DecodificarEntidadesXml(s);
  s = dfe::RemoverPrefixosPadrao(s);
  s = dfe::NormalizarQuebrasLinha(s);
  return rtl::StringReplace(s, "&", "&amp;", rtl::rfReplaceAll);
}

// ---- Provider ------------------------------------------------------------------------------

void TRUViNFSeProviderFiorilli200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.Autenticacao.RequerLogin = true;
  TConfigAssinar& a = ConfigAssinar();
  if (a.Assinaturas == taConfigProvedor && !g.Params.ParamTemValor("Assinar", "NaoAssinar")) {
    a.Rps = a.LoteRps = a.CancelarNFSe = true;
    a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  }
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderFiorilli200::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Fiorilli200>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderFiorilli200::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Fiorilli200>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderFiorilli200::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceFiorilli200>(Owner(), metodo, url,
                                                           NameSpaceDoProvedor());
}

void TRUViNFSeProviderFiorilli200::PrepararEmitir(TNFSeEmiteResponse& r) {
  r.NumeroLote = std::to_string(rtl::StrToInt64Def(rtl::Trim(r.NumeroLote), 0));
  TRUViNFSeProviderABRASFv2::PrepararEmitir(r);
}

}  // namespace nfse
