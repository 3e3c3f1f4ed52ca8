#include "fiscal/nfse/providers/issdigital_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

void TNFSeW_ISSDigital200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
  NrOcorrValorIss = 1;
  NrOcorrAliquota = 1;
  NrOcorrProducao = 1;
  NrOcorrSenha = 1;
  NrOcorrFraseSecreta = 1;
  GerarIDRps = true;
}

// ---- Client --------------------------------------------------------------------------------

TRUViNFSeXWebserviceISSDigital200::TRUViNFSeXWebserviceISSDigital200(TRUViNFSeX& owner,
                                                                     TMetodo metodo,
                                                                     const std::string& url,
                                                                     const std::string& nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"), nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceISSDigital200::Chamar(const std::string& operacao,
                                                      const std::string& msg,
                                                      const std::string& resposta) {
  // Escaped as text whole, "&" included: the credentials and texts escaped inside the message
  // reach the service as they were written.
  SetMsgOrig(msg);
  return Executar("",
                  "<" + operacao + "><xml>" + EscaparValorXml(msg) + "</xml></" + operacao + ">",
                  {"return", resposta}, {"xmlns:ws=\"" + nameSpace_ + "\""});
}

void TRUViNFSeXWebserviceISSDigital200::SalvarEnvio(const std::string& aEnvio,
                                                    const std::string& aMsg) {
  const std::string envio =
      rtl::StringReplace(aEnvio, EscaparValorXml(MsgOrig()),
                         EscaparValorXml(OcultarCredenciais(MsgOrig())), rtl::rfReplaceAll);
  TRUViNFSeXWebserviceSoap11::SalvarEnvio(envio, aMsg);
}

#define QV_ISSDIGITAL(metodo, operacao, resposta)                                  \
  std::string TRUViNFSeXWebserviceISSDigital200::metodo(const std::string&,        \
                                                        const std::string& aMSG) { \
    return Chamar(operacao, aMSG, resposta);                                       \
  }
QV_ISSDIGITAL(Recepcionar, "ws:RecepcionarLoteRps", "EnviarLoteRpsResposta")
QV_ISSDIGITAL(RecepcionarSincrono, "ws:RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta")
QV_ISSDIGITAL(GerarNFSe, "ws:GerarNfse", "GerarNfseResposta")
QV_ISSDIGITAL(ConsultarLote, "ws:ConsultarLoteRps", "ConsultarLoteRpsResposta")
QV_ISSDIGITAL(ConsultarNFSePorFaixa, "ws:ConsultarNfseFaixa", "ConsultarNfsePorFaixaResposta")
QV_ISSDIGITAL(ConsultarNFSePorRps, "ws:ConsultarNfsePorRps", "ConsultarNfseRpsResposta")
QV_ISSDIGITAL(ConsultarNFSeServicoPrestado, "ws:ConsultarNfseServicoPrestado",
              "ConsultarNfseServicoPrestado")
QV_ISSDIGITAL(ConsultarNFSeServicoTomado, "ws:ConsultarNfseServicoTomado",
              "ConsultarNfseServicoTomadoResposta")
QV_ISSDIGITAL(Cancelar, "ws:CancelarNfse", "CancelarNfseResposta")
QV_ISSDIGITAL(SubstituirNFSe, "ws:SubstituirNfse", "SubstituirNfseResposta")
#undef QV_ISSDIGITAL

std::string TRUViNFSeXWebserviceISSDigital200::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  s = DecodificarEntidadesXml(s);
  s = RemoverDeclaracaoXML(s);
  s = dfe::RemoverEspacosEntreTags(s);
  return dfe::NormalizarQuebrasLinha(s);
}

// ---- Provider ------------------------------------------------------------------------------

void TRUViNFSeProviderISSDigital200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().Autenticacao.RequerLogin = true;
  ConfigGeral().Autenticacao.RequerFraseSecreta = true;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSDigital200::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSDigital200>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSDigital200::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSDigital200>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSDigital200::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceISSDigital200>(Owner(), metodo, url,
                                                             NameSpaceDoProvedor());
}

void TRUViNFSeProviderISSDigital200::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if (metodo == tmConsultarLote || metodo == tmConsultarNFSePorRps ||
      metodo == tmConsultarNFSePorFaixa || metodo == tmConsultarNFSeServicoPrestado) {
    const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
    const size_t pos = r.ArquivoEnvio.find("</Prestador>");
    if (pos != std::string::npos)
      r.ArquivoEnvio.insert(pos, "<Senha>" + EscaparValorXml(e.WSSenha) + "</Senha><FraseSecreta>" +
                                     EscaparValorXml(e.WSFraseSecr) + "</FraseSecreta>");
  }
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
}

}  // namespace nfse
