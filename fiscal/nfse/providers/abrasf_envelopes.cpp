#include "fiscal/nfse/providers/abrasf_envelopes.h"

#include <span>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/abrasf/abrasf_internal.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/providers/ssinformatica_abrasf.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kNsDSig = "http://www.w3.org/2000/09/xmldsig#";
// TcheInfo's service namespace and action base: the ABRASF 2 message namespace itself.
constexpr const char* kAcaoTcheInfo = "http://www.abrasf.org.br/nfse.xsdaction/ANFSEWEBSERVICE.";
// Virtual's action base, the ABRASF service namespace glued to its service's name.
constexpr const char* kAcaoVirtual = "http://nfse.abrasf.org.braction/awsnfsebarradogarcas.";

// The request wrapper of a member.
enum TFormaEnvelope {
  feABRASF,     // <pfx:<Op>Request> holding nfseCabecMsg and nfseDadosMsg
  feSystemPro,  // <ns2:<Op>> holding nfseCabecMsg and nfseDadosMsg
  feSysISS,     // <ws:ws.<OP>> holding <ws:<Op>in> with the message; no header
  fe4R,         // <[h]<Op>.Execute xmlns=...> holding Entrada with the message; no header
  feTcheInfo    // <nfse:NfseWebService.<OP>> holding nfse:Nfsecabecmsg and nfse:Nfsedadosmsg
};

// Which services carry header and message in CDATA; the others escaped.
enum TCargaEnvelope {
  ceEscapada,
  ceCDATA,
  ceCDATAEnvios,               // the batches and the single note
  ceCDATAEnviosESubstituicao,  // those and the substitution
};

enum TAssinadasEnvelope : unsigned {
  aeRps = 1u << 0,
  aeLote = 1u << 1,
  aeCanc = 1u << 2,
  aeRpsGerar = 1u << 3,
  aeRpsSubst = 1u << 4,
  aeSubst = 1u << 5,
};

}  // namespace

struct TEnvelopeABRASF2 {
  const char* nome;
  const char* versao;  // VersaoDados and VersaoAtrib; "" keeps the base's "2.00"
  unsigned assinadas;  // TAssinadasEnvelope
  bool cabecalho;      // the header rebuilt after the versions
  TFormaEnvelope forma;
  const char* prefixo;  // feABRASF's prefix
  TCargaEnvelope carga;
  std::span<const TOperacaoMembro> ops;
  unsigned limpeza;  // TLimpeza
  void (*configurar)(TRUViNFSeProviderEnvelope2& p);
  void (*opcoes)(TNFSeW_ABRASFv2& w);
};

namespace {

// ---- Operations ------------------------------------------------------------------------------

// `acao`: the suffix of Virtual's action.
constexpr TOperacaoMembro kOpsVirtual[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "RECEPCIONARLOTERPS", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RECEPCIONARLOTERPSSINCRONO",
     "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "GERARNFSE", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "CONSULTARLOTERPS", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "CONSULTARNFSEFAIXA",
     "ConsultarNfsePorFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "CONSULTARNFSEPORRPS",
     "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
     "CONSULTARNFSESERVICOPRESTADO", "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "CONSULTARNFSESERVICOTOMADO",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "CANCELARNFSE", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "SUBSTITUIRNFSE", "SubstituirNfseResposta"},
};

// `op`: the service's name in SysISS's elements and action.
constexpr TOperacaoMembro kOpsSysISS[] = {
    {tmRecepcionar, "ENVIARLOTERPS", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "ENVIARLOTERPSSINCRONO", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GERARNFSE", "", "GerarNfseResposta"},
    {tmConsultarLote, "CONSULTARLOTERPS", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "CONSULTARNFSEFAIXA", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "CONSULTARNFSERPS", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "CONSULTARNFSESERVICOPRESTADO", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "CONSULTARNFSESERVICOTOMADO", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CANCELARNFSE", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SUBSTITUIRNFSE", "", "SubstituirNfseResposta"},
};

// `acao`: the action's base, whose part before "action" is the element's namespace; the lot
// query alone lives in "AbrasfNFSe", without "/" after "action".
constexpr TOperacaoMembro kOps4R[] = {
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "Abrasf2action/",
     "EnviarLoteRpsSincronoResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "AbrasfNFSeaction", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "Abrasf2action/", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CancelarNfse", "Abrasf2action/", "CancelarNfseResposta"},
};

constexpr TOperacaoMembro kOpsSystemPro[] = {
    {tmRecepcionarSincrono, "EnviarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

constexpr TOperacaoMembro kOpsTcheInfo[] = {
    {tmGerar, "GERARNFSE", "", "GerarNfseResposta"},
    {tmConsultarNFSePorRps, "CONSULTARNFSERPS", "", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CANCELARNFSE", "", "CancelarNfseResposta"},
};

// ---- Configuration and writer options -------------------------------------------------------

void Configurar4R(TRUViNFSeProviderEnvelope2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.QuebradeLinha = "&lt;br&gt;";
  g.ConsultaNFSe = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = false;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
  p.ConfigMsgDados().XmlRps.InfElemento = "Rps";
  p.ConfigMsgDados().XmlRps.DocElemento = "Rps";
}

void ConfigurarSSInformatica(TRUViNFSeProviderEnvelope2& p) {
  p.ConfigGeral().Autenticacao.RequerLogin = true;
}

void ConfigurarFaixaCompleta(TRUViNFSeProviderEnvelope2& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
}

void ConfigurarSystemPro(TRUViNFSeProviderEnvelope2& p) {
  ConfigurarFaixaCompleta(p);
  TRUViNFSeXServicosDispobilizados& s = p.ConfigGeral().ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarRps = false;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
}

// Its header carries the login and the password as they stand when the provider is made.
void ConfigurarTcheInfo(TRUViNFSeProviderEnvelope2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerLogin = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = false;
  s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
  s.SubstituirNfse = false;
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigAssinar().IncluirURI = false;
  const TGeralConfNFSe& geral = p.Componente().Configuracoes().Geral();
  p.ConfigMsgDados().DadosCabecalho = CabecalhoTcheInfo(
      std::to_string(geral.CodigoMunicipio()), g.Ambiente == dfe::taProducao,
      geral.Emitente().WSUser, geral.Emitente().WSSenha);
}

void ConfigurarTributus(TRUViNFSeProviderEnvelope2& p) {
  p.ConfigGeral().Identificador = "id";
  p.ConfigGeral().Autenticacao.RequerChaveAutorizacao = true;
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
}

void ConfigurarSemCertificadoHttp(TRUViNFSeProviderEnvelope2& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
}

void OpcoesSisPMJP(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
  w.FormatoAliq = dfe::tcDe2;
}

void Opcoes4R(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = w.FormatoCompetencia = dfe::tcDatHor;
  w.GerarIDDeclaracao = false;
  w.GerarIDRps = true;
}

void OpcoesAliquota2Casas(TNFSeW_ABRASFv2& w) { w.FormatoAliq = dfe::tcDe2; }

void OpcoesSysISS(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
}

void OpcoesSystemPro(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
  w.NrOcorrValorTTS = w.NrOcorrQuantDiarias = 0;
  w.GerarTagRps = w.Provider().GetConfigGeral().Params.TemParametro("GerarGrupoRps");
}

void OpcoesTcheInfo(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = dfe::tcDe2;
  w.NrOcorrInformacoesComplemetares = 0;
  w.NrOcorrCodigoPaisServico = w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
}

void OpcoesTributus(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = dfe::tcDe2;
  w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
  w.GerarIDRps = true;
}

void OpcoesVirtual(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = w.NrOcorrOutrasRet = w.NrOcorrAliquota = 1;
  w.NrOcorrDescIncond = w.NrOcorrDescCond = w.NrOcorrInscEstInter = w.NrOcorrRespRetencao = 1;
  w.NrOcorrCodigoPaisServico = w.NrOcorrMunIncid = w.NrOcorrRazaoSocialInterm = 1;
}

void OpcoesWebISS202(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico =
      w.Provider().GetConfigGeral().Params.TemParametro("FormatarItemServicoNaoSeAplica")
          ? filsNaoSeAplica
          : filsSemFormatacao;
  w.NrOcorrCodigoPaisServico = 0;
  w.NrOcorrCodigoPaisTomador = w.NrOcorrcCredPres = -1;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = w.NrOcorrExigibilidadeISS = 1;
  w.GerarDest = w.GerarImovel = w.GerarTribRegular = w.GerargDif = false;
}

// ---- The rows --------------------------------------------------------------------------------

constexpr unsigned kAssinaEmissoes = aeRps | aeLote | aeCanc | aeRpsGerar | aeRpsSubst;

const TEnvelopeABRASF2 kEnvelopes2[] = {
    {"SisPMJP202", "2.02", aeLote, true, feABRASF, "nfse", ceEscapada, kOperacoesABRASFv2,
     lpEntidades | lpSemPrefixos, nullptr, OpcoesSisPMJP},
    {"4R200", "", aeRps | aeLote | aeCanc, false, fe4R, "", ceEscapada, kOps4R,
     lpQuebras | lpEntidades | lpEspacos, Configurar4R, Opcoes4R},
    {"SSInformatica203", "2.03", aeRps, true, feABRASF, "nfse", ceEscapada, kOperacoesABRASFv2,
     lpEntidades | lpSemPrefixos, ConfigurarSSInformatica, OpcoesAliquota2Casas},
    // Its header keeps the base's "2.00": the client never sends it.
    {"SysISS202", "2.02", aeLote, false, feSysISS, "", ceEscapada, kOpsSysISS,
     lpEntidades | lpSemDeclaracao | lpEspacos | lpQuebras, ConfigurarFaixaCompleta,
     OpcoesSysISS},
    {"SystemPro201", "2.01", aeLote | aeCanc | aeRpsGerar | aeRpsSubst, true, feSystemPro, "",
     ceCDATAEnviosESubstituicao, kOpsSystemPro, lpQuebras | lpEntidades | lpSemDeclaracao,
     ConfigurarSystemPro, OpcoesSystemPro},
    {"TcheInfo204", "2.04", aeCanc | aeRpsGerar, false, feTcheInfo, "", ceEscapada, kOpsTcheInfo,
     lpEntidades | lpQuebras, ConfigurarTcheInfo, OpcoesTcheInfo},
    {"Tributus204", "2.04", kAssinaEmissoes, true, feABRASF, "api", ceCDATA, kOperacoesABRASFv2,
     0, ConfigurarTributus, OpcoesTributus},
    {"Virtual202", "2.02", 0, true, feABRASF, "nfse", ceEscapada, kOpsVirtual, 0,
     ConfigurarSemCertificadoHttp, OpcoesVirtual},
    {"WebISS202", "2.02", kAssinaEmissoes | aeSubst, true, feABRASF, "nfse", ceCDATAEnvios,
     kOperacoesABRASFv2, lpEntidades | lpSemDeclaracao | lpEspacos | lpQuebras, nullptr,
     OpcoesWebISS202},
};

const TEnvelopeABRASF2& LinhaDoEnvelope(const std::string& nome) {
  for (const TEnvelopeABRASF2& m : kEnvelopes2)
    if (nome == m.nome) return m;
  throw ERUViNFSeException("Membro ABRASF 2 sem linha: " + nome);
}

bool EnvioDoEnvelope(TMetodo m) { return m == tmRecepcionar || m == tmRecepcionarSincrono || m == tmGerar; }

// SysISS's input and output elements: the service's name capitalised, then "in" / "out".
std::string ElementoSysISS(const TOperacaoMembro& o, const char* fim) {
  const std::string op = o.op;
  return op.substr(0, 1) + rtl::LowerCase(op.substr(1)) + fim;
}

// "<abre>" holding the header and the message in their elements, escaped ("&" first) or each
// in CDATA.
std::string PedidoEnvelope(const std::string& abre, const std::string& tagCab,
                           const std::string& tagDados, const std::string& cabecalho,
                           const std::string& mensagem, TCarga carga) {
  const auto carregar = [carga](const std::string& t) {
    return carga == cgCDATA ? SecaoCDATA(t) : EscaparCarga(t);
  };
  return PedidoCabecalhoDados(abre, tagCab, tagDados, carregar(cabecalho), carregar(mensagem),
                              cgCrua);
}

// ---- The client ------------------------------------------------------------------------------

class TClienteEnvelope2 : public TRUViNFSeXWebserviceMembro {
public:
  // `ns` the member's service namespace from the services INI (SystemPro, Tributus).
  TClienteEnvelope2(TRUViNFSeProviderEnvelope2& p, TMetodo metodo, const std::string& url,
                    std::string ns)
      : TRUViNFSeXWebserviceMembro(p.Componente(), metodo, url, p.Envelope().ops,
                                   p.Envelope().limpeza),
        p_(p),
        m_(p.Envelope()),
        ns_(std::move(ns)),
        metodo_(metodo),
        producao_(p.ConfigGeral().Ambiente == dfe::taProducao) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    const TCarga carga = Carga(o.metodo);
    const std::string op = o.op;
    switch (m_.forma) {
      case feABRASF:
        return PedidoEnvelope(std::string(m_.prefixo) + ":" + op + "Request",
                                    "nfseCabecMsg", "nfseDadosMsg", aCabecalho, aMSG, carga);
      case feSystemPro:
        return PedidoEnvelope("ns2:" + op, "nfseCabecMsg", "nfseDadosMsg", aCabecalho, aMSG,
                                    carga);
      case feSysISS:
        return ElementoXml("ws:ws." + op,
                           ElementoXml("ws:" + ElementoSysISS(o, "in"), EscaparCarga(aMSG)));
      case fe4R: {
        const std::string acao = o.acao;
        const std::string el = (producao_ ? "" : "h") + op + ".Execute";
        return "<" + el + " xmlns=\"" + acao.substr(0, acao.find("action")) + "\">" +
               ElementoXml("Entrada", EscaparCarga(aMSG)) + "</" + el + ">";
      }
      case feTcheInfo:
        return PedidoEnvelope("nfse:NfseWebService." + op, "nfse:Nfsecabecmsg",
                                    "nfse:Nfsedadosmsg", aCabecalho, aMSG, carga);
    }
    return "";
  }

  std::string Acao(const TOperacaoMembro& o) override {
    const std::string op = o.op;
    switch (m_.forma) {
      case feABRASF:
        if (p_.Eh("Tributus204")) return ns_ + op;
        if (p_.Eh("Virtual202")) return kAcaoVirtual + std::string(o.acao);
        return std::string(kABRASFServicoNamespace) + "/" + op;
      case feSysISS: return "wsaction/AWS." + op;
      case fe4R:
        return std::string(o.acao) + (producao_ ? "A" : "AH") + rtl::UpperCase(op) + ".Execute";
      case feTcheInfo: return kAcaoTcheInfo + op;
      case feSystemPro: return "";
    }
    return "";
  }

  TListaTextos Namespaces() override {
    switch (m_.forma) {
      case feABRASF:
        if (p_.Eh("Tributus204")) {
          TListaTextos ns = {"xmlns:api=\"" + ns_ + "\""};
          if (!EnvioDoEnvelope(metodo_)) ns.push_back("xmlns:xd=\"" + std::string(kNsDSig) + "\"");
          return ns;
        }
        return {"xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\""};
      case feSystemPro: return {"xmlns:ns2=\"" + ns_ + "\""};
      case feSysISS: return {"xmlns:ws=\"ws\""};
      case feTcheInfo: return {"xmlns:nfse=\"" + std::string(kABRASFv2Namespace) + "\""};
      case fe4R: return {};
    }
    return {};
  }

  TListaTextos Tags(const TOperacaoMembro& o) override {
    switch (m_.forma) {
      case feABRASF:
        if (p_.Eh("Virtual202")) return {"return", "outputXML", o.resposta};
        if (p_.Eh("SSInformatica203") && o.metodo == tmGerar)
          return {"outputXML", "nfseDadosMsg", o.resposta};
        return {"outputXML", o.resposta};
      case feSystemPro: return {"return", o.resposta};
      case feSysISS: return {ElementoSysISS(o, "out"), o.resposta};
      case fe4R: return {"Resposta", o.resposta};
      case feTcheInfo: return {"Outputxml", o.resposta};
    }
    return {};
  }

  std::string CabecalhoSoap(const TOperacaoMembro&) override {
    return p_.Eh("SSInformatica203") ? DadosUsuarioSSInformatica(Owner()) : "";
  }

  // SysISS trims the decoded answer before its declaration is dropped.
  std::string TratarXmlRetornado(const std::string& aXML) override {
    if (!p_.Eh("SysISS202")) return TRUViNFSeXWebserviceMembro::TratarXmlRetornado(aXML);
    const std::string s = LimparResposta(aXML, lpEntidades);
    return LimparResposta(rtl::Trim(s), lpSemDeclaracao | lpEspacos | lpQuebras);
  }

private:
  TCarga Carga(TMetodo m) const {
    switch (m_.carga) {
      case ceEscapada: return cgEscapada;
      case ceCDATA: return cgCDATA;
      case ceCDATAEnvios: return EnvioDoEnvelope(m) ? cgCDATA : cgEscapada;
      case ceCDATAEnviosESubstituicao:
        return EnvioDoEnvelope(m) || m == tmSubstituirNFSe ? cgCDATA : cgEscapada;
    }
    return cgEscapada;
  }

  TRUViNFSeProviderEnvelope2& p_;
  const TEnvelopeABRASF2& m_;
  std::string ns_;
  TMetodo metodo_;
  bool producao_;
};

TRUViNFSeProviderEnvelope2& ProvedorDoEnvelope2(IRUViNFSeXProvider& p) {
  return dynamic_cast<TRUViNFSeProviderEnvelope2&>(p);
}

}  // namespace

std::string CabecalhoTcheInfo(const std::string& codigoIBGE, bool producao,
                              const std::string& cpfCnpj, const std::string& token) {
  return std::string("<cabecalho versao=\"1.00\" xmlns=\"") + kABRASFv2Namespace +
         "\"><versaoDados>2.04</versaoDados>" +
         ElementoXml("CodigoIBGE", producao ? EscaparValorXml(codigoIBGE) : "9999999") +
         ElementoXml("CpfCnpj", EscaparValorXml(cpfCnpj)) +
         ElementoXml("Token", EscaparValorXml(token)) + "</cabecalho>";
}

std::string URLTributus(const std::string& url, const std::string& chave) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s = url + "?tokenAuth=";
  for (const char ch : rtl::Trim(chave)) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      s += ch;
    } else {
      s += '%';
      s += kHex[c >> 4];
      s += kHex[c & 0x0F];
    }
  }
  return s;
}

// ---- Writer, reader and provider --------------------------------------------------------------

void TNFSeW_Envelope2::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  const TEnvelopeABRASF2& m = ProvedorDoEnvelope2(Provider()).Envelope();
  if (m.opcoes != nullptr) m.opcoes(*this);
}

bool TNFSeW_Envelope2::GerarXml() {
  const TRUViNFSeProviderEnvelope2& p = ProvedorDoEnvelope2(Provider());
  if (p.Eh("SisPMJP202")) {
    const TnfseRegimeEspecialTributacao r = NFSe().RegimeEspecialTributacao;
    const bool micro = NFSe().OptanteSimplesNacional == snSim
                           ? r == retMicroempresaMunicipal
                           : r == retMicroempresaMunicipal || r == retMicroempresarioEmpresaPP;
    NrOcorrValorIss = micro ? 1 : -1;
  }
  if (p.Eh("WebISS202") && NFSe().OptanteSimplesNacional == snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv2::GerarXml();
}

TNoXml TNFSeW_Envelope2::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  if (ProvedorDoEnvelope2(Provider()).Eh("WebISS202") && RpsTemIBSCBS(NFSe().IBSCBS))
    Anexar(*e, GerarIBSCBS(NFSe().IBSCBS));
  return e;
}

// Virtual names its declaration by two double quotes and its RPS not at all.
void TNFSeW_Envelope2::DefinirIDRps() {
  if (ProvedorDoEnvelope2(Provider()).Eh("Virtual202")) {
    NFSe().InfID.ID = "\"\"";
    return;
  }
  TNFSeW_ABRASFv2::DefinirIDRps();
}

void TNFSeW_Envelope2::DefinirIDDeclaracao() {
  if (ProvedorDoEnvelope2(Provider()).Eh("Virtual202")) {
    NFSe().InfID.ID = "\"\"";
    return;
  }
  TNFSeW_ABRASFv2::DefinirIDDeclaracao();
}

std::string TNFSeR_Envelope2::NormatizarXml(const std::string& xml) {
  if (ProvedorDoEnvelope2(Provider()).Eh("4R200"))
    return TNFSeR_ABRASFv2::NormatizarXml(
        rtl::StringReplace(xml, "&", "&amp;", rtl::rfReplaceAll));
  return TNFSeR_ABRASFv2::NormatizarXml(xml);
}

void TNFSeR_Envelope2::LerInfNfse(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerInfNfse(no);
  if (!ProvedorDoEnvelope2(Provider()).Eh("WebISS202")) return;
  if (const dfe::TRUViXmlNode* g = abrasf::Filho(abrasf::Filho(no, "InfNfse"), "IBSCBS"))
    LerIBSCBSNFSe(g, NFSe().infNFSe.IBSCBS);
}

void TNFSeR_Envelope2::LerInfDeclaracaoPrestacaoServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerInfDeclaracaoPrestacaoServico(no);
  if (!ProvedorDoEnvelope2(Provider()).Eh("WebISS202")) return;
  const dfe::TRUViXmlNode* d = abrasf::Filho(no, "InfDeclaracaoPrestacaoServico");
  if (const dfe::TRUViXmlNode* g = abrasf::Filho(d, "IBSCBS")) LerIBSCBS(g, NFSe().IBSCBS);
}

TRUViNFSeProviderEnvelope2::TRUViNFSeProviderEnvelope2(TRUViNFSeX* owner,
                                                       const std::string& membro)
    : TRUViNFSeProviderABRASFv2(owner), membro_(&LinhaDoEnvelope(membro)) {}

bool TRUViNFSeProviderEnvelope2::Eh(const char* nome) const {
  return std::string(membro_->nome) == nome;
}

void TRUViNFSeProviderEnvelope2::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  const TEnvelopeABRASF2& m = *membro_;
  TConfigAssinar& a = ConfigAssinar();
  const unsigned s = m.assinadas;
  a.Rps = (s & aeRps) != 0;
  a.LoteRps = (s & aeLote) != 0;
  a.CancelarNFSe = (s & aeCanc) != 0;
  a.RpsGerarNFSe = (s & aeRpsGerar) != 0;
  a.RpsSubstituirNFSe = (s & aeRpsSubst) != 0;
  a.SubstituirNFSe = (s & aeSubst) != 0;
  if (*m.versao != '\0') {
    ConfigWebServices().VersaoDados = m.versao;
    ConfigWebServices().VersaoAtrib = m.versao;
  }
  if (m.configurar != nullptr) m.configurar(*this);
  if (m.cabecalho) ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderEnvelope2, TNFSeW_Envelope2, TNFSeR_Envelope2)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderEnvelope2::CriarClienteWebService(
    TMetodo metodo) {
  std::string url = URLObrigatoria(metodo);
  std::string ns;
  if (membro_->forma == feSystemPro || Eh("Tributus204")) ns = NameSpaceObrigatorio(*this, false);
  if (Eh("Tributus204"))
    url = URLTributus(url, Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz);
  return std::make_unique<TClienteEnvelope2>(*this, metodo, url, ns);
}

}  // namespace nfse
