// The fiscal enumerations shared by every document model and their wire texts. Each
// enumeration has a constant table indexed by the ordinal: XToStr indexes it, TryStrToX finds
// the first member whose text equals the input exactly (case-sensitive, no trimming) and
// StrToX raises rtl::Exception("Valor string inválido para <type>: <text>") when none does.
// The tables are constants and every converter may be called from any thread; the event-code
// registry is the one piece of process-wide state (see RegistrarStrToTpEventoDFe).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace dfe {

enum TRUViTipoImpressao {
  tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica,
  tiSimplificadoTipo2
};
enum TRUViTipoAmbiente { taProducao, taHomologacao };
enum TRUViTipoEmissao {
  teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
enum TRUViProcessoEmissao {
  peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco,
  peProvedorAssinaturaAutorizacao
};
enum TModal { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
enum TIndicador { tiSim, tiNao };
enum TIndicadorEx { tieNenhum, tieSim, tieNao };
enum TSituacaoDFe { snAutorizado, snDenegado, snCancelado, snEncerrado };
enum TTipoNFe { tnEntrada, tnSaida };
enum TOrigemMercadoria {
  oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70,
  oeReservadoParaUsoFuturo, oeVazio
};
// The partilha and repasse members are written with their base code and read only from their
// suffixed texts; cstICMSOutraUF is written "90" and read from "91".
enum TCSTIcms {
  cstVazio, cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80,
  cst81, cst90, cstICMSOutraUF, cstICMSSN, cstPart10, cstPart90, cstRep41, cstRep60, cst02,
  cst15, cst53, cst61, cst01, cst12, cst13, cst14, cst21, cst72, cst73, cst74, cstPart20
};
enum TCSOSNIcms {
  csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
  csosn500, csosn900
};
enum TCSTPis {
  pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52,
  pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70,
  pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
enum TCSTCofins {
  cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52,
  cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70,
  cof71, cof72, cof73, cof74, cof75, cof98, cof99
};
enum TTipoRodado {
  trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros
};
enum TTipoCarroceria {
  tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider
};
enum TtpIntegra { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TUnidTransp {
  utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros
};
enum TUnidCarga { ucContainer, ucULD, ucPallet, ucOutros };
enum TtpProp { tpTACAgregado, tpTACIndependente, tpOutros };
enum TUnidMed { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
enum TTipoNavegacao { tnInterior, tnCabotagem };
enum TindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum TRegTribISSQN {
  RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
  RTISSMEI, RTISSMEEPP, RTISSNenhum
};
enum TindIncentivo { iiSim, iiNao };
enum TtpNFDebito {
  tdNenhum, tdTransferenciaCreditoCooperativa, tdAnulacao, tdDebitosNaoProcessadas,
  tdMultaJuros, tdTransferenciaCreditoSucessao, tdPagamentoAntecipado, tdPerdaEmEstoque,
  tdDesenquadramentodoSN
};
enum TtpEnteGov {
  tcgNenhum, tcgUniao, tcgEstados, tcgDistritoFederal, tcgMunicipios, tcgConsorcioPublico,
  tcgComiteGestorIBS
};
enum TtpOperGov {
  togNenhum, togFornecimento, togRecebimentoPag, togFornecimentoPagRealizado,
  togRecebimentoPagFornecPosterior
};
enum TCSTIBSCBS {
  cstNenhum, cst000, cst010, cst011, cst200, cst220, cst221, cst222, cst400, cst410, cst510,
  cst515, cst550, cst620, cst800, cst810, cst811, cst820, cst830
};
enum TcCredPres {
  cpNenhum, cp01, cp02, cp03, cp04, cp05, cp06, cp07, cp08, cp09, cp10, cp11, cp12, cp13
};
enum TIndAceitacao { iaNaoAceite, iaAceite };
enum TTpCredPresIBSZFM {
  tcpNenhum, tcpSemCredito, tcpBensConsumoFinal, tcpBensCapital, tcpBensIntermediarios,
  tcpBensInformaticaOutros
};
enum TtpALCZFMCBS { tpALCZFMCBSnOpInd, tpALCZFMCBSOpInd };

// Event types of all document models. Several codes are shared by events of different models
// ("110112" closes an MDF-e and cancels a CT-e by substitution), so code to event goes
// through the per-model registry below.
enum RODAdUzodOrurov {
  teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
  teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC,
  teInclusaoCondutor, teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe,
  teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado,
  teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
  teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
  teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado,
  tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
  teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
  teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
  teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
  teLiberacaoPrazoCanc, teAutorizadoRedespacho, teautorizadoRedespIntermed,
  teAutorizadoSubcontratacao, teautorizadoServMultimodal, teCancSubst, teAlteracaoPoltrona,
  teComprEntrega, teCancComprEntrega, teInclusaoDFe, teAutorizadoSubstituicao,
  teAutorizadoAjuste, teLiberacaoPrazoCancelado, tePagamentoOperacao, teExcessoBagagem,
  teEncerramentoFisco, teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe,
  teComprEntregaCTe, teCancComprEntregaCTe, teConfirmaServMDFe, teAlteracaoPagtoServMDFe,
  teCancPrestDesacordo, teInsucessoEntregaCTe, teCancInsucessoEntregaCTe,
  teInsucessoEntregaNFe, teCancInsucessoEntregaNFe, teConcFinanceira, teCancConcFinanceira,
  teRegistroPassagemMDFe, teCancGenerico, tePagIntegLibCredPresAdq, teImporALCZFM,
  tePerecPerdaRouboFurtoTranspContratFornec, teFornecNaoRealizPagAntec, teSolicApropCredPres,
  teDestItemConsPessoal, tePerecPerdaRouboFurtoTranspContratAqu,
  teAceiteDebitoApuracaoNotaCredito, teImobilizacaoItem, teSolicApropCredCombustivel,
  teSolicApropCredBensServicos, teManifPedTransfCredIBSSucessao,
  teManifPedTransfCredCBSSucessao, teAtualizacaoDataPrevisaoEntrega, teVinculoPgto,
  teCancVinculoPgto
};

// Schemas of the documents delivered by the national distribution service.
enum TSchemaDFe {
  schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
  schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe,
  schprocEventoBPe, schprocGTVe, schprocCTeSimp
};

// Declared here for the other units; their converters, where any, are in conversao.h.
enum TModelosDFe {
  mdfBPe, mdfBPeTM, mdfBPeTA, mdfCTe, mdfCTeOS, mdfCTeSimp, mdfGTVe, mdfNF3e, mdfNFAg,
  mdfNFCom, mdfNFe, mdfNFCe, mdfNFGas
};
enum TRUViTipoCampo {
  tcStr, tcInt, tcInt64, tcDat, tcDatHor, tcEsp, tcDe1, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6,
  tcDe7, tcDe8, tcDe10, tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBool, tcStrOrig,
  tcNumStr, tcDatUSA, tcBoolStr, tcDatBol
};
enum TRUViTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TPosRecibo { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout { prlPadrao, prlBarra };
enum TRegTrib { RTRegimeNormal, RTSimplesNacional };
enum TindRatISSQN { irSim, irNao };
enum TindRegra { irArredondamento, irTruncamento };
enum TCodigoMP {
  mpDinheiro, mpCheque, mpCartaodeCredito, mpCartaodeDebito, mpCreditoLoja, mpValeAlimentacao,
  mpValeRefeicao, mpValePresente, mpValeCombustivel, mpBoletoBancario, mpDepositoBancario,
  mpPagamentoInstantaneo, mpTransfBancario, mpProgramaFidelidade, mpSemPagamento, mpOutros
};

// --- Converters ----------------------------------------------------------------------------
// XToStr of a value outside its enumeration gives "". TryStrToX leaves `out` alone when it
// returns false.

std::string TipoImpressaoToStr(TRUViTipoImpressao v);
bool TryStrToTipoImpressao(const std::string& s, TRUViTipoImpressao& out);
TRUViTipoImpressao StrToTipoImpressao(const std::string& s);

std::string TipoEmissaoToStr(TRUViTipoEmissao v);
bool TryStrToTipoEmissao(const std::string& s, TRUViTipoEmissao& out);
TRUViTipoEmissao StrToTipoEmissao(const std::string& s);

std::string TipoAmbienteToStr(TRUViTipoAmbiente v);
bool TryStrToTipoAmbiente(const std::string& s, TRUViTipoAmbiente& out);
TRUViTipoAmbiente StrToTipoAmbiente(const std::string& s);

std::string ProcessoEmissaoToStr(TRUViProcessoEmissao v);
bool TryStrToProcessoEmissao(const std::string& s, TRUViProcessoEmissao& out);
TRUViProcessoEmissao StrToProcessoEmissao(const std::string& s);

std::string ModalToStr(TModal v);
bool TryStrToModal(const std::string& s, TModal& out);
TModal StrToModal(const std::string& s);

std::string IndicadorToStr(TIndicador v);
bool TryStrToIndicador(const std::string& s, TIndicador& out);
TIndicador StrToIndicador(const std::string& s);

std::string IndicadorExToStr(TIndicadorEx v);
bool TryStrToIndicadorEx(const std::string& s, TIndicadorEx& out);
TIndicadorEx StrToIndicadorEx(const std::string& s);

bool TryStrToSituacaoDFe(const std::string& s, TSituacaoDFe& out);
TSituacaoDFe StrToSituacaoDFe(const std::string& s);

std::string TipoNFeToStr(TTipoNFe v);
bool TryStrToTipoNFe(const std::string& s, TTipoNFe& out);
TTipoNFe StrToTipoNFe(const std::string& s);

std::string OrigemMercadoriaToStr(TOrigemMercadoria v);
bool TryStrToOrigemMercadoria(const std::string& s, TOrigemMercadoria& out);
TOrigemMercadoria StrToOrigemMercadoria(const std::string& s);

// Written text; the lookups read the suffixed texts ("10part", "41rep", "91"...).
std::string CSTIcmsToStr(TCSTIcms v);
bool TryStrToCSTIcms(const std::string& s, TCSTIcms& out);
TCSTIcms StrToCSTIcms(const std::string& s);

std::string CSOSNIcmsToStr(TCSOSNIcms v);
bool TryStrToCSOSNIcms(const std::string& s, TCSOSNIcms& out);
TCSOSNIcms StrToCSOSNIcms(const std::string& s);

std::string CSTPisToStr(TCSTPis v);
bool TryStrToCSTPis(const std::string& s, TCSTPis& out);
TCSTPis StrToCSTPis(const std::string& s);

std::string CSTCofinsToStr(TCSTCofins v);
bool TryStrToCSTCofins(const std::string& s, TCSTCofins& out);
TCSTCofins StrToCSTCofins(const std::string& s);

std::string TipoRodadoToStr(TTipoRodado v);
bool TryStrToTipoRodado(const std::string& s, TTipoRodado& out);
TTipoRodado StrToTipoRodado(const std::string& s);

std::string TipoCarroceriaToStr(TTipoCarroceria v);
bool TryStrToTipoCarroceria(const std::string& s, TTipoCarroceria& out);
TTipoCarroceria StrToTipoCarroceria(const std::string& s);

std::string TpIntegraToStr(TtpIntegra v);
bool TryStrToTpIntegra(const std::string& s, TtpIntegra& out);
TtpIntegra StrToTpIntegra(const std::string& s);

std::string UnidTranspToStr(TUnidTransp v);
bool TryStrToUnidTransp(const std::string& s, TUnidTransp& out);
TUnidTransp StrToUnidTransp(const std::string& s);

std::string UnidCargaToStr(TUnidCarga v);
bool TryStrToUnidCarga(const std::string& s, TUnidCarga& out);
TUnidCarga StrToUnidCarga(const std::string& s);

std::string TpPropToStr(TtpProp v);
bool TryStrToTpProp(const std::string& s, TtpProp& out);
TtpProp StrToTpProp(const std::string& s);

std::string UnidMedToStr(TUnidMed v);
bool TryStrToUnidMed(const std::string& s, TUnidMed& out);
TUnidMed StrToUnidMed(const std::string& s);

std::string TipoNavegacaoToStr(TTipoNavegacao v);
bool TryStrToTipoNavegacao(const std::string& s, TTipoNavegacao& out);
TTipoNavegacao StrToTipoNavegacao(const std::string& s);

std::string IndIEDestToStr(TindIEDest v);
bool TryStrToIndIEDest(const std::string& s, TindIEDest& out);
TindIEDest StrToIndIEDest(const std::string& s);

std::string RegTribISSQNToStr(TRegTribISSQN v);
bool TryStrToRegTribISSQN(const std::string& s, TRegTribISSQN& out);
TRegTribISSQN StrToRegTribISSQN(const std::string& s);

std::string IndIncentivoToStr(TindIncentivo v);
bool TryStrToIndIncentivo(const std::string& s, TindIncentivo& out);
TindIncentivo StrToIndIncentivo(const std::string& s);

std::string TpNFDebitoToStr(TtpNFDebito v);
TtpNFDebito StrToTpNFDebito(const std::string& s);

std::string TpEnteGovToStr(TtpEnteGov v);
bool TryStrToTpEnteGov(const std::string& s, TtpEnteGov& out);
TtpEnteGov StrToTpEnteGov(const std::string& s);

std::string TpOperGovToStr(TtpOperGov v);
bool TryStrToTpOperGov(const std::string& s, TtpOperGov& out);
TtpOperGov StrToTpOperGov(const std::string& s);

std::string CSTIBSCBSToStr(TCSTIBSCBS v);
bool TryStrToCSTIBSCBS(const std::string& s, TCSTIBSCBS& out);
TCSTIBSCBS StrToCSTIBSCBS(const std::string& s);

std::string CCredPresToStr(TcCredPres v);
bool TryStrToCCredPres(const std::string& s, TcCredPres& out);
TcCredPres StrToCCredPres(const std::string& s);

std::string IndAceitacaoToStr(TIndAceitacao v);
bool TryStrToIndAceitacao(const std::string& s, TIndAceitacao& out);
TIndAceitacao StrToIndAceitacao(const std::string& s);

std::string TpCredPresIBSZFMToStr(TTpCredPresIBSZFM v);
TTpCredPresIBSZFM StrToTpCredPresIBSZFM(const std::string& s);

std::string TpALCZFMCBSToStr(TtpALCZFMCBS v);
bool TryStrToTpALCZFMCBS(const std::string& s, TtpALCZFMCBS& out);
TtpALCZFMCBS StrToTpALCZFMCBS(const std::string& s);

// --- Event types ---------------------------------------------------------------------------

// The six-digit code written in the event XML ("-99999" for teNaoMapeado).
std::string TipoEventoToStr(RODAdUzodOrurov v);
// The short name used for folders of saved events.
std::string TipoEventoToNome(RODAdUzodOrurov v);

// A document model's code-to-event converter: `ok` tells whether `s` is an event of that
// model; when it is not, the result is teNaoMapeado.
using TStrToTpEvento = RODAdUzodOrurov (*)(bool& ok, const std::string& s);

// The registry of event converters is process-wide: each document model registers its
// converter during program start-up, on the main thread and before any document is read or
// any other thread starts; afterwards it is only read, so it takes no lock.
// Registering a model name already present (compared upper-cased) does nothing.
void RegistrarStrToTpEventoDFe(TStrToTpEvento metodo, const std::string& nomeDFe);
// The converter registered under nomeDFe (without regard to case) applied to s; with none,
// teNaoMapeado and ok false.
RODAdUzodOrurov StrToTpEventoDFe(bool& ok, const std::string& s, const std::string& nomeDFe);

// --- Others --------------------------------------------------------------------------------

// A schema file name ("procNFe_v4.00.xsd") or schema name ("schprocNFe", "resEvento"): the
// text before the first "_", with "sch" in front unless it starts with it, compared with the
// identifiers without regard to case. None matches: rtl::Exception
// ("\"<name>\" não é um valor TSchemaDFe válido.").
TSchemaDFe StrToSchemaDFe(const std::string& s);

// The CSOSN group of the NF-e that carries the member ("102" for 102, 103, 300 and 400; "202"
// for 202 and 203; "" for csosnVazio).
std::string CSOSNToGrupoICMSSN(TCSOSNIcms v);

// 0-based position of the first text equal to s ignoring case (linguistic compare); -1 when
// none. The core of StrToValorEnumerado.
int IndiceValorEnumerado(const std::string& s, std::span<const std::string_view> textos);

// Generic lookups over parallel lists (same length, checked at compile time) for the
// converter units of other document models. StrToValorEnumerado: the value beside the first
// text equal to s ignoring case, ok true; none: the first value, ok false.
template <class E, std::size_t N>
E StrToValorEnumerado(bool& ok, const std::string& s, const std::string_view (&textos)[N],
                      const E (&valores)[N]) {
  const int i = IndiceValorEnumerado(s, textos);
  ok = i >= 0;
  return valores[ok ? static_cast<std::size_t>(i) : 0];
}

// The text beside the value; a value listed twice gives its later text; "" when absent.
template <class E, std::size_t N>
std::string ValorEnumeradoToStr(E valor, const std::string_view (&textos)[N],
                                const E (&valores)[N]) {
  std::string_view result;
  for (std::size_t i = 0; i < N; ++i)
    if (valores[i] == valor) result = textos[i];
  return std::string(result);
}

}  // namespace dfe
