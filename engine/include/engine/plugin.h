// What a plug-in does with its registrar: publish the service object it provides.
#pragma once

#include <memory>

#include "engine/engine.h"

namespace engine {

void publishPlugin(EnginePluginRegistrar* registrar, std::shared_ptr<void> service);

}  // namespace engine
