// Banco Safra (422): own number of 9 digits, the free field with agency, account and own
// number, and the occurrence, movement and rejection tables (one form for both layouts).
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoSafra : public TRUViBancoClass {
public:
  explicit TRUViBancoSafra(TRUViBanco& owner);

  // Module 11 (weights 2 to 9) of the own number: remainder 0 gives "1", 1 gives "0".
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The own number of 9 digits, without a check digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency (5), " / ", account (8) and its digit (1).
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

private:
  std::string Agencia();
  std::string Conta();
  std::string ContaDigito();
  std::string NossoNumero(TRUViTitulo& titulo);
};

}  // namespace boleto
