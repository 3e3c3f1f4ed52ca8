// Text layout: one pango context per thread at 96 dpi with unhinted metrics, so that a layout
// measured here draws the same on a PDF, a PNG of any resolution or the measuring surface.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/report/report.h"
#include "platform/report/report_internal.h"

namespace report {

namespace {

// The families the forms name that fontconfig does not match to a font of the same kind
// (Arial, Times New Roman and Courier New go to their Liberation twins by fontconfig's own
// aliases): a monospaced console face stays monospaced.
std::string Family(const std::string& name) {
  if (name.empty()) return "Sans";
  if (name == "Lucida Console") return "Lucida Console,DejaVu Sans Mono,monospace";
  return name;
}

class TMeasuring {
public:
  TMeasuring() {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cr_ = cairo_create(surface_);
    context_ = pango_cairo_create_context(cr_);
    pango_cairo_context_set_resolution(context_, 96);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
  }
  ~TMeasuring() {
    for (auto& [key, desc] : fonts_) pango_font_description_free(desc);
    g_object_unref(context_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  TMeasuring(const TMeasuring&) = delete;
  TMeasuring& operator=(const TMeasuring&) = delete;

  PangoContext* Context() const { return context_; }

  const PangoFontDescription* Font(const TFont& font) {
    std::string key = font.Name;
    key += '|';
    key += std::to_string(static_cast<int>(std::lround(font.Size * 100)));
    key += font.Bold ? 'b' : '-';
    key += font.Italic ? 'i' : '-';
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, Family(font.Name).c_str());
    pango_font_description_set_size(desc, static_cast<gint>(std::lround(font.Size * PANGO_SCALE)));
    pango_font_description_set_weight(desc, font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    fonts_.emplace(key, desc);
    return desc;
  }

private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  PangoContext* context_;
  std::unordered_map<std::string, PangoFontDescription*> fonts_;
};

TMeasuring& Measuring() {
  thread_local TMeasuring measuring;
  return measuring;
}

// Pango takes UTF-8 only: bytes that are not are read as Windows-1252 elsewhere; here an
// invalid byte becomes U+FFFD rather than failing the whole layout.
std::string ValidUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out = fixed;
  g_free(fixed);
  return out;
}

const char* const kTags[] = {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>"};

// Pango markup of a text in which only the tags above are markup.
std::string Markup(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool tag = false;
    for (const char* t : kTags) {
      const std::size_t n = std::char_traits<char>::length(t);
      if (text.compare(i, n, t) == 0) {
        out.append(t, n);
        i += n;
        tag = true;
        break;
      }
    }
    if (tag) continue;
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += text[i];
    }
    ++i;
  }
  return out;
}

}  // namespace

namespace detail {

std::string StripHtml(const std::string& text) {
  std::string out = text;
  for (const char* t : kTags) {
    const std::string tag = t;
    for (std::size_t p = out.find(tag); p != std::string::npos; p = out.find(tag, p)) out.erase(p, tag.size());
  }
  return out;
}

TTextLayout::TTextLayout(PangoLayout* layout) : layout_(layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  width_ = static_cast<double>(logical.x + logical.width) / PANGO_SCALE;
  height_ = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
}

TTextLayout::~TTextLayout() { g_object_unref(layout_); }

std::shared_ptr<TTextLayout> MakeLayout(const std::string& text, const TFont& font,
                                        double wrapWidth, THAlign align, bool html) {
  TMeasuring& m = Measuring();
  PangoLayout* layout = pango_layout_new(m.Context());
  pango_layout_set_font_description(layout, m.Font(font));
  const std::string valid = ValidUtf8(text);
  if (html) {
    const std::string markup = Markup(valid);
    pango_layout_set_markup(layout, markup.data(), static_cast<int>(markup.size()));
  } else {
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
  }
  if (font.Underline) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  if (wrapWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(wrapWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    switch (align) {
      case THAlign::Center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
      case THAlign::Right:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
      case THAlign::Justify:
        pango_layout_set_justify(layout, TRUE);
        break;
      case THAlign::Left:
        break;
    }
  }
  return std::make_shared<TTextLayout>(layout);
}

std::string SystemInfoText(const std::string& format, int page, int pages) {
  std::string out;
  out.reserve(format.size() + 8);
  for (std::size_t i = 0; i < format.size();) {
    if (format.compare(i, 6, "{page}") == 0) {
      out += std::to_string(page);
      i += 6;
    } else if (format.compare(i, 7, "{pages}") == 0) {
      out += std::to_string(pages);
      i += 7;
    } else {
      out += format[i++];
    }
  }
  return out;
}

}  // namespace detail

double TextWidth(const std::string& text, const TFont& font) {
  return detail::MakeLayout(text, font, 0, THAlign::Left)->Width();
}

double TextHeight(const std::string& text, const TFont& font, double wrapWidth) {
  return detail::MakeLayout(text, font, wrapWidth > 0 ? wrapWidth : 0, THAlign::Left)->Height();
}

}  // namespace report
