#include "features/feed/feed_grid.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

constexpr int kRowPitch = ArticleCard::kHeight + FeedGrid::kSpacing;

}  // namespace

FeedGrid::FeedGrid(Glib::RefPtr<Gtk::Adjustment> scroll, MakeCard make, BindCard bind)
    : scroll_(std::move(scroll)), make_(std::move(make)), bind_(std::move(bind)) {
  set_has_window(false);
  set_redraw_on_allocate(false);
  scroll_->signal_value_changed().connect(sigc::mem_fun(*this, &FeedGrid::bindItemsInView));
  scroll_->signal_changed().connect(sigc::mem_fun(*this, &FeedGrid::bindItemsInView));
}

FeedGrid::~FeedGrid() {
  if (bindingAhead_ != 0) remove_tick_callback(bindingAhead_);
  // Unparented first, the cards are then deleted without calling back into the grid.
  for (Slot& slot : slots_) gtk_widget_unparent(GTK_WIDGET(slot.card->gobj()));
}

void FeedGrid::setColumns(int columns) {
  if (columns == columns_) return;
  columns_ = columns;
  queue_resize();
}

void FeedGrid::setCount(std::size_t count, std::size_t changedFrom) {
  count_ = count;
  const Range ahead = allocated_ ? itemsInView(kRowsAhead) : Range{0, count_};
  for (Slot& slot : slots_) {
    if (!slot.index || *slot.index < changedFrom) continue;
    // Cards far from the view wait hidden rather than show their new items.
    if (*slot.index < count_ && ahead.contains(*slot.index)) {
      bind_(*slot.card, *slot.index);
    } else {
      slot.index.reset();
      slot.card->hide();
    }
  }
  queue_resize();
  bindItemsInView();
}

void FeedGrid::addSpareCards(std::vector<std::unique_ptr<ArticleCard>> cards) {
  for (auto& card : cards) {
    card->hide();
    card->set_parent(*this);
    slots_.push_back({std::move(card), std::nullopt});
  }
}

ArticleCard* FeedGrid::cardAt(std::size_t index) const {
  for (const Slot& slot : slots_) {
    if (slot.index == index) return slot.card.get();
  }
  return nullptr;
}

std::optional<std::size_t> FeedGrid::indexOf(const Gtk::Widget& card) const {
  for (const Slot& slot : slots_) {
    if (slot.card.get() == &card) return slot.index;
  }
  return std::nullopt;
}

void FeedGrid::forEachCard(const std::function<void(ArticleCard&)>& action) const {
  for (const Slot& slot : slots_) {
    if (slot.index) action(*slot.card);
  }
}

void FeedGrid::focusItem(std::size_t index) {
  if (index >= count_ || !allocated_) return;
  Gdk::Rectangle area = slotArea(index);
  // Moving the position binds the cards of the rows coming into view.
  scroll_->clamp_page(area.get_y(), area.get_y() + area.get_height());
  bindItemsInView();
  if (ArticleCard* card = cardAt(index)) card->grab_focus();
}

int FeedGrid::heightFor(int columns) const {
  const auto rows = static_cast<int>((count_ + columns - 1) / columns);
  return rows == 0 ? 0 : rows * kRowPitch - kSpacing;
}

Gtk::SizeRequestMode FeedGrid::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void FeedGrid::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = kMinCardWidth;
}

void FeedGrid::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = heightFor(columns_);
}

void FeedGrid::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = heightFor(columns_);
}

void FeedGrid::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void FeedGrid::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  allocated_ = true;
  bindItemsInView();
  for (Slot& slot : slots_) {
    if (slot.index) place(*slot.card, *slot.index);
  }
}

FeedGrid::Range FeedGrid::itemsInView(int rowsAround) const {
  // The grid's allocation is in the coordinates of the scrolled content.
  const double top = scroll_->get_value() - get_allocation().get_y();
  const double bottom = top + scroll_->get_page_size();
  const double firstRow = std::max(0.0, std::floor(top / kRowPitch) - rowsAround);
  const double lastRow = std::max(-1.0, std::floor(bottom / kRowPitch) + rowsAround);
  const auto columns = static_cast<std::size_t>(columns_);
  return {std::min(count_, static_cast<std::size_t>(firstRow) * columns),
          std::min(count_, static_cast<std::size_t>(lastRow + 1) * columns)};
}

void FeedGrid::bindItemsInView() {
  if (!allocated_) return;
  const Range view = itemsInView(0);
  for (std::size_t index = view.first; index < view.last; ++index) {
    if (!cardAt(index)) bindItem(index);
  }
  if (bindingAhead_ == 0 && nextItemAhead())
    bindingAhead_ = add_tick_callback(sigc::mem_fun(*this, &FeedGrid::bindOneAhead));
}

bool FeedGrid::bindOneAhead(const Glib::RefPtr<Gdk::FrameClock>&) {
  if (std::optional<std::size_t> next = nextItemAhead()) {
    bindItem(*next);
    if (nextItemAhead()) return true;
  }
  bindingAhead_ = 0;
  return false;
}

std::optional<std::size_t> FeedGrid::nextItemAhead() const {
  if (!allocated_) return std::nullopt;
  const Range view = itemsInView(0);
  const Range ahead = itemsInView(kRowsAhead);
  // The nearest to the view first, below and above in turn.
  for (std::size_t distance = 0;; ++distance) {
    const bool below = view.last + distance < ahead.last;
    const bool above = view.first >= ahead.first + distance + 1;
    if (!below && !above) return std::nullopt;
    if (below && !cardAt(view.last + distance)) return view.last + distance;
    if (above && !cardAt(view.first - distance - 1)) return view.first - distance - 1;
  }
}

void FeedGrid::bindItem(std::size_t index) {
  // A card without an item, else the card farthest away among those beyond the rows
  // kept ahead (never the focused one), else a new card.
  const Range ahead = itemsInView(kRowsAhead);
  const std::optional<std::size_t> focused = focusedItem();
  Slot* chosen = nullptr;
  std::size_t farthest = 0;
  for (Slot& slot : slots_) {
    if (!slot.index) {
      chosen = &slot;
      break;
    }
    if (ahead.contains(*slot.index) || slot.index == focused) continue;
    const std::size_t distance = *slot.index > index ? *slot.index - index : index - *slot.index;
    if (chosen == nullptr || distance > farthest) {
      chosen = &slot;
      farthest = distance;
    }
  }
  if (chosen == nullptr) {
    slots_.push_back({make_(index), index});
    chosen = &slots_.back();
    chosen->card->set_parent(*this);
  } else {
    chosen->index = index;
    bind_(*chosen->card, index);
  }
  chosen->card->show();
  place(*chosen->card, index);
}

Gdk::Rectangle FeedGrid::slotArea(std::size_t index) const {
  const Gtk::Allocation allocation = get_allocation();
  const int column = static_cast<int>(index % static_cast<std::size_t>(columns_));
  const int row = static_cast<int>(index / static_cast<std::size_t>(columns_));
  // Equal columns: the width left by the gaps shared out, the rounding spread over them.
  const int shared = allocation.get_width() - (columns_ - 1) * kSpacing;
  const int left = column * shared / columns_ + column * kSpacing;
  const int right = (column + 1) * shared / columns_ + column * kSpacing;
  return {allocation.get_x() + left, allocation.get_y() + row * kRowPitch, right - left,
          ArticleCard::kHeight};
}

void FeedGrid::place(ArticleCard& card, std::size_t index) {
  if (!allocated_) return;
  // Measured before allocated, as GTK expects of every child.
  int minimum = 0;
  int natural = 0;
  card.get_preferred_width(minimum, natural);
  card.get_preferred_height(minimum, natural);
  Gtk::Allocation area = slotArea(index);
  card.size_allocate(area);
}

std::optional<std::size_t> FeedGrid::focusedItem() const {
  const Gtk::Widget* child = get_focus_child();
  return child ? indexOf(*child) : std::nullopt;
}

void FeedGrid::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // The callback may remove the child it is given.
  std::vector<GtkWidget*> children;
  children.reserve(slots_.size());
  for (const Slot& slot : slots_) children.push_back(GTK_WIDGET(slot.card->gobj()));
  for (GtkWidget* child : children) callback(child, data);
}

void FeedGrid::on_remove(Gtk::Widget* child) {
  // Only a card being destroyed leaves this way: the grid lets go of it unparented.
  auto slot = std::find_if(slots_.begin(), slots_.end(),
                           [child](const Slot& each) { return each.card.get() == child; });
  if (slot == slots_.end()) return;
  gtk_widget_unparent(GTK_WIDGET(child->gobj()));
  static_cast<void>(slot->card.release());
  slots_.erase(slot);
}

GType FeedGrid::child_type_vfunc() const {
  return G_TYPE_NONE;  // the grid makes its cards itself
}

bool FeedGrid::on_focus(Gtk::DirectionType direction) {
  const bool forward = direction == Gtk::DIR_TAB_FORWARD;
  const bool backward = direction == Gtk::DIR_TAB_BACKWARD;
  if (const std::optional<std::size_t> current = focusedItem()) {
    // Within the card first (its cluster badge), then on to the next item of the list.
    if (ArticleCard* card = cardAt(*current); card && card->child_focus(direction)) return true;
    if (forward && *current + 1 < count_) {
      focusItem(*current + 1);
      return true;
    }
    if (backward && *current > 0) {
      focusItem(*current - 1);
      return true;
    }
    return false;
  }
  if (count_ == 0) return false;
  if (forward) {
    focusItem(0);
  } else if (backward) {
    focusItem(count_ - 1);
  } else {
    // An arrow key from above or below: the first card at least half in view.
    const double top = scroll_->get_value() - get_allocation().get_y();
    const auto row = static_cast<std::size_t>(std::max(0.0, std::round(top / kRowPitch)));
    focusItem(std::min(count_ - 1, row * static_cast<std::size_t>(columns_)));
  }
  return true;
}

}  // namespace orvane
