#include "batch/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace trafo::batch {
namespace {

constexpr std::size_t kBlock = 1 << 16;

[[noreturn]] void Fail(const OutputFile& out, int error) {
  throw OutputError{out.name.empty() ? "standard output" : out.name, error};
}

void Check(const OutputFile& out, int error) {
  if (error != 0) Fail(out, error);
}

// The target itself; O_NOCTTY, so that a terminal named as the output does not become this
// process's controlling terminal.
int OpenTarget(const OutputFile& out, int flags) {
  for (;;) {
    const int fd = ::open(out.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags, 0666);
    if (fd >= 0) return fd;
    if (errno != EINTR) Fail(out, errno);
  }
}

void PassOn(OutputFile& out) {
  Check(out, WriteAll(out.fd, out.buffer));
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
  unsigned mode = 0;
  Check(out, KindOfName(name, out.kind, mode));
  if (out.kind != TargetKind::kDirect) {
    if (MakeTemporary(name, mode, out.temporary) == 0) {
      out.fd = out.temporary.fd;
      return out;
    }
    // No temporary file can be made beside it (a folder without write permission): the file
    // itself takes the text as it comes.
    out.kind = TargetKind::kDirect;
  }
  out.fd = OpenTarget(out, O_CREAT | O_TRUNC);
  return out;
}

void WriteOutput(OutputFile& out, std::string_view text) {
  out.buffer += text;
  if (out.name.empty() || out.kind == TargetKind::kDirect || out.buffer.size() >= kBlock) {
    PassOn(out);
  }
}

void CommitOutputs(std::initializer_list<OutputFile*> outputs) {
  // Everything that can fail before any file changes: the last text, the sync, the close.
  for (OutputFile* out : outputs) {
    if (out->fd < 0) continue;
    PassOn(*out);
    if (out->name.empty()) continue;
    if (out->kind == TargetKind::kDirect) {
      const int fd = out->fd;
      out->fd = -1;
      if (::close(fd) != 0 && errno != EINTR) Fail(*out, errno);
    } else {
      out->fd = -1;
      Check(*out, FinishTemporary(out->temporary));
    }
  }
  // Then the files written in place, whose old text is lost the moment the copy begins, and last
  // the renames, which leave the old file whole until they succeed.
  for (OutputFile* out : outputs) {
    if (out->kind != TargetKind::kCopyIn || out->temporary.path.empty()) continue;
    const int fd = OpenTarget(*out, O_CREAT);
    const int error = CopyTemporaryInto(out->temporary, fd);
    const int closed = ::close(fd) != 0 && errno != EINTR ? errno : 0;
    Check(*out, error != 0 ? error : closed);
  }
  for (OutputFile* out : outputs) {
    if (out->kind != TargetKind::kReplace || out->temporary.path.empty()) continue;
    Check(*out, RenameTemporary(out->temporary, out->name));
  }
}

void DiscardOutput(OutputFile& out) {
  if (out.name.empty()) return;
  if (out.kind == TargetKind::kDirect && out.fd >= 0) ::close(out.fd);
  DropTemporary(out.temporary);
  out.fd = -1;
  out.buffer.clear();
}

}  // namespace trafo::batch
