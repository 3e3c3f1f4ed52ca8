// The GNRE enumerations, configuration and guide XML: conversions, the configuration's INI,
// the writer's rules of both layouts and each layout read back leaf by leaf and judged by
// the official batch schema.
#include "fiscal/gnre/xml/gnre_xml.h"

#include <gtest/gtest.h>

#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/gnre/conversao_gnre.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/tests/gnre_teste.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace gnre {
namespace {

using teste::GuiaCompleta;

TEST(ConversaoGNRE, ServicosSchemasVersoesETipos) {
  bool ok = true;
  EXPECT_EQ(ServicoToLayOutGNRE(ok, "gnreretrecepcao"), LayGNRERetRecepcao);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ServicoToLayOutGNRE(ok, "GNRE"), LayGNRERecepcao);
  EXPECT_FALSE(ok);
  const struct {
    const char* servico;
    const char* schema;
  } cadeia[] = {{"GNRERecepcao", "GNRE"},
                {"GNRERetRecepcao", "retGNRE"},
                {"GNREConsultaConfigUF", "consReciGNRE"}};
  for (const auto& c : cadeia) {
    ServicoToLayOutGNRE(ok, c.servico);
    EXPECT_EQ(SchemaGNREToStr(LayOutGNREToSchema(ServicoToLayOutGNRE(ok, c.servico))), c.schema);
  }
  EXPECT_EQ(SchemaGNREToStr(schprocGNRE), "procGNRE");
  EXPECT_EQ(LayOutGNREToServico(static_cast<TLayOutGNRE>(7)), "");
  EXPECT_EQ(VersaoGNREToStr(ve200), "2.00");
  EXPECT_EQ(VersaoGNREToDbl(ve100), 1.0);
  EXPECT_EQ(VersaoGNREToStr(static_cast<TVersaoGNRE>(5)), "");
  EXPECT_EQ(TipoGNREToStr(tgMultiplasReceitas), "2");
  EXPECT_EQ(StrToTipoGNRE(ok, "3"), tgSimples);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTipoGNRE(ok, "1"), tgMultiplosDoc);
  EXPECT_TRUE(ok);
}

TEST(ConfiguracoesGNRE, PadroesIniEPasta) {
  TConfiguracoesGNRE c;
  EXPECT_EQ(c.SessaoIni(), "GNRe");
  EXPECT_EQ(c.WebServices().ResourceName(), "RUViGNREServicos");
  EXPECT_EQ(c.Geral().VersaoDF(), ve100);
  EXPECT_FALSE(c.Arquivos().EmissaoPathGNRE() || c.Arquivos().SalvarApenasGNREProcessadas() ||
               c.Arquivos().SalvarTXT());
  EXPECT_TRUE(c.Arquivos().PathGNRE().empty() && c.Arquivos().PathArqTXT().empty());

  rtl::TMemIniFile ini;
  c.GravarIni(ini);
  EXPECT_EQ(ini.ReadString("GNRe", "VersaoDF", "?"), "0");
  TConfiguracoesGNRE outra;
  outra.Geral().SetVersaoDF(ve200);
  outra.Arquivos().SetEmissaoPathGNRE(true);
  outra.Arquivos().SetSalvarApenasGNREProcessadas(true);
  outra.Arquivos().SetSalvarTXT(true);
  outra.Arquivos().SetPathGNRE("/x");
  outra.Arquivos().SetPathArqTXT("/y");
  outra.LerIni(ini);
  EXPECT_EQ(outra.Geral().VersaoDF(), ve100);
  EXPECT_FALSE(outra.Arquivos().EmissaoPathGNRE() || outra.Arquivos().SalvarApenasGNREProcessadas() ||
               outra.Arquivos().SalvarTXT());
  EXPECT_EQ(outra.Arquivos().PathGNRE(), "");
  EXPECT_EQ(outra.Arquivos().PathArqTXT(), "");

  // An ordinal naming no layout keeps the version.
  ini.WriteInteger("GNRe", "VersaoDF", 7);
  outra.Geral().SetVersaoDF(ve200);
  outra.LerIni(ini);
  EXPECT_EQ(outra.Geral().VersaoDF(), ve200);

  qvtest::TTempDir tmp;
  c.Arquivos().SetPathSalvar(tmp.Path() + "/salvar");
  const std::string pasta = c.Arquivos().GetPathGNRE("", "", 0);
  EXPECT_TRUE(rtl::StartsStr(tmp.Path() + "/salvar", pasta)) << pasta;
}

TEST(GuiaXml, NovaGuiaNaVersao1) {
  TGNRE g;
  EXPECT_EQ(g.c04_docOrigem, "0");
  EXPECT_EQ(g.tipoGNRE, tgSimples);
  EXPECT_TRUE(g.camposExtras.Empty());
  EXPECT_THROW(g.camposExtras.Items(0), rtl::EArgumentOutOfRangeException);
  TGNREW w(g);
  EXPECT_FALSE(w.GerarXml());
  const std::string xml = w.Gerador().ArquivoFormatoXML();
  EXPECT_EQ(xml,
            "<TDadosGNRE><c01_UfFavorecida/><c02_receita>000000</c02_receita>"
            "<c04_docOrigem>0</c04_docOrigem><c14_dataVencimento/>"
            "<c05_referencia><periodo>0</periodo></c05_referencia></TDadosGNRE>");
  const rtl::TStringList& alertas = w.Gerador().ListaDeAlertas();
  ASSERT_EQ(alertas.Count(), 2);
  EXPECT_NE(alertas[0].find("c01_UfFavorecida"), std::string::npos);
  EXPECT_NE(alertas[0].find("Nenhum valor informado"), std::string::npos);
  EXPECT_NE(alertas[1].find("c14_dataVencimento"), std::string::npos);

  // No period, month, year or instalment: no reference group.
  g.referencia.periodo = -1;
  w.GerarXml();
  EXPECT_EQ(w.Gerador().ArquivoFormatoXML().find("c05_referencia"), std::string::npos);
  g.referencia.mes = "3";
  w.GerarXml();
  EXPECT_NE(w.Gerador().ArquivoFormatoXML().find("<c05_referencia><mes>03</mes>"), std::string::npos);
}

TEST(GuiaXml, ValoresETotalDaVersao2) {
  const struct {
    double principal, fecp, total;
    const char* valores;  // the valor elements, in order
    const char* valorGNRE;
  } casos[] = {
      {100, 2, 0, "<valor tipo=\"11\">100.00</valor><valor tipo=\"12\">2.00</valor>", "102.00"},
      {0, 0, 50, "<valor tipo=\"21\">50.00</valor>", "50.00"},
      {0, 0, 0, "", ""},
  };
  for (const auto& c : casos) {
    TGNRE g;
    g.c06_valorPrincipal = rtl::Currency(c.principal);
    g.ValorFECP = rtl::Currency(c.fecp);
    g.c10_valorTotal = rtl::Currency(c.total);
    TGNREW w(g);
    w.Versao = ve200;
    w.GerarXml();
    const std::string xml = w.Gerador().ArquivoFormatoXML();
    SCOPED_TRACE(xml);
    std::string valores;
    for (std::size_t p = xml.find("<valor "); p != std::string::npos; p = xml.find("<valor ", p + 1))
      valores += xml.substr(p, xml.find("</valor>", p) + 8 - p);
    EXPECT_EQ(valores, c.valores);
    const std::size_t p = xml.find("<valorGNRE>");
    EXPECT_EQ(p == std::string::npos ? "" : xml.substr(p + 11, xml.find('<', p + 11) - p - 11),
              c.valorGNRE);
    // The default origin document is written with the type "00".
    EXPECT_NE(xml.find("<documentoOrigem tipo=\"00\">0</documentoOrigem>"), std::string::npos);
  }
}

TEST(GuiaXml, DocumentoInvalidoAlertaMasEscreve) {
  for (const TVersaoGNRE versao : {ve100, ve200}) {
    TGNRE g = GuiaCompleta();
    g.c03_idContribuinteEmitente = "12345678000100";
    TGNREW w(g);
    w.Versao = versao;
    EXPECT_FALSE(w.GerarXml());
    EXPECT_NE(w.Gerador().ArquivoFormatoXML().find("<CNPJ>12345678000100</CNPJ>"), std::string::npos);
    int invalidos = 0;
    const rtl::TStringList& a = w.Gerador().ListaDeAlertas();
    for (int i = 0; i < a.Count(); ++i)
      if (a[i].find("CNPJ") != std::string::npos && a[i].find("Conteúdo inválido") != std::string::npos)
        ++invalidos;
    EXPECT_EQ(invalidos, 1) << a.Text();
  }
  // The number may come wrapped in its element's tags; only the check strips them.
  TGNRE g = GuiaCompleta();
  g.c03_idContribuinteEmitente = std::string("<CNPJ>") + teste::kCNPJCertificado + "</CNPJ>";
  TGNREW w(g);
  w.GerarXml();
  EXPECT_EQ(w.Gerador().ListaDeAlertas().Text().find("Conteúdo inválido"), std::string::npos);
}

TEST(GuiaXml, NumeroDeControleAteVinteDigitos) {
  TGNRE g = GuiaCompleta();
  g.numeroControle = "2024000000000001";
  TGNREW w(g);
  w.Versao = ve200;
  EXPECT_TRUE(w.GerarXml()) << w.Gerador().ListaDeAlertas().Text();
  EXPECT_NE(w.Gerador().ArquivoFormatoXML().find("<numeroControle>2024000000000001</numeroControle>"),
            std::string::npos);
  g.numeroControle = std::string(21, '1');
  EXPECT_FALSE(w.GerarXml());
}

// Written, validated, read into a new model and written again: the same leaves and text.
TEST(GuiaXml, IdaEVoltaNasDuasVersoes) {
  QV_REQUIRE_SCHEMAS();
  for (const TVersaoGNRE versao : {ve100, ve200}) {
    SCOPED_TRACE(VersaoGNREToStr(versao));
    TGNRE original = GuiaCompleta();
    if (versao == ve200) {
      // Layout 2.00 keeps no extra-field type and takes the total from "21".
      for (TCampoExtra& c : original.camposExtras) c.tipo.clear();
    } else {
      // Layout 1.00 carries neither the poverty fund nor fines, interest and correction.
      original.ValorFECP = original.TotalFECP = original.MultaICMS = original.MultaFECP =
          original.JurosICMS = original.JurosFECP = original.AtualMonetICMS =
              original.AtualMonetFECP = rtl::Currency();
    }
    TGNREW w(original);
    w.Versao = versao;
    ASSERT_TRUE(w.GerarXml()) << w.Gerador().ListaDeAlertas().Text();
    const std::string xml = w.Gerador().ArquivoFormatoXML();
    const teste::TVeredito v = teste::ValidarGuia(xml, versao);
    EXPECT_TRUE(v.valido) << v.mensagens << xml;

    TGNRE lida;
    TGNRER r(lida);
    r.Leitor().SetArquivo(xml);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(teste::Folhas(lida), teste::Folhas(original));
    TGNREW w2(lida);
    w2.Versao = versao;
    w2.GerarXml();
    EXPECT_EQ(w2.Gerador().ArquivoFormatoXML(), xml);

    // Reading the same text again appends the extra fields once more.
    r.LerXml();
    EXPECT_EQ(lida.camposExtras.Count(), 4);
  }
}

TEST(GuiaXml, LeituraDaVersao2) {
  TGNRE g;
  g.c06_valorPrincipal = rtl::Currency(80);
  g.ValorFECP = rtl::Currency(20);
  g.c03_idContribuinteEmitente = "11144477735";
  g.c27_tipoIdentificacaoEmitente = 2;
  TGNREW w(g);
  w.Versao = ve200;
  w.GerarXml();
  TGNRE lida;
  TGNRER r(lida);
  r.Versao = ve100;  // not consulted: the text says its layout
  r.Leitor().SetArquivo(w.Gerador().ArquivoFormatoXML());
  r.LerXml();
  // Beside amounts the total is not the "21" amount: written back, it would add one.
  EXPECT_EQ(lida.c10_valorTotal, rtl::Currency());
  EXPECT_EQ(lida.c06_valorPrincipal, rtl::Currency(80));
  TGNRE soTotal;
  TGNRER rTotal(soTotal);
  rTotal.Leitor().SetArquivo("<TDadosGNRE\n  versao=\"2.00\"><ufFavorecida>MT</ufFavorecida>"
                             "<valorGNRE>50.00</valorGNRE></TDadosGNRE>");
  rTotal.LerXml();
  EXPECT_EQ(soTotal.c10_valorTotal, rtl::Currency(50));  // from valorGNRE
  EXPECT_EQ(soTotal.c01_UfFavorecida, "MT");  // read as 2.00 though the line breaks
  EXPECT_EQ(lida.c03_idContribuinteEmitente, "11144477735");
  EXPECT_EQ(lida.c27_tipoIdentificacaoEmitente, 2);

  // A bad date stops the reading; the fields read before keep their values.
  TGNRE outra;
  TGNRER r2(outra);
  r2.Leitor().SetArquivo("<TDadosGNRE><c01_UfFavorecida>MT</c01_UfFavorecida>"
                         "<c14_dataVencimento>20/05/2024</c14_dataVencimento></TDadosGNRE>");
  EXPECT_THROW(r2.LerXml(), rtl::EConvertError);
  EXPECT_EQ(outra.c01_UfFavorecida, "MT");
}

}  // namespace
}  // namespace gnre
