// The facade: certificate data, sources, password, refusals of the base back ends, digests
// and HMAC, XML signing around its back end, the PFX download and the threaded send. The
// transports are scripted back ends supplied through the facade's factory.
#include "fiscal/core/dfe_ssl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_http.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

using namespace dfe;
using namespace std::chrono_literals;
using TRelogio = std::chrono::steady_clock;

std::string Executar(const std::string& comando) {
  FILE* p = popen(comando.c_str(), "r");
  if (p == nullptr) {
    ADD_FAILURE() << "popen: " << comando;
    return "";
  }
  std::string saida;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) saida.append(buffer, n);
  EXPECT_EQ(pclose(p), 0) << comando;
  while (!saida.empty() && saida.back() == '\n') saida.pop_back();
  return saida;
}

// The message of the ERUViDFeException that `f` raises; "" (and a failure) when none.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const ERUViDFeException& e) {
    return e.Message;
  }
  ADD_FAILURE() << "nenhuma exceção";
  return "";
}

// --- Certificate data -------------------------------------------------------------------

TEST(TDadosCertificado, DerivaRazaoSocialECNPJDoSubject) {
  struct Caso {
    const char* subject;
    const char* razaoSocial;
    const char* cnpj;
  };
  const Caso casos[] = {
      {"C=BR, O=ICP-Brasil, OU=AR, CN=EMPRESA TESTE LTDA:12345678000195", "EMPRESA TESTE LTDA",
       "12345678000195"},
      {"CN=FULANO DE TAL:12345678909", "FULANO DE TAL", "12345678909"},
      {"CN=NOVA EMPRESA:12abc34501de35, C=BR", "NOVA EMPRESA", "12ABC34501DE35"},
      {"CN=EMPRESA:12345678000100", "EMPRESA", ""},             // check digits wrong
      {"CN=EMPRESA X LTDA:12.345.678/0001-95", "EMPRESA X LTDA", ""},  // 14 characters taken first
      {"CN=EMPRESA SEM NUMERO, OU=AR, C=BR", "EMPRESA SEM NUMERO", ""},
      {"CN=SO O NOME", "SO O NOME", ""},
      {"OU=Sem nome comum, O=X", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.subject);
    TDadosCertificado d;
    d.SetSubjectName(c.subject);
    EXPECT_EQ(d.RazaoSocial(), c.razaoSocial);
    EXPECT_EQ(d.CNPJ(), c.cnpj);
  }
  // Only a different subject derives again: a number taken from elsewhere stays.
  TDadosCertificado d;
  d.SetSubjectName("CN=EMPRESA SEM NUMERO");
  d.SetCNPJ("11222333000181");
  d.SetSubjectName("CN=EMPRESA SEM NUMERO");
  EXPECT_EQ(d.CNPJ(), "11222333000181");
}

TEST(TDadosCertificado, DerivaCertificadoraDoIssuer) {
  const std::pair<const char*, const char*> casos[] = {
      {"C=BR, O=ICP-Brasil, OU=Secretaria da Receita Federal do Brasil - RFB, CN=AC SERASA RFB v5",
       "AC SERASA"},
      {"C=BR, O=ICP-Brasil, CN=AC TESTE QUORVANTIX", "AC TESTE QUORVANTIX"},
      {"CN= AC SOLUTI Multipla v5 , OU=AC, C=BR", "AC SOLUTI Multipla v5"},
      {"O=Sem nome comum", ""},
  };
  for (const auto& [issuer, certificadora] : casos) {
    SCOPED_TRACE(issuer);
    TDadosCertificado d;
    d.SetIssuerName(issuer);
    EXPECT_EQ(d.Certificadora(), certificadora);
  }
  TDadosCertificado d;
  d.SetIssuerName("CN=AC X");
  d.SetSubjectName("CN=A:12345678909");
  d.SetTipo(tpcA3);
  d.SetDataVenc(45000.5);
  d.Clear();
  EXPECT_EQ(d.Certificadora() + d.IssuerName() + d.SubjectName() + d.RazaoSocial() + d.CNPJ(), "");
  EXPECT_EQ(d.DataVenc(), 0);
  EXPECT_EQ(d.Tipo(), tpcDesconhecido);
}

TEST(TListaCertificados, PosseEFaixa) {
  TListaCertificados lista;
  lista.New().SetNumeroSerie("01");
  auto outro = std::make_unique<TDadosCertificado>();
  outro->SetNumeroSerie("02");
  EXPECT_EQ(lista.Add(std::move(outro)), 1);
  auto troca = std::make_unique<TDadosCertificado>();
  troca->SetNumeroSerie("03");
  lista.SetItems(0, std::move(troca));
  EXPECT_EQ(lista.Items(0).NumeroSerie() + lista.Items(1).NumeroSerie(), "0302");
  EXPECT_THROW(lista.Items(2), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(lista.Items(-1), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(lista.SetItems(2, std::make_unique<TDadosCertificado>()),
               rtl::EArgumentOutOfRangeException);
  lista.Clear();
  EXPECT_EQ(lista.Count(), 0);
}

// --- Settings ----------------------------------------------------------------------------

TEST(TDFeSSL, FontesDoCertificadoSeExcluem) {
  struct Estado {
    std::string arquivo, dados, url, serie;
  };
  struct Caso {
    const char* nome;
    std::function<void(TDFeSSL&)> mudar;
    Estado esperado;
  };
  // Each row starts from all four sources set directly in the fields' order of priority.
  const Caso casos[] = {
      {"ArquivoPFX keeps URLPFX", [](TDFeSSL& s) { s.SetArquivoPFX("/novo.pfx"); },
       {"/novo.pfx", "", "http://u", ""}},
      {"URLPFX keeps ArquivoPFX", [](TDFeSSL& s) { s.SetURLPFX("http://novo"); },
       {"/a.pfx", "", "http://novo", ""}},
      {"DadosPFX clears the rest", [](TDFeSSL& s) { s.SetDadosPFX("novo"); },
       {"", "novo", "", ""}},
      {"NumeroSerie normalised, clears the rest", [](TDFeSSL& s) { s.SetNumeroSerie(" 0a 1b\t2c "); },
       {"", "", "", "0A1B2C"}},
      {"empty changes nothing else", [](TDFeSSL& s) { s.SetDadosPFX(""); },
       {"/a.pfx", "", "http://u", ""}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TDFeSSL ssl;
    ssl.SetArquivoPFX("/a.pfx");
    ssl.SetURLPFX("http://u");
    c.mudar(ssl);
    EXPECT_EQ(ssl.ArquivoPFX(), c.esperado.arquivo);
    EXPECT_EQ(ssl.DadosPFX(), c.esperado.dados);
    EXPECT_EQ(ssl.URLPFX(), c.esperado.url);
    EXPECT_EQ(ssl.NumeroSerie(), c.esperado.serie);
  }
  TDFeSSL ssl;
  ssl.SetNumeroSerie("ab cd");
  ssl.SetArquivoPFX("/a.pfx");
  EXPECT_EQ(ssl.NumeroSerie(), "");
}

TEST(TDFeSSL, SenhaVoltaComoFoiDada) {
  // The scramble key is made of digits: a password of digits meets key bytes equal to its own.
  for (const char* senha : {"senha123", "0123456789", "1234567891234567890000", "çãé€ ", ""}) {
    SCOPED_TRACE(senha);
    TDFeSSL ssl;
    ssl.SetSenha("anterior");
    ssl.SetSenha(senha);
    EXPECT_EQ(ssl.Senha(), senha);
  }
}

TEST(TDFeSSL, ClearRestauraOsPadroes) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetTimeOut(1);
  ssl.SetStoreName("/x");
  ssl.SetProxyHost("p");
  ssl.SetSenha("s");
  ssl.SetUseCertificateHTTP(false);
  ssl.Clear();
  EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeSSLCryptClass");
  EXPECT_EQ(ssl.SSLType(), LT_TLSv1_2);
  EXPECT_EQ(ssl.SSLDgst(), dgstSHA1);
  EXPECT_EQ(ssl.StoreLocation(), slCurrentUser);
  EXPECT_EQ(ssl.StoreName(), "My");
  EXPECT_EQ(ssl.TimeOut(), 5000);
  EXPECT_TRUE(ssl.UseCertificateHTTP());
  EXPECT_EQ(ssl.ProxyHost() + ssl.Senha(), "");
}

// --- Refusals ----------------------------------------------------------------------------

TEST(TDFeSSL, BackEndsBaseEWindowsRecusam) {
  const std::pair<TSSLCryptLib, std::string> libs[] = {
      {cryNone, "TDFeSSLCryptClass"}, {cryWinCrypt, "TDFeWinCrypt"}, {cryCNGCrypt, "TDFeWinSecCNGCrypt"}};
  for (const auto& [lib, classe] : libs) {
    SCOPED_TRACE(classe);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(lib);
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), classe);
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(Erro([&] { ssl.CalcHash(std::string("abc"), dgstSHA1); }),
              "\"CalcHash\" não suportado em: " + classe);
    EXPECT_EQ(Erro([&] { ssl.ValidarHash(std::string("abc"), dgstSHA1, "x"); }),
              "\"ValidarHash\" não suportado em: " + classe);
    EXPECT_EQ(Erro([&] { ssl.SelecionarCertificado(); }),
              "\"SelecionarCertificado\" não suportado em: " + classe);
    EXPECT_EQ(Erro([&] { ssl.LerCertificadosStore(); }),
              "\"LerCertificadosStore\" não suportado em: " + classe);
    EXPECT_EQ(Erro([&] { ssl.CarregarCertificadoPublico("QUJD"); }),
              "\"CarregarCertificadoPublico\" não suportado em: " + classe);
    EXPECT_EQ(Erro([&] { ssl.CarregarCertificado(); }),
              "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
    EXPECT_EQ(Erro([&] { ssl.CertCNPJ(); }),
              "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
    ssl.SetNumeroSerie("01");
    EXPECT_EQ(Erro([&] { ssl.CarregarCertificado(); }),
              "\"CarregarCertificadoDeNumeroSerie\" não suportado em: " + classe);
    ssl.SetDadosPFX("bytes");
    EXPECT_EQ(Erro([&] { ssl.CarregarCertificado(); }),
              "\"CarregarCertificadoDeDadosPFX\" não implementado em: " + classe);
    ssl.SetArquivoPFX("/nao/existe.pfx");
    EXPECT_EQ(Erro([&] { ssl.CarregarCertificado(); }), "Arquivo: /nao/existe.pfx não encontrado");
    EXPECT_FALSE(ssl.CertificadoLido());
  }
}

TEST(TDFeSSL, AssinadorBaseRecusa) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("s.xsd"), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
  TDFeSSL ssl;
  std::string msg;
  EXPECT_EQ(Erro([&] { ssl.Assinar("<a Id=\"x\"/>", "", "a"); }),
            "TDFeSSLXmlSignClass.Assinar, não implementado");
  EXPECT_EQ(Erro([&] { ssl.Validar("<a/>", dir.File("s.xsd"), msg); }),
            "\"Validar\" não suportado em: TDFeSSLXmlSignClass");
  EXPECT_EQ(Erro([&] { ssl.VerificarAssinatura("<a/>", msg); }),
            "\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass");
  EXPECT_EQ(Erro([&] { ssl.Validar("<a/>", "", msg); }), "Arquivo de Schema não especificado");
  EXPECT_EQ(Erro([&] { ssl.Validar("<a/>", dir.File("nao.xsd"), msg); }),
            "Arquivo \n" + dir.File("nao.xsd") + "\nNão encontrado");
}

TEST(TDFeSSL, BibliotecasDesativadasSaoRecusadasSemMudarNada) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  EXPECT_EQ(Erro([&] { ssl.SetSSLCryptLib(cryCapicom); }),
            "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
  EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeOpenSSL");

  const std::pair<TSSLXmlSignLib, const char*> casos[] = {
      {xsXmlSec,
       "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou "
       "{$DEFINE DFE_SEM_XMLSEC}"},
      {xsMsXml, "Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}"},
      {xsMsXmlCapicom,
       "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de "
       "compilação {$DEFINE DFE_SEM_MSXML}"},
  };
  for (const auto& [lib, texto] : casos) {
    SCOPED_TRACE(texto);
    EXPECT_EQ(Erro([&] { ssl.SetSSLXmlSignLib(lib); }), texto);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
  }
}

// --- Digests -----------------------------------------------------------------------------

TEST(TDFeSSL, ArgumentosDosDigests) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  rtl::TMemoryStream vazio;
  EXPECT_EQ(Erro([&] { ssl.CalcHash(static_cast<rtl::TStream*>(nullptr), dgstSHA1); }), "Stream inválido");
  EXPECT_EQ(Erro([&] { ssl.CalcHash(&vazio, dgstSHA1); }), "Stream vazio");
  EXPECT_EQ(Erro([&] { ssl.CalcHash(std::string(), dgstSHA1); }), "Stream vazio");
  EXPECT_EQ(Erro([&] { ssl.ValidarHash(nullptr, dgstSHA1, "h"); }), "Stream inválido");
  EXPECT_EQ(Erro([&] { ssl.ValidarHash(&vazio, dgstSHA1, "h"); }), "Stream vazio");
  EXPECT_EQ(Erro([&] { ssl.ValidarHash(std::string("abc"), dgstSHA1, ""); }), "Hash vazio");

  // A list hashes the text it saves: lines ending in CR LF.
  rtl::TStringList lista;
  lista.Add("a");
  lista.Add("bc");
  EXPECT_EQ(ssl.CalcHash(lista, dgstSHA1), ssl.CalcHash(std::string("a\r\nbc\r\n"), dgstSHA1));
  EXPECT_TRUE(ssl.ValidarHash(lista, dgstSHA1, ssl.CalcHash(lista, dgstSHA1, outBinary)));
}

TEST(TDFeSSL, CalcHMACDasRFCs) {
  // RFC 2202 (MD5, SHA-1) and RFC 4231 (SHA-256, SHA-512) cases 1 and 6; case 6's key is
  // longer than the block of either size.
  struct Caso {
    TSSLDgst digest;
    std::string chave, dados, esperado;
  };
  const std::string frase = "Test Using Larger Than Block-Size Key - Hash Key First";
  const Caso casos[] = {
      {dgstMD5, std::string(16, '\x0b'), "Hi There", "9294727A3638BB1C13F48EF8158BFC9D"},
      {dgstSHA1, std::string(20, '\x0b'), "Hi There", "B617318655057264E28BC0B6FB378C8EF146BE00"},
      {dgstSHA1, std::string(80, '\xaa'), frase, "AA4AE5E15272D00E95705637CE8A3B55ED402112"},
      {dgstSHA256, std::string(20, '\x0b'), "Hi There",
       "B0344C61D8DB38535CA8AFCEAF0BF12B881DC200C9833DA726E9376C2E32CFF7"},
      {dgstSHA256, std::string(131, '\xaa'), frase,
       "60E431591EE0B67F0D8A26AACBF5B77F8E0BC6213728C5140546040F0EE37F54"},
      {dgstSHA512, std::string(20, '\x0b'), "Hi There",
       "87AA7CDEA5EF619D4FF0B4241A1D6CB02379F4E2CE4EC2787AD0B30545E17CDE"
       "DAA833B7D6B8A702038B274EAEA3F4E4BE9D914EEB61F1702E696C203A126854"},
      {dgstSHA512, std::string(131, '\xaa'), frase,
       "80B24263C7C1A3EBB71493C1DD7BE8B49B46D1F41B4AEEC1121B013783F8F352"
       "6B56D037E05F2598BD0FD2215D6A1E5295E64F73F63F0AEC8B915A985D786598"},
  };
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(rtl::BinToHex(ssl.CalcHMAC(c.dados, c.chave, c.digest)), c.esperado);
  }
}

TEST(TDFeSSL, ValidarCNPJCertificado) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.ValidarCNPJCertificado("1234567800019");  // 13 characters: nothing checked, nothing loaded
  EXPECT_FALSE(ssl.CertificadoLido());
  ssl.SetSenha(qvtest::kPkiPassword);
  ssl.SetArquivoPFX(qvtest::PkiFile("client.pfx"));  // CNPJ 12345678000195
  const std::pair<const char*, const char*> casos[] = {
      {"12.345.678/0001-95", ""},
      {"12345678000276", ""},  // another branch of the same company
      {"11222333000181", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
      {"12345678000100", "Erro CNPJ Documento: CNPJ inválido."},
      {"1234567800019", ""},
  };
  for (const auto& [documento, erro] : casos) {
    SCOPED_TRACE(documento);
    std::string obtido;
    try {
      ssl.ValidarCNPJCertificado(documento);
    } catch (const ERUViDFeException& e) {
      obtido = e.Message;
    }
    EXPECT_EQ(obtido, erro);
  }
  ssl.SetArquivoPFX(qvtest::PkiFile("pf.pfx"));  // a CPF: nothing to compare
  ssl.ValidarCNPJCertificado("11222333000181");
}

// --- XML ---------------------------------------------------------------------------------

TEST(TDFeSSLXmlSignClass, DigestDaAssinatura) {
  const std::string ds = "http://www.w3.org/2000/09/xmldsig#";
  const std::string more = "http://www.w3.org/2001/04/xmldsig-more#";
  auto xml = [](const std::string& algoritmo) {
    return "<Signature><SignedInfo><SignatureMethod Algorithm=\"" + algoritmo +
           "\" /></SignedInfo></Signature>";
  };
  const std::pair<std::string, TSSLDgst> bons[] = {
      {xml(ds + "rsa-sha1"), dgstSHA1},
      {xml(more + "rsa-sha256"), dgstSHA256},
      {xml(more + "RSA-SHA512"), dgstSHA512},
  };
  for (const auto& [texto, digest] : bons) {
    SCOPED_TRACE(texto);
    EXPECT_EQ(TDFeSSLXmlSignClass::ObterDigestDaAssinatura(texto), digest);
  }
  EXPECT_EQ(Erro([&] { TDFeSSLXmlSignClass::ObterDigestDaAssinatura(xml(ds + "dsa-sha1")); }),
            "Digest Algorithm, \"dsa-sha1\" não suportado");
  EXPECT_EQ(Erro([&] { TDFeSSLXmlSignClass::ObterDigestDaAssinatura("<a/>"); }),
            "Não foi possivel recuperar o \"Digest Algorithm\" do XML");
}

// Signs by answering a fixed text, counting its calls.
class TAssinadorFixo : public TDFeSSLXmlSignClass {
public:
  TAssinadorFixo(TDFeSSL& ssl, std::shared_ptr<std::string> resposta, std::shared_ptr<int> chamadas)
      : TDFeSSLXmlSignClass(ssl), resposta_(std::move(resposta)), chamadas_(std::move(chamadas)) {}
  std::string Assinar(const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&) override {
    ++*chamadas_;
    return *resposta_;
  }

private:
  std::shared_ptr<std::string> resposta_;
  std::shared_ptr<int> chamadas_;
};

TEST(TDFeSSL, AssinarGuardaADeclaracaoUTF8) {
  RegistrarSSLXmlSignLibXml2(nullptr);
  TDFeSSL ssl;
  EXPECT_EQ(Erro([&] { ssl.SetSSLXmlSignLib(xsLibXml2); }), "Suporte a \"xsLibXml2\" não registrado");

  auto resposta = std::make_shared<std::string>();
  auto chamadas = std::make_shared<int>(0);
  RegistrarSSLXmlSignLibXml2([resposta, chamadas](TDFeSSL& s) {
    return std::make_unique<TAssinadorFixo>(s, resposta, chamadas);
  });
  ssl.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_THROW(ssl.SetSSLXmlSignLib(xsMsXml), ERUViDFeException);  // the signer stays

  const std::string propria = "<?xml version='1.0' encoding='utf-8' standalone='no'?>";
  const std::string dele = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct Caso {
    std::string entrada, assinado, esperado;
  };
  const Caso casos[] = {
      {propria + "<a/>", "<a><S/></a>", propria + "<a><S/></a>"},
      {propria + "<a/>", dele + "<a><S/></a>", propria + "<a><S/></a>"},
      {"<a/>", dele + "<a><S/></a>", dele + "<a><S/></a>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "<a><S/></a>", "<a><S/></a>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.entrada);
    *resposta = c.assinado;
    EXPECT_EQ(ssl.Assinar(c.entrada, "a", "a"), c.esperado);
  }
  EXPECT_EQ(*chamadas, 4);

  // A hook that changes the text decides the result; one that does not lets the signer sign.
  std::string vistoPeloGancho;
  ssl.SetAntesDeAssinar([&](std::string& xml, const std::string& doc, const std::string& inf,
                            const std::string&, const std::string&, const std::string&) {
    vistoPeloGancho = doc + "/" + inf;
    if (xml == "<mudar/>") xml = "<mudado/>";
  });
  EXPECT_EQ(ssl.Assinar("<mudar/>", "NFe", "infNFe"), "<mudado/>");
  EXPECT_EQ(vistoPeloGancho, "NFe/infNFe");
  EXPECT_EQ(*chamadas, 4);
  *resposta = "<assinado/>";
  EXPECT_EQ(ssl.Assinar("<manter/>", "NFe", "infNFe"), "<assinado/>");
  EXPECT_EQ(*chamadas, 5);
  RegistrarSSLXmlSignLibXml2(nullptr);
}

// --- Scripted transport ------------------------------------------------------------------

// What a scripted exchange does and what it saw. Shared between the test and the back
// ends, which may outlive the facade that made them.
struct TRoteiro {
  std::mutex trava;
  std::condition_variable sinal;
  // Script.
  int status = 200;
  std::string resposta = "<ret/>";
  std::string erro;                      // raised instead of answering
  std::chrono::milliseconds espera{0};   // before answering
  bool esperarAbortar = false;           // wait for Abortar (at most 10 s)
  std::chrono::milliseconds aposAbortar{0};  // keeps working this long after Abortar
  // Seen.
  bool abortado = false;
  int execucoes = 0;
  int destruidos = 0;  // of the back ends that ran an exchange
  bool useCertificateHTTP = false;
  std::string url, pfx, senha, proxy;
};

class THttpRoteirizado : public TDFeSSLHttpClass {
public:
  THttpRoteirizado(TDFeSSL& owner, std::shared_ptr<TRoteiro> r)
      : TDFeSSLHttpClass(owner), owner_(owner), r_(std::move(r)) {}
  ~THttpRoteirizado() override {
    std::lock_guard<std::mutex> t(r_->trava);
    if (executou_) ++r_->destruidos;
    r_->sinal.notify_all();
  }
  void Abortar() override {
    std::lock_guard<std::mutex> t(r_->trava);
    r_->abortado = true;
    r_->sinal.notify_all();
  }

protected:
  void Execute() override {
    TDFeSSLHttpClass::Execute();
    std::unique_lock<std::mutex> t(r_->trava);
    ++r_->execucoes;
    executou_ = true;
    r_->url = URL();
    r_->useCertificateHTTP = owner_.UseCertificateHTTP();
    if (r_->espera.count() > 0) r_->sinal.wait_for(t, r_->espera, [&] { return r_->abortado; });
    if (r_->esperarAbortar) {
      r_->sinal.wait_for(t, 10s, [&] { return r_->abortado; });
      const auto ate = TRelogio::now() + r_->aposAbortar;
      t.unlock();
      std::this_thread::sleep_until(ate);
      t.lock();
    }
    // Reads the facade it was made for after the wait, as a real transport reads its settings.
    r_->pfx = owner_.SSLCryptClass().CertPFXData();
    r_->senha = owner_.Senha();
    r_->proxy = owner_.ProxyHost();
    if (r_->abortado) throw ERUViDFeException("Conexão foi abortada");
    if (!r_->erro.empty()) throw ERUViDFeException(r_->erro);
    httpResultCode_ = r_->status;
    DataResp().WriteString(r_->resposta);
  }

private:
  TDFeSSL& owner_;
  std::shared_ptr<TRoteiro> r_;
  bool executou_ = false;
};

class TDFeSSLRoteirizado : public TDFeSSL {
public:
  explicit TDFeSSLRoteirizado(std::shared_ptr<TRoteiro> r) : r_(std::move(r)) {}

protected:
  std::unique_ptr<TDFeSSLHttpClass> NovoSSLHttpClass(TSSLHttpLib lib, TDFeSSL& owner) override {
    if (lib == httpNone) return TDFeSSL::NovoSSLHttpClass(lib, owner);
    return std::make_unique<THttpRoteirizado>(owner, r_);
  }

private:
  std::shared_ptr<TRoteiro> r_;
};

// Waits until every back end made for the script has been destroyed.
bool AguardarDestruicao(TRoteiro& r, int quantos) {
  std::unique_lock<std::mutex> t(r.trava);
  return r.sinal.wait_for(t, 10s, [&] { return r.destruidos >= quantos; });
}

std::unique_ptr<TDFeSSLRoteirizado> FachadaComCertificado(const std::shared_ptr<TRoteiro>& r) {
  auto ssl = std::make_unique<TDFeSSLRoteirizado>(r);
  ssl->SetSSLCryptLib(cryOpenSSL);
  ssl->SetSSLHttpLib(httpOpenSSL);
  ssl->SetSenha(qvtest::kPkiPassword);
  ssl->SetArquivoPFX(qvtest::PkiFile("client.pfx"));
  ssl->SetProxyHost("proxy.local");
  ssl->SetTimeOutPorThread(true);
  return ssl;
}

TEST(TDFeSendThread, ParametrosInvalidos) {
  TDFeSSL ssl;
  const std::string texto = "TDFeSendThread, parâmetros inválidos";
  EXPECT_EQ(Erro([&] { TDFeSendThread t(nullptr, "<a/>", "https://x", "", ""); }), texto);
  EXPECT_EQ(Erro([&] { TDFeSendThread t(&ssl, "", "https://x", "", ""); }), texto);
  EXPECT_EQ(Erro([&] { TDFeSendThread t(&ssl, "<a/>", "", "", ""); }), texto);
}

TEST(TDFeSSL, EnviarPorThreadRespondeComCopiaDoCertificado) {
  auto r = std::make_shared<TRoteiro>();
  r->espera = 100ms;
  auto ssl = FachadaComCertificado(r);
  const auto inicio = TRelogio::now();
  EXPECT_EQ(ssl->Enviar("<env/>", "https://sefaz.local/ws", "acao"), "<ret/>");
  EXPECT_LT(TRelogio::now() - inicio, 2s);
  // The worker's back end saw the certificate and settings through its own copy.
  EXPECT_EQ(r->url, "https://sefaz.local/ws");
  EXPECT_TRUE(r->pfx == rtl::ReadFileBytes(qvtest::PkiFile("client.pfx")));
  EXPECT_EQ(r->senha, qvtest::kPkiPassword);
  EXPECT_EQ(r->proxy, "proxy.local");
  EXPECT_EQ(ssl->HTTPResultCode(), 0);  // the facade's own back end did nothing

  // The worker's failure comes back whole, in the back end's composite text.
  r->erro = "falha simulada";
  const std::string erro = Erro([&] { ssl->Enviar("<env/>", "https://sefaz.local/ws", ""); });
  EXPECT_EQ(erro.rfind("Erro na thread de envio: Erro Interno: ", 0), 0u) << erro;
  EXPECT_NE(erro.find("\nURL: https://sefaz.local/ws"), std::string::npos) << erro;
}

TEST(TDFeSSL, EnviarPorThreadDesisteNoPrazoEmMilissegundos) {
  auto r = std::make_shared<TRoteiro>();
  r->esperarAbortar = true;
  auto ssl = FachadaComCertificado(r);
  ssl->SetTimeOut(1500);
  const auto inicio = TRelogio::now();
  EXPECT_EQ(Erro([&] { ssl->Enviar("<env/>", "https://sefaz.local/ws", ""); }),
            "Timeout - Não foi possível obter a resposta do servidor");
  const auto decorrido = TRelogio::now() - inicio;
  EXPECT_GE(decorrido, 1500ms);
  EXPECT_LT(decorrido, 2500ms);
  EXPECT_TRUE(AguardarDestruicao(*r, 1));
  EXPECT_TRUE(r->abortado);
}

TEST(TDFeSSL, TrabalhadorAbandonadoSobreviveAFachada) {
  auto r = std::make_shared<TRoteiro>();
  r->esperarAbortar = true;
  r->aposAbortar = 300ms;  // still reading its settings after the facade is gone
  {
    auto ssl = FachadaComCertificado(r);
    ssl->SetTimeOut(100);
    EXPECT_THROW(ssl->Enviar("<env/>", "https://sefaz.local/ws", ""), ERUViDFeException);
  }
  ASSERT_TRUE(AguardarDestruicao(*r, 1));
  EXPECT_TRUE(r->pfx == rtl::ReadFileBytes(qvtest::PkiFile("client.pfx")));
  EXPECT_EQ(r->proxy, "proxy.local");
}

TEST(TDFeSSL, EnviarDiretoSobATrava) {
  auto r = std::make_shared<TRoteiro>();
  auto ssl = FachadaComCertificado(r);
  ssl->SetTimeOutPorThread(false);
  EXPECT_EQ(ssl->Enviar("<env/>", "https://sefaz.local/ws", "acao"), "<ret/>");
  EXPECT_EQ(ssl->HTTPResultCode(), 200);
  EXPECT_TRUE(ssl->CertificadoLido());  // loaded for the exchange
  r->status = 500;
  EXPECT_THROW(ssl->Enviar("<env/>", "https://sefaz.local/ws", "acao"), ERUViDFeException);
  EXPECT_EQ(ssl->Enviar("<env/>", "https://sefaz.local/ws", "acao", "", "", false), "<ret/>");
}

// --- PFX download ------------------------------------------------------------------------

TEST(TDFeSSL, CertificadoBaixadoDaURLComCopiaLocal) {
  qvtest::TTempDir dir;
  const std::string d = dir.Path();
  // A certificate of the same company that expires in 10 days.
  Executar("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + d + "/p.key -out " + d +
           "/p.pem -days 10 -subj '/CN=EMPRESA TESTE LTDA:12345678000195' 2>/dev/null");
  Executar("openssl pkcs12 -export -inkey " + d + "/p.key -in " + d + "/p.pem -out " + d +
           "/perto.pfx -passout pass:senha123");
  const std::string cliente = rtl::ReadFileBytes(qvtest::PkiFile("client.pfx"));
  const std::string perto = rtl::ReadFileBytes(d + "/perto.pfx");
  const std::string outra = rtl::ReadFileBytes(qvtest::PkiFile("other-client.pfx"));
  const std::string url = "http://certificados.local/empresa.pfx";

  struct Caso {
    const char* nome;
    std::string copia;  // "" for none
    bool gravadaOntem;
    int status;
    std::string corpo;
    std::string erro;
    bool baixa;
    std::string copiaDepois;
  };
  const Caso casos[] = {
      {"valid for years: the copy stays", cliente, true, 200, perto, "", false, cliente},
      {"10 days, written today: the copy stays", perto, false, 200, cliente, "", false, perto},
      {"10 days, written yesterday: downloaded", perto, true, 200, cliente, "", true, cliente},
      {"no copy: downloaded", "", false, 200, cliente, "", true, cliente},
      {"404", perto, true, 404, "nao achei", "Http erro 404, baixando Certificado de " + url, true, perto},
      {"empty body", perto, true, 200, "", "Certificado obtido de " + url + " é inválido", true, perto},
      {"not a PFX", perto, true, 200, "lixo", "Certificado obtido de " + url + " é inválido", true, perto},
      {"another company", perto, true, 200, outra,
       "CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual", true, perto},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto r = std::make_shared<TRoteiro>();
    r->status = c.status;
    r->resposta = c.corpo;
    TDFeSSLRoteirizado ssl(r);
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLHttpLib(httpOpenSSL);
    ssl.SetSenha(qvtest::kPkiPassword);
    const std::string copia = d + "/copia.pfx";
    rtl::DeleteFile(copia);
    if (!c.copia.empty()) {
      qvtest::WriteFile(copia, c.copia);
      if (c.gravadaOntem) Executar("touch -d '-1 day' " + copia);
    }
    ssl.SetArquivoPFX(copia);
    ssl.SetURLPFX(url);
    std::string erro;
    try {
      ssl.CarregarCertificado();
    } catch (const ERUViDFeException& e) {
      erro = e.Message;
    }
    EXPECT_EQ(erro, c.erro);
    EXPECT_EQ(r->execucoes, c.baixa ? 1 : 0);
    if (c.baixa) {
      EXPECT_EQ(r->url, url);
      EXPECT_FALSE(r->useCertificateHTTP);
    }
    EXPECT_TRUE(ssl.UseCertificateHTTP());
    EXPECT_EQ(ssl.CertificadoLido(), c.erro.empty());
    EXPECT_TRUE((rtl::FileExists(copia) ? rtl::ReadFileBytes(copia) : "") == c.copiaDepois);
  }
}

}  // namespace
