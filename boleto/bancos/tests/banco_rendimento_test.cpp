// Banco Rendimento: the fine sent as a percentage, the seven-digit sequence of the detail, the
// message record, the code tables and the return's reason.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boleto/bancos/tests/linhas_remessa.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"

namespace boleto {
namespace {

using testes::Colunas;
using testes::LinhasRemessa;

std::unique_ptr<TRUViBoleto> BoletoRendimento(rtl::Currency valor) {
  auto b = std::make_unique<TRUViBoleto>();
  b->Banco().SetTipoCobranca(cobBancoRendimento);
  b->LayoutRemessa = c400;
  b->DataGeracao = rtl::EncodeDate(2024, 6, 12);
  TRUViCedente& c = b->Cedente();
  c.NomeCedente = "Distribuidora Exemplo Ltda";
  c.SetCNPJCPF("11.222.333/0001-81");
  // The payer's kind, not the issuer's, fills columns 2-3.
  c.TipoInscricao = pFisica;
  c.SetAgencia("1234");
  c.AgenciaDigito = "5";
  c.SetConta("1234567");
  c.ContaDigito = "8";
  c.CodigoCedente = "12345";
  TRUViTitulo& t = b->CriarTituloNaLista();
  t.SetCarteira("09");
  t.SetNossoNumero("1");
  t.NumeroDocumento = "NF1001";
  t.EspecieDoc = "DM";
  t.SetVencimento(rtl::EncodeDate(2024, 6, 20));
  t.SetValorDocumento(valor);
  t.Sacado.Pessoa = pJuridica;
  t.Sacado.CNPJCPF = "11.444.777/0001-61";
  return b;
}

TEST(Rendimento400, MultaEmPercentualSequenciaDeSeteDigitosEInscricaoDoSacado) {
  const struct {
    double Valor;
    bool Fixa;
    double Multa;
    const char* Esperado;  // columns 90-103
  } kCasos[] = {
      {250, true, 5, "20000000020000"},
      {0, true, 5, "20000000000000"},
      {250, false, 0, "00000000000000"},
      {250, false, 2.5, "20000000025000"},
  };
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(caso.Esperado);
    auto b = BoletoRendimento(rtl::Currency(caso.Valor));
    TRUViTitulo& t = b->ListadeBoletos()[0];
    t.MultaValorFixo = caso.Fixa;
    t.PercentualMulta = caso.Multa;
    const std::vector<std::string> l = LinhasRemessa(*b);
    EXPECT_EQ(Colunas(l.at(1), 90, 103), caso.Esperado);
    EXPECT_EQ(Colunas(l.at(1), 394, 400), "0000002");
    EXPECT_EQ(Colunas(l.at(1), 2, 3), "02");
    EXPECT_EQ(Colunas(l.at(1), 219, 220), "02");
  }
}

TEST(Rendimento400, DescontoProtestoEspecieEMensagem) {
  auto b = BoletoRendimento(rtl::Currency(100));
  TRUViTitulo& t = b->ListadeBoletos()[0];
  t.EspecieDoc = "XYZ";
  t.DataProtesto = t.Vencimento();
  t.Mensagem.Add("Primeira");
  std::vector<std::string> l = LinhasRemessa(*b);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(Colunas(l[1], 148, 149), "XY");
  EXPECT_EQ(Colunas(l[1], 174, 179), "000000");
  EXPECT_EQ(Colunas(l[1], 392, 393), "00");

  t.DataDesconto = rtl::EncodeDate(2024, 3, 15);
  t.DataProtesto = rtl::IncDay(t.Vencimento(), 10);
  t.Mensagem.Add("Segunda");
  l = LinhasRemessa(*b);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Colunas(l[1], 174, 179), "150324");
  EXPECT_EQ(Colunas(l[1], 392, 393), "10");
  EXPECT_EQ(Colunas(l[2], 1, 82), "20SEGUNDA" + std::string(73, ' '));
  EXPECT_EQ(Colunas(l[2], 83, 394), std::string(312, ' '));
  EXPECT_EQ(Colunas(l[2], 395, 400), "000003");
  EXPECT_EQ(Colunas(l[3], 395, 400), "000004");

  t.DataProtesto = rtl::IncDay(t.Vencimento(), 100);
  EXPECT_EQ(testes::Mensagem<ERUViBoleto>([&] { LinhasRemessa(*b); }),
            "Remessa do título NF1001 (nosso número 00000000001): 100 dias de DataProtesto não cabem nos 2 dígitos do "
            "campo");
}

TEST(Rendimento, OcorrenciasSemLinhaDescritasVaziasComOCodigo02) {
  auto b = BoletoRendimento(rtl::Currency(100));
  TRUViBanco& banco = b->Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
  for (const TRUViTipoOcorrencia tipo : {toRetornoOutrasOcorrencias, toRemessaBaixar}) {
    EXPECT_EQ(banco.TipoOcorrenciaToCod(tipo), "02");
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(tipo), "");
  }
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), "02-Entrada Confirmada");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(10), toRemessaNaoProtestar);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(20), toRemessaRegistrar);
  EXPECT_EQ(banco.TipoOcorrenciaToCodRemessa(toRemessaAlterarValorTitulo), "20");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 1234), "1234 - Outros Motivos");
}

}  // namespace
}  // namespace boleto
