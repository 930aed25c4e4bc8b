#include "features/article/reader_controller.h"

namespace orvane {

Task<void> ReaderController::requestDeepDive() {
  co_return;
}

std::string deepDiveFailureMessage(int, const std::string& message) {
  return message;
}

}  // namespace orvane
