// The card-terminal payment window on the real database with the scripted terminal: the
// caption, the configuration row, what an approved, a refused and a pending payment leave,
// a terminal that raises, and a manager without a terminal refused. The registered window
// is grabbed to a PNG while the terminal talks.
#include "erp/base/form_tef.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "erp/tests/telas_erp_db_fixture.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/tef/terminal_tef_roteiro.h"
#include "platform/ui/telas.h"

namespace {

using tef::TTelaMensagem;
using TextosTef = std::vector<std::string>;

class TefGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._empresa = 3;
    Cad()._nomeusuario = "ANA";
    Sql("insert into parametros_tef (gerenciador, qrcode, confirma_pendente, auto_atendimento, "
        "endereco_servidor) values (2, 4, 1, 'S', '10.0.0.9:4096'), (5, 0, 0, 'N', '')");
    tef::InstalaFabricaTerminal([this](int gerenciador) {
      auto t = std::make_unique<tef::TTerminalTefRoteiro>();
      gerenciador_ = gerenciador;
      terminal_ = t.get();
      if (preparo_) preparo_(*t);
      return std::unique_ptr<tef::ITerminalTef>(std::move(t));
    });
  }
  void TearDown() override {
    tef::InstalaFabricaTerminal(nullptr);
    TTelasErpDbTest::TearDown();
  }
  void Pagamento(erp::TForm_TEF& f) {
    f.PastaTEF = dir_.File("TEF");
    f.pedido = 42;
    f.valor = 10.5;
    f.Modalidade = 1;
    f.TipoCartao = 2;
    f.Financiamento = 1;
  }
  static tef::TResposta Aprovada() {
    tef::TResposta r;
    r.sucesso = r.aprovada = r.confirmar = r.debito = true;
    r.nsu = "000123";
    r.rede = "REDECARD";
    r.cnpjCredenciadora = "01425787000104";
    r.cabecalho = "ADM";
    r.total = rtl::Currency(10.5);
    r.parcelas = 1;
    r.parcelamento = "A vista";
    return r;
  }
  qvtest::TTempDir dir_;
  std::function<void(tef::TTerminalTefRoteiro&)> preparo_;
  tef::TTerminalTefRoteiro* terminal_ = nullptr;
  int gerenciador_ = -1;
};

TEST_F(TefGui, TituloDaModalidadeCartaoFinanciamentoEParcelas) {
  struct Caso { int modalidade, cartao, financiamento, parcelas; const char* titulo; };
  for (const Caso& c : {Caso{1, 2, 1, 0, "Pagamento Cartão Débito A Vista"},
                        Caso{1, 1, 3, 3, "Pagamento Cartão Crédito Parcelado Loja - 3 parcelas"},
                        Caso{0, 0, 0, 0, "Pagamento TEF"},
                        Caso{4, 6, 5, 0, "Pagamento Carteira Virtual Outro Credito Emissor"}}) {
    erp::TForm_TEF f;
    f.Modalidade = c.modalidade;
    f.TipoCartao = c.cartao;
    f.Financiamento = c.financiamento;
    f.Parcelas = static_cast<uint8_t>(c.parcelas);
    f.FormShow();
    EXPECT_EQ(f.Caption, c.titulo);
  }
  struct Qr { int valor; tef::TQrCode modo; };
  for (const Qr& q : {Qr{0, tef::TQrCode::NaoSuportado}, Qr{1, tef::TQrCode::Automatico},
                      Qr{2, tef::TQrCode::PinPad}, Qr{3, tef::TQrCode::Aplicacao},
                      Qr{4, tef::TQrCode::Aplicacao}, Qr{7, tef::TQrCode::Automatico}})
    EXPECT_EQ(tef::QrCodeDoParametro(q.valor), q.modo) << q.valor;
}

TEST_F(TefGui, AprovadoNaTelaRegistradaGuardaOResultadoEConfirma) {
  bool gravada = false;
  preparo_ = [&](tef::TTerminalTefRoteiro& t) {
    t.resposta = Aprovada();
    tef::TResposta lista = Aprovada();
    lista.via1 = "VIA ESTABELECIMENTO";
    lista.via2 = "VIA CLIENTE";
    lista.autorizacao = "A1B2C3";
    tef::TResposta outra = lista;
    outra.nsu = "000999";
    outra.autorizacao = "ZZZ";
    t.lista = {outra, lista};
    auto msg = [](const char* m, TTelaMensagem tela, int tempo) {
      return [=](tef::TTerminalTefRoteiro& x) { x.eventos.QuandoExibirMensagem(m, tela, tempo); };
    };
    t.roteiro = {msg("INSIRA OU PASSE O CARTAO", TTelaMensagem::Todas, -1),
                 msg("AGUARDE A SENHA", TTelaMensagem::Cliente, -1),
                 msg("APROVADA", TTelaMensagem::Operador, 0),  // timed: not shown
                 [&](tef::TTerminalTefRoteiro&) {
                   QWidget* w = QApplication::activeModalWidget();
                   ASSERT_NE(w, nullptr);
                   EXPECT_EQ(w->findChild<QLabel*>("lMensagemOperador")->text().toStdString(),
                             "INSIRA OU PASSE O CARTAO\nAGUARDE A SENHA");
                   gravada = w->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_tef.png"));
                 },
                 [](tef::TTerminalTefRoteiro& x) {
                   int escolha = 2;
                   x.eventos.QuandoPerguntarMenu("Selecione", {"Crédito", "Débito"}, escolha);
                   EXPECT_EQ(escolha, 2);  // the preselection stays
                   escolha = 5;
                   x.eventos.QuandoPerguntarMenu("Vazio", {}, escolha);
                   EXPECT_EQ(escolha, -1);
                 }};
  };
  auto* f = dynamic_cast<erp::TForm_TEF*>(telas_.Cria("TForm_TEF"));
  ASSERT_NE(f, nullptr);
  Pagamento(*f);
  f->ShowModal();
  EXPECT_TRUE(gravada);
  EXPECT_EQ(f->Caption, "Pagamento Cartão Débito A Vista");
  EXPECT_TRUE(f->OK);
  EXPECT_EQ(f->NSU, "000123");
  EXPECT_EQ(f->Rede, "REDECARD");
  EXPECT_EQ(f->CNPJCredenciadora, "01425787000104");
  EXPECT_EQ(f->ImagemComprovante1aVia, "VIA ESTABELECIMENTO");
  EXPECT_EQ(f->ImagemComprovante2aVia, "VIA CLIENTE");
  EXPECT_EQ(f->CodigoAutorizacaoTransacao, "A1B2C3");
  ASSERT_NE(terminal_, nullptr);
  // The first row of the settings, the company as both codes beside a server address.
  EXPECT_EQ(gerenciador_, 2);
  const tef::TConfiguracao& c = terminal_->configuracao;
  EXPECT_EQ(c.qrcode, tef::TQrCode::Aplicacao);
  EXPECT_EQ(c.pendente, tef::TPendencia::Estornar);
  EXPECT_TRUE(c.autoAtendimento);
  EXPECT_EQ(c.enderecoServidor, "10.0.0.9:4096");
  EXPECT_EQ(c.empresa, "3");
  EXPECT_EQ(c.filial, "3");
  EXPECT_EQ(c.operador, "ANA");
  EXPECT_EQ(c.softwareHouse, "TRAVENQUIST ZODEVODE E INOVAÇÕES");
  EXPECT_EQ(c.arquivoLog, dir_.File("TEF") + "/log.txt");
  EXPECT_TRUE(rtl::DirectoryExists(dir_.File("TEF")));
  EXPECT_EQ(terminal_->pagamento.identificacao, "42");
  EXPECT_EQ(terminal_->pagamento.valor, rtl::Currency(10.5));
  EXPECT_EQ(terminal_->pagamento.tiposCartao, (std::vector<int>{2}));
  EXPECT_EQ(terminal_->chamadas, (TextosTef{"Configura", "Inicializa", "LimpaRespostas", "EfetuaPagamento",
                                            "FinalizaTransacao", "LimpaRespostas", "Desinicializa"}));
  EXPECT_EQ(terminal_->finalizadas, (std::vector<tef::TStatusTransacao>{tef::TStatusTransacao::SucessoAutomatico}));
  ASSERT_EQ(terminal_->pinpad.size(), 2u);
  for (const std::string& p : terminal_->pinpad) {
    EXPECT_EQ(p.substr(0, 12), "TRAVENQUIST|");
    EXPECT_EQ(p.size(), 12u + 14u) << p;  // "dd/mm hh:nn:ss"
  }
  const TextosTef& log = f->mLog;
  ASSERT_GE(log.size(), 11u);
  EXPECT_EQ(log.front(), "- AtivarTEF");
  EXPECT_EQ(TextosTef(log.end() - 5, log.end()),
            (TextosTef{"", "- Rede: REDECARD", "- NSU: 000123", "- Parcelas: 1, parcelado por: A vista",
                       "- Tipo Cartão: Debito - Valor: 10,50"}));
  EXPECT_NE(std::find(log.begin(), log.end(), "QuandoPerguntarMenu: Selecione\nCrédito\nDébito"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "------ Fim da Operação ------"), log.end());
}

TEST_F(TefGui, AprovadoForaDaListaRecusadoEPendente) {
  erp::TForm_TEF f;
  Pagamento(f);
  preparo_ = [](tef::TTerminalTefRoteiro& t) { t.resposta = Aprovada(); };
  f.ShowModal();
  EXPECT_TRUE(f.OK);
  EXPECT_EQ(f.ImagemComprovante1aVia, "");
  EXPECT_EQ(f.CodigoAutorizacaoTransacao, "");

  // Refused, a pending transaction and handling 1 (reverse): the operator is told.
  erp::TForm_TEF g;
  Pagamento(g);
  preparo_ = [](tef::TTerminalTefRoteiro& t) {
    t.aceita = false;
    t.resposta.textoEspecialOperador = "Transação pendente";
  };
  g.ShowModal();
  EXPECT_FALSE(g.OK);
  EXPECT_EQ(g.NSU, "");
  EXPECT_EQ(g.mLog.back(), "Falha no pagamento TEF.");
  EXPECT_EQ(ui_.Shown().back().Text, "Transação pendente\nTransação será ESTORNADA");
  EXPECT_EQ(terminal_->chamadas.back(), "Desinicializa");
  EXPECT_TRUE(terminal_->finalizadas.empty());

  // A pending transaction found: Yes resolves it as a manual success.
  erp::TForm_TEF h;
  Pagamento(h);
  tef::TStatusTransacao status = tef::TStatusTransacao::ErroDiverso;
  preparo_ = [&](tef::TTerminalTefRoteiro& t) {
    t.resposta = Aprovada();
    t.resposta.cabecalho = "CRT";  // a sale: confirmed by the caller, not here
    t.roteiro = {[&](tef::TTerminalTefRoteiro& x) {
      tef::TResposta p;
      p.textoEspecialOperador = "Cupom 55 pendente";
      x.eventos.QuandoDetectarTransacaoPendente(p, status);
    }};
  };
  ui_.QueueAnswer(ui::mrYes);
  h.ShowModal();
  EXPECT_EQ(status, tef::TStatusTransacao::SucessoManual);
  EXPECT_EQ(ui_.Shown().back().Text, "Transação Pendente\nCupom 55 pendente\n\nConfirmar ?");
  EXPECT_TRUE(terminal_->finalizadas.empty());
}

TEST_F(TefGui, ErroDoTerminalAindaDesinicializaEGerenciadorRealRecusado) {
  erp::TForm_TEF f;
  Pagamento(f);
  preparo_ = [](tef::TTerminalTefRoteiro& t) { t.falhaAoPagar = "Pinpad desconectado"; };
  try {
    f.ShowModal();
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "Pinpad desconectado");
  }
  EXPECT_FALSE(f.OK);
  EXPECT_EQ(TextosTef(terminal_->chamadas.end() - 2, terminal_->chamadas.end()),
            (TextosTef{"LimpaRespostas", "Desinicializa"}));

  // No terminal maker installed: the row's manager is refused by name.
  tef::InstalaFabricaTerminal(nullptr);
  Sql("delete from parametros_tef");
  erp::TForm_TEF g;
  Pagamento(g);
  try {
    g.ShowModal();
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "Gerenciador TEF Nenhum não disponível");
  }
  EXPECT_THROW(tef::CriaTerminal(2), rtl::Exception);
}

}  // namespace
