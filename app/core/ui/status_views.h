// The centred notices that stand in for a list: the error view with "Riprova" and the
// empty view. Each is an icon, 12 below a title in the medium title style, and 4 below
// a muted, centred message, with a margin of 32.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

#include "core/ui/icons.h"

namespace orvane {

// `iconName` (the offline cloud unless told; 48, error colour), `title`, the message, and
// 16 below a filled "Riprova" button with the refresh icon. Named `key` + "_error", the
// button `key` + "_retry".
class ErrorStateView : public Gtk::Box {
 public:
  ErrorStateView(const std::string& key, const std::string& title, std::function<void()> onRetry,
                 const char* iconName = icons::kOffline);

  void setMessage(const std::string& message);
  std::string message() const { return message_.get_text(); }

 private:
  Gtk::Image icon_;
  Gtk::Label title_;
  Gtk::Label message_;
  Gtk::Button retry_;
  Gtk::Box retryContent_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image retryIcon_;
  Gtk::Label retryLabel_;
};

// `iconName` at `iconSize` in the primary colour, `title` and `message`. Named `key`.
class EmptyStateView : public Gtk::Box {
 public:
  EmptyStateView(const std::string& key, const char* iconName, int iconSize,
                 const std::string& title, const std::string& message);

 private:
  Gtk::Image icon_;
  Gtk::Label title_;
  Gtk::Label message_;
};

}  // namespace orvane
