#include "fiscal/nfse/model/nfsex_conversao.h"

#include <iterator>
#include <string_view>

#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace detail {

void ValorStringInvalido(std::string_view tipo, const std::string& s) {
  throw rtl::Exception("Valor string inválido para " + std::string(tipo) + ": " + s);
}

}  // namespace detail

namespace {

using detail::TextoDe;
using detail::ValorDe;
using detail::ValorExato;

// ---- Pair lists ------------------------------------------------------------------------------

QV_NFSE_TEXTOS(kStatusNFSe, snSubstituido, "1", "2", "3");
QV_NFSE_TEXTOS(kTipoEmissao, teContigenciaNFSe, "N", "C");
QV_NFSE_TEXTOS(kEmpreitadaGlobal, EgOutros, "1", "2");
QV_NFSE_TEXTOS(kVersaoNFSe, ve302, "1.00", "1.01", "1.02", "1.03", "2.00", "2.01", "2.02",
               "2.03", "2.04", "3.02");
QV_NFSE_TEXTOS(kFrete, tfTomador, "0", "1");
QV_NFSE_TEXTOS(kCanhoto, tcRodape, "0", "1", "2");
QV_NFSE_TEXTOS(kRegRec, regMEI, "", "00", "02", "03", "04", "07", "08", "09", "11", "12");
QV_NFSE_TEXTOS(kFrmRec, frmFixoMensal, "", "00", "01", "03", "04", "05", "06", "07");
QV_NFSE_TEXTOS(kOperacao, toIntermediacao, "A", "B", "C", "D", "J");
QV_NFSE_TEXTOS(kUnidade, tuQuilo, "1", "2", "3", "4", "5", "6", "7");
QV_NFSE_TEXTOS(kTpConsulta, tcPorChave, "1", "2", "3", "4", "5", "6", "7");
QV_NFSE_TEXTOS(kTpPeriodo, tpCompetencia, "1", "2");
QV_NFSE_TEXTOS(kTpRetorno, trPDF, "XML", "PDF");
QV_NFSE_TEXTOS(kTipoLancamento, tlCancelado, "N", "T", "P", "R", "C");
QV_NFSE_TEXTOS(kTpEmit, teIntermediario, "1", "2", "3");
QV_NFSE_TEXTOS(kOptanteSN, osnOptanteMEEPP, "1", "2", "3");
QV_NFSE_TEXTOS(kRegimeApuracaoSN, raFederaisMunicipalforaSN, "1", "2", "3");
QV_NFSE_TEXTOS(kCMotivo, cmOutros, "01", "02", "03", "04", "05", "99");
QV_NFSE_TEXTOS(kMdPrestacao, mpNenhum, "0", "1", "2", "3", "4", "");
QV_NFSE_TEXTOS(kVincPrest, vpDesconhecido, "0", "1", "2", "3", "4", "5", "6", "9");
QV_NFSE_TEXTOS(kMecAFComexP, mapsPROEXFinanc, "00", "01", "02", "03", "04", "05", "06", "07",
               "08");
QV_NFSE_TEXTOS(kMecAFComexT, matsZPE, "00", "01", "02", "03", "04", "05", "06", "07", "08",
               "09", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21",
               "22", "23", "24", "25", "26");
QV_NFSE_TEXTOS(kMovTempBens, mtVincDeclExport, "0", "1", "2", "3");
QV_NFSE_TEXTOS(kCateg, cPermissao, "1", "2", "3", "4", "5");
QV_NFSE_TEXTOS(kObjeto, oCondutos, "1", "2", "3", "4", "5", "6");
QV_NFSE_TEXTOS(kCategVeic, cvVeiculoIsento, "00", "01", "02", "03", "04", "05", "06", "07",
               "08", "09", "10");
QV_NFSE_TEXTOS(kRodagem, trDupla, "1", "2");
QV_NFSE_TEXTOS(kTribISSQN, tiNaoIncidencia, "1", "2", "3", "4");
QV_NFSE_TEXTOS(kTpImunidade, timFonogramas, "", "0", "1", "2", "3", "4", "5");
QV_NFSE_TEXTOS(kTpRetISSQN, trRetidoPeloIntermediario, "1", "2", "3");
QV_NFSE_TEXTOS(kTpBM, tbNenhum, "1", "2", "3", "4", "");
QV_NFSE_TEXTOS(kTpSusp, tsProcessoAdm, "", "1", "2");
// TCST and TCSTPis share their codes.
QV_NFSE_TEXTOS(kCST, cst99, "", "00", "01", "02", "03", "04", "05", "06", "07", "08", "09",
               "49", "50", "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
               "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99");
static_assert(std::size(kCST) == static_cast<std::size_t>(cstPis99) + 1);
QV_NFSE_TEXTOS(kTpRetPisCofins, trVazio, "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "");
QV_NFSE_TEXTOS(kIndTotTrib, indSim, "0", "1");
QV_NFSE_TEXTOS(kAmbGer, agSistemaNacional, "1", "2");
QV_NFSE_TEXTOS(kTpEmis, teProprio, "1", "2");
QV_NFSE_TEXTOS(kProcEmi, peAppFisco, "1", "2", "3");
// teNenhum has no text of its own, so it is left out of the list.
QV_NFSE_TEXTOS(kTpEvento, teDesbloqueioPorOficio, "e101101", "e105102", "e101103", "e105104",
               "e105105", "e202201", "e203202", "e204203", "e205204", "e202205", "e203206",
               "e204207", "e205208", "e305101", "e305102", "e305103");
QV_NFSE_TEXTOS(kParamMunic, pmBeneficios, "Aliquota", "HistoricoAliquota", "Convenio",
               "RegimesEspeciais", "Retencoes", "Beneficios");
QV_NFSE_TEXTOS(kNaoNIF, tnnNaoExigencia, "0", "1", "2");
QV_NFSE_TEXTOS(kLocalPrestacao, lpForaMunicipio, "1", "2");

// The identifiers of TnfseProvedor without their "pro".
QV_NFSE_TEXTOS(kProvedores, proXTRTecnologia, "Nenhum", "PadraoNacional", "Abaco", "ABase",
               "Actcon", "Adm", "ADPM", "AEG", "Agape", "Agili", "Aspec", "AssessorPublico",
               "Asten", "Balker", "Bauhaus", "Betha", "BHISS", "BWSistemas", "Centi", "CIGA",
               "Citta", "Conam", "Contass", "Coplan", "CTA", "CTAConsult", "DataSmart",
               "DBSeller", "DeISS", "Desenvolve", "Digifred", "DSF", "eGoverneISS", "eISS",
               "EL", "Elmar", "EloTech", "Equiplano", "eReceita", "Etherium", "Facundo",
               "FGMaiss", "fintelISS", "Fiorilli", "Fisco", "FISSLex", "Futurize", "GeisWeb",
               "geNFe", "GestaoISS", "Giap", "Ginfes", "Giss", "GovBR", "GovDigital",
               "Governa", "HM2", "Horus", "iiBrasil", "Infisc", "Intertec", "IPM", "Isaneto",
               "ISSBarueri", "ISSCamacari", "ISSCambe", "ISSCampinas", "ISSCuritiba",
               "ISSDigital", "ISSDSF", "ISSe", "ISSFortaleza", "ISSGoiania", "ISSIntel",
               "ISSJoinville", "ISSLegal", "ISSLencois", "ISSMap", "ISSNatal", "ISSNet",
               "ISSPortoVelho", "ISSRecife", "ISSRio", "ISSSalvador", "ISSSaoPaulo", "ISSSJP",
               "ISSVitoria", "Kalana", "Lexsom", "Libre", "Link3", "MegaSoft",
               "MetropolisWeb", "Mitra", "ModernizacaoPublica", "NEAInformatica",
               "NFEletronica", "NFOnline", "NFSeBrasil", "NotaInteligente", "Prescon",
               "PriMax", "Prodata", "PRODAUB", "Pronim", "Publica", "PublicSoft", "RLZ", "Sam",
               "Saatri", "SafeWeb", "SH3", "Siam", "SiapNet", "Siappa", "SiapSistemas", "Siat",
               "SigCorp", "Sigep", "SigISS", "SigISSWeb", "SilTecnologia", "Simple",
               "SimplISS", "Sintese", "SisPMJP", "Sistemas4R", "SmarAPD", "Smart4", "SoftPlan",
               "SpeedGov", "SSInformatica", "Sudoeste", "SysISS", "SystemPro", "TaxTecnologia",
               "TcheInfo", "Tecnos", "Thema", "Tinus", "Tiplan", "Tributus", "VersaTecnologia",
               "Virtual", "WebFisco", "WebISS", "XTRTecnologia");
static_assert(std::size(kProvedores) == 147);

// ---- Arrays ----------------------------------------------------------------------------------

QV_NFSE_TEXTOS(kNaturezaOperacao, noNenhum, "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
               "10", "11", "12", "13", "14", "15", "17", "18", "50", "51", "52", "53", "54",
               "55", "56", "57", "58", "59", "60", "61", "62", "63", "64", "65", "66", "67",
               "68", "69", "70", "71", "72", "78", "79", "81", "91", "101", "102", "103", "104",
               "105", "106", "107", "108", "109", "110", "111", "112", "113", "114", "115",
               "116", "117", "118", "119", "121", "200", "201", "202", "203", "300", "301",
               "302", "304", "305", "400", "401", "501", "511", "512", "515", "521", "522",
               "539", "541", "549", "551", "601", "602", "603", "611", "612", "613", "615",
               "616", "621", "622", "701", "702", "704", "705", "711", "712", "901", "902",
               "911", "912", "921", "931", "951", "952", "971", "981", "991", "");
static_assert(std::size(kNaturezaOperacao) == 114);
QV_NFSE_TEXTOS(kLogradouroLocal, llpPrestador, "1", "2");
QV_NFSE_TEXTOS(kCMotivoEmisTI, meEmitidoPorRejeitar, "", "1", "2", "3", "4");
QV_NFSE_TEXTOS(kServicoAPIPadraoNacional, sapnObterDANFSE, "ConsultarNFSeRPS",
               "ConsultarNFSePorChave", "EnviarEvento", "ConsultarEvento", "ConsultarDFe",
               "ConsultarParam", "ObterDANFSE");
QV_NFSE_TEXTOS(kIdLocalIncidencia, liViaExplorada, "0", "1", "2", "3", "4", "5", "6", "7");
QV_NFSE_TEXTOS(kFinNFSe, fnfsDebito, "0", "1", "2");
QV_NFSE_TEXTOS(kIndFinal, ifNao, "1", "0");
QV_NFSE_TEXTOS(kIndDest, idTomadorAdquirenteIguais, "0", "1");
QV_NFSE_TEXTOS(kTipoChaveDFe, tcOutro, "1", "2", "3", "9");
QV_NFSE_TEXTOS(kTpReeRepRes, trrr99, "01", "02", "03", "04", "99");
QV_NFSE_TEXTOS(kTpOperGovNFSe, togFornecimentoRecebimento, "", "1", "2", "3", "4", "5");

}  // namespace

// ---- Pair lists ------------------------------------------------------------------------------

// One pair of converters over its table.
#define QV_NFSE_PAR(Tipo, ParaTexto, DeTexto, tabela)                                 \
  std::string ParaTexto(Tipo v) { return TextoDe(tabela, v); }                        \
  Tipo DeTexto(bool& ok, const std::string& s) { return ValorDe<Tipo>(ok, s, tabela); }

QV_NFSE_PAR(TStatusNFSe, StatusNFSeToStr, StrToStatusNFSe, kStatusNFSe)
QV_NFSE_PAR(TTipoEmissao, TipoEmissaoNFSeToStr, StrToTipoEmissaoNFSe, kTipoEmissao)
QV_NFSE_PAR(TEmpreitadaGlobal, EmpreitadaGlobalToStr, StrToEmpreitadaGlobal, kEmpreitadaGlobal)
QV_NFSE_PAR(TVersaoNFSe, VersaoNFSeToStr, StrToVersaoNFSe, kVersaoNFSe)
QV_NFSE_PAR(TnfseFrete, FreteToStr, StrToFrete, kFrete)
QV_NFSE_PAR(TnfseCanhoto, CanhotoToStr, StrToCanhoto, kCanhoto)
QV_NFSE_PAR(TRegRec, RegRecToStr, StrToRegRec, kRegRec)
QV_NFSE_PAR(TFrmRec, FrmRecToStr, StrToFrmRec, kFrmRec)
QV_NFSE_PAR(TOperacao, OperacaoToStr, StrToOperacao, kOperacao)
QV_NFSE_PAR(TUnidade, UnidadeToStr, StrToUnidade, kUnidade)
QV_NFSE_PAR(TtpConsulta, tpConsultaToStr, StrTotpConsulta, kTpConsulta)
QV_NFSE_PAR(TTipoLancamento, TipoLancamentoToStr, StrToTipoLancamento, kTipoLancamento)
QV_NFSE_PAR(TtpEmit, tpEmitToStr, StrTotpEmit, kTpEmit)
QV_NFSE_PAR(TOptanteSN, OptanteSNToStr, StrToOptanteSN, kOptanteSN)
QV_NFSE_PAR(TRegimeApuracaoSN, RegimeApuracaoSNToStr, StrToRegimeApuracaoSN, kRegimeApuracaoSN)
QV_NFSE_PAR(TcMotivo, cMotivoToStr, StrTocMotivo, kCMotivo)
QV_NFSE_PAR(TmdPrestacao, mdPrestacaoToStr, StrTomdPrestacao, kMdPrestacao)
QV_NFSE_PAR(TvincPrest, vincPrestToStr, StrTovincPrest, kVincPrest)
QV_NFSE_PAR(TmecAFComexP, mecAFComexPToStr, StrTomecAFComexP, kMecAFComexP)
QV_NFSE_PAR(TmecAFComexT, mecAFComexTToStr, StrTomecAFComexT, kMecAFComexT)
QV_NFSE_PAR(TMovTempBens, MovTempBensToStr, StrToMovTempBens, kMovTempBens)
QV_NFSE_PAR(Tcateg, categToStr, StrTocateg, kCateg)
QV_NFSE_PAR(Tobjeto, objetoToStr, StrToobjeto, kObjeto)
QV_NFSE_PAR(TcategVeic, categVeicToStr, StrTocategVeic, kCategVeic)
QV_NFSE_PAR(Trodagem, rodagemToStr, StrTorodagem, kRodagem)
QV_NFSE_PAR(TtribISSQN, tribISSQNToStr, StrTotribISSQN, kTribISSQN)
QV_NFSE_PAR(TtpImunidade, tpImunidadeToStr, StrTotpImunidade, kTpImunidade)
QV_NFSE_PAR(TtpRetISSQN, tpRetISSQNToStr, StrTotpRetISSQN, kTpRetISSQN)
QV_NFSE_PAR(TtpBM, tpBMToStr, StrTotpBM, kTpBM)
QV_NFSE_PAR(TtpSusp, tpSuspToStr, StrTotpSusp, kTpSusp)
QV_NFSE_PAR(TCST, CSTToStr, StrToCST, kCST)
QV_NFSE_PAR(TCSTPis, CSTPisNFSeToStr, StrToCSTPisNFSe, kCST)
QV_NFSE_PAR(TtpRetPisCofins, tpRetPisCofinsToStr, StrTotpRetPisCofins, kTpRetPisCofins)
QV_NFSE_PAR(TindTotTrib, indTotTribToStr, StrToindTotTrib, kIndTotTrib)
QV_NFSE_PAR(TambGer, ambGerToStr, StrToambGer, kAmbGer)
QV_NFSE_PAR(TtpEmis, tpEmisToStr, StrTotpEmis, kTpEmis)
QV_NFSE_PAR(TprocEmi, procEmiToStr, StrToprocEmi, kProcEmi)
QV_NFSE_PAR(TNaoNIF, NaoNIFToStr, StrToNaoNIF, kNaoNIF)
QV_NFSE_PAR(TLocalPrestacao, LocalPrestacaoToStr, StrToLocalPrestacao, kLocalPrestacao)

#undef QV_NFSE_PAR

TtpPeriodo StrTotpPeriodo(bool& ok, const std::string& s) {
  return ValorDe<TtpPeriodo>(ok, s, kTpPeriodo);
}

TtpRetorno StrTotpRetorno(bool& ok, const std::string& s) {
  return ValorDe<TtpRetorno>(ok, s, kTpRetorno);
}

std::string ParamMunicToStr(TParamMunic v) { return TextoDe(kParamMunic, v); }

std::string tpEventoToStr(TtpEvento v) { return TextoDe(kTpEvento, v); }

TtpEvento StrTotpEvento(bool& ok, const std::string& s) {
  return ValorDe<TtpEvento>(ok, "e" + rtl::OnlyNumber(s), kTpEvento);
}

TnfseProvedor StrToProvedor(const std::string& s) {
  // The identifier "pro" + s compared without case is the name compared without case.
  bool ok = false;
  const TnfseProvedor p = ValorDe<TnfseProvedor>(ok, s, kProvedores);
  return ok ? p : proNenhum;
}

// ---- Arrays ----------------------------------------------------------------------------------

std::string NaturezaOperacaoToStr(TnfseNaturezaOperacao v) {
  return TextoDe(kNaturezaOperacao, v);
}
TnfseNaturezaOperacao StrToNaturezaOperacao(const std::string& s) {
  return ValorExato<TnfseNaturezaOperacao>(kNaturezaOperacao, "TnfseNaturezaOperacao", s);
}

TLogradouroLocalPrestacaoServico StrToLogradouroLocalPrestacaoServico(const std::string& s) {
  return ValorExato<TLogradouroLocalPrestacaoServico>(kLogradouroLocal,
                                                      "TLogradouroLocalPrestacaoServico", s);
}

std::string cMotivoEmisTIToStr(TcMotivoEmisTI v) { return TextoDe(kCMotivoEmisTI, v); }
TcMotivoEmisTI StrTocMotivoEmisTI(const std::string& s) {
  return ValorExato<TcMotivoEmisTI>(kCMotivoEmisTI, "TcMotivoEmisTI", s);
}

TServicoAPIPadraoNacional StrToServicoAPIPadraoNacional(const std::string& s) {
  return ValorExato<TServicoAPIPadraoNacional>(kServicoAPIPadraoNacional,
                                               "TServicoAPIPadraoNacional", s);
}

std::string IdLocalIncidenciaToStr(TIdLocalIncidencia v) {
  return TextoDe(kIdLocalIncidencia, v);
}
TIdLocalIncidencia StrToIdLocalIncidencia(const std::string& s) {
  return ValorExato<TIdLocalIncidencia>(kIdLocalIncidencia, "TIdLocalIncidencia", s);
}

std::string finNFSeToStr(TfinNFSe v) { return TextoDe(kFinNFSe, v); }
TfinNFSe StrTofinNFSe(const std::string& s) {
  return ValorExato<TfinNFSe>(kFinNFSe, "TfinNFSe", s);
}

std::string indFinalToStr(TindFinal v) { return TextoDe(kIndFinal, v); }
TindFinal StrToindFinal(const std::string& s) {
  if (rtl::Trim(s).empty()) return ifNao;
  return ValorExato<TindFinal>(kIndFinal, "TindFinal", s);
}

std::string indDestToStr(TindDest v) { return TextoDe(kIndDest, v); }
TindDest StrToindDest(const std::string& s) {
  return ValorExato<TindDest>(kIndDest, "TindDest", s);
}

std::string tipoChaveDFeToStr(TtipoChaveDFe v) { return TextoDe(kTipoChaveDFe, v); }
TtipoChaveDFe StrTotipoChaveDFe(const std::string& s) {
  return ValorExato<TtipoChaveDFe>(kTipoChaveDFe, "TtipoChaveDFe", s);
}

std::string tpReeRepResToStr(TtpReeRepRes v) { return TextoDe(kTpReeRepRes, v); }
TtpReeRepRes StrTotpReeRepRes(const std::string& s) {
  return ValorExato<TtpReeRepRes>(kTpReeRepRes, "TtpReeRepRes", s);
}

std::string tpOperGovNFSeToStr(TtpOperGovNFSe v) { return TextoDe(kTpOperGovNFSe, v); }
TtpOperGovNFSe StrTotpOperGovNFSe(const std::string& s) {
  return ValorExato<TtpOperGovNFSe>(kTpOperGovNFSe, "TtpOperGovNFSe", s);
}

}  // namespace nfse
