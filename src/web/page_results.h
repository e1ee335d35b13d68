// What the designs gave, as the page shows it: one design's report and windings as tables of
// figures in the page's language, several designs (a sweep, a front, a catalogue's cores) as a
// table rounded for reading with the units in its heads, the chart, and the run's notes.
#pragma once

#include <string>

#include "web/form_run.h"

namespace trafo::web {

std::string AnswerHtml(bool english, const RunAnswer& answer);

}  // namespace trafo::web
