// Cora and Asaas take no CNAB files: every remittance and return is refused with the layout's own
// exception, and their printed fields follow the institution's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

struct TSemCnab {
  TRUViBoleto b;
  qvtest::TTempDir dir;

  TSemCnab(TRUViTipoCobranca tipo, TRUViLayoutRemessa layout) {
    b.Banco().SetTipoCobranca(tipo);
    b.LayoutRemessa = layout;
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Distribuidora Exemplo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("0001");
    c.AgenciaDigito = "0";
    c.SetConta("0012345");
    c.ContaDigito = "6";
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "remessa.rem";
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira("01");
    t.SetNossoNumero("123");
    t.SetVencimento(rtl::EncodeDate(2026, 12, 1));
  }
  // Reads a return of bank `banco` in `layout`, taking the bank from the file.
  void Retorno(const std::string& banco, TRUViLayoutRemessa layout) {
    std::string header, trailer;
    if (layout == c400) {
      header = "02RETORNO" + std::string(391, ' ');
      header.replace(76, 3, banco);
      trailer = "9" + std::string(399, ' ');
    } else {
      header = banco + "00000" + std::string(232, ' ');
      header[142] = '2';
      trailer = banco + "99999" + std::string(232, ' ');
    }
    qvtest::WriteFile(dir.File("r.ret"), header + "\r\n" + trailer + "\r\n");
    b.NomeArqRetorno = dir.File("r.ret");
    b.LeCedenteRetorno = true;
    b.LerRetorno();
  }
};

TEST(SemCnab, RemessasERetornosRecusadosComAExcecaoDoLayout) {
  const struct {
    TRUViTipoCobranca Tipo;
    const char* Banco;
    const char* Classe;
    const char* R240;
    const char* R400;
    const char* L240;
    const char* L400;
  } kCasos[] = {
      {cobBancoCora, "403", "TRUViBancoCora", "Remessa 240", "Remessa 400", "Retorno 240", "Retorno 400"},
      {cobBancoAsaas, "461", "TRUViBancoAsaas", "Remessa CNAB240", "Remessa CNAB400", "Retorno CNAB240",
       "Retorno CNAB400"},
  };
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(caso.Classe);
    const auto texto = [&](const char* rotulo) {
      return std::string("ESSE METODO ") + caso.Classe + " " + rotulo + " NÃO ESTÁ IMPLEMENTADO NESSA CLASSE";
    };
    const auto mensagem = [&](auto&& f) {
      return caso.Tipo == cobBancoCora ? Mensagem<ERUViBoletoCoraException>(f) : Mensagem<ERUViBoletoAsaasException>(f);
    };
    for (const TRUViLayoutRemessa layout : {c240, c400}) {
      TSemCnab s(caso.Tipo, layout);
      EXPECT_EQ(mensagem([&] { s.b.GerarRemessa(1); }), texto(layout == c240 ? caso.R240 : caso.R400));
      EXPECT_FALSE(std::filesystem::exists(s.dir.File("remessa.rem")));
      // A return of the bank's number selects the layout, which refuses to read it.
      TSemCnab r(cobCaixaEconomica, layout);
      EXPECT_EQ(mensagem([&] { r.Retorno(caso.Banco, layout); }), texto(layout == c240 ? caso.L240 : caso.L400));
      EXPECT_EQ(r.b.Banco().TipoCobranca(), caso.Tipo);
    }
  }
}

TEST(SemCnab, CamposImpressos) {
  TSemCnab asaas(cobBancoAsaas, c400);
  asaas.b.Cedente().AgenciaDigito.clear();
  EXPECT_NO_THROW(asaas.b.Banco().Layout().EhObrigatorioAgenciaDV());
  TRUViTitulo& t = asaas.b.ListadeBoletos()[0];
  EXPECT_EQ(asaas.b.Banco().Layout().DefineCampoLivreCodigoBarras(t), "111" + std::string(11, '0') + "00000012301");
  EXPECT_EQ(asaas.b.Banco().MontarCampoCodigoCedente(t), "0001 / 12345-6");
  asaas.b.Cedente().SetConta("0000000");
  EXPECT_EQ(asaas.b.Banco().MontarCampoCodigoCedente(t), "0001 / 0-6");

  TSemCnab cora(cobBancoCora, c400);
  TRUViTitulo& c = cora.b.ListadeBoletos()[0];
  EXPECT_EQ(cora.b.Banco().MontarCampoNossoNumero(c), "112223330000000123");
  EXPECT_EQ(cora.b.Banco().MontarCampoCodigoCedente(c), "0001");
}

}  // namespace
}  // namespace boleto
