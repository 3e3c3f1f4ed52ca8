// The one-byte scramble routine of stored passwords, and the maker's connection files in the
// program's folder. The scramble is an exclusive or of every byte of the text in Windows-1252
// with the byte of Settings().ChaveSenhas(): the form in which the ERP's usuario.senha, the
// mail passwords of ERP.INI and the connection files are kept, which other programs read too.
// Main thread, or any thread once the settings are loaded.
#pragma once

#include <string>

namespace rtl {
class TStringList;
}

namespace common {

// The text in Windows-1252 (a character outside it becomes "?"), cut to 255 bytes, each
// byte combined with the scramble byte, back to UTF-8. Applied twice it gives the text back.
// rtl::EConvertError when the configured byte is invalid.
std::string CodificaSenha(const std::string& texto);
std::string DecodificaSenha(const std::string& texto);

// The test of one connection file. `linhas` are the file's lines with each byte taken as one
// Windows-1252 character (as LeArquivoCFG loads them). True when there are at least 8 lines
// and the value of line 8 is the maker's number (Settings().CnpjFabricante(), never empty);
// then `usuario` and `senha` hold the values of lines 5 and 6. A value is the text from
// column 13, at most 50 characters, unscrambled and trimmed. False leaves both untouched.
bool ValidaArquivoCFG(const rtl::TStringList& linhas, std::string& usuario, std::string& senha);

// Looks in `pasta` for "PELIX CLOUD.CFG", "TRAVENQUIST.CFG", "_TRAVENQUIST.CFG" and
// "_TRAVENQUIST VPN.CFG", in this order; the first present file that ValidaArquivoCFG accepts
// with a user and a password not empty wins: true, with `host` from line 4. Otherwise false
// with all three empty. A file that exists but cannot be read raises rtl::EFOpenError /
// rtl::EInOutError.
bool LeArquivoCFG(std::string& usuario, std::string& senha, std::string& host,
                  const std::string& pasta);
// In the program's folder.
bool LeArquivoCFG(std::string& usuario, std::string& senha, std::string& host);

}  // namespace common
