// The body of a screen that loads what it shows: a progress ring while it loads, its error
// view, its empty view or its content, one at a time and switched at once.
//
// What shows inside follows the screen's state alone: each page is shown with all it holds
// as it is added, and a show_all() from above stops at the stack.
#pragma once

#include <gtkmm.h>

#include <string>

#include "core/api/api_exception.h"
#include "core/state/async_value.h"
#include "core/ui/progress_ring.h"
#include "core/ui/status_views.h"

namespace orvane {

class StatusStack : public Gtk::Stack {
 public:
  // The ring, centred, is named `key` + "_loading".
  explicit StatusStack(const std::string& key);

  // The screen's own views; a screen without an empty view never shows one.
  void setError(Gtk::Widget& view);
  void setEmpty(Gtk::Widget& view);
  void setContent(Gtk::Widget& view);

  void showLoading();
  void showError();
  void showEmpty();
  void showContent();
  bool showsContent() const;

 private:
  void addPage(Gtk::Widget& view, const char* page);

  ProgressRing ring_;
};

// The pages a holder's `value` calls for while it holds no data: the ring while it loads
// (unless `keepPage`, as a refresh of the content on display does) and `errorView` with the
// failure's message (`otherwise` when it has none) after a failure. True when it holds data,
// which the caller then shows.
template <typename T>
bool showLoadingOrError(StatusStack& status, const AsyncValue<T>& value, ErrorStateView& errorView,
                        const std::string& otherwise, bool keepPage = false) {
  if (value.isLoading()) {
    if (!keepPage) status.showLoading();
    return false;
  }
  if (!value.hasData()) {
    errorView.setMessage(apiMessageOr(value.error(), otherwise));
    status.showError();
    return false;
  }
  return true;
}

}  // namespace orvane
