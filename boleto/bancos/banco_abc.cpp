#include "boleto/bancos/banco_abc.h"

#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// --- Occurrences ----------------------------------------------------------------------------

// Codes that read and are written alike in both layouts, and the descriptions of the codes.
constexpr auto kOcorrenciasComunsABC = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(1, toRetornoTituloNaoExiste, "01-Título Não Existe"),
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação"),
    Ocorrencia(7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"),
    Ocorrencia(8, toRetornoRecebimentoInstrucaoCancelarDesconto,
               "08-Confirmação do Recebimento do Cancelamento do Desconto"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09-Baixa"),
    SoLeitura(10, toRetornoBaixadoInstAgencia),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Títulos em Carteira (Em Ser)"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Confirmação Recebimento Instrução de Abatimento"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Confirmação Recebimento Instrução Alteração de Vencimento"),
    SoLeitura(15, toRetornoProtestado),
    SoLeitura(16, toRetornoTituloJaBaixado),
    SoDescricao(17, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"),
    SoDescricao(19, "19-Confirmação Recebimento Instrução de Protesto"),
    SoDescricao(20, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"),
    SoLeitura(21, toRetornoEncaminhadoACartorio),
    SoLeitura(22, toRetornoRetiradoDeCartorio),
    Ocorrencia(23, toRetornoEntradaEmCartorio, "23-Remessa a Cartório (Aponte em Cartório)"),
    SoDescricao(24, "24-Retirada de Cartório e Manutenção em Carteira"),
    SoDescricao(25, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"),
    SoDescricao(26, "26-Instrução Rejeitada"),
    Ocorrencia(27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"),
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Sacado"),
    Ocorrencia(30, toRetornoAlteracaoDadosRejeitados, "30-Alteração de Dados Rejeitada"),
    Ocorrencia(53, toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"),
    Ocorrencia(94, toRemessaAlterarVencSustarProtesto,
               "94-Confirma Recebimento de Instrução de Sustar e Alterar Vencimento"),
    SoDescricao(95, "95-Confirma Recebimento de Instrução de Alteração do ‘Campo Livre’"),
    Ocorrencia(96, toRemessaAlterarSeuNumero, "96-Confirma Recebimento de Instrução de Alteração do ‘Seu Número’"),
    SoDescricao(97, "97-Confirma Recebimento de Instrução de Agendamento de Devolução"),
    Ocorrencia(98, toRetornoConfirmacaoAlteracaoJurosMora, "98-Confirma Recebimento de Instrução de Alteração de Mora"),
    SoDescricao(99, "99-Confirma Recebimento de Instrução de Alteração de Multa"),
});
// CNAB 240.
constexpr auto kOcorrencias240ABC = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto),
    Ocorrencia(24, toRetornoRetiradoDeCartorio),
    Ocorrencia(25, toRetornoBaixaPorProtesto),
    Ocorrencia(26, toRetornoInstrucaoRejeitada),
    SoLeitura(35, toRetornoTituloDDAReconhecidoPagador),
    SoLeitura(36, toRetornoTituloDDANaoReconhecidoPagador),
    SoLeitura(37, toRetornoTituloDDARecusadoCIP),
});
// CNAB 400: the protest instructions are confirmed as 25 and 26, and 19 and 20 read the same.
constexpr auto kOcorrencias400ABC = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(17, toRetornoLiquidadoEmCartorio),
    SoLeitura(19, toRetornoRecebimentoInstrucaoProtestar),
    SoLeitura(20, toRetornoRecebimentoInstrucaoSustarProtesto),
    Ocorrencia(24, toRetornoCustasCartorio),
    Ocorrencia(25, toRetornoRecebimentoInstrucaoProtestar),
    Ocorrencia(26, toRetornoRecebimentoInstrucaoSustarProtesto),
    SoLeitura(51, toRetornoTituloDDAReconhecidoPagador),
    SoLeitura(52, toRetornoTituloDDANaoReconhecidoPagador),
});

constexpr TTabelaOcorrencias kOcorrenciasABC{
    .Cnab240 = kOcorrencias240ABC,
    .Cnab400 = kOcorrencias400ABC,
    .Comum = kOcorrenciasComunsABC,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
};

// Motives by occurrence code: liquidation and write-off (06, 09, 17), tariffs (28), entry and
// instruction rejections (02, 03, 26, 30).
constexpr TMotivoLetra kMotivosLiquidacaoABC[] = {
    {"01", "Por Saldo"},
    {"02", "Por Conta"},
    {"03", "No Próprio Banco"},
    {"04", "Compensação Eletrônica"},
    {"05", "Compensação Convencional"},
    {"06", "Por Meio Eletrônico"},
    {"07", "Após Feriado Local"},
    {"08", "Em Cartório"},
    {"09", "Comandada Banco"},
    {"10", "Comandada Cliente Arquivo"},
    {"11", "Comandada Cliente On-line"},
    {"12", "Decurso Prazo - Cliente"},
    {"13", "Decurso Prazo - Banco"},
    {"14", "Protestado"},
    {"15", "Título Excluído"},
};
constexpr TMotivoLetra kMotivosTarifaABC[] = {
    {"01", "Tarifa de Extrato de Posição"},
    {"02", "Tarifa de Manutenção de Título Vencido"},
    {"03", "Tarifa de Sustação"},
    {"04", "Tarifa de Protesto"},
    {"05", "Tarifa de Outras Instruções"},
    {"06", "Tarifa de Outras Ocorrências"},
    {"07", "Tarifa de Envio de Duplicata ao Sacado"},
    {"08", "Custas de Protesto"},
    {"09", "Custas de Sustação de Protesto"},
    {"10", "Custas de Cartório Distribuidor"},
    {"11", "Custas de Edital"},
    {"12", "Tarifa Sobre Devolução de Título Vencido"},
    {"13", "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {"16", "Tarifa Sobre Informações Via Fax"},
    {"17", "Tarifa Sobre Prorrogação de Vencimento"},
    {"18", "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {"19", "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {"20", "Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
    {"96", "Tarifa Sobre Instruções – Mês anterior"},
    {"97", "Tarifa Sobre Baixas – Mês anterior"},
    {"98", "Tarifa Sobre Entradas – Mês anterior"},
    {"99", "Tarifa Sobre Instruções de Protesto/Sustação – Mês anterior"},
};
constexpr TMotivoLetra kMotivosRejeicaoABC[] = {
    {"01", "BANCO INVÁLIDO"},
    {"02", "CÓDIGO DO REGISTRO DETALHE INVÁLIDO"},
    {"03", "CÓDIGO DO SEGMENTO INVÁLIDO"},
    {"04", "CÓDIGO DO MOVIMENTO NAO PERMITIDO PARA CARTEIRA"},
    {"05", "CÓDIGO DE MOVIMENTO INVÁLIDO"},
    {"06", "TIPO/NÚMERO DE INSCRIÇÃO DO CEDENTE INVÁLIDO"},
    {"07", "AGÊNCIA/CONTA/DV INVÁLIDO"},
    {"08", "NOSSO NÚMERO INVÁLIDO/DV INVÁLIDO"},
    {"09", "NOSSO NÚMERO DUPLICADO"},
    {"10", "CARTEIRA INVÁLIDA"},
    {"11", "FORMA DE CADASTRAMENTO DO TÍTULO INVÁLIDA"},
    {"12", "TIPO DE DOCUMENTO INVÁLIDO"},
    {"13", "IDENTIFICAÇÃO DA EMISSÃO DO BLOQUETO INVÁLIDA"},
    {"14", "IDENTIFICAÇÃO DA DISTRIBUIÇÃO DO BLOQUETO INVÁLIDA"},
    {"15", "CARACTERÍSTICAS DA COBRANÇA INCOMPATÍVEIS"},
    {"16", "DATA DE VENCIMENTO INVÁLIDA OU IGUAL A ATUAL"},
    {"17", "DATA DE VENCIMENTO INVÁLIDA"},
    {"18", "VENCIMENTO FORA DO PRAZO DE OPERAÇÃO"},
    {"19", "TÍTULO A CARGO DE BANCOS E VENCTO < XX DIAS"},
    {"20", "VALOR DO TÍTULO INVÁLIDO"},
    {"21", "ESPÉCIE DO TÍTULO INVÁLIDA"},
    {"22", "ESPÉCIE NAO PERMITIDA PARA A CARTEIRA"},
    {"23", "ACEITE INVÁLIDO"},
    {"24", "DATA DE EMISSÃO INVÁLIDA"},
    {"25", "DATA DE EMISSÃO POSTERIOR A DATA DE ENTRADA"},
    {"26", "CÓDIGO DE JUROS DE MORA INVÁLIDO"},
    {"27", "VALOR/TAXA DE JUROS DE MORA INVÁLIDO"},
    {"28", "CÓDIGO DO DESCONTO INVÁLIDO"},
    {"29", "VALOR DESCONTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {"30", "DESCONTO A CONCEDER NÃO CONFERE"},
    {"31", "CONCESSÃO DE DESCONTO - JÁ EXISTE DESCTO ANTERIOR"},
    {"32", "VALOR DE IOF INVÁLIDO"},
    {"33", "VALOR DE ABATIMENTO INVÁLIDO"},
    {"34", "VALOR DE ABTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {"35", "ABATIMENTO A CONCEDER NÃO CONFERE"},
    {"36", "CONCESSÃO DE ABTO - JÁ EXISTE ABTO ANTERIOR"},
    {"37", "CÓDIGO PARA PROTESTO INVÁLIDO"},
    {"38", "PRAZO PARA PROTESTO INVÁLIDO"},
    {"39", "PEDIDO DE PROTESTO NÃO PERMITIDO PARA O TÍTULO"},
    {"40", "TÍTULO COM ORDEM DE PROTESTO EMITIDA"},
    {"41", "PEDIDO DE CANCEL/SUSTAÇÃO  P/ TÍTULO SEM INSTRUÇÃO"},
    {"42", "CÓDIGO PARA BAIXA/DEVOLUÇÃO INVÁLIDO"},
    {"43", "PRAZO PARA BAIXA/DEVOLUÇÃO INVÁLIDO"},
    {"44", "CÓDIGO DA MOEDA INVÁLIDO"},
    {"45", "NOME DO SACADO NÃO INFORMADO"},
    {"46", "TIPO/NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDOS"},
    {"47", "ENDEREÇO DO SACADO NÃO INFORMADO (TODO BRANCO)"},
    {"48", "CEP INVÁLIDO"},
    {"49", "CEP SEM PRAÇA DE COBRANÇA (NÃO LOCALIZADO)"},
    {"50", "CEP REFERENTE A UM BANCO CORRESPONDENTE"},
    {"51", "CEP INCOMPATÍVEL COM A UNIDADE DA FEDERAÇÃO"},
    {"52", "UNIDADE DA FEDERAÇÃO INVÁLIDA"},
    {"53", "TIPO/NÚMERO DE INSCRIÇÃO SACADOR/AVALISTA INVÁLIDO"},
    {"54", "SACADOR/AVALISTA NÃO INFORMADO"},
    {"55", "NOSSO NÚMERO NO BANCO CORRESPONDENTE NÃO INFORMADO"},
    {"56", "CÓDIGO DO BANCO CORRESPONDENTE INVÁLIDO"},
    {"57", "CÓDIGO DA MULTA INVÁLIDO"},
    {"58", "DATA DA MULTA INVÁLIDA"},
    {"59", "VALOR/PERCENTUAL DA MULTA INVÁLIDO"},
    {"60", "MOVIMENTO PARA TÍTULO NÃO CADASTRADO"},
    {"61", "ALTERAÇÃO DA AGÊNCIA COBRADORA/DV INVÁLIDA"},
    {"62", "TIPO DE IMPRESSÃO INVÁLIDO"},
    {"63", "ENTRADA PARA TÍTULO JÁ CADASTRADO"},
    {"64", "NÚMERO DA LINHA INVÁLIDO"},
    {"65", "CÓDIGO DO BANCO PARA DÉBITO INVÁLIDO"},
    {"66", "AGÊNCIA/CONTA/DV PARA DÉBITO INVÁLIDO"},
    {"67", "DADOS DÉB. INCOMPATÍVEL COM A IDENT. EMIS. BLOQ."},
    {"68", "DÉBITO AUTOMÁTICO AGENDADO"},
    {"69", "DÉBITO NÃO AGENDADO - ERRO NOS DADOS DA REMESSA"},
    {"70", "DÉBITO NÃO AGEND.- SAC NÃO CONSTA CAD. AUTORIZANTE"},
    {"71", "DÉBITO NÃO AGEND.- CEDENTE NÃO AUTORIZ PELO SACADO"},
    {"72", "DÉBITO NÃO AGEND.-CED. NÃO PARTIC. MODAL. DEB. AUT"},
    {"73", "DÉBITO NÃO AGEND.- CÓD. MOEDA DIFERENTE DE REAL"},
    {"74", "DÉBITO NÃO AGENDADO - DATA VENCIMENTO INVÁLIDA"},
    {"75", "DÉBITO NÃO AGEND., CONF. SEU PED., TIT. NÃO REGIST"},
    {"76", "DÉBITO NÃO AGEND., TIPO/NUM. INSCR. DEBITADO INVÁL"},
    {"78", "DATA INF. OU IGUAL AO VENC. PARA DÉBITO AUTOMATICO"},
    {"79", "DATA JUROS DE MORA INVÁLIDO"},
    {"80", "DATA DESCONTO INVÁLIDA"},
    {"81", "TENTATIVAS DE DÉBITO ESGOTADAS - BAIXADO"},
    {"82", "TENTATIVAS DE DÉBITO ESGOTADAS - PENDENTE"},
    {"83", "LIMITE EXCEDIDO"},
    {"84", "NÚMERO AUTORIZAÇÃO INEXISTENTE"},
    {"85", "TÍTULO COM PAGAMENTO VINCULADO"},
    {"86", "SEU NÚMERO INVÁLIDO (TODO BRANCO)"},
    {"87", "EXCEDE PRAZO MÁXIMO ENTRE EMISSÃO E VENCTO"},
    {"AA", "SERVIÇO DE COBRANÇA INVÁLIDO"},
    {"AB", "SERVIÇO DE \"0\" OU \"5\" E BANCO COBRADOR <> ZEROS"},
    {"AC", "VALOR. DESC + VALOR. ABTO. > VALOR. TITULO"},
    {"AD", "TÍTULO PAGO OU BAIXADO OU PROTESTADO"},
    {"AE", "TÍTULO NÃO POSSUI ABATIMENTO"},
    {"AF", "MOVIMENTO NÃO PERMITIDO P/ A CARTEIRA DE DESCONTO"},
    {"AG", "MOV. NÃO PERMITIDO P/ TIT. A VISTA/CONTRA APRES."},
    {"AH", "CANCELAMENTO DE VALORES INVÁLIDOS"},
    {"AI", "NOSSA CARTEIRA INVÁLIDA"},
    {"AJ", "MODALIDADE COM BANCOS CORRESPONDENTES INVÁLIDA"},
    {"AK", "TÍTULO PERTENCE A OUTRO CLIENTE"},
    {"AL", "SACADO IMPEDIDO DE ENTRAR"},
    {"AM", "SACADO ISENTO DE PROTESTO E TENTATIVA DE PROTESTO"},
    {"AN", "SACADO INVÁLIDO, ACEITO COM RESTRIÇÕES"},
    {"AO", "NOSSO NÚMERO BANCOS FORA DA FAIXA OU NÃO INFORMADO"},
    {"AP", "TÍTULO DEVE ESTAR EM ABERTO SEM PROTESTO EFETIVADO"},
    {"AQ", "ENTRADA REJEITADA. REPRESAMENTO REPROVADO"},
    {"AR", "INSTRUÇÃO REJEITADA. REPRESAMENTO REPROVADO"},
    {"AS", "NOSSO NÚMERO FORA DA FAIXA CEDIDA AO CLIENTE"},
    {"AU", "DATA DA OCORRÊNCIA INVÁLIDA"},
    {"AV", "VALOR DA TARIFA DE COBRANÇA INVÁLIDA"},
    {"AX", "TÍTULO EM PAGAMENTO PARCIAL"},
    {"AY", "TÍTULO EM ABERTO E VENCIDO PARA ACATAR PROTESTO"},
    {"AZ", "SEU NÚMERO DUPLICADO"},
    {"BC", "ANÁLISE GERENCIAL-SACADO INVÁLIDO P/OPERAÇÃO CRED."},
    {"BD", "ANÁLISE GERENCIAL-SACADO INADIMPLENTE."},
    {"BE", "ANÁLISE GERENCIAL-SACADO DIFERE DO EXIGIDO"},
    {"BF", "ANÁLISE GERENCIAL-VENCTO EXCEDE VENCTO DA OPCRED"},
    {"BG", "ANÁLISE GERENCIAL-SACADO COM BAIXA LIQUIDEZ"},
    {"BH", "ANÁLISE GERENCIAL-SACADO EXCEDE CONCENTRAÇÃO"},
    {"BI", "NÃO FOI POSSÍVEL O REPASSE DE TARIFAS"},
    {"CB", "TÍTULO POSSUI PROTESTO EFETIVADO/A EFETIVAR HOJE"},
    {"CC", "VALOR DE IOF INCOMPATÍVEL COM A ESPÉCIE DOCUMENTO"},
    {"CD", "EFETIVAÇÃO DE PROTESTO SEM AGENDA VÁLIDA"},
    {"CE", "TÍTULO NÃO ACEITO - PESSOA FÍSICA"},
    {"CF", "EXCEDE PRAZO MAX DA ENTRADA AO VENCIMENTO"},
    {"CG", "TÍTULO NÃO ACEITO - POR ANÁLISE GERENCIAL"},
    {"CH", "TÍTULO EM ESPERA - EM ANÁLISE PELO BANCO"},
    {"CJ", "ANÁLISE GERENCIAL-VENCTO DO TITULO ABAIXO PRZCURTO"},
    {"CK", "ANÁLISE GERENCIAL-VENCTO DO TITULO ACIMA PRZLONGO"},
    {"CL", "CÓDIGO DA TARIFA INVÁLIDO PARA O PRODUTO"},
    {"CM", "CÓDIGO DA TARIFA NÃO CONCORDA COM O VALOR INFORMADO"},
    {"CN", "VALOR DA TARIFA INVÁLIDO"},
    {"CO", "VALOR DA TARIFA É MAIOR OU IGUAL AO VALOR NOMINAL."},
    {"CS", "TITULO REJEITADO PELA CHECAGEM DE DUPLICATAS"},
    {"CT", "TÍTULO JÁ BAIXADO"},
    {"CW", "TÍTULO JÁ TRANSFERIDO"},
    {"DA", "ANÁLISE GERENCIAL - TD COM LIMITE CANCELADO"},
    {"DB", "ANÁLISE GERENCIAL - TD COM LIMITE VENCIDO"},
    {"DC", "ANÁLISE GERENCIAL - CEDENTE COM LIMITE CANCELADO"},
    {"DD", "ANÁLISE GERENCIAL - CED-SAC COM LIMITE CANCELADO"},
    {"DE", "ANÁLISE GERENCIAL - APONTAMENTO NO SERASA"},
    {"DF", "SACADO NÃO PODE SER PROCESSADO PARCIALMENTE"},
    {"DG", "ENDEREÇO SACADOR/AVALISTA NÃO INFORMADO"},
    {"DH", "CEP DO SACADOR/AVALISTA NÃO INFORMADO"},
    {"DI", "CIDADE DO SACADOR/AVALISTA NÃO INFORMADO"},
    {"DJ", "ESTADO DO SACADOR/AVALISTA INVÁLIDO OU N INFORMADO"},
    {"DM", "CLIENTE SEM CÓDIGO DE FLASH CADASTRADO NO COBRADOR"},
    {"DN", "TÍTULO DESCONTADO COM PRAZO ZERO- RECUSADO"},
    {"DO", "TÍTULO EM PREJUÍZO"},
    {"DP", "DATA DEREFERÊNCIA MENOR QUE DATA DE EMISSÃO DO TÍTULO"},
    {"DT", "NOSSO NUMERO DO CORRESP NÃO DEVE SER INFORMADO"},
    {"EB", "HSBC NÃO ACEITA ENDEREÇO SACADO COM MAIS DE 38 CARACTERES"},
    {"G1", "ENDEREÇO DO SACADOR INCOMPLETO ( LEI 12.039)"},
    {"G2", "SACADOR IMPEDIDO DE MOVIMENTAR"},
    {"G3", "CONCENTRAÇÃO DE CEP NÃO PERMITIDA"},
    {"G4", "VALOR DO TÍTULO NÃO PERMITIDO"},
    {"HA", "SERVIÇO E MODALIDADE INCOMPATÍVEIS"},
    {"HB", "INCONSISTÊNCIAS ENTRE REGISTROS TÍTULO E SACADOR"},
    {"HC", "OCORRÊNCIA NÃO DISPONÍVEL"},
    {"HD", "TÍTULO COM ACEITE"},
};


// --- Records --------------------------------------------------------------------------------

// Header (type 0), CNAB 400 — ABC Brasil's remittance layout.
constexpr TCampoCnab kHeaderABC400[] = {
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
constexpr TCampoCnab kDetalheABC400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição"},
    {4, 17, '9', "Número de inscrição"},
    {18, 37, 'X', "Código da empresa"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 72, '9', "Nosso número"},
    {73, 73, '9', "Dígito do nosso número"},
    {74, 89, 'X', "Brancos"},
    {90, 90, '9', "Código da multa"},
    {91, 103, '9', "Valor ou percentual da multa"},
    {104, 105, '9', "Dias para a multa"},
    {106, 107, 'X', "Brancos"},
    {108, 108, '9', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 146, '9', "Agência cobradora"},
    {147, 147, '9', "Dígito da agência cobradora"},
    {148, 149, 'B', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Primeira instrução"},
    {159, 160, '9', "Segunda instrução"},
    {161, 173, '9', "Juros de mora"},
    {174, 179, '9', "Data do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número de inscrição do sacado"},
    {235, 264, 'X', "Nome do sacado"},
    {265, 274, 'X', "Brancos"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, '9', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 381, 'X', "Sacador/avalista"},
    {382, 391, 'X', "Brancos"},
    {392, 393, '9', "Prazo de protesto"},
    {394, 394, '9', "Moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Final beneficiary (type 5), CNAB 400 — same layout.
constexpr TCampoCnab kBeneficiarioFinalABC400[] = {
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

// Message (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagemABC400[] = {
    {1, 2, '9', "Identificação do registro"},
    {3, 71, 'X', "Mensagem 1"},
    {72, 140, 'X', "Mensagem 2"},
    {141, 209, 'X', "Mensagem 3"},
    {210, 278, 'X', "Mensagem 4"},
    {279, 347, 'X', "Mensagem 5"},
    {348, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// NF-e (type 4), CNAB 400 — same layout, three notes to a record.
constexpr TCampoCnab kNFeABC400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 16, 'X', "Número da NF-e 1"},          {17, 29, '9', "Valor da NF-e 1"},
    {30, 37, '9', "Data de emissão da NF-e 1"}, {38, 81, '9', "Chave da NF-e 1"},
    {82, 96, 'X', "Número da NF-e 2"},          {97, 109, '9', "Valor da NF-e 2"},
    {110, 117, '9', "Data de emissão da NF-e 2"}, {118, 161, '9', "Chave da NF-e 2"},
    {162, 176, 'X', "Número da NF-e 3"},        {177, 189, '9', "Valor da NF-e 3"},
    {190, 197, '9', "Data de emissão da NF-e 3"}, {198, 241, '9', "Chave da NF-e 3"},
    {242, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kRegistrosABC[] = {
    {"Header", 400, Marca400('0'), kHeaderABC400},
    {"Detalhe", 400, Marca400('1'), kDetalheABC400},
    {"Beneficiário final", 400, Marca400('5'), kBeneficiarioFinalABC400},
    {"Mensagem", 400, Marca400('2', 2, '0'), kMensagemABC400},
    {"NF-e", 400, Marca400('4'), kNFeABC400},
    {"Trailer", 400, Marca400('9'), kTrailerConvenio400},  // the generic trailer the base writes
};

constexpr TDadosBanco kDadosABC{
    .Nome = "ABC Brasil",
    .Numero = 246,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 8,
    .TamanhoCarteira = 3,
    .Ocorrencias = &kOcorrenciasABC,
};

constexpr TEspecieBanco kEspeciesABC[] = {{"DM", "01"}, {"NP", "02"}, {"CHQ", "03"}, {"LC", "04"}, {"RC", "05"},
                                          {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OUT", "99"}};

std::string MovimentoABC(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaNaoProtestar: return "10";
    case toRemessaSustarProtesto: return "18";
    case toRemessaAlterarValorTitulo: return "47";
    default: return "01";
  }
}

std::string EnderecoABC(const std::string& logradouro, const std::string& numero, const std::string& complemento) {
  return rtl::RemoveAccents(logradouro) + " " + numero + " " + complemento;
}

}  // namespace

TRUViBancoABCBrasil::TRUViBancoABCBrasil(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosABC) {}
TRUViBancoABCBrasil::TRUViBancoABCBrasil(TRUViBanco& owner, const TDadosBanco& dados)
    : TRUViBancoClass(owner, dados) {}

std::string TRUViBancoABCBrasil::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TRUViBancoABCBrasil::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  brasil::TRUViCalcDigito& m = fpModulo;
  m.FormulaDigito = brasil::frModulo10;
  m.MultiplicadorInicial = 2;
  m.MultiplicadorFinal = 1;
  m.MultiplicadorAtual = 0;
  m.Documento = Cedente().Agencia() + titulo.Carteira() + ZerosEsquerda(titulo.NossoNumero(), 10);
  m.Calcular();
  return std::to_string(m.DigitoFinal());
}

std::string TRUViBancoABCBrasil::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(c.Agencia(), 4) + ZerosEsquerda(titulo.Carteira(), 3) + ZerosEsquerda(c.Operacao, 7) +
         ZerosEsquerda(titulo.NossoNumero(), 10) + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoABCBrasil::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + c.AgenciaDigito + "/" + titulo.Carteira() + "/" + ZerosEsquerda(titulo.NossoNumero(), 10) +
         "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoABCBrasil::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + c.AgenciaDigito + "/" + c.CodigoCedente;
}

std::string TRUViBancoABCBrasil::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  const std::string codigo = TipoOcorrenciaToCod(tipo);
  std::span<const TMotivoLetra> tabela;
  switch (InteiroDef(codigo, -1)) {
    case 6:
    case 9:
    case 17: tabela = kMotivosLiquidacaoABC; break;
    case 28: tabela = kMotivosTarifaABC; break;
    case 2:
    case 3:
    case 26:
    case 30: tabela = kMotivosRejeicaoABC; break;
    default: return codMotivo + " - Outros Motivos";
  }
  const TMotivoLetra* m = ProcurarMotivo(tabela, codMotivo);
  return m ? std::string(m->Texto) : "";
}

std::span<const TRegistroCnab> TRUViBancoABCBrasil::RegistrosCnab() const { return kRegistrosABC; }

std::string TRUViBancoABCBrasil::CodigoEmpresa400() { return Cedente().CodigoTransmissao; }

void TRUViBancoABCBrasil::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosABC[0], {"01REMESSA01", "COBRANCA", CodigoEmpresa400(), Cedente().NomeCedente, std::to_string(fpNumero),
                         fpNome, DataCnab(Agora(), "ddmmyy"), "", "000001"})));
}

void TRUViBancoABCBrasil::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const bool avalista = !a.CNPJCPF.empty();
  const std::string tipoInscricao =
      avalista ? (a.Pessoa == pFisica ? "03" : "04") : (c.TipoInscricao == pFisica ? "01" : "02");
  const std::string inscricao = Documento(avalista ? a.CNPJCPF : c.CNPJCPF());

  // A fixed fine is an amount: it goes in cents, as the percentage goes × 10000.
  std::string codigoMulta = "0";
  int64_t valorMulta = 0;
  if (titulo.MultaValorFixo) {
    codigoMulta = "1";
    valorMulta = rtl::Round(static_cast<long double>(titulo.PercentualMulta) * 100);
  } else if (titulo.PercentualMulta > 0) {
    codigoMulta = "2";
    valorMulta = rtl::Round(static_cast<long double>(titulo.PercentualMulta) * 10000);
  }
  const int carteira = rtl::StrToIntDef(titulo.Carteira(), 0);
  const std::string codigoCarteira = carteira == 4 || carteira == 110 ? "4" : carteira == 6 || carteira == 121 ? "6" : "0";
  const std::string movimento = MovimentoDoTitulo(titulo, MovimentoABC(titulo.OcorrenciaOriginal.Tipo), fpNome);
  int64_t diasProtesto = titulo.DiasDeProtesto;
  if (diasProtesto == 0 && titulo.DataProtesto > 0) diasProtesto = DiasEntre(titulo.Vencimento(), titulo.DataProtesto);
  const std::string prazoProtesto = diasProtesto > 0 ? DiasCnab(titulo, diasProtesto, 2, "DiasDeProtesto") : "0";

  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosABC[1],
      {"1", tipoInscricao, inscricao, CodigoEmpresa400(), titulo.SeuNumero, titulo.NossoNumero(),
       CalcularDigitoVerificador(titulo), "", codigoMulta, std::to_string(valorMulta), valorMulta > 0 ? "01" : "00", "",
       codigoCarteira, movimento, titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"),
       Centavos(titulo.ValorDocumento()), std::to_string(fpNumero), "0", "0",
       CodigoEspecie(kEspeciesABC, titulo.EspecieDoc), titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), diasProtesto <= 0 ? "10" : "00", "00", Centavos(titulo.ValorMoraJuros),
       DataCnab(titulo.DataDesconto, "ddmmyy"), Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF),
       Centavos(titulo.ValorAbatimento), s.Pessoa == pFisica ? "01" : "02", Documento(s.CNPJCPF),
       rtl::RemoveAccents(s.NomeSacado), "", EnderecoABC(s.Logradouro, s.Numero, s.Complemento),
       rtl::RemoveAccents(s.Bairro), rtl::OnlyNumber(s.CEP), rtl::RemoveAccents(s.Cidade), rtl::RemoveAccents(s.UF),
       BrancosEsquerda(a.NomeAvalista, 30), "", prazoProtesto, "0", std::to_string(remessa.Count() + 1)})));

  if (avalista) {
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistrosABC[2],
        {"5", "", a.Pessoa == pFisica ? "03" : "04", Documento(a.CNPJCPF), EnderecoABC(a.Logradouro, a.Numero, a.Complemento),
         rtl::RemoveAccents(a.Bairro), rtl::OnlyNumber(a.CEP), rtl::RemoveAccents(a.Cidade), rtl::RemoveAccents(a.UF),
         "", std::to_string(remessa.Count() + 1)})));
  }
  const rtl::TStringList& fonte = titulo.Informativo.Text().empty() ? titulo.Mensagem : titulo.Informativo;
  if (EscreveMensagem400() && !fonte.Text().empty()) {
    const auto linha = [&fonte](int i) { return i < fonte.Count() ? rtl::RemoveAccents(fonte[i]) : std::string(); };
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistrosABC[3],
        {"20", linha(0), linha(1), linha(2), linha(3), linha(4), "", std::to_string(remessa.Count() + 1)})));
  }
  // Three notes to a record; a place without a note is blanks and zeros. Not upper-cased.
  TRUViListadeNFes& notas = titulo.ListaDadosNFe;
  for (int inicio = 0; inicio < static_cast<int>(notas.Count()); inicio += 3) {
    std::vector<std::string> v{"4"};
    for (int i = inicio; i < inicio + 3; ++i) {
      if (i < static_cast<int>(notas.Count())) {
        const TRUViDadosNFe& n = notas.Items(static_cast<std::size_t>(i));
        v.insert(v.end(), {n.NumNFe, Centavos(n.ValorNFe), DataCnab(n.EmissaoNFe, "ddmmyyyy"), n.ChaveNFe});
      } else {
        v.insert(v.end(), {"", "0", "0", "0"});
      }
    }
    v.push_back("");
    v.push_back(std::to_string(remessa.Count() + 1));
    remessa.Add(MontarRegistro(kRegistrosABC[4], {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                                  v[11], v[12], v[13], v[14]}));
  }
}

void TRUViBancoABCBrasil::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  TRUViCedente& cedente = Cedente();
  const std::string_view primeira = retorno.Count() > 2 ? retorno[1] : std::string_view();
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = TextoTrim(header, 47, 76);
    DocumentoCedenteRetorno(TextoTrim(primeira, 4, 17));
    cedente.CodigoCedente = TextoTrim(primeira, 18, 37);
  }
  if (rtl::Trim(cedente.CodigoCedente) != TextoTrim(primeira, 18, 37))
    throw rtl::Exception("O Código de cedente do arquivo " + Texto(primeira, 18, 37) +
                         " não é o mesmo do componente " + cedente.CodigoCedente + ".");
  cedente.TipoInscricao = Inteiro(primeira, 2, 3) == 1 ? pFisica : pJuridica;
  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.SetNossoNumero(Texto(linha, 63, 62 + fpTamanhoMaximoNossoNum));
    t.SetCarteira(Texto(linha, 83, 85));
    t.NumeroDocumento = Texto(linha, 117, 126);
    const TRUViTipoOcorrencia tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    t.OcorrenciaOriginal.Tipo = tipo;
    if (tipo == toRetornoBaixaRejeitada || tipo == toRetornoInstrucaoRejeitada || tipo == toRetornoRegistroRecusado) {
      for (const int coluna : {378, 380, 382}) {
        const std::string motivo = Texto(linha, coluna, coluna + 1);
        if (motivo == "00") continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
      }
    }
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    switch (Inteiro(linha, 174, 175, -1)) {
      case 1: t.EspecieDoc = "DM"; break;
      case 2: t.EspecieDoc = "NP"; break;
      case 3: t.EspecieDoc = "CH"; break;
      case 4: t.EspecieDoc = "LC"; break;
      case 5: t.EspecieDoc = "RC"; break;
      case 8: t.EspecieDoc = "AS"; break;
      case 12: t.EspecieDoc = "DS"; break;
      case 31: t.EspecieDoc = "CC"; break;
      case 99: t.EspecieDoc = "OUT"; break;
      default: break;
    }
    const std::string carac = Texto(linha, 108, 108);
    if (carac.find_first_not_of("0123456789") != std::string::npos)
      throw rtl::EConvertError("'" + carac + "' is not a valid integer value");
    switch (rtl::StrToIntDef(carac, 0)) {
      case 1: t.CaracTitulo = tcSimples; break;
      case 2: t.CaracTitulo = tcVinculada; break;
      case 3: t.CaracTitulo = tcCaucionada; break;
      case 4: t.CaracTitulo = tcDescontada; break;
      default: break;
    }
    if (Inteiro(linha, 147, 152) != 0) t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    if (Inteiro(linha, 386, 391) != 0) t.DataCredito = Data(retorno, linha, 386, 388, 390, 2);
  }
}

}  // namespace boleto
