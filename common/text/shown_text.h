// Texts from the network made safe to lay out. Pango's work grows fast with a flood of
// combining marks on one character, with long runs of invisible characters and with the
// depth of direction embeddings, and a label laid out from a huge text asks the window
// for a size X refuses; so every such text is thinned, and a text shown in one place is
// capped, before any widget sees it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// Combining marks kept on one base character (accents stack two or three deep at most).
inline constexpr std::size_t kMaxMarksPerCharacter = 4;
// Zero-width characters and direction controls kept after one base character.
inline constexpr std::size_t kMaxInvisiblesPerCharacter = 3;
// Direction embeddings, overrides and isolates kept in one text, so nesting stays shallow.
inline constexpr std::size_t kMaxDirectionOpenings = 16;

inline constexpr std::size_t kUncapped = std::string_view::npos;

// Decides, character by character, what stays of a text; the counts carry on from one
// piece to the next, so a text that arrives in pieces is thinned as one.
class TextThinner {
 public:
  // Appends `piece` to `out` with invalid bytes mended (each one a U+FFFD) and the
  // characters past the limits above left out.
  void append(std::string_view piece, std::string& out);
  // Whether `character`, coming next, stays.
  bool keeps(char32_t character);

 private:
  std::size_t marks_ = 0;
  std::size_t invisibles_ = 0;
  std::size_t openings_ = 0;
  std::size_t openEmbeddings_ = 0;
  std::size_t openIsolates_ = 0;
};

// The text thinned by a TextThinner and then, past `maxLength` UTF-16 code units, cut as
// capLength cuts it (whole characters followed by "…").
std::string shownText(std::string_view text, std::size_t maxLength = kUncapped);

}  // namespace orvane
