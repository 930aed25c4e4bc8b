// The centred notices that stand for a list: the error view with its "Riprova" button and
// the empty view. Each screen gives its own texts and identity keys.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

namespace orvane {

// Centred with a margin of 32: the offline cloud (48 px, error colour), `title`, the
// message in a muted colour, and a button with the refresh icon and "Riprova".
class ErrorStateView : public Gtk::Box {
 public:
  ErrorStateView(const char* key, const char* title, const char* retryKey,
                 std::function<void()> onRetry);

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

// Centred with a margin of 32: an icon (56 px, primary colour), `title` and `message`
// in a muted colour.
class EmptyStateView : public Gtk::Box {
 public:
  EmptyStateView(const char* key, const char* iconName, const char* title, const char* message);

 private:
  Gtk::Image icon_;
  Gtk::Label title_;
  Gtk::Label message_;
};

}  // namespace orvane
