#include "boleto/bancos/banco_inter.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// --- The three banks' tables ------------------------------------------------------------------

// Types written as codes of their own by Inter, BS2 and Vortx; none reads back from its code.
constexpr auto kEscritaInter = std::to_array<TOcorrenciaBanco>({
    SoEscrita(4, toRetornoAlteracaoDadosNovaEntrada),
    SoEscrita(5, toRetornoAlteracaoDadosBaixa),
    SoEscrita(8, toRetornoLiquidadoEmCartorio),
    SoEscrita(10, toRetornoBaixaPorTerSidoLiquidado),
    SoEscrita(11, toRetornoTituloEmSer),
    SoEscrita(12, toRetornoAbatimentoConcedido),
    SoEscrita(13, toRetornoAbatimentoCancelado),
    SoEscrita(14, toRetornoVencimentoAlterado),
    SoEscrita(15, toRetornoBaixaRejeitada),
    SoEscrita(16, toRetornoInstrucaoRejeitada),
    SoEscrita(17, toRetornoAlteracaoDadosRejeitados),
    SoEscrita(18, toRetornoCobrancaContratual),
    SoEscrita(19, toRetornoRecebimentoInstrucaoProtestar),
    SoEscrita(20, toRetornoRecebimentoInstrucaoSustarProtesto),
    SoEscrita(21, toRetornoRecebimentoInstrucaoNaoProtestar),
    SoEscrita(23, toRetornoEncaminhadoACartorio),
    SoEscrita(24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente),
    SoEscrita(25, toRetornoAlegacaoDoSacado),
    SoEscrita(26, toRetornoTarifaAvisoCobranca),
    SoEscrita(27, toRetornoTarifaExtratoPosicao),
    SoEscrita(28, toRetornoTarifaDeRelacaoDasLiquidacoes),
    SoEscrita(29, toRetornoTarifaDeManutencaoDeTitulosVencidos),
    SoEscrita(30, toRetornoDebitoTarifas),
    SoEscrita(32, toRetornoBaixaPorProtesto),
    SoEscrita(33, toRetornoCustasProtesto),
    SoEscrita(34, toRetornoCustasSustacao),
    SoEscrita(35, toRetornoCustasCartorioDistribuidor),
    SoEscrita(36, toRetornoCustasEdital),
    SoEscrita(37, toRetornoTarifaEmissaoBoletoEnvioDuplicata),
    SoEscrita(38, toRetornoTarifaInstrucao),
    SoEscrita(39, toRetornoTarifaOcorrencias),
    SoEscrita(40, toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata),
    SoEscrita(41, toRetornoDebitoMensalTarifasExtradoPosicao),
    SoEscrita(42, toRetornoDebitoMensalTarifasOutrasInstrucoes),
    SoEscrita(43, toRetornoDebitoMensalTarifasManutencaoTitulosVencidos),
    SoEscrita(44, toRetornoDebitoMensalTarifasOutrasOcorrencias),
    SoEscrita(45, toRetornoDebitoMensalTarifasProtestos),
    SoEscrita(46, toRetornoDebitoMensalTarifasSustacaoProtestos),
    SoEscrita(47, toRetornoBaixaTransferenciaParaDesconto),
    SoEscrita(48, toRetornoCustasSustacaoJudicial),
    SoEscrita(51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira),
    SoEscrita(52, toRetornoTarifaMensalBaixasCarteira),
    SoEscrita(53, toRetornoTarifaMensalBaixasBancosCorrespCarteira),
    SoEscrita(54, toRetornoTarifaMensalLiquidacoesCarteira),
    SoEscrita(55, toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira),
    SoEscrita(56, toRetornoCustasIrregularidade),
    SoEscrita(57, toRetornoInstrucaoCancelada),
    SoEscrita(59, toRetornoBaixaCreditoCCAtravesSispag),
    SoEscrita(60, toRetornoEntradaRejeitadaCarne),
    SoEscrita(61, toRetornoTarifaEmissaoAvisoMovimentacaoTitulos),
    SoEscrita(62, toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos),
    SoEscrita(63, toRetornoTituloSustadoJudicialmente),
    SoEscrita(64, toRetornoEntradaConfirmadaRateioCredito),
    SoEscrita(65, toRetornoChequePendenteCompensacao),
    SoEscrita(69, toRetornoChequeDevolvido),
    SoEscrita(71, toRetornoEntradaRegistradaAguardandoAvaliacao),
    SoEscrita(72, toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp),
    SoEscrita(73, toRetornoConfirmacaoEntradaCobrancaSimples),
    SoEscrita(74, toRetornoInstrucaoNegativacaoExpressaRejeitada),
    SoEscrita(75, toRetornoConfRecebimentoInstEntradaNegativacaoExpressa),
    SoEscrita(76, toRetornoChequeCompensado),
    SoEscrita(77, toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa),
    SoEscrita(78, toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa),
    SoEscrita(79, toRetornoNegativacaoExpressaInformacional),
    SoEscrita(80, toRetornoConfEntradaNegativacaoExpressaTarifa),
    SoEscrita(82, toRetornoConfCancelamentoNegativacaoExpressaTarifa),
    SoEscrita(83, toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa),
    SoEscrita(85, toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica),
    SoEscrita(86, toRetornoTarifaEmailCobrancaAtivaEletronica),
    SoEscrita(87, toRetornoTarifaSMSCobrancaAtivaEletronica),
    SoEscrita(88, toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica),
    SoEscrita(89, toRetornoTarifaMensalEmailCobrancaAtivaEletronica),
    SoEscrita(90, toRetornoTarifaMensalSMSCobrancaAtivaEletronica),
    SoEscrita(91, toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa),
    SoEscrita(92, toRetornoTarifaMensalCancelamentoNegativacaoExpressa),
    SoEscrita(93, toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao),
});

// The rows in which the banks differ, searched before the shared ones.
constexpr auto kProprioInterVortx = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(7, toRetornoBaixaSimples, "07-Baixa Simples"),
    SoEscrita(7, toRetornoLiquidadoParcialmente),
});
constexpr auto kProprioBS2 = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    SoEscrita(7, toRetornoLiquidadoParcialmente, "07-Baixa Simples"),
    SoEscrita(9, toRetornoBaixaSimples),
    SoLeitura(9, toRetornoBaixaManualConfirmada),
    SoLeitura(10, toRetornoBaixaAutomatica),
    SoLeitura(99, toRetornoInstrucaoRejeitada),
});

constexpr auto kMovimentosInter = std::to_array<TOcorrenciaBanco>({
    SoLeitura(2, toRemessaBaixar),
    SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(5, toRemessaCancelarAbatimento),
    SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(7, toRemessaAlterarUsoEmpresa),
    SoLeitura(8, toRemessaAlterarSeuNumero),
    SoLeitura(9, toRemessaProtestar),
    SoLeitura(10, toRemessaCancelarInstrucaoProtesto),
    SoLeitura(11, toRemessaProtestoFinsFalimentares),
    SoLeitura(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(30, toRemessaExcluirSacadorAvalista),
    SoLeitura(31, toRemessaOutrasAlteracoes),
    SoLeitura(34, toRemessaBaixaporPagtoDiretoCedente),
    SoLeitura(35, toRemessaCancelarInstrucao),
    SoLeitura(37, toRemessaAlterarVencimentoSustarProtesto),
    SoLeitura(38, toRemessaCedenteDiscordaSacado),
    SoLeitura(47, toRemessaCedenteSolicitaDispensaJuros),
});

// Motives by occurrence type.
constexpr TMotivo kMotivosInterAlegacaoDoSacado[] = {
    {1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
    {1321, "SOLICITA A DISPENSA DOS JUROS DE MORA"},
    {1339, "NÃO RECEBEU A MERCADORIA"},
    {1347, "A MERCADORIA CHEGOU ATRASADA"},
    {1354, "A MERCADORIA CHEGOU AVARIADA"},
    {1362, "A MERCADORIA CHEGOU INCOMPLETA"},
    {1370, "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
    {1388, "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
    {1396, "DEVOLVEU A MERCADORIA"},
    {1404, "NÃO RECEBEU A FATURA"},
    {1412, "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
    {1420, "O PEDIDO DE COMPRA FOI CANCELADO"},
    {1438, "A DUPLICATA FOI CANCELADA"},
    {1446, "QUE NADA DEVE OU COMPROU"},
    {1453, "QUE MANTÉM ENTENDIMENTOS COM O SACADOR"},
    {1461, "QUE PAGARÁ O TÍTULO EM:"},
    {1479, "QUE PAGOU O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
    {1487, "QUE PAGARÁ O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
    {1495, "QUE O VENCIMENTO CORRETO É:"},
    {1503, "QUE TEM DESCONTO OU ABATIMENTO DE:"},
    {1719, "SACADO NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO"},
    {1727, "SACADO ESTÁ EM REGIME DE CONCORDATA"},
    {1735, "SACADO ESTÁ EM REGIME DE FALÊNCIA"},
    {1750, "SACADO SE RECUSA A PAGAR JUROS BANCÁRIOS"},
    {1768, "SACADO SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA"},
    {1776, "NÃO FOI POSSÍVEL A ENTREGA DO BLOQUETO AO SACADO"},
    {1784, "BLOQUETO NÃO ENTREGUE, MUDOU-SE/DESCONHECIDO"},
    {1792, "BLOQUETO NÃO ENTREGUE, CEP ERRADO/INCOMPLETO"},
    {1800, "BLOQUETO NÃO ENTREGUE, NÚMERO NÃO EXISTE/ENDEREÇO INCOMPLETO"},
    {1818, "BLOQUETO NÃO RETIRADO PELO SACADO. REENVIADO PELO CORREIO"},
    {1826, "ENDEREÇO DE E-MAIL INVÁLIDO. BLOQUETO ENVIADO PELO CORREIO"},
};
constexpr TMotivo kMotivosInterAlteracaoDadosRejeitados[] = {
    {2, "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {4, "SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {6, "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
    {8, "NOME DO SACADO COM O MESMO CONTEÚDO"},
    {9, "AGÊNCIA/CONTA INCORRETA"},
    {11, "CEP INVÁLIDO"},
    {13, "SEU NÚMERO COM O MESMO CONTEÚDO"},
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
    {21, "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO"},
    {53, "INSTRUÇÃO COM O MESMO CONTEÚDO"},
    {54, "DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
    {55, "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {56, "CGC/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
    {57, "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
    {60, "VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL"},
    {61, "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
    {66, "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL"},
    {81, "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
};
constexpr TMotivo kMotivosInterBaixaRejeitada[] = {
    {1, "CARTEIRA/Nº NÚMERO NÃO NUMÉRICO"},
    {4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
    {5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {7, "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
};
constexpr TMotivo kMotivosInterChequeDevolvido[] = {
    {11, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {13, "CONTA ENCERRADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {14, "PRÁTICA ESPÚRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {20, "FOLHA DE CHEQUE CANCELADA POR SOLICITAÇÃO DO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {21, "CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO PELO EMITENTE OU PELO PORTADOR - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {22, "DIVERGÊNCIA OU INSUFICIÊNCIA DE ASSINATURAb - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {23, "CHEQUES EMITIDOS POR ENTIDADES E ÓRGÃOS DA ADMINISTRAÇÃO PÚBLICA FEDERAL DIRETA E INDIRETA, EM DESACORDO COM OS REQUISITOS CONSTANTES DO ARTIGO 74, § 2º, DO DECRETO-LEI Nº 200, DE 25.02.1967. - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {24, "BLOQUEIO JUDICIAL OU DETERMINAÇÃO DO BANCO CENTRAL DO BRASIL - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {25, "CANCELAMENTO DE TALONÁRIO PELO BANCO SACADO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {28, "CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO OCASIONADA POR FURTO OU ROUBO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {29, "CHEQUE BLOQUEADO POR FALTA DE CONFIRMAÇÃO DO RECEBIMENTO DO TALONÁRIO PELO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {30, "FURTO OU ROUBO DE MALOTES - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {31, "ERRO FORMAL (SEM DATA DE EMISSÃO, COM O MÊS GRAFADO NUMERICAMENTE, AUSÊNCIA DE ASSINATURA, NÃO-REGISTRO DO VALOR POR EXTENSO) - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {32, "AUSÊNCIA OU IRREGULARIDADE NA APLICAÇÃO DO CARIMBO DE COMPENSAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {33, "DIVERGÊNCIA DE ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {34, "CHEQUE APRESENTADO POR ESTABELECIMENTO BANCÁRIO QUE NÃO O INDICADO NO CRUZAMENTO EM PRETO, SEM O ENDOSSO-MANDATO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {35, "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE DO ESTABELECIMENTO BANCÁRIO (\"CHEQUE UNIVERSAL\"), OU AINDA COM ADULTERAÇÃO DA PRAÇA SACADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {36, "CHEQUE EMITIDO COM MAIS DE UM ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {40, "MOEDA INVÁLIDA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {41, "CHEQUE APRESENTADO A BANCO QUE NÃO O SACADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {42, "CHEQUE NÃO-COMPENSÁVEL NA SESSÃO OU SISTEMA DE COMPENSAÇÃO EM QUE FOI APRESENTADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {43, "CHEQUE, DEVOLVIDO ANTERIORMENTE PELOS MOTIVOS 21, 22, 23, 24, 31 OU 34, NÃO-PASSÍVEL DE REAPRESENTAÇÃO EM VIRTUDE DE PERSISTIR O MOTIVO DA DEVOLUÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {44, "CHEQUE PRESCRITO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {45, "CHEQUE EMITIDO POR ENTIDADE OBRIGADA A REALIZAR MOVIMENTAÇÃO E UTILIZAÇÃO DE RECURSOS FINANCEIROS DO TESOURO NACIONAL MEDIANTE ORDEM BANCÁRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {48, "CHEQUE DE VALOR SUPERIOR AO ESTABELECIDO, EMITIDO SEM A IDENTIFICAÇÃO DO BENEFICIÁRIO, DEVENDO SER DEVOLVIDO A QUALQUER TEMPO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {49, "REMESSA NULA, CARACTERIZADA PELA REAPRESENTAÇÃO DE CHEQUE DEVOLVIDO PELOS MOTIVOS 12, 13, 14, 20, 25, 28, 30, 35, 43, 44 E 45, PODENDO A SUA DEVOLUÇÃO OCORRER A QUALQUER TEMPO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
};
constexpr TMotivo kMotivosInterCobrancaContratual[] = {
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
    {40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
    {41, "AUTOMATICAMENTE REJEITADA"},
    {42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE"},
};
constexpr TMotivo kMotivosInterEntradaRejeitadaCarne[] = {
    {3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {7, "VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {8, "NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"},
    {9, "AGENCIA/CONTA -AGÊNCIA ENCERRADA"},
    {10, "LOGRADOURO -NÃO INFORMADO OU DESLOCADO"},
    {11, "CEP -CEP NÃO NUMÉRICO"},
    {12, "SACADOR / AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {13, "ESTADO/CEP -CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {14, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {15, "NOSSO NÚMERO -NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {18, "DATA DE ENTRADA -DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {19, "OCORRÊNCIA -OCORRÊNCIA INVÁLIDA"},
    {21, "AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA DIFERENTE DO ESTADO DO SACADO/AG. COBRADORA NÃO CONSTA NO CADASTRO OU ENCERRANDO"},
    {22, "CARTEIRA -CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {26, "AGÊNCIA/CONTA -AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA"},
    {27, "CNPJ INAPTO -CNPJ DO CEDENTE INAPTO"},
    {29, "CÓDIGO EMPRESA -CATEGORIA DA CONTA INVÁLIDA"},
    {30, "ENTRADA BLOQUEADA -ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA"},
    {31, "AGÊNCIA/CONTA -CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {35, "VALOR DO IOF -IOF MAIOR QUE 5%"},
    {36, "QTDADE DE MOEDA -QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {37, "CNPJ/CPF DO SACADO -NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {42, "NOSSO NÚMERO -NOSSO NÚMERO FORA DE FAIXA"},
    {52, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {53, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
    {54, "DATA DE VENCTO -BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {55, "DEP/BCO CORRESP -CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
    {56, "DT VENCTO/BCO CORRESP -VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {57, "DATA DE VENCTO -CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
    {60, "ABATIMENTO -VALOR DO ABATIMENTO INVÁLIDO"},
    {61, "JUROS DE MORA -JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {63, "DESCONTO DE ANTECIPAÇÃO -VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO"},
    {64, "DATA DE EMISSÃO -DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {65, "TAXA FINANCTO -TAXA INVÁLIDA (VENDOR)"},
    {66, "DATA DE VENCTO -INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {67, "VALOR/QTIDADE -VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {68, "CARTEIRA -CARTEIRA INVÁLIDA"},
    {69, "CARTEIRA -CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {70, "AGÊNCIA/CONTA -CEDENTE NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO"},
    {78, "AGÊNCIA/CONTA -DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO"},
    {80, "AGÊNCIA/CONTA -QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR DO QUE O PERMITIDO (MÁXIMO DE 30 CONTAS POR TÍTULO)"},
    {81, "AGÊNCIA/CONTA -CONTA PARA RATEIO DE CRÉDITO INVÁLIDA / NÃO PERTENCE AO ITAÚ"},
    {82, "DESCONTO/ABATI-MENTO -DESCONTO/ABATIMENTO NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {83, "VALOR DO TÍTULO -VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA RATEIO"},
    {84, "AGÊNCIA/CONTA -AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO DO CEDENTE"},
    {85, "AGÊNCIA/CONTA -AGÊNCIA/CONTA DO CEDENTE É CONTRATUAL / RATEIO DE CRÉDITO NÃO PERMITIDO"},
    {86, "TIPO DE VALOR -CÓDIGO DO TIPO DE VALOR INVÁLIDO / NÃO PREVISTO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {87, "AGÊNCIA/CONTA -REGISTRO TIPO 4 SEM INFORMAÇÃO DE AGÊNCIAS/CONTAS BENEFICIÁRIAS DO RATEIO"},
    {90, "NRO DA LINHA -COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO"},
    {91, "DAC -DAC AGÊNCIA / CONTA CORRENTE INVÁLIDO"},
    {92, "DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
    {93, "ESTADO -SIGLA ESTADO INVÁLIDA"},
    {94, "ESTADO -SIGLA ESTADA INCOMPATÍVEL COM CEP DO SACADO"},
    {95, "CEP -CEP DO SACADO NÃO NUMÉRICO OU INVÁLIDO"},
    {96, "ENDEREÇO -ENDEREÇO / NOME / CIDADE SACADO INVÁLIDO"},
    {97, "SEM MENSAGEM -COBRANÇA MENSAGEM SEM MENSAGEM (SÓ DE CAMPOS FIXOS), PORÉM COM REGISTRO DO TIPO 7 OU 8"},
    {98, "FLASH INVÁLIDO -REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
    {99, "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
};
constexpr TMotivo kMotivosInterInstrucaoCancelada[] = {
    {1156, "NÃO PROTESTAR"},
    {2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
};
constexpr TMotivo kMotivosInterInstrucaoProtestoRejeitadaSustadaOuPendente[] = {
    {1610, "DOCUMENTAÇÃO SOLICITADA AO CEDENTE"},
    {3111, "SUSTAÇÃO SOLICITADA AG. CEDENTE"},
    {3228, "ATOS DA CORREGEDORIA ESTADUAL"},
    {3244, "PROTESTO SUSTADO / CEDENTE NÃO ENTREGOU A DOCUMENTAÇÃO"},
    {3269, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA/IRREGULAR"},
    {3301, "CGC/CPF DO SACADO INVÁLIDO/INCORRETO"},
    {3319, "SACADOR/AVALISTA E PESSOA FÍSICA"},
    {3327, "CEP DO SACADO INCORRETO"},
    {3335, "DEPOSITÁRIA INCOMPATÍVEL COM CEP DO SACADO"},
    {3343, "CGC/CPF SACADOR INVALIDO/INCORRETO"},
    {3350, "ENDEREÇO DO SACADO INSUFICIENTE"},
    {3368, "PRAÇA PAGTO INCOMPATÍVEL COM ENDEREÇO"},
    {3376, "FALTA NÚMERO/ESPÉCIE DO TÍTULO"},
    {3384, "TÍTULO ACEITO S/ ASSINATURA DO SACADOR"},
    {3392, "TÍTULO ACEITO S/ ENDOSSO CEDENTE OU IRREGULAR"},
    {3400, "TÍTULO SEM LOCAL OU DATA DE EMISSÃO"},
    {3418, "TÍTULO ACEITO COM VALOR EXTENSO DIFERENTE DO NUMÉRICO"},
    {3426, "TÍTULO ACEITO DEFINIR ESPÉCIE DA DUPLICATA"},
    {3434, "DATA EMISSÃO POSTERIOR AO VENCIMENTO"},
    {3442, "TÍTULO ACEITO DOCUMENTO NÃO PROSTESTÁVEL"},
    {3459, "TÍTULO ACEITO EXTENSO VENCIMENTO IRREGULAR"},
    {3467, "TÍTULO ACEITO FALTA NOME FAVORECIDO"},
    {3475, "TÍTULO ACEITO FALTA PRAÇA DE PAGAMENTO"},
    {3483, "TÍTULO ACEITO FALTA CPF ASSINANTE CHEQUE"},
};
constexpr TMotivo kMotivosInterInstrucaoRejeitada[] = {
    {1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {6, "NOSSO NÚMERO IGUAL A ZEROS"},
    {9, "CGC/CPF DO SACADOR/AVALISTA INVÁLIDO"},
    {10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {14, "REGISTRO EM DUPLICIDADE"},
    {15, "CGC/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {21, "TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {22, "TÍTULO BAIXADO OU LIQUIDADO"},
    {23, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {24, "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {25, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {27, "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
    {28, "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
    {29, "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO, OU VALORDO ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
    {30, "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
    {31, "EXISTE UMA OCORRÊNCIA DO SACADO QUE BLOQUEIA A INSTRUÇÃO"},
    {32, "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
    {33, "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
    {34, "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
    {35, "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
    {36, "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
};
constexpr TMotivo kMotivosInterRegistroConfirmado[] = {
    {1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
};

constexpr std::string_view kContratual42Vortx = "CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE";

std::span<const TMotivo> MotivosDoTipoInter(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRetornoAlegacaoDoSacado: return kMotivosInterAlegacaoDoSacado;
    case toRetornoAlteracaoDadosRejeitados: return kMotivosInterAlteracaoDadosRejeitados;
    case toRetornoBaixaRejeitada: return kMotivosInterBaixaRejeitada;
    case toRetornoChequeDevolvido: return kMotivosInterChequeDevolvido;
    case toRetornoCobrancaContratual: return kMotivosInterCobrancaContratual;
    case toRetornoEntradaRejeitadaCarne:
    case toRetornoRegistroRecusado: return kMotivosInterEntradaRejeitadaCarne;
    case toRetornoInstrucaoCancelada: return kMotivosInterInstrucaoCancelada;
    case toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente:
      return kMotivosInterInstrucaoProtestoRejeitadaSustadaOuPendente;
    case toRetornoInstrucaoRejeitada: return kMotivosInterInstrucaoRejeitada;
    case toRetornoRegistroConfirmado: return kMotivosInterRegistroConfirmado;
    default: return {};
  }
}

// --- Inter's records ------------------------------------------------------------------------

// Header (type 0), CNAB 400 — Inter's remittance layout.
constexpr TCampoCnab kHeaderInter400[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 110, 'X', "Brancos"},
    {111, 117, '9', "Número sequencial da remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalheInter400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 20, 'X', "Brancos"},
    {21, 23, 'X', "Carteira"},
    {24, 27, '9', "Agência"},
    {28, 37, '9', "Conta corrente e dígito"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 65, 'X', "Brancos"},
    {66, 66, '9', "Código da multa"},
    {67, 79, '9', "Valor da multa"},
    {80, 83, '9', "Percentual da multa"},
    {84, 89, '9', "Data da multa"},
    {90, 100, '9', "Nosso número e dígito"},
    {101, 108, 'X', "Brancos"},
    {109, 110, '9', "Identificação da ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 141, '9', "Data limite de pagamento (dias)"},
    {142, 147, 'X', "Brancos"},
    {148, 149, 'B', "Espécie do título"},
    {150, 150, 'X', "Identificação"},
    {151, 159, 'X', "Brancos"},
    {160, 160, '9', "Código de mora"},
    {161, 173, '9', "Valor de mora ao dia"},
    {174, 177, '9', "Taxa de mora ao mês"},
    {178, 183, '9', "Data de mora"},
    {184, 184, '9', "Código do desconto"},
    {185, 197, '9', "Valor do desconto"},
    {198, 201, '9', "Taxa do desconto"},
    {202, 207, '9', "Data do desconto"},
    {208, 220, '9', "Valor do abatimento"},
    {221, 222, '9', "Tipo de inscrição do pagador"},
    {223, 236, '9', "Número de inscrição do pagador"},
    {237, 276, 'X', "Nome do pagador"},
    {277, 316, 'X', "Endereço completo do pagador"},
    {317, 324, '9', "CEP do pagador"},
    {325, 394, 'X', "Mensagem"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail (type 3, e-mail and guarantor), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe3Inter400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 51, 'X', "E-mail do pagador"},
    {52, 61, 'X', "Brancos"},
    {62, 63, 'X', "Tipo de inscrição do sacador/avalista"},
    {64, 77, 'X', "Número de inscrição do sacador/avalista"},
    {78, 137, 'X', "Nome do sacador/avalista"},
    {138, 197, 'X', "Endereço do sacador/avalista"},
    {198, 242, 'X', "Bairro do sacador/avalista"},
    {243, 250, 'X', "CEP do sacador/avalista"},
    {251, 280, 'X', "Cidade do sacador/avalista"},
    {281, 282, 'X', "UF do sacador/avalista"},
    {283, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same layout.
constexpr TCampoCnab kTrailerInter400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 7, '9', "Quantidade de registros de detalhe"},
    {8, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kRegistrosInter[] = {
    {"Header", 400, Marca400('0'), kHeaderInter400},
    {"Detalhe", 400, Marca400('1'), kDetalheInter400},
    {"Detalhe de e-mail e sacador/avalista", 400, Marca400('3'), kDetalhe3Inter400},
    {"Trailer", 400, Marca400('9'), kTrailerInter400},
};

constexpr TDadosBanco kDadosInter{
    .Nome = "INTER",
    .Numero = 77,
    .Digito = 9,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 9,
    .TamanhoCarteira = 3,
    .CodigosMoraAceitos = "012",
    .Ocorrencias = &kOcorrenciasInterVortx,
    .MovimentosLidos = &kMovimentosLidosInter,
};

constexpr const char* kCarteiraBancoInter = "112";

[[noreturn]] void SemCnab240Inter() { throw rtl::Exception("Não permitido para o layout deste banco."); }

// The title's own number zero-filled to the size of its carteira. The getter sets that size
// first, so it is read only after the getter has run.
std::string NossoNumeroInter(TRUViTitulo& titulo, const TRUViBancoClass& banco) {
  const std::string numero = titulo.NossoNumero();
  return ZerosEsquerda(numero, banco.TamanhoMaximoNossoNum());
}

// Single blanks between the parts, the runs of blanks collapsed, without accents.
std::string EnderecoInter(std::initializer_list<std::string> partes) {
  std::string texto;
  for (const std::string& p : partes) texto += " " + p;
  texto = rtl::RemoveAccents(rtl::Trim(texto));
  std::string out;
  for (const char ch : texto)
    if (ch != ' ' || out.empty() || out.back() != ' ') out += ch;
  return out;
}

// The title's message lines as one line, cut to `largura`.
std::string MensagemInter(const TRUViTitulo& titulo, int largura) {
  std::string texto;
  for (int i = 0; i < titulo.Mensagem.Count(); ++i) texto += (i ? " " : "") + titulo.Mensagem[i];
  return rtl::Copy(texto, 1, largura);
}

}  // namespace

const TTabelaOcorrencias kOcorrenciasInterVortx{
    .Cnab240 = kProprioInterVortx,
    .Cnab400 = kProprioInterVortx,
    .Comum = kEscritaInter,
    .CodigoNaoListado = "02",
};
const TTabelaOcorrencias kOcorrenciasBS2{
    .Cnab240 = kProprioBS2,
    .Cnab400 = kProprioBS2,
    .Comum = kEscritaInter,
    .CodigoNaoListado = "02",
};
const TTabelaOcorrencias kMovimentosLidosInter{
    .Comum = kMovimentosInter,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

std::string MotivoRejeicaoInter(TRUViTipoOcorrencia tipo, int motivo, bool hifenVortx) {
  if (hifenVortx && tipo == toRetornoCobrancaContratual && motivo == 42) return std::string(kContratual42Vortx);
  if (const TMotivo* m = ProcurarMotivo(MotivosDoTipoInter(tipo), motivo)) return std::string(m->Texto);
  return rtl::Copy(rtl::IntToStrZero(motivo, 2), 1, 2) + " - Outros Motivos";
}

TRUViBancoInter::TRUViBancoInter(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosInter) {}

std::string TRUViBancoInter::GetLocalPagamento() { return "Pagavel em qualquer banco até o vencimento."; }

int TRUViBancoInter::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                  const std::string&) {
  fpTamanhoMaximoNossoNum = carteira == kCarteiraBancoInter ? 11 : 10;
  return fpTamanhoMaximoNossoNum;
}

std::string TRUViBancoInter::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const std::string nossoNumero = NossoNumeroInter(titulo, *this);
  brasil::TRUViCalcDigito& m = fpModulo;
  m.FormulaDigito = brasil::frModulo10;
  m.MultiplicadorInicial = 2;
  m.MultiplicadorFinal = 1;
  m.MultiplicadorAtual = 0;
  m.Documento = Cedente().Agencia() + titulo.Carteira() + nossoNumero;
  m.Calcular();
  return std::to_string(m.DigitoFinal());
}

std::string TRUViBancoInter::MontarCodigoBarras(TRUViTitulo& titulo) {
  if (rtl::StrToInt64Def(titulo.NossoNumero(), 0) == 0)
    throw rtl::Exception("Banco " + fpNome + " Nosso Número não Informado");
  return TRUViBancoClass::MontarCodigoBarras(titulo);
}

std::string TRUViBancoInter::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const std::string nossoNumero = NossoNumeroInter(titulo, *this);
  return Cedente().Agencia() + titulo.Carteira() + ZerosEsquerda(Cedente().CodigoCedente, 7) + nossoNumero +
         (titulo.Carteira() == kCarteiraBancoInter ? "" : CalcularDigitoVerificador(titulo));
}

std::string TRUViBancoInter::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const std::string n = NossoNumeroInter(titulo, *this);
  const TRUViCedente& c = Cedente();
  return c.Agencia() + c.AgenciaDigito + "/" + titulo.Carteira() + "/" + rtl::Copy(n, 1, 10) + "-" +
         (titulo.Carteira() == kCarteiraBancoInter ? rtl::Copy(n, 11, 1) : CalcularDigitoVerificador(titulo));
}

std::string TRUViBancoInter::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + c.AgenciaDigito + "/" + c.Conta();
}

std::string TRUViBancoInter::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoRejeicaoInter(tipo, codMotivo);
}

std::string TRUViBancoInter::GerarRegistroHeader240(int) { SemCnab240Inter(); }
void TRUViBancoInter::LerRetorno240(const TLinhasRetorno&) { SemCnab240Inter(); }

std::span<const TRegistroCnab> TRUViBancoInter::RegistrosCnab() const { return kRegistrosInter; }

void TRUViBancoInter::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  fNumeroRemessa = numeroRemessa;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosInter[0], {"01REMESSA01", "COBRANCA", "", Cedente().NomeCedente, std::to_string(fpNumero), "INTER",
                           DataCnab(Agora(), "ddmmyy"), "", std::to_string(numeroRemessa), "", "000001"})));
}

void TRUViBancoInter::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const std::string ocorrencia = MovimentoDoTitulo(titulo, "01", fpNome);
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;

  std::string codigoMora = "0", valorMora = "0", dataMora;
  if (titulo.ValorMoraJuros > 0) {
    codigoMora = titulo.CodigoMoraJuros == cjValorDia ? "1" : "2";
    valorMora = std::to_string(rtl::Round(static_cast<long double>(titulo.ValorMoraJuros) * 100));
    dataMora = DefineDataMoraJuros(titulo, "ddmmyy");
  }
  std::string codigoDesconto;
  switch (titulo.TipoDesconto) {
    case tdValorFixoAteDataInformada: codigoDesconto = "1"; break;
    case tdPercentualAteDataInformada: codigoDesconto = "4"; break;
    case tdValorAntecipacaoDiaCorrido: codigoDesconto = "2"; break;
    case tdValorAntecipacaoDiaUtil: codigoDesconto = "3"; break;
    case tdPercentualSobreValorNominalDiaCorrido: codigoDesconto = "5"; break;
    case tdPercentualSobreValorNominalDiaUtil: codigoDesconto = "6"; break;
    default: codigoDesconto = "0"; break;
  }
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const std::string tipoSacado = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  const std::string especie = titulo.EspecieDoc == "DM" ? "01" : titulo.EspecieDoc;
  // The bank takes 30 or 60 days to pay after the due date; any other count is none. The days
  // are counted whole: a limit 286 days on is no 30.
  int64_t diasLimite = 0;
  if (titulo.DataLimitePagto > 0 && titulo.Vencimento() <= titulo.DataLimitePagto)
    diasLimite = rtl::Round(static_cast<long double>(titulo.DataLimitePagto - titulo.Vencimento()));
  if (diasLimite != 30 && diasLimite != 60) diasLimite = 0;

  const std::string carteira = rtl::Trim(titulo.Carteira());
  std::string nossoNumeroDigito;
  if (carteira == kCarteiraBancoInter) {
    titulo.SetNossoNumero("0");  // the bank numbers the titles of this carteira
    nossoNumeroDigito = "00000000000";
  } else {
    nossoNumeroDigito = titulo.NossoNumero() + CalcularDigitoVerificador(titulo);
  }

  const bool multa = titulo.PercentualMulta > 0;
  const std::string codigoMulta = !multa ? "0" : titulo.MultaValorFixo ? "1" : "2";
  const std::string valorMulta = titulo.MultaValorFixo ? Centavos(titulo.PercentualMulta) : "0";
  const std::string percentualMulta =
      titulo.MultaValorFixo ? "0" : std::to_string(rtl::Round(static_cast<long double>(titulo.PercentualMulta) * 100));
  const std::string dataMulta = titulo.DataMulta > 0 && multa ? DataCnab(titulo.DataMulta, "ddmmyy") : "0";

  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosInter[1],
      {"1", "", carteira, "0001", c.Conta() + c.ContaDigito, titulo.SeuNumero, "", codigoMulta, valorMulta,
       percentualMulta, dataMulta, nossoNumeroDigito, "", ocorrencia, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), std::to_string(diasLimite), "",
       especie, "N", "", codigoMora, codigoMora == "1" ? valorMora : "0", codigoMora == "2" ? valorMora : "0",
       dataMora.empty() ? "0" : dataMora, codigoDesconto, Centavos(titulo.ValorDesconto), "0000",
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyy") : "0", Centavos(titulo.ValorAbatimento), tipoSacado,
       Documento(s.CNPJCPF), rtl::RemoveAccents(s.NomeSacado),
       EnderecoInter({s.Logradouro, s.Numero, s.Complemento, s.Bairro, s.Cidade, s.UF}), rtl::OnlyNumber(s.CEP),
       MensagemInter(titulo, 70), std::to_string(remessa.Count() + 1)})));

  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  if (s.Email.empty() && a.CNPJCPF.empty()) return;
  const bool avalista = !a.CNPJCPF.empty();
  const auto seAvalista = [avalista](const std::string& v) { return avalista ? v : std::string(); };
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosInter[2],
      {"3", s.Email, "", seAvalista(a.Pessoa == pFisica ? "01" : "02"), seAvalista(ZerosEsquerda(Documento(a.CNPJCPF), 14)),
       seAvalista(BrancosEsquerda(rtl::RemoveAccents(a.NomeAvalista), 60)),
       seAvalista(EnderecoInter({a.Logradouro, a.Numero, a.Complemento})), seAvalista(a.Bairro),
       seAvalista(ZerosEsquerda(rtl::OnlyNumber(a.CEP), 8)), seAvalista(a.Cidade), seAvalista(a.UF), "",
       std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoInter::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosInter[3], {"9", std::to_string(remessa.Count() - 1), "", std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoInter::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string nomeCedente = TextoTrim(header, 47, 76);
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  TRUViCedente& cedente = Cedente();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    if (boleto.LeCedenteRetorno) {
      cedente.NomeCedente = nomeCedente;
      cedente.SetAgencia(Texto(linha, 24, 27));
      cedente.SetConta(Texto(linha, 28, 37));
    } else {
      // Columns 28-37 hold the account and its digit.
      ValidarDadosRetorno(Texto(linha, 24, 27), Texto(linha, 28, 36));
    }
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 98, 107);
    t.SetCarteira(Texto(linha, 87, 89));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 90, 91)));
    if (t.OcorrenciaOriginal.Tipo == toRetornoRegistroRecusado) t.DescricaoMotivoRejeicaoComando.Add(TextoTrim(linha, 241, 380));
    t.DataOcorrencia = Data(retorno, linha, 92, 94, 96, 2);
    t.EspecieDoc = "DM";
    if (Inteiro(linha, 119, 124) != 0) t.SetVencimento(Data(retorno, linha, 119, 121, 123, 2));
    t.SetValorDocumento(Valor(linha, 125, 137));
    t.ValorRecebido = Valor(linha, 160, 172);
    const bool completo = boleto.LerNossoNumeroCompleto || t.Carteira() == kCarteiraBancoInter;
    t.SetNossoNumero(Texto(linha, 71, completo ? 81 : 80));
    t.Sacado.NomeSacado = Texto(linha, 182, 221);
    t.Sacado.CNPJCPF = TextoTrim(linha, 227, 240);
    if (Inteiro(linha, 173, 178) != 0) t.DataCredito = Data(retorno, linha, 173, 175, 177, 2);
  }
}

std::string TRUViBancoInter::CalcularNomeArquivoRemessa() {
  TRUViBoleto& boleto = Boleto();
  fNumeroRemessa = boleto.NumeroArquivo;
  boleto.NomeArqRemessa = "CI400_001_" + rtl::IntToStrZero(fNumeroRemessa, 7) + ".rem";
  return CaminhoArquivo(boleto.DirArqRemessa, boleto.NomeArqRemessa);
}

}  // namespace boleto
