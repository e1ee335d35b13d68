// A strict reader of JSON text (RFC 8259) for checking what trafo-batch writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trafo::batch::testing {

struct JsonMember;

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // a string's value, or a number as written
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // in the order written
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// The value of the whole text; nothing when the text is not exactly one JSON value (surrounded
// by white space at most). `error` tells where it went wrong.
std::optional<JsonValue> ParseJson(const std::string& text, std::string* error = nullptr);

}  // namespace trafo::batch::testing
