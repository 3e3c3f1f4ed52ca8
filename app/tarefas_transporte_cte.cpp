#include "app/tarefas_transporte.h"

#include <exception>
#include <string>
#include <vector>

#include "app/configura_nfe.h"
#include "app/envio_cte.h"
#include "app/tarefas_transporte_internal.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/settings.h"
#include "common/sql.h"
#include "emission/envio_nota.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/webservices/cte_web_services.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace monitor {

namespace {

// The kind of measure the layout requires beside each quantity; no column holds it.
std::string TipoMedida(dfe::TUnidMed unidade) {
  switch (unidade) {
    case dfe::uM3: return "VOLUME";
    case dfe::uKG:
    case dfe::uTON: return "PESO BRUTO";
    case dfe::uUNIDADE: return "UNIDADES";
    case dfe::uLITROS: return "LITRAGEM";
    case dfe::uMMBTU: return "MMBTU";
  }
  return "QUANTIDADE";
}

// The sender's or the receiver's columns of the queue's selection (suffix "_remetente" or
// "_destinatario"). The layout requires the whole address: the number, district and
// municipality code of the client's own row too.
void LeParticipanteCTe(const db::TQuery& q, const std::string& sufixo, std::string& cnpjcpf,
                       std::string& nome, cte::TEndereco& endereco) {
  cnpjcpf = rtl::OnlyNumber(q.FieldByName("cnpj" + sufixo).AsString());
  nome = q.FieldByName("razao" + sufixo).AsString();
  endereco.xLgr = q.FieldByName("endereco" + sufixo).AsString();
  endereco.xMun = q.FieldByName("cidade" + sufixo).AsString();
  endereco.UF = q.FieldByName("uf" + sufixo).AsString();
  endereco.nro = q.FieldByName("numero" + sufixo).AsString();
  endereco.xBairro = q.FieldByName("bairro" + sufixo).AsString();
  endereco.cMun = transporte::Inteiro(q.FieldByName("cmun" + sufixo), 0);
}

}  // namespace

using transporte::Ambiente;
using transporte::Comando;
using transporte::Converte;
using transporte::Inteiro;
using transporte::kEmpresa;
using transporte::Seleciona;

// --- CT-e ------------------------------------------------------------------------------------

void TTarefasTransporte::ConfiguraCTe() {
  const std::unique_ptr<rtl::TMemIniFile> arquivo = AbreIniMonitor(PastaPrograma + "ERP.INI");
  const rtl::TMemIniFile& ini = *arquivo;
  cte::TConfiguracoesCTe& c = cte_->Configuracoes();
  c.WebServices().SetSSLType(Ordinal(ini, "WebService", "SSLType", dfe::LT_all, dfe::LT_SSHv2));
  c.Geral().SetSSLLib(Ordinal(ini, "Certificado", "SSLLib", dfe::libOpenSSL, dfe::libCustom));
  c.Geral().SetSSLCryptLib(Ordinal(ini, "Certificado", "CryptLib", dfe::cryOpenSSL, dfe::cryCNGCrypt));
  c.Geral().SetSSLHttpLib(Ordinal(ini, "Certificado", "HttpLib", dfe::httpWinHttp, dfe::httpIndy));
  c.Geral().SetSSLXmlSignLib(Ordinal(ini, "Certificado", "XmlSignLib", dfe::xsLibXml2, dfe::xsLibXml2));
  CarregaCertificado(c.Certificados(), NotaEmpresa());
  c.Geral().SetFormaEmissao(dfe::teNormal);
  c.Geral().SetVersaoDF(cte::ve400);
  c.Geral().SetSalvar(true);
  c.Geral().SetExibirErroSchema(ini.ReadBool("Geral", "ExibirErroSchema", true));
  if (!empresa_->Active()) empresa_->Open();
  c.WebServices().SetUF(empresa_->FieldByName("uf").AsString());
  c.WebServices().SetAmbiente(Ambiente(ini));
  c.WebServices().SetVisualizar(false);
  c.WebServices().SetSalvar(ini.ReadBool("WebService", "SalvarSOAP", false));
  c.WebServices().SetTimeOut(5000);
  c.WebServices().SetAjustaAguardaConsultaRet(ini.ReadBool("WebService", "AjustarAut", false));
  c.Arquivos().SetPathSalvar(ini.ReadString("Geral", "PathSalvar", "") + "/CTe/");
  c.Arquivos().SetPathSchemas(PastaPrograma + "Schemas/CTe/");
  c.Arquivos().SetSalvarEvento(true);
  c.Arquivos().SetSepararPorCNPJ(ini.ReadBool("Arquivos", "SepararPorCNPJ", false));
  c.Arquivos().SetSepararPorMes(ini.ReadBool("Arquivos", "PastaMensal", false));
  cte_->SSL().SetArquivoCA(common::Settings().ArquivoCASefaz());
  if (AposConfigurarCTe) AposConfigurarCTe(*cte_);
}

void TTarefasTransporte::CarregaDocumentosCTe(int codigo) {
  const auto q = Comando("SELECT * FROM cte_documentos WHERE codigo_cte = :codigo_cte ORDER BY codigo");
  q->ParamByName("codigo_cte").SetAsInteger(codigo);
  q->Open();
  cte::TInfDoc& docs = cte_->Conhecimentos().Items(0).CTe().infCTeNorm.infDoc;
  for (q->First(); !q->Eof(); q->Next()) {
    if (q->FieldByName("tipo_documento").AsString() == "NFE") {
      docs.infNFe.New().chave = q->FieldByName("chave_acesso").AsString();
      continue;
    }
    cte::TInfOutrosCollectionItem& o = docs.infOutros.New();
    const std::string tipo = q->FieldByName("tipo_outros").AsString();
    o.tpDoc = Converte(cte::StrToTpDocumento,
                       tipo == "DECLARACAO" ? "00" : tipo == "DUTOVIARIO" ? "10" : "99",
                       "tipo_outros");
    o.descOutros = q->FieldByName("descricao").AsString();
    o.nDoc = q->FieldByName("numero_documento").AsString();
    if (!q->FieldByName("data_emissao").IsNull()) o.dEmi = q->FieldByName("data_emissao").AsDateTime();
    o.vDocFisc = q->FieldByName("valor").AsCurrency();
    if (!q->FieldByName("data_prevista").IsNull())
      o.dPrev = q->FieldByName("data_prevista").AsDateTime();
  }
}


// --- The send road ---------------------------------------------------------------------------

namespace {

using emission::kEnvioCTe;

constexpr int kTentativasCTe = 3;

void ExecutaCTe(const std::string& sql, const common::TParametrosSQL& p) {
  common::ExecutaSQL(sql, "E", p);
}

// The journal's columns of a row, read again once it is claimed.
struct TLinhaCTe {
  int codigo = 0;
  std::string status, chave, xml, protocolo, protocoloCancelamento;
  int tentativas = 0;
  bool pendente = false;
  // Sent before without a recorded answer: the mark, or a key the open row holds.
  bool Emitida() const { return pendente || !chave.empty(); }
};

TLinhaCTe LeLinhaCTe(int codigo) {
  const auto q = transporte::Comando(
      "SELECT status, tentativas_envio, chave_cte, xml_enviado, envio_pendente, protocolo,"
      " protocolo_cancelamento FROM cte_emissao WHERE codigo = :codigo");
  q->ParamByName("codigo").SetAsInteger(codigo);
  q->Open();
  TLinhaCTe l;
  l.codigo = codigo;
  if (q->IsEmpty()) return l;
  l.status = rtl::Trim(q->FieldByName("status").AsString());
  l.tentativas = q->FieldByName("tentativas_envio").AsInteger();
  l.chave = rtl::Trim(q->FieldByName("chave_cte").AsString());
  l.xml = q->FieldByName("xml_enviado").AsString();
  l.pendente = rtl::Trim(q->FieldByName("envio_pendente").AsString()) == "S";
  l.protocolo = rtl::Trim(q->FieldByName("protocolo").AsString());
  l.protocoloCancelamento = rtl::Trim(q->FieldByName("protocolo_cancelamento").AsString());
  return l;
}

// --- The row's writes. Each raises EErroSQL when refused; the row then keeps the last one
// committed.

// The answer's write: the key and the bytes are the row's already, written ahead.
void GravaAutorizadoCTe(int codigo, const std::string& protocolo, const std::string& retorno,
                        const std::string& motivo, const std::string& protocoloCancelamento = "") {
  common::TParametrosSQL p = {
      {"protocolo", protocolo}, {"xml_retorno", retorno}, {"motivo", motivo}, {"codigo", codigo}};
  if (!protocoloCancelamento.empty()) p.emplace_back("cancelamento", protocoloCancelamento);
  ExecutaCTe(std::string("UPDATE cte_emissao SET status = 'E', protocolo = :protocolo,"
                         " xml_retorno = :xml_retorno, data_envio = NOW(), motivo = :motivo,"
                         " tentativas_envio = tentativas_envio + 1, envio_pendente = 'N'") +
                 (protocoloCancelamento.empty()
                      ? ""
                      : ", protocolo_cancelamento = :cancelamento, data_cancelamento = NOW()") +
                 " WHERE codigo = :codigo",
             p);
}

// Out of the queue ("X"), with what the row holds kept.
void GravaRecusaCTe(int codigo, const std::string& motivo) {
  ExecutaCTe("UPDATE cte_emissao SET status = 'X', motivo = :motivo,"
             " tentativas_envio = tentativas_envio + 1, envio_pendente = 'N' WHERE codigo = :codigo",
             {{"motivo", motivo}, {"codigo", codigo}});
}

// The attempt counter: the row stays as it is.
void ContaTentativaCTe(int codigo, const std::string& motivo) {
  ExecutaCTe("UPDATE cte_emissao SET motivo = :motivo, tentativas_envio = tentativas_envio + 1"
             " WHERE codigo = :codigo",
             {{"motivo", motivo}, {"codigo", codigo}});
}

void GravaMotivoCTe(int codigo, const std::string& motivo) {
  ExecutaCTe("UPDATE cte_emissao SET motivo = :motivo WHERE codigo = :codigo",
             {{"motivo", motivo}, {"codigo", codigo}});
}

void GravaCancelamentoCTe(int codigo, const std::string& protocolo) {
  ExecutaCTe("UPDATE cte_emissao SET data_cancelamento = NOW(), protocolo_cancelamento = :protocolo,"
             " motivo = CONCAT(COALESCE(motivo, ''), ' | Cancelado com sucesso') WHERE codigo = :codigo",
             {{"protocolo", protocolo}, {"codigo", codigo}});
}

// --- The query by key.

struct TConsultaCTe {
  bool respondeu = false;  // false: nothing usable came back (`erro` says why)
  int cStat = 0;
  std::string xMotivo, protocolo, digVal, retorno, erro;
  // The cancellation the authority holds: its protocol, code and reason ("" when none).
  std::string protocoloCancelamento, motivoCancelamento;
  int cStatCancelamento = 0;
};

TConsultaCTe ConsultaChaveCTe(cte::TRUViCTe& componente, const std::string& chave) {
  TConsultaCTe r;
  cte::TCTeConsulta& s = componente.WebServices().Consulta();
  // A key refused before the request leaves the last answer's code in place otherwise.
  s.Clear();
  try {
    componente.Consultar(chave);
  } catch (const rtl::Exception& e) {
    if (s.cStat == 0) {
      r.erro = e.Message;
      return r;
    }
  }
  r.respondeu = true;
  r.cStat = s.cStat;
  r.xMotivo = s.XMotivo;
  r.protocolo = s.protCTe.nProt;
  r.digVal = s.protCTe.digVal;
  r.retorno = s.RetornoWS();
  for (int i = 0; i < s.procEventoCTe().Count(); ++i) {
    const cte::TRetInfEventoCollection& itens = s.procEventoCTe().Items(i).RetEventoCTe.retEvento;
    for (int j = 0; j < itens.Count(); ++j) {
      const cte::TRetInfEvento& ret = itens.Items(j).RetInfEvento;
      if (ret.tpEvento != dfe::teCancelamento || !EventoCTeRegistrado(ret.cStat)) continue;
      r.protocoloCancelamento = ret.nProt;
      r.cStatCancelamento = ret.cStat;
      r.motivoCancelamento = ret.xMotivo;
    }
  }
  if (r.protocoloCancelamento.empty() && cte::TRUViCTe::cStatCancelado(r.cStat)) {
    r.protocoloCancelamento = s.retCancCTe.cStat > 0 ? s.retCancCTe.nProt : s.Protocolo;
    r.cStatCancelamento = r.cStat;
    r.motivoCancelamento = r.xMotivo;
  }
  return r;
}

// The "Id" of the infEvento of a signed event.
std::string IdEventoCTe(const std::string& mensagem) {
  const size_t inf = mensagem.find("<infEvento");
  const size_t id = inf == std::string::npos ? inf : mensagem.find(" Id=\"", inf);
  if (id == std::string::npos) return "";
  const size_t de = id + 5;
  return mensagem.substr(de, mensagem.find('"', de) - de);
}

// One row's send, from the moment it is claimed and read again to its outcome's write.
class TEnvioCTe {
public:
  TEnvioCTe(TForm_TelaQuorvantix& form, cte::TRUViCTe& componente, const TLinhaCTe& linha)
      : form_(form),
        cte_(componente),
        linha_(linha),
        escrita_(componente, {"TCTeRecepcao"}, [this](const std::string&, const std::string&) {
          // The signed CT-e itself, not the packed message that carries it; a stored one
          // as the row keeps it.
          const cte::Conhecimento& c = cte_.Conhecimentos().Items(0);
          emission::GravaEnvioPendente(kEnvioCTe, linha_.codigo, c.NumID(),
                                       armazenado_ ? linha_.xml : c.XMLAssinadoAtual());
        }) {}

  // Whether the CT-e may be at the authority: sent before, or written ahead now.
  bool Enviado() const { return linha_.Emitida() || escrita_.Gravada(); }

  // Sends the CT-e the component holds (built now, or `armazenado`: loaded from the row)
  // and records the answer. A failure with no answer raises; nothing is recorded then.
  void Transmite(bool armazenado) {
    armazenado_ = armazenado;
    const cte::TCTeRecepcao& envio = cte_.WebServices().Enviar();
    const cte::Conhecimento& c = cte_.Conhecimentos().Items(0);
    try {
      // A stored CT-e goes as it was signed: the component's Enviar would sign it again.
      if (armazenado)
        cte_.WebServices().Envia(0, true);
      else
        cte_.Enviar(0, false, false);
    } catch (const rtl::Exception&) {
      // A refusal raises too: the answer, when one came, tells the authority's code.
      if (!escrita_.Gravada() || (c.cStat() == 0 && envio.cStat == 0)) throw;
    }
    // The CT-e's own protocol holds the answer of a synchronous send; the batch's code
    // only says whether it was received.
    const int cStat = c.cStat() != 0 ? c.cStat() : envio.cStat;
    const std::string motivo = c.cStat() != 0 ? c.Msg() : envio.xMotivo;
    const std::string chave = c.NumID();
    const int codigo = linha_.codigo;
    switch (ClassificaRetornoCTe(cStat)) {
      case TRetornoCTe::Autorizado:
        GravaAutorizadoCTe(codigo, c.CTe().procCTe.nProt, envio.RetornoWS(),
                           "CT-e autorizado com sucesso");
        Log(rtl::Format("CT-e %d autorizado - Chave: %s", {codigo, chave}));
        break;
      case TRetornoCTe::EmProcessamento:
        GravaMotivoCTe(codigo, rtl::Format("Em processamento %d: %s", {cStat, motivo}));
        Log(rtl::Format("CT-e %d em processamento - Chave: %s", {codigo, chave}));
        break;
      case TRetornoCTe::Duplicidade: {
        // The authority holds a CT-e under this key: what it is, the query says (and the
        // query empties the component's list).
        const std::string digest = c.CTe().signature.DigestValue;
        Registra(ConsultaChaveCTe(cte_, chave), chave, true, digest, false);
        break;
      }
      case TRetornoCTe::DuplicidadeChave:
        Recusa(rtl::Format("Erro %d: %s", {cStat, motivo}) + " - o CT-e mantém a chave " + chave +
               " e não é gerado de novo sob outra chave.");
        break;
      case TRetornoCTe::Denegado:
      case TRetornoCTe::Cancelado:
        Recusa(rtl::Format("Erro %d: %s", {cStat, motivo}));
        break;
      case TRetornoCTe::SemResposta:
        SemResposta("nenhum código na resposta");
        break;
      case TRetornoCTe::NaoConsta:
      case TRetornoCTe::Rejeitado:
        // A refusal of the CT-e itself: the authority holds nothing under its key, and the
        // row gets back what it held before the write-ahead.
        db::EmTransacao(common::Cad().erp, [&] {
          emission::DesfazEnvioPendente(kEnvioCTe, codigo, linha_.chave, linha_.xml);
          GravaRecusaCTe(codigo, rtl::Format("Erro %d: %s", {cStat, motivo}));
        });
        Log(rtl::Format("Erro CT-e %d: %s", {codigo, motivo}));
        break;
    }
  }

  // A CT-e sent before: its stored bytes are checked, the authority is asked about its key,
  // and the answer recorded; a CT-e it does not know goes again as it was stored.
  void Recupera() {
    const bool semDocumento = rtl::Trim(linha_.xml).empty();
    std::string digest;
    if (!semDocumento) {
      std::string motivo;
      if (!CarregaArmazenado(motivo)) {
        Para(TextoXMLInvalidoCTe(linha_.codigo, motivo));
        return;
      }
      digest = cte_.Conhecimentos().Items(0).CTe().signature.DigestValue;
    }
    if (Registra(ConsultaChaveCTe(cte_, linha_.chave), linha_.chave, !semDocumento, digest,
                 !semDocumento)) {
      // The query emptied the component's list.
      std::string motivo;
      if (!CarregaArmazenado(motivo)) {
        Para(TextoXMLInvalidoCTe(linha_.codigo, motivo));
        return;
      }
      Transmite(true);
    }
  }

  // What is left of a failure: a CT-e that may have gone out waits for the query, one never
  // sent leaves the queue.
  void Falha(const std::string& causa) {
    if (Enviado()) {
      SemResposta(causa);
      return;
    }
    GravaRecusaCTe(linha_.codigo, "Exceção: " + causa);
    Log(rtl::Format("Exceção CT-e %d: %s", {linha_.codigo, causa}));
  }

private:
  void Log(const std::string& texto) { form_.Log(texto); }

  void Recusa(const std::string& motivo) {
    GravaRecusaCTe(linha_.codigo, motivo);
    Log(rtl::Format("Erro CT-e %d: %s", {linha_.codigo, motivo}));
  }

  // The row stops where it is for this tick, one attempt counted.
  void Para(const std::string& motivo) {
    ContaTentativaCTe(linha_.codigo, motivo);
    Log(rtl::Format("Erro CT-e %d: %s", {linha_.codigo, motivo}));
  }

  void SemResposta(const std::string& causa) {
    ContaTentativaCTe(linha_.codigo, "Enviado sem resposta da SEFAZ: " + causa);
    Log(rtl::Format("Exceção CT-e %d: %s", {linha_.codigo, causa}));
  }

  // The row's stored CT-e as the component's only one, exactly as it was signed; false,
  // with why, for a text that does not give that.
  bool CarregaArmazenado(std::string& motivo) {
    cte::TConhecimentos& lista = cte_.Conhecimentos();
    lista.Clear();
    try {
      if (!lista.LoadFromString(linha_.xml)) motivo = "nenhum CT-e completo no texto guardado";
    } catch (const rtl::Exception& e) {
      motivo = e.Message;
    }
    if (motivo.empty() && lista.Count() != 1)
      motivo = std::to_string(lista.Count()) + " CT-e no texto guardado";
    else if (motivo.empty() && lista.Items(0).XMLAssinadoAtual().empty())
      motivo = "o CT-e guardado não está assinado";
    else if (motivo.empty() && lista.Items(0).NumID() != linha_.chave)
      motivo = "o CT-e guardado tem a chave " + lista.Items(0).NumID() + ", não " + linha_.chave;
    if (motivo.empty()) return true;
    lista.Clear();
    return false;
  }

  // Records what the query says of the CT-e sent under `chave`, whose document the row
  // keeps (`comDocumento`) with that digest. True when the authority does not know the key
  // and the stored bytes may go again (`reenvia`).
  bool Registra(const TConsultaCTe& c, const std::string& chave, bool comDocumento,
                const std::string& digest, bool reenvia) {
    const int codigo = linha_.codigo;
    if (!c.respondeu) {
      ContaTentativaCTe(codigo, "Sem resposta da consulta: " + c.erro);
      Log(rtl::Format("Erro consulta CT-e %s: %s", {chave, c.erro}));
      return false;
    }
    const TRetornoCTe retorno = ClassificaRetornoCTe(c.cStat);
    switch (retorno) {
      case TRetornoCTe::Autorizado:
      case TRetornoCTe::Cancelado: {
        const bool cancelado = retorno == TRetornoCTe::Cancelado;
        if (!comDocumento) {
          // What the authority holds of the key is recorded; the document itself must come
          // back from where it was kept.
          const std::string motivo = TextoXMLAusenteCTe(
              codigo, std::string(cancelado ? "cancelado" : "autorizado") +
                          " na SEFAZ, protocolo " + c.protocolo);
          GravaAutorizadoCTe(codigo, c.protocolo, c.retorno, motivo,
                             cancelado ? c.protocoloCancelamento : "");
          Log(rtl::Format("Erro CT-e %d: %s", {codigo, motivo}));
          return false;
        }
        if (c.digVal != digest) {
          Para("XML diferente do autorizado: a SEFAZ autorizou a chave " + chave + " (protocolo " +
               c.protocolo + ") com outro conteúdo; o resumo " + c.digVal +
               " não confere com o do XML armazenado, e o CT-e não foi gravado como autorizado.");
          return false;
        }
        GravaAutorizadoCTe(codigo, c.protocolo, c.retorno,
                           cancelado ? "CT-e cancelado na SEFAZ: " + c.xMotivo
                                     : std::string("CT-e autorizado com sucesso"),
                           cancelado ? c.protocoloCancelamento : "");
        Log(rtl::Format(cancelado ? "CT-e %d cancelado na SEFAZ - Chave: %s"
                                  : "CT-e %d autorizado - Chave: %s",
                        {codigo, chave}));
        return false;
      }
      case TRetornoCTe::EmProcessamento:
        GravaMotivoCTe(codigo, rtl::Format("Em processamento %d: %s", {c.cStat, c.xMotivo}));
        Log(rtl::Format("CT-e %d em processamento - Chave: %s", {codigo, chave}));
        return false;
      case TRetornoCTe::NaoConsta:
        if (reenvia) return true;
        Para(!comDocumento
                 ? TextoXMLAusenteCTe(codigo, "a SEFAZ não conhece a chave " + chave +
                                                  ", e o CT-e não é gerado de novo sob outra chave")
                 : rtl::Format("Status %d: %s", {c.cStat, c.xMotivo}));
        return false;
      case TRetornoCTe::SemResposta:
        Para("Sem resposta da consulta: nenhum código na resposta");
        return false;
      case TRetornoCTe::Duplicidade:
      case TRetornoCTe::DuplicidadeChave:
      case TRetornoCTe::Denegado:
      case TRetornoCTe::Rejeitado:
        Recusa(rtl::Format("Erro %d: %s", {c.cStat, c.xMotivo}));
        return false;
    }
    return false;
  }

  TForm_TelaQuorvantix& form_;
  cte::TRUViCTe& cte_;
  const TLinhaCTe& linha_;
  bool armazenado_ = false;
  emission::TEscritaAntecipada escrita_;
};

// The cancellation's pending events of a row, settled by what the query found: true when
// the authority registered the cancellation (recorded now); false when it holds none (the
// events settled as the query said, so that the cancellation goes anew).
bool LiquidaCancelamentoCTe(TForm_TelaQuorvantix& form, int codigo, const TConsultaCTe& c,
                            const std::vector<emission::TEventoPendente>& pendentes) {
  if (c.protocoloCancelamento.empty()) {
    for (const emission::TEventoPendente& p : pendentes)
      emission::ResolveEvento(kEnvioCTe, p.evento.idEvento, c.cStat, c.xMotivo, "", c.retorno);
    return false;
  }
  db::EmTransacao(common::Cad().erp, [&] {
    GravaCancelamentoCTe(codigo, c.protocoloCancelamento);
    for (const emission::TEventoPendente& p : pendentes)
      emission::ResolveEvento(kEnvioCTe, p.evento.idEvento, c.cStatCancelamento, c.motivoCancelamento,
                              c.protocoloCancelamento, c.retorno);
  });
  form.Log(rtl::Format("CT-e %d cancelado com sucesso", {codigo}));
  return true;
}

}  // namespace

void TTarefasTransporte::EnviaFilaCTe(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(
      std::string(
          "SELECT e.*, r.razao AS razao_remetente, COALESCE(NULLIF(r.cnpj, ''), r.cpf) AS "
          "cnpj_remetente, r.endereco AS endereco_remetente, cr.nome AS cidade_remetente, "
          "cr.uf AS uf_remetente, r.numero AS numero_remetente, br.nome AS bairro_remetente, "
          "cr.sigla AS cmun_remetente, d.razao AS razao_destinatario, "
          "COALESCE(NULLIF(d.cnpj, ''), d.cpf) AS cnpj_destinatario, d.endereco AS "
          "endereco_destinatario, cd.nome AS cidade_destinatario, cd.uf AS uf_destinatario, "
          "d.numero AS numero_destinatario, bd.nome AS bairro_destinatario, cd.sigla AS "
          "cmun_destinatario "
          "FROM cte_emissao e "
          "LEFT JOIN cliente r ON r.codigo = e.remetente LEFT JOIN cidade cr ON cr.codigo = r.cidade "
          "LEFT JOIN bairro br ON br.codigo = r.bairro "
          "LEFT JOIN cliente d ON d.codigo = e.destinatario LEFT JOIN cidade cd ON cd.codigo = d.cidade "
          "LEFT JOIN bairro bd ON bd.codigo = d.bairro "
          "WHERE e.status = 'A' AND (CASE WHEN :empresa = 0 THEN TRUE ELSE e.empresa = :empresa END) "
          "AND e.tentativas_envio < ") + std::to_string(kTentativasCTe) + " ORDER BY e.codigo LIMIT 5",
      empresa);
  if (q->IsEmpty()) return;
  Log(form, "Encontrados " + std::to_string(q->RecordCount()) + " CT-e(s) para enviar.");
  ConfiguraCTe();
  for (q->First(); !q->Eof(); q->Next()) EnviaCTe(form, *q);
}

void TTarefasTransporte::EnviaCTe(TForm_TelaQuorvantix& form, const db::TQuery& q) {
  const int codigo = q.FieldByName("codigo").AsInteger();
  try {
    const emission::TReservaEnvio reserva(kEnvioCTe, codigo);
    if (!reserva.Obtida()) {
      Log(form, reserva.TextoEmUso("A CT-e " + std::to_string(codigo)));
      return;
    }
    // Settled, or out of attempts, since it was selected.
    const TLinhaCTe linha = LeLinhaCTe(codigo);
    if (linha.status != "A" || linha.tentativas >= kTentativasCTe) return;
    TEnvioCTe envio(form, *cte_, linha);
    try {
      if (linha.Emitida()) {
        envio.Recupera();
      } else {
        MontaCTe(q);
        envio.Transmite(false);
      }
    } catch (const db::EDatabaseError&) {
      throw;
    } catch (const common::EErroSQL&) {
      throw;
    } catch (const std::exception& e) {
      envio.Falha(e.what());
    }
  } catch (const rtl::Exception& e) {
    // The database refused or lost a write: the row keeps the last one committed, which the
    // next tick recovers from.
    Log(form, rtl::Format("Exceção CT-e %d: %s", {codigo, e.Message}));
  }
}

void TTarefasTransporte::MontaCTe(const db::TQuery& q) {
  const int codigo = q.FieldByName("codigo").AsInteger();
  cte_->Conhecimentos().Clear();
  cte::Conhecimento& conhecimento = cte_->Conhecimentos().Add();
  cte::TCTe& m = conhecimento.CTe();
  const db::TQuery& p = *empresa_;
  m.infCTe.versao = rtl::StrToFloatDef(q.FieldByName("versao_cte").AsString(), 4);
  m.ide.cUF = dfe::UFToCodigoUF(q.FieldByName("uf_inicio").AsString());
  m.ide.cCT = q.FieldByName("codigo_verificacao").AsInteger();
  m.ide.CFOP = q.FieldByName("cfop").AsInteger();
  m.ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
  m.ide.modelo = q.FieldByName("modelo").AsInteger();
  m.ide.serie = Inteiro(q.FieldByName("serie"), 1);
  m.ide.nCT = q.FieldByName("numero").AsInteger();
  m.ide.dhEmi = rtl::Now();
  m.ide.tpImp = dfe::tiRetrato;
  m.ide.tpEmis = dfe::teNormal;
  m.ide.tpAmb = cte_->Configuracoes().WebServices().Ambiente();
  m.ide.tpCTe = Converte(cte::StrToTpCTe, std::to_string(q.FieldByName("tipo").AsInteger()), "tipo");
  m.ide.procEmi = dfe::peAplicativoContribuinte;
  m.ide.modal = dfe::StrToModal(transporte::Codigo(q.FieldByName("modal").AsInteger(), 2));
  m.ide.tpServ = Converte(cte::StrToTpServico,
                          std::to_string(q.FieldByName("tipo_servico").AsInteger()), "tipo_servico");
  m.ide.cMunEnv = q.FieldByName("codigo_municipio_envio").AsInteger();
  m.ide.xMunEnv = q.FieldByName("nome_municipio_envio").AsString();
  m.ide.UFEnv = q.FieldByName("uf_envio").AsString();
  m.ide.cMunIni = q.FieldByName("codigo_municipio_inicial").AsInteger();
  m.ide.xMunIni = q.FieldByName("nome_municipio_inicial").AsString();
  m.ide.UFIni = q.FieldByName("uf_inicial").AsString();
  m.ide.cMunFim = q.FieldByName("codigo_municipio_final").AsInteger();
  m.ide.xMunFim = q.FieldByName("nome_municipio_final").AsString();
  m.ide.UFFim = q.FieldByName("uf_final").AsString();
  m.ide.forPag = q.FieldByName("forma_pagamento").AsInteger() == 1 ? cte::fpAPagar : cte::fpPago;
  m.ide.indGlobalizado =
      q.FieldByName("indicador_globalizado").AsInteger() == 1 ? dfe::tiSim : dfe::tiNao;
  const int tomador = q.FieldByName("tomador").AsInteger();
  m.ide.toma03.Toma = tomador >= 0 && tomador <= 4
                          ? Converte(cte::StrToTpTomador, std::to_string(tomador), "tomador")
                          : cte::tmRemetente;
  const int indIE = q.FieldByName("indicador_ie_tomador").AsInteger();
  m.ide.indIEToma = indIE == 2 ? dfe::inIsento : indIE == 9 ? dfe::inNaoContribuinte
                                                            : dfe::inContribuinte;
  m.ide.retira = cte::rtSim;

  m.emit.CNPJ = rtl::OnlyNumber(p.FieldByName("cnpj").AsString());
  m.emit.IE = rtl::OnlyNumber(p.FieldByName("insc_estadual").AsString());
  m.emit.xNome = p.FieldByName("razao").AsString();
  m.emit.xFant = p.FieldByName("fantasia").AsString();
  m.emit.enderEmit.xLgr = p.FieldByName("endereco").AsString();
  m.emit.enderEmit.nro = p.FieldByName("numero").AsString();
  m.emit.enderEmit.xBairro = p.FieldByName("bairro").AsString();
  m.emit.enderEmit.cMun = Inteiro(p.FieldByName("cidcod"), 0);
  m.emit.enderEmit.xMun = p.FieldByName("cidade").AsString();
  m.emit.enderEmit.UF = p.FieldByName("uf").AsString();
  m.emit.enderEmit.CEP = rtl::StrToIntDef(rtl::OnlyNumber(p.FieldByName("cep").AsString()), 0);
  const int regime = q.FieldByName("regime_tributario").AsInteger();
  m.emit.CRT = regime == 1 ? cte::crtSimplesNacional
               : regime == 2 ? cte::crtSimplesExcessoReceita : cte::crtRegimeNormal;

  LeParticipanteCTe(q, "_remetente", m.rem.CNPJCPF, m.rem.xNome, m.rem.enderReme);
  LeParticipanteCTe(q, "_destinatario", m.dest.CNPJCPF, m.dest.xNome, m.dest.enderDest);

  m.vPrest.vTPrest = q.FieldByName("valor_servico").AsCurrency();
  m.vPrest.vRec = q.FieldByName("valor_receber").AsCurrency();
  cte::TCompCollectionItem& comp = m.vPrest.Comp.New();
  comp.xNome = "FRETE PESO";
  comp.vComp = m.vPrest.vTPrest;

  cte::TInfCarga& carga = m.infCTeNorm.infCarga;
  carga.vCarga = q.FieldByName("valor_carga").AsCurrency();
  carga.proPred = q.FieldByName("produto_predominante").AsString();
  carga.xOutCat = q.FieldByName("outras_caracteristicas").AsString();
  carga.vCargaAverb = q.FieldByName("valor_averbado").AsCurrency();
  cte::TInfQCollectionItem& quantidade = carga.infQ.New();
  quantidade.cUnid = dfe::StrToUnidMed(transporte::Codigo(q.FieldByName("unidade_medida").AsInteger(), 2));
  quantidade.qCarga = q.FieldByName("quantidade_carga").AsCurrency();
  quantidade.tpMed = TipoMedida(quantidade.cUnid);
  CarregaDocumentosCTe(codigo);
  m.infCTeNorm.rodo.RNTRC = q.FieldByName("rntrc").AsString();

  const rtl::Currency base = q.FieldByName("base_calculo_icms").AsCurrency();
  const rtl::Currency aliquota = q.FieldByName("aliquota_icms").AsCurrency();
  const rtl::Currency valor = q.FieldByName("valor_icms").AsCurrency();
  if (m.emit.enderEmit.UF != m.rem.enderReme.UF) {
    m.imp.ICMS.SituTrib = dfe::cstICMSOutraUF;
    m.imp.ICMS.ICMSOutraUF.CST = dfe::cstICMSOutraUF;
    m.imp.ICMS.ICMSOutraUF.vBCOutraUF = base;
    m.imp.ICMS.ICMSOutraUF.pICMSOutraUF = aliquota;
    m.imp.ICMS.ICMSOutraUF.vICMSOutraUF = valor;
  } else {
    m.imp.ICMS.SituTrib = dfe::cst90;
    m.imp.ICMS.ICMS90.CST = dfe::cst90;
    m.imp.ICMS.ICMS90.vBC = base;
    m.imp.ICMS.ICMS90.pICMS = aliquota;
    m.imp.ICMS.ICMS90.vICMS = valor;
  }
  m.imp.infAdFisco = q.FieldByName("info_adicional_fisco").AsString();
  m.imp.vTotTrib = q.FieldByName("valor_total_tributos").AsCurrency();
  m.imp.vTotDFe = q.FieldByName("valor_total_dfe").AsFloat();

  cte::TIBSCBS& ibs = m.imp.IBSCBS;
  ibs.CST = dfe::StrToCSTIBSCBS(q.FieldByName("cst_ibs").AsString());
  ibs.cClassTrib = q.FieldByName("classe_tributaria").AsString();
  if (!q.FieldByName("indicador_doacao").IsNull())
    ibs.indDoacao = dfe::StrToIndicadorEx(q.FieldByName("indicador_doacao").AsString());
  ibs.gIBSCBS.vBC = q.FieldByName("ibs_uf_base_calculo").AsFloat();
  ibs.gIBSCBS.gIBSUF.pIBS = q.FieldByName("ibs_uf_aliquota").AsFloat();
  ibs.gIBSCBS.gIBSUF.gRed.pRedAliq = q.FieldByName("ibs_uf_reducao_aliquota").AsFloat();
  ibs.gIBSCBS.gIBSUF.gRed.pAliqEfet = q.FieldByName("ibs_uf_aliquota_efetiva").AsFloat();
  ibs.gIBSCBS.gIBSUF.vIBS = q.FieldByName("ibs_uf_valor").AsFloat();
  ibs.gIBSCBS.gIBSMun.pIBS = q.FieldByName("ibs_mun_aliquota").AsFloat();
  ibs.gIBSCBS.gIBSMun.gRed.pRedAliq = q.FieldByName("ibs_mun_reducao_aliquota").AsFloat();
  ibs.gIBSCBS.gIBSMun.gRed.pAliqEfet = q.FieldByName("ibs_mun_aliquota_efetiva").AsFloat();
  ibs.gIBSCBS.gIBSMun.vIBS = q.FieldByName("ibs_mun_valor").AsFloat();
  ibs.gIBSCBS.gCBS.pCBS = q.FieldByName("cbs_aliquota").AsFloat();
  ibs.gIBSCBS.gCBS.gRed.pRedAliq = q.FieldByName("cbs_reducao_aliquota").AsFloat();
  ibs.gIBSCBS.gCBS.gRed.pAliqEfet = q.FieldByName("cbs_aliquota_efetiva").AsFloat();
  ibs.gIBSCBS.gCBS.vCBS = q.FieldByName("cbs_valor").AsFloat();
  ibs.gIBSCBS.vIBS = q.FieldByName("ibs_total").AsFloat();

  m.infRespTec.CNPJ = RespTecCNPJ;
  m.infRespTec.xContato = RespTecContato;
  m.infRespTec.email = RespTecEmail;
  m.infRespTec.fone = RespTecFone;
}

void TTarefasTransporte::ConsultaFilaCTe(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM cte_emissao WHERE status = 'E' AND ") +
                               kEmpresa + " AND chave_cte IS NOT NULL ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) return;
  Log(form, "Consultando " + std::to_string(q->RecordCount()) + " CT-e(s).");
  ConfiguraCTe();
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string chave = q->FieldByName("chave_cte").AsString();
    try {
      cte_->Conhecimentos().Clear();
      cte_->Consultar(chave);
      const cte::TCTeConsulta& c = cte_->WebServices().Consulta();
      const auto u = Comando(
          "UPDATE cte_emissao SET xml_retorno = :xml_retorno, motivo = :motivo WHERE chave_cte = :chave");
      u->ParamByName("xml_retorno").SetAsString(c.RetornoWS());
      u->ParamByName("motivo").SetAsString(rtl::Format("Status %d: %s", {c.cStat, c.XMotivo}));
      u->ParamByName("chave").SetAsString(chave);
      u->ExecSQL();
      Log(form, rtl::Format("Consulta CT-e %s: %s", {chave, c.XMotivo}));
    } catch (const std::exception& e) {
      Log(form, rtl::Format("Erro consulta CT-e %s: %s", {chave, std::string(e.what())}));
    }
  }
}

void TTarefasTransporte::CancelaFilaCTe(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT codigo FROM cte_emissao WHERE status = 'C' AND ") +
                               kEmpresa +
                               " AND chave_cte IS NOT NULL AND protocolo_cancelamento IS NULL "
                               "ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) return;
  Log(form, "Cancelando " + std::to_string(q->RecordCount()) + " CT-e(s).");
  ConfiguraCTe();
  for (q->First(); !q->Eof(); q->Next()) {
    const int codigo = q->FieldByName("codigo").AsInteger();
    try {
      CancelaCTe(form, codigo);
    } catch (const std::exception& ex) {
      // An event that went out stays pending in the journal: the next tick asks about it.
      Log(form, rtl::Format("Exceção cancelamento CT-e %d: %s", {codigo, std::string(ex.what())}));
    }
  }
}

void TTarefasTransporte::CancelaCTe(TForm_TelaQuorvantix& form, int codigo) {
  const emission::TReservaEnvio reserva(kEnvioCTe, codigo);
  if (!reserva.Obtida()) {
    Log(form, reserva.TextoEmUso("A CT-e " + std::to_string(codigo) + " (cancelamento)"));
    return;
  }
  const TLinhaCTe linha = LeLinhaCTe(codigo);
  if (linha.status != "C" || linha.chave.empty() || !linha.protocoloCancelamento.empty()) return;

  // A cancellation that went out before without a recorded answer is asked about first.
  const std::vector<emission::TEventoPendente> pendentes =
      emission::EventosPendentes(kEnvioCTe, codigo);
  if (!pendentes.empty()) {
    const TConsultaCTe c = ConsultaChaveCTe(*cte_, linha.chave);
    if (!c.respondeu) {
      Log(form, rtl::Format("Erro consulta CT-e %s: %s", {linha.chave, c.erro}));
      return;
    }
    if (LiquidaCancelamentoCTe(form, codigo, c, pendentes)) return;
  }

  const auto justificativa =
      Comando("SELECT motivo_cancelamento FROM cte_emissao WHERE codigo = :codigo");
  justificativa->ParamByName("codigo").SetAsInteger(codigo);
  justificativa->Open();
  std::string xJust = rtl::Trim(justificativa->FieldByName("motivo_cancelamento").AsString());
  if (xJust.empty()) xJust = "Cancelamento solicitado pelo usuário";

  cte_->Conhecimentos().Clear();
  cte_->EventoCTe().Evento().Clear();
  cte::TInfEvento& e = cte_->EventoCTe().Evento().New().InfEvento;
  e.chCTe = linha.chave;
  e.CNPJ = rtl::OnlyNumber(empresa_->FieldByName("cnpj").AsString());
  e.dhEvento = rtl::Now();
  e.tpEvento = dfe::teCancelamento;
  e.nSeqEvento = 1;
  e.detEvento.nProt = linha.protocolo;
  e.detEvento.xJust = xJust;
  const cte::TCTeEnvEvento& servico = cte_->WebServices().EnvEvento();
  std::string idEvento;
  const emission::TEscritaAntecipada escrita(
      *cte_, {"TCTeEnvEvento"}, [&](const std::string&, const std::string& mensagem) {
        emission::TEventoEnviado enviado;
        enviado.chave = linha.chave;
        enviado.idEvento = IdEventoCTe(mensagem);
        enviado.tipo = e.TipoEvento();
        enviado.sequencia = e.nSeqEvento;
        enviado.xml = mensagem;
        emission::GravaEventoPendente(kEnvioCTe, codigo, enviado);
        idEvento = enviado.idEvento;
      });
  try {
    cte_->EnviarEvento(1);
  } catch (const rtl::Exception& ex) {
    // A refusal raises too; with nothing back the event waits in the journal.
    if (!escrita.Gravada()) throw;
    if (servico.cStat == 0) {
      Log(form, rtl::Format("Exceção cancelamento CT-e %d: %s", {codigo, ex.Message}));
      return;
    }
  }
  const cte::TRetInfEvento& r = cte_->EventoCTe().Evento().Items(0).RetInfEvento;
  const int cStat = r.cStat != 0 ? r.cStat : servico.cStat;
  const std::string motivo = r.cStat != 0 ? r.xMotivo : servico.xMotivo;
  if (EventoCTeRegistrado(cStat)) {
    db::EmTransacao(common::Cad().erp, [&] {
      GravaCancelamentoCTe(codigo, r.nProt);
      emission::ResolveEvento(kEnvioCTe, idEvento, cStat, motivo, r.nProt,
                              r.XML.empty() ? servico.RetornoWS() : r.XML);
    });
    Log(form, rtl::Format("CT-e %d cancelado com sucesso", {codigo}));
    return;
  }
  if (cStat == 631) {
    // The authority holds this event already: the query tells its protocol.
    const TConsultaCTe c = ConsultaChaveCTe(*cte_, linha.chave);
    if (!c.respondeu) {
      Log(form, rtl::Format("Erro consulta CT-e %s: %s", {linha.chave, c.erro}));
      return;
    }
    if (LiquidaCancelamentoCTe(form, codigo, c, emission::EventosPendentes(kEnvioCTe, codigo)))
      return;
  } else {
    emission::ResolveEvento(kEnvioCTe, idEvento, cStat, motivo, "", servico.RetornoWS());
  }
  Log(form, rtl::Format("Erro cancelamento CT-e %d: %s", {codigo, motivo}));
}

}  // namespace monitor
