// Lot authorisation (TNFeRecepcao), the receipt query followed to the result
// (TNFeRetRecepcao), the single receipt query (TNFeRecibo) and the attaching of a protocol
// to its note.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/cons_reci_dfe.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/nfe_web_services_internal.h"
#include "fiscal/nfe/ws/ret_cons_reci_dfe.h"
#include "fiscal/nfe/ws/ret_cons_sit.h"
#include "fiscal/nfe/ws/ret_envio.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

using ws_nfe::DataHoraLog;
using ws_nfe::Linhas;
using ws_nfe::NomeSeguro;
using ws_nfe::SalvarNota;
using ws_nfe::SemDeclaracao;
using ws_nfe::VersaoComPonto;
using ws_nfe::kAtributoNamespaceNFe;
using ws_nfe::kCRLF;
using ws_nfe::kDeclaracaoUTF8;

// The request text of a lot, after compression when compressed, in characters.
constexpr size_t kTamanhoMaximoDadosMsg = 512000;
constexpr int kMaximoNFeLote = 50;
// idLote: 1 to 15 digits.
constexpr size_t kDigitosLote = 15;

NotaFiscal* NotaDaChave(TNotasFiscais& notas, const std::string& chave) {
  const std::string semPrefixo = dfe::ChaveSemPrefixo(chave);
  if (semPrefixo.empty()) return nullptr;
  for (int i = 0; i < notas.Count(); ++i)
    if (notas.Items(i).NumID() == semPrefixo) return &notas.Items(i);
  return nullptr;
}

void Aguardar(uint32_t milissegundos) {
  if (milissegundos > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milissegundos));
}


}  // namespace

// --- The protocol of a note -----------------------------------------------------------------

namespace ws_nfe {

void SalvarNota(TRUViNFe& nfe, NotaFiscal& nota) {
  const TArquivosConfNFe& arquivos = nfe.Configuracoes().Arquivos();
  if (!arquivos.Salvar()) return;
  if (arquivos.SalvarApenasNFeProcessadas() && !nota.Processada()) return;

  std::string gravado;
  if (!nota.NomeArq().empty() && rtl::FileExists(nota.NomeArq())) {
    nfe.Gravar(nota.NomeArq(), nota.XMLOriginal());
    gravado = nota.NomeArq();
  }
  if (nota.CalcularNomeArquivoCompleto() != gravado) nota.GravarXML();
}

}  // namespace ws_nfe

namespace {

// Attaches an authority's protocol to the loaded note of its key: the one copy of a
// protocol into a note, for the synchronous answer (a TProcDFe, with the reply's tpAmb and
// verAplic) and for the receipt query (a TProtDFeCollectionItem, whose reader spells cMsg
// "cMSg"). With Geral().ValidarDigest() a digVal that differs in any character from the
// note's signature DigestValue raises ERUViNFeException "DigestValue do documento <key>
// não confere." before the note changes. With `processado` the note's XMLOriginal becomes
// the processed document (nfeProc of versaoServico) and it is saved (SalvarNota).
template <class TProtocolo>
void AnexarProtocolo(TRUViNFe& nfe, NotaFiscal& nota, const TProtocolo& protocolo, int cMsg,
                     dfe::TRUViTipoAmbiente tpAmb, const std::string& verAplic,
                     const std::string& xmlProt, const std::string& versaoServico,
                     bool processado) {
  // Base64 is case-sensitive: a digest that differs in any character is another document.
  if (nfe.Configuracoes().Geral().ValidarDigest() && !protocolo.digVal.empty() &&
      protocolo.digVal != nota.NFe().signature.DigestValue)
    throw ERUViNFeException("DigestValue do documento " + nota.NumID() + " não confere.");

  TProcDFe& proc = nota.NFe().procNFe;
  proc.cStat = protocolo.cStat;
  proc.tpAmb = tpAmb;
  proc.verAplic = verAplic;
  proc.chDFe = protocolo.chDFe;
  proc.dhRecbto = protocolo.dhRecbto;
  proc.nProt = protocolo.nProt;
  proc.digVal = protocolo.digVal;
  proc.xMotivo = protocolo.xMotivo;
  proc.cMsg = cMsg;
  proc.xMsg = protocolo.xMsg;
  proc.XML_prot = xmlProt;
  if (!processado) return;

  TProcDFe autorizado(versaoServico, kAtributoNamespaceNFe, "nfeProc", "NFe");
  autorizado.XML_DFe = SemDeclaracao(nota.XMLAssinado());
  autorizado.XML_prot = xmlProt;
  const std::string texto = autorizado.GerarXML();
  if (!texto.empty()) nota.SetXMLOriginal(texto);
  SalvarNota(nfe, nota);
}

}  // namespace

// --- Shared by the three lot services -----------------------------------------------------------

void TNFeWebService::PrepararServicoLote(TNotasFiscais& notas, TpcnVersaoDF& versaoDF) {
  if (notas.Count() <= 0) {
    versaoDF = ConfiguracoesNFe().Geral().VersaoDF();
  } else {
    bool ok = false;
    versaoDF = DblToVersaoDF(ok, notas.Items(0).NFe().infNFe.Versao);
  }
  TNFeWebService::PrepararServico();
  SetHeaderElement(versaoDF < ve400 ? oldHeaderElement_ : "");
}

void TNFeWebService::DefinirURLLote(TNotasFiscais& notas, TpcnVersaoDF versaoDF,
                                    TLayOut autorizacao, TLayOut recepcao,
                                    dfe::TRUViTipoAmbiente& tpAmb) {
  const TConfiguracoesNFe& c = ConfiguracoesNFe();
  TpcnModeloDF modelo = c.Geral().ModeloDF();
  int cUF = c.WebServices().UFCodigo();
  if (notas.Count() > 0) {
    const TNFe& primeira = notas.Items(0).NFe();
    bool ok = false;
    modelo = StrToModeloDF(ok, rtl::IntToStr(primeira.Ide.modelo));
    if (!ok) modelo = c.Geral().ModeloDF();
    cUF = primeira.Ide.cUF;
    if (primeira.Ide.tpAmb != c.WebServices().Ambiente())
      throw ERUViNFeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
          "(Configuracoes.WebServices.Ambiente)");
  }
  tpAmb = c.WebServices().Ambiente();
  SetLayout(TRUViNFe::EhAutorizacao(versaoDF, modelo, cUF) ? autorizacao : recepcao);

  double versao = VersaoDFToDbl(versaoDF);
  std::string url, servico, acao;
  SetVersaoServico("");
  SetURL("");
  RUViNFe().LerServicoDeParams(ModeloDFToPrefixo(modelo),
                               UFContingencia(dfe::ObterUFPorCodigo(cUF)), tpAmb,
                               LayOutToServico(Layout()), versao, url, servico, acao);
  SetURL(url);
  SetServico(servico);
  SetSoapAction(acao);
  SetVersaoServico(VersaoComPonto(versao));
}

// --- TNFeRecepcao ------------------------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(TRUViNFe& owner, TNotasFiscais& notasFiscais)
    : TNFeWebService(owner), notas_(notasFiscais) {
  TNFeRecepcao::Clear();
}

TNFeRecepcao::~TNFeRecepcao() = default;

std::string TNFeRecepcao::Lote() const { return rtl::Trim(lote_); }
std::string TNFeRecepcao::Recibo() const { return rtl::Trim(recibo_); }

void TNFeRecepcao::Clear() {
  TNFeWebService::Clear();
  SetStatus(stNFeRecepcao);
  SetLayout(LayNfeRecepcao);
  SetArqEnv("env-lot");
  SetArqResp("rec");
  versao_.clear();
  verAplic_.clear();
  xMotivo_.clear();
  recibo_.clear();
  protocolo_.clear();
  chaveRetorno_.clear();
  tMed_ = 0;
  cStat_ = 0;
  dhRecbto_ = 0;
  tpAmb_ = ConfiguracoesNFe().WebServices().Ambiente();
  cUF_ = ConfiguracoesNFe().WebServices().UFCodigo();
  retornoSincrono_ = std::make_unique<TRetConsSitNFe>(VersaoServico());
  retorno_ = std::make_unique<TretEnvDFe>();
}

void TNFeRecepcao::PrepararServico() {
  const int quantidade = notas_.Count();
  if (ConfiguracoesNFe().Geral().ModeloDF() == moNFCe) {
    sincrono_ = true;
    if (quantidade > 1)
      GerarException("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. "
                     "Quantidade atual: " +
                     rtl::IntToStr(quantidade));
  } else if (quantidade > kMaximoNFeLote) {
    GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
                   "Quantidade atual: " +
                   rtl::IntToStr(quantidade));
  }
  PrepararServicoLote(notas_, versaoDF_);
}

void TNFeRecepcao::DefinirURL() {
  DefinirURLLote(notas_, versaoDF_, LayNfeAutorizacao, LayNfeRecepcao, tpAmb_);
}

void TNFeRecepcao::DefinirServicoEAction() {
  if (Layout() == LayNfeRecepcao)
    DefinirServicoEActionPadrao(false, "", "", "NfeRecepcao2");
  else
    DefinirServicoEActionPadrao(versaoDF_ >= ve400, "NFeAutorizacao4", "/nfeAutorizacaoLote",
                                "NfeAutorizacao");
  if (zipado_) {
    SetSoapAction(SoapAction() + (versaoDF_ < ve400 ? "LoteZip" : "ZIP"));
    SetBodyElement("nfeDadosMsgZip");
  } else {
    SetBodyElement("nfeDadosMsg");
  }
}

void TNFeRecepcao::DefinirDadosMsg() {
  const std::string lote = Lote();
  if (lote.empty() || lote.size() > kDigitosLote || !rtl::StrIsNumber(lote))
    throw ERUViNFeException("Número do Lote inválido: \"" + lote_ +
                            "\" (de 1 a 15 dígitos)");

  std::string indSinc;
  if (Layout() == LayNfeAutorizacao || ConfiguracoesNFe().Geral().ModeloDF() == moNFCe ||
      versaoDF_ >= ve310)
    indSinc = std::string("<indSinc>") + (sincrono_ ? "1" : "0") + "</indSinc>";

  std::string notas;
  for (int i = 0; i < notas_.Count(); ++i) {
    NotaFiscal& nota = notas_.Items(i);
    const std::string& assinado = nota.XMLAssinado();
    const size_t inicio = assinado.find("<NFe");
    const size_t fim = inicio == std::string::npos ? inicio : assinado.find("</NFe>", inicio);
    if (fim == std::string::npos)
      throw ERUViNFeException("NF-e " + rtl::IntToStr(nota.NFe().Ide.nNF) +
                              " sem o elemento NFe no XML assinado");
    notas += "<NFe" + assinado.substr(inicio + 4, fim - inicio - 4) + "</NFe>";
  }

  std::string dados = std::string("<enviNFe ") + kAtributoNamespaceNFe + " versao=\"" +
                      VersaoServico() + "\"><idLote>" + lote + "</idLote>" + indSinc + notas +
                      "</enviNFe>";
  if (zipado_) dados = rtl::EncodeBase64(dfe::ws::GZipFixo(kDeclaracaoUTF8 + dados));
  SetDadosMsg(dados);

  if (dados.size() > kTamanhoMaximoDadosMsg)
    GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                   rtl::IntToStr(static_cast<int64_t>(dados.size() / 1024)) + " Kbytes");
  recibo_.clear();
}

void TNFeRecepcao::PrepararIntegrador() {
  TNFeWebService::PrepararIntegrador();
  dfe::TRUViIntegrador* integrador = RUViNFe().Integrador();
  if (integrador == nullptr || notas_.Count() <= 0) return;
  const TNFe& primeira = notas_.Items(0).NFe();
  rtl::TStringList& p = integrador->Parametros();
  p.SetValues("versaoDados", VersaoComPonto(primeira.infNFe.Versao));
  p.SetValues("NumeroNFCe", notas_.Items(0).NumID());
  p.SetValues("DataHoraNFCeGerado", rtl::FormatDateTime("yyyymmddhhnnss", primeira.Ide.dEmi));
  p.SetValues("ValorNFCe", VersaoComPonto(primeira.Total.ICMSTot.vNF.ToDouble()));
}

bool TNFeRecepcao::LeituraSincrona() const {
  return sincrono_ && (ConfiguracoesNFe().Geral().ModeloDF() == moNFCe || versaoDF_ >= ve310);
}

bool TNFeRecepcao::TratarResposta() {
  ExtrairRetorno({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult",
                  "nfeAutorizacaoLoteZipResult", "nfeResultMsg", "nfeResultMsgZip",
                  "nfeRecepcaoLote2Result"});

  if (!LeituraSincrona()) {
    TretEnvDFe& r = *retorno_;
    r.XmlRetorno = RetWS();
    if (!r.LerXml()) FalharLeitura("recepção do lote", r.MsgErro);
    versao_ = r.versao;
    tpAmb_ = r.tpAmb;
    verAplic_ = r.verAplic;
    cStat_ = r.cStat;
    xMotivo_ = r.xMotivo;
    cUF_ = r.cUF;
    dhRecbto_ = r.infRec.dhRecbto;
    tMed_ = r.infRec.tMed;
    recibo_ = r.infRec.nRec;
    SetMsg(xMotivo_);
    return cStat_ == 103;
  }

  // A synchronous answer is read as a protocol query's (retConsSitNFe).
  std::string texto = RetWS();
  if (rtl::ContainsText(texto, "retEnviNFe"))
    texto = rtl::StringReplace(texto, "retEnviNFe", "retConsSitNFe",
                               rtl::rfReplaceAll | rtl::rfIgnoreCase);
  else if (rtl::ContainsText(texto, "retConsReciNFe"))
    texto = rtl::StringReplace(texto, "retConsReciNFe", "retConsSitNFe",
                               rtl::rfReplaceAll | rtl::rfIgnoreCase);
  retornoSincrono_ = std::make_unique<TRetConsSitNFe>(VersaoServico());
  TRetConsSitNFe& r = *retornoSincrono_;
  r.XmlRetorno = texto;
  if (!r.LerXml()) FalharLeitura("recepção do lote", r.MsgErro);

  versao_ = r.versao;
  tpAmb_ = r.tpAmb;
  verAplic_ = r.verAplic;
  dhRecbto_ = r.dhRecbto;
  recibo_ = r.nRec;
  cUF_ = r.cUF;
  chaveRetorno_ = r.chNfe;
  cStat_ = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
  xMotivo_ = !r.protNFe.xMotivo.empty() ? r.protNFe.xMotivo : r.xMotivo;
  SetMsg(xMotivo_);

  const bool resultado = r.cStat == 104 && TRUViNFe::CstatProcessado(r.protNFe.cStat);
  if (!resultado) return false;

  protocolo_ = r.protNFe.nProt;
  NotaFiscal* nota = NotaDaChave(notas_, r.protNFe.chDFe);
  if (nota == nullptr) {
    // An authorisation of a key the lot does not hold authorises nothing that was sent.
    if (notas_.Count() <= 0) return true;
    SetMsg("Protocolo recebido para a chave " + r.protNFe.chDFe +
           ", que não pertence a nenhuma NF-e do lote");
    return false;
  }
  AnexarProtocolo(RUViNFe(), *nota, r.protNFe, r.protNFe.cMsg, r.tpAmb, r.verAplic,
                  r.XMLprotNFe, VersaoServico(), true);
  return true;
}

std::string TNFeRecepcao::MontarMensagemLog() {
  if (LeituraSincrona())
    return Linhas({"Versão Layout: " + versao_ + " ",
                   "Ambiente: " + dfe::TipoAmbienteToStr(tpAmb_) + " ",
                   "Versão Aplicativo: " + verAplic_ + " ",
                   "Status Código: " + rtl::IntToStr(cStat_) + " ",
                   "Status Descrição: " + xMotivo_ + " ",
                   "UF: " + dfe::ObterUFPorCodigo(cUF_) + " ",
                   "dhRecbto: " + DataHoraLog(dhRecbto_) + " ", "chNFe: " + chaveRetorno_ + " "});
  return Linhas({"Versão Layout: " + versao_ + " ",
                 "Ambiente: " + dfe::TipoAmbienteToStr(tpAmb_) + " ",
                 "Versão Aplicativo: " + verAplic_ + " ",
                 "Status Código: " + rtl::IntToStr(cStat_) + " ",
                 "Status Descrição: " + xMotivo_ + " ", "UF: " + dfe::ObterUFPorCodigo(cUF_) + " ",
                 "Recibo: " + Recibo() + " ", "Recebimento: " + DataHoraLog(dhRecbto_) + " ",
                 "Tempo Médio: " + rtl::IntToStr(tMed_) + " "});
}

std::string TNFeRecepcao::GerarPrefixoArquivo() {
  // The names come from the lot and the receipt; only letters and digits reach a file name.
  if (LeituraSincrona() && !Recibo().empty()) {
    SetArqResp("pro-rec");
    return NomeSeguro(Recibo());
  }
  if (LeituraSincrona()) SetArqResp("pro-lot");
  return NomeSeguro(Lote());
}

// --- The receipt query ------------------------------------------------------------------------

TNFeRetornoRecibo::TNFeRetornoRecibo(TRUViNFe& owner, TNotasFiscais& notasFiscais,
                                     TStatusRUViNFe status, int cStatVerdadeiro)
    : TNFeWebService(owner),
      notas_(notasFiscais),
      status_(status),
      cStatVerdadeiro_(cStatVerdadeiro) {
  TNFeRetornoRecibo::Clear();
}

TNFeRetornoRecibo::~TNFeRetornoRecibo() = default;

void TNFeRetornoRecibo::Clear() {
  TNFeWebService::Clear();
  SetStatus(status_);
  SetLayout(LayNfeRetRecepcao);
  SetArqEnv("ped-rec");
  SetArqResp("pro-rec");
  versao_.clear();
  verAplic_.clear();
  xMotivo_.clear();
  xMsg_.clear();
  cStat_ = 0;
  cMsg_ = 0;
  tpAmb_ = ConfiguracoesNFe().WebServices().Ambiente();
  cUF_ = ConfiguracoesNFe().WebServices().UFCodigo();
  retorno_ = std::make_unique<TRetConsReciDFe>("NFe");
}

void TNFeRetornoRecibo::PrepararServico() { PrepararServicoLote(notas_, versaoDF_); }

void TNFeRetornoRecibo::DefinirURL() {
  DefinirURLLote(notas_, versaoDF_, LayNfeRetAutorizacao, LayNfeRetRecepcao, tpAmb_);
}

void TNFeRetornoRecibo::DefinirServicoEAction() {
  if (Layout() == LayNfeRetRecepcao)
    DefinirServicoEActionPadrao(false, "", "", "NfeRetRecepcao2");
  else
    DefinirServicoEActionPadrao(versaoDF_ >= ve400, "NFeRetAutorizacao4",
                                "/nfeRetAutorizacaoLote", "NfeRetAutorizacao");
}

void TNFeRetornoRecibo::DefinirDadosMsg() {
  TConsReciDFe consulta(VersaoServico(), kAtributoNamespaceNFe, "NFe");
  consulta.tpAmb = tpAmb_;
  consulta.nRec = rtl::Trim(recibo_);
  SetDadosMsg(consulta.GerarXML());
}

bool TNFeRetornoRecibo::TratarResposta() {
  ExtrairRetorno({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg",
                  "nfeRetRecepcao2Result"});
  retorno_->XmlRetorno = RetWS();
  if (!retorno_->LerXML()) FalharLeitura("consulta do recibo", retorno_->MsgErro);
  const TRetConsReciDFe& r = *retorno_;
  versao_ = r.versao;
  tpAmb_ = r.tpAmb;
  verAplic_ = r.verAplic;
  cStat_ = r.cStat;
  cUF_ = r.cUF;
  xMotivo_ = r.xMotivo;
  cMsg_ = r.cMsg;
  xMsg_ = r.xMsg;
  SetMsg(xMotivo_);
  return cStat_ == cStatVerdadeiro_;
}

// --- TNFeRetRecepcao -----------------------------------------------------------------------------

// 105: the lot is still in processing, and Executar asks again.
TNFeRetRecepcao::TNFeRetRecepcao(TRUViNFe& owner, TNotasFiscais& notasFiscais)
    : TNFeRetornoRecibo(owner, notasFiscais, stNFeRetRecepcao, 105) {}

TNFeRetRecepcao::~TNFeRetRecepcao() = default;

std::string TNFeRetRecepcao::Recibo() const { return rtl::Trim(recibo_); }

void TNFeRetRecepcao::Clear() {
  // The notes the previous reply spoke of lose that reply's protocol.
  const TRetConsReciDFe& anterior = NFeRetorno();
  for (int i = 0; i < anterior.ProtDFe.Count(); ++i) {
    NotaFiscal* nota = NotaDaChave(notas_, anterior.ProtDFe.Items(i).chDFe);
    if (nota == nullptr) continue;
    TProcDFe& proc = nota->NFe().procNFe;
    proc.verAplic.clear();
    proc.chDFe.clear();
    proc.nProt.clear();
    proc.digVal.clear();
    proc.xMotivo.clear();
    proc.xMsg.clear();
    proc.dhRecbto = 0;
    proc.cStat = 0;
    proc.cMsg = 0;
  }
  TNFeRetornoRecibo::Clear();
}

bool TNFeRetRecepcao::Executar() {
  const dfe::TWebServicesConf& ws = ConfiguracoesNFe().WebServices();
  RUViNFe().SetStatus(stNFeRetRecepcao);
  try {
    Aguardar(ws.AguardarConsultaRet());
    bool emProcessamento = TNFeWebService::Executar();
    int repeticoes = 0;
    while (emProcessamento && repeticoes < ws.Tentativas()) {
      ++repeticoes;
      Aguardar(std::max<uint32_t>(ws.IntervaloTentativas(), 1000));
      emProcessamento = TNFeWebService::Executar();
    }
  } catch (...) {
    RUViNFe().SetStatus(stIdle);
    throw;
  }
  RUViNFe().SetStatus(stIdle);
  return cStat_ == 104 && TratarRespostaFinal();
}

bool TNFeRetRecepcao::TratarRespostaFinal() {
  const TProtDFeCollection& protocolos = retorno_->ProtDFe;
  if (protocolos.Count() > 0) {
    xMotivo_ = protocolos.Items(0).xMotivo;
    SetMsg(xMotivo_);
  }

  for (int i = 0; i < protocolos.Count(); ++i) {
    const TProtDFeCollectionItem& item = protocolos.Items(i);
    NotaFiscal* nota = NotaDaChave(notas_, item.chDFe);
    if (nota == nullptr) continue;
    AnexarProtocolo(RUViNFe(), *nota, item, item.cMSg, item.tpAmb, item.verAplic,
                    item.XMLprotDFe, VersaoServico(), TRUViNFe::CstatProcessado(item.cStat));
  }

  bool algumaConfirmada = false;
  std::string naoConfirmadas;
  for (int i = 0; i < notas_.Count(); ++i) {
    const NotaFiscal& nota = notas_.Items(i);
    if (nota.Confirmada()) {
      algumaConfirmada = true;
      continue;
    }
    naoConfirmadas += rtl::IntToStr(nota.NFe().Ide.nNF) + "->" + rtl::IntToStr(nota.cStat()) +
                      "-" + nota.Msg() + kCRLF;
  }
  if (!naoConfirmadas.empty())
    SetMsg(std::string("Nota(s) não confirmadas:") + kCRLF + naoConfirmadas);

  if (protocolos.Count() > 0) {
    chaveNFe_ = protocolos.Items(0).chDFe;
    protocolo_ = protocolos.Items(0).nProt;
    cStat_ = protocolos.Items(0).cStat;
  }
  return algumaConfirmada;
}

void TNFeRetRecepcao::EncerrarServico() { RestaurarSSLECabecalho(); }

std::string TNFeRetRecepcao::MontarMensagemLog() {
  return Linhas({"Versão Layout: " + versao_ + " ",
                 "Ambiente: " + dfe::TipoAmbienteToStr(tpAmb_) + " ",
                 "Versão Aplicativo: " + verAplic_ + " ", "Recibo: " + Recibo() + " ",
                 "Status Código: " + rtl::IntToStr(cStat_) + " ",
                 "Status Descrição: " + xMotivo_ + " ", "UF: " + dfe::ObterUFPorCodigo(cUF_) + " ",
                 "cMsg: " + rtl::IntToStr(cMsg_) + " ", "xMsg: " + xMsg_ + " "});
}

std::string TNFeRetRecepcao::GerarPrefixoArquivo() { return NomeSeguro(Recibo()); }

// --- TNFeRecibo ---------------------------------------------------------------------------------

// 104: the lot is processed.
TNFeRecibo::TNFeRecibo(TRUViNFe& owner, TNotasFiscais& notasFiscais)
    : TNFeRetornoRecibo(owner, notasFiscais, stNFeRecibo, 104) {}

TNFeRecibo::~TNFeRecibo() = default;

std::string TNFeRecibo::MontarMensagemLog() {
  return Linhas({"Versão Layout: " + versao_ + " ",
                 "Ambiente: " + dfe::TipoAmbienteToStr(tpAmb_) + " ",
                 "Versão Aplicativo: " + verAplic_ + " ", "Recibo: " + recibo_ + " ",
                 "Status Código: " + rtl::IntToStr(cStat_) + " ",
                 "Status Descrição: " + xMotivo_ + " ",
                 "UF: " + dfe::ObterUFPorCodigo(cUF_) + " "});
}

}  // namespace nfe
