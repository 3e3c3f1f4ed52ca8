// Banco Pine and Pine through Bradesco: the detail's fine, own-number and carteira fields, the
// records that follow it, the refusals of numbers that do not fit, and the return reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Colunas;
using testes::LinhasRemessa;
using testes::Mensagem;

std::unique_ptr<TRUViBoleto> BoletoPine(TRUViTipoCobranca tipo) {
  auto b = std::make_unique<TRUViBoleto>();
  b->Banco().SetTipoCobranca(tipo);
  b->LayoutRemessa = c400;
  b->DataGeracao = rtl::EncodeDate(2024, 6, 12);
  TRUViCedente& c = b->Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.SetCNPJCPF("11.222.333/0001-81");
  c.SetAgencia("1234");
  c.AgenciaDigito = "5";
  c.SetConta("12345");
  c.ContaDigito = "6";
  c.CodigoCedente = "1234567";
  c.Operacao = "12345678";
  TRUViTitulo& t = b->CriarTituloNaLista();
  t.SetCarteira(tipo == cobBancoPine ? "112" : "09");
  t.SetNossoNumero("1");
  t.NumeroDocumento = "NF1001";
  t.EspecieDoc = "DM";
  t.DataDocumento = rtl::EncodeDate(2024, 6, 10);
  t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
  t.SetValorDocumento(rtl::Currency(150));
  t.Sacado.Pessoa = pFisica;
  t.Sacado.CNPJCPF = "123.456.789-09";
  t.Sacado.NomeSacado = "José da Silva";
  t.Sacado.UF = "RS";
  t.Sacado.CEP = "90010-150";
  return b;
}

TEST(Pine400, CodigoEValorDaMultaPorTipo) {
  const struct {
    double Percentual;
    TRUViCodigoMulta Codigo;
    const char* Esperado;  // columns 90-105
  } kCasos[] = {
      {2, cmPercentual, "2000000002000001"},
      {2.5, cmValorFixo, "1000000000025001"},
      {0, cmPercentual, "0000000000000000"},
  };
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(caso.Esperado);
    auto b = BoletoPine(cobBancoPine);
    TRUViTitulo& t = b->ListadeBoletos()[0];
    t.PercentualMulta = caso.Percentual;
    t.CodigoMulta = caso.Codigo;
    t.DataMulta = rtl::EncodeDate(2024, 6, 21);
    EXPECT_EQ(Colunas(LinhasRemessa(*b).at(1), 90, 105), caso.Esperado);
  }
}

TEST(Pine400, NossoNumeroECarteiraPorQuemEmite) {
  auto pine = BoletoPine(cobBancoPine);
  std::string d = LinhasRemessa(*pine).at(1);
  EXPECT_EQ(Colunas(d, 63, 89), "00000000017" + std::string(16, ' '));  // module 10 of 1234 112 0000000001
  EXPECT_EQ(Colunas(d, 108, 108), "D");
  EXPECT_EQ(Colunas(d, 140, 142), "643");
  pine->Cedente().ResponEmissao = tbBancoEmite;
  d = LinhasRemessa(*pine).at(1);
  EXPECT_EQ(Colunas(d, 63, 89), std::string(11, '0') + std::string(16, ' '));
  EXPECT_EQ(Colunas(d, 108, 108), "1");

  auto bradesco = BoletoPine(cobBancoPineBradesco);
  d = LinhasRemessa(*bradesco).at(1);
  // Module 11 of 09 00000000001 (weights 2 to 7): 2 + 9 * 7 = 65, remainder 10: "1".
  EXPECT_EQ(Colunas(d, 63, 89), std::string(11, '0') + "0000000000011   ");
  EXPECT_EQ(Colunas(d, 108, 108), "4");
  EXPECT_EQ(Colunas(d, 140, 142), "237");
  bradesco->Cedente().ResponEmissao = tbBancoEmite;
  d = LinhasRemessa(*bradesco).at(1);
  EXPECT_EQ(Colunas(d, 63, 89), std::string(24, '0') + "   ");
  EXPECT_EQ(Colunas(d, 108, 108), "7");
}

TEST(Pine400, MensagensAvalistaENotasFiscais) {
  auto b = BoletoPine(cobBancoPine);
  TRUViTitulo& t = b->ListadeBoletos()[0];
  t.Instrucao1 = "94";
  t.Mensagem.Add("Linha um");
  t.Sacado.SacadoAvalista.NomeAvalista = "Avalista SA";
  t.Sacado.SacadoAvalista.CNPJCPF = "11222333000181";
  for (int i = 0; i < 4; ++i) {
    TRUViDadosNFe& n = t.ListaDadosNFe.New();
    n.NumNFe = std::to_string(i + 1);
    n.ValorNFe = rtl::Currency(10);
    n.EmissaoNFe = rtl::EncodeDate(2024, 6, 10);
  }
  // One message line with instruction 94: in the detail, no message record; the guarantor
  // record, then four notes in two records.
  std::vector<std::string> l = LinhasRemessa(*b);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(Colunas(l[1], 352, 391), "LINHA UM" + std::string(32, ' '));
  EXPECT_EQ(Colunas(l[2], 1, 1), "5");
  EXPECT_EQ(Colunas(l[2], 122, 137), "0211222333000181");
  EXPECT_EQ(Colunas(l[3], 1, 1), "4");
  EXPECT_EQ(Colunas(l[4], 2, 16), "4" + std::string(14, ' '));
  EXPECT_EQ(Colunas(l[4], 17, 81), "0000000001000" "10062024" + std::string(44, '0'));
  EXPECT_EQ(Colunas(l[4], 82, 161), std::string(15, ' ') + std::string(65, '0'));
  EXPECT_EQ(Colunas(l[4], 162, 241), std::string(15, ' ') + std::string(65, '0'));
  EXPECT_EQ(Colunas(l[5], 1, 1), "9");
  EXPECT_EQ(Colunas(l[5], 395, 400), "000006");

  // Two lines with instruction 94: the message record holds the second alone.
  t.Mensagem.Add("Linha dois");
  l = LinhasRemessa(*b);
  EXPECT_EQ(Colunas(l[2], 1, 71), "20LINHA DOIS" + std::string(59, ' '));
  EXPECT_EQ(Colunas(l[2], 72, 394), std::string(323, ' '));
  // Without it, the guarantor's name fills the detail and every line goes to the record; through
  // Bradesco no guarantor record follows.
  t.Instrucao1.clear();
  auto c = BoletoPine(cobBancoPineBradesco);
  TRUViTitulo& tc = c->ListadeBoletos()[0];
  tc.Sacado.SacadoAvalista.NomeAvalista = "Avalista SA";
  tc.Mensagem.Add("Linha um");
  l = LinhasRemessa(*c);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Colunas(l[1], 352, 391), "AVALISTA SA" + std::string(29, ' '));
  EXPECT_EQ(Colunas(l[2], 1, 10), "20LINHA UM");
}

TEST(Pine400, EspecieUFEDiasQueNaoCabemRecusados) {
  {
    auto b = BoletoPine(cobBancoPine);
    b->ListadeBoletos()[0].EspecieDoc = "XX";
    EXPECT_EQ(Colunas(LinhasRemessa(*b).at(1), 148, 149), "XX");
  }
  const struct {
    const char* Nome;
    void (*Alterar)(TRUViTitulo&);
    const char* Mensagem;
  } kRecusas[] = {
      {"espécie", [](TRUViTitulo& t) { t.EspecieDoc = "XYZ"; },
       "Remessa CNAB 400 do Pine, título NF1001 (nosso número 0000000001): espécie \"XYZ\" sem código de 2 caracteres"},
      {"UF", [](TRUViTitulo& t) { t.Sacado.UF = "RSX"; },
       "Remessa CNAB 400 do Pine, título NF1001 (nosso número 0000000001): UF do sacado \"RSX\" com mais de 2 caracteres"},
      {"protesto", [](TRUViTitulo& t) { t.DataProtesto = rtl::IncDay(t.Vencimento(), 100); },
       "Remessa do título NF1001 (nosso número 0000000001): 100 dias de DataProtesto não cabem nos 2 dígitos do campo"},
      {"multa",
       [](TRUViTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = rtl::IncDay(t.Vencimento(), 120);
       },
       "Remessa do título NF1001 (nosso número 0000000001): 120 dias de DataMulta não cabem nos 2 dígitos do campo"},
  };
  for (const auto& r : kRecusas) {
    SCOPED_TRACE(r.Nome);
    auto b = BoletoPine(cobBancoPine);
    r.Alterar(b->ListadeBoletos()[0]);
    EXPECT_EQ(Mensagem<ERUViBoleto>([&] { LinhasRemessa(*b); }), r.Mensagem);
  }
}

TEST(Pine, TipoDeCobrancaPelaCarteiraEOcorrenciasSemCodigo) {
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(643, "0"), cobBancoPine);
  for (const char* carteira : {"9", "09", "009"})
    EXPECT_EQ(TRUViBoleto::GetTipoCobranca(643, carteira), cobBancoPineBradesco) << carteira;
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(643), cobBancoPine);
  auto b = BoletoPine(cobBancoPine);
  EXPECT_EQ(b->Banco().TipoOcorrenciaToCod(toRemessaBaixar), "");
  EXPECT_EQ(b->Banco().TipoOcorrenciaToDescricao(toRemessaBaixar), "");
  EXPECT_EQ(b->Banco().LocalPagamento(),
            "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL");
  EXPECT_EQ(BoletoPine(cobBancoPineBradesco)->Banco().LocalPagamento(),
            "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso");
}

TEST(Pine400, RetornoDeOutroBancoOuEmpresaENossoNumeroDoCorrespondente) {
  const std::string ret = qvtest::FixturePath("boleto/banco_pine_bradesco/retorno400.ret");
  auto b = BoletoPine(cobBancoPineBradesco);
  b->NomeArqRetorno = ret;
  b->LerRetorno();
  ASSERT_EQ(b->ListadeBoletos().Count(), 2);
  EXPECT_EQ(b->ListadeBoletos()[0].NossoNumeroCorrespondente, "00000000011");
  EXPECT_EQ(b->ListadeBoletos()[1].NossoNumeroCorrespondente, "00000000029");

  auto outro = BoletoPine(cobBancoPine);
  outro->Cedente().CodigoCedente = "7654321";
  outro->NomeArqRetorno = qvtest::FixturePath("boleto/banco_pine/retorno400.ret");
  EXPECT_EQ(Mensagem([&] { outro->LerRetorno(); }), "Código da Empresa do arquivo inválido 1234567 c:7654321");
}

}  // namespace
}  // namespace boleto
