// The coded fields of the CT-e (models 57, 64, 67 and the simplified CT-e): each enumeration
// of the CT-e's own with its wire code (the text of the XML and INI) and, for some, the text
// printed on the DACTE; the layout versions, the document models, the web-service layouts
// with their service and schema names, and the CT-e event codes. The enumerations the CT-e
// shares with the other documents (environment, emission type, modal, ICMS CST, units...)
// are the core's, in fiscal/core/dfe_conversao.h.
//
// Two converter families:
// - table pair: XToStr(v) gives the member's code ("" for a value outside the enumeration);
//   StrToX(ok, s) compares s with every code ignoring case, without trimming, and gives the
//   first member whose code equals it with ok true, or the enumeration's first member with
//   ok false. An empty text matches an empty code. Never raises.
// - exact pair (TpcteModeloNF, TclassDuto, TtpContratacao): StrToX(s) gives the first member
//   whose code equals s byte for byte, or raises rtl::Exception
//   "Valor string inválido para <type>: <s>".
// Ordinals are stored (the INI keeps positions): members are only ever appended.
// Everything here is pure over constant tables and may be called from any thread, except
// RegistrarConversoesCTe (program start-up only, see there).
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace cte {

// ---- Without converters --------------------------------------------------------------------

enum TpcnTamanhoPapel : std::uint8_t { tpA4, tpA4_2vias, tpA5 };
// What the CT-e component is doing.
enum TStatusRUViCTe : std::uint8_t {
  stCTeIdle, stCTeStatusServico, stCTeRecepcao, stCTeRetRecepcao, stCTeConsulta,
  stCTeCancelamento, stCTeInutilizacao, stCTeRecibo, stCTeCadastro, stCTeEmail, stCTeCCe,
  stCTeEvento, stCTeDistDFeInt, stCTeEnvioWebService
};

// ---- Versions, models, services and schemas ------------------------------------------------

enum TVersaoCTe : std::uint8_t { ve200, ve300, ve400 };
// moCTeSimp has the model code of the CT-e ("57"); no code reads back as it.
enum TModeloCTe : std::uint8_t { moCTe, moGTVe, moCTeOS, moCTeSimp };

enum TSchemaCTe : std::uint8_t {
  schErro, schCTe, schCTeOS, schGTVe, schcancCTe, schInutCTe, schEventoCTe, schCTeSimp,
  schconsReciCTe, schconsSitCTe, schconsStatServCTe, schconsCad, schcteModalAereo,
  schcteModalAquaviario, schcteModalDutoviario, schcteModalFerroviario, schcteModalRodoviario,
  schcteMultiModal, schevEPECCTe, schevCancCTe, schevRegMultimodal, schevCCeCTe, schdistDFeInt,
  schcteModalRodoviarioOS, schevPrestDesacordo, schevGTV, schevCECTe, schevCancCECTe,
  schevCancPrestDesacordo, schevIECTe, schevCancIECTe, schevVincPgto, schevCancVincPgto
};

enum TLayOutCTe : std::uint8_t {
  LayCTeRecepcao, LayCTeRetRecepcao, LayCTeCancelamento, LayCTeInutilizacao, LayCTeConsulta,
  LayCTeStatusServico, LayCTeCadastro, LayCTeEvento, LayCTeEventoAN, LayCTeDistDFeInt,
  LayCTeRecepcaoOS, LayCTeRecepcaoSinc, LayCTeRecepcaoGTVe, LayCTeURLQRCode, LayURLConsultaCTe,
  LayCTeRecepcaoSimp
};

// "2.00", "3.00", "4.00".
std::string VersaoCTeToStr(TVersaoCTe v);
TVersaoCTe StrToVersaoCTe(bool& ok, const std::string& s);
// 2, 3 or 4; DblToVersaoCTe takes exactly those numbers (any other: ve200, ok false).
double VersaoCTeToDbl(TVersaoCTe v);
TVersaoCTe DblToVersaoCTe(bool& ok, double d);

// "57", "64", "67", and "57" for moCTeSimp; "57" reads as moCTe.
std::string ModeloCTeToCodigo(TModeloCTe v);
TModeloCTe StrToModeloCTe(bool& ok, const std::string& s);
// The document model name of the CT-e component and of its sections in the services INI:
// "GTVe", "CTeOS", "CTeSimp", and "CTe" for anything else.
std::string ModeloCTeToStr(TModeloCTe v);

// The service name of a web-service layout ("" for the two QR-code and query URLs), and
// back (the empty name reads as nothing: LayCTeRecepcao, ok false).
std::string LayOutCTeToServico(TLayOutCTe v);
TLayOutCTe ServicoToLayOutCTe(bool& ok, const std::string& s);
// The schema of a layout's message; schErro for the URLs and for any value outside the list.
TSchemaCTe LayOutCTeToSchema(TLayOutCTe v);
// The member's identifier without its "sch" ("cteModalAereo", "consStatServCTe").
std::string SchemaCTeToStr(TSchemaCTe v);

// The versaoModal attribute of the modal group: the document's layout version ("2.00" for
// anything but ve300 and ve400); "" for a modal outside TModal.
std::string VersaoModalToStr(TVersaoCTe versao, dfe::TModal modal);

// ---- Document codes --------------------------------------------------------------------------

enum TpcteFormaPagamento : std::uint8_t { fpPago, fpAPagar, fpOutros };
enum TpcteTipoCTe : std::uint8_t {
  tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcGTVe, tcCTeSimp, tcSubstCTeSimpl
};
// No member has the code "5".
enum TpcteTipoServico : std::uint8_t {
  tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal, tsTranspPessoas,
  tsTranspValores, tsExcessoBagagem, tsGTV
};
enum TpcteRetira : std::uint8_t { rtSim, rtNao };
enum TpcteTomador : std::uint8_t {
  tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros
};
enum TpcteLotacao : std::uint8_t { ltNao, ltSim };
enum TpcteDirecao : std::uint8_t { drNorte, drLeste, drSul, drOeste };
enum TpcteTipoTrafego : std::uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
enum TpcteTipoDataPeriodo : std::uint8_t {
  tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado
};
enum TpcteTipoHorarioIntervalo : std::uint8_t {
  thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo, thNaoInformado
};
enum TpcteTipoDocumento : std::uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
enum TpcteTipoDocumentoAnterior : std::uint8_t {
  daCTRC, daCTAC, daACT, daNF7, daNF27, daCAN, daCTMC, daATRE, daDTA, daCAI, daCCPI, daCA,
  daTIF, daBL, daOutros
};
enum TpcteTipoPropriedade : std::uint8_t { tpProprio, tpTerceiro };
enum TpcteTrafegoMutuo : std::uint8_t { tmOrigem, tmDestino };
enum TpcnindNegociavel : std::uint8_t { inNaoNegociavel, inNegociavel };
enum TpcteTipoVeiculo : std::uint8_t { tvTracao, tvReboque };
enum TpcteRspSeg : std::uint8_t {
  rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico
};
enum TEspecie : std::uint8_t { teNumerario, teCheque, teMoeda, teOutros };
// Handling information of the air modal, codes "01" to "15" and "99".
enum TpInfManu : std::uint8_t {
  imCEEAV, imAPCDEA, imSAC, imAPDENR, imAPQI, imGSR, imNR, imAPCC, imAAGA, imPI965, imPI966,
  imPI967, imPI968, imPI969, imPI970, imOUTRO
};
enum TpUniMed : std::uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };
enum TtpFretamento : std::uint8_t { tfNenhum, tfEventual, tpContinuo };
enum TtpComp : std::uint8_t {
  tcCustodia, tcEmbarque, tcTempodeespera, tcMalote, tcAdValorem, tcOutros
};
enum TtpNumerario : std::uint8_t { tnNacional, tnEstrangeiro };
enum TCRT : std::uint8_t {
  crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal,
  crtSimplesNacionalMEI
};
enum TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
enum TtpPrest : std::uint8_t { tpTotal, tpParcial };
enum TpcteModeloNF : std::uint8_t { moNF011AAvulsa, moNFProdutor };
enum TclassDuto : std::uint8_t { tcdNenhum, tcdGasoduto, tcdMineroduto, tcdOleoduto };
enum TtpContratacao : std::uint8_t {
  tcNenhum, tcPontaPonto, tcCapacidadeEntrada, tcCapacidadeSaida
};

std::string ForPagToStr(TpcteFormaPagamento v);
TpcteFormaPagamento StrToForPag(bool& ok, const std::string& s);
std::string ForPagToDescricao(TpcteFormaPagamento v);

std::string TpCTeToStr(TpcteTipoCTe v);
TpcteTipoCTe StrToTpCTe(bool& ok, const std::string& s);
std::string TipoCTeToDescricao(TpcteTipoCTe v);

std::string TpServicoToStr(TpcteTipoServico v);
TpcteTipoServico StrToTpServico(bool& ok, const std::string& s);
std::string TipoServicoToDescricao(TpcteTipoServico v);

std::string TpRetiraToStr(TpcteRetira v);
TpcteRetira StrToTpRetira(bool& ok, const std::string& s);

std::string TpTomadorToStr(TpcteTomador v);
TpcteTomador StrToTpTomador(bool& ok, const std::string& s);
std::string TomadorToDescricao(TpcteTomador v);

std::string TpLotacaoToStr(TpcteLotacao v);
TpcteLotacao StrToTpLotacao(bool& ok, const std::string& s);

std::string TpDirecaoToStr(TpcteDirecao v);
TpcteDirecao StrToTpDirecao(bool& ok, const std::string& s);

std::string TpTrafegoToStr(TpcteTipoTrafego v);
TpcteTipoTrafego StrToTpTrafego(bool& ok, const std::string& s);

std::string TpDataPeriodoToStr(TpcteTipoDataPeriodo v);
TpcteTipoDataPeriodo StrToTpDataPeriodo(bool& ok, const std::string& s);

std::string TpHorarioIntervaloToStr(TpcteTipoHorarioIntervalo v);
TpcteTipoHorarioIntervalo StrToTpHorarioIntervalo(bool& ok, const std::string& s);

std::string TpDocumentoToStr(TpcteTipoDocumento v);
TpcteTipoDocumento StrToTpDocumento(bool& ok, const std::string& s);

std::string TpDocumentoAnteriorToStr(TpcteTipoDocumentoAnterior v);
TpcteTipoDocumentoAnterior StrToTpDocumentoAnterior(bool& ok, const std::string& s);

std::string TpPropriedadeToStr(TpcteTipoPropriedade v);
TpcteTipoPropriedade StrToTpPropriedade(bool& ok, const std::string& s);

std::string TpTrafegoMutuoToStr(TpcteTrafegoMutuo v);
TpcteTrafegoMutuo StrToTpTrafegoMutuo(bool& ok, const std::string& s);

std::string IndNegociavelToStr(TpcnindNegociavel v);
TpcnindNegociavel StrToIndNegociavel(bool& ok, const std::string& s);

std::string TpVeiculoToStr(TpcteTipoVeiculo v);
TpcteTipoVeiculo StrToTpVeiculo(bool& ok, const std::string& s);

std::string RspSegToStr(TpcteRspSeg v);
TpcteRspSeg StrToRspSeg(bool& ok, const std::string& s);
std::string RspSegToDescricao(TpcteRspSeg v);

std::string EspecieToStr(TEspecie v);
TEspecie StrToEspecie(bool& ok, const std::string& s);

// Written "01" to "15" and "99", the codes of the air-modal layout. Read from those and also
// from "1" to "9", the one-digit codes of the first nine members in older files.
std::string InfManuToStr(TpInfManu v);
TpInfManu StrToInfManu(bool& ok, const std::string& s);

std::string UniMedToStr(TpUniMed v);
TpUniMed StrToUniMed(bool& ok, const std::string& s);

std::string TpFretamentoToStr(TtpFretamento v);
TtpFretamento StrToTpFretamento(bool& ok, const std::string& s);

std::string TpCompToStr(TtpComp v);
TtpComp StrToTpComp(bool& ok, const std::string& s);

std::string TpNumerarioToStr(TtpNumerario v);
TtpNumerario StrToTpNumerario(bool& ok, const std::string& s);

std::string CRTCTeToStr(TCRT v);
TCRT StrToCRTCTe(bool& ok, const std::string& s);

std::string TpMotivoCTeToStr(TtpMotivo v);
TtpMotivo StrToTpMotivoCTe(bool& ok, const std::string& s);
std::string TpMotivoCTeToDescricao(TtpMotivo v);

std::string TpPrestToStr(TtpPrest v);
TtpPrest StrToTpPrest(bool& ok, const std::string& s);

// Exact pairs. The `ok` of the last two is taken and left as it is: a bad text raises.
std::string ModeloNFToStr(TpcteModeloNF v);
TpcteModeloNF StrToModeloNF(const std::string& s);
std::string ClassDutoToStr(TclassDuto v);
TclassDuto StrToClassDuto(bool& ok, const std::string& s);
std::string TpContratacaoToStr(TtpContratacao v);
TtpContratacao StrToTpContratacao(bool& ok, const std::string& s);

// ---- Events --------------------------------------------------------------------------------

// The event type of a CT-e event code ("110111" teCancelamento...), compared ignoring case:
// "-99999" gives teNaoMapeado with ok true; any code outside the table gives teNaoMapeado
// with ok false.
dfe::RODAdUzodOrurov StrToTpEventoCTe(bool& ok, const std::string& s);

// Registers StrToTpEventoCTe with the core under "CTe", so that
// dfe::StrToTpEventoDFe(ok, code, "CTe") reaches it. It writes the core's process-wide
// registry: call it at program start-up, before other threads run. Calling it again does
// nothing.
void RegistrarConversoesCTe();

}  // namespace cte
