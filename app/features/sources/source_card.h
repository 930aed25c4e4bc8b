// One source in the sources screen's list: the type badge, the source's name, its type
// and its tags as small chips, and the "Azioni" menu ("Modifica", "Elimina"). Activating
// the row (a click, Enter) edits the source, as "Modifica" does. Named "source_" + id,
// the menu button "source_menu_" + id, its entries "source_menu_" + id + "_edit" and
// "_delete".
#pragma once

#include <gtkmm.h>

#include <functional>

#include "core/models/source.h"

namespace orvane {

class SourceCard : public Gtk::ListBoxRow {
 public:
  using Action = std::function<void(const Source&)>;

  SourceCard(const Source& source, Action onEdit, Action onDelete);

  const Source& source() const { return source_; }
  Gtk::MenuButton& menuButton() { return menu_; }
  Gtk::Popover& menu() { return popover_; }

 private:
  Gtk::Button& addMenuEntry(const char* label, const char* value, Action action);

  Source source_;
  Gtk::Box card_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box badge_;
  Gtk::Image typeIcon_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label title_;
  Gtk::Label type_;
  Gtk::FlowBox tags_;
  Gtk::MenuButton menu_;
  Gtk::Popover popover_;
  Gtk::Box entries_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace orvane
