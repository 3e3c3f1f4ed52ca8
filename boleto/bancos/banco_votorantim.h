// Banco Votorantim (655): a free field of the issuer's convênio, "500" and the own number's last
// nine digits; the own number printed without its digit; CNAB 400 files only, whose detail
// carries the document number and the due date twice.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoVotorantim : public TRUViBancoClass {
public:
  explicit TRUViBancoVotorantim(TRUViBanco& owner);

  // Module 11, weights 2 to 9, over the own number: "1" for remainder 0, "0" for 1, else
  // 11 − remainder.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Convênio (10), "500", the own number's last nine in 10, "00".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The own number's last nine digits.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // "01234 / 000005678": agency (5), the account in 8 and its digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The code's description; a kind without a row of its own is described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The four CNAB 240 operations raise "CNAB 240 não implementado.".
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // A remittance number of more than three digits raises ERUViBoleto.
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Protest days of more than two digits raise ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A Votorantim (655) file with at least one detail line; without LeCedenteRetorno its issuer
  // code must be the issuer's ("Código do Cedente do arquivo inválido <code>").
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
