/*
 * Collects retired widgets in a vector that a single idle callback empties, connecting a new one
 * only when none is pending.
 */
#include "core/ui/retired_widgets.h"

namespace orvane {

RetiredWidgets::~RetiredWidgets() {
  deleting_.disconnect();
}

void RetiredWidgets::retire(std::unique_ptr<Gtk::Widget> widget) {
  if (!widget) return;
  retired_.push_back(std::move(widget));
  if (!deleting_.connected())
    deleting_ = Glib::signal_idle().connect([this] {
      retired_.clear();
      return false;
    });
}

}  // namespace orvane
