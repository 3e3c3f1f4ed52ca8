#include "common/rede.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/db/mem_table.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/files.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

TEST(LeValorJSON, Caminhos) {
  const std::string json =
      R"({"status":1,"msg":"ok","dados":{"itens":[{"c":"a"},{"c":"b"}],"n":10.50,"t":true,)"
      R"("o":{"x":1},"z":null,"s":"a\"b"},"lista":[[1,2],[3]]})";
  struct Caso {
    const char* caminho;
    const char* esperado;
  };
  const Caso casos[] = {
      {"status", "1"},
      {"msg", "ok"},
      {"dados.itens[1].c", "b"},  // object member, array element 1, member of that element
      {"dados.itens[2].c", ""},   // beyond the end
      {"dados.itens[x].c", ""},   // not a number
      {"dados.itens[-1].c", ""},
      {"dados.itens[1]c", ""},    // text after the brackets
      {"dados.n", "10.50"},       // as written
      {"dados.t", "true"},
      {"dados.s", "a\"b"},        // unescaped, without its quotes
      {"dados.o", ""},            // objects, arrays and null give nothing
      {"dados.itens", ""},
      {"dados.z", ""},
      {"dados.falta", ""},
      {"msg.x", ""},              // a member of a text
      {"status[0]", ""},          // an index of a number
      {"lista[0].[1]", "2"},      // brackets alone index the current array
      {"lista[1].[1]", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    EXPECT_EQ(common::LeValorJSON(c.caminho, json), c.esperado);
  }
  EXPECT_EQ(common::LeValorJSON("status", "{\"status\":1"), "");
  EXPECT_EQ(common::LeValorJSON("status", ""), "");
}

TEST(ExtraiEntre, RestoAposAChave) {
  struct Caso {
    const char* chave;
    const char* texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {"dados", R"({"status":1,"dados":{"x":1}})", R"({"x":1})"},
      {"\"msg", R"({"status":2,"msg":"abc"})", R"("abc")"},
      {"falta", R"({"status":1,"dados":{}})", ""},
      {"x", "abx", ""},  // nothing after the key
      {"ab", "abcd", ""},
      {"ab", "abcde", ""},
      {"ab", "abcdef", "e"},
      {"", "abc", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.chave) + " in " + c.texto);
    EXPECT_EQ(common::ExtraiEntre(c.chave, c.texto), c.esperado);
  }
}

TEST(FormataJSON, CompactoOuVazio) {
  EXPECT_EQ(common::FormataJSON(" { \"code\" : 500 ,\n \"hint\": [ \"a\", null ] } "),
            R"({"code":500,"hint":["a",null]})");
  EXPECT_EQ(common::FormataJSON("<html>Bad Gateway</html>"), "");
  EXPECT_EQ(common::FormataJSON(""), "");
}

TEST(EscapaJSON, ValoresComoTextoJSON) {
  struct Caso {
    std::string texto, esperado;
  };
  const Caso casos[] = {
      {"Padaria \"Pão\" \\ Cia", "Padaria \\\"Pão\\\" \\\\ Cia"},
      {"a\tb\rc\nd", "a\\tb\\rc\\nd"},
      {std::string("x\x01y\x1fz\b\f\0", 8), "x\\u0001y\\u001fz\\b\\f\\u0000"},
      {"a/b", "a/b"},
      {"\xE7\xE3o", "ção"},  // not UTF-8: read as Windows-1252
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const std::string escapado = common::EscapaJSON(c.texto);
    EXPECT_EQ(escapado, c.esperado);
    EXPECT_NO_THROW(rtl::TJson::Parse("\"" + escapado + "\""));
  }
}

TEST(CarregaDataSetJSON, ObjetoListaEVazio) {
  db::TMemTable t;
  common::CarregaDataSetJSON(t, "  {\"lat\": -25.4, \"nome\": \"Curitiba\"}  ");
  ASSERT_TRUE(t.Active());
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(t.FieldByName("lat").AsFloat(), -25.4);
  EXPECT_EQ(t.FieldByName("nome").AsString(), "Curitiba");

  common::CarregaDataSetJSON(t, "[{\"a\":1},{\"a\":2}]");
  EXPECT_EQ(t.RecordCount(), 2);
  common::CarregaDataSetJSON(t, "[]");
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(t.RecordCount(), 0);

  db::TMemTable fechada;
  common::CarregaDataSetJSON(fechada, "");
  EXPECT_FALSE(fechada.Active());
  EXPECT_THROW(common::CarregaDataSetJSON(fechada, "{nao json"), db::EDatabaseError);
}

TEST(DescompactaZip, ArquivoAusenteExtracaoENomesHostis) {
  qvtest::TTempDir dir;
  const std::string pasta = dir.Path() + "/destino/";
  rtl::ForceDirectories(pasta);
  EXPECT_TRUE(common::DescompactaZip(dir.File("nao_existe.zip"), pasta));
  EXPECT_TRUE(rtl::FindFiles(pasta, "*", true).empty());

  qvtest::WriteFile(pasta + "leia.txt", "antigo");
  rtl::TZipWriter zip;
  zip.Add("leia.txt", "novo");
  zip.Add("sub/dentro.txt", "conteúdo");
  zip.SaveToFile(dir.File("bom.zip"));
  EXPECT_TRUE(common::DescompactaZip(dir.File("bom.zip"), pasta));
  EXPECT_EQ(qvtest::ReadFile(pasta + "leia.txt"), "novo");
  EXPECT_EQ(qvtest::ReadFile(pasta + "sub/dentro.txt"), "conteúdo");

  for (const char* nome : {"../fora.txt", "a/../../fora.txt", "/tmp/fora.txt", "..\\fora.txt"}) {
    SCOPED_TRACE(nome);
    rtl::TZipWriter hostil;
    hostil.Add("primeiro.txt", "x");
    hostil.Add(nome, "x");
    hostil.SaveToFile(dir.File("hostil.zip"));
    EXPECT_THROW(common::DescompactaZip(dir.File("hostil.zip"), pasta), rtl::Exception);
    EXPECT_FALSE(rtl::FileExists(pasta + "primeiro.txt"));
    EXPECT_FALSE(rtl::FileExists(dir.File("fora.txt")));
  }
  qvtest::WriteFile(dir.File("corrompido.zip"), "PK\x03\x04 nada disso");
  EXPECT_THROW(common::DescompactaZip(dir.File("corrompido.zip"), pasta), rtl::ECompressionError);
}

// Signatures made by the openssl command, independent of the code under test.
class Assinatura : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir_ = new qvtest::TTempDir();
    qvtest::WriteFile(Arq("programa"), std::string("\x7f"
                                                   "ELF programa de suporte\0\x01",
                                                   27));
    qvtest::WriteFile(Arq("outro"), "outro programa");
    const std::string d = dir_->Path() + "/";
    const std::string cmds[] = {
        "openssl pkey -in " + qvtest::PkiFile("server.key") + " -pubout -out " + d + "rsa.pub",
        "openssl pkey -in " + qvtest::PkiFile("client.key") + " -pubout -out " + d + "outra.pub",
        "openssl dgst -sha256 -sign " + qvtest::PkiFile("server.key") + " -out " + d +
            "programa.rsa " + d + "programa",
        "openssl dgst -sha1 -sign " + qvtest::PkiFile("server.key") + " -out " + d +
            "programa.sha1 " + d + "programa",
        "openssl genpkey -algorithm ED25519 -out " + d + "ed.key",
        "openssl pkey -in " + d + "ed.key -pubout -out " + d + "ed.pub",
        "openssl pkeyutl -sign -rawin -inkey " + d + "ed.key -in " + d + "programa -out " + d +
            "programa.ed",
        "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + d + "curta.key",
        "openssl pkey -in " + d + "curta.key -pubout -out " + d + "curta.pub",
        "openssl dgst -sha256 -sign " + d + "curta.key -out " + d + "programa.curta " + d +
            "programa",
    };
    for (const std::string& c : cmds) ASSERT_EQ(std::system((c + " 2>/dev/null").c_str()), 0) << c;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Arq(const std::string& nome) { return dir_->File(nome); }
  static qvtest::TTempDir* dir_;
};
qvtest::TTempDir* Assinatura::dir_ = nullptr;

TEST_F(Assinatura, SoAceitaAssinaturaValidaDaChaveDoFabricante) {
  struct Caso {
    const char* arquivo;
    const char* assinatura;
    const char* chave;
    bool valida;
  };
  const Caso casos[] = {
      {"programa", "programa.rsa", "rsa.pub", true},
      {"programa", "programa.ed", "ed.pub", true},
      {"outro", "programa.rsa", "rsa.pub", false},  // another file
      {"outro", "programa.ed", "ed.pub", false},
      {"programa", "programa.rsa", "outra.pub", false},  // another key
      {"programa", "programa.ed", "rsa.pub", false},
      {"programa", "programa.sha1", "rsa.pub", false},  // SHA-1 is not accepted
      {"programa", "programa.curta", "curta.pub", false},
      {"programa", "programa", "rsa.pub", false},       // not a signature at all
      {"programa", "programa.rsa", "programa", false},  // not a key
      {"programa", "programa.rsa", "nao_existe.pub", false},
      {"programa", "nao_existe.sig", "rsa.pub", false},
      {"nao_existe", "programa.rsa", "rsa.pub", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.arquivo) + " " + c.assinatura + " " + c.chave);
    if (c.valida) {
      EXPECT_NO_THROW(
          common::VerificaAssinaturaArquivo(Arq(c.arquivo), Arq(c.assinatura), Arq(c.chave)));
    } else {
      EXPECT_THROW(
          common::VerificaAssinaturaArquivo(Arq(c.arquivo), Arq(c.assinatura), Arq(c.chave)),
          common::EAssinaturaInvalida);
    }
  }
  EXPECT_THROW(common::VerificaAssinaturaArquivo(Arq("programa"), Arq("programa.rsa"), ""),
               common::EAssinaturaInvalida);
}

TEST(SalvaTextoArquivo, Windows1252ComQuebraDeLinha) {
  qvtest::TTempDir dir;
  common::SalvaTextoArquivo("ação €", "nota", "txt", dir.Path());
  EXPECT_EQ(qvtest::ReadFile(dir.File("nota.txt")), "a\xE7\xE3o \x80\r\n");
  common::SalvaTextoArquivo("2", "nota", "txt", dir.Path() + "/");
  EXPECT_EQ(qvtest::ReadFile(dir.File("nota.txt")), "2\r\n");
}

TEST(Maquina, VersaoEEndereco) {
  const std::string versao = common::VersaoExe();
  const auto partes = rtl::SplitString(versao, ".");
  ASSERT_EQ(partes.size(), 4u) << versao;
  for (const std::string& p : partes) EXPECT_TRUE(rtl::StrIsNumber(p)) << versao;

  const std::string ip = common::IPLocal();
  in_addr a{};
  EXPECT_TRUE(ip.empty() || ::inet_pton(AF_INET, ip.c_str(), &a) == 1) << ip;
  EXPECT_FALSE(common::NomeComputador().empty());
}

}  // namespace
