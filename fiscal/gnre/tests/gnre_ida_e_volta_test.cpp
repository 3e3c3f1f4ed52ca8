// The guard against losing what a GNRE document carries. Guides and batches of both layouts
// (tests/fixtures/gnre, written from the official schemas to cover every group the model
// reads, pretty-printed and on one line) are read into the model and written back, and the
// two texts are compared leaf by leaf: a leaf read but not written, changed, or written but
// not read fails, decimals padded aside; both texts must pass the official schema. Batch
// results of both layouts are read and each leaf checked against what the result keeps. The
// readers refuse hostile input (DOCTYPE, 60 MB, truncated, deep, bad UTF-8) within a second.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/conversao.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/guias.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/lote_texto.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/tests/gnre_teste.h"
#include "fiscal/gnre/ws/lote_gnre.h"
#include "fiscal/gnre/xml/gnre_xml.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace gnre {
namespace {

std::string Fixture(const std::string& nome) {
  return qvtest::ReadFile(qvtest::FixturePath("gnre/" + nome));
}

// ---- Guides and batches ------------------------------------------------------------------

struct TDocumentoGNRE {
  const char* arquivo;  // in tests/fixtures/gnre
  TVersaoGNRE versao;
  int guias;            // guides the list must make of it
  bool lote;            // a whole batch (else one guide alone)
};

const TDocumentoGNRE kDocumentos[] = {
    {"lote_v100.xml", ve100, 2, true},   // pretty-printed
    {"lote_v200.xml", ve200, 2, true},   // on one line
    {"guia_v200.xml", ve200, 1, false},  // namespace before the version, line break between
};

class GuiaIdaEVolta : public ::testing::TestWithParam<TDocumentoGNRE> {};

TEST_P(GuiaIdaEVolta, NadaLidoSePerdeENadaEscritoEInvalido) {
  QV_REQUIRE_SCHEMAS();
  const TDocumentoGNRE& d = GetParam();
  const std::string xsd = d.versao == ve200 ? "lote_gnre_v2.00.xsd" : "lote_gnre_v1.00.xsd";
  const std::string fixture = Fixture(d.arquivo);
  for (const std::string& lido : {fixture, teste::NumaLinha(fixture)}) {
    SCOPED_TRACE(lido == fixture ? "como veio" : "numa linha");
    const std::string original = d.lote ? lido : MontarLoteGNRE(SemDeclaracaoXml(lido), d.versao);
    const teste::TVeredito dele = teste::ValidarSchema(original, xsd);
    ASSERT_TRUE(dele.valido) << "the fixture itself: " << dele.mensagens;

    TRUViGNRE gnre;
    gnre.Configuracoes().Geral().SetVersaoDF(d.versao);
    gnre.Configuracoes().Geral().SetRetirarAcentos(false);
    gnre.Configuracoes().Arquivos().SetSalvar(false);
    if (d.lote)
      ASSERT_TRUE(gnre.Guias().LoadFromString(lido, false));
    else
      gnre.Guias().Add().LerXML(lido);
    ASSERT_EQ(gnre.Guias().Count(), d.guias);

    std::string guias, tamanhos;
    for (int i = 0; i < gnre.Guias().Count(); ++i) {
      Guia& g = gnre.Guias().Items(i);
      guias += SemDeclaracaoXml(g.GerarXML());
      // The layout's sizes and occurrences: a valid guide gets none of their alerts.
      for (const char* regra : {"Tamanho", "Nenhum valor", "leiaute"})
        if (g.Alertas().find(regra) != std::string::npos) tamanhos += g.Alertas() + "\n";
    }
    EXPECT_EQ(tamanhos, "");
    const std::string escrito = MontarLoteGNRE(guias, d.versao);
    EXPECT_EQ(teste::Perdas(original, escrito), "") << escrito;
    const teste::TVeredito v = teste::ValidarSchema(escrito, xsd);
    EXPECT_TRUE(v.valido) << v.mensagens << escrito;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GuiaIdaEVolta, ::testing::ValuesIn(kDocumentos),
                         [](const auto& i) {
                           std::string nome = i.param.arquivo;
                           return nome.substr(0, nome.find('.'));
                         });

// Layout 1.00 cannot hold the poverty fund, fines, interest, correction, the kind of guide or
// the control numbers: each is named by an alert instead of vanishing.
TEST(GuiaIdaEVoltaLeiaute1, OQueOLeiauteNaoGuardaEAlertado) {
  TGNRE g = teste::GuiaCompleta();
  g.tipoGNRE = tgMultiplasReceitas;
  g.numeroControle = "1";
  TGNREW w(g);
  w.Versao = ve100;
  EXPECT_FALSE(w.GerarXml());
  const std::string alertas = w.Gerador().ListaDeAlertas().Text();
  for (const char* campo : {"tipoGnre", "ValorFECP", "TotalFECP", "MultaICMS", "MultaFECP",
                            "JurosICMS", "JurosFECP", "AtualMonetICMS", "AtualMonetFECP",
                            "numeroControle"})
    EXPECT_NE(alertas.find(campo), std::string::npos) << campo << "\n" << alertas;
  EXPECT_EQ(alertas.find("numeroControleFecp"), std::string::npos);
}

// ---- Batch results -----------------------------------------------------------------------

struct TResultadoGNRE {
  const char* arquivo;
  const char* xsd;   // empty: a recorded reply with elements the schema release lacks
  int guias, rejeicoes;
};

const TResultadoGNRE kResultados[] = {
    {"resultado_402_v200.xml", "lote_gnre_result_v2.00.xsd", 2, 2},  // pretty-printed
    {"resultado_402_v100.xml", "lote_gnre_result_v1.00.xsd", 2, 1},  // indented lines
    {"resultado_402_v1.xml", "lote_gnre_result_v1.00.xsd", 1, 1},    // one line each
};

// The leaf of a version-2.00 result guide (its path below guia, positions dropped) and what
// the guide item holds of it; leaves not named here are kept in the item's XML.
const std::vector<std::pair<std::string, std::function<std::string(const TGuiaCollectionItem&)>>>
    kCamposDaGuia = {
        {"situacaoGuia", [](const auto& g) { return g.SituacaoGuia; }},
        {"ufFavorecida", [](const auto& g) { return g.UFFavorecida; }},
        {"tipoGnre", [](const auto& g) { return g.tipoGnre; }},
        {"contribuinteEmitente/razaoSocial", [](const auto& g) { return g.RazaoSocialEmitente; }},
        {"contribuinteEmitente/endereco", [](const auto& g) { return g.EnderecoEmitente; }},
        {"contribuinteEmitente/municipio", [](const auto& g) { return g.MunicipioEmitente; }},
        {"contribuinteEmitente/uf", [](const auto& g) { return g.UFEmitente; }},
        {"contribuinteEmitente/cep", [](const auto& g) { return g.CEPEmitente; }},
        {"contribuinteEmitente/telefone", [](const auto& g) { return g.TelefoneEmitente; }},
        {"contribuinteEmitente/identificacao/CNPJ", [](const auto& g) { return g.DocEmitente; }},
        {"itensGNRE/item/receita", [](const auto& g) { return rtl::IntToStr(g.CodReceita); }},
        {"itensGNRE/item/produto", [](const auto& g) { return g.Produto; }},
        {"itensGNRE/item/convenio", [](const auto& g) { return g.Convenio; }},
        {"itensGNRE/item/dataVencimento", [](const auto& g) { return g.DataVencimento; }},
        {"itensGNRE/item/documentoOrigem", [](const auto& g) { return g.NumDocOrigem; }},
        {"itensGNRE/item/referencia/periodo", [](const auto& g) { return g.PeriodoReferencia; }},
        {"itensGNRE/item/referencia/parcela", [](const auto& g) { return rtl::IntToStr(g.Parcela); }},
        {"itensGNRE/item/contribuinteDestinatario/municipio",
         [](const auto& g) { return g.MunicipioDestinatario; }},
        {"itensGNRE/item/contribuinteDestinatario/identificacao/CNPJ",
         [](const auto& g) { return g.DocDestinatario; }},
        {"itensGNRE/item/contribuinteDestinatario/identificacao/CPF",
         [](const auto& g) { return g.DocDestinatario; }},
        {"dataLimitePagamento", [](const auto& g) { return g.DataLimitePagamento; }},
        {"nossoNumero", [](const auto& g) { return g.NumeroControle; }},
        {"linhaDigitavel", [](const auto& g) { return g.RepresentacaoNumerica; }},
        {"codigoBarras", [](const auto& g) { return g.CodigoBarras; }},
};

std::string SemPosicoes(const std::string& caminho) {
  std::string s;
  for (std::size_t i = 0; i < caminho.size(); ++i) {
    if (caminho[i] == '[') i = caminho.find(']', i);
    else s += caminho[i];
  }
  return s;
}

void ConferirVersao2(const std::string& lido, const TTResultLote_GNRE& r) {
  const std::map<std::string, std::string> folhas = teste::FolhasXml(lido);
  const std::string semPrefixo = rtl::StringReplace(lido, "ns1:", "", rtl::rfReplaceAll);
  std::size_t de = 0;
  for (int i = 0; i < r.resGuia.Count(); ++i) {
    const TGuiaCollectionItem& g = r.resGuia.Items(static_cast<std::size_t>(i));
    // The item's XML is the returned guide whole: every leaf of it, at its place.
    const std::size_t inicio = semPrefixo.find("<guia ", de);
    de = semPrefixo.find("</guia>", inicio) + 7;
    const std::string daGuia = std::string("<guia versao=\"2.00\" xmlns=\"") + kNamespaceGNRE +
                               "\">" + semPrefixo.substr(inicio, de - inicio) + "</guia>";
    EXPECT_EQ(teste::Perdas(daGuia, g.XML), "") << g.XML;
    const std::string raiz = "TResultLote_GNRE/resultado[1]/guia[" + std::to_string(i + 1) + "]/";
    for (const auto& [caminho, valor] : folhas) {
      if (!rtl::StartsStr(raiz, caminho)) continue;
      const std::string nome = SemPosicoes(caminho.substr(raiz.size()));
      for (const auto& [campo, valorDe] : kCamposDaGuia)
        if (campo == nome) {
          EXPECT_EQ(valorDe(g), valor) << caminho;
        }
    }
    EXPECT_EQ(g.SequencialGuia, i + 1);
  }
  EXPECT_EQ(r.resGuia.Items(0).InfoComplementares,
            "Guia emitida para teste\r\nSegunda linha\r\nTerceira linha");
  for (int k = 0; k < r.resRejeicaoGuia.Count(); ++k) {
    const TRejeicaoGuiaCollectionItem& m = r.resRejeicaoGuia.Items(static_cast<std::size_t>(k));
    const std::string motivo =
        "TResultLote_GNRE/resultado[1]/guia[2]/motivosRejeicao[1]/motivo[" + std::to_string(k + 1) + "]";
    EXPECT_EQ(rtl::IntToStr(m.CodMotivoRejeicao), folhas.at(motivo + "/codigo[1]"));
    EXPECT_EQ(m.DescMotivoRejeicao, folhas.at(motivo + "/descricao[1]"));
    const auto campo = folhas.find(motivo + "/campo[1]");
    EXPECT_EQ(m.NomeCampo, campo == folhas.end() ? "" : campo->second);
    EXPECT_EQ(m.SequencialGuia, 2);
  }
}

// Layout 1.00: every line of the result is a record kept whole (the guide's TXT) or read
// into the header and the rejections; the positions count characters, so an accented name
// shifts nothing.
void ConferirVersao1(const std::string& lido, const TTResultLote_GNRE& r) {
  rtl::TStringList linhas;
  linhas.SetText(teste::FolhasXml(lido).at("TResultLote_GNRE/resultado[1]"));
  int guia = 0, rejeicao = 0;
  for (int i = 0; i < linhas.Count(); ++i) {
    const std::string linha = rtl::TrimLeft(linhas[i]);
    if (linha.empty()) continue;
    if (linha[0] == '0') {
      EXPECT_EQ(r.resInfoCabec.IdentificadorSolicitante, rtl::Trim(linha.substr(2, 14)));
      EXPECT_EQ(r.resInfoCabec.NumeroProtocoloLote, rtl::Trim(linha.substr(16, 10)));
    } else if (linha[0] == '1') {
      EXPECT_EQ(r.resGuia.Items(static_cast<std::size_t>(guia++)).TXT, linha);
    } else if (linha[0] == '2') {
      const TRejeicaoGuiaCollectionItem& m = r.resRejeicaoGuia.Items(static_cast<std::size_t>(rejeicao++));
      EXPECT_NE(linha.find(rtl::Trim(m.DescMotivoRejeicao)), std::string::npos) << linha;
      EXPECT_NE(linha.find(rtl::Trim(m.NomeCampo)), std::string::npos) << linha;
    }
  }
  EXPECT_EQ(guia, r.resGuia.Count());
  EXPECT_EQ(rejeicao, r.resRejeicaoGuia.Count());
}

class ResultadoGNRE : public ::testing::TestWithParam<TResultadoGNRE> {};

TEST_P(ResultadoGNRE, CadaFolhaGuardada) {
  QV_REQUIRE_SCHEMAS();
  const TResultadoGNRE& c = GetParam();
  const std::string fixture = rtl::StringReplace(Fixture(c.arquivo), "{RECIBO}", "1234567890",
                                                 rtl::rfReplaceAll);
  const teste::TVeredito dele = teste::ValidarSchema(fixture, c.xsd);
  ASSERT_TRUE(dele.valido) << "the fixture itself: " << dele.mensagens;
  for (const std::string& lido : {fixture, teste::NumaLinha(fixture)}) {
    SCOPED_TRACE(lido == fixture ? "como veio" : "numa linha");
    TTResultLote_GNRE r;
    r.Leitor().SetArquivo(lido);
    ASSERT_TRUE(r.LerXml());
    const std::map<std::string, std::string> folhas = teste::FolhasXml(lido);
    EXPECT_EQ(dfe::TpAmbToStr(r.ambiente), folhas.at("TResultLote_GNRE/ambiente[1]"));
    EXPECT_EQ(r.numeroRecibo, folhas.at("TResultLote_GNRE/numeroRecibo[1]"));
    EXPECT_EQ(rtl::IntToStr(r.codigo), folhas.at("TResultLote_GNRE/situacaoProcess[1]/codigo[1]"));
    EXPECT_EQ(r.descricao, folhas.at("TResultLote_GNRE/situacaoProcess[1]/descricao[1]"));
    ASSERT_EQ(r.resGuia.Count(), c.guias);
    ASSERT_EQ(r.resRejeicaoGuia.Count(), c.rejeicoes);
    if (r.resGuia.Items(0).Versao == ve200)
      ConferirVersao2(lido, r);
    else
      ConferirVersao1(lido, r);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ResultadoGNRE, ::testing::ValuesIn(kResultados),
                         [](const auto& i) {
                           std::string nome = i.param.arquivo;
                           return nome.substr(0, nome.find('.'));
                         });

TEST(ResultadoGNREVersao1, CamposDaLinhaComAcentos) {
  TTResultLote_GNRE r;
  r.Leitor().SetArquivo(Fixture("resultado_402_v100.xml"));
  ASSERT_TRUE(r.LerXml());
  const TGuiaCollectionItem& g = r.resGuia.Items(0);
  EXPECT_EQ(g.RazaoSocialEmitente, "INDÚSTRIA E COMÉRCIO TESTE LTDA");
  EXPECT_EQ(g.EnderecoEmitente, "RUA DAS FLORES 100");
  EXPECT_EQ(g.ValorPrincipal, rtl::Currency(100));
  EXPECT_EQ(g.Juros, rtl::Currency(2));
  EXPECT_EQ(g.RepresentacaoNumerica, "858000000015020000123452678901234567890123456789");
  EXPECT_EQ(g.NumeroControle, "2024000000000001");
  // The last line's trailing blanks go with the element's.
  EXPECT_EQ(r.resRejeicaoGuia.Items(0).DescMotivoRejeicao, "Receita não permitida para a UF");
  // The returned-guide list reads the same indented lines.
  TRUViGNRE gnre;
  rtl::TStringList linhas;
  linhas.SetText(teste::FolhasXml(Fixture("resultado_402_v100.xml")).at("TResultLote_GNRE/resultado[1]"));
  EXPECT_TRUE(gnre.GuiasRetorno().LerRetornoTXT(linhas));
  ASSERT_EQ(gnre.GuiasRetorno().Count(), 2);
  EXPECT_EQ(gnre.GuiasRetorno().Items(1).GNRE.DocEmitente, "52998224725");
}

// Lines that yield neither a guide nor a rejection are not a result: false, never a success
// with nothing in it. A result without lines (in processing) is read.
TEST(ResultadoGNREVersao1, LinhasSemGuiaNemRejeicaoNaoSaoSucesso) {
  const auto ler = [](const std::string& resultado) {
    TTResultLote_GNRE r;
    r.Leitor().SetArquivo("<TResultLote_GNRE><situacaoProcess><codigo>402</codigo></situacaoProcess>"
                          "<resultado>" + resultado + "</resultado></TResultLote_GNRE>");
    return r.LerXml();
  };
  EXPECT_FALSE(ler("0112345678000195" "0000000123" "2"));
  EXPECT_FALSE(ler("\n   3 linha de outro tipo\n   "));
  EXPECT_TRUE(ler("  \n  "));
  EXPECT_TRUE(ler(""));
}

// ---- Hostile input -----------------------------------------------------------------------

const std::string& Grande() {
  static const std::string texto = [] {
    std::string s = "<TResultLote_GNRE><resultado>";
    s.append(60u * 1024 * 1024, 'x');
    return s + "</resultado></TResultLote_GNRE>";
  }();
  return texto;
}

struct THostil {
  const char* nome;
  std::function<std::string()> texto;
};

const THostil kHostis[] = {
    {"doctype", [] {
       return std::string("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                          "<TResultLote_GNRE><resultado>&b;</resultado></TResultLote_GNRE>");
     }},
    {"60MB", [] { return Grande(); }},
    {"truncado", [] { return Fixture("resultado_402_v200.xml").substr(0, 900); }},
    {"profundo", [] {
       std::string s = "<TResultLote_GNRE><guia versao=\"2.00\">";
       for (int i = 0; i < 100000; ++i) s += "<a>";
       return s;
     }},
    {"utf8_invalido", [] {
       return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TResultLote_GNRE>"
                          "<resultado>\xC3\x28\xFF</resultado></TResultLote_GNRE>");
     }},
};

// Each reader of outside GNRE text refuses each hostile input with the core's XML error (how
// fast is bench/entrada_hostil_bench.cpp's).
TEST(GNREHostil, LeitoresRecusam) {
  TRUViGNRE gnre;
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> leitores = {
      {"resultado do lote", [](const std::string& t) {
         TTResultLote_GNRE r;
         r.Leitor().SetArquivo(t);
         r.LerXml();
       }},
      {"guias retornadas", [&](const std::string& t) {
         gnre.GuiasRetorno().LoadFromString(
             rtl::StringReplace(t, "<TResultLote_GNRE>", "<TResultLote_GNRE><guia versao=\"2.00\">",
                                rtl::rfReplaceAll));
       }},
  };
  for (const THostil& h : kHostis) {
    const std::string texto = h.texto();
    for (const auto& [leitor, ler] : leitores) {
      SCOPED_TRACE(std::string(h.nome) + " / " + leitor);
      EXPECT_THROW(ler(texto), dfe::ERUViXmlException);
    }
  }
  // The guide list takes pieces of batches, not whole documents: the size alone.
  EXPECT_THROW(gnre.Guias().LoadFromString(Grande() + "</guias>"), dfe::ERUViXmlException);
  EXPECT_EQ(gnre.Guias().Count(), 0);
}

}  // namespace
}  // namespace gnre
