// The console's cancellation of an NF-e, by its XML or by its key, and the notice e-mail.
//
// By XML the note is the row's stored XML, or a file that must be this row's note (its cNF
// the row's code and, when the row has a key, that key). Both ways go through the send
// journal (emission/eventos_nota.h): the row is claimed, its pending events are settled by
// the protocol query first, and the event is written ahead before it goes out. A registered
// cancellation (135, 155), or one the authority holds already (573, 101, 151, 218) that the
// query lists, writes the row and its log line at once; the query and the notice that follow
// cannot undo it, and a notice that fails is reported on its own. No answer leaves the event
// pending and is never told as a refusal.
#include <exception>
#include <string>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "emission/console/console_internal.h"
#include "emission/console/saidas_internal.h"
#include "emission/console/saidas_nfe.h"
#include "emission/envio_nota.h"
#include "emission/eventos_nota.h"
#include "fiscal/core/dfe_mail.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/eventos/evento_class.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

using nfce::TLinhaNota;
using namespace saidas;

namespace {

constexpr const char* kEnviando =
    "Enviando Cancelamento de Nota Fiscal Eletrônica, por favor aguarde...";

// The event lot of one cancellation.
void MontaCancelamento(nfe::TRUViNFe& nfe, const std::string& chave, const std::string& cnpj,
                       const std::string& protocolo, const std::string& justificativa) {
  nfe::TEventoNFe& lote = nfe.EventoNFe();
  lote.Evento().Clear();
  lote.SetidLote(1);
  nfe::TInfEvento& evento = lote.Evento().New().InfEvento;
  evento.chNFe = chave;
  evento.CNPJ = cnpj;
  evento.dhEvento = dfe::DataHoraAtualFusoConfigurado(nfe.Configuracoes().WebServices());
  evento.tpEvento = dfe::teCancelamento;
  evento.detEvento.xJust = justificativa;
  evento.detEvento.nProt = protocolo;
}

// A cancellation that went out without a usable answer: the event stays pending.
std::string TextoSemResposta(const std::string& erro) {
  return "Cancelamento enviado sem resposta da SEFAZ: ele é consultado antes de qualquer novo "
         "envio. " + erro;
}

// The notice's body: key, date, reason and protocol, a blank line between them.
std::string TextoAviso(const TEventoRegistrado& r) {
  return "CHAVE DA NOTA: " + r.chNFe + "\r\n\r\nDATA DO CANCELAMENTO: " +
         rtl::FormatDateTime("dd/mm/yyyy", r.dhRegEvento) + "\r\n\r\nMOTIVO: " + r.xMotivo +
         "\r\n\r\nPROTOCOLO CANCELAMENTO: " + r.nProt;
}

// The notice to the client; an error of its own goes to a box and the cancellation stands.
void EnviarEmailCancelamento(TForm_EnviarNotaEletronica& f, dfe::TDFeMail& mail,
                             const std::string& texto) {
  const common::TCADNFE& m = common::CADNFE();
  if (Destinatarios(Parametro(m.nota, "email")).empty() || rtl::Trim(f.cfg.smtp).empty()) return;
  try {
    PreparaMensagem(f, mail, false);
    mail.SetSubject("NOTA CANCELADA");
    mail.SetBody(texto);
    db::TQuery q(&common::Cad().erp);
    q.SQL().SetText("select nfe_xml from nota where codigo = :codigo");
    q.ParamByName("codigo").SetAsInteger(rtl::StrToIntDef(rtl::Trim(f.codigo.Text()), 0));
    q.Open();
    const std::string xml = q.IsEmpty() ? "" : q.FieldByName("nfe_xml").AsString();
    if (xml.empty()) throw rtl::Exception("a nota não possui o XML gravado para anexar.");
    std::string motivo;
    if (!nfce::CarregaUmaNota(f.nfe(), xml, motivo)) throw rtl::Exception(motivo);
    rtl::TStringStream dados(xml);
    mail.AddAttachment(dados, f.nfe().NotasFiscais().Items(0).NFe().infNFe.ID + "-NFe.xml",
                       dfe::mdEmbutido);
    mail.Send();
  } catch (const rtl::Exception& e) {
    common::MensagemFalha(std::string("Erro ao enviar email de cancelamento de nota:") + e.what());
  }
}

}  // namespace

void TSaidasNotaEletronica::Cancelar(TForm_EnviarNotaEletronica& f, bool porChave) {
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  if (f.modelo_nota == 4) {
    f.AcaoNFCe("cancelar");
    return;
  }
  if (f.geradoemcontingencia) return;
  nfe::TRUViNFe& nfe = f.nfe();
  const int codigo = rtl::StrToIntDef(rtl::Trim(f.codigo.Text()), 0);

  if (porChave) {
    std::string chave, protocolo, justificativa;
    ui::IUserInterface& tela = ui::Ui();
    if (!tela.InputQuery("Cancelamento de NFE por chave", "Chave da NF-e", chave) ||
        !tela.InputQuery("Cancelamento de NFE por chave", "Protocolo de Autorização", protocolo) ||
        !tela.InputQuery("Cancelamento de NFE por chave", "Justificativa", justificativa))
      return;
    f.MostraPainel(kEnviando);
    const std::string erro = "Erro no cancelamento por CHAVE da nota fiscal";
    try {
      const TReservaEnvio reserva(codigo);
      if (!reserva.Obtida()) {
        f.Falha(reserva.TextoEmUso("A nota " + std::to_string(codigo)), erro);
        return;
      }
      const TLiquidacaoEventos antes = LiquidaEventosNota(nfe, codigo);
      if (antes.Pendente()) {
        f.Falha(antes.Texto(), erro);
        return;
      }
      if (antes.cancelada) {
        f.SincronizarBaseOrigem(codigo);
        f.lerronota.SetCaption(antes.Texto());
      } else {
        MontaCancelamento(nfe, rtl::Trim(chave), Parametro(m.qparametros, "cnpj"),
                          rtl::Trim(protocolo), justificativa);
        const TResultadoEvento e =
            EnviaEventoNota(nfe, codigo, [codigo](const TEventoRegistrado& r) {
              GravaCancelamentoNota(codigo, r, true);
            });
        if (e.destino == TResultadoEvento::NaoEnviado) throw rtl::Exception(e.erro);
        if (e.destino == TResultadoEvento::Registrado) f.SincronizarBaseOrigem(codigo);
        console::PoeNoMemo(f.MemoResp, e.retorno);
        f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
        f.lerronota.SetCaption(e.destino == TResultadoEvento::Pendente
                                   ? TextoSemResposta(e.erro)
                                   : f.MemoResp.Lines().Text());
      }
      f.Label13EmVermelho = false;
      f.Label13.SetCaption("Retorno cancelamento por CHAVE:");
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception& e) {
      f.Falha(erro + ". Erro: " + e.what(), erro);
    }
    return;
  }

  f.MostraPainel(kEnviando);
  const std::string problema = "Problema no envio do cancelamento por XML da nota fiscal";
  const TReservaEnvio reserva(codigo);
  if (!reserva.Obtida()) {
    f.Falha(reserva.TextoEmUso("A nota " + std::to_string(codigo)), problema);
    return;
  }
  const TLinhaNota linha = nfce::LeNotaAtual();
  // The accepted cancellation: its row is written; the log, the origin, the query and the
  // notice follow and cannot undo it.
  const auto aceito = [&](const TEventoRegistrado& r) {
    common::RegistraLog("NOTA", "C", "CANCELOU NOTA CODIGO: " + m._cod_nota);
    f.SincronizarBaseOrigem(codigo);
    const std::string aviso = TextoAviso(r);
    f.lerronota.SetCaption(f.MemoResp.Lines().Text() + "\r\nENVIANDO EMAIL PARA CLIENTE .....");
    f.Label13EmVermelho = false;
    f.Label13.SetCaption("NFE cancelada por XML:");
    f.panelenviando.Visible = false;
    f.panelenviando.Changed();
    f.ConsultaPorXML();
    EnviarEmailCancelamento(f, *mail_, aviso);
  };
  try {
    const TLiquidacaoEventos antes = LiquidaEventosNota(nfe, codigo);
    if (antes.cancelada) {
      console::PoeNoMemo(f.MemoResp, antes.cancelamento.retorno);
      aceito(antes.cancelamento);
      return;
    }
    if (antes.Pendente()) {
      f.lerronota.SetCaption(TextoSemResposta(antes.Texto()));
      f.Label13.SetCaption("Retorno cancelamento por XML:");
      return;
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    f.lerronota.SetCaption(std::string("Erro no  cancelamento da nota fiscal. Erro: ") + e.what());
    f.Label13.SetCaption("Retorno cancelamento por XML:");
    return;
  }
  nfe::TNotasFiscais& notas = nfe.NotasFiscais();
  if (!linha.xml.empty()) {
    std::string motivo;
    if (!nfce::CarregaUmaNota(nfe, linha.xml, motivo)) {
      f.Falha(nfce::TextoXMLInvalido(linha, motivo), problema);
      return;
    }
  } else {
    // Only this row's note is cancelled through a file.
    const std::string recusa = console::CarregaArquivoDaNota(
        notas,
        f.Complementos().SelecionaArquivoXML("Selecione a NFE",
                                             nfe.Configuracoes().Arquivos().PathSalvar()),
        linha);
    if (!recusa.empty()) {
      notas.Clear();
      f.Falha(recusa, problema);
      return;
    }
  }
  if (notas.Count() == 0) {
    f.Falha("Não foi selecionado nenhuma nota fiscal!", problema);
    return;
  }
  std::string justificativa;
  const auto esconde = [&f] {
    f.panelenviando.Visible = false;
    f.panelenviando.Changed();
    f.lerronota.SetCaption("");
  };
  if (!ui::Ui().InputQuery("WebServices Cancelamento", "Justificativa", justificativa)) {
    esconde();
    return;
  }
  if (rtl::UTF8Length(justificativa) < 15) {
    common::MensagemInformacao("Atenção! A justificativa deve ter no mínimo 15 caracteres!");
    esconde();
    return;
  }
  try {
    const nfe::NotaFiscal& nota = notas.Items(0);
    MontaCancelamento(nfe, nota.NumID(), nota.NFe().Emit.CNPJCPF, "", justificativa);
    const TResultadoEvento e = EnviaEventoNota(nfe, codigo, [codigo](const TEventoRegistrado& r) {
      GravaCancelamentoNota(codigo, r, false);
    });
    if (e.destino == TResultadoEvento::NaoEnviado) throw rtl::Exception(e.erro);
    console::PoeNoMemo(f.MemoResp, e.retorno);
    f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
    f.lerronota.SetCaption("Código de retorno da Receita: " + std::to_string(e.cStat));
    if (e.destino == TResultadoEvento::Registrado) {
      aceito(e.registro);
    } else if (e.destino == TResultadoEvento::Pendente) {
      f.lerronota.SetCaption(TextoSemResposta(e.erro));
      f.Label13.SetCaption("Retorno cancelamento por XML:");
    } else if (e.cStat == 501) {
      f.lerronota.SetCaption("NFe não cancelada. Motivo: " + e.motivoLote);
      f.Label13.SetCaption("Retorno cancelamento por XML:");
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    f.lerronota.SetCaption(std::string("Erro no  cancelamento da nota fiscal. Erro: ") + e.what());
    f.Label13.SetCaption("Retorno cancelamento por XML:");
  }
}

}  // namespace emission
