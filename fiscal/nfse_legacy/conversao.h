// The codes of the older NFS-e component and their texts: every enumeration of its model,
// configuration and services, the converters between each one and the text its layouts,
// requests and answers carry (the wire text), the description of a service-list item, the
// display texts of the printed forms, the provider list with each provider's layout family
// and version, the operations' service and schema names, the clean-up of returned XML and
// the long identifier of a note.
//
// Converters are fixed tables of (text, value) rows read with the fiscal core's generic
// lookups: to text gives the text of the last row holding the value ("" when none); from
// text compares without case and without trimming, gives the value of the last matching row
// with found = true, and the first row's value with found = false when none matches. No
// converter raises. Everything here is a pure function of its arguments (only
// ObterDescricaoServico reads a file) and may be called from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/datetime.h"

namespace nfse_legacy {

// --- Enumerations with a wire text (ordinals fixed: the first identifier is 0) ------------

enum TnfseStatusRPS { srNormal, srCancelado };

// 95 values; there is no 16 (no15 is followed by no17).
enum TnfseNaturezaOperacao {
  no0, no1, no2, no3, no4, no5, no6, no7, no8, no9, no10, no11, no12, no13, no14, no15, no17,
  no18, no50, no51, no52, no53, no54, no55, no56, no57, no58, no59, no60, no61, no62, no63,
  no64, no65, no66, no67, no68, no69, no70, no71, no72, no78, no79, no101, no102, no103, no104,
  no105, no106, no107, no108, no109, no110, no111, no112, no113, no114, no115, no116, no117,
  no118, no121, no201, no301, no501, no511, no512, no515, no521, no522, no539, no541, no549,
  no551, no601, no611, no612, no613, no615, no621, no622, no701, no711, no712, no901, no902,
  no911, no912, no921, no931, no951, no952, no971, no981, no991
};

enum TnfseExigibilidadeISS {
  exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade,
  exiSuspensaDecisaoJudicial, exiSuspensaProcessoAdministrativo, exiISSFixo
};

enum TnfseRegimeEspecialTributacao {
  retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais, retCooperativa,
  retMicroempresarioIndividual, retMicroempresarioEmpresaPP, retLucroReal, retLucroPresumido,
  retSimplesNacional, retImune, retEmpresaIndividualRELI, retEmpresaPP, retMicroEmpresario,
  retOutros
};

// Yes is ordinal 0, so a yes/no field nobody sets starts as yes.
enum TnfseSimNao { snSim, snNao };
enum TnfseCondicaoPagamento {
  cpAVista, cpNaApresentacao, cpAPrazo, cpCartaoCredito, cpCartaoDebito
};
enum TnfseTipoRPS { trRPS, trNFConjugada, trCupom, trNone };
// As a lote-situation query answers it; no field of the model.
enum TnfseSituacaoLoteRPS {
  slNaoRecebido, slNaoProcessado, slProcessadoComErro, slProcessadoComSucesso
};
// Whether the ISS is retained (the field IssRetido); retained is ordinal 0.
enum TnfseSituacaoTributaria { stRetencao, stNormal, stSubstituicao };
// The first identifier has the prefix pt, the others rt.
enum TnfseResponsavelRetencao { ptTomador, rtPrestador, rtIntermediario };
enum TnfseTEmissao { teNormalNFSe, teContigenciaNFSe };
enum TnfseTEmpreitadaGlobal { EgConstrucaoCivil, EgOutros };
enum TnfseFrete { tfPrestador, tfTomador };
// The letter-coded taxation of an RPS.
enum TnfseTTributacaoRPS {
  ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento, ttTribnoMunImune,
  ttTribforaMunImune, ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos
};
enum TnfseCanhoto { tcNenhum, tcCabecalho, tcRodape };
enum TnfseRegRec {
  regNenhum, regMovimento, regCancelado, regIsento, regImune, regNaoIncidencia, regEstimativa,
  regSocLiberal, regSimplesNacional, regMEI
};
enum TnfseFrmRec {
  frmNenhum, frmNormal, frmRetidoNaFonte, frmSimplesNacional, frmFixoAnual, frmSemRecolhimento,
  frmDevidoOutroMunicipio, frmFixoMensal
};
// The operation and taxation letters of the DSF-family layouts.
enum TOperacao {
  toSemDeducao, toComDeducaoMateriais, toImuneIsenta, toDevolucaoSimplesRemessa,
  toIntermediacao
};
enum TTributacao {
  ttIsentaISS, ttNaoIncidencianoMunic, ttImune, ttExigibilidadeSusp, ttNaoTributavel,
  ttTributavel, ttTributavelFixo, ttTributavelSN, ttMEI
};
enum TUnidade { tuHora, tuQtde };

// --- Enumerations without a text converter ---------------------------------------------

// What the component or one of its web-service objects is doing.
enum TStatusRUViNFSe {
  stNFSeIdle, stNFSeRecepcao, stNFSeConsulta, stNFSeConsultaSituacao, stNFSeCancelamento,
  stNFSeEmail, stNFSeAguardaProcesso, stNFSeSubstituicao, stNFSeAbrirSessao,
  stNFSeFecharSessao, stNFSeEnvioWebService
};
// When the layout writers emit the signature element.
enum TnfseTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TnfseDeducaoPor { dpNenhum, dpPercentual, dpValor };
enum TnfseTipoDeducao { tdNenhum, tdMateriais, tdSubEmpreitada, tdValor };
// Variant of the printed form.
enum TTipoDANFSE { tpPadrao, tpIssDSF, tpFiorilli, tpAdm };
// Whose address is the place of the service.
enum TnfseLogradouroLocalPrestacaoServico { llpTomador, llpPrestador };

// --- Providers, layout families and versions --------------------------------------------

// 124 municipal systems; ordinals are fixed (43 is spelt with a capital: ProTecnos).
enum TnfseProvedor {
  proNenhum, proTiplan, proISSNet, proWebISS, proWebISSv2, proGINFES, proIssDSF, proProdemge,
  proAbaco, proBetha, proEquiplano, proISSIntel, proProdam, proGovBR, proRecife, proSimplISS,
  proThema, proRJ, proPublica, profintelISS, proDigifred, proBetim, proSaatri, proFISSLex,
  proGoiania, proIssCuritiba, proBHISS, proNatal, proISSDigital, proISSe, pro4R, proGovDigital,
  proFiorilli, proCoplan, proProdata, proAgili, proVirtual, proPVH, proFreire, proLink3,
  proSpeedGov, proVitoria, proMitra, ProTecnos, proPronim, proActcon, proEL, proEgoverneISS,
  proSisPMJP, proSystemPro, proInfisc, proSalvador, proDBSeller, proLexsom, proABRASFv1,
  proABRASFv2, proNFSeBrasil, proTinus, proSJP, proCONAM, proEReceita, proGoverna,
  proNEAInformatica, proNotaInteligente, proSP, proPronimv2, proABase, proVersaTecnologia,
  proCIGA, proSiam, proAgiliv2, proBethav2, proActconv2, proInfiscv11, proFriburgo, proCTA,
  proNotaBlu, proSMARAPD, proSmarAPDABRASF, proActconv201, proActconv202, proActconv204,
  proSigep, proSafeWeb, proSH3, proSIAPNet, proIPM, proBelford, proISSJoinville, proAsten,
  proELv2, proTiplanv2, proGiss, proDeISS, proTcheInfov2, proDataSmart, proMetropolisWeb,
  proDesenvolve, proCenti, proRLZ, proSigCorp, proGiap, proAssessorPublico, proSigIss,
  proElotech, proSilTecnologia, proiiBrasilv2, proWebFisco, proDSFSJC, proSimplISSv2,
  proLencois, progeNFe, proMegaSoft, proModernizacaoPublica, proSiat, proSmarAPDv1,
  proFuturize, proGeisWeb, proAEG, proSiapSistemas, proDSFv2, proAdm, proSmarAPDv23,
  proAbacov2
};
inline constexpr int kQuantidadeProvedores = proAbacov2 + 1;

// The RPS layout families: loABRASFv1 and loABRASFv2 are the national model's two versions,
// the others providers' own layouts; loNone is no layout.
enum TLayOutXML {
  loNone, loABRASFv1, loABRASFv2, loEGoverneISS, loEL, loEquiplano, loInfisc, loISSDSF,
  loGoverna, loSP, loCONAM, loAgili, loSMARAPD, loIPM, loGiap, loAssessorPublico, loSigIss,
  loElotech, loWebFisco, loLencois, loSiat, loGeisWeb
};
// Versions 1.00, 1.10 and 2.00.
enum TVersaoNFSe { ve100, ve110, ve200 };

// --- Operations and schema kinds ---------------------------------------------------------

enum TLayOutNFSe {
  LayNfseRecepcaoLote, LayNfseConsultaLote, LayNfseConsultaNfseRps, LayNfseConsultaSitLoteRps,
  LayNfseConsultaNfse, LayNfseCancelaNfse, LayNfseGerar, LayNfseRecepcaoLoteSincrono,
  LayNfseSubstituiNfse, LayNfseAbrirSessao, LayNfseFecharSessao, LayNfseConsultaURL
};
enum TSchemaNFSe {
  schErro, schNFSe, schConsNFSe, schCancNFSe, schSubNFSe, schAbrirSessao, schFecharSessao
};

// --- Wire converters ---------------------------------------------------------------------

// "1" srNormal, "2" srCancelado.
std::string StatusRPSToStr(TnfseStatusRPS t);
TnfseStatusRPS StrToStatusRPS(bool& found, const std::string& s);
// The identifier without its "no" ("0", "17", "991"); default no0.
std::string NaturezaOperacaoToStr(TnfseNaturezaOperacao t);
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& found, const std::string& s);
// "1" to "8" in order.
std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t);
TnfseExigibilidadeISS StrToExigibilidadeISS(bool& found, const std::string& s);
// The ordinal: "0" to "14".
std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t);
TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& found, const std::string& s);
// "1" snSim, "2" snNao.
std::string SimNaoToStr(TnfseSimNao t);
TnfseSimNao StrToSimNao(bool& found, const std::string& s);
// "S" snSim, "N" snNao; any other letter snNao, not found.
std::string SimNaoToLetra(TnfseSimNao t);
TnfseSimNao LetraToSimNao(bool& found, const std::string& s);
// "1" trRPS, "2" trNFConjugada, "3" trCupom, "0" trNone.
std::string TipoRPSToStr(TnfseTipoRPS t);
TnfseTipoRPS StrToTipoRPS(bool& found, const std::string& s);
// "1" to "4" in order.
TnfseSituacaoLoteRPS StrToSituacaoLoteRPS(bool& found, const std::string& s);
// "A_VISTA", "NA_APRESENTACAO", "A_PRAZO", "CARTAO_DEBITO", "CARTAO_CREDITO".
std::string CondicaoPagamentoToStr(TnfseCondicaoPagamento t);
TnfseCondicaoPagamento StrToCondicaoPagamento(bool& found, const std::string& s);
// "1" to "5", the debit card "4" and the credit card "5" (the reverse of their order).
std::string CondicaoPagamentoToCodigo(TnfseCondicaoPagamento t);
// By provider. Writing: proAdm "1" for stRetencao and "0" for the others; every other
// provider "1", "2", "3". Reading: proCenti "0" stNormal, "1" stRetencao, "2" stSubstituicao
// (default stNormal); proAdm "1" stRetencao, "0" stNormal (default stNormal); every other
// provider "1", "2", "3" (default stRetencao).
std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t, TnfseProvedor provedor);
TnfseSituacaoTributaria StrToSituacaoTributaria(bool& found, const std::string& s,
                                                TnfseProvedor provedor);
// Writing "1" ptTomador, "2" rtPrestador, "" rtIntermediario. Reading "1" ptTomador, "2" and
// "" rtPrestador (found), anything else ptTomador (not found).
std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t);
TnfseResponsavelRetencao StrToResponsavelRetencao(bool& found, const std::string& s);
// "N" teNormalNFSe, "C" teContigenciaNFSe.
std::string TEmissaoToStr(TnfseTEmissao t);
// "1" EgConstrucaoCivil, "2" EgOutros.
std::string EmpreitadaGlobalToStr(TnfseTEmpreitadaGlobal t);
// "0" tfPrestador, "1" tfTomador.
std::string FreteToStr(TnfseFrete t);
// "T", "F", "A", "B", "M", "N", "X", "V", "P" in order.
std::string TributacaoRPSToStr(TnfseTTributacaoRPS t);
TnfseTTributacaoRPS StrToTributacaoRPS(bool& found, const std::string& s);
// "0", "1", "2".
std::string CanhotoToStr(TnfseCanhoto t);
// Two digits; "" for regNenhum: "00", "02", "03", "04", "07", "08", "09", "11", "12".
std::string RegRecToStr(TnfseRegRec t);
// Two digits; "" for frmNenhum: "00", "01", "03", "04", "05", "06", "07".
std::string FrmRecToStr(TnfseFrmRec t);
// "A", "B", "C", "D", "J".
std::string OperacaoToStr(TOperacao t);
TOperacao StrToOperacao(bool& found, const std::string& s);
// "C", "E", "F", "K", "N", "T", "G", "H", "M".
std::string TributacaoToStr(TTributacao t);
TTributacao StrToTributacao(bool& found, const std::string& s);
// "1" tuHora, "2" tuQtde.
std::string UnidadeToStr(TUnidade t);
TUnidade StrToUnidade(bool& found, const std::string& s);

// --- Service-list items and display texts -----------------------------------------------

// The item of the services list of Lei Complementar 116/2003 (as amended in 2016) keyed by
// item x 100 + subitem, the code read as a whole decimal number ("0101" and "101" are 1.01;
// "1.01", letters or an unknown code give ""): plain ASCII, each ending with a period, the
// vetoed subitems "(VETADO)"; four keys outside the list keep their accents.
std::string CodItemServicoToDescricao(const std::string& codigo);
// The description from "TabServicos.txt" in `pasta` (the program's folder when empty): the
// rest of the first line whose leading token is the code (exact case), with blanks and
// control characters trimmed; a line whose rest is empty is passed over. "" for an empty
// code, a missing file or no such line. The file is read on every call; one that exists but
// cannot be read raises rtl::EFOpenError.
std::string ObterDescricaoServico(const std::string& codigo, const std::string& pasta = "");

// Printed texts; "" for a value without one. The provider matters only for no63 and no64
// (proThema swaps them) and no511 (proPublica).
std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t, TnfseProvedor provedor);
std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t);
std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS t);
// "1 - Sim", "2 - Não", "3 - Substituição".
std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t);
// "Sim", "Não".
std::string SimNaoDescricao(TnfseSimNao t);

// --- Providers ---------------------------------------------------------------------------

// The provider named in the municipality settings file, without case: each identifier
// without its first three letters ("Nenhum", "4R", "fintelISS", "Tecnos", "geNFe"), but
// proInfiscv11 is "Infisc-v11". An unknown name: proNenhum, not found.
TnfseProvedor StrToProvedor(bool& found, const std::string& s);
// That name ("Ginfes", "Tecnos", "Infisc-v11"); "Nenhum" for a value outside the list.
std::string ProvedorToStr(TnfseProvedor provedor);
TLayOutXML ProvedorToLayOutXML(TnfseProvedor provedor);
TVersaoNFSe ProvedorToVersaoNFSe(TnfseProvedor provedor);
// "1.00" ve100, "1.10" ve110, "2.00" ve200; anything else ve100, not found.
TVersaoNFSe StrToVersaoNFSe(bool& found, const std::string& s);
// 1.0, 1.1 or 2.0.
double VersaoNFSeToNumero(TVersaoNFSe versao);

// --- Operations --------------------------------------------------------------------------

// Service names "NfseRecepcaoLote" ... "NfseFecharSessao"; LayNfseConsultaURL has none ("").
std::string LayOutNFSeToServico(TLayOutNFSe layout);
// Without case; an unknown name: LayNfseRecepcaoLote, not found.
TLayOutNFSe ServicoToLayOutNFSe(bool& found, const std::string& s);
// The caption shown in messages ("Enviar Lote", "Consultar Situação do Lote"...).
std::string LayOutNFSeDescricao(TLayOutNFSe layout);
TSchemaNFSe LayOutNFSeToSchema(TLayOutNFSe layout);
// The identifier without "sch": "Erro", "NFSe", "ConsNFSe", "CancNFSe", "SubNFSe",
// "AbrirSessao", "FecharSessao".
std::string SchemaNFSeToStr(TSchemaNFSe schema);

// --- Clean-up of returned XML (the readers run RetirarPrefixos, RetirarXmlLang,
// RetirarNameSpaces in that order; all replacements are case-sensitive) ------------------

// Every "<" + prefixo becomes "<", then every "</" + prefixo "</"; attributes and text keep it.
std::string RetirarPrefixoTag(const std::string& xml, const std::string& prefixo);
// The 20 usual prefixes ("ns1:" ... "tipos:") out of the tags; then for proNFSeBrasil,
// proSigCorp and proMegaSoft every "<![CDATA[", "]]>" and "R$" removed; for proGoverna
// every "tc" and "ts" removed anywhere; for proEgoverneISS "http//" made "https://".
std::string RetirarPrefixos(const std::string& xml, TnfseProvedor provedor);
// Every ` xml:lang="pt-BR"` removed; the provider has no effect.
std::string RetirarXmlLang(const std::string& xml, TnfseProvedor provedor);
// Removes each ` xmlns="..."` whose value is empty, ends in "/Nfse/arquivos/nfse_3.xsd",
// "/webserviceabrasf/vsd/servico_enviar_lote_rps_resposta.xsd" or
// "/webserviceabrasf/vsd/tipos_complexos.xsd", is one of the two ABRASF namespaces or is
// "FISS-LEX". Other values and prefixed declarations stay.
std::string RetirarNameSpaces(const std::string& xml);
// Until nothing changes: " <" to "<", CR "<" to "<", "> " to ">", ">" CR to ">". Line feeds
// stay.
std::string RetirarEspacosEntreTags(const std::string& xml);
// "1" when the text holds "<Cidade>", "2" otherwise.
std::string VersaoXmlRetorno(const std::string& xml);

// The state code in 2 digits, the emission's "YYMM", the CNPJ text as given, the model in 2
// digits and the number in 15, with no separators; a number longer than its width keeps its
// first digits. 37 characters for a 14-digit CNPJ.
std::string MontarChaveNFSe(int codigoUF, const std::string& cnpj, int modelo, int64_t numero,
                            rtl::TDateTime emissao);

}  // namespace nfse_legacy
