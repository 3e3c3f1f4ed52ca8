// UNICRED DO BRASIL (136): Unicred's free field and codes with its own module-11 digit (weights 2
// to 9) over the own number alone, its own CNAB 240 headers and segment P, CNAB 400 detail and
// return readers, the instruction-origin, complement and liquidation-channel texts of its
// returns. LayoutVersaoLote 944 writes the short bank name "UNICRED" in the headers.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "boleto/bancos/banco_unicred_rs.h"

namespace boleto {

class TRUViBancoUnicredES : public TRUViBancoUnicredRS {
public:
  explicit TRUViBancoUnicredES(TRUViBanco& owner);

  // The own number alone: the carteira takes no part in the digit.
  std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo) override;
  // "0000001234-3".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // "0" none or cancelled, "1" protest (calendar days), "2" protest (working days), "3" no
  // protest, "4" negativação, "5" negativação (working days), "6" no negativação.
  std::string DefineCodigoProtestoNegativacao(TRUViTitulo& titulo);
  // "S" a pledged title, "N" otherwise or for the kinds that cannot be pledged ("31", "CC"); a
  // blank outside bank 136 and file layout 85.
  std::string DefineCaucionada(TRUViTitulo& titulo);
  std::string DefineCodigoDesconto400(TRUViTitulo& titulo);
  std::string DefineCodigoMora400(TRUViTitulo& titulo);
  std::string DefineCodigoMulta400(TRUViTitulo& titulo);
  // The text of a return's complement code (trimmed; numbers and letter codes); empty for a code
  // the bank does not list.
  std::string CodComplementoMovimento(const std::string& codigo);
  // The liquidation channel's text; empty for one the bank does not list.
  std::string CodigoLiquidacaoDescricao(int canal);

  TRUViTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
  std::string TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) override;
  // The remittance description of the type's movement code, else the return description of the
  // type's own row; empty for a type without one.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  // The instruction the return answers, whatever the occurrence.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Unicred's segments with this bank's codes; an issuer in SC sends the first 10 characters of
  // the document number, which the title keeps.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The base reader with own numbers of 19 characters at 39 and the bank's complement and channel.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

protected:
  int DefinePosicaoNossoNumeroRetorno() override;
  std::string DefineSeuNumeroRetorno(std::string_view linha) override;
  std::string DefineNumeroDocumentoRetorno(std::string_view linha) override;
  std::string DefinerCnpjCPFRetorno240(std::string_view header) override;
  void DefineRejeicaoComplementoRetorno(std::string_view linha, TRUViTitulo& titulo) override;
  void DefineCanalLiquidacaoRetorno240(std::string_view linha, TRUViTitulo& titulo) override;
  std::string ValorMulta(TRUViTitulo& titulo) override;
  std::string CaucionadaSegmentoP(TRUViTitulo& titulo) override;
  std::string JurosSegmentoP(TRUViTitulo& titulo) override;
  void ProtestoSegmentoP(TRUViTitulo& titulo, std::string& codigo, std::string& dias) override;

private:
  // "UNICRED" under LayoutVersaoLote 944, else Nome.
  std::string NomeCabecalho() const;
};

}  // namespace boleto
