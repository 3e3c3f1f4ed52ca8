// The reader on outside text at its edges: the writings of a date with its time zone, text
// the parser refuses (malformed, too deep, too large), a long recipient name, and a layout
// version out of range.
#include "fiscal/nfe/xml/nfe_xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/nfe/xml/tests/nfe_xml_reader_notas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

using notas::Ide;
using notas::Ler;
using notas::NFe;

std::string Trocar(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

TEST(NFeXmlReaderBordas, TimeZoneDesignatorAndFractionsAreDiscarded) {
  const char* escritas[] = {
      "2023-10-05T14:20:00Z",          "2023-10-05T14:20:00+05:30",
      "2023-10-05T14:20:00.123-03:00", "2023-10-05T14:20:00",
      " 2023-10-05T14:20:00-02:00 ",
  };
  for (const char* escrita : escritas) {
    SCOPED_TRACE(escrita);
    const std::string ide = Trocar(Ide(), "2023-10-05T14:20:00-03:00", escrita);
    EXPECT_EQ(Ler(NFe(ide)).Ide.dEmi, rtl::EncodeDateTime(2023, 10, 5, 14, 20, 0, 0));
  }
  EXPECT_EQ(Ler(NFe(Trocar(Ide(), "2023-10-05T14:20:00-03:00", "0000-00-00T00:00:00-03:00")))
                .Ide.dEmi,
            0);
  EXPECT_THROW(Ler(NFe(Trocar(Ide(), "2023-10-05T14:20:00-03:00", "2023-10-05T25:00:00"))),
               rtl::EConvertError);
}

TEST(NFeXmlReaderBordas, TextThatDoesNotParseFailsWithTheParsersError) {
  std::string fundo;
  for (int i = 0; i < 5000; ++i) fundo += "<a>";
  for (int i = 0; i < 5000; ++i) fundo += "</a>";
  const std::string casos[] = {
      NFe(Ide() + fundo),                               // nested past the parser's depth
      NFe(Ide("<xJust>\xE7</xJust>")),                  // a Latin-1 byte in a UTF-8 text
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",     // no root element
      NFe(Ide()).substr(0, 200),                        // cut short
      NFe(Ide() + std::string(51u << 20, ' ')),         // past the 50 MiB the parser takes
  };
  for (const std::string& xml : casos) {
    SCOPED_TRACE(xml.substr(0, 60));
    EXPECT_THROW(Ler(xml), dfe::ERUViXmlException);
  }
}

TEST(NFeXmlReaderBordas, LongRunOfAmpersandsInANameIsDecodedInLinearTime) {
  // Two million "&" (each escaped in the XML) and one ";" at the end: none is a reference,
  // so the name reads back unchanged. Scanning to the ";" again for every "&" would take hours.
  const std::size_t n = 2'000'000;
  std::string escapado;
  escapado.reserve(n * 5 + 1);
  for (std::size_t i = 0; i < n; ++i) escapado += "&amp;";
  const std::string xml =
      NFe(Ide() + "<dest><CPF>12345678909</CPF><xNome>" + escapado +
          ";</xNome><indIEDest>9</indIEDest></dest>");
  EXPECT_EQ(Ler(xml).Dest.xNome, std::string(n, '&') + ";");
}

TEST(NFeXmlReaderBordas, LayoutVersionOutsideTheRangeOfANumberIsRefused) {
  EXPECT_THROW(Ler(NFe(Ide(), "1e400")), rtl::EConvertError);
  EXPECT_EQ(Ler(NFe(Ide(), " 4,00 ")).infNFe.Versao, 4.0);
}

}  // namespace
}  // namespace nfe
