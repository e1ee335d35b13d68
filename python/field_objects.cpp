#include "field_objects.h"

#include <pybind11/numpy.h>

#include <bit>
#include <cmath>

using namespace pybind11::literals;

namespace trafo::python {
namespace {

using Kind = run::FieldValue::Kind;

// Texts carry the bytes trafo-batch writes; a file name that is not UTF-8 keeps its bytes as
// Python's file system names do.
py::str TextObject(const std::string& text) {
  PyObject* object =
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
  if (object == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(object);
}

}  // namespace

py::object FieldObject(const run::FieldValue& value) {
  switch (value.kind) {
    case Kind::kMissing:
      return py::none();
    case Kind::kText:
      return TextObject(value.text);
    case Kind::kNumber:
      return py::float_(value.number);
    case Kind::kInteger:
      return py::int_(value.integer);
    case Kind::kBool:
      return py::bool_(value.flag);
  }
  return py::none();
}

py::dict FieldDict(const run::Outcome& outcome) {
  const std::vector<std::string>& names = run::FieldNames(run::SecondaryCount(outcome));
  const std::vector<run::FieldValue> values = run::FieldValues(outcome);
  py::dict fields;
  for (std::size_t k = 0; k < names.size(); ++k) {
    fields[py::str(names[k])] = FieldObject(values[k]);
  }
  return fields;
}

py::object SecondaryDicts(const run::Outcome& outcome) {
  const std::vector<run::SecondaryFields> secondaries = run::SecondaryFieldsOf(outcome);
  if (secondaries.empty()) return py::none();
  py::list list;
  for (const run::SecondaryFields& s : secondaries) {
    py::dict fields;
    for (std::size_t k = 0; k < s.names.size(); ++k) {
      fields[py::str(s.names[k])] = FieldObject(s.values[k]);
    }
    list.append(fields);
  }
  return list;
}

ColumnTable::ColumnTable(std::size_t secondaries)
    : names_(run::FieldNames(secondaries)), columns_(names_.size()) {}

void ColumnTable::Append(const std::vector<run::FieldValue>& row) {
  static const run::FieldValue kMissing{};
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    Column& column = columns_[k];
    // Every design of a run has its windings; a row without them has their fields empty.
    const run::FieldValue& value = k < row.size() ? row[k] : kMissing;
    std::int64_t cell = 0;
    switch (value.kind) {
      case Kind::kMissing:
        break;
      case Kind::kText: {
        const auto [at, added] = column.textIndex.try_emplace(
            value.text, static_cast<std::int64_t>(column.texts.size()));
        if (added) column.texts.push_back(value.text);
        cell = at->second;
        break;
      }
      case Kind::kNumber:
        cell = std::bit_cast<std::int64_t>(value.number);
        break;
      case Kind::kInteger:
        cell = value.integer;
        break;
      case Kind::kBool:
        cell = value.flag ? 1 : 0;
        break;
    }
    column.kinds.push_back(value.kind);
    column.cells.push_back(cell);
  }
}

py::object ColumnTable::ArrayOf(const Column& column) const {
  bool text = false, number = false, missing = false, flag = false;
  for (const Kind kind : column.kinds) {
    // A column of flags is one of objects too: True, False or None.
    text |= kind == Kind::kText || kind == Kind::kBool;
    number |= kind == Kind::kNumber;
    missing |= kind == Kind::kMissing;
    flag |= kind == Kind::kBool;
  }
  const std::size_t rows = column.kinds.size();
  if (flag && !missing) {
    py::array_t<bool> flags(static_cast<py::ssize_t>(rows));
    bool* out = flags.mutable_data();
    for (std::size_t r = 0; r < rows; ++r) out[r] = column.cells[r] != 0;
    return flags;
  }
  // Flags with gaps, like texts, are objects: True, False and None.
  if (text || flag) {
    std::vector<py::object> pooled;
    for (const std::string& t : column.texts) pooled.push_back(TextObject(t));
    py::list cells(rows);
    for (std::size_t r = 0; r < rows; ++r) {
      const std::int64_t cell = column.cells[r];
      switch (column.kinds[r]) {
        case Kind::kMissing:
          cells[r] = py::none();
          break;
        case Kind::kText:
          cells[r] = pooled[static_cast<std::size_t>(cell)];
          break;
        case Kind::kNumber:
          cells[r] = py::float_(std::bit_cast<double>(cell));
          break;
        case Kind::kInteger:
          cells[r] = py::int_(cell);
          break;
        case Kind::kBool:
          cells[r] = py::bool_(cell != 0);
          break;
      }
    }
    py::array objects = py::module_::import("numpy").attr("empty")(rows, "dtype"_a = "object");
    objects[py::slice(0, static_cast<py::ssize_t>(rows), 1)] = cells;
    return objects;
  }
  if (!number && !missing) {
    py::array_t<std::int64_t> integers(static_cast<py::ssize_t>(rows));
    std::int64_t* out = integers.mutable_data();
    for (std::size_t r = 0; r < rows; ++r) out[r] = column.cells[r];
    return integers;
  }
  py::array_t<double> numbers(static_cast<py::ssize_t>(rows));
  double* out = numbers.mutable_data();
  for (std::size_t r = 0; r < rows; ++r) {
    const std::int64_t cell = column.cells[r];
    switch (column.kinds[r]) {
      case Kind::kNumber:
        out[r] = std::bit_cast<double>(cell);
        break;
      case Kind::kInteger:
        out[r] = static_cast<double>(cell);
        break;
      default:
        out[r] = std::nan("");
        break;
    }
  }
  return numbers;
}

py::dict ColumnTable::Arrays() const {
  py::dict arrays;
  for (std::size_t k = 0; k < columns_.size(); ++k)
    arrays[py::str(names_[k])] = ArrayOf(columns_[k]);
  return arrays;
}

}  // namespace trafo::python
