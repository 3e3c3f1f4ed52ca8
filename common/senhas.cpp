#include "common/senhas.h"

#include "common/settings.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

constexpr std::size_t kTamanhoMaximo = 255;
// Columns 1 to 12 hold a label; the value stands in columns 13 to 62.
constexpr int kColunaValor = 13;
constexpr int kTamanhoValor = 50;

constexpr const char* kArquivosCFG[] = {"PELIX CLOUD.CFG", "TRAVENQUIST.CFG", "_TRAVENQUIST.CFG",
                                        "_TRAVENQUIST VPN.CFG"};

std::string Embaralha(const std::string& texto) {
  const unsigned char chave = Settings().ChaveSenhas();
  std::string bytes = rtl::Utf8ToCp1252(texto);
  if (bytes.size() > kTamanhoMaximo) bytes.resize(kTamanhoMaximo);
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ chave);
  return rtl::Cp1252ToUtf8(bytes);
}

// The value of line `numero` (1-based).
std::string Valor(const rtl::TStringList& linhas, int numero) {
  return rtl::Trim(DecodificaSenha(rtl::UTF8Copy(linhas[numero - 1], kColunaValor, kTamanhoValor)));
}

}  // namespace

std::string CodificaSenha(const std::string& texto) { return Embaralha(texto); }
std::string DecodificaSenha(const std::string& texto) { return Embaralha(texto); }

bool ValidaArquivoCFG(const rtl::TStringList& linhas, std::string& usuario, std::string& senha) {
  if (linhas.Count() < 8) return false;
  const std::string fabricante = Settings().CnpjFabricante();
  if (fabricante.empty() || Valor(linhas, 8) != fabricante) return false;
  usuario = Valor(linhas, 5);
  senha = Valor(linhas, 6);
  return true;
}

bool LeArquivoCFG(std::string& usuario, std::string& senha, std::string& host,
                  const std::string& pasta) {
  usuario.clear();
  senha.clear();
  host.clear();
  for (const char* nome : kArquivosCFG) {
    const std::string arquivo = rtl::IncludeTrailingPathDelimiter(pasta) + nome;
    if (!rtl::FileExists(arquivo)) continue;
    // Byte by byte: scrambled values are no UTF-8, and a decoder that guessed would merge
    // bytes into one character and shift the columns.
    rtl::TStringList linhas;
    linhas.SetText(rtl::Cp1252ToUtf8(rtl::ReadFileBytes(arquivo)));
    std::string u, s;
    if (ValidaArquivoCFG(linhas, u, s) && !u.empty() && !s.empty()) {
      usuario = u;
      senha = s;
      host = Valor(linhas, 4);
      return true;
    }
  }
  return false;
}

bool LeArquivoCFG(std::string& usuario, std::string& senha, std::string& host) {
  return LeArquivoCFG(usuario, senha, host, rtl::ProgramPath());
}

}  // namespace common
