// Banco do Brasil (001): what the layouts built on it take from it so far, the own number whose
// size and shape follow the convênio's length and the carteira, and its module-11 digit. The
// bank's barcode, issuer field, code tables, CNAB records and return readers come with the
// bank's own layout: until then they raise ERUViBoleto "... não disponível". The factory does not
// make it for cobBancoDoBrasil.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBrasil : public TRUViBancoClass {
public:
  explicit TRUViBancoBrasil(TRUViBanco& owner);

  // From the issuer's convênio (trimmed, n characters): 17 for an own number of 11 or more
  // characters with n 6 and carteira "16" or "18", or n 7 and carteira "17" or "18"; else 7 for
  // n up to 4, 5 for n 5, 5 for n 6 with carteira "12", "15", "17" or "18", 11 for n 6, else 10.
  // An empty convênio or carteira raises rtl::Exception naming the bank.
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero = "",
                                   const std::string& convenio = "") override;
  // The own number with its convênio: the number alone in 17 (carteira "16" or "18", n 6, size
  // 17); convênio in 4 and number in 7 (n up to 4); convênio in 6 and number in 5 (n 5 or 6);
  // convênio and the number's last 10 (n 7); the number as it stands for any other n.
  std::string FormatarNossoNumero(TRUViTitulo& titulo);
  // Module 11, weights 9 down to 2 from the right, over FormatarNossoNumero: the remainder, "X"
  // for 10.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // FormatarNossoNumero "-" digit; alone for a convênio of 7, or of 6 with an own number of 17.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;

  // Not built yet (ERUViBoleto "... não disponível").
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;

protected:
  TRUViBancoBrasil(TRUViBanco& owner, const TDadosBanco& dados);
  // The convênio's trimmed length, and whether the own number takes the 17-digit form.
  int TamanhoConvenio() const;
  bool NossoNumero17(TRUViTitulo& titulo);
  [[noreturn]] void OperacaoNaoDisponivel(const char* operacao) const;
};

}  // namespace boleto
