#include "platform/rtl/compression.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <climits>
#include <ctime>

#include <fmt/format.h>

#include "platform/rtl/files.h"

namespace rtl {

namespace {

// The output cap was reached: never worth retrying as another format.
class ESizeLimit : public ECompressionError {
public:
  using ECompressionError::ECompressionError;
};

[[noreturn]] void ThrowTooLarge(const char* what, int64_t maxSize) {
  throw ESizeLimit(fmt::format("Dados {} excedem o limite de {} bytes ao descompactar", what, maxSize));
}

// zlib window bits: 15 for the zlib wrapper, +16 for gzip, negative for raw deflate.
constexpr int kZlibBits = 15;
constexpr int kGZipBits = 15 + 16;
constexpr int kRawBits = -15;

constexpr size_t kChunk = size_t{1} << 30;  // zlib counts in 32-bit units

std::string DeflateImpl(std::string_view in, int level, int windowBits, const char* what) {
  z_stream zs{};
  if (level < -1 || level > 9 ||
      deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw ECompressionError(fmt::format("Nível de compressão inválido ({}): {}", what, level));
  std::string out(deflateBound(&zs, static_cast<uLong>(in.size())), '\0');
  size_t fed = 0, produced = 0;
  int ret;
  do {
    if (zs.avail_in == 0 && fed < in.size()) {
      const size_t n = std::min(in.size() - fed, kChunk);
      zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + fed));
      zs.avail_in = static_cast<uInt>(n);
      fed += n;
    }
    if (produced == out.size()) out.resize(out.size() * 2 + 64);
    const size_t room = std::min(out.size() - produced, kChunk);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    zs.avail_out = static_cast<uInt>(room);
    ret = deflate(&zs, fed == in.size() && zs.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
    produced += room - zs.avail_out;
  } while (ret == Z_OK || ret == Z_BUF_ERROR);
  deflateEnd(&zs);
  if (ret != Z_STREAM_END) throw ECompressionError(fmt::format("Falha ao compactar ({})", what));
  out.resize(produced);
  return out;
}

// sizeHint: the expected output size, or 0. Growing the output costs copies and page
// faults, so a good hint makes one allocation.
std::string InflateImpl(std::string_view in, int windowBits, int64_t maxSize, const char* what,
                        bool multiMember, size_t sizeHint = 0) {
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK) throw ECompressionError("Falha ao iniciar o zlib");
  struct TEnd {
    z_stream& zs;
    ~TEnd() { inflateEnd(&zs); }
  } end{zs};

  const size_t cap = maxSize < 0 ? 0 : static_cast<size_t>(maxSize);
  std::string out;
  // Deflate expands at most about 1032 times, so a larger hint is a lie.
  if (sizeHint > 0 && sizeHint / 1032 <= in.size()) out.resize(std::min(sizeHint, cap) + 1);
  size_t fed = 0, produced = 0;
  for (;;) {
    if (zs.avail_in == 0 && fed < in.size()) {
      const size_t n = std::min(in.size() - fed, kChunk);
      zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + fed));
      zs.avail_in = static_cast<uInt>(n);
      fed += n;
    }
    if (produced == out.size()) {
      // One byte past the cap tells "exactly at the cap" from "over it".
      if (produced > cap) ThrowTooLarge(what, maxSize);
      const size_t grown = std::max<size_t>(out.size() * 2, std::min<size_t>(in.size() * 4 + 1024, size_t{1} << 20));
      out.resize(std::min(grown, cap + 1));
    }
    const size_t room = std::min(out.size() - produced, kChunk);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    zs.avail_out = static_cast<uInt>(room);
    const int ret = inflate(&zs, Z_NO_FLUSH);
    produced += room - zs.avail_out;
    if (produced > cap) ThrowTooLarge(what, maxSize);
    if (ret == Z_STREAM_END) {
      const size_t used = fed - zs.avail_in;
      if (used == in.size()) break;
      if (multiMember && in.size() - used >= 2 && static_cast<unsigned char>(in[used]) == 0x1F &&
          static_cast<unsigned char>(in[used + 1]) == 0x8B) {
        inflateReset(&zs);
        continue;
      }
      throw ECompressionError(fmt::format("Dados {} inválidos: {} bytes após o fim do fluxo", what,
                                          in.size() - used));
    }
    if (ret == Z_OK) continue;
    if (ret == Z_BUF_ERROR && zs.avail_out == 0) continue;
    if (ret == Z_BUF_ERROR) throw ECompressionError(fmt::format("Dados {} truncados", what));
    throw ECompressionError(
        fmt::format("Dados {} inválidos: {}", what, zs.msg ? zs.msg : ret == Z_NEED_DICT ? "requer dicionário" : "erro do zlib"));
  }
  out.resize(produced);
  return out;
}

std::string ZipErrorText(zip_error_t* err) {
  std::string s = zip_error_strerror(err);
  zip_error_fini(err);
  return s;
}

}  // namespace

std::string GZipCompress(std::string_view bytes, int level) {
  return DeflateImpl(bytes, level, kGZipBits, "gzip");
}
namespace {

// One raw deflate stream per thread and level, reset between calls: zlib's state is some
// 256 KiB, and allocating it afresh for every small document costs more than compressing.
class TDeflateReusado {
public:
  explicit TDeflateReusado(int level) {
    if (deflateInit2(&zs_, level, Z_DEFLATED, kRawBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw ECompressionError(fmt::format("Nível de compressão inválido (gzip): {}", level));
  }
  ~TDeflateReusado() { deflateEnd(&zs_); }
  TDeflateReusado(const TDeflateReusado&) = delete;
  TDeflateReusado& operator=(const TDeflateReusado&) = delete;

  void Compactar(std::string_view in, std::string& out) {
    deflateReset(&zs_);
    const size_t inicio = out.size();
    out.resize(inicio + deflateBound(&zs_, static_cast<uLong>(in.size())));
    size_t fed = 0, produced = inicio;
    int ret;
    do {
      if (zs_.avail_in == 0 && fed < in.size()) {
        const size_t n = std::min(in.size() - fed, kChunk);
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + fed));
        zs_.avail_in = static_cast<uInt>(n);
        fed += n;
      }
      if (produced == out.size()) out.resize(out.size() * 2 + 64);
      const size_t room = std::min(out.size() - produced, kChunk);
      zs_.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
      zs_.avail_out = static_cast<uInt>(room);
      ret = deflate(&zs_, fed == in.size() && zs_.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
      produced += room - zs_.avail_out;
    } while (ret == Z_OK || ret == Z_BUF_ERROR);
    if (ret != Z_STREAM_END) throw ECompressionError("Falha ao compactar (gzip)");
    out.resize(produced);
  }

private:
  z_stream zs_{};
};

}  // namespace

std::string GZipCompress(std::string_view bytes, int level, TGZipCabecalho cabecalho) {
  if (cabecalho == TGZipCabecalho::Zlib) return GZipCompress(bytes, level);
  if (level < -1 || level > 9)
    throw ECompressionError(fmt::format("Nível de compressão inválido (gzip): {}", level));
  thread_local std::unique_ptr<TDeflateReusado> fluxos[11];
  std::unique_ptr<TDeflateReusado>& fluxo = fluxos[level + 1];
  if (!fluxo) fluxo = std::make_unique<TDeflateReusado>(level);
  static constexpr char kCabecalho[10] = {'\x1F', '\x8B', 8, 0, 0, 0, 0, 0, 0, '\xFF'};
  std::string out(kCabecalho, sizeof kCabecalho);
  fluxo->Compactar(bytes, out);
  uLong crc = crc32(0L, Z_NULL, 0);
  for (size_t fed = 0; fed < bytes.size();) {
    const size_t n = std::min(bytes.size() - fed, kChunk);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + fed), static_cast<uInt>(n));
    fed += n;
  }
  const uint32_t tamanho = static_cast<uint32_t>(bytes.size());
  for (const uint32_t v : {static_cast<uint32_t>(crc), tamanho})
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  return out;
}
std::string ZlibCompress(std::string_view bytes, int level) {
  return DeflateImpl(bytes, level, kZlibBits, "zlib");
}
std::string DeflateRaw(std::string_view bytes, int level) {
  return DeflateImpl(bytes, level, kRawBits, "deflate");
}

std::string GZipDecompress(std::string_view bytes, int64_t maxSize) {
  // The trailer ends with the input size modulo 2^32 (of the last member only).
  size_t hint = 0;
  if (bytes.size() >= 18)
    for (size_t k = 0; k < 4; ++k) hint |= size_t{static_cast<unsigned char>(bytes[bytes.size() - 4 + k])} << (8 * k);
  return InflateImpl(bytes, kGZipBits, maxSize, "gzip", true, hint);
}
std::string ZlibDecompress(std::string_view bytes, int64_t maxSize) {
  return InflateImpl(bytes, kZlibBits, maxSize, "zlib", false);
}
std::string InflateRaw(std::string_view bytes, int64_t maxSize) {
  return InflateImpl(bytes, kRawBits, maxSize, "deflate", false);
}

std::string Decompress(std::string_view bytes, int64_t maxSize) {
  const auto b = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
  if (bytes.empty()) throw ECompressionError("Dados compactados vazios");
  if (b(0) == 0x1F && b(1) == 0x8B) return GZipDecompress(bytes, maxSize);
  if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
    TZipReader zip{std::string(bytes)};
    for (int i = 0; i < zip.Count(); ++i) {
      const std::string name = zip.Name(i);
      if (name.empty() || name.back() != '/') return zip.Read(i, maxSize);
    }
    throw ECompressionError("Arquivo ZIP sem nenhum arquivo");
  }
  // zlib header: method 8, window up to 32 KiB, and the 16-bit check multiple of 31.
  // About 1 in 1000 raw deflate streams looks like one, hence the fallback.
  if (bytes.size() >= 2 && (b(0) & 0x0F) == 8 && (b(0) >> 4) <= 7 && ((b(0) << 8) | b(1)) % 31 == 0) {
    try {
      return ZlibDecompress(bytes, maxSize);
    } catch (const ESizeLimit&) {
      throw;
    } catch (const ECompressionError& zlibError) {
      try {
        return InflateRaw(bytes, maxSize);
      } catch (const ESizeLimit&) {
        throw;
      } catch (const ECompressionError&) {
        throw zlibError;
      }
    }
  }
  return InflateRaw(bytes, maxSize);
}

// ---- TZipReader ----

struct TZipReader::Impl {
  std::string bytes;  // libzip reads the buffer in place
  zip_t* za = nullptr;
  ~Impl() {
    if (za) zip_discard(za);
  }

  zip_uint64_t Checked(int index) const {
    if (index < 0 || index >= zip_get_num_entries(za, 0)) throw EArgumentOutOfRangeException();
    return static_cast<zip_uint64_t>(index);
  }
};

TZipReader::TZipReader(std::string bytes) : impl_(std::make_unique<Impl>()) {
  impl_->bytes = std::move(bytes);
  if (impl_->bytes.empty()) throw ECompressionError("Arquivo ZIP inválido: vazio");
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(impl_->bytes.data(), impl_->bytes.size(), 0, &err);
  if (!src) throw ECompressionError("Arquivo ZIP inválido: " + ZipErrorText(&err));
  impl_->za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (!impl_->za) {
    zip_source_free(src);
    throw ECompressionError("Arquivo ZIP inválido: " + ZipErrorText(&err));
  }
  zip_error_fini(&err);
}

TZipReader TZipReader::FromFile(const std::string& path) { return TZipReader(ReadFileBytes(path)); }

TZipReader::~TZipReader() = default;
TZipReader::TZipReader(TZipReader&&) noexcept = default;
TZipReader& TZipReader::operator=(TZipReader&&) noexcept = default;

int TZipReader::Count() const {
  const zip_int64_t n = zip_get_num_entries(impl_->za, 0);
  return n < 0 ? 0 : static_cast<int>(std::min<zip_int64_t>(n, INT_MAX));
}

std::string TZipReader::Name(int index) const {
  const char* name = zip_get_name(impl_->za, impl_->Checked(index), ZIP_FL_ENC_GUESS);
  if (!name) throw ECompressionError(std::string("Arquivo ZIP inválido: ") + zip_strerror(impl_->za));
  return name;
}

int64_t TZipReader::Size(int index) const {
  zip_stat_t st;
  if (zip_stat_index(impl_->za, impl_->Checked(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    throw ECompressionError(std::string("Arquivo ZIP inválido: ") + zip_strerror(impl_->za));
  return static_cast<int64_t>(st.size);
}

int TZipReader::IndexOf(const std::string& name) const {
  const zip_int64_t i = zip_name_locate(impl_->za, name.c_str(), ZIP_FL_ENC_GUESS);
  return i < 0 || i > INT_MAX ? -1 : static_cast<int>(i);
}

std::string TZipReader::Read(int index, int64_t maxSize) const {
  const zip_uint64_t i = impl_->Checked(index);
  const std::string name = Name(index);
  auto fail = [&name](const std::string& why) -> ECompressionError {
    return ECompressionError(fmt::format("Entrada \"{}\" do ZIP inválida: {}", name, why));
  };
  const int64_t declared = Size(index);
  if (maxSize < 0 || declared > maxSize) ThrowTooLarge("do ZIP", maxSize);
  zip_file_t* f = zip_fopen_index(impl_->za, i, 0);
  if (!f) throw fail(zip_strerror(impl_->za));
  struct TClose {
    zip_file_t* f;
    ~TClose() {
      if (f) zip_fclose(f);
    }
  } closer{f};
  // The declared size is only a hint to the buffer (bounded by what deflate can expand the
  // stored bytes to): the guard counts what really comes out.
  int64_t hint = std::min(declared, maxSize);
  zip_stat_t st;
  if (zip_stat_index(impl_->za, i, 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_SIZE))
    hint = std::min<int64_t>(hint, static_cast<int64_t>(std::min<zip_uint64_t>(st.comp_size, INT32_MAX)) * 1032 + 65536);
  std::string out(static_cast<size_t>(hint) + 1, '\0');
  size_t used = 0;
  for (;;) {
    if (used == out.size()) {
      if (static_cast<int64_t>(used) > maxSize) ThrowTooLarge("do ZIP", maxSize);
      out.resize(static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(out.size()) * 2, maxSize + 1)));
    }
    const zip_int64_t n = zip_fread(f, out.data() + used, out.size() - used);
    if (n < 0) throw fail(zip_file_strerror(f));
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  if (static_cast<int64_t>(used) > maxSize) ThrowTooLarge("do ZIP", maxSize);
  closer.f = nullptr;
  if (zip_fclose(f) != 0) throw fail("erro ao fechar a entrada");
  if (static_cast<int64_t>(used) != declared)
    throw fail(fmt::format("{} bytes lidos, {} declarados", used, declared));
  out.resize(used);
  return out;
}

std::string TZipReader::Read(const std::string& name, int64_t maxSize) const {
  const int i = IndexOf(name);
  if (i < 0) throw ECompressionError(fmt::format("Entrada \"{}\" não encontrada no ZIP", name));
  return Read(i, maxSize);
}

// ---- TZipWriter ----

TZipWriter::TZipWriter() = default;
TZipWriter::~TZipWriter() = default;

void TZipWriter::Add(const std::string& name, std::string bytes) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (Entry& e : entries_) {
    if (e.name == name) {
      e.bytes = std::move(bytes);
      e.time = now;
      return;
    }
  }
  entries_.push_back({name, std::move(bytes), now});
}

std::string TZipWriter::SaveToBytes() const {
  auto fail = [](const std::string& why) { return ECompressionError("Falha ao gerar o ZIP: " + why); };
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!buffer) throw fail(ZipErrorText(&err));
  zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
  if (!za) {
    zip_source_free(buffer);
    throw fail(ZipErrorText(&err));
  }
  zip_error_fini(&err);
  // The archive frees its source on close; keep it to read the result back.
  zip_source_keep(buffer);
  struct TFree {
    zip_source_t* s;
    ~TFree() { zip_source_free(s); }
  } freeBuffer{buffer};

  for (const Entry& e : entries_) {
    zip_source_t* s = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t idx = s ? zip_file_add(za, e.name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0 || zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), static_cast<time_t>(e.time), 0) != 0) {
      if (s && idx < 0) zip_source_free(s);
      const std::string why = fmt::format("\"{}\": {}", e.name, zip_strerror(za));
      zip_discard(za);
      throw fail(why);
    }
  }
  if (zip_close(za) != 0) {
    const std::string why = zip_strerror(za);
    zip_discard(za);
    throw fail(why);
  }

  zip_stat_t st;
  if (zip_source_stat(buffer, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(buffer) != 0)
    throw fail(zip_error_strerror(zip_source_error(buffer)));
  std::string out(static_cast<size_t>(st.size), '\0');
  const zip_int64_t n = out.empty() ? 0 : zip_source_read(buffer, out.data(), out.size());
  zip_source_close(buffer);
  if (n != static_cast<zip_int64_t>(out.size())) throw fail("leitura do resultado");
  return out;
}

void TZipWriter::SaveToFile(const std::string& path) const { WriteFileBytes(path, SaveToBytes()); }

}  // namespace rtl
