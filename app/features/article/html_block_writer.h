// BlockWriter: collects inline text into the blocks of an HtmlDocument, whitespace
// collapsed (kept inside pre), each block's text thinned as one text (shownText's rules,
// uncapped: the document has its own limits), runs merged while their style and link stay
// the same, empty blocks left out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "features/article/html_document.h"
#include "text/shown_text.h"

namespace orvane {

class BlockWriter {
 public:
  explicit BlockWriter(HtmlDocument& document) : document_(document) {}

  HtmlBlock& current() { return current_; }
  // What a block started after the current one looks like.
  HtmlBlock& shape() { return shape_; }
  // Whether the current line of the block has something to read yet.
  bool lineHasText() const { return lineHasText_; }

  void text(std::string_view raw, unsigned styles, const std::string& link, bool preserve);
  // A small image in the line, as one character.
  void image(std::shared_ptr<const HtmlImage> image, unsigned styles, const std::string& link);
  // A line break inside the block; the spaces after it are dropped.
  void lineBreak(unsigned styles, const std::string& link);
  // A block without text stays open: a list item's marker waits for its first paragraph.
  void endBlock();
  void add(HtmlBlock block);
  // A link target named `name` starts here: where the next text or added block goes.
  void target(std::string name);

 private:
  void trimEnd();
  // Places the waiting targets at the current end of the text.
  void placeTargets();

  HtmlDocument& document_;
  HtmlBlock current_;
  HtmlBlock shape_;
  TextThinner thinner_;
  std::vector<std::string> waitingTargets_;
  bool hasText_ = false;
  bool lineHasText_ = false;
  bool trailingSpace_ = false;
};

}  // namespace orvane
