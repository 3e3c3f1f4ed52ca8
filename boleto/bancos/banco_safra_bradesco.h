// Banco Safra collection carried by Bradesco: boletos under Bradesco's code (237) whose free
// field holds agency, carteira, the document's year, own number and account; Safra's (422) CNAB
// 400 remittance and return, and Safra's codes as this arrangement words them. CNAB 240 files
// are the base's generic ones.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoSafraBradesco : public TRUViBancoClass {
public:
  explicit TRUViBancoSafraBradesco(TRUViBanco& owner);

  // Module 11, weights 2 to 7 from the right, over carteira, the document's two-digit year and
  // own number: "0" for remainder 0, "P" for 1, else 11 − remainder.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira, year, own number, the account's last 7 and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "09/24 000000008-P".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" Conta "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The code's description; an enumerator without a row of its own is described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  // One table for every occurrence: "001-Moeda Invalida" ... "115-...", else the code in three
  // digits and " - Outros Motivos".
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The remittance number (at most 999: every record carries it in three digits) is kept for the
  // details and trailer; the title count and total start again at zero.
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // A collection kind other than simple and bound, a species code that is not two characters,
  // an abatement or protest that does not fit its field raise ERUViBoleto.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The titles and total of this object's remittance.
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A Safra (422) file; without LeCedenteRetorno its agency, account and issuer code must be the
  // issuer's ("Código da Empresa do arquivo inválido.").
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  std::string Ano(TRUViTitulo& titulo) const;
  int fNumeroRemessa = 0;
  int fQuantidadeTitulos = 0;
  rtl::Currency fValorTotal{0};
};

}  // namespace boleto
