#include "tests/peers/peers.h"

#include <zlib.h>

#include <stdexcept>

namespace qvtest {

std::string PkiDir() { return QV_PKI_DIR; }

std::string PkiFile(const std::string& name) { return PkiDir() + "/" + name; }

std::string Gzip(const std::string& bytes) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("Gzip: deflateInit2");
  std::string out(deflateBound(&z, uLong(bytes.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int r = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw std::runtime_error("Gzip: deflate");
  return out;
}

}  // namespace qvtest
