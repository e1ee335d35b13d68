#include "io/data_file.h"

#include "text/text_in.h"
#include "text/text_out.h"

namespace trafo {
namespace {
// The width of one written value, " d.ddddddddddE+XX".
constexpr int kFieldWidth = 17;
}  // namespace

void ReadDataFile(Problem& problem, std::string_view name, std::size_t blankLimit) {
  TextIn in = OpenRead(name);
  in.blankLimit = blankLimit;
  try {
    ReadData(problem, in);
  } catch (...) {
    // A stop or a break in the middle leaves no descriptor open behind a caller that goes on: the
    // Python module, trafo-batch with its further data files. The first fault is the one raised.
    try {
      CloseFile(in);
    } catch (const RuntimeStop&) {
    }
    throw;
  }
  CloseFile(in);
}

void ReadData(Problem& problem, TextIn& in) {
  for (const ParameterInfo& parameter : kParameters) {  // one value a line
    problem.params.*parameter.member = ReadReal(in);
    DiscardLine(in);
  }
  for (int k = 0; k < kDesignVariables; ++k) {
    problem.box.Lo[k] = ReadReal(in);
    problem.box.Hi[k] = ReadReal(in);
    DiscardLine(in);
  }
}

void SaveDataFile(const Problem& problem, std::string_view name, OldText rule) {
  TextOut out = CreateWrite(name, rule);
  WriteData(problem, out);
  CloseFile(out);
}

void WriteData(const Problem& problem, TextOut& out) {
  for (const ParameterInfo& parameter : kParameters) {
    WriteScientific(out, problem.params.*parameter.member, kFieldWidth);
    EndLine(out);
  }
  for (int k = 0; k < kDesignVariables; ++k) {
    WriteScientific(out, problem.box.Lo[k], kFieldWidth);
    // A non-negative value's sign blank separates the two fields; a negative one needs a blank of
    // its own, or the reader would take both fields as one token.
    if (problem.box.Hi[k] < 0) WriteText(out, " ");
    WriteScientific(out, problem.box.Hi[k], kFieldWidth);
    EndLine(out);
  }
}

}  // namespace trafo
