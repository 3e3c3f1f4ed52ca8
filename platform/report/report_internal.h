// What the engine's .cpp files share: the drawing operations of a prepared page, the text
// layouts measured once and drawn as they were measured, and the picture's pixels. Never
// included outside platform/report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/report.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayout PangoLayout;

namespace report {

// A decoded picture: an ARGB32 cairo surface (premultiplied).
struct TPicture::Impl {
  explicit Impl(cairo_surface_t* s);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  cairo_surface_t* surface;
};

namespace detail {

// A text laid out by pango on the engine's measuring context (96 dpi, metrics not hinted, so
// the same layout draws identically on any surface).
class TTextLayout {
public:
  TTextLayout(PangoLayout* layout);
  ~TTextLayout();
  TTextLayout(const TTextLayout&) = delete;
  TTextLayout& operator=(const TTextLayout&) = delete;
  PangoLayout* Get() const { return layout_; }
  double Width() const { return width_; }
  double Height() const { return height_; }

private:
  PangoLayout* layout_;
  double width_, height_;
};

// `wrapWidth` > 0 wraps at that width (pixels) with `align`; otherwise one layout line per
// text line, aligned by the caller.
// With `html`, the tags of TLabel::AllowHtml are markup.
std::shared_ptr<TTextLayout> MakeLayout(const std::string& text, const TFont& font,
                                        double wrapWidth, THAlign align, bool html = false);
// The text without those tags.
std::string StripHtml(const std::string& text);

struct TOp {
  enum TKind { kText, kRect, kLine, kImage, kBars, kModules };
  TKind Kind = kRect;
  double X = 0, Y = 0, W = 0, H = 0;  // the box, page pixels
  // Text: drawn with its origin at (TX, TY) (the rotated frame for Angle 90/270), clipped to
  // the box when Clip. A text of a TSystemInfo keeps Format in Text and is laid out when
  // drawn (Layout null; Font, Align, VAlign and Padding place it).
  std::shared_ptr<TTextLayout> Layout;
  std::string Text;
  TFont Font;
  THAlign Align = THAlign::Left;
  TVAlign VAlign = TVAlign::Top;
  double Padding = 0;
  double TX = 0, TY = 0;
  int Angle = 0;
  bool Clip = false;
  bool SystemInfo = false;
  // Rect: fill Fill (kTransparent none) and a frame of pen Pen on the sides in Sides
  // (bit 0 left, 1 top, 2 right, 3 bottom). Line: from (X, Y) to (X + W, Y + H).
  double Pen = 0;
  uint32_t PenColor = 0;
  bool Dotted = false;  // lines only
  uint32_t Fill = kTransparent;
  unsigned Sides = 0;
  // Image: the picture drawn over the box, cut at (CX, CY, CW, CH) when Clip.
  TPicture Picture;
  double CX = 0, CY = 0, CW = 0, CH = 0;
  bool Smooth = true;
  // Bars: pairs (start, width) as fractions of the box width, in BarColor. Modules: Size x
  // Size booleans drawn square over the box.
  std::vector<double> Bars;
  std::vector<bool> Cells;
  int Size = 0;
  uint32_t BarColor = 0;
};

// Where controls put their drawing while a band is laid out.
struct TPlacement {
  std::vector<TOp>* Ops = nullptr;
  // How much a StretchWithBand control grows this time.
  double Stretch = 0;
  TOp& Add(TOp::TKind kind) {
    Ops->emplace_back();
    Ops->back().Kind = kind;
    return Ops->back();
  }
};

}  // namespace detail

struct TPreparedPages::Page {
  double Width = 0, Height = 0;  // pixels
  std::vector<detail::TOp> Ops;
  TWatermark Watermark;
  int Number = 1;  // in its preparation
  int Count = 1;
};

namespace detail {

// Draws a prepared page on `cr`, whose user space is the page's pixels.
void DrawPage(cairo_t* cr, const TPreparedPages::Page& page);
// The PNG bytes of a cairo surface.
std::string SurfaceToPNG(cairo_surface_t* surface);
// "{page}" and "{pages}" of a TSystemInfo format.
std::string SystemInfoText(const std::string& format, int page, int pages);

}  // namespace detail

}  // namespace report
