// A failure that escapes a signal handler or a main-loop callback reaches glibmm, which by
// default ends the program. Reported instead as one diagnostic line, the window goes on.
#pragma once

namespace orvane {

// Installs the report once for the process; later calls do nothing.
void reportUnhandledFailures();

}  // namespace orvane
