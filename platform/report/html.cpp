// The HTML export: every page a positioned block at its size in CSS pixels (96 per inch, as
// the report's own), texts as text, pictures, barcodes and QR codes as embedded PNG.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/report/report.h"
#include "platform/report/report_internal.h"
#include "platform/rtl/encoding.h"

namespace report {

namespace {

std::string Escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r': break;
      case '\n': out += "<br>"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Px(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fpx", v);
  return buf;
}

std::string Css(uint32_t rgb) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
  return buf;
}

// The operation alone, drawn at 2 pixels per report pixel, as a data URI.
std::string OpPicture(const detail::TOp& op, const TPreparedPages::Page& page) {
  const double k = 2;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                 std::max(1, static_cast<int>(std::ceil(op.W * k))),
                                 std::max(1, static_cast<int>(std::ceil(op.H * k)))),
      cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  cairo_scale(cr, k, k);
  cairo_translate(cr, -op.X, -op.Y);
  TPreparedPages::Page one;
  one.Width = page.Width;
  one.Height = page.Height;
  one.Ops.push_back(op);
  one.Ops.back().Clip = false;
  detail::DrawPage(cr, one);
  cairo_destroy(cr);
  return "data:image/png;base64," + rtl::EncodeBase64(detail::SurfaceToPNG(surface.get()));
}

}  // namespace

std::string TPreparedPages::ToHTML(const std::string& title) const {
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
      "</title><style>.p{position:relative;background:#fff;margin:8px auto;overflow:hidden;"
      "box-shadow:0 0 4px #888}.p>*{position:absolute;box-sizing:border-box;margin:0}"
      "</style></head><body style=\"background:#ddd\">\n";
  for (const auto& page : pages_) {
    html += "<div class=\"p\" style=\"width:" + Px(page->Width) + ";height:" + Px(page->Height) +
            "\">\n";
    for (const detail::TOp& op : page->Ops) {
      const std::string box = "left:" + Px(op.X) + ";top:" + Px(op.Y) + ";width:" + Px(op.W) +
                              ";height:" + Px(op.H) + ";";
      if (op.Kind == detail::TOp::kText && op.Angle == 0) {
        const std::string text =
            op.SystemInfo ? detail::SystemInfoText(op.Text, page->Number, page->Count) : op.Text;
        const char* align = op.Align == THAlign::Center  ? "center"
                            : op.Align == THAlign::Right ? "right"
                            : op.Align == THAlign::Justify ? "justify"
                                                           : "left";
        html += "<div style=\"" + box + "padding:" + Px(op.SystemInfo ? op.Padding : op.TX) +
                ";font-family:'" + Escape(op.Font.Name) + "';font-size:" +
                Px(op.Font.Size * 96 / 72) + ";" + (op.Font.Bold ? "font-weight:bold;" : "") +
                (op.Font.Italic ? "font-style:italic;" : "") +
                (op.Font.Underline ? "text-decoration:underline;" : "") +
                "color:" + Css(op.Font.Color) + ";text-align:" + align +
                ";white-space:pre-wrap;overflow:hidden\">" + Escape(text) + "</div>\n";
      } else if (op.Kind == detail::TOp::kRect) {
        std::string style = box;
        if (op.Fill != kTransparent) style += "background:" + Css(op.Fill) + ";";
        const std::string pen = Px(op.Pen) + " solid " + Css(op.PenColor) + ";";
        if (op.Sides & 1u) style += "border-left:" + pen;
        if (op.Sides & 2u) style += "border-top:" + pen;
        if (op.Sides & 4u) style += "border-right:" + pen;
        if (op.Sides & 8u) style += "border-bottom:" + pen;
        html += "<div style=\"" + style + "\"></div>\n";
      } else if (op.Kind == detail::TOp::kLine) {
        const double w = std::max(op.W, op.Pen), h = std::max(op.H, op.Pen);
        html += "<div style=\"left:" + Px(op.X - (op.W == 0 ? op.Pen / 2 : 0)) + ";top:" +
                Px(op.Y - (op.H == 0 ? op.Pen / 2 : 0)) + ";width:" + Px(w) + ";height:" + Px(h) +
                ";background:" + Css(op.PenColor) + "\"></div>\n";
      } else {
        html += "<img alt=\"" + Escape(op.Text) + "\" style=\"" + box + "\" src=\"" +
                OpPicture(op, *page) + "\">\n";
      }
    }
    html += "</div>\n";
  }
  html += "</body></html>\n";
  return html;
}

}  // namespace report
