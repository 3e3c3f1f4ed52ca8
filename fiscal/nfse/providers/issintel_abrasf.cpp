#include "fiscal/nfse/providers/issintel_abrasf.h"

#include <cctype>

#include "fiscal/core/ws_textos.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::tcDe2;
using dfe::tcStr;

constexpr TOperacaoMembro kOperacoesISSIntel[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfse", "", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
};

// The name of the text's first element, in lower case ("" when none): a declaration, a
// DOCTYPE or a comment before it is passed over.
std::string PrimeiroElemento(const std::string& texto) {
  std::size_t p = 0;
  while ((p = texto.find('<', p)) != std::string::npos) {
    if (p + 1 < texto.size() && (texto[p + 1] == '?' || texto[p + 1] == '!')) {
      ++p;
      continue;
    }
    std::size_t fim = p + 1;
    while (fim < texto.size() && (std::isalnum(static_cast<unsigned char>(texto[fim])) != 0 ||
                                  texto[fim] == ':' || texto[fim] == '_' || texto[fim] == '-'))
      ++fim;
    return rtl::LowerCase(texto.substr(p + 1, fim - p - 1));
  }
  return "";
}

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

void TNFSeW_ISSIntel::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  const TRUViNFSeXConfigParams& params = Provider().GetConfigGeral().Params;
  DivAliq100 = !params.TemParametro("NaoDividir100");
  FormatoItemListaServico = params.TemParametro("NaoFormatarItemServico")
                                ? filsSemFormatacao
                                : filsComFormatacaoSemZeroEsquerda;
}

bool TNFSeW_ISSIntel::GerarXml() {
  if (NFSe().OptanteSimplesNacional == snSim || NFSe().NaturezaOperacao == no4)
    NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv1::GerarXml();
}

TNoXml TNFSeW_ISSIntel::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#29", "CodigoServicoNacional", 1, 12, 0, s.CodigoServicoNacional);
  Campo(*e, tcStr, "#29", "CodigoNbs", 1, 12, 0, s.CodigoNBS);
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 7, NrOcorrCodigoCnae, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  CampoComQuebras(*e, "#", "InformacoesComplementares", 1, 255, NrOcorrInformacoesComplemetares,
                  n.InformacoesComplementares);
  Anexar(*e, GerarMunicipioPrestacao());
  Anexar(*e, GerarItensServico());
  return e;
}

TNoXml TNFSeW_ISSIntel::GerarValores() {
  TNoXml e = TNFSeW_ABRASFv1::GerarValores();
  const TtribFed& f = NFSe().Servico.Valores.tribFed;
  Campo(*e, tcStr, "#", "TpRetPisCofins", 1, 1, 1, tpRetPisCofinsToStr(f.tpRetPisCofins));
  Campo(*e, tcStr, "#", "PisCofinsCst", 2, 2, 1, CSTToStr(f.CST));
  Campo(*e, tcDe2, "#", "BcPisCofins", 1, 15, 0, f.vBCPisCofins);
  // The PIS/COFINS rates go as stored: neither scaled nor divided.
  Campo(*e, FormatoAliq, "#", "AliquotaPis", 1, 5, 0, f.pAliqPis);
  Campo(*e, FormatoAliq, "#", "AliquotaCofins", 1, 5, 0, f.pAliqCofins);
  return e;
}

// ---- Reader ------------------------------------------------------------------------------------

void TNFSeR_ISSIntel::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerServico(no);
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  TDadosServico& sv = NFSe().Servico;
  sv.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
  sv.CodigoNBS = Texto(s, "CodigoNbs");
}

void TNFSeR_ISSIntel::LerValores(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerValores(no);
  const dfe::TRUViXmlNode* v = Filho(no, "Valores");
  if (v == nullptr) return;
  TtribFed& f = NFSe().Servico.Valores.tribFed;
  bool ok = false;
  f.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(v, "TpRetPisCofins"));
  f.CST = StrToCST(ok, Texto(v, "PisCofinsCst"));
  f.vBCPisCofins = Decimal(v, "BcPisCofins");
  f.pAliqPis = Decimal(v, "AliquotaPis");
  f.pAliqCofins = Decimal(v, "AliquotaCofins");
}

// ---- Client ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceISSIntel::TRUViNFSeXWebserviceISSIntel(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url,
                                                           const std::string& nameSpace,
                                                           const std::string& soapAction)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesISSIntel, 0),
      nameSpace_(nameSpace),
      soapAction_(soapAction) {}

std::string TRUViNFSeXWebserviceISSIntel::Pedido(const TOperacaoMembro& o, const std::string&,
                                                 const std::string& aMSG) {
  return ElementoXml("urn:" + std::string(o.op), aMSG);
}

std::string TRUViNFSeXWebserviceISSIntel::Acao(const TOperacaoMembro& o) {
  return soapAction_ + o.Acao();
}

TListaTextos TRUViNFSeXWebserviceISSIntel::Namespaces() {
  return {"xmlns:urn=\"" + EscaparValorXml(nameSpace_) + "\""};
}

TListaTextos TRUViNFSeXWebserviceISSIntel::Tags(const TOperacaoMembro& o) { return {o.resposta}; }

std::string TRUViNFSeXWebserviceISSIntel::TratarXmlRetornado(const std::string& aXML) {
  // An HTML page has no SOAP Body; its own "body" element would be taken for one, so the page
  // is recognised on the raw answer (or on a Body that carries a whole page).
  const std::string corpo = ConteudoDoElementoBody(aXML);
  if (PrimeiroElemento(aXML) == "html" || PrimeiroElemento(corpo) == "html") {
    const std::string h1 = dfe::ws::ConteudoElemento(aXML, "h1");
    return ListaMensagemDaPagina(h1);
  }
  return LimparResposta(aXML, lpEntidades | lpEspacos | lpSemPrefixos | lpQuebras);
}

// ---- Provider ----------------------------------------------------------------------------------

void TRUViNFSeProviderISSIntel::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().CancelarNFSe = true;
  DefinirTodosNameSpaces(kABRASFv2Namespace);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  ConfigWebServices().AtribVerLote = "versao";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderISSIntel, TNFSeW_ISSIntel, TNFSeR_ISSIntel)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSIntel::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const bool homologacao = ConfigGeral().Ambiente == dfe::taHomologacao;
  const TWebserviceInfo& w =
      homologacao ? ConfigWebServices().Homologacao : ConfigWebServices().Producao;
  return std::make_unique<TRUViNFSeXWebserviceISSIntel>(
      Owner(), metodo, url, NameSpaceObrigatorio(*this, false), w.SoapAction);
}

void TRUViNFSeProviderISSIntel::LerMensagensRetorno(const dfe::TRUViXmlNode* e,
                                                    TNFSeWebserviceResponse& r,
                                                    const std::string& lista,
                                                    const std::string& mensagem) {
  TRUViNFSeProviderABRASFv1::LerMensagensRetorno(e, r, lista, mensagem);
  for (const dfe::TRUViXmlNode* i : abrasf::Filhos(abrasf::Filho(e, lista), mensagem))
    if (!abrasf::Texto(i, "mensagem").empty())
      abrasf::AdicionarErro(r, abrasf::Texto(i, "codigo"), abrasf::Texto(i, "mensagem"),
                            abrasf::Texto(i, "correcao"));
}

}  // namespace nfse
