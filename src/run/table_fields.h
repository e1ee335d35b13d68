// The fields of a design's row in CSV and of its object in JSON: one list for both formats, made
// from the table of figures (model/figures.h) and the run's own fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/figures.h"
#include "run/design_plan.h"

namespace trafo::run {

// The value of one field of one design.
using FieldValue = FigureValue;

// file type criterion search, Ko ... F, b_lo ... z_hi, stop, the figures of the first tables
// (b ... fits), constraints constraints_met front, a catalogue run's core outer_length outer_height
// outer_depth wound_od wound_id wound_height mass_built core_holds core_fails, then the figures
// added since (U2_load ...).
// With several secondaries the figures of winding 3, 4 ... follow (U3 ... U4 ...).
const std::vector<std::string>& FieldNames(std::size_t secondaries = 1);

// The secondaries a run's designs have, and an outcome's (1 without windings): the count of
// FieldNames.
std::size_t SecondaryCount(const Run& run);
std::size_t SecondaryCount(const Outcome& outcome);

// The values of an outcome, one for each of FieldNames(SecondaryCount(outcome)).
std::vector<FieldValue> FieldValues(const Outcome& outcome);

// The figures of each secondary of an outcome, in their order, under the names they share (U, N,
// I, regulation ...): what JSON writes as an array. Empty without windings.
struct SecondaryFields {
  std::vector<std::string> names;
  std::vector<FieldValue> values;
};
std::vector<SecondaryFields> SecondaryFieldsOf(const Outcome& outcome);

// The names of the figures of the windings among the fields: U1 U2 e ... fits U2_load ...
std::vector<std::string> WindingFieldNames();

// A wire as a table writes it: the diameter in mm ("0.63"), after the strands where there are
// several ("3x1.25").
std::string WireText(const Wire& wire);

std::string_view TypeName(TransformerType type);
std::string_view CriterionName(Criterion criterion);

}  // namespace trafo::run
