// The local article store's hot operations on a real file in the temporary folder, each
// timed from the call on the main loop to its result back there:
//   replaceCachedFeed of a 20-article page into a table of `rows` rows, and the first one of a
//   run,
//   cachedFeed from `rows` rows, the first one of a run, and the first one from a file the
//   page cache does not hold (dropped from it before each round),
//   upsertArticles of one article with its full text, deep dive and translation,
//   localSavedArticles with 1,000 saved articles.
// `rows` is the table's row count (10,000, and 100,000 for the first operations of a run, unless
// "--rows=N[,N...]" gives others); `kept` is what the kept rows (saved, or opened in the reader)
// carry besides the fields of a feed card: 0 nothing, 1 a full text of 8 KiB, 2 that text and a
// deep dive. localSavedArticles takes `kept` only.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/spawn.h"
#include "core/async/task.h"
#include "core/db/app_database.h"
#include "core/models/iso_time.h"

namespace orvane {
namespace {

template <typename T>
struct Finished {
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
};

template <typename T>
Task<void> finish(Task<T> task, Finished<T>* finished) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(task);
    finished->value = true;
  } else {
    finished->value.emplace(co_await std::move(task));
  }
}

// Runs the main loop until `task` ends; a failure ends the program (through spawn's report).
template <typename T>
auto await(Task<T> task) {
  Finished<T> finished;
  spawn(finish(std::move(task), &finished));
  while (!finished.value) g_main_context_iteration(nullptr, TRUE);
  return std::move(*finished.value);
}

class ScratchFolder {
 public:
  ScratchFolder() {
    gchar* made = g_dir_make_tmp("orvane-bench-XXXXXX", nullptr);
    path_ = made;
    g_free(made);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const DateTime kNewest = *parseIsoDateTime("2024-05-01T12:00:00Z");

std::string html(std::size_t size) {
  std::string text;
  while (text.size() < size)
    text += "<p>Il testo completo dell'articolo, paragrafo dopo paragrafo.</p>";
  text.resize(size);
  return text;
}

Article feedArticle(std::int64_t id) {
  Article article;
  article.id = id;
  article.title = "Un titolo di giornale di lunghezza media, numero " + std::to_string(id);
  article.url = "https://example.it/articoli/" + std::to_string(id);
  article.excerpt = std::string(280, 'e');
  article.imageUrl = "https://example.it/immagini/" + std::to_string(id) + ".jpg";
  article.publishedAt = kNewest - std::chrono::minutes(id);
  article.author = "Redazione";
  article.source = ArticleSource{id % 40, "Fonte", "https://example.it/icon.png", "rss"};
  return article;
}

enum Extras : std::int64_t { kNothing = 0, kFullText = 1, kFullTextAndDeepDive = 2 };

Article keptArticle(std::int64_t id, std::int64_t extras) {
  Article article = feedArticle(id);
  if (extras >= kFullText) {
    article.hasContent = true;
    article.content = html(8192);
  }
  if (extras >= kFullTextAndDeepDive) {
    article.deepDive = DeepDive{
        std::string(400, 'w'), {"uno", "due", "tre"}, std::string(600, 'c'), "model", kNewest};
  }
  return article;
}

std::vector<Article> page(std::int64_t first) {
  std::vector<Article> articles;
  for (std::int64_t id = first; id < first + 20; ++id) articles.push_back(feedArticle(id));
  return articles;
}

// `count` rows: a feed page (ids 1-20) and the others kept by their saved flag (as the
// service reports them saved), written in batches of 10,000.
void fill(AppDatabase& database, std::int64_t count, std::int64_t extras) {
  constexpr std::int64_t kFirstKept = 1000;
  constexpr std::int64_t kBatch = 10'000;
  const std::int64_t end = kFirstKept + count - 20;
  for (std::int64_t first = kFirstKept; first < end; first += kBatch) {
    std::vector<Article> rows;
    for (std::int64_t id = first; id < std::min(end, first + kBatch); ++id) {
      rows.push_back(keptArticle(id, extras));
      rows.back().isSaved = true;
    }
    await(database.upsertArticles(std::move(rows)));
  }
  await(database.replaceCachedFeed(page(1)));
}

std::int64_t rowsOf(const benchmark::State& state) {
  return state.range(0);
}

std::int64_t keptOf(const benchmark::State& state) {
  return state.range(1);
}

// Pages that alternate, so that every replacement drops 20 rows and writes 20 new ones.
class AlternatingPages {
 public:
  std::vector<Article> next() {
    auto articles = page(first_);
    first_ = first_ == 1 ? 21 : 1;
    return articles;
  }

 private:
  std::int64_t first_ = 21;
};

// The store's file in `folder`, filled and closed again, for the first operations of a run.
std::filesystem::path filledFile(const ScratchFolder& folder, const benchmark::State& state) {
  const auto file = folder.path() / "orvane.sqlite";
  AppDatabase database(file);
  fill(database, rowsOf(state), keptOf(state));
  return file;
}

void BM_ReplaceCachedFeed(benchmark::State& state) {
  ScratchFolder folder;
  AppDatabase database(folder.path() / "orvane.sqlite");
  fill(database, rowsOf(state), keptOf(state));
  AlternatingPages pages;
  for (auto _ : state) await(database.replaceCachedFeed(pages.next()));
}

void BM_CachedFeed(benchmark::State& state) {
  ScratchFolder folder;
  AppDatabase database(folder.path() / "orvane.sqlite");
  fill(database, rowsOf(state), keptOf(state));
  for (auto _ : state) {
    auto articles = await(database.cachedFeed());
    if (articles.size() != AppDatabase::feedLimit) state.SkipWithError("not a full feed copy");
    benchmark::DoNotOptimize(articles);
  }
}

// Closes the store without timing it: the program closes it when it ends, and the close folds
// the write-ahead log back into the file.
void closeUntimed(benchmark::State& state, std::optional<AppDatabase>& database) {
  state.PauseTiming();
  database.reset();
  state.ResumeTiming();
}

// The first read of a run: opening the file and reading the feed copy.
void BM_FirstCachedFeed(benchmark::State& state) {
  ScratchFolder folder;
  const auto file = filledFile(folder, state);
  for (auto _ : state) {
    std::optional<AppDatabase> database(std::in_place, file);
    auto articles = await(database->cachedFeed());
    if (articles.size() != AppDatabase::feedLimit) state.SkipWithError("not a full feed copy");
    closeUntimed(state, database);
  }
}

// Drops the file and its log from the page cache, as after a restart of the machine: the
// cache keeps only written-back pages, so they are synced first.
void dropFromPageCache(const std::filesystem::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const int fd = ::open((file.string() + suffix).c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// The first read of a run from a file the page cache does not hold.
void BM_ColdCachedFeed(benchmark::State& state) {
  ScratchFolder folder;
  const auto file = filledFile(folder, state);
  for (auto _ : state) {
    state.PauseTiming();
    dropFromPageCache(file);
    std::optional<AppDatabase> database(std::in_place, file);
    state.ResumeTiming();
    auto articles = await(database->cachedFeed());
    if (articles.size() != AppDatabase::feedLimit) state.SkipWithError("not a full feed copy");
    closeUntimed(state, database);
  }
}

// The first feed page stored in a run, opening the file.
void BM_FirstReplaceCachedFeed(benchmark::State& state) {
  ScratchFolder folder;
  const auto file = filledFile(folder, state);
  AlternatingPages pages;
  for (auto _ : state) {
    std::optional<AppDatabase> database(std::in_place, file);
    await(database->replaceCachedFeed(pages.next()));
    closeUntimed(state, database);
  }
}

void BM_UpsertOneWithFullText(benchmark::State& state) {
  ScratchFolder folder;
  AppDatabase database(folder.path() / "orvane.sqlite");
  fill(database, rowsOf(state), keptOf(state));
  Article opened = keptArticle(1000 + rowsOf(state) / 2, kFullTextAndDeepDive);
  opened.content = html(20'000);
  opened.storedTranslation = TranslationPage{4, {{0, html(5000), html(5000)}, {1, html(5000), {}}}};
  for (auto _ : state) {
    std::vector<Article> one{opened};
    await(database.upsertArticles(std::move(one)));
  }
}

void BM_LocalSavedArticles(benchmark::State& state) {
  ScratchFolder folder;
  AppDatabase database(folder.path() / "orvane.sqlite");
  // Issued all at once: each save is its own transaction, run one after the other.
  std::vector<Task<void>> saves;
  for (std::int64_t id = 1; id <= 1000; ++id) {
    saves.push_back(database.saveArticle(keptArticle(id, state.range(0))));
  }
  for (auto& save : saves) await(std::move(save));
  await(database.upsertArticles(page(2000)));
  for (auto _ : state) {
    auto articles = await(database.localSavedArticles());
    if (articles.size() != 1000) state.SkipWithError("not 1,000 articles");
    benchmark::DoNotOptimize(articles);
  }
}

void withRows(benchmark::internal::Benchmark* benchmark, const std::vector<std::int64_t>& rows) {
  benchmark->ArgNames({"rows", "kept"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (auto count : rows) {
    for (auto extras : {kNothing, kFullText, kFullTextAndDeepDive})
      benchmark->Args({count, extras});
  }
}

// The row counts of "--rows=N[,N...]", none when the option is not given; the option is taken
// out of the arguments.
std::vector<std::int64_t> takeRowCounts(int& argc, char** argv) {
  static constexpr std::string_view kOption = "--rows=";
  std::vector<std::int64_t> counts;
  int kept = 1;
  for (int at = 1; at < argc; ++at) {
    std::string_view argument = argv[at];
    if (!argument.starts_with(kOption)) {
      argv[kept++] = argv[at];
      continue;
    }
    std::string list(argument.substr(kOption.size()));
    for (char* item = std::strtok(list.data(), ","); item != nullptr;
         item = std::strtok(nullptr, ",")) {
      // Fewer rows than a full feed copy would leave cachedFeed short of its articles.
      counts.push_back(std::max<std::int64_t>(std::atoll(item), AppDatabase::feedLimit));
    }
  }
  argc = kept;
  return counts;
}

// By default every benchmark runs on 10,000 rows, and the first read and the first feed page of
// a run, whose cost may grow with the table, on 100,000 rows as well; "--rows=" sets the row counts
// of all of them.
void registerBenchmarks(const std::vector<std::int64_t>& rows) {
  const std::vector<std::int64_t> usual = rows.empty() ? std::vector<std::int64_t>{10'000} : rows;
  const std::vector<std::int64_t> growth =
      rows.empty() ? std::vector<std::int64_t>{10'000, 100'000} : rows;
  withRows(benchmark::RegisterBenchmark("BM_ReplaceCachedFeed", BM_ReplaceCachedFeed), usual);
  withRows(benchmark::RegisterBenchmark("BM_CachedFeed", BM_CachedFeed), usual);
  withRows(benchmark::RegisterBenchmark("BM_FirstCachedFeed", BM_FirstCachedFeed), growth);
  withRows(benchmark::RegisterBenchmark("BM_ColdCachedFeed", BM_ColdCachedFeed), growth);
  withRows(benchmark::RegisterBenchmark("BM_FirstReplaceCachedFeed", BM_FirstReplaceCachedFeed),
           growth);
  withRows(benchmark::RegisterBenchmark("BM_UpsertOneWithFullText", BM_UpsertOneWithFullText),
           usual);
  benchmark::RegisterBenchmark("BM_LocalSavedArticles", BM_LocalSavedArticles)
      ->ArgName("kept")
      ->Arg(kNothing)
      ->Arg(kFullText)
      ->Arg(kFullTextAndDeepDive)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  orvane::registerBenchmarks(orvane::takeRowCounts(argc, argv));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
