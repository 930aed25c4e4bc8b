// Probe application for the launcher tests. It appends one line per observation to the
// file named by ORVANE_PROBE_OUT:
//   arguments <n>, argument <text> ...   the entry-point arguments
//   plugins <secure storage 0|1> <url launcher 0|1>
//   visible_before_content <0|1>        the window's visibility just before drawing
//   content                             the root widget was handed to the view
//   mapped                              the window appeared on screen
//   window_icon name <icon name> | file <width>x<height> | none
//                                       the window's icon when it closes
//   keyring <step> <result>             with ORVANE_PROBE_KEYRING=1: write, read, remove
// ORVANE_PROBE_DELAY_MS delays the content; ORVANE_PROBE_QUIT_MS closes the window that
// long after it mapped.
#include <gtk/gtk.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app_host.h"
#include "engine/platform.h"

namespace {

engine::AppHost* probeHost = nullptr;

void report(const std::string& line) {
  const char* path = std::getenv("ORVANE_PROBE_OUT");
  if (path == nullptr) return;
  std::ofstream(path, std::ios::app) << line << "\n";
}

unsigned environmentMs(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : static_cast<unsigned>(std::strtoul(value, nullptr, 10));
}

void reportWindowIcon(GtkWindow* window) {
  if (const gchar* name = gtk_window_get_icon_name(window)) {
    report(std::string("window_icon name ") + name);
  } else if (GdkPixbuf* icon = gtk_window_get_icon(window)) {
    report("window_icon file " + std::to_string(gdk_pixbuf_get_width(icon)) + "x" +
           std::to_string(gdk_pixbuf_get_height(icon)));
  } else {
    report("window_icon none");
  }
}

gboolean closeWindow(gpointer window) {
  reportWindowIcon(GTK_WINDOW(window));
  gtk_window_close(GTK_WINDOW(window));
  return G_SOURCE_REMOVE;
}

// Closes the window once the launcher's own idle work (the window icon) is done.
gboolean closeWindowWhenIdle(gpointer window) {
  g_idle_add_full(G_PRIORITY_LOW + 1, &closeWindow, window, nullptr);
  return G_SOURCE_REMOVE;
}

gboolean onMapped(GtkWidget* window, GdkEvent*, gpointer) {
  report("mapped");
  if (unsigned quit = environmentMs("ORVANE_PROBE_QUIT_MS")) {
    g_timeout_add(quit, &closeWindowWhenIdle, window);
  }
  return FALSE;
}

void testKeyring(const std::shared_ptr<engine::SecureStorage>& storage) {
  storage->write("orvane.probe", "valore di prova", [storage](std::string error) {
    report("keyring write " + (error.empty() ? std::string("ok") : error));
    storage->read("orvane.probe", [storage](std::optional<std::string> value, std::string) {
      report("keyring read " + value.value_or("<none>"));
      storage->remove("orvane.probe", [storage](std::string error) {
        report("keyring remove " + (error.empty() ? std::string("ok") : error));
        storage->read("orvane.probe", [](std::optional<std::string> value, std::string) {
          report("keyring reread " + value.value_or("<none>"));
        });
      });
    });
  });
}

gboolean showContent(gpointer) {
  GtkWidget* label = gtk_label_new("probe");
  probeHost->setContent(label);
  GtkWidget* window = gtk_widget_get_toplevel(label);
  report("content");
  g_signal_connect(window, "map-event", G_CALLBACK(onMapped), nullptr);
  return G_SOURCE_REMOVE;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void engine_app_main(engine::AppHost* host) {
  probeHost = host;
  const auto& arguments = host->entryArguments();
  report("arguments " + std::to_string(arguments.size()));
  for (const auto& argument : arguments) report("argument " + argument);

  auto secureStorage = host->plugin<engine::SecureStorage>();
  auto urlLauncher = host->plugin<engine::UrlLauncher>();
  report(std::string("plugins ") + (secureStorage ? "1" : "0") + " " + (urlLauncher ? "1" : "0"));
  if (secureStorage && std::getenv("ORVANE_PROBE_KEYRING") != nullptr) testKeyring(secureStorage);

  // The view has no content yet; its window must still be hidden.
  g_timeout_add(
      environmentMs("ORVANE_PROBE_DELAY_MS"),
      [](gpointer) -> gboolean {
        GtkWidget* window = nullptr;
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* item = toplevels; item != nullptr; item = item->next) {
          if (gtk_window_get_application(GTK_WINDOW(item->data)) != nullptr) {
            window = GTK_WIDGET(item->data);
          }
        }
        g_list_free(toplevels);
        report(std::string("visible_before_content ") +
               (window != nullptr && gtk_widget_get_visible(window) ? "1" : "0"));
        return showContent(nullptr);
      },
      nullptr);
}
