#include "fiscal/nfse/providers/abrasf2_familia.h"

#include <span>

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/ws_textos.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kXmlDSigNamespace = "http://www.w3.org/2000/09/xmldsig#";

// How a member's client carries the message (table of request shapes, one per member form).
enum TFormaPedido {
  fpPadrao,          // nfse:<Op>Request with nfseCabecMsg and nfseDadosMsg escaped
  fpMitra,           // the same with ns2: and the vendor's namespace
  fpIsaneto,         // nfse:<Op>Request holding the children of the message's root
  fpISSe,            // ws:<Op> holding xml (CDATA for the emissions, escaped otherwise)
  fpISSVitoria,      // <Op xmlns=ABRASF> holding mensagemXML escaped
  fpLink3,           // tns:<Op> holding the escaped message
  fpNEA,             // nfse:<Op> holding the Envio element with the message in CDATA
  fpNotaInteligente  // <Op> holding Body escaped, the vendor's default namespace
};

// One clean-up step of an answer after the SOAP Body is taken.
enum TPasso {
  psFim, psEntidades, psSemDeclaracao, psEspacos, psQuebras, psCDATA, psAcentos, psPrefixos
};

enum TAssinadas2 : unsigned {
  a2Rps = 1u << 0,
  a2Lote = 1u << 1,
  a2Canc = 1u << 2,
  a2RpsGerar = 1u << 3,
  a2RpsSubst = 1u << 4,
  a2Subst = 1u << 5,
};

}  // namespace

struct TMembroABRASF2 {
  const char* nome;
  const char* versao;  // VersaoDados and VersaoAtrib; "" keeps the base's "2.00"
  unsigned assinadas;  // TAssinadas2
  bool cabecalho;      // the header rebuilt as the last configuration step
  TFormaPedido forma;
  std::span<const TOperacaoMembro> ops;
  TPasso limpeza[6];   // psFim-ended
  bool ibscbs;         // the RPS ends with IBSCBS; the NFS-e's IBSCBS is read
  void (*configurar)(TRUViNFSeProviderABRASF2Familia& p);
  void (*opcoes)(TNFSeW_ABRASFv2& w);
};

namespace {

// ---- Operations ------------------------------------------------------------------------------

constexpr TOperacaoMembro kOpsMitra[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", "ConsultarNfsePorFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

// ISSe answers its batch as the synchronous one.
constexpr TOperacaoMembro kOpsISSe[] = {
    {tmRecepcionar, "EnviarLoteRps", "", "EnviarLoteRpsSincronoResposta"},
    {tmRecepcionarSincrono, "EnviarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfseRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};


constexpr TOperacaoMembro kOpsLink3[] = {
    {tmRecepcionar, "recepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "recepcionarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "gerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "consultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "consultarNfsePorFaixa", "", "ConsultarNfsePorFaixaResposta"},
    {tmConsultarNFSePorRps, "consultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "cancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "substituirNfse", "", "SubstituirNfseResposta"},
};

// Futurize answers its synchronous batch as the asynchronous one.
constexpr TOperacaoMembro kOpsFuturize[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "EnviarLoteRpsResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

constexpr TOperacaoMembro kOpsNotaInteligente[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", ""},
    {tmGerar, "GerarNfse", "", ""},
    {tmConsultarLote, "ConsultarLoteRps", "", ""},
    {tmCancelarNFSe, "CancelarNfse", "", ""},
    {tmSubstituirNFSe, "SubstituirNfse", "", ""},
};

// The document element of each message, as Isaneto takes its content and NEAInformatica
// wraps the message in it.
std::string ElementoEnvio(TMetodo m, bool nea) {
  switch (m) {
    case tmRecepcionar: return "EnviarLoteRpsEnvio";
    case tmRecepcionarSincrono: return "EnviarLoteRpsSincronoEnvio";
    case tmGerar: return "GerarNfseEnvio";
    case tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case tmConsultarNFSePorFaixa: return nea ? "ConsultarNfsePorFaixaEnvio" : "ConsultarNfseFaixaEnvio";
    case tmConsultarNFSePorRps: return nea ? "ConsultarNfsePorRpsEnvio" : "ConsultarNfseRpsEnvio";
    case tmConsultarNFSeServicoPrestado: return "ConsultarNfseServicoPrestadoEnvio";
    case tmConsultarNFSeServicoTomado: return "ConsultarNfseServicoTomadoEnvio";
    case tmCancelarNFSe: return "CancelarNfseEnvio";
    case tmSubstituirNFSe: return "SubstituirNfseEnvio";
    default: return "";
  }
}

// ---- Configuration and writer options ---------------------------------------------------

void ConfigurarISSe(TRUViNFSeProviderABRASF2Familia& p) {
  p.ConfigGeral().QuebradeLinha = "\\s\\n";
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
}

void ConfigurarISSLegal(TRUViNFSeProviderABRASF2Familia& p) {
  p.ConfigGeral().Autenticacao.RequerChaveAutorizacao = true;
}

// The messages in the vendor's schema location; a missing setting is refused by the client
// (NameSpaceObrigatorio), so the configuration never raises.
void ConfigurarMitra(TRUViNFSeProviderABRASF2Familia& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
  const std::string ns = NameSpaceDoINI(p, false);
  if (!ns.empty()) p.DefinirTodosNameSpaces(ns);
  p.DefinirTodosSchemas("rps_importacao_manual.xsd");
}

void ConfigurarNEA(TRUViNFSeProviderABRASF2Familia& p) { p.ConfigGeral().QuebradeLinha = "|"; }

void ConfigurarNotaInteligente(TRUViNFSeProviderABRASF2Familia& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = true;
  s.CancelarNfse = s.SubstituirNfse = true;
  s.EnviarLoteSincrono = s.ConsultarRps = s.ConsultarFaixaNfse = false;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
}

void OpcoesGestaoISS(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = filsSemFormatacao;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
}

void OpcoesISSCamacari(TNFSeW_ABRASFv2& w) { w.FormatoItemListaServico = filsNaoSeAplica; }

void OpcoesISSe(TNFSeW_ABRASFv2& w) {
  OpcoesGestaoISS(w);
  w.NrOcorrDataPagamento = 0;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
}

void OpcoesRetencoes(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
}

// The declaration keeps its Id: Link3 signs each RPS, and a signature over a declaration
// without Id could not be verified once the RPS stands inside the batch.
void OpcoesLink3(TNFSeW_ABRASFv2& w) { w.NrOcorrValorIss = w.NrOcorrAliquota = 1; }

void OpcoesNotaInteligente(TNFSeW_ABRASFv2& w) { w.TagTomador = "TomadorServico"; }

void ConfigurarGovDigital(TRUViNFSeProviderABRASF2Familia& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  p.ConfigGeral().CancPreencherMotivo = true;
}

// Single notes without the client certificate; the synchronous batch takes the asynchronous
// batch's document element.
void ConfigurarFuturize(TRUViNFSeProviderABRASF2Familia& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
  p.ConfigGeral().ModoEnvio = meUnitario;
  p.ConfigMsgDados().LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
}

// Its own CodigoNBS is written at the end of Servico.
void OpcoesGovDigital(TNFSeW_ABRASFv2& w) {
  w.DivAliq100 = !w.Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  w.NrOcorrCodigoNBS = -1;
}

// ---- The rows ------------------------------------------------------------------------------

constexpr unsigned kAssinaTudo = a2Rps | a2Lote | a2Canc | a2RpsGerar | a2RpsSubst | a2Subst;

const TMembroABRASF2 kMembros2[] = {
    {"GestaoISS202", "2.02", kAssinaTudo, true, fpPadrao, kOperacoesABRASFv2,
     {psEntidades, psSemDeclaracao, psEspacos, psQuebras, psFim}, true, nullptr, OpcoesGestaoISS},
    {"Isaneto203", "2.03", a2Lote | a2Canc | a2RpsSubst | a2Subst, false, fpIsaneto,
     kOperacoesABRASFv2, {psQuebras, psEntidades, psEspacos, psAcentos, psFim}, false, nullptr,
     nullptr},
    {"ISSCamacari201", "2.01", a2Rps | a2Lote | a2Canc | a2RpsGerar | a2RpsSubst, true, fpPadrao,
     kOperacoesABRASFv2, {psEntidades, psCDATA, psFim}, false, nullptr, OpcoesISSCamacari},
    {"ISSe201", "2.01", a2Lote | a2Canc | a2RpsGerar, false, fpISSe, kOpsISSe,
     {psCDATA, psEntidades, psSemDeclaracao, psEspacos, psQuebras, psFim}, true, ConfigurarISSe,
     OpcoesISSe},
    {"ISSLegal203", "2.03", 0, true, fpPadrao, kOperacoesABRASFv2,
     {psEntidades, psSemDeclaracao, psFim}, false, ConfigurarISSLegal, nullptr},
    // Its message namespaces are the ABRASF ones the base already set.
    {"ISSVitoria200", "2.01", a2Rps | a2Lote | a2Canc | a2RpsGerar | a2RpsSubst, false,
     fpISSVitoria, kOperacoesFaixaABRASF2,
     {psQuebras, psEntidades, psSemDeclaracao, psEspacos, psFim},
     false, nullptr, OpcoesRetencoes},
    {"Link3200", "", a2Rps | a2Lote | a2Canc | a2RpsGerar, false, fpLink3, kOpsLink3, {psFim},
     false, nullptr, OpcoesLink3},
    {"Mitra200", "", 0, true, fpMitra, kOpsMitra, {psFim}, false, ConfigurarMitra, nullptr},
    {"NEAInformatica200", "", a2Rps | a2Lote | a2Canc | a2RpsGerar, false, fpNEA,
     kOperacoesABRASFv2, {psFim}, false, ConfigurarNEA, OpcoesRetencoes},
    {"NotaInteligente200", "", a2Rps | a2Lote | a2Canc | a2RpsGerar | a2RpsSubst, false,
     fpNotaInteligente, kOpsNotaInteligente, {psEspacos, psQuebras, psFim}, false,
     ConfigurarNotaInteligente, OpcoesNotaInteligente},
    {"GovDigital200", "", a2Rps | a2Lote | a2Canc | a2RpsGerar | a2RpsSubst, false, fpPadrao,
     kOperacoesABRASFv2, {psEntidades, psQuebras, psPrefixos, psSemDeclaracao, psFim}, false,
     ConfigurarGovDigital, OpcoesGovDigital},
    {"Futurize202", "2.02", a2Rps | a2Canc | a2RpsGerar, true, fpPadrao, kOpsFuturize,
     {psCDATA, psQuebras, psFim}, false, ConfigurarFuturize, nullptr},
    {"ISSPortoVelho200", "", a2Rps | a2Lote | a2Canc | a2RpsGerar | a2RpsSubst, false, fpPadrao,
     kOperacoesABRASFv2, {psEntidades, psSemDeclaracao, psFim}, false, nullptr, nullptr},
};

const TMembroABRASF2& LinhaDoMembro2(const std::string& nome) {
  for (const TMembroABRASF2& m : kMembros2)
    if (nome == m.nome) return m;
  throw ERUViNFSeException("Membro ABRASF 2 sem linha: " + nome);
}

// ---- The client ------------------------------------------------------------------------------

class TClienteABRASF2 : public TRUViNFSeXWebserviceMembro {
public:
  // `ns` the vendor's setting the form needs (namespace or SOAPAction base).
  TClienteABRASF2(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                  const TMembroABRASF2& m, std::string ns)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, m.ops, 0),
        m_(m),
        ns_(std::move(ns)),
        metodo_(metodo) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    const std::string op = o.op;
    switch (m_.forma) {
      case fpPadrao:
      case fpMitra:
        return PedidoPadraoABRASF2(m_.forma == fpPadrao ? "nfse" : "ns2", op, aCabecalho, aMSG);
      case fpIsaneto: {
        const std::string el = "nfse:" + op + "Request";
        const std::string abre =
            o.metodo == tmRecepcionar ? el + " xmlns=\"" + std::string(kABRASFv2Namespace) +
                                            "\" xmlns:ns2=\"" + kXmlDSigNamespace + "\""
                                      : el;
        return "<" + abre + ">" +
               dfe::ws::ConteudoElemento(aMSG, ElementoEnvio(o.metodo, false)) + "</" + el +
               ">";
      }
      case fpISSe: {
        const bool cdata =
            o.metodo == tmRecepcionar || o.metodo == tmRecepcionarSincrono || o.metodo == tmGerar;
        return ElementoXml("ws:" + op, ElementoXml("xml", cdata ? SecaoCDATA(aMSG)
                                                                 : EscaparCarga(aMSG)));
      }
      case fpISSVitoria:
        return "<" + op + " xmlns=\"" + kABRASFv2Namespace + "\">" +
               ElementoXml("mensagemXML", EscaparCarga(aMSG)) + "</" + op + ">";
      case fpLink3: return ElementoXml("tns:" + op, EscaparCarga(aMSG));
      case fpNEA:
        return ElementoXml("nfse:" + op,
                           ElementoXml(ElementoEnvio(o.metodo, true), SecaoCDATA(aMSG)));
      case fpNotaInteligente: return ElementoXml(op, ElementoXml("Body", EscaparCarga(aMSG)));
    }
    return "";
  }

  std::string Acao(const TOperacaoMembro& o) override {
    switch (m_.forma) {
      case fpPadrao: return std::string(kABRASFServicoNamespace) + "/" + o.op;
      case fpISSe: return ns_ + "#" + o.op;
      case fpISSVitoria: return std::string(kABRASFv2Namespace) + "/" + o.op;
      case fpLink3:
      case fpNotaInteligente: return o.op;
      default: return "";
    }
  }

  // The declarations of the operation in hand (Isaneto's batch declares more).
  TListaTextos Namespaces() override { return Declaracoes(tmRecepcionar == metodo_); }

  TListaTextos Declaracoes(bool lote) {
    const std::string servico = "xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\"";
    switch (m_.forma) {
      case fpPadrao:
      case fpNEA: return {servico};
      case fpMitra: return {"xmlns:ns2=\"" + ns_ + "\""};
      case fpIsaneto:
        if (lote)
          return {servico, "xmlns:nfse1=\"" + std::string(kABRASFv2Namespace) + "\"",
                  "xmlns:xd=\"" + std::string(kXmlDSigNamespace) + "\""};
        return {servico, "xmlns=\"" + std::string(kABRASFv2Namespace) + "\""};
      case fpISSe: return {"xmlns:ws=\"" + ns_ + "\""};
      case fpLink3: return {"xmlns:tns=\"" + ns_ + "\""};
      case fpNotaInteligente: return {"xmlns=\"" + ns_ + "\""};
      default: return {};
    }
  }

  TListaTextos Tags(const TOperacaoMembro& o) override {
    switch (m_.forma) {
      case fpMitra: return {"return", "outputXML", o.resposta};
      case fpIsaneto: return {"", ""};
      case fpISSe: return {"return", o.resposta};
      case fpISSVitoria: return {std::string(o.op) + "Result", o.resposta};
      case fpLink3: return {"return", "outputXML", o.resposta};
      case fpNEA: return {"outputXML", std::string(o.op) + "Response"};
      case fpNotaInteligente: return {};
      default: return {"outputXML", o.resposta};
    }
  }

  std::string TratarXmlRetornado(const std::string& aXML) override {
    std::string s = ConteudoDoElementoBody(aXML);
    for (const TPasso passo : m_.limpeza) {
      switch (passo) {
        case psFim: return s;
        case psEntidades: s = DecodificarEntidadesRespostas(s); break;
        case psSemDeclaracao: s = RemoverDeclaracaoXML(s); break;
        case psEspacos: s = dfe::RemoverEspacosEntreTags(s); break;
        case psQuebras: s = dfe::NormalizarQuebrasLinha(s); break;
        case psCDATA: s = dfe::RemoverCDATA(s); break;
        case psAcentos: s = RetirarAcentosTexto(s); break;
        case psPrefixos: s = dfe::RemoverPrefixosPadrao(s); break;
      }
    }
    return s;
  }

  // ISSLegal sends its authorization key in every request, whatever UseAuthorizationHeader.
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override {
    if (std::string(m_.nome) == "ISSLegal203") {
      headers.AddHeader("Authorization", Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz);
      return;
    }
    TRUViNFSeXWebserviceMembro::DefinirCabecalhosHttp(headers);
  }

private:
  const TMembroABRASF2& m_;
  std::string ns_;
  TMetodo metodo_;
};

}  // namespace

const TOperacaoMembro kOperacoesFaixaABRASF2[10] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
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

std::string EscaparCarga(const std::string& texto) {
  std::string s;
  s.reserve(texto.size() + texto.size() / 8);
  for (const char c : texto) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      default: s += c;
    }
  }
  return s;
}

std::string PedidoPadraoABRASF2(const std::string& prefixo, const std::string& op,
                                const std::string& cabecalho, const std::string& mensagem) {
  const std::string el = prefixo + ":" + op + "Request";
  return "<" + el + ">" + ElementoXml("nfseCabecMsg", EscaparCarga(cabecalho)) +
         ElementoXml("nfseDadosMsg", EscaparCarga(mensagem)) + "</" + el + ">";
}

std::string RetirarAcentosTexto(const std::string& texto) {
  const std::string base = rtl::RemoveAccents(texto);
  std::string s;
  s.reserve(base.size());
  for (std::size_t i = 0; i < base.size(); ++i) {
    const auto c = static_cast<unsigned char>(base[i]);
    if (c == '\b' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F)) {
      s += static_cast<char>(c);
      continue;
    }
    s += ' ';
    // One blank for the whole UTF-8 sequence of a character.
    if (c >= 0xC0)
      while (i + 1 < base.size() && (static_cast<unsigned char>(base[i + 1]) & 0xC0) == 0x80) ++i;
  }
  return s;
}

// ---- Writer, reader and provider --------------------------------------------------------------

void TNFSeW_ABRASF2Familia::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  auto& p = dynamic_cast<TRUViNFSeProviderABRASF2Familia&>(Provider());
  if (p.Membro().opcoes != nullptr) p.Membro().opcoes(*this);
}

bool TNFSeW_ABRASF2Familia::GerarXml() {
  auto& p = dynamic_cast<TRUViNFSeProviderABRASF2Familia&>(Provider());
  if (std::string(p.Membro().nome) == "GestaoISS202" &&
      NFSe().OptanteSimplesNacional == snSim)
    NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv2::GerarXml();
}

TNoXml TNFSeW_ABRASF2Familia::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  auto& p = dynamic_cast<TRUViNFSeProviderABRASF2Familia&>(Provider());
  if (p.Membro().ibscbs && RpsTemIBSCBS(NFSe().IBSCBS)) Anexar(*e, GerarIBSCBS(NFSe().IBSCBS));
  return e;
}

void TNFSeR_ABRASF2Familia::LerInfNfse(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerInfNfse(no);
  auto& p = dynamic_cast<TRUViNFSeProviderABRASF2Familia&>(Provider());
  if (!p.Membro().ibscbs || std::string(p.Membro().nome) != "ISSe201") return;
  const dfe::TRUViXmlNode* inf = abrasf::Filho(no, "InfNfse");
  if (const dfe::TRUViXmlNode* g = abrasf::Filho(inf, "IBSCBS"))
    LerIBSCBSNFSe(g, NFSe().infNFSe.IBSCBS);
}

TRUViNFSeProviderABRASF2Familia::TRUViNFSeProviderABRASF2Familia(TRUViNFSeX* owner,
                                                                 const std::string& membro)
    : TRUViNFSeProviderABRASFv2(owner), membro_(&LinhaDoMembro2(membro)) {}

void TRUViNFSeProviderABRASF2Familia::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  const TMembroABRASF2& m = *membro_;
  TConfigAssinar& a = ConfigAssinar();
  const unsigned s = m.assinadas;
  a.Rps = (s & a2Rps) != 0;
  a.LoteRps = (s & a2Lote) != 0;
  a.CancelarNFSe = (s & a2Canc) != 0;
  a.RpsGerarNFSe = (s & a2RpsGerar) != 0;
  a.RpsSubstituirNFSe = (s & a2RpsSubst) != 0;
  a.SubstituirNFSe = (s & a2Subst) != 0;
  if (*m.versao != '\0') {
    ConfigWebServices().VersaoDados = m.versao;
    ConfigWebServices().VersaoAtrib = m.versao;
  }
  if (m.configurar != nullptr) m.configurar(*this);
  // After the versions and the namespaces, whose values the header carries.
  if (m.cabecalho) ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

bool TRUViNFSeProviderABRASF2Familia::MensagemEhAlerta(const std::string& codigo,
                                                       const std::string& mensagem,
                                                       const std::string& correcao) {
  if (std::string(membro_->nome) == "ISSVitoria200" && codigo == "A31") return true;
  return TRUViNFSeProviderABRASFv2::MensagemEhAlerta(codigo, mensagem, correcao);
}

bool TRUViNFSeProviderABRASF2Familia::MensagemEhErro(const std::string& codigo,
                                                     const std::string& mensagem,
                                                     const std::string& correcao) {
  if (std::string(membro_->nome) == "ISSVitoria200" && codigo == "A31") return false;
  return TRUViNFSeProviderABRASFv2::MensagemEhErro(codigo, mensagem, correcao);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderABRASF2Familia, TNFSeW_ABRASF2Familia, TNFSeR_ABRASF2Familia)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderABRASF2Familia::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const TMembroABRASF2& m = *membro_;
  std::string ns;
  if (m.forma == fpMitra || m.forma == fpLink3 || m.forma == fpNotaInteligente)
    ns = NameSpaceObrigatorio(*this, false);
  else if (m.forma == fpISSe)
    ns = SoapActionObrigatoria(*this);
  return std::make_unique<TClienteABRASF2>(Owner(), metodo, url, m, ns);
}

}  // namespace nfse
