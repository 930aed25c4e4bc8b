// Hand-grouped headlines for the story clusters: the fixture file's articles, written
// into a service database as articles read from feeds, and the pairs of articles that a
// clustering puts together.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/database.h"

namespace orvane::testing {

// Reads hand-grouped articles from a tab-separated file, stores them in a service database and
// reads back the cluster each one got, so that two groupings can be compared as sets of article
// pairs. Rows from storyHeadlines go through FixtureWriter, which adds a source row when it first
// meets a source code and returns the id of the new article. That id is what clusterOf and pairsOf
// work on. Pairs carry no group name, so groupings that label their groups differently still
// compare. Times are in milliseconds.
inline constexpr std::int64_t kHour = 3600LL * 1000;
// 2026-06-01T00:00:00Z, the fixture's hour 0.
inline constexpr std::int64_t kFixtureStart = 1780272000000LL;

struct FixtureArticle {
  std::string story;
  std::string source;
  // Whole hours after kFixtureStart: 5 is stored as 05:00 UTC of the first day.
  std::int64_t hour = 0;
  std::string title;
  std::string lead;
};

// A file that cannot be opened gives an empty vector, since the first getline already fails.
inline std::vector<FixtureArticle> storyHeadlines() {
  std::ifstream file(std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/service/fixtures" /
                     "story_headlines.tsv");
  std::vector<FixtureArticle> articles;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.starts_with('#')) continue;
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      std::size_t tab = line.find('\t', start);
      // After the last tab, the length counted from npos still exceeds what is left, so substr
      // takes the rest: "a<tab>b" gives "a", then "b" from position 2.
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    // A trailing tab adds an empty sixth field, so such a row is skipped as well.
    if (fields.size() != 5) continue;
    articles.push_back({fields[0], fields[1], std::stoll(fields[2]), fields[3], fields[4]});
  }
  return articles;
}

// Writes articles into the tables as a feed read would, one source per source code.
class FixtureWriter {
 public:
  explicit FixtureWriter(service::Database& db) : db_(db) {}

  std::int64_t write(const FixtureArticle& article, std::int64_t publishedAt) {
    std::int64_t source = sourceId(article.source);
    // Keeps feed_key and url distinct within this writer, even when the same article is written
    // twice.
    std::string key = std::to_string(++written_);
    db_.prepare(
           "INSERT INTO articles (source_id, feed_key, title, url, excerpt, published_at) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, source)
        .bind(2, key)
        .bind(3, article.title)
        .bind(4, "https://" + article.source + ".example/" + key)
        .bind(5, article.lead)
        .bind(6, publishedAt)
        .run();
    return db_.lastInsertId();
  }
  std::int64_t write(const FixtureArticle& article) {
    return write(article, kFixtureStart + article.hour * kHour);
  }

 private:
  std::int64_t sourceId(const std::string& code) {
    auto found = sources_.find(code);
    if (found != sources_.end()) return found->second;
    db_.prepare("INSERT INTO sources (type, url, title, created_at) VALUES ('rss', ?1, ?2, 0)")
        .bind(1, "https://" + code + ".example/feed")
        .bind(2, code)
        .run();
    return sources_[code] = db_.lastInsertId();
  }

  // Held by reference: the database must outlive the writer.
  service::Database& db_;
  std::map<std::string, std::int64_t> sources_;
  int written_ = 0;
};

// Gives 0 both for an article without a cluster and for an id that is not in the table.
inline std::int64_t clusterOf(service::Database& db, std::int64_t articleId) {
  auto query = db.prepare("SELECT cluster_id FROM articles WHERE id = ?1");
  query.bind(1, articleId);
  return query.step() ? query.optionalInteger(0).value_or(0) : 0;
}

// The pairs of articles (smaller id first) that share a group.
inline std::set<std::pair<std::int64_t, std::int64_t>> pairsOf(
    const std::map<std::int64_t, std::string>& groupOfArticle) {
  std::map<std::string, std::vector<std::int64_t>> groups;
  // The map runs by ascending id, so members come out sorted and each pair below has its smaller
  // id first. Articles 1, 3 and 4 in one group give (1,3), (1,4) and (3,4); a group of one gives
  // none.
  for (const auto& [article, group] : groupOfArticle) groups[group].push_back(article);
  std::set<std::pair<std::int64_t, std::int64_t>> pairs;
  for (const auto& [group, members] : groups) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (std::size_t j = i + 1; j < members.size(); ++j) pairs.emplace(members[i], members[j]);
    }
  }
  return pairs;
}

}  // namespace orvane::testing
