// The template engine: references to datasets and variables, conditions, detail and
// sub-detail bands walking their datasets, objects found by name, margins per page, appended
// preparations, and the refusals of a template that is not one.
#include "platform/report/template.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/db/mem_table.h"
#include "platform/report/report_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace {

using db::TFieldType;

std::string Textos(report::TPreparedPages& p, int pagina) {
  std::string t;
  for (const std::string& s : p.PageTexts(pagina)) t += s + "\n";
  return t;
}

struct TDados {
  db::TMemTable cliente, itens;
  TDados() {
    cliente.AddFieldDef("Nome", TFieldType::ftString, 10);
    cliente.AddFieldDef("Valor", TFieldType::ftFloat);
    cliente.AddFieldDef("Data", TFieldType::ftDateTime);
    cliente.AddFieldDef("Logo", TFieldType::ftBlob);
    cliente.CreateDataSet();
    cliente.Append();
    cliente.FieldByName("Nome").SetAsString("José Ação");
    cliente.FieldByName("Valor").SetAsFloat(1234.5);
    cliente.FieldByName("Data").SetAsDateTime(rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0));
    cliente.Post();
    itens.AddFieldDef("Desc", TFieldType::ftString, 40);
    itens.AddFieldDef("Qtd", TFieldType::ftInteger);
    itens.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
      itens.Append();
      itens.FieldByName("Desc").SetAsString("Item " + std::to_string(i));
      itens.FieldByName("Qtd").SetAsInteger(i * 10);
      itens.Post();
    }
  }
  void Registrar(report::TTemplateReport& t) {
    t.ClearDataSets();
    t.AddDataSet("Cliente", cliente);
    t.AddDataSet("Itens", itens);
  }
};

constexpr const char* kModelo = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relatorio>
  <Variavel Nome="Possui" Valor="'N'"/>
  <Pagina Nome="Page1" Papel="A4" MargemEsquerda="10">
    <Banda Nome="Cabecalho" Tipo="Titulo" Altura="20">
      <Texto Nome="Nome" X="0" Y="0" L="80" A="5">Cliente: [Cliente."Nome"]</Texto>
      <Texto X="0" Y="5" L="80" A="5" Mascara=",0.00">Valor: R$ [Cliente.Valor]</Texto>
      <Texto X="0" Y="10" L="80" A="5" FormatoData="dd/mm/yyyy">Data: [Cliente."Data"] Possui: [Possui] Calc: [Calculado]</Texto>
      <Texto X="0" Y="15" L="80" A="5" VisivelSe="[Possui]">SÓ COM NOTA</Texto>
      <Texto X="90" Y="15" L="80" A="5" OcultoSe="[Possui]">SEM NOTA</Texto>
      <Imagem Nome="ImgLogo" X="100" Y="0" L="10" A="10" Campo="Cliente.Logo"/>
      <SubDetalhe Dados="Itens" Colunas="3">
        <Banda Nome="CabItens" Tipo="Cabecalho" Altura="5"><Texto X="0" Y="0" L="50" A="5">ITENS</Texto></Banda>
        <Banda Nome="LinhaItem" Tipo="Detalhe" Altura="5"><Texto X="0" Y="0" L="50" A="5">[Itens."Desc"]/[Itens."Qtd"]</Texto></Banda>
      </SubDetalhe>
    </Banda>
    <Banda Nome="Detalhe" Tipo="Detalhe" Dados="Itens" Altura="5">
      <Texto Nome="Linha" X="0" Y="0" L="80" A="5">Linha [Itens."Desc"]</Texto>
    </Banda>
    <Banda Nome="Rodape" Tipo="Rodape" Altura="5">
      <Texto X="0" Y="0" L="80" A="5">Folha [Pagina#] de [TotalPaginas#]</Texto>
    </Banda>
  </Pagina>
</Relatorio>)";

TEST(Modelo, ReferenciasVariaveisECondicoes) {
  TDados d;
  report::TTemplateReport t;
  t.LoadFromText(kModelo);
  EXPECT_TRUE(t.FileName.empty());
  d.Registrar(t);
  t.OnGetValue = [](const std::string& nome, std::string& valor, bool& tratado) {
    if (nome == "Calculado") {
      valor = "42";
      tratado = true;
    }
  };
  ASSERT_TRUE(t.PrepareReport());
  std::string texto = Textos(t.PreparedPages(), 0);
  EXPECT_NE(texto.find("Cliente: José Ação\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Valor: R$ 1.234,50\n"), std::string::npos);
  EXPECT_NE(texto.find("Data: 10/05/2024 Possui: N Calc: 42\n"), std::string::npos);
  EXPECT_EQ(texto.find("SÓ COM NOTA"), std::string::npos);
  EXPECT_NE(texto.find("SEM NOTA"), std::string::npos);
  EXPECT_NE(texto.find("ITENS\nItem 1/10\nItem 2/20\nItem 3/30\n"), std::string::npos);
  EXPECT_NE(texto.find("Linha Item 1\nLinha Item 2\nLinha Item 3\n"), std::string::npos);
  EXPECT_NE(texto.find("Folha 1 de 1"), std::string::npos);

  t.SetVariable("Possui", "'S'");
  ASSERT_TRUE(t.PrepareReport());
  texto = Textos(t.PreparedPages(), 0);
  EXPECT_NE(texto.find("Possui: S"), std::string::npos);
  EXPECT_NE(texto.find("SÓ COM NOTA"), std::string::npos);
  EXPECT_EQ(texto.find("SEM NOTA"), std::string::npos);

  // Loading again brings back the template's own default.
  t.LoadFromText(kModelo);
  d.Registrar(t);
  t.PrepareReport();
  EXPECT_NE(Textos(t.PreparedPages(), 0).find("Possui: N"), std::string::npos);
}

TEST(Modelo, ObjetosPorNomeEventoEMargensPorPagina) {
  TDados d;
  report::TTemplateReport t;
  t.LoadFromText(kModelo);
  d.Registrar(t);
  t.OnGetValue = [](const std::string&, std::string& v, bool& tratado) {
    v.clear();
    tratado = true;
  };
  ASSERT_NE(t.FindObject("Page1"), nullptr);
  ASSERT_NE(t.FindObject("LinhaItem"), nullptr);
  EXPECT_EQ(t.FindObject("Inexistente"), nullptr);
  int antes = 0;
  t.OnBeforePrint = [&](report::TReportObject& o) {
    if (o.Name() == "Page1") t.FindObject("Cabecalho")->Visible = false;
    if (o.Name() == "Linha") ++antes;
    if (auto* img = dynamic_cast<report::TImage*>(&o)) img->Picture.LoadQRCode("abc");
  };
  t.PageSetup(0).MarginLeft = 25;
  ASSERT_TRUE(t.PrepareReport());
  EXPECT_EQ(antes, 3);
  const std::string texto = Textos(t.PreparedPages(), 0);
  EXPECT_EQ(texto.find("Cliente:"), std::string::npos);
  for (const auto& op : t.PreparedPages().Pages()[0]->Ops)
    if (op.Text.rfind("Linha", 0) == 0) {
      EXPECT_NEAR(op.X, 25 * report::kPixelsPerMm, 0.01);
    }
}

TEST(Modelo, PreparacoesAcrescentadasNumeradasAParte) {
  TDados d;
  report::TTemplateReport t;
  t.LoadFromText(kModelo);
  d.Registrar(t);
  t.OnGetValue = [](const std::string&, std::string& v, bool& tratado) {
    v = "x";
    tratado = true;
  };
  ASSERT_TRUE(t.PrepareReport(true));
  ASSERT_TRUE(t.PrepareReport(false));
  ASSERT_EQ(t.PreparedPages().PageCount(), 2);
  EXPECT_NE(Textos(t.PreparedPages(), 1).find("Folha 1 de 1"), std::string::npos);
  ASSERT_TRUE(t.PrepareReport(true));
  EXPECT_EQ(t.PreparedPages().PageCount(), 1);
}

TEST(Modelo, ConjuntoFechadoLeVazio) {
  db::TMemTable fechado;
  report::TTemplateReport t;
  t.LoadFromText(R"(<Relatorio><Pagina><Banda Tipo="Titulo" Altura="5">
      <Texto X="0" Y="0" L="50" A="5">Just: [Eventos."xJust"]</Texto></Banda>
      <Banda Tipo="Detalhe" Dados="Eventos" Altura="5"><Texto X="0" Y="0" L="50" A="5">nunca</Texto></Banda>
    </Pagina></Relatorio>)");
  t.AddDataSet("Eventos", fechado);
  ASSERT_TRUE(t.PrepareReport());
  const std::string texto = Textos(t.PreparedPages(), 0);
  EXPECT_EQ(texto, "Just: \n");
}

TEST(Modelo, RecusasComMotivo) {
  TDados d;
  struct Caso {
    const char* nome;
    std::string modelo;
    const char* erro;  // the start of the message
  };
  const Caso casos[] = {
      {"XML ilegível", "<Relatorio><Pagina>", "Modelo de relatório inválido: "},
      {"DOCTYPE", "<!DOCTYPE Relatorio [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Relatorio><Pagina/></Relatorio>",
       "Modelo de relatório inválido: DOCTYPE não é aceito"},
      {"outra raiz", "<Report/>", "Modelo de relatório inválido: a raiz deve ser <Relatorio>"},
      {"sem página", "<Relatorio/>", "Modelo de relatório inválido: nenhuma <Pagina>"},
      {"banda desconhecida", "<Relatorio><Pagina><Banda Tipo=\"Grupo\"/></Pagina></Relatorio>",
       "Modelo de relatório inválido: banda do tipo \"Grupo\""},
      {"número", "<Relatorio><Pagina MargemEsquerda=\"dez\"/></Relatorio>",
       "Modelo de relatório inválido: atributo MargemEsquerda não numérico: \"dez\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    report::TTemplateReport t;
    try {
      t.LoadFromText(c.modelo);
      FAIL() << "aceitou";
    } catch (const report::EReport& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.erro, 0), 0u) << e.what();
    }
    EXPECT_FALSE(t.Loaded());
    EXPECT_FALSE(t.PrepareReport());
  }

  // References fail when printed.
  const struct {
    const char* texto;
    const char* erro;
  } referencias[] = {{"[Cliente.\"Nada\"]", "Campo desconhecido no modelo: Cliente.Nada"},
                     {"[Outro.\"Nome\"]", "Conjunto de dados desconhecido no modelo: Outro"},
                     {"[Ninguem]", "Variável desconhecida no modelo: Ninguem"}};
  for (const auto& r : referencias) {
    SCOPED_TRACE(r.texto);
    report::TTemplateReport t;
    t.LoadFromText(std::string("<Relatorio><Pagina><Banda Tipo=\"Titulo\" Altura=\"5\"><Texto L=\"9\" A=\"5\">") +
                   r.texto + "</Texto></Banda></Pagina></Relatorio>");
    d.Registrar(t);
    try {
      t.PrepareReport();
      FAIL() << "aceitou";
    } catch (const report::EReport& e) {
      EXPECT_STREQ(e.what(), r.erro);
    }
  }

  report::TTemplateReport t;
  EXPECT_THROW(t.LoadFromFile("/nao/existe/modelo.fr3"), rtl::EFOpenError);
}

}  // namespace
