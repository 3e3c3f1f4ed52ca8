#include "fiscal/nfse/nfsex_provider_manager.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/providers/abaco_abrasf.h"
#include "fiscal/nfse/providers/abrasf1_familia.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/providers/abrasf_envelopes.h"
#include "fiscal/nfse/providers/webiss_abrasf.h"
#include "fiscal/nfse/providers/abase_abrasf.h"
#include "fiscal/nfse/providers/actcon_abrasf.h"
#include "fiscal/nfse/providers/adm_abrasf.h"
#include "fiscal/nfse/providers/adpm_abrasf.h"
#include "fiscal/nfse/providers/aeg_abrasf.h"
#include "fiscal/nfse/providers/agape_abrasf.h"
#include "fiscal/nfse/providers/asten_abrasf.h"
#include "fiscal/nfse/providers/betha_abrasf.h"
#include "fiscal/nfse/providers/bhiss_abrasf.h"
#include "fiscal/nfse/providers/bwsistemas_abrasf.h"
#include "fiscal/nfse/providers/ciga_abrasf.h"
#include "fiscal/nfse/providers/citta_abrasf.h"
#include "fiscal/nfse/providers/coplan_abrasf.h"
#include "fiscal/nfse/providers/datasmart_abrasf.h"
#include "fiscal/nfse/providers/dbseller_abrasf.h"
#include "fiscal/nfse/providers/deiss_abrasf.h"
#include "fiscal/nfse/providers/desenvolve_abrasf.h"
#include "fiscal/nfse/providers/digifred_abrasf.h"
#include "fiscal/nfse/providers/finteliss_abrasf.h"
#include "fiscal/nfse/providers/fiorilli_abrasf.h"
#include "fiscal/nfse/providers/fisco_abrasf.h"
#include "fiscal/nfse/providers/futurize_abrasf.h"
#include "fiscal/nfse/providers/ginfes_abrasf.h"
#include "fiscal/nfse/providers/giss_abrasf.h"
#include "fiscal/nfse/providers/govdigital_abrasf.h"
#include "fiscal/nfse/providers/hm2_abrasf.h"
#include "fiscal/nfse/providers/iibrasil_abrasf.h"
#include "fiscal/nfse/providers/issfortaleza_abrasf.h"
#include "fiscal/nfse/providers/issgoiania_abrasf.h"
#include "fiscal/nfse/providers/issdigital_abrasf.h"
#include "fiscal/nfse/providers/issintel_abrasf.h"
#include "fiscal/nfse/providers/issjoinville_abrasf.h"
#include "fiscal/nfse/providers/issnet_abrasf.h"
#include "fiscal/nfse/providers/issportovelho_abrasf.h"
#include "fiscal/nfse/providers/libre_abrasf.h"
#include "fiscal/nfse/providers/megasoft_abrasf.h"
#include "fiscal/nfse/providers/modernizacaopublica_abrasf.h"
#include "fiscal/nfse/providers/nfeletronica_abrasf.h"
#include "fiscal/nfse/providers/nfonline_abrasf.h"
#include "fiscal/nfse/providers/nfsebrasil_abrasf.h"
#include "fiscal/nfse/providers/pronim_abrasf.h"
#include "fiscal/nfse/providers/prodata_familia.h"
#include "fiscal/nfse/providers/siltecnologia_abrasf.h"
#include "fiscal/nfse/providers/sudoeste_abrasf.h"
#include "fiscal/nfse/providers/taxtecnologia_abrasf.h"
#include "fiscal/nfse/providers/thema_abrasf.h"
#include "fiscal/nfse/providers/versatecnologia_abrasf.h"
#include "fiscal/nfse/providers/tecnos_abrasf.h"
#include "fiscal/nfse/providers/speedgov_abrasf.h"
#include "fiscal/nfse/providers/speedgov_api.h"
#include "fiscal/nfse/providers/tinus_abrasf.h"
#include "fiscal/nfse/providers/tiplan_abrasf.h"
#include "fiscal/nfse/providers/tiplan_api.h"
#include "fiscal/nfse/providers/abase_api.h"
#include "fiscal/nfse/providers/betha_api.h"
#include "fiscal/nfse/providers/citta_api.h"
#include "fiscal/nfse/providers/coplan_api.h"
#include "fiscal/nfse/providers/dbseller_api.h"
#include "fiscal/nfse/providers/digifred_api.h"
#include "fiscal/nfse/providers/fiorilli_api.h"
#include "fiscal/nfse/providers/centi_abrasf.h"
#include "fiscal/nfse/providers/aspec_proprio.h"
#include "fiscal/nfse/providers/bauhaus_proprio.h"
#include "fiscal/nfse/providers/issdigital_api.h"
#include "fiscal/nfse/providers/issnet_api.h"
#include "fiscal/nfse/providers/modernizacaopublica_api.h"
#include "fiscal/nfse/providers/pronim_api.h"
#include "fiscal/nfse/providers/siltecnologia_api.h"
#include "fiscal/nfse/providers/ipm_abrasf.h"
#include "fiscal/nfse/providers/issbarueri_proprio.h"
#include "fiscal/nfse/providers/ipm_proprio.h"
#include "fiscal/nfse/providers/webfisco_proprio.h"
#include "fiscal/nfse/providers/el_proprio.h"
#include "fiscal/nfse/providers/equiplano_proprio.h"
#include "fiscal/nfse/providers/geisweb_proprio.h"
#include "fiscal/nfse/providers/governa_proprio.h"
#include "fiscal/nfse/providers/agili_proprio.h"
#include "fiscal/nfse/providers/assessorpublico_proprio.h"
#include "fiscal/nfse/providers/balker_proprio.h"
#include "fiscal/nfse/providers/conam_proprio.h"
#include "fiscal/nfse/providers/cta_proprio.h"
#include "fiscal/nfse/providers/ctaconsult_proprio.h"
#include "fiscal/nfse/providers/giap_abrasf.h"
#include "fiscal/nfse/providers/giap_proprio.h"
#include "fiscal/nfse/providers/intertec_proprio.h"
#include "fiscal/nfse/providers/isscambe_proprio.h"
#include "fiscal/nfse/providers/issdsf_abrasf.h"
#include "fiscal/nfse/providers/issdsf_proprio.h"
#include "fiscal/nfse/providers/isslencois_proprio.h"
#include "fiscal/nfse/providers/issmap_proprio.h"
#include "fiscal/nfse/providers/prescon_proprio.h"
#include "fiscal/nfse/providers/publica_abrasf.h"
#include "fiscal/nfse/providers/rlz_abrasf.h"
#include "fiscal/nfse/providers/rlz_api.h"
#include "fiscal/nfse/providers/rlz_proprio.h"
#include "fiscal/nfse/providers/sigissweb_proprio.h"
#include "fiscal/nfse/providers/softplan_proprio.h"
#include "fiscal/nfse/providers/xtrtecnologia_proprio.h"
#include "fiscal/nfse/providers/dsf_abrasf.h"
#include "fiscal/nfse/providers/dsf_api.h"
#include "fiscal/nfse/providers/egoverneiss_proprio.h"
#include "fiscal/nfse/providers/eiss_proprio.h"
#include "fiscal/nfse/providers/el_abrasf.h"
#include "fiscal/nfse/providers/el_api.h"
#include "fiscal/nfse/providers/elmar_abrasf.h"
#include "fiscal/nfse/providers/elotech_abrasf.h"
#include "fiscal/nfse/providers/ereceita_abrasf.h"
#include "fiscal/nfse/providers/etherium_abrasf.h"
#include "fiscal/nfse/providers/infisc_abrasf.h"
#include "fiscal/nfse/providers/infisc_api.h"
#include "fiscal/nfse/providers/infisc_proprio.h"
#include "fiscal/nfse/providers/isssaopaulo_proprio.h"
#include "fiscal/nfse/providers/siappa_proprio.h"
#include "fiscal/nfse/providers/sigcorp_abrasf.h"
#include "fiscal/nfse/providers/sigcorp_api.h"
#include "fiscal/nfse/providers/sigiss_proprio.h"
#include "fiscal/nfse/providers/simple_proprio.h"
#include "fiscal/nfse/providers/simpliss_abrasf.h"
#include "fiscal/nfse/providers/simpliss_api.h"
#include "fiscal/nfse/providers/smart4_proprio.h"
#include "fiscal/nfse/providers/smarapd_abrasf.h"
#include "fiscal/nfse/providers/smarapd_proprio.h"

namespace nfse {

namespace {

// A choice of class: "" none, "Suffix" for every version, or "1.00=Suffix;2.04=Suffix2"
// (versions not listed give none).
struct TLinhaSelecao {
  TnfseProvedor provedor;
  std::string_view semAPIPropria;
  // Looked at only when the row tells the own API apart; kIgual otherwise.
  std::string_view comAPIPropria;
};

constexpr std::string_view kIgual = "=";

// One row per TnfseProvedor value, in its order.
constexpr TLinhaSelecao kSelecao[] = {
    {proNenhum, "", kIgual},
    {proPadraoNacional, "PadraoNacional", kIgual},
    {proAbaco, "1.00=Abaco;1.01=Abaco101;2.04=Abaco204", kIgual},
    {proABase, "ABase201", "ABaseAPIPropria"},
    {proActcon, "2.01=Actcon201;2.02=Actcon202", kIgual},
    {proAdm, "Adm201", kIgual},
    {proADPM, "ADPM203", kIgual},
    {proAEG, "AEG202", kIgual},
    {proAgape, "Agape200", kIgual},
    {proAgili, "Agili", kIgual},
    {proAspec, "Aspec", kIgual},
    {proAssessorPublico, "AssessorPublico", kIgual},
    {proAsten, "Asten202", kIgual},
    {proBalker, "Balker", kIgual},
    {proBauhaus, "Bauhaus", kIgual},
    {proBetha, "1.00=Betha;2.02=Betha202", "BethaAPIPropria"},
    {proBHISS, "BHISS", kIgual},
    {proBWSistemas, "BWSistemas200", kIgual},
    {proCenti, "Centi202", kIgual},
    {proCIGA, "CIGA", kIgual},
    {proCitta, "Citta203", "CittaAPIPropria"},
    {proConam, "Conam", kIgual},
    {proContass, "Contass", kIgual},
    {proCoplan, "Coplan201", "CoplanAPIPropria"},
    {proCTA, "CTA200", kIgual},
    {proCTAConsult, "CTAConsult", kIgual},
    {proDataSmart, "DataSmart202", kIgual},
    {proDBSeller, "1.00=DBSeller;2.04=DBSeller204", "DBSellerAPIPropria"},
    {proDeISS, "DeISS203", kIgual},
    {proDesenvolve, "Desenvolve203", kIgual},
    {proDigifred, "Digifred200", "DigifredAPIPropria"},
    {proDSF, "1.00=DSF;2.00=DSF200;2.03=DSF203", "DSFAPIPropria"},
    {proeGoverneISS, "eGoverneISS", kIgual},
    {proeISS, "eISS", kIgual},
    {proEL, "1.00=EL;2.04=EL204", "ELAPIPropria"},
    {proElmar, "Elmar202", kIgual},
    {proEloTech, "EloTech203", kIgual},
    {proEquiplano, "Equiplano", kIgual},
    {proeReceita, "eReceita202", kIgual},
    {proEtherium, "2.03=Etherium203;2.04=Etherium204", kIgual},
    {proFacundo, "1.00=Facundo;1.01=Facundo101", kIgual},
    {proFGMaiss, "1.00=FGMaiss;1.01=FGMaiss101", kIgual},
    {profintelISS, "2.00=fintelISS200;2.02=fintelISS202;2.04=fintelISS204", kIgual},
    {proFiorilli, "Fiorilli200", "1.00=FiorilliAPIPropria;1.01=FiorilliAPIPropria101"},
    {proFisco, "Fisco203", kIgual},
    {proFISSLex, "FISSLex", kIgual},
    {proFuturize, "Futurize202", kIgual},
    {proGeisWeb, "GeisWeb", kIgual},
    {progeNFe, "geNFe", kIgual},
    {proGestaoISS, "GestaoISS202", kIgual},
    {proGiap, "1.00=Giap;1.01=Giap101", kIgual},
    {proGinfes, "Ginfes", kIgual},
    {proGiss, "Giss204", kIgual},
    {proGovBR, "GovBr", kIgual},
    {proGovDigital, "2.00=GovDigital200;2.01=GovDigital201", kIgual},
    {proGoverna, "Governa", kIgual},
    {proHM2, "HM2203", kIgual},
    {proHorus, "Horus", kIgual},
    {proiiBrasil, "iiBrasil204", kIgual},
    {proInfisc, "1.00=Infisc;1.01=Infisc101;2.01=Infisc201;2.03=Infisc203", "InfiscAPIPropria"},
    {proIntertec, "Intertec", kIgual},
    {proIPM, "1.00=IPM;1.01=IPM101;2.04=IPM204", kIgual},
    {proIsaneto, "Isaneto203", kIgual},
    {proISSBarueri, "ISSBarueri", kIgual},
    {proISSCamacari, "ISSCamacari201", kIgual},
    {proISSCambe, "ISSCambe", kIgual},
    {proISSCampinas, "1.00=ISSCampinas;2.03=ISSCampinas203", kIgual},
    {proISSCuritiba, "ISSCuritiba", kIgual},
    {proISSDigital, "ISSDigital200", "ISSDigitalAPIPropria"},
    {proISSDSF, "1.00=ISSDSF;2.03=ISSDSF203", kIgual},
    {proISSe, "ISSe201", kIgual},
    {proISSFortaleza, "ISSFortaleza", kIgual},
    {proISSGoiania, "ISSGoiania200", kIgual},
    {proISSIntel, "ISSIntel", kIgual},
    {proISSJoinville, "ISSJoinville204", kIgual},
    {proISSLegal, "ISSLegal203", kIgual},
    {proISSLencois, "ISSLencois", kIgual},
    {proISSMap, "ISSMap", kIgual},
    {proISSNatal, "ISSNatal", kIgual},
    {proISSNet, "1.00=ISSNet;2.04=ISSNet204", "ISSNetAPIPropria"},
    {proISSPortoVelho, "ISSPortoVelho200", kIgual},
    {proISSRecife, "ISSRecife", kIgual},
    {proISSRio, "ISSRio", kIgual},
    {proISSSalvador, "ISSSalvador", kIgual},
    {proISSSaoPaulo, "ISSSaoPaulo", kIgual},
    {proISSSJP, "ISSSJP", kIgual},
    {proISSVitoria, "ISSVitoria200", kIgual},
    {proKalana, "Kalana", kIgual},
    {proLexsom, "Lexsom", kIgual},
    {proLibre, "Libre204", kIgual},
    {proLink3, "Link3200", kIgual},
    {proMegaSoft, "MegaSoft200", kIgual},
    {proMetropolisWeb, "MetropolisWeb", kIgual},
    {proMitra, "Mitra200", kIgual},
    {proModernizacaoPublica, "ModernizacaoPublica202", "ModernizacaoPublicaAPIPropria"},
    {proNEAInformatica, "NEAInformatica200", kIgual},
    {proNFEletronica, "NFEletronica", kIgual},
    {proNFOnline, "NFOnline203", kIgual},
    {proNFSeBrasil, "NFSeBrasil", kIgual},
    {proNotaInteligente, "NotaInteligente200", kIgual},
    {proPrescon, "Prescon", kIgual},
    {proPriMax, "1.00=PriMax;1.01=PriMax101", kIgual},
    {proProdata, "Prodata201", kIgual},
    {proPRODAUB, "PRODAUB204", kIgual},
    {proPronim, "1.00=Pronim;2.02=Pronim202;2.03=Pronim203", "PronimAPIPropria"},
    {proPublica, "Publica", kIgual},
    {proPublicSoft, "PublicSoft203", kIgual},
    {proRLZ, "1.00=RLZ;2.03=RLZ203", "RLZAPIPropria"},
    {proSam, "1.00=Sam;1.01=Sam101", kIgual},
    {proSaatri, "2.01=Saatri201;2.03=Saatri203", kIgual},
    {proSafeWeb, "SafeWeb200", kIgual},
    {proSH3, "SH3200", kIgual},
    {proSiam, "Siam200", kIgual},
    {proSiapNet, "SiapNet200", kIgual},
    {proSiappa, "Siappa", kIgual},
    {proSiapSistemas, "SiapSistemas203", kIgual},
    {proSiat, "Siat", kIgual},
    {proSigCorp, "2.03=SigCorp203;2.04=SigCorp204", "SigCorpAPIPropria"},
    {proSigep, "Sigep200", kIgual},
    {proSigISS, "1.00=SigISS;1.01=SigISS101;1.03=SigISS103", kIgual},
    {proSigISSWeb, "SigISSWeb", kIgual},
    {proSilTecnologia, "1.00=SilTecnologia;2.03=SilTecnologia203", "SilTecnologiaAPIPropria"},
    {proSimple, "Simple", kIgual},
    {proSimplISS, "1.00=SimplISS;2.03=SimplISS203", "SimplISSAPIPropria"},
    {proSintese, "Sintese204", kIgual},
    {proSisPMJP, "SisPMJP202", kIgual},
    {proSistemas4R, "4R200", kIgual},
    {proSmarAPD, "1.00=SmarAPD;2.03=SmarAPD203;2.04=SmarAPD204", kIgual},
    {proSmart4, "Smart4", kIgual},
    {proSoftPlan, "SoftPlan", kIgual},
    {proSpeedGov, "SpeedGov", "SpeedGovAPIPropria"},
    {proSSInformatica, "SSInformatica203", kIgual},
    {proSudoeste, "2.02=Sudoeste202;3.02=Sudoeste302", kIgual},
    {proSysISS, "SysISS202", kIgual},
    {proSystemPro, "SystemPro201", kIgual},
    {proTaxTecnologia, "TaxTecnologia204", kIgual},
    {proTcheInfo, "TcheInfo204", kIgual},
    {proTecnos, "Tecnos201", kIgual},
    {proThema, "Thema", kIgual},
    {proTinus, "1.00=Tinus;1.01=Tinus;1.02=Tinus102;2.03=Tinus203", kIgual},
    {proTiplan, "1.00=Tiplan;2.03=Tiplan203", "TiplanAPIPropria"},
    {proTributus, "Tributus204", kIgual},
    {proVersaTecnologia,
     "2.00=VersaTecnologia200;2.01=VersaTecnologia201;2.02=VersaTecnologia202;"
     "2.04=VersaTecnologia204",
     kIgual},
    {proVirtual, "Virtual202", kIgual},
    {proWebFisco, "1.00=WebFisco;1.01=WebFisco101", kIgual},
    {proWebISS, "1.00=WebISS;2.02=WebISS202", kIgual},
    {proXTRTecnologia, "XTRTecnologia", kIgual},
};

consteval bool UmaLinhaPorProvedorEmOrdem() {
  if (std::size(kSelecao) != static_cast<std::size_t>(kQuantidadeProvedores)) return false;
  for (std::size_t i = 0; i < std::size(kSelecao); ++i)
    if (static_cast<std::size_t>(kSelecao[i].provedor) != i) return false;
  return true;
}
static_assert(UmaLinhaPorProvedorEmOrdem());

// The suffix the choice gives for the version; "" when none.
std::string_view Sufixo(std::string_view escolha, TVersaoNFSe versao) {
  if (escolha.find('=') == std::string_view::npos) return escolha;
  const std::string texto = VersaoNFSeToStr(versao);
  while (!escolha.empty()) {
    const std::size_t fim = std::min(escolha.find(';'), escolha.size());
    const std::string_view opcao = escolha.substr(0, fim);
    const std::size_t igual = opcao.find('=');
    if (opcao.substr(0, igual) == texto) return opcao.substr(igual + 1);
    escolha.remove_prefix(std::min(fim + 1, escolha.size()));
  }
  return {};
}

// The provider classes built into the program. Each provider class adds its line here when
// it is built ("TRUViNFSeProvider<suffix>" and TRUViNFSeXProvider::Criar<its class>).
void RegistrarProvedoresNativos(TRegistroProvedores& r) {
  r.Registrar("TRUViNFSeProviderFiorilli200",
              TRUViNFSeXProvider::Criar<TRUViNFSeProviderFiorilli200>);
  r.Registrar("TRUViNFSeProviderISSDigital200",
              TRUViNFSeXProvider::Criar<TRUViNFSeProviderISSDigital200>);
  r.Registrar("TRUViNFSeProviderISSNet", TRUViNFSeXProvider::Criar<TRUViNFSeProviderISSNet>);
  r.Registrar("TRUViNFSeProviderISSNet204", TRUViNFSeXProvider::Criar<TRUViNFSeProviderISSNet204>);
  r.Registrar("TRUViNFSeProviderModernizacaoPublica202",
              TRUViNFSeXProvider::Criar<TRUViNFSeProviderModernizacaoPublica202>);
  r.Registrar("TRUViNFSeProviderPronim", TRUViNFSeXProvider::Criar<TRUViNFSeProviderPronim>);
  r.Registrar("TRUViNFSeProviderPronim202", TRUViNFSeXProvider::Criar<TRUViNFSeProviderPronim202>);
  r.Registrar("TRUViNFSeProviderPronim203", TRUViNFSeXProvider::Criar<TRUViNFSeProviderPronim203>);
  r.Registrar("TRUViNFSeProviderSilTecnologia",
              TRUViNFSeXProvider::Criar<TRUViNFSeProviderSilTecnologia>);
  r.Registrar("TRUViNFSeProviderSilTecnologia203",
              TRUViNFSeXProvider::Criar<TRUViNFSeProviderSilTecnologia203>);
  using P = TRUViNFSeXProvider;
  r.Registrar("TRUViNFSeProviderPadraoNacional", P::Criar<TRUViNFSeProviderPadraoNacional>);
  r.Registrar("TRUViNFSeProviderISSDigitalAPIPropria",
              P::Criar<TRUViNFSeProviderISSDigitalAPIPropria>);
  r.Registrar("TRUViNFSeProviderFiorilliAPIPropria", P::Criar<TRUViNFSeProviderFiorilliAPIPropria>);
  r.Registrar("TRUViNFSeProviderFiorilliAPIPropria101",
              P::Criar<TRUViNFSeProviderFiorilliAPIPropria101>);
  r.Registrar("TRUViNFSeProviderISSNetAPIPropria", P::Criar<TRUViNFSeProviderISSNetAPIPropria>);
  r.Registrar("TRUViNFSeProviderModernizacaoPublicaAPIPropria",
              P::Criar<TRUViNFSeProviderModernizacaoPublicaAPIPropria>);
  r.Registrar("TRUViNFSeProviderPronimAPIPropria", P::Criar<TRUViNFSeProviderPronimAPIPropria>);
  r.Registrar("TRUViNFSeProviderSilTecnologiaAPIPropria",
              P::Criar<TRUViNFSeProviderSilTecnologiaAPIPropria>);
  r.Registrar("TRUViNFSeProviderWebFisco", P::Criar<TRUViNFSeProviderWebFisco>);
  r.Registrar("TRUViNFSeProviderWebFisco101", P::Criar<TRUViNFSeProviderWebFisco101>);
  r.Registrar("TRUViNFSeProviderFacundo", P::Criar<TRUViNFSeProviderFacundo>);
  r.Registrar("TRUViNFSeProviderFacundo101", P::Criar<TRUViNFSeProviderFacundo101>);
  r.Registrar("TRUViNFSeProviderFGMaiss", P::Criar<TRUViNFSeProviderFGMaiss>);
  r.Registrar("TRUViNFSeProviderFGMaiss101", P::Criar<TRUViNFSeProviderFGMaiss101>);
  r.Registrar("TRUViNFSeProviderPriMax", P::Criar<TRUViNFSeProviderPriMax>);
  r.Registrar("TRUViNFSeProviderPriMax101", P::Criar<TRUViNFSeProviderPriMax101>);
  r.Registrar("TRUViNFSeProviderSam", P::Criar<TRUViNFSeProviderSam>);
  r.Registrar("TRUViNFSeProviderSam101", P::Criar<TRUViNFSeProviderSam101>);
  r.Registrar("TRUViNFSeProviderISSCambe", P::Criar<TRUViNFSeProviderISSCambe>);
  r.Registrar("TRUViNFSeProviderISSLencois", P::Criar<TRUViNFSeProviderISSLencois>);
  r.Registrar("TRUViNFSeProviderISSDSF", P::Criar<TRUViNFSeProviderISSDSF>);
  r.Registrar("TRUViNFSeProviderISSCampinas", P::Criar<TRUViNFSeProviderISSCampinas>);
  r.Registrar("TRUViNFSeProviderSiat", P::Criar<TRUViNFSeProviderSiat>);
  r.Registrar("TRUViNFSeProviderISSDSF203", P::Criar<TRUViNFSeProviderISSDSF203>);
  r.Registrar("TRUViNFSeProviderISSCampinas203", P::Criar<TRUViNFSeProviderISSCampinas203>);
  r.Registrar("TRUViNFSeProviderIPM", P::Criar<TRUViNFSeProviderIPM>);
  r.Registrar("TRUViNFSeProviderIPM101", P::Criar<TRUViNFSeProviderIPM101>);
  r.Registrar("TRUViNFSeProviderIPM204", P::Criar<TRUViNFSeProviderIPM204>);
  r.Registrar("TRUViNFSeProviderISSBarueri", P::Criar<TRUViNFSeProviderISSBarueri>);
  r.Registrar("TRUViNFSeProviderABaseAPIPropria", P::Criar<TRUViNFSeProviderABaseAPIPropria>);
  r.Registrar("TRUViNFSeProviderBethaAPIPropria", P::Criar<TRUViNFSeProviderBethaAPIPropria>);
  r.Registrar("TRUViNFSeProviderCittaAPIPropria", P::Criar<TRUViNFSeProviderCittaAPIPropria>);
  r.Registrar("TRUViNFSeProviderDBSellerAPIPropria", P::Criar<TRUViNFSeProviderDBSellerAPIPropria>);
  r.Registrar("TRUViNFSeProviderDigifredAPIPropria", P::Criar<TRUViNFSeProviderDigifredAPIPropria>);
  r.Registrar("TRUViNFSeProviderCoplanAPIPropria", P::Criar<TRUViNFSeProviderCoplanAPIPropria>);
  r.Registrar("TRUViNFSeProviderCenti202", P::Criar<TRUViNFSeProviderCenti202>);
  r.Registrar("TRUViNFSeProviderAspec", P::Criar<TRUViNFSeProviderAspec>);
  r.Registrar("TRUViNFSeProviderBauhaus", P::Criar<TRUViNFSeProviderBauhaus>);
  r.Registrar("TRUViNFSeProviderAgili", P::Criar<TRUViNFSeProviderAgili>);
  r.Registrar("TRUViNFSeProviderGiap", P::Criar<TRUViNFSeProviderGiap>);
  r.Registrar("TRUViNFSeProviderGiap101", P::Criar<TRUViNFSeProviderGiap101>);
  r.Registrar("TRUViNFSeProviderBalker", P::Criar<TRUViNFSeProviderBalker>);
  r.Registrar("TRUViNFSeProviderIntertec", P::Criar<TRUViNFSeProviderIntertec>);
  r.Registrar("TRUViNFSeProviderAssessorPublico", P::Criar<TRUViNFSeProviderAssessorPublico>);
  r.Registrar("TRUViNFSeProviderCTA200", P::Criar<TRUViNFSeProviderCTA200>);
  r.Registrar("TRUViNFSeProviderCTAConsult", P::Criar<TRUViNFSeProviderCTAConsult>);
  r.Registrar("TRUViNFSeProviderConam", P::Criar<TRUViNFSeProviderConam>);
  r.Registrar("TRUViNFSeProviderEL", P::Criar<TRUViNFSeProviderEL>);
  r.Registrar("TRUViNFSeProviderEquiplano", P::Criar<TRUViNFSeProviderEquiplano>);
  r.Registrar("TRUViNFSeProviderGeisWeb", P::Criar<TRUViNFSeProviderGeisWeb>);
  r.Registrar("TRUViNFSeProviderGoverna", P::Criar<TRUViNFSeProviderGoverna>);
  r.Registrar("TRUViNFSeProviderISSMap", P::Criar<TRUViNFSeProviderISSMap>);
  r.Registrar("TRUViNFSeProviderPrescon", P::Criar<TRUViNFSeProviderPrescon>);
  r.Registrar("TRUViNFSeProviderSigISSWeb", P::Criar<TRUViNFSeProviderSigISSWeb>);
  r.Registrar("TRUViNFSeProviderSoftPlan", P::Criar<TRUViNFSeProviderSoftPlan>);
  r.Registrar("TRUViNFSeProviderXTRTecnologia", P::Criar<TRUViNFSeProviderXTRTecnologia>);
  r.Registrar("TRUViNFSeProviderABase201", P::Criar<TRUViNFSeProviderABase201>);
  r.Registrar("TRUViNFSeProviderADPM203", P::Criar<TRUViNFSeProviderADPM203>);
  r.Registrar("TRUViNFSeProviderAEG202", P::Criar<TRUViNFSeProviderAEG202>);
  r.Registrar("TRUViNFSeProviderAbaco", P::Criar<TRUViNFSeProviderAbaco>);
  r.Registrar("TRUViNFSeProviderAbaco101", P::Criar<TRUViNFSeProviderAbaco101>);
  r.Registrar("TRUViNFSeProviderAbaco204", P::Criar<TRUViNFSeProviderAbaco204>);
  r.Registrar("TRUViNFSeProviderActcon201", P::Criar<TRUViNFSeProviderActcon201>);
  r.Registrar("TRUViNFSeProviderActcon202", P::Criar<TRUViNFSeProviderActcon202>);
  r.Registrar("TRUViNFSeProviderAdm201", P::Criar<TRUViNFSeProviderAdm201>);
  r.Registrar("TRUViNFSeProviderAgape200", P::Criar<TRUViNFSeProviderAgape200>);
  r.Registrar("TRUViNFSeProviderAsten202", P::Criar<TRUViNFSeProviderAsten202>);
  r.Registrar("TRUViNFSeProviderBHISS", P::Criar<TRUViNFSeProviderBHISS>);
  r.Registrar("TRUViNFSeProviderBWSistemas200", P::Criar<TRUViNFSeProviderBWSistemas200>);
  r.Registrar("TRUViNFSeProviderBetha", P::Criar<TRUViNFSeProviderBetha>);
  r.Registrar("TRUViNFSeProviderBetha202", P::Criar<TRUViNFSeProviderBetha202>);
  r.Registrar("TRUViNFSeProviderCIGA", P::Criar<TRUViNFSeProviderCIGA>);
  r.Registrar("TRUViNFSeProviderCitta203", P::Criar<TRUViNFSeProviderCitta203>);
  r.Registrar("TRUViNFSeProviderContass", P::Criar<TRUViNFSeProviderContass>);
  r.Registrar("TRUViNFSeProviderCoplan201", P::Criar<TRUViNFSeProviderCoplan201>);
  r.Registrar("TRUViNFSeProviderDBSeller", P::Criar<TRUViNFSeProviderDBSeller>);
  r.Registrar("TRUViNFSeProviderDBSeller204", P::Criar<TRUViNFSeProviderDBSeller204>);
  r.Registrar("TRUViNFSeProviderDataSmart202", P::Criar<TRUViNFSeProviderDataSmart202>);
  r.Registrar("TRUViNFSeProviderDeISS203", P::Criar<TRUViNFSeProviderDeISS203>);
  r.Registrar("TRUViNFSeProviderDesenvolve203", P::Criar<TRUViNFSeProviderDesenvolve203>);
  r.Registrar("TRUViNFSeProviderDigifred200", P::Criar<TRUViNFSeProviderDigifred200>);
  r.Registrar("TRUViNFSeProvidergeNFe", P::Criar<TRUViNFSeProvidergeNFe>);
  r.Registrar("TRUViNFSeProviderGovBr", P::Criar<TRUViNFSeProviderGovBr>);
  r.Registrar("TRUViNFSeProviderHorus", P::Criar<TRUViNFSeProviderHorus>);
  r.Registrar("TRUViNFSeProviderKalana", P::Criar<TRUViNFSeProviderKalana>);
  r.Registrar("TRUViNFSeProviderLexsom", P::Criar<TRUViNFSeProviderLexsom>);
  r.Registrar("TRUViNFSeProviderISSCuritiba", P::Criar<TRUViNFSeProviderISSCuritiba>);
  r.Registrar("TRUViNFSeProviderISSNatal", P::Criar<TRUViNFSeProviderISSNatal>);
  r.Registrar("TRUViNFSeProviderFISSLex", P::Criar<TRUViNFSeProviderFISSLex>);
  r.Registrar("TRUViNFSeProviderISSRecife", P::Criar<TRUViNFSeProviderISSRecife>);
  r.Registrar("TRUViNFSeProviderISSRio", P::Criar<TRUViNFSeProviderISSRio>);
  r.Registrar("TRUViNFSeProviderISSSalvador", P::Criar<TRUViNFSeProviderISSSalvador>);
  r.Registrar("TRUViNFSeProviderISSSJP", P::Criar<TRUViNFSeProviderISSSJP>);
  r.Registrar("TRUViNFSeProviderMetropolisWeb", P::Criar<TRUViNFSeProviderMetropolisWeb>);
  r.Registrar("TRUViNFSeProviderGinfes", P::Criar<TRUViNFSeProviderGinfes>);
  r.Registrar("TRUViNFSeProviderISSIntel", P::Criar<TRUViNFSeProviderISSIntel>);
  r.Registrar("TRUViNFSeProviderISSFortaleza", P::Criar<TRUViNFSeProviderISSFortaleza>);
  r.Registrar("TRUViNFSeProviderNFEletronica", P::Criar<TRUViNFSeProviderNFEletronica>);
  r.Registrar("TRUViNFSeProviderNFSeBrasil", P::Criar<TRUViNFSeProviderNFSeBrasil>);
  r.Registrar("TRUViNFSeProviderDSF", P::Criar<TRUViNFSeProviderDSF>);
  r.Registrar("TRUViNFSeProviderDSF200", P::Criar<TRUViNFSeProviderDSF200>);
  r.Registrar("TRUViNFSeProviderDSF203", P::Criar<TRUViNFSeProviderDSF203>);
  r.Registrar("TRUViNFSeProviderDSFAPIPropria", P::Criar<TRUViNFSeProviderDSFAPIPropria>);
  r.Registrar("TRUViNFSeProvidereGoverneISS", P::Criar<TRUViNFSeProvidereGoverneISS>);
  r.Registrar("TRUViNFSeProvidereISS", P::Criar<TRUViNFSeProvidereISS>);
  r.Registrar("TRUViNFSeProviderEL204", P::Criar<TRUViNFSeProviderEL204>);
  r.Registrar("TRUViNFSeProviderELAPIPropria", P::Criar<TRUViNFSeProviderELAPIPropria>);
  r.Registrar("TRUViNFSeProviderElmar202", P::Criar<TRUViNFSeProviderElmar202>);
  r.Registrar("TRUViNFSeProviderEloTech203", P::Criar<TRUViNFSeProviderEloTech203>);
  r.Registrar("TRUViNFSeProvidereReceita202", P::Criar<TRUViNFSeProvidereReceita202>);
  r.Registrar("TRUViNFSeProviderEtherium203", P::Criar<TRUViNFSeProviderEtherium203>);
  r.Registrar("TRUViNFSeProviderEtherium204", P::Criar<TRUViNFSeProviderEtherium204>);
  r.Registrar("TRUViNFSeProviderInfisc", P::Criar<TRUViNFSeProviderInfisc>);
  r.Registrar("TRUViNFSeProviderInfisc101", P::Criar<TRUViNFSeProviderInfisc101>);
  r.Registrar("TRUViNFSeProviderInfisc201", P::Criar<TRUViNFSeProviderInfisc201>);
  r.Registrar("TRUViNFSeProviderInfisc203", P::Criar<TRUViNFSeProviderInfisc203>);
  r.Registrar("TRUViNFSeProviderInfiscAPIPropria", P::Criar<TRUViNFSeProviderInfiscAPIPropria>);
  r.Registrar("TRUViNFSeProviderGestaoISS202", P::Criar<TRUViNFSeProviderGestaoISS202>);
  r.Registrar("TRUViNFSeProviderIsaneto203", P::Criar<TRUViNFSeProviderIsaneto203>);
  r.Registrar("TRUViNFSeProviderISSCamacari201", P::Criar<TRUViNFSeProviderISSCamacari201>);
  r.Registrar("TRUViNFSeProviderISSe201", P::Criar<TRUViNFSeProviderISSe201>);
  r.Registrar("TRUViNFSeProviderISSLegal203", P::Criar<TRUViNFSeProviderISSLegal203>);
  r.Registrar("TRUViNFSeProviderISSVitoria200", P::Criar<TRUViNFSeProviderISSVitoria200>);
  r.Registrar("TRUViNFSeProviderLink3200", P::Criar<TRUViNFSeProviderLink3200>);
  r.Registrar("TRUViNFSeProviderMitra200", P::Criar<TRUViNFSeProviderMitra200>);
  r.Registrar("TRUViNFSeProviderNEAInformatica200", P::Criar<TRUViNFSeProviderNEAInformatica200>);
  r.Registrar("TRUViNFSeProviderNotaInteligente200", P::Criar<TRUViNFSeProviderNotaInteligente200>);
  r.Registrar("TRUViNFSeProviderFisco203", P::Criar<TRUViNFSeProviderFisco203>);
  r.Registrar("TRUViNFSeProviderISSJoinville204", P::Criar<TRUViNFSeProviderISSJoinville204>);
  r.Registrar("TRUViNFSeProviderLibre204", P::Criar<TRUViNFSeProviderLibre204>);
  r.Registrar("TRUViNFSeProviderMegaSoft200", P::Criar<TRUViNFSeProviderMegaSoft200>);
  r.Registrar("TRUViNFSeProviderGovDigital200", P::Criar<TRUViNFSeProviderGovDigital200>);
  r.Registrar("TRUViNFSeProviderGovDigital201", P::Criar<TRUViNFSeProviderGovDigital201>);
  r.Registrar("TRUViNFSeProviderFuturize202", P::Criar<TRUViNFSeProviderFuturize202>);
  r.Registrar("TRUViNFSeProviderHM2203", P::Criar<TRUViNFSeProviderHM2203>);
  r.Registrar("TRUViNFSeProviderISSPortoVelho200", P::Criar<TRUViNFSeProviderISSPortoVelho200>);
  r.Registrar("TRUViNFSeProviderISSGoiania200", P::Criar<TRUViNFSeProviderISSGoiania200>);
  r.Registrar("TRUViNFSeProvideriiBrasil204", P::Criar<TRUViNFSeProvideriiBrasil204>);
  r.Registrar("TRUViNFSeProviderISSSaoPaulo", P::Criar<TRUViNFSeProviderISSSaoPaulo>);
  r.Registrar("TRUViNFSeProviderGiss204", P::Criar<TRUViNFSeProviderGiss204>);
  r.Registrar("TRUViNFSeProviderNFOnline203", P::Criar<TRUViNFSeProviderNFOnline203>);
  r.Registrar("TRUViNFSeProviderSiappa", P::Criar<TRUViNFSeProviderSiappa>);
  r.Registrar("TRUViNFSeProviderSigISS", P::Criar<TRUViNFSeProviderSigISS>);
  r.Registrar("TRUViNFSeProviderSigISS101", P::Criar<TRUViNFSeProviderSigISS101>);
  r.Registrar("TRUViNFSeProviderSigISS103", P::Criar<TRUViNFSeProviderSigISS103>);
  r.Registrar("TRUViNFSeProviderSimple", P::Criar<TRUViNFSeProviderSimple>);
  r.Registrar("TRUViNFSeProviderSisPMJP202", P::Criar<TRUViNFSeProviderSisPMJP202>);
  r.Registrar("TRUViNFSeProvider4R200", P::Criar<TRUViNFSeProvider4R200>);
  r.Registrar("TRUViNFSeProviderSSInformatica203", P::Criar<TRUViNFSeProviderSSInformatica203>);
  r.Registrar("TRUViNFSeProviderSysISS202", P::Criar<TRUViNFSeProviderSysISS202>);
  r.Registrar("TRUViNFSeProviderSystemPro201", P::Criar<TRUViNFSeProviderSystemPro201>);
  r.Registrar("TRUViNFSeProviderTcheInfo204", P::Criar<TRUViNFSeProviderTcheInfo204>);
  r.Registrar("TRUViNFSeProviderTributus204", P::Criar<TRUViNFSeProviderTributus204>);
  r.Registrar("TRUViNFSeProviderVirtual202", P::Criar<TRUViNFSeProviderVirtual202>);
  r.Registrar("TRUViNFSeProviderWebISS", P::Criar<TRUViNFSeProviderWebISS>);
  r.Registrar("TRUViNFSeProviderWebISS202", P::Criar<TRUViNFSeProviderWebISS202>);
  r.Registrar("TRUViNFSeProviderSmart4", P::Criar<TRUViNFSeProviderSmart4>);
  r.Registrar("TRUViNFSeProviderSmarAPD", P::Criar<TRUViNFSeProviderSmarAPD>);
  r.Registrar("TRUViNFSeProviderSmarAPD203", P::Criar<TRUViNFSeProviderSmarAPD203>);
  r.Registrar("TRUViNFSeProviderSmarAPD204", P::Criar<TRUViNFSeProviderSmarAPD204>);
  r.Registrar("TRUViNFSeProviderRLZ", P::Criar<TRUViNFSeProviderRLZ>);
  r.Registrar("TRUViNFSeProviderRLZ203", P::Criar<TRUViNFSeProviderRLZ203>);
  r.Registrar("TRUViNFSeProviderRLZAPIPropria", P::Criar<TRUViNFSeProviderRLZAPIPropria>);
  r.Registrar("TRUViNFSeProviderPublica", P::Criar<TRUViNFSeProviderPublica>);
  r.Registrar("TRUViNFSeProviderfintelISS200", P::Criar<TRUViNFSeProviderfintelISS200>);
  r.Registrar("TRUViNFSeProviderfintelISS202", P::Criar<TRUViNFSeProviderfintelISS202>);
  r.Registrar("TRUViNFSeProviderfintelISS204", P::Criar<TRUViNFSeProviderfintelISS204>);
  r.Registrar("TRUViNFSeProviderThema", P::Criar<TRUViNFSeProviderThema>);
  r.Registrar("TRUViNFSeProviderSudoeste202", P::Criar<TRUViNFSeProviderSudoeste202>);
  r.Registrar("TRUViNFSeProviderSudoeste302", P::Criar<TRUViNFSeProviderSudoeste302>);
  r.Registrar("TRUViNFSeProviderTaxTecnologia204", P::Criar<TRUViNFSeProviderTaxTecnologia204>);
  r.Registrar("TRUViNFSeProviderVersaTecnologia200", P::Criar<TRUViNFSeProviderVersaTecnologia200>);
  r.Registrar("TRUViNFSeProviderVersaTecnologia201", P::Criar<TRUViNFSeProviderVersaTecnologia201>);
  r.Registrar("TRUViNFSeProviderVersaTecnologia202", P::Criar<TRUViNFSeProviderVersaTecnologia202>);
  r.Registrar("TRUViNFSeProviderVersaTecnologia204", P::Criar<TRUViNFSeProviderVersaTecnologia204>);
  r.Registrar("TRUViNFSeProviderSimplISS", P::Criar<TRUViNFSeProviderSimplISS>);
  r.Registrar("TRUViNFSeProviderSimplISS203", P::Criar<TRUViNFSeProviderSimplISS203>);
  r.Registrar("TRUViNFSeProviderSimplISSAPIPropria", P::Criar<TRUViNFSeProviderSimplISSAPIPropria>);
  r.Registrar("TRUViNFSeProviderSigCorp203", P::Criar<TRUViNFSeProviderSigCorp203>);
  r.Registrar("TRUViNFSeProviderSigCorp204", P::Criar<TRUViNFSeProviderSigCorp204>);
  r.Registrar("TRUViNFSeProviderSigCorpAPIPropria", P::Criar<TRUViNFSeProviderSigCorpAPIPropria>);
  r.Registrar("TRUViNFSeProviderProdata201", P::Criar<TRUViNFSeProviderProdata201>);
  r.Registrar("TRUViNFSeProviderPRODAUB204", P::Criar<TRUViNFSeProviderPRODAUB204>);
  r.Registrar("TRUViNFSeProviderPublicSoft203", P::Criar<TRUViNFSeProviderPublicSoft203>);
  r.Registrar("TRUViNFSeProviderSaatri201", P::Criar<TRUViNFSeProviderSaatri201>);
  r.Registrar("TRUViNFSeProviderSaatri203", P::Criar<TRUViNFSeProviderSaatri203>);
  r.Registrar("TRUViNFSeProviderSafeWeb200", P::Criar<TRUViNFSeProviderSafeWeb200>);
  r.Registrar("TRUViNFSeProviderSH3200", P::Criar<TRUViNFSeProviderSH3200>);
  r.Registrar("TRUViNFSeProviderSiam200", P::Criar<TRUViNFSeProviderSiam200>);
  r.Registrar("TRUViNFSeProviderSiapNet200", P::Criar<TRUViNFSeProviderSiapNet200>);
  r.Registrar("TRUViNFSeProviderSiapSistemas203", P::Criar<TRUViNFSeProviderSiapSistemas203>);
  r.Registrar("TRUViNFSeProviderSigep200", P::Criar<TRUViNFSeProviderSigep200>);
  r.Registrar("TRUViNFSeProviderSintese204", P::Criar<TRUViNFSeProviderSintese204>);
  r.Registrar("TRUViNFSeProviderTecnos201", P::Criar<TRUViNFSeProviderTecnos201>);
  r.Registrar("TRUViNFSeProviderSpeedGov", P::Criar<TRUViNFSeProviderSpeedGov>);
  r.Registrar("TRUViNFSeProviderSpeedGovAPIPropria",
              P::Criar<TRUViNFSeProviderSpeedGovAPIPropria>);
  r.Registrar("TRUViNFSeProviderTinus", P::Criar<TRUViNFSeProviderTinus>);
  r.Registrar("TRUViNFSeProviderTinus102", P::Criar<TRUViNFSeProviderTinus102>);
  r.Registrar("TRUViNFSeProviderTinus203", P::Criar<TRUViNFSeProviderTinus203>);
  r.Registrar("TRUViNFSeProviderTiplan", P::Criar<TRUViNFSeProviderTiplan>);
  r.Registrar("TRUViNFSeProviderTiplan203", P::Criar<TRUViNFSeProviderTiplan203>);
  r.Registrar("TRUViNFSeProviderTiplanAPIPropria", P::Criar<TRUViNFSeProviderTiplanAPIPropria>);
}

}  // namespace

void TRegistroProvedores::Registrar(const std::string& nomeClasse, TFabricaProvedor fabrica) {
  fabricas_[nomeClasse] = std::move(fabrica);
}

const TFabricaProvedor* TRegistroProvedores::Fabrica(const std::string& nomeClasse) const {
  const auto it = fabricas_.find(nomeClasse);
  return it == fabricas_.end() ? nullptr : &it->second;
}

const TRegistroProvedores& RegistroProvedoresNativos() {
  static const TRegistroProvedores registro = [] {
    TRegistroProvedores r;
    RegistrarProvedoresNativos(r);
    return r;
  }();
  return registro;
}

std::string TRUViNFSeXProviderManager::NomeClasse(TnfseProvedor provedor, TVersaoNFSe versao,
                                                  bool apiPropria) {
  const auto i = static_cast<std::size_t>(provedor);
  if (i >= std::size(kSelecao)) return "";
  const TLinhaSelecao& linha = kSelecao[i];
  const std::string_view escolha =
      apiPropria && linha.comAPIPropria != kIgual ? linha.comAPIPropria : linha.semAPIPropria;
  const std::string_view sufixo = Sufixo(escolha, versao);
  return sufixo.empty() ? std::string() : "TRUViNFSeProvider" + std::string(sufixo);
}

std::unique_ptr<IRUViNFSeXProvider> TRUViNFSeXProviderManager::GetProvider(
    TRUViNFSeX& componente) {
  const TGeralConfNFSe& geral = componente.Configuracoes().Geral();
  const std::string classe =
      NomeClasse(geral.Provedor(), geral.Versao(), geral.APIPropria());
  if (classe.empty()) return nullptr;
  const TFabricaProvedor* fabrica = componente.Provedores().Fabrica(classe);
  if (fabrica == nullptr || !*fabrica)
    throw ERUViNFSeException("Provedor " + classe + " não disponível nesta versão do sistema");
  return (*fabrica)(componente);
}

}  // namespace nfse
