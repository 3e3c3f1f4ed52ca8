// Inter (077): the own number of 11 digits without check digit in carteira "112" (the bank
// numbers the titles) and of 10 with a module-10 digit in the others, the barcode, printed
// fields, the CNAB 400 remittance (header, detail 1, detail 3 with the payer's e-mail and the
// guarantor, trailer) named "CI400_001_<NumeroArquivo>.rem", and the CNAB 400 return. The bank
// takes no CNAB 240 file. The occurrence and motive tables below are shared by Inter, BS2 and
// Vortx, which differ in a few rows.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

// --- Occurrence tables of Inter, BS2 and Vortx -----------------------------------------------
// Return codes 2, 3, 6 and 7 (BS2: 2, 3, 6, 9, 10 and 99) read as their types; 80 types are
// written as codes of their own and every other type as "02"; only codes 2, 3, 6 and 7 have a
// description, so a type without one is described as its code's (or empty).
extern const TTabelaOcorrencias kOcorrenciasInterVortx;
extern const TTabelaOcorrencias kOcorrenciasBS2;
// The remittance movement codes the three banks read back; what no row lists is an entry.
extern const TTabelaOcorrencias kMovimentosLidosInter;
// The motive text of `motivo` for the occurrence type; an unlisted pair reads as the motive's
// first two digits (zero-filled) and " - Outros Motivos". Vortx writes code 42 of
// toRetornoCobrancaContratual with a hyphen where Inter and BS2 have an en dash.
std::string MotivoRejeicaoInter(TRUViTipoOcorrencia tipo, int motivo, bool hifenVortx = false);

class TRUViBancoInter : public TRUViBancoClass {
public:
  explicit TRUViBancoInter(TRUViBanco& owner);

  // "Pagavel em qualquer banco até o vencimento.".
  std::string GetLocalPagamento() override;
  // 11 for carteira "112", else 10; the value is kept as TamanhoMaximoNossoNum.
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero = "",
                                   const std::string& convenio = "") override;
  // Module 10 (weights 2, 1 from the right, products above 9 summed by digits) over agency,
  // carteira and the own number; 10 − remainder, "0" for remainder 0.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // A title without own number: rtl::Exception "Banco INTER Nosso Número não Informado".
  std::string MontarCodigoBarras(TRUViTitulo& titulo) override;
  // Agency (4), carteira (3), issuer code (7), own number (11 for "112", else 10 and its digit).
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Agency, its digit "/" carteira "/" the first 10 digits of the own number "-" its 11th digit
  // (carteira "112") or the check digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency, its digit "/" account.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The bank takes no CNAB 240 file: rtl::Exception "Não permitido para o layout deste banco.".
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Detail 1 and, with the payer's e-mail or the guarantor's document, detail 3. A title
  // whose movement is not an entry is refused (ERUViBoleto naming it): the record has only
  // the entry code. Carteira "112" leaves the own number to the bank and zeroes the title's.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // "9", the count of detail lines, blanks and the sequence.
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // Without LeCedenteRetorno a detail of another agency or account raises rtl::Exception; with
  // it the issuer takes the file's name, agency and account.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  // "CI400_001_" + NumeroArquivo (7 digits) + ".rem" inside DirArqRemessa, also kept as
  // NomeArqRemessa (the bank names its files by the remittance number).
  std::string CalcularNomeArquivoRemessa() override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  int fNumeroRemessa = 0;
};

}  // namespace boleto
