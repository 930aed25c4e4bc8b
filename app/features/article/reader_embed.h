// The stand-in for content a page embeds (a video, a post, a frame), which the reader never
// loads: "Contenuto incorporato · <host>" and, for a web address, "Apri nel browser"
// ("article_embed_open"), named for screen readers after the host too.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

namespace orvane {

class EmbedPlaceholder : public Gtk::Box {
 public:
  // `open` gets the address when the button is pressed.
  EmbedPlaceholder(const std::string& address, std::function<void(const std::string&)> open);

 private:
  Gtk::Image icon_;
  Gtk::Label label_;
  Gtk::Button open_;
};

}  // namespace orvane
