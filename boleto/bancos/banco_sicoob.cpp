#include "boleto/bancos/banco_sicoob.h"

#include <algorithm>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences ("Sicoob - Layout CNAB 240" note C044 and the CNAB 400 return). The
// reading, writing and description columns are independent: 20 reads as the protest
// cancellation but is written for the account debit.
constexpr TOcorrenciaBanco kOcorrenciasSicoob[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-CONFIRMAÇÃO ENTRADA TÍTULO"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-COMANDO RECUSADO"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-LIQUIDAÇÃO SEM REGISTRO"),
    Ocorrencia(6, toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL"),
    {7, toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoBaixaTransferenciaParaDesconto, {}},
    SoLeitura(8, toRetornoRecebimentoInstrucaoCancelarDesconto),
    Ocorrencia(9, toRetornoBaixaSimples, "09-BAIXA DE TÍTULO"),
    Ocorrencia(10, toRetornoBaixaSolicitada, "10-BAIXA SOLICITADA"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-TÍTULOS EM SER"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-ABATIMENTO CONCEDIDO"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-ABATIMENTO CANCELADO"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-ALTERAÇÃO DE VENCIMENTO"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-LIQUIDAÇÃO EM CARTÓRIO"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-LIQUIDAÇÃO APÓS BAIXA OU LIQUIDAÇÃO TÍTULO NÃO REGISTRADO"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"),
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoDebitoEmConta, "20-DÉBITO EM CONTA"},
    {21, toRetornoRecebimentoInstrucaoProtestar, toRetornoNomeSacadoAlterado, "21-ALTERAÇÃO DE NOME DO SACADO"},
    SoEscrita(22, toRetornoEnderecoSacadoAlterado, "22-ALTERAÇÃO DE ENDEREÇO SACADO"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-ENCAMINHADO A PROTESTO"),
    Ocorrencia(24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24-SUSTAR PROTESTO"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-BAIXADO E PROTESTADO"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-INSTRUÇÃO REJEITADA"),
    Ocorrencia(27, toRetornoDadosAlterados, "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-DÉBITO DE TARIFAS/CUSTAS"),
    Ocorrencia(30, toRetornoAlteracaoDadosRejeitados, "30-ALTERAÇÃO DADOS REJEITADA"),
    Ocorrencia(33, toRetornoAcertoDadosRateioCredito, "33-CONFIRMAÇÃO DA ALTERAÇÃO DOS DADOS DO RATEIO DE CRÉDITO"),
    Ocorrencia(37, toRetornoEmailSMSRejeitado, "37-ENVIO DE E-MAIL/SMS REJEITADO"),
    Ocorrencia(38, toRetornoAlterarPrazoLimiteRecebimento, "38-CONFIRMAÇÃO DE ALTERAÇÃO DO PRAZO LIMITE DE RECEBIMENTO"),
    Ocorrencia(39, toRetornoDispensarPrazoLimiteRecebimento, "39-CONFIRMAÇÃO DE DISPENSA DE PRAZO LIMITE DE RECEBIMENTO"),
    SoLeitura(40, toRetornoRecebimentoInstrucaoAlterarTipoCobranca),
    SoLeitura(42, toRetornoRecebimentoInstrucaoAlterarTipoCobranca),
    SoLeitura(43, toRetornoRecebimentoInstrucaoAlterarTipoCobranca),
    SoLeitura(44, toRetornoChequeDevolvido),
    SoLeitura(45, toRetornoChequeCompensado),
    Ocorrencia(48, toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"),
    Ocorrencia(50, toRetornoTituloPagoEmCheque, "50-TÍTULO PAGO COM CHEQUE PENDENTE DE LIQUIDAÇÃO"),
    Ocorrencia(51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, "51-TÍTULO DDA RECONHECIDO PELO PAGADOR"),
    Ocorrencia(52, toRetornoTarifaMensalBaixasCarteira, "52-TÍTULO DDA NÃO RECONHECIDO PELO PAGADOR"),
    Ocorrencia(53, toRetornoTarifaMensalBaixasBancosCorrespCarteira, "53-TÍTULO DDA RECUSADO PELO CIP"),
    Ocorrencia(54, toRetornoBaixaTituloNegativadoSemProtesto, "54-CONFIRMAÇÃO DA INSTRUÇÃO DE BAIXA/CANCELAMENTO DE TÍTULO NEGATIVADO SEM PROTESTO"),
    Ocorrencia(55, toRetornoConfirmacaoPedidoDispensaMulta, "55-CONFIRMAÇÃO DE PEDIDO DE DISPENSA DE MULTA"),
    Ocorrencia(56, toRetornoConfirmacaoPedidoCobrancaMulta, "56-CONFIRMAÇÃO DO PEDIDO DE COBRANÇA DE MULTA"),
    SoLeitura(60, toRetornoJurosDispensados),
    Ocorrencia(80, toRetornoConfirmacaoRecebPedidoNegativacao, "80-CONFIRMAÇÃO DA INSTRUÇÃO DE NEGATIVAÇÃO"),
    SoEscrita(96, toRetornoDespesasProtesto, "96-DESPESAS DE PROTESTO"),
    SoEscrita(97, toRetornoDespesasSustacaoProtesto, "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"),
    {98, toRetornoProtestado, toRetornoDebitoCustasAntecipadas, "98-DESPESAS DE CUSTAS ANTECIPADAS"},
    SoLeitura(99, toRetornoRegistroRecusado),
};

constexpr TTabelaOcorrencias kOcorrencias{
    .Comum = kOcorrenciasSicoob,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// Movement codes read back; the CNAB writers have tables of their own.
constexpr TOcorrenciaBanco kMovimentos[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(11, toRemessaDispensarJuros),
    Ocorrencia(12, toRemessaAlterarDadosPagador),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
    Ocorrencia(34, toRemessaBaixaporPagtoDiretoCedente),
};

constexpr TTabelaOcorrencias kMovimentosLidos{
    .Comum = kMovimentos,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDados{
    .Nome = "SICOOB",
    .Numero = 756,
    .TamanhoMaximoNossoNum = 9,
    .TamanhoConta = 12,
    .TamanhoCarteira = 1,
    .LayoutVersaoArquivo = 81,
    .LayoutVersaoLote = 40,
    .CodigosMoraAceitos = "0123",
    .Ocorrencias = &kOcorrencias,
    .MovimentosLidos = &kMovimentosLidos,
};

// The file layout version that selects the long own number (8 digits, no check digit).
constexpr int kLayoutNossoNumeroLongo = 810;
// The version whose check digit weighs only the first 6 characters of the own number.
constexpr int kLayoutDigitoSeisPrimeiros = -81;

// Rejection texts where Sicoob's wording differs from the FEBRABAN table. There is no
// motive 90 (its text joined motive 89) and no 100; 101 to 109 and 201 to 205 are the
// letter codes A1 to A9 and B1 to B5.
constexpr TMotivo kRejeicaoSicoob[] = {
    {0, "Outros Motivos"},
    {37, "ódigo para Protesto Inválido"},
    {89, "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - caixa postal cheia"},
    {104, "Pagador DDA"},
};

constexpr TMotivo kTarifasSicoob[] = {
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
};

// A digit string or rtl::EConvertError, as the number conversion of the manual's rule.
int ValorDigito(char c) {
  if (c < '0' || c > '9') throw rtl::EConvertError("'" + std::string(1, c) + "' is not a valid integer value");
  return c - '0';
}

std::string MotivoRejeicao(int motivo) {
  if (const TMotivo* m = ProcurarMotivo(kRejeicaoSicoob, motivo)) return std::string(m->Texto);
  if (motivo >= 1 && motivo <= 99 && motivo != 90)
    if (const TMotivo* m = ProcurarMotivo(kMotivosRejeicaoFebraban, motivo)) return std::string(m->Texto);
  const char letra = motivo >= 101 && motivo <= 109 ? 'A' : motivo >= 201 && motivo <= 205 ? 'B' : 0;
  if (letra) {
    const std::string codigo = std::string(1, letra) + std::to_string(motivo % 100);
    if (const TMotivoLetra* m = ProcurarMotivo(kMotivosRejeicaoFebrabanLetras, codigo))
      return std::string(m->Texto);
  }
  return "";
}

}  // namespace

TRUViBancoSicoob::TRUViBancoSicoob(TRUViBanco& owner) : TRUViBancoClass(owner, kDados) {}

int TRUViBancoSicoob::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                   const std::string&) {
  const int c = InteiroDef(carteira, 0);
  if (c >= 1 && c <= 5)
    fpTamanhoMaximoNossoNum = fpLayoutVersaoArquivo == kLayoutNossoNumeroLongo ? 8 : 7;
  else if (c == 9)
    fpTamanhoMaximoNossoNum = 9;
  else
    fpTamanhoMaximoNossoNum = 7;
  return fpTamanhoMaximoNossoNum;
}

// Agency (4), issuer code (10) and own number (7) weighed from the left with 3, 1, 9, 7;
// the digit is 11 − (sum mod 11), 0 above 9.
std::string TRUViBancoSicoob::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  if (fpLayoutVersaoArquivo == kLayoutNossoNumeroLongo) return "";
  const std::string nossoNumero = titulo.NossoNumero();
  const std::string parte = fpLayoutVersaoArquivo == kLayoutDigitoSeisPrimeiros
                                ? ZerosEsquerda(rtl::Copy(nossoNumero, 1, 6), 7)
                                : ZerosEsquerda(rtl::Trim(SemZerosEsquerda(nossoNumero)), 7);
  const std::string sequencia =
      ZerosEsquerda(Cedente().Agencia(), 4) + ZerosEsquerda(Cedente().CodigoCedente, 10) + parte;
  constexpr int kPesos[] = {3, 1, 9, 7};
  int soma = 0;
  for (std::size_t i = 0; i < sequencia.size(); ++i) soma += ValorDigito(sequencia[i]) * kPesos[i % 4];
  const int digito = 11 - soma % 11;
  return std::to_string(digito > 9 ? 0 : digito);
}

std::string TRUViBancoSicoob::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const std::string nossoNumero = titulo.NossoNumero();
  if (fpLayoutVersaoArquivo == kLayoutNossoNumeroLongo) return nossoNumero;
  return ZerosEsquerda(SemZerosEsquerda(nossoNumero), fpTamanhoMaximoNossoNum) + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoSicoob::MontarCampoCodigoCedente(TRUViTitulo&) {
  const std::string& codigo = Cedente().CodigoCedente;
  const std::string inicio = codigo.empty() ? "" : codigo.substr(0, codigo.size() - 1);
  return Cedente().Agencia() + "/" + inicio + "-" + rtl::RightStr(codigo, 1);
}

// Barcode positions 20-44: carteira (1), agency (4), then for carteiras 1 and 3 modality (2),
// issuer code (7), own number and digit (8), instalment (3); for carteira 9 transmission
// code (9), own number and digit (9), modality (2).
std::string TRUViBancoSicoob::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const std::string composto = SemZerosEsquerda(titulo.NossoNumero()) + CalcularDigitoVerificador(titulo);
  const std::string& carteira = titulo.Carteira();
  if (carteira != "1" && carteira != "3" && carteira != "9")
    throw rtl::Exception("Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".");
  const TRUViCedente& cedente = Cedente();
  std::string campo = carteira + ZerosEsquerda(rtl::OnlyNumber(cedente.Agencia()), 4);
  if (carteira == "9") {
    const std::string transmissao =
        cedente.CodigoTransmissao.empty() ? cedente.CodigoCedente : cedente.CodigoTransmissao;
    return campo + ZerosEsquerda(rtl::Trim(transmissao), 9) + ZerosEsquerda(composto.substr(0, 9), 9) +
           ZerosEsquerda(rtl::Trim(cedente.Modalidade), 2);
  }
  return campo + ZerosEsquerda(rtl::Trim(cedente.Modalidade), 2) +
         ZerosEsquerda(rtl::Trim(cedente.CodigoCedente), 7) + ZerosEsquerda(composto.substr(0, 8), 8) +
         rtl::IntToStrZero(std::max(titulo.Parcela, 1), 3);
}

std::string TRUViBancoSicoob::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  std::string texto;
  switch (tipo) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado:
      texto = MotivoRejeicao(codMotivo);
      break;
    case toRetornoBaixaPorProtesto:
    case toRetornoBaixaSimples:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoTransferenciaCarteira:
      if (const TMotivo* m = ProcurarMotivo(kCanaisLiquidacaoFebraban, codMotivo)) texto = m->Texto;
      break;
    case toRetornoDebitoTarifas:
      if (const TMotivo* m = ProcurarMotivo(kTarifasSicoob, codMotivo))
        texto = m->Texto;
      else if (const TMotivo* f = ProcurarMotivo(kMotivosTarifaFebraban, codMotivo))
        texto = f->Texto;
      break;
    default:
      return "";
  }
  // An unlisted motive is written with two digits, a longer number keeping its first two.
  return texto.empty() ? rtl::IntToStrZero(codMotivo, 2).substr(0, 2) + " - Outros Motivos" : texto;
}

}  // namespace boleto
