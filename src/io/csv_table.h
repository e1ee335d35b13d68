// A table in a CSV file, as the catalogues of cores and materials are kept: lines starting with #
// are comments, blank lines are skipped, the first other line names the columns, each further
// line is a row of comma-separated cells (no quoting: names and numbers hold no commas).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trafo {

// What is wrong with a table, one line that names the file and the line ("cores.csv:7: ...").
struct TableError {
  std::string message;
};

struct CsvRow {
  int line = 0;  // of the file, from 1
  std::vector<std::string> cells;
};

struct CsvTable {
  std::string file;  // as named, for messages
  std::vector<std::string> columns;
  std::vector<CsvRow> rows;

  // The column of that name, or nothing.
  std::optional<std::size_t> Column(std::string_view name) const;
  // The cell of a row in that column, blanks trimmed; empty where the row is shorter.
  std::string_view Cell(const CsvRow& row, std::size_t column) const;
  // The number in a cell, or nothing for an empty one; throws TableError for one that is not a
  // number, naming the line and the column.
  std::optional<double> Number(const CsvRow& row, std::size_t column) const;
  TableError ErrorAt(const CsvRow& row, const std::string& what) const;
};

// How large a table may be. A catalogue of cores or materials is a few hundred lines of some
// 60 bytes; the limits stand far above any table a user keeps (a generated table of 500,000
// cores fits), so that a runaway file (a device or FIFO that gives data without end, a file
// without line ends) ends in a message instead of filling the memory. A cell costs some 32
// bytes in memory beyond its text, so the cells are counted too: the most a table can take is
// about 200 MB.
inline constexpr std::size_t kTableBytes = 64 * 1024 * 1024;  // a file's whole text
inline constexpr std::size_t kTableLineBytes = 64 * 1024;     // one line, its end included
inline constexpr std::size_t kTableCells = 4'000'000;         // of the header and every row

// Reads the table of the file `path`, shown in messages as `shown`. Throws TableError when the
// file cannot be read, is larger than the limits above, has no header line, repeats a column or
// has a row with more cells than columns. A break (Ctrl-C) ends the read with BreakRequest, also
// while it waits for a FIFO's data.
CsvTable ReadCsvTable(const std::string& path, const std::string& shown);

}  // namespace trafo
