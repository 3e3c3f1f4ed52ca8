#include "fiscal/nfse_legacy/conversao.h"

#include <string_view>
#include <vector>

#include "fiscal/core/conversao.h"
#include "fiscal/core/xml_base.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using dfe::StrToValorEnumeradoPcn;
using dfe::ValorEnumeradoToStrPcn;

namespace {

// Each table is two parallel lists in the order of its rows; the first row is the default
// of a text that matches none.

constexpr std::string_view kStatusRPSTextos[] = {"1", "2"};
constexpr TnfseStatusRPS kStatusRPSValores[] = {srNormal, srCancelado};

constexpr std::string_view kNaturezaTextos[] = {
    "0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "10",  "11",
    "12",  "13",  "14",  "15",  "17",  "18",  "50",  "51",  "52",  "53",  "54",  "55",
    "56",  "57",  "58",  "59",  "60",  "61",  "62",  "63",  "64",  "65",  "66",  "67",
    "68",  "69",  "70",  "71",  "72",  "78",  "79",  "101", "102", "103", "104", "105",
    "106", "107", "108", "109", "110", "111", "112", "113", "114", "115", "116", "117",
    "118", "121", "201", "301", "501", "511", "512", "515", "521", "522", "539", "541",
    "549", "551", "601", "611", "612", "613", "615", "621", "622", "701", "711", "712",
    "901", "902", "911", "912", "921", "931", "951", "952", "971", "981", "991"};
constexpr TnfseNaturezaOperacao kNaturezaValores[] = {
    no0,   no1,   no2,   no3,   no4,   no5,   no6,   no7,   no8,   no9,   no10,  no11,
    no12,  no13,  no14,  no15,  no17,  no18,  no50,  no51,  no52,  no53,  no54,  no55,
    no56,  no57,  no58,  no59,  no60,  no61,  no62,  no63,  no64,  no65,  no66,  no67,
    no68,  no69,  no70,  no71,  no72,  no78,  no79,  no101, no102, no103, no104, no105,
    no106, no107, no108, no109, no110, no111, no112, no113, no114, no115, no116, no117,
    no118, no121, no201, no301, no501, no511, no512, no515, no521, no522, no539, no541,
    no549, no551, no601, no611, no612, no613, no615, no621, no622, no701, no711, no712,
    no901, no902, no911, no912, no921, no931, no951, no952, no971, no981, no991};
static_assert(std::size(kNaturezaValores) == no991 + 1);

constexpr std::string_view kExigibilidadeTextos[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
constexpr TnfseExigibilidadeISS kExigibilidadeValores[] = {
    exiExigivel,  exiNaoIncidencia,           exiIsencao,
    exiExportacao, exiImunidade,              exiSuspensaDecisaoJudicial,
    exiSuspensaProcessoAdministrativo, exiISSFixo};

constexpr std::string_view kRegimeTextos[] = {"0", "1", "2",  "3",  "4",  "5",  "6", "7",
                                              "8", "9", "10", "11", "12", "13", "14"};
constexpr TnfseRegimeEspecialTributacao kRegimeValores[] = {
    retNenhum,          retMicroempresaMunicipal,    retEstimativa,
    retSociedadeProfissionais, retCooperativa,       retMicroempresarioIndividual,
    retMicroempresarioEmpresaPP, retLucroReal,       retLucroPresumido,
    retSimplesNacional, retImune,                    retEmpresaIndividualRELI,
    retEmpresaPP,       retMicroEmpresario,          retOutros};

constexpr std::string_view kSimNaoTextos[] = {"1", "2"};
constexpr TnfseSimNao kSimNaoValores[] = {snSim, snNao};
constexpr std::string_view kSimNaoLetras[] = {"N", "S"};
constexpr TnfseSimNao kSimNaoLetrasValores[] = {snNao, snSim};

constexpr std::string_view kTipoRPSTextos[] = {"1", "2", "3", "0"};
constexpr TnfseTipoRPS kTipoRPSValores[] = {trRPS, trNFConjugada, trCupom, trNone};

constexpr std::string_view kSituacaoLoteTextos[] = {"1", "2", "3", "4"};
constexpr TnfseSituacaoLoteRPS kSituacaoLoteValores[] = {
    slNaoRecebido, slNaoProcessado, slProcessadoComErro, slProcessadoComSucesso};

constexpr std::string_view kCondicaoTextos[] = {"A_VISTA", "NA_APRESENTACAO", "A_PRAZO",
                                                "CARTAO_DEBITO", "CARTAO_CREDITO"};
constexpr TnfseCondicaoPagamento kCondicaoValores[] = {cpAVista, cpNaApresentacao, cpAPrazo,
                                                       cpCartaoDebito, cpCartaoCredito};
constexpr std::string_view kCondicaoCodigos[] = {"1", "2", "3", "4", "5"};

constexpr std::string_view kSituacaoTextos[] = {"1", "2", "3"};
constexpr TnfseSituacaoTributaria kSituacaoValores[] = {stRetencao, stNormal, stSubstituicao};
constexpr std::string_view kSituacaoAdmEscrita[] = {"1", "0", "0"};
constexpr std::string_view kSituacaoAdmLeitura[] = {"0", "1"};
constexpr TnfseSituacaoTributaria kSituacaoAdmLeituraValores[] = {stNormal, stRetencao};
constexpr std::string_view kSituacaoCentiLeitura[] = {"0", "1", "2"};
constexpr TnfseSituacaoTributaria kSituacaoCentiValores[] = {stNormal, stRetencao,
                                                            stSubstituicao};

// Writing and reading differ: the empty text reads as the prestador but is not written.
constexpr std::string_view kResponsavelEscrita[] = {"1", "2"};
constexpr TnfseResponsavelRetencao kResponsavelEscritaValores[] = {ptTomador, rtPrestador};
constexpr std::string_view kResponsavelLeitura[] = {"1", "2", ""};
constexpr TnfseResponsavelRetencao kResponsavelLeituraValores[] = {ptTomador, rtPrestador,
                                                                   rtPrestador};

constexpr std::string_view kTEmissaoTextos[] = {"N", "C"};
constexpr TnfseTEmissao kTEmissaoValores[] = {teNormalNFSe, teContigenciaNFSe};
constexpr std::string_view kEmpreitadaTextos[] = {"1", "2"};
constexpr TnfseTEmpreitadaGlobal kEmpreitadaValores[] = {EgConstrucaoCivil, EgOutros};
constexpr std::string_view kFreteTextos[] = {"0", "1"};
constexpr TnfseFrete kFreteValores[] = {tfPrestador, tfTomador};

constexpr std::string_view kTributacaoRPSTextos[] = {"T", "F", "A", "B", "M",
                                                     "N", "X", "V", "P"};
constexpr TnfseTTributacaoRPS kTributacaoRPSValores[] = {
    ttTribnoMun,       ttTribforaMun,       ttTribnoMunIsento,
    ttTribforaMunIsento, ttTribnoMunImune,  ttTribforaMunImune,
    ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos};

constexpr std::string_view kCanhotoTextos[] = {"0", "1", "2"};
constexpr TnfseCanhoto kCanhotoValores[] = {tcNenhum, tcCabecalho, tcRodape};

constexpr std::string_view kRegRecTextos[] = {"",   "00", "02", "03", "04",
                                              "07", "08", "09", "11", "12"};
constexpr TnfseRegRec kRegRecValores[] = {regNenhum,        regMovimento, regCancelado,
                                          regIsento,        regImune,     regNaoIncidencia,
                                          regEstimativa,    regSocLiberal, regSimplesNacional,
                                          regMEI};
constexpr std::string_view kFrmRecTextos[] = {"", "00", "01", "03", "04", "05", "06", "07"};
constexpr TnfseFrmRec kFrmRecValores[] = {
    frmNenhum,    frmNormal,          frmRetidoNaFonte,        frmSimplesNacional,
    frmFixoAnual, frmSemRecolhimento, frmDevidoOutroMunicipio, frmFixoMensal};

constexpr std::string_view kOperacaoTextos[] = {"A", "B", "C", "D", "J"};
constexpr TOperacao kOperacaoValores[] = {toSemDeducao, toComDeducaoMateriais, toImuneIsenta,
                                          toDevolucaoSimplesRemessa, toIntermediacao};
constexpr std::string_view kTributacaoTextos[] = {"C", "E", "F", "K", "N", "T", "G", "H", "M"};
constexpr TTributacao kTributacaoValores[] = {
    ttIsentaISS,     ttNaoIncidencianoMunic, ttImune,          ttExigibilidadeSusp,
    ttNaoTributavel, ttTributavel,           ttTributavelFixo, ttTributavelSN,
    ttMEI};
constexpr std::string_view kUnidadeTextos[] = {"1", "2"};
constexpr TUnidade kUnidadeValores[] = {tuHora, tuQtde};

// --- Providers ---

struct TLinhaProvedor {
  std::string_view nome;
  TLayOutXML layout;
  TVersaoNFSe versao;
};

// One row per provider in ordinal order: the name of the municipality settings file, the
// RPS layout family and the layout version.
constexpr TLinhaProvedor kProvedores[] = {
    {"Nenhum", loNone, ve100},
    {"Tiplan", loABRASFv1, ve100},
    {"ISSNet", loABRASFv1, ve100},
    {"WebISS", loABRASFv1, ve100},
    {"WebISSv2", loABRASFv2, ve200},
    {"Ginfes", loABRASFv1, ve100},
    {"IssDSF", loISSDSF, ve100},
    {"Prodemge", loABRASFv1, ve100},
    {"Abaco", loABRASFv1, ve100},
    {"Betha", loABRASFv1, ve100},
    {"Equiplano", loEquiplano, ve100},  // 10
    {"ISSIntel", loABRASFv1, ve100},
    {"Prodam", loNone, ve100},
    {"GovBR", loABRASFv1, ve100},
    {"Recife", loABRASFv1, ve100},
    {"SimplISS", loABRASFv1, ve100},
    {"Thema", loABRASFv1, ve100},
    {"RJ", loABRASFv1, ve100},
    {"Publica", loABRASFv1, ve100},
    {"fintelISS", loABRASFv2, ve200},
    {"Digifred", loABRASFv2, ve200},  // 20
    {"Betim", loNone, ve100},
    {"Saatri", loABRASFv2, ve200},
    {"FISSLex", loABRASFv1, ve100},
    {"Goiania", loABRASFv2, ve200},
    {"ISSCuritiba", loABRASFv1, ve100},
    {"BHISS", loABRASFv1, ve100},
    {"Natal", loABRASFv1, ve100},
    {"ISSDigital", loABRASFv2, ve200},
    {"ISSe", loABRASFv2, ve200},
    {"4R", loABRASFv2, ve200},  // 30
    {"GovDigital", loABRASFv2, ve200},
    {"Fiorilli", loABRASFv2, ve200},
    {"Coplan", loABRASFv2, ve200},
    {"Prodata", loABRASFv2, ve200},
    {"Agili", loAgili, ve100},
    {"Virtual", loABRASFv2, ve200},
    {"PVH", loABRASFv2, ve200},
    {"Freire", loNone, ve100},
    {"Link3", loABRASFv2, ve200},
    {"SpeedGov", loABRASFv1, ve100},  // 40
    {"Vitoria", loABRASFv2, ve200},
    {"Mitra", loABRASFv2, ve200},
    {"Tecnos", loABRASFv2, ve200},
    {"Pronim", loABRASFv1, ve100},
    {"Actcon", loABRASFv1, ve100},
    {"EL", loEL, ve100},
    {"EgoverneISS", loEGoverneISS, ve100},
    {"SisPMJP", loABRASFv2, ve200},
    {"SystemPro", loABRASFv2, ve200},
    {"Infisc", loInfisc, ve100},  // 50
    {"Salvador", loABRASFv1, ve100},
    {"DBSeller", loABRASFv1, ve100},
    {"Lexsom", loABRASFv1, ve100},
    {"ABRASFv1", loABRASFv1, ve100},
    {"ABRASFv2", loABRASFv2, ve200},
    {"NFSeBrasil", loABRASFv1, ve200},
    {"Tinus", loABRASFv1, ve100},
    {"SJP", loABRASFv1, ve100},
    {"CONAM", loCONAM, ve100},
    {"EReceita", loABRASFv2, ve200},  // 60
    {"Governa", loGoverna, ve100},
    {"NEAInformatica", loABRASFv2, ve200},
    {"NotaInteligente", loABRASFv2, ve200},
    {"SP", loSP, ve100},
    {"Pronimv2", loABRASFv2, ve200},
    {"ABase", loABRASFv2, ve200},
    {"VersaTecnologia", loABRASFv2, ve200},
    {"CIGA", loABRASFv1, ve100},
    {"Siam", loABRASFv2, ve200},
    {"Agiliv2", loAgili, ve200},  // 70
    {"Bethav2", loABRASFv2, ve200},
    {"Actconv2", loABRASFv2, ve200},
    {"Infisc-v11", loInfisc, ve110},
    {"Friburgo", loABRASFv2, ve200},
    {"CTA", loISSDSF, ve100},
    {"NotaBlu", loSP, ve100},
    {"Smarapd", loSMARAPD, ve100},
    {"SmarAPDABRASF", loABRASFv2, ve200},
    {"Actconv201", loABRASFv2, ve200},
    {"Actconv202", loABRASFv2, ve200},  // 80
    {"Actconv204", loABRASFv2, ve200},
    {"Sigep", loABRASFv2, ve200},
    {"SafeWeb", loABRASFv2, ve200},
    {"SH3", loABRASFv2, ve200},
    {"SIAPNet", loABRASFv2, ve200},
    {"IPM", loABRASFv2, ve100},
    {"Belford", loABRASFv2, ve200},
    {"ISSJoinville", loABRASFv2, ve200},
    {"Asten", loABRASFv2, ve200},
    {"ELv2", loABRASFv2, ve200},  // 90
    {"Tiplanv2", loABRASFv2, ve200},
    {"Giss", loABRASFv2, ve200},
    {"DeISS", loABRASFv2, ve200},
    {"TcheInfov2", loABRASFv2, ve200},
    {"DataSmart", loABRASFv2, ve200},
    {"MetropolisWeb", loABRASFv1, ve100},
    {"Desenvolve", loABRASFv2, ve200},
    {"Centi", loABRASFv2, ve200},
    {"RLZ", loABRASFv2, ve200},
    {"SigCorp", loABRASFv2, ve200},  // 100
    {"Giap", loGiap, ve200},
    {"AssessorPublico", loAssessorPublico, ve100},
    {"SigIss", loSigIss, ve100},
    {"Elotech", loABRASFv2, ve200},
    {"SilTecnologia", loABRASFv1, ve100},
    {"iiBrasilv2", loABRASFv2, ve100},
    {"WEBFISCO", loWebFisco, ve100},
    {"DSFSJC", loABRASFv1, ve100},
    {"SimplISSv2", loABRASFv2, ve200},
    {"Lencois", loLencois, ve110},  // 110
    {"geNFe", loABRASFv1, ve100},
    {"MegaSoft", loABRASFv2, ve200},
    {"ModernizacaoPublica", loABRASFv2, ve200},
    {"Siat", loSiat, ve100},
    {"SmarAPDv1", loABRASFv1, ve100},
    {"Futurize", loABRASFv2, ve200},
    {"GeisWeb", loGeisWeb, ve100},
    {"AEG", loABRASFv2, ve200},
    {"SiapSistemas", loABRASFv2, ve200},
    {"DSFv2", loABRASFv2, ve200},  // 120
    {"Adm", loABRASFv2, ve200},
    {"SmarAPDv23", loABRASFv2, ve200},
    {"Abacov2", loABRASFv2, ve200},
};
static_assert(std::size(kProvedores) == kQuantidadeProvedores);

const TLinhaProvedor& LinhaProvedor(TnfseProvedor p) {
  const int i = static_cast<int>(p);
  return kProvedores[i >= 0 && i < kQuantidadeProvedores ? i : 0];
}

constexpr std::string_view kVersaoTextos[] = {"1.00", "1.10", "2.00"};
constexpr TVersaoNFSe kVersaoValores[] = {ve100, ve110, ve200};

// --- Operations ---

constexpr std::string_view kServicoTextos[] = {
    "NfseRecepcaoLote",       "NfseConsultaLote",  "NfseConsultaNfseRps",
    "NfseConsultaSitLoteRps", "NfseConsultaNfse",  "NfseCancelaNfse",
    "NfseGerar",              "NfseRecepcaoLoteSincrono", "NfseSubstituiNfse",
    "NfseAbrirSessao",        "NfseFecharSessao"};
constexpr std::string_view kServicoDescricoes[] = {
    "Enviar Lote",      "Consultar Lote",           "Consultar NFS-e por RPS",
    "Consultar Situação do Lote", "Consultar NFS-e", "Cancelar NFS-e",
    "Gerar",            "Enviar Lote - Síncrono",   "Substituir NFS-e",
    "Abrir Sessão",     "Fechar Sessão"};
constexpr TLayOutNFSe kServicoValores[] = {
    LayNfseRecepcaoLote,       LayNfseConsultaLote, LayNfseConsultaNfseRps,
    LayNfseConsultaSitLoteRps, LayNfseConsultaNfse, LayNfseCancelaNfse,
    LayNfseGerar,              LayNfseRecepcaoLoteSincrono, LayNfseSubstituiNfse,
    LayNfseAbrirSessao,        LayNfseFecharSessao};

std::string TrocarConversao(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

}  // namespace

// --- Wire converters ---------------------------------------------------------------------

std::string StatusRPSToStr(TnfseStatusRPS t) {
  return ValorEnumeradoToStrPcn(t, kStatusRPSTextos, kStatusRPSValores);
}
TnfseStatusRPS StrToStatusRPS(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kStatusRPSTextos, kStatusRPSValores);
}

std::string NaturezaOperacaoToStr(TnfseNaturezaOperacao t) {
  return ValorEnumeradoToStrPcn(t, kNaturezaTextos, kNaturezaValores);
}
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kNaturezaTextos, kNaturezaValores);
}

std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) {
  return ValorEnumeradoToStrPcn(t, kExigibilidadeTextos, kExigibilidadeValores);
}
TnfseExigibilidadeISS StrToExigibilidadeISS(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kExigibilidadeTextos, kExigibilidadeValores);
}

std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return ValorEnumeradoToStrPcn(t, kRegimeTextos, kRegimeValores);
}
TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kRegimeTextos, kRegimeValores);
}

std::string SimNaoToStr(TnfseSimNao t) {
  return ValorEnumeradoToStrPcn(t, kSimNaoTextos, kSimNaoValores);
}
TnfseSimNao StrToSimNao(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kSimNaoTextos, kSimNaoValores);
}
std::string SimNaoToLetra(TnfseSimNao t) {
  return ValorEnumeradoToStrPcn(t, kSimNaoLetras, kSimNaoLetrasValores);
}
TnfseSimNao LetraToSimNao(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kSimNaoLetras, kSimNaoLetrasValores);
}

std::string TipoRPSToStr(TnfseTipoRPS t) {
  return ValorEnumeradoToStrPcn(t, kTipoRPSTextos, kTipoRPSValores);
}
TnfseTipoRPS StrToTipoRPS(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kTipoRPSTextos, kTipoRPSValores);
}

TnfseSituacaoLoteRPS StrToSituacaoLoteRPS(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kSituacaoLoteTextos, kSituacaoLoteValores);
}

std::string CondicaoPagamentoToStr(TnfseCondicaoPagamento t) {
  return ValorEnumeradoToStrPcn(t, kCondicaoTextos, kCondicaoValores);
}
TnfseCondicaoPagamento StrToCondicaoPagamento(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kCondicaoTextos, kCondicaoValores);
}
std::string CondicaoPagamentoToCodigo(TnfseCondicaoPagamento t) {
  return ValorEnumeradoToStrPcn(t, kCondicaoCodigos, kCondicaoValores);
}

std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t, TnfseProvedor provedor) {
  if (provedor == proAdm) return ValorEnumeradoToStrPcn(t, kSituacaoAdmEscrita, kSituacaoValores);
  return ValorEnumeradoToStrPcn(t, kSituacaoTextos, kSituacaoValores);
}
TnfseSituacaoTributaria StrToSituacaoTributaria(bool& found, const std::string& s,
                                                TnfseProvedor provedor) {
  if (provedor == proCenti)
    return StrToValorEnumeradoPcn(found, s, kSituacaoCentiLeitura, kSituacaoCentiValores);
  if (provedor == proAdm)
    return StrToValorEnumeradoPcn(found, s, kSituacaoAdmLeitura, kSituacaoAdmLeituraValores);
  return StrToValorEnumeradoPcn(found, s, kSituacaoTextos, kSituacaoValores);
}

std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  return ValorEnumeradoToStrPcn(t, kResponsavelEscrita, kResponsavelEscritaValores);
}
TnfseResponsavelRetencao StrToResponsavelRetencao(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kResponsavelLeitura, kResponsavelLeituraValores);
}

std::string TEmissaoToStr(TnfseTEmissao t) {
  return ValorEnumeradoToStrPcn(t, kTEmissaoTextos, kTEmissaoValores);
}
std::string EmpreitadaGlobalToStr(TnfseTEmpreitadaGlobal t) {
  return ValorEnumeradoToStrPcn(t, kEmpreitadaTextos, kEmpreitadaValores);
}
std::string FreteToStr(TnfseFrete t) {
  return ValorEnumeradoToStrPcn(t, kFreteTextos, kFreteValores);
}

std::string TributacaoRPSToStr(TnfseTTributacaoRPS t) {
  return ValorEnumeradoToStrPcn(t, kTributacaoRPSTextos, kTributacaoRPSValores);
}
TnfseTTributacaoRPS StrToTributacaoRPS(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kTributacaoRPSTextos, kTributacaoRPSValores);
}

std::string CanhotoToStr(TnfseCanhoto t) {
  return ValorEnumeradoToStrPcn(t, kCanhotoTextos, kCanhotoValores);
}
std::string RegRecToStr(TnfseRegRec t) {
  return ValorEnumeradoToStrPcn(t, kRegRecTextos, kRegRecValores);
}
std::string FrmRecToStr(TnfseFrmRec t) {
  return ValorEnumeradoToStrPcn(t, kFrmRecTextos, kFrmRecValores);
}

std::string OperacaoToStr(TOperacao t) {
  return ValorEnumeradoToStrPcn(t, kOperacaoTextos, kOperacaoValores);
}
TOperacao StrToOperacao(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kOperacaoTextos, kOperacaoValores);
}
std::string TributacaoToStr(TTributacao t) {
  return ValorEnumeradoToStrPcn(t, kTributacaoTextos, kTributacaoValores);
}
TTributacao StrToTributacao(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kTributacaoTextos, kTributacaoValores);
}
std::string UnidadeToStr(TUnidade t) {
  return ValorEnumeradoToStrPcn(t, kUnidadeTextos, kUnidadeValores);
}
TUnidade StrToUnidade(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kUnidadeTextos, kUnidadeValores);
}

// --- Providers ---------------------------------------------------------------------------

TnfseProvedor StrToProvedor(bool& found, const std::string& s) {
  int achado = -1;
  for (int i = 0; i < kQuantidadeProvedores; ++i)
    if (rtl::AnsiSameText(s, std::string(kProvedores[i].nome))) achado = i;
  found = achado >= 0;
  return found ? static_cast<TnfseProvedor>(achado) : proNenhum;
}

std::string ProvedorToStr(TnfseProvedor provedor) {
  return std::string(LinhaProvedor(provedor).nome);
}

TLayOutXML ProvedorToLayOutXML(TnfseProvedor provedor) { return LinhaProvedor(provedor).layout; }
TVersaoNFSe ProvedorToVersaoNFSe(TnfseProvedor provedor) {
  return LinhaProvedor(provedor).versao;
}

TVersaoNFSe StrToVersaoNFSe(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kVersaoTextos, kVersaoValores);
}

double VersaoNFSeToNumero(TVersaoNFSe versao) {
  switch (versao) {
    case ve110: return 1.1;
    case ve200: return 2.0;
    default: return 1.0;
  }
}

// --- Operations --------------------------------------------------------------------------

std::string LayOutNFSeToServico(TLayOutNFSe layout) {
  return ValorEnumeradoToStrPcn(layout, kServicoTextos, kServicoValores);
}
TLayOutNFSe ServicoToLayOutNFSe(bool& found, const std::string& s) {
  return StrToValorEnumeradoPcn(found, s, kServicoTextos, kServicoValores);
}
std::string LayOutNFSeDescricao(TLayOutNFSe layout) {
  return ValorEnumeradoToStrPcn(layout, kServicoDescricoes, kServicoValores);
}

TSchemaNFSe LayOutNFSeToSchema(TLayOutNFSe layout) {
  switch (layout) {
    case LayNfseRecepcaoLote:
    case LayNfseGerar:
    case LayNfseRecepcaoLoteSincrono: return schNFSe;
    case LayNfseConsultaLote:
    case LayNfseConsultaNfseRps:
    case LayNfseConsultaSitLoteRps:
    case LayNfseConsultaNfse: return schConsNFSe;
    case LayNfseCancelaNfse: return schCancNFSe;
    case LayNfseSubstituiNfse: return schSubNFSe;
    case LayNfseAbrirSessao: return schAbrirSessao;
    case LayNfseFecharSessao: return schFecharSessao;
    default: return schErro;
  }
}

std::string SchemaNFSeToStr(TSchemaNFSe schema) {
  switch (schema) {
    case schNFSe: return "NFSe";
    case schConsNFSe: return "ConsNFSe";
    case schCancNFSe: return "CancNFSe";
    case schSubNFSe: return "SubNFSe";
    case schAbrirSessao: return "AbrirSessao";
    case schFecharSessao: return "FecharSessao";
    default: return "Erro";
  }
}

// --- Clean-up ----------------------------------------------------------------------------

std::string RetirarPrefixoTag(const std::string& xml, const std::string& prefixo) {
  if (prefixo.empty()) return xml;
  return dfe::RemoverPrefixosTags(xml, {prefixo});
}

std::string RetirarPrefixos(const std::string& xml, TnfseProvedor provedor) {
  static const std::vector<std::string> kPrefixos = {
      "ns1:", "ns2:",  "ns3:",    "ns4:",     "ns5:",      "tc:",  "ii:", "p1:", "env:", "nfse:",
      "soap:", "soap12:", "soapenv:", "SOAP-ENV:", "tin:", "a:", "b:",  "s:",  "p:",   "tipos:"};
  std::string s = dfe::RemoverPrefixosTags(xml, kPrefixos);
  switch (provedor) {
    case proNFSeBrasil:
    case proSigCorp:
    case proMegaSoft:
      s = TrocarConversao(s, "<![CDATA[", "");
      s = TrocarConversao(s, "]]>", "");
      s = TrocarConversao(s, "R$", "");
      break;
    case proGoverna:
      s = TrocarConversao(s, "tc", "");
      s = TrocarConversao(s, "ts", "");
      break;
    case proEgoverneISS: s = TrocarConversao(s, "http//", "https://"); break;
    default: break;
  }
  return s;
}

std::string RetirarXmlLang(const std::string& xml, TnfseProvedor /*provedor*/) {
  return TrocarConversao(xml, " xml:lang=\"pt-BR\"", "");
}

std::string RetirarNameSpaces(const std::string& xml) {
  static constexpr std::string_view kFinais[] = {
      "/Nfse/arquivos/nfse_3.xsd", "/webserviceabrasf/vsd/servico_enviar_lote_rps_resposta.xsd",
      "/webserviceabrasf/vsd/tipos_complexos.xsd"};
  static constexpr std::string_view kInteiros[] = {
      "", "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd", "http://www.abrasf.org.br/nfse.xsd",
      "FISS-LEX"};
  const std::string marca = " xmlns=\"";
  std::string saida;
  saida.reserve(xml.size());
  std::size_t de = 0;
  for (std::size_t p = xml.find(marca); p != std::string::npos; p = xml.find(marca, de)) {
    const std::size_t inicioValor = p + marca.size();
    const std::size_t fimValor = xml.find('"', inicioValor);
    if (fimValor == std::string::npos) break;
    const std::string_view valor(xml.data() + inicioValor, fimValor - inicioValor);
    bool remover = false;
    for (const std::string_view v : kInteiros) remover = remover || valor == v;
    for (const std::string_view f : kFinais) remover = remover || valor.ends_with(f);
    saida.append(xml, de, p - de);
    if (!remover) saida.append(xml, p, fimValor + 1 - p);
    de = fimValor + 1;
  }
  saida.append(xml, de, std::string::npos);
  return saida;
}

std::string RetirarEspacosEntreTags(const std::string& xml) {
  std::string s = xml;
  for (;;) {
    std::string t = TrocarConversao(s, " <", "<");
    t = TrocarConversao(t, "\r<", "<");
    t = TrocarConversao(t, "> ", ">");
    t = TrocarConversao(t, ">\r", ">");
    if (t == s) return s;
    s = std::move(t);
  }
}

std::string VersaoXmlRetorno(const std::string& xml) {
  return xml.find("<Cidade>") != std::string::npos ? "1" : "2";
}

namespace {

// The digits of a non-negative number padded with zeros to `largura`; a longer one keeps its
// first `largura` digits.
std::string DigitosConversao(int64_t valor, int largura) {
  std::string d = std::to_string(valor < 0 ? -valor : valor);
  if (static_cast<int>(d.size()) > largura) return d.substr(0, static_cast<std::size_t>(largura));
  return std::string(static_cast<std::size_t>(largura) - d.size(), '0') + d;
}

}  // namespace

std::string MontarChaveNFSe(int codigoUF, const std::string& cnpj, int modelo, int64_t numero,
                            rtl::TDateTime emissao) {
  return DigitosConversao(codigoUF, 2) + rtl::FormatDateTime("yymm", emissao) + cnpj + DigitosConversao(modelo, 2) +
         DigitosConversao(numero, 15);
}

}  // namespace nfse_legacy
