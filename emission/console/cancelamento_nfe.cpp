// The console's cancellation of an NF-e, by its XML or by its key, and the notice e-mail.
//
// By XML the note is the row's stored XML, or a file that must be this row's note (its cNF
// the row's code and, when the row has a key, that key). An accepted cancellation writes the
// row and its log line at once; the query and the notice that follow cannot undo it, and a
// notice that fails is reported on its own.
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
void EnviaCancelamento(nfe::TRUViNFe& nfe, const std::string& chave, const std::string& cnpj,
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
  nfe.EnviarEvento(1);
}

const nfe::TRetInfEvento* PrimeiraResposta(const nfe::TRetEventoNFe& lote) {
  return lote.retEvento.Count() > 0 ? &lote.retEvento.Items(0).RetInfEvento : nullptr;
}

// The row of an accepted cancellation; `chave` also binds the row's key when not empty.
void GravaCancelamento(const nfe::TRetEventoNFe& lote, const nfe::TRetInfEvento& ret, int codigo,
                       bool exigeChave) {
  common::TParametrosSQL p = {{"chave", ret.chNFe},
                              {"data", common::TValorSQL::DataHora(ret.dhRegEvento)},
                              {"cstat", std::to_string(ret.cStat)},
                              {"motivo", lote.xMotivo},
                              {"protocolo", ret.nProt},
                              {"xml", ret.XML},
                              {"codigo", codigo}};
  if (exigeChave) p.emplace_back("chave_linha", ret.chNFe);
  common::ExecutaSQL(
      std::string("update nota set status = 'C', sincronizado = 'N', chave_nfe = :chave,\n"
                  "  nfe_datacancelamento = :data, nfe_codstatus = :cstat, nfe_motivo = :motivo,\n"
                  "  nfe_protocolocan = :protocolo, nfe_xml_cancelamento = :xml\n"
                  "where codigo = :codigo") +
          (exigeChave ? " and chave_nfe = :chave_linha" : ""),
      "E", p);
}

// The notice's body: key, date, reason and protocol, a blank line between them.
std::string TextoAviso(const nfe::TRetEventoNFe& lote, const nfe::TRetInfEvento& ret) {
  return "CHAVE DA NOTA: " + ret.chNFe + "\r\n\r\nDATA DO CANCELAMENTO: " +
         rtl::FormatDateTime("dd/mm/yyyy", ret.dhRegEvento) + "\r\n\r\nMOTIVO: " + lote.xMotivo +
         "\r\n\r\nPROTOCOLO CANCELAMENTO: " + ret.nProt;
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
      EnviaCancelamento(nfe, rtl::Trim(chave), Parametro(m.qparametros, "cnpj"),
                        rtl::Trim(protocolo), justificativa);
      const nfe::TRetEventoNFe& lote = nfe.WebServices().EnvEvento().EventoRetorno();
      const nfe::TRetInfEvento* ret = PrimeiraResposta(lote);
      if (ret != nullptr && (ret->cStat == 101 || ret->cStat == 135 || ret->cStat == 151 ||
                             ret->cStat == 155)) {
        GravaCancelamento(lote, *ret, codigo, true);
        f.SincronizarBaseOrigem(codigo);
      }
      console::PoeNoMemo(f.MemoResp, nfe.WebServices().EnvEvento().RetWS());
      f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
      f.lerronota.SetCaption(f.MemoResp.Lines().Text());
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
  const TLinhaNota linha = nfce::LeNotaAtual();
  nfe::TNotasFiscais& notas = nfe.NotasFiscais();
  const std::string problema = "Problema no envio do cancelamento por XML da nota fiscal";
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
    EnviaCancelamento(nfe, nota.NumID(), nota.NFe().Emit.CNPJCPF, "", justificativa);
    const nfe::TRetEventoNFe& lote = nfe.WebServices().EnvEvento().EventoRetorno();
    const nfe::TRetInfEvento* ret = PrimeiraResposta(lote);
    const int cStat = ret ? ret->cStat : 0;
    console::PoeNoMemo(f.MemoResp, nfe.WebServices().EnvEvento().RetWS());
    f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
    f.lerronota.SetCaption("Código de retorno da Receita: " + std::to_string(cStat));
    if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 218) {
      GravaCancelamento(lote, *ret, codigo, false);
      common::RegistraLog("NOTA", "C", "CANCELOU NOTA CODIGO: " + m._cod_nota);
      f.SincronizarBaseOrigem(codigo);
      const std::string aviso = TextoAviso(lote, *ret);
      f.lerronota.SetCaption(f.MemoResp.Lines().Text() + "\r\nENVIANDO EMAIL PARA CLIENTE .....");
      f.Label13EmVermelho = false;
      f.Label13.SetCaption("NFE cancelada por XML:");
      f.panelenviando.Visible = false;
      f.panelenviando.Changed();
      f.ConsultaPorXML();
      EnviarEmailCancelamento(f, *mail_, aviso);
    } else if (cStat == 501) {
      f.lerronota.SetCaption("NFe não cancelada. Motivo: " + lote.xMotivo);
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
