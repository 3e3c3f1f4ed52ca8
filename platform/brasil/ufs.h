// The 27 federative units with their IBGE codes, abbreviations and names: the one state table
// of the system. Constant data, safe from any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brasil {

struct TUF {
  int Codigo;              // IBGE code, 11..53
  std::string_view Sigla;  // "SP"
  std::string_view Nome;   // "São Paulo" (UTF-8)
};

// The 27 units in the order of their IBGE codes.
std::span<const TUF> UFs();

// The IBGE code of an abbreviation written exactly as in the table (upper case); 0 otherwise.
int CodigoUF(const std::string& uf);
// The abbreviation of an IBGE state code; "" for any other number (90 and 91 included).
std::string UFDoCodigo(int codigo);

}  // namespace brasil
