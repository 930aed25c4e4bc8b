// FeedGrid: the feed's grid of equal cards (ArticleCard, 320 high, 12 apart) over a list
// of any length. Only the rows in and near the visible part of the scrolled window have
// card widgets: a card far from the view is bound to an article coming into it, so the
// cost of a frame and the memory do not grow with the list. The grid is as high as all
// its rows, so the scroll bar and paging see the whole list.
//
// The rows in view get their cards at once; those of the kRowsAhead rows above and
// below it one card per frame, so that a scroll finds them ready and no frame lays out
// a whole row of new cards.
//
// The focused card keeps its article until the focus leaves it. Tab walks through every
// card of the list in order (scrolling each into view), not only through those that
// have a widget now.
#pragma once

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "content/article_cards.h"

namespace orvane {

class FeedGrid : public Gtk::Container {
 public:
  static constexpr int kSpacing = 12;
  static constexpr int kMinCardWidth = 160;
  static constexpr int kRowsAhead = 2;

  // Makes a card for the item at an index, and binds an existing card to one.
  using MakeCard = std::function<std::unique_ptr<ArticleCard>(std::size_t index)>;
  using BindCard = std::function<void(ArticleCard& card, std::size_t index)>;

  // `scroll` is the vertical position of the scrolled window the grid is in.
  FeedGrid(Glib::RefPtr<Gtk::Adjustment> scroll, MakeCard make, BindCard bind);
  ~FeedGrid() override;

  void setColumns(int columns);
  int columns() const { return columns_; }
  // The number of items; the cards of items from `changedFrom` on are bound again.
  void setCount(std::size_t count, std::size_t changedFrom);
  std::size_t count() const { return count_; }

  // Cards made ahead of need, kept hidden for the next items.
  void addSpareCards(std::vector<std::unique_ptr<ArticleCard>> cards);
  // The card of the item at `index`, when it has one now.
  ArticleCard* cardAt(std::size_t index) const;
  // The item a card of this grid shows.
  std::optional<std::size_t> indexOf(const Gtk::Widget& card) const;
  void forEachCard(const std::function<void(ArticleCard&)>& action) const;
  // Scrolls the item's row into view and gives its card the focus.
  void focusItem(std::size_t index);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  struct Slot {
    std::unique_ptr<ArticleCard> card;
    std::optional<std::size_t> index;  // none: hidden, free for the next item
  };
  // Items [first, last).
  struct Range {
    std::size_t first;
    std::size_t last;
    bool contains(std::size_t index) const { return index >= first && index < last; }
  };

  int heightFor(int columns) const;
  // The items of the rows in view and of `rowsAround` rows above and below.
  Range itemsInView(int rowsAround) const;
  // Gives the items in view their cards, and starts binding those ahead.
  void bindItemsInView();
  bool bindOneAhead(const Glib::RefPtr<Gdk::FrameClock>& clock);
  // The item without a card in the rows ahead that is nearest to the view.
  std::optional<std::size_t> nextItemAhead() const;
  void bindItem(std::size_t index);
  Gdk::Rectangle slotArea(std::size_t index) const;
  void place(ArticleCard& card, std::size_t index);
  std::optional<std::size_t> focusedItem() const;

  Glib::RefPtr<Gtk::Adjustment> scroll_;
  MakeCard make_;
  BindCard bind_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  int columns_ = 1;
  bool allocated_ = false;
  guint bindingAhead_ = 0;  // the tick callback binding the rows ahead
};

}  // namespace orvane
