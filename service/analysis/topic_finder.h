// The topics of an article, from its title and text, without a model: names (runs of
// capitalised words that do not merely open a sentence, acronyms) and phrases the text
// repeats, weighed against how many other articles share them (TF-IDF-like), so that a
// source's boilerplate never becomes a topic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::service {

inline constexpr std::size_t kMaxTopicsPerArticle = 5;

// A topic the text may have. `key` is its words' stems ("banc central europe"), the
// same for "Banca centrale europea" and "banche centrali europee".
struct TopicCandidate {
  std::string key;
  std::string label;
  std::size_t count = 0;  // places in the text
  double weight = 0;      // by what the article alone says
};

struct FoundTopic {
  std::string key;
  std::string slug;
  std::string label;
};

// How many articles analysed so far had each key among their candidates.
struct PhraseRarity {
  std::int64_t articles = 0;
  std::map<std::string, std::int64_t> articlesWith;
};

// `text` is plain text with a line break after each paragraph or heading. A candidate
// inside a longer one that the text says at least half as often is taken into it
// ("Banca" into "Banca centrale europea"), with the stronger weight of the two.
std::vector<TopicCandidate> topicCandidates(std::string_view title, std::string_view text);

// At most kMaxTopicsPerArticle, the strongest first; none inside another ("centrale
// europea" is not kept beside "Banca centrale europea").
std::vector<FoundTopic> chooseTopics(const std::vector<TopicCandidate>& candidates,
                                     const PhraseRarity& rarity);

}  // namespace orvane::service
