/*
 * Turns a title and a lead into weighted terms in two steps: tokensOf cuts the text and notes how
 * each word is written, then addPart decides from those notes which words are names and adds
 * everything to one shared sum. Pairs of neighbouring names and numbers with their unit become
 * extra terms beside their parts, so articles that share them come out more alike. Units have one
 * form for both languages, which lets an Italian and an English article meet on the same figure.
 */
#include "clusters/story_terms.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "analysis/terms.h"
#include "text/utf8_characters.h"

namespace orvane::service {

namespace {

constexpr double kTitleWeight = 1.5;
// A name in the title weighs 1.5 * 2.0 = 3.0, a plain word in the lead 1.0.
constexpr double kNameWeight = 2.0;

// Words after a number that say what it counts, each to one form for both languages.
const std::unordered_map<std::string_view, std::string_view>& units() {
  // clang-format off
  static const std::unordered_map<std::string_view, std::string_view> map = {
      {"%", "%"}, {"percento", "%"}, {"percent", "%"}, {"milioni", "mln"}, {"milione", "mln"},
      {"million", "mln"}, {"millions", "mln"}, {"mln", "mln"}, {"miliardi", "mld"},
      {"miliardo", "mld"}, {"billion", "mld"}, {"billions", "mld"}, {"mld", "mld"},
      {"bn", "mld"}, {"mila", "k"}, {"thousand", "k"}, {"euro", "eur"}, {"eur", "eur"},
      {"dollari", "usd"}, {"dollars", "usd"}, {"dollar", "usd"}, {"km", "km"},
      {"chilometri", "km"}, {"kilometres", "km"}, {"kilometers", "km"}, {"metri", "m"},
      {"metres", "m"}, {"meters", "m"}, {"gradi", "deg"}, {"degrees", "deg"}, {"morti", "dead"},
      {"vittime", "dead"}, {"dead", "dead"}, {"killed", "dead"}, {"deaths", "dead"},
      {"feriti", "injured"}, {"injured", "injured"}, {"anni", "yr"}, {"years", "yr"},
      {"punti", "pt"}, {"points", "pt"}, {"tonnellate", "t"}, {"tonnes", "t"}, {"tons", "t"},
      {"ore", "h"}, {"hours", "h"}, {"giorni", "d"}, {"days", "d"}, {"voti", "votes"},
      {"votes", "votes"}, {"posti", "jobs"}, {"jobs", "jobs"}, {"lavoratori", "jobs"},
      {"workers", "jobs"}, {"dipendenti", "jobs"}, {"employees", "jobs"}, {"persone", "people"},
      {"people", "people"}, {"abitanti", "people"}, {"mw", "mw"}, {"megawatt", "mw"},
      {"gw", "gw"}, {"gigawatt", "gw"}, {"magnitudo", "mag"}, {"magnitude", "mag"},
  };
  // clang-format on
  return map;
}

struct Token {
  std::string text;  // as written; numbers with "." as decimal mark
  bool number = false;
  bool capitalised = false;
  bool allCaps = false;
  bool sentenceStart = false;
};

bool isApostrophe(char32_t c) {
  return c == U'\'' || c == U'\u2019' || c == U'\u2018' || c == U'`';
}

bool endsSentence(char32_t c) {
  return c == U'.' || c == U'!' || c == U'?' || c == U':' || c == U';' || c == U'\n';
}

std::vector<Token> tokensOf(std::string_view text) {
  std::vector<Token> tokens;
  Token current;
  bool sentenceStart = true;
  bool upperSeen = false;
  bool lowerSeen = false;
  auto finish = [&] {
    if (current.text.empty()) return;
    // Two characters at least, so that a lone capital is no acronym; digits do not count against
    // it, so "G7" is one.
    current.allCaps = upperSeen && !lowerSeen && g_utf8_strlen(current.text.c_str(), -1) >= 2;
    tokens.push_back(current);
    current = Token{};
    upperSeen = lowerSeen = false;
  };
  for (std::size_t at = 0; at < text.size();) {
    Utf8Character character = utf8CharacterAt(text, at);
    char32_t c = character.value;
    std::string_view bytes = text.substr(at, character.bytes);
    at += character.bytes;
    bool digit = g_unichar_isdigit(c);
    if (g_unichar_isalnum(c)) {
      if (current.text.empty()) {
        current.number = digit;
        current.capitalised = g_unichar_isupper(c);
        current.sentenceStart = sentenceStart;
        // Spent by the first word, however short: in "L'Italia" the "L" takes the mark, and
        // "Italia" can count as a name by its capital alone.
        sentenceStart = false;
      } else if (!digit) {
        // A letter after digits makes the token a word: "5G" is not a number.
        current.number = false;
      }
      upperSeen = upperSeen || g_unichar_isupper(c);
      lowerSeen = lowerSeen || g_unichar_islower(c);
      current.text.append(bytes);
      continue;
    }
    // "3,5" and "1.200" stay one number.
    bool insideNumber =
        (c == U',' || c == U'.') && current.number && at < text.size() && g_ascii_isdigit(text[at]);
    // The digit after the mark is required, so the point that closes "nel 2024." still ends the
    // sentence. Both marks are written as ".", which makes "3,5" and "3.5" one term.
    if (insideNumber) {
      current.text += ".";
      continue;
    }
    finish();
    if (c == U'%' || c == U'\u20AC' || c == U'$') {
      Token unit;
      unit.text = c == U'%' ? "%" : c == U'$' ? "dollars" : "euro";
      tokens.push_back(unit);
    }
    if (endsSentence(c)) sentenceStart = true;
    if (isApostrophe(c)) continue;
  }
  finish();
  return tokens;
}

std::optional<std::string_view> unitOf(const std::vector<Token>& tokens, std::size_t next) {
  if (next >= tokens.size()) return std::nullopt;
  std::string word = termForm(tokens[next].text);
  // "per cento"
  if (word == "per" && next + 1 < tokens.size() && termForm(tokens[next + 1].text) == "cento") {
    return "%";
  }
  auto found = units().find(word);
  if (found == units().end()) return std::nullopt;
  return found->second;
}

// A title in title case ("Government Approves Budget") says nothing about names.
bool inTitleCase(const std::vector<Token>& tokens) {
  int words = 0;
  int capitalised = 0;
  for (const Token& token : tokens) {
    if (token.number || token.text.size() < 4 || isStopWord(termForm(token.text))) continue;
    ++words;
    capitalised += token.capitalised ? 1 : 0;
  }
  // Six words in ten are enough: 3 capitalised of 5 gives 30 >= 30. Under three counted words
  // nothing is concluded, and capitals keep their meaning.
  return words >= 3 && capitalised * 10 >= words * 6;
}

// Adds up the weights by term; the ordered map brings the terms out in the same order for the same
// text.
class TermSum {
 public:
  void add(std::string term, double weight) {
    auto [found, inserted] = weights_.try_emplace(std::move(term), weight);
    if (!inserted) found->second += weight;
  }
  std::vector<WeightedTerm> terms() && {
    std::vector<WeightedTerm> result;
    result.reserve(weights_.size());
    for (auto& [text, weight] : weights_) result.push_back({text, weight});
    return result;
  }

 private:
  std::map<std::string, double> weights_;
};

void addPart(std::string_view text, double weight, bool mayHoldNames, TermSum& sum) {
  std::vector<Token> tokens = tokensOf(text);
  bool names = mayHoldNames && !inTitleCase(tokens);
  std::optional<std::string> previousName;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.number) {
      previousName.reset();
      sum.add(token.text, weight);
      // In the lead, "12 morti" adds "12" with 1.0 and "12 dead" with 2.0, the same terms as "12
      // killed". The unit word still takes its own turn in the loop.
      if (auto unit = unitOf(tokens, i + 1)) {
        sum.add(token.text + " " + std::string(*unit), weight * kNameWeight);
      } else if (i > 0 && unitOf(tokens, i - 1) == "mag") {
        sum.add(token.text + " mag", weight * kNameWeight);
      }
      continue;
    }
    std::string folded = termForm(token.text);
    if (folded.size() < 2 || isStopWord(folded)) {
      // A short word or a stop word parts two names: after the "d" of "Banca d'Italia" no pair is
      // made.
      previousName.reset();
      continue;
    }
    std::string stemmed = stem(folded);
    // A capital at the start of a sentence proves nothing by itself, unless the next word has one
    // too, as in "New York". Words all in capitals need neither test and count as names even in a
    // title in title case.
    bool nextCapitalised = i + 1 < tokens.size() && tokens[i + 1].capitalised &&
                           !isStopWord(termForm(tokens[i + 1].text));
    bool name =
        token.allCaps || (names && token.capitalised && (!token.sentenceStart || nextCapitalised));
    sum.add(stemmed, weight * (name ? kNameWeight : 1.0));
    // Links direct neighbours only: three names in a row give two pairs, not one triple.
    if (name && previousName) sum.add(*previousName + "_" + stemmed, weight * kNameWeight);
    previousName = name ? std::optional<std::string>(stemmed) : std::nullopt;
  }
}

}  // namespace

std::vector<WeightedTerm> storyTerms(std::string_view title, std::string_view lead) {
  TermSum sum;
  // Each part is cut and judged alone, so no pair spans title and lead; a plain word found once in
  // both weighs 1.5 + 1.0 = 2.5.
  addPart(title, kTitleWeight, true, sum);
  addPart(lead, 1.0, true, sum);
  return std::move(sum).terms();
}

}  // namespace orvane::service
