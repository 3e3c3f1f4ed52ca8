#include "boleto/bancos/banco_cresol_scrs.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences of the Bradesco-based layouts ("Cobrança Bradesco CNAB 240" note C044
// and "CNAB 400" positions 109-110), then the codes common to both.
constexpr TOcorrenciaBanco kOcorrencias240[] = {
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"),
    Ocorrencia(7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"),
    Ocorrencia(8, toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"),
    Ocorrencia(15, toRetornoBaixadoFrancoPagamento, "15-Franco de Pagamento"),
    Ocorrencia(24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"),
    Ocorrencia(26, toRetornoComandoRecusado, "26-Instrução Rejeitada"),
    Ocorrencia(27, toRetornoRecebimentoInstrucaoAlterarDados, "27-Confirmação do Pedido de Alteração de Outros Dados"),
    Ocorrencia(33, toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"),
    Ocorrencia(34, toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"),
    Ocorrencia(36, toRetornoConfirmacaoEmailSMS, "36-Confirmação de Envio de E-mail/SMS"),
    Ocorrencia(37, toRetornoEmailSMSRejeitado, "37-Envio de E-mail/SMS Rejeitado"),
    Ocorrencia(38, toRetornoAlterarPrazoLimiteRecebimento, "38-Confirmação de Alteração do Prazo Limite de Recebimento"),
    Ocorrencia(39, toRetornoDispensarPrazoLimiteRecebimento, "39-Confirmação de Dispensa de Prazo Limite de Recebimento"),
    Ocorrencia(40, toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"),
    Ocorrencia(41, toRetornoAcertoControleParticipante, "41-Confirmação da Alteração do Número Controle do Participante"),
    Ocorrencia(42, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42-Confirmação da Alteração dos Dados do Pagador"),
    Ocorrencia(43, toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador/Avalista"),
    Ocorrencia(44, toRetornoChequeDevolvido, "44-Título Pago com Cheque Devolvido"),
    Ocorrencia(45, toRetornoChequeCompensado, "45-Título Pago com Cheque Compensado"),
    Ocorrencia(46, toRetornoRecebimentoInstrucaoSustarProtesto, "46-Instrução para Cancelar Protesto Confirmada"),
    Ocorrencia(47, toRetornoProtestoImediatoFalencia, "47-Instrução para Protesto para Fins Falimentares Confirmada"),
    Ocorrencia(48, toRemessaTransferenciaCarteira, "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"),
    Ocorrencia(49, toRetornoTipoCobrancaAlterado, "49-Alteração de Contrato de Cobrança"),
    Ocorrencia(50, toRetornoChequePendenteCompensacao, "50-Título Pago com Cheque Pendente de Liquidação"),
    Ocorrencia(51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Pagador"),
    Ocorrencia(52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não Reconhecido pelo Pagador"),
    Ocorrencia(53, toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"),
    Ocorrencia(54, toRetornoBaixaTituloNegativadoSemProtesto, "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"),
};

constexpr TOcorrenciaBanco kOcorrencias400[] = {
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Agência"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"),
    Ocorrencia(18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"),
    Ocorrencia(21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"),
    Ocorrencia(22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"),
    Ocorrencia(24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada por CEP Irregular"),
    Ocorrencia(25, toRetornoProtestoImediatoFalencia, "25-Confirmação Recebimento Instrução de Protesto Falimentar"),
    Ocorrencia(27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"),
    Ocorrencia(32, toRetornoComandoRecusado, "32-Instrução Rejeitada"),
    Ocorrencia(33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"),
    Ocorrencia(34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"),
    Ocorrencia(40, toRetornoEstornoPagamento, "40-Estorno de Pagamento"),
    Ocorrencia(55, toRetornoTituloSustadoJudicialmente, "55-Sustado Judicial"),
    Ocorrencia(68, toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito"),
    Ocorrencia(69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"),
    Ocorrencia(74, toRetornoConfirmacaoPedidoExclNegativacao, "74-Confirmação Pedido de Exclusão de Negatativação"),
};

constexpr TOcorrenciaBanco kOcorrenciasComuns[] = {
    SoLeitura(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos Pendentes"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"),
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Pagador"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"),
    Ocorrencia(73, toRetornoConfirmacaoRecebPedidoNegativacao, "73-Confirmação Recebimento Pedido de Negativação"),
};

constexpr TTabelaOcorrencias kOcorrencias{
    .Cnab240 = kOcorrencias240,
    .Cnab400 = kOcorrencias400,
    .Comum = kOcorrenciasComuns,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// Movement codes read back; they are written with the FEBRABAN codes.
constexpr TOcorrenciaBanco kMovimentos[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(3, toRemessaProtestoFinsFalimentares),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarControleParticipante),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(11, toRemessaCancelarInstrucaoProtesto),
    Ocorrencia(22, toRemessaTransfCessaoCreditoIDProd10),
    Ocorrencia(23, toRemessaTransferenciaCarteira),
    Ocorrencia(24, toRemessaDevTransferenciaCarteira),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
    Ocorrencia(68, toRemessaAcertarRateioCredito),
    Ocorrencia(69, toRemessaCancelarRateioCredito),
};

constexpr TTabelaOcorrencias kMovimentosLidos{
    .Comum = kMovimentos,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDados{
    .Nome = "Bradesco",
    .Numero = 237,
    .Digito = 2,
    .NumeroCorrespondente = 133,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 5,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kOcorrencias,
    .MovimentosLidos = &kMovimentosLidos,
};

// Motives by occurrence type: a numeric motive is the motive text read as an integer (-1
// when it is not one); a letter code (Letra not empty) compares exactly.
struct TMotivoTipo {
  TRUViTipoOcorrencia Tipo;
  int Numero;
  std::string_view Letra;
  std::string_view Texto;
};

constexpr TMotivoTipo kMotivosPorTipo[] = {
    {toRetornoAbatimentoCancelado, 0, {}, "00-Ocorrência aceita, abatimento cancelado"},
    {toRetornoAbatimentoConcedido, 0, {}, "00-Ocorrência aceita, abatimento concedido"},
    {toRetornoBaixadoInstAgencia, 0, {}, "00-Baixado conforme instrucoes na agencia"},
    {toRetornoBaixadoInstAgencia, 14, {}, "14-Titulo protestado"},
    {toRetornoBaixadoInstAgencia, 15, {}, "15-Titulo excluido"},
    {toRetornoBaixadoInstAgencia, 16, {}, "16-Titulo baixado pelo banco por decurso de prazo"},
    {toRetornoBaixadoInstAgencia, 20, {}, "20-Titulo baixado e transferido para desconto"},
    {toRetornoBaixaRejeitada, 0, {}, "00-Ocorrência aceita, baixa rejeitada"},
    {toRetornoBaixaRejeitada, 4, {}, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {toRetornoBaixaRejeitada, 7, {}, "07-Agencia\\Conta\\Digito invalidos"},
    {toRetornoBaixaRejeitada, 8, {}, "08-Nosso numero invalido"},
    {toRetornoBaixaRejeitada, 10, {}, "10-Carteira invalida"},
    {toRetornoBaixaRejeitada, 15, {}, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {toRetornoBaixaRejeitada, 40, {}, "40-Titulo com ordem de protesto emitido"},
    {toRetornoBaixaRejeitada, 42, {}, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {toRetornoBaixaRejeitada, 60, {}, "60-Movimento para titulo nao cadastrado"},
    {toRetornoBaixaRejeitada, 77, {}, "70-Transferencia para desconto nao permitido para a carteira"},
    {toRetornoBaixaRejeitada, 85, {}, "85-Titulo com pagamento vinculado"},
    {toRetornoDesagendamentoDebitoAutomatico, 81, {}, "81-Tentativas esgotadas, baixado"},
    {toRetornoDesagendamentoDebitoAutomatico, 82, {}, "82-Tentativas esgotadas, pendente"},
    {toRetornoDesagendamentoDebitoAutomatico, 83, {}, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {toRetornoDesagendamentoDebitoAutomatico, 84, {}, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {toRetornoEntradaEmCartorio, -1, "G2", "G2-Título aceito: sem a assinatura do sacado"},
    {toRetornoEntradaEmCartorio, -1, "G3", "G3-Título aceito: rasurado ou rasgado"},
    {toRetornoEntradaEmCartorio, -1, "G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
    {toRetornoEntradaEmCartorio, -1, "G6", "G6-Título aceito: sem endosso ou cedente irregular"},
    {toRetornoEntradaEmCartorio, -1, "G7", "G7-Título aceito: valor por extenso diferente do valor numérico"},
    {toRetornoEntradaRejeitaCEPIrregular, 48, {}, "48-CEP irregular"},
    {toRetornoLiquidadoEmCartorio, 0, {}, "00-Ocorrência aceita, liquidação em cartório"},
    {toRetornoOcorrenciasDoSacado, -1, "M2", "M2-Não reconhecimento da dívida pelo sacado"},
    {toRetornoOcorrenciasDoSacado, 78, {}, "78-Sacado alega que faturamento e indevido"},
    {toRetornoOcorrenciasDoSacado, 116, {}, "116-Sacado aceita/reconhece o faturamento"},
    {toRetornoRecebimentoInstrucaoProtestar, -1, "A", "A-Aceito"},
    {toRetornoRecebimentoInstrucaoProtestar, -1, "D", "D-Desprezado"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, 0, {}, "00-Ocorrência aceita, sustação de protesto"},
    {toRetornoVencimentoAlterado, 0, {}, "00-Ocorrência aceita, vencimento alterado"},
    {toRetornoExcusaoNegativacaoOutrosMotivos, -1, "N1", "N1-Decurso de Prazo"},
    {toRetornoExcusaoNegativacaoOutrosMotivos, -1, "N2", "N2-Determinação Judicial"},
    {toRetornoExcusaoNegativacaoOutrosMotivos, -1, "N3", "N3-Solicitação de Empresa Conveniada"},
    {toRetornoExcusaoNegativacaoOutrosMotivos, -1, "N4", "N4-Devolução de Comunicado pelos Correios"},
    {toRetornoExcusaoNegativacaoOutrosMotivos, -1, "N5", "N5-Diversos"},
    {toRetornoOcorrenciaInfOutrosMotivos, -1, "N4", "N4-Devolução de Comunicado pelos Correios"},
    {toRetornoOcorrenciaInfOutrosMotivos, -1, "N5", "N5-Diversos"},
};

constexpr TMotivo kLiquidacaoCresol[] = {
    {0, "00-Ocorrência aceita, liquidação normal"},
    {34, "34-Liqudado Office Banking"},
};

constexpr std::string_view kOutrosMotivos = " - Outros Motivos";
constexpr std::string_view kMotivosNaoIdentificados = " - Motivos não identificados";

std::string ComPrefixo(int codigo, std::string_view texto) {
  return rtl::IntToStrZero(codigo, 2) + "-" + std::string(texto);
}

// A FEBRABAN table with the code in front of each text, after this bank's own rows.
std::string Febraban(std::span<const TMotivo> proprios, std::span<const TMotivo> febraban, int motivo) {
  if (const TMotivo* m = ProcurarMotivo(proprios, motivo)) return std::string(m->Texto);
  if (const TMotivo* m = ProcurarMotivo(febraban, motivo)) return ComPrefixo(motivo, m->Texto);
  return "";
}

}  // namespace

TRUViBancoCresolSCRS::TRUViBancoCresolSCRS(TRUViBanco& owner) : TRUViBancoClass(owner, kDados) {}

const TDadosBanco& TRUViBancoCresolSCRS::Dados() { return kDados; }

TRUViBancoCresolSCRS::TRUViBancoCresolSCRS(TRUViBanco& owner, const TDadosBanco& dados)
    : TRUViBancoClass(owner, dados) {}

std::string TRUViBancoCresolSCRS::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  fpModulo.MultiplicadorFinal = 7;
  fpModulo.Documento = titulo.Carteira() + titulo.NossoNumero();
  fpModulo.Calcular();
  const int resto = fpModulo.ModuloFinal();
  return resto == 1 ? "P" : resto == 0 ? "0" : std::to_string(11 - resto);
}

std::string TRUViBancoCresolSCRS::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoCresolSCRS::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& cedente = Cedente();
  return rtl::IntToStrZero(InteiroDef(cedente.Agencia(), 0), 4) + "-" + cedente.AgenciaDigito + "/" +
         cedente.Conta() + "-" + cedente.ContaDigito;
}

// Barcode positions 20-44: agency (4), carteira (2), own number (11), account (7), "0".
std::string TRUViBancoCresolSCRS::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& cedente = Cedente();
  return rtl::IntToStrZero(InteiroDef(cedente.Agencia(), 0), 4) + titulo.Carteira() + titulo.NossoNumero() +
         ZerosEsquerda(rtl::RightStr(cedente.Conta(), 7), 7) + "0";
}

std::string TRUViBancoCresolSCRS::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                                               const std::string& codMotivo) {
  const int numero = rtl::StrToIntDef(codMotivo, -1);
  const std::string naoListado = ZerosEsquerda(codMotivo, 2) + std::string(kOutrosMotivos);
  std::string texto;
  switch (tipo) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoAlteracaoOutrosDadosRejeitada:
    case toRetornoComandoRecusado:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: {
      const bool letra = codMotivo.size() == 2 && (codMotivo[0] == 'A' || codMotivo == "B1");
      if (const TMotivoLetra* m = letra ? ProcurarMotivo(kMotivosRejeicaoFebrabanLetras, codMotivo) : nullptr)
        return codMotivo + "-" + std::string(m->Texto);
      if (numero == 0) return "00-Ocorrência aceita, entrada confirmada";
      if (numero >= 1 && numero <= 99) texto = Febraban({}, kMotivosRejeicaoFebraban, numero);
      break;
    }
    case toRetornoBaixadoViaArquivo:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
      texto = Febraban(kLiquidacaoCresol, kCanaisLiquidacaoFebraban, numero);
      break;
    case toRetornoDebitoTarifas:
      texto = Febraban({}, kMotivosTarifaFebraban, numero);
      break;
    case toRetornoEntradaNegativacaoRejeitada:
    case toRetornoExclusaoNegativacaoRejeitada:
      if (codMotivo == "S1") return "S1 – Rejeitado pela empresa de negativação parceira.";
      return ZerosEsquerda(codMotivo, 2) + std::string(kMotivosNaoIdentificados);
    default: {
      bool listado = false;
      for (const TMotivoTipo& m : kMotivosPorTipo) {
        if (m.Tipo != tipo) continue;
        listado = true;
        if (m.Letra.empty() ? m.Numero == numero : m.Letra == codMotivo) return std::string(m.Texto);
      }
      if (listado) return naoListado;
      return ZerosEsquerda(codMotivo, 2) + std::string(kMotivosNaoIdentificados);
    }
  }
  return texto.empty() ? naoListado : texto;
}

std::string TRUViBancoCresolSCRS::GerarRegistroTransacao240(TRUViTitulo&) {
  throw rtl::Exception("CNAB 240 não implementado para esse Banco!");
}

}  // namespace boleto
