#include "sinks/report_text.h"

#include "io/core_report.h"
#include "io/design_warnings.h"
#include "io/report.h"
#include "io/winding_report.h"
#include "run/case_name.h"
#include "run/design_windings.h"
#include "run/table_fields.h"
#include "text/charset.h"
#include "text/cp866.h"
#include "text/number_text.h"
#include "text/text_out.h"

namespace trafo::sinks {

using namespace trafo::run;

namespace {

// The winding section that follows a design's report (code page 866, CR LF), and for a design on
// a catalogue core the core's section; empty for a design without windings.
std::string WindingSectionCp866(const Outcome& outcome) {
  std::string text = outcome.windings ? WindingReport(*outcome.windings) : std::string();
  if (outcome.choice && outcome.design) {
    const CoreDesign& d = outcome.choice->cores[static_cast<std::size_t>(outcome.core)];
    text += CoreReport(*d.core, d.outer, d.massBuilt, d.holds, FailureText(d));
  }
  return text;
}

// The material a design was made of: its name, what kind of loss its P1 is, and the building
// factor its core loss carries.
std::string MaterialLine(const CoreMaterial& m) {
  std::string line(Utf8ToCp866("Материал "));
  line += Utf8ToCp866(m.name);
  line += ": ";
  if (m.loss_type == "maximum") line += Utf8ToCp866("P1 - наибольшие потери марки, ");
  if (m.loss_type == "typical") line += Utf8ToCp866("P1 - типичные потери, ");
  line += Utf8ToCp866("коэффициент потерь сборки ");
  return line + FormatFixed(m.building_factor, 0, 2);
}

}  // namespace

std::string Cp866Report(const Outcome& outcome) {
  if (outcome.stop) return StopMessage(*outcome.stop);
  TextOut text = TextOutToString();
  WriteReport(outcome.c.problem, *outcome.design, text);
  return text.buffer;
}

std::string LocaleReportCp866(const Outcome& outcome) {
  std::string text = Cp866Report(outcome);
  if (!outcome.design) return text;
  for (const std::string& line : DesignWarnings(outcome.c.problem, *outcome.design)) {
    text += line + "\r\n";
  }
  if (outcome.c.material != nullptr) text += MaterialLine(*outcome.c.material) + "\r\n";
  return text + WindingSectionCp866(outcome);
}

std::string Converted(const LocaleText& locale, const std::string& cp866) {
  const std::string text = ConvertCp866(*locale.conversion, cp866);
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    lines += text[k];
  }
  return lines;
}

}  // namespace trafo::sinks
