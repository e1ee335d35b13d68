// An output written whole or not at all: a file is written under a temporary name in its own
// folder and renamed when complete; on a failure, or when the process is ended by SIGINT, SIGTERM
// or SIGHUP, the temporary file is removed. The standard output is written as it comes.
#pragma once

#include <string>
#include <string_view>

namespace trafo::batch {

// A failed system call on an output; `name` is the file as the user gave it.
struct OutputError {
  std::string name;
  int error = 0;
};

struct OutputFile {
  std::string name;  // empty: the standard output
  std::string temporary;
  int fd = -1;
  std::string buffer;
  int cleanupSlot = -1;  // the temporary's place in the list the signal handler removes
};

// Creates the temporary file (or takes the standard output). Throws OutputError.
OutputFile OpenOutput(const std::string& name);
// Appends; a file's text is passed on in large blocks, the standard output's at once.
void WriteOutput(OutputFile& out, std::string_view text);
// Passes on the rest, then gives the file its name.
void CommitOutput(OutputFile& out);
// Closes and removes the temporary file; never throws.
void DiscardOutput(OutputFile& out);

}  // namespace trafo::batch
