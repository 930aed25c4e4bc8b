/*
 * Makes an event box behave and look like one button while its child widgets stay reachable. Class
 * setup gives the widget type a button's CSS name, an accessible with a click action and an
 * "activate" signal. A primary click, an activating key and the accessible action all end in the
 * widget's activation, which emits that signal; its handler then emits activated_. Measuring and
 * allocating both use insets(), so the space asked for and the space given to the child agree.
 * Drawing is done by hand, with the clip widened for the shadow.
 */
#include "core/ui/card_surface.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>

#include "core/utils/unhandled_failures.h"

namespace orvane {
namespace {

// The outset box shadow (the lift and the focus ring) reaches this far out of the card.
constexpr int kShadowReach = 4;

// Runs once from the idle queue. The reference taken when it was queued keeps the card alive until
// the source is removed, even if its screen has gone by then.
gboolean activateCard(gpointer card) {
  gtk_widget_activate(GTK_WIDGET(card));
  return G_SOURCE_REMOVE;
}

// Only index 0 exists. GTK returns no widget once the accessible has outlived it, hence the null
// test. TRUE means that the activation was queued, not that it has already run.
gboolean runCardAction(AtkAction* action, gint index) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  if (index != 0 || widget == nullptr || !gtk_widget_is_sensitive(widget)) return FALSE;
  // Once the assistive technology's call has returned, as GTK's buttons do: the click may
  // replace the screen the call came through.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, guardedCallback<&activateCard>, g_object_ref(widget),
                  g_object_unref);
  return TRUE;
}

gint cardActionCount(AtkAction*) {
  return 1;
}

const gchar* cardActionName(AtkAction*, gint index) {
  return index == 0 ? "click" : nullptr;
}

void initCardAction(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->do_action = guardedCallback<&runCardAction>;
  action->get_n_actions = cardActionCount;
  action->get_name = cardActionName;
}

// A container's accessible (its children stay in the tree) with a button's click action.
GType cardAccessibleType() {
  // The static's initialiser runs once, so the type name is registered a single time; GObject
  // refuses a second registration under the same name.
  static const GType type = [] {
    GTypeQuery parent;
    g_type_query(GTK_TYPE_CONTAINER_ACCESSIBLE, &parent);
    // The new type adds no fields, so it takes the class and instance sizes that the parent
    // reports at run time.
    const GType registered = g_type_register_static_simple(
        GTK_TYPE_CONTAINER_ACCESSIBLE, "OrvaneCardSurfaceAccessible", parent.class_size, nullptr,
        parent.instance_size, nullptr, GTypeFlags(0));
    const GInterfaceInfo action{initCardAction, nullptr, nullptr};
    g_type_add_interface_static(registered, ATK_TYPE_ACTION, &action);
    return registered;
  }();
  return type;
}

// `card` is not the widget but the address of its activated_ member, as passed to g_signal_connect
// in the constructor; the cast must match what is passed there.
void onActivate(GtkWidget*, gpointer card) {
  static_cast<sigc::signal<void()>*>(card)->emit();
}

// Runs while the class of the custom GType is initialised, before the first card exists, so the
// settings apply to every instance.
void initCardClass(void* gClass, void*) {
  auto* widgetClass = static_cast<GtkWidgetClass*>(gClass);
  gtk_widget_class_set_css_name(widgetClass, "button");
  gtk_widget_class_set_accessible_type(widgetClass, cardAccessibleType());
  // Must follow the accessible type, because setting the type resets the role.
  gtk_widget_class_set_accessible_role(widgetClass, ATK_ROLE_PUSH_BUTTON);
  // gtk_widget_activate emits whichever signal is stored in this slot. An event box has none of
  // its own, so without it activate() would do nothing.
  widgetClass->activate_signal =
      g_signal_new("activate", G_TYPE_FROM_CLASS(gClass),
                   static_cast<GSignalFlags>(G_SIGNAL_RUN_FIRST | G_SIGNAL_ACTION), 0, nullptr,
                   nullptr, nullptr, G_TYPE_NONE, 0);
}

// The keypad and ISO variants have key values of their own, so testing only Return and space would
// miss them.
bool activatesButton(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
      return true;
    default:
      return false;
  }
}

}  // namespace

CardSurface::CardSurface() : Glib::ObjectBase(kTypeName), Glib::ExtraClassInit(initCardClass) {
  // The event window is input-only and lies below the child's windows: the card paints on its
  // parent's window, and an inner button receives its own clicks first.
  set_visible_window(false);
  set_above_child(false);
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
             Gdk::LEAVE_NOTIFY_MASK);
  g_signal_connect(gobj(), "activate", G_CALLBACK(guardedCallback<&onActivate>), &activated_);
}

// Border and padding are read for the current state flags, since the CSS may differ by state. A
// border of 1 and a padding of 12 on the left give a left inset of 13.
Gtk::Border CardSurface::insets() const {
  auto style = get_style_context();
  const Gtk::StateFlags state = get_state_flags();
  Gtk::Border border = style->get_border(state);
  const Gtk::Border padding = style->get_padding(state);
  border.set_left(border.get_left() + padding.get_left());
  border.set_right(border.get_right() + padding.get_right());
  border.set_top(border.get_top() + padding.get_top());
  border.set_bottom(border.get_bottom() + padding.get_bottom());
  return border;
}

// Returning false tells GTK that the focus should leave the card. Going forward, the focus enters
// on the card, moves to the inner action, then leaves; going backward it enters on the inner
// action, moves to the card, then leaves. Other directions, and cards without a visible inner
// action, keep the event box's behaviour.
bool CardSurface::on_focus(Gtk::DirectionType direction) {
  Gtk::Widget* inner =
      innerAction_ != nullptr && innerAction_->get_visible() ? innerAction_ : nullptr;
  const bool forward = direction == Gtk::DIR_TAB_FORWARD;
  if (inner == nullptr || (!forward && direction != Gtk::DIR_TAB_BACKWARD))
    return Gtk::EventBox::on_focus(direction);
  // Two stops in order, the card and then its inner action.
  if (is_focus()) {
    if (!forward) return false;
    inner->grab_focus();
    return true;
  }
  if (inner->is_focus()) {
    if (forward) return false;
    grab_focus();
    return true;
  }
  (forward ? static_cast<Gtk::Widget*>(this) : inner)->grab_focus();
  return true;
}

bool CardSurface::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto style = get_style_context();
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  // With no visible window the event box paints no background, so it is drawn here. The child
  // comes after it, and the focus ring last so that nothing covers it.
  style->render_background(cr, 0, 0, width, height);
  style->render_frame(cr, 0, 0, width, height);
  Gtk::EventBox::on_draw(cr);
  if (has_visible_focus()) style->render_focus(cr, 0, 0, width, height);
  return false;
}

bool CardSurface::on_button_press_event(GdkEventButton* event) {
  // A double click also sends GDK_2BUTTON_PRESS, which is ignored here; only plain presses arm the
  // card.
  if (event->button != GDK_BUTTON_PRIMARY || event->type != GDK_BUTTON_PRESS) return false;
  pressed_ = true;
  // The false argument adds the flag to those already set, so a hovered card stays hovered while
  // it is pressed.
  set_state_flags(Gtk::STATE_FLAG_ACTIVE, false);
  return true;
}

// The click counts only if it ends on the card: with a width of 200, x = 199 is inside and x = 200
// is outside. A release outside is still consumed and disarms the card. The pressed state is
// cleared before activate(), so the handlers find the card already released.
bool CardSurface::on_button_release_event(GdkEventButton* event) {
  if (event->button != GDK_BUTTON_PRIMARY || !pressed_) return false;
  pressed_ = false;
  unset_state_flags(Gtk::STATE_FLAG_ACTIVE);
  const bool inside = event->x >= 0 && event->y >= 0 && event->x < get_allocated_width() &&
                      event->y < get_allocated_height();
  if (inside) activate();
  return true;
}

bool CardSurface::on_enter_notify_event(GdkEventCrossing*) {
  set_state_flags(Gtk::STATE_FLAG_PRELIGHT, false);
  return false;
}

bool CardSurface::on_leave_notify_event(GdkEventCrossing* event) {
  // Moving onto an inner button stays on the card.
  if (event->detail != GDK_NOTIFY_INFERIOR) unset_state_flags(Gtk::STATE_FLAG_PRELIGHT);
  return false;
}

bool CardSurface::on_key_press_event(GdkEventKey* event) {
  // Keys that a focused child leaves unhandled travel up to the card; is_focus() keeps them from
  // running the card's action.
  if (activatesButton(event->keyval) && is_focus()) {
    activate();
    return true;
  }
  return Gtk::EventBox::on_key_press_event(event);
}

void CardSurface::on_size_allocate(Gtk::Allocation& allocation) {
  // The base class places the event window but gives the child the area without the CSS insets, so
  // the child is allocated again below. The clip comes last, over whatever the base class set.
  Gtk::EventBox::on_size_allocate(allocation);
  Gdk::Rectangle clip = allocation;
  if (Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    const Gtk::Border inset = insets();
    Gtk::Allocation inside(
        allocation.get_x() + inset.get_left(), allocation.get_y() + inset.get_top(),
        std::max(1, allocation.get_width() - inset.get_left() - inset.get_right()),
        std::max(1, allocation.get_height() - inset.get_top() - inset.get_bottom()));
    child->size_allocate(inside);
    clip.join(child->get_clip());
  }
  // For a card of 200 by 80 at (10, 10) the clip covers at least 208 by 88 from (6, 6). Without
  // the margin the outset shadow would be cut off at the card's edge.
  clip.join(Gdk::Rectangle(allocation.get_x() - kShadowReach, allocation.get_y() - kShadowReach,
                           allocation.get_width() + 2 * kShadowReach,
                           allocation.get_height() + 2 * kShadowReach));
  set_clip(clip);
}

// `forSize` includes the insets, so they are taken off before the child is asked and added back to
// its answer. With insets of 13 on all sides, the height for a width of 300 asks the child about
// 274; an answer of 40 becomes 66. Exactly one of the four calls runs, and without a visible child
// the size is the insets alone.
void CardSurface::measure(Gtk::Orientation orientation, int forSize, int& minimum,
                          int& natural) const {
  const Gtk::Border inset = insets();
  const int horizontal = inset.get_left() + inset.get_right();
  const int vertical = inset.get_top() + inset.get_bottom();
  const bool widths = orientation == Gtk::ORIENTATION_HORIZONTAL;
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    const int across = std::max(0, forSize - (widths ? vertical : horizontal));
    if (widths && forSize < 0) child->get_preferred_width(minimum, natural);
    if (widths && forSize >= 0) child->get_preferred_width_for_height(across, minimum, natural);
    if (!widths && forSize < 0) child->get_preferred_height(minimum, natural);
    if (!widths && forSize >= 0) child->get_preferred_height_for_width(across, minimum, natural);
  }
  minimum += widths ? horizontal : vertical;
  natural += widths ? horizontal : vertical;
}

// A negative size stands for no constraint across the orientation, which selects the child's
// unconstrained request.
void CardSurface::get_preferred_width_vfunc(int& minimum, int& natural) const {
  measure(Gtk::ORIENTATION_HORIZONTAL, -1, minimum, natural);
}

void CardSurface::get_preferred_height_vfunc(int& minimum, int& natural) const {
  measure(Gtk::ORIENTATION_VERTICAL, -1, minimum, natural);
}

void CardSurface::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                       int& natural) const {
  measure(Gtk::ORIENTATION_VERTICAL, width, minimum, natural);
}

void CardSurface::get_preferred_width_for_height_vfunc(int height, int& minimum,
                                                       int& natural) const {
  measure(Gtk::ORIENTATION_HORIZONTAL, height, minimum, natural);
}

}  // namespace orvane
