// The number-range voiding: the Id built from the range, fields that do not fit refused,
// the request accepted by the official schema once signed, and the reading back of stored
// voidings and of the authority's reply.
#include "fiscal/nfe/ws/inut.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/ret_inut.h"
#include "fiscal/nfe/ws/tests/mensagens_ws_teste.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

using teste_ws::DataHora;
using teste_ws::Fixture;

TinutNFe Pedido() {
  TinutNFe inut;
  inut.tpAmb = dfe::taHomologacao;
  inut.cUF = 35;
  inut.ano = 2024;
  inut.CNPJ = "11.222.333/0001-81";
  inut.modelo = 55;
  inut.serie = 1;
  inut.nNFIni = 1240;
  inut.nNFFin = 1250;
  inut.xJust = "Falha no sistema pulou a numeracao";
  inut.Versao = "4.00";
  return inut;
}

// The text of the first element of that name in the request.
std::string ElementoInut(const std::string& xml, const std::string& nome) {
  const size_t ini = xml.find("<" + nome + ">");
  if (ini == std::string::npos) return "(ausente)";
  const size_t conteudo = ini + nome.size() + 2;
  return xml.substr(conteudo, xml.find("</" + nome + ">", conteudo) - conteudo);
}

TEST(InutNFe, IdDaFaixa) {
  struct Caso {
    const char* nome;
    int cUF, ano;
    const char* cnpj;
    int modelo, serie, ini, fin;
    const char* id;
    const char* elementoEmitente;
    const char* anoXml;
  };
  const Caso casos[] = {
      {"CNPJ com máscara", 35, 2024, "11.222.333/0001-81", 55, 1, 1240, 1250,
       "ID35241122233300018155001000001240000001250", "CNPJ", "24"},
      {"ano de dois dígitos, NFC-e", 35, 24, "11222333000181", 65, 999, 1, 999999999,
       "ID35241122233300018165999000000001999999999", "CNPJ", "24"},
      {"ano com zero à esquerda", 43, 2005, "11222333000181", 55, 0, 7, 7,
       "ID43051122233300018155000000000007000000007", "CNPJ", "05"},
      {"CPF de produtor em MT", 51, 2024, "123.456.789-09", 55, 920, 10, 20,
       "ID51240001234567890955920000000010000000020", "CPF", "24"},
      {"CNPJ alfanumérico", 35, 2026, "12abc34501de35", 55, 1, 1, 1,
       "ID352612ABC34501DE3555001000000001000000001", "CNPJ", "26"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TinutNFe inut = Pedido();
    inut.cUF = c.cUF;
    inut.ano = c.ano;
    inut.CNPJ = c.cnpj;
    inut.modelo = c.modelo;
    inut.serie = c.serie;
    inut.nNFIni = c.ini;
    inut.nNFFin = c.fin;
    const std::string xml = inut.GerarXML();
    EXPECT_EQ(inut.ID, c.id);
    EXPECT_TRUE(rtl::ContainsStr(xml, std::string("<infInut Id=\"") + c.id + "\">")) << xml;
    EXPECT_EQ(ElementoInut(xml, c.elementoEmitente), rtl::UpperCase(rtl::OnlyAlphaNum(c.cnpj)));
    EXPECT_EQ(ElementoInut(xml, "ano"), c.anoXml);
    EXPECT_EQ(ElementoInut(xml, "serie"), std::to_string(c.serie));
    EXPECT_EQ(inut.ObterNomeArquivo(), std::string(c.id).substr(2) + "-ped-inu.xml");
  }
}

TEST(InutNFe, AnoReduzidoUmaVezMesmoTextoNaSegundaGeracao) {
  TinutNFe inut = Pedido();
  const std::string primeira = inut.GerarXML();
  EXPECT_EQ(inut.ano, 24);
  EXPECT_EQ(inut.GerarXML(), primeira);
}

TEST(InutNFe, CampoQueNaoCabeNoIdRecusado) {
  struct Caso {
    const char* nome;
    void (*alterar)(TinutNFe&);
  };
  const Caso casos[] = {
      {"série de 4 dígitos", [](TinutNFe& i) { i.serie = 1000; }},
      {"número inicial de 10 dígitos", [](TinutNFe& i) { i.nNFIni = 1000000000; }},
      {"número final negativo", [](TinutNFe& i) { i.nNFFin = -1; }},
      {"estado de 3 dígitos", [](TinutNFe& i) { i.cUF = 351; }},
      {"modelo de 3 dígitos", [](TinutNFe& i) { i.modelo = 550; }},
      {"ano de 5 dígitos", [](TinutNFe& i) { i.ano = 20245; }},
      {"CNPJ de 13 caracteres", [](TinutNFe& i) { i.CNPJ = "1122233300018"; }},
      {"CNPJ de 15 caracteres", [](TinutNFe& i) { i.CNPJ = "112223330001810"; }},
      {"CPF fora de MT", [](TinutNFe& i) { i.CNPJ = "12345678909"; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TinutNFe inut = Pedido();
    inut.ID = "anterior";
    c.alterar(inut);
    const int ano = inut.ano;
    EXPECT_THROW(inut.GerarXML(), dfe::ERUViDFeException);
    EXPECT_EQ(inut.ID, "anterior");
    EXPECT_EQ(inut.ano, ano);
  }
}

TEST(InutNFe, JustificativaEscapada) {
  TinutNFe inut = Pedido();
  inut.xJust = "Nota \"A\" & <B> puladas";
  const std::string xml = inut.GerarXML();
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  const dfe::TRUViXmlNode* inf = doc.Root()->Childrens().Find("infInut");
  ASSERT_NE(inf, nullptr);
  EXPECT_EQ(inf->Childrens().Find("xJust")->Content(), "Nota \"A\" & <B> puladas");
}

TEST(InutNFe, AssinadaValidaPeloSchema) {
  QV_REQUIRE_SCHEMAS();
  TinutNFe inut = Pedido();
  inut.GerarXML();
  // A placeholder block in the signature's place: the schema checks its shape only.
  inut.signature.URI = "#" + inut.ID;
  inut.signature.DigestValue = "KePNdQvipA2VgenE+RiwDfsd7+Y=";
  inut.signature.SignatureValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  inut.signature.X509Certificate = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  const std::string xml = inut.GerarXML();
  EXPECT_TRUE(rtl::ContainsStr(xml, "</infInut><Signature xmlns="));
  EXPECT_TRUE(rtl::EndsStr("</Signature></inutNFe>", xml));
  const teste_ws::TVeredito v =
      teste_ws::ValidarSchema(xml, teste_ws::kPacoteNFe, "inutNFe_v4.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens << xml;
}

TEST(InutNFe, LeVoltaInutilizacaoProcessada) {
  TinutNFe inut;
  inut.Versao = "antes";
  ASSERT_TRUE(inut.LerXMLFromString(Fixture("proc_inut_nfe_102.xml"))) << inut.MsgErro;
  EXPECT_EQ(inut.Versao, "4.00");
  EXPECT_EQ(inut.ID, "ID35241122233300018155001000001240000001250");
  EXPECT_EQ(inut.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(inut.cUF, 35);
  EXPECT_EQ(inut.ano, 24);
  EXPECT_EQ(inut.CNPJ, "11222333000181");
  EXPECT_EQ(inut.modelo, 55);
  EXPECT_EQ(inut.serie, 1);
  EXPECT_EQ(inut.nNFIni, 1240);
  EXPECT_EQ(inut.nNFFin, 1250);
  EXPECT_EQ(inut.xJust, "Falha no sistema pulou a numeracao");
  EXPECT_EQ(inut.signature.URI, "#ID35241122233300018155001000001240000001250");
  EXPECT_EQ(inut.signature.DigestValue, "KePNdQvipA2VgenE+RiwDfsd7+Y=");
  EXPECT_EQ(inut.RetInutNFe.cStat, 102);
  EXPECT_EQ(inut.RetInutNFe.nProt, "135240000012600");
  EXPECT_EQ(inut.RetInutNFe.Id, "ID135240000012600");
  EXPECT_EQ(inut.RetInutNFe.versao, "");  // not copied
  // The reply has no xJust: the request's is kept beside it.
  EXPECT_EQ(inut.RetInutNFe.xJust, "Falha no sistema pulou a numeracao");
  EXPECT_DOUBLE_EQ(inut.RetInutNFe.dhRecbto, DataHora(2024, 5, 13, 11, 20, 0));

  // Written again, the voiding carries its signature inside inutNFe.
  const std::string xml = inut.GerarXML();
  EXPECT_TRUE(rtl::ContainsStr(xml, "</infInut><Signature xmlns=")) << xml;
  if (qvtest::SchemasDir().empty()) return;
  const teste_ws::TVeredito v =
      teste_ws::ValidarSchema(xml, teste_ws::kPacoteNFe, "inutNFe_v4.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens << xml;
}

TEST(InutNFe, PedidoSemRespostaLidoDeArquivo) {
  TinutNFe origem = Pedido();
  const std::string pedido = origem.GerarXML();
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("pedido.xml"), "\xEF\xBB\xBF" + pedido);

  TinutNFe inut;
  inut.Versao = "3.10";
  ASSERT_TRUE(inut.LerXML(dir.File("pedido.xml"))) << inut.MsgErro;
  EXPECT_EQ(inut.XML, pedido);
  EXPECT_EQ(inut.Versao, "3.10");
  EXPECT_EQ(inut.ID, origem.ID);
  EXPECT_EQ(inut.RetInutNFe.cStat, 0);
  EXPECT_EQ(inut.RetInutNFe.Id, origem.ID);
  EXPECT_EQ(inut.RetInutNFe.nNFFin, 1250);
  EXPECT_EQ(inut.RetInutNFe.xJust, "Falha no sistema pulou a numeracao");

  EXPECT_FALSE(inut.LerXMLFromString("<inutNFe><infInut>"));
  EXPECT_TRUE(rtl::ContainsStr(inut.MsgErro, "XML de retorno inválido")) << inut.MsgErro;
}

TEST(RetInutNFe, RespostaEFalhasDoQuadro) {
  TRetInutNFe ret;
  ret.XmlRetorno = Fixture("ret_inut_nfe_102.xml");
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.versao, "4.00");
  EXPECT_EQ(ret.cStat, 102);
  EXPECT_EQ(ret.xMotivo, "Inutilização de número homologado");
  EXPECT_EQ(ret.CNPJ, "11222333000181");
  EXPECT_EQ(ret.Modelo, 55);
  EXPECT_EQ(ret.Serie, 1);
  EXPECT_EQ(ret.nNFIni, 1240);
  EXPECT_EQ(ret.nNFFin, 1250);
  EXPECT_EQ(ret.ano, 24);
  EXPECT_EQ(ret.nProt, "135240000012600");

  const struct {
    const char* nome;
    const char* xml;
    const char* motivo;
  } casos[] = {
      {"sem infInut", "<retInutNFe versao=\"4.00\"><cStat>102</cStat></retInutNFe>",
       "Elemento infInut não encontrado"},
      {"resposta sem cStat",
       "<retInutNFe versao=\"4.00\"><infInut><tpAmb>2</tpAmb></infInut></retInutNFe>",
       "Elemento cStat não encontrado"},
      {"tpAmb ausente",
       "<retInutNFe versao=\"4.00\"><infInut><cStat>102</cStat></infInut></retInutNFe>",
       "TRUViTipoAmbiente"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetInutNFe r;
    r.XmlRetorno = c.xml;
    EXPECT_FALSE(r.LerXml());
    EXPECT_TRUE(rtl::ContainsStr(r.MsgErro, c.motivo)) << r.MsgErro;
  }
}

}  // namespace
}  // namespace nfe
