// The NFS-e layer's enumerations and their wire texts (the texts a value takes in XML, JSON
// and INI), the display texts of some of them, three text utilities shared by the layouts
// and providers, and the country and currency tables. The declaration order of every
// enumeration is part of the contract: array converters index their texts by the ordinal.
//
// Two families of converters:
//   - pair lists: XToStr(value) gives the value's text ("" for a value without one);
//     StrToX(ok, text) compares the text with the list in order, ignoring letter case and
//     without trimming, and gives the first equal text's value with ok true, or the type's
//     first value with ok false. They never raise.
//   - arrays (TnfseNaturezaOperacao, TLogradouroLocalPrestacaoServico, TcMotivoEmisTI,
//     TServicoAPIPadraoNacional, TIdLocalIncidencia, TfinNFSe, TindFinal, TindDest,
//     TtipoChaveDFe, TtpReeRepRes, TtpOperGovNFSe): StrToX(text) compares exactly (case and
//     blanks count) and raises rtl::Exception "Valor string inválido para <type>: <text>"
//     when nothing is equal.
// Enumerations whose texts differ from provider to provider have no converter here; the
// provider interface translates them (provider/nfsex_interface.h).
//
// Everything here reads constant data and may be called from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/datetime.h"

namespace nfse {

// ---- Component, documents and files --------------------------------------------------------

enum TStatusRUViNFSe {
  stNFSeIdle, stNFSeRecepcao, stNFSeConsultaSituacao, stNFSeConsulta, stNFSeCancelamento,
  stNFSeSubstituicao, stNFSeImprimir, stNFSeEmail, stNFSeAbrirSessao, stNFSeFecharSessao,
  stNFSeAguardaProcesso, stNFSeEnvioWebService, stNFSeGerarToken, stNFSeConsultarEvento,
  stNFSeConsultarDFe, stNFSeConsultarParam, stNFSeConsultarSeqRps, stNFSeConsultarLinkNFSe,
  stNFSEObterDANFSE
};
enum TStatusRPS { srNormal, srCancelado };
enum TtpXML { txmlRPS, txmlNFSe, txmlEspelho };
enum TFormatoArq { tfaXml, tfaJson, tfaTxt };
enum TAssinaturas { taConfigProvedor, taAssinar, taNaoAssinar };
enum TTipoDANFSE { tpGeral, tpPadraoNacional };
enum TLayout { loABRASF, loProprio, loPadraoNacional };
enum TLayoutNFSe { lnfsProvedor, lnfsPadraoNacionalv1, lnfsPadraoNacionalv101 };
enum TFormatoItemListaServico {
  filsComFormatacao, filsSemFormatacao, filsComFormatacaoSemZeroEsquerda,
  filsSemFormatacaoSemZeroEsquerda, filsNaoSeAplica
};
enum TFormatoDiscriminacao { fdNenhum, fdConsolidado, fdTabulado, fdJson };

// ---- Translated by the providers -------------------------------------------------------------

enum TnfseExigibilidadeISS {
  exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade,
  exiSuspensaDecisaoJudicial, exiSuspensaProcessoAdministrativo, exiISSFixo
};
enum TnfseRegimeEspecialTributacao {
  retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais,
  retCooperativa, retMicroempresarioIndividual, retMicroempresarioEmpresaPP, retLucroReal,
  retLucroPresumido, retSimplesNacional, retImune, retEmpresaIndividualRELI, retEmpresaPP,
  retMicroEmpresario, retOutros, retMovimentoMensal, retISSQNAutonomos, retISSQNSociedade,
  retNotarioRegistrador, retTribFaturamentoVariavel, retFixo, retIsencao,
  retExigibSuspensaJudicial, retExigibSuspensaAdm
};
enum TnfseSimNao { snSim, snNao };
enum TnfseSimNaoOpc { snoSim, snoNao, snoNenhum };
enum TnfseCondicaoPagamento {
  cpAVista, cpNaApresentacao, cpAPrazo, cpCartaoCredito, cpCartaoDebito, cpDeposito, cpCheque,
  cpPIX
};
enum TTipoRPS { trRPS, trNFConjugada, trCupom, trNone };
enum TSituacaoLoteRps {
  sLoteNaoRecibo, sLoteNaoProcessado, sLoteProcessadoErro, sLoteProcessadoSucesso,
  sLoteProcessadoAviso, sLoteEmProcessamento, sLoteValidado, sLoteImportado
};
enum TDeducaoPor { dpNenhum, dpPercentual, dpValor };
enum TTipoDeducao {
  tdNenhum, tdMateriais, tdSubEmpreitada, tdValor, tdVeiculacao, tdPercentual, tdPercMateriais,
  tdIntermediacao, tdEquipamento, tdServicos, tdConstrucaoCivil, tdMercadorias, tdDeducaoVal,
  tdDecisJudicial, tdDeducaoIncentivoFiscal
};
enum TnfseSituacaoTributaria {
  stRetencao, stNormal, stSubstituicao, stNenhum, stRetidoForaMunicipio,
  stDevidoForaMunicipioNaoRetido
};
enum TnfseResponsavelRetencao { rtTomador, rtPrestador, rtIntermediario, rtNenhum };
enum TTipoTributacaoRPS {
  ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento, ttTribnoMunImune,
  ttTribforaMunImune, ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos,
  ttSimplesNacional, ttRetidonoMun
};
enum TTributacao {
  ttIsentaISS, ttNaoIncidencianoMunic, ttImune, ttExigibilidadeSusp, ttNaoTributavel,
  ttTributavel, ttTributavelFixo, ttTributavelSN, ttMEI
};
enum TSituacaoTrib {
  tsTributadaNoPrestador, tsTibutadaNoTomador, tsIsenta, tsImune, tsNaoTributada, tsFixo,
  tsOutroMunicipio
};
enum TTipoPessoa { tpPFNaoIdentificada, tpPF, tpPJdoMunicipio, tpPJforaMunicipio, tpPJforaPais };
enum TtpDedRed {
  drAlimentacao, drMateriais, drProducaoExt, drReembolso, drRepasseConsorciado,
  drRepassePlanoSaude, drServicos, drSubEmpreitada, drProfissionalParceiro, drOutrasDeducoes
};

// ---- Providers -------------------------------------------------------------------------------

// The municipal systems. A provider's name is its identifier without "pro"; that name is
// the provider's text in the services INI and the configuration.
enum TnfseProvedor {
  proNenhum, proPadraoNacional, proAbaco, proABase, proActcon, proAdm, proADPM, proAEG,
  proAgape, proAgili, proAspec, proAssessorPublico, proAsten, proBalker, proBauhaus, proBetha,
  proBHISS, proBWSistemas, proCenti, proCIGA, proCitta, proConam, proContass, proCoplan,
  proCTA, proCTAConsult, proDataSmart, proDBSeller, proDeISS, proDesenvolve, proDigifred,
  proDSF, proeGoverneISS, proeISS, proEL, proElmar, proEloTech, proEquiplano, proeReceita,
  proEtherium, proFacundo, proFGMaiss, profintelISS, proFiorilli, proFisco, proFISSLex,
  proFuturize, proGeisWeb, progeNFe, proGestaoISS, proGiap, proGinfes, proGiss, proGovBR,
  proGovDigital, proGoverna, proHM2, proHorus, proiiBrasil, proInfisc, proIntertec, proIPM,
  proIsaneto, proISSBarueri, proISSCamacari, proISSCambe, proISSCampinas, proISSCuritiba,
  proISSDigital, proISSDSF, proISSe, proISSFortaleza, proISSGoiania, proISSIntel,
  proISSJoinville, proISSLegal, proISSLencois, proISSMap, proISSNatal, proISSNet,
  proISSPortoVelho, proISSRecife, proISSRio, proISSSalvador, proISSSaoPaulo, proISSSJP,
  proISSVitoria, proKalana, proLexsom, proLibre, proLink3, proMegaSoft, proMetropolisWeb,
  proMitra, proModernizacaoPublica, proNEAInformatica, proNFEletronica, proNFOnline,
  proNFSeBrasil, proNotaInteligente, proPrescon, proPriMax, proProdata, proPRODAUB, proPronim,
  proPublica, proPublicSoft, proRLZ, proSam, proSaatri, proSafeWeb, proSH3, proSiam,
  proSiapNet, proSiappa, proSiapSistemas, proSiat, proSigCorp, proSigep, proSigISS,
  proSigISSWeb, proSilTecnologia, proSimple, proSimplISS, proSintese, proSisPMJP,
  proSistemas4R, proSmarAPD, proSmart4, proSoftPlan, proSpeedGov, proSSInformatica,
  proSudoeste, proSysISS, proSystemPro, proTaxTecnologia, proTcheInfo, proTecnos, proThema,
  proTinus, proTiplan, proTributus, proVersaTecnologia, proVirtual, proWebFisco, proWebISS,
  proXTRTecnologia
};
inline constexpr int kQuantidadeProvedores = proXTRTecnologia + 1;  // 147

// ---- Services and modes ----------------------------------------------------------------------

enum TMetodo {
  tmRecepcionar, tmConsultarSituacao, tmConsultarLote, tmConsultarNFSePorRps, tmConsultarNFSe,
  tmConsultarNFSePorFaixa, tmConsultarNFSeServicoPrestado, tmConsultarNFSeServicoTomado,
  tmCancelarNFSe, tmGerar, tmGerarLote, tmRecepcionarSincrono, tmSubstituirNFSe,
  tmAbrirSessao, tmFecharSessao, tmTeste, tmTodos, tmGerarToken, tmEnviarEvento,
  tmConsultarEvento, tmConsultarDFe, tmConsultarParam, tmConsultarSeqRps,
  tmConsultarLinkNFSe, tmConsultarNFSePorChave, tmObterDANFSE
};
enum TmodoEnvio { meAutomatico, meLoteAssincrono, meLoteSincrono, meUnitario, meTeste };

// ---- Coded fields with texts of their own ------------------------------------------------------

enum TStatusNFSe { snNormal, snCancelado, snSubstituido };
// One value per code, named "no" + the code, then noNenhum (empty text).
enum TnfseNaturezaOperacao {
  no0, no1, no2, no3, no4, no5, no6, no7, no8, no9, no10, no11, no12, no13, no14, no15, no17,
  no18, no50, no51, no52, no53, no54, no55, no56, no57, no58, no59, no60, no61, no62, no63,
  no64, no65, no66, no67, no68, no69, no70, no71, no72, no78, no79, no81, no91, no101, no102,
  no103, no104, no105, no106, no107, no108, no109, no110, no111, no112, no113, no114, no115,
  no116, no117, no118, no119, no121, no200, no201, no202, no203, no300, no301, no302, no304,
  no305, no400, no401, no501, no511, no512, no515, no521, no522, no539, no541, no549, no551,
  no601, no602, no603, no611, no612, no613, no615, no616, no621, no622, no701, no702, no704,
  no705, no711, no712, no901, no902, no911, no912, no921, no931, no951, no952, no971, no981,
  no991, noNenhum
};
enum TTipoEmissao { teNormalNFSe, teContigenciaNFSe };
enum TEmpreitadaGlobal { EgConstrucaoCivil, EgOutros };
enum TVersaoNFSe { ve100, ve101, ve102, ve103, ve200, ve201, ve202, ve203, ve204, ve302 };
enum TnfseFrete { tfPrestador, tfTomador };
enum TnfseCanhoto { tcNenhum, tcCabecalho, tcRodape };
enum TRegRec {
  regNenhum, regMovimento, regCancelado, regIsento, regImune, regNaoIncidencia, regEstimativa,
  regSocLiberal, regSimplesNacional, regMEI
};
enum TFrmRec {
  frmNenhum, frmNormal, frmRetidoNaFonte, frmSimplesNacional, frmFixoAnual,
  frmSemRecolhimento, frmDevidoOutroMunicipio, frmFixoMensal
};
enum TOperacao {
  toSemDeducao, toComDeducaoMateriais, toImuneIsenta, toDevolucaoSimplesRemessa,
  toIntermediacao
};
enum TUnidade {
  tuHora, tuQtde, tuMetroQuadrado, tuMetro, tuUnidadeMigrada5, tuMetroCubico, tuQuilo
};
enum TtpConsulta {
  tcPorNumero, tcPorFaixa, tcPorPeriodo, tcServicoPrestado, tcServicoTomado,
  tcPorCodigoVerificacao, tcPorChave
};
enum TtpPeriodo { tpEmissao, tpCompetencia };
enum TtpRetorno { trXml, trPDF };
enum TTipoLancamento {
  tlDevidoNoMunicPrestador, tlDevidoNoMunicTomador, tlSimplesNacional, tlIsentoImune,
  tlCancelado
};
enum TtpEmit { tePrestador, teTomador, teIntermediario };
enum TOptanteSN { osnNaoOptante, osnOptanteMEI, osnOptanteMEEPP };
enum TRegimeApuracaoSN {
  raFederaisMunicipalpeloSN, raFederaisSN, raFederaisMunicipalforaSN
};
enum TcMotivo {
  cmDesenquadramento, cmEnquadramento, cmInclusao, cmExclusao, cmRejeicao, cmOutros
};
enum TmdPrestacao {
  mpDesconhecido, mpTransfronteirico, mpConsumoBrasil, mpMovimentoTempPessoasFisicas,
  mpConsumoExterior, mpNenhum
};
enum TvincPrest {
  vpSemVinculo, vpControlada, vpControladora, vpColigada, vpMatriz, vpFilial, vpOutro,
  vpDesconhecido
};
enum TmecAFComexP {
  mapsDesconhecido, mapsNenhum, mapsACC, mapsACE, mapsBNDESPos, mapsBNDESPre, mapsFGE,
  mapsPROEXEqual, mapsPROEXFinanc
};
enum TmecAFComexT {
  matsDesconhecido, matsNenhum, matsAdmPublica, matsAlugueis, matsArredondamento,
  matsComissao, matsDespesas, matsEventosFIFASubsidiaria, matsEventosFIFA, matsFretes,
  matsMaterialAeronautico, matsPromocaoBens, matsPromocaoTuristicos, matsPromocaoBrasilExt,
  matsPromocaoServicoExt, matsRECINE, matsRECOPA, matsPatentes, matsREICOMP, matsREIDI,
  matsREPENEC, matsREPES, matsRETAERO, matsRETID, matsRoyalties, matsServicosAvaliacao,
  matsZPE
};
enum TMovTempBens { mtDesconhecido, mtNao, mtVincDeclImport, mtVincDeclExport };
enum Tcateg { cLocacao, cSubLocacao, cArrendamento, cDireitoPassagem, cPermissao };
enum Tobjeto { oFerrovia, oRodovia, oPostes, oCabos, oDutos, oCondutos };
enum TcategVeic {
  cvDesconhecido, cvAutomovel, cvCaminhao, cvAutomovelComSemiReboque, cvCaminhaoComSemiReboque,
  cvAutomovelComReboque, cvCaminhaoComReboque, cvCaminhaoTratorComSemiReboque, cvMotocicleta,
  cvVeiculoEspecial, cvVeiculoIsento
};
enum Trodagem { trSimples, trDupla };
enum TtribISSQN { tiOperacaoTributavel, tiImunidade, tiExportacao, tiNaoIncidencia };
enum TtpImunidade {
  timNenhum, timImunidade, timPatrimonio, timTemplos, timPatrimonioPartidos, timLivros,
  timFonogramas
};
enum TtpRetISSQN { trNaoRetido, trRetidoPeloTomador, trRetidoPeloIntermediario };
enum TtpBM { tbIsencao, tbReducaoBCperc, tbReducaoBCvalor, tbAliquota, tbNenhum };
enum TtpSusp { tsNenhum, tsDecisaoJudicial, tsProcessoAdm };
enum TCST {
  cstVazio, cst00, cst01, cst02, cst03, cst04, cst05, cst06, cst07, cst08, cst09, cst49, cst50,
  cst51, cst52, cst53, cst54, cst55, cst56, cst60, cst61, cst62, cst63, cst64, cst65, cst66,
  cst67, cst70, cst71, cst72, cst73, cst74, cst75, cst98, cst99
};
enum TCSTPis {
  cstPisVazio, cstPis00, cstPis01, cstPis02, cstPis03, cstPis04, cstPis05, cstPis06, cstPis07,
  cstPis08, cstPis09, cstPis49, cstPis50, cstPis51, cstPis52, cstPis53, cstPis54, cstPis55,
  cstPis56, cstPis60, cstPis61, cstPis62, cstPis63, cstPis64, cstPis65, cstPis66, cstPis67,
  cstPis70, cstPis71, cstPis72, cstPis73, cstPis74, cstPis75, cstPis98, cstPis99
};
enum TtpRetPisCofins {
  trpiscofinscsllNaoRetido, trpcRetido, trpcNaoRetido, trpiscofinscsllRetido,
  trpiscofinsRetidocsllNaoRetido, trPisRetidoCofinsCsllNaoRetido,
  trCofinsRetidoPisCsllNaoRetido, trCofinsCsllRetidoPisNaoRetido,
  trCsllRetidoPisCofinsNaoRetido, trPisCsllRetidoCofinsNaoRetido, trVazio
};
enum TindTotTrib { indNao, indSim };
enum TambGer { agPrefeitura, agSistemaNacional };
enum TtpEmis { tePadraoNacional, teProprio };
enum TprocEmi { peWebService, peWebFisco, peAppFisco };
enum TtpEvento {
  teCancelamento, teCancelamentoSubstituicao, teAnaliseParaCancelamento,
  teCancelamentoDeferido, teCancelamentoIndeferido, teConfirmacaoPrestador,
  teConfirmacaoTomador, teConfirmacaoIntermediario, teConfirmacaoTacita, teRejeicaoPrestador,
  teRejeicaoTomador, teRejeicaoIntermediario, teAnulacaoRejeicao, teCancelamentoPorOficio,
  teBloqueioPorOficio, teDesbloqueioPorOficio, teNenhum
};
enum TParamMunic {
  pmAliquota, pmHistoricoAliquota, pmConvenio, pmRegimesEspeciais, pmRetencoes, pmBeneficios
};
enum TNaoNIF { tnnNaoInformado, tnnDispensado, tnnNaoExigencia };
enum TLocalPrestacao { lpMunicipio, lpForaMunicipio };
enum TLogradouroLocalPrestacaoServico { llpTomador, llpPrestador };
enum TcMotivoEmisTI {
  meNenhum, meImportacao, meObrigadoEmitir, meEmitidoPorRecusa, meEmitidoPorRejeitar
};
enum TIdLocalIncidencia {
  liMunicipio, liMunicipioAdquirente, liLocalEntrega, liLocalPrestacao, liLocalEvento,
  liLocalImovel, liLocalIncidenciaIBS, liViaExplorada
};
enum TfinNFSe { fnfsRegular, fnfsCredito, fnfsDebito };
enum TindFinal { ifSim, ifNao };
enum TindDest { idTomadorAdquirenteDestinatarioIguais, idTomadorAdquirenteIguais };
enum TtipoChaveDFe { tcNFSe, tcNFe, tcCTe, tcOutro };
enum TtpReeRepRes { trrr01, trrr02, trrr03, trrr04, trrr99 };
enum TtpOperGovNFSe {
  togNenhum, togFornecimento, togRecebimentoPag, togFornecimentoRealizado,
  togRecebimentoPagPosterior, togFornecimentoRecebimento
};
enum TServicoAPIPadraoNacional {
  sapnConsultarNFSeRPS, sapnConsultarNFSePorChave, sapnEnviarEvento, sapnConsultarEvento,
  sapnConsultarDFe, sapnConsultarParam, sapnObterDANFSE
};

// ---- Pair-list converters ----------------------------------------------------------------------

std::string StatusNFSeToStr(TStatusNFSe v);
TStatusNFSe StrToStatusNFSe(bool& ok, const std::string& s);
std::string TipoEmissaoNFSeToStr(TTipoEmissao v);
TTipoEmissao StrToTipoEmissaoNFSe(bool& ok, const std::string& s);
std::string EmpreitadaGlobalToStr(TEmpreitadaGlobal v);
TEmpreitadaGlobal StrToEmpreitadaGlobal(bool& ok, const std::string& s);
// "1.00" ... "3.02"; an unknown text gives ve100 with ok false.
std::string VersaoNFSeToStr(TVersaoNFSe v);
TVersaoNFSe StrToVersaoNFSe(bool& ok, const std::string& s);
std::string FreteToStr(TnfseFrete v);
TnfseFrete StrToFrete(bool& ok, const std::string& s);
std::string CanhotoToStr(TnfseCanhoto v);
TnfseCanhoto StrToCanhoto(bool& ok, const std::string& s);
std::string RegRecToStr(TRegRec v);
TRegRec StrToRegRec(bool& ok, const std::string& s);
std::string FrmRecToStr(TFrmRec v);
TFrmRec StrToFrmRec(bool& ok, const std::string& s);
std::string OperacaoToStr(TOperacao v);
TOperacao StrToOperacao(bool& ok, const std::string& s);
std::string UnidadeToStr(TUnidade v);
TUnidade StrToUnidade(bool& ok, const std::string& s);
std::string tpConsultaToStr(TtpConsulta v);
TtpConsulta StrTotpConsulta(bool& ok, const std::string& s);
TtpPeriodo StrTotpPeriodo(bool& ok, const std::string& s);
TtpRetorno StrTotpRetorno(bool& ok, const std::string& s);
std::string TipoLancamentoToStr(TTipoLancamento v);
TTipoLancamento StrToTipoLancamento(bool& ok, const std::string& s);
std::string tpEmitToStr(TtpEmit v);
TtpEmit StrTotpEmit(bool& ok, const std::string& s);
std::string OptanteSNToStr(TOptanteSN v);
TOptanteSN StrToOptanteSN(bool& ok, const std::string& s);
std::string RegimeApuracaoSNToStr(TRegimeApuracaoSN v);
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, const std::string& s);
std::string cMotivoToStr(TcMotivo v);
TcMotivo StrTocMotivo(bool& ok, const std::string& s);
std::string mdPrestacaoToStr(TmdPrestacao v);
TmdPrestacao StrTomdPrestacao(bool& ok, const std::string& s);
std::string vincPrestToStr(TvincPrest v);
TvincPrest StrTovincPrest(bool& ok, const std::string& s);
std::string mecAFComexPToStr(TmecAFComexP v);
TmecAFComexP StrTomecAFComexP(bool& ok, const std::string& s);
std::string mecAFComexTToStr(TmecAFComexT v);
TmecAFComexT StrTomecAFComexT(bool& ok, const std::string& s);
std::string MovTempBensToStr(TMovTempBens v);
TMovTempBens StrToMovTempBens(bool& ok, const std::string& s);
std::string categToStr(Tcateg v);
Tcateg StrTocateg(bool& ok, const std::string& s);
std::string objetoToStr(Tobjeto v);
Tobjeto StrToobjeto(bool& ok, const std::string& s);
std::string categVeicToStr(TcategVeic v);
TcategVeic StrTocategVeic(bool& ok, const std::string& s);
std::string rodagemToStr(Trodagem v);
Trodagem StrTorodagem(bool& ok, const std::string& s);
std::string tribISSQNToStr(TtribISSQN v);
TtribISSQN StrTotribISSQN(bool& ok, const std::string& s);
std::string tpImunidadeToStr(TtpImunidade v);
TtpImunidade StrTotpImunidade(bool& ok, const std::string& s);
std::string tpRetISSQNToStr(TtpRetISSQN v);
TtpRetISSQN StrTotpRetISSQN(bool& ok, const std::string& s);
std::string tpBMToStr(TtpBM v);
TtpBM StrTotpBM(bool& ok, const std::string& s);
std::string tpSuspToStr(TtpSusp v);
TtpSusp StrTotpSusp(bool& ok, const std::string& s);
std::string CSTToStr(TCST v);
TCST StrToCST(bool& ok, const std::string& s);
std::string CSTPisNFSeToStr(TCSTPis v);
TCSTPis StrToCSTPisNFSe(bool& ok, const std::string& s);
std::string tpRetPisCofinsToStr(TtpRetPisCofins v);
TtpRetPisCofins StrTotpRetPisCofins(bool& ok, const std::string& s);
std::string indTotTribToStr(TindTotTrib v);
TindTotTrib StrToindTotTrib(bool& ok, const std::string& s);
std::string ambGerToStr(TambGer v);
TambGer StrToambGer(bool& ok, const std::string& s);
std::string tpEmisToStr(TtpEmis v);
TtpEmis StrTotpEmis(bool& ok, const std::string& s);
std::string procEmiToStr(TprocEmi v);
TprocEmi StrToprocEmi(bool& ok, const std::string& s);
// "e" + six digits; "" for teNenhum.
std::string tpEventoToStr(TtpEvento v);
// The text's decimal digits with "e" in front, then the pair list (so "101101" and
// "e101101" are the same event); no match gives teCancelamento with ok false.
TtpEvento StrTotpEvento(bool& ok, const std::string& s);
std::string ParamMunicToStr(TParamMunic v);
std::string NaoNIFToStr(TNaoNIF v);
TNaoNIF StrToNaoNIF(bool& ok, const std::string& s);
std::string LocalPrestacaoToStr(TLocalPrestacao v);
TLocalPrestacao StrToLocalPrestacao(bool& ok, const std::string& s);

// "pro" + the name looked up among the identifiers, ignoring case; anything else (the empty
// name included) gives proNenhum. Never raises.
TnfseProvedor StrToProvedor(const std::string& s);

// ---- Array converters (exact; StrTo* raises on a text not in the array) ------------------------

std::string NaturezaOperacaoToStr(TnfseNaturezaOperacao v);
TnfseNaturezaOperacao StrToNaturezaOperacao(const std::string& s);
TLogradouroLocalPrestacaoServico StrToLogradouroLocalPrestacaoServico(const std::string& s);
std::string cMotivoEmisTIToStr(TcMotivoEmisTI v);
TcMotivoEmisTI StrTocMotivoEmisTI(const std::string& s);
TServicoAPIPadraoNacional StrToServicoAPIPadraoNacional(const std::string& s);
std::string IdLocalIncidenciaToStr(TIdLocalIncidencia v);
TIdLocalIncidencia StrToIdLocalIncidencia(const std::string& s);
std::string finNFSeToStr(TfinNFSe v);
TfinNFSe StrTofinNFSe(const std::string& s);
std::string indFinalToStr(TindFinal v);
// A text that is empty or blank once trimmed gives ifNao; any other is compared untrimmed.
TindFinal StrToindFinal(const std::string& s);
std::string indDestToStr(TindDest v);
TindDest StrToindDest(const std::string& s);
std::string tipoChaveDFeToStr(TtipoChaveDFe v);
TtipoChaveDFe StrTotipoChaveDFe(const std::string& s);
std::string tpReeRepResToStr(TtpReeRepRes v);
TtpReeRepRes StrTotpReeRepRes(const std::string& s);
std::string tpOperGovNFSeToStr(TtpOperGovNFSe v);
TtpOperGovNFSe StrTotpOperGovNFSe(const std::string& s);

// ---- Display texts -----------------------------------------------------------------------------

std::string MetodoDescricao(TMetodo v);
std::string ModoEnvioDescricao(TmodoEnvio v);
std::string OptanteSNDescricao(TOptanteSN v);
std::string ambGerDescricao(TambGer v);
std::string tpEventoDescricao(TtpEvento v);  // "" for teNenhum
std::string finNFSeDescricao(TfinNFSe v);
std::string tpRetPisCofinsDescricao(TtpRetPisCofins v);  // "-" for trVazio
// The texts of the national status codes 100 to 103; any other code written in decimal.
std::string cStatDescricao(int cStat);

// ---- Text utilities ----------------------------------------------------------------------------

// The description of a service code in the optional "TabServicos.txt" beside the program: the
// first line holding the code (case counting) that still has text once that first occurrence
// is taken out and the rest trimmed. A byte-order mark selects UTF-8 or UTF-16; otherwise
// invalid UTF-8 is read as Windows-1252. No file, an empty code or no such line: "". The file
// is read at every call.
std::string ObterDescricaoServicoTxt(const std::string& codigo);
// The same over a given file (the function above passes the program's one).
std::string ObterDescricaoServicoTxt(const std::string& codigo, const std::string& arquivo);
// State code (2 digits), emission date "YYMM", the CNPJ unchanged, the model (2 digits) and
// the number (15 digits), with no separators. Each number is zero-padded to its width and
// cut to its leftmost digits when longer.
std::string GerarNomeLongoNFSe(int codUF, rtl::TDateTime dataEmissao, const std::string& cnpj,
                               int modelo, int64_t numero);
// The first element named `tag` in the XML text, found by text search (case counting, the
// first "<" + tag whatever follows it): from its "<" to the ">" of the first "/" + tag when
// `inteiro`, else its content (after the opening's ">", up to the first "</" + tag + ">").
// With `tentarComPrefixo`, when nothing was found (or, for the content, no closing), the
// prefix before the first ":" + tag is taken and "<prefix:tag" followed by a blank or ">" is
// searched again ignoring case. Never raises; "" when nothing fits.
std::string ObterConteudoTag(const std::string& xml, const std::string& tag, bool inteiro,
                             bool tentarComPrefixo);

// ---- Country and currency tables ----------------------------------------------------------------

// BACEN country code to ISO 3166-1 alpha-2 and to its name (capitals, no accents); "" when the
// code is not in the names table.
std::string CodigoPaisToSiglaPais(int codigo);
std::string CodigoPaisToNomePais(int codigo);
// Through the ISO crosswalk: alpha-2 (exact, case and blanks counting) to BACEN, BACEN to ISO
// numeric, ISO numeric to BACEN; 0 when not found.
int SiglaPaisToCodigoPais(const std::string& sigla);
int CodigoPaisToCodigoISO(int codigo);
int CodigoISOToCodigoPais(int codigoISO);
// BACEN currency code to ISO 4217 numeric; 0 when not in the table.
int CodigoMoedaToCodigoISO(int codigo);

}  // namespace nfse
