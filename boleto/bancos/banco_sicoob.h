// Sicoob (756): own number of 7 digits (8 with the long form, layout 810; 9 in carteira 9)
// whose check digit weighs agency, issuer code and own number with 3, 1, 9, 7, the free
// field by carteira, and the occurrence, movement and motive tables (one form for both
// layouts).
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoSicoob : public TRUViBancoClass {
public:
  explicit TRUViBancoSicoob(TRUViBanco& owner);

  // One digit; empty with layout 810. A non-digit in agency, issuer code or own number
  // raises rtl::EConvertError.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // 7 for carteiras 1 to 5 (8 with layout 810), 9 for carteira 9, 7 otherwise; the bank's
  // own-number size follows.
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero = "",
                                   const std::string& convenio = "") override;
  // Carteira "1", "3" or "9", agency, and the tail of the carteira; another carteira raises
  // rtl::Exception "Carteira Inválida." CR LF "Utilize "1" ou "3" ou "9".".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The own number without leading zeros, zero-filled to the own-number size, "-", the
  // check digit; with layout 810 the own number as stored.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "/" the issuer code without its last character "-" that character.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;
};

}  // namespace boleto
