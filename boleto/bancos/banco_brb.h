// BRB (070): the ASBACE key of agency, account, modality and own number is the barcode's free
// field and gives the printed own number; the remittance is the bank's own "DCB001" file (a
// 39-character header and 400-character details) and the return its CNAB 400 form.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBRB : public TRUViBancoClass {
public:
  explicit TRUViBancoBRB(TRUViBanco& owner);

  // "000", agency (3), account (6), its digit, modality, own number (6), "070" and the two
  // ASBACE digits. No modality raises rtl::Exception; an own number of more than 6
  // significant digits raises ERUViBoleto.
  std::string MontarChaveASBACE(TRUViTitulo& titulo);
  std::string CalculaDigitosChaveASBACE(const std::string& chaveASBACESemDigito);
  // The key.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Characters 14 to 25 of the key.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // "000-" agency "." account in groups of three digits "-" digit, "." in any locale.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  TRUViTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The instruction codes are decided first and written back to Instrucao1 and Instrucao2.
  // The bank takes registrations only; another occurrence, or days that do not fit two
  // digits, raise ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
