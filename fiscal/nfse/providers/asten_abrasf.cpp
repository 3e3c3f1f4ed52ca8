#include "fiscal/nfse/providers/asten_abrasf.h"

#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"

namespace nfse {

void TNFSeW_Asten202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrToken = 1;
}

TRUViNFSeXWebserviceAsten202::TRUViNFSeXWebserviceAsten202(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpEntidades | lpSemDeclaracao) {}

std::string TRUViNFSeXWebserviceAsten202::Pedido(const TOperacaoMembro& o,
                                                 const std::string& aCabecalho,
                                                 const std::string& aMSG) {
  const std::string op = "nfse:" + std::string(o.op);
  return "<" + op + " xmlns:nfse=\"" + kABRASFServicoNamespace + "/\">" +
         PedidoCabecalhoDados("parameters", "nfseCabecMsg", "nfseDadosMsg", aCabecalho, aMSG,
                              cgEscapada) +
         "</" + op + ">";
}

std::string TRUViNFSeXWebserviceAsten202::Acao(const TOperacaoMembro& o) {
  return std::string(kABRASFServicoNamespace) + "/" + o.op;
}

TListaTextos TRUViNFSeXWebserviceAsten202::Namespaces() { return {}; }

TListaTextos TRUViNFSeXWebserviceAsten202::Tags(const TOperacaoMembro& o) {
  return {"return", "outputXML", o.resposta};
}

void TRUViNFSeProviderAsten202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().Autenticacao.RequerChaveAutorizacao = true;
  ConfigGeral().ElementosSecretos = {"Token"};
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderAsten202, TNFSeW_Asten202, TNFSeR_Asten202)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAsten202::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceAsten202>(Owner(), metodo, URLObrigatoria(metodo));
}

std::string TRUViNFSeProviderAsten202::Token(const std::string& p2) const {
  return ElementoXml(p2 + "Token",
                     EscaparValorXml(Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz));
}

void TRUViNFSeProviderAsten202::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                    TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  if (r.ModoEnvio != meLoteAssincrono && r.ModoEnvio != meLoteSincrono) {
    r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" + p.Xml + "</" + raiz + ">";
    return;
  }
  const std::string& p2 = p.Prefixo2;
  std::string emissor = PrestadorCpfCnpj(p2);
  if (ConfigMsgDados().GerarPrestadorLoteRps) emissor = ElementoXml(p2 + "Prestador", emissor);
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + "><" + p.Prefixo + "LoteRps" + p.NameSpace2 + p.IdAttr +
      p.Versao + ">" + ElementoXml(p2 + "NumeroLote", EscaparValorXml(r.NumeroLote)) + emissor +
      Token(p2) +
      ElementoXml(p2 + "QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) +
      ElementoXml(p2 + "ListaRps", p.Xml) + "</" + p.Prefixo + "LoteRps></" + raiz + ">";
}

void TRUViNFSeProviderAsten202::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                             TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string raiz = p1 + p.TagEnvio;
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + ">" +
      ElementoXml(p1 + "Prestador", PrestadorCpfCnpj(p.Prefixo2) + Token(p.Prefixo2)) +
      ElementoXml(p1 + "Protocolo", EscaparValorXml(r.Protocolo)) +
      (ConfigMsgDados().UsarNumLoteConsLote
           ? ElementoXml(p1 + "NumeroLote", EscaparValorXml(r.NumeroLote))
           : "") +
      "</" + raiz + ">";
}

void TRUViNFSeProviderAsten202::GerarMsgDadosConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const std::string raiz = p1 + p.TagEnvio;
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + ">" +
      ElementoXml(p1 + "IdentificacaoRps",
                  ElementoXml(p2 + "Numero", EscaparValorXml(r.NumeroRps)) +
                      ElementoXml(p2 + "Serie", EscaparValorXml(r.SerieRps)) +
                      ElementoXml(p2 + "Tipo", EscaparValorXml(r.TipoRps))) +
      ElementoXml(p1 + "Prestador", PrestadorCpfCnpj(p2) + Token(p2)) + "</" + raiz + ">";
}

namespace {

std::string ConsultaAsten(const std::string& raiz, const std::string& grupo,
                          const std::string& emissor, const std::string& criterios,
                          const TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  return "<" + p1 + raiz + p.NameSpace + ">" + ElementoXml(p1 + grupo, emissor) + criterios +
         ElementoXml(p1 + "Pagina", std::to_string(r.InfConsultaNFSe.Pagina)) + "</" + p1 + raiz +
         ">";
}

}  // namespace

void TRUViNFSeProviderAsten202::GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                                                  TNFSeParamsResponse& p) {
  r.ArquivoEnvio = ConsultaAsten("ConsultarNfseFaixaEnvio", "Prestador",
                                 PrestadorCpfCnpj(p.Prefixo2) + Token(p.Prefixo2), p.Xml, r, p);
}

void TRUViNFSeProviderAsten202::GerarMsgDadosConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = ConsultaAsten("ConsultarNfseServicoPrestadoEnvio", "Prestador",
                                 PrestadorCpfCnpj(p.Prefixo2) + Token(p.Prefixo2), p.Xml, r, p);
}

void TRUViNFSeProviderAsten202::GerarMsgDadosConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  std::string criterios = p.Xml;
  const size_t fim = criterios.find("</" + p.Prefixo + "Prestador>");
  if (fim != std::string::npos) criterios.insert(fim, Token(p.Prefixo2));
  r.ArquivoEnvio = ConsultaAsten("ConsultarNfseServicoTomadoEnvio", "Consulente",
                                 PrestadorCpfCnpj(p.Prefixo2), criterios, r, p);
}

void TRUViNFSeProviderAsten202::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                         TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string ident =
      ElementoXml(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + p.Serie + PrestadorCpfCnpj(p2) +
      Token(p2) +
      ElementoXml(p2 + "CodigoMunicipio",
                  std::to_string(Owner().Configuracoes().Geral().CodigoMunicipio())) +
      p.CodigoVerificacao;
  r.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p2 + "Pedido><" + p2 +
                   "InfPedidoCancelamento" + p.IdAttr + ">" +
                   ElementoXml(p2 + "IdentificacaoNfse", ident) +
                   ElementoXml(p2 + "CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) +
                   p.Motivo + "</" + p2 + "InfPedidoCancelamento></" + p2 + "Pedido></" + p1 +
                   "CancelarNfseEnvio>";
}

}  // namespace nfse
