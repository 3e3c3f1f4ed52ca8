// Placing the controls: each turns its properties into drawing operations on the page.
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/report/report.h"
#include "platform/report/report_internal.h"
#include "platform/rtl/strings.h"

namespace report {

using detail::TOp;
using detail::TPlacement;

namespace {

unsigned SidesOf(const TBorders& b) {
  return (b.Left ? 1u : 0u) | (b.Top ? 2u : 0u) | (b.Right ? 4u : 0u) | (b.Bottom ? 8u : 0u);
}

// The text of a label as one layout, and where it goes in its box.
double PlaceText(TPlacement& placement, const TLabel& label, const std::string& text,
                 double x, double y, double height, bool stretch) {
  const bool rotated = label.Angle == 90 || label.Angle == 270;
  // The frame the text runs in: rotated labels swap width and height.
  const double frameW = rotated ? height : label.Width;
  const double frameH = rotated ? label.Width : height;
  const double avail = frameW - 2 * label.Padding;
  const bool wrap = label.WordWrap && !label.AutoSize && avail > 0;
  auto layout = detail::MakeLayout(text, label.Font, wrap ? avail : 0, label.Alignment, label.AllowHtml);
  double boxW = label.Width;
  if (label.AutoSize && !rotated) boxW = std::max(boxW, layout->Width() + 2 * label.Padding);
  double boxH = height;
  if (stretch && !rotated) boxH = std::max(boxH, layout->Height() + 2 * label.Padding);

  double tx = label.Padding, ty = label.Padding;
  if (!wrap) {
    const double room = (rotated ? frameW : boxW) - 2 * label.Padding;
    if (label.Alignment == THAlign::Center) tx += (room - layout->Width()) / 2;
    if (label.Alignment == THAlign::Right) tx += room - layout->Width();
  }
  const double roomH = (rotated ? frameH : boxH) - 2 * label.Padding;
  if (label.Layout == TVAlign::Middle) ty += (roomH - layout->Height()) / 2;
  if (label.Layout == TVAlign::Bottom) ty += roomH - layout->Height();

  TOp& op = placement.Add(TOp::kText);
  op.X = x;
  op.Y = y;
  op.W = boxW;
  op.H = boxH;
  op.Text = label.AllowHtml ? detail::StripHtml(text) : text;
  op.Font = label.Font;
  op.Angle = rotated ? label.Angle : 0;
  op.TX = tx;
  op.TY = ty;
  op.Clip = !label.AutoSize &&
            (layout->Width() > (rotated ? frameW : boxW) - tx + 0.5 ||
             layout->Height() > (rotated ? frameH : boxH) - ty + 0.5 || tx < 0 || ty < 0);
  op.Layout = std::move(layout);
  return boxH;
}

}  // namespace

void TControl::PlaceFrame(TPlacement& placement, double x, double y, double height) const {
  if (Color == kTransparent && !Borders.Any()) return;
  TOp& op = placement.Add(TOp::kRect);
  op.X = x;
  op.Y = y;
  op.W = Width;
  op.H = height;
  op.Fill = Color;
  op.Sides = SidesOf(Borders);
  op.Pen = Borders.Width;
  op.PenColor = Borders.Color;
}

double TLabel::Place(TPlacement& placement, double x, double y) const {
  const double height = Height + (StretchWithBand ? placement.Stretch : 0);
  // The frame goes under the text: placed first, its size fixed afterwards for AutoSize.
  const std::size_t frame = placement.Ops->size();
  PlaceFrame(placement, x, y, height);
  const bool framed = placement.Ops->size() > frame;
  const double h = PlaceText(placement, *this, Caption, x, y, height, false);
  if (framed) (*placement.Ops)[frame].W = placement.Ops->back().W;
  return h;
}

double TMemo::Place(TPlacement& placement, double x, double y) const {
  const double height = Height + (StretchWithBand ? placement.Stretch : 0);
  const std::size_t frame = placement.Ops->size();
  PlaceFrame(placement, x, y, height);
  const bool framed = placement.Ops->size() > frame;
  const double h = PlaceText(placement, *this, Caption, x, y, height, AutoStretch);
  if (framed) (*placement.Ops)[frame].H = h;
  return h;
}

double TSystemInfo::Place(TPlacement& placement, double x, double y) const {
  const double height = Height + (StretchWithBand ? placement.Stretch : 0);
  PlaceFrame(placement, x, y, height);
  TOp& op = placement.Add(TOp::kText);
  op.X = x;
  op.Y = y;
  op.W = Width;
  op.H = height;
  op.Text = Format;
  op.Font = Font;
  op.Align = Alignment;
  op.VAlign = Layout;
  op.Padding = Padding;
  op.SystemInfo = true;
  return height;
}

double TImage::Place(TPlacement& placement, double x, double y) const {
  const double height = Height + (StretchWithBand ? placement.Stretch : 0);
  PlaceFrame(placement, x, y, height);
  if (Picture.Empty()) return height;
  double w = Picture.Width(), h = Picture.Height();
  if (Stretch) {
    w = Width;
    h = height;
  } else if (Scaled) {
    const double k = std::min(Width / w, height / h);
    w *= k;
    h *= k;
  }
  TOp& op = placement.Add(TOp::kImage);
  op.X = x + (Center ? (Width - w) / 2 : 0);
  op.Y = y + (Center ? (height - h) / 2 : 0);
  op.W = w;
  op.H = h;
  op.Picture = Picture;
  op.Smooth = Smooth;
  // A picture larger than its box is cut at the box.
  op.Clip = w > Width + 0.5 || h > height + 0.5;
  op.CX = x;
  op.CY = y;
  op.CW = Width;
  op.CH = height;
  return height;
}

double TShape::Place(TPlacement& placement, double x, double y) const {
  const double height = Height + (StretchWithBand ? placement.Stretch : 0);
  PlaceFrame(placement, x, y, height);
  if (Kind == TKind::Rectangle) {
    TOp& op = placement.Add(TOp::kRect);
    op.X = x;
    op.Y = y;
    op.W = Width;
    op.H = height;
    op.Fill = BrushColor;
    op.Sides = PenWidth > 0 ? 15u : 0u;
    op.Pen = PenWidth;
    op.PenColor = PenColor;
    return height;
  }
  TOp& op = placement.Add(TOp::kLine);
  op.Pen = PenWidth;
  op.PenColor = PenColor;
  op.Dotted = Dotted;
  if (Kind == TKind::HorizontalLine) {
    op.X = x;
    op.Y = y + height / 2;
    op.W = Width;
  } else {
    op.X = x + Width / 2;
    op.Y = y;
    op.H = height;
  }
  return height;
}

namespace {

// The bars of a linear barcode as (start, width) fractions of its modules.
std::vector<double> EncodeBars(TBarcode::TKind kind, std::string data) {
  int symbology = BARCODE_CODE128;
  switch (kind) {
    case TBarcode::TKind::Code128B:
      symbology = BARCODE_CODE128B;
      break;
    case TBarcode::TKind::Code128C:
      if (data.empty() || data.size() % 2 != 0 || !rtl::StrIsNumber(data))
        throw EReport("Código de barras inválido: Code 128 C pede um número par de dígitos (\"" +
                      data + "\")");
      break;
    case TBarcode::TKind::Interleaved2of5:
      if (data.empty() || !rtl::StrIsNumber(data))
        throw EReport("Código de barras inválido: Intercalado 2 de 5 pede dígitos (\"" + data +
                      "\")");
      if (data.size() % 2 != 0) data.insert(data.begin(), '0');
      symbology = BARCODE_C25INTER;
      break;
    case TBarcode::TKind::Code128A:
      break;
  }
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) throw EReport("Código de barras: sem memória");
  symbol->symbology = symbology;
  symbol->show_hrt = 0;
  symbol->whitespace_width = 0;
  symbol->border_width = 0;
  symbol->input_mode = DATA_MODE;
  int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                           static_cast<int>(data.size()));
  if (rc < ZINT_ERROR) rc = ZBarcode_Buffer_Vector(symbol.get(), 0);
  if (rc >= ZINT_ERROR)
    throw EReport("Código de barras inválido: " + std::string(symbol->errtxt) + " (\"" + data +
                  "\")");
  std::vector<double> bars;
  const double total = symbol->vector->width;
  for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
    bars.push_back(r->x / total);
    bars.push_back(r->width / total);
  }
  return bars;
}

}  // namespace

double TBarcode::Place(TPlacement& placement, double x, double y) const {
  const double height = Height + (StretchWithBand ? placement.Stretch : 0);
  PlaceFrame(placement, x, y, height);
  // No data, no bars: a document not yet keyed prints its frame only.
  if (Caption.empty()) return height;
  std::vector<double> bars = EncodeBars(Kind, Caption);
  TOp& op = placement.Add(TOp::kBars);
  op.X = x + Margin;
  op.Y = y;
  op.W = Width - 2 * Margin;
  op.H = height;
  op.Bars = std::move(bars);
  op.BarColor = BarColor;
  op.Text = Caption;
  return height;
}

double TQRCode::Place(TPlacement& placement, double x, double y) const {
  const double height = Height + (StretchWithBand ? placement.Stretch : 0);
  PlaceFrame(placement, x, y, height);
  if (Data.empty()) return height;
  int size = 0;
  std::vector<bool> modules = QRCodeModules(Data, ErrorLevel, size);
  const int q = std::max(0, QuietZone);
  const int full = size + 2 * q;
  std::vector<bool> cells(static_cast<std::size_t>(full) * full, false);
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c)
      cells[static_cast<std::size_t>(r + q) * full + (c + q)] =
          modules[static_cast<std::size_t>(r) * size + c];
  const double side = std::min(Width, height);
  TOp& op = placement.Add(TOp::kModules);
  op.X = x + (Width - side) / 2;
  op.Y = y + (height - side) / 2;
  op.W = op.H = side;
  op.Cells = std::move(cells);
  op.Size = full;
  op.BarColor = 0x000000;
  op.Text = Data;
  return height;
}

// --- Bands -----------------------------------------------------------------------------------

template <class T>
T& TBand::Add(const std::string& name) {
  auto control = std::make_unique<T>(*this, name);
  T& ref = *control;
  controls_.push_back(std::move(control));
  return ref;
}

TLabel& TBand::AddLabel(const std::string& name) { return Add<TLabel>(name); }
TMemo& TBand::AddMemo(const std::string& name) { return Add<TMemo>(name); }
TSystemInfo& TBand::AddSystemInfo(const std::string& name) { return Add<TSystemInfo>(name); }
TImage& TBand::AddImage(const std::string& name) { return Add<TImage>(name); }
TShape& TBand::AddShape(const std::string& name) { return Add<TShape>(name); }
TBarcode& TBand::AddBarcode(const std::string& name) { return Add<TBarcode>(name); }
TQRCode& TBand::AddQRCode(const std::string& name) { return Add<TQRCode>(name); }

TBand& TBand::AddChild(const std::string& name) {
  child_ = std::make_unique<TBand>(*report_, type_, name);
  return *child_;
}

}  // namespace report
