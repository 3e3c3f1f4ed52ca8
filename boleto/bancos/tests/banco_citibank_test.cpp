// Citibank: the rules of its CNAB 240 and 400 records and of its return that the golden files do
// not show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;
using testes::LinhasCrLf;
using testes::DiaDoMes;

struct TCiti {
  TRUViBoleto b;
  qvtest::TTempDir dir;

  explicit TCiti(TRUViLayoutRemessa layout) {
    b.Banco().SetTipoCobranca(cobCitiBank);
    b.LayoutRemessa = layout;
    b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 15, 0);
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("00010");
    c.SetConta("1234567");
    c.ContaDigito = "5";
    c.Convenio = "998877";
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "remessa.rem";
  }
  TRUViTitulo& Titulo(const std::string& nossoNumero, rtl::Currency valor = rtl::Currency(150)) {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira("1");
    t.SetNossoNumero(nossoNumero);
    t.NumeroDocumento = "1001";
    t.SeuNumero = "1";
    t.EspecieDoc = "dmi";
    t.SetVencimento(DiaDoMes(20, 6, 2024));
    t.SetValorDocumento(valor);
    t.Sacado.NomeSacado = "José da Silva";
    return t;
  }
  std::vector<std::string> Remessa(int numero = 1) {
    const std::string bytes = qvtest::ReadFile(b.GerarRemessa(numero));
    return LinhasCrLf(bytes);
  }
};

std::string ColunasCiti(const std::string& linha, int de, int ate) {
  return linha.substr(static_cast<std::size_t>(de - 1), static_cast<std::size_t>(ate - de + 1));
}

TEST(CitiBank240, SegmentosTrailersEOTotalDeCadaArquivo) {
  TCiti c(c240);
  TRUViTitulo& t1 = c.Titulo("1");
  t1.DataProtesto = DiaDoMes(30, 6, 2024);
  t1.Sacado.SacadoAvalista.NomeAvalista = "Sem Documento";
  t1.Sacado.SacadoAvalista.Pessoa = pJuridica;
  TRUViTitulo& t2 = c.Titulo("2", rtl::Currency(50));
  t2.EspecieDoc = "NP";
  t2.ValorDesconto = rtl::Currency(5);
  t2.DataDesconto = DiaDoMes(15, 6, 2024);
  t2.DataProtesto = DiaDoMes(20, 6, 2024);  // on the due date: no protest
  const std::vector<std::string> l = c.Remessa();
  ASSERT_EQ(l.size(), 8u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ColunasCiti(l[2 + i], 9, 14), "0000" + std::to_string(i + 1) + (i % 2 ? "Q" : "P"));
  EXPECT_EQ(ColunasCiti(l[2], 38, 49), "000000000019");
  EXPECT_EQ(ColunasCiti(l[2], 107, 108) + ColunasCiti(l[4], 107, 108), "0399");
  EXPECT_EQ(ColunasCiti(l[2], 221, 223) + ColunasCiti(l[4], 221, 223), "110300");
  EXPECT_EQ(ColunasCiti(l[4], 143, 150), "20062024");  // the due date, not DataDesconto
  EXPECT_EQ(ColunasCiti(l[3], 154, 169), "0000000000000000");
  EXPECT_EQ(ColunasCiti(l[6], 18, 46), "000006000002" + std::string("00000000000020000"));
  EXPECT_EQ(ColunasCiti(l[7], 18, 29), "000001000008");

  // A second file of the same layout object totals its own titles only.
  c.b.ListadeBoletos().Clear();
  c.Titulo("3", rtl::Currency(10));
  const std::vector<std::string> s = c.Remessa(2);
  EXPECT_EQ(ColunasCiti(s.at(4), 18, 46), "000004000001" + std::string("00000000000001000"));
}

TEST(CitiBank400, RegistrosUmDoisESeteNumeradosEMensagensSoNaCopia) {
  TCiti c(c400);
  TRUViTitulo& t = c.Titulo("1");
  t.Mensagem.Add("Primeira linha");
  t.Mensagem.Add("Não receber após 30 dias");
  t.Mensagem.Add("Referente ao pedido");
  t.DataDesconto = DiaDoMes(31, 12, 1999);
  t.CodigoMoraJuros = cjTaxaMensal;
  t.ValorMoraJuros = 3;
  t.SetValorDocumento(rtl::Currency(1000));
  TRUViSacadoAvalista& a = t.Sacado.SacadoAvalista;
  a.NomeAvalista = "Avalista Garantidor de Titulos SA";
  a.CNPJCPF = "11.444.777/0001-61";
  a.CEP = "01310-100";
  const std::vector<std::string> l = c.Remessa();
  ASSERT_EQ(l.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ColunasCiti(l[i], 395, 400), "00000" + std::to_string(i + 1));
  EXPECT_EQ(ColunasCiti(l[0], 101, 108), "01600BPI");
  EXPECT_EQ(ColunasCiti(l[1], 161, 179), "0000000000100000000");  // 1.00 a day; a discount date of 1999
  EXPECT_EQ(ColunasCiti(l[1], 352, 394), "011444777000161  AVALISTA GARANTIDOR DE TI9");
  EXPECT_EQ(ColunasCiti(l[2], 1, 30), "2NAO RECEBER APOS 30 DIAS     ");
  EXPECT_EQ(ColunasCiti(l[2], 82, 100), "REFERENTE AO PEDIDO");
  EXPECT_EQ(ColunasCiti(l[2], 383, 394), "000000000019");
  EXPECT_EQ(ColunasCiti(l[3], 1, 1) + ColunasCiti(l[3], 47, 54), "701310100");
  EXPECT_EQ(t.Mensagem[1], "Não receber após 30 dias");  // the title keeps its messages

  // One message line and no guarantor document: record 1 carries it, no records 2 and 7.
  t.Mensagem.Clear();
  t.Mensagem.Add("So uma linha");
  a = TRUViSacadoAvalista{};
  const std::vector<std::string> um = c.Remessa();
  ASSERT_EQ(um.size(), 3u);
  EXPECT_EQ(ColunasCiti(um[1], 352, 363), "SO UMA LINHA");

  // The record has no code for another movement: refused rather than registered anew.
  t.OcorrenciaOriginal.Tipo = toRemessaBaixar;
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { c.Remessa(); }).find("entrada de títulos"), std::string::npos);
}

TEST(CitiBank, DigitoOcorrenciasEDigitosDispensados) {
  TCiti c(c400);
  TRUViTitulo& t = c.Titulo("1");
  EXPECT_EQ(c.b.Banco().MontarCampoNossoNumero(t), "00000000001-9");
  t.SetNossoNumero("10");  // 1 × 3: digit 8
  EXPECT_EQ(c.b.Banco().CalcularDigitoVerificador(t), "8");
  t.SetNossoNumero("6");  // 12 mod 11 = 1: digit 0
  EXPECT_EQ(c.b.Banco().CalcularDigitoVerificador(t), "0");
  EXPECT_EQ(c.b.Banco().CodOcorrenciaToTipo(99), toTipoOcorrenciaNenhum);
  EXPECT_EQ(c.b.Banco().TipoOcorrenciaToCod(toRetornoLiquidadoPorConta), "");
  EXPECT_NO_THROW(c.b.Banco().Layout().EhObrigatorioAgenciaDV());
  EXPECT_NO_THROW(c.b.Banco().Layout().EhObrigatorioContaDV());
}

TEST(CitiBank400, RetornoComNossoNumeroCompletoRestauraOTamanho) {
  TCiti c(c400);
  c.b.Cedente().CodigoCedente = "1234567";
  c.b.LerNossoNumeroCompleto = true;
  c.b.NomeArqRetorno = qvtest::FixturePath("boleto/banco_citibank/retorno400.ret");
  c.b.LerRetorno();
  ASSERT_EQ(c.b.ListadeBoletos().Count(), 2);
  EXPECT_EQ(c.b.ListadeBoletos()[0].NossoNumero(), "000000000001");
  EXPECT_EQ(c.b.Banco().TamanhoMaximoNossoNum(), 11);
}

}  // namespace
}  // namespace boleto
