// Bic's rules beyond its fixture: its two own-number digits, the header of BicBanco over the
// barcode of Bradesco, and what its type 1 and 2 records refuse or leave blank.
#include <gtest/gtest.h>

#include <string>

#include "boleto/bancos/banco_bic.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

struct TBoletoBic {
  TBoletoBic() {
    b.Banco().SetTipoCobranca(cobBicBanco);
    b.DataGeracao = rtl::EncodeDateTime(2024, 6, 12, 9, 0, 0, 0);
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Loja Modelo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.Modalidade = "019";
    c.CodigoCedente = "123";
    c.CodigoTransmissao = "1234567890";
  }
  TRUViTitulo& Titulo(const std::string& numero) {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira("9");
    t.SetNossoNumero(numero);
    t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
    t.SetValorDocumento(rtl::Currency(100));
    t.NumeroDocumento = "NF" + numero;
    t.EspecieDoc = "DM";
    return t;
  }
  std::string Remessa() {
    qvtest::TTempDir dir;
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "bic.rem";
    return qvtest::ReadFile(b.GerarRemessa(1));
  }
  TRUViBoleto b;
};

TEST(Bic, DigitosImpressoEDoArquivo) {
  TBoletoBic bic;
  auto& layout = dynamic_cast<TRUViBancoBic&>(bic.b.Banco().Layout());
  TRUViTitulo& t1 = bic.Titulo("1");
  TRUViTitulo& t10 = bic.Titulo("10");
  EXPECT_EQ(layout.CalcularDigitoVerificador(t1), "0");
  EXPECT_EQ(layout.CalcularDigitoVerificador(t10), "P");
  EXPECT_EQ(layout.CalcularDigitoVerificadorArquivo(t10), "4");
  EXPECT_EQ(bic.b.Banco().MontarCodigoBarras(t10).substr(0, 3), "237");
  // A free field of another length is refused, not cut.
  bic.b.Cedente().CodigoCedente = "1234";
  EXPECT_NE(Mensagem<ERUViBoleto>([&] { bic.b.Banco().MontarCodigoBarras(t10); }).find("25 dígitos"),
            std::string::npos);
}

TEST(Bic, RegistrosDoTitulo) {
  TBoletoBic bic;
  TRUViTitulo& t = bic.Titulo("10");
  t.DataProtesto = rtl::EncodeDate(2024, 6, 30);
  TRUViTitulo& t2 = bic.Titulo("11");
  t2.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
  const std::string r = bic.Remessa();
  ASSERT_EQ(r.size(), 6u * 402);
  const std::string h = r.substr(0, 400), d = r.substr(402, 400), d2 = r.substr(804, 400), o = r.substr(1206, 400);
  EXPECT_EQ(h.substr(76, 11), "320BICBANCO");
  EXPECT_EQ(d.substr(63, 7), "0000104");
  EXPECT_EQ(d.substr(107, 1), "4");
  EXPECT_EQ(d.substr(156, 4), "0700");
  EXPECT_EQ(d.substr(391, 2), "10");
  EXPECT_EQ(d2.substr(147, 17), "  000000000000000");  // no guarantor
  EXPECT_EQ(o.substr(156, 4), "9999");
  EXPECT_EQ(o.substr(391, 2), "  ");
  EXPECT_EQ(r.substr(6 * 402 - 8, 6), "000006");
}

TEST(Bic, RemessaRecusaCarteiraEspecieTransmissaoEMovimentoSemCodigo) {
  const struct {
    const char* Caso;
    void (*Preparar)(TBoletoBic&, TRUViTitulo&);
    const char* Trecho;
  } kCasos[] = {
      {"carteira", [](TBoletoBic&, TRUViTitulo& t) { t.SetCarteira("12"); }, "carteira \"12\""},
      {"espécie", [](TBoletoBic&, TRUViTitulo& t) { t.EspecieDoc = "DMI"; }, "espécie \"DMI\""},
      {"transmissão", [](TBoletoBic& b, TRUViTitulo&) { b.b.Cedente().CodigoTransmissao = "12345678901"; },
       "código de transmissão"},
      {"movimento", [](TBoletoBic&, TRUViTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaAlterarValorTitulo; },
       "não tem código de movimento no Bradesco"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.Caso);
    TBoletoBic bic;
    TRUViTitulo& t = bic.Titulo("10");
    c.Preparar(bic, t);
    EXPECT_NE(Mensagem<ERUViBoleto>([&] { bic.Remessa(); }).find(c.Trecho), std::string::npos);
  }
}

TEST(Bic, CodigosDeOcorrencia) {
  TBoletoBic bic;
  TRUViBanco& banco = bic.b.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "01");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 77),
            "70-Transferencia para desconto nao permitido para a carteira");
}

}  // namespace
}  // namespace boleto
