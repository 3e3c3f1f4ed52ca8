// The NFS-e send road on the send journal (envio_nota.h): the claim, the query by DPS or RPS
// of a row that went out without a recorded answer, the write-ahead on the sending service,
// the classification of the answer and the rows each outcome writes; and the settlement of
// the row's pending cancellations. The table of outcomes is in acoes_nfse.h.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/sql.h"
#include "emission/acoes_nfse.h"
#include "emission/acoes_nfse_internal.h"
#include "emission/envio_nota.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/db/query.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

// --- The answer's classification ------------------------------------------------------------

TEnvioNFSe ClassificaEnvioNFSe(const TFatosEnvioNFSe& f) {
  if (!f.gravada) return TEnvioNFSe::NaoEnviada;
  if (f.retCod == kRetSucesso) return f.notaDevolvida ? TEnvioNFSe::Emitida : TEnvioNFSe::Recebida;
  const std::string& t = f.mensagem;
  if (t.find("Lote aguardando processamento") != std::string::npos) return TEnvioNFSe::Recebida;
  if (t.find("Time out") != std::string::npos ||
      rtl::UpperCase(t).find("TIMEOUT") != std::string::npos)
    return TEnvioNFSe::SemResposta;
  if (std::none_of(f.codigos.begin(), f.codigos.end(), nfsei::CodigoDaAutoridade))
    return TEnvioNFSe::SemResposta;
  const auto tem = [&](const char* c) {
    return std::find(f.codigos.begin(), f.codigos.end(), c) != f.codigos.end();
  };
  if (tem("E233") || t.find("Lote já processado") != std::string::npos)
    return TEnvioNFSe::LoteRepetido;
  if (tem("E0014") || tem("E10")) return TEnvioNFSe::Duplicidade;
  return TEnvioNFSe::Recusada;
}

namespace nfsei {

using nfse::TRUViNFSeX;

// --- Shared by the actions ------------------------------------------------------------------

TLinhaNFSe LeLinha(int codigo) {
  TLinhaNFSe l;
  l.codigo = codigo;
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select empresa, nota, serie, status, chave_nfe, nfe_xml, nfe_recibo, nfe_codstatus,\n"
      "  envio_pendente\n"
      "from nota where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(codigo);
  q.Open();
  if (q.IsEmpty()) throw rtl::Exception("Nota " + std::to_string(codigo) + " não encontrada.");
  l.empresa = q.FieldByName("empresa").AsInteger();
  l.numero = rtl::Trim(q.FieldByName("nota").AsString());
  l.serie = rtl::Trim(q.FieldByName("serie").AsString());
  l.status = rtl::Trim(q.FieldByName("status").AsString());
  l.chave = rtl::Trim(q.FieldByName("chave_nfe").AsString());
  l.xml = q.FieldByName("nfe_xml").AsString();
  l.recibo = rtl::Trim(q.FieldByName("nfe_recibo").AsString());
  l.codstatus = rtl::Trim(q.FieldByName("nfe_codstatus").AsString());
  l.pendente = rtl::Trim(q.FieldByName("envio_pendente").AsString()) == "S";
  return l;
}

bool TLinhaNFSe::LoteSemResposta() const {
  return !pendente && status == "A" && !recibo.empty() && codstatus == recibo &&
         rtl::StrToIntDef(numero, 0) != 0;
}

std::string Identificacao(const TLinhaNFSe& l) {
  return l.numero.empty() ? std::to_string(l.codigo) : l.numero;
}

std::vector<std::string> Codigos(const nfse::TNFSeWebserviceResponse& r) {
  std::vector<std::string> c;
  for (int i = 0; i < r.Erros.Count(); ++i) c.push_back(rtl::Trim(r.Erros.Items(i).Codigo));
  return c;
}

bool CodigoDaAutoridade(const std::string& codigo) {
  return !codigo.empty() && codigo[0] != 'X' && codigo != "E9999";
}

bool Respondeu(const nfse::TNFSeWebserviceResponse& r) {
  const std::vector<std::string> c = Codigos(r);
  return std::any_of(c.begin(), c.end(), CodigoDaAutoridade);
}

void EmEnvio(RespostaEnvioDFe& r, const TReservaEnvio& reserva, int codigo) {
  r.retCod = kRetFalha;
  r.retTitulo = "NOTA EM ENVIO!";
  r.retMsg = reserva.TextoEmUso("A nota de serviço " + std::to_string(codigo)) +
             ": ela não é tratada agora.";
}

std::string IdDoElemento(const std::string& xml, const std::string& elemento) {
  for (size_t p = xml.find(elemento); p != std::string::npos; p = xml.find(elemento, p + 1)) {
    if (p == 0 || (xml[p - 1] != '<' && xml[p - 1] != ':')) continue;
    const size_t fim = p + elemento.size();
    if (fim >= xml.size() || (xml[fim] != ' ' && xml[fim] != '>')) continue;
    const size_t tag = xml.find('>', fim);
    const size_t a = xml.find(" Id=\"", fim);
    if (a == std::string::npos || a > tag) return "";
    const size_t ini = a + 5;
    return xml.substr(ini, xml.find('"', ini) - ini);
  }
  return "";
}

std::string ChaveRps(const std::string& numero, const std::string& serie) {
  return numero + "-" + serie;
}

void SeparaChaveRps(const std::string& chave, std::string& numero, std::string& serie) {
  const size_t p = chave.find('-');
  numero = chave.substr(0, p);
  serie = p == std::string::npos ? "" : chave.substr(p + 1);
}

void ConsultaPorRps(TRUViNFSeX& nfse, const std::string& numeroRps, const std::string& serieRps,
                    const std::string& verificacao, const TLinhaNFSe& linha) {
  using namespace nfse;
  const TnfseProvedor p = nfse.Configuracoes().Geral().Provedor();
  std::string numero = numeroRps, serie = serieRps;
  if (p == proIPM) {
    numero = linha.numero;
    serie = linha.serie;
  }
  std::string tipo = "1";
  if (p == proSigep) tipo = "R1";
  else if (p == proAgili) tipo = "-2";
  if (p == proISSDSF || p == proSiat) serie = "99";
  nfse.ConsultarNFSePorRps(numero, serie, tipo,
                           p == proGiap || p == proGoverna ? verificacao : std::string());
}

std::string AtualizaConsultada(const std::string& numero, const std::string& rps,
                               rtl::TDateTime dataEmissao, int codigo, common::TParametrosSQL& p) {
  // Empty values keep what the row has: a query never blanks a recorded number or date.
  p = {{"numero", numero}, {"codigo", codigo}};
  std::string sql = "update nota set numero = :numero";
  if (rtl::StrToIntDef(rtl::Trim(rps), 0) != 0) {
    sql += ", nota = :nota";
    p.push_back({"nota", rps});
  }
  if (dataEmissao > 0) {
    sql += ", dataemissao = :dataemissao";
    p.push_back({"dataemissao", common::TValorSQL::Data(dataEmissao)});
  }
  return sql;
}

void GravaNFSeConsultada(const TNFSeConsultada& c) {
  common::TParametrosSQL p;
  std::string sql = AtualizaConsultada(c.numero, c.rps, c.dataEmissao, c.codigo, p);
  if (!c.verificacao.empty()) {
    sql += ", nfe_digval = :digval";
    p.push_back({"digval", c.verificacao});
  }
  p.push_back({"protocolo", c.verificacao});
  p.push_back({"chave", c.chave});
  p.push_back({"xml", c.xml});
  // The answer about the document written ahead is recorded: the journal's mark goes with it.
  common::ExecutaSQL(sql + ", status = 'F', nfe_protocolo = :protocolo, chave_nfe = :chave,"
                           " nfe_motivo = '', nfe_codstatus = '100', nfe_xml = :xml,"
                           " envio_pendente = 'N' where codigo = :codigo",
                     "E", p);
  GravaNumeroOrigens(c.numero, c.codigo);
}

// --- Recovery by the family's query ---------------------------------------------------------

namespace {

// The national environment's query by the DPS identifier, then the note by its key.
TRecuperacao RecuperaNacional(TComplementosNFSe& c, const TLinhaNFSe& l, RespostaEnvioDFe& r) {
  TRUViNFSeX& nfse = c.NFSeX();
  const nfse::TGeralConfNFSe& g = nfse.Configuracoes().Geral();
  nfse::TNotasFiscais& notas = nfse.NotasFiscais();
  const nfse::TWebServices& ws = nfse.WebService();
  // A row of the road before the journal holds only the number it went out with.
  const std::string id = !l.pendente ? nfse::TNFSeW_PadraoNacional::MontarIdDPS(
                                           g.CodigoMunicipio(), g.Emitente().CNPJ, "900", l.numero)
                                     : l.chave;
  notas.Clear();
  nfse.ConsultarDPSPorChave(id);
  r.retMsg = MontaRetornoNFSe(nfse, nfse::tmConsultarNFSePorRps, r.retCod, r.retTitulo,
                              c.xmlEnvio, c.xmlRetorno);
  const std::string chave = ws.ConsultaNFSeporRps.idNota;
  if (chave.empty()) {
    r.retCod = kRetFalha;
    return Respondeu(ws.ConsultaNFSeporRps) ? TRecuperacao::Desconhecida
                                            : TRecuperacao::SemResposta;
  }
  nfse.ConsultarNFSePorChave(chave);
  r.retMsg = MontaRetornoNFSe(nfse, nfse::tmConsultarNFSePorChave, r.retCod, r.retTitulo,
                              c.xmlEnvio, c.xmlRetorno);
  if (r.retCod != kRetSucesso || notas.Count() == 0 || ws.ConsultaNFSe.ArquivoRetorno.empty()) {
    r.retCod = kRetFalha;
    return TRecuperacao::SemResposta;
  }
  const nfse::TNFSe& n = notas.Items(notas.Count() - 1).NFSe();
  TNFSeConsultada gravar;
  gravar.codigo = l.codigo;
  gravar.numero = !n.infNFSe.nNFSe.empty() ? n.infNFSe.nNFSe : n.Numero;
  gravar.rps = l.numero;
  gravar.dataEmissao = n.DataEmissao;
  gravar.verificacao = !n.CodigoVerificacao.empty() ? n.CodigoVerificacao : chave;
  gravar.chave = chave;
  gravar.xml = ws.ConsultaNFSe.ArquivoRetorno;
  db::EmTransacao(common::Cad().erp, [&] { GravaNFSeConsultada(gravar); });
  return TRecuperacao::Emitida;
}

// The municipality's query by RPS.
TRecuperacao RecuperaMunicipio(TComplementosNFSe& c, const TLinhaNFSe& l, RespostaEnvioDFe& r,
                               const std::string& numeroRps, const std::string& serieRps) {
  TRUViNFSeX& nfse = c.NFSeX();
  nfse::TNotasFiscais& notas = nfse.NotasFiscais();
  const nfse::TWebServices& ws = nfse.WebService();
  notas.Clear();
  ConsultaPorRps(nfse, numeroRps, serieRps, "", l);
  r.retMsg = MontaRetornoNFSe(nfse, nfse::tmConsultarNFSePorRps, r.retCod, r.retTitulo,
                              c.xmlEnvio, c.xmlRetorno);
  if (r.retCod != kRetSucesso || notas.Count() == 0 ||
      notas.Items(notas.Count() - 1).XmlNfse().empty()) {
    r.retCod = kRetFalha;
    return Respondeu(ws.ConsultaNFSeporRps) ? TRecuperacao::Desconhecida
                                            : TRecuperacao::SemResposta;
  }
  nfse::TNotaFiscal& ultima = notas.Items(notas.Count() - 1);
  const nfse::TNFSe& n = ultima.NFSe();
  TNFSeConsultada gravar;
  gravar.codigo = l.codigo;
  gravar.numero = n.Numero;
  gravar.rps = numeroRps;
  gravar.dataEmissao = n.DataEmissao;
  gravar.verificacao = n.CodigoVerificacao;
  gravar.chave = n.ChaveAcesso;
  gravar.xml = ultima.XmlNfse();
  db::EmTransacao(common::Cad().erp, [&] { GravaNFSeConsultada(gravar); });
  return TRecuperacao::Emitida;
}

}  // namespace

TRecuperacao Recupera(TComplementosNFSe& c, const TLinhaNFSe& l, RespostaEnvioDFe& r) {
  if (PadraoNacional()) return RecuperaNacional(c, l, r);
  std::string numero, serie;
  if (l.pendente) {
    SeparaChaveRps(l.chave, numero, serie);
  } else {
    // The road before the journal kept no key: the RPS's series is the builder's.
    bool erroTotal = false;
    std::string aviso;
    if (!GeraRPS(c.NFSeX(), erroTotal, aviso) || c.NFSeX().NotasFiscais().Count() == 0) {
      r.retCod = kRetFalha;
      r.retTitulo = "FALHA AO GERAR NOTA!";
      r.retMsg = "Não foi possível carregar os dados para o envio!";
      return TRecuperacao::SemResposta;
    }
    const nfse::TNFSe& n = c.NFSeX().NotasFiscais().Items(0).NFSe();
    numero = n.IdentificacaoRps.Numero;
    serie = n.IdentificacaoRps.Serie;
  }
  return RecuperaMunicipio(c, l, r, numero, serie);
}

// --- Pending events ---------------------------------------------------------------------------

void GravaCancelamento(int codigo, rtl::TDateTime data, const std::string& protocolo,
                       const std::string& xml) {
  common::ExecutaSQL(
      "update nota set status = 'C', nfe_datacancelamento = :data, nfe_codstatus = '101',"
      " nfe_protocolocan = :protocolo, nfe_xml = :xml where codigo = :codigo",
      "E",
      {{"data", common::TValorSQL::DataHora(data > 0 ? data : rtl::Now())},
       {"protocolo", protocolo},
       {"xml", xml},
       {"codigo", codigo}});
  common::RegistraLog("NOTA", "C", "CANCELOU NOTA DE SERVICO CODIGO: " + std::to_string(codigo));
}

TEventos LiquidaEventos(TComplementosNFSe& c, const TLinhaNFSe& l, RespostaEnvioDFe& r) {
  const std::vector<TEventoPendente> pendentes = EventosPendentes(kEnvioNota, l.codigo);
  if (pendentes.empty()) return TEventos::Nenhum;
  TRUViNFSeX& nfse = c.NFSeX();
  const nfse::TWebServices& ws = nfse.WebService();
  nfse::TNotasFiscais& notas = nfse.NotasFiscais();
  TEventos resultado = TEventos::NaoConsta;
  for (const TEventoPendente& p : pendentes) {
    const TEventoEnviado& e = p.evento;
    bool registrado = false;
    rtl::TDateTime data = 0;
    std::string protocolo, retorno;
    const nfse::TNFSeWebserviceResponse* resposta = nullptr;
    if (PadraoNacional()) {
      nfse.ConsultarEvento(e.chave, nfse::teCancelamento, e.sequencia);
      r.retMsg = MontaRetornoNFSe(nfse, nfse::tmConsultarEvento, r.retCod, r.retTitulo,
                                  c.xmlEnvio, c.xmlRetorno);
      const nfse::TNFSeConsultarEventoResponse& ev = ws.ConsultarEvento;
      resposta = &ev;
      registrado = r.retCod == kRetSucesso && (ev.SucessoCanc || ev.Resumos.Count() > 0);
      data = ev.Data;
      protocolo = ev.idEvento;
      retorno = ev.ArquivoRetorno;
    } else {
      std::string numero, serie;
      SeparaChaveRps(e.chave, numero, serie);
      notas.Clear();
      ConsultaPorRps(nfse, numero, serie, "", l);
      r.retMsg = MontaRetornoNFSe(nfse, nfse::tmConsultarNFSePorRps, r.retCod, r.retTitulo,
                                  c.xmlEnvio, c.xmlRetorno);
      resposta = &ws.ConsultaNFSeporRps;
      if (r.retCod == kRetSucesso && notas.Count() > 0) {
        const nfse::TNFSe& n = notas.Items(notas.Count() - 1).NFSe();
        registrado = n.SituacaoNfse == nfse::snCancelado;
        data = n.NfseCancelamento.DataHora;
        protocolo = n.CodigoVerificacao;
        retorno = notas.Items(notas.Count() - 1).XmlNfse();
      }
    }
    const bool respondeu = registrado || r.retCod == kRetSucesso || Respondeu(*resposta);
    if (!respondeu) {
      if (r.retCod == kRetSucesso) r.retCod = kRetFalha;
      r.retTitulo = "CANCELAMENTO SEM RESPOSTA!";
      r.retMsg = "O cancelamento da nota de serviço " + Identificacao(l) +
                 " foi enviado sem resposta registrada e a consulta não respondeu: ele é "
                 "consultado de novo antes de outro envio.\r" + r.retMsg;
      return TEventos::SemResposta;
    }
    db::EmTransacao(common::Cad().erp, [&] {
      if (registrado) {
        GravaCancelamento(l.codigo, data, protocolo, l.xml);
        ResolveEvento(kEnvioNota, e.idEvento, 0, "Evento registrado", protocolo, retorno);
      } else {
        ResolveEvento(kEnvioNota, e.idEvento, 0, "Evento não consta na consulta", "", retorno);
      }
    });
    if (registrado) resultado = TEventos::Registrado;
  }
  if (resultado == TEventos::Registrado) {
    r.retCod = kRetSucesso;
    r.retMsg.clear();
    Aviso("Nota cancelada com sucesso!", r.retMsg);
  }
  return resultado;
}

std::string EventoNacionalEnviado(const std::string& corpo) {
  return rtl::GZipDecompress(
      rtl::DecodeBase64(rtl::TJson::Parse(corpo).GetString("pedidoRegistroEventoXmlGZipB64")));
}

// --- The send ---------------------------------------------------------------------------------

namespace {

// Puts the component's signing hook back however the send ends.
class TGuardaAntesDeAssinar {
public:
  explicit TGuardaAntesDeAssinar(TRUViNFSeX& nfse)
      : nfse_(nfse), anterior_(nfse.OnAntesDeAssinar()) {}
  ~TGuardaAntesDeAssinar() { nfse_.SetOnAntesDeAssinar(anterior_); }
  TGuardaAntesDeAssinar(const TGuardaAntesDeAssinar&) = delete;
  TGuardaAntesDeAssinar& operator=(const TGuardaAntesDeAssinar&) = delete;

private:
  TRUViNFSeX& nfse_;
  dfe::TDFeSSLAntesDeAssinar anterior_;
};

// The element signed in the DPS or RPS, by which the key and the stored document are matched.
std::string ElementoAssinado(bool nacional) {
  return nacional ? "infDPS" : "InfDeclaracaoPrestacaoServico";
}

// The stored document of a row sent before, as the component's only note: false with the
// reason when it does not parse, or is not the document of the row's key.
bool CarregaArmazenada(TRUViNFSeX& nfse, const TLinhaNFSe& l, bool nacional,
                       std::string& motivo) {
  if (rtl::Trim(l.xml).empty()) {
    motivo = "o documento enviado sob a chave " + l.chave + " não está na nota";
    return false;
  }
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(l.xml);
  } catch (const rtl::Exception& e) {
    motivo = e.what();
    return false;
  }
  nfse::TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  try {
    notas.LoadFromString(l.xml, false);
  } catch (const rtl::Exception& e) {
    motivo = e.what();
    notas.Clear();
    return false;
  }
  if (notas.Count() != 1) {
    motivo = std::to_string(notas.Count()) + " notas no texto guardado";
    notas.Clear();
    return false;
  }
  const nfse::TNFSe& n = notas.Items(0).NFSe();
  const std::string chave =
      nacional ? IdDoElemento(l.xml, ElementoAssinado(true))
               : ChaveRps(n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie);
  if (chave != l.chave) {
    motivo = "o documento guardado é o de " + (chave.empty() ? std::string("outra chave") : chave) +
             ", não o da chave " + l.chave;
    notas.Clear();
    return false;
  }
  db::TQuery& par = common::CADNFE().qparametros;
  par.Close();
  par.Open();
  notas.NumeroLote = std::to_string(std::max(1, Inteiro(par, "loteservico")));
  return true;
}

void XMLInvalido(RespostaEnvioDFe& r, const TLinhaNFSe& l, const std::string& motivo) {
  r.retCod = kRetFalha;
  r.retTitulo = "XML ARMAZENADO INVÁLIDO!";
  r.retMsg = "XML armazenado da nota de serviço " + Identificacao(l) + " inválido: " + motivo;
  common::RegistraLog("NOTA", "G", "NOTA CODIGO " + std::to_string(l.codigo) + " " +
                                       rtl::StringReplace(r.retMsg, "\"", "", rtl::rfReplaceAll));
}

// The marks of a lot that went out without a usable answer, or refused (`xmlRps` given):
// the lot and the RPS number consumed, the lot in nfe_recibo and nfe_codstatus. A pending
// row keeps the key and the signed document written ahead, with its mark, for the query of
// the next send; a refused one gets its write-ahead undone and the RPS in nfe_xml.
void GravaLote(const TLinhaNFSe& l, int empresa, const std::string& lote, const std::string& rps,
               bool recusada, const std::string& xmlRps = "", bool gravada = false) {
  db::EmTransacao(common::Cad().erp, [&] {
    if (recusada && gravada) DesfazEnvioPendente(kEnvioNota, l.codigo, l.chave, l.xml);
    common::ExecutaSQL(
        "update parametros set loteservico = loteservico + 1, numnota2 = :rps + 1"
        " where empresa = :empresa",
        "E", {{"rps", rtl::StrToIntDef(rps, 0)}, {"empresa", empresa}});
    common::TParametrosSQL p = {{"lote", lote}, {"nota", rps}, {"codigo", l.codigo}};
    if (recusada) p.push_back({"xml", xmlRps});
    common::ExecutaSQL(std::string("update nota set nfe_recibo = :lote, nfe_codstatus = :lote,"
                                   " nfe_protocolo = '', nota = :nota") +
                           (recusada ? ", nfe_xml = :xml" : "") + " where codigo = :codigo",
                       "E", p);
  });
}

}  // namespace

TFimEnvio Transmite(TForm_EnviarDFe& form, TComplementosNFSe& c, const TLinhaNFSe& l,
                    bool reenvio, RespostaEnvioDFe& r, bool& imprimir) {
  TRUViNFSeX& nfse = c.NFSeX();
  common::TCADNFE& m = common::CADNFE();
  const bool nacional = PadraoNacional();
  const int empresa = EmpresaAtual();
  nfse::TNotasFiscais& notas = nfse.NotasFiscais();
  const std::string lote = notas.NumeroLote;
  const std::string rps = notas.Items(0).NFSe().IdentificacaoRps.Numero;
  const std::string elemento = ElementoAssinado(nacional);

  const TGuardaAntesDeAssinar guarda(nfse);
  if (reenvio) {
    // The note goes again as it went out: where the component signs the rebuilt document of
    // the stored one's identifier, the stored signed bytes take its place.
    const std::string idGuardado = IdDoElemento(l.xml, elemento);
    const dfe::TDFeSSLAntesDeAssinar anterior = nfse.OnAntesDeAssinar();
    nfse.SetOnAntesDeAssinar([&, idGuardado, anterior](
                                 std::string& xml, const std::string& doc, const std::string& inf,
                                 const std::string& no, const std::string& ns,
                                 const std::string& id) {
      if (anterior) anterior(xml, doc, inf, no, ns, id);
      if (!idGuardado.empty() && inf == elemento && IdDoElemento(xml, elemento) == idGuardado)
        xml = l.xml;
    });
  }

  std::string falhaGravacao;
  std::vector<std::string> servicos = {nfse::MetodoDescricao(nfse::tmGerar)};
  if (!nacional) {
    servicos.push_back(nfse::MetodoDescricao(nfse::tmRecepcionar));
    servicos.push_back(nfse::MetodoDescricao(nfse::tmRecepcionarSincrono));
  }
  TEscritaAntecipada escrita(nfse, servicos, [&](const std::string&, const std::string&) {
    const nfse::TNotaFiscal& nota = notas.Items(0);
    const std::string& documento = nota.XmlRps;
    try {
      if (reenvio && documento != l.xml)
        throw rtl::Exception("XML armazenado da nota de serviço " + Identificacao(l) +
                             " não pôde ser enviado como foi guardado: o componente não o "
                             "reproduz byte a byte");
      const std::string chave =
          nacional ? IdDoElemento(documento, elemento)
                   : ChaveRps(nota.NFSe().IdentificacaoRps.Numero, nota.NFSe().IdentificacaoRps.Serie);
      if (chave.empty())
        throw rtl::Exception("O documento assinado da nota de serviço " + Identificacao(l) +
                             " não tem o identificador de " + elemento);
      GravaEnvioPendente(kEnvioNota, l.codigo, chave, documento, {{"nota", rps}});
    } catch (const rtl::Exception& e) {
      falhaGravacao = e.what();
      throw;
    }
  });

  const auto aguardar = [&c](int ms) { c.Aguarda(ms); };
  int metodo = -1;
  if (nacional) {
    nfse.Emitir(lote, nfse::meUnitario, imprimir);
    r.retMsg = MontaRetornoNFSe(nfse, nfse::tmGerar, r.retCod, r.retTitulo, c.xmlEnvio,
                                c.xmlRetorno, aguardar);
  } else {
    metodo = Inteiro(m.qparametros_nota, "metodo_envio");
    if (metodo >= 0 && metodo <= 2) {
      static const nfse::TmodoEnvio kModos[] = {nfse::meLoteSincrono, nfse::meLoteAssincrono,
                                                nfse::meAutomatico};
      nfse.Emitir(lote, kModos[metodo], imprimir);
      r.retMsg = MontaRetornoNFSe(nfse, nfse::tmRecepcionar, r.retCod, r.retTitulo, c.xmlEnvio,
                                  c.xmlRetorno, aguardar);
    }
  }

  const nfse::TGeralConfNFSe& g = nfse.Configuracoes().Geral();
  const nfse::TNFSeEmiteResponse& e = nfse.WebService().Emite;
  // proIPM 1.01 answers the issued note as the list's second.
  const int indice =
      g.Provedor() == nfse::proIPM && g.Versao() == nfse::ve101 && notas.Count() > 1 ? 1 : 0;
  TFatosEnvioNFSe fatos;
  fatos.gravada = escrita.Gravada();
  fatos.retCod = r.retCod;
  fatos.mensagem = r.retMsg;
  fatos.codigos = Codigos(e);
  fatos.notaDevolvida = !e.NumeroNota.empty() ||
                        (notas.Count() > indice && !notas.Items(indice).XmlNfse().empty());
  const std::string codigo = std::to_string(l.codigo);
  switch (ClassificaEnvioNFSe(fatos)) {
    case TEnvioNFSe::Emitida: {
      nfse::TNotaFiscal& emitida = notas.Items(indice);
      const nfse::TNFSe& n = emitida.NFSe();
      // The number the authority gave; the builder's RPS number stands in the note until a
      // reader replaces it.
      const std::string numero = !e.NumeroNota.empty() ? e.NumeroNota : n.Numero;
      const std::string chave =
          nacional ? (!e.Protocolo.empty() ? e.Protocolo : e.Link) : n.ChaveAcesso;
      const std::string xml = emitida.XmlNfse().empty() ? emitida.XmlRps : emitida.XmlNfse();
      db::EmTransacao(common::Cad().erp, [&] {
        common::ExecutaSQL(
            "update nota set status = 'F', numero = :numero, dataemissao = :dataemissao,"
            " nota = :nota, nfe_datarecibo = :data_recibo, nfe_codstatus = :codstatus,"
            " nfe_motivo = :motivo, nfe_protocolo = :protocolo, chave_nfe = :chave,"
            " nfe_digval = :digval, loterps = :loterps, nfe_xml = :xml, envio_pendente = 'N'"
            " where codigo = :codigo",
            "E",
            {{"numero", numero},
             {"dataemissao", common::TValorSQL::Data(notas.Items(0).NFSe().DataEmissao)},
             {"nota", rps},
             {"data_recibo", common::TValorSQL::DataHora(n.DataEmissao)},
             {"codstatus", "100"},
             {"motivo", ""},
             {"protocolo", e.Protocolo},
             {"chave", chave},
             {"digval", n.CodigoVerificacao.empty() ? e.CodigoVerificacao : n.CodigoVerificacao},
             {"loterps", rtl::StrToIntDef(lote, 0)},
             {"xml", xml},
             {"codigo", l.codigo}});
        common::ExecutaSQL(
            "update parametros set loteservico = loteservico + 1, numnota2 = numnota2 + 1"
            " where empresa = :empresa",
            "E", {{"empresa", empresa}});
        GravaNumeroOrigens(numero, l.codigo);
      });
      EnviaEmailNFSe(form, c);
      break;
    }
    case TEnvioNFSe::Duplicidade: {
      // The authority holds the document written ahead: its query says under which note.
      const TLinhaNFSe agora = LeLinha(l.codigo);
      const std::string resposta = r.retMsg;
      if (Recupera(c, agora, r) == TRecuperacao::Emitida) {
        EnviaEmailNFSe(form, c);
        break;
      }
      GravaLote(l, empresa, lote, rps, false);
      r.retCod = kRetFalha;
      r.retTitulo = "FALHA AO ENVIAR NOTA";
      r.retMsg = resposta + "\r" + r.retMsg;
      imprimir = false;
      break;
    }
    case TEnvioNFSe::Recebida:
    case TEnvioNFSe::SemResposta:
      r.retCod = kRetFalha;
      imprimir = false;
      GravaLote(l, empresa, lote, rps, false);
      notas.GerarNFSe();
      notas.Items(0).GravarXML(ArquivoNota(nfse), nfse.Configuracoes().Arquivos().PathSalvar(),
                               nfse::txmlNFSe);
      ui::Ui().ProcessMessages();
      break;
    case TEnvioNFSe::LoteRepetido:
      db::EmTransacao(common::Cad().erp, [&] {
        DesfazEnvioPendente(kEnvioNota, l.codigo, l.chave, l.xml);
        common::ExecutaSQL(
            "update parametros set loteservico = loteservico + 1 where empresa = :empresa", "E",
            {{"empresa", empresa}});
      });
      return TFimEnvio::NovoLote;
    case TEnvioNFSe::NaoEnviada:
      if (!falhaGravacao.empty()) {
        // The row could not take the document: nothing went out and nothing else is written.
        r.retCod = kRetFalha;
        r.retTitulo = "FALHA AO ENVIAR NOTA";
        r.retMsg = "A nota de serviço " + Identificacao(l) + " não foi enviada: " + falhaGravacao;
        imprimir = false;
        return TFimEnvio::Terminado;
      }
      [[fallthrough]];
    case TEnvioNFSe::Recusada: {
      notas.GerarNFSe();
      notas.Items(0).GravarXML(ArquivoNota(nfse), nfse.Configuracoes().Arquivos().PathSalvar(),
                               nfse::txmlNFSe);
      ui::Ui().ProcessMessages();
      GravaLote(l, empresa, lote, rps, true, notas.Items(0).XmlRps, fatos.gravada);
      throw rtl::Exception(r.retMsg);
    }
  }
  std::string obs = "NOTA CODIGO " + codigo + " " + r.retMsg;
  obs.erase(std::remove(obs.begin(), obs.end(), '"'), obs.end());
  common::RegistraLog("NOTA", "G", obs);
  return TFimEnvio::Terminado;
}

TFimEnvio UmEnvio(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r,
                  bool& imprimir) {
  TRUViNFSeX& nfse = c.NFSeX();
  r = RespostaEnvioDFe();
  if (!Configura(form, c, r, true)) return TFimEnvio::Terminado;
  const int codigo = CodigoNota();
  const TReservaEnvio reserva(codigo);
  if (!reserva.Obtida()) {
    EmEnvio(r, reserva, codigo);
    return TFimEnvio::Terminado;
  }
  // Read after the claim: the row may have been settled since it was selected.
  const TLinhaNFSe linha = LeLinha(codigo);
  if (linha.Encerrada()) {
    r.retCod = kRetFalha;
    r.retTitulo = "NOTA JÁ PROCESSADA!";
    r.retMsg = "A nota de serviço " + Identificacao(linha) + " já tem a situação \"" +
               linha.status + "\" e não é enviada de novo.";
    return TFimEnvio::Terminado;
  }
  const bool nacional = PadraoNacional();

  try {
    bool reenvio = false;
    if (linha.pendente || linha.LoteSemResposta()) {
      // Sent before without a recorded answer: the authority may hold it already.
      switch (Recupera(c, linha, r)) {
        case TRecuperacao::Emitida:
          EnviaEmailNFSe(form, c);
          common::RegistraLog("NOTA", "G", "NOTA CODIGO " + std::to_string(codigo) +
                                               " registrada pela consulta");
          return TFimEnvio::Terminado;
        case TRecuperacao::SemResposta:
          r.retCod = kRetFalha;
          r.retTitulo = "FALHA AO CONSULTAR NOTA";
          r.retMsg = "A nota de serviço " + Identificacao(linha) +
                     " foi enviada sem resposta registrada e a consulta não respondeu: ela é "
                     "consultada de novo antes de outro envio.\r" + r.retMsg;
          imprimir = false;
          return TFimEnvio::Terminado;
        case TRecuperacao::Desconhecida:
          r = RespostaEnvioDFe();
          reenvio = linha.pendente;
          break;
      }
    }
    if (reenvio) {
      std::string motivo;
      if (!CarregaArmazenada(nfse, linha, nacional, motivo)) {
        XMLInvalido(r, linha, motivo);
        imprimir = false;
        return TFimEnvio::Terminado;
      }
    } else {
      bool erroTotal = false;
      std::string aviso;
      const bool gerado = nacional ? GeraDPSPadraoNacional(nfse, erroTotal, aviso)
                                   : GeraRPS(nfse, erroTotal, aviso);
      if (!gerado) {
        r.retCod = kRetFalha;
        r.retTitulo = "FALHA AO GERAR NOTA!";
        r.retMsg = nacional ? "Não foi possível carregar os dados para o envio (Padrão Nacional)!"
                            : "Não foi possível carregar os dados para o envio!";
        if (!aviso.empty()) r.retMsg += "\r" + aviso;
        return TFimEnvio::Terminado;
      }
      if (erroTotal) {
        r.retMsg = aviso;
        return TFimEnvio::Terminado;
      }
    }
    return Transmite(form, c, linha, reenvio, r, imprimir);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    // What raised after the write-ahead leaves the row with its key, document and mark.
    r.retCod = kRetFalha;
    r.retTitulo = "FALHA AO ENVIAR NOTA";
    r.retMsg = e.what();
    imprimir = false;
  }
  return TFimEnvio::Terminado;
}

}  // namespace nfsei

}  // namespace emission
