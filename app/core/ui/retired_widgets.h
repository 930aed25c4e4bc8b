// Widgets taken off the screen that may still be running one of their own signals (the
// chip or the button that was just clicked): they are deleted in the main loop's next
// pause, once that signal is over. What is still waiting goes with its owner.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

namespace orvane {

class RetiredWidgets {
 public:
  RetiredWidgets() = default;
  RetiredWidgets(const RetiredWidgets&) = delete;
  RetiredWidgets& operator=(const RetiredWidgets&) = delete;
  ~RetiredWidgets();

  // `widget`, already taken out of its parent, is deleted later.
  void retire(std::unique_ptr<Gtk::Widget> widget);
  // All of `widgets`, which is left empty.
  template <typename WidgetType>
  void retire(std::vector<std::unique_ptr<WidgetType>>& widgets) {
    for (auto& widget : widgets) retire(std::move(widget));
    widgets.clear();
  }

 private:
  std::vector<std::unique_ptr<Gtk::Widget>> retired_;
  sigc::connection deleting_;
};

}  // namespace orvane
