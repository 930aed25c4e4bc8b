// What the analysis reads and writes in the service's database: the feed articles that
// wait for it, one article's text, how rare its topic candidates are, and its results
// (summary and topics), which the endpoints then only read. Articles of the demo data
// set are never touched: their summaries and topics are written by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/topic_finder.h"

namespace orvane::service {

class Database;

struct ArticleToAnalyse {
  std::int64_t id = 0;
  std::string title;
  // Plain text with a line break after each block: the extracted text, or the excerpt
  // when the service has no text.
  std::string text;
  // Of the stored title, text and excerpt the analysis was made from.
  std::size_t sourceKey = 0;
};

struct ArticleAnalysis {
  std::optional<std::string> summary;
  std::vector<FoundTopic> topics;
  // Every candidate key of the article, for the rarity of later articles' candidates.
  std::vector<std::string> candidateKeys;
};

class AnalysisStore {
 public:
  explicit AnalysisStore(Database& db) : db_(db) {}

  // Feed articles without an analysis, newest first.
  std::vector<std::int64_t> pending(std::size_t limit);
  // None when the article is gone, comes from the demo data set or has its analysis.
  std::optional<ArticleToAnalyse> load(std::int64_t id);
  PhraseRarity rarityOf(const std::vector<TopicCandidate>& candidates);
  // In one transaction. A topic already known by its key keeps its slug and label. With a
  // `sourceKey` (the loaded article's), nothing is written when the article's title, text or
  // excerpt changed since it was loaded: the article waits for its next analysis.
  void save(std::int64_t id, const ArticleAnalysis& analysis, std::int64_t now,
            std::optional<std::size_t> sourceKey = std::nullopt);

 private:
  std::string slugFor(const FoundTopic& topic);

  Database& db_;
};

}  // namespace orvane::service
