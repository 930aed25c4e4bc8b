// `orvane-service serve`: opens the database and answers the API until SIGTERM or
// SIGINT. Prints one line, "orvane-service: listening on <base address>", once the
// port is open.
#pragma once

#include "cli/command_line.h"

namespace orvane::service {

int runServe(const CommandLine& line);

}  // namespace orvane::service
