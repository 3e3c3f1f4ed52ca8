#include "fiscal/nfse/providers/speedgov_abrasf.h"

#include <cctype>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/abrasf/abrasf_internal.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

namespace {

// The empty default namespace the vendor's inner groups carry.
constexpr const char* kSemNamespace = " xmlns=\"\"";

constexpr std::string_view kTextosRegimeSpeedGov[] = {"0", "1", "2", "3", "4", "5", "6"};
constexpr TnfseRegimeEspecialTributacao kValoresRegimeSpeedGov[] = {
    retNenhum,      retMicroempresaMunicipal,     retEstimativa,
    retSociedadeProfissionais, retCooperativa, retMicroempresarioIndividual,
    retMicroempresarioEmpresaPP};

constexpr TOperacaoMembro kOpsSpeedGov[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "RecepcionarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfse", "", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
};

class TClienteSpeedGov : public TRUViNFSeXWebserviceMembro {
public:
  TClienteSpeedGov(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOpsSpeedGov,
                                   lpEntidades | lpSemDeclaracao | lpSemPrefixos) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    return PedidoCabecalhoDados(std::string("nfse:") + o.op, "header", "parameters", aCabecalho,
                                aMSG, cgCDATA);
  }
  std::string Acao(const TOperacaoMembro&) override { return ""; }
  TListaTextos Namespaces() override {
    return {"xmlns:nfse=\"" + std::string(kABRASFv1Namespace) + "\""};
  }
  TListaTextos Tags(const TOperacaoMembro& o) override { return {"return", o.resposta}; }
};

bool Preenchido(const std::string& s) { return !rtl::Trim(s).empty(); }

// Either spelling of a child: the vendor's answers capitalise what its requests do not.
const dfe::TRUViXmlNode* FilhoDeUmNome(const dfe::TRUViXmlNode* no, const std::string& nome) {
  const dfe::TRUViXmlNode* f = abrasf::Filho(no, nome);
  if (f != nullptr || nome.empty()) return f;
  std::string outro = nome;
  const unsigned char c = static_cast<unsigned char>(outro[0]);
  outro[0] = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
  return abrasf::Filho(no, outro);
}

std::string TextoDeUmNome(const dfe::TRUViXmlNode* no, const std::string& nome) {
  const dfe::TRUViXmlNode* f = FilhoDeUmNome(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

}  // namespace

// ---- Writer -----------------------------------------------------------------------------------

void TNFSeW_SpeedGov::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  FormatoItemListaServico = filsNaoSeAplica;
}

TNoXml TNFSeW_SpeedGov::GerarInfRps() {
  TNoXml e = TNFSeW_ABRASFv1::GerarInfRps();
  const TNFSe& n = NFSe();
  const TDadosdaPessoa& d = n.IBSCBS.dest;
  if (Preenchido(n.cLocEmi)) Anexar(*e, GerarDadosDPS());
  if (Preenchido(d.CNPJCPF) || Preenchido(d.xNome) || Preenchido(d.ender.DescricaoMunicipio) ||
      Preenchido(d.xPais))
    Anexar(*e, GerarDestinatario());
  if (Preenchido(n.IBSCBS.cIndOp)) Anexar(*e, GerarControleIBSCBS());
  if (Preenchido(n.infNFSe.IBSCBS.xLocalidadeIncid) || n.infNFSe.IBSCBS.cLocalidadeIncid > 0)
    Anexar(*e, GerarIBSCBS());
  if (n.Competencia > 0) Campo(*e, tcDat, "#", "DataCompetencia", 1, 10, 0, n.Competencia);
  return e;
}

TNoXml TNFSeW_SpeedGov::GerarDadosDPS() {
  const TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("DadosDPS");
  const std::string emissao =
      n.DataEmissao > 0 ? rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", n.DataEmissao) +
                              dfe::FusoHorarioDaUF(TimeZoneConf, n.Prestador.Endereco.UF,
                                                   n.DataEmissao)
                        : std::string();
  const bool simplesMunicipal =
      (n.OptanteSN == osnOptanteMEI || n.OptanteSN == osnOptanteMEEPP) &&
      n.RegimeApuracaoSN == raFederaisMunicipalpeloSN;
  const TValores& v = n.Servico.Valores;
  Campo(*e, tcStr, "#", "TpEmit", 1, 1, 0, tpEmitToStr(n.tpEmit));
  Campo(*e, tcStr, "#", "TpAmb", 1, 1, 0,
        p.GetConfigGeral().Ambiente == dfe::taProducao ? "1" : "2");
  Campo(*e, tcStr, "#", "DhEmi", 25, 25, 0, emissao, "Data de emissão");
  Campo(*e, tcStr, "#", "VerAplic", 1, 20, 0, n.verAplic);
  Campo(*e, tcStr, "#", "CLocEmi", 7, 7, 0, n.cLocEmi);
  Campo(*e, tcStr, "#", "CLocPrestacao", 7, 7, 0, n.Servico.CodigoMunicipio);
  Campo(*e, tcStr, "#", "CTribNac", 6, 6, 0, n.Servico.CodigoServicoNacional);
  Campo(*e, tcStr, "#", "TribIssqn", 1, 1, 0, tribISSQNToStr(v.tribMun.tribISSQN));
  Campo(*e, tcStr, "#", "TpRetIssqn", 2, 2, 0, tpRetISSQNToStr(v.tribMun.tpRetISSQN));
  Campo(*e, tcStr, "#", "OpSimpNac", 1, 1, 0, OptanteSNToStr(n.OptanteSN),
        "Indicador do Optante pelo Simples Nacional");
  Campo(*e, tcStr, "#", "RegEspTrib", 1, 10, 0,
        simplesMunicipal ? std::string("0")
                         : p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  if (n.OptanteSN == osnOptanteMEEPP)
    Campo(*e, tcStr, "#", "RegApTribSN", 1, 1, 0, RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
  Campo(*e, tcStr, "#", "serie", 1, 5, 0, n.IdentificacaoRps.Serie);
  Campo(*e, tcStr, "#", "nDPS", 1, 15, 0, n.IdentificacaoRps.Numero);
  Campo(*e, tcDat, "#", "dCompet", 10, 10, 0, n.Competencia);
  return e;
}

TNoXml TNFSeW_SpeedGov::GerarDestinatario() {
  const TNFSe& n = NFSe();
  const TDadosdaPessoa& d = n.IBSCBS.dest;
  if (d.xNome.empty()) return nullptr;
  TNoXml e = CriarElemento("Destinatario");
  if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty())
    Campo(*e, tcStr, "#", "CnpjCpf", 11, 14, 0, d.CNPJCPF);
  Campo(*e, tcStr, "#", "Nome", 1, 300, 1, d.xNome);
  if (!d.ender.DescricaoMunicipio.empty() || !d.xPais.empty()) {
    Campo(*e, tcStr, "#", "Logradouro", 1, 255, 1, d.ender.xLgr);
    Campo(*e, tcStr, "#", "Numero", 1, 60, 1, d.ender.nro);
    Campo(*e, tcStr, "#", "Complemento", 1, 156, 0, d.ender.xCpl);
    Campo(*e, tcStr, "#", "Bairro", 1, 60, 1, d.ender.xBairro);
    Campo(*e, tcStr, "#", "Cidade", 1, 60, 1, d.ender.DescricaoMunicipio);
    Campo(*e, tcStr, "#", "UF", 1, 60, 1, d.ender.UF);
    Campo(*e, tcStr, "#", "CEP", 1, 60, 1, d.ender.endNac.CEP);
    Campo(*e, tcStr, "#", "CodMunicipio", 1, 60, 1, rtl::IntToStr(d.ender.endNac.cMun));
    Campo(*e, tcStr, "#", "CodPais", 1, 60, 1, rtl::IntToStr(d.ender.endExt.cPais));
  }
  Campo(*e, tcStr, "#", "Email", 1, 80, 0, d.email);
  Campo(*e, tcStr, "#", "Telefone", 6, 20, 0, d.fone);
  return e;
}

TNoXml TNFSeW_SpeedGov::GerarControleIBSCBS() {
  const TIBSCBSDPS& g = NFSe().IBSCBS;
  const TgIBSCBS& t = g.valores.trib.gIBSCBS;
  TNoXml e = CriarElemento("ControleIBSCBS");
  Campo(*e, tcStr, "#", "finNFSe", 1, 1, 1, finNFSeToStr(g.finNFSe));
  Campo(*e, tcStr, "#", "indFinal", 1, 1, 1, indFinalToStr(g.indFinal));
  Campo(*e, tcStr, "#", "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(g.tpOper));
  Campo(*e, tcStr, "#", "tpEnteGov", 1, 1, 0, dfe::TpEnteGovToStr(g.tpEnteGov));
  Campo(*e, tcStr, "#", "indDest", 1, 1, NrOcorrindDest, indDestToStr(g.indDest));
  Campo(*e, tcStr, "#", "cIndOp", 6, 6, 1, g.cIndOp);
  Campo(*e, tcStr, "#", "CST", 6, 6, 0, dfe::CSTIBSCBSToStr(t.CST));
  Campo(*e, tcStr, "#", "cClassTrib", 6, 6, 0, t.cClassTrib);
  return e;
}

TNoXml TNFSeW_SpeedGov::GerarIBSCBS() {
  const TNFSe& n = NFSe();
  const Tvalorestrib& v = n.IBSCBS.valores;
  const TgDif& dif = v.trib.gIBSCBS.gDif;
  const TIBSCBSNfse& i = n.infNFSe.IBSCBS;
  const TgIBS& ibs = i.totCIBS.gIBS;
  const TgCBS& cbs = i.totCIBS.gCBS;
  TNoXml e = CriarElemento("IBSCBS");
  const auto valor = [&](const char* tag, double x, int max = 15, const char* descricao = "") {
    Campo(*e, tcDe2, "#", tag, 1, max, 0, x, descricao);
  };
  valor("IBSCBSBaseCalculo", i.valores.vBC, 15, "Valor da Base de Cálculo do ISSQN");
  valor("IBSUFAliquota", v.IbsEstadual, 5);
  valor("IBSMunAliquota", v.IbsMunicipal, 5);
  valor("CBSAliquota", v.Cbs, 5);
  valor("IBSUFValor", v.ValorIbsEstadual);
  valor("IBSMunValor", v.ValorIbsMunicipal);
  valor("CBSValor", v.ValorCbs);
  valor("IBSUFPercReducao", i.valores.uf.pRedAliqUF);
  valor("IBSMunPercReducao", i.valores.mun.pRedAliqMun);
  valor("CBSPercReducao", i.valores.fed.pRedAliqCBS);
  valor("IBSUFAliquotaEfetiva", i.valores.uf.pAliqEfetUF);
  valor("IBSMunAliquotaEfetiva", i.valores.mun.pAliqEfetMun);
  valor("CBSAliquotaEfetiva", i.valores.fed.pAliqEfetCBS);
  valor("IBSUFPercDiferimento", dif.pDifUF);
  valor("IBSMunPercDiferimento", dif.pDifMun);
  valor("CBSPercDiferimento", dif.pDifCBS);
  valor("IBSUFValorDiferido", ibs.gIBSUFTot.vDifUF);
  valor("IBSMunValorDiferido", ibs.gIBSMunTot.vDifMun);
  valor("CBSValorDiferido", cbs.vDifCBS);
  valor("IBSCreditoPresumidoAliq", ibs.gIBSCredPres.pCredPresIBS);
  valor("IBSCreditoPresumidoValor", ibs.gIBSCredPres.vCredPresIBS);
  valor("CBSCreditoPresumidoAliq", cbs.gCBSCredPres.pCredPresCBS);
  valor("CBSCreditoPresumidoValor", cbs.gCBSCredPres.vCredPresCBS);
  valor("IBSValorTotal", v.ValorIbsEstadual + v.ValorIbsMunicipal);
  valor("ValorTotalComTributos", n.Servico.Valores.ValorTotalNotaFiscal);
  Campo(*e, tcStr, "#", "LocalidadeIncidenciaCod", 1, 7, 0, rtl::IntToStr(i.cLocalidadeIncid));
  Campo(*e, tcStr, "#", "LocalidadeIncidenciaNome", 1, 100, 0, i.xLocalidadeIncid);
  valor("PercRedutorCompraGov", i.pRedutor);
  return e;
}

TNoXml TNFSeW_SpeedGov::GerarServico() {
  // The ABRASF 1 group (its item code unformatted by the options), then the NBS code, the
  // description and the contributor's code.
  TNoXml e = TNFSeW_ABRASFv1::GerarServico();
  const TDadosServico& s = NFSe().Servico;
  Campo(*e, tcStr, "#", "cNBS", 1, 9, 0, s.CodigoNBS);
  Campo(*e, tcStr, "#", "xDescServ", 1, 2000, 0, s.Descricao);
  Campo(*e, tcStr, "#", "cIntContrib", 1, 2000, 0, s.CodigoInterContr);
  return e;
}

TNoXml TNFSeW_SpeedGov::GerarValores() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  const auto valor = [&](const char* tag, int ocorrencia, double x, const char* descricao) {
    Campo(*e, tcDe2, "#", tag, 1, 15, ocorrencia, x, descricao);
  };
  valor("ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
  valor("ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes, "Valor das deduções para ISSQN");
  valor("ValorTotalRecebido", NrOcorrValorTotalRecebido, v.ValorTotalRecebido,
        "Valor Total Recebido");
  valor("ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS");
  valor("ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS");
  valor("ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS");
  valor("ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR");
  valor("ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL");
  Campo(*e, tcStr, "#", "IssRetido", 1, 1, 1, Provider().SituacaoTributariaToStr(v.IssRetido),
        "Indicador de ISS Retido");
  valor("ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço");
  valor("ValorIssRetido", NrOcorrValorISSRetido_1, v.ValorIssRetido, "Valor Liquido da NFS-e");
  valor("OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes, "Valor de Outras Retenções");
  valor("BaseCalculo", NrOcorrBaseCalc, v.BaseCalculo, "Valor da Base de Cálculo do ISSQN");
  Campo(*e, FormatoAliq, "#", "Aliquota", 1, 5, NrOcorrAliquota,
        NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota");
  valor("ValorLiquidoNfse", NrOcorrValLiq, v.ValorLiquidoNfse, "Valor Liquido da NFS-e");
  valor("ValorIssRetido", NrOcorrValorISSRetido_2, v.ValorIssRetido, "");
  valor("DescontoCondicionado", NrOcorrDescCond, v.DescontoCondicionado,
        "Valor Desconto Condicionado");
  valor("DescontoIncondicionado", NrOcorrDescIncond, v.DescontoIncondicionado,
        "Valor Desconto Incondicionado");
  if (v.CSTPis != cstPisVazio || v.AliquotaPis > 0 || v.AliquotaCofins > 0) {
    Campo(*e, tcStr, "#", "CSTPisCofins", 2, 2, 0, CSTToStr(v.tribFed.CST));
    const double base =
        v.BaseCalculoPisCofins > 0 && v.BaseCalculoPisCofins != v.BaseCalculo
            ? v.BaseCalculoPisCofins
            : v.BaseCalculo;
    Campo(*e, tcDe2, "#", "BaseCalculoPisCofins", 1, 15, 0, base);
    Campo(*e, tcInt, "#", "TipoRetencaoPisCofins", 1, 1, 0, static_cast<int>(v.tpRetPisCofins));
    Campo(*e, tcDe4, "#", "AliqPis", 1, 5, 0, v.AliquotaPis);
    Campo(*e, tcDe4, "#", "AliqCofins", 1, 5, 0, v.AliquotaCofins);
  }
  const Tvalorestrib& t = n.IBSCBS.valores;
  Campo(*e, tcDe2, "#", "pTotTribFed", 1, 15, 0, t.ValorCbs);
  Campo(*e, tcDe2, "#", "pTotTribEst", 1, 15, 0, t.ValorIbsEstadual);
  Campo(*e, tcDe2, "#", "pTotTribMun", 1, 15, 0, t.ValorIbsMunicipal);
  return e;
}

// ---- Reader -----------------------------------------------------------------------------------

void TNFSeR_SpeedGov::LerInfNfse(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerInfNfse(no);
  LerGruposReforma(Filho(no, "InfNfse"));
}

bool TNFSeR_SpeedGov::LerXmlRps(const dfe::TRUViXmlNode& raiz) {
  const bool lido = TNFSeR_ABRASFv1::LerXmlRps(raiz);
  const dfe::TRUViXmlNode* inf = Filho(&raiz, "InfRps");
  LerGruposReforma(inf != nullptr ? inf : &raiz);
  return lido;
}

void TNFSeR_SpeedGov::LerGruposReforma(const dfe::TRUViXmlNode* inf) {
  if (inf == nullptr) return;
  if (const auto* d = Filho(inf, "DadosDPS")) LerDadosDPS(d);
  if (const auto* d = Filho(inf, "Destinatario")) LerDestinatario(d);
  if (const auto* c = Filho(inf, "ControleIBSCBS")) LerControleIBSCBS(c);
  if (const auto* g = Filho(inf, "IBSCBS")) LerIBSCBS(g);
}

void TNFSeR_SpeedGov::LerDadosDPS(const dfe::TRUViXmlNode* no) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  bool ok = false;
  n.tpEmit = StrTotpEmit(ok, Texto(no, "TpEmit"));
  if (!Texto(no, "DhEmi").empty()) n.DataEmissaoRps = DataHora(no, "DhEmi", tcDatHor);
  n.verAplic = Texto(no, "VerAplic");
  n.cLocEmi = Texto(no, "CLocEmi");
  const std::string local = Texto(no, "CLocPrestacao");
  if (!local.empty()) n.Servico.CodigoMunicipio = local;
  n.Servico.CodigoServicoNacional = Texto(no, "CTribNac");
  v.tribMun.tribISSQN = StrTotribISSQN(ok, Texto(no, "TribIssqn"));
  v.tribMun.tpRetISSQN = StrTotpRetISSQN(ok, Texto(no, "TpRetIssqn"));
  n.OptanteSN = StrToOptanteSN(ok, Texto(no, "OpSimpNac"));
  if (n.OptanteSN == osnOptanteMEEPP)
    n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, Texto(no, "RegApTribSN"));
  // The "0" a Simples Nacional note with municipal ISS carries stands for no regime: the one
  // of InfRps stays.
  const bool simplesMunicipal =
      (n.OptanteSN == osnOptanteMEI || n.OptanteSN == osnOptanteMEEPP) &&
      n.RegimeApuracaoSN == raFederaisMunicipalpeloSN;
  if (!simplesMunicipal)
    n.RegimeEspecialTributacao =
        Provider().StrToRegimeEspecialTributacao(ok, Texto(no, "RegEspTrib"));
  const std::string serie = Texto(no, "serie");
  if (!serie.empty()) n.IdentificacaoRps.Serie = serie;
  const std::string numero = Texto(no, "nDPS");
  if (!numero.empty()) n.IdentificacaoRps.Numero = numero;
  const rtl::TDateTime competencia = DataHora(no, "dCompet", tcDat);
  if (competencia > 0) n.Competencia = competencia;
}

void TNFSeR_SpeedGov::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerServico(no);
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  TDadosServico& sv = NFSe().Servico;
  sv.CodigoNBS = Texto(s, "cNBS");
  sv.Descricao = Texto(s, "xDescServ");
  sv.CodigoInterContr = Texto(s, "cIntContrib");
}

void TNFSeR_SpeedGov::LerValores(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerValores(no);
  const dfe::TRUViXmlNode* x = Filho(no, "Valores");
  if (x == nullptr) return;
  TValores& v = NFSe().Servico.Valores;
  const std::string cst = Texto(x, "CSTPisCofins");
  if (cst.empty()) return;
  bool ok = false;
  v.tribFed.CST = StrToCST(ok, cst);
  v.CSTPis = StrToCSTPisNFSe(ok, cst);
  v.BaseCalculoPisCofins = Decimal(x, "BaseCalculoPisCofins", tcDe2);
  const int retencao = Inteiro(x, "TipoRetencaoPisCofins");
  if (retencao >= 0 && retencao <= static_cast<int>(trVazio))
    v.tpRetPisCofins = static_cast<TtpRetPisCofins>(retencao);
  v.AliquotaPis = Decimal(x, "AliqPis", tcDe4);
  v.AliquotaCofins = Decimal(x, "AliqCofins", tcDe4);
}

void TNFSeR_SpeedGov::LerDestinatario(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  TDadosdaPessoa& d = NFSe().IBSCBS.dest;
  d.CNPJCPF = Texto(no, "CnpjCpf");
  d.xNome = Texto(no, "Nome");
  d.ender.xLgr = Texto(no, "Logradouro");
  d.ender.nro = Texto(no, "Numero");
  d.ender.xCpl = Texto(no, "Complemento");
  d.ender.xBairro = Texto(no, "Bairro");
  d.ender.DescricaoMunicipio = Texto(no, "Cidade");
  d.ender.UF = Texto(no, "UF");
  d.ender.endNac.CEP = Texto(no, "CEP");
  d.ender.endNac.cMun = Inteiro(no, "CodMunicipio");
  d.ender.endExt.cPais = Inteiro(no, "CodPais");
  d.email = Texto(no, "Email");
  d.fone = Texto(no, "Telefone");
}

void TNFSeR_SpeedGov::LerControleIBSCBS(const dfe::TRUViXmlNode* no) {
  TIBSCBSDPS& g = NFSe().IBSCBS;
  TgIBSCBS& t = g.valores.trib.gIBSCBS;
  g.finNFSe = StrTofinNFSe(TextoDeUmNome(no, "FinNFSe"));
  g.indFinal = StrToindFinal(TextoDeUmNome(no, "IndFinal"));
  // Absent optional codes keep their defaults; a code present must be one of its list.
  if (const std::string s = TextoDeUmNome(no, "TpOper"); !s.empty())
    g.tpOper = StrTotpOperGovNFSe(s);
  if (const std::string s = TextoDeUmNome(no, "TpEnteGov"); !s.empty())
    g.tpEnteGov = dfe::StrToTpEnteGov(s);
  if (const std::string s = TextoDeUmNome(no, "IndDest"); !s.empty()) g.indDest = StrToindDest(s);
  g.cIndOp = TextoDeUmNome(no, "CIndOp");
  if (const std::string s = TextoDeUmNome(no, "CST"); !s.empty()) t.CST = dfe::StrToCSTIBSCBS(s);
  t.cClassTrib = TextoDeUmNome(no, "cClassTrib");
}

void TNFSeR_SpeedGov::LerIBSCBS(const dfe::TRUViXmlNode* no) {
  TNFSe& n = NFSe();
  Tvalorestrib& v = n.IBSCBS.valores;
  TgDif& dif = v.trib.gIBSCBS.gDif;
  TIBSCBSNfse& i = n.infNFSe.IBSCBS;
  TgIBS& ibs = i.totCIBS.gIBS;
  TgCBS& cbs = i.totCIBS.gCBS;
  const auto valor = [&](const char* tag) { return Decimal(no, tag, tcDe2); };
  i.valores.vBC = valor("IBSCBSBaseCalculo");
  v.IbsEstadual = valor("IBSUFAliquota");
  v.IbsMunicipal = valor("IBSMunAliquota");
  v.Cbs = valor("CBSAliquota");
  v.ValorIbsEstadual = valor("IBSUFValor");
  v.ValorIbsMunicipal = valor("IBSMunValor");
  v.ValorCbs = valor("CBSValor");
  i.valores.uf.pRedAliqUF = valor("IBSUFPercReducao");
  i.valores.mun.pRedAliqMun = valor("IBSMunPercReducao");
  i.valores.fed.pRedAliqCBS = valor("CBSPercReducao");
  i.valores.uf.pAliqEfetUF = valor("IBSUFAliquotaEfetiva");
  i.valores.mun.pAliqEfetMun = valor("IBSMunAliquotaEfetiva");
  i.valores.fed.pAliqEfetCBS = valor("CBSAliquotaEfetiva");
  dif.pDifUF = valor("IBSUFPercDiferimento");
  dif.pDifMun = valor("IBSMunPercDiferimento");
  dif.pDifCBS = valor("CBSPercDiferimento");
  ibs.gIBSUFTot.vDifUF = valor("IBSUFValorDiferido");
  ibs.gIBSMunTot.vDifMun = valor("IBSMunValorDiferido");
  cbs.vDifCBS = valor("CBSValorDiferido");
  ibs.gIBSCredPres.pCredPresIBS = valor("IBSCreditoPresumidoAliq");
  ibs.gIBSCredPres.vCredPresIBS = valor("IBSCreditoPresumidoValor");
  cbs.gCBSCredPres.pCredPresCBS = valor("CBSCreditoPresumidoAliq");
  cbs.gCBSCredPres.vCredPresCBS = valor("CBSCreditoPresumidoValor");
  n.Servico.Valores.ValorTotalNotaFiscal = valor("ValorTotalComTributos");
  i.cLocalidadeIncid = Inteiro(no, "LocalidadeIncidenciaCod");
  i.xLocalidadeIncid = Texto(no, "LocalidadeIncidenciaNome");
  i.pRedutor = valor("PercRedutorCompraGov");
}

void TNFSeR_SpeedGov::LerIniIdentificacaoNFSe(const rtl::TMemIniFile& ini) {
  TNFSeR_ABRASFv1::LerIniIdentificacaoNFSe(ini);
  TNFSe& n = NFSe();
  n.cLocEmi = ini.ReadString("IdentificacaoNFSe", "cLocEmi", "");
  n.verAplic = ini.ReadString("IdentificacaoNFSe", "verAplic", "");
}

void TNFSeR_SpeedGov::LerIniValores(const rtl::TMemIniFile& ini) {
  TNFSeR_ABRASFv1::LerIniValores(ini);
  const std::string s = "Valores";
  if (!ini.SectionExists(s)) return;
  TValores& v = NFSe().Servico.Valores;
  bool ok = false;
  v.BaseCalculoPisCofins = ini.ReadFloat(s, "BaseCalculoPisCofins", 0);
  v.CSTPis = StrToCSTPisNFSe(ok, ini.ReadString(s, "CSTPis", ""));
  v.tpRetPisCofins = StrTotpRetPisCofins(ok, ini.ReadString(s, "tpRetPisCofins", ""));
  v.tribMun.tribISSQN = StrTotribISSQN(ok, ini.ReadString(s, "tribISSQN", ""));
}

void TNFSeR_SpeedGov::LerIniIBSCBSValores(const rtl::TMemIniFile& ini, Tvalorestrib& valores) {
  LerIniValoresReforma(ini, valores);
  TNFSeR_ABRASFv1::LerIniIBSCBSValores(ini, valores);
}

// ---- Provider ---------------------------------------------------------------------------------

std::string TRUViNFSeProviderSpeedGov::NameSpaceSpeedGov(const std::string& caminho) {
  std::string base = NameSpaceDoINI(*this, false);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + caminho;
}

void TRUViNFSeProviderSpeedGov::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Particularidades.AtendeReformaTributaria = true;

  TConfigMsgDados& m = ConfigMsgDados();
  m.GerarNSLoteRps = true;
  m.LoteRps.xmlns = NameSpaceSpeedGov("/enviar_lote_rps_envio_v1.xsd");
  m.ConsultarSituacao.xmlns = NameSpaceSpeedGov("/consultar_situacao_lote_rps_envio_v1.xsd");
  m.ConsultarLote.xmlns = NameSpaceSpeedGov("/consultar_lote_rps_envio_v1.xsd");
  m.ConsultarNFSeRps.xmlns = NameSpaceSpeedGov("/consultar_nfse_rps_envio_v1.xsd");
  m.ConsultarNFSe.xmlns = NameSpaceSpeedGov("/consultar_nfse_envio_v1.xsd");
  m.CancelarNFSe.xmlns = NameSpaceSpeedGov("/cancelar_nfse_envio_v1.xsd");
  m.DadosCabecalho = "<cabecalho xmlns=\"" + NameSpaceSpeedGov("/cabecalho_v1.xsd") +
                     "\" versao=\"1\"><versaoDados" + kSemNamespace +
                     ">1</versaoDados></cabecalho>";

  DefinirTodosSchemas("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Validar = true;
  s.Recepcionar = "enviar_lote_rps_envio_v1.xsd";
  s.ConsultarSituacao = "consultar_situacao_lote_rps_envio_v1.xsd";
  s.ConsultarLote = "consultar_lote_rps_envio_v1.xsd";
  s.ConsultarNFSeRps = "consultar_nfse_rps_envio_v1.xsd";
  s.ConsultarNFSe = "consultar_nfse_envio_v1.xsd";
  s.CancelarNFSe = "cancelar_nfse_envio_v1.xsd";

  TConfigAssinar& a = ConfigAssinar();
  a.Rps = false;
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderSpeedGov, TNFSeW_SpeedGov, TNFSeR_SpeedGov)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSpeedGov::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  NameSpaceObrigatorio(*this, false);
  return std::make_unique<TClienteSpeedGov>(Owner(), metodo, url);
}

void TRUViNFSeProviderSpeedGov::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                    TNFSeParamsResponse& p) {
  p.NameSpace2 = kSemNamespace;
  TRUViNFSeProviderABRASFv1::GerarMsgDadosEmitir(r, p);
}

std::string TRUViNFSeProviderSpeedGov::MensagemProtocolo(const std::string& raiz,
                                                         const std::string& protocolo,
                                                         const TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  return "<" + p1 + raiz + p.NameSpace + " xmlns:tipos=\"" + NameSpaceSpeedGov("/tipos_v1.xsd") +
         "\"><" + p1 + "Prestador" + kSemNamespace + ">" + PrestadorCnpj(p.Prefixo2) + "</" + p1 +
         "Prestador><" + p1 + "Protocolo" + kSemNamespace + ">" + EscaparValorXml(protocolo) +
         "</" + p1 + "Protocolo></" + p1 + raiz + ">";
}

void TRUViNFSeProviderSpeedGov::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& r,
                                                              TNFSeParamsResponse& p) {
  r.ArquivoEnvio = MensagemProtocolo("ConsultarSituacaoLoteRpsEnvio", r.Protocolo, p);
}

void TRUViNFSeProviderSpeedGov::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                             TNFSeParamsResponse& p) {
  r.ArquivoEnvio = MensagemProtocolo("ConsultarLoteRpsEnvio", r.Protocolo, p);
}

void TRUViNFSeProviderSpeedGov::GerarMsgDadosConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const std::string raiz = p1 + p.TagEnvio;
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + "><" + p1 + "IdentificacaoRps" + kSemNamespace +
                   ">" + ElementoXml(p2 + "Numero", EscaparValorXml(r.NumeroRps)) +
                   ElementoXml(p2 + "Serie", EscaparValorXml(r.SerieRps)) +
                   ElementoXml(p2 + "Tipo", EscaparValorXml(r.TipoRps)) + "</" + p1 +
                   "IdentificacaoRps><" + p1 + "Prestador" + kSemNamespace + ">" +
                   PrestadorCnpj(p2) + "</" + p1 + "Prestador></" + raiz + ">";
}

void TRUViNFSeProviderSpeedGov::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  switch (i.tpConsulta) {
    case tcPorFaixa: r.Metodo = tmConsultarNFSePorFaixa; break;
    case tcServicoPrestado: r.Metodo = tmConsultarNFSeServicoPrestado; break;
    case tcServicoTomado: r.Metodo = tmConsultarNFSeServicoTomado; break;
    case tcPorChave: r.Metodo = tmConsultarNFSePorChave; break;
    default: r.Metodo = tmConsultarNFSe; break;
  }
  if (i.tpConsulta != tcPorNumero && i.tpConsulta != tcPorPeriodo)
    return abrasf::AdicionarErro(r, "X001", abrasf::kNaoImplementado);

  const TDocElement& d = ConfigMsgDados().ConsultarNFSe;
  const TNamespacesMensagem ns = RegraNamespaces(ConfigMsgDados(), d, d.xmlns);
  TNFSeParamsResponse p;
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace + " xmlns:tipos=\"" + NameSpaceSpeedGov("/tipos_v1.xsd") + "\"";
  p.NameSpace2 = kSemNamespace;
  const std::string e = p.NameSpace2;
  const auto grupo = [&](const std::string& tag, const std::string& conteudo) {
    return "<" + tag + e + ">" + conteudo + "</" + tag + ">";
  };
  const auto documento = [&](const std::string& cnpj, const std::string& im) {
    return ElementoXml("CpfCnpj", MontarTagCpfCnpj(cnpj, "")) + MontarTagInscricaoMunicipal(im, "");
  };
  const std::string numero = rtl::OnlyNumber(i.NumeroIniNFSe);
  if (!numero.empty()) p.Xml += grupo("NumeroNfse", numero);
  if (i.DataInicial > 0 && i.DataFinal > 0)
    p.Xml += grupo("PeriodoEmissao",
                   ElementoXml("DataInicial", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                       ElementoXml("DataFinal", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)));
  if (!i.CNPJTomador.empty()) p.Xml += grupo("Tomador", documento(i.CNPJTomador, i.IMTomador));
  if (!i.CNPJInter.empty()) {
    // The intermediary's name as given, not reduced to digits.
    const std::string razao = rtl::Trim(i.RazaoInter);
    p.Xml += grupo("IntermediarioServico",
                   (razao.empty() ? "" : ElementoXml("RazaoSocial", EscaparValorXml(razao))) +
                       documento(i.CNPJInter, i.IMInter));
  }
  p.TagEnvio = d.DocElemento;
  GerarMsgDadosConsultaNFSe(r, p);
}

void TRUViNFSeProviderSpeedGov::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r,
                                                          TNFSeParamsResponse& p) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<" + p.TagEnvio + p.NameSpace + "><Prestador" + p.NameSpace2 + "><Cnpj>" +
                   rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ)) + "</Cnpj>" +
                   MontarTagInscricaoMunicipal(e.InscMun, "") + "</Prestador>" + p.Xml + "</" +
                   p.TagEnvio + ">";
}

void TRUViNFSeProviderSpeedGov::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                         TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string ident =
      ElementoXml(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + PrestadorCnpj(p2) +
      ElementoXml(p2 + "CodigoMunicipio", EscaparValorXml(ConfigGeral().CodIBGE));
  r.ArquivoEnvio =
      "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p1 + "Pedido" + kSemNamespace + "><" +
      p2 + "InfPedidoCancelamento" + p.IdAttr + ">" + ElementoXml(p2 + "IdentificacaoNfse", ident) +
      ElementoXml(p2 + "CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) + p.Motivo +
      "</" + p2 + "InfPedidoCancelamento></" + p1 + "Pedido></" + p1 + "CancelarNfseEnvio>";
}

std::string TRUViNFSeProviderSpeedGov::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kTextosRegimeSpeedGov, kValoresRegimeSpeedGov);
}

TnfseRegimeEspecialTributacao TRUViNFSeProviderSpeedGov::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kTextosRegimeSpeedGov, kValoresRegimeSpeedGov);
}

}  // namespace nfse
