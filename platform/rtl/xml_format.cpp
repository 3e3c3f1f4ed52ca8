#include "platform/rtl/xml_format.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace rtl {

namespace {

bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }
bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.';
}
bool IsXmlBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class TFormatter {
public:
  explicit TFormatter(std::string_view s) : s_(s) {}

  std::string Run() {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    bool rootSeen = false;
    while (pos_ < s_.size()) {
      if (s_[pos_] != '<') {
        std::string_view text = ReadText();
        if (stack_.empty()) {
          if (!AllBlank(text)) Fail("texto fora do elemento raiz");
          continue;
        }
        Text(text);
        continue;
      }
      if (Starts("<?")) {
        Misc(ReadUntil("?>", "instrução de processamento não terminada"));
      } else if (Starts("<!--")) {
        Misc(ReadUntil("-->", "comentário não terminado"));
      } else if (Starts("<![CDATA[")) {
        if (stack_.empty()) Fail("CDATA fora do elemento raiz");
        Text(ReadUntil("]]>", "seção CDATA não terminada"));
      } else if (Starts("<!")) {
        if (rootSeen || !stack_.empty()) Fail("declaração de tipo fora do lugar");
        Misc(ReadDoctype());
      } else if (Starts("</")) {
        EndTag();
      } else {
        if (stack_.empty() && rootSeen) Fail("mais de um elemento raiz");
        rootSeen = true;
        StartTag();
      }
    }
    if (!stack_.empty()) Fail("elemento <" + stack_.back().Name + "> não fechado");
    if (!rootSeen) Fail("nenhum elemento raiz");
    return out_;
  }

private:
  struct TOpen {
    std::string Name;
    bool HasChildElements = false;
    std::string Text;  // text seen so far, before any child element
    bool Written = false;  // start tag already written on its own line
  };

  [[noreturn]] void Fail(const std::string& reason) const {
    int line = 1, col = 1;
    for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
      if (s_[i] == '\n') {
        ++line;
        col = 1;
      } else if ((static_cast<unsigned char>(s_[i]) & 0xC0) != 0x80) {
        ++col;
      }
    }
    throw EXmlFormatError("linha " + std::to_string(line) + ", coluna " + std::to_string(col) +
                          ": " + reason);
  }

  bool Starts(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }
  static bool AllBlank(std::string_view t) {
    for (unsigned char c : t)
      if (!IsXmlBlank(c)) return false;
    return true;
  }

  std::string_view ReadUntil(std::string_view end, const char* error) {
    size_t e = s_.find(end, pos_);
    if (e == std::string_view::npos) Fail(error);
    std::string_view tok = s_.substr(pos_, e + end.size() - pos_);
    pos_ = e + end.size();
    return tok;
  }

  std::string_view ReadDoctype() {
    size_t start = pos_;
    int depth = 0;
    char quote = 0;
    for (; pos_ < s_.size(); ++pos_) {
      char c = s_[pos_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']') {
        --depth;
      } else if (c == '>' && depth <= 0) {
        ++pos_;
        return s_.substr(start, pos_ - start);
      }
    }
    Fail("declaração de tipo não terminada");
  }

  std::string_view ReadText() {
    size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != '<') {
      if (s_[pos_] == '&') CheckReference();
      else ++pos_;
    }
    return s_.substr(start, pos_ - start);
  }

  void CheckReference() {
    size_t start = pos_++;
    if (pos_ < s_.size() && s_[pos_] == '#') {
      ++pos_;
      bool hex = pos_ < s_.size() && s_[pos_] == 'x';
      if (hex) ++pos_;
      size_t digits = pos_;
      while (pos_ < s_.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s_[pos_]))
                                      : std::isdigit(static_cast<unsigned char>(s_[pos_]))))
        ++pos_;
      if (pos_ == digits) Fail("referência de caractere inválida");
    } else {
      if (pos_ >= s_.size() || !IsNameStart(static_cast<unsigned char>(s_[pos_]))) {
        pos_ = start;
        Fail("'&' sem referência");
      }
      while (pos_ < s_.size() && IsNameChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    if (pos_ >= s_.size() || s_[pos_] != ';') Fail("referência sem ';'");
    ++pos_;
  }

  std::string ReadName() {
    size_t start = pos_;
    if (pos_ >= s_.size() || !IsNameStart(static_cast<unsigned char>(s_[pos_]))) Fail("nome inválido");
    while (pos_ < s_.size() && IsNameChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    return std::string(s_.substr(start, pos_ - start));
  }

  void SkipBlanks() {
    while (pos_ < s_.size() && IsXmlBlank(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }

  void StartTag() {
    size_t start = pos_;
    ++pos_;
    std::string name = ReadName();
    std::vector<std::string> seen;
    for (;;) {
      bool blank = pos_ < s_.size() && IsXmlBlank(static_cast<unsigned char>(s_[pos_]));
      SkipBlanks();
      if (pos_ >= s_.size()) Fail("marca <" + name + "> não terminada");
      if (s_[pos_] == '>' || Starts("/>")) break;
      if (!blank) Fail("falta espaço antes do atributo");
      std::string attr = ReadName();
      for (const auto& a : seen)
        if (a == attr) Fail("atributo repetido: " + attr);
      seen.push_back(attr);
      SkipBlanks();
      if (pos_ >= s_.size() || s_[pos_] != '=') Fail("falta '=' no atributo " + attr);
      ++pos_;
      SkipBlanks();
      if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) Fail("valor do atributo " + attr + " sem aspas");
      char q = s_[pos_++];
      while (pos_ < s_.size() && s_[pos_] != q) {
        if (s_[pos_] == '<') Fail("'<' no valor do atributo " + attr);
        if (s_[pos_] == '&') CheckReference();
        else ++pos_;
      }
      if (pos_ >= s_.size()) Fail("valor do atributo " + attr + " não terminado");
      ++pos_;
    }
    bool empty = s_[pos_] == '/';
    pos_ += empty ? 2 : 1;
    std::string tag(s_.substr(start, pos_ - start));
    ChildElementStarts();
    if (empty) {
      Line(tag);
    } else {
      stack_.push_back(TOpen{name, false, {}, false});
      pendingTag_ = tag;
    }
  }

  void EndTag() {
    pos_ += 2;
    std::string name = ReadName();
    SkipBlanks();
    if (pos_ >= s_.size() || s_[pos_] != '>') Fail("marca de fim </" + name + "> não terminada");
    ++pos_;
    if (stack_.empty() || stack_.back().Name != name) Fail("marca de fim </" + name + "> inesperada");
    TOpen open = std::move(stack_.back());
    if (!open.Written) {
      // Only text inside: one line.
      std::string tag = pendingTag_;
      pendingTag_.clear();
      stack_.pop_back();
      Line(tag + open.Text + "</" + name + ">");
      return;
    }
    stack_.pop_back();
    Line("</" + name + ">");
  }

  // A child element (or comment) is about to be written: its parent's start tag and any text
  // before it go on their own lines first.
  void ChildElementStarts() {
    if (stack_.empty()) return;
    TOpen& parent = stack_.back();
    if (!parent.Written) {
      size_t depth = stack_.size() - 1;
      LineAt(depth, pendingTag_);
      pendingTag_.clear();
      parent.Written = true;
      if (!AllBlank(parent.Text)) LineAt(depth + 1, Trimmed(parent.Text));
      parent.Text.clear();
    }
    parent.HasChildElements = true;
  }

  void Text(std::string_view t) {
    TOpen& open = stack_.back();
    if (!open.Written) {
      open.Text += t;
    } else if (!AllBlank(t)) {
      LineAt(stack_.size(), Trimmed(t));
    }
  }

  void Misc(std::string_view tok) {
    ChildElementStarts();
    Line(std::string(tok));
  }

  static std::string Trimmed(std::string_view t) {
    size_t a = 0, b = t.size();
    while (a < b && IsXmlBlank(static_cast<unsigned char>(t[a]))) ++a;
    while (b > a && IsXmlBlank(static_cast<unsigned char>(t[b - 1]))) --b;
    return std::string(t.substr(a, b - a));
  }

  void Line(const std::string& text) { LineAt(stack_.size(), text); }
  void LineAt(size_t depth, const std::string& text) {
    if (!out_.empty()) out_ += "\r\n";
    out_.append(depth * 2, ' ');
    out_ += text;
  }

  std::string_view s_;
  size_t pos_ = 0;
  std::vector<TOpen> stack_;
  std::string pendingTag_;
  std::string out_;
};

}  // namespace

std::string FormatXmlIndented(const std::string& xml) { return TFormatter(xml).Run(); }

}  // namespace rtl
