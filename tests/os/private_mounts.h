// Mounts of the test's own: a small file system that fills up, a file bound over another. They
// live in a private mount namespace of the test process (and of the programs it starts), so
// nothing is seen outside it, and each is unmounted when its object goes; the namespace itself
// goes with the process.
#pragma once

#include <string>

namespace trafo::testing {

// Empty when this process could enter a private mount namespace (root, or the capability to),
// else why not.
std::string EnterPrivateMounts();

class Mount {
 public:
  // A tmpfs at the folder `at` with `options` ("size=64k", "nr_inodes=2"); a file `from` bound
  // over the file `at`.
  static Mount Tmpfs(const std::string& at, const std::string& options);
  static Mount Bind(const std::string& from, const std::string& at);
  // A ramfs at `at`: a file system that has no fallocate.
  static Mount Ramfs(const std::string& at);
  // An ext2 file system of `kib` KiB at `at` (no extents, so no fallocate either), its image the
  // file `image`, which goes with the mount.
  static Mount Ext2(const std::string& image, const std::string& at, int kib);
  Mount(Mount&& other) noexcept
      : at_(std::move(other.at_)),
        image_(std::move(other.image_)),
        error_(std::move(other.error_)) {
    other.at_.clear();
    other.image_.clear();
  }
  ~Mount();
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;

  // Empty when mounted, else why not.
  const std::string& error() const { return error_; }

 private:
  Mount() = default;
  std::string at_;     // empty: nothing to unmount
  std::string image_;  // a file system's image, removed after the unmount
  std::string error_;
};

// Fills the file system of `folder` with the file `name` until no byte is left, then frees
// `spare` bytes of it again.
// Sets or clears the inode flags `flags` (FS_IMMUTABLE_FL, FS_APPEND_FL) of `path`; empty when
// done, else why not.
std::string SetInodeFlags(const std::string& path, int flags, bool on);

void FillUp(const std::string& folder, const std::string& name, long spare);

}  // namespace trafo::testing
