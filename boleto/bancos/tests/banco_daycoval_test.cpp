// Daycoval: the rules of its records, file names and reader that the golden files do not show.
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

struct TDaycoval {
  TRUViBoleto b;
  qvtest::TTempDir dir;

  TDaycoval() {
    b.Banco().SetTipoCobranca(cobDaycoval);
    b.LayoutRemessa = c400;
    b.DataGeracao = rtl::EncodeDateTime(2024, 12, 14, 9, 30, 0, 0);
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("0101");
    c.AgenciaDigito = "5";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.CodigoCedente = "1234567";
    b.DirArqRemessa = dir.Path();
  }
  TRUViTitulo& Titulo(const std::string& carteira = "121") {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira(carteira);
    t.SetNossoNumero("987");
    t.EspecieDoc = "DM";
    t.SeuNumero = "PED-1";
    t.SetVencimento(DiaDoMes(20, 12, 2024));
    t.SetValorDocumento(rtl::Currency(150));
    return t;
  }
  std::vector<std::string> Remessa() {
    b.NomeArqRemessa = "remessa.rem";
    const std::string bytes = qvtest::ReadFile(b.GerarRemessa(1));
    return LinhasCrLf(bytes);
  }
};

std::string ColunasDaycoval(const std::string& linha, int de, int ate) {
  return linha.substr(static_cast<std::size_t>(de - 1), static_cast<std::size_t>(ate - de + 1));
}

TEST(Daycoval, DigitoComOuSemAgenciaPelaCarteira) {
  TDaycoval d;
  TRUViTitulo& t = d.Titulo("121");
  EXPECT_EQ(d.b.Banco().Layout().MontarCarteiraNossoNumero(t), "01011210000000987");
  EXPECT_EQ(d.b.Banco().CalcularDigitoVerificador(t), "0");
  t.SetCarteira("116");
  EXPECT_EQ(d.b.Banco().Layout().MontarCarteiraNossoNumero(t), "1160000000987");
  EXPECT_EQ(d.b.Banco().CalcularDigitoVerificador(t), "2");
  EXPECT_EQ(d.b.Banco().LocalPagamento(), "Pagavel em toda rede bancaria");
  // An Operacao of more than seven digits would make another barcode: refused, not cut.
  d.b.Cedente().Operacao = "123456789";
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { d.b.Banco().MontarCodigoBarras(t); }), "(nada levantado)");
}

TEST(Daycoval400, CarteiraPelaVersaoDoLoteEspecieMensagensENFe) {
  const struct {
    int Versao;
    const char* Colunas63a83;
    const char* Carteira;
  } kVersoes[] = {{0, "00000987             ", "6"}, {3, "00000987             ", "3"},
                  {4, "000009870000000000987", "4"}};
  for (const auto& v : kVersoes) {
    SCOPED_TRACE(v.Versao);
    TDaycoval d;
    d.b.Banco().SetLayoutVersaoLote(v.Versao);
    d.Titulo();
    const std::vector<std::string> l = d.Remessa();
    EXPECT_EQ(ColunasDaycoval(l.at(1), 63, 83), v.Colunas63a83);
    EXPECT_EQ(ColunasDaycoval(l.at(1), 108, 108), v.Carteira);
  }

  TDaycoval d;
  TRUViTitulo& t = d.Titulo();
  t.EspecieDoc = "NP";
  for (int i = 1; i <= 5; ++i) t.Mensagem.Add("Linha " + std::to_string(i));
  for (const char* n : {"1001", "1002"}) {
    TRUViDadosNFe& nfe = t.ListaDadosNFe.New();
    nfe.NumNFe = n;
    nfe.ValorNFe = rtl::Currency(75);
    nfe.EmissaoNFe = DiaDoMes(10, 12, 2024);
    nfe.ChaveNFe = "352412112223330001815500100000" + std::string(n) + "1000010010";
  }
  d.Titulo();  // no message, no NF-e: record 1 alone
  const std::vector<std::string> l = d.Remessa();
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(ColunasDaycoval(l[1], 148, 149), "NP");
  EXPECT_EQ(ColunasDaycoval(l[2], 210, 278), rtl::PadRight("LINHA 4", 69));
  EXPECT_EQ(l[2].find("LINHA 5"), std::string::npos);
  EXPECT_EQ(ColunasDaycoval(l[2], 395, 400), "000003");
  EXPECT_EQ(ColunasDaycoval(l[3], 1, 37), "4" + rtl::PadRight("1001", 15) + "0000000007500" + "10122024");
  EXPECT_EQ(ColunasDaycoval(l[4], 395, 400), "000005");
  EXPECT_EQ(ColunasDaycoval(l[5], 1, 1) + ColunasDaycoval(l[5], 395, 400), "1000006");
  EXPECT_EQ(ColunasDaycoval(l[6], 395, 400), "000007");

  // A three-letter especie would shift the rest of the record: refused.
  t.EspecieDoc = "DMI";
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { d.Remessa(); }).find("DMI"), std::string::npos);
}

TEST(Daycoval400, NomeDoArquivoSemPrefixoComOPrimeiroContadorLivre) {
  TDaycoval d;
  d.Titulo();
  d.b.NomeArqRemessa.clear();
  const std::string primeiro = d.b.GerarRemessa(1);
  EXPECT_EQ(primeiro, d.dir.File("2HQ14121.txt"));
  EXPECT_EQ(d.b.GerarRemessa(2), d.dir.File("2HQ14122.txt"));
}

// A return line of columns written over blanks.
std::string LinhaDaycoval(std::initializer_list<std::pair<int, std::string>> partes) {
  std::string l(400, ' ');
  for (const auto& [coluna, texto] : partes) l.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
  return l;
}

TEST(Daycoval400, RetornoNossoNumeroPelaVersaoECedenteDoArquivo) {
  const std::string header = LinhaDaycoval({{1, "02RETORNO01COBRANCA"}, {27, "1234567"}, {77, "707"}});
  const std::string detalhe =
      LinhaDaycoval({{1, "102"}, {4, "11222333000181"}, {63, "12345678901"}, {84, "55"}, {86, "6666666666"},
                     {109, "06"}});
  const std::string trailer = LinhaDaycoval({{1, "9"}});
  const auto ler = [](TDaycoval& d, const std::vector<std::string>& linhas) {
    std::string bytes;
    for (const std::string& l : linhas) bytes += l + "\r\n";
    qvtest::WriteFile(d.dir.File("r.ret"), bytes);
    d.b.NomeArqRetorno = d.dir.File("r.ret");
    d.b.LerRetorno();
  };
  const struct {
    int Versao;
    bool Completo;
    const char* NossoNumero;
  } kCasos[] = {{3, false, "0012345678"}, {3, true, "6666666666"}, {4, true, "5566666666"},
                {6, false, "1234567890"}, {6, true, "12345678901"}};
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(std::to_string(caso.Versao) + (caso.Completo ? " completo" : ""));
    TDaycoval d;
    d.b.Banco().SetLayoutVersaoArquivo(caso.Versao);
    d.b.LerNossoNumeroCompleto = caso.Completo;
    ler(d, {header, detalhe, trailer});
    ASSERT_EQ(d.b.ListadeBoletos().Count(), 1);
    EXPECT_EQ(d.b.ListadeBoletos()[0].NossoNumero(), caso.NossoNumero);
    EXPECT_EQ(d.b.Banco().TamanhoMaximoNossoNum(), 10);
  }

  TDaycoval d;
  d.b.Cedente().CodigoCedente = "7654321";
  EXPECT_EQ(Mensagem([&] { ler(d, {header, detalhe, trailer}); }), "Código da Empresa do arquivo inválido.");
  d.b.LeCedenteRetorno = true;
  ler(d, {header, detalhe, trailer});
  EXPECT_EQ(d.b.Cedente().CodigoCedente, "1234567");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { ler(d, {header, trailer}); }),
            "O arquivo de retorno " + d.dir.File("r.ret") +
                " não tem registro de detalhe entre o header e o trailer; nenhum título foi lido.");
}

}  // namespace
}  // namespace boleto
