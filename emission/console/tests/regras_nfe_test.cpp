// The item rules of the NF-e builders (destination share, interstate rate, the south and
// south-east states), the letter a protocol query writes, and the console's readings of
// its TLS type and waits.
#include <gtest/gtest.h>

#include <string>

#include "emission/console/configuracao_console.h"
#include "emission/console/console_internal.h"
#include "emission/console/gera_nfe.h"

namespace {

TEST(AliquotaInterestadual, PorOrigemEUF) {
  struct Caso {
    int origem;
    const char *emitente, *destinatario;
    double aliquota;
  };
  const Caso kCasos[] = {
      {0, "SP", "BA", 7},  {0, "SP", "RJ", 12}, {0, "BA", "SP", 12}, {0, "PR", "ES", 7},
      {1, "SP", "BA", 4},  {8, "SP", "RJ", 4},  {2, "BA", "PE", 4},  {3, "sp ", "AM", 4},
      {5, " sp", "am", 7}, {6, "MG", "RS", 12},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.origem) + " " + c.emitente + ">" + c.destinatario);
    EXPECT_EQ(emission::AliquotaInterestadual(c.origem, c.emitente, c.destinatario), c.aliquota);
  }
  EXPECT_FALSE(emission::UFSulSudeste("ES"));
}

TEST(TemDIFAL, SoNaVendaInterestadualANaoContribuinte) {
  struct Caso {
    const char* nome;
    nfe::TpcnDestinoOperacao destino;
    dfe::TindIEDest ie;
    int tipoEmpresa;
    const char *cst, *csosn, *cfop;
    nfe::TpcnFinalidadeNFe finalidade;
    bool esperado;
  };
  const Caso kCasos[] = {
      {"venda a consumidor de outra UF", nfe::doInterestadual, dfe::inNaoContribuinte, 3, "00", "",
       "6108", nfe::fnNormal, true},
      {"interna", nfe::doInterna, dfe::inNaoContribuinte, 3, "00", "", "5102", nfe::fnNormal, false},
      {"contribuinte", nfe::doInterestadual, dfe::inContribuinte, 3, "00", "", "6102",
       nfe::fnNormal, false},
      {"Simples Nacional", nfe::doInterestadual, dfe::inNaoContribuinte, 0, "", "102", "6108",
       nfe::fnNormal, false},
      {"CFOP 6922", nfe::doInterestadual, dfe::inNaoContribuinte, 3, "00", "", "6.922",
       nfe::fnNormal, false},
      {"CST 41", nfe::doInterestadual, dfe::inNaoContribuinte, 2, "041", "", "6108",
       nfe::fnNormal, false},
      {"CSOSN 400 de empresa acima do limite", nfe::doInterestadual, dfe::inNaoContribuinte, 4, "",
       "0400", "6108", nfe::fnNormal, false},
      {"devolução", nfe::doInterestadual, dfe::inNaoContribuinte, 3, "00", "", "6108",
       nfe::fnDevolucao, false},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(emission::TemDIFAL(nfe::moNFe, c.destino, nfe::cfConsumidorFinal, c.ie,
                                 c.tipoEmpresa, false, c.cst, c.csosn, c.finalidade, dfe::tnSaida,
                                 c.cfop),
              c.esperado);
  }
  EXPECT_FALSE(emission::TemDIFAL(nfe::moNFe, nfe::doInterestadual, nfe::cfNao,
                                  dfe::inNaoContribuinte, 3, false, "00", "", nfe::fnNormal,
                                  dfe::tnSaida, "6108"));
  EXPECT_FALSE(emission::TemDIFAL(nfe::moNFCe, nfe::doInterestadual, nfe::cfConsumidorFinal,
                                  dfe::inNaoContribuinte, 3, false, "00", "", nfe::fnNormal,
                                  dfe::tnSaida, "6108"));
}

TEST(LetraConsulta, PorCodigoETipoDeConsulta) {
  struct Caso {
    int cStat;
    const char *porXML, *porChave;
  };
  const Caso kCasos[] = {
      {100, "F", "F"}, {101, "C", "C"}, {135, "C", "C"}, {151, "C", "C"}, {218, "C", "C"},
      {102, "I", "I"}, {110, "D", "D"}, {205, "D", "D"}, {301, "D", "D"}, {302, "D", "D"},
      {303, "D", "D"}, {539, "A", "R"}, {526, "R", "NOTAANTIGA"}, {217, "R", "R"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.cStat);
    EXPECT_EQ(emission::console::LetraConsulta(c.cStat, true, "R"), c.porXML);
    EXPECT_EQ(emission::console::LetraConsulta(c.cStat, false, "R"), c.porChave);
  }
}

TEST(ConfiguracaoConsole, TipoSSLEEsperas) {
  EXPECT_EQ(emission::TipoSSLConsole(2), 4);
  EXPECT_EQ(emission::TipoSSLConsole(5), 5);
  struct Caso {
    const char* texto;
    bool ok;
    int ms;
  };
  const Caso kCasos[] = {{"5", true, 5000}, {"1500", true, 1500}, {"999", true, 999000},
                         {" 0 ", true, 0},  {"1000", true, 1000}, {"abc", false, 0},
                         {"", false, 0},    {"-3", false, 0}};
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.texto);
    int ms = 0;
    EXPECT_EQ(emission::EsperaMilissegundos(c.texto, ms), c.ok);
    if (c.ok) {
      EXPECT_EQ(ms, c.ms);
    }
  }
}

}  // namespace
