// Banco Daycoval (707): its CNAB 400 remittance (detail, messages and NF-e records) and return,
// its own number with the module-10 digit, barcode and printed fields, and the names of its
// remittance files. CNAB 240 files are the base's generic ones.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoDaycoval : public TRUViBancoClass {
public:
  explicit TRUViBancoDaycoval(TRUViBanco& owner);

  // "Pagavel em toda rede bancaria".
  std::string GetLocalPagamento() override;
  // The carteira and own number for the carteiras of the bank's list, else the agency before them.
  std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo) override;
  // Module 10 (weights 2 and 1 from the right, the digits of a product added) over
  // MontarCarteiraNossoNumero; "0" for a sum that is a multiple of 10.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira (3), Operacao (7), own number (10) and its digit; a part longer than
  // its width is refused with the free field rather than cut.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "121/0000000987-0".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" Conta "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // Record 2 of the first four message lines, 69 characters each; empty without messages.
  std::string MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) override;

  // A kind without a row is written "02" and described empty.
  TRUViTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
  std::string TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  // "44-Título zerado ..."; a code without a row "<code>-Motivo desconhecido", a kind without a
  // table empty.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Record 1, the message record and one record 4 per NF-e. An especie code that is not two
  // characters is refused, as it would shift the rest of the record.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A 707 file with at least one detail; without LeCedenteRetorno its issuer code must be the
  // issuer's ("Código da Empresa do arquivo inválido.").
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  // NomeArqRemessa inside DirArqRemessa; without it "2HQ" + ddmm + the first free counter +
  // ".txt". ERUViBoleto when every counter up to 9999 is taken.
  std::string CalcularNomeArquivoRemessa() override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  // Where the return's own number is (column, width): by LayoutVersaoArquivo 3, 4 or 6.
  std::pair<int, int> PosicaoNossoNumeroRetorno() const;
};

}  // namespace boleto
