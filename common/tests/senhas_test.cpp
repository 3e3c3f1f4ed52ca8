#include "common/senhas.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/settings.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace {

constexpr unsigned char kChave = 0x5A;
constexpr const char* kCnpj = "11.222.333/0001-81";

// Loads a configuration with this test's scramble byte and maker's number into the
// process's settings.
class SenhasTest : public ::testing::Test {
protected:
  void SetUp() override {
    qvtest::WriteFile(conf_.File("quorvantix.conf"),
                      "[senhas]\nchave=$5A\n[arquivos_cfg]\ncnpj_fabricante=" +
                          std::string(kCnpj) + "\n");
    common::Settings().Load(conf_.File("quorvantix.conf"));
  }
  void TearDown() override { common::Settings().Load(conf_.File("ausente.conf")); }

  qvtest::TTempDir conf_;
};

// The file form written by hand: a 12-column label, then the value's Windows-1252 bytes
// each combined with the byte.
std::string Linha(const std::string& valor) {
  std::string bytes = "ROTULO:     ";
  for (char c : rtl::Utf8ToCp1252(valor)) bytes += static_cast<char>(c ^ kChave);
  return bytes;
}

std::string ArquivoSenhas(int linhas, const std::string& host, const std::string& usuario,
                    const std::string& senha, const std::string& cnpj) {
  std::vector<std::string> l = {"CONFIGURACAO", "", "", Linha(host), Linha(usuario),
                                Linha(senha), "", Linha(cnpj)};
  l.resize(static_cast<std::size_t>(linhas));
  std::string out;
  for (const std::string& s : l) out += s + "\r\n";
  return out;
}

std::string Valido(const std::string& tag) {
  return ArquivoSenhas(8, "host-" + tag, "user-" + tag, "senha-" + tag, kCnpj);
}

TEST_F(SenhasTest, EveryByteRoundTripsAndTakesTheConfiguredByte) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string texto = rtl::Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
    const std::string codificado = common::CodificaSenha(texto);
    EXPECT_EQ(codificado, rtl::Cp1252ToUtf8(std::string(1, static_cast<char>(b ^ kChave))));
    EXPECT_EQ(common::DecodificaSenha(codificado), texto);
  }
  // "A" is 0x41; 0x41 xor 0x5A is 0x1B.
  EXPECT_EQ(common::CodificaSenha("A"), "\x1B");
}

TEST_F(SenhasTest, TextIsCutTo255Characters) {
  const std::string longo = std::string(200, 'a') + std::string(100, 'b');
  EXPECT_EQ(common::DecodificaSenha(common::CodificaSenha(longo)), longo.substr(0, 255));
  // A two-byte UTF-8 letter is one character of the code page.
  const std::string acentos = rtl::DupeString("ç", 300);
  EXPECT_EQ(common::DecodificaSenha(common::CodificaSenha(acentos)),
            rtl::DupeString("ç", 255));
}

TEST_F(SenhasTest, ConnectionFiles) {
  using TArquivos = std::vector<std::pair<std::string, std::string>>;
  struct Caso {
    const char* nome;
    TArquivos arquivos;
    bool aceito;
    std::string host, usuario, senha;
  };
  const std::string cinquenta(50, 'x');
  const Caso casos[] = {
      {"TRAVENQUIST.CFG before _TRAVENQUIST VPN.CFG",
       {{"_TRAVENQUIST VPN.CFG", Valido("vpn")}, {"TRAVENQUIST.CFG", Valido("t")}},
       true, "host-t", "user-t", "senha-t"},
      {"cloud file first",
       {{"TRAVENQUIST.CFG", Valido("t")}, {"PELIX CLOUD.CFG", Valido("c")}},
       true, "host-c", "user-c", "senha-c"},
      {"seven lines skipped",
       {{"PELIX CLOUD.CFG", ArquivoSenhas(7, "h", "u", "s", kCnpj)}, {"TRAVENQUIST.CFG", Valido("t")}},
       true, "host-t", "user-t", "senha-t"},
      {"wrong maker skipped",
       {{"PELIX CLOUD.CFG", ArquivoSenhas(8, "h", "u", "s", "99.999.999/0001-99")},
        {"_TRAVENQUIST.CFG", Valido("u")}},
       true, "host-u", "user-u", "senha-u"},
      {"empty password skipped",
       {{"TRAVENQUIST.CFG", ArquivoSenhas(8, "h", "u", "   ", kCnpj)},
        {"_TRAVENQUIST VPN.CFG", Valido("vpn")}},
       true, "host-vpn", "user-vpn", "senha-vpn"},
      {"values trimmed and cut to 50",
       {{"TRAVENQUIST.CFG", ArquivoSenhas(8, "  srv  ", cinquenta + "yz", " p ", kCnpj)}},
       true, "srv", cinquenta, "p"},
      {"only invalid files", {{"TRAVENQUIST.CFG", ArquivoSenhas(7, "h", "u", "s", kCnpj)}},
       false, "", "", ""},
      {"no file", {}, false, "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    qvtest::TTempDir pasta;
    for (const auto& [nome, conteudo] : c.arquivos) qvtest::WriteFile(pasta.File(nome), conteudo);
    std::string usuario = "antes", senha = "antes", host = "antes";
    EXPECT_EQ(common::LeArquivoCFG(usuario, senha, host, pasta.Path()), c.aceito);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(usuario, c.usuario);
    EXPECT_EQ(senha, c.senha);
  }
}

TEST_F(SenhasTest, NoMakerNumberConfiguredAcceptsNoFile) {
  qvtest::WriteFile(conf_.File("sem.conf"), "[senhas]\nchave=$5A\n");
  common::Settings().Load(conf_.File("sem.conf"));
  qvtest::TTempDir pasta;
  qvtest::WriteFile(pasta.File("TRAVENQUIST.CFG"), ArquivoSenhas(8, "h", "u", "s", ""));
  std::string usuario, senha, host;
  EXPECT_FALSE(common::LeArquivoCFG(usuario, senha, host, pasta.Path()));
}

}  // namespace
