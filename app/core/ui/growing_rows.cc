#include "core/ui/growing_rows.h"

#include <algorithm>

#include "core/ui/scroll_end.h"

namespace orvane {

namespace {

// The keyboard this close to the last row built asks for the next batch.
constexpr std::size_t kFocusMargin = 5;

}  // namespace

GrowingRows::GrowingRows(Glib::RefPtr<Gtk::Adjustment> position, BuildRow buildRow)
    : position_(std::move(position)), buildRow_(std::move(buildRow)) {
  valueChanged_ = position_->signal_value_changed().connect([this] { onPositionChanged(); });
  changed_ = position_->signal_changed().connect([this] { onPositionChanged(); });
}

GrowingRows::~GrowingRows() {
  valueChanged_.disconnect();
  changed_.disconnect();
  pendingBatch_.disconnect();
}

void GrowingRows::reset(std::size_t count, std::size_t wanted) {
  pendingBatch_.disconnect();
  count_ = count;
  built_ = 0;
  buildUpTo(std::max(wanted, kBatch));
  onPositionChanged();
}

void GrowingRows::focused(std::size_t index) {
  if (index + kFocusMargin >= built_) scheduleBatch();
}

void GrowingRows::buildUpTo(std::size_t end) {
  end = std::min(end, count_);
  while (built_ < end) buildRow_(built_++);
}

void GrowingRows::onPositionChanged() {
  if (built_ < count_ && nearTheEnd(position_)) scheduleBatch();
}

void GrowingRows::scheduleBatch() {
  if (built_ >= count_ || pendingBatch_.connected()) return;
  // Not inside the signal: the rows would be added while the list is being laid out.
  pendingBatch_ = Glib::signal_idle().connect([this] {
    buildUpTo(built_ + kBatch);
    return false;
  });
}

}  // namespace orvane
