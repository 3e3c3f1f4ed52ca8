// How an NFS-e send ends, by what its exchange left: one row per kind of answer the national
// environment and the ABRASF municipalities give, and the component's own failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emission/acoes_nfse.h"

namespace {

using emission::TEnvioNFSe;

struct TCasoEnvioNFSe {
  const char* nome;
  bool gravada;
  int retCod;
  bool notaDevolvida;
  const char* mensagem;
  std::vector<std::string> codigos;
  TEnvioNFSe esperado;
};

const TCasoEnvioNFSe kCasosEnvioNFSe[] = {
    // Nothing went out: an unknown send method, a message refused before the hook, the
    // write-ahead refused by the database (the pipeline's X999 around it).
    {"sem escrita antecipada", false, -1, false, "", {"X999"}, TEnvioNFSe::NaoEnviada},
    {"metodo desconhecido", false, 0, false, "", {}, TEnvioNFSe::NaoEnviada},
    {"nota devolvida", true, 1, true, "Sucesso       : True", {}, TEnvioNFSe::Emitida},
    // An asynchronous lot answers its protocol only: the note is not issued yet.
    {"lote com protocolo", true, 1, false, "Numero do Prot: 123", {}, TEnvioNFSe::Recebida},
    {"lote aguardando", true, -1, false, "Lote aguardando processamento", {"E4"},
     TEnvioNFSe::Recebida},
    {"tempo esgotado", true, -1, false, "Erro Interno: 12002 - TimeOut de Requisição",
     {"X999"}, TEnvioNFSe::SemResposta},
    {"Time out", true, -1, false, "Time out", {"E1"}, TEnvioNFSe::SemResposta},
    {"conexao derrubada", true, -1, false, "Erro de Conexão", {"X999"}, TEnvioNFSe::SemResposta},
    {"resposta ilegivel", true, -1, false, "", {"X999"}, TEnvioNFSe::SemResposta},
    {"falha sem lista", true, -1, false, "", {}, TEnvioNFSe::SemResposta},
    // An HTML page of a proxy, wrapped by the national client.
    {"resposta que nao e JSON", true, -1, false, "", {"E9999"}, TEnvioNFSe::SemResposta},
    // The municipality's refusal of the lot number comes with the reader's own note that
    // the list of notes is missing: the refusal decides.
    {"lote ja processado", true, -1, false, "Código  : E233", {"E233", "X202"},
     TEnvioNFSe::LoteRepetido},
    {"lote ja processado por texto", true, -1, false, "Lote já processado", {"L5"},
     TEnvioNFSe::LoteRepetido},
    {"DPS recebida antes", true, -1, false, "", {"E0014"}, TEnvioNFSe::Duplicidade},
    {"RPS ja informado", true, -1, false, "", {"E10", "X202"}, TEnvioNFSe::Duplicidade},
    {"recusada", true, -1, false, "", {"E0312"}, TEnvioNFSe::Recusada},
    {"recusada pelo municipio", true, -1, false, "", {"E160", "X202"}, TEnvioNFSe::Recusada},
};

TEST(ClassificaEnvioNFSe, CadaRespostaTemSeuFim) {
  for (const TCasoEnvioNFSe& c : kCasosEnvioNFSe) {
    SCOPED_TRACE(c.nome);
    emission::TFatosEnvioNFSe f;
    f.gravada = c.gravada;
    f.retCod = c.retCod;
    f.notaDevolvida = c.notaDevolvida;
    f.mensagem = c.mensagem;
    f.codigos = c.codigos;
    EXPECT_EQ(emission::ClassificaEnvioNFSe(f), c.esperado);
  }
}

}  // namespace
