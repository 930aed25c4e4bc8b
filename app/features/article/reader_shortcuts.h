// The reader's window actions (reader_actions.h), bound while its screen is shown: text
// size, save, the original page and scrolling the column by a line, a page or to an end.
// The scrolling keys scroll wherever the focus is (a focused button is pressed with
// Enter), except in an entry, where they type and move the cursor.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <vector>

#include "core/ui/window_actions.h"

namespace orvane {

enum class ScrollStep { line, page, end };

class ReaderShortcuts {
 public:
  struct Handlers {
    std::function<void()> larger;
    std::function<void()> smaller;
    std::function<void()> reset;
    std::function<void()> save;
    std::function<void()> openOriginal;
    // `direction` 1 is down, -1 up.
    std::function<void(ScrollStep step, int direction)> scroll;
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
  std::vector<ActionBinding> scrollActions_;
  ActionBinding jumpBack_;
  bool canJumpBack_ = false;
  sigc::connection mapped_;
  sigc::connection unmapped_;
  sigc::connection focusChanged_;
};

}  // namespace orvane
