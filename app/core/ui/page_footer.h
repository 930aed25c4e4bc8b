// Under a paged list, centred: a progress ring while a next page loads, otherwise a small
// text at the end of the list or the text button "Carica altri". The keys are the list's
// prefix followed by "_footer_progress", "_footer_end" and "_load_more".
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "core/ui/progress_ring.h"

namespace orvane {

class PageFooter : public Gtk::Box {
 public:
  PageFooter(const std::string& keyPrefix, const std::string& endText,
             std::function<void()> onLoadMore);

  void update(bool isLoadingMore, bool hasNextPage);

 private:
  ProgressRing progress_{24};
  Gtk::Label end_;
  Gtk::Button loadMore_;
};

}  // namespace orvane
