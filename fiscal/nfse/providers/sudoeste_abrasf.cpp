#include "fiscal/nfse/providers/sudoeste_abrasf.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::tcStr;

// Apache Axis's default service namespace, which the vendor's operations keep.
constexpr const char* kNsAxisSudoeste = "http://DefaultNamespace";

void ConfigurarVersaoSudoeste(TRUViNFSeXProvider& p, const char* versao) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = versao;
  ws.AtribVerLote = "versao";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(kABRASFv2Namespace);
}

}  // namespace

// ---- Writers -----------------------------------------------------------------------------------

void TNFSeW_Sudoeste202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrCodigoNBS = -1;
  FormatoAliq = dfe::tcDe2;
  GerarIDRps = true;
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
}

TNoXml TNFSeW_Sudoeste302::GerarServico() {
  // With this writer's options the ABRASF 2 group is the vendor's up to NumeroProcesso: no
  // CodigoNbs, no second codes, no OutrasInformacoes, TpImunidade, InfAdicional or items.
  TNoXml e = TNFSeW_Sudoeste202::GerarServico();
  const TNFSe& n = NFSe();
  const TIBSCBSDPS& g = n.IBSCBS;
  Campo(*e, tcStr, "#32", "cNBS", 1, 9, 0, n.Servico.CodigoNBS);
  Campo(*e, tcStr, "#39", "CST", 3, 3, 0, dfe::CSTIBSCBSToStr(g.valores.trib.gIBSCBS.CST));
  Campo(*e, tcStr, "#39", "cClassTrib", 6, 6, 0, g.valores.trib.gIBSCBS.cClassTrib);
  Campo(*e, tcStr, "#39", "cIndOp", 1, 1, 0, g.cIndOp);
  return e;
}

// ---- Client ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceSudoeste202::TRUViNFSeXWebserviceSudoeste202(TRUViNFSeX& owner,
                                                                 TMetodo metodo,
                                                                 const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2, 0) {}

std::string TRUViNFSeXWebserviceSudoeste202::Pedido(const TOperacaoMembro& o,
                                                    const std::string& aCabecalho,
                                                    const std::string& aMSG) {
  const std::string op = std::string("def:") + o.op;
  return "<" + op + ">" + ElementoXml("Nfsecabecmsg", EscaparCarga(aCabecalho)) +
         ElementoXml("Nfsedadosmsg", EscaparCarga(aMSG)) + "</" + op + ">";
}

TListaTextos TRUViNFSeXWebserviceSudoeste202::Namespaces() {
  return {std::string("xmlns:def=\"") + kNsAxisSudoeste + "\""};
}

TListaTextos TRUViNFSeXWebserviceSudoeste202::Tags(const TOperacaoMembro& o) {
  return {std::string(o.op) + "Return", o.resposta};
}

std::string TRUViNFSeXWebserviceSudoeste202::TratarXmlRetornado(const std::string& aXML) {
  const std::string s =
      rtl::Trim(rtl::StringReplace(ConteudoDoElementoBody(aXML), "@@RETORNO", "",
                                   rtl::rfReplaceAll));
  return LimparResposta(s, lpEntidades | lpSemDeclaracao | lpEspacos | lpSemPrefixos);
}

// ---- Providers ---------------------------------------------------------------------------------

void TRUViNFSeProviderSudoeste202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().CancPreencherMotivo = true;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigurarVersaoSudoeste(*this, "2.02");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSudoeste202, TNFSeW_Sudoeste202, TNFSeR_Sudoeste202)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSudoeste202::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSudoeste202>(Owner(), metodo,
                                                           URLObrigatoria(metodo));
}

void TRUViNFSeProviderSudoeste202::LerMensagensRetorno(const dfe::TRUViXmlNode* e,
                                                       TNFSeWebserviceResponse& r,
                                                       const std::string& lista,
                                                       const std::string&) {
  using abrasf::Filho;
  using abrasf::Filhos;
  using abrasf::Texto;
  if (e == nullptr) return;
  const dfe::TRUViXmlNode* l = Filho(e, lista);
  if (l == nullptr) l = e;
  std::vector<dfe::TRUViXmlNode*> itens = Filhos(l, "Erro");
  // A list of several ABRASF messages keeps them all.
  if (itens.empty()) itens = Filhos(l, "MensagemRetorno");
  if (itens.empty()) itens.push_back(const_cast<dfe::TRUViXmlNode*>(l));
  const auto ou = [](const dfe::TRUViXmlNode* s, const char* a, const char* b) {
    const std::string t = Texto(s, a);
    return t.empty() ? Texto(s, b) : t;
  };
  for (const dfe::TRUViXmlNode* i : itens) {
    const std::string codigo = ou(i, "Codigo", "ErroID");
    const std::string mensagem = ou(i, "Mensagem", "ErroMensagem");
    const std::string correcao = ou(i, "Correcao", "ErroSolucao");
    if (codigo.empty() && mensagem.empty() && correcao.empty()) continue;
    abrasf::AdicionarErro(r, codigo, mensagem, correcao);
  }
}

void TRUViNFSeProviderSudoeste302::DefinirConfiguracao() {
  TRUViNFSeProviderSudoeste202::DefinirConfiguracao();
  ConfigurarVersaoSudoeste(*this, "3.02");
  ConfigSchemas().Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSudoeste302, TNFSeW_Sudoeste302, TNFSeR_Sudoeste302)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSudoeste302::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSudoeste302>(Owner(), metodo,
                                                           URLObrigatoria(metodo));
}

}  // namespace nfse
