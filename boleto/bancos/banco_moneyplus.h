// The MoneyPlus family: MONEYPLUS (274) on Bradesco's own-number rules, with CNAB 400 details
// (444 columns with an NF-e key) and CNAB 240 segments P, Q and R on the base's headers, trailers
// and readers; SISPRIME (84) with its own CNAB 400 header, detail, trailer and reader; SULCREDI
// (322) with its own CNAB 240 headers, segments, counted trailers and reader. The three share
// one table of rejection reasons, each bank naming only the rows it words otherwise.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBradescoMoneyPlus : public TRUViBancoClass {
public:
  explicit TRUViBancoBradescoMoneyPlus(TRUViBanco& owner);

  // Carteira and own number, module 11 with weights 2 to 7: "P" for a remainder of 1.
  std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo) override;
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira, own number, the account's last 7 and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The especie code of the layout and version in force; empty (CNAB 400) or "99" (CNAB 240)
  // for an especie the table does not have, the especie itself in version 2.
  std::string DefineEspecieDoc(TRUViTitulo& titulo) override;
  // "09/00000000001-P".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // "1234 / 12345-6": the agency's last four and the account as a number.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;
  // The instruction pair of the CNAB 400 detail: protest, "9999" for other occurrences, or
  // write-off, else Instrucao1 and Instrucao2.
  std::string DefineCodigoMovimentoRemessa(TRUViTitulo& titulo) override;

  // Detail (444 columns with an NF-e key), the base's message record, version 3's type 2 and
  // version 2's guarantor record 7.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // Segments P, Q and R numbered 3i+1 to 3i+3 by the title's place in the list.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

class TRUViBancoSisprime : public TRUViBancoClass {
public:
  explicit TRUViBancoSisprime(TRUViBanco& owner);

  std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo) override;
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency-digit/account-digit as stored.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Detail and, with a message, the type-2 record after it. Protest or negativação days
  // outside 5 to 55 raise rtl::Exception.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The header's bank and company code (unless LeCedenteRetorno), then one title per type-1
  // line; occurrence 19 carries the accepted or refused letter at 295.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

class TRUViBancoSulcredi : public TRUViBancoClass {
public:
  explicit TRUViBancoSulcredi(TRUViBanco& owner);

  // Convênio (7), "9" and own number (11), module 10 with weights 2 and 1.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "00012349" + own number (11) + "-" + digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;
  // "2" for a simple carteira, else "1".
  std::string DefineTipoCarteira() const;

  // The file and batch headers; the batch counters start at zero, so a remittance stopped by a
  // refused title leaves nothing to the next one.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Segments P, Q and R, counted in the batch.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
