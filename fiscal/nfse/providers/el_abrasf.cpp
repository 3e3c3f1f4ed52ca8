#include "fiscal/nfse/providers/el_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

void TNFSeW_EL204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCepTomador = 1;
  NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
}

// EL's order; ResponsavelRetencao only when the first item says someone other than the
// provider retains.
TNoXml TNFSeW_EL204::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, dfe::tcStr, "#20", "IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
        "Indicador de ISS Retido");
  if (s.ItemServico.Count() > 0 && s.ItemServico.Items(0).ResponsavelRetencao != rtPrestador &&
      s.ItemServico.Items(0).ResponsavelRetencao != rtNenhum)
    Campo(*e, dfe::tcStr, "#21", "ResponsavelRetencao", 1, 1, 0,
          p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
          "Indicador de Responsável pela Retenção");
  Campo(*e, dfe::tcStr, "#29", "ItemListaServico", 1, 8, 1,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, dfe::tcStr, "#30", "CodigoCnae", 1, 9, 0, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, dfe::tcStr, "#31", "CodigoServicoNacional", 1, 20, 0, s.CodigoServicoNacional);
  Campo(*e, dfe::tcStr, "#32", "CodigoNbs", 1, 9, 0, s.CodigoNBS);
  CampoComQuebras(*e, "#33", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, dfe::tcStr, "#34", "CodigoMunicipio", 7, 7, 1, s.CodigoMunicipio,
        "Código IBGE do município");
  Anexar(*e, GerarCodigoPaisServico());
  Campo(*e, dfe::tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, 1,
        rtl::StrToIntDef(p.ExigibilidadeISSToStr(s.ExigibilidadeISS), 0),
        "Indicador da Exigibilidade do ISS");
  Campo(*e, dfe::tcStr, "#39", "IdentifNaoExigibilidade", 1, 4, 0, s.IdentifNaoExigibilidade);
  Campo(*e, dfe::tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, dfe::tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso,
        "Número do Processo");
  return e;
}

TRUViNFSeXWebserviceEL204::TRUViNFSeXWebserviceEL204(TRUViNFSeX& owner, TMetodo metodo,
                                                     const std::string& url)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpEntidades | lpSemDeclaracao) {}

std::string TRUViNFSeXWebserviceEL204::Pedido(const TOperacaoMembro& o,
                                              const std::string& aCabecalho,
                                              const std::string& aMSG) {
  const std::string op = std::string("nfse:") + o.op;
  return "<" + op + ">" +
         PedidoCabecalhoDados(op + "Request", "nfseCabecMsg", "nfseDadosMsg", aCabecalho, aMSG,
                              cgCDATA) +
         "</" + op + ">";
}

std::string TRUViNFSeXWebserviceEL204::Acao(const TOperacaoMembro& o) {
  return std::string(kABRASFServicoNamespace) + "/" + o.op;
}

TListaTextos TRUViNFSeXWebserviceEL204::Namespaces() {
  return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
}

void TRUViNFSeProviderEL204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigAssinar().Rps = ConfigAssinar().LoteRps = true;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(ConfigMsgDados().XmlRps.xmlns);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderEL204, TNFSeW_EL204, TNFSeR_EL204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderEL204::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceEL204>(Owner(), metodo, URLObrigatoria(metodo));
}

}  // namespace nfse
