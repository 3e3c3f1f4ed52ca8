// BTG Pactual: the numbering of the segments and trailers, segment R without a message, the
// counters of a remittance stopped midway, the days that do not fit and the occurrence codes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace boleto {
namespace {

using testes::Colunas;
using testes::LinhasRemessa;
using testes::Mensagem;

std::unique_ptr<TRUViBoleto> BoletoBTG(int titulos) {
  auto b = std::make_unique<TRUViBoleto>();
  b->Banco().SetTipoCobranca(cobBTGPactual);
  b->LayoutRemessa = c240;
  b->DataGeracao = rtl::EncodeDate(2024, 6, 12);
  TRUViCedente& c = b->Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.SetCNPJCPF("11.222.333/0001-81");
  c.SetAgencia("1234");
  c.SetConta("1234567");
  c.CodigoCedente = "123456";
  for (int i = 0; i < titulos; ++i) {
    TRUViTitulo& t = b->CriarTituloNaLista();
    t.SetCarteira("01");
    t.SetNossoNumero(std::to_string(i + 1));
    t.NumeroDocumento = "NF" + std::to_string(i);
    t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
    t.SetValorDocumento(rtl::Currency(100));
  }
  return b;
}

TEST(BTG240, SegmentosETrailersNumeradosPeloQueFoiEscrito) {
  auto b = BoletoBTG(2);
  const std::vector<std::string> l = LinhasRemessa(*b);
  ASSERT_EQ(l.size(), 8u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Colunas(l[2 + i], 9, 14), "0000" + std::to_string(i + 1) + (i % 2 ? "Q" : "P"));
  EXPECT_EQ(Colunas(l[6], 18, 23), "000006");
  EXPECT_EQ(Colunas(l[6], 30, 46), "00000000000020000");
  EXPECT_EQ(Colunas(l[7], 24, 29), "000008");
}

TEST(BTG240, MultaSemMensagemEscreveOSegmentoRSemTexto) {
  auto b = BoletoBTG(1);
  b->ListadeBoletos()[0].PercentualMulta = 2;
  const std::vector<std::string> l = LinhasRemessa(*b);
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(Colunas(l[4], 14, 14), "R");
  EXPECT_EQ(Colunas(l[4], 66, 66), "2");
  EXPECT_EQ(Colunas(l[4], 75, 89), "000000000000200");
  EXPECT_EQ(Colunas(l[4], 100, 179), std::string(80, ' '));
}

TEST(BTG240, RemessaInterrompidaNaoDeixaContadoresEDiasQueNaoCabem) {
  auto b = BoletoBTG(2);
  TRUViTitulo& segundo = b->ListadeBoletos()[1];
  segundo.DataProtesto = rtl::IncDay(segundo.Vencimento(), 100);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { LinhasRemessa(*b); }),
            "Remessa do título NF1 (nosso número 00000000002): 100 dias de DataProtesto não cabem nos 2 dígitos do "
            "campo");
  segundo.DataProtesto = 0;
  segundo.DataBaixa = rtl::IncDay(segundo.Vencimento(), 1000);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { LinhasRemessa(*b); }),
            "Remessa do título NF1 (nosso número 00000000002): 1000 dias de DataBaixa não cabem nos 3 dígitos do "
            "campo");
  // The next file counts only its own segments and values.
  segundo.DataBaixa = 0;
  const std::vector<std::string> l = LinhasRemessa(*b);
  EXPECT_EQ(Colunas(l[2], 9, 13), "00001");
  EXPECT_EQ(Colunas(l[6], 18, 23), "000006");
  EXPECT_EQ(Colunas(l[6], 30, 46), "00000000000020000");
}

TEST(BTG, CampoLivreAjustadoOuRecusado) {
  auto b = BoletoBTG(1);
  TRUViBanco& banco = b->Banco();
  TRUViTitulo& t = b->ListadeBoletos()[0];
  // An account of six digits (its separator dropped) is zero-filled in its seven places.
  b->Cedente().SetConta("12345-6");
  EXPECT_EQ(banco.MontarCodigoBarras(t).substr(19), "1234010000000000101234560");
  b->Cedente().SetConta("1234567");
  b->Cedente().SetAgencia("12345");
  EXPECT_THROW(banco.MontarCodigoBarras(t), ERUViBoleto);
  b->Cedente().SetAgencia("1234");
  t.SetCarteira("A1");
  EXPECT_THROW(banco.MontarCodigoBarras(t), rtl::EConvertError);
  EXPECT_THROW(banco.MontarCampoNossoNumero(t), rtl::EConvertError);
}

TEST(BTG, OcorrenciasSemCnab400EDigitosDaContaOpcionais) {
  auto b = BoletoBTG(1);
  TRUViBanco& banco = b->Banco();
  for (const int codigo : {62, 63}) EXPECT_EQ(banco.CodOcorrenciaToTipo(codigo), toRetornoTituloSustadoJudicialmente);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoTituloSustadoJudicialmente), "63");
  EXPECT_EQ(banco.CodOcorrenciaToTipo(0), toTipoOcorrenciaNenhum);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(-5), toTipoOcorrenciaNenhum);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(10), toRetornoOutrasOcorrencias);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(208), cobBTGPactual);
  b->LayoutRemessa = c400;
  EXPECT_EQ(Mensagem([&] { LinhasRemessa(*b); }), "Não permitido para o layout CNAB400 deste banco.");
}

}  // namespace
}  // namespace boleto
