#include "boleto/bancos/banco_abc.h"

#include <cstdlib>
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

// File header, CNAB 240 — ABC Brasil's remittance layout.
constexpr TCampoCnab kHeaderArquivoABC240[] = {
    {1, 3, '9', "Código do banco"},          {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},         {9, 17, 'X', "Brancos"},
    {18, 18, '9', "Tipo de inscrição da empresa"}, {19, 32, '9', "Número de inscrição da empresa"},
    {33, 52, 'X', "Código do convênio"},     {53, 72, 'X', "Código do convênio"},
    {73, 102, 'X', "Nome da empresa"},       {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Brancos"},              {143, 143, '9', "Código remessa"},
    {144, 151, '9', "Data de geração"},      {152, 157, '9', "Hora de geração"},
    {158, 163, '9', "Número sequencial do arquivo"}, {164, 166, '9', "Versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação"}, {172, 240, 'X', "Brancos"},
};
// Batch header, CNAB 240 — same layout.
constexpr TCampoCnab kHeaderLoteABC240[] = {
    {1, 3, '9', "Código do banco"},          {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},         {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},        {12, 13, 'X', "Brancos"},
    {14, 16, '9', "Versão do layout do lote"}, {17, 17, 'X', "Brancos"},
    {18, 18, '9', "Tipo de inscrição da empresa"}, {19, 33, '9', "Número de inscrição da empresa"},
    {34, 53, 'X', "Código do convênio"},     {54, 73, 'X', "Código do convênio"},
    {74, 103, 'X', "Nome da empresa"},       {104, 183, 'X', "Brancos"},
    {184, 191, '9', "Número remessa"},       {192, 199, '9', "Data de gravação"},
    {200, 207, '9', "Data do crédito"},      {208, 240, 'X', "Brancos"},
};
// The start every detail segment shares: bank, batch, record type, sequence, segment, movement.
#define QV_INICIO_SEGMENTO_ABC                                                                     \
  {1, 3, '9', "Código do banco"}, {4, 7, '9', "Lote de serviço"}, {8, 8, '9', "Tipo de registro"}, \
      {9, 13, '9', "Número sequencial do registro no lote"}, {14, 14, 'X', "Segmento"},          \
      {15, 15, 'X', "Brancos"}, {16, 17, '9', "Código de movimento"}
// Segment P, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoPABC240[] = {
    QV_INICIO_SEGMENTO_ABC,
    {18, 37, 'X', "Código do convênio"},     {38, 38, '9', "Tipo de cobrança"},
    {39, 43, '9', "Zeros"},                  {44, 46, '9', "Modalidade"},
    {47, 56, '9', "Nosso número"},           {57, 57, '9', "Dígito do nosso número"},
    {58, 58, '9', "Código da carteira"},     {59, 59, '9', "Forma de cadastramento"},
    {60, 60, '9', "Tipo de documento"},      {61, 61, '9', "Emissão do boleto"},
    {62, 62, '9', "Distribuição do boleto"}, {63, 77, 'X', "Número do documento"},
    {78, 85, '9', "Data de vencimento"},     {86, 100, '9', "Valor do título"},
    {101, 105, '9', "Agência cobradora"},    {106, 106, '9', "Dígito da agência cobradora"},
    {107, 108, '9', "Espécie do título"},    {109, 109, 'X', "Aceite"},
    {110, 117, '9', "Data de emissão"},      {118, 118, '9', "Código dos juros de mora"},
    {119, 126, '9', "Data dos juros de mora"}, {127, 141, '9', "Juros de mora"},
    {142, 142, '9', "Código do desconto"},   {143, 150, '9', "Data do desconto"},
    {151, 165, '9', "Valor do desconto"},    {166, 180, '9', "Valor do IOF"},
    {181, 195, '9', "Valor do abatimento"},  {196, 220, 'X', "Uso da empresa"},
    {221, 221, '9', "Código para protesto"}, {222, 223, '9', "Prazo para protesto"},
    {224, 224, '9', "Código para baixa"},    {225, 227, '9', "Prazo para baixa"},
    {228, 229, '9', "Código da moeda"},      {230, 239, '9', "Número do contrato"},
    {240, 240, 'X', "Brancos"},
};
// Segment Q, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoQABC240[] = {
    QV_INICIO_SEGMENTO_ABC,
    {18, 18, '9', "Tipo de inscrição do pagador"}, {19, 33, '9', "Número de inscrição do pagador"},
    {34, 73, 'X', "Nome do pagador"},        {74, 113, 'X', "Endereço do pagador"},
    {114, 128, 'X', "Bairro do pagador"},    {129, 133, '9', "CEP do pagador"},
    {134, 136, '9', "Sufixo do CEP"},        {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "UF do pagador"},        {154, 154, 'X', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"}, {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Banco correspondente"}, {213, 240, 'X', "Brancos"},
};
// Segment R, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoRABC240[] = {
    QV_INICIO_SEGMENTO_ABC,
    {18, 18, '9', "Código do desconto 2"},   {19, 26, '9', "Data do desconto 2"},
    {27, 41, '9', "Valor do desconto 2"},    {42, 42, '9', "Código do desconto 3"},
    {43, 50, '9', "Data do desconto 3"},     {51, 65, '9', "Valor do desconto 3"},
    {66, 66, '9', "Código da multa"},        {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor ou percentual da multa"}, {90, 240, 'X', "Brancos"},
};
// Segment S (messages), CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoSABC240[] = {
    QV_INICIO_SEGMENTO_ABC,
    {18, 18, '9', "Identificação da impressão"}, {19, 20, '9', "Número da linha"},
    {21, 160, 'X', "Mensagem"},              {161, 162, '9', "Tipo de caractere"},
    {163, 240, 'X', "Brancos"},
};
// Segment Y (NF-e, option 52), CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoYABC240[] = {
    QV_INICIO_SEGMENTO_ABC,
    {18, 19, '9', "Identificação do registro opcional"},
    {20, 34, 'X', "Número da NF-e 1"},       {35, 49, '9', "Valor da NF-e 1"},
    {50, 57, '9', "Data de emissão da NF-e 1"}, {58, 101, 'X', "Chave da NF-e 1"},
    {102, 116, 'X', "Número da NF-e 2"},     {117, 131, '9', "Valor da NF-e 2"},
    {132, 139, '9', "Data de emissão da NF-e 2"}, {140, 183, 'X', "Chave da NF-e 2"},
    {184, 240, 'X', "Brancos"},
};
#undef QV_INICIO_SEGMENTO_ABC
// Batch trailer, CNAB 240 — same layout.
constexpr TCampoCnab kTrailerLoteABC240[] = {
    {1, 3, '9', "Código do banco"},          {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},         {9, 17, 'X', "Brancos"},
    {18, 23, '9', "Quantidade de registros do lote"},
    {24, 29, '9', "Quantidade de títulos em cobrança simples"}, {30, 46, '9', "Valor dos títulos em cobrança simples"},
    {47, 52, '9', "Quantidade de títulos em cobrança vinculada"}, {53, 69, '9', "Valor dos títulos em cobrança vinculada"},
    {70, 75, '9', "Quantidade de títulos em cobrança caucionada"}, {76, 92, '9', "Valor dos títulos em cobrança caucionada"},
    {93, 98, '9', "Quantidade de títulos em cobrança descontada"}, {99, 115, '9', "Valor dos títulos em cobrança descontada"},
    {116, 240, 'X', "Brancos"},
};
// File trailer, CNAB 240 — same layout.
constexpr TCampoCnab kTrailerArquivoABC240[] = {
    {1, 3, '9', "Código do banco"},          {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},         {9, 17, 'X', "Brancos"},
    {18, 23, '9', "Quantidade de lotes"},    {24, 29, '9', "Quantidade de registros"},
    {30, 35, '9', "Quantidade de contas"},   {36, 240, 'X', "Brancos"},
};

constexpr TRegistroCnab kRegistrosABC[] = {
    {"Header", 400, Marca400('0'), kHeaderABC400},
    {"Detalhe", 400, Marca400('1'), kDetalheABC400},
    {"Beneficiário final", 400, Marca400('5'), kBeneficiarioFinalABC400},
    {"Mensagem", 400, Marca400('2', 2, '0'), kMensagemABC400},
    {"NF-e", 400, Marca400('4'), kNFeABC400},
    {"Trailer", 400, Marca400('9'), kTrailerConvenio400},  // the generic trailer the base writes
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivoABC240},
    {"Header de lote", 240, Marca240('1'), kHeaderLoteABC240},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoPABC240},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQABC240},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoRABC240},
    {"Segmento S", 240, Marca240('3', 'S'), kSegmentoSABC240},
    {"Segmento Y", 240, Marca240('3', 'Y'), kSegmentoYABC240},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLoteABC240},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivoABC240},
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

std::string DigitoNossoNumeroABC(const std::string& agencia, const std::string& carteira,
                                 const std::string& nossoNumero) {
  // A letter carteira ("D") counts as its code past "0", as the banks compute it.
  const std::string digitos = agencia + carteira + ZerosEsquerda(nossoNumero, 10);
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it, peso = 3 - peso) {
    int produto = (static_cast<unsigned char>(*it) - '0') * peso;
    if (produto < 0) throw rtl::EConvertError("'" + std::string(1, *it) + "' is not a valid integer value");
    while (produto > 9) produto = produto / 10 + produto % 10;
    soma += produto;
  }
  return std::to_string(soma % 10 == 0 ? 0 : 10 - soma % 10);
}

std::string TRUViBancoABCBrasil::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoNossoNumeroABC(Cedente().Agencia(), titulo.Carteira(), titulo.NossoNumero());
}

std::string TRUViBancoABCBrasil::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(c.Agencia(), 4) + ZerosEsquerda(titulo.Carteira(), 3) + ZerosEsquerda(c.Operacao, 7) +
         ZerosEsquerda(titulo.NossoNumero(), 10) + CalcularDigitoVerificador(titulo);
}

std::string NossoNumeroImpressoABC(const TRUViCedente& c, TRUViTitulo& titulo, const std::string& digito) {
  return c.Agencia() + c.AgenciaDigito + "/" + titulo.Carteira() + "/" + ZerosEsquerda(titulo.NossoNumero(), 10) +
         "-" + digito;
}

std::string CodigoCedenteImpressoABC(const TRUViCedente& c) {
  return c.Agencia() + c.AgenciaDigito + "/" + c.CodigoCedente;
}

std::string TRUViBancoABCBrasil::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return NossoNumeroImpressoABC(Cedente(), titulo, CalcularDigitoVerificador(titulo));
}

std::string TRUViBancoABCBrasil::MontarCampoCodigoCedente(TRUViTitulo&) { return CodigoCedenteImpressoABC(Cedente()); }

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
std::span<const TRegistroCnab> RegistrosCnab400ABC() {
  return std::span<const TRegistroCnab>(kRegistrosABC).first(6);
}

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

void LerEspecieECaracteristica400ABC(std::string_view linha, TRUViTitulo& t, std::string_view outros) {
  switch (Inteiro(linha, 174, 175, -1)) {
    case 1: t.EspecieDoc = "DM"; break;
    case 2: t.EspecieDoc = "NP"; break;
    case 3: t.EspecieDoc = "CH"; break;
    case 4: t.EspecieDoc = "LC"; break;
    case 5: t.EspecieDoc = "RC"; break;
    case 8: t.EspecieDoc = "AS"; break;
    case 12: t.EspecieDoc = "DS"; break;
    case 31: t.EspecieDoc = "CC"; break;
    case 99: t.EspecieDoc = outros; break;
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
}

void LerMotivosRejeicao400ABC(TRUViBancoClass& banco, std::string_view linha, TRUViTitulo& t) {
  const TRUViTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
  if (tipo != toRetornoBaixaRejeitada && tipo != toRetornoInstrucaoRejeitada && tipo != toRetornoRegistroRecusado) return;
  for (const int coluna : {378, 380, 382}) {
    const std::string motivo = Texto(linha, coluna, coluna + 1);
    if (motivo == "00") continue;
    t.MotivoRejeicaoComando.Add(motivo);
    t.DescricaoMotivoRejeicaoComando.Add(banco.CodMotivoRejeicaoToDescricao(tipo, motivo));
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
    LerMotivosRejeicao400ABC(*this, linha, t);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    LerEspecieECaracteristica400ABC(linha, t, "OUT");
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

// --- CNAB 240 -------------------------------------------------------------------------------

namespace {

std::string Movimento240ABC(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaSustarProtestoBaixarTitulo: return "10";
    case toRemessaSustarProtestoManterCarteira: return "11";
    case toRemessaRecusaAlegacaoSacado: return "30";
    default: return "01";
  }
}

// The beneficiary's name as the headers write it: 30 characters, upper-cased, without accents.
std::string NomeCedente240ABC(const TRUViCedente& c) {
  return rtl::RemoveAccents(rtl::UpperCase(rtl::Copy(rtl::PadRight(c.NomeCedente, 30), 1, 30)));
}

}  // namespace

std::string TRUViBancoABCBrasil::GerarRegistroHeader240(int numeroRemessa) {
  ISequencia = 0;
  for (int i = 0; i < 4; ++i) {
    fpQtdCobranca[i] = 0;
    fpTotalCobranca[i] = 0;
  }
  const TRUViCedente& c = Cedente();
  const std::string inscricao = c.TipoInscricao == pJuridica ? "2" : "1";
  const std::string documento = Documento(c.CNPJCPF());
  const std::string nome = NomeCedente240ABC(c);
  const std::string remessa = std::to_string(numeroRemessa);
  const std::string hoje = DataCnab(Agora(), "ddmmyyyy");
  return MontarRegistro(kRegistrosABC[6], {"246", "0000", "0", "", inscricao, documento, c.Convenio, c.Convenio, nome,
                                           "BANCO ABC BRASIL", "", "1", hoje, rtl::FormatDateTime("hhnnss", Agora()),
                                           remessa, "040", "00000", ""}) +
         "\r\n" +
         MontarRegistro(kRegistrosABC[7], {"246", "0001", "1", "R", "01", "", "030", "", inscricao, documento,
                                           c.Convenio, c.Convenio, nome, "", remessa, hoje, "00000000", ""});
}

std::string TRUViBancoABCBrasil::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const std::string movimento = MovimentoDoTitulo(titulo, Movimento240ABC(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string digito = CalcularDigitoVerificador(titulo);
  int carac;
  std::string carteira;
  switch (titulo.CaracTitulo) {
    case tcSimples: carac = 0; carteira = "1"; break;
    case tcVinculada: carac = 1; carteira = "5"; break;
    case tcCaucionada: carac = 2; carteira = "3"; break;
    case tcDescontada: carac = 3; carteira = "4"; break;
    default:
      throw ERUViBoleto("Remessa do " + IdentificacaoTitulo(titulo) +
                        ": a característica do título não tem código de carteira no " + fpNome);
  }
  const bool juros = titulo.ValorMoraJuros > 0;
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0) && titulo.DataDesconto != 0;
  titulo.Instrucao1 = rtl::Trim(titulo.Instrucao1);
  titulo.Instrucao2 = rtl::Trim(titulo.Instrucao2);
  std::string diasProtesto = "00";
  if (titulo.DataProtesto == 0 || titulo.DataProtesto <= titulo.Vencimento()) {
    titulo.Instrucao1 = "3";
  } else {
    if (titulo.Instrucao1.empty()) titulo.Instrucao1 = "1";
    if (titulo.Instrucao1.size() != 1 || std::string_view("01239").find(titulo.Instrucao1[0]) == std::string_view::npos)
      throw rtl::Exception("Código de protesto informado incorretamente!");
    diasProtesto = DiasCnab(titulo, DiasEntre(titulo.Vencimento(), titulo.DataProtesto), 2, "DataProtesto");
  }
  if (titulo.Instrucao2.empty()) titulo.Instrucao2 = "2";
  if (titulo.Instrucao2 != "1" && titulo.Instrucao2 != "2" && titulo.Instrucao2 != "3")
    throw rtl::Exception("Código de Baixa/Devolução informado incorretamente!");
  const std::string diasBaixa =
      titulo.DataBaixa > 0 ? DiasCnab(titulo, std::llabs(DiasEntre(titulo.Vencimento(), titulo.DataBaixa)), 3, "DataBaixa")
                           : "000";
  const std::string tipoSacado = s.Pessoa == pFisica ? "1" : s.Pessoa == pJuridica ? "2" : s.Pessoa == pOutras ? "9" : "0";
  const std::string tipoAvalista = a.CNPJCPF.empty()      ? "0"
                                   : a.Pessoa == pFisica   ? "1"
                                   : a.Pessoa == pJuridica ? "2"
                                   : a.Pessoa == pOutras   ? "9"
                                                           : " ";
  const std::string endereco =
      rtl::Trim(rtl::Trim(s.Logradouro) + " " + rtl::Trim(s.Numero) + rtl::Trim(s.Complemento));
  const std::string cep = rtl::OnlyNumber(s.CEP);

  // Each segment takes the next number of the batch.
  const auto seq = [this] { return std::to_string(++ISequencia); };
  std::string registros = MontarRegistro(
      kRegistrosABC[8],
      {"246", "0001", "3", seq(), "P", "", movimento, c.Convenio, "5", "0", c.Modalidade, titulo.NossoNumero(), digito,
       carteira, "1", "2", "2", c.IdentDistribuicao == tbBancoDistribui ? "1" : "2", rtl::Copy(titulo.SeuNumero, 1, 15),
       DataCnab(titulo.Vencimento(), "ddmmyyyy"), Centavos(titulo.ValorDocumento()), "0", "0", "02",
       titulo.Aceite == atSim ? "S" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"), juros ? "1" : "3",
       juros ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "0", Centavos(titulo.ValorMoraJuros), desconto ? "1" : "0",
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0", Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), titulo.NossoNumero() + digito, titulo.Instrucao1,
       diasProtesto, titulo.Instrucao2, diasBaixa, "09", "0", ""});
  registros += "\r\n" + MontarRegistro(kRegistrosABC[9],
                                       {"246", "0001", "3", seq(), "Q", "", movimento, tipoSacado,
                                        Documento(rtl::Trim(s.CNPJCPF)), rtl::Trim(s.NomeSacado), endereco,
                                        rtl::Trim(s.Bairro), rtl::Copy(cep, 1, 5), rtl::Copy(cep, 6, 3),
                                        rtl::Trim(s.Cidade), s.UF, tipoAvalista, Documento(rtl::Trim(a.CNPJCPF)),
                                        a.NomeAvalista, "0", ""});
  // A fixed fine is an amount (code 1, in cents); otherwise a percentage with four decimals.
  const bool multa = titulo.PercentualMulta > 0;
  const bool fixa = multa && titulo.MultaValorFixo;
  const long double escala = fixa ? 100 : 10000;
  registros += "\r\n" + MontarRegistro(
                            kRegistrosABC[10],
                            {"246", "0001", "3", seq(), "R", "", movimento, "0", "0", "0", "0", "0", "0",
                             fixa ? "1" : multa ? "2" : "0", multa ? DataCnab(titulo.DataMulta, "ddmmyyyy") : "0",
                             multa ? std::to_string(rtl::Round(static_cast<long double>(titulo.PercentualMulta) * escala)) : "0",
                             ""});
  const auto linha = [&titulo](int i) {
    return rtl::PadRight(i < titulo.Mensagem.Count() ? titulo.Mensagem[i] : std::string(), 70).substr(0, 70);
  };
  registros += "\r\n" + MontarRegistro(kRegistrosABC[11], {"246", "0001", "3", seq(), "S", "", movimento, "1", "01",
                                                           linha(0) + linha(1), "01", ""});
  TRUViListadeNFes& notas = titulo.ListaDadosNFe;
  if (notas.Count() > 0) {
    const TRUViDadosNFe& n1 = notas.Items(0);
    const bool segunda = notas.Count() > 1;
    const TRUViDadosNFe& n2 = notas.Items(segunda ? 1 : 0);
    registros += "\r\n" + MontarRegistro(
                              kRegistrosABC[12],
                              {"246", "0001", "3", seq(), "Y", "", movimento, "52", n1.NumNFe, Centavos(n1.ValorNFe),
                               DataCnab(n1.EmissaoNFe, "ddmmyyyy"), n1.ChaveNFe, segunda ? n2.NumNFe : "",
                               segunda ? Centavos(n2.ValorNFe) : "0", segunda ? DataCnab(n2.EmissaoNFe, "ddmmyyyy") : "0",
                               segunda ? n2.ChaveNFe : std::string(44, '0'), ""});
  }
  ++fpQtdCobranca[carac];
  fpTotalCobranca[carac] += titulo.ValorDocumento().ToDouble();
  return registros;
}

std::string TRUViBancoABCBrasil::GerarRegistroTrailler240(rtl::TStringList&) {
  const auto total = [this](int i) { return std::to_string(rtl::Round(static_cast<long double>(fpTotalCobranca[i]) * 100)); };
  return MontarRegistro(kRegistrosABC[13],
                        {"246", "0001", "5", "", std::to_string(ISequencia + 2), std::to_string(fpQtdCobranca[0]),
                         total(0), std::to_string(fpQtdCobranca[1]), total(1), std::to_string(fpQtdCobranca[2]),
                         total(2), std::to_string(fpQtdCobranca[3]), total(3), ""}) +
         "\r\n" +
         MontarRegistro(kRegistrosABC[14], {"246", "9999", "9", "", "1", std::to_string(ISequencia + 4), "0", ""});
}

void TRUViBancoABCBrasil::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Coluna(header, 1, 3) != "246")
    throw rtl::Exception(boleto.NomeArqRetorno + " não é um arquivo de retorno do banco\r\nBanco ABC Brasil");
  const std::string nome = Texto(header, 73, 102);
  const std::string documento = rtl::RightStr(Documento(Texto(header, 19, 32)), 14);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && documento != Documento(cedente.CNPJCPF()))
    throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
  cedente.NomeCedente = nome;
  DocumentoCedenteRetorno(documento);
  cedente.TipoInscricao = Inteiro(header, 18, 18) == 1 ? pFisica : pJuridica;
  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "T") {
      TRUViTitulo& t = boleto.CriarTituloNaLista();
      titulo = &t;
      t.SetNossoNumero(Texto(linha, 47, 46 + fpTamanhoMaximoNossoNum));
      t.SeuNumero = Texto(linha, 59, 73);
      t.NumeroDocumento = t.SeuNumero;
      t.SetCarteira(Texto(linha, 58, 58));
      t.SetValorDocumento(Valor(linha, 82, 96));
      t.ValorDespesaCobranca = Valor(linha, 199, 213);
      t.SetVencimento(Data(retorno, linha, 74, 76, 78, 4));
      t.Sacado.Pessoa = Coluna(linha, 133, 133) == "1" ? pFisica : pJuridica;
      t.Sacado.CNPJCPF = TextoTrim(linha, 134, 148);
      t.Sacado.NomeSacado = TextoTrim(linha, 149, 188);
      const TRUViTipoOcorrencia tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
      t.OcorrenciaOriginal.Tipo = tipo;
      t.MotivoRejeicaoComando.Clear();
      t.DescricaoMotivoRejeicaoComando.Clear();
      if (tipo == toRetornoTituloDDARecusadoCIP) {
        t.MotivoRejeicaoComando.Add(Texto(linha, 214, 221));
        t.DescricaoMotivoRejeicaoComando.Add(Texto(linha, 214, 221));
        continue;
      }
      for (const int coluna : {214, 216, 218, 220, 222}) {
        const std::string motivo = Texto(linha, coluna, coluna + 1);
        const std::string aparado = rtl::Trim(motivo);
        if (aparado.empty() || aparado == "00") continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
      }
    } else if (segmento == "U" && titulo) {  // a U line before any T has no title to fill
      TRUViTitulo& t = *titulo;
      t.ValorMoraJuros = Valor(linha, 18, 32).ToDouble();
      t.ValorDesconto = Valor(linha, 33, 47);
      t.ValorAbatimento = Valor(linha, 48, 62);
      t.ValorIOF = Valor(linha, 63, 77);
      t.ValorPago = Valor(linha, 78, 92);
      t.ValorRecebido = t.ValorPago;
      t.ValorOutrasDespesas = Valor(linha, 108, 122);
      t.ValorOutrosCreditos = Valor(linha, 123, 137);
      t.DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
      t.DataCredito = Data(retorno, linha, 146, 148, 150, 4);
    }
  }
}

}  // namespace boleto
