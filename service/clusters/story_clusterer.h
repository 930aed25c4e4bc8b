// Places articles into story clusters, one at a time: an article joins the cluster of
// the articles most like it, published within the window of time around it, when the
// likeness passes a threshold; otherwise it starts a cluster of its own. Likeness is
// the cosine of TF-IDF vectors over the articles in the window, and the candidates
// come from an inverted index (only the terms that few articles share are walked), so
// each article costs a bounded amount however many the window holds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "clusters/term_index.h"

namespace orvane::service {

inline constexpr std::int64_t kStoryWindowMilliseconds = 36LL * 3600 * 1000;

struct StoryText {
  std::int64_t id = 0;
  std::int64_t sourceId = 0;
  std::int64_t publishedAt = 0;  // milliseconds since the epoch
  std::string title;
  std::string lead;  // the excerpt, or the first part of the text
};

struct PreparedStory {
  StoryText text;
  std::vector<TermWeight> terms;  // sorted by term
};

class StoryClusterer {
 public:
  PreparedStory prepare(StoryText text);

  // The cluster that tells the article's story, when one is like it enough.
  std::optional<std::int64_t> bestCluster(const PreparedStory& story);

  // Adds the article to the window as a member of `clusterId` (new or not) and returns
  // the cluster's lead: the member most like the others. Articles older than the window
  // before the newest one leave it.
  std::int64_t add(PreparedStory story, std::int64_t clusterId);

  std::size_t windowSize() const { return members_.size(); }

 private:
  struct Member {
    std::int64_t id = 0;
    std::int64_t publishedAt = 0;
    std::int64_t clusterId = 0;
    std::vector<TermWeight> terms;
    double centrality = 0;  // the sum of its likeness to the cluster's other members
  };

  // The cosine of two articles' vectors, the first one's norm given.
  double cosine(const std::vector<TermWeight>& a, double normOfA,
                const std::vector<TermWeight>& b) const;
  double norm(const std::vector<TermWeight>& terms) const;
  void leaveWindow(ArticleSlot slot);
  std::int64_t leadOf(std::int64_t clusterId) const;

  TermIndex index_;
  std::unordered_map<ArticleSlot, Member> members_;
  std::multimap<std::int64_t, ArticleSlot> byTime_;
  std::unordered_map<std::int64_t, std::vector<ArticleSlot>> clusters_;
  ArticleSlot nextSlot_ = 0;
  std::optional<std::int64_t> newest_;
};

}  // namespace orvane::service
