// The URL-opener plug-in: addresses opened with the desktop's default handler.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/platform.h"

G_BEGIN_DECLS

void url_launcher_plugin_register_with_registrar(EnginePluginRegistrar* registrar);

G_END_DECLS

// The service the plug-in publishes, for tests that use the desktop's handlers directly.
std::shared_ptr<engine::UrlLauncher> makeDesktopUrlLauncher();
