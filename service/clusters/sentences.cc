/*
 * Cuts a text in one pass over its bytes: at each end mark it looks ahead past closing quotes and
 * spaces, then back at the word before a point, and cuts only when neither side speaks against it.
 * The pieces go through collapseWhiteSpace and empty ones are dropped. The end marks and the space
 * are ASCII, so a byte inside a longer UTF-8 character never matches them.
 */
#include "clusters/sentences.h"

#include <glib.h>

#include <set>

#include "text/unicode_text.h"
#include "text/utf8_characters.h"

namespace orvane::service {

namespace {

bool isAbbreviation(std::string_view word) {
  static const std::set<std::string_view> words = {
      "dott", "dr", "sig", "sigg", "prof", "ing", "avv", "ecc", "mr", "mrs",
      "ms",   "st", "vs",  "jr",   "sen",  "gen", "on",  "n",   "art"};
  std::string lower;
  for (char c : word) lower += static_cast<char>(g_ascii_tolower(c));
  // A single letter counts as an initial, so "J. Smith" is not cut after the "J".
  return word.size() <= 1 || words.contains(lower);
}

// The word that ends just before byte `end`.
std::string_view wordBefore(std::string_view text, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && g_ascii_isalpha(text[start - 1])) --start;
  return text.substr(start, end - start);
}

bool opensSentence(std::string_view text, std::size_t at) {
  Utf8Character next = utf8CharacterAt(text, at);
  return g_unichar_isupper(next.value) || g_unichar_isdigit(next.value) || next.value == U'«' ||
         next.value == U'"' || next.value == U'\u201C';
}

}  // namespace

std::vector<std::string> splitSentences(std::string_view text) {
  std::vector<std::string> sentences;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (c != '.' && c != '!' && c != '?') continue;
    std::size_t next = at + 1;
    // A closing quote or bracket belongs to the sentence it closes.
    for (bool closing = true; closing && next < text.size();) {
      std::string_view rest = text.substr(next);
      std::size_t length = 0;
      if (rest.starts_with("»")) length = sizeof("»") - 1;
      if (rest.starts_with("”")) length = sizeof("”") - 1;
      if (rest.front() == '"' || rest.front() == ')') length = 1;
      closing = length > 0;
      next += length;
    }
    // Without a space there is no cut: this keeps "3.5" whole, and in "..." lets only the last
    // point end the sentence.
    if (next >= text.size() || text[next] != ' ') continue;
    std::size_t after = next;
    while (after < text.size() && text[after] == ' ') ++after;
    if (after >= text.size() || !opensSentence(text, after)) continue;
    if (c == '.' && isAbbreviation(wordBefore(text, at))) continue;
    std::string sentence = collapseWhiteSpace(text.substr(start, next - start));
    if (!sentence.empty()) sentences.push_back(std::move(sentence));
    start = after;
  }
  // What follows the last cut is a sentence too, even without an end mark.
  std::string last = collapseWhiteSpace(text.substr(start));
  if (!last.empty()) sentences.push_back(std::move(last));
  return sentences;
}

}  // namespace orvane::service
