#include "os/temporary_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace trafo {
namespace {

// The temporaries that a signal removes: fixed storage, as a signal handler may not allocate.
// A run has at most a few outputs at once.
constexpr int kSlots = 4;
char gPaths[kSlots][PATH_MAX];
volatile std::sig_atomic_t gUsed[kSlots];

constexpr char kPrefix[] = ".trafo-";
constexpr std::size_t kRandomLetters = 6;
constexpr std::size_t kCheckLetters = 6;
constexpr std::size_t kNameLength = sizeof kPrefix - 1 + kRandomLetters + 1 + kCheckLetters;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char kCheckDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// A temporary younger than this may still be on its way to its lock.
constexpr std::time_t kStaleAfterSeconds = 60;

// Claims a slot for `path`; the caller keeps signals blocked meanwhile, so a handler finds the
// list whole.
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

// A write lock on the whole file, held by this open file description until it is closed.
bool Lock(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

// The check letters of the random letters `random` (FNV-1a, 64 bits, written in base 36).
void CheckOf(const char* random, char* check) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char* c = "trafo temporary "; *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211u;
  }
  for (std::size_t k = 0; k < kRandomLetters; ++k) {
    hash = (hash ^ static_cast<unsigned char>(random[k])) * 1099511628211u;
  }
  for (std::size_t k = 0; k < kCheckLetters; ++k) {
    check[k] = kCheckDigits[hash % 36];
    hash /= 36;
  }
}

bool IsTemporaryName(const char* name) {
  const std::size_t prefix = sizeof kPrefix - 1;
  if (std::strncmp(name, kPrefix, prefix) != 0 || std::strlen(name) != kNameLength ||
      name[prefix + kRandomLetters] != '-') {
    return false;
  }
  const char* random = name + prefix;
  for (std::size_t k = 0; k < kRandomLetters; ++k) {
    if (std::strchr(kLetters, random[k]) == nullptr) return false;
  }
  char check[kCheckLetters];
  CheckOf(random, check);
  return std::memcmp(check, random + kRandomLetters + 1, kCheckLetters) == 0;
}

// Whether the file carries the mark of the temporary `name`, or lies where no file carries any.
bool Marked(int fd, const char* name) {
  char value[kRandomLetters + 1];
  const ssize_t n = fgetxattr(fd, kTemporaryMark, value, sizeof value);
  if (n < 0) return errno == ENOTSUP;
  return static_cast<std::size_t>(n) == kRandomLetters &&
         std::memcmp(value, name + sizeof kPrefix - 1, kRandomLetters) == 0;
}

// Removes the temporary `name` of the folder `dir` if it is stale: this user's regular file, a
// minute old, with its lock free.
void RemoveIfStale(int dir, const char* name) {
  const int fd = openat(dir, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  const bool candidate = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                         st.st_uid == geteuid() &&
                         st.st_mtime + kStaleAfterSeconds <= std::time(nullptr) && Marked(fd, name);
  if (candidate && Lock(fd)) {
    struct stat named {};
    // Still the file that was opened: not renamed into place meanwhile by a run just ending.
    if (fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
        named.st_dev == st.st_dev) {
      unlinkat(dir, name, 0);
    }
  }
  ::close(fd);
}

// A new name for a temporary in `folder`.
std::string NewName(const std::string& folder) {
  unsigned char bytes[kRandomLetters];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No random source: the time and the process tell runs apart well enough for O_EXCL.
    static std::atomic<unsigned> counter{0};
    std::uint64_t seed = static_cast<std::uint64_t>(std::time(nullptr)) * 2654435761u ^
                         static_cast<std::uint64_t>(getpid()) << 20 ^ counter++;
    for (unsigned char& b : bytes) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      b = static_cast<unsigned char>(seed >> 56);
    }
  }
  char name[kNameLength + 1] = {};
  std::memcpy(name, kPrefix, sizeof kPrefix - 1);
  char* random = name + sizeof kPrefix - 1;
  for (std::size_t k = 0; k < kRandomLetters; ++k) random[k] = kLetters[bytes[k] % 62];
  random[kRandomLetters] = '-';
  CheckOf(random, random + kRandomLetters + 1);
  return folder + name;
}

// Creates a file of a new temporary name in `folder`, mode 0600; its descriptor or -1 (errno).
int CreateNew(const std::string& folder, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = NewName(folder);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int MakeIn(const std::string& folder, Temporary& t) {
  std::string name;
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  const int fd = CreateNew(folder, name);
  int error = errno;
  if (fd >= 0) {
    static std::mutex registering;  // the Python module may write from several threads
    const std::lock_guard<std::mutex> lock(registering);
    t.slot = Register(name);
    if (t.slot < 0) {
      error = ENAMETOOLONG;
      unlink(name.c_str());
      ::close(fd);
    } else {
      // A file system without locks (ENOLCK) lets no later run take the lock either, so the
      // temporary is still never taken for stale. One that keeps no extended attributes has only
      // the name for a mark; one that refuses this mark leaves a temporary that only a user
      // removes.
      static_cast<void>(Lock(fd));
      const char* random = name.c_str() + name.size() - kRandomLetters - 1 - kCheckLetters;
      static_cast<void>(fsetxattr(fd, kTemporaryMark, random, kRandomLetters, 0));
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (fd < 0 || t.slot < 0) return error;
  t.fd = fd;
  t.path = std::move(name);
  return 0;
}

}  // namespace

int MakeTemporary(const std::string& folder, Temporary& t) {
  RemoveStaleTemporaries(folder);
  return MakeIn(folder, t);
}

int MakeTemporaryElsewhere(Temporary& t) {
  const char* base = std::getenv("TMPDIR");
  std::string folder = base != nullptr && base[0] != '\0' ? base : "/tmp";
  if (folder.back() != '/') folder += '/';
  return MakeTemporary(folder, t);
}

int SyncTemporary(const Temporary& t) {
  // A file system that cannot sync (EINVAL) has nothing better to offer.
  if (fsync(t.fd) != 0 && errno != EINVAL) return errno;
  return 0;
}

int UnmarkTemporary(const Temporary& t) {
  if (fremovexattr(t.fd, kTemporaryMark) != 0 && errno != ENODATA && errno != ENOTSUP) return errno;
  return 0;
}

int RenameTemporary(Temporary& t, const std::string& path) {
  if (rename(t.path.c_str(), path.c_str()) != 0) return errno;
  Unregister(t);
  t.path.clear();
  const int fd = t.fd;
  t.fd = -1;
  // The text is synced and in place: a failed close loses nothing.
  ::close(fd);
  return 0;
}

void DropTemporary(Temporary& t) noexcept {
  if (!t.path.empty()) unlink(t.path.c_str());
  if (t.fd >= 0) ::close(t.fd);
  t.fd = -1;
  Unregister(t);
  t.path.clear();
}

void RemoveStaleTemporaries(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> looked;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!looked.insert(folder).second) return;
  }
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (IsTemporaryName(entry->d_name)) RemoveIfStale(dirfd(dir), entry->d_name);
  }
  closedir(dir);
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

namespace {
extern "C" void RemoveAndEnd(int signal) {
  RemoveTemporariesAndEnd(signal);
}
}  // namespace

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

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int s : kEndingSignals) sigaddset(&ending, s);
  pthread_sigmask(SIG_BLOCK, &ending, &old);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace trafo
