// The catalogues of cores and of core materials: their CSV tables, read and checked, and the
// tables shipped with the programs (share/trafo/NAME.csv), found without being named by a path.
//
// A core table has the columns name, kind (shell or toroid), the sizes in mm of its kind (shell:
// tongue, stack, window_width, window_height; toroid: outer, inner, height) and optionally mass
// (kg) and price; a table may hold both kinds. A material table has the columns name, P1, B1, F1,
// AF, Fn, Fv, GMH, GMK, gc_density, Kc, b_max (as the data file's units) and optionally thickness.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/csv_table.h"
#include "model/catalogue_core.h"
#include "model/core_material.h"

namespace trafo {

// The cores of a table; throws TableError naming the file and line of a core that lacks a size,
// has one that is not positive (a toroid's inner diameter not below the outer), an unknown kind
// or a name given before. A name keeps its printable characters; a control character is
// escaped (\x01) and a byte of no UTF-8 character is U+FFFD, as a message shows them, so that
// every output writes the name alike.
std::vector<CatalogueCore> CoresOf(const CsvTable& table);
// The materials of a table, likewise; a figure outside the physics (io/material_checks.h) is a
// TableError naming the line and the column.
std::vector<CoreMaterial> MaterialsOf(const CsvTable& table);

// The folder of the shipped tables: beside the program's installation (PREFIX/share/trafo), the
// configured installation folder, or for a program of the build tree the source tree's data/.
// Empty when none holds the tables.
std::string ShippedTableFolder();

// The names of the shipped core catalogues ("ei, toroid"), for a message.
std::string ShippedCatalogueNames();

// The cores of `nameOrFile`: a shipped catalogue's name (ei, toroid), even where a file of that
// name lies in the working folder, or a CSV file (a name with a '/' or ending in .csv, or any
// other existing file). Throws TableError.
std::vector<CatalogueCore> LoadCores(const std::string& nameOrFile);

// Where `nameOrFile` names a shipped catalogue and a file of the same name lies in the working
// folder, which the name does not read: the note that says so and how to name the file
// ("./ei"); otherwise empty.
std::string ShadowedFileNote(const std::string& nameOrFile);

// The shipped materials after those of the user's tables (earlier names win over later ones).
// Throws TableError.
std::vector<CoreMaterial> LoadMaterials(const std::vector<std::string>& userFiles);

// The material of that name, or nullptr.
const CoreMaterial* FindMaterial(const std::vector<CoreMaterial>& materials, std::string_view name);

}  // namespace trafo
