// The home shell's navigation: the five sections as a group of items of which exactly
// one is selected. As a rail (vertical, for wide windows) it carries the newspaper mark
// on top; as a bottom bar (horizontal, for narrow windows) the items share the width.
// Every label is always shown. Each item carries its section's identity key.
#pragma once

#include <gtkmm.h>

#include <array>
#include <memory>

#include "core/ui/newspaper_mark.h"
#include "features/home/home_sections.h"

namespace orvane {

class NavigationBar : public Gtk::Box {
 public:
  enum class Kind { rail, bottomBar };

  explicit NavigationBar(Kind kind);
  ~NavigationBar() override;

  // Marks `index` as the current section; emits nothing.
  void setSelected(int index);

  // Emitted when the user chooses an item, also the one already selected.
  sigc::signal<void(int)>& signalChosen() { return chosen_; }

 private:
  struct Item {
    Gtk::RadioButton button;
    Gtk::Box content{Gtk::ORIENTATION_VERTICAL, 4};
    Gtk::Image icon;
    Gtk::Label label;
  };

  void onClicked(int index);

  std::unique_ptr<NewspaperMark> mark_;
  Gtk::Box items_;
  std::array<std::unique_ptr<Item>, kHomeSectionCount> entries_;
  int selected_ = -1;
  bool syncing_ = false;
  sigc::signal<void(int)> chosen_;
};

}  // namespace orvane
