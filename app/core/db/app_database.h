// AppDatabase: a local article store, one SQLite file holding a copy of the latest feed page,
// every article opened in the reader, the saved list and a few small kept values (the last
// briefing, the reader's text size), so that they can be shown without the service. Each
// account has its own (see AccountStores).
//
// Every statement runs on the store's own thread, one at a time, in the order the
// operations are called (an operation is issued when it is called, not when its task is
// awaited); an operation's statements, transactions included, run as one job, so nothing
// of another caller comes between them. Results come back on the main loop. The file is
// opened, created or upgraded by the first statement; when that fails, every operation
// fails with the same error. Failures are raised as DatabaseError: the callers treat them as
// nothing stored.
//
// A file whose content SQLite refuses (found on opening, or by the first statement that
// meets the damage) is moved aside once per run and replaced by a fresh one holding the rows
// that still read. What the user should know (the rebuilt copy, a store that cannot be
// opened, writes that fail for want of space or permission) is told once each, through the
// notice, on the main loop.
//
// The file is kept in write-ahead-log mode with normal syncing: a write costs one append to the
// log, synced to disk only when the log is folded back into the file. A crash of the program
// loses nothing that was committed; a crash of the machine may lose the last writes, which
// are a cache of the service's copy, but never leaves a damaged file or half a row. Where the
// file system cannot hold the log beside the file, the store keeps SQLite's rollback journal.
//
// The feed copy is read along the index of the rows' publication times, ids and saved flags,
// and the unsaved rows that a new feed page replaces from their own small index, so that both
// cost the same at any size of the table; the saved list reads its cards from the index of the
// saved rows' cards, never the full texts. Every other statement finds its rows by key.
//
// A saved flag stays set only while the article is in the local saved list: a flag that only
// the service's copy set follows the service's newer copies.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/async/task.h"
#include "core/async/worker.h"
#include "core/db/cached_article.h"
#include "core/db/schema.h"
#include "core/models/article.h"
#include "core/models/deep_dive.h"
#include "core/models/translation.h"
#include "sqlite/connection.h"

namespace orvane {

using sqlite::DatabaseError;

class AppDatabase {
 public:
  static constexpr int schemaVersion = db::schemaVersion;
  // The most articles cachedFeed() gives.
  static constexpr int feedLimit = 60;

  // The device's single store of earlier versions, in the documents folder.
  static constexpr const char* kSingleFileName = "orvane.sqlite";

  static constexpr const char* kRebuiltText =
      "La copia locale era danneggiata ed è stata ricostruita.";
  static constexpr const char* kUnavailablePrefix = "La copia locale non è disponibile: ";
  static constexpr const char* kUnsavedPrefix =
      "Impossibile salvare gli articoli per la lettura offline: ";

  // Shows a text to the user; called on the main loop.
  using Notice = std::function<void(const std::string&)>;
  // Runs on every connection as soon as it opens, before the first statement.
  using OpenHook = std::function<void(sqlite::Connection&)>;

  // The database at `file`, opened by the first statement, which creates the folder when it
  // is missing; without a file every operation fails. When `file` does not exist and
  // `takeOver` names a store file, that file (with its journals) becomes `file` first.
  explicit AppDatabase(std::optional<std::filesystem::path> file, Notice notice = {},
                       OpenHook onOpen = {}, std::optional<std::filesystem::path> takeOver = {});
  // Runs the operations already issued, then closes the file.
  ~AppDatabase();
  AppDatabase(const AppDatabase&) = delete;
  AppDatabase& operator=(const AppDatabase&) = delete;

  // "orvane.sqlite" in the desktop's documents folder (XDG DOCUMENTS), or in the home folder
  // when the desktop names none; none when neither is known. The device's single store of
  // earlier versions; the accounts' stores sit beside it.
  static std::optional<std::filesystem::path> defaultPath();

  // The newest stored articles by publication time (undated ones last, then the higher id
  // first), at most feedLimit; saved and opened articles included.
  Task<std::vector<Article>> cachedFeed();
  // In one transaction: removes every unsaved row not in `articles`, then upserts them.
  Task<void> replaceCachedFeed(std::vector<Article> articles);
  // Writes the articles over their rows in one atomic batch. A stored full text, summary,
  // topics, deep dive and translation page stay unless the new copy brings its own, and the saved
  // flag of an article in the local saved list stays; everything else comes from the new copy.
  Task<void> upsertArticles(std::vector<Article> articles);
  Task<std::optional<Article>> articleById(std::int64_t id);
  // No row, no change: nothing is inserted by these three.
  Task<void> markArticleRead(std::int64_t id);
  Task<void> saveTranslation(std::int64_t id, TranslationPage page);
  Task<void> saveDeepDive(std::int64_t id, DeepDive deepDive);
  // In one transaction: writes the article as saved (keeping a stored full text, deep dive
  // and translation page it lacks) and puts it at the top of the local saved list.
  Task<void> saveArticle(Article article);
  // In one transaction: drops it from the local saved list and clears its saved flag.
  Task<void> unsaveArticle(std::int64_t id);
  // The articles of the local saved list, most recently saved first, as their cards show them:
  // without full text, summary, topics, deep dive or translation (articleById gives those).
  Task<std::vector<Article>> localSavedArticles();
  // In one transaction: unsaves, as unsaveArticle does, every article of the local saved list
  // that `ids` lacks; their rows stay as cache. The work grows with the local list only.
  Task<void> keepOnlySaved(std::unordered_set<std::int64_t> ids);

  // The value kept under `key`; none when there is none or its text is no JSON.
  Task<std::optional<nlohmann::json>> keptValue(std::string key);
  // Keeps `value` under `key`, in place of the one kept before.
  Task<void> keepValue(std::string key, nlohmann::json value);
  // In one transaction: keeps each of `values` whose key holds nothing yet.
  Task<void> keepMissingValues(std::map<std::string, nlohmann::json> values);

 private:
  // On the store's thread.
  sqlite::Connection& connection();
  // Opens the file, or rebuilds it after `damage`; a failure stays for the whole run.
  void open(std::optional<DatabaseError> damage);
  // A connection to the file, set up and brought up to date.
  std::unique_ptr<sqlite::Connection> openFile();
  // Moves the damaged file aside and opens a fresh one with the rows that still read.
  void rebuild(const DatabaseError& damage);
  // What a failed job's error asks for: the repair of a damaged file, or telling the user.
  void afterFailure(const DatabaseError& error);
  void tell(std::string text);
  // Runs the job, then looks at its failure.
  template <auto Job, typename... Args>
  auto guarded(Args... args);

  bool inSavedList(std::int64_t id);
  std::optional<db::CachedArticle> storedRow(std::int64_t id);
  void writeRow(const db::CachedArticle& row);
  void upsertRows(const std::vector<Article>& articles);
  // Runs `body` in a writing transaction.
  template <typename Body>
  void inWriteTransaction(Body body);

  std::vector<Article> cachedFeedJob();
  void replaceCachedFeedJob(std::vector<Article> articles);
  void upsertArticlesJob(std::vector<Article> articles);
  std::optional<Article> articleByIdJob(std::int64_t id);
  void markArticleReadJob(std::int64_t id);
  void saveTranslationJob(std::int64_t id, TranslationPage page);
  void saveDeepDiveJob(std::int64_t id, DeepDive deepDive);
  void saveArticleJob(Article article);
  void unsaveArticleJob(std::int64_t id);
  std::vector<Article> localSavedArticlesJob();
  void keepOnlySavedJob(std::unordered_set<std::int64_t> ids);
  std::optional<nlohmann::json> keptValueJob(std::string key);
  void keepValueJob(std::string key, nlohmann::json value);
  void keepMissingValuesJob(std::map<std::string, nlohmann::json> values);
  // Renames takeOver_ to file_ when file_ does not exist yet.
  void takeOverIfMissing();
  // Drops the article from the saved list and clears its flag. Called inside a transaction.
  void unsaveRow(std::int64_t id);

  static db::CachedArticle _toRow(const Article& article, DateTime cachedAt);
  static Article _toArticle(db::CachedArticle row);
  static std::optional<nlohmann::json> _decodeObject(const std::optional<std::string>& text);
  static std::optional<TranslationPage> _parseTranslation(const std::optional<std::string>& text);
  static std::optional<DeepDive> _parseDeepDive(const std::optional<std::string>& text);
  static std::vector<Topic> _parseTopics(const std::optional<std::string>& text);

  const std::optional<std::filesystem::path> file_;
  // Shared with the deliveries still on their way to the main loop.
  const std::shared_ptr<const Notice> notice_;
  const OpenHook onOpen_;
  const std::optional<std::filesystem::path> takeOver_;
  // Only the store's thread touches these.
  std::unique_ptr<sqlite::Connection> connection_;
  std::optional<DatabaseError> openFailure_;
  bool rebuilt_ = false;
  bool toldUnsaved_ = false;
  // Last: it finishes the issued jobs before the connection closes.
  WorkerThread worker_{"orvane-db"};
};

}  // namespace orvane
