// Transient messages: a short text at the bottom centre of the window for 4 seconds
// ("Fonte aggiunta", a failure's message). Screens ask the container's TransientMessages
// to show a text; the one TransientMessageBar in the root overlay shows it. A newer message
// replaces the one shown and gets its own full time.
#pragma once

#include <gtkmm.h>

#include <chrono>
#include <string>

namespace orvane {

class ServiceContainer;

class TransientMessages {
 public:
  static constexpr std::chrono::milliseconds kDuration{4000};

  explicit TransientMessages(ServiceContainer& services);
  TransientMessages(const TransientMessages&) = delete;
  TransientMessages& operator=(const TransientMessages&) = delete;

  // Emits signalShow() with `text`; an empty text is ignored.
  void show(std::string text);

  sigc::signal<void(const std::string&)>& signalShow() { return show_; }

 private:
  sigc::signal<void(const std::string&)> show_;
};

// The bar: a revealer at the bottom centre (to be added as an overlay child) holding one
// label on the inverse surface colours, readable in both variants of the theme. Named
// "transient_message", its label "transient_message_text"; for assistive technologies
// it is a notification named after the text.
class TransientMessageBar : public Gtk::Revealer {
 public:
  explicit TransientMessageBar(TransientMessages& messages,
                               std::chrono::milliseconds duration = TransientMessages::kDuration);
  ~TransientMessageBar() override;

  // Whether a message is shown (or sliding in), and its text (kept while sliding out).
  bool showing() const { return get_reveal_child(); }
  std::string text() const { return label_.get_text(); }

 private:
  void present(const std::string& text);
  bool expire();

  std::chrono::milliseconds duration_;
  Gtk::Box box_;
  Gtk::Label label_;
  sigc::connection shown_;
  sigc::connection timer_;
};

}  // namespace orvane
