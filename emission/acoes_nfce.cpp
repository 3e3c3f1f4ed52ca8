#include "emission/acoes_nfce.h"

#include <exception>
#include <string>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "emission/enviar_dfe.h"
#include "emission/envia_nfce_internal.h"
#include "emission/envio_nota.h"
#include "emission/eventos_nota.h"
#include "emission/gera_nfce.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/eventos/evento_class.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

using nfce::kCR;
using nfce::TLinhaNota;

void ExecutaAcoesNfce(const std::string& sql, const common::TParametrosSQL& parametros) {
  common::ExecutaSQL(sql, "E", parametros);
}

// The row's XML, or the file the operator chooses, as the component's only note; false
// when there is none (`motivo` then says why a stored XML did not load).
bool CarregaXMLAcoesNfce(TForm_EnviarDFe& form, const std::string& xml, bool escolheArquivo,
                std::string* motivo = nullptr) {
  nfe::TNotasFiscais& notas = form.nfe().NotasFiscais();
  notas.Clear();
  if (!rtl::Trim(xml).empty()) {
    if (notas.LoadFromString(xml) && notas.Count() == 1 && notas.MotivoCarga().empty())
      return true;
    if (motivo != nullptr)
      *motivo = !notas.MotivoCarga().empty() ? notas.MotivoCarga()
                                              : std::to_string(notas.Count()) +
                                                    " notas no texto guardado";
    notas.Clear();
    return false;
  }
  if (!escolheArquivo) return false;
  const std::string arquivo = form.Complementos().SelecionaArquivoXML(
      form.nfe().Configuracoes().Arquivos().PathSalvar());
  if (arquivo.empty()) return false;
  return notas.LoadFromFile(arquivo) && notas.Count() > 0;
}

// What a protocol query found, as the row's status letter and the answer.
struct TSituacao {
  int retCod;
  std::string texto;
  std::string status;  // "" writes nothing
};

TSituacao SituacaoAcoesNfce(int cStat, int cStatLote) {
  switch (cStat) {
    case 110: case 205: case 301: case 302: case 919:
      return {kRetDenegada, "Nota encontra-se DENEGADA", "D"};
    case 100: case 150:
      return {kRetSucesso, "Nota encontra-se AUTORIZADA", "F"};
    case 101: case 151: case 155:
      return {kRetSucesso, "Nota encontra-se CANCELADA", "C"};
    case 102:
      return {kRetSucesso, "Nota encontra-se INUTILIZADA", "I"};
    case 526:
      return {kRetSucesso, "NOTA ANTIGA", ""};
    default:
      if (cStatLote == 104 || cStatLote == 105)
        return {kRetLoteEmProcessamento,
                "(LOTE EM PROCESSAMENTO) Nota Fiscal enviada e não foi processada pela SEFAZ!",
                "P"};
      return {kRetFalha, "", ""};
  }
}

void ErroConsulta(RespostaEnvioDFe& r, const std::string& erro) {
  r.retCod = kRetFalha;
  r.retTitulo = "Erro na CONSULTA da nota fiscal";
  r.retMsg = std::string("Erro na CONSULTA da nota fiscal. Mensagem: ") + kCR + kCR + erro;
}

void CanceladaNFCe(RespostaEnvioDFe& r, int cStat) {
  r.retCod = kRetSucesso;
  r.retTitulo = "Nota CANCELADA com sucesso.";
  r.retMsg = "Código de retorno da Receita: " + std::to_string(cStat);
}

// The cancellation went out and its fate is unknown: it is not told as refused.
void SemRespostaCancelamentoNFCe(RespostaEnvioDFe& r, const std::string& erro) {
  r.retCod = kRetFalha;
  r.retTitulo = "Cancelamento enviado sem resposta da SEFAZ.";
  r.retMsg = "O cancelamento da nota foi enviado e a SEFAZ não respondeu: ele é consultado "
             "antes de qualquer novo envio." + std::string(kCR) + kCR + erro;
}

}  // namespace

namespace nfce {

TConsultaNota ConsultaNota(TForm_EnviarDFe& form, RespostaEnvioDFe& r, bool comInterface) {
  r = RespostaEnvioDFe();
  // Nothing was asked: the caller must not take the row as settled by the authority.
  if (!Configura(form, r, comInterface)) return {};
  nfe::TRUViNFe& nfe = form.nfe();
  const TLinhaNota linha = LeNotaAtual();
  if (linha.chave.empty()) {
    r.retCod = kRetRecusada;
    r.retMsg = "Não foi possível encontrar a chave da nota!";
    return {true, 0};
  }

  // The note queried is the XML the row keeps, which is the one that was sent; only a row
  // never issued is rebuilt, signed so that its digest can be compared. A stored XML that
  // does not load, or an issued note whose XML is gone, is never replaced by a rebuild: the
  // authority's answer about the stored key is recorded without a document.
  const bool semXML = rtl::Trim(linha.xml).empty() && linha.Emitida();
  try {
    std::string motivo;
    if (!semXML && !CarregaXMLAcoesNfce(form, linha.xml, false, &motivo)) {
      if (!rtl::Trim(linha.xml).empty()) {
        ErroConsulta(r, TextoXMLInvalido(linha, motivo));
        return {};
      }
      if (!GeraNFCe(nfe, {comInterface, "", "", comInterface})) {
        ErroConsulta(r, "Não foi possível carregar os dados para o envio!");
        return {true, 0};
      }
      nfe.NotasFiscais().GerarNFe();
      nfe.NotasFiscais().Assinar();
      nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
      nota.GravarXML(nota.NFe().infNFe.ID + "-NFe.xml", nfe.Configuracoes().Arquivos().PathSalvar());
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    ErroConsulta(r, e.what());
    return {true, 0};
  }

  nfe::TNFeConsulta& consulta = nfe.WebServices().Consulta();
  try {
    consulta.SetNFeChave(linha.chave);
    consulta.Executar();
  } catch (const rtl::Exception& e) {
    ErroConsulta(r, e.what());
    return {consulta.cStat() != 0, consulta.cStat()};
  }

  const int cStat = consulta.cStat();
  const TSituacao s = SituacaoAcoesNfce(cStat, nfe.WebServices().Retorno().cStat());
  r.retCod = s.retCod;
  r.retTitulo = "CONSULTA realizada com sucesso.";
  r.retMsg = s.retCod == kRetFalha ? consulta.XMotivo() : s.texto;
  if (semXML) {
    r.retMsg = TextoXMLAusente(linha, cStat == kCStatNaoConsta
                                          ? "a SEFAZ não conhece a chave " + linha.chave +
                                                ", e a nota não é gerada de novo sob outra chave"
                                          : rtl::Trim(std::to_string(cStat) + " - " +
                                                      consulta.XMotivo()));
    if (s.status.empty() || s.status == "P") {
      r.retCod = kRetFalha;
      return {true, cStat};
    }
    // What the authority holds of the key the consumer has is recorded; the document
    // itself must come back from where it was kept.
    ExecutaAcoesNfce(
        "update nota set sincronizado = 'N', status = :status, nfe_codstatus = :cstat,\n"
        "  nfe_motivo = :motivo, nfe_datarecibo = :datarecibo, nfe_protocolo = :protocolo,\n"
        "  nfe_digval = coalesce(nullif(:digval, ''), nfe_digval), envio_pendente = 'N'\n"
        "where codigo = :codigo",
        {{"status", s.status},
         {"cstat", cStat},
         {"motivo", consulta.XMotivo()},
         {"datarecibo", common::TValorSQL::DataHora(consulta.DhRecbto())},
         {"protocolo", consulta.Protocolo()},
         {"digval", consulta.protNFe().digVal},
         {"codigo", linha.codigo}});
    return {true, cStat};
  }
  nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
  // A situation the query does not tell (an unknown key, a refusal of the query itself)
  // leaves the row as it is: a note waiting in contingency must keep its marks.
  if (s.status.empty()) return {true, cStat};

  const std::string& digVal = consulta.protNFe().digVal;
  if (s.status == "F" && (digVal.empty() || digVal != nota.NFe().signature.DigestValue)) {
    r.retCod = kRetFalha;
    r.retTitulo = "XML DIFERENTE DO AUTORIZADO!";
    r.retMsg = "A SEFAZ autorizou a chave " + linha.chave + " (protocolo " +
               consulta.Protocolo() + ") com outro conteúdo: o resumo " + digVal +
               " não confere com o do XML da nota. A nota não foi gravada como autorizada.";
    return {true, cStat};
  }

  ExecutaAcoesNfce(
      "update nota set chave_nfe = :chave, sincronizado = 'N', nota = :numero,\n"
      "  status = :status, dataemissao = :dataemissao, nfe_codstatus = :cstat,\n"
      "  nfe_motivo = :motivo, nfe_datarecibo = :datarecibo, nfe_protocolo = :protocolo,\n"
      "  nfe_digval = coalesce(nullif(:digval, ''), nfe_digval), nfe_xml = :xml,\n"
      "  envio_pendente = if(:status = 'P', envio_pendente, 'N')\n"
      "where codigo = :codigo",
      {{"chave", consulta.NFeChave()},
       {"numero", std::to_string(nota.NFe().Ide.nNF)},
       {"status", s.status},
       {"dataemissao", common::TValorSQL::Data(nota.NFe().Ide.dEmi)},
       {"cstat", cStat},
       {"motivo", consulta.XMotivo()},
       {"datarecibo", common::TValorSQL::DataHora(consulta.DhRecbto())},
       {"protocolo", consulta.Protocolo()},
       {"digval", digVal},
       {"xml", nota.XMLOriginal()},
       {"codigo", linha.codigo}});
  return {true, cStat};
}

}  // namespace nfce

void ConsultaNFCe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta) {
  nfce::ConsultaNota(form, resposta, true);
}

void ConsultaNFCeSemInterface(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta) {
  nfce::ConsultaNota(form, resposta, false);
}

void ImprimeNFCe(TForm_EnviarDFe& form) {
  RespostaEnvioDFe r;
  nfce::Configura(form, r, true);
  nfe::TRUViNFe& nfe = form.nfe();
  const TLinhaNota linha = nfce::LeNotaAtual();

  int codigo = linha.codigo;
  if (!rtl::Trim(linha.xml).empty()) {
    CarregaXMLAcoesNfce(form, linha.xml, false);
  } else {
    common::MensagemInformacao("A nota " + linha.numero +
                               " não possúi o arquivo XML necessário para impressão!");
    if (common::CaixaMensagem("Para selecionar o XML de um arquivo click em sim, caso contrario "
                              "será selecionado do banco de dados.",
                              "Selecionar XML", ui::mtConfirmation,
                              {ui::mbYes, ui::mbNo}) != ui::mrYes)
      return;
    if (!CarregaXMLAcoesNfce(form, "", true)) {
      common::MensagemInformacao("Não foi selecionado nenhuma nota fiscal!");
      return;
    }
    // The builder keeps the row's code as the note's cNF.
    codigo = nfe.NotasFiscais().Items(0).NFe().Ide.cNF;
  }

  db::TQuery& q = common::CADNFE().qaux;
  q.SetConnection(&common::Cad().erp);
  q.Close();
  q.SetSQL(
      "select nota.codigo, nota.nota, nota.status, nota.nfe_protocolo, nota.nfe_codstatus,\n"
      "  pedido.troco\n"
      "from nota\n"
      "left outer join pedido on pedido.codigo = nota.movimento and nota.tipomovimento = 'PEDIDO'\n"
      "where nota.codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(codigo);
  q.Open();
  if (q.IsEmpty()) {
    q.Close();
    common::MensagemInformacao("Problemas com a busca dos dados da nota!");
    return;
  }
  // Only an authorised, offline-emitted or cancelled note has a document to print; a note
  // the authority refused never becomes an offline receipt.
  const std::string status = rtl::Trim(q.FieldByName("status").AsString());
  if (status != "F" && status != "C") {
    q.Close();
    common::MensagemInformacao("A nota " + q.FieldByName("nota").AsString() +
                               " não foi autorizada nem emitida em contingência: não há "
                               "documento para imprimir.");
    return;
  }
  if (rtl::Trim(q.FieldByName("nfe_protocolo").AsString()) == nfce::kContingencia)
    for (int i = 0; i < nfe.NotasFiscais().Count(); ++i)
      nfe.NotasFiscais().Items(i).NFe().Ide.tpEmis = dfe::teOffLine;
  form.DANFCe.vTroco = q.FieldByName("troco").AsFloat();
  q.Close();

  try {
    nfe.NotasFiscais().Imprimir();
  } catch (const rtl::Exception& e) {
    common::MensagemFalha(e.what());
  }
}

void CancelaNFCe(TForm_EnviarDFe& form, RespostaEnvioDFe& r) {
  r = RespostaEnvioDFe();
  nfce::Configura(form, r, true);
  nfe::TRUViNFe& nfe = form.nfe();
  r.retTitulo = "Enviando Cancelamento de Nota Fiscal Eletrônica, por favor aguarde...";
  const TReservaEnvio reserva(nfce::CodigoNotaAtual());
  if (!reserva.Obtida()) {
    r.retCod = kRetFalha;
    r.retTitulo = "NOTA EM ENVIO!";
    r.retMsg = reserva.TextoEmUso("A nota " + common::CADNFE()._cod_nota);
    return;
  }
  const TLinhaNota linha = nfce::LeNotaAtual();
  if (linha.protocolo == nfce::kContingencia) return;

  // An event sent before without a recorded answer is asked about first: the note may be
  // cancelled at the authority already.
  const TLiquidacaoEventos antes = LiquidaEventosNota(nfe, linha.codigo);
  if (antes.cancelada) {
    CanceladaNFCe(r, antes.cancelamento.cStat);
    return;
  }
  if (antes.Pendente()) {
    SemRespostaCancelamentoNFCe(r, antes.Texto());
    return;
  }

  if (!CarregaXMLAcoesNfce(form, linha.xml, true)) {
    r.retCod = kRetFalha;
    r.retTitulo = "Não foi selecionado nenhuma nota fiscal!";
    r.retMsg = "Problema no envio do cancelamento por XML da nota fiscal";
    return;
  }

  std::string justificativa;
  if (!ui::Ui().InputQuery("WebServices Cancelamento", "Justificativa", justificativa)) {
    r.retCod = kRetFalha;
    r.retTitulo = "Preenchimento da Justificativa!";
    r.retMsg = "Justificativa não informada";
    return;
  }
  justificativa = rtl::Trim(justificativa);
  if (rtl::UTF8Length(justificativa) < 15) {
    r.retCod = kRetFalha;
    r.retTitulo = "Preenchimento da Justificativa!";
    r.retMsg = "A justificativa deve ter no mínimo 15 caracteres!";
    return;
  }

  const nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
  const std::string chave = nota.NumID();
  nfe::TEventoNFe& lote = nfe.EventoNFe();
  lote.Evento().Clear();
  lote.SetidLote(1);
  nfe::TInfEvento& evento = lote.Evento().New().InfEvento;
  evento.chNFe = chave;
  evento.CNPJ = nota.NFe().Emit.CNPJCPF;
  evento.dhEvento = dfe::DataHoraAtualFusoConfigurado(nfe.Configuracoes().WebServices());
  evento.tpEvento = dfe::teCancelamento;
  evento.detEvento.xJust = justificativa;
  const TResultadoEvento e = EnviaEventoNota(nfe, linha.codigo, [&](const TEventoRegistrado& reg) {
    GravaCancelamentoNota(linha.codigo, reg, false);
  });
  switch (e.destino) {
    case TResultadoEvento::Registrado:
      CanceladaNFCe(r, e.registro.cStat);
      return;
    case TResultadoEvento::Recusado:
      r.retCod = kRetFalha;
      r.retTitulo = "A Nota NÃO foi cancelada.";
      r.retMsg = "Motivo: " + e.motivoLote + " - " + (e.erro.empty() ? e.xMotivo : e.erro);
      return;
    case TResultadoEvento::Pendente:
      SemRespostaCancelamentoNFCe(r, e.erro);
      return;
    case TResultadoEvento::NaoEnviado:
      r.retCod = kRetFalha;
      r.retTitulo = "A Nota foi não cancelada.";
      r.retMsg = std::string("Erro no  cancelamento da nota fiscal. Mensagem: ") + kCR + kCR + e.erro;
      return;
  }
}

void InutilizaNFCe(TForm_EnviarDFe& form, const std::string& xJust, RespostaEnvioDFe& r) {
  r = RespostaEnvioDFe();
  nfce::Configura(form, r, true);
  nfe::TRUViNFe& nfe = form.nfe();
  const TLinhaNota linha = nfce::LeNotaAtual();
  // A note already issued (offline, or sent with its fate unknown) keeps its number: the
  // authority would grant the voiding of a number it never saw, and the signed XML that the
  // consumer holds would be overwritten and never transmitted.
  if (linha.Emitida()) {
    r.retCod = kRetFalha;
    r.retTitulo = "Erro na INUTILIZAÇÃO DA NOTA";
    r.retMsg = "A nota já foi emitida e aguarda a transmissão: envie ou consulte a nota em vez "
               "de inutilizar o número.";
    return;
  }
  const nfe::TNFeInutilizacao& inut = nfe.WebServices().Inutilizacao();
  try {
    const int numero = rtl::StrToIntDef(linha.numero, 0);
    nfe.WebServices().Inutiliza(common::CADNFE().qparametros.FieldByName("cnpj").AsString(),
                                xJust, rtl::YearOf(rtl::Date()), 65,
                                rtl::StrToIntDef(linha.serie, 0), numero, numero);
  } catch (const rtl::Exception& e) {
    // 256: the number is voided already; 563: the same voiding was asked before.
    if (inut.cStat() != 256 && inut.cStat() != 563) {
      r.retCod = kRetFalha;
      r.retTitulo = "Erro na INUTILIZAÇÃO DA NOTA";
      r.retMsg = std::string("Erro na INUTILIZAÇÃO DA NOTA. Mensagem: ") + kCR + kCR + e.what();
      return;
    }
  }
  ExecutaAcoesNfce(
      "update nota set status = 'I', tipoenvio = 6, sincronizado = 'N', nfe_codstatus = :cstat,\n"
      "  nfe_protocolo = :protocolo, nfe_motivo = :motivo, nfe_xml = :xml\n"
      "where codigo = :codigo",
      {{"cstat", inut.cStat()},
       {"protocolo", inut.Protocolo()},
       {"motivo", inut.xMotivo()},
       {"xml", inut.RetWS()},
       {"codigo", linha.codigo}});
  r.retCod = kRetSucesso;
  r.retTitulo = "INUTILIZAÇÃO realizada com sucesso.";
  r.retMsg = std::string("Status Serviço") + kCR + "Ambiente: " +
             dfe::TipoAmbienteToStr(inut.TpAmb()) + kCR + "Versão App: " + inut.verAplic() +
             kCR + "Código Status: " + std::to_string(inut.cStat()) + kCR +
             "Motivo: " + inut.xMotivo() + kCR + "UF: " + std::to_string(inut.cUF()) + kCR +
             "Obs: " + inut.Protocolo();
}

void ConsultaStatusNFCe(TForm_EnviarDFe& form, RespostaEnvioDFe& r) {
  r = RespostaEnvioDFe();
  nfce::Configura(form, r, true);
  nfe::TNFeStatusServico& s = form.nfe().WebServices().StatusServico();
  try {
    s.Executar();
  } catch (const rtl::Exception& e) {
    r.retCod = kRetFalha;
    r.retTitulo = "Erro na CONSULTA DE STATUS";
    r.retMsg = std::string("Erro na CONSULTA DE STATUS. Mensagem: ") + kCR + kCR + e.what();
    return;
  }
  const rtl::TFormatSettings br = rtl::TFormatSettings::Brazil();
  r.retCod = kRetSucesso;
  r.retTitulo = "Consulta de STATUS realizada com sucesso.";
  r.retMsg = std::string("Status Serviço") + kCR + "Ambiente: " +
             dfe::TipoAmbienteToStr(s.tpAmb()) + kCR + "Versão App: " + s.verAplic() + kCR +
             "Código Status: " + std::to_string(s.cStat()) + kCR + "Motivo: " + s.xMotivo() +
             kCR + "UF: " + std::to_string(s.cUF()) + kCR +
             "Data/Hora Recebimento: " + rtl::DateTimeToStr(s.dhRecbto(), br) + kCR +
             "Tempo Médio: " + std::to_string(s.TMed()) + kCR +
             "Data/Hora Retorno: " + rtl::DateTimeToStr(s.dhRetorno(), br) + kCR +
             "Obs: " + s.xObs();
}

void JsonParaDataSet(db::TMemTable& tabela, const std::string& json) {
  if (json.empty()) return;
  tabela.LoadFromJSON(json[0] == '[' ? json : "[" + json + "]");
}

}  // namespace emission
