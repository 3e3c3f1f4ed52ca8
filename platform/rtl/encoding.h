// Byte encodings and digests: Base64 (standard and URL-safe), hexadecimal, CRC-32, and the
// message digests and HMAC of libcrypto. Bytes are std::string buffers. Every function is
// pure and may be called from any thread. Malformed text raises EConvertError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// Standard alphabet with "=" padding. lineLength 0 writes one line; otherwise lines of
// lineLength characters (76 for MIME) separated by CR LF, with none after the last.
std::string EncodeBase64(std::string_view bytes, int lineLength = 0);
// Skips CR, LF, spaces and tabs; padding may be missing. Any other character outside the
// alphabet, padding before the end, or a lone final character raises EConvertError.
std::string DecodeBase64(std::string_view text);
// The "-" and "_" alphabet, without padding on output; padding is accepted on input.
std::string EncodeBase64Url(std::string_view bytes);
std::string DecodeBase64Url(std::string_view text);

// Two digits per byte.
std::string BinToHex(std::string_view bytes, bool upper = true);
// Digits in either case; an odd length or a non-hex character raises EConvertError.
std::string HexToBin(std::string_view text);

// The CRC-32 of zlib, gzip and ZIP.
uint32_t Crc32(std::string_view bytes);

enum class THashAlgorithm { MD5, SHA1, SHA224, SHA256, SHA384, SHA512 };

// The raw digest bytes (16, 20, 28, 32, 48 or 64).
std::string Hash(THashAlgorithm algorithm, std::string_view bytes);
std::string HashHex(THashAlgorithm algorithm, std::string_view bytes, bool upper = true);
std::string HashBase64(THashAlgorithm algorithm, std::string_view bytes);
std::string MD5Hex(std::string_view bytes, bool upper = true);
std::string SHA1Hex(std::string_view bytes, bool upper = true);
std::string SHA256Hex(std::string_view bytes, bool upper = true);
// The raw HMAC of `data` under `key`.
std::string Hmac(THashAlgorithm algorithm, std::string_view key, std::string_view data);

// AES (FIPS-197) in ECB mode, no padding: `bytes` must be whole 16-byte blocks, `key` 16, 24
// or 32 bytes (AES-128, -192, -256). Other sizes raise Exception; so does a failure of the
// library.
std::string AesEcbEncrypt(std::string_view key, std::string_view bytes);

}  // namespace rtl
