#include "emission/notas_recebidas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tests/cad_db_fixture.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/tests/nfe_componente_teste.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/memo.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/support/conexoes_teste.h"
#include "tests/support/test_support.h"

namespace {

using qvtest::TSefazPeer;
using Doc = TSefazPeer::TDistributionDoc;

constexpr const char* kCNPJ = "12345678000195";

struct TBalao {
  bool erro;
  std::string titulo, texto;
  int ms;
};

class NotasRecebidas : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer_ = std::make_unique<TSefazPeer>();
    nfe::teste::Configurar(nfe_, tmp_.Path());
    const std::string schemas = nfe_.Configuracoes().Arquivos().PathSchemas();
    for (const std::string& arquivo :
         rtl::FindFiles(qvtest::SchemasDir() + "/nfe/evento-manifestacao-1.00", "*.xsd"))
      qvtest::WriteFile(rtl::IncludeTrailingPathDelimiter(schemas) + rtl::ExtractFileName(arquivo),
                        qvtest::ReadFile(arquivo));
    nfe_.Configuracoes().WebServices().Params().SetText(peer_->ServicosIni());
    nfe_.CarregarIniServicos(false);
    nfe_.Configuracoes().WebServices().SetTimeOut(20000);
    Cad()._usuario = 3;
    Sql("insert into parametros (empresa, cnpj, uf) values (1, '12.345.678/0001-95', 'SP')");
    Sql("insert into parametros_nota (empresa) values (1)");

    a_.nfe = &nfe_;
    a_.empresa = 1;
    a_.cnpj = "12.345.678/0001-95";
    a_.uf = "SP";
    a_.memo = &memo_;
    a_.Balao = [this](bool erro, const std::string& t, const std::string& x, int ms) {
      baloes_.push_back({erro, t, x, ms});
    };
    a_.Pausa = [this](int ms) { pausas_.push_back(ms); };
  }

  // Every request the authority got validates against its official schema, and every
  // 210210 lot carries a signature that verifies.
  void TearDown() override {
    if (peer_) {
      for (const qvtest::TSefazRequest& r : peer_->Requests()) {
        SCOPED_TRACE(r.Service);
        const bool evento = r.Service == "NFeRecepcaoEvento4";
        const auto v = nfe::exemplos::ValidarSchema(
            r.Message, evento ? "evento-manifestacao-1.00" : "distdfe-1.01",
            evento ? "envConfRecebto_v1.00.xsd" : "distDFeInt_v1.01.xsd");
        EXPECT_TRUE(v.valido) << v.mensagens << r.Message;
        // A reply cut on purpose is no answer to judge.
        if (r.Detail == "conexão derrubada no meio da resposta") continue;
        const auto resposta = nfe::exemplos::ValidarSchema(
            Entre(r.Reply, evento ? "<retEnvEvento" : "<retDistDFeInt",
                  evento ? "</retEnvEvento>" : "</retDistDFeInt>"),
            evento ? "evento-manifestacao-1.00" : "distdfe-1.01",
            evento ? "retEnvConfRecebto_v1.00.xsd" : "retDistDFeInt_v1.01.xsd");
        EXPECT_TRUE(resposta.valido) << resposta.mensagens << r.Reply;
        if (evento) {
          const std::string arquivo = tmp_.File("evento.xml");
          qvtest::WriteFile(arquivo, r.Message);
          const auto assinatura = nfe::teste::VerificarAssinatura(arquivo, "infEvento");
          EXPECT_TRUE(assinatura.valido) << assinatura.mensagens;
        }
      }
    }
    peer_.reset();
    TCadDbTest::TearDown();
  }

  static std::string Entre(const std::string& t, const std::string& de, const std::string& ate) {
    const size_t a = t.find(de), b = t.find(ate);
    return a == std::string::npos || b == std::string::npos ? t : t.substr(a, b + ate.size() - a);
  }
  std::string Log() const { return memo_.Lines().Text(); }
  bool NoLog(const std::string& trecho) const { return Log().find(trecho) != std::string::npos; }
  std::string Linhas(const std::string& sql) {
    db::TQuery q(&Conn());
    q.SetSQL(sql);
    q.Open();
    std::string r;
    for (q.First(); !q.Eof(); q.Next()) {
      for (int i = 0; i < q.FieldCount(); ++i) r += (i ? "|" : "") + q.Fields(i).AsString();
      r += "\n";
    }
    return r;
  }
  std::string Estados() {
    return Linhas(
        "select nsu, status, chave <> '', coalesce(data_manifesto = curdate(), '-') from"
        " nota_importada order by codigo");
  }

  qvtest::TTempDir tmp_;
  std::unique_ptr<TSefazPeer> peer_;
  nfe::TRUViNFe nfe_;
  ui::TMemo memo_;
  emission::TAmbienteNotasRecebidas a_;
  std::vector<TBalao> baloes_;
  std::vector<int> pausas_;
};

TEST(RemoveZerosEsquerda, Casos) {
  const std::pair<const char*, const char*> kCasos[] = {
      {"000000000000005", "5"}, {"000000000001230", "1230"}, {"120", "120"},
      {"000000000000000", ""},  {"", ""},                    {"0a0", "a0"}};
  for (const auto& [entrada, esperado] : kCasos) EXPECT_EQ(emission::RemoveZerosEsquerda(entrada), esperado) << entrada;
}

TEST_F(NotasRecebidas, PrimeiraConsultaGravaANotaEOUltimoNsu) {
  const auto chaves = peer_->SetDistribution(kCNPJ, {{5, "resNFe", 0, ""}});
  emission::ConsultaNSU(a_);
  EXPECT_TRUE(NoLog("] Consultando SEFAZ a partir do NSU: 0\r\n")) << Log();
  const auto pedidos = peer_->RequestsTo("NFeDistribuicaoDFe");
  ASSERT_EQ(pedidos.size(), 1u) << Log();
  EXPECT_NE(pedidos[0].Message.find("<CNPJ>12345678000195</CNPJ>"), std::string::npos);
  EXPECT_NE(pedidos[0].Message.find("<ultNSU>000000000000000</ultNSU>"), std::string::npos);
  EXPECT_EQ(Valor("select ultimo_nsu from parametros_nota"), "5");
  const std::string& k = chaves[0];
  EXPECT_EQ(Linhas("select numero, serie, nsu, status, empresa, usuario, cnpj, nome, tipo, total,"
                   " chave, data_emissao is not null, hora_consulta is not null, xml like '%<resNFe%'"
                   " from nota_importada"),
            std::to_string(std::stoi(k.substr(25, 9))) + "|" + k.substr(22, 3) +
                "|5|N|1|3|11222333000181|OUTRA EMPRESA LTDA|S|100|" + k + "|1|1|1\n");
  EXPECT_TRUE(NoLog("] Nota importada: " + k.substr(25, 9) + " NSU=000000000000005 Data="))
      << Log();
  ASSERT_FALSE(baloes_.empty());
  EXPECT_EQ(baloes_.back().titulo, "Consulta NFe SEFAZ");
  EXPECT_EQ(baloes_.back().texto, "Ultima consulta: NSU=000000000000005 / Max=000000000000005");
}

TEST_F(NotasRecebidas, PaginasEventosESentinela) {
  // Note 0 by its summary with its events; note 1 by its summary and then its full XML.
  peer_->SetDistribution(kCNPJ, {{1, "resNFe", 0, ""},
                                 {2, "resEvento", 0, ""},
                                 {3, "procEventoNFe", 0, ""},
                                 {4, "resNFe", 1, ""},
                                 {5, "procNFe", 1, ""}});
  peer_->SetDistributionPageSize(2);
  emission::ConsultaNSU(a_);
  EXPECT_EQ(peer_->RequestsTo("NFeDistribuicaoDFe").size(), 3u) << Log();
  EXPECT_EQ(Estados(), "1|N|1|-\n4|N|1|-\n5|S|0|-\n") << Log();
  EXPECT_TRUE(NoLog("] Sentinela NSU inserido: 5 (nota ja existia).")) << Log();
  EXPECT_EQ(Valor("select ultimo_nsu from parametros_nota"), "5");

  // The next run starts at 5 and finds nothing; the same answer again makes no sentinel.
  memo_.Clear();
  emission::ConsultaNSU(a_);
  EXPECT_TRUE(NoLog("] Consultando SEFAZ a partir do NSU: 5\r\n")) << Log();
  EXPECT_TRUE(NoLog("] Nenhum documento novo localizado. NSU=000000000000005 maxNSU=000000000000005"))
      << Log();
  Sql("update parametros_nota set ultimo_nsu = 3");
  emission::ConsultaNSU(a_);
  EXPECT_EQ(Estados(), "1|N|1|-\n4|N|1|-\n5|S|0|-\n") << Log();
}

TEST_F(NotasRecebidas, RespostaInteiraOuNada) {
  peer_->SetDistribution(kCNPJ, {{1, "resNFe", 0, ""}, {2, "resNFe", 1, ""}, {3, "resNFe", 2, ""}});
  Sql("create trigger t_falha before insert on nota_importada for each row begin"
      " if new.nsu = 2 then signal sqlstate '45000' set message_text = 'disco cheio'; end if; end");
  emission::ConsultaNSU(a_);
  EXPECT_EQ(Estados(), "");
  EXPECT_EQ(Valor("select coalesce(ultimo_nsu, 'null') from parametros_nota"), "null");
  EXPECT_TRUE(NoLog("] Erro na consulta SEFAZ: ")) << Log();
  EXPECT_TRUE(NoLog("disco cheio")) << Log();
  ASSERT_EQ(baloes_.size(), 2u);
  EXPECT_TRUE(baloes_[0].erro);
  EXPECT_EQ(baloes_[0].titulo, "ERRO NA CONSULTA SEFAZ");
  EXPECT_EQ(baloes_[0].ms, 600000);
  EXPECT_FALSE(Cad().erp.InTransaction());
}

TEST_F(NotasRecebidas, RecusaDoServicoEParametrosFaltando) {
  peer_->AnswerNextDistribution(656, "Rejeição: Consumo Indevido");
  emission::ConsultaNSU(a_);
  EXPECT_TRUE(NoLog("] Erro na consulta SEFAZ: Rejeição: Consumo Indevido")) << Log();
  EXPECT_EQ(Valor("select coalesce(ultimo_nsu, 'null') from parametros_nota"), "null");

  struct Caso {
    std::string cnpj, uf, log, titulo;
  };
  const Caso kCasos[] = {
      {"", "SP", "Erro consulta SEFAZ: CNPJ nao configurado nos parametros.", "CNPJ NAO ENCONTRADO"},
      {kCNPJ, "XX", "Erro consulta SEFAZ: UF nao configurada nos parametros.", "UF NAO ENCONTRADO"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.titulo);
    baloes_.clear();
    emission::TAmbienteNotasRecebidas a = a_;
    a.cnpj = c.cnpj;
    a.uf = c.uf;
    emission::ConsultaNSU(a);
    EXPECT_TRUE(NoLog(c.log)) << Log();
    ASSERT_EQ(baloes_.size(), 1u);
    EXPECT_EQ(baloes_[0].titulo, c.titulo);
  }
  EXPECT_EQ(peer_->RequestsTo("NFeDistribuicaoDFe").size(), 1u);
}

TEST_F(NotasRecebidas, CienciaPorRespostaDaSefaz) {
  db::TQuery q(&Conn());
  q.SetSQL(
      "insert into nota_importada (codigo, empresa, chave, nsu, status, data_emissao,"
      " data_manifesto) values"
      " (1, 1, :k1, 1, 'N', curdate(), null), (2, 1, :k2, 2, 'E', curdate(), null),"
      " (3, 1, :k3, 3, 'S', curdate(), null), (4, 1, :k4, 4, 'N', curdate(), null),"
      " (5, 1, :k5, 5, 'N', curdate() - interval 10 day, null),"
      " (6, 1, :k6, 6, 'N', curdate() - interval 60 day, null), (7, 1, :k6, 7, 'N', null, null),"
      " (8, 1, :k6, 8, 'M', curdate(), curdate()), (9, 1, '', 9, 'N', curdate(), null),"
      " (10, 2, :k6, 10, 'N', curdate(), null)");
  for (int i = 1; i <= 6; ++i)
    q.ParamByName("k" + std::to_string(i))
        .SetAsString("352412112223330001815500100000000" + std::to_string(i) + "1123456780");
  q.ExecSQL();
  peer_->AnswerNextEvents({{135, "Evento registrado e vinculado a NF-e"},
                           {573, "Rejeição: Duplicidade de evento"},
                           {596, "Rejeição: Evento apresentado após o prazo permitido"},
                           {650, "Rejeição: Evento de \"Ciência da Operação\" para NF-e cancelada"},
                           {217, "Rejeição: NF-e não consta na base de dados da SEFAZ"}});
  emission::ManifestaCiencia(a_);
  EXPECT_EQ(Estados(),
            "1|M|1|1\n2|M|1|1\n3|M|1|1\n4|R|1|1\n5|C|1|-\n6|N|1|-\n7|N|1|-\n8|M|1|1\n9|N|0|-\n"
            "10|N|1|-\n")
      << Log();
  const auto eventos = peer_->RequestsTo("NFeRecepcaoEvento4");
  ASSERT_EQ(eventos.size(), 5u);
  for (const auto& e : eventos) {
    EXPECT_NE(e.Message.find("<tpEvento>210210</tpEvento>"), std::string::npos);
    EXPECT_NE(e.Message.find("<cOrgao>91</cOrgao>"), std::string::npos);
    EXPECT_NE(e.Message.find("<CNPJ>12345678000195</CNPJ>"), std::string::npos);
  }
  EXPECT_TRUE(NoLog("] Ciência da Operação: 5 nota(s) pendente(s).")) << Log();
  EXPECT_TRUE(NoLog("] Ciência recusada pela SEFAZ. Status=650 ")) << Log();
  EXPECT_TRUE(NoLog("] Falha ao registrar ciência da nota. Status=217 ")) << Log();
  EXPECT_EQ(pausas_, std::vector<int>(5, 2000));

  // The row left "C" is asked again on the next cycle.
  emission::ManifestaCiencia(a_);
  EXPECT_EQ(peer_->RequestsTo("NFeRecepcaoEvento4").size(), 6u);
}

TEST_F(NotasRecebidas, CienciaNoMaximoVinte) {
  for (int i = 0; i < 22; ++i)
    Sql("insert into nota_importada (empresa, chave, nsu, status, data_emissao) values (1,"
        " '35241211222333000181550010000" + std::to_string(10000 + i) + "1123456780', " +
        std::to_string(i + 1) + ", 'N', curdate())");
  emission::ManifestaCiencia(a_);
  EXPECT_EQ(peer_->RequestsTo("NFeRecepcaoEvento4").size(), 20u);
  EXPECT_EQ(Valor("select count(*) from nota_importada where status = 'M'"), "20");
}

TEST_F(NotasRecebidas, DownloadPorChave) {
  const auto chaves = peer_->SetDistribution(
      kCNPJ, {{1, "resNFe", 0, ""}, {2, "procNFe", 0, ""}, {3, "resNFe", 1, "99888777000166"},
              {4, "procNFe", 1, ""}, {5, "resNFe", 2, ""}, {6, "procNFe", 2, ""}});
  db::TQuery q(&Conn());
  q.SetSQL(
      "insert into nota_importada (codigo, empresa, chave, nsu, status, xml) values"
      " (1, 1, :cancelada, 5, 'M', 'resumo'), (2, 1, :k0, 1, 'M', 'resumo'),"
      " (3, 1, :k1, 3, 'M', 'resumo'), (4, 1, :k1, 30, 'E', 'resumo'),"
      " (5, 1, :desconhecida, 7, 'M', 'resumo'), (6, 1, :k0, 0, 'M', 'resumo'),"
      " (7, 1, :k0, 9, 'N', 'resumo')");
  q.ParamByName("cancelada").SetAsString(chaves[2]);
  q.ParamByName("k0").SetAsString(chaves[0]);
  q.ParamByName("k1").SetAsString(chaves[1]);
  q.ParamByName("desconhecida").SetAsString("35241211222333000181550010000099991123456789");
  q.ExecSQL();
  peer_->AnswerNextDistribution(653, "Rejeição: NF-e Cancelada, arquivo indisponível para download");
  emission::BaixaNotasManifestadas(a_);

  EXPECT_EQ(Linhas("select codigo, status, xml like '<?xml%<nfeProc%' from nota_importada"
                   " order by codigo"),
            "1|C|0\n2|S|1\n3|C|0\n4|C|0\n5|M|0\n6|M|0\n7|N|0\n")
      << Log();
  EXPECT_TRUE(NoLog("] Iniciando download de 4 notas manifestadas.")) << Log();
  EXPECT_TRUE(NoLog("] NF-e cancelada na SEFAZ. NSU=5")) << Log();
  EXPECT_TRUE(NoLog("] XML completo salvo com sucesso. Chave=" + chaves[0])) << Log();
  EXPECT_TRUE(NoLog("] XML ignorado por divergencia de CNPJ. Empresa=1 CNPJ empresa=12345678000195"
                    " CNPJ destinatario XML=99888777000166 Chave=" + chaves[1]))
      << Log();
  EXPECT_TRUE(NoLog("] Documento nao localizado na SEFAZ. Chave=35241211222333000181550010000099991123456789"
                    " (manifesto pode ainda nao ter sido processado)"))
      << Log();
  EXPECT_EQ(pausas_, std::vector<int>(4, 3000));

  // The stored XML is the authorised note, schema-valid.
  const auto v = nfe::exemplos::ValidarSchema(
      Valor("select xml from nota_importada where codigo = 2"), "4.00-PL_010b", "procNFe_v4.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens;

  memo_.Clear();
  Sql("update nota_importada set status = 'N' where status = 'M'");
  emission::BaixaNotasManifestadas(a_);
  EXPECT_TRUE(NoLog("] Nenhuma nota pendente de download (status M).")) << Log();
}

// A manifestation that went out while its row could not record the answer (the reply lost,
// the row's write refused, the database link killed) waits in the send journal: the next
// run sends it again even when the row has left the selection, and the authority's duplicate
// answer (573) records it. The authority registers it once.
TEST_F(NotasRecebidas, CienciaSemRespostaGravadaSaiDeNovo) {
  const struct {
    const char* nome;
    std::function<void()> falha, desfaz;
  } kCasos[] = {
      {"resposta perdida", [this] { peer_->DropNextEventReply(); }, [] {}},
      {"gravação recusada",
       [this] {
         Sql("CREATE TRIGGER recusa_ciencia BEFORE UPDATE ON nota_importada FOR EACH ROW BEGIN"
             " IF NEW.status = 'M' THEN"
             " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste';"
             " END IF; END");
       },
       [this] { Sql("DROP TRIGGER recusa_ciencia"); }},
      {"conexão derrubada",
       [this] {
         peer_->SetOnEventRegistered([this](const std::string&, const std::string&, int) {
           qvtest::DerrubaConexoes(Conn());
         });
       },
       [this] {
         peer_->SetOnEventRegistered(nullptr);
         Cad().erp.Disconnect();
         Cad().erp.Connect();
       }},
  };
  int n = 0;
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.nome);
    const std::string chave =
        "35241211222333000181550010000000" + std::to_string(10 + n) + "1123456780";
    Sql("insert into nota_importada (codigo, empresa, chave, nsu, status, data_emissao) values"
        " (" + std::to_string(20 + n) + ", 1, '" + chave + "', " + std::to_string(20 + n) +
        ", 'N', curdate())");
    const std::string linha = "select concat(status, ' ', coalesce(data_manifesto = curdate(), '-'))"
                              " from nota_importada where codigo = " + std::to_string(20 + n);
    c.falha();
    emission::ManifestaCiencia(a_);
    c.desfaz();
    EXPECT_EQ(Valor(linha), "N -") << Log();
    EXPECT_EQ(Valor("select count(*) from envio_evento where tabela = 'nota_importada' and"
                    " pendente = 'S' and chave = '" + chave + "'"),
              "1");
    Sql("update nota_importada set data_emissao = curdate() - interval 90 day where codigo = " +
        std::to_string(20 + n));
    emission::ManifestaCiencia(a_);
    EXPECT_EQ(Valor(linha), "M 1") << Log();
    EXPECT_EQ(Valor("select concat(pendente, ' ', cstat) from envio_evento where chave = '" +
                    chave + "'"),
              "N 573");
    int registrados = 0;
    for (const auto& e : peer_->RegisteredEvents()) registrados += e.chNFe == chave;
    EXPECT_EQ(registrados, 1);
    ++n;
  }
  // Nothing pending, nothing selectable: no event goes out.
  const size_t enviados = peer_->RequestsTo("NFeRecepcaoEvento4").size();
  emission::ManifestaCiencia(a_);
  EXPECT_EQ(peer_->RequestsTo("NFeRecepcaoEvento4").size(), enviados);
}

}  // namespace
