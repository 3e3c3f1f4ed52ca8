#include "fiscal/nfse_legacy/ws/nfse_web_services.h"

#include <chrono>
#include <initializer_list>
#include <thread>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"

namespace nfse_legacy {

namespace {

template <class T>
bool Um(T p, std::initializer_list<T> lista) {
  for (T x : lista)
    if (p == x) return true;
  return false;
}

}  // namespace

TWebServices::TWebServices(TRUViNFSe& owner)
    : owner_(owner), pausa_([](uint32_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      }) {
  TNotasFiscais& notas = owner.NotasFiscais();
  const TPausa pausa = [this](uint32_t ms) { pausa_(ms); };
  gerarLoteRPS_ = std::make_unique<TNFSeGerarLoteRPS>(owner, notas);
  enviarLoteRPS_ = std::make_unique<TNFSeEnviarLoteRPS>(owner, notas);
  enviarSincrono_ = std::make_unique<TNFSeEnviarSincrono>(owner, notas);
  gerarNFSe_ = std::make_unique<TNFSeGerarNFSe>(owner, notas);
  consSitLoteRPS_ = std::make_unique<TNFSeConsultarSituacaoLoteRPS>(owner, notas, pausa);
  consLote_ = std::make_unique<TNFSeConsultarLoteRPS>(owner, notas);
  consNFSeRps_ = std::make_unique<TNFSeConsultarNFSeRPS>(owner, notas);
  consNFSe_ = std::make_unique<TNFSeConsultarNFSe>(owner, notas);
  cancNFSe_ = std::make_unique<TNFSeCancelarNFSe>(owner, notas);
  subNFSe_ = std::make_unique<TNFSeSubstituirNFSe>(owner, notas);
  abrirSessao_ = std::make_unique<TNFSeAbrirSessao>(owner, notas);
  fecharSessao_ = std::make_unique<TNFSeFecharSessao>(owner, notas);
  consURL_ = std::make_unique<TNFSeConsultarURL>(owner, notas);
  envioWebService_ = std::make_unique<TNFSeEnvioWebService>(owner);
  testeEnvioLoteRPS_ = std::make_unique<TNFSeEnviarLoteRPS>(owner, notas, true);
}

TWebServices::~TWebServices() = default;

void TWebServices::SetPausa(TPausa pausa) { pausa_ = std::move(pausa); }

void TWebServices::Erro(TNFSeWebService&, const std::string& msg) {
  owner_.GerarException(msg);
}

bool TWebServices::Rodar(TNFSeWebService& op) {
  const bool r = op.Executar();
  if (!r) Erro(op, op.Msg());
  return r;
}

void TWebServices::Aguardar() {
  const uint32_t ms = owner_.Configuracoes().WebServices().AguardarConsultaRet();
  if (ms > 0) pausa_(ms);
}

bool TWebServices::Sondar(bool resultado) {
  const dfe::TWebServicesConf& ws = owner_.Configuracoes().WebServices();
  const uint32_t pausa = ws.IntervaloTentativas() > 1000 ? ws.IntervaloTentativas() : 1000;
  try {
    for (int tentativas = 0; consLote_->LoteNaoProc() && tentativas < ws.Tentativas();) {
      ++tentativas;
      pausa_(pausa);
      resultado = consLote_->Executar();
    }
  } catch (...) {
    owner_.SetStatus(stNFSeIdle);
    throw;
  }
  owner_.SetStatus(stNFSeIdle);
  return resultado;
}

static TnfseProvedor ProvedorDe(TRUViNFSe& c) { return c.Configuracoes().Geral().Provedor(); }

bool TWebServices::GeraLote(const std::string& lote, int qMaxRps, bool sincrono) {
  gerarLoteRPS_->NumeroLote = lote;
  gerarLoteRPS_->qMaxRps = qMaxRps;
  gerarLoteRPS_->Sincrono = sincrono;
  return Rodar(*gerarLoteRPS_);
}

bool TWebServices::Envia(const std::string& lote) {
  const TnfseProvedor p = ProvedorDe(owner_);
  if (p == proEL) {
    abrirSessao_->NumeroLote = lote;
    const bool aberta = abrirSessao_->Executar();
    enviarLoteRPS_->HashIdent = abrirSessao_->HashIdent;
    if (!aberta) {
      Erro(*abrirSessao_, abrirSessao_->Msg());
      return false;
    }
  }
  enviarLoteRPS_->NumeroLote = lote;
  enviarLoteRPS_->qMaxRps = 50;
  bool r = Rodar(*enviarLoteRPS_);
  if (p == proEL) {
    // The closing of the session decides the result.
    fecharSessao_->NumeroLote = lote;
    fecharSessao_->HashIdent = enviarLoteRPS_->HashIdent;
    r = Rodar(*fecharSessao_);
  }
  consSitLoteRPS_->Protocolo = enviarLoteRPS_->Protocolo;
  consSitLoteRPS_->NumeroLote = enviarLoteRPS_->NumeroLote;
  consLote_->Protocolo = enviarLoteRPS_->Protocolo;
  consLote_->NumeroLote = enviarLoteRPS_->NumeroLote;
  if (!r || !owner_.Configuracoes().Geral().ConsultaLoteAposEnvio()) return r;
  if (ProvedorToVersaoNFSe(p) == ve100) {
    if (Um(p, {proIssDSF, proGoverna, proSMARAPD, proIPM, proSiat}))
      r = true;
    else
      r = Rodar(*consSitLoteRPS_);
  }
  if (Um(p, {proInfisc, proGoverna, proInfiscv11, proIPM, proGiap})) return true;
  Aguardar();
  if (p == proElotech) {
    TNotasFiscais& notas = owner_.NotasFiscais();
    if (notas.Count() > 0) {
      const TNFSe& n = notas.Items(0).NFSe();
      consNFSeRps_->NumeroRps = n.IdentificacaoRps.Numero;
      consNFSeRps_->Serie = n.IdentificacaoRps.Serie;
      consNFSeRps_->Tipo = TipoRPSToStr(n.IdentificacaoRps.Tipo);
    }
    return Rodar(*consNFSeRps_);
  }
  r = consLote_->Executar();
  if (ProvedorToVersaoNFSe(p) == ve200) r = Sondar(r);
  if (!r) Erro(*consLote_, consLote_->Msg());
  return r;
}

bool TWebServices::EnviaSincrono(const std::string& lote) {
  const TnfseProvedor p = ProvedorDe(owner_);
  enviarSincrono_->NumeroLote = lote;
  bool r = Rodar(*enviarSincrono_);
  if (enviarSincrono_->NotaRetornada()) return r;
  consSitLoteRPS_->Protocolo = enviarSincrono_->Protocolo;
  consSitLoteRPS_->NumeroLote = enviarSincrono_->NumeroLote;
  consLote_->Protocolo = enviarSincrono_->Protocolo;
  consLote_->NumeroLote = enviarSincrono_->NumeroLote;
  if (!r || !owner_.Configuracoes().Geral().ConsultaLoteAposEnvio()) return r;
  if (ProvedorToVersaoNFSe(p) == ve100) r = Rodar(*consSitLoteRPS_);
  const bool homologacao =
      owner_.Configuracoes().WebServices().Ambiente() == dfe::taHomologacao;
  if (Um(p, {proInfisc, proInfiscv11}) || (p == pro4R && homologacao)) return true;
  Aguardar();
  r = consLote_->Executar();
  if (ProvedorToVersaoNFSe(p) == ve200 || Um(p, {proIssDSF, proSiat})) r = Sondar(r);
  if (!r) Erro(*consLote_, consLote_->Msg());
  return r;
}

bool TWebServices::TestaEnvio(const std::string& lote) {
  const TnfseProvedor p = ProvedorDe(owner_);
  testeEnvioLoteRPS_->NumeroLote = lote;
  bool r = Rodar(*testeEnvioLoteRPS_);
  consSitLoteRPS_->Protocolo = testeEnvioLoteRPS_->Protocolo;
  consSitLoteRPS_->NumeroLote = testeEnvioLoteRPS_->NumeroLote;
  consLote_->Protocolo = testeEnvioLoteRPS_->Protocolo;
  consLote_->NumeroLote = testeEnvioLoteRPS_->NumeroLote;
  if (!owner_.Configuracoes().Geral().ConsultaLoteAposEnvio() || !r) return r;
  if (ProvedorToVersaoNFSe(p) == ve100) r = p == proGoverna ? true : Rodar(*consSitLoteRPS_);
  if (Um(p, {proEL, proInfisc, proGoverna, proInfiscv11})) return true;
  return Rodar(*consLote_);
}

bool TWebServices::Gera(int rps, int lote) {
  gerarNFSe_->NumeroRps = std::to_string(rps);
  gerarNFSe_->NumeroLote = std::to_string(lote);
  return Rodar(*gerarNFSe_);
}

bool TWebServices::ConsultaSituacao(const std::string& protocolo, const std::string& numLote) {
  consSitLoteRPS_->Protocolo = protocolo;
  consSitLoteRPS_->NumeroLote = numLote;
  return Rodar(*consSitLoteRPS_);
}

bool TWebServices::ConsultaLoteRps(const std::string& numLote, const std::string& protocolo) {
  consLote_->NumeroLote = numLote;
  consLote_->Protocolo = protocolo;
  return Rodar(*consLote_);
}

bool TWebServices::ConsultaNFSeporRps(const std::string& numero, const std::string& serie,
                                      const std::string& tipo, const std::string& numLote,
                                      int codMunicipioTOM) {
  consNFSeRps_->NumeroRps = numero;
  consNFSeRps_->Serie = serie;
  consNFSeRps_->Tipo = tipo;
  consNFSeRps_->NumeroLote = numLote;
  consNFSeRps_->CodMunicipioTOM = codMunicipioTOM;
  return Rodar(*consNFSeRps_);
}

bool TWebServices::ConsultaNFSe(rtl::TDateTime dataInicial, rtl::TDateTime dataFinal,
                                const std::string& numeroNFSe, int pagina,
                                const std::string& cnpjTomador, const std::string& imTomador,
                                const std::string& nomeInter, const std::string& cnpjInter,
                                const std::string& imInter, const std::string& serie,
                                const std::string& numLote) {
  TNFSeConsultarNFSe& c = *consNFSe_;
  c.DataInicial = dataInicial;
  c.DataFinal = dataFinal;
  c.NumeroNFSe = numeroNFSe;
  c.Pagina = pagina;
  c.CNPJTomador = cnpjTomador;
  c.IMTomador = imTomador;
  c.NomeInter = nomeInter;
  c.CNPJInter = cnpjInter;
  c.IMInter = imInter;
  c.Serie = serie;
  c.NumeroLote = numLote;
  return Rodar(c);
}

bool TWebServices::CancelaNFSe(const std::string& codigoCancelamento,
                               const std::string& numeroNFSe,
                               const std::string& motivoCancelamento, const std::string& numLote,
                               const std::string& codigoVerificacao, const std::string& serieNFSe,
                               const std::string& numeroRps, const std::string& serieRps,
                               double valorNFSe, const std::string& chaveAcesso) {
  TNFSeCancelarNFSe& c = *cancNFSe_;
  c.CodigoCancelamento = codigoCancelamento;
  c.NumeroNFSe = numeroNFSe;
  c.MotivoCancelamento = motivoCancelamento;
  c.NumeroLote = numLote;
  c.CodigoVerificacao = codigoVerificacao;
  c.SerieNFSe = serieNFSe;
  c.NumeroRps = numeroRps;
  c.SerieRps = serieRps;
  c.ValorNFSe = valorNFSe;
  c.ChaveAcesso = chaveAcesso;
  const bool r = Rodar(c);
  const TnfseProvedor p = ProvedorDe(owner_);
  if (Um(p, {proISSNet, proEL, proCONAM, proABase, proSMARAPD, proIPM, proCenti,
             proAssessorPublico, proSigIss}))
    return r;
  if (p == proSystemPro) {
    Aguardar();
    consNFSe_->NumeroNFSe = numeroNFSe;
    consNFSe_->Pagina = 1;
    return Rodar(*consNFSe_);
  }
  if (Um(p, {proWebISSv2, proEgoverneISS, proInfisc, proInfiscv11, proSafeWeb, proTiplanv2,
             proTcheInfov2, proGiap, proAEG}))
    return true;
  TNotasFiscais& notas = owner_.NotasFiscais();
  if (notas.Count() == 0) return true;
  Aguardar();
  const TNFSe& n = notas.Items(0).NFSe();
  consNFSeRps_->NumeroRps = n.IdentificacaoRps.Numero;
  consNFSeRps_->Serie = n.IdentificacaoRps.Serie;
  consNFSeRps_->Tipo = TipoRPSToStr(n.IdentificacaoRps.Tipo);
  return Rodar(*consNFSeRps_);
}

bool TWebServices::SubstituiNFSe(const std::string& codigoCancelamento,
                                 const std::string& numeroNFSe,
                                 const std::string& motivoCancelamento) {
  subNFSe_->NumeroNFSe = numeroNFSe;
  subNFSe_->CodigoCancelamento = codigoCancelamento;
  if (owner_.NotasFiscais().Count() == 0) {
    Erro(*subNFSe_, "ERRO: Nenhum RPS adicionado ao Lote");
    return false;
  }
  subNFSe_->MotivoCancelamento = motivoCancelamento;
  return Rodar(*subNFSe_);
}

bool TWebServices::ConsultaURL(const std::string& cnpjPrestador, const std::string& imPrestador,
                               const std::string& numeroNFSe, const std::string& codigoTribMun) {
  consURL_->CNPJPrestador = cnpjPrestador;
  consURL_->IMPrestador = imPrestador;
  consURL_->NumeroNFSe = numeroNFSe;
  consURL_->CodigoTribMun = codigoTribMun;
  return Rodar(*consURL_);
}

bool TWebServices::EnviaWebService(const std::string& xmlEnvio, const std::string& urlEnvio,
                                   const std::string& soapActionEnvio) {
  envioWebService_->XMLEnvio = xmlEnvio;
  envioWebService_->URLEnvio = urlEnvio;
  envioWebService_->SoapActionEnvio = soapActionEnvio;
  return Rodar(*envioWebService_);
}

}  // namespace nfse_legacy
