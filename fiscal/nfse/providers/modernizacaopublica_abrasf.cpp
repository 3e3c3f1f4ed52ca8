#include "fiscal/nfse/providers/modernizacaopublica_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

void TNFSeW_ModernizacaoPublica202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  GerarIDRps = true;
}

void TNFSeW_ModernizacaoPublica202::DefinirIDRps() {
  TNFSe& n = NFSe();
  n.InfID.ID = "rps" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie +
               Provider().TipoRPSToStr(n.IdentificacaoRps.Tipo);
}

// ---- Client --------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceModernizacaoPublica202::Chamar(const std::string& operacao,
                                                               const std::string& cabecalho,
                                                               const std::string& msg,
                                                               const std::string& resposta) {
  // Escaped as text whole, "&" included, so that the service reads back the very message.
  SetMsgOrig(msg);
  return Executar("",
                  "<def:" + operacao + "><Nfsecabecmsg>" + EscaparValorXml(cabecalho) +
                      "</Nfsecabecmsg><Nfsedadosmsg>" + EscaparValorXml(msg) +
                      "</Nfsedadosmsg></def:" + operacao + ">",
                  {operacao + "Return", resposta}, {"xmlns:def=\"http://DefaultNamespace\""});
}

#define QV_MODERNIZACAO(metodo, operacao, resposta)                                             \
  std::string TRUViNFSeXWebserviceModernizacaoPublica202::metodo(const std::string& aCabecalho, \
                                                                 const std::string& aMSG) {     \
    return Chamar(operacao, aCabecalho, aMSG, resposta);                                        \
  }
QV_MODERNIZACAO(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta")
QV_MODERNIZACAO(RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta")
QV_MODERNIZACAO(GerarNFSe, "GerarNfse", "GerarNfseResposta")
QV_MODERNIZACAO(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta")
QV_MODERNIZACAO(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta")
QV_MODERNIZACAO(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta")
QV_MODERNIZACAO(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                "ConsultarNfseServicoPrestadoResposta")
QV_MODERNIZACAO(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                "ConsultarNfseServicoTomadoResposta")
QV_MODERNIZACAO(Cancelar, "CancelarNfse", "CancelarNfseResposta")
QV_MODERNIZACAO(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta")
#undef QV_MODERNIZACAO

std::string TRUViNFSeXWebserviceModernizacaoPublica202::TratarXmlRetornado(
    const std::string& aXML) {
  std::string s = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  s = DecodificarEntidadesXml(s);
  s = RemoverDeclaracaoXML(s);
  s = dfe::RemoverEspacosEntreTags(s);
  return dfe::NormalizarQuebrasLinha(s);
}

// ---- Provider ------------------------------------------------------------------------------

void TRUViNFSeProviderModernizacaoPublica202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().CancPreencherMotivo = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  DefinirTodosSchemas("nfse_v202.xsd");
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderModernizacaoPublica202::CriarGravadorXml(
    TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ModernizacaoPublica202>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderModernizacaoPublica202::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ModernizacaoPublica202>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice>
TRUViNFSeProviderModernizacaoPublica202::CriarClienteWebService(TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceModernizacaoPublica202>(Owner(), metodo,
                                                                      URLObrigatoria(metodo));
}

void TRUViNFSeProviderModernizacaoPublica202::LerMensagensRetorno(const dfe::TRUViXmlNode* e,
                                                                  TNFSeWebserviceResponse& r,
                                                                  const std::string& lista,
                                                                  const std::string&) {
  const dfe::TRUViXmlNode* l = abrasf::Filho(e, lista);
  if (l == nullptr) l = e;
  for (const dfe::TRUViXmlNode* erro : abrasf::Filhos(l, "Erro"))
    abrasf::AdicionarErro(r, abrasf::Texto(erro, "ErroID"), abrasf::Texto(erro, "ErroMensagem"),
                          abrasf::Texto(erro, "ErroSolucao"));
}

}  // namespace nfse
