// trafo-batch: designs transformers from trafo's data files, from the command line.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "support/exit_codes.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  trafo::batch::BatchRequest options;
  try {
    options = trafo::batch::ParseCommandLine(args);
  } catch (const trafo::batch::UsageError& e) {
    std::fprintf(stderr, "trafo-batch: %s\n", e.message.c_str());
    return trafo::kExitUsage;
  }
  if (options.help) {
    std::fputs(trafo::batch::HelpText().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : trafo::kExitOutput;
  }
  if (options.version) {
    std::fputs("trafo-batch " TRAFO_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 ? 0 : trafo::kExitOutput;
  }
  try {
    return trafo::batch::RunBatch(options);
  } catch (const std::bad_alloc&) {
    std::fputs("trafo-batch: out of memory (the system's, or a limit such as ulimit -v)\n", stderr);
    return trafo::kExitInternal;
  } catch (const std::system_error& e) {
    // The runner's threads: a memory or process limit leaves no room for another one.
    std::fprintf(stderr, "trafo-batch: the system refused memory or a thread: %s\n", e.what());
    return trafo::kExitInternal;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trafo-batch: %s\n", e.what());
    return trafo::kExitInternal;
  }
}
