#include "fiscal/nfse/providers/adm_abrasf.h"

#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// Request element (+ "Request"), answer tags.
constexpr TOperacaoMembro kOperacoesAdm[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfseRps", "ConsultarNfsePorRps",
     "ConsultarNfsePorRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", "ConsultarNfsePorFaixaResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

// The text with `bloco` put right before the first `marca`; unchanged without it.
std::string InserirAntesAdm(const std::string& texto, const std::string& marca,
                            const std::string& bloco) {
  const size_t p = texto.find(marca);
  return p == std::string::npos ? texto : texto.substr(0, p) + bloco + texto.substr(p);
}

TMetodo MetodoDoEnvioAdm(TmodoEnvio modo) {
  switch (modo) {
    case meLoteAssincrono: return tmRecepcionar;
    case meLoteSincrono: return tmRecepcionarSincrono;
    default: return tmGerar;
  }
}

}  // namespace

void TNFSeW_Adm201::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  TagTomador = "TomadorServico";
}

TRUViNFSeXWebserviceAdm201::TRUViNFSeXWebserviceAdm201(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesAdm, 0), nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceAdm201::Pedido(const TOperacaoMembro& o,
                                               const std::string& aCabecalho,
                                               const std::string& aMSG) {
  return PedidoCabecalhoDados("nfse:" + std::string(o.op) + "Request " + Namespace(),
                              "nfseCabecMsg", "nfseDadosMsg", aCabecalho, aMSG, cgEscapada);
}

std::string TRUViNFSeXWebserviceAdm201::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceAdm201::Namespaces() { return {}; }

TListaTextos TRUViNFSeXWebserviceAdm201::Tags(const TOperacaoMembro& o) {
  return {o.Acao() + "Result", o.resposta};
}

void TRUViNFSeProviderAdm201::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = meLoteAssincrono;
  TRUViNFSeXAutenticacao& au = ConfigGeral().Autenticacao;
  au.RequerLogin = au.RequerChaveAcesso = au.RequerChaveAutorizacao = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = "2.01";
  ConfigWebServices().VersaoAtrib = "1.00";
  DefinirTodosNameSpaces(NameSpaceDoINI(*this, true));
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  DefinirTodosSchemas("nfse_v201.xsd");
  ConfigGeral().ElementosSecretos = {"Key", "Auth"};
}

QV_NFSE_FABRICAS(TRUViNFSeProviderAdm201, TNFSeW_Adm201, TNFSeR_Adm201)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAdm201::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, true);
  return std::make_unique<TRUViNFSeXWebserviceAdm201>(Owner(), metodo, url,
                                                      NameSpaceObrigatorio(*this, false));
}

std::string TRUViNFSeProviderAdm201::BlocoCredenciais() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<Key>" + EscaparValorXml(e.WSChaveAcesso) + "</Key><Auth>" +
         EscaparValorXml(e.WSChaveAutoriz) + "</Auth><RequestId>" + EscaparValorXml(e.WSUser) +
         "</RequestId>";
}

bool TRUViNFSeProviderAdm201::CredenciaisInformadas(TNFSeWebserviceResponse& r) const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (e.WSUser.empty()) abrasf::AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
  else if (e.WSChaveAcesso.empty())
    abrasf::AdicionarErro(r, "X124", "Emitente.WSChaveAcesso não informada.");
  else if (e.WSChaveAutoriz.empty())
    abrasf::AdicionarErro(r, "X125", "Emitente.WSChaveAutoriz não informada.");
  else return true;
  return false;
}

void TRUViNFSeProviderAdm201::InserirBloco(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if (!CredenciaisInformadas(r)) return;
  const std::string bloco = BlocoCredenciais();
  switch (metodo) {
    case tmRecepcionar:
    case tmRecepcionarSincrono:
      r.ArquivoEnvio = InserirAntesAdm(r.ArquivoEnvio, "<QuantidadeRps>", bloco);
      r.ArquivoEnvio = InserirAntesAdm(r.ArquivoEnvio, "<ListaRps>", "<Resposta>1</Resposta>");
      break;
    case tmConsultarLote:
    case tmConsultarNFSePorRps:
    case tmConsultarNFSePorFaixa:
    case tmConsultarNFSeServicoPrestado:
    case tmConsultarNFSeServicoTomado:
      r.ArquivoEnvio = InserirAntesAdm(r.ArquivoEnvio, "</Prestador>", bloco);
      break;
    case tmCancelarNFSe:
      r.ArquivoEnvio = InserirAntesAdm(r.ArquivoEnvio, "<CodigoMunicipio>", bloco);
      break;
    default: break;
  }
}

void TRUViNFSeProviderAdm201::AssinarEmitir(TNFSeEmiteResponse& r) {
  const TMetodo m = MetodoDoEnvioAdm(r.ModoEnvio);
  if (m != tmGerar) InserirBloco(r, m);
  if (r.Erros.Count() == 0) TRUViNFSeProviderABRASFv2::AssinarEmitir(r);
}

#define QV_ADM_ASSINAR(Passo, Resposta, Metodo)                        \
  void TRUViNFSeProviderAdm201::Passo(Resposta& r) {                   \
    InserirBloco(r, Metodo);                                           \
    if (r.Erros.Count() == 0) TRUViNFSeProviderABRASFv2::Passo(r);     \
  }
QV_ADM_ASSINAR(AssinarConsultaLoteRps, TNFSeConsultaLoteRpsResponse, tmConsultarLote)
QV_ADM_ASSINAR(AssinarConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse, tmConsultarNFSePorRps)
QV_ADM_ASSINAR(AssinarConsultaNFSePorFaixa, TNFSeConsultaNFSeResponse, tmConsultarNFSePorFaixa)
QV_ADM_ASSINAR(AssinarConsultaNFSeServicoPrestado, TNFSeConsultaNFSeResponse,
               tmConsultarNFSeServicoPrestado)
QV_ADM_ASSINAR(AssinarConsultaNFSeServicoTomado, TNFSeConsultaNFSeResponse,
               tmConsultarNFSeServicoTomado)
QV_ADM_ASSINAR(AssinarCancelaNFSe, TNFSeCancelaNFSeResponse, tmCancelarNFSe)
#undef QV_ADM_ASSINAR

void TRUViNFSeProviderAdm201::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if ((metodo == tmGerar || metodo == tmSubstituirNFSe) && !CredenciaisInformadas(r)) return;
  const std::string enviado = r.ArquivoEnvio;
  std::string semBloco =
      rtl::StringReplace(enviado, BlocoCredenciais(), "", rtl::rfReplaceAll);
  semBloco = rtl::StringReplace(semBloco, "<Resposta>1</Resposta>", "", rtl::rfReplaceAll);
  r.ArquivoEnvio = semBloco;
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
  r.ArquivoEnvio = enviado;
}

}  // namespace nfse
