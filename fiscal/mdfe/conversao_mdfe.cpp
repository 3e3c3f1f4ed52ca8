#include "fiscal/mdfe/conversao_mdfe.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

namespace mdfe {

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

template <class E, std::size_t N>
E Membro(bool& ok, const std::string& s, const std::string_view (&codigos)[N]) {
  const int i = dfe::IndiceValorEnumerado(s, std::span<const std::string_view>(codigos));
  ok = i >= 0;
  return static_cast<E>(ok ? i : 0);
}

QV_CODIGOS(kTpEmitente, teTranspCTeGlobalizado, "1", "2", "3");
QV_CODIGOS(kModal, moFerroviario, "1", "2", "3", "4");
QV_CODIGOS(kTransportador, ttCTC, "0", "1", "2", "3");
QV_CODIGOS(kRspSeg, rsTomadorServico, "1", "2");
QV_CODIGOS(kRspSegDescricao, rsTomadorServico, "EMITENTE", "TOMADOR SERVICO");
QV_CODIGOS(kCarga, tcGranelPressurizada, "01", "02", "03", "04", "05", "06", "07", "08", "09",
           "10", "11", "12");
QV_CODIGOS(kIndPag, ipPrazo, "0", "1");
QV_CODIGOS(kComp, tcOutros, "01", "02", "03", "04", "99");
QV_CODIGOS(kIndicador, dfe::tiNao, "1", "");
QV_CODIGOS(kValePed, tvpLeituraPlaca, "", "01", "02", "03", "04");
// "01", "03", "05" and "09" name no category.
QV_CODIGOS(kCategComb, tcVeicComAcima10Eixos, "", "02", "04", "06", "07", "08", "10", "11",
           "12", "13", "14");
QV_CODIGOS(kAntecip, taPermiteAnteciparComConfirmacao, "", "0", "1", "2");
QV_CODIGOS(kServico, LayURLConsultaMDFe, "MDFeRecepcao", "MDFeRetRecepcao",
           "MDFeConsultaProtocolo", "MDFeStatusServico", "RecepcaoEvento", "MDFeConsNaoEnc",
           "MDFeDistDFeInt", "MDFeRecepcaoSinc", "", "");
QV_CODIGOS(kSchema, schevAlteracaoPagtoServMDFe, "Erro", "MDFe", "EventoMDFe", "consReciMDFe",
           "consSitMDFe", "consStatServMDFe", "mdfeModalAereo", "mdfeModalAquaviario",
           "mdfeModalFerroviario", "mdfeModalRodoviario", "evCancMDFe", "evEncMDFe",
           "evIncCondutorMDFe", "distDFeInt", "consMDFeNaoEnc", "evInclusaoDFeMDFe",
           "evPagtoOperMDFe", "evConfirmaServMDFe", "evAlteracaoPagtoServMDFe");
QV_CODIGOS(kVersao, ve300, "1.00", "3.00");

constexpr TSchemaMDFe kSchemaDoLayout[] = {
    schMDFe,        schconsReciMDFe,   schconsSitMDFe, schconsStatServMDFe, schEventoMDFe,
    schconsMDFeNaoEnc, schdistDFeInt, schMDFe,        schErro,             schErro};
static_assert(std::size(kSchemaDoLayout) == static_cast<std::size_t>(LayURLConsultaMDFe) + 1);

constexpr std::string_view kEventoCodigo[] = {"-99999", "110111", "110112", "110114", "110115",
                                              "110116", "310112", "510620", "110117", "110118"};
constexpr RODAdUzodOrurov kEventoMembro[] = {
    dfe::teNaoMapeado,        dfe::teCancelamento,      dfe::teEncerramento,
    dfe::teInclusaoCondutor,  dfe::teInclusaoDFe,       dfe::tePagamentoOperacao,
    dfe::teEncerramentoFisco, dfe::teRegistroPassagemBRId, dfe::teConfirmaServMDFe,
    dfe::teAlteracaoPagtoServMDFe};

}  // namespace

std::string TpEmitenteMDFeToStr(TTpEmitenteMDFe v) { return Codigo(kTpEmitente, v); }
TTpEmitenteMDFe StrToTpEmitenteMDFe(bool& ok, const std::string& s) {
  return Membro<TTpEmitenteMDFe>(ok, s, kTpEmitente);
}
std::string ModalMDFeToStr(TModalMDFe v) { return Codigo(kModal, v); }
TModalMDFe StrToModalMDFe(bool& ok, const std::string& s) { return Membro<TModalMDFe>(ok, s, kModal); }
std::string TransportadorMDFeToStr(TTransportadorMDFe v) { return Codigo(kTransportador, v); }
TTransportadorMDFe StrToTransportadorMDFe(bool& ok, const std::string& s) {
  return Membro<TTransportadorMDFe>(ok, s, kTransportador);
}
std::string RspSegMDFeToStr(TRspSegMDFe v) { return Codigo(kRspSeg, v); }
std::string RspSegMDFeToDescricao(TRspSegMDFe v) { return Codigo(kRspSegDescricao, v); }
TRspSegMDFe StrToRspSegMDFe(bool& ok, const std::string& s) {
  return Membro<TRspSegMDFe>(ok, s, kRspSeg);
}
std::string CargaToStr(TCarga v) { return Codigo(kCarga, v); }
TCarga StrToCarga(bool& ok, const std::string& s) { return Membro<TCarga>(ok, s, kCarga); }
std::string IndPagToStr(TIndPag v) { return Codigo(kIndPag, v); }
TIndPag StrToIndPag(bool& ok, const std::string& s) { return Membro<TIndPag>(ok, s, kIndPag); }
std::string CompToStr(TComp v) { return Codigo(kComp, v); }
TComp StrToComp(bool& ok, const std::string& s) { return Membro<TComp>(ok, s, kComp); }
std::string IndicadorMDFeToStr(dfe::TIndicador v) { return Codigo(kIndicador, v); }
dfe::TIndicador StrToIndicadorMDFe(bool& ok, const std::string& s) {
  return Membro<dfe::TIndicador>(ok, s, kIndicador);
}
std::string tpValePedToStr(TtpValePed v) { return Codigo(kValePed, v); }
TtpValePed StrTotpValePed(bool& ok, const std::string& s) {
  return Membro<TtpValePed>(ok, s, kValePed);
}
std::string categCombVeicToStr(TcategCombVeic v) { return Codigo(kCategComb, v); }
TcategCombVeic StrTocategCombVeic(bool& ok, const std::string& s) {
  return Membro<TcategCombVeic>(ok, s, kCategComb);
}
std::string tpAntecipToStr(TtpAntecip v) { return Codigo(kAntecip, v); }
TtpAntecip StrTotpAntecip(bool& ok, const std::string& s) {
  return Membro<TtpAntecip>(ok, s, kAntecip);
}

std::string LayOutMDFeToServico(TLayOutMDFe v) { return Codigo(kServico, v); }
TLayOutMDFe ServicoToLayOutMDFe(bool& ok, const std::string& s) {
  // The URL layouts have no service name: an empty text names none of them.
  if (s.empty()) {
    ok = false;
    return LayMDFeRecepcao;
  }
  return Membro<TLayOutMDFe>(ok, s, kServico);
}
TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe v) {
  const auto i = static_cast<std::size_t>(v);
  return i < std::size(kSchemaDoLayout) ? kSchemaDoLayout[i] : schErro;
}
std::string SchemaMDFeToStr(TSchemaMDFe v) { return Codigo(kSchema, v); }

std::string VersaoMDFeToStr(TVersaoMDFe v) { return Codigo(kVersao, v); }
double VersaoMDFeToDbl(TVersaoMDFe v) {
  switch (v) {
    case ve100: return 1;
    case ve300: return 3;
  }
  return 0;
}
TVersaoMDFe DblToVersaoMDFe(bool& ok, double d) {
  ok = d == 1 || d == 3;
  return d == 3 ? ve300 : ve100;
}
std::string VersaoModalMDFeToStr(TVersaoMDFe versao, TModalMDFe modal) {
  if (static_cast<std::size_t>(modal) > moFerroviario) return {};
  return VersaoMDFeToStr(versao);
}

RODAdUzodOrurov StrToTpEventoMDFe(bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kEventoCodigo, kEventoMembro);
}

void RegistrarConversoesMDFe() { dfe::RegistrarStrToTpEventoDFe(&StrToTpEventoMDFe, "MDFe"); }

}  // namespace mdfe
