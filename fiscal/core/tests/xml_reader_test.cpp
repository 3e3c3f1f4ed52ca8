#include "fiscal/core/xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "tests/support/test_support.h"

namespace dfe {
namespace {

class TReaderTeste : public TRUViXmlReader {
public:
  bool LerXml() override {
    Document().LoadFromXml(Arquivo());
    return true;
  }
};

const char* kXml =
    "<nota>"
    "<dec>1.234,56</dec><int>R$ 1.234</int><int64>123456789012345</int64>"
    "<dh>2024-03-05T14:07:09-03:00</dh><dat>2024-03</dat><venc>05/03/2024</venc>"
    "<bool>TRUE</bool><texto>  a &amp; b  </texto><mesRuim>2024-13-05</mesRuim>"
    "<emit><CNPJ> </CNPJ><CPF>12345678909</CPF></emit><dest/>"
    "</nota>";

TEST(XmlReader, ObterConteudoPorTipo) {
  TReaderTeste r;
  r.SetArquivo(kXml);
  ASSERT_TRUE(r.LerXml());
  const TRUViXmlNode* raiz = r.Document().Root();
  auto no = [&](const char* nome) { return raiz->Childrens().Find(nome); };

  EXPECT_DOUBLE_EQ(std::get<double>(r.ObterConteudo(no("dec"), tcDe2)), 1234.56);
  EXPECT_EQ(std::get<int>(r.ObterConteudo(no("int"), tcInt)), 1234);
  EXPECT_EQ(std::get<int64_t>(r.ObterConteudo(no("int64"), tcInt64)), 123456789012345);
  EXPECT_EQ(std::get<int>(r.ObterConteudo(no("texto"), tcInt)), 0);
  // The local time written, whatever the offset.
  EXPECT_EQ(std::get<double>(r.ObterConteudo(no("dh"), tcDatHor)),
            rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  EXPECT_EQ(std::get<double>(r.ObterConteudo(no("dat"), tcDat)), rtl::EncodeDate(2024, 3, 1));
  EXPECT_EQ(std::get<double>(r.ObterConteudo(no("venc"), tcDatVcto)), rtl::EncodeDate(2024, 3, 5));
  EXPECT_TRUE(std::get<bool>(r.ObterConteudo(no("bool"), tcBool)));
  EXPECT_EQ(std::get<std::string>(r.ObterConteudo(no("texto"), tcStr)), "a & b");
  EXPECT_THROW(r.ObterConteudo(no("mesRuim"), tcDat), rtl::EConvertError);

  // A missing node reads as empty.
  EXPECT_EQ(std::get<std::string>(r.ObterConteudo(nullptr, tcStr)), "");
  EXPECT_EQ(std::get<double>(r.ObterConteudo(nullptr, tcDe2)), 0.0);
  EXPECT_EQ(std::get<double>(r.ObterConteudo(nullptr, tcDat)), 0.0);
  EXPECT_FALSE(std::get<bool>(r.ObterConteudo(nullptr, tcBool)));
}

TEST(XmlReader, ObterCNPJCPF) {
  TReaderTeste r;
  r.SetArquivo(kXml);
  r.LerXml();
  const TRUViXmlNode* raiz = r.Document().Root();
  EXPECT_EQ(r.ObterCNPJCPF(raiz->Childrens().Find("emit")), "12345678909");
  EXPECT_EQ(r.ObterCNPJCPF(raiz->Childrens().Find("dest")), "");
  EXPECT_EQ(r.ObterCNPJCPF(nullptr), "");
}

TEST(XmlReader, CarregarArquivoTerminaCadaLinhaComCRLF) {
  qvtest::TTempDir dir;
  const std::string caminho = dir.File("nota.xml");
  qvtest::WriteFile(caminho, "<a>\n<b>x</b>\n</a>");
  TReaderTeste r;
  EXPECT_TRUE(r.CarregarArquivo(caminho));
  EXPECT_EQ(r.Arquivo(), "<a>\r\n<b>x</b>\r\n</a>\r\n");
  EXPECT_THROW(r.CarregarArquivo(dir.File("falta.xml")), rtl::EFOpenError);
}

TEST(XmlReader, CarregarArquivoDeStreamLeTudoDesdeOInicio) {
  rtl::TStringStream s(std::string("<a>a\xE7\xE3o</a>"));  // Windows-1252 bytes
  s.SetPosition(4);
  TReaderTeste r;
  EXPECT_TRUE(r.CarregarArquivo(s));
  EXPECT_EQ(r.Arquivo(), "<a>ação</a>");
}

}  // namespace
}  // namespace dfe
