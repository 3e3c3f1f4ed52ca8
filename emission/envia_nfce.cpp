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
      "  nfe_protocolo, nfe_codstatus, nfe_xml, tentativas_envio\n"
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
  return l;
}

bool Configura(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, bool comInterface) {
  try {
    ConfiguraNFe(form, true);
    return true;
  } catch (const std::exception& e) {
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

std::string SemAspas(const std::string& texto) {
  return rtl::StringReplace(texto, "\"", "", rtl::rfReplaceAll);
}

std::string DataTexto(rtl::TDateTime data) {
  return rtl::FormatDateTime("dd/mm/yyyy", data, rtl::TFormatSettings::Brazil());
}

}  // namespace nfce

namespace {

using nfce::TLinhaNota;

const std::set<int> kDenegacao = {110, 205, 301, 302, 919};
// 103 received, 104 processed without the note's protocol, 105 in processing.
const std::set<int> kEmProcessamento = {103, 104, 105};

void Log(const std::string& texto) { common::RegistraLog("NOTA", "G", texto); }

void Executa(const std::string& sql, const common::TParametrosSQL& parametros) {
  common::ExecutaSQL(sql, "E", parametros);
}

void ProcessaMensagens() { ui::Ui().ProcessMessages(); }

// A row without number takes the next of its series here, under the server lock of the
// shared numbering, so that two workstations never build notes of the same number.
void Numera(TLinhaNota& linha) {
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
  Executa("update pedido set numnota = :numero where cod_nota = :codigo",
          {{"numero", numero}, {"codigo", linha.codigo}});
  if (pedido)
    Executa("update ct_receber set nota = :numero where movimento = :movimento and tipo = 'PEDIDO'",
            {{"numero", numero}, {"movimento", linha.movimento}});
  else
    Executa("update ct_receber set nota = :numero where cod_nota = :codigo",
            {{"numero", numero}, {"codigo", linha.codigo}});
}

// One more failed attempt; the resend stops after the sixth.
void ContaTentativa(const TLinhaNota& linha, bool marcaErro) {
  Executa(std::string("update nota set ") + (marcaErro ? "erro_envio = 'S', " : "") +
              "tentativas_envio = coalesce(tentativas_envio, 0) + 1 where codigo = :codigo",
          {{"codigo", linha.codigo}});
}

// The status service; 0 with the error text when it raised.
int StatusServico(nfe::TRUViNFe& nfe, std::string& erro) {
  try {
    nfe.WebServices().StatusServico().Executar();
    return nfe.WebServices().StatusServico().cStat();
  } catch (const std::exception& e) {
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

// A note already issued (offline, or sent and waiting for its outcome) is loaded as the row
// keeps it, so that its key and digest stay those of the document the consumer or the
// authority has; true when it was.
bool CarregaNotaEmitida(nfe::TRUViNFe& nfe, const TLinhaNota& linha) {
  if (!linha.XMLEmitido()) return false;
  nfe.NotasFiscais().Clear();
  return nfe.NotasFiscais().LoadFromString(linha.xml) && nfe.NotasFiscais().Count() == 1;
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
  } catch (const std::exception& e) {
    const std::string completo =
        notas.Count() > 0 ? notas.Items(0).ErroValidacaoCompleto() : std::string();
    return completo.empty() ? std::string("Erro: ") + e.what() : completo;
  }
}

// What came of one transmission.
struct TResultadoEnvio {
  enum TTipo {
    Autorizada,       // the protocol is attached to the note
    EmProcessamento,  // received, not yet processed
    Denegada,
    Duplicidade,       // 204, or a protocol of use that could not be attached
    DuplicidadeChave,  // 539
    Rejeitada,         // any other answer of the authority
    SemResposta,       // the transmission failed or nothing usable came back
    Falha,             // refused before anything was sent
  } tipo = Falha;
  int cStat = 0;
  std::string xMotivo, recibo, protocolo, digVal, chave;
  rtl::TDateTime dhRecbto = 0;
  std::string erro;    // the exception's text
  std::string retorno;  // the lot service's reply message, for the log
};

TResultadoEnvio Transmite(nfe::TRUViNFe& nfe) {
  nfe.Configuracoes().Geral().SetFormaEmissao(dfe::teNormal);
  nfe::TWebServices& ws = nfe.WebServices();
  nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
  bool falhaTransmissao = false;
  nfe.SetOnTransmitError([&](int, int, const std::string&, const std::string&,
                             const std::string&, bool&, bool&) { falhaTransmissao = true; });
  TResultadoEnvio r;
  bool aceito = false;
  try {
    aceito = ws.Envia(0, true, false);
  } catch (const std::exception& e) {
    r.erro = e.what();
  }
  nfe.SetOnTransmitError(nullptr);

  const nfe::TNFeRecepcao& env = ws.Enviar();
  if (r.erro.empty() && !aceito) r.erro = env.Msg();
  r.retorno = env.RetWS();
  r.recibo = env.Recibo();
  r.cStat = env.cStat();
  r.xMotivo = env.xMotivo();
  r.dhRecbto = env.dhRecbto();
  r.chave = nota.NumID();
  bool semResposta = r.cStat == 0 && (falhaTransmissao || !env.RetornoWS().empty());

  if (env.cStat() == 103) {
    // Received for processing: the answer is the receipt query's.
    const nfe::TNFeRetRecepcao& ret = ws.Retorno();
    r.recibo = env.Recibo();
    if (ret.cStat() == 0) {
      semResposta = !aceito;
    } else {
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

  const nfe::TProcDFe& anexado = nota.NFe().procNFe;
  if (aceito && nota.Confirmada()) {
    r.tipo = TResultadoEnvio::Autorizada;
    r.protocolo = anexado.nProt;
    r.digVal = anexado.digVal;
    if (!anexado.chDFe.empty()) r.chave = anexado.chDFe;
    if (anexado.dhRecbto != 0) r.dhRecbto = anexado.dhRecbto;
  } else if (r.cStat == 0) {
    r.tipo = semResposta ? TResultadoEnvio::SemResposta : TResultadoEnvio::Falha;
  } else if (nfe::TRUViNFe::CstatConfirmada(r.cStat) || r.cStat == 204) {
    r.tipo = TResultadoEnvio::Duplicidade;
  } else if (r.cStat == 539) {
    r.tipo = TResultadoEnvio::DuplicidadeChave;
  } else if (kDenegacao.count(r.cStat)) {
    r.tipo = TResultadoEnvio::Denegada;
  } else if (kEmProcessamento.count(r.cStat)) {
    r.tipo = TResultadoEnvio::EmProcessamento;
  } else {
    r.tipo = TResultadoEnvio::Rejeitada;
  }
  return r;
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
// into the row; the status letter.
std::string RegistraAceite(TForm_EnviarDFe& form, const TResultadoEnvio& e,
                           RespostaEnvioDFe& r) {
  std::string status;
  switch (e.tipo) {
    case TResultadoEnvio::EmProcessamento:
      r.retCod = kRetLoteEmProcessamento;
      r.retTitulo = "(LOTE EM PROCESSAMENTO) Nota Fiscal enviada e não foi processada pela SEFAZ!";
      status = "P";
      break;
    case TResultadoEnvio::Denegada:
      r.retCod = kRetDenegada;
      r.retTitulo = "(NOTA DENEGADA) Nota Fiscal enviada DENEGADA!";
      status = "D";
      break;
    default:
      r.retCod = kRetSucesso;
      r.retTitulo = "(ENVIO COM SUCESSO) Nota Fiscal enviada com sucesso!";
      status = "F";
      break;
  }
  r.retMsg = TextoRetorno(e);
  const nfe::NotaFiscal& nota = form.nfe().NotasFiscais().Items(0);
  GravaRetornoNFCe(e.cStat, status, e.chave, e.recibo, e.xMotivo, e.protocolo, e.digVal,
                   nota.XMLOriginal(), nota.NFe().Ide.dEmi, DataRecibo(e));
  ProcessaMensagens();
  return status;
}

// 204: the row is marked for reconciliation with the XML just sent, which is the one the
// protocol query then wraps.
void RegistraDuplicidade(TForm_EnviarDFe& form, const TResultadoEnvio& e) {
  const nfe::NotaFiscal& nota = form.nfe().NotasFiscais().Items(0);
  GravaRetornoNFCe(e.cStat, "R", e.chave, e.recibo, e.xMotivo, e.protocolo, e.digVal,
                   nota.XMLOriginal(), nota.NFe().Ide.dEmi, DataRecibo(e));
}

// The marks of a note emitted offline, without the links or the print question.
void GravaContingencia(TForm_EnviarDFe& form) {
  const nfe::NotaFiscal& nota = form.nfe().NotasFiscais().Items(0);
  const std::string id = nota.NFe().infNFe.ID;
  GravaRetornoNFCe(-1, "F", rtl::OnlyNumber(id), id, "", nfce::kContingencia, "0",
                   nota.XMLOriginal(), nota.NFe().Ide.dEmi, 0);
}

void AvisaWhatsapp(const TLinhaNota& linha, const std::string& nome, const std::string& numero) {
  try {
    if (rtl::Trim(common::LeParametrizacao("UTILIZA_DISPARO_WHATSAP", linha.empresa)) != "S")
      return;
    common::AgendaDisparoWhatsap("NOTA", "NOTA FISCAL EMITIDA", "", nome, linha.cliente, 0,
                                 rtl::StrToIntDef(numero, 0), linha.empresa);
  } catch (const std::exception& e) {
    // The note is recorded already; a notice that cannot be queued must not undo that.
    Log("NOTA CODIGO " + std::to_string(linha.codigo) + " aviso WhatsApp não agendado: " +
        e.what());
  }
}

}  // namespace

// --- The routines --------------------------------------------------------------------------

void GravaRetornoNFCe(int codstatus, const std::string& status, const std::string& chave,
                      const std::string& recibo, const std::string& motivo,
                      const std::string& protocolo, const std::string& digval,
                      const std::string& xml, rtl::TDateTime dataemissao,
                      rtl::TDateTime datarecibo) {
  Executa(
      "update nota set status = :status, sincronizado = 'N', tipo = 4, chave_nfe = :chave,\n"
      "  nfe_recibo = :recibo, nfe_datarecibo = :datarecibo, dataemissao = :dataemissao,\n"
      "  hora_emissao = curtime(), nfe_codstatus = :codstatus, nfe_motivo = :motivo,\n"
      "  nfe_protocolo = :protocolo, nfe_digval = :digval, nfe_xml = :xml\n"
      "where codigo = :codigo",
      {{"status", status},
       {"chave", chave},
       {"recibo", recibo},
       {"datarecibo", common::TValorSQL::DataHora(datarecibo)},
       {"dataemissao", common::TValorSQL::Data(dataemissao)},
       {"codstatus", codstatus == 0 ? common::TValorSQL() : common::TValorSQL(codstatus)},
       {"motivo", motivo},
       {"protocolo", protocolo},
       {"digval", digval},
       {"xml", xml},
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
  TLinhaNota linha = nfce::LeNotaAtual();
  const std::string codigo = std::to_string(linha.codigo);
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

  const bool emitida = CarregaNotaEmitida(nfe, linha);
  if (!emitida) {
    Numera(linha);
    bool gerada = false;
    try {
      gerada = GeraNFCe(nfe, {pedecpf, cpfcnpj, obsnota, true});
    } catch (const std::exception&) {
      gerada = false;
    }
    if (!gerada) {
      r.retCod = kRetFalha;
      r.retTitulo = "FALHA AO GERAR NOTA!";
      r.retMsg = "Não foi possível carregar os dados para o envio!";
      return;
    }
  }
  if (const std::string erro = Processa(nfe, emitida); !erro.empty()) {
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
    const TResultadoEnvio e = Transmite(nfe);
    nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    const std::string numero = std::to_string(nota.NFe().Ide.nNF);
    switch (e.tipo) {
      case TResultadoEnvio::Autorizada:
      case TResultadoEnvio::EmProcessamento:
      case TResultadoEnvio::Denegada:
        RegistraAceite(form, e, r);
        if (linha.protocolo != nfce::kContingencia) LigaOrigem(linha, numero, false);
        Log("NOTA CODIGO " + codigo + " Numero da nota: " + numero);
        if (r.retCod == kRetSucesso) {
          AvisaWhatsapp(linha, nota.NFe().Dest.xNome, numero);
          nfce::PerguntaImpressao(form);
        }
        break;
      case TResultadoEnvio::Duplicidade: {
        RegistraDuplicidade(form, e);
        const bool respondeu = nfce::ConsultaNota(form, r, true);
        if (r.retCod == kRetSucesso)
          nfce::PerguntaImpressao(form);
        else if (!respondeu)
          EmiteNFCeOffline(form);
        break;
      }
      case TResultadoEnvio::DuplicidadeChave:
        r.retCod = kRetFalha;
        r.retTitulo = "(FALHA AO ENVIAR NOTA) Duplicidade de NFCe, com diferenca na Chave de Acesso!";
        r.retMsg = e.erro.empty() ? e.xMotivo : e.erro;
        form.ImprimirAposEnvio = false;
        GravaRetornoNFCe(0, "A", "", "", "", "", "0", "", 0, 0);
        break;
      case TResultadoEnvio::Rejeitada:
      case TResultadoEnvio::Falha:
        r.retCod = kRetFalha;
        r.retTitulo = "(PROBLEMAS NO ENVIO DE NOTA) Erro no envio da nota fiscal eletrônica!";
        r.retMsg = e.tipo == TResultadoEnvio::Rejeitada
                       ? std::string("NFCe COM PROBLEMAS NO ENVIO. VERIFICAR!") + kCR + kCR +
                             TextoRetorno(e)
                       : e.erro;
        Log("NOTA CODIGO " + codigo + nfce::SemAspas(r.retMsg));
        ContaTentativa(linha, true);
        // A fresh note keeps the refusal; a note issued offline keeps its marks so that the
        // resend still finds it.
        if (e.tipo == TResultadoEnvio::Rejeitada && !linha.EmContingencia())
          Executa("update nota set nfe_codstatus = :cstat, nfe_motivo = :motivo where codigo = :codigo",
                  {{"cstat", e.cStat}, {"motivo", e.xMotivo}, {"codigo", linha.codigo}});
        form.ImprimirAposEnvio = false;
        break;
      case TResultadoEnvio::SemResposta:
        r.retCod = kRetFalha;
        r.retTitulo = "(FALHA AO ENVIAR NOTA) A nota será emitida em CONTINGÊNCIA!";
        r.retMsg = e.erro;
        form.ImprimirAposEnvio = false;
        EmiteNFCeOffline(form);
        break;
    }
    Log("NOTA CODIGO " + codigo + " " + nfce::SemAspas(e.retorno));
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
    // Only an NFC-e still waiting in contingency, within its attempts, goes again: a row
    // settled since it was selected must not be sent twice.
    TLinhaNota linha = nfce::LeNotaAtual();
    const std::string codigo = std::to_string(linha.codigo);
    if (linha.tipo != tdNFCe || !linha.EmContingencia()) {
      r.retCod = kRetRecusada;
      r.retMsg = "A nota " + linha.numero + " (código " + codigo +
                 ") não é uma NFC-e emitida em contingência.";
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
    const bool emitida = CarregaNotaEmitida(nfe, linha);
    if (!emitida) {
      Numera(linha);
      try {
        if (!GeraNFCe(nfe, {false, "", "", false})) {
          r.retCod = kRetFalha;
          r.retTitulo = "FALHA AO GERAR NOTA!";
          r.retMsg = "Não foi possível carregar os dados para o envio!";
          return;
        }
      } catch (const std::exception& e) {
        r.retCod = kRetFalha;
        r.retTitulo = "FALHA AO GERAR NOTA!";
        r.retMsg = std::string("Não foi possível carregar os dados para o envio: ") + e.what();
        return;
      }
    }
    if (const std::string falha = Processa(nfe, emitida); !falha.empty()) {
      r.retCod = kRetFalha;
      r.retTitulo = "FALHA AO PROCESSAR NOTA!";
      r.retMsg = "Falha de validação: " + falha;
      return;
    }

    const TResultadoEnvio e = Transmite(nfe);
    const std::string numero = std::to_string(nfe.NotasFiscais().Items(0).NFe().Ide.nNF);
    switch (e.tipo) {
      case TResultadoEnvio::Autorizada:
      case TResultadoEnvio::EmProcessamento:
      case TResultadoEnvio::Denegada:
        RegistraAceite(form, e, r);
        Log("NOTA CODIGO " + codigo + " Numero da nota: " + numero);
        break;
      case TResultadoEnvio::Duplicidade:
        RegistraDuplicidade(form, e);
        if (!nfce::ConsultaNota(form, r, false)) {
          // Nothing came back from the query either: the note waits in contingency again.
          GravaContingencia(form);
          ContaTentativa(linha, false);
        }
        break;
      case TResultadoEnvio::DuplicidadeChave: {
        const std::string texto = e.erro.empty() ? e.xMotivo : e.erro;
        r.retCod = kRetFalha;
        r.retTitulo = "(FALHA AO ENVIAR NOTA) Duplicidade de NFCe, com diferenca na Chave de Acesso!";
        r.retMsg = rtl::Trim(texto);
        GravaRetornoNFCe(-1, "A", "", "", texto, "", "0", "", 0, 0);
        break;
      }
      case TResultadoEnvio::Rejeitada:
      case TResultadoEnvio::Falha:
        r.retCod = kRetFalha;
        r.retTitulo = "(PROBLEMAS NO ENVIO DE NOTA) Erro no envio da nota fiscal eletrônica!";
        r.retMsg = e.tipo == TResultadoEnvio::Rejeitada
                       ? rtl::Trim(std::to_string(e.cStat) + " - " + e.xMotivo)
                       : rtl::Trim(e.erro);
        Log("NOTA CODIGO " + codigo + nfce::SemAspas(r.retMsg));
        ContaTentativa(linha, false);
        break;
      case TResultadoEnvio::SemResposta:
        r.retCod = kRetFalha;
        r.retTitulo = "(FALHA AO ENVIAR NOTA) A nota será emitida em CONTINGÊNCIA!";
        r.retMsg = rtl::Trim(e.erro);
        ContaTentativa(linha, false);
        break;
    }
    Log("NOTA CODIGO " + codigo + " " + nfce::SemAspas(e.retorno));
  } catch (const std::exception& e) {
    // The monitor reads only the answer: whatever went wrong is told there.
    if (r.retCod == kRetNadaExecutado) r.retCod = kRetFalha;
    r.retMsg = rtl::Trim(r.retMsg.empty() ? std::string(e.what())
                                          : r.retMsg + kCR + e.what());
  }
}

void AbreNotasContingencia(db::TQuery& q, int empresa) {
  q.SetConnection(&common::Cad().erp);
  q.Close();
  q.SetSQL(
      "select codigo, nota, tipo, movimento, chave_nfe, empresa, usuario, tentativas_envio\n"
      "from nota\n"
      "where nfe_protocolo = 'CONTINGENCIA' and status = 'F' and empresa = :empresa\n"
      "  and nfe_codstatus = -1 and tipo = 4 and date(data) <= current_date\n"
      "  and coalesce(tentativas_envio, 0) <= :tentativas\n"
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
  } catch (const std::exception& e) {
    common::MensagemFalha(std::string("Não foi possível carregar as configurações. ") + kCR +
                          kCR + e.what());
    return;
  }
  nfe::TRUViNFe& nfe = form.nfe();
  TLinhaNota linha = nfce::LeNotaAtual();
  Numera(linha);
  if (!GeraNFCe(nfe, {pedecpf, cpfcnpj, obsnota, true})) {
    common::MensagemAlerta("FALHA AO GERAR NOTA! Não foi possível carregar os dados para da NFCe!");
    return;
  }
  try {
    nfe.NotasFiscais().GerarNFe();
    nfe.NotasFiscais().Assinar();
    nfe.NotasFiscais().Validar();
  } catch (const std::exception& e) {
    common::MensagemFalha(std::string("FALHA AO PROCESSAR NOTA! validação: ") + e.what());
  }
}

}  // namespace emission
