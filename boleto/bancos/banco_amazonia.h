// Banco da Amazônia (003): the own number of 10, 16 or 20 digits by carteira and convênio with a
// module-11 digit, the barcode of the two free-field shapes (carteira 001 and the others), the
// remittance file named after the day and the issuer code, CNAB 240 remittances (segments P, Q
// and R; the bank takes no CNAB 400 remittance) and the reading of CNAB 240 and CNAB 400 returns.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoAmazonia : public TRUViBancoClass {
public:
  explicit TRUViBancoAmazonia(TRUViBanco& owner);

  // 20 for carteira "001", 16 with a convênio of up to 4 characters, else 10. Without a convênio
  // rtl::Exception "Banco da Amazonia requer que o número do convênio seja informado.", so no own
  // number is read or written before the convênio is given.
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero = "",
                                   const std::string& convenio = "") override;
  // The own number brought to that size: blank-padded for carteira "001", else zero-filled.
  std::string FormatarNossoNumero(TRUViTitulo& titulo);
  // Module 11 with weights 7, 8, 9, 2, ... 9 over the 11 digits that carry the number: the
  // rightmost of the number zero-filled to the own-number size, or for carteira "001" the
  // leftmost of the blank-padded one (a blank counts 0). Remainder 0 gives "0", 1 gives "X",
  // else 11 − remainder.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Carteira "001": agency, its digit, the number's last 7 digits, the due date (ddmmyy) and
  // "00000000"; any other: agency (3), its digit, convênio (4), the number (16) and "8".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // FormatarNossoNumero, with "." and the digit after it for a convênio of exactly 4 characters
  // outside carteira "001".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency "-" agency digit " / " account without leading zeros "-" account digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // NomeArqRemessa inside DirArqRemessa when it is set; else "VAN_AMZ", the day (yyyymmdd), the
  // issuer code (10), "_CNAB240REM" or "_CNAB400REM" and the first of ".001" to ".999" that no
  // file has. With all 999 taken, ERUViBoleto.
  std::string CalcularNomeArquivoRemessa() override;

  // Code tables of the layout in force. A type without a row is described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // Another inscription kind than física or jurídica raises ERUViBoleto.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Segments P, Q and R, numbered 3i + 1 to 3i + 3 for the title at position i. A bank-pre-emitted
  // boleto, an own number and digit of more than 7 characters, a protest of more than 99 days and
  // a write-off of more than 999 days after the due date raise ERUViBoleto.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  // The bank takes no CNAB 400 remittance: rtl::Exception "CNAB 400 não implementado.".
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // The issuer's document must be the file's unless LeCedenteRetorno: rtl::Exception "CNPJ\CPF
  // do arquivo inválido". The own number is read from columns 44-63 for a convênio of exactly 6
  // characters, else 38-57.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // The reader of the issuer's convênio (LeituraConvenio400).
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
