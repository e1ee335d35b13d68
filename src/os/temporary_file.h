// The temporary files that hold an output's new text until it is put in place.
//
// A temporary is named `.trafo-RRRRRR-CCCCCC`: six random letters and digits, then six more that
// the programs compute from them, so that no name a user picks by hand passes for one. It carries
// the extended attribute kTemporaryMark (its value the six random letters) where the file system
// keeps extended attributes, until just before it is renamed into place, and it holds a lock (an
// open file description lock) as long as its process lives: the lock goes with the process,
// whatever ends it, SIGKILL included. So a temporary left by a process that died without removing
// it is one whose lock is free; the next run that writes into the same folder removes those that
// are a minute old and pass every check (RemoveStaleTemporaries), and never one that a living run
// still writes, nor any file of the user's.
//
// A signal that ends the process removes the temporaries of this process first: the handlers of
// both programs call RemoveTemporaries, which is async-signal-safe.
#pragma once

#include <csignal>
#include <string>

namespace trafo {

// The extended attribute that marks a temporary of these programs.
inline constexpr char kTemporaryMark[] = "user.trafo.temporary";

struct Temporary {
  std::string path;
  int fd = -1;  // open for reading and writing until the temporary is renamed or dropped
  int slot = -1;
};

// Makes a temporary in `folder` (with its final slash; "" for the current folder), mode 0600 and
// locked, registered for removal by a signal; 0 or the error number.
int MakeTemporary(const std::string& folder, Temporary& t);
// The same in the folder for temporary files: TMPDIR, else /tmp.
int MakeTemporaryElsewhere(Temporary& t);
// Syncs the temporary's text to disk; 0 or the error number.
int SyncTemporary(const Temporary& t);
// Takes the mark off the temporary, before it is renamed into place; 0 or the error number.
int UnmarkTemporary(const Temporary& t);
// Renames the temporary onto `path` and closes it; 0 or the error number.
int RenameTemporary(Temporary& t, const std::string& path);
// Closes and removes the temporary, if any; never fails.
void DropTemporary(Temporary& t) noexcept;

// Removes the temporaries in `folder` (as for MakeTemporary) that belong to this user, are at
// least a minute old and whose process is gone (their lock is free): a regular file of one link
// whose name passes the check and that carries the mark (or lies where the file system keeps no
// extended attributes). Each folder is looked at once per process; nothing is reported.
void RemoveStaleTemporaries(const std::string& folder);

// Removes every registered temporary file. Async-signal-safe.
void RemoveTemporaries();

// For a signal handler: removes the temporary files, then lets `signal` end the process as it
// would have without the handler (its default action, delivered once the handler returns).
// Async-signal-safe.
void RemoveTemporariesAndEnd(int signal);

// The signals whose default action ends the process (besides SIGKILL and SIGSTOP): their handlers
// remove the temporary files before the signal ends the process.
inline constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGPIPE,
                                         SIGALRM, SIGTERM, SIGVTALRM, SIGPROF, SIGXCPU};

// For a program without a terminal of its own: every ending signal removes the temporary files and
// then ends the process as it would have; SIGXFSZ is ignored, so that a write beyond the file-size
// limit fails with EFBIG. A signal ignored at the start stays ignored.
void RemoveTemporariesOnSignals();

// Holds the ending signals for its lifetime (blocked on the calling thread): one that comes
// meanwhile takes effect when it goes. For the moment outputs are put in place, which a signal
// must not cut in two.
struct EndingSignalsHeld {
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  sigset_t old{};
};

}  // namespace trafo
