/*
 * Keeps a row of toggle buttons in step with a category list, a selection and unread counts that
 * the caller hands in. A click only reports the wished selection through the callback; the chips
 * change their mark when setCategories() brings the new selection back. Labels are worked out in
 * one place, showCounts(), after either the list or the counts change.
 */
#include "features/feed/category_bar.h"

#include <algorithm>

namespace orvane {

CategoryBar::CategoryBar(OnSelected onSelected) : onSelected_(std::move(onSelected)) {
  set_name("feed_category_bar");
  get_style_context()->add_class("category-bar");
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  set_size_request(-1, 56);
  row_.set_margin_start(16);
  row_.set_margin_end(16);
  row_.set_margin_top(8);
  row_.set_margin_bottom(8);
  row_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_end(cutNote_, Gtk::PACK_SHRINK);
  add(row_);
  addChip("Tutte", "category_all", std::nullopt);
  markSelected();
  show_all_children();
}

bool CategoryBar::on_scroll_event(GdkEventScroll* event) {
  Glib::RefPtr<Gtk::Adjustment> sideways = get_hadjustment();
  const double room = sideways->get_upper() - sideways->get_page_size();
  double steps = 0;
  if (event->direction == GDK_SCROLL_UP) steps = -1;
  if (event->direction == GDK_SCROLL_DOWN) steps = 1;
  if (event->direction == GDK_SCROLL_SMOOTH) steps = event->delta_y;
  // Sideways gestures, and a row that fits, are the scrolled window's own business.
  if (room <= 0 || steps == 0) return Gtk::ScrolledWindow::on_scroll_event(event);
  // With 900 of content in a page of 600, room is 300 and a step 200: one notch down from 150 asks
  // for 350 and stops at 300. The event is consumed even at the end, so the page below doesn't
  // move.
  const double step = sideways->get_page_size() / 3;
  sideways->set_value(std::clamp(sideways->get_value() + steps * step, 0.0, room));
  return true;
}

void CategoryBar::setCategories(const std::vector<std::string>& categories,
                                const std::optional<std::string>& selected) {
  selected_ = selected;
  if (categories != categories_) {
    categories_ = categories;
    // Keeps the first chip, "Tutte", and destroys the rest, which takes their buttons out of row_.
    chips_.resize(1);
    const std::size_t shown = std::min(categories_.size(), kMaxCategoryChips);
    for (std::size_t i = 0; i < shown; ++i)
      addChip(categories_[i], "category_" + categories_[i], categories_[i]);
    // 130 categories give 100 chips and a note about 30.
    cutNote_.update(shown, categories_.size() - shown);
    showCounts();
    row_.show_all();
  }
  markSelected();
}

void CategoryBar::setUnreadCounts(const std::optional<UnreadCounts>& counts) {
  if (counts == unread_) return;
  unread_ = counts;
  showCounts();
}

void CategoryBar::showCounts() {
  for (auto& [chip, category] : chips_) {
    std::string label = category.value_or("Tutte");
    std::int64_t unread = 0;
    if (unread_ && category) {
      // A category missing from the counts has none unread and shows its bare name.
      auto found = unread_->byCategory.find(*category);
      unread = found == unread_->byCategory.end() ? 0 : found->second;
    } else if (unread_) {
      unread = unread_->total;
    }
    if (unread > 0) label.append(" · ").append(std::to_string(unread));
    if (chip->get_label() != label) chip->set_label(label);
  }
}

Gtk::ToggleButton& CategoryBar::addChip(const std::string& label, const std::string& key,
                                        std::optional<std::string> category) {
  auto chip = std::make_unique<Gtk::ToggleButton>(label);
  chip->set_name(key);
  chip->get_style_context()->add_class("chip");
  chip->set_focus_on_click(false);
  // set_active() in markSelected() fires this signal too; marking_ keeps that from being taken for
  // a click.
  chip->signal_toggled().connect([this, category] {
    if (marking_) return;
    // Tapping the selected chip (or "Tutte") selects all articles.
    bool again = category == selected_;
    markSelected();  // the state decides which chip is marked, not the toggle
    if (onSelected_) onSelected_(again ? std::nullopt : category);
  });
  row_.pack_start(*chip, Gtk::PACK_SHRINK);
  chips_.emplace_back(std::move(chip), std::move(category));
  return *chips_.back().first;
}

void CategoryBar::markSelected() {
  marking_ = true;
  // A selection without a chip, such as a category past the limit, leaves every chip unmarked.
  for (auto& [chip, category] : chips_) chip->set_active(category == selected_);
  marking_ = false;
}

}  // namespace orvane
