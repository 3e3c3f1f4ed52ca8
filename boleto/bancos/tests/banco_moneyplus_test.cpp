// The MoneyPlus family's records and readers: MONEYPLUS's "P" digit, fixed fines, NF-e key and
// especie tables; SISPRIME's instruction days, message record and return; SULCREDI's counted
// batch and its counters after a refused title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

rtl::TDateTime DiaMP(int d, int m, int a) { return rtl::EncodeDate(a, m, d); }

// An issuer of `tipo` (agency 01234, account 0012345-6) and one title of 100.00 due 20/06/2024.
struct TCasoMP {
  TRUViBoleto Boleto;
  qvtest::TTempDir Dir;
  TRUViTitulo* Titulo = nullptr;

  TCasoMP(TRUViTipoCobranca tipo, TRUViLayoutRemessa layout) {
    Boleto.Banco().SetTipoCobranca(tipo);
    Boleto.LayoutRemessa = layout;
    Boleto.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 15, 0);
    TRUViCedente& c = Boleto.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("01234");
    c.AgenciaDigito = "0";
    c.SetConta("0012345");
    c.ContaDigito = "6";
    c.CodigoCedente = "4567890";
    c.Convenio = "123";
    Titulo = &Novo("1");
  }
  TRUViTitulo& Novo(const std::string& nossoNumero) {
    TRUViTitulo& t = Boleto.CriarTituloNaLista();
    t.SetCarteira("09");
    t.SetNossoNumero(nossoNumero);
    t.NumeroDocumento = "NF" + nossoNumero;
    t.EspecieDoc = "DM";
    t.DataDocumento = DiaMP(10, 6, 2024);
    t.SetVencimento(DiaMP(20, 6, 2024));
    t.SetValorDocumento(rtl::Currency(100));
    t.Sacado.Pessoa = pJuridica;
    t.Sacado.CNPJCPF = "11.444.777/0001-61";
    t.Sacado.NomeSacado = "Comércio de Peças Lima Ltda";
    t.Sacado.CEP = "90010-150";
    return t;
  }
  // The remittance's lines, without their CR LF.
  std::vector<std::string> Remessa() {
    Boleto.DirArqRemessa = Dir.Path();
    Boleto.NomeArqRemessa = "remessa.rem";
    const std::string bytes = qvtest::ReadFile(Boleto.GerarRemessa(1));
    std::vector<std::string> linhas;
    for (std::size_t p = 0; p < bytes.size();) {
      const std::size_t q = bytes.find("\r\n", p);
      linhas.push_back(bytes.substr(p, q - p));
      p = q + 2;
    }
    return linhas;
  }
};

// Columns a-b (1-based) of a line.
std::string ColMP(const std::string& linha, int a, int b) {
  return linha.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

TEST(MoneyPlus, DigitoPNoCampoImpressoNoDetalheENoSegmentoP) {
  // Carteira 09 and own number 2 weigh to a remainder of 1.
  for (const TRUViLayoutRemessa layout : {c400, c240}) {
    TCasoMP c(cobMoneyPlus, layout);
    c.Titulo->SetNossoNumero("2");
    EXPECT_EQ(c.Boleto.Banco().MontarCampoNossoNumero(*c.Titulo), "09/00000000002-P");
    const auto l = c.Remessa();
    if (layout == c400)
      EXPECT_EQ(ColMP(l[1], 71, 82), "00000000002P");
    else
      EXPECT_EQ(ColMP(l[2], 46, 57), "00000000002P");
  }
}

TEST(MoneyPlus, MultaFixaEmPercentualNoDetalheENoSegmentoR) {
  struct {
    double Multa;
    double Valor;
    const char* Col66a70;
    const char* R75a89;
  } const kCasos[] = {
      {2.5, 100, "20250", "000000000000250"},
      {5, 250, "20200", "000000000000200"},
      // A document without value has no share to take.
      {2.5, 0, "20000", "000000000000000"},
  };
  for (const auto& k : kCasos) {
    SCOPED_TRACE(k.Col66a70);
    TCasoMP de400(cobMoneyPlus, c400), de240(cobMoneyPlus, c240);
    for (TCasoMP* c : {&de400, &de240}) {
      c->Titulo->PercentualMulta = k.Multa;
      c->Titulo->MultaValorFixo = true;
      c->Titulo->SetValorDocumento(rtl::Currency(k.Valor));
    }
    EXPECT_EQ(ColMP(de400.Remessa()[1], 66, 70), k.Col66a70);
    EXPECT_EQ(ColMP(de240.Remessa()[4], 75, 89), k.R75a89);
  }
}

TEST(MoneyPlus, ChaveDaNFeDaAoDetalhe444Colunas) {
  TCasoMP c(cobMoneyPlus, c400);
  TRUViDadosNFe& nfe = c.Titulo->ListaDadosNFe.New();
  nfe.ChaveNFe = "35240611222333000181550010000010011000010010";
  c.Titulo->Mensagem.Add("Primeira linha");
  c.Titulo->Mensagem.Add("Segunda\r\nlinha");
  c.Novo("2");
  const auto l = c.Remessa();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1].size(), 444u);
  EXPECT_EQ(ColMP(l[1], 395, 444), "000002" + nfe.ChaveNFe);
  // A line break inside a message becomes blanks: the message record stays one line of 400.
  EXPECT_EQ(l[2].size(), 400u);
  EXPECT_EQ(ColMP(l[2], 2, 14), "SEGUNDA  LINH");
  EXPECT_EQ(l[3].size(), 400u);
  EXPECT_EQ(ColMP(l[3], 395, 400), "000004");

  const std::string golden = qvtest::FixturePath("boleto/banco_moneyplus/remessa400_nfe.rem");
  const std::string obtido = qvtest::ReadFile(c.Boleto.DirArqRemessa + "/remessa.rem");
  if (std::getenv("QV_REGRAVAR_CNAB")) qvtest::WriteFile(golden, obtido);
  ASSERT_TRUE(std::filesystem::exists(golden));
  EXPECT_TRUE(qvtest::ReadFile(golden) == obtido);
}

TEST(MoneyPlus, BancoEmiteEspecieForaDaTabelaEDescontoAntigo) {
  TCasoMP c(cobMoneyPlus, c400);
  c.Boleto.Cedente().ResponEmissao = tbBancoEmite;
  c.Titulo->EspecieDoc = "XY";
  c.Titulo->DataDesconto = DiaMP(31, 12, 1999);
  auto l = c.Remessa();
  EXPECT_EQ(ColMP(l[1], 71, 82), "000000000000");
  EXPECT_EQ(ColMP(l[1], 148, 149), "  ");
  EXPECT_EQ(ColMP(l[1], 174, 179), "000000");

  c.Boleto.Banco().SetLayoutVersaoArquivo(2);
  c.Titulo->Sacado.SacadoAvalista.NomeAvalista = "Avalista Ltda";
  l = c.Remessa();
  EXPECT_EQ(ColMP(l[1], 148, 149), "XY");
  EXPECT_EQ(ColMP(l[1], 63, 65), "274");
  // The guarantor record keeps the title's own number though the bank numbers the detail.
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(ColMP(l[2], 1, 1), "7");
  EXPECT_EQ(ColMP(l[2], 383, 400), "000000000010000003");

  TCasoMP d(cobMoneyPlus, c240);
  d.Titulo->EspecieDoc = "XY";
  d.Titulo->DataBaixa = DiaMP(20, 6, 2024);
  const auto p = d.Remessa()[2];
  EXPECT_EQ(ColMP(p, 107, 108), "99");
  EXPECT_EQ(ColMP(p, 224, 227), "2000");
}

TEST(Sisprime400, InstrucaoEDiasDeProtestoOuNegativacao) {
  struct {
    const char* Instrucao1;
    int DiasProtesto;
    int DiasNegativacao;
    const char* Esperado;  // columns 157-160, or the refusal
  } const kCasos[] = {
      {"", 10, 0, "0110"},
      {"", 0, 0, "0300"},
      {"06", 10, 0, "0000"},
      {"", 0, 20, "0720"},
      {"", 3, 0, "O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias"},
      {"", 56, 0, "O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias"},
  };
  for (const auto& k : kCasos) {
    SCOPED_TRACE(k.Esperado);
    TCasoMP c(cobBancoSisprime, c400);
    TRUViTitulo& t = *c.Titulo;
    t.Instrucao1 = k.Instrucao1;
    t.DiasDeProtesto = k.DiasProtesto;
    t.DiasDeNegativacao = k.DiasNegativacao;
    t.SetVencimento(DiaMP(21, 6, 2024));  // recomputes the dates from the days
    if (std::string(k.Esperado).size() == 4)
      EXPECT_EQ(ColMP(c.Remessa()[1], 157, 160), k.Esperado);
    else
      EXPECT_EQ(Mensagem([&] { c.Remessa(); }), k.Esperado);
  }
}

TEST(Sisprime400, EspecieExataMensagemNaSuaLinhaERetornoDeOutroBanco) {
  TCasoMP c(cobBancoSisprime, c400);
  c.Titulo->EspecieDoc = "dm";
  c.Titulo->Mensagem.Add("Um");
  c.Titulo->Mensagem.Add("Dois");
  c.Titulo->Mensagem.Add("Tres");
  c.Novo("2");
  const auto l = c.Remessa();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(ColMP(l[1], 148, 149), "DM");
  EXPECT_EQ(ColMP(l[2], 242, 321), std::string(80, ' '));
  // Every record's sequence is its line.
  for (std::size_t i = 0; i < l.size(); ++i) EXPECT_EQ(std::stoi(ColMP(l[i], 395, 400)), static_cast<int>(i + 1));

  std::string retorno = qvtest::ReadFile(qvtest::FixturePath("boleto/banco_sisprime/retorno400.ret"));
  retorno.replace(76, 3, "085");
  const std::string arquivo = c.Dir.File("retorno.ret");
  qvtest::WriteFile(arquivo, retorno);
  TCasoMP r(cobBancoSisprime, c400);
  r.Boleto.NomeArqRetorno = arquivo;
  EXPECT_EQ(Mensagem([&] { r.Boleto.LerRetorno(); }), "Arquivo de retorno de banco diferente do Cedente");
}

TEST(Sulcredi240, LoteContadoEContadoresDepoisDeUmaRemessaRecusada) {
  TCasoMP c(cobBancoSulcredi, c240);
  c.Novo("2").SetValorDocumento(rtl::Currency(89.9));
  // A write-off 1,000 days after the due date does not fit its three digits.
  TRUViTitulo& recusado = c.Novo("3");
  recusado.DataBaixa = rtl::IncDay(recusado.Vencimento(), 1000);
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { c.Remessa(); }), "(nada levantado)");
  recusado.DataBaixa = 0;
  recusado.SetValorDocumento(rtl::Currency(0.1));

  const auto l = c.Remessa();
  ASSERT_EQ(l.size(), 13u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(std::stoi(ColMP(l[2 + i], 9, 13)), i + 1);
  EXPECT_EQ(ColMP(l[11], 18, 46), "000011000003" + std::string("00000000000019000"));
  EXPECT_EQ(ColMP(l[12], 18, 29), "000001000013");
  // Without interest the mora code is 3 and its date zeros; without a write-off, blanks.
  EXPECT_EQ(ColMP(l[2], 118, 126), "300000000");
  EXPECT_EQ(ColMP(l[2], 224, 227), "    ");
}

}  // namespace
}  // namespace boleto
