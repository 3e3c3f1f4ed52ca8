// The banded DANFSe of the older NFS-e component: the portrait page judged by poppler and
// zbar (texts, title and keywords, fonts, the QR code), the PDF names of a list, one job for
// several notes with the pages of each numbered apart, the link with the component and the
// notes list printing through it.
#include "printing/nfse_legacy/danfse_rl_class.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "printing/nfse_legacy/danfse_formatos.h"
#include "printing/tests/notas_teste.h"
#include "tests/support/test_support.h"

namespace {

using nfse_legacy::TNFSe;
using printing::teste::Junto;
using printing::teste::PdfInfo;
using printing::teste::PdfFontes;
using printing::teste::PdfTexto;

void Nota(TNFSe& n, const std::string& numero) {
  n.Numero = numero;
  n.IdentificacaoRps.Numero = "45";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0);
  n.CodigoVerificacao = "AB12-CD34";
  n.Competencia = "202405";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.xItemListaServico = "Suporte técnico em informática";
  n.Servico.Discriminacao = "Manutenção mensal|Contrato 7/2024";
  n.Servico.Valores.ValorServicos = 1234.5;
  n.Servico.Valores.ValorLiquidoNfse = 1200;
  n.Servico.Valores.ValorIss = 24.69;
  n.Servico.Valores.BaseCalculo = 1234.5;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.ValorPis = 1;
  n.Servico.Valores.ValorCofins = 2;
  n.PrestadorServico.RazaoSocial = "Oficina de Sistemas Ltda";
  n.PrestadorServico.IdentificacaoPrestador.Cnpj = "11222333000181";
  n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = "998877";
  n.PrestadorServico.Endereco.Endereco = "Rua das Flores";
  n.PrestadorServico.Endereco.Numero = "100";
  n.PrestadorServico.Endereco.Bairro = "Centro";
  n.PrestadorServico.Endereco.CEP = "01001";
  n.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
  n.PrestadorServico.Endereco.xMunicipio = "São Paulo";
  n.PrestadorServico.Endereco.UF = "SP";
  n.PrestadorServico.Contato.Telefone = "1133334444";
  n.Tomador.RazaoSocial = "Padaria Pão Quente ME";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Link = "HTTPS://NFSE.EXEMPLO.GOV.BR/Consulta?n=" + numero + "&c=AB12";
  n.Producao = nfse_legacy::snSim;
}

struct DANFSeLegadoRL : ::testing::Test {
  qvtest::TTempDir dir;
  nfse_legacy::TRUViNFSe componente;
  printing::TRUViNFSeDANFSeRL danfse;
  ui::TScriptedUi tela;

  DANFSeLegadoRL() {
    danfse.SetRUViNFSe(&componente);
    danfse.SetPathPDF(dir.Path() + "/pdf/");
    danfse.Sistema = "Quorvantix";
    danfse.Prefeitura = "PREFEITURA DE SÃO PAULO;SECRETARIA DA FAZENDA";
    ui::SetUi(&tela);
  }
  ~DANFSeLegadoRL() override { ui::SetUi(nullptr); }

  TNFSe& Nova(const std::string& numero) {
    TNFSe& n = componente.NotasFiscais().Add().NFSe();
    Nota(n, numero);
    return n;
  }
  std::string Pdf(const TNFSe& n) {
    danfse.ImprimirDANFSePDF(&n);
    return danfse.ArquivoPDF();
  }
  static void Contem(const std::string& texto, std::initializer_list<std::string> partes) {
    for (const std::string& p : partes) {
      SCOPED_TRACE(p);
      EXPECT_NE(texto.find(p), std::string::npos) << texto;
    }
  }
};

TEST_F(DANFSeLegadoRL, RetratoComTextosDocumentoFontesEQRCode) {
  TNFSe& n = Nova("123");
  n.Producao = nfse_legacy::snNao;
  const std::string pdf = Pdf(n);
  EXPECT_EQ(pdf, dir.Path() + "/pdf/123A-nfse.pdf");
  const std::string t = Junto(PdfTexto(pdf));
  Contem(t, {"Nota Fiscal de Serviço Eletrônica - NFS-e", "PREFEITURA DE SÃO PAULO", "SECRETARIA DA FAZENDA",
             "00000000123", "10/05/2024 14:30", "AB12-CD34", "05/2024", "São Paulo", "Página 1/1",
             "PRESTADOR DE SERVIÇOS", "Oficina de Sistemas Ltda", "11.222.333/0001-81",
             "Rua das Flores, 100 - Centro - CEP: 01001-000", "3550308 - São Paulo", "(11)3333-4444",
             "TOMADOR DE SERVIÇOS", "Padaria Pão Quente ME", "123.456.789-09",
             "DISCRIMINAÇÃO DOS SERVIÇOS", "Manutenção mensal Contrato 7/2024",
             "01.07 - Suporte técnico em informática", "VALOR TOTAL DA NOTA = R$ 1.234,50",
             "(-) Retenções Federais 3,00", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "OUTRAS INFORMAÇÕES",
             "DATA E HORA DA IMPRESSÃO:", "Desenvolvido por Quorvantix"});
  const std::string info = PdfInfo(pdf);
  EXPECT_NE(info.find("Title:           NFSe - 123"), std::string::npos) << info;
  EXPECT_NE(info.find("Keywords:        Número:123; Data de emissão: 10/05/2024; Tomador: Padaria Pão Quente ME; "
                      "CNPJ: 12345678909; Valor total: 1.234,50"),
            std::string::npos)
      << info;
  const std::string fontes = PdfFontes(pdf);
  EXPECT_NE(fontes.find("LiberationSerif"), std::string::npos) << fontes;
  EXPECT_EQ(fontes.find(" no  "), std::string::npos) << "every font embedded:\n" << fontes;
  // The QR code holds the link as written, capitals included.
  EXPECT_NE(printing::teste::CodigosNaPagina(pdf).find("QR-Code:" + n.Link), std::string::npos);
  // Page 1 kept beside the test's output for a person to look at.
  std::string lixo;
  printing::teste::Rodar("pdftoppm -r 96 -png -f 1 -l 1 -singlefile " + printing::teste::Aspas(pdf) +
                             " danfse_legado_retrato",
                         lixo);
  EXPECT_TRUE(rtl::FileExists("danfse_legado_retrato.png"));
}

TEST_F(DANFSeLegadoRL, CanceladaAvisoFallbacksEItensDetalhados) {
  // A cancelled note in homologation shows the cancellation alone; one in production
  // shows it too.
  for (const auto producao : {nfse_legacy::snNao, nfse_legacy::snSim}) {
    SCOPED_TRACE(producao);
    componente.NotasFiscais().Clear();
    TNFSe& n = Nova("77");
    n.Producao = producao;
    n.NfseCancelamento.DataHora = rtl::EncodeDate(2024, 5, 11);
    const std::string t = Junto(PdfTexto(Pdf(n)));
    EXPECT_NE(t.find("NFS-e CANCELADA"), std::string::npos) << t;
    EXPECT_EQ(t.find("AMBIENTE DE HOMOLOGAÇÃO"), std::string::npos) << t;
  }

  // No issuer data in the note: the form's; no taker document: zeros; items one per line,
  // a zero total settled in the note.
  componente.NotasFiscais().Clear();
  TNFSe& n = Nova("abc");
  n.PrestadorServico = nfse_legacy::TDadosPrestador();
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Link.clear();
  danfse.RazaoSocial = "Razão da Configuração";
  danfse.Endereco = "  Av. Reserva, 9  ";
  danfse.Fone = "011987654321";
  danfse.DetalharServico = true;
  danfse.ImprimeCanhoto = true;
  auto& item = n.Servico.ItemServico.New();
  item.Quantidade = 2;
  item.ValorUnitario = 10.5;
  item.Descricao = "Hora técnica";
  const std::string t = Junto(PdfTexto(Pdf(n)));
  Contem(t, {"00000000000", "Razão da Configuração", "Av. Reserva, 9", "000.000.000-00", "Qtde", "Descrição",
             "2,00 Hora técnica 10,50 21,00", "Recebi(emos) de Razão da Configuração",
             "Emissão:10/05/24-Tomador:Padaria Pão Quente ME-Total:1.200,00", "Número da Nota"});
  EXPECT_EQ(t.find("Manutenção mensal"), std::string::npos) << "the free description gives way to the items";
  EXPECT_EQ(n.Servico.ItemServico.Items(0).ValorTotal, rtl::Currency(21));
}

TEST(DANFSeLegadoFormatos, CompetenciaENumero) {
  struct Caso { const char* entrada; const char* esperado; };
  for (const Caso& c : {Caso{"202405", "05/2024"}, Caso{"05/2024", "05/2024"}, Caso{"2024-05-01", "05/2024"},
                        Caso{"01/05/2024", "05/2024"}, Caso{"2024-05-01T00:00:00", "05/2024"},
                        Caso{"", ""}}) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(printing::Competencia(c.entrada), c.esperado);
  }
  EXPECT_EQ(printing::NumeroNota("123"), "00000000123");
  EXPECT_EQ(printing::NumeroNota("12A"), "00000000000");
  EXPECT_EQ(printing::FormatarCEPTexto("1234"), "01234-000");
  EXPECT_EQ(printing::FormatarCEPTexto("123456789"), "12345-678");
}

TEST_F(DANFSeLegadoRL, UmTrabalhoComPaginasNumeradasPorNota) {
  TNFSe& longa = Nova("1");
  for (int i = 0; i < 120; ++i) longa.Servico.Discriminacao += "|Linha de serviço " + std::to_string(i);
  componente.Configuracoes().Geral();  // the provider's marker is empty: "|" stays
  Nova("2");
  Nova("3");
  danfse.MostraPreview = true;
  componente.NotasFiscais().Imprimir();
  ASSERT_EQ(tela.OpenedDocuments().size(), 1u);
  const std::string pdf = tela.OpenedDocuments().front();
  ASSERT_GE(printing::teste::PdfPaginas(pdf), 4);
  std::string numeros;
  for (int p = 1; p <= printing::teste::PdfPaginas(pdf); ++p) {
    const std::string t = Junto(printing::teste::PdfTextoDaPagina(pdf, p));
    const std::string rotulo = "Página ";
    const std::size_t i = t.find(rotulo);
    ASSERT_NE(i, std::string::npos) << t;
    numeros += t.substr(i + rotulo.size(), 3) + " ";
  }
  // The first note takes two pages or more; each note counts from 1.
  EXPECT_EQ(numeros, "1/2 2/2 1/1 1/1 ");
  rtl::DeleteFile(pdf);
}

TEST_F(DANFSeLegadoRL, NomesDosPdfsDeUmaLista) {
  Nova("10");
  Nova("../11").IdentificacaoRps.Serie = "B/";
  Nova("12");
  componente.NotasFiscais().ImprimirPDF();
  EXPECT_EQ(danfse.ArquivoPDF(), dir.Path() + "/pdf/12A-nfse.pdf");
  // Only letters, digits and "-" of a note's fields name its file.
  EXPECT_TRUE(rtl::FileExists(dir.Path() + "/pdf/11B-nfse.pdf"));
  // One document name: the notes of one request never overwrite each other.
  danfse.SetNomeDocumento("LOTE");
  componente.NotasFiscais().ImprimirPDF();
  for (const char* f : {"LOTE-nfse.pdf", "LOTE-nfse-2.pdf", "LOTE-nfse-3.pdf"}) {
    SCOPED_TRACE(f);
    const std::string arquivo = dir.Path() + "/pdf/" + f;
    ASSERT_TRUE(rtl::FileExists(arquivo));
  }
  EXPECT_NE(Junto(PdfTexto(dir.Path() + "/pdf/LOTE-nfse-3.pdf")).find("00000000012"), std::string::npos);
  EXPECT_EQ(danfse.ArquivoPDF(), dir.Path() + "/pdf/LOTE-nfse-3.pdf");
}

TEST_F(DANFSeLegadoRL, VinculoERecusas) {
  nfse_legacy::TRUViNFSe outro;
  danfse.SetRUViNFSe(&outro);
  EXPECT_EQ(componente.DANFSE(), nullptr);
  EXPECT_EQ(outro.DANFSE(), &danfse);
  componente.SetDANFSE(&danfse);
  EXPECT_EQ(outro.DANFSE(), nullptr);
  EXPECT_EQ(danfse.RUViNFSe(), &componente);
  // Nothing to print: nothing happens.
  danfse.ImprimirDANFSe(nullptr);
  danfse.ImprimirDANFSePDF(nullptr);
  EXPECT_TRUE(tela.OpenedDocuments().empty());
  EXPECT_EQ(danfse.ArquivoPDF(), "");

  printing::TRUViNFSeDANFSeClass base;
  struct Caso { std::function<void()> f; const char* msg; };
  for (const Caso& c : {Caso{[&] { base.VisualizarDANFSe(nullptr); }, "VisualizarDANFSe"},
                        Caso{[&] { base.ImprimirDANFSe(nullptr); }, "ImprimirDANFSe"},
                        Caso{[&] { base.ImprimirDANFSePDF(nullptr); }, "ImprimirDANFSePDF"},
                        Caso{[&] { danfse.VisualizarDANFSe(nullptr); }, "VisualizarDANFSe"}}) {
    SCOPED_TRACE(c.msg);
    try {
      c.f();
      ADD_FAILURE() << "no error";
    } catch (const nfse_legacy::ERUViNFSeException& e) {
      EXPECT_STREQ(e.what(), c.msg);
    }
  }
}

TEST_F(DANFSeLegadoRL, PastaPorDocumentoComADataDeHoje) {
  TNFSe& n = Nova("5");
  n.DataEmissao = rtl::EncodeDate(2020, 1, 15);
  danfse.UsaSeparadorPathPDF = true;
  componente.Configuracoes().Arquivos().SetEmissaoPathNFSe(false);
  componente.Configuracoes().Arquivos().SetSepararPorAno(true);
  const std::string pdf = Pdf(n);
  EXPECT_EQ(pdf.find("2020"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find(rtl::FormatDateTime("yyyy", rtl::Now())), std::string::npos) << pdf;
  EXPECT_TRUE(rtl::FileExists(pdf));
}

}  // namespace
