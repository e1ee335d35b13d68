#include "tests/batch/json_value.h"

#include <cstdint>

namespace trafo::batch::testing {
namespace {

struct Reader {
  const std::string& s;
  std::size_t at = 0;
  std::string error;

  bool Fail(const std::string& what) {
    if (error.empty()) error = what + " at byte " + std::to_string(at);
    return false;
  }
  void Blanks() {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) ++at;
  }
  bool Take(char c) {
    if (at < s.size() && s[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool Word(const std::string& w) {
    if (s.compare(at, w.size(), w) != 0) return Fail("expected " + w);
    at += w.size();
    return true;
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool Digits() {
    if (at >= s.size() || !Digit(s[at])) return Fail("expected a digit");
    while (at < s.size() && Digit(s[at])) ++at;
    return true;
  }

  bool Number(JsonValue& v) {
    const std::size_t from = at;
    Take('-');
    if (Take('0')) {
      if (at < s.size() && Digit(s[at])) return Fail("leading zero");
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    v.kind = JsonValue::Kind::kNumber;
    v.text = s.substr(from, at - from);
    return true;
  }

  void Utf8(std::uint32_t c, std::string& out) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  bool String(std::string& out) {
    if (!Take('"')) return Fail("expected a string");
    for (;;) {
      if (at >= s.size()) return Fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(s[at++]);
      if (c == '"') return true;
      if (c < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at >= s.size()) return Fail("unterminated escape");
      const char e = s[at++];
      const std::string simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
      if (const std::size_t k = simple.find(e); k != std::string::npos) {
        out += meaning[k];
      } else if (e == 'u') {
        if (at + 4 > s.size()) return Fail("short \\u escape");
        std::uint32_t code = 0;
        for (int k = 0; k < 4; ++k) {
          const char h = s[at++];
          const int d = Digit(h)                 ? h - '0'
                        : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                        : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                 : -1;
          if (d < 0) return Fail("bad \\u escape");
          code = code * 16 + static_cast<std::uint32_t>(d);
        }
        Utf8(code, out);
      } else {
        return Fail("unknown escape");
      }
    }
  }

  bool Value(JsonValue& v, int depth) {
    if (depth > 64) return Fail("nested too deep");
    Blanks();
    if (at >= s.size()) return Fail("expected a value");
    const char c = s[at];
    if (c == '{') {
      ++at;
      v.kind = JsonValue::Kind::kObject;
      Blanks();
      if (Take('}')) return true;
      for (;;) {
        Blanks();
        std::string key;
        if (!String(key)) return false;
        Blanks();
        if (!Take(':')) return Fail("expected ':'");
        JsonValue member;
        if (!Value(member, depth + 1)) return false;
        v.members.push_back({std::move(key), std::move(member)});
        Blanks();
        if (Take('}')) return true;
        if (!Take(',')) return Fail("expected ',' or '}'");
      }
    }
    if (c == '[') {
      ++at;
      v.kind = JsonValue::Kind::kArray;
      Blanks();
      if (Take(']')) return true;
      for (;;) {
        JsonValue item;
        if (!Value(item, depth + 1)) return false;
        v.items.push_back(std::move(item));
        Blanks();
        if (Take(']')) return true;
        if (!Take(',')) return Fail("expected ',' or ']'");
      }
    }
    if (c == '"') {
      v.kind = JsonValue::Kind::kString;
      return String(v.text);
    }
    if (c == 't' || c == 'f') {
      v.kind = JsonValue::Kind::kBool;
      v.boolean = c == 't';
      return Word(c == 't' ? "true" : "false");
    }
    if (c == 'n') return Word("null");
    return Number(v);
  }
};

}  // namespace

std::optional<JsonValue> ParseJson(const std::string& text, std::string* error) {
  Reader r{text, 0, {}};
  JsonValue v;
  bool ok = r.Value(v, 0);
  if (ok) {
    r.Blanks();
    if (r.at != text.size()) ok = r.Fail("text after the value");
  }
  if (!ok) {
    if (error != nullptr) *error = r.error;
    return std::nullopt;
  }
  return v;
}

}  // namespace trafo::batch::testing
