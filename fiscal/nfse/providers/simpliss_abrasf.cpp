#include "fiscal/nfse/providers/simpliss_abrasf.h"

#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr int kMaxItensSimplISS = 999;

constexpr std::string_view kTextosRegimeSimplISS[] = {"",  "1", "2", "3",  "4",  "5", "6",
                                                      "7", "8", "9", "10", "11", "12"};
constexpr std::string_view kDescricoesRegimeSimplISS[] = {
    "",
    "1 - Microempresa municipal",
    "2 - Estimativa",
    "3 - Sociedade de profissionais",
    "4 - Cooperativa",
    "5 - Microempresário Individual (MEI)",
    "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)",
    "7 - Tributação por Faturamento (Variável)",
    "8 - Fixo",
    "9 - Isenção",
    "10 - Imune",
    "11 - Exigibilidade suspensa por decisão judicial",
    "12 - Exigibilidade suspensa por procedimento administrativo"};
constexpr TnfseRegimeEspecialTributacao kValoresRegimeSimplISS[] = {
    retNenhum,
    retMicroempresaMunicipal,
    retEstimativa,
    retSociedadeProfissionais,
    retCooperativa,
    retMicroempresarioIndividual,
    retMicroempresarioEmpresaPP,
    retTribFaturamentoVariavel,
    retFixo,
    retIsencao,
    retImune,
    retExigibSuspensaJudicial,
    retExigibSuspensaAdm};

// The regime table both versions share.
std::string RegimeSimplISSToStr(TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kTextosRegimeSimplISS, kValoresRegimeSimplISS);
}
TnfseRegimeEspecialTributacao StrToRegimeSimplISS(bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kTextosRegimeSimplISS, kValoresRegimeSimplISS);
}
std::string RegimeSimplISSDescricao(TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kDescricoesRegimeSimplISS, kValoresRegimeSimplISS);
}

// 1.00: the operation of each service and the ABRASF message root it re-roots.
struct TOperacaoSimplISS {
  TMetodo metodo;
  const char* raiz;
};
constexpr TOperacaoSimplISS kRaizesSimplISS[] = {
    {tmRecepcionar, "EnviarLoteRpsEnvio"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio"},
    {tmConsultarLote, "ConsultarLoteRpsEnvio"},
    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
    {tmConsultarNFSe, "ConsultarNfseEnvio"},
    {tmCancelarNFSe, "CancelarNfseEnvio"},
};

// The answer element of each is "<operation>Result".
constexpr TOperacaoMembro kOperacoesSimplISS[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "RecepcionarLoteRpsResult"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResult"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResult"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfsePorRpsResult"},
    {tmConsultarNFSe, "ConsultarNfse", "", "ConsultarNfseResult"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResult"},
};

constexpr TOperacaoMembro kOperacoesSimplISS203[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfseRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

std::string NsMensagemSimplISS(const std::string& host) {
  return host + "/Nfse/arquivos/nfse_3.xsd";
}
std::string NsServicoSimplISS(const std::string& host) { return host + "/Sistema.Ws.Nfse"; }

// The re-rooted message beside the login block inside "sis:<operation>".
class TClienteSimplISS : public TRUViNFSeXWebserviceMembro {
public:
  TClienteSimplISS(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string host)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesSimplISS, lpSemPrefixos),
        host_(std::move(host)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string&,
                     const std::string& aMSG) override {
    const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
    const std::string op = o.op;
    return "<sis:" + op + ">" + aMSG + "<sis:pParam><sis1:P1>" + EscaparValorXml(e.WSUser) +
           "</sis1:P1><sis1:P2>" +
           rtl::StringReplace(EscaparValorXml(e.WSSenha), "'", "&#39;", rtl::rfReplaceAll) +
           "</sis1:P2></sis:pParam></sis:" +
           op + ">";
  }
  std::string Acao(const TOperacaoMembro& o) override {
    return NsServicoSimplISS(host_) + "/INfseService/" + o.op;
  }
  TListaTextos Namespaces() override {
    const std::string servico = NsServicoSimplISS(host_);
    return {"xmlns:sis=\"" + servico + "\"", "xmlns:sis1=\"" + servico + ".Cn\"",
            "xmlns:nfse=\"" + NsMensagemSimplISS(host_) + "\""};
  }
  TListaTextos Tags(const TOperacaoMembro& o) override { return {o.resposta}; }

private:
  std::string host_;
};

class TClienteSimplISS203 : public TRUViNFSeXWebserviceMembro {
public:
  TClienteSimplISS203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesSimplISS203,
                                   lpEntidades | lpSemDeclaracao | lpEspacos | lpQuebras |
                                       lpSemPrefixos) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    return PedidoPadraoABRASF2("nfse", o.op, aCabecalho, aMSG);
  }
  std::string Acao(const TOperacaoMembro& o) override {
    return std::string(kABRASFServicoNamespace) + "/INfseService/" + o.op;
  }
  TListaTextos Namespaces() override {
    return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
  }
};

}  // namespace

// ---- Writers --------------------------------------------------------------------------------

void TNFSeW_SimplISS::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
  NrOcorrOutrasInformacoes = 0;
  NrOcorrInscEstTomador = 0;
  SetPrefixoPadrao("nfse");
}

TNosXml TNFSeW_SimplISS::GerarItensServico() {
  TNosXml itens;
  const auto& lista = NFSe().Servico.ItemServico;
  for (int i = 0; i < lista.Count(); ++i) {
    const TItemServicoCollectionItem& it = lista.Items(i);
    TNoXml e = CriarElemento("ItensServico");
    Campo(*e, dfe::tcStr, "#33", "Descricao", 1, 100, 1, it.Descricao, "Descrição do serviço");
    Campo(*e, dfe::tcDe2, "#34", "Quantidade", 1, 15, 1, it.Quantidade, "Quantidade");
    Campo(*e, dfe::tcDe2, "#35", "ValorUnitario", 1, 15, 1, it.ValorUnitario, "Valor Unitário");
    itens.push_back(std::move(e));
  }
  if (lista.Count() > kMaxItensSimplISS)
    RegistrarAlerta("#54", "ItensServico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxItensSimplISS));
  return itens;
}

void TNFSeW_SimplISS203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = Provider().GetConfigGeral().Params.TemParametro("Aliquota4Casas") ? dfe::tcDe4
                                                                                  : dfe::tcDe2;
  NrOcorrOutrasInformacoes_2 = 0;
  NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = NrOcorrOutrasRet = 1;
  NrOcorrValTotTrib = NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond = 1;
  NrOcorrCodigoPaisServico = 1;
  GerarIDRps = true;
}

void TNFSeR_SimplISS203::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerServico(no);
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr || !NFSe().OutrasInformacoes.empty()) return;
  std::string texto = Texto(s, "OutrasInformacoes");
  // The parser has already turned the escaped marks into "<br>".
  for (const char* br : {"&lt;br&gt;", "<br>"})
    texto = rtl::StringReplace(texto, br, "\r\n", rtl::rfReplaceAll);
  NFSe().OutrasInformacoes = ComQuebras(texto);
}

// ---- 1.00 -----------------------------------------------------------------------------------

void TRUViNFSeProviderSimplISS::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  g.UseCertificateHTTP = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerLogin = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.ElementosSecretos.push_back("P2");
  // The client refuses without the host; the configuration must not raise.
  DefinirTodosNameSpaces(NsMensagemSimplISS(NameSpaceDoINI(*this, false)));
  ConfigMsgDados().Prefixo = "nfse";
  ConfigMsgDados().PrefixoTS = "nfse";
  DefinirTodosSchemas("nfse_3.xsd");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSimplISS, TNFSeW_SimplISS, TNFSeR_SimplISS)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSimplISS::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TClienteSimplISS>(Owner(), metodo, url,
                                            NameSpaceObrigatorio(*this, false));
}

void TRUViNFSeProviderSimplISS::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASFv1::ValidarMensagem(r, metodo);
  if (r.Erros.Count() > 0) return;
  for (const TOperacaoSimplISS& o : kRaizesSimplISS) {
    if (o.metodo != metodo) continue;
    const std::string raiz = o.raiz;
    const std::string inicio = "<nfse:" + raiz + " xmlns:nfse=\"" +
                               EscaparValorXml(ConfigMsgDados().LoteRps.xmlns) + "\">";
    const std::string fim = "</nfse:" + raiz + ">";
    const std::size_t a = r.ArquivoEnvio.find(inicio);
    const std::size_t b =
        a == std::string::npos ? a : r.ArquivoEnvio.find(fim, a + inicio.size());
    if (b == std::string::npos) {
      abrasf::AdicionarErro(r, "X999", "Mensagem sem o elemento " + inicio + " esperado.", "");
      return;
    }
    r.ArquivoEnvio = "<sis:" + raiz + ">" +
                     r.ArquivoEnvio.substr(a + inicio.size(), b - a - inicio.size()) +
                     "</sis:" + raiz + ">";
    return;
  }
}

std::string TRUViNFSeProviderSimplISS::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return RegimeSimplISSToStr(t);
}

TnfseRegimeEspecialTributacao TRUViNFSeProviderSimplISS::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return StrToRegimeSimplISS(ok, s);
}

std::string TRUViNFSeProviderSimplISS::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  return RegimeSimplISSDescricao(t);
}

// ---- 2.03 -----------------------------------------------------------------------------------

void TRUViNFSeProviderSimplISS203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meLoteAssincrono;
  g.QuebradeLinha = "&#xD;&#xA;";
  g.ServicosDisponibilizados.EnviarLoteSincrono = false;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  ConfigMsgDados().GerarNSLoteRps = true;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSimplISS203, TNFSeW_SimplISS203, TNFSeR_SimplISS203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSimplISS203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TClienteSimplISS203>(Owner(), metodo, URLObrigatoria(metodo));
}

std::string TRUViNFSeProviderSimplISS203::PrepararRpsParaLote(const std::string& xml) {
  return xml;
}

void TRUViNFSeProviderSimplISS203::LerConfirmacaoCancelamento(const dfe::TRUViXmlNode* comp,
                                                              TNFSeWebserviceResponse& r) {
  const dfe::TRUViXmlNode* canc = abrasf::Filho(comp, "NfseCancelamento");
  if (canc == nullptr) return;
  r.DataCanc = abrasf::Data(abrasf::Filho(canc, "Confirmacao"), "DataHoraCancelamento",
                            FpFormatoDataHora);
  r.SucessoCanc = r.DataCanc > 0;
  r.DescSituacao.clear();
  if (r.SucessoCanc) r.DescSituacao = "Nota Cancelada";
}

std::string TRUViNFSeProviderSimplISS203::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return RegimeSimplISSToStr(t);
}

TnfseRegimeEspecialTributacao TRUViNFSeProviderSimplISS203::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return StrToRegimeSimplISS(ok, s);
}

std::string TRUViNFSeProviderSimplISS203::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  return RegimeSimplISSDescricao(t);
}

}  // namespace nfse
