// A store file that is damaged, cut short, replaced by a folder, read-only or full: the
// program keeps working, a damaged file is moved aside and rebuilt from the rows that still
// read, and the user is told exactly once.
#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/db/app_database.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::runTask;
using testing::TempDir;

constexpr std::int64_t kSavedIds[] = {1, 2, 3};
constexpr std::int64_t kLastFilled = 400;

Article article(std::int64_t id) {
  Article made;
  made.id = id;
  made.title = "Articolo " + std::to_string(id);
  made.url = "https://example.it/" + std::to_string(id);
  made.content = std::string(2000, 'a' + static_cast<char>(id % 26));
  made.hasContent = true;
  return made;
}

// The saved articles first, so that they sit in the first pages of the file.
void fill(const fs::path& file) {
  AppDatabase database(file);
  for (auto id : kSavedIds) runTask(database.saveArticle(article(id)));
  std::vector<Article> others;
  for (std::int64_t id = 4; id <= kLastFilled; ++id) others.push_back(article(id));
  runTask(database.upsertArticles(others));
}

void overwrite(const fs::path& file, std::uintmax_t from, std::uintmax_t length) {
  std::mt19937 random(7);
  std::string noise(length, '\0');
  for (auto& byte : noise) byte = static_cast<char>(random());
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(from));
  out.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

std::int64_t pageCount(sqlite::Connection& connection) {
  auto query = connection.prepare("PRAGMA page_count");
  return query.step() ? query.integer(0) : 0;
}

struct Damage {
  const char* name;
  // Spoils the file (or its path) before the store opens it; gives the hook to open with.
  std::function<AppDatabase::OpenHook(const fs::path&)> spoil;
  bool rebuilt;
  bool savedRecovered;  // the saved list reads afterwards, as it was
  bool writesWork;
  std::string message;
};

const Damage kDamages[] = {
    {"header overwritten",
     [](const fs::path& file) {
       fill(file);
       overwrite(file, 0, 100);
       return AppDatabase::OpenHook{};
     },
     true, false, true, AppDatabase::kRebuiltText},
    {"pages after the first overwritten",
     [](const fs::path& file) {
       fill(file);
       overwrite(file, 4096, fs::file_size(file) - 4096);
       return AppDatabase::OpenHook{};
     },
     true, false, true, AppDatabase::kRebuiltText},
    {"cut to half",
     [](const fs::path& file) {
       fill(file);
       fs::resize_file(file, fs::file_size(file) / 2);
       return AppDatabase::OpenHook{};
     },
     true, true, true, AppDatabase::kRebuiltText},
    // As the previous version left it, without the columns this one added.
    {"an earlier version's file cut to half",
     [](const fs::path& file) {
       fill(file);
       {
         sqlite::Connection raw(file);
         raw.run("ALTER TABLE cached_articles DROP COLUMN ai_summary");
         raw.run("ALTER TABLE cached_articles DROP COLUMN topics_json");
         raw.run("PRAGMA user_version = 4");
       }
       fs::resize_file(file, fs::file_size(file) / 2);
       return AppDatabase::OpenHook{};
     },
     true, true, true, AppDatabase::kRebuiltText},
    {"a folder",
     [](const fs::path& file) {
       fs::create_directories(file / "inside");
       return AppDatabase::OpenHook{};
     },
     false, false, false,
     std::string(AppDatabase::kUnavailablePrefix) + "al suo posto c'è una cartella."},
    // Permission bits do not stop root: SQLite's own read-only switch does, for anyone.
    {"read-only",
     [](const fs::path& file) {
       fill(file);
       return AppDatabase::OpenHook(
           [](sqlite::Connection& connection) { connection.run("PRAGMA query_only = ON"); });
     },
     false, true, false, std::string(AppDatabase::kUnsavedPrefix) + "il file è di sola lettura."},
    // No page beyond those the file has: every write that needs one fails as on a full disk.
    {"full",
     [](const fs::path& file) {
       fill(file);
       return AppDatabase::OpenHook([](sqlite::Connection& connection) {
         connection.run("PRAGMA max_page_count = " + std::to_string(pageCount(connection)));
       });
     },
     false, true, false,
     std::string(AppDatabase::kUnsavedPrefix) + "lo spazio su disco è esaurito."},
};

std::vector<fs::path> movedAside(const fs::path& folder) {
  static const std::regex dated(R"(orvane\.sqlite\.damaged-\d{8}-\d{6})");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (std::regex_match(entry.path().filename().string(), dated)) found.push_back(entry.path());
  }
  return found;
}

std::set<std::int64_t> savedIds(AppDatabase& database) {
  std::set<std::int64_t> ids;
  try {
    for (const auto& saved : runTask(database.localSavedArticles())) ids.insert(saved.id);
  } catch (const DatabaseError&) {
    // No store: nothing saved.
  }
  return ids;
}

template <typename T>
bool succeeds(Task<T> task) {
  try {
    runTask(std::move(task));
    return true;
  } catch (const DatabaseError&) {
    return false;
  }
}

// Larger than a page, so that storing it always needs new pages.
Article largeArticle(std::int64_t id) {
  Article made = article(id);
  made.content = std::string(20000, 'z');
  return made;
}

void drainMainLoop() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(StoreRepairTest, EachDamageKeepsTheProgramWorkingAndIsToldOnce) {
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TempDir folder;
    const fs::path file = folder / "orvane.sqlite";
    const auto hook = damage.spoil(file);
    std::vector<std::string> messages;
    auto notice = [&](const std::string& text) { messages.push_back(text); };
    {
      AppDatabase database(file, notice, hook);
      succeeds(database.cachedFeed());
      const auto saved = savedIds(database);
      const bool firstWrite = succeeds(database.saveArticle(largeArticle(900)));
      const bool secondWrite = succeeds(database.saveArticle(largeArticle(901)));
      drainMainLoop();

      EXPECT_EQ(messages, std::vector<std::string>{damage.message});
      EXPECT_EQ(movedAside(folder.path()).size(), damage.rebuilt ? 1u : 0u);
      if (damage.savedRecovered) {
        EXPECT_EQ(saved, std::set<std::int64_t>(std::begin(kSavedIds), std::end(kSavedIds)));
        const auto recovered = runTask(database.articleById(kSavedIds[1]));
        ASSERT_TRUE(recovered.has_value());
        EXPECT_EQ(recovered->content, article(kSavedIds[1]).content);
        EXPECT_TRUE(recovered->isSaved);
      }
      EXPECT_EQ(firstWrite, damage.writesWork);
      EXPECT_EQ(secondWrite, damage.writesWork);
    }
    if (damage.writesWork) {
      // The next start finds a sound file: no repair, no message, what was written is there.
      messages.clear();
      AppDatabase database(file, notice);
      EXPECT_TRUE(savedIds(database).contains(901));
      drainMainLoop();
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(movedAside(folder.path()).size(), 1u);
    } else {
      EXPECT_TRUE(fs::exists(file));
      EXPECT_EQ(fs::is_directory(file), std::string(damage.name) == "a folder");
    }
  }
}

}  // namespace
}  // namespace orvane
