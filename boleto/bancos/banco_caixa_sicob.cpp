#include "boleto/bancos/banco_caixa_sicob.h"

#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TOcorrenciaBanco kOcorrencias240CaixaSicob[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação"),
    Ocorrencia(9, toRetornoBaixado, "09-Baixa"),
    Ocorrencia(12, toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação Recebimento Instrução de Abatimento"),
    Ocorrencia(13, toRetornoRecebimentoInstrucaoCancelarAbatimento,
               "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"),
    Ocorrencia(14, toRetornoRecebimentoInstrucaoAlterarVencimento,
               "14-Confirmação Recebimento Instrução Alteração de Vencimento"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
               "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto,
               "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"),
    Ocorrencia(24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"),
    Ocorrencia(27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"),
    Ocorrencia(36, toRetornoConfirmacaoEmailSMS, "36-Confirmação de envio de e-mail/SMS"),
    Ocorrencia(37, toRetornoEmailSMSRejeitado, "37-Envio de e-mail/SMS rejeitado"),
    Ocorrencia(43, toRetornoEstornoProtesto, "43-Estorno de Protesto/Sustação"),
    Ocorrencia(44, toRetornoEstornoBaixaLiquidacao, "44-Estorno de Baixa/Liquidação"),
    Ocorrencia(45, toRetornoRecebimentoInstrucaoAlterarDados, "45-Alteração de Dados"),
    Ocorrencia(51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA reconhecido pelo sacado"),
    Ocorrencia(52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não reconhecido pelo sacado"),
    Ocorrencia(53, toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"),
};

constexpr TOcorrenciaBanco kOcorrencias400CaixaSicob[] = {
    Ocorrencia(1, toRetornoRegistroConfirmado, "01-Entrada Confirmada"),
    Ocorrencia(2, toRetornoBaixado, "02-Baixa Confirmada"),
    Ocorrencia(3, toRetornoAbatimentoConcedido, "03-Abatimento Concedido"),
    Ocorrencia(4, toRetornoAbatimentoCancelado, "04-Abatimento Cancelado"),
    Ocorrencia(5, toRetornoVencimentoAlterado, "05-Vencimento Alterado"),
    Ocorrencia(6, toRetornoAlteracaoUsoCedente, "06-Uso da Empresa Alterado"),
    Ocorrencia(7, toRetornoPrazoProtestoAlterado, "07-Prazo de Protesto Alterado"),
    Ocorrencia(8, toRetornoPrazoDevolucaoAlterado, "08-Prazo de Devolução Alterado"),
    Ocorrencia(9, toRetornoDadosAlterados, "09-Alteração Confirmada"),
    Ocorrencia(10, toRetornoAlteracaoReemissaoBloquetoConfirmada, "10-Alteração com Reemissão de Bloqueto Confirmada"),
    Ocorrencia(11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
               "11-Alteração da Opção de Protesto para Devolução"),
    Ocorrencia(12, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
               "12-Alteração da Opção de Devolução para Protesto"),
    Ocorrencia(20, toRetornoTituloEmSer, "20-Em Ser"),
    Ocorrencia(21, toRetornoLiquidado, "21-Liquidação"),
    Ocorrencia(22, toRetornoLiquidadoEmCartorio, "22-Liquidação em Cartório"),
    Ocorrencia(23, toRetornoBaixadoPorDevolucao, "23-Baixa por Devolução"),
    Ocorrencia(24, toRetornoBaixadoFrancoPagamento, "24-Baixa por Franco Pagamento"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Baixa por Protesto"),
    Ocorrencia(26, toRetornoEncaminhadoACartorio, "26-Título Enviado para Cartório"),
    Ocorrencia(27, toRetornoProtestoSustado, "27-Sustação de Protesto"),
    Ocorrencia(28, toRetornoEstornoProtesto, "28-Estorno de Protesto"),
    Ocorrencia(29, toRetornoProtestoOuSustacaoEstornado, "29-Estorno de Sustação de Protesto"),
    Ocorrencia(30, toRetornoRecebimentoInstrucaoAlterarDados, "30-Alteração de Título"),
    Ocorrencia(31, toRetornoTarifaDeManutencaoDeTitulosVencidos, "31-Tarifa sobre Título Vencido"),
    Ocorrencia(32, toRetornoOutrasTarifasAlteracao, "32-Outras Tarifas de Alteração"),
    Ocorrencia(33, toRetornoEstornoBaixaLiquidacao, "33-Estorno de Baixa / Liquidação"),
    Ocorrencia(34, toRetornoTransferenciaCarteiraEntrada, "34-Transferência de Carteira/Entrada"),
    Ocorrencia(35, toRetornoTransferenciaCarteiraBaixa, "35-Transferência de Carteira/Baixa"),
    Ocorrencia(99, toRetornoRegistroRecusado, "99-Rejeição do Título"),
};

constexpr TTabelaOcorrencias kTabelaOcorrenciasCaixaSicob{
    .Cnab240 = kOcorrencias240CaixaSicob,
    .Cnab400 = kOcorrencias400CaixaSicob,
    .TipoNaoListado = toTipoOcorrenciaNenhum,
    .CodigoNaoListado = "",
};

// The remittance codes read back; the CNAB 400 detail writes them, the CNAB 240 segments have
// codes of their own for the same movements.
constexpr TOcorrenciaBanco kMovimentosLidosCaixaSicob[] = {
    SoLeitura(2, toRemessaBaixar),
    SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(5, toRemessaCancelarAbatimento),
    SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(7, toRemessaAlterarControleParticipante),
    SoLeitura(8, toRemessaAlterarNumeroControle),
    SoLeitura(9, toRemessaProtestar),
    SoLeitura(10, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(11, toRemessaDispensarJuros),
    SoLeitura(12, toRemessaAlterarNomeEnderecoSacado),
    SoLeitura(31, toRemessaOutrasOcorrencias),
    SoLeitura(32, toRemessaCancelarDesconto),
};
constexpr TOcorrenciaBanco kMovimentos240CaixaSicob[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(7, toRemessaConcederDesconto),
    SoEscrita(8, toRemessaCancelarDesconto),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(10, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(31, toRemessaDispensarJuros),
};
constexpr TOcorrenciaBanco kMovimentos400CaixaSicob[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(7, toRemessaAlterarControleParticipante),
    SoEscrita(8, toRemessaAlterarNumeroControle),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(10, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(10, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(11, toRemessaDispensarJuros),
    SoEscrita(12, toRemessaAlterarNomeEnderecoSacado),
    SoEscrita(31, toRemessaOutrasOcorrencias),
    SoEscrita(32, toRemessaCancelarDesconto),
};
constexpr TTabelaOcorrencias kMovimentosLidosTabelaCaixaSicob{
    .Comum = kMovimentosLidosCaixaSicob,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kMovimentosEscritosTabelaCaixaSicob{
    .Cnab240 = kMovimentos240CaixaSicob,
    .Cnab400 = kMovimentos400CaixaSicob,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosCaixaSicob{
    .Nome = "Caixa Economica Federal",
    .Numero = 104,
    .Digito = 0,
    .TamanhoMaximoNossoNum = 0,
    .TamanhoAgencia = 5,
    .TamanhoConta = 8,
    .OrientacoesBanco =
        "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
        "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
        "Ouvidoria: 0800 725 7474\r\n"
        "     caixa.gov.br      ",
    .Ocorrencias = &kTabelaOcorrenciasCaixaSicob,
    .MovimentosLidos = &kMovimentosLidosTabelaCaixaSicob,
    .MovimentosEscritos = &kMovimentosEscritosTabelaCaixaSicob,
};

// Rejections (entry confirmed or refused, instruction or data change refused): the bank's own
// wording where it differs from FEBRABAN's, then the codes it shares with it.
constexpr TMotivo kMotivosRejeicaoCaixaSicob[] = {
    {1, "01-Código do banco inválido"},
    {2, "02-Código do registro inválido."},
    {8, "08-Nosso número inválido."},
    {9, "09-Nosso número duplicado."},
    {29, "29-Valor do desconto maior ou igual ao valor do título."},
    {49, "49-CEP sem praça de cobrança (não localizado)."},
    {60, "60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n"
         "“Cedente não cadastrado” ou\r\n"
         "“Agência Cedente não cadastrada ou desativada”."},
    {74, "74-Cedente não pertence a cobrança eletrônica/apelido não confere com cedente."},
    {77, "77-Código da remessa inválido"},
    {79, "79-Número seqüencial do arquivo inválido."},
    {81, "81-Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
    {82, "82-Literal ‘REMESSA-TESTE’ obrigatório para fase de testes."},
    {98, "98-Quantidade de registros no arquivo divergente."},
};
// The other codes of the group, described with the FEBRABAN wording.
constexpr int kCodigosRejeicaoCaixaSicob[] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 20, 21, 23, 24, 26, 27, 28, 29, 30, 32,
    33, 37, 38, 40, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 57, 58, 59, 60, 61, 62, 63, 68, 69, 70, 71, 72,
    73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98,
};

constexpr TMotivo kCanaisCaixaSicob[] = {
    {2, "02-Casas Lotéricas."},        {3, "03-Liquidação no próprio Banco."}, {4, "04-Compensação Eletrônica."},
    {5, "05-Compensação Convencional."}, {6, "06-Outros Canais."},            {7, "07-Correspondente Não Bancário."},
    {8, "08-Em Cartório."},            {9, "09-Comandada Banco."},           {10, "10-Comandada Cliente Arquivo."},
};

constexpr TMotivo kTarifasCaixaSicob[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
};

constexpr TEspecieBanco kEspecies240CaixaSicob[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"},
    {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
    {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"}, {"RC", "17"},  {"FAT", "18"},
    {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"},
};
constexpr TEspecieBanco kEspecies400CaixaSicob[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
};

// File header (type 0), CNAB 240 — Caixa, collection under the SICOB rules.
constexpr TCampoCnab kHeaderArquivo240CaixaSicob[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, 'Z', "Número de inscrição da empresa"},
    {33, 36, '9', "Agência do código do cedente"},
    {37, 47, 'Z', "Código do cedente"},
    {48, 48, 'X', "Dígito do código do cedente"},
    {49, 52, 'X', "Uso exclusivo CAIXA"},
    {53, 57, '9', "Agência mantenedora da conta"},
    {58, 58, '9', "Dígito verificador da agência"},
    {59, 70, '9', "Código do cedente (conta)"},
    {71, 71, 'X', "Dígito verificador da conta"},
    {72, 72, 'X', "Dígito verificador da agência/conta"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 142, 'X', "Nome do banco"},
    {143, 143, '9', "Código remessa/retorno"},
    {144, 151, '9', "Data de geração do arquivo"},
    {152, 157, '9', "Hora de geração do arquivo"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Número da versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação do arquivo"},
    {172, 191, 'X', "Para uso reservado do banco"},
    {192, 211, 'X', "Situação do arquivo"},
    {212, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kHeaderLote240CaixaSicob[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, '9', "Forma de lançamento"},
    {14, 16, '9', "Número da versão do layout do lote"},
    {17, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "Número de inscrição da empresa"},
    {34, 37, '9', "Agência do código do cedente"},
    {38, 48, 'Z', "Código do cedente"},
    {49, 49, 'X', "Dígito do código do cedente"},
    {50, 53, 'X', "Uso exclusivo CAIXA"},
    {54, 58, '9', "Agência mantenedora da conta"},
    {59, 59, '9', "Dígito verificador da agência"},
    {60, 71, '9', "Código do cedente (conta)"},
    {72, 72, 'X', "Dígito verificador da conta"},
    {73, 73, 'X', "Dígito verificador da agência/conta"},
    {74, 103, 'X', "Nome da empresa"},
    {104, 183, 'X', "Mensagens 1 e 2"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação remessa/retorno"},
    {200, 207, '9', "Data do crédito"},
    {208, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kSegmentoP240CaixaSicob[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, '9', "Dígito verificador da agência"},
    {24, 35, '9', "Código do cedente (conta)"},
    {36, 36, 'X', "Dígito verificador da conta"},
    {37, 37, 'X', "Dígito verificador da agência/conta"},
    {38, 46, 'X', "Uso exclusivo CAIXA"},
    {47, 57, '9', "Nosso número e dígito"},
    {58, 58, '9', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento"},
    {60, 60, '9', "Tipo de documento"},
    {61, 62, 'X', "Emissão do bloqueto"},
    {63, 73, 'X', "Número do documento"},
    {74, 77, 'X', "Uso exclusivo CAIXA"},
    {78, 85, '9', "Data de vencimento"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, '9', "Dígito da agência encarregada"},
    {107, 108, 'X', "Espécie do título"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, '9', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, '9', "Código do desconto 1"},
    {143, 150, '9', "Data do desconto 1"},
    {151, 165, '9', "Valor do desconto 1"},
    {166, 180, '9', "Valor do IOF"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, '9', "Código para baixa/devolução"},
    {225, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kSegmentoQ240CaixaSicob[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, 'X', "Tipo de inscrição do sacado"},
    {19, 33, '9', "Número de inscrição do sacado"},
    {34, 73, 'X', "Nome do sacado"},
    {74, 113, 'X', "Endereço do sacado"},
    {114, 128, 'X', "Bairro do sacado"},
    {129, 136, '9', "CEP do sacado"},
    {137, 151, 'X', "Cidade do sacado"},
    {152, 153, 'X', "UF do sacado"},
    {154, 154, 'X', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kSegmentoR240CaixaSicob[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 65, 'X', "Uso exclusivo CAIXA"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/percentual da multa"},
    {90, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kTrailerLote240CaixaSicob[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de registros do lote"},
    {24, 29, '9', "Quantidade de títulos em cobrança simples"},
    {30, 46, '9', "Valor total dos títulos em carteiras simples"},
    {47, 69, 'X', "Uso exclusivo CAIXA"},
    {70, 75, '9', "Quantidade de títulos em cobrança caucionada"},
    {76, 92, '9', "Valor total dos títulos em carteiras caucionadas"},
    {93, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kTrailerArquivo240CaixaSicob[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de lotes do arquivo"},
    {24, 29, '9', "Quantidade de registros do arquivo"},
    {30, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kHeader400CaixaSicob[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e literal remessa"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 42, '9', "Código do cedente"},
    {43, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 389, 'X', "Brancos"},
    {390, 394, '9', "Número da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kDetalhe400CaixaSicob[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "Número de inscrição da empresa"},
    {18, 33, '9', "Código do cedente"},
    {34, 35, 'X', "Brancos"},
    {36, 37, '9', "Taxa de permanência"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 72, 'B', "Nosso número"},
    {73, 73, 'X', "Dígito do nosso número"},
    {74, 76, 'X', "Brancos"},
    {77, 106, 'X', "Mensagem"},
    {107, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência cobradora"},
    {148, 149, '9', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Instrução 1"},
    {159, 160, '9', "Instrução 2"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número de inscrição do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'B', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 357, '9', "Data da multa"},
    {358, 367, '9', "Valor da multa"},
    {368, 389, 'X', "Nome do sacador/avalista"},
    {390, 391, '9', "Instrução 3"},
    {392, 393, '9', "Prazo de protesto"},
    {394, 394, '9', "Código da moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kTrailer400CaixaSicob[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistrosCaixaSicob[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivo240CaixaSicob},
    {"Header de lote", 240, Marca240('1'), kHeaderLote240CaixaSicob},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240CaixaSicob},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240CaixaSicob},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240CaixaSicob},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLote240CaixaSicob},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivo240CaixaSicob},
    {"Header", 400, Marca400('0'), kHeader400CaixaSicob},
    {"Transação", 400, Marca400('1'), kDetalhe400CaixaSicob},
    {"Trailer", 400, Marca400('9'), kTrailer400CaixaSicob},
};
enum {
  kSicobHeaderArquivo240, kSicobHeaderLote240, kSicobP240, kSicobQ240, kSicobR240, kSicobTrailerLote240, kSicobTrailerArquivo240,
  kSicobHeader400, kSicobDetalhe400, kSicobTrailer400,
};

std::string DigitoCedenteSicob(const std::string& d) {
  const int r = RestoModulo11(d, false);
  return r <= 1 ? "0" : std::to_string(11 - r);
}

int PrefixoConvenioSicob(const std::string& convenio) { return InteiroDef(rtl::Copy(convenio, 1, 3), 0); }

std::string InscricaoSacado240Sicob(TRUViPessoa p) {
  return p == pFisica ? "1" : p == pJuridica ? "2" : p == pOutras ? "9" : "";
}

}  // namespace

TRUViCaixaEconomicaSICOB::TRUViCaixaEconomicaSICOB(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosCaixaSicob) {}

std::span<const TRegistroCnab> TRUViCaixaEconomicaSICOB::RegistrosCnab() const { return kRegistrosCaixaSicob; }

std::string TRUViCaixaEconomicaSICOB::GetLocalPagamento() {
  return "Preferencialmente nas Casas Lotéricas até o valor limite";
}

void TRUViCaixaEconomicaSICOB::EhObrigatorioAgenciaDV() {}

int TRUViCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                           const std::string&) {
  // Only the electronic portfolio's barcode holds 15 digits (its free field has no issuer code).
  return carteira == "SR" && PrefixoConvenioSicob(Cedente().Convenio) == 870 && Cedente().TipoCarteira == tctEletronica
             ? 15
             : 10;
}

std::string TRUViCaixaEconomicaSICOB::FormatarNossoNumero(TRUViTitulo& titulo) {
  const std::string n = rtl::OnlyNumber(titulo.NossoNumero());
  const std::string carteira = titulo.Carteira();
  std::string prefixo;
  int largura = 10;
  if (carteira == "SR" && PrefixoConvenioSicob(Cedente().Convenio) == 870 && Cedente().TipoCarteira == tctEletronica) {
    prefixo = "8";
    largura = 14;
  } else if (carteira == "SR") {
    prefixo = "82";
    largura = 8;
  } else if (carteira != "CS") {
    prefixo = "9";
    largura = 9;
  }
  const std::string significativo = SemZerosEsquerda(n);
  if (static_cast<int>(significativo.size()) > largura)
    throw ERUViBoleto("Nosso número " + n + " da " + fpNome + " não cabe nos " + std::to_string(largura) +
                      " dígitos da carteira " + carteira);
  return prefixo + ZerosEsquerda(significativo, largura);
}

std::string TRUViCaixaEconomicaSICOB::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const int r = RestoModulo11(rtl::OnlyNumber(FormatarNossoNumero(titulo)), true);
  return r == 10 ? "0" : std::to_string(r);
}

std::string TRUViCaixaEconomicaSICOB::CalcularDVCedente(TRUViTitulo&, bool comAgencia) {
  const std::string codigo = rtl::OnlyNumber(Cedente().CodigoCedente);
  return DigitoCedenteSicob(comAgencia ? rtl::RightStr(rtl::OnlyNumber(Cedente().Agencia()), 4) + rtl::RightStr(codigo, 11)
                                  : rtl::RightStr(codigo, 8));
}

std::string TRUViCaixaEconomicaSICOB::CalcularDVAgenciaConta(bool conta8) {
  return DigitoCedenteSicob(rtl::OnlyNumber(Cedente().Agencia()) +
                       ZerosEsquerda(rtl::RightStr(rtl::OnlyNumber(Cedente().CodigoCedente), 8), conta8 ? 8 : 12));
}

int TRUViCaixaEconomicaSICOB::DefineCodigoCarteira(const std::string& carteira) {
  return carteira == "CR" ? 12 : carteira == "SR" ? 14 : carteira == "DE" ? 41 : 11;
}

std::string TRUViCaixaEconomicaSICOB::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const std::string n = FormatarNossoNumero(titulo);
  const std::string codigo = ZerosEsquerda(rtl::RightStr(Cedente().CodigoCedente, 11), 11);
  const std::string agencia = rtl::RightStr(Cedente().Agencia(), 4);
  if (n.size() > 11) return rtl::RightStr(codigo, 5) + agencia + "87" + rtl::RightStr(n, 14);
  return n + agencia + codigo;
}

std::string TRUViCaixaEconomicaSICOB::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return FormatarNossoNumero(titulo) + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViCaixaEconomicaSICOB::MontarCampoCodigoCedente(TRUViTitulo& titulo) {
  const std::string& codigo = Cedente().CodigoCedente;
  const int n = static_cast<int>(codigo.size());
  return rtl::RightStr(Cedente().Agencia(), 4) + "." + (n > 8 ? rtl::Copy(codigo, std::max(1, n - 10), std::min(3, n - 8)) : "") +
         "." + rtl::RightStr(codigo, 8) + "-" + CalcularDVCedente(titulo, true);
}

std::string TRUViCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  switch (tipo) {
    case toRetornoAlteracaoOutrosDadosRejeitada:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: {
      if (const TMotivo* m = ProcurarMotivo(kMotivosRejeicaoCaixaSicob, codMotivo)) return std::string(m->Texto);
      if (std::find(std::begin(kCodigosRejeicaoCaixaSicob), std::end(kCodigosRejeicaoCaixaSicob), codMotivo) ==
          std::end(kCodigosRejeicaoCaixaSicob))
        return "";
      const std::string texto = TextoMotivo(kMotivosRejeicaoFebraban, codMotivo);
      return texto.empty() ? "" : rtl::IntToStrZero(codMotivo, 2) + "-" + texto + (texto.back() == '.' ? "" : ".");
    }
    case toRetornoBaixado:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
      return TextoMotivo(kCanaisCaixaSicob, codMotivo);
    case toRetornoDebitoTarifas:
      return TextoMotivo(kTarifasCaixaSicob, codMotivo);
    default:
      return "";
  }
}

// --- CNAB 240 ---------------------------------------------------------------------------------

std::string TRUViCaixaEconomicaSICOB::GerarRegistroHeader240(int numeroRemessa) {
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  // The issuer's digits are the same for every title: the first one reaches it.
  TRUViTitulo& primeiro = Boleto().ListadeBoletos()[0];
  const std::string inscricao = DefineTipoInscricaoCedente();
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string conta = rtl::RightStr(c.CodigoCedente, 8);
  const std::string dvCedente = CalcularDVCedente(primeiro, true);
  const std::string dvConta = CalcularDVCedente(primeiro, false);
  const std::string dvAgenciaConta = CalcularDVAgenciaConta(true);
  const std::string agenciaDigito = c.AgenciaDigito.empty() ? "0" : rtl::Copy(c.AgenciaDigito, 1, 1);
  const std::string remessa = std::to_string(numeroRemessa);
  return MontarRegistro(kRegistrosCaixaSicob[kSicobHeaderArquivo240],
                        {"104", "0000", "0", "", inscricao, Documento(c.CNPJCPF()), rtl::RightStr(agencia, 4),
                         c.CodigoCedente, dvCedente, "", agencia, agenciaDigito, conta, dvConta, dvAgenciaConta,
                         c.NomeCedente, "CAIXA ECONOMICA FEDERAL", "1", DataCnab(agora, "ddmmyyyy"),
                         rtl::FormatDateTime("hhnnss", agora), remessa, "030", "00000", "",
                         Boleto().Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", ""}) +
         "\r\n" +
         MontarRegistro(kRegistrosCaixaSicob[kSicobHeaderLote240],
                        {"104", "0001", "1", "R", "01", "00", "020", "", inscricao, Documento(c.CNPJCPF()),
                         rtl::RightStr(agencia, 4), c.CodigoCedente, dvCedente, "", agencia, agenciaDigito, conta,
                         dvConta, dvAgenciaConta, c.NomeCedente, "", remessa, DataCnab(agora, "ddmmyyyy"), "0", ""});
}

std::string TRUViCaixaEconomicaSICOB::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  if (c.ResponEmissao == tbBancoPreEmite)
    throw ERUViBoleto("Remessa CNAB 240 da " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                      ": a emissão pré-impressa pelo banco não tem código no segmento P");
  const std::string nossoNumero = FormatarNossoNumero(titulo) + CalcularDigitoVerificador(titulo);
  if (nossoNumero.size() > 11)
    throw ERUViBoleto("Remessa CNAB 240 da " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                      ": o nosso número e seu dígito não cabem nas 11 posições do segmento P");
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const int i = IndiceTitulo(titulo);
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const std::string emissao = c.ResponEmissao == tbBancoEmite        ? "11"
                              : c.ResponEmissao == tbBancoReemite    ? "41"
                              : c.ResponEmissao == tbBancoNaoReemite ? "52"
                                                                     : "22";
  const bool mora = titulo.ValorMoraJuros > 0;
  const rtl::TDateTime dataMora = titulo.DataMoraJuros > 0 ? titulo.DataMoraJuros : rtl::IncDay(vencimento, 1);
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const bool protesto = titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(vencimento);
  const bool baixa = titulo.DataBaixa != 0 && rtl::DateOf(titulo.DataBaixa) > rtl::DateOf(vencimento);
  const bool multa = titulo.PercentualMulta > 0;
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string agenciaDigito = c.AgenciaDigito.empty() ? "0" : rtl::Copy(c.AgenciaDigito, 1, 1);
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  return MontarRegistro(
             kRegistrosCaixaSicob[kSicobP240],
             {"104", "0001", "3", std::to_string(3 * i + 1), "P", "", movimento, agencia, agenciaDigito,
              rtl::RightStr(c.CodigoCedente, 8), CalcularDVCedente(titulo, false), CalcularDVAgenciaConta(false), "",
              nossoNumero, "1", "1", "2", emissao, titulo.NumeroDocumento, "", DataCnab(vencimento, "ddmmyyyy"),
              Centavos(titulo.ValorDocumento()), "00000", "0", CodigoEspecie240(titulo.EspecieDoc),
              titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"), mora ? "1" : "0",
              mora ? DataCnab(dataMora, "ddmmyyyy") : "0", Centavos(titulo.ValorMoraJuros), desconto ? "1" : "0",
              desconto && titulo.DataDesconto > 0 ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0",
              Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
              rtl::Trim(titulo.SeuNumero).empty() ? titulo.NumeroDocumento : titulo.SeuNumero, protesto ? "1" : "3",
              protesto ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto") : "0",
              baixa ? "1" : "2",
              baixa ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataBaixa), 3, "DataBaixa") : "0", "09", ""}) +
         "\r\n" +
         MontarRegistro(kRegistrosCaixaSicob[kSicobQ240],
                        {"104", "0001", "3", std::to_string(3 * i + 2), "Q", "", movimento, InscricaoSacado240Sicob(s.Pessoa),
                         Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Complemento,
                         s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, InscricaoSacado240Sicob(s.Pessoa),
                         Documento(a.CNPJCPF), a.NomeAvalista, ""}) +
         "\r\n" +
         MontarRegistro(kRegistrosCaixaSicob[kSicobR240],
                        {"104", "0001", "3", std::to_string(3 * i + 3), "R", "", movimento, "", multa ? "2" : "0",
                         multa ? DataCnab(dataMora, "ddmmyyyy") : "0", Centavos(titulo.PercentualMulta), ""});
}

std::string TRUViCaixaEconomicaSICOB::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  const int e = remessa.Count();
  return MontarRegistro(kRegistrosCaixaSicob[kSicobTrailerLote240],
                        {"104", "0001", "5", "", std::to_string(3 * e - 1), "0", "0", "", "0", "0", ""}) +
         "\r\n" +
         MontarRegistro(kRegistrosCaixaSicob[kSicobTrailerArquivo240],
                        {"104", "9999", "9", "", "1", std::to_string(3 * (e - 1) + 4), ""});
}

std::string TRUViCaixaEconomicaSICOB::CodigoEspecie240(const std::string& especie) {
  const TEspecieBanco* e = ProcurarEspecie(kEspecies240CaixaSicob, especie);
  return e ? std::string(e->Codigo) : "99";
}

// --- CNAB 400 ---------------------------------------------------------------------------------

void TRUViCaixaEconomicaSICOB::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  TRUViTitulo& primeiro = Boleto().ListadeBoletos()[0];
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosCaixaSicob[kSicobHeader400],
      {"01REMESSA01", "COBRANCA", rtl::OnlyNumber(MontarCampoCodigoCedente(primeiro)), "", Cedente().NomeCedente, "104",
       "C ECON FEDERAL", DataCnab(Agora(), "ddmmyy"), "", std::to_string(numeroRemessa), "000001"})));
}

void TRUViCaixaEconomicaSICOB::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const bool protesto = titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(vencimento);
  if (!protesto) titulo.Instrucao1 = "07";
  const int carteira = DefineCodigoCarteira(titulo.Carteira());
  std::string nossoNumero = "0000000000";
  std::string digito;
  if (carteira != 11 && (carteira != 12 || c.ResponEmissao == tbCliEmite)) {
    const std::string n = FormatarNossoNumero(titulo);
    if (n.size() > 10)
      throw ERUViBoleto("Remessa CNAB 400 da " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                        ": o nosso número de 15 dígitos não cabe nas 10 posições do registro");
    nossoNumero = n;
    digito = CalcularDigitoVerificador(titulo);
  }
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const TEspecieBanco* especie = ProcurarEspecie(kEspecies400CaixaSicob, titulo.EspecieDoc);
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const std::string dataDesconto = !desconto                                       ? "0"
                                   : titulo.DataDesconto > rtl::EncodeDate(2000, 1, 1) ? DataCnab(titulo.DataDesconto, "ddmmyy")
                                                                                   : "777777";
  const std::string mensagem = titulo.Mensagem.Count() > 0 ? titulo.Mensagem[0] : "";
  // The fine in cents: in whole currency units it would drop them.
  const rtl::Currency multa = rtl::Currency(titulo.ValorDocumento().ToDouble() * titulo.PercentualMulta / 100.0);
  const std::string registro = MontarRegistro(
      kRegistrosCaixaSicob[kSicobDetalhe400],
      {rtl::Trim(c.Convenio).size() > 6 ? "7" : "1", c.TipoInscricao == pFisica ? "01" : "02", Documento(c.CNPJCPF()),
       rtl::OnlyNumber(MontarCampoCodigoCedente(titulo)), "", "00", titulo.SeuNumero, nossoNumero, digito, "", mensagem,
       std::to_string(carteira), movimento, titulo.NumeroDocumento, DataCnab(vencimento, "ddmmyy"),
       Centavos(titulo.ValorDocumento()), "104", "00000", especie ? especie->Codigo : "00",
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"), ZerosEsquerda(titulo.Instrucao1, 2),
       ZerosEsquerda(titulo.Instrucao2, 2), Centavos(titulo.ValorMoraJuros), dataDesconto,
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       s.Pessoa == pFisica ? "01" : "02", Documento(s.CNPJCPF), s.NomeSacado,
       rtl::Trim(s.Logradouro) + ", " + rtl::Trim(s.Numero) + " " + rtl::Trim(s.Complemento), s.Bairro,
       rtl::OnlyNumber(s.CEP), rtl::Trim(s.Cidade), s.UF,
       titulo.ValorMoraJuros > 0 && titulo.DataMoraJuros > 0 ? DataCnab(titulo.DataMoraJuros, "ddmmyy") : "0",
       Centavos(multa), s.NomeSacado, "00",
       protesto ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto") : "0", "1",
       std::to_string(remessa.Count() + 1)});
  remessa.Add(rtl::UpperCase(registro));
}

// --- Returns ----------------------------------------------------------------------------------

void TRUViCaixaEconomicaSICOB::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Coluna(header, 143, 143) != "2") RetornoDeOutroBanco();
  const std::string agencia = TextoTrim(header, 53, 57);
  const std::string conta = TextoTrim(header, 63, 70);
  const std::string digito = Texto(header, 72, 72);
  const std::string nome = TextoTrim(header, 73, 102);
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string_view lote = retorno[1];
  if (Inteiro(lote, 200, 207) != 0) boleto.DataCreditoLanc = Data(retorno, lote, 200, 202, 204, 4);
  TRUViCedente& cedente = Cedente();
  cedente.TipoInscricao = Coluna(lote, 18, 18) == "1" ? pFisica : pJuridica;
  const std::string documento = cedente.TipoInscricao == pJuridica ? rtl::RightStr(TextoTrim(lote, 19, 33), 14)
                                                                   : rtl::RightStr(TextoTrim(lote, 23, 33), 11);
  ValidarDadosRetorno(agencia, conta, false, documento);
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = nome;
    DocumentoCedenteRetorno(documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = digito;
  }

  boleto.ListadeBoletos().Clear();
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "T") {
      TRUViTitulo& t = boleto.CriarTituloNaLista();
      titulo = &t;
      fpTamanhoMaximoNossoNum = CalcularTamMaximoNossoNumero(t.Carteira(), "", cedente.Convenio);
      // The document number and the issuer's reference where segment P sent them.
      t.NumeroDocumento = Texto(linha, 59, 69);
      t.SeuNumero = Texto(linha, 106, 130);
      t.SetNossoNumero(Texto(linha, 47, 56));
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
      const std::string motivo = Texto(linha, 214, 215);
      if (rtl::Trim(motivo) != "00") {
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(Inteiro(linha, 214, 215))));
      }
      t.SetVencimento(Data(retorno, linha, 74, 76, 78, 4));
      t.SetValorDocumento(Valor(linha, 82, 96));
      t.ValorDespesaCobranca = Valor(linha, 199, 213);
    } else if (segmento == "U" && titulo) {
      if (Inteiro(linha, 138, 145) != 0) titulo->DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
      if (Inteiro(linha, 146, 153) != 0) titulo->DataCredito = Data(retorno, linha, 146, 148, 150, 4);
      titulo->ValorMoraJuros = Valor(linha, 18, 32).ToDouble();
      titulo->ValorDesconto = Valor(linha, 33, 47);
      titulo->ValorAbatimento = Valor(linha, 48, 62);
      titulo->ValorIOF = Valor(linha, 63, 77);
      titulo->ValorRecebido = Valor(linha, 78, 92);
      titulo->ValorOutrasDespesas = Valor(linha, 108, 122);
      titulo->ValorOutrosCreditos = Valor(linha, 123, 137);
    }
  }
}

void TRUViCaixaEconomicaSICOB::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string agencia = TextoTrim(header, 27, 30);
  const std::string agenciaDigito = Texto(header, 31, 31);
  const std::string conta = TextoTrim(header, 32, 39);
  const std::string contaDigito = Texto(header, 40, 40);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 101, 107));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  ValidarDadosRetorno(agencia, conta, false, "");
  TRUViCedente& cedente = Cedente();
  cedente.NomeCedente = nome;
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = agenciaDigito;
  cedente.SetConta(conta);
  cedente.ContaDigito = contaDigito;
  cedente.CodigoCedente = Texto(header, 150, 156);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view tipo = Coluna(linha, 1, 1);
    if (tipo != "7" && tipo != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SetCarteira(Texto(linha, 107, 108));
    const int tam = CalcularTamMaximoNossoNumero(t.Carteira(), "", cedente.Convenio);
    fpTamanhoMaximoNossoNum = tam;
    // Columns 38-62: the own number begins at 63.
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int codigo = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
    if (codigo >= 2 && codigo <= 10) AdicionarMotivoRetorno(*this, t, Coluna(linha, 87, 88));
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.SetNossoNumero(tam == 15 ? Texto(linha, 63, 73) : Texto(linha, 63, 72));
    t.ValorDespesaCobranca = Valor(linha, 182, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    if (Inteiro(linha, 176, 181) != 0) t.DataCredito = Data(retorno, linha, 294, 296, 298, 2);
  }
  fpTamanhoMaximoNossoNum = 10;
}

}  // namespace boleto
