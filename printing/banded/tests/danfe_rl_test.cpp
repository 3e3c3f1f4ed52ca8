// The banded DANFE: the component's requests (form choice, PDF names, streams, events), the
// portrait form's boxes, marks and pages judged by poppler and zbar, and its geometry where
// the layout rules give numbers.
#include "printing/banded/danfe_rl.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfe/ws/inut.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/danfe_rl_internal.h"
#include "printing/banded/danfe_rl_retrato.h"
#include "printing/tests/notas_teste.h"

namespace {

using printing::TRUViNFeDANFeRL;
using printing::teste::PdfInfo;
using printing::teste::Junto;
using printing::teste::PdfTexto;

int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (std::size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

struct DanfeRL : ::testing::Test {
  qvtest::TTempDir dir;
  nfe::TRUViNFe componente;
  TRUViNFeDANFeRL danfe;
  ui::TScriptedUi tela;

  DanfeRL() {
    danfe.SetRUViNFe(&componente);
    danfe.SetPathPDF(dir.Path() + "/pdf/");
    danfe.MostraPreview = true;
    ui::SetUi(&tela);
  }
  ~DanfeRL() override { ui::SetUi(nullptr); }

  // The note's portrait DANFE written to a file of the test's folder.
  std::string Pdf(const nfe::TNFe& n, const std::string& nome = "danfe.pdf") {
    danfe.SetNomeDocumento(nome);
    danfe.ImprimirDANFEPDF(&n);
    return danfe.ArquivoPDF();
  }
};

TEST_F(DanfeRL, NotaAutorizadaJulgadaPeloPopplerEPeloZbar) {
  nfe::TNFe n = printing::teste::NotaAutorizada(3, 1234);
  n.Dest.xNome = "Acme";
  n.Total.ICMSTot.vNF = 1234.5;
  n.Ide.dEmi = rtl::EncodeDateTime(2024, 3, 5, 10, 0, 0, 0);
  n.Dest.EnderDest.fone = "(11) 3333-4444";
  n.Dest.EnderDest.CEP = 1310100;
  const std::string pdf = Pdf(n);
  const std::string texto = PdfTexto(pdf);
  for (const char* t : {"DANFE", "SÉRIE 001", "Nº 000.001.234", "fl. 1/1", "DESTINATÁRIO / REMETENTE", "Acme",
                        "(11)3333-4444", "01310-100", "CÁLCULO DO IMPOSTO", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
                        "135240000012345 10/05/2024 10:31:05", "Consulta de autenticidade no portal nacional da NF-e",
                        "DADOS DO PRODUTO / SERVIÇOS", "RECEBEMOS DE", "DADOS ADICIONAIS", "1.234,50"}) {
    SCOPED_TRACE(t);
    EXPECT_NE(texto.find(t), std::string::npos);
  }
  // An authorised note has no red status text and no banner.
  EXPECT_EQ(texto.find("CANCELADA"), std::string::npos);
  EXPECT_EQ(texto.find("NÃO ENVIADA"), std::string::npos);
  const std::string chave = dfe::ChaveSemPrefixo(n.infNFe.ID);
  EXPECT_NE(printing::teste::CodigosNaPagina(pdf).find("CODE-128:" + chave), std::string::npos);
  const std::string info = PdfInfo(pdf);
  EXPECT_NE(info.find("DANFE - Nota fiscal nº 000.001.234"), std::string::npos);
  EXPECT_NE(info.find("Número:000.001.234; Data de emissão: 05/03/2024; Destinatário: Acme; CNPJ: " +
                      n.Dest.CNPJCPF + "; Valor total: 1.234,50"),
            std::string::npos)
      << info;
  danfe.FormatarNumeroDocumento = false;
  const std::string simples = PdfTexto(Pdf(n, "simples.pdf"));
  EXPECT_NE(simples.find("Nº 1234"), std::string::npos);
  EXPECT_NE(PdfInfo(danfe.ArquivoPDF()).find("DANFE - Nota fiscal nº 1234"), std::string::npos);
}

TEST_F(DanfeRL, MarcasDeSituacao) {
  struct Caso {
    const char* nome;
    int cStat;
    dfe::TRUViTipoEmissao tpEmis;
    std::vector<std::string> presentes, ausentes;
  };
  const Caso casos[] = {
      {"cancelada", 135, dfe::teNormal, {"NF-e CANCELADA"}, {"NÃO ENVIADA"}},
      {"denegada", 302, dfe::teNormal, {"NF-e DENEGADA"}, {"CANCELADA"}},
      {"nao_enviada",
       0,
       dfe::teNormal,
       {"NF-E NÃO ENVIADA PARA SEFAZ", "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL"},
       {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "Consulta de autenticidade"}},
      {"rejeitada", 539, dfe::teNormal, {"Duplicidade de NF-e"}, {"PROTOCOLO DE AUTORIZAÇÃO DE USO"}},
      {"fsda", 100, dfe::teFSDA, {"DADOS DA NF-E", "DANFE em Contingência - Impresso em decorrência de problemas técnicos"}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfe::TNFe n = printing::teste::NotaAutorizada();
    n.Ide.tpEmis = c.tpEmis;
    printing::teste::Chavear(n);
    n.procNFe.cStat = c.cStat;
    if (c.cStat == 539) n.procNFe.xMotivo = "Duplicidade de NF-e";
    if (c.cStat == 0) n.procNFe = nfe::TProcDFe();
    const std::string pdf = Pdf(n, std::string(c.nome) + ".pdf");
    const std::string texto = Junto(PdfTexto(pdf));
    for (const std::string& t : c.presentes) EXPECT_NE(texto.find(t), std::string::npos) << t;
    for (const std::string& t : c.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << t;
    if (c.tpEmis == dfe::teFSDA) {
      // The second barcode carries the 36 contingency digits.
      const std::string codigos = printing::teste::CodigosNaPagina(pdf);
      EXPECT_NE(codigos.find("CODE-128:" + componente.GerarChaveContingencia(n)), std::string::npos) << codigos;
    }
  }
}

TEST_F(DanfeRL, TresPaginasComCabecalhoEBannerEmCadaUma) {
  nfe::TNFe n = printing::teste::NotaAutorizada(110);
  n.procNFe.cStat = 135;
  n.Emit.IM = "12345";
  n.Total.ISSQNtot->vServ = 10;
  const std::string pdf = Pdf(n);
  ASSERT_EQ(printing::teste::PdfPaginas(pdf), 3);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    const std::string t = printing::teste::PdfTextoDaPagina(pdf, p);
    EXPECT_NE(t.find("fl. " + std::to_string(p) + "/3"), std::string::npos);
    // The red status text and the banner: twice per page.
    EXPECT_EQ(Ocorrencias(t, "NF-e CANCELADA"), 2);
    const bool primeira = p == 1;
    EXPECT_EQ(t.find("CÁLCULO DO ISSQN") != std::string::npos, primeira);
    EXPECT_EQ(t.find("DADOS ADICIONAIS") != std::string::npos, primeira);
    EXPECT_EQ(t.find("RECEBEMOS DE") != std::string::npos, primeira);
    EXPECT_EQ(t.find("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS") != std::string::npos, !primeira);
  }
}

TEST_F(DanfeRL, CanhotoNoRodapeSoNaPrimeiraPagina) {
  danfe.PosCanhoto = dfe::prRodape;
  danfe.ExibeResumoCanhoto = false;
  const std::string pdf = Pdf(printing::teste::NotaAutorizada(110));
  ASSERT_EQ(printing::teste::PdfPaginas(pdf), 3);
  const std::string p1 = printing::teste::PdfTextoDaPagina(pdf, 1);
  // At the foot of page 1, under "DADOS ADICIONAIS".
  EXPECT_GT(p1.find("RECEBEMOS DE"), p1.find("DADOS ADICIONAIS"));
  EXPECT_EQ(p1.find("EMISSÃO:"), std::string::npos);
  EXPECT_EQ(printing::teste::PdfTextoDaPagina(pdf, 2).find("RECEBEMOS DE"), std::string::npos);
}

TEST_F(DanfeRL, CanhotoEmBarraComOCodigoDaChave) {
  danfe.PosCanhotoLayout = dfe::prlBarra;
  const nfe::TNFe n = printing::teste::NotaAutorizada();
  // The stub's strip alone (the top 22 mm) holds the key's barcode too.
  EXPECT_NE(printing::teste::CodigosNaFaixa(Pdf(n, "barra.pdf"), 0, 22).find("CODE-128:" + dfe::ChaveSemPrefixo(n.infNFe.ID)),
            std::string::npos);
}

TEST_F(DanfeRL, ContinuacaoDasInformacoesComplementares) {
  nfe::TNFe n = printing::teste::NotaAutorizada(2);
  std::string longo;
  for (int i = 0; i < 400; ++i) longo += "palavra" + std::to_string(i) + " ";
  n.InfAdic.infCpl = longo + "FIM";
  const std::string pdf = Pdf(n);
  ASSERT_EQ(printing::teste::PdfPaginas(pdf), 2);
  EXPECT_EQ(printing::teste::PdfTextoDaPagina(pdf, 1).find("FIM"), std::string::npos);
  const std::string p2 = printing::teste::PdfTextoDaPagina(pdf, 2);
  EXPECT_NE(p2.find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  EXPECT_NE(p2.find("FIM"), std::string::npos);
  // Allowed on page 1, it follows the list there.
  danfe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = true;
  EXPECT_EQ(printing::teste::PdfPaginas(Pdf(n, "uma.pdf")), 1);
  // Grown automatically, the footer holds it all.
  danfe.ExpandirDadosAdicionaisAuto = true;
  n.InfAdic.infCpl = rtl::UTF8Copy(longo, 1, 1500) + " FIM";
  const std::string auto_ = PdfTexto(Pdf(n, "auto.pdf"));
  EXPECT_EQ(auto_.find("CONTINUAÇÃO DAS INFORMAÇÕES"), std::string::npos);
  EXPECT_NE(auto_.find("FIM"), std::string::npos);
}

TEST(DanfeRLCorte, ComplementoCortadoNaUltimaPalavraQueCabe) {
  report::TFont f;
  f.Name = "Times New Roman";
  f.Size = 9;
  std::string resto;
  // Fits whole.
  EXPECT_EQ(printing::banded::CortarTexto("curto", f, 400, 120, resto), "curto");
  EXPECT_EQ(resto, "");
  // Two lines of room: the words that fit, the rest after the blank cut at.
  std::string texto;
  for (int i = 0; i < 60; ++i) texto += "abc" + std::to_string(i) + " ";
  const double linha = report::TextHeight("X", f);
  const std::string cabe = printing::banded::CortarTexto(texto, f, 200, 2 * linha + 1, resto);
  EXPECT_LE(report::TextHeight(cabe, f, 200), 2 * linha + 1);
  EXPECT_EQ(cabe + " " + resto, texto);
  EXPECT_GT(report::TextHeight(cabe + " " + resto.substr(0, resto.find(' ')), f, 200), 2 * linha + 1);
  // No blank at all: the box stays empty and everything goes on.
  const std::string semEspaco(2000, 'x');
  EXPECT_EQ(printing::banded::CortarTexto(semEspaco, f, 200, linha, resto), "");
  EXPECT_EQ(resto, semEspaco);
}

// --- Geometry of the portrait boxes ------------------------------------------------------------

struct Retrato : DanfeRL {
  std::unique_ptr<printing::TfrlDANFeRLRetrato> form;
  report::TReport& Preparar(const nfe::TNFe& n) {
    form = std::make_unique<printing::TfrlDANFeRLRetrato>(danfe, n);
    form->RLNFe().Prepare();
    return form->RLNFe();
  }
};

TEST_F(Retrato, DuplicatasEmQuinzeLinhasDeQuatro) {
  nfe::TNFe n = printing::teste::NotaAutorizada();
  for (int i = 1; i <= 61; ++i) {
    nfe::TDupCollectionItem& d = n.Cobr.Dup.New();
    d.nDup = rtl::IntToStrZero(i, 3);
    d.dVenc = rtl::EncodeDate(2024, 6, 1);
    d.vDup = 10;
  }
  report::TReport& r = Preparar(n);
  using printing::banded::L;
  using printing::banded::S;
  EXPECT_EQ(L(r, "rllFatNum60").Caption, "060");
  EXPECT_EQ(L(r, "rllFatData60").Caption, "01/06/2024");
  EXPECT_EQ(L(r, "rllFatValor60").Caption, "10,00");
  EXPECT_EQ(r.FindObject("rllFatNum61"), nullptr);
  EXPECT_EQ(S(r, "rlsDupQuadro").Height, 27 + 13 * 14);
  while (n.Cobr.Dup.Count() > 5) n.Cobr.Dup.Delete(n.Cobr.Dup.Count() - 1);
  report::TReport& r5 = Preparar(n);
  EXPECT_EQ(S(r5, "rlsDupQuadro").Height, 40);
  EXPECT_EQ(printing::banded::Banda(r5, "rlbFatura").Height, 57);
}

TEST_F(Retrato, QuadroDoImpostoSemTributosAproximados) {
  nfe::TNFe n = printing::teste::NotaAutorizada();
  n.Total.ICMSTot.vTotTrib = 0;
  report::TReport& r = Preparar(n);
  using printing::banded::S;
  EXPECT_FALSE(printing::banded::L(r, "rllTotalTributos").Visible);
  const double esperados[] = {141, 285, 429, 573};
  const char* divisores[] = {"rlsDivImp1", "rlsDivImp2", "rlsDivImp3", "rlsDivImp5"};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(S(r, divisores[i]).Left + 0.5, esperados[i]) << divisores[i];
  n.Total.ICMSTot.vTotTrib = 12.5;
  report::TReport& r2 = Preparar(n);
  EXPECT_TRUE(printing::banded::L(r2, "rllTotalTributos").Visible);
  EXPECT_DOUBLE_EQ(S(r2, "rlsDivImp4").Left + 0.5, 460);
}

TEST_F(Retrato, VolumesEmLinhasDoTransportador) {
  nfe::TNFe n = printing::teste::NotaAutorizada();
  for (int i = 0; i < 3; ++i) {
    nfe::TVolCollectionItem& v = n.Transp.Vol.New();
    v.qVol = i + 1;
    v.esp = "CAIXA";
    v.pesoB = 10.5;
  }
  report::TReport& r = Preparar(n);
  using printing::banded::L;
  EXPECT_EQ(L(r, "rllTransQuantidade").Caption, "1");
  EXPECT_EQ(L(r, "rllTransQuantidade2").Caption, "3");
  EXPECT_EQ(L(r, "rllTransPesoBruto1").Caption, "10,500");
  EXPECT_DOUBLE_EQ(L(r, "rllTransQuantidade2").Top, L(r, "rllTransQuantidade").Top + 24);
  EXPECT_DOUBLE_EQ(printing::banded::S(r, "rlsTransp").Height, 3 * 30 + 1 + 24);
}

TEST_F(Retrato, ColunasDoProdutoPelasLargurasEPeloDesconto) {
  nfe::TNFe n = printing::teste::NotaAutorizada();
  danfe.ImprimeDescAcrescItem = nfe::idaiNunca;
  report::TReport& r = Preparar(n);
  using printing::banded::L;
  using printing::banded::M;
  EXPECT_EQ(M(r, "rlcCodigo").Caption, "CÓDIGO DO PROD. / SERV.");
  EXPECT_FALSE(M(r, "txtValorDesconto").Visible);
  EXPECT_EQ(M(r, "txtQuantidade").Width, 61);
  EXPECT_EQ(M(r, "txtValorUnitario").Width, 61);
  EXPECT_EQ(M(r, "txtValorTotal").Width, 64);
  EXPECT_EQ(L(r, "rlcQUANT1").Caption, "QUANTIDADE");
  EXPECT_EQ(L(r, "rlcVUNIT1").Caption, "VALOR");
  EXPECT_EQ(L(r, "rlcVUNIT2").Caption, "UNITÁRIO");
  EXPECT_EQ(L(r, "rlcVTOTAL1").Caption, "VALOR TOTAL");
  EXPECT_EQ(L(r, "rlcCST1").Caption, "CST");
  danfe.LarguraCodProd = 120;
  report::TReport& r2 = Preparar(n);
  EXPECT_EQ(M(r2, "rlcCodigo").Caption, "CÓDIGO DO PRODUTO / SERVIÇO");
  EXPECT_DOUBLE_EQ(M(r2, "txtDescricao").Left, 124);
}

TEST_F(Retrato, FontesDasConfiguracoes) {
  danfe.Fonte().Nome = printing::nfCourierNew;
  report::TReport& r = Preparar(printing::teste::NotaAutorizada());
  const report::TLabel& v = printing::banded::L(r, "rllDestNome");
  EXPECT_EQ(v.Font.Name, "Courier New");
  EXPECT_EQ(v.Font.Size, 7);
  danfe.Fonte().Nome = printing::nfArial;
  danfe.Fonte().Negrito = true;
  report::TReport& r2 = Preparar(printing::teste::NotaAutorizada());
  EXPECT_EQ(printing::banded::L(r2, "rllDestNome").Font.Name, "Arial");
  EXPECT_TRUE(printing::banded::L(r2, "rllDestNome").Font.Bold);
  EXPECT_EQ(printing::banded::M(r2, "rlmEndereco").Font.Size, 7);
}

// --- The component's requests -------------------------------------------------------------------

TEST_F(DanfeRL, EscolhaDoFormularioEExibeEAN) {
  danfe.SetTipoDANFE(dfe::tiPaisagem);
  danfe.SetExibeEAN(true);
  EXPECT_TRUE(danfe.ExibeEAN());
  danfe.SetTipoDANFE(dfe::tiRetrato);
  EXPECT_FALSE(danfe.ExibeEAN());
  danfe.SetExibeEAN(true);
  EXPECT_FALSE(danfe.ExibeEAN());
  // A label with the portrait type; the simplified strip keeps its own form.
  const nfe::TNFe n = printing::teste::NotaAutorizada();
  danfe.Etiqueta = true;
  EXPECT_NE(PdfTexto(Pdf(n, "etiqueta.pdf")).find("DANFE Etiqueta"), std::string::npos);
  danfe.SetTipoDANFE(dfe::tiSimplificado);
  EXPECT_NE(PdfTexto(Pdf(n, "simplificado.pdf")).find("DANFE Simplificado - Etiqueta"), std::string::npos);
}

TEST_F(DanfeRL, PdfDeCadaNotaCarregada) {
  const nfe::TNFe a = printing::teste::NotaAutorizada(1, 10);
  const nfe::TNFe b = printing::teste::NotaAutorizada(1, 11);
  printing::teste::Carregar(componente, a);
  printing::teste::Carregar(componente, b);
  danfe.FIndexImpressaoIndividual = 1;
  danfe.ImprimirDANFEPDF(nullptr);
  const std::string pa = dir.Path() + "/pdf/" + dfe::ChaveSemPrefixo(a.infNFe.ID) + "-nfe.pdf";
  const std::string pb = dir.Path() + "/pdf/" + dfe::ChaveSemPrefixo(b.infNFe.ID) + "-nfe.pdf";
  EXPECT_EQ(danfe.ArquivoPDF(), pa + "\r\n" + pb);
  EXPECT_TRUE(rtl::FileExists(pa));
  EXPECT_TRUE(rtl::FileExists(pb));
  EXPECT_EQ(danfe.FIndexImpressaoIndividual, 0);
  // One document name: both go to that file.
  danfe.SetNomeDocumento("danfe.pdf");
  danfe.ImprimirDANFEPDF(nullptr);
  EXPECT_EQ(danfe.ArquivoPDF(), dir.Path() + "/pdf/danfe.pdf\r\n" + dir.Path() + "/pdf/danfe.pdf");
  EXPECT_NE(PdfTexto(dir.Path() + "/pdf/danfe.pdf").find("Nº 000.000.011"), std::string::npos);
  // Into a stream: the last note alone.
  rtl::TMemoryStream s;
  s.WriteString("lixo");
  danfe.ImprimirDANFEPDF(s, nullptr);
  const std::string arq = dir.File("stream.pdf");
  rtl::WriteFileBytes(arq, s.Bytes());
  EXPECT_EQ(printing::teste::PdfPaginas(arq), 1);
  EXPECT_NE(PdfTexto(arq).find("Nº 000.000.011"), std::string::npos);
  // A name that cannot be used stops with the filter's error.
  EXPECT_THROW(printing::TfrlDANFeRL::SalvarPDF(printing::fdRetrato, danfe, a, "  "), dfe::ERUViDFeException);
}

TEST_F(DanfeRL, UmTrabalhoComTresNotasNumeradasAParte) {
  for (int i = 0; i < 3; ++i) printing::teste::Carregar(componente, printing::teste::NotaAutorizada(i == 1 ? 110 : 1, 20 + i));
  danfe.ImprimirDANFE(nullptr);
  ASSERT_EQ(tela.OpenedDocuments().size(), 1u);
  const std::string pdf = tela.OpenedDocuments().front();
  ASSERT_EQ(printing::teste::PdfPaginas(pdf), 5);
  EXPECT_NE(printing::teste::PdfTextoDaPagina(pdf, 1).find("fl. 1/1"), std::string::npos);
  EXPECT_NE(printing::teste::PdfTextoDaPagina(pdf, 4).find("fl. 3/3"), std::string::npos);
  EXPECT_NE(printing::teste::PdfTextoDaPagina(pdf, 5).find("fl. 1/1"), std::string::npos);
  // No loaded note: nothing at all.
  componente.NotasFiscais().Clear();
  danfe.ImprimirDANFE(nullptr);
  EXPECT_EQ(tela.OpenedDocuments().size(), 1u);
}

TEST_F(DanfeRL, EventosComANotaDaSuaChave) {
  const nfe::TNFe n = printing::teste::NotaAutorizada();
  printing::teste::Carregar(componente, n);
  printing::teste::Evento(componente, n, dfe::teCancelamento);
  nfe::TNFe outra = printing::teste::NotaAutorizada(1, 99);
  printing::teste::Evento(componente, outra, dfe::teCCe);
  danfe.ImprimirEVENTOPDF(nullptr);
  const std::string todos = danfe.ArquivoPDF();
  const std::size_t quebra = todos.find("\r\n");
  ASSERT_NE(quebra, std::string::npos);
  const std::vector<std::string> nomes = {todos.substr(0, quebra), todos.substr(quebra + 2)};
  ASSERT_EQ(nomes.size(), 2u);
  EXPECT_NE(nomes[0].find("110111" + dfe::ChaveSemPrefixo(n.infNFe.ID) + "01-procEventoNFe.pdf"), std::string::npos);
  // The first with its note (issuer and recipient blocks), the second without.
  EXPECT_NE(PdfTexto(nomes[0]).find("EMITENTE"), std::string::npos);
  EXPECT_EQ(PdfTexto(nomes[1]).find("EMITENTE"), std::string::npos);
  EXPECT_NE(PdfTexto(nomes[1]).find("CONDIÇÕES DE USO"), std::string::npos);
  // Into a stream with a note given: its first event only.
  rtl::TMemoryStream s;
  danfe.ImprimirEVENTOPDF(s, &n);
  rtl::WriteFileBytes(dir.File("ev.pdf"), s.Bytes());
  EXPECT_NE(PdfTexto(dir.File("ev.pdf")).find("Cancelamento por erro de digitacao do pedido"), std::string::npos);
  danfe.ImprimirEVENTO(nullptr);
  EXPECT_EQ(tela.OpenedDocuments().size(), 2u);
}

}  // namespace

// --- Landscape -------------------------------------------------------------------------------------

struct Paisagem : DanfeRL {
  Paisagem() { danfe.SetTipoDANFE(dfe::tiPaisagem); }
};

TEST_F(Paisagem, PaginasComCanhotoSoNaPrimeira) {
  nfe::TNFe n = printing::teste::NotaAutorizada(60);
  const std::string pdf = Pdf(n, "paisagem.pdf");
  ASSERT_EQ(printing::teste::PdfPaginas(pdf), 2);
  EXPECT_NE(PdfInfo(pdf).find("841.89 x 595.276"), std::string::npos);
  const std::string p1 = printing::teste::PdfTextoDaPagina(pdf, 1), p2 = printing::teste::PdfTextoDaPagina(pdf, 2);
  EXPECT_NE(p1.find("FL. 1/2"), std::string::npos);
  EXPECT_NE(p2.find("FL. 2/2"), std::string::npos);
  EXPECT_NE(Junto(p1).find("SÉRIE 1 "), std::string::npos);
  EXPECT_NE(p1.find("INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  EXPECT_EQ(p2.find("INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  EXPECT_NE(p1.find("RECEBEMOS DE"), std::string::npos);
  EXPECT_EQ(p2.find("RECEBEMOS DE"), std::string::npos);
  EXPECT_NE(printing::teste::CodigosNaPagina(pdf).find("CODE-128:" + dfe::ChaveSemPrefixo(n.infNFe.ID)),
            std::string::npos);
  EXPECT_NE(printing::teste::CodigosNaPagina(pdf, 2).find("CODE-128:" + dfe::ChaveSemPrefixo(n.infNFe.ID)),
            std::string::npos);
}

struct PaisagemForm : Paisagem {
  std::unique_ptr<printing::TfrlDANFeRL> form;
  report::TReport& Preparar(const nfe::TNFe& n) {
    form = printing::TfrlDANFeRL::Criar(printing::fdPaisagem, danfe, n);
    form->RLNFe().Prepare();
    return form->RLNFe();
  }
};

TEST_F(PaisagemForm, DuplicatasECaixaDaChaveSemOCanhoto) {
  nfe::TNFe n = printing::teste::NotaAutorizada(60);
  for (int i = 1; i <= 4; ++i) n.Cobr.Dup.New().nDup = std::to_string(i);
  report::TReport& r = Preparar(n);
  using printing::banded::L;
  using printing::banded::S;
  EXPECT_EQ(L(r, "rlsDupQuadro_t1").Caption, "DUPL");
  EXPECT_EQ(S(r, "rlsDupQuadro").Height, 27);
  EXPECT_EQ(printing::banded::Banda(r, "rlbFatura").Height, 28);
  // Page 2 has no stub: the key box took its room.
  EXPECT_FALSE(S(r, "pnlCanhoto").Visible);
  EXPECT_DOUBLE_EQ(S(r, "rlsChave").Width, 387 + 73);
  for (int i = 5; i <= 16; ++i) n.Cobr.Dup.New().nDup = std::to_string(i);
  report::TReport& r2 = Preparar(n);
  EXPECT_EQ(L(r2, "rlsDupQuadro_t1").Caption, "DUPLICATA");
  EXPECT_EQ(L(r2, "rllFatNum15").Caption, "15");
  EXPECT_EQ(r2.FindObject("rllFatNum16"), nullptr);
  EXPECT_EQ(S(r2, "rlsDupQuadro").Height, 27 + 12 * 2);
}

TEST_F(PaisagemForm, ColunasDeDescontoTotalLiquidoEEAN) {
  nfe::TNFe n = printing::teste::NotaAutorizada(1);
  n.Det.Items(0).Prod.vProd = 100;
  n.Det.Items(0).Prod.vDesc = 10;
  n.Det.Items(0).Prod.cEAN = "7891234567895";
  n.Total.ICMSTot.vDesc = 10;
  danfe.ImprimeTotalLiquido = true;
  danfe.SetExibeEAN(true);
  report::TReport& r = Preparar(n);
  using printing::banded::L;
  using printing::banded::M;
  EXPECT_EQ(M(r, "txtValorTotal").Caption, "10,00");
  EXPECT_EQ(L(r, "rlcVTOTAL2").Caption, "DESCONTO");
  EXPECT_EQ(M(r, "txtValorDesconto").Caption, "90,00");
  EXPECT_EQ(L(r, "rlcDESC2").Caption, "LÍQUIDO");
  EXPECT_TRUE(M(r, "txtEAN").Visible);
  EXPECT_EQ(M(r, "txtEAN").Caption, "7891234567895");
  // A percentage discount switches the net total off on the component.
  danfe.ImprimeDescPorPercentual = true;
  report::TReport& r2 = Preparar(n);
  EXPECT_EQ(L(r2, "rlcDESC1").Caption, "PERC.(%)");
  EXPECT_FALSE(danfe.ImprimeTotalLiquido);
}

TEST_F(PaisagemForm, AlturaDaLinhaDoProduto) {
  const struct {
    printing::TNomeFonte fonte;
    int espaco, altura;
  } casos[] = {{printing::nfArial, 12, 11}, {printing::nfArial, 14, 14}, {printing::nfCourierNew, 13, 13},
               {printing::nfTimesNewRoman, 7, 11}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.espaco);
    danfe.Fonte().Nome = c.fonte;
    danfe.EspacoEntreProdutos = c.espaco;
    report::TReport& r = Preparar(printing::teste::NotaAutorizada(1));
    EXPECT_EQ(printing::banded::Banda(r, "rlbItens").Height, c.altura);
  }
}

// --- Simplified and label ----------------------------------------------------------------------

TEST_F(DanfeRL, SimplificadoEEtiqueta) {
  nfe::TNFe n = printing::teste::NotaAutorizada(2);
  n.Emit.EnderEmit.nro = "0";
  for (int i = 1; i <= 16; ++i) {
    nfe::TDupCollectionItem& d = n.Cobr.Dup.New();
    d.nDup = "D" + rtl::IntToStrZero(i, 2);
    d.dVenc = rtl::EncodeDate(2024, 6, i);
    d.vDup = 5;
  }
  n.Cobr.Fat.nFat = "FAT-1";
  danfe.SetTipoDANFE(dfe::tiSimplificado);
  const std::string pdf = Pdf(n, "simplificado.pdf");
  ASSERT_EQ(printing::teste::PdfPaginas(pdf), 1);
  EXPECT_NE(PdfInfo(pdf).find("Page size:       255.118"), std::string::npos);  // 90 mm
  const std::string t = Junto(PdfTexto(pdf));
  for (const char* esperado : {"DANFE Simplificado da NF-e", "CHAVE DE ACESSO", "Protocolo de Autorização",
                               "135240000012345 10/05/2024 10:31:05", "EMISSÃO NORMAL", "Número: 000.001.234 - Série: 001",
                               "RUA DAS FLORES, CENTRO", "001", "002", "Qtde Total de Itens", "D15", "(Fonte: IBPT)",
                               "FAT-1"}) {
    SCOPED_TRACE(esperado);
    EXPECT_NE(t.find(esperado), std::string::npos);
  }
  EXPECT_EQ(t.find("D16"), std::string::npos);
  EXPECT_NE(printing::teste::CodigosNaPagina(pdf).find("CODE-128:" + dfe::ChaveSemPrefixo(n.infNFe.ID)),
            std::string::npos);
  // The label variant: no items, one total line.
  danfe.Etiqueta = true;
  const std::string e = Junto(PdfTexto(Pdf(n, "simplificado-etiqueta.pdf")));
  EXPECT_NE(e.find("DANFE Simplificado - Etiqueta"), std::string::npos);
  EXPECT_NE(e.find("VALOR TOTAL DA NOTA FISCAL:"), std::string::npos);
  EXPECT_EQ(e.find("Qtde Total de Itens"), std::string::npos);
  EXPECT_EQ(e.find("D01"), std::string::npos);
  // The label form, cancelled by the component with status 100.
  danfe.SetTipoDANFE(dfe::tiRetrato);
  danfe.Cancelada = true;
  const std::string pe = Pdf(n, "etiqueta.pdf");
  danfe.Cancelada = false;
  const std::string et = Junto(PdfTexto(pe));
  EXPECT_NE(et.find("DANFE Etiqueta"), std::string::npos);
  EXPECT_NE(et.find("Chave de Acesso para Consulta"), std::string::npos);
  EXPECT_NE(et.find("NF-e CANCELADA"), std::string::npos);
  EXPECT_NE(printing::teste::CodigosNaPagina(pe).find("CODE-128:" + dfe::ChaveSemPrefixo(n.infNFe.ID)),
            std::string::npos);
}
