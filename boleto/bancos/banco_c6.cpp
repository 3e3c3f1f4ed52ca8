#include "boleto/bancos/banco_c6.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// A reason of the bank's returns under the occurrence it is read with.
struct TMotivoC6 {
  TRUViTipoOcorrencia Tipo;
  int Codigo;
  std::string_view Texto;
};

constexpr TOcorrenciaBanco kOcorrenciasC6[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(4, toRetornoAlteracaoDadosNovaEntrada, "04-Alteração de Dados (Entrada)"),
    Ocorrencia(5, toRetornoAlteracaoDadosBaixa, "05-Alteração de Dados (Baixa)"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(7, toRetornoLiquidadoAposBaixaOuNaoRegistro, "07-Liquidação após Baixa"),
    Ocorrencia(8, toRetornoLiquidadoEmCartorio, "08-Liquidação em Cartório"),
    Ocorrencia(9, toRetornoBaixaSimples, "09-Baixa Simples"),
    Ocorrencia(10, toRetornoBaixadoViaArquivo, "10-Baixa comandada do cliente arquivo"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoBaixaRejeitada, "15-Baixa rejeitada"),
    Ocorrencia(16, toRetornoInstrucaoRejeitada, "16-Instrução rejeitada"),
    Ocorrencia(17, toRetornoAlteracaoDadosRejeitados, "17-Alterações de dados rejeitados"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirma instrução de protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirma instruão de sustação de protesto"),
    Ocorrencia(21, toRetornoRecebimentoInstrucaoNaoProtestar, "21-Confirma instrução de não protestar"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Protesto enviado a cartório"),
    Ocorrencia(32, toRetornoBaixaPorProtesto, "32-Baixa por ter sido protestado"),
    Ocorrencia(35, toRetornoAlegacaoDoSacado, "35-Alegações do sacado"),
    Ocorrencia(36, toRetornoCustasEdital, "36-Custas de Edital"),
    Ocorrencia(37, toRetornoCustasSustacaoJudicial, "37-Custas de sustação judicial"),
    Ocorrencia(38, toRetornoTituloSustadoJudicialmente, "38-Título sustado judicialmente"),
    Ocorrencia(65, toRetornoChequePendenteCompensacao, "65-Pagamento com Cheque - Aguardando compensação"),
    Ocorrencia(69, toRetornoChequeDevolvido, "69-Cancelamento de Liquidação por Cheque Devolvido"),
    Ocorrencia(71, toRetornoDevolvidoPeloCartorio, "71-Protesto cancelado pelo Cartório"),
    Ocorrencia(75, toRetornoLiquidadoParcialmente, "75-Pagamento Parcial"),
    Ocorrencia(90, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "90-Instrução de Protesto Rejeitada"),
    Ocorrencia(95, toRetornoAlteracaoUsoCedente, "95-Troca Uso Empresa"),
    Ocorrencia(96, toRetornoTarifaExtratoPosicao, "96-Emissão Extrato Mov. Carteira"),
    Ocorrencia(97, toRetornoDespesasSustacaoProtesto, "97-Tarifa de sustação de protesto"),
    Ocorrencia(98, toRetornoDespesasProtesto, "98-Tarifa de protesto"),
    Ocorrencia(99, toRetornoCustasProtesto, "99-Custas de protesto"),
};

constexpr TMotivoC6 kMotivosC6[] = {
    {toRetornoAlegacaoDoSacado, 9238, "9238-Pagador Rejeita Boleto"},
    {toRetornoAlegacaoDoSacado, 9239, "9239-Pagador Aceita Boleto"},
    {toRetornoAlteracaoDadosRejeitados, 9052, "9052-Data de desconto 2 inválida"},
    {toRetornoAlteracaoDadosRejeitados, 9104, "9104-Impedido pela legislação vigente"},
    {toRetornoAlteracaoDadosRejeitados, 9113, "9113-Não permitimos troca de carteira no evento de Alteração de Outros Dados"},
    {toRetornoAlteracaoDadosRejeitados, 9114, "9114-Não permitimos troca de tipo titulo no evento de alteração de outros dados"},
    {toRetornoAlteracaoDadosRejeitados, 9230, "9230-Valor desconto 2 inválido"},
    {toRetornoAlteracaoDadosRejeitados, 9250, "9250-Tipo de autorização para recebimento de valor divergente inválido"},
    {toRetornoAlteracaoDadosRejeitados, 9251, "9251-Indicativo Tipo de valor ou percentual inválido"},
    {toRetornoAlteracaoDadosRejeitados, 9252, "9252-Quantidade de pagamento parcial inválido"},
    {toRetornoAlteracaoDadosRejeitados, 9253, "9253-Quantidade de pagamento parcial inválido, somente é permitido um valor maior ou igual a quantidade de pagamentos já recebido"},
    {toRetornoAlteracaoDadosRejeitados, 9254, "9254-Mínimo não aceito para o título"},
    {toRetornoAlteracaoDadosRejeitados, 9255, "9255-Máximo não aceito para o título"},
    {toRetornoAlteracaoDadosRejeitados, 9258, "9258-Data de desconto 3 inválida"},
    {toRetornoAlteracaoDadosRejeitados, 9259, "9259-Valor desconto 3 inválido"},
    {toRetornoAlteracaoDadosRejeitados, 9260, "9260-Mínimo é obrigatório quando informado o tipo valor ou percentual"},
    {toRetornoAlteracaoDadosRejeitados, 9261, "9261-Tipo de autorização de recebimento de valor divergente não permitio para tipo de título 31"},
    {toRetornoAlteracaoDadosRejeitados, 9262, "9262-Para especie de título diferente de fatura de cartão de crédito não é possível informar o tipo aceita qualquer valor com range mínimo e máximo  preenchido"},
    {toRetornoAlteracaoDadosRejeitados, 9263, "9263-Mínimo e Máximo tem que ser informado para o tipo de autorização de valor divergente igual a 2"},
    {toRetornoAlteracaoDadosRejeitados, 9264, "9264-Mínimo e Máximo não devem ser informados para o tipo de autorização de valor divergente igual a 3"},
    {toRetornoAlteracaoDadosRejeitados, 9265, "9265-Mínimo deve ser informado e Máximo não pode ser informado para o tipo de autorização de valor divergente igual a 4"},
    {toRetornoAlteracaoDadosRejeitados, 9266, "9266-Valor não permitido para tipo de título fatura de cartão de crédito"},
    {toRetornoAlteracaoDadosRejeitados, 9267, "9267-Não é permitido ter juros, multa, abatimento, desconto ou protesto tipo de título fatura de cartão de crédito"},
    {toRetornoBaixadoViaArquivo, 0, "0000-Baixa comandada cliente arquivo"},
    {toRetornoBaixaPorProtesto, 9203, "9203-Baixa protestado"},
    {toRetornoBaixaSimples, 9202, "9202-Baixa decurso prazo - banco"},
    {toRetornoBaixaSimples, 9237, "9237-Baixa por outros motivos"},
    {toRetornoCustasEdital, 9207, "9207-Custas de edital"},
    {toRetornoCustasProtesto, 9206, "9206-Custas de protesto"},
    {toRetornoCustasSustacaoJudicial, 9208, "9208-Custas de sustação de protesto"},
    {toRetornoDespesasProtesto, 9205, "9205-Tarifa de protesto"},
    {toRetornoDespesasSustacaoProtesto, 9204, "9204-Tarifa de sustacao de protesto"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 9108, "9108-Título pertence a uma espécie que não pode ser protestada"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 9109, "9109-Protesto não permitido para título com moeda diferente de real"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 9110, "9110-Cep do sacado não atendido pelos cartórios cadastrados"},
    {toRetornoLiquidado, 9105, "9105-Crédito retido"},
    {toRetornoLiquidado, 9210, "9210-Liquidação em cheque"},
    {toRetornoLiquidado, 9216, "9216-Liquidação no guichê de caixa em dinheiro"},
    {toRetornoLiquidado, 9217, "9217-Liquidação em banco correspondente"},
    {toRetornoLiquidado, 9218, "9218-Liquidação por compensação eletrônica"},
    {toRetornoLiquidado, 9219, "9219-Liquidação por conta"},
    {toRetornoLiquidado, 9223, "9223-Liquidação por STR"},
    {toRetornoLiquidadoEmCartorio, 9201, "9201-Liquidação em cartório"},
    {toRetornoLiquidadoParcialmente, 9105, "9105-Crédito retido"},
    {toRetornoLiquidadoParcialmente, 9216, "9216-Liquidação no guichê de caixa em dinheiro"},
    {toRetornoLiquidadoParcialmente, 9217, "9217-Liquidação em banco correspondente"},
    {toRetornoLiquidadoParcialmente, 9218, "9218-Liquidação por compensação eletrônica"},
    {toRetornoLiquidadoParcialmente, 9219, "9219-Liquidação por conta"},
    {toRetornoLiquidadoParcialmente, 9223, "9223-Liquidação por STR"},
    {toRetornoRegistroRecusado, 9000, "9000-Data vencimento menor que o prazo de aceitação do título"},
    {toRetornoRegistroRecusado, 9001, "9001-Sacado bloqueado por atraso"},
    {toRetornoRegistroRecusado, 9002, "9002-Registro opcional inválido"},
    {toRetornoRegistroRecusado, 9003, "9003-Cep sem praça de cobrança"},
    {toRetornoRegistroRecusado, 9004, "9004-Prazo insuficiente para cobrança do título"},
    {toRetornoRegistroRecusado, 9005, "9005-Campo numérico inválido"},
    {toRetornoRegistroRecusado, 9006, "9006-Campo texto inválido"},
    {toRetornoRegistroRecusado, 9007, "9007-Campo tipo data inválido"},
    {toRetornoRegistroRecusado, 9008, "9008-Caractere inválido"},
    {toRetornoRegistroRecusado, 9009, "9009-Cpf/Cnpj do sacado e emitente devem ser diferentes"},
    {toRetornoRegistroRecusado, 9010, "9010-Data vencimento menor que a data de emissão"},
    {toRetornoRegistroRecusado, 9011, "9011-Data emissão maior que a data atual"},
    {toRetornoRegistroRecusado, 9012, "9012-Uf sacado inválido"},
    {toRetornoRegistroRecusado, 9013, "9013-Uf emitente inválido"},
    {toRetornoRegistroRecusado, 9014, "9014-Campo obrigatório não preenchido"},
    {toRetornoRegistroRecusado, 9015, "9015-Cpf do sacado inválido"},
    {toRetornoRegistroRecusado, 9016, "9016-Cnpj do sacado inválido"},
    {toRetornoRegistroRecusado, 9017, "9017-O nome do sacado enviado não confere com o nome do sacado cadastrado no sistema para este Cnpj/Cpf"},
    {toRetornoRegistroRecusado, 9018, "9018-Tipo do sacado inválido"},
    {toRetornoRegistroRecusado, 9019, "9019-O sacado está bloqueado"},
    {toRetornoRegistroRecusado, 9020, "9020-O endereço do sacado esta com o tamanho esta maior que o permitido"},
    {toRetornoRegistroRecusado, 9021, "9021-Digito do nosso numero inválido"},
    {toRetornoRegistroRecusado, 9022, "9022-Não existe faixa cadastrada para o banco e a conta"},
    {toRetornoRegistroRecusado, 9023, "9023-O nosso numero esta fora da faixa cadastrada para o cedente"},
    {toRetornoRegistroRecusado, 9052, "9052-Data de desconto 2 inválida"},
    {toRetornoRegistroRecusado, 9081, "9081-Prazo insuficiente para cobrança do título neste Cep"},
    {toRetornoRegistroRecusado, 9084, "9084-Seu número do registro opcional diferente da linha do registro do título"},
    {toRetornoRegistroRecusado, 9085, "9085-Data de vencimento do registro opcional diferente da linha do registro do título"},
    {toRetornoRegistroRecusado, 9086, "9086-Valor do título no vencimento do registro opcional diferente da linha do registro do título"},
    {toRetornoRegistroRecusado, 9087, "9087-Os títulos de carteira de cobrança direta só podem ser enviados para contas de cobrnaça direta. acao: confira a carteira e a conta cobrança que está sendo enviada/atribuida ao título"},
    {toRetornoRegistroRecusado, 9089, "9089-Código cmc7 invalido"},
    {toRetornoRegistroRecusado, 9090, "9090-Entrada - nosso número já está sendo utilizado para mesmo banco/conta"},
    {toRetornoRegistroRecusado, 9091, "9091-Cep do sacado não pertence ao estado da federação (Uf) informado"},
    {toRetornoRegistroRecusado, 9092, "9092-Tipo de multa inválido"},
    {toRetornoRegistroRecusado, 9093, "9093-Registro opcional de emitente inválido"},
    {toRetornoRegistroRecusado, 9097, "9097-O campo Nosso Número não foi informado ou não foi possivel identificar o titulo"},
    {toRetornoRegistroRecusado, 9098, "9098-Foi encontrado mais de um título para esse nosso número"},
    {toRetornoRegistroRecusado, 9099, "9099-Preencha o campo de \"conta de cobrança\" no cadastro de carteira por cedente"},
    {toRetornoRegistroRecusado, 9100, "9100-Título possui registro opcional de emitente e a sua configuração não permite envio de títulos de terceiros"},
    {toRetornoRegistroRecusado, 9101, "9101-Título possui emitente, porém seus dados não foram informados"},
    {toRetornoRegistroRecusado, 9103, "9103-Ja existe titulo em aberto cadastrado para este cedente/seu numero/data vencimento/valor e emitente"},
    {toRetornoRegistroRecusado, 9104, "9104-Impedido pela legislação vigente"},
    {toRetornoRegistroRecusado, 9106, "9106-Nosso numero nao informado"},
    {toRetornoRegistroRecusado, 9230, "9230-Valor desconto 2 inválido"},
    {toRetornoRegistroRecusado, 9232, "9232-Sacado pertence a empresa do grupo (coligada)"},
    {toRetornoRegistroRecusado, 9233, "9233-Por solicitação da diretoria de crédito/comercial"},
    {toRetornoRegistroRecusado, 9234, "9234-Inexistência de relação com o cedente"},
    {toRetornoRegistroRecusado, 9235, "9235-Outros"},
    {toRetornoRegistroRecusado, 9236, "9236-Recusado - Outros Motivos"},
    {toRetornoRegistroRecusado, 9240, "9240-Data multa menor que data de vencimento do título"},
    {toRetornoRegistroRecusado, 9250, "9250-Tipo de autorização para recebimento de valor divergente inválido"},
    {toRetornoRegistroRecusado, 9251, "9251-Indicativo Tipo de valor ou percentual inválido"},
    {toRetornoRegistroRecusado, 9252, "9252-Quantidade de pagamento parcial inválido"},
    {toRetornoRegistroRecusado, 9254, "9254-Mínimo não aceito para o título"},
    {toRetornoRegistroRecusado, 9255, "9255-Máximo não aceito para o título"},
    {toRetornoRegistroRecusado, 9258, "9258-Data de desconto 3 inválida"},
    {toRetornoRegistroRecusado, 9259, "9259-Valor desconto 3 inválido"},
    {toRetornoRegistroRecusado, 9260, "9260-Mínimo é obrigatório quando informado o tipo valor ou percentual"},
    {toRetornoRegistroRecusado, 9261, "9261-Tipo de autorização de recebimento de valor divergente não permitio para tipo de título 31"},
    {toRetornoRegistroRecusado, 9262, "9262-Para especie de título diferente de fatura de cartão de crédito não é possível informar o tipo aceita qualquer valor com range mínimo e máximo  preenchido"},
    {toRetornoRegistroRecusado, 9263, "9263-Mínimo e Máximo tem que ser informado para o tipo de autorização de valor divergente igual a 2"},
    {toRetornoRegistroRecusado, 9264, "9264-Mínimo e Máximo não devem ser informados para o tipo de autorização de valor divergente igual a 3"},
    {toRetornoRegistroRecusado, 9265, "9265-Mínimo deve ser informado e Máximo não pode ser informado para o tipo de autorização de valor divergente igual a 4"},
    {toRetornoRegistroRecusado, 9266, "9266-Valor não permitido para tipo de título fatura de cartão de crédito"},
    {toRetornoRegistroRecusado, 9267, "9267-Não é permitido ter juros, multa, abatimento, desconto ou protesto tipo de título fatura de cartão de crédito"},
    {toRetornoRegistroRecusado, 9999, "9999-Cep do sacado inválido"},
    {toRetornoTarifaExtratoPosicao, 9213, "9213-Tarifa de manutenção de título vencido"},
    {toRetornoTarifaExtratoPosicao, 9222, "9222-Emissão extrato mov. carteira"},
    {toRetornoTituloSustadoJudicialmente, 0, "0000-Título sustado judicialmente"},
};

// Reasons of any occurrence that the occurrence's own list lacks.
constexpr TMotivo kMotivosGeraisC6[] = {
    {9024, "9024-Identificação do título inválida"},
    {9025, "9025-Ocorrência não permitida pois o título esta baixado"},
    {9026, "9026-Ocorrência não permitida pois o título esta liquidado"},
    {9027, "9027-Ocorrência não permitida pois o título esta em protesto"},
    {9028, "9028-Não é permitida alteração de vencimento para carteira de desconto"},
    {9029, "9029-Situação do título inválida"},
    {9030, "9030-Não foi possível conceder o abatimento"},
    {9031, "9031-Não existe abatimento a ser cancelado"},
    {9032, "9032-Não foi possível prorrogar a data de vencimento do título"},
    {9033, "9033-Evento não permitido para situação do título"},
    {9034, "9034-Evento não permitido para cheques"},
    {9035, "9035-O código do registro esta diferente de 1"},
    {9036, "9036-Agência inválida"},
    {9037, "9037-Número da Conta Corrente para depósito Inválido"},
    {9038, "9038-O Cnpj do cedente passado para o arquivo não confere com o Cnpj do cedente cadastrado para o arquivo"},
    {9040, "9040-Cnpj do cedente não encontrado no cadastro"},
    {9041, "9041-Tipo do emitente inválido"},
    {9042, "9042-Cnpj do emitente inválido"},
    {9045, "9045-Campo nosso numero deve ter um valor de, no máximo , 10 digitos quando a carteira de cobrança não é direta"},
    {9046, "9046-No campo nosso número a identificação do título esta inválida"},
    {9047, "9047-Banco e conta de cobrança direta não informados"},
    {9049, "9049-Campo aceite enviado com valor nulo ou inválido"},
    {9050, "9050-Data de emisão inválida"},
    {9051, "9051-Data de vencimento inválida"},
    {9052, "9052-Data de desconto inválida"},
    {9053, "9053-Especie de titulo invalida"},
    {9054, "9054-Especie de titulo não encontrada"},
    {9055, "9055-Valor de título inválido"},
    {9056, "9056-Prazo de cartorio invalido"},
    {9057, "9057-Valor de abatimento inválido"},
    {9058, "9058-Valor de desconto inválido"},
    {9059, "9059-Código de ocorrência inválida ou inexistente"},
    {9060, "9060-Tipo de mora inválido"},
    {9062, "9062-Valor de juros ao dia inválido"},
    {9063, "9063-A data de juros mora é anterior à data de vencimento. Favor verificar estes campos"},
    {9064, "9064-A data de juros mora inválida"},
    {9065, "9065-Número da sequência diferente do esperado"},
    {9066, "9066-Número de sequencia inválido"},
    {9067, "9067-Registro inválido"},
    {9068, "9068-Cpf do emitente inválido"},
    {9070, "9070-Nome do emitente inválido"},
    {9071, "9071-Endereço do emitente inválido"},
    {9072, "9072-Cidade do emitente inválida"},
    {9073, "9073-Cep do emitente inválido"},
    {9074, "9074-Este contrato não está cadastrado para o cedente"},
    {9075, "9075-Não é permitida a entrada de títulos vencidos"},
    {9078, "9078-Não existe endereço, uf e cidade para o título"},
    {9079, "9079-Nosso número inválido"},
    {9083, "9083-O cedente não pode enviar esse tipo de título com esta carteira"},
    {9107, "9107-Tamanho máximo do nosso número para cobrança direta é 10 posições + digito(layout padrao matera/bradesco)"},
    {9224, "9224-Carteira do Tipo G não pode inserir titulos"},
};

constexpr TTabelaOcorrencias kTabelaOcorrenciasC6{
    .Comum = kOcorrenciasC6,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TOcorrenciaBanco kMovimentosC6[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarUsoEmpresa),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaNaoProtestar),
    Ocorrencia(18, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(19, toRemessaCancelarInstrucaoProtesto),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
    Ocorrencia(34, toRemessaBaixaporPagtoDiretoCedente),
    Ocorrencia(90, toRemessaOutrasAlteracoes),
};
constexpr TTabelaOcorrencias kTabelaMovimentosC6{
    .Comum = kMovimentosC6,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TOcorrenciaBanco kOcorrenciasPefisa[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(4, toRetornoAlteracaoDadosNovaEntrada, "04-Alteração de Dados (Entrada)"),
    Ocorrencia(5, toRetornoAlteracaoDadosBaixa, "05-Alteração de Dados (Baixa)"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(7, toRetornoLiquidadoAposBaixaOuNaoRegistro, "07-Liquidação após Baixa"),
    Ocorrencia(8, toRetornoLiquidadoEmCartorio, "08-Liquidação em Cartório"),
    Ocorrencia(9, toRetornoBaixaSimples, "09-Baixa Simples"),
    Ocorrencia(10, toRetornoBaixadoViaArquivo, "10-Baixa comandada do cliente arquivo"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoBaixaRejeitada, "15-Baixa rejeitada"),
    Ocorrencia(16, toRetornoInstrucaoRejeitada, "16-Instrução rejeitada"),
    Ocorrencia(17, toRetornoAlteracaoDadosRejeitados, "17-Alterações de dados rejeitados"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirma instrução de protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirma instruão de sustação de protesto"),
    Ocorrencia(21, toRetornoConfInstrucaoNaoProtestar, "21-Confirma instrução de não protestar"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Protesto enviado a cartório"),
    Ocorrencia(32, toRetornoBaixaPorProtesto, "32-Baixa por ter sido protestado"),
    Ocorrencia(35, toRetornoAlegacaoDoSacado, "35-Alegações do sacado"),
    Ocorrencia(36, toRetornoCustasEdital, "36-Custas de Edital"),
    Ocorrencia(37, toRetornoCustasSustacaoJudicial, "37-Custas de sustação judicial"),
    Ocorrencia(38, toRetornoSustadoJudicial, "38-Título sustado judicialmente"),
    Ocorrencia(65, toRetornoChequePendenteCompensacao, "65-Pagamento com Cheque - Aguardando compensação"),
    Ocorrencia(69, toRetornoChequeDevolvido, "69-Cancelamento de Liquidação por Cheque Devolvido"),
    Ocorrencia(71, toRetornoEstornoProtesto, "71-Protesto cancelado pelo Cartório"),
    Ocorrencia(72, toRetornoBaixaAutomatica),
    Ocorrencia(74, toRetornoConfirmacaoCancelamentoBaixaAutomatica),
    Ocorrencia(75, toRetornoLiquidadoParcialmente, "75-Pagamento Parcial"),
    Ocorrencia(90, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "90-Instrução de Protesto Rejeitada"),
    Ocorrencia(95, toRetornoAlteracaoUsoCedente, "95-Troca Uso Empresa"),
    Ocorrencia(96, toRetornoTarifaExtratoPosicao, "96-Emissão Extrato Mov. Carteira"),
    Ocorrencia(97, toRetornoCustasSustacao, "97-Tarifa de sustação de protesto"),
    Ocorrencia(98, toRetornoTarifaInstrucao, "98-Tarifa de protesto"),
    Ocorrencia(99, toRetornoCustasProtesto, "99-Custas de protesto"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasPefisa{
    .Comum = kOcorrenciasPefisa,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TOcorrenciaBanco kMovimentosPefisa[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarUsoEmpresa),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(18, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(19, toRemessaCancelarInstrucaoProtesto),
    Ocorrencia(31, toRemessaOutrasAlteracoes),
};
constexpr TTabelaOcorrencias kTabelaMovimentosPefisa{
    .Comum = kMovimentosPefisa,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

// The detail has 710 columns; headers, messages and trailer 400.
constexpr int kLarguras400C6[] = {400, 710};

constexpr TDadosBanco kDadosC6{
    .Nome = "C6BANK",
    .Numero = 336,
    .Digito = 0,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 11,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 22,
    .CodigosMoraAceitos = "01",
    .ModuloMultiplicadorInicial = 2,
    .ModuloMultiplicadorFinal = 7,
    .Ocorrencias = &kTabelaOcorrenciasC6,
    .MovimentosLidos = &kTabelaMovimentosC6,
    .MovimentosEscritos = &kTabelaMovimentosC6,
    .Larguras400 = kLarguras400C6,
};

constexpr TDadosBanco kDadosPefisa{
    .Nome = "PEFISA",
    .Numero = 174,
    .Digito = 0,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 12,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 22,
    .ModuloMultiplicadorInicial = 2,
    .ModuloMultiplicadorFinal = 7,
    .Ocorrencias = &kTabelaOcorrenciasPefisa,
    .MovimentosLidos = &kTabelaMovimentosPefisa,
    .MovimentosEscritos = &kTabelaMovimentosPefisa,
    .Larguras400 = kLarguras400C6,
};

constexpr TEspecieBanco kEspeciesPefisa[] = {
    {"DM", "01"}, {"DS", "02"}, {"NP", "03"}, {"NS", "04"}, {"REC", "05"}, {"LC", "06"},
    {"FC", "07"}, {"CN", "08"}, {"CT", "09"}, {"CQ", "10"}, {"CS", "11"},  {"MS", "12"},
    {"ND", "13"}, {"DD", "15"}, {"CPS", "17"}, {"FT", "31"}, {"OUT", "99"},
};

// The CNAB 400 especie codes, compared without case; any other especie is written as it stands.
constexpr TEspecieBanco kEspeciesC6[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"},  {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"BDP", "32"}, {"OU", "99"},
};

// Header (type 0), CNAB 400 — C6 Bank's collection layout.
constexpr TCampoCnab kHeader400C6[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 19, 'X', "Literal de serviço"},
    {20, 26, 'X', "Brancos"},
    {27, 38, '9', "Código do cedente"},
    {39, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Brancos"},
    {95, 100, '9', "Data de gravação"},
    {101, 108, 'X', "Brancos"},
    {109, 120, '9', "Conta corrente"},
    {121, 386, 'X', "Brancos"},
    {387, 394, '9', "Número sequencial da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};
// Detail (type 1), CNAB 400 — same layout, extended to 710 columns.
constexpr TCampoCnab kDetalhe710C6[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "Número de inscrição da empresa"},
    {18, 29, '9', "Conta corrente"},
    {30, 37, 'X', "Brancos"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 63, '9', "Zero"},
    {64, 73, '9', "Nosso número"},
    {74, 74, 'X', "Dígito do nosso número"},
    {75, 82, 'X', "Brancos"},
    {83, 85, '9', "Código do banco"},
    {86, 106, 'X', "Brancos"},
    {107, 108, '9', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 147, 'X', "Brancos"},
    {148, 149, 'B', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, 'X', "Instruções"},
    {161, 173, '9', "Juros de um dia"},
    {174, 179, 'X', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 198, '9', "Data da multa"},
    {199, 205, 'X', "Brancos"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número de inscrição do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 381, 'X', "Mensagem"},
    {382, 382, '9', "Código da multa"},
    {383, 384, '9', "Percentual da multa"},
    {385, 385, 'X', "Branco"},
    {386, 391, '9', "Data de juros de mora"},
    {392, 393, '9', "Prazo para protesto"},
    {394, 394, 'X', "Branco"},
    {395, 400, '9', "Número sequencial do registro"},
    {401, 402, '9', "Tipo de inscrição do beneficiário"},
    {403, 416, '9', "Número de inscrição do beneficiário"},
    {417, 456, 'X', "Nome do beneficiário"},
    {457, 496, 'X', "Endereço do beneficiário"},
    {497, 511, 'X', "Cidade do beneficiário"},
    {512, 513, 'X', "UF do beneficiário"},
    {514, 521, 'X', "CEP do beneficiário"},
    {522, 641, 'X', "E-mail do sacado"},
    {642, 647, 'X', "Data do desconto 2"},
    {648, 660, 'X', "Valor do desconto 2"},
    {661, 666, 'X', "Data do desconto 3"},
    {667, 679, 'X', "Valor do desconto 3"},
    {680, 680, '9', "Tipo de autorização de valor divergente"},
    {681, 681, 'X', "Indicativo de valor ou percentual"},
    {682, 694, 'X', "Mínimo"},
    {695, 707, 'X', "Máximo"},
    {708, 708, 'X', "Branco"},
    {709, 710, 'X', "Quantidade de pagamentos parciais"},
};
// Message (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagem400C6[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 81, 'X', "Mensagem 1"},
    {82, 161, 'X', "Mensagem 2"},
    {162, 241, 'X', "Mensagem 3"},
    {242, 321, 'X', "Mensagem 4"},
    {322, 365, 'X', "Brancos"},
    {366, 375, 'X', "Seu número"},
    {376, 381, '9', "Data de vencimento"},
    {382, 394, '9', "Valor do título"},
    {395, 400, '9', "Número sequencial do registro"},
};
const TRegistroCnab kRegistrosC6[] = {
    {"Header", 400, Marca400('0'), kHeader400C6},
    {"Transação", 710, Marca400('1'), kDetalhe710C6},
    {"Mensagem", 400, Marca400('2'), kMensagem400C6},
};

// A return of header, trailer and no line between has no detail to read the issuer from.
void ExigirDetalhe(const TRUViBoleto& boleto, const TLinhasRetorno& retorno, const std::string& banco) {
  if (retorno.Count() < 3)
    throw rtl::Exception(boleto.NomeArqRetorno + ": o arquivo de retorno do " + banco + " não tem registro de detalhe");
}

// A date of the record, or blanks (or `vazio`) before 2000.
std::string DataDesde2000(rtl::TDateTime data, const std::string& vazio) {
  return data >= rtl::EncodeDate(2000, 1, 1) ? DataCnab(data, "ddmmyy") : vazio;
}

// The title's message lines trimmed and joined with one blank.
std::string MensagemJunta(const TRUViTitulo& titulo) {
  std::string texto;
  for (int i = 0; i < titulo.Mensagem.Count(); ++i) texto += (i ? " " : "") + rtl::Trim(titulo.Mensagem[i]);
  return texto;
}

// The one-day interest: a monthly rate or value over 30 days, a daily rate on the value, each
// rounded to cents by ABNT NBR 5891 (half to even); a daily value as it is.
rtl::Currency JurosDiaC6(const TRUViTitulo& titulo) {
  if (titulo.ValorMoraJuros <= 0) return rtl::Currency(0);
  const double valor = titulo.ValorDocumento().ToDouble();
  switch (titulo.CodigoMoraJuros) {
    case cjTaxaMensal: return rtl::RoundHalfEven(rtl::Currency(valor * (titulo.ValorMoraJuros / 30) / 100), 2);
    case cjValorMensal: return rtl::RoundHalfEven(rtl::Currency(titulo.ValorMoraJuros / 30), 2);
    case cjTaxaDiaria: return rtl::RoundHalfEven(rtl::Currency(valor * titulo.ValorMoraJuros / 100), 2);
    default: return rtl::Currency(titulo.ValorMoraJuros);
  }
}

std::string TipoPagamentoToCod(TTipo_Pagamento tipo) {
  switch (tipo) {
    case tpAceita_Qualquer_Valor: return "1";
    case tpAceita_Valores_entre_Minimo_Maximo: return "2";
    case tpSomente_Valor_Minimo: return "4";
    default: return "3";
  }
}

// The least or most accepted: blanks without a value, else the value in cents or the percentage.
std::string LimitePagamento(rtl::Currency valor, double percentual) {
  if (valor == rtl::Currency(0)) return "";
  return ZerosEsquerda(valor > rtl::Currency(0) ? Centavos(valor) : Centavos(percentual), 13);
}

}  // namespace

TRUViBancoC6::TRUViBancoC6(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosC6) {}

TRUViBancoC6::TRUViBancoC6(TRUViBanco& owner, const TDadosBanco& dados) : TRUViBancoClass(owner, dados) {}

std::span<const TRegistroCnab> TRUViBancoC6::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = [] {
    std::vector<TRegistroCnab> r(std::begin(kRegistrosC6), std::end(kRegistrosC6));
    r.push_back(RegistrosGenericos400()[1]);
    return r;
  }();
  return registros;
}

std::string TRUViBancoC6::MontarCarteiraNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + titulo.NossoNumero();
}

std::string TRUViBancoC6::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(fpModulo, MontarCarteiraNossoNumero(titulo));
}

std::string TRUViBancoC6::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  if (titulo.Carteira().size() != 2)
    throw ERUViBoleto("Carteira \"" + titulo.Carteira() + "\" do " + fpNome +
                      " deve ter 2 caracteres no campo livre do código de barras");
  return ZerosEsquerda(rtl::OnlyNumber(c.CodigoCedente), 12) + titulo.NossoNumero() + titulo.Carteira() +
         (c.ResponEmissao == tbCliEmite ? "4" : "3");
}

std::string TRUViBancoC6::MontarCampoNossoNumero(TRUViTitulo& titulo) { return titulo.NossoNumero(); }

std::string TRUViBancoC6::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + " / " + std::to_string(rtl::StrToInt64Def(rtl::Trim(c.CodigoCedente), 0));
}

std::string TRUViBancoC6::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasC6, LayoutRemessa(), tipo);
}

namespace {

// The reason in the occurrence's own list, then in the general one; empty when neither has it.
std::string MotivoListadoC6(TRUViTipoOcorrencia tipo, int motivo) {
  for (const TMotivoC6& m : kMotivosC6)
    if (m.Tipo == tipo && m.Codigo == motivo) return std::string(m.Texto);
  if (const TMotivo* m = ProcurarMotivo(kMotivosGeraisC6, motivo)) return std::string(m->Texto);
  return "";
}

}  // namespace

std::string TRUViBancoC6::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, std::string_view codMotivo) {
  const std::string texto = rtl::Trim(std::string(codMotivo));
  const int motivo = rtl::StrIsNumber(texto) ? rtl::StrToInt(texto) : 0;
  const std::string listado = MotivoListadoC6(tipo, motivo);
  return listado.empty() ? MotivoNaoListado(motivo, 4) : listado;
}

std::string TRUViBancoC6::MontarHeader400(int numeroRemessa, const std::string& conta) {
  const TRUViCedente& c = Cedente();
  return rtl::UpperCase(MontarRegistro(kRegistrosC6[0], {"01REMESSA01", "COBRANCA", "", c.CodigoCedente, "",
                                                         c.NomeCedente, rtl::IntToStrZero(fpNumero, 3), "",
                                                         DataCnab(Agora(), "ddmmyy"), "", conta, "",
                                                         std::to_string(numeroRemessa), "000001"}));
}

void TRUViBancoC6::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(MontarHeader400(numeroRemessa, c.Modalidade == "2" ? "0" : c.Conta() + c.ContaDigito));
}

std::string TRUViBancoC6::GerarRegistroHeader240(int) { throw rtl::Exception("Não permitido para o layout deste banco."); }

void TRUViBancoC6::LerRetorno240(const TLinhasRetorno&) { throw rtl::Exception("Não permitido para o layout deste banco."); }

std::string TRUViBancoC6::MontarMensagem400(TRUViTitulo& titulo, int registros, const std::string& linha1,
                                            const std::string& linha2, const std::string& linha3,
                                            const std::string& linha4) {
  const std::string documento = titulo.NumeroDocumento.empty() ? titulo.SeuNumero : titulo.NumeroDocumento;
  return MontarRegistro(kRegistrosC6[2], {"2", linha1, linha2, linha3, linha4, "", documento,
                                          DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()),
                                          std::to_string(registros + 1)});
}

std::string TRUViBancoC6::MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) {
  // What the detail's 30 columns leave of the message.
  const std::string mensagem = MensagemJunta(titulo);
  const std::string resto = rtl::UTF8Length(mensagem) > 30 ? rtl::UTF8Copy(mensagem, 31, rtl::UTF8Length(mensagem)) : "";
  if (resto.empty()) return "";
  const auto parte = [&](int i) { return rtl::UTF8Copy(resto, 1 + 80 * i, 80); };
  return MontarMensagem400(titulo, registros, parte(0), parte(1), parte(2), parte(3));
}

std::string TRUViBancoC6::MontarDetalhe710(TRUViTitulo& titulo, int sequencia, const TDetalhe710& proprio) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string digito = CalcularDigitoVerificador(titulo);
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string instrucoes = InstrucoesBradesco400(*this, titulo);
  const std::string inscricao = DefineTipoInscricaoCedente();
  const std::string documentoCedente = Documento(c.CNPJCPF());
  const bool limites = titulo.ValorMinPagamento != rtl::Currency(0) && titulo.ValorMaxPagamento != rtl::Currency(0);
  return rtl::UpperCase(MontarRegistro(
      kRegistrosC6[1],
      {"1", inscricao, documentoCedente, proprio.Conta, "",
       titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero, "0", titulo.NossoNumero(), digito, "",
       proprio.Banco, "", titulo.Carteira(), movimento,
       titulo.NumeroDocumento.empty() ? titulo.SeuNumero : titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "",
       proprio.Especie.substr(0, 2), proprio.Aceite,
       DataCnab(titulo.DataDocumento, "ddmmyy"), instrucoes, Centavos(JurosDiaC6(titulo)),
       proprio.DataDesconto,
       Centavos(titulo.ValorDesconto), DataDesde2000(titulo.DataMulta, "0"), "", Centavos(titulo.ValorAbatimento),
       DefineTipoInscricaoSacado(titulo), Documento(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, proprio.Cep, s.Cidade, s.UF, proprio.Mensagem,
       titulo.PercentualMulta > 0 ? "2" : "0", proprio.Multa, "",
       DataDesde2000(titulo.DataMoraJuros, "0"), DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto"), "",
       std::to_string(sequencia), inscricao, documentoCedente, c.NomeCedente,
       c.Logradouro + " " + c.NumeroRes + " " + c.Complemento, c.Cidade, c.UF, rtl::OnlyNumber(c.CEP), s.Email,
       DataDesde2000(titulo.DataDesconto2, ""),
       titulo.ValorDesconto2 > rtl::Currency(0) ? ZerosEsquerda(Centavos(titulo.ValorDesconto2), 13) : "",
       DataDesde2000(titulo.DataDesconto3, ""),
       titulo.ValorDesconto3 > rtl::Currency(0) ? ZerosEsquerda(Centavos(titulo.ValorDesconto3), 13) : "",
       TipoPagamentoToCod(titulo.TipoPagamento), !limites ? "" : titulo.PercentualMinPagamento > 0 ? "P" : "V",
       LimitePagamento(titulo.ValorMinPagamento, titulo.PercentualMinPagamento),
       LimitePagamento(titulo.ValorMaxPagamento, titulo.PercentualMaxPagamento), "", proprio.Parcelas}));
}

void TRUViBancoC6::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const bool parcial = titulo.QtdePagamentoParcial != 0 && titulo.TipoPagamento != tpNao_Aceita_Valor_Divergente;
  remessa.Add(MontarDetalhe710(
      titulo, remessa.Count() + 1,
      {.Conta = c.Conta() + c.ContaDigito,
       .Banco = InteiroDef(titulo.Carteira(), 0) == 20 ? "336" : "0",
       .Especie = CodigoEspecie(kEspeciesC6, rtl::UpperCase(rtl::Trim(titulo.EspecieDoc))),
       .Aceite = "N",
       .DataDesconto = titulo.ValorDesconto > rtl::Currency(0) ? DataDesde2000(titulo.DataDesconto, "") : "",
       .Cep = titulo.Sacado.CEP,
       .Mensagem = rtl::UTF8Copy(MensagemJunta(titulo), 1, 30),
       .Multa = std::to_string(rtl::Round(static_cast<long double>(PercentualDaMulta(titulo)))),
       .Parcelas = parcial ? rtl::IntToStrZero(titulo.QtdePagamentoParcial, 2) : ""}));
  const std::string mensagem = MontaInstrucoesCNAB400(titulo, remessa.Count());
  if (!mensagem.empty()) remessa.Add(rtl::UpperCase(mensagem));
}

void TRUViBancoC6::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  // The issuer's document and account are in the first detail: a file without one has none.
  ExigirDetalhe(boleto, retorno, fpNome);
  const std::string_view detalhe = retorno[1];
  if (Inteiro(header, 125, 130) > 0) boleto.DataArquivo = Data(retorno, header, 125, 127, 129, 2);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 22, 26));
  TRUViCedente& cedente = Cedente();
  const std::string codigo = TextoTrim(header, 39, 50);
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = TextoTrim(header, 47, 76);
    cedente.TipoInscricao = Inteiro(detalhe, 2, 3) == 1 ? pFisica : pJuridica;
    DocumentoCedenteRetorno(TextoTrim(detalhe, 4, 17));
    cedente.CodigoCedente = codigo;
    cedente.SetAgencia("0001");
    cedente.SetConta(TextoTrim(detalhe, 18, 28));
    cedente.ContaDigito = TextoTrim(detalhe, 29, 29);
  }
  if (ZerosEsquerda(rtl::Trim(cedente.CodigoCedente), 12) != codigo)
    throw rtl::Exception("O Código de cedente do arquivo " + codigo + " não é o mesmo do componente " +
                         cedente.CodigoCedente + ".");
  cedente.TipoInscricao = Inteiro(detalhe, 2, 3) == 1 ? pFisica : pJuridica;

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  static constexpr struct {
    int Codigo;
    const char* Especie;
  } kEspeciesRetorno[] = {{1, "DM"}, {2, "NP"}, {3, "CH"}, {4, "LC"}, {5, "RC"}, {8, "AS"}, {12, "DS"}, {31, "CC"}, {99, "OUT"}};
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.SetNossoNumero(Texto(linha, 63, 72));
    t.SetCarteira(Texto(linha, 107, 108));
    t.NumeroDocumento = Texto(linha, 117, 126);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    const TRUViTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
    if (tipo == toRetornoBaixaRejeitada || tipo == toRetornoInstrucaoRejeitada || tipo == toRetornoRegistroRecusado) {
      for (int coluna = 378; coluna <= 390; coluna += 4) {
        const std::string motivo = Texto(linha, coluna, coluna + 3);
        if (motivo == "0000") continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(tipo, std::string_view(motivo)));
      }
    }
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    const int64_t especie = Inteiro(linha, 174, 175);
    for (const auto& e : kEspeciesRetorno)
      if (e.Codigo == especie) t.EspecieDoc = e.Especie;
    // Column 108, the carteira's last digit, is also its kind.
    const std::string carac = Texto(linha, 108, 108);
    static constexpr TRUViCaracTitulo kCarac[] = {tcSimples, tcVinculada, tcCaucionada, tcDescontada};
    const int digito = static_cast<int>(rtl::StrToInt(carac));
    if (digito >= 1 && digito <= 4) t.CaracTitulo = kCarac[digito - 1];
    if (Inteiro(linha, 147, 152) != 0) t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorOutrosCreditos = Valor(linha, 280, 292);
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

// --- Pefisa ---------------------------------------------------------------------------------

TRUViBancoPefisa::TRUViBancoPefisa(TRUViBanco& owner) : TRUViBancoC6(owner, kDadosPefisa) {}

std::string TRUViBancoPefisa::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

void TRUViBancoPefisa::EhObrigatorioAgenciaDV() {}

std::string TRUViBancoPefisa::DefineEspecieDoc(TRUViTitulo& titulo) {
  return CodigoEspecie(kEspeciesPefisa, rtl::UpperCase(titulo.EspecieDoc));
}

std::string TRUViBancoPefisa::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return "0" + titulo.Carteira() + titulo.NossoNumero() + " " + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoPefisa::MontarCampoCodigoCedente(TRUViTitulo&) {
  return Cedente().Agencia() + "/" + Cedente().CodigoCedente;
}

std::string TRUViBancoPefisa::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoListadoC6(tipo, codMotivo);
}

std::string TRUViBancoPefisa::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasPefisa, LayoutRemessa(), tipo);
}

std::string TRUViBancoPefisa::MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) {
  const rtl::TStringList& m = titulo.Mensagem;
  if (m.Count() <= 1) return "";
  const auto linha = [&](int i) { return i < m.Count() ? m[i] : std::string(); };
  return MontarMensagem400(titulo, registros, linha(1), linha(2), linha(3), linha(4));
}

void TRUViBancoPefisa::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  remessa.Add(rtl::RemoveAccents(MontarHeader400(numeroRemessa, std::string(12, ' '))));
}

std::string TRUViBancoPefisa::GerarRegistroHeader240(int) { throw rtl::Exception("Não implementado CNAB240"); }

void TRUViBancoPefisa::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const std::string transmissao = Cedente().CodigoTransmissao;
  remessa.Add(rtl::RemoveAccents(MontarDetalhe710(
      titulo, remessa.Count() + 1,
      {.Conta = transmissao + std::string(transmissao.size() < 12 ? 12 - transmissao.size() : 0, ' '),
       .Banco = "   ",
       .Especie = DefineEspecieDoc(titulo),
       .Aceite = titulo.Aceite == atSim ? "A" : "N",
       .DataDesconto = DataDesde2000(titulo.DataDesconto, "000000"),
       .Cep = rtl::OnlyNumber(titulo.Sacado.CEP),
       .Mensagem = "",
       .Multa = std::to_string(rtl::Round(static_cast<long double>(PercentualDaMulta(titulo)))),
       .Parcelas = titulo.QtdePagamentoParcial != 0 ? rtl::IntToStrZero(titulo.QtdePagamentoParcial, 2) : ""})));
  const std::string mensagem = MontaInstrucoesCNAB400(titulo, remessa.Count());
  if (!mensagem.empty()) remessa.Add(rtl::RemoveAccents(rtl::UpperCase(mensagem)));
}

void TRUViBancoPefisa::LerRetorno240(const TLinhasRetorno& retorno) { TRUViBancoClass::LerRetorno240(retorno); }

void TRUViBancoPefisa::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  ExigirDetalhe(boleto, retorno, fpNome);
  const std::string_view detalhe = retorno[1];
  const std::string codigo = TextoTrim(header, 39, 50);
  const std::string conta = TextoTrim(header, 27, 37);
  const std::string digito = TextoTrim(header, 38, 38);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  if (Inteiro(header, 95, 100) > 0) boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  if (Inteiro(header, 380, 385) > 0) boleto.DataCreditoLanc = Data(retorno, header, 380, 382, 384, 2);
  const bool pessoaFisica = Inteiro(detalhe, 2, 3) == 11;
  const std::string documento = pessoaFisica ? TextoTrim(detalhe, 7, 17) : TextoTrim(detalhe, 4, 17);
  TRUViCedente& cedente = Cedente();
  // The account is compared without its leading zeros: the file has 11 columns for it, the
  // beneficiary's account is kept with 12.
  const auto semZeros = [](const std::string& v) {
    const std::size_t p = v.find_first_not_of('0');
    return p == std::string::npos ? std::string() : v.substr(p);
  };
  if (!boleto.LeCedenteRetorno &&
      (semZeros(conta + digito) != semZeros(rtl::Trim(cedente.CodigoTransmissao)) ||
       semZeros(conta) != semZeros(cedente.Conta()) || digito != cedente.ContaDigito))
    throw rtl::Exception("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = pessoaFisica ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigo;
    cedente.NomeCedente.clear();
    cedente.SetAgencia("");
    cedente.AgenciaDigito.clear();
    cedente.SetConta(conta);
    cedente.ContaDigito = digito;
    cedente.CodigoTransmissao = conta + digito;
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
    const int ocorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 19) {
      const std::string motivo = Texto(linha, 295, 295);
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(motivo == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      const bool sempre = std::find(std::begin(kComMotivo), std::end(kComMotivo), ocorrencia) != std::end(kComMotivo);
      for (int coluna = 319; coluna <= 327; coluna += 2) {
        std::string motivo = Texto(linha, coluna, coluna + 1);
        if (motivo == "  ") motivo = "00";
        // A reason that is not a number stops the reading.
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
    if (Inteiro(linha, 111, 116) > 0) t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Inteiro(linha, 147, 152) > 0) t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorOutrosCreditos = Valor(linha, 280, 292);
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorPago = t.ValorRecebido;
    t.SetNossoNumero(DefineNossoNumeroRetorno(std::string(linha)));
    t.SetCarteira(Texto(linha, DefinePosicaoCarteiraRetorno(), DefinePosicaoCarteiraRetorno() + 2));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    t.Liquidacao.Banco = static_cast<int>(Inteiro(linha, 166, 168, -1));
    t.Liquidacao.Agencia = Texto(linha, 169, 172);
    t.Liquidacao.Origem.clear();
    if (Inteiro(linha, 296, 301) > 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

// --- Banco Fibra -----------------------------------------------------------------------------

namespace {

constexpr TOcorrenciaBanco kMovimentosFibra[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(18, toRemessaCancelarInstrucaoProtestoBaixa),
};
constexpr TTabelaOcorrencias kTabelaMovimentosFibra{
    .Comum = kMovimentosFibra,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

// The bank's descriptions by code; 22 and 24 are codes no kind is written as.
constexpr TMotivo kDescricoesFibra[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {5, "05-Campo Livre Alterado"},
    {6, "06-Liquidação Normal"},
    {8, "08-Liquidação em Cartório"},
    {9, "09-Baixa Automática"},
    {10, "10-Baixa por ter sido liquidado"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Baixa Rejeitada"},
    {16, "16-Instrução Rejeitada"},
    {19, "19-Confirma instrução de protesto"},
    {20, "20-Confirma instruão de sustação de protesto"},
    {22, "22-Confirma recebimento de ordem de não protestar"},
    {23, "23-Protesto enviado a cartório"},
    {24, "24-Confirma recebimento de ordem de não protestar"},
    {28, "28-Débito de Tarifas/Custas – Correspondentes"},
    {40, "40-Tarifa de Entrada (debitada na Liquidação)"},
    {43, "43-Baixado por ter sido protestado"},
    {96, "96-Tarifa Sobre Instruções - Mês Anterior"},
    {97, "97-Tarifa de Baixas - Mês Anterior"},
    {98, "98-Tarifa de Entradas - Mês Anterior"},
    {99, "99-Custas de protesto - Mês Anterior"},
};

constexpr TEspecieBanco kEspeciesFibra[] = {
    {"DM", "01"}, {"NP", "02"}, {"CQ", "03"}, {"LC", "04"}, {"REC", "05"},
    {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OUT", "99"},
};

constexpr TDadosBanco kDadosFibra{
    .Nome = "FIBRA",
    .Numero = 224,
    .Digito = 0,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 9,
    .TamanhoCarteira = 3,
    .LayoutVersaoArquivo = 22,
    .OrientacoesBanco = "TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO.",
    .Ocorrencias = &kTabelaOcorrenciasPefisa,
    .MovimentosLidos = &kTabelaMovimentosFibra,
    .MovimentosEscritos = &kTabelaMovimentosFibra,
};

// Header (type 0), CNAB 400 — Banco Fibra's collection layout.
constexpr TCampoCnab kHeader400Fibra[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 46, 'X', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};
// Detail (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400Fibra[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "Número de inscrição da empresa"},
    {18, 37, 'X', "Código da empresa"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 73, 'X', "Nosso número e dígito"},
    {74, 86, '9', "Zeros"},
    {87, 89, 'X', "Brancos"},
    {90, 90, '9', "Tipo de multa"},
    {91, 103, 'Z', "Multa"},
    {104, 105, '9', "Dias para a multa"},
    {106, 107, 'X', "Brancos"},
    {108, 108, 'X', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Banco cobrador"},
    {143, 146, '9', "Agência depositária"},
    {147, 147, '9', "Zero"},
    {148, 149, 'B', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, 'X', "Instruções"},
    {161, 173, '9', "Juros de mora"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número de inscrição do sacado"},
    {235, 264, 'X', "Nome do sacado"},
    {265, 274, 'X', "Brancos"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 381, 'X', "Sacador/avalista"},
    {382, 391, 'X', "Brancos"},
    {392, 393, '9', "Prazo para protesto"},
    {394, 394, '9', "Zero"},
    {395, 400, '9', "Número sequencial do registro"},
};
// NF-e (type 4), CNAB 400 — same layout: three notes to a record.
constexpr TCampoCnab kNFe400Fibra[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 16, 'X', "Número da NF-e 1"},
    {17, 29, '9', "Valor da NF-e 1"},
    {30, 37, '9', "Data de emissão da NF-e 1"},
    {38, 81, '9', "Chave da NF-e 1"},
    {82, 96, 'X', "Número da NF-e 2"},
    {97, 109, '9', "Valor da NF-e 2"},
    {110, 117, '9', "Data de emissão da NF-e 2"},
    {118, 161, '9', "Chave da NF-e 2"},
    {162, 176, 'X', "Número da NF-e 3"},
    {177, 189, '9', "Valor da NF-e 3"},
    {190, 197, '9', "Data de emissão da NF-e 3"},
    {198, 241, '9', "Chave da NF-e 3"},
    {242, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};
// Guarantor (type 5), CNAB 400 — same layout.
constexpr TCampoCnab kAvalista400Fibra[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 121, 'X', "Brancos"},
    {122, 123, '9', "Tipo de inscrição do sacador/avalista"},
    {124, 137, '9', "Número de inscrição do sacador/avalista"},
    {138, 177, 'X', "Endereço do sacador/avalista"},
    {178, 189, 'X', "Bairro do sacador/avalista"},
    {190, 197, '9', "CEP do sacador/avalista"},
    {198, 212, 'X', "Cidade do sacador/avalista"},
    {213, 214, 'X', "UF do sacador/avalista"},
    {215, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};
const TRegistroCnab kRegistrosFibra[] = {
    {"Header", 400, Marca400('0'), kHeader400Fibra},
    {"Transação", 400, Marca400('1'), kDetalhe400Fibra},
    {"NF-e", 400, Marca400('4'), kNFe400Fibra},
    {"Sacador/avalista", 400, Marca400('5'), kAvalista400Fibra},
};

}  // namespace

TRUViBancoFibra::TRUViBancoFibra(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosFibra) {}

std::span<const TRegistroCnab> TRUViBancoFibra::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = [] {
    std::vector<TRegistroCnab> r(std::begin(kRegistrosFibra), std::end(kRegistrosFibra));
    r.push_back(RegistrosGenericos400()[1]);
    return r;
  }();
  return registros;
}

std::string TRUViBancoFibra::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TRUViBancoFibra::DefineCarteiraBoleto(TRUViTitulo& titulo) {
  const std::string& carteira = titulo.Carteira();
  return carteira == "D" ? "110" : carteira == "6" ? "121" : carteira;
}

std::string TRUViBancoFibra::DefineCodigoCarteira(TRUViTitulo& titulo) {
  const int carteira = InteiroDef(titulo.Carteira(), 0);
  return carteira == 110 ? "D" : carteira == 121 ? "6" : titulo.Carteira();
}

std::string TRUViBancoFibra::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const std::string texto = ZerosEsquerda(Cedente().Agencia(), 4) + ZerosEsquerda(DefineCarteiraBoleto(titulo), 3) +
                            ZerosEsquerda(titulo.NossoNumero(), 10);
  int soma = 0;
  int peso = 2;
  for (auto it = texto.rbegin(); it != texto.rend(); ++it) {
    if (*it < '0' || *it > '9')
      throw ERUViBoleto("Agência, carteira e nosso número do " + fpNome + " devem ser numéricos: " + texto);
    const int produto = (*it - '0') * peso;
    soma += produto > 9 ? produto / 10 + produto % 10 : produto;
    peso = peso == 2 ? 1 : 2;
  }
  const int digito = 10 - soma % 10;
  return std::to_string(digito == 10 ? 0 : digito);
}

std::string TRUViBancoFibra::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(c.Agencia(), 4) + ZerosEsquerda(DefineCarteiraBoleto(titulo), 3) + ZerosEsquerda(c.Operacao, 7) +
         ZerosEsquerda(titulo.NossoNumero(), 10) + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoFibra::DefineEspecieDoc(TRUViTitulo& titulo) {
  const TEspecieBanco* e = ProcurarEspecie(kEspeciesFibra, rtl::UpperCase(titulo.EspecieDoc));
  return e ? std::string(e->Codigo) : titulo.EspecieDoc;
}

int TRUViBancoFibra::DefinePosicaoNossoNumeroRetorno() { return LayoutRemessa() == c240 ? 38 : 63; }

void TRUViBancoFibra::EhObrigatorioAgenciaDV() {}

void TRUViBancoFibra::EhObrigatorioContaDV() {}

std::string TRUViBancoFibra::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  if (tipo == toTipoOcorrenciaNenhum) return "";
  for (const TOcorrenciaBanco& o : kOcorrenciasPefisa)
    if (o.Escrita == tipo) {
      const TMotivo* d = ProcurarMotivo(kDescricoesFibra, o.Codigo);
      return d ? std::string(d->Texto) : "";
    }
  return "";
}

std::string TRUViBancoFibra::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return DefineCarteiraBoleto(titulo) + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoFibra::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(c.Agencia(), 4) + "/" + ZerosEsquerda(c.Conta(), 9);
}

std::string TRUViBancoFibra::DefineTipoMulta(TRUViTitulo& titulo) {
  if (titulo.PercentualMulta <= 0) return "0";
  return titulo.MultaValorFixo ? "2" : "1";
}

void TRUViBancoFibra::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(kRegistrosFibra[0], {"01REMESSA01", "COBRANCA", c.CodigoCedente,
                                                                  c.NomeCedente, "224", fpNome,
                                                                  DataCnab(Agora(), "ddmmyy"), "", "000001"})));
}

std::string TRUViBancoFibra::GerarRegistroHeader240(int) { throw rtl::Exception("Não implementado CNAB240"); }

void TRUViBancoFibra::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const std::string digito = CalcularDigitoVerificador(titulo);
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const int64_t diasMulta = std::max<int64_t>(DiasEntre(titulo.Vencimento(), titulo.DataMulta), 0);
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosFibra[1],
      {"1", DefineTipoInscricaoCedente(), Documento(c.CNPJCPF()), c.CodigoCedente, titulo.NumeroDocumento,
       titulo.NossoNumero() + digito, "", "", DefineTipoMulta(titulo),
       titulo.PercentualMulta > 0 ? ZerosEsquerda(Centavos(titulo.PercentualMulta), 13) : "0",
       DiasCnab(titulo, titulo.DataMulta > 0 ? diasMulta : 0, 2, "DataMulta"), "",
       DefineCodigoCarteira(titulo).substr(0, 1), movimento, titulo.SeuNumero,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "224", "0000", "0",
       DefineEspecieDoc(titulo), titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       InstrucoesBradesco400(*this, titulo), Centavos(titulo.ValorMoraJuros), DataDesde2000(titulo.DataDesconto, "000000"),
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       DefineTipoInscricaoSacado(titulo), Documento(s.CNPJCPF), s.NomeSacado, "",
       s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF,
       a.NomeAvalista, "",
       DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto"), "0", std::to_string(remessa.Count() + 1)})));
  if (titulo.ListaDadosNFe.Count() > 0) GerarRegistrosNFe(titulo, remessa);
  if (!a.CNPJCPF.empty())
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistrosFibra[3],
        {"5", "", DefineTipoInscricaoAvalista(titulo), Documento(a.CNPJCPF),
         a.Logradouro + " " + a.Numero + " " + a.Complemento, a.Bairro, rtl::OnlyNumber(a.CEP), a.Cidade, a.UF, "",
         std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoFibra::GerarRegistrosNFe(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViListadeNFes& notas = titulo.ListaDadosNFe;
  for (int i = 0; i < notas.Count(); i += 3) {
    std::string campos[3][4];
    for (int j = 0; j < 3 && i + j < notas.Count(); ++j) {
      const TRUViDadosNFe& n = notas.Items(i + j);
      campos[j][0] = n.NumNFe;
      campos[j][1] = Centavos(n.ValorNFe);
      campos[j][2] = DataCnab(n.EmissaoNFe, "ddmmyyyy");
      campos[j][3] = n.ChaveNFe;
    }
    remessa.Add(MontarRegistro(kRegistrosFibra[2], {"4", campos[0][0], campos[0][1], campos[0][2], campos[0][3],
                                                    campos[1][0], campos[1][1], campos[1][2], campos[1][3],
                                                    campos[2][0], campos[2][1], campos[2][2], campos[2][3], "",
                                                    std::to_string(remessa.Count() + 1)}));
  }
}

void TRUViBancoFibra::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string convenio = TextoTrim(header, 27, 46);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && cedente.CodigoCedente != convenio)
    throw rtl::Exception("Convênio: " + convenio + " do arquivo não correspondem aos dados do Cedente!");
  ExigirDetalhe(boleto, retorno, fpNome);
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  cedente.TipoInscricao = Inteiro(retorno[1], 2, 3) == 11 ? pFisica : pJuridica;

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    if (boleto.LeCedenteRetorno) {
      cedente.NomeCedente = nome;
      t.SetCarteira(Texto(linha, 83, 85));
      cedente.SetAgencia(Texto(linha, 18, 21));
      cedente.SetConta(Texto(linha, 22, 37));
    }
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    t.EspecieDoc = Texto(linha, 174, 175);
    t.EspecieDoc = DefineEspecieDoc(t);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 90, 91)));
    if (t.OcorrenciaOriginal.Tipo == toRetornoRegistroRecusado)
      t.DescricaoMotivoRejeicaoComando.Add(Texto(linha, 241, 380));
    if (Inteiro(linha, 119, 124) != 0) t.SetVencimento(Data(retorno, linha, 119, 121, 123, 2));
    t.SetNossoNumero(Texto(linha, 63, 72));
    if (Inteiro(linha, 111, 116) > 0) t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Inteiro(linha, 147, 152) > 0) t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorPago = t.ValorRecebido;
    if (Inteiro(linha, 386, 391) != 0) t.DataCredito = Data(retorno, linha, 386, 388, 390, 2);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.Liquidacao.Banco = static_cast<int>(Inteiro(linha, 166, 168, -1));
    t.Liquidacao.Agencia = Texto(linha, 169, 172);
    t.Liquidacao.Origem.clear();
  }
}

}  // namespace boleto
