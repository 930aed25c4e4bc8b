// A GTK module for tests that drive a real program from outside, as the keyboard does:
// loaded through GTK_MODULES, it appends the name of every widget that takes the keyboard
// focus in one of the program's windows, one per line, to the file named by
// ORVANE_FOCUS_OUT. A test then types only once the field it means has the focus.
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

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
  gpointer windowClass = g_type_class_ref(GTK_TYPE_WINDOW);
  g_signal_add_emission_hook(g_signal_lookup("set-focus", GTK_TYPE_WINDOW), 0, onSetFocus, nullptr,
                             nullptr);
  g_type_class_unref(windowClass);
}
