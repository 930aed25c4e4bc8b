#include "core/utils/unhandled_failures.h"

#include <glibmm/exceptionhandler.h>

#include <exception>
#include <string>

#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

// glibmm calls this inside its catch block, so the failure is the current exception.
void reportCurrentFailure() {
  debugPrint(component::kOrvane, "errore non gestito in un gestore di eventi: " +
                                     failureText(std::current_exception()));
}

}  // namespace

void reportUnhandledFailures() {
  static const bool installed = [] {
    Glib::add_exception_handler(sigc::ptr_fun(&reportCurrentFailure));
    return true;
  }();
  (void)installed;
}

}  // namespace orvane
