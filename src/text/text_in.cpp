// Text input: number tokens, answers and lines from a file, the standard input, the console or
// memory.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>

#include "os/file_access.h"
#include "support/stop_context.h"
#include "text/number_text.h"
#include "text/text_in.h"
#include "text/utf8.h"

namespace trafo {
namespace {

constexpr std::size_t kReadBufferSize = 4096;
constexpr unsigned char kCtrlZ = 26;
constexpr unsigned char kBlank = 0x20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

unsigned char ByteHere(const TextIn& in) {
  return static_cast<unsigned char>(in.buffer[in.pos]);
}

// Reads the file's next piece into the buffer, after what it holds from in.pos on.
void ReadPiece(TextIn& in, Where where) {
  char piece[kReadBufferSize];
  const std::size_t n = ReadSome(in.fd, in.mayWait, in.name, piece, sizeof piece, where);
  in.buffer.erase(0, in.pos);
  in.buffer.append(piece, n);
  in.pos = 0;
  in.physicalEnd = n == 0;
}

// At a file's start: steps over a byte-order mark, also one that comes in several reads.
void SkipByteOrderMark(TextIn& in, Where where) {
  while (in.buffer.size() < kByteOrderMark.size() && !in.physicalEnd &&
         kByteOrderMark.starts_with(in.buffer)) {
    ReadPiece(in, where);
  }
  in.atStart = false;
  if (std::string_view(in.buffer).starts_with(kByteOrderMark)) in.pos = kByteOrderMark.size();
}

// Whether a byte waits at in.pos. When the buffer is used up it takes the console's next edited
// line, which may wait for the user, or the file's next piece; memory text has no more.
bool Fill(TextIn& in, Where where) {
  if (in.pos < in.buffer.size()) return true;
  if (in.lines.next != nullptr) {
    in.buffer = in.lines.next(in.lines.context);
    in.pos = 0;
    return !in.buffer.empty();
  }
  while (in.pos >= in.buffer.size()) {
    if (in.fd < 0 || in.physicalEnd) return false;
    ReadPiece(in, where);
    if (in.atStart) SkipByteOrderMark(in, where);
  }
  return true;
}

// A line feed right after a carriage return belongs to the same line end. The console hands over
// CR LF together, so a CR at the end of its line never waits for another line.
void TakeLineFeedAfterReturn(TextIn& in, Where where) {
  if (in.lines.next != nullptr && in.pos >= in.buffer.size()) return;
  if (Fill(in, where) && ByteHere(in) == '\n') ++in.pos;
}

}  // namespace

TextIn OpenRead(std::string_view name, Where where) {
  TextIn in;
  in.atStart = true;
  in.name = name;
  if (name.empty()) {
    in.fd = 0;
    in.mayWait = MayWait(0);
    return in;
  }
  in.fd = OpenFile(name, O_RDONLY, where);
  in.ownsFd = true;
  in.mayWait = MayWait(in.fd);
  return in;
}

TextIn TextInFromLines(LineSource lines) {
  TextIn in;
  in.lines = lines;
  return in;
}

TextIn TextInFromString(std::string text) {
  TextIn in;
  in.buffer = std::move(text);
  in.physicalEnd = true;
  return in;
}

Real ReadReal(TextIn& in, Where where) {
  std::size_t skipped = 0;
  while (Fill(in, where) && ByteHere(in) <= kBlank && ByteHere(in) != kCtrlZ) {
    ++in.pos;
    if (in.blankLimit != 0 && ++skipped > in.blankLimit) {
      RaiseStopWith(kStopBadNumber, ContextAbout(StopTopic::kNumber, in.name), where);
    }
  }
  std::string token;
  while (token.size() < kTokenLimit && Fill(in, where) && ByteHere(in) > kBlank) {
    token.push_back(in.buffer[in.pos++]);
  }
  if (token.empty()) return Real{0.0};  // the end of the data, or a Ctrl-Z
  // A longer token is no number: reading its first 64 characters would split it in two.
  const bool tooLong = token.size() == kTokenLimit && Fill(in, where) && ByteHere(in) > kBlank;
  if (tooLong) token.push_back(in.buffer[in.pos]);
  const std::optional<double> value = tooLong ? std::nullopt : ParseNumberToken(token);
  if (!value) {
    StopContext context = ContextAbout(StopTopic::kNumber, in.name);
    context.keyboard = in.lines.next != nullptr;
    context.token = token;
    RaiseStopWith(kStopBadNumber, std::move(context), where);
  }
  return Real{*value};
}

void DiscardLine(TextIn& in, Where where) {
  while (Fill(in, where)) {
    const unsigned char c = ByteHere(in);
    if (c == kCtrlZ) return;
    ++in.pos;
    if (c == '\n') return;
    if (c == '\r') {
      TakeLineFeedAfterReturn(in, where);
      return;
    }
  }
}

char ReadAnswer(TextIn& in, Where where) {
  if (!Fill(in, where)) return static_cast<char>(kCtrlZ);
  const char c = in.buffer[in.pos];
  if (static_cast<unsigned char>(c) != kCtrlZ) ++in.pos;
  return c;
}

std::string ReadAnswerCharacter(TextIn& in, Where where) {
  std::string character(1, ReadAnswer(in, where));
  if (in.lines.next != nullptr && !in.lines.utf8) return character;
  const int length = Utf8SequenceLength(static_cast<unsigned char>(character[0]));
  while (static_cast<int>(character.size()) < length && Fill(in, where) &&
         IsUtf8Continuation(ByteHere(in))) {
    character.push_back(in.buffer[in.pos++]);
  }
  return character;
}

std::string ReadLine(TextIn& in, std::size_t limit, Where where) {
  // A line source's lines are in its own character set; files and memory text count as UTF-8.
  Utf8Counter counter{.utf8 = in.lines.next == nullptr || in.lines.utf8};
  std::size_t characters = 0;
  std::string line;
  while (Fill(in, where)) {
    const unsigned char c = ByteHere(in);
    if (c == '\r' || c == '\n' || c == kCtrlZ) break;
    if (StartsCharacter(counter, c)) {
      if (characters == limit) break;
      ++characters;
    }
    line.push_back(in.buffer[in.pos++]);
  }
  return line;
}

void CloseFile(TextIn& in, Where where) {
  if (in.ownsFd) CloseDescriptor(in.fd, in.name, where);
  in = TextIn{};
  in.physicalEnd = true;
}

}  // namespace trafo
