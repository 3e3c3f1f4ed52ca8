// TRUViBancoClass: the bank layout base. It owns what every bank shares (the barcode's
// common positions and check digits, the due-date factor, the digitable line, the code-table
// lookups, the required-field checks) and asks each bank for what its manual changes. A
// bank gives its constants as one TDadosBanco row and its occurrence codes as a
// TTabelaOcorrencias; what every bank must supply is pure virtual. One layout object
// belongs to one TRUViBanco and is used by one thread at a time.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "boleto/boleto_tipos.h"
#include "boleto/cnab.h"
#include "platform/brasil/calc_digito.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"

namespace boleto {

class TRUViBanco;
class TRUViBoleto;
class TRUViCedente;
class TRUViTitulo;

// One code of a bank's occurrence or movement table: the code reads as `Leitura`, the
// type `Escrita` is written as the code, and `Descricao` describes the code. A direction
// the bank does not have holds toTipoOcorrenciaNenhum (or an empty text).
struct TOcorrenciaBanco {
  int Codigo;
  TRUViTipoOcorrencia Leitura;
  TRUViTipoOcorrencia Escrita;
  std::string_view Descricao;
};

// The usual row: the code reads and is written as the same type.
constexpr TOcorrenciaBanco Ocorrencia(int codigo, TRUViTipoOcorrencia tipo,
                                      std::string_view descricao = {}) {
  return {codigo, tipo, tipo, descricao};
}
// A code that is read as a type but never written for it.
constexpr TOcorrenciaBanco SoLeitura(int codigo, TRUViTipoOcorrencia tipo,
                                     std::string_view descricao = {}) {
  return {codigo, tipo, toTipoOcorrenciaNenhum, descricao};
}
// A type written as a code that reads back as something else.
constexpr TOcorrenciaBanco SoEscrita(int codigo, TRUViTipoOcorrencia tipo,
                                     std::string_view descricao = {}) {
  return {codigo, toTipoOcorrenciaNenhum, tipo, descricao};
}
// A description alone.
constexpr TOcorrenciaBanco SoDescricao(int codigo, std::string_view descricao) {
  return {codigo, toTipoOcorrenciaNenhum, toTipoOcorrenciaNenhum, descricao};
}

// A bank's code table in both directions. The rows of the remittance layout in force
// (Cnab240 or Cnab400) are searched first, then Comum; the first matching row wins. What no
// row lists reads as TipoNaoListado, is written as CodigoNaoListado and is described by
// the layout's DescricaoNaoListada.
struct TTabelaOcorrencias {
  std::span<const TOcorrenciaBanco> Cnab240 = {};
  std::span<const TOcorrenciaBanco> Cnab400 = {};
  std::span<const TOcorrenciaBanco> Comum = {};
  TRUViTipoOcorrencia TipoNaoListado = toTipoOcorrenciaNenhum;
  std::string_view CodigoNaoListado = {};
  std::string_view DescricaoNaoListada240 = {};
  std::string_view DescricaoNaoListada400 = {};
};

// The record widths of the CNAB 240 and 400 layouts.
inline constexpr int kLargurasCnab240[] = {240};
inline constexpr int kLargurasCnab400[] = {400};

// A bank's constants; the initialisers are the base defaults.
struct TDadosBanco {
  std::string_view Nome = "Não definido";
  int Numero = 0;
  int Digito = 0;
  int NumeroCorrespondente = 0;
  int TamanhoMaximoNossoNum = 10;
  int TamanhoAgencia = 4;
  int TamanhoConta = 10;
  int TamanhoCarteira = 0;
  int TamanhoNumeroDocumento = 15;
  int LayoutVersaoArquivo = 0;
  int LayoutVersaoLote = 0;
  std::string_view CodigosMoraAceitos = "12";
  std::string_view CodigosGeracaoAceitos = "0123456789";
  std::string_view DensidadeGravacao = {};
  // The movement parameter of the base CNAB 400 header (columns 108-110); empty for none.
  std::string_view CodParametroMovimento = {};
  int CasasDecimaisMoraJuros = 2;
  // Weights of the own-number check digit; 0 keeps the module's default.
  int ModuloMultiplicadorInicial = 0;
  int ModuloMultiplicadorFinal = 0;
  int ModuloMultiplicadorAtual = 0;
  // One guidance entry printed on the boleto (lines joined by CR LF); empty for none.
  std::string_view OrientacoesBanco = {};
  // The return occurrences; nullptr: none (every code reads as toTipoOcorrenciaNenhum).
  const TTabelaOcorrencias* Ocorrencias = nullptr;
  // The remittance movement codes read back (CodOcorrenciaToTipoRemessa) and written
  // (TipoOcorrenciaToCodRemessa); nullptr: the FEBRABAN movement codes.
  const TTabelaOcorrencias* MovimentosLidos = nullptr;
  const TTabelaOcorrencias* MovimentosEscritos = nullptr;
  // The widths (ascending) of the records of the bank's CNAB 240 and CNAB 400 files, remittance
  // and return: a layout whose records are wider, or of several widths, lists them here.
  std::span<const int> Larguras240 = kLargurasCnab240;
  std::span<const int> Larguras400 = kLargurasCnab400;
};

class TRUViBancoClass {
public:
  TRUViBancoClass(TRUViBanco& owner, const TDadosBanco& dados);
  virtual ~TRUViBancoClass() = default;
  TRUViBancoClass(const TRUViBancoClass&) = delete;
  TRUViBancoClass& operator=(const TRUViBancoClass&) = delete;

  const std::string& Nome() const { return fpNome; }
  int Numero() const { return fpNumero; }
  int Digito() const { return fpDigito; }
  int NumeroCorrespondente() const { return fpNumeroCorrespondente; }
  int TamanhoMaximoNossoNum() const { return fpTamanhoMaximoNossoNum; }
  void SetTamanhoMaximoNossoNum(int v) { fpTamanhoMaximoNossoNum = v; }
  int TamanhoAgencia() const { return fpTamanhoAgencia; }
  int TamanhoConta() const { return fpTamanhoConta; }
  int TamanhoCarteira() const { return fpTamanhoCarteira; }
  int TamanhoNumeroDocumento() const { return fpTamanhoNumeroDocumento; }
  int LayoutVersaoArquivo() const { return fpLayoutVersaoArquivo; }
  void SetLayoutVersaoArquivo(int v) { fpLayoutVersaoArquivo = v; }
  int LayoutVersaoLote() const { return fpLayoutVersaoLote; }
  void SetLayoutVersaoLote(int v) { fpLayoutVersaoLote = v; }
  const std::string& CodigosMoraAceitos() const { return fpCodigosMoraAceitos; }
  const std::string& CodigosGeracaoAceitos() const { return fpCodigosGeracaoAceitos; }
  const std::string& DensidadeGravacao() const { return fpDensidadeGravacao; }
  const std::string& CodParametroMovimento() const { return fpCodParametroMovimento; }
  int CasasDecimaisMoraJuros() const { return fpCasasDecimaisMoraJuros; }
  const rtl::TStringList& OrientacoesBanco() const { return fpOrientacoesBanco; }
  // The widths (ascending) a record of this bank's files of `layout` may have.
  std::span<const int> LargurasRegistro(TRUViLayoutRemessa layout) const {
    return layout == c240 ? fpLarguras240 : fpLarguras400;
  }
  brasil::TRUViCalcDigito& Modulo() { return fpModulo; }
  TRUViBanco& RUViBanco() const { return *fpAOwner; }

  // --- Printed boleto ----------------------------------------------------------------
  // "Pagar preferencialmente nas agencias do <Nome>".
  virtual std::string GetLocalPagamento();
  // The aceite letter; the base gives "S" for atSim and "N" otherwise.
  virtual std::string DefineAceiteSN(TRUViTitulo& titulo);
  // The own number as printed; every bank has its own form.
  virtual std::string MontarCampoNossoNumero(TRUViTitulo& titulo) = 0;
  // The agency and issuer-code field as printed.
  virtual std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) = 0;
  // The carteira as printed: the title's carteira.
  virtual std::string MontarCampoCarteira(TRUViTitulo& titulo);

  // --- Own number --------------------------------------------------------------------
  // The own-number size; the base gives TamanhoMaximoNossoNum.
  virtual int CalcularTamMaximoNossoNumero(const std::string& carteira,
                                           const std::string& nossoNumero = "",
                                           const std::string& convenio = "");
  // The digits the base check digit is computed over: the title's own number.
  virtual std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo);
  // Module 11 (weights 2 to 9, or the bank's, from the right) over
  // MontarCarteiraNossoNumero; remainder 0 or 1 gives "0", else 11 − remainder.
  virtual std::string CalcularDigitoVerificador(TRUViTitulo& titulo);
  // The own number and its digit as a remittance record writes them: when the bank emits
  // (tbBancoEmite), as many zeros as the own-number size and "0"; otherwise the title's own
  // number and CalcularDigitoVerificador ("0" for an empty own number).
  virtual void MontarNossoNumeroRemessa(TRUViTitulo& titulo, std::string& nossoNumero, std::string& digito);

  // --- Barcode and digitable line ----------------------------------------------------
  // The 25 digits at positions 20 to 44 of the barcode.
  virtual std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) = 0;
  // The barcode's general check digit: module 11, weights 2 to 9 from the right; 11 −
  // remainder, "1" when the remainder is 0 or 1.
  virtual std::string CalcularDigitoModulo(const std::string& codigo);
  // The 4-digit due-date factor: days from 03/07/2000, modulo 9000, plus 1000; "0000" for a
  // zero date. A date before 03/07/2000 has no factor and raises ERUViBoleto.
  virtual std::string CalcularFatorVencimento(rtl::TDateTime data);
  // Bank code (3), "9", general check digit, factor (4), value in cents (10), free field
  // (25). Raises ERUViBoleto for a negative value, a value of more than 10 digits in cents,
  // a free field that is not 25 digits or any result that is not 44 digits.
  virtual std::string MontarCodigoBarras(TRUViTitulo& titulo);
  // The 47-digit line of a 44-digit barcode, "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D
  // EEEEEEEEEEEEEE"; ERUViBoleto when the barcode is not 44 digits.
  virtual std::string MontarLinhaDigitavel(const std::string& codigoBarras, TRUViTitulo& titulo);

  // --- Codes of the remittance records -----------------------------------------------
  // ValorMoraJuros × 10^CasasDecimaisMoraJuros, rounded, zero-padded to `largura`.
  virtual std::string DefineValorMoraJuros(int largura, TRUViTitulo& titulo);
  // The title's CodigoMora; else "2" for a monthly rate or value, "1" for the other kinds,
  // "3" without interest.
  virtual std::string DefineCodigoMoraJuros(TRUViTitulo& titulo);
  // The dates below are written in `formato` (FormatDateTime); without the value they are
  // as many zeros as the format has characters.
  virtual std::string DefineDataMoraJuros(TRUViTitulo& titulo, const std::string& formato);
  // "0" without a discount, "2" for a percentage up to a date, else "1".
  virtual std::string DefineCodigoDesconto(TRUViTitulo& titulo);
  virtual std::string DefineDataDesconto(TRUViTitulo& titulo, const std::string& formato);
  // "2" with a fine percentage above zero, else "0".
  virtual std::string DefineCodigoMulta(TRUViTitulo& titulo);
  // With a fine: DataMulta, or the day after Vencimento when DataMulta is zero.
  virtual std::string DefineDataMulta(TRUViTitulo& titulo, const std::string& formato);
  // The guarantor: "1" person, "2" company, "9" other, "0" none.
  virtual std::string DefineTipoInscricaoAvalista(TRUViTitulo& titulo);
  // The issuer: "1" person, "2" company.
  virtual std::string DefineTipoInscricaoCedente();
  // The ordinal digit of the discount kind, "0" to "7".
  virtual std::string TipoDescontoToString(TRUViTipoDesconto tipo);
  // A reserved text that, when not empty, takes the place of the account block (account,
  // its digit and the agency/account digit, 14 characters) in the FEBRABAN CNAB 240 headers,
  // and that the return's header gives back as the issuer code; empty in the base.
  virtual std::string DefineTextoReservado();
  // The especie code of the remittance record: the FEBRABAN CNAB 240 table (note C015;
  // "CH" 01, "DM" 02 ... "CPR" 25), compared without case, "99" for any other text.
  virtual std::string DefineEspecieDoc(TRUViTitulo& titulo);
  // The carteira code of the title's kind: "1" simples, "2" vinculada, "3" caucionada, "4"
  // descontada (FEBRABAN note C006), "1" for the other kinds.
  virtual std::string DefineCaracTitulo(TRUViTitulo& titulo);
  // "1" calendar days, "2" business days.
  virtual std::string DefineTipoDiasProtesto(TRUViTitulo& titulo);
  // The payer: "01" person, "02" company, "99" other, "00" none.
  virtual std::string DefineTipoInscricaoSacado(TRUViTitulo& titulo);
  // The protest and write-off instruction codes of the remittance record; each bank has its
  // own form, so the base raises ERUViBoleto "... não disponível".
  virtual std::string DefineCodigoMovimentoRemessa(TRUViTitulo& titulo);
  // The CNAB 400 message record (type 2) of lines 2 to 5 of the title's Mensagem, or empty
  // when it has at most one line: "2", the four lines without accents (80 characters each),
  // zeroed dates and amounts, carteira (3), agency (5), account (7) and its digit, the own
  // number and digit of MontarNossoNumeroRemessa and the sequence `registros` + 1 (6). Its
  // width follows the own number's: 400 characters for an own number of 11 digits and its digit.
  virtual std::string MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros);

  // --- Return lines ------------------------------------------------------------------
  // TamanhoMaximoNossoNum characters from DefinePosicaoNossoNumeroRetorno.
  virtual std::string DefineNossoNumeroRetorno(const std::string& linha);
  // 46 for CNAB 240, 71 for CNAB 400.
  virtual int DefinePosicaoNossoNumeroRetorno();
  // 39 for CNAB 240, 22 for CNAB 400.
  virtual int DefinePosicaoCarteiraRetorno();
  // The issuer's agency and account in the first detail of a CNAB 400 return (columns 26 and
  // 30; 53 and 59 in CNAB 240) and the account's width there (TamanhoConta).
  virtual int DefinePosicaoAgenciaRetorno();
  virtual int DefinePosicaoContaRetorno();
  virtual int DefineTamanhoContaRetorno();
  // The agency and account digits of a CNAB 240 file header (columns 58 and 71); a CNAB 400
  // return has no such columns (ERUViBoleto).
  virtual int DefinePosicaoAgenciaDigitoRetorno();
  virtual int DefinePosicaoContaDigitoRetorno();
  // What the FEBRABAN CNAB 240 reader takes from a segment T: the issuer's own reference
  // (columns 106-130, trimmed) and the document number (TamanhoNumeroDocumento columns from 59,
  // trimmed).
  virtual std::string DefineSeuNumeroRetorno(std::string_view linha);
  virtual std::string DefineNumeroDocumentoRetorno(std::string_view linha);
  // The issuer's document in a CNAB 240 file header: columns 19-32 for a company (column 18
  // "2"), 22-32 otherwise; letters and digits.
  virtual std::string DefinerCnpjCPFRetorno240(std::string_view header);
  // The motives of a segment T: each pair of columns 214 to 223 that is neither blank nor "00",
  // with the bank's description of it (the text overload of CodMotivoRejeicaoToDescricao).
  virtual void DefineRejeicaoComplementoRetorno(std::string_view linha, TRUViTitulo& titulo);
  // After a segment U has filled its title: the liquidation channel; nothing in the base.
  virtual void DefineCanalLiquidacaoRetorno240(std::string_view linha, TRUViTitulo& titulo);
  // Unless LeCedenteRetorno is set: rtl::Exception when a non-empty document differs from
  // the issuer's, or, with an account, when the agency differs from the issuer's (as
  // integers) or the account from the issuer code (`validaCodCedente`) or from the tail of
  // the issuer's account digits.
  virtual void ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                   bool validaCodCedente = false,
                                   const std::string& cnpjcpf = "");

  // --- Required issuer data (ERUViBoleto when the field is empty) --------------------
  virtual void EhObrigatorioAgencia();
  virtual void EhObrigatorioAgenciaDV();  // "Dígito da agência não informado"
  virtual void EhObrigatorioConta();
  virtual void EhObrigatorioContaDV();
  virtual void EhObrigatorioNomeBeneficiario();

  // --- Code tables -------------------------------------------------------------------
  // Read from the bank's TTabelaOcorrencias for the component's LayoutRemessa.
  virtual TRUViTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia);
  virtual std::string TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo);
  // The description of the code TipoOcorrenciaToCod gives (read as an integer, 0 when it
  // is not one).
  virtual std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo);
  // Motive texts; empty in the base.
  virtual std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo);
  virtual std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                                   const std::string& codMotivo);
  // The remittance movement codes: the bank's table, else the FEBRABAN codes.
  virtual TRUViTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia);
  virtual std::string TipoOcorrenciaToCodRemessa(TRUViTipoOcorrencia tipo);

  // --- CNAB files: written and read by the remittance and return engines -------------
  // The 240 writers return their records joined by CR LF; the 400 writers append theirs,
  // upper-cased, to the remittance list. The readers get the lines of the file (line 0 is its
  // header). The transactions are each bank's: the base raises ERUViBoleto "... não
  // disponível" for them until a layout supplies its own.
  // The FEBRABAN file and batch headers with the bank's code, name and layout versions; the
  // batch counters start again at zero.
  virtual std::string GerarRegistroHeader240(int numeroRemessa);
  virtual std::string GerarRegistroTransacao240(TRUViTitulo& titulo);
  // The FEBRABAN batch trailer (fpQtdRegsLote + 2 records, or three segments per title when
  // no layout counted them; fpQtdRegsCobranca titles of fpVlrRegsCobranca) and file trailer
  // (fpQtdRegsLote + 4 records); the counters are zero afterwards.
  virtual std::string GerarRegistroTrailler240(rtl::TStringList& remessa);
  // The generic CNAB 400 header: "01REMESSA01COBRANCA", issuer code (20) and name, bank code
  // and name, DataArquivo (the remittance's day when zero), CodParametroMovimento and the
  // remittance number (7).
  virtual void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa);
  virtual void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa);
  // "9", blanks and the sequence.
  virtual void GerarRegistroTrailler400(rtl::TStringList& remessa);
  // The FEBRABAN return: the file header's issuer (its document must be the issuer's unless
  // LeCedenteRetorno, which takes the file's issuer instead), then one title per segment T
  // filled by the U lines after it. A file of another bank raises rtl::Exception; a non-digit
  // portfolio code at column 58 of a T line, rtl::EConvertError.
  virtual void LerRetorno240(const TLinhasRetorno& retorno);
  // The generic CNAB 400 return: the header's issuer code (columns 27-46), name, file number
  // and dates; the first detail's agency, account and document. Without LeCedenteRetorno the
  // agency and account must be the issuer's (rtl::Exception) and the code its CodigoCedente
  // (ERUViBoleto "Código da Empresa do arquivo inválido"); with it the issuer takes them. Then
  // one title per type-1 line, with its motives described by the bank's tables; type-4 lines
  // go to LerRetorno400Transacao4. A file of another bank raises ERUViBoleto.
  virtual void LerRetorno400(const TLinhasRetorno& retorno);
  // Whether `linha` is the trailer that ends a return file of the component's LayoutRemessa:
  // record type "9" at column 8 (CNAB 240) or at column 1 (CNAB 400). The return engine
  // refuses a file that does not end with it: a file cut short would lose its last records.
  virtual bool EhTrailerRetorno(std::string_view linha) const;
  // The record kinds this layout writes, for the width checks and the reports of a file
  // that differs from its fixture; empty until the layout writes CNAB files.
  virtual std::span<const TRegistroCnab> RegistrosCnab() const { return {}; }
  // The path of the remittance file: NomeArqRemessa inside DirArqRemessa. Without a name the
  // base raises ERUViBoleto "NomeArqRemessa deve ser informado."; a bank that names its own
  // files overrides this.
  virtual std::string CalcularNomeArquivoRemessa();

  // For the readers the layouts share (banco_class_internal.h):
  // rtl::Exception "<NomeArqRetorno>não é um arquivo de retorno do <Nome>".
  [[noreturn]] void RetornoDeOutroBanco() const;
  // The issuer takes the document of a return file (LeCedenteRetorno) through its setter. A
  // document the setter refuses leaves the issuer's as it was, and the component's
  // AlertasRetorno names it: the titles of the file are read all the same.
  void DocumentoCedenteRetorno(const std::string& documento);

protected:
  // A type-4 line of a CNAB 400 return and the title read before it (nullptr when none);
  // nothing in the base.
  virtual void LerRetorno400Transacao4(std::string_view linha, TRUViTitulo* titulo);
  // The generic CNAB 400 header and trailer that the base writes, for the layouts that list
  // them among their own records.
  static std::span<const TRegistroCnab> RegistrosGenericos400();
  // Segment U of the FEBRABAN return into the title of the T line before it: the amounts of
  // columns 18-137 and the occurrence and credit dates.
  virtual void LerSegmentoU240(const TLinhasRetorno& retorno, std::string_view linha, TRUViTitulo& titulo);
  // The FEBRABAN CNAB 240 headers and trailers that the base writes, for the layouts that
  // list them among their own records.
  static std::span<const TRegistroCnab> RegistrosFebraban240();
  // With LeCedenteRetorno: the issuer takes the kind (column 18), name, agency, account and
  // their digits of a FEBRABAN file header, and the document and agreement given.
  void LerCedenteHeader240(std::string_view header, const std::string& documento, const std::string& convenio);
  TRUViBoleto& Boleto() const;
  TRUViCedente& Cedente() const;
  TRUViLayoutRemessa LayoutRemessa() const;
  // The moment of the remittance being written (TRUViBoleto::MomentoRemessa).
  rtl::TDateTime Agora() const;
  // The title's value in cents, 10 digits; ERUViBoleto when negative or too large.
  std::string ValorCodigoBarras(const TRUViTitulo& titulo) const;
  // Lookups over a table for the layout in force.
  TRUViTipoOcorrencia LerCodigo(const TTabelaOcorrencias& tabela, int codigo) const;
  std::string EscreverCodigo(const TTabelaOcorrencias& tabela, TRUViTipoOcorrencia tipo) const;
  std::string DescreverCodigo(const TTabelaOcorrencias& tabela, int codigo) const;

  TRUViBanco* fpAOwner;
  std::string fpNome;
  int fpNumero;
  int fpDigito;
  int fpNumeroCorrespondente;
  int fpTamanhoMaximoNossoNum;
  int fpTamanhoAgencia;
  int fpTamanhoConta;
  int fpTamanhoCarteira;
  int fpTamanhoNumeroDocumento;
  int fpLayoutVersaoArquivo;
  int fpLayoutVersaoLote;
  std::string fpCodigosMoraAceitos;
  std::string fpCodigosGeracaoAceitos;
  std::string fpDensidadeGravacao;
  std::string fpCodParametroMovimento;
  int fpCasasDecimaisMoraJuros;
  int fpModuloMultiplicadorInicial;
  int fpModuloMultiplicadorFinal;
  int fpModuloMultiplicadorAtual;
  rtl::TStringList fpOrientacoesBanco;
  std::span<const int> fpLarguras240;
  std::span<const int> fpLarguras400;
  // CNAB 240 batch counters of the remittance being written.
  int fpQtdRegsLote = 0;
  int fpQtdRegsCobranca = 0;
  double fpVlrRegsCobranca = 0;
  brasil::TRUViCalcDigito fpModulo;
  const TTabelaOcorrencias* fpOcorrencias;
  const TTabelaOcorrencias* fpMovimentosLidos;
  const TTabelaOcorrencias* fpMovimentosEscritos;
};

}  // namespace boleto
