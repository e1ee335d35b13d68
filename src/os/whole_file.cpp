#include "os/whole_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trafo {
namespace {

// The temporaries that a signal removes: fixed storage, as a signal handler may not allocate.
// A run has at most a few outputs at once.
constexpr int kSlots = 4;
char gPaths[kSlots][PATH_MAX];
volatile std::sig_atomic_t gUsed[kSlots];

// A short name, so that a target name of the system's full length still has a temporary.
constexpr char kTemporaryName[] = ".trafo.XXXXXX";

constexpr std::size_t kCopyBlock = 1 << 16;

// The folder part of `path`, with its final slash ("" for a name in the current folder).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

unsigned NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~static_cast<unsigned>(mask);
}

// Claims a slot for `path`; signals stay blocked meanwhile, so a handler finds the list whole.
int Register(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int k = 0; k < kSlots; ++k) {
    if (gUsed[k] == 0) {
      std::memcpy(gPaths[k], path.c_str(), path.size() + 1);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      gUsed[k] = 1;
      return k;
    }
  }
  return -1;
}

void Unregister(Temporary& t) {
  if (t.slot >= 0) gUsed[t.slot] = 0;
  t.slot = -1;
}

extern "C" void RemoveAndEnd(int signal) {
  RemoveTemporariesAndEnd(signal);
}

}  // namespace

TargetKind KindOfOpened(int fd, const std::string& path, unsigned& mode) {
  struct stat opened {};
  struct stat named {};
  if (fstat(fd, &opened) != 0) return TargetKind::kDirect;
  mode = opened.st_mode & 0777;
  if (!S_ISREG(opened.st_mode)) return TargetKind::kDirect;
  if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return TargetKind::kCopyIn;
  if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) return TargetKind::kCopyIn;
  if (opened.st_nlink != 1 || opened.st_uid != geteuid()) return TargetKind::kCopyIn;
  return TargetKind::kReplace;
}

int KindOfName(const std::string& path, TargetKind& kind, unsigned& mode) {
  struct stat target {};
  struct stat named {};
  if (lstat(path.c_str(), &named) != 0) {
    if (errno != ENOENT) return errno;
    kind = TargetKind::kReplace;  // a new file
    mode = NewFileMode();
    return 0;
  }
  if (stat(path.c_str(), &target) != 0) {
    if (errno != ENOENT) return errno;
    kind = TargetKind::kCopyIn;  // a link to a file still to be made: made where it points
    mode = NewFileMode();
    return 0;
  }
  mode = target.st_mode & 0777;
  if (S_ISDIR(target.st_mode)) return EISDIR;
  if (!S_ISREG(target.st_mode)) {
    kind = TargetKind::kDirect;
  } else if (!S_ISREG(named.st_mode) || target.st_nlink != 1 || target.st_uid != geteuid()) {
    kind = TargetKind::kCopyIn;
  } else {
    kind = TargetKind::kReplace;
  }
  return 0;
}

int MakeTemporary(const std::string& path, unsigned mode, Temporary& t) {
  std::string name = FolderOf(path) + kTemporaryName;
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  int error = errno;
  if (fd >= 0) {
    t.slot = Register(name);
    if (t.slot < 0) {
      unlink(name.c_str());
      ::close(fd);
      error = ENAMETOOLONG;
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (fd < 0 || t.slot < 0) return error;
  t.fd = fd;
  t.path = std::move(name);
  // Failing, it keeps mkstemp's 0600: never wider than the file's own mode.
  static_cast<void>(fchmod(t.fd, static_cast<mode_t>(mode)));
  return 0;
}

int FinishTemporary(Temporary& t) {
  // A file system that cannot sync (EINVAL) has nothing better to offer.
  if (fsync(t.fd) != 0 && errno != EINVAL) return errno;
  const int fd = t.fd;
  t.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

int RenameTemporary(Temporary& t, const std::string& path) {
  if (rename(t.path.c_str(), path.c_str()) != 0) return errno;
  Unregister(t);
  t.path.clear();
  return 0;
}

int CopyTemporaryInto(Temporary& t, int fd) {
  const int from = ::open(t.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  int error = 0;
  if (ftruncate(fd, 0) != 0 && errno != EINVAL) error = errno;
  std::string block(kCopyBlock, '\0');
  while (error == 0) {
    const ssize_t n = ::read(from, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    error = WriteAll(fd, std::string_view(block.data(), static_cast<std::size_t>(n)));
  }
  ::close(from);
  if (error == 0 && fsync(fd) != 0 && errno != EINVAL) error = errno;
  DropTemporary(t);
  return error;
}

void DropTemporary(Temporary& t) noexcept {
  if (t.fd >= 0) ::close(t.fd);
  t.fd = -1;
  if (!t.path.empty()) unlink(t.path.c_str());
  Unregister(t);
  t.path.clear();
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

namespace {

struct Identity {
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string base;  // for a file not yet there: its name in the folder (dev, ino)
};

Identity IdentityOf(const std::string& path) {
  Identity id;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    id = {true, st.st_dev, st.st_ino, ""};
    return id;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (stat(folder.c_str(), &st) != 0) return id;
  id = {true, st.st_dev, st.st_ino, slash == std::string::npos ? path : path.substr(slash + 1)};
  if (id.base.empty() || id.base == "." || id.base == "..") id.known = false;
  return id;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const Identity x = IdentityOf(a);
  const Identity y = IdentityOf(b);
  return x.known && y.known && x.dev == y.dev && x.ino == y.ino && x.base == y.base;
}

void RemoveTemporaries() {
  for (int k = 0; k < kSlots; ++k) {
    if (gUsed[k] != 0) {
      unlink(gPaths[k]);
      gUsed[k] = 0;
    }
  }
}

void RemoveTemporariesAndEnd(int signal) {
  RemoveTemporaries();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);  // delivered as soon as the handler returns and unblocks it
}

void RemoveTemporariesOnSignals() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (const int s : kEndingSignals) {
      struct sigaction old {};
      if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = RemoveAndEnd;
      sigemptyset(&action.sa_mask);
      sigaction(s, &action, nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
  });
}

}  // namespace trafo
