// ISSBarueri's RPS remessa: the municipality's fixed-width text file (layouts "PMB002" and
// "PMB004"), one record 2 per RPS with its record 3 lines (other values) and, with "PMB004"
// in the provider's Params, its reform records 4 and 5; a cancellation is a complete file
// (header 1, the RPS marked "C", trailer 9). Lines end with CR LF, the last one too.
//
// Amounts are the value times 100, rounded, zero-filled to 15. What cannot be written in
// its field is fitted and reported in ListaDeAlertas, never sent as a wider line: a
// negative amount goes as zero, a country code above 999 keeps its last three digits, an
// IBGE code that is not 7 characters is cut or zero-filled to 7.
#pragma once

#include <cstddef>
#include <string>

#include "fiscal/nfse/xml/nfsex_gravar_xml.h"

namespace nfse {

class TNFSeW_ISSBarueri : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

  // Record 1 of a file.
  static std::string Cabecalho(const std::string& inscricao, bool pmb004,
                               const std::string& remessa);
  // Each amount as value × 100 in 15 digits; `alerta` receives a refusal of a negative one.
  static std::string Valor(double valor, std::string* alerta = nullptr);

private:
  std::string Montante(double valor, const char* campo);
  void GerarRegistro2();
  void GerarRegistro3();
  void GerarRegistro4();
  void GerarRegistro5();
};

// The service description of record 2: the marker turned into a blank, lines of at most
// `tamanho` characters, at most 13 lines joined by "|".
std::string FormatarDiscriminacaoISSBarueri(const std::string& texto, std::size_t tamanho);

// A return-file line that carries error codes from position 1971: longer than 1971
// characters and a record type 1, 2, 3, 4, 5 or 9.
bool LinhaTemErrosISSBarueri(const std::string& linha);

}  // namespace nfse
