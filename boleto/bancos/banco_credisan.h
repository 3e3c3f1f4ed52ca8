// Credisan (089): an own-number digit that is the remainder itself ("X" for 10), a free field of
// carteira, agency, modality, account, own number and instalment, and CNAB 400 files only, whose
// interest and fine are monthly percentages with four implied decimals.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoCredisan : public TRUViBancoClass {
public:
  explicit TRUViBancoCredisan(TRUViBanco& owner);

  // Module 11 over the own number, weights 9 down to 2 from the right: the remainder, "X" for 10.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Carteira (1), agency (4), modality (2), account (7), own number (8), instalment (3); a value
  // with more digits than its place is left whole, so the barcode refuses it.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The carteira in two digits.
  std::string MontarCampoCarteira(TRUViTitulo& titulo) override;
  // "01 / 0000123-4".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // "1234-5/678-9".
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  // The account (9), its digit and the day, ".REM"; when taken, a sequence 01 to 99 before ".REM".
  // Every name taken raises ERUViBoleto rather than overwrite a file.
  std::string CalcularNomeArquivoRemessa() override;
  // CNAB 240 raises "Não permitido para o layout deste banco.".
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Interest other than monthly, a fine other than a percentage, and days of more than two digits
  // refuse the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // The header's account has eight digits and the issuer's seven: the zeros beyond seven are
  // not part of it.
  void ValidarDadosRetorno(const std::string& agencia, const std::string& conta, bool validaCodCedente = false,
                           const std::string& cnpjcpf = "") override;
  // Reads the own number in 11 digits (10 with LerNossoNumeroCompleto); the layout's size is
  // back to 7 afterwards, also when the reading fails.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
