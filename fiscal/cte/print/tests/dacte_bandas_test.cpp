// The DACTE's bands for the CT-e's own groups (stubs, dangerous goods, new vehicles, cargo
// flow, travel insurance, complemented CT-e, the modal bands) on the portrait and A5 forms,
// each printed from a fixture that carries the group and read back by poppler and zbar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/dacte_internal.h"
#include "fiscal/cte/print/dacte_rl_class.h"
#include "fiscal/cte/print/tests/dacte_juizes.h"
#include "fiscal/cte/tests/cte_componente_teste.h"
#include "fiscal/cte/tests/cte_exemplos.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/files.h"

namespace cte {
namespace {

using namespace juizes;

struct TCasoDacteBandas {
  const char* nome;
  const char* fixture;
  std::function<void(TCTe&)> ajuste;
  std::vector<const char*> presentes, ausentes;
};

class DacteBandas : public ::testing::Test {
protected:
  void SetUp() override {
    if (!TemJuizes()) GTEST_SKIP() << "poppler-utils or zbar-tools not installed";
    teste::Configurar(componente_, dir_.Path(), false);
    dacte_.SetRUViCTE(&componente_);
    dacte_.SetPathPDF(dir_.Path() + "/pdf/");
  }

  // The fixture's CT-e, as read, printed to "<nome>.pdf"; the file's path.
  std::string Imprimir(const std::string& nome, const char* fixture, const std::function<void(TCTe&)>& ajuste = {}) {
    componente_.Conhecimentos().Clear();
    Conhecimento& c = componente_.Conhecimentos().Add();
    exemplos::LerFixture(fixture, c.CTe());
    if (ajuste) ajuste(c.CTe());
    dacte_.SetNomeDocumento(nome + ".pdf");
    dacte_.ImprimirDACTePDF(&c.CTe());
    return dacte_.ArquivoPDF();
  }

  void ConferirBandas(const std::vector<TCasoDacteBandas>& casos) {
    for (const TCasoDacteBandas& caso : casos) {
      SCOPED_TRACE(caso.nome);
      const std::string texto = Texto(Imprimir(caso.nome, caso.fixture, caso.ajuste));
      for (const char* t : caso.presentes) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
      for (const char* t : caso.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << t;
    }
  }

  qvtest::TTempDir dir_;
  TRUViCTe componente_;
  TRUViCTeDACTeRL dacte_;
};

void Producao(TCTe& c) {
  c.ide.tpAmb = dfe::taProducao;
  c.procCTe.cStat = 100;
  c.procCTe.nProt = "135250000000100";
}

TEST_F(DacteBandas, RetratoImprimeOsGruposDeCadaConhecimento) {
  ConferirBandas({
      {"aereo",
       "cte_aereo_fluxo_57.xml",
       {},
       {"O Transporte coberto por este conhecimento se rege", "EXPEDIDOR / REMETENTE", "DESTINATÁRIO / RECEBEDOR",
        "INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS", "1203", "1993", "PREVISÃO DO FLUXO DA CARGA", "GRU", "BSB", "BEL",
        "MAO", "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", "CARGA FRAGIL", "ENTREGA EXPRESSA", "0000012345", "450,00",
        "PRIMEIRA LINHA SEGUNDA LINHA"},
       {"CHEGADA DATA/HORA", "PRIMEIRA LINHA|SEGUNDA", "DADOS ESPECÍFICOS DO MODAL"}},
      {"lotacao",
       "cte_rodo_lotacao_200.xml",
       {},
       {"DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO", "CIOT", "123456789012", "08/02/2025",
        "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO", "Tração", "Reboque",
        "ABC1D23", "XYZ9K87", "87654321", "VP-0001", "JOSE MOTORISTA", "529.982.247-25", "LAC001/LAC002/"},
       {"CARGA FRACIONADA"}},
      {"fracionada",
       "cte_rodo_lotacao_200.xml",
       [](TCTe& c) { c.infCTeNorm.rodo.lota = ltNao; },
       {"DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA"},
       {"IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", "JOSE MOTORISTA"}},
      {"veiculos novos",
       "cte_normal_57.xml",
       {},
       {"INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS", "9BWZZZ377VT004251", "80000", "500", "CHEGADA DATA/HORA"},
       {"PREVISÃO DO FLUXO", "SEGURO DA VIAGEM", "80000,00", "80.000,00"}},
      {"multimodal", "cte_multimodal_57.xml", {}, {"SEGURO DA VIAGEM", "SEGURADORA TESTE", "AP-1"}, {}},
      {"cte os",
       "cteos_67.xml",
       {},
       {"SEGURO DA VIAGEM", "Emitente", "SEGURADORA TESTE", "AP-123", "TERMO AUTORIZAÇÃO DE FRETAMENTO",
        "123456789012", "ABC1D23", "CT-E OS"},
       {"DOCUMENTOS ORIGINÁRIOS"}},
      {"complemento",
       "cte_complemento_57.xml",
       {},
       {"CT-e COMPLEMENTADO", "CHAVE DO CT-E COMPLEMENTADO", "35250111222333000181570010000001231123456780",
        "35250211222333000181570010000001241234567890"},
       {}},
      {"aquaviario",
       "cte_aquav_57.xml",
       {},
       {"DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", "NAVIO TESTE", "BALSA 1/BALSA 2", "ABCU1234567/ABCU7654321"},
       {}},
      {"aquaviario anulacao",
       "cte_aquav_57.xml",
       [](TCTe& c) { c.ide.tpCTe = tcAnulacao; },
       {"CT-E ANULADO"},
       {"NAVIO TESTE", "DECLARO QUE RECEBI"}},
      {"ferroviario", "cte_ferrov_57.xml", {}, {"DACTE"}, {"ESPECÍFICOS DO MODAL", "PREVISÃO DO FLUXO"}},
      {"dutoviario", "cte_duto_57.xml", {}, {"DACTE"}, {"ESPECÍFICOS DO MODAL"}},
  });
}

TEST_F(DacteBandas, CanhotosPorPosicaoELayout) {
  const struct {
    const char* nome;
    TRUViCTeDACTEClass::TPosRecibo posicao;
    TRUViCTeDACTEClass::TPosReciboLayout layout;
    bool resumo;
    const char* marca;  // a text of the stub
    bool noRodape;      // after the reserved notes
    bool comBarra;
  } casos[] = {
      {"padrao topo", TRUViCTeDACTEClass::prCabecalho, TRUViCTeDACTEClass::prlPadrao, false, "CHEGADA DATA/HORA", false,
       false},
      {"padrao rodape", TRUViCTeDACTEClass::prRodape, TRUViCTeDACTEClass::prlPadrao, true, "CHEGADA DATA/HORA", true, false},
      {"barra topo", TRUViCTeDACTEClass::prCabecalho, TRUViCTeDACTEClass::prlBarra, true, "DATA DE RECEBIMENTO", false,
       true},
      {"barra rodape", TRUViCTeDACTEClass::prRodape, TRUViCTeDACTEClass::prlBarra, false, "DATA DE RECEBIMENTO", true,
       true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    dacte_.PosCanhoto = caso.posicao;
    dacte_.PosCanhotoLayout = caso.layout;
    dacte_.ExibeResumoCanhoto = caso.resumo;
    const std::string pdf = Imprimir(caso.nome, "cte_normal_57.xml");
    const std::string texto = Texto(pdf);
    const size_t canhoto = texto.find(caso.marca), reservado = texto.find("USO EXCLUSIVO DO EMISSOR");
    ASSERT_NE(canhoto, std::string::npos) << texto;
    EXPECT_EQ(canhoto > reservado, caso.noRodape);
    EXPECT_EQ(texto.find("EMIT: TRANSPORTADORA") != std::string::npos, caso.resumo);
    // The stub's own bar code, in the stub's strip of the page, is the access key.
    const std::string chave = dfe::ChaveSemPrefixo(componente_.Conhecimentos().Items(0).CTe().infCTe.Id);
    const std::string faixa = CodigosNaFaixa(pdf, caso.noRodape ? -380 : 0, 380);
    EXPECT_EQ(faixa.find("CODE-128:" + chave) != std::string::npos, caso.comBarra) << faixa;
    EXPECT_NE(Codigos(pdf).find("CODE-128:" + chave), std::string::npos);
  }
}

TEST_F(DacteBandas, A5QuatroLinhasDeDocumentosPorFolha) {
  dacte_.TamanhoPapel = tpA5;
  const struct {
    int documentos, folhas;
  } casos[] = {{8, 1}, {9, 2}, {17, 3}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.documentos);
    const std::string pdf = Imprimir("a5-" + std::to_string(caso.documentos), "cte_normal_57.xml", [&](TCTe& c) {
      c.infCTeNorm.infDoc.infNFe.Clear();
      c.infCTeNorm.docAnt.emiDocAnt.Clear();
      c.infCTeNorm.infServVinc.infCTeMultimodal.Clear();
      for (int i = 1; i <= caso.documentos; ++i) c.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFe(i);
    });
    ASSERT_EQ(Paginas(pdf), caso.folhas);
    EXPECT_NE(Texto(pdf, 1).find(dfe::SepararChaveEmBlocos(ChaveNFe(8))), std::string::npos);
    if (caso.folhas == 1) continue;
    // A following page: the header, the list's caption and its rows only.
    const std::string folha2 = Texto(pdf, 2);
    EXPECT_NE(folha2.find("TP DOC."), std::string::npos);
    EXPECT_NE(folha2.find(dfe::SepararChaveEmBlocos(ChaveNFe(9))), std::string::npos);
    EXPECT_EQ(folha2.find(dfe::SepararChaveEmBlocos(ChaveNFe(8))), std::string::npos);
    EXPECT_EQ(folha2.find("REMETENTE"), std::string::npos);
    EXPECT_EQ(folha2.find("COMPONENTES DO VALOR"), std::string::npos);
  }
}

TEST_F(DacteBandas, A5ImprimeSuasProprisBandas) {
  dacte_.TamanhoPapel = tpA5;
  ConferirBandas({
      {"a5 normal",
       "cte_normal_57.xml",
       {},
       {"DECLARO QUE RECEBI", "No 000.000.123", "SÉRIE: 001", "MODELO", "INSC. SUFRAMA DO DESTINATÁRIO",
        "EXPEDIDOR", "RECEBEDOR", "NOME DA SEGURADORA", "RNTRC DA EMPRESA", "LOTAÇÃO",
        "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
        "TP DOC.", "DATA E HORA DA IMPRESSÃO: "},
       {"CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"}},
      {"a5 rejeitado",
       "cte_normal_57.xml",
       [](TCTe& c) {
         Producao(c);
         c.procCTe.cStat = 204;
         c.procCTe.nProt.clear();
         c.procCTe.xMotivo = "Rejeição: Duplicidade de CT-e";
       },
       {"Rejeição: Duplicidade de CT-e"},
       {"HOMOLOGAÇÃO", "PROTOCOLO DE AUTORIZAÇÃO"}},
      {"a5 autorizado",
       "cte_normal_57.xml",
       Producao,
       {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "135250000000100"},
       {"HOMOLOGAÇÃO", "NÃO ENVIADO"}},
      {"a5 nao enviado",
       "cte_normal_57.xml",
       [](TCTe& c) {
         c.ide.tpAmb = dfe::taProducao;
         c.procCTe = TProcCTe();
       },
       {"CT-E NÃO ENVIADO PARA SEFAZ"}, {"HOMOLOGAÇÃO"}},
      {"a5 dpec",
       "cte_normal_57.xml",
       [](TCTe& c) {
         c.ide.tpEmis = dfe::teDPEC;
         c.ide.tpAmb = dfe::taProducao;
       },
       {"NÚMERO DE REGISTRO DPEC", "DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil"},
       {}},
      {"a5 complemento",
       "cte_complemento_57.xml",
       {},
       {"CT-e COMPLEMENTADO", "35250211222333000181570010000001241234567890"},
       {"DECLARO QUE RECEBI", "PRODUTO PREDOMINANTE"}},
      {"a5 aereo",
       "cte_aereo_fluxo_57.xml",
       {},
       {"O Transporte coberto por este conhecimento se rege", "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", "0000012345"},
       {"CHEGADA DATA/HORA"}},
      {"a5 lotacao", "cte_rodo_lotacao_200.xml", {}, {"SIM", "08/02/2025", "123456789012", "LAC001/LAC002/"}, {}},
      {"a5 tonelada e cst60",
       "cte_normal_57.xml",
       [](TCTe& c) {
         c.infCTeNorm.infCarga.infQ.Clear();
         TInfQCollectionItem& q = c.infCTeNorm.infCarga.infQ.New();
         q.cUnid = dfe::uTON;
         q.tpMed = "peso bruto ";
         q.qCarga = rtl::Currency(1.5);
         c.imp.ICMS.SituTrib = dfe::cst60;
         c.imp.ICMS.ICMS60.vBCSTRet = rtl::Currency(1000.0);
         c.imp.ICMS.ICMS60.pICMSSTRet = rtl::Currency(12.0);
         c.imp.ICMS.ICMS60.vICMSSTRet = rtl::Currency(120.0);
       },
       {"1.500,0000", "1.000,00", "120,00"},
       {"ICMS ST"}},
  });
}

// The 4.00 fixture of these tests is the layout's (the 2.00 one has no schema here).
TEST(DacteFixtures, AereaComFluxoValidaNoSchema) {
  QV_REQUIRE_SCHEMAS();
  const std::string xml = exemplos::Fixture("xml/cte_aereo_fluxo_57.xml");
  const exemplos::TVeredito v = exemplos::ValidarSchema(xml, "cte_v4.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens;
}

TEST(DacteTextos, DecimalSimplesSemAgrupamentoSoComAsCasasPrecisas) {
  const struct {
    double valor;
    const char* texto;
  } casos[] = {{85000, "85000"}, {1234.5, "1234,5"}, {0.0001, "0,0001"}, {-2.25, "-2,25"}, {0, "0"}};
  for (const auto& caso : casos) EXPECT_EQ(impressao::DecimalSimples(rtl::Currency(caso.valor)), caso.texto);
}

}  // namespace
}  // namespace cte
