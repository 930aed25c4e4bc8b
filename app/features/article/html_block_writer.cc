/*
 * Gathers text pieces, images and breaks as runs of a current block, which endBlock() moves into
 * the document before starting the next from the caller's shape. The whitespace flags and the
 * thinner carry over between calls within a block, so a caller must end one block before feeding
 * text meant for another.
 */
#include "features/article/html_block_writer.h"

#include <glib.h>

#include <utility>

#include "features/article/html_tags.h"

namespace orvane {

void BlockWriter::text(std::string_view raw, unsigned styles, const std::string& link,
                       bool preserve) {
  std::string spaced;
  spaced.reserve(raw.size());
  for (char c : raw) {
    if (preserve || !isHtmlSpace(c)) {
      spaced += c;
      trailingSpace_ = false;
    } else if (!trailingSpace_) {
      // trailingSpace_ outlives the call, so "a " from one element and " b" from the next are
      // joined by a single space.
      spaced += ' ';
      trailingSpace_ = true;
    }
  }
  std::string collapsed;
  collapsed.reserve(spaced.size());
  thinner_.append(spaced, collapsed);
  if (!preserve && !hasText_ && !collapsed.empty() && collapsed.front() == ' ')
    collapsed.erase(0, 1);
  if (collapsed.empty()) return;
  placeTargets();
  hasText_ = true;
  lineHasText_ = lineHasText_ || collapsed.find_first_not_of(" \n") != std::string::npos;
  auto& runs = current_.runs;
  if (!runs.empty() && runs.back().styles == styles && runs.back().link == link &&
      !runs.back().image)
    runs.back().text += collapsed;
  else
    runs.push_back({std::move(collapsed), styles, link});
}

void BlockWriter::image(std::shared_ptr<const HtmlImage> image, unsigned styles,
                        const std::string& link) {
  hasText_ = lineHasText_ = true;
  trailingSpace_ = false;
  current_.runs.push_back({"\uFFFC", styles, link, std::move(image)});
}

void BlockWriter::lineBreak(unsigned styles, const std::string& link) {
  // trimEnd() removes spaces but stops at "\n", so an earlier break in the block is not eaten by
  // this one.
  if (!current_.runs.empty()) trimEnd();
  text("\n", styles, link, true);
  trailingSpace_ = true;
  lineHasText_ = false;
}

void BlockWriter::endBlock() {
  trimEnd();
  hasText_ = lineHasText_ = false;
  trailingSpace_ = false;
  thinner_ = {};
  if (current_.runs.empty()) return;
  document_.blocks.push_back(std::move(current_));
  current_ = shape_;
}

void BlockWriter::add(HtmlBlock block) {
  endBlock();
  // endBlock() has to come first: it leaves current_ without runs, so the waiting targets get
  // offset 0 and the index that the added block is about to take.
  placeTargets();
  document_.blocks.push_back(std::move(block));
}

void BlockWriter::target(std::string name) {
  waitingTargets_.push_back(std::move(name));
}

void BlockWriter::placeTargets() {
  if (waitingTargets_.empty()) return;
  // Counted in characters, not bytes: after "né" the offset is 2, though the text takes 3 bytes.
  int offset = 0;
  for (const auto& run : current_.runs)
    offset +=
        static_cast<int>(g_utf8_strlen(run.text.data(), static_cast<gssize>(run.text.size())));
  for (auto& name : waitingTargets_)
    document_.targets.push_back({std::move(name), document_.blocks.size(), offset});
  waitingTargets_.clear();
}

void BlockWriter::trimEnd() {
  auto& runs = current_.runs;
  while (!runs.empty()) {
    auto& text = runs.back().text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) break;
    runs.pop_back();
  }
}

}  // namespace orvane
