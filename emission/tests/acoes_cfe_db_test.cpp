// The send dialog's CF-e SAT actions, headless, on the real database, through the SAT
// interface's adapter against the emulated device library.
#include "emission/acoes_cfe.h"

#include <gtest/gtest.h>

#include "emission/tests/cfe_sat_teste.h"
#include "fiscal/sat/cfe.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"

namespace {

using emission::RespostaEnvioDFe;

class AcoesCFeDb : public qvtest::TCFeSATTest {
protected:
  void SetUp() override {
    complementos_ = &cfe_;
    qvtest::TCFeSATTest::SetUp();
  }

  std::string Impresso() {
    return rtl::FileExists(dir_.File("caixa.bin")) ? qvtest::ReadFile(dir_.File("caixa.bin")) : "";
  }

  emission::TComplementosCFeSAT cfe_;
};

TEST_F(AcoesCFeDb, VendaStatusReimpressaoECancelamento) {
  RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retTitulo << " / " << r.retMsg;
  EXPECT_EQ(r.retTitulo, "(ENVIO COM SUCESSO) Cupom Fiscal enviado com sucesso!");
  EXPECT_NE(r.retMsg.find("Cód. SAT:   6000"), std::string::npos);
  EXPECT_EQ(Coluna("tipo"), "21");
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nfe_codstatus"), "6000");
  const std::string chave = Coluna("chave_nfe");
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(Coluna("nfe_recibo"), chave);
  EXPECT_EQ(Coluna("nota"), "123");  // the CF-e number the device gave
  EXPECT_EQ(Coluna("dataemissao"), "31/01/2024");
  sat::TCFe guardado;
  guardado.SetXMLString(Coluna("nfe_xml"));
  EXPECT_EQ(guardado.infCFe.ID, chave);
  EXPECT_EQ(guardado.Det.Items(0).Prod.xProd, "REFRIGERANTE COLA 2L");
  EXPECT_EQ(guardado.Pagto.Items(0).vMP.ToDouble(), 17);
  {
    db::TQuery q(&Conn());
    q.SetSQL("select numnota from pedido where codigo = 500");
    q.Open();
    EXPECT_EQ(q.FieldByName("numnota").AsString(), "123");
  }
  const std::string primeiro = Impresso();
  EXPECT_NE(primeiro.find("EXTRATO No. "), std::string::npos);
  EXPECT_NE(primeiro.find("REFRIGERANTE COLA 2L"), std::string::npos);
  const std::string gravado = Pasta() + "Vendas/11111111111111/CFe/2024/01/31/AD" + chave + ".xml";
  EXPECT_TRUE(rtl::FileExists(gravado)) << gravado;

  // Sent once only.
  Sql("update nota set tipo = 4 where codigo = 100");
  r = Acao("enviar");
  EXPECT_EQ(r.retTitulo, "CUPOM FISCAL AUTORIZADO!");

  r = Acao("statusservico");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;
  EXPECT_NE(r.retMsg.find("NSERIE.........: 900001234\r"), std::string::npos);
  EXPECT_NE(r.retMsg.find("ESTADO_OPERACAO: BLOQUEIO_CONTRIBUINTE"), std::string::npos);
  EXPECT_EQ(r.retMsg.back(), 'E');  // no CR after the last line
  Sql("update nota set tipo = 21 where codigo = 100");

  Acao("imprimir");
  EXPECT_GT(Impresso().size(), primeiro.size());

  r = Acao("cancelar");
  ASSERT_EQ(r.retCod, 1) << r.retTitulo << " / " << r.retMsg;
  EXPECT_EQ(r.retTitulo, "Nota CANCELADA com sucesso.");
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "7000");
  EXPECT_EQ(Coluna("chave_nfe"), chave);
  EXPECT_NE(Coluna("nfe_xml_cancelamento").find("chCanc=\"CFe" + chave + "\""), std::string::npos);
  EXPECT_FALSE(Coluna("nfe_protocolocan").empty());

  // The component's log shows the commands, never the activation code nor the signAC.
  const std::string log = qvtest::ReadFile(Pasta() + "log/RUViSAT.log");
  EXPECT_NE(log.find("EnviarDadosVenda"), std::string::npos);
  EXPECT_EQ(log.find("S3GR3D0-AT1V"), std::string::npos);
  EXPECT_EQ(log.find("SGR-SAT SISTEMA DE GESTAO"), std::string::npos);
}

TEST_F(AcoesCFeDb, RecusasEFalhasDoDispositivo) {
  Emulador("falhar", "1");
  RespostaEnvioDFe r = Acao("enviar");
  EXPECT_EQ(r.retCod, -1);
  EXPECT_EQ(r.retTitulo, "(PROBLEMAS NO ENVIO DE NOTA) Erro no envio do cupom fiscal eletrônico!");
  EXPECT_NE(r.retMsg.find("Cód. SAT:   6010"), std::string::npos);
  EXPECT_EQ(Coluna("tipo"), "4");
  EXPECT_EQ(Coluna("erro_envio"), "S");
  EXPECT_EQ(Coluna("tentativas_envio"), "1");
  EXPECT_EQ(Impresso(), "");

  Sql("update parametros_nota set sat_modelo = 3");
  const size_t caixas = ui_.Shown().size();
  r = Acao("enviar");
  EXPECT_EQ(r.retCod, -2);
  ASSERT_EQ(ui_.Shown().size(), caixas + 1);
  EXPECT_NE(ui_.Shown().back().Text.find("Integrador MFE não implementado."), std::string::npos);

  Sql("update parametros_nota set sat_modelo = 2");
  Ini({{"SAT", "NOME_DLL", ""}});
  r = Acao("statusservico");
  EXPECT_EQ(r.retCod, -2);
  EXPECT_NE(ui_.Shown().back().Text.find("NOME_DLL"), std::string::npos);

  // A cancellation without a stored receipt and no file chosen.
  Ini({{"SAT", "NOME_DLL", QV_SAT_EMULADOR}});
  Sql("update nota set tipo = 21 where codigo = 100");
  r = Acao("cancelar");
  EXPECT_EQ(r.retCod, -1);
  EXPECT_EQ(r.retTitulo, "Não foi selecionado nenhum cupom fiscal!");
}

}  // namespace
