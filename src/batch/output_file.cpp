#include "batch/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace trafo::batch {
namespace {

constexpr std::size_t kBlock = 1 << 16;

// The temporaries that a signal removes: fixed storage, as a signal handler may not allocate.
constexpr int kCleanupSlots = 4;
char cleanupPaths[kCleanupSlots][PATH_MAX];
volatile sig_atomic_t cleanupUsed[kCleanupSlots];

extern "C" void RemoveTemporariesAndDie(int signal) {
  for (int k = 0; k < kCleanupSlots; ++k) {
    if (cleanupUsed[k] != 0) unlink(cleanupPaths[k]);
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void InstallCleanup() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction action {};
      action.sa_handler = RemoveTemporariesAndDie;
      sigemptyset(&action.sa_mask);
      struct sigaction old {};
      // A signal that the caller had ignored stays ignored.
      if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
      sigaction(s, &action, nullptr);
    }
  });
}

int RegisterTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int k = 0; k < kCleanupSlots; ++k) {
    if (cleanupUsed[k] == 0) {
      std::memcpy(cleanupPaths[k], path.c_str(), path.size() + 1);
      cleanupUsed[k] = 1;
      return k;
    }
  }
  return -1;
}

void Unregister(OutputFile& out) {
  if (out.cleanupSlot >= 0) cleanupUsed[out.cleanupSlot] = 0;
  out.cleanupSlot = -1;
}

[[noreturn]] void Fail(const OutputFile& out, int error) {
  throw OutputError{out.name.empty() ? "standard output" : out.name, error};
}

void WriteAll(OutputFile& out, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(out.fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(out, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PassOn(OutputFile& out) {
  WriteAll(out, out.buffer);
  out.buffer.clear();
}

}  // namespace

OutputFile OpenOutput(const std::string& name) {
  OutputFile out;
  out.name = name;
  if (name.empty()) {
    out.fd = STDOUT_FILENO;
    return out;
  }
  InstallCleanup();
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty()) Fail(out, EISDIR);
  std::string temporary = folder + "." + base + ".XXXXXX";
  // Blocked while the name is registered, so a signal finds the list complete.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  out.fd = mkstemp(temporary.data());
  const int error = errno;
  if (out.fd >= 0) {
    out.temporary = temporary;
    out.cleanupSlot = RegisterTemporary(temporary);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (out.fd < 0) Fail(out, error);
  // The mode of a file that the program creates itself: 0666 less the umask.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(out.fd, 0666 & ~mask) != 0) {
    const int e = errno;
    DiscardOutput(out);
    Fail(out, e);
  }
  return out;
}

void WriteOutput(OutputFile& out, std::string_view text) {
  out.buffer += text;
  if (out.name.empty() || out.buffer.size() >= kBlock) PassOn(out);
}

void CommitOutput(OutputFile& out) {
  PassOn(out);
  if (out.name.empty()) return;
  if (fsync(out.fd) != 0 && errno != EINVAL) Fail(out, errno);
  const int fd = out.fd;
  out.fd = -1;
  if (close(fd) != 0) Fail(out, errno);
  if (rename(out.temporary.c_str(), out.name.c_str()) != 0) Fail(out, errno);
  Unregister(out);
  out.temporary.clear();
}

void DiscardOutput(OutputFile& out) {
  if (out.name.empty()) return;
  if (out.fd >= 0) close(out.fd);
  out.fd = -1;
  if (!out.temporary.empty()) unlink(out.temporary.c_str());
  Unregister(out);
  out.temporary.clear();
  out.buffer.clear();
}

}  // namespace trafo::batch
