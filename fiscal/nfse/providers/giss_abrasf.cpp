#include "fiscal/nfse/providers/giss_abrasf.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kTiposGiss = "tipos-v2_04.xsd";

// The ABRASF web service: the standard request, its SOAPAction the service namespace + "/" +
// operation; the answer's escaped XML decoded, its declaration and prefixes dropped.
class TClienteGiss : public TRUViNFSeXWebserviceMembro {
public:
  TClienteGiss(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                   lpQuebras | lpEntidades | lpSemDeclaracao | lpSemPrefixos) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    return PedidoPadraoABRASF2("nfse", o.op, aCabecalho, aMSG);
  }
  std::string Acao(const TOperacaoMembro& o) override {
    return std::string(kABRASFServicoNamespace) + "/" + o.op;
  }
  TListaTextos Namespaces() override {
    return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
  }
};

// One message kind: its namespace file and schema, the same name.
struct TMensagemGiss {
  TDocElement TConfigMsgDados::*elemento;
  std::string TConfigSchemas::*schema;
  const char* arquivo;
};

const TMensagemGiss kMensagensGiss[] = {
    {&TConfigMsgDados::LoteRps, &TConfigSchemas::Recepcionar, "enviar-lote-rps-envio-v2_04.xsd"},
    {&TConfigMsgDados::LoteRpsSincrono, &TConfigSchemas::RecepcionarSincrono,
     "enviar-lote-rps-sincrono-envio-v2_04.xsd"},
    {&TConfigMsgDados::GerarNFSe, &TConfigSchemas::GerarNFSe, "gerar-nfse-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarLote, &TConfigSchemas::ConsultarLote,
     "consultar-lote-rps-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarNFSeRps, &TConfigSchemas::ConsultarNFSeRps,
     "consultar-nfse-rps-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarNFSePorFaixa, &TConfigSchemas::ConsultarNFSePorFaixa,
     "consultar-nfse-faixa-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarNFSeServicoPrestado, &TConfigSchemas::ConsultarNFSeServicoPrestado,
     "consultar-nfse-servico-prestado-envio-v2_04.xsd"},
    {&TConfigMsgDados::ConsultarNFSeServicoTomado, &TConfigSchemas::ConsultarNFSeServicoTomado,
     "consultar-nfse-servico-tomado-envio-v2_04.xsd"},
    {&TConfigMsgDados::CancelarNFSe, &TConfigSchemas::CancelarNFSe,
     "cancelar-nfse-envio-v2_04.xsd"},
    {&TConfigMsgDados::SubstituirNFSe, &TConfigSchemas::SubstituirNFSe,
     "substituir-nfse-envio-v2_04.xsd"},
};

std::string DeclararNaDeclaracao(const std::string& xml, const std::string& ns) {
  return rtl::StringReplace(xml, "<InfDeclaracaoPrestacaoServico ",
                            "<InfDeclaracaoPrestacaoServico xmlns=\"" + EscaparValorXml(ns) + "\" ",
                            rtl::rfReplaceAll);
}

std::string ComNameSpace(const std::string& tag, const std::string& ns,
                         const std::string& conteudo) {
  return "<" + tag + " xmlns=\"" + EscaparValorXml(ns) + "\">" + conteudo + "</" + tag + ">";
}

}  // namespace

// ---- Configuration --------------------------------------------------------------------------

void TRUViNFSeProviderGiss204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
  a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
  a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "2.04";
  TConfigMsgDados& m = ConfigMsgDados();
  m.GerarPrestadorLoteRps = true;
  // The client refuses without the schema base (CriarClienteWebService), so this never raises.
  const std::string base = NameSpaceDoINI(*this, true) + "/";
  m.XmlRps.xmlns = base + kTiposGiss;
  for (const TMensagemGiss& x : kMensagensGiss) {
    (m.*x.elemento).xmlns = base + x.arquivo;
    ConfigSchemas().*x.schema = x.arquivo;
  }
  m.DadosCabecalho = MontarCabecalho(base + "cabecalho-v2_04.xsd");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderGiss204, TNFSeW_Giss204, TNFSeR_Giss204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderGiss204::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, true);
  return std::make_unique<TClienteGiss>(Owner(), metodo, url);
}

std::string TRUViNFSeProviderGiss204::NameSpaceTipos() {
  return ConfigMsgDados().XmlRps.xmlns;
}

void TRUViNFSeProviderGiss204::ComPrefixos() {
  ConfigMsgDados().Prefixo = "ns3";
  ConfigMsgDados().PrefixoTS = "ns4";
}

// ---- Emission -------------------------------------------------------------------------------

void TRUViNFSeProviderGiss204::PrepararEmitir(TNFSeEmiteResponse& r) {
  // A query before leaves its prefixes set; the emission goes without them.
  ConfigMsgDados().Prefixo.clear();
  ConfigMsgDados().PrefixoTS.clear();
  TRUViNFSeProviderABRASFv2::PrepararEmitir(r);
}

// The batch's children each declare the types namespace; a single RPS declares it on its
// declaration.
void TRUViNFSeProviderGiss204::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  const std::string raiz = p.TagEnvio;
  const std::string tipos = NameSpaceTipos();
  if (r.ModoEnvio != meLoteAssincrono && r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meTeste) {
    r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" + DeclararNaDeclaracao(p.Xml, tipos) + "</" +
                     raiz + ">";
    return;
  }
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + "><LoteRps" + p.IdAttr + p.Versao + ">" +
      ComNameSpace("NumeroLote", tipos, EscaparValorXml(r.NumeroLote)) +
      ComNameSpace("Prestador", tipos, PrestadorCpfCnpj("")) +
      ComNameSpace("QuantidadeRps", tipos, std::to_string(Owner().NotasFiscais().Count())) +
      ComNameSpace("ListaRps", tipos, p.Xml) + "</LoteRps></" + raiz + ">";
}

// ---- Queries, cancellation, substitution ----------------------------------------------------

void TRUViNFSeProviderGiss204::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  ComPrefixos();
  TRUViNFSeProviderABRASFv2::PrepararConsultaLoteRps(r);
}

void TRUViNFSeProviderGiss204::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  ComPrefixos();
  TRUViNFSeProviderABRASFv2::PrepararConsultaNFSeporRps(r);
}

void TRUViNFSeProviderGiss204::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  ComPrefixos();
  TRUViNFSeProviderABRASFv2::PrepararConsultaNFSePorFaixa(r);
}

// The range and its numbers in the message's prefix.
void TRUViNFSeProviderGiss204::GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                                                 TNFSeParamsResponse& p) {
  p.Xml = rtl::StringReplace(p.Xml, "ns4", "ns3", rtl::rfReplaceAll);
  TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSePorFaixa(r, p);
}

void TRUViNFSeProviderGiss204::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
  ComPrefixos();
  TRUViNFSeProviderABRASFv2::PrepararConsultaNFSeServicoPrestado(r);
}

void TRUViNFSeProviderGiss204::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  ComPrefixos();
  TRUViNFSeProviderABRASFv2::PrepararConsultaNFSeServicoTomado(r);
}

void TRUViNFSeProviderGiss204::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  ComPrefixos();
  if (!substituindo_) return TRUViNFSeProviderABRASFv2::PrepararCancelaNFSe(r);
  // Signed under the substitution's "ns3", the Pedido keeps its canonical form there.
  TConfigMsgDados& m = ConfigMsgDados();
  const std::string cancelamento = m.CancelarNFSe.xmlns;
  m.CancelarNFSe.xmlns = m.SubstituirNFSe.xmlns;
  struct TRestaurar {
    std::string& ns;
    std::string valor;
    ~TRestaurar() { ns = valor; }
  } restaurar{m.CancelarNFSe.xmlns, cancelamento};
  TRUViNFSeProviderABRASFv2::PrepararCancelaNFSe(r);
}

void TRUViNFSeProviderGiss204::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                        TNFSeParamsResponse& p) {
  // No second namespace on InfPedidoCancelamento, and the municipality is the one the
  // component is configured for, whatever the cancellation data name.
  p.NameSpace2.clear();
  TInfCancelamento& c = r.InfCancelamento;
  const int municipioPedido = c.CodMunicipio;
  c.CodMunicipio = Owner().Configuracoes().Geral().CodigoMunicipio();
  TRUViNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(r, p);
  c.CodMunicipio = municipioPedido;
  const std::string pedido = p.Prefixo2 + "Pedido>";
  r.ArquivoEnvio = rtl::StringReplace(r.ArquivoEnvio, "<" + pedido, "<" + p.Prefixo + "Pedido>",
                                      rtl::rfReplaceAll);
  r.ArquivoEnvio = rtl::StringReplace(r.ArquivoEnvio, "</" + pedido, "</" + p.Prefixo + "Pedido>",
                                      rtl::rfReplaceAll);
}

void TRUViNFSeProviderGiss204::SubstituiNFSe() {
  substituindo_ = true;
  struct TFim {
    bool& b;
    ~TFim() { b = false; }
  } fim{substituindo_};
  TRUViNFSeProviderABRASFv2::SubstituiNFSe();
}

void TRUViNFSeProviderGiss204::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  ComPrefixos();
  TRUViNFSeProviderABRASFv2::PrepararSubstituiNFSe(r);
}

// The prepared RPS opens as "<ns4:Rps>" but closes as "</Rps>": it is given a bare start tag
// declaring the substitution namespace, so that the message holds one well-formed Rps.
void TRUViNFSeProviderGiss204::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r,
                                                          TNFSeParamsResponse& p) {
  const std::size_t fim = p.Xml.find('>');
  const std::string resto = fim == std::string::npos ? p.Xml : p.Xml.substr(fim + 1);
  p.Xml = "<Rps xmlns=\"" + EscaparValorXml(ConfigMsgDados().SubstituirNFSe.xmlns) + "\">" +
          DeclararNaDeclaracao(resto, NameSpaceTipos());
  TRUViNFSeProviderABRASFv2::GerarMsgDadosSubstituiNFSe(r, p);
}

// ---- Answers --------------------------------------------------------------------------------

std::string TRUViNFSeProviderGiss204::DescricaoMensagem(const dfe::TRUViXmlNode* mensagem) {
  const std::string texto = abrasf::Texto(mensagem, "Mensagem");
  const std::string contexto = abrasf::Texto(mensagem, "ContextoTecnico");
  return contexto.empty() ? texto : texto + "\r\n" + contexto;
}

}  // namespace nfse
