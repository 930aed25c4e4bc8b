#include "features/article/reader_controller.h"

namespace orvane {

Task<void> ReaderController::translateAll() {
  co_return;
}

Task<void> ReaderController::translateMissing(std::int64_t, TranslationPage) {
  co_return;
}

std::string translationFailureMessage(int, const std::string& message) {
  return message;
}

}  // namespace orvane
