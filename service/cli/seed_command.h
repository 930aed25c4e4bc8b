// `orvane-service seed`: creates the demo account and a few invitation codes, and
// prints them for the developer; running it again keeps the existing account. It also
// writes the demo content once (see demo/demo_seeder.h) and on later runs brings its
// dates forward.
// `orvane-service invite`: creates one invitation code and prints it alone.
#pragma once

#include "cli/command_line.h"

namespace orvane::service {

int runSeed(const CommandLine& line);
int runInvite(const CommandLine& line);

}  // namespace orvane::service
