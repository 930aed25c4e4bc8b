// An inverted index over the terms of the articles in the clustering window: for each
// term, the articles that hold it with its weight there, and how many do. Articles
// leave the index when they leave the window; their postings are dropped lazily, the
// next time the term is looked up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::service {

using TermId = std::uint32_t;
using ArticleSlot = std::uint32_t;  // never reused, so a stale posting names no one

struct Posting {
  ArticleSlot slot = 0;
  float weight = 0;  // the term's weight in that article
};

struct TermWeight {
  TermId term = 0;
  float weight = 0;
};

class TermIndex {
 public:
  // The id of the term, given it on first sight.
  TermId intern(std::string_view term);

  // Each term of an article once.
  void add(ArticleSlot slot, const std::vector<TermWeight>& terms);
  void remove(const std::vector<TermWeight>& terms);

  std::size_t documentFrequency(TermId term) const;
  std::size_t documents() const { return documents_; }
  // Smoothed inverse document frequency; a term no article holds weighs most.
  double inverseFrequency(TermId term) const;

  // The postings of a term, without those of the articles for which `alive` is false
  // (which are dropped for good).
  template <typename Alive>
  const std::vector<Posting>& postings(TermId term, Alive alive) {
    Entry& entry = entries_[term];
    if (entry.postings.size() > entry.frequency) {
      std::erase_if(entry.postings, [&](const Posting& posting) { return !alive(posting.slot); });
    }
    return entry.postings;
  }

 private:
  struct Entry {
    std::vector<Posting> postings;
    std::size_t frequency = 0;  // of the live articles only
  };

  std::unordered_map<std::string, TermId> ids_;
  std::vector<Entry> entries_;
  std::size_t documents_ = 0;
};

}  // namespace orvane::service
