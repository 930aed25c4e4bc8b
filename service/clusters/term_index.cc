/*
 * Counts, for each term, the live articles that hold it, and turns the counts into the weights
 * used in comparisons.
 */
#include "clusters/term_index.h"

#include <cmath>

namespace orvane::service {

TermId TermIndex::intern(std::string_view term) {
  auto [found, inserted] =
      ids_.try_emplace(std::string(term), static_cast<TermId>(entries_.size()));
  if (inserted) entries_.emplace_back();
  return found->second;
}

void TermIndex::add(ArticleSlot slot, const std::vector<TermWeight>& terms) {
  for (const TermWeight& term : terms) {
    Entry& entry = entries_[term.term];
    entry.postings.push_back({slot, term.weight});
    ++entry.frequency;
  }
  ++documents_;
}

void TermIndex::remove(const std::vector<TermWeight>& terms) {
  // The postings stay; a frequency below their number is what tells postings() to drop the dead
  // ones.
  for (const TermWeight& term : terms) --entries_[term.term].frequency;
  --documents_;
}

std::size_t TermIndex::documentFrequency(TermId term) const {
  return term < entries_.size() ? entries_[term].frequency : 0;
}

double TermIndex::inverseFrequency(TermId term) const {
  double n = static_cast<double>(documents_);
  double df = static_cast<double>(documentFrequency(term));
  // With 99 articles, a term held by 9 gives ln 11, about 2.4, and one held by none ln 101, about
  // 4.6.
  return std::log(1.0 + (n + 1.0) / (df + 1.0));
}

}  // namespace orvane::service
