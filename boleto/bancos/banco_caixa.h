// Caixa Econômica Federal (104): own number of modality code and 15 digits with its check
// digit, issuer code of 6 digits and check digit (7 digits from layout 107/67), the free
// field, and the occurrence, movement, motive and channel tables of CNAB 240 and 400.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViCaixaEconomica : public TRUViBancoClass {
public:
  explicit TRUViCaixaEconomica(TRUViBanco& owner);

  std::string GetLocalPagamento() override;
  // "A" for atSim, "N" otherwise.
  std::string DefineAceiteSN(TRUViTitulo& titulo) override;
  // Caixa needs no agency check digit.
  void EhObrigatorioAgenciaDV() override {}
  // The check digit of the 17-digit composed own number.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Composed own number, "-", check digit: "14000000000000123-1".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Last four characters of the agency, "/", the issuer code as stored, "-", its digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The check digit of the padded issuer code.
  std::string CalcularDVCedente(TRUViTitulo& titulo);
  // The liquidation channel ("Casa Lotérica"...); "" for an unknown code.
  std::string CodigoLiquidacao_Descricao(int codigo);
  // 11, 14, 21 or 24 from "RG"/"SR" and who emits; another carteira raises rtl::Exception
  // "Carteira Inválida." CR LF "Utilize "RG" ou "SR"".
  int CarteiraToCodigoModalidade(const std::string& carteira, const TRUViTitulo& titulo) const;
  // "RG" for 11 and 14, "SR" for 21 and 24; any other code raises rtl::Exception.
  static std::string CodigoModalidadeToCarteira(int codigo);

private:
  std::string MontarModalidade(TRUViTitulo& titulo);
  std::string MontarNossoNumeroCompleto(TRUViTitulo& titulo);
  std::string DefineCodigoCedente();
  std::string DigitoCaixa(const std::string& digitos);
};

}  // namespace boleto
