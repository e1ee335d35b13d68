// trafo: designs a single-phase power transformer by numerical optimisation.
//
// The entry point is the one place where a run ends: normally (status 0), by the run-time stop
// (its message on the standard output, status = its code, and a line on the standard error that
// says what happened) or by a break (status 255). The terminal is restored first, whichever way
// it ends.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/dialogue.h"
#include "app/stop_explanation.h"
#include "os/file_access.h"
#include "support/exit_codes.h"
#include "support/stop.h"
#include "terminal/console.h"

namespace {

constexpr char kUsage[] =
    "Usage: trafo [-h | --help | --version]\n"
    "\n"
    "Designs a single-phase power transformer, shell-type or toroidal, for minimum mass or\n"
    "volume. With no arguments it asks its questions in Russian on the terminal, takes the data\n"
    "from the keyboard or a data file, and writes the best design into a report file.\n"
    "It takes no other options. See the manual page trafo(1); for designs from the command\n"
    "line, sweeps, CSV and JSON, see trafo-batch(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // Only the two informational options; the dialogue itself takes none.
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    const bool version = std::strcmp(argv[1], "--version") == 0;
    if (argc == 2 && (help || version)) {
      std::fputs(help ? kUsage : "trafo " TRAFO_VERSION "\n", stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const char* unexpected = help || version ? argv[2] : argv[1];
    std::fprintf(stderr,
                 "trafo: unexpected argument '%s'; usage: trafo [-h | --help | --version]\n",
                 unexpected);
    return trafo::kExitUsage;
  }
  // A closed standard stream keeps its number, so that neither the terminal nor a file takes it
  // and writes there what was meant for the stream.
  trafo::HoldClosedStandardDescriptors();
  // A report or data file on a closed pipe, or beyond the file-size limit, is a failed write like
  // any other: it stops the run with the system's error number (EPIPE, EFBIG) instead of killing
  // the process silently.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  trafo::Console con;
  try {
    trafo::ConsoleOpen(con);
    trafo::RunDialogue(con);
    trafo::ConsoleRestore(con);
    return 0;
  } catch (const trafo::RuntimeStop& stop) {
    const std::string explanation = trafo::ExplainStop(stop, con);  // in the console's set
    trafo::ConsoleRestore(con);
    const std::string message = trafo::StopMessage(stop);
    if (write(STDOUT_FILENO, message.data(), message.size()) < 0 ||
        write(STDERR_FILENO, explanation.data(), explanation.size()) < 0) {
      // Nowhere left to tell; the exit status still carries the code.
    }
    return stop.code;
  } catch (const trafo::BreakRequest&) {
    trafo::ConsoleShowBreak(con);  // a break that a file wait noticed is shown here
    trafo::ConsoleRestore(con);
    return trafo::kExitBreak;
  } catch (...) {
    trafo::ConsoleRestore(con);
    throw;
  }
}
