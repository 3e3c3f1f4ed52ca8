#include "fiscal/nfse/providers/aeg_abrasf.h"

#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"

namespace nfse {

namespace {

constexpr const char* kUrnAEG = "urn:uWSPortalInteg-IWSPortalInteg";

// The root each service's message takes.
const char* RaizAEG(TMetodo m) {
  switch (m) {
    case tmRecepcionar: return "EnviarLoteRpsEnvio";
    case tmRecepcionarSincrono: return "EnviarLoteRpsSincronoEnvio";
    case tmGerar: return "GerarNfseEnvio";
    case tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case tmConsultarNFSePorFaixa: return "ConsultarNfsePorFaixaEnvio";
    case tmConsultarNFSeServicoPrestado: return "ConsultarNfseServicoPrestadoEnvio";
    case tmConsultarNFSeServicoTomado: return "ConsultarNfseServicoTomadoEnvio";
    case tmCancelarNFSe: return "CancelarNfseEnvio";
    case tmSubstituirNFSe: return "SubstituirNfseEnvio";
    default: return nullptr;
  }
}

// The content of the root element of a message: after its start tag, before its end tag.
std::string ConteudoDaRaizAEG(const std::string& xml) {
  const size_t inicio = xml.find('<');
  const size_t abre = inicio == std::string::npos ? inicio : xml.find('>', inicio);
  const size_t fecha = xml.rfind("</");
  if (abre == std::string::npos || fecha == std::string::npos || fecha <= abre) return "";
  return xml.substr(abre + 1, fecha - abre - 1);
}

}  // namespace

TRUViNFSeXWebserviceAEG202::TRUViNFSeXWebserviceAEG202(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2, 0) {}

std::string TRUViNFSeXWebserviceAEG202::Pedido(const TOperacaoMembro& o, const std::string&,
                                               const std::string& aMSG) {
  return PedidoCabecalhoDados("urn:" + std::string(o.op) + " xmlns:urn=\"" + kUrnAEG + "\"", "",
                              "nfseDadosMsg", "", aMSG, cgEscapada);
}

std::string TRUViNFSeXWebserviceAEG202::Acao(const TOperacaoMembro& o) {
  return std::string(kUrnAEG) + "#" + o.op;
}

TListaTextos TRUViNFSeXWebserviceAEG202::Namespaces() { return {}; }

TListaTextos TRUViNFSeXWebserviceAEG202::Tags(const TOperacaoMembro&) {
  return {"return", "DocumentElement"};
}

void TRUViNFSeProviderAEG202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().GerarNSLoteRps = true;
  g.ElementosSecretos = {"ChaveAcesso", "ChaveAutorizacao"};
}

QV_NFSE_FABRICAS(TRUViNFSeProviderAEG202, TNFSeW_AEG202, TNFSeR_AEG202)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAEG202::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceAEG202>(Owner(), metodo, URLObrigatoria(metodo));
}

void TRUViNFSeProviderAEG202::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
  if (r.Erros.Count() > 0) return;
  const char* raiz = RaizAEG(metodo);
  if (raiz == nullptr) return;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string seguranca =
      "<Seguranca><ChaveAcesso>" + EscaparValorXml(e.WSChaveAcesso) +
      "</ChaveAcesso><ChaveAutorizacao>" + EscaparValorXml(e.WSChaveAutoriz) +
      "</ChaveAutorizacao></Seguranca>";
  r.ArquivoEnvio = "<" + std::string(raiz) + " xmlns=\"" + kABRASFv2Namespace + "\">" +
                   ConteudoDaRaizAEG(r.ArquivoEnvio) + "<MetodoInfo>" + seguranca +
                   "<Versao><VersaoNumero>2.02</VersaoNumero><VersaoMetodo>" + raiz +
                   "</VersaoMetodo></Versao></MetodoInfo></" + raiz + ">";
}

void TRUViNFSeProviderAEG202::LerMensagensRetorno(const dfe::TRUViXmlNode* e,
                                                  TNFSeWebserviceResponse& r, const std::string&,
                                                  const std::string&) {
  for (const dfe::TRUViXmlNode* i : abrasf::Filhos(e, "Resultado"))
    abrasf::AdicionarErro(r, abrasf::Texto(i, "ResultadoCodigo"), abrasf::Texto(i, "ResultadoErro"));
}

}  // namespace nfse
