/*
 * Builds a GTK window around the engine's view and keeps it hidden until the engine has something
 * to show. Control starts at the command line: the arguments are stored in the application object,
 * the application registers, and activation creates the view, gives it the arguments and registers
 * the plug-ins. Signals do the rest in order: the view's first frame shows the window, the
 * window's first draw queues an idle callback, and that callback sets the icon.
 */
#include "my_application.h"

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/plugin.h"
#include "secure_storage/secure_storage_plugin.h"
#include "url_launcher/url_launcher_plugin.h"

namespace {

constexpr const char* kApplicationId = "it.orvane.orvane";
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

}  // namespace

struct _MyApplication {
  GtkApplication parent_instance;
  // Owned, null-terminated, without the program name; null until the command line is read.
  char** entry_arguments;
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

static void register_plugins(EnginePluginRegistry* registry) {
  EnginePluginRegistrar* secure_storage = engine::registrarFor<engine::SecureStorage>(registry);
  secure_storage_plugin_register_with_registrar(secure_storage);
  g_object_unref(secure_storage);

  EnginePluginRegistrar* url_launcher = engine::registrarFor<engine::UrlLauncher>(registry);
  url_launcher_plugin_register_with_registrar(url_launcher);
  g_object_unref(url_launcher);
}

// An installed program finds its icon in the icon theme under the application id; a
// bundle started from where it was built or copied brings its own file.
static void set_window_icon(GtkWindow* window) {
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), kApplicationId)) {
    gtk_window_set_icon_name(window, kApplicationId);
    return;
  }
  // The link names the running binary whatever the working directory: for /opt/orvane/orvane the
  // icon is sought under /opt/orvane/data/app_assets.
  g_autofree gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
  if (executable == nullptr) return;
  std::string icon = (std::filesystem::path(executable).parent_path() / "data" / "app_assets" /
                      "assets" / "icon" / "icon_rounded.png")
                         .string();
  g_autoptr(GError) error = nullptr;
  if (!gtk_window_set_icon_from_file(window, icon.c_str(), &error)) {
    g_debug("Impossibile caricare l'icona della finestra %s: %s", icon.c_str(),
            error != nullptr && error->message != nullptr ? error->message : "errore sconosciuto");
  }
}

static gboolean set_window_icon_when_idle(gpointer window) {
  set_window_icon(GTK_WINDOW(window));
  return G_SOURCE_REMOVE;
}

// Finding the icon loads the icon theme, which the first frame does not show: the icon is
// set once that frame is on screen.
static gboolean window_drawn_cb(GtkWidget* window, cairo_t*, gpointer) {
  // A window draws many times; disconnecting here queues the icon only once.
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(window_drawn_cb),
                                       nullptr);
  // The idle source holds its own reference, so the window outlives the wait even if closed
  // meanwhile; removing the source drops it.
  g_idle_add_full(G_PRIORITY_LOW, set_window_icon_when_idle, g_object_ref(window), g_object_unref);
  return FALSE;
}

static void first_frame_cb(MyApplication*, EngineView* view) {
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // Connected before the window is shown, so its first draw cannot be missed.
  g_signal_connect_after(window, "draw", G_CALLBACK(window_drawn_cb), nullptr);
  gtk_widget_show(window);
}

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));
  gtk_window_set_default_size(window, kWindowWidth, kWindowHeight);
  gtk_window_set_title(window, "Orvane");

  EngineProject* project = engine_project_new();
  engine_project_set_entry_arguments(project, self->entry_arguments);

  EngineView* view = engine_view_new(project);
  GdkRGBA background;
  gdk_rgba_parse(&background, "#000000");
  engine_view_set_background_color(view, &background);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(first_frame_cb), self);
  // The window is still hidden, so nothing else has realized the view yet; GTK realizes its
  // parents along with it.
  gtk_widget_realize(GTK_WIDGET(view));

  register_plugins(engine_view_get_registry(view));

  gtk_widget_grab_focus(GTK_WIDGET(view));
  g_object_unref(project);
}

static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments,
                                                  int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  // Everything after the program name goes to the application.
  g_strfreev(self->entry_arguments);
  // Copied because the caller owns the array: "orvane --a b" leaves {"--a", "b"}.
  self->entry_arguments = g_strdupv(*arguments + 1);

  g_autoptr(GError) error = nullptr;
  // Registering emits startup, which must come before activation.
  if (!g_application_register(application, nullptr, &error)) {
    g_warning("Failed to register: %s", error->message);
    *exit_status = 1;
    return TRUE;
  }

  g_application_activate(application);
  *exit_status = 0;
  // TRUE marks the command line as handled, so GApplication parses no options itself; the main
  // loop then runs while the window holds the application.
  return TRUE;
}

static void my_application_startup(GApplication* application) {
  // GTK is initialised in the parent's startup; without it no window could be created.
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
}

static void my_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  // Clearing also nulls the field, since dispose may run more than once.
  g_clear_pointer(&self->entry_arguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

// GObject zeroes the instance, so the arguments start as null, which g_strfreev accepts.
static void my_application_init(MyApplication*) {}

MyApplication* my_application_new() {
  g_set_prgname(kApplicationId);
  // Non-unique: each launch runs its own process and window instead of activating one already
  // running.
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", kApplicationId,
                                     "flags", G_APPLICATION_NON_UNIQUE, nullptr));
}
