#include "io/catalogue_tables.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "io/material_checks.h"
#include "text/escaped.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace trafo {
namespace {

constexpr std::array<std::string_view, 2> kShippedCatalogues = {"ei", "toroid"};

// A required size of a row: present and positive.
double Size(const CsvTable& table, const CsvRow& row, std::string_view column) {
  const std::optional<std::size_t> at = table.Column(column);
  if (!at) throw table.ErrorAt(row, "no column " + std::string(column) + " for this kind of core");
  const std::optional<double> value = table.Number(row, *at);
  if (!value) throw table.ErrorAt(row, "no " + std::string(column));
  if (!(*value > 0)) throw table.ErrorAt(row, std::string(column) + " is not positive");
  return *value;
}

std::optional<double> Optional(const CsvTable& table, const CsvRow& row, std::string_view column) {
  const std::optional<std::size_t> at = table.Column(column);
  return at ? table.Number(row, *at) : std::nullopt;
}

std::size_t NameColumn(const CsvTable& table) {
  const std::optional<std::size_t> name = table.Column("name");
  if (!name) throw TableError{Escaped(table.file) + ": the header names no column 'name'"};
  return *name;
}

// The name of a row as every output shows it: a byte of no UTF-8 character as U+FFFD and the
// control characters escaped, as in a message (a name reaches the terminal, the report, the CSV).
// `earlier` holds the names of the rows before it.
std::string NameOf(const CsvTable& table, const CsvRow& row, std::size_t column,
                   std::unordered_set<std::string>& earlier) {
  std::string name = Escaped(ValidUtf8(table.Cell(row, column)));
  if (name.empty()) throw table.ErrorAt(row, "no name");
  if (!earlier.insert(name).second) {
    throw table.ErrorAt(row, "the name " + name + " is given twice");
  }
  return name;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ProgramPath() {
  std::array<char, 4096> path{};
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// The magnetising curve of a material row: blank-separated points B:H (T, A/m peak at 50 Hz);
// none where the table has no column curve or the cell is empty.
MagnetisingCurve CurveOf(const CsvTable& table, const CsvRow& row) {
  const std::optional<std::size_t> at = table.Column("curve");
  if (!at) return {};
  const std::string text(table.Cell(row, *at));
  MagnetisingCurve curve;
  std::size_t from = 0;
  while (from < text.size()) {
    if (text[from] == ' ') {
      ++from;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', from), text.size());
    const std::string point = text.substr(from, end - from);
    const std::size_t colon = point.find(':');
    const std::optional<double> B =
        colon == std::string::npos ? std::nullopt : ParseNumberText(point.substr(0, colon));
    const std::optional<double> H =
        colon == std::string::npos ? std::nullopt : ParseNumberText(point.substr(colon + 1));
    if (!B || !H) throw table.ErrorAt(row, "curve point '" + Escaped(point) + "' is not B:H");
    curve.push_back({*B, *H});
    from = end;
  }
  if (curve.empty()) return curve;
  if (const std::string fault = CurveFault(curve); !fault.empty()) throw table.ErrorAt(row, fault);
  return curve;
}

// The optional columns of the as-built figures: the loss's kind, the building factor, the curve.
void ReadAsBuiltColumns(const CsvTable& table, const CsvRow& row, CoreMaterial& m) {
  if (const std::optional<std::size_t> at = table.Column("loss_type")) {
    m.loss_type = table.Cell(row, *at);
    if (!(m.loss_type.empty() || m.loss_type == "typical" || m.loss_type == "maximum")) {
      throw table.ErrorAt(
          row, "loss_type '" + Escaped(m.loss_type) + "' is neither typical nor maximum");
    }
  }
  if (const std::optional<double> factor = Optional(table, row, "building_factor")) {
    if (!(*factor >= 1 && *factor <= 3)) {
      throw table.ErrorAt(row, "building_factor is not from 1 to 3");
    }
    m.building_factor = *factor;
  }
  m.curve = CurveOf(table, row);
}

}  // namespace

std::vector<CatalogueCore> CoresOf(const CsvTable& table) {
  const std::size_t nameColumn = NameColumn(table);
  const std::optional<std::size_t> kindColumn = table.Column("kind");
  if (!kindColumn) throw TableError{Escaped(table.file) + ": the header names no column 'kind'"};
  std::vector<CatalogueCore> cores;
  std::unordered_set<std::string> names;
  for (const CsvRow& row : table.rows) {
    CatalogueCore core;
    core.name = NameOf(table, row, nameColumn, names);
    const std::string_view kind = table.Cell(row, *kindColumn);
    CoreSizes& s = core.sizes;
    if (kind == "shell") {
      s.type = TransformerType::kShell;
      s.tongue = Size(table, row, "tongue");
      s.stack = Size(table, row, "stack");
      s.windowWidth = Size(table, row, "window_width");
      s.windowHeight = Size(table, row, "window_height");
    } else if (kind == "toroid") {
      s.type = TransformerType::kToroidal;
      s.outer = Size(table, row, "outer");
      s.inner = Size(table, row, "inner");
      s.height = Size(table, row, "height");
      if (!(s.inner < s.outer)) {
        throw table.ErrorAt(row, "the inner diameter is not below the outer one");
      }
    } else {
      throw table.ErrorAt(row, "kind '" + Escaped(kind) + "' is neither shell nor toroid");
    }
    core.mass = Optional(table, row, "mass");
    core.price = Optional(table, row, "price");
    cores.push_back(std::move(core));
  }
  return cores;
}

std::vector<CoreMaterial> MaterialsOf(const CsvTable& table) {
  const std::size_t nameColumn = NameColumn(table);
  std::vector<CoreMaterial> materials;
  std::unordered_set<std::string> names;
  for (const CsvRow& row : table.rows) {
    CoreMaterial m;
    m.name = NameOf(table, row, nameColumn, names);
    const auto take = [&](double& value, std::string_view column) {
      value = Size(table, row, column);
    };
    take(m.P1, "P1");
    take(m.B1, "B1");
    take(m.F1, "F1");
    take(m.AF, "AF");
    take(m.Fn, "Fn");
    take(m.Fv, "Fv");
    take(m.GMH, "GMH");
    take(m.GMK, "GMK");
    take(m.gc_density, "gc_density");
    take(m.Kc, "Kc");
    take(m.b_max, "b_max");
    if (const std::optional<MaterialFault> fault = MaterialFaultOf(m)) {
      throw table.ErrorAt(row, fault->what);
    }
    ReadAsBuiltColumns(table, row, m);
    materials.push_back(std::move(m));
  }
  return materials;
}

std::string ShippedTableFolder() {
  const std::string program = ProgramPath();
  std::vector<std::string> folders;
  const std::string build = TRAFO_BUILD_DIR;
  if (!program.empty() && program.starts_with(build + "/"))
    folders.push_back(TRAFO_SOURCE_DATA_DIR);
  if (const std::string prefix = ParentOf(ParentOf(program)); !prefix.empty()) {
    folders.push_back(prefix + "/share/trafo");
  }
  folders.push_back(TRAFO_INSTALL_DATA_DIR);
  folders.push_back(TRAFO_SOURCE_DATA_DIR);
  for (const std::string& folder : folders) {
    if (IsFile(folder + "/materials.csv")) return folder;
  }
  return {};
}

std::string ShippedCatalogueNames() {
  std::string names;
  for (const std::string_view name : kShippedCatalogues) {
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names;
}

namespace {

CsvTable ShippedTable(std::string_view name) {
  const std::string folder = ShippedTableFolder();
  if (folder.empty()) {
    throw TableError{"the shipped tables (share/trafo/" + std::string(name) +
                     ".csv) are not installed"};
  }
  return ReadCsvTable(folder + "/" + std::string(name) + ".csv", std::string(name));
}

}  // namespace

std::vector<CatalogueCore> LoadCores(const std::string& nameOrFile) {
  for (const std::string_view name : kShippedCatalogues) {
    if (nameOrFile == name) return CoresOf(ShippedTable(name));
  }
  const bool path = nameOrFile.find('/') != std::string::npos || nameOrFile.ends_with(".csv");
  if (!path && !IsFile(nameOrFile)) {
    throw TableError{"'" + Escaped(nameOrFile) + "' is neither a core catalogue (" +
                     ShippedCatalogueNames() + ") nor a file"};
  }
  return CoresOf(ReadCsvTable(nameOrFile, nameOrFile));
}

std::string ShadowedFileNote(const std::string& nameOrFile) {
  for (const std::string_view name : kShippedCatalogues) {
    if (nameOrFile == name && IsFile(nameOrFile)) {
      return nameOrFile + ": the shipped catalogue, not the file " + nameOrFile +
             " of the working folder (./" + nameOrFile + " names the file)";
    }
  }
  return {};
}

std::vector<CoreMaterial> LoadMaterials(const std::vector<std::string>& userFiles) {
  std::vector<CoreMaterial> all;
  std::unordered_set<std::string> names;
  const auto add = [&](std::vector<CoreMaterial> materials) {
    for (CoreMaterial& m : materials) {
      if (names.insert(m.name).second) all.push_back(std::move(m));
    }
  };
  for (const std::string& file : userFiles) add(MaterialsOf(ReadCsvTable(file, file)));
  add(MaterialsOf(ShippedTable("materials")));
  return all;
}

const CoreMaterial* FindMaterial(const std::vector<CoreMaterial>& materials,
                                 std::string_view name) {
  for (const CoreMaterial& m : materials) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

}  // namespace trafo
