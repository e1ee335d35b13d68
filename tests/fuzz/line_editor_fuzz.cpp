// Feeds arbitrary key bytes to the line editor, with a pause after every byte 0xFF: the line never
// exceeds its limit, and what it keeps is printable text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/console.h"
#include "terminal/line_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool utf8 : {true, false}) {
    trafo::LineEditor editor;
    editor.utf8 = utf8;
    std::string echo;
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] == 0xFF && trafo::LineEditorAwaitsPause(editor)) {
        trafo::LineEditorPause(editor, echo);
        continue;
      }
      const trafo::LineEvent event = trafo::LineEditorFeed(editor, data[i], echo);
      if (trafo::LineCharacters(editor) > trafo::kConsoleLineLimit) std::abort();
      for (const char c : editor.line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) std::abort();
      }
      if (event != trafo::LineEvent::kEditing) editor = trafo::LineEditor{.utf8 = utf8};
    }
  }
  return 0;
}
