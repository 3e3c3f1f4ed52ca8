// Drawing prepared pages with cairo: PDF (cairo embeds the font subsets it uses), PNG and
// the pictures of the HTML export.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/report/report.h"
#include "platform/report/report_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

namespace report {

namespace detail {

namespace {

constexpr double kPointsPerPixel = 72.0 / 96.0;

void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}

void DrawRect(cairo_t* cr, const TOp& op) {
  if (op.Fill != kTransparent) {
    SetColor(cr, op.Fill);
    cairo_rectangle(cr, op.X, op.Y, op.W, op.H);
    cairo_fill(cr);
  }
  if (op.Sides == 0 || op.Pen <= 0) return;
  SetColor(cr, op.PenColor);
  cairo_set_line_width(cr, op.Pen);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  // The pen is centred on the box's edges.
  const double l = op.X, t = op.Y, r = op.X + op.W, b = op.Y + op.H;
  if (op.Sides == 15u) {
    cairo_rectangle(cr, l, t, op.W, op.H);
  } else {
    if (op.Sides & 1u) cairo_move_to(cr, l, t), cairo_line_to(cr, l, b);
    if (op.Sides & 2u) cairo_move_to(cr, l, t), cairo_line_to(cr, r, t);
    if (op.Sides & 4u) cairo_move_to(cr, r, t), cairo_line_to(cr, r, b);
    if (op.Sides & 8u) cairo_move_to(cr, l, b), cairo_line_to(cr, r, b);
  }
  cairo_stroke(cr);
}

void DrawText(cairo_t* cr, const TOp& op, const TPreparedPages::Page& page) {
  std::shared_ptr<TTextLayout> layout = op.Layout;
  double tx = op.TX, ty = op.TY;
  if (op.SystemInfo) {
    layout = MakeLayout(SystemInfoText(op.Text, page.Number, page.Count), op.Font, 0, op.Align);
    const double room = op.W - 2 * op.Padding;
    tx = op.Padding;
    if (op.Align == THAlign::Center) tx += (room - layout->Width()) / 2;
    if (op.Align == THAlign::Right) tx += room - layout->Width();
    ty = op.Padding;
    const double roomH = op.H - 2 * op.Padding;
    if (op.VAlign == TVAlign::Middle) ty += (roomH - layout->Height()) / 2;
    if (op.VAlign == TVAlign::Bottom) ty += roomH - layout->Height();
  }
  if (!layout) return;
  cairo_save(cr);
  if (op.Clip) {
    cairo_rectangle(cr, op.X, op.Y, op.W, op.H);
    cairo_clip(cr);
  }
  if (op.Angle == 90) {
    cairo_translate(cr, op.X, op.Y + op.H);
    cairo_rotate(cr, -M_PI / 2);
  } else if (op.Angle == 270) {
    cairo_translate(cr, op.X + op.W, op.Y);
    cairo_rotate(cr, M_PI / 2);
  } else {
    cairo_translate(cr, op.X, op.Y);
  }
  SetColor(cr, op.Font.Color);
  cairo_move_to(cr, tx, ty);
  pango_cairo_show_layout(cr, layout->Get());
  cairo_restore(cr);
}

void DrawImage(cairo_t* cr, const TOp& op) {
  const TPicture::Impl* impl = op.Picture.impl();
  if (impl == nullptr || op.Picture.Width() == 0 || op.Picture.Height() == 0) return;
  cairo_save(cr);
  if (op.Clip) {
    cairo_rectangle(cr, op.CX, op.CY, op.CW, op.CH);
    cairo_clip(cr);
  }
  cairo_translate(cr, op.X, op.Y);
  cairo_scale(cr, op.W / op.Picture.Width(), op.H / op.Picture.Height());
  cairo_set_source_surface(cr, impl->surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr),
                           op.Smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
}

void DrawBars(cairo_t* cr, const TOp& op) {
  SetColor(cr, op.BarColor);
  for (std::size_t i = 0; i + 1 < op.Bars.size(); i += 2)
    cairo_rectangle(cr, op.X + op.Bars[i] * op.W, op.Y, op.Bars[i + 1] * op.W, op.H);
  cairo_fill(cr);
}

void DrawModules(cairo_t* cr, const TOp& op) {
  if (op.Size <= 0) return;
  const double m = op.W / op.Size;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, op.X, op.Y, op.W, op.H);
  cairo_fill(cr);
  SetColor(cr, op.BarColor);
  for (int r = 0; r < op.Size; ++r)
    for (int c = 0; c < op.Size; ++c)
      if (op.Cells[static_cast<std::size_t>(r) * op.Size + c])
        cairo_rectangle(cr, op.X + c * m, op.Y + r * m, m, m);
  // Filled at once, so adjacent modules leave no hairlines between them.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void DrawWatermark(cairo_t* cr, const TPreparedPages::Page& page) {
  const TWatermark& w = page.Watermark;
  if (w.Text.empty()) return;
  auto layout = MakeLayout(w.Text, w.Font, 0, THAlign::Center);
  cairo_save(cr);
  cairo_translate(cr, page.Width / 2, page.Height / 2);
  cairo_rotate(cr, w.Angle * M_PI / 180);
  SetColor(cr, w.Color);
  cairo_move_to(cr, -layout->Width() / 2, -layout->Height() / 2);
  pango_cairo_show_layout(cr, layout->Get());
  cairo_restore(cr);
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void DrawPage(cairo_t* cr, const TPreparedPages::Page& page) {
  DrawWatermark(cr, page);
  for (const TOp& op : page.Ops) {
    switch (op.Kind) {
      case TOp::kRect:
        DrawRect(cr, op);
        break;
      case TOp::kLine:
        SetColor(cr, op.PenColor);
        cairo_set_line_width(cr, op.Pen);
        if (op.Dotted) {
          const double dash[] = {op.Pen, 2 * op.Pen};
          cairo_set_dash(cr, dash, 2, 0);
        }
        cairo_move_to(cr, op.X, op.Y);
        cairo_line_to(cr, op.X + op.W, op.Y + op.H);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        break;
      case TOp::kText:
        DrawText(cr, op, page);
        break;
      case TOp::kImage:
        DrawImage(cr, op);
        break;
      case TOp::kBars:
        DrawBars(cr, op);
        break;
      case TOp::kModules:
        DrawModules(cr, op);
        break;
    }
  }
}

std::string SurfaceToPNG(cairo_surface_t* surface) {
  std::string png;
  if (cairo_surface_write_to_png_stream(surface, AppendToString, &png) != CAIRO_STATUS_SUCCESS)
    throw EReport("Falha ao gerar PNG");
  return png;
}

}  // namespace detail

TPreparedPages::TPreparedPages() = default;
TPreparedPages::~TPreparedPages() = default;
TPreparedPages::TPreparedPages(TPreparedPages&&) noexcept = default;
TPreparedPages& TPreparedPages::operator=(TPreparedPages&&) noexcept = default;

int TPreparedPages::PageCount() const { return static_cast<int>(pages_.size()); }
void TPreparedPages::Clear() { pages_.clear(); }

void TPreparedPages::Append(TPreparedPages&& other) {
  for (auto& p : other.pages_) pages_.push_back(std::move(p));
  other.pages_.clear();
}

double TPreparedPages::PageWidthMm(int page) const {
  return pages_.at(static_cast<std::size_t>(page))->Width / kPixelsPerMm;
}
double TPreparedPages::PageHeightMm(int page) const {
  return pages_.at(static_cast<std::size_t>(page))->Height / kPixelsPerMm;
}

std::vector<std::string> TPreparedPages::PageTexts(int page) const {
  const Page& p = *pages_.at(static_cast<std::size_t>(page));
  std::vector<std::string> texts;
  for (const detail::TOp& op : p.Ops)
    if (op.Kind == detail::TOp::kText)
      texts.push_back(op.SystemInfo ? detail::SystemInfoText(op.Text, p.Number, p.Count) : op.Text);
  return texts;
}

std::string TPreparedPages::ToPDF(const TPdfOptions& options) const {
  std::string pdf;
  const double w0 = pages_.empty() ? 794 : pages_.front()->Width;
  const double h0 = pages_.empty() ? 1123 : pages_.front()->Height;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      detail::AppendToString, &pdf, w0 * detail::kPointsPerPixel, h0 * detail::kPointsPerPixel);
  auto meta = [&](cairo_pdf_metadata_t key, const std::string& value) {
    if (!value.empty()) cairo_pdf_surface_set_metadata(surface, key, value.c_str());
  };
  meta(CAIRO_PDF_METADATA_TITLE, options.Title);
  meta(CAIRO_PDF_METADATA_SUBJECT, options.Subject);
  meta(CAIRO_PDF_METADATA_KEYWORDS, options.Keywords);
  meta(CAIRO_PDF_METADATA_AUTHOR, options.Author);
  meta(CAIRO_PDF_METADATA_CREATOR, options.Creator);
  cairo_t* cr = cairo_create(surface);
  for (const auto& page : pages_) {
    cairo_pdf_surface_set_size(surface, page->Width * detail::kPointsPerPixel,
                               page->Height * detail::kPointsPerPixel);
    cairo_save(cr);
    cairo_scale(cr, detail::kPointsPerPixel, detail::kPointsPerPixel);
    detail::DrawPage(cr, *page);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  // A document without pages still needs one to be a valid PDF.
  if (pages_.empty()) cairo_show_page(cr);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finish = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS || finish != CAIRO_STATUS_SUCCESS)
    throw EReport(std::string("Falha ao gerar PDF: ") +
                  cairo_status_to_string(status != CAIRO_STATUS_SUCCESS ? status : finish));
  return pdf;
}

void TPreparedPages::SaveToPDF(const std::string& fileName, const TPdfOptions& options) const {
  rtl::WriteFileBytes(fileName, ToPDF(options));
}

void TPreparedPages::SaveToPDF(rtl::TStream& stream, const TPdfOptions& options) const {
  stream.WriteString(ToPDF(options));
}

void TPdfFilter::Export(const TPreparedPages& pages) const {
  if (Stream != nullptr) {
    pages.SaveToPDF(*Stream, Options);
    return;
  }
  if (FileName.empty()) throw EReport("Arquivo PDF não informado");
  pages.SaveToPDF(FileName, Options);
}

std::string TPreparedPages::PageToPNG(int page, double dpi) const {
  const Page& p = *pages_.at(static_cast<std::size_t>(page));
  const double k = dpi / 96.0;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(p.Width * k)),
                                 static_cast<int>(std::ceil(p.Height * k))),
      cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, k, k);
  detail::DrawPage(cr, p);
  cairo_destroy(cr);
  return detail::SurfaceToPNG(surface.get());
}

}  // namespace report
