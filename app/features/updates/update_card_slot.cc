#include "features/updates/update_card_slot.h"

namespace orvane {

UpdateCardSlot::UpdateCardSlot(ServiceContainer&) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("update_card_slot");
  set_no_show_all(true);
}

}  // namespace orvane
