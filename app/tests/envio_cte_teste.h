// What the CT-e send road's fault suite and soak run share: company 1 with the test
// certificate, the clients of a road CT-e from SP to PR, the local CT-e authority, the
// program folder as a deployment has it (ERP.INI, the CT-e services file, the schemas, the
// settings' CA), the monitor's window with the transport duties and the CT-e switch on, and
// the monitor program as a second process. Header-only.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "app/tarefas_transporte.h"
#include "app/tela_quorvantix.h"
#include "app/tests/programa_teste.h"
#include "app/tests/transporte_teste.h"
#include "common/settings.h"
#include "common/tests/cad_db_fixture.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/tests/cte_componente_teste.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "tests/peers/cte_peer.h"
#include "tests/peers/peers.h"
#include "tests/support/conexoes_teste.h"
#include "tests/support/test_support.h"

namespace qvtest {

inline constexpr const char* kServicoRecepcaoCTe = "CTeRecepcaoSincV4";
inline constexpr const char* kServicoEventoCTe = "CTeRecepcaoEventoV4";
inline constexpr const char* kServicoConsultaCTe = "CTeConsultaV4";

class TEnvioCTeTest : public TCadDbTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Empresa(1);
    Sql("insert into cidade (codigo, sigla, nome, uf) values (1, '3550308', 'SAO PAULO', 'SP'),"
        " (2, '4106902', 'CURITIBA', 'PR')");
    Sql("insert into bairro (codigo, nome) values (1, 'CENTRO')");
    Sql("insert into cliente (codigo, razao, cnpj, endereco, numero, bairro, cidade) values"
        " (10, 'REMETENTE LTDA', '11.222.333/0001-81', 'RUA A', '10', 1, 1),"
        " (20, 'DESTINATARIO LTDA', '11222333000181', 'RUA B', '20', 1, 2)");

    peer_ = std::make_unique<TCTePeer>();
    pasta_ = dir_.Path() + "/programa/";
    rtl::ForceDirectories(pasta_);
    WriteFile(pasta_ + "ERP.INI",
              "[WebService]\nAmbiente=1\n[Geral]\nPathSalvar=" + dir_.Path() + "/salvar\n");
    WriteFile(pasta_ + "RUViCTeServicos.ini", peer_->ServicosIni());
    cte::teste::MontarPastaSchemas(pasta_ + "Schemas/CTe");
    configuracao_ = dir_.File("monitor.conf");
    WriteFile(configuracao_, "[sefaz]\nca_arquivo=" + PkiFile("ca.pem") + "\n");
    ::chmod(configuracao_.c_str(), 0600);
    common::Settings().Load(configuracao_);

    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    auto tarefas = std::make_unique<monitor::TTarefasTransporte>();
    tarefas->PastaPrograma = pasta_;
    tarefas->AposConfigurarCTe = [this](cte::TRUViCTe& c) {
      c.Configuracoes().WebServices().Params().SetText(peer_->ServicosIni());
      c.CarregarIniServicos(false);
      c.Configuracoes().WebServices().SetTimeOut(espera_);
    };
    tarefas_ = tarefas.get();
    form_->SetTarefas(std::move(tarefas));
    form_->ckCte.SetChecked(true);
    form_->Timer.SetEnabled(true);
  }
  void TearDown() override {
    if (peer_) {
      peer_->SetOnAuthorised(nullptr);
      peer_->SetOnEventRegistered(nullptr);
      peer_->SetOnQueried(nullptr);
    }
    if (TTestDatabase::Configured() && contas_) ApagaContasPrograma(Conn());
    form_.reset();
    peer_.reset();
    TCadDbTest::TearDown();
  }

  // Company `empresa` issuing as the test certificate's company, in São Paulo.
  void Empresa(int empresa) { InsereEmpresaTransporte(Conn(), empresa); }

  // CT-e `codigo` (number `codigo`) of company `empresa` to send, with one declaration.
  void CTe(int codigo, int empresa = 1) {
    const std::string c = std::to_string(codigo);
    Sql("insert into cte_emissao (codigo, empresa, status, tentativas_envio, remetente,"
        " destinatario, uf_inicio, codigo_verificacao, cfop, serie, numero, modal,"
        " codigo_municipio_envio, nome_municipio_envio, uf_envio, codigo_municipio_inicial,"
        " nome_municipio_inicial, uf_inicial, codigo_municipio_final, nome_municipio_final,"
        " uf_final, valor_servico, valor_receber, valor_carga, produto_predominante,"
        " unidade_medida, quantidade_carga, rntrc, base_calculo_icms, aliquota_icms,"
        " valor_icms) values (" + c + ", " + std::to_string(empresa) + ", 'A', 0, 10, 20, 'SP', " +
        std::to_string(10000000 + codigo) + ", 5353, '1', " + c +
        ", 1, 3550308, 'SAO PAULO', 'SP', 3550308, 'SAO PAULO', 'SP', 4106902, 'CURITIBA', 'PR',"
        " 500, 500, 10000, 'PECAS', 1, 120.5, '12345678', 500, 12, 60)");
    Sql("insert into cte_documentos (codigo_cte, tipo_documento, tipo_outros, descricao,"
        " numero_documento, data_emissao, valor) values (" + c +
        ", 'OUTRO', 'DECLARACAO', 'DECL', '78', NULL, 10)");
  }

  // One transport tick of the window (it reconnects the database first).
  void Tick() { form_->Evento([this] { form_->TimerTransporteTimer(); }); }
  std::string Log() const { return form_->MemoDados.Lines().Text(); }

  std::string Linha(const std::string& colunas, int codigo = 1) {
    return Valor("select concat_ws(' | ', " + colunas + ") from cte_emissao where codigo = " +
                 std::to_string(codigo));
  }
  size_t Pedidos(const char* servico) const { return peer_->RequestsTo(servico).size(); }

  // The element of the signed CT-e a row keeps that goes out ("" when there is none).
  static std::string ElementoCTe(const std::string& xml) {
    const size_t de = xml.find("<CTe"), ate = xml.rfind("</CTe>");
    return de == std::string::npos || ate == std::string::npos || ate < de
               ? std::string()
               : xml.substr(de, ate + 6 - de);
  }

  // --- The program as a second process ---

  // The program folder gets the executable, the working folder its ERP.INI, the settings
  // file the accounts and the claim's time-out; the accounts belong to the whole server.
  void PreparaPrograma(int reservaSegundos) {
    contas_ = true;
    trabalho_ = dir_.File("trabalho");
    qvtest::PreparaPrograma(Conn(), Db().Name(), QV_MONITOR_EXE, pasta_, trabalho_, configuracao_,
                            "senha-cte", reservaSegundos);
  }

  // One run of the program's menu entry over every company; its output goes to `saida`.
  pid_t Dispara(const std::string& saida) {
    return IniciaPrograma(pasta_ + "quorvantix-monitor", trabalho_, configuracao_, dir_.File(saida),
                          {"--headless", "--acao", "CT-e - Disparar CTe"});
  }
  std::string Saida(const std::string& saida) { return ReadFile(dir_.File(saida)); }

  // Waits until the claim a dead process left on row `codigo` is `segundos` old by the
  // database's clock.
  void EsperaReservaVencer(int segundos, int codigo = 1) {
    qvtest::EsperaReservaVencer(Conn(), "cte_emissao", "codigo = " + std::to_string(codigo),
                                segundos);
  }

  TTempDir dir_;
  std::string pasta_, trabalho_, configuracao_;
  bool contas_ = false;
  // The component's time-out; a second sender's start-up may hold the authority's answer.
  int espera_ = 60000;
  std::unique_ptr<TCTePeer> peer_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  monitor::TTarefasTransporte* tarefas_ = nullptr;
};

}  // namespace qvtest
