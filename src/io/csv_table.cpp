#include "io/csv_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <unordered_set>

#include "os/file_access.h"
#include "text/escaped.h"
#include "text/number_text.h"

namespace trafo {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string> SplitCells(std::string_view line) {
  std::vector<std::string> cells;
  for (;;) {
    const std::size_t comma = line.find(',');
    cells.emplace_back(Trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) return cells;
    line.remove_prefix(comma + 1);
  }
}

}  // namespace

std::optional<std::size_t> CsvTable::Column(std::string_view name) const {
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (columns[k] == name) return k;
  }
  return std::nullopt;
}

std::string_view CsvTable::Cell(const CsvRow& row, std::size_t column) const {
  return column < row.cells.size() ? std::string_view(row.cells[column]) : std::string_view();
}

std::optional<double> CsvTable::Number(const CsvRow& row, std::size_t column) const {
  const std::string_view cell = Cell(row, column);
  if (cell.empty()) return std::nullopt;
  const std::optional<double> value = ParseNumberToken(cell);
  if (!value) {
    throw ErrorAt(row, "'" + Escaped(cell) + "' in column " + columns[column] + " is no number");
  }
  return value;
}

TableError CsvTable::ErrorAt(const CsvRow& row, const std::string& what) const {
  return {Escaped(file) + ":" + std::to_string(row.line) + ": " + what};
}

namespace {

// The descriptor of a table being read, closed however the read ends.
struct OpenTable {
  int fd = -1;
  ~OpenTable() {
    if (fd >= 0) ::close(fd);
  }
};

// The lines of a table as they come: the header, then the rows, each checked against the limits.
struct TableBuilder {
  CsvTable& table;
  std::size_t cells = 0;
  bool header = false;
  std::unordered_set<std::string_view> columnNames;

  void Take(std::string_view line, int number) {
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#') return;
    CsvRow row{number, SplitCells(text)};
    cells += row.cells.size();
    if (cells > kTableCells) {
      throw table.ErrorAt(row, "more than " + std::to_string(kTableCells) +
                                   " cells in the table (the limit keeps a table within some "
                                   "200 MB of memory)");
    }
    if (!header) {
      header = true;
      table.columns = std::move(row.cells);
      for (const std::string& name : table.columns) {
        if (name.empty() || !columnNames.insert(name).second) {
          throw table.ErrorAt(row, name.empty() ? "a column without a name"
                                                : "the column " + Escaped(name) + " twice");
        }
      }
      return;
    }
    if (row.cells.size() > table.columns.size()) {
      throw table.ErrorAt(row, std::to_string(row.cells.size()) + " cells, the header names " +
                                   std::to_string(table.columns.size()) + " columns");
    }
    table.rows.push_back(std::move(row));
  }
};

std::string Bytes(std::size_t bytes) {
  return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                    : std::to_string(bytes / 1024) + " KiB";
}

}  // namespace

CsvTable ReadCsvTable(const std::string& path, const std::string& shown) {
  CsvTable table;
  table.file = shown;
  TableBuilder builder{table, 0, false, {}};
  OpenTable open;
  std::string pending;  // the line begun and not yet ended
  std::vector<char> chunk(64 * 1024);
  std::size_t total = 0;
  int number = 0;
  try {
    open.fd = OpenFile(path, O_RDONLY, Where::current());
    const bool mayWait = MayWait(open.fd);
    for (;;) {
      const std::size_t n =
          ReadSome(open.fd, mayWait, shown, chunk.data(), chunk.size(), Where::current());
      if (n == 0) break;
      total += n;
      if (total > kTableBytes) {
        throw TableError{Escaped(shown) + ": larger than " + Bytes(kTableBytes) +
                         " (tables of cores and materials are far smaller; the limit ends a "
                         "file without end, as a device or a FIFO fed for ever)"};
      }
      std::string_view data(chunk.data(), n);
      for (std::size_t end; (end = data.find('\n')) != std::string_view::npos;) {
        if (pending.size() + end + 1 > kTableLineBytes) break;
        pending.append(data.substr(0, end));
        data.remove_prefix(end + 1);
        builder.Take(pending, ++number);
        pending.clear();
      }
      if (pending.size() + data.size() + 1 > kTableLineBytes) {
        throw TableError{Escaped(shown) + ":" + std::to_string(number + 1) +
                         ": a line longer than " + Bytes(kTableLineBytes) +
                         " (a line holds one core or material; the limit ends a file that is "
                         "no table, as a device without line ends)"};
      }
      pending.append(data);
    }
  } catch (const RuntimeStop& stop) {
    throw TableError{Escaped(shown) + ": " + std::strerror(stop.code)};
  }
  if (!pending.empty()) builder.Take(pending, ++number);
  if (!builder.header) throw TableError{Escaped(shown) + ": no header line naming the columns"};
  return table;
}

}  // namespace trafo
