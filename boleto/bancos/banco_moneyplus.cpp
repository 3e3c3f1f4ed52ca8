#include "boleto/bancos/banco_moneyplus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// --- Tables of the MoneyPlus family -------------------------------------------------------

constexpr TOcorrenciaBanco kOcorrenciasComunsMoneyPlus[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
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
constexpr TOcorrenciaBanco kOcorrencias240MoneyPlus[] = {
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
constexpr TOcorrenciaBanco kOcorrencias400MoneyPlus[] = {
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
// A rejection reason of the family, under the occurrence kind it is read with.
struct TMotivoFamilia {
  TRUViTipoOcorrencia Tipo;
  int Codigo;
  std::string_view Texto;
};

// The reasons as MoneyPlus words them; Sisprime and Sulcredi name their differences below.
constexpr TMotivoFamilia kMotivosMoneyPlus[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 4, "04-Código de ocorrência não permitido para a carteira"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 5, "05-Código da ocorrência não numérico"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 8, "08-Nosso número inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 15, "15-Característica da cobrança incompatível"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 16, "16-Data de vencimento inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 18, "18-Vencimento fora do prazo de operação"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 24, "24-Data de emissão Inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 26, "26-Código de juros de mora inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 27, "27-Valor/taxa de juros de mora inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 28, "28-Código de desconto inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 29, "29-Valor do desconto maior/igual ao valor do Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 30, "30-Desconto a conceder não confere"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 32, "32-Valor do IOF inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 33, "33-Valor do abatimento inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 38, "38-Prazo para protesto inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 39, "39-Pedido de protesto não permitido para o Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 40, "40-Título com ordem de protesto emitido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 42, "42-Código para baixa/devolução inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 46, "46-Tipo/número de inscrição do sacado inválidos"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 48, "48-Cep Inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 53, "53-Tipo/Número de inscrição do sacador/avalista inválidos"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 54, "54-Sacador/avalista não informado"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 57, "57-Código da multa inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 58, "58-Data da multa inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 60, "60-Movimento para Título não cadastrado"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 79, "79-Data de Juros de mora Inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 80, "80-Data do desconto inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 85, "85-Título com Pagamento Vinculado."},
    {toRetornoAlteracaoOutrosDadosRejeitada, 88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 91, "91-E-mail sacado não recebido"},
    {toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
    {toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
    {toRetornoBaixadoInstAgencia, 15, "15-Titulo excluido"},
    {toRetornoBaixadoInstAgencia, 16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {toRetornoBaixadoInstAgencia, 20, "20-Titulo baixado e transferido para desconto"},
    {toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
    {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {toRetornoBaixaRejeitada, 4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {toRetornoBaixaRejeitada, 8, "08-Nosso numero invalido"},
    {toRetornoBaixaRejeitada, 10, "10-Carteira invalida"},
    {toRetornoBaixaRejeitada, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {toRetornoBaixaRejeitada, 40, "40-Titulo com ordem de protesto emitido"},
    {toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {toRetornoBaixaRejeitada, 60, "60-Movimento para titulo nao cadastrado"},
    {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {toRetornoBaixaRejeitada, 85, "85-Titulo com pagamento vinculado"},
    {toRetornoComandoRecusado, 1, "01-Código do Banco inválido"},
    {toRetornoComandoRecusado, 2, "02-Código do registro detalhe inválido"},
    {toRetornoComandoRecusado, 4, "04-Código de ocorrência não permitido para a carteira"},
    {toRetornoComandoRecusado, 5, "05-Código de ocorrência não numérico"},
    {toRetornoComandoRecusado, 7, "07-Agência/Conta/dígito inválidos"},
    {toRetornoComandoRecusado, 8, "08-Nosso número inválido"},
    {toRetornoComandoRecusado, 10, "10-Carteira inválida"},
    {toRetornoComandoRecusado, 15, "15-Características da cobrança incompatíveis"},
    {toRetornoComandoRecusado, 16, "16-Data de vencimento inválida"},
    {toRetornoComandoRecusado, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoComandoRecusado, 18, "18-Vencimento fora do prazo de operação"},
    {toRetornoComandoRecusado, 20, "20-Valor do título inválido"},
    {toRetornoComandoRecusado, 21, "21-Espécie do Título inválida"},
    {toRetornoComandoRecusado, 22, "22-Espécie não permitida para a carteira"},
    {toRetornoComandoRecusado, 24, "24-Data de emissão inválida"},
    {toRetornoComandoRecusado, 28, "28-Código de desconto via Telebradesco inválido"},
    {toRetornoComandoRecusado, 29, "29-Valor do desconto maior/igual ao valor do Título"},
    {toRetornoComandoRecusado, 30, "30-Desconto a conceder não confere"},
    {toRetornoComandoRecusado, 31, "31-Concessão de desconto - Já existe desconto anterior"},
    {toRetornoComandoRecusado, 33, "33-Valor do abatimento inválido"},
    {toRetornoComandoRecusado, 34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {toRetornoComandoRecusado, 36, "36-Concessão abatimento - Já existe abatimento anterior"},
    {toRetornoComandoRecusado, 38, "38-Prazo para protesto inválido"},
    {toRetornoComandoRecusado, 39, "39-Pedido de protesto não permitido para o Título"},
    {toRetornoComandoRecusado, 40, "40-Título com ordem de protesto emitido"},
    {toRetornoComandoRecusado, 41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {toRetornoComandoRecusado, 42, "42-Código para baixa/devolução inválido"},
    {toRetornoComandoRecusado, 45, "45-Nome do Sacado não informado"},
    {toRetornoComandoRecusado, 46, "46-Tipo/número de inscrição do Sacado inválidos"},
    {toRetornoComandoRecusado, 47, "47-Endereço do Sacado não informado"},
    {toRetornoComandoRecusado, 48, "48-CEP Inválido"},
    {toRetornoComandoRecusado, 50, "50-CEP referente a um Banco correspondente"},
    {toRetornoComandoRecusado, 53, "53-Tipo de inscrição do sacador avalista inválidos"},
    {toRetornoComandoRecusado, 60, "60-Movimento para Título não cadastrado"},
    {toRetornoComandoRecusado, 85, "85-Título com pagamento vinculado"},
    {toRetornoComandoRecusado, 86, "86-Seu número inválido"},
    {toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
    {toRetornoDebitoTarifas, 3, "03-Tarifa de sustação"},
    {toRetornoDebitoTarifas, 4, "04-Tarifa de protesto"},
    {toRetornoDebitoTarifas, 5, "05-Tarifa de outras instrucoes"},
    {toRetornoDebitoTarifas, 6, "06-Tarifa de outras ocorrências"},
    {toRetornoDebitoTarifas, 8, "08-Custas de protesto"},
    {toRetornoDebitoTarifas, 12, "12-Tarifa de registro"},
    {toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Bradesco"},
    {toRetornoDebitoTarifas, 14, "14-Tarifa titulo pago compensacao"},
    {toRetornoDebitoTarifas, 15, "15-Tarifa título baixado não pago"},
    {toRetornoDebitoTarifas, 16, "16-Tarifa alteracao de vencimento"},
    {toRetornoDebitoTarifas, 17, "17-Tarifa concessão abatimento"},
    {toRetornoDebitoTarifas, 18, "18-Tarifa cancelamento de abatimento"},
    {toRetornoDebitoTarifas, 19, "19-Tarifa concessão desconto"},
    {toRetornoDebitoTarifas, 20, "20-Tarifa cancelamento desconto"},
    {toRetornoDebitoTarifas, 21, "21-Tarifa título pago cics"},
    {toRetornoDebitoTarifas, 22, "22-Tarifa título pago Internet"},
    {toRetornoDebitoTarifas, 23, "23-Tarifa título pago term. gerencial serviços"},
    {toRetornoDebitoTarifas, 24, "24-Tarifa título pago Pág-Contas"},
    {toRetornoDebitoTarifas, 25, "25-Tarifa título pago Fone Fácil"},
    {toRetornoDebitoTarifas, 26, "26-Tarifa título Déb. Postagem"},
    {toRetornoDebitoTarifas, 27, "27-Tarifa impressão de títulos pendentes"},
    {toRetornoDebitoTarifas, 28, "28-Tarifa título pago BDN"},
    {toRetornoDebitoTarifas, 29, "29-Tarifa título pago Term. Multi Funcao"},
    {toRetornoDebitoTarifas, 30, "30-Impressão de títulos baixados"},
    {toRetornoDebitoTarifas, 31, "31-Impressão de títulos pagos"},
    {toRetornoDebitoTarifas, 32, "32-Tarifa título pago Pagfor"},
    {toRetornoDebitoTarifas, 33, "33-Tarifa reg/pgto – guichê caixa"},
    {toRetornoDebitoTarifas, 34, "34-Tarifa título pago retaguarda"},
    {toRetornoDebitoTarifas, 35, "35-Tarifa título pago Subcentro"},
    {toRetornoDebitoTarifas, 36, "36-Tarifa título pago Cartao de Credito"},
    {toRetornoDebitoTarifas, 37, "37-Tarifa título pago Comp Eletrônica"},
    {toRetornoDebitoTarifas, 38, "38-Tarifa título Baix. Pg. Cartorio"},
    {toRetornoDebitoTarifas, 39, "39-Tarifa título baixado acerto BCO"},
    {toRetornoDebitoTarifas, 40, "40-Baixa registro em duplicidade"},
    {toRetornoDebitoTarifas, 41, "41-Tarifa título baixado decurso prazo"},
    {toRetornoDebitoTarifas, 42, "42-Tarifa título baixado Judicialmente"},
    {toRetornoDebitoTarifas, 43, "43-Tarifa título baixado via remessa"},
    {toRetornoDebitoTarifas, 44, "44-Tarifa título baixado rastreamento"},
    {toRetornoDebitoTarifas, 45, "45-Tarifa título baixado conf. Pedido"},
    {toRetornoDebitoTarifas, 46, "46-Tarifa título baixado protestado"},
    {toRetornoDebitoTarifas, 47, "47-Tarifa título baixado p/ devolucao"},
    {toRetornoDebitoTarifas, 48, "48-Tarifa título baixado franco pagto"},
    {toRetornoDebitoTarifas, 49, "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {toRetornoDebitoTarifas, 50, "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {toRetornoDebitoTarifas, 51, "51-Tarifa título transferido desconto"},
    {toRetornoDebitoTarifas, 52, "52-Cobrado baixa manual"},
    {toRetornoDebitoTarifas, 53, "53-Baixa por acerto cliente"},
    {toRetornoDebitoTarifas, 54, "54-Tarifa baixa por contabilidade"},
    {toRetornoDebitoTarifas, 55, "55-BIFAX"},
    {toRetornoDebitoTarifas, 56, "56-Consulta informações via internet"},
    {toRetornoDebitoTarifas, 57, "57-Arquivo retorno via internet"},
    {toRetornoDebitoTarifas, 58, "58-Tarifa emissão Papeleta"},
    {toRetornoDebitoTarifas, 59, "59-Tarifa fornec papeleta semi preenchida"},
    {toRetornoDebitoTarifas, 60, "60-Acondicionador de papeletas (RPB)S"},
    {toRetornoDebitoTarifas, 61, "61-Acond. De papelatas (RPB)s PERSONAL"},
    {toRetornoDebitoTarifas, 62, "62-Papeleta formulário branco"},
    {toRetornoDebitoTarifas, 63, "63-Formulário A4 serrilhado"},
    {toRetornoDebitoTarifas, 64, "64-Fornecimento de softwares transmiss"},
    {toRetornoDebitoTarifas, 65, "65-Fornecimento de softwares consulta"},
    {toRetornoDebitoTarifas, 66, "66-Fornecimento Micro Completo"},
    {toRetornoDebitoTarifas, 67, "67-Fornecimento MODEN"},
    {toRetornoDebitoTarifas, 68, "68-Fornecimento de máquina FAX"},
    {toRetornoDebitoTarifas, 69, "69-Fornecimento de maquinas oticas"},
    {toRetornoDebitoTarifas, 70, "70-Fornecimento de Impressoras"},
    {toRetornoDebitoTarifas, 71, "71-Reativação de título"},
    {toRetornoDebitoTarifas, 72, "72-Alteração de produto negociado"},
    {toRetornoDebitoTarifas, 73, "73-Tarifa emissao de contra recibo"},
    {toRetornoDebitoTarifas, 74, "74-Tarifa emissao 2ª via papeleta"},
    {toRetornoDebitoTarifas, 75, "75-Tarifa regravação arquivo retorno"},
    {toRetornoDebitoTarifas, 76, "76-Arq. Títulos a vencer mensal"},
    {toRetornoDebitoTarifas, 77, "77-Listagem auxiliar de crédito"},
    {toRetornoDebitoTarifas, 78, "78-Tarifa cadastro cartela instrução permanente"},
    {toRetornoDebitoTarifas, 79, "79-Canalização de Crédito"},
    {toRetornoDebitoTarifas, 80, "80-Cadastro de Mensagem Fixa"},
    {toRetornoDebitoTarifas, 81, "81-Tarifa reapresentação automática título"},
    {toRetornoDebitoTarifas, 82, "82-Tarifa registro título déb. Automático"},
    {toRetornoDebitoTarifas, 83, "83-Tarifa Rateio de Crédito"},
    {toRetornoDebitoTarifas, 84, "84-Emissão papeleta sem valor"},
    {toRetornoDebitoTarifas, 85, "85-Sem uso"},
    {toRetornoDebitoTarifas, 86, "86-Cadastro de reembolso de diferença"},
    {toRetornoDebitoTarifas, 87, "87-Relatório fluxo de pagto"},
    {toRetornoDebitoTarifas, 88, "88-Emissão Extrato mov. Carteira"},
    {toRetornoDebitoTarifas, 89, "89-Mensagem campo local de pagto"},
    {toRetornoDebitoTarifas, 90, "90-Cadastro Concessionária serv. Publ."},
    {toRetornoDebitoTarifas, 91, "91-Classif. Extrato Conta Corrente"},
    {toRetornoDebitoTarifas, 92, "92-Contabilidade especial"},
    {toRetornoDebitoTarifas, 93, "93-Realimentação pagto"},
    {toRetornoDebitoTarifas, 94, "94-Repasse de Créditos"},
    {toRetornoDebitoTarifas, 95, "95-Tarifa reg. pagto Banco Postal"},
    {toRetornoDebitoTarifas, 96, "96-Tarifa reg. Pagto outras mídias"},
    {toRetornoDebitoTarifas, 97, "97-Tarifa Reg/Pagto – Net Empresa"},
    {toRetornoDebitoTarifas, 98, "98-Tarifa título pago vencido"},
    {toRetornoDebitoTarifas, 99, "99-TR Tít. Baixado por decurso prazo"},
    {toRetornoDebitoTarifas, 100, "100-Arquivo Retorno Antecipado"},
    {toRetornoDebitoTarifas, 101, "101-Arq retorno Hora/Hora"},
    {toRetornoDebitoTarifas, 102, "102-TR. Agendamento Déb Aut"},
    {toRetornoDebitoTarifas, 103, "103-TR. Tentativa cons Déb Aut"},
    {toRetornoDebitoTarifas, 104, "104-TR Crédito on-line"},
    {toRetornoDebitoTarifas, 105, "105-TR. Agendamento rat. Crédito"},
    {toRetornoDebitoTarifas, 106, "106-TR Emissão aviso rateio"},
    {toRetornoDebitoTarifas, 107, "107-Extrato de protesto"},
    {toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
    {toRetornoDesagendamentoDebitoAutomatico, 82, "82-Tentativas esgotadas, pendente"},
    {toRetornoDesagendamentoDebitoAutomatico, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {toRetornoDesagendamentoDebitoAutomatico, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    {toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {toRetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, 0, "00-Pago com dinheiro"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15-Pago com cheque"},
    {toRetornoLiquidadoEmCartorio, 0, "00-Pago com dinheiro"},
    {toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
    {toRetornoOcorrenciasDoSacado, 78, "78-Sacado alega que faturamento e indevido"},
    {toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {toRetornoRegistroConfirmado, 1, "01-Codigo de banco inválido"},
    {toRetornoRegistroConfirmado, 4, "04-Cod. movimentacao nao permitido p/ a carteira"},
    {toRetornoRegistroConfirmado, 15, "15-Caracteristicas de Cobranca Imcompativeis"},
    {toRetornoRegistroConfirmado, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoRegistroConfirmado, 21, "21-Espécie do Título inválido"},
    {toRetornoRegistroConfirmado, 24, "24-Data da emissão inválida"},
    {toRetornoRegistroConfirmado, 38, "38-Prazo para protesto inválido"},
    {toRetornoRegistroConfirmado, 39, "39-Pedido para protesto não permitido para título"},
    {toRetornoRegistroConfirmado, 43, "43-Prazo para baixa e devolução inválido"},
    {toRetornoRegistroConfirmado, 45, "45-Nome do Sacado inválido"},
    {toRetornoRegistroConfirmado, 46, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {toRetornoRegistroConfirmado, 47, "47-Endereço do Sacado não informado"},
    {toRetornoRegistroConfirmado, 48, "48-CEP invalido"},
    {toRetornoRegistroConfirmado, 50, "50-CEP referente a Banco correspondente"},
    {toRetornoRegistroConfirmado, 53, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {toRetornoRegistroConfirmado, 54, "54-Sacador/avalista não informado"},
    {toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
    {toRetornoRegistroConfirmado, 68, "68-Débito não agendado - erro nos dados de remessa"},
    {toRetornoRegistroConfirmado, 69, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {toRetornoRegistroConfirmado, 70, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {toRetornoRegistroConfirmado, 71, "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {toRetornoRegistroConfirmado, 72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {toRetornoRegistroConfirmado, 73, "73-Débito não agendado - Data de vencimento inválida"},
    {toRetornoRegistroConfirmado, 75, "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {toRetornoRegistroConfirmado, 76, "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {toRetornoRegistroConfirmado, 86, "86-Seu número do documento inválido"},
    {toRetornoRegistroConfirmado, 89, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {toRetornoRegistroConfirmado, 90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
    {toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {toRetornoRegistroRecusado, 3, "03-Codigo da Ocorrencia Invalida"},
    {toRetornoRegistroRecusado, 4, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {toRetornoRegistroRecusado, 5, "05-Codigo de Ocorrencia nao numerico"},
    {toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
    {toRetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
    {toRetornoRegistroRecusado, 10, "Carteira invalida"},
    {toRetornoRegistroRecusado, 13, "Idetificacao da emissao do boleto invalida"},
    {toRetornoRegistroRecusado, 16, "Data de vencimento invalida"},
    {toRetornoRegistroRecusado, 18, "Vencimento fora do prazo de operacao"},
    {toRetornoRegistroRecusado, 20, "Valor do titulo invalido"},
    {toRetornoRegistroRecusado, 21, "Especie do titulo invalida"},
    {toRetornoRegistroRecusado, 22, "Especie nao permitida para a carteira"},
    {toRetornoRegistroRecusado, 24, "Data de emissao invalida"},
    {toRetornoRegistroRecusado, 28, "Codigo de desconto invalido"},
    {toRetornoRegistroRecusado, 38, "Prazo para protesto invalido"},
    {toRetornoRegistroRecusado, 44, "Agencia cedente nao prevista"},
    {toRetornoRegistroRecusado, 45, "Nome cedente nao informado"},
    {toRetornoRegistroRecusado, 46, "Tipo/numero inscricao sacado invalido"},
    {toRetornoRegistroRecusado, 47, "Endereco sacado nao informado"},
    {toRetornoRegistroRecusado, 48, "CEP invalido"},
    {toRetornoRegistroRecusado, 50, "CEP irregular - Banco correspondente"},
    {toRetornoRegistroRecusado, 63, "Entrada para titulo ja cadastrado"},
    {toRetornoRegistroRecusado, 65, "Limite excedido"},
    {toRetornoRegistroRecusado, 66, "Numero autorizacao inexistente"},
    {toRetornoRegistroRecusado, 68, "Debito nao agendado - Erro nos dados da remessa"},
    {toRetornoRegistroRecusado, 69, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {toRetornoRegistroRecusado, 70, "Debito nao agendado - Cedente nao autorizado pelo sacado"},
    {toRetornoRegistroRecusado, 71, "Debito nao agendado - Cedente nao participa de debito automatico"},
    {toRetornoRegistroRecusado, 72, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {toRetornoRegistroRecusado, 73, "Debito nao agendado - Data de vencimento invalida"},
    {toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {toRetornoRegistroRecusado, 75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
};

constexpr TOcorrenciaBanco kOcorrenciasSulcredi[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação normal"),
    Ocorrencia(9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos pendentes"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"),
    Ocorrencia(18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"),
    Ocorrencia(21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"),
    Ocorrencia(22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"),
    Ocorrencia(24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"),
    Ocorrencia(27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"),
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Sacado"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"),
    Ocorrencia(32, toRetornoComandoRecusado, "32-Instrução Rejeitada"),
    Ocorrencia(33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"),
    Ocorrencia(34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"),
    SoLeitura(99, toRetornoRegistroRecusado),
};

// A bank's own wording of a family row; an empty text drops the row, so the reason reads as
// not listed.
constexpr TMotivoFamilia kMotivosSisprime[] = {
    {toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no banco cedente"},
    {toRetornoRegistroConfirmado, 76, ""},
    {toRetornoRegistroConfirmado, 27, "27-Valor/taxa de juros mora inválido"},
    {toRetornoRegistroRecusado, 45, "Nome do pagador nao informado"},
};
constexpr TMotivoFamilia kMotivosSulcredi[] = {
    {toRetornoRegistroConfirmado, 76, ""},
};

// The reason's text: the bank's own rows first, then the family's; "NN - Outros Motivos" for a
// reason neither lists.
std::string MotivoFamilia(std::span<const TMotivoFamilia> proprios, TRUViTipoOcorrencia tipo, int motivo) {
  for (const auto& tabela : {proprios, std::span<const TMotivoFamilia>(kMotivosMoneyPlus)})
    for (const TMotivoFamilia& m : tabela)
      if (m.Tipo == tipo && m.Codigo == motivo)
        return m.Texto.empty() ? MotivoNaoListado(motivo, 2) : std::string(m.Texto);
  return MotivoNaoListado(motivo, 2);
}

// A reason read as text: the number's description, empty when it is not a number.
std::string MotivoFamiliaTexto(TRUViBancoClass& banco, TRUViTipoOcorrencia tipo, const std::string& motivo) {
  const std::string m = rtl::Trim(motivo);
  return rtl::StrIsNumber(m) ? banco.CodMotivoRejeicaoToDescricao(tipo, rtl::StrToInt(m)) : "";
}

constexpr TTabelaOcorrencias kTabelaOcorrenciasMoneyPlus{
    .Cnab240 = kOcorrencias240MoneyPlus,
    .Cnab400 = kOcorrencias400MoneyPlus,
    .Comum = kOcorrenciasComunsMoneyPlus,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TOcorrenciaBanco kMovimentosLidosMoneyPlus[] = {
    SoLeitura(2, toRemessaBaixar),
    SoLeitura(3, toRemessaProtestoFinsFalimentares),
    SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(5, toRemessaCancelarAbatimento),
    SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(7, toRemessaAlterarControleParticipante),
    SoLeitura(8, toRemessaAlterarNumeroControle),
    SoLeitura(9, toRemessaProtestar),
    SoLeitura(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(19, toRemessaCancelarInstrucaoProtesto),
    SoLeitura(22, toRemessaTransfCessaoCreditoIDProd10),
    SoLeitura(23, toRemessaTransferenciaCarteira),
    SoLeitura(24, toRemessaDevTransferenciaCarteira),
    SoLeitura(31, toRemessaOutrasOcorrencias),
    SoLeitura(68, toRemessaAcertarRateioCredito),
    SoLeitura(69, toRemessaCancelarRateioCredito),
};
constexpr TOcorrenciaBanco kMovimentos240MoneyPlus[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(7, toRemessaConcederDesconto),
    SoEscrita(8, toRemessaCancelarDesconto),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(10, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(11, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(13, toRemessaDispensarJuros),
    SoEscrita(31, toRemessaAlterarNomeEnderecoSacado),
    SoEscrita(15, toRemessaDispensarMulta),
    SoEscrita(45, toRemessaNegativacaoSemProtesto),
    SoEscrita(46, toRemessaBaixaTituloNegativadoSemProtesto),
};
// Sisprime's detail writes the same codes.
constexpr TOcorrenciaBanco kMovimentos400MoneyPlus[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(19, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(8, toRemessaAlterarNumeroControle),
    SoEscrita(31, toRemessaOutrasOcorrencias),
    SoEscrita(7, toRemessaAlterarControleParticipante),
    SoEscrita(23, toRemessaTransferenciaCarteira),
    SoEscrita(24, toRemessaDevTransferenciaCarteira),
    SoEscrita(3, toRemessaProtestoFinsFalimentares),
    SoEscrita(20, toRemessaAlterarValorTitulo),
};
constexpr TTabelaOcorrencias kTabelaMovimentosLidosMoneyPlus{
    .Comum = kMovimentosLidosMoneyPlus,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kTabelaMovimentosEscritosMoneyPlus{
    .Cnab240 = kMovimentos240MoneyPlus,
    .Cnab400 = kMovimentos400MoneyPlus,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kTabelaMovimentosEscritosSisprime{
    .Comum = kMovimentos400MoneyPlus,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TTabelaOcorrencias kTabelaOcorrenciasSulcredi{
    .Comum = kOcorrenciasSulcredi,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};
constexpr TOcorrenciaBanco kMovimentosSulcredi[] = {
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
    Ocorrencia(22, toRemessaAlterarNumeroControle),
    Ocorrencia(23, toRemessaAlterarDadosPagador),
    Ocorrencia(24, toRemessaAlterarDadosSacadorAvalista),
    Ocorrencia(30, toRemessaRecusaAlegacaoPagador),
    Ocorrencia(31, toRemessaAlterarOutrosDados),
    Ocorrencia(33, toRemessaAlterarDadosRateioCredito),
    Ocorrencia(34, toRemessaPedidoCancelamentoDadosRateioCredito),
    Ocorrencia(35, toRemessaPedidoDesagendamentoDebietoAutom),
    Ocorrencia(40, toRemessaAlterarProtestoDevolucao),
    Ocorrencia(42, toRemessaAlterarEspecieTitulo),
    Ocorrencia(43, toRemessaTransferenciaCarteira),
    Ocorrencia(44, toRemessaAlterarContratoCobran),
    Ocorrencia(45, toRemessaNegativacaoSemProtesto),
    Ocorrencia(46, toRemessaBaixaTituloNegativadoSemProtesto),
    Ocorrencia(47, toRemessaAlterarValorTitulo),
    Ocorrencia(48, toRemessaAlterarValorMinimo),
    Ocorrencia(49, toRemessaAlterarValorMaximo),
    Ocorrencia(61, toRemessaHibrido),
};
constexpr TTabelaOcorrencias kTabelaMovimentosSulcredi{
    .Comum = kMovimentosSulcredi,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

// A detail that carries an NF-e key has 444 columns.
constexpr int kLarguras400MoneyPlus[] = {400, 444};

constexpr TDadosBanco kDadosMoneyPlus{
    .Nome = "MONEYPLUS",
    .Numero = 274,
    .Digito = 7,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 84,
    .LayoutVersaoLote = 42,
    .DensidadeGravacao = "06250",
    .CodParametroMovimento = "MX",
    .ModuloMultiplicadorInicial = 2,
    .ModuloMultiplicadorFinal = 7,
    .Ocorrencias = &kTabelaOcorrenciasMoneyPlus,
    .MovimentosLidos = &kTabelaMovimentosLidosMoneyPlus,
    .MovimentosEscritos = &kTabelaMovimentosEscritosMoneyPlus,
    .Larguras400 = kLarguras400MoneyPlus,
};

constexpr TDadosBanco kDadosSisprime{
    .Nome = "SISPRIME",
    .Numero = 84,
    .Digito = 1,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .ModuloMultiplicadorInicial = 2,
    .ModuloMultiplicadorFinal = 7,
    .Ocorrencias = &kTabelaOcorrenciasMoneyPlus,
    .MovimentosLidos = &kTabelaMovimentosLidosMoneyPlus,
    .MovimentosEscritos = &kTabelaMovimentosEscritosSisprime,
};

constexpr TDadosBanco kDadosSulcredi{
    .Nome = "SULCREDI",
    .Numero = 322,
    .Digito = 0,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 5,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 103,
    .LayoutVersaoLote = 60,
    .Ocorrencias = &kTabelaOcorrenciasSulcredi,
    .MovimentosLidos = &kTabelaMovimentosSulcredi,
    .MovimentosEscritos = &kTabelaMovimentosSulcredi,
};

// --- Own number and barcode of MoneyPlus and Sisprime ------------------------------------

// Agency (4), carteira, own number, the account's last 7 and "0".
std::string CampoLivreAgenciaCarteira(const TRUViCedente& c, TRUViTitulo& titulo, int tamanhoAgencia) {
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), tamanhoAgencia) + titulo.Carteira() + titulo.NossoNumero() +
         ZerosEsquerda(rtl::RightStr(c.Conta(), 7), 7) + "0";
}

std::string NumeroSemZeros(const std::string& s, int largura) {
  return ZerosEsquerda(std::to_string(InteiroDef(rtl::OnlyNumber(s), 0)), largura);
}

std::string EnderecoSacado(const TRUViSacado& s) { return s.Logradouro + " " + s.Numero + " " + s.Complemento; }

// Line `i` (from 0) of the title's message, empty when it has none.
std::string LinhaMensagem(const TRUViTitulo& titulo, int i) {
  return i < titulo.Mensagem.Count() ? titulo.Mensagem[i] : "";
}

// --- MoneyPlus records ------------------------------------------------------------------

// The especie codes of CNAB 240, CNAB 400 of version 2 and the other CNAB 400 versions; an empty
// code: none in that layout.
struct TEspecieMoneyPlus {
  std::string_view Sigla;
  std::string_view Cnab240;
  std::string_view Cnab400V2;
  std::string_view Cnab400;
};
constexpr TEspecieMoneyPlus kEspeciesMoneyPlus[] = {
    {"CH", "01", "", "01"},   {"DM", "02", "01", "02"},  {"DMI", "03", "", "03"}, {"DS", "04", "12", "04"},
    {"DSI", "05", "", "05"},  {"DR", "06", "", "06"},    {"LC", "07", "10", "07"}, {"NCC", "08", "", "08"},
    {"NCE", "09", "", "09"},  {"NCI", "10", "", "10"},   {"NCR", "11", "", "11"}, {"NP", "12", "02", "12"},
    {"NPR", "13", "", "13"},  {"TM", "14", "", "14"},    {"TS", "15", "", "15"},  {"NS", "16", "03", "16"},
    {"RC", "17", "", "17"},   {"FAT", "18", "", "18"},   {"ND", "19", "11", "19"}, {"AP", "20", "", "20"},
    {"ME", "21", "", "21"},   {"PC", "22", "", "22"},    {"NF", "23", "", ""},     {"PF", "", "", "23"},
    {"DD", "24", "", "24"},   {"CPR", "25", "", "25"},   {"WT", "", "", "26"},     {"DAE", "", "", "27"},
    {"DAM", "", "", "28"},    {"DAU", "", "", "29"},     {"EC", "", "", "30"},     {"CC", "", "", "31"},
    {"BP", "", "", "32"},     {"BDP", "", "32", ""},     {"CS", "", "04", ""},     {"REC", "", "05", ""},
    {"OU", "99", "99", "99"},
};

// Detail (type 1), CNAB 400 — MoneyPlus's collection layout; with an NF-e the key follows.
constexpr auto kDetalhe400MoneyPlus = std::to_array<TCampoCnab>({
    {1, 1, '9', "Identificação do registro"},
    {2, 6, '9', "Agência de débito"},
    {7, 7, '9', "Dígito da agência de débito"},
    {8, 12, '9', "Razão da conta corrente"},
    {13, 19, '9', "Conta corrente"},
    {20, 20, '9', "Dígito da conta corrente"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Carteira"},
    {25, 29, '9', "Agência"},
    {30, 36, '9', "Conta corrente"},
    {37, 37, 'Z', "Dígito da conta"},
    {38, 52, 'X', "Número de controle do participante"},
    {53, 62, 'X', "Brancos"},
    {63, 65, '9', "Código do banco a ser debitado"},
    {66, 66, '9', "Campo de multa"},
    {67, 70, '9', "Percentual de multa"},
    {71, 81, '9', "Nosso número"},
    {82, 82, 'X', "Dígito do nosso número"},
    {83, 92, '9', "Desconto bonificação por dia"},
    {93, 93, 'X', "Condição para emissão do boleto"},
    {94, 94, 'X', "Emite boleto para débito automático"},
    {95, 104, 'X', "Identificação da operação do banco"},
    {105, 105, 'X', "Indicador de rateio de crédito"},
    {106, 106, 'X', "Endereçamento para aviso do débito automático"},
    {107, 108, 'X', "Quantidade de pagamentos"},
    {109, 110, '9', "Identificação da ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento do título"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Banco encarregado da cobrança"},
    {143, 147, '9', "Agência depositária"},
    {148, 149, 'X', "Espécie de título"},
    {150, 150, 'X', "Identificação"},
    {151, 156, '9', "Data da emissão do título"},
    {157, 160, 'X', "Instruções"},
    {161, 173, '9', "Valor a ser cobrado por dia de atraso"},
    {174, 179, '9', "Data limite para concessão de desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Identificação do tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 314, 'X', "Endereço completo"},
    {315, 326, 'X', "Primeira mensagem"},
    {327, 334, 'X', "CEP"},
    {335, 394, 'X', "Sacador/avalista ou segunda mensagem"},
    {395, 400, '9', "Número sequencial do registro"},
});
constexpr TCampoCnab kChaveNFe444[] = {{401, 444, 'X', "Chave da NF-e"}};
constexpr auto kDetalhe444MoneyPlus = Juntar(kDetalhe400MoneyPlus, std::to_array(kChaveNFe444));
// The key alone, appended to a detail of 400 columns.
constexpr TCampoCnab kCampoChaveNFe[] = {{1, 44, 'X', "Chave da NF-e"}};
constexpr TRegistroCnab kChaveNFe{"Chave da NF-e", 44, {}, kCampoChaveNFe};

// Message (type 2), CNAB 400 — version 3.
constexpr TCampoCnab kMensagem400MoneyPlus[] = {
    {1, 1, '9', "Tipo do registro"},
    {2, 81, 'X', "Mensagem 1"},
    {82, 161, 'X', "Mensagem 2"},
    {162, 241, 'X', "Mensagem 3"},
    {242, 321, 'X', "Mensagem 4"},
    {322, 327, 'X', "Número do pagador"},
    {328, 347, 'X', "Bairro do pagador"},
    {348, 349, 'X', "UF do pagador"},
    {350, 379, 'X', "Cidade do pagador"},
    {380, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Guarantor (type 7), CNAB 400 — version 2.
constexpr TCampoCnab kAvalista400MoneyPlus[] = {
    {1, 1, '9', "Tipo do registro"},
    {2, 46, 'X', "Endereço do sacador/avalista"},
    {47, 54, 'X', "CEP do sacador/avalista"},
    {55, 74, 'X', "Cidade do sacador/avalista"},
    {75, 76, 'X', "UF do sacador/avalista"},
    {77, 366, 'X', "Reserva"},
    {367, 369, '9', "Carteira"},
    {370, 374, '9', "Agência"},
    {375, 381, '9', "Conta corrente"},
    {382, 382, 'Z', "Dígito da conta"},
    {383, 393, '9', "Nosso número"},
    {394, 394, 'X', "Dígito do nosso número"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Segment P, CNAB 240 — MoneyPlus's collection layout.
constexpr TCampoCnab kSegmentoPMoneyPlus[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, 'Z', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, 'Z', "Dígito verificador da conta"},
    {37, 37, 'X', "Dígito verificador da agência/conta"},
    {38, 40, '9', "Carteira"},
    {41, 45, '9', "Zeros"},
    {46, 56, '9', "Nosso número"},
    {57, 57, 'X', "Dígito do nosso número"},
    {58, 58, 'X', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento do título"},
    {60, 60, '9', "Tipo de documento"},
    {61, 61, 'X', "Identificação da emissão do boleto"},
    {62, 62, 'X', "Identificação da distribuição"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, '9', "Dígito verificador da agência"},
    {107, 108, 'X', "Espécie do título"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, '9', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, '9', "Código do desconto"},
    {143, 150, '9', "Data do desconto"},
    {151, 165, '9', "Valor/percentual a ser concedido"},
    {166, 180, '9', "Valor do IOF a ser recolhido"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, '9', "Código para baixa/devolução"},
    {225, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato da operação de crédito"},
    {240, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};
constexpr TCampoCnab kSegmentoQMoneyPlus[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do pagador"},
    {19, 33, '9', "Número de inscrição do pagador"},
    {34, 73, 'X', "Nome do pagador"},
    {74, 113, 'X', "Endereço do pagador"},
    {114, 128, 'X', "Bairro do pagador"},
    {129, 136, '9', "CEP do pagador"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "UF do pagador"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Código do banco correspondente"},
    {213, 240, 'X', "Nosso número no banco correspondente e uso FEBRABAN"},
};
constexpr TCampoCnab kSegmentoRMoneyPlus[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Código do desconto 2"},
    {19, 26, '9', "Data do desconto 2"},
    {27, 41, '9', "Valor/percentual do desconto 2"},
    {42, 42, '9', "Código do desconto 3"},
    {43, 50, '9', "Data do desconto 3"},
    {51, 65, '9', "Valor/percentual do desconto 3"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/percentual da multa"},
    {90, 199, 'X', "Informação ao pagador e mensagens"},
    {200, 207, '9', "Zeros"},
    {208, 210, '9', "Código do banco da conta do débito"},
    {211, 215, '9', "Código da agência do débito"},
    {216, 216, 'X', "Dígito da agência do débito"},
    {217, 228, '9', "Conta corrente do débito"},
    {229, 230, 'X', "Dígitos da conta do débito"},
    {231, 231, '9', "Aviso para débito automático"},
    {232, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

const TRegistroCnab kRegistrosMoneyPlus[] = {
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoPMoneyPlus},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQMoneyPlus},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoRMoneyPlus},
    {"Transação", 400, Marca400('1'), kDetalhe400MoneyPlus},
    {"Transação com NF-e", 444, Marca400('1'), kDetalhe444MoneyPlus},
    {"Mensagem", 400, Marca400('2'), kMensagem400MoneyPlus},
    {"Sacador/avalista", 400, Marca400('7'), kAvalista400MoneyPlus},
};

// The FEBRABAN emission code of segment P: "1" the bank emits, "4" it emits again, "5" it does
// not, "2" the client.
std::string ResponsavelEmissao(TRUViResponEmissao responsavel) {
  switch (responsavel) {
    case tbBancoEmite: return "1";
    case tbBancoReemite: return "4";
    case tbBancoNaoReemite: return "5";
    default: return "2";
  }
}

// --- Sisprime records -----------------------------------------------------------------------

// Header (type 0), CNAB 400 — Sisprime's collection layout.
constexpr TCampoCnab kHeader400Sisprime[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 46, '9', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Número do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data da gravação do arquivo"},
    {101, 108, 'X', "Brancos"},
    {109, 110, 'X', "Identificação do sistema"},
    {111, 117, '9', "Número sequencial da remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};
// Detail (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400Sisprime[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 20, 'X', "Brancos"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Carteira"},
    {25, 29, '9', "Agência"},
    {30, 36, '9', "Conta corrente"},
    {37, 37, 'X', "Dígito da conta"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 65, '9', "Código do banco"},
    {66, 66, '9', "Campo de multa"},
    {67, 70, '9', "Percentual de multa"},
    {71, 81, '9', "Nosso número"},
    {82, 82, 'X', "Dígito do nosso número"},
    {83, 92, 'X', "Brancos"},
    {93, 93, 'X', "Condição para emissão do boleto"},
    {94, 108, 'X', "Brancos"},
    {109, 110, '9', "Identificação da ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento do título"},
    {127, 139, '9', "Valor do título"},
    {140, 147, 'X', "Brancos"},
    {148, 149, 'X', "Espécie de título"},
    {150, 150, 'X', "Identificação"},
    {151, 156, '9', "Data da emissão do título"},
    {157, 160, '9', "Instrução e dias"},
    {161, 173, '9', "Valor a ser cobrado por dia de atraso"},
    {174, 179, '9', "Data limite para concessão de desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, 'X', "Brancos"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Identificação do tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 314, 'X', "Endereço completo"},
    {315, 326, 'X', "Brancos"},
    {327, 334, 'X', "CEP"},
    {335, 354, 'X', "Bairro"},
    {355, 392, 'X', "Cidade"},
    {393, 394, 'X', "UF"},
    {395, 400, '9', "Número sequencial do registro"},
};
// Message (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagem400Sisprime[] = {
    {1, 1, '9', "Tipo do registro"},
    {2, 81, 'X', "Mensagem 1"},
    {82, 161, 'X', "Mensagem 2"},
    {162, 241, 'X', "Mensagem 3"},
    {242, 321, 'X', "Mensagem 4"},
    {322, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};
const TRegistroCnab kRegistrosSisprime[] = {
    {"Header", 400, Marca400('0'), kHeader400Sisprime},
    {"Transação", 400, Marca400('1'), kDetalhe400Sisprime},
    {"Mensagem", 400, Marca400('2'), kMensagem400Sisprime},
};

// --- Sulcredi records -----------------------------------------------------------------------

// Segment P, CNAB 240 — Sulcredi's collection layout.
constexpr TCampoCnab kSegmentoPSulcredi[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, 'X', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, 'Z', "Dígito verificador da conta"},
    {37, 37, 'X', "Dígito verificador da agência/conta"},
    {38, 57, '9', "Nosso número"},
    {58, 58, 'X', "Código da carteira"},
    {59, 59, 'X', "Forma de cadastramento do título"},
    {60, 60, 'X', "Tipo de documento"},
    {61, 61, '9', "Identificação da emissão do boleto"},
    {62, 62, '9', "Identificação da distribuição"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, '9', "Dígito verificador da agência"},
    {107, 108, 'X', "Espécie do título"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, '9', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, '9', "Código do desconto"},
    {143, 150, '9', "Data do desconto"},
    {151, 165, '9', "Valor/percentual a ser concedido"},
    {166, 180, '9', "Valor do IOF a ser recolhido"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, 'X', "Código para baixa/devolução"},
    {225, 227, 'X', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato da operação de crédito"},
    {240, 240, 'X', "Uso livre banco/empresa"},
};
constexpr TCampoCnab kSegmentoQSulcredi[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do pagador"},
    {19, 33, '9', "Número de inscrição do pagador"},
    {34, 73, 'X', "Nome do pagador"},
    {74, 113, 'X', "Endereço do pagador"},
    {114, 128, 'X', "Bairro do pagador"},
    {129, 133, '9', "CEP do pagador"},
    {134, 136, '9', "Sufixo do CEP do pagador"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "UF do pagador"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Código do banco correspondente"},
    {213, 240, 'X', "Nosso número no banco correspondente e uso FEBRABAN"},
};
const TRegistroCnab kRegistrosSulcredi[] = {
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoPSulcredi},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQSulcredi},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoRMoneyPlus},
};

}  // namespace

// --- MoneyPlus ------------------------------------------------------------------------------

TRUViBancoBradescoMoneyPlus::TRUViBancoBradescoMoneyPlus(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosMoneyPlus) {}

std::span<const TRegistroCnab> TRUViBancoBradescoMoneyPlus::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = [] {
    std::vector<TRegistroCnab> r(RegistrosFebraban240().begin(), RegistrosFebraban240().end());
    r.insert(r.end(), std::begin(kRegistrosMoneyPlus), std::end(kRegistrosMoneyPlus));
    r.insert(r.end(), RegistrosGenericos400().begin(), RegistrosGenericos400().end());
    return r;
  }();
  return registros;
}

std::string TRUViBancoBradescoMoneyPlus::MontarCarteiraNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + titulo.NossoNumero();
}

std::string TRUViBancoBradescoMoneyPlus::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(fpModulo, MontarCarteiraNossoNumero(titulo));
}

std::string TRUViBancoBradescoMoneyPlus::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return CampoLivreAgenciaCarteira(Cedente(), titulo, fpTamanhoAgencia);
}

std::string TRUViBancoBradescoMoneyPlus::DefineEspecieDoc(TRUViTitulo& titulo) {
  const std::string especie = rtl::UpperCase(titulo.EspecieDoc);
  const bool cnab240 = LayoutRemessa() == c240;
  const bool versao2 = fpLayoutVersaoArquivo == 2;
  for (const TEspecieMoneyPlus& e : kEspeciesMoneyPlus) {
    if (e.Sigla != especie) continue;
    const std::string_view codigo = cnab240 ? e.Cnab240 : versao2 ? e.Cnab400V2 : e.Cnab400;
    if (!codigo.empty()) return std::string(codigo);
    break;
  }
  return cnab240 ? "99" : versao2 ? titulo.EspecieDoc : "";
}

std::string TRUViBancoBradescoMoneyPlus::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBradescoMoneyPlus::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return rtl::RightStr(c.Agencia(), 4) + " / " + std::to_string(InteiroDef(c.Conta(), 0)) + "-" + c.ContaDigito;
}

std::string TRUViBancoBradescoMoneyPlus::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasMoneyPlus, LayoutRemessa(), tipo);
}

std::string TRUViBancoBradescoMoneyPlus::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoFamilia({}, tipo, codMotivo);
}

std::string TRUViBancoBradescoMoneyPlus::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                                                      const std::string& codMotivo) {
  return MotivoFamiliaTexto(*this, tipo, codMotivo);
}

std::string TRUViBancoBradescoMoneyPlus::DefineCodigoMovimentoRemessa(TRUViTitulo& titulo) {
  return InstrucoesBradesco400(*this, titulo);
}

void TRUViBancoBradescoMoneyPlus::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const bool versao2 = fpLayoutVersaoArquivo == 2;
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string carteira = std::to_string(InteiroDef(rtl::Trim(titulo.Carteira()), 0));
  const std::string agencia = NumeroSemZeros(c.Agencia(), 5);
  const std::string conta = NumeroSemZeros(c.Conta(), 7);
  const std::string instrucoes = versao2 ? "" : DefineCodigoMovimentoRemessa(titulo);
  const std::string multa = std::to_string(rtl::Round(PercentualDaMulta(titulo) * 100.0L));
  std::string final335;
  if (versao2)
    final335 = LinhaMensagem(titulo, 0);
  else
    final335 = DefineTipoInscricaoAvalista(titulo) + ZerosEsquerda(Documento(a.CNPJCPF), 14) + a.NomeAvalista;
  std::string linha = MontarRegistro(
      kRegistrosMoneyPlus[3],
      {"1", "0", "0", "0", "0", "0", "0", carteira, agencia, conta, rtl::Trim(c.ContaDigito), titulo.SeuNumero, "",
       versao2 ? "274" : "0", titulo.PercentualMulta > 0 ? "2" : "0", multa, nossoNumero, digito,
       Centavos(titulo.ValorDescontoAntDia), versao2 ? "" : (titulo.CarteiraEnvio != tceCedente ? "1" : "2"),
       versao2 ? "" : "N", "", "", versao2 ? "" : "2", versao2 ? "01" : "", movimento, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "0", "0", DefineEspecieDoc(titulo),
       "N", DataCnab(titulo.DataDocumento, "ddmmyy"), instrucoes,
       std::to_string(rtl::Round(titulo.ValorMoraJuros * 100.0L)),
       titulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? DataCnab(titulo.DataDesconto, "ddmmyy") : "0",
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       DefineTipoInscricaoSacado(titulo), Documento(s.CNPJCPF), s.NomeSacado, EnderecoSacado(s), s.Mensagem, s.CEP,
       final335, std::to_string(remessa.Count() + 1)});
  // The key of the title's first NF-e follows the sequence: the record is then 444 columns.
  if (titulo.ListaDadosNFe.Count() > 0)
    linha += MontarRegistro(kChaveNFe, {titulo.ListaDadosNFe.Items(0).ChaveNFe});
  remessa.Add(rtl::UpperCase(linha));
  const std::string instrucoesMensagem = MontaInstrucoesCNAB400(titulo, remessa.Count());
  if (!instrucoesMensagem.empty()) remessa.Add(rtl::UpperCase(instrucoesMensagem));

  if (fpLayoutVersaoArquivo == 3 && titulo.DataProtesto > titulo.Vencimento()) {
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistrosMoneyPlus[5], {"2", LinhaMensagem(titulo, 0), LinhaMensagem(titulo, 1), LinhaMensagem(titulo, 2),
                                 LinhaMensagem(titulo, 3), s.Numero, s.Bairro, s.UF, s.Cidade, "",
                                 std::to_string(remessa.Count() + 1)})));
  }
  if (!a.NomeAvalista.empty() && versao2) {
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistrosMoneyPlus[6],
        {"7", a.Logradouro, rtl::OnlyNumber(a.CEP), a.Cidade, a.UF, "", titulo.Carteira(), rtl::OnlyNumber(c.Agencia()),
         c.Conta(), c.ContaDigito, titulo.NossoNumero(), digito, std::to_string(remessa.Count() + 1)})));
  }
}

std::string TRUViBancoBradescoMoneyPlus::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const int indice = IndiceTitulo(titulo);
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string emissao = ResponsavelEmissao(c.ResponEmissao);
  const bool protesto = titulo.DataProtesto > 0 && titulo.DiasDeProtesto > 0;
  const bool baixa = titulo.DataBaixa > 0 && titulo.DataBaixa > titulo.Vencimento();
  const double multa = PercentualDaMulta(titulo);
  const auto sequencia = [&](int n) { return std::to_string(3 * indice + n); };
  std::string registros = MontarRegistro(
      kRegistrosMoneyPlus[0],
      {banco, "0001", "3", sequencia(1), "P", "", movimento, rtl::OnlyNumber(c.Agencia()), c.AgenciaDigito,
       rtl::OnlyNumber(c.Conta()),
       c.ContaDigito, "", titulo.Carteira(), "0", titulo.NossoNumero(), CalcularDigitoVerificador(titulo),
       DefineCaracTitulo(titulo), "1", "1", emissao, emissao, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyyyy"), Centavos(titulo.ValorDocumento()), "0", "0",
       DefineEspecieDoc(titulo), titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"),
       DefineCodigoMoraJuros(titulo), DefineDataMoraJuros(titulo, "ddmmyyyy"),
       titulo.ValorMoraJuros > 0 ? std::to_string(rtl::Round(titulo.ValorMoraJuros * 100.0L)) : "0",
       DefineCodigoDesconto(titulo), DefineDataDesconto(titulo, "ddmmyyyy"),
       titulo.ValorDesconto > rtl::Currency(0) ? Centavos(titulo.ValorDesconto) : "0", Centavos(titulo.ValorIOF),
       Centavos(titulo.ValorAbatimento), titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero,
       protesto ? DefineTipoDiasProtesto(titulo) : "3",
       protesto ? DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto") : "0", baixa ? "1" : "2",
       baixa ? DiasCnab(titulo, DiasEntre(titulo.Vencimento(), titulo.DataBaixa), 3, "DataBaixa") : "0", "09", "0",
       ""});
  registros += "\r\n" + MontarRegistro(kRegistrosMoneyPlus[1],
                                        {banco, "0001", "3", sequencia(2), "Q", "", movimento,
                                         s.Pessoa == pJuridica ? "2" : "1", Documento(s.CNPJCPF), s.NomeSacado,
                                         EnderecoSacado(s), s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, "0",
                                         "0", "", "0", ""});
  registros += "\r\n" + MontarRegistro(kRegistrosMoneyPlus[2],
                                        {banco, "0001", "3", sequencia(3), "R", "", movimento, "0", "0", "0", "0",
                                         "0", "0", DefineCodigoMulta(titulo), DefineDataMulta(titulo, "ddmmyyyy"),
                                         multa > 0 ? std::to_string(rtl::Round(multa * 100.0L)) : "0", "", "0", "0",
                                         "0", "", "0", "", "3", ""});
  return registros;
}

// --- Sisprime -------------------------------------------------------------------------------

TRUViBancoSisprime::TRUViBancoSisprime(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosSisprime) {}

std::span<const TRegistroCnab> TRUViBancoSisprime::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = [] {
    std::vector<TRegistroCnab> r(std::begin(kRegistrosSisprime), std::end(kRegistrosSisprime));
    r.push_back(RegistrosGenericos400()[1]);
    return r;
  }();
  return registros;
}

std::string TRUViBancoSisprime::MontarCarteiraNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + titulo.NossoNumero();
}

std::string TRUViBancoSisprime::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(fpModulo, MontarCarteiraNossoNumero(titulo));
}

std::string TRUViBancoSisprime::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return CampoLivreAgenciaCarteira(Cedente(), titulo, fpTamanhoAgencia);
}

std::string TRUViBancoSisprime::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoSisprime::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoSisprime::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasMoneyPlus, LayoutRemessa(), tipo);
}

std::string TRUViBancoSisprime::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoFamilia(kMotivosSisprime, tipo, codMotivo);
}

std::string TRUViBancoSisprime::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  return MotivoFamiliaTexto(*this, tipo, codMotivo);
}

void TRUViBancoSisprime::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosSisprime[0], {"01REMESSA01", "COBRANCA", c.CodigoCedente, c.NomeCedente, "084", "SISPRIME",
                              DataCnab(Agora(), "ddmmyy"), "", "MX", std::to_string(numeroRemessa), "", "000001"})));
}

namespace {

// Weekdays after `de` up to and including `ate`.
int64_t DiasUteisAte(rtl::TDateTime de, rtl::TDateTime ate) {
  int64_t dias = 0;
  for (rtl::TDateTime d = rtl::IncDay(rtl::DateOf(de), 1); d <= rtl::DateOf(ate); d = rtl::IncDay(d, 1))
    if (rtl::DayOfWeek(d) != 1 && rtl::DayOfWeek(d) != 7) ++dias;
  return dias;
}

// Sisprime's instruction code and its days: protest in calendar (1) or business days (2),
// negativação (7), none (3).
std::string InstrucaoSisprime(TRUViTitulo& titulo) {
  int instrucao = InteiroDef(titulo.Instrucao1, 0);
  if (instrucao == 0) {
    if (titulo.DiasDeProtesto < 1)
      instrucao = titulo.DiasDeNegativacao >= 1 ? 7 : 3;
    else
      instrucao = titulo.TipoDiasProtesto == diUteis ? 2 : 1;
  }
  const rtl::TDateTime vencimento = titulo.Vencimento();
  int64_t dias = 0;
  switch (instrucao) {
    case 1: dias = DiasEntre(vencimento, titulo.DataProtesto); break;
    case 2: dias = vencimento > 0 ? DiasUteisAte(vencimento, titulo.DataProtesto) : 0; break;
    case 7: dias = DiasEntre(vencimento, titulo.DataNegativacao); break;
    case 3:
    case 99: break;
    default: instrucao = 0; break;
  }
  if ((instrucao == 1 || instrucao == 2 || instrucao == 7) && (dias < 5 || dias > 55))
    throw rtl::Exception("O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias");
  return rtl::IntToStrZero(instrucao, 2) + rtl::IntToStrZero(dias, 2);
}

// Sisprime's especie codes, compared exactly; any other especie is written as it stands.
constexpr TEspecieBanco kEspeciesSisprime[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"},
};

}  // namespace

void TRUViBancoSisprime::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  std::string nossoNumero = ZerosEsquerda(rtl::OnlyNumber(titulo.NossoNumero()), 11);
  std::string digito = "0";
  if (c.ResponEmissao != tbBancoEmite || InteiroDef(nossoNumero, 0) != 0) {
    nossoNumero = titulo.NossoNumero();
    digito = nossoNumero.empty() ? "0" : CalcularDigitoVerificador(titulo);
  }
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string instrucao = InstrucaoSisprime(titulo);
  std::string linha = MontarRegistro(
      kRegistrosSisprime[1],
      {"1", "", "0", std::to_string(InteiroDef(rtl::Trim(titulo.Carteira()), 0)), NumeroSemZeros(c.Agencia(), 5),
       NumeroSemZeros(c.Conta(), 7), c.ContaDigito, titulo.SeuNumero, "084", titulo.PercentualMulta > 0 ? "2" : "0",
       std::to_string(rtl::Round(PercentualDaMulta(titulo) * 100.0L)), nossoNumero, digito, "",
       titulo.CarteiraEnvio != tceCedente ? "1" : "2", "", movimento, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "",
       CodigoEspecie(kEspeciesSisprime, rtl::Trim(titulo.EspecieDoc)), "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       instrucao, std::to_string(rtl::Round(titulo.ValorMoraJuros * 100.0L)),
       titulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? DataCnab(titulo.DataDesconto, "ddmmyy") : "0",
       Centavos(titulo.ValorDesconto), "", Centavos(titulo.ValorAbatimento),
       s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99", Documento(s.CNPJCPF), s.NomeSacado,
       EnderecoSacado(s), "", s.CEP, s.Bairro, s.Cidade, s.UF, std::to_string(remessa.Count() + 1)});
  remessa.Add(rtl::UpperCase(linha));
  // The message record is a line of its own, so the sequence of every record after it is its line.
  if (titulo.Mensagem.Count() > 0)
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistrosSisprime[2], {"2", LinhaMensagem(titulo, 0), LinhaMensagem(titulo, 1), LinhaMensagem(titulo, 2),
                                LinhaMensagem(titulo, 3), "", std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoSisprime::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string codigo = TextoTrim(header, 27, 46);
  const std::string nome = TextoTrim(header, 47, 76);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  boleto.DataCreditoLanc = Data(retorno, header, 380, 382, 384, 2);

  const std::string_view detalhe = retorno[1];
  const std::string agencia = TextoTrim(detalhe, 26, 26 + fpTamanhoAgencia - 1);
  const std::string conta = TextoTrim(detalhe, 30, 30 + fpTamanhoConta - 1);
  const std::string digitoConta = Texto(detalhe, 37, 37);
  const bool pessoaFisica = Inteiro(detalhe, 2, 3, -1) == 11;
  const std::string documento = Documento(pessoaFisica ? Texto(detalhe, 7, 17) : Texto(detalhe, 4, 17));
  ValidarDadosRetorno(agencia, conta);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && codigo != ZerosEsquerda(cedente.Convenio, 20))
    throw rtl::Exception("Código da Empresa do arquivo inválido");
  // The kind first: the document setter reads it to tell a CPF from a CNPJ.
  cedente.TipoInscricao = pessoaFisica ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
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
  // The occurrences whose first reason is listed even when it is "00".
  static constexpr int kComMotivo[] = {2, 6, 9, 10, 15, 17};
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int ocorrencia = static_cast<int>(rtl::StrToInt(Texto(linha, 109, 110)));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorOutrosCreditos = Valor(linha, 280, 292);
    t.SetNossoNumero(Texto(linha, 71, 81));
    t.SetCarteira(Texto(linha, 22, 24));
    t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
    if (ocorrencia == 19) {
      const std::string motivo = Texto(linha, 295, 295);
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(motivo == "A" ? "A - Aceito" : "D - Desprezado");
      continue;
    }
    const bool sempre = std::find(std::begin(kComMotivo), std::end(kComMotivo), ocorrencia) != std::end(kComMotivo);
    for (int coluna = 319; coluna <= 327; coluna += 2) {
      std::string motivo = Texto(linha, coluna, coluna + 1);
      // A blank field holds no reason; any other that is not a number stops the reading, as an
      // occurrence code does.
      if (rtl::Trim(motivo).empty()) motivo = "00";
      const int numero = static_cast<int>(rtl::StrToInt(motivo));
      if (numero == 0 && coluna == 319 && !sempre) {
        t.MotivoRejeicaoComando.Add("00");
        t.DescricaoMotivoRejeicaoComando.Add("Sem Motivo");
        continue;
      }
      if (numero == 0 && coluna != 319) continue;
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero));
    }
  }
}

// --- Sulcredi -------------------------------------------------------------------------------

TRUViBancoSulcredi::TRUViBancoSulcredi(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosSulcredi) {}

std::span<const TRegistroCnab> TRUViBancoSulcredi::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = [] {
    std::vector<TRegistroCnab> r(RegistrosFebraban240().begin(), RegistrosFebraban240().end());
    r.insert(r.end(), std::begin(kRegistrosSulcredi), std::end(kRegistrosSulcredi));
    return r;
  }();
  return registros;
}

namespace {

// Convênio (7), "9" and the own number (11).
std::string TextoNossoNumeroSulcredi(const TRUViCedente& c, TRUViTitulo& titulo, int tamanho) {
  return ZerosEsquerda(rtl::Trim(c.Convenio), 7) + "9" + ZerosEsquerda(titulo.NossoNumero(), tamanho);
}

}  // namespace

std::string TRUViBancoSulcredi::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  fpModulo.FormulaDigito = brasil::frModulo10;
  fpModulo.MultiplicadorInicial = 2;
  fpModulo.MultiplicadorFinal = 1;
  fpModulo.Documento = TextoNossoNumeroSulcredi(Cedente(), titulo, fpTamanhoMaximoNossoNum);
  fpModulo.Calcular();
  return std::to_string(fpModulo.DigitoFinal());
}

std::string TRUViBancoSulcredi::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return TextoNossoNumeroSulcredi(Cedente(), titulo, fpTamanhoMaximoNossoNum) + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoSulcredi::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return "01" + ZerosEsquerda(rtl::StringReplace(MontarCampoNossoNumero(titulo), "-", "", rtl::rfReplaceAll), 23);
}

std::string TRUViBancoSulcredi::MontarCampoCodigoCedente(TRUViTitulo&) {
  return Cedente().Agencia() + "/" + Cedente().Conta();
}

std::string TRUViBancoSulcredi::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasSulcredi, LayoutRemessa(), tipo);
}

std::string TRUViBancoSulcredi::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoFamilia(kMotivosSulcredi, tipo, codMotivo);
}

std::string TRUViBancoSulcredi::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  return MotivoFamiliaTexto(*this, tipo, codMotivo);
}

std::string TRUViBancoSulcredi::DefineTipoCarteira() const { return Cedente().TipoCarteira == tctSimples ? "2" : "1"; }

std::string TRUViBancoSulcredi::GerarRegistroHeader240(int numeroRemessa) {
  fpQtdRegsLote = 0;
  fpQtdRegsCobranca = 0;
  fpVlrRegsCobranca = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string inscricao = DefineTipoInscricaoCedente();
  const std::string documento = Documento(rtl::Trim(c.CNPJCPF()));
  const std::string convenio = BrancosEsquerda(c.Convenio, 20);
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const std::string remessa = std::to_string(numeroRemessa);
  const std::string data = DataCnab(agora, "ddmmyyyy");
  return MontarRegistro(RegistrosFebraban240()[0],
                        {"322", "0000", "0", "", inscricao, documento, convenio, agencia, "", conta,
                         DigitoOuZero(c.ContaDigito), c.DigitoVerificadorAgenciaConta, c.NomeCedente, fpNome, "", "1",
                         data, rtl::FormatDateTime("hhnnss", agora), remessa, std::to_string(fpLayoutVersaoArquivo),
                         "0", "", "", ""}) +
         "\r\n" +
         MontarRegistro(RegistrosFebraban240()[1],
                        {"322", "0001", "1", "R", "01", "", std::to_string(fpLayoutVersaoLote), "", inscricao,
                         documento, convenio, agencia, "", conta, DigitoOuZero(c.ContaDigito),
                         c.DigitoVerificadorAgenciaConta, c.NomeCedente, "", "", remessa, data, "0", ""});
}

std::string TRUViBancoSulcredi::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const long double fator = std::pow(10.0L, fpCasasDecimaisMoraJuros);
  const bool comMora = std::trunc(titulo.ValorMoraJuros * fator) / fator > 0;
  const std::string codigoMora = comMora ? DefineCodigoMoraJuros(titulo) : "3";
  const std::string dataMora = comMora ? DefineDataMoraJuros(titulo, "ddmmyyyy") : "0";
  const std::string valorMora = codigoMora == "2" ? DefineValorMoraJuros(15, titulo)
                                                  : std::to_string(rtl::Round(titulo.ValorMoraJuros * 100.0L));
  const bool protesto = titulo.DataProtesto > 0 && titulo.DiasDeProtesto > 0;
  const bool baixa = titulo.DataBaixa > 0 && titulo.DataBaixa > titulo.Vencimento();
  // Every value is checked before the batch counts the title, so a refusal leaves it as it was.
  const std::string diasProtesto = protesto ? DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto") : "0";
  const std::string diasBaixa =
      baixa ? DiasCnab(titulo, DiasEntre(titulo.Vencimento(), titulo.DataBaixa), 3, "DataBaixa") : "";
  const std::string nossoNumero = rtl::StringReplace(MontarCampoNossoNumero(titulo), "-", "", rtl::rfReplaceAll);
  const std::string banco = "322";
  const std::string p = MontarRegistro(
      kRegistrosSulcredi[0],
      {banco, "0001", "3", std::to_string(fpQtdRegsLote + 1), "P", "", movimento, rtl::OnlyNumber(c.Agencia()), "",
       rtl::OnlyNumber(c.Conta()), c.ContaDigito, c.DigitoVerificadorAgenciaConta, nossoNumero,
       DefineCaracTitulo(titulo), DefineTipoCarteira(), c.TipoDocumento == 2 ? "2" : "1", "2", "2",
       rtl::UTF8Copy(titulo.NumeroDocumento, 1, 15), DataCnab(titulo.Vencimento(), "ddmmyyyy"),
       Centavos(titulo.ValorDocumento()), "0", "0", DefineEspecieDoc(titulo), titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyyyy"), codigoMora, dataMora, valorMora, DefineCodigoDesconto(titulo),
       DefineDataDesconto(titulo, "ddmmyyyy"), Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF),
       Centavos(titulo.ValorAbatimento), titulo.SeuNumero, protesto ? DefineTipoDiasProtesto(titulo) : "3",
       diasProtesto, baixa ? "1" : "", diasBaixa, "09", "0", "1"});
  const std::string cep = rtl::OnlyNumber(s.CEP);
  const std::string q = MontarRegistro(
      kRegistrosSulcredi[1],
      {banco, "0001", "3", std::to_string(fpQtdRegsLote + 2), "Q", "", movimento,
       DefineTipoInscricaoSacado(titulo).substr(1, 1), Documento(rtl::Trim(s.CNPJCPF)), rtl::Trim(s.NomeSacado),
       EnderecoSacado(s), rtl::Trim(s.Bairro), cep.substr(0, 5), cep.size() > 5 ? cep.substr(5, 3) : "",
       rtl::Trim(s.Cidade), s.UF, DefineTipoInscricaoAvalista(titulo), a.CNPJCPF, a.NomeAvalista, "0", ""});
  const std::string r = MontarRegistro(
      kRegistrosSulcredi[2], {banco, "0001", "3", std::to_string(fpQtdRegsLote + 3), "R", "", movimento, "0", "0",
                              "0", "0", "0", "0", DefineCodigoMulta(titulo), DefineDataMulta(titulo, "ddmmyyyy"),
                              std::to_string(rtl::Round(PercentualDaMulta(titulo) * 100.0L)), "", "0",
                              "0", "0", "", "0", "", "0", ""});
  fpQtdRegsLote += 3;
  ++fpQtdRegsCobranca;
  fpVlrRegsCobranca += titulo.ValorDocumento().ToDouble();
  return p + "\r\n" + q + "\r\n" + r;
}

void TRUViBancoSulcredi::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 1, 3, -1) != fpNumero) RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string documento = Documento(Texto(header, 19, 32));
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && documento != Documento(cedente.CNPJCPF()))
    throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
  // The kind first: the document setter reads it to tell a CPF from a CNPJ.
  cedente.TipoInscricao = Inteiro(header, 18, 18) == 1 ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = TextoTrim(header, 73, 102);
    DocumentoCedenteRetorno(documento);
    cedente.Convenio = TextoTrim(header, 33, 52);
  }
  LerDetalhes240(*this, retorno,
                 {.InicioNossoNumero = 42, .FimNossoNumero = 52, .OutrosSegmentosComoU = true, .DocumentoDoNossoNumero = true});
}

}  // namespace boleto
