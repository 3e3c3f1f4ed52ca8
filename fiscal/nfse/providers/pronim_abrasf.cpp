#include "fiscal/nfse/providers/pronim_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

// ---- Writers -------------------------------------------------------------------------------

void TNFSeW_Pronim::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  NrOcorrOutrasRet = NrOcorrBaseCalc = 1;
  NrOcorrAliquota = 0;
  NrOcorrValorISSRetido_1 = -1;
  NrOcorrValorISSRetido_2 = 0;
}

void TNFSeW_Pronim202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  Opcoes().SuprimirDecimais =
      !Provider().GetConfigGeral().Params.TemParametro("NaoSuprimirDecimais");
}

bool TNFSeW_Pronim202::GerarXml() {
  const TNFSe& n = NFSe();
  const bool retido = n.Servico.Valores.IssRetido == stRetencao;
  if (n.OptanteSimplesNacional == snSim || retido) NrOcorrAliquota = 1;
  if (!retido) NrOcorrRespRetencao = -1;
  if (n.Tomador.Endereco.CodigoMunicipio != "9999999") NrOcorrCodigoPaisTomador = -1;
  return TNFSeW_ABRASFv2::GerarXml();
}

// ---- Clients -------------------------------------------------------------------------------

TRUViNFSeXWebservicePronimBase::TRUViNFSeXWebservicePronimBase(TRUViNFSeX& owner, TMetodo metodo,
                                                               const std::string& url,
                                                               const std::string& nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"), nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebservicePronimBase::Chamar(
    const std::string& cabecalho, const std::string& msg, const std::string& interface,
    const std::string& operacao, const std::string& resultado, const std::string& resposta) {
  SetMsgOrig(msg);
  return Executar(nameSpace_ + interface + "/" + operacao,
                  "<tem:" + operacao + "><tem:xmlEnvio>" + Carga(msg) +
                      "</tem:xmlEnvio></tem:" + operacao + ">",
                  cabecalho, {resultado, resposta}, {"xmlns:tem=\"" + nameSpace_ + "\""});
}

std::string TRUViNFSeXWebservicePronim::Carga(const std::string& msg) const {
  return dfe::EscaparMenorMaior(msg);
}
std::string TRUViNFSeXWebservicePronim202::Carga(const std::string& msg) const {
  return dfe::EnvolverCDATA(msg);
}

#define QV_PRONIM(classe, metodo, interface, operacao, resultado, resposta)            \
  std::string classe::metodo(const std::string& aCabecalho, const std::string& aMSG) { \
    return Chamar(aCabecalho, aMSG, interface, operacao, resultado, resposta);         \
  }
#define QV_GERACAO "INFSEGeracao"
#define QV_CONSULTAS "INFSEConsultas"
QV_PRONIM(TRUViNFSeXWebservicePronim, Recepcionar, QV_GERACAO, "RecepcionarLoteRps",
          "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim, ConsultarSituacao, QV_CONSULTAS, "ConsultarSituacaoLoteRps",
          "ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim, ConsultarLote, QV_CONSULTAS, "ConsultarLoteRps",
          "ConsultarLoteRpsResult", "ConsultarLoteRpsResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim, ConsultarNFSePorRps, QV_CONSULTAS, "ConsultarNfsePorRps",
          "ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim, ConsultarNFSe, QV_CONSULTAS, "ConsultarNfse",
          "ConsultarNfseResult", "ConsultarNfseResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim, Cancelar, QV_GERACAO, "CancelarNfse", "CancelarNfseResult",
          "CancelarNfseResposta")

QV_PRONIM(TRUViNFSeXWebservicePronim202, Recepcionar, QV_GERACAO, "RecepcionarLoteRps",
          "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, RecepcionarSincrono, QV_GERACAO, "EnviarLoteRpsSincrono",
          "EnviarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, GerarNFSe, QV_GERACAO, "GerarNfse",
          "GerarNfseResponseResult", "GerarNfseResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, ConsultarLote, QV_CONSULTAS, "ConsultarLoteRps",
          "ConsultarLoteRpsResult", "ConsultarLoteRpsResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, ConsultarNFSePorFaixa, QV_CONSULTAS,
          "ConsultarNfsePorFaixa", "ConsultarNfseResult", "ConsultarNfseFaixaResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, ConsultarNFSePorRps, QV_CONSULTAS, "ConsultarNfsePorRps",
          "ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, ConsultarNFSeServicoPrestado, QV_CONSULTAS,
          "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResult",
          "ConsultarNfseServicoPrestadoResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, ConsultarNFSeServicoTomado, QV_CONSULTAS,
          "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResult",
          "ConsultarNfseServicoTomadoResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, Cancelar, QV_GERACAO, "CancelarNfse", "CancelarNfseResult",
          "CancelarNfseResposta")
QV_PRONIM(TRUViNFSeXWebservicePronim202, SubstituirNFSe, QV_GERACAO, "SubstituirNfse",
          "SubstituirNfseResult", "SubstituirNfseResposta")
#undef QV_CONSULTAS
#undef QV_GERACAO
#undef QV_PRONIM

std::string TRUViNFSeXWebservicePronim::TratarXmlRetornado(const std::string& aXML) {
  std::string s = DecodificarEntidadesXml(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  return dfe::RemoverEspacosEntreTags(RemoverDeclaracaoXML(s));
}

std::string TRUViNFSeXWebservicePronim202::TratarXmlRetornado(const std::string& aXML) {
  std::string s = dfe::NormalizarQuebrasLinha(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  s = DecodificarEntidadesXml(s);
  return dfe::RemoverEspacosEntreTags(RemoverDeclaracaoXML(s));
}

// ---- Shared --------------------------------------------------------------------------------

std::string CabecalhoPronim(const std::string& versaoAtrib, const std::string& versaoDados) {
  return "<tem:cabecalho versao=\"" + EscaparValorXml(versaoAtrib) + "\"><tem:versaoDados>" +
         EscaparValorXml(versaoDados) + "</tem:versaoDados></tem:cabecalho>";
}

std::string ComNameSpaceNaRaiz(const std::string& xml, const std::string& ns) {
  size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string::npos && pos + 1 < xml.size() &&
         (xml[pos + 1] == '?' || xml[pos + 1] == '!'))
    ++pos;
  if (pos == std::string::npos) return xml;
  size_t fim = pos + 1;
  while (fim < xml.size() && xml[fim] != ' ' && xml[fim] != '>' && xml[fim] != '/' &&
         xml[fim] != '\t')
    ++fim;
  return xml.substr(0, fim) + " xmlns=\"" + ns + "\"" + xml.substr(fim);
}

namespace {

// The base's schema check on the form with the ABRASF namespace; the message itself stays.
template <class Base>
void ValidarComNameSpace(Base& provedor, TNFSeWebserviceResponse& r, TMetodo metodo,
                         const std::string& ns) {
  if (!provedor.ConfigSchemas().Validar) return;
  const std::string envio = r.ArquivoEnvio;
  r.ArquivoEnvio = ComNameSpaceNaRaiz(envio, ns);
  provedor.Base::ValidarMensagem(r, metodo);
  r.ArquivoEnvio = envio;
}

}  // namespace

// ---- 1.00 ----------------------------------------------------------------------------------

void TRUViNFSeProviderPronim::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  ConfigMsgDados().DadosCabecalho = CabecalhoPronim("1.00", "1.00");
  DefinirTodosNameSpaces("");
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderPronim::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Pronim>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderPronim::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Pronim>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderPronim::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebservicePronim>(Owner(), metodo, url, NameSpaceDoProvedor());
}

void TRUViNFSeProviderPronim::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  ValidarComNameSpace<TRUViNFSeProviderABRASFv1>(*this, r, metodo, kABRASFv1Namespace);
}

// ---- 2.02 and 2.03 -------------------------------------------------------------------------

void TRUViNFSeProviderPronim202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "202";
  ConfigMsgDados().DadosCabecalho = CabecalhoPronim("202", "2.02");
  DefinirTodosNameSpaces("");
}

void TRUViNFSeProviderPronim203::DefinirConfiguracao() {
  TRUViNFSeProviderPronim202::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "203";
  ConfigMsgDados().DadosCabecalho = CabecalhoPronim("203", "2.03");
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderPronim202::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Pronim202>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderPronim202::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Pronim202>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderPronim202::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebservicePronim202>(Owner(), metodo, url,
                                                         NameSpaceDoProvedor());
}

void TRUViNFSeProviderPronim202::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  ValidarComNameSpace<TRUViNFSeProviderABRASFv2>(*this, r, metodo, kABRASFv2Namespace);
}

}  // namespace nfse
