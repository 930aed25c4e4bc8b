// The update card's place in a screen (the top of the feed, the settings list): a card of
// its own while the update state has a release that is available, nothing otherwise. Each
// slot's card keeps its own phase; "Ignora" on one hides every slot at once.
#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "core/ui/retired_widgets.h"

namespace orvane {

class ServiceContainer;
class UpdateCard;
class UpdateManager;

class UpdateCardSlot : public Gtk::Box {
 public:
  explicit UpdateCardSlot(ServiceContainer& services);
  ~UpdateCardSlot() override;

 private:
  void onUpdateChanged();

  ServiceContainer& services_;
  UpdateManager& manager_;
  std::unique_ptr<UpdateCard> card_;
  sigc::connection changed_;
  // A card that went away is dropped once the control that sent it away is done.
  RetiredWidgets retired_;
};

}  // namespace orvane
