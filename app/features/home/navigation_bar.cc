/*
 * Shows the home sections as linked radio buttons, in a column or a row, and keeps their icons in
 * step with the selection. A user's click goes through onClicked() and leaves as signalChosen()
 * with the section's index; the click alone swaps no icon. The owner answers with setSelected(),
 * which moves the active button, the icons and selected_ together. syncing_ keeps that second path
 * from being taken for a click.
 */
#include "features/home/navigation_bar.h"

namespace orvane {

NavigationBar::NavigationBar(Kind kind)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      items_(kind == Kind::rail ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL,
             kind == Kind::rail ? 8 : 4) {
  const bool rail = kind == Kind::rail;
  set_name(rail ? "home_navigation_rail" : "home_bottom_bar");
  get_style_context()->add_class(rail ? "navigation-rail" : "bottom-bar");

  if (rail) {
    mark_ = std::make_unique<NewspaperMark>(32);
    mark_->get_style_context()->add_class("primary-icon");
    mark_->set_margin_top(4);
    mark_->set_margin_bottom(20);
    pack_start(*mark_, Gtk::PACK_SHRINK);
    items_.set_valign(Gtk::ALIGN_START);
  }
  pack_start(items_, rail ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);

  // The same group object goes through every turn, so activating one button releases the others.
  // GTK leaves the first one active, although selected_ is still -1 until setSelected() is called.
  Gtk::RadioButton::Group group;
  for (int index = 0; index < kHomeSectionCount; ++index) {
    const HomeSectionInfo& info = kHomeSections[index];
    auto item = std::make_unique<Item>();
    item->button.set_group(group);
    // Draws the item as a plain button, without the round radio indicator.
    item->button.set_mode(false);
    item->button.set_relief(Gtk::RELIEF_NONE);
    item->button.set_name(info.key);
    item->button.get_style_context()->add_class("navigation-item");
    if (!rail) item->button.set_halign(Gtk::ALIGN_CENTER);

    item->icon.set_from_icon_name(info.icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
    item->icon.set_pixel_size(24);
    item->label.set_text(info.label);
    item->label.get_style_context()->add_class("navigation-label");
    item->content.pack_start(item->icon, Gtk::PACK_SHRINK);
    item->content.pack_start(item->label, Gtk::PACK_SHRINK);
    item->button.add(item->content);

    item->button.signal_clicked().connect([this, index] { onClicked(index); });
    items_.pack_start(item->button, rail ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
    entries_[index] = std::move(item);
  }
  show_all_children();
}

NavigationBar::~NavigationBar() = default;

void NavigationBar::setSelected(int index) {
  if (index < 0 || index >= kHomeSectionCount) return;
  // Activating a radio item emits its click: that is no choice of the user's.
  syncing_ = true;
  entries_[index]->button.set_active(true);
  syncing_ = false;
  // This check comes after set_active() on purpose: a click may have moved the active button while
  // selected_ stayed put, and calling with the old index must still move it back.
  if (index == selected_) return;
  // On the first call selected_ is -1 and there is no icon to restore. Going from 0 to 2, item 0
  // gets its plain icon back and item 2 its selected one.
  if (selected_ >= 0) {
    entries_[selected_]->icon.set_from_icon_name(kHomeSections[selected_].icon,
                                                 Gtk::ICON_SIZE_LARGE_TOOLBAR);
  }
  entries_[index]->icon.set_from_icon_name(kHomeSections[index].selectedIcon,
                                           Gtk::ICON_SIZE_LARGE_TOOLBAR);
  selected_ = index;
}

void NavigationBar::onClicked(int index) {
  // The item losing the selection is "clicked" too, by the group.
  if (syncing_ || !entries_[index]->button.get_active()) return;
  chosen_.emit(index);
}

}  // namespace orvane
