// The IBPT rate table: reading the published CSV layout (every kind of malformed line it may
// hold), the searches, the five exports byte for byte, and the web queries' refusals, which
// happen before anything is sent.
#include "fiscal/tables/ibptax.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace tables {
namespace {

std::string Tabela() { return qvtest::FixturePath("tables/ibptax/tabela.csv"); }

struct TErro {
  std::string linha, erro;
};

class TabelaIBPT : public ::testing::Test {
protected:
  void SetUp() override {
    ibpt_.SetOnErroImportacao(
        [this](const std::string& l, const std::string& e) { erros_.push_back({l, e}); });
  }
  TRUViIBPTax ibpt_;
  std::vector<TErro> erros_;
  qvtest::TTempDir tmp_;
};

TEST_F(TabelaIBPT, LeRegistrosEReportaLinhasQueNaoCarregam) {
  ASSERT_TRUE(ibpt_.AbrirTabela(Tabela()));

  // Validity, key, version and source from the first record.
  EXPECT_EQ(ibpt_.VigenciaInicio(), rtl::EncodeDate(2025, 1, 1));
  EXPECT_EQ(ibpt_.VigenciaFim(), rtl::EncodeDate(2025, 6, 30));
  EXPECT_EQ(ibpt_.ChaveArquivo(), "9E1F0A");
  EXPECT_EQ(ibpt_.VersaoArquivo(), "25.1.A");
  EXPECT_EQ(ibpt_.Fonte(), "IBPT/empresometro.com.br");

  ASSERT_EQ(ibpt_.Itens().Count(), 5);
  const TRUViIBPTaxRegistro& cavalos = ibpt_.Itens()[0];
  EXPECT_EQ(cavalos.NCM, "01012100");
  EXPECT_EQ(cavalos.Excecao, "");
  EXPECT_EQ(cavalos.Tabela, tabNCM);
  EXPECT_EQ(cavalos.Descricao, "Cavalos reprodutores de raça pura");  // read as Windows-1252
  EXPECT_DOUBLE_EQ(cavalos.FederalNacional, 4.2);
  EXPECT_DOUBLE_EQ(cavalos.FederalImportado, 11.85);
  EXPECT_DOUBLE_EQ(cavalos.Estadual, 18);
  EXPECT_DOUBLE_EQ(cavalos.Municipal, 0);

  const TRUViIBPTaxRegistro& cerveja = ibpt_.Itens()[1];
  EXPECT_EQ(cerveja.Excecao, "01");
  EXPECT_EQ(cerveja.Descricao, "Cervejas de malte; \"long neck\" & <lata>");
  EXPECT_DOUBLE_EQ(cerveja.FederalNacional, 13.45);  // "13,45"

  // The description that opens with "Ex" in quotes splits once they are dropped; a thousands
  // point with a decimal comma reads right; an empty rate is 0.
  const TRUViIBPTaxRegistro& maquinas = ibpt_.Itens()[2];
  EXPECT_EQ(maquinas.Descricao, "Ex 01 - Máquinas portáteis");
  EXPECT_DOUBLE_EQ(maquinas.FederalNacional, 1234.5);
  EXPECT_DOUBLE_EQ(maquinas.FederalImportado, 0);
  EXPECT_DOUBLE_EQ(maquinas.Estadual, 17.5);

  EXPECT_EQ(ibpt_.Itens()[3].Tabela, tabNBS);
  EXPECT_EQ(ibpt_.Itens()[4].Tabela, tabLST);
  EXPECT_EQ(ibpt_.Itens()[4].NCM, "1.01");

  // The record without kind, the kind that is no number (no half-filled record is kept),
  // the short line; nothing after the empty line is read or reported.
  ASSERT_EQ(erros_.size(), 3u);
  EXPECT_EQ(erros_[0].erro, "Linha 4: Registro inválido, registro em branco!");
  EXPECT_EQ(erros_[0].linha.substr(0, 9), "99999999;");
  EXPECT_EQ(erros_[1].erro, "Linha 6: 'X' is not a valid integer value");
  EXPECT_EQ(erros_[2].erro,
            "Linha 8: Registro inválido, quantidade de colunas \"5\" diferente do esperado \"13\"!");
  EXPECT_EQ(erros_[2].linha, "77777777;;0;Curta;1");
}

TEST_F(TabelaIBPT, PrimeiroRegistroCurtoNaoDaVigenciaEOsOutrosSaoLidos) {
  rtl::TStringList linhas;
  linhas.Add("codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
             "vigenciainicio;vigenciafim;chave;versao;fonte");
  linhas.Add("01;;0;Animais;1;2;3;4;01/01/2025;30/06/2025;CH;25.1.A");  // 12 fields
  linhas.Add("02;;0;Carnes;1;2;3;4;01/01/2025;30/06/2025;CH;25.1.A;IBPT");
  EXPECT_TRUE(ibpt_.AbrirTabela(&linhas));
  ASSERT_EQ(erros_.size(), 1u);
  EXPECT_EQ(erros_[0].erro,
            "Linha 1: Registro inválido, quantidade de colunas \"12\" diferente do esperado \"13\"!");
  EXPECT_EQ(ibpt_.Itens().Count(), 1);
  EXPECT_EQ(ibpt_.VigenciaInicio(), 0);
  EXPECT_EQ(ibpt_.VersaoArquivo(), "");
  EXPECT_EQ(ibpt_.Fonte(), "");
}

TEST_F(TabelaIBPT, CabecalhoSoLinhasCurtasEArquivoVazio) {
  rtl::TStringList linhas;
  linhas.Add("codigo;ex;tipo");
  EXPECT_FALSE(ibpt_.AbrirTabela(&linhas));  // no second line: nothing read, nothing raised
  linhas.Add("x");
  linhas.Add("y;z");
  EXPECT_FALSE(ibpt_.AbrirTabela(&linhas));
  ASSERT_EQ(erros_.size(), 2u);
  EXPECT_EQ(erros_[1].erro,
            "Linha 2: Registro inválido, quantidade de colunas \"2\" diferente do esperado \"13\"!");

  rtl::TStringList vazia;
  try {
    ibpt_.AbrirTabela(&vazia);
    ADD_FAILURE() << "an empty list was read";
  } catch (const ERUViIBPTax& e) {
    EXPECT_EQ(e.Message, "Arquivo de itens não foi baixado!");
  }
  EXPECT_THROW(ibpt_.AbrirTabela(static_cast<const rtl::TStringList*>(nullptr)), EFilerError);
  try {
    ibpt_.AbrirTabela(tmp_.File("nao-existe.csv"));
    ADD_FAILURE();
  } catch (const ERUViIBPTax& e) {
    EXPECT_EQ(e.Message, "Arquivo informado \"" + tmp_.File("nao-existe.csv") + "\" não encontrando!");
  }
  ibpt_.Arquivo().Clear();
  try {
    ibpt_.AbrirTabela("  ");
    ADD_FAILURE();
  } catch (const ERUViIBPTax& e) {
    EXPECT_EQ(e.Message, "URL para download da tabela IBPT não foi informada!");
  }
  try {
    ibpt_.DownloadTabela();
    ADD_FAILURE();
  } catch (const ERUViIBPTax& e) {
    EXPECT_EQ(e.Message, "URL do arquivo .csv não foi informado em \"URLDownload!\"");
  }
}

// The same table as UTF-8 with its mark, as UTF-16 in both byte orders, and from a stream.
TEST_F(TabelaIBPT, MarcaDeOrdemDeBytesEscolheACodificacao) {
  const std::string cp1252 = qvtest::ReadFile(Tabela());
  const std::string utf8 = rtl::Cp1252ToUtf8(cp1252);
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char c : cp1252) {  // the table's letters are all Latin-1: byte = code point
    le += c;
    le += '\0';
    be += '\0';
    be += c;
  }
  for (const auto& [nome, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"utf8.csv", "\xEF\xBB\xBF" + utf8}, {"le.csv", le}, {"be.csv", be}}) {
    SCOPED_TRACE(nome);
    qvtest::WriteFile(tmp_.File(nome), bytes);
    ASSERT_TRUE(ibpt_.AbrirTabela(tmp_.File(nome)));
    ASSERT_EQ(ibpt_.Itens().Count(), 5);
    EXPECT_EQ(ibpt_.Itens()[2].Descricao, "Ex 01 - Máquinas portáteis");
  }
  rtl::TMemoryStream stream;
  const std::string bytes = qvtest::ReadFile(Tabela());
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  EXPECT_TRUE(ibpt_.AbrirTabela(stream));
  EXPECT_EQ(ibpt_.Itens()[0].Descricao, "Cavalos reprodutores de raça pura");
}

TEST_F(TabelaIBPT, Procurar) {
  EXPECT_THROW(ibpt_.Procurar("01012100", "", tabNCM), ERUViIBPTax);
  ASSERT_TRUE(ibpt_.AbrirTabela(Tabela()));

  EXPECT_EQ(ibpt_.Procurar(" 01012100 ", "", tabNCM), &ibpt_.Itens()[0]);
  EXPECT_EQ(ibpt_.Procurar("22030000", "", tabNCM), nullptr);  // it has EX 01
  EXPECT_EQ(ibpt_.Procurar("22030000", " 01", tabNCM), &ibpt_.Itens()[1]);
  EXPECT_EQ(ibpt_.Procurar("0107", "", tabNCM), nullptr);
  EXPECT_EQ(ibpt_.Procurar("0107", "", tabNBS), &ibpt_.Itens()[3]);
  // Partial: the first code containing the text anywhere.
  EXPECT_EQ(ibpt_.Procurar("0300", "01", tabNCM, true), &ibpt_.Itens()[1]);
  EXPECT_EQ(ibpt_.Procurar("0300", "01", tabNCM, false), nullptr);

  std::string ex = "?", descricao = "?";
  int tabela = -1;
  double fn = -1, fi = -1, est = -1, mun = -1;
  EXPECT_TRUE(ibpt_.Procurar("22030000", ex, descricao, tabela, fn, fi, est, mun));
  EXPECT_EQ(ex, "01");
  EXPECT_EQ(tabela, 0);
  EXPECT_DOUBLE_EQ(fi, 15.45);
  EXPECT_DOUBLE_EQ(est, 18);
  EXPECT_TRUE(ibpt_.Procurar("1.0", ex, descricao, tabela, fn, fi, est, mun, true));
  EXPECT_EQ(tabela, 2);
  ex = "intacto";
  EXPECT_FALSE(ibpt_.Procurar("55555555", ex, descricao, tabela, fn, fi, est, mun));
  EXPECT_EQ(ex, "intacto");
}

// Two records, each format byte for byte (in Windows-1252, as written).
TEST_F(TabelaIBPT, Exportacoes) {
  rtl::TStringList linhas;
  linhas.Add("cabecalho");
  linhas.Add("01012100;;0;Cavalos de raça;4.2;11.85;18;0;01/01/2025;30/06/2025;CH;V;F");
  linhas.Add("22030000;01;0;\"Cerveja \"\"long neck\"\" & <lata>\";13,45;15,45;18;0;01/01/2025;"
             "30/06/2025;CH;V;F");
  ASSERT_TRUE(ibpt_.AbrirTabela(&linhas));
  const auto exportar = [&](TRUViIBPTaxExporta tipo) {
    const std::string arquivo = tmp_.File("exportado");
    qvtest::WriteFile(arquivo, "conteúdo anterior, que some");
    ibpt_.Exportar(arquivo, tipo);
    return rtl::Cp1252ToUtf8(qvtest::ReadFile(arquivo));
  };

  EXPECT_EQ(exportar(exTXT),
            // code (10) + EX (2) + kind (1) + four rates x 100 (4 each) + description (400)
            "01012100  " "  " "0" "0420" "1185" "1800" "0000" "Cavalos de raça" +
                std::string(385, ' ') + "\r\n" +
                "22030000  " "01" "0" "1345" "1545" "1800" "0000" "Cerveja \"long neck\" & <lata>" +
                std::string(372, ' ') + "\r\n");
  EXPECT_EQ(exportar(exCSV),
            "\"01012100\";\"\";\"0\";\"4.2\";\"11.85\";\"18\";\"0\";\"Cavalos de raça\";\r\n"
            "\"22030000\";\"01\";\"0\";\"13.45\";\"15.45\";\"18\";\"0\";\"Cerveja \"long neck\" & "
            "<lata>\";\r\n");
  EXPECT_EQ(exportar(exDSV),
            "\"01012100\",\"\",\"0\",\"4.2\",\"11.85\",\"18\",\"0\",\"Cavalos de raça\"\r\n"
            "\"22030000\",\"01\",\"0\",\"13.45\",\"15.45\",\"18\",\"0\",\"Cerveja \"long neck\" & "
            "<lata>\"\r\n");
  const std::string xml = exportar(exXML);
  EXPECT_EQ(xml,
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><IBPTax><imposto><ncm>01012100</ncm>"
            "<ex></ex><tabela>0</tabela><aliqFedNac>4.2</aliqFedNac><aliqFedImp>11.85</aliqFedImp>"
            "<aliqEst>18</aliqEst><aliqMun>0</aliqMun><descricao>Cavalos de raça</descricao>"
            "</imposto><imposto><ncm>22030000</ncm><ex>01</ex><tabela>0</tabela><aliqFedNac>13.45"
            "</aliqFedNac><aliqFedImp>15.45</aliqFedImp><aliqEst>18</aliqEst><aliqMun>0</aliqMun>"
            "<descricao>Cerveja &quot;long neck&quot; &amp; &lt;lata&gt;</descricao></imposto>"
            "</IBPTax>\r\n");
  // The encoding it declares is the one its bytes are in: xmllint reads it.
  ibpt_.Exportar(tmp_.File("tabela.xml"), exXML);
  EXPECT_EQ(std::system(("xmllint --noout " + tmp_.File("tabela.xml")).c_str()), 0);

  const std::string html = exportar(exHTML);
  EXPECT_TRUE(rtl::StartsStr("<html>\r\n<head>\r\n    <title>Tabela Imposto no Cupom</title>\r\n"
                              "    <style type=\"text/css\">\r\n        body{font-family: Arial;}\r\n",
                              html));
  EXPECT_NE(html.find("          <th>Exceção</th>\r\n"), std::string::npos);
  EXPECT_NE(html.find("        </tr>\r\n<tr>\r\n<td>01012100</td>\r\n<td></td>\r\n<td>0</td>\r\n"
                      "<td>4,2</td>\r\n<td>11,85</td>\r\n<td>18</td>\r\n<td>0</td>\r\n"
                      "<td>Cavalos de raça</td>\r\n</tr>\r\n"),
            std::string::npos);
  EXPECT_NE(html.find("<td>Cerveja &quot;long neck&quot; &amp; &lt;lata&gt;</td>"), std::string::npos);
  EXPECT_TRUE(rtl::EndsStr("</tr>\r\n    </table>\r\n</body>\r\n</html>\r\n\r\n", html));

  ibpt_.Exportar(tmp_.File("pipe.txt"), "|", false);
  EXPECT_TRUE(rtl::StartsStr("01012100||0|4.2|11.85|18|0|Cavalos de raça|\r\n22030000|01|",
                             rtl::Cp1252ToUtf8(qvtest::ReadFile(tmp_.File("pipe.txt")))));
  // A folder that does not exist is not created.
  EXPECT_THROW(ibpt_.Exportar(tmp_.File("sem-pasta/t.csv"), exCSV), rtl::EFCreateError);

  TRUViIBPTax vazio;
  EXPECT_THROW(vazio.Exportar(tmp_.File("x"), exCSV), ERUViIBPTax);
}

TEST(ConsultaIBPT, RecusasAntesDeEnviar) {
  TRUViIBPTax ibpt;
  ibpt.SetURLAPI("https://127.0.0.1:1");  // nothing listens: a request would fail otherwise
  const auto erro = [&](const std::string& ncm, const std::string& uf, int ex) {
    try {
      ibpt.API_ConsultarProduto(ncm, uf, ex, "", "", "", 0, "");
    } catch (const ERUViIBPTax& e) {
      return e.Message;
    }
    return std::string("(nenhum erro)");
  };
  EXPECT_EQ(erro("22030000", "SP", 0), "Token não foi configurado no componente RUViIBPTax.");
  ibpt.SetToken("T0k3n");
  EXPECT_EQ(erro("22030000", "SP", 0), "CNPJ não foi configurado no componente RUViIBPTax.");
  ibpt.SetCNPJEmpresa("12.345.678/0001-00");
  EXPECT_EQ(erro("22030000", "SP", 0), "CNPJ configurado é inválido.");
  ibpt.SetCNPJEmpresa("12.345.678/0001-95");
  EXPECT_EQ(erro(" ", "SP", 0), "NCM não foi informado.");
  EXPECT_EQ(erro("22030000", "", 0), "UF não foi informado.");
  EXPECT_EQ(erro("22030000", "SP", -1),
            "Informe 0 quando não houver exceção ou o código da exceção.");
  try {
    ibpt.API_ConsultarServico("", "SP", "", "", 0);
    ADD_FAILURE();
  } catch (const ERUViIBPTax& e) {
    EXPECT_EQ(e.Message, "Código NBS/LC-116 não foi informado.");
  }
}

}  // namespace
}  // namespace tables
