// Banco Santander (033): own number of 12 digits whose check digit weighs the last 7 digits
// in CNAB 400 and all of them in CNAB 240, the free field with the issuer code and the
// modality, the especie, charge, protest and instruction codes of the remittance records,
// and the occurrence, movement, especie and motive tables.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoSantander : public TRUViBancoClass {
public:
  explicit TRUViBancoSantander(TRUViBanco& owner);

  // CNAB 400: the last 7 characters of the own number, zero-filled to 7; CNAB 240: the whole
  // own number.
  std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The own number zero-filled to 12, a blank and the check digit (nothing after it with
  // web-service version "V1"). Carteira 4, 5 and 6 become "102", "101" and "201" first.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" CodigoCedente, as stored.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // 41 for CNAB 240, 63 for CNAB 400.
  int DefinePosicaoNossoNumeroRetorno() override;
  // 13 characters with LerNossoNumeroCompleto, else 12; the bank's own-number size follows.
  std::string DefineNossoNumeroRetorno(const std::string& linha) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The especie code of the remittance record for the layout in force. CNAB 240 refuses an
  // especie it does not know with rtl::Exception "Espécie de documento informada
  // incorretamente!"; CNAB 400 passes it through.
  std::string DefineEspecieDoc(TRUViTitulo& titulo);
  // The one-digit charge type of segment P.
  std::string DefineCaracTitulo(TRUViTitulo& titulo);
  // "1" calendar days, "2" business days.
  std::string DefineTipoDiasProtesto(TRUViTitulo& titulo);
  // "01" person, "02" company, "99" other, "00" none.
  std::string DefineTipoInscricaoSacado(TRUViTitulo& titulo);
  // CNAB 240: protest code, protest days (2) and devolution code; CNAB 400: the protest
  // days (2). May rewrite the title's Instrucao1 and Instrucao2; a CNAB 240 devolution code
  // other than "1", "2" or "3" raises rtl::Exception.
  std::string DefineCodigoMovimentoRemessa(TRUViTitulo& titulo);
  // The especie of a CNAB 400 return code ("07" reads "LS"); "" when unknown.
  std::string CodEspecieDocToTipo(const std::string& codigo);
};

}  // namespace boleto
