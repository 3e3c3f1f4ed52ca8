// "Enviar" of the NF-e console and the public resend of a note held in contingency.
//
// How a send of model 55 ends, by what the authority answered (the row's marks are those of
// registro_nota.h; "mark" is the journal's envio_pendente, envio_nota.h):
//   authorised                   "F" with the protocol and the authorised nfeProc, mark off;
//                                numnota3 + 1 for a first number; links, origin, delivery
//   denied (110 205 301 302 303 919)  "D" with its protocol and XML, mark off
//   in processing (103 105)      "P", mark on
//   duplicate (204)              "R" with the XML sent, then the query by key settles it
//   any other refusal (539 too)  the row as it was before the send, mark off; the text of
//                                the code in the message area
//   time-out (no answer at all)  "X", "TIME OUT", -1, one more attempt, key and XML kept,
//                                mark on; numnota3 := number + 1 for a first number
//   any other failure            key and XML kept, mark on
//   off-line contingency chosen  "F", "CONTINGENCIA", -1, nfe_recibo "NFe" + key, the signed
//                                XML; nothing is sent
// Before anything is built, the row is claimed for this process. A row whose document went
// out without a recorded answer (the mark, "R", "P", "X") is asked about by key with the XML
// it keeps, and that XML goes again only when the authority does not know it (217); a row
// held in contingency ("F", "CONTINGENCIA", -1) transmits the XML it keeps, and its failures
// go to nfe_motivo and erro_envio, never over its marks. A stored XML that does not load
// stops the row with a clear error; it is never rebuilt under another key.
#include <exception>
#include <string>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "common/sql.h"
#include "common/whatsapp.h"
#include "emission/console/console_internal.h"
#include "emission/console/descricao_erro_sefaz.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "emission/envia_nfce.h"
#include "emission/envia_nfce_internal.h"
#include "emission/registro_nota.h"
#include "emission/envio_nota.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

using console::kCR;
using nfce::TLinhaNota;
using nfce::TResultadoEnvio;
using nfce::TTipoEnvio;

namespace console {

TOpcoesGeraNFe Opcoes(const TForm_EnviarNotaEletronica& f) {
  TOpcoesGeraNFe o;
  o.empresa = f._empresa;
  o.cpfcnpj = f._cpfcnpj;
  o.obsnota = f._obsnota;
  o.modeloNota = f.modelo_nota;
  o.versaoDF = f.cfg.cbVersaoDF;
  o.versaoQRCode = f.cfg.cbVersaoQRCode;
  o.formaEmissao = f.cfg.cbFormaEmissao < 0 ? 0 : f.cfg.cbFormaEmissao;
  o.ambiente = f.cfg.cbAmbiente;
  o.numero = f.numero.Text();
  o.serie = f.lserie.Caption();
  return o;
}

std::string LetraConsulta(int cStat, bool porXML, const std::string& letraAtual) {
  switch (cStat) {
    case 110: case 205: case 301: case 302: case 303: return "D";
    case 100: return "F";
    case 101: case 135: case 151: case 218: return "C";
    case 102: return "I";
    case 539: return porXML ? "A" : letraAtual;
    case 526: return porXML ? letraAtual : "NOTAANTIGA";
    default: return letraAtual;
  }
}

void LigaOrigem(const TLinhaNota& linha, int movimento, const std::string& numero) {
  const auto executa = [](const std::string& sql, const common::TParametrosSQL& p) {
    common::ExecutaSQL(sql, "E", p);
  };
  if (linha.tipomovimento == "PEDIDO") {
    executa("update pedido set numnota = :numero where cod_nota = :codigo",
            {{"numero", numero}, {"codigo", linha.codigo}});
    executa("update ct_receber set nota = :numero where movimento = :movimento and tipo = 'PEDIDO'",
            {{"numero", numero}, {"movimento", movimento}});
  } else if (linha.tipomovimento == "CT_RECEBER") {
    executa("update pedido set numnota = :numero where cod_nota = :codigo",
            {{"numero", numero}, {"codigo", linha.codigo}});
    executa("update ct_receber set nota = :numero where cod_nota = :codigo",
            {{"numero", numero}, {"codigo", linha.codigo}});
  }
}

void Log(const std::string& texto) { common::RegistraLog("NOTA", "G", texto); }

void PoeNoMemo(ui::TMemo& memo, const std::string& texto) {
  memo.Clear();
  memo.Add(texto);
}

void CarregaMemo(ui::TMemo& memo, const std::string& arquivo) {
  rtl::TStringList texto;
  texto.LoadFromFile(arquivo);
  PoeNoMemo(memo, texto.Text());
}

}  // namespace console

namespace {

void Grava(const std::string& sql, const common::TParametrosSQL& parametros) {
  common::ExecutaSQL(sql, "E", parametros);
}

// Sent without a recorded answer: the journal's mark, a duplicate under reconciliation, a
// lot in processing, a time-out. Its key stays even when its stored XML is gone.
bool EnvioEmAberto(const TLinhaNota& l) {
  return (!l.xml.empty() || !l.chave.empty()) && !l.Encerrada() &&
         (l.envioPendente || l.status == "R" || l.status == "P" || l.status == "X");
}

// A refusal of the note: the authority holds nothing under its key, so the row gets back
// what it had before the document was written ahead.
void DesfazEnvioPendente(const TLinhaNota& linha) {
  emission::DesfazEnvioPendente(kEnvioNota, linha.codigo, linha.chave, linha.xml);
}

void ContaTentativa(int codigo, const std::string& motivo, bool marcaErro) {
  Grava(std::string("update nota set ") + (marcaErro ? "erro_envio = 'S', " : "") +
              "nfe_motivo = coalesce(nullif(:motivo, ''), nfe_motivo),\n"
              "  tentativas_envio = coalesce(tentativas_envio, 0) + 1\n"
              "where codigo = :codigo",
          {{"motivo", rtl::UTF8Copy(motivo, 1, 255)}, {"codigo", codigo}});
}

// The reason of a refusal as the operator reads it.
std::string TextoRecusa(const TResultadoEnvio& e) {
  std::string texto = DescricaoErroSefaz(e.cStat);
  if (texto.empty()) texto = e.xMotivo;
  if (texto.empty()) texto = e.erro;
  return texto;
}

}  // namespace

TAcoesConsole::TEnvio TAcoesConsole::TransmiteERegistra(TForm_EnviarNotaEletronica& f, const TLinhaNota& inicio,
                                   bool reenvio) {
    nfe::TRUViNFe& nfe = f.nfe();
    TEnvio envio;
    {
      const nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
      GravaEnvioPendente(inicio.codigo, nota.NumID(), nota.XMLOriginal(), nota.NFe().Ide.dEmi);
    }
    TResultadoEnvio& e = envio.resultado;
    e = nfce::Transmite(nfe, nfce::NumeroLote(inicio.codigo, rtl::Now()));
    nfe::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    const int nNF = nota.NFe().Ide.nNF;
    const std::string numero = std::to_string(nNF);
    const std::string codigo = std::to_string(inicio.codigo);
    const bool contingencia = inicio.EmContingencia();
    const bool primeiroNumero =
        inicio.protocolo != nfce::kContingencia && rtl::StrToIntDef(inicio.numero, 0) == 0;
    const auto contador = [&] {
      if (primeiroNumero)
        Grava("update parametros set numnota3 = coalesce(numnota3, 0) + 1 where empresa = :empresa",
                {{"empresa", f._empresa}});
    };
    const rtl::TDateTime recibo = e.dhRecbto != 0 ? e.dhRecbto : rtl::Now();

    switch (e.tipo) {
      case TTipoEnvio::Autorizada: {
        GravaRetornoNFCe(e.cStat, "F", e.chave, e.chave, e.xMotivo, e.protocolo, "",
                         nota.XMLOriginal(), nota.NFe().Ide.dEmi, recibo,
                         TPendenciaEnvio::Resolvida, tdNFe);
        Grava("update nota set nota = :numero where codigo = :codigo",
                {{"numero", numero}, {"codigo", inicio.codigo}});
        if (reenvio) ContaTentativa(inicio.codigo, "", false);
        f.Label13.SetCaption("(ENVIO COM SUCESSO) Nota Fiscal enviada com sucesso!");
        f.lerronota.SetCaption("Recibo: " + e.recibo + kCR + "Data rec: " +
                               nfce::DataTexto(rtl::Date()) + kCR + "Status: " +
                               std::to_string(e.cStat) + kCR + "Protocolo: " + e.protocolo);
        AvisaWhatsapp(f, inicio, nota.NFe().Dest.xNome, nNF);
        if (!contingencia) contador();
        console::LigaOrigem(inicio, f.movimento, numero);
        f.SincronizarBaseOrigem(inicio.codigo);
        const db::TQuery& par = common::CADNFE().qparametros;
        if (par.Active() && !par.IsEmpty() &&
            !rtl::Trim(par.FieldByName("intelipost_chave").AsString()).empty())
          f.DisparaPedidoEntrega(inicio.movimento);
        envio.imprimir = !contingencia;
        envio.email = true;
        return envio;
      }
      case TTipoEnvio::Denegada:
        GravaRetornoNFCe(e.cStat, "D", e.chave, e.recibo, e.xMotivo, e.protocolo, "",
                         nota.XMLOriginal(), nota.NFe().Ide.dEmi, rtl::Date(),
                         TPendenciaEnvio::Resolvida, tdNFe);
        Grava("update nota set nota = :numero where codigo = :codigo",
                {{"numero", numero}, {"codigo", inicio.codigo}});
        if (reenvio) ContaTentativa(inicio.codigo, "", false);
        if (!contingencia) contador();
        console::LigaOrigem(inicio, f.movimento, numero);
        break;
      case TTipoEnvio::EmProcessamento:
        // The lot still waits for the note's answer: asked about before anything else.
        if (!contingencia)
          GravaRetornoNFCe(e.cStat, "P", e.chave, e.recibo, e.xMotivo, e.protocolo, "",
                           nota.XMLOriginal(), nota.NFe().Ide.dEmi, recibo,
                           TPendenciaEnvio::Mantem, tdNFe);
        break;
      case TTipoEnvio::Duplicidade: {
        // The authority holds this key: the query settles what it holds. A note held in
        // contingency keeps its marks meanwhile.
        if (!contingencia)
          GravaRetornoNFCe(e.cStat, "R", e.chave, e.recibo, e.xMotivo, e.protocolo, "",
                           nota.XMLOriginal(), nota.NFe().Ide.dEmi, recibo,
                           TPendenciaEnvio::Aberta, tdNFe);
        bool respondeu = false;
        ConsultaChave(f, nota.NumID(), respondeu, true);
        common::TCADNFE& m = common::CADNFE();
        m.nota.Close();
        m.nota.Open();
        if (nfce::LeNotaAtual().status == "F" && nfce::LeNotaAtual().protocolo != nfce::kContingencia) {
          envio.imprimir = !contingencia;
          envio.email = true;
          return envio;
        }
        break;
      }
      case TTipoEnvio::DuplicidadeChave:
      case TTipoEnvio::Rejeitada:
        DesfazEnvioPendente(inicio);
        if (contingencia) ContaTentativa(inicio.codigo, TextoRecusa(e), true);
        break;
      case TTipoEnvio::TempoEsgotado:
        if (contingencia) {
          ContaTentativa(inicio.codigo, "TIME OUT: " + e.erro, true);
        } else {
          Grava(
              "update nota set nota = :numero, status = 'X', nfe_codstatus = -1,\n"
              "  nfe_protocolo = 'TIME OUT',\n"
              "  tentativas_envio = coalesce(tentativas_envio, 0) + 1\n"
              "where codigo = :codigo",
              {{"numero", numero}, {"codigo", inicio.codigo}});
          if (primeiroNumero)
            Grava("update parametros set numnota3 = :numero where empresa = :empresa",
                    {{"numero", nNF + 1}, {"empresa", f._empresa}});
        }
        console::Log("NOTA CODIGO " + codigo + " sem retorno.TIME OUT:" + nfce::SemAspas(e.erro));
        break;
      case TTipoEnvio::SemResposta:
      case TTipoEnvio::Falha:
        if (contingencia) ContaTentativa(inicio.codigo, e.erro, true);
        break;
    }
    // Not authorised: the console stays open on "Envio" with the reason.
    envio.cMsg = TextoRecusa(e);
    f.enviardireto = false;
    f.Falha(envio.cMsg, e.cStat != 0 ? std::to_string(e.cStat) : std::string());
    if (!e.erro.empty()) f.MemoDados.Add(e.erro);
    console::Log("NOTA CODIGO " + codigo + "  " + envio.cMsg);
    f.MostraPagina(TForm_EnviarNotaEletronica::pgEnvio);
    return envio;
  }

void TAcoesConsole::AvisaWhatsapp(TForm_EnviarNotaEletronica& f, const TLinhaNota& linha,
                                  const std::string& nome, int numero) {
    try {
      if (rtl::Trim(common::LeParametrizacao("UTILIZA_DISPARO_WHATSAP", f._empresa)) != "S")
        return;
      common::AgendaDisparoWhatsap("NOTA", "NOTA FISCAL EMITIDA", "", nome, linha.cliente, 0,
                                   numero, f._empresa);
    } catch (const rtl::Exception& e) {
      // The note is recorded already; a notice that cannot be queued must not undo that.
      console::Log("NOTA CODIGO " + std::to_string(linha.codigo) +
                   " aviso WhatsApp não agendado: " + e.what());
    }
  }

void TAcoesConsole::Exibe(TForm_EnviarNotaEletronica& f, const TEnvio& envio,
                          const std::string& codigo) {
    const TResultadoEnvio& e = envio.resultado;
    nfe::TRUViNFe& nfe = f.nfe();
    console::Log("NOTA CODIGO " + codigo + " " + nfce::SemAspas(e.retorno));
    f.MemoResp.Clear();
    f.MemoResp.Add(e.retorno);
    const nfe::NotaFiscal* nota = nfe.NotasFiscais().Count() > 0 ? &nfe.NotasFiscais().Items(0) : nullptr;
    const nfe::TNFeRecepcao& env = nfe.WebServices().Enviar();
    f.MemoDados.Add("");
    f.MemoDados.Add("Envio NFe " + (nota ? std::to_string(nota->NFe().Ide.nNF) : std::string()));
    f.MemoDados.Add("tpAmb: " + dfe::TipoAmbienteToStr(env.TpAmb()));
    f.MemoDados.Add("verAplic: " + env.verAplic());
    f.MemoDados.Add("cStat: " + std::to_string(e.cStat));
    f.MemoDados.Add("cUF: " + std::to_string(env.cUF()));
    f.MemoDados.Add("xMotivo: " + e.xMotivo);
    f.MemoDados.Add("cMsg: " + envio.cMsg);
    f.MemoDados.Add("xMsg: " + (nota ? nota->NFe().procNFe.xMsg : std::string()));
    f.MemoDados.Add("Recibo: " + e.recibo);
    f.MemoDados.Add("Protocolo: " + e.protocolo);
    MostraFinal(f, envio.imprimir, envio.email);
  }

// The second half of the final display, also after an emission in contingency.
void TAcoesConsole::MostraFinal(TForm_EnviarNotaEletronica& f, bool imprimir, bool email) {
    f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
    const auto saida = [&f](const std::function<void()>& acao) {
      try {
        acao();
      } catch (const rtl::EAbort&) {
        // The module told the operator.
      } catch (const rtl::Exception& e) {
        common::MensagemAlerta(e.what());
      }
    };
    if (email && f.cfg.cbAmbiente == 0) saida([&f] { f.Complementos().Saidas().EnviarEmail(f); });
    if (imprimir) {
      saida([&f] { f.Complementos().Saidas().Imprimir(f); });
      // A printing that could not run still lets the automatic send close.
      if (f.enviardireto && !f.Timer1.Enabled()) f.Timer1.SetEnabled(true);
    } else if (f.enviardireto) {
      f.Timer1.SetEnabled(true);
    }
  }

void TForm_EnviarNotaEletronica::Envia() {
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  if (modelo_nota == 4) {
    m._cod_nota = codigo.Text();
    AcaoNFCe("enviar");
    return;
  }
  if (modelo_nota != 2) return;
  MostraPainel("Enviando a Nota Fiscal Eletrônica ....por favor aguarde...");
  const TReservaEnvio reserva(nfce::CodigoNotaAtual());
  if (!reserva.Obtida()) {
    enviardireto = false;
    Falha("A nota " + m._cod_nota + " está sendo enviada por outro processo (" + reserva.Dono() +
          ", desde " + reserva.Desde() + "): ela não é enviada de novo agora.");
    return;
  }
  const TLinhaNota inicio = nfce::LeNotaAtual();
  const std::string cod = std::to_string(inicio.codigo);

  // A note already issued goes as it was issued: its key and digest are those the recipient
  // and the authority hold.
  if (inicio.EmContingencia() || EnvioEmAberto(inicio)) {
    if (inicio.EmContingencia() && cfg.cbFormaEmissao == 1 && !inicio.envioPendente) {
      enviardireto = false;
      MostraPagina(pgEnvio);
      Label13.SetCaption("Esta nota já foi gerada em contingência e não será gerada!");
      MemoResp.Clear();
      TAcoesConsole::MostraFinal(*this, false, false);
      return;
    }
    if (rtl::Trim(inicio.xml).empty() && !inicio.chave.empty()) {
      // Issued, and its XML gone: the query by the key it was issued under records what the
      // authority holds of it; nothing is rebuilt under another key.
      nfe_->NotasFiscais().Clear();
      bool respondeu = false;
      const int cStat = TAcoesConsole::ConsultaChave(*this, inicio.chave, respondeu, false);
      const std::string xMotivo = nfe_->WebServices().Consulta().XMotivo();
      enviardireto = false;
      const std::string texto = nfce::TextoXMLAusente(
          inicio, !respondeu ? "a SEFAZ não respondeu à consulta da chave " + inicio.chave
                  : cStat == nfce::kCStatNaoConsta
                      ? "a SEFAZ não conhece a chave " + inicio.chave +
                            ", e a nota não é gerada de novo sob outra chave"
                      : rtl::Trim(std::to_string(cStat) + " - " + xMotivo));
      Falha(texto, "XML ARMAZENADO AUSENTE!");
      console::Log("NOTA CODIGO " + cod + " " + nfce::SemAspas(texto));
      if (inicio.EmContingencia() && (!respondeu || cStat == nfce::kCStatNaoConsta))
        ContaTentativa(inicio.codigo, texto, true);
      return;
    }
    std::string motivo;
    if (!nfce::CarregaUmaNota(*nfe_, inicio.xml, motivo)) {
      enviardireto = false;
      const std::string texto = nfce::TextoXMLInvalido(inicio, motivo);
      Falha(texto, "XML ARMAZENADO INVÁLIDO!");
      console::Log("NOTA CODIGO " + cod + " " + nfce::SemAspas(texto));
      return;
    }
    const std::string chaveNota = nfe_->NotasFiscais().Items(0).NumID();
    if (EnvioEmAberto(inicio)) {
      bool respondeu = false;
      const int cStat = TAcoesConsole::ConsultaChave(*this, chaveNota, respondeu, true);
      if (!respondeu) {
        enviardireto = false;
        Falha("A nota " + inicio.numero + " já foi transmitida e a SEFAZ não respondeu à consulta "
              "da chave " + chaveNota + ": ela não é enviada de novo antes de uma resposta.",
              "Erro na consulta por CHAVE da nota fiscal");
        return;
      }
      if (cStat != nfce::kCStatNaoConsta) {
        // The query recorded what the authority holds.
        m.nota.Close();
        m.nota.Open();
        const TLinhaNota agora = nfce::LeNotaAtual();
        if (agora.status == "F" && agora.protocolo != nfce::kContingencia &&
            !inicio.EmContingencia())
          TAcoesConsole::MostraFinal(*this, true, true);
        else if (agora.status == "F" && agora.protocolo != nfce::kContingencia)
          TAcoesConsole::MostraFinal(*this, false, true);
        else
          enviardireto = false;
        return;
      }
      if (!nfce::CarregaUmaNota(*nfe_, inicio.xml, motivo)) {
        Falha(nfce::TextoXMLInvalido(inicio, motivo), "XML ARMAZENADO INVÁLIDO!");
        return;
      }
    }
    try {
      nfe_->NotasFiscais().Validar();
    } catch (const rtl::Exception& e) {
      enviardireto = false;
      const std::string completo = nfe_->NotasFiscais().Items(0).ErroValidacaoCompleto();
      Falha(completo.empty() ? e.what() : completo);
      if (inicio.EmContingencia()) ContaTentativa(inicio.codigo, e.what(), true);
      return;
    }
    nfe_->Configuracoes().Geral().SetFormaEmissao(inicio.EmContingencia()
                                                      ? dfe::teNormal
                                                      : nfe_->Configuracoes().Geral().FormaEmissao());
    const TAcoesConsole::TEnvio envio = TAcoesConsole::TransmiteERegistra(*this, inicio, true);
    TAcoesConsole::Exibe(*this, envio, cod);
    return;
  }

  // Already protocolled: the query by key repairs the row, and a settled note ends here.
  if (!inicio.protocolo.empty()) {
    ConsultaPorChave();
    m.nota.Close();
    m.nota.Open();
    const TLinhaNota agora = nfce::LeNotaAtual();
    if (agora.Encerrada()) return;
  }

  // Build, sign and validate.
  try {
    if (!GeraNFe(*nfe_, console::Opcoes(*this))) {
      enviardireto = false;
      MostraPagina(pgEnvio);
      Falha("Erro ao preparar dados da nota para envio!");
      return;
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    enviardireto = false;
    MostraPagina(pgEnvio);
    Falha(std::string("Erro na geração da nota (não enviada ainda). erro: ") + kCR + kCR + e.what());
    return;
  }
  nfe::TGeralConfNFe& geral = nfe_->Configuracoes().Geral();
  geral.SetFormaEmissao(static_cast<dfe::TRUViTipoEmissao>(cfg.cbFormaEmissao < 0 ? 0 : cfg.cbFormaEmissao));
  nfe::TNotasFiscais& notas = nfe_->NotasFiscais();
  try {
    notas.GerarNFe();
    notas.Assinar();
    notas.Validar();
  } catch (const rtl::Exception& e) {
    enviardireto = false;
    MostraPagina(pgEnvio);
    const std::string completo = notas.Count() > 0 ? notas.Items(0).ErroValidacaoCompleto() : "";
    const std::string texto = completo.empty() ? std::string(e.what()) : completo;
    Falha(texto);
    Label13.SetCaption("");
    MemoResp.Clear();
    MemoResp.Add(texto);
    PageControl2 = prRespostas;
    if (OnPaginas) OnPaginas();
    return;
  }

  if (cfg.cbFormaEmissao == 1) {
    // Off-line contingency: the note is issued here and transmitted later.
    const nfe::NotaFiscal& nota = notas.Items(0);
    const std::string numeroNota = std::to_string(nota.NFe().Ide.nNF);
    GravaRetornoNFCe(-1, "F", "", nota.NFe().infNFe.ID, "", nfce::kContingencia, "0",
                     nota.XMLOriginal(), nota.NFe().Ide.dEmi, 0, TPendenciaEnvio::Mantem, tdNFe);
    Grava("update nota set nota = :numero where codigo = :codigo",
            {{"numero", numeroNota}, {"codigo", inicio.codigo}});
    Grava("update parametros set numnota3 = coalesce(numnota3, 0) + 1 where empresa = :empresa",
            {{"empresa", _empresa}});
    console::LigaOrigem(inicio, movimento, numeroNota);
    Label13.SetCaption("Nota Fiscal gerada em contingência !");
    TAcoesConsole::TEnvio envio;
    envio.imprimir = true;
    envio.resultado.retorno = nfe_->WebServices().Enviar().RetWS();
    TAcoesConsole::Exibe(*this, envio, cod);
    return;
  }

  const TAcoesConsole::TEnvio envio = TAcoesConsole::TransmiteERegistra(*this, inicio, false);
  TAcoesConsole::Exibe(*this, envio, cod);
}

void TForm_EnviarNotaEletronica::enviaNotadeContigencia(std::string& erro) {
  erro.clear();
  try {
    LerConfiguracao();
    const TLinhaNota inicio = nfce::LeNotaAtual();
    if (!inicio.EmContingencia() && !EnvioEmAberto(inicio)) {
      erro = "A nota " + inicio.numero + " não está em contingência nem à espera da resposta da "
                                         "SEFAZ.";
      return;
    }
    // Transmitted as it was issued (the console's Enviar on a row held in contingency).
    const int formaAntes = cfg.cbFormaEmissao;
    cfg.cbFormaEmissao = 0;
    Envia();
    cfg.cbFormaEmissao = formaAntes;
    common::CADNFE().nota.Close();
    common::CADNFE().nota.Open();
    const TLinhaNota agora = nfce::LeNotaAtual();
    if (!(agora.status == "F" && agora.protocolo != nfce::kContingencia))
      erro = lerronota.Caption().empty() ? "A nota não foi autorizada." : lerronota.Caption();
  } catch (const rtl::Exception& e) {
    erro = e.what();
  }
}

}  // namespace emission
