// The engine that hosts the application library inside a GTK window: a project that
// names the library and its entry-point arguments, a view widget that shows what the
// application draws, and the view's plug-in registry through which the launcher hands
// platform services to the application. C interface, for the launcher.
#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define ENGINE_TYPE_PROJECT (engine_project_get_type())
G_DECLARE_FINAL_TYPE(EngineProject, engine_project, ENGINE, PROJECT, GObject)

#define ENGINE_TYPE_VIEW (engine_view_get_type())
G_DECLARE_FINAL_TYPE(EngineView, engine_view, ENGINE, VIEW, GtkBin)

#define ENGINE_TYPE_PLUGIN_REGISTRAR (engine_plugin_registrar_get_type())
G_DECLARE_FINAL_TYPE(EnginePluginRegistrar, engine_plugin_registrar, ENGINE, PLUGIN_REGISTRAR,
                     GObject)

// The view's registry: a view is its own registry.
typedef EngineView EnginePluginRegistry;

// A project with the default layout: the application library is "lib/libapp.so" and
// the assets are "data/" beside the running executable.
EngineProject* engine_project_new(void);

// Copies `arguments` (null-terminated; NULL for none) as the entry-point arguments.
void engine_project_set_entry_arguments(EngineProject* project, char** arguments);

// A view that runs the project's application once it is realised. Emits "first-frame"
// (no arguments) once the application has drawn its first frame into it.
EngineView* engine_view_new(EngineProject* project);

void engine_view_set_background_color(EngineView* view, const GdkRGBA* color);

EnginePluginRegistry* engine_view_get_registry(EngineView* view);

// A registrar through which the plug-in called `name` publishes its service. Full
// transfer: release it with g_object_unref.
EnginePluginRegistrar* engine_plugin_registry_get_registrar_for_plugin(
    EnginePluginRegistry* registry, const gchar* name);

G_END_DECLS
