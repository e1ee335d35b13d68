#include "os/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "os/file_identity.h"

namespace trafo {
namespace {

constexpr std::size_t kBlock = 1 << 16;

unsigned NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~static_cast<unsigned>(mask);
}

// Writes all of `bytes` at `offset` (-1: where the descriptor stands); notes in `f` whether a
// failure followed a write that the system carried out only in part.
int Write(WholeFile& f, int fd, std::string_view bytes, off_t offset = -1) {
  bool shortened = false;
  while (!bytes.empty()) {
    const ssize_t n = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                 : ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      f.partial = shortened;
      return errno;
    }
    shortened = static_cast<std::size_t>(n) < bytes.size();
    bytes.remove_prefix(static_cast<std::size_t>(n));
    if (offset >= 0) offset += n;
  }
  return 0;
}

// Takes the text of an in-place target back from its temporary in TMPDIR into memory: a full
// TMPDIR (or a quota there) need not fail a target on a roomy disk.
int KeepInMemory(WholeFile& f, off_t held) {
  std::string all(static_cast<std::size_t>(held), '\0');
  for (off_t at = 0; at < held;) {
    const ssize_t n =
        ::pread(f.temporary.fd, all.data() + at, static_cast<std::size_t>(held - at), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    at += n;
  }
  f.text = std::move(all) + f.text;
  f.partial = false;
  DropTemporary(f.temporary);
  return 0;
}

bool RoomLacking(int error) {
  return error == ENOSPC || error == EDQUOT;
}

int PassOn(WholeFile& f) {
  if (f.temporary.fd < 0 || f.text.empty()) return 0;
  const off_t held = f.size - static_cast<off_t>(f.text.size());  // already in the temporary
  const int error = Write(f, f.temporary.fd, f.text, held);
  if (error != 0 && f.kind == TargetKind::kInPlace && RoomLacking(error)) {
    return KeepInMemory(f, held);
  }
  f.text.clear();
  return error;
}

// `flags` without an access mode open for writing only; with O_RDWR for reading too.
int OpenForWriting(const std::string& name, int flags, mode_t mode, int& fd) {
  const int access = (flags & O_ACCMODE) == O_RDWR ? 0 : O_WRONLY;
  for (;;) {
    // O_NOCTTY: a terminal named as the output does not become this process's terminal.
    fd = ::open(name.c_str(), access | O_NOCTTY | O_CLOEXEC | flags, mode);
    if (fd >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// The names in an extended attribute list, or none where the file system keeps none.
bool AttributeNames(ssize_t (*list)(const char*, char*, std::size_t), const char* path, int fd,
                    std::vector<std::string>& names) {
  std::vector<char> buffer;
  for (;;) {
    const ssize_t size = fd >= 0 ? flistxattr(fd, nullptr, 0) : list(path, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    buffer.resize(static_cast<std::size_t>(size));
    const ssize_t n = fd >= 0 ? flistxattr(fd, buffer.data(), buffer.size())
                              : list(path, buffer.data(), buffer.size());
    if (n < 0 && errno == ERANGE) continue;  // grew meanwhile
    if (n < 0) return errno == ENOTSUP;
    for (std::size_t at = 0; at < static_cast<std::size_t>(n);) {
      names.emplace_back(buffer.data() + at);
      at += names.back().size() + 1;
    }
    return true;
  }
}

// Gives the temporary `fd` exactly the extended attributes of the file `path` (access lists
// included): those it took from its folder and the file lacks go.
bool CopyAttributes(const std::string& path, int fd) {
  std::vector<std::string> wanted, own;
  if (!AttributeNames(listxattr, path.c_str(), -1, wanted)) return false;
  if (!AttributeNames(listxattr, nullptr, fd, own)) return false;
  for (const std::string& name : own) {
    bool keep = name == kTemporaryMark;  // goes just before the rename
    for (const std::string& w : wanted) keep = keep || w == name;
    if (!keep && fremovexattr(fd, name.c_str()) != 0) return false;
  }
  for (const std::string& name : wanted) {
    const ssize_t size = getxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return false;
    std::vector<char> value(static_cast<std::size_t>(size));
    const ssize_t n = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (n < 0 || fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(n), 0) != 0) {
      return false;
    }
  }
  return true;
}

// Whether the temporary `fd` could take what the file `old` (null: a new file) has: owner,
// group, mode bits, extended attributes.
bool TakeAttributes(int fd, const struct stat* old, const std::string& path) {
  if (old == nullptr) return fchmod(fd, static_cast<mode_t>(NewFileMode())) == 0;
  struct stat made {};
  if (fstat(fd, &made) != 0) return false;
  if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
      fchown(fd, old->st_uid, old->st_gid) != 0) {
    return false;
  }
  // Before the mode: an access list sets the group bits, which the mode then gives back.
  if (!CopyAttributes(path, fd) || fchmod(fd, old->st_mode & 07777) != 0) return false;
  // The system drops a setgid bit that this user may not set, without a word.
  return fstat(fd, &made) == 0 && made.st_uid == old->st_uid && made.st_gid == old->st_gid &&
         (made.st_mode & 07777) == (old->st_mode & 07777);
}

// Whether `path` is a mount point of its own (a file bind-mounted there), onto which no rename
// can go.
bool MountPoint(const std::string& path) {
  const std::string folder = FolderOf(path);
  struct statx file {};
  struct statx parent {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &file) != 0 ||
      statx(AT_FDCWD, folder.empty() ? "." : folder.c_str(), 0, STATX_MNT_ID, &parent) != 0) {
    return true;
  }
  if ((file.stx_mask & parent.stx_mask & STATX_MNT_ID) == 0) {
    return file.stx_dev_major != parent.stx_dev_major || file.stx_dev_minor != parent.stx_dev_minor;
  }
  return file.stx_mnt_id != parent.stx_mnt_id;
}

// Writes zeros into the holes of the first `length` bytes of the in-place target, which read as
// zeros already: its text stays what it was, and the space is taken. Pieces of the file's block
// size that hold only zeros are written again (a hole, or zeros of the text itself); the holes
// are found by reading, as a file system without fallocate seldom tells them (SEEK_HOLE).
int FillHoles(WholeFile& f, off_t length, std::size_t piece) {
  std::string block(kBlock, '\0');
  for (off_t at = 0; at < length;) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(length - at, kBlock));
    const ssize_t n = ::pread(f.target, block.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    // A file that this user may write but not read keeps its holes; one shorter meanwhile has
    // nothing left to fill.
    if (n < 0 && errno == EBADF) return 0;
    if (n <= 0) return n < 0 ? errno : 0;
    for (std::size_t from = 0; from < static_cast<std::size_t>(n); from += piece) {
      const std::string_view part =
          std::string_view(block.data(), static_cast<std::size_t>(n)).substr(from, piece);
      if (part.find_first_not_of('\0') != std::string_view::npos) continue;
      if (const int error = Write(f, f.target, part, at + static_cast<off_t>(from))) return error;
    }
    at += n;
  }
  return 0;
}

// Reserves the space of the whole new text in the in-place target, so that a full disk or the
// file-size limit fails here, before its old text is touched. The caller holds the ending signals,
// and cuts zeros written past the old end again if the run does not go on.
int Reserve(WholeFile& f) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(f.size) > limit.rlim_cur) {
    return EFBIG;
  }
  if (f.size == 0) return 0;
  if (fallocate(f.target, FALLOC_FL_KEEP_SIZE, 0, f.size) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  // A file system that cannot reserve: the space is taken by writing. The old text's holes (a
  // sparse file holds fewer blocks than its length) get zeros, and so does the part past its end.
  struct stat st {};
  if (fstat(f.target, &st) != 0) return errno;
  const off_t covered = std::min<off_t>(st.st_size, f.size);
  if (st.st_blocks * 512 < covered) {
    const std::size_t piece =
        st.st_blksize > 0 ? std::min<std::size_t>(static_cast<std::size_t>(st.st_blksize), kBlock)
                          : 4096;
    if (const int error = FillHoles(f, covered, piece)) return error;
  }
  if (st.st_size >= f.size) return 0;
  f.grownFrom = st.st_size;
  const std::string zeros(kBlock, '\0');
  for (off_t at = st.st_size; at < f.size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<off_t>(f.size - at, kBlock));
    if (const int error = Write(f, f.target, std::string_view(zeros).substr(0, n), at)) {
      return error;
    }
    at += static_cast<off_t>(n);
  }
  return 0;
}

// An in-place target's state before this run reserved its space: a file made by the run goes
// again, zeros past the old end are cut.
void TakeBack(WholeFile& f) noexcept {
  if (f.created && f.target >= 0) unlink(f.path.c_str());
  if (f.grownFrom >= 0 && f.target >= 0) static_cast<void>(ftruncate(f.target, f.grownFrom));
  f.created = false;
  f.grownFrom = -1;
}

// The folder of `path` as a name of its own ("." for the current folder).
std::string FolderName(const std::string& path) {
  std::string folder = FolderOf(path);
  if (folder.empty()) return ".";
  if (folder.size() > 1) folder.pop_back();  // "a/b/" names the folder as "a/b"
  return folder;
}

// Whether an inode flag (immutable, append-only) of `path` forbids renaming onto it or in it:
// EPERM, as the rename would fail; 0 where the file is missing or keeps no such flags.
int FlagsForbidRename(const std::string& path) {
  const char* name = path.c_str();
  struct statx sx {};
  if (statx(AT_FDCWD, name, AT_SYMLINK_NOFOLLOW, 0, &sx) != 0) return 0;
  constexpr std::uint64_t kForbidding = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
  if ((sx.stx_attributes_mask & kForbidding) == kForbidding) {
    return (sx.stx_attributes & kForbidding) != 0 ? EPERM : 0;
  }
  // A file system that does not tell through statx may through the inode flags.
  const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  int flags = 0;
  const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(fd);
  return known && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0 ? EPERM : 0;
}

// Whether the temporary of a replaced output can be renamed onto it: neither the file nor its
// folder is immutable or append-only. Found before any output changes.
int CheckRename(const WholeFile& f) {
  if (f.kind != TargetKind::kReplace) return 0;
  if (const int error = FlagsForbidRename(f.path)) return error;
  return FlagsForbidRename(FolderName(f.path));
}

// Chooses how the regular file (or the file to be made: `old` null) is written: replaced by a
// temporary beside it that takes its attributes, or else in place, its text waiting in a
// temporary in TMPDIR (or, failing that, in memory).
int Settle(WholeFile& f, const struct stat* old) {
  f.settled = true;
  struct stat followed {};
  const bool reachable =
      old == nullptr || (stat(f.path.c_str(), &followed) == 0 && followed.st_dev == old->st_dev &&
                         followed.st_ino == old->st_ino);
  // An immutable or append-only file, or a file in an append-only folder, takes no rename.
  const bool replaceable =
      reachable && (old == nullptr || (old->st_nlink == 1 && !MountPoint(f.path))) &&
      FlagsForbidRename(f.path) == 0 && FlagsForbidRename(FolderName(f.path)) == 0;
  if (!reachable) f.path = f.name;  // a link that only the system follows (/proc/self/fd/N)
  if (replaceable) {
    const int error = MakeTemporary(FolderOf(f.path), f.temporary);
    if (error == 0 && TakeAttributes(f.temporary.fd, old, f.path)) {
      f.kind = TargetKind::kReplace;
      return 0;
    }
    DropTemporary(f.temporary);
    // A file that cannot be made there at all is refused now, before any text is written.
    const bool refused = error == EACCES || error == ENOENT || error == EROFS || error == ENOTDIR ||
                         error == ELOOP || error == EPERM;
    if (old == nullptr && refused) return error;
  }
  f.kind = TargetKind::kInPlace;
  if (old != nullptr && f.target < 0) {
    f.ownsTarget = true;
    // For reading too where it may be read: the holes of a sparse file are found by reading it.
    int error = OpenForWriting(f.name, O_RDWR, 0, f.target);
    if (error == EACCES) error = OpenForWriting(f.name, 0, 0, f.target);
    if (error != 0) return error;
  }
  // Else the text waits in memory.
  static_cast<void>(MakeTemporaryElsewhere(f.temporary));
  return 0;
}

int Prepare(WholeFile& f) {
  if (f.kind == TargetKind::kDirect) return 0;
  if (!f.settled) {
    struct stat st {};
    if (fstat(f.target, &st) != 0) return errno;
    if (const int error = Settle(f, &st)) return error;
  }
  if (f.temporary.fd >= 0) {
    if (const int error = PassOn(f)) return error;
    if (f.kind == TargetKind::kReplace) {
      if (const int error = UnmarkTemporary(f.temporary)) return error;
    }
    const int error = SyncTemporary(f.temporary);
    if (error != 0 && f.kind == TargetKind::kInPlace && RoomLacking(error)) {
      return KeepInMemory(f, f.size);
    }
    if (error != 0) return error;
  }
  return 0;
}

// Makes the in-place target that is new and reserves its space; the caller holds the ending
// signals.
int Claim(WholeFile& f) {
  if (f.kind != TargetKind::kInPlace) return 0;
  if (f.target < 0) {
    // A new file that could have no temporary beside it: made now, and removed if the run fails.
    if (const int error = OpenForWriting(f.path, O_CREAT | O_EXCL, NewFileMode(), f.target)) {
      return error;
    }
    f.ownsTarget = f.created = true;
  }
  const int error = Reserve(f);
  if (error == 0 && gSpaceReservedHook != nullptr) gSpaceReservedHook();
  return error;
}

// The new text over the old one, from the start; the file's own length last.
int WriteInPlace(WholeFile& f) {
  if (f.temporary.fd < 0) {
    if (const int error = Write(f, f.target, f.text, 0)) return error;
  } else {
    std::string block(kBlock, '\0');
    for (off_t at = 0; at < f.size;) {
      const ssize_t n = ::pread(f.temporary.fd, block.data(), block.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n < 0 ? errno : EIO;
      const std::string_view part(block.data(), static_cast<std::size_t>(n));
      if (const int error = Write(f, f.target, part, at)) return error;
      at += n;
    }
  }
  struct stat st {};
  if (fstat(f.target, &st) == 0 && st.st_size > f.size && ftruncate(f.target, f.size) != 0) {
    return errno;
  }
  if (fsync(f.target) != 0 && errno != EINVAL) return errno;
  DropTemporary(f.temporary);
  return 0;
}

int Close(WholeFile& f) {
  if (!f.ownsTarget || f.target < 0) return 0;
  const int fd = f.target;
  f.target = -1;
  f.ownsTarget = false;
  return ::close(fd) != 0 && errno != EINTR ? errno : 0;
}

}  // namespace

int OpenWhole(WholeFile& f, const std::string& name, OldText rule, int opened) {
  f = WholeFile{};
  f.name = name;
  f.rule = rule;
  if (name.empty()) {
    f.target = 1;
    return 0;
  }
  struct stat st {};
  bool exists = false;
  if (opened >= 0) {
    f.target = opened;
    exists = fstat(opened, &st) == 0;
  } else {
    exists = stat(name.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return errno;
  }
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  if (exists && !S_ISREG(st.st_mode)) {
    if (f.target >= 0) return 0;
    f.ownsTarget = true;
    return OpenForWriting(name, 0, 0, f.target);
  }
  if (const int error = FollowLinks(name, f.path)) return error;
  f.kind = TargetKind::kInPlace;  // until settled
  // trafo's file is emptied already; its temporary is made when its text is complete, so that a
  // stop in between leaves none.
  if (rule == OldText::kEmptiedAtOpen) return 0;
  return Settle(f, exists ? &st : nullptr);
}

int WriteWhole(WholeFile& f, std::string_view text) {
  if (f.kind == TargetKind::kDirect) return Write(f, f.target, text);
  f.text += text;
  f.size += static_cast<off_t>(text.size());
  return f.text.size() >= kBlock ? PassOn(f) : 0;
}

int FinishWholes(std::initializer_list<WholeFile*> files, WholeFile*& failed) {
  for (WholeFile* f : files) {
    failed = f;
    if (const int error = Prepare(*f)) return error;
  }
  // From the first zero written into an in-place target to the last byte of the new texts, no
  // ending signal may cut in: one that comes meanwhile takes effect once the outputs are whole,
  // or once the zeros are cut again.
  const EndingSignalsHeld held;
  for (WholeFile* f : files) {
    failed = f;
    int error = CheckRename(*f);
    if (error == 0) error = Claim(*f);
    if (error != 0) {
      for (WholeFile* g : files) TakeBack(*g);
      return error;
    }
  }
  for (WholeFile* f : files) f->putting = true;
  for (TargetKind kind : {TargetKind::kReplace, TargetKind::kInPlace, TargetKind::kDirect}) {
    for (WholeFile* f : files) {
      if (f->kind != kind) continue;
      failed = f;
      int error = 0;
      if (kind == TargetKind::kReplace) error = RenameTemporary(f->temporary, f->path);
      if (kind == TargetKind::kInPlace) error = WriteInPlace(*f);
      f->created = false;
      f->grownFrom = -1;
      if (error == 0) error = Close(*f);
      if (error != 0) return error;
    }
  }
  for (WholeFile* f : files) f->putting = false;
  failed = nullptr;
  return 0;
}

void DropWhole(WholeFile& f) noexcept {
  TakeBack(f);
  static_cast<void>(Close(f));
  DropTemporary(f.temporary);
  f.text.clear();
}

}  // namespace trafo
