// The numbering of the article's lists: ordered lists count from their start, up or (when
// reversed) down, and an item's value sets the count anew.
#pragma once

#include <gumbo.h>

#include <string>

namespace orvane {

class HtmlListCounter {
 public:
  // The counter of a ul, ol (or menu) element.
  explicit HtmlListCounter(const GumboElement& list);
  // A counter outside any list: bullets.
  HtmlListCounter() = default;

  // The marker of the list's next item, `item`: "•" or "3.".
  std::string next(const GumboElement& item);

 private:
  bool ordered_ = false;
  long long next_ = 1;  // wide enough to go past any start an attribute gives
  int step_ = 1;
};

}  // namespace orvane
