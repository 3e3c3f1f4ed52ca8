// CrediSIS (097): own number of 6 digits with a module-11 digit, the 20-character own-number
// field that is also the tail of the barcode, CNAB 240 (segments P, Q, R) and CNAB 400 (detail of
// type 1 or, with a convênio of more than 6 characters, type 7, and a fine record) remittances
// and their returns, and the occurrence and motive tables, chosen by the layout in force.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoCredisis : public TRUViBancoClass {
public:
  explicit TRUViBancoCredisis(TRUViBanco& owner);

  // Module 11, weights 2 to 9, over the stored own number: remainder 0 gives "1", 1 gives "0",
  // else 11 − remainder.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // "00000" followed by the own-number field.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "097", the check digit, agency (4), convênio (6) and own number (6), digits only:
  // "09760001246810000123".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency "-" agency digit "/" account without leading zeros "-" account digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The carteira, "/" and the modality when there is one.
  std::string MontarCampoCarteira(TRUViTitulo& titulo) override;
  // The own number of the CNAB 400 detail, by the convênio's length: up to 4, the convênio (4)
  // and the number (7); 5 or 6, the convênio (6) and the number's last 5 digits (a number of more
  // significant digits raises ERUViBoleto); 7, the convênio and the number's last 10; longer, the
  // number; carteiras 16 and 18 with a convênio of 6 and a size of 17, the number (17).
  std::string FormatarNossoNumero(TRUViTitulo& titulo);

  // Code tables of the layout in force. A type without a row is described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Segments P, Q and R, numbered 3i + 1 to 3i + 3 for the title at position i. A bank-pre-emitted
  // boleto and a protest of more than 99 days raise ERUViBoleto.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The detail and the fine record. A carteira that is not a number raises rtl::EConvertError;
  // a first instruction other than the protest code a protest date asks for, and a protest of more
  // than 99 days, raise ERUViBoleto.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // The issuer's document must be the file's unless LeCedenteRetorno: rtl::Exception "CNPJ\CPF
  // do arquivo inválido".
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // The reader of the issuer's convênio (LeituraConvenio400); the own-number size is the bank's
  // again afterwards, whether the reading ends or fails.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
