/*
 * Writes names, descriptions, roles and relations onto the ATK object that belongs to a widget.
 * The functions reach that object through accessibleOf() and do nothing when it is null.
 * labelField() builds on relateLabel() and setAccessibleName(), while the hiding functions change
 * only what ATK reports and leave the drawing alone.
 */
#include "core/ui/accessible.h"

namespace orvane {
namespace {

AtkObject* accessibleOf(Gtk::Widget& widget) {
  // The reference is borrowed from the widget, so callers must not unref it.
  return gtk_widget_get_accessible(widget.gobj());
}

void addRelation(AtkObject* from, AtkRelationType type, AtkObject* to) {
  AtkRelationSet* relations = atk_object_ref_relation_set(from);
  // Relating the same pair twice leaves a single target, so callers may repeat the call.
  if (!atk_relation_set_contains_target(relations, type, to))
    atk_relation_set_add_relation_by_type(relations, type, to);
  g_object_unref(relations);
}

}  // namespace

void setAccessibleName(Gtk::Widget& widget, const std::string& name) {
  if (AtkObject* accessible = accessibleOf(widget)) atk_object_set_name(accessible, name.c_str());
}

void setAccessibleDescription(Gtk::Widget& widget, const std::string& description) {
  if (AtkObject* accessible = accessibleOf(widget))
    atk_object_set_description(accessible, description.c_str());
}

void setAccessibleRole(Gtk::Widget& widget, AtkRole role) {
  if (AtkObject* accessible = accessibleOf(widget)) atk_object_set_role(accessible, role);
}

void markHeading(Gtk::Widget& label) {
  setAccessibleRole(label, ATK_ROLE_HEADING);
}

void relateLabel(Gtk::Label& label, Gtk::Widget& field) {
  AtkObject* labelAccessible = accessibleOf(label);
  AtkObject* fieldAccessible = accessibleOf(field);
  if (labelAccessible == nullptr || fieldAccessible == nullptr) return;
  // An ATK relation points one way only, so each object gets its own half of the pair.
  addRelation(labelAccessible, ATK_RELATION_LABEL_FOR, fieldAccessible);
  addRelation(fieldAccessible, ATK_RELATION_LABELLED_BY, labelAccessible);
}

void labelField(Gtk::Label& label, Gtk::Widget& field) {
  label.set_mnemonic_widget(field);
  relateLabel(label, field);
  // The name is a copy: a later change of the label's text does not reach it. get_text() leaves
  // out the mnemonic underscore, so "_Nome" is read as "Nome".
  setAccessibleName(field, label.get_text());
}

void hideFromScreenReaders(Gtk::Widget& widget) {
  if (AtkObject* accessible = accessibleOf(widget)) {
    atk_object_set_role(accessible, ATK_ROLE_REDUNDANT_OBJECT);
    atk_object_set_name(accessible, "");
  }
}

void hideEntryIcons(Gtk::Entry& entry) {
  AtkObject* accessible = accessibleOf(entry);
  if (accessible == nullptr) return;
  for (int i = 0, count = atk_object_get_n_accessible_children(accessible); i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(accessible, i);
    if (child == nullptr) continue;
    // Other children keep their role and name.
    if (atk_object_get_role(child) == ATK_ROLE_ICON) {
      atk_object_set_role(child, ATK_ROLE_REDUNDANT_OBJECT);
      atk_object_set_name(child, "");
    }
    g_object_unref(child);
  }
}

std::string joinTexts(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    // The separator depends on what is already joined, not on the position: "A", "" and "B" give
    // "A, B", and a leading empty part adds no comma.
    if (!joined.empty()) joined += ", ";
    joined += part;
  }
  return joined;
}

}  // namespace orvane
