// The rows of a long list, built a batch at a time so that no frame waits for the whole
// list: the first batch at once, the next in an idle whenever the scrolled list comes
// within kLoadMoreDistance of its end (scroll_end.h) or the keyboard reaches one of the
// last rows built, until every item has its row. The items stay the owner's: a filter or
// a search goes over all of them, built or not.
#pragma once

#include <gtkmm.h>

#include <cstddef>
#include <functional>

namespace orvane {

class GrowingRows {
 public:
  // A screenful and more on a tall window.
  static constexpr std::size_t kBatch = 30;

  // Appends the row of item `index`; called in order of the index.
  using BuildRow = std::function<void(std::size_t index)>;

  GrowingRows(Glib::RefPtr<Gtk::Adjustment> position, BuildRow buildRow);
  ~GrowingRows();
  GrowingRows(const GrowingRows&) = delete;
  GrowingRows& operator=(const GrowingRows&) = delete;

  // A new list of `count` items, none of whose rows are there: builds rows now up to
  // `wanted` (at least a batch), the rest as the view needs them.
  void reset(std::size_t count, std::size_t wanted = kBatch);
  std::size_t built() const { return built_; }
  // Item `index` took the keyboard focus: near the last row built, the next batch comes.
  void focused(std::size_t index);

 private:
  void buildUpTo(std::size_t end);
  void onPositionChanged();
  void scheduleBatch();

  Glib::RefPtr<Gtk::Adjustment> position_;
  BuildRow buildRow_;
  std::size_t count_ = 0;
  std::size_t built_ = 0;
  sigc::connection valueChanged_;
  sigc::connection changed_;
  sigc::connection pendingBatch_;
};

}  // namespace orvane
