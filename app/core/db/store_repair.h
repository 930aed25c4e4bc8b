// The repair of a damaged store file: which failures mean that SQLite refuses the file's
// content, the dated name it is moved aside to, and the copy of whatever rows still read into
// the fresh file that replaces it. A file cut short needs no check of its own: SQLite refuses
// it as corrupt when it first reads it, as soon as its header counts more pages than it holds.
#pragma once

#include <filesystem>

#include "sqlite/connection.h"

namespace orvane::db {

// Whether the error says the file's content is damaged (corrupt pages, or not a database).
bool isDamage(const sqlite::DatabaseError& error);

// Renames `file` to `to`, with the journal files beside it ("-journal", "-wal", "-shm"), so
// that the file keeps whatever its journal still holds. Raises DatabaseError when the file
// itself cannot be renamed.
void renameWithJournals(const std::filesystem::path& file, const std::filesystem::path& to);

// Renames `file`, and the journal files beside it, to "<name>.damaged-YYYYMMDD-HHMMSS" (local
// time; "-2", "-3"… when that name is taken) in the same folder; gives the new path.
std::filesystem::path moveAside(const std::filesystem::path& file);

// Copies the rows of `damaged` that still read into the store of `fresh`: the saved list and
// its articles first, then the other cached articles, one by one, skipping those that fail.
// Gives the number of articles copied.
int recoverRows(sqlite::Connection& fresh, const std::filesystem::path& damaged);

}  // namespace orvane::db
