#include "boleto/bancos/banco_cresol_scrs.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences of the Bradesco-based layouts ("Cobrança Bradesco CNAB 240" note C044
// and "CNAB 400" positions 109-110), then the codes common to both.
constexpr TOcorrenciaBanco kOcorrencias240CresolScrs[] = {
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

constexpr TOcorrenciaBanco kOcorrencias400CresolScrs[] = {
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

constexpr TOcorrenciaBanco kOcorrenciasComunsCresolScrs[] = {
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

constexpr TTabelaOcorrencias kOcorrenciasCresolScrs{
    .Cnab240 = kOcorrencias240CresolScrs,
    .Cnab400 = kOcorrencias400CresolScrs,
    .Comum = kOcorrenciasComunsCresolScrs,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// Movement codes read back; they are written with the FEBRABAN codes.
constexpr TOcorrenciaBanco kMovimentosCresolScrs[] = {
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

constexpr TTabelaOcorrencias kMovimentosLidosCresolScrs{
    .Comum = kMovimentosCresolScrs,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosCresolScrs{
    .Nome = "Bradesco",
    .Numero = 237,
    .Digito = 2,
    .NumeroCorrespondente = 133,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 5,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kOcorrenciasCresolScrs,
    .MovimentosLidos = &kMovimentosLidosCresolScrs,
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

TRUViBancoCresolSCRS::TRUViBancoCresolSCRS(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosCresolScrs) {}

const TDadosBanco& TRUViBancoCresolSCRS::Dados() { return kDadosCresolScrs; }

TRUViBancoCresolSCRS::TRUViBancoCresolSCRS(TRUViBanco& owner, const TDadosBanco& dados)
    : TRUViBancoClass(owner, dados) {}

std::string TRUViBancoCresolSCRS::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(fpModulo, titulo.Carteira() + titulo.NossoNumero());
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

// --- CNAB 400 ---------------------------------------------------------------------------

namespace boleto {

namespace {

// Header (type 0), CNAB 400 — Bradesco's collection layout, as Cresol SC/RS uses it.
constexpr TCampoCnab kHeader400CresolScrs[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 2, '9', "Identificação do arquivo remessa"},
    {3, 9, 'X', "Literal remessa"},
    {10, 11, '9', "Código de serviço"},
    {12, 26, 'X', "Literal serviço"},
    {27, 46, '9', "Código da empresa"},
    {47, 76, 'B', "Nome da empresa"},
    {77, 79, '9', "Número do banco na câmara de compensação"},
    {80, 94, 'X', "Nome do banco por extenso"},
    {95, 100, '9', "Data da gravação do arquivo"},
    {101, 110, 'X', "Brancos"},
    {111, 117, '9', "Número sequencial de remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Transaction record (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400CresolScrs[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 20, 'X', "Débito automático em conta do pagador"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Carteira"},
    {25, 29, '9', "Agência"},
    {30, 36, '9', "Conta corrente"},
    {37, 37, 'X', "Dígito da conta"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 65, 'X', "Código do banco a ser debitado"},
    {66, 66, '9', "Campo de multa"},
    {67, 70, '9', "Percentual de multa"},
    {71, 81, '9', "Identificação do título no banco"},
    {82, 82, 'X', "Dígito de autoconferência do número bancário"},
    {83, 92, 'X', "Desconto bonificação por dia"},
    {93, 93, '9', "Condição para emissão da papeleta de cobrança"},
    {94, 94, 'X', "Emite boleto para débito automático"},
    {95, 104, 'X', "Identificação da operação do banco"},
    {105, 105, 'X', "Indicador de rateio de crédito"},
    {106, 106, '9', "Endereçamento para aviso do débito automático"},
    {107, 108, 'X', "Quantidade de pagamentos"},
    {109, 110, '9', "Identificação da ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data do vencimento do título"},
    {127, 139, '9', "Valor do título"},
    {140, 147, 'X', "Banco e agência encarregados da cobrança"},
    {148, 149, 'X', "Espécie de título"},
    {150, 150, 'X', "Identificação"},
    {151, 156, '9', "Data da emissão do título"},
    {157, 160, 'X', "Instruções"},
    {161, 173, '9', "Valor a ser cobrado por dia de atraso"},
    {174, 179, '9', "Data limite para concessão de desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento a ser concedido"},
    {219, 220, '9', "Identificação do tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 314, 'X', "Endereço completo"},
    {315, 326, 'X', "Primeira mensagem"},
    {327, 334, 'X', "CEP"},
    {335, 394, 'X', "Sacador/avalista ou segunda mensagem"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Message record (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagem400CresolScrs[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 81, 'X', "Mensagem 1"},
    {82, 161, 'X', "Mensagem 2"},
    {162, 241, 'X', "Mensagem 3"},
    {242, 321, 'X', "Mensagem 4"},
    {322, 327, '9', "Data limite para concessão do desconto 2"},
    {328, 340, '9', "Valor do desconto 2"},
    {341, 346, '9', "Data limite para concessão do desconto 3"},
    {347, 359, '9', "Valor do desconto 3"},
    {360, 366, 'X', "Reserva"},
    {367, 369, '9', "Carteira"},
    {370, 374, '9', "Agência"},
    {375, 381, '9', "Conta corrente"},
    {382, 382, 'X', "Dígito da conta"},
    {383, 393, '9', "Nosso número"},
    {394, 394, 'X', "Dígito do nosso número"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same layout.
constexpr TCampoCnab kTrailer400CresolScrs[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do último registro"},
};

constexpr TRegistroCnab kRegistros400[] = {
    {"Header", 400, Marca400('0'), kHeader400CresolScrs},
    {"Transação", 400, Marca400('1'), kDetalhe400CresolScrs},
    {"Mensagem", 400, Marca400('2'), kMensagem400CresolScrs},
    {"Trailer", 400, Marca400('9'), kTrailer400CresolScrs},
};
const TRegistroCnab& kRegHeader400CresolScrs = kRegistros400[0];
const TRegistroCnab& kRegDetalhe400CresolScrs = kRegistros400[1];
const TRegistroCnab& kRegMensagem400CresolScrs = kRegistros400[2];
const TRegistroCnab& kRegTrailer400CresolScrs = kRegistros400[3];

std::string Movimento400CresolScrs(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaProtestoFinsFalimentares: return "03";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaAlterarControleParticipante: return "07";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case toRemessaCancelarInstrucaoProtesto: return "11";
    case toRemessaAlterarValorTitulo: return "20";
    case toRemessaTransferenciaCarteira: return "23";
    case toRemessaDevTransferenciaCarteira: return "24";
    case toRemessaOutrasOcorrencias: return "31";
    default: return "01";
  }
}

constexpr TEspecieBanco kEspecies400CresolScrs[] = {{"CH", "01"}, {"DM", "02"}, {"DS", "04"},  {"DR", "06"}, {"LC", "07"},
                                          {"NP", "12"}, {"RC", "17"}, {"ND", "19"},  {"WR", "26"}, {"DE", "27"},
                                          {"DAM", "28"}, {"DU", "29"}, {"EC", "30"}, {"OU", "99"}};

// Any other especie is written as it stands.
std::string Especie400CresolScrs(const std::string& especieDoc) {
  const std::string especie = rtl::Trim(especieDoc);
  const TEspecieBanco* e = ProcurarEspecie(kEspecies400CresolScrs, especie);
  return e ? std::string(e->Codigo) : especie;
}

// A number of the issuer's data: its digits as an integer (0 without digits), zero-filled.
std::string NumeroComZerosCresolScrs(const std::string& s, int largura) {
  return rtl::IntToStrZero(rtl::StrToInt64Def(rtl::OnlyNumber(s), 0), largura);
}

}  // namespace

std::span<const TRegistroCnab> TRUViBancoCresolSCRS::Registros400() { return kRegistros400; }
std::span<const TRegistroCnab> TRUViBancoCresolSCRS::RegistrosCnab() const { return kRegistros400; }

void TRUViBancoCresolSCRS::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400CresolScrs, {"0", "1", "REMESSA", "01", "COBRANCA", c.Convenio, rtl::UTF8Copy(c.NomeCedente, 1, 30),
                      std::to_string(fpNumero), fpNome, DataCnab(Agora(), "ddmmyy"), "",
                      std::to_string(numeroRemessa), "", "1"})));
}

void TRUViBancoCresolSCRS::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const std::string proprio = titulo.NossoNumero();
  std::string nossoNumero = proprio;
  std::string digito;
  if (proprio.empty()) {
    digito = "0";
  } else if (c.ResponEmissao == tbBancoEmite && rtl::StrToInt64Def(rtl::OnlyNumber(proprio), 0) == 0) {
    // The bank numbers the title: no own number and no digit.
    nossoNumero = std::string(11, '0');
    digito = "0";
  } else {
    digito = CalcularDigitoVerificador(titulo);
  }
  const std::string agencia = NumeroComZerosCresolScrs(c.Agencia(), fpTamanhoAgencia);
  const std::string conta = NumeroComZerosCresolScrs(c.Conta(), fpTamanhoConta);
  const std::string carteira = rtl::IntToStrZero(InteiroDef(titulo.Carteira(), 0), 3);
  const TRUViSacado& s = titulo.Sacado;
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  // With a fixed fine the amount is sent as its percentage of the document value.
  long double multa = titulo.PercentualMulta;
  if (titulo.MultaValorFixo)
    multa = titulo.ValorDocumento() > rtl::Currency(0)
                ? titulo.PercentualMulta / titulo.ValorDocumento().ToDouble() * 100.0L
                : 0;
  const std::string dataDesconto =
      titulo.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? "0" : DataCnab(titulo.DataDesconto, "ddmmyy");
  const int sequencia = remessa.Count() + 1;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegDetalhe400CresolScrs,
      {"1", "", "0", carteira, agencia, conta, c.ContaDigito, titulo.SeuNumero, "",
       titulo.PercentualMulta > 0 ? "2" : "0", std::to_string(rtl::Round(multa * 100)), nossoNumero, digito, "",
       titulo.CarteiraEnvio != tceCedente ? "1" : "2", "", "", "", "2", "", Movimento400CresolScrs(titulo.OcorrenciaOriginal.Tipo),
       titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "",
       Especie400CresolScrs(titulo.EspecieDoc), "", DataCnab(titulo.DataDocumento, "ddmmyy"), "", Centavos(titulo.ValorMoraJuros),
       dataDesconto, Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), pessoa,
       Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF,
       "", rtl::OnlyNumber(s.CEP), "", std::to_string(sequencia)})));
  // The first message line goes on neither record; lines 2 to 5 go on the message record.
  if (titulo.Mensagem.Count() < 2) return;
  const auto linha = [&](int i) { return i < titulo.Mensagem.Count() ? titulo.Mensagem[i] : std::string(); };
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegMensagem400CresolScrs, {"2", linha(1), linha(2), linha(3), linha(4), "0", "0", "0", "0", "", carteira, agencia, conta,
                        c.ContaDigito, nossoNumero, digito, std::to_string(sequencia + 1)})));
}

void TRUViBancoCresolSCRS::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegTrailer400CresolScrs, {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoCresolSCRS::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string codigoEmpresa = TextoTrim(header, 27, 46);
  const std::string nome = TextoTrim(header, 47, 76);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  boleto.DataCreditoLanc = Data(retorno, header, 380, 382, 384, 2);
  const std::string_view primeira = retorno[1];
  const std::string agencia = TextoTrim(primeira, 25, 24 + fpTamanhoAgencia);
  const std::string conta = TextoTrim(primeira, 30, 29 + fpTamanhoConta);
  const std::string contaDigito = Texto(primeira, 37, 37);
  const bool fisica = Coluna(primeira, 2, 3) == "11";
  const std::string documento = fisica ? Texto(primeira, 7, 17) : Texto(primeira, 4, 17);

  ValidarDadosRetorno(agencia, conta);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && codigoEmpresa != ZerosEsquerda(rtl::OnlyNumber(cedente.Convenio), 20))
    throw rtl::Exception("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = fisica ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = contaDigito;
  }

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const std::string codigo = Texto(linha, 109, 110);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.SetCarteira(Texto(linha, 22, 24));
    t.SetNossoNumero(Texto(linha, 71, 81));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);

    if (codigo == "19") {
      const std::string aceite = Texto(linha, 295, 295);
      t.MotivoRejeicaoComando.Add(aceite);
      t.DescricaoMotivoRejeicaoComando.Add(aceite == "A" ? "A - Aceito" : "D - Desprezado");
      continue;
    }
    const bool semMotivoDescrito = codigo != "02" && codigo != "06" && codigo != "09" && codigo != "10" &&
                                   codigo != "15" && codigo != "17";
    for (int coluna = 319; coluna <= 327; coluna += 2) {
      const std::string motivo = Texto(linha, coluna, coluna + 1);
      const bool primeiro = coluna == 319;
      if (!primeiro && (motivo == "00" || rtl::Trim(motivo).empty())) continue;
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(semMotivoDescrito && motivo == "00"
                                               ? "Sem Motivo"
                                               : CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
  }
}

}  // namespace boleto
