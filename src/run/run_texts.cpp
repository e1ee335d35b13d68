#include "run/run_texts.h"

#include "io/catalogue_tables.h"
#include "run/design_windings.h"
#include "text/escaped.h"

namespace trafo::run {
namespace {

void ReadMaterial(const RunTexts& texts, Run& run, const RunTerms& terms) {
  if (texts.material.empty() && texts.materialFiles.empty()) return;
  const std::vector<CoreMaterial> materials = LoadMaterials(texts.materialFiles);
  if (texts.material.empty()) return;  // the user's tables are still checked
  const CoreMaterial* material = FindMaterial(materials, texts.material);
  if (material == nullptr) {
    std::string known;
    for (const CoreMaterial& m : materials) known += (known.empty() ? "" : ", ") + m.name;
    throw UsageError{std::string(terms.material) + ": unknown material '" +
                     Escaped(texts.material) + "' (known: " + known + ")"};
  }
  run.material = *material;
}

}  // namespace

void ReadRunTexts(const RunTexts& texts, Run& run, const RunTerms& terms) {
  const std::vector<Quantity> quantities = RequirableQuantities(run);
  for (const std::string& text : texts.require) {
    run.requirements.push_back(ReadRequirement(text, quantities, terms.requirement));
  }
  if (texts.front) run.front = ReadFrontRequest(*texts.front, quantities, terms.requirement);
  try {
    ReadMaterial(texts, run, terms);
    for (const std::string& name : texts.cores) {
      for (CatalogueCore& core : LoadCores(name)) run.cores.push_back(std::move(core));
    }
  } catch (const TableError& e) {
    throw UsageError{e.message};
  }
}

}  // namespace trafo::run
