#include "fiscal/core/dfe_conversao.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/rtl/exceptions.h"

namespace dfe {
namespace {

// Every member's text reads back to the same member: catches a table that is shorter than
// its enumeration, shifted, or holds one text twice.
template <class E>
void IdaEVolta(const char* nome, int ultimo, std::string (*toStr)(E),
               bool (*tryStr)(const std::string&, E&)) {
  SCOPED_TRACE(nome);
  for (int i = 0; i <= ultimo; ++i) {
    SCOPED_TRACE(i);
    const E membro = static_cast<E>(i);
    E lido = static_cast<E>(ultimo);
    ASSERT_TRUE(tryStr(toStr(membro), lido)) << toStr(membro);
    EXPECT_EQ(lido, membro);
  }
}

TEST(Conversao, CadaMembroVoltaDoSeuTexto) {
  IdaEVolta("TipoImpressao", tiSimplificadoTipo2, TipoImpressaoToStr, TryStrToTipoImpressao);
  IdaEVolta("TipoAmbiente", taHomologacao, TipoAmbienteToStr, TryStrToTipoAmbiente);
  IdaEVolta("TipoEmissao", teOffLine, TipoEmissaoToStr, TryStrToTipoEmissao);
  IdaEVolta("ProcessoEmissao", peProvedorAssinaturaAutorizacao, ProcessoEmissaoToStr,
            TryStrToProcessoEmissao);
  IdaEVolta("Modal", mdMultimodal, ModalToStr, TryStrToModal);
  IdaEVolta("Indicador", tiNao, IndicadorToStr, TryStrToIndicador);
  IdaEVolta("IndicadorEx", tieNao, IndicadorExToStr, TryStrToIndicadorEx);
  IdaEVolta("TipoNFe", tnSaida, TipoNFeToStr, TryStrToTipoNFe);
  IdaEVolta("OrigemMercadoria", oeVazio, OrigemMercadoriaToStr, TryStrToOrigemMercadoria);
  IdaEVolta("CSOSNIcms", csosn900, CSOSNIcmsToStr, TryStrToCSOSNIcms);
  IdaEVolta("CSTPis", pis99, CSTPisToStr, TryStrToCSTPis);
  IdaEVolta("CSTCofins", cof99, CSTCofinsToStr, TryStrToCSTCofins);
  IdaEVolta("TipoRodado", trOutros, TipoRodadoToStr, TryStrToTipoRodado);
  IdaEVolta("TipoCarroceria", tcSider, TipoCarroceriaToStr, TryStrToTipoCarroceria);
  IdaEVolta("TpIntegra", tiPagNaoIntegrado, TpIntegraToStr, TryStrToTpIntegra);
  IdaEVolta("UnidTransp", utOutros, UnidTranspToStr, TryStrToUnidTransp);
  IdaEVolta("UnidCarga", ucOutros, UnidCargaToStr, TryStrToUnidCarga);
  IdaEVolta("TpProp", tpOutros, TpPropToStr, TryStrToTpProp);
  IdaEVolta("UnidMed", uMMBTU, UnidMedToStr, TryStrToUnidMed);
  IdaEVolta("TipoNavegacao", tnCabotagem, TipoNavegacaoToStr, TryStrToTipoNavegacao);
  IdaEVolta("IndIEDest", inNaoContribuinte, IndIEDestToStr, TryStrToIndIEDest);
  IdaEVolta("RegTribISSQN", RTISSNenhum, RegTribISSQNToStr, TryStrToRegTribISSQN);
  IdaEVolta("IndIncentivo", iiNao, IndIncentivoToStr, TryStrToIndIncentivo);
  IdaEVolta("TpEnteGov", tcgComiteGestorIBS, TpEnteGovToStr, TryStrToTpEnteGov);
  IdaEVolta("TpOperGov", togRecebimentoPagFornecPosterior, TpOperGovToStr, TryStrToTpOperGov);
  IdaEVolta("CSTIBSCBS", cst830, CSTIBSCBSToStr, TryStrToCSTIBSCBS);
  IdaEVolta("CCredPres", cp13, CCredPresToStr, TryStrToCCredPres);
  IdaEVolta("IndAceitacao", iaAceite, IndAceitacaoToStr, TryStrToIndAceitacao);
  IdaEVolta("TpALCZFMCBS", tpALCZFMCBSOpInd, TpALCZFMCBSToStr, TryStrToTpALCZFMCBS);
  for (int i = 0; i <= tdDesenquadramentodoSN; ++i) {
    const auto v = static_cast<TtpNFDebito>(i);
    EXPECT_EQ(StrToTpNFDebito(TpNFDebitoToStr(v)), v) << i;
  }
  for (int i = 0; i <= tcpBensInformaticaOutros; ++i) {
    const auto v = static_cast<TTpCredPresIBSZFM>(i);
    EXPECT_EQ(StrToTpCredPresIBSZFM(TpCredPresIBSZFMToStr(v)), v) << i;
  }
}

TEST(Conversao, TextosDeMembrosIrregulares) {
  // Members whose wire text does not follow from their position.
  struct Caso {
    const char* membro;
    std::string texto, esperado;
  };
  const Caso casos[] = {
      {"tiSim", IndicadorToStr(tiSim), "1"},
      {"tiNao", IndicadorToStr(tiNao), "0"},
      {"tieNenhum", IndicadorExToStr(tieNenhum), ""},
      {"oeVazio", OrigemMercadoriaToStr(oeVazio), ""},
      {"oeReservadoParaUsoFuturo", OrigemMercadoriaToStr(oeReservadoParaUsoFuturo), "9"},
      {"teOffLine", TipoEmissaoToStr(teOffLine), "9"},
      {"mdMultimodal", ModalToStr(mdMultimodal), "06"},
      {"csosnVazio", CSOSNIcmsToStr(csosnVazio), ""},
      {"csosn900", CSOSNIcmsToStr(csosn900), "900"},
      {"pis09", CSTPisToStr(pis09), "09"},
      {"pis49", CSTPisToStr(pis49), "49"},
      {"pis75", CSTPisToStr(pis75), "75"},
      {"pis98", CSTPisToStr(pis98), "98"},
      {"cof60", CSTCofinsToStr(cof60), "60"},
      {"trNaoAplicavel", TipoRodadoToStr(trNaoAplicavel), "00"},
      {"tiNaoInformado", TpIntegraToStr(tiNaoInformado), ""},
      {"utRodoTracao", UnidTranspToStr(utRodoTracao), "1"},
      {"tpTACAgregado", TpPropToStr(tpTACAgregado), "0"},
      {"uMMBTU", UnidMedToStr(uMMBTU), "05"},
      {"inNaoContribuinte", IndIEDestToStr(inNaoContribuinte), "9"},
      {"RTISSMEEPP", RegTribISSQNToStr(RTISSMEEPP), "6"},
      {"RTISSNenhum", RegTribISSQNToStr(RTISSNenhum), "0"},
      {"iiNao", IndIncentivoToStr(iiNao), "2"},
      {"tdTransferenciaCreditoCooperativa", TpNFDebitoToStr(tdTransferenciaCreditoCooperativa),
       "01"},
      {"tcgComiteGestorIBS", TpEnteGovToStr(tcgComiteGestorIBS), "6"},
      {"cst011", CSTIBSCBSToStr(cst011), "011"},
      {"cst200", CSTIBSCBSToStr(cst200), "200"},
      {"cst830", CSTIBSCBSToStr(cst830), "830"},
      {"cp13", CCredPresToStr(cp13), "13"},
      {"tcpSemCredito", TpCredPresIBSZFMToStr(tcpSemCredito), "0"},
      {"tpALCZFMCBSnOpInd", TpALCZFMCBSToStr(tpALCZFMCBSnOpInd), "1"},
      {"fora da enumeração", TipoAmbienteToStr(static_cast<TRUViTipoAmbiente>(7)), ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.membro);
    EXPECT_EQ(c.texto, c.esperado);
  }
}

TEST(Conversao, CSTIcmsEscreveOCodigoBaseELeOSufixado) {
  struct Caso {
    TCSTIcms membro;
    const char *escrito, *lido;
  };
  const Caso casos[] = {
      {cstVazio, "", ""},           {cst00, "00", "00"},         {cst90, "90", "90"},
      {cstICMSOutraUF, "90", "91"}, {cstICMSSN, "SN", "SN"},     {cstPart10, "10", "10part"},
      {cstPart90, "90", "90part"},  {cstRep41, "41", "41rep"},   {cstRep60, "60", "60rep"},
      {cst02, "02", "02"},          {cst61, "61", "61"},         {cst01, "01", "01"},
      {cst74, "74", "74"},          {cstPart20, "20", "20part"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lido);
    EXPECT_EQ(CSTIcmsToStr(c.membro), c.escrito);
    EXPECT_EQ(StrToCSTIcms(c.lido), c.membro);
  }
  // The base code reads as the base member, never as its partilha or repasse form.
  EXPECT_EQ(StrToCSTIcms("10"), cst10);
  EXPECT_EQ(StrToCSTIcms("41"), cst41);
  EXPECT_EQ(StrToCSTIcms("20"), cst20);
  for (int i = 0; i <= cstPart20; ++i) {
    const auto v = static_cast<TCSTIcms>(i);
    TCSTIcms lido = cstVazio;
    EXPECT_TRUE(TryStrToCSTIcms(CSTIcmsToStr(v), lido)) << i;
  }
}

TEST(Conversao, TextoSemMembroLevanta) {
  struct Caso {
    std::function<void()> converter;
    const char* mensagem;
  };
  const Caso casos[] = {
      {[] { StrToTipoAmbiente("01"); }, "Valor string inválido para TRUViTipoAmbiente: 01"},
      {[] { StrToTipoEmissao(" 1"); }, "Valor string inválido para TRUViTipoEmissao:  1"},
      {[] { StrToIndicador(""); }, "Valor string inválido para TIndicador: "},
      {[] { StrToCSTIcms("10PART"); }, "Valor string inválido para TCSTIcms: 10PART"},
      {[] { StrToCSTIcms("x"); }, "Valor string inválido para TCSTIcms: x"},
      {[] { StrToCSTPis("00"); }, "Valor string inválido para TCSTPIS: 00"},
      {[] { StrToCSTCofins("00"); }, "Valor string inválido para TCSTCofins: 00"},
      {[] { StrToSituacaoDFe("5"); }, "Valor string inválido para TSituacaoDFe: 5"},
      {[] { StrToTpNFDebito("09"); }, "Valor string inválido para TtpNFDebito: 09"},
      {[] { StrToTpCredPresIBSZFM("5"); },
       "Valor string inválido para TTpCredPresIBSZFM: 5"},
      {[] { StrToCSTIBSCBS("00"); }, "Valor string inválido para TCSTIBSCBS: 00"},
      {[] { StrToModal("1"); }, "Valor string inválido para TModal: 1"},
      {[] { StrToIndIEDest("3"); }, "Valor string inválido para TindIEDest: 3"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    try {
      c.converter();
      ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message, c.mensagem);
    }
  }
}

TEST(Conversao, TextosAceitos) {
  EXPECT_EQ(StrToTipoAmbiente("1"), taProducao);
  EXPECT_EQ(StrToIndicadorEx(""), tieNenhum);
  EXPECT_EQ(StrToSituacaoDFe("4"), snEncerrado);
  EXPECT_EQ(StrToOrigemMercadoria(""), oeVazio);
  EXPECT_EQ(StrToRegTribISSQN("0"), RTISSNenhum);
  EXPECT_EQ(StrToTpNFDebito(""), tdNenhum);

  TRUViTipoAmbiente ambiente = taHomologacao;
  EXPECT_FALSE(TryStrToTipoAmbiente("3", ambiente));
  EXPECT_EQ(ambiente, taHomologacao);  // left alone
}

TEST(Conversao, EventosCodigoENome) {
  struct Caso {
    RODAdUzodOrurov evento;
    const char *codigo, *nome;
  };
  // Rows spread over the table (a shift anywhere moves one of them) and the four short names
  // that are not the identifier without "te".
  const Caso casos[] = {
      {teNaoMapeado, "-99999", "NaoMapeado"},
      {teCCe, "110110", "CCe"},
      {teEncerramento, "110112", "Encerramento"},
      {teCTeAutorizado, "000000", "CTeAutorizado"},
      {teMDFeAutorizado2, "310610", "MDFeAutorizado2"},
      {teAverbacaoExportacao, "790700", "AverbacaoExportacao"},
      {teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
      {teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
      {teCancSubst, "110112", "CancelamentoPorSubstituicao"},
      {teInclusaoDFe, "110115", "InclusaoDFe"},
      {teEncerramentoFisco, "310112", "EncerramentoFisco"},
      {teCancPrestDesacordo, "610111", "CancPrestDesacordo"},
      {teCancGenerico, "110001", "CancGenerico"},
      {tePerecPerdaRouboFurtoTranspContratAqu, "211124", "PerecPerdaRouboFurtoTranspContratAqu"},
      {teAtualizacaoDataPrevisaoEntrega, "112150", "AtualizacaoDataPrevisaoEntrega"},
      {teVinculoPgto, "110300", "VinculoPagamento"},
      {teCancVinculoPgto, "110301", "CancVinculoPgto"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(TipoEventoToStr(c.evento), c.codigo);
    EXPECT_EQ(TipoEventoToNome(c.evento), c.nome);
  }
  // Names name folders: each member has its own.
  std::set<std::string> nomes;
  for (int i = 0; i <= teCancVinculoPgto; ++i) {
    const auto e = static_cast<RODAdUzodOrurov>(i);
    EXPECT_EQ(TipoEventoToStr(e).size(), 6u) << i;
    EXPECT_TRUE(nomes.insert(TipoEventoToNome(e)).second) << TipoEventoToNome(e);
  }
}

RODAdUzodOrurov EventoA(bool& ok, const std::string& s) {
  ok = s == "110111";
  return ok ? teCancelamento : teNaoMapeado;
}
RODAdUzodOrurov EventoB(bool& ok, const std::string&) {
  ok = true;
  return teEncerramento;
}

TEST(Conversao, RegistroDeEventosPorModelo) {
  RegistrarStrToTpEventoDFe(EventoA, "ModeloTesteA");
  RegistrarStrToTpEventoDFe(EventoB, "MODELOTESTEA");  // same name: the first one stays
  RegistrarStrToTpEventoDFe(EventoB, "ModeloTesteB");

  struct Caso {
    const char *modelo, *codigo;
    RODAdUzodOrurov esperado;
    bool ok;
  };
  const Caso casos[] = {
      {"ModeloTesteA", "110111", teCancelamento, true},
      {"modelotestea", "110111", teCancelamento, true},
      {"ModeloTesteA", "110112", teNaoMapeado, false},
      {"ModeloTesteB", "110112", teEncerramento, true},
      {"NinguemRegistrou", "110111", teNaoMapeado, false},
      {"", "110111", teNaoMapeado, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.modelo) + " " + c.codigo);
    bool ok = !c.ok;
    EXPECT_EQ(StrToTpEventoDFe(ok, c.codigo, c.modelo), c.esperado);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST(Conversao, SchemaPeloNomeOuArquivo) {
  struct Caso {
    const char* texto;
    TSchemaDFe esperado;
  };
  const Caso casos[] = {
      {"procNFe_v4.00.xsd", schprocNFe},    {"schprocNFe", schprocNFe},
      {"resEvento", schresEvento},          {"resNFe_v1.01.xsd", schresNFe},
      {"procnfe_v4.00.xsd", schprocNFe},    {"schPROCCTEOS", schprocCTeOS},
      {"procEventoMDFe_v3.00.xsd", schprocEventoMDFe},
      {"procCTeSimp_v4.00.xsd", schprocCTeSimp},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(StrToSchemaDFe(c.texto), c.esperado);
  }
  struct Erro {
    const char *texto, *mensagem;
  };
  const Erro erros[] = {
      {"procXYZ_v1.00.xsd", "\"schprocXYZ\" não é um valor TSchemaDFe válido."},
      // The "sch" test is case-sensitive: an upper-case prefix gets a second one.
      {"SCHprocNFe", "\"schSCHprocNFe\" não é um valor TSchemaDFe válido."},
      {"", "\"sch\" não é um valor TSchemaDFe válido."},
  };
  for (const Erro& e : erros) {
    SCOPED_TRACE(e.texto);
    try {
      StrToSchemaDFe(e.texto);
      ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& ex) {
      EXPECT_EQ(ex.Message, e.mensagem);
    }
  }
}

TEST(Conversao, GrupoDoCSOSN) {
  const std::pair<TCSOSNIcms, const char*> casos[] = {
      {csosnVazio, ""},   {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"},
      {csosn201, "201"},  {csosn202, "202"}, {csosn203, "202"}, {csosn300, "102"},
      {csosn400, "102"},  {csosn500, "500"}, {csosn900, "900"},
  };
  for (const auto& [csosn, grupo] : casos) EXPECT_EQ(CSOSNToGrupoICMSSN(csosn), grupo) << csosn;
}

TEST(Conversao, ListasGenericas) {
  enum TCor { corAzul, corVerde, corCinza };
  constexpr std::string_view textos[] = {"Azul", "Não", "verde", "NÃO"};
  constexpr TCor valores[] = {corAzul, corCinza, corVerde, corVerde};

  struct Caso {
    const char* texto;
    TCor esperado;
    bool ok;
  };
  const Caso casos[] = {
      {"azul", corAzul, true},   {"VERDE", corVerde, true},
      {"não", corCinza, true},   // first match wins, accents folded with the case
      {"nao", corAzul, false},   // accents matter: the first value, not found
      {"", corAzul, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    bool ok = !c.ok;
    EXPECT_EQ(StrToValorEnumerado(ok, c.texto, textos, valores), c.esperado);
    EXPECT_EQ(ok, c.ok);
  }
  EXPECT_EQ(ValorEnumeradoToStr(corVerde, textos, valores), "NÃO");  // the later text
  EXPECT_EQ(ValorEnumeradoToStr(corAzul, textos, valores), "Azul");
  constexpr std::string_view poucos[] = {"A"};
  constexpr TCor so[] = {corAzul};
  EXPECT_EQ(ValorEnumeradoToStr(corCinza, poucos, so), "");
}

}  // namespace
}  // namespace dfe
