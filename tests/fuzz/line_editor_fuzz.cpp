// Feeds arbitrary key bytes to the line editor, with a pause after every byte 0xFF: the line never
// exceeds its limit, and what it keeps is printable text.
//
// Each check costs what the byte changed: only the bytes a feed appended are looked at, and the
// count of characters is checked against a full count once a line, when it ends. (Looking at the
// whole line after every byte made the target some five times slower than the others.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/console.h"
#include "terminal/line_editor.h"
#include "text/utf8.h"

namespace {

int CountCharacters(const std::string& line, bool utf8) {
  int count = 0;
  for (const char c : line)
    count += utf8 && trafo::IsUtf8Continuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool utf8 : {true, false}) {
    trafo::LineEditor editor;
    editor.utf8 = utf8;
    std::string echo;
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t before = editor.line.size();
      trafo::LineEvent event = trafo::LineEvent::kEditing;
      if (data[i] == 0xFF && trafo::LineEditorAwaitsPause(editor)) {
        trafo::LineEditorPause(editor, echo);
      } else {
        event = trafo::LineEditorFeed(editor, data[i], echo);
      }
      echo.clear();
      if (trafo::LineCharacters(editor) > trafo::kConsoleLineLimit) std::abort();
      for (std::size_t k = before; k < editor.line.size(); ++k) {
        const auto byte = static_cast<unsigned char>(editor.line[k]);
        if (byte < 0x20 || byte == 0x7F) std::abort();
      }
      if (event == trafo::LineEvent::kEditing) continue;
      if (CountCharacters(editor.line, utf8) != trafo::LineCharacters(editor)) std::abort();
      // The next line, as the console starts it: only the CR LF state carries over.
      trafo::LineEditor next;
      next.utf8 = utf8;
      next.afterReturn = editor.afterReturn;
      editor = next;
    }
  }
  return 0;
}
