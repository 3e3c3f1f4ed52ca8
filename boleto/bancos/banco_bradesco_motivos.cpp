#include "boleto/bancos/banco_bradesco_motivos.h"

#include <algorithm>
#include <iterator>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Reasons of the CNAB 400 return by occurrence, as Bradesco's collection layout words them.
// Motive 77 of a refused write-off reads "70-..." and motive 10 of a file write-off "10=...":
// the bank's own texts, which its files' readers compare.
constexpr TMotivoBradesco kMotivosBradesco[] = {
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
    {toRetornoRegistroConfirmado, 86, "86-Seu número do documento inválido"},
    {toRetornoRegistroConfirmado, 89, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {toRetornoRegistroConfirmado, 90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},

    // From motive 07 on the bank's texts of a refused entry carry no code.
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

    // Tariffs and costs (occurrence 28).
    {toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
    {toRetornoDebitoTarifas, 3, "03-Tarifa de sustação"},
    {toRetornoDebitoTarifas, 4, "04-Tarifa de protesto"},
    {toRetornoDebitoTarifas, 5, "05-Tarifa de outras instruções"},
    {toRetornoDebitoTarifas, 6, "06-Tarifa de outras ocorrências"},
    {toRetornoDebitoTarifas, 8, "08-Custas de protesto"},
    {toRetornoDebitoTarifas, 12, "12-Tarifa de registro"},
    {toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Bradesco"},
    {toRetornoDebitoTarifas, 14, "14-Tarifa titulo pago compensação"},
    {toRetornoDebitoTarifas, 15, "15-Tarifa título baixado não pago"},
    {toRetornoDebitoTarifas, 16, "16-Tarifa alteração de vencimento"},
    {toRetornoDebitoTarifas, 17, "17-Tarifa concessão abatimento"},
    {toRetornoDebitoTarifas, 18, "18-Tarifa cancelamento de abatimento"},
    {toRetornoDebitoTarifas, 19, "19-Tarifa concessão desconto"},
    {toRetornoDebitoTarifas, 20, "20-Tarifa cancelamento desconto"},
    {toRetornoDebitoTarifas, 21, "21-Tarifa título pago em terminal de autoatendimento"},
    {toRetornoDebitoTarifas, 22, "22-Tarifa título pago Internet"},
    {toRetornoDebitoTarifas, 23, "23-Tarifa título pago em terminal gerencial"},
    {toRetornoDebitoTarifas, 24, "24-Tarifa título pago em débito de conta"},
    {toRetornoDebitoTarifas, 25, "25-Tarifa título pago por telefone"},
    {toRetornoDebitoTarifas, 26, "26-Tarifa título com débito de postagem"},
    {toRetornoDebitoTarifas, 27, "27-Tarifa impressão de títulos pendentes"},
    {toRetornoDebitoTarifas, 28, "28-Tarifa título pago em banco postal"},
    {toRetornoDebitoTarifas, 29, "29-Tarifa título pago em terminal multifunção"},
    {toRetornoDebitoTarifas, 30, "30-Impressão de títulos baixados"},
    {toRetornoDebitoTarifas, 31, "31-Impressão de títulos pagos"},
    {toRetornoDebitoTarifas, 32, "32-Tarifa título pago em lote de pagamentos"},
    {toRetornoDebitoTarifas, 33, "33-Tarifa reg/pgto – guichê caixa"},
    {toRetornoDebitoTarifas, 34, "34-Tarifa título pago retaguarda"},
    {toRetornoDebitoTarifas, 35, "35-Tarifa título pago subcentro"},
    {toRetornoDebitoTarifas, 36, "36-Tarifa título pago cartão de crédito"},
    {toRetornoDebitoTarifas, 37, "37-Tarifa título pago compensação eletrônica"},
    {toRetornoDebitoTarifas, 38, "38-Tarifa título baixado pago em cartório"},
    {toRetornoDebitoTarifas, 39, "39-Tarifa título baixado acerto banco"},
    {toRetornoDebitoTarifas, 40, "40-Baixa registro em duplicidade"},
    {toRetornoDebitoTarifas, 41, "41-Tarifa título baixado decurso prazo"},
    {toRetornoDebitoTarifas, 42, "42-Tarifa título baixado judicialmente"},
    {toRetornoDebitoTarifas, 43, "43-Tarifa título baixado via remessa"},
    {toRetornoDebitoTarifas, 44, "44-Tarifa título baixado rastreamento"},
    {toRetornoDebitoTarifas, 45, "45-Tarifa título baixado conforme pedido"},
    {toRetornoDebitoTarifas, 46, "46-Tarifa título baixado protestado"},
    {toRetornoDebitoTarifas, 47, "47-Tarifa título baixado para devolução"},
    {toRetornoDebitoTarifas, 48, "48-Tarifa título baixado franco pagamento"},
    {toRetornoDebitoTarifas, 49, "49-Tarifa título baixado sustado/cancelado/protestado"},
    {toRetornoDebitoTarifas, 50, "50-Tarifa título baixado sem motivo"},
    {toRetornoDebitoTarifas, 51, "51-Tarifa título transferido desconto"},
    {toRetornoDebitoTarifas, 52, "52-Cobrado baixa manual"},
    {toRetornoDebitoTarifas, 53, "53-Baixa por acerto cliente"},
    {toRetornoDebitoTarifas, 54, "54-Tarifa baixa por contabilidade"},
    {toRetornoDebitoTarifas, 55, "55-BIFAX"},
    {toRetornoDebitoTarifas, 56, "56-Consulta informações via internet"},
    {toRetornoDebitoTarifas, 57, "57-Arquivo retorno via internet"},
    {toRetornoDebitoTarifas, 58, "58-Tarifa emissão papeleta"},
    {toRetornoDebitoTarifas, 59, "59-Tarifa fornecimento papeleta semipreenchida"},
    {toRetornoDebitoTarifas, 60, "60-Acondicionador de papeletas"},
    {toRetornoDebitoTarifas, 61, "61-Acondicionador de papeletas personalizado"},
    {toRetornoDebitoTarifas, 62, "62-Papeleta formulário branco"},
    {toRetornoDebitoTarifas, 63, "63-Formulário A4 serrilhado"},
    {toRetornoDebitoTarifas, 64, "64-Fornecimento de softwares de transmissão"},
    {toRetornoDebitoTarifas, 65, "65-Fornecimento de softwares de consulta"},
    {toRetornoDebitoTarifas, 66, "66-Fornecimento de microcomputador completo"},
    {toRetornoDebitoTarifas, 67, "67-Fornecimento de modem"},
    {toRetornoDebitoTarifas, 68, "68-Fornecimento de máquinas óticas"},
    {toRetornoDebitoTarifas, 69, "69-Fornecimento de impressoras"},
    {toRetornoDebitoTarifas, 70, "70-Reativação de título"},
    {toRetornoDebitoTarifas, 71, "71-Alteração de produto negociado"},
    {toRetornoDebitoTarifas, 72, "72-Tarifa emissão de contra recibo"},
    {toRetornoDebitoTarifas, 73, "73-Tarifa emissão 2ª via papeleta"},
    {toRetornoDebitoTarifas, 74, "74-Tarifa regravação arquivo retorno"},
    {toRetornoDebitoTarifas, 75, "75-Arquivo de títulos a vencer mensal"},
    {toRetornoDebitoTarifas, 76, "76-Listagem auxiliar de crédito"},
    {toRetornoDebitoTarifas, 77, "77-Tarifa cadastro cartela instrução permanente"},
    {toRetornoDebitoTarifas, 78, "78-Canalização de crédito"},
    {toRetornoDebitoTarifas, 79, "79-Cadastro de mensagem fixa"},
    {toRetornoDebitoTarifas, 80, "80-Tarifa reapresentação automática título"},
    {toRetornoDebitoTarifas, 81, "81-Tarifa registro título débito automático"},
    {toRetornoDebitoTarifas, 82, "82-Tarifa rateio de crédito"},
    {toRetornoDebitoTarifas, 83, "83-Impressão papeleta sem valor"},
    {toRetornoDebitoTarifas, 84, "84-Sem uso"},
    {toRetornoDebitoTarifas, 85, "85-Sem uso"},
    {toRetornoDebitoTarifas, 86, "86-Cadastro de reembolso de diferença"},
    {toRetornoDebitoTarifas, 87, "87-Relatório fluxo de pagamento"},
    {toRetornoDebitoTarifas, 88, "88-Emissão extrato movimentação carteira"},
    {toRetornoDebitoTarifas, 89, "89-Mensagem campo local de pagamento"},
    {toRetornoDebitoTarifas, 90, "90-Emissão de carta de cobrança"},
    {toRetornoDebitoTarifas, 91, "91-Tarifa título pago em correspondente"},
    {toRetornoDebitoTarifas, 92, "92-Tarifa título pago em lotérica"},
    {toRetornoDebitoTarifas, 93, "93-Tarifa cadastro de sacado"},
    {toRetornoDebitoTarifas, 94, "94-Tarifa alteração de dados do sacado"},
    {toRetornoDebitoTarifas, 95, "95-Tarifa alteração de seu número"},
    {toRetornoDebitoTarifas, 96, "96-Tarifa alteração de outros dados"},
    {toRetornoDebitoTarifas, 97, "97-Tarifa envio de e-mail ao sacado"},
    {toRetornoDebitoTarifas, 98, "98-Tarifa envio de SMS ao sacado"},
    {toRetornoDebitoTarifas, 99, "99-TR Tít. Baixado por decurso prazo"},
    {toRetornoDebitoTarifas, 100, "100-Arquivo Retorno Antecipado"},
    {toRetornoDebitoTarifas, 101, "101-Arquivo retorno hora a hora"},
    {toRetornoDebitoTarifas, 102, "102-TR Agendamento débito automático"},
    {toRetornoDebitoTarifas, 103, "103-TR Tentativa consulta débito automático"},
    {toRetornoDebitoTarifas, 104, "104-TR Crédito on-line"},
    {toRetornoDebitoTarifas, 105, "105-TR Agendamento rateio de crédito"},
    {toRetornoDebitoTarifas, 106, "106-TR Emissão aviso rateio"},
    {toRetornoDebitoTarifas, 107, "107-Extrato de protesto"},
    {toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
};

const TMotivoBradesco* ProcurarMotivoBradesco(std::span<const TMotivoBradesco> tabela, TRUViTipoOcorrencia tipo,
                                              int motivo) {
  for (const TMotivoBradesco& m : tabela)
    if (m.Tipo == tipo && m.Codigo == motivo) return &m;
  return nullptr;
}

bool MantidoPeloBanco(const TMotivosBancoBradesco& banco, TRUViTipoOcorrencia tipo, int motivo) {
  if (banco.Somente.empty()) return true;
  for (const TGrupoMotivosBradesco& g : banco.Somente)
    if (g.Tipo == tipo) return std::find(g.Codigos.begin(), g.Codigos.end(), motivo) != g.Codigos.end();
  return false;
}


constexpr TOcorrenciaBanco kMovimentosBradesco400Linhas[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(18, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(19, toRemessaCancelarInstrucaoProtesto),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
};

}  // namespace

const std::span<const TOcorrenciaBanco> kMovimentosBradesco400 = kMovimentosBradesco400Linhas;
const TTabelaOcorrencias kTabelaMovimentosBradesco400{
    .Comum = kMovimentosBradesco400Linhas,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

std::string MotivoBradesco(TRUViTipoOcorrencia tipo, int motivo, const TMotivosBancoBradesco& banco) {
  if (const TMotivoBradesco* m = ProcurarMotivoBradesco(banco.Proprios, tipo, motivo)) return std::string(m->Texto);
  if (MantidoPeloBanco(banco, tipo, motivo))
    if (const TMotivoBradesco* m = ProcurarMotivoBradesco(kMotivosBradesco, tipo, motivo)) return std::string(m->Texto);
  return MotivoNaoListado(motivo, 2);
}

std::string InstrucoesBradesco400(TRUViTitulo& titulo, const std::string& movimento) {
  const rtl::TDateTime vencimento = titulo.Vencimento();
  if (titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(vencimento))
    return "06" + DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto");
  if (movimento == "31") return "9999";
  return ZerosEsquerda(rtl::Trim(titulo.Instrucao1), 2) + ZerosEsquerda(rtl::Trim(titulo.Instrucao2), 2);
}

int RestoPesos(const std::string& digitos, int pesoFinal) {
  int soma = 0;
  int peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    if (*it < '0' || *it > '9') throw rtl::EConvertError("'" + digitos + "' não é um número");
    soma += (*it - '0') * peso;
    peso = peso == pesoFinal ? 2 : peso + 1;
  }
  return soma % 11;
}

std::string DigitoBradesco(const std::string& digitos) {
  const int r = RestoPesos(digitos, 7);
  return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

void LerMotivosBradesco400(TRUViBancoClass& banco, std::string_view linha, int ocorrencia, TRUViTitulo& t) {
  if (ocorrencia == 19) {
    const std::string motivo = Texto(linha, 295, 295);
    t.MotivoRejeicaoComando.Add(motivo);
    t.DescricaoMotivoRejeicaoComando.Add(motivo == "A" ? "A - Aceito" : "D - Desprezado");
    return;
  }
  // The occurrences whose first reason is listed even when it is "00".
  static constexpr int kComMotivo[] = {2, 6, 9, 10, 15, 17};
  const bool listaZero = std::find(std::begin(kComMotivo), std::end(kComMotivo), ocorrencia) != std::end(kComMotivo);
  for (int coluna = 319; coluna <= 327; coluna += 2) {
    const std::string_view campo = Coluna(linha, coluna, coluna + 1);
    const bool zero = rtl::Trim(std::string(campo)).empty() || campo == "00";
    if (coluna == 319 && zero && !listaZero) {
      t.MotivoRejeicaoComando.Add("00");
      t.DescricaoMotivoRejeicaoComando.Add("Sem Motivo");
    } else if (coluna == 319 || !zero) {
      AdicionarMotivoRetorno(banco, t, campo);
    }
  }
}

}  // namespace boleto
