#include "app/ws_n8n.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Written by hand from the element layout: three blanks after "{", five after each ",".
TEST(MensagemWhatsapp, LayoutDoElemento) {
  const monitor::TMensagemWhatsapp m{.tipo = "NOTA",
                                     .data = rtl::EncodeDate(2024, 5, 17),
                                     .hora = "14:05:09",
                                     .cnpj = "12345678000195",
                                     .instancia = "loja-1",
                                     .fone_empresa = "(41) 3333-4444",
                                     .fone = "5541999998888",
                                     .titulo = "NOTA FISCAL EMITIDA",
                                     .mensagem = "Olá Maria,\r\nsua nota:\t123\nfim\r",
                                     .responsavel = "Padaria \"Pão\"",
                                     .status = "A",
                                     .nome = "Maria \\ Silva"};
  EXPECT_EQ(
      monitor::MontaMensagemWhatsapp(m),
      R"({   "tipo": "NOTA",     "data": "2024-05-17",     "hora": "14:05:09",     )"
      R"("cnpj": "12345678000195",     "instancia": "loja-1",     )"
      R"("fone_empresa": "(41) 3333-4444",     "fone": "5541999998888",     )"
      R"("titulo": "NOTA FISCAL EMITIDA",     "mensagem": "Olá Maria,sua nota:\t123\nfim\r",     )"
      R"("responsavel": "Padaria \"Pão\"",     "status": "A",     "nome":"Maria \\ Silva" })");
}

TEST(RelatorioErroNota, LayoutDoObjeto) {
  EXPECT_EQ(monitor::MontaRelatorioErroNota("12345678000195", "ANA", "NFCE", "778",
                                            "Rejeição: \"IE\"\r\n\tinválida"),
            R"({"cnpj": "12345678000195","usuario_sistema": "ANA","tipo": "NFCE",)"
            R"("codigo_erro": "778","mensagem_erro": "Rejeição: \"IE\"\r\n\tinválida"})");
}

}  // namespace
