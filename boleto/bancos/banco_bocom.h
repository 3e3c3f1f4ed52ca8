// Banco Bocom BBM (107), which issues its boletos as Bradesco's correspondent: Bradesco's number,
// name, digit and barcode, its own CNAB 400 records (header, "1", "2", "7") and a return of bank
// 107 read with its own tables. CNAB 240 is refused both ways.
#pragma once

#include <span>
#include <string>

#include "boleto/bancos/banco_bradesco.h"

namespace boleto {

class TRUViBancoBocomBBM : public TRUViBancoBradesco {
public:
  explicit TRUViBancoBocomBBM(TRUViBanco& owner);

  // Lines 2 to 5 of the messages, as they are, with two or more lines; else empty.
  std::string MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) override;
  // The reason by its value ("AB" counts as 999); "<reason> - Outros Motivos" when not listed.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;
  // The same table, as the return reader asks it for a motive of digits.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // "Não permitido para o layout deste banco.", before anything is written or read.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // The company is the first title's guarantor when it has a name.
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Bradesco's reader under 107 and "BoComBBM"; 237 and "BRADESCO" again afterwards.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

protected:
  // Bradesco's number, as its correspondent.
  std::string CodigoBancoRegistro1() const override;
};

}  // namespace boleto
