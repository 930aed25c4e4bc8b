/*
 * Records each URL before answering, so even a call that throws leaves its entry. The answer field
 * decides whether the callback runs inside open() or later from the main loop.
 */
#include "support/recording_launcher.h"

#include <glib.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace orvane::testing {
namespace {

void later(std::function<void()> reply) {
  g_idle_add(
      [](gpointer data) -> gboolean {
        // GLib carries only a pointer, so the function lives on the heap; this takes ownership and
        // frees it after its single run.
        std::unique_ptr<std::function<void()>> pending(static_cast<std::function<void()>*>(data));
        (*pending)();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(reply)));
}

}  // namespace

void RecordingLauncher::open(const std::string& url, Done done) {
  opened.push_back(url);
  switch (answer) {
    case Answer::launchedAtOnce:
      done(true, "");
      return;
    case Answer::throws:
      throw std::runtime_error("errore del plug-in");
    case Answer::launched:
      later([done] { done(true, ""); });
      return;
    case Answer::cannotOpen:
      later([done] { done(false, ""); });
      return;
    case Answer::error:
      later([done] { done(false, "Nessuna applicazione per questo indirizzo"); });
      return;
  }
}

}  // namespace orvane::testing
