#include "tests/os/private_mounts.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace trafo::testing {

std::string EnterPrivateMounts() {
  static std::string why = [] {
    if (unshare(CLONE_NEWNS) != 0) {
      return std::string("no private mount namespace here: ") + std::strerror(errno);
    }
    // Nothing mounted here reaches the system's own namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("mounts cannot be made private: ") + std::strerror(errno);
    }
    return std::string();
  }();
  return why;
}

Mount Mount::Tmpfs(const std::string& at, const std::string& options) {
  Mount m;
  if (mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    m.error_ = "no tmpfs (" + options + "): " + std::strerror(errno);
  } else {
    m.at_ = at;
  }
  return m;
}

Mount Mount::Bind(const std::string& from, const std::string& at) {
  Mount m;
  if (mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    m.error_ = std::string("no bind mount: ") + std::strerror(errno);
  } else {
    m.at_ = at;
  }
  return m;
}

Mount Mount::Ramfs(const std::string& at) {
  Mount m;
  if (mount("ramfs", at.c_str(), "ramfs", MS_NOSUID | MS_NODEV, "mode=0700") != 0) {
    m.error_ = std::string("no ramfs: ") + std::strerror(errno);
  } else {
    m.at_ = at;
  }
  return m;
}

Mount Mount::Ext2(const std::string& image, const std::string& at, int kib) {
  Mount m;
  m.image_ = image;
  const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || ftruncate(fd, off_t{kib} << 10) != 0) {
    m.error_ = std::string("no image file: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return m;
  }
  close(fd);
  // The system's own tools: mkfs.ext2 (e2fsprogs) and mount, which sets up the loop device and
  // lets it go with the unmount. No blocks kept back for root, who runs this test.
  const std::string make = "mkfs.ext2 -q -F -m 0 '" + image + "' >/dev/null 2>&1";
  const std::string attach = "mount -o loop,noatime '" + image + "' '" + at + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    m.error_ = "no ext2 file system (mkfs.ext2 of e2fsprogs is missing or failed)";
  } else if (std::system(attach.c_str()) != 0) {
    m.error_ = "no loop device for an ext2 image (mount -o loop failed)";
  } else {
    m.at_ = at;
  }
  return m;
}

Mount::~Mount() {
  if (!at_.empty()) umount2(at_.c_str(), MNT_DETACH);
  if (!image_.empty()) unlink(image_.c_str());
}

std::string SetInodeFlags(const std::string& path, int flags, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::string("cannot open ") + path + ": " + std::strerror(errno);
  int now = 0;
  std::string why;
  if (ioctl(fd, FS_IOC_GETFLAGS, &now) != 0) {
    why = std::string("no inode flags here: ") + std::strerror(errno);
  } else {
    now = on ? now | flags : now & ~flags;
    if (ioctl(fd, FS_IOC_SETFLAGS, &now) != 0) {
      why = std::string("inode flags cannot be set here: ") + std::strerror(errno);
    }
  }
  close(fd);
  return why;
}

void FillUp(const std::string& folder, const std::string& name, long spare) {
  const std::string path = folder + "/" + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  long size = 0;
  for (;;) {
    const ssize_t n = write(fd, block.data(), block.size());
    if (n <= 0) break;
    size += n;
  }
  if (ftruncate(fd, size > spare ? size - spare : 0) != 0) {
    // The file keeps its size: the test then finds no room at all, which it also expects.
  }
  close(fd);
}

}  // namespace trafo::testing
