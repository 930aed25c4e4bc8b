/*
 * Turns a SourceSelection into toggle buttons and reports taps as a TagChoice. A tap does not
 * settle which chip is marked: it goes out through onChosen_, and the owner is expected to answer
 * with show(), which rebuilds the chips if needed and then sets every mark.
 */
#include "features/sources/tag_filter_bar.h"

#include <algorithm>

namespace orvane {

TagFilterBar::TagFilterBar(OnChosen onChosen) : onChosen_(std::move(onChosen)) {
  set_name("sources_tag_filter");
  get_style_context()->add_class("tag-filter-bar");
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  row_.set_margin_top(4);
  row_.set_margin_bottom(8);
  // Packed from the end, so the note stays behind chips that are added later from the start.
  row_.pack_end(cutNote_, Gtk::PACK_SHRINK);
  add(row_);
}

void TagFilterBar::show(const SourceSelection& selection) {
  std::vector<Chip> chips{{"Tutte", "tag_filter_all", {}, selection.showsAll()}};
  // With 130 tags, 100 get a chip and the note reports 30.
  const std::size_t shown = std::min(selection.counts.size(), kMaxTagChips);
  cutNote_.update(shown, selection.counts.size() - shown);
  for (std::size_t i = 0; i < shown; ++i) {
    const TagCount& count = selection.counts[i];
    chips.push_back({count.tag + " (" + std::to_string(count.count) + ")",
                     "tag_filter_" + count.tag,
                     {count.tag, false},
                     selection.effectiveTag == count.tag});
  }
  chips.push_back({"Senza tag (" + std::to_string(selection.untaggedCount) + ")",
                   "tag_filter_untagged",
                   {std::nullopt, true},
                   selection.effectiveUntaggedOnly});
  std::vector<std::string> labels;
  // The label holds the count, so a tag going from 3 to 4 sources rebuilds the row; the mark is
  // left out on purpose, as mark() handles it.
  for (const Chip& chip : chips) labels.push_back(chip.key + "\n" + chip.label);
  // The same chips keep their widgets (and the keyboard focus); only the mark moves.
  if (labels != labels_) {
    labels_ = std::move(labels);
    rebuild(chips);
  }
  mark(chips);
}

void TagFilterBar::rebuild(const std::vector<Chip>& chips) {
  // The chip that was tapped may be among those replaced: it goes once its signal is over.
  for (auto& chip : chips_) row_.remove(*chip);
  retired_.retire(chips_);
  for (const Chip& chip : chips) addChip(chip);
  row_.show_all();
}

void TagFilterBar::addChip(const Chip& chip) {
  auto button = std::make_unique<Gtk::ToggleButton>(chip.label);
  button->set_name(chip.key);
  button->get_style_context()->add_class("chip");
  button->set_focus_on_click(false);
  button->signal_toggled().connect([this, choice = chip.choice] {
    // set_active() in mark() also fires this signal, and without the flag each redraw would be
    // reported as a tap.
    if (marking_) return;
    if (onChosen_) onChosen_(choice);  // which chip is marked follows the choice (mark())
  });
  row_.pack_start(*button, Gtk::PACK_SHRINK);
  chips_.push_back(std::move(button));
}

void TagFilterBar::mark(const std::vector<Chip>& chips) {
  marking_ = true;
  for (std::size_t i = 0; i < chips.size() && i < chips_.size(); ++i)
    chips_[i]->set_active(chips[i].marked);
  marking_ = false;
}

}  // namespace orvane
