// The template DANFSe of both NFS-e components: the named tables as the templates read them
// (formats, widths, the national layout's shortening, the issued note's values), the named
// objects, the template's loading rule and messages, and the PDFs of a list judged by
// poppler and zbar, on the small fixture templates.
#include "printing/nfse/danfse_fr.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/db/mem_table.h"
#include "platform/report/template.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "printing/nfse_legacy/danfse_fr.h"
#include "printing/tests/notas_teste.h"
#include "tests/support/test_support.h"

namespace {

using printing::teste::Junto;
using printing::teste::PdfInfo;
using printing::teste::PdfTexto;

std::string ModeloFr(const std::string& nome) { return qvtest::FixturePath("nfse/danfse_fr/" + nome); }

void NotaX(nfse::TNFSe& n, const std::string& numero) {
  n.Numero = numero;
  n.IdentificacaoRps.Numero = "45";
  n.IdentificacaoRps.Serie = "E";
  n.DataEmissao = rtl::EncodeDateTime(2024, 3, 5, 14, 0, 0, 0);
  n.Competencia = rtl::EncodeDate(2024, 3, 1);
  n.Link = "https://www.nfse.gov.br/consultapublica?chave=" + numero;
  n.Prestador.RazaoSocial = "Oficina de Sistemas Ltda";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoEstadual = "110042490114";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.CEP = "1310100";
  n.Tomador.RazaoSocial = "Padaria Pão Quente ME";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.Contato.Telefone = "011987654321";
  n.Servico.Discriminacao = "Suporte|Contrato 7";
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.ValorIss = 20;
  n.Servico.Valores.ValorLiquidoNfse = 980;
  auto& item = n.Servico.ItemServico.New();
  item.Descricao = "Hora técnica";
  item.Quantidade = 2.5;
  item.ValorUnitario = 1234.5;
  item.ValorTotal = 3086.25;
}

struct DANFSeXModelo : ::testing::Test {
  qvtest::TTempDir dir;
  nfse::TRUViNFSeX componente;
  printing::TRUViNFSeXDANFSeFR danfse;
  ui::TScriptedUi tela;

  DANFSeXModelo() {
    componente.SetProvedor(nfse::proPadraoNacional, nfse::ve100, false);
    danfse.SetRUViNFSe(&componente);
    danfse.SetPathPDF(dir.Path() + "/pdf/");
    danfse.FastFile = ModeloFr("DANFSE.fr3");
    danfse.Prefeitura = "PREFEITURA DE SÃO PAULO";
    ui::SetUi(&tela);
  }
  ~DANFSeXModelo() override { ui::SetUi(nullptr); }

  nfse::TNFSe& Nova(const std::string& numero) {
    nfse::TNFSe& n = componente.NotasFiscais().New().NFSe();
    NotaX(n, numero);
    return n;
  }
  std::string Campo(const char* tabela, const char* coluna) {
    return danfse.Tabela(tabela).FieldByName(coluna).AsString();
  }
};

TEST_F(DANFSeXModelo, TabelasDaNota) {
  ASSERT_NE(componente.Provider(), nullptr);
  nfse::TNFSe& n = Nova("12345");
  n.infNFSe.cStat = 150;
  n.OptanteSN = nfse::osnOptanteMEEPP;
  n.RegimeApuracaoSN = nfse::raFederaisSN;
  n.IBSCBS.dest.xNome = std::string(100, 'D');
  n.Servico.Valores.tribMun.tribISSQN = nfse::tiImunidade;
  n.Servico.Valores.tribMun.tpImunidade = nfse::timTemplos;
  n.Servico.Valores.IssRetido = nfse::stRetencao;
  n.NfseSubstituidora = "99";
  n.NfseCancelamento.DataHora = rtl::EncodeDate(2024, 3, 6);
  danfse.SetProvedor(nfse::proPadraoNacional);
  danfse.PreencherDados(n);
  struct Caso { const char* tabela; const char* coluna; std::string esperado; };
  for (const Caso& c : {
           Caso{"Identificacao", "NumeroNFSe", "0000.00000012345"}, Caso{"Identificacao", "Numero", "0000.00000000045"},
           Caso{"Identificacao", "id", "45E"}, Caso{"Identificacao", "xsitNFSe", "-"},
           Caso{"Identificacao", "Competencia", "01/03/2024"}, Caso{"Identificacao", "DataEmissao", "05/03/2024 14:00:00"},
           Caso{"Identificacao", "xtpAmb", "Produção"}, Caso{"Prestador", "Cnpj", "11.222.333/0001-81"},
           Caso{"Prestador", "InscricaoEstadual", "110.042.490.114"}, Caso{"Prestador", "CEP", "01310-100"},
           Caso{"Prestador", "RegimeApuracao", "Federais pelo SN"}, Caso{"Tomador", "CpfCnpj", "123.456.789-09"},
           Caso{"Tomador", "Telefone", "(11)98765-4321"}, Caso{"Destinatario", "RazaoSocial", std::string(77, 'D') + "..."},
           Caso{"Destinatario", "CodigoPais", "0"}, Caso{"Destinatario", "CodigoMunicipio", "-"},
           Caso{"Servicos", "Discriminacao", "Suporte|Contrato 7"},
           Caso{"Servicos", "xtpImunidade", "Templos de qualquer culto (CF/88, art. 1"},
           Caso{"Servicos", "DescricaoTotalRetDemo", "TOTAL RETENÇÕES"}, Caso{"ItensServico", "Quantidade", "2,5"},
           Caso{"ItensServico", "ValorUnitario", "1.234,50"}, Caso{"ItensServico", "ValorTotal", "3.086,25"},
           Caso{"Parametros", "Mensagem0", "SUBSTITUÍDA"}, Caso{"Parametros", "Nome_Prefeitura", "PREFEITURA DE SÃO PAULO"},
           Caso{"Parametros", "xMunicipioIncidencia", "Nenhum"}, Caso{"Parametros", "LogoExpandido", "1"},
       }) {
    SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
    EXPECT_EQ(Campo(c.tabela, c.coluna), c.esperado);
  }
  // Every table holds one row per note, the items one per item.
  EXPECT_EQ(danfse.Tabela("Identificacao").RecordCount(), 1);
  EXPECT_EQ(danfse.Tabela("ItensServico").RecordCount(), 1);
  EXPECT_TRUE(danfse.Tabela("Parametros").FieldByName("LogoCarregado").IsNull());

  // Other providers: the recipient's name cut to the column, the competence as month/year, a
  // date at 00:45 printed as a date, a 17-character number cut to 15.
  n.IBSCBS.dest.xNome = std::string(100, 'E');
  n.Numero = "12345678901234567";
  n.DataEmissao = rtl::EncodeDateTime(2024, 3, 5, 0, 45, 0, 0);
  danfse.SetProvedor(nfse::proBetha);
  danfse.PreencherDados(n);
  EXPECT_EQ(Campo("Destinatario", "RazaoSocial"), std::string(80, 'E'));
  EXPECT_EQ(Campo("Identificacao", "Competencia"), "03/2024");
  EXPECT_EQ(Campo("Identificacao", "DataEmissao"), "05/03/2024");
  EXPECT_EQ(Campo("Identificacao", "NumeroNFSe"), "1234.56789012345");
  n.IBSCBS.dest.xNome = std::string(80, 'F');
  danfse.SetProvedor(nfse::proPadraoNacional);
  danfse.PreencherDados(n);
  EXPECT_EQ(Campo("Destinatario", "RazaoSocial"), std::string(80, 'F'));
}

TEST_F(DANFSeXModelo, ValoresDaNFSeEmitidaPrevalecem) {
  nfse::TNFSe& n = Nova("1");
  n.Servico.Valores.ValorLiquidoNfse = 0;
  n.ValoresNfse.ValorIss = 12.5;
  n.ValoresNfse.BaseCalculo = 625;
  n.ValoresNfse.Aliquota = 2;
  danfse.PreencherDados(n);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 625);
  EXPECT_DOUBLE_EQ(danfse.Tabela("Servicos").FieldByName("ValorLiquidoNfse").AsFloat(), 625);
  EXPECT_DOUBLE_EQ(danfse.Tabela("Servicos").FieldByName("ValorIss").AsFloat(), 12.5);

  nfse::TNFSe& sem = Nova("2");
  danfse.PreencherDados(sem);
  EXPECT_DOUBLE_EQ(sem.ValoresNfse.ValorLiquidoNfse, 0);
  EXPECT_DOUBLE_EQ(danfse.Tabela("Servicos").FieldByName("ValorIss").AsFloat(), 20);
}

TEST_F(DANFSeXModelo, ModeloAusenteEmBrancoOuTexto) {
  Nova("1");
  struct Caso { std::string fastFile, mensagem; };
  for (const Caso& c : {Caso{"", "Caminho do arquivo de impressão do DANFSe não assinalado."},
                        Caso{dir.File("falta.fr3"),
                             "Caminho do arquivo de impressão do DANFSe \"" + dir.File("falta.fr3") + "\" inválido."}}) {
    SCOPED_TRACE(c.fastFile);
    danfse.FastFile = c.fastFile;
    try {
      danfse.ImprimirDANFSePDF(nullptr);
      ADD_FAILURE() << "no error";
    } catch (const printing::ERUViNFSeXDANFSeFR& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
    EXPECT_EQ(danfse.ArquivoPDF(), "");
  }
  // The extension in any case names a file; a blank after it makes the setting template text.
  const std::string maiusculo = dir.File("MODELO.FR3");
  rtl::CopyFile(ModeloFr("DANFSE.fr3"), maiusculo, false);
  danfse.FastFile = maiusculo;
  danfse.ImprimirDANFSePDF(nullptr);
  EXPECT_TRUE(rtl::FileExists(danfse.ArquivoPDF()));
  danfse.FastFile = maiusculo + " ";
  EXPECT_THROW(danfse.ImprimirDANFSePDF(nullptr), rtl::Exception);
  // The template's own text prints without a file.
  danfse.FastFile = qvtest::ReadFile(ModeloFr("DANFSE.fr3"));
  danfse.SetNomeDocumento("texto");
  componente.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  danfse.ImprimirDANFSePDF(nullptr);
  const std::string t = Junto(PdfTexto(danfse.ArquivoPDF()));
  EXPECT_NE(t.find("PREFEITURA DE SÃO PAULO"), std::string::npos) << t;
  EXPECT_EQ(t.find("SEM VALOR FISCAL"), std::string::npos) << "the homologation notice in production";
}

TEST_F(DANFSeXModelo, PdfsDaListaObjetosEQRCode) {
  Nova("101").Numero.clear();
  Nova("102");
  Nova("103");
  componente.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  danfse.ImprimeCanhoto = false;
  danfse.MargemDireita = 7;
  componente.NotasFiscais().ImprimirPDF();
  const std::string pasta = dir.Path() + "/pdf/";
  EXPECT_EQ(danfse.ArquivoPDF(), pasta + componente.GetNumID(&componente.NotasFiscais().Items(2).NFSe()) + "-nfse.pdf");
  const std::string primeiro = pasta + componente.GetNumID(&componente.NotasFiscais().Items(0).NFSe()) + "-nfse.pdf";
  const std::string t = Junto(PdfTexto(primeiro));
  // An RPS without NFS-e number: its date and the caption "Data do RPS".
  for (const char* s : {"Data do RPS", "SEM VALOR FISCAL", "Hora técnica 2,5 x 1.234,50 = 3.086,25", "Projeto RUVi"}) {
    SCOPED_TRACE(s);
    EXPECT_NE(t.find(s), std::string::npos) << t;
  }
  EXPECT_EQ(t.find("Recebemos os serviços"), std::string::npos) << "the stub follows ImprimeCanhoto";
  EXPECT_NE(PdfInfo(primeiro).find("Subject:         Nota Fiscal de Serviço Eletrônica"), std::string::npos);
  EXPECT_NE(Junto(PdfTexto(danfse.ArquivoPDF())).find("NFS-e 0000.00000000103"), std::string::npos);
  EXPECT_NE(printing::teste::CodigosNaPagina(danfse.ArquivoPDF()).find("QR-Code:https://www.nfse.gov.br/consultapublica?chave=103"),
            std::string::npos);

  // One document name for the list: distinct files all the same.
  danfse.SetNomeDocumento("LOTE.pdf");
  componente.NotasFiscais().ImprimirPDF();
  for (const char* f : {"LOTE.pdf", "LOTE-2.pdf", "LOTE-3.pdf"}) EXPECT_TRUE(rtl::FileExists(pasta + f)) << f;
  EXPECT_NE(Junto(PdfTexto(pasta + "LOTE-2.pdf")).find("0000.00000000102"), std::string::npos);

  // The whole list in one job, each note after the other.
  danfse.MostraPreview = true;
  componente.NotasFiscais().Imprimir();
  ASSERT_EQ(tela.OpenedDocuments().size(), 1u);
  EXPECT_EQ(printing::teste::PdfPaginas(tela.OpenedDocuments().front()), 3);
  // The template's right margin replaced: the text starts where it did, the page keeps A4.
  EXPECT_NE(PdfInfo(primeiro).find("595.276 x 841.89"), std::string::npos);
}

TEST_F(DANFSeXModelo, SemComponenteOuListaVazia) {
  printing::TRUViNFSeXDANFSeFR solto;
  solto.FastFile = ModeloFr("DANFSE.fr3");
  EXPECT_THROW(solto.ImprimirDANFSe(nullptr), printing::ERUViNFSeXDANFSeFR);
  EXPECT_THROW(solto.PreparedReport(), printing::ERUViNFSeXDANFSeFR);
  solto.FastFile = " ";
  EXPECT_EQ(solto.PreparedReport(), nullptr);
  danfse.ImprimirDANFSePDF(nullptr);
  danfse.ImprimirDANFSe(nullptr);
  EXPECT_EQ(danfse.ArquivoPDF(), "");
  EXPECT_TRUE(tela.OpenedDocuments().empty());
  EXPECT_EQ(componente.DANFSE(), &danfse);
}

// --- The older component's template form ----------------------------------------------------

struct DANFSeLegadoModelo : ::testing::Test {
  qvtest::TTempDir dir;
  nfse_legacy::TRUViNFSe componente;
  printing::TRUViNFSeDANFSeFR danfse;

  DANFSeLegadoModelo() {
    danfse.SetRUViNFSe(&componente);
    danfse.SetPathPDF(dir.Path() + "/pdf/");
    danfse.FastFile = ModeloFr("DANFSE_LEGADO.fr3");
  }
  nfse_legacy::TNFSe& Nova(const std::string& numero) {
    nfse_legacy::TNFSe& n = componente.NotasFiscais().Add().NFSe();
    n.Numero = numero;
    n.IdentificacaoRps.Numero = numero;
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0);
    n.Competencia = "2024-05";
    n.Servico.CodigoMunicipio = "3550308";
    n.Servico.ItemListaServico = "1.05";
    n.Servico.Valores.IssRetido = nfse_legacy::stRetencao;
    n.PrestadorServico.RazaoSocial = "Oficina da Nota";
    return n;
  }
  std::string Campo(const char* tabela, const char* coluna) {
    return danfse.Tabela(tabela).FieldByName(coluna).AsString();
  }
};

TEST_F(DANFSeLegadoModelo, TabelasPorProvedor) {
  nfse_legacy::TNFSe& n = Nova("12345");
  n.Cancelada = nfse_legacy::snSim;
  n.Producao = nfse_legacy::snNao;
  danfse.Provedor = nfse_legacy::proGINFES;
  danfse.PreencherDados(n);
  EXPECT_EQ(Campo("Identificacao", "NumeroNFSe"), "0000.00000012345");
  EXPECT_EQ(Campo("Identificacao", "DataEmissao"), "10/05/2024 14:30:00");
  EXPECT_EQ(Campo("Identificacao", "Competencia"), "2024-05");
  EXPECT_EQ(Campo("Servicos", "IssRetido"),
            nfse_legacy::SituacaoTributariaDescricao(nfse_legacy::stRetencao).substr(0, 1));
  EXPECT_EQ(Campo("Servicos", "DescricaoTotalRetDemo"), "TOTAL RETENÇÕES");
  EXPECT_EQ(Campo("Parametros", "CodigoMunicipio"), Campo("Parametros", "MunicipioIncidencia"));
  EXPECT_NE(Campo("Parametros", "CodigoMunicipio").find("Sao Paulo"), std::string::npos);
  EXPECT_EQ(Campo("Parametros", "Mensagem0"),
            rtl::UTF8Copy("NFSe CANCELADA\r\nAMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", 1, 50));

  danfse.Provedor = nfse_legacy::proABRASFv2;
  danfse.PreencherDados(n);
  EXPECT_EQ(Campo("Identificacao", "DataEmissao"), "10/05/2024");

  danfse.Provedor = nfse_legacy::proEL;
  danfse.PreencherDados(n);
  EXPECT_NE(Campo("Servicos", "xItemListaServico"), "");
  EXPECT_EQ(Campo("Parametros", "MunicipioIncidencia"), "No Município");
  EXPECT_EQ(Campo("Parametros", "TipoRecolhimento"), "Retido na Fonte");
  EXPECT_EQ(Campo("Parametros", "Mensagem0").substr(0, 9), "CANCELADA");

  danfse.Provedor = nfse_legacy::proAdm;
  danfse.PreencherDados(n);
  EXPECT_EQ(Campo("Parametros", "CodigoMunicipio"), "3550308");

  // The configured issuer with an address replaces the note's, the country stays.
  n.PrestadorServico.Endereco.CodigoPais = 1058;
  componente.Configuracoes().Geral().Emitente().RazSocial = "Emitente Configurado";
  componente.Configuracoes().Geral().Emitente().DadosEmitente.Endereco = "Rua A";
  danfse.PreencherDados(n);
  EXPECT_EQ(Campo("Prestador", "RazaoSocial"), "Emitente Configurado");
  EXPECT_EQ(Campo("Prestador", "CodigoPais"), "1058");
}

TEST_F(DANFSeLegadoModelo, PdfDeCadaNotaDaLista) {
  Nova("1");
  Nova("2");
  Nova("3");
  componente.NotasFiscais().ImprimirPDF();
  for (const char* numero : {"1", "2", "3"}) {
    const std::string arquivo = dir.Path() + "/pdf/" + numero + "A-nfse.pdf";
    ASSERT_TRUE(rtl::FileExists(arquivo)) << arquivo;
    EXPECT_NE(Junto(PdfTexto(arquivo)).find("NFS-e 0000.0000000000" + std::string(numero)), std::string::npos);
  }
  // A note given: one file, whatever the list holds beyond it.
  danfse.SetNomeDocumento("avulsa");
  danfse.ImprimirDANFSePDF(&componente.NotasFiscais().Items(1).NFSe());
  EXPECT_EQ(danfse.ArquivoPDF(), dir.Path() + "/pdf/avulsa-nfse.pdf");
  EXPECT_FALSE(rtl::FileExists(dir.Path() + "/pdf/avulsa-nfse-2.pdf"));
  danfse.FastFile = dir.File("nada.fr3");
  EXPECT_THROW(danfse.ImprimirDANFSe(nullptr), printing::ERUViNFSeDANFSeFR);
}

}  // namespace
