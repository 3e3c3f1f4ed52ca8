// Laying the bands out into pages. Order on a page: page headers, the title (first page
// only), column headers, then details (with their sub-details) and, after the last record,
// the summary; the column footers follow the page's last detail and the page footers sit at
// the bottom margin. A band that does not fit the room left above the footers starts a new
// page; a band taller than a whole page is printed on a page of its own and runs past the
// bottom margin. With unlimited height (roll paper) nothing breaks and the one page is as
// tall as its content.
#include "platform/report/report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/report/report_internal.h"

namespace report {

using detail::TOp;

namespace {

void Shift(std::vector<TOp>& ops, double dy) {
  for (TOp& op : ops) {
    op.Y += dy;
    op.CY += dy;
  }
}

TReportObject* FindIn(const TBand& band, const std::string& name) {
  for (const TBand* b = &band; b != nullptr; b = b->Child()) {
    if (b->Name() == name) return const_cast<TBand*>(b);
    for (const auto& c : b->Controls())
      if (c->Name() == name) return c.get();
  }
  return nullptr;
}

}  // namespace

struct TReport::Layout {
  explicit Layout(TReport& r) : report(r) {}

  TReport& report;
  TPreparedPages pages;
  TPreparedPages::Page* page = nullptr;
  double pageW = 0, pageH = 0, ml = 0, mt = 0, mr = 0, mb = 0;
  double y = 0;
  double limit = 0;   // where the room for bands ends (the footers start)
  bool body = false;  // the page holds a band other than its headers
  int column = 0;
  double rowHeight = 0;

  std::vector<TBand*> Of(TBandType type) const {
    std::vector<TBand*> out;
    for (const auto& b : report.bands_)
      if (b->Type() == type) out.push_back(b.get());
    return out;
  }

  static double FixedHeight(const std::vector<TBand*>& bands) {
    double h = 0;
    for (const TBand* b : bands)
      for (; b != nullptr; b = b->Child())
        if (b->Visible) h += b->Height;
    return h;
  }

  // Lays the band out at (x, top) into `ops`; answers the height it takes, or -1 when it is
  // not printed this time. The AfterPrint events run once the band has its place.
  double LayoutBand(TBand& band, double x, double top, double width, std::vector<TOp>& ops) {
    std::vector<bool> printed;
    const double h = LayoutBandParts(band, x, top, width, ops, printed);
    if (h >= 0) RunAfter(band, printed);
    return h;
  }

  static void RunAfter(TBand& band, const std::vector<bool>& printed) {
    const auto& controls = band.Controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (printed[i] && controls[i]->AfterPrint) controls[i]->AfterPrint(*controls[i]);
    if (band.AfterPrint) band.AfterPrint(band);
  }

  double LayoutBandParts(TBand& band, double x, double top, double width, std::vector<TOp>& ops,
                         std::vector<bool>& printed) {
    if (!band.Visible) return -1;
    bool print = true;
    if (band.BeforePrint) band.BeforePrint(band, print);
    if (!print || !band.Visible) return -1;
    x += band.Left;
    const auto& controls = band.Controls();
    std::vector<std::vector<TOp>> placed(controls.size());
    printed.assign(controls.size(), false);
    detail::TPlacement placement;
    double height = band.Height;
    // Controls that grow set the band's height; those that follow the band are placed then.
    for (std::size_t i = 0; i < controls.size(); ++i) {
      TControl& c = *controls[i];
      if (c.StretchWithBand || !c.Visible) continue;
      bool show = true;
      if (c.BeforePrint) c.BeforePrint(c, show);
      if (!show || !c.Visible) continue;
      placement.Ops = &placed[i];
      const double h = c.Place(placement, x + c.Left, top + c.Top);
      printed[i] = true;
      if (band.AutoExpand) height = std::max(height, c.Top + h);
    }
    placement.Stretch = height - band.Height;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      TControl& c = *controls[i];
      if (!c.StretchWithBand || !c.Visible) continue;
      bool show = true;
      if (c.BeforePrint) c.BeforePrint(c, show);
      if (!show || !c.Visible) continue;
      placement.Ops = &placed[i];
      c.Place(placement, x + c.Left, top + c.Top);
      printed[i] = true;
    }
    if (band.Color != kTransparent || band.Borders.Any()) {
      TOp& op = ops.emplace_back();
      op.Kind = TOp::kRect;
      op.X = x;
      op.Y = top;
      op.W = width;
      op.H = height;
      op.Fill = band.Color;
      op.Sides = (band.Borders.Left ? 1u : 0u) | (band.Borders.Top ? 2u : 0u) |
                 (band.Borders.Right ? 4u : 0u) | (band.Borders.Bottom ? 8u : 0u);
      op.Pen = band.Borders.Width;
      op.PenColor = band.Borders.Color;
    }
    for (auto& list : placed)
      for (TOp& op : list) ops.push_back(std::move(op));
    return height;
  }

  void NewPage() {
    auto p = std::make_unique<TPreparedPages::Page>();
    p->Width = pageW;
    p->Height = report.Page.UnlimitedHeight ? 0 : pageH;
    p->Watermark = report.Watermark;
    pages.Pages().push_back(std::move(p));
    page = pages.Pages().back().get();
    report.pageNumber_ = pages.PageCount();
    y = mt;
    column = 0;
    rowHeight = 0;
    body = false;
    limit = 1e12;
    report.flowLimit_ = limit;
    for (TBand* b : Of(TBandType::PageHeader)) Place(*b, false);
    // After the headers, whose events may show or hide this page's footers.
    limit = report.Page.UnlimitedHeight
                ? 1e12
                : pageH - mb - FixedHeight(Of(TBandType::PageFooter)) -
                      FixedHeight(Of(TBandType::ColumnFooter));
    report.flowLimit_ = limit;
    if (pages.PageCount() == 1)
      for (TBand* b : Of(TBandType::Title)) Place(*b, false);
    for (TBand* b : Of(TBandType::ColumnHeader)) Place(*b, false);
  }

  void EndPage() {
    EndRow();
    for (TBand* b : Of(TBandType::ColumnFooter)) Place(*b, false);
    std::vector<TOp> ops;
    double footer = 0;
    report.flowTop_ = limit;
    for (TBand* b : Of(TBandType::PageFooter))
      for (TBand* c = b; c != nullptr; c = c->Child()) {
        const double h = LayoutBand(*c, ml, footer, pageW - ml - mr, ops);
        if (h > 0) footer += h;
      }
    Shift(ops, report.Page.UnlimitedHeight ? y : pageH - mb - footer);
    for (TOp& op : ops) page->Ops.push_back(std::move(op));
    if (report.Page.UnlimitedHeight) page->Height = y + footer + mb;
  }

  void EndRow() {
    if (column == 0) return;
    y += rowHeight;
    column = 0;
    rowHeight = 0;
  }

  // Places the band and its children at the flow position, breaking the page when it does
  // not fit and `breaks` allows, each followed by its sub-details.
  void Place(TBand& band, bool breaks, int columns = 1, double spacing = 0) {
    // A child prints only when the band before it printed.
    for (TBand* b = &band; b != nullptr; b = b->Child()) {
      if (!PlaceOne(*b, breaks, columns, spacing)) break;
      PrintSubDetails(*b);
    }
  }

  bool PlaceOne(TBand& band, bool breaks, int columns, double spacing) {
    // A band that does not print breaks no page.
    if (!band.Visible) return false;
    columns = std::max(1, columns);
    if (columns == 1) EndRow();
    const double usable = pageW - ml - mr;
    const double width = columns == 1 ? usable : (usable - (columns - 1) * spacing) / columns;
    const double x = ml + column * (width + spacing);
    if (breaks && band.PageBreak && body && column == 0) {
      EndPage();
      NewPage();
    }
    std::vector<TOp> ops;
    std::vector<bool> printed;
    report.flowTop_ = y;
    double h = LayoutBandParts(band, x, 0, width, ops, printed);
    if (h < 0) return false;
    if (breaks && body && column == 0 && y + h > limit) {
      EndPage();
      NewPage();
      // Laid out again on its new page: the page's events (a footer that widens the boxes
      // of the pages after it, a page number) reach it as they reach the bands after it.
      ops.clear();
      report.flowTop_ = y;
      h = LayoutBandParts(band, x, 0, width, ops, printed);
      if (h < 0) return false;
    }
    RunAfter(band, printed);
    Shift(ops, y);
    for (TOp& op : ops) page->Ops.push_back(std::move(op));
    if (breaks) body = true;
    if (columns == 1) {
      y += h;
      return true;
    }
    rowHeight = std::max(rowHeight, h);
    if (++column == columns) EndRow();
    return true;
  }

  void PrintSubDetails(TBand& master) {
    for (auto& link : report.subDetails_) {
      if (link.master != &master) continue;
      TSubDetail& sub = *link.sub;
      // Without a first record the sub-detail prints nothing, headers included.
      if (sub.NeedData && !sub.NeedData(0)) continue;
      for (auto& b : sub.Headers()) Place(*b, true);
      for (int rec = 0; rec == 0 || !sub.NeedData || sub.NeedData(rec); ++rec) {
        for (auto& b : sub.Details()) Place(*b, true, sub.Columns, sub.ColumnSpacing);
        if (!sub.NeedData) break;
      }
      EndRow();
      for (auto& b : sub.Footers()) Place(*b, true);
    }
  }

  void Run() {
    pageW = report.Page.Width * kPixelsPerMm;
    pageH = report.Page.Height * kPixelsPerMm;
    ml = report.Page.MarginLeft * kPixelsPerMm;
    mt = report.Page.MarginTop * kPixelsPerMm;
    mr = report.Page.MarginRight * kPixelsPerMm;
    mb = report.Page.MarginBottom * kPixelsPerMm;
    if (report.BeforePrint) report.BeforePrint(report);
    NewPage();
    const std::vector<TBand*> details = Of(TBandType::Detail);
    if (!details.empty()) {
      for (int rec = 0; report.NeedData ? report.NeedData(rec) : rec == 0; ++rec) {
        for (TBand* b : details) Place(*b, true, report.Columns, report.ColumnSpacing);
      }
    }
    EndRow();
    for (TBand* b : Of(TBandType::Summary)) Place(*b, true);
    EndPage();
    const int count = pages.PageCount();
    for (int i = 0; i < count; ++i) {
      pages.Pages()[static_cast<std::size_t>(i)]->Number = i + 1;
      pages.Pages()[static_cast<std::size_t>(i)]->Count = count;
    }
  }
};

TReport::TReport() = default;
TReport::~TReport() = default;

TBand& TReport::AddBand(TBandType type, const std::string& name) {
  bands_.push_back(std::make_unique<TBand>(*this, type, name));
  return *bands_.back();
}

TSubDetail& TReport::AddSubDetail(TBand& master) {
  subDetails_.push_back({&master, std::make_unique<TSubDetail>(*this)});
  return *subDetails_.back().sub;
}

std::vector<TSubDetail*> TReport::SubDetails() const {
  std::vector<TSubDetail*> out;
  for (const auto& link : subDetails_) out.push_back(link.sub.get());
  return out;
}

TReportObject* TReport::FindObject(const std::string& name) const {
  for (const auto& b : bands_)
    if (TReportObject* o = FindIn(*b, name)) return o;
  for (const auto& link : subDetails_)
    for (const auto* list : {&link.sub->Headers(), &link.sub->Details(), &link.sub->Footers()})
      for (const auto& b : *list)
        if (TReportObject* o = FindIn(*b, name)) return o;
  return nullptr;
}

TPreparedPages& TReport::Prepare() {
  prepared_.Clear();
  Layout layout(*this);
  layout.Run();
  prepared_ = std::move(layout.pages);
  pageNumber_ = 0;
  return prepared_;
}

TBand& TSubDetail::AddHeader(const std::string& name) {
  headers_.push_back(std::make_unique<TBand>(*report_, TBandType::ColumnHeader, name));
  return *headers_.back();
}
TBand& TSubDetail::AddDetail(const std::string& name) {
  details_.push_back(std::make_unique<TBand>(*report_, TBandType::Detail, name));
  return *details_.back();
}
TBand& TSubDetail::AddFooter(const std::string& name) {
  footers_.push_back(std::make_unique<TBand>(*report_, TBandType::ColumnFooter, name));
  return *footers_.back();
}

TPreparedPages& TCompositeReport::Prepare() {
  prepared_.Clear();
  for (TReport* r : reports_) prepared_.Append(std::move(r->Prepare()));
  return prepared_;
}

namespace {

void ReescalarBanda(TBand& b, double fator) {
  for (TBand* c = &b; c != nullptr; c = c->Child()) {
    c->Height *= fator;
    for (const auto& ctl : c->Controls()) {
      ctl->Left *= fator;
      ctl->Top *= fator;
      ctl->Width *= fator;
      ctl->Height *= fator;
      if (auto* l = dynamic_cast<TLabel*>(ctl.get())) l->Font.Size *= fator;
    }
  }
}

}  // namespace

void Reescalar(TReport& r, double fator) {
  if (fator <= 0 || fator == 1) return;
  for (const auto& b : r.Bands()) ReescalarBanda(*b, fator);
  for (TSubDetail* sub : r.SubDetails())
    for (const auto* lista : {&sub->Headers(), &sub->Details(), &sub->Footers()})
      for (const auto& b : *lista) ReescalarBanda(*b, fator);
}

}  // namespace report
