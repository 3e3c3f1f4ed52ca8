#include "platform/brasil/ufs.h"

#include <gtest/gtest.h>

#include <string>

namespace brasil {
namespace {

TEST(UFs, TabelaNosDoisSentidos) {
  // IBGE's numbering and names of the federative units.
  struct Caso {
    int codigo;
    const char* sigla;
    const char* nome;
  };
  const Caso kCasos[] = {
      {11, "RO", "Rondônia"},     {12, "AC", "Acre"},           {13, "AM", "Amazonas"},
      {14, "RR", "Roraima"},      {15, "PA", "Pará"},           {16, "AP", "Amapá"},
      {17, "TO", "Tocantins"},    {21, "MA", "Maranhão"},       {22, "PI", "Piauí"},
      {23, "CE", "Ceará"},        {24, "RN", "Rio Grande do Norte"},
      {25, "PB", "Paraíba"},      {26, "PE", "Pernambuco"},     {27, "AL", "Alagoas"},
      {28, "SE", "Sergipe"},      {29, "BA", "Bahia"},          {31, "MG", "Minas Gerais"},
      {32, "ES", "Espírito Santo"}, {33, "RJ", "Rio de Janeiro"}, {35, "SP", "São Paulo"},
      {41, "PR", "Paraná"},       {42, "SC", "Santa Catarina"}, {43, "RS", "Rio Grande do Sul"},
      {50, "MS", "Mato Grosso do Sul"}, {51, "MT", "Mato Grosso"}, {52, "GO", "Goiás"},
      {53, "DF", "Distrito Federal"},
  };
  ASSERT_EQ(UFs().size(), std::size(kCasos));
  for (std::size_t i = 0; i < std::size(kCasos); ++i) {
    const Caso& c = kCasos[i];
    SCOPED_TRACE(c.sigla);
    EXPECT_EQ(CodigoUF(c.sigla), c.codigo);
    EXPECT_EQ(UFDoCodigo(c.codigo), c.sigla);
    EXPECT_EQ(UFs()[i].Codigo, c.codigo);
    EXPECT_EQ(UFs()[i].Nome, c.nome);
  }
}

TEST(UFs, DesconhecidosDaoZeroOuVazio) {
  for (const char* uf : {"sp", "Sp", "EX", "", "SPX", " SP", "XX"}) {
    SCOPED_TRACE(uf);
    EXPECT_EQ(CodigoUF(uf), 0);
  }
  for (const int codigo : {0, 10, 18, 34, 54, 90, 91, 99, -35}) {
    SCOPED_TRACE(codigo);
    EXPECT_EQ(UFDoCodigo(codigo), "");
  }
}

}  // namespace
}  // namespace brasil
