// The fuzzers link the readers without the app's printer, which needs a main loop: the
// lines a reader prints about skipped items are dropped, so millions of runs stay quiet.
#include "core/utils/diagnostics.h"

namespace orvane {

void debugPrint(std::string_view, std::string_view) {}

}  // namespace orvane
