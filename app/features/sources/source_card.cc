/*
 * Lays out one row from a copy of the source and hands that source to the edit or delete action
 * when a menu entry is clicked. The constructor fills the fixed parts, adds chips only where there
 * are tags, and builds the menu through addMenuEntry. The copy is not refreshed, so a changed
 * source needs a new card.
 */
#include "features/sources/source_card.h"

#include "core/ui/accessible.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/source_icon.h"

namespace orvane {

SourceCard::SourceCard(const Source& source, Action onEdit, Action onDelete) : source_(source) {
  const std::string id = std::to_string(source.id);
  set_name("source_" + id);
  get_style_context()->add_class("source-row");
  card_.get_style_context()->add_class("card");
  card_.get_style_context()->add_class("source-card");

  badge_.get_style_context()->add_class("source-badge");
  badge_.set_valign(Gtk::ALIGN_CENTER);
  badge_.set_size_request(40, 40);
  typeIcon_.set_from_icon_name(sourceTypeIcon(source.type), Gtk::ICON_SIZE_BUTTON);
  typeIcon_.set_pixel_size(20);
  typeIcon_.set_halign(Gtk::ALIGN_CENTER);
  typeIcon_.set_valign(Gtk::ALIGN_CENTER);
  hideFromScreenReaders(typeIcon_);  // the type is the text under the title
  badge_.set_center_widget(typeIcon_);

  title_.set_text(source.displayTitle());
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.get_style_context()->add_class("source-title");
  type_.set_text(sourceTypeLabel(source.type));
  type_.set_xalign(0);
  type_.set_ellipsize(Pango::ELLIPSIZE_END);
  type_.get_style_context()->add_class("caption");
  type_.get_style_context()->add_class("dim-label");
  texts_.set_hexpand(true);
  texts_.set_valign(Gtk::ALIGN_CENTER);
  texts_.pack_start(title_, Gtk::PACK_SHRINK);
  texts_.pack_start(type_, Gtk::PACK_SHRINK);
  if (!source.tags.empty()) {
    tags_.set_selection_mode(Gtk::SELECTION_NONE);
    tags_.set_column_spacing(4);
    tags_.set_row_spacing(4);
    // GTK's default of seven children per line would break a row of short tags early; a high limit
    // leaves the wrapping to the width.
    tags_.set_max_children_per_line(100);
    tags_.set_can_focus(false);
    for (const std::string& tag : source.tags) {
      auto* chip = Gtk::make_managed<Gtk::Label>(tag);
      chip->set_name("source_tag_" + id + "_" + tag);
      chip->get_style_context()->add_class("chip");
      chip->get_style_context()->add_class("small-chip");
      tags_.add(*chip);
      // FlowBox wraps the chip in a child of its own that can take the focus; turning this off
      // lets Tab pass over the tags.
      if (auto* holder = dynamic_cast<Gtk::FlowBoxChild*>(chip->get_parent()))
        holder->set_can_focus(false);
    }
    texts_.pack_start(tags_, Gtk::PACK_SHRINK);
  }

  menu_.set_name("source_menu_" + id);
  setIconButton(menu_, icons::kMore, "Azioni");
  // One such button per source: read with the source it acts on.
  setAccessibleName(menu_, "Azioni per " + source.displayTitle());
  menu_.set_relief(Gtk::RELIEF_NONE);
  menu_.set_valign(Gtk::ALIGN_CENTER);
  entries_.property_margin() = 6;
  addMenuEntry("Modifica", "edit", std::move(onEdit));
  addMenuEntry("Elimina", "delete", std::move(onDelete));
  // A popover is not among the children that show_all_children() walks at the end, so its content
  // is shown here.
  entries_.show_all();
  popover_.add(entries_);
  menu_.set_popover(popover_);

  card_.pack_start(badge_, Gtk::PACK_SHRINK);
  card_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
  card_.pack_start(menu_, Gtk::PACK_SHRINK);
  add(card_);
  // Activation is reported by the list holding the row, not here: onEdit is wired to the menu
  // entry alone.
  set_activatable(true);
  setAccessibleName(*this, source.displayTitle());
  std::string tags;
  // The separator goes before every tag but the first: "a" and "b" become "a, b".
  for (const std::string& tag : source.tags) tags += (tags.empty() ? "" : ", ") + tag;
  setAccessibleDescription(*this, joinTexts({sourceTypeLabel(source.type), tags}));
  show_all_children();
}

Gtk::Button& SourceCard::addMenuEntry(const char* label, const char* value, Action action) {
  auto* entry = Gtk::make_managed<Gtk::ModelButton>();
  entry->property_text() = label;
  entry->set_name("source_menu_" + std::to_string(source_.id) + "_" + value);
  // The handler keeps its own copy of the action, since the parameter ends with this call.
  entry->signal_clicked().connect([this, action] {
    popover_.popdown();
    const Source target = source_;  // the action may replace this card
    action(target);
  });
  entries_.pack_start(*entry, Gtk::PACK_SHRINK);
  return *entry;
}

}  // namespace orvane
