#include "platform/tef/terminal_tef_roteiro.h"

#include "platform/rtl/exceptions.h"

namespace tef {

void TTerminalTefRoteiro::Configura(const TConfiguracao& c) {
  chamadas.push_back("Configura");
  configuracao = c;
}

void TTerminalTefRoteiro::Inicializa() {
  chamadas.push_back("Inicializa");
  inicializado_ = true;
}

void TTerminalTefRoteiro::Desinicializa() {
  chamadas.push_back("Desinicializa");
  inicializado_ = false;
}

bool TTerminalTefRoteiro::EfetuaPagamento(const TPagamento& p) {
  chamadas.push_back("EfetuaPagamento");
  pagamento = p;
  for (auto& passo : roteiro) passo(*this);
  if (!falhaAoPagar.empty()) throw rtl::Exception(falhaAoPagar);
  if (eventos.QuandoFinalizarOperacao) eventos.QuandoFinalizarOperacao(resposta);
  return aceita;
}

const TResposta* TTerminalTefRoteiro::Procura(const std::string& rede, const std::string& nsu) const {
  for (const TResposta& r : lista)
    if (r.rede == rede && r.nsu == nsu) return &r;
  return nullptr;
}

void TTerminalTefRoteiro::FinalizaTransacao(TStatusTransacao status) {
  chamadas.push_back("FinalizaTransacao");
  finalizadas.push_back(status);
}

}  // namespace tef
