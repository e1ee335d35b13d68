#include "io/data_file.h"

#include "support/text_io.h"

namespace trafo {
namespace {

constexpr int kFieldWidth = 17;  // " d.ddddddddddE+XX"

}  // namespace

void ReadDataFile(RunState& run, std::string_view name) {
  TextIn in = OpenRead(name);
  ReadData(run, in);
  CloseFile(in);
}

void ReadData(RunState& run, TextIn& in) {
  for (int k = 0; k < kParameterCount; ++k) {
    ParameterAt(run.params, k) = ReadReal(in);
    DiscardLine(in);
  }
  for (int k = 0; k < kDesignVariables; ++k) {
    run.box.Lo[k] = ReadReal(in);
    run.box.Hi[k] = ReadReal(in);
    DiscardLine(in);
  }
}

void SaveDataFile(const RunState& run, std::string_view name) {
  TextOut out = CreateWrite(name);
  for (int k = 0; k < kParameterCount; ++k) {
    WriteScientific(out, ParameterAt(run.params, k), kFieldWidth);
    EndLine(out);
  }
  for (int k = 0; k < kDesignVariables; ++k) {
    WriteScientific(out, run.box.Lo[k], kFieldWidth);
    // A non-negative value's sign blank separates the two fields; a negative one needs a blank of
    // its own, or the reader would take both fields as one token.
    if (run.box.Hi[k] < 0) WriteText(out, " ");
    WriteScientific(out, run.box.Hi[k], kFieldWidth);
    EndLine(out);
  }
  CloseFile(out);
}

}  // namespace trafo
