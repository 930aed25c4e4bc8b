/*
 * Adds the images drawn by the article body to the tree that screen readers walk. Two GObject
 * types are derived at run time, one from the text view's accessible and one from the plain ATK
 * object, each overriding a few class functions and calling the parent's for the rest. The body's
 * overrides find their `ReaderImages` through a pointer stored on the widget, which
 * `setAccessibleImages` must set first; until then the body reports just its own children.
 */
#include "features/article/reader_image_accessible.h"

#include <gtk/gtk-a11y.h>

#include "features/article/reader_images.h"

namespace orvane {
namespace {

constexpr const char* kImagesKey = "orvane-reader-images";

// Filled by the class initialisers, which GObject runs before the first instance exists, so the
// overrides can call them unchecked.
AtkObjectClass* bodyParent = nullptr;
AtkObjectClass* imageParent = nullptr;

ReaderImages* imagesOf(AtkObject* object) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  return widget ? static_cast<ReaderImages*>(g_object_get_data(G_OBJECT(widget), kImagesKey))
                : nullptr;
}

gint bodyChildren(AtkObject* object) {
  ReaderImages* images = imagesOf(object);
  return bodyParent->get_n_children(object) + (images ? images->accessibleCount() : 0);
}

// The images follow the text view's own children: with 2 of those, index 3 is image 1. The caller
// owns the reference returned.
AtkObject* bodyChild(AtkObject* object, gint index) {
  const gint own = bodyParent->get_n_children(object);
  if (index < own) return bodyParent->ref_child(object, index);
  ReaderImages* images = imagesOf(object);
  if (!images || index - own >= images->accessibleCount()) return nullptr;
  return images->accessibleAt(index - own);
}

void initBodyClass(gpointer klass, gpointer) {
  bodyParent = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
  ATK_OBJECT_CLASS(klass)->get_n_children = bodyChildren;
  ATK_OBJECT_CLASS(klass)->ref_child = bodyChild;
}

// Shown while its body is: an image object has no window of its own.
AtkStateSet* imageStates(AtkObject* object) {
  AtkStateSet* states = imageParent->ref_state_set(object);
  AtkObject* parent = atk_object_get_parent(object);
  AtkStateSet* parentStates = parent ? atk_object_ref_state_set(parent) : nullptr;
  // An image without a parent gets both states.
  for (AtkStateType state : {ATK_STATE_VISIBLE, ATK_STATE_SHOWING})
    if (!parentStates || atk_state_set_contains_state(parentStates, state))
      atk_state_set_add_state(states, state);
  if (parentStates) g_object_unref(parentStates);
  return states;
}

void initImageClass(gpointer klass, gpointer) {
  imageParent = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
  ATK_OBJECT_CLASS(klass)->ref_state_set = imageStates;
}

// The subtypes add no fields, so the parent's sizes, asked for at run time, serve as they are.
GType subtype(GType parent, const char* name, GClassInitFunc init) {
  GTypeQuery query;
  g_type_query(parent, &query);
  return g_type_register_static_simple(parent, name, query.class_size, init, query.instance_size,
                                       nullptr, GTypeFlags(0));
}

}  // namespace

GType readerBodyAccessibleType() {
  // Static because a type name can be registered once per process.
  static const GType type =
      subtype(GTK_TYPE_TEXT_VIEW_ACCESSIBLE, "OrvaneArticleBodyAccessible", initBodyClass);
  return type;
}

void setAccessibleImages(GtkWidget* body, ReaderImages* images) {
  // A borrowed pointer with no destroy function: `ReaderImages` clears it in its destructor.
  g_object_set_data(G_OBJECT(body), kImagesKey, images);
}

AtkObject* newImageAccessible(const std::string& name, AtkObject* parent) {
  static const GType type = subtype(ATK_TYPE_OBJECT, "OrvaneReaderImageAccessible", initImageClass);
  auto* object = ATK_OBJECT(g_object_new(type, nullptr));
  atk_object_set_role(object, ATK_ROLE_IMAGE);
  atk_object_set_name(object, name.c_str());
  atk_object_set_parent(object, parent);
  return object;
}

}  // namespace orvane
