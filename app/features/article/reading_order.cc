/*
 * Gives a text view's accessible a list of children made from ReadingItems. A subclass of GTK's
 * text view accessible answers child count and child lookup by finding the view's ReadingOrder
 * through findOrder. Items without a widget are represented by plain ATK objects of a second
 * registered type, created on first request and kept in objects_ until set() or the destructor
 * lets them go.
 */
#include "features/article/reading_order.h"

#include <gtk/gtk-a11y.h>

#include <utility>

namespace orvane {
namespace {

GQuark indexQuark() {
  static const GQuark quark = g_quark_from_static_string("orvane-reading-index");
  return quark;
}

gint itemIndex(AtkObject* item) {
  // The index is stored plus one because absent data reads as null: the first item is stored as 1
  // and gives 0, while an object without data gives -1.
  return GPOINTER_TO_INT(g_object_get_qdata(G_OBJECT(item), indexQuark())) - 1;
}

// The caller owns the returned set. An object whose parent was cleared by release() reports itself
// defunct, which tells a client still holding a reference that the item is gone.
AtkStateSet* itemStates(AtkObject* item) {
  AtkStateSet* states = atk_state_set_new();
  if (atk_object_get_parent(item) == nullptr) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  for (AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE,
                             ATK_STATE_SHOWING, ATK_STATE_READ_ONLY})
    atk_state_set_add_state(states, state);
  return states;
}

void initItemClass(gpointer klass, gpointer) {
  auto* object = static_cast<AtkObjectClass*>(klass);
  object->get_index_in_parent = itemIndex;
  object->ref_state_set = itemStates;
}

// A block, link or image: an object of its own with a role, a name and a description.
GType itemType() {
  // A type name can be registered only once per process, hence the static. The sizes are the
  // parent's own, as no fields are added.
  static const GType type = [] {
    GTypeQuery parent;
    g_type_query(ATK_TYPE_OBJECT, &parent);
    return g_type_register_static_simple(ATK_TYPE_OBJECT, "OrvaneReadingItem", parent.class_size,
                                         initItemClass, parent.instance_size, nullptr,
                                         GTypeFlags(0));
  }();
  return type;
}

// One lookup shared by all views of this type, null until readingTextViewAccessibleType() sets it.
ReadingOrder* (*findOrder)(GtkWidget*) = nullptr;

ReadingOrder* orderOfAccessible(AtkObject* accessible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  // The accessible can outlive its widget while a client holds it; it then has no children.
  return widget != nullptr && findOrder != nullptr ? findOrder(widget) : nullptr;
}

gint countChildren(AtkObject* accessible) {
  ReadingOrder* order = orderOfAccessible(accessible);
  return order != nullptr ? order->count() : 0;
}

AtkObject* refChild(AtkObject* accessible, gint index) {
  ReadingOrder* order = orderOfAccessible(accessible);
  return order != nullptr ? order->ref(index, accessible) : nullptr;
}

void initViewClass(gpointer klass, gpointer) {
  auto* object = static_cast<AtkObjectClass*>(klass);
  object->get_n_children = countChildren;
  object->ref_child = refChild;
}

}  // namespace

ReadingOrder::~ReadingOrder() {
  release();
}

void ReadingOrder::release() {
  for (AtkObject* object : objects_) {
    // Slots stay null for items never asked for and for those that stand for a widget.
    if (object == nullptr) continue;
    // This has to come before the unref, which may free the object; it is also what makes
    // itemStates() report it as defunct.
    atk_object_set_parent(object, nullptr);
    g_object_unref(object);
  }
  objects_.clear();
}

void ReadingOrder::set(std::vector<ReadingItem> items) {
  release();
  items_ = std::move(items);
  // objects_ runs parallel to items_, one slot for each item, so ref() can use the same index in
  // both.
  objects_.assign(items_.size(), nullptr);
}

AtkObject* ReadingOrder::ref(int index, AtkObject* parent) {
  if (index < 0 || index >= count()) return nullptr;
  const ReadingItem& item = items_[static_cast<std::size_t>(index)];
  // The widget keeps ownership of its accessible, so the caller is given an added reference and
  // nothing is stored in the slot.
  if (item.widget != nullptr)
    return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(item.widget)));
  AtkObject*& object = objects_[static_cast<std::size_t>(index)];
  if (object == nullptr) {
    object = ATK_OBJECT(g_object_new(itemType(), nullptr));
    g_object_set_qdata(G_OBJECT(object), indexQuark(), GINT_TO_POINTER(index + 1));
    atk_object_set_role(object, item.role);
    atk_object_set_name(object, item.name.c_str());
    atk_object_set_description(object, item.description.c_str());
    atk_object_set_parent(object, parent);
  }
  // One reference stays in objects_ and one goes to the caller, so an object just created leaves
  // here with two.
  return ATK_OBJECT(g_object_ref(object));
}

GType readingTextViewAccessibleType(ReadingOrder* (*orderOf)(GtkWidget* widget)) {
  static const GType type = [] {
    GTypeQuery parent;
    g_type_query(GTK_TYPE_TEXT_VIEW_ACCESSIBLE, &parent);
    return g_type_register_static_simple(
        GTK_TYPE_TEXT_VIEW_ACCESSIBLE, "OrvaneReadingTextViewAccessible", parent.class_size,
        initViewClass, parent.instance_size, nullptr, GTypeFlags(0));
  }();
  // The type is registered once, but the lookup is replaced on every call, so the latest `orderOf`
  // serves existing views too.
  findOrder = orderOf;
  return type;
}

}  // namespace orvane
