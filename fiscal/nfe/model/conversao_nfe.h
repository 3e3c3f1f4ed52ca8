// The coded fields of the NF-e/NFC-e, of its events and services and of its settings: each
// enumeration with its wire code (the text of the XML, INI and JSON) and, for some, the text
// printed on the DANFE. The enumerations the NF-e shares with the other documents (environment,
// emission type, ICMS CST, CSOSN, PIS/COFINS CST...) are the core's, in fiscal/core.
//
// Two converter families:
// - table pair: XToStr(v) gives the code of the last list entry holding v ("" when v is not
//   listed); StrToX(ok, s) compares s with every code ignoring case, without trimming, and
//   gives the member of the last equal entry with ok true, or the list's first member with ok
//   false. Never raises.
// - exact pair: XToStr(v) gives the code of the member; StrToX(s) gives the first member whose
//   code equals s exactly (case and blanks count) or raises rtl::Exception
//   "Valor string inválido para <type>: <s>".
// Ordinals are stored (INI settings keep them as integers): members are only ever appended.
// Everything here is pure over constant tables and may be called from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace nfe {

// ---- Identification and operation --------------------------------------------------------

enum TpcnModeloDF : std::uint8_t { moNFe, moNFCe };
enum TpcnFinalidadeNFe : std::uint8_t {
  fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnCredito, fnDebito
};
enum TpcnDestinoOperacao : std::uint8_t { doInterna, doInterestadual, doExterior };
enum TpcnConsumidorFinal : std::uint8_t { cfNao, cfConsumidorFinal };
enum TpcnPresencaComprador : std::uint8_t {
  pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
  pcPresencialForaEstabelecimento, pcOutros
};
enum TindIntermed : std::uint8_t {
  iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador
};
enum TtpNFCredito : std::uint8_t {
  tcNenhum, tcMultaJuros, tcApropriacaoCreditoPresumido, tcRetorno, tcReducaoValores,
  tcTransferenciaCreditoSucessao, tcRetornoRecusaParcial
};
// Written "3"; both "3" and "" read as crtRegimeNormal. A new issuer holds crtRegimeNormal.
enum TpcnCRT : std::uint8_t {
  crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtMEI
};
enum TpcnECFModRef : std::uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TpcnIndicadorProcesso : std::uint8_t {
  ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipCONFAZ, ipOutros
};
enum TtpAto : std::uint8_t {
  taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica, taAjusteSNIEF,
  taConvenioICMS
};
// When the writer forces the tags tied to rejections 938 and 906; never written as text.
enum TForcarGeracaoTag : std::uint8_t {
  fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre
};

// ---- Item taxes ----------------------------------------------------------------------------

enum TpcnDeterminacaoBaseIcms : std::uint8_t {
  dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};
// The ordinal 255 (code "") says that nothing is informed; it is no member of the layout.
enum TpcnDeterminacaoBaseIcmsST : std::uint8_t {
  dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
  dbisMargemValorAgregado, dbisPauta, dbisValordaOperacao,
  dbisNaoInformado = 255
};
// Codes "1" to "12", "16" and "90"; 255 (code "") is nothing informed.
enum TpcnMotivoDesoneracaoICMS : std::uint8_t {
  mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
  mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos,
  mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento,
  mdiOlimpiadaRio2016, mdiSolicitadoFisco,
  mdiNaoInformado = 255
};
enum TmotRedAdRem : std::uint8_t { motTranspColetivo, motOutros };
// IPITrib codes first, then the entry codes 01-05, then the exit codes 51-55.
enum TpcnCstIpi : std::uint8_t {
  ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54,
  ipi55
};
enum TpcnISSQNcSitTrib : std::uint8_t {
  ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
enum TpcnindISS : std::uint8_t {
  iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
// Kept by the model only; no code.
enum TpcnindISSRet : std::uint8_t { iirSim, iirNao };
enum TIndSomaPISST : std::uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
enum TIndSomaCOFINSST : std::uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };

// ---- Payment, transport and product details ------------------------------------------------

enum TpcnIndicadorPagamento : std::uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
// Codes "20" to "24" and "91" were added after fpOutro, so they follow it.
enum TpcnFormaPagamento : std::uint8_t {
  fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
  fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario,
  fpDepositoBancario, fpPagamentoInstantaneo, fpTransfBancario, fpProgramaFidelidade,
  fpSemPagamento, fpRegimeEspecial, fpOutro, fpPagamentoInstantaneoEstatico,
  fpCreditoEmLojaPorDevolucao, fpFalhaHardware, fpPagamentoPosterior,
  fpPagInstantaneoPIXAutomatico, fpTEFBookTransfer
};
// A new payment item holds bcNaoInformado (255, code ""): 0 would be bcVisa.
enum TpcnBandeiraCartao : std::uint8_t {
  bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard,
  bcAura, bcCabal, bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard,
  bcGreenCard, bcHiper, bcJcB, bcMais, bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo,
  bcValeCard, bcVerocheque, bcVR, bcTicket, bcOutros,
  bcNaoInformado = 255
};
enum TpcnModalidadeFrete : std::uint8_t {
  mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
  mfProprioDestinatario, mfSemFrete
};
// itSomaTotalNFe is "1"; an unlisted text reads as itNaoSomaTotalNFe.
enum TpcnIndicadorTotal : std::uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TpcnIndEscala : std::uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
enum TpcnTipoViaTransp : std::uint8_t {
  tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria,
  tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvEmMaos, tvPorReboque
};
enum TpcnTipoIntermedio : std::uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TpcnTipoOperacao : std::uint8_t {
  toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros
};
enum TpcnCondicaoVeiculo : std::uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum TpcnTipoArma : std::uint8_t { taUsoPermitido, taUsoRestrito };
enum TindImport : std::uint8_t { iiNacional, iiImportado };
enum TtpGuia : std::uint8_t {
  tpgNenhum, tpgGTA, tpgTTA, tpgDTA, tpgATV, tpgPTV, tpgGTV, tpgGuiaFlorestal
};

// ---- Options of the printed forms (no code) ------------------------------------------------

enum TpcnPercentualTributos : std::uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TpcnImprimeDescAcrescItem : std::uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum TImprimirUnidQtdeValor : std::uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum TpcnInformacoesDePagamento : std::uint8_t { eipNunca, eipAdicionais, eipQuadro };

// ---- Layouts, schemas, versions, component status and events -------------------------------

// The three URL layouts have no service of their own.
enum TLayOut : std::uint8_t {
  LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
  LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN,
  LayNFeConsNFeDest, LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao,
  LayAdministrarCSCNFCe, LayDistDFeInt, LayNFCeEPEC, LayNFeURLQRCode, LayURLConsultaNFe,
  LayURLConsultaNFCe
};
enum TSchemaNFe : std::uint8_t {
  schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto,
  schEnvEPEC, schconsReciNFe, schconsSitNFe, schconsStatServ, schconsCad, schenvEvento,
  schconsNFeDest, schdownloadNFe, schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC,
  schCancSubst, schPedProrrog1, schPedProrrog2, schCanPedProrrog1, schCanPedProrrog2,
  schManifDestConfirmacao, schManifDestCiencia, schManifDestDesconhecimento,
  schManifDestOperNaoRealizada, schCompEntrega, schCancCompEntrega, schAtorInteressadoNFe,
  schInsucessoEntregaNFe, schCancInsucessoEntregaNFe, schConcFinanceira,
  schCancConcFinanceira, schCancGenerico, schPagIntegLibCredPresAdq, schImporALCZFM,
  schPerecPerdaRouboFurtoTranspContratFornec, schFornecNaoRealizPagAntec,
  schSolicApropCredPres, schDestItemConsPessoal, schPerecPerdaRouboFurtoTranspContratAqu,
  schAceiteDebitoApuracaoNotaCredito, schImobilizacaoItem, schSolicApropCredCombustivel,
  schSolicApropCredBensServicos, schManifPedTransfCredIBSSucessao,
  schManifPedTransfCredCBSSucessao, schAtualizacaoDataPrevisaoEntrega
};
enum TpcnVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };
enum TpcnVersaoQrCode : std::uint8_t { veqr000, veqr100, veqr200, veqr300 };
enum TStatusRUViNFe : std::uint8_t {
  stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta,
  stNFeCancelamento, stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe,
  stNFeEvento, stConsNFeDest, stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService
};
enum TpcnTipoAutor : std::uint8_t {
  taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros,
  taEmpresaSucessora
};
enum TpcnIndOperacao : std::uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum TAutorizacao : std::uint8_t { taNaoPermite, taPermite, taNaoInformar };
enum TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };

// ---- Converters: identification and operation ----------------------------------------------

std::string ModeloDFToStr(TpcnModeloDF v);
TpcnModeloDF StrToModeloDF(bool& ok, const std::string& s);
// "NFCe" for moNFCe, "NFe" for anything else: the prefix of file and schema names and of
// messages.
std::string ModeloDFToPrefixo(TpcnModeloDF v);

std::string FinalidadeNFeToStr(TpcnFinalidadeNFe v);
TpcnFinalidadeNFe StrToFinalidadeNFe(bool& ok, const std::string& s);

std::string DestinoOperacaoToStr(TpcnDestinoOperacao v);
TpcnDestinoOperacao StrToDestinoOperacao(bool& ok, const std::string& s);

std::string ConsumidorFinalToStr(TpcnConsumidorFinal v);
TpcnConsumidorFinal StrToConsumidorFinal(bool& ok, const std::string& s);

std::string PresencaCompradorToStr(TpcnPresencaComprador v);
TpcnPresencaComprador StrToPresencaComprador(bool& ok, const std::string& s);

std::string IndIntermedToStr(TindIntermed v);
TindIntermed StrToIndIntermed(bool& ok, const std::string& s);

// Exact pair.
std::string TpNFCreditoToStr(TtpNFCredito v);
TtpNFCredito StrToTpNFCredito(const std::string& s);

std::string CRTToStr(TpcnCRT v);
TpcnCRT StrToCRT(bool& ok, const std::string& s);

std::string ECFModRefToStr(TpcnECFModRef v);
TpcnECFModRef StrToECFModRef(bool& ok, const std::string& s);

std::string IndicadorProcessoToStr(TpcnIndicadorProcesso v);
TpcnIndicadorProcesso StrToIndicadorProcesso(bool& ok, const std::string& s);

std::string TpAtoToStr(TtpAto v);
TtpAto StrToTpAto(bool& ok, const std::string& s);

// ---- Converters: item taxes ----------------------------------------------------------------

std::string DeterminacaoBaseIcmsToStr(TpcnDeterminacaoBaseIcms v);
TpcnDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, const std::string& s);

std::string DeterminacaoBaseIcmsSTToStr(TpcnDeterminacaoBaseIcmsST v);
TpcnDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, const std::string& s);

std::string MotivoDesoneracaoICMSToStr(TpcnMotivoDesoneracaoICMS v);
TpcnMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, const std::string& s);

std::string MotRedAdRemToStr(TmotRedAdRem v);
TmotRedAdRem StrToMotRedAdRem(bool& ok, const std::string& s);

std::string CstIpiToStr(TpcnCstIpi v);
TpcnCstIpi StrToCstIpi(bool& ok, const std::string& s);

std::string ISSQNcSitTribToStr(TpcnISSQNcSitTrib v);
TpcnISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, const std::string& s);

std::string IndISSToStr(TpcnindISS v);
TpcnindISS StrToIndISS(bool& ok, const std::string& s);

std::string IndSomaPISSTToStr(TIndSomaPISST v);
TIndSomaPISST StrToIndSomaPISST(bool& ok, const std::string& s);

std::string IndSomaCOFINSSTToStr(TIndSomaCOFINSST v);
TIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, const std::string& s);

// ---- Converters: payment, transport and product details ------------------------------------

// Both families over the same codes: the table pair (events, printed forms) and the exact
// pair (XML, INI and JSON).
std::string IndicadorPagamentoToStr(TpcnIndicadorPagamento v);
TpcnIndicadorPagamento StrToIndicadorPagamento(bool& ok, const std::string& s);
std::string IndicadorPagamentoToStrEx(TpcnIndicadorPagamento v);
TpcnIndicadorPagamento StrToIndicadorPagamentoEx(const std::string& s);

std::string FormaPagamentoToStr(TpcnFormaPagamento v);
TpcnFormaPagamento StrToFormaPagamento(bool& ok, const std::string& s);

std::string BandeiraCartaoToStr(TpcnBandeiraCartao v);
TpcnBandeiraCartao StrToBandeiraCartao(bool& ok, const std::string& s);

std::string ModalidadeFreteToStr(TpcnModalidadeFrete v);
TpcnModalidadeFrete StrToModalidadeFrete(bool& ok, const std::string& s);

std::string IndicadorTotalToStr(TpcnIndicadorTotal v);
TpcnIndicadorTotal StrToIndicadorTotal(bool& ok, const std::string& s);

std::string IndEscalaToStr(TpcnIndEscala v);
TpcnIndEscala StrToIndEscala(bool& ok, const std::string& s);

std::string TipoViaTranspToStr(TpcnTipoViaTransp v);
TpcnTipoViaTransp StrToTipoViaTransp(bool& ok, const std::string& s);

std::string TipoIntermedioToStr(TpcnTipoIntermedio v);
TpcnTipoIntermedio StrToTipoIntermedio(bool& ok, const std::string& s);

std::string TipoOperacaoToStr(TpcnTipoOperacao v);
TpcnTipoOperacao StrToTipoOperacao(bool& ok, const std::string& s);

std::string CondicaoVeiculoToStr(TpcnCondicaoVeiculo v);
TpcnCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, const std::string& s);

std::string TipoArmaToStr(TpcnTipoArma v);
TpcnTipoArma StrToTipoArma(bool& ok, const std::string& s);

std::string IndImportToStr(TindImport v);
TindImport StrToIndImport(bool& ok, const std::string& s);

// Exact pair.
std::string TpGuiaToStr(TtpGuia v);
TtpGuia StrToTpGuia(const std::string& s);

// ---- Printed descriptions ------------------------------------------------------------------
// "" for a value outside the members unless a line says otherwise.

std::string IndicadorProcessoToDescricao(TpcnIndicadorProcesso v);
// fpOutro with a non-empty free description (xPag) gives that description unchanged.
std::string FormaPagamentoToDescricao(TpcnFormaPagamento v, const std::string& xPag);
std::string BandeiraCartaoToDescricao(TpcnBandeiraCartao v);
// Modalities 0 and 1 read differently up to layout 3.10 and from 4.00.
std::string ModalidadeFreteToDescricao(TpcnModalidadeFrete v, TpcnVersaoDF versao);
std::string VeicCondicaoToDescricao(TpcnCondicaoVeiculo v);
std::string VeicTipoOperacaoToDescricao(TpcnTipoOperacao v);
std::string TipoArmaToDescricao(TpcnTipoArma v);
// The vehicle fields hold raw codes. An unknown integer code gives its digits followed by
// "NÃO DEFINIDO" (restriction, type) or "NÃO DEFINIDA" (species); a colour or fuel text is
// read as an integer (0 when it is none) and, when unknown, gives the text as passed followed
// by "NÃO DEFINIDA" (colour) or "NÃO DEFINIDO" (fuel).
std::string VeicRestricaoToDescricao(int tpRest);
std::string VeicCorDENATRANToDescricao(const std::string& cCorDENATRAN);
// "R" and "N" exactly; anything else "NÃO DEFINIDA".
std::string VeicVINToDescricao(const std::string& vin);
std::string VeicEspecieToDescricao(int espVeic);
std::string VeicTipoToDescricao(int tpVeic);
std::string VeicCombustivelToDescricao(const std::string& tpComb);

// ---- Converters: layouts, schemas, versions and events -------------------------------------

// The service name under which the services INI lists the layout's endpoint; "" for the
// three URL layouts.
std::string LayOutToServico(TLayOut v);
// "RecepcaoEvento", shared by three layouts, reads as LayNFeEventoAN.
TLayOut ServicoToLayOut(bool& ok, const std::string& s);
// The schema of the layout's request; schErro for the URL layouts.
TSchemaNFe LayOutToSchema(TLayOut v);
// The member's name without "sch": the base name of a service's schema file.
std::string SchemaNFeToStr(TSchemaNFe v);
// "e" and the six-digit event code, the schema of an event's detail; "" for non-events.
std::string SchemaEventoToStr(TSchemaNFe v);

std::string VersaoDFToStr(TpcnVersaoDF v);
// 2, 3, 3.1 or 4; 0 outside the members.
double VersaoDFToDbl(TpcnVersaoDF v);
// ve200 below 3, ve300 below 3.1, ve310 below 4, ve400 from 4; ok is always true.
TpcnVersaoDF DblToVersaoDF(bool& ok, double d);

std::string VersaoQrCodeToStr(TpcnVersaoQrCode v);
double VersaoQrCodeToDbl(TpcnVersaoQrCode v);

// The six-digit tpEvento of an NF-e event ("-99999" reads as teNaoMapeado, found); any
// other text gives teNaoMapeado with ok false. The same table as StrToTpEventoNFe.
dfe::RODAdUzodOrurov StrToTipoEventoNFe(bool& ok, const std::string& s);

std::string TipoAutorToStr(TpcnTipoAutor v);
TpcnTipoAutor StrToTipoAutor(bool& ok, const std::string& s);

std::string IndOperacaoToStr(TpcnIndOperacao v);
TpcnIndOperacao StrToIndOperacao(bool& ok, const std::string& s);

std::string AutorizacaoToStr(TAutorizacao v);
TAutorizacao StrToAutorizacao(bool& ok, const std::string& s);

std::string TpMotivoToStr(TtpMotivo v);
TtpMotivo StrToTpMotivo(bool& ok, const std::string& s);

}  // namespace nfe
