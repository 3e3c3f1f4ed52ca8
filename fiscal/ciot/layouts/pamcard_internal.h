// The Pamcard pair writer shared by the layout's frame and short operations
// (ciot_w_pamcard.cpp) and the freight contract (ciot_w_pamcard_contrato.cpp). Not for use
// outside fiscal/ciot.
#pragma once

#include <string>

#include "fiscal/ciot/layouts/ciot_w.h"
#include "fiscal/ciot/model/ciot.h"

namespace ciot {

// Occurrence rules of a pair: always (alerted when empty), if set, always without alert.
constexpr int kSempre = 1;
constexpr int kSeHouver = 0;
constexpr int kSempreSemAlerta = 2;

// The route description of InsertRoute (keyed by the client's id), Router (by the operator's
// id) and the freight contract (by the operator's id, without the place names).
enum class TFormaRota { IncluirRota, Roteirizar, Contrato };

class TPamcardEscrita {
public:
  TPamcardEscrita(TCIOTW_Pamcard& layout, TCIOT& ciot) : w_(layout), g_(layout.Gerador()), ciot_(ciot) {}

  TCIOT& CIOT() { return ciot_; }
  // One fields group holding key and value, unless the value is empty and the rule is
  // "if set". Integers are converted as 64-bit (a text that is no integer counts as 0).
  void Par(const std::string& chave, dfe::TRUViTipoCampo tipo, int min, int max, int ocorrencia,
           const dfe::TValorCampo& valor);
  void Texto(const std::string& chave, int min, int max, int ocorrencia, const std::string& v) {
    Par(chave, dfe::tcStr, min, max, ocorrencia, v);
  }
  void Inteiro(const std::string& chave, int min, int max, int ocorrencia, int64_t v) {
    Par(chave, dfe::tcInt, min, max, ocorrencia, v);
  }
  // A long number kept as its text (a 12-digit code, a CNPJ, an 18-digit id), filled with
  // zeros to the minimum: never narrowed to a 32-bit integer, nor turned into another number
  // when it holds other characters (the operator then refuses it with its own message).
  void NumeroLongo(const std::string& chave, int min, int max, int ocorrencia, const std::string& v);
  void Decimal(const std::string& chave, dfe::TRUViTipoCampo tipo, int min, int max,
               int ocorrencia, double v) {
    Par(chave, tipo, min, max, ocorrencia, v);
  }
  void Data(const std::string& chave, int min, int max, int ocorrencia, rtl::TDateTime v);
  void SN(const std::string& chave, int ocorrencia, bool v) {
    Texto(chave, 1, 1, ocorrencia, v ? "S" : "N");
  }

  void Contexto(const char* nome);
  // MatrizCNPJ and FilialCNPJ; the unit's type pair is integer 1-1 without alert, or 1-2
  // always.
  void Contratante(const TObjectBase& base, bool tipoSemAlerta);
  void Referencia(const std::string& idIntegradora, const std::string& idCliente,
                  const std::string& ciot);
  void Rota(const TRota& r, TFormaRota forma);

  void ContratoFrete();  // InsertFreightContract

  int& IndiceFavorecido() { return w_.indiceFavorecido_; }
  int& IndicePessoaFiscal() { return w_.indicePessoaFiscal_; }

private:
  void Favorecido(const TPessoa& p, int tipo);
  void PessoaFiscal(int documento, const TPessoa& p, int tipo);

  TCIOTW_Pamcard& w_;
  dfe::TGerador& g_;
  TCIOT& ciot_;
};

// "%d" of a key replaced by n (the first occurrence only).
std::string ChaveN(const std::string& chave, int n);
// Letters and digits of a text, upper-cased.
std::string LetrasDigitos(const std::string& s);

}  // namespace ciot
