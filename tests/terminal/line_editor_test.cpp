/*
 * Feeds bytes straight into the line editor, with no terminal, and compares the line, the echo and
 * the event that come out. Edit plays the typing, byte by byte with LineEditorPause between
 * chunks, and ExpectLines runs a table of rows through it. The shared rows are typed at the
 * console on a pseudo-terminal as well, so a change to one of them has to hold for both. Tests
 * about state that outlasts a line, or about a pending Esc, call LineEditorFeed themselves.
 */
#include "terminal/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/console.h"
#include "tests/terminal/key_rows.h"

namespace trafo {
namespace {

// What one Edit gave. The event stays kEditing when the keys ran out before Enter or a break.
struct Outcome {
  std::string line;
  std::string echo;
  LineEvent event = LineEvent::kEditing;
};

// Feeds the chunks one after the other, with a pause (longer than the Esc decision) between two
// chunks, and stops at the first Enter or break.
Outcome Edit(const std::vector<std::string>& chunks, bool utf8 = true) {
  LineEditor editor;
  editor.utf8 = utf8;
  Outcome out;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    // With the chunks "abc\x1b" and "de\r", a lone Esc is pending after the first; the pause
    // decides that no special key follows and clears abc, and de starts afresh.
    if (i > 0) LineEditorPause(editor, out.echo);
    for (const char c : chunks[i]) {
      // Where char is signed, 0xd0 would arrive as -48; the cast keeps it 208.
      out.event = LineEditorFeed(editor, static_cast<unsigned char>(c), out.echo);
      if (out.event != LineEvent::kEditing) {
        out.line = editor.line;
        return out;
      }
    }
  }
  out.line = editor.line;
  return out;
}

using testing::kEditingKeys;
using testing::kErase;
using testing::Repeat;
using Row = testing::KeyRow;

void ExpectLines(const std::vector<Row>& rows, bool utf8) {
  for (const Row& row : rows) {
    const Outcome out = Edit(row.keys, utf8);
    EXPECT_EQ(out.event, LineEvent::kEnter) << row.reason;
    EXPECT_EQ(out.line, row.line) << row.reason;
    EXPECT_EQ(out.echo, row.echo) << row.reason;
  }
}

TEST(LineEditor, EditsTheLineOfAUtf8Terminal) {
  ExpectLines(kEditingKeys, true);
  // 126 characters but 252 bytes, so a limit counted in bytes would refuse too early.
  const std::string cyrillic126 = Repeat("ж", 126);
  // Cases beyond the shared table. At the limit, Backspace takes 126 letters down to 125, z makes
  // 126 again and c is refused with the bell. In a cut sequence, 0xd0 opens a two-byte character;
  // z cannot continue it, so 0xd0 is dropped and z counts as typed.
  ExpectLines(
      {
          {"LF ends a line as well", {"abc\n"}, "abc", "abc\r\n"},
          {"Esc twice, then a pause, clears once",
           {"ab\x1b\x1b", "c\r"},
           "c",
           "ab" + Repeat(kErase, 2) + "c\r\n"},
          {"a key with a modifier parameter", {"ab\x1b[1;5Cc\r"}, "abc", "abc\r\n"},
          {"the Linux console's F1 (Esc [ [ A)", {"ab\x1b[[Ac\r"}, "abc", "abc\r\n"},
          {"Alt with a letter is one ignored key", {"ab\x1bxc\r"}, "abc", "abc\r\n"},
          {"Alt with an arrow, sent as Esc Esc [ A", {"ab\x1b\x1b[Ac\r"}, "abc", "abc\r\n"},
          {"Alt with Backspace removes nothing", {"ab\x1b\x7f\r"}, "ab", "ab\r\n"},
          {"Alt with a Cyrillic letter is ignored whole", {"a\x1bжb\r"}, "ab", "ab\r\n"},
          {"a pause inside a special key changes nothing", {"ab\x1b[", "Ac\r"}, "abc", "abc\r\n"},
          {"a pause without an Esc changes nothing", {"ab", "c\r"}, "abc", "abc\r\n"},
          {"Enter cuts a broken special key short", {"ab\x1b[2\r"}, "ab", "ab\r\n"},
          {"each refused character rings once, a Cyrillic one too",
           {Repeat("a", 126) + "0ж\r"},
           Repeat("a", 126),
           Repeat("a", 126) + "\a\a\r\n"},
          {"a Backspace at the limit makes room for one",
           {Repeat("a", 126) + "\x7fzc\r"},
           Repeat("a", 125) + "z",
           Repeat("a", 126) + kErase + "z\a\r\n"},
          {"the limit counts characters, not bytes",
           {cyrillic126 + "я\r"},
           cyrillic126,
           cyrillic126 + "\a\r\n"},
          {"three- and four-byte characters are kept", {"€😀\x7f\r"}, "€", "€😀" + kErase + "\r\n"},
          {"stray continuation bytes are ignored", {"a\x80\xbfz\r"}, "az", "az\r\n"},
          {"an overlong form is ignored", {"a\xc0\xafz\r"}, "az", "az\r\n"},
          {"an encoded surrogate is ignored", {"a\xed\xa0\x80z\r"}, "az", "az\r\n"},
          {"a C1 control character is ignored", {"a\xc2\x85z\r"}, "az", "az\r\n"},
          {"a cut sequence is dropped, the next byte kept", {"a\xd0z\r"}, "az", "az\r\n"},
          {"Backspace after a cut sequence removes the character before",
           {"a\xd0\x7f\r"},
           "",
           "a" + kErase + "\r\n"},
      },
      true);
}

TEST(LineEditor, AnLfRightAfterTheCrOfALineEndBelongsToIt) {
  struct Row {
    const char* reason;
    std::string keys;                // fed to one editor that carries its state from line to line
    std::vector<std::string> lines;  // the lines it gives, in turn
  };
  const Row rows[] = {
      {"CR LF ends one line", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"an empty line in CR LF text is one line", "ab\r\n\r\ncd\r", {"ab", "", "cd"}},
      {"LF LF is two line ends", "ab\n\ncd\r", {"ab", "", "cd"}},
      {"LF CR is two line ends", "ab\n\rcd\r", {"ab", "", "cd"}},
      {"CR CR is two line ends", "ab\r\rcd\r", {"ab", "", "cd"}},
      {"only the first byte after the CR may belong to it", "ab\rc\nd\r", {"ab", "c", "d"}},
  };
  for (const Row& row : rows) {
    // One editor for all the keys of a row: the LF of a CR LF arrives after Enter was reported, so
    // the editor has to remember the CR into the next line.
    LineEditor editor;
    std::string echo;
    std::vector<std::string> lines;
    for (const char c : row.keys) {
      if (LineEditorFeed(editor, static_cast<unsigned char>(c), echo) == LineEvent::kEnter) {
        lines.push_back(editor.line);
        // The caller starts the next line. Text and character count are reset together, as a count
        // left standing would bring the limit of 126 too early; the remembered CR must survive.
        editor.line.clear();
        editor.characters = 0;
      }
    }
    EXPECT_EQ(lines, row.lines) << row.reason;
  }
}

TEST(LineEditor, EveryHighByteIsOneCharacterOfASingleByteSet) {
  // KOI8-R: 0xF6 0xD6 are "Жж".
  const std::string high126 = Repeat("\xc1", 126);
  // With utf8 off there are no sequences to assemble: 0xd6 after Esc completes the ignored key,
  // and Backspace takes one byte.
  ExpectLines(
      {
          {"high bytes are stored as typed", {"\xf6\xd6\r"}, "\xf6\xd6", "\xf6\xd6\r\n"},
          {"Backspace removes one byte", {"\xf6\xd6\x7f\r"}, "\xf6", "\xf6\xd6" + kErase + "\r\n"},
          {"the limit counts bytes", {high126 + "\xc2\r"}, high126, high126 + "\a\r\n"},
          {"Alt with a high byte is one ignored key", {"a\x1b\xd6z\r"}, "az", "az\r\n"},
      },
      false);
}

TEST(LineEditor, CtrlCBreaksInTheMiddleOfAnyKey) {
  const struct {
    const char* reason;
    std::string keys;
  } rows[] = {
      // clang-format off
      {"on an empty line", "\x03"},
      {"after text", "abc\x03"},
      {"right after Esc", "ab\x1b\x03"},
      {"inside a special key", "ab\x1b[1\x03"},
      {"inside a keypad key", "ab\x1bO\x03"},
      {"inside a UTF-8 character", "ab\xd0\x03"},
      // clang-format on
  };
  for (const auto& row : rows) {
    // One chunk, so no pause settles the unfinished key before Ctrl-C comes.
    const Outcome out = Edit({row.keys});
    EXPECT_EQ(out.event, LineEvent::kBreak) << row.reason;
  }
}

TEST(LineEditor, OnlyAWaitingEscAwaitsAPause) {
  LineEditor editor;
  std::string echo;
  EXPECT_FALSE(LineEditorAwaitsPause(editor));
  LineEditorFeed(editor, 0x1b, echo);
  // Esc may be a key of its own or the start of a longer one, and silence is what tells them
  // apart; the [ below settles it as a start.
  EXPECT_TRUE(LineEditorAwaitsPause(editor));
  LineEditorFeed(editor, '[', echo);
  EXPECT_FALSE(LineEditorAwaitsPause(editor));  // the rest of the key follows without a pause
}

}  // namespace
}  // namespace trafo
