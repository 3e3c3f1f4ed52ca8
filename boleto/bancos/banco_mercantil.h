// Banco Mercantil (389): a 15-character block of agency, modality, carteira, own number and
// its module-11 digit feeds the barcode and the printed own number; the CNAB 400 remittance
// records and the bank's occurrence tables. Returns are read by the base readers.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoMercantil : public TRUViBancoClass {
public:
  explicit TRUViBancoMercantil(TRUViBanco& owner);

  // Module 11 (weights 2 to 9) over agency, modality, carteira and own number.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), modality (2, "22" unless Cedente.Modalidade has two characters), carteira
  // (2), own number (6) and the digit.
  std::string MontarNossoNumeroComDigito(TRUViTitulo& titulo);
  // The block, the issuer code (9) and "0" with a discount, "2" without.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Characters 5 to 15 of the block.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" CodigoCedente.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // "NN-" and the text of the type's code; "00-" for a type without one.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Only registrations have no code of their own; another occurrence without one raises
  // ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  std::string Modalidade() const;
};

}  // namespace boleto
