// Banco Bs2 (218): the own number of 11 digits with a module-11 digit, the barcode's free field
// ("001", issuer code, own number and digit, "8"), the printed fields, the CNAB 400 remittance
// (header, detail 1, detail 2 with the e-mail and NF-e key for carteira "41", trailer) named
// "BS2_REM_<ddmmyyyy>_<nn>.rem", and the CNAB 400 return; the occurrence tables are Inter's with
// BS2's rows. LayoutVersaoArquivo (1 unless the caller changes it) switches fields of the detail
// and the digit of remainders 0 and 1. The bank takes no CNAB 240 file.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBS2 : public TRUViBancoClass {
public:
  explicit TRUViBancoBS2(TRUViBanco& owner);

  // "Pagável em qualquer banco, mesmo após vencimento".
  std::string GetLocalPagamento() override;
  // Module 11 (weights 2 to 9 from the right) over the 11 digits of the own number; 11 − r, and
  // for r of 0 or 1 "1" below layout version 6, "0" from it on.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Digits 2 to 11 of the own number and its check digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Agency "/" issuer code.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The bank takes no CNAB 240 file: rtl::Exception "Não permitido para o layout deste banco.".
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Movement "09" writes a title off, "01" enters it; another movement has no code (ERUViBoleto
  // naming the title).
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The issuer is never taken from the file; without LeCedenteRetorno a detail of another
  // issuer code (columns 71-80) raises rtl::Exception.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  // NomeArqRemessa inside DirArqRemessa when it is set; else the first of "BS2_REM_<ddmmyyyy>_00.rem"
  // to "_99.rem" that no file has. With all hundred taken, ERUViBoleto.
  std::string CalcularNomeArquivoRemessa() override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

  // The especie code of the detail ("DM" "0", "DS" "6", else "9") and the especie of a return
  // code (0 "DM", 1 "DS", else "OUT").
  static std::string EspecieDocToCod(const std::string& especie);
  static std::string CodToEspecieDoc(const std::string& codigo);

private:
  int fNumeroRemessa = 0;
};

}  // namespace boleto
