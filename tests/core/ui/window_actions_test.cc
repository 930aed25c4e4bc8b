// Window actions in a real window of an application: their accelerators, the target of
// a parameterised entry, the keys left to the focused widget first, and what a disabled
// action leaves to it.
#include "core/ui/window_actions.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "support/private_display.h"
#include "support/test_application.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::pressKey;

TEST(WindowActions, AcceleratorsRunTheBoundHandlerOnlyWhileItIsEnabled) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  Gtk::Window window;
  // GTK keeps accelerators in the application, so a window outside one would not react to the
  // keys.
  testing::joinTestApplication(window);
  Gtk::Entry entry;
  window.add(entry);
  window.show_all();
  entry.grab_focus();

  int refreshes = 0;
  ActionBinding refresh(window, windowActions::kRefresh,
                        [&refreshes](const Glib::VariantBase&) { ++refreshes; });
  // Two accelerators of the same action, which must both reach the one handler.
  const struct {
    guint keyval;
    GdkModifierType modifiers;
  } keys[] = {{GDK_KEY_F5, GdkModifierType(0)}, {GDK_KEY_r, GDK_CONTROL_MASK}};
  // The last pass shows that disabling also works after the handler has run.
  for (bool enabled : {false, true, false}) {
    refresh.setEnabled(enabled);
    for (const auto& key : keys) {
      // Counting from the value just before each key keeps one failure from upsetting the checks
      // after it.
      int before = refreshes;
      pressKey(window, key.keyval, key.modifiers);
      EXPECT_EQ(refreshes, before + (enabled ? 1 : 0)) << gdk_keyval_name(key.keyval);
    }
  }
  // Gone with its binding.
  refresh = {};
  // The action itself stays in the window, disabled, so looking it up still succeeds. A name that
  // is not in the table yields null.
  EXPECT_FALSE(windowActions::find(window, windowActions::kRefresh)->get_enabled());
  EXPECT_FALSE(windowActions::find(window, "no_such_action"));
}

TEST(WindowActions, TheLaterBindingDecidesWhenAnEarlierOneOutlivesIt) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  Gtk::Window window;
  testing::joinTestApplication(window);
  window.show();
  int leaving = 0, arriving = 0;
  // Held by pointer so that it can be destroyed while the later binding lives on.
  auto earlier = std::make_unique<ActionBinding>(
      window, windowActions::kRefresh, [&leaving](const Glib::VariantBase&) { ++leaving; });
  earlier->setEnabled(true);
  ActionBinding later(window, windowActions::kRefresh,
                      [&arriving](const Glib::VariantBase&) { ++arriving; });
  later.setEnabled(true);
  // Disabling and destroying the earlier binding come after the later one took over, and neither
  // may switch the action off or detach the new handler.
  earlier->setEnabled(false);
  earlier.reset();
  // The key is pressed after the move, so the handler has to stay attached when its binding
  // changes address.
  ActionBinding moved = std::move(later);
  pressKey(window, GDK_KEY_F5);
  EXPECT_EQ(leaving, 0);
  EXPECT_EQ(arriving, 1);
}

TEST(WindowActions, ATableEntryPassesItsTargetAndItsUnhandledKeysYieldToTheFocus) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  ActionTable table;
  // GAction's detailed name: the action is "pick" and 2 is its int32 target. The binding below
  // uses the bare name and receives the target as an argument.
  table.add({.action = "pick(2)",
             .accelerators = {"<Primary>p"},
             .title = "Scegli",
             .section = shortcutSections::kGeneral,
             .unhandledKeys = {"Delete"}});
  Gtk::Window window;
  testing::joinTestApplication(window, table);
  Gtk::Entry entry;
  entry.set_text("abc");
  window.add(entry);
  window.show_all();
  entry.grab_focus();
  // With the cursor at the start, Delete has a character to remove, so "abc" becomes "bc".
  entry.set_position(0);

  std::vector<int> picked;
  // cast_dynamic throws if the target has another type, so a pushed value also proves that an int
  // arrived.
  ActionBinding pick(window, "pick", [&picked](const Glib::VariantBase& target) {
    picked.push_back(Glib::VariantBase::cast_dynamic<Glib::Variant<int>>(target).get());
  });
  pick.setEnabled(true);
  pressKey(window, GDK_KEY_p, GDK_CONTROL_MASK);
  EXPECT_EQ(picked, std::vector<int>{2});
  // The entry takes Delete for itself while it has the focus.
  pressKey(window, GDK_KEY_Delete);
  EXPECT_EQ(entry.get_text(), "bc");
  EXPECT_EQ(picked, std::vector<int>{2});
  // With no focused widget to take it, Delete now reaches the action, which passes the same target
  // and adds a second 2.
  window.unset_focus();
  pressKey(window, GDK_KEY_Delete);
  EXPECT_EQ(picked, (std::vector<int>{2, 2}));
  // Another table later does not replace the one the window has.
  windowActions::install(window, ActionTable());
  EXPECT_TRUE(windowActions::find(window, "pick"));
}

}  // namespace
}  // namespace orvane
