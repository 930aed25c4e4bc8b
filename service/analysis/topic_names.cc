/*
 * Gives a topic its two names: a label limited in UTF-16 units and a hyphenated slug limited in
 * bytes. Both are shortened by dropping whole words from the end, and a word is cut inside only
 * when it alone exceeds the limit.
 */
#include "analysis/topic_names.h"

#include <glib.h>

#include "analysis/terms.h"
#include "text/unicode_text.h"
#include "text/utf8_characters.h"

namespace orvane::service {

std::string topicLabel(std::string_view text) {
  std::string label = collapseWhiteSpace(text);
  if (label.empty()) return label;
  Utf8Character first = utf8CharacterAt(label, 0);
  // A label of one character gets a space as its second, which is no capital, so the letter is
  // still raised.
  Utf8Character second =
      first.bytes < label.size() ? utf8CharacterAt(label, first.bytes) : Utf8Character{' ', 1};
  // "iPhone" keeps its small letter: the capital after it says it is a name.
  if (g_unichar_islower(first.value) && !g_unichar_isupper(second.value)) {
    char bytes[6];
    std::string capital(
        bytes, static_cast<std::size_t>(g_unichar_to_utf8(g_unichar_toupper(first.value), bytes)));
    label.replace(0, first.bytes, capital);
  }
  while (utf16Length(label) > kMaxTopicLabelLength) {
    std::size_t space = label.rfind(' ');
    if (space == std::string::npos || space == 0) return capLength(label, kMaxTopicLabelLength);
    label.resize(space);
  }
  return label;
}

std::string topicSlug(std::string_view label) {
  std::string slug;
  std::string folded = termForm(label);
  forEachUtf8Character(folded, [&](Utf8Character character, std::size_t at) {
    if (character.value != kReplacementCharacter && g_unichar_isalnum(character.value)) {
      slug.append(folded, at, character.bytes);
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  });
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // The search includes index 60, so a dash right there leaves exactly 60 bytes; either branch
  // ends the loop after one pass.
  while (slug.size() > kMaxTopicSlugLength) {
    std::size_t dash = slug.rfind('-', kMaxTopicSlugLength);
    if (dash == std::string::npos || dash == 0) {
      // One long word: cut before the character that crosses the limit.
      std::size_t cut = kMaxTopicSlugLength;
      while (cut > 0 && (static_cast<unsigned char>(slug[cut]) & 0xC0) == 0x80) --cut;
      slug.resize(cut);
    } else {
      slug.resize(dash);
    }
  }
  return slug;
}

}  // namespace orvane::service
