// Text output: text and numbers to a file, the standard output or memory.
#include <cerrno>
#include <string>

#include <fcntl.h>

#include "os/file_access.h"
#include "os/whole_file.h"
#include "support/stop_context.h"
#include "text/number_text.h"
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

// Writes the whole text into a temporary file beside the name and renames it onto the name. When
// no temporary file can be made there (a folder without write permission, no descriptor left),
// the text goes directly into the file opened at CreateWrite.
void ReplaceWhole(TextOut& out, Where where) {
  Temporary temporary;
  if (MakeTemporary(out.name, out.mode, temporary) != 0) {
    PassOn(out, where);
    return;
  }
  try {
    WriteOnce(temporary.fd, false, out.name, out.buffer, where);
    if (const int error = FinishTemporary(temporary); error != 0) {
      RaiseStopWith(error, ContextAbout(StopTopic::kClose, out.name), where);
    }
    if (const int error = RenameTemporary(temporary, out.name); error != 0) {
      RaiseStopWith(error, ContextAbout(StopTopic::kReplace, out.name), where);
    }
  } catch (...) {
    DropTemporary(temporary);
    throw;
  }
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
  out.replace = KindOfOpened(out.fd, out.name, out.mode) == TargetKind::kReplace;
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
