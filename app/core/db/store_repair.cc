#include "core/db/store_repair.h"

#include <glib.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/db/schema.h"

namespace orvane::db {

namespace {

namespace fs = std::filesystem;

// The files SQLite keeps beside a database while it writes.
constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

std::string localTimeStamp() {
  GDateTime* now = g_date_time_new_now_local();
  gchar* text = g_date_time_format(now, "%Y%m%d-%H%M%S");
  std::string stamp = text != nullptr ? text : "00000000-000000";
  g_free(text);
  g_date_time_unref(now);
  return stamp;
}

fs::path freeNameBeside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + localTimeStamp();
  fs::path candidate = base;
  std::error_code failure;
  for (int number = 2; fs::exists(candidate, failure); ++number) {
    candidate = base + "-" + std::to_string(number);
  }
  return candidate;
}

// The ids a query gives, up to the first row that fails to read.
std::vector<std::int64_t> readableIds(sqlite::Connection& connection, const std::string& sql) {
  std::vector<std::int64_t> ids;
  try {
    auto query = connection.prepare(sql);
    while (query.step()) ids.push_back(query.integer(0));
  } catch (const sqlite::DatabaseError&) {
    // What was read before the damage is kept.
  }
  return ids;
}

struct SavedEntry {
  std::int64_t articleId;
  std::int64_t savedAt;
};

std::vector<SavedEntry> readableSavedList(sqlite::Connection& damaged) {
  std::vector<SavedEntry> entries;
  try {
    auto query = damaged.prepare("SELECT article_id, saved_at FROM saved_articles");
    while (query.step()) entries.push_back({query.integer(0), query.integer(1)});
  } catch (const sqlite::DatabaseError&) {
    // What was read before the damage is kept.
  }
  return entries;
}

// The columns of "cached_articles" that this version knows and the damaged file has: a file
// of an earlier version lacks the later ones, which the fresh file gives their defaults. All
// of them when the damaged file's columns do not read.
std::string copiedColumns(sqlite::Connection& damaged) {
  std::vector<std::string> present;
  try {
    auto query = damaged.prepare("SELECT name FROM pragma_table_info('cached_articles')");
    while (query.step()) present.push_back(query.text(0));
  } catch (const sqlite::DatabaseError&) {
    present.clear();
  }
  std::string list;
  for (auto name : cachedArticleColumnNames()) {
    if (!present.empty() && std::find(present.begin(), present.end(), name) == present.end())
      continue;
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

// "value ->> 0, value ->> 1, …": the members of a row read as one JSON array, each with its
// SQL type.
std::string arrayMembers(const std::string& columns) {
  std::string members;
  const auto count = std::count(columns.begin(), columns.end(), ',') + 1;
  for (std::ptrdiff_t index = 0; index < count; ++index) {
    if (index > 0) members += ", ";
    members += "value ->> " + std::to_string(index);
  }
  return members;
}

// Copies one article from the damaged file to the fresh one, carried as one JSON array.
class RowCopier {
 public:
  RowCopier(sqlite::Connection& damaged, sqlite::Connection& fresh)
      : columns_(copiedColumns(damaged)),
        read_(damaged.prepare("SELECT json_array(" + columns_ +
                              ") FROM cached_articles WHERE id = ?1")),
        write_(fresh.prepare("INSERT OR IGNORE INTO cached_articles (" + columns_ + ") SELECT " +
                             arrayMembers(columns_) + " FROM (SELECT ?1 AS value)")),
        fresh_(fresh) {}

  // False when the row does not read, or its values are refused.
  bool copy(std::int64_t id) {
    std::optional<std::string> row;
    try {
      if (read_.bind(1, id).step()) row = read_.text(0);
    } catch (const sqlite::DatabaseError&) {
      // An unreadable row is skipped.
    }
    read_.reset();
    if (!row) return false;
    bool wrote = false;
    try {
      write_.bind(1, *row).run();
      wrote = fresh_.changes() > 0;
    } catch (const sqlite::DatabaseError&) {
      // A value the table refuses: the row is skipped.
    }
    write_.reset();
    return wrote;
  }

 private:
  std::string columns_;
  sqlite::Statement read_;
  sqlite::Statement write_;
  sqlite::Connection& fresh_;
};

// Throws when the damaged file's schema does not read.
int copyReadableRows(sqlite::Connection& damaged, sqlite::Connection& fresh) {
  RowCopier rows(damaged, fresh);
  auto saveEntry =
      fresh.prepare("INSERT OR IGNORE INTO saved_articles (article_id, saved_at) VALUES (?1, ?2)");
  int count = 0;
  for (const auto& entry : readableSavedList(damaged)) {
    if (!rows.copy(entry.articleId)) continue;
    ++count;
    saveEntry.bind(1, entry.articleId).bind(2, entry.savedAt).run();
    saveEntry.reset();
  }
  // Forwards up to the first unreadable row, then backwards from the end down to it.
  auto ids = readableIds(damaged, "SELECT id FROM cached_articles ORDER BY id");
  const bool noneForward = ids.empty();
  const std::int64_t lastForward = noneForward ? 0 : ids.back();
  for (auto id : readableIds(damaged, "SELECT id FROM cached_articles ORDER BY id DESC")) {
    if (!noneForward && id <= lastForward) break;
    ids.push_back(id);
  }
  for (auto id : ids) {
    if (rows.copy(id)) ++count;
  }
  return count;
}

}  // namespace

bool isDamage(const sqlite::DatabaseError& error) {
  const int primary = error.code() & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void renameWithJournals(const fs::path& file, const fs::path& to) {
  std::error_code failure;
  fs::rename(file, to, failure);
  if (failure) {
    throw sqlite::DatabaseError(SQLITE_CANTOPEN, "cannot rename " + file.filename().string() +
                                                     ": " + failure.message());
  }
  // A journal belongs to its file: left behind, the next file of that name would replay it.
  for (const char* suffix : kJournalSuffixes) {
    const fs::path journal = file.string() + suffix;
    if (fs::exists(journal, failure)) fs::rename(journal, to.string() + suffix, failure);
  }
}

fs::path moveAside(const fs::path& file) {
  const fs::path aside = freeNameBeside(file);
  renameWithJournals(file, aside);
  return aside;
}

int recoverRows(sqlite::Connection& fresh, const fs::path& damaged) {
  try {
    sqlite::Connection old(damaged);
    // With a writable schema SQLite reads a file cut short as far as it goes, instead of
    // refusing it whole; nothing here writes to the old file.
    old.run("PRAGMA writable_schema = ON");
    old.run("PRAGMA query_only = ON");
    // The old file is read outside any transaction: its damage must not undo the copies.
    sqlite::Transaction transaction(fresh);
    const int count = copyReadableRows(old, fresh);
    transaction.commit();
    return count;
  } catch (const sqlite::DatabaseError&) {
    return 0;  // a file whose schema no longer reads: nothing to copy
  }
}

}  // namespace orvane::db
