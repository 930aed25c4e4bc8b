// A GTK module for the hostile-content probe, loaded into the real program through
// GTK_MODULES: on SIGUSR1 it writes, from the main loop, "focus NAME" for the widget that has
// the keyboard focus in each window and "shown NAME" for every mapped widget the program
// named, to the file named by ORVANE_SHOWN_OUT (written aside and renamed, so a reader never
// sees half of it). It does nothing between requests, so the program is measured as it runs.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool hasOwnName(GtkWidget* widget) {
  // A widget without a name of its own answers with the name of its type.
  return g_strcmp0(gtk_widget_get_name(widget), G_OBJECT_TYPE_NAME(widget)) != 0;
}

void writeShown(GtkWidget* widget, gpointer out) {
  if (!gtk_widget_get_mapped(widget)) return;
  if (hasOwnName(widget)) {
    std::fprintf(static_cast<FILE*>(out), "shown %s\n", gtk_widget_get_name(widget));
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), writeShown, out);
}

gboolean onSnapshotRequest(gpointer) {
  const char* path = std::getenv("ORVANE_SHOWN_OUT");
  if (path == nullptr) return G_SOURCE_CONTINUE;
  const std::string temporary = std::string(path) + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (out == nullptr) return G_SOURCE_CONTINUE;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    auto* window = static_cast<GtkWidget*>(item->data);
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus != nullptr) {
      std::fprintf(out, "focus %s\n", gtk_widget_get_name(focus));
    }
    writeShown(window, out);
  }
  g_list_free(windows);
  std::fclose(out);
  std::rename(temporary.c_str(), path);
  return G_SOURCE_CONTINUE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
  g_unix_signal_add(SIGUSR1, onSnapshotRequest, nullptr);
}
