/*
 * Moves through a list of articles by keyboard. The free functions find the focused item, compute
 * the neighbour and focus it; ArticleStepKeys ties the two window actions to a screen, from its
 * map signal to its unmap signal, and passes +1 or -1 to the given step function.
 */
#include "core/ui/article_steps.h"

#include <utility>

namespace orvane {

void articleSteps::addActions(ActionTable& table) {
  table.add({.action = kNext,
             .accelerators = {},
             .title = "Articolo successivo",
             .section = shortcutSections::kNavigation,
             .unhandledKeys = {"j", "n"}});
  table.add({.action = kPrevious,
             .accelerators = {},
             .title = "Articolo precedente",
             .section = shortcutSections::kNavigation,
             .unhandledKeys = {"k", "p"}});
}

std::optional<std::size_t> articleSteps::target(std::optional<std::size_t> current, long step,
                                                std::size_t count) {
  if (count == 0) return std::nullopt;
  // With no current item a forward step enters at the first and a backward step at the last: of 5
  // items, 0 or 4.
  if (!current) return step > 0 ? 0 : count - 1;
  const long next = static_cast<long>(*current) + step;
  // No wrapping: from item 4 of 5, a step of 1 gives 5, which is refused.
  if (next < 0 || next >= static_cast<long>(count)) return std::nullopt;
  return static_cast<std::size_t>(next);
}

std::optional<std::size_t> articleSteps::focusedAmong(const std::vector<Gtk::Widget*>& items) {
  if (items.empty()) return std::nullopt;
  // The window's focus widget, also while another window is active.
  auto* window = dynamic_cast<Gtk::Window*>(items.front()->get_toplevel());
  Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
  if (focus == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Focus on a child, such as a button inside the item, counts as being on that item.
    if (focus == items[i] || focus->is_ancestor(*items[i])) return i;
  }
  return std::nullopt;
}

void articleSteps::stepAmong(const std::vector<Gtk::Widget*>& items, long step) {
  if (auto next = target(focusedAmong(items), step, items.size())) items[*next]->grab_focus();
}

ArticleStepKeys::ArticleStepKeys(Gtk::Widget& screen, Step step) : step_(std::move(step)) {
  // A screen that is already mapped gets its bindings only at its next map.
  mapped_ = screen.signal_map().connect([this, &screen] { bind(screen); });
  unmapped_ = screen.signal_unmap().connect([this] { release(); });
}

ArticleStepKeys::~ArticleStepKeys() {
  // The handlers capture this, so a screen that outlives this object must not call them any more.
  mapped_.disconnect();
  unmapped_.disconnect();
}

void ArticleStepKeys::bind(Gtk::Widget& screen) {
  auto* window = dynamic_cast<Gtk::Window*>(screen.get_toplevel());
  // get_toplevel() returns the topmost widget even when that is no window, in which case nothing
  // is bound.
  if (window == nullptr) return;
  next_ =
      ActionBinding(*window, articleSteps::kNext, [this](const Glib::VariantBase&) { step_(1); });
  previous_ = ActionBinding(*window, articleSteps::kPrevious,
                            [this](const Glib::VariantBase&) { step_(-1); });
  next_.setEnabled(true);
  previous_.setEnabled(true);
}

void ArticleStepKeys::release() {
  next_ = ActionBinding();
  previous_ = ActionBinding();
}

}  // namespace orvane
