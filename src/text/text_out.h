// Text output: text and numbers to a file, the standard output or memory.
//
// Text for a disk file is buffered and passed on when the buffer is full and at CloseFile; text
// for the standard output is passed on at the end of every write operation. Lines end in CR LF.
// A failed create, write or close raises the run-time stop at the caller's statement with the
// system's error number, and a write carried out only in part with 101.
//
// A disk file is written by the whole-file writer (os/whole_file.h). trafo's files have their old
// text emptied at once (OldText::kEmptiedAtOpen): CreateWrite creates (or empties) the file, the
// text is kept and put in place at CloseFile, so a reader, or a second run writing the same name,
// only ever sees an empty or a whole file. With OldText::kKeptUntilCommit the old file stays
// whole until the new text is: a failure (a full disk, the file-size limit) leaves it as it was.
// The standard output, devices and FIFOs are written as the text comes.
#pragma once

#include <string>
#include <string_view>

#include "os/whole_file.h"
#include "support/real.h"
#include "support/stop.h"

namespace trafo {

struct TextOut {
  int fd = -1;                   // -1: everything stays in `buffer`
  bool ownsFd = false;           // false for the standard output
  bool passOnEachWrite = false;  // standard output: no buffering across write operations
  std::string buffer;
  bool mayWait = false;  // fd is a pipe, FIFO, terminal or socket
  bool whole = false;    // a disk file: the text goes to `file` at close
  WholeFile file;
  std::string name;  // as typed, for the message of a stop; empty for the standard output
};

// An empty name is the standard output; an existing file is truncated (kEmptiedAtOpen) or kept
// until CloseFile puts the new text in place (kKeptUntilCommit).
TextOut CreateWrite(std::string_view name, OldText rule = OldText::kEmptiedAtOpen,
                    Where where = Where::current());
// Text kept in memory, in `buffer`.
TextOut TextOutToString();

void WriteText(TextOut& out, std::string_view bytes, Where where = Where::current());
void EndLine(TextOut& out, Where where = Where::current());
// Fixed notation, as FormatFixed.
void WriteFixed(TextOut& out, Real value, int width, int decimals, Where where = Where::current());
// Scientific notation, as FormatScientific.
void WriteScientific(TextOut& out, Real value, int width, Where where = Where::current());
// Passes on what is buffered and closes the file (the standard output itself stays open).
void CloseFile(TextOut& out, Where where = Where::current());

}  // namespace trafo
