#include "fiscal/nfse/providers/finteliss_abrasf.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// The 2.04 contract names the batch answer after its operation.
constexpr TOperacaoMembro kOpsFintel204[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "RecepcionarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

// `ns` the vendor's web-service namespace (2.00 contract); empty for the ABRASF contract.
class TClientefintelISS : public TRUViNFSeXWebserviceMembro {
public:
  TClientefintelISS(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string ns)
      : TRUViNFSeXWebserviceMembro(
            owner, metodo, url,
            ns.empty() ? std::span<const TOperacaoMembro>(kOpsFintel204)
                       : std::span<const TOperacaoMembro>(kOperacoesFaixaABRASF2),
            lpEntidades | lpSemDeclaracao),
        ns_(std::move(ns)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    const std::string op = o.op;
    if (ns_.empty())
      return "<nfse:" + op + ">" + ElementoXml("nfseCabecMsg", EscaparCarga(aCabecalho)) +
             ElementoXml("nfseDadosMsg", EscaparCarga(aMSG)) + "</nfse:" + op + ">";
    return "<web:" + op + ">" + ElementoXml("web:cabecalho", EscaparCarga(aCabecalho)) +
           ElementoXml("web:xml", EscaparCarga(aMSG)) + "</web:" + op + ">";
  }
  std::string Acao(const TOperacaoMembro& o) override {
    return (ns_.empty() ? std::string(kABRASFServicoNamespace) : ns_) + "/" + o.op;
  }
  TListaTextos Namespaces() override {
    if (ns_.empty()) return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
    return {"xmlns:web=\"" + ns_ + "\""};
  }
  TListaTextos Tags(const TOperacaoMembro& o) override {
    if (ns_.empty()) return {"outputXML", o.resposta};
    return {std::string(o.op) + "Result", o.resposta};
  }
  std::string TratarXmlRetornado(const std::string& aXML) override {
    return rtl::StringReplace(TRUViNFSeXWebserviceMembro::TratarXmlRetornado(aXML),
                              " xsi:nil=\"true\"", "", rtl::rfReplaceAll);
  }

private:
  std::string ns_;
};

void ConfigurarfintelISS(TRUViNFSeProviderABRASFv2& p, const char* versao, const char* xsd) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  p.ConfigWebServices().VersaoDados = versao;
  p.ConfigWebServices().VersaoAtrib = versao;
  p.ConfigWebServices().AtribVerLote = "versao";
  p.DefinirTodosSchemas(xsd);
}

// The 2.02 service data that every item repeats.
void DetalharServico(TRUViNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.DetalharServico = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
}

}  // namespace

// ---- Writers --------------------------------------------------------------------------------

void TNFSeW_fintelISS200::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrAliquota = NrOcorrCodigoPaisServico = 1;
  NrOcorrDataPagamento = 0;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
}

TNoXml TNFSeW_fintelISS200::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  if (RpsTemIBSCBS(NFSe().IBSCBS)) Anexar(*e, GerarIBSCBS(NFSe().IBSCBS));
  return e;
}

void TNFSeW_fintelISS202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrAliquota = NrOcorrCodigoPaisServico = 1;
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
  NrOcorrValorCsll = NrOcorrValorIss = 1;
  NrOcorrOutrasInformacoes = 0;
  FormatoEmissao = FormatoCompetencia = dfe::tcDatHor;
  TagTomador = "TomadorServico";
  GerarIDDeclaracao = false;
  GerarIDRps = true;
}

void TNFSeW_fintelISS202::DefinirIDRps() {
  TNFSe& n = NFSe();
  n.InfID.ID = "rps" + n.IdentificacaoRps.Numero + n.IdentificacaoRps.Serie;
}

TNoXml TNFSeW_fintelISS202::GerarServico() { return nullptr; }

TNoXml TNFSeW_fintelISS202::GerarListaServicos() {
  TNoXml e = CriarElemento("ListaServicos");
  for (const TItemServicoCollectionItem& item : NFSe().Servico.ItemServico)
    Anexar(*e, GerarServicosDaLista(item));
  return e;
}

TNoXml TNFSeW_fintelISS202::GerarServicosDaLista(const TItemServicoCollectionItem& item) {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  TNoXml v = CriarElemento("Valores");
  Campo(*v, dfe::tcDe2, "#13", "ValorServicos", 1, 15, 1, item.ValorTotal, "Valor do Serviço");
  Campo(*v, dfe::tcDe2, "#14", "ValorDeducoes", 1, 15, 1, item.ValorDeducoes,
        "Valor das deduções para ISSQN");
  Campo(*v, dfe::tcDe2, "#21", "ValorIss", 1, 15, 1, item.ValorISS,
        "Valor do Imposto sobre Serviço");
  Campo(*v, FormatoAliq, "#25", "Aliquota", 1, 5, 1, item.Aliquota, "Alíquota");
  Campo(*v, dfe::tcDe2, "#13", "BaseCalculo", 1, 15, 1, item.BaseCalculo);
  Anexar(*e, std::move(v));
  Campo(*e, dfe::tcStr, "#20", "IssRetido", 1, 1, NrOcorrIssRetido,
        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido");
  Campo(*e, dfe::tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
        s.ItemListaServico, "Código do Item da Lista Prestação de Serviços");
  Campo(*e, dfe::tcStr, "#30", "CodigoCnae", 1, 7, NrOcorrCodigoCNAE,
        rtl::OnlyNumber(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_1, item.Descricao,
                  "Discriminação do Serviço");
  Campo(*e, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, dfe::tcInt, "#34", "CodigoPais", 4, 4, NrOcorrCodigoPaisServico, s.CodigoPais,
        "Código do País");
  Campo(*e, dfe::tcInt, "#35", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS,
        NrOcorrExigibilidadeISS, rtl::StrToIntDef(p.ExigibilidadeISSToStr(s.ExigibilidadeISS), 0),
        "Indicador da Exigibilidade do ISS");
  Campo(*e, dfe::tcInt, "#36", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid,
        s.MunicipioIncidencia, "Municipio de Incidencia");
  Campo(*e, dfe::tcStr, "#37", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso,
        "Número do Processo");
  return e;
}

TNoXml TNFSeW_fintelISS202::GerarValoresServico() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("ValoresServico");
  Campo(*e, dfe::tcDe2, "#15", "ValorPis", 1, 15, NrOcorrValorPis, v.ValorPis, "Valor do PIS");
  Campo(*e, dfe::tcDe2, "#16", "ValorCofins", 1, 15, NrOcorrValorCofins, v.ValorCofins,
        "Valor do COFINS");
  Campo(*e, dfe::tcDe2, "#17", "ValorInss", 1, 15, NrOcorrValorInss, v.ValorInss,
        "Valor do INSS");
  Campo(*e, dfe::tcDe2, "#18", "ValorIr", 1, 15, NrOcorrValorIr, v.ValorIr, "Valor do IR");
  Campo(*e, dfe::tcDe2, "#19", "ValorCsll", 1, 15, NrOcorrValorCsll, v.ValorCsll,
        "Valor do CSLL");
  Campo(*e, dfe::tcDe2, "#21", "ValorIss", 1, 15, NrOcorrValorIss, v.ValorIss,
        "Valor do Imposto sobre Serviço");
  Campo(*e, dfe::tcDe2, "#13", "ValorLiquidoNfse", 1, 15, 1, v.ValorLiquidoNfse,
        "Valor Liquido da NFS-e");
  Campo(*e, dfe::tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  return e;
}

void TNFSeW_fintelISS204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoEmissao = FormatoCompetencia = dfe::tcDat;
  TagTomador = "TomadorServico";
  GerarIDDeclaracao = true;
  GerarIDRps = false;
}

void TNFSeR_fintelISS202::LerIniItens(const rtl::TMemIniFile& ini) {
  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Itens" + rtl::IntToStrZero(i, 3));
    const std::string descricao = s.S("Descricao", "FIM");
    if (descricao == "FIM") break;
    TItemServicoCollectionItem& it = NFSe().Servico.ItemServico.New();
    it.Descricao = Trocar(descricao, "\r\n", QuebradeLinha);
    it.ValorTotal = s.N("ValorTotal");
    it.ValorDeducoes = s.N("ValorDeducoes");
    it.ValorISS = s.N("ValorISS");
    it.Aliquota = s.N("Aliquota");
    it.BaseCalculo = s.N("BaseCalculo");
  }
}

// ---- Providers ------------------------------------------------------------------------------

void TRUViNFSeProviderfintelISS200::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigurarfintelISS(*this, "2.02", "nfseV202.xsd");
  ConfigAssinar().Rps = true;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

std::string TRUViNFSeProviderfintelISS200::GetSchemaPath() {
  return rtl::IncludeTrailingPathDelimiter(
      rtl::IncludeTrailingPathDelimiter(TRUViNFSeProviderABRASFv2::GetSchemaPath()) +
      ConfigGeral().CodIBGE);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderfintelISS200, TNFSeW_fintelISS200, TNFSeR_ABRASFv2)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderfintelISS200::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TClientefintelISS>(Owner(), metodo, url,
                                             NameSpaceObrigatorio(*this, false));
}

// The messages in the services INI's production message namespace, which the header carries.
void TRUViNFSeProviderfintelISS202::DefinirConfiguracao() {
  TRUViNFSeProviderfintelISS200::DefinirConfiguracao();
  // The signer digests the declaration, which carries no Id here, while the reference would
  // name the inner Rps: such a signature never verifies, so the single RPS goes unsigned.
  ConfigAssinar().Rps = ConfigAssinar().RpsGerarNFSe = false;
  ConfigWebServices().AtribVerLote.clear();
  const std::string ns = ConfigWebServices().Producao.XMLNameSpace;
  if (!ns.empty()) DefinirTodosNameSpaces(ns);
  DetalharServico(*this);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(ns);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderfintelISS202, TNFSeW_fintelISS202, TNFSeR_fintelISS202)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderfintelISS202::CriarClienteWebService(
    TMetodo metodo) {
  if (ConfigWebServices().Producao.XMLNameSpace.empty())
    throw ERUViNFSeException(
        "Namespace das mensagens do provedor não informado: chave ProXMLNameSpace do INI de "
        "serviços");
  return TRUViNFSeProviderfintelISS200::CriarClienteWebService(metodo);
}

void TRUViNFSeProviderfintelISS204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigurarfintelISS(*this, "2.04", "nfseV204.xsd");
  ConfigAssinar().Rps = false;
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  DetalharServico(*this);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderfintelISS204, TNFSeW_fintelISS204, TNFSeR_ABRASFv2)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderfintelISS204::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TClientefintelISS>(Owner(), metodo, url, "");
}

}  // namespace nfse
