// The tables of the local article store and the steps that bring a file of any earlier
// version up to the current one. The version lives in SQLite's user version of the file.
#pragma once

#include "core/db/connection.h"

namespace orvane::db {

inline constexpr int schemaVersion = 4;

// Run once, when the file opens. A new file (user version 0) gets both tables; a file of
// versions 1 to 3 gains, in order, the columns each later version added (defaults and checks
// included, so existing rows get them); a file of a later program version gets no step.
// Each of those ends at version 4, in one transaction; a file at version 4 is left alone.
void migration(Connection& connection);

}  // namespace orvane::db
