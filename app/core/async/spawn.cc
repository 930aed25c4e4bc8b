/*
 * Turns the failure of a task nobody awaits into one diagnostic line, rethrowing it to tell
 * standard exceptions, whose text is printed, from others.
 */
#include "core/async/spawn.h"

#include <typeinfo>

#include "core/utils/diagnostics.h"

namespace orvane::detail {

void reportDetachedFailure(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    debugPrint(component::kOrvane,
               std::string("attività in background fallita: ") + exception.what());
  } catch (...) {
    debugPrint(component::kOrvane, "attività in background fallita con un errore sconosciuto");
  }
}

}  // namespace orvane::detail
