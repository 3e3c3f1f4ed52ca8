#include "fiscal/nfse/nfsex.h"

#include <chrono>
#include <thread>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_danfse_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// Bytes of the UTF-8 sequence that starts at s[i] (1 for a byte that starts none).
std::size_t TamanhoSequencia(const std::string& s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (n == 1 || i + n > s.size() || !rtl::IsValidUTF8(std::string_view(s).substr(i, n)))
    return 1;
  return n;
}

// A reason as the services take it: line breaks as ";", accented letters plain, and every
// other character outside printable ASCII (but CR, LF and backspace) a blank.
std::string PrepararMotivo(const std::string& motivo) {
  const std::string texto = rtl::RemoveAccents(rtl::ChangeLineBreak(motivo, ";"));
  std::string saida;
  saida.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if ((c >= 32 && c <= 126) || c == '\r' || c == '\n' || c == '\b') {
      saida += static_cast<char>(c);
      ++i;
    } else {
      saida += ' ';
      i += TamanhoSequencia(texto, i);
    }
  }
  return saida;
}

// The letters, digits, "-" and "_" of a text that goes into a file name.
std::string ParaNomeDeArquivo(const std::string& texto) {
  std::string nome;
  for (char c : texto)
    if (rtl::CharIsNum(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
        c == '_')
      nome += c;
  return nome;
}

void Dormir(uint32_t milissegundos) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milissegundos));
}

// Puts the component's status back to idle when the scope ends, however it ends.
class TVoltarOcioso {
public:
  explicit TVoltarOcioso(TRUViNFSeX& componente) : componente_(componente) {}
  ~TVoltarOcioso() { componente_.SetStatus(stNFSeIdle); }
  TVoltarOcioso(const TVoltarOcioso&) = delete;
  TVoltarOcioso& operator=(const TVoltarOcioso&) = delete;

private:
  TRUViNFSeX& componente_;
};

}  // namespace

// ---- Life ------------------------------------------------------------------------------------

TRUViNFSeX::TRUViNFSeX()
    : dfe::TRUViDFe([](dfe::TRUViDFe& owner) {
        return std::make_unique<TConfiguracoesNFSe>(&owner);
      }),
      notasFiscais_(std::make_unique<TNotasFiscais>(this)),
      webService_(std::make_unique<TWebServices>()),
      provedores_(RegistroProvedoresNativos()),
      aguardar_(Dormir) {}

TRUViNFSeX::~TRUViNFSeX() {
  // The form keeps no pointer to a component that is gone.
  SetDANFSE(nullptr);
}

TConfiguracoesNFSe& TRUViNFSeX::Configuracoes() {
  return static_cast<TConfiguracoesNFSe&>(dfe::TRUViDFe::Configuracoes());
}

const TConfiguracoesNFSe& TRUViNFSeX::Configuracoes() const {
  return static_cast<const TConfiguracoesNFSe&>(dfe::TRUViDFe::Configuracoes());
}

void TRUViNFSeX::SetStatus(TStatusRUViNFSe novo) {
  if (novo == status_) return;
  status_ = novo;
  if (OnStatusChange()) OnStatusChange()();
}

void TRUViNFSeX::SetDANFSE(TRUViNFSeXDANFSeClass* valor) {
  if (valor == danfse_) return;
  TRUViNFSeXDANFSeClass* antigo = danfse_;
  if (antigo) RemoveFreeNotification(*danfseVinculo_);
  danfse_ = valor;
  danfseVinculo_ = valor;
  if (antigo && antigo->RUViNFSe()) antigo->SetRUViNFSe(nullptr);
  if (valor) {
    FreeNotification(*valor);
    valor->SetRUViNFSe(this);
  }
}

void TRUViNFSeX::Notification(const dfe::TDFeComponenteVinculado* removido) {
  dfe::TRUViDFe::Notification(removido);
  // Compared through the base pointer taken while the form was whole.
  if (danfse_ && danfseVinculo_ == removido) {
    danfse_ = nullptr;
    danfseVinculo_ = nullptr;
  }
}

std::string TRUViNFSeX::GetNomeModeloDFe() const { return "NFSe"; }
std::string TRUViNFSeX::GetNameSpaceURI() const { return ""; }

IRUViNFSeXProvider& TRUViNFSeX::ExigirProvider() const {
  if (!provider_) throw ERUViNFSeException(kNenhumProvedorSelecionado);
  return *provider_;
}

// ---- Provider ----------------------------------------------------------------------------------

void TRUViNFSeX::SetProvider() {
  provider_.reset();
  provider_ = TRUViNFSeXProviderManager::GetProvider(*this);
  if (!provider_) return;

  TConfigGeral& cg = provider_->GetConfigGeral();
  cg.TabServicosExt = Configuracoes().Arquivos().TabServicosExt();

  TGeralConfNFSe& g = Configuracoes().Geral();
  g.autenticacao_ = cg.Autenticacao;
  const TRUViNFSeXServicosDispobilizados& s = cg.ServicosDisponibilizados;
  // The provider's ObterDANFSE has no counterpart here.
  g.servicos_ = {s.EnviarLoteAssincrono, s.EnviarLoteSincrono, s.EnviarUnitario,
                 s.ConsultarSituacao, s.ConsultarLote, s.ConsultarRps, s.ConsultarNfse,
                 s.ConsultarFaixaNfse, s.ConsultarServicoPrestado, s.ConsultarServicoTomado,
                 s.CancelarNfse, s.SubstituirNfse, s.GerarToken, s.EnviarEvento,
                 s.ConsultarEvento, s.ConsultarDFe, s.ConsultarParam, s.ConsultarSeqRps,
                 s.ConsultarLinkNfse, s.ConsultarNfseChave, s.TestarEnvio};
  g.particularidades_ = cg.Particularidades;
}

void TRUViNFSeX::SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao, bool aAPIPadrao) {
  TGeralConfNFSe& g = Configuracoes().Geral();
  g.SetProvedor(aProvedor);
  g.SetVersao(aVersao);
  g.SetAPIPropria(aAPIPadrao);
  if (aProvedor != proNenhum) SetProvider();
}

void TRUViNFSeX::LerCidades() { CarregarIniServicos(false); }

// ---- Emission ----------------------------------------------------------------------------------

void TRUViNFSeX::GerarLote(const std::string& aLote, int aqMaxRps, TmodoEnvio aModoEnvio) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeEmiteResponse& r = webService_->Gerar;
  r.Clear();
  r.NumeroLote = aLote;
  r.MaxRps = aqMaxRps;
  r.ModoEnvio = aModoEnvio;
  provider.GeraLote();
}

void TRUViNFSeX::Emitir(const std::string& aLote, TmodoEnvio aModoEnvio, bool aImprimir) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeEmiteResponse& r = webService_->Emite;
  r.Clear();
  r.NumeroLote = aLote;
  r.ModoEnvio = aModoEnvio;
  provider.Emite();
  // A refused or failed send is neither polled nor printed.
  if (r.Erros.Count() > 0) return;
  ConsultarAposEmitir();
  ImprimirConfirmadas(aImprimir);
}

void TRUViNFSeX::ConsultarAposEmitir() {
  const TGeralConfNFSe& g = Configuracoes().Geral();
  const TNFSeEmiteResponse& emite = webService_->Emite;
  if (!g.ConsultaLoteAposEnvio()) return;
  if (emite.ModoEnvio != meLoteAssincrono && !g.APIPropria()) return;
  if (emite.Protocolo.empty() && emite.NumeroLote.empty()) return;

  IRUViNFSeXProvider& provider = ExigirProvider();
  const dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  const TConfigGeral& cg = provider.GetConfigGeral();
  if (cg.ConsultaSitLote) {
    TNFSeConsultaSituacaoResponse& situacao = webService_->ConsultaSituacao;
    situacao.Clear();
    situacao.Protocolo = emite.Protocolo;
    situacao.NumeroLote = emite.NumeroLote;
    aguardar_(ws.AguardarConsultaRet());
    const uint32_t intervalo = ws.IntervaloTentativas() > 1000 ? ws.IntervaloTentativas() : 1000;
    // Situations 3 and above are final (processed with error, success or warning...).
    for (int tentativas = 1;; ++tentativas) {
      provider.ConsultaSituacao();
      if (rtl::StrToIntDef(situacao.Situacao, 0) >= 3 || tentativas >= ws.Tentativas()) break;
      aguardar_(intervalo);
    }
  }
  if (cg.ConsultaLote) {
    TNFSeConsultaLoteRpsResponse& lote = webService_->ConsultaLoteRps;
    lote.Clear();
    lote.Protocolo = emite.Protocolo;
    lote.NumeroLote = provider.GetConfigMsgDados().UsarNumLoteConsLote ? emite.NumeroLote : "";
    if (!cg.ConsultaSitLote) aguardar_(ws.AguardarConsultaRet());
    provider.ConsultaLoteRps();
  }
}

void TRUViNFSeX::ImprimirConfirmadas(bool aImprimir) {
  if (danfse_ == nullptr) return;
  SetStatus(stNFSeImprimir);
  const TVoltarOcioso ocioso(*this);
  for (int i = 0; i < notasFiscais_->Count(); ++i) {
    TNotaFiscal& nota = notasFiscais_->Items(i);
    if (aImprimir && nota.Confirmada) nota.Imprimir();
  }
}

// ---- Queries -----------------------------------------------------------------------------------

void TRUViNFSeX::ConsultarSituacao(const std::string& aProtocolo, const std::string& aNumLote) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultaSituacaoResponse& r = webService_->ConsultaSituacao;
  r.Clear();
  r.Protocolo = aProtocolo;
  r.NumeroLote = aNumLote;
  provider.ConsultaSituacao();
}

void TRUViNFSeX::ConsultarLoteRps(const std::string& aProtocolo, const std::string& aNumLote) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultaLoteRpsResponse& r = webService_->ConsultaLoteRps;
  r.Clear();
  r.Protocolo = aProtocolo;
  r.NumeroLote = aNumLote;
  provider.ConsultaLoteRps();
}

void TRUViNFSeX::ConsultarNFSePorRps(const std::string& aNumRPS, const std::string& aSerie,
                                     const std::string& aTipo,
                                     const std::string& aCodVerificacao,
                                     const std::string& aCNPJTomador,
                                     const std::string& aNumLote) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultaNFSeporRpsResponse& r = webService_->ConsultaNFSeporRps;
  r.Clear();
  r.NumeroRps = aNumRPS;
  r.SerieRps = aSerie;
  r.TipoRps = aTipo;
  r.CodigoVerificacao = aCodVerificacao;
  r.CNPJCPFTomador = aCNPJTomador;
  r.NumeroLote = aNumLote;
  provider.ConsultaNFSeporRps();
}

void TRUViNFSeX::ConsultarDPSPorChave(const std::string& aChave) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultaNFSeporRpsResponse& r = webService_->ConsultaNFSeporRps;
  r.Clear();
  r.NumeroRps = aChave;
  r.idRps = aChave;
  provider.ConsultaNFSeporRps();
}

void TRUViNFSeX::ConsultarDPSPorNumero(const std::string& aNumero, const std::string& aSerie) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultaNFSeporRpsResponse& r = webService_->ConsultaNFSeporRps;
  r.Clear();
  r.NumeroRps = aNumero;
  r.SerieRps = aSerie;
  provider.ConsultaNFSeporRps();
}

void TRUViNFSeX::ConsultarLinkNFSe(const TInfConsultaLinkNFSe& aInfConsultaLinkNFSe) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultaLinkNFSeResponse& r = webService_->ConsultaLinkNFSe;
  r.Clear();
  r.InfConsultaLinkNFSe = aInfConsultaLinkNFSe;
  provider.ConsultaLinkNFSe();
}

void TRUViNFSeX::ConsultarNFSe() { ExigirProvider().ConsultaNFSe(); }

// ---- Cancellation and substitution -------------------------------------------------------------

void TRUViNFSeX::CancelarNFSe(TInfCancelamento& aInfCancelamento) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  if (aInfCancelamento.CodMunicipio == 0)
    aInfCancelamento.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
  TNFSeCancelaNFSeResponse& r = webService_->CancelaNFSe;
  r.Clear();
  TInfCancelamento& inf = r.InfCancelamento;
  inf = aInfCancelamento;
  inf.MotCancelamento = PrepararMotivo(aInfCancelamento.MotCancelamento);
  // The key's characters 22 to 30 are the NFS-e number.
  if (!inf.ChaveNFSe.empty() && inf.NumeroNFSe.empty())
    inf.NumeroNFSe = rtl::Copy(inf.ChaveNFSe, 22, 9);
  provider.CancelaNFSe();

  const TConfigGeral& cg = provider.GetConfigGeral();
  if (!Configuracoes().Geral().ConsultaAposCancelar() || !cg.ConsultaNFSe) return;
  TNFSeConsultaNFSeResponse& consulta = webService_->ConsultaNFSe;
  consulta.Clear();
  TInfConsultaNFSe& q = consulta.InfConsultaNFSe;
  q.tpConsulta = cg.ConsultaPorFaixa ? tcPorFaixa : tcPorNumero;
  q.NumeroIniNFSe = inf.NumeroNFSe;
  q.NumeroFinNFSe = inf.NumeroNFSe;
  q.NumeroLote = inf.NumeroLote;
  q.Pagina = 1;
  provider.ConsultaNFSe();
}

void TRUViNFSeX::SubstituirNFSe(const std::string& aNumNFSe, const std::string& aSerieNFSe,
                                const std::string& aCodCancelamento,
                                const std::string& aMotCancelamento, const std::string& aNumLote,
                                const std::string& aCodVerificacao,
                                const std::string& aNumNFSeSub) {
  TInfCancelamento inf;
  inf.NumeroNFSe = aNumNFSe;
  inf.SerieNFSe = aSerieNFSe;
  inf.CodCancelamento = aCodCancelamento;
  inf.MotCancelamento = aMotCancelamento;
  inf.NumeroLote = aNumLote;
  inf.CodVerificacao = aCodVerificacao;
  inf.NumeroNFSeSubst = aNumNFSeSub;
  // The text form always takes the configured municipality.
  inf.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
  SubstituirNFSe(inf);
}

void TRUViNFSeX::SubstituirNFSe(TInfCancelamento& aInfCancelamento) {
  if (aInfCancelamento.NumeroNFSe.empty()) GerarException("ERRO: Numero da NFS-e não informada");
  if (aInfCancelamento.CodCancelamento.empty())
    GerarException("ERRO: Código de Cancelamento não informado");
  if (notasFiscais_->Count() <= 0) GerarException("ERRO: Nenhum RPS adicionado ao Lote");
  IRUViNFSeXProvider& provider = ExigirProvider();
  if (aInfCancelamento.CodMunicipio == 0)
    aInfCancelamento.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
  TNFSeSubstituiNFSeResponse& r = webService_->SubstituiNFSe;
  r.Clear();
  TInfCancelamento& inf = r.InfCancelamento;
  inf.NumeroNFSe = aInfCancelamento.NumeroNFSe;
  inf.SerieNFSe = aInfCancelamento.SerieNFSe;
  inf.CodCancelamento = aInfCancelamento.CodCancelamento;
  inf.MotCancelamento = PrepararMotivo(aInfCancelamento.MotCancelamento);
  inf.NumeroLote = aInfCancelamento.NumeroLote;
  inf.CodVerificacao = aInfCancelamento.CodVerificacao;
  inf.NumeroNFSeSubst = aInfCancelamento.NumeroNFSeSubst;
  inf.CodMunicipio = aInfCancelamento.CodMunicipio;
  provider.SubstituiNFSe();
}

// ---- Token, events, DF-e, parameters -----------------------------------------------------------

void TRUViNFSeX::GerarToken() {
  IRUViNFSeXProvider& provider = ExigirProvider();
  webService_->GerarToken.Clear();
  provider.GerarToken();
}

void TRUViNFSeX::EnviarEvento(const TInfEvento& aInfEvento) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeEnviarEventoResponse& r = webService_->EnviarEvento;
  r.Clear();
  const TpedRegEvento& origem = aInfEvento.pedRegEvento;
  TpedRegEvento& p = r.InfEvento.pedRegEvento;
  p.tpAmb = origem.tpAmb;
  p.verAplic = origem.verAplic;
  p.dhEvento = origem.dhEvento;
  p.chNFSe = origem.chNFSe;
  p.nPedRegEvento = origem.nPedRegEvento;
  p.tpEvento = origem.tpEvento;
  p.cMotivo = origem.cMotivo;
  p.xMotivo = PrepararMotivo(origem.xMotivo);
  p.chSubstituta = origem.chSubstituta;
  provider.EnviarEvento();
}

void TRUViNFSeX::ConsultarEvento(const std::string& aChave) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultarEventoResponse& r = webService_->ConsultarEvento;
  r.Clear();
  r.ChaveNFSe = aChave;
  r.tpEvento = teNenhum;
  r.nSeqEvento = 0;
  provider.ConsultarEvento();
}

void TRUViNFSeX::ConsultarEvento(const std::string& aChave, TtpEvento atpEvento) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultarEventoResponse& r = webService_->ConsultarEvento;
  r.Clear();
  r.ChaveNFSe = aChave;
  r.tpEvento = atpEvento;
  r.nSeqEvento = 0;
  provider.ConsultarEvento();
}

void TRUViNFSeX::ConsultarEvento(const std::string& aChave, TtpEvento atpEvento, int aNumSeq) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultarEventoResponse& r = webService_->ConsultarEvento;
  r.Clear();
  r.ChaveNFSe = aChave;
  r.tpEvento = atpEvento;
  r.nSeqEvento = aNumSeq > 0 ? aNumSeq : 1;
  provider.ConsultarEvento();
}

void TRUViNFSeX::ConsultarDFe(const std::string& aCNPJ, int64_t aNSU) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  if (!aCNPJ.empty() && aCNPJ.size() != 14) throw ERUViNFSeException("Cnpj inválido");
  TNFSeConsultarDFeResponse& r = webService_->ConsultarDFe;
  r.Clear();
  r.NSU = aNSU;
  r.Cnpj = aCNPJ;
  provider.ConsultarDFe();
}

void TRUViNFSeX::ConsultarDFe(int64_t aNSU) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultarDFeResponse& r = webService_->ConsultarDFe;
  r.Clear();
  r.NSU = aNSU;
  r.ChaveNFSe.clear();
  provider.ConsultarDFe();
}

void TRUViNFSeX::ConsultarDFe(const std::string& aChave) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultarDFeResponse& r = webService_->ConsultarDFe;
  r.Clear();
  r.NSU = -1;
  r.ChaveNFSe = aChave;
  provider.ConsultarDFe();
}

void TRUViNFSeX::ConsultarParametros(TParamMunic aTipoParamMunic,
                                     const std::string& aCodigoServico,
                                     rtl::TDateTime aCompetencia,
                                     const std::string& aNumeroBeneficio,
                                     int aCodigoMunicipio) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeConsultarParamResponse& r = webService_->ConsultarParam;
  r.Clear();
  r.tpParamMunic = aTipoParamMunic;
  r.CodigoMunicipio =
      aCodigoMunicipio != 0 ? aCodigoMunicipio : Configuracoes().Geral().CodigoMunicipio();
  r.CodigoServico = aCodigoServico;
  r.Competencia = aCompetencia;
  r.NumeroBeneficio = aNumeroBeneficio;
  provider.ConsultarParam();
}

void TRUViNFSeX::ConsultarSeqRps() {
  IRUViNFSeXProvider& provider = ExigirProvider();
  webService_->ConsultarSeqRps.Clear();
  provider.ConsultarSeqRps();
}

void TRUViNFSeX::ObterDANFSE(const std::string& aChave) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  TNFSeObterDANFSEResponse& r = webService_->ObterDANFSE;
  r.Clear();
  r.ChaveNFSe = aChave;
  provider.ObterDANFSE();
}

// ---- NFS-e query shortcuts ---------------------------------------------------------------------

namespace {

// The query record of WebService().ConsultaNFSe, cleared, with its kind and the XML return.
TInfConsultaNFSe& NovaConsulta(TWebServices& ws, TtpConsulta tipo) {
  ws.ConsultaNFSe.Clear();
  TInfConsultaNFSe& q = ws.ConsultaNFSe.InfConsultaNFSe;
  q.tpConsulta = tipo;
  q.tpRetorno = trXml;
  return q;
}

// A query by one party of the note: its CNPJ and municipal registration.
TInfConsultaNFSe& PorParte(TWebServices& ws, TtpConsulta tipo,
                           std::string TInfConsultaNFSe::*cnpj,
                           std::string TInfConsultaNFSe::*im, const std::string& aCNPJ,
                           const std::string& aInscMun) {
  TInfConsultaNFSe& q = NovaConsulta(ws, tipo);
  q.*cnpj = aCNPJ;
  q.*im = aInscMun;
  return q;
}

void Periodo(TInfConsultaNFSe& q, int pagina, rtl::TDateTime inicial, rtl::TDateTime final,
             TtpPeriodo tipo) {
  q.Pagina = pagina;
  q.DataInicial = inicial;
  q.DataFinal = final;
  q.tpPeriodo = tipo;
}

}  // namespace

void TRUViNFSeX::ConsultarNFSePorChave(const std::string& aChave) {
  NovaConsulta(*webService_, tcPorChave).ChaveNFSe = aChave;
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSePorNumero(const std::string& aNumero, int aPagina) {
  TInfConsultaNFSe& q = NovaConsulta(*webService_, tcPorNumero);
  q.NumeroIniNFSe = aNumero;
  q.NumeroFinNFSe = aNumero;
  q.Pagina = aPagina;
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSePorFaixa(const std::string& aNumeroInicial,
                                       const std::string& aNumeroFinal, int aPagina) {
  TInfConsultaNFSe& q = NovaConsulta(*webService_, tcPorFaixa);
  q.NumeroIniNFSe = aNumeroInicial;
  q.NumeroFinNFSe = aNumeroFinal;
  q.Pagina = aPagina;
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSePorPeriodo(rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                                         int aPagina, const std::string& aNumeroLote,
                                         TtpPeriodo aTipoPeriodo) {
  TInfConsultaNFSe& q = NovaConsulta(*webService_, tcPorPeriodo);
  Periodo(q, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  q.NumeroLote = aNumeroLote;
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoPrestadoPorNumero(const std::string& aNumero, int aPagina,
                                                       rtl::TDateTime aDataInicial,
                                                       rtl::TDateTime aDataFinal,
                                                       TtpPeriodo aTipoPeriodo) {
  TInfConsultaNFSe& q = NovaConsulta(*webService_, tcServicoPrestado);
  q.NumeroIniNFSe = aNumero;
  q.NumeroFinNFSe = aNumero;
  Periodo(q, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoPrestadoPorPeriodo(rtl::TDateTime aDataInicial,
                                                        rtl::TDateTime aDataFinal, int aPagina,
                                                        TtpPeriodo aTipoPeriodo) {
  Periodo(NovaConsulta(*webService_, tcServicoPrestado), aPagina, aDataInicial, aDataFinal,
          aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoPrestadoPorTomador(const std::string& aCNPJ,
                                                        const std::string& aInscMun,
                                                        int aPagina, rtl::TDateTime aDataInicial,
                                                        rtl::TDateTime aDataFinal,
                                                        TtpPeriodo aTipoPeriodo) {
  Periodo(PorParte(*webService_, tcServicoPrestado, &TInfConsultaNFSe::CNPJTomador,
                   &TInfConsultaNFSe::IMTomador, aCNPJ, aInscMun),
          aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoPrestadoPorIntermediario(
    const std::string& aCNPJ, const std::string& aInscMun, int aPagina,
    rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  Periodo(PorParte(*webService_, tcServicoPrestado, &TInfConsultaNFSe::CNPJInter,
                   &TInfConsultaNFSe::IMInter, aCNPJ, aInscMun),
          aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoTomadoPorNumero(const std::string& aNumero, int aPagina,
                                                     rtl::TDateTime aDataInicial,
                                                     rtl::TDateTime aDataFinal,
                                                     TtpPeriodo aTipoPeriodo) {
  TInfConsultaNFSe& q = NovaConsulta(*webService_, tcServicoTomado);
  q.NumeroIniNFSe = aNumero;
  q.NumeroFinNFSe = aNumero;
  Periodo(q, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoTomadoPorPeriodo(rtl::TDateTime aDataInicial,
                                                      rtl::TDateTime aDataFinal, int aPagina,
                                                      TtpPeriodo aTipoPeriodo) {
  Periodo(NovaConsulta(*webService_, tcServicoTomado), aPagina, aDataInicial, aDataFinal,
          aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoTomadoPorPrestador(const std::string& aCNPJ,
                                                        const std::string& aInscMun,
                                                        int aPagina, rtl::TDateTime aDataInicial,
                                                        rtl::TDateTime aDataFinal,
                                                        TtpPeriodo aTipoPeriodo) {
  Periodo(PorParte(*webService_, tcServicoTomado, &TInfConsultaNFSe::CNPJPrestador,
                   &TInfConsultaNFSe::IMPrestador, aCNPJ, aInscMun),
          aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoTomadoPorTomador(const std::string& aCNPJ,
                                                      const std::string& aInscMun, int aPagina,
                                                      rtl::TDateTime aDataInicial,
                                                      rtl::TDateTime aDataFinal,
                                                      TtpPeriodo aTipoPeriodo) {
  Periodo(PorParte(*webService_, tcServicoTomado, &TInfConsultaNFSe::CNPJTomador,
                   &TInfConsultaNFSe::IMTomador, aCNPJ, aInscMun),
          aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeServicoTomadoPorIntermediario(
    const std::string& aCNPJ, const std::string& aInscMun, int aPagina,
    rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  Periodo(PorParte(*webService_, tcServicoTomado, &TInfConsultaNFSe::CNPJInter,
                   &TInfConsultaNFSe::IMInter, aCNPJ, aInscMun),
          aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
  ConsultarNFSe();
}

void TRUViNFSeX::ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe) {
  NovaConsulta(*webService_, aInfConsultaNFSe.tpConsulta) = aInfConsultaNFSe;
  ConsultarNFSe();
}

// ---- Names, integrity, link, mail --------------------------------------------------------------

std::string TRUViNFSeX::GetNumID(const TNFSe* aNFSe) const {
  if (aNFSe == nullptr)
    throw ERUViNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  const TNFSe& n = *aNFSe;
  const bool temNumero = !n.Numero.empty();
  const std::string& numero = temNumero ? n.Numero : n.IdentificacaoRps.Numero;
  const std::string& serie = temNumero ? n.SeriePrestacao : n.IdentificacaoRps.Serie;

  const TConfiguracoesNFSe& conf = Configuracoes();
  std::string nome;
  if (conf.Arquivos().NomeLongoNFSe())
    nome = GerarNomeLongoNFSe(
        conf.WebServices().UFCodigo(), n.DataEmissao,
        rtl::UpperCase(rtl::OnlyAlphaNum(n.Prestador.IdentificacaoPrestador.CpfCnpj)), 56,
        rtl::StrToInt64Def(numero, 0));
  else
    nome = ParaNomeDeArquivo(numero) + ParaNomeDeArquivo(serie);

  const TGeralConfNFSe& g = conf.Geral();
  if (g.Provedor() == proPadraoNacional || g.APIPropria() || !n.infNFSe.nNFSe.empty()) {
    const std::string digitos = rtl::OnlyNumber(n.infNFSe.ID);
    if (!digitos.empty()) return digitos;
  }
  return nome;
}

std::string TRUViNFSeX::GerarIntegridade(const std::string& aXML) {
  std::string texto;
  texto.reserve(aXML.size());
  for (char c : aXML) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 33 && u <= 126) texto += c;
  }
  texto += Configuracoes().Geral().Emitente().WSChaveAcesso;
  return rtl::LowerCase(SSL().CalcHash(rtl::Utf8ToCp1252(texto), dfe::dgstSHA512, dfe::outHexa));
}

std::string TRUViNFSeX::LinkNFSe(const std::string& aNumNFSe,
                                 const std::string& aCodVerificacao,
                                 const std::string& aChaveAcesso,
                                 const std::string& aValorServico, const std::string& aID) {
  IRUViNFSeXProvider& provider = ExigirProvider();
  const TConfiguracoesNFSe& conf = Configuracoes();
  TLinkNFSeParam p;
  p.Ambiente = conf.WebServices().AmbienteCodigo() - 1;
  p.ProLinkURL = provider.GetConfigWebServices().Producao.LinkURL;
  p.HomLinkURL = provider.GetConfigWebServices().Homologacao.LinkURL;
  p.NumNFSe = aNumNFSe;
  p.CodVerificacao = aCodVerificacao;
  p.ChaveAcesso = aChaveAcesso;
  p.ValorServico = aValorServico;
  p.ID = aID;
  p.CNPJ = conf.Geral().Emitente().CNPJ;
  p.InscMun = conf.Geral().Emitente().InscMun;
  p.xMunicipio = conf.Geral().xMunicipio();
  if (notasFiscais_->Count() > 0) return notasFiscais_->Items(0).NFSe().LinkNFSe(&p);
  const TNFSe vazia;
  return vazia.LinkNFSe(&p);
}

void TRUViNFSeX::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                             const rtl::TStringList* anexos, rtl::TStream* streamNFSe,
                             const std::string& nomeArq, const rtl::TStringList* sReplyTo,
                             const rtl::TStringList* sBCC) {
  SetStatus(stNFSeEmail);
  const TVoltarOcioso ocioso(*this);
  dfe::TRUViDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, streamNFSe, nomeArq,
                             sReplyTo, sBCC);
}

}  // namespace nfse
