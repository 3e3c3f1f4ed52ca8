#include "platform/rtl/json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace rtl {

using Json = nlohmann::ordered_json;

struct TJsonNode {
  enum class TNumber : unsigned char { Int, UInt, Float };

  TJsonType type = TJsonType::Null;
  TNumber number = TNumber::Int;
  bool boolean = false;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  std::string text;  // a string's value, or a parsed float's source text
  std::vector<std::pair<std::string, std::shared_ptr<TJsonNode>>> members;
  std::vector<std::shared_ptr<TJsonNode>> items;
  TJsonNode* parent = nullptr;  // the container holding this node; null for a free root

  TJsonNode() = default;
  explicit TJsonNode(TJsonType t) : type(t) {}
  TJsonNode(const TJsonNode&) = delete;
  TJsonNode& operator=(const TJsonNode&) = delete;
  ~TJsonNode() {
    // Children that outlive this node through a handle become free roots.
    for (auto& m : members) m.second->parent = nullptr;
    for (auto& it : items) it->parent = nullptr;
  }

  std::shared_ptr<TJsonNode>* Find(const std::string& key) {
    for (auto& m : members)
      if (m.first == key) return &m.second;
    return nullptr;
  }
};

namespace {

using TNodePtr = std::shared_ptr<TJsonNode>;
using TNumber = TJsonNode::TNumber;

constexpr size_t kMaxDepth = 512;

TNodePtr NewNode(TJsonType t = TJsonType::Null) { return std::make_shared<TJsonNode>(t); }

TNodePtr NewString(std::string s) {
  auto n = NewNode(TJsonType::String);
  n->text = std::move(s);
  return n;
}

TNodePtr NewInt(int64_t v) {
  auto n = NewNode(TJsonType::Number);
  n->i = v;
  return n;
}

TNodePtr NewFloat(double v) {
  auto n = NewNode(TJsonType::Number);
  n->number = TNumber::Float;
  n->d = v;
  return n;
}

TNodePtr NewBool(bool v) {
  auto n = NewNode(TJsonType::Boolean);
  n->boolean = v;
  return n;
}

TNodePtr DeepCopy(const TJsonNode& src) {
  auto n = NewNode(src.type);
  n->number = src.number;
  n->boolean = src.boolean;
  n->i = src.i;
  n->u = src.u;
  n->d = src.d;
  n->text = src.text;
  n->members.reserve(src.members.size());
  for (const auto& [k, v] : src.members) {
    n->members.emplace_back(k, DeepCopy(*v));
    n->members.back().second->parent = n.get();
  }
  n->items.reserve(src.items.size());
  for (const auto& v : src.items) {
    n->items.push_back(DeepCopy(*v));
    n->items.back()->parent = n.get();
  }
  return n;
}

Json ToNlohmann(const TJsonNode& n) {
  switch (n.type) {
    case TJsonType::Null: return nullptr;
    case TJsonType::Boolean: return n.boolean;
    case TJsonType::String: return n.text;
    case TJsonType::Number:
      return n.number == TNumber::Int ? Json(n.i) : n.number == TNumber::UInt ? Json(n.u) : Json(n.d);
    case TJsonType::Array: {
      Json a = Json::array();
      auto& v = a.get_ref<Json::array_t&>();
      v.reserve(n.items.size());
      for (const auto& it : n.items) v.push_back(ToNlohmann(*it));
      return a;
    }
    case TJsonType::Object: {
      Json o = Json::object();
      // Members are unique already: append without the map's linear look-up.
      auto& v = o.get_ref<Json::object_t&>();
      v.reserve(n.members.size());
      for (const auto& [k, m] : n.members) v.emplace_back(k, ToNlohmann(*m));
      return o;
    }
  }
  return nullptr;
}

std::string DumpNode(const TJsonNode& n, int indent) {
  return ToNlohmann(n).dump(indent, ' ', false, Json::error_handler_t::replace);
}

// A quoted, escaped form of a token for a message (it may hold invalid UTF-8).
std::string Quote(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ParseReason(const std::string& what) {
  struct TReason {
    const char* english;
    const char* portuguese;
  };
  // nlohmann's phrases, most specific first.
  static const TReason kReasons[] = {
      {"unexpected end of input", "fim inesperado do texto"},
      {"expected end of input", "conteúdo após o fim do JSON"},
      {"control character", "caractere de controle sem escape dentro de um texto"},
      {"ill-formed UTF-8", "UTF-8 inválido"},
      {"surrogate", "escape \\u inválido"},
      {"'\\u' must be followed", "escape \\u inválido"},
      {"forbidden character after backslash", "escape inválido após '\\'"},
      {"number overflow", "número fora do intervalo"},
      {"invalid number", "número inválido"},
      {"invalid literal", "valor inválido"},
      {"unexpected", "símbolo inesperado"},
  };
  for (const auto& r : kReasons)
    if (what.find(r.english) != std::string::npos) return r.portuguese;
  return "erro de sintaxe";
}

[[noreturn]] void ThrowParseError(const std::string& text, size_t position, const std::string& reason) {
  size_t line = 1, lineStart = 0;
  for (size_t k = 0; k + 1 < position && k < text.size(); ++k) {
    if (text[k] == '\n') {
      ++line;
      lineStart = k + 1;
    }
  }
  const size_t column = position > lineStart ? position - lineStart : 1;
  throw EJsonError(fmt::format("JSON inválido na posição {} (linha {}, coluna {}): {}", position, line, column, reason));
}

// 1-based offset of the bracket that passes kMaxDepth, found by a scan that skips strings.
size_t DepthPosition(const std::string& text) {
  size_t depth = 0;
  bool inString = false, escaped = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return k + 1;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return text.size();
}

// Builds our nodes straight from the parser's events, without an nlohmann tree between.
class TBuilder : public nlohmann::json_sax<Json> {
public:
  TNodePtr root;
  std::string error;       // nlohmann's text of the first error
  std::string lastToken;
  size_t errorPosition = 0;
  bool tooDeep = false;

  bool null() override { return Put(NewNode()); }
  bool boolean(bool v) override { return Put(NewBool(v)); }
  bool number_integer(number_integer_t v) override { return Put(NewInt(v)); }
  bool number_unsigned(number_unsigned_t v) override {
    auto n = NewNode(TJsonType::Number);
    if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      n->i = static_cast<int64_t>(v);
    } else {
      n->number = TNumber::UInt;
      n->u = v;
    }
    return Put(std::move(n));
  }
  bool number_float(number_float_t v, const string_t& s) override {
    auto n = NewFloat(v);
    // The parser hands over its buffer with the C locale's decimal mark put in for strtod
    // (a "," under pt_BR); no JSON number holds a ",", so any is that mark.
    n->text = s;
    for (char& c : n->text)
      if (c == ',') c = '.';
    return Put(std::move(n));
  }
  bool string(string_t& v) override { return Put(NewString(std::move(v))); }
  bool binary(binary_t&) override { return false; }  // never raised by the text parser
  bool start_object(std::size_t) override { return Open(NewNode(TJsonType::Object)); }
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool end_object() override {
    Dedupe(*stack_.back());
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return Open(NewNode(TJsonType::Array)); }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) override {
    errorPosition = position;
    lastToken = token;
    error = ex.what();
    return false;
  }

private:
  bool Put(TNodePtr n) {
    TJsonNode* raw = n.get();
    if (stack_.empty()) {
      root = std::move(n);
    } else if (TJsonNode* top = stack_.back(); top->type == TJsonType::Object) {
      raw->parent = top;
      top->members.emplace_back(std::move(key_), std::move(n));
      key_.clear();
    } else {
      raw->parent = top;
      top->items.push_back(std::move(n));
    }
    return true;
  }

  bool Open(TNodePtr n) {
    if (stack_.size() >= kMaxDepth) {
      tooDeep = true;
      return false;
    }
    TJsonNode* raw = n.get();
    Put(std::move(n));
    stack_.push_back(raw);
    return true;
  }

  // A repeated name keeps its first place and its last value, as a map assignment would.
  static void Dedupe(TJsonNode& obj) {
    if (obj.members.size() < 2) return;
    std::unordered_map<std::string_view, size_t> first;
    first.reserve(obj.members.size());
    bool repeated = false;
    for (size_t k = 0; k < obj.members.size(); ++k)
      if (!first.emplace(obj.members[k].first, k).second) repeated = true;
    if (!repeated) return;
    std::vector<std::pair<std::string, TNodePtr>> kept;
    std::vector<size_t> slot(obj.members.size());
    for (size_t k = 0; k < obj.members.size(); ++k) {
      const size_t f = first[obj.members[k].first];
      if (f == k) {
        slot[k] = kept.size();
        kept.push_back(std::move(obj.members[k]));
      } else {
        kept[slot[f]].second->parent = nullptr;
        kept[slot[f]].second = std::move(obj.members[k].second);
      }
    }
    obj.members = std::move(kept);
  }

  std::vector<TJsonNode*> stack_;
  std::string key_;
};

std::optional<int64_t> ToInt64(const TJsonNode& n) {
  switch (n.type) {
    case TJsonType::Boolean: return n.boolean ? 1 : 0;
    case TJsonType::Number:
      if (n.number == TNumber::Int) return n.i;
      if (n.number == TNumber::UInt) return std::nullopt;  // above INT64_MAX by construction
      // 2^63 is exact as a double; the range is [-2^63, 2^63).
      if (std::isfinite(n.d) && n.d > -9223372036854775809.0 && n.d < 9223372036854775808.0)
        return static_cast<int64_t>(n.d);
      return std::nullopt;
    case TJsonType::String: {
      int64_t v = 0;
      const char* b = n.text.data();
      const char* e = b + n.text.size();
      const auto r = std::from_chars(b, e, v);
      if (r.ec == std::errc() && r.ptr == e && b != e) return v;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace

TJson::TJson() : node_(NewNode()) {}

TJson TJson::Parse(const std::string& text) {
  TBuilder b;
  const bool ok = Json::sax_parse(text, &b, nlohmann::detail::input_format_t::json, true);
  if (b.tooDeep) ThrowParseError(text, DepthPosition(text), fmt::format("mais de {} níveis de aninhamento", kMaxDepth));
  if (!ok || !b.root) {
    std::string reason = ParseReason(b.error);
    if (!b.lastToken.empty()) reason += "; lido " + Quote(b.lastToken);
    ThrowParseError(text, b.errorPosition, reason);
  }
  return TJson(std::move(b.root));
}

TJson TJson::Object() { return TJson(NewNode(TJsonType::Object)); }
TJson TJson::Array() { return TJson(NewNode(TJsonType::Array)); }
TJson TJson::Null() { return TJson(NewNode()); }

TJsonType TJson::Type() const { return node_->type; }

bool TJson::Has(const std::string& key) const { return node_->type == TJsonType::Object && node_->Find(key); }

TJson TJson::operator[](const std::string& key) const {
  if (node_->type == TJsonType::Object)
    if (auto* p = node_->Find(key)) return TJson(*p);
  return TJson();
}

TJson TJson::operator[](std::size_t index) const {
  if (node_->type == TJsonType::Array && index < node_->items.size()) return TJson(node_->items[index]);
  return TJson();
}

int TJson::Count() const {
  if (node_->type == TJsonType::Object) return static_cast<int>(node_->members.size());
  if (node_->type == TJsonType::Array) return static_cast<int>(node_->items.size());
  return 0;
}

std::vector<std::string> TJson::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(node_->members.size());
  for (const auto& m : node_->members) keys.push_back(m.first);
  return keys;
}

std::string TJson::AsString(const std::string& def) const {
  const TJsonNode& n = *node_;
  switch (n.type) {
    case TJsonType::Null: return def;
    case TJsonType::String: return n.text;
    case TJsonType::Boolean: return n.boolean ? "true" : "false";
    case TJsonType::Number:
      if (n.number == TNumber::Int) return std::to_string(n.i);
      if (n.number == TNumber::UInt) return std::to_string(n.u);
      return n.text.empty() ? Json(n.d).dump() : n.text;
    default: return DumpNode(n, -1);
  }
}

int64_t TJson::AsInt64(int64_t def) const { return ToInt64(*node_).value_or(def); }

int TJson::AsInteger(int def) const {
  const auto v = ToInt64(*node_);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(*v);
}

double TJson::AsFloat(double def) const {
  const TJsonNode& n = *node_;
  switch (n.type) {
    case TJsonType::Boolean: return n.boolean ? 1 : 0;
    case TJsonType::Number:
      return n.number == TNumber::Int    ? static_cast<double>(n.i)
             : n.number == TNumber::UInt ? static_cast<double>(n.u)
                                         : n.d;
    case TJsonType::String: {
      double v = 0;
      const char* b = n.text.data();
      const char* e = b + n.text.size();
      const auto r = std::from_chars(b, e, v);
      return r.ec == std::errc() && r.ptr == e && b != e && std::isfinite(v) ? v : def;
    }
    default: return def;
  }
}

bool TJson::AsBoolean(bool def) const {
  const TJsonNode& n = *node_;
  switch (n.type) {
    case TJsonType::Boolean: return n.boolean;
    case TJsonType::Number:
      return n.number == TNumber::Int ? n.i != 0 : n.number == TNumber::UInt ? true : n.d != 0;
    case TJsonType::String: {
      auto lower = n.text;
      for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      if (lower == "true") return true;
      if (lower == "false") return false;
      return def;
    }
    default: return def;
  }
}

std::string TJson::GetString(const std::string& key, const std::string& def) const { return (*this)[key].AsString(def); }
int TJson::GetInteger(const std::string& key, int def) const { return (*this)[key].AsInteger(def); }
int64_t TJson::GetInt64(const std::string& key, int64_t def) const { return (*this)[key].AsInt64(def); }
double TJson::GetFloat(const std::string& key, double def) const { return (*this)[key].AsFloat(def); }
bool TJson::GetBoolean(const std::string& key, bool def) const { return (*this)[key].AsBoolean(def); }

TJson& TJson::Attach(const std::string* key, std::shared_ptr<TJsonNode> child) {
  TJsonNode& self = *node_;
  if (key && self.type != TJsonType::Object)
    throw EJsonError(fmt::format("JSON: \"{}\" não pode ser definido, o nó não é um objeto", *key));
  if (!key && self.type != TJsonType::Array) throw EJsonError("JSON: item não pode ser adicionado, o nó não é uma lista");
  child->parent = &self;
  if (!key) {
    self.items.push_back(std::move(child));
  } else if (auto* slot = self.Find(*key)) {
    (*slot)->parent = nullptr;
    *slot = std::move(child);
  } else {
    self.members.emplace_back(*key, std::move(child));
  }
  return *this;
}

namespace {
// The node itself when it is a free root that does not hold `target`, else a copy, so
// that the document stays a tree.
TNodePtr ForInsertion(const TNodePtr& value, const TJsonNode* target) {
  bool share = value->parent == nullptr;
  for (const TJsonNode* p = target; share && p; p = p->parent)
    if (p == value.get()) share = false;
  return share ? value : DeepCopy(*value);
}
}  // namespace

TJson& TJson::Set(const std::string& key, const std::string& value) { return Attach(&key, NewString(value)); }
TJson& TJson::Set(const std::string& key, const char* value) {
  return Attach(&key, value ? NewString(value) : NewNode());
}
TJson& TJson::Set(const std::string& key, int value) { return Attach(&key, NewInt(value)); }
TJson& TJson::Set(const std::string& key, int64_t value) { return Attach(&key, NewInt(value)); }
TJson& TJson::Set(const std::string& key, double value) { return Attach(&key, NewFloat(value)); }
TJson& TJson::Set(const std::string& key, bool value) { return Attach(&key, NewBool(value)); }
TJson& TJson::Set(const std::string& key, const TJson& value) {
  return Attach(&key, ForInsertion(value.node_, node_.get()));
}
TJson& TJson::Set(const std::string& key, std::nullptr_t) { return Attach(&key, NewNode()); }

TJson& TJson::Add(const std::string& value) { return Attach(nullptr, NewString(value)); }
TJson& TJson::Add(const char* value) { return Attach(nullptr, value ? NewString(value) : NewNode()); }
TJson& TJson::Add(int value) { return Attach(nullptr, NewInt(value)); }
TJson& TJson::Add(int64_t value) { return Attach(nullptr, NewInt(value)); }
TJson& TJson::Add(double value) { return Attach(nullptr, NewFloat(value)); }
TJson& TJson::Add(bool value) { return Attach(nullptr, NewBool(value)); }
TJson& TJson::Add(const TJson& value) { return Attach(nullptr, ForInsertion(value.node_, node_.get())); }
TJson& TJson::Add(std::nullptr_t) { return Attach(nullptr, NewNode()); }

void TJson::Remove(const std::string& key) {
  auto& m = node_->members;
  for (auto it = m.begin(); it != m.end(); ++it) {
    if (it->first == key) {
      it->second->parent = nullptr;
      m.erase(it);
      return;
    }
  }
}

TJson TJson::Clone() const { return TJson(DeepCopy(*node_)); }

std::string TJson::Dump(int indent) const { return DumpNode(*node_, indent); }

}  // namespace rtl
