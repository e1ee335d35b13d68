#include "terminal/console.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "support/stop.h"
#include "terminal/charset.h"
#include "terminal/line_editor.h"
#include "terminal/terminal_signals.h"

namespace trafo {
namespace {

// A terminal sends the bytes of a special key in one go; an Esc that nothing follows within this
// pause was pressed on its own.
constexpr int kEscPauseMs = 50;

// What the terminal shows for a break before the run ends.
constexpr std::string_view kBreakEcho = "^C\r\n";

// The character screen's colour numbers 0..7 (blue, green, cyan, red, ...) as ECMA-48 colours
// (red, green, yellow, blue, ...).
constexpr int kSgrColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// "\x1b[0;37;40m" for light grey on black. A bright foreground (8..15) adds SGR 1, the standard's
// "increased intensity", rather than the non-standard 90..97.
std::string SgrOf(int foreground, int background) {
  std::string sgr = "\x1b[0;";
  if (foreground >= 8) sgr += "1;";
  sgr += std::to_string(30 + kSgrColor[foreground & 7]) + ";";
  sgr += std::to_string(40 + kSgrColor[background & 7]) + "m";
  return sgr;
}

int AttributeOf(const Console& con) {
  return con.foreground | (con.background << 4);
}

void WriteIgnoringFailure(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The break: the user asked for it, or the terminal went away (then the echo is lost, too).
[[noreturn]] void Break(Console& con) {
  WriteIgnoringFailure(con.fd, kBreakEcho);
  throw BreakRequest{};
}

// A SIGINT or SIGHUP that came at any time is honoured at the next console operation.
void HonourPendingBreak(Console& con) {
  if (TakePendingBreak()) Break(con);
}

// Waits for `events` on the terminal; 0 when `timeoutMs` passed first, -1 waits for ever.
short PollTerminal(Console& con, short events, int timeoutMs) {
  for (;;) {
    HonourPendingBreak(con);
    pollfd p{con.fd, events, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready > 0) return p.revents;
    if (ready == 0) return 0;
    if (errno != EINTR && errno != EAGAIN) Break(con);
  }
}

void WriteAll(Console& con, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(con.fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      HonourPendingBreak(con);
    } else if (n < 0 && errno == EAGAIN) {
      if ((PollTerminal(con, POLLOUT, -1) & POLLOUT) == 0) Break(con);
    } else {
      Break(con);  // the terminal went away
    }
  }
}

// Writes `bytes` in the current attribute, telling the terminal first when it changed.
void Emit(Console& con, std::string_view bytes) {
  const int attribute = AttributeOf(con);
  if (attribute != con.shownAttribute) {
    WriteAll(con, SgrOf(con.foreground, con.background) + std::string(bytes));
    con.shownAttribute = attribute;
  } else {
    WriteAll(con, bytes);
  }
}

enum class KeyMode {
  kLine,     // every key arrives as bytes, Ctrl-C included
  kKeyWait,  // Ctrl-C still raises SIGINT; the quit and suspend keys are plain keys
};

// The terminal's modes for one console input operation, put back when it ends by any way
// (TCSANOW: typed-ahead input must survive the switch, so no TCSAFLUSH).
struct KeyModes {
  Console& con;
  KeyModes(Console& console, KeyMode mode) : con(console) {
    termios modes = con.saved;
    modes.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
    if (mode == KeyMode::kLine) {
      modes.c_lflag &= ~ISIG;
    } else {
      modes.c_lflag |= ISIG;
      modes.c_cc[VQUIT] = _POSIX_VDISABLE;
      modes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
      modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
    }
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    while (tcsetattr(con.fd, TCSANOW, &modes) != 0) {
      if (errno != EINTR) Break(con);
      HonourPendingBreak(con);
    }
  }
  ~KeyModes() {
    tcsetattr(con.fd, TCSANOW, &con.saved);
  }
  KeyModes(const KeyModes&) = delete;
  KeyModes& operator=(const KeyModes&) = delete;
};

// One byte from the terminal, or -1 when `timeoutMs` passed without one.
int ReadByte(Console& con, int timeoutMs) {
  for (;;) {
    const short events = PollTerminal(con, POLLIN, timeoutMs);
    if (events == 0) return -1;
    if ((events & POLLIN) == 0) Break(con);  // hung up or failed: no byte will ever come
    unsigned char byte = 0;
    const ssize_t n = read(con.fd, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    Break(con);  // end of file or a read error: the terminal went away
  }
}

// Whether a key is waiting, after waiting up to `timeoutMs` for one.
bool KeyWaiting(Console& con, int timeoutMs) {
  const KeyModes modes(con, KeyMode::kKeyWait);
  const short events = PollTerminal(con, POLLIN, timeoutMs);
  if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) Break(con);
  return (events & POLLIN) != 0;
}

}  // namespace

void ConsoleOpen(Console& con) {
  const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) RaiseStop(errno);
  try {
    ConsoleOpenOn(con, fd);
  } catch (const RuntimeStop&) {
    close(fd);
    throw;
  }
  con.ownsFd = true;
}

void ConsoleOpenOn(Console& con, int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) RaiseStop(errno);
  const std::string charset = TerminalCharset();
  void* const toTerminal = OpenCp866Conversion(charset);
  con = Console{};
  con.fd = fd;
  con.saved = modes;
  con.savedValid = true;
  con.toTerminal = toTerminal;
  con.utf8 = IsUtf8Charset(charset);
  RememberTerminal(fd, modes);
  InstallTerminalSignals();
}

void ConsoleRestore(Console& con) {
  if (con.fd < 0) return;
  if (con.savedValid) {
    tcsetattr(con.fd, TCSANOW, &con.saved);
    WriteIgnoringFailure(con.fd, "\x1b[0m");
    ForgetTerminal(con.fd);
    con.savedValid = false;
  }
  CloseCp866Conversion(con.toTerminal);
  con.toTerminal = nullptr;
  if (con.ownsFd) close(con.fd);
  con.fd = -1;
  con.ownsFd = false;
  con.shownAttribute = -1;
}

void ConsoleSetBackground(Console& con, Color c) {
  con.background = static_cast<int>(c) & 7;
}
void ConsoleSetForeground(Console& con, Color c) {
  con.foreground = static_cast<int>(c) & 15;
}
void ConsoleLowIntensity(Console& con) {
  con.foreground &= 7;
}

void ConsoleClear(Console& con) {
  HonourPendingBreak(con);
  con.shownAttribute = -1;  // the screen is filled in the current attribute: always name it
  Emit(con, "\x1b[2J\x1b[H");
}

void ConsoleWrite(Console& con, std::string_view cp866) {
  HonourPendingBreak(con);
  Emit(con, ConvertCp866(con.toTerminal, cp866));
}

void ConsoleWriteLine(Console& con, std::string_view cp866) {
  HonourPendingBreak(con);
  Emit(con, ConvertCp866(con.toTerminal, cp866) + "\r\n");
}

void ConsoleWriteTyped(Console& con, std::string_view typed) {
  HonourPendingBreak(con);
  Emit(con, typed);
}

std::string ConsoleReadLine(Console& con) {
  HonourPendingBreak(con);
  const KeyModes modes(con, KeyMode::kLine);
  LineEditor editor;
  editor.utf8 = con.utf8;
  std::string echo;
  for (;;) {
    const int byte = ReadByte(con, LineEditorAwaitsPause(editor) ? kEscPauseMs : -1);
    LineEvent event = LineEvent::kEditing;
    if (byte < 0) {
      LineEditorPause(editor, echo);
    } else {
      event = LineEditorFeed(editor, static_cast<unsigned char>(byte), echo);
    }
    if (event == LineEvent::kBreak) Break(con);
    Emit(con, echo);
    echo.clear();
    if (event == LineEvent::kEnter) return editor.line + "\r\n";
  }
}

TextIn ConsoleInput(Console& con) {
  return TextInFromLines(LineSource{
      .next = [](void* console) { return ConsoleReadLine(*static_cast<Console*>(console)); },
      .context = &con,
      .utf8 = con.utf8});
}

bool ConsoleKeyPressed(Console& con) {
  HonourPendingBreak(con);
  return KeyWaiting(con, 0);
}

void ConsoleWaitKey(Console& con) {
  HonourPendingBreak(con);
  KeyWaiting(con, -1);  // returns only with a key waiting; anything else is a break
}

}  // namespace trafo
