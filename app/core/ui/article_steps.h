// Article to article from the keyboard: "win.next-article" (j, n) and
// "win.previous-article" (k, p) move the focus, and with it the scroll, along the articles
// of the screen that is shown, in reading order. The letters are unhandled keys, so an
// entry that has the focus keeps them as text.
#pragma once

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ui/action_table.h"
#include "core/ui/window_actions.h"

namespace orvane {

namespace articleSteps {

inline constexpr const char* kNext = "next-article";
inline constexpr const char* kPrevious = "previous-article";

void addActions(ActionTable& table);

// The item to focus `step` items away from `current` in a list of `count`: with nothing
// focused a step forward reaches the first item and one back the last; none past either
// end.
std::optional<std::size_t> target(std::optional<std::size_t> current, long step, std::size_t count);

// The item that has the window's focus or holds the focused widget.
std::optional<std::size_t> focusedAmong(const std::vector<Gtk::Widget*>& items);

// Moves the focus `step` items along `items`.
void stepAmong(const std::vector<Gtk::Widget*>& items, long step);

template <typename Item>
void stepAmong(const std::vector<std::unique_ptr<Item>>& items, long step) {
  std::vector<Gtk::Widget*> widgets;
  widgets.reserve(items.size());
  for (const auto& item : items) widgets.push_back(item.get());
  stepAmong(widgets, step);
}

}  // namespace articleSteps

// Binds both actions to `step` (+1 or -1) while `screen` is mapped.
class ArticleStepKeys {
 public:
  using Step = std::function<void(long)>;

  ArticleStepKeys(Gtk::Widget& screen, Step step);
  ~ArticleStepKeys();
  ArticleStepKeys(const ArticleStepKeys&) = delete;
  ArticleStepKeys& operator=(const ArticleStepKeys&) = delete;

 private:
  void bind(Gtk::Widget& screen);
  void release();

  Step step_;
  ActionBinding next_;
  ActionBinding previous_;
  sigc::connection mapped_;
  sigc::connection unmapped_;
};

}  // namespace orvane
