// What the GNRE tests share: a guide with every group filled, its leaves as texts for
// comparison, the official schemas' verdict (xmllint) and the message of a failure.
// Header-only: each test program compiles only its own _test.cpp.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/core/xml_document.h"
#include "fiscal/gnre/lote_texto.h"
#include "fiscal/gnre/model/gnre.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "tests/support/folhas_xml.h"
#include "tests/support/test_support.h"

namespace gnre::teste {

// The company of the test PKI's client certificate.
inline constexpr const char* kCNPJCertificado = "12345678000195";

struct TVeredito {
  bool valido = false;
  std::string mensagens;
};

inline TVeredito Executar(const std::string& comando) {
  TVeredito r;
  FILE* saida = popen((comando + " 2>&1").c_str(), "r");
  if (!saida) return r;
  char bloco[4096];
  size_t lidos = 0;
  while ((lidos = fread(bloco, 1, sizeof bloco, saida)) > 0) r.mensagens.append(bloco, lidos);
  const int status = pclose(saida);
  r.valido = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// Runs of blanks and line breaks as one blank, so that a text wrapped on the page reads as
// one line.
inline std::string Junto(const std::string& texto) {
  std::string out;
  for (char c : texto) {
    const bool branco = c == ' ' || c == '\n' || c == '\r' || c == '\f';
    if (branco && !out.empty() && out.back() == ' ') continue;
    out += branco ? ' ' : c;
  }
  return out;
}

inline std::string PastaSchemasGNRE() { return qvtest::SchemasDir() + "/gnre/2.00"; }

// xmllint's verdict on the text against gnre/2.00/<xsd>. Call after QV_REQUIRE_SCHEMAS().
inline TVeredito ValidarSchema(const std::string& xml, const std::string& xsd) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("mensagem.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmllint --noout --nonet --schema '" + PastaSchemasGNRE() + "/" + xsd + "' '" +
                  arquivo + "'");
}

// A guide alone, as the one guide of a batch of its layout.
inline TVeredito ValidarGuia(const std::string& guia, TVersaoGNRE versao) {
  return ValidarSchema(MontarLoteGNRE(SemDeclaracaoXml(guia), versao),
                       versao == ve200 ? "lote_gnre_v2.00.xsd" : "lote_gnre_v1.00.xsd");
}

// Every group of the guide filled: issuer by CNPJ, recipient by CPF, origin document,
// reference, the ten amounts, two extra fields, dates and identifiers.
inline TGNRE GuiaCompleta() {
  TGNRE g;
  g.c01_UfFavorecida = "MT";
  g.c02_receita = 100102;
  g.c25_detalhamentoReceita = 123456;
  g.c26_produto = "41";
  g.c27_tipoIdentificacaoEmitente = 1;
  g.c03_idContribuinteEmitente = kCNPJCertificado;
  g.c28_tipoDocOrigem = 10;
  g.c04_docOrigem = "123456";
  g.c06_valorPrincipal = rtl::Currency(100);
  g.c10_valorTotal = rtl::Currency(150.5);
  g.c14_dataVencimento = rtl::EncodeDate(2024, 5, 20);
  g.c15_convenio = "Protocolo ICMS 41/08";
  g.c16_razaoSocialEmitente = "EMPRESA TESTE LTDA";
  g.c17_inscricaoEstadualEmitente = "123456789";
  g.c18_enderecoEmitente = "RUA DAS FLORES 100";
  g.c19_municipioEmitente = "08707";
  g.c20_ufEnderecoEmitente = "SP";
  g.c21_cepEmitente = "01001000";
  g.c22_telefoneEmitente = "1133334444";
  g.c34_tipoIdentificacaoDestinatario = 2;
  g.c35_idContribuinteDestinatario = "11144477735";
  g.c36_inscricaoEstadualDestinatario = "1234567";
  g.c37_razaoSocialDestinatario = "CLIENTE FINAL";
  g.c38_municipioDestinatario = "03403";
  g.c33_dataPagamento = rtl::EncodeDate(2024, 5, 15);
  g.referencia.periodo = 0;
  g.referencia.mes = "05";
  g.referencia.ano = 2024;
  g.referencia.parcela = 1;
  TCampoExtra& c1 = g.camposExtras.New();
  c1.codigo = 107;
  c1.tipo = "T";
  c1.valor = "51240512345678000195550010000001231000001230";
  TCampoExtra& c2 = g.camposExtras.New();
  c2.codigo = 17;
  c2.tipo = "N";
  c2.valor = "42";
  g.c42_identificadorGuia = "000001";
  g.ValorFECP = rtl::Currency(2);
  g.TotalFECP = rtl::Currency(3);
  g.MultaICMS = rtl::Currency(4);
  g.MultaFECP = rtl::Currency(5);
  g.JurosICMS = rtl::Currency(6);
  g.JurosFECP = rtl::Currency(7);
  g.AtualMonetICMS = rtl::Currency(8);
  g.AtualMonetFECP = rtl::Currency(9);
  return g;
}

// Every leaf of the model as "name=value", in declaration order.
inline std::vector<std::string> Folhas(const TGNRE& g) {
  std::vector<std::string> f;
  const auto t = [&](const char* n, const std::string& v) { f.push_back(std::string(n) + "=" + v); };
  const auto i = [&](const char* n, int64_t v) { t(n, rtl::IntToStr(v)); };
  const auto m = [&](const char* n, rtl::Currency v) { t(n, rtl::IntToStr(v.Raw())); };
  t("c01", g.c01_UfFavorecida);
  i("c02", g.c02_receita);
  i("c25", g.c25_detalhamentoReceita);
  t("c26", g.c26_produto);
  i("c27", g.c27_tipoIdentificacaoEmitente);
  t("c03", g.c03_idContribuinteEmitente);
  i("c28", g.c28_tipoDocOrigem);
  t("c04", g.c04_docOrigem);
  m("c06", g.c06_valorPrincipal);
  m("c10", g.c10_valorTotal);
  i("c14", static_cast<int64_t>(g.c14_dataVencimento));
  t("c15", g.c15_convenio);
  t("c16", g.c16_razaoSocialEmitente);
  t("c17", g.c17_inscricaoEstadualEmitente);
  t("c18", g.c18_enderecoEmitente);
  t("c19", g.c19_municipioEmitente);
  t("c20", g.c20_ufEnderecoEmitente);
  t("c21", g.c21_cepEmitente);
  t("c22", g.c22_telefoneEmitente);
  i("c34", g.c34_tipoIdentificacaoDestinatario);
  t("c35", g.c35_idContribuinteDestinatario);
  t("c36", g.c36_inscricaoEstadualDestinatario);
  t("c37", g.c37_razaoSocialDestinatario);
  t("c38", g.c38_municipioDestinatario);
  i("c33", static_cast<int64_t>(g.c33_dataPagamento));
  i("periodo", g.referencia.periodo);
  t("mes", g.referencia.mes);
  i("ano", g.referencia.ano);
  i("parcela", g.referencia.parcela);
  for (const TCampoExtra& c : g.camposExtras) t("campoExtra", rtl::IntToStr(c.codigo) + "|" + c.tipo + "|" + c.valor);
  t("c42", g.c42_identificadorGuia);
  i("tipoGNRE", g.tipoGNRE);
  m("ValorFECP", g.ValorFECP);
  m("TotalFECP", g.TotalFECP);
  m("MultaICMS", g.MultaICMS);
  m("MultaFECP", g.MultaFECP);
  m("JurosICMS", g.JurosICMS);
  m("JurosFECP", g.JurosFECP);
  m("AtualMonetICMS", g.AtualMonetICMS);
  m("AtualMonetFECP", g.AtualMonetFECP);
  return f;
}

// The leaves of a document by their paths (tests/support/folhas_xml.h), values only.
inline std::map<std::string, std::string> FolhasXml(const std::string& xml) {
  std::map<std::string, std::string> folhas;
  for (const auto& [caminho, folha] : qvtest::folhas::FolhasDe(xml)) folhas[caminho] = folha.valor;
  return folhas;
}

// The losses between a GNRE document read and the one written back, one line each; "" when
// none. Batches, guides and results are judged by the schemas of gnre/2.00.
inline std::string Perdas(const std::string& lido, const std::string& escrito) {
  static const qvtest::TEsquemaXsd esquema(
      PastaSchemasGNRE(), {"lote_gnre_v2.00.xsd", "lote_gnre_v1.00.xsd", "dados_gnre_v2.00.xsd",
                           "dados_gnre_v1.00.xsd", "tiposBasicoGNRE_v2.00.xsd",
                           "tiposBasicoGNRE_v1.00.xsd"});
  std::string perdas;
  for (const std::string& p : qvtest::PerdasDeFolhas(lido, escrito, esquema)) perdas += p + "\n";
  return perdas;
}

// The text with the blanks between tags taken out: a pretty-printed document on one line.
inline std::string NumaLinha(const std::string& xml) {
  std::string out;
  out.reserve(xml.size());
  for (std::size_t i = 0; i < xml.size(); ++i) {
    out += xml[i];
    if (xml[i] != '>') continue;
    std::size_t j = i + 1;
    while (j < xml.size() && (xml[j] == ' ' || xml[j] == '\n' || xml[j] == '\r' || xml[j] == '\t')) ++j;
    if (j < xml.size() && xml[j] == '<') i = j - 1;
  }
  return out;
}

// The message of the failure `chamada` raises; "(nenhum erro)" when it raises none.
template <class F>
std::string Erro(F&& chamada) {
  try {
    chamada();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

}  // namespace gnre::teste
