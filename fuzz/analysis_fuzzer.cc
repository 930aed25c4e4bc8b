// The analysis of feed articles over any text a feed may send: a title and a text
// (separated by a NUL byte). Sentences are pieces of the text, a summary is made of
// them within its length, topics have a slug and are at most five.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/sentence_splitter.h"
#include "analysis/summariser.h"
#include "analysis/topic_finder.h"
#include "analysis/topic_names.h"
#include "support/fuzz_input.h"
#include "text/unicode_text.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane::service;
  orvane::fuzz::FuzzInput input(data, size);
  std::string title(input.takePart());
  std::string text(input.rest());
  for (std::string_view sentence : splitSentences(text)) {
    require(!sentence.empty());
    require(sentence.data() >= text.data() &&
            sentence.data() + sentence.size() <= text.data() + text.size());
  }
  if (auto summary = summarise(text)) {
    require(!summary->empty());
    require(orvane::utf16Length(*summary) <= kMaxSummaryLength);
  }
  std::vector<FoundTopic> topics = chooseTopics(topicCandidates(title, text), PhraseRarity{});
  require(topics.size() <= kMaxTopicsPerArticle);
  for (const FoundTopic& topic : topics) {
    require(!topic.slug.empty() && topic.slug.size() <= kMaxTopicSlugLength);
    require(orvane::utf16Length(topic.label) <= kMaxTopicLabelLength);
    require(orvane::isValidUtf8(topic.slug));
  }
  return 0;
}
