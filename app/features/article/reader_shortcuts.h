// The reader's window actions (reader_actions.h), bound while its screen is shown: text
// size, save, the original page and scrolling the column by a page. Scrolling is left to
// the focused widget while that is an entry or a button, so that Space still types or
// presses it; Page Up and Page Down then reach the scrolled column's own keys.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <vector>

#include "core/ui/window_actions.h"

namespace orvane {

class ReaderShortcuts {
 public:
  struct Handlers {
    std::function<void()> larger;
    std::function<void()> smaller;
    std::function<void()> reset;
    std::function<void()> save;
    std::function<void()> openOriginal;
    std::function<void(int pages)> scroll;
    std::function<void()> jumpBack;
  };

  // Binds while `screen` is mapped.
  ReaderShortcuts(Gtk::Widget& screen, Handlers handlers);
  ~ReaderShortcuts();
  ReaderShortcuts(const ReaderShortcuts&) = delete;
  ReaderShortcuts& operator=(const ReaderShortcuts&) = delete;

  // Whether there is an article to act on (the actions but scrolling need one).
  void setArticleShown(bool shown);
  // Whether there is a jump inside the article to go back from.
  void setCanJumpBack(bool can);

 private:
  void bind();
  void release();
  void onFocusChanged(Gtk::Widget* focus);

  Gtk::Widget& screen_;
  Handlers handlers_;
  bool articleShown_ = false;
  std::vector<ActionBinding> articleActions_;
  ActionBinding scroll_;
  ActionBinding jumpBack_;
  bool canJumpBack_ = false;
  sigc::connection mapped_;
  sigc::connection unmapped_;
  sigc::connection focusChanged_;
};

}  // namespace orvane
