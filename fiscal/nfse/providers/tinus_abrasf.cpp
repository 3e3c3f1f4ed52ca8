#include "fiscal/nfse/providers/tinus_abrasf.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Texto;
using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcStr;
using dfe::TRUViXmlNode;

namespace {

constexpr const char* kAcaoABRASF102 = "http://www.abrasf.org.br/nfse.xsd/WSNFSE.";
constexpr const char* kAcao203 = "http://nfse.abrasf.org.br/WSNFSE203.Service2.nfseSOAP.";

// Wrapper operation, action suffix, answer tag.
constexpr TOperacaoMembro kOpsTinus[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps.RecepcionarLoteRps",
     "RecepcionarLoteRpsResult"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps",
     "ConsultarSituacaoLoteRps.ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResult"},
    {tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps.ConsultarLoteRps",
     "ConsultarLoteRpsResult"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRps.ConsultarNfsePorRps",
     "ConsultarNfsePorRpsResult"},
    {tmConsultarNFSe, "ConsultarNfse", "ConsultarNfse.ConsultarNfse", "ConsultarNfseResult"},
    {tmCancelarNFSe, "CancelarNfse", "CancelarNfse.CancelarNfse", "CancelarNfseResult"},
};

// The message's root (named in the action) and the answer element.
constexpr TOperacaoMembro kOpsTinus203[] = {
    {tmRecepcionar, "EnviarLoteRpsEnvio", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfseEnvio", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRpsEnvio", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CancelarNfseEnvio", "", "CancelarNfseResposta"},
};

constexpr unsigned kLimpezaTinus = lpUTF8 | lpEntidades | lpSemPrefixos;

// The message raw inside "tin:<operation>", the action on `prefixoAcao`.
class TClienteTinus : public TRUViNFSeXWebserviceMembro {
public:
  TClienteTinus(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string ns,
                std::string prefixoAcao)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOpsTinus, kLimpezaTinus),
        ns_(std::move(ns)),
        prefixoAcao_(std::move(prefixoAcao)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string&,
                     const std::string& aMSG) override {
    return "<tin:" + std::string(o.op) + ">" + aMSG + "</tin:" + o.op + ">";
  }
  std::string Acao(const TOperacaoMembro& o) override { return prefixoAcao_ + o.acao; }
  TListaTextos Namespaces() override { return {"xmlns:tin=\"" + ns_ + "\""}; }
  TListaTextos Tags(const TOperacaoMembro& o) override { return {o.resposta}; }

private:
  std::string ns_;
  std::string prefixoAcao_;
};

// The message bare as the body.
class TClienteTinus203 : public TRUViNFSeXWebserviceMembro {
public:
  TClienteTinus203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOpsTinus203, kLimpezaTinus),
        metodo_(metodo) {}

protected:
  std::string Pedido(const TOperacaoMembro&, const std::string&,
                     const std::string& aMSG) override {
    return aMSG;
  }
  std::string Acao(const TOperacaoMembro& o) override { return kAcao203 + std::string(o.op); }
  TListaTextos Namespaces() override {
    // The lot's envelope declares nothing more (one empty entry).
    if (metodo_ == tmRecepcionar) return {""};
    return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
  }

private:
  TMetodo metodo_;
};

// "www.host" of "http://www.host/path".
std::string HostDoUri(const std::string& uri) {
  std::size_t ini = uri.find("://");
  ini = ini == std::string::npos ? 0 : ini + 3;
  const std::size_t fim = uri.find('/', ini);
  return uri.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
}

const char* RaizVersao100(TMetodo m) {
  switch (m) {
    case tmRecepcionar: return "EnviarLoteRpsEnvio";
    case tmConsultarSituacao: return "ConsultarSituacaoLoteRpsEnvio";
    case tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case tmConsultarNFSe: return "ConsultarNfseEnvio";
    case tmCancelarNFSe: return "CancelarNfseEnvio";
    default: return nullptr;
  }
}

}  // namespace

// ---- 1.00, 1.01 and 1.02 ---------------------------------------------------------------------

void TNFSeW_Tinus::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  NrOcorrValorIss = 1;
}

bool TNFSeW_Tinus::GerarXml() {
  if (NFSe().OptanteSimplesNacional == snSim) {
    NrOcorrAliquota = 1;
    NrOcorrValorIss = -1;
  }
  return TNFSeW_ABRASFv1::GerarXml();
}

void TRUViNFSeProviderTinus::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  DefinirTodosNameSpaces(ConfigWebServices().Producao.NameSpace);
  DefinirTodosSchemas("nfsetinus.xsd");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderTinus, TNFSeW_Tinus, TNFSeR_Tinus)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderTinus::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  if (ConfigGeral().Versao == ve102)
    return std::make_unique<TClienteTinus>(Owner(), metodo, url, kABRASFv2Namespace,
                                           kAcaoABRASF102);
  // The action stays on the production namespace in both environments.
  const TConfigWebServices& w = ConfigWebServices();
  if (w.Producao.NameSpace.empty())
    throw ERUViNFSeException("Namespace do provedor não informado: chave ProNameSpace do INI "
                             "de serviços");
  return std::make_unique<TClienteTinus>(Owner(), metodo, url, NameSpaceObrigatorio(*this, false),
                                         w.Producao.NameSpace + "/WSNFSE.");
}

void TRUViNFSeProviderTinus::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASFv1::ValidarMensagem(r, metodo);
  std::string xml = r.ArquivoEnvio;
  if (Owner().Configuracoes().WebServices().AmbienteCodigo() == 2) {
    const std::string pro = HostDoUri(ConfigWebServices().Producao.NameSpace);
    const std::string hom = HostDoUri(ConfigWebServices().Homologacao.NameSpace);
    if (!pro.empty() && !hom.empty()) xml = rtl::StringReplace(xml, pro, hom, rtl::rfReplaceAll);
  }
  if (ConfigGeral().Versao == ve100)
    if (const char* raiz = RaizVersao100(metodo))
      xml = rtl::StringReplace(xml, raiz, "Arg", rtl::rfReplaceAll);
  r.ArquivoEnvio = xml;
}

void TRUViNFSeProviderTinus102::DefinirConfiguracao() {
  TRUViNFSeProviderTinus::DefinirConfiguracao();
  ConfigGeral().Identificador = "Id";
  DefinirTodosNameSpaces(kABRASFv2Namespace);
  DefinirTodosSchemas("nfse.xsd");
}

// ---- 2.03 writer -----------------------------------------------------------------------------

void TNFSeW_Tinus203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrDiscriminacao_1 = -1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrCodigoMunic_2 = 1;
  NrOcorrCodigoNBS = 1;
}

bool TNFSeW_Tinus203::GerarXml() {
  TNFSeW_ABRASFv2::GerarXml();
  if (NFSe().infNFSe.IBSCBS.cLocalidadeIncid > 0)
    Anexar(*Document().Root(), GerarXmlIBSCBSNFSe());
  return true;
}

TNoXml TNFSeW_Tinus203::GerarInfDeclaracaoPrestacaoServico() {
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("InfDeclaracaoPrestacaoServico");
  if (const std::string ns = ObterNameSpace(); !ns.empty()) e->SetNamespace(ns);
  DefinirIDDeclaracao();
  const std::string& identificador = p.GetConfigGeral().Identificador;
  if (!identificador.empty() && GerarIDDeclaracao) e->SetAttribute(identificador, n.InfID.ID);
  if (!n.IdentificacaoRps.Numero.empty() && GerarTagRps) Anexar(*e, GerarRps());
  Campo(*e, FormatoCompetencia, "#4", "Competencia", 10, 10, 1, n.Competencia);
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestador());
  Anexar(*e, GerarTomador());
  Anexar(*e, GerarIntermediarioServico());
  Anexar(*e, GerarConstrucaoCivil());
  Campo(*e, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
        p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  Campo(*e, tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
        p.SimNaoToStr(n.OptanteSimplesNacional));
  Campo(*e, tcStr, "#8", "IncentivoFiscal", 1, 1, 1, p.SimNaoToStr(n.IncentivadorCultural));
  Campo(*e, tcStr, "#8", "regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
  if (RpsTemIBSCBS(n.IBSCBS)) Anexar(*e, GerarIBSCBS(n.IBSCBS));
  return e;
}

TNoXml TNFSeW_Tinus203::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  const auto valor = [&](const char* id, const char* tag, int oc, double x, const char* desc) {
    Campo(*e, tcDe2, id, tag, 1, 15, oc, x, desc);
  };
  const auto aliquota = [&](const char* id, const char* tag, int max, double x) {
    Campo(*e, FormatoAliq, id, tag, 1, max, 0, x, "Alíquota");
  };
  valor("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
  valor("#14", "ValorDeducoes", 0, v.ValorDeducoes, "Valor das deduções para ISSQN");
  valor("#15", "ValorPis", 0, v.ValorPis, "Valor do PIS");
  valor("#16", "ValorCofins", 0, v.ValorCofins, "Valor do COFINS");
  valor("#17", "ValorInss", 0, v.ValorInss, "Valor do INSS");
  valor("#18", "ValorIr", 0, v.ValorIr, "Valor do IR");
  valor("#19", "ValorCsll", 0, v.ValorCsll, "Valor do CSLL");
  valor("#23", "OutrasRetencoes", 0, v.OutrasRetencoes, "Valor de Outras Retenções");
  valor("#23", "ValTotTributos", 0, v.ValorTotalTributos, "");
  valor("#21", "ValorIss", 0, v.ValorIss, "Valor do Imposto sobre Serviço");
  aliquota("#25", "Aliquota", 5, NormatizarAliquota(v.Aliquota, DivAliq100));
  valor("#27", "DescontoIncondicionado", 0, v.DescontoIncondicionado,
        "Valor Desconto Incondicionado");
  valor("#28", "DescontoCondicionado", 0, v.DescontoCondicionado, "Valor Desconto Condicionado");
  aliquota("#15", "AliquotaPis", 15, v.tribFed.pAliqPis);
  aliquota("#15", "AliquotaCofins", 15, v.tribFed.pAliqCofins);
  valor("#13", "ValorBaseCalculoPisCofins", 0, v.tribFed.vBCPisCofins, "");
  Campo(*e, tcStr, "#15", "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
  Campo(*e, tcStr, "#15", "CSTPisCofins", 2, 2, 0, CSTToStr(v.tribFed.CST));
  return e;
}

// ---- 2.03 reader -----------------------------------------------------------------------------

bool TNFSeR_Tinus203::LerIni() {
  TNFSeR_PadraoNacional::LerIni();
  // The national RPS form stops before the note's IBS/CBS data; Tinus's reads it too.
  if (NFSe().tpXML == txmlRPS) {
    rtl::TMemIniFile ini;
    CarregarIni(ini);
    LerIniIBSCBSNFSe(ini, NFSe().infNFSe.IBSCBS);
  }
  return true;
}

// ---- 2.03 provider ---------------------------------------------------------------------------

void TRUViNFSeProviderTinus203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  g.ServicosDisponibilizados.ConsultarFaixaNfse = false;
  g.ServicosDisponibilizados.ConsultarServicoPrestado = false;
  g.ServicosDisponibilizados.ConsultarServicoTomado = false;
  g.ServicosDisponibilizados.SubstituirNfse = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigSchemas().Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderTinus203, TNFSeW_Tinus203, TNFSeR_Tinus203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderTinus203::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TClienteTinus203>(Owner(), metodo, URLObrigatoria(metodo));
}

void TRUViNFSeProviderTinus203::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                         TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const auto elemento = [&](const std::string& tag, const std::string& valor) {
    return ElementoXml(p2 + tag, EscaparValorXml(valor));
  };
  const std::string ident = elemento("Numero", c.NumeroNFSe) + p.Serie + PrestadorCpfCnpj(p2) +
                            elemento("CodigoMunicipio", std::to_string(c.CodMunicipio)) +
                            p.CodigoVerificacao;
  r.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p2 + "Pedido><" + p2 +
                   "InfPedidoCancelamento" + p.IdAttr + p.NameSpace2 + ">" +
                   ElementoXml(p2 + "IdentificacaoNfse", ident) +
                   elemento("CodigoCancelamento", c.CodCancelamento) +
                   elemento("ADNChave", c.ChaveNFSe) +
                   elemento("ADNCodMotivo", c.CodCancelamento) +
                   elemento("ADNMotivo", c.MotCancelamento) + p.Motivo + "</" + p2 +
                   "InfPedidoCancelamento></" + p2 + "Pedido></" + p1 + "CancelarNfseEnvio>";
}

void TRUViNFSeProviderTinus203::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const std::vector<TRUViXmlNode*> comps =
        LerInicioEmissao(*this, raiz, r, FpFormatoDataRecebimento);
    TNotasFiscais& notas = Owner().NotasFiscais();
    int posicao = 0;
    for (const TRUViXmlNode* comp : comps) {
      ++posicao;
      const TRUViXmlNode* nfse = Filho(comp, "Nfse");
      if (nfse == nullptr) { ErroCompNfseIncompleta(r, "Nfse", posicao); continue; }
      const TRUViXmlNode* inf = Filho(nfse, "infNFSe");
      if (inf == nullptr) { ErroCompNfseIncompleta(r, "infNFSe", posicao); continue; }
      std::string numeroRps, serieRps;
      if (const TRUViXmlNode* dps = Filho(inf, "DPS")) {
        const TRUViXmlNode* infDps = Filho(dps, "infDPS");
        if (infDps == nullptr) { ErroCompNfseIncompleta(r, "infDPS", posicao); continue; }
        numeroRps = Texto(infDps, "nDPS");
        serieRps = Texto(infDps, "serie");
      }
      const std::string chave = rtl::OnlyNumber(abrasf::Atributo(inf, "Id"));
      r.NumeroNota = Texto(inf, "nNFSe");
      r.CodigoVerificacao = chave;
      r.Data = abrasf::Data(inf, "dhProc", FpFormatoDataEmissao);
      r.Status = abrasf::Inteiro(inf, "cStat");
      TNotaFiscal* nota =
          numeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(numeroRps);
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.CodigoVerificacao = chave;
      resumo.NumeroRps = numeroRps;
      resumo.SerieRps = serieRps;
      resumo.ChaveDFe = chave;
      resumo.XmlRetorno = comp->InnerXml();
      resumo.NomeArq = CarregarESalvar(nota, *comp).NomeArq;
    }
  });
}

void TRUViNFSeProviderTinus203::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (!r.ArquivoRetorno.empty()) r.Situacao = "3";
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Situacao = Texto(&raiz, "Situacao");
    if (r.Situacao.empty()) r.Situacao = Texto(&raiz, "SituacaoLoteRps");
    const std::vector<TRUViXmlNode*> comps = CompNfseDaLista(*this, raiz, r);
    TNotasFiscais& notas = Owner().NotasFiscais();
    int posicao = 0;
    for (const TRUViXmlNode* comp : comps) {
      ++posicao;
      LerConfirmacaoCancelamento(comp, r);
      LerConfirmacaoSubstituicao(comp, r);
      const TRUViXmlNode* nfse = Filho(comp, "Nfse");
      if (nfse == nullptr) { ErroCompNfseIncompleta(r, "Nfse", posicao); continue; }
      const TRUViXmlNode* inf = Filho(nfse, "infNFSe");
      if (inf == nullptr) { ErroCompNfseIncompleta(r, "infNFSe", posicao); continue; }
      std::string numeroRps, serieRps;
      if (const TRUViXmlNode* infDps = Filho(Filho(inf, "DPS"), "infDPS")) {
        numeroRps = Texto(infDps, "nDPS");
        serieRps = Texto(infDps, "serie");
      }
      r.NumeroNota = Texto(inf, "nNFSe");
      r.NumeroRps = numeroRps;
      r.SerieRps = serieRps;
      // The whole Id here, not its digits.
      r.CodigoVerificacao = abrasf::Atributo(inf, "Id");
      r.Data = abrasf::Data(inf, "dhProc", tcDat);
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.NumeroRps = numeroRps;
      resumo.SerieRps = serieRps;
      resumo.Data = r.Data;
      resumo.CodigoVerificacao = r.CodigoVerificacao;
      TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
      if (nota == nullptr && !numeroRps.empty()) nota = notas.FindByRps(numeroRps);
      CarregarESalvar(nota, *comp);
    }
  });
}

void TRUViNFSeProviderTinus203::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const TRUViXmlNode* no = abrasf::PrimeiroFilho(&raiz, {"ListaNfse", "CompNfse"});
    if (no == nullptr) {
      AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    LerConfirmacaoCancelamento(no, r);
    LerConfirmacaoSubstituicao(no, r);
    const TRUViXmlNode* nfse = Filho(no, "Nfse");
    if (nfse == nullptr) {
      AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    const TRUViXmlNode* inf = Filho(nfse, "infNFSe");
    if (inf == nullptr) {
      ErroCompNfseIncompleta(r, "infNFSe", 1);
      return;
    }
    r.NumeroNota = Texto(inf, "nNFSe");
    r.CodigoVerificacao = rtl::OnlyNumber(abrasf::Atributo(inf, "Id"));
    r.Data = abrasf::Data(inf, "dhProc", FpFormatoDataEmissao);
    r.Status = abrasf::Inteiro(inf, "cStat");
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
    if (nota == nullptr) {
      const TRUViXmlNode* decl =
          abrasf::PrimeiroFilho(inf, {"DPS", "DeclaracaoPrestacaoServico", "Rps"});
      const TRUViXmlNode* grupo =
          abrasf::PrimeiroFilho(decl, {"infDPS", "InfDeclaracaoPrestacaoServico"});
      if (grupo == nullptr) {
        ErroCompNfseIncompleta(r, decl == nullptr ? "DPS" : "infDPS", 1);
        return;
      }
      std::string numeroRps = Texto(grupo, "nDPS");
      if (const TRUViXmlNode* rps = Filho(grupo, "Rps"); numeroRps.empty() && rps != nullptr) {
        r.Status = abrasf::Inteiro(rps, "Status");
        numeroRps = Texto(Filho(rps, "IdentificacaoRps"), "Numero");
      }
      if (!numeroRps.empty()) nota = notas.FindByRps(numeroRps);
    }
    CarregarESalvar(nota, *nfse);
  });
}

}  // namespace nfse
