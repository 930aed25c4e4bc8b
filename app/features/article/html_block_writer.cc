#include "features/article/html_block_writer.h"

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
  document_.blocks.push_back(std::move(block));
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
