// Text output: text and numbers to a file, the standard output or memory.
#include <fcntl.h>

#include "text/file_access.h"
#include "text/number_text.h"
#include "text/text_out.h"

namespace trafo {
namespace {

constexpr std::size_t kWriteBufferSize = 4096;

void PassOn(TextOut& out, Where where) {
  if (out.fd < 0 || out.buffer.empty()) return;
  WriteOnce(out.fd, out.buffer, where);
  out.buffer.clear();
}

// The end of one write operation: the standard output gets its text now, a disk file once its
// buffer is full.
void EndWrite(TextOut& out, Where where) {
  if (out.passOnEachWrite || out.buffer.size() >= kWriteBufferSize) PassOn(out, where);
}

}  // namespace

TextOut CreateWrite(std::string_view name, Where where) {
  TextOut out;
  if (name.empty()) {
    out.fd = 1;
    out.passOnEachWrite = true;
    return out;
  }
  out.fd = OpenFile(name, O_WRONLY | O_CREAT | O_TRUNC, where);
  out.ownsFd = true;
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
  PassOn(out, where);
  if (out.ownsFd) CloseDescriptor(out.fd, where);
  out.fd = -1;
  out.ownsFd = false;
  out.passOnEachWrite = false;
}

}  // namespace trafo
