// What a plug-in does with its registrar: publish the service object it provides, typed
// by the interface it implements (one of engine/platform.h, each naming its plug-in).
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/engine.h"

namespace engine {

// Use publishPlugin<Service>.
void publishPluginAs(EnginePluginRegistrar* registrar, std::string_view name,
                     const std::type_info& type, std::shared_ptr<void> service);

// Publishes `service` as the plug-in Service::kPluginName, always naming the interface:
// publishPlugin<engine::UrlLauncher>(registrar, service). A registrar made for another
// plug-in publishes nothing (and logs a critical message).
template <typename Service>
void publishPlugin(EnginePluginRegistrar* registrar,
                   std::shared_ptr<std::type_identity_t<Service>> service) {
  publishPluginAs(registrar, Service::kPluginName, typeid(Service), std::move(service));
}

// A registrar for the plug-in that publishes Service. Full transfer: g_object_unref it.
template <typename Service>
EnginePluginRegistrar* registrarFor(EnginePluginRegistry* registry) {
  return engine_plugin_registry_get_registrar_for_plugin(registry, Service::kPluginName.data());
}

}  // namespace engine
