// The service pipeline of the provider base, its base steps and its helpers.
#include <cstdio>
#include <functional>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

[[noreturn]] void NaoDisponivel(const std::string& operacao) {
  throw ERUViNFSeException(operacao + ": operação do provedor NFS-e não disponível nesta versão");
}

void AdicionarErroProviderPipeline(TNFSeWebserviceResponse& r, const std::string& codigo,
                   const std::string& descricao) {
  TNFSeEventoCollectionItem& e = r.Erros.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
}

std::string ExtensaoProviderPipeline(TFormatoArq f) {
  switch (f) {
    case tfaJson: return ".json";
    case tfaTxt: return ".txt";
    default: return ".xml";
  }
}

std::string ComPrefixo(const std::string& prefixo) {
  return prefixo.empty() ? "" : prefixo + ":";
}

// Puts the component back to idle and clears Sucesso on any way out of a pipeline, so a
// step that raises never leaves the component looking busy or successful.
class TSaidaDoServico {
public:
  TSaidaDoServico(TRUViNFSeX& owner, TNFSeWebserviceResponse& r) : owner_(owner), r_(r) {}
  ~TSaidaDoServico() {
    if (!concluido_) {
      r_.Sucesso = false;
      owner_.SetStatus(stNFSeIdle);
    }
  }
  void Concluir() { concluido_ = true; }

private:
  TRUViNFSeX& owner_;
  TNFSeWebserviceResponse& r_;
  bool concluido_ = false;
};

}  // namespace

// What differs between the fifteen services; the frame is Executar's.
struct TRUViNFSeXProvider::TServico {
  using TChamada =
      std::function<std::string(TRUViNFSeXWebservice&, const std::string&, const std::string&)>;
  TServico(TNFSeWebserviceResponse& resposta, TStatusRUViNFSe inicial,
           std::function<TMetodo()> m, std::function<void()> prep, std::function<void()> assin,
           std::function<void()> tratar, TChamada chamada)
      : r(resposta), statusInicial(inicial), metodo(std::move(m)), preparar(std::move(prep)),
        assinar(std::move(assin)), tratarRetorno(std::move(tratar)), chamar(std::move(chamada)) {}

  TNFSeWebserviceResponse& r;
  TStatusRUViNFSe statusInicial;
  std::function<TMetodo()> metodo;
  std::function<void()> preparar;
  std::function<void()> assinar;
  std::function<void()> tratarRetorno;
  TChamada chamar;
  std::function<std::string()> prefixo;  // none: the client's time stamp
  std::function<void(TRUViNFSeXWebservice&)> antesDaChamada;
  bool tratarMsgEnvio = false;
  bool comHtml = false;
  bool statusEnvio = true;
  bool jaIniciado = false;  // the frame's steps 1 and 2 ran before (Emite, SubstituiNFSe)
};

void TRUViNFSeXProvider::Executar(TServico& s) {
  TNFSeWebserviceResponse& r = s.r;
  TSaidaDoServico saida(*owner_, r);
  if (!s.jaIniciado) {
    r.Sucesso = false;
    r.Erros.Clear();
    r.Alertas.Clear();
    r.Resumos.Clear();
    owner_->SetStatus(s.statusInicial);
  }
  s.preparar();
  if (r.Erros.Count() > 0) return;
  s.assinar();
  if (r.Erros.Count() > 0) return;
  const TMetodo metodo = s.metodo();
  ValidarMensagem(r, metodo);
  if (r.Erros.Count() > 0) return;
  if (s.tratarMsgEnvio) r.ArquivoEnvio = TratarMsgEnvio(r.ArquivoEnvio, metodo);

  std::unique_ptr<TRUViNFSeXWebservice> cliente;
  try {
    if (s.statusEnvio) owner_->SetStatus(stNFSeEnvioWebService);
    cliente = CriarClienteWebService(metodo);
    if (s.prefixo) cliente->SetPrefixo(s.prefixo());
    if (s.antesDaChamada) s.antesDaChamada(*cliente);
    r.ArquivoRetorno = s.chamar(*cliente, configMsgDados_.DadosCabecalho, r.ArquivoEnvio);
    r.Sucesso = true;
    r.EnvelopeEnvio = cliente->Envio();
    r.EnvelopeRetorno = cliente->Retorno();
    if (s.comHtml) r.HtmlRetorno = cliente->HtmlRetorno();
  } catch (const rtl::Exception& e) {
    if (cliente) {
      r.EnvelopeEnvio = cliente->Envio();
      r.EnvelopeRetorno = cliente->Retorno();
    }
    AdicionarErroProviderPipeline(r, "X999", std::string("Erro de Conexão: ") + e.what());
    r.Sucesso = false;
  }
  cliente.reset();

  if (r.Sucesso) {
    owner_->SetStatus(stNFSeAguardaProcesso);
    try {
      s.tratarRetorno();
    } catch (const rtl::Exception& e) {
      AdicionarErroProviderPipeline(r, "X999", std::string("Erro ao tratar o retorno: ") + e.what());
    }
    r.Sucesso = r.Erros.Count() == 0;
  }
  owner_->SetStatus(stNFSeIdle);
  saida.Concluir();
}

// ---- The sixteen entries -------------------------------------------------------------------

namespace {

TMetodo MetodoDoModo(TmodoEnvio modo) {
  switch (modo) {
    case meLoteAssincrono: return tmRecepcionar;
    case meLoteSincrono: return tmRecepcionarSincrono;
    case meTeste: return tmTeste;
    default: return tmGerar;
  }
}

}  // namespace

void TRUViNFSeXProvider::Emite() {
  TNFSeEmiteResponse& r = EmiteResponse();
  r.Sucesso = false;
  r.Erros.Clear();
  r.Alertas.Clear();
  r.Resumos.Clear();
  owner_->SetStatus(stNFSeRecepcao);
  if (r.ModoEnvio == meAutomatico) r.ModoEnvio = configGeral_.ModoEnvio;
  r.MinRps = configGeral_.NumMinRpsEnviar;
  r.MaxRps = r.ModoEnvio == meUnitario ? configGeral_.NumMaxRpsGerar : configGeral_.NumMaxRpsEnviar;
  const TmodoEnvio modo = r.ModoEnvio;
  TServico s{r, stNFSeRecepcao, [modo] { return MetodoDoModo(modo); },
             [&] { PrepararEmitir(r); }, [&] { AssinarEmitir(r); },
             [&] { TratarRetornoEmitir(r); }, nullptr};
  s.jaIniciado = true;
  s.tratarMsgEnvio = true;
  s.prefixo = [&] { return r.NumeroLote; };
  switch (modo) {
    case meLoteAssincrono:
      s.chamar = [](TRUViNFSeXWebservice& c, const std::string& h, const std::string& m) {
        return c.Recepcionar(h, m);
      };
      break;
    case meLoteSincrono:
      s.chamar = [](TRUViNFSeXWebservice& c, const std::string& h, const std::string& m) {
        return c.RecepcionarSincrono(h, m);
      };
      break;
    case meTeste:
      s.chamar = [](TRUViNFSeXWebservice& c, const std::string& h, const std::string& m) {
        return c.TesteEnvio(h, m);
      };
      break;
    default:
      s.comHtml = true;
      s.chamar = [](TRUViNFSeXWebservice& c, const std::string& h, const std::string& m) {
        return c.GerarNFSe(h, m);
      };
  }
  Executar(s);
}

void TRUViNFSeXProvider::GeraLote() {
  TNFSeEmiteResponse& g = GerarResponse();
  TSaidaDoServico saida(*owner_, g);
  g.Sucesso = false;
  g.Erros.Clear();
  g.Alertas.Clear();
  g.Resumos.Clear();
  owner_->SetStatus(stNFSeRecepcao);
  if (g.ModoEnvio == meAutomatico) g.ModoEnvio = configGeral_.ModoEnvio;
  g.MaxRps = g.ModoEnvio == meUnitario ? configGeral_.NumMaxRpsGerar : configGeral_.NumMaxRpsEnviar;
  const auto parar = [&] {
    owner_->SetStatus(stNFSeIdle);
    saida.Concluir();
  };
  PrepararEmitir(g);
  if (g.Erros.Count() > 0) return parar();
  AssinarEmitir(g);
  if (g.Erros.Count() > 0) return parar();
  ValidarMensagem(g, MetodoDoModo(g.ModoEnvio));
  if (g.Erros.Count() > 0) return parar();
  const std::string nome = NomeArquivoSeguro(g.NumeroLote) + "-env-lot.xml";
  g.NomeArq = nome;
  owner_->Gravar(nome, g.ArquivoEnvio, "", true);
  g.NomeArq = rtl::IncludeTrailingPathDelimiter(owner_->Configuracoes().Arquivos().PathSalvar()) + nome;
  owner_->SetStatus(stNFSeIdle);
  g.Sucesso = g.Erros.Count() == 0;
  saida.Concluir();
}

#define QV_NFSE_CHAMADA(metodo)                                                          \
  [](TRUViNFSeXWebservice& c, const std::string& h, const std::string& m) {               \
    return c.metodo(h, m);                                                               \
  }

void TRUViNFSeXProvider::ConsultaSituacao() {
  TNFSeConsultaSituacaoResponse& r = ConsultaSituacaoResponse();
  TServico s{r, stNFSeConsultaSituacao, [] { return tmConsultarSituacao; },
             [&] { PrepararConsultaSituacao(r); }, [&] { AssinarConsultaSituacao(r); },
             [&] { TratarRetornoConsultaSituacao(r); }, QV_NFSE_CHAMADA(ConsultarSituacao)};
  s.prefixo = [&] { return r.Protocolo; };
  Executar(s);
}

void TRUViNFSeXProvider::ConsultaLoteRps() {
  TNFSeConsultaLoteRpsResponse& r = ConsultaLoteRpsResponse();
  TServico s{r, stNFSeConsulta, [] { return tmConsultarLote; },
             [&] { PrepararConsultaLoteRps(r); }, [&] { AssinarConsultaLoteRps(r); },
             [&] { TratarRetornoConsultaLoteRps(r); }, QV_NFSE_CHAMADA(ConsultarLote)};
  s.prefixo = [&] { return r.Protocolo; };
  Executar(s);
}

void TRUViNFSeXProvider::ConsultaNFSeporRps() {
  TNFSeConsultaNFSeporRpsResponse& r = ConsultaNFSeporRpsResponse();
  TServico s{r, stNFSeConsulta, [] { return tmConsultarNFSePorRps; },
             [&] { PrepararConsultaNFSeporRps(r); }, [&] { AssinarConsultaNFSeporRps(r); },
             [&] { TratarRetornoConsultaNFSeporRps(r); }, QV_NFSE_CHAMADA(ConsultarNFSePorRps)};
  s.prefixo = [&] { return r.NumeroRps + r.SerieRps; };
  Executar(s);
}

void TRUViNFSeXProvider::ConsultaNFSe() {
  TNFSeConsultaNFSeResponse& r = ConsultaNFSeResponse();
  TServico s{r, stNFSeConsulta, [&] { return r.Metodo; }, [&] { PrepararConsultaNFSe(r); },
             [&] { AssinarConsultaNFSe(r); }, [&] { TratarRetornoConsultaNFSe(r); }, nullptr};
  s.comHtml = true;
  s.prefixo = [&] {
    const TInfConsultaNFSe& i = r.InfConsultaNFSe;
    if (i.DataInicial > 0 && i.DataFinal > 0)
      return rtl::FormatDateTime("yyyymmdd", i.DataInicial) +
             rtl::FormatDateTime("yyyymmdd", i.DataFinal);
    const auto numero = [](const std::string& t, int largura) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%0*d", largura, rtl::StrToIntDef(rtl::Trim(t), 0));
      return std::string(buf);
    };
    return numero(i.NumeroIniNFSe, 15) + numero(i.NumeroFinNFSe, 15) +
           numero(std::to_string(i.Pagina), 6);
  };
  s.chamar = [&](TRUViNFSeXWebservice& c, const std::string& h, const std::string& m) {
    switch (r.Metodo) {
      case tmConsultarNFSePorFaixa:
        r.InfConsultaNFSe.tpConsulta = tcPorFaixa;
        return c.ConsultarNFSePorFaixa(h, m);
      case tmConsultarNFSeServicoPrestado:
        r.InfConsultaNFSe.tpConsulta = tcServicoPrestado;
        return c.ConsultarNFSeServicoPrestado(h, m);
      case tmConsultarNFSeServicoTomado:
        r.InfConsultaNFSe.tpConsulta = tcServicoTomado;
        return c.ConsultarNFSeServicoTomado(h, m);
      case tmConsultarNFSePorChave:
        r.InfConsultaNFSe.tpConsulta = tcPorChave;
        return c.ConsultarNFSePorChave(h, m);
      default:
        r.InfConsultaNFSe.tpConsulta = tcPorNumero;
        return c.ConsultarNFSe(h, m);
    }
  };
  Executar(s);
}

void TRUViNFSeXProvider::ConsultaLinkNFSe() {
  TNFSeConsultaLinkNFSeResponse& r = ConsultaLinkNFSeResponse();
  TServico s{r, stNFSeConsulta, [&] { return r.Metodo; }, [&] { PrepararConsultaLinkNFSe(r); },
             [&] { AssinarConsultaLinkNFSe(r); }, [&] { TratarRetornoConsultaLinkNFSe(r); },
             QV_NFSE_CHAMADA(ConsultarLinkNFSe)};
  s.prefixo = [&] { return r.Protocolo; };
  s.statusEnvio = false;
  Executar(s);
}

void TRUViNFSeXProvider::CancelaNFSe() {
  TNFSeCancelaNFSeResponse& r = CancelaNFSeResponse();
  TServico s{r, stNFSeCancelamento, [] { return tmCancelarNFSe; },
             [&] { PrepararCancelaNFSe(r); }, [&] { AssinarCancelaNFSe(r); },
             [&] { TratarRetornoCancelaNFSe(r); }, QV_NFSE_CHAMADA(Cancelar)};
  s.prefixo = [&] {
    return r.InfCancelamento.NumeroNFSe.empty() ? r.InfCancelamento.ChaveNFSe
                                                : r.InfCancelamento.NumeroNFSe;
  };
  Executar(s);
}

void TRUViNFSeXProvider::SubstituiNFSe() {
  TNFSeSubstituiNFSeResponse& r = SubstituiNFSeResponse();
  TSaidaDoServico saida(*owner_, r);
  r.Sucesso = false;
  r.Erros.Clear();
  r.Alertas.Clear();
  r.Resumos.Clear();
  owner_->SetStatus(stNFSeSubstituicao);
  {
    // The cancellation request that the substitution carries, built by this provider's
    // cancellation steps.
    TNFSeCancelaNFSeResponse c;
    const TInfCancelamento& de = r.InfCancelamento;
    TInfCancelamento& para = c.InfCancelamento;
    para.NumeroNFSe = de.NumeroNFSe;
    para.SerieNFSe = de.SerieNFSe;
    para.CodCancelamento = de.CodCancelamento;
    para.MotCancelamento = de.MotCancelamento;
    para.NumeroLote = de.NumeroLote;
    para.CodVerificacao = de.CodVerificacao;
    para.NumeroNFSeSubst = de.NumeroNFSeSubst;
    para.CodMunicipio = de.CodMunicipio;
    const auto copiarErros = [&] {
      for (int i = 0; i < c.Erros.Count(); ++i)
        AdicionarErroProviderPipeline(r, c.Erros.Items(i).Codigo, c.Erros.Items(i).Descricao);
    };
    PrepararCancelaNFSe(c);
    if (c.Erros.Count() == 0) AssinarCancelaNFSe(c);
    if (c.Erros.Count() > 0) {
      copiarErros();
      owner_->SetStatus(stNFSeIdle);
      saida.Concluir();
      return;
    }
    r.PedCanc = ObterConteudoTag(c.ArquivoEnvio, "CancelarNfseEnvio", false, true);
    // A provider whose client adds the root (and its credentials) writes the Pedido bare.
    if (r.PedCanc.empty() && c.ArquivoEnvio.find("CancelarNfseEnvio") == std::string::npos)
      r.PedCanc = c.ArquivoEnvio;
  }
  TServico s{r, stNFSeSubstituicao, [] { return tmSubstituirNFSe; },
             [&] { PrepararSubstituiNFSe(r); }, [&] { AssinarSubstituiNFSe(r); },
             [&] { TratarRetornoSubstituiNFSe(r); }, QV_NFSE_CHAMADA(SubstituirNFSe)};
  s.jaIniciado = true;
  s.prefixo = [&] { return r.InfCancelamento.NumeroNFSe; };
  Executar(s);
  saida.Concluir();
}

void TRUViNFSeXProvider::GerarToken() {
  TNFSeGerarTokenResponse& r = GerarTokenResponse();
  TServico s{r, stNFSeGerarToken, [] { return tmGerarToken; }, [&] { PrepararGerarToken(r); },
             [&] { AssinarGerarToken(r); }, [&] { TratarRetornoGerarToken(r); },
             QV_NFSE_CHAMADA(GerarToken)};
  Executar(s);
}

void TRUViNFSeXProvider::EnviarEvento() {
  TNFSeEnviarEventoResponse& r = EnviarEventoResponse();
  TServico s{r, stNFSeGerarToken, [] { return tmEnviarEvento; },
             [&] { PrepararEnviarEvento(r); }, [&] { AssinarEnviarEvento(r); },
             [&] { TratarRetornoEnviarEvento(r); }, QV_NFSE_CHAMADA(EnviarEvento)};
  s.tratarMsgEnvio = true;
  s.prefixo = [&] { return NomeArquivoSeguro(r.InfEvento.pedRegEvento.ID); };
  s.antesDaChamada = [&](TRUViNFSeXWebservice& c) {
    TConfiguracoesNFSe& conf = owner_->Configuracoes();
    const TEmitenteConfNFSe& e = conf.Geral().Emitente();
    c.SetPath(conf.Arquivos().GetPathEvento(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual));
  };
  Executar(s);
}

void TRUViNFSeXProvider::ConsultarEvento() {
  TNFSeConsultarEventoResponse& r = ConsultarEventoResponse();
  TServico s{r, stNFSeConsultarEvento, [] { return tmConsultarEvento; },
             [&] { PrepararConsultarEvento(r); }, [&] { AssinarConsultarEvento(r); },
             [&] { TratarRetornoConsultarEvento(r); }, QV_NFSE_CHAMADA(ConsultarEvento)};
  s.prefixo = [&] { return r.ChaveNFSe; };
  Executar(s);
}

void TRUViNFSeXProvider::ConsultarDFe() {
  TNFSeConsultarDFeResponse& r = ConsultarDFeResponse();
  TServico s{r, stNFSeConsultarDFe, [] { return tmConsultarDFe; },
             [&] { PrepararConsultarDFe(r); }, [&] { AssinarConsultarDFe(r); },
             [&] { TratarRetornoConsultarDFe(r); }, QV_NFSE_CHAMADA(ConsultarDFe)};
  s.prefixo = [&] { return r.ChaveNFSe; };
  Executar(s);
}

void TRUViNFSeXProvider::ConsultarParam() {
  TNFSeConsultarParamResponse& r = ConsultarParamResponse();
  TServico s{r, stNFSeConsultarParam, [] { return tmConsultarParam; },
             [&] { PrepararConsultarParam(r); }, [&] { AssinarConsultarParam(r); },
             [&] { TratarRetornoConsultarParam(r); }, QV_NFSE_CHAMADA(ConsultarParam)};
  s.prefixo = [&] {
    return std::to_string(r.CodigoMunicipio) + "-" + ParamMunicToStr(r.tpParamMunic);
  };
  Executar(s);
}

void TRUViNFSeXProvider::ConsultarSeqRps() {
  TNFSeConsultarSeqRpsResponse& r = ConsultarSeqRpsResponse();
  TServico s{r, stNFSeConsultarSeqRps, [] { return tmConsultarSeqRps; },
             [&] { PrepararConsultarSeqRps(r); }, [&] { AssinarConsultarSeqRps(r); },
             [&] { TratarRetornoConsultarSeqRps(r); }, QV_NFSE_CHAMADA(ConsultarSeqRps)};
  Executar(s);
}

void TRUViNFSeXProvider::ObterDANFSE() {
  TNFSeObterDANFSEResponse& r = ObterDANFSEResponse();
  TServico s{r, stNFSEObterDANFSE, [] { return tmObterDANFSE; },
             [&] { PrepararObterDANFSE(r); }, [&] { AssinarObterDANFSE(r); },
             [&] { TratarRetornoObterDANFSE(r); }, QV_NFSE_CHAMADA(ObterDANFSE)};
  Executar(s);
}

#undef QV_NFSE_CHAMADA

// ---- Base steps ----------------------------------------------------------------------------

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeXProvider::CriarClienteWebService(TMetodo) {
  NaoDisponivel("CriarClienteWebService");
}

std::string TRUViNFSeXProvider::TratarMsgEnvio(const std::string& msg, TMetodo) { return msg; }

void TRUViNFSeXProvider::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TConfigSchemas& sc = configSchemas_;
  if (!sc.Validar) return;
  TConfigMsgDados& m = configMsgDados_;
  std::string ns;
  std::string schema;
  switch (metodo) {
    case tmRecepcionar: ns = m.LoteRps.xmlns; schema = sc.Recepcionar; break;
    case tmRecepcionarSincrono: ns = m.LoteRpsSincrono.xmlns; schema = sc.RecepcionarSincrono; break;
    case tmGerar: ns = m.GerarNFSe.xmlns; schema = sc.GerarNFSe; break;
    case tmConsultarNFSePorRps: ns = m.ConsultarNFSeRps.xmlns; schema = sc.ConsultarNFSeRps; break;
    case tmConsultarSituacao: ns = m.ConsultarSituacao.xmlns; schema = sc.ConsultarSituacao; break;
    case tmConsultarLote: ns = m.ConsultarLote.xmlns; schema = sc.ConsultarLote; break;
    case tmConsultarNFSe: ns = m.ConsultarNFSe.xmlns; schema = sc.ConsultarNFSe; break;
    case tmConsultarNFSePorChave:
      ns = m.ConsultarNFSePorChave.xmlns;
      schema = sc.ConsultarNFSePorChave;
      break;
    case tmConsultarNFSePorFaixa:
      ns = m.ConsultarNFSePorFaixa.xmlns;
      schema = sc.ConsultarNFSePorFaixa;
      break;
    case tmConsultarNFSeServicoPrestado:
      ns = m.ConsultarNFSeServicoPrestado.xmlns;
      schema = sc.ConsultarNFSeServicoPrestado;
      break;
    case tmConsultarNFSeServicoTomado:
      ns = m.ConsultarNFSeServicoTomado.xmlns;
      schema = sc.ConsultarNFSeServicoTomado;
      break;
    case tmConsultarLinkNFSe: ns = m.ConsultarLinkNFSe.xmlns; schema = sc.ConsultarLinkNFSe; break;
    case tmCancelarNFSe: ns = m.CancelarNFSe.xmlns; schema = sc.CancelarNFSe; break;
    case tmSubstituirNFSe: ns = m.SubstituirNFSe.xmlns; schema = sc.SubstituirNFSe; break;
    case tmAbrirSessao: ns = m.AbrirSessao.xmlns; schema = sc.AbrirSessao; break;
    case tmFecharSessao: ns = m.FecharSessao.xmlns; schema = sc.FecharSessao; break;
    case tmGerarToken: ns = m.GerarToken.xmlns; schema = sc.GerarToken; break;
    case tmEnviarEvento: ns = m.EnviarEvento.xmlns; schema = sc.EnviarEvento; break;
    case tmConsultarEvento: ns = m.ConsultarEvento.xmlns; schema = sc.ConsultarEvento; break;
    case tmConsultarDFe: ns = m.ConsultarDFe.xmlns; schema = sc.ConsultarDFe; break;
    case tmConsultarParam: ns = m.ConsultarParam.xmlns; schema = sc.ConsultarParam; break;
    case tmConsultarSeqRps: ns = m.ConsultarSeqRps.xmlns; schema = sc.ConsultarSeqRps; break;
    case tmObterDANFSE: ns = m.ObterDANFSE.xmlns; schema = sc.ObterDANFSE; break;
    case tmTeste:
    case tmGerarLote:
    case tmTodos: ns = DefaultNameSpaceURI(); schema = sc.Teste; break;
  }
  owner_->SSL().SetNameSpaceURI(ns);
  if (schema == "***") {
    AdicionarErroProviderPipeline(r, "X001", "Serviço não implementado pelo Provedor.");
    return;
  }
  TConfiguracoesNFSe& conf = owner_->Configuracoes();
  const std::string arquivo =
      conf.Geral().MontarPathSchema()
          ? rtl::IncludeTrailingPathDelimiter(GetSchemaPath()) + schema
          : rtl::IncludeTrailingPathDelimiter(conf.Arquivos().PathSchemas()) + schema;
  std::string erro;
  if (!owner_->SSL().Validar(r.ArquivoEnvio, arquivo, erro) || !erro.empty())
    AdicionarErroProviderPipeline(r, "X800", "Erro de Validação: " + erro);
}

std::string TRUViNFSeXProvider::NomeAtributoId() const {
  return configAssinar_.IncluirURI ? configGeral_.Identificador : "ID";
}

void TRUViNFSeXProvider::AssinarMensagem(TNFSeWebserviceResponse& r, bool assinar,
                                         const std::string& docElemento,
                                         const std::string& infElemento,
                                         const std::string& idDe) {
  if (!assinar) return;
  const std::string atributo = NomeAtributoId();
  try {
    const std::string id = MontarIdAssinatura(r.ArquivoEnvio, idDe, atributo);
    r.ArquivoEnvio =
        owner_->SSL().Assinar(r.ArquivoEnvio, docElemento, infElemento, "", "", "", atributo, id);
  } catch (const rtl::Exception& e) {
    AdicionarErroProviderPipeline(r, "X801", std::string("Erro ao Assinar: ") + e.what());
  }
}

// Refusing bodies of the steps the providers supply.
#define QV_NFSE_PASSOS_BASE(Servico, Resposta, Flag, Entrada)                                   \
  void TRUViNFSeXProvider::Preparar##Servico(Resposta&) { NaoDisponivel("Preparar" #Servico); } \
  void TRUViNFSeXProvider::GerarMsgDados##Servico(Resposta&, TNFSeParamsResponse&) {            \
    NaoDisponivel("GerarMsgDados" #Servico);                                                  \
  }                                                                                           \
  void TRUViNFSeXProvider::TratarRetorno##Servico(Resposta&) {                                 \
    NaoDisponivel("TratarRetorno" #Servico);                                                  \
  }
#define QV_NFSE_ASSINAR(Servico, Resposta, Flag, Entrada)                                 \
  void TRUViNFSeXProvider::Assinar##Servico(Resposta& r) {                                 \
    const TDocElement& e = configMsgDados_.Entrada;                                       \
    AssinarMensagem(r, configAssinar_.Flag, ComPrefixo(configMsgDados_.Prefixo) + e.DocElemento, \
                    e.InfElemento, e.DocElemento);                                        \
  }
#define QV_NFSE_SERVICO(Servico, Resposta, Flag, Entrada) \
  QV_NFSE_PASSOS_BASE(Servico, Resposta, Flag, Entrada)  \
  QV_NFSE_ASSINAR(Servico, Resposta, Flag, Entrada)

QV_NFSE_PASSOS_BASE(Emitir, TNFSeEmiteResponse, LoteRps, LoteRps)
QV_NFSE_PASSOS_BASE(ConsultaNFSe, TNFSeConsultaNFSeResponse, ConsultarNFSe, ConsultarNFSe)
QV_NFSE_SERVICO(ConsultaSituacao, TNFSeConsultaSituacaoResponse, ConsultarSituacao,
                ConsultarSituacao)
QV_NFSE_SERVICO(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse, ConsultarLote, ConsultarLote)
QV_NFSE_SERVICO(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse, ConsultarNFSeRps,
                ConsultarNFSeRps)
QV_NFSE_SERVICO(ConsultaLinkNFSe, TNFSeConsultaLinkNFSeResponse, ConsultarLinkNFSe,
                ConsultarLinkNFSe)
QV_NFSE_SERVICO(CancelaNFSe, TNFSeCancelaNFSeResponse, CancelarNFSe, CancelarNFSe)
QV_NFSE_SERVICO(SubstituiNFSe, TNFSeSubstituiNFSeResponse, SubstituirNFSe, SubstituirNFSe)
QV_NFSE_SERVICO(GerarToken, TNFSeGerarTokenResponse, GerarToken, GerarToken)
QV_NFSE_SERVICO(EnviarEvento, TNFSeEnviarEventoResponse, EnviarEvento, EnviarEvento)
QV_NFSE_SERVICO(ConsultarEvento, TNFSeConsultarEventoResponse, ConsultarEvento, ConsultarEvento)
QV_NFSE_SERVICO(ConsultarDFe, TNFSeConsultarDFeResponse, ConsultarDFe, ConsultarDFe)
QV_NFSE_SERVICO(ConsultarParam, TNFSeConsultarParamResponse, ConsultarParam, ConsultarParam)
QV_NFSE_SERVICO(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse, ConsultarSeqRps, ConsultarSeqRps)
QV_NFSE_SERVICO(ObterDANFSE, TNFSeObterDANFSEResponse, ObterDANFSE, ObterDANFSE)
#undef QV_NFSE_SERVICO
#undef QV_NFSE_ASSINAR
#undef QV_NFSE_PASSOS_BASE

void TRUViNFSeXProvider::AssinarEmitir(TNFSeEmiteResponse& r) {
  const TRUViNFSeXServicosDispobilizados& sd = configGeral_.ServicosDisponibilizados;
  switch (r.ModoEnvio) {
    case meTeste: if (!sd.TestarEnvio) return; break;
    case meLoteSincrono: if (!sd.EnviarLoteSincrono) return; break;
    case meLoteAssincrono: if (!sd.EnviarLoteAssincrono) return; break;
    case meUnitario: if (!sd.EnviarUnitario) return; break;
    default: break;
  }
  const TConfigMsgDados& m = configMsgDados_;
  const std::string p = ComPrefixo(m.Prefixo);
  switch (r.ModoEnvio) {
    case meLoteAssincrono:
    case meTeste:
      AssinarMensagem(r, configAssinar_.LoteRps, p + m.LoteRps.DocElemento, m.LoteRps.InfElemento,
                      m.LoteRps.DocElemento);
      break;
    case meLoteSincrono:
      AssinarMensagem(r, configAssinar_.LoteRps, p + m.LoteRpsSincrono.DocElemento,
                      p + m.LoteRpsSincrono.InfElemento, m.LoteRpsSincrono.DocElemento);
      break;
    default:
      AssinarMensagem(r, configAssinar_.LoteGerarNFSe, p + m.GerarNFSe.DocElemento,
                      ComPrefixo(m.PrefixoTS) + m.GerarNFSe.InfElemento, m.GerarNFSe.DocElemento);
  }
}

void TRUViNFSeXProvider::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TConfigMsgDados& m = configMsgDados_;
  const TConfigAssinar& a = configAssinar_;
  const TDocElement* e = &m.ConsultarNFSe;
  bool flag = a.ConsultarNFSe;
  switch (r.InfConsultaNFSe.tpConsulta) {
    case tcPorFaixa:
    case tcPorPeriodo: e = &m.ConsultarNFSePorFaixa; flag = a.ConsultarNFSePorFaixa; break;
    case tcServicoPrestado:
      e = &m.ConsultarNFSeServicoPrestado;
      flag = a.ConsultarNFSeServicoPrestado;
      break;
    case tcServicoTomado:
      e = &m.ConsultarNFSeServicoTomado;
      flag = a.ConsultarNFSeServicoTomado;
      break;
    default: break;
  }
  AssinarMensagem(r, flag, ComPrefixo(m.Prefixo) + e->DocElemento, e->InfElemento, e->DocElemento);
}

// ---- Helpers -------------------------------------------------------------------------------

std::string TRUViNFSeXProvider::MontarIdLote(const std::string& aNumeroLote) {
  const std::string& id = configGeral_.Identificador;
  return id.empty() ? "" : " " + id + "=\"Lote_" + aNumeroLote + "\"";
}

std::string TRUViNFSeXProvider::MontarIdCancelamento(const std::string& a, const std::string& b,
                                                     const std::string& c) {
  const std::string& id = configGeral_.Identificador;
  return id.empty() ? "" : " " + id + "=\"Canc_" + a + b + c + "\"";
}

std::string TRUViNFSeXProvider::MontarIdAssinatura(const std::string& xml,
                                                   const std::string& elemento,
                                                   const std::string& atributo) {
  const std::string& valor = configAssinar_.IdSignatureValue;
  if (valor.empty()) return "";
  return " Id=\"" + valor +
         dfe::ObterURIReferencia(xml, elemento, atributo.empty() ? "Id" : atributo) + "\"";
}

std::string TRUViNFSeXProvider::PrepararRpsParaLote(const std::string& xml) {
  const size_t fim = xml.find('>');
  const std::string resto = fim == std::string::npos ? xml : xml.substr(fim + 1);
  if (xml.find("<Rps>") != std::string::npos) return "<Rps>" + resto;
  return "<" + ComPrefixo(configMsgDados_.PrefixoTS) + "Rps>" + resto;
}

std::string TRUViNFSeXProvider::MontarCabecalho(const std::string& aNameSpace) {
  const std::string ns = aNameSpace.empty() ? configMsgDados_.XmlRps.xmlns : aNameSpace;
  return "<cabecalho versao=\"" + EscaparValorXml(configWebServices_.VersaoAtrib) +
         "\" xmlns=\"" + EscaparValorXml(ns) + "\"><versaoDados>" +
         EscaparValorXml(configWebServices_.VersaoDados) + "</versaoDados></cabecalho>";
}

std::string TRUViNFSeXProvider::MontarTagCpfCnpj(const std::string& documento,
                                                 const std::string& prefixo) {
  const std::string d = rtl::UpperCase(rtl::OnlyAlphaNum(documento));
  if (d.empty()) return "";
  const std::string tag = prefixo + (d.size() == 14 ? "Cnpj" : "Cpf");
  return "<" + tag + ">" + d + "</" + tag + ">";
}

std::string TRUViNFSeXProvider::MontarTagInscricaoMunicipal(const std::string& im,
                                                            const std::string& prefixo) {
  if (im.empty()) return "";
  return "<" + prefixo + "InscricaoMunicipal>" + EscaparValorXml(im) + "</" + prefixo +
         "InscricaoMunicipal>";
}

TNotaFiscal& TRUViNFSeXProvider::CarregarNFSeRetornada(TNotaFiscal* nota, const std::string& xml) {
  if (nota != nullptr) {
    nota->SetXmlNfse(xml);
  } else {
    TNotasFiscais& notas = owner_->NotasFiscais();
    notas.LoadFromString(xml, false);
    nota = &notas.Items(notas.Count() - 1);
  }
  if (!nota->XmlRps.empty() && nota->XmlNfse().empty()) nota->SetXmlNfseSemLer(nota->XmlRps);
  return *nota;
}

void TRUViNFSeXProvider::SalvarConteudo(const std::string& nome, const std::string& conteudo,
                                        TFormatoArq formato, bool xmlPorGravar) {
  if (formato == tfaXml && xmlPorGravar) {
    owner_->Gravar(nome, conteudo, "", true);
    return;
  }
  const std::string texto = formato == tfaXml ? conteudo : RemoverDeclaracaoXML(conteudo);
  if (texto.empty()) return;
  const std::string arquivo =
      formato == tfaXml ? nome : rtl::StringReplace(nome, ".xml", ExtensaoProviderPipeline(formato), rtl::rfReplaceAll);
  rtl::ForceDirectories(rtl::ExtractFilePath(arquivo));
  rtl::WriteFileBytes(arquivo, rtl::Utf8ToCp1252(texto));
}

void TRUViNFSeXProvider::SalvarArquivoRps(TNotaFiscal& nota) {
  if (!owner_->Configuracoes().Arquivos().Salvar()) return;
  const TFormatoArq f = configGeral_.FormatoArqRecibo;
  if (nota.NomeArqRps.empty()) nota.NomeArqRps = nota.CalcularNomeArquivoCompleto();
  if (f == tfaXml) {
    owner_->Gravar(nota.NomeArqRps, OcultarCredenciais(nota.XmlRps, configGeral_.ElementosSecretos),
                   "", true);
    return;
  }
  nota.XmlRps = RemoverDeclaracaoXML(nota.XmlRps);
  nota.NomeArqRps = rtl::StringReplace(nota.NomeArqRps, ".xml", ExtensaoProviderPipeline(f), rtl::rfReplaceAll);
  SalvarConteudo(nota.NomeArqRps, OcultarCredenciais(nota.XmlRps, configGeral_.ElementosSecretos),
                 tfaTxt, false);
}

void TRUViNFSeXProvider::SalvarArquivoNFSe(TNotaFiscal& nota) {
  TConfiguracoesNFSe& conf = owner_->Configuracoes();
  const TEmitenteConfNFSe& e = conf.Geral().Emitente();
  const rtl::TDateTime data = conf.Arquivos().EmissaoPathNFSe() ? nota.NFSe().DataEmissao : rtl::Now();
  nota.NomeArq = rtl::IncludeTrailingPathDelimiter(
                     conf.Arquivos().GetPathNFSe(data, e.CNPJ, e.DadosEmitente.InscricaoEstadual)) +
                 owner_->GetNumID(&nota.NFSe()) + "-nfse.xml";
  nota.Confirmada = true;
  if (!conf.Arquivos().Salvar()) return;
  std::string conteudo = nota.XmlNfse();
  if (conteudo.empty()) conteudo = nota.XmlEspelho;
  if (conteudo.empty()) conteudo = nota.XmlRps;
  const TFormatoArq f = configGeral_.FormatoArqNota;
  SalvarConteudo(nota.NomeArq, conteudo, f, true);
  if (f != tfaXml) nota.NomeArq = rtl::StringReplace(nota.NomeArq, ".xml", ExtensaoProviderPipeline(f), rtl::rfReplaceAll);
}

void TRUViNFSeXProvider::SalvarConteudoNFSe(const std::string& id, const std::string& conteudo) {
  TConfiguracoesNFSe& conf = owner_->Configuracoes();
  if (!conf.Arquivos().Salvar()) return;
  const TEmitenteConfNFSe& e = conf.Geral().Emitente();
  const std::string nome =
      rtl::IncludeTrailingPathDelimiter(
          conf.Arquivos().GetPathNFSe(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual)) +
      NomeArquivoSeguro(id) + "-nfse.xml";
  SalvarConteudo(nome, RemoverDeclaracaoXML(conteudo), configGeral_.FormatoArqNota, true);
}

void TRUViNFSeXProvider::SalvarPDFNFSe(const std::string& id, const std::string& pdf) {
  TConfiguracoesNFSe& conf = owner_->Configuracoes();
  const TEmitenteConfNFSe& e = conf.Geral().Emitente();
  const std::string pasta = rtl::IncludeTrailingPathDelimiter(
      conf.Arquivos().GetPathNFSe(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual));
  rtl::ForceDirectories(pasta);
  rtl::WriteFileBytes(pasta + NomeArquivoSeguro(id) + "-nfse.pdf", pdf);
}

std::string TRUViNFSeXProvider::SalvarArquivoEvento(const std::string& nome,
                                                    const std::string& xml, rtl::TDateTime data) {
  TConfiguracoesNFSe& conf = owner_->Configuracoes();
  const TEmitenteConfNFSe& e = conf.Geral().Emitente();
  const TFormatoArq f = configGeral_.FormatoArqEvento;
  std::string arquivo =
      rtl::IncludeTrailingPathDelimiter(
          conf.Arquivos().GetPathEvento(data, e.CNPJ, e.DadosEmitente.InscricaoEstadual)) +
      NomeArquivoSeguro(nome) + ".xml";
  if (conf.Arquivos().Salvar()) SalvarConteudo(arquivo, xml, f, false);
  if (f != tfaXml) arquivo = rtl::StringReplace(arquivo, ".xml", ExtensaoProviderPipeline(f), rtl::rfReplaceAll);
  return arquivo;
}

std::string TRUViNFSeXProvider::SalvarArquivoCancelamento(const std::string& nome,
                                                          const std::string& xml) {
  TConfiguracoesNFSe& conf = owner_->Configuracoes();
  const TEmitenteConfNFSe& e = conf.Geral().Emitente();
  const TFormatoArq f = configGeral_.FormatoArqEvento;
  std::string arquivo =
      rtl::IncludeTrailingPathDelimiter(
          conf.Arquivos().GetPathCan(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual)) +
      NomeArquivoSeguro(nome) + ".xml";
  if (conf.Arquivos().Salvar()) SalvarConteudo(arquivo, xml, f, false);
  if (f != tfaXml) arquivo = rtl::StringReplace(arquivo, ".xml", ExtensaoProviderPipeline(f), rtl::rfReplaceAll);
  return arquivo;
}

}  // namespace nfse
