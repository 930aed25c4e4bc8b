// The body of a screen that loads what it shows: a progress ring while it loads, its error
// view, its empty view or its content, one at a time and switched at once.
//
// What shows inside follows the screen's state alone: each page is shown with all it holds
// as it is added, and a show_all() from above stops at the stack.
#pragma once

#include <gtkmm.h>

#include <string>

#include "core/ui/progress_ring.h"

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

}  // namespace orvane
