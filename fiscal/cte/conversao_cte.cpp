#include "fiscal/cte/conversao_cte.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "platform/rtl/exceptions.h"

namespace cte {

namespace {

using dfe::RODAdUzodOrurov;

// One code per member, in ordinal order; the array's size is checked against the last member.
#define QV_CODIGOS(nome, ultimo, ...)                \
  constexpr std::string_view nome[] = {__VA_ARGS__}; \
  static_assert(std::size(nome) == static_cast<std::size_t>(ultimo) + 1)

template <class E, std::size_t N>
std::string Codigo(const std::string_view (&codigos)[N], E v) {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? std::string(codigos[i]) : std::string();
}

// The first member whose code equals s ignoring case (the core's comparison), ok true; none:
// the first member, ok false.
template <class E, std::size_t N>
E Membro(bool& ok, const std::string& s, const std::string_view (&codigos)[N]) {
  const int i = dfe::IndiceValorEnumerado(s, std::span<const std::string_view>(codigos));
  ok = i >= 0;
  return static_cast<E>(ok ? i : 0);
}

[[noreturn]] void ValorInvalido(std::string_view tipo, const std::string& s) {
  throw rtl::Exception("Valor string inválido para " + std::string(tipo) + ": " + s);
}

template <class E, std::size_t N>
E MembroExato(const std::string_view (&codigos)[N], std::string_view tipo, const std::string& s) {
  for (std::size_t i = 0; i < N; ++i)
    if (codigos[i] == s) return static_cast<E>(i);
  ValorInvalido(tipo, s);
}

// ---- Versions, models, services and schemas ------------------------------------------------

QV_CODIGOS(kVersaoCTe, ve400, "2.00", "3.00", "4.00");
QV_CODIGOS(kModeloCTeCodigo, moCTeSimp, "57", "64", "67", "57");
// The codes that read back: moCTeSimp has none.
QV_CODIGOS(kModeloCTeLido, moCTeOS, "57", "64", "67");

QV_CODIGOS(kServico, LayCTeRecepcaoSimp, "CTeRecepcao", "CTeRetRecepcao", "CTeCancelamento",
           "CTeInutilizacao", "CTeConsultaProtocolo", "CTeStatusServico", "CTeConsultaCadastro",
           "RecepcaoEvento", "RecepcaoEventoAN", "CTeDistribuicaoDFe", "CTeRecepcaoOS",
           "CTeRecepcaoSinc", "CTeRecepcaoGTVe", "", "", "CTeRecepcaoSimp");

constexpr TSchemaCTe kSchemaDoLayout[] = {
    schCTe, schconsReciCTe, schcancCTe, schInutCTe, schconsSitCTe, schconsStatServCTe,
    schconsCad, schEventoCTe, schEventoCTe, schdistDFeInt, schCTeOS, schCTe, schGTVe,
    schErro, schErro, schCTeSimp};
static_assert(std::size(kSchemaDoLayout) == static_cast<std::size_t>(LayCTeRecepcaoSimp) + 1);

QV_CODIGOS(kSchemaNome, schevCancVincPgto, "schErro", "schCTe", "schCTeOS", "schGTVe",
           "schcancCTe", "schInutCTe", "schEventoCTe", "schCTeSimp", "schconsReciCTe",
           "schconsSitCTe", "schconsStatServCTe", "schconsCad", "schcteModalAereo",
           "schcteModalAquaviario", "schcteModalDutoviario", "schcteModalFerroviario",
           "schcteModalRodoviario", "schcteMultiModal", "schevEPECCTe", "schevCancCTe",
           "schevRegMultimodal", "schevCCeCTe", "schdistDFeInt", "schcteModalRodoviarioOS",
           "schevPrestDesacordo", "schevGTV", "schevCECTe", "schevCancCECTe",
           "schevCancPrestDesacordo", "schevIECTe", "schevCancIECTe", "schevVincPgto",
           "schevCancVincPgto");

// ---- Document codes --------------------------------------------------------------------------

QV_CODIGOS(kForPag, fpOutros, "0", "1", "2");
QV_CODIGOS(kForPagDescricao, fpOutros, "PAGO", "A PAGAR", "OUTROS");
QV_CODIGOS(kTpCTe, tcSubstCTeSimpl, "0", "1", "2", "3", "4", "5", "6");
QV_CODIGOS(kTpCTeDescricao, tcSubstCTeSimpl, "NORMAL", "COMPLEMENTO", "ANULAÇÃO", "SUBSTITUTO",
           "GTVe", "CTe Simplificado", "CTe Simplificado Substituto");
QV_CODIGOS(kTpServico, tsGTV, "0", "1", "2", "3", "4", "6", "7", "8", "9");
QV_CODIGOS(kTpServicoDescricao, tsGTV, "NORMAL", "SUBCONTRATAÇÃO", "REDESPACHO",
           "REDESP. INTERMEDIÁRIO", "VINC. A MULTIMODAL", "TRANSP. PESSOAS", "TRANSP. VALORES",
           "EXCESSO BAGAGEM", "GTV");
QV_CODIGOS(kTpRetira, rtNao, "0", "1");
QV_CODIGOS(kTpTomador, tmOutros, "0", "1", "2", "3", "4");
QV_CODIGOS(kTomadorDescricao, tmOutros, "REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO",
           "OUTROS");
QV_CODIGOS(kTpLotacao, ltSim, "0", "1");
QV_CODIGOS(kTpDirecao, drOeste, "N", "L", "S", "O");
QV_CODIGOS(kTpTrafego, ttRodoviario, "0", "1", "2", "3");
QV_CODIGOS(kTpDataPeriodo, tdNaoInformado, "0", "1", "2", "3", "4", "-1");
QV_CODIGOS(kTpHorarioIntervalo, thNaoInformado, "0", "1", "2", "3", "4", "-1");
QV_CODIGOS(kTpDocumento, tdOutros, "00", "10", "59", "65", "99");
QV_CODIGOS(kTpDocumentoAnterior, daOutros, "00", "01", "02", "03", "04", "05", "06", "07", "08",
           "09", "10", "11", "12", "13", "99");
QV_CODIGOS(kTpPropriedade, tpTerceiro, "P", "T");
QV_CODIGOS(kTpTrafegoMutuo, tmDestino, "1", "2");
QV_CODIGOS(kIndNegociavel, inNegociavel, "0", "1");
QV_CODIGOS(kTpVeiculo, tvReboque, "0", "1");
QV_CODIGOS(kRspSeg, rsTomadorServico, "0", "1", "2", "3", "4", "5");
QV_CODIGOS(kRspSegDescricao, rsTomadorServico, "REMETENTE", "EXPEDIDOR", "RECEBEDOR",
           "DESTINATARIO", "EMITENTE", "TOMADOR SERVICO");
QV_CODIGOS(kEspecie, teOutros, "1", "2", "3", "4");
QV_CODIGOS(kInfManu, imOUTRO, "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
           "12", "13", "14", "15", "99");
// The one-digit codes older files carry for the first nine members.
QV_CODIGOS(kInfManuAntigo, imAAGA, "1", "2", "3", "4", "5", "6", "7", "8", "9");
QV_CODIGOS(kUniMed, umUnidades, "1", "2", "3", "4", "5");
QV_CODIGOS(kTpFretamento, tpContinuo, "", "1", "2");
QV_CODIGOS(kTpComp, tcOutros, "1", "2", "3", "4", "5", "6");
QV_CODIGOS(kTpNumerario, tnEstrangeiro, "1", "2");
QV_CODIGOS(kCRT, crtSimplesNacionalMEI, "", "1", "2", "3", "4");
QV_CODIGOS(kTpMotivo, tmOutro, "1", "2", "3", "4");
QV_CODIGOS(kTpMotivoDescricao, tmOutro, "Não Encontrado", "Recusa", "Inexistente", "Outro");
QV_CODIGOS(kTpPrest, tpParcial, "1", "2");
QV_CODIGOS(kModeloNF, moNFProdutor, "01", "04");
QV_CODIGOS(kClassDuto, tcdOleoduto, "", "1", "2", "3");
QV_CODIGOS(kTpContratacao, tcCapacidadeSaida, "", "1", "2", "3");

// ---- Events --------------------------------------------------------------------------------

// teNaoMapeado heads the list, so an unlisted code gives it with ok false.
constexpr std::string_view kEventoCodigo[] = {
    "-99999", "110110", "110111", "110113", "110160", "110170", "110180", "110181", "610110",
    "310610", "310611", "610111", "110190", "110191", "510630", "110300", "110301"};
constexpr RODAdUzodOrurov kEventoTipo[] = {
    dfe::teNaoMapeado, dfe::teCCe, dfe::teCancelamento, dfe::teEPEC, dfe::teMultiModal,
    dfe::teGTV, dfe::teComprEntrega, dfe::teCancComprEntrega, dfe::tePrestDesacordo,
    dfe::teMDFeAutorizado2, dfe::teMDFeCancelado2, dfe::teCancPrestDesacordo,
    dfe::teInsucessoEntregaCTe, dfe::teCancInsucessoEntregaCTe, dfe::teRegistroPassagemMDFe,
    dfe::teVinculoPgto, dfe::teCancVinculoPgto};
static_assert(std::size(kEventoCodigo) == std::size(kEventoTipo));

#undef QV_CODIGOS

}  // namespace

// ---- Versions, models, services and schemas ------------------------------------------------

std::string VersaoCTeToStr(TVersaoCTe v) { return Codigo(kVersaoCTe, v); }
TVersaoCTe StrToVersaoCTe(bool& ok, const std::string& s) {
  return Membro<TVersaoCTe>(ok, s, kVersaoCTe);
}

double VersaoCTeToDbl(TVersaoCTe v) {
  switch (v) {
    case ve200: return 2;
    case ve300: return 3;
    case ve400: return 4;
  }
  return 0;
}

TVersaoCTe DblToVersaoCTe(bool& ok, double d) {
  ok = true;
  if (d == 2) return ve200;
  if (d == 3) return ve300;
  if (d == 4) return ve400;
  ok = false;
  return ve200;
}

std::string ModeloCTeToCodigo(TModeloCTe v) { return Codigo(kModeloCTeCodigo, v); }
TModeloCTe StrToModeloCTe(bool& ok, const std::string& s) {
  return Membro<TModeloCTe>(ok, s, kModeloCTeLido);
}

std::string ModeloCTeToStr(TModeloCTe v) {
  switch (v) {
    case moGTVe: return "GTVe";
    case moCTeOS: return "CTeOS";
    case moCTeSimp: return "CTeSimp";
    default: return "CTe";
  }
}

std::string LayOutCTeToServico(TLayOutCTe v) { return Codigo(kServico, v); }

TLayOutCTe ServicoToLayOutCTe(bool& ok, const std::string& s) {
  // The two layouts without a service name are no answer to an empty text.
  if (s.empty()) {
    ok = false;
    return LayCTeRecepcao;
  }
  return Membro<TLayOutCTe>(ok, s, kServico);
}

TSchemaCTe LayOutCTeToSchema(TLayOutCTe v) {
  const auto i = static_cast<std::size_t>(v);
  return i < std::size(kSchemaDoLayout) ? kSchemaDoLayout[i] : schErro;
}

std::string SchemaCTeToStr(TSchemaCTe v) {
  const std::string nome = Codigo(kSchemaNome, v);
  return nome.size() > 3 ? nome.substr(3) : std::string();
}

std::string VersaoModalToStr(TVersaoCTe versao, dfe::TModal modal) {
  if (static_cast<unsigned>(modal) > static_cast<unsigned>(dfe::mdMultimodal)) return "";
  switch (versao) {
    case ve300: return "3.00";
    case ve400: return "4.00";
    default: return "2.00";
  }
}

// ---- Document codes --------------------------------------------------------------------------

std::string ForPagToStr(TpcteFormaPagamento v) { return Codigo(kForPag, v); }
TpcteFormaPagamento StrToForPag(bool& ok, const std::string& s) {
  return Membro<TpcteFormaPagamento>(ok, s, kForPag);
}
std::string ForPagToDescricao(TpcteFormaPagamento v) { return Codigo(kForPagDescricao, v); }

std::string TpCTeToStr(TpcteTipoCTe v) { return Codigo(kTpCTe, v); }
TpcteTipoCTe StrToTpCTe(bool& ok, const std::string& s) {
  return Membro<TpcteTipoCTe>(ok, s, kTpCTe);
}
std::string TipoCTeToDescricao(TpcteTipoCTe v) { return Codigo(kTpCTeDescricao, v); }

std::string TpServicoToStr(TpcteTipoServico v) { return Codigo(kTpServico, v); }
TpcteTipoServico StrToTpServico(bool& ok, const std::string& s) {
  return Membro<TpcteTipoServico>(ok, s, kTpServico);
}
std::string TipoServicoToDescricao(TpcteTipoServico v) { return Codigo(kTpServicoDescricao, v); }

std::string TpRetiraToStr(TpcteRetira v) { return Codigo(kTpRetira, v); }
TpcteRetira StrToTpRetira(bool& ok, const std::string& s) {
  return Membro<TpcteRetira>(ok, s, kTpRetira);
}

std::string TpTomadorToStr(TpcteTomador v) { return Codigo(kTpTomador, v); }
TpcteTomador StrToTpTomador(bool& ok, const std::string& s) {
  return Membro<TpcteTomador>(ok, s, kTpTomador);
}
std::string TomadorToDescricao(TpcteTomador v) { return Codigo(kTomadorDescricao, v); }

std::string TpLotacaoToStr(TpcteLotacao v) { return Codigo(kTpLotacao, v); }
TpcteLotacao StrToTpLotacao(bool& ok, const std::string& s) {
  return Membro<TpcteLotacao>(ok, s, kTpLotacao);
}

std::string TpDirecaoToStr(TpcteDirecao v) { return Codigo(kTpDirecao, v); }
TpcteDirecao StrToTpDirecao(bool& ok, const std::string& s) {
  return Membro<TpcteDirecao>(ok, s, kTpDirecao);
}

std::string TpTrafegoToStr(TpcteTipoTrafego v) { return Codigo(kTpTrafego, v); }
TpcteTipoTrafego StrToTpTrafego(bool& ok, const std::string& s) {
  return Membro<TpcteTipoTrafego>(ok, s, kTpTrafego);
}

std::string TpDataPeriodoToStr(TpcteTipoDataPeriodo v) { return Codigo(kTpDataPeriodo, v); }
TpcteTipoDataPeriodo StrToTpDataPeriodo(bool& ok, const std::string& s) {
  return Membro<TpcteTipoDataPeriodo>(ok, s, kTpDataPeriodo);
}

std::string TpHorarioIntervaloToStr(TpcteTipoHorarioIntervalo v) {
  return Codigo(kTpHorarioIntervalo, v);
}
TpcteTipoHorarioIntervalo StrToTpHorarioIntervalo(bool& ok, const std::string& s) {
  return Membro<TpcteTipoHorarioIntervalo>(ok, s, kTpHorarioIntervalo);
}

std::string TpDocumentoToStr(TpcteTipoDocumento v) { return Codigo(kTpDocumento, v); }
TpcteTipoDocumento StrToTpDocumento(bool& ok, const std::string& s) {
  return Membro<TpcteTipoDocumento>(ok, s, kTpDocumento);
}

std::string TpDocumentoAnteriorToStr(TpcteTipoDocumentoAnterior v) {
  return Codigo(kTpDocumentoAnterior, v);
}
TpcteTipoDocumentoAnterior StrToTpDocumentoAnterior(bool& ok, const std::string& s) {
  return Membro<TpcteTipoDocumentoAnterior>(ok, s, kTpDocumentoAnterior);
}

std::string TpPropriedadeToStr(TpcteTipoPropriedade v) { return Codigo(kTpPropriedade, v); }
TpcteTipoPropriedade StrToTpPropriedade(bool& ok, const std::string& s) {
  return Membro<TpcteTipoPropriedade>(ok, s, kTpPropriedade);
}

std::string TpTrafegoMutuoToStr(TpcteTrafegoMutuo v) { return Codigo(kTpTrafegoMutuo, v); }
TpcteTrafegoMutuo StrToTpTrafegoMutuo(bool& ok, const std::string& s) {
  return Membro<TpcteTrafegoMutuo>(ok, s, kTpTrafegoMutuo);
}

std::string IndNegociavelToStr(TpcnindNegociavel v) { return Codigo(kIndNegociavel, v); }
TpcnindNegociavel StrToIndNegociavel(bool& ok, const std::string& s) {
  return Membro<TpcnindNegociavel>(ok, s, kIndNegociavel);
}

std::string TpVeiculoToStr(TpcteTipoVeiculo v) { return Codigo(kTpVeiculo, v); }
TpcteTipoVeiculo StrToTpVeiculo(bool& ok, const std::string& s) {
  return Membro<TpcteTipoVeiculo>(ok, s, kTpVeiculo);
}

std::string RspSegToStr(TpcteRspSeg v) { return Codigo(kRspSeg, v); }
TpcteRspSeg StrToRspSeg(bool& ok, const std::string& s) {
  return Membro<TpcteRspSeg>(ok, s, kRspSeg);
}
std::string RspSegToDescricao(TpcteRspSeg v) { return Codigo(kRspSegDescricao, v); }

std::string EspecieToStr(TEspecie v) { return Codigo(kEspecie, v); }
TEspecie StrToEspecie(bool& ok, const std::string& s) { return Membro<TEspecie>(ok, s, kEspecie); }

std::string InfManuToStr(TpInfManu v) { return Codigo(kInfManu, v); }
TpInfManu StrToInfManu(bool& ok, const std::string& s) {
  const TpInfManu v = Membro<TpInfManu>(ok, s, kInfManu);
  if (ok) return v;
  return Membro<TpInfManu>(ok, s, kInfManuAntigo);
}

std::string UniMedToStr(TpUniMed v) { return Codigo(kUniMed, v); }
TpUniMed StrToUniMed(bool& ok, const std::string& s) { return Membro<TpUniMed>(ok, s, kUniMed); }

std::string TpFretamentoToStr(TtpFretamento v) { return Codigo(kTpFretamento, v); }
TtpFretamento StrToTpFretamento(bool& ok, const std::string& s) {
  return Membro<TtpFretamento>(ok, s, kTpFretamento);
}

std::string TpCompToStr(TtpComp v) { return Codigo(kTpComp, v); }
TtpComp StrToTpComp(bool& ok, const std::string& s) { return Membro<TtpComp>(ok, s, kTpComp); }

std::string TpNumerarioToStr(TtpNumerario v) { return Codigo(kTpNumerario, v); }
TtpNumerario StrToTpNumerario(bool& ok, const std::string& s) {
  return Membro<TtpNumerario>(ok, s, kTpNumerario);
}

std::string CRTCTeToStr(TCRT v) { return Codigo(kCRT, v); }
TCRT StrToCRTCTe(bool& ok, const std::string& s) { return Membro<TCRT>(ok, s, kCRT); }

std::string TpMotivoCTeToStr(TtpMotivo v) { return Codigo(kTpMotivo, v); }
TtpMotivo StrToTpMotivoCTe(bool& ok, const std::string& s) {
  return Membro<TtpMotivo>(ok, s, kTpMotivo);
}
std::string TpMotivoCTeToDescricao(TtpMotivo v) { return Codigo(kTpMotivoDescricao, v); }

std::string TpPrestToStr(TtpPrest v) { return Codigo(kTpPrest, v); }
TtpPrest StrToTpPrest(bool& ok, const std::string& s) { return Membro<TtpPrest>(ok, s, kTpPrest); }

std::string ModeloNFToStr(TpcteModeloNF v) { return Codigo(kModeloNF, v); }
TpcteModeloNF StrToModeloNF(const std::string& s) {
  return MembroExato<TpcteModeloNF>(kModeloNF, "TpcteModeloNF", s);
}

std::string ClassDutoToStr(TclassDuto v) { return Codigo(kClassDuto, v); }
TclassDuto StrToClassDuto(bool& /*ok*/, const std::string& s) {
  return MembroExato<TclassDuto>(kClassDuto, "TclassDuto", s);
}

std::string TpContratacaoToStr(TtpContratacao v) { return Codigo(kTpContratacao, v); }
TtpContratacao StrToTpContratacao(bool& /*ok*/, const std::string& s) {
  return MembroExato<TtpContratacao>(kTpContratacao, "TtpContratacao", s);
}

// ---- Events --------------------------------------------------------------------------------

dfe::RODAdUzodOrurov StrToTpEventoCTe(bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kEventoCodigo, kEventoTipo);
}

void RegistrarConversoesCTe() { dfe::RegistrarStrToTpEventoDFe(StrToTpEventoCTe, "CTe"); }

}  // namespace cte
