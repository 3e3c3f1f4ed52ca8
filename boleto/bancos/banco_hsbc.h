// HSBC (399): its two collection modes chosen by the title's carteira, "CSB" (a 5-digit own
// number printed with the issuer's convênio and one digit, a barcode of agency and account) and
// "CNR" (13 digits and a three-character check group, a barcode of issuer code and Julian due
// date); the CNAB 400 remittance of CSB titles; CNAB 400 (CSB and CNR) and CNAB 240 returns;
// Bradesco's reason texts. CNAB 240 remittances are the base's generic ones.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoHSBC : public TRUViBancoClass {
public:
  explicit TRUViBancoHSBC(TRUViBanco& owner);

  // 5 for "CSB", 13 for any other carteira; the size is the carteira's, never kept, so a CNR
  // title after a CSB one takes 13 digits. An empty carteira raises rtl::Exception.
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero = "",
                                   const std::string& convenio = "") override;
  // The CNR check group: D1 (module 11, weights 2 to 9, of the 13-digit own number), "4" and D2
  // (the same over the exact sum of own number, D1 and "4", the issuer code and the due date
  // "ddmmyy"). A non-numeric issuer code raises rtl::EConvertError.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // CSB: convênio (5) and the own number's last 5 with their digit of weights 2 to 7
  // ("00123000455"); any other carteira: own number "-" check group.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // CSB: Agencia "-" CodigoCedente; otherwise CodigoCedente.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The type 1 (CSB) or 2 (CNR) free field; any other carteira raises rtl::Exception "Carteira
  // Inválida." CR LF "Utilize "CSB", "CNR", "1" ou "2"".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Day of the year (3) and the year's last digit: 05/02/2025 is "0365"; "0000" for no date.
  static std::string CalcularDataJuliana(rtl::TDateTime data);

  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // A CSB title only (its printed own number fills the record's 11 columns); a CNR title, a
  // movement without an HSBC code, protest days or fine days below zero or wider than their
  // field raise ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A CSB or CNR ("COBRANCA CNR" at 12-26) file of HSBC: without LeCedenteRetorno its document,
  // issuer code, agency and account must be the issuer's (rtl::Exception); the issuer then takes
  // the file's.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  // The issuer checked by ValidarDadosRetorno, taken from the file with LeCedenteRetorno; one
  // title per segment T, completed by the U after it.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  bool EhCSB(TRUViTitulo& titulo) const;
};

}  // namespace boleto
