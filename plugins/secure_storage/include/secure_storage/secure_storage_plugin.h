// The secure-storage plug-in: strings kept in the desktop keyring (Secret Service).
#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/platform.h"

G_BEGIN_DECLS

void secure_storage_plugin_register_with_registrar(EnginePluginRegistrar* registrar);

G_END_DECLS

// The service the plug-in publishes, for tests that use the keyring directly.
std::shared_ptr<engine::SecureStorage> makeKeyringStorage();
