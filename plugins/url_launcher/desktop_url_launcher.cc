/*
 * Opens an address with the desktop's default application through GIO and hands the outcome to a
 * callback. The launch is asynchronous: open() only starts it, and the answer comes later through
 * onLaunched, so the main context that open() was called under has to keep running.
 */
#include <gio/gio.h>

#include <memory>

#include "engine/platform.h"
#include "engine/plugin.h"
#include "url_launcher/url_launcher_plugin.h"

namespace {

class DesktopUrlLauncher final : public engine::UrlLauncher {
 public:
  void open(const std::string& url, Done done) override {
    // The callback goes to the heap because it must outlive this call. onLaunched takes it back
    // into a unique_ptr, which frees it on both of its paths.
    auto* pending = new Done(std::move(done));
    g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr,
                                            &DesktopUrlLauncher::onLaunched, pending);
  }

 private:
  static void onLaunched(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Done> done(static_cast<Done*>(data));
    g_autoptr(GError) error = nullptr;
    bool launched = g_app_info_launch_default_for_uri_finish(result, &error);
    // No application handles this address: the desktop cannot open it, which is an
    // answer, not a failure of the launch.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) {
      (*done)(false, "");
      return;
    }
    // Stays empty when GIO reports no error.
    std::string text;
    if (error != nullptr) text = error->message != nullptr ? error->message : "errore sconosciuto";
    (*done)(launched, std::move(text));
  }
};

}  // namespace

std::shared_ptr<engine::UrlLauncher> makeDesktopUrlLauncher() {
  return std::make_shared<DesktopUrlLauncher>();
}

void url_launcher_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  engine::publishPlugin<engine::UrlLauncher>(registrar, makeDesktopUrlLauncher());
}
