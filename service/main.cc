// orvane-service: the local news service. See README.md.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/seed_command.h"
#include "cli/serve_command.h"
#include "cli/sign_command.h"
#include "log/print_line.h"
#include "security/secrets.h"

// Runs the chosen command, whose return value becomes the exit code. A usage error gives 2 with
// the usage text on standard error; another standard exception gives 1. The clauses are tried in
// order, so the specific one stands first.
int main(int argc, char** argv) {
  using namespace orvane::service;
  try {
    CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    initialiseSodium();
    if (line.command == "help") {
      std::fputs(usageText(), stdout);
      return 0;
    }
    if (line.command == "serve") return runServe(line);
    if (line.command == "seed") return runSeed(line);
    if (line.command == "sign") return runSign(line);
    // Any other command name lands here, so a new command needs its own line above.
    return runInvite(line);
  } catch (const UsageError& error) {
    logLine(component::kService, error.what());
    std::fputs(usageText(), stderr);
    return 2;
  } catch (const std::exception& error) {
    logLine(component::kService, error.what());
    return 1;
  }
}
