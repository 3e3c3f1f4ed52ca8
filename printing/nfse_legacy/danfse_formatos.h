// Display texts of the DANFSe of the older NFS-e component that more than one of its forms
// prints. Only for printing/nfse_legacy and printing/nfse.
#pragma once

#include <string>

namespace printing {

// The number read as a whole number (0 when it is not one) with 11 digits, zeros in front.
std::string NumeroNota(const std::string& numero);
// The competence by its length: "yyyymm" and "yyyy-mm-dd" as "mm/yyyy", "dd/mm/yyyy" as
// "mm/yyyy", 7 characters as stored.
std::string Competencia(const std::string& competencia);
// The CEP's digits: fewer than 5 left-filled with zeros to 5, exactly 5 right-filled to 8,
// any other count left-filled to 8 (a longer one keeps its first 8); as 99999-999.
std::string FormatarCEPTexto(const std::string& cep);

// A file name made of a note's fields: letters (any script), digits and "-" only, so that it
// never leaves its folder nor names a device.
std::string NomeArquivoSeguro(const std::string& s);

}  // namespace printing
