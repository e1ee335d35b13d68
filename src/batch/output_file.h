// The outputs of one run of trafo-batch, each written whole or not at all (os/whole_file.h): the
// text of a file goes into a temporary file beside it as it comes, and every output of the run is
// put in place only when all of them are complete. A device or FIFO is written as the text comes;
// the standard output too.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "os/whole_file.h"

namespace trafo::batch {

// A failed system call on an output; `name` is the file as the user gave it.
struct OutputError {
  std::string name;
  int error = 0;
};

struct OutputFile {
  std::string name;  // empty: the standard output
  TargetKind kind = TargetKind::kDirect;
  int fd = -1;  // where the text goes: the temporary file, or the target itself
  Temporary temporary;
  std::string buffer;
};

// Makes the temporary file, or opens a device or FIFO (or takes the standard output). Throws
// OutputError, EISDIR for a folder.
OutputFile OpenOutput(const std::string& name);
// Appends; a file's text is passed on in large blocks, the standard output's at once.
void WriteOutput(OutputFile& out, std::string_view text);
// Passes on the rest of every output, then puts each file in place. Throws OutputError; a failure
// before the last step leaves every file as it was.
void CommitOutputs(std::initializer_list<OutputFile*> outputs);
// Closes and removes the temporary file; never throws.
void DiscardOutput(OutputFile& out);

}  // namespace trafo::batch
