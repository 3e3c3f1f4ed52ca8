// Bradesco (237): what the layouts built on it take from it: its bank data, own-number digit,
// barcode free field, remittance own number, printed fields and CNAB 400 return reader. Its
// own CNAB records are not built (they raise ERUViBoleto naming the missing Bradesco layout)
// and its reason texts are empty, so cobBradesco stays out of the factory.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBradesco : public TRUViBancoClass {
public:
  explicit TRUViBancoBradesco(TRUViBanco& owner);

  // Module 11 over the carteira and the own number, weights 2 to 7 from the right: "P" for a
  // remainder of 1, "0" for 0, else 11 − remainder.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira, own number, account (7) and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // When the bank emits, the title's own number and digit, or zeros and "0" without one;
  // otherwise the own number and its digit ("0" without one).
  void MontarNossoNumeroRemessa(TRUViTitulo& titulo, std::string& nossoNumero, std::string& digito) override;
  // "09/00000001234-6".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // "1234-5/0012345-6".
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The base reader, the own number one digit longer with LerNossoNumeroCompleto.
  void LerRetorno400(const TLinhasRetorno& retorno) override;

  // Bradesco's bank data, for the layouts that start from it.
  static const TDadosBanco& Dados();

protected:
  TRUViBancoBradesco(TRUViBanco& owner, const TDadosBanco& dados);
  // The dynamic PIX of a type-4 line (URL 29-105, TXID 106-140) into the title before it.
  void LerRetorno400Transacao4(std::string_view linha, TRUViTitulo* titulo) override;
};

}  // namespace boleto
