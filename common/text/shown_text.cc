#include "text/shown_text.h"

#include <glib.h>

#include <algorithm>

#include "text/unicode_text.h"
#include "text/utf8_characters.h"

namespace orvane {

namespace {

enum class Kind { base, mark, invisible, embedding, isolate, endEmbedding, endIsolate };

Kind kindOf(char32_t c) {
  // No mark, invisible nor direction control comes before the combining diacritics.
  if (c < 0x0300) return Kind::base;
  // LRE, RLE, LRO and RLO are closed by PDF; LRI, RLI and FSI by PDI.
  if ((c >= 0x202A && c <= 0x202B) || (c >= 0x202D && c <= 0x202E)) return Kind::embedding;
  if (c == 0x202C) return Kind::endEmbedding;
  if (c >= 0x2066 && c <= 0x2068) return Kind::isolate;
  if (c == 0x2069) return Kind::endIsolate;
  if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) ||
      (c >= 0x206A && c <= 0x206F) || c == 0x061C || c == 0x180E || c == 0xFEFF) {
    return Kind::invisible;
  }
  switch (g_unichar_type(c)) {
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
      return Kind::mark;
    default:
      return Kind::base;
  }
}

void appendCharacter(std::string_view text, std::size_t at, Utf8Character character,
                     std::string& out) {
  if (character.value == kReplacementCharacter && character.bytes == 1) {
    out += "\uFFFD";
  } else {
    out.append(text.substr(at, character.bytes));
  }
}

}  // namespace

bool TextThinner::keeps(char32_t character) {
  const Kind kind = kindOf(character);
  if (kind == Kind::base) {
    marks_ = 0;
    invisibles_ = 0;
    return true;
  }
  if (kind == Kind::mark) {
    if (marks_ == kMaxMarksPerCharacter) return false;
    ++marks_;
    return true;
  }
  if (invisibles_ == kMaxInvisiblesPerCharacter) return false;
  switch (kind) {
    case Kind::embedding:
    case Kind::isolate:
      if (openings_ == kMaxDirectionOpenings) return false;
      ++openings_;
      ++(kind == Kind::embedding ? openEmbeddings_ : openIsolates_);
      break;
    case Kind::endEmbedding:
    case Kind::endIsolate: {
      // A closing control without a kept opening does nothing but take room.
      std::size_t& open = kind == Kind::endEmbedding ? openEmbeddings_ : openIsolates_;
      if (open == 0) return false;
      --open;
      break;
    }
    default:
      break;
  }
  ++invisibles_;
  return true;
}

void TextThinner::append(std::string_view piece, std::string& out) {
  forEachUtf8Character(piece, [&](Utf8Character character, std::size_t at) {
    if (keeps(character.value)) appendCharacter(piece, at, character, out);
  });
}

std::string shownText(std::string_view text, std::size_t maxLength) {
  // Plain ASCII has nothing to thin and one unit a byte: only its length counts.
  const std::string_view head =
      maxLength == kUncapped ? text : text.substr(0, std::min(text.size(), maxLength + 1));
  if (std::all_of(head.begin(), head.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return head.size() <= maxLength ? std::string(head) : capLength(head, maxLength);
  }
  TextThinner thinner;
  std::string thinned;
  std::size_t length = 0;
  // Past one unit over the cap the rest cannot show: a huge text costs no more than that.
  for (std::size_t at = 0; at < text.size() && length <= maxLength;) {
    Utf8Character character = utf8CharacterAt(text, at);
    if (thinner.keeps(character.value)) {
      appendCharacter(text, at, character, thinned);
      length += utf16Units(character.value);
    }
    at += character.bytes;
  }
  return capLength(thinned, maxLength);
}

}  // namespace orvane
