#include "run/search_methods.h"

#include "optim/built_search.h"
#include "optim/design_transformer.h"
#include "optim/thorough_search.h"

namespace trafo::run {
namespace {

// The method of trafo, which knows no requirements.
SearchResult DesignLegacy(const SearchTask& task) {
  SearchResult result;
  result.constrained.design = DesignTransformer(task.problem, task.cancel);
  return result;
}

SearchResult DesignThoroughly(const SearchTask& task) {
  SearchResult result;
  result.constrained = DesignThorough(task.problem, task.requirements, task.cancel);
  result.checked = !task.requirements.empty();
  return result;
}

// The transformer as wound; without voltages there is nothing to build, and the thorough design
// stands for it.
SearchResult DesignAsBuilt(const SearchTask& task) {
  if (task.target == nullptr) return DesignThoroughly(task);
  const BuiltDesign built = DesignBuilt(task.problem, task.requirements, *task.target, task.cancel);
  SearchResult result;
  result.constrained = built.constrained;
  result.checked = true;
  result.unbuilt = BrokenText(built);
  return result;
}

constexpr SearchMethod kSearchMethods[] = {
    {"legacy", DesignLegacy, false, false},
    {"thorough", DesignThoroughly, true, false},
    {"built", DesignAsBuilt, true, true},
};

}  // namespace

std::span<const SearchMethod> SearchMethods() {
  return kSearchMethods;
}

const SearchMethod* FindSearchMethod(std::string_view name) {
  for (const SearchMethod& method : kSearchMethods) {
    if (method.name == name) return &method;
  }
  return nullptr;
}

std::string SearchMethodNames() {
  std::string names;
  for (const SearchMethod& method : kSearchMethods) {
    if (!names.empty()) names += ", ";
    names += method.name;
  }
  return names;
}

}  // namespace trafo::run
