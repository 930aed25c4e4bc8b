// Decoding a feed page of 20 articles as the service sends it: parsing the body's text,
// and reading the parsed JSON into records. The page is a real answer of the local news
// service, captured in bench/models/feed_page.json (see capture_feed_page.sh).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/models/feed_page.h"

namespace {

const std::string& pageText() {
  static const std::string text = [] {
    std::ifstream input(ORVANE_FEED_PAGE_JSON);
    if (!input) throw std::runtime_error("missing " ORVANE_FEED_PAGE_JSON);
    std::stringstream contents;
    contents << input.rdbuf();
    return contents.str();
  }();
  return text;
}

void parseAndRead(benchmark::State& state) {
  for (auto _ : state) {
    auto page = orvane::FeedPage::fromJson(nlohmann::json::parse(pageText()));
    benchmark::DoNotOptimize(page);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pageText().size()));
}
BENCHMARK(parseAndRead)->Unit(benchmark::kMicrosecond);

void parseOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto json = nlohmann::json::parse(pageText());
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(parseOnly)->Unit(benchmark::kMicrosecond);

void readOnly(benchmark::State& state) {
  const auto json = nlohmann::json::parse(pageText());
  for (auto _ : state) {
    auto page = orvane::FeedPage::fromJson(json);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(readOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
