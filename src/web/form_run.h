// The page's form as a run of the designer, and what the run gives back: the one place that
// translates the form's fields into the designer's run and its results into what the page shows
// and the downloads carry. The checks are those of trafo-batch's options, said in the page's words.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/records.h"
#include "run/run.h"
#include "sinks/chart_sink.h"
#include "sinks/output_formats.h"
#include "sinks/page_sink.h"
#include "support/cancel_token.h"
#include "web/form.h"

namespace trafo::web {

// The most designs one request computes (a front's points each count as one design), so that a
// request ends within seconds on the legacy search and cannot hold the server for long.
inline constexpr long long kMaxRequestDesigns = 10'000;
// The designs whose report, table row and chart point the page shows; the downloads carry all.
inline constexpr long long kShownDesigns = 500;

// A form that cannot be designed: a message in the form's language without the program's name.
struct FormError {
  std::string message;
};

// The 18 parameters and the box as the form holds them, read by trafo-batch's number reader.
// Throws FormError naming the field.
Problem ReadFormProblem(const Form& form);

// The form's fields of a problem, as the page shows them (the shortest text of each value).
void SetFormProblem(Form& form, const Problem& problem);

// The form of the page when it first opens: the README's sample data file, a shell-type design
// for minimum mass by the legacy search.
Form DefaultForm();

// The form read and checked. Throws FormError.
struct FormRun {
  bool english = false;  // the form's language (its field lang=en), which its messages speak
  std::string fileName;  // the data file's name in the outputs
  Problem problem;
  run::Run record;            // the form's problem under fileName, and what to design of it
  long long designs = 0;      // a front's points counted each
  sinks::ChartRequest chart;  // the chart's quantities and logarithmic axes
};
FormRun ReadFormRun(const Form& form);

// Why the run cannot be charted, in the page's words; empty where it can.
std::string ChartFault(const FormRun& run);

// What a request asks for: the page, the chart, or a download in one of the text formats.
struct Output {
  enum class Kind { kPage, kChart, kText };
  Kind kind = Kind::kPage;
  const sinks::OutputFormat* format = nullptr;  // of kText
};

using sinks::ShownDesign;

struct RunAnswer {
  long long designs = 0;           // rows computed
  std::vector<ShownDesign> shown;  // kPage: the first kShownDesigns rows
  std::string chart;               // kPage and kChart with a sweep or a front: the SVG document
  std::string bytes;               // a download: exactly what trafo-batch writes for it
  std::vector<std::string> notes;  // the lines trafo-batch writes on standard error
  bool cancelled = false;          // the token ended the designs
};

// Designs the run; `cancel` (set for the client gone, a time limit or the server's end) ends the
// designs under way and the run.
RunAnswer RunForm(const FormRun& run, Output output, int jobs, const CancelToken& cancel);

// The names of the shipped materials and core catalogues, as the form offers them.
std::vector<std::string> MaterialNames();
std::vector<std::string> CatalogueNames();

// The problem that the run designs: the form's, with the material's figures in place of its own.
Problem DesignedProblem(const FormRun& run);

// The data file of the form's problem: code page 866 digits and CR LF, as trafo saves it.
std::string DataFileBytes(const Problem& problem);

// Fills the form's problem from an uploaded data file, read as trafo-batch reads one, and its name
// from the file's. Throws FormError with what the stop means.
void LoadDataFile(Form& form, const std::string& name, const std::string& bytes);

// The data file's name of the form, as the outputs give it and a download may be called.
std::string FormFileName(const Form& form);

// The name of a download of the run without its extension: the data file's name without its own
// (ferrite-20khz for ferrite-20khz.txt), so that a download is ferrite-20khz.csv.
std::string DownloadStem(const FormRun& run);

// Whether the form speaks English (its field lang=en); else Russian.
bool IsEnglish(const Form& form);

}  // namespace trafo::web
