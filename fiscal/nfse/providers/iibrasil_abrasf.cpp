#include "fiscal/nfse/providers/iibrasil_abrasf.h"

#include "fiscal/core/ws_textos.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr int kMaximoQuartosiiBrasil = 999;

// The root of the messages that carry Integridade; "" for the others.
std::string RaizComIntegridade(TMetodo metodo) {
  switch (metodo) {
    case tmGerar: return "GerarNfseEnvio";
    case tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case tmCancelarNFSe: return "CancelarNfseEnvio";
    case tmSubstituirNFSe: return "SubstituirNfseEnvio";
    default: return "";
  }
}

// The standard ABRASF 2 wrapper; the range query is answered as ConsultarNfsePorFaixaResposta.
class TClienteiiBrasil : public TRUViNFSeXWebserviceMembro {
public:
  TClienteiiBrasil(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2, 0) {}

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
  TListaTextos Tags(const TOperacaoMembro& o) override {
    if (o.metodo == tmConsultarNFSePorFaixa) return {"outputXML", "ConsultarNfsePorFaixaResposta"};
    return TRUViNFSeXWebserviceMembro::Tags(o);
  }

  // A text answer (no "<" or ">") is one message of empty code under root "a", which every
  // answer step takes whole.
  std::string TratarXmlRetornado(const std::string& aXML) override {
    const std::string texto = RemoverDeclaracaoXML(aXML);
    if (!texto.empty() &&
        (texto.find('<') == std::string::npos || texto.find('>') == std::string::npos))
      return ListaMensagemDaPagina(texto);
    std::string s = DecodificarEntidadesRespostas(ConteudoDoElementoBody(aXML));
    s = RemoverDeclaracaoXML(dfe::RemoverCDATA(s));
    return dfe::RemoverEspacosEntreTags(dfe::NormalizarQuebrasLinha(s));
  }
};

// InformacoesNfse of a single note's or an RPS query's answer: the number, series,
// verification code and link of the response; X202 without it.
template <class R>
void LerInformacoesNfseiiBrasil(TRUViNFSeProvideriiBrasil204& p, R& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    p.LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TRUViXmlNode* info = abrasf::Filho(&raiz, "InformacoesNfse");
    if (info == nullptr)
      return abrasf::AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    r.NumeroNota = abrasf::Texto(info, "NumeroNfse");
    r.SerieNota = abrasf::Texto(info, "SerieNfse");
    r.CodigoVerificacao = abrasf::Texto(info, "CodigoVerificacao");
    r.Link = rtl::DecodeBase64(abrasf::Texto(info, "LinkNfse"));
  });
}

}  // namespace

// ---- Writer and reader ---------------------------------------------------------------------

void TNFSeW_iiBrasil204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  TagTomador = "TomadorServico";
  NrOcorrAtualizaTomador = NrOcorrTomadorExterior = 1;
  NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
  NrOcorrRegimeEspecialTributacao = NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = -1;
  NrOcorrExigibilidadeISS = NrOcorrMunIncid = NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
}

void TNFSeW_iiBrasil204::DefinirIDRps() {
  TNFSe& n = NFSe();
  n.InfID.ID = "Rps" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

TNoXml TNFSeW_iiBrasil204::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, dfe::tcStr, "#20", "IssRetido", 1, 1, 1,
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, dfe::tcStr, "#21", "ResponsavelRetencao", 1, 1, 0,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, dfe::tcStr, "#29", "ItemListaServico", 1, 8, 1,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, dfe::tcStr, "#30", "CodigoCnae", 1, 9, 0, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoNacional", 1, 20, 1,
        s.CodigoTributacaoNacional, "Codigo de tributação Nacional");
  Campo(*e, dfe::tcStr, "#32", "CodigoNbs", 1, 9, 0, s.CodigoNBS,
        "Codigo da lista de Nomenclatura Brasileira de Serviços (NBS)");
  CampoComQuebras(*e, "#33", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Anexar(*e, GerarCodigoPaisServico());
  Campo(*e, dfe::tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, dfe::tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso,
        "Número do Processo");
  return e;
}

// The CBS and IBS values of the RPS's IBS/CBS data, their rates those of the NFS-e, as
// stored (not normalised).
TNoXml TNFSeW_iiBrasil204::GerarValores() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  Campo(*e, dfe::tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  Campo(*e, dfe::tcDe2, "#14", "ValorDeducoes", 1, 15, 0, v.ValorDeducoes,
        "Valor das deduções para ISSQN");
  Campo(*e, dfe::tcDe2, "#15", "ValorPis", 1, 15, 0, v.ValorPis, "Valor do PIS");
  Campo(*e, dfe::tcDe2, "#16", "ValorCofins", 1, 15, 0, v.ValorCofins, "Valor do COFINS");
  Campo(*e, dfe::tcDe2, "#17", "ValorInss", 1, 15, 0, v.ValorInss, "Valor do INSS");
  Campo(*e, dfe::tcDe2, "#18", "ValorIr", 1, 15, 0, v.ValorIr, "Valor do IR");
  Campo(*e, dfe::tcDe2, "#19", "ValorCsll", 1, 15, 0, v.ValorCsll, "Valor do CSLL");
  Campo(*e, dfe::tcDe2, "#19", "ValorCbs", 1, 15, 0, n.IBSCBS.valores.Cbs);
  Campo(*e, dfe::tcDe2, "#19", "ValorIbs", 1, 15, 0, n.IBSCBS.valores.IbsMunicipal);
  Campo(*e, dfe::tcDe2, "#23", "OutrasRetencoes", 1, 15, 0, v.OutrasRetencoes,
        "Valor de Outras Retenções");
  Campo(*e, dfe::tcDe2, "#23", "ValTotTributos", 1, 15, 0, v.ValorTotalTributos);
  Campo(*e, dfe::tcDe2, "#21", "ValorIss", 1, 15, 0, v.ValorIss, "Valor do Imposto sobre Serviço");
  Campo(*e, FormatoAliq, "#25", "Aliquota", 1, 5, 0, NormatizarAliquota(v.Aliquota, DivAliq100),
        "Alíquota");
  Campo(*e, FormatoAliq, "#25", "AliquotaCbs", 1, 5, 0, n.infNFSe.IBSCBS.valores.fed.pCBS,
        "Alíquota");
  Campo(*e, FormatoAliq, "#25", "AliquotaIbs", 1, 5, 0, n.infNFSe.IBSCBS.valores.mun.pIBSMun,
        "Alíquota");
  Campo(*e, dfe::tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0, v.DescontoIncondicionado,
        "Valor Desconto Incondicionado");
  Campo(*e, dfe::tcDe2, "#28", "DescontoCondicionado", 1, 15, 0, v.DescontoCondicionado,
        "Valor Desconto Condicionado");
  return e;
}

TNoXml TNFSeW_iiBrasil204::GerarQuartos() {
  if (NFSe().Quartos.Count() == 0) return nullptr;
  TNoXml e = CriarElemento("Quartos");
  Anexar(*e, GerarQuarto());
  return e;
}

TNosXml TNFSeW_iiBrasil204::GerarQuarto() {
  const TQuartoCollection& quartos = NFSe().Quartos;
  TNosXml nos;
  for (int i = 0; i < quartos.Count(); ++i) {
    const TQuartoCollectionItem& q = quartos[i];
    TNoXml e = CriarElemento("Quarto");
    Campo(*e, dfe::tcInt, "#1", "CodigoInternoQuarto", 1, 9, 1, q.CodigoInternoQuarto,
          "Codigo Interno do Quarto");
    Campo(*e, dfe::tcInt, "#2", "QtdHospedes", 1, 9, 1, q.QtdHospedes, "Quantidade de Hospedes");
    Campo(*e, dfe::tcDat, "#3", "CheckIn", 10, 10, 1, q.CheckIn, "Chechin");
    Campo(*e, dfe::tcInt, "#3", "QtdDiaria", 1, 9, 1, q.QtdDiarias, "Quantidade de Diarias");
    Campo(*e, dfe::tcDe2, "#3", "ValorDiaria", 1, 15, 1, q.ValorDiaria, "Valor da Diaria");
    nos.push_back(std::move(e));
  }
  if (quartos.Count() > kMaximoQuartosiiBrasil)
    RegistrarAlerta("#54", "Quarto", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoQuartosiiBrasil));
  return nos;
}

void TNFSeR_iiBrasil204::LerIniQuartos(const rtl::TMemIniFile& ini) {
  ini::LerQuartos(ini, NFSe());
}

// ---- Provider ------------------------------------------------------------------------------

void TRUViNFSeProvideriiBrasil204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.CancPreencherSerieNfse = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  // After the versions, which the header carries.
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProvideriiBrasil204, TNFSeW_iiBrasil204, TNFSeR_iiBrasil204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProvideriiBrasil204::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TClienteiiBrasil>(Owner(), metodo, URLObrigatoria(metodo));
}

// Nothing is signed, so the digest covers the message as sent; whatever followed the root's
// first end tag is dropped.
void TRUViNFSeProvideriiBrasil204::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  const std::string raiz = RaizComIntegridade(metodo);
  const std::string fim = "</" + raiz + ">";
  const std::size_t pos = raiz.empty() ? std::string::npos : r.ArquivoEnvio.find(fim);
  if (pos != std::string::npos) {
    const std::string h = Owner().GerarIntegridade(dfe::ws::ConteudoElemento(r.ArquivoEnvio, raiz));
    r.ArquivoEnvio = r.ArquivoEnvio.substr(0, pos) + "<Integridade>" + h + "</Integridade>" + fim;
  }
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
}

void TRUViNFSeProvideriiBrasil204::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ModoEnvio != meUnitario) return TRUViNFSeProviderABRASFv2::TratarRetornoEmitir(r);
  LerInformacoesNfseiiBrasil(*this, r);
}

void TRUViNFSeProvideriiBrasil204::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  LerInformacoesNfseiiBrasil(*this, r);
}

}  // namespace nfse
