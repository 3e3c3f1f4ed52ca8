// BicBanco (320) titles collected through Bradesco (237): the own number of carteira,
// modalidade, issuer code and 6 digits with Bradesco's digit, the barcode under 237, and a CNAB
// 400 remittance of two detail records per title under 320. Returns are read by the base's CNAB
// 400 reader with Bradesco's occurrence and reason texts.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBic : public TRUViBancoClass {
public:
  explicit TRUViBancoBic(TRUViBanco& owner);

  // Weights 2 to 7 over carteira, modalidade's 2nd and 3rd characters, issuer code and own
  // number: "P" for a remainder of 1, "0" for 0.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // The remittance's digit: weights 2 to 9 over the whole modalidade and the own number; "1" for
  // a remainder of 0 or 10, "0" for 1, else 11 − remainder.
  std::string CalcularDigitoVerificadorArquivo(TRUViTitulo& titulo);
  // "09/19123000010-P".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" Conta "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // Agency (4), carteira, modalidade (2), issuer code, own number, the account's last 7 and "0";
  // a field of other than 25 digits is refused by the barcode.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;

  // The code's description; an enumerator without a row is written "01" and described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Detail records 1 and 2. A transmission code of more than 10 digits, a carteira without a
  // one-character code (only 09 has one, "4"), a species that is not two characters, a movement
  // without a code, protest days that do not fit raise ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
