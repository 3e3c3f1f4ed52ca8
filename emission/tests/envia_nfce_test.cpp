#include "emission/envia_nfce.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ClassificaRetornoContingencia, PrimeiraFalhaDeTransporteNomeada) {
  struct Caso {
    const char* mensagem;
    const char* esperado;
  };
  const Caso kCasos[] = {
      {"Erro Interno: 12002\nErro HTTP: 0\nErro: 12002 - TimeOut de Requisição",
       "Erro Interno: 12002\nErro HTTP: 0\nErro: 12002 - TimeOut de Requisição\rERRO POR TIMEOUT"},
      {"Erro: 12029 - Conexão com o Servidor falhou",
       "Erro: 12029 - Conexão com o Servidor falhou\rERRO POR LIMITE DE TEMPO DE conexão"},
      {"erro http: 503", "erro http: 503\rERRO HTTP GENÉRICO"},
      // The first of the table wins, not the first in the text.
      {"Erro HTTP: 0 / Erro: 12007 - O nome do servidor não pode ser resolvido",
       "Erro HTTP: 0 / Erro: 12007 - O nome do servidor não pode ser resolvido\rERRO POR conexão"},
      {"erro nao catalogado", "erro nao catalogado\rERRO DE TRATAMENTO DO WEBSERVICE"},
      // A code without its " - " is not the transport's text.
      {"778 - Rejeição: Informado NCM inexistente 12002",
       "778 - Rejeição: Informado NCM inexistente 12002"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.mensagem);
    EXPECT_EQ(emission::ClassificaRetornoContingencia(c.mensagem), c.esperado);
  }
}

}  // namespace
