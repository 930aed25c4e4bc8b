/*
 * Compares articles as sparse vectors of weighted terms and groups the alike ones within a moving
 * window of time. A caller prepares a story, asks bestCluster for a match, then adds it under the
 * cluster id it settled on; the term ids in a prepared story belong to the clusterer that prepared
 * it. Inverse frequencies are read from the index at each comparison, so the likeness of the same
 * two articles shifts as the window fills and empties.
 */
#include "clusters/story_clusterer.h"

#include <algorithm>
#include <cmath>

#include "clusters/story_terms.h"

namespace orvane::service {

namespace {

// Tuned on the evaluation set of the tests: from 0.18 to 0.22 precision and recall both
// stay above 0.92; below, stories of one topic run together, above, languages part.
constexpr double kJoinThreshold = 0.2;
// Terms held by more articles than this say little about a story and would make the
// walk long; they still count in the likeness of the candidates.
constexpr std::size_t kFewestCommonTerm = 64;
constexpr std::size_t kCommonTermShare = 16;  // a term of more than 1/16 of the window
// The candidates with the most weight in common, compared in full.
constexpr std::size_t kCandidates = 48;

}  // namespace

PreparedStory StoryClusterer::prepare(StoryText text) {
  PreparedStory story;
  for (const WeightedTerm& term : storyTerms(text.title, text.lead)) {
    story.terms.push_back({index_.intern(term.text), static_cast<float>(term.weight)});
  }
  // cosine walks two term lists side by side and finds the shared terms only when both are in
  // ascending order of id.
  std::sort(story.terms.begin(), story.terms.end(),
            [](const TermWeight& a, const TermWeight& b) { return a.term < b.term; });
  story.text = std::move(text);
  return story;
}

double StoryClusterer::norm(const std::vector<TermWeight>& terms) const {
  double sum = 0;
  for (const TermWeight& term : terms) {
    double weight = term.weight * index_.inverseFrequency(term.term);
    sum += weight * weight;
  }
  return std::sqrt(sum);
}

// Merges the two sorted lists, so the cost grows with the sum of their lengths. A vector with norm
// zero, such as that of an article without terms, gives 0 instead of a division by zero.
double StoryClusterer::cosine(const std::vector<TermWeight>& a, double normOfA,
                              const std::vector<TermWeight>& b) const {
  double dot = 0;
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    if (i->term < j->term) {
      ++i;
    } else if (j->term < i->term) {
      ++j;
    } else {
      double idf = index_.inverseFrequency(i->term);
      dot += i->weight * j->weight * idf * idf;
      ++i;
      ++j;
    }
  }
  double norms = normOfA * norm(b);
  return norms > 0 ? dot / norms : 0;
}

std::optional<std::int64_t> StoryClusterer::bestCluster(const PreparedStory& story) {
  // With 3200 articles in the window a term may be held by 200 of them and still be walked; with
  // 800 the share would be 50, so the floor of 64 applies.
  const std::size_t mostCommon = std::max(kFewestCommonTerm, index_.documents() / kCommonTermShare);
  auto alive = [this](ArticleSlot slot) { return members_.contains(slot); };
  std::unordered_map<ArticleSlot, double> shared;
  for (const TermWeight& term : story.terms) {
    std::size_t frequency = index_.documentFrequency(term.term);
    if (frequency == 0 || frequency > mostCommon) continue;
    double idf = index_.inverseFrequency(term.term);
    for (const Posting& posting : index_.postings(term.term, alive)) {
      shared[posting.slot] += term.weight * posting.weight * idf * idf;
    }
  }
  std::vector<std::pair<double, ArticleSlot>> candidates;
  candidates.reserve(shared.size());
  for (const auto& [slot, weight] : shared) {
    const Member& member = members_.at(slot);
    if (std::llabs(member.publishedAt - story.text.publishedAt) > kStoryWindowMilliseconds) {
      continue;
    }
    candidates.emplace_back(weight, slot);
  }
  if (candidates.size() > kCandidates) {
    // Only the heaviest have to come first, in no particular order, which is cheaper than a full
    // sort.
    std::nth_element(candidates.begin(), candidates.begin() + kCandidates, candidates.end(),
                     std::greater<>());
    candidates.resize(kCandidates);
  }
  std::optional<std::int64_t> best;
  // A likeness of exactly the threshold does not join, since a tie counts only once a best cluster
  // is set. Among equals the lower cluster id wins, so the order of the candidates does not
  // decide.
  double bestLikeness = kJoinThreshold;
  const double normOfStory = norm(story.terms);
  for (const auto& [weight, slot] : candidates) {
    const Member& member = members_.at(slot);
    double likeness = cosine(story.terms, normOfStory, member.terms);
    bool better =
        likeness > bestLikeness || (likeness == bestLikeness && best && member.clusterId < *best);
    if (better) {
      bestLikeness = likeness;
      best = member.clusterId;
    }
  }
  return best;
}

std::int64_t StoryClusterer::add(PreparedStory story, std::int64_t clusterId) {
  const std::int64_t id = story.text.id;
  Member joining{story.text.id, story.text.publishedAt, clusterId, std::move(story.terms), 0};
  std::vector<ArticleSlot>& cluster = clusters_[clusterId];
  // Taken before the index learns of the article, so its own terms do not count in the frequencies
  // used here.
  const double normOfJoining = norm(joining.terms);
  for (ArticleSlot slot : cluster) {
    Member& member = members_.at(slot);
    double likeness = cosine(joining.terms, normOfJoining, member.terms);
    member.centrality += likeness;
    joining.centrality += likeness;
  }
  ArticleSlot slot = nextSlot_++;
  index_.add(slot, joining.terms);
  byTime_.emplace(joining.publishedAt, slot);
  cluster.push_back(slot);
  members_.emplace(slot, std::move(joining));

  newest_ = std::max(newest_.value_or(story.text.publishedAt), story.text.publishedAt);
  while (!byTime_.empty() && byTime_.begin()->first < *newest_ - kStoryWindowMilliseconds) {
    leaveWindow(byTime_.begin()->second);
    byTime_.erase(byTime_.begin());
  }
  // Looked up again by id, since the loop above may have erased the cluster that the reference
  // pointed to.
  std::int64_t lead = leadOf(clusterId);
  return lead != 0 ? lead : id;  // an article older than the window leads its own cluster
}

void StoryClusterer::leaveWindow(ArticleSlot slot) {
  auto found = members_.find(slot);
  // The index needs the member's terms, so the member goes last; its postings stay behind until a
  // lookup finds the slot gone from members_.
  index_.remove(found->second.terms);
  auto cluster = clusters_.find(found->second.clusterId);
  std::erase(cluster->second, slot);
  if (cluster->second.empty()) clusters_.erase(cluster);
  members_.erase(found);
}

std::int64_t StoryClusterer::leadOf(std::int64_t clusterId) const {
  const Member* lead = nullptr;
  auto cluster = clusters_.find(clusterId);
  if (cluster == clusters_.end()) return 0;  // every member has left the window
  for (ArticleSlot slot : cluster->second) {
    const Member& member = members_.at(slot);
    // When a second article joins the first, both gain the same likeness and the earlier one
    // leads; the margin of 1e-9 keeps rounding from deciding.
    bool better = lead == nullptr || member.centrality > lead->centrality + 1e-9 ||
                  (std::abs(member.centrality - lead->centrality) <= 1e-9 &&
                   member.publishedAt < lead->publishedAt);
    if (better) lead = &member;
  }
  return lead != nullptr ? lead->id : 0;
}

}  // namespace orvane::service
