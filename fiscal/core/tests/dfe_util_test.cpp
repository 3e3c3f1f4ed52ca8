#include "fiscal/core/dfe_util.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>

#include "fiscal/core/dfe_exception.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace dfe {
namespace {

// Keys and check digits below were computed once outside this code (a short python script of
// the weighted mod-11 rule); the first is a published worked example, and "12ABC34501DE35" is
// the published example of an alphanumeric CNPJ.
constexpr const char* kChaveExemplo = "41180678393592000146558900000006041028190697";

TEST(DfeUtil, DigitoDaChave) {
  struct Caso {
    const char* chave43;
    int digito;
    bool tamanho;
  };
  const Caso casos[] = {
      {"4118067839359200014655890000000604102819069", 7, true},
      {"3524031122233300018155001000001234112345670", 6, true},
      {"3524031122233300018155001000001234100000000", 3, true},
      {"35240312ABC34501DE35550010000012341123456707", 7, false},  // 44: only 43 weighted
      {"35240312ABC34501DE3555001000001234112345670", 7, true},
      {"35240312abc34501de3555001000001234112345670", 7, true},  // lower case as upper
      {"411806783935920001465589000000060410281906", 0, false},  // 42 characters
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave43);
    bool tamanho = !c.tamanho;
    const int digito = CalcularDigitoChave(c.chave43, tamanho);
    EXPECT_EQ(tamanho, c.tamanho);
    if (c.tamanho) {
      EXPECT_EQ(digito, c.digito);
    }
  }
}

TEST(DfeUtil, ChaveAcessoValida) {
  struct Caso {
    const char *chave, *motivo;
    bool valida;
  };
  const Caso casos[] = {
      {kChaveExemplo, "worked example", true},
      {"NFe41180678393592000146558900000006041028190697", "with its prefix", true},
      {"35240311222333000181550010000012341123456706", "CNPJ", true},
      {"35240312ABC34501DE35550010000012341123456707", "alphanumeric CNPJ", true},
      {"41250100012345678909550010000200003876543210", "CPF: type 3, 2 at 30", true},
      {"41250100012345678909559200000000011876543210", "CPF: series 920", true},
      {"41180678393592000146558900000006041028190698", "wrong check digit", false},
      {"41180678393592000146558900000006041028910697", "two digits swapped", false},
      {"99240311222333000181550010000012341123456703", "unknown state", false},
      {"35241311222333000181550010000012341123456709", "month 13", false},
      {"35240311222333000180550010000012341123456704", "bad CNPJ", false},
      {"41250100012345678909550010000100003876543217", "type 3 without 2: CNPJ read", false},
      {"4118067839359200014655890000000604102819069", "43 characters", false},
      {"411806783935920001465589000000060410281906977", "45 characters", false},
      {"NFe", "no digits", false},
      {"", "empty", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motivo);
    EXPECT_EQ(ChaveAcessoValida(c.chave), c.valida);
  }
}

TEST(DfeUtil, MontarChaveAcesso) {
  const rtl::TDateTime marco2024 = rtl::EncodeDate(2024, 3, 15);
  struct Caso {
    const char* motivo;
    std::string chave, esperada;
  };
  const Caso casos[] = {
      {"eight-digit code",
       MontarChaveAcesso(35, marco2024, "11222333000181", 1, 1234, 1, 12345670, 55),
       "35240311222333000181550010000012341123456706"},
      {"formatted CNPJ",
       MontarChaveAcesso(35, marco2024, "11.222.333/0001-81", 1, 1234, 1, 12345670, 55),
       "35240311222333000181550010000012341123456706"},
      {"extra digit and seven-digit code",
       MontarChaveAcesso(35, marco2024, "11222333000181", 1, 1234, 1, 7654321, 62, 9),
       "35240311222333000181620010000012341976543219"},
      {"code below -1 is zeros",
       MontarChaveAcesso(35, marco2024, "11222333000181", 1, 1234, 1, -5, 55),
       "35240311222333000181550010000012341000000003"},
      {"letters of the CNPJ",
       MontarChaveAcesso(35, marco2024, "12.ABC.345/01DE-35", 1, 1234, 1, 12345670, 55),
       "35240312ABC34501DE35550010000012341123456707"},
      {"CPF padded to 14",
       MontarChaveAcesso(41, rtl::EncodeDate(2025, 1, 2), "123.456.789-09", 1, 20000, 3,
                         87654321, 55),
       "41250100012345678909550010000200003876543210"},
      {"longer fields cut to their first characters",
       MontarChaveAcesso(35, marco2024, "11222333000181", 1234, 1234567890, 1, 123456789, 55),
       "35240311222333000181551231234567891123456786"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motivo);
    EXPECT_EQ(c.chave, c.esperada);
  }

  for (const int codigo : {0, -1}) {
    SCOPED_TRACE(codigo);
    const std::string chave =
        MontarChaveAcesso(35, marco2024, "11222333000181", 1, 1234, 1, codigo, 55);
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(chave.substr(0, 35), "35240311222333000181550010000012341");
    EXPECT_TRUE(ChaveAcessoValida(chave));
    EXPECT_TRUE(CodigoNumericoValido(CodigoDaChave(chave), 1234, 8));
  }
}

TEST(DfeUtil, CodigoNumerico) {
  struct Caso {
    int codigo, numero, digitos;
    bool valido;
  };
  const Caso casos[] = {
      {12345670, 1, 8, true},  {87654321, 1, 8, true},  {1234, 1234, 8, false},
      {0, 1, 8, false},        {11111111, 1, 8, false}, {99999999, 1, 8, false},
      {12345678, 1, 8, false}, {34567890, 1, 8, false}, {90123456, 1, 8, false},
      {1234567, 1, 8, false},  // 01234567
      {1234567, 1, 7, false},  {8901234, 1, 7, false},  {123456, 1, 7, false},
      {7777777, 1, 7, false},  {12345678, 1, 7, true},  {1234567, 1, 6, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(CodigoNumericoValido(c.codigo, c.numero, c.digitos), c.valido);
  }

  std::set<int> sorteados;
  for (int i = 0; i < 300; ++i) {
    const int codigo = SortearCodigoNumerico(12345678, 8);
    ASSERT_GE(codigo, 0);
    ASSERT_LE(codigo, 99999998);
    ASSERT_TRUE(CodigoNumericoValido(codigo, 12345678, 8)) << codigo;
    sorteados.insert(codigo);
  }
  EXPECT_GT(sorteados.size(), 290u);
  for (int i = 0; i < 100; ++i) {
    const int codigo = SortearCodigoNumerico(3, 1);
    ASSERT_TRUE(codigo >= 0 && codigo <= 8 && codigo != 3) << codigo;
  }
  EXPECT_THROW(SortearCodigoNumerico(1, 0), rtl::Exception);
}

TEST(DfeUtil, CamposDaChave) {
  struct Caso {
    const char* chave;
    const char *modelo, *documento;
    int uf, serie, numero, codigo, tpEmis, digito;
  };
  const Caso casos[] = {
      {kChaveExemplo, "55", "78393592000146", 41, 890, 604, 2819069, 1, 7},
      {"35240311222333000181620010000012341976543219", "62", "11222333000181", 35, 1, 1234,
       7654321, 1, 9},
      {"35240311222333000181599000123450001236543216", "59", "11222333000181", 35, 900012345,
       123, 654321, 0, 6},
      {"41250100012345678909550010000200003876543210", "55", "12345678909", 41, 1, 20000,
       87654321, 3, 0},
      {"XX", "", "", 0, 0, 0, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    EXPECT_EQ(ModeloDaChave(c.chave), c.modelo);
    EXPECT_EQ(CNPJCPFDaChave(c.chave), c.documento);
    EXPECT_EQ(UFDaChave(c.chave), c.uf);
    EXPECT_EQ(SerieDaChave(c.chave), c.serie);
    EXPECT_EQ(NumeroDaChave(c.chave), c.numero);
    EXPECT_EQ(CodigoDaChave(c.chave), c.codigo);
    EXPECT_EQ(TipoEmissaoDaChave(c.chave), c.tpEmis);
    EXPECT_EQ(DigitoDaChave(c.chave), c.digito);
  }
}

TEST(DfeUtil, CPFOuCNPJDaChavePorModelo) {
  // Same digits, only model, series, type and position 30 change: CPF is positions 10-20.
  struct Caso {
    const char *modelo, *serie, *tpEmis, *pos30;
    bool cpf;
  };
  const Caso casos[] = {
      {"55", "001", "3", "2", true},  {"55", "001", "3", "1", false},
      {"55", "910", "3", "1", false}, {"55", "910", "1", "1", true},
      {"65", "969", "9", "1", true},  {"65", "970", "1", "1", false},
      {"57", "001", "3", "1", true},  {"57", "950", "1", "1", false},
      {"58", "920", "1", "1", true},  {"58", "919", "3", "2", false},
      {"67", "950", "3", "2", false},
  };
  for (const Caso& c : casos) {
    const std::string chave = std::string("3524031122233300018") + "1" + c.modelo + c.serie +
                              "0000" + c.pos30 + "0001" + c.tpEmis + "123456780";
    SCOPED_TRACE(chave);
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(CNPJCPFDaChave(chave), c.cpf ? "22333000181" : "11222333000181");
  }
}

TEST(DfeUtil, TextosDaChaveENumeros) {
  struct Caso {
    std::string obtido, esperado;
  };
  const Caso casos[] = {
      {ChaveSemPrefixo(std::string("NFe") + kChaveExemplo), kChaveExemplo},
      {ChaveSemPrefixo("CTe1a23"), "23"},
      {ChaveSemPrefixo("CTe1a2b"), ""},
      {SepararChaveEmBlocos(std::string("NFe") + kChaveExemplo),
       "4118 0678 3935 9200 0146 5589 0000 0006 0410 2819 0697"},
      {SepararChaveEmBlocos("123456"), "1234 56"},
      {FormatarNumeroNota("1234"), "000.001.234"},
      {FormatarNumeroNota(" 12 "), "000.000.012"},
      {FormatarNumeroNota("1234567890"), "123.456.789"},
      {FormatarNumeroNotaNFSe("2024123"), "0000.00002024123"},
      {FormatarNumeroNotaNFSe("1234567890123456"), "1234.56789012345"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(c.obtido, c.esperado);
  }
}

TEST(DfeUtil, CodigoDeMunicipio) {
  // Check digits of real IBGE codes (São Paulo, Rio de Janeiro, Belo Horizonte, Brasília,
  // Porto Alegre, Fortaleza) and the special codes that break the rule.
  struct Completar {
    const char *codigo, *esperado;
  };
  const Completar completar[] = {
      {"355030", "3550308"},  {"330455", "3304557"},  {"310620", "3106200"},
      {"530010", "5300108"},  {"431490", "4314902"},  {"230440", "2304400"},
      {"3550309", "3550308"},  // the seventh is recomputed
      {"9999999", "9999999"}, {"220191", "2201919"},  {"2202251", "2202251"},
      {"2201910", "Codigo Invalido"},
      {"350000", "Codigo Invalido"}, {"985030", "Codigo Invalido"},
      {"35503", "Codigo Invalido"},  {"35A030", "Codigo Invalido"},
      {"", "Codigo Invalido"},
  };
  for (const Completar& c : completar) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(CompletarCodigoMunicipioComDV(c.codigo), c.esperado);
  }
  struct Valido {
    int codigo;
    bool valido;
  };
  const Valido validos[] = {
      {3550308, true},  {3550309, false}, {5300108, true},  {9999999, true},
      {2201919, true},  {5203962, true},  {2201918, false}, {355030, false},
      {3500001, false}, {9850301, false}, {0, false},
  };
  for (const Valido& c : validos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(CodigoMunicipioValido(c.codigo), c.valido);
  }
}

TEST(DfeUtil, Validadores) {
  const int anoAtual = [] {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    return (local.tm_year + 1900) % 100;
  }();
  auto yy = [&](int delta) { return (anoAtual + delta + 100) % 100; };
  auto ano = [&](int delta) {
    const int a = yy(delta);
    return std::string(1, static_cast<char>('0' + a / 10)) + static_cast<char>('0' + a % 10);
  };
  // Check digit of "YY123456" for YY = 00..99 (mod 11, weights 2 to 9), computed outside.
  const std::string digitosDrawback =
      "0369147025258036914747025803696914702580803691470202580369141470258036369147025858036"
      "914707025803691";
  auto drawback = [&](int delta) {
    const std::string base = ano(delta) + "123456";
    return base + digitosDrawback[static_cast<std::size_t>(yy(delta))];
  };

  std::string drawbackErrado = drawback(0);
  drawbackErrado.back() = static_cast<char>('0' + (drawbackErrado.back() - '0' + 1) % 10);

  struct Caso {
    const char* motivo;
    bool obtido, esperado;
  };
  const Caso casos[] = {
      {"AAMM 2403", AAMMValido("2403"), true},
      {"AAMM 2400", AAMMValido("2400"), false},
      {"AAMM 2413", AAMMValido("2413"), false},
      {"AAMM 24031", AAMMValido("24031"), false},
      {"AAMM 24a3", AAMMValido("24a3"), false},
      {"UF SP", UFValida("SP"), true},
      {"UF EX", UFValida("EX"), true},
      {"UF sp", UFValida("sp"), false},
      {"UF XX", UFValida("XX"), false},
      {"cUF 35", CodigoUFValido(35), true},
      {"cUF 90", CodigoUFValido(90), true},
      {"cUF 91", CodigoUFValido(91), true},
      {"cUF 10", CodigoUFValido(10), false},
      {"cUF 92", CodigoUFValido(92), false},
      {"item 101", ItemListaServicoValido(101), true},
      {"item 1401", ItemListaServicoValido(1401), true},
      {"item 4001", ItemListaServicoValido(4001), true},
      {"item 109", ItemListaServicoValido(109), false},
      {"item 1707", ItemListaServicoValido(1707), false},
      {"model 2 before 4.00", ModeloNFReferenciadaValido(2, 3.10), false},
      {"model 1 before 4.00", ModeloNFReferenciadaValido(1, 3.10), true},
      {"model 2 from 4.00", ModeloNFReferenciadaValido(2, 4.00), true},
      {"model 3 from 4.00", ModeloNFReferenciadaValido(3, 4.00), false},
      {"NVE AB1234", CodigoNVEValido("AB1234"), true},
      {"NVE ab1234", CodigoNVEValido("ab1234"), true},
      {"NVE A11234", CodigoNVEValido("A11234"), false},
      {"NVE AB123", CodigoNVEValido("AB123"), false},
      {"NVE AB12345", CodigoNVEValido("AB12345"), false},
      {"RE empty", NumeroREValido(""), true},
      {"RE zeros", NumeroREValido("000000000000"), true},
      {"RE this year", NumeroREValido(ano(0) + "1234567001"), true},
      {"RE last year", NumeroREValido(ano(-1) + "1234567999"), true},
      {"RE two years ago", NumeroREValido(ano(-2) + "1234567001"), false},
      {"RE sequence 000", NumeroREValido(ano(0) + "1234567000"), false},
      {"RE 11 digits", NumeroREValido(ano(0) + "123456701"), false},
      {"drawback this year", NumeroDrawbackValido(drawback(0)), true},
      {"drawback in two years", NumeroDrawbackValido(drawback(2)), true},
      {"drawback 11 digits", NumeroDrawbackValido("20" + drawback(-2)), true},
      {"drawback formatted", NumeroDrawbackValido(drawback(0).insert(2, "-")), true},
      {"drawback three years ago", NumeroDrawbackValido(drawback(-3)), false},
      {"drawback wrong digit", NumeroDrawbackValido(drawbackErrado), false},
      {"RECOPI", NumeroRECOPIValido("20250101093045000091"), true},
      {"RECOPI formatted", NumeroRECOPIValido("20250101.093045.0000-91"), true},
      {"RECOPI digit 19", NumeroRECOPIValido("20250101093045000081"), false},
      {"RECOPI digit 20", NumeroRECOPIValido("20250101093045000092"), false},
      {"RECOPI 19 digits", NumeroRECOPIValido("2025010109304500009"), false},
      // Weights 9..2 over the first eight digits, modulo 11.
      {"SUFRAMA", ISUFValida("100101402"), true},
      {"SUFRAMA", ISUFValida("100000002"), true},
      {"SUFRAMA wrong digit", ISUFValida("100101401"), false},
      {"SUFRAMA 8 digits", ISUFValida("10010140"), false},
      {"CNPJ", CNPJValido("11222333000181"), true},
      {"CNPJ formatted", CNPJValido("11.222.333/0001-81"), true},
      {"CNPJ alphanumeric", CNPJValido("12ABC34501DE35"), true},
      {"CNPJ alphanumeric formatted", CNPJValido("12.ABC.345/01DE-35"), true},
      {"CNPJ lower-case letters", CNPJValido("12abc34501de35"), false},
      {"CNPJ wrong digit", CNPJValido("11222333000182"), false},
      {"CNPJ zeros", CNPJValido("00000000000000"), false},
      {"CNPJ 13", CNPJValido("1122233300018"), false},
      {"CPF", CPFValido("12345678909"), true},
      {"CPF formatted", CPFValido("123.456.789-09"), true},
      {"CPF wrong digit", CPFValido("12345678900"), false},
      {"CPF repeated", CPFValido("11111111111"), false},
      {"CPF letters", CPFValido("1234567890A"), false},
      {"CNPJ or CPF: CNPJ", CNPJouCPFValido("11222333000181"), true},
      {"CNPJ or CPF: CPF", CNPJouCPFValido("12345678909"), true},
      {"CNPJ or CPF: 12 characters", CNPJouCPFValido("012345678909"), false},
      {"GTIN-13", GTINValido("7891000315507"), true},
      {"GTIN-13 wrong", GTINValido("7891000315508"), false},
      {"GTIN-8", GTINValido("96385074"), true},
      {"GTIN-12", GTINValido("036000291452"), true},
      {"GTIN-14", GTINValido("10012345678902"), true},
      {"GTIN 11 digits", GTINValido("78910003155"), false},
      {"GTIN letters", GTINValido("789100031550A"), false},
      {"numeric", TextoNumerico("0123"), true},
      {"numeric empty", TextoNumerico(""), false},
      {"numeric blank", TextoNumerico("12 3"), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motivo);
    EXPECT_EQ(c.obtido, c.esperado);
  }
}

TEST(DfeUtil, ConferirCodigoPais) {
  const std::pair<int, int> casos[] = {
      {1058, 1},  // Brazil, listed
      {132, 1},   // 0132, listed with its leading zero
      {9950, 1},  // listed although its fourth digit is not its check digit
      {1236, 0},  // not listed, check digit right
      {1234, -1}, {1237, -1}, {-1, -1}, {12345, -1},
  };
  for (const auto& [codigo, esperado] : casos) EXPECT_EQ(ConferirCodigoPais(codigo), esperado) << codigo;
}

TEST(DfeUtil, AjustarNumeroEndereco) {
  struct Caso {
    bool ajustar;
    const char *numero, *esperado;
  };
  const Caso casos[] = {
      {true, "5", "005"},      {true, "12", "012"}, {true, "S/N", "S/N"},
      {true, "123", "123"},    {true, " 7 ", "007"}, {true, "1A", "1A"},
      {false, "5", "5"},       {false, " 12 ", "12"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    EXPECT_EQ(AjustarNumeroEndereco(c.ajustar, c.numero), c.esperado);
  }
}

TEST(DfeUtil, ObterURIReferencia) {
  const std::string nfe =
      R"(<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe versao="4.00" )"
      R"(Id="NFe41180678393592000146558900000006041028190697"><ide/></infNFe></NFe>)";
  struct Caso {
    std::string xml;
    const char *elemento, *atributo, *esperado;
  };
  const Caso casos[] = {
      {nfe, "infNFe", "Id", "NFe41180678393592000146558900000006041028190697"},
      {nfe, "", "Id", "NFe41180678393592000146558900000006041028190697"},
      {nfe, "infNFe", "", "NFe41180678393592000146558900000006041028190697"},
      {nfe, "infNFe", "versao", "4.00"},
      {nfe, "infCTe", "Id", ""},
      {nfe, "infNFe", "id", ""},
      {R"(<a Id="x1"/><b Id="x2"/>)", "b", "Id", "x2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.elemento) + "/" + c.atributo);
    EXPECT_EQ(ObterURIReferencia(c.xml, c.elemento, c.atributo), c.esperado);
  }
  struct Erro {
    const char *xml, *mensagem;
  };
  const Erro erros[] = {
      {"<infNFe Id=NFe1>", "Não encontrei inicio do URI: aspas inicial"},
      {R"(<infNFe Id="NFe1>)", "Não encontrei inicio do URI: aspas final"},
  };
  for (const Erro& e : erros) {
    SCOPED_TRACE(e.xml);
    try {
      ObterURIReferencia(e.xml, "infNFe");
      ADD_FAILURE() << "no exception";
    } catch (const ERUViDFeException& ex) {
      EXPECT_EQ(ex.Message, e.mensagem);
    }
  }
}

TEST(DfeUtil, AssinaturaEElementoIsolado) {
  EXPECT_TRUE(ContemAssinatura(R"(<NFe><SIGNATURE xmlns="x"/></NFe>)"));
  EXPECT_FALSE(ContemAssinatura(R"(<NFe><ds:Signature xmlns:ds="x"/></NFe>)"));
  EXPECT_TRUE(ContemAssinatura("<NFe><SignatureX"));  // a plain text search
  struct Caso {
    const char *xml, *tag, *esperado;
  };
  const Caso casos[] = {
      {R"(<?xml version="1.0" encoding="UTF-8"?><env><NFe xmlns="urn:a"><x>1</x></NFe></env>)",
       "NFe", R"(<?xml version="1.0" encoding="UTF-8"?><NFe xmlns="urn:a"><x>1</x></NFe>)"},
      {R"(<env><nfe versao="4"><x>1</x></NFE><NFe>2</NFe></env>)", "NFe",
       R"(<NFe xmlns="urn:n"><x>1</x></NFe>)"},
      {R"(<env><NFeX>0</NFeX><NFe>2</NFe></env>)", "NFe", R"(<NFe xmlns="urn:n">2</NFe>)"},
      {R"(<env><NFe/></env>)", "NFe", R"(<NFe xmlns="urn:n"></NFe>)"},
      {R"(<?xml version="1.0"?><env><CTe>1</CTe></env>)", "NFe", ""},
      {R"(<env><NFe>unclosed</env>)", "NFe", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(IsolarElementoComNamespace(c.xml, c.tag, "urn:n"), c.esperado);
  }
}

TEST(DfeUtil, TemplateDeAssinatura) {
  EXPECT_EQ(
      GerarTemplateAssinatura("NFe123", true, R"( Id="Ass1")", cmC14N_EXCLUSIVE, R"( Id="SV1")",
                              dgstSHA256),
      R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#" Id="Ass1"><SignedInfo>)"
      R"(<CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#" />)"
      R"(<SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256" />)"
      R"(<Reference URI="#NFe123"><Transforms>)"
      R"(<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature" />)"
      R"(<Transform Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#" /></Transforms>)"
      R"(<DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256" />)"
      R"(<DigestValue></DigestValue></Reference></SignedInfo>)"
      R"(<SignatureValue Id="SV1"></SignatureValue>)"
      R"(<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>)"
      R"(</Signature>)");

  struct Caso {
    TSSLDgst digest;
    const char *assinatura, *resumo;
  };
  const Caso casos[] = {
      {dgstSHA1, "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
       "http://www.w3.org/2000/09/xmldsig#sha1"},
      {dgstMD5, "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
       "http://www.w3.org/2000/09/xmldsig#sha1"},
      {dgstSHA512, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512",
       "http://www.w3.org/2001/04/xmlenc#sha512"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.assinatura);
    const std::string t = GerarTemplateAssinatura("", false, "", cmC14N_1_0, "", c.digest);
    EXPECT_NE(t.find(std::string("<SignatureMethod Algorithm=\"") + c.assinatura + "\" />"),
              std::string::npos);
    EXPECT_NE(t.find(std::string("<DigestMethod Algorithm=\"") + c.resumo + "\" />"),
              std::string::npos);
    EXPECT_NE(t.find(R"(<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315" />)"),
              std::string::npos);
    EXPECT_NE(t.find(R"(<Reference URI="">)"), std::string::npos);
    EXPECT_EQ(t.find("KeyInfo"), std::string::npos);
  }
}

TEST(DfeUtil, HashCSRT) {
  // Base64 of SHA-1 over the bytes, from python's hashlib.
  EXPECT_EQ(HashCSRTBase64("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", kChaveExemplo),
            "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
}

TEST(DfeUtil, MunicipiosDoIBGE) {
  qvtest::TTempDir vazia;  // no cache file: the built-in table
  std::string uf = "x", municipio = "x";
  BuscarMunicipioPorCodigo(3550308, uf, vazia.Path(), municipio, true);
  EXPECT_EQ(uf, "SP");
  EXPECT_EQ(municipio, "São Paulo");
  BuscarMunicipioPorCodigo(9950308, uf, vazia.Path(), municipio, true);  // 99 is no state
  EXPECT_EQ(uf, "");
  EXPECT_EQ(municipio, "");
  EXPECT_EQ(BuscarCodigoMunicipio("sao paulo", "SP", vazia.Path()), 3550308);
  EXPECT_EQ(BuscarCodigoMunicipio("São Paulo", "RJ", vazia.Path()), 0);
  EXPECT_EQ(BuscarCodigoUF("PR"), 41);
  EXPECT_EQ(BuscarCodigoUF("pr"), 0);

  // A cache file that cannot be read: raised only when asked to.
  qvtest::TTempDir quebrada;
  qvtest::WriteFile(quebrada.File("RUViIBGE.txt"), "sem cabecalho\n1;2;3\n");
  BuscarMunicipioPorCodigo(3550308, uf, quebrada.Path(), municipio, false);
  EXPECT_EQ(municipio, "");
  EXPECT_THROW(BuscarMunicipioPorCodigo(3550308, uf, quebrada.Path(), municipio, true),
               ERUViDFeException);
  EXPECT_THROW(BuscarCodigoMunicipio("São Paulo", "SP", quebrada.Path()), ERUViDFeException);
}

TEST(DfeUtil, InscricaoEstadualEPrefixoGTIN) {
  EXPECT_TRUE(IEValida("ISENTO", "SP"));
  EXPECT_TRUE(IEValida("110.042.490.114", "SP"));   // the state's published example
  EXPECT_FALSE(IEValida("110.042.490.115", "SP"));
  EXPECT_FALSE(IEValida("110042490114", "XX"));
  EXPECT_TRUE(PrefixoGTINValido("7891234567895"));   // 789: Brazil
  EXPECT_FALSE(PrefixoGTINValido("1401234567892"));  // 140-199: unassigned
}

}  // namespace
}  // namespace dfe
