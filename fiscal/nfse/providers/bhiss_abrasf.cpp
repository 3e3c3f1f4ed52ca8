#include "fiscal/nfse/providers/bhiss_abrasf.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesBHISS[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfsePorFaixa", "ConsultarNfse", "ConsultarNfseFaixaResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
};

}  // namespace

void TNFSeW_BHISS::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  NrOcorrCodigoPaisTomador = -1;
  FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
}

std::string TNFSeR_BHISS::NormatizarXml(const std::string& xml) {
  return rtl::StringReplace(TNFSeR_ABRASFv1::NormatizarXml(xml), "&>", " ", rtl::rfReplaceAll);
}

TRUViNFSeXWebserviceBHISS::TRUViNFSeXWebserviceBHISS(TRUViNFSeX& owner, TMetodo metodo,
                                                     const std::string& url,
                                                     const std::string& nameSpace)
    : TRUViNFSeXWebserviceCDATA(owner, metodo, url, kOperacoesBHISS,
                                lpUTF8 | lpQuebras | lpEntidades | lpSemDeclaracao, "ws",
                                nameSpace) {}

void TRUViNFSeProviderBHISS::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.NumMaxRpsGerar = 3;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.LoteGerarNFSe = true;
  DefinirTodosNameSpaces(kABRASFv2Namespace);
  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarNFSe.DocElemento = "ConsultarNfseFaixaEnvio";
  m.GerarNFSe.InfElemento = "LoteRps";
  m.GerarNFSe.DocElemento = "GerarNfseEnvio";
  m.DadosCabecalho = MontarCabecalho("");
  ConfigWebServices().AtribVerLote = "versao";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderBHISS, TNFSeW_BHISS, TNFSeR_BHISS)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderBHISS::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceBHISS>(Owner(), metodo, url,
                                                     NameSpaceObrigatorio(*this, false));
}

void TRUViNFSeProviderBHISS::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (r.ModoEnvio != meUnitario) return TRUViNFSeProviderABRASFv1::PrepararEmitir(r);
  const int n = Owner().NotasFiscais().Count();
  if (n < 1) abrasf::AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    abrasf::AdicionarErro(r, "X003",
                          "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                              " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string lista = ListaRps(ConfigAssinar().RpsGerarNFSe, "");
  const std::string ns = m.GerarNFSe.xmlns.empty() ? "" : " xmlns=\"" + m.GerarNFSe.xmlns + "\"";
  const TConfigWebServices& ws = ConfigWebServices();
  const std::string versao =
      ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  const std::string id = ConfigAssinar().IncluirURI
                             ? " " + ConfigGeral().Identificador + "=\"Lote_" +
                                   EscaparValorXml(r.NumeroLote) + "\""
                             : "";
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<GerarNfseEnvio" + ns + "><LoteRps" + (m.GerarNSLoteRps ? ns : "") + id +
                   versao + ">" + ElementoXml("NumeroLote", EscaparValorXml(r.NumeroLote)) +
                   ElementoXml("Cnpj", rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ))) +
                   ElementoXml("InscricaoMunicipal", rtl::OnlyAlphaNum(e.InscMun)) +
                   ElementoXml("QuantidadeRps", std::to_string(n)) +
                   ElementoXml("ListaRps", lista) + "</LoteRps></GerarNfseEnvio>";
}

void TRUViNFSeProviderBHISS::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ModoEnvio != meUnitario) return TRUViNFSeProviderABRASFv1::TratarRetornoEmitir(r);
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    r.Data = abrasf::Data(&raiz, "DataRecebimento", FpFormatoDataRecebimento);
    r.Protocolo = abrasf::Texto(&raiz, "Protocolo");
    r.CodigoVerificacao = abrasf::Texto(&raiz, "CodigoVerificacao");
    const dfe::TRUViXmlNode* lista = abrasf::Filho(&raiz, "ListaNfse");
    if (lista == nullptr)
      return abrasf::AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    const std::vector<dfe::TRUViXmlNode*> comps = abrasf::Filhos(lista, "CompNfse");
    if (comps.empty()) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const dfe::TRUViXmlNode* comp : comps) {
      const dfe::TRUViXmlNode& inf = CaminhoObrigatorio(comp, {"Nfse", "InfNfse"});
      const std::string rps = abrasf::Texto(abrasf::Filho(&inf, "IdentificacaoRps"), "Numero");
      CarregarESalvar(rps.empty() ? nullptr : Owner().NotasFiscais().FindByRps(rps), *comp);
    }
    r.Sucesso = r.Erros.Count() == 0;
  });
}

void TRUViNFSeProviderBHISS::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.tpConsulta != tcPorNumero && i.tpConsulta != tcPorFaixa)
    return abrasf::AdicionarErro(r, "X001", "Serviço não implementado pelo Provedor.");
  if (i.NumeroIniNFSe.empty())
    return abrasf::AdicionarErro(r, "X105", "Número Inicial da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  const std::string final =
      i.NumeroFinNFSe.empty()
          ? ""
          : ElementoXml("NumeroNfseFinal", rtl::OnlyNumber(i.NumeroFinNFSe));
  const std::string faixa =
      ElementoXml("Faixa", ElementoXml("NumeroNfseInicial", rtl::OnlyNumber(i.NumeroIniNFSe)) +
                               final);
  const TConfigMsgDados& m = ConfigMsgDados();
  std::string ns;
  std::string prefixo;
  if (!m.ConsultarNFSe.xmlns.empty()) {
    if (!m.Prefixo.empty()) {
      ns = " xmlns:" + m.Prefixo + "=\"" + m.ConsultarNFSe.xmlns + "\"";
      prefixo = m.Prefixo + ":";
    } else {
      ns = " xmlns=\"" + m.ConsultarNFSe.xmlns + "\"";
    }
  }
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<" + prefixo + "ConsultarNfseFaixaEnvio" + ns + ">" +
                   ElementoXml("Prestador",
                               ElementoXml("Cnpj", rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ))) +
                                   ElementoXml("InscricaoMunicipal", rtl::OnlyNumber(e.InscMun))) +
                   faixa + ElementoXml("Pagina", std::to_string(i.Pagina)) + "</" + prefixo +
                   "ConsultarNfseFaixaEnvio>";
}

}  // namespace nfse
