// Soak run of the NFC-e send journal: 200 notes sent from the point of sale and resent by
// the monitor's duty, against the local tax authority and the private MariaDB, with 1,000
// faults injected at random (reply lost, the authorisation's write refused, the database
// link killed after the authority accepted, the service out of order, a refusal, the stored
// XML truncated for a while). At the end every note must be authorised exactly once and its
// row must hold that authorisation: it prints the notes lost and duplicated, and fails when
// either is not 0. Run by scripts/bench (QV_DB_* of scripts/mariadb in the environment);
// QV_SOAK_NOTAS and QV_SOAK_FALHAS change the sizes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/tests/contingencia_teste.h"
#include "common/dados_nfe.h"
#include "emission/envia_nfce.h"
#include "emission/enviar_dfe.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"

namespace {

using emission::RespostaEnvioDFe;

int Tamanho(const char* variavel, int padrao) {
  const char* v = std::getenv(variavel);
  return v && *v ? std::atoi(v) : padrao;
}

enum TFalha {
  kNenhuma,
  kRespostaPerdida,
  kGravacaoRecusada,
  kConexaoDerrubada,
  kForaDoAr,
  kRecusa,
  kXMLTruncado,
  kFalhas
};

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

  void Reconecta() {
    db::TConnection& erp = common::Cad().erp;
    if (erp.Ping()) return;
    erp.Disconnect();
    Db().Configure(erp);
    erp.Connect();
  }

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

  void Envia(int codigo, bool interativo, const std::string& servicos) {
    common::CADNFE()._cod_nota = std::to_string(codigo);
    AbreNota(codigo);
    auto f = NovoForm(servicos);
    RespostaEnvioDFe r;
    try {
      if (interativo)
        emission::EnviaNFCe(*f, false, "", "", r);
      else
        emission::EnviaNFCeContingencia(*f, r);
    } catch (const rtl::Exception&) {
      // The faults make sends raise; the row keeps what the journal wrote.
    }
  }
};

TEST_F(Soak, NenhumaNotaPerdidaNemDuplicada) {
  const int notas = Tamanho("QV_SOAK_NOTAS", 200);
  const int falhas = Tamanho("QV_SOAK_FALHAS", 1000);
  CriaNotas(notas);
  std::mt19937 sorte(20261216);
  int injetadas = 0;
  int porTipo[kFalhas] = {};
  std::map<std::string, std::string> truncadas;  // codigo -> the XML taken away
  std::string fechado;
  {
    auto fora = std::make_unique<qvtest::TSefazPeer>();
    fechado = fora->ServicosIni();
  }
  const std::string servicos = sefaz_->ServicosIni();
  Servicos(servicos);
  // Resends skip the attempt limit here: the faults are many, the notes must all settle.
  const auto zeraTentativas = [&] { Sql("update nota set tentativas_envio = 0"); };

  for (int rodada = 0; rodada < 200; ++rodada) {
    std::vector<int> pendentes = Pendentes();
    if (pendentes.empty() && truncadas.empty()) break;
    zeraTentativas();
    for (int codigo : pendentes) {
      const std::string c = std::to_string(codigo);
      if (truncadas.count(c)) {
        // An operator puts the document back from the saved file.
        db::TQuery q(&Conn());
        q.SetSQL("update nota set nfe_xml = :xml where codigo = :codigo");
        q.ParamByName("xml").SetAsString(truncadas[c]);
        q.ParamByName("codigo").SetAsInteger(codigo);
        q.ExecSQL();
        truncadas.erase(c);
      }
      // Every attempt gets one fault that its road meets while the budget lasts; then clean
      // rounds settle the rest. A row sent without a recorded answer is asked about first:
      // only the faults of a query reach it. A row without a stored XML has none to spoil.
      const std::string xmlAtual =
          Valor("select coalesce(nfe_xml, '') from nota where codigo = " + c);
      const bool pendente =
          !xmlAtual.empty() &&
          (Valor("select envio_pendente from nota where codigo = " + c) == "S" ||
           Valor("select status from nota where codigo = " + c) == "R" ||
           Valor("select status from nota where codigo = " + c) == "P");
      std::vector<TFalha> possiveis;
      if (pendente)
        possiveis = {kGravacaoRecusada, kForaDoAr, kXMLTruncado};
      else
        possiveis = {kRespostaPerdida, kGravacaoRecusada, kConexaoDerrubada, kForaDoAr, kRecusa};
      if (!pendente && !xmlAtual.empty()) possiveis.push_back(kXMLTruncado);
      const TFalha f = injetadas < falhas ? possiveis[sorte() % possiveis.size()] : kNenhuma;
      ++porTipo[f];
      std::string ini = servicos;
      switch (f) {
        case kNenhuma:
          break;
        case kRespostaPerdida:
          sefaz_->DropNextLotReply();
          break;
        case kGravacaoRecusada:
          Sql("CREATE TRIGGER recusa BEFORE UPDATE ON nota FOR EACH ROW BEGIN IF"
              " NEW.nfe_codstatus = 100 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT ="
              " 'recusada'; END IF; END");
          break;
        case kConexaoDerrubada:
          sefaz_->SetOnAuthorised([this](const std::string&) { DerrubaConexoes(); });
          break;
        case kForaDoAr:
          ini = fechado;
          break;
        case kRecusa:
          sefaz_->RejectNextNote(999, "Rejeição: falha injetada");
          break;
        case kXMLTruncado: {
          const std::string& xml = xmlAtual;
          truncadas[c] = xml;
          db::TQuery q(&Conn());
          q.SetSQL("update nota set nfe_xml = :xml where codigo = :codigo");
          q.ParamByName("xml").SetAsString(xml.substr(0, xml.size() / 2));
          q.ParamByName("codigo").SetAsInteger(codigo);
          q.ExecSQL();
          break;
        }
        case kFalhas:
          break;
      }
      if (f != kNenhuma) ++injetadas;
      Reconecta();
      const bool interativo = Valor("select status from nota where codigo = " + c) == "A" &&
                              Valor("select envio_pendente from nota where codigo = " + c) == "N";
      Envia(codigo, interativo || sorte() % 4 == 0, ini);
      sefaz_->SetOnAuthorised(nullptr);
      if (f == kGravacaoRecusada) Sql("DROP TRIGGER IF EXISTS recusa");
      Reconecta();
    }
  }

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
  q.SetSQL("select codigo, status, nfe_codstatus, chave_nfe, nfe_protocolo, nfe_xml from nota"
           " where tipo = 4");
  q.Open();
  std::set<std::string> chavesDasLinhas;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string chave = q.FieldByName("chave_nfe").AsString();
    chavesDasLinhas.insert(chave);
    const std::string xml = q.FieldByName("nfe_xml").AsString();
    const bool ok = q.FieldByName("status").AsString() == "F" &&
                    q.FieldByName("nfe_codstatus").AsInteger() == 100 && porChave.count(chave) &&
                    q.FieldByName("nfe_protocolo").AsString() == protocolos[chave] &&
                    qvtest::Entre(xml, "<DigestValue>", "</DigestValue>") == resumos[chave];
    if (!ok) {
      ++perdidas;
      std::printf("nota %d não terminou autorizada: %s %s\n", q.FieldByName("codigo").AsInteger(),
                  q.FieldByName("status").AsString().c_str(),
                  q.FieldByName("nfe_codstatus").AsString().c_str());
    }
  }
  for (const auto& [chave, n] : porChave)
    if (!chavesDasLinhas.count(chave)) ++perdidas;  // authorised, and in no row
  for (const auto& [numero, n] : porNumero)
    if (n > 1) duplicadas += n - 1;
  std::printf("soak: notas %d, falhas injetadas %d (resposta perdida %d, gravação recusada %d,"
              " conexão derrubada %d, fora do ar %d, recusa %d, XML truncado %d), envios sem"
              " falha %d, autorizações %zu, perdidas %d, duplicadas %d\n",
              notas, injetadas, porTipo[kRespostaPerdida], porTipo[kGravacaoRecusada],
              porTipo[kConexaoDerrubada], porTipo[kForaDoAr], porTipo[kRecusa],
              porTipo[kXMLTruncado], porTipo[kNenhuma], sefaz_->Authorised().size(), perdidas,
              duplicadas);
  EXPECT_EQ(perdidas, 0);
  EXPECT_EQ(duplicadas, 0);
  EXPECT_EQ(static_cast<int>(porChave.size()), notas);
}

}  // namespace
