/*
 * Cuts plain text into sentences, returned as views into the caller's text, which must therefore
 * outlive them. A line break always ends a sentence. A run of end marks does so only if a space, a
 * line break or the end of the text follows, the next sentence does not begin in lower case, and a
 * lone period does not belong to an abbreviation. When a test fails, the scan goes on with the
 * same start, so the piece grows until a real end.
 */
#include "analysis/sentence_splitter.h"

#include <glib.h>

#include <string>
#include <unordered_set>

#include "text/unicode_text.h"
#include "text/utf8_characters.h"

namespace orvane::service {

namespace {

// Abbreviations that a period does not end, without their last period. Lower-case ones
// are also known with a capital ("sig", "Sig"); capitalised ones only as written ("On"
// is a title, "on" a word).
const std::unordered_set<std::string_view>& abbreviations() {
  // The views point to string literals, which last as long as the program. "dott.ssa" has to be
  // listed whole: its first piece has four letters, more than the inner-period rule in
  // isAbbreviation accepts.
  static const std::unordered_set<std::string_view> known = {
      "sig",  "sigg",   "sig.ra", "sig.na", "dott", "dott.ssa", "prof", "prof.ssa", "ing",
      "avv",  "arch",   "geom",   "rag",    "mons", "magg",     "gen",  "col",      "ten",
      "cap",  "ecc",    "etc",    "es",     "p.es", "cfr",      "pag",  "pagg",     "pp",
      "art",  "artt",   "nr",     "num",    "vol",  "fig",      "tab",  "ca",       "tel",
      "mr",   "mrs",    "ms",     "dr",     "jr",   "sr",       "vs",   "inc",      "ltd",
      "corp", "approx", "dept",   "univ",   "gov",  "sgt",      "lt",   "jan",      "feb",
      "mar",  "apr",    "jun",    "jul",    "aug",  "sep",      "sept", "oct",      "nov",
      "dec",  "On",     "Sen",    "Dep",    "St",   "Mt",       "No",   "Co"};
  return known;
}

bool isTerminator(char32_t c) {
  return c == '.' || c == '!' || c == '?' || c == U'…';
}

bool isCloser(char32_t c) {
  return c == '"' || c == '\'' || c == ')' || c == ']' || c == U'»' || c == U'”' || c == U'’';
}

bool isOpener(char32_t c) {
  return c == '"' || c == '(' || c == '[' || c == U'«' || c == U'“' || c == U'‘' || c == '\'';
}

// Line breaks are left out because splitSentences treats them as an end of their own; a run of
// spaces must not run across one.
bool isSpace(char32_t c) {
  return c != '\n' && isWhiteSpace(c);
}

// The word just before byte `end` (the period), back to a space or an opener.
std::string_view wordBefore(std::string_view text, std::size_t end) {
  // In "Il sig. Rossi" the period is at byte 6; the walk stops at the space in byte 2 and returns
  // "sig".
  std::size_t start = end;
  while (start > 0) {
    unsigned char c = static_cast<unsigned char>(text[start - 1]);
    if (c == ' ' || c == '\n' || c == '(' || c == '"' || c == '[') break;
    if (c >= 0x80) {
      // An opening quote or a non-breaking space ends the word too.
      const char* previous = g_utf8_find_prev_char(text.data(), text.data() + start);
      if (previous == nullptr) break;
      Utf8Character character = utf8CharacterAt(text, previous - text.data());
      if (isOpener(character.value) || isWhiteSpace(character.value)) break;
      // Any other non-ASCII character, such as "è", belongs to the word, and the walk moves over
      // all its bytes at once.
      start = static_cast<std::size_t>(previous - text.data());
      continue;
    }
    --start;
  }
  return text.substr(start, end - start);
}

bool isAbbreviation(std::string_view word) {
  if (word.empty()) return false;
  // An initial: one capital letter ("J. R. R. Tolkien").
  Utf8Character first = utf8CharacterAt(word, 0);
  // The length is compared in bytes of the character, so "É", two bytes long, is an initial as
  // well.
  if (first.bytes == word.size() && g_unichar_isupper(first.value)) return true;
  if (abbreviations().contains(word)) return true;
  if (g_unichar_isupper(first.value)) {
    std::string lowerFirst;  // "Sig" is "sig" with a capital
    // A character takes at most six bytes here, and no terminator is written, hence the append
    // with the returned length.
    char bytes[6];
    lowerFirst.append(
        bytes, static_cast<std::size_t>(g_unichar_to_utf8(g_unichar_tolower(first.value), bytes)));
    lowerFirst.append(word.substr(first.bytes));
    if (abbreviations().contains(lowerFirst)) return true;
  }
  // Letters with inner periods, each piece short: "U.S", "e.g", "S.p.A".
  if (word.find('.') == std::string_view::npos) return false;
  std::size_t piece = 0;
  for (char c : word) {
    if (c == '.') {
      if (piece == 0) return false;
      piece = 0;
    } else if (!g_ascii_isalpha(c) || ++piece > 3) {
      return false;
    }
  }
  return piece > 0;
}

// Whether the sentence that may start at byte `at` really starts: it begins with
// anything but a lower-case letter.
bool startsSentence(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    Utf8Character character = utf8CharacterAt(text, at);
    // Openers are skipped to judge what they enclose: in "(vedi" the "v" decides. Digits and
    // dashes are not lower case, so they count as a start.
    if (!isOpener(character.value)) return !g_unichar_islower(character.value);
    at += character.bytes;
  }
  return true;
}

void addTrimmed(std::vector<std::string_view>& sentences, std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && isWhiteSpace(utf8CharacterAt(text, start).value)) {
    start += utf8CharacterAt(text, start).bytes;
  }
  // Steps back by whole characters, so a blank of several bytes is removed in one piece.
  while (end > start) {
    const char* previous = g_utf8_find_prev_char(text.data() + start, text.data() + end);
    if (previous == nullptr) break;
    std::size_t at = static_cast<std::size_t>(previous - text.data());
    if (!isWhiteSpace(utf8CharacterAt(text, at).value)) break;
    end = at;
  }
  // Blank pieces are dropped here, so callers may pass empty ranges, as between two line breaks.
  if (start < end) sentences.push_back(text.substr(start, end - start));
}

}  // namespace

std::vector<std::string_view> splitSentences(std::string_view text) {
  std::vector<std::string_view> sentences;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    Utf8Character character = utf8CharacterAt(text, at);
    if (character.value == '\n') {
      addTrimmed(sentences, text.substr(start, at - start));
      start = at += 1;
      continue;
    }
    if (!isTerminator(character.value)) {
      at += character.bytes;
      continue;
    }
    // Keeps the place of the first mark, since wordBefore needs the word in front of it and end
    // moves past further marks and closers.
    std::size_t mark = at;
    bool singlePeriod = character.value == '.';
    std::size_t end = at + character.bytes;
    while (end < text.size() && isTerminator(utf8CharacterAt(text, end).value)) {
      // "..." or "?!" is no longer a lone period, so the abbreviation test is skipped for it.
      singlePeriod = false;
      end += utf8CharacterAt(text, end).bytes;
    }
    // Closing quotes and brackets stay with the sentence they close: "«Vieni!» Poi" is cut after
    // the "»".
    while (end < text.size() && isCloser(utf8CharacterAt(text, end).value)) {
      end += utf8CharacterAt(text, end).bytes;
    }
    // Moved on before the tests, so that each continue below resumes after the marks already read.
    at = end;
    if (end < text.size() && !isSpace(utf8CharacterAt(text, end).value) &&
        utf8CharacterAt(text, end).value != '\n') {
      continue;  // "3.5", "www.example.it", "U.S.A."
    }
    std::size_t next = end;
    while (next < text.size() && isSpace(utf8CharacterAt(text, next).value)) {
      next += utf8CharacterAt(text, next).bytes;
    }
    if (!startsSentence(text, next)) continue;
    // In "Il sig. Rossi parla. Poi esce." the first period follows "sig" and is passed over; the
    // second follows "parla" and cuts, which gives two sentences.
    if (singlePeriod && isAbbreviation(wordBefore(text, mark))) continue;
    addTrimmed(sentences, text.substr(start, end - start));
    // The spaces after the cut stay at the front of the next piece, where addTrimmed removes them.
    start = end;
  }
  // Text left without an end mark is still a sentence. If the last cut was at the end of the text,
  // this range is empty and adds nothing.
  addTrimmed(sentences, text.substr(start));
  return sentences;
}

}  // namespace orvane::service
