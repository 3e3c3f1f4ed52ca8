// The banded report engine, on pango and cairo: a report is a page set-up, bands of the usual
// kinds (title, page header, column header, detail with sub-details, column footer, summary,
// page footer, each with an optional chain of child bands) and, on each band, controls
// (labels, growing memos, images, rules and frames, barcodes, QR codes, page numbers).
// Prepare() lays the bands out into pages; the prepared pages go to PDF (file or stream),
// PNG, HTML, a preview or a CUPS print queue (print.h).
//
// Units: positions and sizes of bands and controls are pixels at 96 dpi, as the forms are
// drawn; paper sizes and margins are millimetres; font sizes are points. A report, its bands
// and controls belong to one thread; events run on it during Prepare(). The report owns its
// bands, a band its controls and children; pointers returned by the Add* calls stay valid
// as long as the report.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {
class TStream;
}

namespace report {

// Every failure of the engine: an unreadable picture, a barcode whose data its kind cannot
// encode, a file that cannot be written, a print queue that refuses the job.
class EReport : public rtl::Exception {
public:
  using Exception::Exception;
};

inline constexpr uint32_t kTransparent = 0xFFFFFFFFu;  // no fill
inline constexpr double kPixelsPerMm = 96.0 / 25.4;

enum class THAlign { Left, Center, Right, Justify };
enum class TVAlign { Top, Middle, Bottom };

struct TFont {
  std::string Name = "Arial";  // a fontconfig family; Arial and Times map to Liberation
  double Size = 8;             // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  uint32_t Color = 0x000000;  // 0xRRGGBB
};

struct TBorders {
  bool Left = false, Top = false, Right = false, Bottom = false;
  double Width = 1;  // pixels
  uint32_t Color = 0x000000;
  void SetAll(bool on) { Left = Top = Right = Bottom = on; }
  bool Any() const { return Left || Top || Right || Bottom; }
};

// Width and height of a text in pixels at 96 dpi, on one line (line breaks start new ones);
// with a wrap width above 0 the height of the text wrapped at that width as a memo wraps it.
double TextWidth(const std::string& text, const TFont& font);
double TextHeight(const std::string& text, const TFont& font, double wrapWidth = 0);

// A decoded picture: PNG, JPEG or BMP recognised from its bytes. A value; copies share the
// pixels.
class TPicture {
public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&);
  TPicture& operator=(const TPicture&);

  // EReport "Formato de imagem não reconhecido" for bytes of no known format, or the
  // decoder's own message for a damaged picture; the picture is left empty then.
  void LoadFromBytes(const std::string& bytes);
  // The file's bytes through LoadFromBytes; an unreadable file raises rtl::EFOpenError.
  void LoadFromFile(const std::string& path);
  // A QR code of `data` (its UTF-8 bytes in byte mode, error level M), one pixel per
  // module, dark modules black, light white, `quietZone` light modules around. EReport
  // when the data does not fit a QR code.
  void LoadQRCode(const std::string& data, int quietZone = 1);
  void Clear();
  bool Empty() const;
  int Width() const;  // pixels of the picture itself
  int Height() const;
  // Pixels darker than `threshold` (0..255 of luminance, transparent is light) as rows of
  // bits, most significant bit first, each row padded to whole bytes.
  std::vector<uint8_t> Monochrome(int threshold = 128) const;

  struct Impl;
  const Impl* impl() const { return impl_.get(); }

private:
  std::shared_ptr<Impl> impl_;
};

// The modules of a QR code of `data` in byte mode at error level `ecLevel` (0 L, 1 M, 2 Q,
// 3 H), row by row, true for dark, without quiet zone; `size` modules per side. EReport when
// the data does not fit.
std::vector<bool> QRCodeModules(const std::string& data, int ecLevel, int& size);

class TBand;
class TReport;

namespace detail {
struct TPlacement;
}

// What bands and controls share: a name to find them by and whether they print.
class TReportObject {
public:
  virtual ~TReportObject() = default;
  TReportObject(const TReportObject&) = delete;
  TReportObject& operator=(const TReportObject&) = delete;

  const std::string& Name() const { return name_; }
  bool Visible = true;

protected:
  explicit TReportObject(std::string name) : name_(std::move(name)) {}

private:
  std::string name_;
};

class TControl : public TReportObject {
public:
  double Left = 0, Top = 0, Width = 0, Height = 0;  // in the band
  TBorders Borders;
  uint32_t Color = kTransparent;  // fill behind the content
  // The form's own classification of its controls (which font rule applies...); the engine
  // never reads it.
  int Tag = 0;
  // When the band grows past its height, the control grows by as much (frames and cells of
  // a row that must meet the tallest memo).
  bool StretchWithBand = false;
  // Before the control is placed, each time its band prints: may change any property;
  // `print` false leaves the control out this time.
  std::function<void(TControl&, bool& print)> BeforePrint;
  std::function<void(TControl&)> AfterPrint;

  TBand& Band() const { return *band_; }

  // Places the control at (x, y) of the page: appends its drawing and answers the height it
  // takes (its Height unless its content makes it grow).
  virtual double Place(detail::TPlacement& placement, double x, double y) const = 0;

protected:
  TControl(TBand& band, std::string name) : TReportObject(std::move(name)), band_(&band) {}
  void PlaceFrame(detail::TPlacement& placement, double x, double y, double height) const;

private:
  TBand* band_;
};

// One line of text (or several when WordWrap and the width is too small), clipped to the
// control unless AutoSize.
class TLabel : public TControl {
public:
  TLabel(TBand& band, std::string name) : TControl(band, std::move(name)) {}
  std::string Caption;
  TFont Font;
  THAlign Alignment = THAlign::Left;
  TVAlign Layout = TVAlign::Top;
  bool WordWrap = false;
  bool AutoSize = false;  // the width follows the text
  int Angle = 0;          // 0, 90 (reads upwards) or 270 (reads downwards)
  double Padding = 1;     // pixels between the frame and the text
  // "<b>", "<i>" and "<u>" with their closing tags set bold, italic and underline; every
  // other character prints as it is.
  bool AllowHtml = false;
  double Place(detail::TPlacement& placement, double x, double y) const override;
  // The width available to the text.
  double ClientWidth() const { return Width - 2 * Padding; }
};

// Lines of text that wrap and, with AutoStretch, grow downwards.
class TMemo : public TLabel {
public:
  TMemo(TBand& band, std::string name) : TLabel(band, std::move(name)) { WordWrap = true; }
  bool AutoStretch = false;
  double Place(detail::TPlacement& placement, double x, double y) const override;
};

// Page numbers: Format with "{page}" and "{pages}" replaced by the page's number and the
// page count of its report (a chained report counts apart), as the pages are drawn.
class TSystemInfo : public TLabel {
public:
  TSystemInfo(TBand& band, std::string name) : TLabel(band, std::move(name)) {}
  std::string Format = "{page}";
  double Place(detail::TPlacement& placement, double x, double y) const override;
};

class TImage : public TControl {
public:
  TImage(TBand& band, std::string name) : TControl(band, std::move(name)) {}
  TPicture Picture;
  bool Stretch = false;  // fill the box, ignoring proportions
  bool Scaled = false;   // fit the box keeping proportions
  bool Center = false;   // centred in the box (otherwise at its top left)
  bool Smooth = true;    // false: nearest-pixel scaling (QR codes, barcodes)
  double Place(detail::TPlacement& placement, double x, double y) const override;
};

// Rules, frames and fills. A line is drawn along the box's middle.
class TShape : public TControl {
public:
  enum class TKind { Rectangle, HorizontalLine, VerticalLine };
  TShape(TBand& band, std::string name) : TControl(band, std::move(name)) {}
  TKind Kind = TKind::Rectangle;
  double PenWidth = 1;
  uint32_t PenColor = 0x000000;
  uint32_t BrushColor = kTransparent;
  bool Dotted = false;  // lines drawn as dots of the pen's width (cutting lines)
  double Place(detail::TPlacement& placement, double x, double y) const override;
};

// A linear barcode filling the box: bars scaled to the width, no human-readable text.
class TBarcode : public TControl {
public:
  // Code 128 A and B keep to their subset where the data allows and switch where it needs
  // (the encoder's automatic choice); C takes an even number of digits; Interleaved 2 of 5
  // an even number of digits (an odd count gets a leading zero).
  enum class TKind { Code128A, Code128B, Code128C, Interleaved2of5 };
  TBarcode(TBand& band, std::string name) : TControl(band, std::move(name)) {}
  TKind Kind = TKind::Code128C;
  std::string Caption;
  uint32_t BarColor = 0x000000;
  double Margin = 0;  // light pixels left and right inside the box
  // Nothing for an empty Caption; EReport when the data cannot be encoded ("Código de barras
  // inválido: ...").
  double Place(detail::TPlacement& placement, double x, double y) const override;
};

class TQRCode : public TControl {
public:
  TQRCode(TBand& band, std::string name) : TControl(band, std::move(name)) {}
  std::string Data;
  int ErrorLevel = 1;  // 0 L, 1 M, 2 Q, 3 H
  int QuietZone = 1;   // light modules around
  // The largest square that fits the box, centred.
  double Place(detail::TPlacement& placement, double x, double y) const override;
};

enum class TBandType { Title, PageHeader, ColumnHeader, Detail, ColumnFooter, Summary, PageFooter };

class TBand : public TReportObject {
public:
  TBandType Type() const { return type_; }
  double Height = 0;
  // Pixels right of the left margin where the band starts (room for a panel printed beside
  // the bands); read after BeforePrint, so the event may move its own band.
  double Left = 0;
  // Grows to fit controls that grow (memos); otherwise keeps Height.
  bool AutoExpand = true;
  TBorders Borders;
  uint32_t Color = kTransparent;
  // Starts a new page before it (not on a page's first band).
  bool PageBreak = false;
  // Before the band is laid out (controls may still change) and after it is placed.
  std::function<void(TBand&, bool& print)> BeforePrint;
  std::function<void(TBand&)> AfterPrint;

  TLabel& AddLabel(const std::string& name);
  TMemo& AddMemo(const std::string& name);
  TSystemInfo& AddSystemInfo(const std::string& name);
  TImage& AddImage(const std::string& name);
  TShape& AddShape(const std::string& name);
  TBarcode& AddBarcode(const std::string& name);
  TQRCode& AddQRCode(const std::string& name);

  // The band printed right after this one, whenever this one prints (a band left out leaves
  // out its children); one per band, so a chain of children is Child() of Child().
  TBand& AddChild(const std::string& name);
  TBand* Child() const { return child_.get(); }

  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  TReport& Report() const { return *report_; }

  TBand(TReport& report, TBandType type, std::string name)
      : TReportObject(std::move(name)), type_(type), report_(&report) {}

private:
  template <class T>
  T& Add(const std::string& name);

  TBandType type_;
  TReport* report_;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::unique_ptr<TBand> child_;
};

// A detail list of its own, printed after each print of its master band (any band of the
// flow, a child band or a band of another sub-detail): its header bands, its detail bands
// once per record, its footer bands; nothing at all when it has no record.
class TSubDetail {
public:
  explicit TSubDetail(TReport& report) : report_(&report) {}
  TBand& AddHeader(const std::string& name);
  TBand& AddDetail(const std::string& name);
  TBand& AddFooter(const std::string& name);
  // As TReport::NeedData.
  std::function<bool(int record)> NeedData;
  // Its detail bands side by side, as TReport::Columns.
  int Columns = 1;
  double ColumnSpacing = 0;

  const std::vector<std::unique_ptr<TBand>>& Headers() const { return headers_; }
  const std::vector<std::unique_ptr<TBand>>& Details() const { return details_; }
  const std::vector<std::unique_ptr<TBand>>& Footers() const { return footers_; }

private:
  TReport* report_;
  std::vector<std::unique_ptr<TBand>> headers_, details_, footers_;
};

struct TPageSetup {
  double Width = 210;   // millimetres, as printed (landscape: the longer side)
  double Height = 297;  // millimetres; ignored with UnlimitedHeight
  // Roll paper: one page as tall as its content.
  bool UnlimitedHeight = false;
  double MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;  // millimetres

  static TPageSetup Sized(double widthMm, double heightMm) {
    TPageSetup p;
    p.Width = widthMm;
    p.Height = heightMm;
    return p;
  }
  static TPageSetup A4() { return {}; }
  static TPageSetup A4Landscape() { return Sized(297, 210); }
  static TPageSetup A5Landscape() { return Sized(210, 148); }
  // A roll of that width (80, 90 or 110 mm...).
  static TPageSetup Roll(double widthMm) {
    TPageSetup p = Sized(widthMm, 0);
    p.UnlimitedHeight = true;
    return p;
  }
};

// A watermark: text drawn large and slanted across every page, under the contents.
struct TWatermark {
  std::string Text;  // "" for none; line breaks allowed
  TWatermark() {
    Font.Size = 48;
    Font.Bold = true;
  }
  TFont Font;
  uint32_t Color = 0xC0C0C0;
  double Angle = -45;  // degrees, counter-clockwise negative
};

struct TPdfOptions {
  std::string Title, Subject, Keywords, Author, Creator;
  // Fonts are always embedded (as subsets); the switch is kept for callers that set it.
  bool EmbedFonts = true;
};

struct TPrintOptions {
  std::string Printer;  // a CUPS queue; "" or a queue not installed: the default printer
  int Copies = 1;
  bool Duplex = false;  // false prints one-sided even where the queue defaults to duplex
  std::string JobTitle;
};

// Prepared pages of one or more preparations, ready for output. Each page keeps the page
// number and count of the preparation it came from.
class TPreparedPages {
public:
  TPreparedPages();
  ~TPreparedPages();
  TPreparedPages(TPreparedPages&&) noexcept;
  TPreparedPages& operator=(TPreparedPages&&) noexcept;

  int PageCount() const;
  void Clear();
  // Moves the pages of `other` after these; `other` is left empty.
  void Append(TPreparedPages&& other);
  // Page size in millimetres.
  double PageWidthMm(int page) const;
  double PageHeightMm(int page) const;
  // The texts of a page, in drawing order (for tests and text exports).
  std::vector<std::string> PageTexts(int page) const;

  // The whole document as PDF bytes; every page keeps its own size. EReport on a cairo
  // failure.
  std::string ToPDF(const TPdfOptions& options = {}) const;
  // Writes ToPDF to the file (replacing it whole; rtl::EFCreateError on failure) or stream.
  void SaveToPDF(const std::string& fileName, const TPdfOptions& options = {}) const;
  void SaveToPDF(rtl::TStream& stream, const TPdfOptions& options = {}) const;
  // One page as PNG bytes at `dpi`, on white.
  std::string PageToPNG(int page, double dpi = 96) const;
  // Every page as HTML: one absolutely positioned block per page, texts as text, pictures,
  // barcodes and QR codes as embedded PNG.
  std::string ToHTML(const std::string& title = "") const;

  struct Page;
  std::vector<std::unique_ptr<Page>>& Pages() { return pages_; }
  const std::vector<std::unique_ptr<Page>>& Pages() const { return pages_; }

private:
  std::vector<std::unique_ptr<Page>> pages_;
};

// A PDF export: the prepared pages to FileName, or to Stream when it is set (not owned).
struct TPdfFilter {
  bool ShowProgress = true;  // kept for the callers; the export shows no progress window
  std::string FileName;
  rtl::TStream* Stream = nullptr;
  TPdfOptions Options;
  // EReport "Arquivo PDF não informado" with neither; rtl::EFCreateError for a file that
  // cannot be written.
  void Export(const TPreparedPages& pages) const;
};

class TReport {
public:
  TReport();
  ~TReport();
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;

  std::string Title;  // the PDF title and print job name when the caller gives none
  TPageSetup Page;
  bool ShowProgress = true;  // kept for the callers; preparing shows no progress window
  bool PrintDialog = false;  // no dialog on Linux: the options below go to the job as set
  TPrintOptions PrintOptions;
  int Columns = 1;  // detail bands side by side, filled left to right then down
  double ColumnSpacing = 0;
  TWatermark Watermark;
  // Called before each round of detail bands with the record number from 0; false ends the
  // details. Without it the details print once.
  std::function<bool(int record)> NeedData;
  // Before the first page.
  std::function<void(TReport&)> BeforePrint;

  TBand& AddBand(TBandType type, const std::string& name);
  // A sub-detail printed after each print of `master` (a band of this report).
  TSubDetail& AddSubDetail(TBand& master);
  const std::vector<std::unique_ptr<TBand>>& Bands() const { return bands_; }
  std::vector<TSubDetail*> SubDetails() const;

  // The band or control of that name (any depth, children and sub-details included);
  // null when none.
  TReportObject* FindObject(const std::string& name) const;

  // Lays the report out into new pages (events run now) and returns them; Prepared() keeps
  // them too. An event's exception passes out and leaves no pages.
  TPreparedPages& Prepare();
  TPreparedPages& Prepared() { return prepared_; }
  // While preparing (in the events): the number of the page being laid out, from 1; the
  // page position (pixels from the page's top) where the band being laid out goes, and where
  // the room of the flow ends (the top of the page footers, as reserved when the page began,
  // after its page headers printed: a page header may show or hide the page's footers).
  int PageNumber() const { return pageNumber_; }
  double FlowTop() const { return flowTop_; }
  double FlowLimit() const { return flowLimit_; }

private:
  friend class TSubDetail;
  struct Layout;
  friend struct Layout;

  std::vector<std::unique_ptr<TBand>> bands_;
  struct SubDetailLink {
    TBand* master;
    std::unique_ptr<TSubDetail> sub;
  };
  std::vector<SubDetailLink> subDetails_;
  TPreparedPages prepared_;
  int pageNumber_ = 0;
  double flowTop_ = 0, flowLimit_ = 0;
};

// Reports prepared one after the other into one document, each numbered apart.
class TCompositeReport {
public:
  void Add(TReport& report) { reports_.push_back(&report); }
  void Clear() { reports_.clear(); }
  TPreparedPages& Prepare();
  TPreparedPages& Prepared() { return prepared_; }

private:
  std::vector<TReport*> reports_;
  TPreparedPages prepared_;
};

// Every band's height and every control's place, size and label font multiplied by `fator`
// (a form drawn at 96 pixels per inch redrawn at another density); nothing for a factor that
// is not positive or is 1. Sub-details' bands included.
void Reescalar(TReport& r, double fator);

}  // namespace report
