// TTerminalTefRoteiro: a card terminal that plays a script instead of talking to a manager.
// The test sets the answer (and the answer list), the steps EfetuaPagamento plays through
// the events before it returns, and reads back what the window asked of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/tef/terminal_tef.h"

namespace tef {

class TTerminalTefRoteiro : public ITerminalTef {
public:
  // Played in order inside EfetuaPagamento, each with this terminal (to raise its events).
  std::vector<std::function<void(TTerminalTefRoteiro&)>> roteiro;
  bool aceita = true;         // EfetuaPagamento's result
  std::string falhaAoPagar;   // not empty: EfetuaPagamento raises rtl::Exception with it
  TResposta resposta;         // the last answer after the payment
  std::vector<TResposta> lista;  // the answers Procura looks in

  // What the window did, in order: "Configura", "Inicializa", "LimpaRespostas",
  // "EfetuaPagamento", "Desinicializa", "FinalizaTransacao".
  std::vector<std::string> chamadas;
  std::vector<std::string> pinpad;
  TConfiguracao configuracao;
  TPagamento pagamento;
  std::vector<TStatusTransacao> finalizadas;

  void Configura(const TConfiguracao& c) override;
  bool Inicializado() const override { return inicializado_; }
  void Inicializa() override;
  void Desinicializa() override;
  void MensagemPinPad(const std::string& texto) override { pinpad.push_back(texto); }
  void LimpaRespostas() override { chamadas.push_back("LimpaRespostas"); }
  bool EfetuaPagamento(const TPagamento& p) override;
  const TResposta& UltimaResposta() const override { return resposta; }
  const TResposta* Procura(const std::string& rede, const std::string& nsu) const override;
  void FinalizaTransacao(TStatusTransacao status) override;

private:
  bool inicializado_ = false;
};

}  // namespace tef
