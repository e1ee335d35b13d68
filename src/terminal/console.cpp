#include "terminal/console.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "os/break_watch.h"
#include "support/stop.h"
#include "support/stop_context.h"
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

// The break: the user asked for it, or the terminal went away (then the echo is lost, too). A
// Ctrl-C that the terminal echoed itself needs only the line end.
[[noreturn]] void Break(Console& con, BreakKind kind = BreakKind::kSignal) {
  WriteIgnoringFailure(con.fd, kind == BreakKind::kEchoedKey ? kBreakEcho.substr(2) : kBreakEcho);
  con.breakShown = true;
  throw BreakRequest{};
}

// A SIGINT or SIGHUP that came at any time is honoured at the next console operation.
void HonourPendingBreak(Console& con) {
  const BreakKind kind = TakeBreak();
  if (kind != BreakKind::kNone) Break(con, kind);
}

// After the process was stopped and continued, the shell may have put its own modes on the
// terminal: the operation now running sets its own again.
bool HonourContinuation(Console& con) {
  if (!TakeContinued()) return false;
  if (con.activeValid) tcsetattr(con.fd, TCSANOW, &con.active);
  con.shownAttribute = -1;
  return true;
}

// Waits for `events` on the terminal; 0 when `timeoutMs` passed first, -1 waits for ever. A
// continuation ends the wait with 0 and `continued` set, when the caller asks for it.
short PollTerminal(Console& con, short events, int timeoutMs, bool* continued = nullptr) {
  // SIGCONT too: a wait that a stop and continuation interrupted redraws the line.
  const SignalsBlocked blocked({SIGINT, SIGHUP, SIGCONT});
  const timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  for (;;) {
    HonourPendingBreak(con);
    if (HonourContinuation(con) && continued != nullptr) {
      *continued = true;
      return 0;
    }
    pollfd p{con.fd, events, 0};
    const int ready = ppoll(&p, 1, timeoutMs < 0 ? nullptr : &limit, &blocked.open);
    if (ready > 0) return p.revents;
    if (ready == 0) return 0;
    if (errno != EINTR && errno != EAGAIN) Break(con, BreakKind::kHangUp);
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
      if ((PollTerminal(con, POLLOUT, -1) & POLLOUT) == 0) Break(con, BreakKind::kHangUp);
    } else {
      Break(con, BreakKind::kHangUp);  // the terminal went away
    }
  }
}

// Keeps what the current screen line shows, for a redraw after a continuation.
void NoteShown(Console& con, std::string_view bytes) {
  const std::size_t end = bytes.rfind('\n');
  if (end == std::string_view::npos) {
    con.screenLine += bytes;
  } else {
    con.screenLine.assign(bytes.substr(end + 1));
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
// (TCSANOW: typed-ahead input must survive the switch, so no TCSAFLUSH). CR and LF arrive as
// typed, so that a CR LF line end can be told from two.
struct KeyModes {
  Console& con;
  KeyModes(Console& console, KeyMode mode) : con(console) {
    termios modes = con.saved;
    modes.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
    modes.c_iflag &= ~(ICRNL | INLCR | IGNCR);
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
    con.active = modes;
    con.activeValid = true;
    NoteOwnModes(true);
    while (tcsetattr(con.fd, TCSANOW, &modes) != 0) {
      if (errno != EINTR) {
        Release();
        Break(con, BreakKind::kHangUp);
      }
      HonourPendingBreak(con);
    }
  }
  ~KeyModes() {
    Release();
  }
  void Release() {
    con.activeValid = false;
    tcsetattr(con.fd, TCSANOW, &con.saved);
    NoteOwnModes(false);
  }
  KeyModes(const KeyModes&) = delete;
  KeyModes& operator=(const KeyModes&) = delete;
};

// The key that suspends a program on the user's controlling terminal (Ctrl-Z, as the
// terminal's modes name it). The console's own modes take it as a plain byte, so that it cannot
// stop the program between two of its operations; typed at a prompt or a key wait it suspends the
// program as the kernel would.
bool IsSuspendKey(const Console& con, unsigned char byte) {
  const cc_t key = con.saved.c_cc[VSUSP];
  if ((con.saved.c_lflag & ISIG) == 0 || key == _POSIX_VDISABLE || byte != key) return false;
  // Job control belongs to the controlling terminal, whose foreground the program is.
  return tcgetpgrp(con.fd) == getpgrp();
}

// The stop signal's handler puts the user's modes back before the process stops and notes the
// continuation, on which the waiting operation sets its own modes again and redraws its line. A
// stop signal that was ignored when the program started stays ignored: the key does nothing.
void SuspendByKey() {
  raise(SIGTSTP);
}

constexpr int kNoByte = -1;     // the time passed without one
constexpr int kContinued = -2;  // the process was stopped and continued meanwhile

// One byte from the terminal (or one taken ahead of time), kNoByte when `timeoutMs` passed
// without one, kContinued when a continuation came first and `reportContinued` asks for it.
int ReadByte(Console& con, int timeoutMs, bool reportContinued = false) {
  if (!con.ahead.empty()) {
    const auto byte = static_cast<unsigned char>(con.ahead.front());
    con.ahead.erase(0, 1);
    return byte;
  }
  for (;;) {
    bool continued = false;
    const short events = PollTerminal(con, POLLIN, timeoutMs, &continued);
    if (continued) {
      if (reportContinued) return kContinued;
      continue;
    }
    if (events == 0) return kNoByte;
    if ((events & POLLIN) == 0) Break(con, BreakKind::kHangUp);  // no byte will ever come
    unsigned char byte = 0;
    const ssize_t n = read(con.fd, &byte, 1);
    if (n == 1 && IsSuspendKey(con, byte)) {
      SuspendByKey();
      continue;  // the continuation is honoured at the next wait
    }
    if (n == 1) return byte;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    Break(con, BreakKind::kHangUp);  // end of file or a read error: the terminal went away
  }
}

// Whether a key is waiting, after waiting up to `timeoutMs` for one; the modes are set. An LF
// that belongs to the CR which ended the last line is taken and dropped on the way.
bool KeyWaitingInKeyModes(Console& con, int timeoutMs) {
  if (!con.ahead.empty()) return true;
  for (;;) {
    const short events = PollTerminal(con, POLLIN, timeoutMs);
    if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) Break(con, BreakKind::kHangUp);
    if ((events & POLLIN) == 0) return false;
    // Taken ahead, so that the suspend key is no key that waits.
    const int byte = ReadByte(con, 0);
    if (byte < 0) continue;
    const bool lineEnd = con.afterReturn && byte == '\n';
    con.afterReturn = false;
    if (!lineEnd) {
      con.ahead.push_back(static_cast<char>(byte));
      return true;
    }
  }
}

bool KeyWaiting(Console& con, int timeoutMs) {
  if (!con.ahead.empty()) return true;
  const KeyModes modes(con, KeyMode::kKeyWait);
  return KeyWaitingInKeyModes(con, timeoutMs);
}

}  // namespace

void ConsoleOpen(Console& con) {
  const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    RaiseStopWith(errno, ContextAbout(StopTopic::kTerminal, "/dev/tty"), Where::current());
  }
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
  if (tcgetattr(fd, &modes) != 0) {
    RaiseStopWith(errno, ContextAbout(StopTopic::kTerminal, "/dev/tty"), Where::current());
  }
  const std::string charset = TerminalCharset();
  Cp866Conversion toTerminal = OpenCp866Conversion(charset);
  con = Console{};
  con.fd = fd;
  con.saved = modes;
  con.savedValid = true;
  con.toTerminal = std::move(toTerminal);
  con.utf8 = IsUtf8Charset(charset);
  // The Cyrillic letters that look like the Latin answers, as the terminal sends them.
  constexpr std::string_view kLookAlikes = "\x82\x8C\x92\x93\xA2\xAC\xE2\xE3";  // ВМТУвмту
  for (std::size_t k = 0; k < kLookAlikes.size(); ++k) {
    con.lookAlikes[k] = ConvertCp866(con.toTerminal, kLookAlikes.substr(k, 1));
  }
  RememberTerminal(fd, modes);
  WatchTerminal(fd);
  InstallTerminalSignals();
}

void ConsoleRestore(Console& con) {
  if (con.fd < 0) return;
  if (con.savedValid) {
    // Keys typed for the program and not read must not reach the shell as its input.
    tcflush(con.fd, TCIFLUSH);
    tcsetattr(con.fd, TCSANOW, &con.saved);
    WriteIgnoringFailure(con.fd, "\x1b[0m");
    ForgetTerminal(con.fd);
    if (WatchedTerminal() == con.fd) WatchTerminal(-1);
    con.savedValid = false;
  }
  con.toTerminal.reset();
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
  con.screenLine.clear();
}

void ConsoleWrite(Console& con, std::string_view cp866) {
  HonourPendingBreak(con);
  const std::string text = ConvertCp866(con.toTerminal, cp866);
  Emit(con, text);
  NoteShown(con, text);
}

void ConsoleWriteLine(Console& con, std::string_view cp866) {
  HonourPendingBreak(con);
  Emit(con, ConvertCp866(con.toTerminal, cp866) + "\r\n");
  con.screenLine.clear();
}

void ConsoleWriteTyped(Console& con, std::string_view typed) {
  HonourPendingBreak(con);
  Emit(con, typed);
  NoteShown(con, typed);
}

std::string ConsoleReadLine(Console& con) {
  HonourPendingBreak(con);
  const KeyModes modes(con, KeyMode::kLine);
  LineEditor editor;
  editor.utf8 = con.utf8;
  editor.afterReturn = con.afterReturn;
  std::string echo;
  for (;;) {
    const int byte = ReadByte(con, LineEditorAwaitsPause(editor) ? kEscPauseMs : -1, true);
    LineEvent event = LineEvent::kEditing;
    if (byte == kContinued) {
      echo = "\r\x1b[K" + con.screenLine + editor.line;  // as it stood before the stop
    } else if (byte == kNoByte) {
      LineEditorPause(editor, echo);
    } else {
      event = LineEditorFeed(editor, static_cast<unsigned char>(byte), echo);
    }
    con.afterReturn = editor.afterReturn;
    if (event == LineEvent::kBreak) Break(con);
    Emit(con, echo);
    echo.clear();
    if (event == LineEvent::kEnter) {
      con.screenLine.clear();
      return editor.line + "\r\n";
    }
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

void ConsoleReadKey(Console& con) {
  HonourPendingBreak(con);
  const KeyModes modes(con, KeyMode::kKeyWait);
  KeyWaitingInKeyModes(con, -1);
  ReadByte(con, -1);
  con.afterReturn = false;
}

void ConsoleShowBreak(Console& con) {
  if (con.fd < 0 || con.breakShown) return;
  const BreakKind kind = TakeBreak();
  WriteIgnoringFailure(con.fd, kind == BreakKind::kEchoedKey ? kBreakEcho.substr(2) : kBreakEcho);
  con.breakShown = true;
}

char ConsoleLatinLetter(const Console& con, std::string_view character) {
  constexpr std::string_view kLatin = "BMTYbmty";
  if (character.empty()) return '\0';
  for (std::size_t k = 0; k < kLatin.size(); ++k) {
    const std::string& cyrillic = con.lookAlikes[k];
    if (!cyrillic.empty() && cyrillic != "?" && character == cyrillic) return kLatin[k];
  }
  return character[0];
}

}  // namespace trafo
