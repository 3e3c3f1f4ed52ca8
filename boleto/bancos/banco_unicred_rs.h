// UNICRED (091): the own number of 10 digits with its module-11 digit (weights 2 to 7) over the
// carteira's last two digits, the barcode of agency, account and own number, CNAB 240 segments
// P, Q and R (R only with a fine) and the CNAB 400 detail on the base's headers, trailers and
// readers, and the bank's code tables.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoUnicredRS : public TRUViBancoClass {
public:
  explicit TRUViBancoUnicredRS(TRUViBanco& owner);

  // The carteira's last two digits (of it zero-filled to 3) and the own number.
  std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo) override;
  // Agency (4), the last 10 of account and digit, own number (10) and its digit.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "21/0000001234-5".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The title's CodigoMoraJuros: "1" a value a day, "2" a monthly rate, "4" a daily rate, "5"
  // the others.
  std::string DefineCodigoMoraJuros(TRUViTitulo& titulo) override;
  // The title's CodigoDesconto: "0" none, "1" the others.
  std::string DefineCodigoDesconto(TRUViTitulo& titulo) override;
  // The title's CodigoMulta: "1" a fixed value, "2" a percentage, "3" none.
  std::string DefineCodigoMulta(TRUViTitulo& titulo) override;
  // The issuer code, which the CNAB 240 headers carry in place of the account.
  std::string DefineTextoReservado() override;
  // The code's description; an enumerator without a row of its own is described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;
  // A motive read as text: the number's description, empty when it is not a number.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;

  // Segments P, Q and, with a fine, R, numbered on from the batch's last segment: the trailers
  // count the segments written.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  // One detail. A title with message lines beyond the first raises ERUViBoleto: the message
  // record does not fit 400 columns with this bank's own number.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

protected:
  TRUViBancoUnicredRS(TRUViBanco& owner, const TDadosBanco& dados);
  // The FEBRABAN refusal codes the bank words its CNAB 240 returns with.
  static std::span<const int> CodigosRecusa240();
  // The carteira's last two digits.
  std::string Carteira2(TRUViTitulo& titulo) const;
  // The fine of segment R 075-089, by the fine code.
  virtual std::string ValorMulta(TRUViTitulo& titulo);
  // What segment P writes at 108 (blank here), at 127-141 and, for protest, at 221 and 222-223.
  // The protest is asked before any segment is numbered, so a refusal leaves the batch as it was.
  virtual std::string CaucionadaSegmentoP(TRUViTitulo& titulo);
  virtual std::string JurosSegmentoP(TRUViTitulo& titulo);
  virtual void ProtestoSegmentoP(TRUViTitulo& titulo, std::string& codigo, std::string& dias);
};

}  // namespace boleto
