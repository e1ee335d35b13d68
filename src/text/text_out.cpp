// Text output: text and numbers to a file, the standard output or memory.
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "os/file_access.h"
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

// The end of one write operation: the standard output gets its text now, a device once its buffer
// is full, a disk file at CloseFile.
void EndWrite(TextOut& out, Where where) {
  if (out.whole) return;
  if (out.passOnEachWrite || out.buffer.size() >= kWriteBufferSize) PassOn(out, where);
}

// Puts the whole text in place; a failure leaves the file as it was since CreateWrite (empty, or
// with its old text).
void WriteWholeFile(TextOut& out, Where where) {
  WholeFile* failed = nullptr;
  int error = WriteWhole(out.file, out.buffer);
  if (error == 0) error = FinishWholes({&out.file}, failed);
  out.buffer.clear();
  if (error == 0) return;
  // A write carried out in part matters where it reached the file itself; a temporary cut short
  // changed nothing of a file whose old text is kept.
  const bool partial =
      out.file.partial && (out.file.rule == OldText::kEmptiedAtOpen || out.file.putting);
  const StopTopic topic = out.file.putting ? StopTopic::kReplace : StopTopic::kWrite;
  DropWhole(out.file);
  RaiseStopWith(partial ? kStopPartialWrite : error, ContextAbout(topic, out.name), where);
}

}  // namespace

TextOut CreateWrite(std::string_view name, OldText rule, Where where) {
  TextOut out;
  if (name.empty()) {
    out.fd = 1;
    out.passOnEachWrite = true;
    out.mayWait = MayWait(1);
    return out;
  }
  out.name = name;
  struct stat st {};
  // A device or FIFO is opened as it always was (waiting for a FIFO's reader ends on a break);
  // a file whose old text is kept is opened by the whole-file writer alone.
  const bool regular =
      stat(out.name.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
  if (rule == OldText::kEmptiedAtOpen || !regular) {
    out.fd = OpenFile(
        name, rule == OldText::kEmptiedAtOpen ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY, where);
    out.ownsFd = true;
  }
  if (const int error = OpenWhole(out.file, out.name, rule, out.fd)) {
    RaiseStopWith(error, ContextAbout(StopTopic::kCreate, out.name), where);
  }
  out.whole = out.file.kind != TargetKind::kDirect;
  out.mayWait = !out.whole && MayWait(out.fd);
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
  if (out.whole) {
    WriteWholeFile(out, where);
    DropWhole(out.file);
  } else {
    PassOn(out, where);
  }
  if (out.ownsFd) CloseDescriptor(out.fd, out.name, where);
  out.fd = -1;
  out.ownsFd = false;
  out.passOnEachWrite = false;
  out.whole = false;
}

}  // namespace trafo
