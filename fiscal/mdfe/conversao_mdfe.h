// The coded fields of the MDF-e (model 58): each enumeration of the manifest's own with its
// wire code (the text of the XML and the INI) and, for respSeg, the text printed on the
// DAMDFE; the layout versions, the web-service layouts with their service and schema names,
// and the MDF-e event codes. Enumerations shared with the other documents (environment,
// emission type, units, vehicle types...) are the core's, in fiscal/core/dfe_conversao.h.
//
// Every pair is lenient: XToStr(v) gives the member's code ("" for a value outside the
// enumeration, the last listed position winning); StrToX(ok, s) compares s with every code
// ignoring case and without trimming and gives the first member whose code equals it with ok
// true, or the enumeration's first member with ok false. An empty text matches an empty code.
// Nothing here raises. Ordinals are stored: members are only ever appended.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace mdfe {

enum TStatusRUViMDFe : std::uint8_t {
  stMDFeIdle, stMDFeStatusServico, stMDFeRecepcao, stMDFeRetRecepcao, stMDFeConsulta,
  stMDFeRecibo, stMDFeEmail, stMDFeEvento, stMDFeDistDFeInt, stMDFeEnvioWebService
};

enum TVersaoMDFe : std::uint8_t { ve100, ve300 };

enum TSchemaMDFe : std::uint8_t {
  schErro, schMDFe, schEventoMDFe, schconsReciMDFe, schconsSitMDFe, schconsStatServMDFe,
  schmdfeModalAereo, schmdfeModalAquaviario, schmdfeModalFerroviario, schmdfeModalRodoviario,
  schevCancMDFe, schevEncMDFe, schevIncCondutorMDFe, schdistDFeInt, schconsMDFeNaoEnc,
  schevInclusaoDFeMDFe, schevPagtoOperMDFe, schevConfirmaServMDFe, schevAlteracaoPagtoServMDFe
};

enum TLayOutMDFe : std::uint8_t {
  LayMDFeRecepcao, LayMDFeRetRecepcao, LayMDFeConsulta, LayMDFeStatusServico, LayMDFeEvento,
  LayMDFeConsNaoEnc, LayMDFeDistDFeInt, LayMDFeRecepcaoSinc, LayMDFeURLQRCode,
  LayURLConsultaMDFe
};

enum TTpEmitenteMDFe : std::uint8_t { teTransportadora, teTranspCargaPropria, teTranspCTeGlobalizado };
enum TModalMDFe : std::uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum TTransportadorMDFe : std::uint8_t { ttNenhum, ttETC, ttTAC, ttCTC };
enum TRspSegMDFe : std::uint8_t { rsEmitente, rsTomadorServico };
enum TCarga : std::uint8_t {
  tcGranelSolido, tcGranelLiquido, tcFrigorificada, tcConteinerizada, tcCargaGeral,
  tcNeogranel, tcPerigosaGranelSolido, tcPerigosaGranelLiquido, tcPerigosaCargaFrigorificada,
  tcPerigosaConteinerizada, tcPerigosaCargaGeral, tcGranelPressurizada
};
enum TIndPag : std::uint8_t { ipVista, ipPrazo };
enum TComp : std::uint8_t { tcValePedagio, tcImpostos, tcDespesas, tcFrete, tcOutros };
enum TtpValePed : std::uint8_t { tvpNenhum, tvpTAG, tvpCupom, tvpCartao, tvpLeituraPlaca };
enum TcategCombVeic : std::uint8_t {
  tcNenhum, tcVeicCom2Eixos, tcVeicCom3Eixos, tcVeicCom4Eixos, tcVeicCom5Eixos,
  tcVeicCom6Eixos, tcVeicCom7Eixos, tcVeicCom8Eixos, tcVeicCom9Eixos, tcVeicCom10Eixos,
  tcVeicComAcima10Eixos
};
enum TtpAntecip : std::uint8_t {
  taNenhum, taNaoPermiteAntecipar, taPermiteAntecipar, taPermiteAnteciparComConfirmacao
};

std::string TpEmitenteMDFeToStr(TTpEmitenteMDFe v);
TTpEmitenteMDFe StrToTpEmitenteMDFe(bool& ok, const std::string& s);
std::string ModalMDFeToStr(TModalMDFe v);
TModalMDFe StrToModalMDFe(bool& ok, const std::string& s);
std::string TransportadorMDFeToStr(TTransportadorMDFe v);
TTransportadorMDFe StrToTransportadorMDFe(bool& ok, const std::string& s);
// "1"/"2"; the description "EMITENTE"/"TOMADOR SERVICO" is what the DAMDFE prints.
std::string RspSegMDFeToStr(TRspSegMDFe v);
std::string RspSegMDFeToDescricao(TRspSegMDFe v);
TRspSegMDFe StrToRspSegMDFe(bool& ok, const std::string& s);
std::string CargaToStr(TCarga v);
TCarga StrToCarga(bool& ok, const std::string& s);
std::string IndPagToStr(TIndPag v);
TIndPag StrToIndPag(bool& ok, const std::string& s);
std::string CompToStr(TComp v);
TComp StrToComp(bool& ok, const std::string& s);
// The manifest's form of the core's indicator: tiSim "1", tiNao "" (so an absent flag reads
// back as tiNao).
std::string IndicadorMDFeToStr(dfe::TIndicador v);
dfe::TIndicador StrToIndicadorMDFe(bool& ok, const std::string& s);
std::string tpValePedToStr(TtpValePed v);
TtpValePed StrTotpValePed(bool& ok, const std::string& s);
std::string categCombVeicToStr(TcategCombVeic v);
TcategCombVeic StrTocategCombVeic(bool& ok, const std::string& s);
std::string tpAntecipToStr(TtpAntecip v);
TtpAntecip StrTotpAntecip(bool& ok, const std::string& s);

// The service name under which the layout's endpoint stands in the services INI ("" for the
// two URL layouts), and back.
std::string LayOutMDFeToServico(TLayOutMDFe v);
TLayOutMDFe ServicoToLayOutMDFe(bool& ok, const std::string& s);
// The schema that validates the layout's request; schErro for the URLs.
TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe v);
// The member's identifier without its "sch" ("MDFe", "mdfeModalAereo"); "" outside the list.
std::string SchemaMDFeToStr(TSchemaMDFe v);

// "1.00" / "3.00"; 1 / 3 (0 outside the enumeration); exactly 1 or 3 back (else ve100, ok
// false).
std::string VersaoMDFeToStr(TVersaoMDFe v);
double VersaoMDFeToDbl(TVersaoMDFe v);
TVersaoMDFe DblToVersaoMDFe(bool& ok, double d);
// The versaoModal attribute: the layout's version text for each of the four modals; "" for
// any value outside the enumerations.
std::string VersaoModalMDFeToStr(TVersaoMDFe versao, TModalMDFe modal);

// The MDF-e event codes ("110111" cancellation ... "110118"); an unlisted code gives
// teNaoMapeado with ok false.
dfe::RODAdUzodOrurov StrToTpEventoMDFe(bool& ok, const std::string& s);

// Registers StrToTpEventoMDFe with the core under the model name "MDFe" (a second call is
// ignored by the core). Called once by the component's constructor.
void RegistrarConversoesMDFe();

}  // namespace mdfe
