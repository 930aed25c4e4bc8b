// The URL-opener plug-in: addresses opened with the desktop's default handler.
#pragma once

#include "engine/engine.h"

G_BEGIN_DECLS

void url_launcher_plugin_register_with_registrar(EnginePluginRegistrar* registrar);

G_END_DECLS
