#include "core/db/app_database.h"

#include <glib.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <numeric>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/db/issued_call.h"
#include "core/db/store_repair.h"
#include "core/models/json_read.h"
#include "core/models/json_write.h"
#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

using db::CachedArticle;
using sqlite::Statement;

constexpr std::string_view kDatabaseComponent = "AppDatabase";

// Joins string literals at compile time, so that every statement is one constant text.
template <std::size_t... N>
constexpr auto joined(const char (&... parts)[N]) {
  std::array<char, (N + ...) - sizeof...(N) + 1> text{};
  std::size_t at = 0;
  ((std::copy_n(parts, N - 1, text.begin() + at), at += N - 1), ...);
  return text;
}

// The columns of "cached_articles" in table order, as readRow() and bindRow() take them.
constexpr char kColumns[] =
    "id, source_id, source_title, source_icon_url, source_type, title, url, discussion_url, "
    "author, excerpt, content, image_url, published_at, is_read, is_saved, has_content, "
    "deep_dive_json, translation_json, cached_at, ai_summary, topics_json";

constexpr auto kSelectById = joined("SELECT ", kColumns, " FROM cached_articles WHERE id = ?1");
// Reads the index of "published_at", "id" and "is_saved", never the rows with their full
// texts; its order is the feed's (DESC puts undated rows last). The feed copy's rows are then
// read by key.
constexpr char kSelectNewest[] =
    "SELECT id FROM cached_articles ORDER BY published_at DESC, id DESC LIMIT ?1";
// Reads the index of the unsaved rows alone.
constexpr char kSelectUnsaved[] = "SELECT id FROM cached_articles WHERE is_saved = 0";
constexpr char kInSavedList[] = "SELECT 1 FROM saved_articles WHERE article_id = ?1";
constexpr char kSelectKeptValue[] = R"(SELECT "value" FROM kept_values WHERE "key" = ?1)";
constexpr char kKeepValue[] = R"(INSERT INTO kept_values ("key", "value") VALUES (?1, ?2) )"
                              R"(ON CONFLICT ("key") DO UPDATE SET "value" = ?2)";
constexpr char kKeepMissingValue[] =
    R"(INSERT INTO kept_values ("key", "value") VALUES (?1, ?2) ON CONFLICT ("key") DO NOTHING)";
// The saved list reads its cards from the index of the saved rows' cards, joining each to its
// entry of the list by key, never the rows with their full texts: their columns come as NULL,
// so that readRow() reads it. Sorting happens afterwards, in memory.
constexpr char kSelectSavedCards[] =
    "SELECT id, source_id, source_title, source_icon_url, source_type, title, url, "
    "discussion_url, author, excerpt, NULL, image_url, published_at, is_read, is_saved, "
    "has_content, NULL, NULL, cached_at, NULL, NULL, saved_at FROM cached_articles CROSS JOIN "
    "saved_articles ON article_id = id WHERE is_saved = 1";
// Every column but the id is replaced in place, so that columns added by a later version of
// the program (whose file this one may be using) keep their values.
constexpr auto kWriteRow = joined(
    "INSERT INTO cached_articles (", kColumns,
    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
    "?19, ?20, ?21) ON CONFLICT (id) DO UPDATE SET source_id = ?2, source_title = ?3, "
    "source_icon_url = ?4, "
    "source_type = ?5, title = ?6, url = ?7, discussion_url = ?8, author = ?9, excerpt = ?10, "
    "content = ?11, image_url = ?12, published_at = ?13, is_read = ?14, is_saved = ?15, "
    "has_content = ?16, deep_dive_json = ?17, translation_json = ?18, cached_at = ?19, "
    "ai_summary = ?20, topics_json = ?21");
// A saved row stays, whatever the list of unsaved rows says: also one whose flag is clear
// though the saved list holds it, as a file upgraded from an early version leaves them.
constexpr char kDeleteUnsaved[] =
    "DELETE FROM cached_articles WHERE id = ?1 AND is_saved = 0 AND NOT EXISTS "
    "(SELECT 1 FROM saved_articles WHERE article_id = ?1)";
constexpr char kMarkRead[] = "UPDATE cached_articles SET is_read = 1 WHERE id = ?1";
constexpr char kSetTranslation[] = "UPDATE cached_articles SET translation_json = ?2 WHERE id = ?1";
constexpr char kSetDeepDive[] = "UPDATE cached_articles SET deep_dive_json = ?2 WHERE id = ?1";
constexpr char kClearSaved[] = "UPDATE cached_articles SET is_saved = 0 WHERE id = ?1";
constexpr char kSaveRow[] =
    "INSERT INTO saved_articles (article_id, saved_at) VALUES (?1, ?2) "
    "ON CONFLICT (article_id) DO UPDATE SET saved_at = excluded.saved_at";
constexpr char kUnsaveRow[] = "DELETE FROM saved_articles WHERE article_id = ?1";
constexpr char kSelectSavedIds[] = "SELECT article_id FROM saved_articles";

// Date-times are kept as whole seconds since 1970 UTC.
std::int64_t toSeconds(DateTime time) {
  return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
}

DateTime fromSeconds(std::int64_t seconds) {
  return DateTime(std::chrono::seconds(seconds));
}

std::optional<std::int64_t> secondsOrNone(const std::optional<DateTime>& time) {
  if (!time) return std::nullopt;
  return toSeconds(*time);
}

std::optional<DateTime> wholeSeconds(const std::optional<DateTime>& time) {
  if (!time) return std::nullopt;
  return fromSeconds(toSeconds(*time));
}

DateTime now() {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// Compact JSON text; text that is not valid UTF-8 is replaced rather than refused.
std::string jsonText(const nlohmann::ordered_json& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
std::string jsonText(const nlohmann::json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

CachedArticle readRow(const Statement& query) {
  CachedArticle row;
  row.id = query.integer(0);
  row.sourceId = query.optionalInteger(1);
  row.sourceTitle = query.optionalText(2);
  row.sourceIconUrl = query.optionalText(3);
  row.sourceType = query.optionalText(4);
  row.title = query.text(5);
  row.url = query.text(6);
  row.discussionUrl = query.optionalText(7);
  row.author = query.optionalText(8);
  row.excerpt = query.optionalText(9);
  row.content = query.optionalText(10);
  row.imageUrl = query.optionalText(11);
  if (auto seconds = query.optionalInteger(12)) row.publishedAt = fromSeconds(*seconds);
  row.isRead = query.flag(13);
  row.isSaved = query.flag(14);
  row.hasContent = query.flag(15);
  row.deepDiveJson = query.optionalText(16);
  row.translationJson = query.optionalText(17);
  row.cachedAt = fromSeconds(query.integer(18));
  row.aiSummary = query.optionalText(19);
  row.topicsJson = query.optionalText(20);
  return row;
}

void bindRow(Statement& query, const CachedArticle& row) {
  query.bind(1, row.id)
      .bindOptional(2, row.sourceId)
      .bindOptional(3, row.sourceTitle)
      .bindOptional(4, row.sourceIconUrl)
      .bindOptional(5, row.sourceType)
      .bind(6, row.title)
      .bind(7, row.url)
      .bindOptional(8, row.discussionUrl)
      .bindOptional(9, row.author)
      .bindOptional(10, row.excerpt)
      .bindOptional(11, row.content)
      .bindOptional(12, row.imageUrl)
      .bindOptional(13, secondsOrNone(row.publishedAt))
      .bindFlag(14, row.isRead)
      .bindFlag(15, row.isSaved)
      .bindFlag(16, row.hasContent)
      .bindOptional(17, row.deepDiveJson)
      .bindOptional(18, row.translationJson)
      .bind(19, toSeconds(row.cachedAt))
      .bindOptional(20, row.aiSummary)
      .bindOptional(21, row.topicsJson);
}

// What a newer copy of an article does not replace: the stored full text, summary, topics,
// deep dive and translation page where the copy has none.
void keepStored(CachedArticle& row, const CachedArticle& stored) {
  if (stored.aiSummary && !row.aiSummary) row.aiSummary = stored.aiSummary;
  if (stored.topicsJson && !row.topicsJson) row.topicsJson = stored.topicsJson;
  if (stored.content && !row.content) {
    row.content = stored.content;
    row.hasContent = stored.hasContent;
  }
  if (stored.deepDiveJson && !row.deepDiveJson) row.deepDiveJson = stored.deepDiveJson;
  if (stored.translationJson && !row.translationJson) row.translationJson = stored.translationJson;
}

// The record in a stored JSON object. An object whose members no longer read (a value of the
// wrong kind) counts as none too: one unreadable row must not make the feed copy unreadable.
template <typename Record>
std::optional<Record> readStored(const std::optional<nlohmann::json>& object) {
  if (!object) return std::nullopt;
  try {
    return Record::fromJson(*object);
  } catch (const FormatError&) {
    return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::unordered_set<std::int64_t> idsOf(const std::vector<Article>& articles) {
  std::unordered_set<std::int64_t> ids;
  for (const auto& article : articles) ids.insert(article.id);
  return ids;
}

// Why a file cannot be written or opened, in the user's words.
std::string reasonOf(const DatabaseError& error) {
  switch (error.code() & 0xff) {
    case SQLITE_FULL:
      return "lo spazio su disco è esaurito.";
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return "il file è di sola lettura.";
    case SQLITE_IOERR:
      return "errore di scrittura sul disco.";
    default:
      return "il file non si può aprire.";
  }
}

// The failures that keep articles from being written, whatever the article.
bool refusesWrites(const DatabaseError& error) {
  switch (error.code() & 0xff) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
      return true;
    default:
      return false;
  }
}

struct NoticeDelivery {
  std::weak_ptr<const AppDatabase::Notice> notice;
  std::string text;
};

// At the idle priority of the jobs' results, after those already posted.
void deliverOnMainLoop(NoticeDelivery* delivery) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        auto* delivery = static_cast<NoticeDelivery*>(data);
        if (auto notice = delivery->notice.lock()) (*notice)(delivery->text);
        return G_SOURCE_REMOVE;
      },
      delivery, [](gpointer data) { delete static_cast<NoticeDelivery*>(data); });
}

// A file that cannot take the log (a read-only one, a file system without shared memory) keeps
// the journal it has: only the cost of each write changes.
void useWriteAheadLog(sqlite::Connection& connection) {
  try {
    connection.prepare("PRAGMA journal_mode = WAL").step();
    connection.run("PRAGMA synchronous = NORMAL");
  } catch (const DatabaseError& error) {
    if (db::isDamage(error)) throw;
    debugPrint(kDatabaseComponent,
               std::string("registro delle scritture non attivo: ") + error.what());
  }
}

}  // namespace

AppDatabase::AppDatabase(std::optional<std::filesystem::path> file, Notice notice, OpenHook onOpen,
                         std::optional<std::filesystem::path> takeOver)
    : file_(std::move(file)),
      notice_(notice ? std::make_shared<const Notice>(std::move(notice)) : nullptr),
      onOpen_(std::move(onOpen)),
      takeOver_(std::move(takeOver)) {}

AppDatabase::~AppDatabase() = default;

template <auto Job, typename... Args>
auto AppDatabase::guarded(Args... args) {
  try {
    return (this->*Job)(std::move(args)...);
  } catch (const DatabaseError& error) {
    afterFailure(error);
    throw;
  }
}

std::optional<std::filesystem::path> AppDatabase::defaultPath() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (folder == nullptr || *folder == '\0') folder = g_get_home_dir();
  if (folder == nullptr || *folder == '\0') return std::nullopt;
  return std::filesystem::path(folder) / kSingleFileName;
}

Task<std::vector<Article>> AppDatabase::cachedFeed() {
  return db::issueOn(worker_, &AppDatabase::guarded<&AppDatabase::cachedFeedJob>, this);
}

Task<void> AppDatabase::replaceCachedFeed(std::vector<Article> articles) {
  return db::issueOn(
      worker_, &AppDatabase::guarded<&AppDatabase::replaceCachedFeedJob, std::vector<Article>>,
      this, std::move(articles));
}

Task<void> AppDatabase::upsertArticles(std::vector<Article> articles) {
  return db::issueOn(worker_,
                     &AppDatabase::guarded<&AppDatabase::upsertArticlesJob, std::vector<Article>>,
                     this, std::move(articles));
}

Task<std::optional<Article>> AppDatabase::articleById(std::int64_t id) {
  return db::issueOn(worker_, &AppDatabase::guarded<&AppDatabase::articleByIdJob, std::int64_t>,
                     this, id);
}

Task<void> AppDatabase::markArticleRead(std::int64_t id) {
  return db::issueOn(worker_, &AppDatabase::guarded<&AppDatabase::markArticleReadJob, std::int64_t>,
                     this, id);
}

Task<void> AppDatabase::saveTranslation(std::int64_t id, TranslationPage page) {
  return db::issueOn(
      worker_,
      &AppDatabase::guarded<&AppDatabase::saveTranslationJob, std::int64_t, TranslationPage>, this,
      id, std::move(page));
}

Task<void> AppDatabase::saveDeepDive(std::int64_t id, DeepDive deepDive) {
  return db::issueOn(worker_,
                     &AppDatabase::guarded<&AppDatabase::saveDeepDiveJob, std::int64_t, DeepDive>,
                     this, id, std::move(deepDive));
}

Task<void> AppDatabase::saveArticle(Article article) {
  return db::issueOn(worker_, &AppDatabase::guarded<&AppDatabase::saveArticleJob, Article>, this,
                     std::move(article));
}

Task<void> AppDatabase::unsaveArticle(std::int64_t id) {
  return db::issueOn(worker_, &AppDatabase::guarded<&AppDatabase::unsaveArticleJob, std::int64_t>,
                     this, id);
}

Task<std::vector<Article>> AppDatabase::localSavedArticles() {
  return db::issueOn(worker_, &AppDatabase::guarded<&AppDatabase::localSavedArticlesJob>, this);
}

Task<void> AppDatabase::keepOnlySaved(std::unordered_set<std::int64_t> ids) {
  return db::issueOn(
      worker_,
      &AppDatabase::guarded<&AppDatabase::keepOnlySavedJob, std::unordered_set<std::int64_t>>, this,
      std::move(ids));
}

Task<std::optional<nlohmann::json>> AppDatabase::keptValue(std::string key) {
  return db::issueOn(worker_, &AppDatabase::guarded<&AppDatabase::keptValueJob, std::string>, this,
                     std::move(key));
}

Task<void> AppDatabase::keepValue(std::string key, nlohmann::json value) {
  return db::issueOn(worker_,
                     &AppDatabase::guarded<&AppDatabase::keepValueJob, std::string, nlohmann::json>,
                     this, std::move(key), std::move(value));
}

Task<void> AppDatabase::keepMissingValues(std::map<std::string, nlohmann::json> values) {
  return db::issueOn(worker_,
                     &AppDatabase::guarded<&AppDatabase::keepMissingValuesJob,
                                           std::map<std::string, nlohmann::json>>,
                     this, std::move(values));
}

sqlite::Connection& AppDatabase::connection() {
  if (!connection_) open(std::nullopt);
  return *connection_;
}

void AppDatabase::open(std::optional<DatabaseError> damage) {
  if (openFailure_) throw *openFailure_;
  try {
    if (!file_)
      throw DatabaseError(SQLITE_CANTOPEN,
                          "AppDatabase: no file (no documents folder, or nobody signed in)");
    if (!damage) {
      if (takeOver_) takeOverIfMissing();
      // Never moved aside nor written into: a folder is not a damaged file.
      if (std::filesystem::is_directory(*file_)) {
        throw DatabaseError(SQLITE_CANTOPEN, "AppDatabase: the store's path is a folder");
      }
      // The desktop may name a documents folder that nobody has made yet.
      std::error_code failure;
      std::filesystem::create_directories(file_->parent_path(), failure);
      if (failure) {
        throw DatabaseError(SQLITE_CANTOPEN,
                            "AppDatabase: cannot make the documents folder: " + failure.message());
      }
      sqlite::useTemporaryFolder(g_get_tmp_dir());
      try {
        connection_ = openFile();
        return;
      } catch (const DatabaseError& error) {
        if (!db::isDamage(error)) throw;
        damage = error;
      }
    }
    rebuild(*damage);
  } catch (const DatabaseError& error) {
    connection_.reset();
    openFailure_ = error;
    const bool folder = file_ && std::filesystem::is_directory(*file_);
    tell(kUnavailablePrefix +
         (folder ? std::string("al suo posto c'è una cartella.") : reasonOf(error)));
    throw;
  }
}

void AppDatabase::takeOverIfMissing() {
  // Two stores may open at once, each on its own thread: one of them takes the file.
  static std::mutex takingOver;
  std::lock_guard lock(takingOver);
  std::error_code failure;
  if (std::filesystem::exists(std::filesystem::symlink_status(*file_, failure))) return;
  if (!std::filesystem::is_regular_file(*takeOver_, failure)) return;
  try {
    db::renameWithJournals(*takeOver_, *file_);
    debugPrint(kDatabaseComponent, "copia locale ripresa: " + takeOver_->filename().string() +
                                       " → " + file_->filename().string());
  } catch (const DatabaseError& error) {
    // The old file stays where it is, whole, for a later start; this store begins empty.
    debugPrint(kDatabaseComponent, std::string("copia locale non ripresa: ") + error.what());
  }
}

std::unique_ptr<sqlite::Connection> AppDatabase::openFile() {
  auto connection = std::make_unique<sqlite::Connection>(*file_);
  // Another process reading the file (a second window, a backup) holds its lock only
  // briefly: wait for it rather than fail the write. This runs on the store's worker.
  connection->waitWhenBusy(std::chrono::seconds(2));
  if (onOpen_) onOpen_(*connection);
  db::migration(*connection);
  // A later program's file is left as that program keeps it.
  if (connection->userVersion() <= db::schemaVersion) useWriteAheadLog(*connection);
  return connection;
}

// Once per run: a file damaged again is left alone, and the store stays closed.
void AppDatabase::rebuild(const DatabaseError& damage) {
  if (rebuilt_) throw damage;
  rebuilt_ = true;
  connection_.reset();
  const auto aside = db::moveAside(*file_);
  connection_ = openFile();
  const int recovered = db::recoverRows(*connection_, aside);
  debugPrint(kDatabaseComponent, "copia locale danneggiata (" + std::string(damage.what()) +
                                     "), spostata in " + aside.filename().string() + "; " +
                                     std::to_string(recovered) + " articoli recuperati");
  tell(kRebuiltText);
}

void AppDatabase::afterFailure(const DatabaseError& error) {
  if (openFailure_) return;  // told when it happened
  if (db::isDamage(error) && !rebuilt_) {
    connection_.reset();
    try {
      open(error);
    } catch (const DatabaseError&) {
      // The store stays closed; open() told the user.
    }
    return;
  }
  if (refusesWrites(error) && !toldUnsaved_) {
    toldUnsaved_ = true;
    tell(kUnsavedPrefix + reasonOf(error));
  }
}

void AppDatabase::tell(std::string text) {
  if (notice_) deliverOnMainLoop(new NoticeDelivery{notice_, std::move(text)});
}

std::optional<CachedArticle> AppDatabase::storedRow(std::int64_t id) {
  auto query = connection().cached(kSelectById.data());
  query->bind(1, id);
  if (!query->step()) return std::nullopt;
  return readRow(*query);
}

bool AppDatabase::inSavedList(std::int64_t id) {
  auto query = connection().cached(kInSavedList);
  return query->bind(1, id).step();
}

void AppDatabase::writeRow(const CachedArticle& row) {
  auto query = connection().cached(kWriteRow.data());
  bindRow(*query, row);
  query->run();
}

template <typename Body>
void AppDatabase::inWriteTransaction(Body body) {
  sqlite::Transaction transaction(connection());
  body();
  transaction.commit();
}

// A set saved flag stays only while the article is in the local saved list; one that the
// service's copy set follows its newer copies, so that an article unsaved elsewhere is no
// longer shown as saved, nor kept by the feed cache for ever.
void AppDatabase::upsertRows(const std::vector<Article>& articles) {
  if (articles.empty()) return;
  std::unordered_map<std::int64_t, CachedArticle> stored;
  for (const auto& article : articles) {
    if (stored.contains(article.id)) continue;
    if (auto row = storedRow(article.id)) {
      row->isSaved = row->isSaved && inSavedList(article.id);
      stored.emplace(article.id, std::move(*row));
    }
  }
  const DateTime cachedAt = now();
  for (const auto& article : articles) {
    CachedArticle row = _toRow(article, cachedAt);
    if (auto found = stored.find(article.id); found != stored.end()) {
      keepStored(row, found->second);
      if (found->second.isSaved) row.isSaved = true;
    }
    writeRow(row);
  }
}

std::vector<Article> AppDatabase::cachedFeedJob() {
  sqlite::Transaction snapshot(connection(), sqlite::Transaction::Kind::Reading);
  std::vector<std::int64_t> ids;
  {
    auto newest = connection().cached(kSelectNewest);
    newest->bind(1, std::int64_t{feedLimit});
    while (newest->step()) ids.push_back(newest->integer(0));
  }
  std::vector<Article> articles;
  articles.reserve(ids.size());
  for (auto id : ids) {
    if (auto row = storedRow(id)) articles.push_back(_toArticle(std::move(*row)));
  }
  snapshot.commit();
  return articles;
}

void AppDatabase::replaceCachedFeedJob(std::vector<Article> articles) {
  inWriteTransaction([&] {
    const auto kept = idsOf(articles);
    std::vector<std::int64_t> dropped;
    {
      auto unsaved = connection().cached(kSelectUnsaved);
      while (unsaved->step()) {
        if (!kept.contains(unsaved->integer(0))) dropped.push_back(unsaved->integer(0));
      }
    }
    for (auto id : dropped) connection().cached(kDeleteUnsaved)->bind(1, id).run();
    upsertRows(articles);
  });
}

// The rows are read and written in one transaction: no other statement can come between.
void AppDatabase::upsertArticlesJob(std::vector<Article> articles) {
  if (articles.empty()) return;
  inWriteTransaction([&] { upsertRows(articles); });
}

std::optional<Article> AppDatabase::articleByIdJob(std::int64_t id) {
  auto row = storedRow(id);
  if (!row) return std::nullopt;
  return _toArticle(std::move(*row));
}

void AppDatabase::markArticleReadJob(std::int64_t id) {
  connection().cached(kMarkRead)->bind(1, id).run();
}

void AppDatabase::saveTranslationJob(std::int64_t id, TranslationPage page) {
  const std::string text = jsonText(page.toJson());
  connection().cached(kSetTranslation)->bind(1, id).bind(2, text).run();
}

void AppDatabase::saveDeepDiveJob(std::int64_t id, DeepDive deepDive) {
  const std::string text = jsonText(deepDive.toJson());
  connection().cached(kSetDeepDive)->bind(1, id).bind(2, text).run();
}

// The full text comes from the given article or else from the stored row, and so do the deep
// dive and the translation page: saving an article to read it offline must not throw away
// what the reader already fetched for it.
void AppDatabase::saveArticleJob(Article article) {
  inWriteTransaction([&] {
    const DateTime savedAt = now();
    CachedArticle row = _toRow(article, savedAt);
    row.isSaved = true;
    if (auto stored = storedRow(article.id)) {
      const bool hasContent = row.hasContent || stored->hasContent;
      keepStored(row, *stored);
      row.hasContent = hasContent;
    }
    writeRow(row);
    const db::SavedArticle saved{article.id, savedAt};
    connection().cached(kSaveRow)->bind(1, saved.articleId).bind(2, toSeconds(saved.savedAt)).run();
  });
}

void AppDatabase::unsaveRow(std::int64_t id) {
  connection().cached(kUnsaveRow)->bind(1, id).run();
  connection().cached(kClearSaved)->bind(1, id).run();
}

void AppDatabase::unsaveArticleJob(std::int64_t id) {
  inWriteTransaction([&] { unsaveRow(id); });
}

void AppDatabase::keepOnlySavedJob(std::unordered_set<std::int64_t> ids) {
  inWriteTransaction([&] {
    std::vector<std::int64_t> dropped;
    {
      auto saved = connection().cached(kSelectSavedIds);
      while (saved->step()) {
        if (!ids.contains(saved->integer(0))) dropped.push_back(saved->integer(0));
      }
    }
    for (auto id : dropped) unsaveRow(id);
  });
}

std::optional<nlohmann::json> AppDatabase::keptValueJob(std::string key) {
  auto query = connection().cached(kSelectKeptValue);
  query->bind(1, key);
  if (!query->step()) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(query->text(0), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

void AppDatabase::keepValueJob(std::string key, nlohmann::json value) {
  auto query = connection().cached(kKeepValue);
  query->bind(1, key).bind(2, jsonText(value));
  query->run();
}

void AppDatabase::keepMissingValuesJob(std::map<std::string, nlohmann::json> values) {
  inWriteTransaction([&] {
    for (const auto& [key, value] : values) {
      auto query = connection().cached(kKeepMissingValue);
      query->bind(1, key).bind(2, jsonText(value));
      query->run();
    }
  });
}

std::vector<Article> AppDatabase::localSavedArticlesJob() {
  std::vector<Article> rows;
  std::vector<std::int64_t> savedAt;
  {
    auto query = connection().cached(kSelectSavedCards);
    while (query->step()) {
      savedAt.push_back(query->integer(21));
      rows.push_back(_toArticle(readRow(*query)));
    }
  }
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Saves within one second come newest id first, so that every read gives the same order.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (savedAt[a] != savedAt[b]) return savedAt[a] > savedAt[b];
    return rows[a].id > rows[b].id;
  });
  std::vector<Article> articles;
  articles.reserve(rows.size());
  for (auto index : order) articles.push_back(std::move(rows[index]));
  return articles;
}

CachedArticle AppDatabase::_toRow(const Article& article, DateTime cachedAt) {
  CachedArticle row;
  row.id = article.id;
  if (article.source) {
    row.sourceId = article.source->id;
    row.sourceTitle = article.source->title;
    row.sourceIconUrl = article.source->iconUrl;
    row.sourceType = article.source->type;
  }
  row.title = article.title;
  row.url = article.url;
  row.discussionUrl = article.discussionUrl;
  row.author = article.author;
  row.excerpt = article.excerpt;
  row.content = article.content;
  row.imageUrl = article.imageUrl;
  row.publishedAt = wholeSeconds(article.publishedAt);
  row.isRead = article.isRead;
  row.isSaved = article.isSaved;
  row.hasContent = article.hasContent;
  if (article.deepDive) row.deepDiveJson = jsonText(article.deepDive->toJson());
  if (article.storedTranslation)
    row.translationJson = jsonText(article.storedTranslation->toJson());
  row.cachedAt = fromSeconds(toSeconds(cachedAt));
  row.aiSummary = article.aiSummary;
  if (!article.topics.empty()) row.topicsJson = jsonText(recordList(article.topics));
  return row;
}

Article AppDatabase::_toArticle(CachedArticle row) {
  Article article;
  article.id = row.id;
  article.title = std::move(row.title);
  article.url = std::move(row.url);
  article.discussionUrl = std::move(row.discussionUrl);
  article.excerpt = std::move(row.excerpt);
  article.imageUrl = std::move(row.imageUrl);
  article.publishedAt = row.publishedAt;
  article.author = std::move(row.author);
  if (row.sourceId) {
    article.source =
        ArticleSource{*row.sourceId, std::move(row.sourceTitle).value_or(""),
                      std::move(row.sourceIconUrl), std::move(row.sourceType).value_or("rss")};
  }
  article.isRead = row.isRead;
  article.isSaved = row.isSaved;
  article.hasContent = row.hasContent;
  article.content = std::move(row.content);
  article.aiSummary = std::move(row.aiSummary);
  article.topics = _parseTopics(row.topicsJson);
  article.deepDive = _parseDeepDive(row.deepDiveJson);
  article.storedTranslation = _parseTranslation(row.translationJson);
  if (article.storedTranslation) {
    article.translation = TranslationInfo{article.storedTranslation->totalChunks,
                                          article.storedTranslation->doneChunks()};
  }
  article.keepShownTexts();  // a store written by an older version may hold any text
  return article;
}

std::optional<nlohmann::json> AppDatabase::_decodeObject(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  auto value = nlohmann::json::parse(*text, nullptr, false);
  if (!value.is_object()) return std::nullopt;
  return value;
}

std::optional<TranslationPage> AppDatabase::_parseTranslation(
    const std::optional<std::string>& text) {
  return readStored<TranslationPage>(_decodeObject(text));
}

// Topics that no longer read count as none, as an unreadable deep dive does.
std::vector<Topic> AppDatabase::_parseTopics(const std::optional<std::string>& text) {
  if (!text) return {};
  const nlohmann::json stored = {{"topics", nlohmann::json::parse(*text, nullptr, false)}};
  try {
    return readObjectList<Topic>(stored, "topics");
  } catch (const FormatError&) {
    return {};
  }
}

std::optional<DeepDive> AppDatabase::_parseDeepDive(const std::optional<std::string>& text) {
  return readStored<DeepDive>(_decodeObject(text));
}

}  // namespace orvane
