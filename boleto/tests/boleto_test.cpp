// The layout base, the bank factory and the boleto model: what every bank shares.
#include "boleto/boleto.h"

#include <gtest/gtest.h>

#include <string>

#include "boleto/bancos/bancos.h"
#include "boleto/tests/mensagem_erro.h"
#include "platform/rtl/datetime.h"

namespace boleto {
namespace {

using rtl::EncodeDate;

using testes::Mensagem;

struct BoletoBoleto {
  explicit BoletoBoleto(TRUViTipoCobranca tipo) { b.Banco().SetTipoCobranca(tipo); }
  TRUViBoleto b;
  TRUViBancoClass& Layout() { return b.Banco().Layout(); }
  TRUViTitulo& Titulo() { return b.ListadeBoletos().Count() ? b.ListadeBoletos()[0] : b.CriarTituloNaLista(); }
};

TEST(FatorVencimento, DiasDesde03072000NoCicloDe9000) {
  BoletoBoleto caixa(cobCaixaEconomica);
  struct {
    rtl::TDateTime data;
    const char* fator;
  } const kCasos[] = {
      {EncodeDate(2000, 7, 3), "1000"},  {EncodeDate(2000, 7, 19), "1016"},
      {EncodeDate(2025, 2, 21), "9999"}, {EncodeDate(2025, 2, 22), "1000"},
      {EncodeDate(2025, 3, 10), "1016"}, {EncodeDate(2025, 2, 22) + 0.75, "1000"},
      {0, "0000"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.fator);
    EXPECT_EQ(caixa.Layout().CalcularFatorVencimento(c.data), c.fator);
  }
  // Before the cycle's first day there is no factor; it is refused, not wrapped.
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { caixa.Layout().CalcularFatorVencimento(EncodeDate(2000, 7, 2)); }),
            "Vencimento 02/07/2000 anterior a 03/07/2000 não tem fator de vencimento");
}

TEST(DigitoGeralDoCodigoDeBarras, Modulo11ComUmParaRestoZeroOuUm) {
  BoletoBoleto b(cobCaixaEconomica);
  // The Caixa example's 43 digits: remainder 8, digit 3.
  EXPECT_EQ(b.Layout().CalcularDigitoModulo("1049101600000100004712056000100040000001233"), "3");
  EXPECT_EQ(b.Layout().CalcularDigitoModulo("0000000000000000000000000000000000000000000"), "1");
  EXPECT_EQ(b.Layout().CalcularDigitoModulo("0000000000000000000000000000000000000000006"), "1");  // 12 % 11 = 1
  EXPECT_EQ(b.Layout().CalcularDigitoModulo("0000000000000000000000000000000000000000001"), "9");
}

// A value that does not fit 10 digits in cents, or a negative one, is refused; the cents are
// never cut.
TEST(CodigoDeBarras, ValorForaDosDezDigitosOuNegativoRecusado) {
  BoletoBoleto b(cobCaixaEconomica);
  TRUViTitulo& t = b.Titulo();
  t.SetCarteira("RG");
  t.SetNossoNumero("1");
  t.SetVencimento(EncodeDate(2026, 1, 10));
  t.SetValorDocumento(rtl::Currency(99999999.99));
  EXPECT_EQ(b.b.Banco().MontarCodigoBarras(t).substr(9, 10), "9999999999");
  t.SetValorDocumento(rtl::Currency(100000000));
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.b.Banco().MontarCodigoBarras(t); }),
            "Valor do documento 100.000.000,00 não cabe nos 10 dígitos do código de barras");
  t.SetValorDocumento(rtl::Currency(-1));
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.b.Banco().MontarCodigoBarras(t); }),
            "Valor do documento negativo: -1,00");
}

// Cresol SC/RS used to return short barcodes: a carteira that is not two digits leaves the
// free field short, and the barcode is refused.
TEST(CodigoDeBarras, CampoLivreQueNaoTem25DigitosRecusado) {
  BoletoBoleto b(cobBancoCresolSCRS);
  TRUViTitulo& t = b.Titulo();
  t.SetNossoNumero("1");
  t.SetVencimento(EncodeDate(2026, 1, 10));
  t.SetValorDocumento(rtl::Currency(10));
  b.b.Cedente().SetAgencia("1234");
  b.b.Cedente().SetConta("1234567");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.b.Banco().MontarCodigoBarras(t); }),
            "Campo livre do código de barras do Bradesco deve ter 25 dígitos: \"12340000000000112345670\"");
  t.SetCarteira("R9");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.b.Banco().MontarCodigoBarras(t); }),
            "Campo livre do código de barras do Bradesco deve ter 25 dígitos: \"1234R90000000000112345670\"");
}

TEST(LinhaDigitavel, SoDeUmCodigoDe44Digitos) {
  BoletoBoleto b(cobCaixaEconomica);
  const std::string codigo = "10493101600000100004712056000100040000001233";
  EXPECT_EQ(b.b.Banco().MontarLinhaDigitavel(codigo, b.Titulo()),
            "10494.71202 56000.100042 00000.012336 3 10160000010000");
  for (const std::string& ruim : {codigo.substr(1), codigo + "0", std::string("1049310160000010000471205600010004000000123X")}) {
    SCOPED_TRACE(ruim);
    EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.b.Banco().MontarLinhaDigitavel(ruim, b.Titulo()); }),
              "Código de barras deve ter 44 dígitos: \"" + ruim + "\"");
  }
}

TEST(Fabrica, CriaOLayoutDoTipoGuardadoParaAConta) {
  struct {
    const char* tipo;
    int numero;
    const char* nome;
  } const kCasos[] = {
      {"cobCaixaEconomica", 104, "Caixa Economica Federal"}, {"cobSantander", 33, "BANCO SANTANDER"},
      {"cobBanrisul", 41, "Banrisul"},     {"cobBancoSafra", 422, "Banco Safra"},
      {"cobBancoob", 756, "SICOOB"},       {"cobBancoSicoob", 756, "SICOOB"},
      {"cobBancoCresolSCRS", 237, "Bradesco"}, {"cobBancoCresol", 133, "Cresol"},
      {"cobBanestes", 21, "Banestes"}, {"cobBanese", 47, "Banese"},
      {"cobBRB", 70, "BRB"},           {"cobBancoMercantil", 389, "Banco Mercantil"},
      {"cobCrediSIS", 97, "CrediSIS"},
      {"cobBancoAilos", 85, "AILOS"}, {"cobBancoCECRED", 85, "AILOS"},
      {"cobBancoDaAmazonia", 3, "Banco da Amazônia"},
      {"cobCaixaSicob", 104, "Caixa Economica Federal"},
      {"cobPenseBankAPI", 1, "Pense Bank"},
      {"cobBancoDoBrasilSICOOB", 1, "Banco do Brasil"},
      {"cobSafraBradesco", 237, "Banco Safra"},
      {"cobUnicredRS", 91, "UNICRED"},
      {"cobUnicredES", 136, "UNICRED DO BRASIL"},
      {"cobHSBC", 399, "HSBC"},
      {"cobUniprime", 99, "Uniprime"},
      {"cobBancoDoNordeste", 4, "Banco do Nordeste"},
      {"cobBicBanco", 237, "Bradesco"},
      {"cobBradescoSICOOB", 237, "Bradesco"},
      {"cobBancoInter", 77, "INTER"},
      {"cobBS2", 218, "Banco Bs2"},
      {"cobBancoVortx", 310, "VORTX"},
      {"cobBancoABCBrasil", 246, "ABC Brasil"},
      {"cobBancoIndustrialBrasil", 604, "BCO INDUSTRIAL"},
      {"cobBancoOriginal", 212, "ORIGINAL"},
      {"cobMoneyPlus", 274, "MONEYPLUS"},
      {"cobBancoSisprime", 84, "SISPRIME"},
      {"cobUniprimeNortePR", 84, "SISPRIME"},
      {"cobBancoSulcredi", 322, "SULCREDI"},
      {"cobBancoC6", 336, "C6BANK"},
      {"cobBancoPefisa", 174, "PEFISA"},
      {"cobBancoFibra", 224, "FIBRA"},
      {"cobBancoSofisa", 637, "Banco Sofisa"},
      {"cobBancoSofisaSantander", 33, "Banco Sofisa"},
      {"cobBancoSofisaItau", 341, "BANCO SOFISA SA"},
      {"cobDaycoval", 707, "Banco Daycoval"},
      {"cobCitiBank", 745, "CITIBANK"},
      {"cobBancoCora", 403, "CORA"},
      {"cobBancoAsaas", 461, "ASAAS"},
      {"cobUnicredSC", 237, "BRADESCO"},
      {"cobBancoBocomBBM", 237, "BRADESCO"},
      {"cobBancoAthenaBradesco", 237, "BRADESCO"},
      {"cobBancoMultiplicaBradesco", 237, "BRADESCO"},
      {"cobBancoPetraBradesco", 237, "BRADESCO"},
      {"cobBancoQITechSCD", 329, "QI SCD"},
      {"cobBancoUY3", 457, "UY3"},
      {"cobBancoPine", 643, "Pine"},
      {"cobBancoPineBradesco", 237, "Bradesco"},
      {"cobBancoRendimento", 633, "RENDIMENTO"},
      {"cobBancoAlfa", 25, "BANCO ALFA S.A."},
      {"cobBancoVotorantim", 655, "Banco Votorantim"},
      {"cobBTGPactual", 208, "BTG Pactual"},
      {"cobBancoCredisan", 89, "CREDISANCED"},
  };
  TRUViBoleto b;
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.tipo);
    b.Banco().SetTipoCobranca(StrToTipoCobranca(c.tipo));
    EXPECT_EQ(TipoCobrancaToStr(b.Banco().TipoCobranca()), c.tipo);
    EXPECT_EQ(b.Banco().Numero(), c.numero);
    EXPECT_EQ(b.Banco().Nome(), c.nome);
  }
  EXPECT_EQ(LayoutsRegistrados().size(), std::size(kCasos));
}

TEST(Fabrica, TipoSemLayoutOuDesconhecidoRecusadoEOLayoutAtualFica) {
  TRUViBoleto b;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.Banco().Numero(); }),
            "Tipo de cobrança não definido para o banco do boleto");
  b.Banco().SetTipoCobranca(cobSantander);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.Banco().SetTipoCobranca(cobItau); }),
            "Layout do banco cobItau não disponível");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.Banco().SetTipoCobranca(static_cast<TRUViTipoCobranca>(999)); }),
            "Tipo de cobrança inválido: 999");
  EXPECT_EQ(b.Banco().TipoCobranca(), cobSantander);
  EXPECT_EQ(b.Banco().Numero(), 33);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { StrToTipoCobranca("cobcaixaeconomica"); }),
            "Tipo de cobrança desconhecido: cobcaixaeconomica");
  b.Banco().SetTipoCobranca(cobNenhum);
  EXPECT_FALSE(b.Banco().TemLayout());
}

TEST(Fabrica, TipoDoBancoDeUmArquivoDeRetorno) {
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(756), cobBancoob);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(133), cobBancoCresol);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(104), cobCaixaEconomica);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(33), cobSantander);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(353), cobSantander);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(41), cobBanrisul);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(422), cobBancoSafra);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(21), cobBanestes);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(47), cobBanese);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(70), cobBRB);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(389), cobBancoMercantil);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(97), cobCrediSIS);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(85), cobBancoCECRED);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(3), cobBancoDaAmazonia);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(399), cobHSBC);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(99), cobUniprime);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(4), cobBancoDoNordeste);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(77), cobBancoInter);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(218), cobBS2);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(310), cobBancoVortx);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(246), cobBancoABCBrasil);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(604), cobBancoIndustrialBrasil);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(212), cobBancoOriginal);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(274), cobMoneyPlus);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(84), cobUniprimeNortePR);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(322), cobBancoSulcredi);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(336), cobBancoC6);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(174), cobBancoPefisa);
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(224), cobBancoFibra);
  // Bradesco's files go to the one Bradesco layout built here, that of the Cresol cooperatives.
  EXPECT_EQ(TRUViBoleto::GetTipoCobranca(237), cobBancoCresolSCRS);
  // Banks whose layouts are not built here are refused like unknown ones.
  for (const int numero : {998, 1})
    EXPECT_EQ(Mensagem<ERUViBoleto>([&] { TRUViBoleto::GetTipoCobranca(numero); }),
              "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " + std::to_string(numero));
}

TEST(Fabrica, LocalDePagamentoDoLayoutAteSerTrocado) {
  TRUViBoleto b;
  b.Banco().SetTipoCobranca(cobSantander);
  EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do BANCO SANTANDER");
  b.Banco().SetTipoCobranca(cobCaixaEconomica);
  EXPECT_EQ(b.Banco().LocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
  b.Banco().SetLocalPagamento("Em qualquer banco");
  b.Banco().SetTipoCobranca(cobBanrisul);
  EXPECT_EQ(b.Banco().LocalPagamento(), "Em qualquer banco");
}

TEST(Titulo, NossoNumeroSoDigitosPreenchidoAteOTamanhoDoBanco) {
  BoletoBoleto caixa(cobCaixaEconomica);
  TRUViTitulo& t = caixa.Titulo();
  t.SetNossoNumero("12.3-");
  EXPECT_EQ(t.NossoNumero(), "000000000000123");
  t.SetNossoNumero("123456789012345");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { t.SetNossoNumero("1234567890123456"); }),
            "Tamanho Máximo do Nosso Número é: 15");
  EXPECT_EQ(t.NossoNumero(), "123456789012345");
}

TEST(Titulo, CarteiraNumericaPreenchidaComZeros) {
  BoletoBoleto santander(cobSantander);
  TRUViTitulo& t = santander.Titulo();
  const std::pair<const char*, const char*> kCasos[] = {
      {"5", "005"}, {" 5 ", "005"}, {"0005", "005"}, {"1010", "1010"}, {"RG", "RG"}, {"0", "0"}, {"", ""}};
  for (const auto& [entrada, guardada] : kCasos) {
    SCOPED_TRACE(entrada);
    t.SetCarteira(entrada);
    EXPECT_EQ(t.Carteira(), guardada);
  }
}

TEST(Titulo, CodigoDeMoraSoOsDoBanco) {
  const std::string kRecusa = "Código de Mora/Juros informado não é permitido para este banco!";
  BoletoBoleto cresol(cobBancoCresol);  // "012"
  TRUViTitulo& t = cresol.Titulo();
  t.SetCodigoMora("1");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { t.SetCodigoMora("3"); }), kRecusa);
  EXPECT_EQ(t.CodigoMora(), "1");
  t.SetCodigoMora("0");
  BoletoBoleto scrs(cobBancoCresolSCRS);  // "12"
  for (const char* c : {"0", "3", "12"}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Mensagem<ERUViBoleto>([&] { scrs.Titulo().SetCodigoMora(c); }), kRecusa);
  }
}

TEST(Titulo, ValorDocumentoArredondadoADoisDecimaisMetadeParaOPar) {
  BoletoBoleto b(cobBancoSafra);
  TRUViTitulo& t = b.Titulo();
  const std::pair<double, double> kCasos[] = {
      {10.125, 10.12}, {10.135, 10.14}, {-10.125, -10.12}, {10.1251, 10.13}, {0.005, 0.0}};
  for (const auto& [valor, esperado] : kCasos) {
    SCOPED_TRACE(valor);
    t.SetValorDocumento(rtl::Currency(valor));
    EXPECT_EQ(t.ValorDocumento(), rtl::Currency(esperado));
  }
}

TEST(Titulo, VencimentoRecalculaProtestoENegativacao) {
  BoletoBoleto b(cobBancoSafra);
  TRUViTitulo& t = b.Titulo();
  t.DiasDeProtesto = 5;
  t.SetVencimento(EncodeDate(2026, 3, 6));  // a Friday
  EXPECT_EQ(t.DataProtesto, EncodeDate(2026, 3, 11));
  t.DataProtesto = 0;
  t.TipoDiasProtesto = diUteis;
  t.SetVencimento(EncodeDate(2026, 3, 13));  // Friday + 5 weekdays
  EXPECT_EQ(t.DataProtesto, EncodeDate(2026, 3, 20));
  t.SetVencimento(EncodeDate(2026, 3, 16));  // the date now gives the days: 17 to 20
  EXPECT_EQ(t.DiasDeProtesto, 4);
  t.DataNegativacao = EncodeDate(2026, 4, 15);
  t.SetVencimento(EncodeDate(2026, 4, 5));
  EXPECT_EQ(t.DiasDeNegativacao, 10);
}

TEST(Cedente, AgenciaEContaNumericasPreenchidasPeloBanco) {
  BoletoBoleto b(cobBancoSafra);  // agency 5, account 8
  TRUViCedente& c = b.b.Cedente();
  c.SetAgencia("1234");
  EXPECT_EQ(c.Agencia(), "01234");
  c.SetAgencia("123456");
  EXPECT_EQ(c.Agencia(), "123456");
  c.SetAgencia("12-3");
  EXPECT_EQ(c.Agencia(), "12-3");
  c.SetConta("0");
  EXPECT_EQ(c.Conta(), "0");
  c.SetConta("777");
  EXPECT_EQ(c.Conta(), "00000777");
}

TEST(Cedente, CNPJCPFValidadoEFormatado) {
  BoletoBoleto b(cobBancoSafra);
  TRUViCedente& c = b.b.Cedente();
  c.SetCNPJCPF("11.222.333/0001-81");
  EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
  c.SetCNPJCPF("12abc34501de35");
  EXPECT_EQ(c.CNPJCPF(), "12.ABC.345/01DE-35");
  c.SetCNPJCPF("529.982.247-25");
  EXPECT_EQ(c.CNPJCPF(), "529.982.247-25");
  c.TipoInscricao = pFisica;
  c.SetCNPJCPF("00052998224725");
  EXPECT_EQ(c.CNPJCPF(), "529.982.247-25");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.SetCNPJCPF("529.982.247-26"); }), "CPF inválido: 529.982.247-26");
  c.TipoInscricao = pJuridica;
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { c.SetCNPJCPF("11222333000182"); }), "CNPJ inválido: 11222333000182");
  c.SetCNPJCPF(" - ");
  EXPECT_EQ(c.CNPJCPF(), "");
}

TEST(Cedente, DadosObrigatoriosAntesDaRemessa) {
  BoletoBoleto b(cobBancoSafra);
  TRUViBancoClass& l = b.Layout();
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { l.EhObrigatorioAgencia(); }), "Agência não informada");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { l.EhObrigatorioAgenciaDV(); }), "Dígito da agência não informado");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { l.EhObrigatorioConta(); }), "Conta não informada");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { l.EhObrigatorioContaDV(); }), "Dígito da conta não informado");
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { l.EhObrigatorioNomeBeneficiario(); }), "Nome do cedente não informado");
  // Caixa and Banrisul do without the agency digit.
  for (const TRUViTipoCobranca tipo : {cobCaixaEconomica, cobBanrisul}) {
    BoletoBoleto sem(tipo);
    EXPECT_NO_THROW(sem.Layout().EhObrigatorioAgenciaDV());
  }
}

TEST(RegrasBase, CodigosDeJurosDescontoEMultaDosRegistros) {
  BoletoBoleto b(cobBancoSafra);
  TRUViBancoClass& l = b.Layout();
  TRUViTitulo& t = b.Titulo();
  t.SetVencimento(EncodeDate(2026, 5, 10));
  EXPECT_EQ(l.DefineCodigoMoraJuros(t), "3");
  EXPECT_EQ(l.DefineDataMoraJuros(t, "ddmmyyyy"), "00000000");
  t.ValorMoraJuros = 1.256;
  t.DataMoraJuros = EncodeDate(2026, 5, 11);
  EXPECT_EQ(l.DefineCodigoMoraJuros(t), "1");
  t.CodigoMoraJuros = cjTaxaMensal;
  EXPECT_EQ(l.DefineCodigoMoraJuros(t), "2");
  EXPECT_EQ(l.DefineDataMoraJuros(t, "ddmmyy"), "110526");
  EXPECT_EQ(l.DefineValorMoraJuros(15, t), "000000000000126");
  t.SetCodigoMora("1");
  EXPECT_EQ(l.DefineCodigoMoraJuros(t), "1");

  EXPECT_EQ(l.DefineCodigoDesconto(t), "0");
  t.ValorDesconto = rtl::Currency(5);
  t.DataDesconto = EncodeDate(2026, 5, 1);
  EXPECT_EQ(l.DefineCodigoDesconto(t), "1");
  t.TipoDesconto = tdPercentualAteDataInformada;
  EXPECT_EQ(l.DefineCodigoDesconto(t), "2");
  EXPECT_EQ(l.DefineDataDesconto(t, "ddmmyyyy"), "01052026");
  EXPECT_EQ(l.TipoDescontoToString(tdCancelamentoDesconto), "7");

  EXPECT_EQ(l.DefineCodigoMulta(t), "0");
  EXPECT_EQ(l.DefineDataMulta(t, "ddmmyy"), "000000");
  t.PercentualMulta = 2;
  EXPECT_EQ(l.DefineCodigoMulta(t), "2");
  EXPECT_EQ(l.DefineDataMulta(t, "ddmmyy"), "110526");  // the day after the due date
  t.DataMulta = EncodeDate(2026, 5, 20);
  EXPECT_EQ(l.DefineDataMulta(t, "ddmmyy"), "200526");

  const std::pair<TRUViPessoa, const char*> kAvalista[] = {
      {pFisica, "1"}, {pJuridica, "2"}, {pOutras, "9"}, {pNenhum, "0"}};
  for (const auto& [pessoa, codigo] : kAvalista) {
    t.Sacado.SacadoAvalista.Pessoa = pessoa;
    EXPECT_EQ(l.DefineTipoInscricaoAvalista(t), codigo);
  }
  EXPECT_EQ(l.DefineTipoInscricaoCedente(), "2");
  EXPECT_EQ(l.DefineAceiteSN(t), "N");
  t.Aceite = atSim;
  EXPECT_EQ(l.DefineAceiteSN(t), "S");
}

TEST(RegrasBase, MovimentosDeRemessaFebrabanParaQuemNaoTemOsSeus) {
  BoletoBoleto b(cobBanrisul);
  TRUViBancoClass& l = b.Layout();
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(toRemessaProtestar), "09");
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(toRemessaAlteracaoValorNominal), "47");
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(toRemessaHibrido), "01");
  // Banrisul reads its own codes back.
  EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(16), toRemessaAlterarNumeroDiasProtesto);
  EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(47), toRemessaRegistrar);
}

TEST(RegrasBase, DadosDoRetornoConferidosComOCedente) {
  BoletoBoleto b(cobBancoSafra);
  TRUViCedente& c = b.b.Cedente();
  c.SetCNPJCPF("11222333000181");
  c.SetAgencia("1234");
  c.SetConta("12345678");
  TRUViBancoClass& l = b.Layout();
  EXPECT_NO_THROW(l.ValidarDadosRetorno("01234", "345678", false, "11.222.333/0001-81"));
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { l.ValidarDadosRetorno("", "", false, "11222333000182"); }),
            "CNPJ\\CPF: 11222333000182 do arquivo não corresponde aos dados do Cedente!");
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { l.ValidarDadosRetorno("1235", "345678"); }),
            "Agencia: 1235 \\ Conta: 345678 do arquivo não correspondem aos dados do Cedente!");
  EXPECT_ANY_THROW(l.ValidarDadosRetorno("1234", "34567"));
  b.b.LeCedenteRetorno = true;
  EXPECT_NO_THROW(l.ValidarDadosRetorno("9", "9", false, "11222333000182"));
}

TEST(Ocorrencia, DescricaoECodigoSaoDoBancoNoLayoutEmUso) {
  BoletoBoleto b(cobBanrisul);
  TRUViTitulo& t = b.Titulo();
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRemessaRegistrar);
  t.OcorrenciaOriginal.Tipo = toRetornoEmTransito;
  b.b.LayoutRemessa = c240;
  EXPECT_EQ(t.OcorrenciaOriginal.CodigoBanco(), "999");
  EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), "AB – Cobrança a Creditar (em trânsito)*");
  b.b.LayoutRemessa = c400;
  EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), "Outras ocorrências");
}

TEST(MotoresCnab, OQueOLayoutNaoEscreveRecusa) {
  BoletoBoleto b(cobBancoSafra);
  EXPECT_EQ(Mensagem<ERUViBoleto>([&] { b.Layout().DefineCodigoMovimentoRemessa(b.Titulo()); }),
            "Código de protesto e baixa da remessa do banco Banco Safra não disponível");
  BoletoBoleto scrs(cobBancoCresolSCRS);
  EXPECT_EQ(Mensagem<rtl::Exception>([&] { scrs.Layout().GerarRegistroTransacao240(scrs.Titulo()); }),
            "CNAB 240 não implementado para esse Banco!");
}

TEST(PIX, QRCodeDinamicoEmvComCRC) {
  BoletoBoleto b(cobBancoob);
  b.b.Cedente().NomeCedente = "Mercado Bom Preço";
  b.b.Cedente().Cidade = "Curitiba";
  b.b.Cedente().CEP = "80010-000";
  TRUViTitulo& t = b.Titulo();
  t.QrCode.PIXQRCodeDinamico("https://pix.exemplo.com/v2/abc", "TX1", t);
  EXPECT_EQ(t.QrCode.url, "https://pix.exemplo.com/v2/abc");
  EXPECT_EQ(t.QrCode.txId, "TX1");
  // CRC-16/CCITT-FALSE of the payload computed apart from this code.
  EXPECT_EQ(t.QrCode.emv,
            "00020101021226440014br.gov.bcb.pix2522pix.exemplo.com/v2/abc5204000053039865802BR"
            "5917Mercado Bom Preco6008Curitiba61088001000062070503***6304" + std::string("9588"));
  for (const auto& [url, txid] : {std::pair{"", "TX1"}, std::pair{"u", " "}}) {
    EXPECT_EQ(Mensagem<ERUViBoleto>([&] { t.QrCode.PIXQRCodeDinamico(url, txid, t); }),
              "URL e TXID é obrigatório!");
  }
}

}  // namespace
}  // namespace boleto
