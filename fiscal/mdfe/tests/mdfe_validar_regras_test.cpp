// The rejection rules checked before sending: each rule fires on its own condition, two
// rules give the header and both messages in rule order, and a sound manifest passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/mdfe/mdfe_validar_regras.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"

namespace mdfe {
namespace {

// A road manifest of SP in homologation, its key of 2025 set by the writer.
TMDFe Bom() {
  TMDFe m;
  exemplos::PreencherRodo(m);
  TMDFeXmlWriter w(m);
  w.GerarXml();
  return m;
}

struct TResultado {
  bool ok;
  std::string erros;
};

TResultado Validar(const TMDFe& m, TVersaoMDFe versao = ve300) {
  TMDFeValidarRegras r(m);
  r.VersaoDF = versao;
  r.Ambiente = dfe::taHomologacao;
  r.CodigoUF = 35;
  r.UF = "SP";
  const bool ok = r.Validar(rtl::Now());
  return {ok, r.Erros()};
}

struct TCasoRegra {
  const char* nome;
  std::function<void(TMDFe&)> estragar;
  const char* mensagem;  // "" when no rule fires
};

const TCasoRegra kRegras[] = {
    {"bom", [](TMDFe&) {}, ""},
    {"uf247", [](TMDFe& m) { m.emit.enderEmit.UF = "sp"; },
     "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service"},
    {"ambiente252", [](TMDFe& m) { m.Ide.tpAmb = dfe::taProducao; },
     "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service"},
    {"anoVazio666", [](TMDFe& m) { m.infMDFe.Id.clear(); },
     "666-Rejeição: Ano da chave de acesso é inferior a 2012"},
    {"globalizado540", [](TMDFe& m) {
       m.Ide.tpEmit = teTranspCTeGlobalizado;
       m.Ide.UFFim = "SP";
     }, "540-Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente "
        "Prestador Serviço de Transporte que emitirá CTe Globalizado"},
    {"exterior541", [](TMDFe& m) {
       m.Ide.tpEmit = teTranspCTeGlobalizado;
       m.Ide.UFIni = m.Ide.UFFim = "EX";
       m.infDoc.infMunDescarga.Clear();
     }, "541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior"},
    {"nota638", [](TMDFe& m) { m.infDoc.infMunDescarga[0].infNFe.New(); },
     "638-Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador Serviço "
     "de Transporte"},
    {"cargaPropria639", [](TMDFe& m) {
       m.Ide.tpEmit = teTranspCargaPropria;
       m.Ide.tpTransp = ttNenhum;
     }, "639-Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo de "
        "emitente Transporte de Carga Própria"},
    {"semDescarga", [](TMDFe& m) {
       m.Ide.tpEmit = teTranspCargaPropria;
       m.Ide.tpTransp = ttNenhum;
       m.infDoc.infMunDescarga.Clear();
     }, ""},
    {"municipio226", [](TMDFe& m) { m.emit.enderEmit.cMun = 3304557; },
     "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
    {"transportador458", [](TMDFe& m) {
       m.Ide.tpEmit = teTranspCargaPropria;
       m.Ide.tpTransp = ttTAC;
       m.rodo.veicTracao.prop.CNPJCPF.clear();
       m.infDoc.infMunDescarga.Clear();
     }, "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido"},
    {"codigo897", [](TMDFe& m) { m.Ide.cMDF = 12345678; },
     "897-Rejeição: Código numérico em formato inválido "},
};

class Regra : public ::testing::TestWithParam<TCasoRegra> {};

TEST_P(Regra, DisparaSoNaSuaCondicao) {
  TMDFe m = Bom();
  GetParam().estragar(m);
  const TResultado r = Validar(m);
  const std::string esperado = std::string(GetParam().mensagem);
  EXPECT_EQ(r.ok, esperado.empty());
  EXPECT_EQ(r.erros, esperado.empty() ? "" : "Erro(s) nas Regras de negócios do Manifesto: 123\r\n" +
                                                 esperado + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Regras, Regra, ::testing::ValuesIn(kRegras),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(MDFeValidarRegras, DuasRegrasNaOrdemDaTabelaE458SoEm300) {
  TMDFe m = Bom();
  m.emit.enderEmit.UF = "sp";
  m.Ide.tpAmb = dfe::taProducao;
  EXPECT_EQ(Validar(m).erros,
            "Erro(s) nas Regras de negócios do Manifesto: 123\r\n"
            "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service\r\n"
            "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service\r\n");

  TMDFe t = Bom();
  t.Ide.tpEmit = teTranspCargaPropria;
  t.Ide.tpTransp = ttTAC;
  t.rodo.veicTracao.prop.CNPJCPF = t.emit.CNPJCPF;
  t.infDoc.infMunDescarga.Clear();
  EXPECT_FALSE(Validar(t, ve300).ok);
  EXPECT_TRUE(Validar(t, ve100).ok);
}

}  // namespace
}  // namespace mdfe
