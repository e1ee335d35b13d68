// The fields of trafo-batch's CSV and JSON rows as Python objects: one design as a dict, a sweep
// as numpy columns. The field list is trafo-batch's own, so both stay the same as it grows.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "run/table_fields.h"

namespace trafo::python {

namespace py = pybind11;

// One value: None where the CSV field is empty, else a str, float or int.
py::object FieldObject(const run::FieldValue& value);

// The fields of one design, in the order of the CSV's columns: those of its windings' count.
py::dict FieldDict(const run::Outcome& outcome);

// The figures of each secondary of a design under the names they share (U, N, I ...), one dict
// each; None without windings.
py::object SecondaryDicts(const run::Outcome& outcome);

// The rows of a sweep, kept compactly by column while the designs come (without Python), and
// turned into numpy arrays at the end.
class ColumnTable {
 public:
  // The columns of a run whose designs have that many secondaries.
  explicit ColumnTable(std::size_t secondaries);
  void Append(const std::vector<run::FieldValue>& row);
  // Name to array, in the order of the CSV's columns. A column of numbers is float64 (NaN where
  // empty); of whole numbers int64, or float64 with NaN when a row has none; of texts an object
  // array of str (None where empty).
  py::dict Arrays() const;

 private:
  struct Column {
    std::vector<run::FieldValue::Kind> kinds;
    std::vector<std::int64_t> cells;  // the double's bits, the integer or the text's index
    std::vector<std::string> texts;
    std::unordered_map<std::string, std::int64_t> textIndex;
  };
  py::object ArrayOf(const Column& column) const;
  const std::vector<std::string>& names_;
  std::vector<Column> columns_;
};

}  // namespace trafo::python
