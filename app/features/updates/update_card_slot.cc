/*
 * Keeps one card alive for as long as the manager offers a release, building or retiring it at
 * each change signal.
 */
#include "features/updates/update_card_slot.h"

#include "core/service_container.h"
#include "core/updates/update_manager.h"
#include "features/updates/update_card.h"

namespace orvane {

UpdateCardSlot::UpdateCardSlot(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      manager_(services.get<UpdateManager>()) {
  set_name("update_card_slot");
  // Otherwise a show_all() on the screen would reveal an empty slot.
  set_no_show_all(true);
  changed_ = manager_.signalChanged().connect([this] { onUpdateChanged(); });
  onUpdateChanged();
}

UpdateCardSlot::~UpdateCardSlot() {
  // The lambda captures a bare this, which sigc cannot track.
  changed_.disconnect();
}

void UpdateCardSlot::onUpdateChanged() {
  const bool offered = manager_.available().has_value();
  set_visible(offered);
  if (offered && !card_) {
    card_ = std::make_unique<UpdateCard>(services_, manager_);
    pack_start(*card_, Gtk::PACK_SHRINK);
  } else if (!offered && card_) {
    // The card's own "Ignora" may be what is running now.
    remove(*card_);
    retired_.retire(std::move(card_));
  }
}

}  // namespace orvane
