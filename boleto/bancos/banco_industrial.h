// Banco Industrial do Brasil (604): ABC Brasil's own number, digit and CNAB 400 records with its
// own code, name and issuer code (CodigoCedente), no message record, a barcode carteira of its
// own ("D" and "4" go as 110, "6" as 121), and the occurrence and motive tables it shares with
// Banco Original. CNAB 240 files are the base's.
#pragma once

#include <string>

#include "boleto/banco_class.h"
#include "boleto/bancos/banco_abc.h"

namespace boleto {

// The occurrence table of Banco Industrial do Brasil and Banco Original: codes read as types,
// no type is written as a code.
extern const TTabelaOcorrencias kOcorrenciasIndustrialOriginal;
// The description of a type ("Outras ocorrências" for a type the table lacks).
std::string DescricaoOcorrenciaIndustrialOriginal(TRUViTipoOcorrencia tipo);
// The motive of a rejected write-off, instruction or entry; the motive zero-filled to two
// characters + " - Outros motivos" when not listed, empty for another type.
std::string MotivoIndustrialOriginal(TRUViTipoOcorrencia tipo, const std::string& codMotivo);

class TRUViBancoIndustrialBrasil : public TRUViBancoABCBrasil {
public:
  explicit TRUViBancoIndustrialBrasil(TRUViBanco& owner);

  // "Pagavel em qualquer banco até o vencimento."
  std::string GetLocalPagamento() override;
  // ABC's free field with the barcode's carteira.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // ABC's field for carteiras "121" and "110"; another raises rtl::Exception.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;

  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoABCBrasil::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;

  // The base's CNAB 240 records, not ABC's.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

  // "D" or "4" give "110", "6" gives "121"; another carteira goes as it is.
  static std::string DefineCarteiraCodigoBarras(const TRUViTitulo& titulo);

protected:
  std::string CodigoEmpresa400() override;
  bool EscreveMensagem400() override { return false; }
};

}  // namespace boleto
