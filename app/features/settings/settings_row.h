// The rows of the settings list: an icon, a title with an optional muted subtitle below
// it, and room at the end (a chevron, a switch, a progress ring). SettingsButtonRow is a
// row the user taps: a flat button named after its key, its title as accessible name and
// its subtitle as accessible description.
#pragma once

#include <gtkmm.h>

#include <string>

namespace orvane {

class SettingsRowContent : public Gtk::Box {
 public:
  SettingsRowContent(const char* iconName, const std::string& title,
                     const std::string& subtitle = {});

  void setSubtitle(const std::string& subtitle);
  std::string subtitle() const { return subtitle_.get_text(); }
  // Puts `widget` at the end of the row; the row does not own it.
  void setEnd(Gtk::Widget& widget);

 private:
  Gtk::Image icon_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label subtitle_;
};

class SettingsButtonRow : public Gtk::Button {
 public:
  // `endIcon` is none for a row without one.
  SettingsButtonRow(const char* key, const char* iconName, const std::string& title,
                    const std::string& subtitle = {}, const char* endIcon = nullptr);

  SettingsRowContent& content() { return content_; }
  void setSubtitle(const std::string& subtitle);

 private:
  SettingsRowContent content_;
  Gtk::Image endIcon_;
};

}  // namespace orvane
