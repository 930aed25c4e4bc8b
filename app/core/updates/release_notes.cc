/*
 * Finds the first line of Markdown notes that still says something once its marks are removed.
 * Each line loses its leading marks, then its inline ones, and is dropped if nothing or only a
 * rule remains. The prefix helpers return views into the caller's text; plainText() makes the
 * first copy, so the result does not depend on the notes staying alive.
 */
#include "core/updates/release_notes.h"

#include "core/updates/semver.h"

namespace orvane {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "# " up to "###### ", spaces after the marks optional.
std::string_view withoutHeading(std::string_view line) {
  // Six marks at most are counted, so "####### x" becomes "# x".
  std::size_t marks = 0;
  while (marks < line.size() && marks < 6 && line[marks] == '#') ++marks;
  if (marks == 0) return line;
  line.remove_prefix(marks);
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  return line;
}

// "- ", "* " or "+ ": the mark needs white space after it.
std::string_view withoutBullet(std::string_view line) {
  // The white space test leaves "-5 degrees" and "**Bold** text" whole; the asterisks of the
  // latter go later, in plainText().
  if (line.size() < 2 || (line[0] != '-' && line[0] != '*' && line[0] != '+') ||
      !isBlank(line[1])) {
    return line;
  }
  line.remove_prefix(1);
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  return line;
}

// "1. " or "1) ".
std::string_view withoutNumber(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && isDigit(line[digits])) ++digits;
  // The size test comes before the character after the mark is read. "1.8.0 is out" stays whole,
  // because an 8 and not a space follows the first dot.
  if (digits == 0 || digits + 1 >= line.size() || (line[digits] != '.' && line[digits] != ')') ||
      !isBlank(line[digits + 1])) {
    return line;
  }
  line.remove_prefix(digits + 1);
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  return line;
}

// Every "[text](target)" becomes "text"; the emphasis and code marks go.
std::string plainText(std::string_view line) {
  std::string text;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '[') {
      std::size_t close = line.find(']', i + 1);
      // A link needs a non-empty text and "(" right after "]"; otherwise the bracket is copied
      // like any other character. "See [log](x) now" becomes "See log now".
      if (close != std::string_view::npos && close > i + 1 && close + 1 < line.size() &&
          line[close + 1] == '(') {
        std::size_t end = line.find(')', close + 2);
        if (end != std::string_view::npos) {
          text.append(line.substr(i + 1, close - i - 1));
          i = end + 1;
          continue;
        }
      }
    }
    text.push_back(line[i]);
    ++i;
  }
  // This empties a "***" line, which the caller then skips; a "---" line survives and is left for
  // isRule().
  std::erase_if(text, [](char c) { return c == '*' || c == '_' || c == '`'; });
  return text;
}

// Blanks count as part of a rule, so what is left of "- - -" after the bullet goes, "- -", is
// still recognised.
bool isRule(std::string_view line) {
  for (char c : line) {
    if (c != '-' && c != '=' && c != '*' && c != '_' && !isBlank(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> firstUsefulLine(std::string_view notes) {
  while (!notes.empty()) {
    std::size_t end = notes.find('\n');
    std::string_view line = trimmed(notes.substr(0, end));
    // The line is taken off before any test, so each pass shortens the notes and the loop ends.
    notes.remove_prefix(end == std::string_view::npos ? notes.size() : end + 1);
    if (line.empty()) continue;
    // The order matters and each step runs once: "## - 1. Fix" gives "Fix", but "1. - Fix" gives
    // "- Fix".
    std::string text =
        std::string(trimmed(plainText(withoutNumber(withoutBullet(withoutHeading(line))))));
    if (!text.empty() && !isRule(text)) return text;
  }
  return std::nullopt;
}

}  // namespace orvane
