// Uniprime's rules beyond its fixture: the own-number digits of its manual, the remittance's
// protest field and message records, and the own-number size after a CNAB 240 return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

struct TBoletoUniprime {
  TBoletoUniprime() {
    b.Banco().SetTipoCobranca(cobUniprime);
    b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 0, 0, 0);
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Loja Modelo Ltda";
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "4455667";
  }
  TRUViTitulo& Titulo(const std::string& numero) {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira("09");
    t.SetNossoNumero(numero);
    t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
    t.SetValorDocumento(rtl::Currency(100));
    t.NumeroDocumento = "NF" + numero;
    return t;
  }
  std::vector<std::string> Remessa() {
    qvtest::TTempDir dir;
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "uniprime.rem";
    const std::string bytes = qvtest::ReadFile(b.GerarRemessa(1));
    std::vector<std::string> linhas;
    for (std::size_t p = 0; p + 400 <= bytes.size(); p += 402) linhas.push_back(bytes.substr(p, 400));
    return linhas;
  }
  TRUViBoleto b;
};

TEST(Uniprime, DigitosDoNossoNumeroDoManual) {
  TBoletoUniprime u;
  const struct {
    const char* Numero;
    const char* Digito;
  } kCasos[] = {{"00000012345", "8"}, {"00000020007", "P"}, {"00000020001", "0"}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.Numero);
    TRUViTitulo& t = u.Titulo(c.Numero);
    EXPECT_EQ(u.b.Banco().CalcularDigitoVerificador(t), c.Digito);
    EXPECT_EQ(u.b.Banco().MontarCampoNossoNumero(t), std::string("09/") + c.Numero + "-" + c.Digito);
  }
}

TEST(Uniprime, ProtestoInstrucoesEMensagemPorTitulo) {
  TBoletoUniprime u;
  TRUViTitulo& t1 = u.Titulo("1");
  t1.DataProtesto = rtl::EncodeDate(2024, 6, 23);
  TRUViTitulo& t2 = u.Titulo("2");
  t2.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
  TRUViTitulo& t3 = u.Titulo("3");
  t3.Instrucao1 = "1";
  t3.Mensagem.Add("um");
  t3.Mensagem.Add("dois");
  t3.Mensagem.Add("tres");
  const auto l = u.Remessa();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[1].substr(156, 4), "0603");
  EXPECT_EQ(l[2].substr(156, 4), "9999");
  EXPECT_EQ(l[3].substr(156, 4), "0100");
  EXPECT_EQ(l[3].substr(334, 3), "UM ");
  EXPECT_EQ(l[4].substr(0, 5), "2DOIS");
  EXPECT_EQ(l[4].substr(81, 4), "TRES");
  EXPECT_EQ(l[4].substr(161, 160), std::string(160, ' '));
  EXPECT_EQ(l[4].substr(394, 6), "000005");
  EXPECT_EQ(l[5].substr(394, 6), "000006");
}

TEST(Uniprime, RemessaRecusaDigitoDeContaLongoEProtestoQueNaoCabe) {
  {
    TBoletoUniprime u;
    u.b.Cedente().ContaDigito = "12";
    u.Titulo("1");
    EXPECT_NE(Mensagem<ERUViBoleto>([&] { u.Remessa(); }).find("dígito da conta \"12\""), std::string::npos);
  }
  {
    TBoletoUniprime u;
    u.Titulo("1").DataProtesto = rtl::EncodeDate(2024, 10, 1);
    EXPECT_EQ(Mensagem<ERUViBoleto>([&] { u.Remessa(); }),
              "Remessa do título NF1 (nosso número 00000000001): 103 dias de DataProtesto não cabem nos 2 dígitos "
              "do campo");
  }
}

TEST(Uniprime, Retorno240DeixaOTamanhoDoNossoNumero) {
  TBoletoUniprime u;
  u.b.Cedente().SetCNPJCPF("11.222.333/0001-81");
  u.b.NomeArqRetorno = qvtest::FixturePath("boleto/banco_uniprime/retorno240.ret");
  u.b.LerRetorno();
  ASSERT_EQ(u.b.ListadeBoletos().Count(), 2);
  EXPECT_EQ(u.b.Banco().TamanhoMaximoNossoNum(), 11);
  EXPECT_EQ(u.Titulo("12345678901").NossoNumero(), "12345678901");
  EXPECT_EQ(u.b.Banco().CodOcorrenciaToTipoRemessa(20), toRemessaRegistrar);
  EXPECT_EQ(u.b.Banco().TipoOcorrenciaToCodRemessa(toRemessaAlterarValorTitulo), "20");
}

}  // namespace
}  // namespace boleto
