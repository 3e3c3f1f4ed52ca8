// HSBC's rules beyond its fixture: the CSB and CNR own numbers and barcodes of its manual's
// worked examples, the sizes per carteira, and what its CNAB 400 records refuse.
#include <gtest/gtest.h>

#include <string>

#include "boleto/bancos/banco_hsbc.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

struct TBoletoHSBC {
  TBoletoHSBC() {
    b.Banco().SetTipoCobranca(cobHSBC);
    b.DataGeracao = rtl::EncodeDateTime(2025, 1, 10, 8, 0, 0, 0);
    TRUViCedente& c = b.Cedente();
    c.NomeCedente = "Loja Modelo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("56789");
    c.ContaDigito = "0";
    c.CodigoCedente = "3021987";
    c.Convenio = "123";
  }
  TRUViTitulo& Titulo(const std::string& carteira, const std::string& numero) {
    TRUViTitulo& t = b.CriarTituloNaLista();
    t.SetCarteira(carteira);
    t.SetNossoNumero(numero);
    t.SetVencimento(rtl::EncodeDate(2025, 2, 5));
    t.SetValorDocumento(rtl::Currency(100));
    t.NumeroDocumento = "NF" + numero;
    t.DataDocumento = rtl::EncodeDate(2025, 1, 10);
    t.Sacado.Pessoa = pFisica;
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.NomeSacado = "Maria Souza";
    t.Sacado.CEP = "80010-010";
    return t;
  }
  // The detail of a one-title remittance (line 2).
  std::string Detalhe() {
    qvtest::TTempDir dir;
    b.DirArqRemessa = dir.Path();
    b.NomeArqRemessa = "hsbc.rem";
    const std::string bytes = qvtest::ReadFile(b.GerarRemessa(1));
    return bytes.substr(402, 400);
  }
  TRUViBoleto b;
};

TEST(HSBC, NossoNumeroCSBECNRDosExemplos) {
  TBoletoHSBC h;
  TRUViBanco& banco = h.b.Banco();
  TRUViTitulo& csb = h.Titulo("CSB", "45");
  EXPECT_EQ(csb.NossoNumero(), "00045");
  EXPECT_EQ(banco.MontarCampoNossoNumero(csb), "00123000455");
  EXPECT_EQ(banco.MontarCodigoBarras(csb).substr(19, 11), "00123000455");
  EXPECT_EQ(banco.MontarCampoCodigoCedente(csb), "1234-3021987");

  // The size is the carteira's: a CNR title after the CSB one takes its 13 digits.
  TRUViTitulo& cnr = h.Titulo("CNR", "40718");
  EXPECT_EQ(cnr.NossoNumero(), "0000000040718");
  EXPECT_EQ(banco.CalcularDigitoVerificador(cnr), "643");
  EXPECT_EQ(banco.MontarCampoNossoNumero(cnr), "0000000040718-643");
  EXPECT_EQ(banco.MontarCampoCodigoCedente(cnr), "3021987");
  const std::string livre = banco.MontarCodigoBarras(cnr).substr(19);
  EXPECT_EQ(livre, "3021987" "0000000040718" "0365" "2");
  EXPECT_EQ(h.b.Banco().TamanhoMaximoNossoNum(), 13);
  EXPECT_NO_THROW(h.Titulo("CNR", "1234567890123"));
  EXPECT_EQ(Mensagem([&] { h.Titulo("CSB", "123456"); }), "Tamanho Máximo do Nosso Número é: 5");

  EXPECT_EQ(TRUViBancoHSBC::CalcularDataJuliana(0), "0000");
  EXPECT_EQ(TRUViBancoHSBC::CalcularDataJuliana(rtl::EncodeDate(2024, 12, 31)), "3664");
}

TEST(HSBC, CarteiraAusenteOuSemCodigoDeBarras) {
  TBoletoHSBC h;
  TRUViTitulo& t = h.b.CriarTituloNaLista();
  EXPECT_EQ(Mensagem([&] { t.SetNossoNumero("1"); }),
            "Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
  TRUViTitulo& x = h.Titulo("X", "1");
  EXPECT_EQ(Mensagem([&] { h.b.Banco().MontarCodigoBarras(x); }),
            "Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
  // A CNR check group needs a numeric issuer code.
  TRUViTitulo& cnr = h.Titulo("CNR", "40718");
  h.b.Cedente().CodigoCedente = "ABC";
  EXPECT_THROW(h.b.Banco().CalcularDigitoVerificador(cnr), rtl::EConvertError);
}

TEST(HSBC, DetalheCSBComMultaCepEProtesto) {
  TBoletoHSBC h;
  TRUViTitulo& t = h.Titulo("CSB", "45");
  t.PercentualMulta = 2;
  t.Instrucao1 = "15";
  t.DataMoraJuros = rtl::EncodeDate(2025, 3, 10);
  t.DataProtesto = rtl::EncodeDate(2025, 2, 10);
  const std::string d = h.Detalhe();
  ASSERT_EQ(d.size(), 400u);
  EXPECT_EQ(d.substr(62, 11), "00123000455");
  EXPECT_EQ(d.substr(73, 6), "000000");  // no discount date
  EXPECT_EQ(d.substr(205, 13), "1003250200   ");
  EXPECT_EQ(d.substr(326, 8), "80010010");
  EXPECT_EQ(d.substr(391, 2), "05");
  EXPECT_EQ(d.substr(394, 6), "000002");
}

TEST(HSBC, RemessaRecusaCNRProtestoAntesDoVencimentoEMovimentoSemCodigo) {
  {
    TBoletoHSBC h;
    h.Titulo("CNR", "40718");
    EXPECT_NE(Mensagem<ERUViBoleto>([&] { h.Detalhe(); }).find("só títulos CSB vão na remessa"), std::string::npos);
  }
  {
    TBoletoHSBC h;
    h.Titulo("CSB", "45").DataProtesto = rtl::EncodeDate(2025, 2, 1);
    EXPECT_EQ(Mensagem<ERUViBoleto>([&] { h.Detalhe(); }),
              "Remessa do título NF45 (nosso número 00045): -4 dias de DataProtesto não cabem nos 2 dígitos do campo");
  }
  {
    TBoletoHSBC h;
    h.Titulo("CSB", "45").OcorrenciaOriginal.Tipo = toRemessaAlterarValorTitulo;
    EXPECT_NE(Mensagem<ERUViBoleto>([&] { h.Detalhe(); }).find("não tem código de movimento no HSBC"),
              std::string::npos);
  }
}

TEST(HSBC, CodigosDeOcorrenciaEMovimento) {
  TBoletoHSBC h;
  TRUViBanco& banco = h.b.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(16), toRetornoLiquidado);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoTituloPagoEmCheque), "16");
  EXPECT_EQ(banco.CodOcorrenciaToTipo(33), toRetornoRecebimentoInstrucaoAlterarDados);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoRecebimentoInstrucaoAlterarDados), "22");
  // An enumerator without a row of its own keeps the default code and no description.
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "02");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(19), toRemessaCancelarInstrucaoProtesto);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 77),
            "70-Transferencia para desconto nao permitido para a carteira");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 5), "05 - Outros Motivos");
}

}  // namespace
}  // namespace boleto
