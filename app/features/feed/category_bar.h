// The row of category chips above the feed: "Tutte" first, then one chip per category.
// Tapping "Tutte", or the chip already selected, selects none; tapping another chip
// selects its category. Past kMaxCategoryChips categories, a note at the end of the row
// says how many it leaves out. With the unread counts known, each chip tells its own. A row
// wider than the bar scrolls sideways on its own: the wheel over it moves the chips, not the
// page.
#pragma once

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/cut_note.h"
#include "features/feed/feed_repository.h"

namespace orvane {

class CategoryBar : public Gtk::ScrolledWindow {
 public:
  using OnSelected = std::function<void(std::optional<std::string>)>;

  static constexpr std::size_t kMaxCategoryChips = 100;

  explicit CategoryBar(OnSelected onSelected);

  // Rebuilds the chips when the list changed; marks the chip of `selected`.
  void setCategories(const std::vector<std::string>& categories,
                     const std::optional<std::string>& selected);
  const std::vector<std::string>& categories() const { return categories_; }
  // Each chip then says how many of its articles are unread ("Tecnologia · 3"); none: the
  // names alone.
  void setUnreadCounts(const std::optional<UnreadCounts>& counts);

 protected:
  bool on_scroll_event(GdkEventScroll* event) override;

 private:
  Gtk::ToggleButton& addChip(const std::string& label, const std::string& key,
                             std::optional<std::string> category);
  void markSelected();
  void showCounts();

  OnSelected onSelected_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  CutNote cutNote_{"category_cut_note", "categorie", CutNote::Gender::feminine};
  std::vector<std::string> categories_;
  std::optional<std::string> selected_;
  // "Tutte" first, then one per category; the category of each (none for "Tutte").
  std::vector<std::pair<std::unique_ptr<Gtk::ToggleButton>, std::optional<std::string>>> chips_;
  bool marking_ = false;
  std::optional<UnreadCounts> unread_;
};

}  // namespace orvane
