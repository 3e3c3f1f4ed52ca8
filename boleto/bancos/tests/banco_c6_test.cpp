// C6 Bank's records and reader: the 710-column detail with its message cut from a copy, the
// one-day interest by ABNT NBR 5891, the free field's carteira, the reason lookup and the returns
// it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_c6.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

struct TCasoC6 {
  TRUViBoleto Boleto;
  qvtest::TTempDir Dir;
  TRUViTitulo* Titulo = nullptr;

  TCasoC6() {
    Boleto.Banco().SetTipoCobranca(cobBancoC6);
    Boleto.LayoutRemessa = c400;
    Boleto.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 30, 15, 0);
    TRUViCedente& c = Boleto.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("1");
    c.AgenciaDigito = "0";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "000012345678";
    TRUViTitulo& t = Boleto.CriarTituloNaLista();
    t.SetCarteira("10");
    t.SetNossoNumero("1");
    t.NumeroDocumento = "NF1";
    t.EspecieDoc = "DM";
    t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
    t.SetValorDocumento(rtl::Currency(1000));
    t.Sacado.Pessoa = pJuridica;
    t.Sacado.CNPJCPF = "11.444.777/0001-61";
    t.Sacado.NomeSacado = "Comércio de Peças Lima Ltda";
    Titulo = &t;
  }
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
  void Ler(const std::string& bytes) {
    const std::string arquivo = Dir.File("retorno.ret");
    qvtest::WriteFile(arquivo, bytes);
    Boleto.NomeArqRetorno = arquivo;
    Boleto.LerRetorno();
  }
};

std::string ColC6(const std::string& linha, int a, int b) {
  return linha.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

TEST(C6, MensagemCortadaDeUmaCopiaEDetalheDe710Colunas) {
  TCasoC6 c;
  c.Titulo->Mensagem.Add("  abc  ");
  c.Titulo->Mensagem.Add("def");
  auto l = c.Remessa();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1].size(), 710u);
  EXPECT_EQ(ColC6(l[1], 352, 381), "ABC DEF" + std::string(23, ' '));
  EXPECT_EQ(ColC6(l[2], 1, 1), "9");
  // The title keeps its message: a second remittance writes the same.
  EXPECT_EQ(c.Titulo->Mensagem.Count(), 2);
  EXPECT_EQ(c.Remessa(), l);

  c.Titulo->Mensagem.Clear();
  c.Titulo->Mensagem.Add(std::string(30, 'a') + std::string(70, 'b'));
  l = c.Remessa();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(ColC6(l[1], 352, 381), std::string(30, 'A'));
  EXPECT_EQ(l[2].size(), 400u);
  EXPECT_EQ(ColC6(l[2], 2, 81), std::string(70, 'B') + std::string(10, ' '));
  EXPECT_EQ(ColC6(l[2], 395, 400), "000003");
  EXPECT_EQ(c.Titulo->Mensagem[0], std::string(30, 'a') + std::string(70, 'b'));
}

TEST(C6, JurosDeUmDiaPorTipoDeMora) {
  struct {
    TRUViCodigoJuros Codigo;
    double Mora;
    double Valor;
    const char* Esperado;
  } const kCasos[] = {
      {cjTaxaMensal, 3, 1000, "0000000000100"},
      {cjValorDia, 3, 1000, "0000000000300"},
      // 1.50 a month over 30 days is 0.05 a day; on 100.00 a daily rate of 0.005% ties to 0.00 and
      // one of 0.015% to 0.02 (the even cent), 0.0375% rounds up to 0.04.
      {cjValorMensal, 1.5, 1000, "0000000000005"},
      {cjTaxaDiaria, 0.005, 100, "0000000000000"},
      {cjTaxaDiaria, 0.015, 100, "0000000000002"},
      {cjTaxaDiaria, 0.0375, 100, "0000000000004"},
  };
  for (const auto& k : kCasos) {
    SCOPED_TRACE(k.Esperado);
    TCasoC6 c;
    c.Titulo->CodigoMoraJuros = k.Codigo;
    c.Titulo->ValorMoraJuros = k.Mora;
    c.Titulo->SetValorDocumento(rtl::Currency(k.Valor));
    EXPECT_EQ(ColC6(c.Remessa()[1], 161, 173), k.Esperado);
  }
}

TEST(C6, PagamentoDivergenteCarteiraEEmissao) {
  TCasoC6 c;
  TRUViTitulo& t = *c.Titulo;
  t.QtdePagamentoParcial = 3;
  t.ValorMaxPagamento = rtl::Currency(50);
  auto l = c.Remessa();
  // Without a least value nothing is said of the range; a count needs a divergent rule.
  EXPECT_EQ(ColC6(l[1], 680, 710), "3" + std::string(14, ' ') + "0000000005000" + std::string(3, ' '));
  EXPECT_EQ(ColC6(l[1], 83, 85), "000");

  c.Boleto.Cedente().ResponEmissao = tbBancoPreEmite;
  EXPECT_EQ(c.Boleto.Banco().Layout().DefineCampoLivreCodigoBarras(t), "0000123456780000000001103");
  t.SetCarteira("1");
  EXPECT_EQ(c.Boleto.Banco().Layout().DefineCampoLivreCodigoBarras(t), "0000123456780000000001013");
  t.SetCarteira("A");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.Boleto.Banco().MontarCodigoBarras(t); }),
            "Carteira \"A\" do C6BANK deve ter 2 caracteres no campo livre do código de barras");
  c.Boleto.LayoutRemessa = c240;
  EXPECT_EQ(Mensagem([&] { c.Remessa(); }), "Não permitido para o layout deste banco.");
}

TEST(C6, MotivosDaOcorrenciaDaListaGeralOuOutros) {
  TCasoC6 c;
  auto& banco = static_cast<TRUViBancoC6&>(c.Boleto.Banco().Layout());
  struct {
    TRUViTipoOcorrencia Tipo;
    const char* Motivo;
    const char* Esperado;
  } const kCasos[] = {
      {toRetornoRegistroRecusado, "9001", "9001-Sacado bloqueado por atraso"},
      {toRetornoRegistroRecusado, "9024", "9024-Identificação do título inválida"},
      {toRetornoRegistroRecusado, "0005", "0005 - Outros Motivos"},
      {toRetornoBaixadoViaArquivo, "0000", "0000-Baixa comandada cliente arquivo"},
      {toRetornoAlteracaoDadosRejeitados, "9052", "9052-Data de desconto 2 inválida"},
      {toRetornoLiquidado, "9052", "9052-Data de desconto inválida"},
      {toRetornoLiquidado, "ABCD", "0000 - Outros Motivos"},
  };
  for (const auto& k : kCasos)
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(k.Tipo, std::string_view(k.Motivo)), k.Esperado) << k.Motivo;
  // The base's lookups stay empty.
  EXPECT_EQ(c.Boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 9001), "");
}

TEST(C6, RetornoSemDetalheOuDeOutroCedenteRecusado) {
  const std::vector<std::string> linhas = [] {
    std::vector<std::string> l;
    const std::string bytes = qvtest::ReadFile(qvtest::FixturePath("boleto/banco_c6/retorno400.ret"));
    for (std::size_t p = 0; p < bytes.size();) {
      const std::size_t q = bytes.find("\r\n", p);
      l.push_back(bytes.substr(p, q - p));
      p = q + 2;
    }
    return l;
  }();
  {
    TCasoC6 c;
    EXPECT_EQ(Mensagem([&] { c.Ler(linhas[0] + "\r\n" + linhas.back() + "\r\n"); }),
              c.Dir.File("retorno.ret") + ": o arquivo de retorno do C6BANK não tem registro de detalhe");
    EXPECT_EQ(c.Boleto.ListadeBoletos().Count(), 0);
  }
  {
    TCasoC6 c;
    EXPECT_NE(Mensagem([&] { c.Ler(linhas[0] + "\r\n"); }), "(nada levantado)");
  }
  TCasoC6 c;
  c.Boleto.Cedente().CodigoCedente = "999";
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  EXPECT_EQ(Mensagem([&] { c.Ler(bytes); }),
            "O Código de cedente do arquivo 000012345678 não é o mesmo do componente 999.");
}

}  // namespace
}  // namespace boleto
