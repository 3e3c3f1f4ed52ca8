#include "fiscal/nfse/providers/tiplan_abrasf.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

namespace {

// Request element, action, answer element.
constexpr TOperacaoMembro kOpsTiplan[] = {
    {tmRecepcionar, "RecepcionarLoteRpsRequest", "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRpsRequest", "ConsultarSituacaoLoteRps",
     "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRpsRequest", "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRps",
     "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfseRequest", "ConsultarNfse", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfseRequest", "CancelarNfse", "CancelarNfseResposta"},
};

// The message escaped whole ("&" first) in inputXML.
class TClienteTiplan : public TRUViNFSeXWebserviceMembro {
public:
  TClienteTiplan(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string ns)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOpsTiplan, lpUTF8 | lpEntidades),
        ns_(std::move(ns)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string&,
                     const std::string& aMSG) override {
    return "<" + std::string(o.op) + " xmlns=\"" + ns_ + "\"><inputXML>" + EscaparCarga(aMSG) +
           "</inputXML></" + o.op + ">";
  }
  std::string Acao(const TOperacaoMembro& o) override { return ns_ + o.acao; }
  TListaTextos Namespaces() override { return {}; }

private:
  std::string ns_;
};

// The standard ABRASF 2 request on the service namespace with its trailing slash.
class TClienteTiplan203 : public TRUViNFSeXWebserviceMembro {
public:
  TClienteTiplan203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                   lpUTF8 | lpQuebras | lpEntidades) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    return PedidoPadraoABRASF2("nfse", o.op, aCabecalho, aMSG);
  }
  std::string Acao(const TOperacaoMembro& o) override {
    return std::string(kABRASFServicoNamespace) + "/" + o.op;
  }
  TListaTextos Namespaces() override {
    return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "/\""};
  }
};

}  // namespace

// ---- 1.00 ------------------------------------------------------------------------------------

void TNFSeW_Tiplan::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  FormatoItemListaServico = filsSemFormatacao;
}

void TRUViNFSeProviderTiplan::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderTiplan, TNFSeW_Tiplan, TNFSeR_Tiplan)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderTiplan::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TClienteTiplan>(Owner(), metodo, url, NameSpaceObrigatorio(*this, false));
}

// ---- 2.03 ------------------------------------------------------------------------------------

std::string TNFSeW_Tiplan203::ObterNameSpace() { return kABRASFv2Namespace; }

TNoXml TNFSeW_Tiplan203::GerarValores() {
  TNoXml e = TNFSeW_ABRASFv2::GerarValores();
  if (e == nullptr || e->Childrens().Count() == 0) return e;
  const TValores& v = NFSe().Servico.Valores;
  const TCST cst = v.tribFed.CST;
  if (cst == cstVazio || cst == cst00 || cst == cst08 || cst == cst09) return e;
  Campo(*e, tcStr, "#", "SituacaoTributariaPISCOFINS", 2, 2, 0, CSTToStr(cst));
  Campo(*e, tcDe2, "#15", "AliquotaPis", 1, 15, 0, v.AliquotaPis, "Alíquota");
  Campo(*e, tcDe2, "#15", "AliquotaCofins", 1, 15, 0, v.AliquotaCofins, "Alíquota");
  return e;
}

TNoXml TNFSeW_Tiplan203::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  if (!GerarTagServicos) return e;

  const std::string municipio = rtl::OnlyNumber(s.CodigoMunicipio);
  const std::string discriminacao = "Discriminação do Serviço";
  const std::string codigoMunicipio = "Código IBGE do município";
  const std::string codTribMun = "Codigo de tributação pelo ISSQN do municipio";
  Campo(*e, tcStr, "#20", "IssRetido", 1, 1, NrOcorrIssRetido,
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, tcStr, "#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 8, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 9, NrOcorrCodigoCNAE, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1,
        s.CodigoTributacaoMunicipio, codTribMun);
  Campo(*e, tcStr, "#32", "CodigoNbs", 1, 9, NrOcorrCodigoNBS, rtl::OnlyNumber(s.CodigoNBS));
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_1, s.Discriminacao,
                  discriminacao);
  Campo(*e, tcStr, "#33", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_1, municipio,
        codigoMunicipio);
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_2,
        s.CodigoTributacaoMunicipio, codTribMun);
  Campo(*e, tcStr, "#31", "CodigoServicoNacional", 1, 20, 0, s.CodigoServicoNacional);
  CampoComQuebras(*e, "#33", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_2, s.Discriminacao,
                  discriminacao);
  Campo(*e, tcStr, "#34", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_2, municipio,
        codigoMunicipio);
  Anexar(*e, GerarCodigoPaisServico());
  if (NrOcorrExigibilidadeISS >= 0)
    Campo(*e, tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS,
          NrOcorrExigibilidadeISS, rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
          "Indicador da Exigibilidade do ISS");
  CampoComQuebras(*e, "#9", "OutrasInformacoes", 0, 255, NrOcorrOutrasInformacoes_2,
                  n.OutrasInformacoes, "Outras Informações");
  Campo(*e, tcInt, "#37", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, tcStr, "#38", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso,
        "Número do Processo");
  Campo(*e, tcStr, "#39", "InfAdicional", 1, 255, NrOcorrInfAdicional, s.InfAdicional,
        "Informação Adicional");
  Anexar(*e, GerarIBSCBSTiplan());
  Anexar(*e, GerarListaItensServico());
  return e;
}

TNoXml TNFSeW_Tiplan203::GerarIBSCBSTiplan() {
  const TIBSCBSDPS& g = NFSe().IBSCBS;
  const TgIBSCBS& trib = g.valores.trib.gIBSCBS;
  if (g.dest.xNome.empty() && trib.cClassTrib.empty()) return nullptr;
  TNoXml e = CriarElemento("IBSCBS");
  Campo(*e, tcStr, "#", "OperacaoUsoConsumoPessoal", 1, 1, 1, dfe::IndicadorToStr(g.ConsumoPessoal));
  Campo(*e, tcStr, "#", "Operacao", 6, 6, 1, g.cIndOp);
  TNoXml valores = CriarElemento("ValoresTributos");
  Campo(*valores, tcStr, "#", "SituacaoTributaria", 3, 3, 1, dfe::CSTIBSCBSToStr(trib.CST));
  Campo(*valores, tcStr, "#", "ClassificacaoTributaria", 6, 6, 1, trib.cClassTrib);
  Anexar(*e, std::move(valores));
  return e;
}

void TRUViNFSeProviderTiplan203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.NumMaxRpsGerar = 3;
  g.QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderTiplan203, TNFSeW_Tiplan203, TNFSeR_Tiplan203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderTiplan203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TClienteTiplan203>(Owner(), metodo, URLObrigatoria(metodo));
}

}  // namespace nfse
