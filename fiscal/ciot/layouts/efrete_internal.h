// The eFrete body writer shared by the frame (ciot_w_efrete.cpp) and the four requests that
// carry trips and payments (ciot_w_efrete_operacao.cpp). Not for use outside fiscal/ciot.
#pragma once

#include <string>

#include "fiscal/ciot/model/ciot.h"
#include "fiscal/core/gerador.h"

namespace ciot::efrete {

constexpr int R = 1;  // always written
constexpr int O = 0;  // left out when empty or zero
constexpr int kSemLimite = 1 << 20;

class TEscrita {
public:
  TEscrita(dfe::TGerador& g, TCIOT& ciot, int ambiente) : g_(g), ciot_(ciot), ambiente_(ambiente) {}

  dfe::TGerador& G() { return g_; }
  TCIOT& CIOT() { return ciot_; }
  int Ambiente() const { return ambiente_; }

  void Campo(const char* prefixo, dfe::TRUViTipoCampo tipo, const char* id, const char* tag,
             int min, int max, int ocorrencia, const dfe::TValorCampo& valor,
             const char* descricao = "");
  // A Boolean as the text "true" or "false" (sizes 1-1, as the layout gives them).
  void Logico(const char* prefixo, const char* id, const char* tag, bool valor);
  void Abrir(const char* prefixo, const char* tag, const char* id = "");
  void Fechar(const char* prefixo, const char* tag);

  void Identificacao(const char* prefixo, int versao, const char* idToken = "AP03");
  void Endereco(const TEndereco& e);      // the registrations' Endereco group
  void Telefones(const TTelefones& t);    // the registrations' Telefones group

  // Part of the four requests with trips and payments.
  void AdicionarOperacao();
  void AdicionarViagem();
  void AdicionarPagamento();
  void EncerrarOperacao();

private:
  dfe::TGerador& g_;
  TCIOT& ciot_;
  int ambiente_;
};

}  // namespace ciot::efrete
