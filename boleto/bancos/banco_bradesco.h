// Bradesco (237): what the layouts built on it take from it: its bank data, own-number digit,
// barcode free field, remittance own number, printed fields, CNAB 400 records 1, 2 and 7 and
// return reader. Its CNAB 240 is not built (ERUViBoleto naming the missing Bradesco layout), its
// occurrence and reason texts are empty, so cobBradesco stays out of the factory.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBradesco : public TRUViBancoClass {
public:
  explicit TRUViBancoBradesco(TRUViBanco& owner);

  // Module 11 over the carteira and the own number, weights 2 to 7 from the right: "P" for a
  // remainder of 1, "0" for 0, else 11 − remainder.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira, own number, account (7) and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // When the bank emits, the title's own number and digit, or zeros and "0" without one;
  // otherwise the own number and its digit ("0" without one).
  void MontarNossoNumeroRemessa(TRUViTitulo& titulo, std::string& nossoNumero, std::string& digito) override;
  // "09/00000001234-6".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // "1234-5/0012345-6".
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  // Record 1 (444 columns with an NF-e), the message record 2 with two or more message lines, and
  // the guarantor record 7 when the guarantor has a name.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
  // The base reader, the own number one digit longer with LerNossoNumeroCompleto.
  void LerRetorno400(const TLinhasRetorno& retorno) override;

  // Bradesco's bank data, for the layouts that start from it.
  static const TDadosBanco& Dados();

protected:
  TRUViBancoBradesco(TRUViBanco& owner, const TDadosBanco& dados);
  // Record 1 of the title, not upper-cased; its sequence counts the lines already in `remessa`.
  std::string MontarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa);
  // What record 1 writes in columns 63-65: "000"; a correspondent writes Bradesco's number.
  virtual std::string CodigoBancoRegistro1() const;
  // The digits of a text without its leading zeros ("0" for none), as the records write agency,
  // account and carteira.
  static std::string DigitosSemZeros(const std::string& texto);
  // The records of these layouts with a header of their own.
  static std::vector<TRegistroCnab> RegistrosComHeader400(std::span<const TCampoCnab> header);
  // The dynamic PIX of a type-4 line (URL 29-105, TXID 106-140) into the title before it.
  void LerRetorno400Transacao4(std::string_view linha, TRUViTitulo* titulo) override;
};

// Athena, Multiplica and Petra remit through Bradesco's CNAB 400 under their own header name,
// with record 1 alone and without Bradesco's account block (columns 21-37 zeros).
class TRUViBancoBradescoRemessaPropria : public TRUViBancoBradesco {
public:
  TRUViBancoBradescoRemessaPropria(TRUViBanco& owner, std::string_view nomeBanco);
  // The header dated the day the file is written, whatever DataArquivo says.
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  std::string nomeBanco_;
};

class TRUViBancoAthenaBradesco : public TRUViBancoBradescoRemessaPropria {
public:
  explicit TRUViBancoAthenaBradesco(TRUViBanco& owner) : TRUViBancoBradescoRemessaPropria(owner, "ATHENABANCO") {}
};
class TRUViBancoMultiplicaBradesco : public TRUViBancoBradescoRemessaPropria {
public:
  explicit TRUViBancoMultiplicaBradesco(TRUViBanco& owner)
      : TRUViBancoBradescoRemessaPropria(owner, "MULTIPLICABANCO") {}
};
class TRUViBancoPetraBradesco : public TRUViBancoBradescoRemessaPropria {
public:
  explicit TRUViBancoPetraBradesco(TRUViBanco& owner) : TRUViBancoBradescoRemessaPropria(owner, "PETRABANCO") {}
};

// QI SCD (329) and UY3 (457): their own number and name on Bradesco's rules.
class TRUViBancoQITechSCD : public TRUViBancoBradesco {
public:
  explicit TRUViBancoQITechSCD(TRUViBanco& owner);
  std::string GetLocalPagamento() override;
  // Bradesco's text with "Bradesco Expresso", then "Bradesco", as "QI Tech".
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;
  using TRUViBancoBradesco::CodMotivoRejeicaoToDescricao;
};
class TRUViBancoUY3 : public TRUViBancoBradesco {
public:
  explicit TRUViBancoUY3(TRUViBanco& owner);
};

}  // namespace boleto
