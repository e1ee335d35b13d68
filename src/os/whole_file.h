// The one writer of the output files of both programs and of the Python module's data file: each
// file gets its whole new text or keeps what it had, and a run's several outputs change together.
//
// Every output is first prepared: its new text complete in a temporary file, synced (or, where no
// temporary can be made or TMPDIR is full, in memory). Then, with the ending signals held, every
// rename is checked (no immutable or append-only file or folder) and each output written in
// place has its whole new size reserved (fallocate, or zeros written into its holes and past its
// end, cut again on a failure). A failure up to there (a full disk, the file-size limit, a
// missing folder) leaves every target as it was. Only then are the outputs put in place, the
// signals still held: first the renames, then the writes in place.
//
// A regular file (its symbolic links followed) is replaced: its text goes into a temporary file in
// its folder that takes the file's owner, group, mode bits (setgid and sticky included) and
// extended attributes, and is renamed onto it, so a reader only ever sees the old or the whole new
// file. Where that cannot be done (another hard link, a mount point, a folder without write
// permission or append-only, attributes the temporary cannot take), the file is written in place:
// its text waits in a temporary file in TMPDIR, its space is reserved, and then the new text is
// written over the old one. A device, FIFO or socket is written as the text comes.
//
// What happens to the old text until then is the caller's rule (OldText).
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "os/temporary_file.h"

namespace trafo {

enum class OldText {
  kEmptiedAtOpen,    // trafo's report and data file: emptied when named, as they always were
  kKeptUntilCommit,  // trafo-batch's outputs: the old file stays whole until all are complete
};

enum class TargetKind {
  kReplace,  // a temporary beside the file, renamed onto it
  kInPlace,  // a regular file that cannot be replaced: its space reserved, then written over
  kDirect,   // a device, FIFO or socket, or the standard output: written as the text comes
};

struct WholeFile {
  std::string name;  // as given; empty: the standard output
  OldText rule = OldText::kKeptUntilCommit;
  TargetKind kind = TargetKind::kDirect;
  std::string path;      // the file itself, `name` with its links followed
  bool settled = false;  // its kind chosen (trafo's: once its text is complete)
  int target = -1;       // the target once opened (kDirect: at once; kInPlace: when prepared)
  bool ownsTarget = false;
  bool created = false;  // an in-place target made by this run: removed again if the run fails
  off_t grownFrom = -1;  // an in-place target's old length, where zeros past it hold the space
  Temporary temporary;   // the new text so far (none: all of it in `text`)
  std::string text;      // text not yet passed on
  off_t size = 0;        // the bytes of new text so far
  bool partial = false;  // the last failure was a write that the system carried out only in part
  bool putting = false;  // the last failure came while the text was put in place
};

// Opens the output `name`. With kEmptiedAtOpen the caller has opened (and emptied) the target
// already as `opened`, which stays the caller's to close. 0 or the error number (EISDIR for a
// folder).
int OpenWhole(WholeFile& f, const std::string& name, OldText rule, int opened = -1);
// Appends text; a device's is passed on at once, a file's in large blocks. 0 or the error number.
int WriteWhole(WholeFile& f, std::string_view text);
// Prepares every output and then puts each in place (see above); 0, or the error number with
// `failed` naming the output. A failure while preparing leaves every target as it was.
int FinishWholes(std::initializer_list<WholeFile*> files, WholeFile*& failed);
// Closes the output and removes its temporary (and an in-place target this run made); never fails.
void DropWhole(WholeFile& f) noexcept;

// Used by tests. Called once an in-place target's space is reserved, before its new text is
// written over the old one; null in the programs.
inline void (*gSpaceReservedHook)() = nullptr;

}  // namespace trafo
