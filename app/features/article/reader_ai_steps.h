// Steps shared by the reader's AI operations (translation page, chunks, deep dive).
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "core/async/task.h"
#include "core/utils/diagnostics.h"
#include "features/article/reader_controller.h"

namespace orvane {

// A write to the local store whose failure only costs the copy: it is reported as
// `what` and otherwise ignored.
inline Task<void> writeLocally(Task<void> write, std::string what) {
  try {
    co_await std::move(write);
  } catch (const std::exception& error) {
    debugPrint(kReaderComponent, what + ": " + error.what());
  }
}

}  // namespace orvane
