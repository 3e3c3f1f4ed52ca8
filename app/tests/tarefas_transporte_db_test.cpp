// The transport tick against a fresh database, with the local GNRE portal and CT-e tax
// authority (which judge every message with the official schemas): the GNRE, CIOT and CT-e
// queues of a company, what each row becomes, and what the authorities were sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tarefas_transporte.h"
#include "app/tela_quorvantix.h"
#include "app/tests/transporte_teste.h"
#include "common/tests/cad_db_fixture.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/tests/cte_componente_teste.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/ws/gnre_web_services.h"
#include "platform/db/query.h"
#include "tests/peers/cte_peer.h"
#include "tests/peers/gnre_peer.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

// The line without its "[dd/mm/yyyy hh:nn:ss] " stamp.
std::string SemCarimboTarefasTransporte(const std::string& linha) {
  return linha.size() > 22 && linha[0] == '[' ? linha.substr(22) : linha;
}

class TransporteDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pasta_ = tmp_.Path() + "/";
    qvtest::InsereEmpresaTransporte(Conn());
    qvtest::WriteFile(pasta_ + "ERP.INI", "[WebService]\nAmbiente=1\n");

    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    auto tarefas = std::make_unique<monitor::TTarefasTransporte>();
    tarefas->PastaPrograma = pasta_;
    tarefas_ = tarefas.get();
    form_->SetTarefas(std::move(tarefas));
    form_->Timer.SetEnabled(true);
  }
  void TearDown() override {
    form_.reset();
    gnre_.reset();
    cte_.reset();
    TCadDbTest::TearDown();
  }

  void ComGnre() {
    gnre_ = std::make_unique<qvtest::TGnrePeer>();
    form_->ckGnre.SetChecked(true);
    tarefas_->AposConfigurarGNRE = [this](gnre::TRUViGNRE& g) {
      g.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
      g.Configuracoes().Arquivos().SetPathSchemas(qvtest::SchemasDir() + "/gnre/2.00");
      g.Configuracoes().WebServices().Params().SetText(gnre_->ServicosIni());
      g.CarregarIniServicos(false);
      g.Configuracoes().WebServices().SetTimeOut(20000);
      g.WebServices().Retorno().SetDormir([](uint32_t) {});
    };
  }
  void ComCte() {
    cte_ = std::make_unique<qvtest::TCTePeer>();
    form_->ckCte.SetChecked(true);
    tarefas_->AposConfigurarCTe = [this](cte::TRUViCTe& c) {
      c.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
      c.Configuracoes().Arquivos().SetPathSalvar(pasta_ + "cte");
      c.Configuracoes().Arquivos().SetPathSchemas(cte::teste::MontarPastaSchemas(pasta_ + "schemas"));
      c.Configuracoes().WebServices().Params().SetText(cte_->ServicosIni());
      c.CarregarIniServicos(false);
      c.Configuracoes().WebServices().SetTimeOut(20000);
    };
  }

  void Guia(int codigo, const std::string& uf = "PR", const std::string& receita = "100099",
            const std::string& status = "A", const std::string& extra = "") {
    Sql("insert into gnre (codigo, empresa, status, uf_favorecida, receita, doc_origem,"
        " tipo_doc_origem, tipo_identificacao_emitente, doc_emitente, ie_emitente,"
        " razao_emitente, endereco_emitente, municipio_emitente, uf_emitente, cep_emitente,"
        " referencia_mes, referencia_ano, valor_principal, valor_total, data_vencimento"
        + std::string(extra.empty() ? "" : ", id_guia, numero_recibo") +
        ") values (" + std::to_string(codigo) + ", 1, '" + status + "', '" + uf + "', '" +
        receita + "', '12345', '', 1, '12.345.678/0001-95', '110042490114', 'TRANSPORTES TESTE',"
        " 'PRACA DA SE 100', '50308', 'SP', '01001-000', 3, 2026, 150.25, 150.25, '2026-12-30'" +
        extra + ")");
  }

  void Tick() { form_->Evento([this] { form_->TimerTransporteTimer(); }); }
  std::vector<std::string> Log() const {
    std::vector<std::string> r;
    const rtl::TStringList& linhas = form_->MemoDados.Lines();
    for (int i = 0; i < linhas.Count(); ++i) r.push_back(SemCarimboTarefasTransporte(linhas[i]));
    return r;
  }
  bool Registrou(const std::string& texto) const {
    for (const std::string& l : Log())
      if (l == texto) return true;
    return false;
  }
  std::string TodoLog() const { return form_->MemoDados.Lines().Text(); }

  qvtest::TTempDir tmp_;
  std::string pasta_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  monitor::TTarefasTransporte* tarefas_ = nullptr;
  std::unique_ptr<qvtest::TGnrePeer> gnre_;
  std::unique_ptr<qvtest::TCTePeer> cte_;
};

TEST_F(TransporteDb, GuiasPendentesDezPorTickNoAmbienteConfiguradoConsultadasPeloRecibo) {
  ComGnre();
  for (int c = 1; c <= 11; ++c) Guia(c);
  Tick();
  EXPECT_EQ(Valor("select count(*) from gnre where status = 'E'"), "10") << TodoLog();
  EXPECT_EQ(Valor("select status from gnre where codigo = 11"), "A");
  // Sent, then queried in the same tick under the batch's receipt.
  EXPECT_EQ(Valor("select concat(id_guia, ' ', numero_recibo, ' ', left(motivo, 10)) from gnre"
                  " where codigo = 7"),
            "PR1000997 1234567890 Consulta: ");
  EXPECT_TRUE(Registrou("Encontradas 10 GNRE(s) para enviar.")) << TodoLog();
  EXPECT_TRUE(Registrou("GNRE 7 - UF Favorecida: PR, Receita: 100099, Emitente: TRANSPORTES TESTE"));
  EXPECT_TRUE(Registrou("GNRE 7 enviada com sucesso"));
  EXPECT_TRUE(Registrou("Consultando 10 GNRE(s)."));

  std::vector<qvtest::TGnreRequest> lotes;
  for (const auto& r : gnre_->Requests()) {
    EXPECT_TRUE(r.Valid) << r.Service << ": " << r.Detail;
    if (r.Service == "GnreLoteRecepcao") lotes.push_back(r);
  }
  ASSERT_EQ(lotes.size(), 10u);
  EXPECT_NE(lotes[6].Message.find("<identificadorGuia>000007</identificadorGuia>"),
            std::string::npos) << lotes[6].Message;
  EXPECT_NE(lotes[6].Message.find("<mes>03</mes>"), std::string::npos);
  // ERP.INI's Ambiente 1 is homologation: the result queries say so.
  for (const auto& r : gnre_->Requests())
    if (r.Service == "GnreResultadoLote") {
      EXPECT_NE(r.Message.find("<ambiente>2</ambiente>"), std::string::npos) << r.Message;
    }
  // The empty origin-document type is type 10.
  EXPECT_NE(lotes[6].Message.find("tipo=\"10\""), std::string::npos) << lotes[6].Message;

  // The next tick sends the eleventh and queries the ten under their batch's receipt.
  form_->MemoDados.Clear();
  Tick();
  EXPECT_EQ(Valor("select status from gnre where codigo = 11"), "E");
  EXPECT_TRUE(Registrou("Consultando 10 GNRE(s).")) << TodoLog();
  EXPECT_TRUE(Registrou("GNRE 11 enviada com sucesso"));
  EXPECT_TRUE(Registrou("Consulta GNRE PR1000997 realizada"));
  EXPECT_EQ(Valor("select id_guia from gnre where codigo = 7"), "PR1000997");
  EXPECT_EQ(Valor("select left(motivo, 10) from gnre where codigo = 7"), "Consulta: ");
  int consultas = 0;
  for (const auto& r : gnre_->Requests())
    if (r.Service == "GnreResultadoLote" && r.Message.find("1234567890") != std::string::npos)
      ++consultas;
  EXPECT_GE(consultas, 21);  // one result per batch sent, then one per guide queried
}

TEST_F(TransporteDb, GuiaRecusadaOuComFalhaSaiDaFilaECanceladaLocalUmaVez) {
  ComGnre();
  // A state of no such name: the portal refuses the batch's schema.
  Guia(1, "XX");
  Guia(2, "PR", "100099", "C", ", 'PR1000992', '1234567890'");
  Tick();
  // A SOAP fault says nothing about the batch that went out: the guide stops, written
  // ahead, for the operator to check the portal.
  EXPECT_EQ(Valor("select concat(status, envio_pendente) from gnre where codigo = 1"), "AS")
      << TodoLog();
  EXPECT_EQ(Valor("select left(motivo, 41) from gnre where codigo = 1"),
            "Lote da GNRE XX1000991 enviado sem recibo");
  Tick();
  Tick();
  EXPECT_EQ(Valor("select concat(status, ' ', coalesce(motivo, '')) from gnre where codigo = 2"),
            "C  | Cancelada localmente");
  int lotes = 0;
  for (const auto& r : gnre_->Requests()) lotes += r.Service == "GnreLoteRecepcao";
  EXPECT_LE(lotes, 1);  // refused once, never again
}

TEST_F(TransporteDb, CiotContaSemMudarNada) {
  form_->ckCiot.SetChecked(true);
  for (const char* s : {"A", "A", "T", "C", "X"})
    Sql(std::string("insert into ciot (empresa, status) values (1, '") + s + "')");
  Tick();
  Tick();
  EXPECT_EQ(Valor("select group_concat(status order by codigo separator '') from ciot"), "AATCX");
  int encontrados = 0;
  for (const std::string& l : Log())
    encontrados += l == "CIOT: Encontrados 2 registros (stub ativo - implementacao futura)";
  EXPECT_EQ(encontrados, 2) << TodoLog();
  EXPECT_TRUE(Registrou("CIOT: Consultando 1 registros (stub)"));
  EXPECT_TRUE(Registrou("CIOT: Cancelando 1 registros (stub)"));
  EXPECT_TRUE(Registrou("=== FIM CICLO TRANSPORTE ==="));
  EXPECT_TRUE(form_->TimerTransporte.Enabled());
}

TEST_F(TransporteDb, TickSemSwitchNaoRearmaTransporte) {
  Tick();
  EXPECT_TRUE(Registrou("Empresa: 1 - TRANSPORTES")) << TodoLog();
  EXPECT_FALSE(form_->TimerTransporte.Enabled());
}

class CTeDb : public TransporteDb {
protected:
  void SetUp() override {
    TransporteDb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into cidade (codigo, sigla, nome, uf) values (1, '3550308', 'SAO PAULO', 'SP'),"
        " (2, '4106902', 'CURITIBA', 'PR')");
    Sql("insert into bairro (codigo, nome) values (1, 'CENTRO')");
    Sql("insert into cliente (codigo, razao, cnpj, endereco, numero, bairro, cidade) values"
        " (10, 'REMETENTE LTDA', '11.222.333/0001-81', 'RUA A', '10', 1, 1),"
        " (20, 'DESTINATARIO LTDA', '11222333000181', 'RUA B', '20', 1, 2)");
    ComCte();
  }
  void CTe(int codigo, int tentativas = 0, const std::string& status = "A") {
    Sql("insert into cte_emissao (codigo, empresa, status, tentativas_envio, remetente,"
        " destinatario, uf_inicio, codigo_verificacao, cfop, serie, numero, modal,"
        " codigo_municipio_envio, nome_municipio_envio, uf_envio, codigo_municipio_inicial,"
        " nome_municipio_inicial, uf_inicial, codigo_municipio_final, nome_municipio_final,"
        " uf_final, valor_servico, valor_receber, valor_carga, produto_predominante,"
        " unidade_medida, quantidade_carga, rntrc, base_calculo_icms, aliquota_icms,"
        " valor_icms) values (" + std::to_string(codigo) + ", 1, '" + status + "', " +
        std::to_string(tentativas) + ", 10, 20, 'SP', " + std::to_string(10000000 + codigo) +
        ", 5353, '1', " + std::to_string(codigo) + ", 1, 3550308, 'SAO PAULO', 'SP', 3550308,"
        " 'SAO PAULO', 'SP', 4106902, 'CURITIBA', 'PR', 500, 500, 10000, 'PECAS', 1, 120.5,"
        " '12345678', 500, 12, 60)");
    // An NF-e key in lower case names no NF-e: another document, as the declaration.
    Sql("insert into cte_documentos (codigo_cte, tipo_documento, tipo_outros, descricao,"
        " numero_documento, data_emissao, valor) values (" + std::to_string(codigo) +
        ", 'nfe', '', 'PEDIDO', '77', '2026-12-01', 500), (" + std::to_string(codigo) +
        ", 'OUTRO', 'DECLARACAO', 'DECL', '78', NULL, 10)");
  }
};

TEST_F(CTeDb, CincoPorTickAutorizadosEConsultadosSemAsTentativasEsgotadas) {
  for (int c = 1; c <= 6; ++c) CTe(c);
  CTe(7, 3);
  Tick();
  EXPECT_EQ(Valor("select count(*) from cte_emissao where status = 'E'"), "5") << TodoLog();
  EXPECT_EQ(Valor("select status from cte_emissao where codigo = 6"), "A");
  EXPECT_EQ(Valor("select concat(status, tentativas_envio) from cte_emissao where codigo = 7"), "A3");
  EXPECT_EQ(Valor("select concat(length(chave_cte), ' ', protocolo <> '', ' ', motivo, ' ',"
                  " tentativas_envio) from cte_emissao where codigo = 1"),
            "44 1 Status 100: Autorizado o uso do CT-e 1");
  EXPECT_TRUE(Registrou("Consultando 5 CT-e(s).")) << TodoLog();
  EXPECT_NE(Valor("select xml_enviado from cte_emissao where codigo = 1").find("<modal>01</modal>"),
            std::string::npos);
  const auto envios = cte_->RequestsTo("CTeRecepcaoSincV4");
  ASSERT_EQ(envios.size(), 5u);
  for (const auto& r : cte_->Requests()) EXPECT_EQ(r.Detail, "") << r.Service;
  EXPECT_NE(envios[0].Message.find("<cUnid>01</cUnid>"), std::string::npos) << envios[0].Message;
  EXPECT_NE(envios[0].Message.find("<tpDoc>99</tpDoc><descOutros>PEDIDO</descOutros>"),
            std::string::npos);
  EXPECT_NE(envios[0].Message.find("<tpDoc>00</tpDoc>"), std::string::npos);
  // The sender is in the issuer's state: CST 90 of the state.
  EXPECT_NE(envios[0].Message.find("<ICMS90>"), std::string::npos);

  form_->MemoDados.Clear();
  Tick();
  EXPECT_EQ(Valor("select count(*) from cte_emissao where status = 'E'"), "6");
  EXPECT_TRUE(Registrou("Consultando 6 CT-e(s).")) << TodoLog();
}

TEST_F(CTeDb, EmProcessamentoFicaPendenteEConsultado) {
  CTe(1);
  cte_->RejectNextDocument(105, "Lote em processamento");
  Tick();
  EXPECT_EQ(Valor("select concat(status, tentativas_envio, ' ', length(chave_cte), ' ', motivo)"
                  " from cte_emissao where codigo = 1"),
            "A0 44 Em processamento 105: Lote em processamento") << TodoLog();
  // Asked for by its key; unknown there, it is sent again and authorised.
  Tick();
  // The pending one's query, then the authorised one's of the same tick.
  EXPECT_EQ(cte_->RequestsTo("CTeConsultaV4").size(), 2u);
  EXPECT_EQ(Valor("select status from cte_emissao where codigo = 1"), "E") << TodoLog();
}

TEST_F(CTeDb, RecusadoSaiDaFilaECancelamentoComJustificativaPadrao) {
  CTe(1);
  cte_->RejectNextDocument(539, "Rejeicao: Duplicidade de CT-e");
  Tick();
  // The number is the authority's under another key: the row stops with the key it sent.
  EXPECT_EQ(Valor("select concat(status, tentativas_envio, ' ', motivo) from cte_emissao where codigo = 1"),
            "X1 Erro 539: Rejeicao: Duplicidade de CT-e - o CT-e mantém a chave " +
                Valor("select chave_cte from cte_emissao where codigo = 1") +
                " e não é gerado de novo sob outra chave.") << TodoLog();

  CTe(2);
  Tick();
  ASSERT_EQ(Valor("select status from cte_emissao where codigo = 2"), "E") << TodoLog();
  Sql("update cte_emissao set status = 'C' where codigo = 2");
  Tick();
  EXPECT_EQ(Valor("select concat(protocolo_cancelamento <> '', ' ', motivo) from cte_emissao"
                  " where codigo = 2"),
            "1 Status 100: Autorizado o uso do CT-e | Cancelado com sucesso") << TodoLog();
  const auto eventos = cte_->RequestsTo("CTeRecepcaoEventoV4");
  ASSERT_EQ(eventos.size(), 1u);
  EXPECT_NE(eventos[0].Message.find("<xJust>Cancelamento solicitado pelo usu"), std::string::npos)
      << eventos[0].Message;
  Tick();
  EXPECT_EQ(cte_->RequestsTo("CTeRecepcaoEventoV4").size(), 1u);
}

}  // namespace

namespace {

TEST_F(CTeDb, MenuCTeTrabalhaComOSwitchDesligadoENaoArmaOTransporte) {
  form_->ckCte.SetChecked(false);
  CTe(1);
  form_->ExecutaAcao("CT-e - Disparar CTe");
  EXPECT_EQ(Valor("select status from cte_emissao where codigo = 1"), "E") << TodoLog();
  EXPECT_TRUE(Registrou("Processando CT-e - Empresa: 1 - TRANSPORTES"));
  EXPECT_TRUE(Registrou("Envio manual de CT-e concluído."));
  EXPECT_FALSE(form_->TimerTransporte.Enabled());
  EXPECT_TRUE(form_->Timer.Enabled());

  form_->ckGnre.SetChecked(true);
  form_->ExecutaAcao("GNRE - Disparar GNRE");
  EXPECT_TRUE(Registrou("Nenhuma GNRE(s) para enviar."));
  EXPECT_TRUE(form_->TimerTransporte.Enabled());
}

TEST_F(TransporteDb, MenuDezesseteEntradasEmOrdemEOsDeveresAusentesRecusam) {
  std::vector<std::string> captions;
  int separadores = 0;
  for (const auto& a : form_->MenuAcoes()) {
    captions.push_back(a.Caption);
    separadores += a.SeparadorAntes;
  }
  const std::vector<std::string> esperado = {
      "NF - Disparar Consulta NSU ", "NF - Disparar Manifesto", "NF - Disparar Download",
      "NF - Verifica XML", "Notas Importadas", "Importa Nota de Entrada (avulso)",
      "Dispara NF Contingência", "Dispara Geração NFSe", "Dispara Consulta NFSe",
      "Dispara DFe Contador", "Dispara Consulta Boletos", "Dispara Mensagem Whatsapp",
      "Atualiza NCM", "CT-e - Disparar CTe", "CIOT - Disparar CIOT", "GNRE - Disparar GNRE",
      "Dispara TAG contador"};
  EXPECT_EQ(captions, esperado);
  EXPECT_EQ(separadores, 3);
  EXPECT_FALSE(form_->ExecutaAcao("Nada"));

  // A duty still to come refuses through the window's error line and leaves the timers.
  form_->Timer1.SetEnabled(true);
  form_->_pausa = true;
  EXPECT_TRUE(form_->ExecutaAcao("Dispara Consulta Boletos"));
  EXPECT_NE(TodoLog().find("Consulta de boletos não disponível"), std::string::npos) << TodoLog();
  EXPECT_TRUE(form_->Timer.Enabled());
  EXPECT_TRUE(form_->Timer1.Enabled());
  EXPECT_TRUE(form_->_pausa);

  // Over every company: the refusal of each is logged and the timers re-armed.
  form_->ExecutaAcao("Dispara Consulta NFSe");
  EXPECT_FALSE(form_->_pausa);
  EXPECT_TRUE(form_->Timer.Enabled());
}

}  // namespace
