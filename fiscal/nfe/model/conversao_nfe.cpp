#include "fiscal/nfe/model/conversao_nfe.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "fiscal/nfe/model/conversao_nfe_internal.h"
#include "fiscal/nfe/model/tp_evento_nfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace detail {

// The codes are ASCII and the system's case folding keeps byte lengths, so texts of another
// length never match and the folded comparison runs only on candidates; only a letter
// equals another character ignoring case, so a code without letters (most are digits)
// matches its own bytes alone.
bool MesmoCodigo(const std::string& s, std::string_view codigo) {
  if (s.size() != codigo.size()) return false;
  if (s == codigo) return true;
  const bool temLetra = std::any_of(codigo.begin(), codigo.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  return temLetra && rtl::AnsiSameText(s, std::string(codigo));
}

void ValorInvalido(std::string_view tipo, const std::string& s) {
  throw rtl::Exception("Valor string inválido para " + std::string(tipo) + ": " + s);
}

}  // namespace detail

namespace {

using detail::CodigoDe;
using detail::CodigoDoMembro;
using detail::MembroExato;
using detail::MembroPorCodigo;
using detail::TCodigo;
using detail::ValorDe;

// An exact pair's array holds one code per member, in ordinal order.
#define QV_CODIGOS(nome, ultimo, ...)                 \
  constexpr std::string_view nome[] = {__VA_ARGS__};  \
  static_assert(std::size(nome) == static_cast<std::size_t>(ultimo) + 1)

// ---- Identification and operation ----------------------------------------------------------

constexpr TCodigo<TpcnModeloDF> kModeloDF[] = {{"55", moNFe}, {"65", moNFCe}};

constexpr TCodigo<TpcnFinalidadeNFe> kFinalidadeNFe[] = {
    {"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste},
    {"4", fnDevolucao}, {"5", fnCredito}, {"6", fnDebito}};

constexpr TCodigo<TpcnDestinoOperacao> kDestinoOperacao[] = {
    {"1", doInterna}, {"2", doInterestadual}, {"3", doExterior}};

constexpr TCodigo<TpcnConsumidorFinal> kConsumidorFinal[] = {
    {"0", cfNao}, {"1", cfConsumidorFinal}};

constexpr TCodigo<TpcnPresencaComprador> kPresencaComprador[] = {
    {"0", pcNao}, {"1", pcPresencial}, {"2", pcInternet}, {"3", pcTeleatendimento},
    {"4", pcEntregaDomicilio}, {"5", pcPresencialForaEstabelecimento}, {"9", pcOutros}};

constexpr TCodigo<TindIntermed> kIndIntermed[] = {
    {"", iiSemOperacao}, {"0", iiOperacaoSemIntermediador}, {"1", iiOperacaoComIntermediador}};

QV_CODIGOS(kTpNFCredito, tcRetornoRecusaParcial, "", "01", "02", "03", "04", "05", "06");

// The empty code comes first so that an absent CRT reads as the normal regime, and "3" last
// so that the normal regime is written "3".
constexpr TCodigo<TpcnCRT> kCRT[] = {
    {"", crtRegimeNormal}, {"1", crtSimplesNacional}, {"2", crtSimplesExcessoReceita},
    {"3", crtRegimeNormal}, {"4", crtMEI}};

constexpr TCodigo<TpcnECFModRef> kECFModRef[] = {
    {"", ECFModRefVazio}, {"2B", ECFModRef2B}, {"2C", ECFModRef2C}, {"2D", ECFModRef2D}};

constexpr TCodigo<TpcnIndicadorProcesso> kIndicadorProcesso[] = {
    {"0", ipSEFAZ}, {"1", ipJusticaFederal}, {"2", ipJusticaEstadual},
    {"3", ipSecexRFB}, {"4", ipCONFAZ}, {"9", ipOutros}};

constexpr TCodigo<TtpAto> kTpAto[] = {
    {"", taNenhum}, {"08", taTermoAcordo}, {"10", taRegimeEspecial},
    {"12", taAutorizacaoEspecifica}, {"14", taAjusteSNIEF}, {"15", taConvenioICMS}};

// ---- Item taxes ----------------------------------------------------------------------------

constexpr TCodigo<TpcnDeterminacaoBaseIcms> kDeterminacaoBaseIcms[] = {
    {"0", dbiMargemValorAgregado}, {"1", dbiPauta}, {"2", dbiPrecoTabelado},
    {"3", dbiValorOperacao}, {"", dbiNenhum}};

constexpr TCodigo<TpcnDeterminacaoBaseIcmsST> kDeterminacaoBaseIcmsST[] = {
    {"0", dbisPrecoTabelado}, {"1", dbisListaNegativa}, {"2", dbisListaPositiva},
    {"3", dbisListaNeutra}, {"4", dbisMargemValorAgregado}, {"5", dbisPauta},
    {"6", dbisValordaOperacao}, {"", dbisNaoInformado}};

constexpr TCodigo<TpcnMotivoDesoneracaoICMS> kMotivoDesoneracaoICMS[] = {
    {"1", mdiTaxi}, {"2", mdiDeficienteFisico}, {"3", mdiProdutorAgropecuario},
    {"4", mdiFrotistaLocadora}, {"5", mdiDiplomaticoConsular},
    {"6", mdiAmazoniaLivreComercio}, {"7", mdiSuframa}, {"8", mdiVendaOrgaosPublicos},
    {"9", mdiOutros}, {"10", mdiDeficienteCondutor}, {"11", mdiDeficienteNaoCondutor},
    {"12", mdiOrgaoFomento}, {"16", mdiOlimpiadaRio2016}, {"90", mdiSolicitadoFisco},
    {"", mdiNaoInformado}};

constexpr TCodigo<TmotRedAdRem> kMotRedAdRem[] = {{"1", motTranspColetivo}, {"9", motOutros}};

constexpr TCodigo<TpcnCstIpi> kCstIpi[] = {
    {"00", ipi00}, {"49", ipi49}, {"50", ipi50}, {"99", ipi99}, {"01", ipi01},
    {"02", ipi02}, {"03", ipi03}, {"04", ipi04}, {"05", ipi05}, {"51", ipi51},
    {"52", ipi52}, {"53", ipi53}, {"54", ipi54}, {"55", ipi55}};

constexpr TCodigo<TpcnISSQNcSitTrib> kISSQNcSitTrib[] = {
    {"", ISSQNcSitTribVazio}, {"N", ISSQNcSitTribNORMAL}, {"R", ISSQNcSitTribRETIDA},
    {"S", ISSQNcSitTribSUBSTITUTA}, {"I", ISSQNcSitTribISENTA}};

constexpr TCodigo<TpcnindISS> kIndISS[] = {
    {"1", iiExigivel}, {"2", iiNaoIncidencia}, {"3", iiIsencao}, {"4", iiExportacao},
    {"5", iiImunidade}, {"6", iiExigSuspDecisaoJudicial}, {"7", iiExigSuspProcessoAdm}};

constexpr TCodigo<TIndSomaPISST> kIndSomaPISST[] = {
    {"", ispNenhum}, {"0", ispPISSTNaoCompoe}, {"1", ispPISSTCompoe}};

constexpr TCodigo<TIndSomaCOFINSST> kIndSomaCOFINSST[] = {
    {"", iscNenhum}, {"0", iscCOFINSSTNaoCompoe}, {"1", iscCOFINSSTCompoe}};

// ---- Payment, transport and product details ------------------------------------------------

QV_CODIGOS(kIndicadorPagamento, ipNenhum, "0", "1", "2", "");

constexpr TCodigo<TpcnFormaPagamento> kFormaPagamento[] = {
    {"01", fpDinheiro}, {"02", fpCheque}, {"03", fpCartaoCredito}, {"04", fpCartaoDebito},
    {"05", fpCreditoLoja}, {"10", fpValeAlimentacao}, {"11", fpValeRefeicao},
    {"12", fpValePresente}, {"13", fpValeCombustivel}, {"14", fpDuplicataMercantil},
    {"15", fpBoletoBancario}, {"16", fpDepositoBancario}, {"17", fpPagamentoInstantaneo},
    {"18", fpTransfBancario}, {"19", fpProgramaFidelidade}, {"90", fpSemPagamento},
    {"98", fpRegimeEspecial}, {"99", fpOutro}, {"20", fpPagamentoInstantaneoEstatico},
    {"21", fpCreditoEmLojaPorDevolucao}, {"22", fpFalhaHardware},
    {"91", fpPagamentoPosterior}, {"23", fpPagInstantaneoPIXAutomatico},
    {"24", fpTEFBookTransfer}};

constexpr TCodigo<TpcnBandeiraCartao> kBandeiraCartao[] = {
    {"01", bcVisa}, {"02", bcMasterCard}, {"03", bcAmericanExpress}, {"04", bcSorocred},
    {"05", bcDinersClub}, {"06", bcElo}, {"07", bcHipercard}, {"08", bcAura},
    {"09", bcCabal}, {"10", bcAlelo}, {"11", bcBanesCard}, {"12", bcCalCard},
    {"13", bcCredz}, {"14", bcDiscover}, {"15", bcGoodCard}, {"16", bcGreenCard},
    {"17", bcHiper}, {"18", bcJcB}, {"19", bcMais}, {"20", bcMaxVan}, {"21", bcPolicard},
    {"22", bcRedeCompras}, {"23", bcSodexo}, {"24", bcValeCard}, {"25", bcVerocheque},
    {"26", bcVR}, {"27", bcTicket}, {"99", bcOutros}, {"", bcNaoInformado}};

constexpr TCodigo<TpcnModalidadeFrete> kModalidadeFrete[] = {
    {"0", mfContaEmitente}, {"1", mfContaDestinatario}, {"2", mfContaTerceiros},
    {"3", mfProprioRemetente}, {"4", mfProprioDestinatario}, {"9", mfSemFrete}};

// Listed in the opposite order to the members: an unlisted text reads as "does not add".
constexpr TCodigo<TpcnIndicadorTotal> kIndicadorTotal[] = {
    {"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}};

constexpr TCodigo<TpcnIndEscala> kIndEscala[] = {
    {"S", ieRelevante}, {"N", ieNaoRelevante}, {"", ieNenhum}};

constexpr TCodigo<TpcnTipoViaTransp> kTipoViaTransp[] = {
    {"1", tvMaritima}, {"2", tvFluvial}, {"3", tvLacustre}, {"4", tvAerea},
    {"5", tvPostal}, {"6", tvFerroviaria}, {"7", tvRodoviaria}, {"8", tvConduto},
    {"9", tvMeiosProprios}, {"10", tvEntradaSaidaFicta}, {"11", tvCourier},
    {"12", tvEmMaos}, {"13", tvPorReboque}};

constexpr TCodigo<TpcnTipoIntermedio> kTipoIntermedio[] = {
    {"1", tiContaPropria}, {"2", tiContaOrdem}, {"3", tiEncomenda}};

constexpr TCodigo<TpcnTipoOperacao> kTipoOperacao[] = {
    {"1", toVendaConcessionaria}, {"2", toFaturamentoDireto}, {"3", toVendaDireta},
    {"0", toOutros}};

constexpr TCodigo<TpcnCondicaoVeiculo> kCondicaoVeiculo[] = {
    {"1", cvAcabado}, {"2", cvInacabado}, {"3", cvSemiAcabado}};

constexpr TCodigo<TpcnTipoArma> kTipoArma[] = {{"0", taUsoPermitido}, {"1", taUsoRestrito}};

constexpr TCodigo<TindImport> kIndImport[] = {{"0", iiNacional}, {"1", iiImportado}};

QV_CODIGOS(kTpGuia, tpgGuiaFlorestal, "", "1", "2", "3", "4", "5", "6", "7");

// ---- Printed descriptions ------------------------------------------------------------------

constexpr TCodigo<TpcnIndicadorProcesso> kIndicadorProcessoDescricao[] = {
    {"SEFAZ", ipSEFAZ}, {"JUSTIÇA FEDERAL", ipJusticaFederal},
    {"JUSTIÇA ESTADUAL", ipJusticaEstadual}, {"SECEX / RFB", ipSecexRFB},
    {"CONFAZ", ipCONFAZ}, {"OUTROS", ipOutros}};

constexpr TCodigo<TpcnFormaPagamento> kFormaPagamentoDescricao[] = {
    {"Dinheiro", fpDinheiro}, {"Cheque", fpCheque},
    {"Cartão de Crédito", fpCartaoCredito}, {"Cartão de Débito", fpCartaoDebito},
    {"Cartão da Loja (Private Label)", fpCreditoLoja},
    {"Vale Alimentação", fpValeAlimentacao}, {"Vale Refeição", fpValeRefeicao},
    {"Vale Presente", fpValePresente}, {"Vale Combustível", fpValeCombustivel},
    {"Duplicata Mercantil", fpDuplicataMercantil}, {"Boleto Bancário", fpBoletoBancario},
    {"Deposito Bancário", fpDepositoBancario}, {"PIX - Dinâmico", fpPagamentoInstantaneo},
    {"Transferência Bancária", fpTransfBancario},
    {"Programa Fidelidade", fpProgramaFidelidade}, {"Sem Pagamento", fpSemPagamento},
    {"Regime Especial NFF", fpRegimeEspecial}, {"Outro", fpOutro},
    {"PIX - Estático", fpPagamentoInstantaneoEstatico},
    {"Crédito em Loja", fpCreditoEmLojaPorDevolucao},
    {"Falha de hardware do sistema emissor", fpFalhaHardware},
    {"Pagamento Posterior", fpPagamentoPosterior},
    {"PIX - Automatico", fpPagInstantaneoPIXAutomatico},
    {"TEF - Book Transfer", fpTEFBookTransfer}};

constexpr TCodigo<TpcnBandeiraCartao> kBandeiraCartaoDescricao[] = {
    {"Visa", bcVisa}, {"MasterCard", bcMasterCard}, {"AmericanExpress", bcAmericanExpress},
    {"Sorocred", bcSorocred}, {"Diners Club", bcDinersClub}, {"Elo", bcElo},
    {"Hipercard", bcHipercard}, {"Aura", bcAura}, {"Cabal", bcCabal}, {"Alelo", bcAlelo},
    {"BanesCard", bcBanesCard}, {"CalCard", bcCalCard}, {"Credz", bcCredz},
    {"Discover", bcDiscover}, {"GoodCard", bcGoodCard}, {"GreenCard", bcGreenCard},
    {"Hiper", bcHiper}, {"JcB", bcJcB}, {"Mais", bcMais}, {"MaxVan", bcMaxVan},
    {"Policard", bcPolicard}, {"RedeCompras", bcRedeCompras}, {"Sodexo", bcSodexo},
    {"ValeCard", bcValeCard}, {"Verocheque", bcVerocheque}, {"VR", bcVR},
    {"Ticket", bcTicket}, {"Outros", bcOutros}};

// Layouts up to 3.10 and layout 4.00 differ only in modalities 0 and 1.
constexpr TCodigo<TpcnModalidadeFrete> kModalidadeFreteDescricao310[] = {
    {"0 - EMITENTE", mfContaEmitente}, {"1 - DEST/REM", mfContaDestinatario},
    {"2 - TERCEIROS", mfContaTerceiros}, {"3 - PROP/REMT", mfProprioRemetente},
    {"4 - PROP/DEST", mfProprioDestinatario}, {"9 - SEM FRETE", mfSemFrete}};
constexpr TCodigo<TpcnModalidadeFrete> kModalidadeFreteDescricao400[] = {
    {"0 - REMETENTE", mfContaEmitente}, {"1 - DESTINATARIO", mfContaDestinatario},
    {"2 - TERCEIROS", mfContaTerceiros}, {"3 - PROP/REMT", mfProprioRemetente},
    {"4 - PROP/DEST", mfProprioDestinatario}, {"9 - SEM FRETE", mfSemFrete}};

constexpr TCodigo<TpcnCondicaoVeiculo> kCondicaoVeiculoDescricao[] = {
    {"1-ACABADO", cvAcabado}, {"2-INACABADO", cvInacabado},
    {"3-SEMI-ACABADO", cvSemiAcabado}};

constexpr TCodigo<TpcnTipoOperacao> kTipoOperacaoDescricao[] = {
    {"1-VENDA CONCESSIONÁRIA", toVendaConcessionaria},
    {"2-FAT. DIRETO CONS. FINAL", toFaturamentoDireto}, {"3-VENDA DIRETA", toVendaDireta},
    {"0-OUTROS", toOutros}};

constexpr TCodigo<TpcnTipoArma> kTipoArmaDescricao[] = {
    {"0-USO PERMITIDO", taUsoPermitido}, {"1-USO RESTRITO", taUsoRestrito}};

// Vehicle codes (veicProd): the number and its printed text.
constexpr TCodigo<int> kVeicRestricao[] = {
    {"0-NÃO HÁ", 0}, {"1-ALIENAÇÃO FIDUCIÁRIA", 1}, {"2-RESERVA DE DOMICÍLIO", 2},
    {"3-RESERVA DE DOMÍNIO", 3}, {"4-PENHOR DE VEÍCULOS", 4}, {"9-OUTRAS", 9}};

constexpr TCodigo<int> kVeicCorDENATRAN[] = {
    {"01-AMARELO", 1}, {"02-AZUL", 2}, {"03-BEGE", 3}, {"04-BRANCA", 4}, {"05-CINZA", 5},
    {"06-DOURADA", 6}, {"07-GRENÁ", 7}, {"08-LARANJA", 8}, {"09-MARROM", 9},
    {"10-PRATA", 10}, {"11-PRETA", 11}, {"12-ROSA", 12}, {"13-ROXA", 13},
    {"14-VERDE", 14}, {"15-VERMELHA", 15}, {"16-FANTASIA", 16}};

constexpr TCodigo<int> kVeicEspecie[] = {
    {"01-PASSAGEIRO", 1}, {"02-CARGA", 2}, {"03-MISTO", 3}, {"04-CORRIDA", 4},
    {"05-TRAÇÃO", 5}, {"06-ESPECIAL", 6}, {"07-COLEÇÃO", 7}};

constexpr TCodigo<int> kVeicTipo[] = {
    {"01-BICICLETA", 1}, {"02-CICLOMOTOR", 2}, {"03-MOTONETA", 3}, {"04-MOTOCICLETA", 4},
    {"05-TRICICLO", 5}, {"06-AUTOMÓVEL", 6}, {"07-MICROONIBUS", 7}, {"08-ONIBUS", 8},
    {"09-BONDE", 9}, {"10-REBOQUE", 10}, {"11-SEMI-REBOQUE", 11}, {"12-CHARRETE", 12},
    {"13-CAMIONETA", 13}, {"14-CAMINHÃO", 14}, {"15-CARROÇA", 15},
    {"16-CARRO DE MÃO", 16}, {"17-CAMINHÃO TRATOR", 17}, {"18-TRATOR DE RODAS", 18},
    {"19-TRATOR DE ESTEIRAS", 19}, {"20-TRATOR MISTO", 20}, {"21-QUADRICICLO", 21},
    {"22-CHASSI/PLATAFORMA", 22}, {"23-CAMINHONETE", 23}, {"24-SIDE-CAR", 24},
    {"25-UTILITÁRIO", 25}, {"26-MOTOR-CASA", 26}};

constexpr TCodigo<int> kVeicCombustivel[] = {
    {"01-ÁLCOOL", 1}, {"02-GASOLINA", 2}, {"03-DIESEL", 3}, {"04-GASOGÊNIO", 4},
    {"05-GÁS METANO", 5}, {"06-ELETRICO/F INTERNA", 6}, {"07-ELETRICO/F EXTERNA", 7},
    {"08-GASOLINA/GNC", 8}, {"09-ÁLCOOL/GNC", 9}, {"10-DIESEL / GNC", 10},
    {"11-VIDE CAMPO OBSERVAÇÃO", 11}, {"12-ÁLCOOL/GNV", 12}, {"13-GASOLINA/GNV", 13},
    {"14-DIESEL/GNV", 14}, {"15-GÁS NATURAL VEICULAR", 15}, {"16-ÁLCOOL/GASOLINA", 16},
    {"17-GASOLINA/ÁLCOOL/GNV", 17}, {"18-GASOLINA/ELÉTRICO", 18},
    {"19-GASOLINA/ÁLCOOL/ELÉTRICO", 19}, {"20-GÁS/NATURAL/LIQUEFEITO", 20},
    {"21-DIESEL/ELÉTRICO", 21}, {"22-HÍBRIDO", 22}, {"23-HÍBRIDO PLUG-IN", 23},
    {"24-ELÉTRICO", 24}, {"25-CÉLULA COMBUSTÍVEL", 25},
    {"26-HÍBRIDO/GÁS NATURAL VEICULAR", 26}, {"27-ETANOL/ELÉTRICO", 27}};

// The text of a vehicle code; none: `resto` after `prefixo`.
template <std::size_t N>
std::string VeicDescricao(const TCodigo<int> (&tabela)[N], int codigo, const std::string& prefixo,
                          std::string_view resto) {
  for (const auto& linha : tabela)
    if (linha.valor == codigo) return std::string(linha.codigo);
  return prefixo + std::string(resto);
}

// ---- Layouts, schemas, versions and events -------------------------------------------------

// The three layouts that share "RecepcaoEvento" read back as the last one; the URL layouts are
// not listed.
constexpr TCodigo<TLayOut> kLayOutServico[] = {
    {"NfeRecepcao", LayNfeRecepcao}, {"NfeRetRecepcao", LayNfeRetRecepcao},
    {"NfeCancelamento", LayNfeCancelamento}, {"NfeInutilizacao", LayNfeInutilizacao},
    {"NfeConsultaProtocolo", LayNfeConsulta}, {"NfeStatusServico", LayNfeStatusServico},
    {"NfeConsultaCadastro", LayNfeCadastro}, {"RecepcaoEvento", LayNFeCCe},
    {"RecepcaoEvento", LayNFeEvento}, {"RecepcaoEvento", LayNFeEventoAN},
    {"NfeConsultaDest", LayNFeConsNFeDest}, {"NfeDownloadNF", LayNFeDownloadNFe},
    {"NfeAutorizacao", LayNfeAutorizacao}, {"NfeRetAutorizacao", LayNfeRetAutorizacao},
    {"AdministrarCSCNFCe", LayAdministrarCSCNFCe}, {"NFeDistribuicaoDFe", LayDistDFeInt},
    {"EventoEPEC", LayNFCeEPEC}};

constexpr TSchemaNFe kLayOutSchema[] = {
    schNfe, schconsReciNFe, schcancNFe, schInutNFe, schconsSitNFe, schconsStatServ,
    schconsCad, schenvEvento, schenvEvento, schenvEvento, schconsNFeDest, schdownloadNFe,
    schNfe, schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC, schErro, schErro,
    schErro};
static_assert(std::size(kLayOutSchema) == LayURLConsultaNFCe + 1);

QV_CODIGOS(kSchemaNFeNome, schAtualizacaoDataPrevisaoEntrega, "Erro", "Nfe", "cancNFe",
           "InutNFe", "EnvCCe", "EnvEventoCancNFe", "EnvConfRecebto", "EnvEPEC", "consReciNFe",
           "consSitNFe", "consStatServ", "consCad", "envEvento", "consNFeDest", "downloadNFe",
           "retEnviNFe", "admCscNFCe", "distDFeInt", "eventoEPEC", "CancSubst", "PedProrrog1",
           "PedProrrog2", "CanPedProrrog1", "CanPedProrrog2", "ManifDestConfirmacao",
           "ManifDestCiencia", "ManifDestDesconhecimento", "ManifDestOperNaoRealizada",
           "CompEntrega", "CancCompEntrega", "AtorInteressadoNFe", "InsucessoEntregaNFe",
           "CancInsucessoEntregaNFe", "ConcFinanceira", "CancConcFinanceira", "CancGenerico",
           "PagIntegLibCredPresAdq", "ImporALCZFM", "PerecPerdaRouboFurtoTranspContratFornec",
           "FornecNaoRealizPagAntec", "SolicApropCredPres", "DestItemConsPessoal",
           "PerecPerdaRouboFurtoTranspContratAqu", "AceiteDebitoApuracaoNotaCredito",
           "ImobilizacaoItem", "SolicApropCredCombustivel", "SolicApropCredBensServicos",
           "ManifPedTransfCredIBSSucessao", "ManifPedTransfCredCBSSucessao",
           "AtualizacaoDataPrevisaoEntrega");

constexpr TCodigo<TSchemaNFe> kSchemaEvento[] = {
    {"e110111", schcancNFe}, {"e110110", schEnvCCe}, {"e110140", schEnvEPEC},
    {"e110112", schCancSubst}, {"e111500", schPedProrrog1}, {"e111501", schPedProrrog2},
    {"e111502", schCanPedProrrog1}, {"e111503", schCanPedProrrog2},
    {"e210200", schManifDestConfirmacao}, {"e210210", schManifDestCiencia},
    {"e210220", schManifDestDesconhecimento}, {"e210240", schManifDestOperNaoRealizada},
    {"e110130", schCompEntrega}, {"e110131", schCancCompEntrega},
    {"e110150", schAtorInteressadoNFe}, {"e110192", schInsucessoEntregaNFe},
    {"e110193", schCancInsucessoEntregaNFe}, {"e110750", schConcFinanceira},
    {"e110751", schCancConcFinanceira}, {"e110001", schCancGenerico},
    {"e112110", schPagIntegLibCredPresAdq}, {"e112120", schImporALCZFM},
    {"e112130", schPerecPerdaRouboFurtoTranspContratFornec},
    {"e112140", schFornecNaoRealizPagAntec}, {"e211110", schSolicApropCredPres},
    {"e211120", schDestItemConsPessoal}, {"e211124", schPerecPerdaRouboFurtoTranspContratAqu},
    {"e211128", schAceiteDebitoApuracaoNotaCredito}, {"e211130", schImobilizacaoItem},
    {"e211140", schSolicApropCredCombustivel}, {"e211150", schSolicApropCredBensServicos},
    {"e212110", schManifPedTransfCredIBSSucessao}, {"e212120", schManifPedTransfCredCBSSucessao},
    {"e112150", schAtualizacaoDataPrevisaoEntrega}};

constexpr TCodigo<TpcnVersaoDF> kVersaoDF[] = {
    {"2.00", ve200}, {"3.00", ve300}, {"3.10", ve310}, {"4.00", ve400}};
constexpr double kVersaoDFNumero[] = {2, 3, 3.1, 4};
static_assert(std::size(kVersaoDFNumero) == ve400 + 1);

constexpr TCodigo<TpcnVersaoQrCode> kVersaoQrCode[] = {
    {"0", veqr000}, {"1", veqr100}, {"2", veqr200}, {"3", veqr300}};
constexpr double kVersaoQrCodeNumero[] = {0, 1, 2, 3};
static_assert(std::size(kVersaoQrCodeNumero) == veqr300 + 1);

constexpr TCodigo<TpcnTipoAutor> kTipoAutor[] = {
    {"1", taEmpresaEmitente}, {"2", taEmpresaDestinataria}, {"3", taEmpresa},
    {"5", taFisco}, {"6", taRFB}, {"9", taOutros}, {"8", taEmpresaSucessora}};

constexpr TCodigo<TpcnIndOperacao> kIndOperacao[] = {
    {"1", ioConsultaCSC}, {"2", ioNovoCSC}, {"3", ioRevogaCSC}};

constexpr TCodigo<TAutorizacao> kAutorizacao[] = {
    {"0", taNaoPermite}, {"1", taPermite}, {"", taNaoInformar}};

constexpr TCodigo<TtpMotivo> kTpMotivo[] = {
    {"1", tmNaoEncontrado}, {"2", tmRecusa}, {"3", tmInexistente}, {"4", tmOutro}};

template <std::size_t N>
double NumeroDoMembro(const double (&numeros)[N], std::size_t i) {
  return i < N ? numeros[i] : 0;
}

}  // namespace

// ---- Identification and operation ----------------------------------------------------------

std::string ModeloDFToStr(TpcnModeloDF v) { return CodigoDe(kModeloDF, v); }
TpcnModeloDF StrToModeloDF(bool& ok, const std::string& s) { return ValorDe(ok, s, kModeloDF); }
std::string ModeloDFToPrefixo(TpcnModeloDF v) { return v == moNFCe ? "NFCe" : "NFe"; }

std::string FinalidadeNFeToStr(TpcnFinalidadeNFe v) { return CodigoDe(kFinalidadeNFe, v); }
TpcnFinalidadeNFe StrToFinalidadeNFe(bool& ok, const std::string& s) { return ValorDe(ok, s, kFinalidadeNFe); }

std::string DestinoOperacaoToStr(TpcnDestinoOperacao v) { return CodigoDe(kDestinoOperacao, v); }
TpcnDestinoOperacao StrToDestinoOperacao(bool& ok, const std::string& s) { return ValorDe(ok, s, kDestinoOperacao); }

std::string ConsumidorFinalToStr(TpcnConsumidorFinal v) { return CodigoDe(kConsumidorFinal, v); }
TpcnConsumidorFinal StrToConsumidorFinal(bool& ok, const std::string& s) { return ValorDe(ok, s, kConsumidorFinal); }

std::string PresencaCompradorToStr(TpcnPresencaComprador v) { return CodigoDe(kPresencaComprador, v); }
TpcnPresencaComprador StrToPresencaComprador(bool& ok, const std::string& s) { return ValorDe(ok, s, kPresencaComprador); }

std::string IndIntermedToStr(TindIntermed v) { return CodigoDe(kIndIntermed, v); }
TindIntermed StrToIndIntermed(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndIntermed); }

std::string TpNFCreditoToStr(TtpNFCredito v) { return CodigoDoMembro(kTpNFCredito, v); }
TtpNFCredito StrToTpNFCredito(const std::string& s) { return MembroExato<TtpNFCredito>(kTpNFCredito, "TtpNFCredito", s); }

std::string CRTToStr(TpcnCRT v) { return CodigoDe(kCRT, v); }
TpcnCRT StrToCRT(bool& ok, const std::string& s) { return ValorDe(ok, s, kCRT); }

std::string ECFModRefToStr(TpcnECFModRef v) { return CodigoDe(kECFModRef, v); }
TpcnECFModRef StrToECFModRef(bool& ok, const std::string& s) { return ValorDe(ok, s, kECFModRef); }

std::string IndicadorProcessoToStr(TpcnIndicadorProcesso v) { return CodigoDe(kIndicadorProcesso, v); }
TpcnIndicadorProcesso StrToIndicadorProcesso(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndicadorProcesso); }

std::string TpAtoToStr(TtpAto v) { return CodigoDe(kTpAto, v); }
TtpAto StrToTpAto(bool& ok, const std::string& s) { return ValorDe(ok, s, kTpAto); }

// ---- Item taxes ----------------------------------------------------------------------------

std::string DeterminacaoBaseIcmsToStr(TpcnDeterminacaoBaseIcms v) { return CodigoDe(kDeterminacaoBaseIcms, v); }
TpcnDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, const std::string& s) { return ValorDe(ok, s, kDeterminacaoBaseIcms); }

std::string DeterminacaoBaseIcmsSTToStr(TpcnDeterminacaoBaseIcmsST v) { return CodigoDe(kDeterminacaoBaseIcmsST, v); }
TpcnDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, const std::string& s) { return ValorDe(ok, s, kDeterminacaoBaseIcmsST); }

std::string MotivoDesoneracaoICMSToStr(TpcnMotivoDesoneracaoICMS v) { return CodigoDe(kMotivoDesoneracaoICMS, v); }
TpcnMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, const std::string& s) { return ValorDe(ok, s, kMotivoDesoneracaoICMS); }

std::string MotRedAdRemToStr(TmotRedAdRem v) { return CodigoDe(kMotRedAdRem, v); }
TmotRedAdRem StrToMotRedAdRem(bool& ok, const std::string& s) { return ValorDe(ok, s, kMotRedAdRem); }

std::string CstIpiToStr(TpcnCstIpi v) { return CodigoDe(kCstIpi, v); }
TpcnCstIpi StrToCstIpi(bool& ok, const std::string& s) { return ValorDe(ok, s, kCstIpi); }

std::string ISSQNcSitTribToStr(TpcnISSQNcSitTrib v) { return CodigoDe(kISSQNcSitTrib, v); }
TpcnISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, const std::string& s) { return ValorDe(ok, s, kISSQNcSitTrib); }

std::string IndISSToStr(TpcnindISS v) { return CodigoDe(kIndISS, v); }
TpcnindISS StrToIndISS(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndISS); }

std::string IndSomaPISSTToStr(TIndSomaPISST v) { return CodigoDe(kIndSomaPISST, v); }
TIndSomaPISST StrToIndSomaPISST(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndSomaPISST); }

std::string IndSomaCOFINSSTToStr(TIndSomaCOFINSST v) { return CodigoDe(kIndSomaCOFINSST, v); }
TIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndSomaCOFINSST); }

// ---- Payment, transport and product details ------------------------------------------------

std::string IndicadorPagamentoToStr(TpcnIndicadorPagamento v) { return CodigoDoMembro(kIndicadorPagamento, v); }
TpcnIndicadorPagamento StrToIndicadorPagamento(bool& ok, const std::string& s) { return MembroPorCodigo<TpcnIndicadorPagamento>(ok, s, kIndicadorPagamento); }
std::string IndicadorPagamentoToStrEx(TpcnIndicadorPagamento v) { return CodigoDoMembro(kIndicadorPagamento, v); }
TpcnIndicadorPagamento StrToIndicadorPagamentoEx(const std::string& s) { return MembroExato<TpcnIndicadorPagamento>(kIndicadorPagamento, "TpcnIndicadorPagamento", s); }

std::string FormaPagamentoToStr(TpcnFormaPagamento v) { return CodigoDe(kFormaPagamento, v); }
TpcnFormaPagamento StrToFormaPagamento(bool& ok, const std::string& s) { return ValorDe(ok, s, kFormaPagamento); }

std::string BandeiraCartaoToStr(TpcnBandeiraCartao v) { return CodigoDe(kBandeiraCartao, v); }
TpcnBandeiraCartao StrToBandeiraCartao(bool& ok, const std::string& s) { return ValorDe(ok, s, kBandeiraCartao); }

std::string ModalidadeFreteToStr(TpcnModalidadeFrete v) { return CodigoDe(kModalidadeFrete, v); }
TpcnModalidadeFrete StrToModalidadeFrete(bool& ok, const std::string& s) { return ValorDe(ok, s, kModalidadeFrete); }

std::string IndicadorTotalToStr(TpcnIndicadorTotal v) { return CodigoDe(kIndicadorTotal, v); }
TpcnIndicadorTotal StrToIndicadorTotal(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndicadorTotal); }

std::string IndEscalaToStr(TpcnIndEscala v) { return CodigoDe(kIndEscala, v); }
TpcnIndEscala StrToIndEscala(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndEscala); }

std::string TipoViaTranspToStr(TpcnTipoViaTransp v) { return CodigoDe(kTipoViaTransp, v); }
TpcnTipoViaTransp StrToTipoViaTransp(bool& ok, const std::string& s) { return ValorDe(ok, s, kTipoViaTransp); }

std::string TipoIntermedioToStr(TpcnTipoIntermedio v) { return CodigoDe(kTipoIntermedio, v); }
TpcnTipoIntermedio StrToTipoIntermedio(bool& ok, const std::string& s) { return ValorDe(ok, s, kTipoIntermedio); }

std::string TipoOperacaoToStr(TpcnTipoOperacao v) { return CodigoDe(kTipoOperacao, v); }
TpcnTipoOperacao StrToTipoOperacao(bool& ok, const std::string& s) { return ValorDe(ok, s, kTipoOperacao); }

std::string CondicaoVeiculoToStr(TpcnCondicaoVeiculo v) { return CodigoDe(kCondicaoVeiculo, v); }
TpcnCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, const std::string& s) { return ValorDe(ok, s, kCondicaoVeiculo); }

std::string TipoArmaToStr(TpcnTipoArma v) { return CodigoDe(kTipoArma, v); }
TpcnTipoArma StrToTipoArma(bool& ok, const std::string& s) { return ValorDe(ok, s, kTipoArma); }

std::string IndImportToStr(TindImport v) { return CodigoDe(kIndImport, v); }
TindImport StrToIndImport(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndImport); }

std::string TpGuiaToStr(TtpGuia v) { return CodigoDoMembro(kTpGuia, v); }
TtpGuia StrToTpGuia(const std::string& s) { return MembroExato<TtpGuia>(kTpGuia, "TtpGuia", s); }

// ---- Printed descriptions ------------------------------------------------------------------

std::string IndicadorProcessoToDescricao(TpcnIndicadorProcesso v) { return CodigoDe(kIndicadorProcessoDescricao, v); }

std::string FormaPagamentoToDescricao(TpcnFormaPagamento v, const std::string& xPag) {
  if (v == fpOutro && !xPag.empty()) return xPag;
  return CodigoDe(kFormaPagamentoDescricao, v);
}

std::string BandeiraCartaoToDescricao(TpcnBandeiraCartao v) { return CodigoDe(kBandeiraCartaoDescricao, v); }

std::string ModalidadeFreteToDescricao(TpcnModalidadeFrete v, TpcnVersaoDF versao) {
  if (versao == ve400) return CodigoDe(kModalidadeFreteDescricao400, v);
  if (versao == ve200 || versao == ve300 || versao == ve310)
    return CodigoDe(kModalidadeFreteDescricao310, v);
  return {};
}

std::string VeicCondicaoToDescricao(TpcnCondicaoVeiculo v) { return CodigoDe(kCondicaoVeiculoDescricao, v); }
std::string VeicTipoOperacaoToDescricao(TpcnTipoOperacao v) { return CodigoDe(kTipoOperacaoDescricao, v); }
std::string TipoArmaToDescricao(TpcnTipoArma v) { return CodigoDe(kTipoArmaDescricao, v); }

std::string VeicRestricaoToDescricao(int tpRest) {
  return VeicDescricao(kVeicRestricao, tpRest, rtl::IntToStr(tpRest), "NÃO DEFINIDO");
}

std::string VeicCorDENATRANToDescricao(const std::string& cCorDENATRAN) {
  return VeicDescricao(kVeicCorDENATRAN, rtl::StrToIntDef(cCorDENATRAN, 0), cCorDENATRAN,
                       "NÃO DEFINIDA");
}

std::string VeicVINToDescricao(const std::string& vin) {
  if (vin == "R") return "R-REMARCADO";
  if (vin == "N") return "N-NORMAL";
  return "NÃO DEFINIDA";
}

std::string VeicEspecieToDescricao(int espVeic) {
  return VeicDescricao(kVeicEspecie, espVeic, rtl::IntToStr(espVeic), "NÃO DEFINIDA");
}

std::string VeicTipoToDescricao(int tpVeic) {
  return VeicDescricao(kVeicTipo, tpVeic, rtl::IntToStr(tpVeic), "NÃO DEFINIDO");
}

std::string VeicCombustivelToDescricao(const std::string& tpComb) {
  return VeicDescricao(kVeicCombustivel, rtl::StrToIntDef(tpComb, 0), tpComb, "NÃO DEFINIDO");
}

// ---- Layouts, schemas, versions and events -------------------------------------------------

std::string LayOutToServico(TLayOut v) { return CodigoDe(kLayOutServico, v); }
TLayOut ServicoToLayOut(bool& ok, const std::string& s) { return ValorDe(ok, s, kLayOutServico); }

TSchemaNFe LayOutToSchema(TLayOut v) {
  const auto i = static_cast<std::size_t>(v);
  return i < std::size(kLayOutSchema) ? kLayOutSchema[i] : schErro;
}

std::string SchemaNFeToStr(TSchemaNFe v) { return CodigoDoMembro(kSchemaNFeNome, v); }
std::string SchemaEventoToStr(TSchemaNFe v) { return CodigoDe(kSchemaEvento, v); }

std::string VersaoDFToStr(TpcnVersaoDF v) { return CodigoDe(kVersaoDF, v); }
double VersaoDFToDbl(TpcnVersaoDF v) { return NumeroDoMembro(kVersaoDFNumero, v); }

TpcnVersaoDF DblToVersaoDF(bool& ok, double d) {
  ok = true;
  if (d >= 4) return ve400;
  if (d >= 3.1) return ve310;
  if (d >= 3) return ve300;
  return ve200;
}

std::string VersaoQrCodeToStr(TpcnVersaoQrCode v) { return CodigoDe(kVersaoQrCode, v); }
double VersaoQrCodeToDbl(TpcnVersaoQrCode v) { return NumeroDoMembro(kVersaoQrCodeNumero, v); }

dfe::RODAdUzodOrurov StrToTipoEventoNFe(bool& ok, const std::string& s) {
  return StrToTpEventoNFe(ok, s);
}

std::string TipoAutorToStr(TpcnTipoAutor v) { return CodigoDe(kTipoAutor, v); }
TpcnTipoAutor StrToTipoAutor(bool& ok, const std::string& s) { return ValorDe(ok, s, kTipoAutor); }

std::string IndOperacaoToStr(TpcnIndOperacao v) { return CodigoDe(kIndOperacao, v); }
TpcnIndOperacao StrToIndOperacao(bool& ok, const std::string& s) { return ValorDe(ok, s, kIndOperacao); }

std::string AutorizacaoToStr(TAutorizacao v) { return CodigoDe(kAutorizacao, v); }
TAutorizacao StrToAutorizacao(bool& ok, const std::string& s) { return ValorDe(ok, s, kAutorizacao); }

std::string TpMotivoToStr(TtpMotivo v) { return CodigoDe(kTpMotivo, v); }
TtpMotivo StrToTpMotivo(bool& ok, const std::string& s) { return ValorDe(ok, s, kTpMotivo); }

}  // namespace nfe
