/*
 * Finds the subjects of an article in two steps. topicCandidates splits text and title into words,
 * gathers names and short phrases in a Collector under stemmed keys, and weighs those seen often
 * enough. chooseTopics then multiplies each weight by the rarity of its key among other articles
 * and keeps the strongest that do not overlap. The stemmed key ties the steps together: the
 * article counts in PhraseRarity are looked up by it, while the label comes from the spelling
 * found in the text.
 */
#include "analysis/topic_finder.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>
#include <utility>

#include "analysis/sentence_splitter.h"
#include "analysis/terms.h"
#include "analysis/topic_names.h"
#include "text/utf8_characters.h"

namespace orvane::service {

namespace {

// Connectors are not counted: "Banca d'Italia" has two parts.
constexpr std::size_t kMaxNameWords = 4;
// Content words only; a connector between them comes on top.
constexpr std::size_t kMaxPhraseWords = 3;
// Among this many articles or more, a key that half of them share is boilerplate.
constexpr std::int64_t kBoilerplateSample = 20;
// A topic says at least this share of what the strongest one says.
constexpr double kMinShareOfStrongest = 0.3;

// Small words that join the parts of a name or a phrase ("Banca d'Italia", "Bank of
// England", "qualità dell'aria").
bool isConnector(std::string_view term) {
  // Compared with Word::term, so written in termForm. "de", "von" and "van" are not in the stop
  // word list and are known as small words only here.
  static const std::unordered_set<std::string_view> connectors = {
      "di",   "del", "della", "dello", "dei", "degli", "delle",
      "dell", "d",   "de",    "of",    "von", "van"};
  return connectors.contains(term);
}

// Decides whether two neighbouring words may belong together; `other` covers commas, hyphens, line
// breaks and the like, which keep them apart.
enum class Gap { space, apostrophe, other };

// `text` is a view into the article or title and `term` its own folded copy; wordsOf fills in the
// rest.
struct Word {
  std::string_view text;
  std::string term;
  bool capital = false;
  bool acronym = false;
  bool stop = false;
  bool number = false;
  Gap before = Gap::other;  // what separates it from the word before
};

Gap gapBetween(std::string_view gap) {
  bool apostrophe = false;
  bool other = false;
  forEachUtf8Character(gap, [&](Utf8Character character, std::size_t) {
    if (character.value == '\'' || character.value == U'’') {
      apostrophe = true;
    } else if (character.value != ' ' && character.value != 0xA0) {
      other = true;
    }
  });
  // Any other character outweighs an apostrophe, and an apostrophe outweighs spaces: "d'Italia"
  // gives apostrophe, "Rossi, Bianchi" gives other.
  if (other) return Gap::other;
  return apostrophe ? Gap::apostrophe : Gap::space;
}

std::vector<Word> wordsOf(std::string_view sentence) {
  std::vector<Word> words;
  const char* previousEnd = nullptr;
  for (std::string_view text : splitWords(sentence)) {
    Word word{text, termForm(text)};
    Utf8Character first = utf8CharacterAt(text, 0);
    word.capital = g_unichar_isupper(first.value);
    word.number = g_unichar_isdigit(first.value);
    bool anyLower = false;
    std::size_t letters = 0;
    forEachUtf8Character(text, [&](Utf8Character character, std::size_t) {
      anyLower = anyLower || g_unichar_islower(character.value);
      letters += g_unichar_isalpha(character.value) ? 1 : 0;
    });
    // "UE" and "B2B" are acronyms; "G7", with a single letter, is not.
    word.acronym = word.capital && !anyLower && letters >= 2;
    word.stop = isStopWord(word.term);
    // The first word keeps Gap::other, as nothing in the sentence precedes it. The pointer
    // difference is valid because all views from splitWords lie in the same sentence.
    if (previousEnd != nullptr) {
      word.before = gapBetween(std::string_view(previousEnd, text.data() - previousEnd));
    }
    previousEnd = text.data() + text.size();
    words.push_back(std::move(word));
  }
  return words;
}

bool isContent(const Word& word) {
  return !word.stop && !word.number && g_utf8_strlen(word.term.c_str(), -1) >= 3;
}

// A heading or a title in title case: most of its words are capitals.
bool mostlyCapitals(const std::vector<Word>& words) {
  std::size_t capitals = 0;
  for (const Word& word : words) capitals += word.capital ? 1 : 0;
  // Four fifths must be capitals: four of five words are enough, but of three words all are
  // needed, since 2 * 5 is less than 3 * 4. One or two words never count as title case, so a line
  // with just "Mario Draghi" can still give a name.
  return words.size() >= 3 && capitals * 5 >= words.size() * 4;
}

// Everything known about one key. Sightings in the text and in the title are counted apart because
// a topic must occur in the text, while the title only strengthens it. `words` leaves out
// connectors, and `surfaces` holds spellings from the text alone.
struct Tally {
  std::size_t count = 0;
  std::size_t titleCount = 0;
  std::size_t words = 0;
  bool name = false;
  std::map<std::string, std::size_t> surfaces;
};

// Names and phrases with the same stems share one Tally. `counted_` remembers key and start
// address, so the text and title behind the words must stay in place while collecting goes on.
class Collector {
 public:
  void addName(const std::vector<Word>& words, std::size_t from, std::size_t to) {
    Tally& tally = add(words, from, to, false);
    // Set even when this place was already counted, and never cleared: one sighting as a name
    // marks the key for good.
    tally.name = true;
  }
  void addPhrase(const std::vector<Word>& words, std::size_t from, std::size_t to, bool title) {
    add(words, from, to, title);
  }
  std::map<std::string, Tally>& tallies() { return tallies_; }

 private:
  // `from` and `to` are both included. "Banca d'Italia" gets the key "banc itali" with two words,
  // so a different connector or ending leads to the same tally.
  Tally& add(const std::vector<Word>& words, std::size_t from, std::size_t to, bool title) {
    std::string key;
    std::size_t count = 0;
    for (std::size_t i = from; i <= to; ++i) {
      if (isConnector(words[i].term)) continue;
      if (!key.empty()) key += ' ';
      key += stem(words[i].term);
      ++count;
    }
    Tally& tally = tallies_[key];
    tally.words = count;
    // A name is a phrase too: each place in the text counts once.
    if (!counted_.emplace(key, words[from].text.data()).second) return tally;
    if (title) {
      ++tally.titleCount;
    } else {
      ++tally.count;
      const char* start = words[from].text.data();
      const char* end = words[to].text.data() + words[to].text.size();
      // The spelling is copied straight from the text, connectors and apostrophes included, which
      // requires both words to come from the same sentence.
      ++tally.surfaces[std::string(start, end - start)];
    }
    return tally;
  }

  std::map<std::string, Tally> tallies_;
  std::set<std::pair<std::string, const char*>> counted_;
};

// Whether the words from..to, joined by their gaps, make one name or phrase: the words
// next to each other, a connector only between two others.
bool joins(const std::vector<Word>& words, std::size_t at) {
  const Word& word = words[at];
  if (isConnector(word.term)) return word.before == Gap::space;
  // After a connector an apostrophe is fine too, as in "d'Italia"; between two ordinary words only
  // a space joins.
  if (at > 0 && isConnector(words[at - 1].term)) return word.before != Gap::other;
  return word.before == Gap::space;
}

void collectNames(const std::vector<Word>& words,
                  const std::unordered_set<std::string>& capitalisedInside, Collector& collector) {
  // In a title-case line a capital does not tell a name from a common word.
  if (mostlyCapitals(words)) return;
  auto nameWord = [](const Word& word) { return word.capital && !word.stop && !word.number; };
  for (std::size_t i = 0; i < words.size();) {
    if (!nameWord(words[i])) {
      ++i;
      continue;
    }
    // The run grows greedily from here, and the search resumes after its end, so names do not
    // overlap.
    std::size_t end = i;
    std::size_t parts = 1;
    while (end + 1 < words.size() && parts < kMaxNameWords) {
      std::size_t next = end + 1;
      // A connector is taken only together with the capitalised word behind it, and the two add
      // one part: "Bank of England" is two parts, and a trailing "of" is never included.
      if (isConnector(words[next].term) && next + 1 < words.size() && joins(words, next) &&
          joins(words, next + 1) && nameWord(words[next + 1])) {
        next += 1;
      } else if (!nameWord(words[next]) || !joins(words, next)) {
        break;
      }
      end = next;
      ++parts;
    }
    std::size_t start = i;
    // A capital that only opens the sentence says nothing, unless the word has one
    // elsewhere too ("Secondo Mario Draghi" is "Mario Draghi").
    if (start == 0 && !words[0].acronym && !capitalisedInside.contains(words[0].term)) {
      // In "Intanto Mario Draghi" the name starts at "Mario" if "Intanto" has no capital inside a
      // sentence. The loop also passes a connector left in front: "Presidente della Repubblica"
      // shrinks to "Repubblica". An opening word on its own leaves `start` beyond `end` and gives
      // no name.
      ++start;
      while (start <= end && !nameWord(words[start])) ++start;
    }
    if (start <= end) collector.addName(words, start, end);
    i = end + 1;
  }
}

// Adds every run of one to three content words from each starting word. "banca centrale europea"
// yields "banca", "banca centrale" and the whole from its first word, then the runs that begin at
// "centrale" and "europea".
void collectPhrases(const std::vector<Word>& words, bool title, Collector& collector) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!isContent(words[i])) continue;
    std::size_t end = i;
    for (std::size_t n = 1; n <= kMaxPhraseWords; ++n) {
      collector.addPhrase(words, i, end, title);
      std::size_t next = end + 1;
      if (next < words.size() && isConnector(words[next].term) && joins(words, next)) ++next;
      if (next >= words.size() || !isContent(words[next]) || !joins(words, next)) break;
      // "Banca centrale europea" is one phrase, "cura di Redazione" none: a name may
      // go on in small letters, a common phrase does not go on into a name.
      if (words[next].capital && !words[end].capital) break;
      end = next;
    }
  }
}

bool qualifies(const Tally& tally) {
  std::size_t seen = tally.count + tally.titleCount;
  // A key seen only in the title has no spelling in `surfaces`, and mostFrequent needs at least
  // one.
  if (tally.count == 0) return false;
  // A name or a longer phrase needs two sightings, and the title may supply one. A single common
  // word needs three in the text, or two and the title.
  if (tally.name || tally.words > 1) return seen >= 2;
  return tally.count >= 3 || (tally.count >= 2 && tally.titleCount > 0);
}

std::string mostFrequent(const std::map<std::string, std::size_t>& surfaces) {
  // On a tie the first in map order wins, so "Batterie" comes before "batterie".
  auto best = std::max_element(surfaces.begin(), surfaces.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  return best->first;
}

std::vector<std::string> keyWords(const std::string& key) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t space = key.find(' ', start);
    if (space == std::string::npos) space = key.size();
    words.push_back(key.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

// Whether one key's words run inside the other's ("central europe" in "banc central
// europe").
bool overlaps(const std::string& a, const std::string& b) {
  std::vector<std::string> small = keyWords(a);
  std::vector<std::string> large = keyWords(b);
  if (small.size() > large.size()) std::swap(small, large);
  // Whole words in unbroken order are compared: "banc europe" does not run inside "banc central
  // europe", nor "art" inside "part".
  return std::search(large.begin(), large.end(), small.begin(), small.end()) != large.end();
}

// Drops a shorter candidate when a longer one that contains it is seen at least half as often.
// With "banc" at 5 and "banc central" at 3, 6 is not below 5 and "banc" goes; at 2 it would stay.
void absorbInLongerOnes(std::vector<TopicCandidate>& candidates) {
  std::vector<std::size_t> words;
  for (const TopicCandidate& candidate : candidates)
    words.push_back(keyWords(candidate.key).size());
  std::vector<bool> absorbed(candidates.size(), false);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    std::size_t into = candidates.size();
    for (std::size_t j = 0; j < candidates.size(); ++j) {
      if (words[j] <= words[i] || candidates[j].count * 2 < candidates[i].count ||
          !overlaps(candidates[i].key, candidates[j].key)) {
        continue;
      }
      // Of several matches the one with the most words wins, and the first of these on a tie.
      if (into == candidates.size() || words[j] > words[into]) into = j;
    }
    if (into == candidates.size()) continue;
    absorbed[i] = true;
    // The larger weight is taken, not the sum, since the sightings of the short form include those
    // inside the longer one.
    candidates[into].weight = std::max(candidates[into].weight, candidates[i].weight);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (absorbed[i]) continue;
    // Closes the gaps in place and keeps the order; the test avoids moving an element onto itself.
    if (kept != i) candidates[kept] = std::move(candidates[i]);
    ++kept;
  }
  candidates.resize(kept);
}

}  // namespace

std::vector<TopicCandidate> topicCandidates(std::string_view title, std::string_view text) {
  std::vector<std::vector<Word>> sentences;
  for (std::string_view sentence : splitSentences(text)) sentences.push_back(wordsOf(sentence));
  // Needs a full pass before any name is collected, because the opening word of the first sentence
  // may be capitalised only in a later one. Position 0 is left out, as a capital there proves
  // nothing.
  std::unordered_set<std::string> capitalisedInside;
  for (const auto& words : sentences) {
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (words[i].capital) capitalisedInside.insert(words[i].term);
    }
  }
  Collector collector;
  for (const auto& words : sentences) {
    collectNames(words, capitalisedInside, collector);
    collectPhrases(words, false, collector);
  }
  // The title gives phrases but no names; it raises titleCount on keys shared with the text.
  for (std::string_view sentence : splitSentences(title)) {
    collectPhrases(wordsOf(sentence), true, collector);
  }

  std::vector<TopicCandidate> candidates;
  for (auto& [key, tally] : collector.tallies()) {
    if (!qualifies(tally)) continue;
    // A two-word name seen 3 times and also in the title weighs 3 * 2 * 1.5 * 1.5 = 13.5, a single
    // common word seen 3 times in the text alone weighs 3.
    double weight = static_cast<double>(tally.count) * (tally.name ? 2.0 : 1.0) *
                    (1.0 + 0.5 * static_cast<double>(tally.words - 1)) *
                    (tally.titleCount > 0 ? 1.5 : 1.0);
    candidates.push_back({key, topicLabel(mostFrequent(tally.surfaces)), tally.count, weight});
  }
  absorbInLongerOnes(candidates);
  return candidates;
}

std::vector<FoundTopic> chooseTopics(const std::vector<TopicCandidate>& candidates,
                                     const PhraseRarity& rarity) {
  struct Scored {
    const TopicCandidate* candidate;
    double score;
    std::size_t words;
  };
  std::vector<Scored> scored;
  for (const TopicCandidate& candidate : candidates) {
    auto found = rarity.articlesWith.find(candidate.key);
    // A key without an entry counts as shared by no article, which makes it as rare as possible.
    std::int64_t sharing = found == rarity.articlesWith.end() ? 0 : found->second;
    // The share must be more than half: of 20 articles, 11 rule the key out and 10 do not.
    if (rarity.articles >= kBoilerplateSample && sharing * 2 > rarity.articles) continue;
    // With 99 articles, a key in none of them gets ln(100) + 1, about 5.6, and one in 9 gets
    // ln(10) + 1, about 3.3. Adding one to both counts prevents a division by zero, and a key in
    // all articles still keeps its plain weight.
    double idf =
        std::log(static_cast<double>(rarity.articles + 1) / static_cast<double>(sharing + 1)) + 1.0;
    scored.push_back({&candidate, candidate.weight * idf, keyWords(candidate.key).size()});
  }
  // Equal scores prefer the longer phrase and then the key, so the result does not depend on the
  // order of the input.
  std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.words != b.words) return a.words > b.words;
    return a.candidate->key < b.candidate->key;
  });
  std::vector<FoundTopic> topics;
  for (const Scored& entry : scored) {
    if (topics.size() == kMaxTopicsPerArticle) break;
    // The list is sorted, so everything after this entry is weaker too. With a best score of 10,
    // the search ends at the first one below 3.
    if (entry.score < kMinShareOfStrongest * scored.front().score) break;
    const TopicCandidate& candidate = *entry.candidate;
    std::string slug = topicSlug(candidate.label);
    // The stronger topic came first and wins: once "banc central europe" is in, "banc central" is
    // passed over. A skipped candidate uses up no place, so a later one can still fill it.
    bool taken =
        slug.empty() || std::any_of(topics.begin(), topics.end(), [&](const FoundTopic& t) {
          return t.slug == slug || overlaps(t.key, candidate.key);
        });
    if (!taken) topics.push_back({candidate.key, std::move(slug), candidate.label});
  }
  return topics;
}

}  // namespace orvane::service
