// The shortcuts window, opened from the keyboard in a real window of the application:
// it lists every entry of the application's action table, grouped by section.
#include "core/ui/shortcuts_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app_actions.h"
#include "core/ui/window_actions.h"
#include "support/private_display.h"
#include "support/test_application.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::iterateUntil;
using testing::pressKey;

// (section, title, keys) as the window shows or the table declares them.
using Listed = std::tuple<std::string, std::string, std::string>;

// Turns the open shortcuts window and the action table into the same form, lists of (section,
// title, keys), and compares them. listedIn() walks the widget tree with collect() and reads each
// shortcut's properties; declared() reads the table. Both sort their list, so the order of the
// layout does not matter, while a missing, extra or repeated entry does. The test opens the window
// once with each key and destroys it after each round, so every round starts with none open.
std::string stringProperty(gpointer object, const char* name) {
  gchar* value = nullptr;
  g_object_get(object, name, &value, nullptr);
  std::string text = value != nullptr ? value : "";
  g_free(value);
  return text;
}

// Adds the widget itself if it matches and goes on below it either way, so nested matches are
// found as well.
void collect(GtkWidget* widget, GType type, std::vector<GtkWidget*>& found) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) found.push_back(widget);
  if (!GTK_IS_CONTAINER(widget)) return;
  // The C callback gets a single pointer, so the type and the result travel together in this
  // struct. It can live on the stack because gtk_container_forall() returns only after the last
  // child.
  struct Walk {
    GType type;
    std::vector<GtkWidget*>* found;
  } walk{type, &found};
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        auto* each = static_cast<Walk*>(data);
        collect(child, each->type, *each->found);
      },
      &walk);
}

// The shortcuts of the window's sections (its search page repeats them; it is left out).
std::vector<Listed> listedIn(GtkWidget* window) {
  std::vector<GtkWidget*> sections;
  collect(window, GTK_TYPE_SHORTCUTS_SECTION, sections);
  std::vector<Listed> listed;
  for (GtkWidget* section : sections) {
    std::vector<GtkWidget*> shortcuts;
    collect(section, GTK_TYPE_SHORTCUTS_SHORTCUT, shortcuts);
    for (GtkWidget* shortcut : shortcuts) {
      // What the table calls a section is the title of a GtkShortcutsGroup here, not of the
      // GtkShortcutsSection around it.
      GtkWidget* group = gtk_widget_get_ancestor(shortcut, GTK_TYPE_SHORTCUTS_GROUP);
      listed.emplace_back(group != nullptr ? stringProperty(group, "title") : "",
                          stringProperty(shortcut, "title"),
                          stringProperty(shortcut, "accelerator"));
    }
  }
  std::sort(listed.begin(), listed.end());
  return listed;
}

std::vector<Listed> declared(const ActionTable& table) {
  std::vector<Listed> listed;
  for (const WindowShortcut& shortcut : table.shortcuts()) {
    std::string keys;
    // Joins both lists with single spaces, accelerators first: accelerators a and b with the
    // unhandled key c give "a b c". The shortcut's accelerator property writes alternatives the
    // same way, so changing the order here would break the comparison.
    for (const auto* list : {&shortcut.accelerators, &shortcut.unhandledKeys}) {
      for (const std::string& key : *list) keys += (keys.empty() ? "" : " ") + key;
    }
    listed.emplace_back(shortcut.section, shortcut.title, keys);
  }
  std::sort(listed.begin(), listed.end());
  return listed;
}

GtkWidget* openShortcutsWindow(Gtk::Window& parent) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    // The list of toplevels also holds hidden windows and those of other parents, so name, parent
    // and visibility must all match.
    if (window->get_name() == "shortcuts_window" && window->get_transient_for() == &parent &&
        window->get_visible()) {
      return GTK_WIDGET(window->gobj());
    }
  }
  return nullptr;
}

TEST(ShortcutsWindow, OpensFromTheKeyboardAndListsEveryAcceleratorOfTheTable) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  Gtk::Window window;
  testing::joinTestApplication(window);
  Gtk::Entry entry;
  window.add(entry);
  window.show_all();
  // Puts the focus in a text field, so the keys are tried where a user could be typing.
  entry.grab_focus();

  const std::vector<Listed> expected = declared(appActions());
  // Every section of the table is there, each shortcut with keys.
  for (const char* section : {"Generale", "Navigazione", "Lettura"}) {
    // Guards the comparison further down, which two empty lists would pass as well.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const Listed& each) {
      return std::get<0>(each) == section;
    })) << section;
  }
  for (const Listed& each : expected) EXPECT_FALSE(std::get<2>(each).empty()) << std::get<1>(each);

  const struct {
    const char* name;
    guint keyval;
    GdkModifierType modifiers;
  } keys[] = {
      {"Ctrl+?", GDK_KEY_question, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)},
      {"F1", GDK_KEY_F1, GdkModifierType(0)},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    // A window left from the round before would satisfy the wait below without the key having done
    // anything.
    ASSERT_EQ(openShortcutsWindow(window), nullptr);
    pressKey(window, key.keyval, key.modifiers);
    ASSERT_TRUE(iterateUntil([&] { return openShortcutsWindow(window) != nullptr; }));
    GtkWidget* shortcuts = openShortcutsWindow(window);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(shortcuts)), "Scorciatoie da tastiera");
    EXPECT_EQ(listedIn(shortcuts), expected);
    // GTK's own heading is in Italian too, whatever the process's locale.
    std::vector<GtkWidget*> labels;
    collect(shortcuts, GTK_TYPE_LABEL, labels);
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](GtkWidget* label) {
      return gtk_label_get_text(GTK_LABEL(label)) == std::string("Scorciatoie da tastiera");
    }));
    EXPECT_FALSE(std::any_of(labels.begin(), labels.end(), [](GtkWidget* label) {
      return gtk_label_get_text(GTK_LABEL(label)) == std::string("Shortcuts");
    }));
    // Asked again while it is open: the same window comes forward.
    windowActions::find(window, windowActions::kShortcuts)->activate();
    // The same pointer means the same widget, so a second window opened in its place would fail
    // here.
    EXPECT_EQ(openShortcutsWindow(window), shortcuts);
    gtk_widget_destroy(shortcuts);
    testing::settle();
  }
}

}  // namespace
}  // namespace orvane
