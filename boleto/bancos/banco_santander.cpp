#include "boleto/bancos/banco_santander.h"

#include <algorithm>
#include <vector>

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

constexpr TTabelaOcorrencias kOcorrenciasSantander{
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

constexpr TDadosBanco kDadosSantander{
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
    .Ocorrencias = &kOcorrenciasSantander,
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

TRUViBancoSantander::TRUViBancoSantander(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosSantander) {}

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

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

// File header, CNAB 240 — "Santander — Layout de arquivos CNAB 240, cobrança", versão 040.
constexpr TCampoCnab kHeaderArquivo240Santander[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 16, 'X', "Reservado (uso Banco)"},
    {17, 17, '9', "Tipo de inscrição da empresa"},
    {18, 32, '9', "Nº de inscrição da empresa"},
    {33, 47, 'B', "Código de transmissão"},
    {48, 72, 'X', "Reservado (uso Banco)"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do Banco"},
    {133, 142, 'X', "Reservado (uso Banco)"},
    {143, 143, '9', "Código remessa"},
    {144, 151, '9', "Data de geração do arquivo"},
    {152, 157, 'X', "Reservado (uso Banco)"},
    {158, 163, '9', "Nº sequencial do arquivo"},
    {164, 166, '9', "Nº da versão do layout do arquivo"},
    {167, 240, 'X', "Reservado (uso Banco)"},
};

// Batch header, CNAB 240 — same manual.
constexpr TCampoCnab kHeaderLote240Santander[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Numero do lote remessa"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, 'X', "Reservado (uso Banco)"},
    {14, 16, '9', "Nº da versão do layout do lote"},
    {17, 17, 'X', "Reservado (uso Banco)"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "Nº de inscrição da empresa"},
    {34, 53, 'X', "Reservado (uso Banco)"},
    {54, 68, 'B', "Código de transmissão"},
    {69, 73, 'X', "Reservado (uso Banco)"},
    {74, 103, 'X', "Nome do beneficiário"},
    {104, 143, 'X', "Mensagem 1"},
    {144, 183, 'X', "Mensagem 2"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data da gravação remessa/retorno"},
    {200, 240, 'X', "Reservado (uso Banco)"},
};

// Segment P, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoP240Santander[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Numero do lote remessa"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Nº sequencial do registro de lote"},
    {14, 14, 'X', "Cód. segmento do registro detalhe"},
    {15, 15, 'X', "Reservado (uso Banco)"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 21, '9', "Agência do destinatária FIDC"},
    {22, 22, '9', "Dígito da Ag do destinatária FIDC"},
    {23, 31, '9', "Número da conta corrente"},
    {32, 32, '9', "Dígito verificador da conta"},
    {33, 41, '9', "Conta cobrança destinatária FIDC"},
    {42, 42, '9', "Dígito da conta cobrança destinatária FIDC"},
    {43, 44, 'X', "Reservado (uso Banco)"},
    {45, 57, '9', "Identificação do título no Banco"},
    {58, 58, '9', "Tipo de cobrança"},
    {59, 59, '9', "Forma de cadastramento"},
    {60, 60, '9', "Tipo de documento"},
    {61, 61, 'X', "Reservado (uso Banco)"},
    {62, 62, 'X', "Reservado (uso Banco)"},
    {63, 77, 'X', "Nº do documento"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 104, '9', "Agência encarregada da cobrança FIDC"},
    {105, 105, '9', "Dígito da agência do beneficiário FIDC"},
    {106, 106, 'X', "Reservado (uso Banco)"},
    {107, 108, '9', "Espécie do título"},
    {109, 109, 'X', "Identif. de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, '9', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Valor da mora/dia ou taxa mensal"},
    {142, 142, '9', "Código do desconto 1"},
    {143, 150, '9', "Data de desconto 1"},
    {151, 165, '9', "Valor ou percentual do desconto concedido"},
    {166, 180, '9', "Percentual do IOF a ser recolhido"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 224, '9', "Código para protesto, número de dias e código para baixa/devolução"},
    {225, 225, '9', "Reservado (uso Banco)"},
    {226, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 240, 'X', "Reservado (uso Banco)"},
};

// Segment Q, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoQ240Santander[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Numero do lote remessa"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Nº sequencial do registro no lote"},
    {14, 14, 'X', "Cód. segmento do registro detalhe"},
    {15, 15, 'X', "Reservado (uso Banco)"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do pagador"},
    {19, 33, '9', "Número de inscrição do pagador"},
    {34, 73, 'X', "Nome pagador"},
    {74, 113, 'X', "Endereço pagador"},
    {114, 128, 'X', "Bairro pagador"},
    {129, 133, '9', "Cep pagador"},
    {134, 136, '9', "Sufixo do Cep do pagador"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "Unidade da federação do pagador"},
    {154, 154, '9', "Tipo de inscrição sacador/avalista"},
    {155, 169, '9', "Nº de inscrição sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Identificador de carne"},
    {213, 215, '9', "Sequencial da parcela ou número inicial da parcela"},
    {216, 218, '9', "Quantidade total de parcelas"},
    {219, 221, '9', "Número do plano"},
    {222, 240, 'X', "Reservado (uso Banco)"},
};

// Segment R, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoR240Santander[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Numero do lote remessa"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Nº sequencial do registro de lote"},
    {14, 14, 'X', "Cód. segmento do registro detalhe"},
    {15, 15, 'X', "Reservado (uso Banco)"},
    {16, 17, '9', "Código de movimento"},
    {18, 18, '9', "Código do desconto 2"},
    {19, 26, '9', "Data do desconto 2"},
    {27, 41, '9', "Valor/Percentual a ser concedido"},
    {42, 42, '9', "Código do desconto 3"},
    {43, 50, '9', "Data do desconto 3"},
    {51, 65, '9', "Valor/Percentual a ser concedido"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/Percentual a ser aplicado"},
    {90, 99, 'X', "Reservado (uso Banco)"},
    {100, 179, 'X', "Mensagens 3 e 4"},
    {180, 240, 'X', "Reservado (uso Banco)"},
};

// Segment Y-03 (PIX key), CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoY240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Numero do lote remessa"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Nº sequencial do registro no lote"},
    {14, 14, 'X', "Cód. segmento do registro detalhe"},
    {15, 15, 'X', "Reservado (uso Banco)"},
    {16, 17, '9', "Código de movimento"},
    {18, 19, '9', "Identificação do registro opcional"},
    {20, 80, 'X', "Reservado (uso Banco)"},
    {81, 81, '9', "Tipo da chave DICT"},
    {82, 158, 'X', "Chave DICT"},
    {159, 193, 'X', "Código de identificação do QR Code (TXID)"},
    {194, 240, 'X', "Reservado (uso Banco)"},
};

// Segment S, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoS240Santander[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Numero do lote remessa"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Nº sequencial do registro no lote"},
    {14, 14, 'X', "Cód. segmento do registro detalhe"},
    {15, 15, 'X', "Reservado (uso Banco)"},
    {16, 17, '9', "Código de movimento"},
    {18, 18, '9', "Identificação da impressão"},
    {19, 218, 'X', "Mensagens 5 a 9"},
    {219, 240, 'X', "Reservado (uso Banco)"},
};

// Batch trailer, CNAB 240 — same manual.
constexpr TCampoCnab kTrailerLote240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Numero do lote remessa"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Reservado (uso Banco)"},
    {18, 23, '9', "Quantidade de registros do lote"},
    {24, 240, 'X', "Reservado (uso Banco)"},
};

// File trailer, CNAB 240 — same manual.
constexpr TCampoCnab kTrailerArquivo240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Numero do lote remessa"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Reservado (uso Banco)"},
    {18, 23, '9', "Quantidade de lotes do arquivo"},
    {24, 29, '9', "Quantidade de registros do arquivo"},
    {30, 240, 'X', "Reservado (uso Banco)"},
};

// Header (type 0), CNAB 400 — "Santander — Layout de arquivos CNAB 400, cobrança".
constexpr TCampoCnab kHeader400Santander[] = {
    {1, 11, 'X', "Código do registro, da remessa e do serviço"},
    {12, 26, 'X', "Identificação por extenso do tipo de serviço"},
    {27, 46, '9', "Código de transmissão"},
    {47, 76, 'X', "Nome do beneficiário"},
    {77, 79, '9', "Código do Banco"},
    {80, 94, 'X', "Nome do Banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 116, '9', "Zeros"},
    {117, 391, 'X', "Mensagens 1 a 5"},
    {392, 394, '9', "Número da versão da remessa"},
    {395, 400, '9', "Número sequencial do registro no arquivo"},
};

// Detail record (type 1), CNAB 400 — same manual.
constexpr TCampoCnab kDetalhe400Santander[] = {
    {1, 1, '9', "Código do registro"},
    {2, 3, '9', "Tipo de inscrição do beneficiário"},
    {4, 17, '9', "CNPJ ou CPF do beneficiário"},
    {18, 37, 'Z', "Código de transmissão"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 69, '9', "Nosso número"},
    {70, 70, '9', "Dígito do nosso número"},
    {71, 76, '9', "Data do segundo desconto"},
    {77, 77, 'X', "Branco"},
    {78, 78, '9', "Informação de multa"},
    {79, 82, '9', "Percentual multa por atraso"},
    {83, 84, '9', "Unidade de valor moeda corrente"},
    {85, 97, '9', "Valor do título em outra unidade"},
    {98, 101, 'X', "Brancos"},
    {102, 107, '9', "Data para cobrança de multa"},
    {108, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código da ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento do título"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Número do Banco cobrador"},
    {143, 147, '9', "Código da agência cobradora"},
    {148, 149, 'B', "Espécie de documento"},
    {150, 150, 'X', "Tipo de aceite"},
    {151, 156, '9', "Data de emissão do título"},
    {157, 158, '9', "Primeira instrução cobrança"},
    {159, 160, '9', "Segunda instrução cobrança"},
    {161, 173, '9', "Valor de mora a ser cobrado por dia de atraso"},
    {174, 179, '9', "Data limite para concessão de desconto"},
    {180, 192, '9', "Valor de desconto a ser concedido"},
    {193, 205, '9', "Valor do IOF a ser recolhido"},
    {206, 218, '9', "Valor do abatimento ou valor do segundo desconto"},
    {219, 220, '9', "Tipo de inscrição do pagador"},
    {221, 234, '9', "CNPJ ou CPF do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 314, 'X', "Endereço do pagador"},
    {315, 326, 'X', "Bairro do pagador"},
    {327, 334, 'X', "CEP do pagador"},
    {335, 349, 'X', "Município do pagador"},
    {350, 351, 'X', "UF Estado do pagador"},
    {352, 381, 'X', "Nome do sacador ou coobrigado"},
    {382, 383, 'X', "Brancos e identificador do complemento"},
    {384, 385, 'X', "Complemento"},
    {386, 391, 'X', "Brancos"},
    {392, 393, '9', "Número de dias para protesto"},
    {394, 394, 'X', "Branco"},
    {395, 400, '9', "Número sequencial do registro no arquivo"},
};

// PIX record (type 8), CNAB 400 — same manual.
constexpr TCampoCnab kPix400[] = {
    {1, 1, '9', "Código do registro"},
    {2, 3, '9', "Tipo de pagamento"},
    {4, 5, '9', "Quantidade de pagamentos possíveis"},
    {6, 6, '9', "Tipo de valor informado"},
    {7, 19, '9', "Valor máximo"},
    {20, 24, '9', "Percentual máximo"},
    {25, 37, '9', "Valor mínimo"},
    {38, 42, '9', "Percentual mínimo"},
    {43, 43, '9', "Tipo da chave DICT"},
    {44, 120, 'X', "Chave DICT"},
    {121, 155, 'X', "Código de identificação do QR Code (TXID)"},
    {156, 394, 'X', "Reservado (uso Banco)"},
    {395, 400, '9', "Número sequencial do registro no arquivo"},
};

// Message record (type 2), CNAB 400 — same manual.
constexpr TCampoCnab kMensagem400[] = {
    {1, 1, '9', "Código do registro"},
    {2, 17, 'X', "Brancos"},
    {18, 37, '9', "Código de transmissão"},
    {38, 47, 'X', "Brancos"},
    {48, 49, '9', "Tipo da mensagem 1"},
    {50, 99, 'X', "Mensagem 1"},
    {100, 101, '9', "Tipo da mensagem 2"},
    {102, 151, 'X', "Mensagem 2"},
    {152, 153, '9', "Tipo da mensagem 3"},
    {154, 203, 'X', "Mensagem 3"},
    {204, 382, 'X', "Brancos e identificador do complemento"},
    {383, 385, 'X', "Complemento"},
    {386, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro no arquivo"},
};

// Trailer (type 9), CNAB 400 — same manual.
constexpr TCampoCnab kTrailer400Santander[] = {
    {1, 1, '9', "Código do registro"},
    {2, 7, '9', "Quantidade de documentos no arquivo"},
    {8, 20, '9', "Valor total dos títulos"},
    {21, 394, '9', "Zeros"},
    {395, 400, '9', "Número sequencial do registro no arquivo"},
};

constexpr TRegistroCnab kRegistrosSantander[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivo240Santander},
    {"Header de lote", 240, Marca240('1'), kHeaderLote240Santander},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240Santander},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240Santander},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240Santander},
    {"Segmento Y-03", 240, Marca240('3', 'Y'), kSegmentoY240},
    {"Segmento S", 240, Marca240('3', 'S'), kSegmentoS240Santander},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLote240},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivo240},
    {"Header", 400, Marca400('0'), kHeader400Santander},
    {"Detalhe", 400, Marca400('1'), kDetalhe400Santander},
    {"PIX", 400, Marca400('8'), kPix400},
    {"Mensagens", 400, Marca400('2'), kMensagem400},
    {"Trailer", 400, Marca400('9'), kTrailer400Santander},
};
const TRegistroCnab& kRegHeaderArquivo240Santander = kRegistrosSantander[0];
const TRegistroCnab& kRegHeaderLote240Santander = kRegistrosSantander[1];
const TRegistroCnab& kRegP240Santander = kRegistrosSantander[2];
const TRegistroCnab& kRegQ240Santander = kRegistrosSantander[3];
const TRegistroCnab& kRegR240Santander = kRegistrosSantander[4];
const TRegistroCnab& kRegY240 = kRegistrosSantander[5];
const TRegistroCnab& kRegS240Santander = kRegistrosSantander[6];
const TRegistroCnab& kRegTrailerLote240Santander = kRegistrosSantander[7];
const TRegistroCnab& kRegTrailerArquivo240Santander = kRegistrosSantander[8];
const TRegistroCnab& kRegHeader400Santander = kRegistrosSantander[9];
const TRegistroCnab& kRegDetalhe400Santander = kRegistrosSantander[10];
const TRegistroCnab& kRegPix400 = kRegistrosSantander[11];
const TRegistroCnab& kRegMensagem400 = kRegistrosSantander[12];
const TRegistroCnab& kRegTrailer400Santander = kRegistrosSantander[13];

std::string TipoChavePix(TRUViPIXTipoChave tipo) {
  switch (tipo) {
    case tchCPF: return "1";
    case tchCNPJ: return "2";
    case tchCelular: return "3";
    case tchEmail: return "4";
    case tchAleatoria: return "5";
    default: return " ";
  }
}

// Accented letters to plain ones, any other character outside printable ASCII to a blank.
std::string TextoSimples(const std::string& s) {
  std::string out = rtl::RemoveAccents(s);
  std::string ascii;
  for (std::size_t i = 0; i < out.size();) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    std::size_t n = 1;
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    ascii += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
    i += std::min(n, out.size() - i);
  }
  return ascii;
}

std::string_view Ultimo(const std::string& s) { return s.empty() ? std::string_view() : std::string_view(s).substr(s.size() - 1); }

rtl::TDateTime Ano2000() { return rtl::EncodeDate(2000, 1, 1); }

}  // namespace

std::span<const TRegistroCnab> TRUViBancoSantander::RegistrosCnab() const { return kRegistrosSantander; }

std::string TRUViBancoSantander::MontarMensagemSegmentoR(TRUViTitulo& titulo) {
  return LinhasMensagem(titulo.Mensagem, 1, 2);
}

std::string TRUViBancoSantander::MontarMensagemSegmentoS(TRUViTitulo& titulo) {
  if (titulo.Mensagem.Count() <= 2) return std::string(200, ' ');
  return LinhasMensagem(titulo.Mensagem, 3, std::min(7, titulo.Mensagem.Count()));
}

std::string TRUViBancoSantander::GerarRegistroHeader240(int numeroRemessa) {
  fpQtdRegsLote = 0;
  fpQtdRegsCobranca = 0;
  fpVlrRegsCobranca = 0;
  const TRUViCedente& c = Cedente();
  const std::string data = DataCnab(Agora(), "ddmmyyyy");
  const std::string doc = Documento(rtl::Trim(c.CNPJCPF()));
  const std::string transmissao = rtl::Trim(c.CodigoTransmissao);
  const std::string remessa = std::to_string(numeroRemessa);
  return MontarRegistro(kRegHeaderArquivo240Santander,
                        {"033", "0000", "0", "", DefineTipoInscricaoCedente(), doc, transmissao, "", c.NomeCedente,
                         "BANCO SANTANDER", "", "1", data, "", remessa, std::to_string(fpLayoutVersaoArquivo), ""}) +
         "\r\n" +
         MontarRegistro(kRegHeaderLote240Santander,
                        {"033", "0001", "1", "R", "01", "", std::to_string(fpLayoutVersaoLote), "",
                         DefineTipoInscricaoCedente(), doc, "", transmissao, "", c.NomeCedente, "", "", remessa, data,
                         ""});
}

std::string TRUViBancoSantander::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  // Everything that may refuse the title comes before the counter moves.
  const std::string movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo);
  const TRUViCedente& c = Cedente();
  const std::string agencia = ZerosEsquerda(rtl::OnlyNumber(c.Agencia()) + c.AgenciaDigito, 5).substr(0, 5);
  const std::string conta = ZerosEsquerda(rtl::RightStr(rtl::OnlyNumber(c.Conta()), 9), 9) +
                            rtl::PadRight(rtl::OnlyNumber(c.ContaDigito), 1, '0');
  const std::string nossoNumero = SemZerosEsquerda(titulo.NossoNumero() + CalcularDigitoVerificador(titulo));
  const std::string especie = DefineEspecieDoc(titulo);
  const rtl::TDateTime venc = titulo.Vencimento();

  std::string codigoMora = DefineCodigoMoraJuros(titulo);
  std::string dataMora;
  if (rtl::RoundTo(titulo.ValorMoraJuros, -fpCasasDecimaisMoraJuros) <= 0)
    codigoMora = "3";
  else
    dataMora = DefineDataMoraJuros(titulo, "ddmmyyyy");
  const std::string valorMora = codigoMora == "2" ? DefineValorMoraJuros(15, titulo) : Centavos(titulo.ValorMoraJuros);
  const std::string instrucoes = DefineCodigoMovimentoRemessa(titulo);
  const std::string diasBaixa = titulo.DataBaixa > 0 ? std::to_string(DiasEntre(venc, titulo.DataBaixa)) : "00";

  int seq = fpQtdRegsLote;
  std::string registros = MontarRegistro(
      kRegP240Santander,
      {"033", "0001", "3", std::to_string(++seq), "P", "", movimento, agencia.substr(0, 4), agencia.substr(4, 1),
       conta.substr(0, 9), conta.substr(9, 1), conta.substr(0, 9), conta.substr(9, 1), "", nossoNumero,
       DefineCaracTitulo(titulo), c.TipoCarteira == tctRegistrada ? "1" : "2", c.TipoDocumento == 2 ? "2" : "1", "",
       "", rtl::Copy(titulo.NumeroDocumento, 1, 15), especie == "31" ? "" : DataCnab(venc, "ddmmyyyy"),
       Centavos(titulo.ValorDocumento()), "0000", "0", "", especie, titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyyyy"), codigoMora, dataMora, valorMora, DefineCodigoDesconto(titulo),
       DefineDataDesconto(titulo, "ddmmyyyy"), Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF),
       Centavos(titulo.ValorAbatimento), titulo.SeuNumero, instrucoes, "0", diasBaixa, "00", ""});

  if (movimento == "01") {
    const TRUViSacado& s = titulo.Sacado;
    const std::string cep = rtl::OnlyNumber(s.CEP);
    registros += "\r\n" + MontarRegistro(kRegQ240Santander,
                                         {"033", "0001", "3", std::to_string(++seq), "Q", "", movimento,
                                          DefineTipoInscricaoSacado(titulo).substr(1, 1),
                                          Documento(rtl::Trim(s.CNPJCPF)), rtl::Trim(s.NomeSacado),
                                          s.Logradouro + " " + s.Numero + " " + s.Complemento, rtl::Trim(s.Bairro),
                                          rtl::Copy(cep, 1, 5), rtl::Copy(cep, 6, 3), rtl::Trim(s.Cidade), s.UF,
                                          DefineTipoInscricaoAvalista(titulo), Documento(s.SacadoAvalista.CNPJCPF),
                                          s.SacadoAvalista.NomeAvalista, "000", "000", "000", "000", ""});
    if (titulo.PercentualMulta > 0) {
      const auto desconto = [](TRUViTipoDesconto tipo, rtl::TDateTime data, rtl::Currency valor, bool ehData) {
        if (tipo == tdNaoConcederDesconto) return std::string();
        if (ehData) return DataCnab(data, "ddmmyyyy");
        return valor > rtl::Currency(0) ? Centavos(valor) : std::string();
      };
      registros += "\r\n" + MontarRegistro(
                                kRegR240Santander,
                                {"033", "0001", "3", std::to_string(++seq), "R", "", movimento,
                                 TipoDescontoToString(titulo.TipoDesconto2),
                                 desconto(titulo.TipoDesconto2, titulo.DataDesconto2, titulo.ValorDesconto2, true),
                                 desconto(titulo.TipoDesconto2, titulo.DataDesconto2, titulo.ValorDesconto2, false),
                                 TipoDescontoToString(titulo.TipoDesconto3),
                                 desconto(titulo.TipoDesconto3, titulo.DataDesconto3, titulo.ValorDesconto3, true),
                                 desconto(titulo.TipoDesconto3, titulo.DataDesconto3, titulo.ValorDesconto3, false),
                                 titulo.MultaValorFixo ? "1" : "2", DataCnab(titulo.DataMulta, "ddmmyyyy"),
                                 Centavos(titulo.PercentualMulta), "", MontarMensagemSegmentoR(titulo), ""});
    }
    if (c.PIX.TipoChavePIX != tchNenhuma)
      registros += "\r\n" + MontarRegistro(kRegY240, {"033", "0001", "3", std::to_string(++seq), "Y", "", movimento,
                                                      "03", "", TipoChavePix(c.PIX.TipoChavePIX), c.PIX.Chave,
                                                      titulo.QrCode.txId, ""});
    registros += "\r\n" + MontarRegistro(kRegS240Santander, {"033", "0001", "3", std::to_string(++seq), "S", "", movimento, "2",
                                                    MontarMensagemSegmentoS(titulo), ""});
  }
  fpQtdRegsLote = seq;
  ++fpQtdRegsCobranca;
  fpVlrRegsCobranca += titulo.ValorDocumento().ToDouble();
  return registros;
}

std::string TRUViBancoSantander::GerarRegistroTrailler240(rtl::TStringList&) {
  const int registros = fpQtdRegsLote;
  fpQtdRegsLote = 0;
  fpQtdRegsCobranca = 0;
  fpVlrRegsCobranca = 0;
  return MontarRegistro(kRegTrailerLote240Santander, {"033", "0001", "5", "", std::to_string(registros + 2), ""}) + "\r\n" +
         MontarRegistro(kRegTrailerArquivo240Santander, {"033", "9999", "9", "", "000001", std::to_string(registros + 4), ""});
}

std::string TRUViBancoSantander::DefineCodigoCarteira(TRUViTitulo& titulo) {
  const std::string& carteira = titulo.Carteira();
  const std::string padrao = carteira.empty() ? "0" : carteira.substr(0, 1);
  if (Cedente().ResponEmissao == tbBancoEmite && (carteira == "101" || carteira == "005")) return "1";
  if (carteira == "101" || carteira == "005") return "5";
  if (carteira == "201" || carteira == "006") return "6";
  if (carteira == "102" || carteira == "004") return "4";
  return padrao;
}

void TRUViBancoSantander::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  FvTotalTitulos = 0;
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400Santander, {"01REMESSA01", "COBRANCA", rtl::Trim(c.CodigoTransmissao), c.NomeCedente, "033", "SANTANDER",
                      DataCnab(Agora(), "ddmmyy"), "", "", "000", "000001"})));
}

void TRUViBancoSantander::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const int carteira = InteiroDef(DefineCodigoCarteira(titulo), 0);
  const std::string agenciaCobradora =
      carteira == 5 ? ZerosEsquerda(rtl::OnlyNumber(c.Agencia()) + c.AgenciaDigito, 5) : "00000";
  const std::string digito = CalcularDigitoVerificador(titulo);
  const std::string movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo);
  const std::string especie = DefineEspecieDoc(titulo);
  const std::string diasProtesto = DefineCodigoMovimentoRemessa(titulo);
  const std::string inscricaoSacado = DefineTipoInscricaoSacado(titulo);
  const std::string transmissao = rtl::Trim(c.CodigoTransmissao);
  const TRUViSacado& s = titulo.Sacado;
  const int seq = remessa.Count();

  std::vector<std::string> registros;
  registros.push_back(MontarRegistro(
      kRegDetalhe400Santander,
      {"1", c.TipoInscricao == pJuridica ? "02" : "01", Documento(rtl::Trim(c.CNPJCPF())), transmissao,
       titulo.SeuNumero, rtl::RightStr(titulo.NossoNumero(), 7), digito,
       titulo.DataAbatimento >= Ano2000() ? DataCnab(titulo.DataAbatimento, "ddmmyy") : "000000", "",
       titulo.PercentualMulta > 0 ? "4" : "0", Centavos(titulo.PercentualMulta), "00", "", "",
       titulo.DataMulta > 0 ? DataCnab(titulo.DataMulta, "ddmmyy") : "000000", std::to_string(carteira), movimento,
       titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "033",
       agenciaCobradora, especie, "N", DataCnab(titulo.DataDocumento, "ddmmyy"), rtl::Trim(titulo.Instrucao1),
       rtl::Trim(titulo.Instrucao2), Centavos(titulo.ValorMoraJuros),
       titulo.DataDesconto >= Ano2000() ? DataCnab(titulo.DataDesconto, "ddmmyy") : "000000",
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), inscricaoSacado,
       Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade,
       s.UF, "", " I", std::string(Ultimo(c.Conta())) + (c.ContaDigito.empty() ? " " : c.ContaDigito.substr(0, 1)),
       "", diasProtesto, "", std::to_string(seq + 1)}));
  if (c.PIX.TipoChavePIX != tchNenhuma) {
    // A payment kind the layout has no code for leaves the field blank: the bank refuses the
    // record instead of reading another kind.
    const char* pagamento = titulo.TipoPagamento == tpAceita_Qualquer_Valor                ? "01"
                            : titulo.TipoPagamento == tpAceita_Valores_entre_Minimo_Maximo ? "02"
                            : titulo.TipoPagamento == tpNao_Aceita_Valor_Divergente        ? "03"
                                                                                           : "  ";
    const std::string valor = Centavos(titulo.ValorDocumento());
    registros.push_back(MontarRegistro(
        kRegPix400, {"8", pagamento, std::to_string(titulo.QtdeParcelas), "2", valor, "00000", valor, "00000",
                     TipoChavePix(c.PIX.TipoChavePIX), c.PIX.Chave, titulo.QrCode.txId, "",
                     std::to_string(seq + 1 + static_cast<int>(registros.size()))}));
  }
  const auto linha = [&](int i) { return i <= titulo.Mensagem.Count() ? TextoSimples(titulo.Mensagem[i - 1]) : std::string(); };
  const std::string conta = c.Conta().empty() ? "0" : std::string(Ultimo(c.Conta()));
  const std::string digitoConta = c.ContaDigito.empty() ? "0" : c.ContaDigito.substr(0, 1);
  for (int primeira = 1; primeira <= 4; primeira += 3) {
    if (primeira == 4 && linha(4).empty() && linha(5).empty() && linha(6).empty()) break;
    registros.push_back(MontarRegistro(
        kRegMensagem400, {"2", "", transmissao, "", "01", linha(primeira), "02", linha(primeira + 1), "02",
                          linha(primeira + 2), "", "I" + conta + digitoConta, "",
                          std::to_string(seq + 1 + static_cast<int>(registros.size()))}));
  }
  for (const std::string& r : registros) remessa.Add(rtl::UpperCase(r));
  FvTotalTitulos += titulo.ValorDocumento();
}

void TRUViBancoSantander::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  const int ultimo = remessa.Count() == 0 ? 0 : static_cast<int>(Inteiro(remessa[remessa.Count() - 1], 395, 400));
  remessa.Add(MontarRegistro(kRegTrailer400Santander, {"9", std::to_string(ultimo + 1), Centavos(FvTotalTitulos), "",
                                              std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoSantander::LerOcorrenciaRetorno240(TRUViTitulo& titulo, std::string_view linha) {
  const std::string_view codigo = Coluna(linha, 16, 17);
  const int numero = static_cast<int>(Inteiro(linha, 16, 17));
  TRUViTipoOcorrencia tipo = toRemessaRegistrar;
  bool motivos = true;
  if (codigo == "03")
    tipo = toRetornoRegistroRecusado;
  else if (codigo == "26")
    tipo = toRetornoInstrucaoRejeitada;
  else if (codigo == "30")
    tipo = toRetornoAlteracaoDadosRejeitados;
  else if (codigo == "06" || codigo == "09")
    tipo = CodOcorrenciaToTipo(numero);
  else if (codigo == "17")
    tipo = toRetornoLiquidadoAposBaixaOuNaoRegistro;
  else {
    motivos = false;
    struct TCodigo {
      std::string_view codigo;
      TRUViTipoOcorrencia tipo;
    };
    static constexpr TCodigo kSemMotivo[] = {
        {"04", toRetornoTransferenciaCarteiraEntrada},     {"05", toRetornoTransferenciaCarteiraBaixa},
        {"19", toRetornoRecebimentoInstrucaoProtestar},    {"20", toRetornoRecebimentoInstrucaoSustarProtesto},
        {"23", toRetornoEntradaEmCartorio},                {"24", toRetornoRetiradoDeCartorio},
        {"25", toRetornoBaixaPorProtesto},                 {"27", toRetornoAlteracaoUsoCedente},
        {"28", toRetornoDebitoTarifas},                    {"29", toRetornoOcorrenciasDoSacado},
        {"32", toRetornoIOFInvalido},                      {"51", toRetornoTituloDDAReconhecidoPagador},
        {"52", toRetornoTituloDDANaoReconhecidoPagador},   {"53", toRetornoTituloDDARecusadoCIP},
    };
    if (codigo == "02" || codigo == "11" || codigo == "12" || codigo == "13" || codigo == "14") tipo = CodOcorrenciaToTipo(numero);
    for (const TCodigo& c : kSemMotivo)
      if (c.codigo == codigo) tipo = c.tipo;
  }
  titulo.OcorrenciaOriginal.Tipo = tipo;
  if (!motivos) return;
  for (int coluna = 209; coluna <= 217; coluna += 2) {
    const int motivo = static_cast<int>(Inteiro(linha, coluna, coluna + 1));
    if (motivo <= 0) continue;
    titulo.MotivoRejeicaoComando.Add(Texto(linha, coluna, coluna + 1));
    titulo.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
  }
}

void TRUViBancoSantander::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 1, 3, -1) != 33)
    throw rtl::Exception(boleto.NomeArqRetorno + "não é um arquivo de retorno do banco\r\n" + fpNome);
  const std::string codigoCedente = Texto(header, 53, 61);
  const std::string nome = TextoTrim(header, 73, 102);
  const std::string agencia = Texto(header, 33, 36);
  const std::string digitoAgencia = Texto(header, 37, 37);
  const std::string conta = ZerosEsquerda(rtl::OnlyNumber(Texto(header, 38, 46)), fpTamanhoConta);
  const std::string digitoConta = Texto(header, 47, 47);
  const bool pessoaFisica = Inteiro(header, 17, 17) == 1;
  const std::string documento = pessoaFisica ? Texto(header, 22, 32) : Texto(header, 19, 32);
  ValidarDadosRetorno(agencia, conta, false, documento);

  TRUViCedente& cedente = Cedente();
  cedente.NomeCedente = nome;
  cedente.CodigoCedente = codigoCedente;
  DocumentoCedenteRetorno(documento);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = digitoAgencia;
  cedente.SetConta(conta);
  cedente.ContaDigito = digitoConta;
  cedente.TipoInscricao = pessoaFisica ? pFisica : pJuridica;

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
      LerOcorrenciaRetorno240(t, linha);
      t.SetNossoNumero(DefineNossoNumeroRetorno(std::string(linha)));
      t.SetCarteira(Texto(linha, 54, 54));
      t.NumeroDocumento = Texto(linha, 55, 69);
      t.SetVencimento(Data(retorno, linha, 70, 72, 74, 4));
      t.SetValorDocumento(Valor(linha, 78, 92));
      t.SeuNumero = Texto(linha, 101, 125);
      const bool fisica = Coluna(linha, 128, 128) == "1";
      t.Sacado.Pessoa = fisica ? pFisica : pJuridica;
      t.Sacado.CNPJCPF = fisica ? TextoTrim(linha, 133, 143) : TextoTrim(linha, 129, 143);
      t.Sacado.NomeSacado = TextoTrim(linha, 144, 183);
      t.ValorDespesaCobranca = Valor(linha, 194, 208);
    } else if (segmento == "U" && titulo) {
      TRUViTitulo& t = *titulo;
      LerValoresSegmentoU(linha, t);
      t.DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
      t.DataCredito = Data(retorno, linha, 146, 148, 150, 4);
    } else if (segmento == "Y" && titulo) {
      const std::string url = TextoTrim(linha, 82, 158);
      const std::string txId = TextoTrim(linha, 159, 193);
      if (Coluna(linha, 18, 19) == "03" && !url.empty() && !txId.empty())
        titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
    }
    fpTamanhoMaximoNossoNum = 12;
  }
  fpTamanhoMaximoNossoNum = 12;
}

void TRUViBancoSantander::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  const int64_t banco = Inteiro(header, 77, 79, -1);
  if (banco != 33 && banco != 353)
    throw rtl::Exception(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  const std::string_view primeiro = retorno[1];
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string agencia = TextoTrim(primeiro, 18, 21);
  const std::string conta =
      ZerosEsquerda(rtl::OnlyNumber(TextoTrim(primeiro, 22, 29) + Texto(primeiro, 384, 384)), fpTamanhoConta);
  const std::string digitoConta = Texto(primeiro, 385, 385);
  const bool pessoaFisica = Inteiro(primeiro, 2, 3) == 1;
  const std::string documento = pessoaFisica ? Texto(primeiro, 7, 17) : Texto(primeiro, 4, 17);
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  boleto.DataCreditoLanc = boleto.DataArquivo;
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 392, 394));
  ValidarDadosRetorno(agencia, conta, false, documento);

  TRUViCedente& cedente = Cedente();
  cedente.NomeCedente = nome;
  DocumentoCedenteRetorno(documento);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = "0";
  cedente.SetConta(conta);
  cedente.ContaDigito = digitoConta;
  cedente.CodigoCedente = Texto(header, 109, 117);
  cedente.TipoInscricao = pessoaFisica ? pFisica : pJuridica;

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  TRUViTitulo* titulo = nullptr;
  const int tamanhoNossoNumero = boleto.LerNossoNumeroCompleto ? 8 : 7;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (linha.empty()) continue;
    if (linha[0] == '1') {
      TRUViTitulo& t = boleto.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = Texto(linha, 38, 62);
      t.SetNossoNumero(std::string(Coluna(linha, 63, 62 + tamanhoNossoNumero)));
      t.SetCarteira(Texto(linha, 108, 108));
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
      t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
      t.NumeroDocumento = Texto(linha, 117, 126);
      if (Inteiro(linha, 135, 136) > 0)
        for (int coluna = 137; coluna <= 143; coluna += 3) {
          const std::string motivo = Texto(linha, coluna, coluna + 2);
          if (motivo == "   " || motivo.empty()) continue;
          t.MotivoRejeicaoComando.Add(motivo);
          t.DescricaoMotivoRejeicaoComando.Add(
              CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(Inteiro(linha, coluna, coluna + 2))));
        }
      t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
      t.SetValorDocumento(Valor(linha, 153, 165));
      t.EspecieDoc = CodEspecieDocToTipo(Texto(linha, 174, 175));
      t.ValorDespesaCobranca = Valor(linha, 176, 188);
      t.ValorOutrasDespesas = Valor(linha, 189, 201);
      t.ValorIOF = Valor(linha, 215, 227);
      t.ValorAbatimento = Valor(linha, 228, 240);
      t.ValorDesconto = Valor(linha, 241, 253);
      t.ValorRecebido = Valor(linha, 254, 266);
      t.ValorMoraJuros = (Valor(linha, 202, 214) + Valor(linha, 267, 279)).ToDouble();
      t.ValorOutrosCreditos = Valor(linha, 280, 292);
      t.Aceite = Coluna(linha, 294, 294) == "N" ? atNao : atSim;
      if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
      t.Sacado.NomeSacado = Texto(linha, 302, 337);
    } else if (linha[0] == '2' && titulo) {
      const std::string url = TextoTrim(linha, 3, 79);
      const std::string txId = TextoTrim(linha, 80, 114);
      if (!url.empty() && !txId.empty()) titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
    }
  }
}

}  // namespace boleto
