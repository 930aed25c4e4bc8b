// What a screen reader walks of the article's body: its blocks in reading order, as the
// children of the text view's own accessible (which keeps the whole text, to read on or to
// select): each heading, paragraph, list item, quote, row or caption by its text, after it
// each of its links by its text (its address as description) and the images in its lines,
// each image by its alternative text (one without is left out), each rule as a separator.
#pragma once

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace orvane {

struct ReadingItem {
  AtkRole role;
  std::string name;
  std::string description;
  GtkWidget* widget = nullptr;  // a child of the view (an embed), which its accessible stands for
};

// The items of one body and the accessible objects made for them, each when first asked.
class ReadingOrder {
 public:
  ReadingOrder() = default;
  ~ReadingOrder();
  ReadingOrder(const ReadingOrder&) = delete;
  ReadingOrder& operator=(const ReadingOrder&) = delete;

  // The objects made for the items before are let go (their parent gone).
  void set(std::vector<ReadingItem> items);
  int count() const { return static_cast<int>(items_.size()); }
  // A new reference to the item's object, under `parent`; null past the end.
  AtkObject* ref(int index, AtkObject* parent);

 private:
  void release();

  std::vector<ReadingItem> items_;
  std::vector<AtkObject*> objects_;
};

// The accessible type of a text view whose children are those of the ReadingOrder that
// `orderOf` finds for its widget.
GType readingTextViewAccessibleType(ReadingOrder* (*orderOf)(GtkWidget* widget));

}  // namespace orvane
