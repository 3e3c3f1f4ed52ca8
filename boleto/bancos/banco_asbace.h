// What Banestes (021) and Banese (047) share: the ASBACE key as the barcode's free field and
// its grouped form, one occurrence table, one motive wording, and one form of CNAB 400 header,
// detail and return; each bank gives its codes and the few columns that differ.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/banco_class.h"
#include "boleto/banco_class_internal.h"

namespace boleto {

class TRUViBancoASBACE : public TRUViBancoClass {
public:
  TRUViBancoASBACE(TRUViBanco& owner, const TDadosBanco& dados) : TRUViBancoClass(owner, dados) {}

  // Neither check digit of agency or account is required.
  void EhObrigatorioAgenciaDV() override {}
  void EhObrigatorioContaDV() override {}
  // The 25-digit key of the title; ERUViBoleto when its parts do not make 23 digits,
  // rtl::EConvertError for a character that is not a digit.
  virtual std::string CalcularCampoASBACE(TRUViTitulo& titulo) = 0;
  // The key, kept for ASBACE().
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The key of the last barcode built, or the one set, in groups (ASBACEAgrupado).
  std::string MontarASBACEAgrupado() const;
  std::string ASBACE() const { return MontarASBACEAgrupado(); }
  void SetASBACE(const std::string& chave) { fASBACE = chave; }
  // An occurrence the table has no row for has no description (its code still reads "02").
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;

protected:
  // What one bank's CNAB 400 detail writes where the two differ.
  struct TDetalhe400 {
    std::string Conta;          // columns 18-28, as in the header
    std::string DigitoNosso;    // the own number's check digits after its first 8 digits
    std::string NossoNumero8;   // those 8 digits
    std::string Movimento;      // columns 109-110
    std::string CodigoMora;     // column 161
  };
  // The header with the issuer's account (11 digits) and the bank's name.
  void Header400ASBACE(const std::string& conta, rtl::TStringList& remessa);
  void Detalhe400ASBACE(TRUViTitulo& titulo, const TDetalhe400& d, rtl::TStringList& remessa);
  // The CNAB 400 return: `motivos` motive codes from column `colunaMotivos`; the amount
  // received is column 254-266 less the fee of 176-188 when `recebidoSemTarifa`.
  void LerRetorno400ASBACE(const TLinhasRetorno& retorno, int colunaMotivos, int motivos, bool recebidoSemTarifa);
  // A bank's CNAB 240 records followed by the family's CNAB 400 header and detail and the
  // base's trailer ("9", blanks and the sequence).
  static std::vector<TRegistroCnab> ComRegistros400(std::span<const TRegistroCnab> registros240);

  std::string fASBACE;
};

// The banks' occurrence tables: one set of codes 02 to 99, of which Banese reads 29, 33, 34
// and 35 in CNAB 240 files only; a code without a row reads as toRetornoOutrasOcorrencias, a
// type without one is written "02".
extern const TTabelaOcorrencias kTabelaOcorrenciasBanestes;
extern const TTabelaOcorrencias kTabelaOcorrenciasBanese;
// Motives in the banks' wording: refusals (1 to 86, 92 and 98; Banese's are 1 to 68), liquidation
// (1 to 8) and write-off (9 to 15) channels, and tariffs (1 to 20).
extern const std::span<const TMotivo> kMotivosRejeicaoASBACE;
extern const std::span<const TMotivo> kMotivosLiquidacaoASBACE;
extern const std::span<const TMotivo> kMotivosBaixaASBACE;
extern const std::span<const TMotivo> kMotivosTarifaASBACE;

}  // namespace boleto
