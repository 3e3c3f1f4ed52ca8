// Caixa Econômica Federal (104) under its older SICOB rules: the own number with its SICOB
// prefix and module-11 digit, the two issuer-code digits, the barcode of the 10- and
// 15-character own numbers, CNAB 240 (one batch, segments P, Q and R per title) and CNAB 400
// remittances, and the reading of both returns. The factory makes it for cobCaixaSicob only:
// a return of bank 104 selects the other Caixa layout.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViCaixaEconomicaSICOB : public TRUViBancoClass {
public:
  explicit TRUViCaixaEconomicaSICOB(TRUViBanco& owner);

  // "Preferencialmente nas Casas Lotéricas até o valor limite".
  std::string GetLocalPagamento() override;
  // The agency digit is not required.
  void EhObrigatorioAgenciaDV() override;
  // 15 for carteira "SR" of an electronic portfolio (Cedente.TipoCarteira tctEletronica) whose
  // convênio begins with 870, the only own number the barcode holds in 15 characters; else 10.
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero = "",
                                   const std::string& convenio = "") override;
  // The own number with its SICOB prefix: "8" and 14 digits (the 15-character form), "82" and 8
  // (carteira "SR"), the number alone in 10 (carteira "CS") or "9" and 9 (any other carteira).
  // A number whose significant digits do not fit after its prefix raises ERUViBoleto.
  std::string FormatarNossoNumero(TRUViTitulo& titulo);
  // Module 11, weights 9 down to 2 from the right, over the prefixed own number; the remainder
  // is the digit, "0" for 10.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Module 11, weights 2 to 9, of the last 4 agency digits and the last 11 of the issuer code
  // (`comAgencia`) or of the code's last 8: 11 − remainder, 0 for a remainder of 0 or 1.
  std::string CalcularDVCedente(TRUViTitulo& titulo, bool comAgencia);
  // The same over the agency digits and the code's last 8 zero-filled to 8 (`conta8`) or 12.
  std::string CalcularDVAgenciaConta(bool conta8);
  // "CS" 11, "CR" 12, "SR" 14, "DE" 41, any other 11.
  int DefineCodigoCarteira(const std::string& carteira);
  // Free field: issuer code (its last 5), agency (4), "87" and the own number's last 14 for the
  // 15-character form; else own number (10), agency (4) and issuer code (11).
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // FormatarNossoNumero "-" digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency (4) "." the 3 characters before the code's last 8 "." its last 8 "-" the issuer
  // digit with the agency: "1234.870.00001234-0".
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  // Code tables of the layout in force.
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Segments P, Q and R, numbered 3i + 1 to 3i + 3 for the title at position i. A bank-pre-emitted
  // boleto, an own number and digit of more than 11 characters, and a protest or write-off whose
  // days do not fit their field raise ERUViBoleto.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Sets Instrucao1 to "07" unless the title has a protest date after its due date. The fine is
  // written in cents; an own number of 15 characters and a protest of more than 99 days raise
  // ERUViBoleto.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The issuer's agency, account and document must be the file's unless LeCedenteRetorno.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // The issuer takes the header's name, agency, account and code whatever LeCedenteRetorno says.
  // A motive that is not a number is kept and described empty.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  // The CNAB 240 code of the species (compared exactly), "99" for one without a row.
  static std::string CodigoEspecie240(const std::string& especie);
};

}  // namespace boleto
