#include "fiscal/nfse/providers/siltecnologia_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

void TNFSeW_SilTecnologia203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrAliquota = 1;
  NrOcorrCodigoPaisServico = -1;
  NrOcorrDiscriminacao_1 = -1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrCodigoMunic_2 = 1;
}

// ---- Clients -------------------------------------------------------------------------------

TRUViNFSeXWebserviceSilTecnologiaBase::TRUViNFSeXWebserviceSilTecnologiaBase(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url, const std::string& prefixo)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"), prefixo_(prefixo) {}

std::string TRUViNFSeXWebserviceSilTecnologiaBase::Chamar(const std::string& operacao,
                                                          const std::string& msg,
                                                          const TListaTextos& respostas) {
  SetMsgOrig(msg);
  const std::string op = prefixo_ + ":" + operacao;
  return Executar("", "<" + op + "><xml>" + dfe::EnvolverCDATA(msg) + "</xml></" + op + ">",
                  respostas,
                  {"xmlns:" + prefixo_ + "=\"" + std::string(kABRASFServicoNamespace) + "\""});
}

TRUViNFSeXWebserviceSilTecnologia::TRUViNFSeXWebserviceSilTecnologia(TRUViNFSeX& owner,
                                                                     TMetodo metodo,
                                                                     const std::string& url)
    : TRUViNFSeXWebserviceSilTecnologiaBase(owner, metodo, url, "ns2") {}

TRUViNFSeXWebserviceSilTecnologia203::TRUViNFSeXWebserviceSilTecnologia203(TRUViNFSeX& owner,
                                                                           TMetodo metodo,
                                                                           const std::string& url)
    : TRUViNFSeXWebserviceSilTecnologiaBase(owner, metodo, url, "nfse") {}

#define QV_SIL(classe, metodo, operacao, ...)                               \
  std::string classe::metodo(const std::string&, const std::string& aMSG) { \
    return Chamar(operacao, aMSG, {__VA_ARGS__});                           \
  }
QV_SIL(TRUViNFSeXWebserviceSilTecnologia, Recepcionar, "recepcionarLoteRps", "return",
       "EnviarLoteRpsResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia, ConsultarLote, "consultarLoteRps", "return",
       "ConsultarLoteRpsResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia, ConsultarSituacao, "consultarSituacaoLoteRPS", "return",
       "ConsultarSituacaoLoteRpsResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia, ConsultarNFSePorRps, "consultarNFSePorRPS", "return",
       "ConsultarNfseRpsResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia, ConsultarNFSe, "consultarNfse", "return",
       "ConsultarNfseResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia, Cancelar, "cancelarNfse", "return")

QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, Recepcionar, "recepcionarLoteRps", "return",
       "EnviarLoteRpsResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, RecepcionarSincrono, "recepcionarLoteRpsSincrono",
       "return", "EnviarLoteRpsSincronoResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, GerarNFSe, "gerarNfse", "return", "GerarNfseResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, ConsultarLote, "consultarLoteRps", "return",
       "ConsultarLoteRpsResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, ConsultarNFSePorFaixa, "consultarNfsePorFaixa",
       "return", "ConsultarNfseFaixaResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, ConsultarNFSePorRps, "consultarNfsePorRps", "return",
       "ConsultarNfseRpsResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, ConsultarNFSeServicoPrestado,
       "consultarNfseServicoPrestado", "return", "ConsultarNfseResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, ConsultarNFSeServicoTomado,
       "consultarNfseServicoTomado", "return", "ConsultarNfseResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, Cancelar, "cancelarNfse", "return",
       "CancelarNfseResposta")
QV_SIL(TRUViNFSeXWebserviceSilTecnologia203, SubstituirNFSe, "substituirNfse", "return",
       "SubstituirNfseResposta")
#undef QV_SIL

std::string TRUViNFSeXWebserviceSilTecnologia::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  return RemoverDeclaracaoXML(DecodificarEntidadesXml(s));
}

std::string TRUViNFSeXWebserviceSilTecnologia203::TratarXmlRetornado(const std::string& aXML) {
  std::string s = dfe::NormalizarQuebrasLinha(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  s = RemoverDeclaracaoXML(DecodificarEntidadesXml(s));
  return dfe::RemoverEspacosEntreTags(s);
}

// ---- Providers -----------------------------------------------------------------------------

void TRUViNFSeProviderSilTecnologia::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSilTecnologia::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SilTecnologia>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSilTecnologia::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SilTecnologia>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSilTecnologia::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSilTecnologia>(Owner(), metodo,
                                                             URLObrigatoria(metodo));
}

void TRUViNFSeProviderSilTecnologia203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigGeral().QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
  a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
  a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSilTecnologia203::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SilTecnologia203>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSilTecnologia203::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SilTecnologia203>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSilTecnologia203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSilTecnologia203>(Owner(), metodo,
                                                                URLObrigatoria(metodo));
}

void TRUViNFSeProviderSilTecnologia203::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  const std::string texto = rtl::Trim(r.ArquivoRetorno);
  const std::string abre = "<return>";
  const std::string fecha = "</return>";
  if (texto.size() >= abre.size() + fecha.size() && texto.rfind(abre, 0) == 0 &&
      texto.compare(texto.size() - fecha.size(), fecha.size(), fecha) == 0) {
    const std::string conteudo =
        texto.substr(abre.size(), texto.size() - abre.size() - fecha.size());
    if (conteudo.find('<') == std::string::npos) {
      abrasf::AdicionarErro(r, "", DecodificarEntidadesXml(rtl::Trim(conteudo)));
      return;
    }
  }
  TRUViNFSeProviderABRASFv2::TratarRetornoEmitir(r);
}

}  // namespace nfse
