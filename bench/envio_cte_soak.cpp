// Soak run of the CT-e send road on the send journal: 100 CT-e, one per company, sent by the
// monitor's CT-e duty against the local CT-e authority and the private MariaDB, with 500
// faults injected at random: every write of the road refused once by a trigger (the claim,
// the write-ahead, the attempt counter, the answer's write), the reception's and the query's
// replies lost or late past the time-out, the database link killed while the authority
// authorises or answers a query, and a few monitor processes killed while they send or
// query. The attempt counter stays as the road leaves it: CT-e that reach the limit are
// reported apart, must still hold their key and signed document, and are released by an
// operator round. At the end every CT-e must be authorised exactly once and its row must hold
// that authorisation: it prints the CT-e lost and duplicated, and fails when either is not 0.
// Run by scripts/bench (QV_DB_* of scripts/mariadb in the environment); QV_SOAK_CTE_DOCS and
// QV_SOAK_CTE_FALHAS change the sizes.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/envio_cte_teste.h"
#include "app/tests/programa_teste.h"
#include "bench/soak_teste.h"
#include "common/dados.h"
#include "platform/db/query.h"
#include "tests/support/conexoes_teste.h"

namespace {

using qvtest::kServicoConsultaCTe;
using qvtest::kServicoRecepcaoCTe;

enum TFalhaCTe {
  kSemFalha,
  kRespostaPerdida,
  kRespostaAtrasada,
  kConsultaPerdida,
  kConsultaAtrasada,
  kConexaoNoEnvio,
  kConexaoNaConsulta,
  kProcessoMortoNoEnvio,
  kProcessoMortoNaConsulta,
  kEscritaReserva,
  kEscritaAntecipada,
  kEscritaTentativa,
  kEscritaResposta,
  kFalhasCTe
};

constexpr const char* kNomesFalhas[kFalhasCTe] = {
    "sem falha", "resposta perdida", "resposta atrasada", "consulta perdida",
    "consulta atrasada", "conexão derrubada no envio", "conexão derrubada na consulta",
    "processo morto no envio", "processo morto na consulta", "reserva recusada",
    "escrita antecipada recusada", "contador de tentativas recusado", "resposta recusada"};

constexpr const char* kRecusaCTe = "escrita recusada pela soak";

// The trigger condition that refuses exactly that write of the road.
const char* CondicaoEscrita(TFalhaCTe f) {
  switch (f) {
    case kEscritaReserva:
      return "NEW.envio_dono IS NOT NULL AND (OLD.envio_reserva IS NULL OR"
             " NEW.envio_reserva <> OLD.envio_reserva)";
    case kEscritaAntecipada:
      return "NEW.envio_pendente = 'S' AND NEW.status = 'A' AND"
             " NEW.tentativas_envio = OLD.tentativas_envio AND NEW.motivo <=> OLD.motivo AND"
             " NEW.envio_dono <=> OLD.envio_dono AND NEW.envio_reserva <=> OLD.envio_reserva";
    case kEscritaTentativa:
      return "NEW.status = 'A' AND NEW.tentativas_envio > OLD.tentativas_envio";
    case kEscritaResposta:
      return "OLD.status = 'A' AND NEW.status <> 'A'";
    default:
      return nullptr;
  }
}

class SoakCTe : public qvtest::TEnvioCTeTest {
protected:
  void Reconecta() { qvtest::ReconectaSoak(Db()); }

  // The duty over company `empresa`, whose only CT-e is row `empresa`; its log lines.
  std::string EnviaEmpresa(int empresa) {
    form_->MemoDados.Clear();
    db::TQuery q(&common::Cad().erp);
    q.SetSQL("select * from parametros where empresa = :empresa");
    q.ParamByName("empresa").SetAsInteger(empresa);
    try {
      Reconecta();
      q.Open();
      tarefas_->SelecionaEmpresa(q);
      tarefas_->EnviaFilaCTe(*form_, empresa);
    } catch (const rtl::Exception& e) {
      // A dead link before the duty's own statements.
      form_->Log(e.Message);
    }
    return Log();
  }

  // The rows still to settle, and those of them stopped at the attempt limit.
  std::vector<int> Abertas(bool noLimite) {
    db::TQuery q(&Conn());
    q.SetSQL(std::string("select codigo from cte_emissao where status = 'A' and tentativas_envio ") +
             (noLimite ? ">= 3" : "< 3") + " order by codigo");
    q.Open();
    std::vector<int> r;
    for (q.First(); !q.Eof(); q.Next()) r.push_back(q.Fields(0).AsInteger());
    return r;
  }
};

TEST_F(SoakCTe, NenhumCTePerdidoNemDuplicado) {
  const int documentos = qvtest::TamanhoSoak("QV_SOAK_CTE_DOCS", 100);
  const int falhas = qvtest::TamanhoSoak("QV_SOAK_CTE_FALHAS", 500);
  // Each time-out waits it out, each killed process starts a program: a few of each.
  const int esperas = std::max(2, falhas / 25);
  const int mortes = 3;
  for (int c = 1; c <= documentos; ++c) {
    if (c > 1) Empresa(c);
    CTe(c, c);
  }
  espera_ = 1500;
  PreparaPrograma(1);
  // The claim of a killed process runs out after a second for this process too.
  common::Settings().Load(configuracao_);
  Sql("CREATE TABLE soak_falha (tipo INT NOT NULL) ENGINE=MEMORY");
  Sql("INSERT INTO soak_falha VALUES (0)");
  std::string condicoes;
  for (TFalhaCTe f : {kEscritaReserva, kEscritaAntecipada, kEscritaTentativa, kEscritaResposta})
    condicoes += std::string(condicoes.empty() ? "" : " OR ") + "(t = " + std::to_string(f) +
                 " AND " + CondicaoEscrita(f) + ")";
  Sql("CREATE TRIGGER soak_recusa BEFORE UPDATE ON cte_emissao FOR EACH ROW BEGIN"
      " DECLARE t INT; SELECT tipo INTO t FROM soak_falha; IF " + condicoes +
      " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '" + kRecusaCTe + "'; END IF; END");

  std::mt19937 sorte(20261217);
  int injetadas = 0, esperasInjetadas = 0, mortesNoEnvio = 0, mortesNaConsulta = 0;
  int recusadas = 0, mortos = 0, rodadas = 0, paradasNoLimite = 0, paradasSemDocumento = 0;
  int porTipo[kFalhasCTe] = {};

  const auto rodada = [&](bool comFalhas) {
    const std::vector<int> abertas = Abertas(false);
    for (const int codigo : abertas) {
      const std::string linha = Linha("envio_pendente, coalesce(chave_cte, '')", codigo);
      const bool pendente = linha != "N | ";
      std::vector<TFalhaCTe> possiveis = {kEscritaReserva, kEscritaTentativa, kEscritaResposta};
      if (pendente) {
        for (TFalhaCTe f : {kConsultaPerdida, kConexaoNaConsulta}) possiveis.push_back(f);
        if (esperasInjetadas < esperas) possiveis.push_back(kConsultaAtrasada);
        if (mortesNaConsulta < mortes) possiveis.push_back(kProcessoMortoNaConsulta);
      } else {
        for (TFalhaCTe f : {kRespostaPerdida, kConexaoNoEnvio, kEscritaAntecipada})
          possiveis.push_back(f);
        if (esperasInjetadas < esperas) possiveis.push_back(kRespostaAtrasada);
        if (mortesNoEnvio < mortes) possiveis.push_back(kProcessoMortoNoEnvio);
      }
      const TFalhaCTe f =
          comFalhas && injetadas < falhas ? possiveis[sorte() % possiveis.size()] : kSemFalha;
      ++porTipo[f];
      if (f != kSemFalha) ++injetadas;
      const char* servico = pendente ? kServicoConsultaCTe : kServicoRecepcaoCTe;
      std::atomic<bool> derrubou{false};
      const auto derruba = [&] {
        if (!derrubou.exchange(true)) qvtest::DerrubaConexoes(Conn());
      };
      switch (f) {
        case kRespostaPerdida:
        case kConsultaPerdida:
          peer_->DropNextReply(servico);
          break;
        case kRespostaAtrasada:
        case kConsultaAtrasada:
          ++esperasInjetadas;
          peer_->DelayNextReply(servico, 2 * espera_);
          break;
        case kConexaoNoEnvio:
          peer_->SetOnAuthorised([&](const std::string&) { derruba(); });
          break;
        case kConexaoNaConsulta:
          peer_->SetOnQueried([&](const std::string&) { derruba(); });
          break;
        case kEscritaTentativa:
          // The counter is written when nothing usable came back.
          peer_->DropNextReply(servico);
          [[fallthrough]];
        case kEscritaReserva:
        case kEscritaAntecipada:
        case kEscritaResposta:
          Sql("UPDATE soak_falha SET tipo = " + std::to_string(f));
          break;
        default:
          break;
      }
      if (f == kProcessoMortoNoEnvio || f == kProcessoMortoNaConsulta) {
        // A monitor's manual dispatch is killed while the authority answers it.
        ++(f == kProcessoMortoNoEnvio ? mortesNoEnvio : mortesNaConsulta);
        // It goes through the companies in order: killed at its first authorisation, or
        // when it asks about this row's key.
        std::atomic<pid_t> filho{0};
        const auto mata = [&filho] {
          if (filho > 0) ::kill(filho, SIGKILL);
        };
        const std::string chave = Linha("coalesce(chave_cte, '')", codigo);
        if (f == kProcessoMortoNoEnvio)
          peer_->SetOnAuthorised([&](const std::string&) { mata(); });
        else
          peer_->SetOnQueried([&](const std::string& consultada) {
            if (consultada == chave) mata();
          });
        filho = Dispara("morto.log");
        if (qvtest::EsperaPrograma(filho) == -SIGKILL)
          ++mortos;
        else
          std::printf("CT-e %d: o monitor não foi morto no meio:\n%s\n", codigo,
                      Saida("morto.log").c_str());
        peer_->SetOnAuthorised(nullptr);
        peer_->SetOnQueried(nullptr);
        // The dead process's claims run out before the duty meets their rows again.
        for (int i = 0; i < 50 && Valor("select count(*) from cte_emissao where envio_dono is not"
                                        " null and envio_reserva >= now() - interval 1 second") != "0";
             ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      const std::string texto = EnviaEmpresa(codigo);
      if (texto.find(kRecusaCTe) != std::string::npos) ++recusadas;
      Sql("UPDATE soak_falha SET tipo = 0");
      peer_->SetOnAuthorised(nullptr);
      peer_->SetOnQueried(nullptr);
    }
    return !abertas.empty();
  };

  // CT-e stopped at the limit must hold what they sent; the operator then releases them.
  const auto operador = [&] {
    const std::vector<int> paradas = Abertas(true);
    for (const int codigo : paradas) {
      ++paradasNoLimite;
      if (Linha("length(coalesce(chave_cte, '')), coalesce(xml_enviado, '') like '%<Signature%'",
                codigo) != "44 | 1") {
        ++paradasSemDocumento;
        std::printf("CT-e %d parado no limite sem a chave ou o documento enviado\n", codigo);
      }
    }
    Sql("update cte_emissao set tentativas_envio = 0 where status = 'A'");
    return !paradas.empty();
  };

  for (; rodadas < 100 && (injetadas < falhas || !Abertas(false).empty()); ++rodadas) {
    const bool houve = rodada(true);
    if (!houve && !operador() && injetadas < falhas) break;  // nothing left to fail
  }
  // The faults are spent: clean rounds settle the rest, the operator releasing rows at the limit.
  for (int i = 0; i < 20 && (rodada(false) || operador()); ++i) {
  }

  // What the authority holds against what the rows hold.
  std::map<std::string, int> porChave;
  std::map<std::string, qvtest::TCTePeer::TAuthorisation> autorizacoes;
  for (const auto& a : peer_->Authorised()) {
    ++porChave[a.chCTe];
    autorizacoes[a.chCTe] = a;
  }
  std::map<std::string, int> porNumero;  // series + number of each authorised key
  for (const auto& [chave, n] : porChave) porNumero[chave.substr(22, 12)] += n;
  int perdidos = paradasSemDocumento, duplicados = 0;
  std::set<std::string> chavesDasLinhas;
  db::TQuery q(&Conn());
  q.SetSQL("select codigo, status, envio_pendente, coalesce(envio_dono, '') dono,"
           " coalesce(chave_cte, '') chave, coalesce(protocolo, '') protocolo,"
           " coalesce(xml_enviado, '') xml from cte_emissao order by codigo");
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string chave = q.FieldByName("chave").AsString();
    chavesDasLinhas.insert(chave);
    const auto a = autorizacoes.find(chave);
    const bool ok = a != autorizacoes.end() && q.FieldByName("status").AsString() == "E" &&
                    q.FieldByName("envio_pendente").AsString() == "N" &&
                    q.FieldByName("dono").AsString().empty() &&
                    q.FieldByName("protocolo").AsString() == a->second.nProt &&
                    ElementoCTe(q.FieldByName("xml").AsString()) == a->second.Document;
    if (!ok) {
      ++perdidos;
      std::printf("CT-e %d não terminou autorizado: %s %s %s\n", q.FieldByName("codigo").AsInteger(),
                  q.FieldByName("status").AsString().c_str(),
                  q.FieldByName("envio_pendente").AsString().c_str(), chave.c_str());
    }
  }
  for (const auto& [chave, n] : porChave)
    if (!chavesDasLinhas.count(chave)) ++perdidos;  // authorised, and in no row
  for (const auto& [numero, n] : porNumero)
    if (n > 1) duplicados += n - 1;

  std::string tipos;
  for (int f = 1; f < kFalhasCTe; ++f)
    tipos += std::string(tipos.empty() ? "" : ", ") + kNomesFalhas[f] + " " +
             std::to_string(porTipo[f]);
  std::printf("soak cte: CT-e %d, falhas injetadas %d (%s), escritas recusadas %d, processos"
              " mortos %d, envios sem falha %d, rodadas %d, paradas no limite de tentativas %d,"
              " autorizações %zu, perdidos %d, duplicados %d\n",
              documentos, injetadas, tipos.c_str(), recusadas, mortos, porTipo[kSemFalha], rodadas,
              paradasNoLimite, peer_->Authorised().size(), perdidos, duplicados);
  EXPECT_GE(injetadas, falhas);
  EXPECT_EQ(mortos, mortesNoEnvio + mortesNaConsulta);
  EXPECT_EQ(perdidos, 0);
  EXPECT_EQ(duplicados, 0);
  EXPECT_EQ(static_cast<int>(porChave.size()), documentos);
}

}  // namespace
