// Pictures: PNG through cairo, JPEG through libjpeg, BMP (1, 4, 8, 24 and 32 bits,
// uncompressed) read here; QR codes through libqrencode. Every picture becomes an ARGB32
// cairo surface.
#include <cairo.h>
#include <qrencode.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "platform/report/report.h"
#include "platform/report/report_internal.h"
#include "platform/rtl/files.h"

namespace report {

TPicture::Impl::Impl(cairo_surface_t* s) : surface(s) {}
TPicture::Impl::~Impl() { cairo_surface_destroy(surface); }

namespace {

cairo_surface_t* NewSurface(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw EReport("Imagem grande demais: " + std::to_string(w) + " x " + std::to_string(h));
  }
  return s;
}

// --- PNG ---------------------------------------------------------------------------------------

struct TReader {
  const std::string* bytes;
  std::size_t pos = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<TReader*>(closure);
  if (r->pos + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* DecodePng(const std::string& bytes) {
  TReader reader{&bytes};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    const std::string why = cairo_status_to_string(cairo_surface_status(png));
    cairo_surface_destroy(png);
    throw EReport("Imagem PNG inválida: " + why);
  }
  if (cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32) return png;
  // Other formats (RGB24, A8) are painted onto ARGB32 so that every picture is alike.
  cairo_surface_t* out =
      NewSurface(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return out;
}

// --- JPEG --------------------------------------------------------------------------------------

struct TJpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// No C++ object with a destructor lives between setjmp and the longjmp of the decoder.
cairo_surface_t* DecodeJpegRaw(const std::string& bytes, char* message) {
  jpeg_decompress_struct cinfo;
  TJpegError err;
  cairo_surface_t* volatile surface = nullptr;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  if (setjmp(err.jump)) {
    std::strncpy(message, err.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&cinfo);
    if (surface != nullptr) cairo_surface_destroy(surface);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // cairo's ARGB32 is B, G, R, A in memory on little-endian machines.
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(cinfo.output_width),
                                       static_cast<int>(cinfo.output_height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    std::strncpy(message, "imagem grande demais", JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&cinfo);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = data + static_cast<std::size_t>(cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  cairo_surface_mark_dirty(surface);
  return surface;
}

cairo_surface_t* DecodeJpeg(const std::string& bytes) {
  char message[JMSG_LENGTH_MAX] = {0};
  cairo_surface_t* s = DecodeJpegRaw(bytes, message);
  if (s == nullptr) throw EReport(std::string("Imagem JPEG inválida: ") + message);
  return s;
}

// --- BMP ---------------------------------------------------------------------------------------

uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

cairo_surface_t* DecodeBmp(const std::string& b) {
  auto bad = [](const std::string& why) { return EReport("Imagem BMP inválida: " + why); };
  if (b.size() < 26) throw bad("cabeçalho incompleto");
  const uint32_t offset = U32(b, 10);
  const uint32_t headerSize = U32(b, 14);
  if (headerSize < 40 || b.size() < 14 + static_cast<std::size_t>(headerSize))
    throw bad("cabeçalho não suportado");
  const int32_t width = static_cast<int32_t>(U32(b, 18));
  const int32_t rawHeight = static_cast<int32_t>(U32(b, 22));
  const int bpp = U16(b, 28);
  const uint32_t compression = U32(b, 30);
  uint32_t colors = U32(b, 46);
  const bool topDown = rawHeight < 0;
  const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
  if (width <= 0 || height <= 0 || width > 20000 || height > 20000) throw bad("dimensões");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) throw bad("bits por pixel");
  if (compression != 0 && !(compression == 3 && bpp == 32)) throw bad("compressão");
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    if (colors == 0 || colors > (1u << bpp)) colors = 1u << bpp;
    const std::size_t at = 14 + headerSize;
    if (b.size() < at + colors * 4) throw bad("paleta incompleta");
    for (uint32_t i = 0; i < colors; ++i) palette.push_back(U32(b, at + i * 4) | 0xFF000000u);
  }
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  if (offset > b.size() || b.size() - offset < rowBytes * static_cast<std::size_t>(height))
    throw bad("pixels incompletos");
  cairo_surface_t* s = NewSurface(width, static_cast<int>(height));
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int64_t row = 0; row < height; ++row) {
    const std::size_t src = offset + rowBytes * static_cast<std::size_t>(topDown ? row : height - 1 - row);
    auto* dst = reinterpret_cast<uint32_t*>(data + row * stride);
    for (int32_t x = 0; x < width; ++x) {
      uint32_t px;
      if (bpp == 24) {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data() + src + x * 3);
        px = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
      } else if (bpp == 32) {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data() + src + x * 4);
        px = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
      } else {
        const int perByte = 8 / bpp;
        const auto byte = static_cast<unsigned char>(b[src + x / perByte]);
        const int shift = (perByte - 1 - x % perByte) * bpp;
        const unsigned index = (byte >> shift) & ((1u << bpp) - 1);
        px = index < palette.size() ? palette[index] : 0xFF000000u;
      }
      dst[x] = px;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

bool StartsWith(const std::string& b, const char* magic, std::size_t n) {
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;
TPicture::TPicture(const TPicture&) = default;
TPicture& TPicture::operator=(const TPicture&) = default;

void TPicture::LoadFromBytes(const std::string& bytes) {
  impl_.reset();
  cairo_surface_t* s = nullptr;
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) {
    s = DecodePng(bytes);
  } else if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) {
    s = DecodeJpeg(bytes);
  } else if (StartsWith(bytes, "BM", 2)) {
    s = DecodeBmp(bytes);
  } else {
    throw EReport("Formato de imagem não reconhecido");
  }
  impl_ = std::make_shared<Impl>(s);
}

void TPicture::LoadFromFile(const std::string& path) { LoadFromBytes(rtl::ReadFileBytes(path)); }

void TPicture::LoadQRCode(const std::string& data, int quietZone) {
  impl_.reset();
  int size = 0;
  const std::vector<bool> modules = QRCodeModules(data, 1, size);
  const int q = quietZone < 0 ? 0 : quietZone;
  const int full = size + 2 * q;
  cairo_surface_t* s = NewSurface(full, full);
  cairo_surface_flush(s);
  unsigned char* px = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int r = 0; r < full; ++r) {
    auto* row = reinterpret_cast<uint32_t*>(px + r * stride);
    for (int c = 0; c < full; ++c) {
      const bool dark = r >= q && c >= q && r < q + size && c < q + size &&
                        modules[static_cast<std::size_t>(r - q) * size + (c - q)];
      row[c] = dark ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  cairo_surface_mark_dirty(s);
  impl_ = std::make_shared<Impl>(s);
}

void TPicture::Clear() { impl_.reset(); }
bool TPicture::Empty() const { return !impl_; }
int TPicture::Width() const { return impl_ ? cairo_image_surface_get_width(impl_->surface) : 0; }
int TPicture::Height() const { return impl_ ? cairo_image_surface_get_height(impl_->surface) : 0; }

std::vector<uint8_t> TPicture::Monochrome(int threshold) const {
  std::vector<uint8_t> bits;
  if (!impl_) return bits;
  cairo_surface_t* s = impl_->surface;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int rowBytes = (w + 7) / 8;
  bits.assign(static_cast<std::size_t>(rowBytes) * h, 0);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const unsigned a = p >> 24;
      // Premultiplied: a transparent pixel counts as white paper.
      const unsigned r = ((p >> 16) & 0xFF) + (255 - a), g = ((p >> 8) & 0xFF) + (255 - a),
                     b = (p & 0xFF) + (255 - a);
      const unsigned luma = (r * 299 + g * 587 + b * 114) / 1000;
      if (static_cast<int>(luma) < threshold)
        bits[static_cast<std::size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return bits;
}

std::vector<bool> QRCodeModules(const std::string& data, int ecLevel, int& size) {
  QRecLevel level = QR_ECLEVEL_M;
  if (ecLevel == 0) level = QR_ECLEVEL_L;
  if (ecLevel == 2) level = QR_ECLEVEL_Q;
  if (ecLevel == 3) level = QR_ECLEVEL_H;
  QRcode* code = QRcode_encodeData(static_cast<int>(data.size()),
                                   reinterpret_cast<const unsigned char*>(data.data()), 0, level);
  if (code == nullptr) throw EReport("QR Code: dados grandes demais ou inválidos");
  size = code->width;
  std::vector<bool> modules(static_cast<std::size_t>(size) * size);
  for (std::size_t i = 0; i < modules.size(); ++i) modules[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return modules;
}

}  // namespace report
