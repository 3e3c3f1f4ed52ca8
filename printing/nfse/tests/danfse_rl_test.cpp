// The banded DANFSe of TRUViNFSeX: the layout each provider gets, the texts each layout
// prints (judged by pdftotext, pdfinfo, pdffonts and zbarimg on pdftoppm pages), the PDF
// names, the link with the component and the prestador and tomador values. Page 1 of each
// layout is kept as danfse-<layout>.png in the test's working folder.
#include "printing/nfse/danfse_rl_class.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/providers/pronim_abrasf.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "printing/nfse/danfse_rl_internal.h"
#include "printing/tests/notas_teste.h"
#include "tests/support/test_support.h"

namespace {

using printing::TRUViNFSeXDANFSeRL;
using printing::teste::Junto;
using printing::teste::PdfInfo;
using printing::teste::PdfTexto;

constexpr const char* kLink = "https://nfse.exemplo.gov.br/consulta?chave=35503082211222333000181000000000012325010000000123&v=1";

// A note with every party and value the layouts print.
nfse::TNFSe NotaRl(const std::string& numero = "123") {
  nfse::TNFSe n;
  n.Numero = numero;
  n.CodigoVerificacao = "AB12-CD34";
  n.DataEmissao = rtl::EncodeDateTime(2024, 5, 15, 14, 5, 9, 0);
  n.DataEmissaoRps = rtl::EncodeDateTime(2024, 5, 15, 9, 0, 0, 0);
  n.Competencia = rtl::EncodeDate(2024, 5, 15);
  n.IdentificacaoRps.Numero = "77";
  n.IdentificacaoRps.Serie = "A1";
  n.Link = kLink;
  n.Prestador.RazaoSocial = "Oficina Exemplo Ltda";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  n.Prestador.Endereco.Endereco = "Rua das Flores";
  n.Prestador.Endereco.Numero = "10";
  n.Prestador.Endereco.Bairro = "Centro";
  n.Prestador.Endereco.xMunicipio = "Sao Paulo";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.CEP = "01310100";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.RazaoSocial = "Cliente Tomador SA";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678901";
  n.Tomador.Endereco.Endereco = "Av. Paulista";
  n.Tomador.Endereco.Numero = "1000";
  n.Tomador.Endereco.Bairro = "Bela Vista";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01310";
  n.Tomador.Endereco.xMunicipio = "Sao Paulo";
  n.Tomador.Contato.Email = "tomador@exemplo.com.br";
  n.Servico.ItemListaServico = "140101";
  n.Servico.xItemListaServico = "Lubrificação e limpeza";
  n.Servico.CodigoTributacaoMunicipio = "001";
  n.Servico.Discriminacao = "Revisão completa do equipamento";
  n.Servico.MunicipioPrestacaoServico = "Sao Paulo";
  n.Servico.Valores.ValorServicos = 1234.5;
  n.Servico.Valores.BaseCalculo = 1234.5;
  n.Servico.Valores.Aliquota = 5;
  n.Servico.Valores.ValorIss = 61.73;
  n.Servico.Valores.ValorLiquidoNfse = 1234.5;
  n.Servico.Valores.ValorTotalNotaFiscal = 1234.5;
  n.infNFSe.xLocEmi = "Sao Paulo";
  n.infNFSe.UFLocEmi = "SP";
  n.infNFSe.cStat = 100;
  n.infNFSe.emit.RazaoSocial = "Oficina Exemplo Ltda";
  n.infNFSe.emit.Identificacao.CpfCnpj = "11222333000181";
  n.infNFSe.valores.ValorLiquidoNfse = 1234.5;
  return n;
}

// A component whose municipality 3550308 is served by `provedor`, linked to the banded form.
struct DanfseRL : ::testing::Test {
  qvtest::TTempDir dir;
  nfse::TRUViNFSeX nfse;
  TRUViNFSeXDANFSeRL danfse;
  ui::TScriptedUi tela;

  DanfseRL() {
    ui::SetUi(&tela);
    // SimplISS has no class of its own yet: an ABRASF one stands in for the layout choice.
    nfse.Provedores().Registrar("TRUViNFSeProviderSimplISS",
                                nfse::TRUViNFSeXProvider::Criar<nfse::TRUViNFSeProviderPronim>);
    nfse.SetDANFSE(&danfse);
    danfse.SetPathPDF(dir.Path() + "/pdf/");
    danfse.MostraPreview = true;
    danfse.Sistema = "";
  }
  ~DanfseRL() override { ui::SetUi(nullptr); }

  void Municipio(const std::string& provedor, const std::string& params = "",
                 const std::string& versao = "1.00") {
    const std::string ini = dir.File("servicos-" + provedor + ".ini");
    const std::string url = "https://127.0.0.1:1/ws";
    qvtest::WriteFile(ini, "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=" + provedor + "\r\nVersao=" + versao +
                               "\r\nParams=" + params + "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                               "\r\nProNameSpace=http://fornecedor.exemplo/ws\r\nHomNameSpace=http://fornecedor.exemplo/ws"
                               "\r\n[PadraoNacional]\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                               "\r\nHomRecepcionar=" + url + "\r\n");
    nfse.Configuracoes().Arquivos().SetIniServicos(ini);
    nfse.Configuracoes().WebServices().Params().Clear();
    nfse.LerCidades();
    // The lookup runs again only for a code that changes.
    nfse.Configuracoes().Geral().SetCodigoMunicipio(0);
    nfse.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  }

  nfse::TNFSe& Carregar(const nfse::TNFSe& n) {
    nfse::TNotaFiscal& nota = nfse.NotasFiscais().New();
    nota.NFSe() = n;
    return nota.NFSe();
  }

  // The PDF of note `i` of the list, under `nome`.
  std::string Pdf(const std::string& nome, int i = 0) {
    danfse.SetNomeDocumento(nome);
    nfse.NotasFiscais().Items(i).ImprimirPDF();
    return danfse.ArquivoPDF();
  }
};

// Each provider's layout, told apart by its title, with the PDF's document information,
// embedded fonts and a QR code that reads back as the link.
TEST_F(DanfseRL, LayoutPorProvedorJulgadoPeloPopplerEPeloZbar) {
  struct Caso {
    const char* nome;
    const char* provedor;
    const char* params;
    const char* versao;
    nfse::TTipoDANFSE tipo;
    printing::TLayoutDANFSe layout;
    const char* titulo;
  };
  const Caso casos[] = {
      {"nacional", "PadraoNacional", "", "1.00", nfse::tpGeral, printing::ldPadraoNacional, "DANFSe v2.0"},
      {"simpliss_forcado", "SimplISS", "", "1.00", nfse::tpPadraoNacional, printing::ldPadraoNacional,
       "DANFSe v2.0"},
      {"issnet_api_nacional", "ISSNet", "APIPropria:", "1.01", nfse::tpGeral, printing::ldPadraoNacional,
       "DANFSe v2.0"},
      {"issnet", "ISSNet", "", "1.00", nfse::tpGeral, printing::ldISSnet, "Identificação da Nota Fiscal Eletrônica"},
      {"simpliss", "SimplISS", "", "1.00", nfse::tpGeral, printing::ldSimplISS,
       "NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-E"},
      {"retrato", "Pronim", "", "1.00", nfse::tpGeral, printing::ldRetrato, "Nota Fiscal de Serviço Eletrônica - NFS-e"},
  };
  Carregar(NotaRl());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Municipio(c.provedor, c.params, c.versao);
    danfse.TipoDANFSE = c.tipo;
    EXPECT_EQ(danfse.EscolherLayout(), c.layout);
    const std::string pdf = Pdf(std::string(c.nome) + ".pdf");
    EXPECT_NE(Junto(PdfTexto(pdf)).find(c.titulo), std::string::npos);
    const std::string info = PdfInfo(pdf);
    EXPECT_NE(info.find("NFSe - 123"), std::string::npos) << info;
    EXPECT_NE(info.find("Número:123; Data de emissão: 15/05/2024; Tomador: Cliente Tomador SA; CNPJ: 12345678901; "
                        "Valor total: 1.234,50"),
              std::string::npos)
        << info;
    const std::string fontes = printing::teste::PdfFontes(pdf);
    EXPECT_EQ(fontes.find(" no  "), std::string::npos) << fontes;
    EXPECT_NE(printing::teste::CodigosNaPagina(pdf).find(std::string("QR-Code:") + kLink), std::string::npos);
    if (c.tipo == nfse::tpGeral) {
      std::string saida;
      printing::teste::Rodar("pdftoppm -r 72 -png -f 1 -l 1 -singlefile " + printing::teste::Aspas(pdf) +
                                 " danfse-" + c.nome,
                             saida);
    }
  }
}

// Notes read from municipal and national documents print through the layout of their
// provider.
TEST_F(DanfseRL, NotasLidasDasFixtures) {
  struct Caso {
    const char* arquivo;
    const char* schema;
    const char* provedor;
    const char* params;
    const char* versao;
    std::vector<std::string> presentes;
    const char* link;
  };
  const Caso casos[] = {
      {"x_retrato_compnfse.xml", "nfse-abrasf/1.00/nfse.xsd", "Pronim", "", "1.00",
       {"Nota Fiscal de Serviço Eletrônica - NFS-e", "00000000123", "Número NFSe substituída: 98",
        "Oficina & Filhos Ltda", "Cliente Exemplo Ltda", "34.028.316/0001-03", "Recebi(emos) de Oficina & Filhos Ltda",
        "Emissão:14/03/24-Tomador:Cliente Exemplo Ltda-Total:943,50"},
       "https://nfse.exemplo/ver?n=123&c=AB12CD34"},
      {"x_issnet_compnfse.xml", "nfse-abrasf/1.00/nfse.xsd", "ISSNet", "", "1.00",
       // The number as stored in the header, in 11 digits in the stub.
       {"Identificação da Nota Fiscal Eletrônica", " 00456 ", "Oficina Central", "00000000456", "R$ 1.000,00"},
       "https://nfse.exemplo/ver?n=456&c=AB12CD34"},
      {"x_simpliss_compnfse.xml", "nfse-abrasf/1.00/nfse.xsd", "SimplISS", "", "1.00",
       {"NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-E", "Série: E", "00000000789", "NFS-e CANCELADA"},
       "https://nfse.exemplo/ver?n=789&c=AB12CD34"},
      {"x_nacional_nfse.xml", "nfse-nacional/1.00/NFSe_v1.00.xsd", "PadraoNacional", "", "1.00",
       {"DANFSe v2.0", "NFS-e emitida em Homologação", "Oficina Nacional de Manutenção Ltda",
        "Cliente Nacional Exemplo SA", "34.028.316/0001-03", "14.01.01/001", "São Paulo / SP",
        "Federais: 4,50 % Estaduais: R$ 0,00 Municipais: 2,00 %", "Manutenção preventiva de compressores"},
       ""},
  };
  danfse.ImprimeCanhoto = true;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const std::string arquivo = qvtest::FixturePath(std::string("nfse/") + c.arquivo);
    if (!qvtest::SchemasDir().empty()) {
      std::string saida;
      EXPECT_TRUE(printing::teste::Rodar("xmllint --noout --schema " +
                                             printing::teste::Aspas(qvtest::SchemasDir() + "/" + c.schema) + " " +
                                             printing::teste::Aspas(arquivo),
                                         saida))
          << saida;
    }
    Municipio(c.provedor, c.params, c.versao);
    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(qvtest::ReadFile(arquivo), false));
    const std::string pdf = Pdf(std::string(c.arquivo) + ".pdf");
    const std::string texto = Junto(PdfTexto(pdf));
    for (const std::string& t : c.presentes) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    if (*c.link) {
      EXPECT_NE(printing::teste::CodigosNaPagina(pdf).find(std::string("QR-Code:") + c.link), std::string::npos);
    }
  }
}

// The national layout's values, from the note alone.
TEST_F(DanfseRL, PadraoNacional) {
  Municipio("PadraoNacional");
  nfse::TNFSe n = NotaRl();
  n.ChaveAcesso = std::string(49, '1');
  n.Servico.Valores.tribFed.tpRetPisCofins = nfse::trpcRetido;
  n.Servico.Valores.tribFed.vPis = 1;
  n.Servico.Valores.tribFed.vCofins = 2;
  n.Servico.Valores.tribFed.vRetCSLL = 3;
  n.Servico.Valores.totTrib.pTotTribFed = 4.5;
  n.Servico.Valores.totTrib.vTotTribMun = 7.25;
  n.infNFSe.valores.ValorLiquidoNfse = 0;
  n.Servico.Valores.ValorLiquidoNfse = 0;
  n.RegimeEspecialTributacao = nfse::retMicroempresarioIndividual;
  nfse::TNFSe& nota = Carregar(n);
  const std::string texto = Junto(PdfTexto(Pdf("nacional.pdf")));
  for (const char* t : {"14.01.01/001", "Sao Paulo / BR", "AB12-CD34", "PIS/COFINS Retidos", "R$ 6,00",
                        "Federais: 4,50 % Estaduais: R$ 0,00 Municipais: R$ 7,25", "NFS-e Gerada",
                        "DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e",
                        "INTERMEDIÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e", "Nenhum",
                        // Total IBS/CBS and net value are "-"; net value with IBS/CBS is "R$ 0,00".
                        "Valor Líquido da NFS-e + IBS/CBS - - R$ 0,00"}) {
    SCOPED_TRACE(t);
    EXPECT_NE(texto.find(t), std::string::npos) << texto;
  }
  // PIS and COFINS retained print as "-", beside the calculation-base dash of a zero rate.
  EXPECT_NE(texto.find("PIS - Débito Apuração Própria COFINS-Débito Apuração Própria Descrição Contrib. Sociais-Retidas - -"),
            std::string::npos)
      << texto;
  EXPECT_EQ(nota.Servico.CodigoPais, 1058);
  EXPECT_EQ(texto.find("NFS-e SUBSTITUÍDA"), std::string::npos);

  nota.subst.chSubstda = std::string(50, '9');
  nota.SituacaoNfse = nfse::snCancelado;
  nota.IBSCBS.dest.xNome = "Destino Final";
  nota.Servico.ItemListaServico = "";
  nota.Servico.CodigoTributacaoMunicipio = "";
  const std::string segundo = Junto(PdfTexto(Pdf("substituida.pdf")));
  EXPECT_NE(segundo.find("NFS-e SUBSTITUÍDA"), std::string::npos);
  EXPECT_EQ(segundo.find("NFS-e CANCELADA"), std::string::npos);
  EXPECT_NE(segundo.find("Destino Final"), std::string::npos);
  EXPECT_EQ(segundo.find("DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO"), std::string::npos);
  EXPECT_NE(segundo.find(" .. "), std::string::npos);
}

// The portrait, SimplISS and ISSnet layouts: numbers, dates, marks and the configured values.
TEST_F(DanfseRL, RetratoSimplISSeISSnet) {
  struct Caso {
    const char* provedor;
    std::vector<std::string> presentes, ausentes;
  };
  const Caso casos[] = {
      {"Pronim",
       {"00000000123", "05/2024", "15/05/2024 14:05:09", "77/A1", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
        "Código Serviço: 140101 - Lubrificação e limpeza", "01310-000", "Rua das Flores, 10",
        "Centro - Sao Paulo - SP CEP: 01310-100", "VALOR TOTAL DA NOTA = R$ 1.234,50", "tomador@exemplo.com.br",
        "123.456.789-01"},
       {"NFS-e CANCELADA"}},
      {"SimplISS", {"Série: E", "00000000123", "15/05/2024 14:05", "Sem Retenção", "A1"}, {"Série: A1"}},
      {"ISSNet", {"R$ 1.234,50", "RPS - Recibo Provisórios de Serviço", "15/05/2024 14:05:09", "01310-000"}, {}},
  };
  Carregar(NotaRl());
  danfse.SetProducao(nfse::snNao);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.provedor);
    Municipio(c.provedor);
    danfse.ImprimirDANFSePDF(&nfse.NotasFiscais().Items(0).NFSe());
    const std::string texto = Junto(PdfTexto(danfse.ArquivoPDF()));
    for (const std::string& t : c.presentes) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    for (const std::string& t : c.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << t;
  }
  // A cancelled RPS prints the cancellation in any environment.
  nfse.NotasFiscais().Items(0).NFSe().StatusRps = nfse::srCancelado;
  danfse.SetProducao(nfse::snSim);
  for (const char* p : {"Pronim", "SimplISS", "ISSNet"}) {
    SCOPED_TRACE(p);
    Municipio(p);
    danfse.ImprimirDANFSePDF(nullptr);
    EXPECT_NE(Junto(PdfTexto(danfse.ArquivoPDF())).find("NFS-e CANCELADA"), std::string::npos);
  }
}

// Service items: one line per item where the provider (or, for SimplISS, the component)
// asks for them; a code listed once however many items carry it; a zero total computed.
TEST_F(DanfseRL, ItensDetalhados) {
  nfse::TNFSe n = NotaRl();
  for (const auto& [codigo, texto, quantidade, unitario, total] :
       {std::tuple{"14.01", "Lubrificação", 2.0, 10.5, 0.0}, std::tuple{"14.01", "Limpeza", 1.0, 5.0, 5.0},
        std::tuple{"4.01", "Consulta", 1.0, 80.0, 80.0}}) {
    auto& item = n.Servico.ItemServico.New();
    item.ItemListaServico = codigo;
    item.xItemListaServico = texto;
    item.Descricao = std::string("Item ") + texto;
    item.Quantidade = quantidade;
    item.ValorUnitario = unitario;
    item.ValorTotal = total;
  }
  n.Servico.ItemServico.Items(1).Tributavel = nfse::snNao;
  nfse::TNFSe& nota = Carregar(n);

  Municipio("Pronim");
  nfse.Provider()->GetConfigGeral().DetalharServico = true;
  std::string texto = Junto(PdfTexto(Pdf("retrato.pdf")));
  EXPECT_NE(texto.find("Código Serviço: 14.01 - Lubrificação 4.01 - Consulta"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Item Lubrificação 10,50 2,00 0,00"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Revisão completa do equipamento"), std::string::npos);

  Municipio("ISSNet");
  nfse.Provider()->GetConfigGeral().DetalharServico = true;
  texto = Junto(PdfTexto(Pdf("issnet.pdf")));
  EXPECT_NE(texto.find("2,00 Item Lubrificação 10,50 21,00"), std::string::npos) << texto;
  EXPECT_DOUBLE_EQ(nota.Servico.ItemServico.Items(0).ValorTotal, 21);

  Municipio("SimplISS");
  danfse.DetalharServico = true;
  texto = Junto(PdfTexto(Pdf("simpliss.pdf")));
  EXPECT_NE(texto.find("Item Limpeza Não 1,00 5,00 5,00"), std::string::npos) << texto;
}

// The CEP of the service-note boxes, from its digits.
TEST(DanfseTextos, CEP) {
  const std::pair<const char*, const char*> casos[] = {
      {"1234", "01234-000"},   {"12345", "12345-000"},     {"1310100", "01310-100"},
      {"01310-100", "01310-100"}, {"123456789", "12345-678"}, {"", ""}};
  for (const auto& [cep, esperado] : casos) EXPECT_EQ(printing::danfse::CEP(cep), esperado) << cep;
}

// With NomeDocumento every note of a list gets its own file; without it the identifier names
// the file and keeps only letters, digits and "-".
TEST_F(DanfseRL, NomesDosPdf) {
  Municipio("Pronim");
  for (const char* numero : {"1", "2", "3"}) Carregar(NotaRl(numero));
  danfse.SetNomeDocumento("lote.pdf");
  danfse.ImprimirDANFSePDF(nullptr);
  const std::string pasta = dir.Path() + "/pdf/";
  for (const char* nome : {"lote.pdf", "lote-2.pdf", "lote-3.pdf"}) EXPECT_TRUE(rtl::FileExists(pasta + nome)) << nome;
  EXPECT_EQ(danfse.ArquivoPDF(), pasta + "lote-3.pdf");
  EXPECT_NE(PdfInfo(pasta + "lote-2.pdf").find("NFSe - 2"), std::string::npos);

  printing::TRUViNFSeXDANFSeRL outro;
  nfse.SetDANFSE(&outro);
  outro.SetPathPDF(pasta);
  nfse.NotasFiscais().Items(0).NFSe().SeriePrestacao = "../x";
  nfse.NotasFiscais().Items(0).ImprimirPDF();
  EXPECT_EQ(rtl::ExtractFileName(outro.ArquivoPDF()).find('/'), std::string::npos);
  EXPECT_EQ(rtl::ExtractFilePath(outro.ArquivoPDF()), pasta);
  EXPECT_TRUE(rtl::FileExists(outro.ArquivoPDF()));
  EXPECT_EQ(outro.ArquivoPDF().substr(outro.ArquivoPDF().size() - 9), "-nfse.pdf");
}

// Three notes preview as one document whose page numbers restart per note; the stream gets
// the note's PDF.
TEST_F(DanfseRL, UmaVisualizacaoParaTresNotas) {
  Municipio("Pronim");
  for (const char* numero : {"1", "2", "3"}) Carregar(NotaRl(numero));
  nfse.NotasFiscais().Imprimir();
  ASSERT_EQ(tela.OpenedDocuments().size(), 1u);
  const std::string pdf = tela.OpenedDocuments().front();
  ASSERT_EQ(printing::teste::PdfPaginas(pdf), 3);
  for (int p = 1; p <= 3; ++p) {
    const std::string pagina = Junto(printing::teste::PdfTextoDaPagina(pdf, p));
    EXPECT_NE(pagina.find("Página 1/1"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("0000000000" + std::to_string(p)), std::string::npos);
  }
  rtl::TMemoryStream stream;
  nfse.NotasFiscais().Items(1).ImprimirPDF(stream);
  const std::string arquivo = dir.File("stream.pdf");
  stream.SaveToFile(arquivo);
  EXPECT_NE(PdfInfo(arquivo).find("NFSe - 2"), std::string::npos);
}

// The prestador comes from the first note or else from the issuer settings; the tomador's
// configured values fill only what a note lacks and never carry over to the next note.
TEST_F(DanfseRL, PrestadorETomador) {
  Municipio("Pronim");
  nfse::TEmitenteConfNFSe& e = nfse.Configuracoes().Geral().Emitente();
  e.RazSocial = "Emitente Configurado";
  e.CNPJ = "99888777000166";
  danfse.Prestador.RazaoSocial = "Posto a mao";
  danfse.Tomador.Email = "configurado@exemplo.com";
  nfse::TNFSe a = NotaRl("1");
  a.Prestador = nfse::TDadosPrestador();
  nfse::TNFSe b = NotaRl("2");
  b.Tomador.Contato.Email = "";
  b.Tomador.IdentificacaoTomador.Nif = "AB-778899";
  b.Tomador.Endereco.UF = "EX";
  b.Tomador.Endereco.xPais = "Argentina";
  Carregar(a);
  Carregar(b);
  danfse.ImprimirDANFSePDF(nullptr);
  const std::string pasta = dir.Path() + "/pdf/";
  danfse.AplicarDadosPrestador();
  EXPECT_EQ(danfse.Prestador.RazaoSocial, "Emitente Configurado");
  EXPECT_EQ(danfse.Prestador.CNPJ, "99888777000166");
  const std::string segunda = Junto(PdfTexto(danfse.ArquivoPDF()));
  EXPECT_NE(segunda.find("Emitente Configurado"), std::string::npos);
  EXPECT_NE(segunda.find("configurado@exemplo.com"), std::string::npos);
  EXPECT_EQ(segunda.find("tomador@exemplo.com.br"), std::string::npos);
  EXPECT_NE(segunda.find("NIF: AB-778899"), std::string::npos);
  EXPECT_NE(segunda.find("Av. Paulista, Pais: Argentina"), std::string::npos);
  EXPECT_EQ(danfse.Tomador.Email, "configurado@exemplo.com");
}

// The link both ways, the refusals of the base and of a component without notes or provider.
TEST_F(DanfseRL, VinculoERecusas) {
  EXPECT_EQ(danfse.RUViNFSe(), &nfse);
  {
    TRUViNFSeXDANFSeRL temporario;
    temporario.SetRUViNFSe(&nfse);
    EXPECT_EQ(nfse.DANFSE(), &temporario);
    EXPECT_EQ(danfse.RUViNFSe(), nullptr);
  }
  EXPECT_EQ(nfse.DANFSE(), nullptr);
  nfse.SetDANFSE(&danfse);
  EXPECT_EQ(danfse.RUViNFSe(), &nfse);

  printing::TRUViNFSeXDANFSeClass base;
  struct Caso {
    const char* mensagem;
    std::function<void()> acao;
  };
  rtl::TMemoryStream s;
  const Caso casos[] = {
      {"VisualizarDANFSe", [&] { base.VisualizarDANFSe(nullptr); }},
      {"ImprimirDANFSe", [&] { base.ImprimirDANFSe(nullptr); }},
      {"ImprimirDANFSePDF", [&] { base.ImprimirDANFSePDF(nullptr); }},
      {"ImprimirDANFSePDF", [&] { base.ImprimirDANFSePDF(s, nullptr); }},
      {"VisualizarDANFSe", [&] { danfse.VisualizarDANFSe(nullptr); }},
  };
  for (const Caso& c : casos) {
    try {
      c.acao();
      ADD_FAILURE() << c.mensagem;
    } catch (const nfse::ERUViNFSeException& ex) {
      EXPECT_EQ(std::string(ex.what()), c.mensagem);
    }
  }
  // No note, then no provider: refused before anything is written.
  EXPECT_THROW(danfse.ImprimirDANFSePDF(nullptr), rtl::EArgumentOutOfRangeException);
  Carregar(NotaRl());
  try {
    danfse.ImprimirDANFSePDF(nullptr);
    ADD_FAILURE();
  } catch (const nfse::ERUViNFSeException& ex) {
    EXPECT_EQ(std::string(ex.what()), nfse::kNenhumProvedorSelecionado);
  }
  EXPECT_FALSE(rtl::DirectoryExists(dir.Path() + "/pdf"));
}

}  // namespace
