/*
 * Tests the preferences store against real files, with a temporary folder for each test. A store
 * is opened on a path and changed through tasks that are run to their end. The outcome is then
 * judged by the store's getters and by the file on disk, which is parsed as JSON or read by a
 * second store. Together the tests cover missing, damaged and oversized files, overlapping and
 * failing writes, change signals, and the way the file is replaced.
 */
#include "core/utils/preferences_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runTask;

std::shared_ptr<PreferencesStore> openStore(const fs::path& path) {
  return runTask(PreferencesStore::open(path));
}

void writeFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// Every key goes through all four getters, because a getter also gives nothing for a value of
// another kind, so one getter alone could miss a stored value.
void expectEmpty(const PreferencesStore& store) {
  for (const char* key : {"theme", "text_scale", "page", "dark"}) {
    EXPECT_FALSE(store.getString(key));
    EXPECT_FALSE(store.getDouble(key));
    EXPECT_FALSE(store.getInt(key));
    EXPECT_FALSE(store.getBool(key));
  }
}

TEST(PreferencesStoreTest, AMissingFileOpensEmpty) {
  testing::TempDir dir;
  auto store = openStore(dir / "not-yet" / "preferences.json");
  expectEmpty(*store);
  // Opening only reads: it must not create the file or its parent folder.
  EXPECT_FALSE(fs::exists(dir / "not-yet"));
}

TEST(PreferencesStoreTest, EveryKindOfValueReadsBackAfterReopening) {
  testing::TempDir dir;
  auto path = dir / "orvane" / "preferences.json";
  {
    // This store ends with the block, so the values checked afterwards have to come from the file.
    // The "orvane" folder does not exist yet, so the first change has to create it.
    auto store = openStore(path);
    runTask(store->setString("theme", "scuro"));
    runTask(store->setDouble("text_scale", 1.25));
    runTask(store->setInt("page", 3));
    runTask(store->setBool("dark", true));
    runTask(store->setString("gone", "x"));
    runTask(store->remove("gone"));
    runTask(store->remove("never there"));
  }
  auto store = openStore(path);
  EXPECT_EQ(store->getString("theme"), "scuro");
  EXPECT_EQ(store->getDouble("text_scale"), 1.25);
  EXPECT_EQ(store->getInt("page"), 3);
  EXPECT_EQ(store->getDouble("page"), 3.0);
  EXPECT_EQ(store->getBool("dark"), true);
  EXPECT_FALSE(store->getString("gone"));
  // A value of another kind is not given out as this one.
  EXPECT_FALSE(store->getInt("text_scale"));
  EXPECT_FALSE(store->getString("dark"));
  EXPECT_FALSE(store->getBool("page"));
}

TEST(PreferencesStoreTest, QuickChangesAllCompleteAndTheLastValuesReachTheDisk) {
  testing::TempDir dir;
  auto path = dir / "preferences.json";
  auto store = openStore(path);
  std::vector<std::shared_ptr<testing::Outcome<void>>> changes;
  // Keys are temporaries that end before the changes are awaited.
  for (int i = 0; i < 50; ++i) {
    // Changes are started without waiting for earlier ones, so they can overlap. Five keys take
    // turns: key0 gets 0, 5, 10 and so on up to 45, key4 gets 4 up to 49.
    changes.push_back(testing::start(store->setInt("key" + std::to_string(i % 5), i)));
    changes.push_back(testing::start(store->setString(std::string("last"), std::to_string(i))));
    // The value is in memory at once, before it is on disk.
    EXPECT_EQ(store->getInt("key" + std::to_string(i % 5)), i);
  }
  // These two tasks are made first and started only in the loop below. Their key strings are gone
  // by then, so a task must not depend on the caller's string.
  std::vector<Task<void>> awaitedLater;
  awaitedLater.push_back(store->setBool(std::string("late"), true));
  awaitedLater.push_back(store->remove(std::string("key0")));
  for (auto& task : awaitedLater) changes.push_back(testing::start(std::move(task)));
  ASSERT_TRUE(testing::iterateUntil([&] { return testing::allDone(changes); }));
  for (const auto& change : changes) EXPECT_FALSE(change->error);

  auto written = nlohmann::json::parse(readFile(path));
  // The last change to each key wins: key1 was last set at i = 46, key4 at i = 49. key0 held 45
  // and is absent because its removal came later.
  EXPECT_EQ(written, nlohmann::json({{"key1", 46},
                                     {"key2", 47},
                                     {"key3", 48},
                                     {"key4", 49},
                                     {"last", "49"},
                                     {"late", true}}));
}

// A valid object of exactly `size` bytes.
std::string objectOfSize(std::size_t size) {
  // The frame is 13 bytes, and the filler goes in two bytes before its end, between the empty
  // quotes. A size of 20 gives 7 x's and 20 bytes in all. The size must be at least 13, as the
  // subtraction is unsigned.
  const std::string frame = R"({"theme": ""})";
  std::string text = frame;
  text.insert(text.size() - 2, size - frame.size(), 'x');
  return text;
}

TEST(PreferencesStoreTest, AnUnreadableFileOpensEmptyAndIsRewrittenOnTheNextChange) {
  // In order: JSON cut short, valid JSON that is not an object (an array, then a number), an empty
  // file, bytes that are not UTF-8, and two valid objects that are refused for their size alone.
  const std::string contents[] = {"{\"theme\": ",
                                  "[1, 2, 3]",
                                  "42",
                                  "",
                                  "\xff\xfe garbage",
                                  objectOfSize(PreferencesStore::kMaxFileBytes + 1),
                                  objectOfSize(8 * PreferencesStore::kMaxFileBytes)};
  for (const auto& content : contents) {
    SCOPED_TRACE(content.substr(0, 20) + " (" + std::to_string(content.size()) + " bytes)");
    testing::TempDir dir;
    auto path = dir / "preferences.json";
    writeFile(path, content);
    auto store = openStore(path);
    expectEmpty(*store);
    runTask(store->setBool("dark", false));
    EXPECT_EQ(nlohmann::json::parse(readFile(path)), nlohmann::json({{"dark", false}}));
  }
}

TEST(PreferencesStoreTest, AFileOfTheLargestSizeIsRead) {
  testing::TempDir dir;
  auto path = dir / "preferences.json";
  writeFile(path, objectOfSize(PreferencesStore::kMaxFileBytes));
  auto store = openStore(path);
  EXPECT_EQ(store->getString("theme")->size(),
            PreferencesStore::kMaxFileBytes - 13);  // less the frame
}

TEST(PreferencesStoreTest, EachKeySignalsItsOwnChanges) {
  testing::TempDir dir;
  auto store = openStore(dir / "preferences.json");
  std::map<std::string, int> changes;
  for (const char* key : {"orvane.reader_text_scale", "update_last_check"}) {
    store->signalChanged(key).connect([&changes, key] { ++changes[key]; });
  }
  runTask(store->setDouble("orvane.reader_text_scale", 1.2));
  runTask(store->setDouble("orvane.reader_text_scale", 1.2));  // the same value: no change
  runTask(store->setString("other", "x"));
  runTask(store->remove("update_last_check"));  // not there: no change
  runTask(store->setInt("update_last_check", 5));
  runTask(store->remove("update_last_check"));
  // The text scale counts once, for its first set. The update check counts twice, for the set to 5
  // and the removal after it.
  EXPECT_EQ(changes, (std::map<std::string, int>{{"orvane.reader_text_scale", 1},
                                                 {"update_last_check", 2}}));
}

TEST(PreferencesStoreTest, AFailedWriteFailsTheChangeAndKeepsTheValueInMemory) {
  struct Case {
    const char* name;
    fs::path (*prepare)(const fs::path& dir);
  };
  std::vector<Case> cases = {
      {"folder is a file",
       [](const fs::path& dir) {
         writeFile(dir / "orvane", "");
         return dir / "orvane" / "preferences.json";
       }},
  };
  // Permission bits do not stop root.
  if (geteuid() != 0) {
    cases.push_back({"read-only folder", [](const fs::path& dir) {
                       fs::create_directory(dir / "orvane");
                       // Without the write bit the folder can be entered and listed, but no file
                       // can be created in it.
                       fs::permissions(dir / "orvane",
                                       fs::perms::owner_read | fs::perms::owner_exec);
                       return dir / "orvane" / "preferences.json";
                     }});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    auto store = openStore(c.prepare(dir.path()));
    EXPECT_THROW(runTask(store->setDouble("text_scale", 1.5)), std::exception);
    EXPECT_EQ(store->getDouble("text_scale"), 1.5);
    EXPECT_FALSE(fs::exists(store->path()));
    fs::permissions(dir / "orvane", fs::perms::owner_all);
  }
}

TEST(PreferencesStoreTest, TheFileIsReplacedWholeAndKeptPrivate) {
  testing::TempDir dir;
  auto path = dir / "preferences.json";
  // An existing readable-by-all file becomes private on the first rewrite.
  writeFile(path, R"({"theme": "chiaro"})");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  auto store = openStore(path);
  EXPECT_EQ(store->getString("theme"), "chiaro");
  // Each theme differs from the one before it, starting from the "chiaro" in the file, so every
  // turn is a real change.
  for (const char* theme : {"scuro", "sistema", "chiaro"}) {
    SCOPED_TRACE(theme);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    runTask(store->setString("theme", theme));
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A new file took the old one's place: it was never rewritten in place.
    EXPECT_NE(after.st_ino, before.st_ino);
    // The mask drops the file type bits and leaves the permissions, which go from 0644 to 0600.
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    EXPECT_EQ(nlohmann::json::parse(readFile(path)), nlohmann::json({{"theme", theme}}));
    // Nothing else (no temporary file) is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace orvane
