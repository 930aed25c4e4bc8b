// What a screen reader gets from the shared pieces: the card that keeps its content in
// reach, labelled fields, headings, icon buttons and decorative icons, read through the
// widgets' ATK objects in a real window.
#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <stdexcept>
#include <string>

#include "core/ui/accessible.h"
#include "core/ui/card_surface.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/theme.h"
#include "core/utils/diagnostics.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/private_display.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::accessibleTree;
using testing::dump;
using testing::findAccessible;

AtkObject* accessibleOf(Gtk::Widget& widget) {
  return gtk_widget_get_accessible(widget.gobj());
}

bool related(Gtk::Widget& from, AtkRelationType type, Gtk::Widget& to) {
  AtkRelationSet* relations = atk_object_ref_relation_set(accessibleOf(from));
  AtkRelation* relation = atk_relation_set_get_relation_by_type(relations, type);
  bool found = false;
  if (relation != nullptr) {
    GPtrArray* targets = atk_relation_get_target(relation);
    for (guint i = 0; i < targets->len; ++i)
      found = found || g_ptr_array_index(targets, i) == accessibleOf(to);
  }
  g_object_unref(relations);
  return found;
}

// A card holding a title and an inner button, after a button to Tab from.
struct CardWindow {
  explicit CardWindow(Gtk::Window& shownIn) : window(shownIn) {
    inner.set_name("inner");
    inner.signal_clicked().connect([this] { ++innerClicks; });
    title.set_size_request(200, 60);
    content.pack_start(title, Gtk::PACK_SHRINK);
    content.pack_start(inner, Gtk::PACK_SHRINK);
    card.add(content);
    card.setInnerAction(&inner);
    card.signal_activated().connect([this] { ++activations; });
    setAccessibleName(card, "Titolo");
    setAccessibleDescription(card, "Il Post, 3 h fa");
    column.pack_start(before, Gtk::PACK_SHRINK);
    column.pack_start(card, Gtk::PACK_SHRINK);
    window.add(column);
    window.show_all();
    // Tab moves the focus in the window that has the keyboard.
    window.present();
    testing::iterateUntil([this] { return window.is_active(); });
  }

  Gtk::Window& window;
  Gtk::Box column{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button before{"Prima"};
  CardSurface card;
  Gtk::Box content{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label title{"Un titolo"};
  Gtk::Button inner{"+2 fonti"};
  int activations = 0;
  int innerClicks = 0;
};

class CardSurfaceTest : public testing::AppWindowTest {};

TEST_F(CardSurfaceTest, ReadsAsAButtonWhoseTextsAndInnerButtonStayInReach) {
  CardWindow ui(*window);
  const auto tree = accessibleTree(ui.card);
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree[0].role, ATK_ROLE_PUSH_BUTTON);
  EXPECT_EQ(tree[0].name, "Titolo");
  EXPECT_EQ(tree[0].description, "Il Post, 3 h fa");
  const auto* text = findAccessible(tree, ATK_ROLE_LABEL, "Un titolo");
  const auto* inner = findAccessible(tree, ATK_ROLE_PUSH_BUTTON, "+2 fonti");
  ASSERT_NE(text, nullptr) << dump(tree);
  ASSERT_NE(inner, nullptr) << dump(tree);
  EXPECT_TRUE(testing::isInside(tree, *inner, tree[0]));
  // The screen reader's "click".
  AtkAction* action = ATK_ACTION(accessibleOf(ui.card));
  ASSERT_EQ(atk_action_get_n_actions(action), 1);
  EXPECT_STREQ(atk_action_get_name(action, 0), "click");
  EXPECT_TRUE(atk_action_do_action(action, 0));
  EXPECT_TRUE(testing::iterateUntil([&] { return ui.activations == 1; }));
}

TEST_F(CardSurfaceTest, KeysTabAndTheMouseReachTheCardAndItsInnerButtonApart) {
  CardWindow ui(*window);
  // Tab: the card, then its inner button; Shift+Tab back.
  ui.before.grab_focus();
  EXPECT_TRUE(ui.before.is_focus());
  testing::pressKey(ui.window, GDK_KEY_Tab);
  EXPECT_TRUE(ui.card.is_focus());
  EXPECT_TRUE(ui.card.get_state_flags() & Gtk::STATE_FLAG_FOCUSED);  // its :focus ring
  testing::pressKey(ui.window, GDK_KEY_Tab);
  EXPECT_TRUE(ui.inner.is_focus());
  testing::pressKey(ui.window, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
  EXPECT_TRUE(ui.card.is_focus());
  int expected = 0;
  for (guint key : {GDK_KEY_Return, GDK_KEY_KP_Enter, GDK_KEY_space}) {
    testing::pressKey(ui.window, key);
    EXPECT_EQ(ui.activations, ++expected) << gdk_keyval_name(key);
  }
  // A click on the inner button is the inner button's alone; one on the text the card's.
  ASSERT_TRUE(testing::mouseClick(ui.inner));
  ASSERT_TRUE(testing::iterateUntil([&] { return ui.innerClicks == 1; }));
  EXPECT_EQ(ui.activations, expected);
  ASSERT_TRUE(testing::mouseClick(ui.title));
  ASSERT_TRUE(testing::iterateUntil([&] { return ui.activations == expected + 1; }));
  EXPECT_EQ(ui.innerClicks, 1);
  EXPECT_FALSE(ui.card.is_focus());  // a click does not move the focus
}

// The card's activation comes through GLib's own signal: a handler's failure stops at the
// card, as one diagnostic line, and the card goes on working.
TEST_F(CardSurfaceTest, AFailingHandlerIsOneLineAndTheCardGoesOnWorking) {
  CardWindow ui(*window);
  bool failing = true;
  ui.card.signal_activated().connect([&] {
    if (failing) throw std::runtime_error("scheda guasta");
  });
  flushDebugPrint();
  ::testing::internal::CaptureStdout();
  ui.card.grab_focus();
  testing::pressKey(ui.window, GDK_KEY_Return);
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(accessibleOf(ui.card)), 0));
  EXPECT_TRUE(testing::iterateUntil([&] { return ui.activations == 2; }));
  failing = false;
  testing::pressKey(ui.window, GDK_KEY_space);
  EXPECT_EQ(ui.activations, 3);
  flushDebugPrint();
  const std::string line = "Orvane: errore non gestito in un gestore di eventi: scheda guasta\n";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), line + line);
}

TEST(AccessibleTest, FieldsHeadingsIconButtonsAndIconsReadAsTheySay) {
  ASSERT_TRUE(testing::haveDisplay());
  installIcons();
  Gtk::Window window;
  Gtk::Box column{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label label{"Email"};
  Gtk::Entry field;
  field.set_icon_from_icon_name(icons::kAtSign, Gtk::ENTRY_ICON_PRIMARY);
  hideEntryIcons(field);
  labelField(label, field);
  Gtk::Label heading{"Fonti"};
  markHeading(heading);
  Gtk::Button back;
  setIconButton(back, icons::kBack, "Indietro");
  Gtk::Image decoration;
  decoration.set_from_icon_name(icons::kOffline, Gtk::ICON_SIZE_BUTTON);
  hideFromScreenReaders(decoration);
  for (Gtk::Widget* each : {static_cast<Gtk::Widget*>(&label), static_cast<Gtk::Widget*>(&field),
                            static_cast<Gtk::Widget*>(&heading), static_cast<Gtk::Widget*>(&back),
                            static_cast<Gtk::Widget*>(&decoration)})
    column.pack_start(*each, Gtk::PACK_SHRINK);
  window.add(column);
  window.show_all();

  EXPECT_EQ(label.get_mnemonic_widget(), &field);
  EXPECT_TRUE(related(field, ATK_RELATION_LABELLED_BY, label));
  EXPECT_TRUE(related(label, ATK_RELATION_LABEL_FOR, field));
  EXPECT_EQ(back.get_tooltip_text(), "Indietro");
  const auto tree = accessibleTree(window);
  const struct {
    AtkRole role;
    const char* name;
  } expected[] = {{ATK_ROLE_TEXT, "Email"},
                  {ATK_ROLE_HEADING, "Fonti"},
                  {ATK_ROLE_PUSH_BUTTON, "Indietro"},
                  {ATK_ROLE_REDUNDANT_OBJECT, ""}};
  for (const auto& each : expected)
    EXPECT_NE(findAccessible(tree, each.role, each.name), nullptr) << each.name << "\n"
                                                                   << dump(tree);
  EXPECT_TRUE(testing::allReadable(tree));
  // What the check catches: an icon button left to GTK's own naming.
  Gtk::Button bare;
  bare.set_image_from_icon_name(icons::kBack, Gtk::ICON_SIZE_BUTTON);
  column.pack_start(bare, Gtk::PACK_SHRINK);
  bare.show();
  EXPECT_FALSE(testing::allReadable(accessibleTree(window)));
}

}  // namespace
}  // namespace orvane
