// What the engine offers the application library it runs. The library exports
//   extern "C" void engine_app_main(engine::AppHost* host);
// which the engine calls once on the main loop, after the launcher has registered the
// plug-ins. The host lives as long as the view.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class AppHost {
 public:
  virtual ~AppHost() = default;

  // The launcher's entry-point arguments.
  virtual const std::vector<std::string>& entryArguments() const = 0;

  // Puts the application's root widget into the view (replacing any earlier one). The
  // view emits "first-frame" once that content has been laid out and drawn.
  virtual void setContent(GtkWidget* root) = 0;

  // The service published by the plug-in called `name` as the interface `type`; null when
  // there is none, or when it was published as another interface.
  virtual std::shared_ptr<void> findPlugin(std::string_view name,
                                           const std::type_info& type) const = 0;

  // The plug-in that publishes Service (an interface of engine/platform.h), or null.
  template <typename Service>
  std::shared_ptr<Service> plugin() const {
    return std::static_pointer_cast<Service>(findPlugin(Service::kPluginName, typeid(Service)));
  }
};

}  // namespace engine

extern "C" {
using EngineAppMain = void (*)(engine::AppHost* host);
}
