// Temporary folders of the tests: made under TMPDIR (else /tmp) and removed when the test ends,
// whether it passed or failed, so that a test run leaves nothing behind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trafo::testing {

// TMPDIR when it is set and not empty, else /tmp.
std::string TempBase();

// A fresh empty folder, removed with everything in it when the object goes.
class TempDir {
 public:
  enum class Access {
    kPrivate,  // mode 700, under TempBase()
    kShared,   // mode 755, under the first of TempBase() and /tmp that every user can reach
  };
  explicit TempDir(Access access = Access::kPrivate);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // `name` inside the folder.
  std::string Path(std::string_view name) const;
  // The names in the folder, sorted, the hidden ones (temporary files) included.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// Whether every folder on the way to `path` (the path itself included) lets any user pass.
bool ReachableByAnyUser(const std::string& path);

// Removes `path` and everything in it, first giving its owner the rights on every folder inside.
void RemoveTree(const std::string& path);

// A fresh private folder that is removed when the current test ends (or, outside a test, when the
// program ends).
std::string MakeTempDir();

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

}  // namespace trafo::testing
