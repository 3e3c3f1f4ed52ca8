// The IBGE municipality table: the 7-digit code, name and state of every Brazilian
// municipality, built into the program and overridable by a cache file "RUViIBGE.txt" in a
// folder the caller names. A TIBGE reads its table once, on its first lookup; after that it
// only reads it, so one instance may be shared between threads. The built-in table is parsed
// once per process and shared by every instance that has no cache file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/rtl/exceptions.h"

namespace brasil {

// The table cannot be used: the cache file cannot be read or is not a municipality table.
class EIBGEException : public rtl::Exception {
public:
  using Exception::Exception;
};

struct TMunicipio {
  int CodMunicipio = 0;   // IBGE 7-digit code, the first two digits the state's code
  std::string Municipio;  // name as the table writes it (UTF-8, with accents)
  int CodUF = 0;
  std::string UF;         // "SP"
};

class TIBGE {
public:
  static constexpr const char* kArquivoCache = "RUViIBGE.txt";

  // `pasta` holds the cache file; empty means the program's folder. The cache file, when it
  // exists at the first lookup, replaces the built-in table. It is CSV text (UTF-8, or
  // Windows-1252), its first line the column names, of which "codigo_ibge", "nome" and
  // "codigo_uf" are read in any order; fields may be double-quoted.
  explicit TIBGE(const std::string& pasta = "");
  ~TIBGE();
  TIBGE(const TIBGE&) = delete;
  TIBGE& operator=(const TIBGE&) = delete;

  // The cache file's full path, whether or not it exists.
  const std::string& ArquivoCache() const;

  // The municipality of that code; nullopt when the table has none. EIBGEException when the
  // table cannot be loaded (this and every later lookup retry the load).
  std::optional<TMunicipio> BuscarPorCodigo(int codigo) const;
  // The first municipality of that name in that state, comparing names and abbreviations
  // without accents, case or surrounding blanks; nullopt when none. EIBGEException as above.
  std::optional<TMunicipio> BuscarPorNome(const std::string& nome, const std::string& uf) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brasil
