#include "emission/eventos_nota.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "common/dados.h"
#include "common/sql.h"
#include "common/texto.h"
#include "emission/configura_nfe.h"
#include "emission/enviar_dfe.h"
#include "emission/envia_nfce_internal.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/eventos/evento_class.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/db/connection.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

constexpr const char* kCancelamento = "110111";
constexpr const char* kCartaCorrecao = "110110";

bool CodigoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

// The query answered about the note itself (its situation, or that it does not know the
// key): what it lists of the note's events is then the whole truth.
bool SituacaoDaNota(int cStat) {
  switch (cStat) {
    case 100: case 150: case 101: case 151: case 110: case 205: case 217: case 301:
    case 302: case 303:
      return true;
    default:
      return false;
  }
}

std::string DoisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The registered event of the query's list that is `e`: its type and sequence.
bool EventoNaConsulta(const nfe::TNFeConsulta& c, const TEventoEnviado& e, TEventoRegistrado& r) {
  for (int i = 0; i < c.procEventoNFe().Count(); ++i) {
    const nfe::TRetEventoNFe& proc = c.procEventoNFe().Items(i).RetEventoNFe;
    for (int j = 0; j < proc.retEvento.Count(); ++j) {
      const nfe::TRetInfEvento& ret = proc.retEvento.Items(j).RetInfEvento;
      if (dfe::TpEventoToStr(ret.tpEvento) != e.tipo || ret.nSeqEvento != e.sequencia ||
          !CodigoRegistrado(ret.cStat))
        continue;
      r.cStat = ret.cStat;
      r.xMotivo = c.XMotivo();
      r.chNFe = e.chave;
      r.nProt = ret.nProt;
      r.dhRegEvento = ret.dhRegEvento;
      r.xml = proc.XML;
      r.retorno = c.RetWS();
      return true;
    }
  }
  // A note the query reports cancelled holds its cancellation, even when the event itself
  // is not listed: the query's protocol is that of the cancellation.
  if (e.tipo == kCancelamento && (c.cStat() == 101 || c.cStat() == 151)) {
    r.cStat = c.cStat();
    r.xMotivo = c.XMotivo();
    r.chNFe = e.chave;
    r.nProt = c.Protocolo();
    r.dhRegEvento = c.DhRecbto();
    r.retorno = c.RetWS();
    return true;
  }
  return false;
}

// The letter of nota row `nota` that went out with sequence `sequencia`; 0 when none.
int CartaDaSequencia(int nota, int sequencia) {
  return common::ExecutaSQLInteiro(
      "select coalesce(max(codigo), 0) from cartacorrecao where nota = :nota and"
      " nseqevento = :seq and coalesce(status, '') <> 'F'",
      "C", {{"nota", nota}, {"seq", sequencia}});
}

// A registration the query found, in the row the event belongs to.
void GravaEventoNota(const TEventoPendente& p, const TEventoRegistrado& r) {
  if (p.evento.tipo == kCancelamento) {
    // A row whose key is another than the event's (a cancellation by typed key) is not it.
    common::ExecutaSQL(
        "update nota set status = 'C', sincronizado = 'N', chave_nfe = :chave,\n"
        "  nfe_datacancelamento = :data, nfe_codstatus = :cstat, nfe_motivo = :motivo,\n"
        "  nfe_protocolocan = :protocolo,\n"
        "  nfe_xml_cancelamento = coalesce(nullif(:xml, ''), nfe_xml_cancelamento)\n"
        "where codigo = :codigo and (coalesce(chave_nfe, '') = '' or chave_nfe = :chave)",
        "E",
        {{"chave", r.chNFe},
         {"data", common::TValorSQL::DataHora(r.dhRegEvento != 0 ? r.dhRegEvento : rtl::Now())},
         {"cstat", std::to_string(r.cStat)},
         {"motivo", r.xMotivo},
         {"protocolo", r.nProt},
         {"xml", r.xml},
         {"codigo", p.codigo}});
  } else if (p.evento.tipo == kCartaCorrecao) {
    if (const int carta = CartaDaSequencia(p.codigo, p.evento.sequencia); carta > 0)
      GravaCartaCorrecao(carta, p.evento.sequencia, r);
  }
}

// The authority never had the event: a letter's sequence was only reserved by its send.
void DescartaEventoNota(const TEventoPendente& p) {
  if (p.evento.tipo != kCartaCorrecao) return;
  common::ExecutaSQL(
      "update cartacorrecao set nseqevento = null where nota = :nota and nseqevento = :seq"
      " and coalesce(status, '') <> 'F'",
      "E", {{"nota", p.codigo}, {"seq", p.evento.sequencia}});
}

enum class TDestinoConsulta { Registrado, NaoConsta, SemResposta };

// Asks the authority about pending event `p` by its key and settles it where the answer
// tells its fate.
TDestinoConsulta ConsultaEventoPendente(nfe::TRUViNFe& nfe, const TEventoPendente& p,
                                        TEventoRegistrado& r, std::string& erro) {
  nfe::TNFeConsulta& c = nfe.WebServices().Consulta();
  nfe.NotasFiscais().Clear();
  try {
    c.SetNFeChave(p.evento.chave);
    c.Executar();
  } catch (const rtl::Exception& e) {
    erro = e.what();
    return TDestinoConsulta::SemResposta;
  }
  db::TConnection& erp = common::Cad().erp;
  if (EventoNaConsulta(c, p.evento, r)) {
    db::EmTransacao(erp, [&] {
      GravaEventoNota(p, r);
      ResolveEvento(kEnvioNota, p.evento.idEvento, r.cStat, r.xMotivo, r.nProt, r.xml);
    });
    return TDestinoConsulta::Registrado;
  }
  if (!SituacaoDaNota(c.cStat())) {
    erro = rtl::Trim(std::to_string(c.cStat()) + " - " + c.XMotivo());
    return TDestinoConsulta::SemResposta;
  }
  db::EmTransacao(erp, [&] {
    DescartaEventoNota(p);
    ResolveEvento(kEnvioNota, p.evento.idEvento, c.cStat(), c.XMotivo(), "", c.RetWS());
  });
  erro = rtl::Trim(std::to_string(c.cStat()) + " - " + c.XMotivo());
  return TDestinoConsulta::NaoConsta;
}

}  // namespace

TEventoEnviado EventoDoLote(nfe::TRUViNFe& nfe, const std::string& mensagem) {
  const nfe::TInfEvento& ev = nfe.EventoNFe().Evento().Items(0).InfEvento;
  TEventoEnviado e;
  e.chave = dfe::ChaveSemPrefixo(ev.chNFe);
  e.tipo = ev.TipoEvento();
  e.sequencia = ev.nSeqEvento;
  e.idEvento = ev.id.rfind("ID", 0) == 0 ? ev.id
                                          : "ID" + e.tipo + e.chave + DoisDigitos(e.sequencia);
  e.xml = mensagem;
  return e;
}

std::unique_ptr<TEscritaAntecipada> EscritaAntecipadaEvento(nfe::TRUViNFe& nfe,
                                                            const TTabelaEnvio& tabela,
                                                            int codigo,
                                                            std::function<void()> antes) {
  return std::make_unique<TEscritaAntecipada>(
      nfe, std::vector<std::string>{"TNFeEnvEvento"},
      [&nfe, &tabela, codigo, antes = std::move(antes)](const std::string&,
                                                        const std::string& mensagem) {
        const TEventoEnviado e = EventoDoLote(nfe, mensagem);
        db::EmTransacao(common::Cad().erp, [&] {
          if (antes) antes();
          GravaEventoPendente(tabela, codigo, e);
        });
      });
}

TRespostaEvento ClassificaRespostaEvento(int cStat) {
  if (cStat == 0) return TRespostaEvento::SemResposta;
  if (CodigoRegistrado(cStat)) return TRespostaEvento::Registrado;
  if (cStat == 573 || cStat == 101 || cStat == 151 || cStat == 218)
    return TRespostaEvento::JaRegistrado;
  return TRespostaEvento::Recusado;
}

TResultadoEvento EnviaEventoNota(nfe::TRUViNFe& nfe, int codigo,
                                 const std::function<void(const TEventoRegistrado&)>& grava,
                                 std::function<void()> antes) {
  TResultadoEvento res;
  TEventoPendente enviado;
  enviado.codigo = codigo;
  nfe::TNFeEnvEvento& servico = nfe.WebServices().EnvEvento();
  {
    const auto escrita = EscritaAntecipadaEvento(nfe, kEnvioNota, codigo, std::move(antes));
    try {
      nfe.EnviarEvento(1);
    } catch (const rtl::Exception& e) {
      res.erro = e.what();
      res.retorno = servico.RetWS();
      res.destino = escrita->Gravada() ? TResultadoEvento::Pendente : TResultadoEvento::NaoEnviado;
      // A lot the authority answered and did not process holds no event of it.
      if (res.destino == TResultadoEvento::Pendente && servico.cStat() != 0 &&
          servico.cStat() != 128) {
        res.cStat = servico.cStat();
        res.motivoLote = res.xMotivo = servico.xMotivo();
        ResolveEvento(kEnvioNota, EventoDoLote(nfe, "").idEvento, res.cStat, res.xMotivo, "",
                      res.retorno);
        res.destino = TResultadoEvento::Recusado;
      }
      return res;
    }
  }
  enviado.evento = EventoDoLote(nfe, "");
  const nfe::TRetEventoNFe& lote = servico.EventoRetorno();
  const nfe::TRetInfEvento* ret = nullptr;
  for (int i = 0; i < lote.retEvento.Count() && ret == nullptr; ++i)
    if (dfe::ChaveSemPrefixo(lote.retEvento.Items(i).RetInfEvento.chNFe) == enviado.evento.chave)
      ret = &lote.retEvento.Items(i).RetInfEvento;
  res.retorno = servico.RetWS();
  res.motivoLote = lote.xMotivo;
  res.cStat = ret ? ret->cStat : 0;
  res.xMotivo = ret ? ret->xMotivo : std::string();
  switch (ClassificaRespostaEvento(res.cStat)) {
    case TRespostaEvento::Registrado: {
      TEventoRegistrado& r = res.registro;
      r.cStat = ret->cStat;
      r.xMotivo = lote.xMotivo;
      r.chNFe = ret->chNFe.empty() ? enviado.evento.chave : ret->chNFe;
      r.nProt = ret->nProt;
      r.dhRegEvento = ret->dhRegEvento;
      r.xml = ret->XML;
      r.retorno = res.retorno;
      db::EmTransacao(common::Cad().erp, [&] {
        grava(r);
        ResolveEvento(kEnvioNota, enviado.evento.idEvento, r.cStat, ret->xMotivo, r.nProt, r.xml);
      });
      res.destino = TResultadoEvento::Registrado;
      return res;
    }
    case TRespostaEvento::JaRegistrado: {
      // The authority holds an event of that Id, or the note's cancellation: its query says
      // which, and with what protocol.
      switch (ConsultaEventoPendente(nfe, enviado, res.registro, res.erro)) {
        case TDestinoConsulta::Registrado:
          res.destino = TResultadoEvento::Registrado;
          break;
        case TDestinoConsulta::NaoConsta:
          res.destino = TResultadoEvento::Recusado;
          break;
        case TDestinoConsulta::SemResposta:
          res.destino = TResultadoEvento::Pendente;
          break;
      }
      return res;
    }
    case TRespostaEvento::Recusado:
      ResolveEvento(kEnvioNota, enviado.evento.idEvento, res.cStat, res.xMotivo, "", res.retorno);
      res.destino = TResultadoEvento::Recusado;
      return res;
    case TRespostaEvento::SemResposta:
      break;
  }
  res.erro = "a SEFAZ não respondeu sobre o evento (" + rtl::Trim(lote.xMotivo) + ")";
  res.destino = TResultadoEvento::Pendente;
  return res;
}

void GravaCancelamentoNota(int codigo, const TEventoRegistrado& r, bool exigeChave) {
  common::TParametrosSQL p = {
      {"chave", r.chNFe},
      {"data", common::TValorSQL::DataHora(r.dhRegEvento != 0 ? r.dhRegEvento : rtl::Now())},
      {"cstat", std::to_string(r.cStat)},
      {"motivo", r.xMotivo},
      {"protocolo", r.nProt},
      {"xml", r.xml},
      {"codigo", codigo}};
  common::ExecutaSQL(
      std::string("update nota set status = 'C', sincronizado = 'N', chave_nfe = :chave,\n"
                  "  nfe_datacancelamento = :data, nfe_codstatus = :cstat, nfe_motivo = :motivo,\n"
                  "  nfe_protocolocan = :protocolo,\n"
                  "  nfe_xml_cancelamento = coalesce(nullif(:xml, ''), nfe_xml_cancelamento)\n"
                  "where codigo = :codigo") +
          (exigeChave ? " and chave_nfe = :chave" : ""),
      "E", p);
}

void GravaCartaCorrecao(int carta, int sequencia, const TEventoRegistrado& r) {
  common::ExecutaSQL(
      "update cartacorrecao set status = 'F', retorno = :retorno, xml = :xml,"
      " protocolo = :protocolo, dataregistro = :data, nseqevento = :seq where codigo = :carta",
      "E",
      {{"retorno", common::RemoveAcentos(r.retorno)},
       {"xml", r.xml},
       {"protocolo", r.nProt},
       {"data", common::TValorSQL::DataHora(r.dhRegEvento)},
       {"seq", sequencia},
       {"carta", carta}});
}

std::string TLiquidacaoEventos::Texto() const {
  std::string t;
  for (const std::string& l : linhas) t += (t.empty() ? "" : "\r") + l;
  return t;
}

TLiquidacaoEventos LiquidaEventosNota(nfe::TRUViNFe& nfe, int codigo) {
  TLiquidacaoEventos l;
  for (const TEventoPendente& p : EventosPendentes(kEnvioNota, codigo)) {
    const std::string nome = "Evento " + p.evento.tipo + " seq " +
                             std::to_string(p.evento.sequencia) + " da chave " + p.evento.chave;
    // One event without an answer leaves the later ones too: they wait for its fate.
    if (l.Pendente()) {
      ++l.semResposta;
      continue;
    }
    TEventoRegistrado r;
    std::string erro;
    switch (ConsultaEventoPendente(nfe, p, r, erro)) {
      case TDestinoConsulta::Registrado:
        ++l.registrados;
        if (p.evento.tipo == kCancelamento) {
          l.cancelada = true;
          l.cancelamento = r;
        }
        l.linhas.push_back(nome + ": registrado na SEFAZ, protocolo " + r.nProt);
        break;
      case TDestinoConsulta::NaoConsta:
        ++l.naoConstam;
        l.linhas.push_back(nome + ": não consta na SEFAZ (" + erro + ")");
        break;
      case TDestinoConsulta::SemResposta:
        ++l.semResposta;
        l.linhas.push_back(nome + ": sem resposta da SEFAZ (" + erro + ")");
        break;
    }
  }
  return l;
}

std::string LiquidaEventosNotaAtual(TForm_EnviarDFe& form) {
  const int codigo = nfce::CodigoNotaAtual();
  if (EventosPendentes(kEnvioNota, codigo).empty()) return "";
  try {
    ConfiguraNFe(form, false);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    return std::string("Não foi possível carregar as configurações. ") + e.what();
  }
  const TReservaEnvio reserva(codigo);
  if (!reserva.Obtida()) return reserva.TextoEmUso("A nota " + std::to_string(codigo));
  return LiquidaEventosNota(form.nfe(), codigo).Texto();
}

}  // namespace emission
