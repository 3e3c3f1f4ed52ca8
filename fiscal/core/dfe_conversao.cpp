#include "fiscal/core/dfe_conversao.h"

#include <iterator>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

using TTextos = std::span<const std::string_view>;

std::string TextoDfeConversao(TTextos tabela, int ordinal) {
  if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= tabela.size()) return {};
  return std::string(tabela[static_cast<std::size_t>(ordinal)]);
}

template <class E>
bool Procurar(TTextos tabela, const std::string& s, E& out) {
  for (std::size_t i = 0; i < tabela.size(); ++i) {
    if (tabela[i] == s) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

[[noreturn]] void ValorInvalido(std::string_view tipo, const std::string& s) {
  throw rtl::Exception("Valor string inválido para " + std::string(tipo) + ": " + s);
}

template <class E>
E Converter(TTextos tabela, std::string_view tipo, const std::string& s) {
  E out{};
  if (!Procurar(tabela, s, out)) ValorInvalido(tipo, s);
  return out;
}

// Every table holds one text per member, in ordinal order.
#define QV_TABELA(nome, ultimo, ...)                          \
  constexpr std::string_view nome[] = {__VA_ARGS__};          \
  static_assert(std::size(nome) == static_cast<std::size_t>(ultimo) + 1)

QV_TABELA(kTipoImpressao, tiSimplificadoTipo2, "0", "1", "2", "3", "4", "5", "6");
QV_TABELA(kTipoAmbiente, taHomologacao, "1", "2");
QV_TABELA(kTipoEmissao, teOffLine, "1", "2", "3", "4", "5", "6", "7", "8", "9");
QV_TABELA(kProcessoEmissao, peProvedorAssinaturaAutorizacao, "0", "1", "2", "3", "4");
QV_TABELA(kModal, mdMultimodal, "01", "02", "03", "04", "05", "06");
QV_TABELA(kIndicador, tiNao, "1", "0");
QV_TABELA(kIndicadorEx, tieNao, "", "1", "0");
QV_TABELA(kSituacaoDFe, snEncerrado, "1", "2", "3", "4");
QV_TABELA(kTipoNFe, tnSaida, "0", "1");
QV_TABELA(kOrigemMercadoria, oeVazio, "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "");
QV_TABELA(kCSTIcmsEscrito, cstPart20, "", "00", "10", "20", "30", "40", "41", "45", "50", "51",
          "60", "70", "80", "81", "90", "90", "SN", "10", "90", "41", "60", "02", "15", "53",
          "61", "01", "12", "13", "14", "21", "72", "73", "74", "20");
QV_TABELA(kCSTIcmsLido, cstPart20, "", "00", "10", "20", "30", "40", "41", "45", "50", "51",
          "60", "70", "80", "81", "90", "91", "SN", "10part", "90part", "41rep", "60rep", "02",
          "15", "53", "61", "01", "12", "13", "14", "21", "72", "73", "74", "20part");
QV_TABELA(kCSOSNIcms, csosn900, "", "101", "102", "103", "201", "202", "203", "300", "400",
          "500", "900");
// PIS and COFINS share the 33 situation codes.
QV_TABELA(kCSTPisCofins, pis99, "01", "02", "03", "04", "05", "06", "07", "08", "09", "49",
          "50", "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66",
          "67", "70", "71", "72", "73", "74", "75", "98", "99");
static_assert(static_cast<int>(cof99) == static_cast<int>(pis99));
QV_TABELA(kTipoRodado, trOutros, "00", "01", "02", "03", "04", "05", "06");
QV_TABELA(kTipoCarroceria, tcSider, "00", "01", "02", "03", "04", "05");
QV_TABELA(kTpIntegra, tiPagNaoIntegrado, "", "1", "2");
QV_TABELA(kUnidTransp, utOutros, "1", "2", "3", "4", "5", "6", "7");
QV_TABELA(kUnidCarga, ucOutros, "1", "2", "3", "4");
QV_TABELA(kTpProp, tpOutros, "0", "1", "2");
QV_TABELA(kUnidMed, uMMBTU, "00", "01", "02", "03", "04", "05");
QV_TABELA(kTipoNavegacao, tnCabotagem, "0", "1");
QV_TABELA(kIndIEDest, inNaoContribuinte, "1", "2", "9");
QV_TABELA(kRegTribISSQN, RTISSNenhum, "1", "2", "3", "4", "5", "6", "0");
QV_TABELA(kIndIncentivo, iiNao, "1", "2");
QV_TABELA(kTpNFDebito, tdDesenquadramentodoSN, "", "01", "02", "03", "04", "05", "06", "07",
          "08");
QV_TABELA(kTpEnteGov, tcgComiteGestorIBS, "", "1", "2", "3", "4", "5", "6");
QV_TABELA(kTpOperGov, togRecebimentoPagFornecPosterior, "", "1", "2", "3", "4");
QV_TABELA(kCSTIBSCBS, cst830, "", "000", "010", "011", "200", "220", "221", "222", "400", "410",
          "510", "515", "550", "620", "800", "810", "811", "820", "830");
QV_TABELA(kCCredPres, cp13, "", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10",
          "11", "12", "13");
QV_TABELA(kIndAceitacao, iaAceite, "0", "1");
QV_TABELA(kTpCredPresIBSZFM, tcpBensInformaticaOutros, "", "0", "1", "2", "3", "4");
QV_TABELA(kTpALCZFMCBS, tpALCZFMCBSOpInd, "1", "2");

QV_TABELA(kTipoEventoCodigo, teCancVinculoPgto,
          "-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112",
          "110113", "110114", "110160", "310620", "510620", "110140", "610600", "610501",
          "610550", "610601", "610611", "990900", "111500", "111501", "111502", "111503",
          "411500", "411501", "411502", "411503", "610500", "990910", "000000", "610610",
          "610110", "110170", "310610", "110115", "310611", "610614", "610510", "610514",
          "610554", "610615", "790700", "240130", "240131", "240140", "240150", "240160",
          "240170", "440130", "440140", "440150", "440160", "110112", "110116", "110180",
          "110181", "110115", "240140", "240150", "240170", "110116", "110117", "310112",
          "110130", "110131", "110150", "610130", "610131", "110117", "110118", "610111",
          "110190", "110191", "110192", "110193", "110750", "110751", "510630", "110001",
          "112110", "112120", "112130", "112140", "211110", "211120", "211124", "211128",
          "211130", "211140", "211150", "212110", "212120", "112150", "110300", "110301");

// The identifier without "te", except the four marked in the event table.
QV_TABELA(kTipoEventoNome, teCancVinculoPgto,
          "NaoMapeado", "CCe", "Cancelamento", "ManifDestConfirmacao", "ManifDestCiencia",
          "ManifDestDesconhecimento", "ManifDestOperNaoRealizada", "Encerramento", "EPEC",
          "InclusaoCondutor", "MultiModal", "RegistroPassagem", "RegistroPassagemBRId",
          "EPECNFe", "RegistroCTe", "RegistroPassagemNFeCancelado", "RegistroPassagemNFeRFID",
          "CTeCancelado", "MDFeCancelado", "VistoriaSuframa", "PedProrrog1", "PedProrrog2",
          "CanPedProrrog1", "CanPedProrrog2", "EventoFiscoPP1", "EventoFiscoPP2",
          "EventoFiscoCPP1", "EventoFiscoCPP2", "RegistroPassagemNFe", "ConfInternalizacao",
          "CTeAutorizado", "MDFeAutorizado", "PrestDesacordo", "GTV", "MDFeAutorizado2",
          "NaoEmbarque", "MDFeCancelado2", "MDFeAutorizadoComCTe", "RegPasNfeProMDFe",
          "RegPasNfeProMDFeCte", "RegPasAutMDFeComCte", "CancelamentoMDFeAutComCTe",
          "AverbacaoExportacao", "AutCteComplementar", "CancCteComplementar",
          "CTeSubstituicao", "CTeAnulacao", "LiberacaoEPEC", "LiberacaoPrazoCanc",
          "AutorizadoRedespacho", "AutorizadoRedespIntermed", "AutorizadoSubcontratacao",
          "AutorizadoServMultimodal", "CancelamentoPorSubstituicao", "AlteracaoPoltrona",
          "ComprEntrega", "CancComprEntrega", "InclusaoDFe", "AutorizadoSubstituicao",
          "AutorizadoAjuste", "LiberacaoPrazoCancelado", "PagamentoOperacao",
          "ExcessoBagagem", "EncerramentoFisco", "ComprEntregaNFe", "CancComprEntregaNFe",
          "AtorInteressadoNFe", "ComprEntregaCTe", "CancComprEntregaCTe", "ConfirmaServMDFe",
          "AlteracaoPagtoServMDFe", "CancPrestDesacordo", "InsucessoEntregaCTe",
          "CancInsucessoEntregaCTe", "InsucessoEntregaNFe", "CancInsucessoEntregaNFe",
          "ConcFinanceira", "CancConcFinanceira", "RegistroPassagemMDFe", "CancGenerico",
          "PagIntegLibCredPresAdq", "ImporALCZFM", "PerecPerdaRouboFurtoTranspContratFornec",
          "FornecNaoRealizPagAntec", "SolicApropCredPres", "DestItemConsPessoal",
          "PerecPerdaRouboFurtoTranspContratAqu", "AceiteDebitoApuracaoNotaCredito",
          "ImobilizacaoItem", "SolicApropCredCombustivel", "SolicApropCredBensServicos",
          "ManifPedTransfCredIBSSucessao", "ManifPedTransfCredCBSSucessao",
          "AtualizacaoDataPrevisaoEntrega", "VinculoPagamento", "CancVinculoPgto");

QV_TABELA(kSchemaDFe, schprocCTeSimp, "schresNFe", "schresEvento", "schprocNFe",
          "schprocEventoNFe", "schresCTe", "schprocCTe", "schprocCTeOS", "schprocEventoCTe",
          "schresMDFe", "schprocMDFe", "schprocEventoMDFe", "schresBPe", "schprocBPe",
          "schprocEventoBPe", "schprocGTVe", "schprocCTeSimp");

#undef QV_TABELA

struct TStrToTpEventoDFe {
  TStrToTpEvento StrToTpEventoMethod;
  std::string NomeDFe;  // upper-cased
};

// Lives from the first registration to program end (see the header for the thread rule).
std::vector<TStrToTpEventoDFe>& RegistroEventos() {
  static std::vector<TStrToTpEventoDFe> registro;
  return registro;
}

}  // namespace

std::string TipoImpressaoToStr(TRUViTipoImpressao v) { return TextoDfeConversao(kTipoImpressao, v); }
bool TryStrToTipoImpressao(const std::string& s, TRUViTipoImpressao& out) { return Procurar(kTipoImpressao, s, out); }
TRUViTipoImpressao StrToTipoImpressao(const std::string& s) { return Converter<TRUViTipoImpressao>(kTipoImpressao, "TRUViTipoImpressao", s); }

std::string TipoEmissaoToStr(TRUViTipoEmissao v) { return TextoDfeConversao(kTipoEmissao, v); }
bool TryStrToTipoEmissao(const std::string& s, TRUViTipoEmissao& out) { return Procurar(kTipoEmissao, s, out); }
TRUViTipoEmissao StrToTipoEmissao(const std::string& s) { return Converter<TRUViTipoEmissao>(kTipoEmissao, "TRUViTipoEmissao", s); }

std::string TipoAmbienteToStr(TRUViTipoAmbiente v) { return TextoDfeConversao(kTipoAmbiente, v); }
bool TryStrToTipoAmbiente(const std::string& s, TRUViTipoAmbiente& out) { return Procurar(kTipoAmbiente, s, out); }
TRUViTipoAmbiente StrToTipoAmbiente(const std::string& s) { return Converter<TRUViTipoAmbiente>(kTipoAmbiente, "TRUViTipoAmbiente", s); }

std::string ProcessoEmissaoToStr(TRUViProcessoEmissao v) { return TextoDfeConversao(kProcessoEmissao, v); }
bool TryStrToProcessoEmissao(const std::string& s, TRUViProcessoEmissao& out) { return Procurar(kProcessoEmissao, s, out); }
TRUViProcessoEmissao StrToProcessoEmissao(const std::string& s) { return Converter<TRUViProcessoEmissao>(kProcessoEmissao, "TRUViProcessoEmissao", s); }

std::string ModalToStr(TModal v) { return TextoDfeConversao(kModal, v); }
bool TryStrToModal(const std::string& s, TModal& out) { return Procurar(kModal, s, out); }
TModal StrToModal(const std::string& s) { return Converter<TModal>(kModal, "TModal", s); }

std::string IndicadorToStr(TIndicador v) { return TextoDfeConversao(kIndicador, v); }
bool TryStrToIndicador(const std::string& s, TIndicador& out) { return Procurar(kIndicador, s, out); }
TIndicador StrToIndicador(const std::string& s) { return Converter<TIndicador>(kIndicador, "TIndicador", s); }

std::string IndicadorExToStr(TIndicadorEx v) { return TextoDfeConversao(kIndicadorEx, v); }
bool TryStrToIndicadorEx(const std::string& s, TIndicadorEx& out) { return Procurar(kIndicadorEx, s, out); }
TIndicadorEx StrToIndicadorEx(const std::string& s) { return Converter<TIndicadorEx>(kIndicadorEx, "TIndicadorEx", s); }

bool TryStrToSituacaoDFe(const std::string& s, TSituacaoDFe& out) { return Procurar(kSituacaoDFe, s, out); }
TSituacaoDFe StrToSituacaoDFe(const std::string& s) { return Converter<TSituacaoDFe>(kSituacaoDFe, "TSituacaoDFe", s); }

std::string TipoNFeToStr(TTipoNFe v) { return TextoDfeConversao(kTipoNFe, v); }
bool TryStrToTipoNFe(const std::string& s, TTipoNFe& out) { return Procurar(kTipoNFe, s, out); }
TTipoNFe StrToTipoNFe(const std::string& s) { return Converter<TTipoNFe>(kTipoNFe, "TTipoNFe", s); }

std::string OrigemMercadoriaToStr(TOrigemMercadoria v) { return TextoDfeConversao(kOrigemMercadoria, v); }
bool TryStrToOrigemMercadoria(const std::string& s, TOrigemMercadoria& out) { return Procurar(kOrigemMercadoria, s, out); }
TOrigemMercadoria StrToOrigemMercadoria(const std::string& s) { return Converter<TOrigemMercadoria>(kOrigemMercadoria, "TOrigemMercadoria", s); }

std::string CSTIcmsToStr(TCSTIcms v) { return TextoDfeConversao(kCSTIcmsEscrito, v); }
bool TryStrToCSTIcms(const std::string& s, TCSTIcms& out) { return Procurar(kCSTIcmsLido, s, out); }
TCSTIcms StrToCSTIcms(const std::string& s) { return Converter<TCSTIcms>(kCSTIcmsLido, "TCSTIcms", s); }

std::string CSOSNIcmsToStr(TCSOSNIcms v) { return TextoDfeConversao(kCSOSNIcms, v); }
bool TryStrToCSOSNIcms(const std::string& s, TCSOSNIcms& out) { return Procurar(kCSOSNIcms, s, out); }
TCSOSNIcms StrToCSOSNIcms(const std::string& s) { return Converter<TCSOSNIcms>(kCSOSNIcms, "TCSOSNIcms", s); }

std::string CSTPisToStr(TCSTPis v) { return TextoDfeConversao(kCSTPisCofins, v); }
bool TryStrToCSTPis(const std::string& s, TCSTPis& out) { return Procurar(kCSTPisCofins, s, out); }
TCSTPis StrToCSTPis(const std::string& s) { return Converter<TCSTPis>(kCSTPisCofins, "TCSTPIS", s); }

std::string CSTCofinsToStr(TCSTCofins v) { return TextoDfeConversao(kCSTPisCofins, v); }
bool TryStrToCSTCofins(const std::string& s, TCSTCofins& out) { return Procurar(kCSTPisCofins, s, out); }
TCSTCofins StrToCSTCofins(const std::string& s) { return Converter<TCSTCofins>(kCSTPisCofins, "TCSTCofins", s); }

std::string TipoRodadoToStr(TTipoRodado v) { return TextoDfeConversao(kTipoRodado, v); }
bool TryStrToTipoRodado(const std::string& s, TTipoRodado& out) { return Procurar(kTipoRodado, s, out); }
TTipoRodado StrToTipoRodado(const std::string& s) { return Converter<TTipoRodado>(kTipoRodado, "TTipoRodado", s); }

std::string TipoCarroceriaToStr(TTipoCarroceria v) { return TextoDfeConversao(kTipoCarroceria, v); }
bool TryStrToTipoCarroceria(const std::string& s, TTipoCarroceria& out) { return Procurar(kTipoCarroceria, s, out); }
TTipoCarroceria StrToTipoCarroceria(const std::string& s) { return Converter<TTipoCarroceria>(kTipoCarroceria, "TTipoCarroceria", s); }

std::string TpIntegraToStr(TtpIntegra v) { return TextoDfeConversao(kTpIntegra, v); }
bool TryStrToTpIntegra(const std::string& s, TtpIntegra& out) { return Procurar(kTpIntegra, s, out); }
TtpIntegra StrToTpIntegra(const std::string& s) { return Converter<TtpIntegra>(kTpIntegra, "TtpIntegra", s); }

std::string UnidTranspToStr(TUnidTransp v) { return TextoDfeConversao(kUnidTransp, v); }
bool TryStrToUnidTransp(const std::string& s, TUnidTransp& out) { return Procurar(kUnidTransp, s, out); }
TUnidTransp StrToUnidTransp(const std::string& s) { return Converter<TUnidTransp>(kUnidTransp, "TUnidTransp", s); }

std::string UnidCargaToStr(TUnidCarga v) { return TextoDfeConversao(kUnidCarga, v); }
bool TryStrToUnidCarga(const std::string& s, TUnidCarga& out) { return Procurar(kUnidCarga, s, out); }
TUnidCarga StrToUnidCarga(const std::string& s) { return Converter<TUnidCarga>(kUnidCarga, "TUnidCarga", s); }

std::string TpPropToStr(TtpProp v) { return TextoDfeConversao(kTpProp, v); }
bool TryStrToTpProp(const std::string& s, TtpProp& out) { return Procurar(kTpProp, s, out); }
TtpProp StrToTpProp(const std::string& s) { return Converter<TtpProp>(kTpProp, "TtpProp", s); }

std::string UnidMedToStr(TUnidMed v) { return TextoDfeConversao(kUnidMed, v); }
bool TryStrToUnidMed(const std::string& s, TUnidMed& out) { return Procurar(kUnidMed, s, out); }
TUnidMed StrToUnidMed(const std::string& s) { return Converter<TUnidMed>(kUnidMed, "TUnidMed", s); }

std::string TipoNavegacaoToStr(TTipoNavegacao v) { return TextoDfeConversao(kTipoNavegacao, v); }
bool TryStrToTipoNavegacao(const std::string& s, TTipoNavegacao& out) { return Procurar(kTipoNavegacao, s, out); }
TTipoNavegacao StrToTipoNavegacao(const std::string& s) { return Converter<TTipoNavegacao>(kTipoNavegacao, "TTipoNavegacao", s); }

std::string IndIEDestToStr(TindIEDest v) { return TextoDfeConversao(kIndIEDest, v); }
bool TryStrToIndIEDest(const std::string& s, TindIEDest& out) { return Procurar(kIndIEDest, s, out); }
TindIEDest StrToIndIEDest(const std::string& s) { return Converter<TindIEDest>(kIndIEDest, "TindIEDest", s); }

std::string RegTribISSQNToStr(TRegTribISSQN v) { return TextoDfeConversao(kRegTribISSQN, v); }
bool TryStrToRegTribISSQN(const std::string& s, TRegTribISSQN& out) { return Procurar(kRegTribISSQN, s, out); }
TRegTribISSQN StrToRegTribISSQN(const std::string& s) { return Converter<TRegTribISSQN>(kRegTribISSQN, "TRegTribISSQN", s); }

std::string IndIncentivoToStr(TindIncentivo v) { return TextoDfeConversao(kIndIncentivo, v); }
bool TryStrToIndIncentivo(const std::string& s, TindIncentivo& out) { return Procurar(kIndIncentivo, s, out); }
TindIncentivo StrToIndIncentivo(const std::string& s) { return Converter<TindIncentivo>(kIndIncentivo, "TindIncentivo", s); }

std::string TpNFDebitoToStr(TtpNFDebito v) { return TextoDfeConversao(kTpNFDebito, v); }
TtpNFDebito StrToTpNFDebito(const std::string& s) { return Converter<TtpNFDebito>(kTpNFDebito, "TtpNFDebito", s); }

std::string TpEnteGovToStr(TtpEnteGov v) { return TextoDfeConversao(kTpEnteGov, v); }
bool TryStrToTpEnteGov(const std::string& s, TtpEnteGov& out) { return Procurar(kTpEnteGov, s, out); }
TtpEnteGov StrToTpEnteGov(const std::string& s) { return Converter<TtpEnteGov>(kTpEnteGov, "TtpEnteGov", s); }

std::string TpOperGovToStr(TtpOperGov v) { return TextoDfeConversao(kTpOperGov, v); }
bool TryStrToTpOperGov(const std::string& s, TtpOperGov& out) { return Procurar(kTpOperGov, s, out); }
TtpOperGov StrToTpOperGov(const std::string& s) { return Converter<TtpOperGov>(kTpOperGov, "TtpOperGov", s); }

std::string CSTIBSCBSToStr(TCSTIBSCBS v) { return TextoDfeConversao(kCSTIBSCBS, v); }
bool TryStrToCSTIBSCBS(const std::string& s, TCSTIBSCBS& out) { return Procurar(kCSTIBSCBS, s, out); }
TCSTIBSCBS StrToCSTIBSCBS(const std::string& s) { return Converter<TCSTIBSCBS>(kCSTIBSCBS, "TCSTIBSCBS", s); }

std::string CCredPresToStr(TcCredPres v) { return TextoDfeConversao(kCCredPres, v); }
bool TryStrToCCredPres(const std::string& s, TcCredPres& out) { return Procurar(kCCredPres, s, out); }
TcCredPres StrToCCredPres(const std::string& s) { return Converter<TcCredPres>(kCCredPres, "TcCredPres", s); }

std::string IndAceitacaoToStr(TIndAceitacao v) { return TextoDfeConversao(kIndAceitacao, v); }
bool TryStrToIndAceitacao(const std::string& s, TIndAceitacao& out) { return Procurar(kIndAceitacao, s, out); }
TIndAceitacao StrToIndAceitacao(const std::string& s) { return Converter<TIndAceitacao>(kIndAceitacao, "TIndAceitacao", s); }

std::string TpCredPresIBSZFMToStr(TTpCredPresIBSZFM v) { return TextoDfeConversao(kTpCredPresIBSZFM, v); }
TTpCredPresIBSZFM StrToTpCredPresIBSZFM(const std::string& s) { return Converter<TTpCredPresIBSZFM>(kTpCredPresIBSZFM, "TTpCredPresIBSZFM", s); }

std::string TpALCZFMCBSToStr(TtpALCZFMCBS v) { return TextoDfeConversao(kTpALCZFMCBS, v); }
bool TryStrToTpALCZFMCBS(const std::string& s, TtpALCZFMCBS& out) { return Procurar(kTpALCZFMCBS, s, out); }
TtpALCZFMCBS StrToTpALCZFMCBS(const std::string& s) { return Converter<TtpALCZFMCBS>(kTpALCZFMCBS, "TtpALCZFMCBS", s); }

std::string TipoEventoToStr(RODAdUzodOrurov v) { return TextoDfeConversao(kTipoEventoCodigo, v); }
std::string TipoEventoToNome(RODAdUzodOrurov v) { return TextoDfeConversao(kTipoEventoNome, v); }

void RegistrarStrToTpEventoDFe(TStrToTpEvento metodo, const std::string& nomeDFe) {
  const std::string nome = rtl::UpperCase(nomeDFe);
  auto& registro = RegistroEventos();
  for (const auto& item : registro)
    if (item.NomeDFe == nome) return;
  registro.push_back({metodo, nome});
}

RODAdUzodOrurov StrToTpEventoDFe(bool& ok, const std::string& s, const std::string& nomeDFe) {
  const std::string nome = rtl::UpperCase(nomeDFe);
  for (const auto& item : RegistroEventos())
    if (item.NomeDFe == nome && item.StrToTpEventoMethod)
      return item.StrToTpEventoMethod(ok, s);
  ok = false;
  return teNaoMapeado;
}

TSchemaDFe StrToSchemaDFe(const std::string& s) {
  const std::size_t fim = s.find('_');
  std::string nome = fim == std::string::npos ? s : s.substr(0, fim);
  if (rtl::Copy(nome, 1, 3) != "sch") nome = "sch" + nome;
  for (std::size_t i = 0; i < std::size(kSchemaDFe); ++i)
    if (rtl::SameText(nome, std::string(kSchemaDFe[i]))) return static_cast<TSchemaDFe>(i);
  throw rtl::Exception("\"" + nome + "\" não é um valor TSchemaDFe válido.");
}

std::string CSOSNToGrupoICMSSN(TCSOSNIcms v) {
  switch (v) {
    case csosn101: return "101";
    case csosn102: case csosn103: case csosn300: case csosn400: return "102";
    case csosn201: return "201";
    case csosn202: case csosn203: return "202";
    case csosn500: return "500";
    case csosn900: return "900";
    case csosnVazio: break;
  }
  return {};
}

int IndiceValorEnumerado(const std::string& s, std::span<const std::string_view> textos) {
  for (std::size_t i = 0; i < textos.size(); ++i)
    if (rtl::AnsiSameText(s, std::string(textos[i]))) return static_cast<int>(i);
  return -1;
}

}  // namespace dfe
