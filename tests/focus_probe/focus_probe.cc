// A GTK module for tests that drive a real program from outside, as the keyboard does:
// loaded through GTK_MODULES, it appends the name of every widget that takes the keyboard
// focus in one of the program's windows, one per line, to the file named by
// ORVANE_FOCUS_OUT. A test then types only once the field it means has the focus.
// When ORVANE_MAPPED_OUT names a file, it also appends "+name" when a widget the
// program named is mapped (it shows) and "-name" when it is unmapped, so that a test can
// tell what is on screen.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

gboolean onSetFocus(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  const char* path = std::getenv("ORVANE_FOCUS_OUT");
  if (path == nullptr || count < 2) return TRUE;
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[1]));
  if (FILE* out = std::fopen(path, "a")) {
    std::fprintf(out, "%s\n", widget != nullptr ? gtk_widget_get_name(widget) : "");
    std::fclose(out);
  }
  return TRUE;
}

// `data` is non-null for "map", null for "unmap".
gboolean onMapChange(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
  const char* path = std::getenv("ORVANE_MAPPED_OUT");
  if (path == nullptr || count < 1) return TRUE;
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  const char* name = gtk_widget_get_name(widget);
  // A widget without a name of its own answers with the name of its type.
  if (g_strcmp0(name, G_OBJECT_TYPE_NAME(widget)) == 0) return TRUE;
  if (FILE* out = std::fopen(path, "a")) {
    std::fprintf(out, "%c%s\n", data != nullptr ? '+' : '-', name);
    std::fclose(out);
  }
  return TRUE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
  gpointer windowClass = g_type_class_ref(GTK_TYPE_WINDOW);
  g_signal_add_emission_hook(g_signal_lookup("set-focus", GTK_TYPE_WINDOW), 0, onSetFocus, nullptr,
                             nullptr);
  g_type_class_unref(windowClass);
  gpointer widgetClass = g_type_class_ref(GTK_TYPE_WIDGET);
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, onMapChange,
                             GINT_TO_POINTER(1), nullptr);
  g_signal_add_emission_hook(g_signal_lookup("unmap", GTK_TYPE_WIDGET), 0, onMapChange, nullptr,
                             nullptr);
  g_type_class_unref(widgetClass);
}
