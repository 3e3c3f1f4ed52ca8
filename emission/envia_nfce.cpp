#include "emission/envia_nfce.h"

#include <exception>
#include <set>
#include <string>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/numeracao.h"
#include "common/parametrizacao.h"
#include "common/sql.h"
#include "common/whatsapp.h"
#include "emission/acoes_nfce.h"
#include "emission/configura_nfe.h"
#include "emission/enviar_dfe.h"
#include "emission/envia_nfce_internal.h"
#include "emission/envio_nota.h"
#include "emission/gera_nfce.h"
#include "emission/registro_nota.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/ret_cons_reci_dfe.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

using nfce::kCR;

// --- Shared by the NFC-e routines ------------------------------------------------------------

namespace nfce {

namespace {

// 303 (recipient not allowed to operate in the state) is a denial too.
const std::set<int> kDenegacao = {110, 205, 301, 302, 303, 919};
// 103 received, 104 processed without the note's protocol, 105 in processing.
const std::set<int> kEmProcessamento = {103, 104, 105};

}  // namespace

int CodigoNotaAtual() {
  const std::string texto = rtl::Trim(common::CADNFE()._cod_nota);
  int codigo = 0;
  if (!rtl::StrIsNumber(texto) || !rtl::TryStrToInt(texto, codigo))
    throw rtl::Exception("Código de nota inválido: '" + common::CADNFE()._cod_nota + "'.");
  return codigo;
}

TLinhaNota LeNotaAtual() {
  TLinhaNota l;
  l.codigo = CodigoNotaAtual();
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select tipo, empresa, cliente, movimento, nota, serie, status, tipomovimento, chave_nfe,\n"
      "  nfe_protocolo, nfe_codstatus, nfe_xml, tentativas_envio, envio_pendente\n"
      "from nota where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(l.codigo);
  q.Open();
  if (q.IsEmpty()) throw rtl::Exception("Nota " + std::to_string(l.codigo) + " não encontrada.");
  l.tipo = q.FieldByName("tipo").AsInteger();
  l.empresa = q.FieldByName("empresa").AsInteger();
  l.tentativas = q.FieldByName("tentativas_envio").AsInteger();
  l.cliente = q.FieldByName("cliente").AsInteger();
  l.movimento = q.FieldByName("movimento").AsInteger();
  l.numero = rtl::Trim(q.FieldByName("nota").AsString());
  l.serie = rtl::Trim(q.FieldByName("serie").AsString());
  l.status = rtl::Trim(q.FieldByName("status").AsString());
  l.tipomovimento = rtl::Trim(q.FieldByName("tipomovimento").AsString());
  l.chave = rtl::Trim(q.FieldByName("chave_nfe").AsString());
  l.protocolo = rtl::Trim(q.FieldByName("nfe_protocolo").AsString());
  l.codstatusNulo = q.FieldByName("nfe_codstatus").IsNull();
  l.codstatus = q.FieldByName("nfe_codstatus").AsInteger();
  l.xml = q.FieldByName("nfe_xml").AsString();
  l.envioPendente = rtl::Trim(q.FieldByName("envio_pendente").AsString()) == "S";
  return l;
}

bool Configura(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, bool comInterface) {
  try {
    ConfiguraNFe(form, true);
    return true;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    // A failure of the set-up (a file, the certificate, the database, the component) stops
    // the action before anything is sent; its text is what the operator needs.
    resposta.retCod = kRetRecusada;
    if (!comInterface) {
      resposta.retMsg = std::string("Não foi possível carregar as configurações. ") + e.what();
      return false;
    }
    common::CaixaMensagem(
        std::string("Não foi possível carregar as configurações. ") + kCR + kCR + e.what(),
        form.Caption, ui::mtError);
    rtl::Abort();
  }
}

void PerguntaImpressao(TForm_EnviarDFe& form) {
  form.ImprimirAposEnvio = true;
  const db::TQuery& p = common::CADNFE().qparametros;
  const db::TField* campo = p.Active() ? p.FindField("perguntaimprimenfce") : nullptr;
  if (campo == nullptr || rtl::Trim(campo->AsString()) != "S") return;
  if (common::CaixaMensagem("Deseja imprimir o recibo da NFC-e?", "Imprimir recibo NFC-e",
                            ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes)
    form.ImprimirAposEnvio = false;
}

std::string TextoXMLInvalido(const TLinhaNota& linha, const std::string& motivo) {
  return "XML armazenado da nota " + (linha.numero.empty() ? std::to_string(linha.codigo)
                                                            : linha.numero) +
         " inválido: " + motivo;
}

std::string TextoXMLAusente(const TLinhaNota& linha, const std::string& situacao) {
  return "XML armazenado da nota " + (linha.numero.empty() ? std::to_string(linha.codigo)
                                                            : linha.numero) +
         " ausente: " + situacao;
}

std::string SemAspas(const std::string& texto) {
  return rtl::StringReplace(texto, "\"", "", rtl::rfReplaceAll);
}

std::string DataTexto(rtl::TDateTime data) {
  return rtl::FormatDateTime("dd/mm/yyyy", data, rtl::TFormatSettings::Brazil());
}

TTipoEnvio ClassificaEnvio(const TRespostaLote& f) {
  if (f.aceito && f.confirmada) return TTipoEnvio::Autorizada;
  if (f.cStat == 0) {
    if (f.tempoEsgotado && !f.houveResposta) return TTipoEnvio::TempoEsgotado;
    return f.falhaTransmissao || f.houveResposta ? TTipoEnvio::SemResposta : TTipoEnvio::Falha;
  }
  if (nfe::TRUViNFe::CstatConfirmada(f.cStat) || f.cStat == 204) return TTipoEnvio::Duplicidade;
  if (f.cStat == 539) return TTipoEnvio::DuplicidadeChave;
  if (kDenegacao.count(f.cStat)) return TTipoEnvio::Denegada;
  if (kEmProcessamento.count(f.cStat)) return TTipoEnvio::EmProcessamento;
  return TTipoEnvio::Rejeitada;
}

void TituloSemResposta(const std::string& retWS, RespostaEnvioDFe& r) {
  r.retCod = kRetFalha;
  r.retTitulo = "(FALHA AO ENVIAR NOTA) A nota será emitida em CONTINGÊNCIA!";
  // The lot was taken for processing but its answer could not be read.
  if (retWS.find("<cStat>105</cStat>") != std::string::npos) {
    r.retCod = kRetLoteEmProcessamento;
    r.retTitulo = "(LOTE EM PROCESSAMENTO) Nota Fiscal enviada e não foi processada!";
  }
}

bool CarregaUmaNota(nfe::TRUViNFe& nfe, const std::string& xml, std::string& motivo) {
  nfe::TNotasFiscais& notas = nfe.NotasFiscais();
  notas.Clear();
  try {
    if (!notas.LoadFromString(xml)) {
      motivo = notas.MotivoCarga();
      return false;
    }
  } catch (const rtl::Exception& e) {
    motivo = e.what();
    return false;
  }
  if (notas.Count() != 1) {
    motivo = std::to_string(notas.Count()) + " notas no texto guardado";
    notas.Clear();
    return false;
  }
  if (!notas.MotivoCarga().empty()) {
    motivo = notas.MotivoCarga();
    notas.Clear();
    return false;
  }
  return true;
}

int64_t NumeroLote(int codigo, rtl::TDateTime quando) {
  const int64_t hora = rtl::StrToInt64(rtl::FormatDateTime("hhnnss", quando));
  return hora * 1000000000LL + codigo % 1000000000;
}

namespace {

// Puts the caller's transmit-error handler back however the send ends.
class TGuardaOnTransmitError {
public:
  explicit TGuardaOnTransmitError(nfe::TRUViNFe& nfe) : nfe_(nfe), anterior_(nfe.OnTransmitError()) {}
  ~TGuardaOnTransmitError() { nfe_.SetOnTransmitError(anterior_); }
  TGuardaOnTransmitError(const TGuardaOnTransmitError&) = delete;
  TGuardaOnTransmitError& operator=(const TGuardaOnTransmitError&) = delete;

private:
  nfe::TRUViNFe& nfe_;
  dfe::TRUViDFeOnTransmitError anterior_;
};

}  // namespace

TResultadoEnvio Transmite(nfe::TRUViNFe& nfe, int64_t lote) {
  nfe::TWebServices& ws = nfe.WebServices();
  nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
  nfce::TRespostaLote fatos;
  TResultadoEnvio r;
  {
    const TGuardaOnTransmitError guarda(nfe);
    const dfe::TRUViDFeOnTransmitError anterior = nfe.OnTransmitError();
    nfe.SetOnTransmitError([&](int a, int b, const std::string& c, const std::string& d,
                               const std::string& e, bool& f, bool& g) {
      fatos.falhaTransmissao = true;
      if (b == kErroTempoEsgotado) fatos.tempoEsgotado = true;
      if (anterior) anterior(a, b, c, d, e, f, g);
    });
    try {
      fatos.aceito = ws.Envia(lote, true, false);
    } catch (const dfe::ERUViDFeExceptionTimeOut& e) {
      fatos.tempoEsgotado = true;
      r.erro = e.what();
    } catch (const rtl::Exception& e) {
      // Transport, answer and refusal errors of the component: the answer below tells which.
      r.erro = e.what();
    }
  }

  const nfe::TNFeRecepcao& env = ws.Enviar();
  if (r.erro.empty() && !fatos.aceito) r.erro = env.Msg();
  r.retorno = env.RetWS();
  r.recibo = env.Recibo();
  r.cStat = env.cStat();
  r.xMotivo = env.xMotivo();
  r.dhRecbto = env.dhRecbto();
  r.chave = nota.NumID();
  fatos.houveResposta = !env.RetornoWS().empty();

  if (env.cStat() == 103) {
    // Received for processing: the answer is the receipt query's.
    const nfe::TNFeRetRecepcao& ret = ws.Retorno();
    if (ret.cStat() != 0) {
      r.cStat = ret.cStat();
      r.xMotivo = ret.xMotivo();
      const nfe::TProtDFeCollection& prot = ret.NFeRetorno().ProtDFe;
      for (int i = 0; i < prot.Count(); ++i) {
        const nfe::TProtDFeCollectionItem& p = prot.Items(i);
        if (p.chDFe != r.chave) continue;
        r.cStat = p.cStat;
        r.xMotivo = p.xMotivo;
        r.protocolo = p.nProt;
        r.digVal = p.digVal;
        r.dhRecbto = p.dhRecbto;
      }
    }
  } else {
    const nfe::TProcDFe& prot = env.NFeRetornoSincrono().protNFe;
    if (prot.cStat > 0) {
      r.protocolo = prot.nProt;
      r.digVal = prot.digVal;
      if (prot.dhRecbto != 0) r.dhRecbto = prot.dhRecbto;
    }
  }

  fatos.confirmada = nota.Confirmada();
  fatos.cStat = r.cStat;
  r.tipo = nfce::ClassificaEnvio(fatos);
  if (r.tipo == TTipoEnvio::Autorizada) {
    const nfe::TProcDFe& anexado = nota.NFe().procNFe;
    r.protocolo = anexado.nProt;
    r.digVal = anexado.digVal;
    if (!anexado.chDFe.empty()) r.chave = anexado.chDFe;
    if (anexado.dhRecbto != 0) r.dhRecbto = anexado.dhRecbto;
  }
  return r;
}


}  // namespace nfce

namespace {

using nfce::TLinhaNota;
using nfce::TResultadoEnvio;
using nfce::TTipoEnvio;

void Log(const std::string& texto) { common::RegistraLog("NOTA", "G", texto); }

void ExecutaEnviaNfce(const std::string& sql, const common::TParametrosSQL& parametros) {
  common::ExecutaSQL(sql, "E", parametros);
}

void ProcessaMensagens() { ui::Ui().ProcessMessages(); }

// A row without number takes the next of its series here, under the server lock of the
// shared numbering, so that two workstations never build notes of the same number.
void NumeraEnviaNfce(TLinhaNota& linha) {
  if (rtl::StrToIntDef(linha.numero, 0) != 0) return;
  linha.numero = common::ProximoNumeroNota("4", linha.serie, linha.codigo, linha.empresa);
  common::CADNFE().nota.Close();
  common::CADNFE().nota.Open();
}

// The order and receivables the note came from get its number.
void LigaOrigem(const TLinhaNota& linha, const std::string& numero, bool faturamentoPedido) {
  const bool pedido = linha.tipomovimento == "PEDIDO" ||
                      (faturamentoPedido && linha.tipomovimento == "FATURAMENTO PEDIDO");
  const bool receber = linha.tipomovimento == "CT_RECEBER";
  if (!pedido && !receber) return;
  ExecutaEnviaNfce("update pedido set numnota = :numero where cod_nota = :codigo",
          {{"numero", numero}, {"codigo", linha.codigo}});
  if (pedido)
    ExecutaEnviaNfce("update ct_receber set nota = :numero where movimento = :movimento and tipo = 'PEDIDO'",
            {{"numero", numero}, {"movimento", linha.movimento}});
  else
    ExecutaEnviaNfce("update ct_receber set nota = :numero where cod_nota = :codigo",
            {{"numero", numero}, {"codigo", linha.codigo}});
}

// One more failed attempt; the resend stops after the sixth.
void ContaTentativa(const TLinhaNota& linha, bool marcaErro) {
  ExecutaEnviaNfce(std::string("update nota set ") + (marcaErro ? "erro_envio = 'S', " : "") +
              "tentativas_envio = coalesce(tentativas_envio, 0) + 1 where codigo = :codigo",
          {{"codigo", linha.codigo}});
}

// The status service; 0 with the error text when it raised.
int StatusServico(nfe::TRUViNFe& nfe, std::string& erro) {
  try {
    nfe.WebServices().StatusServico().Executar();
    return nfe.WebServices().StatusServico().cStat();
  } catch (const rtl::Exception& e) {
    // The component's own failures (transport, answer, configuration) all mean "not 107".
    erro = e.what();
    return 0;
  }
}

void ForaDoAr(RespostaEnvioDFe& r, const std::string& erro) {
  r.retCod = kRetServidorForaDoAr;
  r.retTitulo = "SERVIDOR FORA DO AR!";
  r.retMsg = erro.empty() ? "Atenção! Servidor da receita fora do ar."
                          : "Atenção! Servidor da receita fora do ar. Mensagem: " + erro;
}

void EmEnvio(RespostaEnvioDFe& r, const TReservaEnvio& reserva) {
  r.retCod = kRetFalha;
  r.retTitulo = "NOTA EM ENVIO!";
  r.retMsg = "A nota " + common::CADNFE()._cod_nota +
             " está sendo enviada por outro processo (" + reserva.Dono() + ", desde " +
             reserva.Desde() + "): ela não é enviada de novo agora.";
}

void XMLInvalido(RespostaEnvioDFe& r, const TLinhaNota& linha, const std::string& motivo) {
  r.retCod = kRetFalha;
  r.retTitulo = "XML ARMAZENADO INVÁLIDO!";
  r.retMsg = nfce::TextoXMLInvalido(linha, motivo);
  Log("NOTA CODIGO " + std::to_string(linha.codigo) + " " + nfce::SemAspas(r.retMsg));
}

enum class TCarga { NaoEmitida, Carregada, Invalida, Ausente };

// A note already issued (offline, or sent and waiting for its outcome) is loaded as the row
// keeps it, so that its key and digest stay those of the document the consumer or the
// authority has. A stored text that does not give exactly one note, or none at all, stops
// the road: it is never rebuilt under another key; `motivo` says why.
TCarga CarregaNotaEmitida(nfe::TRUViNFe& nfe, const TLinhaNota& linha, std::string& motivo) {
  if (!linha.Emitida()) return TCarga::NaoEmitida;
  if (rtl::Trim(linha.xml).empty()) return TCarga::Ausente;
  return nfce::CarregaUmaNota(nfe, linha.xml, motivo) ? TCarga::Carregada : TCarga::Invalida;
}

// An issued note whose stored XML is gone: the query by the key it was issued under decides
// (nfce::ConsultaNota records what the authority holds of it); nothing is built or sent. The
// answer always names the missing document.
void ConsultaXMLAusente(TForm_EnviarDFe& form, const TLinhaNota& linha, RespostaEnvioDFe& r,
                        bool comInterface) {
  const nfce::TConsultaNota c = nfce::ConsultaNota(form, r, comInterface);
  if (!c.respondeu) {
    const std::string erro = r.retMsg;
    r.retCod = kRetFalha;
    r.retMsg = nfce::TextoXMLAusente(
        linha, "a SEFAZ não respondeu à consulta da chave " + linha.chave +
                   (erro.empty() ? std::string() : " (" + rtl::Trim(erro) + ")"));
  }
  if (r.retCod != kRetSucesso) r.retTitulo = "XML ARMAZENADO AUSENTE!";
  Log("NOTA CODIGO " + std::to_string(linha.codigo) + " " + nfce::SemAspas(r.retMsg));
}

// Generates, signs and validates a built note, or only validates an issued one. The error
// text of a failure, "" on success.
std::string Processa(nfe::TRUViNFe& nfe, bool emitida) {
  nfe::TNotasFiscais& notas = nfe.NotasFiscais();
  try {
    if (!emitida) {
      notas.GerarNFe();
      notas.Assinar();
    }
    notas.Validar();
    return "";
  } catch (const rtl::Exception& e) {
    const std::string completo =
        notas.Count() > 0 ? notas.Items(0).ErroValidacaoCompleto() : std::string();
    return completo.empty() ? std::string("Erro: ") + e.what() : completo;
  }
}

std::string TextoRetorno(const TResultadoEnvio& e) {
  return "Recibo: " + e.recibo + kCR + "Data rec: " + nfce::DataTexto(rtl::Date()) + kCR +
         "Status: " + std::to_string(e.cStat) + kCR + "Motivo: " + e.xMotivo + kCR +
         "Protocolo: " + e.protocolo;
}

rtl::TDateTime DataRecibo(const TResultadoEnvio& e) {
  return e.dhRecbto != 0 ? e.dhRecbto : rtl::Now();
}

// The answer of a send the authority took (authorised, in processing or denied), written
// into the row; the answer is given only once the row holds it.
void RegistraAceite(TForm_EnviarDFe& form, const TResultadoEnvio& e, RespostaEnvioDFe& r) {
  int retCod = kRetSucesso;
  std::string titulo = "(ENVIO COM SUCESSO) Nota Fiscal enviada com sucesso!";
  std::string status = "F";
  if (e.tipo == TTipoEnvio::EmProcessamento) {
    retCod = kRetLoteEmProcessamento;
    titulo = "(LOTE EM PROCESSAMENTO) Nota Fiscal enviada e não foi processada pela SEFAZ!";
    status = "P";
  } else if (e.tipo == TTipoEnvio::Denegada) {
    retCod = kRetDenegada;
    titulo = "(NOTA DENEGADA) Nota Fiscal enviada DENEGADA!";
    status = "D";
  }
  const nfe::NotaFiscal& nota = form.nfe().NotasFiscais().Items(0);
  // A lot in processing still waits for the note's answer.
  GravaRetornoNFCe(e.cStat, status, e.chave, e.recibo, e.xMotivo, e.protocolo, e.digVal,
                   nota.XMLOriginal(), nota.NFe().Ide.dEmi, DataRecibo(e),
                   status == "P" ? TPendenciaEnvio::Mantem : TPendenciaEnvio::Resolvida);
  r.retCod = retCod;
  r.retTitulo = titulo;
  r.retMsg = TextoRetorno(e);
  ProcessaMensagens();
}

// 204: the row is marked for reconciliation with the XML just sent, which is the one the
// protocol query then wraps.
void RegistraDuplicidade(TForm_EnviarDFe& form, const TResultadoEnvio& e) {
  const nfe::NotaFiscal& nota = form.nfe().NotasFiscais().Items(0);
  GravaRetornoNFCe(e.cStat, "R", e.chave, e.recibo, e.xMotivo, e.protocolo, e.digVal,
                   nota.XMLOriginal(), nota.NFe().Ide.dEmi, DataRecibo(e),
                   TPendenciaEnvio::Aberta);
}

// The marks of a note emitted offline, without the links or the print question. A note
// whose transmission began keeps the journal's mark, so that it is asked about first.
void GravaContingencia(TForm_EnviarDFe& form) {
  const nfe::NotaFiscal& nota = form.nfe().NotasFiscais().Items(0);
  const std::string id = nota.NFe().infNFe.ID;
  GravaRetornoNFCe(-1, "F", rtl::OnlyNumber(id), id, "", nfce::kContingencia, "0",
                   nota.XMLOriginal(), nota.NFe().Ide.dEmi, 0);
}

// A refusal of the note itself (not of the lot's transport): the authority holds nothing
// under its key, so the row gets back what it had before the document was written ahead.
void DesfazEnvioNFCe(const TLinhaNota& linha) {
  emission::DesfazEnvioPendente(kEnvioNota, linha.codigo, linha.chave, linha.xml);
}

void AvisaWhatsapp(const TLinhaNota& linha, const std::string& nome, const std::string& numero) {
  try {
    if (rtl::Trim(common::LeParametrizacao("UTILIZA_DISPARO_WHATSAP", linha.empresa)) != "S")
      return;
    common::AgendaDisparoWhatsap("NOTA", "NOTA FISCAL EMITIDA", "", nome, linha.cliente, 0,
                                 rtl::StrToIntDef(numero, 0), linha.empresa);
  } catch (const rtl::Exception& e) {
    // The note is recorded already; a notice that cannot be queued must not undo that.
    Log("NOTA CODIGO " + std::to_string(linha.codigo) + " aviso WhatsApp não agendado: " +
        e.what());
  }
}


// What came of asking the authority about a row sent before whose answer was never
// recorded (nfce::ConsultaNota records what it finds).
enum class TRecuperacao {
  Registrada,    // the query's answer is in the row (or stopped it: another digest)
  Desconhecida,  // the authority does not know the key: the stored document goes again
  SemResposta,   // nothing usable came back
};

TRecuperacao Recupera(TForm_EnviarDFe& form, RespostaEnvioDFe& r, bool comInterface) {
  const nfce::TConsultaNota c = nfce::ConsultaNota(form, r, comInterface);
  if (!c.respondeu) return TRecuperacao::SemResposta;
  if (c.cStat == nfce::kCStatNaoConsta) {
    r = RespostaEnvioDFe();
    return TRecuperacao::Desconhecida;
  }
  return TRecuperacao::Registrada;
}

// Writes the signed note ahead into the row, transmits it and records the answer. Whatever
// fails after the write leaves the row with its key and document and the journal's mark,
// so that the next send or resend asks the authority about it before anything else.
void TransmiteERegistra(TForm_EnviarDFe& form, const TLinhaNota& linha, bool interativo,
                        RespostaEnvioDFe& r) {
  nfe::TRUViNFe& nfe = form.nfe();
  {
    const nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    GravaEnvioPendente(linha.codigo, nota.NumID(), nota.XMLOriginal(), nota.NFe().Ide.dEmi);
  }
  nfe.Configuracoes().Geral().SetFormaEmissao(dfe::teNormal);
  const TResultadoEnvio e = nfce::Transmite(nfe, nfce::NumeroLote(linha.codigo, rtl::Now()));
  nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
  const std::string numero = std::to_string(nota.NFe().Ide.nNF);
  const std::string codigo = std::to_string(linha.codigo);
  switch (e.tipo) {
    case TTipoEnvio::Autorizada:
    case TTipoEnvio::EmProcessamento:
    case TTipoEnvio::Denegada:
      RegistraAceite(form, e, r);
      if (interativo && linha.protocolo != nfce::kContingencia) LigaOrigem(linha, numero, false);
      Log("NOTA CODIGO " + codigo + " Numero da nota: " + numero);
      if (interativo && r.retCod == kRetSucesso) {
        AvisaWhatsapp(linha, nota.NFe().Dest.xNome, numero);
        nfce::PerguntaImpressao(form);
      }
      break;
    case TTipoEnvio::Duplicidade: {
      RegistraDuplicidade(form, e);
      const bool respondeu = nfce::ConsultaNota(form, r, interativo).respondeu;
      if (interativo) {
        if (r.retCod == kRetSucesso)
          nfce::PerguntaImpressao(form);
        else if (!respondeu)
          EmiteNFCeOffline(form);
      } else if (!respondeu) {
        // Nothing came back from the query either: a note issued offline keeps its marks;
        // any other stays "R", which the next resend asks about again.
        if (linha.EmContingencia()) GravaContingencia(form);
        ContaTentativa(linha, false);
      }
      break;
    }
    case TTipoEnvio::DuplicidadeChave: {
      const std::string texto = e.erro.empty() ? e.xMotivo : e.erro;
      if (linha.Emitida()) {
        // The key went to the consumer or the authority before this send: it is kept, the
        // row stops, and the query by that key decides what the authority holds of it.
        DesfazEnvioNFCe(linha);
        ContaTentativa(linha, interativo);
        if (interativo) form.ImprimirAposEnvio = false;
        RespostaEnvioDFe consulta;
        nfce::ConsultaNota(form, consulta, interativo);
        if (consulta.retCod == kRetSucesso) {
          r = consulta;
          break;
        }
        r.retCod = kRetFalha;
        r.retTitulo = "(FALHA AO ENVIAR NOTA) Duplicidade de NFCe, com diferenca na Chave de Acesso!";
        r.retMsg = rtl::Trim(texto) + kCR + "A nota mantém a chave " + linha.chave +
                   ", já emitida, e não é gerada de novo sob outra chave.";
        Log("NOTA CODIGO " + codigo + " " + nfce::SemAspas(r.retMsg));
        break;
      }
      // Built in this send: the key cleared is the one this send wrote.
      if (interativo) {
        GravaRetornoNFCe(0, "A", "", "", "", "", "0", "", 0, 0, TPendenciaEnvio::Resolvida);
        form.ImprimirAposEnvio = false;
      } else {
        GravaRetornoNFCe(-1, "A", "", "", texto, "", "0", "", 0, 0, TPendenciaEnvio::Resolvida);
      }
      r.retCod = kRetFalha;
      r.retTitulo = "(FALHA AO ENVIAR NOTA) Duplicidade de NFCe, com diferenca na Chave de Acesso!";
      r.retMsg = interativo ? texto : rtl::Trim(texto);
      break;
    }
    case TTipoEnvio::Rejeitada:
    case TTipoEnvio::Falha: {
      // A refusal of the note settles what the authority holds (nothing); a failure before
      // any answer leaves the mark, as the lot may still have gone.
      if (e.tipo == TTipoEnvio::Rejeitada) DesfazEnvioNFCe(linha);
      if (interativo) {
        // A fresh note keeps the refusal; a note issued offline keeps its marks so that the
        // resend still finds it.
        if (e.tipo == TTipoEnvio::Rejeitada && !linha.EmContingencia())
          ExecutaEnviaNfce("update nota set nfe_codstatus = :cstat, nfe_motivo = :motivo where codigo = :codigo",
                  {{"cstat", e.cStat}, {"motivo", e.xMotivo}, {"codigo", linha.codigo}});
        form.ImprimirAposEnvio = false;
      }
      ContaTentativa(linha, interativo);
      r.retCod = kRetFalha;
      r.retTitulo = "(PROBLEMAS NO ENVIO DE NOTA) Erro no envio da nota fiscal eletrônica!";
      if (e.tipo == TTipoEnvio::Rejeitada)
        r.retMsg = interativo ? std::string("NFCe COM PROBLEMAS NO ENVIO. VERIFICAR!") + kCR +
                                    kCR + TextoRetorno(e)
                              : rtl::Trim(std::to_string(e.cStat) + " - " + e.xMotivo);
      else
        r.retMsg = interativo ? e.erro : rtl::Trim(e.erro);
      Log("NOTA CODIGO " + codigo + nfce::SemAspas(r.retMsg));
      break;
    }
    case TTipoEnvio::SemResposta:
    case TTipoEnvio::TempoEsgotado:
      if (interativo) {
        form.ImprimirAposEnvio = false;
        EmiteNFCeOffline(form);
      } else {
        ContaTentativa(linha, false);
      }
      nfce::TituloSemResposta(e.retorno, r);
      r.retMsg = interativo ? e.erro : rtl::Trim(e.erro);
      break;
  }
  Log("NOTA CODIGO " + codigo + " " + nfce::SemAspas(e.retorno));
}

// Builds the current row into the component's only note; false with the answer set when
// it could not be built.
bool ConstroiNota(nfe::TRUViNFe& nfe, TLinhaNota& linha, const TOpcoesNFCe& opcoes,
                  RespostaEnvioDFe& r) {
  NumeraEnviaNfce(linha);
  try {
    if (GeraNFCe(nfe, opcoes)) return true;
    r.retMsg = "Não foi possível carregar os dados para o envio!";
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    r.retMsg = std::string("Não foi possível carregar os dados para o envio: ") + e.what();
  }
  r.retCod = kRetFalha;
  r.retTitulo = "FALHA AO GERAR NOTA!";
  return false;
}

}  // namespace

// --- The routines --------------------------------------------------------------------------

void GravaRetornoNFCe(int codstatus, const std::string& status, const std::string& chave,
                      const std::string& recibo, const std::string& motivo,
                      const std::string& protocolo, const std::string& digval,
                      const std::string& xml, rtl::TDateTime dataemissao,
                      rtl::TDateTime datarecibo, TPendenciaEnvio pendencia, int tipo) {
  ExecutaEnviaNfce(
      "update nota set status = :status, sincronizado = 'N', tipo = :tipo, chave_nfe = :chave,\n"
      "  nfe_recibo = :recibo, nfe_datarecibo = :datarecibo, dataemissao = :dataemissao,\n"
      "  hora_emissao = curtime(), nfe_codstatus = :codstatus, nfe_motivo = :motivo,\n"
      "  nfe_protocolo = :protocolo, nfe_digval = :digval, nfe_xml = :xml,\n"
      "  envio_pendente = coalesce(:pendente, envio_pendente)\n"
      "where codigo = :codigo",
      {{"status", status},
       {"tipo", tipo},
       {"chave", chave},
       {"recibo", recibo},
       {"datarecibo", common::TValorSQL::DataHora(datarecibo)},
       {"dataemissao", common::TValorSQL::Data(dataemissao)},
       {"codstatus", codstatus == 0 ? common::TValorSQL() : common::TValorSQL(codstatus)},
       {"motivo", motivo},
       {"protocolo", protocolo},
       {"digval", digval},
       {"xml", xml},
       {"pendente", pendencia == TPendenciaEnvio::Resolvida ? common::TValorSQL("N")
                    : pendencia == TPendenciaEnvio::Aberta  ? common::TValorSQL("S")
                                                            : common::TValorSQL()},
       {"codigo", nfce::CodigoNotaAtual()}});
}

void EmiteNFCeOffline(TForm_EnviarDFe& form) {
  form.nfe().Configuracoes().Geral().SetFormaEmissao(dfe::teOffLine);
  ProcessaMensagens();
  GravaContingencia(form);
  const TLinhaNota linha = nfce::LeNotaAtual();
  LigaOrigem(linha, std::to_string(form.nfe().NotasFiscais().Items(0).NFe().Ide.nNF), true);
  nfce::PerguntaImpressao(form);
  ProcessaMensagens();
}

void EnviaNFCe(TForm_EnviarDFe& form, bool pedecpf, const std::string& cpfcnpj,
               const std::string& obsnota, RespostaEnvioDFe& r) {
  r = RespostaEnvioDFe();
  form.ImprimirAposEnvio = false;
  nfce::Configura(form, r, true);
  nfe::TRUViNFe& nfe = form.nfe();
  const TReservaEnvio reserva(nfce::CodigoNotaAtual());
  if (!reserva.Obtida()) {
    EmEnvio(r, reserva);
    return;
  }
  TLinhaNota linha = nfce::LeNotaAtual();
  // Sending a settled note again would only replace its stored document.
  if (linha.Encerrada()) {
    r.retCod = kRetFalha;
    r.retTitulo = "NOTA JÁ PROCESSADA PELA SEFAZ!";
    r.retMsg = "A nota " + linha.numero + " já tem a situação \"" + linha.status +
               "\" na SEFAZ e não é enviada de novo.";
    return;
  }

  bool offline = false;
  if (nfe.Configuracoes().Geral().FormaEmissao() == dfe::teNormal) {
    std::string erro;
    if (StatusServico(nfe, erro) != 107) {
      if (linha.protocolo == nfce::kContingencia) {
        ForaDoAr(r, erro);
        return;
      }
      // The note is built for offline emission: tpEmis 9 with the contingency's date and
      // reason.
      offline = true;
      nfe.Configuracoes().Geral().SetFormaEmissao(dfe::teOffLine);
    }
  }

  std::string motivo;
  TCarga carga = CarregaNotaEmitida(nfe, linha, motivo);
  if (carga == TCarga::Invalida) {
    XMLInvalido(r, linha, motivo);
    ContaTentativa(linha, true);
    return;
  }
  if (carga == TCarga::Ausente) {
    if (offline) {
      r.retCod = kRetFalha;
      r.retTitulo = "XML ARMAZENADO AUSENTE!";
      r.retMsg = nfce::TextoXMLAusente(linha, "a SEFAZ está fora do ar e a chave " + linha.chave +
                                                  " não pôde ser consultada");
    } else {
      ConsultaXMLAusente(form, linha, r, true);
    }
    if (r.retCod != kRetSucesso) ContaTentativa(linha, true);
    return;
  }
  // A note sent before whose answer was never recorded is asked about first: the authority
  // may hold it already.
  if (!offline && carga == TCarga::Carregada && linha.EnvioPendente()) {
    switch (Recupera(form, r, true)) {
      case TRecuperacao::Registrada:
        if (r.retCod == kRetSucesso) nfce::PerguntaImpressao(form);
        break;
      case TRecuperacao::SemResposta:
        // The consumer still gets the receipt of the document that went out.
        if (linha.EmContingencia()) break;
        offline = true;
        [[fallthrough]];
      case TRecuperacao::Desconhecida:
        carga = CarregaNotaEmitida(nfe, linha, motivo);
        if (carga != TCarga::Carregada) {
          XMLInvalido(r, linha, motivo);
          return;
        }
        if (!offline) {
          if (const std::string erro = Processa(nfe, true); !erro.empty()) {
            r.retCod = kRetFalha;
            r.retTitulo = "FALHA AO PROCESSAR NOTA!";
            r.retMsg = "Falha de validação: " + erro;
            return;
          }
          TransmiteERegistra(form, linha, true, r);
        } else {
          r = RespostaEnvioDFe();
          r.retCod = kRetContingencia;
          r.retTitulo = "EM CONTINGÊNCIA";
          r.retMsg = "Nota Fiscal gerada em contingência !";
          EmiteNFCeOffline(form);
        }
        break;
    }
  } else {
    if (carga == TCarga::NaoEmitida && !ConstroiNota(nfe, linha, {pedecpf, cpfcnpj, obsnota, true}, r))
      return;
    if (const std::string erro = Processa(nfe, carga == TCarga::Carregada); !erro.empty()) {
      r.retCod = kRetFalha;
      r.retTitulo = "FALHA AO PROCESSAR NOTA!";
      r.retMsg = "Falha de validação: " + erro;
      return;
    }
    if (offline) {
      r.retCod = kRetContingencia;
      r.retTitulo = "EM CONTINGÊNCIA";
      r.retMsg = "Nota Fiscal gerada em contingência !";
      EmiteNFCeOffline(form);
    } else {
      TransmiteERegistra(form, linha, true, r);
    }
  }

  if (form.ImprimirAposEnvio) {
    try {
      ImprimeNFCe(form);
    } catch (const rtl::EAbort&) {
      // ImprimeNFCe has shown why; the send's answer stands.
    }
  }
}

void EnviaNFCeContingencia(TForm_EnviarDFe& form, RespostaEnvioDFe& r) {
  r = RespostaEnvioDFe();
  try {
    const db::TQuery& pn = common::CADNFE().qparametros_nota;
    if (pn.Active() && !pn.IsEmpty() && !pn.FieldByName("vencimento_cerficado").IsNull()) {
      const rtl::TDateTime vencimento = pn.FieldByName("vencimento_cerficado").AsDateTime();
      if (rtl::DateOf(vencimento) <= rtl::Date()) {
        r.retCod = kRetFalha;
        r.retMsg = "Atenção! Certificado digital da EMPRESA: " +
                   pn.FieldByName("empresa").AsString() + " vencido em : " +
                   nfce::DataTexto(vencimento);
        return;
      }
    }
    const TReservaEnvio reserva(nfce::CodigoNotaAtual());
    if (!reserva.Obtida()) {
      EmEnvio(r, reserva);
      return;
    }
    // Only an NFC-e still waiting (in contingency, or sent without a recorded answer),
    // within its attempts, goes again: a row settled since it was selected must not be sent
    // twice.
    TLinhaNota linha = nfce::LeNotaAtual();
    const std::string codigo = std::to_string(linha.codigo);
    if (linha.tipo != tdNFCe || !(linha.EmContingencia() || linha.EnvioPendente())) {
      r.retCod = kRetRecusada;
      r.retMsg = "A nota " + linha.numero + " (código " + codigo +
                 ") não é uma NFC-e em contingência nem à espera da resposta da SEFAZ.";
      return;
    }
    if (linha.tentativas > kTentativasReenvio) {
      r.retCod = kRetFalha;
      r.retMsg = "A nota " + linha.numero + " (código " + codigo + ") já teve " +
                 std::to_string(linha.tentativas) + " tentativas de envio.";
      return;
    }

    if (!nfce::Configura(form, r, false)) return;
    nfe::TRUViNFe& nfe = form.nfe();

    std::string erro;
    if (StatusServico(nfe, erro) != 107) {
      ForaDoAr(r, erro);
      return;
    }
    std::string motivo;
    TCarga carga = CarregaNotaEmitida(nfe, linha, motivo);
    if (carga == TCarga::Invalida) {
      XMLInvalido(r, linha, motivo);
      ContaTentativa(linha, false);
      return;
    }
    if (carga == TCarga::Ausente) {
      ConsultaXMLAusente(form, linha, r, false);
      if (r.retCod != kRetSucesso) ContaTentativa(linha, false);
      return;
    }
    if (carga == TCarga::Carregada && linha.EnvioPendente()) {
      switch (Recupera(form, r, false)) {
        case TRecuperacao::Registrada:
          if (r.retCod == kRetFalha) ContaTentativa(linha, false);
          Log("NOTA CODIGO " + codigo + " " + nfce::SemAspas(r.retTitulo + " " + r.retMsg));
          return;
        case TRecuperacao::SemResposta:
          ContaTentativa(linha, false);
          return;
        case TRecuperacao::Desconhecida:
          carga = CarregaNotaEmitida(nfe, linha, motivo);
          if (carga != TCarga::Carregada) {
            XMLInvalido(r, linha, motivo);
            ContaTentativa(linha, false);
            return;
          }
          break;
      }
    }
    if (carga == TCarga::NaoEmitida && !ConstroiNota(nfe, linha, {false, "", "", false}, r))
      return;
    if (const std::string falha = Processa(nfe, carga == TCarga::Carregada); !falha.empty()) {
      r.retCod = kRetFalha;
      r.retTitulo = "FALHA AO PROCESSAR NOTA!";
      r.retMsg = "Falha de validação: " + falha;
      return;
    }
    TransmiteERegistra(form, linha, false, r);
  } catch (const rtl::Exception& e) {
    // The monitor reads only the answer: whatever the component or the database raised is
    // told there (nothing is logged to a database that may be what failed), and the row
    // keeps what was written: the journal recovers the rest.
    if (r.retCod == kRetNadaExecutado) r.retCod = kRetFalha;
    r.retMsg = rtl::Trim(r.retMsg.empty() ? std::string(e.what()) : r.retMsg + kCR + e.what());
  }
}

std::string CondicaoReenvioNFCe() {
  return "nota.tipo = 4 and nota.empresa = :empresa and nota.sat_sessao is null and ("
         "(nota.status = 'F' and nota.nfe_protocolo = 'CONTINGENCIA' and nota.nfe_codstatus = -1)"
         " or ((coalesce(nota.nfe_xml, '') <> '' or coalesce(nota.chave_nfe, '') <> '')"
         " and nota.status not in ('F', 'C', 'I', 'D')"
         " and (nota.status in ('R', 'P') or nota.envio_pendente = 'S')))";
}

void AbreNotasContingencia(db::TQuery& q, int empresa) {
  q.SetConnection(&common::Cad().erp);
  q.Close();
  q.SetSQL(
      "select codigo, nota, tipo, movimento, chave_nfe, empresa, usuario, tentativas_envio\n"
      "from nota\n"
      "where " + CondicaoReenvioNFCe() + "\n"
      "  and date(data) <= current_date and coalesce(tentativas_envio, 0) <= :tentativas\n"
      "order by codigo");
  q.ParamByName("empresa").SetAsInteger(empresa);
  q.ParamByName("tentativas").SetAsInteger(kTentativasReenvio);
  q.Open();
}

std::string ClassificaRetornoContingencia(const std::string& mensagem) {
  static constexpr struct {
    const char* texto;
    const char* explicacao;
  } kFalhas[] = {
      // WinINet codes as the transport layer's texts carry them: name not resolved,
      // time-out, cannot connect.
      {"12007 - ", "ERRO POR conexão"},
      {"12002 - ", "ERRO POR TIMEOUT"},
      {"12029 - ", "ERRO POR LIMITE DE TEMPO DE conexão"},
      {"ERRO HTTP:", "ERRO HTTP GENÉRICO"},
      {"ERRO NAO CATALOGADO", "ERRO DE TRATAMENTO DO WEBSERVICE"},
  };
  const std::string maiusculas = rtl::UpperCase(mensagem);
  for (const auto& f : kFalhas)
    if (maiusculas.find(f.texto) != std::string::npos) return mensagem + kCR + f.explicacao;
  return mensagem;
}

void GeraXMLNFCe(TForm_EnviarDFe& form, bool pedecpf, const std::string& cpfcnpj,
                 const std::string& obsnota) {
  try {
    ConfiguraNFe(form, false);
  } catch (const rtl::Exception& e) {
    common::MensagemFalha(std::string("Não foi possível carregar as configurações. ") + kCR +
                          kCR + e.what());
    return;
  }
  nfe::TRUViNFe& nfe = form.nfe();
  TLinhaNota linha = nfce::LeNotaAtual();
  NumeraEnviaNfce(linha);
  if (!GeraNFCe(nfe, {pedecpf, cpfcnpj, obsnota, true})) {
    common::MensagemAlerta("FALHA AO GERAR NOTA! Não foi possível carregar os dados para da NFCe!");
    return;
  }
  try {
    nfe.NotasFiscais().GerarNFe();
    nfe.NotasFiscais().Assinar();
    nfe.NotasFiscais().Validar();
  } catch (const rtl::Exception& e) {
    common::MensagemFalha(std::string("FALHA AO PROCESSAR NOTA! validação: ") + e.what());
  }
}

}  // namespace emission
