// Banrisul (041): own number of 8 digits with the two check digits of the ASBACE key, the
// free field built on that key, the issuer field of the two layout versions (below 103 and
// from 103 on), and the occurrence and motive tables.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBanrisul : public TRUViBancoClass {
public:
  explicit TRUViBanrisul(TRUViBanco& owner);

  // The agency check digit is not required.
  void EhObrigatorioAgenciaDV() override {}
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Own number (8), ".", its two ASBACE check digits: "00000001.83".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                           const std::string& codMotivo) override;

  // The two check digits of a text of digits: the module-10 digit, then the module-11
  // digit (weights 2 to 7) of the text and that digit, the first one raised by one while
  // the remainder is 1. A non-digit raises rtl::EConvertError.
  std::string CalculaDigitosChaveASBACE(const std::string& chaveASBACESemDigito);

private:
  int CalcularPrimeiroDigitoASBACE(const std::string& digitos);
  int CalcularSegundoDigitoASBACE(const std::string& digitos, int& primeiroDigito);
};

}  // namespace boleto
