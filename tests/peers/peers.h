// Where the test PKI lives: the build writes it once into <build>/pki (make_pki.sh). Tests
// read these files and never write there. Also what several peers share.
#pragma once

#include <string>

namespace qvtest {

// The PKI folder, without a trailing separator.
std::string PkiDir();
// PkiDir() + "/" + name, e.g. PkiFile("client.pfx").
std::string PkiFile(const std::string& name);

// The bytes as one gzip member (what the peers send compressed); std::runtime_error when
// zlib fails.
std::string Gzip(const std::string& bytes);

// Password of every PFX of the test PKI.
inline constexpr const char* kPkiPassword = "senha123";

}  // namespace qvtest
