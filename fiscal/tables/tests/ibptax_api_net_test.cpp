// The IBPT web API queries against the local IBPT peer (tests/peers/tabelas_peer.h) over
// HTTPS: the exact query each one sends, the answer read into its record, and the failures
// (refused token, an answer that is not JSON) with the token kept out of messages and log.
#include "fiscal/tables/ibptax.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/peers/tabelas_peer.h"
#include "tests/support/test_support.h"

namespace tables {
namespace {

constexpr const char* kToken = "Tk9eYHbqB0ZSAv3F0pPqU4gN2c";
constexpr const char* kCNPJ = "12345678000195";

class ConsultaIBPTNaRede : public ::testing::Test {
protected:
  ConsultaIBPTNaRede() : peer_(kToken, kCNPJ) {
    ibpt_.SetURLAPI(peer_.Url());
    ibpt_.SetArquivoCA(qvtest::PkiFile("ca.pem"));
    ibpt_.SetToken(kToken);
    ibpt_.SetCNPJEmpresa("12.345.678/0001-95");
  }
  qvtest::TIBPTPeer peer_;
  TRUViIBPTax ibpt_;
};

TEST_F(ConsultaIBPTNaRede, ProdutoEnviaAsChavesNaOrdemELeAResposta) {
  const TRUViIBPTaxProdutoDTO p =
      ibpt_.API_ConsultarProduto("22030000", "SP", 0, "", "Cerveja Pilsen ção", "UN", 10.5, "");
  ASSERT_EQ(peer_.Requests().size(), 1u);
  // The CNPJ as its digits, every key present but codigoInterno, 8-bit text percent-encoded.
  EXPECT_EQ(peer_.Requests()[0].Target,
            std::string("/api/v1/produtos?token=") + kToken +
                "&cnpj=12345678000195&codigo=22030000&uf=SP&ex=0&descricao=Cerveja%20Pilsen%20%E7%E3o"
                "&unidadeMedida=UN&valor=10.5&gtin=");
  EXPECT_EQ(p.Codigo, "22030000");
  EXPECT_EQ(p.UF, "SP");
  EXPECT_EQ(p.EX, 0);
  EXPECT_EQ(p.Descricao, "Cervejas de malte");
  EXPECT_DOUBLE_EQ(p.Nacional, 13.45);
  EXPECT_DOUBLE_EQ(p.Importado, 15.45);
  EXPECT_DOUBLE_EQ(p.Estadual, 18);
  EXPECT_DOUBLE_EQ(p.Municipal, 0);
  EXPECT_EQ(p.VigenciaInicio, rtl::EncodeDate(2025, 1, 1));
  EXPECT_EQ(p.VigenciaFim, rtl::EncodeDate(2025, 6, 30));
  EXPECT_EQ(p.Chave, "9E1F0A");
  EXPECT_EQ(p.Versao, "25.1.A");
  EXPECT_EQ(p.Fonte, "IBPT/empresometro.com.br");
  EXPECT_DOUBLE_EQ(p.Valor, 10.5);
  EXPECT_EQ(p.ValorTributoNacional, rtl::Currency::FromRaw(14100));  // 1.41
  EXPECT_EQ(p.ValorTributoEstadual, rtl::Currency::FromRaw(18900));  // 1.89
  EXPECT_NE(p.JSON.find("\"Codigo\":\"22030000\""), std::string::npos);

  ibpt_.API_ConsultarProduto("22030000", "SP", 0, " 778 ", "", "", 0, "7891234567895");
  EXPECT_EQ(peer_.Requests()[1].Target,
            std::string("/api/v1/produtos?token=") + kToken +
                "&cnpj=12345678000195&codigo=22030000&uf=SP&ex=0&descricao=&unidadeMedida="
                "&valor=0&gtin=7891234567895&codigoInterno=778");
}

TEST_F(ConsultaIBPTNaRede, ValorComAteDuasCasasSemZerosASobrar) {
  const struct {
    double valor;
    const char* texto;
  } casos[] = {{0, "0"}, {10, "10"}, {10.5, "10.5"}, {10.555, "10.56"}, {1234.5, "1234.5"},
               {0.1, "0.1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    ibpt_.API_ConsultarProduto("22030000", "SP", 0, "", "", "", c.valor, "");
    const std::string alvo = peer_.Requests().back().Target;
    EXPECT_NE(alvo.find(std::string("&valor=") + c.texto + "&gtin="), std::string::npos) << alvo;
  }
}

TEST_F(ConsultaIBPTNaRede, Servico) {
  const TRUViIBPTaxServicoDTO s = ibpt_.API_ConsultarServico("1.0101.10.00", "RS", "", "", 200);
  EXPECT_EQ(peer_.Requests()[0].Target,
            std::string("/api/v1/servicos?token=") + kToken +
                "&cnpj=12345678000195&codigo=1.0101.10.00&uf=RS&descricao=&unidadeMedida=&valor=200");
  EXPECT_EQ(s.Codigo, "1.0101.10.00");
  EXPECT_EQ(s.Tipo, "NBS");
  EXPECT_DOUBLE_EQ(s.Municipal, 5);
  EXPECT_EQ(s.ValorTributoMunicipal, rtl::Currency(10));
}

TEST_F(ConsultaIBPTNaRede, RespostaComVirgulasChavesEmOutraCaixaESemChaves) {
  qvtest::TPeerResponse r;
  r.Headers.emplace_back("Content-Type", "application/json");
  r.Body = "{\"codigo\":\"22030000\",\"DESCRICAO\":\"Cervejas: de malte\",\"Nacional\":\"13,45\","
           "\"Estadual\":\"1.018,5\",\"EX\":\"2\",\"VigenciaFim\":\"31/12/2025\","
           "\"ValorTributoNacional\":\"1,4123\"}";
  peer_.ResponderSempre(r);
  const TRUViIBPTaxProdutoDTO p = ibpt_.API_ConsultarProduto("22030000", "SP", 2, "", "", "", 0, "");
  EXPECT_EQ(p.Codigo, "22030000");
  EXPECT_EQ(p.Descricao, "Cervejas: de malte");
  EXPECT_DOUBLE_EQ(p.Nacional, 13.45);
  EXPECT_DOUBLE_EQ(p.Estadual, 1018.5);
  EXPECT_EQ(p.EX, 2);
  EXPECT_EQ(p.VigenciaFim, rtl::EncodeDate(2025, 12, 31));
  EXPECT_EQ(p.ValorTributoNacional, rtl::Currency::FromRaw(14123));
  EXPECT_EQ(p.UF, "");
  EXPECT_EQ(p.VigenciaInicio, 0);

  // Not JSON: nothing read, nothing raised, the text kept.
  r.Headers = {{"Content-Type", "text/html"}};
  r.Body = "<html><body>Manutenção</body></html>";
  peer_.ResponderSempre(r);
  const TRUViIBPTaxProdutoDTO h = ibpt_.API_ConsultarProduto("22030000", "SP", 0, "", "", "", 0, "");
  EXPECT_EQ(h.Codigo, "");
  EXPECT_DOUBLE_EQ(h.Nacional, 0);
  EXPECT_EQ(h.JSON, r.Body);
}

TEST_F(ConsultaIBPTNaRede, StatusDeErroLevantaSemExporOToken) {
  qvtest::TTempDir tmp;
  ibpt_.SetArqLOG(tmp.File("ibpt.log"));
  ibpt_.SetNivelLog(1);
  ibpt_.SetToken("TokenErrado123");
  try {
    ibpt_.API_ConsultarProduto("22030000", "SP", 0, "", "", "", 0, "");
    ADD_FAILURE() << "a refused token raised nothing";
  } catch (const ERUViHTTPError& e) {
    EXPECT_EQ(e.ResultCode, 401);
    EXPECT_EQ(e.Message.find("TokenErrado123"), std::string::npos) << e.Message;
    EXPECT_NE(e.Message.find("URL: " + peer_.Url() + "/api/v1/produtos"), std::string::npos)
        << e.Message;
  }
  const std::string log = qvtest::ReadFile(tmp.File("ibpt.log"));
  EXPECT_NE(log.find("GET " + peer_.Url() + "/api/v1/produtos\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("401"), std::string::npos) << log;
  EXPECT_EQ(log.find("TokenErrado123"), std::string::npos) << log;

  // A code the API does not know is its 404.
  ibpt_.SetToken(kToken);
  EXPECT_THROW(ibpt_.API_ConsultarProduto("00000001", "SP", 0, "", "", "", 0, ""), ERUViHTTPError);
}

// The table downloaded (here from the file server of the nomenclature peer, as UTF-8); a
// failed download leaves what was loaded.
TEST(TabelaIBPTNaRede, DownloadTabela) {
  qvtest::TNCMPeer servidor(rtl::Cp1252ToUtf8(qvtest::ReadFile(qvtest::FixturePath("tables/ibptax/tabela.csv"))));
  TRUViIBPTax ibpt;
  ibpt.SetArquivoCA(qvtest::PkiFile("ca.pem"));
  ibpt.SetURLDownload(servidor.Url());
  EXPECT_TRUE(ibpt.AbrirTabela(""));
  ASSERT_EQ(ibpt.Itens().Count(), 5);
  EXPECT_EQ(ibpt.Itens()[0].Descricao, "Cavalos reprodutores de raça pura");
  const int linhas = ibpt.Arquivo().Count();

  ibpt.SetURLDownload(servidor.Url() + "-outra");
  EXPECT_THROW(ibpt.DownloadTabela(), ERUViHTTPError);
  EXPECT_EQ(ibpt.Arquivo().Count(), linhas);
  EXPECT_EQ(ibpt.Itens().Count(), 5);
}

}  // namespace
}  // namespace tables
