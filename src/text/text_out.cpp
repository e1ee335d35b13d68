// Text output: text and numbers to a file, the standard output or memory.
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/file_access.h"
#include "text/number_text.h"
#include "text/stop_context.h"
#include "text/text_out.h"

namespace trafo {
namespace {

constexpr std::size_t kWriteBufferSize = 4096;

void PassOn(TextOut& out, Where where) {
  if (out.fd < 0 || out.buffer.empty()) return;
  WriteOnce(out.fd, out.mayWait, out.name, out.buffer, where);
  out.buffer.clear();
}

// The end of one write operation: the standard output gets its text now, a disk file written
// directly once its buffer is full, a file to be replaced whole at CloseFile.
void EndWrite(TextOut& out, Where where) {
  if (out.replace) return;
  if (out.passOnEachWrite || out.buffer.size() >= kWriteBufferSize) PassOn(out, where);
}

// Whether the file just opened as `fd` under `path` may be replaced by renaming another file onto
// the name: a regular file that is the name itself (no symbolic link), with no other hard link
// that would go on showing the old text, and of this user (the new file would be this user's).
bool MayReplace(int fd, const std::string& path, unsigned& mode) {
  struct stat opened {};
  struct stat named {};
  if (fstat(fd, &opened) != 0 || lstat(path.c_str(), &named) != 0) return false;
  if (!S_ISREG(opened.st_mode) || !S_ISREG(named.st_mode)) return false;
  if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) return false;
  if (opened.st_nlink != 1 || opened.st_uid != geteuid()) return false;
  mode = opened.st_mode & 0777;
  return true;
}

// ".report.txt.XXXXXX" beside "report.txt", for mkstemp.
std::string TemporaryPattern(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, base) + "." + path.substr(base) + ".XXXXXX";
}

// Writes the whole text into a temporary file beside the name and renames it onto the name. When
// no temporary file can be made there (a folder without write permission, no descriptor left),
// the text goes directly into the file opened at CreateWrite.
void ReplaceWhole(TextOut& out, Where where) {
  const std::string path = FileNamePrefix(out.name);
  std::string temporary = TemporaryPattern(path);
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    PassOn(out, where);
    return;
  }
  RememberTemporaryFile(temporary);
  bool open = true;
  try {
    fchmod(fd, static_cast<mode_t>(out.mode));  // failing, it keeps 0600: never wider
    WriteOnce(fd, false, out.name, out.buffer, where);
    open = false;
    CloseDescriptor(fd, out.name, where);
    if (rename(temporary.c_str(), path.c_str()) != 0) {
      RaiseStopWith(errno, ContextAbout(StopTopic::kReplace, out.name), where);
    }
  } catch (...) {
    if (open) ::close(fd);
    unlink(temporary.c_str());
    ForgetTemporaryFile();
    throw;
  }
  ForgetTemporaryFile();
  out.buffer.clear();
}

}  // namespace

TextOut CreateWrite(std::string_view name, Where where) {
  TextOut out;
  if (name.empty()) {
    out.fd = 1;
    out.passOnEachWrite = true;
    out.mayWait = MayWait(1);
    return out;
  }
  out.fd = OpenFile(name, O_WRONLY | O_CREAT | O_TRUNC, where);
  out.ownsFd = true;
  out.name = name;
  out.replace = MayReplace(out.fd, FileNamePrefix(name), out.mode);
  out.mayWait = !out.replace && MayWait(out.fd);
  return out;
}

TextOut TextOutToString() {
  return TextOut{};
}

void WriteText(TextOut& out, std::string_view bytes, Where where) {
  out.buffer += bytes;
  EndWrite(out, where);
}

void EndLine(TextOut& out, Where where) {
  WriteText(out, "\r\n", where);
}

void WriteFixed(TextOut& out, Real value, int width, int decimals, Where where) {
  WriteText(out, FormatFixed(value, width, decimals), where);
}

void WriteScientific(TextOut& out, Real value, int width, Where where) {
  WriteText(out, FormatScientific(value, width), where);
}

void CloseFile(TextOut& out, Where where) {
  if (out.replace) {
    ReplaceWhole(out, where);
  } else {
    PassOn(out, where);
  }
  if (out.ownsFd) CloseDescriptor(out.fd, out.name, where);
  out.fd = -1;
  out.ownsFd = false;
  out.passOnEachWrite = false;
  out.replace = false;
}

}  // namespace trafo
