#include "fiscal/core/conversao.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dfe {
namespace {

// Text to member of the older converters: the member as an ordinal and the found flag.
struct Leitura {
  const char* nome;
  std::function<int(bool&)> ler;
  int esperado;
  bool ok;
};

template <class E>
std::function<int(bool&)> LerConversao(E (*f)(bool&, const std::string&), const char* s) {
  return [f, s](bool& ok) { return static_cast<int>(f(ok, s)); };
}

TEST(ConversaoPcn, TextoParaMembroComIndicador) {
  const Leitura casos[] = {
      {"TpAmb 2", LerConversao(StrToTpAmb, "2"), taHomologacao, true},
      {"TpAmb x: the first value", LerConversao(StrToTpAmb, "x"), taProducao, false},
      {"TpEmis 9", LerConversao(StrToTpEmis, "9"), teOffLine, true},
      {"CRegTrib 0", LerConversao(StrToCRegTrib, "0"), RTRegimeNormal, true},
      {"CRegTrib 3", LerConversao(StrToCRegTrib, "3"), RTRegimeNormal, true},
      {"CRegTrib 1", LerConversao(StrToCRegTrib, "1"), RTSimplesNacional, true},
      {"CRegTrib 2", LerConversao(StrToCRegTrib, "2"), RTRegimeNormal, false},
      {"ICMSCST empty", LerConversao(StrToICMSCST, ""), cstVazio, true},
      {"ICMSCST 91", LerConversao(StrToICMSCST, "91"), cstICMSOutraUF, true},
      {"ICMSCST 90", LerConversao(StrToICMSCST, "90"), cst90, true},
      {"ICMSCST 10PART: case ignored", LerConversao(StrToICMSCST, "10PART"), cstPart10, true},
      {"ICMSCST 20part", LerConversao(StrToICMSCST, "20part"), cstPart20, true},
      {"ICMSCST 72: not in the older list", LerConversao(StrToICMSCST, "72"), cstVazio, false},
      {"IndRegra t", LerConversao(StrToIndRegra, "t"), irTruncamento, true},
      {"IndRatISSQN s", LerConversao(StrToIndRatISSQN, "s"), irSim, true},
      {"CRegTribISSQN 0", LerConversao(StrToCRegTribISSQN, "0"), RTISSNenhum, true},
      {"CRegTribISSQN 1", LerConversao(StrToCRegTribISSQN, "1"), RTISSMicroempresaMunicipal, true},
      {"CRegTribISSQN 6", LerConversao(StrToCRegTribISSQN, "6"), RTISSMEEPP, true},
      {"CMP 10", LerConversao(StrToCMP, "10"), mpValeAlimentacao, true},
      {"CMP 15", LerConversao(StrToCMP, "15"), mpBoletoBancario, true},
      {"CMP 90", LerConversao(StrToCMP, "90"), mpSemPagamento, true},
      {"CMP 06", LerConversao(StrToCMP, "06"), mpDinheiro, false},
      {"Orig empty", LerConversao(StrToOrig, ""), oeVazio, true},
      {"CSOSN 900", LerConversao(StrToCSOSN, "900"), csosn900, true},
      {"PISCST 49", LerConversao(StrToPISCST, "49"), pis49, true},
      {"COFINSCST 00", LerConversao(StrToCOFINSCST, "00"), cof01, false},
      {"IndIncFisc 2", LerConversao(StrToIndIncFisc, "2"), iiNao, true},
      {"ModalPcn 06", LerConversao(StrToModalPcn, "06"), mdMultimodal, true},
  };
  for (const Leitura& c : casos) {
    SCOPED_TRACE(c.nome);
    bool ok = !c.ok;
    EXPECT_EQ(c.ler(ok), c.esperado);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST(ConversaoPcn, MembroParaTexto) {
  struct Caso {
    const char* nome;
    std::string texto, esperado;
  };
  const Caso casos[] = {
      {"RTRegimeNormal: the later text", CRegTribToStr(RTRegimeNormal), "3"},
      {"RTSimplesNacional", CRegTribToStr(RTSimplesNacional), "1"},
      {"cstICMSOutraUF", ICMSCSTToStr(cstICMSOutraUF), "90"},
      {"cstPart10", ICMSCSTToStr(cstPart10), "10"},
      {"cstRep60", ICMSCSTToStr(cstRep60), "60"},
      {"cstPart20", ICMSCSTToStr(cstPart20), "20"},
      {"cst61", ICMSCSTToStr(cst61), "61"},
      {"cst01: absent", ICMSCSTToStr(cst01), ""},
      {"cst72: absent", ICMSCSTToStr(cst72), ""},
      {"RTISSNenhum", CRegTribISSQNToStr(RTISSNenhum), "0"},
      {"RTISSEstimativa", CRegTribISSQNToStr(RTISSEstimativa), "2"},
      {"mpCreditoLoja", CMPToStr(mpCreditoLoja), "05"},
      {"mpValeAlimentacao", CMPToStr(mpValeAlimentacao), "10"},
      {"mpPagamentoInstantaneo", CMPToStr(mpPagamentoInstantaneo), "17"},
      {"mpOutros", CMPToStr(mpOutros), "99"},
      {"irNao", IndRatISSQNToStr(irNao), "N"},
      {"irArredondamento", IndRegraToStr(irArredondamento), "A"},
      {"oeVazio", OrigToStr(oeVazio), ""},
      {"csosn500", CSOSNToStr(csosn500), "500"},
      {"cof99", COFINSCSTToStr(cof99), "99"},
      {"teSVCSP", TpEmisToStr(teSVCSP), "8"},
      {"taHomologacao", TpAmbToStr(taHomologacao), "2"},
      {"iiSim", IndIncFiscToStr(iiSim), "1"},
      {"mdAereo", ModalToStrPcn(mdAereo), "02"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.texto, c.esperado);
  }
  // The complete lists read back every member they write.
  for (int i = 0; i <= pis99; ++i) {
    bool ok = false;
    EXPECT_EQ(StrToPISCST(ok, PISCSTToStr(static_cast<TCSTPis>(i))), i);
    EXPECT_TRUE(ok);
  }
  for (int i = 0; i <= mpOutros; ++i) {
    bool ok = false;
    EXPECT_EQ(StrToCMP(ok, CMPToStr(static_cast<TCodigoMP>(i))), i);
    EXPECT_TRUE(ok);
  }
}

TEST(ConversaoPcn, Descricoes) {
  struct Caso {
    const char* nome;
    std::string texto, esperado;
  };
  const Caso casos[] = {
      {"mpDinheiro", CMPToDescricao(mpDinheiro), "Dinheiro"},
      {"mpPagamentoInstantaneo", CMPToDescricao(mpPagamentoInstantaneo),
       "Pagamento Instantâneo (PIX)"},
      {"mpOutros", CMPToDescricao(mpOutros), "Outros"},
      {"mdAereo", ModalToDescricao(mdAereo), "AÉREO"},
      {"mdMultimodal", ModalToDescricao(mdMultimodal), "MULTIMODAL"},
      {"uUNIDADE", UnidMedToDescricao(uUNIDADE), "UND"},
      {"uLITROS", UnidMedToDescricao(uLITROS), "LT"},
      {"outside TUnidMed", UnidMedToDescricao(static_cast<TUnidMed>(42)), "NÃO DEFINIDO"},
      {"cstVazio", ICMSCSTToDescricao(cstVazio), "VAZIO"},
      {"cst81", ICMSCSTToDescricao(cst81), "81 - ICMS DEVIDO À OUTRA UF"},
      {"cstICMSSN", ICMSCSTToDescricao(cstICMSSN), "90 - SIMPLES NACIONAL"},
      {"cstRep41", ICMSCSTToDescricao(cstRep41), "41 - NÃO TRIBUTADO - REPASSE"},
      {"cst61", ICMSCSTToDescricao(cst61),
       "61 - Tributação monofásica sobre combustíveis cobrada anteriormente"},
      {"cst72", ICMSCSTToDescricao(cst72), ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.texto, c.esperado);
  }
}

TEST(ConversaoPcn, EventosSemNomeNaUnidadeAntiga) {
  const RODAdUzodOrurov semNome[] = {
      teComprEntrega,        teCancComprEntrega,       teInclusaoDFe,
      teAutorizadoSubstituicao, teAutorizadoAjuste,    teLiberacaoPrazoCancelado,
      tePagamentoOperacao,   teConfirmaServMDFe,       teAlteracaoPagtoServMDFe,
      teInsucessoEntregaNFe, teCancInsucessoEntregaNFe};
  for (const auto e : semNome) EXPECT_EQ(TpEventoToNome(e), "") << e;

  int comNome = 0;
  for (int i = 0; i <= teCancVinculoPgto; ++i) {
    const auto e = static_cast<RODAdUzodOrurov>(i);
    EXPECT_EQ(TpEventoToStr(e), TipoEventoToStr(e)) << i;
    if (!TpEventoToNome(e).empty()) {
      EXPECT_EQ(TpEventoToNome(e), TipoEventoToNome(e)) << i;
      ++comNome;
    }
  }
  EXPECT_EQ(comNome, 85);
  EXPECT_EQ(TpEventoToNome(teCancSubst), "CancelamentoPorSubstituicao");
}

TEST(ConversaoPcn, CodigosDeUF) {
  // IBGE numbering of the federative units.
  const std::pair<const char*, int> ufs[] = {
      {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
      {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
      {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
      {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};
  for (const auto& [uf, codigo] : ufs) {
    SCOPED_TRACE(uf);
    EXPECT_EQ(UFToCodigoUF(uf), codigo);
    EXPECT_EQ(CodigoUFToUF(codigo), uf);
  }
  EXPECT_EQ(UFToCodigoUF("sp"), -1);
  EXPECT_EQ(UFToCodigoUF("EX"), -1);
  EXPECT_EQ(UFToCodigoUF(""), -1);
  EXPECT_EQ(CodigoUFToUF(99), "");
  EXPECT_EQ(CodigoUFToUF(90), "");
}

}  // namespace
}  // namespace dfe
