/*
 * Maps the four states of a screen to named pages of a GtkStack. The ring is added by the
 * constructor and, as the first visible child, is the page on show at the start. The other views
 * must be added before they are asked for: GTK warns about an unknown page name and keeps the
 * current page.
 */
#include "core/ui/status_stack.h"

namespace orvane {
namespace {

constexpr const char* kLoading = "loading";
constexpr const char* kError = "error";
constexpr const char* kEmpty = "empty";
constexpr const char* kContent = "content";

}  // namespace

StatusStack::StatusStack(const std::string& key) {
  // Sized by the page on show, as the hidden views of a box were not counted.
  set_homogeneous(false);
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  set_hexpand(true);
  set_vexpand(true);
  ring_.set_name(key + "_loading");
  ring_.set_halign(Gtk::ALIGN_CENTER);
  ring_.set_valign(Gtk::ALIGN_CENTER);
  addPage(ring_, kLoading);
  show();
  // Set after the stack has shown itself, so an outer show_all() cannot reveal what a view has
  // hidden.
  set_no_show_all(true);
}

void StatusStack::addPage(Gtk::Widget& view, const char* page) {
  // Comes before add() because GtkStack switches only to a visible child.
  view.show_all();
  add(view, page);
}

void StatusStack::setError(Gtk::Widget& view) {
  addPage(view, kError);
}

void StatusStack::setEmpty(Gtk::Widget& view) {
  addPage(view, kEmpty);
}

void StatusStack::setContent(Gtk::Widget& view) {
  addPage(view, kContent);
}

void StatusStack::showLoading() {
  set_visible_child(kLoading);
}

void StatusStack::showError() {
  set_visible_child(kError);
}

void StatusStack::showEmpty() {
  set_visible_child(kEmpty);
}

void StatusStack::showContent() {
  set_visible_child(kContent);
}

bool StatusStack::showsContent() const {
  return get_visible_child_name() == kContent;
}

}  // namespace orvane
