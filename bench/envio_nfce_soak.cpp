// Soak run of the NFC-e send journal: 200 notes sent from the point of sale and resent by
// the monitor's duty, against the local tax authority and the private MariaDB, with 1,000
// faults injected at random: every write of the road refused once by a trigger (the claim,
// the write-ahead, the attempt counter, the "R" of a duplicate, the offline emission, the
// undo of a refusal, the answer's write), the lot reply and the protocol query's reply lost
// or late past the time-out, the database link killed after the authority accepted or while
// it answered a query, the service out of order, a refusal, the stored XML truncated or
// emptied (put back by an operator on the next round), and a few monitor processes killed
// while they query. The attempt counter stays as the road leaves it: notes that reach the
// limit are reported apart, must still hold their key and document, and are released by an
// operator round at the end. Every note must then be authorised exactly once, under the key
// the consumer was given, and its row must hold that authorisation: it prints the notes lost
// and duplicated, and fails when either is not 0. Run by scripts/bench (QV_DB_* of
// scripts/mariadb in the environment); QV_SOAK_NOTAS and QV_SOAK_FALHAS change the sizes.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/tests/contingencia_teste.h"
#include "app/tests/programa_teste.h"
#include "bench/soak_teste.h"
#include "common/dados_nfe.h"
#include "emission/envia_nfce.h"
#include "emission/enviar_dfe.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"

namespace {

using emission::RespostaEnvioDFe;

enum TFalha {
  kNenhuma,
  kRespostaPerdida,
  kRespostaAtrasada,
  kConsultaPerdida,
  kConsultaAtrasada,
  kConexaoDerrubada,
  kConexaoDerrubadaNaConsulta,
  kForaDoAr,
  kRecusa,
  kXMLTruncado,
  kXMLApagado,
  kProcessoMortoNaConsulta,
  kEscritaReserva,
  kEscritaAntecipada,
  kEscritaTentativa,
  kEscritaDuplicidade,
  kEscritaContingencia,
  kEscritaDesfaz,
  kEscritaResposta,
  kFalhas
};

const char* const kNomes[kFalhas] = {
    "sem falha", "resposta perdida", "resposta atrasada", "consulta perdida",
    "consulta atrasada", "conexão derrubada", "conexão derrubada na consulta", "fora do ar",
    "recusa", "XML truncado", "XML apagado", "processo morto na consulta",
    "gravação da reserva", "gravação antecipada", "gravação da tentativa",
    "gravação do \"R\"", "gravação da contingência", "gravação do desfazer",
    "gravação da resposta"};

// The write each trigger refuses, told apart by what it changes in the row.
struct TEscrita {
  TFalha falha;
  const char* condicao;
};
constexpr TEscrita kEscritas[] = {
    {kEscritaReserva, "NEW.envio_dono IS NOT NULL AND NOT (OLD.envio_dono <=> NEW.envio_dono)"},
    {kEscritaAntecipada, "NEW.envio_pendente = 'S' AND OLD.envio_pendente = 'N'"},
    {kEscritaTentativa,
     "COALESCE(NEW.tentativas_envio, 0) > COALESCE(OLD.tentativas_envio, 0)"},
    {kEscritaDuplicidade, "NEW.status = 'R' AND NOT (OLD.status <=> 'R')"},
    {kEscritaContingencia,
     "NEW.nfe_protocolo = 'CONTINGENCIA' AND NOT (OLD.nfe_protocolo <=> 'CONTINGENCIA')"},
    {kEscritaDesfaz,
     "NEW.envio_pendente = 'N' AND OLD.envio_pendente = 'S' AND NOT (NEW.nfe_codstatus <=> 100)"},
    {kEscritaResposta, "NEW.nfe_codstatus = 100 AND NOT (OLD.nfe_codstatus <=> 100)"},
};
constexpr const char* kRecusaTrigger = "escrita recusada pela soak";

class Soak : public qvtest::TContingenciaTest {
protected:
  // Rows 1000.. as copies of the fixture's open NFC-e 100, each with its item and payment.
  void CriaNotas(int n) {
    for (int i = 0; i < n; ++i) {
      const std::string c = std::to_string(1000 + i);
      Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data,"
          " tipoenvio, presencial, natureza, cliente, cpf_cliente, movimento, tipomovimento,"
          " totalproduto, total) select " + c + ", empresa, tipo, status, serie, '', saidaentrada,"
          " data, tipoenvio, presencial, natureza, cliente, cpf_cliente, 0, 'VENDA', totalproduto,"
          " total from nota where codigo = 100");
      Sql("insert into items_nota (cod_nota, item, produto, unidade, natureza, ncm, quantidade,"
          " valor, desconto, total, origem_mercadoria, situa_tribut, situa_tribut_pis,"
          " situa_tribut_cofins, data) select " + c + ", item, produto, unidade, natureza, ncm,"
          " quantidade, valor, desconto, total, origem_mercadoria, situa_tribut, situa_tribut_pis,"
          " situa_tribut_cofins, data from items_nota where cod_nota = 100");
      Sql("insert into baixas_nota (nota, valor, troco, form_pagto, cartao, condicao) select " +
          c + ", valor, troco, form_pagto, cartao, condicao from baixas_nota where nota = 100");
    }
    Sql("delete from nota where codigo = 100");
  }

  void Reconecta() { qvtest::ReconectaSoak(Db()); }

  // Only these rows are still to settle: open, in contingency or sent without an answer.
  std::vector<int> Pendentes() {
    db::TQuery q(&Conn());
    q.SetSQL("select codigo from nota where tipo = 4 and not (status = 'F' and"
             " nfe_protocolo <> 'CONTINGENCIA') order by codigo");
    q.Open();
    std::vector<int> r;
    for (q.First(); !q.Eof(); q.Next()) r.push_back(q.Fields(0).AsInteger());
    return r;
  }

  // The send; the text of what it answered or raised, where a refused write shows.
  std::string Envia(int codigo, bool interativo, const std::string& servicos) {
    common::CADNFE()._cod_nota = std::to_string(codigo);
    AbreNota(codigo);
    auto f = NovoForm(servicos);
    RespostaEnvioDFe r;
    try {
      if (interativo)
        emission::EnviaNFCe(*f, false, "", "", r);
      else
        emission::EnviaNFCeContingencia(*f, r);
    } catch (const rtl::Exception& e) {
      // The faults make sends raise; the row keeps what the journal wrote.
      return e.what();
    }
    return r.retMsg;
  }

  void GravaXML(int codigo, const std::string* xml) {
    db::TQuery q(&Conn());
    q.SetSQL("update nota set nfe_xml = :xml where codigo = :codigo");
    if (xml) q.ParamByName("xml").SetAsString(*xml);
    else q.ParamByName("xml").Clear();
    q.ParamByName("codigo").SetAsInteger(codigo);
    q.ExecSQL();
  }

  void TearDown() override {
    if (sefaz_) sefaz_->SetOnQueried(nullptr);
    TContingenciaTest::TearDown();
  }
};

TEST_F(Soak, NenhumaNotaPerdidaNemDuplicada) {
  const int notas = qvtest::TamanhoSoak("QV_SOAK_NOTAS", 200);
  const int falhas = qvtest::TamanhoSoak("QV_SOAK_FALHAS", 1000);
  // The exchanges that wait out a time-out and the killed processes are slow: a few of each.
  const int lentas = std::max(2, falhas / 200);
  CriaNotas(notas);
  // A short time-out, so that a late reply is no reply.
  Ini({{"WebService", "TimeOut", "1500"}});
  std::mt19937 sorte(20261217);
  int injetadas = 0;
  int porTipo[kFalhas] = {};
  const auto cabe = [&](TFalha f) { return porTipo[f] < lentas; };
  int recusadas = 0;  // writes the triggers really refused
  int mortos = 0;     // monitor processes really killed while they queried
  std::map<int, std::string> guardadas;  // codigo -> the XML an operator puts back
  std::map<int, std::string> doConsumidor;  // codigo -> the key printed offline
  std::string fechado;
  {
    auto fora = std::make_unique<qvtest::TSefazPeer>();
    fechado = fora->ServicosIni();
  }
  const std::string servicos = sefaz_->ServicosIni();
  Servicos(servicos);
  // The monitor program, for the processes killed while they query; a claim of a killed
  // process runs out in a second, so that the next round may take the row over.
  PreparaPrograma(QV_MONITOR_EXE, 1);
  // The claim of a killed process runs out at once for this process too.
  qvtest::WriteFile(dir_.File("q.conf"),
                    qvtest::ReadFile(dir_.File("q.conf")) + "\n[envio]\nreserva=1\n");
  common::Settings().Load(dir_.File("q.conf"));

  const auto estado = [&](int codigo, const char* coluna) {
    return Valor(std::string("select coalesce(") + coluna + ", '') from nota where codigo = " +
                 std::to_string(codigo));
  };
  const auto anotaConsumidor = [&](int codigo) {
    if (doConsumidor.count(codigo)) return;
    if (estado(codigo, "nfe_protocolo") == "CONTINGENCIA" && estado(codigo, "status") == "F")
      doConsumidor[codigo] = estado(codigo, "chave_nfe");
  };
  int paradasNoLimite = 0;
  const auto rodada = [&](bool comFalhas) {
    // An operator puts the documents taken away back from the saved files.
    for (const auto& [codigo, xml] : guardadas) GravaXML(codigo, &xml);
    guardadas.clear();
    std::vector<int> pendentes = Pendentes();
    for (int codigo : pendentes) {
      const std::string xmlAtual = estado(codigo, "nfe_xml");
      const std::string status = estado(codigo, "status");
      const bool pendente = !estado(codigo, "chave_nfe").empty() &&
                            (estado(codigo, "envio_pendente") == "S" || status == "R" ||
                             status == "P");
      // Every attempt gets one fault its road meets while the budget lasts. A row sent without
      // a recorded answer is asked about first, so the query's faults reach it.
      std::vector<TFalha> possiveis = {kForaDoAr, kEscritaReserva, kEscritaTentativa};
      const bool contingencia =
          status == "F" && estado(codigo, "nfe_protocolo") == "CONTINGENCIA";
      if (pendente) {
        for (TFalha f : {kConsultaPerdida, kConexaoDerrubadaNaConsulta, kEscritaResposta,
                         kXMLApagado, kXMLTruncado})
          possiveis.push_back(f);
        // A note in contingency without the journal's mark, as one issued before the journal
        // existed: sent again, the authority answers 204 for the key it holds.
        if (contingencia) possiveis.push_back(kEscritaDuplicidade);
        for (TFalha f : {kConsultaAtrasada, kProcessoMortoNaConsulta})
          if (cabe(f)) possiveis.push_back(f);
      } else {
        for (TFalha f : {kRespostaPerdida, kConexaoDerrubada, kRecusa, kEscritaAntecipada,
                         kEscritaContingencia, kEscritaDesfaz, kEscritaResposta})
          possiveis.push_back(f);
        if (cabe(kRespostaAtrasada)) possiveis.push_back(kRespostaAtrasada);
        if (!xmlAtual.empty()) {
          possiveis.push_back(kXMLTruncado);
          possiveis.push_back(kXMLApagado);
        }
      }
      const TFalha f = comFalhas && injetadas < falhas ? possiveis[sorte() % possiveis.size()]
                                                       : kNenhuma;
      ++porTipo[f];
      if (f != kNenhuma) ++injetadas;
      std::string ini = servicos;
      bool gatilho = false;
      switch (f) {
        case kRespostaPerdida: sefaz_->DropNextLotReply(); break;
        case kRespostaAtrasada: sefaz_->DelayNextLotReply(3000); break;
        case kConsultaPerdida: sefaz_->DropNextQueryReply(); break;
        case kConsultaAtrasada: sefaz_->DelayNextQueryReply(3000); break;
        case kConexaoDerrubada:
          sefaz_->SetOnAuthorised([this](const std::string&) { DerrubaConexoes(); });
          break;
        case kConexaoDerrubadaNaConsulta:
          sefaz_->SetOnQueried([this](const std::string&) { DerrubaConexoes(); });
          break;
        case kForaDoAr: ini = fechado; break;
        case kRecusa: sefaz_->RejectNextNote(999, "Rejeição: falha injetada"); break;
        case kXMLTruncado:
        case kXMLApagado:
          guardadas[codigo] = xmlAtual;
          if (f == kXMLApagado) {
            GravaXML(codigo, nullptr);
          } else {
            const std::string metade = xmlAtual.substr(0, xmlAtual.size() / 2);
            GravaXML(codigo, &metade);
          }
          break;
        default:
          // The writes that only a given answer reaches get that answer too: the undo a
          // refusal, the offline emission the service out of order, the "R" a 204 (the
          // authority holds the note the row no longer marks as sent).
          if (f == kEscritaDesfaz) sefaz_->RejectNextNote(999, "Rejeição: falha injetada");
          if (f == kEscritaContingencia) ini = fechado;
          if (f == kEscritaDuplicidade)
            Sql("update nota set envio_pendente = 'N' where codigo = " + std::to_string(codigo));
          for (const TEscrita& e : kEscritas)
            if (e.falha == f) {
              Sql(std::string("CREATE TRIGGER recusa BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
                              " IF ") + e.condicao + " THEN SIGNAL SQLSTATE '45000' SET"
                              " MESSAGE_TEXT = '" + kRecusaTrigger + "'; END IF; END");
              gatilho = true;
            }
          break;
      }
      Reconecta();
      if (f == kProcessoMortoNaConsulta) {
        // A monitor's cycle is killed while the authority answers its query by key.
        Servicos(ini);
        pid_t filho = 0;
        sefaz_->SetOnQueried([&filho, &mortos](const std::string&) {
          if (filho > 0 && ::kill(filho, SIGKILL) == 0) ++mortos;
        });
        filho = Inicia(dir_.File("morto.log"));
        qvtest::EsperaPrograma(filho);
        sefaz_->SetOnQueried(nullptr);
        if (std::getenv("QV_SOAK_DIAG"))
          std::printf("processo morto: %s\n", qvtest::ReadFile(dir_.File("morto.log")).c_str());
        filho = 0;
      } else {
        const bool interativo = (status == "A" && estado(codigo, "envio_pendente") == "N") ||
                                f == kEscritaContingencia;
        const std::string texto = Envia(codigo, interativo || sorte() % 4 == 0, ini);
        if (gatilho && texto.find(kRecusaTrigger) != std::string::npos) ++recusadas;
      }
      sefaz_->SetOnAuthorised(nullptr);
      sefaz_->SetOnQueried(nullptr);
      if (gatilho) Sql("DROP TRIGGER IF EXISTS recusa");
      Reconecta();
      anotaConsumidor(codigo);
    }
    return !pendentes.empty() || !guardadas.empty();
  };

  int rodadas = 0;
  for (; rodadas < 200 && rodada(true); ++rodadas) {
    // Rows that used up their attempts wait for the operator: they are counted, and must
    // still hold what was issued.
    db::TQuery q(&Conn());
    q.SetSQL(std::string("select codigo, coalesce(chave_nfe, '') chave, coalesce(nfe_xml, '') xml,"
                         " status, coalesce(nfe_protocolo, '') protocolo from nota where tipo = 4"
                         " and coalesce(tentativas_envio, 0) > ") +
             std::to_string(emission::kTentativasReenvio) +
             " and not (status = 'F' and nfe_protocolo <> 'CONTINGENCIA')");
    q.Open();
    if (q.IsEmpty() || (Pendentes().size() > static_cast<size_t>(q.RecordCount()))) continue;
    // Every row left is at the limit: their state is checked, then the operator releases them.
    for (q.First(); !q.Eof(); q.Next()) {
      ++paradasNoLimite;
      const int codigo = q.FieldByName("codigo").AsInteger();
      if (q.FieldByName("protocolo").AsString() == "CONTINGENCIA" &&
          (q.FieldByName("chave").AsString().empty() ||
           (q.FieldByName("xml").AsString().empty() && !guardadas.count(codigo))))
        ADD_FAILURE() << "nota " << codigo << " parada no limite sem a chave ou o XML emitido";
    }
    Sql("update nota set tentativas_envio = 0 where tipo = 4 and tentativas_envio > " +
        std::to_string(emission::kTentativasReenvio));
  }
  // The faults are spent; clean rounds settle the rest, releasing rows at the limit.
  for (int i = 0; i < 20 && rodada(false); ++i)
    Sql("update nota set tentativas_envio = 0 where tipo = 4");

  // What the authority holds against what the rows hold.
  std::map<std::string, int> porChave;
  std::map<std::string, std::string> protocolos, resumos;
  for (const auto& a : sefaz_->Authorised()) {
    ++porChave[a.chNFe];
    protocolos[a.chNFe] = a.nProt;
    resumos[a.chNFe] = a.digVal;
  }
  std::map<std::string, int> porNumero;  // series + number of each authorised key
  for (const auto& [chave, n] : porChave) porNumero[chave.substr(22, 12)] += n;
  int perdidas = 0, duplicadas = 0;
  db::TQuery q(&Conn());
  q.SetSQL("select codigo, status, nfe_codstatus, chave_nfe, nfe_protocolo, nfe_xml,"
           " envio_pendente, tentativas_envio, nfe_motivo from nota where tipo = 4");
  q.Open();
  std::set<std::string> chavesDasLinhas;
  for (q.First(); !q.Eof(); q.Next()) {
    const int codigo = q.FieldByName("codigo").AsInteger();
    const std::string chave = q.FieldByName("chave_nfe").AsString();
    chavesDasLinhas.insert(chave);
    const std::string xml = q.FieldByName("nfe_xml").AsString();
    const bool doConsumidorOk = !doConsumidor.count(codigo) || doConsumidor[codigo] == chave;
    const bool ok = q.FieldByName("status").AsString() == "F" &&
                    q.FieldByName("nfe_codstatus").AsInteger() == 100 && porChave.count(chave) &&
                    q.FieldByName("nfe_protocolo").AsString() == protocolos[chave] &&
                    qvtest::Entre(xml, "<DigestValue>", "</DigestValue>") == resumos[chave] &&
                    doConsumidorOk;
    if (!ok) {
      ++perdidas;
      std::printf("nota %d não terminou autorizada sob a chave do consumidor: %s %s %s %s"
                  " pendente %s, tentativas %s, chave do consumidor %s, autorizada %s, XML %zu"
                  " bytes, motivo %s\n",
                  codigo, q.FieldByName("status").AsString().c_str(),
                  q.FieldByName("nfe_codstatus").AsString().c_str(),
                  q.FieldByName("nfe_protocolo").AsString().c_str(), chave.c_str(),
                  q.FieldByName("envio_pendente").AsString().c_str(),
                  q.FieldByName("tentativas_envio").AsString().c_str(),
                  doConsumidor.count(codigo) ? doConsumidor[codigo].c_str() : "-",
                  porChave.count(chave) ? "sim" : "não", xml.size(),
                  q.FieldByName("nfe_motivo").AsString().c_str());
    }
  }
  for (const auto& [chave, n] : porChave)
    if (!chavesDasLinhas.count(chave)) ++perdidas;  // authorised, and in no row
  if (std::getenv("QV_SOAK_DIAG"))
    for (int codigo : Pendentes())
      std::printf("reenvio de %d: %s\n", codigo, Envia(codigo, false, servicos).c_str());
  for (const auto& [numero, n] : porNumero)
    if (n > 1) duplicadas += n - 1;
  std::string detalhe;
  for (int f = kRespostaPerdida; f < kFalhas; ++f)
    detalhe += std::string(f == kRespostaPerdida ? "" : ", ") + kNomes[f] + " " +
               std::to_string(porTipo[f]);
  std::printf("soak nfce: notas %d, falhas injetadas %d (%s; gravações recusadas de fato %d, processos mortos de fato %d),"
              " envios sem falha %d, rodadas %d, paradas no limite de tentativas %d,"
              " autorizações %zu, perdidas %d, duplicadas %d\n",
              notas, injetadas, detalhe.c_str(), recusadas, mortos, porTipo[kNenhuma], rodadas,
              paradasNoLimite, sefaz_->Authorised().size(), perdidas, duplicadas);
  EXPECT_EQ(perdidas, 0);
  EXPECT_EQ(duplicadas, 0);
  EXPECT_EQ(static_cast<int>(porChave.size()), notas);
}

}  // namespace
