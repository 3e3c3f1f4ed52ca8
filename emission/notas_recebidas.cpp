#include "emission/notas_recebidas.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "common/texto.h"
#include "emission/envio_nota.h"
#include "emission/eventos_nota.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/memo.h"
#include "platform/ui/view_models.h"

namespace emission {

namespace {

using common::ExecutaSQL;
using common::TValorSQL;

constexpr int kMaximoPorExecucao = 20;
constexpr int kPausaEvento = 2000;
constexpr int kPausaDownload = 3000;

void Pump(const TAmbienteNotasRecebidas& a) {
  if (a.ProcessaMensagens) a.ProcessaMensagens();
}
void Pausa(const TAmbienteNotasRecebidas& a, int ms) {
  if (a.Pausa) a.Pausa(ms);
}
void Balao(const TAmbienteNotasRecebidas& a, bool erro, const std::string& titulo,
           const std::string& texto, int ms) {
  if (a.Balao) a.Balao(erro, titulo, texto, ms);
}

// The progress bar's position over `maximo` steps.
void Progresso(const TAmbienteNotasRecebidas& a, int posicao, int maximo) {
  if (a.progresso && maximo > 0) a.progresso->SetPercent(posicao * 100 / maximo);
}

std::string Nsu15(int64_t nsu) { return rtl::IntToStrZero(nsu < 0 ? 0 : nsu, 15); }

// Characters `inicio` (from 1) to `fim` of the key, "" when it is shorter.
std::string Trecho(const std::string& chave, size_t inicio, size_t fim) {
  return chave.size() >= fim ? chave.substr(inicio - 1, fim - inicio + 1) : std::string();
}

int64_t MaiorNsu(int empresa) {
  return rtl::StrToInt64Def(
      ExecutaSQL("select coalesce(max(nsu), 0) from nota_importada where empresa = :empresa",
                 "C", {{"empresa", empresa}}),
      0);
}

// Records one document of an answer; `proximoNsu` is the answer's last NSU.
void RegistraDocumento(const TAmbienteNotasRecebidas& a, const nfe::TdocZipCollectionItem& doc,
                       int64_t proximoNsu) {
  const std::string chave = common::SoNumeros(doc.resDFe.chDFe);
  if (chave.empty()) return;  // an event
  const bool existe = !ExecutaSQL(
                           "select codigo from nota_importada where empresa = :empresa and"
                           " chave = :chave limit 1",
                           "C", {{"empresa", a.empresa}, {"chave", chave}})
                           .empty();
  if (existe) {
    if (MaiorNsu(a.empresa) < proximoNsu) {
      ExecutaSQL(
          "insert into nota_importada (hora_consulta, data, empresa, nsu, status, numero,"
          " usuario, total, serie, cnpj, tipo, chave, xml, nome, ins_estadual, data_emissao)"
          " values (curtime(), curdate(), :empresa, :nsu, 'S', 0, 0, 0, '0', '', '', '', '',"
          " '', '', null)",
          "E", {{"empresa", a.empresa}, {"nsu", proximoNsu}});
      a.Log("Sentinela NSU inserido: " + rtl::IntToStr(proximoNsu) + " (nota ja existia).");
    }
    return;
  }
  const std::string numero = InsereDocumentoRecebido(a.empresa, doc, true);
  a.Log("Nota importada: " + numero + " NSU=" + Nsu15(doc.NSU) +
        " Data=" + rtl::FormatDateTime("yyyy-mm-dd", doc.resDFe.dhEmi));
}

// The documents of one answer and the new last NSU, together or not at all.
void GravaResposta(const TAmbienteNotasRecebidas& a, const nfe::TRetDistDFeInt& ret,
                   const std::string& proximo) {
  db::TConnection& conexao = common::Cad().erp;
  conexao.StartTransaction();
  try {
    const int64_t proximoNsu = rtl::StrToInt64Def(proximo, 0);
    for (int i = 0; i < ret.docZip.Count(); ++i) {
      Pump(a);
      RegistraDocumento(a, ret.docZip.Items(i), proximoNsu);
    }
    ExecutaSQL("update parametros_nota set ultimo_nsu = :nsu where empresa = :empresa", "E",
               {{"nsu", proximoNsu}, {"empresa", a.empresa}});
    conexao.Commit();
  } catch (...) {
    conexao.Rollback();
    throw;
  }
}

}  // namespace

TRespostaManifestacao EnviaManifestacao(nfe::TRUViNFe& n, const std::string& chave,
                                        const std::string& cnpj, int tpEvento,
                                        const std::string& xJust) {
  n.NotasFiscais().Clear();
  nfe::TEventoNFe& lote = n.EventoNFe();
  lote.Evento().Clear();
  nfe::TInfEvento& ev = lote.Evento().New().InfEvento;
  ev.SetcOrgao(91);
  ev.chNFe = chave;
  ev.CNPJ = cnpj;
  ev.dhEvento = dfe::DataHoraAtualFusoConfigurado(n.Configuracoes().WebServices());
  ev.tpEvento = static_cast<dfe::RODAdUzodOrurov>(tpEvento);
  ev.detEvento.xJust = xJust;
  n.EnviarEvento(1);
  const nfe::TRetEventoNFe& ret = n.WebServices().EnvEvento().EventoRetorno();
  if (ret.retEvento.Count() == 0) return {};
  const nfe::TRetInfEvento& r = ret.retEvento.Items(0).RetInfEvento;
  TRespostaManifestacao resposta;
  resposta.cStat = r.cStat;
  resposta.xMotivo = r.xMotivo;
  resposta.Texto = "Id: " + r.Id + "\r" + "tpAmb: " + dfe::TpAmbToStr(r.tpAmb) + "\r" +
                   "verAplic: " + r.verAplic + "\r" + "cOrgao: " + rtl::IntToStr(r.cOrgao) + "\r" +
                   "cStat: " + rtl::IntToStr(r.cStat) + "\r" + "xMotivo: " + r.xMotivo + "\r" +
                   "chNFe: " + r.chNFe + "\r" + "tpEvento: " + dfe::TpEventoToStr(r.tpEvento) +
                   "\r" + "xEvento: " + r.xEvento + "\r" +
                   "nSeqEvento: " + rtl::IntToStr(r.nSeqEvento) + "\r" + "CNPJDest: " + r.CNPJDest +
                   "\r" + "emailDest: " + r.emailDest + "\r" +
                   "dhRegEvento: " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", r.dhRegEvento) +
                   "\r" + "nProt: " + r.nProt;
  return resposta;
}

void TAmbienteNotasRecebidas::Log(const std::string& texto) const {
  if (memo) common::GravaLogMemo(*memo, texto, true);
}

std::string InsereDocumentoRecebido(int empresa, const nfe::TdocZipCollectionItem& doc,
                                    bool horaConsulta) {
  const std::string chave = common::SoNumeros(doc.resDFe.chDFe);
  const nfe::TresDFe& r = doc.resDFe;
  const std::string numero = Trecho(chave, 26, 34);
  std::string tipo;
  if (r.tpNF == dfe::tnEntrada) tipo = "E";
  if (r.tpNF == dfe::tnSaida) tipo = "S";
  ExecutaSQL(
      "insert into nota_importada (hora_consulta, data, numero, usuario, empresa, total, serie,"
      " cnpj, tipo, chave, xml, nome, ins_estadual, data_emissao, nsu, status) values"
      " (if(:hora = 1, curtime(), null), curdate(), :numero, :usuario, :empresa, :total, :serie,"
      " :cnpj, :tipo, :chave, :xml, :nome, :ie, :emissao, :nsu, 'N')",
      "E",
      {{"hora", horaConsulta ? 1 : 0},
       {"numero", rtl::StrToIntDef(numero, 0)},
       {"usuario", common::Cad()._usuario},
       {"empresa", empresa},
       {"total", r.vNF.ToDouble()},
       {"serie", Trecho(chave, 23, 25)},
       {"cnpj", r.CNPJCPF},
       {"tipo", tipo},
       {"chave", chave},
       {"xml", doc.XML},
       {"nome", r.xNome},
       {"ie", r.IE},
       {"emissao", r.dhEmi > 1 ? TValorSQL::Data(r.dhEmi) : TValorSQL()},
       {"nsu", doc.NSU}});
  return numero;
}

std::string LiteralLike(const std::string& texto) {
  std::string r;
  for (const char c : texto) {
    if (c == '%' || c == '_' || c == '\\') r += '\\';
    r += c;
  }
  return r;
}

std::string RemoveZerosEsquerda(const std::string& texto) {
  const size_t p = texto.find_first_not_of('0');
  return p == std::string::npos ? std::string() : texto.substr(p);
}

void VinculaNotasImportadas(int empresa) {
  struct TVinculo {
    int nota = 0, importada = 0;
    std::string chave;
  };
  std::vector<TVinculo> vinculos;
  {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(
        "select n.codigo as nota, min(ni.codigo) as importada, ni.chave from nota n"
        " join nota_importada ni on ni.empresa = n.empresa and ni.chave = n.chave_nfe"
        " where n.empresa = :empresa and n.saidaentrada = 'S' and"
        " coalesce(n.nota_importada, 0) = 0 and coalesce(ni.chave, '') <> ''"
        " group by n.codigo, ni.chave order by n.codigo");
    q.ParamByName("empresa").SetAsInteger(empresa);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      vinculos.push_back({q.FieldByName("nota").AsInteger(),
                          q.FieldByName("importada").AsInteger(),
                          q.FieldByName("chave").AsString()});
  }
  for (const TVinculo& v : vinculos) {
    ExecutaSQL("update nota set nota_importada = :importada where codigo = :nota", "E",
               {{"importada", v.importada}, {"nota", v.nota}});
    ExecutaSQL(
        "update nota_importada set status = 'S' where empresa = :empresa and chave = :chave",
        "E", {{"empresa", empresa}, {"chave", v.chave}});
  }
}

void ConsultaNSU(const TAmbienteNotasRecebidas& a) {
  if (rtl::Trim(a.cnpj).empty()) {
    a.Log("Erro consulta SEFAZ: CNPJ nao configurado nos parametros.");
    Balao(a, true, "CNPJ NAO ENCONTRADO", "CNPJ nao consta nos parametros do sistema.", 600000);
    return;
  }
  const int cUF = common::CodigoIBGEUF(a.uf);
  if (cUF == 0) {
    a.Log("Erro consulta SEFAZ: UF nao configurada nos parametros.");
    Balao(a, true, "UF NAO ENCONTRADO", "UF nao consta nos parametros do sistema.", 600000);
    return;
  }
  VinculaNotasImportadas(a.empresa);

  // The stored last NSU, or, when there is none, the highest NSU of the company's rows.
  const int64_t inicio = rtl::StrToInt64Def(
      ExecutaSQL("select coalesce((select if(p.ultimo_nsu > 0, p.ultimo_nsu, null) from"
                 " parametros_nota p where p.empresa = :empresa order by p.codigo limit 1),"
                 " (select coalesce(max(nsu), 0) from nota_importada where empresa = :empresa))",
                 "C", {{"empresa", a.empresa}}),
      0);
  std::string nsu = rtl::IntToStr(inicio);
  a.Log("Consultando SEFAZ a partir do NSU: " + nsu);
  std::string ultNSU = nsu, maxNSU = nsu;

  try {
    for (;;) {
      a.nfe->DistribuicaoDFePorUltNSU(cUF, common::SoNumeros(a.cnpj), nsu);
      const nfe::TRetDistDFeInt& ret = a.nfe->WebServices().DistribuicaoDFe().retDistDFeInt();
      ultNSU = Nsu15(ret.ultNSU);
      maxNSU = Nsu15(ret.maxNSU);
      a.Log("Retorno SEFAZ: status=" + rtl::IntToStr(ret.cStat) + " motivo=" + ret.xMotivo +
            " ultNSU=" + ultNSU + " maxNSU=" + maxNSU);
      const std::string proximo = RemoveZerosEsquerda(ultNSU);
      if (ret.cStat == 137) {
        if (!proximo.empty() && proximo != nsu)
          ExecutaSQL("update parametros_nota set ultimo_nsu = :nsu where empresa = :empresa",
                     "E", {{"nsu", rtl::StrToInt64Def(proximo, 0)}, {"empresa", a.empresa}});
        a.Log("Nenhum documento novo localizado. NSU=" + ultNSU + " maxNSU=" + maxNSU);
        break;
      }
      if (ret.cStat != 138) break;
      a.Log("Documentos recebidos: " + rtl::IntToStr(ret.docZip.Count()));
      // Without a last NSU nothing can be stored for the answer: no rows, and the next run
      // asks again from where this one started.
      if (proximo.empty()) break;
      GravaResposta(a, ret, proximo);
      nsu = proximo;
      if (rtl::StrToInt64Def(proximo, 0) >= rtl::StrToInt64Def(RemoveZerosEsquerda(maxNSU), 0))
        break;
      Pump(a);
    }
  } catch (const rtl::Exception& e) {
    a.Log("Erro na consulta SEFAZ: " + e.Message);
    Balao(a, true, "ERRO NA CONSULTA SEFAZ", e.Message, 600000);
  }
  Balao(a, false, "Consulta NFe SEFAZ", "Ultima consulta: NSU=" + ultNSU + " / Max=" + maxNSU,
        5000);
}

namespace {

// The received notes' rows as the send journal names them: their manifestations are
// journaled events (envio_evento) without a row claim, since the authority registers one
// manifestation of a type per key and answers a duplicate 573.
constexpr TTabelaEnvio kEnvioNotaImportada{"nota_importada", "chave", "xml"};

// Event 210210 for one row, written ahead; its answer recorded in the row together with the
// journal's settlement. A failure is logged and leaves the row as it was (a manifestation
// that went out stays pending and is sent again, as the authority takes a duplicate).
void ManifestaLinha(const TAmbienteNotasRecebidas& a, int codigoLinha, const std::string& chave) {
  const std::string codigo = rtl::IntToStr(codigoLinha);
  try {
    TRespostaManifestacao r;
    std::string idEvento;
    {
      const auto escrita = EscritaAntecipadaEvento(*a.nfe, kEnvioNotaImportada, codigoLinha);
      r = EnviaManifestacao(*a.nfe, chave, a.cnpj, dfe::teManifDestCiencia);
      idEvento = EventoDoLote(*a.nfe, "").idEvento;
    }
    const std::string status = rtl::IntToStr(r.cStat);
    a.Log("Ciência enviada. Nota=" + codigo + " Chave=" + chave + " Status=" + status + " " +
          r.xMotivo);
    if (r.cStat == 0) {
      a.Log("Erro ao enviar Ciência. Nota=" + codigo + ": sem resposta da SEFAZ para o evento");
      return;
    }
    const nfe::TNFeEnvEvento& servico = a.nfe->WebServices().EnvEvento();
    const nfe::TRetEventoNFe& lote = servico.EventoRetorno();
    const std::string nProt =
        lote.retEvento.Count() > 0 ? lote.retEvento.Items(0).RetInfEvento.nProt : std::string();
    const auto registra = [&](const std::string& sql) {
      db::EmTransacao(common::Cad().erp, [&] {
        ExecutaSQL(sql, "E", {{"codigo", codigoLinha}});
        ResolveEvento(kEnvioNotaImportada, idEvento, r.cStat, r.xMotivo, nProt, servico.RetWS());
      });
    };
    if (r.cStat == 135 || r.cStat == 573 || r.cStat == 596) {
      registra("update nota_importada set status = 'M', data_manifesto = curdate() where"
               " codigo = :codigo");
      a.Log("Ciência da Nota=" + codigo + " Chave=" + chave + " registrado/duplicado/após prazo");
    } else if (r.cStat == 650) {
      registra("update nota_importada set status = 'R', data_manifesto = curdate() where"
               " codigo = :codigo");
      a.Log("Ciência recusada pela SEFAZ. Status=" + status + " " + r.xMotivo);
    } else {
      registra("update nota_importada set status = 'C' where codigo = :codigo");
      a.Log("Falha ao registrar ciência da nota. Status=" + status + " " + r.xMotivo);
    }
    Pausa(a, kPausaEvento);
  } catch (const rtl::Exception& e) {
    a.Log("Erro ao enviar Ciência. Nota=" + codigo + ": " + e.Message);
  }
}

}  // namespace

void ManifestaCiencia(const TAmbienteNotasRecebidas& a) {
  struct TLinha {
    int codigo = 0;
    std::string chave;
  };
  // Manifestations that went out without a recorded answer come first, whatever the
  // selection below would take: each is sent again and its answer recorded.
  std::vector<TLinha> linhas;
  for (const TEventoPendente& p : EventosPendentesEmpresa(kEnvioNotaImportada, a.empresa))
    if (std::none_of(linhas.begin(), linhas.end(),
                     [&p](const TLinha& l) { return l.codigo == p.codigo; }))
      linhas.push_back({p.codigo, p.evento.chave});
  const size_t pendentes = linhas.size();
  {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(
        "select codigo, chave from nota_importada where empresa = :empresa and"
        " data_manifesto is null and coalesce(chave, '') <> '' and"
        " datediff(curdate(), data_emissao) < 60 order by codigo limit 20");
    q.ParamByName("empresa").SetAsInteger(a.empresa);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const int codigo = q.FieldByName("codigo").AsInteger();
      if (std::none_of(linhas.begin(), linhas.begin() + static_cast<long>(pendentes),
                       [codigo](const TLinha& l) { return l.codigo == codigo; }))
        linhas.push_back({codigo, q.FieldByName("chave").AsString()});
    }
  }
  if (linhas.empty()) return;
  Progresso(a, 0, static_cast<int>(linhas.size()));
  a.Log("Ciência da Operação: " + rtl::IntToStr(static_cast<int>(linhas.size())) +
        " nota(s) pendente(s).");
  int posicao = 0;
  for (const TLinha& l : linhas) {
    Pump(a);
    Progresso(a, ++posicao, static_cast<int>(linhas.size()));
    ManifestaLinha(a, l.codigo, common::SoNumeros(l.chave));
  }
}

void BaixaXMLPorChave(const TAmbienteNotasRecebidas& a, const std::string& chave, int64_t nsu) {
  if (chave.empty() || nsu == 0) {
    a.Log("DownloadXMLPorChave: chave ou NSU invalido. Ignorado.");
    return;
  }
  a.Log("Baixando XML completo. Chave=" + chave);
  const std::string digitos = common::SoNumeros(chave);
  try {
    a.nfe->DistribuicaoDFePorChaveNFe(common::CodigoIBGEUF(a.uf), common::SoNumeros(a.cnpj),
                                      digitos);
  } catch (const rtl::Exception& e) {
    if (e.Message.find("NF-e Cancelada") == std::string::npos) throw;
    ExecutaSQL("update nota_importada set status = 'C' where empresa = :empresa and nsu = :nsu",
               "E", {{"empresa", a.empresa}, {"nsu", nsu}});
    a.Log("NF-e cancelada na SEFAZ. NSU=" + rtl::IntToStr(nsu));
    return;
  }
  const nfe::TRetDistDFeInt& ret = a.nfe->WebServices().DistribuicaoDFe().retDistDFeInt();
  a.Log("Retorno download por chave: status=" + rtl::IntToStr(ret.cStat) + " " + ret.xMotivo);
  if (ret.cStat == 137) {
    a.Log("Documento nao localizado na SEFAZ. Chave=" + chave +
          " (manifesto pode ainda nao ter sido processado)");
    return;
  }
  if (ret.cStat != 138 || ret.docZip.Count() == 0) return;
  const std::string xml = ret.docZip.Items(0).XML;
  nfe::TNotasFiscais& notas = a.nfe->NotasFiscais();
  notas.Clear();
  try {
    notas.LoadFromString(xml, false);
  } catch (const rtl::Exception& e) {
    a.Log("XML ignorado por erro ao validar destinatario. Chave=" + chave + " Erro=" + e.Message);
    return;
  }
  const std::string cnpjEmpresa = common::SoNumeros(a.cnpj);
  const std::string cnpjDestino =
      notas.Count() > 0 ? common::SoNumeros(notas.Items(0).NFe().Dest.CNPJCPF) : std::string();
  if (cnpjEmpresa.empty() || cnpjDestino.empty() || cnpjEmpresa != cnpjDestino) {
    ExecutaSQL(
        "update nota_importada set status = 'C' where empresa = :empresa and chave = :chave",
        "E", {{"empresa", a.empresa}, {"chave", digitos}});
    a.Log("XML ignorado por divergencia de CNPJ. Empresa=" + rtl::IntToStr(a.empresa) +
          " CNPJ empresa=" + cnpjEmpresa + " CNPJ destinatario XML=" + cnpjDestino +
          " Chave=" + chave);
    return;
  }
  ExecutaSQL(
      "update nota_importada set status = 'S', xml = :xml where empresa = :empresa and"
      " chave = :chave and nsu = :nsu",
      "E", {{"xml", xml}, {"empresa", a.empresa}, {"chave", digitos}, {"nsu", nsu}});
  a.Log("XML completo salvo com sucesso. Chave=" + chave);
}

void BaixaNotasManifestadas(const TAmbienteNotasRecebidas& a) {
  struct TPar {
    int64_t nsu = 0;
    std::string chave;
  };
  std::vector<TPar> pares;
  {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(
        "select nsu, chave from nota_importada where empresa = :empresa and status = 'M'"
        " order by codigo limit 20");
    q.ParamByName("empresa").SetAsInteger(a.empresa);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      TPar p{q.FieldByName("nsu").AsLargeInt(), q.FieldByName("chave").AsString()};
      if (p.nsu != 0 && !p.chave.empty()) pares.push_back(p);
    }
  }
  if (pares.empty()) {
    a.Log("Nenhuma nota pendente de download (status M).");
    return;
  }
  const int total = static_cast<int>(pares.size());
  a.Log("Iniciando download de " + rtl::IntToStr(total) + " notas manifestadas.");
  Progresso(a, 0, total);
  int posicao = 0;
  for (const TPar& p : pares) {
    Progresso(a, ++posicao, total);
    Pump(a);
    try {
      BaixaXMLPorChave(a, p.chave, p.nsu);
    } catch (const rtl::Exception& e) {
      a.Log("Erro no download da chave " + p.chave + ": " + e.Message);
    }
    Pausa(a, kPausaDownload);
  }
}

int VerificaXMLNotasImportadas(nfe::TRUViNFe& nfe, ui::TProgressModel* progresso,
                               const std::function<void()>& processaMensagens) {
  struct TLinha {
    int codigo = 0;
    std::string xml;
  };
  std::vector<TLinha> linhas;
  {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(
        "select codigo, xml from nota_importada where status = 'N' or"
        " (status = 'S' and data_manifesto is null) order by codigo");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      linhas.push_back({q.FieldByName("codigo").AsInteger(), q.FieldByName("xml").AsString()});
  }
  if (progresso) progresso->SetPercent(0);
  int sucesso = 0, posicao = 0;
  for (const TLinha& l : linhas) {
    if (processaMensagens) processaMensagens();
    if (progresso) progresso->SetPercent(++posicao * 100 / static_cast<int>(linhas.size()));
    bool carregou = false;
    try {
      nfe.NotasFiscais().Clear();
      nfe.NotasFiscais().LoadFromString(l.xml, false);
      carregou = nfe.NotasFiscais().Count() > 0 &&
                 !nfe.NotasFiscais().Items(0).NFe().infNFe.ID.empty();
    } catch (const rtl::Exception&) {
      carregou = false;  // the row goes back to "N" below
    }
    if (carregou) {
      ++sucesso;
    } else {
      ExecutaSQL("update nota_importada set status = 'N' where codigo = :codigo", "E",
                 {{"codigo", l.codigo}});
    }
  }
  nfe.NotasFiscais().Clear();
  return sucesso;
}

}  // namespace emission
