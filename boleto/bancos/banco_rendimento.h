// Banco Rendimento (633): a Bradesco-shaped own number (module 11 over carteira and number,
// "P" for remainder 1) and free field, and CNAB 400 files whose detail numbers its sequence in
// seven columns, sends the fine always as a percentage and a message record of four lines.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoRendimento : public TRUViBancoClass {
public:
  explicit TRUViBancoRendimento(TRUViBanco& owner);

  // Module 11, weights 2 to 7 from the right, over carteira and own number: "P" for remainder
  // 1, "0" for 0, else 11 − remainder.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira (2), own number (11), the account's last 7 and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Carteira "/" NossoNumero "-" digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" Conta "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The code's description; a kind without a row of its own is described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  // The reasons of a refused entry, a write-off and an instruction ("03-..."); under these three
  // an unlisted reason is its code in three digits and " - Outros Motivos", under any other empty.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // A protest more than 99 days after the due date, or a collection kind other than simple and
  // bound, raise ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A Rendimento (633) file; without LeCedenteRetorno its company code must be the issuer's
  // ("Código da Empresa do arquivo inválido.").
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
