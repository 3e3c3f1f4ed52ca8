// Banco do Brasil (001) titles collected through SICOOB (756): the own number of convênio (10)
// and number (7) with its module-11 digit, the barcode and printed fields, a CNAB 240
// remittance of the correspondent's shape (batch header, segments P and Q, batch trailer) and
// its return, and the code tables. No CNAB 400 records of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBrasilSICOOB : public TRUViBancoClass {
public:
  explicit TRUViBancoBrasilSICOOB(TRUViBanco& owner);

  // Convênio zero-filled to 10 and the own number as stored (7 digits): 17 characters.
  std::string MontarNossoNumeroConvenio(TRUViTitulo& titulo);
  // Module 11, weights 9 down to 2 from the right, over those 17: the remainder, "0" for 10.
  // None of the printed fields, barcode or records carry it.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // The 17 characters alone.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // "000000", the 17 characters and the carteira (2).
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" the account as a number in 8 "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The code's description; an enumerator without a row of its own is described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The batch header alone, under the correspondent's number.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Segments P and Q, numbered 2i + 1 and 2i + 2 for the title at position i. The species is
  // replaced on the title by the bank's code; one that is not two characters, and a protest whose
  // days do not fit, raise ERUViBoleto.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  // 2 × (entries) records and the sum of every title's value.
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  // A file of the correspondent (756) whose issuer document is the issuer's unless
  // LeCedenteRetorno; the issuer takes the file's name and document. One title per segment T,
  // own numbers read in 20 digits; each U fills the title of the T before it.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // Its files have no file header nor trailer: they end with the batch trailer (record type 5).
  bool EhTrailerRetorno(std::string_view linha) const override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
