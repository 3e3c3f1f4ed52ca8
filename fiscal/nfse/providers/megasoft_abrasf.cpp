#include "fiscal/nfse/providers/megasoft_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesMegaSoft[] = {
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
};

class TClienteMegaSoft : public TRUViNFSeXWebserviceMembro {
public:
  TClienteMegaSoft(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string ns)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesMegaSoft,
                                   lpEntidades | lpSemDeclaracao | lpQuebras | lpEspacos),
        ns_(std::move(ns)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    const std::string el = "ws:" + std::string(o.op) + "Request";
    const auto carga = [&o](const std::string& t) {
      return o.metodo == tmGerar ? SecaoCDATA(t) : EscaparCarga(t);
    };
    return "<" + el + ">" + ElementoXml("nfseCabecMsg", carga(aCabecalho)) +
           ElementoXml("nfseDadosMsg", carga(aMSG)) + "</" + el + ">";
  }
  std::string Acao(const TOperacaoMembro& o) override { return ns_ + "/" + o.op; }
  TListaTextos Namespaces() override { return {"xmlns:ws=\"" + ns_ + "\""}; }

private:
  std::string ns_;
};

}  // namespace

void TNFSeW_MegaSoft200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoEmissao = FormatoCompetencia = dfe::tcDatHor;
  NrOcorrSerieRPS = NrOcorrTipoRPS = NrOcorrUFTomador = -1;
  NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
  NrOcorrValorIss = NrOcorrCompetencia = NrOcorrRegimeEspecialTributacao = -1;
  NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = -1;
  // The taker's Cep between Bairro and CodigoMunicipio only.
  NrOcorrCepTomador_2 = 0;
  NrOcorrCepTomador = -1;
  NrOcorrInfAdicional = 0;
}

TNoXml TNFSeW_MegaSoft200::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, dfe::tcStr, "#20", "IssRetido", 1, 1, 1,
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, dfe::tcInt, "#32", "Exigibilidade", 1, 7, 1,
        rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
        "Indicador da Exigibilidade do ISS");
  Campo(*e, dfe::tcStr, "#32", "NumeroNbs", 1, 12, 1, s.CodigoNBS,
        "Codigo da lista de Nomenclatura Brasileira de Serviços (NBS)");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, dfe::tcStr, "#39", "InfAdicional", 1, 255, 0, s.InfAdicional, "Informação Adicional");
  return e;
}

TNoXml TNFSeW_MegaSoft200::GerarContatoTomador() { return nullptr; }
TNoXml TNFSeW_MegaSoft200::GerarStatusRps() { return nullptr; }

void TRUViNFSeProviderMegaSoft200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.ImprimirOptanteSN = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = false;
  s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
  s.CancelarNfse = s.SubstituirNfse = false;
  s.EnviarUnitario = s.ConsultarRps = true;
  ConfigAssinar().RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "1.00";
  ConfigWebServices().VersaoAtrib = "1.00";
  // A missing namespace is refused when the client is made; the configuration never raises.
  const std::string ns = NameSpaceDoINI(*this, true);
  if (!ns.empty()) DefinirTodosNameSpaces(ns);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(ns);
  DefinirTodosSchemas("***");
  ConfigSchemas().GerarNFSe = "nfse_v01.xsd";
  ConfigSchemas().ConsultarNFSeRps = "nfse_v01.xsd";
}

void TRUViNFSeProviderMegaSoft200::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if (metodo == tmConsultarNFSePorRps) {
    std::string& a = r.ArquivoEnvio;
    const std::size_t ini = a.find("<Serie>");
    const std::size_t fim = ini == std::string::npos ? ini : a.find("</IdentificacaoRps>", ini);
    if (fim != std::string::npos) a.erase(ini, fim - ini);
  }
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderMegaSoft200, TNFSeW_MegaSoft200, TNFSeR_MegaSoft200)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderMegaSoft200::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, true);
  return std::make_unique<TClienteMegaSoft>(Owner(), metodo, url,
                                            NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
