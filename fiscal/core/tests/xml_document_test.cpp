#include "fiscal/core/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "tests/support/test_support.h"

namespace dfe {
namespace {

constexpr TSaveOptions kSemDeclaracao = xsoNoDecl | xsoNoEmpty;

template <class F>
std::string MensagemDe(F&& f) {
  try {
    f();
  } catch (const ERUViXmlException& e) {
    return e.Message;
  }
  return "(nenhuma exceção)";
}

// The document unindented and without its declaration, less the line break libxml2 puts
// after the root.
std::string Xml(TRUViXmlDocument& doc) {
  const TSaveOptions antes = doc.SaveOptions();
  doc.SetSaveOptions(xsoNoDecl);
  std::string xml = doc.Xml();
  doc.SetSaveOptions(antes);
  if (!xml.empty() && xml.back() == '\n') xml.pop_back();
  return xml;
}

TEST(XmlDocument, FindExigeONomeInteiroEFindAnyNsIgnoraOPrefixo) {
  TRUViXmlDocument criado("enviNFe");
  criado.Root()->AddChild("ns2:infNFe");
  const TRUViXMLNodeList& filhos = criado.Root()->Childrens();
  EXPECT_EQ(filhos.Find("infNFe"), nullptr);
  ASSERT_NE(filhos.FindAnyNs("infNFe"), nullptr);
  EXPECT_EQ(filhos.FindAnyNs("infNFe"), filhos.Find("ns2:infNFe"));
  EXPECT_EQ(filhos.FindAnyNs("infNFe")->LocalName(), "infNFe");

  // Parsed, the prefix belongs to the namespace and is not part of the name.
  TRUViXmlDocument lido;
  lido.LoadFromXml("<enviNFe xmlns:ns2=\"urn:x\"><ns2:infNFe/><ns2:infNFe/><outro/></enviNFe>");
  const TRUViXMLNodeList& lidos = lido.Root()->Childrens();
  ASSERT_NE(lidos.Find("infNFe"), nullptr);
  EXPECT_EQ(lidos.Find("infNFe"), lidos.FindAnyNs("infNFe"));
  EXPECT_EQ(lidos.FindAll("infNFe").size(), 2u);
  EXPECT_EQ(lidos.FindAllAnyNs("infNFe").size(), 2u);
  EXPECT_EQ(lidos.Find("InfNFe"), nullptr);  // case-sensitive
}

// The cursor lookup must give what FindXmlNode gives, the first child of the name, in any
// order of asking: repeated names, names that share their start, blank text between the
// elements, names asked for twice and names absent.
TEST(XmlDocument, BuscaComCursorAchaOPrimeiroDoNomeEmQualquerOrdem) {
  TRUViXmlDocument doc;
  doc.LoadFromXml(
      "<prod>\n  <cProd>1</cProd>\n  <cEAN>A</cEAN><xProd>P</xProd><vUnCom>1</vUnCom>"
      "<cEANTrib>B</cEANTrib><vUnTrib>2</vUnTrib><rastro>1</rastro><rastro>2</rastro>"
      "<!--c--><indTot>1</indTot>\n</prod>");
  const TRUViXmlNode& prod = *doc.Root();
  const std::vector<std::vector<std::string>> ordens = {
      {"cProd", "cEAN", "xProd", "vUnCom", "cEANTrib", "vUnTrib", "rastro", "indTot"},
      {"cEANTrib", "cEAN", "vUnTrib", "vUnCom", "rastro", "rastro", "cProd", "indTot"},
      {"rastro", "indTot", "cProd", "falta", "cEAN", "text", "comment", "", "cEAN", "xProd"},
      {"indTot", "indTot", "rastro", "cEAN", "cEANTrib", "cEA", "cEANTribX", "vUnCom"},
  };
  for (const auto& ordem : ordens) {
    TXmlCursorFilhos cursor;
    for (const std::string& nome : ordem) {
      SCOPED_TRACE(nome);
      EXPECT_EQ(XmlFindChildFrom(prod.XmlNode(), nome, cursor), prod.Childrens().FindXmlNode(nome));
    }
  }
  // The second rastro is reached only by walking the list.
  TXmlCursorFilhos cursor;
  const _xmlNode* primeiro = XmlFindChildFrom(prod.XmlNode(), "rastro", cursor);
  EXPECT_EQ(XmlNodeContent(primeiro), "1");
  EXPECT_EQ(XmlFindChildFrom(prod.XmlNode(), "rastro", cursor), primeiro);
}

TEST(XmlDocument, ContentComCDataGuardaOMenorSemEscapar) {
  struct Caso {
    const char* valor;
    const char* interno;
    TRUViXmlNodeType tipo;
  };
  const Caso kCasos[] = {
      {"<![CDATA[a<b & c]]>", "<![CDATA[a<b & c]]>", ntCData},
      {"antes<![CDATA[a<b & c]]>depois", "<![CDATA[a<b & c]]>", ntCData},
      {"a<b & c", "a&lt;b &amp; c", ntText},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.valor);
    TRUViXmlDocument doc("xObs");
    doc.Root()->SetContent(c.valor);
    EXPECT_EQ(doc.Root()->InnerXml(), c.interno);
    EXPECT_EQ(doc.Root()->Content(), "a<b & c");
    ASSERT_EQ(doc.Root()->Childrens().Count(), 1);
    EXPECT_EQ(doc.Root()->Childrens().Items(0)->NodeType(), c.tipo);
  }
}

TEST(XmlDocument, ContentDuasVezesAcrescentaOTexto) {
  TRUViXmlDocument doc("r");
  TRUViXmlNode* raiz = doc.Root();
  raiz->SetContent("ab");
  raiz->SetContent("cd");
  EXPECT_EQ(raiz->Content(), "abcd");
  EXPECT_EQ(Xml(doc), "<r>abcd</r>");
  EXPECT_EQ(raiz->Childrens().Count(), 1);  // merged into one text node

  // After an element, the text is a new child, and its wrapper is kept.
  raiz->AddChild("e");
  raiz->SetContent("ef");
  ASSERT_EQ(raiz->Childrens().Count(), 3);
  EXPECT_EQ(raiz->Childrens().Items(2)->Content(), "ef");
  raiz->Childrens().Remove(raiz->Childrens().Items(2));
  EXPECT_EQ(Xml(doc), "<r>abcd<e/></r>");

  raiz->SetText("novo");
  EXPECT_EQ(Xml(doc), "<r><e/>novo</r>");
}

TEST(XmlDocument, RemoverOSegundoDeTresDeixaOsOutrosUtilizaveis) {
  TRUViXmlDocument doc("r");
  for (const char* nome : {"a", "b", "c"}) doc.Root()->AddChild(nome);
  TRUViXMLNodeList& filhos = doc.Root()->Childrens();
  TRUViXmlNode* primeiro = filhos.Items(0);
  TRUViXmlNode* terceiro = filhos.Items(2);

  filhos.Remove(filhos.Items(1));
  ASSERT_EQ(filhos.Count(), 2);
  EXPECT_EQ(filhos.Items(0), primeiro);
  EXPECT_EQ(filhos.Items(1), terceiro);
  primeiro->SetContent("1");
  terceiro->SetAttribute("x", "3");
  EXPECT_EQ(Xml(doc), "<r><a>1</a><c x=\"3\"/></r>");

  TRUViXmlDocument outro("o");
  TRUViXmlNode* alheio = outro.Root()->AddChild("z");
  EXPECT_EQ(MensagemDe([&] { filhos.Remove(alheio); }), "Item não se encontra na lista.");
  EXPECT_EQ(MensagemDe([&] { filhos.Remove(nullptr); }), "Item não se encontra na lista.");
  EXPECT_THROW(filhos.Items(2), rtl::EArgumentOutOfRangeException);
}

// A read document's wrappers are made as they are reached: whichever way a node is reached
// (by name, by index, by a walk) it is the same object, the lists keep document order, and
// a removal through any of them leaves the tree and the others consistent.
TEST(XmlDocument, NosDeUmDocumentoLidoSaoOsMesmosPorQualquerCaminho) {
  TRUViXmlDocument doc;
  doc.LoadFromXml("<r><a>1</a>t<b x=\"1\" y=\"2\">2</b><c/><b>3</b></r>");
  TRUViXMLNodeList& filhos = doc.Root()->Childrens();
  // Reached out of order first.
  TRUViXmlNode* c = filhos.Find("c");
  TRUViXmlNodeArray bs = filhos.FindAll("b");
  ASSERT_EQ(bs.size(), 2u);
  EXPECT_EQ(filhos.Count(), 5);
  EXPECT_EQ(filhos.Items(3), c);
  EXPECT_EQ(filhos.Items(2), bs[0]);
  EXPECT_EQ(filhos.Items(4), bs[1]);
  std::string nomes;
  for (TRUViXmlNode& n : filhos) nomes += n.NodeType() == ntText ? "#" : n.Name();
  EXPECT_EQ(nomes, "a#bcb");
  TRUViXmlNode* visto = nullptr;
  ASSERT_TRUE(doc.Root()->GetNextChild(visto));
  EXPECT_EQ(visto, filhos.Find("a"));

  // Attributes alike.
  TRUViXMLAttributeList& atributos = bs[0]->Attributes();
  TRUViXmlAttribute* y = atributos.Items("y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(atributos.Count(), 2);
  std::string lidos;
  for (TRUViXmlAttribute& a : atributos) lidos += a.Name() + "=" + a.Content() + ";";
  EXPECT_EQ(lidos, "x=1;y=2;");
  atributos.Remove(y);
  EXPECT_EQ(atributos.Count(), 1);

  // Removing by name before the list was ever walked.
  TRUViXmlDocument outro;
  outro.LoadFromXml("<r><a>1</a><b>2</b><c>3</c></r>");
  TRUViXMLNodeList& deOutro = outro.Root()->Childrens();
  deOutro.Remove(deOutro.Find("b"));
  EXPECT_EQ(deOutro.Count(), 2);
  EXPECT_EQ(deOutro.Items(1)->Content(), "3");
  deOutro.Items(0)->SetContent("x");
  EXPECT_EQ(Xml(outro), "<r><a>1x</a><c>3</c></r>");
}

TEST(XmlDocument, NoJaEnvolvidoNaoGanhaOutroDono) {
  TRUViXmlDocument doc;
  doc.LoadFromXml("<r><a>1</a></r>");
  TRUViXmlNode* a = doc.Root()->Childrens().Find("a");
  EXPECT_EQ(MensagemDe([&] { TRUViXmlNode segundo(&doc, a->XmlNode()); }),
            "XmlNode já pertence a outro TRUViXmlNode.");
  // Still whole and owned once.
  EXPECT_EQ(a->Content(), "1");
  EXPECT_EQ(Xml(doc), "<r><a>1</a></r>");
}

// Content of one text is read directly; any other mix is assembled as before.
TEST(XmlDocument, ConteudoDeTextosMisturados) {
  TRUViXmlDocument doc;
  doc.LoadFromXml("<r><a>um</a><b><![CDATA[<x>]]></b><c>um<![CDATA[<d>]]>dois</c><e/>"
                  "<f>a<g>b</g>c</f></r>");
  const TRUViXMLNodeList& filhos = doc.Root()->Childrens();
  EXPECT_EQ(filhos.Find("a")->Content(), "um");
  EXPECT_EQ(filhos.Find("b")->Content(), "<x>");
  EXPECT_EQ(filhos.Find("c")->Content(), "um<d>dois");
  EXPECT_EQ(filhos.Find("e")->Content(), "");
  EXPECT_EQ(filhos.Find("f")->Content(), "abc");
}

TEST(XmlDocument, AtributoRepetidoFicaComOSegundoValor) {
  TRUViXmlDocument doc("infNFe");
  TRUViXmlNode* raiz = doc.Root();
  raiz->SetAttribute("Id", "NFe1");
  raiz->SetAttribute("Id", "NFe2");
  ASSERT_EQ(raiz->Attributes().Count(), 1);
  EXPECT_EQ(raiz->Attributes().Items("Id")->Content(), "NFe2");
  EXPECT_EQ(raiz->Attributes().Items("id"), nullptr);
  EXPECT_EQ(Xml(doc), "<infNFe Id=\"NFe2\"/>");

  // Values are escaped on output; renaming keeps the value; removing takes it off.
  raiz->SetAttribute("versao", "4.00 & \"x\"");
  TRUViXmlAttribute* id = raiz->Attributes().Items("Id");
  id->SetName("Ident");
  id->SetContent("NFe3");
  EXPECT_EQ(Xml(doc), "<infNFe Ident=\"NFe3\" versao=\"4.00 &amp; &quot;x&quot;\"/>");
  EXPECT_EQ(MensagemDe([&] { id->SetName("versao"); }), "Erro ao adicionar atributo");
  raiz->Attributes().Remove(id);
  EXPECT_EQ(Xml(doc), "<infNFe versao=\"4.00 &amp; &quot;x&quot;\"/>");

  EXPECT_EQ(MensagemDe([&] { raiz->SetAttribute("", "x"); }),
            "O nome do atributo não pode ser vazio.");
  EXPECT_EQ(MensagemDe([&] { raiz->Attributes().Items("versao")->SetName(""); }),
            "O nome do atributo não pode ser vazio.");
}

TEST(XmlDocument, NamespacesDeclaradosEVinculados) {
  // The document's namespace is declared on the root without binding it.
  TRUViXmlDocument nfe("NFe", "http://www.portalfiscal.inf.br/nfe");
  EXPECT_EQ(Xml(nfe), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>");
  ASSERT_EQ(nfe.Root()->Namespaces().Count(), 1);
  EXPECT_EQ(nfe.Root()->Namespaces().Items(0)->Content(), "http://www.portalfiscal.inf.br/nfe");
  EXPECT_EQ(nfe.Root()->Namespaces().Items(0)->Prefixo(), "");

  TRUViXmlDocument doc("r");
  TRUViXmlNode* x = doc.Root()->AddChild("x");
  x->AddChild("y");
  TRUViXmlNamespace* ns = x->Namespaces().Add("urn:a", "p");
  EXPECT_EQ(Xml(doc), "<r><p:x xmlns:p=\"urn:a\"><y/></p:x></r>");
  ns->SetPrefixo("q");
  EXPECT_EQ(Xml(doc), "<r><q:x xmlns:q=\"urn:a\"><y/></q:x></r>");
  ns->SetContent("urn:b");
  EXPECT_EQ(Xml(doc), "<r><q:x xmlns:q=\"urn:b\"><y/></q:x></r>");
  x->SetNamespace("urn:c", "s");
  EXPECT_EQ(MensagemDe([&] { ns->SetPrefixo("s"); }), "Erro ao adicionar namespace");
  EXPECT_EQ(MensagemDe([&] { x->SetNamespace("urn:d", "q"); }), "Erro ao adicionar namespace");
  x->Namespaces().Remove(ns);
  EXPECT_EQ(Xml(doc), "<r><x xmlns:s=\"urn:c\"><y/></x></r>");

  for (const char* vazio : {"", "   "}) {
    SCOPED_TRACE(std::string("[") + vazio + "]");
    EXPECT_EQ(MensagemDe([&] { x->SetNamespace(vazio, "t"); }),
              "Erro Namespace não pode ser vazio ou nulo");
    EXPECT_EQ(MensagemDe([&] { x->Namespaces().Items(0)->SetContent(vazio); }),
              "Erro Namespace não pode ser vazio ou nulo");
  }
}

TEST(XmlDocument, OpcoesDeGravacao) {
  TRUViXmlDocument doc("r");
  doc.Root()->AddChild("a");
  doc.Root()->AddChild("b")->SetContent("x");
  // Default: indented, with the declaration.
  EXPECT_EQ(doc.Xml(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <a/>\n  <b>x</b>\n</r>\n");
  // The typed writer's: no declaration, no indentation, empty elements with two tags.
  doc.SetSaveOptions(kSemDeclaracao);
  EXPECT_EQ(doc.Xml(), "<r><a></a><b>x</b></r>\n");
  EXPECT_EQ(doc.Root()->OuterXml(), "<r><a/><b>x</b></r>");
  EXPECT_EQ(doc.Root()->InnerXml(), "<a/><b>x</b>");
}

TEST(XmlDocument, DocumentoSemRaiz) {
  TRUViXmlDocument doc;
  EXPECT_EQ(doc.Root(), nullptr);
  EXPECT_EQ(doc.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  doc.SetSaveOptions(kSemDeclaracao);
  EXPECT_EQ(doc.Xml(), "");

  // A failed parse leaves the document as it was.
  doc.LoadFromXml("<r><a>1</a></r>");
  for (const char* ruim : {"", "<?xml version=\"1.0\"?>", "<r><a>1</r>", "texto"}) {
    SCOPED_TRACE(ruim);
    EXPECT_THROW(doc.LoadFromXml(ruim), ERUViXmlException);
    ASSERT_NE(doc.Root(), nullptr);
    EXPECT_EQ(doc.Xml(), "<r><a>1</a></r>\n");
  }
  // libxml2's last error is the one that ended the parse.
  EXPECT_EQ(MensagemDe([&] { doc.LoadFromXml("<r><a>1</r>"); }),
            "Premature end of data in tag r line 1");

  doc.Clear();
  EXPECT_EQ(doc.Root(), nullptr);
  EXPECT_EQ(doc.Xml(), "");
}

TEST(XmlDocument, TextoNaoUtf8ELidoComoWindows1252) {
  TRUViXmlDocument doc("r");
  doc.Root()->SetContent("a\xE7\xE3o");  // "ação" in Windows-1252
  doc.Root()->SetAttribute("x", "\xE9");  // "é"
  EXPECT_EQ(doc.Root()->Content(), "ação");
  EXPECT_EQ(doc.Root()->Attributes().Items("x")->Content(), "é");
  EXPECT_EQ(Xml(doc), "<r x=\"é\">ação</r>");

  // A document in another encoding reads back as UTF-8 and is written as UTF-8.
  TRUViXmlDocument latin1;
  latin1.LoadFromXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r x=\"\xE9\">\xE7</r>");
  EXPECT_EQ(latin1.Root()->Content(), "ç");
  EXPECT_EQ(latin1.Root()->Attributes().Items("x")->Content(), "é");
  EXPECT_EQ(latin1.Root()->OuterXml(), "<r x=\"é\">ç</r>");
  latin1.SetSaveOptions(kSemDeclaracao);
  EXPECT_EQ(latin1.Xml(), "<r x=\"é\">ç</r>\n");
}

TEST(XmlDocument, EntradaAcimaDoLimiteERecusada) {
  TRUViXmlDocument doc;
  doc.LoadFromXml("<r/>");
  const std::string grande = "<r>" + std::string(kTamanhoMaximoXml, ' ') + "</r>";
  EXPECT_NE(MensagemDe([&] { doc.LoadFromXml(grande); }).find("50 MiB"), std::string::npos);
  rtl::TStringStream stream(grande);
  EXPECT_THROW(doc.LoadFromStream(stream), ERUViXmlException);
  EXPECT_THROW(doc.Root()->ImportXml(grande), ERUViXmlException);
  EXPECT_EQ(Xml(doc), "<r/>");
}

TEST(XmlDocument, ImportXmlCopiaSoOsElementos) {
  TRUViXmlDocument doc("evento");
  doc.Root()->AddChild("a");
  doc.Root()->ImportXml("<b>1 &amp; 2</b>texto<!--c--><c x=\"2\"><d/></c>");
  EXPECT_EQ(Xml(doc), "<evento><a/><b>1 &amp; 2</b><c x=\"2\"><d/></c></evento>");
  ASSERT_EQ(doc.Root()->Childrens().Count(), 3);
  TRUViXmlNode* c = doc.Root()->Childrens().Find("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Attributes().Items("x")->Content(), "2");
  EXPECT_EQ(c->Childrens().Count(), 1);

  doc.Root()->ImportXml("");
  EXPECT_THROW(doc.Root()->ImportXml("<b>"), ERUViXmlException);
  EXPECT_EQ(doc.Root()->Childrens().Count(), 3);
}

TEST(XmlDocument, CursoresRecomecamDepoisDoFim) {
  TRUViXmlDocument doc;
  doc.LoadFromXml("<r a=\"1\" b=\"2\" xmlns:p=\"urn:p\"><x/><y/><z/></r>");
  TRUViXmlNode* raiz = doc.Root();
  std::string visitados;
  TRUViXmlNode* filho = nullptr;
  while (raiz->GetNextChild(filho)) visitados += filho->Name();
  EXPECT_EQ(filho, nullptr);
  ASSERT_TRUE(raiz->GetNextChild(filho));
  visitados += filho->Name();
  EXPECT_EQ(visitados, "xyzx");

  TRUViXmlAttribute* atributo = nullptr;
  std::string atributos;
  while (raiz->GetNextAttribute(atributo)) atributos += atributo->Name() + atributo->Content();
  EXPECT_EQ(atributos, "a1b2");
  TRUViXmlNamespace* ns = nullptr;
  ASSERT_TRUE(raiz->GetNextNamespace(ns));
  EXPECT_EQ(ns->Prefixo() + "=" + ns->Content(), "p=urn:p");
  EXPECT_FALSE(raiz->GetNextNamespace(ns));
  EXPECT_EQ(ns, nullptr);
}

TEST(XmlDocument, ErrosDeCriacaoENome) {
  TRUViXmlDocument doc("r");
  EXPECT_EQ(MensagemDe([&] { TRUViXmlNode n(nullptr, doc.Root()->XmlNode()); }),
            "XmlDocument não pode ser nulo.");
  EXPECT_EQ(MensagemDe([&] { TRUViXmlNode n(&doc, nullptr); }), "XmlNode não pode ser nulo.");
  EXPECT_EQ(MensagemDe([&] { doc.CreateElement(""); }), "O nome do nó não pode ser vazio.");
  EXPECT_EQ(MensagemDe([&] { doc.Root()->SetName(""); }), "O nome do nó não pode ser vazio.");
  doc.Root()->SetName("novo");
  EXPECT_EQ(Xml(doc), "<novo/>");

  // An element created and never appended is freed with its wrapper.
  auto solto = doc.CreateElement("solto", "urn:s", "s");
  solto->AddChild("filho")->SetContent("x");
  EXPECT_EQ(solto->OuterXml(), "<solto xmlns:s=\"urn:s\"><filho>x</filho></solto>");
  EXPECT_EQ(doc.Root()->AppendChild(nullptr), nullptr);
}

TEST(XmlDocument, ConversoesDoConteudo) {
  TRUViXmlDocument doc("r");
  auto valor = [&](const std::string& texto) -> TRUViXmlNode& {
    doc.Root()->SetText(texto);
    return *doc.Root();
  };
  EXPECT_EQ(valor("42").AsInteger(), 42);
  EXPECT_THROW(valor("4x").AsInteger(), rtl::EConvertError);
  EXPECT_DOUBLE_EQ(valor("1,5").AsDouble(), 1.5);

  struct Caso {
    const char* texto;
    const char* formato;
    int tipo;  // 0 AsDateTime, 1 AsDate, 2 AsTime
    const char* esperado;
  };
  const Caso kCasos[] = {
      {"15/01/2024 10:30:45", "dd/mm/yyyy hh:nn:ss", 0, "2024-01-15 10:30:45"},
      {"2024-01-15 10:30", "yyyy-mm-dd hh:nn", 0, "2024-01-15 10:30:00"},
      {"2024-01-15", "yyyy-mm-dd", 1, "2024-01-15 00:00:00"},
      {"01/15/2024", "mm/dd/yyyy", 1, "2024-01-15 00:00:00"},
      {"10:30:45", "hh:nn:ss", 2, "1899-12-30 10:30:45"},
      {"0", "dd/mm/yyyy", 1, "1899-12-30 00:00:00"},
      {"", "dd/mm/yyyy hh:nn:ss", 0, "1899-12-30 00:00:00"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::string(c.texto) + " / " + c.formato);
    TRUViXmlNode& no = valor(c.texto);
    const rtl::TDateTime dt = c.tipo == 0   ? no.AsDateTime(c.formato)
                              : c.tipo == 1 ? no.AsDate(c.formato)
                                            : no.AsTime(c.formato);
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", dt), c.esperado);
  }
  EXPECT_THROW(valor("32/01/2024").AsDate("dd/mm/yyyy"), rtl::EConvertError);
}

TEST(XmlDocument, ArquivoEStreamIdaEVolta) {
  qvtest::TTempDir dir;
  TRUViXmlDocument doc("nfeProc");
  doc.Root()->AddChild("NFe")->SetContent("ação");
  const std::string arquivo = dir.File("nota.xml");
  doc.SaveToFile(arquivo);
  EXPECT_EQ(qvtest::ReadFile(arquivo), doc.Xml());

  TRUViXmlDocument lido;
  lido.LoadFromFile(arquivo);
  EXPECT_EQ(lido.Root()->Childrens().Find("NFe")->Content(), "ação");

  rtl::TMemoryStream stream;
  lido.SaveToStream(stream);
  stream.SetPosition(0);
  TRUViXmlDocument deStream;
  deStream.LoadFromStream(stream);
  EXPECT_EQ(deStream.Xml(), doc.Xml());

  EXPECT_EQ(MensagemDe([&] { lido.LoadFromFile(dir.File("falta.xml")); }),
            "Não foi possível ler o arquivo XML \"" + dir.File("falta.xml") + "\".");
  EXPECT_NE(lido.Root(), nullptr);
}

TEST(XmlDocument, CarregaTodosOsSchemasDaNFe) {
  QV_REQUIRE_SCHEMAS();
  const std::vector<std::string> arquivos =
      rtl::FindFiles(qvtest::SchemasDir() + "/nfe", "*.xsd", true);
  ASSERT_GT(arquivos.size(), 20u);
  for (const std::string& arquivo : arquivos) {
    SCOPED_TRACE(arquivo);
    TRUViXmlDocument doc;
    ASSERT_NO_THROW(doc.LoadFromFile(arquivo));
    ASSERT_NE(doc.Root(), nullptr);
    EXPECT_EQ(doc.Root()->Name(), "schema");
    bool declaraXsd = false;
    for (const TRUViXmlNamespace& ns : doc.Root()->Namespaces())
      declaraXsd = declaraXsd || ns.Content() == "http://www.w3.org/2001/XMLSchema";
    EXPECT_TRUE(declaraXsd);
    EXPECT_GT(doc.Root()->Childrens().FindAllAnyNs("complexType").size() +
                  doc.Root()->Childrens().FindAllAnyNs("simpleType").size() +
                  doc.Root()->Childrens().FindAllAnyNs("element").size() +
                  doc.Root()->Childrens().FindAllAnyNs("include").size() +
                  doc.Root()->Childrens().FindAllAnyNs("import").size(),
              0u);
  }
}

}  // namespace
}  // namespace dfe
