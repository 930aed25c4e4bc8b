// The update card's place in a screen (the top of the feed, the settings list): a card of
// its own while the update state has a release that is available, nothing otherwise. Each
// slot's card keeps its own phase; "Ignora" on one hides every slot at once.
#pragma once

#include <gtkmm/box.h>

namespace orvane {

class ServiceContainer;

class UpdateCardSlot : public Gtk::Box {
 public:
  explicit UpdateCardSlot(ServiceContainer& services);
};

}  // namespace orvane
