#include "platform/brasil/ufs.h"

#include <iterator>

namespace brasil {

namespace {

constexpr TUF kUFs[] = {
    {11, "RO", "Rondônia"},          {12, "AC", "Acre"},
    {13, "AM", "Amazonas"},          {14, "RR", "Roraima"},
    {15, "PA", "Pará"},              {16, "AP", "Amapá"},
    {17, "TO", "Tocantins"},         {21, "MA", "Maranhão"},
    {22, "PI", "Piauí"},             {23, "CE", "Ceará"},
    {24, "RN", "Rio Grande do Norte"}, {25, "PB", "Paraíba"},
    {26, "PE", "Pernambuco"},        {27, "AL", "Alagoas"},
    {28, "SE", "Sergipe"},           {29, "BA", "Bahia"},
    {31, "MG", "Minas Gerais"},      {32, "ES", "Espírito Santo"},
    {33, "RJ", "Rio de Janeiro"},    {35, "SP", "São Paulo"},
    {41, "PR", "Paraná"},            {42, "SC", "Santa Catarina"},
    {43, "RS", "Rio Grande do Sul"}, {50, "MS", "Mato Grosso do Sul"},
    {51, "MT", "Mato Grosso"},       {52, "GO", "Goiás"},
    {53, "DF", "Distrito Federal"},
};
static_assert(std::size(kUFs) == 27);

}  // namespace

std::span<const TUF> UFs() { return kUFs; }

int CodigoUF(const std::string& uf) {
  for (const TUF& e : kUFs)
    if (e.Sigla == uf) return e.Codigo;
  return 0;
}

std::string UFDoCodigo(int codigo) {
  for (const TUF& e : kUFs)
    if (e.Codigo == codigo) return std::string(e.Sigla);
  return {};
}

}  // namespace brasil
