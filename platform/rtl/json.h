// TJson: a handle to a node of a JSON document. Copying a handle shares the node (changes
// through one copy are seen by the others); Clone() makes an independent deep copy. Member
// order is kept as read or inserted. A document and its handles belong to one thread at a
// time. Text is UTF-8; parsing checks it, dumping replaces invalid bytes with U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {

// Invalid JSON text ("JSON inválido na posição <n> ...") or a change the node cannot take
// (Set on a non-object, Add on a non-array).
class EJsonError : public Exception {
public:
  using Exception::Exception;
};

struct TJsonNode;  // defined in json.cpp

enum class TJsonType { Null, Boolean, Number, String, Array, Object };

class TJson {
public:
  // A new null node. There is no move: a handle always refers to a node.
  TJson();
  TJson(const TJson&) = default;
  TJson& operator=(const TJson&) = default;

  // The position in the message is the 1-based byte offset where the text stops being
  // JSON. Nesting deeper than 512 levels is refused.
  static TJson Parse(const std::string& text);
  static TJson Object();
  static TJson Array();
  static TJson Null();

  TJsonType Type() const;
  bool IsNull() const { return Type() == TJsonType::Null; }
  bool IsObject() const { return Type() == TJsonType::Object; }
  bool IsArray() const { return Type() == TJsonType::Array; }
  bool IsString() const { return Type() == TJsonType::String; }
  bool IsNumber() const { return Type() == TJsonType::Number; }
  bool IsBoolean() const { return Type() == TJsonType::Boolean; }

  bool Has(const std::string& key) const;
  // The member or the item; a missing one (or a node of another kind) gives a new null
  // handle and never inserts anything.
  TJson operator[](const std::string& key) const;
  TJson operator[](std::size_t index) const;
  // Members of an object or items of an array; 0 otherwise.
  int Count() const;
  std::vector<std::string> Keys() const;

  // Conversions; `def` answers null and whatever cannot convert.
  // AsString: strings as they are; numbers as their JSON text (a parsed number keeps its
  // source text, "10.50" stays "10.50"); "true"/"false"; arrays and objects as compact JSON.
  std::string AsString(const std::string& def = "") const;
  // Integers; numbers with a fraction truncated toward zero; strings holding a decimal
  // integer; true/false as 1/0. Out of range gives def.
  int AsInteger(int def = 0) const;
  int64_t AsInt64(int64_t def = 0) const;
  // Numbers; strings holding a JSON number; true/false as 1/0.
  double AsFloat(double def = 0) const;
  // Booleans; numbers (non-zero is true); the strings "true"/"false" in any case.
  bool AsBoolean(bool def = false) const;

  std::string GetString(const std::string& key, const std::string& def = "") const;
  int GetInteger(const std::string& key, int def = 0) const;
  int64_t GetInt64(const std::string& key, int64_t def = 0) const;
  double GetFloat(const std::string& key, double def = 0) const;
  bool GetBoolean(const std::string& key, bool def = false) const;

  // Sets a member of an object (EJsonError on another kind), replacing an existing one in
  // its place; returns this handle. A TJson value that is a free root (from Object(),
  // Array(), Parse(), Clone()...) becomes the member itself, so later changes through it
  // show in this document; a node already inside a document (or this node's own ancestor)
  // is deep-copied.
  TJson& Set(const std::string& key, const std::string& value);
  TJson& Set(const std::string& key, const char* value);
  TJson& Set(const std::string& key, int value);
  TJson& Set(const std::string& key, int64_t value);
  TJson& Set(const std::string& key, double value);
  TJson& Set(const std::string& key, bool value);
  TJson& Set(const std::string& key, const TJson& value);
  TJson& Set(const std::string& key, std::nullptr_t);
  // Appends an item to an array (EJsonError on another kind), with Set's rules.
  TJson& Add(const std::string& value);
  TJson& Add(const char* value);
  TJson& Add(int value);
  TJson& Add(int64_t value);
  TJson& Add(double value);
  TJson& Add(bool value);
  TJson& Add(const TJson& value);
  TJson& Add(std::nullptr_t);
  // Removes a member if present; handles to it keep it as a free root.
  void Remove(const std::string& key);

  TJson Clone() const;
  // Compact with indent < 0, else one member per line indented by `indent` spaces. UTF-8 is
  // written as is, quotes, backslashes and control characters are escaped, and bytes that
  // are not valid UTF-8 become U+FFFD.
  std::string Dump(int indent = -1) const;

private:
  explicit TJson(std::shared_ptr<TJsonNode> node) : node_(std::move(node)) {}
  TJson& Attach(const std::string* key, std::shared_ptr<TJsonNode> child);
  std::shared_ptr<TJsonNode> node_;
};

}  // namespace rtl
