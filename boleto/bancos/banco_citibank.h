// Citibank (745): its own number with the module-11 digit, barcode and printed fields, its CNAB
// 240 remittance (headers, segments P and Q, trailers) and CNAB 400 remittance (header, records 1,
// 2 and 7), and its return codes for the base's readers.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoCitiBank : public TRUViBancoClass {
public:
  explicit TRUViBancoCitiBank(TRUViBanco& owner);

  // The agency and account digits may be empty here.
  void EhObrigatorioAgenciaDV() override {}
  void EhObrigatorioContaDV() override {}
  // Module 11, weights 2 to 9 from the right, over the 11-digit own number; "0" for a remainder
  // of 0 or 1.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // "3", carteira (3), digits 2 to 10 of the account and its digit, own number and digit.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "00000000001-9".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // The agency's last 5 "-" digit "/" account "-" digit, each digit only when there is one.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  // Record 2 of message lines 2 to 5, upper-cased without accents (the title keeps its own), or
  // empty with fewer than two lines.
  std::string MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) override;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Records 1, 2 and 7. The CNAB 400 record has no movement code but registration: any other
  // occurrence is refused naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The base reader, with the own number and its digit as one 12-digit value when
  // LerNossoNumeroCompleto is set.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

protected:
  // The PIX location and transaction id of a type-4 line into the title before it.
  void LerRetorno400Transacao4(std::string_view linha, TRUViTitulo* titulo) override;

private:
  double fValorTotalDocs = 0;
};

// The CNAB 400 message (type 2) and guarantor (type 7) records, which Bocom BBM writes alike.
const TRegistroCnab& RegistroMensagem400CitiBank();
const TRegistroCnab& RegistroAvalista400CitiBank();

}  // namespace boleto
