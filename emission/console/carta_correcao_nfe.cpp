// The console's correction letters (cartacorrecao rows): send, query, print and e-mail.
//
// A letter goes with the next sequence number after the note's registered letters, on the
// send journal (emission/eventos_nota.h): the note's row is claimed, its pending events are
// settled first, and the letter is written ahead (with its sequence) before it goes out; a
// letter the authority holds already (573) is settled by the query. A query
// marks it registered only when the authority returns a correction-letter event of that
// number: that event's XML, protocol and date are stored; otherwise the row stays as it is.
#include <exception>
#include <string>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "common/texto.h"
#include "emission/console/console_internal.h"
#include "emission/console/saidas_internal.h"
#include "emission/console/saidas_nfe.h"
#include "emission/envio_nota.h"
#include "emission/eventos_nota.h"
#include "fiscal/core/conversao.h"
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
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "printing/banded/danfe_rl.h"

namespace emission {

using nfce::TLinhaNota;
using namespace saidas;

namespace {

// The letter with the corrected note's stored XML; false when there is no such letter.
struct TCarta {
  int nota = 0;
  std::string status, descricao, xml, nfe_xml;
  int nseqevento = 0;
};

bool LeCarta(int codigo, TCarta& c) {
  db::TQuery q(&common::Cad().erp);
  q.SQL().SetText(
      "select c.nota, c.status, c.descricao, c.xml, c.nseqevento, n.nfe_xml\n"
      "from cartacorrecao c left join nota n on n.codigo = c.nota where c.codigo = :carta");
  q.ParamByName("carta").SetAsInteger(codigo);
  q.Open();
  if (q.IsEmpty()) return false;
  c.nota = q.FieldByName("nota").AsInteger();
  c.status = rtl::Trim(q.FieldByName("status").AsString());
  c.descricao = q.FieldByName("descricao").AsString();
  c.xml = q.FieldByName("xml").AsString();
  c.nseqevento = q.FieldByName("nseqevento").IsNull() ? 0 : q.FieldByName("nseqevento").AsInteger();
  c.nfe_xml = q.FieldByName("nfe_xml").AsString();
  return true;
}

void Esconde(TForm_EnviarNotaEletronica& f) {
  f.panelenviando.Visible = false;
  f.panelenviando.Changed();
}

}  // namespace

void TSaidasNotaEletronica::CartaCorrecao(TForm_EnviarNotaEletronica& f, const std::string& acao) {
  if (f.carta <= 0) {
    if (acao == "consultar")
      common::MensagemAlerta("É necessário selecionar a carta de correção para poder continuar.");
    return;
  }
  nfe::TRUViNFe& nfe = f.nfe();
  const common::TCADNFE& m = common::CADNFE();
  TCarta carta;

  if (acao == "enviar") {
    f.MostraPainel("Enviando carta de correção eletrônica, por favor aguarde...");
    if (!LeCarta(f.carta, carta)) {
      f.Falha("Carta de correção não encontrada!", "Aviso!");
      return;
    }
    const std::string titulo = "Erro ao enviar Carta de correção Online.";
    const TReservaEnvio reserva(carta.nota);
    if (!reserva.Obtida()) {
      f.Falha(reserva.TextoEmUso("A nota " + std::to_string(carta.nota)), titulo);
      return;
    }
    try {
      // A letter sent before without a recorded answer is asked about first.
      const TLiquidacaoEventos antes = LiquidaEventosNota(nfe, carta.nota);
      if (antes.Pendente()) {
        f.Falha("Carta de correção enviada sem resposta da SEFAZ: ela é consultada antes de "
                "qualquer novo envio. " + antes.Texto(),
                titulo);
        return;
      }
      if (!LeCarta(f.carta, carta)) throw rtl::Exception("Carta de correção não encontrada.");
      if (carta.status == "F" && antes.registrados > 0) {
        // This letter went before and the authority holds it: now it is recorded.
        CartaCorrecao(f, "email");
        console::PoeNoMemo(f.MemoResp, carta.xml);
        f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
        f.lerronota.SetCaption(antes.Texto());
        f.Label13EmVermelho = false;
        f.Label13.SetCaption("Retorno do envio da Carta de correção Online:");
        return;
      }
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception& e) {
      f.Falha(std::string("Erro: ") + e.what(), titulo);
      return;
    }
    if (carta.status == "F") {
      f.Falha("Carta de correção já enviada anteriormente!", "Aviso!");
      return;
    }
    try {
      nfe::TEventoNFe& lote = nfe.EventoNFe();
      lote.Evento().Clear();
      const int sequencia =
          common::ExecutaSQLInteiro(
              "select coalesce(max(nseqevento), 0) from cartacorrecao where status = 'F' and"
              " nota = :nota and codigo <> :carta",
              "C", {{"nota", carta.nota}, {"carta", f.carta}}) + 1;
      lote.SetidLote(1);
      nfe::TInfEvento& ev = lote.Evento().New().InfEvento;
      ev.chNFe = rtl::Trim(f.chave.Text());
      ev.SetcOrgao(dfe::UFToCodigoUF(rtl::Trim(Parametro(m.qparametros, "uf"))));
      ev.CNPJ = Parametro(m.qparametros, "cnpj");
      ev.dhEvento = dfe::DataHoraAtualFusoConfigurado(nfe.Configuracoes().WebServices());
      ev.tpEvento = dfe::teCCe;
      ev.nSeqEvento = sequencia;
      ev.detEvento.descEvento = carta.descricao;
      ev.detEvento.xCorrecao = f.Correcao;
      lote.GerarXml();
      // The letter's sequence goes with the event written ahead: the query's settlement
      // finds the letter by it.
      const int codigoCarta = f.carta;
      const TResultadoEvento e = EnviaEventoNota(
          nfe, carta.nota,
          [codigoCarta, sequencia](const TEventoRegistrado& r) {
            GravaCartaCorrecao(codigoCarta, sequencia, r);
          },
          [codigoCarta, sequencia] {
            common::ExecutaSQL("update cartacorrecao set nseqevento = :seq where codigo = :carta",
                               "E", {{"seq", sequencia}, {"carta", codigoCarta}});
          });
      if (e.destino == TResultadoEvento::NaoEnviado) throw rtl::Exception(e.erro);
      const std::string& resposta = e.retorno;
      if (e.destino == TResultadoEvento::Registrado) {
        CartaCorrecao(f, "email");
      } else if (e.destino == TResultadoEvento::Recusado) {
        // Not registered: the letter keeps the sequence it had and gets the reply.
        if (e.cStat > 136) common::MensagemInformacao("Entrou aqui retorno de erro:" + resposta);
        common::ExecutaSQL(
            "update cartacorrecao set retorno = :retorno, nseqevento = :seq where codigo = :carta",
            "E",
            {{"retorno", common::RemoveAcentos(resposta)},
             {"seq", carta.nseqevento > 0 ? common::TValorSQL(carta.nseqevento) : common::TValorSQL()},
             {"carta", f.carta}});
      } else {
        throw rtl::Exception("Carta de correção enviada sem resposta da SEFAZ: ela é consultada "
                             "antes de qualquer novo envio. " + e.erro);
      }
      console::PoeNoMemo(f.MemoResp, resposta);
      f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
      f.lerronota.SetCaption(f.MemoResp.Lines().Text());
      f.Label13EmVermelho = false;
      f.Label13.SetCaption("Retorno do envio da Carta de correção Online:");
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception& e) {
      console::PoeNoMemo(f.MemoResp, nfe.WebServices().EnvEvento().RetWS() + " " + e.what());
      f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
      f.Falha(std::string("Erro: ") + e.what(), titulo);
    }
    return;
  }

  if (acao == "consultar") {
    const std::string titulo = "Erro na consulta por XML da nota fiscal";
    f.MostraPainel("Enviando consulta por XML");
    const TLinhaNota linha = nfce::LeNotaAtual();
    nfe::TNotasFiscais& notas = nfe.NotasFiscais();
    try {
      if (!linha.xml.empty()) {
        CarregaDaLinha(f, linha);
      } else {
        if (!CarregaArquivo(f)) {
          f.Falha("Não foi selecionado nenhuma nota fiscal!", titulo);
          return;
        }
        if (common::ExecutaSQLInteiro("select count(*) from nota where codigo = :c", "C",
                                      {{"c", notas.Items(0).NFe().Ide.cNF}}) == 0) {
          f.Falha("Problemas com a busca dos dados da nota!", titulo);
          return;
        }
      }
      if (!LeCarta(f.carta, carta)) throw rtl::Exception("Carta de correção não encontrada.");
      nfe.Consultar("", true);
      const nfe::TNFeConsulta& c = nfe.WebServices().Consulta();
      const int sequencia = carta.nseqevento > 0 ? carta.nseqevento : 1;
      // Only the letter of this number counts as this letter's registration.
      const nfe::TRetInfEvento* achado = nullptr;
      const nfe::TRetEventoNFe* evento = nullptr;
      for (int i = 0; i < c.procEventoNFe().Count() && achado == nullptr; ++i) {
        const nfe::TRetEventoNFe& e = c.procEventoNFe().Items(i).RetEventoNFe;
        if (e.retEvento.Count() == 0) continue;
        const nfe::TRetInfEvento& r = e.retEvento.Items(0).RetInfEvento;
        if (r.tpEvento == dfe::teCCe && r.nSeqEvento == sequencia &&
            (r.cStat == 135 || r.cStat == 136)) {
          achado = &r;
          evento = &e;
        }
      }
      if (achado == nullptr) {
        f.Falha("Carta de correção de sequência " + std::to_string(sequencia) +
                    " não encontrada na SEFAZ.",
                "Retorno consulta por XML:");
        return;
      }
      const std::string xml = !evento->XML.empty() ? evento->XML : achado->XML;
      common::ExecutaSQL(
          "update cartacorrecao set status = 'F', retorno = :retorno, xml = :xml,"
          " protocolo = :protocolo, dataregistro = :data, nseqevento = :seq where codigo = :carta",
          "E",
          {{"retorno", common::RemoveAcentos(c.RetWS())},
           {"xml", xml},
           {"protocolo", achado->nProt},
           {"data", common::TValorSQL::DataHora(achado->dhRegEvento)},
           {"seq", sequencia},
           {"carta", f.carta}});
      console::PoeNoMemo(f.MemoResp, xml);
      f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
      f.lerronota.SetCaption(xml);
      f.Label13EmVermelho = false;
      f.Label13.SetCaption("Retorno consulta por XML:");
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception& e) {
      f.Falha(std::string("Erro na consulta por XML da nota fiscal. Erro: ") + e.what(), titulo);
    }
    return;
  }

  if (acao == "imprimir") {
    if (!LeCarta(f.carta, carta)) return;
    if (carta.status != "F") {
      common::MensagemInformacao("Carta de correção ainda não enviada!");
      return;
    }
    printing::TRUViNFeDANFeRL& d = *eventos_;
    d.MargemInferior = 8;
    d.MargemSuperior = 8;
    d.MargemEsquerda = 6;
    d.MargemDireita = 5;
    nfe::TRUViDFeDANFeReport* antes = nfe.DANFEReport();
    nfe.SetDANFE(&d);
    try {
      nfe.NotasFiscais().Clear();
      if (!carta.nfe_xml.empty()) nfe.NotasFiscais().LoadFromString(carta.nfe_xml);
      nfe.EventoNFe().Evento().Clear();
      nfe.EventoNFe().LerXMLFromString(carta.xml);
      nfe.ImprimirEvento();
    } catch (...) {
      nfe.SetDANFE(antes);
      throw;
    }
    nfe.SetDANFE(antes);
    return;
  }

  if (acao == "email") {
    f.MostraPainel("Enviando XML e PDF por email por favor aguarde...");
    const auto aviso = [&f, this](const std::string& texto) {
      f.Label13.SetCaption(texto);
      Espera(EsperaCartaMs);
      Esconde(f);
    };
    if (!LeCarta(f.carta, carta)) return;
    if (carta.status != "F") {
      aviso("Carta de correção ainda não autorizada. Não é possível enviar o email!");
      return;
    }
    if (carta.xml.empty()) {
      aviso("XML da carta de correção não encontrado no banco!");
      return;
    }
    common::TCADNFE& mm = common::CADNFE();
    mm.nota.Close();
    mm.nota.Open();
    const std::string lista = Parametro(mm.nota, "email");
    if (Destinatarios(lista).empty() || rtl::Trim(f.cfg.smtp).empty()) {
      aviso("Atenção! O cliente não possui email em seu cadastro verifique!");
      return;
    }
    try {
      PreparaMensagem(f, *mail_, false);
      mail_->SetSubject(Parametro(mm.qparametros_nota, "assunto") + " Carta de Correção Eletrônica");
      mail_->SetBody("Carta de Correção Eletrônica autorizada pela SEFAZ.\r\nChave NF-e: " +
                     rtl::Trim(f.chave.Text()));
      rtl::TStringStream dados(carta.xml);
      mail_->AddAttachment(dados, rtl::Trim(f.chave.Text()) + "-procEventoNFe.xml", dfe::mdEmbutido);
      mail_->Send();
      f.Label13EmVermelho = false;
      f.Label13.SetCaption("Email enviado com sucesso! Destinatário: " + lista);
    } catch (const rtl::Exception& e) {
      common::MensagemFalha(std::string("Erro ao enviar email da carta de correção: ") + e.what());
    }
    return;
  }
  throw rtl::Exception("Ação de carta de correção desconhecida: " + acao);
}

}  // namespace emission
