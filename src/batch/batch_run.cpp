#include "batch/batch_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "os/file_identity.h"
#include "os/whole_file.h"
#include "run/execute.h"
#include "sinks/chart_sink.h"
#include "sinks/notes_sink.h"
#include "sinks/output_formats.h"
#include "support/exit_codes.h"
#include "text/charset.h"
#include "text/escaped.h"

namespace trafo::batch {
namespace {

// A failed system call on an output; `name` is the file as the user gave it.
struct OutputError {
  std::string name;
  int error = 0;
};

void Open(WholeFile& out, const std::string& name) {
  if (const int error = OpenWhole(out, name, OldText::kKeptUntilCommit))
    throw OutputError{name, error};
}

void Write(WholeFile& out, std::string_view text) {
  if (const int error = WriteWhole(out, text)) {
    throw OutputError{out.name.empty() ? "standard output" : out.name, error};
  }
}

void Finish(WholeFile& out, WholeFile& plot) {
  WholeFile* failed = nullptr;
  const int error =
      plot.name.empty() ? FinishWholes({&out}, failed) : FinishWholes({&out, &plot}, failed);
  if (error != 0) throw OutputError{failed->name.empty() ? "standard output" : failed->name, error};
}

void Complain(const std::string& message) {
  const std::string line = "trafo-batch: " + message + "\n";
  if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
    // Nowhere left to tell; the exit status says it.
  }
}

// An output that is one of the data files (the standard input among them), or the other output
// (the standard output among them), would destroy what it names.
void CheckOutputsApart(const BatchRequest& o) {
  for (const std::string* output : {&o.output, &o.plot}) {
    if (output->empty()) continue;
    for (const ProblemSource& source : o.run.problems) {
      const std::string& file = source.name;
      const bool same = file == "-" ? IsOpenFile(STDIN_FILENO, *output) : SameFile(*output, file);
      if (same) {
        throw UsageError{
            "the output '" + Escaped(*output) + "' is " +
            (file == "-" ? "the standard input" : "the data file '" + Escaped(file) + "'")};
      }
    }
  }
  if (o.plot.empty()) return;
  if (o.output.empty() ? IsOpenFile(STDOUT_FILENO, o.plot) : SameFile(o.output, o.plot)) {
    throw UsageError{o.output.empty() ? "--plot names the standard output"
                                      : "--plot and --output name the same file"};
  }
}

}  // namespace

int RunBatch(const BatchRequest& o) {
  RemoveTemporariesOnSignals();
  try {
    CheckOutputsApart(o);
  } catch (const UsageError& e) {
    Complain(e.message);
    return kExitUsage;
  }

  WholeFile out, plot;
  int status = 0;
  try {
    Cp866Conversion conversion;
    if (o.format->localeText) {
      try {
        conversion = OpenCp866Conversion(TerminalCharset());
      } catch (const RuntimeStop& stop) {
        throw OutputError{"conversion to " + TerminalCharset(), stop.code};
      }
    }
    Open(out, o.output);
    if (!o.plot.empty()) Open(plot, o.plot);

    const std::unique_ptr<Sink> text = o.format->make(
        [&out](std::string_view piece) { Write(out, piece); }, sinks::LocaleText{&conversion});
    sinks::NotesSink notes(Complain);
    sinks::ChartSink chart(o.chart);
    std::vector<Sink*> sinks = {&notes, text.get()};
    if (!o.plot.empty()) sinks.push_back(&chart);
    TeeSink all(std::move(sinks));
    const Summary summary = Execute(o.run, all, ProcessBreakToken());
    if (summary.cancelled) throw BreakRequest{};
    if (summary.firstStop) status = summary.firstStop->code;

    if (!o.plot.empty()) Write(plot, chart.Svg());
    Finish(out, plot);
    if (const std::string line = notes.SummaryLine(); !line.empty()) Complain(line);
  } catch (const OutputError& e) {
    DropWhole(out);
    DropWhole(plot);
    Complain(Escaped(e.name) + ": " + std::strerror(e.error));
    return kExitOutput;
  } catch (...) {
    DropWhole(out);
    DropWhole(plot);
    throw;
  }
  return status;
}

}  // namespace trafo::batch
