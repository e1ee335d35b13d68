// Writing a file whole or not at all, for every output of both programs.
//
// A regular file that is the name itself (no symbolic link), has no other hard link and belongs to
// this user is replaced: the text goes into a temporary file with a short name in the same folder,
// which takes the file's permission bits (0666 less the umask for a new file), is synced to disk
// and then renamed onto the name, so a reader only ever sees the old or the whole new file. Any
// other target is written in place, so that it stays what it is: a device or FIFO (opened and
// written directly), and a symbolic link, a file with further hard links or a file of another
// user (its old text replaced by the new in the same file, keeping its mode and owner).
//
// A temporary file is removed when the run fails, and when a signal ends the process: the handlers
// of both programs call RemoveTemporaries, which is async-signal-safe.
#pragma once

#include <csignal>
#include <string>
#include <string_view>

namespace trafo {

// How a target name is written.
enum class TargetKind {
  kReplace,  // a temporary renamed onto the name
  kCopyIn,   // a regular file written in place (link, hard links, another user's)
  kDirect,   // a device, FIFO or socket: written as the text comes
};

// The kind of the file opened as `fd` under `path`; `mode` receives its permission bits.
TargetKind KindOfOpened(int fd, const std::string& path, unsigned& mode);
// The kind of the target `path` before it is opened (a missing file is replaced, with 0666 less
// the umask); 0, or the system's error number (EISDIR for a folder).
int KindOfName(const std::string& path, TargetKind& kind, unsigned& mode);

// A temporary file beside a target, registered for removal by a signal.
struct Temporary {
  std::string path;
  int fd = -1;
  int slot = -1;
};

// Makes the temporary file beside `path` with permission bits `mode`; 0 or the error number.
int MakeTemporary(const std::string& path, unsigned mode, Temporary& t);
// Syncs and closes the temporary file (it stays registered); 0 or the error number.
int FinishTemporary(Temporary& t);
// Renames the finished temporary file onto `path`; 0 or the error number.
int RenameTemporary(Temporary& t, const std::string& path);
// Copies the finished temporary file's text into the file opened as `fd`, from its start, syncs
// it and removes the temporary; 0 or the error number.
int CopyTemporaryInto(Temporary& t, int fd);
// Closes and removes the temporary file, if any; never fails.
void DropTemporary(Temporary& t) noexcept;

// Writes all of `bytes`, whatever the size of each call; 0 or the error number.
int WriteAll(int fd, std::string_view bytes);

// Whether the two names are one file: the same device and inode (links and other spellings
// count), or, for names of files not yet there, the same name in the same folder.
bool SameFile(const std::string& a, const std::string& b);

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

}  // namespace trafo
