#include "terminal/line_editor.h"

#include <string_view>

#include "terminal/console.h"
#include "text/utf8.h"

namespace trafo {
namespace {

constexpr unsigned char kCtrlC = 0x03;
constexpr char kBell = 0x07;
constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kDelete = 0x7F;

// Whether a whole sequence is a printable character: well formed, and none of the C1 control
// characters U+0080..U+009F.
bool IsPrintableSequence(const std::string& bytes) {
  return Utf8SequenceAt(bytes, 0) == bytes.size() && Utf8CodePoint(bytes) > 0x9F;
}

void Store(LineEditor& editor, std::string_view character, std::string& echo) {
  if (editor.characters >= kConsoleLineLimit) {
    echo += kBell;  // refused: the line is full
    return;
  }
  editor.line += character;
  ++editor.characters;
  echo += character;
}

void RemoveLast(LineEditor& editor, std::string& echo) {
  if (editor.line.empty()) return;
  if (editor.utf8) {
    while (IsUtf8Continuation(static_cast<unsigned char>(editor.line.back())))
      editor.line.pop_back();
  }
  editor.line.pop_back();
  --editor.characters;
  echo += "\b \b";
}

void Clear(LineEditor& editor, std::string& echo) {
  while (!editor.line.empty()) RemoveLast(editor, echo);
}

LineEvent FeedPlain(LineEditor& editor, unsigned char byte, std::string& echo) {
  if (!editor.partial.empty()) {
    if (IsUtf8Continuation(byte)) {
      editor.partial += static_cast<char>(byte);
      const auto lead = static_cast<unsigned char>(editor.partial[0]);
      if (static_cast<int>(editor.partial.size()) == Utf8SequenceLength(lead)) {
        if (IsPrintableSequence(editor.partial)) Store(editor, editor.partial, echo);
        editor.partial.clear();
      }
      return LineEvent::kEditing;
    }
    editor.partial.clear();  // a broken sequence: drop it, the byte starts afresh
  }
  switch (byte) {
    case kCtrlC:
      return LineEvent::kBreak;
    case kCarriageReturn:
    case kLineFeed:
      editor.afterReturn = byte == kCarriageReturn;
      echo += "\r\n";
      return LineEvent::kEnter;
    case kBackspace:
    case kDelete:
      RemoveLast(editor, echo);
      return LineEvent::kEditing;
    case kEsc:
      editor.state = KeyState::kEscape;
      return LineEvent::kEditing;
    default:
      break;
  }
  if (byte < 0x20) return LineEvent::kEditing;  // other control keys
  if (byte < 0x80 || !editor.utf8) {
    const char c = static_cast<char>(byte);
    Store(editor, std::string_view(&c, 1), echo);
  } else if (Utf8SequenceLength(byte) > 0) {
    editor.partial = static_cast<char>(byte);
  }
  return LineEvent::kEditing;
}

}  // namespace

LineEvent LineEditorFeed(LineEditor& editor, unsigned char byte, std::string& echo) {
  if (editor.afterReturn) {
    editor.afterReturn = false;
    if (byte == kLineFeed) return LineEvent::kEditing;  // the CR LF of one line end
  }
  // A byte that cannot belong to the key being read ends that key and is taken on its own.
  const auto startAfresh = [&] {
    editor.state = KeyState::kPlain;
    return FeedPlain(editor, byte, echo);
  };
  switch (editor.state) {
    case KeyState::kPlain:
      return FeedPlain(editor, byte, echo);
    case KeyState::kEscape:
      if (byte == kCtrlC) return startAfresh();
      // A second Esc: what follows decides, so Esc Esc [ A (Alt with an arrow) is one key.
      if (byte == kEsc) return LineEvent::kEditing;
      if (byte == '[') {
        editor.state = KeyState::kControlStart;
      } else if (byte == 'O') {
        editor.state = KeyState::kKeypad;
      } else if (editor.utf8 && Utf8SequenceLength(byte) > 1) {
        editor.state = KeyState::kAltCharacter;
        editor.altBytesLeft = Utf8SequenceLength(byte) - 1;
      } else {
        editor.state = KeyState::kPlain;  // Alt with a letter or a control key
      }
      return LineEvent::kEditing;
    case KeyState::kControlStart:
    case KeyState::kControlSeq:
      if (byte == '[' && editor.state == KeyState::kControlStart) {
        editor.state = KeyState::kLinuxFunction;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        editor.state = KeyState::kControlSeq;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        editor.state = KeyState::kPlain;
      } else {
        return startAfresh();
      }
      return LineEvent::kEditing;
    case KeyState::kLinuxFunction:
    case KeyState::kKeypad:
      if (byte < 0x20 || byte > 0x7E) return startAfresh();
      editor.state = KeyState::kPlain;
      return LineEvent::kEditing;
    case KeyState::kAltCharacter:
      if (!IsUtf8Continuation(byte)) return startAfresh();
      if (--editor.altBytesLeft == 0) editor.state = KeyState::kPlain;
      return LineEvent::kEditing;
  }
  return LineEvent::kEditing;
}

bool LineEditorAwaitsPause(const LineEditor& editor) {
  return editor.state == KeyState::kEscape;
}

void LineEditorPause(LineEditor& editor, std::string& echo) {
  if (editor.state != KeyState::kEscape) return;
  editor.state = KeyState::kPlain;
  Clear(editor, echo);
}

int LineCharacters(const LineEditor& editor) {  // Used by tests.
  return editor.characters;
}

}  // namespace trafo
