// Banco Alfa: the own-number digit's text by carteira, the header's movement parameter, numbers
// kept as digit strings, the instruction field and the agency width of the return reader.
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

std::unique_ptr<TRUViBoleto> BoletoAlfa(const std::string& carteira, const std::string& nossoNumero) {
  auto b = std::make_unique<TRUViBoleto>();
  b->Banco().SetTipoCobranca(cobBancoAlfa);
  b->LayoutRemessa = c400;
  b->DataGeracao = rtl::EncodeDate(2024, 6, 12);
  TRUViCedente& c = b->Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.SetCNPJCPF("11.222.333/0001-81");
  c.SetAgencia("01234");
  c.AgenciaDigito = "0";
  c.SetConta("1234567");
  c.ContaDigito = "8";
  c.CodigoCedente = "123456";
  TRUViTitulo& t = b->CriarTituloNaLista();
  t.SetCarteira(carteira);
  t.SetNossoNumero(nossoNumero);
  t.NumeroDocumento = "NF1001";
  t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
  t.SetValorDocumento(rtl::Currency(100));
  return b;
}

TEST(Alfa, TextoDoDigitoPelaCarteiraENumerosComoDigitos) {
  auto b = BoletoAlfa("21", "123");
  TRUViTitulo& t = b->ListadeBoletos()[0];
  TRUViBancoClass& layout = b->Banco().Layout();
  EXPECT_EQ(layout.MontarCarteiraNossoNumero(t), "00" "00000000123");
  auto c = BoletoAlfa("09", "123");
  EXPECT_EQ(c->Banco().Layout().MontarCarteiraNossoNumero(c->ListadeBoletos()[0]), "09" "00000000123");

  // Past the range of a 32-bit integer the number keeps its digits.
  t.SetNossoNumero("2147483648");
  EXPECT_EQ(b->Banco().MontarCampoNossoNumero(t).substr(0, 11), "2147483648-");
  EXPECT_EQ(b->Banco().MontarCodigoBarras(t).substr(25, 10), "2147483648");
  // An agency with a hyphen keeps its digits too.
  b->Cedente().SetAgencia("123-4");
  EXPECT_EQ(b->Banco().MontarCodigoBarras(t).substr(19, 4), "1234");
  EXPECT_EQ(b->Banco().MontarCampoCodigoCedente(t), "1234/12345678");
}

TEST(Alfa400, HeaderECampoDeInstrucoes) {
  auto b = BoletoAlfa("21", "1");
  TRUViTitulo& t = b->ListadeBoletos()[0];
  std::vector<std::string> l = LinhasRemessa(*b, 1234);
  EXPECT_EQ(Colunas(l.at(0), 108, 117), " 320001234");
  EXPECT_EQ(Colunas(l.at(1), 157, 160), "0000");
  t.Instrucao1 = "1";
  t.Instrucao2 = "2";
  EXPECT_EQ(Colunas(LinhasRemessa(*b).at(1), 157, 160), "0102");
  t.OcorrenciaOriginal.Tipo = toRemessaAlterarOutrosDados;
  l = LinhasRemessa(*b);
  EXPECT_EQ(Colunas(l.at(1), 109, 110), "31");
  EXPECT_EQ(Colunas(l.at(1), 157, 160), "9999");
  t.DataProtesto = rtl::IncDay(t.Vencimento(), 5);
  EXPECT_EQ(Colunas(LinhasRemessa(*b).at(1), 157, 160), "0105");
  t.DataProtesto = rtl::IncDay(t.Vencimento(), 100);
  EXPECT_EQ(testes::Mensagem<ERUViBoleto>([&] { LinhasRemessa(*b); }),
            "Remessa do título NF1001 (nosso número 00000000001): 100 dias de DataProtesto não cabem nos 2 dígitos do "
            "campo");
  // The bank emits: zeros in the detail and in the free field.
  t.DataProtesto = 0;
  b->Cedente().ResponEmissao = tbBancoEmite;
  EXPECT_EQ(Colunas(LinhasRemessa(*b).at(1), 71, 82), "000000000000");
  EXPECT_EQ(b->Banco().MontarCodigoBarras(t).substr(25, 11), "00000000000");
}

TEST(Alfa400, RetornoDevolveALarguraDaAgencia) {
  const std::string arquivo = qvtest::FixturePath("boleto/banco_alfa/retorno400.ret");
  auto b = BoletoAlfa("21", "1");
  b->NomeArqRetorno = arquivo;
  b->LerRetorno();
  EXPECT_EQ(b->ListadeBoletos().Count(), 2);
  EXPECT_EQ(b->Banco().TamanhoAgencia(), 5);
  // A file of another issuer is refused, and the width comes back all the same.
  auto outro = BoletoAlfa("21", "1");
  outro->Cedente().SetAgencia("04321");
  outro->NomeArqRetorno = arquivo;
  EXPECT_NE(testes::Mensagem([&] { outro->LerRetorno(); }), "(nada levantado)");
  EXPECT_EQ(outro->Banco().TamanhoAgencia(), 5);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(25), cobBancoAlfa);
  EXPECT_EQ(b->Banco().TipoOcorrenciaToCod(toRemessaBaixar), "02");
  EXPECT_EQ(b->Banco().TipoOcorrenciaToDescricao(toRemessaBaixar), "");
}

}  // namespace
}  // namespace boleto
