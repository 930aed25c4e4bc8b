// The engine view: paints its background colour, loads and starts the application
// library once realised (from an idle, so the launcher's plug-in registration, which
// follows the realisation, is complete first), shows the application's root widget and
// emits "first-frame" once that widget has been styled and measured for drawing.
#include <dlfcn.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/app_host.h"
#include "engine/engine.h"
#include "engine/plugin.h"
#include "project_private.h"

namespace {

class ViewHost;

// A plug-in's service with the interface it was published as.
struct PublishedPlugin {
  // Points at a type_info object, which has static storage, so nothing here owns it.
  const std::type_info* type;
  // The erased pointer keeps its original deleter. It may only be cast back to the interface it
  // was published as, which is why the type is stored beside it.
  std::shared_ptr<void> service;
};

}  // namespace

struct _EngineView {
  GtkBin parent_instance;
  // A reference of the view's own: set by engine_view_new after construction, released and nulled
  // in onDispose.
  EngineProject* project;
  GdkRGBA background;
  // Owned, and null until the first realisation; onRealize also reads it as the sign that the
  // start has been scheduled.
  ViewHost* host;
  // std::less<> lets findPlugin look up a string_view without building a std::string.
  std::map<std::string, PublishedPlugin, std::less<>>* plugins;
  // Both source ids are 0 when nothing is pending; each callback clears its own id as it starts.
  guint start_source;
  guint first_frame_source;
  gboolean first_frame_emitted;
};

G_DEFINE_TYPE(EngineView, engine_view, GTK_TYPE_BIN)

enum { SIGNAL_FIRST_FRAME, SIGNAL_COUNT };
static guint view_signals[SIGNAL_COUNT];

namespace {

// Gives the application access to the view's state. The view owns this object, so the pointer back
// is plain and takes no reference.
class ViewHost final : public engine::AppHost {
 public:
  explicit ViewHost(EngineView* view) : view_(view) {}

  const std::vector<std::string>& entryArguments() const override {
    return engine::projectEntryArguments(view_->project);
  }

  void setContent(GtkWidget* root) override;

  std::shared_ptr<void> findPlugin(std::string_view name,
                                   const std::type_info& type) const override {
    auto found = view_->plugins->find(name);
    // AppHost::plugin casts the result without a further check, so a service published under the
    // right name but another interface must come back as null.
    if (found == view_->plugins->end() || *found->second.type != type) return nullptr;
    return found->second.service;
  }

 private:
  EngineView* view_;
};

gboolean emitFirstFrame(gpointer data) {
  EngineView* view = ENGINE_VIEW(data);
  // Returning G_SOURCE_REMOVE destroys this source, so its id is forgotten first; otherwise
  // onDispose would try to remove a source that no longer exists.
  view->first_frame_source = 0;
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(view));
  if (child != nullptr) {
    GtkRequisition minimum;
    // The size is discarded: the call is made so that GTK measures the content before the signal's
    // handlers run.
    gtk_widget_get_preferred_size(child, &minimum, nullptr);
  }
  if (!view->first_frame_emitted) {
    // Set before emitting, so that a handler which calls setContent does not schedule a second
    // signal.
    view->first_frame_emitted = TRUE;
    g_signal_emit(view, view_signals[SIGNAL_FIRST_FRAME], 0);
  }
  return G_SOURCE_REMOVE;
}

// Allows one pending idle and one emission in the view's life. Several setContent calls before the
// idle runs share it, and the last root is the one measured.
void scheduleFirstFrame(EngineView* view) {
  if (view->first_frame_emitted || view->first_frame_source != 0) return;
  // After GTK's own style and resize work for the new content.
  view->first_frame_source =
      g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &emitFirstFrame, view, nullptr);
}

void ViewHost::setContent(GtkWidget* root) {
  GtkWidget* old = gtk_bin_get_child(GTK_BIN(view_));
  // A GtkBin holds a single child, so the old root must leave before the new one is added. Removal
  // drops the container's reference, which frees the old root unless something else holds it.
  if (old != nullptr) gtk_container_remove(GTK_CONTAINER(view_), old);
  gtk_container_add(GTK_CONTAINER(view_), root);
  gtk_widget_show(root);
  // The view takes the keyboard focus only until there is content: then the focus
  // belongs to the application's own widgets, and Tab must not stop on the view.
  gtk_widget_set_can_focus(GTK_WIDGET(view_), FALSE);
  scheduleFirstFrame(view_);
}

gboolean startApplication(gpointer data) {
  EngineView* view = ENGINE_VIEW(data);
  view->start_source = 0;
  std::string library = engine::projectApplicationLibrary().string();
  // The library stays loaded for the life of the process.
  void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
  // A library that did not load and one without the entry point both end as a null entry, so one
  // branch below handles both.
  auto entry = handle == nullptr
                   ? nullptr
                   : reinterpret_cast<EngineAppMain>(dlsym(handle, "engine_app_main"));
  if (entry == nullptr) {
    g_warning("Impossibile avviare l'applicazione %s: %s", library.c_str(), dlerror());
    // Reveal the window anyway rather than leave an invisible process behind.
    scheduleFirstFrame(view);
    return G_SOURCE_REMOVE;
  }
  // The first frame is scheduled only when the application calls setContent, during this call or
  // later; until then the signal is not emitted.
  entry(view->host);
  return G_SOURCE_REMOVE;
}

void onRealize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(engine_view_parent_class)->realize(widget);
  EngineView* view = ENGINE_VIEW(widget);
  // A widget can be unrealised and realised again, for example when moved to another window; the
  // check keeps the application from being started twice.
  if (view->host == nullptr) {
    view->host = new ViewHost(view);
    view->start_source = g_idle_add(&startApplication, view);
  }
}

gboolean onDraw(GtkWidget* widget, cairo_t* cr) {
  EngineView* view = ENGINE_VIEW(widget);
  // The background goes down first, because the parent's draw then paints the child over it.
  gdk_cairo_set_source_rgba(cr, &view->background);
  cairo_paint(cr);
  return GTK_WIDGET_CLASS(engine_view_parent_class)->draw(widget, cr);
}

// Dispose may run more than once, so everything released here is also zeroed. The idles hold the
// view without a reference and must be removed before it is freed.
void onDispose(GObject* object) {
  EngineView* view = ENGINE_VIEW(object);
  if (view->start_source != 0) g_source_remove(view->start_source);
  if (view->first_frame_source != 0) g_source_remove(view->first_frame_source);
  view->start_source = view->first_frame_source = 0;
  g_clear_object(&view->project);
  G_OBJECT_CLASS(engine_view_parent_class)->dispose(object);
}

// Finalize runs once, after dispose, where GTK destroys the child; the host and registry therefore
// outlast the application's widgets. Deleting the map drops only the view's share of each service,
// so one the application still holds lives on.
void onFinalize(GObject* object) {
  EngineView* view = ENGINE_VIEW(object);
  delete view->host;
  delete view->plugins;
  G_OBJECT_CLASS(engine_view_parent_class)->finalize(object);
}

}  // namespace

static void engine_view_class_init(EngineViewClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = onDispose;
  G_OBJECT_CLASS(klass)->finalize = onFinalize;
  GTK_WIDGET_CLASS(klass)->realize = onRealize;
  GTK_WIDGET_CLASS(klass)->draw = onDraw;
  view_signals[SIGNAL_FIRST_FRAME] =
      g_signal_new("first-frame", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                   nullptr, G_TYPE_NONE, 0);
}

// The registry exists from construction, so plug-ins can be published before the view is realised.
// The background is opaque black until a colour is set.
static void engine_view_init(EngineView* self) {
  self->background = GdkRGBA{0, 0, 0, 1};
  self->plugins = new std::map<std::string, PublishedPlugin, std::less<>>();
  gtk_widget_set_can_focus(GTK_WIDGET(self), TRUE);
}

EngineView* engine_view_new(EngineProject* project) {
  g_return_val_if_fail(ENGINE_IS_PROJECT(project), nullptr);
  EngineView* view = ENGINE_VIEW(g_object_new(ENGINE_TYPE_VIEW, nullptr));
  // The caller keeps its own reference to the project and still has to release it.
  view->project = ENGINE_PROJECT(g_object_ref(project));
  return view;
}

void engine_view_set_background_color(EngineView* view, const GdkRGBA* color) {
  g_return_if_fail(ENGINE_IS_VIEW(view) && color != nullptr);
  view->background = *color;
  gtk_widget_queue_draw(GTK_WIDGET(view));
}

EnginePluginRegistry* engine_view_get_registry(EngineView* view) {
  return view;
}

// Registrars publish into the registry of the view they came from.
struct _EnginePluginRegistrar {
  GObject parent_instance;
  // GObject sets this to null when the view goes away, so a registrar may outlive its view.
  EngineView* view;  // weak
  gchar* name;
};

G_DEFINE_TYPE(EnginePluginRegistrar, engine_plugin_registrar, G_TYPE_OBJECT)

static void engine_plugin_registrar_finalize(GObject* object) {
  EnginePluginRegistrar* self = ENGINE_PLUGIN_REGISTRAR(object);
  if (self->view != nullptr) {
    // The weak pointer's address lies inside this object; left registered, it would be written to
    // after the registrar is freed.
    g_object_remove_weak_pointer(G_OBJECT(self->view), reinterpret_cast<gpointer*>(&self->view));
  }
  g_free(self->name);
  G_OBJECT_CLASS(engine_plugin_registrar_parent_class)->finalize(object);
}

static void engine_plugin_registrar_class_init(EnginePluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = engine_plugin_registrar_finalize;
}

static void engine_plugin_registrar_init(EnginePluginRegistrar*) {}

EnginePluginRegistrar* engine_plugin_registry_get_registrar_for_plugin(
    EnginePluginRegistry* registry, const gchar* name) {
  g_return_val_if_fail(ENGINE_IS_VIEW(registry) && name != nullptr, nullptr);
  auto* registrar = ENGINE_PLUGIN_REGISTRAR(g_object_new(ENGINE_TYPE_PLUGIN_REGISTRAR, nullptr));
  registrar->view = registry;
  g_object_add_weak_pointer(G_OBJECT(registry), reinterpret_cast<gpointer*>(&registrar->view));
  registrar->name = g_strdup(name);
  return registrar;
}

namespace engine {

void publishPluginAs(EnginePluginRegistrar* registrar, std::string_view name,
                     const std::type_info& type, std::shared_ptr<void> service) {
  g_return_if_fail(ENGINE_IS_PLUGIN_REGISTRAR(registrar));
  g_return_if_fail(name == registrar->name);
  // With the view gone, the service is released on return. Otherwise publishing under a name
  // already present replaces the earlier service.
  if (registrar->view == nullptr) return;
  (*registrar->view->plugins)[registrar->name] = {&type, std::move(service)};
}

}  // namespace engine
