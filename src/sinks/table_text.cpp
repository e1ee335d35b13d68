#include "sinks/table_text.h"

#include <cstdio>

#include "run/table_fields.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace trafo::sinks {

using namespace trafo::run;

namespace {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string FieldText(const FieldValue& v) {
  switch (v.kind) {
    case FieldValue::Kind::kMissing:
      return "";
    case FieldValue::Kind::kText:
      return v.text;
    case FieldValue::Kind::kNumber:
      return Shortest(v.number);
    case FieldValue::Kind::kInteger:
      return std::to_string(v.integer);
    case FieldValue::Kind::kBool:
      return v.flag ? "true" : "false";
  }
  return "";
}

std::string CsvHeader(std::size_t secondaries) {
  std::string line;
  for (const std::string& name : FieldNames(secondaries)) {
    if (!line.empty()) line += ',';
    line += CsvField(name);
  }
  return line + "\r\n";
}

std::string CsvRow(const Outcome& outcome) {
  std::string line;
  bool first = true;
  for (const FieldValue& v : FieldValues(outcome)) {
    if (!first) line += ',';
    first = false;
    line += CsvField(FieldText(v));
  }
  return line + "\r\n";
}

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t at = 0; at < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[at]);
    const std::size_t length = Utf8SequenceAt(bytes, at);
    if (length == 0) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out.append(bytes.substr(at, length));
    }
    at += length;
  }
  return out + '"';
}

namespace {

// "name":value pairs of a JSON object, comma-separated.
void AddMembers(std::string& object, const std::vector<std::string>& names,
                const std::vector<FieldValue>& values) {
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) object += ',';
    object += JsonString(names[k]);
    object += ':';
    const FieldValue& v = values[k];
    if (v.kind == FieldValue::Kind::kMissing) {
      object += "null";
    } else if (v.kind == FieldValue::Kind::kText) {
      object += JsonString(v.text);
    } else {
      object += FieldText(v);
    }
  }
}

}  // namespace

std::string JsonObject(const Outcome& outcome) {
  std::string object = "{";
  AddMembers(object, FieldNames(SecondaryCount(outcome)), FieldValues(outcome));
  // Windings that state their currents: every secondary again, in an array of their own.
  if (outcome.c.voltages && StatesCurrents(*outcome.c.voltages)) {
    object += ",\"secondaries\":";
    if (!outcome.windings) {
      object += "null";
    } else {
      object += '[';
      const std::vector<run::SecondaryFields> secondaries = run::SecondaryFieldsOf(outcome);
      for (std::size_t k = 0; k < secondaries.size(); ++k) {
        object += k > 0 ? ",{" : "{";
        AddMembers(object, secondaries[k].names, secondaries[k].values);
        object += '}';
      }
      object += ']';
    }
  }
  return object + '}';
}

}  // namespace trafo::sinks
