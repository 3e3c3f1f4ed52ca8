// The lenient converters: a listed text gives its member with ok, an unlisted one the first
// member without; the tables whose codes skip numbers or hold the empty text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/mdfe/conversao_mdfe.h"

namespace mdfe {
namespace {

struct TCasoLeitura {
  const char* nome;
  std::function<int(bool&)> ler;  // the member's ordinal
  int esperado;
  bool ok;
};

const TCasoLeitura kLeituras[] = {
    {"modal3", [](bool& ok) { return int(StrToModalMDFe(ok, "3")); }, moAquaviario, true},
    {"modal5", [](bool& ok) { return int(StrToModalMDFe(ok, "5")); }, moRodoviario, false},
    {"comp99", [](bool& ok) { return int(StrToComp(ok, "99")); }, tcOutros, true},
    {"categ03", [](bool& ok) { return int(StrTocategCombVeic(ok, "03")); }, tcNenhum, false},
    {"categ14", [](bool& ok) { return int(StrTocategCombVeic(ok, "14")); }, tcVeicComAcima10Eixos, true},
    {"indicadorVazio", [](bool& ok) { return int(StrToIndicadorMDFe(ok, "")); }, dfe::tiNao, true},
    {"indicador0", [](bool& ok) { return int(StrToIndicadorMDFe(ok, "0")); }, dfe::tiSim, false},
    {"valePedVazio", [](bool& ok) { return int(StrTotpValePed(ok, "")); }, tvpNenhum, true},
    {"antecipVazio", [](bool& ok) { return int(StrTotpAntecip(ok, "")); }, taNenhum, true},
    {"antecip2", [](bool& ok) { return int(StrTotpAntecip(ok, "2")); }, taPermiteAnteciparComConfirmacao, true},
    {"evento510620", [](bool& ok) { return int(StrToTpEventoMDFe(ok, "510620")); }, dfe::teRegistroPassagemBRId, true},
    {"evento110113", [](bool& ok) { return int(StrToTpEventoMDFe(ok, "110113")); }, dfe::teNaoMapeado, false},
    {"servicoMinusculo", [](bool& ok) { return int(ServicoToLayOutMDFe(ok, "mdferecepcaosinc")); }, LayMDFeRecepcaoSinc, true},
    {"servicoVazio", [](bool& ok) { return int(ServicoToLayOutMDFe(ok, "")); }, LayMDFeRecepcao, false},
    {"versao3", [](bool& ok) { return int(DblToVersaoMDFe(ok, 3.0)); }, ve300, true},
    {"versao2", [](bool& ok) { return int(DblToVersaoMDFe(ok, 2.0)); }, ve100, false},
    {"carga12", [](bool& ok) { return int(StrToCarga(ok, "12")); }, tcGranelPressurizada, true},
    {"transpVazio", [](bool& ok) { return int(StrToTransportadorMDFe(ok, "")); }, ttNenhum, false},
};

class Leitura : public ::testing::TestWithParam<TCasoLeitura> {};

TEST_P(Leitura, MembroEOk) {
  bool ok = !GetParam().ok;
  EXPECT_EQ(GetParam().ler(ok), GetParam().esperado);
  EXPECT_EQ(ok, GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Conversoes, Leitura, ::testing::ValuesIn(kLeituras),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(ConversaoMDFe, TextosDosMembros) {
  EXPECT_EQ(CompToStr(tcOutros), "99");
  EXPECT_EQ(categCombVeicToStr(tcVeicCom3Eixos), "04");
  EXPECT_EQ(tpValePedToStr(tvpNenhum), "");
  EXPECT_EQ(tpAntecipToStr(taNenhum), "");
  EXPECT_EQ(tpAntecipToStr(taNaoPermiteAntecipar), "0");
  EXPECT_EQ(IndicadorMDFeToStr(dfe::tiSim), "1");
  EXPECT_EQ(IndicadorMDFeToStr(dfe::tiNao), "");
  EXPECT_EQ(RspSegMDFeToDescricao(rsTomadorServico), "TOMADOR SERVICO");
  EXPECT_EQ(LayOutMDFeToServico(LayMDFeEvento), "RecepcaoEvento");
  EXPECT_EQ(LayOutMDFeToServico(LayMDFeURLQRCode), "");
  EXPECT_EQ(LayOutMDFeToSchema(LayMDFeRecepcaoSinc), schMDFe);
  EXPECT_EQ(LayOutMDFeToSchema(LayMDFeURLQRCode), schErro);
  EXPECT_EQ(SchemaMDFeToStr(schevIncCondutorMDFe), "evIncCondutorMDFe");
  EXPECT_EQ(SchemaMDFeToStr(schmdfeModalAereo), "mdfeModalAereo");
  EXPECT_EQ(VersaoModalMDFeToStr(ve300, moFerroviario), "3.00");
  EXPECT_EQ(VersaoModalMDFeToStr(ve100, moAereo), "1.00");
  EXPECT_EQ(VersaoModalMDFeToStr(ve300, static_cast<TModalMDFe>(9)), "");
  EXPECT_EQ(VersaoMDFeToDbl(static_cast<TVersaoMDFe>(7)), 0);
  EXPECT_EQ(TpEmitenteMDFeToStr(static_cast<TTpEmitenteMDFe>(9)), "");
}

TEST(ConversaoMDFe, RegistroDoEventoNoNucleo) {
  RegistrarConversoesMDFe();
  RegistrarConversoesMDFe();
  bool ok = false;
  EXPECT_EQ(dfe::StrToTpEventoDFe(ok, "110112", "mdfe"), dfe::teEncerramento);
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace mdfe
