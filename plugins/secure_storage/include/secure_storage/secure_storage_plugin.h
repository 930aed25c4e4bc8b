// The secure-storage plug-in: strings kept in the desktop keyring (Secret Service).
#pragma once

#include "engine/engine.h"

G_BEGIN_DECLS

void secure_storage_plugin_register_with_registrar(EnginePluginRegistrar* registrar);

G_END_DECLS
