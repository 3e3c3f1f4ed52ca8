// Banco do Nordeste (004): the 7-digit own number with its digit of weights 2 to 8, the
// carteira's operation type, the barcode and printed fields, the CNAB 400 remittance and the
// CNAB 400 return with its 77 rejection flag columns; Bradesco's reason texts. CNAB 240 is the
// base's.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoNordeste : public TRUViBancoClass {
public:
  explicit TRUViBancoNordeste(TRUViBanco& owner);

  // Module 11 of the own number, weights 2 to 8: 11 − remainder, 0 for a remainder of 0 or 1.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // "01" and "04" give "21", "02" and "05" "41", "06" "31", "I" "51"; any other carteira itself.
  static std::string CarteiraToTipoOperacao(const std::string& carteira);
  // The text of rejection flag column 280 to 356 (motive column − 279), empty for another column.
  static std::string MotivoRejeicaoColuna(int coluna);
  // Agency (4), account (7) and its digit, own number and digit, operation type and "000".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "0000001-9".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia " / " Conta "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The operation type of the title's carteira.
  std::string MontarCampoCarteira(TRUViTitulo& titulo) override;

  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // A fine of 100 % or more, protest days over 99, a movement without a code of the bank raise
  // ERUViBoleto naming the title and the field.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // The issuer checked by ValidarDadosRetorno and then taking the file's data; one title per
  // detail, its rejections the descriptions of the flag columns holding "1".
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
