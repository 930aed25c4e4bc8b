// The tables of the local article store and the steps that bring a file of any earlier
// version up to the current one. The version lives in SQLite's user version of the file.
#pragma once

#include <string_view>
#include <vector>

#include "sqlite/connection.h"

namespace orvane::db {

inline constexpr int schemaVersion = 6;

// Run once, when the file opens. A new file (user version 0) gets every table; a file of
// versions 1 to 4 gains, in order, the columns each later version added (defaults and checks
// included, so existing rows get them), and one of versions 1 to 5 the table of kept values.
// Each of those ends at version 6, in one transaction, with the flag of every row of the saved
// list set. Files up to version 6 get the indexes (the rows' publication times, ids and saved
// flags; the unsaved rows; the saved rows' cards), which earlier programs neither need nor
// mind. A file of a later program version is left exactly as it is: that program upgrades it
// on its own terms, and the statements of this one name only what version 6 knows.
void migration(sqlite::Connection& connection);

// The names of the columns of "cached_articles" that this version knows, in table order.
std::vector<std::string_view> cachedArticleColumnNames();

}  // namespace orvane::db
