// The OpenSSL crypto back end through its facade, against the test PKI. Expected values come
// from the openssl and date commands run on the same files, or from published test vectors.
#include "fiscal/core/dfe_open_ssl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "fiscal/core/dfe_exception.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

using namespace dfe;

// Standard output of a shell command, without the final line break; a failing command
// fails the test.
std::string ExecutarOpenSsl(const std::string& comando) {
  FILE* p = popen(comando.c_str(), "r");
  if (p == nullptr) {
    ADD_FAILURE() << "popen: " << comando;
    return "";
  }
  std::string saida;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) saida.append(buffer, n);
  const int rc = pclose(p);
  EXPECT_EQ(rc, 0) << comando;
  while (!saida.empty() && (saida.back() == '\n' || saida.back() == '\r')) saida.pop_back();
  return saida;
}

// What the openssl command says of a PEM certificate.
struct TEsperado {
  std::string serie, thumbprint, subject, issuer, derBase64, inicio, fim;
};

std::string DataLocal(const std::string& textoOpenssl) {  // "notAfter=Dec 12 20:07:08 2036 GMT"
  return ExecutarOpenSsl("date -d '" + textoOpenssl.substr(textoOpenssl.find('=') + 1) +
                  "' '+%Y-%m-%d %H:%M:%S'");
}

TEsperado Esperado(const std::string& pem) {
  const std::string x509 = "openssl x509 -in " + pem + " -noout -nameopt utf8,sep_comma_plus_space,sname ";
  TEsperado e;
  e.serie = ExecutarOpenSsl(x509 + "-serial").substr(7);
  e.thumbprint = rtl::StringReplace(ExecutarOpenSsl(x509 + "-fingerprint -sha1"), ":", "", rtl::rfReplaceAll);
  e.thumbprint = e.thumbprint.substr(e.thumbprint.find('=') + 1);
  e.subject = ExecutarOpenSsl(x509 + "-subject").substr(8);
  e.issuer = ExecutarOpenSsl(x509 + "-issuer").substr(7);
  e.derBase64 = ExecutarOpenSsl("openssl x509 -in " + pem + " -outform DER | base64 -w0");
  e.inicio = DataLocal(ExecutarOpenSsl(x509 + "-startdate"));
  e.fim = DataLocal(ExecutarOpenSsl(x509 + "-enddate"));
  return e;
}

std::string Texto(rtl::TDateTime dt) { return rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", dt); }

class OpenSSLTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // A zone away from UTC, so that the validity dates show the conversion to local time.
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    dir_ = new qvtest::TTempDir();
    const std::string d = dir_->Path();
    ExecutarOpenSsl("openssl pkcs12 -in " + qvtest::PkiFile("pf.pfx") +
             " -passin pass:senha123 -nokeys -clcerts -out " + d + "/pf.pem");
    // Certificates whose common name carries no number: the number comes from the
    // alternative names (a CPF entry before the CNPJ one, the CNPJ as an OCTET STRING).
    ExecutarOpenSsl("openssl genrsa -out " + d + "/k.key 2048 2>/dev/null");
    CriarPfx("pj-san", "/C=BR/O=ICP-Brasil/CN=EMPRESA SEM NUMERO LTDA",
             "otherName:2.16.76.1.3.1;UTF8:0101198052998224725,"
             "otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181");
    CriarPfx("pf-san", "/C=BR/O=ICP-Brasil/CN=FULANO SEM NUMERO",
             "otherName:2.16.76.1.3.1;UTF8:010119805299822472500000000000");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static void CriarPfx(const std::string& nome, const std::string& subject,
                       const std::string& san) {
    const std::string d = dir_->Path();
    ExecutarOpenSsl("openssl req -x509 -key " + d + "/k.key -out " + d + "/" + nome + ".pem -days 30 -subj '" +
             subject + "' -addext 'subjectAltName=" + san + "'");
    ExecutarOpenSsl("openssl pkcs12 -export -inkey " + d + "/k.key -in " + d + "/" + nome + ".pem -out " + d +
             "/" + nome + ".pfx -passout pass:senha123");
  }
  static std::string Arquivo(const std::string& nome) { return dir_->File(nome); }

  void SetUp() override {
    ssl_.SetSSLCryptLib(cryOpenSSL);
    ssl_.SetSenha(qvtest::kPkiPassword);
  }

  static qvtest::TTempDir* dir_;
  TDFeSSL ssl_;
};

qvtest::TTempDir* OpenSSLTest::dir_ = nullptr;

TEST_F(OpenSSLTest, CarregaPfxDeArquivoEDeBytesTambemRC2) {
  const std::string serie = Esperado(qvtest::PkiFile("client.pem")).serie;
  struct Caso {
    const char* pfx;
    bool deBytes;
  };
  const Caso casos[] = {{"client.pfx", false}, {"client.pfx", true},
                        {"client-legacy.pfx", false}, {"client-legacy.pfx", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.pfx) + (c.deBytes ? " bytes" : " arquivo"));
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSenha(qvtest::kPkiPassword);
    const std::string bytes = rtl::ReadFileBytes(qvtest::PkiFile(c.pfx));
    if (c.deBytes)
      ssl.SetDadosPFX(bytes);
    else
      ssl.SetArquivoPFX(qvtest::PkiFile(c.pfx));
    ssl.CarregarCertificado();
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertNumeroSerie(), serie);
    EXPECT_EQ(ssl.CertTipo(), tpcA1);
    // Reading the file makes its bytes the source.
    EXPECT_TRUE(ssl.DadosPFX() == bytes);
    EXPECT_EQ(ssl.ArquivoPFX(), "");
    EXPECT_TRUE(ssl.SSLCryptClass().CertPFXData() == bytes);
  }
}

TEST_F(OpenSSLTest, SenhaErradaFalhaSemMostrarASenha) {
  for (const char* pfx : {"client.pfx", "client-legacy.pfx"}) {
    SCOPED_TRACE(pfx);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSenha("SenhaErrada#987");
    ssl.SetArquivoPFX(qvtest::PkiFile(pfx));
    try {
      ssl.CarregarCertificado();
      FAIL() << "carregou com a senha errada";
    } catch (const ERUViDFeException& e) {
      const std::string prefixo =
          "Erro ao ler informações do Certificado.\nProvavelmente a senha está errada\n";
      EXPECT_EQ(e.Message.substr(0, prefixo.size()), prefixo);
      EXPECT_GT(e.Message.size(), prefixo.size()) << "sem o texto da biblioteca";
      EXPECT_EQ(e.Message.find("SenhaErrada"), std::string::npos);
    }
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie(), "");
  }
}

TEST_F(OpenSSLTest, DadosDoCertificadoPJePF) {
  struct Caso {
    std::string pfx, pem, razaoSocial, cnpj, certificadora;
  };
  const Caso casos[] = {
      {qvtest::PkiFile("client.pfx"), qvtest::PkiFile("client.pem"), "EMPRESA TESTE LTDA",
       "12345678000195", "AC TESTE QUORVANTIX"},
      {qvtest::PkiFile("pf.pfx"), Arquivo("pf.pem"), "FULANO DE TAL", "12345678909",
       "AC TESTE QUORVANTIX"},
      {Arquivo("pj-san.pfx"), Arquivo("pj-san.pem"), "EMPRESA SEM NUMERO LTDA", "11222333000181",
       "EMPRESA SEM NUMERO LTDA"},
      {Arquivo("pf-san.pfx"), Arquivo("pf-san.pem"), "FULANO SEM NUMERO", "52998224725",
       "FULANO SEM NUMERO"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pfx);
    const TEsperado e = Esperado(c.pem);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSenha(qvtest::kPkiPassword);
    ssl.SetArquivoPFX(c.pfx);
    // Read lazily: the first property loads the certificate.
    EXPECT_EQ(ssl.CertRazaoSocial(), c.razaoSocial);
    EXPECT_TRUE(ssl.CertificadoLido());
    const TDadosCertificado& d = ssl.DadosCertificado();
    EXPECT_EQ(d.CNPJ(), c.cnpj);
    EXPECT_EQ(d.NumeroSerie(), e.serie);
    EXPECT_EQ(d.ThumbPrint(), e.thumbprint);
    EXPECT_EQ(d.SubjectName(), e.subject);
    EXPECT_EQ(d.IssuerName(), e.issuer);
    EXPECT_EQ(d.Certificadora(), c.certificadora);
    EXPECT_EQ(d.DERBase64(), e.derBase64);
    EXPECT_EQ(Texto(d.DataInicioValidade()), e.inicio);
    EXPECT_EQ(Texto(d.DataVenc()), e.fim);
    EXPECT_EQ(d.Tipo(), tpcA1);
  }
}

TEST_F(OpenSSLTest, MudarFonteOuSenhaDescarrega) {
  ssl_.SetArquivoPFX(qvtest::PkiFile("client.pfx"));
  ssl_.CarregarCertificado();
  ssl_.SetSenha(qvtest::kPkiPassword);  // the same password keeps it
  EXPECT_TRUE(ssl_.CertificadoLido());
  ssl_.SetSenha("outra");
  EXPECT_FALSE(ssl_.CertificadoLido());
  EXPECT_EQ(ssl_.DadosCertificado().NumeroSerie(), "");

  ssl_.SetSenha(qvtest::kPkiPassword);
  ssl_.CarregarCertificadoSeNecessario();
  EXPECT_TRUE(ssl_.CertificadoLido());
  ssl_.SetArquivoPFX(qvtest::PkiFile("pf.pfx"));
  EXPECT_FALSE(ssl_.CertificadoLido());
  EXPECT_EQ(ssl_.CertRazaoSocial(), "FULANO DE TAL");
}

struct TVetorDigest {
  TSSLDgst digest;
  TSSLHashOutput saida;
  std::string esperado;
};

TEST_F(OpenSSLTest, CalcHashDeAbcEmCadaDigestESaida) {
  // FIPS 180, RFC 1320, RFC 1321 and the RIPEMD-160 authors' vectors for "abc".
  const TVetorDigest casos[] = {
      {dgstMD4, outHexa, "A448017AAF21D8525FC10AE87AA6729D"},
      {dgstMD5, outHexa, "900150983CD24FB0D6963F7D28E17F72"},
      {dgstRMD160, outHexa, "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
      {dgstSHA1, outHexa, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {dgstSHA1, outBase64, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
      {dgstSHA1, outBinary, rtl::HexToBin("A9993E364706816ABA3E25717850C26C9CD0D89D")},
      {dgstSHA256, outHexa, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {dgstSHA256, outBase64, "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      {dgstSHA512, outHexa,
       "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
       "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
  };
  for (const TVetorDigest& c : casos) {
    SCOPED_TRACE(std::to_string(c.digest) + "/" + std::to_string(c.saida));
    EXPECT_EQ(ssl_.CalcHash(std::string("abc"), c.digest, c.saida), c.esperado);
  }
  // A million "a" crosses many read blocks (FIPS 180 vector), from a string and a file.
  const std::string milhao(1000000, 'a');
  EXPECT_EQ(ssl_.CalcHash(milhao, dgstSHA1), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
  rtl::WriteFileBytes(Arquivo("milhao.txt"), milhao);
  EXPECT_EQ(ssl_.CalcHashArquivo(Arquivo("milhao.txt"), dgstSHA1),
            "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
}

TEST_F(OpenSSLTest, DigestQueABibliotecaNaoTemFalhaComONome) {
  const std::pair<TSSLDgst, std::string> casos[] = {{dgstMD2, "md2"}, {dgstSHA, "sha"}};
  for (const auto& [digest, nome] : casos) {
    SCOPED_TRACE(nome);
    try {
      ssl_.CalcHash(std::string("abc"), digest);
      FAIL() << "calculou";
    } catch (const ERUViDFeException& e) {
      EXPECT_EQ(e.Message.rfind("Erro ao carregar Digest: " + nome + "\n", 0), 0u) << e.Message;
    }
  }
}

TEST_F(OpenSSLTest, AssinaComoOpensslEValidaComAChavePublica) {
  ssl_.SetArquivoPFX(qvtest::PkiFile("client.pfx"));
  const std::string dados = "<infNFe Id=\"NFe123\"><x>valor</x></infNFe>";
  rtl::WriteFileBytes(Arquivo("dados.bin"), dados);
  const std::pair<TSSLDgst, const char*> casos[] = {
      {dgstSHA1, "sha1"}, {dgstSHA256, "sha256"}, {dgstSHA512, "sha512"}, {dgstMD5, "md5"}};
  for (const auto& [digest, nome] : casos) {
    SCOPED_TRACE(nome);
    // The certificate is loaded on demand by the first signature.
    const std::string assinatura = ssl_.CalcHash(dados, digest, outBinary, true);
    ASSERT_EQ(assinatura.size(), 256u);
    // PKCS#1 v1.5 is deterministic: the same bytes as the openssl command with the same key.
    const std::string deles = ExecutarOpenSsl(std::string("openssl dgst -") + nome + " -sign " +
                                       qvtest::PkiFile("client.key") + " " + Arquivo("dados.bin") +
                                       " | base64 -w0");
    EXPECT_EQ(rtl::EncodeBase64(assinatura), deles);
    EXPECT_EQ(ssl_.CalcHash(dados, digest, outBase64, true), deles);

    EXPECT_TRUE(ssl_.ValidarHash(dados, digest, assinatura, true));
    std::string outrosDados = dados;
    outrosDados[10] ^= 1;
    EXPECT_FALSE(ssl_.ValidarHash(outrosDados, digest, assinatura, true));
    std::string outraAssinatura = assinatura;
    outraAssinatura[100] ^= 1;
    EXPECT_FALSE(ssl_.ValidarHash(dados, digest, outraAssinatura, true));
  }
}

TEST_F(OpenSSLTest, ValidarHashSemAssinaturaExigeIgualdadeExata) {
  const std::string resumo = rtl::HexToBin("A9993E364706816ABA3E25717850C26C9CD0D89D");
  struct Caso {
    std::string hash;
    bool esperado;
  };
  const Caso casos[] = {
      {resumo, true},
      {resumo + "x", false},               // the digest inside a longer text
      {"x" + resumo, false},
      {resumo.substr(0, 19), false},
      {"A9993E364706816ABA3E25717850C26C9CD0D89D", false},  // hex text is not the bytes
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(rtl::BinToHex(c.hash));
    EXPECT_EQ(ssl_.ValidarHash(std::string("abc"), dgstSHA1, c.hash), c.esperado);
  }
  // Base64 is compared as given: a change of letter case is another hash.
  const std::string b64 = ssl_.CalcHash(std::string("abc"), dgstSHA1, outBase64);
  EXPECT_NE(rtl::LowerCase(b64), b64);
  EXPECT_FALSE(ssl_.ValidarHash(std::string("abc"), dgstSHA1, rtl::LowerCase(b64)));
}

TEST_F(OpenSSLTest, CertificadoPublicoValidaAssinaturaDeOutro) {
  const TEsperado e = Esperado(qvtest::PkiFile("client.pem"));
  const std::string dados = "conteudo assinado";
  rtl::WriteFileBytes(Arquivo("pub.bin"), dados);
  const std::string assinatura = rtl::DecodeBase64(
      ExecutarOpenSsl("openssl dgst -sha256 -sign " + qvtest::PkiFile("client.key") + " " +
               Arquivo("pub.bin") + " | base64 -w0"));

  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  EXPECT_FALSE(ssl.CarregarCertificadoPublico(""));
  EXPECT_FALSE(ssl.CarregarCertificadoPublico("isto nao e base64!"));
  EXPECT_FALSE(ssl.CarregarCertificadoPublico(rtl::EncodeBase64("nem DER")));
  ASSERT_TRUE(ssl.CarregarCertificadoPublico(e.derBase64));
  EXPECT_EQ(ssl.DadosCertificado().SubjectName(), e.subject);
  EXPECT_EQ(ssl.DadosCertificado().NumeroSerie(), e.serie);
  EXPECT_TRUE(ssl.ValidarHash(dados, dgstSHA256, assinatura, true));
  EXPECT_FALSE(ssl.ValidarHash(dados + ".", dgstSHA256, assinatura, true));

  // Checking documents of several issuers in turn: each check uses the certificate it was
  // given, never the one read before it.
  const TEsperado outro = Esperado(qvtest::PkiFile("other-client.pem"));
  const std::string assinaturaOutro = rtl::DecodeBase64(
      ExecutarOpenSsl("openssl dgst -sha256 -sign " + qvtest::PkiFile("other-client.key") + " " +
               Arquivo("pub.bin") + " | base64 -w0"));
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    ASSERT_TRUE(ssl.CarregarCertificadoPublico(outro.derBase64));
    EXPECT_EQ(ssl.DadosCertificado().SubjectName(), outro.subject);
    EXPECT_TRUE(ssl.ValidarHash(dados, dgstSHA256, assinaturaOutro, true));
    EXPECT_FALSE(ssl.ValidarHash(dados, dgstSHA256, assinatura, true));
    ASSERT_TRUE(ssl.CarregarCertificadoPublico(e.derBase64));
    EXPECT_EQ(ssl.DadosCertificado().SubjectName(), e.subject);
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie(), e.serie);
    EXPECT_TRUE(ssl.ValidarHash(dados, dgstSHA256, assinatura, true));
    EXPECT_FALSE(ssl.ValidarHash(dados, dgstSHA256, assinaturaOutro, true));
  }
  // A text that is no certificate leaves none loaded, even right after a good one.
  EXPECT_FALSE(ssl.CarregarCertificadoPublico(rtl::EncodeBase64("nem DER")));
  EXPECT_TRUE(ssl.DadosCertificado().SubjectName().empty());
}

TEST_F(OpenSSLTest, PastaDeCertificadosPorNumeroDeSerie) {
  qvtest::TTempDir pasta;
  for (const char* nome : {"client.pfx", "pf.pfx", "other-client.pfx"})
    rtl::CopyFile(qvtest::PkiFile(nome), pasta.File(nome), false);
  qvtest::WriteFile(pasta.File("estragado.pfx"), "isto nao e um PFX");
  const std::string seriePF = Esperado(Arquivo("pf.pem")).serie;

  ssl_.SetStoreName(pasta.Path());
  // Typed with blanks and in lower case, as copied from a certificate viewer.
  std::string digitado;
  for (size_t i = 0; i < seriePF.size(); i += 2) digitado += rtl::LowerCase(seriePF.substr(i, 2)) + " ";
  ssl_.SetNumeroSerie(digitado);
  EXPECT_EQ(ssl_.NumeroSerie(), seriePF);
  EXPECT_EQ(ssl_.CertRazaoSocial(), "FULANO DE TAL");
  EXPECT_EQ(ssl_.CertNumeroSerie(), seriePF);
  // The HTTP back ends get the store file's PFX.
  EXPECT_TRUE(ssl_.SSLCryptClass().CertPFXData() == rtl::ReadFileBytes(qvtest::PkiFile("pf.pfx")));

  ssl_.LerCertificadosStore();
  ASSERT_EQ(ssl_.ListaCertificados().Count(), 3);
  std::string nomes;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ssl_.ListaCertificados().Items(i).Tipo(), tpcDesconhecido);
    nomes += ssl_.ListaCertificados().Items(i).RazaoSocial() + ";";
  }
  EXPECT_EQ(nomes, "EMPRESA TESTE LTDA;OUTRA EMPRESA LTDA;FULANO DE TAL;");

  ssl_.SetNumeroSerie("0A0B0C");
  try {
    ssl_.CarregarCertificado();
    FAIL() << "achou um certificado inexistente";
  } catch (const ERUViDFeException& e) {
    EXPECT_EQ(e.Message, "Certificado Série: \"0A0B0C\", não encontrado!");
  }
  EXPECT_FALSE(ssl_.CertificadoLido());
}

TEST_F(OpenSSLTest, SemPastaAsOperacoesDeStoreSaoRecusadas) {
  ssl_.SetNumeroSerie("0A0B0C");  // StoreName stays "My"
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"CarregarCertificadoDeNumeroSerie", [&] { ssl_.CarregarCertificado(); }},
      {"LerCertificadosStore", [&] { ssl_.LerCertificadosStore(); }},
      {"SelecionarCertificado", [&] { ssl_.SelecionarCertificado(); }},
  };
  for (const auto& [operacao, chamar] : casos) {
    SCOPED_TRACE(operacao);
    try {
      chamar();
      FAIL() << "não recusou";
    } catch (const ERUViDFeException& e) {
      EXPECT_EQ(e.Message, std::string("\"") + operacao + "\" não suportado em: TDFeOpenSSL");
    }
  }
}

TEST_F(OpenSSLTest, VersaoDaBiblioteca) {
  auto& openssl = dynamic_cast<TDFeOpenSSL&>(ssl_.SSLCryptClass());
  EXPECT_EQ(openssl.Versao().rfind("OpenSSL 3.", 0), 0u) << openssl.Versao();
  EXPECT_FALSE(openssl.OpenSSLOldVersion());
}

}  // namespace
