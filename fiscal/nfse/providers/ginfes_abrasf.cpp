#include "fiscal/nfse/providers/ginfes_abrasf.h"

#include <cstdio>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/tributos_dps_internal.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

constexpr int kBrasil = 1058;

// The note's taker is in Brazil: its country is Brazil's code or not given.
bool TomadorNoBrasil(const TNFSe& n) {
  const int pais = n.Tomador.Endereco.CodigoPais;
  return pais == kBrasil || pais == 0;
}

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

bool TNFSeW_Ginfes::GerarXml() {
  if (NFSe().OptanteSimplesNacional == snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv1::GerarXml();
}

void TNFSeW_Ginfes::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  NrOcorrValorPis = NrOcorrValorCofins = 0;
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  SetPrefixoPadrao("ns4");
  GerarTagTomadorMesmoVazia = true;
}

TNoXml TNFSeW_Ginfes::GerarServico() {
  TNoXml e = TNFSeW_ABRASFv1::GerarServico();
  Campo(*e, tcStr, "#32", "CodigoNbs", 1, 9, 0, rtl::OnlyNumber(NFSe().Servico.CodigoNBS),
        "Codigo da lista de Nomenclatura Brasileira de Serviços (NBS)");
  if (NFSe().Servico.comExt.vServMoeda > 0) Anexar(*e, GerarComExt());
  return e;
}

TNoXml TNFSeW_Ginfes::GerarComExt() { return GerarComExtDPS(*this, NFSe().Servico.comExt); }

TNoXml TNFSeW_Ginfes::GerarValores() {
  TNoXml e = TNFSeW_ABRASFv1::GerarValores();
  const TtotTrib& t = NFSe().Servico.Valores.totTrib;
  if (t.pTotTribFed > 0 || t.pTotTribEst > 0 || t.pTotTribMun > 0 || t.pTotTribSN > 0)
    Anexar(*e, GerarTrib());
  if (RpsTemIBSCBS(NFSe().IBSCBS)) Anexar(*e, GerarIBSCBS(NFSe().IBSCBS));
  return e;
}

TNoXml TNFSeW_Ginfes::GerarTrib() {
  TNoXml e = CriarElemento("trib");
  if (NFSe().Servico.Valores.tribFed.CST != cstVazio) Anexar(*e, GerarTribFed());
  Anexar(*e, GerarTotTrib(*e));
  return e;
}

// "tribFed" holding "piscofins": the CST, and its values unless the CST carries none.
TNoXml TNFSeW_Ginfes::GerarTribFed() {
  const TtribFed& f = NFSe().Servico.Valores.tribFed;
  TNoXml e = CriarElemento("tribFed");
  TNoXml p = CriarElemento("piscofins");
  Campo(*p, tcStr, "#1", "CST", 2, 2, 1, CSTToStr(f.CST));
  const bool aliquotas = f.CST == cst04 || f.CST == cst06;
  const bool semValores = f.CST == cst00 || f.CST == cst08 || f.CST == cst09;
  const bool valores = f.vBCPisCofins > 0 || f.pAliqPis > 0 || f.pAliqCofins > 0 || f.vPis > 0 ||
                       f.vCofins > 0;
  if (!semValores && (valores || aliquotas)) {
    Campo(*p, tcDe2, "#1", "vBCPisCofins", 1, 15, 0, f.vBCPisCofins);
    Campo(*p, tcDe2, "#1", "pAliqPis", 1, 5, aliquotas ? 1 : 0, f.pAliqPis);
    Campo(*p, tcDe2, "#1", "pAliqCofins", 1, 5, aliquotas ? 1 : 0, f.pAliqCofins);
    Campo(*p, tcDe2, "#1", "vPis", 1, 15, 0, f.vPis);
    Campo(*p, tcDe2, "#1", "vCofins", 1, 15, 0, f.vCofins);
    Campo(*p, tcStr, "#1", "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins));
  }
  Anexar(*e, std::move(p));
  return e;
}

// "totTrib": the Simples Nacional percentage alone, or the three percentages in "pTotTrib".
TNoXml TNFSeW_Ginfes::GerarTotTrib(dfe::TRUViXmlNode&) {
  const TtotTrib& t = NFSe().Servico.Valores.totTrib;
  TNoXml e = CriarElemento("totTrib");
  if (t.pTotTribFed <= 0 && t.pTotTribEst <= 0 && t.pTotTribMun <= 0) {
    Campo(*e, tcDe2, "#1", "pTotTribSN", 1, 5, 1, t.pTotTribSN);
    return e;
  }
  TNoXml p = CriarElemento("pTotTrib");
  Campo(*p, tcDe2, "#1", "pTotTribFed", 1, 5, 1, t.pTotTribFed);
  Campo(*p, tcDe2, "#1", "pTotTribEst", 1, 5, 1, t.pTotTribEst);
  Campo(*p, tcDe2, "#1", "pTotTribMun", 1, 5, 1, t.pTotTribMun);
  Anexar(*e, std::move(p));
  return e;
}

TNoXml TNFSeW_Ginfes::GerarIBSCBSValores(const Tvalorestrib& valores) {
  TNoXml e = TNFSeW_ABRASFv1::GerarIBSCBSValores(valores);
  AnexarLocalidadeIBSCBS(*this, *e, NFSe().infNFSe.IBSCBS);
  return e;
}

TNoXml TNFSeW_Ginfes::GerarEnderecoTomador() {
  if (TomadorNoBrasil(NFSe())) return TNFSeW_ABRASFv1::GerarEnderecoTomador();
  if (NFSe().Tomador.Endereco.Endereco.empty()) return nullptr;
  return GerarEnderecoExterior();
}

TNoXml TNFSeW_Ginfes::GerarEnderecoExterior() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  TNoXml e = CriarElemento("EnderecoExterior");
  const int iso = CodigoPaisToCodigoISO(end.CodigoPais);
  if (iso != 0) Campo(*e, tcInt, "#38", "CodigoPais", 4, 4, 0, iso, "Código do País");
  Campo(*e, tcStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, end.Endereco, "Logradouro");
  Campo(*e, tcStr, "#1", "cEndPost", 1, 11, 1, end.CEP);
  Campo(*e, tcStr, "#1", "xCidade", 1, 60, 1, end.xMunicipio);
  Campo(*e, tcStr, "#1", "xEstProvReg", 1, 60, 1, end.UF);
  return e;
}

// ---- Reader ------------------------------------------------------------------------------------

void TNFSeR_Ginfes::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerServico(no);
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  TDadosServico& sv = NFSe().Servico;
  sv.CodigoNBS = Texto(s, "CodigoNbs");
  LerComExtDPS(*this, Filho(s, "comExt"), sv.comExt);
}

void TNFSeR_Ginfes::LerValores(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerValores(no);
  const dfe::TRUViXmlNode* v = Filho(no, "Valores");
  if (v == nullptr) return;
  TNFSe& n = NFSe();
  if (const dfe::TRUViXmlNode* tot = Filho(Filho(v, "trib"), "totTrib")) {
    TtotTrib& t = n.Servico.Valores.totTrib;
    t.pTotTribSN = Decimal(tot, "pTotTribSN");
    if (const dfe::TRUViXmlNode* p = Filho(tot, "pTotTrib")) {
      t.pTotTribFed = Decimal(p, "pTotTribFed");
      t.pTotTribEst = Decimal(p, "pTotTribEst");
      t.pTotTribMun = Decimal(p, "pTotTribMun");
    }
  }
  if (const dfe::TRUViXmlNode* g = Filho(v, "IBSCBS")) {
    LerIBSCBS(g, n.IBSCBS);
    LerIBSCBSNFSe(g, n.infNFSe.IBSCBS);
    // This system carries the place of incidence, the reducer and the base inside "valores".
    if (const dfe::TRUViXmlNode* val = Filho(g, "valores")) {
      TIBSCBSNfse& t = n.infNFSe.IBSCBS;
      if (Filho(val, "cLocalidadeIncid") != nullptr) {
        t.cLocalidadeIncid = Inteiro(val, "cLocalidadeIncid");
        ObterNomeMunicipioUF(t.cLocalidadeIncid, t.UFLocalidadeIncid);
      }
      if (Filho(val, "pRedutor") != nullptr) t.pRedutor = Decimal(val, "pRedutor");
      if (Filho(val, "vBC") != nullptr) t.valores.vBC = Decimal(val, "vBC");
    }
  }
}

void TNFSeR_Ginfes::LerTomadorServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerTomadorServico(no);
  const dfe::TRUViXmlNode* ext = Filho(Filho(no, "Tomador"), "EnderecoExterior");
  if (ext == nullptr) return;
  TEndereco& end = NFSe().Tomador.Endereco;
  end.CodigoPais = CodigoISOToCodigoPais(Inteiro(ext, "CodigoPais"));
  end.Endereco = Texto(ext, "EnderecoCompletoExterior");
  end.CEP = Texto(ext, "cEndPost");
  end.xMunicipio = Texto(ext, "xCidade");
  end.UF = Texto(ext, "xEstProvReg");
}

void TNFSeR_Ginfes::LerIniValores(const rtl::TMemIniFile& ini) {
  LerIniComercioExteriorDPS(ini, NFSe());
  TNFSeR_ABRASFv1::LerIniValores(ini);
  LerIniTribFederalDPS(ini, NFSe());
  LerIniTotTribDPS(ini, NFSe());
}

// ---- Client ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceGinfes::TRUViNFSeXWebserviceGinfes(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"), nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceGinfes::NameSpace() const {
  return " xmlns:ns1=\"" + EscaparValorXml(nameSpace_) + "\"";
}

std::string TRUViNFSeXWebserviceGinfes::Chamar(const std::string& operacao,
                                               const std::string& resposta,
                                               const std::string& aCabecalho,
                                               const std::string& aMSG, bool nsNoEnvelope) {
  SetMsgOrig(aMSG);
  const std::string op = "ns1:" + operacao;
  // Escaped with "&" too, so that the server decodes the bytes that were signed.
  const std::string corpo = "<" + op + (nsNoEnvelope ? "" : NameSpace()) + ">" +
                            ElementoXml("arg0", EscaparValorXml(aCabecalho)) +
                            ElementoXml("arg1", EscaparValorXml(aMSG)) + "</" + op + ">";
  TListaTextos ns;
  if (nsNoEnvelope) ns.push_back(NameSpace().substr(1));
  return Executar("", corpo, {"return", resposta}, ns);
}

std::string TRUViNFSeXWebserviceGinfes::Recepcionar(const std::string& c, const std::string& m) {
  return Chamar("RecepcionarLoteRpsV3", "EnviarLoteRpsResposta", c, m, false);
}
std::string TRUViNFSeXWebserviceGinfes::ConsultarLote(const std::string& c, const std::string& m) {
  return Chamar("ConsultarLoteRpsV3", "ConsultarLoteRpsResposta", c, m, false);
}
std::string TRUViNFSeXWebserviceGinfes::ConsultarSituacao(const std::string& c,
                                                          const std::string& m) {
  return Chamar("ConsultarSituacaoLoteRpsV3", "ConsultarSituacaoLoteRpsResposta", c, m, false);
}
std::string TRUViNFSeXWebserviceGinfes::ConsultarNFSePorRps(const std::string& c,
                                                            const std::string& m) {
  return Chamar("ConsultarNfsePorRpsV3", "ConsultarNfseRpsResposta", c, m, false);
}
std::string TRUViNFSeXWebserviceGinfes::ConsultarNFSe(const std::string& c, const std::string& m) {
  return Chamar("ConsultarNfseV3", "ConsultarNfseResposta", c, m, false);
}
std::string TRUViNFSeXWebserviceGinfes::Cancelar(const std::string& c, const std::string& m) {
  return Chamar("CancelarNfseV3", "CancelarNfseResposta", c, m, true);
}

std::string TRUViNFSeXWebserviceGinfes::TratarXmlRetornado(const std::string& aXML) {
  std::string s = LimparResposta(aXML, lpQuebras | lpEntidades | lpSemDeclaracao);
  if (s.find("ns1:ConsultarNfsePorRpsV3Response") != std::string::npos)
    s = rtl::StringReplace(s, "ns3:ConsultarNfseResposta", "ns3:ConsultarNfseRpsResposta",
                           rtl::rfReplaceAll);
  return dfe::RemoverPrefixosPadrao(s);
}

// ---- Provider ----------------------------------------------------------------------------------

void TRUViNFSeProviderGinfes::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "\\n";
  const std::string base = NameSpaceDoINI(*this, true);
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "ns3";
  m.PrefixoTS = "ns4";
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseEnvio";
  DefinirMensagensVersao3(*this, base);
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = true;
  a.ConsultarNFSe = a.ConsultarNFSePorFaixa = a.CancelarNFSe = true;
  TConfigSchemas& c = ConfigSchemas();
  c.ConsultarNFSePorFaixa = c.ConsultarNFSe;
  c.Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderGinfes, TNFSeW_Ginfes, TNFSeR_Ginfes)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderGinfes::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, true);
  return std::make_unique<TRUViNFSeXWebserviceGinfes>(Owner(), metodo, url,
                                                      NameSpaceObrigatorio(*this, false));
}

std::string TRUViNFSeProviderGinfes::MontarIdCancelamento(const std::string&, const std::string&,
                                                          const std::string&) {
  return "";
}

void TRUViNFSeProviderGinfes::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const std::string& codigo = r.InfCancelamento.CodCancelamento;
  // A code that is not a number is the caller's mistake: refused, never sent as another code.
  if (!codigo.empty() && rtl::OnlyNumber(codigo) != codigo)
    return abrasf::AdicionarErro(r, "X109", "Código de Cancelamento inválido: " + codigo);
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo.clear();
  m.PrefixoTS.clear();
  TRUViNFSeProviderABRASFv1::PrepararCancelaNFSe(r);
  m.Prefixo = "ns3";
  m.PrefixoTS = "ns4";
}

void TRUViNFSeProviderGinfes::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                       TNFSeParamsResponse& p) {
  const TInfCancelamento& c = r.InfCancelamento;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string base = NameSpaceDoINI(*this, true);
  const int codigo = rtl::StrToIntDef(c.CodCancelamento, 1);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d", codigo);
  const std::string ident =
      ElementoXml("Numero", EscaparValorXml(c.NumeroNFSe)) +
      ElementoXml("Cnpj", rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ))) +
      MontarTagInscricaoMunicipal(e.InscMun, "") +
      ElementoXml("CodigoMunicipio", EscaparValorXml(ConfigGeral().CodIBGE));
  r.ArquivoEnvio = "<CancelarNfseEnvio xmlns=\"" + EscaparValorXml(base) +
                   "/servico_cancelar_nfse_envio_v03.xsd\" xmlns:xsd=\"http://www.w3.org/2001/"
                   "XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                   "<Pedido xmlns=\"\"><InfPedidoCancelamento xmlns=\"" +
                   EscaparValorXml(base) + "/tipos_v03.xsd\">" +
                   ElementoXml("IdentificacaoNfse", ident) +
                   ElementoXml("CodigoCancelamento", texto) + p.Motivo +
                   "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

TnfseSimNao TRUViNFSeProviderGinfes::StrToSimNao(bool& ok, const std::string& s) {
  ok = s == "1" || s == "2" || s.empty() || s == "0";
  return s == "2" || s.empty() || s == "0" ? snNao : snSim;
}

}  // namespace nfse
