// Banco Santander (033): own number of 12 digits whose check digit weighs the last 7 digits
// in CNAB 400 and all of them in CNAB 240, the free field with the issuer code and the
// modality, the especie, charge, protest and instruction codes of the remittance records,
// and the occurrence, movement, especie and motive tables.
#pragma once

#include <string>

#include "boleto/banco_class.h"
#include "platform/rtl/currency.h"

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
  std::string DefineEspecieDoc(TRUViTitulo& titulo) override;
  // The one-digit charge type of segment P.
  std::string DefineCaracTitulo(TRUViTitulo& titulo) override;
  // CNAB 240: protest code, protest days (2) and devolution code; CNAB 400: the protest
  // days (2). May rewrite the title's Instrucao1 and Instrucao2; a CNAB 240 devolution code
  // other than "1", "2" or "3" raises rtl::Exception.
  std::string DefineCodigoMovimentoRemessa(TRUViTitulo& titulo) override;
  // The especie of a CNAB 400 return code ("07" reads "LS"); "" when unknown.
  std::string CodEspecieDocToTipo(const std::string& codigo);

  // The header starts the batch (its counters go back to zero); the batch runs one counter
  // through the records of all titles, which the trailers count.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Segment P alone for a movement other than "01"; else P, Q, R (with a fine), Y (with the
  // issuer's PIX key) and S.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The detail record, the PIX record with the issuer's key and one or two message records.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A file of another bank raises rtl::Exception with the file's name; empty lines and
  // segments before the first T (CNAB 240) are skipped.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  std::string DefineCodigoCarteira(TRUViTitulo& titulo);
  void LerOcorrenciaRetorno240(TRUViTitulo& titulo, std::string_view linha);
  std::string MontarMensagemSegmentoR(TRUViTitulo& titulo);
  std::string MontarMensagemSegmentoS(TRUViTitulo& titulo);

  // Sum of the values of the titles of the CNAB 400 remittance being written.
  rtl::Currency FvTotalTitulos;
};

}  // namespace boleto
