#include "boleto/banco_class.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// FEBRABAN CNAB 240 movement codes (field C004 of segment P), the remittance codes of the
// banks that do not replace them.
constexpr TOcorrenciaBanco kMovimentosFebraban[] = {
    Ocorrencia(1, toRemessaRegistrar),
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(3, toRemessaProtestoFinsFalimentares),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaConcederDesconto),
    Ocorrencia(8, toRemessaCancelarDesconto),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaSustarProtestoBaixarTitulo),
    Ocorrencia(11, toRemessaSustarProtestoManterCarteira),
    Ocorrencia(12, toRemessaAlterarJurosMora),
    Ocorrencia(13, toRemessaDispensarJuros),
    Ocorrencia(14, toRemessaAlterarMulta),
    Ocorrencia(15, toRemessaDispensarMulta),
    Ocorrencia(16, toRemessaAlterarDesconto),
    Ocorrencia(17, toRemessaNaoConcederDesconto),
    Ocorrencia(18, toRemessaAlterarValorAbatimento),
    Ocorrencia(19, toRemessaAlterarPrazoLimiteRecebimento),
    Ocorrencia(20, toRemessaDispensarPrazoLimiteRecebimento),
    Ocorrencia(21, toRemessaAlterarNumeroTituloBeneficiario),
    Ocorrencia(22, toRemessaAlterarControleParticipante),
    Ocorrencia(23, toRemessaAlterarDadosPagador),
    Ocorrencia(24, toRemessaAlterarDadosSacadorAvalista),
    Ocorrencia(30, toRemessaRecusaAlegacaoPagador),
    Ocorrencia(31, toRemessaAlterarOutrosDados),
    Ocorrencia(33, toRemessaAlterarDadosRateioCredito),
    Ocorrencia(34, toRemessaPedidoCancelamentoDadosRateioCredito),
    Ocorrencia(35, toRemessaPedidoDesagendamentoDebietoAutom),
    Ocorrencia(40, toRemessaAlterarModalidade),
    Ocorrencia(41, toRemessaCancelarInstrucaoProtesto),
    Ocorrencia(42, toRemessaAlterarEspecieTitulo),
    Ocorrencia(43, toRemessaTransferenciaCarteira),
    Ocorrencia(44, toRemessaAlterarContratoCobran),
    Ocorrencia(45, toRemessaNegativacaoSemProtesto),
    Ocorrencia(46, toRemessaBaixaTituloNegativadoSemProtesto),
    Ocorrencia(47, toRemessaAlteracaoValorNominal),
    Ocorrencia(48, toRemessaAlterarValorMinimo),
    Ocorrencia(49, toRemessaAlterarValorMaximo),
};

constexpr TTabelaOcorrencias kTabelaMovimentosFebraban{
    .Comum = kMovimentosFebraban,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TTabelaOcorrencias kTabelaVazia{};

std::string Zeros(const std::string& formato) { return std::string(formato.size(), '0'); }

[[noreturn]] void NaoDisponivel(const std::string& banco, const char* operacao) {
  throw ERUViBoleto(std::string(operacao) + " do banco " + banco + " não disponível");
}

}  // namespace

TRUViBancoClass::TRUViBancoClass(TRUViBanco& owner, const TDadosBanco& d)
    : fpAOwner(&owner),
      fpNome(d.Nome),
      fpNumero(d.Numero),
      fpDigito(d.Digito),
      fpNumeroCorrespondente(d.NumeroCorrespondente),
      fpTamanhoMaximoNossoNum(d.TamanhoMaximoNossoNum),
      fpTamanhoAgencia(d.TamanhoAgencia),
      fpTamanhoConta(d.TamanhoConta),
      fpTamanhoCarteira(d.TamanhoCarteira),
      fpTamanhoNumeroDocumento(d.TamanhoNumeroDocumento),
      fpLayoutVersaoArquivo(d.LayoutVersaoArquivo),
      fpLayoutVersaoLote(d.LayoutVersaoLote),
      fpCodigosMoraAceitos(d.CodigosMoraAceitos),
      fpCodigosGeracaoAceitos(d.CodigosGeracaoAceitos),
      fpDensidadeGravacao(d.DensidadeGravacao),
      fpCodParametroMovimento(d.CodParametroMovimento),
      fpCasasDecimaisMoraJuros(d.CasasDecimaisMoraJuros),
      fpModuloMultiplicadorInicial(d.ModuloMultiplicadorInicial),
      fpModuloMultiplicadorFinal(d.ModuloMultiplicadorFinal),
      fpModuloMultiplicadorAtual(d.ModuloMultiplicadorAtual),
      fpLarguras240(d.Larguras240),
      fpLarguras400(d.Larguras400),
      fpOcorrencias(d.Ocorrencias ? d.Ocorrencias : &kTabelaVazia),
      fpMovimentosLidos(d.MovimentosLidos ? d.MovimentosLidos : &kTabelaMovimentosFebraban),
      fpMovimentosEscritos(d.MovimentosEscritos ? d.MovimentosEscritos : &kTabelaMovimentosFebraban) {
  if (!d.OrientacoesBanco.empty()) fpOrientacoesBanco.Add(std::string(d.OrientacoesBanco));
}

TRUViBoleto& TRUViBancoClass::Boleto() const { return fpAOwner->RUViBoleto(); }
TRUViCedente& TRUViBancoClass::Cedente() const { return Boleto().Cedente(); }
TRUViLayoutRemessa TRUViBancoClass::LayoutRemessa() const { return Boleto().LayoutRemessa; }
rtl::TDateTime TRUViBancoClass::Agora() const { return Boleto().MomentoRemessa(); }

// --- Printed boleto ---------------------------------------------------------------------

std::string TRUViBancoClass::GetLocalPagamento() {
  return "Pagar preferencialmente nas agencias do " + fpNome;
}

std::string TRUViBancoClass::DefineAceiteSN(TRUViTitulo& titulo) {
  return titulo.Aceite == atSim ? "S" : "N";
}

std::string TRUViBancoClass::MontarCampoCarteira(TRUViTitulo& titulo) { return titulo.Carteira(); }

// --- Own number -------------------------------------------------------------------------

int TRUViBancoClass::CalcularTamMaximoNossoNumero(const std::string&, const std::string&,
                                                  const std::string&) {
  return fpTamanhoMaximoNossoNum;
}

std::string TRUViBancoClass::MontarCarteiraNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero();
}

std::string TRUViBancoClass::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  if (fpModuloMultiplicadorInicial > 0) fpModulo.MultiplicadorInicial = fpModuloMultiplicadorInicial;
  if (fpModuloMultiplicadorFinal > 0) fpModulo.MultiplicadorFinal = fpModuloMultiplicadorFinal;
  if (fpModuloMultiplicadorAtual > 0) fpModulo.MultiplicadorAtual = fpModuloMultiplicadorAtual;
  fpModulo.Documento = MontarCarteiraNossoNumero(titulo);
  fpModulo.Calcular();
  return std::to_string(fpModulo.DigitoFinal());
}

void TRUViBancoClass::MontarNossoNumeroRemessa(TRUViTitulo& titulo, std::string& nossoNumero, std::string& digito) {
  if (Cedente().ResponEmissao == tbBancoEmite) {
    // The bank numbers the titles it emits.
    const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero(), Cedente().Convenio);
    nossoNumero = std::string(static_cast<std::size_t>(std::max(tamanho, 0)), '0');
    digito = "0";
    return;
  }
  nossoNumero = titulo.NossoNumero();
  digito = nossoNumero.empty() ? "0" : CalcularDigitoVerificador(titulo);
}

// --- Barcode and digitable line ---------------------------------------------------------

std::string TRUViBancoClass::CalcularDigitoModulo(const std::string& codigo) {
  fpModulo.CalculoPadrao();
  fpModulo.Documento = codigo;
  fpModulo.Calcular();
  const int resto = fpModulo.ModuloFinal();
  return resto < 2 ? "1" : std::to_string(11 - resto);
}

std::string TRUViBancoClass::CalcularFatorVencimento(rtl::TDateTime data) {
  if (data == 0) return "0000";
  const int64_t dias = rtl::Trunc(rtl::DateOf(data)) - rtl::Trunc(rtl::EncodeDate(2000, 7, 3));
  // The cycle of 9000 factors starts on 03/07/2000; an earlier day would give a factor of
  // another cycle's day.
  if (dias < 0)
    throw ERUViBoleto("Vencimento " + rtl::FormatDateTime("dd/mm/yyyy", data) +
                      " anterior a 03/07/2000 não tem fator de vencimento");
  return rtl::IntToStrZero(dias % 9000 + 1000, 4);
}

std::string TRUViBancoClass::ValorCodigoBarras(const TRUViTitulo& titulo) const {
  const rtl::Currency valor = rtl::RoundHalfEven(titulo.ValorDocumento(), 2);
  const int64_t centavos = valor.Raw() / 100;
  const std::string texto = rtl::FormatCurr("#,##0.00", valor, rtl::TFormatSettings::Brazil());
  if (centavos < 0) throw ERUViBoleto("Valor do documento negativo: " + texto);
  if (centavos > 9999999999LL)
    throw ERUViBoleto("Valor do documento " + texto + " não cabe nos 10 dígitos do código de barras");
  return rtl::IntToStrZero(centavos, 10);
}

std::string TRUViBancoClass::MontarCodigoBarras(TRUViTitulo& titulo) {
  const std::string campoLivre = DefineCampoLivreCodigoBarras(titulo);
  if (campoLivre.size() != 25 || !rtl::StrIsNumber(campoLivre))
    throw ERUViBoleto("Campo livre do código de barras do " + fpNome +
                      " deve ter 25 dígitos: \"" + campoLivre + "\"");
  const std::string corpo = rtl::IntToStrZero(fpNumero, 3) + "9" +
                            CalcularFatorVencimento(titulo.Vencimento()) +
                            ValorCodigoBarras(titulo) + campoLivre;
  const std::string codigo = corpo.substr(0, 4) + CalcularDigitoModulo(corpo) + corpo.substr(4);
  if (codigo.size() != 44 || !rtl::StrIsNumber(codigo))
    throw ERUViBoleto("Código de barras do " + fpNome + " deve ter 44 dígitos: \"" + codigo + "\"");
  return codigo;
}

std::string TRUViBancoClass::MontarLinhaDigitavel(const std::string& codigoBarras, TRUViTitulo&) {
  if (codigoBarras.size() != 44 || !rtl::StrIsNumber(codigoBarras))
    throw ERUViBoleto("Código de barras deve ter 44 dígitos: \"" + codigoBarras + "\"");
  const auto campo = [this](const std::string& digitos) {
    fpModulo.FormulaDigito = brasil::frModulo10;
    fpModulo.MultiplicadorInicial = 2;
    fpModulo.MultiplicadorFinal = 1;
    fpModulo.MultiplicadorAtual = 0;
    fpModulo.Documento = digitos;
    fpModulo.Calcular();
    const std::string c = digitos + std::to_string(fpModulo.DigitoFinal());
    return c.substr(0, 5) + "." + c.substr(5);
  };
  const std::string campo1 = campo(codigoBarras.substr(0, 4) + codigoBarras.substr(19, 5));
  const std::string campo2 = campo(codigoBarras.substr(24, 10));
  const std::string campo3 = campo(codigoBarras.substr(34, 10));
  return campo1 + " " + campo2 + " " + campo3 + " " + codigoBarras.substr(4, 1) + " " +
         codigoBarras.substr(5, 14);
}

// --- Codes of the remittance records ----------------------------------------------------

std::string TRUViBancoClass::DefineValorMoraJuros(int largura, TRUViTitulo& titulo) {
  const long double valor = titulo.ValorMoraJuros * std::pow(10.0L, fpCasasDecimaisMoraJuros);
  return rtl::IntToStrZero(rtl::Round(valor), largura);
}

std::string TRUViBancoClass::DefineCodigoMoraJuros(TRUViTitulo& titulo) {
  if (!titulo.CodigoMora().empty()) return titulo.CodigoMora();
  if (titulo.ValorMoraJuros > 0)
    return titulo.CodigoMoraJuros == cjTaxaMensal || titulo.CodigoMoraJuros == cjValorMensal ? "2" : "1";
  return "3";
}

std::string TRUViBancoClass::DefineDataMoraJuros(TRUViTitulo& titulo, const std::string& formato) {
  if (titulo.ValorMoraJuros > 0 && titulo.DataMoraJuros > 0)
    return rtl::FormatDateTime(formato, titulo.DataMoraJuros);
  return Zeros(formato);
}

std::string TRUViBancoClass::DefineCodigoDesconto(TRUViTitulo& titulo) {
  if (titulo.ValorDesconto <= rtl::Currency(0)) return "0";
  return titulo.TipoDesconto == tdPercentualAteDataInformada ? "2" : "1";
}

std::string TRUViBancoClass::DefineDataDesconto(TRUViTitulo& titulo, const std::string& formato) {
  if (titulo.ValorDesconto > rtl::Currency(0) && titulo.DataDesconto > 0)
    return rtl::FormatDateTime(formato, titulo.DataDesconto);
  return Zeros(formato);
}

std::string TRUViBancoClass::DefineCodigoMulta(TRUViTitulo& titulo) {
  return titulo.PercentualMulta > 0 ? "2" : "0";
}

std::string TRUViBancoClass::DefineDataMulta(TRUViTitulo& titulo, const std::string& formato) {
  if (titulo.PercentualMulta <= 0) return Zeros(formato);
  return rtl::FormatDateTime(formato, titulo.DataMulta > 0 ? titulo.DataMulta
                                                           : rtl::IncDay(titulo.Vencimento(), 1));
}

std::string TRUViBancoClass::DefineTipoInscricaoAvalista(TRUViTitulo& titulo) {
  switch (titulo.Sacado.SacadoAvalista.Pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    case pOutras: return "9";
    default: return "0";
  }
}

std::string TRUViBancoClass::DefineTipoInscricaoCedente() {
  return Cedente().TipoInscricao == pFisica ? "1" : "2";
}

std::string TRUViBancoClass::TipoDescontoToString(TRUViTipoDesconto tipo) {
  return std::to_string(static_cast<int>(tipo));
}

std::string TRUViBancoClass::DefineTextoReservado() { return ""; }

std::string TRUViBancoClass::DefineEspecieDoc(TRUViTitulo& titulo) {
  static constexpr std::string_view kEspecies[] = {
      "CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
      "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD", "CPR",
  };
  const std::string especie = rtl::UpperCase(rtl::Trim(titulo.EspecieDoc));
  for (std::size_t i = 0; i < std::size(kEspecies); ++i)
    if (kEspecies[i] == especie) return rtl::IntToStrZero(static_cast<int64_t>(i + 1), 2);
  return "99";
}

std::string TRUViBancoClass::DefineCaracTitulo(TRUViTitulo& titulo) {
  switch (titulo.CaracTitulo) {
    case tcVinculada: return "2";
    case tcCaucionada: return "3";
    case tcDescontada: return "4";
    default: return "1";
  }
}

std::string TRUViBancoClass::DefineTipoDiasProtesto(TRUViTitulo& titulo) {
  switch (titulo.TipoDiasProtesto) {
    case diCorridos: return "1";
    case diUteis: return "2";
    default: return "0";
  }
}

std::string TRUViBancoClass::DefineTipoInscricaoSacado(TRUViTitulo& titulo) {
  switch (titulo.Sacado.Pessoa) {
    case pFisica: return "01";
    case pJuridica: return "02";
    case pOutras: return "99";
    default: return "00";
  }
}

std::string TRUViBancoClass::DefineCodigoMovimentoRemessa(TRUViTitulo&) {
  NaoDisponivel(fpNome, "Código de protesto e baixa da remessa");
}

std::string TRUViBancoClass::MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) {
  const rtl::TStringList& mensagem = titulo.Mensagem;
  if (mensagem.Count() <= 1) return "";
  const TRUViCedente& c = Cedente();
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  std::string linhas[4];
  for (int i = 0; i < 4; ++i) linhas[i] = i + 1 < mensagem.Count() ? rtl::RemoveAccents(mensagem[i + 1]) : "";
  // The own number and its digit keep their widths: the record is 400 characters for the
  // banks whose own number and digit make 12, and the sequence follows them.
  const int fimNossoNumero = 382 + std::max<int>(1, static_cast<int>(nossoNumero.size()));
  const int fimDigito = fimNossoNumero + std::max<int>(1, static_cast<int>(digito.size()));
  const TCampoCnab campos[] = {
      {1, 1, '9', "Identificação do registro"},
      {2, 81, 'X', "Mensagem 1"},
      {82, 161, 'X', "Mensagem 2"},
      {162, 241, 'X', "Mensagem 3"},
      {242, 321, 'X', "Mensagem 4"},
      {322, 327, '9', "Data limite do desconto 2"},
      {328, 340, '9', "Valor do desconto 2"},
      {341, 346, '9', "Data limite do desconto 3"},
      {347, 359, '9', "Valor do desconto 3"},
      {360, 366, 'X', "Reserva"},
      {367, 369, '9', "Carteira"},
      {370, 374, '9', "Agência"},
      {375, 381, '9', "Conta corrente"},
      {382, 382, 'X', "Dígito da conta"},
      {383, fimNossoNumero, '9', "Nosso número"},
      {fimNossoNumero + 1, fimDigito, 'X', "Dígito do nosso número"},
      {fimDigito + 1, fimDigito + 6, '9', "Número sequencial do registro"},
  };
  const TRegistroCnab registro{"Mensagens", fimDigito + 6, Marca400('2'), campos};
  return MontarRegistro(
      registro, {"2", linhas[0], linhas[1], linhas[2], linhas[3], "0", "0", "0", "0", "",
                 std::to_string(rtl::StrToInt64(rtl::Trim(titulo.Carteira()))),
                 std::to_string(rtl::StrToInt64Def(rtl::OnlyNumber(c.Agencia()), 0)),
                 std::to_string(rtl::StrToInt64Def(rtl::OnlyNumber(c.Conta()), 0)), c.ContaDigito, nossoNumero,
                 digito, std::to_string(registros + 1)});
}

// --- Return lines -----------------------------------------------------------------------

std::string TRUViBancoClass::DefineNossoNumeroRetorno(const std::string& linha) {
  return rtl::Copy(linha, DefinePosicaoNossoNumeroRetorno(), fpTamanhoMaximoNossoNum);
}

int TRUViBancoClass::DefinePosicaoNossoNumeroRetorno() { return LayoutRemessa() == c240 ? 46 : 71; }

int TRUViBancoClass::DefinePosicaoCarteiraRetorno() { return LayoutRemessa() == c240 ? 39 : 22; }

int TRUViBancoClass::DefinePosicaoAgenciaRetorno() { return LayoutRemessa() == c240 ? 53 : 26; }

int TRUViBancoClass::DefinePosicaoContaRetorno() { return LayoutRemessa() == c240 ? 59 : 30; }

int TRUViBancoClass::DefineTamanhoContaRetorno() { return fpTamanhoConta; }

int TRUViBancoClass::DefinePosicaoAgenciaDigitoRetorno() {
  if (LayoutRemessa() != c240)
    throw ERUViBoleto("Método DefinePosicaoAgenciaDigiretorno  não implementado CNAB400!");
  return 58;
}

int TRUViBancoClass::DefinePosicaoContaDigitoRetorno() {
  if (LayoutRemessa() != c240) throw ERUViBoleto("Método DefinePosicaoContaDigitoRetorno  não implementado CNAB400!");
  return 71;
}

void TRUViBancoClass::ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                          bool validaCodCedente, const std::string& cnpjcpf) {
  if (Boleto().LeCedenteRetorno) return;
  const TRUViCedente& cedente = Cedente();
  if (!cnpjcpf.empty() &&
      rtl::UpperCase(rtl::OnlyAlphaNum(cnpjcpf)) != rtl::UpperCase(rtl::OnlyAlphaNum(cedente.CNPJCPF())))
    throw rtl::Exception("CNPJ\\CPF: " + cnpjcpf + " do arquivo não corresponde aos dados do Cedente!");
  if (conta.empty()) return;
  const std::string digitosConta = rtl::OnlyNumber(cedente.Conta());
  bool difere = rtl::StrToInt64Def(agencia, -1) != rtl::StrToInt64Def(rtl::OnlyNumber(cedente.Agencia()), -2);
  if (validaCodCedente)
    difere = difere || rtl::StrToInt64Def(conta, -1) != rtl::StrToInt64Def(cedente.CodigoCedente, -2);
  else
    difere = difere || !rtl::EndsStr(conta, digitosConta);
  if (difere)
    throw rtl::Exception("Agencia: " + agencia + " \\ Conta: " + conta +
                         " do arquivo não correspondem aos dados do Cedente!");
}

// --- Required issuer data ---------------------------------------------------------------

void TRUViBancoClass::EhObrigatorioAgencia() {
  if (rtl::Trim(Cedente().Agencia()).empty()) throw ERUViBoleto("Agência não informada");
}
void TRUViBancoClass::EhObrigatorioAgenciaDV() {
  if (rtl::Trim(Cedente().AgenciaDigito).empty()) throw ERUViBoleto("Dígito da agência não informado");
}
void TRUViBancoClass::EhObrigatorioConta() {
  if (rtl::Trim(Cedente().Conta()).empty()) throw ERUViBoleto("Conta não informada");
}
void TRUViBancoClass::EhObrigatorioContaDV() {
  if (rtl::Trim(Cedente().ContaDigito).empty()) throw ERUViBoleto("Dígito da conta não informado");
}
void TRUViBancoClass::EhObrigatorioNomeBeneficiario() {
  if (rtl::Trim(Cedente().NomeCedente).empty()) throw ERUViBoleto("Nome do cedente não informado");
}

// --- Code tables ------------------------------------------------------------------------

TRUViTipoOcorrencia TRUViBancoClass::LerCodigo(const TTabelaOcorrencias& tabela, int codigo) const {
  for (const auto& linhas : {LayoutRemessa() == c240 ? tabela.Cnab240 : tabela.Cnab400, tabela.Comum})
    for (const TOcorrenciaBanco& o : linhas)
      if (o.Codigo == codigo && o.Leitura != toTipoOcorrenciaNenhum) return o.Leitura;
  return tabela.TipoNaoListado;
}

std::string TRUViBancoClass::EscreverCodigo(const TTabelaOcorrencias& tabela,
                                            TRUViTipoOcorrencia tipo) const {
  for (const auto& linhas : {LayoutRemessa() == c240 ? tabela.Cnab240 : tabela.Cnab400, tabela.Comum})
    for (const TOcorrenciaBanco& o : linhas)
      if (o.Escrita == tipo && tipo != toTipoOcorrenciaNenhum) return rtl::IntToStrZero(o.Codigo, 2);
  return std::string(tabela.CodigoNaoListado);
}

std::string TRUViBancoClass::DescreverCodigo(const TTabelaOcorrencias& tabela, int codigo) const {
  const bool cnab240 = LayoutRemessa() == c240;
  for (const auto& linhas : {cnab240 ? tabela.Cnab240 : tabela.Cnab400, tabela.Comum})
    for (const TOcorrenciaBanco& o : linhas)
      if (o.Codigo == codigo && !o.Descricao.empty()) return std::string(o.Descricao);
  return std::string(cnab240 ? tabela.DescricaoNaoListada240 : tabela.DescricaoNaoListada400);
}

TRUViTipoOcorrencia TRUViBancoClass::CodOcorrenciaToTipo(int codOcorrencia) {
  return LerCodigo(*fpOcorrencias, codOcorrencia);
}

std::string TRUViBancoClass::TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) {
  return EscreverCodigo(*fpOcorrencias, tipo);
}

std::string TRUViBancoClass::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescreverCodigo(*fpOcorrencias, InteiroDef(TipoOcorrenciaToCod(tipo), 0));
}

std::string TRUViBancoClass::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia, int) { return ""; }

std::string TRUViBancoClass::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia, const std::string&) {
  return "";
}

TRUViTipoOcorrencia TRUViBancoClass::CodOcorrenciaToTipoRemessa(int codOcorrencia) {
  return LerCodigo(*fpMovimentosLidos, codOcorrencia);
}

std::string TRUViBancoClass::TipoOcorrenciaToCodRemessa(TRUViTipoOcorrencia tipo) {
  return EscreverCodigo(*fpMovimentosEscritos, tipo);
}

// --- CNAB files -------------------------------------------------------------------------

namespace {

constexpr TRegistroCnab kRegistrosFebraban240[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivoFebraban240},
    {"Header de lote", 240, Marca240('1'), kHeaderLoteFebraban240},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLoteFebraban240},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivoFebraban240},
};

// Header (type 0), CNAB 400 — the generic form most banks' files keep.
constexpr TCampoCnab kHeaderGenerico400[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 46, '9', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 107, 'X', "Brancos"},
    {108, 110, 'B', "Parâmetro de movimento"},
    {111, 117, '9', "Número sequencial da remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same form.
constexpr TCampoCnab kTrailerGenerico400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kRegistrosGenericos400[] = {
    {"Header", 400, Marca400('0'), kHeaderGenerico400},
    {"Trailer", 400, Marca400('9'), kTrailerGenerico400},
};

}  // namespace

std::span<const TRegistroCnab> TRUViBancoClass::RegistrosFebraban240() { return kRegistrosFebraban240; }

std::span<const TRegistroCnab> TRUViBancoClass::RegistrosGenericos400() { return kRegistrosGenericos400; }

void TRUViBancoClass::RetornoDeOutroBanco() const {
  throw rtl::Exception(Boleto().NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
}

bool TRUViBancoClass::EhTrailerRetorno(std::string_view linha) const {
  return LayoutRemessa() == c240 ? Coluna(linha, 8, 8) == "9" : Coluna(linha, 1, 1) == "9";
}

void TRUViBancoClass::DocumentoCedenteRetorno(const std::string& documento) {
  TRUViCedente& cedente = Cedente();
  const std::string anterior = cedente.CNPJCPF();
  try {
    cedente.SetCNPJCPF(documento);
  } catch (const ERUViBoleto& e) {
    Boleto().AlertasRetorno.Add(e.Message + " no arquivo de retorno " + Boleto().NomeArqRetorno + "; o cedente " +
                                (anterior.empty() ? "continua sem documento" : "mantém " + anterior));
  }
}

std::string TRUViBancoClass::CalcularNomeArquivoRemessa() {
  const TRUViBoleto& boleto = Boleto();
  if (rtl::Trim(boleto.NomeArqRemessa).empty()) throw ERUViBoleto("NomeArqRemessa deve ser informado.");
  return CaminhoArquivo(boleto.DirArqRemessa, boleto.NomeArqRemessa);
}

std::string TRUViBancoClass::GerarRegistroHeader240(int numeroRemessa) {
  fpQtdRegsLote = 0;
  fpQtdRegsCobranca = 0;
  fpVlrRegsCobranca = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string inscricao = DefineTipoInscricaoCedente();
  const std::string documento = Documento(c.CNPJCPF());
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  std::string conta = rtl::OnlyNumber(c.Conta());
  std::string digitoConta = c.ContaDigito;
  std::string digitoAgenciaConta = c.DigitoVerificadorAgenciaConta;
  // A bank's reserved text fills the whole account block (account, its digit, agency/account digit).
  const std::string reservado = rtl::Trim(DefineTextoReservado());
  if (!reservado.empty()) {
    const std::string bloco = ZerosEsquerda(reservado, 14);
    conta = bloco.substr(0, 12);
    digitoConta = bloco.substr(12, 1);
    digitoAgenciaConta = bloco.substr(13, 1);
  }
  const std::string remessa = std::to_string(numeroRemessa);
  const std::string arquivo = MontarRegistro(kRegistrosFebraban240[0],
                        {banco, "0000", "0", "", inscricao, documento, c.Convenio, agencia, c.AgenciaDigito, conta,
                         digitoConta, digitoAgenciaConta, c.NomeCedente, fpNome, "", "1",
                         DataCnab(agora, "ddmmyyyy"), rtl::FormatDateTime("hhnnss", agora), remessa,
                         std::to_string(fpLayoutVersaoArquivo), fpDensidadeGravacao, "", "", ""});
  return arquivo + "\r\n" +
         MontarRegistro(kRegistrosFebraban240[1],
                        {banco, "0001", "1", "R", "01", "", std::to_string(fpLayoutVersaoLote), "", inscricao,
                         documento, c.Convenio, agencia, c.AgenciaDigito, conta, digitoConta,
                         digitoAgenciaConta, c.NomeCedente, "", "", remessa,
                         DataCnab(agora, "ddmmyyyy"), "0", ""});
}

std::string TRUViBancoClass::GerarRegistroTransacao240(TRUViTitulo&) {
  NaoDisponivel(fpNome, "Remessa CNAB 240");
}

std::string TRUViBancoClass::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  // A layout that does not count its segments writes P, Q and R for every title.
  if (fpQtdRegsLote == 0) fpQtdRegsLote = 3 * remessa.Count() - 3;
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  std::string registros =
      MontarRegistro(kRegistrosFebraban240[2], {banco, "0001", "5", "", std::to_string(fpQtdRegsLote + 2),
                                                std::to_string(fpQtdRegsCobranca), Centavos(fpVlrRegsCobranca), "0",
                                                "0", "0", "0", "0", "0", "", ""});
  registros += "\r\n" + MontarRegistro(kRegistrosFebraban240[3],
                                        {banco, "9999", "9", "", "1", std::to_string(fpQtdRegsLote + 4), "0", ""});
  fpQtdRegsLote = 0;
  fpQtdRegsCobranca = 0;
  fpVlrRegsCobranca = 0;
  return registros;
}
void TRUViBancoClass::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const rtl::TDateTime data = Boleto().DataArquivo != 0 ? Boleto().DataArquivo : Agora();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosGenericos400[0],
      {"01REMESSA01", "COBRANCA", Cedente().CodigoCedente, Cedente().NomeCedente, std::to_string(fpNumero), fpNome,
       DataCnab(data, "ddmmyy"), "", fpCodParametroMovimento, std::to_string(numeroRemessa), "", "000001"})));
}
void TRUViBancoClass::GerarRegistroTransacao400(TRUViTitulo&, rtl::TStringList&) {
  NaoDisponivel(fpNome, "Remessa CNAB 400");
}
void TRUViBancoClass::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistrosGenericos400[1], {"9", "", std::to_string(remessa.Count() + 1)}));
}
void TRUViBancoClass::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  const int64_t banco = Inteiro(header, 1, 3, -1);
  if (banco != fpNumero && (fpNumeroCorrespondente == 0 || banco != fpNumeroCorrespondente)) RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string documento = DefinerCnpjCPFRetorno240(header);
  ValidarDadosRetorno("", "", false, documento);
  LerCedenteHeader240(header, documento, TextoTrim(header, 33, 52));

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  TRUViTitulo* titulo = nullptr;
  const int posicaoCarteira = DefinePosicaoCarteiraRetorno();
  const int tamanhoCarteira = std::max(fpTamanhoCarteira, 1);
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 8, 8) != "3") continue;
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "U") {
      // A U line before any T has no title to fill.
      if (titulo) {
        LerSegmentoU240(retorno, linha, *titulo);
        DefineCanalLiquidacaoRetorno240(linha, *titulo);
      }
      continue;
    }
    if (segmento != "T") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    titulo = &t;
    t.SeuNumero = DefineSeuNumeroRetorno(linha);
    t.NumeroDocumento = DefineNumeroDocumentoRetorno(linha);
    t.SetCarteira(Texto(linha, posicaoCarteira, posicaoCarteira + tamanhoCarteira - 1));
    // Column 58: the portfolio (FEBRABAN note C006); a digit outside the five keeps the default.
    const std::string_view carac = Coluna(linha, 58, 58);
    if (carac.size() != 1 || !rtl::CharIsNum(carac[0]))
      throw rtl::EConvertError("'" + std::string(carac) + "' is not a valid integer value");
    static constexpr TRUViCaracTitulo kCarac[] = {tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor};
    if (carac[0] >= '1' && carac[0] <= '5') t.CaracTitulo = kCarac[carac[0] - '1'];
    t.SetVencimento(Data(retorno, linha, 74, 76, 78, 4));
    t.SetValorDocumento(Valor(linha, 82, 96));
    t.SetNossoNumero(DefineNossoNumeroRetorno(std::string(linha)));
    t.ValorDespesaCobranca = Valor(linha, 199, 213);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
    DefineRejeicaoComplementoRetorno(linha, t);
  }
}

std::string TRUViBancoClass::DefineSeuNumeroRetorno(std::string_view linha) { return TextoTrim(linha, 106, 130); }

std::string TRUViBancoClass::DefineNumeroDocumentoRetorno(std::string_view linha) {
  return TextoTrim(linha, 59, 58 + fpTamanhoNumeroDocumento);
}

std::string TRUViBancoClass::DefinerCnpjCPFRetorno240(std::string_view header) {
  return Documento(Coluna(header, 18, 18) == "2" ? Texto(header, 19, 32) : Texto(header, 22, 32));
}

void TRUViBancoClass::DefineRejeicaoComplementoRetorno(std::string_view linha, TRUViTitulo& t) {
  for (int coluna = 214; coluna <= 222; coluna += 2) {
    const std::string motivo = TextoTrim(linha, coluna, coluna + 1);
    if (motivo.empty() || motivo == "00") continue;
    t.MotivoRejeicaoComando.Add(Texto(linha, coluna, coluna + 1));
    t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
  }
}

void TRUViBancoClass::DefineCanalLiquidacaoRetorno240(std::string_view, TRUViTitulo&) {}

void TRUViBancoClass::LerCedenteHeader240(std::string_view header, const std::string& documento,
                                          const std::string& convenio) {
  if (!Boleto().LeCedenteRetorno) return;
  TRUViCedente& cedente = Cedente();
  // The kind first: the document setter reads it to tell a CPF from a CNPJ.
  cedente.TipoInscricao = Coluna(header, 18, 18) == "1" ? pFisica : pJuridica;
  cedente.NomeCedente = TextoTrim(header, 73, 102);
  DocumentoCedenteRetorno(documento);
  cedente.Convenio = convenio;
  const int agencia = DefinePosicaoAgenciaRetorno();
  cedente.SetAgencia(TextoTrim(header, agencia, agencia + 4));
  cedente.AgenciaDigito = TextoTrim(header, DefinePosicaoAgenciaDigitoRetorno(), DefinePosicaoAgenciaDigitoRetorno());
  // A bank whose headers carry a reserved text there (DefineTextoReservado) gives its issuer code back.
  if (!rtl::Trim(DefineTextoReservado()).empty()) {
    cedente.CodigoCedente = TextoTrim(header, 59, 72);
    return;
  }
  const int conta = DefinePosicaoContaRetorno();
  cedente.SetConta(TextoTrim(header, conta, conta + 11));
  cedente.ContaDigito = TextoTrim(header, DefinePosicaoContaDigitoRetorno(), DefinePosicaoContaDigitoRetorno());
}

void TRUViBancoClass::LerSegmentoU240(const TLinhasRetorno& retorno, std::string_view linha, TRUViTitulo& titulo) {
  LerValoresSegmentoU(linha, titulo);
  titulo.DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
  titulo.DataCredito = Data(retorno, linha, 146, 148, 150, 4);
}

void TRUViBancoClass::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero)
    throw ERUViBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  const std::string codigo = TextoTrim(header, 27, 46);
  const std::string nome = TextoTrim(header, 47, 76);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  boleto.DataCreditoLanc = Data(retorno, header, 380, 382, 384, 2);

  // The issuer's agency, account and document are in the first detail.
  const std::string_view detalhe = retorno[1];
  const int posicaoAgencia = DefinePosicaoAgenciaRetorno();
  const int posicaoConta = DefinePosicaoContaRetorno();
  const int fimConta = posicaoConta + DefineTamanhoContaRetorno() - 1;
  const std::string agencia = TextoTrim(detalhe, posicaoAgencia, posicaoAgencia + fpTamanhoAgencia - 1);
  const std::string conta = TextoTrim(detalhe, posicaoConta, fimConta);
  const std::string digitoConta = TextoTrim(detalhe, fimConta + 1, fimConta + 1);
  const bool pessoaFisica = Coluna(detalhe, 2, 3) == "11";
  const std::string documento = Documento(pessoaFisica ? Texto(detalhe, 7, 17) : Texto(detalhe, 4, 17));
  ValidarDadosRetorno(agencia, conta);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno) {
    if (codigo != ZerosEsquerda(cedente.CodigoCedente, 20)) throw ERUViBoleto("Código da Empresa do arquivo inválido");
    cedente.TipoInscricao = pessoaFisica ? pFisica : pJuridica;
  } else {
    // The kind first: the document setter reads it to tell a CPF from a CNPJ.
    cedente.TipoInscricao = pessoaFisica ? pFisica : pJuridica;
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigo;
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = digitoConta;
  }

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  // The occurrences whose first motive is listed even when it is "00".
  static constexpr int kComMotivo[] = {2, 6, 9, 10, 12, 13, 14, 15, 17, 33};
  const int posicaoCarteira = DefinePosicaoCarteiraRetorno();
  TRUViTitulo* anterior = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view tipo = Coluna(linha, 1, 1);
    if (tipo == "4") {
      LerRetorno400Transacao4(linha, anterior);
      continue;
    }
    if (tipo != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    anterior = &t;
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int ocorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 19) {
      const std::string motivo = Texto(linha, 295, 295);
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(motivo == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      const bool listaZero = std::find(std::begin(kComMotivo), std::end(kComMotivo), ocorrencia) != std::end(kComMotivo);
      for (int coluna = 319; coluna <= 327; coluna += 2) {
        std::string motivo = Texto(linha, coluna, coluna + 1);
        if (rtl::Trim(motivo).empty()) motivo = "00";
        const bool zero = motivo == "00";
        if (coluna == 319 && zero && !listaZero) {
          t.MotivoRejeicaoComando.Add("00");
          t.DescricaoMotivoRejeicaoComando.Add("Sem Motivo");
          continue;
        }
        if (coluna != 319 && zero) continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(
            rtl::StrIsNumber(motivo) ? CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::StrToInt(motivo))
                                     : CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
      }
    }
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.ValorPago = t.ValorRecebido;
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    t.SetNossoNumero(DefineNossoNumeroRetorno(std::string(linha)));
    t.SetCarteira(Texto(linha, posicaoCarteira, posicaoCarteira + 2));
    t.Liquidacao.Banco = static_cast<int>(Inteiro(linha, 166, 168, -1));
    t.Liquidacao.Agencia = Texto(linha, 169, 172);
    t.Liquidacao.Origem.clear();
    t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

void TRUViBancoClass::LerRetorno400Transacao4(std::string_view, TRUViTitulo*) {}

// --- Helpers of the layouts -------------------------------------------------------------

std::string ZerosEsquerda(const std::string& s, int n) { return rtl::PadLeft(s, n, '0'); }

std::string CaminhoArquivo(const std::string& pasta, const std::string& nome) {
  return pasta.empty() ? nome : rtl::IncludeTrailingPathDelimiter(pasta) + nome;
}

std::string SemZerosEsquerda(const std::string& s) {
  const auto i = s.find_first_not_of('0');
  return i == std::string::npos ? "" : s.substr(i);
}

int InteiroDef(const std::string& s, int def) { return rtl::StrToIntDef(rtl::Trim(s), def); }

void LerValoresSegmentoU(std::string_view linha, TRUViTitulo& t) {
  t.ValorMoraJuros = Valor(linha, 18, 32).ToDouble();
  t.ValorDesconto = Valor(linha, 33, 47);
  t.ValorAbatimento = Valor(linha, 48, 62);
  t.ValorIOF = Valor(linha, 63, 77);
  t.ValorPago = Valor(linha, 78, 92);
  t.ValorRecebido = Valor(linha, 93, 107);
  t.ValorOutrasDespesas = Valor(linha, 108, 122);
  t.ValorOutrosCreditos = Valor(linha, 123, 137);
}

std::string DigitoBradesco(brasil::TRUViCalcDigito& modulo, const std::string& carteiraNossoNumero) {
  modulo.CalculoPadrao();
  modulo.MultiplicadorFinal = 7;
  modulo.Documento = carteiraNossoNumero;
  modulo.Calcular();
  const int resto = modulo.ModuloFinal();
  return resto == 1 ? "P" : resto == 0 ? "0" : std::to_string(11 - resto);
}

double PercentualDaMulta(const TRUViTitulo& titulo) {
  if (!titulo.MultaValorFixo) return titulo.PercentualMulta;
  const double valor = titulo.ValorDocumento().ToDouble();
  return valor > 0 ? titulo.PercentualMulta / valor * 100.0 : 0.0;
}

std::string InstrucoesBradesco400(TRUViBancoClass& banco, TRUViTitulo& titulo) {
  return InstrucoesProtestoBaixa400(titulo, banco.TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo));
}

int RestoModulo11(const std::string& digitos, bool descendente) {
  int soma = 0;
  int peso = descendente ? 9 : 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = descendente ? (peso == 2 ? 9 : peso - 1) : (peso == 9 ? 2 : peso + 1);
  }
  return soma % 11;
}

std::string Documento(const std::string& s) { return rtl::UpperCase(rtl::OnlyAlphaNum(s)); }

std::string IdentificacaoTitulo(TRUViTitulo& titulo) {
  const std::string numero = rtl::Trim(titulo.NumeroDocumento);
  return "título " + (numero.empty() ? rtl::Trim(titulo.SeuNumero) : numero) + " (nosso número " +
         titulo.NossoNumero() + ")";
}

std::string DiasCnab(TRUViTitulo& titulo, int64_t dias, int largura, std::string_view campo) {
  const std::string texto = std::to_string(dias);
  if (dias < 0 || static_cast<int>(texto.size()) > largura)
    throw ERUViBoleto("Remessa do " + IdentificacaoTitulo(titulo) + ": " + texto + " dias de " + std::string(campo) +
                      " não cabem nos " + std::to_string(largura) + " dígitos do campo");
  return rtl::IntToStrZero(dias, largura);
}

std::string MovimentoDoTitulo(TRUViTitulo& titulo, const std::string& codigo, const std::string& banco) {
  if (codigo == "01" && titulo.OcorrenciaOriginal.Tipo != toRemessaRegistrar)
    throw ERUViBoleto("Remessa do " + IdentificacaoTitulo(titulo) + ": a ocorrência " +
                      std::to_string(static_cast<int>(titulo.OcorrenciaOriginal.Tipo)) +
                      " não tem código de movimento no " + banco + " e não é uma entrada de título");
  return codigo;
}

std::string NossoNumeroSemHifen(TRUViBancoClass& banco, TRUViTitulo& titulo) {
  const std::string nossoNumero = titulo.NossoNumero();
  if (nossoNumero.find_first_not_of('0') == std::string::npos) return nossoNumero;
  return rtl::StringReplace(banco.MontarCampoNossoNumero(titulo), "-", "", rtl::rfReplaceAll);
}

std::string CodigoEmissao240(TRUViResponEmissao responsavel) {
  switch (responsavel) {
    case tbCliEmite: return "2";
    case tbBancoEmite: return "1";
    case tbBancoReemite: return "3";
    case tbBancoNaoReemite: return "4";
    default: return "";
  }
}

void PessoaPeloDocumento(TRUViSacado& sacado) {
  sacado.Pessoa = Documento(sacado.CNPJCPF).size() >= 12 ? pJuridica : pFisica;
}

std::string LinhasMensagem(const rtl::TStringList& mensagem, int de, int ate) {
  std::string out;
  for (int i = de; i <= ate; ++i)
    out += rtl::PadRight(i <= mensagem.Count() ? mensagem[i - 1] : std::string(), 40);
  return out;
}

const TEspecieBanco* ProcurarEspecie(std::span<const TEspecieBanco> tabela, std::string_view sigla) {
  for (const TEspecieBanco& e : tabela)
    if (e.Sigla == sigla) return &e;
  return nullptr;
}

void LerValoresDetalhe400(std::string_view linha, TRUViTitulo& t) {
  t.SetValorDocumento(Valor(linha, 153, 165));
  t.ValorIOF = Valor(linha, 215, 227);
  t.ValorAbatimento = Valor(linha, 228, 240);
  t.ValorDesconto = Valor(linha, 241, 253);
  t.ValorRecebido = Valor(linha, 254, 266);
  t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
  t.ValorOutrosCreditos = Valor(linha, 280, 292);
}

const TMotivo* ProcurarMotivo(std::span<const TMotivo> tabela, int codigo) {
  for (const TMotivo& m : tabela)
    if (m.Codigo == codigo) return &m;
  return nullptr;
}

const TMotivoLetra* ProcurarMotivo(std::span<const TMotivoLetra> tabela, std::string_view codigo) {
  for (const TMotivoLetra& m : tabela)
    if (m.Codigo == codigo) return &m;
  return nullptr;
}

std::string DigitosASBACE(brasil::TRUViCalcDigito& modulo, const std::string& digitos) {
  modulo.FormulaDigito = brasil::frModulo10;
  modulo.MultiplicadorInicial = 2;
  modulo.MultiplicadorFinal = 1;
  modulo.MultiplicadorAtual = 0;
  modulo.Documento = digitos;
  modulo.Calcular();
  int primeiro = modulo.DigitoFinal();
  for (;;) {
    modulo.FormulaDigito = brasil::frModulo11;
    modulo.MultiplicadorInicial = 2;
    modulo.MultiplicadorFinal = 7;
    modulo.MultiplicadorAtual = 0;
    modulo.Documento = digitos + std::to_string(primeiro);
    modulo.Calcular();
    const int resto = modulo.ModuloFinal();
    // The last weight is 2: one step from a remainder of 1 reaches 3 (5 when 9 wraps to 0).
    if (resto != 1) return std::to_string(primeiro) + std::to_string(resto == 0 ? 0 : 11 - resto);
    primeiro = (primeiro + 1) % 10;
  }
}

std::string ChaveASBACE(brasil::TRUViCalcDigito& modulo, const std::string& base, const std::string& banco) {
  if (base.size() != 23)
    throw ERUViBoleto("Chave ASBACE do " + banco + " com " + std::to_string(base.size()) +
                      " caracteres antes dos dígitos, e não 23: \"" + base + "\"");
  return base + DigitosASBACE(modulo, base);
}

std::string ASBACEAgrupado(const std::string& chave) {
  std::string out;
  for (std::size_t i = 0; i < 7; ++i) {
    if (i > 0) out += ' ';
    if (4 * i < chave.size()) out += chave.substr(4 * i, i == 6 ? std::string::npos : 4);
  }
  return out;
}

std::string MotivoNaoListado(int motivo, int largura, std::string_view sufixo) {
  return rtl::IntToStrZero(motivo, largura) + std::string(sufixo);
}

void ExigirDetalheRetorno(const TRUViBoleto& boleto, const TLinhasRetorno& retorno) {
  if (retorno.Count() < 3)
    throw ERUViBoleto("O arquivo de retorno " + boleto.NomeArqRetorno +
                      " não tem registro de detalhe entre o header e o trailer; nenhum título foi lido.");
}

void LerPixTransacao4(std::string_view linha, TRUViTitulo* titulo) {
  const std::string url = TextoTrim(linha, 29, 105);
  const std::string txId = TextoTrim(linha, 106, 140);
  if (titulo && !url.empty() && !txId.empty()) titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
}

std::string InstrucoesProtestoBaixa400(TRUViTitulo& t, const std::string& movimento) {
  const rtl::TDateTime vencimento = rtl::DateOf(t.Vencimento());
  const auto duas = [](const std::string& s) { return ZerosEsquerda(rtl::Trim(s), 2); };
  if (t.DataProtesto > 0 && rtl::DateOf(t.DataProtesto) > vencimento) {
    const std::string instrucao = duas(t.Instrucao1) == "00" ? "06" : duas(t.Instrucao1);
    return instrucao + DiasCnab(t, DiasEntre(vencimento, t.DataProtesto), 2, "DataProtesto");
  }
  if (movimento == "31") return "9999";
  if (t.DataBaixa > 0 && rtl::DateOf(t.DataBaixa) > vencimento)
    return duas(t.Instrucao2) + DiasCnab(t, DiasEntre(vencimento, t.DataBaixa), 2, "DataBaixa");
  return duas(t.Instrucao1) + duas(t.Instrucao2);
}

}  // namespace boleto
