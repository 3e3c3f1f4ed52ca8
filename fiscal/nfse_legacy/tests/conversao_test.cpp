// The older NFS-e component's codes: wire texts both ways (the defaults and the found flag
// of unknown texts, the provider-dependent ISS-retained texts), the provider names with
// their families and versions, the operations' names, the clean-up of returned XML, the
// long identifier, the service-list texts (compiled and from an installation's file) and
// the printed texts.
#include "fiscal/nfse_legacy/conversao.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

struct TLeitura {
  const char* texto;
  int valor;
  bool achado;
};

// Reads every row with `ler` and checks the value and the found flag.
template <class F>
void ConferirLeituras(const char* nome, F&& ler, std::initializer_list<TLeitura> casos) {
  for (const TLeitura& c : casos) {
    SCOPED_TRACE(std::string(nome) + " \"" + c.texto + "\"");
    bool achado = !c.achado;
    EXPECT_EQ(static_cast<int>(ler(achado, std::string(c.texto))), c.valor);
    EXPECT_EQ(achado, c.achado);
  }
}

TEST(ConversaoNFSe, TextoParaValorComPadraoDaPrimeiraLinha) {
  ConferirLeituras("StatusRPS", StrToStatusRPS, {{"1", srNormal, true}, {"9", srNormal, false},
                                                  {"2", srCancelado, true}});
  ConferirLeituras("SimNao", StrToSimNao,
                   {{"1", snSim, true}, {"2", snNao, true}, {"S", snSim, false}});
  ConferirLeituras("LetraSimNao", LetraToSimNao,
                   {{"s", snSim, true}, {"N", snNao, true}, {"X", snNao, false}});
  ConferirLeituras("Natureza", StrToNaturezaOperacao,
                   {{"17", no17, true}, {"16", no0, false}, {"991", no991, true}});
  ConferirLeituras("TipoRPS", StrToTipoRPS, {{"0", trNone, true}, {"3", trCupom, true}});
  ConferirLeituras("SituacaoLote", StrToSituacaoLoteRPS,
                   {{"4", slProcessadoComSucesso, true}, {" 4", slNaoRecebido, false}});
  ConferirLeituras("Condicao", StrToCondicaoPagamento,
                   {{"a_prazo", cpAPrazo, true}, {"CARTAO_CREDITO", cpCartaoCredito, true},
                    {"PIX", cpAVista, false}});
  ConferirLeituras("Responsavel", StrToResponsavelRetencao,
                   {{"", rtPrestador, true}, {"1", ptTomador, true}, {"3", ptTomador, false}});
  ConferirLeituras("Exigibilidade", StrToExigibilidadeISS,
                   {{"8", exiISSFixo, true}, {"0", exiExigivel, false}});
  ConferirLeituras("Regime", StrToRegimeEspecialTributacao,
                   {{"14", retOutros, true}, {"9", retSimplesNacional, true}});
  ConferirLeituras("TributacaoRPS", StrToTributacaoRPS, {{"P", ttExpServicos, true}});
  ConferirLeituras("Operacao", StrToOperacao, {{"J", toIntermediacao, true}});
  ConferirLeituras("Tributacao", StrToTributacao, {{"M", ttMEI, true}, {"Z", ttIsentaISS, false}});
  ConferirLeituras("Unidade", StrToUnidade, {{"2", tuQtde, true}});
}

TEST(ConversaoNFSe, ValorParaTexto) {
  EXPECT_EQ(NaturezaOperacaoToStr(no17), "17");
  EXPECT_EQ(TipoRPSToStr(trNone), "0");
  EXPECT_EQ(CondicaoPagamentoToStr(cpCartaoCredito), "CARTAO_CREDITO");
  EXPECT_EQ(CondicaoPagamentoToCodigo(cpCartaoCredito), "5");
  EXPECT_EQ(CondicaoPagamentoToCodigo(cpCartaoDebito), "4");
  EXPECT_EQ(ResponsavelRetencaoToStr(rtIntermediario), "");
  EXPECT_EQ(ResponsavelRetencaoToStr(rtPrestador), "2");
  EXPECT_EQ(RegRecToStr(regNenhum), "");
  EXPECT_EQ(RegRecToStr(regMEI), "12");
  EXPECT_EQ(FrmRecToStr(frmNenhum), "");
  EXPECT_EQ(FrmRecToStr(frmFixoMensal), "07");
  EXPECT_EQ(SimNaoToLetra(snSim), "S");
  EXPECT_EQ(TEmissaoToStr(teContigenciaNFSe), "C");
  EXPECT_EQ(EmpreitadaGlobalToStr(EgOutros), "2");
  EXPECT_EQ(FreteToStr(tfTomador), "1");
  EXPECT_EQ(CanhotoToStr(tcRodape), "2");
  EXPECT_EQ(TributacaoToStr(ttTributavelSN), "H");
  EXPECT_EQ(UnidadeToStr(tuHora), "1");
}

TEST(ConversaoNFSe, SituacaoTributariaPorProvedor) {
  EXPECT_EQ(SituacaoTributariaToStr(stRetencao, proAdm), "1");
  EXPECT_EQ(SituacaoTributariaToStr(stSubstituicao, proAdm), "0");
  EXPECT_EQ(SituacaoTributariaToStr(stNormal, proAdm), "0");
  EXPECT_EQ(SituacaoTributariaToStr(stSubstituicao, proCenti), "3");
  EXPECT_EQ(SituacaoTributariaToStr(stNormal, proNenhum), "2");
  const auto centi = [](bool& a, const std::string& s) {
    return StrToSituacaoTributaria(a, s, proCenti);
  };
  const auto adm = [](bool& a, const std::string& s) {
    return StrToSituacaoTributaria(a, s, proAdm);
  };
  const auto nenhum = [](bool& a, const std::string& s) {
    return StrToSituacaoTributaria(a, s, proNenhum);
  };
  ConferirLeituras("Centi", centi, {{"0", stNormal, true}, {"2", stSubstituicao, true},
                                    {"7", stNormal, false}});
  ConferirLeituras("Adm", adm, {{"1", stRetencao, true}, {"0", stNormal, true},
                                {"2", stNormal, false}});
  ConferirLeituras("Nenhum", nenhum, {{"0", stRetencao, false}, {"3", stSubstituicao, true}});
}

TEST(ConversaoNFSe, ProvedoresFamiliasEVersoes) {
  bool achado = false;
  for (const char* nome : {"ginfes", "GINFES", "Ginfes"}) {
    EXPECT_EQ(StrToProvedor(achado, nome), proGINFES) << nome;
    EXPECT_TRUE(achado);
  }
  EXPECT_EQ(StrToProvedor(achado, "Infisc-v11"), proInfiscv11);
  EXPECT_TRUE(achado);
  EXPECT_EQ(StrToProvedor(achado, "Infiscv11"), proNenhum);
  EXPECT_FALSE(achado);
  EXPECT_EQ(StrToProvedor(achado, "Nenhum"), proNenhum);
  EXPECT_TRUE(achado);
  EXPECT_EQ(StrToProvedor(achado, "Tecnos"), ProTecnos);
  EXPECT_EQ(StrToProvedor(achado, "webfisco"), proWebFisco);
  EXPECT_EQ(StrToProvedor(achado, "Abacov2"), proAbacov2);

  const struct {
    TnfseProvedor p;
    TLayOutXML layout;
    TVersaoNFSe versao;
  } casos[] = {{proIPM, loABRASFv2, ve100},      {proNFSeBrasil, loABRASFv1, ve200},
               {proGiap, loGiap, ve200},         {proLencois, loLencois, ve110},
               {proCTA, loISSDSF, ve100},        {proIssDSF, loISSDSF, ve100},
               {proNotaBlu, loSP, ve100},        {proSP, loSP, ve100},
               {proBetim, loNone, ve100},        {proAgiliv2, loAgili, ve200}};
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.p));
    EXPECT_EQ(ProvedorToLayOutXML(c.p), c.layout);
    EXPECT_EQ(ProvedorToVersaoNFSe(c.p), c.versao);
  }
  int v200 = 0, v110 = 0, abrasf2 = 0;
  for (int i = 0; i < kQuantidadeProvedores; ++i) {
    const auto p = static_cast<TnfseProvedor>(i);
    v200 += ProvedorToVersaoNFSe(p) == ve200;
    v110 += ProvedorToVersaoNFSe(p) == ve110;
    abrasf2 += ProvedorToLayOutXML(p) == loABRASFv2 && ProvedorToVersaoNFSe(p) == ve200;
  }
  EXPECT_EQ(v200, 66);
  EXPECT_EQ(v110, 2);
  EXPECT_EQ(abrasf2, 63);

  EXPECT_EQ(StrToVersaoNFSe(achado, "2.00"), ve200);
  EXPECT_TRUE(achado);
  EXPECT_EQ(StrToVersaoNFSe(achado, "2.0"), ve100);
  EXPECT_FALSE(achado);
  EXPECT_DOUBLE_EQ(VersaoNFSeToNumero(ve110), 1.1);
}

TEST(ConversaoNFSe, OperacoesESchemas) {
  EXPECT_EQ(LayOutNFSeToServico(LayNfseConsultaSitLoteRps), "NfseConsultaSitLoteRps");
  EXPECT_EQ(LayOutNFSeDescricao(LayNfseConsultaSitLoteRps), "Consultar Situação do Lote");
  EXPECT_EQ(SchemaNFSeToStr(LayOutNFSeToSchema(LayNfseConsultaSitLoteRps)), "ConsNFSe");
  EXPECT_EQ(LayOutNFSeToServico(LayNfseConsultaURL), "");
  EXPECT_EQ(LayOutNFSeDescricao(LayNfseConsultaURL), "");
  EXPECT_EQ(LayOutNFSeToSchema(LayNfseConsultaURL), schErro);
  bool achado = false;
  EXPECT_EQ(ServicoToLayOutNFSe(achado, "nfsegerar"), LayNfseGerar);
  EXPECT_TRUE(achado);
  EXPECT_EQ(ServicoToLayOutNFSe(achado, "NfseConsultaURL"), LayNfseRecepcaoLote);
  EXPECT_FALSE(achado);
}

TEST(ConversaoNFSe, LimpezaDoXmlRetornado) {
  EXPECT_EQ(RetirarPrefixos("<ns2:A ns2:x=\"1\">ns2:b</ns2:A>", proGINFES),
            "<A ns2:x=\"1\">ns2:b</A>");
  EXPECT_EQ(RetirarPrefixos("<tc:Cnpj>ts1</tc:Cnpj>", proGoverna), "<Cnpj>1</Cnpj>");
  EXPECT_EQ(RetirarPrefixos("<tcx>ts1</tcx>", proGINFES), "<tcx>ts1</tcx>");
  EXPECT_EQ(RetirarPrefixos("<v><![CDATA[R$ 10]]></v>", proSigCorp), "<v> 10</v>");
  EXPECT_EQ(RetirarPrefixos("<l>http//x</l>", proEgoverneISS), "<l>https://x</l>");
  EXPECT_EQ(RetirarXmlLang("<a xml:lang=\"pt-BR\">x</a>", proNenhum), "<a>x</a>");

  EXPECT_EQ(RetirarNameSpaces("<a xmlns=\"\"><b xmlns=\"http://www.abrasf.org.br/nfse.xsd\"/>"
                              "<c xmlns=\"http://h.example/Nfse/arquivos/nfse_3.xsd\"/>"
                              "<d xmlns=\"FISS-LEX\"/><e xmlns=\"http://outro\"/>"
                              "<f xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\"/></a>"),
            "<a><b/><c/><d/><e xmlns=\"http://outro\"/>"
            "<f xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\"/></a>");

  EXPECT_EQ(RetirarEspacosEntreTags("<a>   <b>x  y</b> \r\n <c/></a>"), "<a><b>x  y</b>\n<c/></a>");
  EXPECT_EQ(RetirarEspacosEntreTags(""), "");
  EXPECT_EQ(VersaoXmlRetorno("<x><Cidade>1</Cidade></x>"), "1");
  EXPECT_EQ(VersaoXmlRetorno("<x><cidade>1</cidade></x>"), "2");
}

TEST(ConversaoNFSe, ChaveLongaDaNota) {
  const std::string chave =
      MontarChaveNFSe(35, "12345678000195", 56, 123, rtl::EncodeDate(2024, 5, 10));
  EXPECT_EQ(chave.size(), 37u);
  EXPECT_EQ(chave, "35" "2405" "12345678000195" "56" "000000000000123");
  EXPECT_EQ(MontarChaveNFSe(5, "1", 7, 1234567890123456789, rtl::EncodeDate(2009, 1, 2)),
            "0509011" "07" "123456789012345");
}

TEST(ConversaoNFSe, DescricaoDoItemDaListaCompilada) {
  EXPECT_EQ(CodItemServicoToDescricao("101"), "Analise e desenvolvimento de sistemas.");
  EXPECT_EQ(CodItemServicoToDescricao("0101"), "Analise e desenvolvimento de sistemas.");
  EXPECT_EQ(CodItemServicoToDescricao("1301"), "(VETADO)");
  EXPECT_EQ(CodItemServicoToDescricao("1102"),
            "Vigilancia, seguranca ou monitoramento de bens, pessoas e semoventes");
  EXPECT_EQ(CodItemServicoToDescricao("504"), CodItemServicoToDescricao("418"));
  EXPECT_EQ(CodItemServicoToDescricao("6491").rfind("Fornecimento de mão-de-obra, mesmo em caráter", 0), 0u);
  for (const char* vazio : {"1.01", "", "abc", "1105", "0x65"})
    EXPECT_EQ(CodItemServicoToDescricao(vazio), "") << vazio;
}

TEST(ConversaoNFSe, DescricaoDoItemDaTabelaDaInstalacao) {
  const std::string pasta = nfse_legacy::teste::Fixture("");
  EXPECT_EQ(ObterDescricaoServico("101", pasta), "Analise de sistemas (tabela da instalacao)");
  EXPECT_EQ(ObterDescricaoServico("102", pasta), "Programacao (tabela da instalacao)");
  EXPECT_EQ(ObterDescricaoServico("1101", pasta),
            "Guarda e estacionamento (tabela da instalacao)");
  EXPECT_EQ(ObterDescricaoServico("10", pasta), "");
  EXPECT_EQ(ObterDescricaoServico("", pasta), "");
  qvtest::TTempDir sem;
  EXPECT_EQ(ObterDescricaoServico("101", sem.Path()), "");
}

TEST(ConversaoNFSe, TextosDosFormularios) {
  EXPECT_EQ(NaturezaOperacaoDescricao(no63, proThema),
            "6.3 - Tributação fora do municipio sem retenção de ISS");
  EXPECT_EQ(NaturezaOperacaoDescricao(no63, proNenhum),
            "6.3 - Tributação fora do municipio com retenção de ISS");
  EXPECT_EQ(NaturezaOperacaoDescricao(no64, proThema),
            "6.4 - Tributacao fora do municipio com retenção de ISS");
  EXPECT_EQ(NaturezaOperacaoDescricao(no511, proPublica),
            "511 - ISS devido para outro município (Simples Nacional)");
  EXPECT_EQ(NaturezaOperacaoDescricao(no52, proNenhum),
            "9 - Tributacao No Municipio Sem Retenção de ISS");
  EXPECT_EQ(NaturezaOperacaoDescricao(no17, proNenhum), "");
  EXPECT_EQ(NaturezaOperacaoDescricao(no0, proNenhum), "");
  EXPECT_EQ(RegimeEspecialTributacaoDescricao(retOutros), "14 - Outros/Sem Vinculo");
  EXPECT_EQ(ExigibilidadeISSDescricao(exiISSFixo), "8 - ISS Fixo");
  EXPECT_EQ(SimNaoDescricao(snSim), "Sim");
  EXPECT_EQ(SituacaoTributariaDescricao(stRetencao), "1 - Sim");
  EXPECT_EQ(SituacaoTributariaDescricao(stNormal), "2 - Não");
}

}  // namespace
}  // namespace nfse_legacy
