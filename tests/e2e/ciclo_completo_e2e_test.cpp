// One cycle of the monitor over every duty at once, on one database, the way a user's server
// runs it: scripts/demo on the tests' MariaDB, with the local peers as separate processes and
// the monitor program as it is deployed. The peers' own record of what they authorised and
// issued is the judge of each row's final state; every stored document must pass its official
// schema (and, when signed, xmlsec1), and each printout must carry the document it prints,
// read back with pdftotext and zbarimg.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/support/test_database.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// What a command printed on its standard output and error, and its exit status.
struct TSaida {
  int status = -1;
  std::string texto;
};

std::string Aspas(const std::string& s) {
  std::string r = "'";
  for (const char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

TSaida Executa(const std::string& comando) {
  TSaida s;
  FILE* p = ::popen((comando + " 2>&1").c_str(), "r");
  if (!p) return s;
  char bloco[4096];
  for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, p)) > 0;) s.texto.append(bloco, n);
  const int estado = ::pclose(p);
  s.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  return s;
}

// The text between `abre` and `fecha` after `de`; "" when absent.
std::string Entre(const std::string& texto, const std::string& abre, const std::string& fecha,
                  size_t de = 0) {
  const size_t a = texto.find(abre, de);
  if (a == std::string::npos) return "";
  const size_t b = texto.find(fecha, a + abre.size());
  return b == std::string::npos ? "" : texto.substr(a + abre.size(), b - a - abre.size());
}

// One line of the peers' record: peer, what, identifier, detail.
struct TRegistro {
  std::string peer, oque, id, detalhe;
};

// The demo run once for the whole program: its folder, its output and the peers' record.
class CicloCompleto : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (qvtest::SchemasDir().empty() || !qvtest::TTestDatabase::Configured()) return;
    pasta_ = std::make_unique<qvtest::TTempDir>();
    // The demo makes the program's server accounts anew: held as every test that does so.
    qvtest::LockServerAccounts();
    const std::string comando =
        "env QV_BUILD_DIR=" + Aspas(QV_BINARY_DIR) + " QV_DEMO_DIR=" + Aspas(Demo()) +
        " QUORVANTIX_SCHEMAS=" + Aspas(qvtest::SchemasDir()) + " " +
        Aspas(std::string(QV_SOURCE_DIR) + "/scripts/demo") +
        " --headless --no-build --test-server < /dev/null";
    saida_ = Executa(comando);
    qvtest::UnlockServerAccounts();
    std::istringstream linhas(Ler(Demo() + "/pares/relatorio.txt"));
    for (std::string l; std::getline(linhas, l);) {
      std::vector<std::string> c;
      std::istringstream campos(l);
      for (std::string campo; std::getline(campos, campo, '\t');) c.push_back(campo);
      c.resize(4);
      registros_.push_back({c[0], c[1], c[2], c[3]});
    }
  }
  static void TearDownTestSuite() { pasta_.reset(); }

  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    QV_REQUIRE_DATABASE();
    ASSERT_EQ(saida_.status, 0) << saida_.texto;
    qvtest::TTestDatabase servidor;
    servidor.Configure(erp_);
    erp_.Database = "erp_demo";
    erp_.Connect();
  }

  static std::string Demo() { return pasta_->Path() + "/demo"; }
  static std::string Ler(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string Valor(const std::string& sql) {
    db::TQuery q(&erp_);
    q.SetSQL(sql);
    q.Open();
    return q.Eof() ? std::string() : q.Fields(0).AsString();
  }
  // The records of `peer` whose "what" is `oque`.
  static std::vector<TRegistro> Registros(const std::string& peer, const std::string& oque) {
    std::vector<TRegistro> r;
    for (const TRegistro& g : registros_)
      if (g.peer == peer && g.oque == oque) r.push_back(g);
    return r;
  }

  // An empty string when `xml` passes the official schema `xsd` (relative to the schemas
  // folder) and each of its `assinaturas` enveloped signatures verifies against the test
  // PKI's CA `ca`, the signed elements' Id attributes being those of the elements `ids`;
  // otherwise what the tools said.
  std::string Julga(const std::string& nome, const std::string& xml, const std::string& xsd,
                    int assinaturas, const std::vector<std::string>& ids,
                    const std::string& ca) {
    const std::string arquivo = pasta_->File(nome + ".xml");
    qvtest::WriteFile(arquivo, xml);
    std::string falha;
    const TSaida schema = Executa("xmllint --noout --nonet --schema " +
                                  Aspas(qvtest::SchemasDir() + "/" + xsd) + " " + Aspas(arquivo));
    if (schema.status != 0) falha += schema.texto;
    std::string atributos;
    for (const std::string& id : ids) atributos += " --id-attr:Id " + id;
    for (int i = 1; i <= assinaturas; ++i) {
      const TSaida assinatura = Executa(
          "xmlsec1 --verify --trusted-pem " + Aspas(std::string(QV_BINARY_DIR) + "/pki/" + ca) +
          atributos + " --node-xpath " +
          Aspas("(//*[local-name()='Signature'])[" + std::to_string(i) + "]") + " " +
          Aspas(arquivo));
      if (assinatura.status != 0) falha += "assinatura " + std::to_string(i) + ": " + assinatura.texto;
    }
    return falha;
  }

  static std::unique_ptr<qvtest::TTempDir> pasta_;
  static TSaida saida_;
  static std::vector<TRegistro> registros_;
  db::TConnection erp_;
};

std::unique_ptr<qvtest::TTempDir> CicloCompleto::pasta_;
TSaida CicloCompleto::saida_;
std::vector<TRegistro> CicloCompleto::registros_;

// Each queued row ends where its duty takes it, with the key and protocol the peer gave.
TEST_F(CicloCompleto, CadaDeverDeixaSuaLinhaNoEstadoFinal) {
  const auto nfce = Registros("sefaz", "autorizou");
  const auto cte = Registros("cte", "autorizou");
  const auto guias = Registros("gnre", "emitiu");
  const auto nacional = Registros("nfse-nacional", "emitiu");
  const auto municipio = Registros("nfse-municipio", "emitiu");
  const auto ciencia = Registros("sefaz", "evento 210210");
  ASSERT_EQ(nfce.size(), 1u) << saida_.texto;
  ASSERT_EQ(cte.size(), 1u) << saida_.texto;
  ASSERT_EQ(guias.size(), 1u) << saida_.texto;
  ASSERT_EQ(nacional.size(), 1u) << saida_.texto;
  ASSERT_EQ(municipio.size(), 1u) << saida_.texto;
  ASSERT_EQ(ciencia.size(), 1u) << saida_.texto;
  EXPECT_EQ(ciencia[0].detalhe.substr(0, 4), "135 ");
  const std::string numeroMunicipio = municipio[0].detalhe.substr(0, municipio[0].detalhe.find(' '));
  const std::string protocoloMunicipio = municipio[0].detalhe.substr(numeroMunicipio.size() + 1);

  const struct {
    const char* dever;
    std::string sql, esperado;
  } casos[] = {
      {"NFC-e em contingência",
       "select concat_ws('|', status, nfe_codstatus, chave_nfe, nfe_protocolo) from nota"
       " where codigo = 1",
       "F|100|" + nfce[0].id + "|" + nfce[0].detalhe},
      {"NF-e pendente (só contada)", "select status from nota where codigo = 2", "A"},
      {"NFS-e nacional",
       "select concat_ws('|', n.status, n.chave_nfe) from ct_receber r join nota n"
       " on n.codigo = r.cod_notaservico where r.codigo = 801",
       "F|" + nacional[0].detalhe},
      {"NFS-e ABRASF",
       "select concat_ws('|', n.status, n.numero, n.nfe_protocolo) from ct_receber r join nota n"
       " on n.codigo = r.cod_notaservico where r.codigo = 802",
       "F|" + numeroMunicipio + "|" + protocoloMunicipio},
      {"CT-e",
       "select concat_ws('|', status, chave_cte, protocolo) from cte_emissao where codigo = 1",
       "E|" + cte[0].id + "|" + cte[0].detalhe},
      {"GNRE", "select concat_ws('|', status, numero_recibo) from gnre where codigo = 1",
       "E|" + guias[0].detalhe},
      {"CIOT (só contado)", "select status from ciot where codigo = 1", "A"},
      {"boleto (web service do banco não disponível)",
       "select concat_ws('|', status, coalesce(nullif(nosso_numero, ''), '-')) from ct_receber"
       " where codigo = 901",
       "A|-"},
      // The note company 1 recorded earlier is manifested and then downloaded whole; company
      // 2 records the distribution's summary and the NSU read.
      {"notas recebidas: ciência e download",
       "select concat_ws('|', status, data_manifesto = curdate(), chave,"
       " xml like '<?xml%<nfeProc%') from nota_importada where empresa = 1",
       "S|1|" + ciencia[0].id + "|1"},
      {"notas recebidas por NSU", "select count(*) from nota_importada where empresa = 2", "2"},
      // The downloaded note becomes an entry note, open for the ERP.
      {"nota recebida importada",
       "select concat_ws('|', tipo, status) from nota where chave_nfe = '" + ciencia[0].id + "'",
       "2|A"},
      // The short number is cancelled before the batch goes; the webhook takes the other.
      {"WhatsApp",
       "select group_concat(concat(codigo, '|', status) order by codigo) from whatsap_disparo",
       "1|F,2|C"},
      {"contador: tags", "select sincronizado from tag_contador where codigo = 1", "S"},
      {"contador: documentos",
       "select group_concat(coalesce(concat('receber ', r.codigo), concat('nota ', n.codigo))"
       " order by n.codigo) from nota n left join ct_receber r on r.cod_notaservico = n.codigo"
       " where n.sincronizado = 'S'",
       "nota 1,receber 801,receber 802"},
      {"NCM", "select count(*) from grupofiscal where ncm = '87089990' and ativo = 'S'", "1"},
      // The rates of the company the cycle ends on (the branch, in Goiânia), as the IBPT
      // answered them; last year's row of São Paulo is gone with the other expired ones.
      {"IBPT",
       "select group_concat(concat_ws('|', empresa, uf, aliquota_nacional, vigenciafim)"
       " order by codigo) from tabela_ibpt where ncm = '22021000'",
       "2|GO|13.45|2099-12-31"},
  };
  for (const auto& c : casos) EXPECT_EQ(Valor(c.sql), c.esperado) << c.dever << "\n" << c.sql;

  EXPECT_NE(saida_.texto.find("Web service de boletos do banco SICOOB não disponível"),
            std::string::npos);
  // Each company told the maker its totals, the accountant portal got one batch of each and
  // the messaging webhook one batch.
  EXPECT_EQ(Registros("fabricante", "POST").size(), 6u) << Ler(Demo() + "/pares/relatorio.txt");
  for (const char* dever :
       {"NFC-e em contingência", "NF-e pendente", "Notas recebidas (NSU)", "Importação de entrada",
        "NFS-e nacional", "E-mail da NFS-e", "NFS-e ABRASF (Goiânia)", "CT-e", "MDF-e", "GNRE",
        "CIOT", "Boleto", "WhatsApp", "Contador", "NCM / IBPT", "Totais ao fabricante"})
    EXPECT_NE(saida_.texto.find(std::string("\n") + dever), std::string::npos) << dever;
}

// Every document the cycle stored passes its official schema, and those the system or the
// authority signed verify.
TEST_F(CicloCompleto, DocumentosGuardadosPassamNoSchemaENaAssinatura) {
  const struct {
    const char* nome;
    const char* sql;
    const char* xsd;
    int assinaturas;  // the note's, then the authority's where it signs what it issues
    std::vector<std::string> ids;
    const char* ca = "ca.pem";  // the issuer's: the supplier's note is another company's
  } casos[] = {
      {"nfce", "select nfe_xml from nota where codigo = 1", "nfe/4.00-PL_010d/procNFe_v4.00.xsd",
       1, {"infNFe"}},
      {"nfse_nacional",
       "select n.nfe_xml from ct_receber r join nota n on n.codigo = r.cod_notaservico"
       " where r.codigo = 801",
       "nfse-nacional/1.01/NFSe_v1.01.xsd", 2, {"infNFSe", "infDPS"}},
      {"nfse_abrasf",
       "select n.nfe_xml from ct_receber r join nota n on n.codigo = r.cod_notaservico"
       " where r.codigo = 802",
       "nfse-abrasf/2.02/nfse_v2_02.xsd", 1, {"InfDeclaracaoPrestacaoServico"}},
      {"cte", "select xml_enviado from cte_emissao where codigo = 1",
       "cte/4.00-RTC_1.14/cte_v4.00.xsd", 1, {"infCte"}},
      {"gnre", "select xml_enviado from gnre where codigo = 1", "gnre/2.00/lote_gnre_v2.00.xsd", 0,
       {}},
      {"resumo_recebido", "select xml from nota_importada where nsu = 1 and empresa = 2",
       "nfe/distdfe-1.01/resNFe_v1.01.xsd", 0, {}},
      {"nota_baixada", "select xml from nota_importada where nsu = 1 and empresa = 1",
       "nfe/4.00-PL_010d/procNFe_v4.00.xsd", 1, {"infNFe"}, "other-ca.pem"},
  };
  for (const auto& c : casos) {
    const std::string xml = Valor(c.sql);
    ASSERT_FALSE(xml.empty()) << c.nome;
    EXPECT_EQ(Julga(c.nome, xml, c.xsd, c.assinaturas, c.ids, c.ca), "") << c.nome;
  }
}

// The guides printed are the portal's: the text carries each guide's own number and the bar
// code read from the page is the guide's.
TEST_F(CicloCompleto, GuiasImpressasSaoAsDoPortal) {
  std::vector<std::string> pdfs;
  for (const auto& e : fs::directory_iterator(Demo() + "/programa/GNRE"))
    if (e.path().extension() == ".pdf") pdfs.push_back(e.path().string());
  std::string resultado;
  for (const auto& e : fs::directory_iterator(Demo() + "/programa/GNRE"))
    if (e.path().string().find("-pro-rec.xml") != std::string::npos) resultado = Ler(e.path());
  ASSERT_FALSE(resultado.empty());
  std::map<std::string, std::string> barrasPorNumero;
  for (size_t de = 0; (de = resultado.find("<ns1:guia ", de)) != std::string::npos; ++de)
    barrasPorNumero[Entre(resultado, "<ns1:nossoNumero>", "<", de)] =
        Entre(resultado, "<ns1:codigoBarras>", "<", de);
  ASSERT_EQ(pdfs.size(), barrasPorNumero.size());
  for (const std::string& pdf : pdfs) {
    const TSaida texto = Executa("pdftotext -layout " + Aspas(pdf) + " -");
    ASSERT_EQ(texto.status, 0) << texto.texto;
    std::string numero;
    for (const auto& [n, barras] : barrasPorNumero)
      if (texto.texto.find(n) != std::string::npos) numero = n;
    ASSERT_FALSE(numero.empty()) << pdf << "\n" << texto.texto;
    const std::string png = pdf + "-1.png";
    ASSERT_EQ(Executa("pdftoppm -png -r 200 -singlefile " + Aspas(pdf) + " " +
                      Aspas(pdf + "-1")).status, 0);
    const TSaida barras = Executa("zbarimg -q --raw " + Aspas(png));
    EXPECT_NE(barras.texto.find(barrasPorNumero[numero]), std::string::npos)
        << pdf << ": " << barras.texto;
  }
}

// The national NFS-e went to its client by mail with its XML and its DANFSe, and the DANFSe
// prints the note's key, in text and in the QR code of the public consultation.
TEST_F(CicloCompleto, DANFSeEnviadaAoTomadorTrazAChave) {
  if (saida_.texto.find("no SMTP (python3-aiosmtpd)") != std::string::npos)
    GTEST_SKIP() << "python3-aiosmtpd missing";
  const auto nacional = Registros("nfse-nacional", "emitiu");
  const auto mensagens = Registros("smtp", "enviou");
  ASSERT_EQ(nacional.size(), 1u) << saida_.texto;
  ASSERT_EQ(mensagens.size(), 1u) << saida_.texto;
  const std::string chave = nacional[0].detalhe;
  EXPECT_NE(mensagens[0].id.find("financeiro@tomadora.example"), std::string::npos)
      << mensagens[0].id;
  EXPECT_EQ(mensagens[0].detalhe, chave + "-nfse.pdf," + chave + "-nfse.xml");

  const std::string pdf = Demo() + "/programa/NFSE/PDF/" + chave + "-nfse.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const TSaida texto = Executa("pdftotext -layout " + Aspas(pdf) + " -");
  ASSERT_EQ(texto.status, 0) << texto.texto;
  EXPECT_NE(texto.texto.find(chave), std::string::npos) << texto.texto;
  // The QR code is small: 300 dpi resolves its modules.
  ASSERT_EQ(Executa("pdftoppm -png -r 300 -f 1 -l 1 -singlefile " + Aspas(pdf) + " " +
                    Aspas(pdf + "-1")).status, 0);
  const TSaida qr = Executa("zbarimg -q --raw " + Aspas(pdf + "-1.png"));
  EXPECT_NE(qr.texto.find("/ConsultaPublica/?tpc=1&chave=" + chave), std::string::npos)
      << qr.texto;
}

}  // namespace
