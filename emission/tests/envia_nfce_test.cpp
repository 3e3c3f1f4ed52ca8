#include "emission/envia_nfce.h"
#include "emission/envia_nfce_internal.h"
#include "emission/enviar_dfe.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/datetime.h"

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

namespace {

using emission::nfce::TRespostaLote;
using emission::nfce::TTipoEnvio;

// Each row: what a lot's answer says, and how the send must take it.
TEST(ClassificaEnvio, TabelaDeRespostas) {
  struct Caso {
    const char* nome;
    TRespostaLote resposta;
    TTipoEnvio esperado;
  };
  const Caso kCasos[] = {
      {"autorizada", {true, true, false, true, 100}, TTipoEnvio::Autorizada},
      // A protocol of use that could not be attached is settled by the protocol query.
      {"100 sem protocolo anexado", {true, false, false, true, 100}, TTipoEnvio::Duplicidade},
      {"150 fora de prazo", {false, false, false, true, 150}, TTipoEnvio::Duplicidade},
      {"duplicidade", {false, false, false, true, 204}, TTipoEnvio::Duplicidade},
      {"outra chave", {false, false, false, true, 539}, TTipoEnvio::DuplicidadeChave},
      {"denegada 302", {true, false, false, true, 302}, TTipoEnvio::Denegada},
      {"denegada 919", {true, false, false, true, 919}, TTipoEnvio::Denegada},
      {"denegada 303", {true, false, false, true, 303}, TTipoEnvio::Denegada},
      {"lote recebido", {true, false, false, true, 103}, TTipoEnvio::EmProcessamento},
      {"lote em processamento", {true, false, false, true, 105}, TTipoEnvio::EmProcessamento},
      {"rejeição", {false, false, false, true, 778}, TTipoEnvio::Rejeitada},
      {"assinatura", {false, false, false, true, 297}, TTipoEnvio::Rejeitada},
      // Nothing usable: the transport failed, or a reply came that could not be read.
      {"falha de transporte", {false, false, true, false, 0}, TTipoEnvio::SemResposta},
      {"tempo esgotado", {false, false, true, false, 0, true}, TTipoEnvio::TempoEsgotado},
      {"tempo esgotado com resposta parcial", {false, false, true, true, 0, true},
       TTipoEnvio::SemResposta},
      {"resposta ilegível", {false, false, false, true, 0}, TTipoEnvio::SemResposta},
      {"recusada antes do envio", {false, false, false, false, 0}, TTipoEnvio::Falha},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(emission::nfce::ClassificaEnvio(c.resposta), c.esperado);
  }
}

TEST(TituloSemResposta, LoteEmProcessamentoOuContingencia) {
  emission::RespostaEnvioDFe r;
  emission::nfce::TituloSemResposta("<retEnviNFe><cStat>105</cStat><xMotivo>Lote em", r);
  EXPECT_EQ(r.retCod, emission::kRetLoteEmProcessamento);
  EXPECT_EQ(r.retTitulo, "(LOTE EM PROCESSAMENTO) Nota Fiscal enviada e não foi processada!");
  emission::nfce::TituloSemResposta("", r);
  EXPECT_EQ(r.retCod, emission::kRetFalha);
  EXPECT_EQ(r.retTitulo, "(FALHA AO ENVIAR NOTA) A nota será emitida em CONTINGÊNCIA!");
}

// Two sends of one day never share a lot number (the exchange files are named by it); the
// number fits the 15 digits of the lot's field.
TEST(NumeroLote, HoraDoDiaEOCodigoDaLinha) {
  const rtl::TDateTime manha = rtl::EncodeDateTime(2026, 12, 16, 9, 5, 7, 0);
  const rtl::TDateTime noite = rtl::EncodeDateTime(2026, 12, 16, 23, 59, 59, 0);
  EXPECT_EQ(emission::nfce::NumeroLote(100, manha), 90507000000100LL);
  EXPECT_NE(emission::nfce::NumeroLote(100, manha), emission::nfce::NumeroLote(101, manha));
  EXPECT_NE(emission::nfce::NumeroLote(100, manha),
            emission::nfce::NumeroLote(100, manha + 1.0 / 86400));
  EXPECT_LE(std::to_string(emission::nfce::NumeroLote(2147483647, noite)).size(), 15u);
}

}  // namespace
