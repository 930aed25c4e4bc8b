#include "content/search_text.h"

#include <glib.h>

#include <vector>

#include "text/unicode_text.h"

namespace orvane::service {

namespace {

constexpr std::size_t kMaxWords = 12;
constexpr std::size_t kMaxWordCharacters = 64;

}  // namespace

std::optional<std::string> ftsQuery(std::string_view text) {
  if (!isValidUtf8(text)) return std::nullopt;
  std::vector<std::string> words;
  std::string word;
  std::size_t characters = 0;
  auto finishWord = [&] {
    if (!word.empty() && words.size() < kMaxWords) words.push_back(word);
    word.clear();
    characters = 0;
  };
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (g_unichar_isalnum(c) || g_unichar_ismark(c)) {
      if (characters++ < kMaxWordCharacters) {
        word.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
      }
    } else {
      finishWord();
    }
  }
  finishWord();
  if (words.empty()) return std::nullopt;
  std::string query;
  for (const std::string& w : words) {
    // Words hold no quote characters, so quoting them needs no escapes. The whole word
    // matches twice, so that it ranks over the longer words it starts.
    if (!query.empty()) query += " AND ";
    query += "(\"" + w + "\" OR \"" + w + "\"*)";
  }
  return query;
}

}  // namespace orvane::service
