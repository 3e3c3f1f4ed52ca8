// The banded DACTE, event and voiding forms: the component's requests (PDF names, one job
// per list, page numbers per CT-e), and what poppler and zbar read in the PDFs.
#include "fiscal/cte/print/dacte_rl_class.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/tests/dacte_juizes.h"
#include "fiscal/cte/tests/cte_componente_teste.h"
#include "fiscal/cte/webservices/cte_mensagens.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"

namespace cte {
namespace {

using namespace juizes;

struct Dacte : ::testing::Test {
  qvtest::TTempDir dir;
  TRUViCTe componente;
  TRUViCTeDACTeRL dacte;
  ui::TScriptedUi tela;

  void SetUp() override {
    if (!TemJuizes()) GTEST_SKIP() << "poppler-utils or zbar-tools not installed";
    teste::Configurar(componente, dir.Path(), false);
    dacte.SetRUViCTE(&componente);
    dacte.SetPathPDF(dir.Path() + "/pdf/");
    dacte.MostraPreview = true;
    ui::SetUi(&tela);
  }
  void TearDown() override { ui::SetUi(nullptr); }

  // A CT-e of the shared road example, its key generated.
  Conhecimento& Novo(int nCT, int documentos = -1) {
    Conhecimento& c = teste::NovoConhecimento(componente, nCT);
    if (documentos >= 0) {
      c.CTe().infCTeNorm.infDoc.infNFe.Clear();
      c.CTe().infCTeNorm.docAnt.emiDocAnt.Clear();
      for (int i = 1; i <= documentos; ++i) c.CTe().infCTeNorm.infDoc.infNFe.New().chave = ChaveNFe(i);
    }
    c.GerarXML();
    return c;
  }
};

TEST_F(Dacte, NaoEnviadoEmHomologacaoJulgadoPeloPopplerEPeloZbar) {
  Conhecimento& c = Novo(123);
  dacte.ImprimirDACTePDF(static_cast<const TCTe*>(nullptr));
  const std::string pdf = dacte.ArquivoPDF();
  EXPECT_EQ(rtl::ExtractFileName(pdf), c.NumID() + "-cte.pdf");
  EXPECT_EQ(c.NomeArqPDF(), pdf);
  EXPECT_NE(Info(pdf).find("DACTE - Conhecimento nº 000.000.123"), std::string::npos) << Info(pdf);
  const std::string texto = Texto(pdf);
  for (const char* t : {"DACTE", "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO", "DOCUMENTOS ORIGINÁRIOS",
                        "REMETENTE", "TOMADOR DO SERVIÇO", "000.000.123", "COMPONENTES DO VALOR DA PRESTAÇÃO"}) {
    SCOPED_TRACE(t);
    EXPECT_NE(texto.find(t), std::string::npos);
  }
  EXPECT_NE(Codigos(pdf).find("CODE-128:" + c.NumID()), std::string::npos);
}

TEST_F(Dacte, FaixaDeSituacaoPorAmbienteEStatus) {
  const struct {
    const char* nome;
    dfe::TRUViTipoAmbiente ambiente;
    int cStat;
    const char* nProt;
    const char* presente;
    const char* ausente;
  } casos[] = {
      {"autorizado", dfe::taProducao, 100, "135250000000001", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "HOMOLOGAÇÃO"},
      {"rejeitado", dfe::taProducao, 204, "", "Rejeição: Duplicidade de CT-e", "PROTOCOLO DE AUTORIZAÇÃO"},
      {"cancelado", dfe::taProducao, 101, "135250000000002", "CT-e CANCELADO", "NÃO ENVIADO"},
      {"homologado", dfe::taHomologacao, 100, "135250000000003", "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO",
       "NÃO ENVIADO"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente.Conhecimentos().Clear();
    Conhecimento& c = Novo(10);
    c.CTe().ide.tpAmb = caso.ambiente;
    c.CTe().procCTe.cStat = caso.cStat;
    c.CTe().procCTe.nProt = caso.nProt;
    c.CTe().procCTe.xMotivo = caso.cStat == 204 ? "Rejeição: Duplicidade de CT-e" : "";
    dacte.SetNomeDocumento(std::string(caso.nome) + ".pdf");
    dacte.ImprimirDACTePDF(&c.CTe());
    const std::string texto = Texto(dacte.ArquivoPDF());
    EXPECT_NE(texto.find(caso.presente), std::string::npos) << texto.substr(0, 600);
    EXPECT_EQ(texto.find(caso.ausente), std::string::npos);
  }
}

TEST_F(Dacte, TresConhecimentosNumaTarefaComFolhasPorConhecimento) {
  Novo(1, 80);  // two pages: the documents continue on the second
  Novo(2, 1);
  Novo(3, 1);
  dacte.ImprimirDACTe(static_cast<const TCTe*>(nullptr));
  ASSERT_EQ(tela.OpenedDocuments().size(), 1u);
  const std::string pdf = tela.OpenedDocuments()[0];
  ASSERT_EQ(Paginas(pdf), 4);
  const char* folhas[] = {"1/2", "2/2", "1/1", "1/1"};
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_NE(Texto(pdf, p).find(folhas[p - 1]), std::string::npos);
  }
  // The last document of the first CT-e is on its second page.
  EXPECT_NE(Texto(pdf, 2).find(dfe::SepararChaveEmBlocos(ChaveNFe(80))), std::string::npos);
}

TEST_F(Dacte, A5ComNoveDocumentosChegaAFolha2EImprimeTodoTipo) {
  dacte.TamanhoPapel = tpA5;
  Conhecimento& c = Novo(55, 7);
  TInfOutrosCollectionItem& sat = c.CTe().infCTeNorm.infDoc.infOutros.New();
  sat.tpDoc = tdCFeSAT;
  sat.nDoc = "778899";
  TEmiDocAntCollectionItem& emi = c.CTe().infCTeNorm.docAnt.emiDocAnt.New();
  emi.CNPJCPF = "11222333000181";
  TIdDocAntPapCollectionItem& bl = emi.idDocAnt.New().idDocAntPap.New();
  bl.tpDoc = daBL;
  bl.serie = "1";
  bl.nDoc = "4455";
  dacte.ImprimirDACTePDF(&c.CTe());
  const std::string pdf = dacte.ArquivoPDF();
  EXPECT_GE(Paginas(pdf), 2);
  const std::string tudo = Texto(pdf);
  EXPECT_NE(tudo.find("CF-e SAT.: 778899"), std::string::npos);
  EXPECT_NE(tudo.find("BL"), std::string::npos);
  EXPECT_NE(tudo.find("1-4455"), std::string::npos);
  // The page after the fourth row carries the list's caption and the fifth row.
  const std::string folha2 = Texto(pdf, 2);
  EXPECT_NE(folha2.find("TP DOC."), std::string::npos);
  EXPECT_NE(folha2.find("1-4455"), std::string::npos) << folha2;
  EXPECT_EQ(folha2.find("REMETENTE"), std::string::npos);
}

// The height poppler measures for the first word of page 1 that begins with `palavra` (small
// type may split a word); 0 when there is none.
double AlturaDaPalavra(const std::string& pdf, const std::string& palavra) {
  std::string saida;
  Rodar("pdftotext -bbox -f 1 -l 1 " + Aspas(pdf) + " -", saida);
  const std::size_t fim = saida.find(">" + palavra);
  const std::size_t inicio = saida.rfind("<word ", fim);
  if (fim == std::string::npos || inicio == std::string::npos) return 0;
  const std::string word = saida.substr(inicio, fim - inicio);
  const auto valor = [&](const char* nome) {
    const std::size_t p = word.find(std::string(nome) + "=\"");
    return p == std::string::npos ? 0.0 : std::stod(word.substr(p + std::string(nome).size() + 2));
  };
  return valor("yMax") - valor("yMin");
}

// With AlterarEscalaPadrao the DACTE is drawn at NovaEscala over 96 pixels per inch: at 48
// its texts come out half as tall; without it NovaEscala is not looked at.
TEST_F(Dacte, EscalaDoRelatorio) {
  Conhecimento& c = Novo(99);
  dacte.NovaEscala = 48;
  dacte.SetNomeDocumento("padrao.pdf");
  dacte.ImprimirDACTePDF(&c.CTe());
  const double padrao = AlturaDaPalavra(dacte.ArquivoPDF(), "REMET");
  ASSERT_GT(padrao, 0);
  dacte.AlterarEscalaPadrao = true;
  dacte.SetNomeDocumento("metade.pdf");
  dacte.ImprimirDACTePDF(&c.CTe());
  const double metade = AlturaDaPalavra(dacte.ArquivoPDF(), "REMET");
  EXPECT_NEAR(metade / padrao, 0.5, 0.05) << padrao << " " << metade;
}

TEST_F(Dacte, ProtocoloSobrepostoValeParaUmaImpressao) {
  Conhecimento& c = Novo(77);
  dacte.ProtocoloCTe("PROTOCOLO-DE-TESTE-999");
  dacte.SetNomeDocumento("um.pdf");
  dacte.ImprimirDACTePDF(&c.CTe());
  EXPECT_NE(Texto(dacte.ArquivoPDF()).find("PROTOCOLO-DE-TESTE-999"), std::string::npos);
  dacte.SetNomeDocumento("dois.pdf");
  dacte.ImprimirDACTePDF(&c.CTe());
  EXPECT_EQ(Texto(dacte.ArquivoPDF()).find("PROTOCOLO-DE-TESTE-999"), std::string::npos);
}

TEST_F(Dacte, EventoEInutilizacao) {
  Conhecimento& c = Novo(88);
  TInfEventoCollectionItem& item = componente.EventoCTe().Evento().New();
  item.InfEvento.Id = "ID110111" + c.NumID() + "001";
  item.InfEvento.chCTe = c.NumID();
  item.InfEvento.tpEvento = dfe::teCancelamento;
  item.InfEvento.tpAmb = dfe::taProducao;
  item.InfEvento.nSeqEvento = 1;
  item.InfEvento.detEvento.nProt = "135250000000088";
  item.InfEvento.detEvento.xJust = "Servico nao prestado ao tomador";
  item.RetInfEvento.cStat = 135;
  item.RetInfEvento.xMotivo = "Evento registrado e vinculado a CT-e";
  dacte.ImprimirEVENTOPDF(static_cast<const TCTe*>(nullptr));
  EXPECT_EQ(rtl::ExtractFileName(dacte.ArquivoPDF()), "110111" + c.NumID() + "001-procEventoCTe.pdf");
  const std::string evento = Texto(dacte.ArquivoPDF());
  for (const char* t : {"CANCELAMENTO", "Protocolo do CTe Cancelado: 135250000000088",
                        "Motivo do Cancelamento : Servico nao prestado ao tomador", "135 - Evento registrado"}) {
    SCOPED_TRACE(t);
    EXPECT_NE(evento.find(t), std::string::npos);
  }
  EXPECT_EQ(evento.find("HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);

  TinutCTe& inut = componente.InutCTe();
  inut.ID = "ID35261234567800019557001000000010000000012";
  inut.tpAmb = dfe::taHomologacao;
  inut.RetInutCTe.cUF = 35;
  inut.RetInutCTe.ano = 26;
  inut.RetInutCTe.Modelo = 57;
  inut.RetInutCTe.Serie = 1;
  inut.RetInutCTe.nCTIni = 10;
  inut.RetInutCTe.nCTFin = 12;
  inut.RetInutCTe.cStat = 102;
  inut.RetInutCTe.xMotivo = "Inutilizacao de numero homologado";
  inut.RetInutCTe.xJust = "Numeracao pulada por erro do sistema";
  dacte.ImprimirINUTILIZACAOPDF(static_cast<const TCTe*>(nullptr));
  EXPECT_EQ(rtl::ExtractFileName(dacte.ArquivoPDF()), "35261234567800019557001000000010000000012-procInutCTe.pdf");
  const std::string texto = Texto(dacte.ArquivoPDF());
  for (const char* t : {"INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E", "HOMOLOGAÇÃO - SEM VALOR FISCAL", "10 a 12",
                        "102 - Inutilizacao de numero homologado", "Numeracao pulada por erro do sistema"}) {
    SCOPED_TRACE(t);
    EXPECT_NE(texto.find(t), std::string::npos);
  }
}

TEST(DacteBase, RecusaSemLayoutELigaNosDoisSentidos) {
  TRUViCTeDACTEClass base;
  EXPECT_EQ(base.CaractereQuebraDeLinha(), "|");
  const TCTe* nada = nullptr;
  EXPECT_EQ(teste::Erro([&] { base.ImprimirDACTe(nada); }), "ImprimirDACTE");
  EXPECT_EQ(teste::Erro([&] { base.ImprimirEVENTOPDF(nada); }), "ImprimirEVENTOPDF");
  EXPECT_EQ(teste::Erro([&] { base.ImprimirINUTILIZACAOPDF(nada); }), "ImprimirINUTILIZACAOPDF");
  {
    TRUViCTe componente;
    base.SetRUViCTE(&componente);
    EXPECT_EQ(componente.DACTE(), &base);
    {
      TRUViCTeDACTeRL outro;
      componente.SetDACTE(&outro);
      EXPECT_EQ(outro.RUViCTE(), &componente);
      EXPECT_EQ(base.RUViCTE(), nullptr);
    }
    EXPECT_EQ(componente.DACTE(), nullptr);
    base.SetRUViCTE(&componente);
  }
  EXPECT_EQ(base.RUViCTE(), nullptr);
  TRUViCTe componente;
  EXPECT_EQ(teste::Erro([&] { componente.ImprimirEvento(); }), "Componente DACTE não associado.");
}

}  // namespace
}  // namespace cte
