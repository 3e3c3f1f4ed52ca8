#include "fiscal/core/conversao.h"

#include <algorithm>
#include <iterator>

#include "platform/brasil/ufs.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

using std::string_view;

std::string TextoConversao(std::span<const string_view> tabela, int ordinal) {
  if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= tabela.size()) return {};
  return std::string(tabela[static_cast<std::size_t>(ordinal)]);
}

// Each pair: the texts and the values in list order.
constexpr string_view kTpEmisTextos[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr TRUViTipoEmissao kTpEmisValores[] = {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine};

constexpr string_view kTpAmbTextos[] = {"1", "2"};
constexpr TRUViTipoAmbiente kTpAmbValores[] = {taProducao, taHomologacao};

constexpr string_view kOrigTextos[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""};
constexpr TOrigemMercadoria kOrigValores[] = {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70,
    oeReservadoParaUsoFuturo, oeVazio};

constexpr string_view kCSOSNTextos[] = {"",    "101", "102", "103", "201", "202",
                                        "203", "300", "400", "500", "900"};
constexpr TCSOSNIcms kCSOSNValores[] = {csosnVazio, csosn101, csosn102, csosn103,
                                        csosn201,   csosn202, csosn203, csosn300,
                                        csosn400,   csosn500, csosn900};

// Writing and reading share the members; only the texts of the suffixed members differ.
constexpr TCSTIcms kICMSCSTValores[] = {
    cstVazio,  cst00,     cst10,    cst20,          cst30,     cst40,     cst41,
    cst45,     cst50,     cst51,    cst60,          cst70,     cst80,     cst81,
    cst90,     cstICMSOutraUF,      cstICMSSN,      cstPart10, cstPart90, cstRep41,
    cstRep60,  cst02,     cst15,    cst53,          cst61,     cstPart20};
constexpr string_view kICMSCSTTextosEscrita[] = {
    "",   "00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80",
    "81", "90", "90", "SN", "10", "90", "41", "60", "02", "15", "53", "61", "20"};
constexpr string_view kICMSCSTTextosLeitura[] = {
    "",   "00", "10", "20", "30",     "40",     "41",    "45",    "50",
    "51", "60", "70", "80", "81",     "90",     "91",    "SN",    "10part",
    "90part",   "41rep",    "60rep",  "02",     "15",    "53",    "61",
    "20part"};

constexpr string_view kCSTPisCofinsTextos[] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51",
    "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66",
    "67", "70", "71", "72", "73", "74", "75", "98", "99"};
constexpr TCSTPis kPISCSTValores[] = {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50,
    pis51, pis52, pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64,
    pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99};
constexpr TCSTCofins kCOFINSCSTValores[] = {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50,
    cof51, cof52, cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64,
    cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99};

constexpr string_view kCRegTribTextos[] = {"0", "1", "3"};
constexpr TRegTrib kCRegTribValores[] = {RTRegimeNormal, RTSimplesNacional, RTRegimeNormal};

constexpr string_view kCRegTribISSQNTextos[] = {"0", "1", "2", "3", "4", "5", "6"};
constexpr TRegTribISSQN kCRegTribISSQNValores[] = {
    RTISSNenhum,      RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais,
    RTISSCooperativa, RTISSMEI,                   RTISSMEEPP};

constexpr string_view kIndRatISSQNTextos[] = {"S", "N"};
constexpr TindRatISSQN kIndRatISSQNValores[] = {irSim, irNao};

constexpr string_view kIndRegraTextos[] = {"A", "T"};
constexpr TindRegra kIndRegraValores[] = {irArredondamento, irTruncamento};

constexpr string_view kCMPTextos[] = {"01", "02", "03", "04", "05", "10", "11", "12",
                                      "13", "15", "16", "17", "18", "19", "90", "99"};
constexpr TCodigoMP kCMPValores[] = {
    mpDinheiro,       mpCheque,           mpCartaodeCredito,      mpCartaodeDebito,
    mpCreditoLoja,    mpValeAlimentacao,  mpValeRefeicao,         mpValePresente,
    mpValeCombustivel, mpBoletoBancario,  mpDepositoBancario,     mpPagamentoInstantaneo,
    mpTransfBancario, mpProgramaFidelidade, mpSemPagamento,       mpOutros};

constexpr string_view kIndIncFiscTextos[] = {"1", "2"};
constexpr TindIncentivo kIndIncFiscValores[] = {iiSim, iiNao};

constexpr string_view kModalTextos[] = {"01", "02", "03", "04", "05", "06"};
constexpr TModal kModalValores[] = {mdRodoviario,  mdAereo,      mdAquaviario,
                                    mdFerroviario, mdDutoviario, mdMultimodal};

// Descriptions, by ordinal.
constexpr string_view kCMPDescricao[] = {
    "Dinheiro", "Cheque", "Cartão de Crédito", "Cartão de Débito", "Crédito Loja",
    "Vale Alimentação", "Vale Refeição", "Vale Presente", "Vale Combustível",
    "Boleto Bancário", "Depósito Bancário", "Pagamento Instantâneo (PIX)",
    "Transferência Bancária", "Programa de Fidelidade", "Sem Pagamento", "Outros"};
static_assert(std::size(kCMPDescricao) == mpOutros + 1);

constexpr string_view kModalDescricao[] = {"RODOVIÁRIO",  "AÉREO",      "AQUAVIÁRIO",
                                           "FERROVIÁRIO", "DUTOVIÁRIO", "MULTIMODAL"};
static_assert(std::size(kModalDescricao) == mdMultimodal + 1);

constexpr string_view kUnidMedDescricao[] = {"M3", "KG", "TON", "UND", "LT", "MMBTU"};
static_assert(std::size(kUnidMedDescricao) == uMMBTU + 1);

constexpr string_view kICMSCSTDescricao[] = {
    "VAZIO",
    "00 - TRIBUTAÇÃO NORMAL DO ICMS",
    "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS",
    "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "40 - ICMS ISENÇÃO",
    "41 - ICMS NÃO TRIBUTADO",
    "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO",
    "50 - ICMS SUSPENSÃO",
    "51 - ICMS DIFERIDO",
    "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA",
    "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST",
    "81 - ICMS DEVIDO À OUTRA UF",
    "90 - ICMS OUTROS",
    "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE",
    "90 - SIMPLES NACIONAL",
    "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA",
    "90 - OUTROS - PARTILHA",
    "41 - NÃO TRIBUTADO - REPASSE",
    "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE",
    "02 - Tributação monofásica própria sobre combustíveis",
    "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre "
    "combustíveis",
    "53 - Tributação monofásica sobre combustíveis com recolhimento diferido",
    "61 - Tributação monofásica sobre combustíveis cobrada anteriormente",
    "", "", "", "", "", "", "", "",  // cst01, cst12, cst13, cst14, cst21, cst72, cst73, cst74
    // The partilha form of 20, worded as its siblings 10 and 90.
    "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS - PARTILHA"};
static_assert(std::size(kICMSCSTDescricao) == cstPart20 + 1);

// Events whose short name the older unit never had.
constexpr RODAdUzodOrurov kEventosSemNome[] = {
    teComprEntrega,      teCancComprEntrega,        teInclusaoDFe,
    teAutorizadoSubstituicao, teAutorizadoAjuste,   teLiberacaoPrazoCancelado,
    tePagamentoOperacao, teConfirmaServMDFe,        teAlteracaoPagtoServMDFe,
    teInsucessoEntregaNFe, teCancInsucessoEntregaNFe};

}  // namespace

int IndiceValorEnumeradoPcn(const std::string& s, std::span<const std::string_view> textos) {
  int result = -1;
  for (std::size_t i = 0; i < textos.size(); ++i)
    if (rtl::AnsiSameText(s, std::string(textos[i]))) result = static_cast<int>(i);
  return result;
}

std::string TpEmisToStr(TRUViTipoEmissao v) { return ValorEnumeradoToStrPcn(v, kTpEmisTextos, kTpEmisValores); }
TRUViTipoEmissao StrToTpEmis(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kTpEmisTextos, kTpEmisValores); }

std::string TpAmbToStr(TRUViTipoAmbiente v) { return ValorEnumeradoToStrPcn(v, kTpAmbTextos, kTpAmbValores); }
TRUViTipoAmbiente StrToTpAmb(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kTpAmbTextos, kTpAmbValores); }

std::string OrigToStr(TOrigemMercadoria v) { return ValorEnumeradoToStrPcn(v, kOrigTextos, kOrigValores); }
TOrigemMercadoria StrToOrig(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kOrigTextos, kOrigValores); }

std::string CSOSNToStr(TCSOSNIcms v) { return ValorEnumeradoToStrPcn(v, kCSOSNTextos, kCSOSNValores); }
TCSOSNIcms StrToCSOSN(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kCSOSNTextos, kCSOSNValores); }

std::string ICMSCSTToStr(TCSTIcms v) { return ValorEnumeradoToStrPcn(v, kICMSCSTTextosEscrita, kICMSCSTValores); }
TCSTIcms StrToICMSCST(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kICMSCSTTextosLeitura, kICMSCSTValores); }

std::string PISCSTToStr(TCSTPis v) { return ValorEnumeradoToStrPcn(v, kCSTPisCofinsTextos, kPISCSTValores); }
TCSTPis StrToPISCST(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kCSTPisCofinsTextos, kPISCSTValores); }

std::string COFINSCSTToStr(TCSTCofins v) { return ValorEnumeradoToStrPcn(v, kCSTPisCofinsTextos, kCOFINSCSTValores); }
TCSTCofins StrToCOFINSCST(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kCSTPisCofinsTextos, kCOFINSCSTValores); }

std::string CRegTribToStr(TRegTrib v) { return ValorEnumeradoToStrPcn(v, kCRegTribTextos, kCRegTribValores); }
TRegTrib StrToCRegTrib(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kCRegTribTextos, kCRegTribValores); }

std::string CRegTribISSQNToStr(TRegTribISSQN v) { return ValorEnumeradoToStrPcn(v, kCRegTribISSQNTextos, kCRegTribISSQNValores); }
TRegTribISSQN StrToCRegTribISSQN(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kCRegTribISSQNTextos, kCRegTribISSQNValores); }

std::string IndRatISSQNToStr(TindRatISSQN v) { return ValorEnumeradoToStrPcn(v, kIndRatISSQNTextos, kIndRatISSQNValores); }
TindRatISSQN StrToIndRatISSQN(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kIndRatISSQNTextos, kIndRatISSQNValores); }

std::string IndRegraToStr(TindRegra v) { return ValorEnumeradoToStrPcn(v, kIndRegraTextos, kIndRegraValores); }
TindRegra StrToIndRegra(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kIndRegraTextos, kIndRegraValores); }

std::string CMPToStr(TCodigoMP v) { return ValorEnumeradoToStrPcn(v, kCMPTextos, kCMPValores); }
TCodigoMP StrToCMP(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kCMPTextos, kCMPValores); }

std::string IndIncFiscToStr(TindIncentivo v) { return ValorEnumeradoToStrPcn(v, kIndIncFiscTextos, kIndIncFiscValores); }
TindIncentivo StrToIndIncFisc(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kIndIncFiscTextos, kIndIncFiscValores); }

std::string ModalToStrPcn(TModal v) { return ValorEnumeradoToStrPcn(v, kModalTextos, kModalValores); }
TModal StrToModalPcn(bool& ok, const std::string& s) { return StrToValorEnumeradoPcn(ok, s, kModalTextos, kModalValores); }

std::string CMPToDescricao(TCodigoMP v) { return TextoConversao(kCMPDescricao, v); }
std::string ModalToDescricao(TModal v) { return TextoConversao(kModalDescricao, v); }
std::string ICMSCSTToDescricao(TCSTIcms v) { return TextoConversao(kICMSCSTDescricao, v); }

std::string UnidMedToDescricao(TUnidMed v) {
  const std::string result = TextoConversao(kUnidMedDescricao, v);
  return result.empty() ? "NÃO DEFINIDO" : result;
}

std::string TpEventoToStr(RODAdUzodOrurov v) { return TipoEventoToStr(v); }

std::string TpEventoToNome(RODAdUzodOrurov v) {
  if (std::find(std::begin(kEventosSemNome), std::end(kEventosSemNome), v) !=
      std::end(kEventosSemNome))
    return {};
  return TipoEventoToNome(v);
}

int UFToCodigoUF(const std::string& uf) {
  const int codigo = brasil::CodigoUF(uf);
  return codigo == 0 ? -1 : codigo;
}

std::string CodigoUFToUF(int codigo) { return brasil::UFDoCodigo(codigo); }

}  // namespace dfe
