#include "app/ws_liberacao_kz.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rtl::EncodeDate;

constexpr const char* kChave = "0123456789abcdef0123456789abcdef";
constexpr const char* kEnvelope =
    R"({"header":{   "apikey":"0123456789abcdef0123456789abcdef"},"dados":{)";

// Each expected text is written from the request layout by hand: three blanks before the
// first member, ", " and three blanks before the others, " }}" at the end.
TEST(RequisicoesDoFabricante, TextoExatoDeCadaOperacao) {
  struct Caso {
    const char* operacao;
    std::string montado, esperado;
  };
  const Caso casos[] = {
      {"consultaVersao", monitor::MontaConsultaVersao(kChave, "12.345.678/0001-95", "quorvantix"),
       R"(   "cnpj":"12.345.678/0001-95",    "modulo":"quorvantix" }})"},
      {"atualizaconfiguracao",
       monitor::MontaAtualizaConfiguracao(kChave, "12345678000195", "Padaria \"Pão\" \\ Cia",
                                          "MONITOR", "caixa-01", "0.1.0.0", "1A2B3C4D",
                                          EncodeDate(2025, 3, 31), "quorvantix"),
       R"(   "cliente":"12345678000195",    "nomecliente":"Padaria \"Pão\" \\ Cia",    )"
       R"("usuario":"MONITOR",    "maquina":"caixa-01",    "versao":"0.1.0.0",    )"
       R"("hd":"1A2B3C4D",    "vencimento_certificado":"2025-03-31",    "modulo":"quorvantix" }})"},
      {"atualizaconfiguracao without a certificate date",
       monitor::MontaAtualizaConfiguracao(kChave, "1", "N", "U", "M", "V", "H", 0, "X"),
       R"(   "cliente":"1",    "nomecliente":"N",    "usuario":"U",    "maquina":"M",    )"
       R"("versao":"V",    "hd":"H",    "vencimento_certificado":"null",    "modulo":"X" }})"},
      {"gravaChamado",
       monitor::MontaGravaChamado(kChave, 42, "MONITOR NOTA", "0.1.0.0",
                                  "NOTA(S)EM CONTINGENCIA OU ERRO", "2 notas\r\nem\tcontingência",
                                  "NOTA CONTINGENCIA", 0, ""),
       R"(   "cliente":"42",    "usuario":"MONITOR NOTA",    "versao":"0.1.0.0",    )"
       R"("titulo":"NOTA(S)EM CONTINGENCIA OU ERRO",    "descricao":"2 notas\r\nem\tcontingência",    )"
       R"("modulo":"NOTA CONTINGENCIA",    "urgencia":"0",    "email":"" }})"},
      {"EnviaXmlNota2", monitor::MontaEnviaXmlNota2(kChave, R"([{"codigo":1,"xml":"PD94"}])"),
       R"(   "notas": [{"codigo":1,"xml":"PD94"}] }})"},
      {"EnviaTagContador", monitor::MontaEnviaTagContador(kChave, "[]"), R"(   "tags": [] }})"},
      {"gravaDadosNota",
       monitor::MontaGravaDadosNota(kChave, 42, 3, 5, 1, EncodeDate(2025, 12, 1),
                                    EncodeDate(2024, 6, 30), "12345678000195", "1",
                                    "Padaria \"Pão\""),
       R"(   "cliente":"42",    "cnpj":"12345678000195",    "empresa":"1",    )"
       R"("razao":"Padaria \"Pão\"",    "nfe_aberta":"3",    "nfce_aberta":"5",    )"
       R"("nfce_contingencia":"1",    "vencimento_certificado":"2025-12-01",    )"
       R"("data_ultima_nota":"2024-06-30" }})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.operacao);
    EXPECT_EQ(c.montado, kEnvelope + c.esperado);
  }
}

}  // namespace
