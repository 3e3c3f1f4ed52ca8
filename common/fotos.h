// Record pictures and downloads: the newest photo of a client or product (table fotos: an
// https address or a stored JPEG/BMP, else the company's logo) shown in a picture control,
// and downloads of pictures and files by address. Downloads are https only, TLS 1.2 or
// newer with the certificate checked, and never fall back to http. Main thread only; a
// download blocks the caller.
#pragma once

#include <string>

namespace ui {
class TControle;
}

namespace common {

// The picture format of a file's first bytes: "JPEG", "BMP", "PNG", "GIF", or "" for none.
std::string FormatoImagem(const std::string& bytes);

// `coluna` is the owner column of our code ("cliente", "produto"). An owner code of 0 or
// less, or no photo, clears the control. A photo's address is downloaded (errors reach the
// caller); a stored image is shown when it is a JPEG or a bitmap, else rtl::Exception; a
// row with neither shows the company's logo file (parametros.logo), and a logo that cannot
// be read leaves the control as it was.
void CarregaFoto(const std::string& coluna, int codigo, ui::TControle& imagem);

// Downloads `endereco` and returns its bytes; with `imagem`, a non-empty download is checked
// against the kind its ending names ("JPG", "JPEG", "BMP", "GIF", "PNG"; a ".webp" address
// is fetched as the ".jpg" the server keeps beside it) and shown. Another ending is
// returned without touching the picture. rtl::Exception for an address that is not https
// and for bytes that are not the named kind; common::EErroHTTP for an answer outside 2xx;
// net::ENetError when nothing came back.
std::string CarregaImagemStream(const std::string& endereco, ui::TControle* imagem);

// Downloads `endereco` into `arquivo` (replaced only by a whole 2xx answer). True on success;
// any failure shows "Erro ao baixar arquivo: " + the reason and gives false.
bool BaixaArquivo(const std::string& endereco, const std::string& arquivo);

}  // namespace common
