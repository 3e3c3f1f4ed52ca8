#include "platform/rtl/encoding.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <fmt/format.h>
#include <zlib.h>

#include <array>
#include <memory>
#include <climits>

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

constexpr char kStd[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Value of each byte in the alphabet; -1 outside it.
std::array<signed char, 256> DecodeTable(const char* alphabet) {
  std::array<signed char, 256> t{};
  t.fill(-1);
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
  return t;
}

std::string Encode64(std::string_view bytes, const char* alphabet, bool pad) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const uint32_t v = uint32_t{p[i]} << 16 | uint32_t{p[i + 1]} << 8 | p[i + 2];
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  if (n - i == 1) {
    const uint32_t v = uint32_t{p[i]} << 16;
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    if (pad) out += "==";
  } else if (n - i == 2) {
    const uint32_t v = uint32_t{p[i]} << 16 | uint32_t{p[i + 1]} << 8;
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    if (pad) out += '=';
  }
  return out;
}

std::string Decode64(std::string_view text, const std::array<signed char, 256>& table) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  uint32_t acc = 0;
  int bits = 0;
  size_t chars = 0;    // alphabet characters
  size_t padding = 0;  // '=' seen
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n' || ch == ' ' || ch == '\t') continue;
    if (ch == '=') {
      ++padding;
      continue;
    }
    const int v = table[static_cast<unsigned char>(ch)];
    if (v < 0) throw EConvertError(fmt::format("Caractere inválido em Base64 (byte 0x{:02X}) na posição {}",
                                               static_cast<unsigned char>(ch), i + 1));
    if (padding > 0) throw EConvertError("Base64 inválido: dados após o preenchimento '='");
    ++chars;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  const size_t rest = chars % 4;
  if (rest == 1 || (padding > 0 && (rest == 0 || rest + padding > 4)))
    throw EConvertError("Base64 inválido: tamanho incompleto");
  return out;
}

const EVP_MD* Md(THashAlgorithm a) {
  switch (a) {
    case THashAlgorithm::MD5: return EVP_md5();
    case THashAlgorithm::SHA1: return EVP_sha1();
    case THashAlgorithm::SHA224: return EVP_sha224();
    case THashAlgorithm::SHA256: return EVP_sha256();
    case THashAlgorithm::SHA384: return EVP_sha384();
    case THashAlgorithm::SHA512: return EVP_sha512();
  }
  throw Exception("Algoritmo de hash desconhecido");
}

}  // namespace

std::string EncodeBase64(std::string_view bytes, int lineLength) {
  std::string flat = Encode64(bytes, kStd, true);
  if (lineLength <= 0 || flat.size() <= static_cast<size_t>(lineLength)) return flat;
  const size_t len = static_cast<size_t>(lineLength);
  std::string out;
  out.reserve(flat.size() + flat.size() / len * 2);
  for (size_t i = 0; i < flat.size(); i += len) {
    if (i > 0) out += "\r\n";
    out.append(flat, i, len);
  }
  return out;
}

std::string DecodeBase64(std::string_view text) {
  static const auto table = DecodeTable(kStd);
  return Decode64(text, table);
}

std::string EncodeBase64Url(std::string_view bytes) { return Encode64(bytes, kUrl, false); }

std::string DecodeBase64Url(std::string_view text) {
  static const auto table = DecodeTable(kUrl);
  return Decode64(text, table);
}

std::string BinToHex(std::string_view bytes, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out(bytes.size() * 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = digits[b >> 4];
    out[2 * i + 1] = digits[b & 15];
  }
  return out;
}

std::string HexToBin(std::string_view text) {
  if (text.size() % 2 != 0) throw EConvertError("Texto hexadecimal de tamanho ímpar");
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw EConvertError(fmt::format("Dígito hexadecimal inválido (byte 0x{:02X})", static_cast<unsigned char>(c)));
  };
  std::string out(text.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
  return out;
}

uint32_t Crc32(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

std::string Hash(THashAlgorithm algorithm, std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.empty() ? "" : bytes.data(), bytes.size(), md, &len, Md(algorithm), nullptr) != 1)
    throw Exception("Falha ao calcular o hash");
  return std::string(reinterpret_cast<const char*>(md), len);
}

std::string HashHex(THashAlgorithm algorithm, std::string_view bytes, bool upper) {
  return BinToHex(Hash(algorithm, bytes), upper);
}

std::string HashBase64(THashAlgorithm algorithm, std::string_view bytes) {
  return EncodeBase64(Hash(algorithm, bytes));
}

std::string MD5Hex(std::string_view bytes, bool upper) { return HashHex(THashAlgorithm::MD5, bytes, upper); }
std::string SHA1Hex(std::string_view bytes, bool upper) { return HashHex(THashAlgorithm::SHA1, bytes, upper); }
std::string SHA256Hex(std::string_view bytes, bool upper) {
  return HashHex(THashAlgorithm::SHA256, bytes, upper);
}

std::string Hmac(THashAlgorithm algorithm, std::string_view key, std::string_view data) {
  if (key.size() > static_cast<size_t>(INT_MAX)) throw Exception("Chave de HMAC grande demais");
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // Empty views may carry a null pointer, which HMAC refuses.
  const unsigned char empty = 0;
  const void* k = key.empty() ? static_cast<const void*>(&empty) : key.data();
  const auto* d = data.empty() ? &empty : reinterpret_cast<const unsigned char*>(data.data());
  if (!HMAC(Md(algorithm), k, static_cast<int>(key.size()), d, data.size(), md, &len))
    throw Exception("Falha ao calcular o HMAC");
  return std::string(reinterpret_cast<const char*>(md), len);
}

std::string AesEcbEncrypt(std::string_view key, std::string_view bytes) {
  const EVP_CIPHER* cifra = key.size() == 16   ? EVP_aes_128_ecb()
                            : key.size() == 24 ? EVP_aes_192_ecb()
                            : key.size() == 32 ? EVP_aes_256_ecb()
                                               : nullptr;
  if (cifra == nullptr)
    throw Exception("Chave AES de tamanho inválido: " + std::to_string(key.size()) + " bytes");
  if (bytes.size() % 16 != 0)
    throw Exception("Texto AES fora de blocos de 16 bytes: " + std::to_string(bytes.size()));
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                     &EVP_CIPHER_CTX_free);
  std::string out(bytes.size() + 16, '\0');
  int n = 0, fim = 0;
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), cifra, nullptr,
                         reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &fim) != 1)
    throw Exception("Falha na cifra AES");
  out.resize(static_cast<size_t>(n + fim));
  return out;
}

}  // namespace rtl
