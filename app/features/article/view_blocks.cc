#include "features/article/view_blocks.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/utf8_characters.h"

namespace orvane {
namespace {

constexpr std::string_view kZeroWidthSpace = "\u200B";

bool startsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Writes one block's runs into its parts.
class PartWriter {
 public:
  PartWriter(const HtmlBlock& block, std::vector<ViewBlock>& parts) : shape_(block), parts_(parts) {
    shape_.runs.clear();
    shape_.marker.clear();
    parts_.push_back({shape_, true});
    parts_.back().block.marker = block.marker;
  }

  void run(const HtmlRun& run) {
    if (run.image || (run.styles & htmlScreenHidden)) {
      // An image in the line, or a label of text hidden from screen readers, is its one
      // character in the view, whole, and a break opportunity.
      if (characters_ >= kMaxPartCharacters) cut();
      runs().push_back(run);
      ++characters_;
      unbroken_ = 0;
      return;
    }
    runs().push_back({std::string(), run.styles, run.link});
    runs().back().text.reserve(run.text.size());
    const std::string_view text = run.text;
    for (std::size_t at = 0; at < text.size(); ++at) {
      const char byte = text[at];
      if (startsCharacter(byte)) {
        if (characters_ >= kMaxPartCharacters) cut();
        ++characters_;
        if (byte == ' ' || byte == '\n' || byte == '\t') {
          unbroken_ = 0;
          const Break here{runs().size() - 1, runs().back().text.size(), characters_};
          (byte == '\n' ? lastLineBreak_ : lastSpace_) = here;
        } else if (byte == '-' || text.substr(at, kZeroWidthSpace.size()) == kZeroWidthSpace) {
          unbroken_ = 0;
        } else if (++unbroken_ > kMaxUnbrokenCharacters &&
                   (unbroken_ - kMaxUnbrokenCharacters - 1) % kBreakInterval == 0) {
          runs().back().text += kZeroWidthSpace;
          ++characters_;
        }
      }
      runs().back().text += byte;
    }
  }

 private:
  struct Break {
    std::size_t run;         // in the part's runs
    std::size_t byte;        // where the break character is in that run's text
    std::size_t characters;  // the part's characters up to it, itself included
  };

  std::vector<HtmlRun>& runs() { return parts_.back().block.runs; }

  // Ends the part at its last line break or else its last space, which the cut takes the
  // place of, or here; what follows the cut starts the next part.
  void cut() {
    const std::optional<Break> lastBreak = lastLineBreak_ ? lastLineBreak_ : lastSpace_;
    ViewBlock next{shape_, true};
    // A list item's text goes on at the marker's tab stop.
    if (shape_.kind == HtmlBlockKind::listItem) next.block.runs.push_back({"\t", 0, {}});
    std::vector<HtmlRun>& runs = this->runs();
    if (lastBreak) {
      HtmlRun& broken = runs[lastBreak->run];
      next.block.runs.push_back(
          {broken.text.substr(lastBreak->byte + 1), broken.styles, broken.link});
      for (std::size_t k = lastBreak->run + 1; k < runs.size(); ++k)
        next.block.runs.push_back(std::move(runs[k]));
      broken.text.resize(lastBreak->byte);
      runs.resize(lastBreak->run + 1);
      characters_ -= lastBreak->characters;
    } else {
      next.block.runs.push_back({std::string(), runs.back().styles, runs.back().link});
      characters_ = 0;
    }
    if (shape_.kind == HtmlBlockKind::listItem) ++characters_;
    lastLineBreak_.reset();
    lastSpace_.reset();
    parts_.back().endsBlock = false;
    parts_.push_back(std::move(next));
  }

  HtmlBlock shape_;
  std::vector<ViewBlock>& parts_;
  std::size_t characters_ = 0;
  std::size_t unbroken_ = 0;
  std::optional<Break> lastLineBreak_;
  std::optional<Break> lastSpace_;
};

constexpr std::string_view kLeftToRightMark = "\u200E";

// Marks a part without a letter, which has no direction of its own, left to right.
void giveDirection(HtmlBlock& block) {
  // Letters are what has a direction of its own.
  for (const HtmlRun& run : block.runs) {
    bool letter = false;
    forEachUtf8Character(run.text, [&](Utf8Character character, std::size_t) {
      letter = letter || g_unichar_isalpha(character.value);
    });
    if (letter) return;
  }
  if (block.runs.empty()) return;
  // An image's run keeps its one character.
  if (block.runs.front().image)
    block.runs.insert(block.runs.begin(), HtmlRun{std::string(kLeftToRightMark)});
  else
    block.runs.front().text.insert(0, kLeftToRightMark);
}

}  // namespace

std::vector<ViewBlock> viewBlocks(const std::vector<HtmlBlock>& blocks) {
  std::vector<ViewBlock> parts;
  parts.reserve(blocks.size());
  for (const HtmlBlock& block : blocks) {
    if (block.kind == HtmlBlockKind::image || block.kind == HtmlBlockKind::rule) {
      parts.push_back({block, true});
      continue;
    }
    const std::size_t first = parts.size();
    PartWriter writer(block, parts);
    for (const HtmlRun& run : block.runs) writer.run(run);
    for (std::size_t i = first; i < parts.size(); ++i) giveDirection(parts[i].block);
  }
  return parts;
}

}  // namespace orvane
