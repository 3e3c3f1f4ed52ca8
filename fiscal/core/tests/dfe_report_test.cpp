// The printed-document base: number masks with Brazilian separators, quantities, the PDF
// folder and document name rules, the word wrapping of the receipt engines and the document
// texts of the printouts.
#include "fiscal/core/dfe_report.h"

#include <gtest/gtest.h>

#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"

namespace {

TEST(DFeReport, MascarasSempreBrasileiras) {
  // Another process default must not change the printed numbers.
  rtl::TFormatSettings outro = rtl::TFormatSettings::Brazil();
  outro.DecimalSeparator = '.';
  outro.ThousandSeparator = ',';
  rtl::SetDefaultFormatSettings(outro);
  struct Caso {
    const char* mascara;
    double valor;
    const char* esperado;
  };
  const Caso casos[] = {{",0.00", 1234.5, "1.234,50"}, {",0.00", 0.125, "0,13"},
                        {"0", 2.5, "3"},             {"", 1234.5, "1.234,50"},
                        {",0.00", -0.125, "-0,13"},   {"-,0.00", 5, "-5,00"},
                        {"+,0.00", 5, "+5,00"},       {",0.0000", 1.23456, "1,2346"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mascara);
    EXPECT_EQ(dfe::FormatarNumero(c.mascara, c.valor), c.esperado);
  }
  EXPECT_EQ(dfe::MascaraPadrao(2), ",0.00");
  EXPECT_EQ(dfe::MascaraPadrao(0), "0");

  dfe::TRUViDFeReport r;
  EXPECT_EQ(r.FormatarQuantidade(3, false), "3");
  EXPECT_EQ(r.FormatarQuantidade(3, true), "3,00");
  EXPECT_EQ(r.FormatarQuantidade(1234.5, false), "1.234,50");
  EXPECT_EQ(r.FormatarQuantidade(-1.5, false), "-1,5");
  r.CasasDecimais().SetqCom(0);
  EXPECT_EQ(r.FormatarQuantidade(1234.6, true), "1235");
  r.CasasDecimais().Formato = dfe::tdetMascara;
  r.CasasDecimais().MaskqCom = ",0.000";
  r.CasasDecimais().MaskvUnCom = "0.0000";
  EXPECT_EQ(r.FormatarQuantidade(1.5), "1,500");
  EXPECT_EQ(r.FormatarValorUnitario(1234.5), "1234,5000");
  EXPECT_EQ(r.FormatarAliquota(18), "18,00");
  rtl::SetDefaultFormatSettings(rtl::TFormatSettings::Brazil());
}

TEST(DFeReport, CasasDecimaisLimitadasECopiasNegativasIgnoradas) {
  dfe::TCasasDecimais c;
  c.SetqCom(7);
  EXPECT_EQ(c.qCom(), 4);
  c.SetqCom(-1);
  EXPECT_EQ(c.qCom(), 0);
  c.SetvUnCom(12);
  EXPECT_EQ(c.vUnCom(), 10);
  c.SetAliquota(9);
  EXPECT_EQ(c.Aliquota(), 4);
  dfe::TRUViDFeReport r;
  EXPECT_EQ(r.NumCopias(), 1);
  r.SetNumCopias(-2);
  EXPECT_EQ(r.NumCopias(), 1);
  r.SetNumCopias(0);
  EXPECT_EQ(r.NumCopias(), 0);
  EXPECT_EQ(r.Sistema, dfe::kSistemaPadrao);
}

TEST(DFeReport, PastaENomeDoPdf) {
  struct Caso {
    const char* nome;
    const char* pathPDF;
    const char* nomeDocumento;  // "" keeps the default
    const char* pastaEsperada;
    const char* nomeEsperado;
  };
  const Caso casos[] = {
      {"arquivo no caminho", "/notas/2024/nota.pdf", "", "/notas/2024/", "nota.pdf"},
      {"só a pasta", "/notas", "", "/notas/", ""},
      {"pasta com ponto", "/notas.old", "", "/", "notas.old"},
      {"caminho do Windows", "C:\\Notas\\2024\\nota.pdf", "", "C:/Notas/2024/", "nota.pdf"},
      {"nome com pasta", "", "/saida/danfe", "/saida/", "danfe.pdf"},
      {"extensão em maiúsculas", "", "DANFE.PDF", "", "DANFE.PDF"},
      {"nome vazio mantém", "/x/", "   ", "/x/", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    dfe::TRUViDFeReport r;
    r.SetPathPDF(c.pathPDF);
    r.SetNomeDocumento(c.nomeDocumento);
    const std::string pasta = *c.pastaEsperada ? c.pastaEsperada : rtl::ProgramPath() + "pdf/";
    EXPECT_EQ(r.PathPDF(), pasta);
    EXPECT_EQ(r.NomeDocumento(), c.nomeEsperado);
  }
  dfe::TRUViDFeReport r;
  r.SetPathPDF("/a/");
  r.SetPathPDF("");
  EXPECT_EQ(r.PathPDF(), "/a/");
}

TEST(DFeReport, PalavraEnvolvidaNaTag) {
  dfe::TRUViDFeReport r;
  EXPECT_EQ(r.EnvolverPalavraComTag("LOJA\nLOJA CENTRO LTDA", "LOJA", "<n>"),
            "<n>LOJA</n>\n<n>LOJA</n> CENTRO LTDA");
  EXPECT_EQ(r.EnvolverPalavraComTag("texto", "outra", "<n>"), "texto");
  EXPECT_EQ(r.EnvolverPalavraComTag("loja LOJA", "LOJA", "<e><n>"), "loja <e><n>LOJA</e></n>");
}

TEST(DFeReport, DocumentosImpressos) {
  struct Caso {
    std::string (*f)(const std::string&);
    const char* entrada;
    const char* esperado;
  };
  const Caso casos[] = {
      {dfe::FormatarCNPJ, "11222333000181", "11.222.333/0001-81"},
      {dfe::FormatarCNPJ, "", "00.000.000/0000-00"},
      {dfe::FormatarCNPJ, "12.ABC.345/01DE-35", "12.ABC.345/01DE-35"},
      {dfe::FormatarCPF, "123.456.789-09", "123.456.789-09"},
      {dfe::FormatarCPF, "4567", "000.000.045-67"},
      {dfe::FormatarCNPJouCPF, "12345678909", "123.456.789-09"},
      {dfe::FormatarCNPJouCPF, "11222333000181", "11.222.333/0001-81"},
      {dfe::FormatarCNPJouCPF, "EX123", "EX123"},
      {dfe::FormatarFone, "1133334444", "(11)3333-4444"},
      {dfe::FormatarFone, "(11) 98888-7777", "(11)98888-7777"},
      {dfe::FormatarFone, "08001234567", "0800-123-4567"},
      {dfe::FormatarFone, "33334444", "3333-4444"},
      {dfe::FormatarFone, "5511988887777", "+55(11)98888-7777"},
      {dfe::FormatarFone, "0", ""},
      {dfe::FormatarFone, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(c.f(c.entrada), c.esperado);
  }
  EXPECT_EQ(dfe::FormatarCEP(1310100), "01310-100");
  EXPECT_EQ(dfe::FormatarCEP(0), "");
}

}  // namespace
