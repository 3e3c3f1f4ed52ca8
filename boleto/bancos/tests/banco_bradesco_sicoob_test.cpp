// Bradesco for SICOOB beyond its fixture: the base due-date factor in both cycles, the own
// number of year, convênio and number with its digit, and the codes no table row gives.
#include <gtest/gtest.h>

#include <string>

#include "boleto/bancos/banco_bradesco_sicoob.h"
#include "boleto/boleto.h"
#include "platform/rtl/datetime.h"

namespace boleto {
namespace {

struct TBoletoBradescoSICOOB {
  TRUViBoleto b;
  TBoletoBradescoSICOOB() {
    b.Banco().SetTipoCobranca(cobBradescoSICOOB);
    b.Cedente().Convenio = "12";
  }
  TRUViTitulo& Titulo(const std::string& nossoNumero) {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira("09");
    t.SetNossoNumero(nossoNumero);
    t.DataDocumento = rtl::EncodeDate(2024, 3, 1);
    return t;
  }
};

TEST(BradescoSICOOB, FatorDeVencimentoDaBaseNosDoisCiclos) {
  TBoletoBradescoSICOOB s;
  TRUViBanco& banco = s.b.Banco();
  EXPECT_EQ(banco.CalcularFatorVencimento(rtl::EncodeDate(2000, 7, 3)), "1000");
  EXPECT_EQ(banco.CalcularFatorVencimento(rtl::EncodeDate(2010, 1, 1)), "4469");
  EXPECT_EQ(banco.CalcularFatorVencimento(rtl::EncodeDate(2025, 2, 21)), "9999");
  EXPECT_EQ(banco.CalcularFatorVencimento(rtl::EncodeDate(2025, 2, 22)), "1000");
}

TEST(BradescoSICOOB, NossoNumeroDoAnoConvenioENumeroComDigito) {
  TBoletoBradescoSICOOB s;
  TRUViTitulo& t = s.Titulo("345");
  TRUViBanco& banco = s.b.Banco();
  EXPECT_EQ(banco.CalcularDigitoVerificador(t), "7");
  EXPECT_EQ(banco.MontarCampoNossoNumero(t), "240120003457");
  // A remainder of 1 prints "P"; the barcode carries only the 11 digits.
  TRUViTitulo& p = s.Titulo("000013");
  EXPECT_EQ(banco.MontarCampoNossoNumero(p), "24012000013P");
  EXPECT_EQ(banco.MontarCodigoBarras(p).substr(25, 11), "24012000013");
}

TEST(BradescoSICOOB, RetornoDeOutroBancoEOcorrenciasSemEnumerador) {
  TBoletoBradescoSICOOB s;
  TRUViBanco& banco = s.b.Banco();
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "02");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(banco.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(68), toRetornoOutrasOcorrencias);
  // Shared rows outside this bank's groups fall back to the code.
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 13), "13 - Outros Motivos");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 7), "Agencia\\Conta\\Digito invalido");
}

}  // namespace
}  // namespace boleto
