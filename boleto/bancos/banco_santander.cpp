#include "boleto/bancos/banco_santander.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences: the codes the two layouts read differently, then the common ones.
constexpr TOcorrenciaBanco kOcorrencias240[] = {
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liq. Após Baixa/Liq.Tít. não Registrado"),
    Ocorrencia(24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório/Manutenção em Carteira"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"),
    Ocorrencia(35, toRetornoTituloDDAReconhecidoPagador, "35-Título DDA Reconhecido Pelo Sacado"),
    Ocorrencia(36, toRetornoTituloDDANaoReconhecidoPagador, "36-Título DDA Não Reconhecido Pelo Sacado"),
    Ocorrencia(37, toRetornoTituloDDARecusadoCIP, "37-Título DDA Recusado Pela CIP"),
    Ocorrencia(91, toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual),
    Ocorrencia(92, toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual),
};

constexpr TOcorrenciaBanco kOcorrencias400[] = {
    Ocorrencia(17, toRetornoLiquidadoEmCartorio, "17-Liquidado em Cartório"),
    Ocorrencia(24, toRetornoCustasCartorio, "24-Custas de Cartório"),
    Ocorrencia(25, toRetornoRecebimentoInstrucaoProtestar, "25-Protestar Título"),
    Ocorrencia(26, toRetornoRecebimentoInstrucaoSustarProtesto, "26-Sustar Protesto"),
    Ocorrencia(51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido Pelo Sacado"),
    Ocorrencia(52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido Pelo Sacado"),
    Ocorrencia(53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado Pela CIP"),
    Ocorrencia(62, toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual),
    Ocorrencia(63, toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual),
};

constexpr TOcorrenciaBanco kOcorrenciasComuns[] = {
    Ocorrencia(1, toRetornoTituloNaoExiste, "01-Título Não Existe"),
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Tít.Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Tít.Rejeitada"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-Transf. de Carteira/Entrada"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-Transf. de Carteira/Baixa"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação"),
    Ocorrencia(7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"),
    Ocorrencia(8, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09-Baixa Automática"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Tít.Baix.Conf.Instrução"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Em Ser"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Prorrogação de Vencimento"),
    Ocorrencia(15, toRetornoProtestado, "15-Confirmação de Protesto"),
    Ocorrencia(16, toRetornoTituloJaBaixado, "16-Tít.Já Baixado/Liquidado"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Recebimento da Instrução Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Recebimento da Instrução Não Protestar"),
    Ocorrencia(21, toRetornoEncaminhadoACartorio, "21-Tít. Enviado a Cartório"),
    Ocorrencia(22, toRetornoRetiradoDeCartorio, "22-Tít. Retirado de Cartório"),
    Ocorrencia(23, toRetornoEntradaEmCartorio, "23-Remessa a Cartório"),
    Ocorrencia(27, toRetornoAlteracaoUsoCedente, "27-Confirmação alt.de outros dados"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de tarifas e custas"),
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrência do sacado"),
    Ocorrencia(30, toRetornoAlteracaoDadosRejeitados, "30-Alteração de dados rejeitada"),
    Ocorrencia(32, toRetornoIOFInvalido, "32-Código IOF Inválido"),
    Ocorrencia(38, toRetornoRecebimentoInstrucaoNaoProtestar, "38-Recebimento da Instrução Não Protestar"),
    Ocorrencia(61, toRetornoConfirmacaoAlteracaoValorNominal),
};

constexpr TTabelaOcorrencias kOcorrencias{
    .Cnab240 = kOcorrencias240,
    .Cnab400 = kOcorrencias400,
    .Comum = kOcorrenciasComuns,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// Movement codes: the discount and other-data codes are CNAB 240's only; CNAB 400 writes
// those instructions as "01".
constexpr TOcorrenciaBanco kMovimentos240[] = {
    SoEscrita(10, toRemessaConcederDesconto),
    SoEscrita(11, toRemessaCancelarDesconto),
    SoEscrita(31, toRemessaAlterarOutrosDados),
};

constexpr TOcorrenciaBanco kMovimentosComuns[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarControleParticipante),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    SoLeitura(10, toRemessaConcederDesconto),
    SoLeitura(11, toRemessaCancelarDesconto),
    Ocorrencia(18, toRemessaCancelarInstrucaoProtesto),
    SoLeitura(31, toRemessaAlterarOutrosDados),
    Ocorrencia(47, toRemessaAlteracaoValorNominal),
    Ocorrencia(48, toRemessaAlterarValorMinimo),
    Ocorrencia(49, toRemessaAlterarValorMaximo),
    Ocorrencia(98, toRemessaNaoProtestar),
};

constexpr TTabelaOcorrencias kMovimentosRemessa{
    .Cnab240 = kMovimentos240,
    .Comum = kMovimentosComuns,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDados{
    .Nome = "BANCO SANTANDER",
    .Numero = 33,
    .Digito = 7,
    .TamanhoMaximoNossoNum = 12,
    .TamanhoConta = 11,
    .TamanhoCarteira = 3,
    .LayoutVersaoArquivo = 40,
    .LayoutVersaoLote = 30,
    .CodigosMoraAceitos = "123456",
    .DensidadeGravacao = "0",
    .ModuloMultiplicadorFinal = 9,
    .Ocorrencias = &kOcorrencias,
    .MovimentosLidos = &kMovimentosRemessa,
    .MovimentosEscritos = &kMovimentosRemessa,
};

struct TEspecie {
  std::string_view sigla, cnab240, cnab400;  // empty: not in that layout's table
};
constexpr TEspecie kEspecies[] = {
    {"DM", "02", "01"},  {"DS", "04", "06"},  {"NP", "12", "02"}, {"NR", "13", ""},
    {"RC", "17", "05"},  {"AP", "20", ""},    {"BCC", "31", "19"}, {"BDP", "32", "08"},
    {"BDA", "33", ""},   {"CH", "97", ""},    {"ND", "98", ""},   {"NS", "", "03"},
    {"LC", "", "07"},
};
// CNAB 240 especie codes accepted as they are.
constexpr std::string_view kCodigosEspecie240[] = {"02", "04", "12", "13", "17", "20", "97", "98"};

constexpr TMotivo kEspeciesRetorno400[] = {
    {1, "DM"}, {2, "NP"}, {3, "NS"}, {5, "RC"}, {6, "DS"}, {7, "LS"}, {8, "BDP"}, {19, "BCC"},
};

// Rejection motives of the CNAB 240 return ("Santander - Layout CNAB 240", note C047).
constexpr TMotivo kRejeicao240[] = {
    {1, "Codigo do banco invalido"},
    {2, "Codigo do registro detalhe invalido"},
    {3, "Codigo do segmento invalido"},
    {4, "Codigo do movimento nao permitido para a carteira"},
    {5, "Codigo do movimento invalido"},
    {6, "Tipo/Numero de inscricao do beneficiario invalidos"},
    {7, "Agencia/Conta/DV invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {11, "Forma de cadastramento do titulo invalida"},
    {12, "Tipo de documento invalido"},
    {13, "Identificacao da emissao do boleto invalida"},
    {14, "Identificacao da distribuicao do boleto invalida"},
    {15, "Caracteristicas da cobranca incompativeis"},
    {16, "Data de vencimento invalida"},
    {17, "Data de vencimento anterior a data de emissao"},
    {18, "Vencimento fora do prazo de operacao"},
    {19, "Titulo a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie do titulo nao permitida para a carteira"},
    {23, "Aceite invalido"},
    {24, "Data da emissao invalida"},
    {25, "Data da emissao posterior a data de entrada"},
    {26, "Codigo de juros de mora invalido"},
    {27, "Valor/Taxa de juros de mora invalido"},
    {28, "Codigo do desconto invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {30, "Desconto a conceder nao confere"},
    {31, "Concessao de desconto - ja existe desconto anterior"},
    {32, "Valor do IOF invalido"},
    {33, "Valor do abatimento invalido"},
    {34, "Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "Valor a conceder nao confere"},
    {36, "Concessao de abatimento - ja existe abatimento anterior"},
    {37, "Codigo para protesto invalido"},
    {38, "Prazo para protesto invalido"},
    {39, "Pedido de protesto nao permitido para o titulo"},
    {40, "Titulo com ordem de protesto emitida"},
    {41, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "Codigo para baixa/devolucao invalido"},
    {43, "Prazo para baixa/devolucao invalido"},
    {44, "Codigo da moeda invalido"},
    {45, "Nome do pagador nao informado"},
    {46, "Tipo/numero de inscricao do pagador invalidos"},
    {47, "Endereco do pagador nao informado"},
    {48, "CEP invalido"},
    {49, "CEP sem praca de cobranca"},
    {50, "CEP referente a um banco correspondente"},
    {51, "CEP incompativel com a unidade da federacao"},
    {52, "Unidade da federacao invalida"},
    {53, "Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "Sacador/Avalista nao informado"},
    {55, "Nosso numero no banco correspondente nao informado"},
    {56, "Codigo do banco correspondente nao informado"},
    {57, "Codigo da multa invalido"},
    {58, "Data da multa invalida"},
    {59, "Valor/Percentual da multa invalido"},
    {60, "Movimento para titulo nao cadastrado"},
    {61, "Alteracao da agencia cobradora/dv invalida"},
    {62, "Tipo de impressao invalido"},
    {63, "Entrada para titulo ja cadastrado"},
    {64, "Numero da linha invalido"},
    {65, "Codigo do banco para debito invalido"},
    {72, "Entrada de título Sem Registro"},
    {90, "Identificador/Quantidade de Parcelas de carnê invalido"},
    {92, "Data de Desconto Inválida"},
};

constexpr TMotivo kLiquidacao240[] = {
    {1, "01-Por saldo"},
    {2, "02-Por conta"},
    {3, "03-No próprio banco"},
    {4, "04-Compensação eletrônica"},
    {5, "05-Compensação convencional"},
    {6, "06-Arquivo magnético"},
    {7, "07-Após feriado local"},
    {8, "08-Em cartório"},
    {9, "09-Pagamento Parcial"},
};

// Motives of the CNAB 400 return ("Santander - Layout CNAB 400", table of motives of the
// detail record, positions 137-139).
constexpr TMotivo kMotivos400[] = {
    {1, "001-NOSSO NUMERO NAO NUMERICO"},
    {2, "002-VALOR DO ABATIMENTO NAO NUMERICO"},
    {3, "003-DATA VENCIMENTO NAO NUMERICA"},
    {4, "004-CONTA COBRANCA NAO NUMERICA"},
    {5, "005-CODIGO DA CARTEIRA NAO NUMERICO"},
    {6, "006-CODIGO DA CARTEIRA INVALIDO"},
    {7, "007-ESPECIE DO DOCUMENTO INVALIDA"},
    {8, "008-UNIDADE DE VALOR NAO NUMERICA"},
    {9, "009-UNIDADE DE VALOR INVALIDA"},
    {10, "010-CODIGO PRIMEIRA INSTRUCAO NAO NUMERICA"},
    {11, "011-CODIGO SEGUNDA INSTRUCAO NAO NUMERICA"},
    {12, "012-VALOR DO TITULO EM OUTRA UNIDADE"},
    {13, "013-VALOR DO TITULO NAO NUMERICO"},
    {14, "014-VALOR DE MORA NAO NUMERICO"},
    {15, "015-DATA EMISSAO NÃO NUMERICA"},
    {16, "016-DATA DE VENCIMENTO INVALIDA"},
    {17, "017-CODIGO DA AGENCIA COBRADORA NAO NUMERICA"},
    {18, "018-VALOR DO IOC NAO NUMERICO"},
    {19, "019-NUMERO DO CEP NAO NUMERICO"},
    {20, "020-TIPO INSCRICAO NAO NUMERICO"},
    {21, "021-NUMERO DO CGC OU CPF NAO NUMERICO"},
    {22, "022-CODIGO OCORRENCIA INVALIDO"},
    {24, "024-TOTAL PARCELA NAO NUMERICO"},
    {25, "025-VALOR DESCONTO NAO NUMERICO"},
    {26, "026-CODIGO BANCO COBRADOR INVALIDO"},
    {27, "027-NUMERO PARCELAS CARNE NAO NUMERICO"},
    {28, "028-NUMERO PARCELAS CARNE ZERADO"},
    {29, "029-VALOR DE MORA INVALIDO"},
    {30, "030-DT VENC MENOR DE 15 DIAS DA DT PROCES"},
    {39, "039-PERFIL NAO ACEITA TITULO EM BCO CORRESP"},
    {41, "041-AGENCIA COBRADORA NAO ENCONTRADA"},
    {42, "042-CONTA COBRANCA INVALIDA"},
    {43, "043-NAO BAIXAR, COMPL. INFORMADO INVALIDO"},
    {44, "044-NAO PROTESTAR, COMPL. INFORMADO INVALIDO"},
    {45, "045-QTD DE DIAS DE BAIXA NAO PREENCHIDO"},
    {46, "046-QTD DE DIAS PROTESTO NAO PREENCHIDO"},
    {47, "047-TOT PARC. INF. NAO BATE C/ QTD PARC GER"},
    {48, "048-CARNE COM PARCELAS COM ERRO"},
    {49, "049-SEU NUMERO NAO CONFERE COM O CARNE"},
    {51, "051-TITULO NAO ENCONTRADO"},
    {52, "052-OCOR.  NAO ACATADA, TITULO  LIQUIDADO"},
    {53, "053-OCOR. NAO ACATADA, TITULO BAIXADO"},
    {54, "054-TITULO COM ORDEM DE PROTESTO JA EMITIDA"},
    {55, "055-OCOR. NAO ACATADA, TITULO JA PROTESTADO"},
    {56, "056-OCOR. NAO ACATADA, TIT. NAO VENCIDO"},
    {57, "057-CEP DO SACADO INCORRETO"},
    {58, "058-CGC/CPF INCORRETO"},
    {59, "059-INSTRUCAO ACEITA SO P/ COBRANCA SIMPLES"},
    {60, "060-ESPECIE DOCUMENTO NAO PROTESTAVEL"},
    {61, "061-CEDENTE SEM CARTA DE PROTESTO"},
    {62, "062-SACADO NAO PROTESTAVEL"},
    {63, "063-CEP NAO ENCONTRADO NA TABELA DE PRACAS"},
    {64, "064-TIPO DE COBRANCA NAO PERMITE PROTESTO"},
    {65, "065-PEDIDO SUSTACAO JA SOLICITADO"},
    {66, "066-SUSTACAO PROTESTO FORA DE PRAZO"},
    {67, "067-CLIENTE NAO TRANSMITE REG. DE OCORRENCIA"},
    {68, "068-TIPO DE VENCIMENTO INVALIDO"},
    {69, "069-PRODUTO DIFERENTE DE COBRANCA SIMPLES"},
    {70, "070-DATA PRORROGACAO MENOR QUE DATA VENCTO"},
    {71, "071-DATA ANTECIPACAO MAIOR QUE DATA VENCTO"},
    {72, "072-DATA DOCUMENTO SUPERIOR A DATA INSTRUCAO"},
    {73, "073-ABATIMENTO MAIOR/IGUAL AO VALOR TITULO"},
    {74, "074-PRIM. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {75, "075-SEG. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {76, "076-TERC. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {77, "077-DESC. POR ANTEC. MAIOR/IGUAL VLR TITULO"},
    {78, "078-NAO EXISTE ABATIMENTO P/ CANCELAR"},
    {79, "079-NAO EXISTE PRIM. DESCONTO P/ CANCELAR"},
    {80, "080-NAO EXISTE SEG. DESCONTO P/ CANCELAR"},
    {81, "081-NAO EXISTE TERC. DESCONTO P/ CANCELAR"},
    {82, "082-NAO EXISTE DESC. POR ANTEC. P/ CANCELAR"},
    {84, "084-JA EXISTE SEGUNDO DESCONTO"},
    {85, "085-JA EXISTE TERCEIRO DESCONTO"},
    {86, "086-DATA SEGUNDO DESCONTO INVALIDA"},
    {87, "087-DATA TERCEIRO DESCONTO INVALIDA"},
    {89, "089-DATA MULTA MENOR/IGUAL QUE VENCIMENTO"},
    {90, "090-JA EXISTE DESCONTO POR DIA ANTECIPACAO"},
    {91, "091-JA EXISTE CONCESSAO DE DESCONTO"},
    {92, "092-NOSSO NUMERO JA CADASTRADO"},
    {93, "093-VALOR DO TITULO NAO INFORMADO"},
    {94, "094-VALOR TIT. EM OUTRA MOEDA NAO INFORMADO"},
    {95, "095-PERFIL NAO ACEITA VALOR TITULO ZERADO"},
    {96, "096-ESPECIE DOCTO NAO PERMITE PROTESTO"},
    {97, "097-ESPECIE DOCTO NAO PERMITE IOC ZERADO"},
    {98, "098-DATA EMISSAO INVALIDA"},
    {99, "099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO"},
    {100, "100-DATA EMISSAO MAIOR QUE A DATA VENCIMENTO"},
    {101, "101-NOME DO SACADO NÃO INFORMADO"},
    {102, "102-ENDERECO DO SACADO NAO INFORMADO"},
    {103, "103-MUNICIPIO DO SACADO NAO INFORMADO"},
    {104, "104-UNIDADE DA FEDERACAO NAO INFORMADA"},
    {105, "105-TIPO INSCRICAO NAO EXISTE"},
    {106, "106-CGC/CPF NAO INFORMADO"},
    {107, "107-UNIDADE DA FEDERACAO INCORRETA"},
    {108, "108-DIGITO CGC/CPF INCORRETO"},
    {109, "109-VALOR MORA TEM QUE SER ZERO (TIT = ZERO)"},
    {110, "110-DATA PRIMEIRO DESCONTO INVALIDA"},
    {111, "111-DATA DESCONTO NAO NUMERICA"},
    {112, "112-VALOR DESCONTO NAO INFORMADO"},
    {113, "113-VALOR DESCONTO INVALIDO"},
    {114, "114-VALOR ABATIMENTO NAO INFORMADO"},
    {115, "115-VALOR ABATIMENTO MAIOR VALOR TITULO"},
    {116, "116-DATA MULTA NAO NUMERICA"},
    {117, "117-VALOR DESCONTO MAIOR VALOR TITULO"},
    {118, "118-DATA MULTA NAO INFORMADA"},
    {119, "119-DATA MULTA MAIOR QUE DATA DE VENCIMENTO"},
    {120, "120-PERCENTUAL MULTA NAO NUMERICO"},
    {121, "121-PERCENTUAL MULTA NAO INFORMADO"},
    {122, "122-VALOR IOF MAIOR QUE VALOR TITULO"},
    {123, "123-CEP DO SACADO NAO NUMERICO"},
    {124, "124-CEP SACADO NAO ENCONTRADO"},
    {126, "126-CODIGO P. BAIXA / DEVOL. INVALIDO"},
    {127, "127-CODIGO P. BAIXA / DEVOL. NAO NUMERICO"},
    {128, "128-CODIGO PROTESTO INVALIDO"},
    {129, "129-ESPEC DE DOCUMENTO NAO NUMERICA"},
    {130, "130-FORMA DE CADASTRAMENTO NAO NUMERICA"},
    {131, "131-FORMA DE CADASTRAMENTO INVALIDA"},
    {132, "132-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 3"},
    {133, "133-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 4"},
    {134, "134-CODIGO DO MOV. REMESSA NAO NUMERICO"},
    {135, "135-CODIGO DO MOV. REMESSA INVALIDO"},
    {136, "136-CODIGO BCO NA COMPENSACAO NAO NUMERICO"},
    {138, "138-NUM. LOTE REMESSA(DETALHE) NAO NUMERICO"},
    {140, "140-COD. SEQUEC.DO REG. DETALHE INVALIDO"},
    {141, "141-NUM. SEQ. REG. DO LOTE NAO NUMERICO"},
    {142, "142-NUM.AG.CEDENTE/DIG.NAO NUMERICO"},
    {144, "144-TIPO DE DOCUMENTO NAO NUMERICO"},
    {145, "145-TIPO DE DOCUMENTO INVALIDO"},
    {146, "146-CODIGO P. PROTESTO NAO NUMERICO"},
    {147, "147-QTDE DE DIAS P. PROTESTO INVALIDO"},
    {148, "148-QTDE DE DIAS P. PROTESTO NAO NUMERICO"},
    {149, "149-CODIGO DE MORA INVALIDO"},
    {150, "150-CODIGO DE MORA NAO NUMERICO"},
    {151, "151-VL.MORA IGUAL A ZEROS P. COD.MORA 1"},
    {152, "152-VL. TAXA MORA IGUAL A ZEROS P.COD MORA 2"},
    {154, "154-VL. MORA NAO NUMERICO P. COD MORA 2"},
    {155, "155-VL. TAXA MORA INVALIDO P. COD.MORA 4"},
    {156, "156-QTDE DIAS P.BAIXA/DEVOL. NAO NUMERICO"},
    {157, "157-QTDE DIAS BAIXA/DEV. INVALIDO P. COD. 1"},
    {158, "158-QTDE DIAS BAIXA/DEV. INVALIDO P.COD. 2"},
    {160, "160-BAIRRO DO SACADO NAO INFORMADO"},
    {161, "161-TIPO INSC.CPF/CGC SACADOR/AVAL.NAO NUM."},
    {162, "162-INDICADOR DE CARNE NAO NUMERICO"},
    {163, "163-NUM. TOTAL DE PARC.CARNE NAO NUMERICO"},
    {164, "164-NUMERO DO PLANO NAO NUMERICO"},
    {165, "165-INDICADOR DE PARCELAS CARNE INVALIDO"},
    {166, "166-N.SEQ. PARCELA INV.P.INDIC. MAIOR 0"},
    {167, "167-N. SEQ.PARCELA INV.P.INDIC.DIF.ZEROS"},
    {168, "168-N.TOT.PARC.INV.P.INDIC. MAIOR ZEROS"},
    {169, "169-NUM.TOT.PARC.INV.P.INDIC.DIFER.ZEROS"},
    {170, "170-FORMA DE CADASTRAMENTO 2 INV.P.CART.5"},
    {199, "199-TIPO INSC.CGC/CPF SACADOR.AVAL.INVAL."},
    {200, "200-NUM.INSC.(CGC)SACADOR/AVAL.NAO NUMERICO"},
    {201, "201-ALT. DO CONTR. PARTICIPANTE INVALIDO"},
    {202, "202-ALT. DO SEU NUMERO INVALIDA"},
    {218, "218-BCO COMPENSACAO NAO NUMERICO (D3Q)"},
    {219, "219-BCO COMPENSACAO INVALIDO (D3Q)"},
    {220, "220-NUM. DO LOTE REMESSA NAO NUMERICO(D3Q)"},
    {221, "221-NUM. SEQ. REG. NO LOTE (D3Q)"},
    {222, "222-TIPO INSC.SACADO NAO NUMERICO (D3Q)"},
    {223, "223-TIPO INSC.SACADO INVALIDO (D3Q)"},
    {224, "224-NUM.INSC.SACADO NAO NUMERICO (D3Q)"},
    {225, "225-DIG.NUM.INSC.SACADO INCORRETO (D3Q)"},
    {226, "226-NOME DO SACADO NAO INFORMADO (D3Q)"},
    {228, "228-BAIRRO DO SACADO NAO INFORMADO (D3Q)"},
    {229, "229-CEP DO SACADO NAO NUMERICO (D3Q)"},
    {246, "246-COD.BCO COMPENSACAO NAO NUMERICO (D3R)"},
    {247, "247-COD. BANCO COMPENSACAO INVALIDO (D3R)"},
    {248, "248-NUM.SEQ.DO REG. NO LOTE NAO NUM. (D3R)"},
    {249, "249-COD.MOV.REMESSA NAO NUMERICO (D3R)"},
    {250, "250-COD.MOV.REMESSA INVALIDO (D3R)"},
    {251, "251-TIPO INSC.SACADO NAO NUMERICO (D3R)"},
    {252, "252-TIPO INSC.SACADO INVALIDO (D3R)"},
    {253, "253-NUM.INSC.SACADO NAO NUMERICO (D3R)"},
    {254, "254-COD.MSG.P.REC.SACADO INVALIDO(D3S)"},
    {258, "258-VL.MORA IGUAL A ZEROS P.COD.MORA = 1(D3P)"},
    {259, "259-VL.MORA NAO NUMERICO P.COD.MORA = 1(D3P)"},
    {260, "260-VL.OUTROS NAO NUMERICO P.COD.MORA = 1(D3P)"},
    {261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
};

}  // namespace

TRUViBancoSantander::TRUViBancoSantander(TRUViBanco& owner) : TRUViBancoClass(owner, kDados) {}

std::string TRUViBancoSantander::MontarCarteiraNossoNumero(TRUViTitulo& titulo) {
  const std::string& nossoNumero = titulo.NossoNumero();
  if (LayoutRemessa() == c240) return nossoNumero;
  return ZerosEsquerda(rtl::RightStr(nossoNumero, 7), 7);
}

std::string TRUViBancoSantander::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  switch (InteiroDef(titulo.Carteira(), 0)) {
    case 4: titulo.SetCarteira("102"); break;
    case 5: titulo.SetCarteira("101"); break;
    case 6: titulo.SetCarteira("201"); break;
    default: break;
  }
  const std::string sufixo = Boleto().Configuracoes.WebService.VersaoDF == "V1"
                                 ? ""
                                 : " " + CalcularDigitoVerificador(titulo);
  return ZerosEsquerda(titulo.NossoNumero(), 12) + sufixo;
}

std::string TRUViBancoSantander::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& cedente = Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.CodigoCedente;
}

// Barcode positions 20-44: "9", issuer code (7), own number and check digit (13), "0",
// modality (3).
std::string TRUViBancoSantander::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& cedente = Cedente();
  return "9" + ZerosEsquerda(rtl::Trim(cedente.CodigoCedente), 7) +
         ZerosEsquerda(rtl::OnlyNumber(MontarCampoNossoNumero(titulo)), 13) + "0" +
         ZerosEsquerda(rtl::Trim(cedente.Modalidade), 3);
}

int TRUViBancoSantander::DefinePosicaoNossoNumeroRetorno() { return LayoutRemessa() == c240 ? 41 : 63; }

std::string TRUViBancoSantander::DefineNossoNumeroRetorno(const std::string& linha) {
  fpTamanhoMaximoNossoNum = Boleto().LerNossoNumeroCompleto ? 13 : 12;
  return rtl::Copy(linha, DefinePosicaoNossoNumeroRetorno(), fpTamanhoMaximoNossoNum);
}

std::string TRUViBancoSantander::DefineEspecieDoc(TRUViTitulo& titulo) {
  const bool cnab240 = LayoutRemessa() == c240;
  const std::string sigla = rtl::Trim(titulo.EspecieDoc);
  for (const TEspecie& e : kEspecies) {
    if (e.sigla != sigla) continue;
    const std::string_view codigo = cnab240 ? e.cnab240 : e.cnab400;
    if (!codigo.empty()) return std::string(codigo);
  }
  if (!cnab240) return titulo.EspecieDoc;
  for (const std::string_view c : kCodigosEspecie240)
    if (c == titulo.EspecieDoc) return titulo.EspecieDoc;
  throw rtl::Exception("Espécie de documento informada incorretamente!");
}

std::string TRUViBancoSantander::DefineCaracTitulo(TRUViTitulo& titulo) {
  switch (titulo.CaracTitulo) {
    case tcSimples: case tcVendor: case tcDiretaEspecial: return "1";
    case tcCaucionada: return "3";
    case tcDescontada: return "4";
    case tcCaucionadaRapComReg: return "6";
    default: return "5";  // vinculada, direta, simples rápida com registro
  }
}

std::string TRUViBancoSantander::DefineTipoDiasProtesto(TRUViTitulo& titulo) {
  switch (titulo.TipoDiasProtesto) {
    case diCorridos: return "1";
    case diUteis: return "2";
    default: return "0";
  }
}

std::string TRUViBancoSantander::DefineTipoInscricaoSacado(TRUViTitulo& titulo) {
  switch (titulo.Sacado.Pessoa) {
    case pFisica: return "01";
    case pJuridica: return "02";
    case pOutras: return "99";
    default: return "00";
  }
}

std::string TRUViBancoSantander::DefineCodigoMovimentoRemessa(TRUViTitulo& titulo) {
  if (LayoutRemessa() == c240) {
    titulo.Instrucao1 = rtl::Trim(titulo.Instrucao1);
    titulo.Instrucao2 = rtl::Trim(titulo.Instrucao2);
    std::string dias = "00";
    if (titulo.DataProtesto != 0 && titulo.DiasDeProtesto > 0) {
      const std::string& i1 = titulo.Instrucao1;
      if (i1 != "0" && i1 != "1" && i1 != "2" && i1 != "3" && i1 != "9")
        titulo.Instrucao1 = DefineTipoDiasProtesto(titulo);
      dias = rtl::IntToStrZero(titulo.DiasDeProtesto, 2);
    } else {
      titulo.Instrucao1 = "0";
    }
    if (titulo.Instrucao2.empty())
      titulo.Instrucao2 = "2";
    else if (titulo.Instrucao2 != "1" && titulo.Instrucao2 != "2" && titulo.Instrucao2 != "3")
      throw rtl::Exception("Código de Baixa/Devolução informado incorretamente!");
    return titulo.Instrucao1 + dias + titulo.Instrucao2;
  }
  if (titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(titulo.Vencimento())) {
    const int64_t dias = rtl::Trunc(rtl::DateOf(titulo.DataProtesto)) - rtl::Trunc(rtl::DateOf(titulo.Vencimento()));
    if (rtl::Trim(titulo.Instrucao1) != "06" && rtl::Trim(titulo.Instrucao2) != "06") {
      if (rtl::Trim(titulo.Instrucao1).empty())
        titulo.Instrucao1 = "06";
      else
        titulo.Instrucao2 = "06";
    }
    return rtl::IntToStrZero(dias, 2);
  }
  return "00";
}

std::string TRUViBancoSantander::CodEspecieDocToTipo(const std::string& codigo) {
  const TMotivo* m = ProcurarMotivo(kEspeciesRetorno400, InteiroDef(codigo, 0));
  return m ? std::string(m->Texto) : "";
}

std::string TRUViBancoSantander::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  if (LayoutRemessa() != c240) {
    const TMotivo* m = ProcurarMotivo(kMotivos400, codMotivo);
    return m ? std::string(m->Texto) : MotivoNaoListado(codMotivo, 3);
  }
  const TMotivo* m;
  switch (tipo) {
    case toRetornoComandoRecusado:
    case toRetornoRegistroRecusado:
      m = ProcurarMotivo(kRejeicao240, codMotivo);
      break;
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro:
      m = ProcurarMotivo(kLiquidacao240, codMotivo);
      break;
    default:
      return MotivoNaoListado(codMotivo, 2);
  }
  return m ? std::string(m->Texto) : "";
}

}  // namespace boleto
