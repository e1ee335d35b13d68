// The transformer on a core one can buy: each core of a catalogue designed as built, checked,
// scored and ranked, as a handbook designer picks the smallest standard core that holds.
//
// The pipeline's stages, each a function:
//   candidates  the catalogue's cores of the problem's type, smallest first (by the core's own
//               mass, or volume for the volume criterion);
//   design      each core as built: its sizes fixed, the induction b free from b_lo to b_hi (the
//               material's limit), the turns from b, the standard wires from the current density j
//               (j_lo to j_hi, the largest that meets t_max and the requirements), the losses,
//               mass and overheat with those wires;
//   checks      the induction limit, the overheat as built, the fit of the windings in the window,
//               each requirement: passed, or failed with a reason a user can read;
//   score       the criterion as built: core mass plus copper mass (kg), or their volumes (cm3);
//   ranking     the cores that hold by score; the best is the result.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/catalogue_core.h"
#include "model/design.h"
#include "model/windings.h"
#include "optim/constraints.h"

namespace trafo {

// One check of a core: passed, or why not.
struct CoreCheck {
  std::string name;  // induction, overheat, fit, requirement, model
  bool passed = false;
  std::string reason;  // for a failed check: what failed, with its figures
};

// A core designed as built.
struct CoreDesign {
  const CatalogueCore* core = nullptr;
  CoreShape shape;
  // The core's own part of the criterion, by which cores are ordered: its mass (kg), or its iron
  // volume (cm3), as the criterion counts gc/gc_density.
  double size = 0;
  bool designed = false;  // a point of the core gave windings (the fields below are set)
  Problem pinned;         // the problem at which the model has this core's sizes (its Ko the copper
                          // share of the windings at point's j)
  Design design;          // at the best point found (the model's quantities are the core's)
  Windings windings;      // at that point, for the problem's voltages, built into the window
  std::vector<CoreCheck> checks;
  bool holds = false;    // every check passed
  double score = 0;      // the criterion as built (kg or cm3); meaningful where designed
  double massBuilt = 0;  // core and copper as built, kg
  OuterSizes outer;      // of the transformer, mm
  long evaluations = 0;
};

// The first failed check's reason, or "" for a core that holds.
std::string FailureText(const CoreDesign& d);

struct CoreChoice {
  // Every candidate, smallest first; those from `designed` on were not designed: their cores alone
  // outweigh (outsize) as many transformers that hold as the choice keeps.
  std::vector<CoreDesign> cores;
  std::size_t designed = 0;
  int best = -1;             // the index in `cores` of the core that holds with the least
                             // score; -1 when none holds
  std::vector<int> ranking;  // the cores that hold, best first
  long evaluations = 0;
};

// The cores of `cores` of the problem's type, ordered by size.
std::vector<CoreDesign> CoreCandidates(const Problem& problem,
                                       std::span<const CatalogueCore> cores);

// Designs one candidate as built for the windings `windings` (the windings built and heated as `winding`
// says) under `requirements` and runs its checks: at each induction the wires thicken from the
// t_max limit until the requirements hold. A requirement on a figure of the windings is read from
// the core's windings for those windings (its quantity is to be of the same voltages and `winding`).
void DesignOnCore(const Problem& problem, const WindingList& windings, const WindingOptions& winding,
                  std::span<const Constraint> requirements, CoreDesign& candidate);

// The whole pipeline, keeping the best `keep` cores that hold (at least 1): a core whose own mass
// or volume exceeds the score of the keep-th best found so far cannot be among them, nor can any
// larger one, and they are left undesigned. A pure function of its inputs (the catalogue
// outlives the result, whose designs point into it). A core's own fault is its failed check;
// the ranking raises the run-time stop where the cores' masses or volumes lie beyond the range
// of the numbers (a density or stacking factor out of all measure, a core of 1e36 mm), which
// is the case's stop.
CoreChoice ChooseCore(const Problem& problem, std::span<const CatalogueCore> cores,
                      const WindingList& windings, const WindingOptions& winding,
                      std::span<const Constraint> requirements, int keep = 1);

}  // namespace trafo
