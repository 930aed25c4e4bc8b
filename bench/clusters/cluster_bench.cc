// The story clusters' two costs on a real database file in the temporary folder:
//   BM_PlaceOneArticle: a new article placed (read, compared, written and committed) while
//   the window holds `articles` articles,
//   BM_PlaceAllFromScratch: every one of `articles` articles placed again from nothing.
// The articles are spread over the 36 hours of the window, from 20 sources; each story is
// told by one to five of them. Their words come from the tests' hand-grouped headlines,
// each story with names and figures of its own, so that the common words are as common
// as in a real window. `articles` is 10,000 unless "--articles=N" gives another count.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "clusters/story_clusterer.h"
#include "clusters/story_clusters.h"
#include "store/database.h"
#include "story_fixture.h"

namespace orvane {
namespace {

using service::Database;

// A made-up place name, different for each number.
std::string nameOf(std::size_t n) {
  static const char* const syllables[] = {"Ba", "Ce", "Di", "Fo", "Gu", "La", "Me", "No",
                                          "Pi", "Ro", "Sa", "Te", "Vi", "Zo", "Lu", "Ma"};
  std::string name;
  do {
    name += syllables[n % 16];
    n /= 16;
  } while (n > 0);
  return name + "rio";
}

class BenchDatabase {
 public:
  explicit BenchDatabase(std::int64_t articles) {
    g_autofree char* folder = g_dir_make_tmp("cluster-bench-XXXXXX", nullptr);
    folder_ = folder;
    db_ = std::make_unique<Database>(folder_ / "service.sqlite");
    for (int source = 1; source <= kSources; ++source) {
      db_->prepare("INSERT INTO sources (type, url, title, created_at) VALUES ('rss', ?1, ?1, 0)")
          .bind(1, "https://fonte" + std::to_string(source) + ".example/feed")
          .run();
    }
    sqlite::Transaction transaction(*db_);
    for (std::int64_t i = 0; i < articles; ++i) write();
    transaction.commit();
  }
  ~BenchDatabase() {
    db_.reset();
    std::filesystem::remove_all(folder_);
  }

  Database& db() { return *db_; }

  // The next article of the current story, or the first of a new one; its time moves on
  // so that the window holds the number of articles written.
  std::int64_t write() {
    if (toldBy_ == 0) {
      ++story_;
      toldBy_ = 1 + static_cast<int>(random_() % 5);
    }
    --toldBy_;
    const testing::FixtureArticle& base = headlines_[(story_ * 7 + toldBy_) % headlines_.size()];
    std::string place = nameOf(story_);
    std::string figure = std::to_string(100 + story_ % 9000);
    std::string key = std::to_string(++written_);
    db_->prepare(
           "INSERT INTO articles (source_id, feed_key, title, url, excerpt, published_at) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, static_cast<std::int64_t>(1 + random_() % kSources))
        .bind(2, key)
        .bind(3, place + ", " + base.title)
        .bind(4, "https://fonte.example/" + key)
        .bind(5, base.lead + " A " + place + " " + figure + " milioni.")
        .bind(6, kStart + written_ * kStep)
        .run();
    return db_->lastInsertId();
  }

 private:
  static constexpr int kSources = 20;
  static constexpr std::int64_t kStart = 1780272000000LL;
  // Ten thousand articles fill the window.
  static constexpr std::int64_t kStep = service::kStoryWindowMilliseconds / 10'000;

  std::filesystem::path folder_;
  std::unique_ptr<Database> db_;
  std::vector<testing::FixtureArticle> headlines_ = testing::storyHeadlines();
  std::mt19937 random_{7};
  std::size_t story_ = 0;
  int toldBy_ = 0;
  std::int64_t written_ = 0;
};

void BM_PlaceOneArticle(benchmark::State& state) {
  BenchDatabase bench(state.range(0));
  service::StoryClusters clusters(bench.db());
  clusters.reclusterAll();
  for (auto _ : state) {
    state.PauseTiming();
    std::int64_t id = bench.write();
    state.ResumeTiming();
    clusters.addArticles({id});
  }
}

void BM_PlaceAllFromScratch(benchmark::State& state) {
  BenchDatabase bench(state.range(0));
  service::StoryClusters clusters(bench.db());
  for (auto _ : state) clusters.reclusterAll();
}

std::int64_t takeArticleCount(int& argc, char** argv) {
  std::int64_t count = 10'000;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--articles=", 11) == 0) {
      count = std::atoll(argv[i] + 11);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return count;
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  std::int64_t articles = orvane::takeArticleCount(argc, argv);
  benchmark::RegisterBenchmark("BM_PlaceOneArticle", orvane::BM_PlaceOneArticle)
      ->Arg(articles)
      ->ArgName("articles")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PlaceAllFromScratch", orvane::BM_PlaceAllFromScratch)
      ->Arg(articles)
      ->ArgName("articles")
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
