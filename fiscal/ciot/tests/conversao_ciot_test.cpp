#include "fiscal/ciot/conversao_ciot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/ciot/tests/ciot_exemplos.h"
#include "platform/rtl/exceptions.h"

namespace {

using namespace ciot;

using exemplos::Erro;

TEST(ConversaoCIOT, StrictReadersRefuseWithTheirTypeName) {
  EXPECT_EQ(StrToTipoRodado("Truck"), trTruck);
  EXPECT_EQ(StrToTipoCarga("12"), tpGranelPressurizada);
  EXPECT_EQ(StrToEstadoCIOT("Encerrado"), ecEncerrado);
  struct Caso {
    std::function<void()> f;
    const char* mensagem;
  } casos[] = {
      {[] { StrToTipoRodado("truck"); }, "Valor string inválido para TpTipoRodado: truck"},
      {[] { StrToTipoCarroceria(""); }, "Valor string inválido para TpTipoCarroceria: "},
      {[] { StrToTipoProprietario("tac"); }, "Valor string inválido para TpTipoProprietario: tac"},
      {[] { StrToEstadoCIOT("Aberto"); }, "Valor string inválido para TpEstadoCIOT: Aberto"},
      {[] { StrToTipoCarga("13"); }, "Valor string inválido para tpTipoCarga: 13"},
      {[] { IntToOperacao(33); }, "Valor inteiro inválido para TpOperacao: 33"},
      {[] { IntToOperacao(-1); }, "Valor inteiro inválido para TpOperacao: -1"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Erro(c.f), c.mensagem);
  EXPECT_EQ(IntToOperacao(0), opLogin);
}

TEST(ConversaoCIOT, CodeFormsAreLenientAndStartWhereTheirTableStarts) {
  bool ok = true;
  EXPECT_EQ(TipoViagemToCodigo(Fracionado), "");
  EXPECT_EQ(CodigoToTipoViagem(ok, "4"), Indefinido);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CodigoToTipoPagamento(ok, "0"), TransferenciaBancaria);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CodigoToTipoPagamento(ok, "5"), DepositoAgendado);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TipoPagamentoToCodigo(Parceiro), "3");
  EXPECT_EQ(CodigoToTipoCarga(ok, "12"), tpGranelPressurizada);
  EXPECT_TRUE(ok);
  EXPECT_EQ(DiferencaFreteBaseCalculoToCodigo(QuantidadeMenor), "2");
}

TEST(ConversaoCIOT, TextForms) {
  EXPECT_EQ(OperacaoToStr(opRegistrarQtdeMercadoriaDesembarque),
            "RegistrarQtdeMercadoriaDesembarque");
  EXPECT_EQ(OperacaoToStr(opConsultarCIOTGerado), "ConsultarCIOTGerado");
  EXPECT_EQ(EntregaDocumentacaoToStr(edNenhum), "");
  EXPECT_EQ(TipoProporcaoToStr(tpValorAbsoluto), "Absoluto");
  EXPECT_EQ(TipoCargaToStr(tpPerigosaGranelSolido), "7");
  EXPECT_EQ(TipoDocumentoPamcardToStr(tdpAutorizacaoSaida), "13");
  EXPECT_EQ(LayOutCIOTToServico(layeFreteProprietarios), "eFreteProprietarios");
  EXPECT_EQ(VersaoCIOTToInt(ve500), 5);
  EXPECT_DOUBLE_EQ(VersaoCIOTToDbl(ve500), 5.0);
}

}  // namespace
