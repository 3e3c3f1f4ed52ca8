#include "platform/report/template.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/report/report_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace report {

namespace {

const rtl::TFormatSettings& Brasil() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  return fs;
}

EReport Invalido(const std::string& why) { return EReport("Modelo de relatório inválido: " + why); }

// --- Texts with references ---------------------------------------------------------------------

struct TToken {
  enum TKind { Literal, Field, Variable, Page, Pages };
  TKind Kind = Literal;
  std::string A, B;  // literal text or dataset and field, or the variable's name
};

struct TExpr {
  std::vector<TToken> Tokens;
  bool HasPages() const {
    for (const TToken& t : Tokens)
      if (t.Kind == TToken::Page || t.Kind == TToken::Pages) return true;
    return false;
  }
  bool Empty() const { return Tokens.empty(); }
};

TToken Reference(const std::string& inner) {
  TToken t;
  const std::string ref = rtl::Trim(inner);
  if (rtl::SameText(ref, "Pagina#") || rtl::SameText(ref, "Page#")) {
    t.Kind = TToken::Page;
    return t;
  }
  if (rtl::SameText(ref, "TotalPaginas#") || rtl::SameText(ref, "TotalPages#")) {
    t.Kind = TToken::Pages;
    return t;
  }
  const std::size_t dot = ref.find('.');
  if (dot != std::string::npos && dot > 0) {
    t.Kind = TToken::Field;
    t.A = rtl::Trim(ref.substr(0, dot));
    std::string field = rtl::Trim(ref.substr(dot + 1));
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
      field = field.substr(1, field.size() - 2);
    t.B = field;
    return t;
  }
  t.Kind = TToken::Variable;
  t.A = ref;
  return t;
}

TExpr Compile(const std::string& text) {
  TExpr e;
  std::string literal;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '[') {
      // A reference ends at the first "]" outside double quotes.
      std::size_t j = i + 1;
      bool quoted = false;
      while (j < text.size() && (quoted || text[j] != ']')) {
        if (text[j] == '"') quoted = !quoted;
        ++j;
      }
      if (j < text.size()) {
        if (!literal.empty()) e.Tokens.push_back({TToken::Literal, std::move(literal), ""});
        literal.clear();
        e.Tokens.push_back(Reference(text.substr(i + 1, j - i - 1)));
        i = j + 1;
        continue;
      }
    }
    literal += text[i++];
  }
  if (!literal.empty()) e.Tokens.push_back({TToken::Literal, std::move(literal), ""});
  return e;
}

struct TFormato {
  std::string Mascara;
  std::string FormatoData;
};

bool Verdadeiro(const std::string& value) {
  const std::string v = rtl::Trim(value);
  return !(v.empty() || v == "0" || rtl::SameText(v, "N") || rtl::SameText(v, "F") ||
           rtl::SameText(v, "False") || rtl::AnsiSameText(v, "Não"));
}

// --- XML attributes ----------------------------------------------------------------------------

std::string Attr(xmlNode* n, const char* name, const std::string& def = "") {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  if (v == nullptr) return def;
  std::string s = reinterpret_cast<const char*>(v);
  xmlFree(v);
  return s;
}

bool HasAttr(xmlNode* n, const char* name) {
  return xmlHasProp(n, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

double Number(xmlNode* n, const char* name, double def) {
  if (!HasAttr(n, name)) return def;
  std::string s = rtl::Trim(Attr(n, name));
  std::replace(s.begin(), s.end(), ',', '.');
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end == nullptr || *end != '\0')
    throw Invalido("atributo " + std::string(name) + " não numérico: \"" + s + "\"");
  return v;
}

bool Flag(xmlNode* n, const char* name, bool def) {
  if (!HasAttr(n, name)) return def;
  return Verdadeiro(Attr(n, name));
}

uint32_t Color(xmlNode* n, const char* name, uint32_t def) {
  if (!HasAttr(n, name)) return def;
  std::string s = rtl::Trim(Attr(n, name));
  if (s.empty() || rtl::SameText(s, "Nenhuma")) return kTransparent;
  if (s[0] == '#') s.erase(0, 1);
  char* end = nullptr;
  const unsigned long v = std::strtoul(s.c_str(), &end, 16);
  if (s.size() != 6 || *end != '\0') throw Invalido("cor inválida \"" + s + "\"");
  return static_cast<uint32_t>(v);
}

std::string Name(xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

bool Is(xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE && Name(n) == name;
}

std::string Content(xmlNode* n) {
  xmlChar* c = xmlNodeGetContent(n);
  std::string s = c != nullptr ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}

void ReadBorders(xmlNode* n, TBorders& b) {
  b.Width = Number(n, "Espessura", b.Width);
  b.Color = Color(n, "CorBorda", b.Color);
  if (!HasAttr(n, "Bordas")) return;
  const std::string v = rtl::UpperCase(rtl::Trim(Attr(n, "Bordas")));
  if (v == "TODAS") {
    b.SetAll(true);
    return;
  }
  b.Left = v.find('E') != std::string::npos;
  b.Top = v.find('T') != std::string::npos;
  b.Right = v.find('D') != std::string::npos;
  b.Bottom = v.find('B') != std::string::npos;
}

}  // namespace

// --- The loaded template -----------------------------------------------------------------------

// A page of the template: its own banded report, prepared on each PrepareReport.
class TTemplatePage : public TReportObject {
public:
  explicit TTemplatePage(std::string name) : TReportObject(std::move(name)) {}
  TReport Report;
  TExpr Watermark;
  std::string MasterData;  // the dataset its detail bands walk
};

struct TTemplateReport::Impl {
  explicit Impl(TTemplateReport& o) : owner(o) {}

  TTemplateReport& owner;
  std::vector<std::unique_ptr<TTemplatePage>> pages;
  std::vector<std::pair<std::string, db::TDataSet*>> datasets;
  std::map<std::string, std::string> defaults;   // upper-cased name -> expression
  std::map<std::string, std::string> variables;  // set by the program
  TPreparedPages prepared;
  std::string folder;  // of the template file, for relative picture files
  int depth = 0;       // of variable evaluation, against variables that name themselves

  db::TDataSet* DataSet(const std::string& name) const {
    for (const auto& [n, ds] : datasets)
      if (rtl::SameText(n, name)) return ds;
    return nullptr;
  }

  db::TDataSet& ExigirDataSet(const std::string& name) const {
    db::TDataSet* ds = DataSet(name);
    if (ds == nullptr) throw EReport("Conjunto de dados desconhecido no modelo: " + name);
    return *ds;
  }

  std::string FieldText(const TToken& t, const TFormato& f) const {
    db::TDataSet& ds = ExigirDataSet(t.A);
    if (!ds.Active()) return "";
    db::TField* field = ds.FindField(t.B);
    if (field == nullptr) throw EReport("Campo desconhecido no modelo: " + t.A + "." + t.B);
    if (ds.IsEmpty() || field->IsNull()) return "";
    switch (field->DataType()) {
      case db::TFieldType::ftFloat:
      case db::TFieldType::ftBCD:
      case db::TFieldType::ftInteger:
      case db::TFieldType::ftLargeint:
        if (!f.Mascara.empty()) return rtl::FormatFloat(f.Mascara, field->AsExtended(), Brasil());
        if (field->DataType() == db::TFieldType::ftFloat)
          return rtl::FloatToStr(field->AsExtended(), Brasil());
        return field->AsString();
      case db::TFieldType::ftDate:
      case db::TFieldType::ftTime:
      case db::TFieldType::ftDateTime: {
        const rtl::TDateTime dt = field->AsDateTime();
        if (dt == 0) return "";
        std::string fmt = f.FormatoData;
        if (fmt.empty())
          fmt = field->DataType() == db::TFieldType::ftTime ? "hh:nn:ss"
                : rtl::TimeOf(dt) == 0                      ? "dd/mm/yyyy"
                                                            : "dd/mm/yyyy hh:nn:ss";
        return rtl::FormatDateTime(fmt, dt, Brasil());
      }
      case db::TFieldType::ftBoolean:
        return field->AsBoolean() ? "True" : "False";
      default:
        return field->AsString();
    }
  }

  std::string VariableText(const std::string& name) {
    const std::string key = rtl::UpperCase(name);
    auto it = variables.find(key);
    bool known = it != variables.end();
    if (!known) {
      it = defaults.find(key);
      known = it != defaults.end();
    }
    if (known) {
      const std::string expr = rtl::Trim(it->second);
      if (expr.size() >= 2 && expr.front() == '\'' && expr.back() == '\'')
        return rtl::StringReplace(expr.substr(1, expr.size() - 2), "''", "'", rtl::rfReplaceAll);
      if (depth > 8) throw EReport("Variável do modelo definida por si mesma: " + name);
      ++depth;
      std::string v = Eval(Compile(expr), {}, false);
      --depth;
      return v;
    }
    std::string value;
    bool handled = false;
    if (owner.OnGetValue) owner.OnGetValue(name, value, handled);
    if (!handled) throw EReport("Variável desconhecida no modelo: " + name);
    return value;
  }

  // The text; with forPages the page references become "{page}" and "{pages}", which the
  // page drawing fills in; otherwise they read as empty.
  std::string Eval(const TExpr& e, const TFormato& f, bool forPages) {
    std::string out;
    for (const TToken& t : e.Tokens) {
      switch (t.Kind) {
        case TToken::Literal: out += t.A; break;
        case TToken::Field: out += FieldText(t, f); break;
        case TToken::Variable: out += VariableText(t.A); break;
        case TToken::Page: if (forPages) out += "{page}"; break;
        case TToken::Pages: if (forPages) out += "{pages}"; break;
      }
    }
    return out;
  }

  // --- Building the report objects ------------------------------------------------------------

  struct TCondicao {
    TExpr VisivelSe, OcultoSe;
    bool Oculta(Impl& impl) const {
      if (!VisivelSe.Empty() && !Verdadeiro(impl.Eval(VisivelSe, {}, false))) return true;
      if (!OcultoSe.Empty() && Verdadeiro(impl.Eval(OcultoSe, {}, false))) return true;
      return false;
    }
  };

  TCondicao Condicao(xmlNode* n) {
    TCondicao c;
    if (HasAttr(n, "VisivelSe")) c.VisivelSe = Compile(Attr(n, "VisivelSe"));
    if (HasAttr(n, "OcultoSe")) c.OcultoSe = Compile(Attr(n, "OcultoSe"));
    return c;
  }

  // Box, visibility and stretching of any object.
  static void Position(xmlNode* n, TControl& c) {
    const double k = kPixelsPerMm;
    c.Left = Number(n, "X", 0) * k;
    c.Top = Number(n, "Y", 0) * k;
    c.Width = Number(n, "L", 0) * k;
    c.Height = Number(n, "A", 0) * k;
    c.Visible = Flag(n, "Visivel", true);
    c.StretchWithBand = Flag(n, "Estica", false);
  }

  void Common(xmlNode* n, TControl& c) {
    Position(n, c);
    c.Color = Color(n, "Cor", kTransparent);
    ReadBorders(n, c.Borders);
  }

  // The control's own event: the condition, then the program's event.
  template <class F>
  void Hook(TControl& c, TCondicao cond, F fill) {
    c.BeforePrint = [this, cond = std::move(cond), fill = std::move(fill)](TControl& self,
                                                                          bool& print) {
      if (cond.Oculta(*this)) {
        print = false;
        return;
      }
      fill(self);
      if (owner.OnBeforePrint) owner.OnBeforePrint(self);
    };
  }

  void ReadFont(xmlNode* n, TFont& f) {
    f.Name = Attr(n, "Fonte", f.Name);
    f.Size = Number(n, "Tamanho", f.Size);
    f.Bold = Flag(n, "Negrito", f.Bold);
    f.Italic = Flag(n, "Italico", f.Italic);
    f.Underline = Flag(n, "Sublinhado", f.Underline);
    const uint32_t color = Color(n, "CorFonte", f.Color);
    f.Color = color == kTransparent ? 0 : color;
  }

  static THAlign HAlign(const std::string& v) {
    if (rtl::SameText(v, "Centro")) return THAlign::Center;
    if (rtl::SameText(v, "Direita")) return THAlign::Right;
    if (rtl::SameText(v, "Justificado")) return THAlign::Justify;
    if (v.empty() || rtl::SameText(v, "Esquerda")) return THAlign::Left;
    throw Invalido("alinhamento \"" + v + "\"");
  }

  void ReadText(xmlNode* n, TBand& band) {
    const std::string name = Attr(n, "Nome");
    const std::string text = HasAttr(n, "Texto") ? Attr(n, "Texto") : rtl::Trim(Content(n));
    TExpr expr = Compile(text);
    const bool pagesRef = expr.HasPages();
    const bool grows = Flag(n, "Expande", false);
    TLabel* label = nullptr;
    if (pagesRef) {
      label = &band.AddSystemInfo(name);
    } else if (grows || Flag(n, "Quebra", false)) {
      TMemo& memo = band.AddMemo(name);
      memo.AutoStretch = grows;
      label = &memo;
    } else {
      label = &band.AddLabel(name);
    }
    Common(n, *label);
    ReadFont(n, label->Font);
    label->Alignment = HAlign(Attr(n, "Alinhamento"));
    const std::string v = Attr(n, "Vertical");
    label->Layout = rtl::SameText(v, "Meio") ? TVAlign::Middle
                    : rtl::SameText(v, "Base") ? TVAlign::Bottom
                                               : TVAlign::Top;
    label->WordWrap = Flag(n, "Quebra", grows);
    label->Angle = static_cast<int>(Number(n, "Angulo", 0));
    if (label->Angle != 0 && label->Angle != 90 && label->Angle != 270)
      throw Invalido("ângulo " + std::to_string(label->Angle) + " (0, 90 ou 270)");
    label->Padding = Number(n, "Margem", label->Padding);
    label->AllowHtml = Flag(n, "Html", false);
    TFormato formato{Attr(n, "Mascara"), Attr(n, "FormatoData")};
    Hook(*label, Condicao(n), [this, expr = std::move(expr), formato, pagesRef](TControl& self) {
      const std::string s = Eval(expr, formato, pagesRef);
      if (pagesRef)
        static_cast<TSystemInfo&>(self).Format = s;
      else
        static_cast<TLabel&>(self).Caption = s;
    });
  }

  void ReadBarcode(xmlNode* n, TBand& band) {
    TBarcode& b = band.AddBarcode(Attr(n, "Nome"));
    Common(n, b);
    const std::string kind = Attr(n, "Tipo", "Code128C");
    if (rtl::SameText(kind, "Code128A")) b.Kind = TBarcode::TKind::Code128A;
    else if (rtl::SameText(kind, "Code128B")) b.Kind = TBarcode::TKind::Code128B;
    else if (rtl::SameText(kind, "Code128C")) b.Kind = TBarcode::TKind::Code128C;
    else if (rtl::SameText(kind, "I2de5")) b.Kind = TBarcode::TKind::Interleaved2of5;
    else throw Invalido("código de barras \"" + kind + "\"");
    b.Margin = Number(n, "Margem", 0) * kPixelsPerMm;
    Hook(b, Condicao(n), [this, expr = Compile(Attr(n, "Texto"))](TControl& self) {
      static_cast<TBarcode&>(self).Caption = Eval(expr, {}, false);
    });
  }

  void ReadQRCode(xmlNode* n, TBand& band) {
    TQRCode& q = band.AddQRCode(Attr(n, "Nome"));
    Common(n, q);
    Hook(q, Condicao(n), [this, expr = Compile(Attr(n, "Texto"))](TControl& self) {
      static_cast<TQRCode&>(self).Data = Eval(expr, {}, false);
    });
  }

  void ReadImage(xmlNode* n, TBand& band) {
    TImage& img = band.AddImage(Attr(n, "Nome"));
    Common(n, img);
    const std::string fit = Attr(n, "Ajuste", "Proporcional");
    img.Stretch = rtl::SameText(fit, "Esticar");
    img.Scaled = rtl::SameText(fit, "Proporcional");
    img.Center = Flag(n, "Centralizar", false);
    img.Smooth = Flag(n, "Suave", true);
    if (HasAttr(n, "Arquivo")) {
      std::string file = rtl::NormalizePathDelimiters(Attr(n, "Arquivo"));
      if (!file.empty() && file[0] != '/') file = folder + file;
      // A missing or damaged picture file leaves the picture empty: the rest still prints.
      if (rtl::FileExists(file)) {
        try {
          img.Picture.LoadFromFile(file);
        } catch (const EReport&) {
          img.Picture.Clear();
        }
      }
    }
    std::string source = Attr(n, "Campo");
    TToken field;
    if (!source.empty()) field = Reference(source);
    Hook(img, Condicao(n), [this, field](TControl& self) {
      if (field.Kind != TToken::Field) return;
      auto& image = static_cast<TImage&>(self);
      image.Picture.Clear();
      db::TDataSet& ds = ExigirDataSet(field.A);
      if (!ds.Active() || ds.IsEmpty()) return;
      db::TField* f = ds.FindField(field.B);
      if (f == nullptr) throw EReport("Campo desconhecido no modelo: " + field.A + "." + field.B);
      const std::string bytes = f->AsBytes();
      if (bytes.empty()) return;
      // Bytes that are no picture print as no picture.
      try {
        image.Picture.LoadFromBytes(bytes);
      } catch (const EReport&) {
        image.Picture.Clear();
      }
    });
  }

  void ReadShape(xmlNode* n, TBand& band, bool line) {
    TShape& s = band.AddShape(Attr(n, "Nome"));
    Position(n, s);
    s.PenWidth = Number(n, "Espessura", 1);
    if (line) {
      s.Kind = s.Height == 0 ? TShape::TKind::HorizontalLine : TShape::TKind::VerticalLine;
      s.PenColor = Color(n, "Cor", 0);
    } else {
      s.PenColor = Color(n, "CorBorda", 0);
      s.BrushColor = Color(n, "Preenchimento", kTransparent);
    }
    Hook(s, Condicao(n), [](TControl&) {});
  }

  void ReadBand(xmlNode* n, TTemplatePage& page, TBand& band) {
    band.Height = Number(n, "Altura", 0) * kPixelsPerMm;
    band.AutoExpand = Flag(n, "Expande", true);
    band.PageBreak = Flag(n, "QuebraPagina", false);
    band.Visible = Flag(n, "Visivel", true);
    band.Color = Color(n, "Cor", kTransparent);
    ReadBorders(n, band.Borders);
    band.BeforePrint = [this, cond = Condicao(n)](TBand& self, bool& print) {
      if (cond.Oculta(*this)) {
        print = false;
        return;
      }
      if (owner.OnBeforePrint) owner.OnBeforePrint(self);
    };
    for (xmlNode* c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (Is(c, "Texto")) ReadText(c, band);
      else if (Is(c, "Barras")) ReadBarcode(c, band);
      else if (Is(c, "QRCode")) ReadQRCode(c, band);
      else if (Is(c, "Imagem")) ReadImage(c, band);
      else if (Is(c, "Linha")) ReadShape(c, band, true);
      else if (Is(c, "Retangulo")) ReadShape(c, band, false);
      else if (Is(c, "Filho")) {
        if (band.Child() != nullptr) throw Invalido("banda " + band.Name() + " com dois filhos");
        ReadBand(c, page, band.AddChild(Attr(c, "Nome")));
      } else if (Is(c, "SubDetalhe")) {
        ReadSubDetail(c, page, band);
      } else {
        throw Invalido("elemento <" + Name(c) + "> em uma banda");
      }
    }
  }

  std::function<bool(int)> Walker(const std::string& dataset) {
    return [this, dataset](int record) {
      db::TDataSet& ds = ExigirDataSet(dataset);
      if (!ds.Active()) return false;
      if (record == 0)
        ds.First();
      else
        ds.Next();
      return !ds.Eof();
    };
  }

  void ReadSubDetail(xmlNode* n, TTemplatePage& page, TBand& master) {
    TSubDetail& sub = page.Report.AddSubDetail(master);
    const std::string data = Attr(n, "Dados");
    if (data.empty()) throw Invalido("sub-detalhe sem Dados");
    sub.NeedData = Walker(data);
    sub.Columns = static_cast<int>(Number(n, "Colunas", 1));
    sub.ColumnSpacing = Number(n, "EspacoColunas", 0) * kPixelsPerMm;
    for (xmlNode* c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (!Is(c, "Banda")) throw Invalido("elemento <" + Name(c) + "> em um sub-detalhe");
      const std::string type = Attr(c, "Tipo");
      const std::string name = Attr(c, "Nome");
      TBand* band = nullptr;
      if (rtl::SameText(type, "Cabecalho")) band = &sub.AddHeader(name);
      else if (rtl::SameText(type, "Detalhe")) band = &sub.AddDetail(name);
      else if (rtl::SameText(type, "Rodape")) band = &sub.AddFooter(name);
      else throw Invalido("banda de sub-detalhe do tipo \"" + type + "\"");
      ReadBand(c, page, *band);
    }
  }

  static TBandType BandType(const std::string& v) {
    if (rtl::SameText(v, "Titulo")) return TBandType::Title;
    if (rtl::SameText(v, "Cabecalho")) return TBandType::PageHeader;
    if (rtl::SameText(v, "CabecalhoColunas")) return TBandType::ColumnHeader;
    if (rtl::SameText(v, "Detalhe")) return TBandType::Detail;
    if (rtl::SameText(v, "RodapeColunas")) return TBandType::ColumnFooter;
    if (rtl::SameText(v, "Sumario")) return TBandType::Summary;
    if (rtl::SameText(v, "Rodape")) return TBandType::PageFooter;
    throw Invalido("banda do tipo \"" + v + "\"");
  }

  void ReadPage(xmlNode* n) {
    auto page = std::make_unique<TTemplatePage>(Attr(n, "Nome", "Page" + std::to_string(pages.size() + 1)));
    TPageSetup& setup = page->Report.Page;
    const std::string paper = Attr(n, "Papel", "A4");
    const bool landscape = rtl::SameText(Attr(n, "Orientacao"), "Paisagem");
    if (rtl::SameText(paper, "A4")) setup = landscape ? TPageSetup::A4Landscape() : TPageSetup::A4();
    else if (rtl::SameText(paper, "A5"))
      setup = landscape ? TPageSetup::A5Landscape() : TPageSetup::Sized(148, 210);
    else if (!rtl::SameText(paper, "Personalizado")) throw Invalido("papel \"" + paper + "\"");
    setup.Width = Number(n, "Largura", setup.Width);
    setup.Height = Number(n, "Altura", setup.Height);
    setup.UnlimitedHeight = Flag(n, "AlturaIlimitada", false);
    setup.MarginLeft = Number(n, "MargemEsquerda", 0);
    setup.MarginTop = Number(n, "MargemSuperior", 0);
    setup.MarginRight = Number(n, "MargemDireita", 0);
    setup.MarginBottom = Number(n, "MargemInferior", 0);
    page->Report.Columns = static_cast<int>(Number(n, "Colunas", 1));
    page->Report.ColumnSpacing = Number(n, "EspacoColunas", 0) * kPixelsPerMm;
    page->Watermark = Compile(Attr(n, "MarcaDagua"));
    for (xmlNode* c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (!Is(c, "Banda")) throw Invalido("elemento <" + Name(c) + "> em uma página");
      const TBandType type = BandType(Attr(c, "Tipo"));
      TBand& band = page->Report.AddBand(type, Attr(c, "Nome"));
      if (type == TBandType::Detail) {
        const std::string data = Attr(c, "Dados");
        if (!data.empty()) {
          if (!page->MasterData.empty() && !rtl::SameText(page->MasterData, data))
            throw Invalido("página com detalhes de dois conjuntos de dados");
          page->MasterData = data;
        }
      }
      ReadBand(c, *page, band);
    }
    TTemplatePage* p = page.get();
    if (!p->MasterData.empty()) p->Report.NeedData = Walker(p->MasterData);
    p->Report.BeforePrint = [this, p](TReport& r) {
      r.Watermark.Text = Eval(p->Watermark, {}, false);
      if (owner.OnBeforePrint) owner.OnBeforePrint(*p);
    };
    pages.push_back(std::move(page));
  }

  void Load(const std::string& text) {
    // Variables belong to the template: a new one starts with its own defaults.
    pages.clear();
    defaults.clear();
    variables.clear();
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "modelo.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
      const xmlError* err = xmlGetLastError();
      std::string why = err != nullptr && err->message != nullptr ? rtl::Trim(err->message) : "XML ilegível";
      throw Invalido(why);
    }
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> guard(doc, xmlFreeDoc);
    if (doc->intSubset != nullptr || doc->extSubset != nullptr) throw Invalido("DOCTYPE não é aceito");
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root == nullptr || !Is(root, "Relatorio")) throw Invalido("a raiz deve ser <Relatorio>");
    try {
      for (xmlNode* c = root->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (Is(c, "Variavel")) defaults[rtl::UpperCase(Attr(c, "Nome"))] = Attr(c, "Valor");
        else if (Is(c, "Pagina")) ReadPage(c);
        else throw Invalido("elemento <" + Name(c) + "> em <Relatorio>");
      }
      if (pages.empty()) throw Invalido("nenhuma <Pagina>");
    } catch (const EReport&) {
      pages.clear();
      defaults.clear();
      throw;
    }
  }
};

TTemplateReport::TTemplateReport() : impl_(std::make_unique<Impl>(*this)) {}
TTemplateReport::~TTemplateReport() = default;

void TTemplateReport::LoadFromFile(const std::string& fileName) {
  const std::string path = rtl::NormalizePathDelimiters(fileName);
  const std::string text = rtl::ReadFileBytes(path);
  impl_->folder = rtl::ExtractFilePath(path);
  impl_->Load(text);
  FileName = fileName;
}

void TTemplateReport::LoadFromText(const std::string& text) {
  impl_->folder.clear();
  impl_->Load(text);
  FileName.clear();
}

bool TTemplateReport::Loaded() const { return !impl_->pages.empty(); }

void TTemplateReport::ClearDataSets() { impl_->datasets.clear(); }
void TTemplateReport::AddDataSet(const std::string& name, db::TDataSet& dataSet) {
  impl_->datasets.emplace_back(name, &dataSet);
}
const std::vector<std::pair<std::string, db::TDataSet*>>& TTemplateReport::DataSets() const {
  return impl_->datasets;
}

void TTemplateReport::SetVariable(const std::string& name, const std::string& expression) {
  impl_->variables[rtl::UpperCase(name)] = expression;
}
void TTemplateReport::ClearVariables() { impl_->variables.clear(); }

int TTemplateReport::PageCount() const { return static_cast<int>(impl_->pages.size()); }
TPageSetup& TTemplateReport::PageSetup(int page) {
  return impl_->pages.at(static_cast<std::size_t>(page))->Report.Page;
}

TReportObject* TTemplateReport::FindObject(const std::string& name) const {
  for (const auto& p : impl_->pages) {
    if (p->Name() == name) return p.get();
    if (TReportObject* o = p->Report.FindObject(name)) return o;
  }
  return nullptr;
}

bool TTemplateReport::PrepareReport(bool clearLastReport) {
  if (impl_->pages.empty()) return false;
  // Every page's datasets start at their first record.
  for (auto& [name, ds] : impl_->datasets)
    if (ds->Active()) ds->First();
  TPreparedPages pages;
  for (auto& p : impl_->pages) pages.Append(std::move(p->Report.Prepare()));
  // The pages of one preparation count together, whatever template page made them.
  const int count = pages.PageCount();
  for (int i = 0; i < count; ++i) {
    pages.Pages()[static_cast<std::size_t>(i)]->Number = i + 1;
    pages.Pages()[static_cast<std::size_t>(i)]->Count = count;
  }
  if (clearLastReport) impl_->prepared.Clear();
  impl_->prepared.Append(std::move(pages));
  return impl_->prepared.PageCount() > 0;
}

TPreparedPages& TTemplateReport::PreparedPages() { return impl_->prepared; }

}  // namespace report
