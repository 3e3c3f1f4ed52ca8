// The document's own saving against libxml2's, on the shapes both meet: the bytes must be
// the same whichever of the two writes them.
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/xml_document.h"

namespace {

using dfe::TRUViXmlDocument;

std::string PelaLibXml2(const TRUViXmlDocument& doc) {
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlSaveCtxtPtr ctxt =
      xmlSaveToBuffer(buffer, "UTF-8", static_cast<int>(doc.SaveOptions()));
  xmlSaveDoc(ctxt, doc.XmlDoc());
  xmlSaveClose(ctxt);
  std::string texto(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                    static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return texto;
}

TEST(XmlSaida, DocumentosLidosSaemComoALibXml2OsEscreve) {
  const char* casos[] = {
      // escapes of text and attribute values
      "<a x=\"1 &quot; &lt; &gt; &amp; &#9;&#10;&#13; '\">t &lt; &gt; &amp; &#13; \" ' \t\n</a>",
      // prefixes, default namespace, prefixed attribute, empty elements
      "<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\"><b p:x=\"1\"/><c></c><p:d/></p:a>",
      // CDATA, comments inside and after the root, mixed content
      "<a><![CDATA[x<y&z]]>meio<!--c--><b>1</b>fim</a><!--depois-->",
      // non-ASCII in text and attributes, a long text and a short one
      "<a t=\"ação\">ção <b>d</b><c>um texto bem mais longo que dezesseis bytes</c></a>",
      "<a/>",
  };
  const dfe::TSaveOptions opcoes[] = {
      dfe::xsoNoDecl | dfe::xsoNoEmpty, dfe::xsoNoDecl, dfe::TSaveOptions{},
      dfe::xsoAsXml | dfe::xsoNoEmpty, dfe::xsoFormat};
  for (const char* caso : casos) {
    for (const auto opcao : opcoes) {
      TRUViXmlDocument doc;
      doc.LoadFromXml(caso);
      doc.SetSaveOptions(opcao);
      EXPECT_EQ(doc.Xml(), PelaLibXml2(doc)) << caso << " options " << static_cast<int>(opcao);
    }
  }
}

TEST(XmlSaida, DocumentosMontadosSaemComoALibXml2OsEscreve) {
  TRUViXmlDocument doc("raiz", "urn:raiz");
  doc.SetSaveOptions(dfe::xsoNoDecl | dfe::xsoNoEmpty);
  dfe::TRUViXmlNode* raiz = doc.Root();
  raiz->SetAttribute("Id", "NFe123 <&>\"");
  raiz->AddChild("curto")->SetContent("abc");
  raiz->AddChild("vazio");
  dfe::TRUViXmlNode* duas = raiz->AddChild("duasVezes");
  duas->SetContent("primeira parte, ");
  duas->SetContent("segunda");
  raiz->AddChild("cdata")->SetContent("<![CDATA[a]]>b]]>");
  raiz->AddChild("quebra")->SetContent("um\r\ndois");
  dfe::TRUViXmlNode* prefixado = raiz->AddChild("p:x", "urn:p", "p");
  prefixado->SetContent("ç");
  EXPECT_EQ(doc.Xml(), PelaLibXml2(doc));
  EXPECT_EQ(duas->Content(), "primeira parte, segunda");
}

}  // namespace

namespace {

TEST(XmlSaida, FolhaAnexadaSemInvolucroContinuaAlcancavel) {
  dfe::TRUViXmlDocument doc("raiz");
  doc.SetSaveOptions(dfe::xsoNoDecl | dfe::xsoNoEmpty);
  dfe::TRUViXmlNode* raiz = doc.Root();
  auto a = doc.CreateElement("a");
  a->SetContent("1");
  raiz->AppendLeaf(std::move(a));
  raiz->AppendLeaf(doc.CreateElement("b"));
  ASSERT_EQ(raiz->Childrens().Count(), 2);
  EXPECT_EQ(raiz->Childrens().Items(0)->Name(), "a");
  EXPECT_EQ(raiz->Childrens().Items(0)->Content(), "1");
  // The list is now complete: a leaf appended later is wrapped at once.
  auto c = doc.CreateElement("c");
  c->SetAttribute("x", "y");
  raiz->AppendLeaf(std::move(c));
  ASSERT_EQ(raiz->Childrens().Count(), 3);
  EXPECT_EQ(raiz->Childrens().Items(2)->Name(), "c");
  raiz->Childrens().Items(1)->SetContent("2");
  EXPECT_EQ(doc.Xml(), "<raiz><a>1</a><b>2</b><c x=\"y\"></c></raiz>\n");
}

}  // namespace
