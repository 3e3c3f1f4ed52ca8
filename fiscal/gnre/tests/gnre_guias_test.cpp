// The guide list and its INI, the returned-guide list, and the component's own rules
// (status codes, schema names, links to the printer, the batch's limits) without a network.
#include "fiscal/gnre/guias.h"

#include <gtest/gtest.h>

#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/gnre_exception.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/ws/gnre_web_services.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/tests/gnre_teste.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace gnre {
namespace {

using teste::Erro;

class GuiasGNRE : public ::testing::Test {
protected:
  void SetUp() override {
    gnre_.Configuracoes().Arquivos().SetPathSalvar(tmp_.Path() + "/salvar");
    gnre_.Configuracoes().Arquivos().SetPathGNRE(tmp_.Path() + "/gnre");
    gnre_.Configuracoes().Geral().SetVersaoDF(ve200);
    gnre_.Configuracoes().Geral().SetSSLLib(dfe::libOpenSSL);
    gnre_.Configuracoes().Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    gnre_.Configuracoes().Certificados().SetSenha(qvtest::kPkiPassword);
  }
  qvtest::TTempDir tmp_;
  TRUViGNRE gnre_;
};

TEST_F(GuiasGNRE, NomeDoArquivoDaGuia) {
  Guia& g = gnre_.Guias().Add();
  g.GNRE().c42_identificadorGuia = "AB-..";
  EXPECT_EQ(Erro([&] { g.ObterNomeArquivoGuia(); }), "ID Inválido. Impossível Salvar XML");
  g.GNRE().c42_identificadorGuia = "AB-12.3";
  EXPECT_EQ(g.NumID(), "123");
  EXPECT_EQ(g.ObterNomeArquivoGuia(), "123-gnre.xml");
  EXPECT_EQ(g.ObterCaminhoCompleto("", tmp_.Path()), tmp_.Path() + "/123-gnre.xml");
}

TEST_F(GuiasGNRE, GerarConverterValidarEGravar) {
  Guia& g = gnre_.Guias().Add();
  g.GNRE() = teste::GuiaCompleta();
  const std::string xml = g.GerarXML();
  EXPECT_TRUE(rtl::StartsStr("<TDadosGNRE versao=\"2.00\">", xml));
  EXPECT_TRUE(g.Alertas().empty()) << g.Alertas();
  // Saved under its default name with Arquivos().Salvar().
  EXPECT_TRUE(rtl::FileExists(g.ObterCaminhoCompleto("", "")));
  // Not signed: the converted form is the XML with its UTF-8 declaration.
  EXPECT_EQ(g.XMLAssinado(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml);
  g.SetXMLOriginal(xml);
  EXPECT_TRUE(g.XMLOriginal() == xml);
  rtl::TMemoryStream s;
  s.WriteString("lixo anterior, mais longo do que nada");
  EXPECT_TRUE(g.GravarStream(s));
  EXPECT_EQ(s.Bytes(), xml);  // the UTF-8 it declares, replacing what was there
  EXPECT_TRUE(g.GravarXML("", tmp_.Path()));
  EXPECT_EQ(g.NomeArq(), tmp_.Path() + "/000001-gnre.xml");

  // The guide is validated as the one guide of a batch of its layout.
  if (!qvtest::SchemasDir().empty()) {
    gnre_.Configuracoes().Arquivos().SetPathSchemas(teste::PastaSchemasGNRE());
    EXPECT_NO_THROW(g.Validar());
    g.GNRE().c01_UfFavorecida = "XX";
    g.Assinar();
    EXPECT_THROW(g.Validar(), dfe::ERUViDFeException);
    EXPECT_TRUE(rtl::StartsStr("Falha na validação dos dados da nota: 100102", g.ErroValidacao()));
  }
}

TEST_F(GuiasGNRE, NomeSegueOIdentificador) {
  Guia& g = gnre_.Guias().Add();
  g.GNRE() = teste::GuiaCompleta();
  g.GravarXML("", tmp_.Path() + "/copia");
  const std::string arquivo = g.NomeArq();
  const std::string lote = "<TLote_GNRE><guias>" + g.XMLOriginal() + "</guias></TLote_GNRE>";
  gnre_.Guias().Clear();
  EXPECT_FALSE(gnre_.Guias().LoadFromFile(arquivo));  // a guide alone has no </guias>
  qvtest::WriteFile(tmp_.File("lote.xml"), lote);
  gnre_.Guias().Clear();
  ASSERT_TRUE(gnre_.Guias().LoadFromFile(tmp_.File("lote.xml")));
  Guia& lida = gnre_.Guias().Items(0);
  EXPECT_EQ(lida.NomeArq(), tmp_.File("lote.xml"));
  EXPECT_EQ(lida.GNRE().c02_receita, 100102);
  lida.GNRE().c42_identificadorGuia = "77";
  lida.GerarXML();
  EXPECT_EQ(lida.NomeArq(), tmp_.Path() + "/77-gnre.xml");
}

TEST_F(GuiasGNRE, CarregarDeTexto) {
  TGNRE modelo = teste::GuiaCompleta();
  Guia& g = gnre_.Guias().Add();
  g.GNRE() = modelo;
  const std::string xml = g.GerarXML();
  gnre_.Guias().Clear();
  const std::string duas = "<guias>" + xml + "</guias>\r\n  <guias>" + xml + "</guias>";
  ASSERT_TRUE(gnre_.Guias().LoadFromString(duas, false));
  ASSERT_EQ(gnre_.Guias().Count(), 2);
  EXPECT_TRUE(rtl::EndsStr("</guias>", gnre_.Guias().Items(1).XMLOriginal()));
  EXPECT_TRUE(rtl::StartsStr("<guias>", gnre_.Guias().Items(1).XMLOriginal()));
  gnre_.Guias().Clear();
  ASSERT_TRUE(gnre_.Guias().LoadFromString("<GNREProc>" + xml + "</GNREProc><guias></guias>", false));
  EXPECT_TRUE(rtl::EndsStr("</GNREProc>", gnre_.Guias().Items(0).XMLOriginal()));
  gnre_.Guias().Clear();
  EXPECT_FALSE(gnre_.Guias().LoadFromString(xml));
  EXPECT_EQ(gnre_.Guias().Count(), 0);
  std::string erros = "x";
  EXPECT_TRUE(gnre_.Guias().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "");
  EXPECT_EQ(gnre_.Guias().GerarIni(), "");
}

TEST_F(GuiasGNRE, IniDaGuiaIdaEVolta) {
  gnre_.Configuracoes().Arquivos().SetSalvar(false);
  Guia& g = gnre_.Guias().Add();
  g.GNRE() = teste::GuiaCompleta();
  const std::string ini = g.GerarGNReIni();
  EXPECT_EQ(ini.find("\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(rtl::StartsStr("[Emitente]", ini)) << ini;
  Guia& lida = gnre_.Guias().Add();
  ASSERT_TRUE(lida.LerArqIni(ini));
  EXPECT_EQ(teste::Folhas(lida.GNRE()), teste::Folhas(g.GNRE()));
  EXPECT_FALSE(lida.XMLOriginal().empty());  // regenerated
  EXPECT_EQ(gnre_.Guias().GerarIni(), ini);  // the first guide's
}

TEST_F(GuiasGNRE, IniDaGuiaPadroesEChavesAlternativas) {
  gnre_.Configuracoes().Arquivos().SetSalvar(false);
  const struct {
    const char* ini;
    int parcela;
    TTipoGNRE tipo;
    const char* id;
    const char* razao;
    int extras;
    const char* valorTotal;  // raw ten-thousandths
  } casos[] = {
      {"[Referencia]\nreceita=100102\nValorTotal=1.234,56\n", 1, tgSimples, "", "", 0, "12345600"},
      {"[Referencia]\ntipoGNRe=2\nreferenciaParcela=3\nValorTotal=12.5\n"
       "[Emitente]\ncnpjcpf=12345678000195\nnome=FULANO\n",
       3, tgMultiplasReceitas, "12345678000195", "FULANO", 0, "125000"},
      {"[Emitente]\nid=1\nIE=2\n[CampoExtra1]\ncodigo=1\nvalor=a\n[CampoExtra2]\ncodigo=2\n"
       "valor=b\n[CampoExtra3]\ntipo=T\n",
       0, tgSimples, "1", "", 2, "0"},
      {"[Emitente]\nid=1\n[CampoExtra]\ncodigo=9\nvalor=z\n", 0, tgSimples, "1", "", 1, "0"},
      {"[Emitente]\nid=1\n[CampoExtra1]\ncodigo=FIM\n[CampoExtra]\ncodigo=9\nvalor=z\n", 0,
       tgSimples, "1", "", 1, "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ini);
    Guia& g = gnre_.Guias().Add();
    g.GNRE().c42_identificadorGuia = "1";
    ASSERT_TRUE(g.LerArqIni(c.ini));
    if (rtl::ContainsStr(c.ini, "[Referencia]")) {
      EXPECT_EQ(g.GNRE().referencia.parcela, c.parcela);
    }
    EXPECT_EQ(g.GNRE().tipoGNRE, c.tipo);
    EXPECT_EQ(g.GNRE().c03_idContribuinteEmitente, c.id);
    EXPECT_EQ(g.GNRE().c16_razaoSocialEmitente, c.razao);
    EXPECT_EQ(g.GNRE().camposExtras.Count(), c.extras);
    EXPECT_EQ(std::to_string(g.GNRE().c10_valorTotal.Raw()), c.valorTotal);
  }
  Guia& g = gnre_.Guias().Add();
  EXPECT_EQ(Erro([&] { g.LerArqIni("<a>b</a>"); }), "String INI informada não é válida.");
  EXPECT_EQ(Erro([&] { g.LerArqIni(tmp_.File("nada.ini")); }),
            "Arquivo: " + tmp_.File("nada.ini") + " não encontrado.");
}

// --- Returned guides ----------------------------------------------------------------------

std::string LinhaV1GnreGuias(std::initializer_list<std::pair<int, std::string>> campos) {
  std::string l(1224, ' ');
  for (const auto& [pos, texto] : campos) l.replace(static_cast<std::size_t>(pos - 1), texto.size(), texto);
  return l;
}

std::string LinhaGuiaGnreGuias(const std::string& tipoDoc, const std::string& doc, const std::string& valor) {
  return LinhaV1GnreGuias({{1, "1"}, {2, "0001"}, {6, "0"}, {7, "MT"}, {9, "100102"}, {15, tipoDoc},
                  {16, doc}, {223, "0"}, {916, "001"}, {919, valor}, {934, "000000000000000"},
                  {949, "000000000000000"}, {964, "000000000000000"}, {1071, "3"}, {1098, "0"}});
}

TEST_F(GuiasGNRE, RetornoEmTexto) {
  TGuiasRetorno& r = gnre_.GuiasRetorno();
  const std::string cabecalho = "0112345678000195" "0000000123" "9";
  ASSERT_TRUE(r.LoadFromString(cabecalho + "\r\n" +
                               LinhaGuiaGnreGuias("2", "0012345678000195", "000000000012345") + "\r\n" +
                               LinhaGuiaGnreGuias("1", "0000011144477735", "000000000000100")));
  ASSERT_EQ(r.Count(), 2);  // each guide line a guide of its own
  const TGNRERetorno& g = r.Items(0).GNRE;
  EXPECT_EQ(g.InfoCabec.Ambiente, 9);
  EXPECT_EQ(g.DocEmitente, "12345678000195");  // positions 18-31
  EXPECT_EQ(g.ValorPrincipal, rtl::Currency(123.45));
  EXPECT_EQ(r.Items(1).GNRE.DocEmitente, "11144477735");  // positions 21-31
  EXPECT_EQ(r.Items(1).GNRE.InfoCabec.NumeroProtocoloLote, "0000000123");

  r.Clear();
  EXPECT_FALSE(r.LoadFromString("3 nada\r\nX"));
  EXPECT_EQ(r.Count(), 1);
}

TEST_F(GuiasGNRE, RetornoEmXml) {
  TGuiasRetorno& r = gnre_.GuiasRetorno();
  const std::string resultado = qvtest::ReadFile(qvtest::FixturePath("gnre/resultado_402.xml"));
  ASSERT_TRUE(r.LoadFromString(resultado));
  ASSERT_EQ(r.Count(), 2);
  const TGNRERetorno& g = r.Items(0).GNRE;
  EXPECT_EQ(g.ValorPrincipal, rtl::Currency(102));  // "11" + "12"
  EXPECT_EQ(g.valorGNRE, rtl::Currency(102));
  EXPECT_EQ(g.Produto, "");
  EXPECT_EQ(g.TipoDocEmitente, 2);
  EXPECT_EQ(g.DataVencimento, "20/05/2024");
  EXPECT_EQ(g.MesAnoReferencia, "052024");
  EXPECT_EQ(g.InfoComplementares, "Guia de teste\r\n");
  EXPECT_EQ(r.Items(1).GNRE.ValorPrincipal, rtl::Currency(50));  // only "21"
  EXPECT_EQ(r.Items(1).GNRE.DataLimitePagamento, "");  // absent: no date, not 30/12/1899

  // A returned guide as the result query stores it: the outer guia wraps the service's.
  const std::string interna = resultado.substr(resultado.find("<ns1:guia "),
                                               resultado.find("</ns1:guia>") + 11 - resultado.find("<ns1:guia "));
  const std::string armazenada = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><guia versao=\"2.00\" "
                                             "xmlns=\"http://www.gnre.pe.gov.br\">") +
                                 rtl::StringReplace(interna, "ns1:", "", rtl::rfReplaceAll) + "</guia>";
  qvtest::WriteFile(tmp_.File("guia.xml"), armazenada);
  r.Clear();
  ASSERT_TRUE(r.LoadFromFile(tmp_.File("guia.xml")));
  EXPECT_EQ(r.Count(), 1);
  r.Clear();
  ASSERT_TRUE(r.LoadFromString(armazenada));
  EXPECT_EQ(r.Count(), 1);

  // Products, origin keys and an issuer known only by its state registration.
  const struct {
    const char* item;
    const char* emitente;
    const char* produto;
    const char* origem;
    int tipoDoc;
  } casos[] = {
      {"<produto>41</produto>", "<IE>123456789</IE>", "Ferramentas", "", 3},
      {"<produto>7</produto><documentoOrigem tipo=\"22\">51240512345678000195550010000012341000012340</documentoOrigem>",
       "<CPF>11144477735</CPF>", "7", "1234", 1},
  };
  for (const auto& c : casos) {
    r.Clear();
    r.LerRetornoXML(std::string("<guia versao=\"2.00\"><contribuinteEmitente><identificacao>") + c.emitente +
                    "</identificacao></contribuinteEmitente><itensGNRE><item>" + c.item +
                    "</item></itensGNRE></guia>");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Items(0).GNRE.Produto, c.produto);
    EXPECT_EQ(r.Items(0).GNRE.NumDocOrigem, c.origem);
    EXPECT_EQ(r.Items(0).GNRE.TipoDocEmitente, c.tipoDoc);
  }
  EXPECT_EQ(Erro([&] { r.Imprimir(); }), "Componente GNREGuia não associado.");
}

TEST_F(GuiasGNRE, TextoDaGuiaProcessadaDaVersao1) {
  TArquivosConfGNRE& a = gnre_.Configuracoes().Arquivos();
  a.SetPathArqTXT(tmp_.Path() + "/txt");
  TGNRERetRecepcao& r = gnre_.WebServices().Retorno();
  std::string linha = LinhaGuiaGnreGuias("2", "0012345678000195", "000000000012345");
  // A digitable line with separators and "..": only its digits may name the file.
  const std::string linhaDigitavel = "8580000000150/20000../12345267890123456789012345";
  ASSERT_EQ(linhaDigitavel.size(), 48u);
  linha.replace(978, 48, linhaDigitavel);
  EXPECT_TRUE(r.SalvarTXT(linha, 0));
  EXPECT_FALSE(rtl::DirectoryExists(tmp_.Path() + "/txt"));  // SalvarTXT off
  a.SetSalvarTXT(true);
  std::string rejeitada = linha;
  rejeitada[5] = '1';
  EXPECT_TRUE(r.SalvarTXT(rejeitada, 0));
  EXPECT_TRUE(rtl::FindFiles(tmp_.Path() + "/txt", "*").empty());
  EXPECT_TRUE(r.SalvarTXT(linha, 0));
  // Only the digits of the digitable line name the file.
  const std::string nome = tmp_.Path() + "/txt/" + rtl::OnlyNumber(linhaDigitavel) + "-guia.txt";
  ASSERT_TRUE(rtl::FileExists(nome)) << rtl::FindFiles(tmp_.Path() + "/txt", "*").size();
  EXPECT_EQ(qvtest::ReadFile(nome), linha + "\r\n");
}

TEST_F(GuiasGNRE, EmailSemComponenteDeCorreio) {
  Guia& g = gnre_.Guias().Add();
  g.GNRE() = teste::GuiaCompleta();
  EXPECT_EQ(Erro([&] { g.EnviarEmail("a@b.c", "GNRE"); }), "Componente ZORiDudi não associado");
  EXPECT_EQ(Erro([&] { gnre_.EnviarEmail("a@b.c", "GNRE"); }), "Componente ZORiDudi não associado");
  EXPECT_EQ(gnre_.Status(), stGNREIdle);
}

// --- The component ------------------------------------------------------------------------

TEST_F(GuiasGNRE, CodigosSchemasELimitesDoLote) {
  EXPECT_TRUE(TRUViGNRE::CstatProcessado(110));
  EXPECT_FALSE(TRUViGNRE::CstatConfirmada(110));
  EXPECT_FALSE(TRUViGNRE::CstatProcessado(304));
  EXPECT_TRUE(TRUViGNRE::CstatConfirmada(150));
  EXPECT_EQ(gnre_.NomeServicoToNomeSchema("GNRERetRecepcao"), "retGNRE");
  EXPECT_EQ(gnre_.NomeServicoToNomeSchema("Outro"), "");
  EXPECT_EQ(gnre_.GerarNomeArqSchema(static_cast<TLayOutGNRE>(9), 2), "");
  EXPECT_EQ(TRUViGNRE::IdentificaSchema("<TDadosGNRE/>"), schErro);
  EXPECT_EQ(gnre_.GetNomeModeloDFe(), "GNRE");

  gnre_.Configuracoes().Arquivos().SetSalvar(false);
  EXPECT_EQ(Erro([&] { gnre_.Enviar(); }), "ERRO: Nenhuma GNRE adicionada ao Lote");
  for (int i = 0; i < 51; ++i) gnre_.Guias().Add().GNRE().c42_identificadorGuia = std::to_string(i + 1);
  EXPECT_EQ(Erro([&] { gnre_.Enviar(); }),
            "ERRO: Conjunto de GNRE transmitidas (máximo de 50 GNRE) excedido. Quantidade atual: 51");
  EXPECT_EQ(gnre_.Status(), stGNREIdle);
}

TEST_F(GuiasGNRE, EnderecosEmbutidosDoPortal) {
  QV_REQUIRE_SCHEMAS();
  gnre_.Configuracoes().Arquivos().SetPathSchemas(teste::PastaSchemasGNRE());
  gnre_.Configuracoes().Arquivos().SetIniServicos(tmp_.File("nenhum.ini"));
  EXPECT_EQ(gnre_.LerURLDeParams("GNRE", "PE", dfe::taHomologacao, "GNRERecepcao", 2),
            "https://www.testegnre.pe.gov.br/gnreWS/services/GnreLoteRecepcao");
  EXPECT_EQ(gnre_.LerURLDeParams("GNRE", "PE", dfe::taProducao, "GNREConsultaConfigUF", 1),
            "https://www.gnre.pe.gov.br/gnreWS/services/GnreConfigUF");
}

class ImpressoraTeste : public TRUViGNREGuiaClass {
public:
  int impressoes = 0;
  void ImprimirGuia(const TGNRERetorno*) override { ++impressoes; }
};

TEST_F(GuiasGNRE, VinculoComAImpressora) {
  auto a = std::make_unique<ImpressoraTeste>();
  ImpressoraTeste b;
  gnre_.SetGNREGuia(a.get());
  EXPECT_EQ(a->RUViGNRE(), &gnre_);
  gnre_.SetGNREGuia(&b);
  EXPECT_EQ(a->RUViGNRE(), nullptr);
  EXPECT_EQ(b.RUViGNRE(), &gnre_);
  a->SetRUViGNRE(&gnre_);
  EXPECT_EQ(gnre_.GNREGuia(), a.get());
  EXPECT_EQ(b.RUViGNRE(), nullptr);
  a.reset();  // a printer going away clears the link
  EXPECT_EQ(gnre_.GNREGuia(), nullptr);
  EXPECT_EQ(Erro([&] { gnre_.Guias().Imprimir(); }), "Componente FGNREGuia não associado.");
  TRUViGNREGuiaClass base;
  EXPECT_EQ(Erro([&] { base.ImprimirGuia(); }), "Imprimir");
  EXPECT_EQ(Erro([&] { base.ImprimirGuiaPDF(); }), "ImprimirPDF");
  {
    TRUViGNRE outro;
    b.SetRUViGNRE(&outro);
  }
  EXPECT_EQ(b.RUViGNRE(), nullptr);  // the component going away clears it too
}

}  // namespace
}  // namespace gnre
