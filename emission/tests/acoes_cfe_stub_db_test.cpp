// The send dialog's dispatcher on a point-of-sale note of a company with utiliza_sat "S",
// against a SAT stub that answers the codes a test gives it: the row it records for each
// answer, the answer's rows going in together, and the Integrador model refused by every
// action without touching the device.
#include <gtest/gtest.h>

#include "emission/acoes_cfe.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "platform/db/query.h"

namespace {

using emission::RespostaEnvioDFe;

const std::string kChaveAcoesCfeStub = "35240112345678000195590009000010000010000017";

class TSATStub : public emission::ISATCFe {
public:
  int codigoVenda = 6000, codigoCancelamento = 7000, codigoStatus = 10000;
  int inicializacoes = 0, comandos = 0;
  emission::TConfiguracaoSAT configuracao;

  void Configurar(const emission::TConfiguracaoSAT& c) override { configuracao = c; }
  void SetInicializado(bool v) override { inicializacoes += v ? 1 : 0; }
  void InicializaCFe() override { cfe_.Clear(); }
  sat::TCFe& CFe() override { return cfe_; }
  sat::TCFeCanc& CFeCanc() override { return canc_; }
  void EnviarDadosVenda() override {
    if (OnAntesDeTransmitir) OnAntesDeTransmitir(emission::kComandoVendaSAT, 4712 + comandos, cfe_.GerarXML(true));
    Responde(codigoVenda, "Emitido com sucesso + conteudo notas.");
    if (codigoVenda != 6000) return;
    cfe_.infCFe.ID = kChaveAcoesCfeStub;
    cfe_.ide.nCFe = 321;
    cfe_.ide.SetdEmi(rtl::EncodeDate(2024, 1, 31));
    // As the device does: the authorised document replaces the sale's data.
    cfe_.SetXMLString(cfe_.GerarXML(false));
  }
  void CFe2CFeCanc() override {
    canc_.Clear();
    canc_.infCFe.chCanc = "CFe" + cfe_.infCFe.ID;
  }
  void EnviarDadosVenda(const std::string&) override { EnviarDadosVenda(); }
  void CancelarUltimaVenda(const std::string&, const std::string& dados) override {
    if (OnAntesDeTransmitir) OnAntesDeTransmitir(emission::kComandoCancelamentoSAT, 4712 + comandos, dados);
    Responde(codigoCancelamento, "Cupom cancelado com sucesso + conteudo CF-e-SAT cancelado.");
  }
  void ConsultarNumeroSessao(int) override { Responde(11003, "Sessão não existe"); }
  void ConsultarStatusOperacional() override {
    Responde(codigoStatus, "Resposta com Sucesso.");
    status_.NSERIE = "900001234";
  }
  void ImprimirExtrato() override {}
  const sat::TRUViSATResposta& Resposta() override { return resposta_; }
  const sat::TRUViSATStatus& Status() override { return status_; }
  std::string PastaEnvio() override { return ""; }

private:
  void Responde(int codigo, const std::string& mensagem) {
    ++comandos;
    resposta_.Clear();
    resposta_.numeroSessao = 4711 + comandos;
    resposta_.codigoDeRetorno = codigo;
    resposta_.mensagemRetorno = mensagem;
  }
  sat::TCFe cfe_;
  sat::TCFeCanc canc_;
  sat::TRUViSATResposta resposta_;
  sat::TRUViSATStatus status_;
};

class TComplementosStub : public emission::TComplementosCFeSAT {
public:
  emission::ISATCFe& SATCFe() override { return stub; }
  TSATStub stub;
};

class AcoesCFeStubDb : public qvtest::TEnvioNFCeTest {
protected:
  void SetUp() override {
    complementos_ = &cfe_;
    qvtest::TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("update parametros_nota set utiliza_sat = 'S', sat_modelo = 2, sat_ambiente = 1,"
        " sat_codativacao = 'C0D1G0-S3CR3T0', sat_chavetravenquist = 'ASSINATURA-AC-SECRETA'");
    Sql("update parametros set perguntaimprimenfce = 'N'");
    Cad().parametros_nota.Close();
    Cad().parametros_nota.Open();
  }
  RespostaEnvioDFe Acao(const std::string& acao) {
    AbreNota();
    auto f = NovoForm();
    f->acao = acao;
    f->Timer1Timer();
    return f->resposta;
  }
  std::string Coluna(const std::string& c, const std::string& tabela = "nota",
                     const std::string& onde = "codigo = 100") {
    return Valor("select " + c + " from " + tabela + " where " + onde);
  }
  TSATStub& Stub() { return cfe_.stub; }
  TComplementosStub cfe_;
};

TEST_F(AcoesCFeStubDb, RespostasDoSATNaNota) {
  // A refused sale: the row stays a point-of-sale note, marked, one more attempt each time.
  Stub().codigoVenda = 6010;
  for (int tentativa = 1; tentativa <= 2; ++tentativa) {
    const RespostaEnvioDFe r = Acao("enviar");
    EXPECT_EQ(r.retCod, -1);
    EXPECT_EQ(r.retTitulo, "(PROBLEMAS NO ENVIO DE NOTA) Erro no envio do cupom fiscal eletrônico!");
    EXPECT_EQ(Coluna("tipo"), "4");
    EXPECT_EQ(Coluna("erro_envio"), "S");
    EXPECT_EQ(Coluna("tentativas_envio"), std::to_string(tentativa));
  }

  Stub().codigoVenda = 6000;
  RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retTitulo << " / " << r.retMsg;
  EXPECT_EQ(r.retTitulo, "(ENVIO COM SUCESSO) Cupom Fiscal enviado com sucesso!");
  EXPECT_NE(r.retMsg.find("Nº Sessão:  "), std::string::npos);
  EXPECT_EQ(Coluna("tipo"), "21");
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nfe_codstatus"), "6000");
  EXPECT_EQ(Coluna("chave_nfe"), kChaveAcoesCfeStub);
  EXPECT_EQ(Coluna("nota"), "321");
  EXPECT_EQ(Coluna("numnota", "pedido", "codigo = 500"), "321");
  EXPECT_EQ(Coluna("nota", "ct_receber", "codigo = 700"), "321");
  // The device got the company's code and signature; no answer or box shows them.
  EXPECT_EQ(Stub().configuracao.CodigoAtivacao, "C0D1G0-S3CR3T0");
  EXPECT_EQ(Stub().configuracao.SignAC, "ASSINATURA-AC-SECRETA");
  for (const auto& caixa : ui_.Shown()) EXPECT_EQ(caixa.Text.find("S3CR3T"), std::string::npos);

  // Already authorised: not sent again, even as a point-of-sale note.
  Sql("update nota set tipo = 4 where codigo = 100");
  const int comandos = Stub().comandos;
  r = Acao("enviar");
  EXPECT_EQ(r.retCod, -1);
  EXPECT_EQ(r.retTitulo, "CUPOM FISCAL AUTORIZADO!");
  EXPECT_EQ(Stub().comandos, comandos);

  r = Acao("statusservico");
  EXPECT_EQ(r.retCod, 1) << r.retMsg;
  EXPECT_NE(r.retMsg.find("NSERIE.........: 900001234"), std::string::npos);
  Stub().codigoStatus = 10001;
  r = Acao("statusservico");
  EXPECT_EQ(r.retCod, -1);
  EXPECT_EQ(r.retTitulo, "Erro na CONSULTA DE STATUS");

  Sql("update nota set tipo = 21 where codigo = 100");
  Stub().codigoCancelamento = 7004;
  r = Acao("cancelar");
  EXPECT_EQ(r.retTitulo, "O Cupom Fiscal NÃO foi cancelado.");
  EXPECT_EQ(Coluna("status"), "F");
  Stub().codigoCancelamento = 7000;
  r = Acao("cancelar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;
  EXPECT_EQ(r.retTitulo, "Nota CANCELADA com sucesso.");
  EXPECT_EQ(r.retMsg, "Código de retorno da Receita: 7000");
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "7000");
  EXPECT_NE(Coluna("nfe_xml_cancelamento").find("CFe" + kChaveAcoesCfeStub), std::string::npos);
}

TEST_F(AcoesCFeStubDb, RespostaAceitaQueNaoSeGravaNaoDeixaMetade) {
  // The order's update fails after the note's: neither stays, and the answer says the
  // device holds the sale.
  Sql("create trigger pedido_falha before update on pedido for each row"
      " signal sqlstate '45000' set message_text = 'pedido bloqueado'");
  const RespostaEnvioDFe r = Acao("enviar");
  EXPECT_EQ(r.retCod, -1);
  EXPECT_EQ(r.retTitulo, "CUPOM FISCAL EMITIDO, MAS NÃO GRAVADO NA NOTA!");
  EXPECT_NE(r.retMsg.find(kChaveAcoesCfeStub), std::string::npos);
  EXPECT_NE(r.retMsg.find("pedido bloqueado"), std::string::npos);
  EXPECT_EQ(Coluna("tipo"), "4");
  EXPECT_EQ(Coluna("status"), "A");
  EXPECT_EQ(Coluna("nota"), "");
  EXPECT_EQ(Coluna("coalesce(nfe_codstatus, 'nulo')"), "nulo");
}

TEST_F(AcoesCFeStubDb, IntegradorRecusadoEmTodaAcao) {
  Sql("update parametros_nota set sat_modelo = 3");
  Cad().parametros_nota.Close();
  Cad().parametros_nota.Open();
  for (const char* acao : {"enviar", "statusservico"}) {
    SCOPED_TRACE(acao);
    const size_t caixas = ui_.Shown().size();
    EXPECT_EQ(Acao(acao).retCod, -2);
    ASSERT_EQ(ui_.Shown().size(), caixas + 1);
    EXPECT_NE(ui_.Shown().back().Text.find("Integrador MFE não implementado."), std::string::npos);
  }
  Sql("update nota set tipo = 21 where codigo = 100");
  for (const char* acao : {"cancelar", "imprimir"}) {
    SCOPED_TRACE(acao);
    const size_t caixas = ui_.Shown().size();
    Acao(acao);
    ASSERT_EQ(ui_.Shown().size(), caixas + 1);
    EXPECT_NE(ui_.Shown().back().Text.find("Integrador MFE não implementado."), std::string::npos);
  }
  EXPECT_EQ(Stub().inicializacoes, 0);
  EXPECT_EQ(Stub().comandos, 0);
}

}  // namespace
