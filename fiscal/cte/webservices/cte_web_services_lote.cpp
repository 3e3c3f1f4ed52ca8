// Reception of CT-e (asynchronous batch or one document answered at once), the receipt
// query followed until the batch is processed, and the single receipt query.
#include <exception>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "platform/rtl/files.h"
#include "fiscal/core/ws_textos.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/webservices/cte_web_services.h"
#include "fiscal/cte/webservices/cte_web_services_internal.h"
#include "fiscal/nfe/ws/cons_reci_dfe.h"
#include "fiscal/nfe/ws/ret_cons_reci_dfe.h"
#include "fiscal/nfe/ws/ret_envio.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

using namespace dfe::ws;
using namespace ws_cte;

namespace {

// The largest message body the authorities accept, in characters.
constexpr size_t kTamanhoMaximoDados = 512000;

// The document element of a signed CT-e text: from the first "<tag" to the first "</tag>".
std::string Documento(const std::string& xml, const std::string& tag) {
  const std::string texto = SemDeclaracao(xml);
  return ElementoComTags(texto, tag);
}

TVersaoCTe VersaoDoPrimeiro(TConhecimentos& lista, TVersaoCTe configurada) {
  if (lista.Count() == 0) return configurada;
  bool ok = false;
  const TVersaoCTe v = DblToVersaoCTe(ok, lista.Items(0).CTe().infCTe.versao);
  return ok ? v : configurada;
}

// The model and state of the lookup: the first CT-e's, whose environment must be the
// configured one.
void ModeloEUFDoLote(TConhecimentos& lista, const TConfiguracoesCTe& c, TModeloCTe& modelo, int& cUF) {
  modelo = c.Geral().ModeloDF();
  cUF = c.WebServices().UFCodigo();
  if (lista.Count() == 0) return;
  const TCTe& primeiro = lista.Items(0).CTe();
  bool ok = false;
  modelo = StrToModeloCTe(ok, rtl::IntToStr(primeiro.ide.modelo));
  if (primeiro.ide.tpCTe == tcCTeSimp || primeiro.ide.tpCTe == tcSubstCTeSimpl) modelo = moCTeSimp;
  cUF = primeiro.ide.cUF;
  if (primeiro.ide.tpAmb != c.WebServices().Ambiente())
    throw ERUViCTeException(
        "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
        "(Configuracoes.WebServices.Ambiente)");
}

}  // namespace

// --- Reception ------------------------------------------------------------------------------

TCTeRecepcao::TCTeRecepcao(TRUViCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebService(owner), conhecimentos_(conhecimentos) {
  Clear();
}

TCTeRecepcao::~TCTeRecepcao() = default;

void TCTeRecepcao::Clear() {
  TCTeWebService::Clear();
  Preparar(stCTeRecepcao, LayCTeRecepcao, "env-lot", "rec");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  Protocolo.clear();
  recibo_.clear();
  TMed = cStat = 0;
  dhRecbto = 0;
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  retornoSincrono_ = std::make_unique<TRetConsSitCTe>(VersaoServico());
  retorno_ = std::make_unique<nfe::TretEnvDFe>();
}

std::string TCTeRecepcao::Lote() const { return rtl::Trim(lote_); }
std::string TCTeRecepcao::Recibo() const { return rtl::Trim(recibo_); }

bool TCTeRecepcao::Assincrono() const {
  return ConfiguracoesCTe().Geral().ModeloDF() == moCTe && !sincrono_;
}

void TCTeRecepcao::PrepararServico() {
  if (Layout400()) sincrono_ = true;
  versaoDF_ = VersaoDoPrimeiro(conhecimentos_, ConfiguracoesCTe().Geral().VersaoDF());
  TCTeWebService::PrepararServico();
}

void TCTeRecepcao::DefinirURL() {
  const bool v4 = Layout400();
  switch (ConfiguracoesCTe().Geral().ModeloDF()) {
    case moCTeOS:
      SetLayout(LayCTeRecepcaoOS);
      SetHeaderElement(v4 ? "" : "cteCabecMsg");
      break;
    case moGTVe:
      SetLayout(LayCTeRecepcaoGTVe);
      SetHeaderElement("");
      break;
    case moCTeSimp:
      SetLayout(LayCTeRecepcaoSimp);
      SetHeaderElement("");
      break;
    default:
      SetLayout(sincrono_ ? LayCTeRecepcaoSinc : LayCTeRecepcao);
      SetHeaderElement(sincrono_ || v4 ? "" : "cteCabecMsg");
  }
  TModeloCTe modelo = moCTe;
  int uf = 0;
  ModeloEUFDoLote(conhecimentos_, ConfiguracoesCTe(), modelo, uf);
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  Localizar(ModeloCTeToStr(modelo), Local(uf), VersaoCTeToDbl(versaoDF_), TpAmb);
}

void TCTeRecepcao::DefinirServicoEAction() {
  const bool v4 = Layout400();
  switch (ConfiguracoesCTe().Geral().ModeloDF()) {
    case moCTeOS:
      v4 ? DefinirServico("CTeRecepcaoOSV4", "cteRecepcaoOS") : DefinirServico("CteRecepcaoOS", "cteOSRecepcao");
      break;
    case moCTeSimp: DefinirServico("CTeRecepcaoSimpV4", "cteRecepcaoSimp"); break;
    case moGTVe:
      DefinirServico(v4 ? "CTeRecepcaoGTVeV4" : "CTeRecepcaoGTVe", "cteRecepcaoGTVe");
      break;
    default:
      if (!sincrono_)
        DefinirServico("CteRecepcao", "cteRecepcaoLote");
      else
        v4 ? DefinirServico("CTeRecepcaoSincV4", "cteRecepcao")
           : DefinirServico("CteRecepcaoSinc", "cteRecepcaoSinc");
  }
}

void TCTeRecepcao::DefinirDadosMsg() {
  const int n = conhecimentos_.Count();
  const bool v4 = Layout400();
  std::string mensagem;
  bool empacotar = false;
  auto umSo = [&](const char* tag, const std::string& texto) {
    if (n > 1)
      GerarException("ERRO: Conjunto de " + texto + " transmitidos (máximo de 1 " + texto +
                     ") excedido. Quantidade atual: " + rtl::IntToStr(n));
    if (n > 0) mensagem = Documento(conhecimentos_.Items(0).XMLAssinado(), tag);
  };
  switch (ConfiguracoesCTe().Geral().ModeloDF()) {
    case moCTeOS:
      umSo("CTeOS", "CT-e OS");
      empacotar = v4;
      break;
    case moCTeSimp:
      umSo("CTeSimp", "CT-e Simplificado");
      empacotar = v4;
      break;
    case moGTVe:
      umSo("GTVe", "GTV-e");
      empacotar = true;
      break;
    default:
      if (sincrono_) {
        umSo("CTe", "CT-e");
        empacotar = true;
      } else {
        mensagem = std::string("<enviCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"" +
                   VersaoServico() + "\"><idLote>" + NomeSeguro(lote_) + "</idLote>";
        for (int i = 0; i < n; ++i)
          mensagem += Documento(conhecimentos_.Items(i).XMLAssinado(), "CTe");
        mensagem += "</enviCTe>";
      }
  }
  if (empacotar) {
    // The packed text is the UTF-8 the document declares: the signature covers those bytes.
    msgUnZip_ = mensagem;
    mensagem = rtl::EncodeBase64(GZipFixo(mensagem));
  }
  if (mensagem.size() > kTamanhoMaximoDados)
    GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                   rtl::IntToStr(static_cast<int64_t>(mensagem.size() / 1024)) + " Kbytes");
  SetDadosMsg(mensagem);
  recibo_.clear();
}

bool TCTeRecepcao::TratarResposta() {
  ExtrairRetorno({"cteRecepcaoLoteResult", "cteRecepcaoOSResult", "cteOSRecepcaoResult",
                  "cteRecepcaoOSCTResult", "cteRecepcaoSincResult", "CTeRecepcaoGTVeResult",
                  "cteRecepcaoSimpResult", "cteRecepcaoResult"});
  if (Assincrono()) {
    nfe::TretEnvDFe& r = *retorno_;
    r.XmlRetorno = RetWS();
    if (!r.LerXml()) throw dfe::ERUViDFeException("Resposta da recepção ilegível: " + r.MsgErro);
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    dhRecbto = r.infRec.dhRecbto;
    TMed = r.infRec.tMed;
    SetMsg(xMotivo);
    recibo_ = NomeSeguro(r.infRec.nRec);
    return cStat == 103;
  }

  std::string texto = RetWS();
  const char* raizes[] = {"retCTeOS", "retEnviOS", "retConsReciCTe", "retCTeSimp", "retGTVe", "retCTe"};
  for (const char* raiz : raizes) {
    const std::string abertura = std::string("<") + raiz;
    if (rtl::ContainsText(texto, abertura + ">") || rtl::ContainsText(texto, abertura + " ")) {
      texto = rtl::StringReplace(texto, raiz, "retConsSitCTe", rtl::rfReplaceAll | rtl::rfIgnoreCase);
      break;
    }
  }
  retornoSincrono_ = std::make_unique<TRetConsSitCTe>(VersaoServico());
  TRetConsSitCTe& r = *retornoSincrono_;
  r.XmlRetorno = texto;
  if (!r.LerXml()) throw dfe::ERUViDFeException("Resposta da recepção ilegível: " + r.Erro());
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  dhRecbto = r.protCTe.dhRecbto;
  cStat = r.protCTe.cStat > 0 ? r.protCTe.cStat : r.cStat;
  xMotivo = !r.protCTe.xMotivo.empty() ? r.protCTe.xMotivo : r.xMotivo;
  SetMsg(xMotivo);
  const bool autorizado = TRUViCTe::cStatProcessado(r.protCTe.cStat);
  if (!autorizado) return false;
  Protocolo = r.protCTe.nProt;
  if (Conhecimento* c = ConhecimentoDaChave(conhecimentos_, r.protCTe.chDFe)) {
    ConferirDigest(RUViCTe(), *c, r.protCTe.digVal);
    TProtocolo p;
    p.tpAmb = r.tpAmb;
    p.verAplic = r.verAplic;
    p.chCTe = r.protCTe.chDFe;
    p.dhRecbto = r.protCTe.dhRecbto;
    p.nProt = r.protCTe.nProt;
    p.digVal = r.protCTe.digVal;
    p.cStat = r.protCTe.cStat;
    p.xMotivo = r.protCTe.xMotivo;
    GravarProtocolo(*c, p);
    MontarProcessado(RUViCTe(), *c, r.XMLprotCTe, VersaoServico(), c->XMLAssinado());
  }
  return true;
}

std::string TCTeRecepcao::MontarMensagemLog() {
  const std::string ambiente = dfe::TipoAmbienteToStr(TpAmb);
  if (Assincrono())
    return "Versão Layout: " + versao + " \r\nAmbiente: " + ambiente + " \r\nVersão Aplicativo: " +
           verAplic + " \r\nStatus Código: " + rtl::IntToStr(cStat) + " \r\nStatus Descrição: " +
           xMotivo + " \r\nUF: " + dfe::ObterUFPorCodigo(cUF) + " \r\nRecibo: " + Recibo() +
           " \r\nRecebimento: " + DataHoraLog(dhRecbto) + " \r\nTempo Médio: " + rtl::IntToStr(TMed) +
           " \r\n";
  const TRetConsSitCTe& r = *retornoSincrono_;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " +
         rtl::IntToStr(r.protCTe.cStat > 0 ? r.protCTe.cStat : r.cStat) + " \r\nStatus Descrição: " +
         r.protCTe.xMotivo + " \r\nUF: " + dfe::ObterUFPorCodigo(r.cUF) + " \r\ndhRecbto: " +
         DataHoraLog(r.protCTe.dhRecbto) + " \r\nchCTe: " + r.chCTe + " \r\n";
}

std::string TCTeRecepcao::GerarPrefixoArquivo() {
  if (ConfiguracoesCTe().Geral().ModeloDF() != moCTeOS && !sincrono_) return NomeSeguro(Lote());
  if (!Recibo().empty()) {
    SetArqResp("pro-rec");
    return NomeSeguro(Recibo());
  }
  SetArqResp("pro-lot");
  return NomeSeguro(Lote());
}

// --- Receipt query --------------------------------------------------------------------------

TCTeRetornoRecibo::TCTeRetornoRecibo(TRUViCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebService(owner), conhecimentos_(conhecimentos) {}

TCTeRetornoRecibo::~TCTeRetornoRecibo() = default;

void TCTeRetornoRecibo::LimparResposta(TStatusRUViCTe status) {
  Preparar(status, LayCTeRetRecepcao, "ped-rec", "pro-rec");
  verAplic.clear();
  xMotivo.clear();
  versao.clear();
  xMsg.clear();
  cStat = cMsg = 0;
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  retorno_ = std::make_unique<nfe::TRetConsReciDFe>("CTe");
}

void TCTeRetornoRecibo::PrepararServico() {
  versaoDF_ = VersaoDoPrimeiro(conhecimentos_, ConfiguracoesCTe().Geral().VersaoDF());
  // The receipt is the request's input: the preparation's Clear must not lose it.
  const std::string recibo = recibo_;
  TCTeWebService::PrepararServico();
  recibo_ = recibo;
}

void TCTeRetornoRecibo::DefinirURL() {
  CabecalhoPorVersao();
  SetLayout(LayCTeRetRecepcao);
  TModeloCTe modelo = moCTe;
  int uf = 0;
  ModeloEUFDoLote(conhecimentos_, ConfiguracoesCTe(), modelo, uf);
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  Localizar(ModeloCTeToStr(modelo), Local(uf), VersaoCTeToDbl(versaoDF_), TpAmb);
}

void TCTeRetornoRecibo::DefinirServicoEAction() { DefinirServico("CteRetRecepcao", "cteRetRecepcao"); }

void TCTeRetornoRecibo::DefinirDadosMsg() {
  nfe::TConsReciDFe pedido(VersaoServico(), std::string("xmlns=\"") + kNamespaceCTe + "\"", "CTe");
  pedido.tpAmb = TpAmb;
  pedido.nRec = rtl::Trim(recibo_);
  SetDadosMsg(pedido.GerarXML());
}

void TCTeRetornoRecibo::LerResposta() {
  ExtrairRetorno({"cteRetRecepcaoResult"});
  retorno_->XmlRetorno = DecodificarRetorno(RetWS());
  if (!retorno_->LerXML())
    throw dfe::ERUViDFeException("Resposta da consulta do recibo ilegível: " + retorno_->MsgErro);
  const nfe::TRetConsReciDFe& r = *retorno_;
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  cUF = r.cUF;
  xMotivo = r.xMotivo;
  cMsg = r.cMsg;
  xMsg = r.xMsg;
  SetMsg(xMotivo);
}

TCTeRetRecepcao::TCTeRetRecepcao(TRUViCTe& owner, TConhecimentos& conhecimentos)
    : TCTeRetornoRecibo(owner, conhecimentos) {
  Clear();
}

void TCTeRetRecepcao::Clear() {
  TCTeWebService::Clear();
  if (retorno_ != nullptr)
    for (int i = 0; i < retorno_->ProtDFe.Count(); ++i)
      if (Conhecimento* c = ConhecimentoDaChave(conhecimentos_, retorno_->ProtDFe.Items(i).chDFe)) {
        TProcCTe& proc = c->CTe().procCTe;
        proc.verAplic.clear();
        proc.chCTe.clear();
        proc.dhRecbto = 0;
        proc.nProt.clear();
        proc.digVal.clear();
        proc.xMotivo.clear();
        proc.cStat = 0;
      }
  LimparResposta(stCTeRetRecepcao);
  recibo_.clear();
  Protocolo.clear();
  ChaveCTe.clear();
}

std::string TCTeRetRecepcao::Recibo() const { return rtl::Trim(recibo_); }

bool TCTeRetRecepcao::TratarResposta() {
  LerResposta();
  return cStat == 105;
}

bool TCTeRetRecepcao::Executar() {
  RUViCTe().SetStatus(stCTeRetRecepcao);
  const dfe::TWebServicesConf& w = ConfiguracoesCTe().WebServices();
  bool emProcessamento = false;
  try {
    Aguardar(w.AguardarConsultaRet());
    const uint32_t intervalo = w.IntervaloTentativas() < 1000 ? 1000 : w.IntervaloTentativas();
    int tentativas = 0;
    emProcessamento = TCTeWebService::Executar();
    while (emProcessamento && tentativas < w.Tentativas()) {
      ++tentativas;
      Aguardar(intervalo);
      emProcessamento = TCTeWebService::Executar();
    }
  } catch (...) {
    RUViCTe().SetStatus(stCTeIdle);
    throw;
  }
  RUViCTe().SetStatus(stCTeIdle);
  (void)emProcessamento;
  return cStat == 104 && AtualizarConhecimentos();
}

bool TCTeRetRecepcao::AtualizarConhecimentos() {
  nfe::TRetConsReciDFe& r = *retorno_;
  if (r.ProtDFe.Count() > 0) {
    xMotivo = r.ProtDFe.Items(0).xMotivo;
    SetMsg(xMotivo);
  }
  for (int i = 0; i < r.ProtDFe.Count(); ++i) {
    const nfe::TProtDFeCollectionItem& prot = r.ProtDFe.Items(i);
    Conhecimento* c = ConhecimentoDaChave(conhecimentos_, prot.chDFe);
    if (c == nullptr) continue;
    ConferirDigest(RUViCTe(), *c, prot.digVal);
    TProtocolo p;
    p.tpAmb = prot.tpAmb;
    p.verAplic = prot.verAplic;
    p.chCTe = prot.chDFe;
    p.dhRecbto = prot.dhRecbto;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.cStat = prot.cStat;
    p.xMotivo = prot.xMotivo;
    p.Id = prot.Id;
    GravarProtocolo(*c, p);
    if (TRUViCTe::cStatProcessado(prot.cStat))
      MontarProcessado(RUViCTe(), *c, prot.XMLprotDFe, VersaoServico(), c->XMLAssinado());
  }
  bool algum = false;
  std::string naoConfirmados;
  for (int i = 0; i < conhecimentos_.Count(); ++i) {
    Conhecimento& c = conhecimentos_.Items(i);
    if (c.Confirmado()) {
      algum = true;
    } else {
      naoConfirmados += rtl::IntToStr(c.CTe().ide.nCT) + "->" + rtl::IntToStr(c.cStat()) + "-" +
                        c.Msg() + kCRLF;
    }
  }
  if (!naoConfirmados.empty()) SetMsg(std::string("Conhecimento(s) não confirmados:") + kCRLF + naoConfirmados);
  if (r.ProtDFe.Count() > 0) {
    ChaveCTe = r.ProtDFe.Items(0).chDFe;
    Protocolo = r.ProtDFe.Items(0).nProt;
    cStat = r.ProtDFe.Items(0).cStat;
  }
  return algum;
}

std::string TCTeRetRecepcao::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + Recibo() + " \r\nStatus Código: " +
         rtl::IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " +
         dfe::ObterUFPorCodigo(cUF) + " \r\ncMsg: " + rtl::IntToStr(cMsg) + " \r\nxMsg: " + xMsg +
         " \r\n";
}

std::string TCTeRetRecepcao::GerarPrefixoArquivo() { return NomeSeguro(Recibo()); }

TCTeRecibo::TCTeRecibo(TRUViCTe& owner, TConhecimentos& conhecimentos)
    : TCTeRetornoRecibo(owner, conhecimentos) {
  Clear();
}

void TCTeRecibo::Clear() {
  TCTeWebService::Clear();
  LimparResposta(stCTeRecibo);
}

bool TCTeRecibo::TratarResposta() {
  LerResposta();
  return cStat == 104;
}

std::string TCTeRecibo::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(TpAmb) +
         " \r\nVersão Aplicativo: " + verAplic + " \r\nRecibo: " + rtl::Trim(recibo_) +
         " \r\nStatus Código: " + rtl::IntToStr(cStat) + " \r\nStatus Descrição: " + xMotivo +
         " \r\nUF: " + dfe::ObterUFPorCodigo(cUF) + " \r\n";
}

}  // namespace cte
