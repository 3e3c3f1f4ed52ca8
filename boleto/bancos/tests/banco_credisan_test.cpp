// Credisan: the own-number digit, the percentages of the detail under any number format, the
// refusals of a title, the file name of the day and the own-number size a return leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Colunas;
using testes::LerRetornoDeLinhas;
using testes::LinhasRemessa;
using testes::Mensagem;

std::unique_ptr<TRUViBoleto> BoletoCredisan() {
  auto b = std::make_unique<TRUViBoleto>();
  b->Banco().SetTipoCobranca(cobBancoCredisan);
  b->LayoutRemessa = c400;
  b->DataGeracao = rtl::EncodeDate(2024, 6, 12);
  TRUViCedente& c = b->Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.SetCNPJCPF("11.222.333/0001-81");
  c.SetAgencia("1234");
  c.AgenciaDigito = "5";
  c.SetConta("678");
  c.ContaDigito = "9";
  c.Convenio = "123456";
  TRUViTitulo& t = b->CriarTituloNaLista();
  t.SetCarteira("1");
  t.SetNossoNumero("123");
  t.NumeroDocumento = "NF1";
  t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
  t.SetValorDocumento(rtl::Currency(100));
  return b;
}

TEST(Credisan, DigitoDoNossoNumeroEORestoDez) {
  auto b = BoletoCredisan();
  TRUViTitulo& t = b->ListadeBoletos()[0];
  // Weights 9, 8, 7... from the right: 6 × 9 = 54, remainder 10; 1 × 8 + 4 × 9 = 44, remainder 0;
  // 1 × 7 + 2 × 8 + 3 × 9 = 50, remainder 6.
  const struct {
    const char* Nosso;
    const char* Campo;
  } kCasos[] = {{"6", "01 / 0000006-X"}, {"14", "01 / 0000014-0"}, {"123", "01 / 0000123-6"}};
  for (const auto& c : kCasos) {
    t.SetNossoNumero(c.Nosso);
    EXPECT_EQ(b->Banco().MontarCampoNossoNumero(t), c.Campo);
  }
}

TEST(Credisan, PercentuaisInteirosEmQualquerFormatoDeNumero) {
  const rtl::TFormatSettings antes = rtl::DefaultFormatSettings();
  for (const rtl::TFormatSettings& fs : {rtl::TFormatSettings::Brazil(), rtl::TFormatSettings::Invariant()}) {
    rtl::SetDefaultFormatSettings(fs);
    auto b = BoletoCredisan();
    TRUViTitulo& t = b->ListadeBoletos()[0];
    t.ValorMoraJuros = 2;
    EXPECT_EQ(Colunas(LinhasRemessa(*b)[1], 161, 172), "020000000000");
    t.ValorMoraJuros = 2.12345;  // 21234.5 ten-thousandths: half to even
    t.PercentualMulta = 2.5;
    EXPECT_EQ(Colunas(LinhasRemessa(*b)[1], 161, 172), "021234025000");
  }
  rtl::SetDefaultFormatSettings(antes);
}

TEST(Credisan, EmissaoPeloBancoEDiasDeNegativacao) {
  auto b = BoletoCredisan();
  b->Cedente().ResponEmissao = tbBancoEmite;
  TRUViTitulo& t = b->ListadeBoletos()[0];
  t.DiasDeProtesto = 5;
  std::string l = LinhasRemessa(*b)[1];
  EXPECT_EQ(Colunas(l, 63, 74), "00000000000 ");
  EXPECT_EQ(Colunas(l, 83, 85), "112");
  EXPECT_EQ(Colunas(l, 392, 393), "05");
  t.DiasDeNegativacao = 3;
  EXPECT_EQ(Colunas(LinhasRemessa(*b)[1], 392, 393), "03");
  t.DiasDeNegativacao = 120;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { LinhasRemessa(*b); }),
            "Remessa do título NF1 (nosso número 0000123): 120 dias de DiasDeNegativacao não cabem nos 2 dígitos do "
            "campo");
}

TEST(Credisan, JurosEMultaSomenteMensaisECnab240Recusado) {
  const struct {
    const char* Nome;
    void (*Alterar)(TRUViTitulo&);
    const char* Mensagem;
  } kRecusas[] = {
      {"juros por dia", [](TRUViTitulo& t) { t.CodigoMoraJuros = cjValorDia; }, "Permitido somente Taxa Juros Mensal"},
      {"multa em valor", [](TRUViTitulo& t) { t.CodigoMulta = cmValorFixo; },
       "Permitido somente Taxa (Percentual) Multa Mensal"},
      {"multa fixa", [](TRUViTitulo& t) { t.MultaValorFixo = true; }, "Permitido somente Taxa Multa Mensal"},
  };
  for (const auto& r : kRecusas) {
    SCOPED_TRACE(r.Nome);
    auto b = BoletoCredisan();
    r.Alterar(b->ListadeBoletos()[0]);
    EXPECT_EQ(Mensagem([&] { LinhasRemessa(*b); }), r.Mensagem);
  }
  auto b = BoletoCredisan();
  b->LayoutRemessa = c240;
  EXPECT_EQ(Mensagem([&] { LinhasRemessa(*b); }), "Não permitido para o layout deste banco.");
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(89), cobBancoCredisan);
}

TEST(Credisan, NomeDoArquivoDoDiaComSequenciaAteNoventaENove) {
  qvtest::TTempDir dir;
  auto b = BoletoCredisan();
  b->DirArqRemessa = dir.Path();
  const std::string base = dir.File("000000678912062024");
  EXPECT_EQ(b->GerarRemessa(1), base + ".REM");
  EXPECT_EQ(b->GerarRemessa(2), base + "01.REM");
  EXPECT_EQ(b->GerarRemessa(3), base + "02.REM");
  for (int n = 3; n <= 99; ++n) qvtest::WriteFile(base + rtl::IntToStrZero(n, 2) + ".REM", "");
  EXPECT_THROW(b->GerarRemessa(4), ERUViBoleto);
}

TEST(Credisan, RetornoDevolveOTamanhoDoNossoNumeroTambemQuandoFalha) {
  qvtest::TTempDir dir;
  auto b = BoletoCredisan();
  const std::string header = "02RETORNO01COBRANCA" + std::string(7, ' ') + "12345000006789123456" +
                             std::string(30, ' ') + "089CREDISANCED" + std::string(304, ' ') + "000001";
  std::string detalhe(400, ' ');
  detalhe.replace(0, 1, "1");
  detalhe.replace(62, 11, "12345678901");
  detalhe.replace(394, 6, "000002");
  const std::string trailer = "9" + std::string(393, ' ') + "000003";
  for (const bool completo : {false, true}) {
    b->LerNossoNumeroCompleto = completo;
    LerRetornoDeLinhas(*b, dir, {header, detalhe, trailer});
    EXPECT_EQ(b->ListadeBoletos()[0].NossoNumero(), completo ? "1234567890" : "12345678901");
    EXPECT_EQ(b->Banco().TamanhoMaximoNossoNum(), 7);
  }
  std::string outraAgencia = header;
  outraAgencia.replace(26, 4, "4321");
  EXPECT_THROW(LerRetornoDeLinhas(*b, dir, {outraAgencia, detalhe, trailer}), rtl::Exception);
  EXPECT_EQ(b->Banco().TamanhoMaximoNossoNum(), 7);
}

}  // namespace
}  // namespace boleto
