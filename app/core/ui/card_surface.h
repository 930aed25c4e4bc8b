// CardSurface: a card that acts as one button (a click, Enter or Space runs it; its CSS
// node is a button's, so the button rules draw it) but, unlike Gtk::Button, keeps its
// content in reach: a screen reader finds the texts and the buttons inside it, and a
// click on an inner button goes to that button, not to the card.
//
// Tab stops on the card and then on its inner action (a badge, a row's trailing button),
// when it has a visible one.
//
// A class derived from CardSurface must itself name the GType, first in its initialiser
// list: `Glib::ObjectBase(CardSurface::kTypeName)` (a virtual base is initialised by the
// most derived class only).
#pragma once

#include <glibmm/extraclassinit.h>
#include <gtkmm.h>

namespace orvane {

class CardSurface : public Glib::ExtraClassInit, public Gtk::EventBox {
 public:
  static constexpr const char* kTypeName = "OrvaneCardSurface";

  CardSurface();

  // Runs on a click, Enter, Space and an assistive technology's "click" action.
  sigc::signal<void()>& signal_activated() { return activated_; }
  void setInnerAction(Gtk::Widget* inner) { innerAction_ = inner; }

 protected:
  bool on_focus(Gtk::DirectionType direction) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;

 private:
  // The CSS border and padding around the content.
  Gtk::Border insets() const;
  // The content's size along `orientation` (for `forSize` across it, when not negative)
  // with the insets.
  void measure(Gtk::Orientation orientation, int forSize, int& minimum, int& natural) const;

  sigc::signal<void()> activated_;
  Gtk::Widget* innerAction_ = nullptr;
  bool pressed_ = false;
};

}  // namespace orvane
