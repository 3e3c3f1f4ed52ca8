// Bradesco for SICOOB: titles of a SICOOB cooperative registered through Bradesco. The barcode
// and the boleto carry 237; the CNAB 400 files are exchanged under the correspondent's 756
// ("BANCOOB"). The own number is the document's year, the convênio and 6 digits, with
// Bradesco's digit over "9" and those 11.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBradescoSICOOB : public TRUViBancoClass {
public:
  explicit TRUViBancoBradescoSICOOB(TRUViBanco& owner);

  // "yy" of DataDocumento, Convenio zero-filled to 3 and the own number: 11 digits.
  std::string MontarNossoNumeroSemDigito(TRUViTitulo& titulo);
  // Weights 2 to 7 over "9" and the 11 digits: "P" for a remainder of 1, "0" for 0.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // The 11 digits and the digit, with no separator.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" Conta "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // Agency (4), carteira (2), the own number without its digit, the account's last 7 and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;

  // The code's description; an enumerator without a row is written "02" and described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The detail and, for a message of two lines or more, its message record as a line of its
  // own. A movement without a code or protest days that do not fit raise ERUViBoleto naming
  // the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A file whose header does not carry 756 is refused; the issuer takes the file's data.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
