// The rules of each bank layout beyond its fixture: the worked examples and edge cases of
// the banks' manuals, one test per rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boleto/bancos/banco_banrisul.h"
#include "boleto/bancos/banco_caixa.h"
#include "boleto/bancos/banco_santander.h"
#include "boleto/boleto.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto {
namespace {

using testes::Mensagem;

struct BoletoBancos {
  explicit BoletoBancos(TRUViTipoCobranca tipo) : titulo(b.CriarTituloNaLista()) {
    b.Banco().SetTipoCobranca(tipo);
    titulo.SetVencimento(rtl::EncodeDate(2026, 6, 1));
    titulo.SetValorDocumento(rtl::Currency(1));
  }
  template <class T>
  T& Layout() { return dynamic_cast<T&>(b.Banco().Layout()); }
  TRUViBanco& Banco() { return b.Banco(); }
  TRUViCedente& Cedente() { return b.Cedente(); }
  std::string CampoLivre() { return Banco().MontarCodigoBarras(titulo).substr(19); }
  TRUViBoleto b;
  TRUViTitulo& titulo;
};

// --- Caixa -------------------------------------------------------------------------------

TEST(Caixa, NossoNumeroComModalidadeEDigito) {
  struct {
    const char* carteira;
    TRUViCarteiraEnvio envio;
    const char* nossoNumero;
    const char* campo;
  } const kCasos[] = {
      {"RG", tceCedente, "123", "14000000000000123-1"},
      {"SR", tceBanco, "987654321", "21000000987654321-4"},
      {"RG", tceBancoEmail, "1", "11000000000000001-9"},
      {"RG", tceCedente, "9", "14000000000000009-0"},  // remainder 10 gives 0
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.campo);
    BoletoBancos b(cobCaixaEconomica);
    b.titulo.SetCarteira(c.carteira);
    b.titulo.CarteiraEnvio = c.envio;
    b.titulo.SetNossoNumero(c.nossoNumero);
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(b.titulo), c.campo);
  }
}

TEST(Caixa, CarteiraQueNaoERGNemSRRecusada) {
  BoletoBancos b(cobCaixaEconomica);
  b.titulo.SetCarteira("rg");
  const std::string kMensagem = "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"";
  EXPECT_EQ(Mensagem([&] { b.Banco().CalcularDigitoVerificador(b.titulo); }), kMensagem);
  EXPECT_EQ(Mensagem([&] { b.Banco().MontarCodigoBarras(b.titulo); }), kMensagem);
  EXPECT_EQ(TRUViCaixaEconomica::CodigoModalidadeToCarteira(24), "SR");
  EXPECT_EQ(Mensagem([] { TRUViCaixaEconomica::CodigoModalidadeToCarteira(12); }),
            "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
}

TEST(Caixa, CodigoDoCedenteDeSeteDigitosSemDigitoProprio) {
  struct {
    int arquivo, lote;
    const char* cedente;
    const char* campoLivre;
  } const kCasos[] = {
      {50, 30, "471205", "4712056000100040000001233"},
      {107, 67, "4712053", "4712053000100040000001231"},
      {7, 0, "4712053", "4712053000100040000001231"},
      {107, 30, "4712053", "4712056000100040000001233"},  // 6 digits: the 7th is cut
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.campoLivre);
    BoletoBancos b(cobCaixaEconomica);
    b.Banco().SetLayoutVersaoArquivo(c.arquivo);
    b.Banco().SetLayoutVersaoLote(c.lote);
    b.Cedente().CodigoCedente = c.cedente;
    b.titulo.SetCarteira("RG");
    b.titulo.SetNossoNumero("123");
    EXPECT_EQ(b.CampoLivre(), c.campoLivre);
  }
}

TEST(Caixa, CamposImpressosAceiteEOrientacoes) {
  BoletoBancos b(cobCaixaEconomica);
  b.Cedente().SetAgencia("1234");
  b.Cedente().CodigoCedente = "471205";
  EXPECT_EQ(b.Cedente().Agencia(), "01234");
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(b.titulo), "1234/471205-6");
  EXPECT_EQ(b.Layout<TRUViCaixaEconomica>().DefineAceiteSN(b.titulo), "N");
  b.titulo.Aceite = atSim;
  EXPECT_EQ(b.Layout<TRUViCaixaEconomica>().DefineAceiteSN(b.titulo), "A");
  ASSERT_EQ(b.Banco().OrientacoesBanco().Count(), 1);
  EXPECT_EQ(std::count(b.Banco().OrientacoesBanco()[0].begin(), b.Banco().OrientacoesBanco()[0].end(), '\n'), 2);
  EXPECT_EQ(b.Layout<TRUViCaixaEconomica>().CodigoLiquidacao_Descricao(2), "Casa Lotérica");
  EXPECT_EQ(b.Layout<TRUViCaixaEconomica>().CodigoLiquidacao_Descricao(1), "");
}

TEST(Caixa, MovimentosDeRemessa) {
  BoletoBancos b(cobCaixaEconomica);
  EXPECT_EQ(b.Banco().TipoOcorrenciaToCodRemessa(toRemessaAlterarPrazoDevolucao), "31");
  EXPECT_EQ(b.Banco().CodOcorrenciaToTipoRemessa(31), toRemessaAlterarNomeEnderecoSacado);
  EXPECT_EQ(b.Banco().CodOcorrenciaToTipoRemessa(48), toRemessaAlterarValorMinimo);
  EXPECT_EQ(b.Banco().TipoOcorrenciaToCodRemessa(toRemessaAlterarValorMinimo), "01");
  EXPECT_EQ(b.Banco().CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
}

// --- Santander ---------------------------------------------------------------------------

TEST(Santander, DigitoDoNossoNumeroPorLayout) {
  BoletoBancos b(cobSantander);
  b.titulo.SetNossoNumero("98765");
  for (const TRUViLayoutRemessa l : {c240, c400}) {
    b.b.LayoutRemessa = l;
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(b.titulo), "4");
  }
  // More than 7 significant digits: CNAB 400 weighs only the last 7.
  b.titulo.SetNossoNumero("123456789012");
  b.b.LayoutRemessa = c240;
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(b.titulo), "3");
  b.b.LayoutRemessa = c400;
  EXPECT_EQ(b.Banco().CalcularDigitoVerificador(b.titulo), "1");
}

TEST(Santander, CarteiraReescritaEVersaoV1) {
  BoletoBancos b(cobSantander);
  b.titulo.SetNossoNumero("98765");
  const std::pair<const char*, const char*> kCarteiras[] = {{"5", "101"}, {"4", "102"}, {"6", "201"}, {"101", "101"}};
  for (const auto& [antes, depois] : kCarteiras) {
    b.titulo.SetCarteira(antes);
    b.Banco().MontarCodigoBarras(b.titulo);
    EXPECT_EQ(b.titulo.Carteira(), depois);
  }
  b.Cedente().CodigoCedente = "123456789";  // cut to its first 7
  EXPECT_EQ(b.CampoLivre(), "9123456700000009876540000");  // empty modality: "000"
  b.b.Configuracoes.WebService.VersaoDF = "V1";
  EXPECT_EQ(b.Banco().MontarCampoNossoNumero(b.titulo), "000000098765");
  EXPECT_EQ(b.CampoLivre(), "9123456700000000987650000");
}

TEST(Santander, EspecieDoDocumentoPorLayout) {
  BoletoBancos b(cobSantander);
  auto& s = b.Layout<TRUViBancoSantander>();
  struct {
    const char* especie;
    const char* cnab240;
    const char* cnab400;
  } const kCasos[] = {{"DM", "02", "01"}, {" NP ", "12", "02"}, {"LC", nullptr, "07"}, {"XX", nullptr, "XX"},
                      {"02", "02", "02"}, {" 02", nullptr, " 02"}, {"CH", "97", "CH"}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.especie);
    b.titulo.EspecieDoc = c.especie;
    b.b.LayoutRemessa = c240;
    if (c.cnab240)
      EXPECT_EQ(s.DefineEspecieDoc(b.titulo), c.cnab240);
    else
      EXPECT_EQ(Mensagem([&] { s.DefineEspecieDoc(b.titulo); }), "Espécie de documento informada incorretamente!");
    b.b.LayoutRemessa = c400;
    EXPECT_EQ(s.DefineEspecieDoc(b.titulo), c.cnab400);
  }
  EXPECT_EQ(s.CodEspecieDocToTipo("07"), "LS");
  EXPECT_EQ(s.CodEspecieDocToTipo("04"), "");
}

TEST(Santander, InstrucoesDeProtestoEBaixa) {
  BoletoBancos b(cobSantander);
  auto& s = b.Layout<TRUViBancoSantander>();
  TRUViTitulo& t = b.titulo;
  b.b.LayoutRemessa = c240;
  t.Instrucao1 = "5";
  EXPECT_EQ(s.DefineCodigoMovimentoRemessa(t), "0002");  // no protest date
  t.DataProtesto = rtl::EncodeDate(2026, 6, 11);
  t.DiasDeProtesto = 10;
  t.Instrucao1 = " 7 ";
  t.TipoDiasProtesto = diUteis;
  EXPECT_EQ(s.DefineCodigoMovimentoRemessa(t), "2102");
  t.Instrucao2 = "4";
  EXPECT_EQ(Mensagem([&] { s.DefineCodigoMovimentoRemessa(t); }), "Código de Baixa/Devolução informado incorretamente!");

  b.b.LayoutRemessa = c400;
  t.Instrucao1 = "";
  t.Instrucao2 = "";
  t.DataProtesto = rtl::EncodeDate(2026, 6, 6);  // 5 days after the due date
  EXPECT_EQ(s.DefineCodigoMovimentoRemessa(t), "05");
  EXPECT_EQ(t.Instrucao1, "06");
  t.DataProtesto = rtl::EncodeDate(2026, 6, 1);
  EXPECT_EQ(s.DefineCodigoMovimentoRemessa(t), "00");

  const std::pair<TRUViCaracTitulo, const char*> kCarac[] = {
      {tcSimples, "1"}, {tcVinculada, "5"}, {tcCaucionada, "3"}, {tcDescontada, "4"}, {tcVendor, "1"},
      {tcDireta, "5"}, {tcSimplesRapComReg, "5"}, {tcCaucionadaRapComReg, "6"}, {tcDiretaEspecial, "1"}};
  for (const auto& [carac, codigo] : kCarac) {
    t.CaracTitulo = carac;
    EXPECT_EQ(s.DefineCaracTitulo(t), codigo);
  }
  t.Sacado.Pessoa = pOutras;
  EXPECT_EQ(s.DefineTipoInscricaoSacado(t), "99");
}

TEST(Santander, CodigosDeRemessaENossoNumeroDoRetorno) {
  BoletoBancos b(cobSantander);
  b.b.LayoutRemessa = c240;
  EXPECT_EQ(b.Banco().TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "10");
  b.b.LayoutRemessa = c400;
  EXPECT_EQ(b.Banco().TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "01");
  EXPECT_EQ(b.Banco().CodOcorrenciaToTipoRemessa(10), toRemessaConcederDesconto);
  const std::string linha = std::string(62, ' ') + "1234567890123";
  EXPECT_EQ(b.Banco().Layout().DefineNossoNumeroRetorno(linha), "123456789012");
  b.b.LerNossoNumeroCompleto = true;
  EXPECT_EQ(b.Banco().Layout().DefineNossoNumeroRetorno(linha), "1234567890123");
  EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 13);
}

// --- Banrisul ----------------------------------------------------------------------------

TEST(Banrisul, DigitosDaChaveASBACE) {
  BoletoBancos b(cobBanrisul);
  const std::pair<const char*, const char*> kCasos[] = {
      {"1", "00000001.83"}, {"16", "00000016.78"}, {"10", "00000010.90"}};
  for (const auto& [nossoNumero, campo] : kCasos) {
    b.titulo.SetNossoNumero(nossoNumero);
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(b.titulo), campo);
  }
  EXPECT_THROW(b.Layout<TRUViBanrisul>().CalculaDigitosChaveASBACE("12A"), rtl::EConvertError);
}

TEST(Banrisul, ProdutoCodigoDoCedenteEVersao103) {
  BoletoBancos b(cobBanrisul);
  b.Cedente().SetAgencia("1102");
  b.Cedente().CodigoCedente = "1102900015046";
  b.titulo.SetNossoNumero("16");
  b.Cedente().ResponEmissao = tbBancoReemite;
  EXPECT_EQ(b.CampoLivre().substr(0, 13), "1111021102900");  // below 103 the first 7 digits
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(b.titulo), "1102/1102900-01");
  b.Banco().SetLayoutVersaoArquivo(103);
  EXPECT_EQ(b.CampoLivre().substr(0, 13), "1111029000150");  // characters 5 to 13
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(b.titulo), "1102900015046");
  b.Cedente().CodigoCedente = "900015046";
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(b.titulo), "1102900015046");
  b.Banco().SetLayoutVersaoArquivo(40);
  b.Cedente().AgenciaDigito = "7";
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(b.titulo), "1102-7/9000150-46");
}

TEST(Banrisul, CodigosDoLayoutEmUso) {
  BoletoBancos b(cobBanrisul);
  b.b.LayoutRemessa = c240;
  EXPECT_EQ(b.Banco().TipoOcorrenciaToCod(toRetornoLiquidadoSaldoRestante), "02");
  EXPECT_EQ(b.Banco().TipoOcorrenciaToDescricao(toRetornoBaixadoInstAgencia), "02–Entrada Confirmada");
  EXPECT_EQ(b.Banco().CodOcorrenciaToTipo(7), toRetornoLiquidadoParcialmente);
  b.b.LayoutRemessa = c400;
  EXPECT_EQ(b.Banco().TipoOcorrenciaToCod(toRetornoLiquidadoSaldoRestante), "08");
  EXPECT_EQ(b.Banco().CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, "AA"), "Tarifa de formulário Pré-Impresso");
  EXPECT_EQ(b.Banco().CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, "7"), "Tarifa de envio de duplicata ao sacado");
  EXPECT_EQ(b.Banco().CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, "A5"), "00 - Outros Motivos");
}

// --- Safra -------------------------------------------------------------------------------

TEST(Safra, DigitoAgenciaEContaDoCampoLivre) {
  BoletoBancos b(cobBancoSafra);
  const std::pair<const char*, const char*> kDigitos[] = {{"14", "1"}, {"6", "0"}, {"1234567", "9"}};
  for (const auto& [nossoNumero, digito] : kDigitos) {
    b.titulo.SetNossoNumero(nossoNumero);
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(b.titulo), digito);
  }
  b.Cedente().SetAgencia("123456");  // a longer agency keeps its last 5
  b.Cedente().SetConta("12345678");
  b.Cedente().ContaDigito = "";      // an empty digit is "0"
  EXPECT_EQ(b.CampoLivre(), "7234561234567800012345672");
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(b.titulo), "23456 / 123456780");
}

// --- Sicoob ------------------------------------------------------------------------------

struct SicoobCaso {
  int layout;
  const char* carteira;
  const char* nossoNumero;
  int parcela;
  const char* transmissao;
  const char* campo;       // printed own number
  const char* campoLivre;
};

TEST(Sicoob, NossoNumeroECampoLivrePorCarteiraELayout) {
  const SicoobCaso kCasos[] = {
      {81, "1", "1", 1, "", "0000001-7", "1000101000012300000017001"},
      {81, "3", "1", 0, "", "0000001-7", "3000101000012300000017001"},   // Parcela 0 writes 001
      {81, "9", "1", 1, "", "000000001-7", "9000100000012300000001701"},  // code when no transmission
      {81, "9", "1", 1, "55", "000000001-7", "9000100000005500000001701"},
      // 9 significant digits: the check digit weighs the first 7 and is cut from the field.
      {81, "9", "123456789", 1, "", "123456789-9", "9000100000012312345678901"},
      {810, "1", "12345678", 1, "", "12345678", "1000101000012312345678001"},
      {-81, "1", "1", 1, "", "0000001-0", "1000101000012300000010001"},
  };
  for (const SicoobCaso& c : kCasos) {
    SCOPED_TRACE(c.campo);
    BoletoBancos b(cobBancoob);
    b.Banco().SetLayoutVersaoArquivo(c.layout);
    b.Cedente().SetAgencia("1");
    b.Cedente().CodigoCedente = "123";
    b.Cedente().CodigoTransmissao = c.transmissao;
    b.Cedente().Modalidade = "01";
    b.titulo.SetCarteira(c.carteira);
    b.titulo.SetNossoNumero(c.nossoNumero);
    b.titulo.Parcela = c.parcela;
    EXPECT_EQ(b.Banco().MontarCampoNossoNumero(b.titulo), c.campo);
    EXPECT_EQ(b.CampoLivre(), c.campoLivre);
  }
}

TEST(Sicoob, CarteiraSemCodigoDeBarras) {
  BoletoBancos b(cobBancoob);
  b.Cedente().SetAgencia("1");
  b.Cedente().CodigoCedente = "123";
  b.titulo.SetCarteira("2");
  b.titulo.SetNossoNumero("1");
  EXPECT_EQ(b.Banco().MontarCampoNossoNumero(b.titulo), "0000001-7");
  EXPECT_EQ(Mensagem([&] { b.Banco().MontarCodigoBarras(b.titulo); }),
            "Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.titulo.SetNossoNumero("12345678"); }), "Tamanho Máximo do Nosso Número é: 7");
  b.Cedente().CodigoCedente = "12X";
  EXPECT_THROW(b.Banco().CalcularDigitoVerificador(b.titulo), rtl::EConvertError);
  EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(b.titulo), "0001/12-X");
}

TEST(Sicoob, ColunasDeLeituraEscritaEDescricaoIndependentes) {
  BoletoBancos b(cobBancoob);
  TRUViBanco& banco = b.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipo(20), toRetornoRecebimentoInstrucaoSustarProtesto);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoDebitoEmConta), "20");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoSustarProtesto), "02-CONFIRMAÇÃO ENTRADA TÍTULO");
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoBaixaTransferenciaParaDesconto), "07");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoBaixaTransferenciaParaDesconto), "");
  for (const int c : {40, 42, 43}) EXPECT_EQ(banco.CodOcorrenciaToTipo(c), toRetornoRecebimentoInstrucaoAlterarTipoCobranca);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(16), toRetornoOutrasOcorrencias);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(34), toRemessaBaixaporPagtoDiretoCedente);
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 201), "Autoriza recebimento parcial");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 205), "Valor Mínimo/Percentual Inválido");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 109), "Não autoriza pagamento parcial");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 20),
            "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco");
}

// --- Cresol SC/RS and Cresol --------------------------------------------------------------

TEST(Cresol, DigitoPEConstantesDoCresol) {
  for (const TRUViTipoCobranca tipo : {cobBancoCresolSCRS, cobBancoCresol}) {
    BoletoBancos b(tipo);
    b.titulo.SetCarteira("9");
    EXPECT_EQ(b.titulo.Carteira(), "09");
    b.titulo.SetNossoNumero("2");
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(b.titulo), "P");
  }
  BoletoBancos c(cobBancoCresol);
  EXPECT_EQ(c.Banco().Digito(), 3);
  EXPECT_EQ(c.Banco().NumeroCorrespondente(), 0);
  EXPECT_EQ(c.Banco().LayoutVersaoArquivo(), 84);
  EXPECT_EQ(c.Banco().LayoutVersaoLote(), 42);
  EXPECT_EQ(c.Banco().TamanhoMaximoNossoNum(), 11);
  EXPECT_EQ(c.Banco().Layout().DefineCodigoMulta(c.titulo), "1");
  c.titulo.PercentualMulta = 2;
  EXPECT_EQ(c.Banco().Layout().DefineCodigoMulta(c.titulo), "2");
  EXPECT_EQ(c.Banco().Layout().DefinePosicaoNossoNumeroRetorno(), 71);
  c.b.LayoutRemessa = c240;
  EXPECT_EQ(c.Banco().Layout().DefinePosicaoNossoNumeroRetorno(), 38);
  BoletoBancos s(cobBancoCresolSCRS);
  EXPECT_EQ(s.Banco().NumeroCorrespondente(), 133);
  EXPECT_EQ(s.Banco().Layout().DefineCodigoMulta(s.titulo), "0");
}

TEST(Cresol, AgenciaEContaNoCampoLivre) {
  BoletoBancos b(cobBancoCresolSCRS);
  b.titulo.SetCarteira("09");
  b.titulo.SetNossoNumero("1");
  b.Cedente().SetAgencia("01234");
  b.Cedente().SetConta("12345678");  // eight digits: the last seven
  EXPECT_EQ(b.CampoLivre(), "1234090000000000123456780");
  b.Cedente().SetAgencia("12A4");  // not a number: four zeros
  b.Cedente().SetConta("12345");   // zero-filled by the issuer to 7
  EXPECT_EQ(b.CampoLivre(), "0000090000000000100123450");
}

TEST(Cresol, MotivosPorTipo) {
  BoletoBancos b(cobBancoCresol);
  TRUViBanco& banco = b.Banco();
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, "77"),
            "70-Transferencia para desconto nao permitido para a carteira");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoEntradaNegativacaoRejeitada, "S1"),
            "S1 – Rejeitado pela empresa de negativação parceira.");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoEntradaNegativacaoRejeitada, "7"),
            "07 - Motivos não identificados");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoProtestado, "1"), "01 - Motivos não identificados");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, "A2"),
            "A2-Rejeição da alteração dos dados do Sacado");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, "B2"), "B2 - Outros Motivos");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, "100"), "10 - Outros Motivos");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoOcorrenciasDoSacado, "116"),
            "116-Sacado aceita/reconhece o faturamento");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, "20"),
            "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(22), toRemessaTransfCessaoCreditoIDProd10);
}

// --- Pense Bank (over Banco do Brasil) ---------------------------------------------------

TEST(PenseBank, CampoLivrePorConvenioECarteiraECamposImpressos) {
  struct {
    const char* Convenio;
    const char* Carteira;
    const char* Nosso;
    const char* CampoLivre;
    const char* NossoImpresso;
  } kCasos[] = {
      {"2718281", "17", "905", "0000002718281000000090517", "00027182810000000905"},
      {"4321", "18", "55", "4321000005516060009876518", "00043210000055-3"},
      // Six characters, carteira 18: 17 digits when the number has 11 or more, else 5.
      {"123456", "18", "12345678901", "1234560000001234567890121", "00000000012345678901"},
      {"123456", "18", "12345", "1234561234516060009876518", "00012345612345-3"},
  };
  for (const auto& k : kCasos) {
    SCOPED_TRACE(std::string(k.Convenio) + " " + k.Carteira + " " + k.Nosso);
    BoletoBancos c(cobPenseBankAPI);
    c.Cedente().SetAgencia("1606");
    c.Cedente().SetConta("98765");
    c.Cedente().Convenio = k.Convenio;
    c.Cedente().Modalidade = "19";
    c.titulo.SetCarteira(k.Carteira);
    c.titulo.SetNossoNumero(k.Nosso);
    EXPECT_EQ(c.CampoLivre(), k.CampoLivre);
    EXPECT_EQ(c.Banco().MontarCampoNossoNumero(c.titulo), k.NossoImpresso);
    EXPECT_EQ(c.Banco().MontarCampoCodigoCedente(c.titulo), "1606/98765");
    EXPECT_EQ(c.Banco().MontarCampoCarteira(c.titulo), k.Carteira);
  }
}

TEST(PenseBank, ConvenioAusenteOuLongoContaQueNaoEhNumeroEArquivosCnab) {
  BoletoBancos c(cobPenseBankAPI);
  c.Cedente().SetAgencia("1606");
  c.Cedente().AgenciaDigito = "1";
  c.Cedente().NomeCedente = "Loja Exemplo";
  c.Cedente().ContaDigito = "2";
  c.Cedente().SetConta("98765-4");
  EXPECT_EQ(c.Banco().MontarCampoCodigoCedente(c.titulo), "1606/0");
  c.titulo.SetCarteira("17");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { c.titulo.SetNossoNumero("1"); }),
            "Pense Bank requer que o Convênio do Cedente seja informado.");
  c.Cedente().Convenio = "12345678";
  c.titulo.SetNossoNumero("1");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.Banco().MontarCodigoBarras(c.titulo); }),
            "Convênio do Pense Bank com 8 caracteres: o código de barras comporta até 7");
  EXPECT_THROW(c.titulo.SetCodigoMora("4"), ERUViBoleto);
  c.titulo.SetCodigoMora("0");
  EXPECT_EQ(c.titulo.CodigoMora(), "0");

  qvtest::TTempDir dir;
  c.b.DirArqRemessa = dir.Path();
  c.b.NomeArqRemessa = "r.rem";
  c.b.LayoutRemessa = c240;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.b.GerarRemessa(1); }),
            "Remessa CNAB 240 (header) do Pense Bank não disponível");
  c.b.LayoutRemessa = c400;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.b.GerarRemessa(1); }),
            "Remessa CNAB 400 (header) do Pense Bank não disponível");
}

}  // namespace
}  // namespace boleto
