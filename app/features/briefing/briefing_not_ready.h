// The view of today's briefing while it does not exist yet: the sun, "Il briefing di
// oggi" and when it will be ready ("Sarà pronto alle 7:00.") or "Non è ancora pronto."
// with "Prepara ora"; while a preparation runs, its progress card; after a failed one,
// its message with "Riprova". Centred and scrollable, at most 520 wide.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "core/models/iso_time.h"
#include "core/ui/progress_ring.h"
#include "core/ui/width_clamp.h"

namespace orvane {

class NotReadyContent : public Gtk::ScrolledWindow {
 public:
  static constexpr int kMaxWidth = 520;

  struct View {
    std::optional<DateTime> expectedAt;
    bool scheduledInFuture = false;
    bool generating = false;
    std::optional<std::string> generateError;
  };

  explicit NotReadyContent(std::function<void()> generate);

  void show(const View& view);

 private:
  WidthClamp clamp_{kMaxWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Image sun_;
  Gtk::Label title_;
  Gtk::Label message_;
  Gtk::Button generate_;
  Gtk::Image generateIcon_;
  Gtk::Label generateLabel_;
  Gtk::Box generating_{Gtk::ORIENTATION_HORIZONTAL, 12};
  ProgressRing ring_{18};
  Gtk::Label generatingText_;
  Gtk::Box failure_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label failureText_;
  Gtk::Button retry_;
};

}  // namespace orvane
