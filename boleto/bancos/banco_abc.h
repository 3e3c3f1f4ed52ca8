// Banco ABC Brasil (246): the own number of 10 digits with a module-10 digit over agency,
// carteira and number, the barcode's free field (agency, carteira, operation, own number,
// digit), the printed fields, the CNAB 400 remittance (header, detail 1, the final
// beneficiary's record 5, the message record 2, the NF-e records 4, trailer) and return, and the
// bank's occurrence tables, several codes of which read otherwise in CNAB 240 and CNAB 400.
// Banco Industrial do Brasil writes the same CNAB 400 records with its own code and name.
#pragma once

#include <string>
#include <string_view>

#include "boleto/banco_class.h"

namespace boleto {

// The CNAB 400 records of ABC Brasil (header, details 1, 5, 2 and 4, trailer), whose header,
// message and trailer Banco Original writes too.
std::span<const TRegistroCnab> RegistrosCnab400ABC();
// Module 10 (weights 2, 1 from the right, products above 9 summed by digits) over agency,
// carteira and the own number in 10 digits; 10 − remainder, "0" for remainder 0. A letter counts
// as its code past "0".
std::string DigitoNossoNumeroABC(const std::string& agencia, const std::string& carteira,
                                 const std::string& nossoNumero);

// The especie (columns 174-175; 99 is `outros`) and the characteristic (column 108, a non-digit
// raising rtl::EConvertError) of a CNAB 400 return detail; codes without a row change nothing.
void LerEspecieECaracteristica400ABC(std::string_view linha, TRUViTitulo& t, std::string_view outros);

// The motives at columns 378-383 of a CNAB 400 return detail of a rejected write-off,
// instruction or entry (the title's occurrence already read), each but "00" with `banco`'s text.
void LerMotivosRejeicao400ABC(TRUViBancoClass& banco, std::string_view linha, TRUViTitulo& t);

// The printed own number, agency and its digit "/" carteira "/" own number in 10 digits "-"
// `digito`, and the printed issuer, agency and its digit "/" issuer code.
std::string NossoNumeroImpressoABC(const TRUViCedente& c, TRUViTitulo& titulo, const std::string& digito);
std::string CodigoCedenteImpressoABC(const TRUViCedente& c);

class TRUViBancoABCBrasil : public TRUViBancoClass {
public:
  explicit TRUViBancoABCBrasil(TRUViBanco& owner);

  // "Pagavel em toda rede bancaria".
  std::string GetLocalPagamento() override;
  // DigitoNossoNumeroABC of the issuer's agency and the title's carteira and own number.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira (3), operation (7), own number (10), digit.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Agency, its digit "/" carteira "/" own number "-" digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency, its digit "/" issuer code.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  // A type without a code in the layout in force is written and described empty, and its
  // motives as "<motive> - Outros Motivos".
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Detail 1, then record 5 (a guarantor with a document), record 2 (Informativo, else
  // Mensagem) and the NF-e records 4. Protest days of more than two digits, an especie of more
  // than two characters and a movement the bank has no code for raise ERUViBoleto naming the
  // title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The issuer code of the first detail must be the issuer's (rtl::Exception); with
  // LeCedenteRetorno the issuer takes the file's name, document and code first.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  // The file and batch headers; the batch's counters start again.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Segments P, Q, R, S and, with NF-e references, Y (the first two notes), numbered on in the
  // batch. The issuer's settings are not changed. A protest or write-off code the bank does not
  // take raises rtl::Exception; protest days of more than two digits, write-off days of more
  // than three, a title characteristic without a carteira code and a movement without a code
  // raise ERUViBoleto naming the title.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  // The batch trailer (segments + 2, the titles and values of each characteristic) and the
  // file trailer (segments + 4).
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  // Another bank's file, or without LeCedenteRetorno another issuer's document, raise
  // rtl::Exception; one title per segment T, its U line the amounts and dates.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

protected:
  TRUViBancoABCBrasil(TRUViBanco& owner, const TDadosBanco& dados);
  // The issuer's code in the header (27-46) and detail (18-37): CodigoTransmissao here.
  virtual std::string CodigoEmpresa400();
  // Whether the detail is followed by a message record.
  virtual bool EscreveMensagem400() { return true; }


private:
  // The CNAB 240 batch being written: the last segment's number, and the titles and values of
  // each characteristic (simples, vinculada, caucionada, descontada).
  int ISequencia = 0;
  int fpQtdCobranca[4] = {};
  double fpTotalCobranca[4] = {};
};

}  // namespace boleto
