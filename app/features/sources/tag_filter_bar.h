// The sources screen's filter: one sideways-scrolling row of chips, "Tutte", one per tag
// ("tag (count)") and "Senza tag (count)". Tapping a chip chooses it; tapping the chosen
// one keeps it chosen. Named "tag_filter_all", "tag_filter_" + tag, "tag_filter_untagged".
// Past kMaxTagChips tags, a note at the end of the row says how many it leaves out.
#pragma once

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/cut_note.h"
#include "core/ui/retired_widgets.h"
#include "features/sources/source_filter.h"

namespace orvane {

class TagFilterBar : public Gtk::ScrolledWindow {
 public:
  using OnChosen = std::function<void(TagChoice)>;

  static constexpr std::size_t kMaxTagChips = 100;

  explicit TagFilterBar(OnChosen onChosen);

  // The chips of `selection`, the one it applies marked.
  void show(const SourceSelection& selection);

 private:
  struct Chip {
    std::string label;
    std::string key;
    TagChoice choice;
    bool marked;
  };
  void rebuild(const std::vector<Chip>& chips);
  void addChip(const Chip& chip);
  void mark(const std::vector<Chip>& chips);

  OnChosen onChosen_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  CutNote cutNote_{"tag_filter_cut_note", "tag", CutNote::Gender::masculine};
  std::vector<std::string> labels_;  // of the chips shown, in order
  std::vector<std::unique_ptr<Gtk::ToggleButton>> chips_;
  RetiredWidgets retired_;
  bool marking_ = false;
};

}  // namespace orvane
