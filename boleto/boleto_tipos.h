// The enumerations of the boleto model and the component's error class. Plain types, safe
// to share between threads.
#pragma once

#include <string>

#include "platform/rtl/exceptions.h"

namespace boleto {

// The boleto component's own error: bad title or issuer data found by the base rules.
// A layout's own refusals raise the general rtl::Exception, as the banks' rules say.
class ERUViBoleto : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// The refusals of the layouts of Cora and Asaas, which take no CNAB files.
class ERUViBoletoCoraException : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};
class ERUViBoletoAsaasException : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// The bank kinds of the factory; the monitor stores a bank account's kind as its name
// ("cobCaixaEconomica"). The order carries no meaning.
#define QV_BOLETO_TIPOS_COBRANCA(X) \
   X(cobNenhum) X(cobASAAS) X(cobBancoABCBrasil) X(cobBancoAilos) X(cobBancoAlfa) \
   X(cobBancoARBI) X(cobBancoAsaas) X(cobBancoAthenaBradesco) X(cobBancoBocomBBM) \
   X(cobBancoC6) X(cobBancoCECRED) X(cobBancoCora) X(cobBancoCredisan) X(cobBancoCresol) \
   X(cobBancoCresolSCRS) X(cobBancoDaAmazonia) X(cobBancoDoBrasil) X(cobBancoDoBrasilAPI) \
   X(cobBancoDoBrasilSICOOB) X(cobBancoDoBrasilWS) X(cobBancoDoNordeste) X(cobBancoFibra) \
   X(cobBancoIndustrialBrasil) X(cobBancoInter) X(cobBancoMercantil) \
   X(cobBancoMultiplicaBradesco) X(cobBancoob) X(cobBancoOriginal) X(cobBancoPefisa) \
   X(cobBancoPetraBradesco) X(cobBancoPine) X(cobBancoPineBradesco) X(cobBancoQITechSCD) \
   X(cobBancoRendimento) X(cobBancoSafra) X(cobBancoSicoob) X(cobBancoSisprime) \
   X(cobBancoSisprimeAPI) X(cobBancoSofisa) X(cobBancoSofisaItau) X(cobBancoSofisaSantander) \
   X(cobBancoSulcredi) X(cobBancoUY3) X(cobBancoVortx) X(cobBancoVotorantim) X(cobBanese) \
   X(cobBanestes) X(cobBanrisul) X(cobBicBanco) X(cobBradesco) X(cobBradescoSICOOB) X(cobBRB) \
   X(cobBS2) X(cobBTGPactual) X(cobCaixaEconomica) X(cobCaixaSicob) X(cobCitiBank) \
   X(cobCrediSIS) X(cobDaycoval) X(cobHSBC) X(cobItau) X(cobMoneyPlus) X(cobPenseBankAPI) \
   X(cobSafraBradesco) X(cobSantander) X(cobSicred) X(cobUnicredES) X(cobUnicredRS) \
   X(cobUnicredSC) X(cobUniprime) X(cobUniprimeNortePR)

enum TRUViTipoCobranca {
#define QV_BOLETO_ENUM_ITEM(n) n,
  QV_BOLETO_TIPOS_COBRANCA(QV_BOLETO_ENUM_ITEM)
#undef QV_BOLETO_ENUM_ITEM
};

// The member's name ("cobBancoob").
std::string TipoCobrancaToStr(TRUViTipoCobranca tipo);
// The member of that name, compared exactly as the monitor stores it; any other text
// raises ERUViBoleto "Tipo de cobrança desconhecido: <text>".
TRUViTipoCobranca StrToTipoCobranca(const std::string& nome);

// Remittance instructions (toRemessa..., toRemessaRegistrar first), return occurrences
// (toRetorno...) and toTipoOcorrenciaNenhum, the "no occurrence" of the code tables.
enum TRUViTipoOcorrencia {
    toRemessaRegistrar, toRemessaBaixar, toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento, toRemessaAlterarVencimento, toRemessaConcederDesconto,
    toRemessaCancelarDesconto, toRemessaProtestar, toRemessaCancelarInstrucaoProtestoBaixa,
    toRemessaCancelarInstrucaoProtesto, toRemessaAlterarJurosMora, toRemessaDispensarJuros,
    toRemessaAlterarMulta, toRemessaDispensarMulta, toRemessaAlterarDesconto,
    toRemessaNaoConcederDesconto, toRemessaAlterarValorAbatimento,
    toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarPrazoDevolucao,
    toRemessaAlterarDadosRateioCredito, toRemessaPedidoCancelamentoDadosRateioCredito,
    toRemessaAlterarDadosPagador, toRemessaAlterarValorTitulo, toRemessaAlterarValorMinimo,
    toRemessaAlterarUsoEmpresa, toRemessaAlterarPrazoProtesto, toRemessaAlterarOutrosDados,
    toRemessaAlterarDadosEmissaoBloqueto, toRemessaAlterarProtestoDevolucao,
    toRemessaAlterarDevolucaoProtesto, toRemessaAlterarControleParticipante,
    toRemessaAlterarNumeroControle, toRemessaAlteracaoValorNominal,
    toRemessaAlterarValorMaximo, toRemessaNaoProtestar, toRemessaSustarProtesto,
    toRemessaAlterarNumeroDiasProtesto, toRemessaOutrasOcorrencias,
    toRemessaAlterarExclusivoCliente, toRemessaNaoCobrarJurosMora, toRemessaCobrarJurosMora,
    toRemessaBaixaporPagtoDiretoCedente, toRemessaAlterarPrazoLimiteRecebimento,
    toRemessaDispensarPrazoLimiteRecebimento, toRemessaNegativacaoSemProtesto,
    toRemessaTransferenciaCarteira, toRemessaProtestoFinsFalimentares,
    toRemessaTransfCessaoCreditoIDProd10, toRemessaDevTransferenciaCarteira,
    toRemessaAcertarRateioCredito, toRemessaCancelarRateioCredito, toRemessaAlterarSeuNumero,
    toRemessaAlterarNumeroTituloBeneficiario, toRemessaAlterarDadosSacadorAvalista,
    toRemessaRecusaAlegacaoPagador, toRemessaPedidoDesagendamentoDebietoAutom,
    toRemessaOutrasAlteracoes, toRemessaCancelarInstrucao, toRemessaAlterarModalidade,
    toRemessaNegativacaoSerasa, toRemessaExcluirNegativacaoSerasa, toRemessaPedidoNegativacao,
    toRemessaExcluirNegativacaoBaixar, toRemessaExcluirNegativacaoManterEmCarteira,
    toRemessaSustarProtestoManterCarteira, toRemessaSustarProtestoBaixarTitulo,
    toRemessaProtestoAutomatico, toRemessaAlterarStatusDesconto,
    toRemessaAlterarVencSustarProtesto, toRemessaRecusaAlegacaoSacado,
    toRemessaExcluirSacadorAvalista, toRemessaAlterarVencimentoSustarProtesto,
    toRemessaCedenteDiscordaSacado, toRemessaCedenteSolicitaDispensaJuros,
    toRemessaBaixaTituloNegativadoSemProtesto, toRemessaAlterarEspecieTitulo,
    toRemessaAlterarContratoCobran, toRemessaHibrido, toRemessaProrrogarVencimento,
    toRemessaNaoBaixarAutomaticamente, toRemessaAlteracaoPercentualParaMinimo,
    toRemessaAlteracaoPercentualParaMaximo, toRemessaAlteracaoPercentualParaMinimoMaximo,
    toRemessaAlteracaoQuantidadeParcela, toRemessaProtestarUrgente, toRemessaRegistrarDireta,
    toRemessaAlterarNumeroDiasBaixa, toRemessaAlterarValorMinimoMaximo,
    toRemessaDebitarEmConta, toRemessaExcluirNegativacaoSerasaBaixar,
    // Return occurrences.
    toRetornoSolicitacaoImpressaoTituloConfirmada, toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado, toRetornoTransferenciaCarteiraEntrada,
    toRetornoTransferenciaCarteiraBaixa, toRetornoLiquidado,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoBaixado,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoLiquidadoAposBaixaOuNaoRegistro,
    toRetornoRecebimentoInstrucaoProtestar, toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoEncaminhadoACartorio, toRetornoRetiradoDeCartorio, toRetornoBaixaPorProtesto,
    toRetornoInstrucaoRejeitada, toRetornoAlteracaoUsoCedente, toRetornoDebitoTarifas,
    toRetornoAlteracaoOutrosDadosRejeitada, toRetornoConfirmacaoInclusaoBancoSacado,
    toRetornoConfirmacaoAlteracaoBancoSacado, toRetornoConfirmacaoExclusaoBancoSacado,
    toRetornoEmissaoBloquetoBancoSacado, toRetornoManutencaoSacadoRejeitada,
    toRetornoEntradaTituloBancoSacadoRejeitada, toRetornoManutencaoBancoSacadoRejeitada,
    toRetornoBaixaOuLiquidacaoEstornada, toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoLiquidadoOnLine, toRetornoEstornoLiquidacaoOnLine,
    toRetornoTituloDDAReconhecidoPagador, toRetornoTituloDDANaoReconhecidoPagador,
    toRetornoTituloDDARecusadoCIP, toRetornoConfirmacaoAlteracaoValorNominal,
    toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo, toRetornoBaixaManualConfirmada,
    toRetornoAbatimentoConcedido, toRetornoAbatimentoCancelado, toRetornoVencimentoAlterado,
    toRetornoPrazoProtestoAlterado, toRetornoPrazoDevolucaoAlterado, toRetornoDadosAlterados,
    toRetornoAlteracaoReemissaoBloquetoConfirmada,
    toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
    toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada, toRetornoTituloEmSer,
    toRetornoLiquidadoEmCartorio, toRetornoBaixadoPorDevolucao, toRetornoProtestoSustado,
    toRetornoEstornoProtesto, toRetornoProtestoOuSustacaoEstornado,
    toRetornoTarifaDeManutencaoDeTitulosVencidos, toRetornoOutrasTarifasAlteracao,
    toRetornoEstornoBaixaLiquidacao, toRetornoOutrasOcorrencias, toRetornoCustasCartorio,
    toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual,
    toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, toRetornoTituloNaoExiste,
    toRetornoLiquidadoPorConta, toRetornoLiquidadoSaldoRestante, toRetornoBaixaAutomatica,
    toRetornoBaixadoInstAgencia, toRetornoProtestado, toRetornoTituloJaBaixado,
    toRetornoEntradaEmCartorio, toRetornoOcorrenciasDoSacado,
    toRetornoAlteracaoDadosRejeitados, toRetornoIOFInvalido,
    toRetornoRecebimentoInstrucaoNaoProtestar, toRetornoComandoRecusado,
    toRetornoLiquidadoSemRegistro, toRetornoTransferenciaCarteira,
    toRetornoReembolsoDevolucaoDescontoVendor, toRetornoLiquidadoParcialmente,
    toRetornoProtestoImediatoFalencia, toRetornoReservado, toRetornoBaixaLiquidadoEdital,
    toRetornoAlteracaoInstrucao, toRetornoAguardandoAutorizacaoProtestoEdital,
    toRetornoDevolvidoPeloCartorio, toRetornoCobrancaCreditar, toRetornoTransitoPagoCartorio,
    toRetornoReembolsoTransferenciaDescontoVendor, toRetornoReembolsoNaoEfetuado,
    toRetornoDespesasProtesto, toRetornoRelacaoDeTitulos,
    toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, toRetornoSustacaoEnvioCartorio,
    toRetornoPagadorDDA, toRetornoAcertoDadosRateioCredito, toRetornoCancelamentoDadosRateio,
    toRetornoInstrucaoCancelada, toRetornoEmTransito, toRetornoBaixadoFrancoPagamento,
    toRetornoEntradaBorderoManual, toRetornoTransferenciaCedente, toRetornoDespesaCartorio,
    toRetornoDebitoDiretoAutorizado, toRetornoDebitoDiretoNaoAutorizado,
    toRetornoRecebimentoInstrucaoAlterarValorTitulo, toRetornoAlteracaoDataEmissao,
    toRetornoAlteracaoEspecie, toRetornoAlteracaoSeuNumero, toRetornoEqualizacaoVendor,
    toRetornoRecebimentoInstrucaoAlterarJuros, toRetornoDebitoEmConta,
    toRetornoBaixaTransferenciaParaDesconto, toRetornoBaixaSimples, toRetornoBaixaSolicitada,
    toRetornoNomeSacadoAlterado, toRetornoEnderecoSacadoAlterado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, toRetornoEmailSMSRejeitado,
    toRetornoAlterarPrazoLimiteRecebimento, toRetornoDispensarPrazoLimiteRecebimento,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca, toRetornoChequeDevolvido,
    toRetornoChequeCompensado, toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca,
    toRetornoTituloPagoEmCheque, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira,
    toRetornoTarifaMensalBaixasCarteira, toRetornoTarifaMensalBaixasBancosCorrespCarteira,
    toRetornoBaixaTituloNegativadoSemProtesto, toRetornoConfirmacaoPedidoDispensaMulta,
    toRetornoConfirmacaoPedidoCobrancaMulta, toRetornoJurosDispensados,
    toRetornoConfirmacaoRecebPedidoNegativacao, toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas, toRetornoConfirmacaoEmailSMS,
    toRetornoAcertoControleParticipante, toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoAlterarSacadorAvalista, toRetornoTipoCobrancaAlterado,
    toRetornoChequePendenteCompensacao, toRetornoAcertoDepositaria,
    toRetornoTituloPagamentoCancelado, toRetornoEntradaRejeitaCEPIrregular,
    toRetornoBaixaRejeitada, toRetornoEstornoPagamento, toRetornoTituloSustadoJudicialmente,
    toRetornoConfirmacaoPedidoExclNegativacao, toRetornoBaixadoViaArquivo,
    toRetornoDesagendamentoDebitoAutomatico, toRetornoEntradaNegativacaoRejeitada,
    toRetornoExclusaoNegativacaoRejeitada, toRetornoExcusaoNegativacaoOutrosMotivos,
    toRetornoOcorrenciaInfOutrosMotivos, toRetornoSegundaViaInstrumentoProtesto,
    toRetornoSegundaViaInstrumentoProtestoCartorio, toRetornoRemessaRejeitada,
    toRetornoTarifaOcorrencias, toRetornoSustacaoSolicitada, toRetornoTarifaInstrucao,
    toRetornoConfirmacaoAlteracaoJurosMora, toRetornoManutencaoTituloVencido,
    toRetornoDescontoConcedido, toRetornoDescontoCancelado, toRetornoDescontoRetificado,
    toRetornoAlterarDataDesconto, toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoDispensarIndexador, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoInclusaoNegativacao, toRetornoExclusaoNegativacao,
    toRetornoConfirmacaoInstrucaoAnuencia, toRetornoConfInstrucaoProtesto,
    toRetornoConfInstrucaoSustarProtesto, toRetornoEntradaRejeitadaCarne,
    toRetornoSustadoJudicial, toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor,
    toRetornoProtestoSustadoDefinitivo, toRetornoLiquidadoTituloDescontado,
    toRetornoProtestadoEmCartorio, toRetornoTituloDescontado, toRetornoTituloDescontavel,
    toRetornoEntradaConfirmadaNaCip, toRetornoBaixaPorTerSidoLiquidado,
    toRetornoDebitoMensalTarifasOutrasInstrucoes,
    toRetornoDebitoMensalTarifasSustacaoProtestos, toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosBaixa, toRetornoCobrancaContratual, toRetornoAlegacaoDoSacado,
    toRetornoTarifaAvisoCobranca, toRetornoTarifaExtratoPosicao,
    toRetornoTarifaDeRelacaoDasLiquidacoes, toRetornoCustasProtesto, toRetornoCustasSustacao,
    toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital,
    toRetornoTarifaEmissaoBoletoEnvioDuplicata,
    toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata,
    toRetornoDebitoMensalTarifasExtradoPosicao, toRetornoDebitoMensalTarifasOutrasOcorrencias,
    toRetornoDebitoMensalTarifasProtestos, toRetornoCustasSustacaoJudicial,
    toRetornoTarifaMensalLiquidacoesCarteira,
    toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira, toRetornoCustasIrregularidade,
    toRetornoBaixaCreditoCCAtravesSispag, toRetornoTarifaEmissaoAvisoMovimentacaoTitulos,
    toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos,
    toRetornoEntradaConfirmadaRateioCredito, toRetornoEntradaRegistradaAguardandoAvaliacao,
    toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp,
    toRetornoConfirmacaoEntradaCobrancaSimples, toRetornoInstrucaoNegativacaoExpressaRejeitada,
    toRetornoConfRecebimentoInstEntradaNegativacaoExpressa,
    toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa,
    toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa,
    toRetornoNegativacaoExpressaInformacional, toRetornoConfEntradaNegativacaoExpressaTarifa,
    toRetornoConfCancelamentoNegativacaoExpressaTarifa,
    toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa,
    toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica,
    toRetornoTarifaEmailCobrancaAtivaEletronica, toRetornoTarifaSMSCobrancaAtivaEletronica,
    toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica,
    toRetornoTarifaMensalEmailCobrancaAtivaEletronica,
    toRetornoTarifaMensalSMSCobrancaAtivaEletronica,
    toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa,
    toRetornoTarifaMensalCancelamentoNegativacaoExpressa,
    toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao,
    toRetornoConfInstrucaoNaoProtestar, toRetornoConfirmacaoCancelamentoBaixaAutomatica,
    toRetornoConfInstrucaoSustacaoProtesto, toRetornoConfRecPedidoExclusaoNegativacao,
    toRetornoConfRecPedidoNegativacao, toRetornoConfEntradaNegativacao,
    toRetornoConfAlteracaoDiasBaixaAutomatica, toRetornoConfInstrucaoNaoBaixarAutomaticamente,
    toRetornoConfirmacaoProtesto, toRetornoConfirmacaoSustacao,
    toRetornoProtestoSustadoJudicialmente, toRetornoAlteracaoPercentualMinimoMaximo,
    toRetornoAlteracaoPercentualMinimo, toRetornoAlteracaoPercentualMaximo,
    toRetornoAlteracaoQuantidadeParcela, toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica,
    toRetornoConfirmacaoPedidoAlteracaoBeneficiarioTitulo,
    toTipoOcorrenciaNenhum,
};

enum TRUViLayoutRemessa { c400, c240 };
enum TRUViCarteiraEnvio { tceCedente, tceBanco, tceBancoEmail };
enum TRUViAceiteTitulo { atSim, atNao };
enum TRUViPessoa { pFisica, pJuridica, pOutras, pNenhum };
// The issuer's kind: pFisica or pJuridica only.
using TRUViPessoaCedente = TRUViPessoa;
enum TRUViResponEmissao { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite, tbBancoPreEmite };
enum TRUViTipoDesconto {
  tdNaoConcederDesconto, tdValorFixoAteDataInformada, tdPercentualAteDataInformada,
  tdValorAntecipacaoDiaCorrido, tdValorAntecipacaoDiaUtil, tdPercentualSobreValorNominalDiaCorrido,
  tdPercentualSobreValorNominalDiaUtil, tdCancelamentoDesconto,
};
enum TRUViCodigoJuros { cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal, cjTaxaDiaria };
enum TRUViCodigoMulta { cmValorFixo, cmPercentual, cmIsento };
enum TRUViCodigoDesconto { cdSemDesconto, cdValorFixo, cdPercentual };
enum TRUViCaracTitulo {
  tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor, tcDireta, tcSimplesRapComReg,
  tcCaucionadaRapComReg, tcDiretaEspecial,
};
enum TRUViTipoDiasIntrucao { diCorridos, diUteis };
enum TRUViCodigoNegativacao {
  cnNenhum, cnProtestarCorrido, cnProtestarUteis, cnNaoProtestar, cnNegativar, cnNaoNegativar,
  cnCancelamento, cnNegativarUteis,
};
enum TRUViIdentDistribuicao { tbBancoDistribui, tbClienteDistribui };
enum TRUViTipoCarteira { tctSimples, tctRegistrada, tctEletronica };
enum TRUViPIXTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };
enum TTipo_Pagamento {
  tpAceita_Qualquer_Valor, tpAceita_Valores_entre_Minimo_Maximo, tpNao_Aceita_Valor_Divergente,
  tpSomente_Valor_Minimo,
};

}  // namespace boleto
