/*
 * Builds GTK's shortcuts window from the action table, or brings forward the one already open for
 * the same parent. The table is read once for the order of the sections and once more per section
 * to fill its group. When the whole widget tree stands, a recursive walk replaces GTK's own
 * English texts with Italian ones. The window itself is first shown by the final present call.
 */
#include "core/ui/shortcuts_window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/unhandled_failures.h"

namespace orvane {
namespace {

// The keys as GtkShortcutsShortcut reads them: accelerators separated by blanks.
std::string keysOf(const WindowShortcut& shortcut) {
  std::string keys;
  // Both lists are joined in order, the blank going in only between keys: "F5" and "<Primary>r"
  // give "F5 <Primary>r".
  for (const auto* list : {&shortcut.accelerators, &shortcut.unhandledKeys}) {
    for (const std::string& key : *list) {
      if (!keys.empty()) keys += ' ';
      keys += key;
    }
  }
  return keys;
}

GtkWidget* buildGroup(const ActionTable& table, const std::string& section) {
  GtkWidget* group =
      GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_GROUP, "title", section.c_str(), nullptr));
  for (const WindowShortcut& shortcut : table.shortcuts()) {
    if (shortcut.section != section) continue;
    const std::string keys = keysOf(shortcut);
    GtkWidget* item =
        GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_SHORTCUT, "title", shortcut.title.c_str(),
                                "accelerator", keys.c_str(), nullptr));
    gtk_widget_show(item);
    gtk_container_add(GTK_CONTAINER(group), item);
  }
  gtk_widget_show(group);
  return group;
}

// GTK's own texts of the window, which follow the process's locale, in Italian.
constexpr std::pair<const char*, const char*> kItalian[] = {
    {"Shortcuts", kShortcutsWindowTitle},
    {"Search Results", "Risultati della ricerca"},
    {"Search Shortcuts", "Cerca tra le scorciatoie"},
    {"No Results Found", "Nessun risultato"},
    {"Try a different search", "Prova con un'altra ricerca"},
};

// Matches the whole text exactly and returns null for a null or unknown one, which tells the
// caller to leave the widget as it is.
const char* italianFor(const char* text) {
  if (text == nullptr) return nullptr;
  for (const auto& [english, italian] : kItalian) {
    if (std::strcmp(text, english) == 0) return italian;
  }
  return nullptr;
}

void useItalian(GtkWidget* widget, gpointer) {
  if (GTK_IS_LABEL(widget)) {
    if (const char* italian = italianFor(gtk_label_get_text(GTK_LABEL(widget)))) {
      gtk_label_set_text(GTK_LABEL(widget), italian);
    }
  } else if (GTK_IS_ENTRY(widget)) {
    if (const char* italian = italianFor(gtk_entry_get_placeholder_text(GTK_ENTRY(widget)))) {
      gtk_entry_set_placeholder_text(GTK_ENTRY(widget), italian);
    }
  }
  // gtk_container_forall also visits internal children, such as the header and search parts that
  // GTK builds itself; gtk_container_foreach would pass over those.
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget), guardedCallback<&useItalian>, nullptr);
}

GtkWidget* buildWindow(GtkWindow* parent, const ActionTable& table) {
  GtkWidget* window =
      GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_WINDOW, "title", kShortcutsWindowTitle, "modal",
                              TRUE, "transient-for", parent, "destroy-with-parent", TRUE, nullptr));
  gtk_widget_set_name(window, "shortcuts_window");
  GtkWidget* section =
      GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_SECTION, "section-name", "shortcuts", "title",
                              kShortcutsWindowTitle, "max-height", 12, nullptr));
  std::vector<std::string> sections;
  for (const WindowShortcut& shortcut : table.shortcuts()) {
    // A section gets its group at its first appearance: entries in sections A, B, A give the
    // groups A and B, with both A entries in the first.
    if (std::find(sections.begin(), sections.end(), shortcut.section) != sections.end()) continue;
    sections.push_back(shortcut.section);
    gtk_container_add(GTK_CONTAINER(section), buildGroup(table, shortcut.section));
  }
  gtk_widget_show(section);
  gtk_container_add(GTK_CONTAINER(window), section);
  // Must come after the sections are added, since the walk reaches only widgets already in the
  // tree.
  useItalian(window, nullptr);
  return window;
}

}  // namespace

void showShortcutsWindow(Gtk::Window& parent, const ActionTable& table) {
  GtkWindow* open = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* each = windows; each != nullptr && open == nullptr; each = each->next) {
    auto* window = GTK_WINDOW(each->data);
    // The transient parent tells the windows apart, so a shortcuts window belonging to another
    // window is not reused.
    if (GTK_IS_SHORTCUTS_WINDOW(window) && gtk_window_get_transient_for(window) == parent.gobj()) {
      open = window;
    }
  }
  // Frees the list alone; the windows in it still belong to GTK, so `open` stays valid.
  g_list_free(windows);
  if (open == nullptr) open = GTK_WINDOW(buildWindow(parent.gobj(), table));
  gtk_window_present(open);
}

}  // namespace orvane
