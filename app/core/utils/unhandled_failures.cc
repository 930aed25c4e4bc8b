#include "core/utils/unhandled_failures.h"

#include <glibmm/exceptionhandler.h>

#include <exception>
#include <string>

#include "core/utils/diagnostics.h"

namespace orvane {

void reportCurrentFailure() noexcept {
  try {
    debugPrint(component::kOrvane, "errore non gestito in un gestore di eventi: " +
                                       failureText(std::current_exception()));
  } catch (...) {
    // Out of memory for the line itself: nothing more can be said.
  }
}

void reportUnhandledFailures() {
  static const bool installed = [] {
    // glibmm calls its handlers inside its catch block.
    Glib::add_exception_handler(sigc::ptr_fun(&reportCurrentFailure));
    return true;
  }();
  (void)installed;
}

}  // namespace orvane
