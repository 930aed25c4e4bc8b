// Two notices shared by the screens, neither with controls: the offline strip at the top
// of lists read from the local store, and the error box under the fields of a form.
#pragma once

#include <gtkmm.h>

#include <string>

namespace orvane {

// A strip across the full width in the secondary container: the offline icon (18 px),
// 8 px, and "Offline: stai vedendo i contenuti salvati.". Named "offline_banner".
class OfflineBanner : public Gtk::Box {
 public:
  static constexpr const char* kText = "Offline: stai vedendo i contenuti salvati.";

  OfflineBanner();

 private:
  Gtk::Image icon_;
  Gtk::Label text_;
};

// `message` in a box in the error container, corner radius 12, 12 px inside; the text
// wraps, cut to a few hundred characters (it may come from the service). Named
// "error_banner".
class ErrorBanner : public Gtk::Box {
 public:
  explicit ErrorBanner(const std::string& message);

  void setMessage(const std::string& message);
  std::string message() const { return text_.get_text(); }

 private:
  Gtk::Label text_;
};

}  // namespace orvane
