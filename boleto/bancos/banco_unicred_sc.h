// UNICRED of Santa Catarina, whose boletos Bradesco (237) issues: Unicred's own number, codes and
// CNAB 240 segments under Bradesco's identity, Bradesco's free field and its own CNAB 400 detail on
// the base's headers, trailers and readers.
#pragma once

#include <string>

#include "boleto/bancos/banco_unicred_rs.h"

namespace boleto {

class TRUViBancoUnicredSC : public TRUViBancoUnicredRS {
public:
  explicit TRUViBancoUnicredSC(TRUViBanco& owner);

  // Agency (4), the carteira's last two digits, own number (11), the account's last 7 and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "DM" 01, "NP" 02 ... "OU" 99, compared exactly; any other especie as it is, which the record
  // takes only when it has two characters.
  std::string DefineEspecieDoc(TRUViTitulo& titulo) override;
  // Record 1 and, with two or more message lines, the base's record 2. A fine of a fixed value is
  // sent as the percentage of the title's value it is.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
