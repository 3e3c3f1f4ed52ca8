// Banco Sofisa (637) and the two arrangements it keeps its titles in: its own CNAB 400 layout
// (carteira 121), Santander (33) as correspondent, and Itaú's layout for carteira 109. The three
// write Sofisa's CNAB 400 header and a detail of the same shape, and refuse CNAB 240; Sofisa's
// return codes serve all three with the changes of each arrangement.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"
#include "boleto/bancos/banco_itau.h"

namespace boleto {

class TRUViBancoSofisa : public TRUViBancoClass {
public:
  explicit TRUViBancoSofisa(TRUViBanco& owner);

  // 10 digits, or 11 with LerNossoNumeroCompleto, from column 63.
  std::string DefineNossoNumeroRetorno(const std::string& linha) override;
  int DefinePosicaoNossoNumeroRetorno() override { return 63; }
  // Module 10 (weights 2 and 1 from the right, digits of the products added) over the agency,
  // carteira and own number; "0" for a sum that is a multiple of 10.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira (3), Operacao (7), own number (10) and its digit.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "01010/121/0000000987-0". The short carteiras 1, 4, 5 and 6 stand for 121, 101, 102 and 201
  // here, in the barcode and in the records alike; the title keeps its own.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia + AgenciaDigito "/" CodigoCedente.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  // The CNAB 400 codes of a kind; CNAB 240 and a kind without a code raise rtl::Exception. The
  // kinds no code reads as (toRetornoOutrasOcorrencias, toTipoOcorrenciaNenhum) are described
  // empty, so a return that holds them can still be booked.
  TRUViTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
  std::string TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  // The row of the motive ("06 Solicitação de baixa ...") in the list of the kind; empty for a
  // kind without a list, "Código de motivo não reconhecido!" for a code no row has.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Record 1 (444 columns with an NF-e key) and, with messages, record 2. A day count or code
  // that does not fit its field refuses the title naming it.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // rtl::Exception "Não permitido para o layout deste banco.".
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Refused before any line is read.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // A 637 file with at least one detail. Without LeCedenteRetorno the document must be the
  // issuer's and the issuer is left as it is; with it the issuer takes the file's name,
  // document and agency.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

class TRUViBancoSofisaSantander : public TRUViBancoClass {
public:
  explicit TRUViBancoSofisaSantander(TRUViBanco& owner);

  // Module 11, weights 2 to 9 from the right, over the 12-digit own number; "0" for a
  // remainder of 0 or 1.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // "9", CodigoCedente (7), own number and digit (13), "0", Modalidade (3).
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "000000000001 9".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" CodigoCedente, or CodigoCedente alone without a digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  // Sofisa's codes; here code 1 reads as toRetornoOutrasOcorrencias.
  TRUViTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
  std::string TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  // Sofisa's motive rows as Santander words them; the return reader describes its motives
  // with these, while the bank's motive slots stay empty.
  std::string MotivoRejeicaoSantander(TRUViTipoOcorrencia tipo, const std::string& codMotivo);

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The title's instructions are written with the protest code this arrangement asks and
  // are left as they are on the title; a carteira code of more than one digit is refused.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // A 033 or 637 file with at least one detail.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

// Carteira 109 under Itaú's layout: Itaú's bank data and return reader (341 stays the bank's
// number; 637 is the correspondent the files carry), Sofisa's header and a detail of its own.
class TRUViBancoSofisaItau : public TRUViBancoItau {
public:
  explicit TRUViBancoSofisaItau(TRUViBanco& owner);

  // Sofisa's codes as this arrangement reads them; a kind is described by the code it is read
  // from (the first, for a kind two codes read as), empty when none.
  TRUViTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  // Sofisa's motive text (without its code) as this arrangement words it; empty for a code
  // the kind's list lacks, "<code> - Outros Motivos" for a kind without a list. The return
  // reader describes motives with Itaú's tables, not with this.
  std::string CodMotivoRejeicaoToDescricaoSofisa(TRUViTipoOcorrencia tipo, const std::string& codMotivo);

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Only carteira 109; record 1 of 444 columns (44 zeros without an NF-e) and, with messages,
  // record 2. The title keeps its instructions.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // A 637 file with at least one detail, read by Itaú's reader under 637; the issuer code
  // (first detail, 18-37) is taken only with LeCedenteRetorno, else must be the issuer's.
  // Numero is 341 again afterwards, whatever happened.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
