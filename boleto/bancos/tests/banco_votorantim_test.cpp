// Banco Votorantim: the detail's own number and sequence, the refusals of numbers that do not fit,
// the CNAB 240 operations it lacks and a return without detail.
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

std::unique_ptr<TRUViBoleto> BoletoVotorantim() {
  auto b = std::make_unique<TRUViBoleto>();
  b->Banco().SetTipoCobranca(cobBancoVotorantim);
  b->LayoutRemessa = c400;
  b->DataGeracao = rtl::EncodeDate(2024, 6, 12);
  TRUViCedente& c = b->Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.SetCNPJCPF("11.222.333/0001-81");
  c.SetAgencia("1234");
  c.AgenciaDigito = "0";
  c.SetConta("567");
  c.ContaDigito = "8";
  c.CodigoCedente = "12345";
  c.Convenio = "1234567";
  for (int i = 0; i < 3; ++i) {
    TRUViTitulo& t = b->CriarTituloNaLista();
    t.SetNossoNumero("123");
    t.NumeroDocumento = "NF" + std::to_string(i);
    t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
    t.SetValorDocumento(rtl::Currency(100));
  }
  return b;
}

TEST(Votorantim400, NossoNumeroTrailerERecusas) {
  auto b = BoletoVotorantim();
  std::vector<std::string> l = LinhasRemessa(*b, 999);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(Colunas(l[1], 63, 72), "0000000123");
  EXPECT_EQ(Colunas(l[0], 390, 394), "CL999");
  EXPECT_EQ(Colunas(l[4], 395, 400), "000005");
  TRUViTitulo& t = b->ListadeBoletos()[0];
  EXPECT_EQ(b->Banco().MontarCodigoBarras(t).substr(32, 10), "0000000123");
  EXPECT_EQ(b->Banco().MontarCampoNossoNumero(t), "000000123");

  EXPECT_NE(Mensagem<ERUViBoleto>([&] { LinhasRemessa(*b, 1234); }).find("Número da remessa"), std::string::npos);
  t.DiasDeProtesto = 100;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { LinhasRemessa(*b); }),
            "Remessa do título NF0 (nosso número 0000000123): 100 dias de DiasDeProtesto não cabem nos 2 dígitos do "
            "campo");
}

TEST(Votorantim, SemCnab240NemRetornoSemDetalhe) {
  auto b = BoletoVotorantim();
  b->LayoutRemessa = c240;
  EXPECT_EQ(Mensagem([&] { LinhasRemessa(*b); }), "CNAB 240 não implementado.");
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(655, "1"), cobBancoVotorantim);

  // The fixture's header and trailer alone.
  const std::string bytes = qvtest::ReadFile(qvtest::FixturePath("boleto/banco_votorantim/retorno400.ret"));
  const std::string header = bytes.substr(0, 402), trailer = bytes.substr(bytes.size() - 402);
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("curto.ret"), header + trailer);
  auto c = BoletoVotorantim();
  c->NomeArqRetorno = dir.File("curto.ret");
  EXPECT_EQ(Mensagem([&] { c->LerRetorno(); }),
            dir.File("curto.ret") + ": o arquivo de retorno do Banco Votorantim não tem registro de detalhe");
  // Another issuer's code.
  c->Cedente().CodigoCedente = "54321";
  c->NomeArqRetorno = qvtest::FixturePath("boleto/banco_votorantim/retorno400.ret");
  EXPECT_EQ(Mensagem([&] { c->LerRetorno(); }), "Código do Cedente do arquivo inválido 0000012345");
}

}  // namespace
}  // namespace boleto
